// Chip and version information: chip decoding of the identification word and build text, firmware type,
// image type, build-text cutting, and loading a station-information confirm.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/STAVersionInfoHandler.h"
#include "n3/apsta_info.h"

namespace {

using engine_app::STAVersionInfoHandler;
using engine_app::tS_VersioningInfo;

// Copies the three given values into an otherwise default tS_VersioningInfo and loads it into a
// fresh handler, so every call gives an independent handler whose chip, firmware and image values
// come only from word0, the text and the kind word.
STAVersionInfoHandler Load(uint32_t word0, const std::string& text, uint32_t kind = 0) {
  tS_VersioningInfo r;
  r.word[0] = word0;
  r.build_text = text;
  r.firmware_kind_word = kind;
  STAVersionInfoHandler v;
  v.SetVersioningInfo(r);
  return v;
}

// One table row: the identification word and build text to load, and the chip line, sub value and
// chip type code that GetChipInfo is expected to report for them.
struct ChipCase {
  uint32_t word0;
  const char* text;
  uint32_t line, sub, code;
};

class EngineChipDecoding : public ::testing::TestWithParam<ChipCase> {};

// Each row is loaded with firmware kind 0, so only the identification word and build text can
// affect the three decoded values.
TEST_P(EngineChipDecoding, LineSubValueAndCode) {
  const ChipCase& c = GetParam();
  engine_app::tS_ChipInfo chip = Load(c.word0, c.text).GetChipInfo();
  EXPECT_EQ(chip.chip_line, c.line);
  EXPECT_EQ(chip.sub_value, c.sub);
  EXPECT_EQ(chip.chip_type, c.code);
}

// When the word is not recognised, the rows show the text deciding the result. For 0x017F0001, an
// empty text gives code 0, and "-DRELEASE_HVT9K7A" gives code 8 even when it sits inside other
// text. "tr69c" also moves the line to 1. In the older-chip rows, 0x12340004 still gives code 4,
// so the high bits of that word do not change the result there.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineChipDecoding,
    ::testing::Values(
        // K7 identification words (mask 0x017F0000), t = word >> 28.
        ChipCase{0x017F024E, "", 2, 0, 8}, ChipCase{0x217F024E, "", 2, 2, 8}, ChipCase{0x217F024F, "", 2, 2, 9},
        ChipCase{0x317F025A, "", 2, 3, 10}, ChipCase{0x017F04C0, "", 3, 2, 11}, ChipCase{0x217F04C0, "", 3, 2, 11},
        ChipCase{0x317F04C0, "", 3, 0, 12}, ChipCase{0x417F04C0, "", 3, 0, 13}, ChipCase{0x517F04C0, "", 3, 0, 11},
        ChipCase{0x617F04C0, "", 2, 0, 0}, ChipCase{0xF17F04C0, "-DRELEASE_HVT9K7A", 2, 0, 0},
        // An unknown K7 word: the build text decides.
        ChipCase{0x017F0001, "", 2, 2, 0}, ChipCase{0x017F0001, "x -DRELEASE_HVT9K7A y", 2, 2, 8},
        ChipCase{0x017F0001, "-DRELEASE_HVT9K7F", 2, 2, 11}, ChipCase{0x017F0001, "tr69c", 1, 2, 7},
        // A recognised K7 word ignores the text.
        ChipCase{0x017F024E, "tr69c", 2, 0, 8},
        // Older chips.
        ChipCase{0x00000001, "", 0, 0, 1}, ChipCase{0x00000002, "", 0, 0, 2}, ChipCase{0x00000003, "", 1, 0, 3},
        ChipCase{0x00000005, "", 1, 0, 5}, ChipCase{0x00000007, "", 1, 0, 7}, ChipCase{0x12340004, "", 1, 0, 4},
        ChipCase{0x00010000, "", 1, 0, 3}, ChipCase{0x00010000, "tr69c", 1, 0, 6},
        ChipCase{0x00000003, "x tr69c", 1, 0, 6}, ChipCase{0x00000000, "tr69c", 1, 0, 7},
        ChipCase{0x00000000, "", 1, 0, 0}, ChipCase{0x00000008, "", 1, 0, 0},
        ChipCase{0x00000008, "-DRELEASE_HVT9K7A", 1, 2, 8}, ChipCase{0x00000003, "-DRELEASE_HVT9K7F", 1, 2, 11},
        // A recognised older chip other than code 3 ignores the text.
        ChipCase{0x00000002, "tr69c", 0, 0, 2}));

TEST(EngineChipInfo, NewHandlerIsUnknown) {
  STAVersionInfoHandler v;
  EXPECT_EQ(v.GetChipInfo().chip_line, 4u);
  EXPECT_EQ(v.GetChipInfo().sub_value, 2u);
  EXPECT_EQ(v.GetChipInfo().chip_type, 14u);
  EXPECT_EQ(v.GetFirmwareType(), engine_app::FIRMWARE_UNKNOWN);
  EXPECT_EQ(v.GetFirmwareImageType(), engine_app::FIRMWARE_IMAGE_UNKNOWN);
  EXPECT_FALSE(v.isFWMessageValid());
  EXPECT_TRUE(v.ChipImpliesNetwork());
  EXPECT_EQ(v.GetParamChannel(), 0u);
}

// Clearing bit 24 (0x007F0000) or bit 16 (0x017E0000) makes checkIfVYRAMask false, while an
// all-ones word passes. This is consistent with every bit of 0x017F0000 having to be set and all
// other bits being ignored.
TEST(EngineChipInfo, VyraMaskAndDerivedValues) {
  EXPECT_TRUE(STAVersionInfoHandler::checkIfVYRAMask(0x017F0000));
  EXPECT_TRUE(STAVersionInfoHandler::checkIfVYRAMask(0xFFFFFFFF));
  EXPECT_FALSE(STAVersionInfoHandler::checkIfVYRAMask(0x007F0000));
  EXPECT_FALSE(STAVersionInfoHandler::checkIfVYRAMask(0x017E0000));
  EXPECT_EQ(Load(0x017F024E, "").GetParamChannel(), 2u);
  EXPECT_EQ(Load(0x417F04C0, "").GetParamChannel(), 2u);
  EXPECT_EQ(Load(0x00000003, "tr69c").GetParamChannel(), 1u);
  EXPECT_EQ(Load(0x00000000, "tr69c").GetParamChannel(), 1u);
  EXPECT_EQ(Load(0x00000002, "").GetParamChannel(), 0u);
  EXPECT_TRUE(Load(0x00000003, "tr69c").ChipImpliesNetwork());
  EXPECT_FALSE(Load(0x00000002, "").ChipImpliesNetwork());
  // Both an older chip with code 6 (word 3 plus "tr69c") and a K7 chip whose text contains "BACKUP
  // FW" count as HVTK4 or mini firmware. The same K7 word with plain "release" text does not.
  EXPECT_TRUE(Load(0x00000003, "tr69c").nodeIsHVTK4OrMiniFWLoaded());
  EXPECT_TRUE(Load(0x017F024E, "BACKUP FW").nodeIsHVTK4OrMiniFWLoaded());
  EXPECT_FALSE(Load(0x017F024E, "release").nodeIsHVTK4OrMiniFWLoaded());
}

struct FirmwareCase {
  uint32_t kind;
  const char* text;
  engine_app::tE_FirmwareType type;
};

class EngineFirmwareType : public ::testing::TestWithParam<FirmwareCase> {};

// Every row uses the K7 word 0x017F024E, so only the kind word and the text vary between rows.
TEST_P(EngineFirmwareType, FromKindWordAndText) {
  EXPECT_EQ(Load(0x017F024E, GetParam().text, GetParam().kind).GetFirmwareType(), GetParam().type);
}

// With kind 0, "obj_no_diag", "obj_tvkm5_zd" or an empty text mean no diagnostics, and any other
// text means diagnostics. Kind 0x12 forces diagnostics even with "obj_no_diag", while 0x13 and
// 0x20 mean no diagnostics even with "release". "MiniFW" and "BACKUP FW" give mini or backup in
// both the kind-0 and kind-0x12 rows, even alongside "obj_no_diag".
INSTANTIATE_TEST_SUITE_P(
    Table, EngineFirmwareType,
    ::testing::Values(FirmwareCase{0, "", engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS},
                      FirmwareCase{0, "build obj_no_diag", engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS},
                      FirmwareCase{0, "obj_tvkm5_zd", engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS},
                      FirmwareCase{0, "release 1.2", engine_app::FIRMWARE_WITH_DIAGNOSTICS},
                      FirmwareCase{0, "MiniFW", engine_app::FIRMWARE_MINI_OR_BACKUP},
                      FirmwareCase{0, "obj_no_diag BACKUP FW", engine_app::FIRMWARE_MINI_OR_BACKUP},
                      FirmwareCase{0x12, "obj_no_diag", engine_app::FIRMWARE_WITH_DIAGNOSTICS},
                      FirmwareCase{0x12, "", engine_app::FIRMWARE_WITH_DIAGNOSTICS},
                      FirmwareCase{0x12, "MiniFW", engine_app::FIRMWARE_MINI_OR_BACKUP},
                      FirmwareCase{0x13, "release", engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS},
                      FirmwareCase{0x20, "release", engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS}));

// Only the upper-case "DUAL" marks a dual image: "fw_dual" gives single and an empty text gives
// unknown. Loading a record that has no text keeps the image type from the previous load.
TEST(EngineImageType, DualOrSingleAndKeptWithoutText) {
  STAVersionInfoHandler v = Load(0x017F024E, "fw_DUAL_123");
  EXPECT_EQ(v.GetFirmwareImageType(), engine_app::FIRMWARE_IMAGE_DUAL);
  tS_VersioningInfo r;
  v.SetVersioningInfo(r);  // no text: the image type stays
  EXPECT_EQ(v.GetFirmwareImageType(), engine_app::FIRMWARE_IMAGE_DUAL);
  EXPECT_EQ(Load(0x017F024E, "fw_dual").GetFirmwareImageType(), engine_app::FIRMWARE_IMAGE_SINGLE);
  EXPECT_EQ(Load(0x017F024E, "").GetFirmwareImageType(), engine_app::FIRMWARE_IMAGE_UNKNOWN);
}

// Raw bytes, how many of them to read, and the expected text.
struct TextCase {
  const char* bytes;
  size_t length;
  const char* text;
};

class EngineBuildText : public ::testing::TestWithParam<TextCase> {};

// BuildTextFromBytes reads at most length bytes and stops before the first NUL or the first byte
// of 0x80 or above. A null pointer gives an empty string, even with a nonzero length.
TEST_P(EngineBuildText, CutAtNulOrHighByte) {
  const TextCase& c = GetParam();
  EXPECT_EQ(STAVersionInfoHandler::BuildTextFromBytes(reinterpret_cast<const uint8_t*>(c.bytes), c.length), c.text);
}

// The literals are split after each hex escape so that "\xC3" "cd" stays the three bytes C3 63 64
// instead of a single escape \xC3cd. Tracing the first row: reading a, b, then 0xC3, which stops
// the text at "ab". 0x7F is below 0x80, so it is kept.
INSTANTIATE_TEST_SUITE_P(Table, EngineBuildText,
                         ::testing::Values(TextCase{"ab\xC3" "cd", 5, "ab"}, TextCase{"abcdef", 3, "abc"},
                                           TextCase{"abc", 0, ""}, TextCase{"\0abc", 4, ""},
                                           TextCase{"ab\0cd", 5, "ab"}, TextCase{"\x80" "abc", 4, ""},
                                           TextCase{"ab\x7F", 3, "ab\x7F"}, TextCase{nullptr, 4, ""}));

// The confirm carries text_length 9, but the 0xC3 byte cuts the text to "v1_DUAL".
// build_text_length still keeps 9, and the "DUAL" in the cut text makes the image type dual.
TEST(EngineVersioning, ConfirmLoadsEveryField) {
  uint8_t text[] = {'v', '1', '_', 'D', 'U', 'A', 'L', 0xC3, 'x', 0};
  tS_APSTA_INFO_CNF c{};
  // Setting each word to 100 + i makes them distinguishable: the firmware version reads 102 from
  // word 2 and the NVM version reads 105 from word 5. word[0] is then replaced by the K7 word that
  // the chip table maps to code 13.
  for (int i = 0; i < 6; ++i) c.word[i] = 100u + static_cast<uint32_t>(i);
  c.word[0] = 0x417F04C0;
  c.word6 = 0xAABBCCDD;
  c.text_length = 9;
  c.text = text;
  c.opt_word0 = 7;
  // opt_word1 becomes the firmware kind word. Its value 0x12 gives diagnostics, as in the
  // firmware-type table.
  c.opt_word1 = 0x12;
  c.opt_word2 = 9;
  c.opt_byte0 = 3;
  c.opt_byte1 = 4;
  STAVersionInfoHandler v;
  v.SetVersioningInfo(c);
  tS_VersioningInfo r;
  v.GetVersioningInfoData(r);
  EXPECT_EQ(r.word[0], 0x417F04C0u);
  EXPECT_EQ(v.GetFWVersion(), 102u);
  EXPECT_EQ(v.GetParamConfigNVMversion(), 105u);
  EXPECT_EQ(r.word6, 0xAABBCCDDu);
  EXPECT_EQ(r.build_text_length, 9);
  EXPECT_EQ(r.build_text, "v1_DUAL");
  EXPECT_EQ(r.option_word0, 7u);
  EXPECT_EQ(r.firmware_kind_word, 0x12u);
  EXPECT_EQ(r.option_word2, 9u);
  EXPECT_EQ(r.option_byte0, 3);
  EXPECT_EQ(r.option_byte1, 4);
  EXPECT_EQ(v.GetChipInfo().chip_type, 13u);
  EXPECT_EQ(v.GetFirmwareType(), engine_app::FIRMWARE_WITH_DIAGNOSTICS);
  EXPECT_EQ(v.GetFirmwareImageType(), engine_app::FIRMWARE_IMAGE_DUAL);
  EXPECT_TRUE(v.isFWMessageValid());

  // A zero-initialised confirm has a null text pointer. Even with a nonzero length this yields
  // empty text, and the message is not valid.
  tS_APSTA_INFO_CNF empty{};  // no text at all
  empty.text_length = 5;
  v.SetVersioningInfo(empty);
  v.GetVersioningInfoData(r);
  EXPECT_TRUE(r.build_text.empty());
  EXPECT_FALSE(v.isFWMessageValid());
}

}  // namespace
