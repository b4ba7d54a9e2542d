// The simulated adapter's decisions on single frames, without a capture: keys, versions, stations and
// each fault switch.
#include <gtest/gtest.h>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_restart.h"
#include "support/simadapter/sim_station_services.h"

namespace {

using namespace simadapter;

const Mac kHost = {0x02, 0, 0, 0, 0, 0x01};
const Mac kSta1 = {0x02, 0x11, 0x22, 0x33, 0x44, 0x01};
const Mac kSta2 = {0x02, 0x11, 0x22, 0x33, 0x44, 0x02};
constexpr uint16_t kInfo = 0xA04C;

// Each test gets a fresh adapter with two stations, each known by its own password.
struct SimProcess : ::testing::Test {
  SimAdapter sim{"unused0"};
  void SetUp() override {
    sim.AddStation(kSta1, "PASS-WORD-ONE-1111");
    sim.AddStation(kSta2, "PASS-WORD-TWO-2222");
  }
  // Hands the bytes straight to ProcessFrame and returns what it would send, each entry holding a
  // frame and the time it is due.
  std::vector<SimAdapter::Outgoing> Send(const Bytes& frame) { return sim.ProcessFrame(frame.data(), frame.size()); }
  // Decodes a version-1 answer with the given password: its type, id and payload.
  static bool OpenAnswer(const Bytes& f, const std::string& pw, uint16_t* type, uint8_t* id, Bytes* payload) {
    FrameHeader h;
    if (!ParseFrameHeader(f.data(), f.size(), &h)) return false;
    *type = h.type;
    const uint8_t* body = f.data() + h.body_offset;
    size_t n = f.size() - h.body_offset;
    // The first 16 body bytes are passed apart from the rest, which must be whole 16-byte blocks.
    // For example, a 48-byte body leaves 32 bytes, two blocks; a 40-byte body is refused.
    if (n < 32 || (n - 16) % 16) return false;
    Bytes plain = CbcDecrypt(SessionKey(pw), body, body + 16, n - 16);
    return ParsePlainBodyV1(plain, id, payload);
  }
};

TEST_F(SimProcess, AnswersEachStationWithItsOwnKeyAndTheFactoryPhrase) {
  for (const auto& c : {std::make_pair(kSta1, std::string("PASS-WORD-ONE-1111")),
                        std::make_pair(kSta2, std::string("PASS-WORD-TWO-2222")),
                        std::make_pair(kSta2, std::string(kFactoryPhrase))}) {
    auto out = Send(BuildRequestFrame(c.first, kHost, 1, kInfo, 7, {}, c.second));
    ASSERT_EQ(out.size(), 1u);
    const Bytes& f = out[0].frame;
    EXPECT_TRUE(std::equal(kHost.begin(), kHost.end(), f.begin()));
    EXPECT_TRUE(std::equal(c.first.begin(), c.first.end(), f.begin() + 6));
    uint16_t type;
    uint8_t id;
    Bytes payload;
    ASSERT_TRUE(OpenAnswer(f, c.second, &type, &id, &payload));
    EXPECT_EQ(type, kInfo + 1);
    EXPECT_EQ(id, 7);
    // A real information answer, not an empty confirmation.
    EXPECT_GT(payload.size(), 25u);
  }
  EXPECT_TRUE(sim.Log().back().with_factory_key);
}

TEST_F(SimProcess, NoAnswerWithoutAValidCrc) {
  // kSta1's request sealed with kSta2's password.
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, "PASS-WORD-TWO-2222")).empty());
  sim.RefuseFactoryPhrase(kSta1, true);
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, kFactoryPhrase)).empty());
  EXPECT_EQ(sim.CountUnopened(), 2u);
  // Other stations, truncated frames, unknown types: silence.
  EXPECT_TRUE(Send(BuildRequestFrame({2, 9, 9, 9, 9, 9}, kHost, 2, kInfo, 7, {}, "")).empty());
  Bytes f = BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, "PASS-WORD-ONE-1111");
  // Cut to 40 bytes, so the frame is incomplete.
  f.resize(40);
  EXPECT_TRUE(Send(f).empty());
  // A version-2 request of a type with no handler.
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 2, 0xA0FC, 7, {}, "")).empty());
}

TEST_F(SimProcess, VersionTwoIsPlainAndPadded) {
  auto out = Send(BuildRequestFrame(kSta1, kHost, 2, kInfo, 9, {}, ""));
  ASSERT_EQ(out.size(), 1u);
  const Bytes& f = out[0].frame;
  // Byte 14, right after the two addresses and the two bytes that follow them, carries the
  // version.
  EXPECT_EQ(f[14], 2);
  // Version 2 is not encrypted, so the request's id 9 is the first body byte.
  EXPECT_EQ(f[kBodyOffset], 9);
  EXPECT_GE(f.size(), kBodyOffset + kPlainMinimum);
}

TEST_F(SimProcess, FaultSwitches) {
  const std::string pw = "PASS-WORD-ONE-1111";
  uint16_t type;
  uint8_t id;
  Bytes payload;

  Faults drop;
  drop.drop = true;
  drop.count = 1;
  sim.SetFaults(kInfo, drop);
  // Only the first request under this switch is dropped, because count is 1.
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw)).empty());
  EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw)).size(), 1u);  // count ran out

  Faults late;
  late.id = Faults::ID_LATE;
  sim.SetFaults(kInfo, late);
  auto out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw));
  ASSERT_TRUE(OpenAnswer(out.at(0).frame, pw, &type, &id, &payload));
  // ID_LATE answers request 7 with the previous id, 6.
  EXPECT_EQ(id, 6);

  Faults wrong;
  wrong.id = Faults::ID_WRONG;
  sim.SetFaults(kInfo, wrong);
  out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw));
  ASSERT_TRUE(OpenAnswer(out.at(0).frame, pw, &type, &id, &payload));
  EXPECT_NE(id, 7);
  // ID_WRONG gives an id that is neither the request's nor the previous one.
  EXPECT_NE(id, 6);

  Faults error;
  error.error_confirm = true;
  error.error_code = 0x1234;
  sim.SetFaults(kInfo, error);
  out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw));
  ASSERT_TRUE(OpenAnswer(out.at(0).frame, pw, &type, &id, &payload));
  EXPECT_EQ(type, kErrorConfirm);
  // Two zero bytes, then the code 0x1234 least significant byte first.
  EXPECT_EQ(payload, (Bytes{0, 0, 0x34, 0x12}));

  Faults crc;
  crc.bad_crc = true;
  sim.SetFaults(kInfo, crc);
  out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw));
  // An answer is still sent, but it no longer opens.
  EXPECT_FALSE(OpenAnswer(out.at(0).frame, pw, &type, &id, &payload));

  Faults cut;
  cut.short_frame = true;
  sim.SetFaults(kInfo, cut);
  out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw));
  // The answer is cut to five body bytes.
  EXPECT_EQ(out.at(0).frame.size(), kBodyOffset + 5);

  Faults delay;
  delay.delay_ms = 150;
  sim.SetFaults(kInfo, delay);
  auto before = std::chrono::steady_clock::now();
  out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 7, {}, pw));
  // ProcessFrame returns at once and the delay is carried only in the due time, so the test does
  // not wait 150 ms.
  EXPECT_GE(out.at(0).due - before, std::chrono::milliseconds(150));

  // Held: the request and the same one sent again get nothing; the next request lets both answers go
  // ahead of its own, itself held while the switch is on.
  Faults held;
  held.until_next_request = true;
  sim.SetFaults(kInfo, held);
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 10, {}, pw)).empty());
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 10, {}, pw)).empty());
  for (uint8_t next : {11, 12}) {
    // Clearing the switch before request 12 lets the held answer to 11 go out first, and 12's own
    // answer is no longer held, hence {11, 12}.
    if (next == 12) sim.ClearFaults();
    out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, next, {}, pw));
    std::vector<uint8_t> ids;
    for (const SimAdapter::Outgoing& o : out) {
      ASSERT_TRUE(OpenAnswer(o.frame, pw, &type, &id, &payload));
      ids.push_back(id);
    }
    EXPECT_EQ(ids, (next == 11 ? std::vector<uint8_t>{10, 10} : std::vector<uint8_t>{11, 12}));
  }
}

TEST_F(SimProcess, HandlerTableTeachesNewMessages) {
  // Returning true sends the reply. The payload is 0 for an empty request and 1 otherwise.
  sim.SetHandler(0xA020, [](Station&, const Request& req, Reply& reply) {
    reply.payload = {static_cast<uint8_t>(req.payload.empty() ? 0 : 1)};
    return true;
  });
  auto out = Send(BuildRequestFrame(kSta2, kHost, 1, 0xA020, 3, {}, "PASS-WORD-TWO-2222"));
  uint16_t type;
  uint8_t id;
  Bytes payload;
  ASSERT_TRUE(OpenAnswer(out.at(0).frame, "PASS-WORD-TWO-2222", &type, &id, &payload));
  // The answer type is the request type plus one, as with kInfo.
  EXPECT_EQ(type, 0xA021);
  EXPECT_EQ(payload, Bytes{0});
}

// A request sent again with its message id and payload (its confirmation came too late) is one
// request: the handler is told, the log marks it, the station services answer it again and record it
// once. The same request under a new message id is a new one.
TEST_F(SimProcess, ARequestSentAgainIsAnsweredAgainAndRecordedOnce) {
  SimStationServices services("unused0");
  // Install gives the adapter the handlers for kHdrSet and kGetDebug.
  services.Install(sim);
  const Bytes headerSet = {0, 0, 0, 0, 2, 0, 0, 0, 0xAA, 0xBB};
  const Bytes debugRead = {4, 1, 2};
  const std::string pw = "PASS-WORD-ONE-1111";
  // Both protocol versions go through the same steps. Counts are compared with the state at the
  // start of each pass, because state is kept across passes.
  for (uint8_t mmv : {1, 2}) {
    SCOPED_TRACE(mmv);
    sim.ClearLog();
    const SimStationState before = services.State(kSta1);
    // Ids 5, 5, 6 make six sends. Only the second pair (log entries 2 and 3) repeats an earlier
    // request; id 6 is new.
    for (uint8_t id : {5, 5, 6}) {
      EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, mmv, SimStationServices::kHdrSet, id, headerSet, pw)).size(), 1u);
      EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, mmv, SimStationServices::kGetDebug, id, debugRead, pw)).size(), 1u);
    }
    const std::vector<Seen> log = sim.Log();
    ASSERT_EQ(log.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(log[i].repeat, i == 2 || i == 3) << i;
    // Known as the same request also when the log was emptied in between: answered, not recorded.
    sim.ClearLog();
    Send(BuildRequestFrame(kSta1, kHost, mmv, SimStationServices::kHdrSet, 6, headerSet, pw));
    ASSERT_EQ(sim.Log().size(), 1u);
    EXPECT_TRUE(sim.Log()[0].repeat);
    const SimStationState after = services.State(kSta1);
    // Two header sets are recorded, for ids 5 and 6. Neither resend of id 5 nor the later resend
    // of id 6 adds one.
    EXPECT_EQ(after.header_sets.size(), before.header_sets.size() + 2);
    EXPECT_EQ(after.debug_requests.size(), before.debug_requests.size() + 2);
    // Only the repeated debug read under id 5 counts as a repeat; the hdrSet resend of id 6 is not
    // a debug read.
    EXPECT_EQ(after.debug_repeats, before.debug_repeats + 1);
  }
}

// Each login request names the listed password that sealed it, refused ones included; other requests
// and version-2 logins name none.
TEST_F(SimProcess, LoginLogNamesTheSealingCandidate) {
  sim.SetHandler(0xA000, [](Station&, const Request&, Reply& r) {
    r.payload = {};
    return true;
  });
  // Only the passwords in this list are named when a login is logged.
  sim.SetLoginCandidates({kFactoryPhrase, "GUESSED-FROM-MAC-01", "PASS-WORD-ONE-1111"});
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, 0xA000, 1, {}, "GUESSED-FROM-MAC-01")).empty());
  EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, 0xA000, 2, {}, kFactoryPhrase)).size(), 1u);
  EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, 0xA000, 3, {}, "PASS-WORD-ONE-1111")).size(), 1u);
  // An unlisted password that is refused adds nothing to LoginPasswords.
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, 0xA000, 4, {}, "NOT-IN-THE-LIST-99")).empty());
  EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 5, {}, "PASS-WORD-ONE-1111")).size(), 1u);
  EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, 2, 0xA000, 6, {}, "")).size(), 1u);
  EXPECT_EQ(Send(BuildRequestFrame(kSta2, kHost, 1, 0xA000, 7, {}, "PASS-WORD-TWO-2222")).size(), 1u);
  EXPECT_EQ(sim.LoginPasswords(kSta1),
            (std::vector<std::string>{"GUESSED-FROM-MAC-01", kFactoryPhrase, "PASS-WORD-ONE-1111", ""}));
  EXPECT_EQ(sim.LoginPasswords(kSta2), std::vector<std::string>{""});
  // Log entry 4 is the kInfo request with id 5, which is not a login.
  EXPECT_TRUE(sim.Log()[4].sealed_with.empty());
}

// A silenced station drops everything until its time has passed; the other station still answers.
TEST_F(SimProcess, SilencedStationAnswersAgainAfterItsTime) {
  // An hour ahead, so kSta1 stays silent throughout the first request.
  sim.SilenceUntil(kSta1, std::chrono::steady_clock::now() + std::chrono::hours(1));
  EXPECT_TRUE(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 1, {}, "PASS-WORD-ONE-1111")).empty());
  EXPECT_TRUE(sim.Log().back().silent);
  EXPECT_EQ(Send(BuildRequestFrame(kSta2, kHost, 1, kInfo, 2, {}, "PASS-WORD-TWO-2222")).size(), 1u);
  // Silence ending now has passed by the time the next frame is processed.
  sim.SilenceUntil(kSta1, std::chrono::steady_clock::now());
  EXPECT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, 3, {}, "PASS-WORD-ONE-1111")).size(), 1u);
  EXPECT_FALSE(sim.Log().back().silent);
}

// The uptime a station reports counts from its start: a day's uptime (the station made to have started
// then) falls back to the seconds since its return after a restart.
TEST_F(SimProcess, UptimeCountsFromTheStationsStartAndAgainAfterARestart) {
  DiscoveryResponder discovery("unused0");
  // The zero delay lets a restarted station answer again at once; Install gives the adapter the
  // handler for kRestart.
  SimRestarts restarts(sim, discovery, std::chrono::milliseconds(0));
  restarts.Install();
  sim.SetHandler(0xA0F0, [](Station& st, const Request&, Reply& reply) {
    // Moving the station's start a day back makes its reported uptime grow by 86400 seconds.
    st.started -= std::chrono::hours(24);
    reply.payload = {0};
    return true;
  });
  const std::string pw = "PASS-WORD-ONE-1111";
  const auto uptime = [&](uint8_t id) {
    uint16_t type;
    uint8_t answerId;
    Bytes p;
    const auto out = Send(BuildRequestFrame(kSta1, kHost, 1, kInfo, id, {}, pw));
    // ~0u on any failure makes the uptime checks below fail rather than pass by accident.
    if (out.size() != 1 || !OpenAnswer(out[0].frame, pw, &type, &answerId, &p) || p.size() < 39) return ~0u;
    // After six words and the two identifier entries.
    return uint32_t(p[35]) | uint32_t(p[36]) << 8 | uint32_t(p[37]) << 16 | uint32_t(p[38]) << 24;
  };
  EXPECT_LT(uptime(1), 60u);
  ASSERT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, 0xA0F0, 2, {}, pw)).size(), 1u);
  const uint32_t day = uptime(3);
  EXPECT_GE(day, 86400u);
  // The day's 86400 seconds plus less than a minute that the test itself takes.
  EXPECT_LT(day, 86400u + 60u);
  ASSERT_EQ(Send(BuildRequestFrame(kSta1, kHost, 1, SimRestarts::kRestart, 4, {}, pw)).size(), 1u);
  EXPECT_LT(uptime(5), 60u);
}

TEST(SimWire, CrcMatchesTheIeeeCheckValue) {
  const char* check = "123456789";
  // Nine bytes: the string without its terminating zero.
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check), 9), 0xCBF43926u);
}

}  // namespace
