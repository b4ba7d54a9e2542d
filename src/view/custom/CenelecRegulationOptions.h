// CenelecRegulationOptions: regulation options, parameter cenelec_regulation_options.
#pragma once

#include "IParamWrapper.h"

// Bits 0, 1 and 2 of the one-byte value hold the three flags; no other bit is read or written
// here.
class CenelecRegulationOptions : public IParamWrapperU8 {
 public:
  // Built either from a raw byte or bound to the container that holds this parameter.
  explicit CenelecRegulationOptions(const uint8_t& value) : IParamWrapperU8(value, cenelec_regulation_options) {}
  explicit CenelecRegulationOptions(CustomParamContainer* container)
      : IParamWrapperU8(container, cenelec_regulation_options) {}

  // Each getter and setter pair works only on its own bit index.
  bool GetDynamicNotchesEnabled() const { return GetBit(0); }
  void SetDynamicNotchesEnabled(const bool& flag) { SetBit(0, flag); }
  bool GetUseDigitalFilters() const { return GetBit(1); }
  void SetUseDigitalFilters(const bool& flag) { SetBit(1, flag); }
  bool GetPBOTxInRobo() const { return GetBit(2); }
  void SetPBOTxInRobo(const bool& flag) { SetBit(2, flag); }

  std::string GetSummary() const override;
};
