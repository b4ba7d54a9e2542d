// Records of several measurement types (Vyra and Pensa) for the measurement-file tests, the field
// comparisons each file form allows, and a German-locale switch.
#pragma once

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/meas_file_common.h"
#include "meas_data.h"
#include "support/test_paths.h"

namespace chmon_test {

using chmon::tS_MeasData;
using chmon::tS_MeasSingleValue;

// The time the writers stamp in golden files: 14:03:09 on 2026-07-25.
inline std::tm FixedTime() {
  // Value-initialised, so every field not set below (weekday, day of year, DST flag) stays zero;
  // std::tm counts months from 0 and years from 1900.
  std::tm t{};
  t.tm_hour = 14;
  t.tm_min = 3;
  t.tm_sec = 9;
  t.tm_mon = 6;
  t.tm_mday = 25;
  t.tm_year = 126;
  return t;
}

// Builds count points: x comes from chmon::CarrierIndexToMHz for carrier indexes 0, 100, 200 and
// so on, and y starts at first_y and rises by step each point. A count of 0 or less gives an empty
// vector.
inline std::vector<tS_MeasSingleValue> Carriers(int count, double first_y, double step) {
  std::vector<tS_MeasSingleValue> v;
  for (int n = 0; n < count; ++n) v.push_back({chmon::CarrierIndexToMHz(n * 100), first_y + n * step});
  return v;
}

// Common Vyra header fields. Each record maker below starts here and overrides only what its type
// needs, leaving band at its default.
inline tS_MeasData VyraRecord(chmon::ChannelMeasureType type) {
  tS_MeasData r;
  r.type = type;
  r.family = chmon::kFamilyVyra;
  r.generation = 2;
  r.chip_id = chmon::kChipHVTK7A;
  r.MC = "00:0b:3b:4c:5d:6e";
  r.auth_node = "00:0b:3b:01:02:03";
  return r;
}

// Pensa counterpart of VyraRecord, which also takes the band.
inline tS_MeasData PensaRecord(chmon::ChannelMeasureType type, chmon::Band band) {
  tS_MeasData r;
  r.band = band;
  r.type = type;
  r.family = chmon::kFamilyPensa;
  r.generation = 1;
  r.chip_id = chmon::kChipHVTK3A;
  r.MC = "00:0b:3b:7a:8b:9c";
  r.auth_node = "00:0b:3b:0a:0b:0c";
  return r;
}

inline tS_MeasData VyraSnr() {
  tS_MeasData r = VyraRecord(chmon::SNR_MEASURE);
  r.rx_gain = -12;
  r.interval = 3;
  r.path = 1;
  r.max_freq = 28.0576171875;
  r.SNRType = chmon::SNR_TYPE_BLIND_ROBO;
  // Four carriers at indexes 0 to 300 with y values 31.25, 28.75, 26.25 and 23.75.
  r.values = Carriers(4, 31.25, -2.5);
  return r;
}

inline tS_MeasData PensaSnrMx() {
  tS_MeasData r = PensaRecord(chmon::SNR_MEASURE, chmon::MX);
  r.rx_gain = 24;
  // Explicit frequencies instead of Carriers, with the last y value negative.
  r.values = {{50.8, 12.5}, {51.0, 13.75}, {51.2, -0.25}};
  return r;
}

inline tS_MeasData PensaCfrPhase() {
  tS_MeasData r = PensaRecord(chmon::CFR_PHASE_MEASURE, chmon::HPAV);
  r.rx_gain = 0;
  r.values = {{1.8066, -179.9}, {1.8311, 45.0}};
  return r;
}

inline tS_MeasData VyraBlRx() {
  tS_MeasData r = VyraRecord(chmon::BL_RX_MEASURE);
  r.interval = 1;
  r.path = 0;
  r.max_freq = 86.13;
  r.bps = 7142;
  r.valid_tmi = 5;
  // A step of 0 gives three carriers, all at y 10.
  r.values = Carriers(3, 10, 0);
  return r;
}

inline tS_MeasData VyraPrcd() {
  tS_MeasData r = VyraRecord(chmon::PRCD_MEASURE);
  // Replaces the chip set by VyraRecord; ReadBackChip keeps HVTK7B, so it reads back unchanged.
  r.chip_id = chmon::kChipHVTK7B;
  r.rx_gain = 6;
  r.interval = 2;
  r.path = 3;
  r.max_freq = 30;
  r.angle = chmon::PHI;
  // y values 90 and 135.
  r.values = Carriers(2, 90, 45);
  return r;
}

inline tS_MeasData VyraPrecoTmTx() {
  tS_MeasData r = VyraRecord(chmon::PRECO_TM_TX_MEASURE);
  r.interval = 4;
  r.max_freq = 67.5;
  r.valid_tmi = 9;
  r.angle = chmon::TM_PSI;
  // y values -30 and 30, one negative and one positive.
  r.values = Carriers(2, -30, 60);
  return r;
}

inline tS_MeasData VyraBler() {
  tS_MeasData r = VyraRecord(chmon::BLER_MEASURE);
  r.is60Hz = 1;
  double v = 0.5;
  // Each series named in kBlerSeries is reached through its member pointer and gets the pair {v, v
  // + 0.25}, with v rising by 1. The first series gets {0.5, 0.75} and the second {1.5, 1.75}, so
  // no two series hold equal values.
  for (const chmon::measfile::BlerSeries& s : chmon::measfile::kBlerSeries) {
    (r.BLERData.*s.member) = {v, v + 0.25};
    v += 1;
  }
  r.BLERData.channel_info = 77;
  // Values 1000 to 1007, one per interval slot 0 to 7.
  for (int i = 0; i < 8; ++i) r.BLERData.bps_per_int[i] = static_cast<uint16_t>(1000 + i);
  r.BLERData.total_BLER = 3.125;
  r.BLERData.effective_bps = 6543;
  return r;
}

inline tS_MeasData VyraFlr() {
  tS_MeasData r = VyraRecord(chmon::FLR_STATS_MEASURE);
  r.totalRxSACK = 1200;
  r.totalLostSACK = 15;
  r.totalSACKlostRatio = 1.25;
  // The three series have lengths 2, 1 and 3, so a series read back into the wrong field fails the
  // size check in ExpectSeriesNear.
  r.lostSOF = {0, 2.5};
  r.lostSACK = {1.5};
  r.estimatedLostSACK = {0.125, 0.25, 0.5};
  return r;
}

inline tS_MeasData VyraAmap() {
  tS_MeasData r = VyraRecord(chmon::AMAP_MEASURE);
  // Overrides the MC set by VyraRecord.
  r.MC = "02:B7:5E:00:00:00";
  r.values = {{1.8066, -2}, {1.8311, -4.5}};
  r.disabledCarriers = {{1.8066, -60}, {1.8311, -50}};
  r.nDisabledCarriers = 1;
  return r;
}

inline tS_MeasData VyraSniffer() {
  tS_MeasData r = VyraRecord(chmon::SNIFFER_MEASURE);
  // The sniffer record carries no MC.
  r.MC.clear();
  r.snifferData = {11, 2222, 33, 4444};
  r.SecRecv = 1784988189;
  return r;
}

inline tS_MeasData VyraOverview() {
  tS_MeasData r = VyraRecord(chmon::OVERVIEW_MEASURE);
  uint32_t v = 1;
  // Each listed field gets the next counter value in list order: remoteMac_isHPAV20 is 1, and
  // channel_payloadLengthMean, the 23rd, is 23.
  for (uint32_t* f : {&r.remoteMac_isHPAV20, &r.remoteMac_isMIMO, &r.remoteMac_grpIdx, &r.remoteMac_activeCarriers,
                      &r.remoteMac_meanAtt, &r.remoteMac_timeEfficiency, &r.remoteMac_mbps, &r.remoteMac_NFrames,
                      &r.remoteMac_NFramesPerBeacon, &r.remoteMac_BLER, &r.remoteMac_payloadLengthMean,
                      &r.remoteMac_BPS, &r.remoteMac_cleanBPS, &r.remoteMac_effectiveBPS,
                      &r.remoteMac_pbo_rx_suggested, &r.remoteMac_pbo_rx_current, &r.remoteMac_pbo_tx_current,
                      &r.channel_timeEfficiency, &r.channel_mbps, &r.channel_NFrames, &r.channel_NFramesPerBeacon,
                      &r.channel_BLER, &r.channel_payloadLengthMean})
    *f = v++;
  for (int i = 0; i < 8; ++i) {
    chmon::tS_RemoteMacIntervalInfo& k = r.remoteMacIntervalInfo[i];
    // Interval i gets the base 100 × (i + 1), and its ten fields get base + 1 to base + 10 in
    // declaration order. Interval 0 holds 101 to 110 and interval 7 holds 801 to 810.
    uint32_t base = 100u * (i + 1);
    k = {base + 1, base + 2, base + 3, base + 4, base + 5, base + 6, base + 7, base + 8, base + 9, base + 10};
  }
  return r;
}

// Pairs a record name with the function that builds that record.
struct NamedRecord {
  const char* name;
  tS_MeasData (*make)();
};

// Every record kind the golden files cover.
inline const std::vector<NamedRecord>& GoldenRecords() {
  // Built once on the first call; the returned reference stays valid for the rest of the run.
  static const std::vector<NamedRecord> records = {
      {"vyra_snr", VyraSnr},          {"pensa_snr_mx", PensaSnrMx}, {"pensa_cfr_phase", PensaCfrPhase},
      {"vyra_bl_rx", VyraBlRx},       {"vyra_prcd", VyraPrcd},      {"vyra_preco_tm_tx", VyraPrecoTmTx},
      {"vyra_bler", VyraBler},        {"vyra_flr", VyraFlr},        {"vyra_amap", VyraAmap},
      {"vyra_sniffer", VyraSniffer},  {"vyra_overview", VyraOverview},
  };
  return records;
}

// The whole output of a writer into a string.
template <typename Write>
std::string WriteToString(Write write) {
  char* buffer = nullptr;
  size_t size = 0;
  // open_memstream allocates and grows buffer itself; buffer and size are current only after a
  // flush or close.
  FILE* f = open_memstream(&buffer, &size);
  write(f);
  // The stream must be closed before buffer and size are read, because only then are the bytes and
  // their count final.
  std::fclose(f);
  std::string out(buffer, size);
  // After fclose the buffer belongs to the caller and came from malloc, so free releases it.
  std::free(buffer);
  return out;
}

// Switches the whole process to a German locale (decimal comma). When the system has none, builds
// one into `dir` with localedef. Returns "" on success, else why it could not.
inline std::string UseGermanLocale(const testsupport::ScratchDir& dir) {
  const char* name = "de_DE.UTF-8";
  // setlocale returns null when the named locale is not available.
  if (!std::setlocale(LC_ALL, name)) {
    // Compiles the locale into the scratch directory. Its output is discarded, and only the exit
    // code is kept for the message.
    std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir.path() + "/de_DE.UTF-8' >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // Points the C library's locale lookup at the scratch directory. It is set even when localedef
    // failed, so the retry below decides.
    setenv("LOCPATH", dir.path().c_str(), 1);
    if (!std::setlocale(LC_ALL, name))
      return "no German locale installed and localedef could not build one (exit " + std::to_string(rc) + ")";
  }
  char probe[16];
  // Checks that 1.5 formats as "1,5"; a locale that loads but still prints a point is rejected.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  if (std::string(probe) != "1,5") {
    // Falls back to the C locale before reporting, so a failed switch leaves no half-set locale.
    // On success nothing here restores the previous locale.
    std::setlocale(LC_ALL, "C");
    return "the German locale does not format with a decimal comma";
  }
  return "";
}

inline void ExpectPointsNear(const std::vector<tS_MeasSingleValue>& want, const std::vector<tS_MeasSingleValue>& got,
                             double tolerance) {
  // ASSERT_EQ returns only from this helper. The caller goes on, but no points are compared when
  // the sizes differ.
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    // The same tolerance applies to both frequency and value.
    EXPECT_NEAR(want[i].x, got[i].x, tolerance) << "point " << i;
    EXPECT_NEAR(want[i].y, got[i].y, tolerance) << "point " << i;
  }
}

inline void ExpectSeriesNear(const std::vector<double>& want, const std::vector<double>& got, double tolerance,
                             const char* name) {
  // The name tags every failure, so the message tells which series differed and at which index.
  ASSERT_EQ(want.size(), got.size()) << name;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(want[i], got[i], tolerance) << name << " " << i;
}

// Chip and family as the readers map them: only HVTK7A and HVTK7B are K7 chips.
inline int32_t ReadBackChip(int32_t chip) {
  // Any other chip id, including HVTK3A itself, comes back as kChipHVTK3A. A Pensa record
  // therefore reads back as written, and HVTK7A and HVTK7B pass through unchanged.
  return chip == chmon::kChipHVTK7A || chip == chmon::kChipHVTK7B ? chip : chmon::kChipHVTK3A;
}

}  // namespace chmon_test
