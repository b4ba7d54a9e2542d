// The sniffer and raw-data kinds of a simulated K7 adapter's channel monitor: a sniffer registration
// reports several times a second with frames of both kinds, a data registration sends samples of 1, 2
// and 4 bytes in turn (SimRawIndications).
#pragma once

#include <vector>

#include "support/simadapter/sim_channel_monitor.h"
#include "support/simadapter/sim_raw_indications.h"

namespace simadapter {

struct SimRawKinds {
  static void AddTo(SimChannelMonitor& monitor) {
    using R = SimRawIndications;
    monitor.SetKind(R::kSnifferCode, [](const Mac&, const Mac&, uint8_t, unsigned round) {
      return std::vector<Bytes>{R::SnifferReport(round)};
    });
    monitor.SetKind(R::kDataCode, [](const Mac&, const Mac&, uint8_t, unsigned round) {
      return std::vector<Bytes>{R::DataIndication(round)};
    });
  }
};

}  // namespace simadapter
