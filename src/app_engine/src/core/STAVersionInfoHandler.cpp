// Chip, firmware and image type of a station, derived from its versioning record.
#include "core/STAVersionInfoHandler.h"

namespace engine_app {

namespace {

// A case-sensitive substring search.
bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

}  // namespace

// Bytes 'a','b',0 give "ab", and 'a',0x90,'b' give "a". Without a NUL, all `length` bytes are
// taken.
std::string STAVersionInfoHandler::BuildTextFromBytes(const uint8_t* text, size_t length) {
  std::string out;
  if (!text || length == 0 || text[0] == 0) return out;
  for (size_t i = 0; i < length; ++i) {
    // Bytes of 0x80 and more are not part of a build text: the text ends there, as at a NUL.
    if (text[i] == 0 || text[i] >= 0x80) break;
    out.push_back(static_cast<char>(text[i]));
  }
  return out;
}

void STAVersionInfoHandler::SetVersioningInfo(const tS_VersioningInfo& record) {
  // Each derivation below overwrites its result from the new record, except that the image type
  // keeps its old value when the build text is empty.
  m_info = record;
  DeriveFirmwareType();
  DeriveChipType();
  DeriveImageType();
}

bool STAVersionInfoHandler::nodeIsHVTK4OrMiniFWLoaded() const {
  return m_chip.chip_type == 6 || m_chip.chip_type == 7 || m_fwType == FIRMWARE_MINI_OR_BACKUP;
}

uint32_t STAVersionInfoHandler::GetParamChannel() const {
  // The chip line is checked before the chip type, so a K7 line gives 2 whatever the type is.
  if (m_chip.chip_line == CHIP_LINE_K7 || m_chip.chip_line == CHIP_LINE_K7_1216) return 2;
  if (m_chip.chip_type == 6 || m_chip.chip_type == 7) return 1;
  return 0;
}

bool STAVersionInfoHandler::ChipImpliesNetwork() const {
  // kChipTypeNotRecognised, which DeriveChipType sets by default, is not among these.
  return m_chip.chip_type == 6 || m_chip.chip_type == 7 || m_chip.chip_type == kChipTypeUnknown;
}

void STAVersionInfoHandler::DeriveFirmwareType() {
  const std::string& text = m_info.build_text;
  // A nonzero kind word decides by its low nibble alone: 0x12 gives with diagnostics, 0x13
  // without. With a zero word, a non-empty build text that has neither marker means with
  // diagnostics.
  m_fwType = FIRMWARE_WITHOUT_DIAGNOSTICS;
  if (m_info.firmware_kind_word != 0) {
    m_fwType = (m_info.firmware_kind_word & 0xF) == 2 ? FIRMWARE_WITH_DIAGNOSTICS : FIRMWARE_WITHOUT_DIAGNOSTICS;
  } else if (!text.empty() && !Contains(text, "obj_no_diag") && !Contains(text, "obj_tvkm5_zd")) {
    m_fwType = FIRMWARE_WITH_DIAGNOSTICS;
  }
  // These markers override both rules above.
  if (Contains(text, "MiniFW") || Contains(text, "BACKUP FW")) m_fwType = FIRMWARE_MINI_OR_BACKUP;
}

void STAVersionInfoHandler::DeriveChipType() {
  // The sub value and type are reset before each derivation. Each Set function sets the chip line.
  // The build text is consulted when the word is not recognised, or when it yields code 3.
  m_chip.sub_value = 0;
  m_chip.chip_type = kChipTypeNotRecognised;
  const uint32_t word = m_info.word[0];
  if (checkIfVYRAMask(word)) {
    if (!SetVYRAChipTypeFlag(word)) ChipTypeFromBuildText();
  } else {
    if (!SetPENSAChipTypeFlag(word) || m_chip.chip_type == 3) ChipTypeFromBuildText();
  }
}

bool STAVersionInfoHandler::SetVYRAChipTypeFlag(uint32_t word) {
  m_chip.chip_line = CHIP_LINE_K7;
  // The family comes from the low 16 bits and the sub value from the top 4. Word 0x1000024E gives
  // 590 with t 1, so type 8 and sub value 1.
  const uint32_t t = word >> 28;
  switch (word & 0xFFFF) {
    case 590:
      m_chip.chip_type = 8;
      m_chip.sub_value = t;
      return true;
    case 591:
      m_chip.chip_type = 9;
      m_chip.sub_value = t;
      return true;
    case 602:
      m_chip.chip_type = 10;
      m_chip.sub_value = t;
      return true;
    case 1216:
      if (t <= 2) {
        m_chip = {CHIP_LINE_K7_1216, 2, 11};
      } else if (t == 3) {
        m_chip = {CHIP_LINE_K7_1216, 0, 12};
      } else if (t == 4) {
        m_chip = {CHIP_LINE_K7_1216, 0, 13};
      } else if (t == 5) {
        m_chip = {CHIP_LINE_K7_1216, 0, 11};
      }
      // t of 6 and more: recognised, family 2, code and sub value unchanged.
      return true;
    default:
      m_chip.chip_type = kChipTypeNotRecognised;
      // Returning false makes DeriveChipType fall back to the build text.
      m_chip.sub_value = 2;
      return false;
  }
}

bool STAVersionInfoHandler::SetPENSAChipTypeFlag(uint32_t word) {
  m_chip.chip_line = CHIP_LINE_OLDER_1;
  // Only bit 16 set: a code-3 chip whose build text tells more. A word of 0 is not recognised.
  if (word == 0x00010000u) {
    m_chip.chip_type = 3;
    return true;
  }
  const uint32_t low = word & 0xFF;
  if (low == 1 || low == 2) {
    m_chip.chip_type = low;
    m_chip.chip_line = CHIP_LINE_OLDER_0;
    return true;
  }
  if (low >= 3 && low <= 7) {
    m_chip.chip_type = low;
    return true;
  }
  return false;
}

void STAVersionInfoHandler::ChipTypeFromBuildText() {
  const std::string& text = m_info.build_text;
  // An empty text keeps what the word gave.
  if (text.empty()) return;
  // "tr69c" is tested first, so it wins over the release markers. A code 3 taken from the word
  // maps to its own value.
  if (Contains(text, "tr69c")) {
    m_chip.chip_type = m_chip.chip_type == 3 ? kChipTypeTR069SlaveFromCode3 : kChipTypeTR069Slave;
    m_chip.chip_line = CHIP_LINE_OLDER_1;
  } else if (Contains(text, "-DRELEASE_HVT9K7A")) {
    m_chip.chip_type = 8;
    m_chip.sub_value = 2;
  } else if (Contains(text, "-DRELEASE_HVT9K7F")) {
    m_chip.chip_type = 11;
    m_chip.sub_value = 2;
  }
}

void STAVersionInfoHandler::DeriveImageType() {
  // An empty build text keeps the previous image type.
  if (m_info.build_text.empty()) return;
  m_imageType = Contains(m_info.build_text, "_DUAL") ? FIRMWARE_IMAGE_DUAL : FIRMWARE_IMAGE_SINGLE;
}

}  // namespace engine_app
