// The traffic generator's arithmetic, without a display: the loopback request from the window's
// fields (duration in ms, packet length, gap between packets split into whole ms and remaining us),
// the estimated throughput from the counters before and after a test, and the result text.
#pragma once

#include <cstdint>
#include <string>

#include "interface/StaActionsTypes.h"

namespace traffic_rules {

constexpr int kMaxPacketsPerSecond = 100;
constexpr unsigned kMaxSpeedGapUs = 25;
// The longest duration accepted, in seconds: more would not fit the 16-bit millisecond field.
constexpr long kMaxDurationSeconds = 65;

// What the user entered.
struct Fields {
  std::string duration, length, packetsPerSecond, peer;
  bool maxSpeed = true;
  int direction = 0;  // 0 one way, 1 both ways
};

enum class BuildResult { kOk, kDurationFormat, kLengthFormat, kPacketsFormat };

// Whether the text is wholly a decimal integer (an optional sign, then digits), and its value.
bool WholeDecimal(const std::string& text, long& value);

// The request. A duration of 0 or above 65 s counts as a wrong duration, packets per second of 0 or
// less as a wrong packets-per-second value. *capped is set when packets per second above 100 were
// taken as 100.
BuildResult Build(const Fields& fields, engine_app::tS_TrafficGeneratorRequest& request, bool* capped);

// Gap split as the request carries it.
void SetGap(engine_app::tS_TrafficGeneratorRequest& request, unsigned gapUs);

// Mbps from the counters before and after (differences taken modulo 2^32).
double UniDirThroughput(const engine_app::tS_TrafficGeneratorCounters& peerBefore,
                        const engine_app::tS_TrafficGeneratorCounters& peerAfter,
                        const engine_app::tS_TrafficGeneratorRequest& request);
double BiDirThroughput(const engine_app::tS_TrafficGeneratorCounters& peerBefore,
                       const engine_app::tS_TrafficGeneratorCounters& peerAfter,
                       const engine_app::tS_TrafficGeneratorCounters& localBefore,
                       const engine_app::tS_TrafficGeneratorCounters& localAfter,
                       const engine_app::tS_TrafficGeneratorRequest& request);

// "Estimated throughput from <local> to <peer> is <mbps %.0f> Mbps" when maxSpeed, else empty.
std::string ResultMessage(bool maxSpeed, const uint8_t (&local)[6], const std::string& peer, double mbps);

}  // namespace traffic_rules
