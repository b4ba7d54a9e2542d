// STAVersionInfoHandler: a station's versioning record (read from its station-information confirm) and
// what the engine derives from it: chip information, firmware type and firmware image type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/EngineTypes.h"

struct tS_APSTA_INFO_CNF;

namespace engine_app {

// The versioning record of a station (the station front end shows it as StaInfo::tS_VersioningInfo).
struct tS_VersioningInfo {
  uint32_t word[6] = {0, 0, 0, 0, 0, 0};  // 0 chip identification, 2 firmware version, 5 parameter NVM version
  uint32_t word6 = 0;                     // the confirm's word after its identifier/value list
  uint8_t build_text_length = 0;          // as received
  std::string build_text;                 // firmware build text
  uint32_t option_word0 = 0;              // optional words, 0 when absent
  uint32_t firmware_kind_word = 0;
  uint32_t option_word2 = 0;
  uint8_t option_byte0 = 0;  // optional bytes, 0 when absent
  uint8_t option_byte1 = 0;
};

class STAVersionInfoHandler {
 public:
  // The build text of a confirm: at most `length` bytes, ending at the first NUL or at the first byte
  // of 0x80 or more. Empty for a null text, a zero length or a text that starts with NUL.
  static std::string BuildTextFromBytes(const uint8_t* text, size_t length);

  // Loads a station-information confirm and derives chip, firmware and image type.
  void SetVersioningInfo(const tS_APSTA_INFO_CNF& confirm);
  // The same from a record whose build text is already cut (see BuildTextFromBytes).
  void SetVersioningInfo(const tS_VersioningInfo& record);

  void GetVersioningInfoData(tS_VersioningInfo& out) const { out = m_info; }
  uint32_t GetFWVersion() const { return m_info.word[2]; }
  uint32_t GetParamConfigNVMversion() const { return m_info.word[5]; }
  tS_ChipInfo GetChipInfo() const { return m_chip; }
  tE_FirmwareType GetFirmwareType() const { return m_fwType; }
  tE_FirmwareImageType GetFirmwareImageType() const { return m_imageType; }

  bool isFWMessageValid() const { return !m_info.build_text.empty(); }
  static bool checkIfVYRAMask(uint32_t word) { return (word & 0x017F0000u) == 0x017F0000u; }
  // A TR-069 slave chip, or mini or backup firmware: no network, statistics or debug queries.
  bool nodeIsHVTK4OrMiniFWLoaded() const;

  // Parameter family of the station's chip: 2 for the K7 lines, 1 for TR-069 slave chips, else 0.
  uint32_t GetParamChannel() const;
  // True for chip type codes 6, 7 and 14: such stations count as having a network.
  bool ChipImpliesNetwork() const;

 private:
  void DeriveFirmwareType();
  void DeriveChipType();
  void DeriveImageType();
  // K7 decoding of the identification word; false when the word is not recognised.
  bool SetVYRAChipTypeFlag(uint32_t word);
  // Older-chip decoding of the identification word; false when the word is not recognised.
  bool SetPENSAChipTypeFlag(uint32_t word);
  void ChipTypeFromBuildText();

  tS_VersioningInfo m_info;
  tS_ChipInfo m_chip;
  tE_FirmwareType m_fwType = FIRMWARE_UNKNOWN;
  tE_FirmwareImageType m_imageType = FIRMWARE_IMAGE_UNKNOWN;
};

}  // namespace engine_app
