// The Vyra registrations without a display: which registrations accept a record (companions folded
// into their main type, the path rules, the interval bit, letter case of MAC texts), the firmware
// request code of every type, and the requests sent for a registration or an unregistration with
// their companions against a scripted station.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "CHMReUnregisterMeasVyraBase.h"
#include "MeasHandlerVyra.h"
#include "scripted_vyra_actions.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::ScriptedVyraActions;

const char kT1[] = "00:0b:3c:00:00:01";  // adapters that measure
const char kT2[] = "00:0b:3c:00:00:02";
const char kR1[] = "00:0b:3c:00:00:0a";  // remote adapter
const char kHost[] = "aa:bb:cc:dd:ee:ff";
const char kZero[] = "00:00:00:00:00:00";

Reg R(chmon::ChannelMeasureType type, const char* remote, const char* target, uint8_t mask, uint8_t path2) {
  Reg r;
  r.type = type;
  r.remoteMac = remote;
  r.targetMac = target;
  r.remoteMacKey = MeasHandlerVyra::MacKey(r.remoteMac);
  r.targetMacKey = MeasHandlerVyra::MacKey(r.targetMac);
  r.intervalMask = mask;
  r.reportPeriod = 1000;
  r.addPath2 = path2;
  return r;
}

// The registrations every acceptance case runs against, by position.
std::vector<Reg> Registrations() {
  return {
      R(chmon::SNR_MEASURE, kR1, kT1, 0x05, 0),         // 0
      R(chmon::FFT_MEASURE, kZero, kT1, 0, 0),          // 1
      R(chmon::FFT_MEASURE, kZero, kT1, 0, 1),          // 2
      R(chmon::DATA_CURVE_MEASURE, kZero, kT1, 0, 0),   // 3
      R(chmon::DATA_HISTO_MEASURE, kZero, kT1, 0, 0),   // 4
      R(chmon::PRCD_MEASURE, kR1, kT1, 0xFF, 0),        // 5
      R(chmon::PRCD_MEASURE, kR1, kT1, 0xFF, 1),        // 6
      R(chmon::SNIFFER_MEASURE, kHost, kT1, 0, 0),      // 7
      R(chmon::AMAP_MEASURE, kZero, kT1, 0, 0),         // 8
      R(chmon::SNR_MEASURE, kR1, kT2, 0xFF, 0),         // 9
      R(chmon::CFR_MODULE_MEASURE, kR1, kT1, 0x01, 0),  // 10
  };
}

struct AcceptCase {
  const char* name;
  chmon::ChannelMeasureType type;
  const char* sender;  // auth_node
  const char* mc;
  unsigned interval;
  unsigned path;
  std::vector<size_t> accepted;
};

class AcceptMeasRules : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(AcceptMeasRules, SelectsExactlyTheAcceptingRegistrations) {
  const AcceptCase& c = GetParam();
  chmon::tS_MeasData meas;
  meas.type = c.type;
  meas.auth_node = c.sender;
  meas.MC = c.mc;
  meas.interval = static_cast<uint8_t>(c.interval);
  meas.path = static_cast<uint8_t>(c.path);
  meas.family = chmon::kFamilyVyra;
  EXPECT_EQ(MeasHandlerVyra::AcceptingPositions(Registrations(), meas), c.accepted);
}

const AcceptCase kAcceptCases[] = {
    // Rule 3 with mask 0x05: intervals 0 and 2 only; the SNR companions under the same test.
    {"snr_interval0", chmon::SNR_MEASURE, kT1, kR1, 0, 0, {0}},
    {"snr_interval1", chmon::SNR_MEASURE, kT1, kR1, 1, 0, {}},
    {"snr_interval2", chmon::SNR_MEASURE, kT1, kR1, 2, 0, {0}},
    {"snr_interval3", chmon::SNR_MEASURE, kT1, kR1, 3, 0, {}},
    {"snr_filt_interval2", chmon::SNR_FILT_MEASURE, kT1, kR1, 2, 0, {0}},
    {"snr_variance_interval0", chmon::SNR_VARIANCE_MEASURE, kT1, kR1, 0, 0, {0}},
    {"snr_alter_interval1", chmon::SNR_ALTER_MEASURE, kT1, kR1, 1, 0, {}},
    {"snr_alter_interval2", chmon::SNR_ALTER_MEASURE, kT1, kR1, 2, 0, {0}},
    {"snr_path2_without_flag", chmon::SNR_MEASURE, kT1, kR1, 0, 1, {}},
    // Keys, not texts: upper-case texts match.
    {"snr_upper_case_texts", chmon::SNR_MEASURE, "00:0B:3C:00:00:01", "00:0B:3C:00:00:0A", 2, 0, {0}},
    {"snr_other_remote", chmon::SNR_MEASURE, kT1, "00:0b:3c:00:00:0b", 0, 0, {}},
    {"snr_second_adapter", chmon::SNR_MEASURE, kT2, kR1, 1, 0, {9}},
    {"snr_unknown_sender", chmon::SNR_MEASURE, "00:0b:3c:00:00:03", kR1, 0, 0, {}},
    // Interval numbers outside 0 to 7 (from files) count as a clear bit, even with mask 0xFF.
    {"snr_interval8", chmon::SNR_MEASURE, kT2, kR1, 8, 0, {}},
    {"snr_interval200", chmon::SNR_MEASURE, kT2, kR1, 200, 0, {}},
    {"snr_interval255", chmon::SNR_MEASURE, kT2, kR1, 255, 0, {}},
    // Rule 2: FFT whatever remote and interval; path 2 only with the flag.
    {"fft_path1", chmon::FFT_MEASURE, kT1, "", 5, 0, {1, 2}},
    {"fft_path2", chmon::FFT_MEASURE, kT1, kR1, 200, 1, {2}},
    {"fft_other_adapter", chmon::FFT_MEASURE, kT2, "", 0, 0, {}},
    // Rule 1: data and amplitude-map records on the sending adapter, whatever remote and interval.
    {"data_curve", chmon::DATA_CURVE_MEASURE, kT1, "02:B7:5E:00:00:00", 3, 0, {3}},
    {"data_histo", chmon::DATA_HISTO_MEASURE, kT1, "02:B7:5E:00:00:00", 0, 0, {4}},
    {"data_log_unregistered", chmon::DATA_LOG_MEASURE, kT1, "02:B7:5E:00:00:00", 0, 0, {}},
    {"data_curve_other_adapter", chmon::DATA_CURVE_MEASURE, kT2, "02:B7:5E:00:00:00", 0, 0, {}},
    {"amap", chmon::AMAP_MEASURE, kT1, "02:B7:5E:00:00:00", 7, 1, {8}},
    // The path of a PRCD record does not count; that of its filtered companion does.
    {"prcd_path4", chmon::PRCD_MEASURE, kT1, kR1, 0, 4, {5, 6}},
    {"prcd_filt_path0", chmon::PRCD_FILT_MEASURE, kT1, kR1, 0, 0, {5, 6}},
    {"prcd_filt_path4", chmon::PRCD_FILT_MEASURE, kT1, kR1, 0, 4, {6}},
    // Rule 4: the sniffer registration on the sending adapter (its mask 0 never passes rule 3).
    {"sniffer", chmon::SNIFFER_MEASURE, kT1, "", 0, 0, {7}},
    {"sniffer_other_adapter", chmon::SNIFFER_MEASURE, kT2, "", 0, 0, {}},
    // A type only matches its own registrations.
    {"cfr_module", chmon::CFR_MODULE_MEASURE, kT1, kR1, 0, 0, {10}},
    {"cfr_module_path2", chmon::CFR_MODULE_MEASURE, kT1, kR1, 0, 1, {}},
    {"cfr_phase_unregistered", chmon::CFR_PHASE_MEASURE, kT1, kR1, 0, 0, {}},
    {"bler_unregistered", chmon::BLER_MEASURE, kT1, kR1, 0, 0, {}},
    // Texts that read as no MAC give key 0 and match nothing registered.
    {"empty_sender", chmon::SNR_MEASURE, "", kR1, 0, 0, {}},
    {"garbage_texts", chmon::SNR_MEASURE, "zz:zz", "\xff\xfe", 0, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, AcceptMeasRules, ::testing::ValuesIn(kAcceptCases),
                         [](const ::testing::TestParamInfo<AcceptCase>& i) { return std::string(i.param.name); });

TEST(VyraRequestCodes, EveryTypeHasItsFirmwareCode) {
  const int expected[chmon::kChannelMeasureTypeCount] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12,
                                                         10, 11, 13, 13, 13, 14, 15, 16, 17, 18, 19};
  for (int t = 0; t < chmon::kChannelMeasureTypeCount; ++t)
    EXPECT_EQ(MeasHandlerVyra::GetfwReqType(static_cast<chmon::ChannelMeasureType>(t)), expected[t]) << "type " << t;
  // A value outside the table gives a code inside the mask table.
  EXPECT_LT(MeasHandlerVyra::GetfwReqType(static_cast<chmon::ChannelMeasureType>(23)), chmon::kDatadumpMeasureTypeCount);
  EXPECT_LT(MeasHandlerVyra::GetfwReqType(static_cast<chmon::ChannelMeasureType>(-1)), chmon::kDatadumpMeasureTypeCount);
}

TEST(VyraMacKeys, ColonTextsReadAsNumbersWhateverTheCase) {
  EXPECT_EQ(MeasHandlerVyra::MacKey("00:0b:3c:00:00:0a"), 0x000b3c00000aull);
  EXPECT_EQ(MeasHandlerVyra::MacKey("00:0B:3C:00:00:0A"), 0x000b3c00000aull);
  EXPECT_EQ(MeasHandlerVyra::MacKey(""), 0u);
}

struct RequestCase {
  const char* name;
  chmon::ChannelMeasureType type;
  bool unregister;
  std::deque<int> results;    // the station's answers in order
  std::vector<int> codes;     // request codes (register) or kinds (unregister) sent, in order
  int result;                 // what the operation returns
};

class VyraRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(VyraRequests, SendCompanionsAndStopAtTheFirstFailure) {
  const RequestCase& c = GetParam();
  ScriptedVyraActions sta;
  sta.results = c.results;
  const int result = c.unregister ? CHMReUnregisterMeasVyraBase::UnregisterMeasurement(chmon::MX, kR1, c.type)
                                  : CHMReUnregisterMeasVyraBase::RegisterMeasurement(kR1, c.type, 0x05, 750);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(sta.Codes(c.unregister ? "unregister" : "register"), c.codes);
  ASSERT_EQ(sta.calls.size(), c.codes.size());
  const std::array<uint8_t, 6> remote = {0x00, 0x0b, 0x3c, 0x00, 0x00, 0x0a};
  for (const vyratest::Call& call : sta.calls) {
    EXPECT_EQ(call.mac, remote);
    if (c.unregister) {
      EXPECT_EQ(call.band, chmon::HPAV) << "every request goes out with band 0";
    } else {
      EXPECT_EQ(call.mask, 0x05);
      EXPECT_EQ(call.period, 750);
    }
  }
}

const RequestCase kRequestCases[] = {
    {"snr_all_four", chmon::SNR_MEASURE, false, {}, {0, 10, 16, 17}, 1},
    {"snr_first_refused", chmon::SNR_MEASURE, false, {0}, {0}, 0},
    {"snr_variance_fails", chmon::SNR_MEASURE, false, {1, 1, 2}, {0, 10, 16}, 2},
    {"prcd_and_filt", chmon::PRCD_MEASURE, false, {}, {5, 11}, 1},
    {"prcd_filt_fails", chmon::PRCD_MEASURE, false, {1, 2}, {5, 11}, 2},
    {"cfr_phase_alone", chmon::CFR_PHASE_MEASURE, false, {}, {1}, 1},
    {"data_log_alone", chmon::DATA_LOG_MEASURE, false, {}, {13}, 1},
    {"bler_code_12", chmon::BLER_MEASURE, false, {2}, {12}, 2},
    {"unregister_snr_all_four", chmon::SNR_MEASURE, true, {}, {0, 10, 16, 17}, 1},
    {"unregister_snr_filt_fails", chmon::SNR_MEASURE, true, {1, 2}, {0, 10}, 2},
    {"unregister_prcd", chmon::PRCD_MEASURE, true, {}, {5, 11}, 1},
    {"unregister_amap", chmon::AMAP_MEASURE, true, {}, {19}, 1},
    {"unregister_overview_refused", chmon::OVERVIEW_MEASURE, true, {0}, {14}, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, VyraRequests, ::testing::ValuesIn(kRequestCases),
                         [](const ::testing::TestParamInfo<RequestCase>& i) { return std::string(i.param.name); });

TEST(VyraSnifferRequests, HoldTheHostMacId111AndMode1) {
  ScriptedVyraActions sta;
  sta.results = {1, 2, 1};
  EXPECT_EQ(CHMReUnregisterMeasVyraBase::RegisterSnifferMeasurement("AA:BB:CC:DD:EE:FF"), 1);
  EXPECT_EQ(CHMReUnregisterMeasVyraBase::UnregisterSnifferMeasurement(kHost), 2);
  // The sniffer's unregistration goes through its own request, not the channel-monitor one.
  EXPECT_EQ(CHMReUnregisterMeasVyraBase::UnregisterMeasurement(chmon::HPAV, kHost, chmon::SNIFFER_MEASURE), 1);
  ASSERT_EQ(sta.calls.size(), 3u);
  const char* ops[] = {"enable_sniffer", "disable_sniffer", "disable_sniffer"};
  const std::array<uint8_t, 6> host = {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sta.calls[i].op, ops[i]);
    EXPECT_EQ(sta.calls[i].mac, host);
    EXPECT_EQ(sta.calls[i].value, 111u);
    EXPECT_EQ(sta.calls[i].further, 1u);
  }
  const engine_app::tS_SnifferRequest built = CHMReUnregisterMeasVyraBase::SnifferRequest("01:02:03");
  const uint8_t partial[6] = {1, 2, 3, 0, 0, 0};  // missing fields are 0
  EXPECT_EQ(std::memcmp(built.mac, partial, 6), 0);
  EXPECT_EQ(built.value, 111u);
  EXPECT_EQ(built.further, 1u);
}

}  // namespace
