// TR-069 cell texts and alias slots: conversions between the grid's UTF-8 texts and the helper's values.
#include "TR069CellRules.h"

#include <cstdint>
#include <cstdio>

#include "t_param.h"

namespace tr069cells {

std::string IPv4ToText(uint32_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", int((value >> 24) & 0xFF), int((value >> 16) & 0xFF),
                int((value >> 8) & 0xFF), int(value & 0xFF));
  return text;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading signed decimal number of a token (blanks and a sign before it allowed), wrapped to 32
// bits; 0 when the token starts with no number.
uint32_t LeadingNumber(const std::string& token) {
  size_t i = 0;
  while (i < token.size() && IsBlank(token[i])) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  uint32_t value = 0;
  for (; i < token.size() && IsDigit(token[i]); ++i) value = value * 10u + uint32_t(token[i] - '0');
  return negative ? 0u - value : value;
}

}  // namespace

uint32_t FormatIPAddr(const std::string& text) {
  uint32_t tokens[4] = {0, 0, 0, 0};
  size_t start = 0;
  for (int t = 0; t < 4 && start <= text.size(); ++t) {
    size_t dot = text.find('.', start);
    if (dot == std::string::npos) dot = text.size();
    tokens[t] = LeadingNumber(text.substr(start, dot - start));
    start = dot + 1;
  }
  return (tokens[0] << 24) | (tokens[1] << 16) | (tokens[2] << 8) | tokens[3];
}

bool ParseDecimal(const std::string& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !IsDigit(text[i])) return false;
  int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 2147483648LL) return false;  // outside the signed 32-bit range whatever follows
  }
  if (i != text.size()) return false;  // characters after the number
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > 2147483647LL) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

namespace {

// The length of the well-formed UTF-8 character at `i`, 0 when the bytes there are not one.
size_t CharLength(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && at(1) < 0xA0) return 0;  // overlong
    if (c == 0xED && at(1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && at(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && at(1) > 0x8F) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = CharLength(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string CutUtf8(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = 0;
  while (end < text.size()) {
    size_t n = CharLength(text, end);
    if (n == 0) n = 1;  // a stray byte counts as one character of its own
    if (end + n > maxBytes) break;
    end += n;
  }
  return text.substr(0, end);
}

bool ValueToText(const TR069CFGCustomParam* param, std::string& text) {
  if (!param || !param->isSupported()) return false;
  uint32_t item = 0;
  switch (param->getType()) {
    case TR069CFGCustomParam::TYPE_IPV4:
      if (!param->getU(item)) return false;
      text = IPv4ToText(item);
      return true;
    case TR069CFGCustomParam::TYPE_TEXT: {
      std::string bytes;
      if (!param->getS(bytes) || !IsValidUtf8(bytes)) return false;
      text = bytes;
      return true;
    }
    case TR069CFGCustomParam::TYPE_U8:
    case TR069CFGCustomParam::TYPE_U16:
    case TR069CFGCustomParam::TYPE_U32: {
      if (!param->getU(item)) return false;
      const uint32_t mask = param->getType() == TR069CFGCustomParam::TYPE_U8    ? 0xFFu
                            : param->getType() == TR069CFGCustomParam::TYPE_U16 ? 0xFFFFu
                                                                                : 0xFFFFFFFFu;
      // u32 values show as signed numbers: 4294967295 reads -1.
      text = std::to_string(static_cast<int32_t>(item & mask));
      return true;
    }
    case TR069CFGCustomParam::TYPE_BYTES:
      return false;
  }
  return false;
}

bool NumberRange(const TR069CFGCustomParam* param, int64_t& low, int64_t& high) {
  if (!param) return false;
  switch (param->getType()) {
    case TR069CFGCustomParam::TYPE_U8:
      low = 0;
      high = 0xFF;
      return true;
    case TR069CFGCustomParam::TYPE_U16:
      low = 0;
      high = 0xFFFF;
      return true;
    case TR069CFGCustomParam::TYPE_U32:
      low = INT32_MIN;
      high = INT32_MAX;
      return true;
    default:
      return false;
  }
}

namespace {

// The number of a number cell's text when the item can hold it.
bool NumberThatFits(const TR069CFGCustomParam* param, const std::string& text, int32_t& number) {
  int64_t low = 0, high = 0;
  return NumberRange(param, low, high) && ParseDecimal(text, number) && number >= low && number <= high;
}

}  // namespace

bool TextToValue(TR069CFGCustomParam* param, const std::string& text) {
  if (!param || !param->isSupported()) return false;
  switch (param->getType()) {
    case TR069CFGCustomParam::TYPE_IPV4:
      return param->setU(FormatIPAddr(text));
    case TR069CFGCustomParam::TYPE_TEXT:
      // Cut before the first character that does not fit: a cut inside one would read back as no text.
      return param->setS(CutUtf8(text, param->descriptor().elementCount));
    case TR069CFGCustomParam::TYPE_U8:
    case TR069CFGCustomParam::TYPE_U16:
    case TR069CFGCustomParam::TYPE_U32: {
      // A number the item cannot hold is refused: 256 cut to 0 would switch an enable flag off.
      int32_t number = 0;
      if (!NumberThatFits(param, text, number)) return false;
      return param->setU(static_cast<uint32_t>(number));  // u32: -1 is stored as 4294967295
    }
    case TR069CFGCustomParam::TYPE_BYTES:
      return false;
  }
  return false;
}

std::string NumberRefusal(const TR069CFGCustomParam* param, const std::string& text) {
  int64_t low = 0, high = 0;
  int32_t number = 0;
  if (!NumberRange(param, low, high) || NumberThatFits(param, text, number)) return std::string();
  const std::string name = param->getName().empty() ? std::string("The value") : param->getName();
  return name + " must be a number from " + std::to_string(low) + " to " + std::to_string(high);
}

// ---- Alias slots

// Slot indices: alias_buf slots 0-3 are 0-3, alias_buf2 slots 0-7 are 4-11.
const std::array<AliasRow, kAliasRows> kAliasRowTable = {{
    {"Device.Ethernet.Link.1.Alias", 0, kBufSlots + 2},
    {"Device.Ethernet.Interface.1.Alias", 1, kBufSlots + 3},
    {"Device.IP.Interface.1.Alias", 2, kBufSlots + 4},
    {"Device.IP.Interface.1.IPv4Address.1.Alias", kBufSlots + 1, kBufSlots + 7},
    {"Device.DHCPv4.Client.1.Alias", 3, kBufSlots + 5},
    {"Device.DNS.Client.Server.1.Alias", kBufSlots + 0, kBufSlots + 6},
}};

std::string SlotBytes(const std::vector<uint8_t>& buffer, size_t position) {
  std::string text;
  for (size_t i = position; i < buffer.size() && i < position + kSlotSize && buffer[i] != 0; ++i)
    text.push_back(static_cast<char>(buffer[i]));
  return text;
}

void AppendSlot(std::vector<uint8_t>& buffer, const std::string& text) {
  buffer.insert(buffer.end(), text.begin(), text.end());
  for (size_t n = text.size(); n < kSlotSize; ++n) buffer.push_back(0);
}

namespace {

bool ReadBuffer(const TR069CFGHelper& helper, t_param which, std::vector<uint8_t>& bytes) {
  const TR069CFGCustomParam* p = helper.GetCustomParam(which);
  return p && p->isSupported() && p->getType() == TR069CFGCustomParam::TYPE_BYTES && p->getB(bytes);
}

}  // namespace

bool ReadAliasSlots(const TR069CFGHelper& helper, AliasSlots& slots) {
  std::vector<uint8_t> first, second;
  if (!ReadBuffer(helper, alias_buf, first) || !ReadBuffer(helper, alias_buf2, second)) return false;
  for (size_t s = 0; s < kSlots; ++s) {
    const bool inFirst = s < kBufSlots;
    slots.bytes[s] = SlotBytes(inFirst ? first : second, kSlotSize * (inFirst ? s : s - kBufSlots));
    slots.readable[s] = IsValidUtf8(slots.bytes[s]);
  }
  return true;
}

int WriteAliasSlots(TR069CFGHelper& helper, const std::array<std::string, kSlots>& texts) {
  TR069CFGCustomParam* first = helper.GetCustomParam(alias_buf);
  TR069CFGCustomParam* second = helper.GetCustomParam(alias_buf2);
  if (!first || !second || !first->isSupported() || !second->isSupported()) return 0;
  std::vector<uint8_t> a, b;
  for (size_t s = 0; s < kBufSlots; ++s) AppendSlot(a, texts[s]);
  for (size_t s = kBufSlots; s < kSlots; ++s) AppendSlot(b, texts[s]);
  // setB refuses a buffer of the wrong length: one holding a text over 64 bytes stays as it was.
  int written = 0;
  if (first->setB(a)) ++written;
  if (second->setB(b)) ++written;
  return written;
}

}  // namespace tr069cells
