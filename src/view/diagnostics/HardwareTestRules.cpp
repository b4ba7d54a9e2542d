/*
 * Turns one hardware-test status into the value each table field shows: single bytes at the
 * offsets below, two 32-bit periods read little-endian from bytes 4 and 8, and Active Partition
 * from byte 16, falling back to 0.
 */
#include "HardwareTestRules.h"

namespace hw_test_rules {

namespace {
// Where each one-byte field sits.
struct ByteField {
  Field field;
  size_t at;
};
constexpr ByteField kBytes[] = {{kTemperature, 0}, {kMii0, 1},   {kMii1, 2},     {kTrackerStatus, 3},
                                {kReset, 12},      {kConfig, 13}, {kNetReset, 14}, {kStandby, 15}};

int Word(const std::vector<uint8_t>& s, size_t at) {
  // Least significant byte first: bytes 01 00 00 80 make 0x80000001, which becomes a negative int
  // once cast.
  const uint32_t v = uint32_t(s[at]) | uint32_t(s[at + 1]) << 8 | uint32_t(s[at + 2]) << 16 | uint32_t(s[at + 3]) << 24;
  return static_cast<int>(v);
}
}  // namespace

std::array<std::optional<int>, kFieldCount> FieldValues(const std::vector<uint8_t>& status) {
  std::array<std::optional<int>, kFieldCount> out;
  for (const ByteField& b : kBytes)
    if (status.size() > b.at) out[b.field] = status[b.at];
  if (status.size() > 7) out[kMeasuredPeriod] = Word(status, 4);
  if (status.size() > 11) out[kExactPeriod] = Word(status, 8);
  out[kActivePartition] = status.size() > 16 ? status[16] : 0;
  return out;
}

}  // namespace hw_test_rules
