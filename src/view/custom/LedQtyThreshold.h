// Link-quality thresholds of the LEDs: the 4-bit thresholds of led_qty_threshold, the K7 family's
// byte-wide thresholds (levels 1 to 4 in led_qty_threshold2, level 5 in led_qty_threshold3) and the
// K3 family's byte-wide thresholds split over led_new_qty_threshold1 and led_new_qty_threshold2.
// A level a class does not hold reads 0 and writes nothing.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

// Level n (0 to 4) in bits 9+4n to 12+4n; bits 0-8 and 29-31 are never touched.
class LedQtyThreshold : public IParamWrapperU32 {
 public:
  // A threshold index, 4 bits.
  enum qty_threshold_t : uint8_t {};

  explicit LedQtyThreshold(const uint32_t& value) : IParamWrapperU32(value, led_qty_threshold) {}
  explicit LedQtyThreshold(CustomParamContainer* container) : IParamWrapperU32(container, led_qty_threshold) {}

  qty_threshold_t getLevel(const threshold_level_t& level) const;
  void setLevel(const threshold_level_t& level, const qty_threshold_t& threshold);

  std::string GetSummary() const override;
};

// Levels 0 to 3 in bytes 0 to 3.
class LedQtyThreshold2 : public IParamWrapperU32 {
 public:
  explicit LedQtyThreshold2(const uint32_t& value) : IParamWrapperU32(value, led_qty_threshold2) {}
  explicit LedQtyThreshold2(CustomParamContainer* container) : IParamWrapperU32(container, led_qty_threshold2) {}

  uint8_t getLevelQtyThreshold(const threshold_level_t& level) const;
  void setLevelQtyThreshold(const threshold_level_t& level, const uint8_t& threshold);

  std::string GetSummary() const override;
};

// Level 4 in byte 0.
class LedQtyThreshold3 : public IParamWrapperU32 {
 public:
  explicit LedQtyThreshold3(const uint32_t& value) : IParamWrapperU32(value, led_qty_threshold3) {}
  explicit LedQtyThreshold3(CustomParamContainer* container) : IParamWrapperU32(container, led_qty_threshold3) {}

  uint8_t getLevelQtyThreshold(const threshold_level_t& level) const;
  void setLevelQtyThreshold(const threshold_level_t& level, const uint8_t& threshold);

  std::string GetSummary() const override;
};

// The K3 family's thresholds: level n (0 to 3) in byte n and level 4 in byte 0 of whichever parameter
// the subclass names. The K3 pages keep levels 0 to 3 in the first parameter and level 4 in the
// second.
class ILedNewQtyThreshold : public IParamWrapperU32 {
 public:
  uint8_t getLevelQtyThreshold(const threshold_level_t& level) const;
  void setLevelQtyThreshold(const threshold_level_t& level, const uint8_t& threshold);

  std::string GetSummary() const override;

 protected:
  ILedNewQtyThreshold(const uint32_t& value, const t_param& param) : IParamWrapperU32(value, param) {}
  ILedNewQtyThreshold(CustomParamContainer* container, const t_param& param) : IParamWrapperU32(container, param) {}
};

class LedNewQtyThreshold1 : public ILedNewQtyThreshold {
 public:
  explicit LedNewQtyThreshold1(const uint32_t& value) : ILedNewQtyThreshold(value, led_new_qty_threshold1) {}
  explicit LedNewQtyThreshold1(CustomParamContainer* container)
      : ILedNewQtyThreshold(container, led_new_qty_threshold1) {}
};

class LedNewQtyThreshold2 : public ILedNewQtyThreshold {
 public:
  explicit LedNewQtyThreshold2(const uint32_t& value) : ILedNewQtyThreshold(value, led_new_qty_threshold2) {}
  explicit LedNewQtyThreshold2(CustomParamContainer* container)
      : ILedNewQtyThreshold(container, led_new_qty_threshold2) {}
};
