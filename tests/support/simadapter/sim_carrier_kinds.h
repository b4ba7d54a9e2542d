// The per-carrier kinds of the simulated K7 adapter's channel monitor: a CFR registration (firmware
// code 1) is answered with the frequency response of the four MIMO paths, an FFT registration (code 2)
// with the spectrum of both receive paths, each path with its own gain, one indication per path and
// interval of the registration's mask.
#pragma once

#include <cstddef>
#include <vector>

#include "support/simadapter/sim_carrier_indications.h"
#include "support/simadapter/sim_channel_monitor.h"

namespace simadapter {

// Sizes that keep one indication in one frame: 700 CFR carriers (two bytes each), 256 FFT samples.
constexpr size_t kSimCfrCarriers = 700;
constexpr size_t kSimFftSamples = 256;

inline void AddCarrierKinds(SimChannelMonitor& monitor, size_t cfrCarriers = kSimCfrCarriers,
                            size_t fftSamples = kSimFftSamples) {
  monitor.SetKind(SimCarrierIndications::kCfrCode,
                  [cfrCarriers](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
                    std::vector<Bytes> out;
                    for (const auto& ind : SimCarrierIndications::CfrRound(peer, cfrCarriers, round, interval))
                      out.push_back(ind.payload);
                    return out;
                  });
  monitor.SetKind(SimCarrierIndications::kFftCode,
                  [fftSamples](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
                    std::vector<Bytes> out;
                    for (const auto& ind : SimCarrierIndications::FftRound(peer, fftSamples, round, interval))
                      out.push_back(ind.payload);
                    return out;
                  });
}

}  // namespace simadapter
