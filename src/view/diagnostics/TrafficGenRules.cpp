/*
 * Turns the traffic window's text fields into a generator request, and turns counter readings into
 * Mbps and a result text, without touching the display. Build parses the fields with WholeDecimal
 * and stores duration, length, direction and gap in the request. The throughput functions later
 * read that same request's length and duration back.
 */
#include "TrafficGenRules.h"

#include <cstdio>

namespace traffic_rules {

bool WholeDecimal(const std::string& text, long& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text and a lone sign are both rejected.
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Checked before each multiply, so v stays below about 1e9 and the next step cannot overflow a
    // 32-bit long.
    if (v > 100000000L) return false;  // far beyond every field's range
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// Example: 333333 us gives value3 333 and length 333; the 25 us max-speed gap gives 0 and 25.
void SetGap(engine_app::tS_TrafficGeneratorRequest& request, unsigned gapUs) {
  request.value3 = static_cast<uint16_t>(gapUs / 1000);
  request.length = static_cast<uint16_t>(gapUs % 1000);
}

BuildResult Build(const Fields& f, engine_app::tS_TrafficGeneratorRequest& request, bool* capped) {
  if (capped) *capped = false;
  long duration = 0, length = 0;
  if (!WholeDecimal(f.duration, duration) || duration <= 0 || duration > kMaxDurationSeconds)
    return BuildResult::kDurationFormat;
  // 65 s becomes 65000 ms, which still fits in 16 bits.
  request.duration = static_cast<uint16_t>(duration * 1000);
  if (!WholeDecimal(f.length, length)) return BuildResult::kLengthFormat;
  request.value2 = static_cast<uint16_t>(length);
  request.direction = static_cast<uint8_t>(f.direction);
  // In max-speed mode the packets-per-second text is never read, so whatever it holds cannot fail
  // the build.
  if (f.maxSpeed) {
    SetGap(request, kMaxSpeedGapUs);
    return BuildResult::kOk;
  }
  long pps = 0;
  if (!WholeDecimal(f.packetsPerSecond, pps) || pps <= 0) return BuildResult::kPacketsFormat;
  if (pps > kMaxPacketsPerSecond) {
    pps = kMaxPacketsPerSecond;
    if (capped) *capped = true;
  }
  // Example: 100 packets per second gives a 10000 us gap, split as 10 ms and 0 us.
  SetGap(request, static_cast<unsigned>(1000000 / pps));
  return BuildResult::kOk;
}

namespace {
double Mbps(uint64_t packets, const engine_app::tS_TrafficGeneratorRequest& r) {
  // Packets times bits per packet, divided by seconds: 1000 packets of 1500 bytes over 3000 ms
  // give 1000 * 12000 / 3 / 1e6 = 4 Mbps.
  return static_cast<double>(packets) * (r.value2 * 8.0) / (r.duration / 1000.0) / 1000000.0;
}
}  // namespace

double UniDirThroughput(const engine_app::tS_TrafficGeneratorCounters& peerBefore,
                        const engine_app::tS_TrafficGeneratorCounters& peerAfter,
                        const engine_app::tS_TrafficGeneratorRequest& request) {
  return Mbps(static_cast<uint32_t>(peerAfter.counters[1] - peerBefore.counters[1]), request);
}

double BiDirThroughput(const engine_app::tS_TrafficGeneratorCounters& peerBefore,
                       const engine_app::tS_TrafficGeneratorCounters& peerAfter,
                       const engine_app::tS_TrafficGeneratorCounters& localBefore,
                       const engine_app::tS_TrafficGeneratorCounters& localAfter,
                       const engine_app::tS_TrafficGeneratorRequest& request) {
  // Each difference is wrapped to 32 bits first and then summed in 64 bits, so the sum itself
  // cannot wrap.
  const uint64_t n = uint64_t(static_cast<uint32_t>(peerAfter.counters[1] - peerBefore.counters[1])) +
                     static_cast<uint32_t>(localAfter.counters[3] - localBefore.counters[3]);
  return Mbps(n, request);
}

std::string ResultMessage(bool maxSpeed, const uint8_t (&local)[6], const std::string& peer, double mbps) {
  if (!maxSpeed) return std::string();
  // 18 bytes hold the 17 characters of six hex pairs and five colons, plus the terminator.
  char mac[18], rate[64];
  std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", local[0], local[1], local[2], local[3], local[4],
                local[5]);
  std::snprintf(rate, sizeof rate, "%.0f Mbps", mbps);
  return std::string("Estimated throughput from ") + mac + " to " + peer + " is " + rate;
}

}  // namespace traffic_rules
