// The remote-management window's typed texts and alias slots: the number parser, the dotted-address
// parser, the UTF-8 check and cut, the slot reader over arbitrary buffers and positions, and each
// typed text stored into a parameter of every kind and read back. Oracles: a parsed number printed
// back parses to itself; a number cell shows it when its item holds it, and a number beyond the item
// (or no number) changes nothing and is refused with a message; a text cell shows the text cut to its
// field; an address cell shows the address the text makes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TR069CellRules.h"
#include "crc_utils.h"
#include "t_param.h"

namespace {

void PutBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// Both images of revision 34061 with every value byte 0x41, sealed, loaded once.
TR069CFGHelper& Helper() {
  static TR069CFGHelper* helper = [] {
    auto* h = new TR069CFGHelper(nullptr, nullptr);
    std::vector<uint8_t> a(TR069CFGHelper::kBlockSize, 0x41), b(TR069CFGHelper::kBlockSize, 0x41);
    for (std::vector<uint8_t>* image : {&a, &b}) {
      std::vector<uint8_t>& i = *image;
      PutBe32(i, 0, 34061);
      PutBe32(i, 4, TR069CFGHelper::kBlockSize - 16);
      PutBe32(i, 8, crc_utils::CRC32(i.data() + 16, TR069CFGHelper::kBlockSize - 16));
      PutBe32(i, 12, crc_utils::CRC32(i.data(), 12));
    }
    h->LoadFromL2(a.data(), b.data());
    return h;
  }();
  return *helper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t number = 0;
  const bool parsed = tr069cells::ParseDecimal(text, number);
  int32_t again = 0;
  if (parsed && (!tr069cells::ParseDecimal(std::to_string(number), again) || again != number)) __builtin_trap();
  const uint32_t address = tr069cells::FormatIPAddr(text);
  // A formatted address parses back to itself.
  if (tr069cells::FormatIPAddr(tr069cells::IPv4ToText(address)) != address) __builtin_trap();
  const bool valid = tr069cells::IsValidUtf8(text);
  const size_t limit = size ? data[0] : 0;
  const std::string cut = tr069cells::CutUtf8(text, limit);
  if (cut.size() > limit && cut.size() != size) __builtin_trap();
  if (valid && !tr069cells::IsValidUtf8(cut)) __builtin_trap();
  const std::vector<uint8_t> buffer(data, data + size);
  const std::string slot = tr069cells::SlotBytes(buffer, size ? data[size - 1] : 0);
  if (slot.size() > tr069cells::kSlotSize) __builtin_trap();

  TR069CFGHelper& helper = Helper();
  for (t_param p : {url, manufacturerOUI, enableCWMP, stun_client_wait_time, periodic_inform_interval,
                    ip_interface_gateway, alias_buf}) {
    TR069CFGCustomParam* param = helper.GetCustomParam(p);
    if (!param || !param->isSupported()) __builtin_trap();  // revision 34061 holds every one of them
    std::string before;
    const bool shownBefore = tr069cells::ValueToText(param, before);
    const bool stored = tr069cells::TextToValue(param, text);
    std::string shown;
    const bool shows = tr069cells::ValueToText(param, shown);
    switch (param->getType()) {
      case TR069CFGCustomParam::TYPE_TEXT: {
        // The text up to the last whole character that fits the field, read up to its first zero byte.
        std::string expected = tr069cells::CutUtf8(text, param->descriptor().elementCount);
        expected = expected.substr(0, expected.find('\0'));
        if (!stored || shows != tr069cells::IsValidUtf8(expected) || (shows && shown != expected)) __builtin_trap();
        break;
      }
      case TR069CFGCustomParam::TYPE_U8:
      case TR069CFGCustomParam::TYPE_U16:
      case TR069CFGCustomParam::TYPE_U32: {
        // Stored exactly when the item holds the number; a number beyond it changes nothing.
        int64_t low = 0, high = 0;
        if (!tr069cells::NumberRange(param, low, high)) __builtin_trap();
        const bool fits = parsed && number >= low && number <= high;
        if (stored != fits || tr069cells::NumberRefusal(param, text).empty() != fits) __builtin_trap();
        const std::string expected = fits ? std::to_string(number) : before;
        if (!shows || !shownBefore || shown != expected) __builtin_trap();
        break;
      }
      case TR069CFGCustomParam::TYPE_IPV4:
        if (!stored || !shows || shown != tr069cells::IPv4ToText(address)) __builtin_trap();
        break;
      case TR069CFGCustomParam::TYPE_BYTES:
        if (stored || shows) __builtin_trap();  // alias buffers go through their slots only
        break;
    }
  }
  std::array<std::string, tr069cells::kSlots> texts;
  for (size_t s = 0; s < texts.size(); ++s) texts[s] = text.substr(0, s * 8);
  tr069cells::WriteAliasSlots(helper, texts);
  tr069cells::AliasSlots slots;
  tr069cells::ReadAliasSlots(helper, slots);
  return 0;
}
