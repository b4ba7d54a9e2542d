// Re-registering and unregistering the rows of a grid of registered K7 measurements against scripted
// services: the requests each row sends, the logins between adapters, and what a failure leaves.
#include <gtest/gtest.h>

#include "MeasPanelRules.h"
#include "scripted_meas_services.h"

namespace {

using namespace meas_vyra;
using meas_vyra_test::Reg;
using meas_vyra_test::ScriptedMeasServices;

// kA and kB are the adapters rows may target; kP1 and kP2 are peers.
const std::string kA = "00:b0:52:00:00:0a";
const std::string kB = "00:b0:52:00:00:0b";
const std::string kP1 = "00:b0:52:00:00:01";
const std::string kP2 = "00:b0:52:00:00:02";

// Snr4 builds the four lines one SNR registration sends: code 0 and its companions 10, 16 and 17,
// all with the same mask and period.
std::vector<std::string> Snr4(const std::string& peer, const char* mask, unsigned period) {
  std::vector<std::string> lines;
  for (int code : {0, 10, 16, 17}) {
    lines.push_back("reg " + peer + " code=" + std::to_string(code) + " mask=" + mask +
                    " period=" + std::to_string(period));
  }
  return lines;
}

// Join concatenates the parts in the order given.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Rows 0 and 1 are both SNR on adapter A, so each is sent A's combined mask 0x01|0x04=0x05 with
// its own period. Row 2 is on B, so B is logged in and sent its lone 0x02. The run then logs back
// into A, the adapter it started on. Re-registering leaves the registration list as it was.
TEST(MeasRows, ReRegisterAllSendsEachAdaptersCombinedMaskAndReturnsToTheFirst) {
  ScriptedMeasServices s;
  s.authMac = kA;
  s.registrations = {Reg(chmon::SNR_MEASURE, kP1, kA, 0x01, 1000), Reg(chmon::SNR_MEASURE, kP2, kA, 0x04, 2000),
                     Reg(chmon::SNR_MEASURE, kP1, kB, 0x02, 3000)};
  const auto copy = s.registrations;
  ReRegisterRows(s, {0, 1, 2}, copy);
  EXPECT_EQ(s.journal, Join({Snr4(kP1, "0x05", 1000), Snr4(kP2, "0x05", 2000), {"login " + kB},
                             Snr4(kP1, "0x02", 3000), {"login " + kA}}));
  EXPECT_EQ(s.authMac, kA);
  EXPECT_EQ(s.registrations.size(), 3u);  // the list is not changed
}

// The sniffer row is sent without a login, since its adapter A is current. The failed FFT request
// on B shows a box and stops the run, so row 2 is never sent, yet A is still logged back in.
TEST(MeasRows, ReRegisterAllSnifferAndFailureStopsTheRun) {
  ScriptedMeasServices s;
  s.authMac = kA;
  s.registrations = {Reg(chmon::SNIFFER_MEASURE, "02:00:00:00:00:01", kA, 0, 0),
                     Reg(chmon::FFT_MEASURE, kNoPeerMac, kB, 0xFF, 2000),
                     Reg(chmon::FFT_MEASURE, kNoPeerMac, kA, 0xFF, 2000)};
  s.failRequest = 2;  // the FFT request on B
  ReRegisterRows(s, {0, 1, 2}, s.registrations);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"sniffer on 02:00:00:00:00:01 id=111 mode=1", "login " + kB,
                                                  "reg 00:00:00:00:00:00 code=2 mask=0xff period=2000",
                                                  "box Registering measure: " + std::string(kMsgNotRegistered),
                                                  "login " + kA}));
}

// Module and phase share code 1 for P1, so removing the module row sends an unregister and then
// re-sends code 1 with the phase row's 0x06, which also becomes the firmware mask.
TEST(MeasRows, UnregisteringOneOfTwoCfrSendsTheCodeAgainWithTheOthersMask) {
  ScriptedMeasServices s;
  s.authMac = kA;
  s.registrations = {Reg(chmon::CFR_MODULE_MEASURE, kP1, kA, 0x01, 4000),
                     Reg(chmon::CFR_PHASE_MEASURE, kP1, kA, 0x06, 4000)};
  const auto copy = s.registrations;
  UnregisterRows(s, {0}, copy);
  EXPECT_EQ(s.journal,
            (std::vector<std::string>{"unreg " + kP1 + " code=1", "reg " + kP1 + " code=1 mask=0x06 period=4000"}));
  ASSERT_EQ(s.registrations.size(), 1u);
  EXPECT_EQ(s.registrations[0].type, chmon::CFR_PHASE_MEASURE);
  EXPECT_EQ(s.fwMask[chmon::DATADUMP_CFR], 0x06);
}

// Two registrations of one code for different peers: the removed peer is not measured again, and every
// peer left gets its own request (with the masks of its rows ORed and their shortest period).
TEST(MeasRows, UnregisteringOnePeerSendsTheCodeAgainForEachRemainingPeerOnly) {
  const std::string kP3 = "00:b0:52:00:00:03";
  struct Case {
    const char* name;
    std::vector<VyraRegistration> rows;
    int removed;
    std::vector<std::string> journal;
  };
  // In the third case, P2's rows left on A combine to 0x02|0x10=0x12 with the shorter period 3000.
  // P3 on A is re-sent 0x08, while P3's row on B is not re-sent.
  const Case cases[] = {
      {"snr, two peers",
       {Reg(chmon::SNR_MEASURE, kP1, kA, 0x01, 1000), Reg(chmon::SNR_MEASURE, kP2, kA, 0x04, 2000)},
       0,
       Join({{"unreg " + kP1 + " code=0", "unreg " + kP1 + " code=10", "unreg " + kP1 + " code=16",
              "unreg " + kP1 + " code=17"},
             Snr4(kP2, "0x04", 2000)})},
      {"cfr module and phase, the second peer removed",
       {Reg(chmon::CFR_MODULE_MEASURE, kP1, kA, 0x01, 4000), Reg(chmon::CFR_PHASE_MEASURE, kP2, kA, 0x06, 4000)},
       1,
       {"unreg " + kP2 + " code=1", "reg " + kP1 + " code=1 mask=0x01 period=4000"}},
      {"two rows left for one peer, one for another, one on another adapter",
       {Reg(chmon::CFR_MODULE_MEASURE, kP1, kA, 0x01, 4000), Reg(chmon::CFR_PHASE_MEASURE, kP2, kA, 0x02, 3000),
        Reg(chmon::CFR_MODULE_MEASURE, kP2, kA, 0x10, 5000), Reg(chmon::CFR_MODULE_MEASURE, kP3, kA, 0x08, 4000),
        Reg(chmon::CFR_MODULE_MEASURE, kP3, kB, 0x80, 4000)},
       0,
       {"unreg " + kP1 + " code=1", "reg " + kP2 + " code=1 mask=0x12 period=3000",
        "reg " + kP3 + " code=1 mask=0x08 period=4000"}},
  };
  for (const Case& c : cases) {
    ScriptedMeasServices s;
    s.authMac = kA;
    s.registrations = c.rows;
    const auto copy = s.registrations;
    UnregisterRows(s, {c.removed}, copy);
    EXPECT_EQ(s.journal, c.journal) << c.name;
    EXPECT_EQ(s.registrations.size(), c.rows.size() - 1) << c.name;
    // No re-registration line may name the removed row's peer.
    for (const std::string& line : s.journal) {
      if (line.rfind("reg ", 0) == 0) {
        EXPECT_EQ(line.find(c.rows[c.removed].remoteMac), std::string::npos)
            << c.name << ": the removed row's peer is registered again: " << line;
      }
    }
  }
}

// With no row left for a code, nothing is re-sent. PRCD unregisters codes 5 and 11, the sniffer is
// turned off, and the SNR firmware mask drops to 0.
TEST(MeasRows, UnregisteringTheLastOfACodeSendsNothingAgain) {
  ScriptedMeasServices s;
  s.authMac = kA;
  s.registrations = {Reg(chmon::SNR_MEASURE, kP1, kA, 0x01), Reg(chmon::PRCD_MEASURE, kP1, kA, 0x01),
                     Reg(chmon::SNIFFER_MEASURE, "02:00:00:00:00:01", kA, 0, 0)};
  const auto copy = s.registrations;
  UnregisterRows(s, {0, 1, 2}, copy);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"unreg " + kP1 + " code=0", "unreg " + kP1 + " code=10",
                                                  "unreg " + kP1 + " code=16", "unreg " + kP1 + " code=17",
                                                  "unreg " + kP1 + " code=5", "unreg " + kP1 + " code=11",
                                                  "sniffer off 02:00:00:00:00:01 id=111 mode=1"}));
  EXPECT_TRUE(s.registrations.empty());
  EXPECT_EQ(s.fwMask[chmon::DATADUMP_SNR], 0);
}

// The FFT row on A is removed first. The failed BLER unregister on B shows a box, keeps its row,
// and stops the run before the Overview row. A is logged back in.
TEST(MeasRows, FailureInTheMiddleLeavesEarlierRowsDoneAndLaterOnesUntouched) {
  ScriptedMeasServices s;
  s.authMac = kA;
  s.registrations = {Reg(chmon::FFT_MEASURE, kNoPeerMac, kA, 0xFF), Reg(chmon::BLER_MEASURE, kP1, kB, 0xFF),
                     Reg(chmon::OVERVIEW_MEASURE, kP1, kA, 0xFF)};
  const auto copy = s.registrations;
  s.failRequest = 2;  // the BLER unregistration on B
  UnregisterRows(s, {0, 1, 2}, copy);
  EXPECT_EQ(s.journal, (std::vector<std::string>{"unreg 00:00:00:00:00:00 code=2", "login " + kB,
                                                  "unreg " + kP1 + " code=12",
                                                  "box Unregistering measure: " + std::string(kMsgNotUnregistered),
                                                  "login " + kA}));
  ASSERT_EQ(s.registrations.size(), 2u);
  EXPECT_EQ(s.registrations[0].type, chmon::BLER_MEASURE);
  EXPECT_EQ(s.registrations[1].type, chmon::OVERVIEW_MEASURE);
}

// The refused login names adapter B in a box and skips only B's row, which stays listed; the FFT
// row on A is still unregistered.
TEST(MeasRows, FailedLoginNamesTheAdapterAndSkipsOnlyItsRow) {
  ScriptedMeasServices s;
  s.authMac = kA;
  s.refusedLogins = {kB};
  s.registrations = {Reg(chmon::FFT_MEASURE, kNoPeerMac, kB, 0xFF), Reg(chmon::FFT_MEASURE, kNoPeerMac, kA, 0xFF)};
  const auto copy = s.registrations;
  UnregisterRows(s, {0, 1}, copy);
  EXPECT_EQ(s.journal, (std::vector<std::string>{
                           "login " + kB,
                           "box Unregistering measure: Could not authenticate " + kB + " adapter.\nPlease try again.",
                           "unreg 00:00:00:00:00:00 code=2"}));
  ASSERT_EQ(s.registrations.size(), 1u);
  EXPECT_EQ(s.registrations[0].targetMac, kB);
}

// Indexes -1 and 5 fall outside the copy and are skipped. With no adapter logged in at the start,
// no login ends the run.
TEST(MeasRows, RowsOutsideTheCopyAndNoStartingAdapter) {
  ScriptedMeasServices s;  // nobody logged in at the start
  s.registrations = {Reg(chmon::FFT_MEASURE, kNoPeerMac, kB, 0xFF)};
  const auto copy = s.registrations;
  UnregisterRows(s, {-1, 5, 0}, copy);
  // No adapter to return to at the end.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"login " + kB, "unreg 00:00:00:00:00:00 code=2"}));
  EXPECT_TRUE(s.registrations.empty());
}

}  // namespace
