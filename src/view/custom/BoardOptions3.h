// BoardOptions3: third board-options word of the K7 family, parameter board_options3.
#pragma once

#include "IParamWrapper.h"

class BoardOptions3 : public IParamWrapperU32 {
 public:
  // The gigabit PHY whose Energy-Efficient Ethernet is meant: 0, else the second one.
  enum gphy_t : uint8_t { GPHY0 = 0, GPHY1 = 1 };
  // The DAK protocol mode, 0 to 3.
  enum dak_mode_t : uint8_t {};

  explicit BoardOptions3(const uint32_t& value) : IParamWrapperU32(value, board_options3) {}
  explicit BoardOptions3(CustomParamContainer* container) : IParamWrapperU32(container, board_options3) {}

  // Bit 0 for GPHY 0, bit 1 for any other.
  bool GetEEEFeature(const gphy_t& gphy) const { return GetBit(gphy == GPHY0 ? 0 : 1); }
  void SetEEEFeature(const gphy_t& gphy, const bool& flag) { SetBit(gphy == GPHY0 ? 0 : 1, flag); }
  // Bits 2-3.
  dak_mode_t GetDAKProtocolMode() const { return static_cast<dak_mode_t>((m_value >> 2) & 0x3); }
  void SetDAKProtocolMode(const dak_mode_t& mode) { Set2Bit(2, mode); }
  bool GetDropQCADiscoveryProtocolPackets() const { return GetBit(4); }
  void SetDropQCADiscoveryProtocolPackets(const bool& flag) { SetBit(4, flag); }
  bool GetSendBcastAsUcast() const { return GetBit(5); }
  void SetSendBcastAsUcast(const bool& flag) { SetBit(5, flag); }

  std::string GetSummary() const override;
};
