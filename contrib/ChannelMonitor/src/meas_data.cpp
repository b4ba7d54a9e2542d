// Names of the measurement types: the type keys of both measurement file formats.
#include "meas_data.h"

#include <cstdio>

namespace chmon {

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
  std::snprintf(text, sizeof text, "Unknown (0x%04x)", static_cast<unsigned>(type));
  return text;
}

}  // namespace chmon
