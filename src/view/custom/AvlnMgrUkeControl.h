// AvlnMgrUkeControl: simple-connect and key-exchange (UKE) control, parameter avlnmgr_uke_control.
#pragma once

#include "IParamWrapper.h"

class AvlnMgrUkeControl : public IParamWrapperU16 {
 public:
  // Both constructors name the same parameter; one wraps a value the caller holds, the other reads
  // it through the container.
  explicit AvlnMgrUkeControl(const uint16_t& value) : IParamWrapperU16(value, avlnmgr_uke_control) {}
  explicit AvlnMgrUkeControl(CustomParamContainer* container) : IParamWrapperU16(container, avlnmgr_uke_control) {}

  // Bits 0-3: how long the adapter stays open to simple-connect peers.
  uint8_t getSCPromiscuousPeriod() const { return static_cast<uint8_t>(m_value & 0x0F); }
  // Set4Bit at position 0 writes the same field the getter reads through the 0x0F mask, so a
  // period read back ranges from 0 to 15.
  void setSCPromiscuousPeriod(const uint8_t& period) { Set4Bit(0, period); }
  // The flags sit at bits 5, 11, 12, 14 and 15; no accessor of this class reads or writes bits 4,
  // 6-10 or 13.
  bool isUKESameNet() const { return GetBit(5); }
  void setUKESameNet(const bool& flag) { SetBit(5, flag); }
  bool isChainUKE() const { return GetBit(11); }
  void setChainUKE(const bool& flag) { SetBit(11, flag); }
  bool isPartOfAvln() const { return GetBit(12); }
  void setPartOfAvln(const bool& flag) { SetBit(12, flag); }
  bool isUKEProtEnableNonVolatileInAvln() const { return GetBit(14); }
  void setUKEProtEnableNonVolatileInAvln(const bool& flag) { SetBit(14, flag); }
  bool isUKEProtAutoNmk() const { return GetBit(15); }
  void setUKEProtAutoNmk(const bool& flag) { SetBit(15, flag); }

  std::string GetSummary() const override;
};
