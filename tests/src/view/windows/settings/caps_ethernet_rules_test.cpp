// The rules of the capabilities/modes and Ethernet settings windows without a window: back-off lists
// and mode byte, the chips that force SISO, the bit layouts of parameters 2, 108 and 246, and the
// readers of the typed PHY address, Rx Id and frame lengths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CapsModesRules.h"
#include "EthernetSettingsRules.h"
#include "caps_ethernet_test_support.h"
#include "settings_test_support.h"

namespace {

using namespace ethernet_rules;

// PboItemOf halves the stored byte and maps the even halves 0 to 30 onto items 0 to 15. PboValueOf
// doubles the item's number back, or returns the stored byte for item -1. So 9 halves to 4, which
// is item 2, and returns 8; 6 halves to 3, which has no item.
TEST(CapsModesRules, BackOffLimitsAreHalvedToAnItemAndDoubledBack) {
  struct Case {
    uint8_t stored;
    int item;       // -1: no item shows it
    uint8_t saved;  // OK without a change
  };
  const Case cases[] = {{0, 0, 0},   {1, 0, 0},    {4, 1, 4},     {5, 1, 4},     {9, 2, 8},    {8, 2, 8},
                        {56, 14, 56}, {60, 15, 60}, {61, 15, 60}, {2, -1, 2},    {3, -1, 3},   {6, -1, 6},
                        {7, -1, 7},  {10, -1, 10}, {62, -1, 62}, {64, -1, 64}, {255, -1, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stored));
    EXPECT_EQ(caps_rules::PboItemOf(c.stored), c.item);
    EXPECT_EQ(caps_rules::PboValueOf(caps_rules::PboItemOf(c.stored), c.stored), c.saved);
  }
  // The item "28" (index 14) is what the EN50561-1 test selects: 56.
  EXPECT_EQ(caps_rules::PboValueOf(14, 0), 56);
}

// The low two bits hold the mode: 1 is item 0, 2 is item 1, and 0 and 3 have no item. The composed
// byte is the item plus one, with bit 7 added for the test.
TEST(CapsModesRules, OperationModeByteKeepsOnlyTheModeAndTheTestBit) {
  EXPECT_EQ(caps_rules::PboModeIndexOf(0x81), 0);
  EXPECT_EQ(caps_rules::PboModeIndexOf(0x05), 0);
  EXPECT_EQ(caps_rules::PboModeIndexOf(0x02), 1);
  EXPECT_EQ(caps_rules::PboModeIndexOf(0x00), -1);
  EXPECT_EQ(caps_rules::PboModeIndexOf(0x83), -1);
  EXPECT_EQ(caps_rules::PboOpModeByte(0, true), 0x81);
  EXPECT_EQ(caps_rules::PboOpModeByte(0, false), 0x01);
  EXPECT_EQ(caps_rules::PboOpModeByte(1, false), 0x02);
  EXPECT_EQ(caps_rules::PboOpModeByte(1, true), 0x82);
}

TEST(CapsModesRules, OnlyTheChipOfAnAdapterLoadForcesSiso) {
  struct Case {
    const char* name;
    uint32_t line, type;
    bool forced;
  };
  const Case cases[] = {{"HVTK7A", 2, 8, false}, {"HVTK7B", 2, 9, true},  {"HVTK7C", 2, 10, true},
                        {"line 3", 3, 8, true},  {"line 3 unknown type", 3, 0, true}, {"type 11", 2, 11, false}};
  const std::vector<uint8_t> image = settingstest::ImageBytes(FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomParamContainer adapter;
    CapsModesHelper helper;
    ASSERT_TRUE(settingstest::LoadAsFromAdapter(adapter, helper, settingstest::kK7Rev, c.line, c.type));
    EXPECT_EQ(caps_rules::ChipForcesSiso(adapter), c.forced);
  }
  // A file carries no chip information.
  CustomParamContainer file;
  // A container loaded from a file has no chip line or type, so SISO is not forced.
  ASSERT_TRUE(file.LoadImageForTesting(FLASH_TYPE_K7_PARAMCONFIG, image));
  EXPECT_FALSE(caps_rules::ChipForcesSiso(file));
}

// The decimal reader skips leading spaces, takes an optional sign and wraps modulo 2^32, so -1
// reads 0xFFFFFFFF. The hex reader takes no sign and accepts a 0x prefix only with a digit after
// it. Both stop at the first non-digit and fail when no digit was read.
TEST(EthernetSettingsRules, TypedNumbersAreReadAsFarAsTheyGo) {
  struct Case {
    const char* text;
    bool decimalRead;
    uint32_t decimal;
    bool hexRead;
    uint32_t hex;
  };
  const Case cases[] = {
      {"5", true, 5, true, 5},
      {"20", true, 20, true, 0x20},
      {"  7abc", true, 7, true, 0x7abc},
      {"+3", true, 3, false, 0},
      {"-1", true, 0xFFFFFFFFu, false, 0},
      {"0x1a", true, 0, true, 0x1a},
      {"0X1A", true, 0, true, 0x1a},
      {"1a", true, 1, true, 0x1a},
      {"0x", true, 0, false, 0},
      {"0xg", true, 0, false, 0},
      {"0", true, 0, true, 0},
      {"", false, 0, false, 0},
      {"   ", false, 0, false, 0},
      {"x12", false, 0, false, 0},
      {"-", false, 0, false, 0},
      {"0x12345", true, 0, true, 0x12345},
      {"4294967297", true, 1, true, 0x94967297},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 77 marks an output that a failed read must leave untouched.
    uint32_t d = 77, h = 77;
    EXPECT_EQ(ReadLeadingDecimal(c.text, d), c.decimalRead);
    EXPECT_EQ(d, c.decimalRead ? c.decimal : 77u);
    EXPECT_EQ(ReadLeadingHex(c.text, h), c.hexRead);
    EXPECT_EQ(h, c.hexRead ? c.hex : 77u);
  }
}

// Per port, bits 0 to 3 hold the address, bit 4 promiscuous and bit 7 disabled. Port 1 repeats
// this 8 bits higher, so a clear bit 15 means port 1 is enabled.
TEST(EthernetSettingsRules, MiiSlaveConfigurationLayout) {
  // Bits 0, 2, 7, 9 and 12: MII 0 disabled, address 5, not promiscuous; MII 1 enabled, address 2,
  // promiscuous.
  const uint16_t stored = 0x1285;
  EXPECT_FALSE(MiiEnabled(stored, 0));
  EXPECT_EQ(MiiAddressText(stored, 0), "5");
  EXPECT_FALSE(MiiPromiscuous(stored, 0));
  EXPECT_TRUE(MiiEnabled(stored, 1));
  EXPECT_EQ(MiiAddressText(stored, 1), "2");
  EXPECT_TRUE(MiiPromiscuous(stored, 1));
  const MiiPort mii0{false, false, "5"}, mii1{true, true, "2"};
  EXPECT_EQ(ComposeMdio(stored, mii0, mii1), stored);

  struct Case {
    const char* name;
    MiiPort mii0, mii1;
    uint16_t written;
  };
  // Addresses are read as leading decimals and cut to 4 bits, so 20 gives 4 and -1 gives 15. Text
  // without a digit keeps that port's stored address.
  const Case cases[] = {
      {"20 reduced to 4 bits", {false, false, "20"}, {true, true, "2"}, 0x1284},
      {"fields from the controls", {true, false, "15"}, {true, false, "15"}, 0x0F0F},
      {"both disabled and promiscuous", {false, true, "0"}, {false, true, "0"}, 0x9090},
      {"no digit keeps the stored address", {true, false, "abc"}, {true, false, ""}, 0x0205},
      {"trailing text ignored", {true, false, " 3 x"}, {true, false, "-1"}, 0x0F03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComposeMdio(stored, c.mii0, c.mii1), c.written);
  }
  // Bits 5, 6, 13 and 14 belong to no control: they stay as stored, whatever the controls say.
  EXPECT_EQ(ComposeMdio(0x6060, {true, false, "0"}, {true, false, "0"}), 0x6060);
  // From all ones, the unowned 0x6060 stays. Port 0 enabled with address 1 gives 0x0001, and port
  // 1 disabled and promiscuous with address 2 gives 0x9200, for a total of 0xF261.
  EXPECT_EQ(ComposeMdio(0xFFFF, {true, false, "1"}, {false, true, "2"}), 0xF261);
  EXPECT_EQ(ComposeMdio(0xFFFF, {false, true, "x"}, {false, true, ""}), 0xFFFF);
}

// Bits 0 to 3 hold the flow mode, bit 4 the Rx buffer and bit 5 the software pause, which is
// always cleared. A flow or Rx of -1 keeps the stored bits, so 0xFF becomes 0xDF.
TEST(EthernetSettingsRules, K7PortBytesDropTheSoftwarePauseBitAndKeepModesWithoutAnItemAndBits6And7) {
  struct Case {
    const char* name;
    uint8_t stored;
    int flow, rx;
    uint8_t written;
  };
  const Case cases[] = {
      {"0x12 unchanged", 0x12, 2, 1, 0x12},
      {"0x21: software pause dropped", 0x21, 1, 0, 0x01},
      {"bits 6-7 kept", 0xD1, 1, 1, 0xD1},
      {"mode 3 without an item kept", 0x13, -1, 1, 0x13},
      {"mode 15 kept, pause dropped", 0x3F, -1, 1, 0x1F},
      {"all ones: only the pause bit dropped", 0xFF, -1, -1, 0xDF},
      {"chosen", 0x00, 2, 1, 0x12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComposeK7Port(c.stored, c.flow, c.rx), c.written);
    // Modes above 2 have no item and go in as -1, so composing the written byte a second time
    // changes nothing.
    EXPECT_EQ(ComposeK7Port(c.written, K7FlowMode(c.written) <= 2 ? K7FlowMode(c.written) : -1, K7RxBuffer(c.written)),
              c.written)
        << "a written byte reads back as it was written";
  }
}

// Bit 31 is Valid, bit 30 the forced link, bit 16 the Tx Id and the low 16 bits the Rx Id, which
// is shown in hex with at least two digits.
TEST(EthernetSettingsRules, RgmiiCoreConfigurationLayout) {
  const uint32_t stored = (1u << 31) | (1u << 30) | (1u << 16) | 26;
  EXPECT_EQ(RxIdText(stored), "0x1a");
  EXPECT_EQ(RxIdText(0x1234), "0x1234");
  EXPECT_EQ(RxIdText(0), "0x00");
  struct Case {
    const char* name;
    bool validEnabled, valid, linkForced, txId;
    const char* rx;
    uint32_t written;
  };
  // With Valid disabled the whole word is written as 0. Otherwise the Rx Id is read as leading hex
  // and cut to 16 bits, and text with no hex digit keeps the stored bits.
  const Case cases[] = {
      {"unchanged", true, true, true, true, "0x1a", stored},
      {"valid unchecked keeps the others", true, false, true, true, "0x1a", stored & ~(1u << 31)},
      {"Valid disabled writes 0", false, true, true, true, "0x1a", 0},
      {"Rx Id low 16 bits", true, true, false, false, "0x12345", (1u << 31) | 0x2345},
      {"Rx Id without a digit keeps the stored bits", true, true, false, false, "0x", (1u << 31) | 26},
      {"Rx Id as far as it goes", true, true, false, true, "ffzz", (1u << 31) | (1u << 16) | 0xff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComposeCore0(stored, c.validEnabled, c.valid, c.linkForced, c.txId, c.rx), c.written);
  }
  // Bits 17 to 29 belong to no control: they stay as stored, whatever the controls say.
  EXPECT_EQ(ComposeCore0(0x3FFE0000u, true, false, false, false, "0x00"), 0x3FFE0000u);
  EXPECT_EQ(ComposeCore0(0xFFFFFFFFu, true, true, true, true, "0xffff"), 0xFFFFFFFFu);
  EXPECT_EQ(ComposeCore0(0xFFFFFFFFu, true, false, false, false, "0x12"), 0x3FFE0012u);
}

// Leading spaces are allowed, but trailing text or a 0x prefix gives 0. 65537 gives 1 and -1 gives
// 0xFFFF, the low 16 bits, while 99999999999 gives 0.
TEST(EthernetSettingsRules, FrameLengthIsAWholeDecimalNumberOrZero) {
  const std::pair<const char*, uint16_t> cases[] = {{"1600", 1600}, {"abc", 0},    {"", 0},        {"1600x", 0},
                                                    {" 1518", 1518}, {"65536", 0}, {"65537", 1},   {"-1", 0xFFFF},
                                                    {"9126", 9126},  {"0x600", 0}, {"99999999999", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(FrameLength(c.first), c.second);
  }
}

}  // namespace
