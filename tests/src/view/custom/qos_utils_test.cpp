// The QoS rule vocabulary: the rule table with its swapped rows, the DSCP table against the DiffServ
// service-class list, the maximum rule counts, and the readers of typed values with their edge and
// malformed cases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qos_utils.h"

namespace {

using namespace qos_utils;
using R = engine_app::TClassifierRuleSet;

// Each row is checked by its position against the expected copy, then looked up both ways. A row
// that is moved or renamed therefore fails both the row check and the name lookup.
TEST(QoSRuleTable, RowsNamesLevelsAndLookups) {
  // Row order is id order but for rows 17 and 18, which hold ids 18 and 17.
  const struct {
    // The ClassifRuleId of the row; it differs from the row index only in rows 17 and 18.
    int id;
    const char* name;
    // The value GetClassifRuleLevel must return for this id. Rows such as the Ethernet addresses
    // use level 0, so 0 is a real level here.
    int level;
  } rows[RULE_TABLE_SIZE] = {
      {0, "Eth Dest Address", 0},       {1, "Eth Source Address", 0},         {2, "VLAN User Priority", 1},
      {3, "VLAN ID", 1},                {4, "IPv4 Precedence", 2},            {5, "IPv4 Protocol", 2},
      {6, "IPv4 Source Address", 3},    {7, "IPv4 Dest Address", 3},          {8, "IPv6 Traffic Class", 2},
      {9, "IPv6 Flow Label", 2},        {10, "IPv6 Source Address", 3},       {11, "IPv6 Dest Address", 3},
      {12, "TCP Source Port", 4},       {13, "TCP Dest Port", 4},             {14, "UDP Source Port", 4},
      {15, "UDP Dest Port", 4},         {16, "MCAST Address IPv4", 0},        {18, "DSCP IPv4", 2},
      {17, "MCAST Address IPv6", 0},    {19, "MCAST Address IPv4 Managed", 0}, {20, "MCAST Address IPv6 Managed", 0},
      {21, "Unicast Address", 0},       {22, "MCAST Address IPv4 Unmanaged", 0},
      {23, "MCAST Address IPv6 Unmanaged", 0}, {24, "MCAST IGMP/MLD", 0},     {25, "Special packets L2/ARP", 0},
  };
  // The loop runs over row positions, not ids, so rows 17 and 18 are compared in their swapped
  // order: row 17 holds id 18 and row 18 holds id 17.
  for (int row = 0; row < RULE_TABLE_SIZE; ++row) {
    // Tags every failure in this iteration with the row position rather than the id.
    SCOPED_TRACE(row);
    EXPECT_EQ(rule_table[row].id, rows[row].id);
    EXPECT_STREQ(rule_table[row].name, rows[row].name);
    EXPECT_EQ(rule_table[row].level, rows[row].level);
    // The id comes from the expected row, so the three lookups below are keyed by id while the
    // table checks above are keyed by position.
    const auto id = static_cast<ClassifRuleId>(rows[row].id);
    // The name-to-id lookup takes the exact text; the failing variants tested after the loop show
    // that case and trailing blanks matter.
    EXPECT_EQ(GetClassifRuleId(std::string(rows[row].name)), id);
    EXPECT_EQ(GetClassifRuleId(id), rows[row].name);
    EXPECT_EQ(GetClassifRuleLevel(id), rows[row].level);
    // Ties the two special-rule calls together: an id is special exactly when it has a fixed
    // value, and an ordinary id gives a null pointer.
    EXPECT_EQ(IsSpecialRuleType(static_cast<uint8_t>(id)), GetSpecialRuleValue(id) != nullptr);
  }
  // The named constants are the table's texts.
  EXPECT_STREQ(CLASSIF_RULE_DSCP_IPv4_STR, "DSCP IPv4");
  // This constant names id 17, which the table keeps in row 18.
  EXPECT_STREQ(CLASSIF_RULE_MCAST_ADDR_IPv6_STR, "MCAST Address IPv6");
  // Unknown names, other letter case and the empty name give id 0; an id no row holds has no name.
  for (const char* name : {"", "dscp ipv4", "DSCP IPv4 ", "Nothing"}) EXPECT_EQ(GetClassifRuleId(std::string(name)), 0) << name;
  EXPECT_EQ(GetClassifRuleId(R::CLASSIF_RULE_NONE), "");
  // -1 marks an id no row holds, which keeps it apart from level 0.
  EXPECT_EQ(GetClassifRuleLevel(R::CLASSIF_RULE_NONE), -1);
}

// Each case gives the leading bytes that the fixed value of one special id must start with. Only
// that many bytes are read from the returned pointer.
TEST(QoSRuleTable, SpecialTypesAndTheirFixedValues) {
  const struct {
    int id;
    // The size of this vector decides how many bytes are read: five for id 24, one for ids 21 and
    // 25.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {16, {0x01, 0x00, 0x5E}}, {19, {0x01, 0x00, 0x5E}}, {22, {0x01, 0x00, 0x5E}}, {17, {0x33, 0x33}},
      {20, {0x33, 0x33}},       {23, {0x33, 0x33}},       {21, {0x00}},             {24, {0x01, 0x00, 0x5E, 0x00, 0x02}},
      {25, {0x00}},
  };
  // Counts special ids over 0..25. The total must be 9, which equals the number of distinct ids in
  // the cases. With the non-null check below, this pins the special set to exactly those ids.
  int specials = 0;
  // A bool adds as 0 or 1.
  for (int id = 0; id < 26; ++id) specials += IsSpecialRuleType(static_cast<uint8_t>(id));
  EXPECT_EQ(specials, 9);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const uint8_t* value = GetSpecialRuleValue(static_cast<ClassifRuleId>(c.id));
    // ASSERT ends this case, so the comparison below never reads through a null pointer.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(value, value + c.bytes.size()), c.bytes);
  }
  // DSCP IPv4 (id 18) is an ordinary rule, so it has no fixed value.
  EXPECT_EQ(GetSpecialRuleValue(R::CLASSIF_RULE_DSCP_IPv4), nullptr);
}

// Each of the DSCP_TABLE_SIZE rows is read by index, by its value, and by parsing its text back.
// Every lookup must land on the same row.
TEST(QoSDSCPTable, EqualsTheServiceClassListRowForRow) {
  const struct {
    const char* item;
    // The DSCP code point that the text ends with in parentheses.
    uint8_t value;
  } rows[DSCP_TABLE_SIZE] = {
      {"CS6-Network Control (48)", 48},         {"EF-Telephony (46)", 46},
      {"CS5-Signaling (40)", 40},               {"AF41-Multimedia Conferencing (34)", 34},
      {"AF42-Multimedia Conferencing (36)", 36}, {"AF43-Multimedia Conferencing (38)", 38},
      {"CS4-Real-Time Interactive (32)", 32},   {"AF31-Multimedia Streaming (26)", 26},
      {"AF32-Multimedia Streaming (28)", 28},   {"AF33-Multimedia Streaming (30)", 30},
      {"CS3-Broadcast Video (24)", 24},         {"AF21-Low-Latency Data (18)", 18},
      {"AF22-Low-Latency Data (20)", 20},       {"AF23-Low-Latency Data (22)", 22},
      {"CS2-OAM (16)", 16},                     {"AF11-High-Throughput Data (10)", 10},
      {"AF12-High-Throughput Data (12)", 12},   {"AF13-High-Throughput Data (14)", 14},
      {"DF-Standard (0)", 0},                   {"CS1-Low-Priority Data (8)", 8},
  };
  for (int i = 0; i < DSCP_TABLE_SIZE; ++i) {
    SCOPED_TRACE(i);
    // The table is ordered by service class, not by value: index 0 holds 48 and index 18 holds 0.
    const auto index = static_cast<tE_DSCPType>(i);
    EXPECT_EQ(GetDSCPItemTable(index), rows[i].item);
    EXPECT_EQ(GetDSCPItemTableValue(index), rows[i].value);
    // The uint8_t overload looks up by value instead of by index and must give the same text.
    EXPECT_EQ(GetDSCPItemTable(rows[i].value), rows[i].item);
    // 0xAA is a sentinel. It shows that the out-parameter is written on success, and the second
    // loop shows it is left untouched on failure.
    uint8_t value = 0xAA;
    EXPECT_TRUE(GetDSCPItemTableValue(std::string(rows[i].item), value));
    EXPECT_EQ(value, rows[i].value);
  }
  // 47 lies between EF (46) and CS6 (48) and belongs to no row, so the lookup by value gives an
  // empty string.
  EXPECT_EQ(GetDSCPItemTable(uint8_t{47}), "");
  // Outside the table nothing is read.
  EXPECT_EQ(GetDSCPItemTable(static_cast<tE_DSCPType>(20)), "");
  EXPECT_EQ(GetDSCPItemTable(static_cast<tE_DSCPType>(-1)), "");
  // Outside the table the value lookup gives 0, which is also DF's value. A 0 alone therefore does
  // not show an out-of-range index.
  EXPECT_EQ(GetDSCPItemTableValue(static_cast<tE_DSCPType>(20)), 0);
  // Only the text before the first "-" is compared: "Real" is no DSCP name.
  for (const char* text : {"Real-Time Interactive", "ef-Telephony (46)", "", "-EF", "46"}) {
    uint8_t value = 0xAA;
    // The prefixes here are "Real", "ef" (the match is case sensitive), an empty text, an empty
    // prefix and "46". None of them names a row.
    EXPECT_FALSE(GetDSCPItemTableValue(std::string(text), value)) << text;
    EXPECT_EQ(value, 0xAA) << text;
  }
  uint8_t value = 0;
  // Without a "-" the whole text is the prefix, and "AF41" matches row 3.
  EXPECT_TRUE(GetDSCPItemTableValue(std::string("AF41"), value));
  EXPECT_EQ(value, 34);
}

TEST(QoSMaxRules, ByFamilyAndRevision) {
  const struct {
    t_param_channel channel;
    uint32_t revision;
    int max;
  } cases[] = {
      {PARAM_CHANNEL_K3, 32596, 52}, {PARAM_CHANNEL_K3, 33843, 52}, {PARAM_CHANNEL_K3, 99999, 52},
      {PARAM_CHANNEL_K7, 11478, 40}, {PARAM_CHANNEL_K7, 11482, 40}, {PARAM_CHANNEL_K7, 11483, 36},
      {PARAM_CHANNEL_K7, 14017, 36}, {PARAM_CHANNEL_NONE, 0xFFFFFFFF, 52},
  };
  // K3 and no channel give 52 at every revision tried, up to 0xFFFFFFFF. For K7 the switch lies
  // between revisions 11482, which gives 40, and 11483, which gives 36.
  for (const auto& c : cases)
    EXPECT_EQ(GetMaxNumQoSRulesSupported(c.channel, c.revision), c.max) << c.channel << " " << c.revision;
  // A null container gives the same 52 as PARAM_CHANNEL_NONE.
  EXPECT_EQ(GetMaxNumQoSRulesSupported(static_cast<CustomParamContainer*>(nullptr)), 52);
}

TEST(QoSTypedText, NumbersAndTheThreeDSCPForms) {
  const struct {
    const char* text;
    bool reads;
    uint8_t value;
  } numbers[] = {
      {"0x3F", true, 63}, {"63", true, 63},   {"300", true, 44},  {"0X3f", true, 63}, {" 7", true, 7},
      {"-1", true, 255},  {"+5", true, 5},    {"-0x10", true, 0xF0},
      {"3f", false, 0},   {"", false, 0},     {"0x", false, 0},   {"7 ", false, 0},   {"1.5", false, 0},
      {"10x", false, 0},  {"99999999999999999999", false, 0},     {"0x10000000000000000", false, 0},
  };
  // Hex needs a 0x or 0X prefix, since "3f" fails. Values wrap to one byte: "300" gives 300 − 256
  // = 44, "-1" gives 255, and "-0x10" gives 256 − 16 = 0xF0. A leading blank is accepted, but a
  // trailing blank, a trailing letter or a fraction fails. So does a number too large for the
  // reader, even though it would wrap.
  for (const auto& c : numbers) {
    uint8_t v = 0xAA;
    EXPECT_EQ(GetNumericValueFromString(c.text, v), c.reads) << c.text;
    // On failure the sentinel must survive, so the reader writes its output only after a full
    // parse.
    EXPECT_EQ(v, c.reads ? c.value : 0xAA) << c.text;
  }
  // An embedded NUL is not the end of the text.
  uint8_t v = 0xAA;
  // The length-taking constructor keeps the NUL and the "3" after it, so the text is not cut to
  // "12".
  EXPECT_FALSE(GetNumericValueFromString(std::string("12\0" "3", 4), v));

  const struct {
    const char* text;
    // DSCPMaskHasBeenEntered: true for exactly one colon, even when a side is empty or unreadable;
    // "46:1:2" counts as no mask.
    bool mask;
    // Whether the part before the colon, or the whole text when there is no colon, reads as a
    // number.
    bool valueReads;
    uint8_t value;
    // Whether the part after the single colon reads as a number. ":5" shows that the mask reads
    // even when the value is missing.
    bool maskReads;
    uint8_t maskValue;
  } dscp[] = {
      {"46:0x3c", true, true, 46, true, 60},   {"46", false, true, 46, false, 0},
      {"46:1:2", false, false, 0, false, 0},   {"0x2E", false, true, 46, false, 0},
      {"0x2E:0x3F", true, true, 46, true, 63}, {"46:x", true, true, 46, false, 0},
      {"46:", true, true, 46, false, 0},       {":5", true, false, 0, true, 5},
      {"EF-Telephony (46)", false, false, 0, false, 0},
  };
  // The value and the mask are read independently from the same text. The table row text
  // "EF-Telephony (46)" is not accepted here.
  for (const auto& c : dscp) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DSCPMaskHasBeenEntered(c.text), c.mask);
    uint8_t value = 0xAA, mask = 0xAA;
    EXPECT_EQ(GetDSCPValueFromEnteredText(c.text, value), c.valueReads);
    // After a failed read the out value is not checked.
    if (c.valueReads) { EXPECT_EQ(value, c.value); }
    EXPECT_EQ(GetDSCPMaskFromEnteredText(c.text, mask), c.maskReads);
    if (c.maskReads) { EXPECT_EQ(mask, c.maskValue); }
  }
}

TEST(QoSTypedText, MACAddresses) {
  const struct {
    const char* text;
    // 0 means read, 2 means read but all six bytes are zero (still written), and 1 means refused.
    int result;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"00:11:22:33:44:55", 0, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
      {"0:1:2:3:4:5", 0, {0, 1, 2, 3, 4, 5}},
      {"00:00:00:00:00:00", 2, {0, 0, 0, 0, 0, 0}},
      {"AA:bb:Cc:0xdd:ee:ff", 0, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
      {"100:1:2:3:4:5", 0, {0x00, 1, 2, 3, 4, 5}},          // low eight bits of each field
      {" 1: 2: 3: 4: 5: 6", 0, {1, 2, 3, 4, 5, 6}},         // blanks before a field are skipped
      {"1:2:3:4:5:6zz", 0, {1, 2, 3, 4, 5, 6}},             // characters after the last field ignored
      {"-1:2:3:4:5:6", 0, {0xFF, 2, 3, 4, 5, 6}},
      {"00-11-22-33-44-55", 1, {}},
      {"00:11:22:33:44", 1, {}},
      {"00:11:22:33:44:55:66", 1, {}},
      {"00:11:22:33:44:", 1, {}},
      {"gg:11:22:33:44:55", 1, {}},
      {"1 :2:3:4:5:6", 1, {}},
      {"", 1, {}},
      {"100000000:1:2:3:4:5", 1, {}},                       // a field beyond 32 bits
      {"ffffffff:1:2:3:4:5", 0, {0xFF, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t out[6];
    // Filling with 0xEE makes any byte the call leaves unwritten show in the comparison.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(BuildEthAddress(c.text, out), c.result);
    // After a refusal the output is not checked, since it may be partly written.
    if (c.result != 1) { EXPECT_EQ(std::vector<uint8_t>(out, out + 6), c.bytes); }
  }
}

TEST(QoSTypedText, IPv4Addresses) {
  const struct {
    const char* text;
    int result;
    // Fields are decimal, each from 0 to 255, and "+" is accepted but "-" is not. "4294967297"
    // (2^32 + 1) is refused rather than wrapped. An all-255 address reads with result 2, and text
    // after the fourth field is ignored.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"192.168.1.1", 0, {192, 168, 1, 1}},  {"255.255.255.255", 2, {255, 255, 255, 255}},
      {"0.0.0.0", 0, {0, 0, 0, 0}},          {"1.2.3.4xyz", 0, {1, 2, 3, 4}},
      {" 1. 2. 3. 4", 0, {1, 2, 3, 4}},      {"+1.2.3.4", 0, {1, 2, 3, 4}},
      {"1.2.3", 1, {}},                      {"1.2.3.256", 1, {}},
      {"1.2.3.4.5", 1, {}},                  {"-1.2.3.4", 1, {}},
      {"1..3.4", 1, {}},                     {"a.b.c.d", 1, {}},
      {"", 1, {}},                           {"4294967297.2.3.4", 1, {}},
      {"1.2.3.", 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t out[4];
    // As for MAC addresses, 0xEE exposes bytes the call does not write.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(BuildIPv4Address(c.text, out), c.result);
    if (c.result != 1) { EXPECT_EQ(std::vector<uint8_t>(out, out + 4), c.bytes); }
  }
}

TEST(QoSTypedText, IPv6AddressesInFullFormOnly) {
  uint8_t out[16];
  // The full form is 39 characters: eight groups of four digits and seven colons. Each group gives
  // two bytes, high byte first, so "0202" gives 0x02, 0x02.
  ASSERT_TRUE(BuildIPv6Address("fe80:0000:0000:0000:0202:b3ff:fe1e:8329", out));
  const std::vector<uint8_t> expected = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x02, 0xb3, 0xff, 0xfe, 0x1e, 0x83, 0x29};
  EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expected);
  // Uneven groups still count; bits above the sixteenth are dropped.
  ASSERT_TRUE(BuildIPv6Address("12345:000:0000:0000:0000:0000:0000:0001", out));
  EXPECT_EQ(out[0], 0x23);
  EXPECT_EQ(out[1], 0x45);
  EXPECT_EQ(out[15], 0x01);
  for (const char* text : {
           "fe80::202:b3ff:fe1e:8329",                  // shortened
           "fe80:0000:0000:0000:0202:b3ff:fe1e:832g",   // not hexadecimal
           "fe80:0000:0000:0000:0202:b3ff:fe1e:83290",  // 40 characters
           "fe80:0000:0000:0000:0202:b3ff:fe1e:829",    // 38 characters
           "fe80:0000:0000:00000202:b3ff:fe1e::83290",  // an empty group
           "fe80-0000-0000-0000-0202-b3ff-fe1e-8329",
           "",
       }) {
    // 0xEE before each call means a zero in out[0] can only come from the call.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_FALSE(BuildIPv6Address(text, out)) << text;
    EXPECT_EQ(out[0], 0) << text;  // zeroed whatever the outcome
  }
}

TEST(QoSTypedText, RealNumbersTruncatedTowardZero) {
  const struct {
    const char* text;
    bool reads;
    // The text is read as a real number, then truncated toward zero and stored in 32 bits. "10.9"
    // gives 10, "-0.9" gives 0, and "-1" gives 0xFFFFFFFF. The accepted range runs from
    // -2147483648 to 4294967295. Exponents and 0x hex are read, while inf, nan and a trailing
    // blank are refused.
    uint32_t value;
  } cases[] = {
      {"4097", true, 4097},         {"10.9", true, 10},          {"12.9", true, 12},
      {"-1", true, 0xFFFFFFFF},     {"-0.9", true, 0},           {"1e3", true, 1000},
      {"4294967295", true, 0xFFFFFFFF}, {"-2147483648", true, 0x80000000}, {" 47", true, 47},
      {"0x2F", true, 47},
      {"", false, 0},               {"tcp", false, 0},           {"47 ", false, 0},
      {"4294967296", false, 0},     {"-2147483649", false, 0},   {"1e300", false, 0},
      {"inf", false, 0},            {"nan", false, 0},           {"-inf", false, 0},
      {"1.2.3", false, 0},
  };
  for (const auto& c : cases) {
    // The sentinel must survive every refused text.
    uint32_t v = 0xAAAA;
    EXPECT_EQ(ReadTruncatedNumber(c.text, v), c.reads) << c.text;
    EXPECT_EQ(v, c.reads ? c.value : 0xAAAA) << c.text;
  }
}

// A quota is one byte: the top, just beyond, far beyond and -1. A number beyond, and a text that is no
// number (a slip of the keyboard, never a quota of 0), does not fit (the page refuses it) and limits no
// level.
TEST(QoSTypedText, QuotaFields) {
  const struct {
    const char* text;
    int value;
    // A value of 255 with fits false is what every refusal gives. Unlike the other readers, a
    // trailing blank ("8 ") fits, while "0x10" and "8.0" do not.
    bool fits;
  } cases[] = {
      {"20", 20, true},    {"0", 0, true},        {"255", 255, true},   {"256", 255, false},
      {"300", 255, false}, {"-1", 255, false},    {"99999999999999999999999", 255, false},
      {"-0", 0, true},     {" 8", 8, true},       {"+8", 8, true},      {"8 ", 8, true},
      {"", 255, false},    {"x", 255, false},     {"8.0", 255, false},  {"-", 255, false},
      {"abc", 255, false}, {"5x", 255, false},    {"0x10", 255, false}, {" ", 255, false},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected flag forces the call to write fits in both
    // directions.
    bool fits = !c.fits;
    EXPECT_EQ(ReadQuotaText(c.text, &fits), c.value) << c.text;
    EXPECT_EQ(fits, c.fits) << c.text;
    // The overload without the flag must give the same value, including 255 on refusal.
    EXPECT_EQ(ReadQuotaText(c.text), c.value) << c.text;
  }
}

// A failed check gives the first duplicated id in ascending order. Id 3 may repeat freely, and in
// the passing list ids 16, 17 and 19 to 25 each appear once.
TEST(QoSRuleChecks, OverTypeLists) {
  uint8_t id = 0;
  EXPECT_FALSE(CheckMCastRulesAreUnique({24, 3, 24}, id));
  EXPECT_EQ(id, 24);
  // On success id is not checked.
  EXPECT_TRUE(CheckMCastRulesAreUnique({3, 3, 16, 17, 19, 20, 21, 22, 23, 24, 25}, id));
  // The first offender in ascending id order, whatever the list order.
  EXPECT_FALSE(CheckMCastRulesAreUnique({25, 25, 17, 17}, id));
  // 25 comes first in the list, but 17 is the lower id and is reported.
  EXPECT_EQ(id, 17);
  // One quota per level 0..4. Index 4 is the level of rules 12 to 15, so ports2 allows two port
  // rules, and three (12, 13, 14) are refused.
  const uint8_t ports2[5] = {0, 0, 0, 0, 2};
  const uint8_t ports3[5] = {0, 0, 0, 0, 3};
  EXPECT_FALSE(CheckQoSRulesMatchRuleLevels(ports2, {12, 13, 14}));
  EXPECT_TRUE(CheckQoSRulesMatchRuleLevels(ports3, {12}));
  // A rule without a classifier counts against no quota.
  EXPECT_TRUE(CheckQoSRulesMatchRuleLevels(ports2, {255, 255, 255}));
}

}  // namespace
