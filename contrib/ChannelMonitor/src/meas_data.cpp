// Names of the measurement types: the type keys of both measurement file formats; which records are of
// one measurement.
#include "meas_data.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace chmon {

// Order must follow the ChannelMeasureType values 0 to 22, and both file formats key on these
// strings, so renaming one changes what files hold.
const char* const ChannelMeasureTypeToName[kChannelMeasureTypeCount] = {
    "SNR_MEASURE",          "CFR_MODULE_MEASURE",  "CFR_PHASE_MEASURE",   "FFT_MEASURE",
    "LLR_MEASURE",          "COV_MEASURE",         "PRCD_MEASURE",        "BL_RX_MEASURE",
    "BL_TX_MEASURE",        "PRECO_TM_RX_MEASURE", "PRECO_TM_TX_MEASURE", "BLER_MEASURE",
    "SNR_FILT_MEASURE",     "PRCD_FILT_MEASURE",   "DATA_HISTO_MEASURE",  "DATA_CURVE_MEASURE",
    "DATA_LOG_MEASURE",     "OVERVIEW_MEASURE",    "SNIFFER_MEASURE",     "SNR_VARIANCE_MEASURE",
    "SNR_ALTER_MEASURE",    "FLR_STATS_MEASURE",   "AMAP_MEASURE",
};

std::string ChannelMeasureTypeName(int32_t type) {
  if (type >= 0 && type < kChannelMeasureTypeCount) return ChannelMeasureTypeToName[type];
  char text[32];
  // The cast makes -1 print as "Unknown (0xffffffff)", while 23 gives "Unknown (0x0017)".
  std::snprintf(text, sizeof text, "Unknown (0x%04x)", static_cast<unsigned>(type));
  return text;
}

bool SameMeasurement(const tS_MeasData& a, const tS_MeasData& b) {
  // Fields are compared in this order; values, chip_id and the type-specific blocks play no part.
  return std::tie(a.family, a.type, a.band, a.auth_node, a.MC, a.interval, a.path, a.angle) ==
         std::tie(b.family, b.type, b.band, b.auth_node, b.MC, b.interval, b.path, b.angle);
}

bool SameMeasurements(const std::vector<tS_MeasData>& a, const std::vector<tS_MeasData>& b) {
  // The size check comes first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameMeasurement);
}

}  // namespace chmon
