// PowerMgrStandbyControl: standby exit control of the K7 family, parameter powermgr_standby_control.
#pragma once

#include "IParamWrapper.h"

class PowerMgrStandbyControl : public IParamWrapperU16 {
 public:
  // Edge detection on the external Ethernet PHY's link: 0 off, any other value on.
  enum t_edge_detect : uint8_t {};

  explicit PowerMgrStandbyControl(const uint16_t& value) : IParamWrapperU16(value, powermgr_standby_control) {}
  explicit PowerMgrStandbyControl(CustomParamContainer* container)
      : IParamWrapperU16(container, powermgr_standby_control) {}

  bool GetEnableExitStandByOnDetectEdgesOnSSPad() const { return GetBit(1); }
  void SetEnableExitStandByOnDetectEdgesOnSSPad(const bool& flag) { SetBit(1, flag); }
  bool GetEnableExitStandByWhenRecvWOL() const { return GetBit(2); }
  void SetEnableExitStandByWhenRecvWOL(const bool& flag) { SetBit(2, flag); }
  // Bit 4 as 0 or 1; any non-zero value sets it.
  t_edge_detect GetExtEthPHYEdgeDetection() const { return static_cast<t_edge_detect>(GetBit(4) ? 1 : 0); }
  void SetExtEthPHYEdgeDetectionv(t_edge_detect detect) { SetBit(4, detect != 0); }

  std::string GetSummary() const override;
};
