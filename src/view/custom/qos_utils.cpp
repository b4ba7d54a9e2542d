// The QoS rule vocabulary: rule and DSCP tables, readers of typed values, and the rule-block checks
// over the parameter container.
#include "qos_utils.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <locale.h>

#include "CustomParamContainer.h"

namespace qos_utils {

using R = engine_app::TClassifierRuleSet;

// GetClassifRuleId compares typed text with these names character for character, so renaming one
// makes the old text no longer found.
const char* const CLASSIF_RULE_ETH_DA_STR = "Eth Dest Address";
const char* const CLASSIF_RULE_ETH_SA_STR = "Eth Source Address";
const char* const CLASSIF_RULE_VLAN_PRIORITY_STR = "VLAN User Priority";
const char* const CLASSIF_RULE_VLAN_ID_STR = "VLAN ID";
const char* const CLASSIF_RULE_IPV4_TOS_STR = "IPv4 Precedence";
const char* const CLASSIF_RULE_IPV4_PROT_STR = "IPv4 Protocol";
const char* const CLASSIF_RULE_IPV4_SA_STR = "IPv4 Source Address";
const char* const CLASSIF_RULE_IPV4_DA_STR = "IPv4 Dest Address";
const char* const CLASSIF_RULE_IPV6_TRAF_CLASS_STR = "IPv6 Traffic Class";
const char* const CLASSIF_RULE_IPV6_FLOW_LABEL_STR = "IPv6 Flow Label";
const char* const CLASSIF_RULE_IPV6_SA_STR = "IPv6 Source Address";
const char* const CLASSIF_RULE_IPV6_DA_STR = "IPv6 Dest Address";
const char* const CLASSIF_RULE_TCP_SPORT_STR = "TCP Source Port";
const char* const CLASSIF_RULE_TCP_DPORT_STR = "TCP Dest Port";
const char* const CLASSIF_RULE_UDP_SPORT_STR = "UDP Source Port";
const char* const CLASSIF_RULE_UDP_DPORT_STR = "UDP Dest Port";
const char* const CLASSIF_RULE_MCAST_ADDR_IPv4_STR = "MCAST Address IPv4";
const char* const CLASSIF_RULE_DSCP_IPv4_STR = "DSCP IPv4";
const char* const CLASSIF_RULE_MCAST_ADDR_IPv6_STR = "MCAST Address IPv6";
const char* const CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED_STR = "MCAST Address IPv4 Managed";
const char* const CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED_STR = "MCAST Address IPv6 Managed";
const char* const CLASSIF_RULE_UCAST_ADDR_STR = "Unicast Address";
const char* const CLASSIF_RULE_MCAST_ADDR_IPv4_UNMANAGED_STR = "MCAST Address IPv4 Unmanaged";
const char* const CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED_STR = "MCAST Address IPv6 Unmanaged";
const char* const CLASSIF_RULE_MCAST_IGMP_STR = "MCAST IGMP/MLD";
const char* const CLASSIF_RULE_SPECIAL_L2_ARP_STR = "Special packets L2/ARP";

// GetSpecialRuleValue returns only pointers to these prefixes, so each caller must know the
// lengths itself: 3, 2, 1, 5 and 1 bytes.
const uint8_t CRULE_MCAST_ADDR_IPv4_Value[3] = {0x01, 0x00, 0x5E};
const uint8_t CRULE_MCAST_ADDR_IPv6_Value[2] = {0x33, 0x33};
const uint8_t CRULE_UCAST_ADDR_Value[1] = {0x00};
const uint8_t CRULE_IGMP_Value[5] = {0x01, 0x00, 0x5E, 0x00, 0x02};
const uint8_t CRULE_SPARE_Value[1] = {0x00};

// 26 rows of display name, classifier id and a level from 0 to 4; the level checks below read
// kRuleLevels by type number, not this column.
const rule_table_entry_t rule_table[RULE_TABLE_SIZE] = {
    {CLASSIF_RULE_ETH_DA_STR, R::CLASSIF_RULE_ETH_DA, 0},
    {CLASSIF_RULE_ETH_SA_STR, R::CLASSIF_RULE_ETH_SA, 0},
    {CLASSIF_RULE_VLAN_PRIORITY_STR, R::CLASSIF_RULE_VLAN_PRIORITY, 1},
    {CLASSIF_RULE_VLAN_ID_STR, R::CLASSIF_RULE_VLAN_ID, 1},
    {CLASSIF_RULE_IPV4_TOS_STR, R::CLASSIF_RULE_IPV4_TOS, 2},
    {CLASSIF_RULE_IPV4_PROT_STR, R::CLASSIF_RULE_IPV4_PROT, 2},
    {CLASSIF_RULE_IPV4_SA_STR, R::CLASSIF_RULE_IPV4_SA, 3},
    {CLASSIF_RULE_IPV4_DA_STR, R::CLASSIF_RULE_IPV4_DA, 3},
    {CLASSIF_RULE_IPV6_TRAF_CLASS_STR, R::CLASSIF_RULE_IPV6_TRAF_CLASS, 2},
    {CLASSIF_RULE_IPV6_FLOW_LABEL_STR, R::CLASSIF_RULE_IPV6_FLOW_LABEL, 2},
    {CLASSIF_RULE_IPV6_SA_STR, R::CLASSIF_RULE_IPV6_SA, 3},
    {CLASSIF_RULE_IPV6_DA_STR, R::CLASSIF_RULE_IPV6_DA, 3},
    {CLASSIF_RULE_TCP_SPORT_STR, R::CLASSIF_RULE_TCP_SPORT, 4},
    {CLASSIF_RULE_TCP_DPORT_STR, R::CLASSIF_RULE_TCP_DPORT, 4},
    {CLASSIF_RULE_UDP_SPORT_STR, R::CLASSIF_RULE_UDP_SPORT, 4},
    {CLASSIF_RULE_UDP_DPORT_STR, R::CLASSIF_RULE_UDP_DPORT, 4},
    {CLASSIF_RULE_MCAST_ADDR_IPv4_STR, R::CLASSIF_RULE_MCAST_ADDR_IPv4, 0},
    {CLASSIF_RULE_DSCP_IPv4_STR, R::CLASSIF_RULE_DSCP_IPv4, 2},
    {CLASSIF_RULE_MCAST_ADDR_IPv6_STR, R::CLASSIF_RULE_MCAST_ADDR_IPv6, 0},
    {CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED_STR, R::CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED, 0},
    {CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED_STR, R::CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED, 0},
    {CLASSIF_RULE_UCAST_ADDR_STR, R::CLASSIF_RULE_UCAST_ADDR, 0},
    {CLASSIF_RULE_MCAST_ADDR_IPv4_UNMANAGED_STR, R::CLASSIF_RULE_MCAST_ADDR_IPv4_UNMANAGED, 0},
    {CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED_STR, R::CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED, 0},
    {CLASSIF_RULE_MCAST_IGMP_STR, R::CLASSIF_RULE_MCAST_IGMP, 0},
    {CLASSIF_RULE_SPECIAL_L2_ARP_STR, R::CLASSIF_RULE_SPECIAL_L2_ARP, 0},
};

// DSCP to service class, as the DiffServ service-class guidelines list them.
const dscp_table_entry_t DSCP_table[DSCP_TABLE_SIZE] = {
    {"Network Control", "CS6", 48},
    {"Telephony", "EF", 46},
    {"Signaling", "CS5", 40},
    {"Multimedia Conferencing", "AF41", 34},
    {"Multimedia Conferencing", "AF42", 36},
    {"Multimedia Conferencing", "AF43", 38},
    {"Real-Time Interactive", "CS4", 32},
    {"Multimedia Streaming", "AF31", 26},
    {"Multimedia Streaming", "AF32", 28},
    {"Multimedia Streaming", "AF33", 30},
    {"Broadcast Video", "CS3", 24},
    {"Low-Latency Data", "AF21", 18},
    {"Low-Latency Data", "AF22", 20},
    {"Low-Latency Data", "AF23", 22},
    {"OAM", "CS2", 16},
    {"High-Throughput Data", "AF11", 10},
    {"High-Throughput Data", "AF12", 12},
    {"High-Throughput Data", "AF13", 14},
    {"Standard", "DF", 0},
    {"Low-Priority Data", "CS1", 8},
};

namespace {

// Rule level of each classifier type 0 to 25.
const int kRuleLevels[26] = {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3, 4, 4, 4, 4, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
// Type 18 is not in this list; in kRuleLevels it is level 2, while each type listed here is level
// 0.
const uint8_t kSpecialTypes[] = {16, 17, 19, 20, 21, 22, 23, 24, 25};

// Builds the combo text, for example "Network Control-CS6 (48)"; GetDSCPItemTableValue(text) looks
// it up by the part before the first '-'.
std::string ItemText(const dscp_table_entry_t& row) {
  return std::string(row.name) + "-" + row.serviceClass + " (" + std::to_string(row.value) + ")";
}

// The six characters that isspace accepts in the C locale, checked here without reading the
// program's locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
// Gives -1 for a non-hex character; ScanField also stops at a digit that is too big for the base,
// such as 'a' in base 10.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One scanned field ("%x" or "%d" as the C library reads them: blanks, a sign, for base 16 an
// optional "0x", at least one digit), kept to 32 bits: false when no digit follows or the magnitude
// exceeds 32 bits. `at` moves past the field.
bool ScanField(const std::string& text, size_t& at, int base, bool& negative, uint32_t& magnitude) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  // Reset for each field, so a sign from an earlier field never carries over.
  negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // "0x" is skipped only when a hex digit follows it, so "0x" alone reads as the single digit 0
  // and leaves the 'x' unread.
  if (base == 16 && at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexDigit(text[at + 2]) >= 0)
    at += 2;
  uint64_t v = 0;
  size_t digits = 0;
  for (; at < text.size(); ++at, ++digits) {
    const int d = HexDigit(text[at]);
    if (d < 0 || d >= base) break;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) return false;
  }
  magnitude = static_cast<uint32_t>(v);
  // No digit gives false: a lone "-" or an empty field between two separators.
  return digits > 0;
}

// The address builders use this to check the separator count before they parse anything.
size_t Count(const std::string& text, char c) {
  size_t n = 0;
  for (char t : text) n += t == c;
  return n;
}

// The C locale, whatever locale the program set: "10.9" reads the same everywhere.
locale_t CLocale() {
  // Created on the first call and kept for the rest of the program; C++ makes this one-time
  // initialization safe across threads.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// Decode copies the decoder while it holds this lock and calls the copy after releasing it, so
// SetRuleBlockDecoder can replace the decoder during a decode.
std::mutex g_decoderMutex;
RuleBlockDecoder g_decoder;

// Reads the rule block from info.first and then info.second into the same vector when the block is
// split, and from param otherwise.
bool Decode(CustomParamContainer* container, t_param param, const engine_app::tS_QoSConnectionDataParamInfo& info,
            std::vector<uint8_t>& types) {
  if (!container) return false;
  std::vector<uint8_t> block;
  if (info.split) {
    container->GetParamValue(info.first, block);
    container->GetParamValue(info.second, block);
  } else {
    container->GetParamValue(param, block);
  }
  RuleBlockDecoder decoder;
  {
    std::lock_guard<std::mutex> lock(g_decoderMutex);
    decoder = g_decoder;
  }
  // False when no decoder has been set or the decoder rejects the block.
  return decoder && decoder(block, info, types);
}

}  // namespace

// Every id not listed gives null.
const uint8_t* GetSpecialRuleValue(ClassifRuleId id) {
  switch (id) {
    case R::CLASSIF_RULE_MCAST_ADDR_IPv4:
    case R::CLASSIF_RULE_MCAST_ADDR_IPv4_MANAGED:
    case R::CLASSIF_RULE_MCAST_ADDR_IPv4_UNMANAGED:
      return CRULE_MCAST_ADDR_IPv4_Value;
    case R::CLASSIF_RULE_MCAST_ADDR_IPv6:
    case R::CLASSIF_RULE_MCAST_ADDR_IPv6_MANAGED:
    case R::CLASSIF_RULE_MCAST_ADDR_IPv6_UNMANAGED:
      return CRULE_MCAST_ADDR_IPv6_Value;
    case R::CLASSIF_RULE_UCAST_ADDR:
      return CRULE_UCAST_ADDR_Value;
    case R::CLASSIF_RULE_MCAST_IGMP:
      return CRULE_IGMP_Value;
    case R::CLASSIF_RULE_SPECIAL_L2_ARP:
      return CRULE_SPARE_Value;
    default:
      return nullptr;
  }
}

// A name not in the table gives CLASSIF_RULE_ETH_DA, the first row's id, so a miss looks the same
// as "Eth Dest Address".
ClassifRuleId GetClassifRuleId(const std::string& name) {
  for (const rule_table_entry_t& row : rule_table)
    if (name == row.name) return row.id;
  return R::CLASSIF_RULE_ETH_DA;
}

// An id not in the table gives an empty string.
std::string GetClassifRuleId(const ClassifRuleId& id) {
  for (const rule_table_entry_t& row : rule_table)
    if (row.id == id) return row.name;
  return std::string();
}

// A value not in the table, such as 1, gives an empty string.
std::string GetDSCPItemTable(const uint8_t& value) {
  for (const dscp_table_entry_t& row : DSCP_table)
    if (row.value == value) return ItemText(row);
  return std::string();
}

std::string GetDSCPItemTable(const tE_DSCPType& index) {
  if (index < 0 || index >= DSCP_TABLE_SIZE) return std::string();
  return ItemText(DSCP_table[index]);
}

// An out-of-range index gives 0, which is also DF's value.
uint8_t GetDSCPItemTableValue(const tE_DSCPType& index) {
  if (index < 0 || index >= DSCP_TABLE_SIZE) return 0;
  return DSCP_table[index].value;
}

// The first row whose name matches wins: "Multimedia Conferencing-AF42 (36)" gives 34, the AF41
// value. Text without a '-' is compared whole.
bool GetDSCPItemTableValue(const std::string& text, uint8_t& value) {
  const std::string name = text.substr(0, text.find('-'));
  for (const dscp_table_entry_t& row : DSCP_table)
    if (name == row.name) {
      value = row.value;
      return true;
    }
  return false;
}

// Non-K7 channels allow 52 rules. K7 allows 40 below revision 11483 and 36 from that revision on.
uint8_t GetMaxNumQoSRulesSupported(t_param_channel channel, uint32_t svnRevision) {
  if (channel != PARAM_CHANNEL_K7) return 52;
  return svnRevision < 11483 ? 40 : 36;
}

// A null container counts as PARAM_CHANNEL_NONE, so it gets 52.
uint8_t GetMaxNumQoSRulesSupported(CustomParamContainer* container) {
  if (!container) return GetMaxNumQoSRulesSupported(PARAM_CHANNEL_NONE, 0);
  return GetMaxNumQoSRulesSupported(container->GetFlashChannel(), container->GetFlashSVNRev());
}

// Uses base 16 when "0x" or "0X" appears anywhere in the text, else base 10. So "0x1F" gives 31,
// while "010" gives 10 and is not read as octal.
bool ReadWholeNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  const int base = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos ? 16 : 10;
  const char* begin = text.c_str();
  char* end = nullptr;
  // Cleared first because strtol only sets errno on failure, so a stale ERANGE would refuse a good
  // number.
  errno = 0;
  const long v = std::strtol(begin, &end, base);
  // Every character read (an embedded NUL ends the reading early and fails here), nothing out of range.
  if (errno == ERANGE || end == begin || end != begin + text.size()) return false;
  value = v;
  return true;
}

bool GetNumericValueFromString(const std::string& text, uint8_t& value) {
  long v = 0;
  if (!ReadWholeNumber(text, v)) return false;
  // Keeps only the low 8 bits: "300" gives 44 and "-1" gives 255.
  value = static_cast<uint8_t>(static_cast<unsigned long>(v) & 0xFF);
  return true;
}

// Exactly one ':' marks "value:mask". Each side is read on its own, so "46:0xFC" gives value 46
// and mask 252.
bool DSCPMaskHasBeenEntered(const std::string& text) { return Count(text, ':') == 1; }

bool GetDSCPValueFromEnteredText(const std::string& text, uint8_t& value) {
  if (!DSCPMaskHasBeenEntered(text)) return GetNumericValueFromString(text, value);
  return GetNumericValueFromString(text.substr(0, text.find(':')), value);
}

// Without the single ':' the mask is left unchanged and false is returned.
bool GetDSCPMaskFromEnteredText(const std::string& text, uint8_t& mask) {
  if (!DSCPMaskHasBeenEntered(text)) return false;
  return GetNumericValueFromString(text.substr(text.find(':') + 1), mask);
}

// Returns 0 for a valid address and 1 for bad text. It returns 2 when all six bytes are zero, and
// those bytes are still written to out. Each hex field keeps only its low byte: "1FF" gives 0xFF.
int BuildEthAddress(const std::string& text, uint8_t* out) {
  if (Count(text, ':') != 5) return 1;
  uint8_t bytes[6];
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != ':')) return 1;
    bool negative = false;
    uint32_t magnitude = 0;
    if (!ScanField(text, at, 16, negative, magnitude)) return 1;
    // A negative field reads as its 32-bit two's complement, as the C library gives it.
    const uint32_t v = negative ? 0u - magnitude : magnitude;
    bytes[i] = static_cast<uint8_t>(v & 0xFF);
  }
  std::memcpy(out, bytes, 6);
  for (uint8_t b : bytes)
    if (b != 0) return 0;
  return 2;
}

int BuildIPv4Address(const std::string& text, uint8_t* out) {
  if (Count(text, '.') != 3) return 1;
  uint8_t bytes[4];
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != '.')) return 1;
    bool negative = false;
    uint32_t magnitude = 0;
    if (!ScanField(text, at, 10, negative, magnitude)) return 1;
    // Each field 0 to 255; a negative one fails ("-0" is 0).
    if (magnitude > 255 || (negative && magnitude != 0)) return 1;
    bytes[i] = static_cast<uint8_t>(magnitude);
  }
  std::memcpy(out, bytes, 4);
  for (uint8_t b : bytes)
    if (b != 0xFF) return 0;
  return 2;
}

// out is zeroed first, so after a failure it holds 16 zero bytes. Only 39-character text with
// seven colons passes, so the "::" shorthand fails. Groups may differ in length, but none may be
// empty.
bool BuildIPv6Address(const std::string& text, uint8_t* out) {
  std::memset(out, 0, 16);
  if (text.size() != 39 || Count(text, ':') != 7) return false;
  uint8_t bytes[16];
  size_t at = 0;
  for (int group = 0; group < 8; ++group) {
    const size_t end = group < 7 ? text.find(':', at) : text.size();
    if (end == at) return false;
    uint32_t v = 0;
    for (size_t i = at; i < end; ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return false;
      // For example, the group "12345" keeps 0x2345.
      v = ((v << 4) | static_cast<uint32_t>(d)) & 0xFFFF;  // bits above the sixteenth dropped
    }
    bytes[2 * group] = static_cast<uint8_t>(v >> 8);
    bytes[2 * group + 1] = static_cast<uint8_t>(v & 0xFF);
    at = end + 1;
  }
  std::memcpy(out, bytes, 16);
  return true;
}

// Reads the number in the C locale and drops the fraction: "10.9" gives 10. "-3.7" gives -3, which
// is stored as 4294967293. Text with anything after the number is refused, and so are infinity and
// NaN.
bool ReadTruncatedNumber(const std::string& text, uint32_t& value) {
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  const double d = strtod_l(begin, &end, CLocale());
  if (end == begin || end != begin + text.size() || !std::isfinite(d)) return false;
  const double t = std::trunc(d);
  // Outside the 32-bit range there is no sound conversion: refused.
  if (t < -2147483648.0 || t > 4294967295.0) return false;
  value = static_cast<uint32_t>(static_cast<int64_t>(t));
  return true;
}

// Blanks are trimmed at both ends, and "+7" gives 7. A refusal returns 0xFF, which is also the
// valid quota 255, so only *fits tells the two apart.
uint8_t ReadQuotaText(const std::string& text, bool* fits) {
  if (fits) *fits = true;
  const auto refused = [fits] {
    if (fits) *fits = false;
    return static_cast<uint8_t>(0xFF);
  };
  size_t at = 0, end = text.size();
  while (at < end && IsBlank(text[at])) ++at;
  while (end > at && IsBlank(text[end - 1])) --end;
  bool negative = false;
  if (at < end && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Rule: a quota is typed as digits; anything else is a slip, never a quota of 0.
  if (at >= end) return refused();
  uint64_t v = 0;
  for (; at < end; ++at) {
    if (text[at] < '0' || text[at] > '9') return refused();
    v = v * 10 + static_cast<uint64_t>(text[at] - '0');
    if (v > 0xFF) v = 0x100;  // beyond a quota whatever digits follow; no overflow on long texts
  }
  if (v > 0xFF || (negative && v != 0)) return refused();
  return static_cast<uint8_t>(v);
}


// Every later Decode uses the new decoder. A decode already under way keeps the copy it took.
void SetRuleBlockDecoder(RuleBlockDecoder decoder) {
  std::lock_guard<std::mutex> lock(g_decoderMutex);
  g_decoder = std::move(decoder);
}

// Types 26 and above give -1, and CheckQoSRulesMatchRuleLevels leaves them out of the counts.
int GetClassifRuleLevel(uint8_t type) { return type < 26 ? kRuleLevels[type] : -1; }

bool IsSpecialRuleType(uint8_t type) {
  for (uint8_t t : kSpecialTypes)
    if (t == type) return true;
  return false;
}

// Counts the rules at each level and compares the counts with that level's quota. With quota 2 at
// level 0, the types 0, 1 and 16 (three rules at level 0) give false.
bool CheckQoSRulesMatchRuleLevels(const uint8_t (&quotas)[5], const std::vector<uint8_t>& types) {
  unsigned counts[5] = {0, 0, 0, 0, 0};
  for (uint8_t t : types) {
    const int level = GetClassifRuleLevel(t);
    if (level >= 0) ++counts[level];
  }
  for (int level = 0; level < 5; ++level)
    if (counts[level] > quotas[level]) return false;
  return true;
}

// Checks the special types in kSpecialTypes order and reports the first one found more than once:
// {20, 16, 20, 16} reports 16. On success, type is left unchanged.
bool CheckMCastRulesAreUnique(const std::vector<uint8_t>& types, uint8_t& type) {
  for (uint8_t special : kSpecialTypes) {
    unsigned count = 0;
    for (uint8_t t : types) count += t == special;
    if (count > 1) {
      type = special;
      return false;
    }
  }
  return true;
}

// A block that cannot be decoded gives false, the same answer as a block with too many rules.
bool CheckQoSRulesMatchRuleLevels(CustomParamContainer* container, t_param param,
                                  const engine_app::tS_QoSConnectionDataParamInfo& info) {
  std::vector<uint8_t> types;
  if (!Decode(container, param, info, types)) return false;
  const t_param quotaParams[5] = {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                                  classifier_rules_ip_dst_src_addr, classifier_rules_udp_tcp_port};
  uint8_t quotas[5] = {0, 0, 0, 0, 0};
  for (int level = 0; level < 5; ++level)
    if (!container->GetParamValue(quotaParams[level], quotas[level])) quotas[level] = 0;
  return CheckQoSRulesMatchRuleLevels(quotas, types);
}

// The repeated type found by the other overload is dropped here; only the yes or no result is
// returned.
bool CheckMCastRulesAreUnique(CustomParamContainer* container, t_param param,
                              const engine_app::tS_QoSConnectionDataParamInfo& info) {
  std::vector<uint8_t> types;
  if (!Decode(container, param, info, types)) return false;
  uint8_t type = 0;
  return CheckMCastRulesAreUnique(types, type);
}

}  // namespace qos_utils
