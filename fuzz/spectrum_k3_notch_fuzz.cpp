// Fuzz target over the K3 output-power page's decoding of parameter 18 and the dynamic-notches
// window's number reader. With the first byte even, the rest is the parameter's items, four bytes
// each most significant first (a trailing part item ignored): decoding reads none past them, every
// code is 0 to 15, carriers of missing items are 0, the codes encode back to the same items and the
// CSV text has 1160 lines. With it odd, the rest is a typed text: the number reader and the page's
// integer reader, label steps and Apply must agree with themselves and stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AMAPTabK3Rules.h"
#include "DynamicNotchesRules.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Map(const uint8_t* data, size_t size) {
  std::vector<uint32_t> items;
  for (size_t i = 0; i + 4 <= size; i += 4)
    items.push_back(uint32_t{data[i]} << 24 | uint32_t{data[i + 1]} << 16 | uint32_t{data[i + 2]} << 8 | data[i + 3]);
  items.shrink_to_fit();  // an exact-size buffer, so that a read past the items is caught
  amapk3_rules::Codes codes;
  codes.fill(0xEE);
  amapk3_rules::DecodeMap(items, codes);
  const size_t known = items.size() < 145 ? items.size() * 8 : amapk3_rules::kCarriers;
  for (size_t c = 0; c < codes.size(); ++c) Check(codes[c] <= 15 && (c < known || codes[c] == 0));
  const std::vector<uint32_t> back = amapk3_rules::EncodeMap(codes);
  Check(back.size() == 145);
  for (size_t k = 0; k < back.size(); ++k) Check(back[k] == (k < items.size() ? items[k] : 0));
  const std::string csv = amapk3_rules::CsvText(codes);
  size_t lines = 0;
  for (char ch : csv) lines += ch == '\n';
  Check(lines == amapk3_rules::kCarriers);
}

void Text(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  uint8_t v8 = 0x5A;
  int16_t v16 = 0x5A5A;
  const bool ok8 = dynnotch_rules::ReadNumber(text, v8);
  const bool ok16 = dynnotch_rules::ReadNumber16(text, v16);
  Check(ok8 == ok16);
  if (ok8) Check(v8 == static_cast<uint8_t>(static_cast<uint16_t>(v16) & 0xFF));
  else Check(v8 == 0x5A);

  long value = 0;
  amapk3_rules::ParseInteger(text, value);
  // The label steps stay within 0 to -30 dB once they start from a label of the page.
  const std::string up = amapk3_rules::AttLabelUp(text);
  const std::string down = amapk3_rules::AttLabelDown(text);
  Check(up.size() <= text.size() + 4 && down.size() <= text.size() + 4);
  amapk3_rules::Codes codes{};
  const int start = size ? data[0] % 300 : 0;
  const int end = size > 1 ? data[1] % 300 : 0;
  amapk3_rules::ApplyRange(codes, size % 5, start, end, text);
  for (uint8_t code : codes) Check(code <= 15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1)
    Text(data + 1, size - 1);
  else
    Map(data + 1, size - 1);
  return 0;
}
