// Cost of decoding channel-monitor payloads into measurement records, per payload kind and for a
// mix, beside a plain copy of the same payload bytes (the floor any handler pays to queue them) and the
// naming of the records a payload gives without decoding their values (what the receiving thread pays
// for an indication the measurement handler's full queue drops).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../tests/support/chmon/meas_payload_builder.h"
#include "meas_decoder.h"

namespace {

using namespace chmon_test;

// Pairs the suffix of the registered benchmark names with the payload those benchmarks feed in.
struct Sample {
  std::string name;
  Bytes payload;
};

// Builds ten payloads in all, eight of the Vyra kinds and two Pensa. The data-bits field in each
// table payload is set to the value bytes it carries times eight bits per byte.
std::vector<Sample> Samples() {
  std::vector<Sample> s;
  Bytes snr20(3454);
  // The multiply wraps in uint8_t, so the values vary and are not constant. For example, i = 40
  // gives 280, stored as 24.
  for (size_t i = 0; i < snr20.size(); ++i) snr20[i] = static_cast<uint8_t>(i * 7);
  s.push_back({"vyra_snr_hpav20_3454", VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 8 * 3454}}, snr20)});
  s.push_back({"vyra_snr_hpav11", VyraTablePayload(0, {{kDataBitsField, 8 * 917}}, Bytes(917, 80))});
  Bytes cfr(4 * 3454);
  for (size_t i = 0; i < cfr.size(); ++i) cfr[i] = static_cast<uint8_t>(i * 13 + 1);
  // 32 × 3454 bits is 13,816 bytes, exactly the size of cfr (4 × 3454).
  s.push_back({"vyra_cfr_hpav20_wide", VyraTablePayload(1, {{kHpav20Field, 1}, {kCfrWidthField, 1}, {kDataBitsField, 32 * 3454}}, cfr)});
  Bytes fft(4 * 4096);
  for (size_t i = 0; i < fft.size(); ++i) fft[i] = static_cast<uint8_t>(i * 31 + 3);
  s.push_back({"vyra_fft_4096", VyraTablePayload(2, {{kDataBitsField, 32 * 4096}}, fft)});
  std::vector<uint8_t> elements(2000);
  for (size_t i = 0; i < elements.size(); ++i) elements[i] = static_cast<uint8_t>(i % 9);
  s.push_back({"vyra_bit_loading_hpav20", VyraBitLoadingPayload(6, 0x04, 0, 3454, {elements})});
  s.push_back({"vyra_snr_filt_searched", VyraSnrFiltPayload(10, 1, 0x04, {1228, 1300}, 3454, 700, Bytes(700, 40))});
  {
    PayloadBuilder bler = VyraBlerBase(kBler50Hz);
    // Only bytes from index 8 on are overwritten; the first eight keep what VyraBlerBase put
    // there.
    for (size_t i = 8; i < bler.size(); ++i) bler.set8(i, static_cast<uint8_t>(i * 5));
    s.push_back({"vyra_bler_50hz", bler.get()});
  }
  s.push_back({"vyra_sniffer", VyraSnifferPayload({SnifferEntryShort(0, SofFc(100, 5)), SnifferEntryShort(0, SofFc(50, 1)),
                                                  SnifferEntryLong(0, Type5Fc(3, 3, true))})});
  s.push_back({"pensa_cfr_hpav", PensaPayload(0x02, 0x18, Bytes(2312, 17))});
  s.push_back({"pensa_fft_hpav", PensaPayload(0x04, 0x18, Bytes(8196, 0x35))});
  return s;
}

// Built once and kept in a function-local static. The Bytes pointers handed to the registered
// benchmarks therefore stay valid for the whole run.
const std::vector<Sample>& AllSamples() {
  static const std::vector<Sample> samples = Samples();
  return samples;
}

const uint8_t kSource[6] = {0x02, 0, 0, 0, 0, 1};

// Decode times chmon::MeasDecoder::Decode over every payload in order with one decoder kept for
// all iterations. The byte total is summed once, outside the timed loop. The record count grows
// across all iterations, so the kIsRate counter divides the whole run's records by its elapsed
// time.
void Decode(benchmark::State& state, std::vector<const Bytes*> payloads) {
  chmon::MeasDecoder decoder;
  size_t bytes = 0;
  for (const Bytes* p : payloads) bytes += p->size();
  int64_t records = 0;
  for (auto _ : state) {
    for (const Bytes* p : payloads) {
      auto out = decoder.Decode(p->data(), p->size(), kSource);
      records += static_cast<int64_t>(out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Bytes reported are iterations times the summed payload sizes: for example, 1,000 iterations
  // over one 3454-byte payload report 3,454,000 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["payloads/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * payloads.size()), benchmark::Counter::kIsRate);
}

// Only names the records through the static RecordNames, with one BoundaryLengths reused for every
// call. It reports no bytes, since values are not decoded.
void Names(benchmark::State& state, std::vector<const Bytes*> payloads) {
  chmon::BoundaryLengths lengths;
  int64_t records = 0;
  for (auto _ : state) {
    for (const Bytes* p : payloads) {
      auto out = chmon::MeasDecoder::RecordNames(p->data(), p->size(), kSource, lengths);
      records += static_cast<int64_t>(out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["payloads/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * payloads.size()), benchmark::Counter::kIsRate);
}

// The same payloads copied into a freshly allocated buffer each, as a queue of received indications does.
void Copy(benchmark::State& state, std::vector<const Bytes*> payloads) {
  size_t bytes = 0;
  for (const Bytes* p : payloads) bytes += p->size();
  for (auto _ : state) {
    for (const Bytes* p : payloads) {
      std::vector<uint8_t> copy(p->size());
      std::memcpy(copy.data(), p->data(), p->size());
      // ClobberMemory makes the copied bytes count as written, so the memcpy cannot be dropped.
      // The per-payload allocation stays inside the timed work.
      benchmark::DoNotOptimize(copy.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["payloads/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * payloads.size()), benchmark::Counter::kIsRate);
}

// The lambda runs during static initialisation, so every benchmark is registered before any run.
// Each sample gets three benchmarks, and the mix gets three more over all ten payloads in Samples
// order: 33 in all. Each registration holds its own vector of pointers.
const bool kRegistered = [] {
  std::vector<const Bytes*> mix;
  for (const Sample& s : AllSamples()) {
    mix.push_back(&s.payload);
    benchmark::RegisterBenchmark(("BM_Decode/" + s.name).c_str(), Decode, std::vector<const Bytes*>{&s.payload});
    benchmark::RegisterBenchmark(("BM_Copy/" + s.name).c_str(), Copy, std::vector<const Bytes*>{&s.payload});
    benchmark::RegisterBenchmark(("BM_RecordNames/" + s.name).c_str(), Names, std::vector<const Bytes*>{&s.payload});
  }
  benchmark::RegisterBenchmark("BM_Decode/mix", Decode, mix);
  benchmark::RegisterBenchmark("BM_Copy/mix", Copy, mix);
  benchmark::RegisterBenchmark("BM_RecordNames/mix", Names, mix);
  return true;
}();

}  // namespace
