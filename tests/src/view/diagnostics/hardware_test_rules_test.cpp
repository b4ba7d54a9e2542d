// The hardware test's debug-status fields: which fields a status of each length sets, and the numbers
// shown (32-bit periods as signed decimals).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "HardwareTestRules.h"

namespace {

namespace r = hw_test_rules;
using Values = std::array<std::optional<int>, r::kFieldCount>;

// Fields not listed stay empty optionals, so comparing with this also checks that FieldValues set
// no field beyond the ones given.
Values Expect(std::initializer_list<std::pair<r::Field, int>> set) {
  Values v;
  for (const auto& p : set) v[p.first] = p.second;
  return v;
}

TEST(HardwareTestRules, FieldsOfEveryStatusLength) {
  // Seventeen bytes; each case decodes a prefix of this status. Bytes 4 to 7 read as a signed
  // 32-bit value give -1, and bytes 8 to 11 read low byte first give 0x2710, which is 10000.
  const std::vector<uint8_t> full = {41, 1, 0, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0x10, 0x27, 0, 0, 1, 0, 1, 0, 3};
  struct Case {
    size_t length;
    Values values;
  };
  // Every length below 17 still sets the active partition, to 0; only the 17th byte supplies 3.
  const Case cases[] = {
      {0, Expect({{r::kActivePartition, 0}})},
      {1, Expect({{r::kTemperature, 41}, {r::kActivePartition, 0}})},
      {7,
       Expect({{r::kTemperature, 41}, {r::kMii0, 1}, {r::kMii1, 0}, {r::kTrackerStatus, 2}, {r::kActivePartition, 0}})},
      // 12 bytes: both periods, no button, partition 0; 0xFFFFFFFF shows -1.
      {12, Expect({{r::kTemperature, 41},
                   {r::kMii0, 1},
                   {r::kMii1, 0},
                   {r::kTrackerStatus, 2},
                   {r::kMeasuredPeriod, -1},
                   {r::kExactPeriod, 10000},
                   {r::kActivePartition, 0}})},
      {16, Expect({{r::kTemperature, 41},
                   {r::kMii0, 1},
                   {r::kMii1, 0},
                   {r::kTrackerStatus, 2},
                   {r::kMeasuredPeriod, -1},
                   {r::kExactPeriod, 10000},
                   {r::kReset, 1},
                   {r::kConfig, 0},
                   {r::kNetReset, 1},
                   {r::kStandby, 0},
                   {r::kActivePartition, 0}})},
      {17, Expect({{r::kTemperature, 41},
                   {r::kMii0, 1},
                   {r::kMii1, 0},
                   {r::kTrackerStatus, 2},
                   {r::kMeasuredPeriod, -1},
                   {r::kExactPeriod, 10000},
                   {r::kReset, 1},
                   {r::kConfig, 0},
                   {r::kNetReset, 1},
                   {r::kStandby, 0},
                   {r::kActivePartition, 3}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // Each case is checked on the first `length` bytes of the full status.
    EXPECT_EQ(r::FieldValues(std::vector<uint8_t>(full.begin(), full.begin() + c.length)), c.values);
  }
  // A longer status shows the same fields.
  std::vector<uint8_t> longer = full;
  // Pads to 40 bytes with 9s; cases[5] is the 17-byte case, so bytes beyond the 17th change no
  // field.
  longer.resize(40, 9);
  EXPECT_EQ(r::FieldValues(longer), cases[5].values);
}

}  // namespace
