// The frames of one channel-monitor indication as a K7 adapter sends them to the host: one frame when
// its body fits, else fragments: a first one of 1492 body bytes (after the OUI), middle ones of 1495
// and a last one of at least 41 (the shortest Ethernet payload), all with one sequence byte.
#pragma once

#include <vector>

#include "support/simadapter/sim_engine_network.h"
#include "support/simadapter/sim_extra_frames.h"

namespace simadapter {

inline std::vector<Bytes> IndicationFrames(const Mac& host, const Mac& station, const Bytes& payload, uint8_t sequence) {
  Bytes body = {0x00, 0x00};
  body.insert(body.end(), payload.begin(), payload.end());
  if (body.size() < 1493) return {EngineNetwork::ChannelMonitorIndication(host, station, payload)};
  std::vector<size_t> sizes;
  if (body.size() <= 1533) {
    sizes = {body.size() - 41, 41};
  } else {
    sizes.push_back(1492);
    size_t rest = body.size() - 1492;
    while (rest > 1495 && rest - 1495 > 41) {
      sizes.push_back(1495);
      rest -= 1495;
    }
    if (rest > 1495) {
      sizes.push_back(rest - 41);
      sizes.push_back(41);
    } else {
      sizes.push_back(rest);
    }
  }
  return ExtraFrames::Fragments(host, station, 2, EngineNetwork::kChannelMonitorInd, sequence, body, sizes);
}

}  // namespace simadapter
