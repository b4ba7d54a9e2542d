// BoardOptions2: second board-options word of the K7 family, parameter board_options2.
#pragma once

#include "IParamWrapper.h"

// The 16 bits hold ten flags (bits 0-7, 14, 15) and two 2-bit fields (8-9, 11-12); no accessor
// reads or writes bits 10 or 13.
class BoardOptions2 : public IParamWrapperU16 {
 public:
  // The node's behaviour in the network, 0 to 3.
  enum node_behavior_t : uint8_t {};

  explicit BoardOptions2(const uint16_t& value) : IParamWrapperU16(value, board_options2) {}
  explicit BoardOptions2(CustomParamContainer* container) : IParamWrapperU16(container, board_options2) {}

  bool GetLinkHWDetectionETH0() const { return GetBit(0); }
  void SetLinkHWDetectionETH0(const bool& flag) { SetBit(0, flag); }
  bool GetUsingLDO2v5() const { return GetBit(1); }
  void SetUsingLDO2v5(const bool& flag) { SetBit(1, flag); }
  bool GetLED4IsMounted() const { return GetBit(2); }
  void SetLED4IsMounted(const bool& flag) { SetBit(2, flag); }
  bool GetEthLEDForExtPHYMounted() const { return GetBit(3); }
  void SetEthLEDForExtPHYMounted(const bool& flag) { SetBit(3, flag); }
  bool GetL2EncryptionEnable() const { return GetBit(4); }
  void SetL2EncryptionEnable(const bool& flag) { SetBit(4, flag); }
  // Bit 5 is clear when wire speed is on.
  bool GetWirespeed() const { return !GetBit(5); }
  // Writes the inverse, so SetWirespeed(true) on 0x0020 clears bit 5 and leaves 0x0000, after
  // which GetWirespeed reads true.
  void SetWirespeed(const bool& flag) { SetBit(5, !flag); }
  bool GetEthLEDForExtPHYShared() const { return GetBit(6); }
  void SetEthLEDForExtPHYShared(const bool& flag) { SetBit(6, flag); }
  bool IsBackupCCoDisabled() const { return GetBit(7); }
  void DisableBackupCCo(const bool& flag) { SetBit(7, flag); }
  // Bits 8-9 and, with direct current, bits 11-12.
  node_behavior_t GetNodeBehavior() const { return static_cast<node_behavior_t>((m_value >> 8) & 0x3); }
  // Set2Bit at 8 writes the field that the getter reads as (m_value >> 8) & 0x3; for example,
  // m_value 0x0300 gives behaviour 3.
  void SetNodeBehavior(const node_behavior_t& behavior) { Set2Bit(8, behavior); }
  // With m_value 0x1800, bits 11 and 12 are set, so the DC behaviour is 3 while the plain
  // behaviour in bits 8-9 stays 0.
  node_behavior_t GetNodeBehaviorDC() const { return static_cast<node_behavior_t>((m_value >> 11) & 0x3); }
  void SetNodeBehaviorDC(const node_behavior_t& behavior) { Set2Bit(11, behavior); }
  // As with bit 7, a set bit here turns the feature off: bit 14 for the beacon offset, bit 15 for
  // DAK.
  bool IsBeaconOffsetDisabled() const { return GetBit(14); }
  void DisableBeaconOffset(const bool& flag) { SetBit(14, flag); }
  bool IsDAKDisabled() const { return GetBit(15); }
  void DisableDAK(const bool& flag) { SetBit(15, flag); }

  std::string GetSummary() const override;
};
