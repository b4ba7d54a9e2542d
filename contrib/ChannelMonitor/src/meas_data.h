// The measurement record that every channel-monitor decoder fills and every consumer reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chmon {

// The kind of a measurement; the value indexes ChannelMeasureTypeToName.
enum ChannelMeasureType : int32_t {
  SNR_MEASURE = 0,
  CFR_MODULE_MEASURE = 1,
  CFR_PHASE_MEASURE = 2,
  FFT_MEASURE = 3,
  LLR_MEASURE = 4,
  COV_MEASURE = 5,
  PRCD_MEASURE = 6,
  BL_RX_MEASURE = 7,
  BL_TX_MEASURE = 8,
  PRECO_TM_RX_MEASURE = 9,
  PRECO_TM_TX_MEASURE = 10,
  BLER_MEASURE = 11,
  SNR_FILT_MEASURE = 12,
  PRCD_FILT_MEASURE = 13,
  DATA_HISTO_MEASURE = 14,
  DATA_CURVE_MEASURE = 15,
  DATA_LOG_MEASURE = 16,
  OVERVIEW_MEASURE = 17,
  SNIFFER_MEASURE = 18,
  SNR_VARIANCE_MEASURE = 19,
  SNR_ALTER_MEASURE = 20,
  FLR_STATS_MEASURE = 21,
  AMAP_MEASURE = 22,
};

constexpr int kChannelMeasureTypeCount = 23;

// Type keys of the measurement files, indexed by ChannelMeasureType.
extern const char* const ChannelMeasureTypeToName[kChannelMeasureTypeCount];

// The name of a type, or "Unknown (0x%04x)" outside 0 to 22.
std::string ChannelMeasureTypeName(int32_t type);

// Firmware code of a measurement: carried in a registration request and in byte 1 of a Vyra payload.
enum DatadumpMeasureType : uint8_t {
  DATADUMP_SNR = 0,
  DATADUMP_CFR = 1,
  DATADUMP_FFT = 2,
  DATADUMP_LLR = 3,
  DATADUMP_COV = 4,
  DATADUMP_PRCD = 5,
  DATADUMP_BL_RX = 6,
  DATADUMP_BL_TX = 7,
  DATADUMP_PRECO_TM_RX = 8,
  DATADUMP_PRECO_TM_TX = 9,
  DATADUMP_SNR_FILT = 10,
  DATADUMP_PRCD_FILT = 11,
  DATADUMP_BLER = 12,
  DATADUMP_DATA = 13,
  DATADUMP_OVERVIEW = 14,
  DATADUMP_SNIFFER = 15,
  DATADUMP_SNR_VARIANCE = 16,
  DATADUMP_SNR_ALTER = 17,
  DATADUMP_FLR_STATS = 18,
  DATADUMP_AMAP = 19,
  DATADUMP_FFT_NATURAL = 20,  // second FFT form: samples in natural order
};

constexpr int kDatadumpMeasureTypeCount = 21;

// Frequency band of a Pensa measurement; Vyra records always carry HPAV.
enum Band : int32_t {
  HPAV = 0,  // HomePlug AV band, carriers from 1.8 MHz
  MX = 1,    // the band from about 50.8 MHz
};

// Origin of an SNR record.
enum tE_MeasSNRType : int32_t {
  SNR_TYPE_SOUND = 0,
  SNR_TYPE_BLIND_ROBO = 1,     // blind SNR from a ROBO tone map
  SNR_TYPE_BLIND_PAYLOAD = 2,  // blind SNR from a non-ROBO tone map
  SNR_TYPE_UNKNOWN = 3,        // what the file readers start from
};

// Which precoding angle a record holds.
enum tE_MeasPrecodingAngle : int32_t {
  THETA = 0,     // PRCD_MEASURE, PRCD_FILT_MEASURE
  PHI = 1,       // PRCD_MEASURE, PRCD_FILT_MEASURE
  TM_THETA = 2,  // tone-map precoding
  TM_PSI = 3,    // tone-map precoding
};

// One point of a series: along the carriers x is the frequency in MHz.
struct tS_MeasSingleValue {
  double x = 0;
  double y = 0;
};

inline bool operator==(const tS_MeasSingleValue& a, const tS_MeasSingleValue& b) {
  return a.x == b.x && a.y == b.y;
}

// Block error rates per slot of the beacon period.
struct tS_BLERData {
  std::vector<double> BLERAverage;  // one per interval, percent
  std::vector<double> BLERAllBlocks;
  std::vector<double> BLERFirstBlocks;
  std::vector<double> BLERFirstBlocksZoom;  // 40 slots
  std::vector<double> NbAllBlocks;          // intervals x slots
  std::vector<double> NbFirstBlocks;
  std::vector<double> OkAllBlocks;
  std::vector<double> eoiBLERAllBlocks;  // "end of interval" slots, 0 elsewhere
  std::vector<double> eoiBLERFirstBlocks;
  std::vector<double> eoiBLERFirstBlocksZoom;
  std::vector<double> eoiNbAllBlocks;
  std::vector<double> eoiNbFirstBlocks;
  std::vector<double> eoiOkAllBlocks;
  std::vector<double> eosBLERAllBlocks;  // slots that end the last interval of a quarter
  std::vector<double> eosBLERFirstBlocks;
  std::vector<double> eosBLERFirstBlocksZoom;
  std::vector<double> eosNbAllBlocks;
  std::vector<double> eosNbFirstBlocks;
  std::vector<double> eosOkAllBlocks;
  uint32_t channel_info = 0;
  uint16_t bps_per_int[8] = {};  // bits per symbol per interval; 60 Hz fills 6
  double total_BLER = 0;         // percent
  uint32_t effective_bps = 0;
};

// Link state of one interval of the beacon period (overview measurement).
struct tS_RemoteMacIntervalInfo {
  uint32_t TMI = 0;
  uint32_t isDefaultTMI = 0;
  uint32_t TMIBPS = 0;
  uint32_t n_segments_ok = 0;
  uint32_t n_segments_nok = 0;
  uint32_t kbps = 0;
  uint32_t bler = 0;
  uint32_t fl_mean = 0;
  uint32_t interval_length = 0;
  uint32_t isSpotBeamformed = 0;
};

// Start-of-frame counts and frame-length sums overheard by the sniffer.
struct tS_SnifferData {
  uint32_t SOFRobo = 0;
  uint32_t FLAVRobo = 0;
  uint32_t SOFNonRobo = 0;
  uint32_t FLAVNonRobo = 0;
};

// One measurement. A new record has empty texts and sequences and every number zero.
struct tS_MeasData {
  Band band = HPAV;
  ChannelMeasureType type = SNR_MEASURE;
  std::vector<tS_MeasSingleValue> values;
  std::string auth_node;  // adapter that delivered the indication; set by the handler
  std::string MC;         // remote adapter of the measured link
  int32_t rx_gain = 0;    // dB
  int32_t family = 0;     // 1 Pensa path (K3), 2 Vyra (K7)
  int32_t generation = 0;
  int32_t chip_id = 0;  // 3 HVTK3A, 8 HVTK7A, 9 HVTK7B, 10 HVTK7C
  uint8_t interval = 0;
  uint8_t path = 0;
  double max_freq = 0;  // MHz
  uint32_t bps = 0;
  uint8_t valid_tmi = 0;
  uint8_t is60Hz = 0;
  tE_MeasPrecodingAngle angle = THETA;
  tE_MeasSNRType SNRType = SNR_TYPE_SOUND;

  tS_BLERData BLERData;

  // Overview block.
  tS_RemoteMacIntervalInfo remoteMacIntervalInfo[8];
  uint32_t remoteMac_isHPAV20 = 0;
  uint32_t remoteMac_isMIMO = 0;
  uint32_t remoteMac_grpIdx = 0;
  uint32_t remoteMac_activeCarriers = 0;
  uint32_t remoteMac_meanAtt = 0;
  uint32_t remoteMac_timeEfficiency = 0;
  uint32_t remoteMac_mbps = 0;
  uint32_t remoteMac_NFrames = 0;
  uint32_t remoteMac_NFramesPerBeacon = 0;
  uint32_t remoteMac_BLER = 0;
  uint32_t remoteMac_payloadLengthMean = 0;
  uint32_t remoteMac_BPS = 0;
  uint32_t remoteMac_cleanBPS = 0;
  uint32_t remoteMac_effectiveBPS = 0;
  uint32_t remoteMac_pbo_rx_suggested = 0;
  uint32_t remoteMac_pbo_rx_current = 0;
  uint32_t remoteMac_pbo_tx_current = 0;
  uint32_t channel_timeEfficiency = 0;
  uint32_t channel_mbps = 0;
  uint32_t channel_NFrames = 0;
  uint32_t channel_NFramesPerBeacon = 0;
  uint32_t channel_BLER = 0;
  uint32_t channel_payloadLengthMean = 0;

  // FLR block.
  uint16_t totalRxSACK = 0;
  uint16_t totalLostSACK = 0;
  double totalSACKlostRatio = 0;  // percent
  std::vector<double> lostSOF;    // percent per slot
  std::vector<double> lostSACK;
  std::vector<double> estimatedLostSACK;

  tS_SnifferData snifferData;
  uint32_t SecRecv = 0;  // seconds since 1970

  std::vector<tS_MeasSingleValue> disabledCarriers;  // -50 at a disabled carrier, -60 elsewhere
  uint32_t nDisabledCarriers = 0;
};

// Record stamps of the two decoding paths.
constexpr int32_t kFamilyPensa = 1;
constexpr int32_t kFamilyVyra = 2;
constexpr int32_t kChipHVTK3A = 3;
constexpr int32_t kChipHVTK7A = 8;
constexpr int32_t kChipHVTK7B = 9;
constexpr int32_t kChipHVTK7C = 10;

// Carrier numbering: spacing 75/3072 MHz; carrier 74 is the first HomePlug AV carrier.
constexpr double kCarrierSpacingMHz = 75.0 / 3072.0;
constexpr double kFirstCarrierMHz = 1.80664;
constexpr int kFirstCarrier = 74;
constexpr int kLastHpav11Carrier = 1228;
constexpr int kHpav11Carriers = 1155;
constexpr int kLastHpav20Carrier = 3454;

// Whether two records are of one measurement: the same family, type, band, sending adapter (auth_node),
// remote adapter (MC), interval, path and angle; their values do not count. For lists: the same
// measurements in the same order.
bool SameMeasurement(const tS_MeasData& a, const tS_MeasData& b);
bool SameMeasurements(const std::vector<tS_MeasData>& a, const std::vector<tS_MeasData>& b);

// Frequency of carrier n counted from carrier 74, and of an absolute carrier number c.
inline double CarrierIndexToMHz(double n) { return n * kCarrierSpacingMHz + kFirstCarrierMHz; }
inline double CarrierToMHz(double c) { return c * kCarrierSpacingMHz; }

}  // namespace chmon
