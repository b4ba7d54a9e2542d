// How quickly the engine identifies the stations of a simulated network: a station counts as
// identified when its adapter answered its first station-information request (the engine asks it of
// every new station once the session is open); the clock starts at the first discovery broadcast that
// any of the watched adapters received.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"

namespace simnet {

class IdentificationWatch {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr uint16_t kStationInfo = 0xA04C;

  // Watches these stations of one adapter (neither owned; both must outlive the watch's use).
  void Add(const simadapter::SimAdapter& sim, const simadapter::DiscoveryResponder& discovery,
           const std::vector<simadapter::Mac>& stations) {
    groups_.push_back(Group{&sim, &discovery, stations});
  }

  // The first broadcast any watched adapter received; the zero time point before one did.
  Clock::time_point FirstBroadcast() const {
    Clock::time_point first{};
    for (const Group& g : groups_) {
      const Clock::time_point at = g.discovery->FirstRequestAt();
      if (at != Clock::time_point{} && (first == Clock::time_point{} || at < first)) first = at;
    }
    return first;
  }

  struct Result {
    size_t stations = 0;
    std::vector<simadapter::Mac> pending;  // not identified yet
    Clock::time_point last{};              // the latest identification of the others
  };
  Result Check() const {
    Result r;
    for (const Group& g : groups_) {
      const std::vector<simadapter::Seen> log = g.sim->Log();
      for (const simadapter::Mac& m : g.stations) {
        ++r.stations;
        const auto seen = std::find_if(log.begin(), log.end(), [&](const simadapter::Seen& s) {
          return s.station == m && s.type == kStationInfo && s.answered;
        });
        if (seen == log.end()) {
          r.pending.push_back(m);
          continue;
        }
        r.last = std::max(r.last, seen->when);
      }
    }
    return r;
  }

 private:
  struct Group {
    const simadapter::SimAdapter* sim;
    const simadapter::DiscoveryResponder* discovery;
    std::vector<simadapter::Mac> stations;
  };
  std::vector<Group> groups_;
};

}  // namespace simnet
