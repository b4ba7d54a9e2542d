// TonemapbossPhyrateReportMode: how PHY rates are reported, parameter tonemapboss_phyrate_report_mode.
#pragma once

#include "IParamWrapper.h"

class TonemapbossPhyrateReportMode : public IParamWrapperU8 {
 public:
  // Which value is reported: 0, or any other value for the second kind.
  enum t_value_type : uint8_t {};

  explicit TonemapbossPhyrateReportMode(const uint8_t& value)
      : IParamWrapperU8(value, tonemapboss_phyrate_report_mode) {}
  explicit TonemapbossPhyrateReportMode(CustomParamContainer* container)
      : IParamWrapperU8(container, tonemapboss_phyrate_report_mode) {}

  // Bit 0; any non-zero value sets it.
  t_value_type GetPhyRateValueReported() const { return static_cast<t_value_type>(GetBit(0) ? 1 : 0); }
  void SetPhyRateValueReported(const t_value_type& type) { SetBit(0, type != 0); }
  bool GetIOTMode() const { return GetBit(1); }
  void SetIOTMode(const bool& flag) { SetBit(1, flag); }
  bool GetUseCyclicFactor() const { return GetBit(2); }
  void SetUseCyclicFactor(const bool& flag) { SetBit(2, flag); }
  bool GetPhyRateTruncated() const { return GetBit(3); }
  void SetPhyRateTruncated(const bool& flag) { SetBit(3, flag); }

  std::string GetSummary() const override;
};
