// Cost of the request layer's work per exchange: numbering, CRC and padding of a request, and the
// check and match of its confirm.
#include <benchmark/benchmark.h>

#include <vector>

#include "n2/crc32.h"
#include "n2/encryption_layer.h"
#include "n2/l2_layer.h"

namespace {

// Answers every request at once with a matching version-2 confirm.
class EchoPeer : public IProtocolLayer {
 public:
  void Transmit(TTxPacket& tx) override {
    uint8_t id = tx.Stream()[0];
    std::vector<uint8_t> bytes = {0x89, 0x12, id, 0x01, 0x02, 0x03};
    TRxPacket rx(bytes.data(), static_cast<uint16_t>(bytes.size()), nullptr);
    rx.MMTYPE(static_cast<uint16_t>(tx.MMTYPE() + 1));
    rx.MMV(2);
    Get_Upper_Layer()->Handle_Receive(rx);
  }
  void Handle_Receive(TRxPacket&) override {}
};

void BM_Crc32_1500(benchmark::State& state) {
  std::vector<uint8_t> data(1500, 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(Crc32(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1500);
}
BENCHMARK(BM_Crc32_1500);

void BM_ExchangeVersion2(benchmark::State& state) {
  TL2Layer layer;
  EchoPeer peer;
  layer.Set_Lower_Layer(&peer);
  peer.Set_Upper_Layer(&layer);
  for (auto _ : state) {
    TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(2);
    layer.Transmit(tx);
    TRxPacket rx;
    benchmark::DoNotOptimize(layer.Get_Response_Message(rx));
  }
}
BENCHMARK(BM_ExchangeVersion2);

// Key set-up of a session (DAK and session key) for a password never seen before: the derivation
// itself, 1100 rounds of SHA-256.
void BM_KeySetUpNewPassword(benchmark::State& state) {
  TEncryptionLayer layer;
  for (auto _ : state) {
    state.PauseTiming();
    l2driver_crypt::ClearKeyCache();
    state.ResumeTiming();
    benchmark::DoNotOptimize(layer.SetDPW("ABCD-EFGH-IJKL-MNOP", false));
  }
}
BENCHMARK(BM_KeySetUpNewPassword);

// The same password again, as a new-station query or a repeated login does it.
void BM_KeySetUpKnownPassword(benchmark::State& state) {
  TEncryptionLayer layer;
  layer.SetDPW("ABCD-EFGH-IJKL-MNOP", false);
  for (auto _ : state) benchmark::DoNotOptimize(layer.SetDPW("ABCD-EFGH-IJKL-MNOP", false));
}
BENCHMARK(BM_KeySetUpKnownPassword);

}  // namespace
