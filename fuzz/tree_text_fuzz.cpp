// Arbitrary bytes as a typed MAC text, and as discovery, visible-station and versioning records shown
// through the tree's labels and the information pages' rows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "InfoPageRules.h"
#include "MacText.h"
#include "TreeItem.h"

namespace {
// Hands out the input bytes in order; once they run out every read yields zero, so each record
// below is filled whatever the input's length.
struct Reader {
  const uint8_t* p;
  size_t n;
  uint8_t u8() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  // Four bytes make one value; the top byte is widened before its 24-bit shift so it stays out of
  // int's sign bit.
  uint32_t u32() { return u8() | (u8() << 8) | (u8() << 16) | (uint32_t(u8()) << 24); }
  std::string text() {
    // Lengths run from 0 to 79; a text cut short when bytes run out is kept as it is.
    const size_t len = u8() % 80;
    std::string s;
    for (size_t i = 0; i < len && n; ++i) s.push_back(static_cast<char>(u8()));
    return s;
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  unsigned char mac[6] = {0, 0, 0, 0, 0, 0};
  const std::string whole(reinterpret_cast<const char*>(data), size);
  if (mac_text::Parse(whole, mac)) {
    // A text that passes names exactly six fields.
    size_t colons = 0;
    for (char c : whole) colons += c == ':';
    // 17 is six two-digit fields plus five colons.
    if (colons != 5 || whole.size() > 17) __builtin_trap();
  }

  Reader r{data, size};
  engine_app::tS_DiscoveredSTA sta;
  for (uint8_t& b : sta.mac) b = r.u8();
  sta.hfid = r.text();
  sta.mii = r.u8() & 1;
  sta.alive = r.u8() & 1;
  sta.firmware_type = static_cast<engine_app::tE_FirmwareType>(r.u8());
  sta.prod_test = r.u8();
  sta.temperature = static_cast<int8_t>(r.u8());
  sta.chip_info.chip_type = r.u32();
  TreeItem item(sta);
  (void)item.GetLabel();
  (void)item.GetMACAddr();
  // The copy keeps the MAC and changes the name, chip type and test flag, so Update meets the same
  // station with new values.
  engine_app::tS_DiscoveredSTA fresh = sta;
  fresh.hfid = r.text();
  fresh.chip_info.chip_type = r.u32();
  fresh.prod_test = r.u8();
  (void)item.Update(&fresh);

  // From zero to seven visible stations.
  std::vector<engine_app::StaInfo::tS_VisibleStation> visible(r.u8() % 8);
  for (auto& v : visible) {
    v.mac = r.text();
    v.hfid = r.text();
    v.source = static_cast<int8_t>(r.u8());
    v.alive = r.u8() & 1;
    v.first.rate = r.u32() % 4096;
    v.second.rate = r.u32() % 4096;
  }
  // One cache serves both row builds below, so the second runs with whatever the first left in it.
  VyraTXPhyRatesHandler cache;
  const std::string auth = r.text();
  const auto line = static_cast<engine_app::tE_ChipLine>(r.u8() % 5);
  (void)info_pages::PhyRatesRows(visible, line, &auth, cache);
  (void)info_pages::PhyRatesRows(visible, line, &auth, cache);
  (void)info_pages::VisibleNodesRows(visible);

  engine_app::StaInfo::tS_VersioningInfo info;
  info.word[2] = r.u32();
  info.firmware_kind_word = r.u32();
  info.option_word0 = r.u32();
  (void)info_pages::FirmwareLine(info);
  (void)info_pages::ChipModelName(r.u32());
  return 0;
}
