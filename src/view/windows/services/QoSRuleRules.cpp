// QoS rule windows' rules: rules to rows and back, the checks before packing, the rule-block
// parameters of an image, and the Add dialog's rule.
#include "QoSRuleRules.h"

#include <cctype>
#include <cstdio>

#include "CustomParamContainer.h"
#include "ParamDescriptorLib.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"

namespace qos_rules {

using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;
using R = engine_app::TClassifierRuleSet;
using Info = engine_app::tS_QoSConnectionDataParamInfo;

namespace {

// Prints up to two unsigned numbers into a 32-character buffer, so a longer result is cut short.
// RuleToRow uses it for a DSCP "value:mask" cell: 46 and 15 give "46:0xf".
std::string Format(const char* format, unsigned a, unsigned b = 0) {
  char text[32];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The largest number a number rule takes: what its value bytes hold, except the VLAN ID, whose tag
// has 12 bits (an ID above 4095 matches no frame). A larger number is refused, never cut to the
// field's low bits (70000 would match port 4464, -1 port 65535).
struct NumberField {
  R::ClassifRuleId id;
  uint32_t max;
};
// Types that are absent here, such as addresses, DSCP and the special types, get nullptr from
// NumberFieldOf. FitsField therefore refuses any number for them, and IsNumberType is false for
// them.
const NumberField kNumberFields[] = {
    {R::CLASSIF_RULE_VLAN_PRIORITY, 0xFF},     {R::CLASSIF_RULE_VLAN_ID, 4095},
    {R::CLASSIF_RULE_IPV4_TOS, 0xFF},          {R::CLASSIF_RULE_IPV4_PROT, 0xFF},
    {R::CLASSIF_RULE_IPV6_TRAF_CLASS, 0xFF},   {R::CLASSIF_RULE_IPV6_FLOW_LABEL, 0xFFFFFF},
    {R::CLASSIF_RULE_TCP_SPORT, 0xFFFF},       {R::CLASSIF_RULE_TCP_DPORT, 0xFFFF},
    {R::CLASSIF_RULE_UDP_SPORT, 0xFFFF},       {R::CLASSIF_RULE_UDP_DPORT, 0xFFFF},
};

// Linear search of the table. The first entry whose id matches wins, and an id that is not listed
// gives nullptr.
const NumberField* NumberFieldOf(R::ClassifRuleId id) {
  for (const NumberField& field : kNumberFields)
    if (field.id == id) return &field;
  return nullptr;
}

// A rule whose value is typed as a number only (the protocol also takes its names).
bool IsNumberType(R::ClassifRuleId id) { return id != R::CLASSIF_RULE_IPV4_PROT && NumberFieldOf(id); }

// The number fits the rule's field. A negative number arrives as its 32-bit pattern, above every
// field's largest.
bool FitsField(R::ClassifRuleId id, uint32_t number) {
  const NumberField* field = NumberFieldOf(id);
  // VLAN ID 4095 fits and 4096 does not. A TCP port of 65535 fits and 65536 does not.
  return field && number <= field->max;
}

// Finds the row's type text by exact name in the rule table and asks whether that id is a special
// type. An unknown name counts as not special, so its row must carry a value.
bool IsSpecialName(const std::string& name) {
  for (const qos_utils::rule_table_entry_t& row : qos_utils::rule_table)
    if (name == row.name) return qos_utils::IsSpecialRuleType(static_cast<uint8_t>(row.id));
  return false;
}

std::string Upper(std::string text) {
  // Each byte goes through unsigned char so that bytes above 127 never reach toupper as negative
  // values. This is what lets "tcp" and "Tcp" both match "TCP".
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A protocol name, else a number read as a real number and truncated toward zero.
bool ParseProtocol(const std::string& text, uint32_t& number) {
  // Names are compared without regard to case. Any other text is read as a number, so "6" gives
  // the same rule as "tcp". The range check is left to the caller.
  const std::string name = Upper(text);
  if (name == "TCP") number = 6;
  else if (name == "UDP") number = 17;
  else if (name == "ICMP") number = 1;
  else if (name == "IGMP") number = 2;
  else return qos_utils::ReadTruncatedNumber(text, number);
  return true;
}

// A DSCP code point and its mask are 6 bits: 64 and above would lose their top bits in the DS byte
// ("100" would match 36, a mask of 0x40 every packet).
constexpr long kDSCPMax = 63;

// A DSCP value or mask as typed: the whole text a number, hexadecimal when it holds "0x", else decimal,
// 0 to 63. Nothing is cut to fit: "256" is no 0.
bool ReadDSCPNumber(const std::string& text, uint8_t& value) {
  long v = 0;
  // The range check runs on the long before it is narrowed, so "300" is refused instead of
  // reaching the uint8_t cast and being stored as 44.
  if (!qos_utils::ReadWholeNumber(text, v) || v < 0 || v > kDSCPMax) return false;
  value = static_cast<uint8_t>(v);
  return true;
}

// "value:mask" as typed, each part a DSCP number.
bool ReadDSCPWithMask(const std::string& text, uint8_t& value, uint8_t& mask) {
  // Splits at the first colon. "46:0x3f" gives value 46 and mask 63. Each part must pass the 0 to
  // 63 check, so "46:0x40" is refused whole.
  const size_t colon = text.find(':');
  return ReadDSCPNumber(text.substr(0, colon), value) && ReadDSCPNumber(text.substr(colon + 1), mask);
}

// A DSCP item text, else a decimal number.
bool ParseDSCPText(const std::string& text, uint8_t& value) {
  // Table item texts are tried before any number, so a named item always wins. Without a mask only
  // decimal reads: "0x2e" is refused and "46" gives 46.
  if (qos_utils::GetDSCPItemTableValue(text, value)) return true;
  if (text.find("0x") != std::string::npos || text.find("0X") != std::string::npos) return false;
  return ReadDSCPNumber(text, value);  // decimal without "0x"
}

// Returns AddNumberRule's result. Value 46 with a full mask of 63 is stored as 184 and 252.
int AddDSCP(TClassifierRuleSet& set, uint8_t value, uint8_t mask) {
  // Stored as they sit in the DS byte: shifted left by two.
  return set.AddNumberRule(R::CLASSIF_RULE_DSCP_IPv4, static_cast<uint8_t>(value << 2), static_cast<uint8_t>(mask << 2));
}

}  // namespace

// Both lambdas look up Engine::Current() on every call, not when the codec is built, so they use
// whichever engine runs at that moment. With none, serialize returns 0 and deserialize returns 2,
// and neither is a success code.
QoSBlockCodec QoSBlockCodec::FromCurrentEngine() {
  QoSBlockCodec codec;
  codec.serialize = [](const Info& info, std::vector<TQoSRule>& rules, std::vector<uint8_t>& bytes) {
    engine_app::Engine* engine = engine_app::Engine::Current();
    return engine ? engine->GetAuthStationHandler()->SerializeQoS(info, rules, bytes) : 0;
  };
  codec.deserialize = [](const std::vector<uint8_t>& bytes, const Info& info, std::vector<TQoSRule>& rules) {
    engine_app::Engine* engine = engine_app::Engine::Current();
    return engine ? engine->GetAuthStationHandler()->DeserializeQoS(bytes, info, rules) : 2;
  };
  return codec;
}

// The inverse of ParseProtocol's names. Any other number, such as 47, shows as its decimal text,
// and ParseProtocol reads that text back to the same number.
std::string ProtocolText(uint32_t number) {
  switch (number) {
    case 6: return "TCP";
    case 17: return "UDP";
    case 2: return "IGMP";
    case 1: return "ICMP";
    default: return std::to_string(number);
  }
}

QoSGridRow RuleToRow(const TQoSRule& rule) {
  QoSGridRow row;
  // The CAP is filled before the classifier count is checked, so a rule with zero or several
  // classifiers still shows its CAP.
  row.cap = std::to_string(static_cast<unsigned>(rule.GetPriority()));
  TClassifierRuleSet set;
  rule.GetClassifierRuleSet(set);
  if (set.GetNumOfRules() != 1) return row;
  const R::ClassifRuleId id = set.GetRule(0);
  row.type = qos_utils::GetClassifRuleId(id);
  // Special types get a read-only value cell, because their bytes are fixed by the table and not
  // typed.
  row.valueReadOnly = qos_utils::IsSpecialRuleType(static_cast<uint8_t>(id));
  // The rule type chooses how the value is read. Type 1 reads six bytes shown as lowercase hex
  // pairs, type 2 four bytes shown as dotted decimal, and type 3 sixteen bytes shown as eight
  // four-digit hex groups.
  switch (set.GetRuleType(0)) {
    case 1: {
      uint8_t mac[6];
      if (set.GetValue(0, mac)) {
        char text[24];
        std::snprintf(text, sizeof text, "%.2x:%.2x:%.2x:%.2x:%.2x:%.2x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
        row.value = text;
      }
      break;
    }
    case 2: {
      uint8_t ip[4];
      if (set.GetValue(0, ip)) {
        char text[20];
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
        row.value = text;
      }
      break;
    }
    case 3: {
      uint8_t ip[16];
      if (set.GetValue(0, ip)) {
        std::string text;
        // Every group is printed in full, so a zero group shows as "0000" and is never compressed
        // to "::". BuildIPv6Address must read this form back when the row is saved.
        for (int g = 0; g < 8; ++g) {
          char group[8];
          std::snprintf(group, sizeof group, "%.2x%.2x", ip[2 * g], ip[2 * g + 1]);
          if (g) text += ':';
          text += group;
        }
        row.value = text;
      }
      break;
    }
    case 4:
    case 5:
      break;  // the multicast kinds show no value
    default: {
      // These ids carry no number to show, so their value cell stays empty.
      if (id == R::CLASSIF_RULE_UCAST_ADDR || id == R::CLASSIF_RULE_MCAST_IGMP || id == R::CLASSIF_RULE_SPECIAL_L2_ARP)
        break;
      uint32_t value = 0;
      // A value that cannot be read leaves the cell empty instead of showing 0.
      if (!set.GetValue(0, value)) break;
      if (id == R::CLASSIF_RULE_IPV4_PROT) {
        row.value = ProtocolText(value);
      } else if (id == R::CLASSIF_RULE_DSCP_IPv4) {
        uint8_t mask = 0;
        set.GetDSCPMask(0, mask);
        // AddDSCP stored both parts shifted left by two, so they are shifted back here. A stored
        // 184 with mask 252 becomes value 46 with mask 63.
        const unsigned v = (value & 0xFF) >> 2, m = mask >> 2;
        // A full mask shows the item name when the table has one for the value, else the decimal
        // number. A partial mask shows "value:0xmask", which ReadDSCPWithMask reads back when the
        // row is saved.
        if (m == 63) {
          row.value = qos_utils::GetDSCPItemTable(static_cast<uint8_t>(v));
          if (row.value.empty()) row.value = std::to_string(v);
        } else {
          row.value = Format("%d:0x%x", v, m);
        }
      } else {
        row.value = std::to_string(value);
      }
    }
  }
  return row;
}

TQoSRule::CAP CapOfText(const std::string& text) {
  // Only the exact texts "0", "1" and "2" count, so " 1" or "01" becomes CAP_3.
  if (text == "0") return TQoSRule::CAP_0;
  if (text == "1") return TQoSRule::CAP_1;
  if (text == "2") return TQoSRule::CAP_2;
  return TQoSRule::CAP_3;
}

bool RowsToRules(const std::vector<QoSGridRow>& rows, std::vector<TQoSRule>& rules, std::string& message,
                 const std::vector<QoSGridRow>& stored) {
  // The output is cleared first, so after a refusal it holds only the rules of the rows before the
  // refused one.
  rules.clear();
  for (const QoSGridRow& row : rows) {
    // A value as the image holds it was not typed: an earlier version may have stored a VLAN ID of
    // 4097, and an OK that leaves it must not be refused for it.
    bool asStored = false;
    // Checks every stored row; type and value must both match and the CAP is ignored. A stored
    // VLAN ID "4097" that is left alone passes, but "4097" typed into a row with no such stored
    // row is refused.
    for (const QoSGridRow& s : stored) asStored = asStored || (s.type == row.type && s.value == row.value);
    auto fits = [&](R::ClassifRuleId id, uint32_t number) { return asStored || FitsField(id, number); };
    // Special types may leave the value empty, because their bytes come from GetSpecialRuleValue
    // and not from the text.
    if (!IsSpecialName(row.type) && row.value.empty()) {
      message = "QoS rule value is empty";
      return false;
    }
    TQoSRule rule;
    rule.SetPriority(CapOfText(row.cap));
    const R::ClassifRuleId id = qos_utils::GetClassifRuleId(row.type);
    TClassifierRuleSet set;
    if (id == R::CLASSIF_RULE_ETH_DA || id == R::CLASSIF_RULE_ETH_SA) {
      uint8_t mac[6];
      const int result = qos_utils::BuildEthAddress(row.value, mac);
      if (result != 0) {
        // BuildEthAddress returns 1 for text of the wrong shape; any other non-zero result means
        // the shape is right but a part is not valid.
        message = result == 1 ? "Bad format" : "Invalid value";
        return false;
      }
      set.AddEthAddrRule(id, mac);
    } else if (id == R::CLASSIF_RULE_IPV4_PROT) {
      uint32_t number = 0;
      if (!ParseProtocol(row.value, number) || !fits(id, number)) {
        message = "Cannot parse entered value";
        return false;
      }
      // A protocol name and its number give the same stored rule, because only the number is kept.
      set.AddNumberRule(id, number);
    } else if (id == R::CLASSIF_RULE_IPV4_SA || id == R::CLASSIF_RULE_IPV4_DA) {
      uint8_t ip[4];
      const int result = qos_utils::BuildIPv4Address(row.value, ip);
      if (result != 0) {
        message = result == 1 ? "Bad format" : "Invalid value";
        return false;
      }
      set.AddIPAddrRule(id, ip, 4);
    } else if (id == R::CLASSIF_RULE_IPV6_SA || id == R::CLASSIF_RULE_IPV6_DA) {
      uint8_t ip[16];
      if (!qos_utils::BuildIPv6Address(row.value, ip)) {
        message = "IPv6 address is bad formatted";
        return false;
      }
      set.AddIPAddrRule(id, ip, 16);
    } else if (id == R::CLASSIF_RULE_DSCP_IPv4) {
      // The mask defaults to the full 63, so a value typed without ":mask" matches exactly.
      uint8_t value = 0, mask = 63;
      const bool read = qos_utils::DSCPMaskHasBeenEntered(row.value) ? ReadDSCPWithMask(row.value, value, mask)
                                                                     : ParseDSCPText(row.value, value);
      if (!read) {
        message = "Cannot parse entered value";
        return false;
      }
      AddDSCP(set, value, mask);
    } else if (const uint8_t* fixed = qos_utils::GetSpecialRuleValue(id)) {
      // Special types ignore the typed text and store the fixed bytes from the table.
      set.AddRawBytesRule(id, fixed);
    } else if (IsNumberType(id)) {
      uint32_t number = 0;
      if (!qos_utils::ReadTruncatedNumber(row.value, number) || !fits(id, number)) {
        message = "Cannot parse entered value";
        return false;
      }
      set.AddNumberRule(id, number);
    }
    rule.SetClassifierRuleSet(set);
    rules.push_back(rule);
  }
  return true;
}

bool CheckRules(const qos_utils::qos_rule_levels_t& quotas, std::vector<TQoSRule>& rules, std::string& message) {
  qos_utils::ClassifRuleId id = R::CLASSIF_RULE_NONE;
  // Uniqueness of the special types is checked first, so its message wins over the quota message.
  // `id` receives the repeated type so the message can name it.
  if (!qos_utils::CheckMCastRulesAreUnique(rules, id)) {
    message = "Cannot set more than one '" + qos_utils::GetClassifRuleId(id) + "' rule";
    return false;
  }
  if (!qos_utils::CheckQoSRulesMatchRuleLevels(quotas, rules)) {
    message = "QoS rules does not match rule levels";
    return false;
  }
  return true;
}

unsigned RulesInBlock(const Info& info) {
  // Only K7 above revision 7996 gives 40. At revision 7996 itself, and on any other channel, the
  // result is 52.
  return info.channel == PARAM_CHANNEL_K7 && info.svnRevision > 7996 ? 40 : 52;
}

int QoSBlockParams::ManufacturerSupport(t_param_channel channel, uint32_t revision) {
  t_ParamDescriptorAttributes d;
  // Probes which descriptors exist for the revision. The single parameter is checked first, so a
  // revision that describes both layouts reports 1.
  if (ParamDescriptorLibGetParamAttribs(channel, connectionmgr_connection_data_manufacturer, revision, d)) return 1;
  if (ParamDescriptorLibGetParamAttribs(channel, connectionmgr_connection_data_manufacturer_1, revision, d)) return 2;
  return 0;
}

bool QoSBlockParams::Selection(CustomParamContainer* container, int level, Info& info) {
  if (!container) return false;
  // Channel and revision come from the image. `split` is reset on every call so a `second` left
  // from an earlier call is not used.
  info.channel = container->GetFlashChannel();
  info.svnRevision = container->GetFlashSVNRev();
  info.split = false;
  auto has = [container](t_param p) { return container->IsParamSupportedInTheFlash(p); };
  // K7 never splits. Even the manufacturer level falls back to the user parameter when the image
  // lacks the manufacturer one.
  if (info.channel == PARAM_CHANNEL_K7) {
    info.first = level != LEVEL_USER && has(connectionmgr_connection_data_manufacturer)
                     ? connectionmgr_connection_data_manufacturer
                     : connectionmgr_connection_data_user;
    return true;
  }
  if (info.channel != PARAM_CHANNEL_K3) return false;
  // K3 layouts are tried in this order: separate manufacturer and user parameters, then the
  // manufacturer block in two parts plus user, then one shared parameter for both levels.
  if (has(connectionmgr_connection_data_manufacturer) && has(connectionmgr_connection_data_user)) {
    info.first = level != LEVEL_USER ? connectionmgr_connection_data_manufacturer : connectionmgr_connection_data_user;
  } else if (has(connectionmgr_connection_data_manufacturer_1) && has(connectionmgr_connection_data_manufacturer_2) &&
             has(connectionmgr_connection_data_user)) {
    if (level != LEVEL_USER) {
      info.split = true;
      info.first = connectionmgr_connection_data_manufacturer_1;
      info.second = connectionmgr_connection_data_manufacturer_2;
    } else {
      info.first = connectionmgr_connection_data_user;
    }
  } else {
    info.first = connectionmgr_connection_data;
  }
  return true;
}

bool QoSBlockParams::ReadBlocks(CustomParamContainer* container, std::vector<uint8_t>& user,
                                std::vector<uint8_t>& manufacturer) {
  // Both vectors are cleared before any check, so a false return leaves them empty.
  user.clear();
  manufacturer.clear();
  if (!container) return false;
  const t_param_channel channel = container->GetFlashChannel();
  if (channel != PARAM_CHANNEL_K3 && channel != PARAM_CHANNEL_K7) return false;
  // The layout comes from ManufacturerSupport's descriptor lookup for this channel and revision.
  // In the default case there is no manufacturer block: K3 reads its shared parameter and K7 its
  // user parameter into `user`.
  switch (ManufacturerSupport(channel, container->GetFlashSVNRev())) {
    case 1:
      container->GetParamValue(connectionmgr_connection_data_user, user);
      container->GetParamValue(connectionmgr_connection_data_manufacturer, manufacturer);
      break;
    case 2:
      container->GetParamValue(connectionmgr_connection_data_user, user);
      container->GetParamValue(connectionmgr_connection_data_manufacturer_1, manufacturer);
      container->GetParamValue(connectionmgr_connection_data_manufacturer_2, manufacturer);
      break;
    default:
      container->GetParamValue(channel == PARAM_CHANNEL_K3 ? connectionmgr_connection_data
                                                          : connectionmgr_connection_data_user,
                               user);
  }
  return true;
}

void QoSBlockParams::WriteBlock(CustomParamContainer* container, int level, const std::vector<uint8_t>& block) {
  if (!container) return;
  const t_param_channel channel = container->GetFlashChannel();
  const uint32_t revision = container->GetFlashSVNRev();
  // Uses the same layout choice as ReadBlocks. In case 1, any level other than LEVEL_MANUFACTURER
  // writes the user parameter.
  switch (ManufacturerSupport(channel, revision)) {
    case 1:
      container->SetParamValue(level == LEVEL_MANUFACTURER ? connectionmgr_connection_data_manufacturer
                                                           : connectionmgr_connection_data_user,
                               block);
      break;
    case 2:
      if (level == LEVEL_MANUFACTURER) {
        t_ParamDescriptorAttributes first, second;
        if (!ParamDescriptorLibGetParamAttribs(channel, connectionmgr_connection_data_manufacturer_1, revision, first) ||
            !ParamDescriptorLibGetParamAttribs(channel, connectionmgr_connection_data_manufacturer_2, revision, second))
          return;
        // The descriptors' element counts give the split point. If the first holds 600 and the
        // second 400, a 1000-byte block splits at 600; a block of any other size writes nothing.
        if (block.size() != size_t(first.elementCount) + second.elementCount) return;
        container->SetParamValue(connectionmgr_connection_data_manufacturer_1,
                                 std::vector<uint8_t>(block.begin(), block.begin() + first.elementCount));
        container->SetParamValue(connectionmgr_connection_data_manufacturer_2,
                                 std::vector<uint8_t>(block.begin() + first.elementCount, block.end()));
      } else {
        container->SetParamValue(connectionmgr_connection_data_user, block);
      }
      break;
    default:
      // There is no manufacturer parameter in this layout, so both levels write the same
      // parameter.
      container->SetParamValue(channel == PARAM_CHANNEL_K3 ? connectionmgr_connection_data
                                                          : connectionmgr_connection_data_user,
                               block);
  }
}

std::vector<std::string> QoSAddRuleRules::TypeNames(bool isK7) {
  // Id order: the table's rows 17 and 18 back in place.
  std::vector<std::string> names;
  // Walks ids from 0 up to RULE_TABLE_SIZE - 1, so names come in id order whatever order the
  // table's rows are in. K7 skips three of them.
  for (int id = 0; id < qos_utils::RULE_TABLE_SIZE; ++id) {
    const auto rid = static_cast<R::ClassifRuleId>(id);
    if (isK7 && (rid == R::CLASSIF_RULE_MCAST_ADDR_IPv4 || rid == R::CLASSIF_RULE_MCAST_ADDR_IPv6 ||
                 rid == R::CLASSIF_RULE_UCAST_ADDR))
      continue;
    names.push_back(qos_utils::GetClassifRuleId(rid));
  }
  return names;
}

QoSAddRuleRules::ValueControls QoSAddRuleRules::ControlsFor(qos_utils::ClassifRuleId id) {
  // The defaults (text on, list off, no items, nothing selected) are what every plain number or
  // address type gets.
  ValueControls c;
  if (qos_utils::IsSpecialRuleType(static_cast<uint8_t>(id))) {
    c.textEnabled = false;
  } else if (id == R::CLASSIF_RULE_DSCP_IPv4) {
    // DSCP enables both the text and the list. The list holds every table item with none selected,
    // so the user may either type a value or pick an item.
    c.listEnabled = true;
    for (int i = 0; i < qos_utils::DSCP_TABLE_SIZE; ++i)
      c.listItems.push_back(qos_utils::GetDSCPItemTable(static_cast<qos_utils::tE_DSCPType>(i)));
  } else if (id == R::CLASSIF_RULE_IPV4_PROT) {
    // The protocol list starts on TCP with the text field off. Its last item, index 4
    // (IPv4_PROT_SELECT_MANUALLY), is the one that calls for typed text.
    c.textEnabled = false;
    c.listEnabled = true;
    c.listItems = {"TCP", "UDP", "IGMP", "ICMP", "Enter Manually..."};
    c.listSelection = 0;
  }
  return c;
}

QoSAddRuleRules::Outcome QoSAddRuleRules::Compose(int cap, const std::string& typeName, const std::string& text,
                                                  int listSelection) {
  Outcome out;
  // Returns a copy of `out` carrying the message and the box; `created` stays false.
  auto refuse = [&out](const char* message, Box box) {
    out.message = message;
    out.box = box;
    return out;
  };
  // A CAP index outside 0 to 3 becomes CAP 0, unlike CapOfText, which turns anything unknown into
  // 3.
  out.rule.SetPriority(static_cast<TQoSRule::CAP>(cap >= 0 && cap <= 3 ? cap : 0));
  const R::ClassifRuleId id = qos_utils::GetClassifRuleId(typeName);
  TClassifierRuleSet set;
  if (id == R::CLASSIF_RULE_ETH_DA || id == R::CLASSIF_RULE_ETH_SA) {
    if (text.empty()) return refuse("Invalid value", BOX_FAILED);
    uint8_t mac[6];
    const int result = qos_utils::BuildEthAddress(text, mac);
    if (result == 1) return refuse("Bad format", BOX_FAILED);
    if (result == 2) return refuse("Invalid value", BOX_FAILED);
    set.AddEthAddrRule(id, mac);
  } else if (id == R::CLASSIF_RULE_IPV4_PROT) {
    uint32_t number = 0;
    // A selection above 3 means manual entry. Any other selection indexes the four named
    // protocols, and -1 is taken as TCP.
    if (listSelection > 3) {
      if (text.empty()) return refuse("Must enter a correct value", BOX_WARNING);
      if (!qos_utils::ReadTruncatedNumber(text, number)) return refuse("Cannot get the entered value", BOX_WARNING);
      if (!FitsField(id, number)) return refuse("Must enter a correct value", BOX_WARNING);
    } else {
      // Same order as the list that ControlsFor builds.
      static const uint32_t kNumbers[4] = {6, 17, 2, 1};  // TCP, UDP, IGMP, ICMP
      number = kNumbers[listSelection < 0 ? 0 : listSelection];
    }
    set.AddNumberRule(id, number);
  } else if (id == R::CLASSIF_RULE_IPV4_SA || id == R::CLASSIF_RULE_IPV4_DA) {
    if (text.empty()) return refuse("Invalid value", BOX_FAILED);
    uint8_t ip[4];
    const int result = qos_utils::BuildIPv4Address(text, ip);
    if (result == 1) return refuse("Bad format", BOX_FAILED);
    if (result == 2) return refuse("Invalid value", BOX_FAILED);
    set.AddIPAddrRule(id, ip, 4);
  } else if (id == R::CLASSIF_RULE_IPV6_SA || id == R::CLASSIF_RULE_IPV6_DA) {
    if (text.empty()) return refuse("Must enter a correct value", BOX_WARNING);
    uint8_t ip[16];
    // This refusal alone uses the box shown over the dialog.
    if (!qos_utils::BuildIPv6Address(text, ip)) return refuse("IPv6 address is bad formatted", BOX_WARNING_OVER);
    set.AddIPAddrRule(id, ip, 16);
  } else if (id == R::CLASSIF_RULE_DSCP_IPv4) {
    uint8_t value = 0, mask = 63;
    // Typed text always takes precedence over the list. Only an empty text falls back to the
    // chosen item, always with the full mask.
    if (text.empty()) {
      // No text and no entry chosen: there is no value to store.
      if (listSelection < 0 || listSelection >= qos_utils::DSCP_TABLE_SIZE)
        return refuse("Must enter a correct value", BOX_WARNING);
      value = qos_utils::GetDSCPItemTableValue(static_cast<qos_utils::tE_DSCPType>(listSelection));
    } else {
      const bool withMask = qos_utils::DSCPMaskHasBeenEntered(text);
      // The value part is read before the mask, so a bad value is reported before a bad mask.
      if (!ReadDSCPNumber(withMask ? text.substr(0, text.find(':')) : text, value))
        return refuse("Must enter a correct value", BOX_WARNING);
      if (withMask && !ReadDSCPNumber(text.substr(text.find(':') + 1), mask))
        return refuse("Must enter a correct value for the mask", BOX_WARNING);
    }
    AddDSCP(set, value, mask);
  } else if (const uint8_t* fixed = qos_utils::GetSpecialRuleValue(id)) {
    set.AddRawBytesRule(id, fixed);
  } else {
    // Every remaining type lands here, so a type missing from kNumberFields is refused by
    // FitsField. "4096" for a VLAN ID gets "Must enter a correct value"; "abc" gets "Cannot get
    // the entered value".
    if (text.empty()) return refuse("Must enter a correct value", BOX_WARNING);
    uint32_t number = 0;
    if (!qos_utils::ReadTruncatedNumber(text, number)) return refuse("Cannot get the entered value", BOX_WARNING);
    if (!FitsField(id, number)) return refuse("Must enter a correct value", BOX_WARNING);
    set.AddNumberRule(id, number);
  }
  out.rule.SetClassifierRuleSet(set);
  // Set only here, after every check has passed.
  out.created = true;
  return out;
}

ForcedRuleView ShowForcedRule(uint16_t value) {
  ForcedRuleView view;
  // 0x0201 gives MII 1 with priority 2. 0x000F gives interface 15, which is above 2, so the view
  // stays on "Disabled".
  const unsigned mii = value & 0xFF, priority = value >> 8;
  if (mii > 2) return view;  // disabled: "Priority" keeps its selection, disabled
  view.mii = static_cast<int>(mii);
  view.priorityEnabled = true;
  // A priority above 3 leaves `priority` at -1, so the radio box keeps its previous item.
  if (priority <= 3) view.priority = static_cast<int>(priority);
  return view;
}

uint16_t ForcedRuleValue(int mii, int priority) {
  // Any interface outside 0 to 2, including item 3 "Disabled", saves 0x000F and ignores the
  // priority.
  if (mii < 0 || mii > 2) return 0x000F;
  const int p = priority >= 0 && priority <= 3 ? priority : 0;
  // MII 2 with priority 3 gives 2 + 768 = 0x0302. A priority outside 0 to 3 is saved as 0.
  return static_cast<uint16_t>(mii + 256 * p);
}

bool ShowMatchingOrder(const std::vector<uint8_t>& bytes, int (&selections)[5]) {
  // For any other length the result is false and `selections` is left untouched.
  if (bytes.size() != 5) return false;
  for (int i = 0; i < 5; ++i) selections[i] = bytes[i] <= 4 ? bytes[i] : -1;
  return true;
}

std::vector<uint8_t> MatchingOrderValue(const int (&selections)[5]) {
  std::vector<uint8_t> bytes(5);
  // The inverse of ShowMatchingOrder: -1 is saved as 0xFF, which reads back as -1.
  for (int i = 0; i < 5; ++i)
    bytes[i] = selections[i] >= 0 && selections[i] <= 4 ? static_cast<uint8_t>(selections[i]) : 0xFF;
  return bytes;
}

}  // namespace qos_rules
