// The debug status a hardware test shows, without a display: which value field each byte of the status
// fills and the number it shows ("%d", so 32-bit periods print as signed decimals).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace hw_test_rules {

// The value fields in the order of the window's table.
enum Field {
  kTemperature,
  kMii0,
  kMii1,
  kTrackerStatus,
  kMeasuredPeriod,
  kExactPeriod,
  kReset,
  kConfig,
  kNetReset,
  kStandby,
  kActivePartition,
  kFieldCount
};

// The value each field gets from one status; none: the field keeps what it shows. Active Partition is
// always set: 0 when the status is shorter than 17 bytes.
std::array<std::optional<int>, kFieldCount> FieldValues(const std::vector<uint8_t>& status);

}  // namespace hw_test_rules
