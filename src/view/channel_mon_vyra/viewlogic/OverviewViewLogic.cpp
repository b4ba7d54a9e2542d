// Channel overview texts.
#include "OverviewViewLogic.h"

#include <cstdint>

#include "CarrierCurves.h"

namespace statsview {

using carrierview::Format;

// Indexed by field number minus 1, in the order FormatOverview fills them: "Payload Length Mean"
// and "Time Efficiency" appear twice, first for the whole channel (fields 2 and 1), then for the
// remote adapter's link (fields 11 and 14).
const char* const kOverviewFieldLabels[kOverviewFields] = {
    "Time Efficiency",       "Payload Length Mean", "Total real mbps", "Total N Frames", "Total BLER (incl ROBO)",
    "Total N Frames per Beacon", "Suggested Rx",    "N Active Carriers", "Group Index",   "Mean Attenuation",
    "Payload Length Mean",   "N Rx Frames",         "N Frames per Beacon", "Time Efficiency", "real mbps",
    "Mean BLER (incl ROBO)", "Bits Per Symbol",     "Clean BPS",       "Eff BPS",         "is HPAV20",
    "is MIMO",               "Current Rx",          "Current Tx",
};

// One label per grid row, in the order each column's ten texts are listed in FormatOverview.
const char* const kOverviewRowLabels[kOverviewRows] = {
    "TMI",    "Is default TMI", "BPS from TMI", "n_segments_ok",      "n_segments_err",
    "kbps",   "BLER",           "FL mean (us)", "Interv length (us)", "Is Spot Beamformed",
};

namespace {

// The cast makes a word with its top bit set print as a negative number, so 0xFFFFFFFE gives "-2".
std::string D(uint32_t word) { return Format("%d", static_cast<int32_t>(word)); }
std::string Percent(uint32_t word) { return Format("%d%%", static_cast<int32_t>(word)); }
std::string YesNo(uint32_t word) { return word ? "yes" : "no"; }
// The 0xFFFFFFFF test comes before the cast; the same word would otherwise print as "-1 dB".
std::string Backoff(uint32_t word) {
  return word == 0xFFFFFFFFu ? "not avail" : Format("%d dB", static_cast<int32_t>(word));
}

}  // namespace

// field(n) maps a field number to index n - 1, so the fields can be filled in any order. All 23
// are assigned here, field 7 among the last.
OverviewTexts FormatOverview(const chmon::tS_MeasData& r) {
  OverviewTexts t;
  auto field = [&t](int number) -> std::string& { return t.fields[number - 1]; };
  field(1) = Percent(r.channel_timeEfficiency);
  field(2) = D(r.channel_payloadLengthMean);
  field(3) = D(r.channel_mbps);
  field(4) = D(r.channel_NFrames);
  field(5) = Percent(r.channel_BLER);
  field(6) = D(r.channel_NFramesPerBeacon);
  field(20) = YesNo(r.remoteMac_isHPAV20);
  field(21) = YesNo(r.remoteMac_isMIMO);
  field(8) = D(r.remoteMac_activeCarriers);
  field(9) = D(r.remoteMac_grpIdx);
  // The attenuation word is divided by ten, so 123 prints as "12.3 dB".
  field(10) = Format("%.1f dB", r.remoteMac_meanAtt / 10.0);
  field(11) = Format("%d us", static_cast<int32_t>(r.remoteMac_payloadLengthMean));
  field(12) = D(r.remoteMac_NFrames);
  field(13) = D(r.remoteMac_NFramesPerBeacon);
  field(14) = Percent(r.remoteMac_timeEfficiency);
  field(15) = D(r.remoteMac_mbps);
  field(16) = Percent(r.remoteMac_BLER);
  field(17) = D(r.remoteMac_BPS);
  field(18) = D(r.remoteMac_cleanBPS);
  field(19) = D(r.remoteMac_effectiveBPS);
  field(7) = Backoff(r.remoteMac_pbo_rx_suggested);
  field(22) = Backoff(r.remoteMac_pbo_rx_current);
  field(23) = Backoff(r.remoteMac_pbo_tx_current);
  // Columns 0 to 5 are always filled. A skipped column keeps the empty strings of a fresh
  // OverviewTexts.
  for (int k = 0; k < kOverviewColumns; ++k) {
    const chmon::tS_RemoteMacIntervalInfo& i = r.remoteMacIntervalInfo[k];
    auto& column = t.grid[k];
    // Intervals 6 and 7 exist only on 50 Hz mains; TMI 255 there marks an interval that is not used.
    if (k >= 6 && i.TMI == 255) continue;
    // The column's ten texts follow kOverviewRowLabels row by row: n_segments_nok fills the
    // "n_segments_err" row.
    column = {D(i.TMI),           YesNo(i.isDefaultTMI), D(i.TMIBPS),  D(i.n_segments_ok),       D(i.n_segments_nok),
              D(i.kbps),          Percent(i.bler),       D(i.fl_mean), D(i.interval_length), YesNo(i.isSpotBeamformed)};
  }
  return t;
}

std::string OverviewTitle(const std::string& targetMac, bool offline) {
  return "Overview for " + targetMac + (offline ? " Offline Viewer" : "");
}

}  // namespace statsview
