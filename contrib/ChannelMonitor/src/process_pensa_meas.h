// Decoder of the channel-monitor payloads of K3 adapters (the Pensa firmware line): SNR, CFR and
// FFT in the HomePlug AV band or the MX band. Also owns the HomePlug AV 1.1 tone mask that the
// Vyra decoders use for their HomePlug AV 1.1 layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"
#include "payload_reader.h"

namespace chmon {

class ProcessPensaMeas {
 public:
  // Payload layout.
  static constexpr size_t kKindByte = 10;       // bit 0 band, bits 1 and 2 kind
  static constexpr size_t kExponentByte = 14;   // MX CFR: bits 0-3 exponent, bit 4 scaling
  static constexpr size_t kRxGainByte = 15;     // bits 2-7 receive-gain index
  static constexpr size_t kSamples = 28;        // first sample byte
  // Sizes a payload must have for each measurement (samples as the decoders read them).
  static constexpr size_t kSnrHpavSize = kSamples + 917;       // one byte per used carrier
  static constexpr size_t kSnrMxSize = kSamples + 256;         // 256 bytes
  static constexpr size_t kCfrHpavSize = kSamples + 2 * 1156;  // a byte pair per carrier 0..1155
  static constexpr size_t kCfrMxSize = kSamples + 2 * 256;
  static constexpr size_t kFftHpavSize = kSamples + 4 * 2049;  // two 16-bit words per sample
  static constexpr size_t kFftMxSize = kSamples + 4 * 256;

  static constexpr int kToneMaskWords = 38;
  static constexpr int kToneMaskEntries = 32 * kToneMaskWords;  // 1216

  ProcessPensaMeas();

  // Appends the records decoded from one payload (none when it is too short for its kind).
  void ProcessMeasure(std::vector<tS_MeasData>& records, const uint8_t* payload, size_t size) const;
  void ProcessMeasure(std::vector<tS_MeasData>& records, const std::vector<uint8_t>& payload) const {
    ProcessMeasure(records, payload.data(), payload.size());
  }

  // The records ProcessMeasure gives for one payload, named without their values (type, MC, band and
  // family as ProcessMeasure sets them), found from its header and size: none for a payload it refuses.
  static void RecordNames(std::vector<tS_MeasData>& records, const uint8_t* payload, size_t size);

  // Expanded HomePlug AV tone mask: entry n (carrier 74 + n) is 1 when the carrier is masked.
  const std::vector<uint8_t>& ToneMask() const { return m_toneMask; }
  // The same mask, a constant of the format: built once, readable from any thread without a decoder.
  static const std::vector<uint8_t>& HPAVToneMask();
  bool IsMasked(size_t n) const { return n >= m_toneMask.size() || m_toneMask[n] != 0; }

  // Receive gain in dB from byte 15; an index beyond the band's table selects entry 0.
  static int32_t GetRxGain(Band band, const PayloadReader& payload);
  // Bytes 0 to 5: the remote adapter of the measured link.
  static std::string GetMacAddress(const PayloadReader& payload) { return payload.mac(0); }
  // The local time as "%H:%M:%S".
  static std::string TimeStamp();
  static double rad2deg(double x) { return x * 57.29577951308232; }

  static const uint32_t kToneMaskWordsTable[kToneMaskWords];
  static const int32_t kRxGainHpav[31];
  static const int32_t kRxGainMx[25];

 private:
  bool SNR(Band band, std::vector<tS_MeasData>& records, const PayloadReader& payload) const;
  bool CFR(Band band, std::vector<tS_MeasData>& records, const PayloadReader& payload) const;
  bool FFT(Band band, std::vector<tS_MeasData>& records, const PayloadReader& payload) const;
  tS_MeasData NewRecord(Band band, ChannelMeasureType type, const PayloadReader& payload) const;

  std::vector<uint8_t> m_toneMask;
};

}  // namespace chmon
