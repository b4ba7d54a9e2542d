// The remote-management cells without a display: numbers, IPv4 addresses and texts to and from their
// cell texts (refusals leave the stored value alone, texts are cut at a character boundary), stored
// texts that are not UTF-8 refused for showing, the six Alias rows to and from the twelve slots of the
// two alias buffers, and a 65-byte alias leaving its buffer as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TR069CellRules.h"
#include "src/view/custom/paramflash_image_support.h"
#include "t_param.h"

namespace {

using namespace tr069cells;

// A helper holding both images of a revision, every value first the test pattern.
struct LoadedHelper {
  explicit LoadedHelper(uint32_t revision) {
    const std::vector<uint8_t> a = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_A, revision);
    const std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_B, revision);
    EXPECT_TRUE(helper.LoadFromL2(a.data(), b.data()));
  }
  TR069CFGCustomParam* operator[](t_param p) { return helper.GetCustomParam(p); }
  TR069CFGHelper helper{nullptr, nullptr};
};

std::string Repeat(const std::string& piece, size_t times) {
  std::string s;
  for (size_t i = 0; i < times; ++i) s += piece;
  return s;
}

struct NumberCase {
  t_param param;
  const char* typed;
  bool accepted;
  uint32_t stored;    // the item afterwards (the earlier value when refused)
  const char* shown;  // the cell text read back
};

// Runs the cases on items first holding 77: stored and shown as the case says, and a refusal says why.
void CheckNumbers(LoadedHelper& h, const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.param));
    TR069CFGCustomParam* p = h[c.param];
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->setU(77));
    EXPECT_EQ(TextToValue(p, c.typed), c.accepted);
    EXPECT_EQ(NumberRefusal(p, c.typed).empty(), c.accepted);
    uint32_t item = 0;
    ASSERT_TRUE(p->getU(item));
    EXPECT_EQ(item, c.stored);
    std::string shown;
    ASSERT_TRUE(ValueToText(p, shown));
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(TR069CellRulesTest, NumberCellsParseWholeSignedDecimals) {
  LoadedHelper h(34061);
  CheckNumbers(h, {
                      {periodic_inform_interval, "12 ", false, 77, "77"},
                      {periodic_inform_interval, "  12", true, 12, "12"},
                      {periodic_inform_interval, "+12", true, 12, "12"},
                      {periodic_inform_interval, "0x10", false, 77, "77"},
                      {periodic_inform_interval, "", false, 77, "77"},
                      {periodic_inform_interval, "-", false, 77, "77"},
                      {periodic_inform_interval, " ", false, 77, "77"},
                      {periodic_inform_interval, "1e3", false, 77, "77"},
                      {enableCWMP, "1", true, 1, "1"},
                      {enableCWMP, "x", false, 77, "77"},
                  });
}

// Per item width: the top, just beyond, far beyond and -1. A number the item cannot hold is refused
// and the stored value stays (256 cut to 0 would switch a function off); 32-bit items read signed.
TEST(TR069CellRulesTest, NumbersBeyondTheItemAreRefusedNotCut) {
  LoadedHelper h(34061);
  ASSERT_EQ(h[enableCWMP]->getType(), TR069CFGCustomParam::TYPE_U8);
  ASSERT_EQ(h[stun_client_wait_time]->getType(), TR069CFGCustomParam::TYPE_U16);
  ASSERT_EQ(h[periodic_inform_interval]->getType(), TR069CFGCustomParam::TYPE_U32);
  CheckNumbers(h, {
                      {enableCWMP, "255", true, 255, "255"},
                      {enableCWMP, "256", false, 77, "77"},
                      {enableCWMP, "300", false, 77, "77"},
                      {enableCWMP, "-1", false, 77, "77"},
                      {stun_client_wait_time, "65535", true, 65535, "65535"},
                      {stun_client_wait_time, "65536", false, 77, "77"},
                      {stun_client_wait_time, "70000", false, 77, "77"},
                      {stun_client_wait_time, "-1", false, 77, "77"},
                      {periodic_inform_interval, "2147483647", true, 2147483647u, "2147483647"},
                      {periodic_inform_interval, "2147483648", false, 77, "77"},
                      {periodic_inform_interval, "4294967295", false, 77, "77"},
                      {periodic_inform_interval, "99999999999999999999", false, 77, "77"},
                      {periodic_inform_interval, "-1", true, 4294967295u, "-1"},
                      {periodic_inform_interval, "-2147483648", true, 0x80000000u, "-2147483648"},
                      {periodic_inform_interval, "-2147483649", false, 77, "77"},
                  });
  // Every 8-bit switch of the window: 256 leaves it on.
  for (t_param p : {enableCWMP, periodic_inform_enable, stun_enable, dhcp_enable, ntp_client_enable}) {
    SCOPED_TRACE(p);
    ASSERT_EQ(h[p]->getType(), TR069CFGCustomParam::TYPE_U8);
    CheckNumbers(h, {{p, "256", false, 77, "77"}});
  }
  // The refusal names the parameter and its range.
  EXPECT_EQ(NumberRefusal(h[enableCWMP], "256"), "enableCWMP must be a number from 0 to 255");
  EXPECT_EQ(NumberRefusal(h[stun_client_wait_time], "-1"), "stun_client_wait_time must be a number from 0 to 65535");
  EXPECT_EQ(NumberRefusal(h[periodic_inform_interval], "4294967295"),
            "periodic_inform_interval must be a number from -2147483648 to 2147483647");
  EXPECT_EQ(NumberRefusal(h[url], "70000"), "");  // a text cell takes any text
}

TEST(TR069CellRulesTest, DottedTextsToIPv4Values) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"192.168.1.10", 0xC0A8010Au},  {"10.0.0", 0x0A000000u},       {"1.2.3.4.5", 0x01020304u},
      {"0.256.0.1", 0x01000001u},     {"10a.1.1.1", 0x0A010101u},     {"a.b.c.d", 0u},
      {"1..2.3", 0x01000203u},        {"", 0u},                       {"...", 0u},
      {"-1.0.0.0", 0xFF000000u},      {"0.0.0.-1", 0xFFFFFFFFu},      {" 7.8.9.10", 0x0708090Au},
      {"255.255.255.255", 0xFFFFFFFFu}, {"4294967296.0.0.1", 0x00000001u},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatIPAddr(c.text), c.value) << c.text;

  LoadedHelper h(34061);
  TR069CFGCustomParam* gw = h[ip_interface_gateway];
  ASSERT_EQ(gw->getType(), TR069CFGCustomParam::TYPE_IPV4);
  for (const auto& c : cases) {
    ASSERT_TRUE(TextToValue(gw, c.text)) << c.text;  // an address is never refused
    std::string shown;
    ASSERT_TRUE(ValueToText(gw, shown));
    EXPECT_EQ(shown, IPv4ToText(c.value)) << c.text;
  }
  EXPECT_EQ(IPv4ToText(0xC0A8010Au), "192.168.1.10");
  EXPECT_EQ(IPv4ToText(0xFFFFFFFFu), "255.255.255.255");
}

TEST(TR069CellRulesTest, TextsAreCutBeforeTheFirstCharacterThatDoesNotFit) {
  LoadedHelper h(34061);
  ASSERT_EQ(h[url]->descriptor().elementCount, 256u);
  ASSERT_EQ(h[manufacturer]->descriptor().elementCount, 64u);
  ASSERT_EQ(h[manufacturerOUI]->descriptor().elementCount, 6u);
  const std::string e2 = "\xC3\xA9", e3 = "\xE2\x82\xAC", e4 = "\xF0\x9F\x98\x80";  // é, €, 😀
  const struct {
    t_param param;
    std::string typed, readBack;
  } cases[] = {
      {url, std::string(300, 'x'), std::string(256, 'x')},
      {url, std::string(256, 'y'), std::string(256, 'y')},
      {manufacturer, Repeat(e2, 40), Repeat(e2, 32)},
      {manufacturer, Repeat(e3, 22), Repeat(e3, 21)},
      {manufacturer, Repeat(e4, 17), Repeat(e4, 16)},
      {manufacturer, "a" + Repeat(e3, 22), "a" + Repeat(e3, 21)},
      {manufacturerOUI, "ab" + e3 + e3, "ab" + e3},
      {manufacturerOUI, "00A0C9", "00A0C9"},
      {manufacturer, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TR069CFGCustomParam* p = h[c.param];
    ASSERT_TRUE(TextToValue(p, c.typed));
    std::string shown;
    ASSERT_TRUE(ValueToText(p, shown));
    EXPECT_EQ(shown, c.readBack);
    // Zero items after the text, up to the parameter's length.
    const std::vector<uint32_t> items = h.helper.Image(false)->readParameterValue(c.param);
    ASSERT_EQ(items.size(), p->descriptor().elementCount);
    for (size_t i = c.readBack.size(); i < items.size(); ++i) EXPECT_EQ(items[i], 0u) << i;
  }
  EXPECT_EQ(CutUtf8(Repeat(e3, 3), 8), Repeat(e3, 2));
  EXPECT_EQ(CutUtf8("abc", 0), "");
  EXPECT_EQ(CutUtf8("ab\xFF\xFE", 3), "ab\xFF");  // stray bytes count one each
}

TEST(TR069CellRulesTest, StoredTextsThatAreNotUtf8AndUnsupportedParametersCannotBeShownOrSet) {
  LoadedHelper h(34061);
  const char* bad[] = {"\xC3(", "abc\xFF", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
  for (const char* b : bad) {
    EXPECT_FALSE(IsValidUtf8(b)) << b;
    ASSERT_TRUE(h[manufacturer]->setS(b));
    std::string shown = "kept";
    EXPECT_FALSE(ValueToText(h[manufacturer], shown));
    EXPECT_EQ(shown, "kept");
  }
  EXPECT_TRUE(IsValidUtf8("plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"));
  std::string text;
  EXPECT_FALSE(ValueToText(h[alias_buf], text));  // a byte array has no cell text
  EXPECT_FALSE(TextToValue(h[alias_buf], "x"));
  EXPECT_FALSE(ValueToText(nullptr, text));
  EXPECT_FALSE(TextToValue(nullptr, "1"));

  LoadedHelper old(33394);
  ASSERT_FALSE(old[manufacturer_dhcp_enable]->isSupported());
  EXPECT_FALSE(ValueToText(old[manufacturer_dhcp_enable], text));
  EXPECT_FALSE(TextToValue(old[manufacturer_dhcp_enable], "1"));
  AliasSlots slots;
  EXPECT_FALSE(ReadAliasSlots(old.helper, slots));
  EXPECT_EQ(WriteAliasSlots(old.helper, {}), 0);
}

TEST(TR069CellRulesTest, AliasRowsMapToTheirSlotsBothWays) {
  // Row, label, user slot (buffer, slot), manufacturer slot.
  const struct {
    const char* label;
    t_param userBuf;
    size_t userSlot;
    size_t manufacturerSlot;  // always in alias_buf2
  } rows[] = {
      {"Device.Ethernet.Link.1.Alias", alias_buf, 0, 2},
      {"Device.Ethernet.Interface.1.Alias", alias_buf, 1, 3},
      {"Device.IP.Interface.1.Alias", alias_buf, 2, 4},
      {"Device.IP.Interface.1.IPv4Address.1.Alias", alias_buf2, 1, 7},
      {"Device.DHCPv4.Client.1.Alias", alias_buf, 3, 5},
      {"Device.DNS.Client.Server.1.Alias", alias_buf2, 0, 6},
  };
  LoadedHelper h(34061);
  // Buffers to rows: every slot gets a text naming its buffer and slot.
  std::vector<uint8_t> a, b;
  for (int s = 0; s < 4; ++s) AppendSlot(a, "a" + std::to_string(s));
  for (int s = 0; s < 8; ++s) AppendSlot(b, "b" + std::to_string(s));
  ASSERT_TRUE(h[alias_buf]->setB(a));
  ASSERT_TRUE(h[alias_buf2]->setB(b));
  AliasSlots slots;
  ASSERT_TRUE(ReadAliasSlots(h.helper, slots));
  for (int r = 0; r < kAliasRows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_STREQ(kAliasRowTable[r].label, rows[r].label);
    const std::string user = (rows[r].userBuf == alias_buf ? "a" : "b") + std::to_string(rows[r].userSlot);
    EXPECT_EQ(slots.bytes[kAliasRowTable[r].userSlot], user);
    EXPECT_EQ(slots.bytes[kAliasRowTable[r].manufacturerSlot], "b" + std::to_string(rows[r].manufacturerSlot));
    EXPECT_TRUE(slots.readable[kAliasRowTable[r].userSlot]);
  }
  // Rows to buffers: each row's texts land at 64 × slot in their buffer.
  std::array<std::string, kSlots> texts;
  for (int r = 0; r < kAliasRows; ++r) {
    texts[kAliasRowTable[r].userSlot] = "user" + std::to_string(r);
    texts[kAliasRowTable[r].manufacturerSlot] = "maker" + std::to_string(r);
  }
  ASSERT_EQ(WriteAliasSlots(h.helper, texts), 2);
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(h[alias_buf]->getB(first));
  ASSERT_TRUE(h[alias_buf2]->getB(second));
  ASSERT_EQ(first.size(), 256u);
  ASSERT_EQ(second.size(), 512u);
  for (int r = 0; r < kAliasRows; ++r) {
    SCOPED_TRACE(r);
    const std::vector<uint8_t>& userBuf = rows[r].userBuf == alias_buf ? first : second;
    EXPECT_EQ(SlotBytes(userBuf, 64 * rows[r].userSlot), "user" + std::to_string(r));
    EXPECT_EQ(SlotBytes(second, 64 * rows[r].manufacturerSlot), "maker" + std::to_string(r));
  }
  // Slots nobody's row names stay empty: the whole buffers are the twelve slots.
  EXPECT_EQ(SlotBytes(second, 0), "user5");
}

TEST(TR069CellRulesTest, AliasOfSixtyFourBytesFitsAndOneOfSixtyFiveLeavesItsBufferAlone) {
  LoadedHelper h(34061);
  std::array<std::string, kSlots> texts;
  for (size_t s = 0; s < kSlots; ++s) texts[s] = "s" + std::to_string(s);
  ASSERT_EQ(WriteAliasSlots(h.helper, texts), 2);
  std::vector<uint8_t> before2;
  ASSERT_TRUE(h[alias_buf2]->getB(before2));

  texts[1] = std::string(64, 'q');            // alias_buf slot 1: fits exactly, no terminating zero
  texts[kBufSlots + 3] = std::string(65, 'z');  // alias_buf2 slot 3: one byte too many
  texts[kBufSlots + 0] = "changed";           // would change alias_buf2 if it were written
  EXPECT_EQ(WriteAliasSlots(h.helper, texts), 1);
  AliasSlots slots;
  ASSERT_TRUE(ReadAliasSlots(h.helper, slots));
  EXPECT_EQ(slots.bytes[1], std::string(64, 'q'));
  EXPECT_EQ(slots.bytes[2], "s2");  // the next slot starts right after the full one
  std::vector<uint8_t> after2;
  ASSERT_TRUE(h[alias_buf2]->getB(after2));
  EXPECT_EQ(after2, before2);

  // A slot that runs past the buffer's end reads what is there and no further.
  const std::vector<uint8_t> tail = {'a', 'b', 'c'};
  EXPECT_EQ(SlotBytes(tail, 1), "bc");
  EXPECT_EQ(SlotBytes(tail, 3), "");
  EXPECT_EQ(SlotBytes(tail, 1000), "");
  std::vector<uint8_t> built;
  AppendSlot(built, std::string(70, 'w'));
  EXPECT_EQ(built.size(), 70u);  // appended whole, unpadded
  AppendSlot(built, "");
  EXPECT_EQ(built.size(), 134u);
}

TEST(TR069CellRulesTest, AliasSlotsThatAreNotUtf8AreMarkedUnreadable) {
  LoadedHelper h(34061);
  std::vector<uint8_t> a;
  AppendSlot(a, "fine");
  AppendSlot(a, "bad\xFF");
  AppendSlot(a, "");
  AppendSlot(a, "\xC3\xA9t\xC3\xA9");
  ASSERT_TRUE(h[alias_buf]->setB(a));
  AliasSlots slots;
  ASSERT_TRUE(ReadAliasSlots(h.helper, slots));
  EXPECT_TRUE(slots.readable[0]);
  EXPECT_FALSE(slots.readable[1]);
  EXPECT_EQ(slots.bytes[1], "bad\xFF");  // kept for writing back unchanged
  EXPECT_TRUE(slots.readable[2]);
  EXPECT_TRUE(slots.readable[3]);
}

}  // namespace
