// The tone-map kinds of a simulated K7 adapter's channel monitor: what a registration of precoding
// (code 5) and its filtered companion (11), tone-map precoding (8, 9), bit loading (6, 7: both tone maps
// of a MIMO link) and amplitude map (19) sends per interval and round. Each indication fits one frame.
#pragma once

#include <vector>

#include "support/simadapter/sim_channel_monitor.h"
#include "support/simadapter/sim_tonemap_indications.h"

namespace simadapter {

struct SimTonemapKinds {
  static constexpr size_t kPrcdCarriers = 300;
  static constexpr uint16_t kLastCarrier = 1228;  // tone maps and bit loading: 1155 carriers
  static constexpr uint8_t kValidTmi = 0x03;

  // The amplitude map's disabled carriers in a round (three of them).
  static std::vector<uint16_t> DisabledCarriers(unsigned round) {
    return {static_cast<uint16_t>(100 + round % 50), 500, 1200};
  }

  static void AddTo(SimChannelMonitor& monitor) {
    using T = SimTonemapIndications;
    monitor.SetKind(T::kPrcdCode, [](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
      return std::vector<Bytes>{T::Precoding(peer, kPrcdCarriers, round, interval).payload};
    });
    monitor.SetKind(T::kPrcdFiltCode, [](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
      return std::vector<Bytes>{T::PrecodingFilt(peer, kPrcdCarriers, round, interval).payload};
    });
    for (uint8_t code : {T::kTmRxCode, T::kTmTxCode})
      monitor.SetKind(code, [code](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
        return std::vector<Bytes>{T::TonemapPrecoding(peer, code, kLastCarrier, round, interval, kValidTmi).payload};
      });
    for (uint8_t code : {T::kBlRxCode, T::kBlTxCode})
      monitor.SetKind(code, [code](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
        return std::vector<Bytes>{T::BitLoading(peer, code, kLastCarrier, true, round, interval, kValidTmi).payload};
      });
    monitor.SetKind(T::kAmapCode, [](const Mac&, const Mac&, uint8_t, unsigned round) {
      return std::vector<Bytes>{T::AmplitudeMap(1155, DisabledCarriers(round), round).payload};
    });
  }
};

}  // namespace simadapter
