// BitloadingOptions: bit-loading options of the K7 family, parameter bitloading_options.
#pragma once

#include "IParamWrapper.h"

class BitloadingOptions : public IParamWrapperU8 {
 public:
  explicit BitloadingOptions(const uint8_t& value) : IParamWrapperU8(value, bitloading_options) {}
  explicit BitloadingOptions(CustomParamContainer* container) : IParamWrapperU8(container, bitloading_options) {}

  // Only bit 0 of the byte has an accessor here, and the summary prints just this flag, so the
  // other seven bits are never shown.
  bool GetAvoidHighCarriersOnMIMOPath2() const { return GetBit(0); }
  void SetAvoidHighCarriersOnMIMOPath2(const bool& flag) { SetBit(0, flag); }

  std::string GetSummary() const override;
};
