// The DSL-interference tool's arithmetic.
#include "DSLInterferenceRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

namespace dsl_rules {

namespace {
// The upper limit SpinBand holds a band field to.
constexpr double kBandMax = 63.5;
// SpinSecondPath steps up by 0.1 only while the value is below this.
constexpr double kSecondPathTop = 9999999999.9;
}  // namespace

const std::vector<uint8_t>& FW316Amap() {
  // Built once on first use: the pairs below, nine (255, 19) pairs, one (3, 19) pair, then zeros
  // up to kAmapBytes.
  static const std::vector<uint8_t> amap = [] {
    // (count, value) pairs from carrier 74 upward: 3454 carriers, then unused pairs.
    const uint8_t head[][2] = {{12, 54}, {54, 0},  {28, 54}, {47, 0},  {11, 54}, {57, 0},  {20, 54},
                               {107, 0}, {10, 54}, {150, 0}, {22, 54}, {145, 0}, {12, 53}, {108, 0},
                               {26, 53}, {133, 0}, {12, 52}, {116, 0}, {86, 45}};
    std::vector<uint8_t> b;
    for (const auto& pair : head) b.insert(b.end(), {pair[0], pair[1]});
    for (int i = 0; i < 9; ++i) b.insert(b.end(), {255, 19});
    b.insert(b.end(), {3, 19});
    b.resize(kAmapBytes, 0);
    return b;
  }();
  return amap;
}

// Reads the map as (count, value) byte pairs, each adding count / 10^(value/20); the pair (10, 20)
// adds 10 / 10 = 1. A null map or fewer than kAmapBytes bytes gives false with sum 0, and bytes
// beyond kAmapBytes are ignored.
bool SumAMAP(const uint8_t* map, size_t size, double& sum) {
  sum = 0;
  if (!map || size < kAmapBytes) return false;
  for (size_t i = 0; i < kAmapBytes; i += 2) {
    const double next = sum + map[i] * 1.0 / std::pow(10.0, map[i + 1] / 20.0);
    // A non-finite running sum stops with false, leaving sum at its last finite value.
    if (!std::isfinite(next)) return false;
    sum = next;
  }
  return true;
}

bool SumAMAP(const std::vector<uint8_t>& map, double& sum) { return SumAMAP(map.data(), map.size(), sum); }

bool TxGainForSum(double sum, uint8_t& gain) {
  // Written as !(sum >= 0) so that NaN is rejected too.
  if (!(sum >= 0)) return false;
  // k = floor(sum / 128). Sum 1000 gives k 7 and g = 137 × 10^(-0.1) ≈ 108.8, so gain 108; k 8
  // gives ≈ 122.1, gain 122; k 9 gives 137. A sum of 1280 or more fails.
  const double k = std::floor(sum * 0.0078125);
  if (k > 9) return false;
  double g;
  if (k <= 7)
    g = 137.0 * std::pow(10.0, -2.0 / 20.0);
  else if (k == 8)
    g = 137.0 * std::pow(10.0, -1.0 / 20.0);
  else
    g = 137.0;
  gain = static_cast<uint8_t>(static_cast<uint16_t>(g) & 0xFF);
  return true;
}

uint32_t SecondPathValue(double attenuation_dB, uint32_t value) {
  // x = 181 × 10^(-dB/20): 0 dB gives 181, and 6 dB gives about 90.7, stored as 90.
  double x = 181.0 * std::pow(10.0, -attenuation_dB / 20.0);
  // A negative attenuation or one that is not a number has no meaning for the field; the value is
  // kept within what a 16-bit integer holds before its low byte is taken.
  if (!(x >= 0)) x = 0;
  if (x > 65535.0) x = 65535.0;
  const uint32_t f = static_cast<uint16_t>(x) & 0xFFu;
  // Bits 10 to 19 are cleared and the eight-bit f fills bits 10 to 17, so bits 18 and 19 end at
  // zero; all other bits of value stay.
  return (value & 0xFFF003FFu) | (f << 10);
}

namespace {

// Leading decimal digits as a number, held at the largest 32-bit value.
uint64_t LeadingDigits(const std::string& text) {
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Saturates, so a long run of digits cannot overflow.
    if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
  }
  return v;
}

}  // namespace

// For a one-digit fraction, 0 to 2 rounds down to .0, 3 to 7 to .5, and 8 or 9 up to the next
// whole number: "12.3" gives "12.5" and "12.8" gives "13.0". False without a fraction digit or
// when the text is already rounded, as with "12.5".
bool RoundBandText(const std::string& text, std::string& rounded) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot + 1 >= text.size()) return false;
  const std::string before = text.substr(0, dot);
  uint64_t f = LeadingDigits(text.substr(dot + 1));
  uint64_t i = LeadingDigits(before);
  if (f <= 2) {
    f = 0;
  } else if (f <= 7) {
    f = 5;
  } else {
    f = 0;
    i = i + 1;
  }
  char out[48];
  if (!before.empty())
    std::snprintf(out, sizeof out, "%llu.%llu", static_cast<unsigned long long>(i), static_cast<unsigned long long>(f));
  else
    std::snprintf(out, sizeof out, ".%llu", static_cast<unsigned long long>(i));
  if (text == out) return false;
  rounded = out;
  return true;
}

double FieldNumber(const std::string& text) {
  // Leading blanks are not skipped and the whole text must be consumed, so " 1.5" or "1.5x" reads
  // as 0. The classic locale fixes '.' as the decimal point.
  if (text.empty()) return 0;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> std::noskipws >> v;
  if (in.fail() || !in.eof() || !std::isfinite(v)) return 0;
  return v;
}

std::string FieldText(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed);
  out.precision(1);
  out << value;
  std::string s = out.str();
  if (s.size() < 2) s.insert(0, 2 - s.size(), ' ');
  return s;
}

std::string SpinBand(const std::string& text, bool up) {
  double v = FieldNumber(text);
  // Steps of 0.5, held within 0 to kBandMax.
  v = up ? std::min(v + 0.5, kBandMax) : std::max(v - 0.5, 0.0);
  return FieldText(v);
}

std::string SpinSecondPath(const std::string& text, bool up) {
  double v = FieldNumber(text);
  if (up && v < kSecondPathTop) v += 0.1;
  // Stepping down never goes below 0.
  if (!up && v > 0) v = std::max(v - 0.1, 0.0);
  return FieldText(v);
}

bool AcceptsFieldText(const std::string& text, double max) {
  // Empty text and a lone "." are accepted as input still being typed.
  if (text.empty() || text == ".") return true;
  const size_t dot = text.find('.');
  // A second dot fails here, because only the first dot's index is skipped.
  for (size_t i = 0; i < text.size(); ++i)
    if (i != dot && (text[i] < '0' || text[i] > '9')) return false;
  if (dot != std::string::npos && text.size() - dot - 1 > 1) return false;
  // ".5" is checked as "0.5" and "12." as "12".
  const std::string number = dot == 0 ? "0" + text : (dot + 1 == text.size() ? text.substr(0, dot) : text);
  if (number.size() > 15) return false;
  const double v = FieldNumber(number);
  return v >= 0 && v <= max;
}

}  // namespace dsl_rules
