// The Measurements panel's rules without a display: typed MACs, the report period, the per-type
// settings, the grid texts, the enabling rules and the register button against scripted services.
#include <gtest/gtest.h>

#include "MeasPanelRules.h"
#include "scripted_meas_services.h"

namespace {

using namespace meas_vyra;
using meas_vyra_test::Reg;
using meas_vyra_test::ScriptedMeasServices;
using meas_vyra_test::Visible;

// kAuth is the adapter the scripted services report as logged in, so it is the target MAC of every
// registration made here. kPeer is the remote station that the fixture makes visible.
const char* const kAuth = "00:b0:52:00:00:01";
const char* const kPeer = "00:b0:52:00:00:02";

// Accepted: six two-digit hexadecimal groups joined by colons, in either case. Refused: other
// separators, 16 or 18 characters, a trailing space, the empty text, and groups with colons
// misplaced.
TEST(MeasPanelMacText, FormatCheck) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"00:b0:52:0a:0b:0c", true},   {"00:B0:52:0A:0b:0C", true},  {"ff:FF:aa:AA:09:90", true},
      {"00:b0:52:0a:0b:0g", false},  // a letter that is not hexadecimal
      {"00:b0:52:0a:0b:0", false},   {"00:b0:52:0a:0b:0c0", false}, {"00-b0-52-0a-0b-0c", false},
      {"0:b0:52:0a:0b:0cc", false},  // the right length, colons out of place
      {"00:b0:52:0a:0b:0c ", false}, {"", false},                   {":::::::::::::::::", false},
      {"00b0:520a:0b0c:00", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidMACAddressFormat(c.text), c.valid) << c.text;
  // Lowering changes only the letters; digits and colons stay where they are.
  EXPECT_EQ(LowerMacText("00:B0:52:0A:0b:0C"), "00:b0:52:0a:0b:0c");
}

// The text is read as a number, cut to 16 bits, and only then checked against the range
// 100..65535. So "65636" becomes 65636-65536=100 and is accepted, while "65600" becomes 64 and is
// refused.
TEST(MeasPanelPeriod, CheckedAfterTheCutTo16Bits) {
  const struct {
    const char* text;
    bool accepted;
    uint16_t period;
  } cases[] = {
      {"99", false, 0},      {"100", true, 100},     {"abc", false, 0},     {"65636", true, 100},
      {"65536", false, 0},  // 0 on the wire: below the least period
      {"65600", false, 0},  // 64 on the wire
      {"65535", true, 65535}, {"1000", true, 1000},   {"  250", true, 250},  {"+200", true, 200},
      {"150abc", true, 150},  // reading stops at the first other character
      {"", false, 0},        {"-500", false, 0},     {"0", false, 0},
      // Any number of digits is read modulo 65536: 10^30 mod 65536 is 0.
      {"1000000000000000000000000000000", false, 0},
      {"1000000000000000000000000000100", true, 100},
  };
  for (const auto& c : cases) {
    // The period starts at 7 and is compared only for accepted texts, so what a refusal leaves in
    // it is not part of the rule.
    uint16_t period = 7;
    EXPECT_EQ(ReportPeriodFromText(c.text, period), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(period, c.period) << c.text;
    }
  }
}

// Entry i is the i-th radio button. The type numbers are not in order (FFT 3 is followed by Bit
// Loading Rx 7, and PRCD Rx 6 comes after BLER 11). noPeer is true exactly where the peer combo is
// kDisabled. Sniffer's combo instead depends on the field refresh, and its period is 0.
TEST(MeasPanelTables, EntriesInRadioOrderWithTheirSettings) {
  using IB = IntervalBoxes;
  using AP = AltPathsBox;
  using PC = PeerCombo;
  const struct {
    const char* label;
    int type;
    unsigned period;
    IB intervals;
    AP alt;
    PC peer;
    bool noPeer;
  } want[kPanelEntryCount] = {
      {"SNR", 0, 1000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
      {"CFR Module", 1, 4000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
      {"CFR Phase", 2, 4000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
      {"FFT", 3, 2000, IB::kAllCheckedDisabled, AP::kEnabled, PC::kDisabled, true},
      {"Bit Loading Rx", 7, 2000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
      {"Bit Loading Tx", 8, 2000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
      {"PRCD TM Rx", 9, 4000, IB::kKept, AP::kUncheckedDisabled, PC::kEnabled, false},
      {"PRCD TM Tx", 10, 4000, IB::kKept, AP::kUncheckedDisabled, PC::kEnabled, false},
      {"BLER stats", 11, 2000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kEnabled, false},
      {"PRCD Rx", 6, 4000, IB::kKept, AP::kUncheckedDisabled, PC::kEnabled, false},
      {"Overview", 17, 2000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kEnabled, false},
      {"Data Curve", 15, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled, true},
      {"Data Histo", 14, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled, true},
      {"Data Log", 16, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled, true},
      {"FLR stats", 21, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kEnabled, false},
      {"AMAP Vector", 22, 2000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled, true},
      {"Sniffer", 18, 0, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kByFieldRefresh, false},
  };
  for (int i = 0; i < kPanelEntryCount; ++i) {
    const PanelEntry* e = PanelEntryAt(i);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->label, want[i].label);
    EXPECT_EQ(e->type, want[i].type) << e->label;
    EXPECT_EQ(e->period, want[i].period) << e->label;
    EXPECT_EQ(e->intervals, want[i].intervals) << e->label;
    EXPECT_EQ(e->altPaths, want[i].alt) << e->label;
    EXPECT_EQ(e->peer, want[i].peer) << e->label;
    EXPECT_EQ(e->noPeer, want[i].noPeer) << e->label;
  }
  // PanelEntryAt gives null for any index outside 0..kPanelEntryCount-1.
  EXPECT_EQ(PanelEntryAt(-1), nullptr);
  EXPECT_EQ(PanelEntryAt(kPanelEntryCount), nullptr);
}

// Types 1 and 2 share code 1, and types 14, 15 and 16 share code 13. Types 12, 13, 19 and 20 carry
// codes 10, 11, 16 and 17, which the SNR and PRCD registrations below send alongside their own
// code, and these types have no grid text.
TEST(MeasPanelTables, RequestCodesAndGridTypeTexts) {
  // Codes shared by several types, the companions' own codes, and every grid text.
  const uint8_t codes[23] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 10, 11, 13, 13, 13, 14, 15, 16, 17, 18, 19};
  // The grid texts are not the panel labels: "Bit Loading Rx" shows as "Rx Bit Loading" and "Data
  // Histo" as "Raw Data BarGraph".
  const char* texts[23] = {"SNR",          "CFR Module",     "CFR Phase",      "FFT",
                           "Not supported", "Not supported", "PRCD Rx",        "Rx Bit Loading",
                           "Tx Bit Loading", "Rx TM PRCD",   "Tx TM PRCD",     "BLER stats",
                           "Not supported", "Not supported", "Raw Data BarGraph", "Raw Data Curve",
                           "Raw Data Log",  "Channel Overview", "Sniffer",     "Not supported",
                           "Not supported", "FLR stats",     "AMAP Vector"};
  for (int t = 0; t < 23; ++t) {
    EXPECT_EQ(RequestCode(t), codes[t]) << t;
    EXPECT_EQ(GridTypeText(t), texts[t]) << t;
  }
  // Type 23 still gets "Not supported", but 24 and negative types get an empty text.
  EXPECT_EQ(GridTypeText(23), "Not supported");
  EXPECT_EQ(GridTypeText(24), "");
  EXPECT_EQ(GridTypeText(-1), "");
}

// The five cells are target MAC, peer, grid type text, interval mask and alternate paths. The mask
// is printed bit 0 first: 0x84 sets bits 2 and 7, giving "(0 0 1 0 0 0 0 1)". A peer equal to
// kNoPeerMac shows "-". In these cases the types with all intervals forced (FFT, data, AMAP, BLER,
// Sniffer) show "-" as the mask. The types whose alternate-path box is unchecked and disabled show
// "-" in the last cell; the others show "yes" only when Reg's sixth argument is 1.
TEST(MeasPanelGrid, RowTexts) {
  using A = std::array<std::string, 5>;
  const struct {
    VyraRegistration r;
    A cells;
  } cases[] = {
      {Reg(chmon::SNR_MEASURE, kPeer, kAuth, 0x01), {kAuth, kPeer, "SNR", "(1 0 0 0 0 0 0 0)", "no"}},
      {Reg(chmon::SNR_MEASURE, kPeer, kAuth, 0xFF, 1000, 1), {kAuth, kPeer, "SNR", "(1 1 1 1 1 1 1 1)", "yes"}},
      {Reg(chmon::CFR_PHASE_MEASURE, kPeer, kAuth, 0x84), {kAuth, kPeer, "CFR Phase", "(0 0 1 0 0 0 0 1)", "no"}},
      {Reg(chmon::FFT_MEASURE, kNoPeerMac, kAuth, 0xFF, 2000, 1), {kAuth, "-", "FFT", "-", "yes"}},
      {Reg(chmon::FFT_MEASURE, kNoPeerMac, kAuth, 0xFF), {kAuth, "-", "FFT", "-", "no"}},
      {Reg(chmon::DATA_CURVE_MEASURE, kNoPeerMac, kAuth, 0xFF), {kAuth, "-", "Raw Data Curve", "-", "-"}},
      {Reg(chmon::DATA_HISTO_MEASURE, kNoPeerMac, kAuth, 0xFF), {kAuth, "-", "Raw Data BarGraph", "-", "-"}},
      {Reg(chmon::AMAP_MEASURE, kNoPeerMac, kAuth, 0xFF), {kAuth, "-", "AMAP Vector", "-", "-"}},
      {Reg(chmon::PRCD_MEASURE, kPeer, kAuth, 0x03), {kAuth, kPeer, "PRCD Rx", "(1 1 0 0 0 0 0 0)", "-"}},
      {Reg(chmon::BLER_MEASURE, kPeer, kAuth, 0xFF), {kAuth, kPeer, "BLER stats", "-", "-"}},
      {Reg(chmon::SNIFFER_MEASURE, kPeer, kAuth, 0, 0), {kAuth, kPeer, "Sniffer", "-", "-"}},
      {Reg(chmon::LLR_MEASURE, kPeer, kAuth, 0x00), {kAuth, kPeer, "Not supported", "(0 0 0 0 0 0 0 0)", "no"}},
  };
  // The type's grid text labels a failing case.
  for (const auto& c : cases) EXPECT_EQ(GridRowTexts(c.r), c.cells) << GridTypeText(c.r.type);
}

// Types that take no peer (FFT, data, AMAP) can register with no visible station, and their combo
// and typed field are off. SNR needs a peer, so its register button stays off. A valid typed MAC
// turns the combo off, while a typed text with a non-hex letter is ignored. Invalid station
// information turns both register and combo off.
TEST(MeasPanelFields, EnablingRules) {
  struct Case {
    const char* name;
    int entry;
    const char* typed;
    std::vector<engine_app::tS_VisibleStation> visible;
    bool infoValid;
    bool registerOn, comboOn, typedOn;
    std::vector<std::string> items;
  };
  // Stations given 1 in Visible are left out of the combo, and those given 2 are listed, as the
  // "newly seen" cases show.
  const std::string a = "00:b0:52:00:00:0a", b = "00:b0:52:00:00:0b";
  const Case cases[] = {
      {"no visible station, SNR", 0, "", {}, true, false, true, true, {}},
      {"no visible station, FFT", 3, "", {}, true, true, false, false, {}},
      {"no visible station, data", 11, "", {}, true, true, false, false, {}},
      {"no visible station, AMAP", 15, "", {}, true, true, false, false, {}},
      {"only newly seen stations", 0, "", {Visible(a, 1)}, true, true, true, true, {}},
      {"newly seen ones left out", 1, "", {Visible(a, 1), Visible(b, 2)}, true, true, true, true, {b}},
      {"typed MAC in use", 0, "00:B0:52:00:00:0C", {Visible(b, 2)}, true, true, false, true, {}},
      {"typed MAC not hexadecimal", 0, "00:b0:52:00:00:0x", {Visible(b, 2)}, true, true, true, true, {b}},
      {"no station information", 0, "", {Visible(b, 2)}, false, false, false, true, {}},
  };
  for (const auto& c : cases) {
    ScriptedMeasServices s;
    s.authMac = kAuth;
    s.visible = c.visible;
    s.stationInfoValid = c.infoValid;
    const FieldState f = RefreshFields(PanelEntryAt(c.entry), c.typed, s);
    EXPECT_EQ(f.registerEnabled, c.registerOn) << c.name;
    EXPECT_EQ(f.comboEnabled, c.comboOn) << c.name;
    EXPECT_EQ(f.typedMacEnabled, c.typedOn) << c.name;
    EXPECT_EQ(f.comboItems, c.items) << c.name;
    // The first item is selected whenever the list has any; otherwise the selection is -1.
    EXPECT_EQ(f.comboSelection, c.items.empty() ? -1 : 0) << c.name;
  }
}

// Entry 16 is Sniffer. Its combo lists host adapters rather than stations, so with none the
// register button stays off.
TEST(MeasPanelFields, SnifferListsHostAdaptersWithDiscovery) {
  ScriptedMeasServices s;
  s.authMac = kAuth;
  FieldState none = RefreshFields(PanelEntryAt(16), "", s);
  EXPECT_FALSE(none.registerEnabled);
  EXPECT_TRUE(none.comboEnabled);
  EXPECT_FALSE(none.typedMacEnabled);

  // Only enabled adapters are listed, in the order given and in lower case. The disabled one
  // (ending 01) is dropped, and 0xAB shows as "ab".
  engine_app::tS_NetworkAdapter off, on1, on2;
  const uint8_t m0[6] = {2, 0, 0, 0, 0, 1}, m1[6] = {2, 0, 0, 0, 0, 0xAB}, m2[6] = {2, 0, 0, 0, 0, 3};
  std::copy(m0, m0 + 6, off.mac);
  std::copy(m1, m1 + 6, on1.mac);
  std::copy(m2, m2 + 6, on2.mac);
  on1.enabled = on2.enabled = true;
  s.hostAdapters = {off, on1, on2};
  FieldState some = RefreshFields(PanelEntryAt(16), "00:b0:52:00:00:0c", s);
  EXPECT_TRUE(some.registerEnabled);
  EXPECT_EQ(some.comboItems, (std::vector<std::string>{"02:00:00:00:00:ab", "02:00:00:00:00:03"}));
  EXPECT_EQ(some.comboSelection, 0);
}

// "hidden" is checked first: it does nothing even though the known adapter differs. An auth of ""
// means no adapter is logged in, which also does nothing. A changed adapter disables peer and
// register. With the same adapter, only an enabled, empty combo triggers a field refresh.
TEST(MeasPanelTimer, TickRules) {
  const struct {
    const char* name;
    bool shown;
    const char* auth;  // "" none
    const char* known;
    bool comboOn, comboEmpty;
    TickAction action;
  } cases[] = {
      {"hidden", false, kAuth, "other", true, true, TickAction::kNothing},
      {"no adapter", true, "", kAuth, true, true, TickAction::kNothing},
      {"adapter changed", true, kAuth, "00:b0:52:00:00:09", true, false, TickAction::kDisablePeerAndRegister},
      {"same, empty list", true, kAuth, kAuth, true, true, TickAction::kRefreshFields},
      {"same, list filled", true, kAuth, kAuth, true, false, TickAction::kNothing},
      {"same, combo off", true, kAuth, kAuth, false, true, TickAction::kNothing},
  };
  for (const auto& c : cases) {
    ScriptedMeasServices s;
    s.authMac = c.auth;
    EXPECT_EQ(TimerTick(c.shown, c.known, c.comboOn, c.comboEmpty, s), c.action) << c.name;
  }
}

// Each test starts logged in as kAuth with kPeer visible. Input puts kPeer in the combo and leaves
// the typed MAC unset.
class MeasPanelRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    s.authMac = kAuth;
    s.visible = {Visible(kPeer, 2)};
  }
  RegisterInput Input(int entry, uint8_t mask, const char* period = "1000") {
    RegisterInput in;
    in.selection = entry;
    in.ownMask = mask;
    in.periodText = period;
    in.comboText = kPeer;
    return in;
  }
  ScriptedMeasServices s;
};

// The journal is cleared after the first SNR (mask 0x04), so only the second one's requests are
// checked. Those carry 0x04|0x03=0x07 on code 0 and its companions 10, 16 and 17, with the new
// period 500. The kept registration still holds only its own 0x03.
TEST_F(MeasPanelRegister, SecondSnrSendsTheCombinedMaskAndKeepsItsOwn) {
  RegisterFromPanel(s, Input(0, 0x04));
  s.journal.clear();
  const RegisterResult r = RegisterFromPanel(s, Input(0, 0x03, "500"));
  EXPECT_TRUE(r.rebuildGrid);
  const std::string p = kPeer;
  EXPECT_EQ(s.journal, (std::vector<std::string>{"reg " + p + " code=0 mask=0x07 period=500",
                                                  "reg " + p + " code=10 mask=0x07 period=500",
                                                  "reg " + p + " code=16 mask=0x07 period=500",
                                                  "reg " + p + " code=17 mask=0x07 period=500"}));
  EXPECT_EQ(s.GetfwReqIntervalMask(chmon::SNR_MEASURE), 0x07);
  ASSERT_EQ(s.registrations.size(), 2u);
  EXPECT_EQ(s.registrations[1].intervalMask, 0x03);
  EXPECT_EQ(s.registrations[1].reportPeriod, 500);
  EXPECT_EQ(s.registrations[1].targetMac, kAuth);
  EXPECT_EQ(s.registrations[1].remoteMac, kPeer);
}

// Each refusal leaves exactly one box, no request and no registration. Only period errors ask for
// the period field to be cleared. Entry 17 lies past the table, so it is not managed. A sniffer
// with an empty combo has no remote, and with a combo but no logged-in adapter it is refused as
// not authenticated.
TEST_F(MeasPanelRegister, RefusalsSendNothing) {
  const struct {
    const char* name;
    int entry;
    const char* period;
    const char* typed;
    const char* combo;
    bool authenticated;
    const char* box;
    bool clearPeriod;
  } cases[] = {
      {"period 99", 0, "99", "", kPeer, true, kMsgBadPeriod, true},
      {"period abc", 0, "abc", "", kPeer, true, kMsgBadPeriod, true},
      {"period 65536", 0, "65536", "", kPeer, true, kMsgBadPeriod, true},
      {"no remote", 0, "1000", "", "", true, kMsgRemoteNotFound, false},
      {"bad typed, no remote", 1, "1000", "00:b0:52:00:00:0x", "", true, kMsgRemoteNotFound, false},
      {"no entry", 17, "1000", "", kPeer, true, kMsgNotManaged, false},
      {"sniffer without host", 16, "1000", "", "", true, kMsgRemoteNotFound, false},
      {"sniffer, no adapter", 16, "1000", "", kPeer, false, kMsgNotAuthenticated, false},
  };
  for (const auto& c : cases) {
    ScriptedMeasServices t;
    // An empty authMac means no adapter is logged in.
    t.authMac = c.authenticated ? kAuth : "";
    RegisterInput in = Input(c.entry, 0xFF, c.period);
    in.typedMac = c.typed;
    in.comboText = c.combo;
    const RegisterResult r = RegisterFromPanel(t, in);
    EXPECT_EQ(t.journal, (std::vector<std::string>{std::string("box Registering measure: ") + c.box})) << c.name;
    EXPECT_EQ(r.clearPeriod, c.clearPeriod) << c.name;
    EXPECT_FALSE(r.rebuildGrid) << c.name;
    EXPECT_TRUE(t.registrations.empty()) << c.name;
  }
}

// A valid typed MAC overrides the combo and is sent and stored lower-cased.
TEST_F(MeasPanelRegister, TypedMacIsSentAndKeptInLowerCase) {
  RegisterInput in = Input(1, 0x01, "4000");
  in.typedMac = "00:B0:52:AB:CD:EF";
  RegisterFromPanel(s, in);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"reg 00:b0:52:ab:cd:ef code=1 mask=0x01 period=4000"}));
  ASSERT_EQ(s.registrations.size(), 1u);
  EXPECT_EQ(s.registrations[0].remoteMac, "00:b0:52:ab:cd:ef");

  // A typed text with a letter that is not hexadecimal gives way to the list without a word.
  s.journal.clear();
  // The G makes the typed text invalid, so the request goes to the combo's kPeer with no box
  // shown.
  in.typedMac = "00:B0:52:AB:CD:EG";
  RegisterFromPanel(s, in);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"reg " + std::string(kPeer) + " code=1 mask=0x01 period=4000"}));
}

// FFT (type 3) goes out as code 2 to kNoPeerMac even with an empty combo, and its altPaths flag is
// stored as addPath2 1. PRCD Rx (entry 9, type 6) sends code 5 and then its companion code 11,
// with the same mask and period.
TEST_F(MeasPanelRegister, TypesWithoutPeerAndPrcdCompanion) {
  RegisterInput fft = Input(3, 0xFF, "2000");
  fft.altPaths = true;
  fft.comboText.clear();
  RegisterFromPanel(s, fft);
  RegisterFromPanel(s, Input(9, 0x81, "4000"));
  const std::string p = kPeer;
  EXPECT_EQ(s.journal, (std::vector<std::string>{"reg 00:00:00:00:00:00 code=2 mask=0xff period=2000",
                                                  "reg " + p + " code=5 mask=0x81 period=4000",
                                                  "reg " + p + " code=11 mask=0x81 period=4000"}));
  ASSERT_EQ(s.registrations.size(), 2u);
  EXPECT_EQ(s.registrations[0].addPath2, 1);
  EXPECT_EQ(s.registrations[0].remoteMac, kNoPeerMac);
}

// Once a request fails, the journal ends with the not-registered box. The firmware mask for SNR
// returns to 0 and no registration is kept.
TEST_F(MeasPanelRegister, FailedCompanionStopsAndKeepsNothing) {
  s.failRequest = 2;  // SNR_FILT
  RegisterFromPanel(s, Input(0, 0x01));
  ASSERT_EQ(s.journal.size(), 3u);
  EXPECT_EQ(s.journal[2], std::string("box Registering measure: ") + kMsgNotRegistered);
  EXPECT_EQ(s.GetfwReqIntervalMask(chmon::SNR_MEASURE), 0);
  EXPECT_TRUE(s.registrations.empty());
}

// The sniffer registration is added before its request, so it stays listed after the failure, with
// mask and period 0, and the grid is rebuilt. The combo's upper-case adapter MAC is sent
// lower-cased.
TEST_F(MeasPanelRegister, SnifferIsListedBeforeItsRequestAndStaysWhenItFails) {
  RegisterInput in = Input(16, 0xFF);
  in.comboText = "02:00:00:00:00:AB";
  s.failRequest = 1;
  const RegisterResult r = RegisterFromPanel(s, in);
  EXPECT_TRUE(r.rebuildGrid);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"sniffer on 02:00:00:00:00:ab id=111 mode=1",
                                                  std::string("box Registering measure: ") + kMsgNotRegistered}));
  ASSERT_EQ(s.registrations.size(), 1u);
  EXPECT_EQ(s.registrations[0].type, chmon::SNIFFER_MEASURE);
  EXPECT_EQ(s.registrations[0].intervalMask, 0);
  EXPECT_EQ(s.registrations[0].reportPeriod, 0);
}

}  // namespace
