// The station, network, firmware, parameter and debug messages end to end with the simulated
// adapter on a veth pair, under both message versions: authentication with the right and a wrong
// device password, every message's exchange, a parameter write long enough to be fragmented, a
// parameter written and read back, QoS rules written and read back, and a fragmented indication.
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "l2driver_qos.h"
#include "main.h"
#include "n3/apchannel_monitor.h"
#include "n3/apcm_authorize.h"
#include "n3/apcm_brg_info.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apcm_set_key.h"
#include "n3/apcm_sta_coredump.h"
#include "n3/apcm_sta_restart.h"
#include "n3/apcm_uke_cmd.h"
#include "n3/apfw_factory_reset.h"
#include "n3/apfw_get_debug.h"
#include "n3/apfw_get_param.h"
#include "n3/apfw_hdr_cfg_param.h"
#include "n3/apfw_loopback_traffic.h"
#include "n3/apfw_set_event.h"
#include "n3/apfw_set_multiple_param.h"
#include "n3/apfw_set_param.h"
#include "n3/apl2c_auth.h"
#include "n3/apsta_info.h"
#include "n3/coredump.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_extra_frames.h"
#include "support/simadapter/sim_messages.h"

namespace {

using simadapter::Bytes;
using simadapter::Mac;

const Mac kSta = {0x02, 0x5A, 0x00, 0x00, 0x00, 0x31};
const char* kStaText = "02:5a:00:00:00:31";
const char* kHostText = "02:00:00:00:ab:01";
const Mac kHost = {0x02, 0x00, 0x00, 0x00, 0xAB, 0x01};
const char* kPassword = "THE-STATION-PASSWORD";

// Each test runs once per message version: the suite is instantiated below with the parameter 1
// and 2, and SetUp passes it to the driver before the connection is opened.
class N3MessagesSim : public ::testing::TestWithParam<uint8_t> {
 protected:
  // The order matters: the veth pair must exist before its host end gets kHostText and before the
  // adapter binds to n3a0. The message set is installed and the extra-frame helper attached before
  // Start, so the adapter answers from the first frame on. The driver is initialised, given its
  // timeout and version, and only then opened.
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    pair_ = std::make_unique<testsupport::VethPair>("n3h0", "n3a0");
    testsupport::VethPair::SetMac("n3h0", kHostText);
    sim_ = std::make_unique<simadapter::SimAdapter>("n3a0");
    sim_->AddStation(kSta, kPassword);
    messages_.Install(*sim_);
    extra_ = std::make_unique<simadapter::ExtraFrames>(*sim_, "n3a0");
    std::string why;
    ASSERT_TRUE(sim_->Start(&why)) << why;
    ASSERT_TRUE(extra_->Start(&why)) << why;
    ASSERT_NE(l2driver_ini(), nullptr);
    // Uses the same value TearDown restores, so a timeout shortened by an earlier test does not
    // carry into this one's exchanges.
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_set_mmv(GetParam());
    ASSERT_TRUE(l2driver_open_by_MAC(kHostText, kStaText, kPassword));
  }
  // Teardown runs in reverse of SetUp. The driver is closed while the adapter still answers. The
  // version goes back to 2 whatever this instance used. extra_ was built on *sim_ and is destroyed
  // before it, and the veth pair goes last.
  void TearDown() override {
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    l2driver_close();
    l2driver_set_mmv(2);
    extra_.reset();
    sim_.reset();
    pair_.reset();
  }

  std::unique_ptr<testsupport::VethPair> pair_;
  simadapter::MessageSet messages_;  // outlives the adapter's capture
  std::unique_ptr<simadapter::SimAdapter> sim_;
  std::unique_ptr<simadapter::ExtraFrames> extra_;
};

TEST_P(N3MessagesSim, AuthenticationWithTheRightAndAWrongPassword) {
  tS_APL2C_AUTH_REQ req;
  std::memcpy(req.host_mac, kHost.data(), 6);
  std::memcpy(req.sta_mac, kSta.data(), 6);
  // With the right password the request is confirmed and the adapter records the host that asked.
  EXPECT_TRUE(Exec_APL2C_AUTH(req));
  // A slow machine may make the request go out again (another try): every try names this host.
  ASSERT_GE(messages_.AuthenticatedHosts().size(), 1u);
  for (const auto& host : messages_.AuthenticatedHosts()) EXPECT_EQ(host, kHost);

  // The count is taken now so that a failed exchange under version 1 can be shown to add no
  // authenticated host.
  const size_t before = messages_.AuthenticatedHosts().size();
  // Opening with a wrong password still succeeds here; the mismatch shows only once a message is
  // exchanged.
  ASSERT_TRUE(l2driver_open_by_MAC(kHostText, kStaText, "NOT-THE-STATION-PASSWORD"));
  if (GetParam() == 1) {
    // Under version 1 the station cannot open the request: no answer after the five (shortened) tries.
    TL2Layer::SetTimeoutOverrideForTesting(30);
    EXPECT_FALSE(Exec_APL2C_AUTH(req));
    EXPECT_EQ(messages_.AuthenticatedHosts().size(), before);
  } else {
    EXPECT_TRUE(Exec_APL2C_AUTH(req));  // version 2 is plain: the password plays no part
  }
}

TEST_P(N3MessagesSim, StationAndNetworkMessages) {
  tS_APCM_AUTHORIZE_BASE_REQ base{};
  std::memcpy(base.sta_mac, kSta.data(), 6);
  tS_APCM_AUTHORIZE_Result auth;
  // The adapter is told to put 3 in its authorize confirm, so auth.value == 3 proves the field was
  // read from the reply.
  messages_.SetValueByte(simadapter::MessageSet::kAuthorize, 3);
  Exec_APCM_AUTHORIZE_USING_CURRENT_AUTH_INFO(base, 1, &auth);
  EXPECT_EQ(auth.status, L2_RESULT_CNF);
  EXPECT_EQ(auth.value, 3);

  tS_APCM_SET_KEY_Result key;
  Exec_APCM_SET_KEY_USE_DEFAULT_NID(tS_APCM_SET_KEY_USE_DEFAULT_NID_REQ{{1}, 0}, &key);
  EXPECT_EQ(key.status, L2_RESULT_CNF);
  tS_APCM_STA_RESTART_Result restart;
  Exec_APCM_STA_RESTART(&restart);
  EXPECT_EQ(restart.status, L2_RESULT_CNF);
  EXPECT_EQ(restart.value, 0);
  tS_APCM_STA_COREDUMP_Result dump;
  Exec_APCM_STA_COREDUMP(&dump);
  EXPECT_EQ(dump.status, L2_RESULT_CNF);
  tS_APCM_UKE_CMD_Result uke;
  Exec_APCM_UKE_CMD(1, &uke);
  EXPECT_EQ(uke.status, L2_RESULT_CNF);

  tS_APSTA_INFO_Result info;
  Exec_APSTA_INFO(&info);
  ASSERT_EQ(info.status, L2_RESULT_CNF);
  // Each expected value is what the simulated station-info reply carries; the text ends with the
  // last two bytes of kSta.
  EXPECT_EQ(info.cnf.word[0], 8u);
  EXPECT_EQ(info.cnf.count, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(info.cnf.text), info.cnf.text_length), "SIMADAPTER-00:31");
  EXPECT_EQ(info.cnf.opt_word1, 0x202u);
  EXPECT_EQ(info.cnf.opt_byte1, 5);
  // Each confirm that carries a list or buffer is released with its Free call once it has been
  // checked.
  Free_APSTA_INFO_CNF(&info.cnf);

  tS_APCM_NW_INFO_Result nw;
  Exec_APCM_NW_INFO(0, 0, &nw);
  ASSERT_EQ(nw.status, L2_RESULT_CNF);
  ASSERT_EQ(nw.cnf.count, 1);
  EXPECT_EQ(nw.cnf.list->nid[0], 0xB0);
  EXPECT_EQ(nw.cnf.list->sta_role, 2);
  Free_APCM_NW_INFO_CNF(&nw.cnf);

  tS_APCM_NW_STATS_Result stats;
  // The first byte 0xB0 matches the NID that the network-info exchange above reports.
  const uint8_t nid[7] = {0xB0, 0xF2, 0xE6, 0x95, 0x66, 0x6B, 0x03};
  Exec_APCM_NW_STATS(0, nid, &stats);
  ASSERT_EQ(stats.status, L2_RESULT_CNF);
  ASSERT_EQ(stats.cnf.count, 1);
  EXPECT_EQ(stats.cnf.list->tx_rate, 0x1C8);
  EXPECT_EQ(stats.cnf.list->rx_rate, 0x123);
  Free_APCM_NW_STATS_CNF(&stats.cnf);

  tS_APCM_BRG_INFO_Result brg;
  Exec_APCM_BRG_INFO(&brg);
  ASSERT_EQ(brg.status, L2_RESULT_CNF);
  EXPECT_EQ(brg.cnf.count, 2);
  Free_APCM_BRG_INFO_CNF(&brg.cnf);

  tS_APCM_GET_NEWSTA_Result newsta;
  Exec_APCM_GET_NEWSTA(&newsta);
  ASSERT_EQ(newsta.status, L2_RESULT_CNF);
  ASSERT_EQ(newsta.cnf.count, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(newsta.cnf.list->text1), newsta.cnf.list->text1_length), "Kitchen");
  EXPECT_EQ(newsta.cnf.list->byte3, 1u);
  // The two new-station entries form a linked list through next: byte3 is 1 on the first and 0 on
  // the second.
  EXPECT_EQ(newsta.cnf.list->next->byte3, 0u);
  Free_APCM_GET_NEWSTA_CNF(&newsta.cnf);
}

TEST_P(N3MessagesSim, FirmwareAndDebugMessages) {
  tS_APFW_HDR_CFG_PARAM_SET_REQ hdr{};
  hdr.offset = 8;
  hdr.length = 6;
  hdr.has_bytes = 1;
  const uint8_t mac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::memcpy(hdr.bytes, mac, 6);
  tS_APFW_HDR_CFG_PARAM_SET_Result hs;
  Exec_APFW_HDR_CFG_PARAM_SET(hdr, &hs);
  EXPECT_EQ(hs.status, L2_RESULT_CNF);
  Bytes header = messages_.Header(kSta);
  EXPECT_EQ(Bytes(header.begin() + 8, header.begin() + 14), Bytes(mac, mac + 6));
  tS_APFW_HDR_CFG_PARAM_GET_Result hg;
  // Reads 4 bytes back from offset 8 as a little-endian word: the bytes 02 11 22 33 give
  // 0x33221102.
  Exec_APFW_HDR_CFG_PARAM_GET(8, 4, &hg);
  EXPECT_EQ(hg.status, L2_RESULT_CNF);
  EXPECT_EQ(hg.value, 0x33221102u);

  tS_APFW_GET_DEBUG_REQ dreq{};
  dreq.operation = 4;
  dreq.length = 1;
  dreq.data[0] = 2;
  tS_APFW_GET_DEBUG_Result dbg;
  Exec_APFW_GET_DEBUG(dreq, &dbg);
  ASSERT_EQ(dbg.status, L2_RESULT_CNF);
  // The reply is four fixed bytes followed by a byte equal to the requested operation, 4.
  EXPECT_EQ(Bytes(dbg.cnf.data, dbg.cnf.data + dbg.cnf.length), (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 4}));
  Free_APFW_GET_DEBUG_CNF(&dbg.cnf);

  tS_APFW_SET_EVENT_Result ev;
  Exec_APFW_SET_EVENT(tS_APFW_SET_EVENT_REQ{1, 0, {}}, &ev);
  EXPECT_EQ(ev.status, L2_RESULT_CNF);

  tS_APFW_LOOPBACK_TRAFFIC_Result lb;
  // The same lb is reused for the second request, so each set of checks reads only the latest
  // confirm.
  Exec_APFW_LOOPBACK_TRAFFIC(tS_APFW_LOOPBACK_TRAFFIC_REQ{0xFFFF, 0, {}, 0, 0, 50}, &lb);
  ASSERT_EQ(lb.status, L2_RESULT_CNF);
  EXPECT_EQ(lb.word, 0xFFFF);
  EXPECT_EQ(lb.counters[4], 5000u);
  Exec_APFW_LOOPBACK_TRAFFIC(tS_APFW_LOOPBACK_TRAFFIC_REQ{100, 0, {}, 0, 0, 1400}, &lb);
  ASSERT_EQ(lb.status, L2_RESULT_CNF);
  EXPECT_EQ(lb.counters[0], 1400u);

  // The confirm echoes the request: bytes2_7[5] is the last MAC byte 0x09, and byte8 is the 7 that
  // was sent.
  tS_APCHANNEL_MONITOR_REQ cm{0, 0, {0x02, 0x5A, 0, 0, 0, 0x09}, 7, 1, 1000};
  tS_APCHANNEL_MONITOR_Result cmr;
  Exec_APCHANNEL_MONITOR(cm, &cmr);
  ASSERT_EQ(cmr.status, L2_RESULT_CNF);
  EXPECT_EQ(cmr.bytes2_7[5], 0x09);
  EXPECT_EQ(cmr.byte8, 7u);
  Exec_APCHANNEL_MONITOR_SNIFFER(tS_APCHANNEL_MONITOR_SNIFFER_REQ{0, 5, {}, 0}, &cmr);
  EXPECT_EQ(cmr.status, L2_RESULT_CNF);
  EXPECT_EQ(cmr.byte8, 15u);

  // core starts at 0, so reading 1 shows that the call wrote it.
  uint32_t core = 0;
  Exec_COREDUMP(&core);
  EXPECT_EQ(core, 1u);

  // A parameter the adapter does not have is refused with an error confirm.
  tS_APFW_GET_PARAM_Result missing;
  Exec_APFW_GET_PARAM(0x7777, &missing);
  EXPECT_EQ(missing.status, L2_RESULT_ERROR_CNF);
  EXPECT_EQ(missing.error_cnf.code, 3);

  tS_APFW_FACTORY_RESET_Result reset;
  Exec_APFW_FACTORY_RESET(1, &reset);
  EXPECT_EQ(reset.status, L2_RESULT_CNF);
}

// 2000 bytes do not fit in one frame, so the driver must send fragments; the helper counts how
// many requests it reassembled.
TEST_P(N3MessagesSim, FragmentedParameterWriteLandsWhole) {
  std::vector<uint8_t> values(2000);
  // The value is (i*7+1) mod 256, e.g. 1, 8, 15, ..., and i=37 gives 260 mod 256 = 4. A lost or
  // reordered fragment therefore shows up as wrong bytes.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 7 + 1);
  tS_APFW_SET_PARAM_Result r;
  Exec_APFW_SET_U8_PARAM(0x0123, 1, static_cast<uint16_t>(values.size()), values.data(), &r);
  ASSERT_EQ(r.status, L2_RESULT_CNF);
  EXPECT_EQ(r.value, 0);
  EXPECT_EQ(extra_->ReassembledRequests(), 1u);  // it did travel in fragments
  simadapter::FlashParam stored;
  // Reads the adapter's stored parameter directly, not through the driver, so the check does not
  // depend on the read path.
  ASSERT_TRUE(messages_.GetParam(kSta, 0x0123, &stored));
  EXPECT_EQ(stored.count, 2000);
  EXPECT_EQ(stored.raw, Bytes(values.begin(), values.end()));
}

TEST_P(N3MessagesSim, SmallParameterWrittenAndReadBack) {
  const uint16_t values[] = {0x1234, 0xABCD, 0x0001, 0xFFFF};
  tS_APFW_SET_PARAM_Result w;
  Exec_APFW_SET_U16_PARAM(0x0042, 2, 4, values, &w);
  ASSERT_EQ(w.status, L2_RESULT_CNF);
  // Four 16-bit values fit in one frame, so nothing is reassembled.
  EXPECT_EQ(extra_->ReassembledRequests(), 0u);
  tS_APFW_GET_PARAM_Result r;
  Exec_APFW_GET_PARAM(0x0042, &r);
  ASSERT_EQ(r.status, L2_RESULT_CNF);
  EXPECT_EQ(r.cnf.item_size, 2u);
  ASSERT_EQ(r.cnf.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.cnf.values[i], values[i]) << i;
  Free_APFW_GET_PARAM_CNF(&r.cnf);

  // Several parameters in one message.
  const uint32_t a[] = {9}, b[] = {0x11223344, 0x55667788};
  // Entries are chained through their first field: ea → eb → null. The request passes the count 2
  // and the head &ea.
  tS_APFW_MULTIPLE_PARAM_Entry eb{nullptr, 0x0051, 4, 2, b};
  tS_APFW_MULTIPLE_PARAM_Entry ea{&eb, 0x0050, 1, 1, a};
  tS_APFW_SET_PARAM_Result m;
  Exec_APFW_SET_MULTIPLE_PARAM({2, &ea}, &m);
  ASSERT_EQ(m.status, L2_RESULT_CNF);
  // r is reused after its confirm has been freed.
  Exec_APFW_GET_PARAM(0x0051, &r);
  ASSERT_EQ(r.status, L2_RESULT_CNF);
  ASSERT_EQ(r.cnf.count, 2);
  EXPECT_EQ(r.cnf.values[1], 0x55667788u);
  Free_APFW_GET_PARAM_CNF(&r.cnf);
}

TEST_P(N3MessagesSim, QoSRulesWrittenAndReadBack) {
  st_QoSRuleNoDiag rules[2] = {};
  rules[0].priority = 3;
  // Rule 0 has two classifier ids (0, 6) and 10 value bytes; rule 1 has one id (18) and 2 bytes.
  // Unused ids are 0xFF.
  rules[0].classifier = {2, {0, 6, 0xFF, 0xFF}, 10, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55, 192, 168, 1, 7}};
  rules[1].priority = 6;
  rules[1].classifier = {1, {18, 0xFF, 0xFF, 0xFF}, 2, {0x2E, 0xFC}};
  // The unused tail of each 16-byte value field is filled with 0xFF, so the whole-field memcmp
  // below expects the same padding back.
  for (st_QoSRuleNoDiag& r : rules)
    std::memset(r.classifier.values + r.classifier.value_length, 0xFF, 16 - r.classifier.value_length);
  // The same selector is used for set, get and clear, so all three act on one rule set.
  const tS_l2driver_QoS_ParameterSel sel{0, 0x0300};
  ASSERT_EQ(l2driver_SetQoSRules(sel, 2, rules), QOS_DONE);

  // The buffer holds kQoSMaxRules entries, and that capacity is passed along with it.
  st_QoSRuleNoDiag back[kQoSMaxRules];
  uint32_t count = 0;
  ASSERT_TRUE(l2driver_GetQoSRules(sel, &count, back, kQoSMaxRules));
  ASSERT_EQ(count, 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back[i].priority, rules[i].priority);
    EXPECT_EQ(back[i].classifier.count, rules[i].classifier.count);
    EXPECT_EQ(back[i].classifier.value_length, rules[i].classifier.value_length);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(back[i].classifier.ids[k], rules[i].classifier.ids[k]);
    EXPECT_EQ(0, std::memcmp(back[i].classifier.values, rules[i].classifier.values, 16));
  }

  // After clearing, a fresh read must report no rules at all.
  ASSERT_TRUE(l2driver_ClearQoSRules(sel));
  ASSERT_TRUE(l2driver_GetQoSRules(sel, &count, back, kQoSMaxRules));
  EXPECT_EQ(count, 0u);
}

// Indication subscribers: plain function pointers, so their state is global.
std::mutex g_indMutex;
// g_plain keeps each plain payload; g_richSources keeps only the 6-byte source address from each
// rich delivery. Both are guarded by g_indMutex.
std::vector<Bytes> g_plain;
std::vector<Mac> g_richSources;

// Copies the bytes under the lock while the call lasts; the test thread reads them only through a
// copy.
void OnPlain(const uint8_t* data, uint16_t length) {
  std::lock_guard<std::mutex> lock(g_indMutex);
  g_plain.emplace_back(data, data + length);
}
void OnRich(const uint8_t*, uint16_t, const uint8_t* src) {
  std::lock_guard<std::mutex> lock(g_indMutex);
  Mac m;
  std::memcpy(m.data(), src, 6);
  g_richSources.push_back(m);
}

// A second indication of three fragments follows the first: the queue thread takes the frames in
// the order they came, so once it is delivered everything the first one's fragments gave has been.
TEST_P(N3MessagesSim, IndicationOfThreeFragmentsIsDeliveredOnce) {
  {
    std::lock_guard<std::mutex> lock(g_indMutex);
    g_plain.clear();
    g_richSources.clear();
  }
  Suscribe_APCHANNEL_MONITOR_IND(&OnPlain);
  Suscribe_Rich_APCHANNEL_MONITOR_IND(&OnRich);
  // [message id][one more byte][payload]; 0xFF at body byte 2 marks a contiguous payload.
  Bytes payloads[2];
  for (int n = 0; n < 2; ++n) {
    // The body is 1200 bytes: 3 header bytes plus 1197 payload bytes, which the fragment sizes
    // 500+500+200 cover exactly. The payload kept for comparison starts at body byte 2, so it
    // includes the 0xFF marker (1198 bytes).
    Bytes body = {0x00, 0x00, 0xFF};
    // The first payload counts up (truncated to a byte) and the second counts down from 0xFF, so
    // neither can pass for the other.
    for (int i = 0; i < 1197; ++i) body.push_back(static_cast<uint8_t>(n == 0 ? i : 0xFF - i));
    payloads[n].assign(body.begin() + 2, body.end());
    // A distinct sequence number for each indication (0x21, 0x22) keeps their fragments apart.
    const uint8_t sequence = static_cast<uint8_t>(0x21 + n);
    for (const Bytes& f :
         simadapter::ExtraFrames::Fragments(kHost, kSta, GetParam(), 0xA042, sequence, body, {500, 500, 200}))
      ASSERT_TRUE(extra_->Send(f));
  }

  // Polls every 10 ms for up to a minute. Each pass copies the vectors under the lock, so
  // callbacks are not held up while the test checks them.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  std::vector<Bytes> plain;
  std::vector<Mac> sources;
  bool both = false;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(g_indMutex);
      plain = g_plain;
      sources = g_richSources;
    }
    // both is assigned before the deadline test, so a pass that succeeds just at the deadline
    // still counts as success.
    if ((both = plain.size() >= 2 && sources.size() >= 2) || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Unsubscribing before the checks stops later deliveries from changing the outcome.
  Unsubscribe_APCHANNEL_MONITOR_IND(&OnPlain);
  Unsubscribe_Rich_APCHANNEL_MONITOR_IND(&OnRich);
  EXPECT_TRUE(both) << "waited a minute for two indications to each subscriber";
  // Each delivery by what it carried.
  std::vector<std::string> delivered;
  for (const Bytes& p : plain)
    delivered.push_back(p == payloads[0] ? "first" : p == payloads[1] ? "second" : std::to_string(p.size()) + " bytes");
  EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second"}));
  // The rich subscriber must see the station as the source of both indications.
  EXPECT_EQ(sources, (std::vector<Mac>{kSta, kSta}));
}

// Names the instances v1 and v2 after the version byte.
INSTANTIATE_TEST_SUITE_P(Versions, N3MessagesSim, ::testing::Values(uint8_t{1}, uint8_t{2}),
                         [](const ::testing::TestParamInfo<uint8_t>& i) { return "v" + std::to_string(i.param); });

}  // namespace
