// Vendor management message types on ethertype 0x8912, with the time-out and tries of each request.
#include "n2/mm_types.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

struct MMTypeEntry {
  uint16_t request;     // base type: request (or the first type of the family)
  const char* name;
  uint16_t timeout_ms;  // of the request
  uint16_t tries;
};

// Sorted by type. Requests not listed get 200 ms and 5 tries.
constexpr MMTypeEntry kTable[] = {
    {0xA000, "APL2C_AUTH", 200, 5},
    {0xA010, "APCM_AUTHORIZE", 8000, 2},
    {0xA014, "APCM_GET_NEWSTA", 200, 5},
    {0xA018, "APCM_SET_KEY", 8000, 2},
    {0xA020, "APCM_STA_RESTART", 200, 5},
    {0xA028, "APCM_NW_INFO", 200, 5},
    {0xA02C, "APCM_NW_STATS", 200, 5},
    {0xA03C, "APCM_BRG_INFO", 200, 5},
    {0xA040, "APCHANNEL_MONITOR", 200, 5},
    {0xA04C, "APSTA_INFO", 200, 5},
    {0xA050, "APFW_UPGRADE", 300, 100},
    {0xA054, "APFW_FACTORY_RESET", 200, 5},
    {0xA058, "APFW_SET_PARAM", 10000, 2},
    {0xA05C, "APFW_GET_PARAM", 10000, 2},
    {0xA060, "APFW_GET_DEBUG", 200, 5},
    {0xA068, "APL2C_ERROR", 200, 5},
    {0xA070, "DISCOVERY", 200, 5},
    {0xA078, "APFW_HDR_CFG_PARAM_GET", 10000, 2},
    {0xA07C, "APFW_HDR_CFG_PARAM_SET", 10000, 2},
    {0xA088, "UNUSED_A088", 100, 2},
    {0xA08C, "APCM_UKE_CMD", 200, 5},
    {0xA09C, "COREDUMP", 10, 1},
    {0xA0A8, "APFW_SET_EVENT", 200, 5},
    {0xA0B4, "APCM_STA_COREDUMP", 200, 5},
    {0xA0B8, "APFW_SET_MULTIPLE_PARAM", 10000, 2},
    {0xA0D4, "APFW_LOOPBACK_TRAFFIC", 200, 5},
};

// The family of a type: HomePlug AV numbering keeps the two low bits for REQ, CNF, IND and RSP.
const MMTypeEntry* Find(uint16_t mmtype) {
  uint16_t base = static_cast<uint16_t>(mmtype & ~0x3u);
  auto it = std::lower_bound(std::begin(kTable), std::end(kTable), base,
                             [](const MMTypeEntry& e, uint16_t v) { return e.request < v; });
  if (it == std::end(kTable) || it->request != base) return nullptr;
  return it;
}

}  // namespace

tS_MMTypeTiming MMTypeTiming(uint16_t mmtype) {
  const MMTypeEntry* e = Find(mmtype);
  if (e && e->request == mmtype) return {e->timeout_ms, e->tries};
  return {200, 5};
}

std::string MMTypeName(uint16_t mmtype) {
  static const char* const kSuffix[] = {".REQ", ".CNF", ".IND", ".RSP"};
  const MMTypeEntry* e = Find(mmtype);
  char buf[64];
  if (e)
    std::snprintf(buf, sizeof buf, "%s%s", e->name, kSuffix[mmtype & 0x3]);
  else
    std::snprintf(buf, sizeof buf, "Unknown (0x%04X)", mmtype);
  return buf;
}

bool IsIndicationType(uint16_t mmtype) {
  return mmtype == MMTYPE_APCHANNEL_MONITOR_IND || mmtype == MMTYPE_APCM_AUTHORIZE_IND ||
         mmtype == MMTYPE_COREDUMP_IND;
}
