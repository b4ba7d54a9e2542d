// Confirm parsers of the station, network, firmware, parameter and debug messages: the worked
// examples under both message versions, the answers every parser shares (none, error confirm, other
// type), and confirms whose counts or lengths run past their end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/n3msg/confirm_describe.h"

namespace {

using n3msg::Confirm;
using n3msg::ParseAndDescribe;
using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Little-endian bytes; for example Le32(0x11223344) gives 44 33 22 11, which the expected text
// shows as w6=11223344.
Bytes Le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes Repeat(size_t n, uint8_t b) { return Bytes(n, b); }
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// msg is one of n3msg's message numbers and mmv is the message version given to both Confirm and
// the parser. status uses the values that L2ResultStatusName names: 0 no answer, 1 confirm, 2
// error confirm, 3 unexpected answer.
struct Case {
  const char* name;
  int msg;
  uint8_t mmv;
  Bytes payload;
  uint32_t status;
  std::string text;  // compared when status is 1
  bool pad = true;   // version 2: zero-pad to 37 bytes as the adapter does
};

// The two MACs differ only in the last byte, so a swapped or repeated MAC shows in the text.
const Bytes kMac1 = {0x02, 0, 0, 0, 0, 0x01};
const Bytes kMac2 = {0x02, 0, 0, 0, 0, 0x02};
// Six words, 24 bytes, that begin every station information confirm. The expected text prints each
// as eight hex digits followed by a space.
const Bytes kSixWords = Cat({Le32(1), Le32(2), Le32(3), Le32(4), Le32(5), Le32(6)});
const std::string kSixWordsText = "00000001 00000002 00000003 00000004 00000005 00000006 ";
// A network record: NID, SNID, TEI, role, CCo MAC, access, coordinating networks, CCo TEI.
const Bytes kAvln = Cat({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 2}, kMac1, {0, 0, 0}});
// 10 bytes per entry: the MAC, then two little-endian words. 0xF9C8 prints as tx=3,3,1,1c8 and
// 0x0123 prints as rx=0,0,0,123.
const Bytes kStatsEntry = Cat({kMac1, {0xC8, 0xF9}, {0x23, 0x01}});
// 16 bytes: 11 fixed bytes plus texts of 3 and 2 bytes, each after its own length byte.
const Bytes kNewSta = Cat({kMac1, {1, 2}, {3}, Text("abc"), {2}, Text("xy"), {1}});

// Under version 2, Confirm zero-pads short payloads to 37 bytes. A version 2 row that must fail
// therefore either announces a count or length past 37 bytes (the stats count 200 needs 2000
// bytes) or turns padding off, as restart_empty_v2 does. The padding is also why {0, 0} is
// accepted under version 2 but not under version 1.
std::vector<Case> Cases() {
  using namespace n3msg;
  return {
      // One-value confirms: exact size under version 1, non-empty under version 2.
      {"restart_two_bytes_v1", STA_RESTART, 1, {0, 0}, 3, ""},
      {"restart_two_bytes_v2", STA_RESTART, 2, {0, 0}, 1, "value=0"},
      {"restart_value_1_v1", STA_RESTART, 1, {1}, 1, "value=1"},
      {"restart_value_2_v1", STA_RESTART, 1, {2}, 3, ""},
      {"restart_value_2_v2", STA_RESTART, 2, {2}, 3, ""},
      {"restart_empty_v1", STA_RESTART, 1, {}, 3, ""},
      {"restart_empty_v2", STA_RESTART, 2, {}, 3, "", false},
      {"authorize_value_5_v1", AUTHORIZE, 1, {5}, 1, "value=5"},
      {"authorize_value_5_v2", AUTHORIZE, 2, {5}, 1, "value=5"},
      {"authorize_value_6_v1", AUTHORIZE, 1, {6}, 3, ""},
      {"authorize_value_6_v2", AUTHORIZE, 2, {6}, 3, ""},
      {"set_key_value_2_v1", SET_KEY, 1, {2}, 1, "value=2"},
      {"set_key_value_3_v2", SET_KEY, 2, {3}, 3, ""},
      {"sta_coredump_value_1_v1", STA_COREDUMP, 1, {1}, 1, "value=1"},
      {"sta_coredump_value_2_v2", STA_COREDUMP, 2, {2}, 3, ""},
      {"uke_any_nonempty_v1", UKE_CMD, 1, {7, 1}, 1, "value=7"},
      {"uke_empty_v1", UKE_CMD, 1, {}, 3, ""},
      {"set_param_value_0_v1", SET_PARAM, 1, {0}, 1, "value=0"},
      {"set_param_two_bytes_v1", SET_PARAM, 1, {0, 0}, 3, ""},
      {"set_param_value_2_v2", SET_PARAM, 2, {2}, 3, ""},
      {"set_multiple_value_1_v2", SET_MULTIPLE_PARAM, 2, {1}, 1, "value=1"},
      {"set_event_value_1_v1", SET_EVENT, 1, {1}, 1, "value=1"},
      {"set_event_value_2_v1", SET_EVENT, 1, {2}, 3, ""},

      // Bridge table.
      {"brg_two_macs_v1", BRG_INFO, 1, Cat({{1, 0, 2}, kMac1, kMac2}), 1, "bsf=1 btei=0 n=2 020000000001 020000000002"},
      {"brg_two_macs_v2", BRG_INFO, 2, Cat({{1, 0, 2}, kMac1, kMac2}), 1, "bsf=1 btei=0 n=2 020000000001 020000000002"},
      {"brg_eleven_mac_bytes_v1", BRG_INFO, 1, Cat({{1, 0, 2}, kMac1, Repeat(5, 2)}), 3, ""},
      {"brg_count_past_end_v2", BRG_INFO, 2, Cat({{1, 0, 2}, kMac1, Repeat(5, 2)}), 3, "", false},
      {"brg_count_past_padding_v2", BRG_INFO, 2, {1, 7, 9}, 3, ""},
      {"brg_not_a_bridge_v1", BRG_INFO, 1, {0}, 1, "bsf=0 btei=0 n=0"},
      {"brg_bridge_flag_only_v1", BRG_INFO, 1, {1}, 3, ""},
      {"brg_empty_v1", BRG_INFO, 1, {}, 3, ""},

      // Network statistics: count x 10 < size.
      {"stats_word_split_v1", NW_STATS, 1, Cat({{1}, kStatsEntry}), 1,
       "n=1 {020000000001 tx=3,3,1,1c8 rx=0,0,0,123}"},
      {"stats_word_split_v2", NW_STATS, 2, Cat({{1}, kStatsEntry}), 1,
       "n=1 {020000000001 tx=3,3,1,1c8 rx=0,0,0,123}"},
      {"stats_count3_30_bytes_v1", NW_STATS, 1, Cat({{3}, Repeat(30, 0)}), 1, ""},
      {"stats_count3_30_bytes_v2", NW_STATS, 2, Cat({{3}, Repeat(30, 0)}), 1, ""},
      {"stats_count3_29_bytes_v1", NW_STATS, 1, Cat({{3}, Repeat(29, 0)}), 3, ""},
      {"stats_count3_29_bytes_v2", NW_STATS, 2, Cat({{3}, Repeat(29, 0)}), 3, "", false},
      {"stats_count_past_padding_v2", NW_STATS, 2, {200}, 3, ""},
      {"stats_empty_v1", NW_STATS, 1, {}, 3, ""},

      // Station information.
      {"sta_info_25_bytes_v1", APSTA_INFO, 1, Repeat(25, 0), 3, ""},
      {"sta_info_25_bytes_v2", APSTA_INFO, 2, Repeat(25, 0), 3, "", false},
      {"sta_info_33_bytes_v1", APSTA_INFO, 1, Cat({kSixWords, {0}, Le32(0x11223344), {3}, Text("abc")}), 1,
       kSixWordsText + "n=0 w6=11223344 text[3]=61626300 opt=0,0,0,0,0"},
      {"sta_info_33_bytes_v2", APSTA_INFO, 2, Cat({kSixWords, {0}, Le32(0x11223344), {3}, Text("abc")}), 1,
       kSixWordsText + "n=0 w6=11223344 text[3]=61626300 opt=0,0,0,0,0"},
      {"sta_info_all_optional_v1", APSTA_INFO, 1,
       Cat({kSixWords, {2, 7}, Le32(0xAABB), {9}, Le32(5), Le32(0x77), {4}, Text("v1.2"), Le32(0xA), Le32(0x12),
            Le32(0xC), {0xD, 0xE}}),
       1, kSixWordsText + "n=2 {7,aabb} {9,5} w6=77 text[4]=76312e32 opt=a,12,c,d,e"},
      {"sta_info_two_words_then_bytes_v1", APSTA_INFO, 1,
       Cat({kSixWords, {0}, Le32(1), {0}, Le32(0xA), Le32(0x12), {0xD, 0xE}}), 1,
       kSixWordsText + "n=0 w6=1 text[0]= opt=a,12,0,d,e"},
      {"sta_info_count_past_end_v1", APSTA_INFO, 1, Cat({kSixWords, {3}, Repeat(10, 0), Le32(0), {0}}), 3, ""},
      {"sta_info_count_past_padding_v2", APSTA_INFO, 2, Cat({kSixWords, {200}, Repeat(5, 0)}), 3, ""},
      {"sta_info_text_past_end_v1", APSTA_INFO, 1, Cat({kSixWords, {0}, Le32(0), {200}, Text("abc")}), 3, ""},
      {"sta_info_text_past_padding_v2", APSTA_INFO, 2, Cat({kSixWords, {0}, Le32(0), {200}, Text("abc")}), 3, ""},

      // Network information: count records of 19 bytes, then count MACs.
      {"nw_info_one_network_v1", NW_INFO, 1, Cat({{1}, kAvln, kMac2}), 1,
       "n=1 {01020304050607 080902 020000000001 000000 020000000002}"},
      {"nw_info_one_network_v2", NW_INFO, 2, Cat({{1}, kAvln, kMac2}), 1,
       "n=1 {01020304050607 080902 020000000001 000000 020000000002}"},
      {"nw_info_none_v1", NW_INFO, 1, {0}, 1, "n=0"},
      {"nw_info_second_macs_missing_v1", NW_INFO, 1, Cat({{2}, kAvln, kAvln, kMac1}), 3, ""},
      {"nw_info_second_macs_missing_v2", NW_INFO, 2, Cat({{2}, kAvln, kAvln, kMac1}), 3, ""},
      {"nw_info_empty_v1", NW_INFO, 1, {}, 3, ""},

      // New stations: 11 bytes plus the two texts per entry.
      {"newsta_one_v1", GET_NEWSTA, 1, Cat({{1}, kNewSta}), 1, "n=1 {020000000001 1 2 'abc' 'xy' 1}"},
      {"newsta_one_v2", GET_NEWSTA, 2, Cat({{1}, kNewSta}), 1, "n=1 {020000000001 1 2 'abc' 'xy' 1}"},
      {"newsta_none_v1", GET_NEWSTA, 1, {0}, 1, "n=0"},
      {"newsta_text_cut_to_64_v1", GET_NEWSTA, 1, Cat({{1}, kMac1, {0, 0}, {70}, Repeat(64, 'a'), Repeat(6, 'b'), {0}, {1}}), 1,
       "n=1 {020000000001 0 0 '" + std::string(64, 'a') + "' '' 1}"},
      {"newsta_text_past_end_v1", GET_NEWSTA, 1, Cat({{1}, kMac1, {0, 0}, {200}, Text("abc")}), 3, ""},
      {"newsta_text_past_padding_v2", GET_NEWSTA, 2, Cat({{1}, kMac1, {0, 0}, {200}, Text("abc")}), 3, ""},
      {"newsta_count_past_end_v1", GET_NEWSTA, 1, Cat({{5}, kNewSta}), 3, ""},
      {"newsta_second_entry_cut_v1", GET_NEWSTA, 1, Cat({{2}, kNewSta, kMac1, {0, 0, 0, 0}}), 3, ""},

      // Parameter read.
      {"get_param_three_u16_v1", GET_PARAM, 1, {2, 3, 0, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}, 1,
       "size=2 n=3 1234 5678 9abc"},
      {"get_param_three_u16_v2", GET_PARAM, 2, {2, 3, 0, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}, 1,
       "size=2 n=3 1234 5678 9abc"},
      {"get_param_u24_v1", GET_PARAM, 1, {3, 2, 0, 0xEF, 0xCD, 0xAB, 1, 0, 0}, 1, "size=3 n=2 abcdef 1"},
      {"get_param_u32_v1", GET_PARAM, 1, {4, 1, 0, 0x78, 0x56, 0x34, 0x12}, 1, "size=4 n=1 12345678"},
      {"get_param_item_size_5_v1", GET_PARAM, 1, {5, 1, 0, 1, 2, 3, 4, 5}, 3, ""},
      {"get_param_item_size_5_v2", GET_PARAM, 2, {5, 1, 0, 1, 2, 3, 4, 5}, 3, ""},
      {"get_param_item_size_0_v1", GET_PARAM, 1, {0, 2, 0, 1, 2}, 3, ""},
      {"get_param_count_0_v1", GET_PARAM, 1, {2, 0, 0}, 1, "size=2 n=0"},
      {"get_param_two_bytes_v1", GET_PARAM, 1, {2, 3}, 3, ""},
      {"get_param_count_past_end_v1", GET_PARAM, 1, {1, 0x10, 0, 1, 2, 3}, 3, ""},
      {"get_param_count_past_padding_v2", GET_PARAM, 2, {1, 0, 1, 1, 2, 3}, 3, ""},

      // Flash header.
      {"hdr_get_4_bytes_v1", HDR_GET, 1, {0x44, 0x33, 0x22, 0x11}, 1, "value=11223344"},
      {"hdr_get_8_bytes_v1", HDR_GET, 1, {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}, 3, ""},
      {"hdr_get_8_bytes_v2", HDR_GET, 2, {0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0}, 1, "value=11223344"},
      {"hdr_get_3_bytes_v2", HDR_GET, 2, {1, 2, 3}, 3, "", false},
      {"hdr_set_any_v1", HDR_SET, 1, {9, 9, 9}, 1, ""},
      {"hdr_set_empty_v1", HDR_SET, 1, {}, 1, ""},
      {"factory_reset_any_v2", FACTORY_RESET, 2, {0}, 1, ""},
      {"factory_reset_empty_v1", FACTORY_RESET, 1, {}, 1, ""},

      // Debug read.
      {"debug_three_bytes_v1", GET_DEBUG, 1, {3, 0, 0xAA, 0xBB, 0xCC}, 1, "len=3 aabbcc"},
      {"debug_three_bytes_v2", GET_DEBUG, 2, {3, 0, 0xAA, 0xBB, 0xCC}, 1, "len=3 aabbcc"},
      {"debug_no_data_v1", GET_DEBUG, 1, {0, 0}, 1, "len=0 "},
      {"debug_one_byte_v1", GET_DEBUG, 1, {3}, 3, ""},
      {"debug_length_past_end_v1", GET_DEBUG, 1, {0x10, 0, 1, 2}, 3, ""},
      {"debug_length_past_padding_v2", GET_DEBUG, 2, {0, 1, 1, 2}, 3, ""},

      // Traffic generator.
      {"loopback_counters_v1", LOOPBACK, 1, Cat({{1, 0xFF, 0xFF}, Le32(1), Le32(2), Le32(3), Le32(4), Le32(5)}), 1,
       "code=1 word=ffff 1 2 3 4 5"},
      {"loopback_counters_v2", LOOPBACK, 2, Cat({{1, 0xFF, 0xFF}, Le32(1), Le32(2), Le32(3), Le32(4), Le32(5)}), 1,
       "code=1 word=ffff 1 2 3 4 5"},
      {"loopback_value_v1", LOOPBACK, 1, {1, 5, 0, 0x34, 0x12}, 1, "code=1 word=5 1234 0 0 0 0"},
      {"loopback_value_v2", LOOPBACK, 2, {1, 5, 0, 0x34, 0x12}, 1, "code=1 word=5 1234 0 0 0 0"},
      {"loopback_counters_cut_v1", LOOPBACK, 1, Cat({{1, 0xFF, 0xFF}, Repeat(10, 0)}), 3, ""},
      {"loopback_word_cut_v1", LOOPBACK, 1, {1, 5}, 3, ""},
      {"loopback_one_byte_v1", LOOPBACK, 1, {1}, 3, ""},

      // Channel monitor: at least 10 bytes.
      {"chmon_10_bytes_v1", CHANNEL_MONITOR, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, "0102 030405060708 9 a"},
      {"chmon_10_bytes_v2", CHANNEL_MONITOR, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, "0102 030405060708 9 a"},
      {"chmon_9_bytes_v1", CHANNEL_MONITOR, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, ""},
      {"chmon_9_bytes_v2", CHANNEL_MONITOR, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, "", false},
  };
}

// One test per message (its rows of the table), so that a failure names the message and each row
// says which it was.
class N3ConfirmExamples : public ::testing::TestWithParam<int> {};

// Runs only the table rows of the message under test. Text is compared only for confirms with a
// non-empty expected text; rows such as stats_count3_30_bytes check the status alone.
TEST_P(N3ConfirmExamples, ParseAsExpected) {
  int rows = 0;
  for (const Case& c : Cases()) {
    if (c.msg != GetParam()) continue;
    ++rows;
    SCOPED_TRACE(c.name);
    // The row's payload is wrapped as a packet of the message's confirm type, in the row's version
    // and with the row's padding.
    TRxPacket rx = Confirm(n3msg::CnfType(c.msg), c.payload, c.mmv, c.pad);
    n3msg::Parsed p = ParseAndDescribe(c.msg, true, rx, c.mmv);
    // L2ResultStatusName puts the status into words in the failure message, so a wrong status
    // reads as its name, not a bare number.
    EXPECT_EQ(p.status, c.status) << L2ResultStatusName(p.status);
    if (c.status == L2_RESULT_CNF && !c.text.empty()) {
      EXPECT_EQ(p.text, c.text);
    }
  }
  // Every message number from 0 to kMsgCount - 1 gets a test. A new message without table rows
  // therefore fails here instead of passing silently.
  EXPECT_GT(rows, 0) << "no worked example for this message";
}

// Lists every message number, from 0 up to but not including kMsgCount.
std::vector<int> AllMsgs() {
  std::vector<int> out;
  for (int m = 0; m < n3msg::kMsgCount; ++m) out.push_back(m);
  return out;
}

// Test names come from MsgName, so a failing instance names its message.
INSTANTIATE_TEST_SUITE_P(Table, N3ConfirmExamples, ::testing::ValuesIn(AllMsgs()),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(n3msg::MsgName(info.param)); });

// The answers every parser judges alike, for every message under both versions: no answer, an error
// confirm (whole and truncated), another type, a packet whose type was never set.
class N3ConfirmCommon : public ::testing::TestWithParam<int> {};

TEST_P(N3ConfirmCommon, SharedAnswers) {
  int m = GetParam();
  // Each shared answer is tried under both versions, because version 2 pads short payloads.
  for (uint8_t mmv : {1, 2}) {
    SCOPED_TRACE(mmv == 1 ? "version 1" : "version 2");
    // A default packet passed with answered false must report no answer, whatever the message.
    TRxPacket none;
    EXPECT_EQ(ParseAndDescribe(m, false, none, mmv).status, L2_RESULT_NO_ANSWER);

    // The expected text shows the first two bytes as given and the last two read low byte first,
    // as 0x1234.
    TRxPacket err = Confirm(MMTYPE_APL2C_ERROR_CNF, {0xA1, 0xB2, 0x34, 0x12}, mmv);
    n3msg::Parsed p = ParseAndDescribe(m, true, err, mmv);
    EXPECT_EQ(p.status, L2_RESULT_ERROR_CNF);
    EXPECT_EQ(p.text, "err=a1b2:1234");

    // Padding is off, so even under version 2 only two bytes arrive. This is shorter than the four
    // the error confirm carries, so the answer is unexpected.
    TRxPacket short_err = Confirm(MMTYPE_APL2C_ERROR_CNF, {0xA1, 0xB2}, mmv, false);
    EXPECT_EQ(ParseAndDescribe(m, true, short_err, mmv).status, L2_RESULT_UNEXPECTED);

    // A type four above the confirm type, with 40 bytes, so that size can never be why it is
    // refused.
    TRxPacket other = Confirm(static_cast<uint16_t>(n3msg::CnfType(m) + 4), Bytes(40, 1), mmv);
    EXPECT_EQ(ParseAndDescribe(m, true, other, mmv).status, L2_RESULT_UNEXPECTED);

    // answered is true but the packet's type was never set, which counts as unexpected, not as no
    // answer.
    TRxPacket untyped;
    EXPECT_EQ(ParseAndDescribe(m, true, untyped, mmv).status, L2_RESULT_UNEXPECTED);
  }
}

INSTANTIATE_TEST_SUITE_P(AllMessages, N3ConfirmCommon, ::testing::ValuesIn(AllMsgs()),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(n3msg::MsgName(info.param)); });

// 0xF9C8 is 1111 1001 1100 1000 in binary. Its low nine bits give 0x1C8; bit 11 gives 1; bits
// 12-13 give 3 and bits 14-15 give 3, matching the expected fields.
TEST(N3ConfirmParsers, StatsWordSplitsIntoItsFields) {
  uint8_t b14, b12, b11;
  uint16_t rate;
  SplitNwStatsWord(0xF9C8, &b14, &b12, &b11, &rate);
  EXPECT_EQ(rate, 0x1C8);
  EXPECT_EQ(b11, 1);
  EXPECT_EQ(b12, 3);
  EXPECT_EQ(b14, 3);
}

// Values outside the table are formatted with their number, as in "Unknown (9)".
TEST(N3ConfirmParsers, StatusNamesComeFromOneTable) {
  EXPECT_STREQ(L2ResultStatusName(0), "no answer");
  EXPECT_STREQ(L2ResultStatusName(1), "confirm");
  EXPECT_STREQ(L2ResultStatusName(2), "error confirm");
  EXPECT_STREQ(L2ResultStatusName(3), "unexpected answer");
  EXPECT_STREQ(L2ResultStatusName(9), "Unknown (9)");
}

TEST(N3ConfirmParsers, FailedParseLeavesNothingToFree) {
  // A list confirm that fails half-way keeps no entries, so a caller's release call is harmless.
  TRxPacket rx = Confirm(n3msg::CnfType(n3msg::GET_NEWSTA), Cat({{2}, kNewSta, kMac1, {0, 0, 200}}), 1);
  tS_APCM_GET_NEWSTA_Result r;
  Parse_APCM_GET_NEWSTA_CNF(true, rx, 1, &r);
  EXPECT_EQ(r.status, L2_RESULT_UNEXPECTED);
  EXPECT_EQ(r.cnf.count, 0);
  EXPECT_EQ(r.cnf.list, nullptr);
  Free_APCM_GET_NEWSTA_CNF(&r.cnf);
}

// Only one text byte arrives, but indexes 1 and 3 must be zero, so the buffer holds at least four
// bytes. Free must then reset both the pointer and the length.
TEST(N3ConfirmParsers, StationInfoTextHasNoTerminatorOfItsOwnButRoomForFour) {
  TRxPacket rx = Confirm(n3msg::CnfType(n3msg::APSTA_INFO),
                         Cat({kSixWords, {0}, Le32(0), {1}, Text("Z")}), 1);
  tS_APSTA_INFO_Result r;
  Parse_APSTA_INFO_CNF(true, rx, 1, &r);
  ASSERT_EQ(r.status, L2_RESULT_CNF);
  ASSERT_EQ(r.cnf.text_length, 1);
  EXPECT_EQ(r.cnf.text[0], 'Z');
  EXPECT_EQ(r.cnf.text[1], 0);
  EXPECT_EQ(r.cnf.text[3], 0);
  Free_APSTA_INFO_CNF(&r.cnf);
  EXPECT_EQ(r.cnf.text, nullptr);
  EXPECT_EQ(r.cnf.text_length, 0);
}

}  // namespace
