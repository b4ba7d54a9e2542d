// IGMPSnooping: IGMP snooping switches, parameter bridgefw_igmp_snooping.
#pragma once

#include "IParamWrapper.h"

// The four switches sit in bits 0 to 3 of one 8-bit parameter; none of this class's setters
// touches bits 4 to 7.
class IGMPSnooping : public IParamWrapperU8 {
 public:
  // Wraps a byte given directly, with no container behind it.
  explicit IGMPSnooping(const uint8_t& value) : IParamWrapperU8(value, bridgefw_igmp_snooping) {}
  explicit IGMPSnooping(CustomParamContainer* container) : IParamWrapperU8(container, bridgefw_igmp_snooping) {}

  // Bit 0 turns snooping on; bits 1 to 3 each turn on one kind of suppression.
  bool GetIGMPSnoopingEnable() const { return GetBit(0); }
  void SetIGMPSnoopingEnable(const bool& flag) { SetBit(0, flag); }
  bool GetIGMPSnoopingLeaveSuppression() const { return GetBit(1); }
  void SetIGMPSnoopingLeaveSuppression(const bool& flag) { SetBit(1, flag); }
  bool GetIGMPSnoopingJoinSuppression() const { return GetBit(2); }
  void SetIGMPSnoopingJoinSuppression(const bool& flag) { SetBit(2, flag); }
  bool GetIGMPSnoopingIotJoinSuppression() const { return GetBit(3); }
  void SetIGMPSnoopingIotJoinSuppression(const bool& flag) { SetBit(3, flag); }

  // Lists all four switches, in bit order.
  std::string GetSummary() const override;
};
