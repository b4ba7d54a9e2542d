// BoardOptions: board options of the K7 family, parameter board_options.
#pragma once

#include "IParamWrapper.h"

class BoardOptions : public IParamWrapperU8 {
 public:
  explicit BoardOptions(const uint8_t& value) : IParamWrapperU8(value, board_options) {}
  explicit BoardOptions(CustomParamContainer* container) : IParamWrapperU8(container, board_options) {}

  // Bit 0; bit 7 always holds its inverse once set through here.
  bool GetUseBoostInLineDriver() const { return GetBit(0); }
  void SetUseBoostInLineDriver(const bool& flag) {
    SetBit(0, flag);
    SetBit(7, !flag);
  }
  bool GetForceCSMAOnlyMode() const { return GetBit(1); }
  void SetForceCSMAOnlyMode(const bool& flag) { SetBit(1, flag); }
  bool GetHWMountedExternalLDO() const { return GetBit(3); }
  void SetHWMountedExternalLDO(const bool& flag) { SetBit(3, flag); }
  bool GetHWUsesExternalDCDC() const { return GetBit(4); }
  void SetHWUsesExternalDCDC(const bool& flag) { SetBit(4, flag); }
  // Set: 1000BASE-T disabled on ETH0 (bit 5) or on the GPHY (bit 6).
  bool ETH01000BaseTIsDisabled() const { return GetBit(5); }
  void DisableETH01000BaseT(const bool& flag) { SetBit(5, flag); }
  bool GPHY1000BaseTIsDisabled() const { return GetBit(6); }
  void DisableGPHY1000BaseT(const bool& flag) { SetBit(6, flag); }

  std::string GetSummary() const override;
};
