// Decoder of the channel-monitor payloads of K7 adapters (the Vyra firmware line): payloads that
// start with 0xFF, carry the firmware code in byte 1 and, for most codes, five 32-bit header words
// from byte 8 whose bit fields are described by three tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"
#include "message_processor_sniffer.h"
#include "payload_reader.h"
#include "process_pensa_meas.h"

namespace chmon {

// Header bit fields of the table-driven layouts (numbers 0 to 29); the named ones are those a
// decoder uses.
enum tE_MeasField : uint8_t {
  MEAS_FIELD_PATH = 2,         // bit 0 path; bit 1 blind-SNR flag or path-2 gain selector (CFR)
  MEAS_FIELD_TMI = 3,          // tone-map index of the measured frames (SNR)
  MEAS_FIELD_AGC_PATH1 = 6,    // automatic gain control setting of path 1
  MEAS_FIELD_AGC_PATH2 = 7,    // automatic gain control setting of path 2
  MEAS_FIELD_IS_HPAV20 = 18,   // non-zero for a HomePlug AV 2.0 measurement
  MEAS_FIELD_CFR_WIDTH = 19,   // CFR sample width: 1 four bytes, 0 two bytes
  MEAS_FIELD_DATA_BITS = 21,   // size of the data after byte 28, in bits
  MEAS_FIELD_INTERVAL = 23,
  MEAS_FIELD_COUNT = 30,
};

// Header word (0 to 5, word k at byte 8 + 4k), mask and shift of every field.
extern const uint8_t ProcessVyraMeasOffsetTable[MEAS_FIELD_COUNT];
extern const uint32_t ProcessVyraMeasWordMaskTable[MEAS_FIELD_COUNT];
extern const uint8_t ProcessVyraMeasWordOffsetTable[MEAS_FIELD_COUNT];

// Group-size tables indexed by the grouping code (4 = no grouping).
extern const uint8_t tonemapboss_grp_size_bl_lb_shift[5];
extern const uint8_t tonemapboss_grp_size_bl_ext_shift[5];
extern const uint8_t tonemapfilter_grp_size_lb[5];
extern const uint8_t tonemapfilter_grp_size_ext[5];
extern const uint8_t tonemapfilter_grp_size_lb_pcm[5];
extern const uint8_t tonemapfilter_grp_size_ext_pcm[5];
// Bits per carrier of the bit-loading codes 0 to 8.
extern const uint8_t BLBitsPerCarrier[9];

// BLER layouts: section offsets and sizes for 50 Hz and 60 Hz mains.
extern const uint16_t ProcessVyraMeasBLEROffset50Hz[9];
extern const uint16_t ProcessVyraMeasBLERSize50Hz[9];
extern const uint16_t ProcessVyraMeasBLEROffset60Hz[9];
extern const uint16_t ProcessVyraMeasBLERSize60Hz[9];

// The boundary-list lengths that the filtered-SNR decoder found in payloads that do not carry theirs,
// per remote adapter: 8 adapters at most, each in the slot it took first, never forgotten. The alternate
// SNR payloads of an adapter that do not carry their length take the one remembered for it.
class BoundaryLengths {
 public:
  static constexpr size_t kSlots = 8;
  // Remembers the length for the payload's remote adapter (bytes 2 to 7); nothing when 8 other
  // adapters took the slots.
  void Register(const PayloadReader& payload, size_t length);
  // -1 when no length is remembered for the payload's remote adapter.
  int Get(const PayloadReader& payload) const;
  bool operator==(const BoundaryLengths& other) const;
  bool operator!=(const BoundaryLengths& other) const { return !(*this == other); }

 private:
  struct Slot {
    uint8_t mac[6] = {};
    int length = -1;  // none
  };
  std::array<Slot, kSlots> m_slots{};
};

class ProcessVyraMeas {
 public:
  static constexpr size_t kHeaderEnd = 28;  // first data byte of the table-driven layouts
  static constexpr size_t kBoundaryTableSize = 64;
  static constexpr size_t kRegistrySlots = BoundaryLengths::kSlots;
  static constexpr size_t kBler50HzSize = 1764;
  static constexpr size_t kBler60HzSize = 1096;
  static constexpr size_t kOverviewMinSize = 300;
  static constexpr size_t kOverviewPboSize = 304;

  // pensa: gives the HomePlug AV tone mask; not owned, must outlive this decoder.
  explicit ProcessVyraMeas(const ProcessPensaMeas* pensa);

  // Appends the records decoded from one payload; a payload that a decoder cannot use adds none.
  void ProcessMeasure(std::vector<tS_MeasData>& records, const uint8_t* payload, size_t size);
  void ProcessMeasure(std::vector<tS_MeasData>& records, const std::vector<uint8_t>& payload) {
    ProcessMeasure(records, payload.data(), payload.size());
  }

  // The records ProcessMeasure gives for one payload, named without their values (type, MC, interval,
  // path, angle, band and family as ProcessMeasure sets them): none for a payload it refuses. Found from
  // the payload's header, sizes and counts, without decoding the values: what an indication left
  // undecoded stands for. `lengths` are the boundary-list lengths the decoder holds at that point (as the
  // payloads before this one left them); they are updated as ProcessMeasure updates its own. As a
  // decoder that has the HomePlug AV tone mask decodes (the measurement handler's).
  static void RecordNames(std::vector<tS_MeasData>& records, const uint8_t* payload, size_t size,
                          BoundaryLengths& lengths);
  // Updates `lengths` as ProcessMeasure updates its own boundary-list lengths for this payload (only a
  // filtered-SNR payload without its own list length that decodes changes them), without naming records.
  static void NoteLengths(const uint8_t* payload, size_t size, BoundaryLengths& lengths);

  // The remote adapter named by data and amplitude-map records, which measure no link.
  static const char kPlaceholderMac[];

  // Bytes 2 to 7: the remote adapter of the measured link.
  static std::string GetMacAddress(const PayloadReader& payload) { return payload.mac(2); }
  // Field f of the header (PROCESS_VYRA_MEAS_GET_HEADER_FIELD).
  static uint32_t GetHeaderField(const PayloadReader& payload, unsigned field);
  static uint32_t GetPath(const PayloadReader& payload) { return GetHeaderField(payload, MEAS_FIELD_PATH) & 1; }
  // Receive gain of an AGC setting, in dB.
  static int32_t GainFromAgc(uint32_t agc) { return static_cast<int32_t>(agc) * 3 - 18; }

  // Boundary-list length search of filtered-SNR payloads that do not carry it.
  static size_t FindBoundaryVectorLength(const PayloadReader& payload, bool hpav20);
  void RegisterBoundaryVectorLength(const PayloadReader& payload, size_t length) {
    m_registry.Register(payload, length);
  }
  // -1 when the payload's remote adapter has no slot.
  int GetRegisteredBoundaryVectorLength(const PayloadReader& payload) const { return m_registry.Get(payload); }
  // All of them: as decoding left them, or taken on from elsewhere (the payloads that were not decoded).
  const BoundaryLengths& BoundaryVectorLengths() const { return m_registry; }
  void SetBoundaryVectorLengths(const BoundaryLengths& lengths) { m_registry = lengths; }

  const std::array<uint16_t, kBoundaryTableSize>& BoundaryCarriers() const { return m_boundaryCarriers; }

 private:
  // Common fields of a Vyra record: band 0, family 2, generation 2, chip 8, MC from bytes 2-7.
  static tS_MeasData NewRecord(ChannelMeasureType type, const PayloadReader& payload);
  bool IsMasked(size_t n) const { return m_pensa == nullptr || m_pensa->IsMasked(n); }
  // The carriers of the HomePlug AV 1.1 band outside the tone mask (917): the bytes that
  // CreateHPAV11SNRVector takes, with the mask of ProcessPensaMeas.
  static size_t UsedHpav11Carriers();
  // Expands one byte per used carrier of the HomePlug AV 1.1 band (917 bytes from offset) over
  // the 1155 carriers; false when the payload does not hold them.
  bool CreateHPAV11SNRVector(std::vector<tS_MeasSingleValue>& series, const PayloadReader& payload,
                             size_t offset) const;

  // Carrier series (each appends to out only when the whole payload decoded).
  bool ProcessSNR(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessCFR(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessFFT(std::vector<tS_MeasData>& out, const PayloadReader& p, bool natural) const;
  bool ProcessPrecoding(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessBL(std::vector<tS_MeasData>& out, const PayloadReader& p, ChannelMeasureType type) const;
  bool ProcessTmPRCD(std::vector<tS_MeasData>& out, const PayloadReader& p, ChannelMeasureType type) const;
  bool ProcessPrecodingFilt(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  // Filtered SNR and SNR variance.
  bool ProcessSNRfilt(ChannelMeasureType type, std::vector<tS_MeasData>& out, const PayloadReader& p);
  bool ProcessSNRVar(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  // Statistics.
  bool ProcessBLER(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessFLR(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessOverview(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessData(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessAMAP(std::vector<tS_MeasData>& out, const PayloadReader& p) const;
  bool ProcessSniffer(std::vector<tS_MeasData>& out, const PayloadReader& p);

  // Whether the decoder of the payload's code gives its records, found from the header, sizes and counts
  // (and the walks that decide them) without their values; each beside its decoder, kept in step with it.
  // `lengths`: the boundary-list lengths at that point; `found`: the length the filtered-SNR decoder
  // remembers for the payload's remote adapter when it decodes, -1 when none.
  static bool Decodes(const PayloadReader& p, const BoundaryLengths& lengths, int& found);
  static bool CarrierSeriesDecodes(uint8_t code, const PayloadReader& p);
  static bool SNRfiltDecodes(ChannelMeasureType type, const PayloadReader& p, const BoundaryLengths& lengths,
                             int& found);
  static bool SNRVarDecodes(const PayloadReader& p);
  static bool StatisticsDecodes(uint8_t code, const PayloadReader& p);

  const ProcessPensaMeas* m_pensa;
  std::array<uint16_t, kBoundaryTableSize> m_boundaryCarriers{};
  BoundaryLengths m_registry;
  MessageProcessorSniffer m_sniffer;
};

}  // namespace chmon
