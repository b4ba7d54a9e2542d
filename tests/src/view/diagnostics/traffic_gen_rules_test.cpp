// The traffic generator's request from the window's fields and the throughput from the counters.
#include <gtest/gtest.h>

#include <string>

#include "TrafficGenRules.h"

namespace {

namespace r = traffic_rules;
using engine_app::tS_TrafficGeneratorCounters;
using engine_app::tS_TrafficGeneratorRequest;

// Each case fills the window's text fields and runs r::Build. A refused case checks only the
// result. An accepted one checks the request, for example: 3 packets a second gives a gap of
// 1000/3 ms, sent as 333 ms plus 333 µs; 100 a second gives 10 ms and 0 µs; max speed gives 0 ms
// and 25 µs whatever the rate field holds. Durations from 1 to 65 s pass and become milliseconds
// (61 gives 61000), while 0, 66, negatives, text and empty are refused.
TEST(TrafficGenRules, RequestsFromFields) {
  struct Case {
    const char* name;
    std::string duration, length, pps;
    bool maxSpeed;
    int direction;
    r::BuildResult result;
    // Expected request values: ms is the duration, bytes the packet length, and gapMs and gapUs
    // the gap between packets in whole milliseconds and the microseconds left over.
    uint16_t ms, bytes, gapMs, gapUs;
    bool capped;
  };
  const Case cases[] = {
      {"max speed", "3", "1500", "", true, 0, r::BuildResult::kOk, 3000, 1500, 0, 25, false},
      {"100 per second", "3", "1500", "100", false, 1, r::BuildResult::kOk, 3000, 1500, 10, 0, false},
      {"3 per second", "3", "1500", "3", false, 0, r::BuildResult::kOk, 3000, 1500, 333, 333, false},
      {"150 capped at 100", "3", "1500", "150", false, 0, r::BuildResult::kOk, 3000, 1500, 10, 0, true},
      {"1 per second", "3", "1500", "1", false, 0, r::BuildResult::kOk, 3000, 1500, 1000, 0, false},
      {"60 s", "60", "54", "", true, 0, r::BuildResult::kOk, 60000, 54, 0, 25, false},
      {"61 s sent as asked", "61", "1518", "", true, 0, r::BuildResult::kOk, 61000, 1518, 0, 25, false},
      {"65 s", "65", "1518", "", true, 0, r::BuildResult::kOk, 65000, 1518, 0, 25, false},
      {"66 s refused", "66", "1500", "", true, 0, r::BuildResult::kDurationFormat, 0, 0, 0, 0, false},
      {"0 s refused", "0", "1500", "", true, 0, r::BuildResult::kDurationFormat, 0, 0, 0, 0, false},
      {"negative s refused", "-5", "1500", "", true, 0, r::BuildResult::kDurationFormat, 0, 0, 0, 0, false},
      {"duration text", "3s", "1500", "", true, 0, r::BuildResult::kDurationFormat, 0, 0, 0, 0, false},
      {"empty duration", "", "1500", "", true, 0, r::BuildResult::kDurationFormat, 0, 0, 0, 0, false},
      {"length text", "3", "15a0", "", true, 0, r::BuildResult::kLengthFormat, 0, 0, 0, 0, false},
      {"empty length", "3", "", "", true, 0, r::BuildResult::kLengthFormat, 0, 0, 0, 0, false},
      {"pps text", "3", "1500", "x", false, 0, r::BuildResult::kPacketsFormat, 0, 0, 0, 0, false},
      {"pps empty", "3", "1500", "", false, 0, r::BuildResult::kPacketsFormat, 0, 0, 0, 0, false},
      {"pps 0", "3", "1500", "0", false, 0, r::BuildResult::kPacketsFormat, 0, 0, 0, 0, false},
      {"pps negative", "3", "1500", "-7", false, 0, r::BuildResult::kPacketsFormat, 0, 0, 0, 0, false},
      {"pps ignored at max speed", "3", "1500", "x", true, 0, r::BuildResult::kOk, 3000, 1500, 0, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r::Fields f;
    f.duration = c.duration;
    f.length = c.length;
    f.packetsPerSecond = c.pps;
    f.maxSpeed = c.maxSpeed;
    f.direction = c.direction;
    tS_TrafficGeneratorRequest q;
    // Starts as the opposite of the expected flag, so the check below passes only if Build itself
    // wrote the flag.
    bool capped = !c.capped;
    ASSERT_EQ(r::Build(f, q, &capped), c.result);
    // A refused build's request is left unchecked; nothing here says what Build leaves in it.
    if (c.result != r::BuildResult::kOk) continue;
    EXPECT_EQ(q.duration, c.ms);
    // The request stores the packet length in value2, the millisecond gap in value3 and the
    // microsecond gap in its length field.
    EXPECT_EQ(q.value2, c.bytes);
    EXPECT_EQ(q.value3, c.gapMs);
    EXPECT_EQ(q.length, c.gapUs);
    EXPECT_EQ(q.direction, c.direction);
    EXPECT_EQ(capped, c.capped);
  }
}

// UniDirThroughput takes the rise of the peer's counter 1 over the request's duration: 50,000
// packets × 1500 bytes × 8 bits / 3 s = 200,000,000 bit/s, which is 200 Mbps.
TEST(TrafficGenRules, Throughput) {
  tS_TrafficGeneratorRequest q;
  q.duration = 3000;
  q.value2 = 1500;
  tS_TrafficGeneratorCounters peer0, peer1, local0, local1;
  peer0.counters[1] = 1000;
  peer1.counters[1] = 51000;  // 50,000 packets of 1500 bytes in 3 s
  EXPECT_DOUBLE_EQ(r::UniDirThroughput(peer0, peer1, q), 200.0);
  // A counter that wrapped past 2^32.
  peer0.counters[1] = 0xFFFFFFFFu - 9999;
  peer1.counters[1] = 40000;
  EXPECT_DOUBLE_EQ(r::UniDirThroughput(peer0, peer1, q), 200.0);
  // Both ways: the peer's counter 1 and the local adapter's counter 3; the other counters play no part.
  local0.counters[3] = 5;
  // The local counter 3 rises by 25,000 and the peer's counter 1 by 50,000, so 75,000 × 1500 × 8 /
  // 3 s = 300 Mbps. The large values in the other counters would change this sum if either one
  // were read.
  local1.counters[3] = 25005;
  local1.counters[1] = 999999;
  peer1.counters[3] = 999999;
  EXPECT_DOUBLE_EQ(r::BiDirThroughput(peer0, peer1, local0, local1, q), 300.0);

  // ResultMessage writes the local MAC as lowercase colon-separated hex, copies the peer's text as
  // given, and rounds the rate to a whole number (199.6 shows as 200). A result that was not a
  // success gives an empty text.
  const uint8_t local[6] = {0x02, 0x16, 0x0D, 0, 0, 0x01};
  EXPECT_EQ(r::ResultMessage(true, local, "02:16:0d:00:00:02", 200.0),
            "Estimated throughput from 02:16:0d:00:00:01 to 02:16:0d:00:00:02 is 200 Mbps");
  EXPECT_EQ(r::ResultMessage(true, local, "p", 199.6), "Estimated throughput from 02:16:0d:00:00:01 to p is 200 Mbps");
  EXPECT_EQ(r::ResultMessage(false, local, "p", 200.0), "");
}

}  // namespace
