// The record logic of the K3 live plot and the saved viewer, without a display: range curves per band
// and type, the first record's gain shown three times, point-wise minimum and maximum from the second
// record on, gain extremes, records without points or with fewer; titles of both windows; the names
// and kinds of the register and unregister windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K3MeasChoices.h"
#include "K3PlotLogic.h"

namespace {

using k3meas::Curve;
using k3meas::Points;

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, chmon::Band band, const std::vector<double>& ys,
                          int32_t gain = 10) {
  chmon::tS_MeasData r;
  r.type = type;
  r.band = band;
  r.rx_gain = gain;
  r.MC = "02:5a:00:00:00:09";
  r.family = 1;
  for (size_t i = 0; i < ys.size(); ++i) r.values.push_back({1.8 + 0.5 * static_cast<double>(i), ys[i]});
  return r;
}

std::vector<double> Ys(const Points& p) {
  std::vector<double> out;
  for (const auto& v : p) out.push_back(v.y);
  return out;
}

// The smallest area both range curves span: {x min, x max, y min, y max}.
std::vector<double> Span(const std::vector<Curve>& ranges) {
  std::vector<double> s = {1e9, -1e9, 1e9, -1e9};
  for (const Curve& c : ranges)
    for (const auto& p : c.points) {
      s[0] = std::min(s[0], p.x), s[1] = std::max(s[1], p.x);
      s[2] = std::min(s[2], p.y), s[3] = std::max(s[3], p.y);
    }
  return s;
}

struct RangeCase {
  chmon::ChannelMeasureType type;
  chmon::Band band;
  std::vector<double> span;  // empty: nothing drawn
};

class K3PlotRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(K3PlotRanges, RangeCurvesFixTheLeastArea) {
  const RangeCase c = GetParam();
  k3meas::LivePlotRecords records(c.type);
  const auto d = records.Add(Record(c.type, c.band, {1, 2, 3}));
  if (c.span.empty()) {
    EXPECT_TRUE(d.curves.empty());
    EXPECT_FALSE(d.textChanged);
    EXPECT_TRUE(records.MinPoints().empty());
    EXPECT_EQ(records.GainMax(), -100);
    return;
  }
  ASSERT_EQ(d.curves.size(), 3u);  // upper, lower, data
  const std::vector<Curve> ranges(d.curves.begin(), d.curves.begin() + 2);
  for (const Curve& r : ranges) {
    EXPECT_EQ(r.pen, Curve::White);
    EXPECT_FALSE(r.selected);
    EXPECT_EQ(r.points.size(), 2u);
  }
  EXPECT_EQ(Span(ranges), c.span);
}

INSTANTIATE_TEST_SUITE_P(
    Table, K3PlotRanges,
    ::testing::Values(RangeCase{chmon::SNR_MEASURE, chmon::HPAV, {0, 30, 0, 40}},
                      RangeCase{chmon::CFR_MODULE_MEASURE, chmon::HPAV, {0, 30, -60, 25}},
                      RangeCase{chmon::CFR_PHASE_MEASURE, chmon::HPAV, {0, 30, -180, 180}},
                      RangeCase{chmon::SNR_MEASURE, chmon::MX, {50, 300, -15, 30}},
                      RangeCase{chmon::CFR_MODULE_MEASURE, chmon::MX, {0, 300, -60, 80}},
                      RangeCase{chmon::CFR_PHASE_MEASURE, chmon::MX, {50, 300, -180, 180}},
                      RangeCase{chmon::FFT_MEASURE, chmon::HPAV, {0, 0.1, -60, 25}},
                      RangeCase{chmon::FFT_MEASURE, chmon::MX, {0, 0.1, -60, 25}},
                      RangeCase{chmon::LLR_MEASURE, chmon::HPAV, {}},
                      RangeCase{chmon::BLER_MEASURE, chmon::MX, {}}));

TEST(K3PlotRecords, FirstRecordThenPointwiseExtremesAndGains) {
  k3meas::LivePlotRecords records(chmon::SNR_MEASURE);
  // The first record: range curves and the data curve only; its gain three times.
  auto d = records.Add(Record(chmon::SNR_MEASURE, chmon::HPAV, {10, 20, 30, 40}, 17));
  ASSERT_EQ(d.curves.size(), 3u);
  EXPECT_TRUE(d.curves[2].selected);
  EXPECT_EQ(d.curves[2].pen, Curve::Default);
  EXPECT_EQ(Ys(d.curves[2].points), (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(d.text, "Gain: 17 (max: 17, min: 17)\nAvg: 25.00\n");

  // The second: a red minimum and a green maximum, point by point from both records.
  d = records.Add(Record(chmon::SNR_MEASURE, chmon::HPAV, {15, 5, 30, 50}, 12));
  ASSERT_EQ(d.curves.size(), 5u);
  EXPECT_EQ(d.curves[3].pen, Curve::Red);
  EXPECT_EQ(Ys(d.curves[3].points), (std::vector<double>{10, 5, 30, 40}));
  EXPECT_EQ(d.curves[4].pen, Curve::Green);
  EXPECT_EQ(Ys(d.curves[4].points), (std::vector<double>{15, 20, 30, 50}));
  EXPECT_FALSE(d.curves[3].selected);
  EXPECT_FALSE(d.curves[4].selected);
  // The x of the stored points stays that of the first record.
  EXPECT_DOUBLE_EQ(d.curves[3].points[1].x, 2.3);
  EXPECT_EQ(d.text, "Gain: 12 (max: 17, min: 12)\nAvg: 25.00\n");

  // A gain of 120 becomes the maximum although the maximum started at -100.
  d = records.Add(Record(chmon::SNR_MEASURE, chmon::HPAV, {1, 1, 1, 1}, 120));
  EXPECT_EQ(d.text, "Gain: 120 (max: 120, min: 12)\nAvg: 1.00\n");
  EXPECT_EQ(records.GainMax(), 120);
}

TEST(K3PlotRecords, RecordsWithoutPointsOrWithFewer) {
  k3meas::LivePlotRecords records(chmon::CFR_MODULE_MEASURE);
  // Without points: range curves only; extremes, gains and text as they were.
  auto d = records.Add(Record(chmon::CFR_MODULE_MEASURE, chmon::HPAV, {}, 50));
  EXPECT_EQ(d.curves.size(), 2u);
  EXPECT_FALSE(d.textChanged);
  EXPECT_TRUE(records.MinPoints().empty());
  EXPECT_EQ(records.GainMax(), -100);
  EXPECT_EQ(records.GainMin(), 100);
  EXPECT_TRUE(records.HasRecord());  // kept for "Save as" all the same

  records.Add(Record(chmon::CFR_MODULE_MEASURE, chmon::HPAV, {5, 5, 5, 5}));
  // Fewer points: only the positions both have change; the stored lists keep their length.
  d = records.Add(Record(chmon::CFR_MODULE_MEASURE, chmon::HPAV, {1, 9}));
  EXPECT_EQ(Ys(records.MinPoints()), (std::vector<double>{1, 5, 5, 5}));
  EXPECT_EQ(Ys(records.MaxPoints()), (std::vector<double>{5, 9, 5, 5}));
  EXPECT_EQ(Ys(d.curves[2].points), (std::vector<double>{1, 9}));
  // More points than stored: the extra ones are not compared.
  records.Add(Record(chmon::CFR_MODULE_MEASURE, chmon::HPAV, {5, 5, 5, 5, -70, 90}));
  EXPECT_EQ(records.MinPoints().size(), 4u);
  EXPECT_EQ(Ys(records.MaxPoints()), (std::vector<double>{5, 9, 5, 5}));
}

struct TitleCase {
  int32_t type;
  int32_t band;
  const char* live;
  const char* liveY;
  const char* liveX;
  const char* viewer;
};

TEST(K3PlotTitles, BothWindowsByTypeAndBand) {
  const TitleCase cases[] = {
      {0, 0, "SNR - HPAV 02:5a:00:00:00:09 to 02:16:0c:00:00:02", "dB", "MHz", "SNR - HPAV "},
      {1, 1, "CFR Mod - MX 02:5a:00:00:00:09 to 02:16:0c:00:00:02", "dB", "MHz", "CFR Module - MX "},
      {2, 0, "CFR Phase - HPAV 02:5a:00:00:00:09 to 02:16:0c:00:00:02", "ph", "MHz", "CFR Phase - HPAV "},
      {3, 1, "FFT - MX 02:5a:00:00:00:09 to 02:16:0c:00:00:02", "dB", nullptr, "FFT - MX "},
      {7, 5, "Unsupported - MX 02:5a:00:00:00:09 to 02:16:0c:00:00:02", nullptr, nullptr, "Unsupported - MX "},
  };
  for (const TitleCase& c : cases) {
    const k3meas::PlotTitle live = k3meas::LivePlotTitle(c.type, c.band, "02:5a:00:00:00:09", "02:16:0c:00:00:02");
    EXPECT_EQ(live.title, c.live);
    EXPECT_EQ(live.setYLabel, c.liveY != nullptr) << c.live;
    if (c.liveY) {
      EXPECT_EQ(live.yLabel, c.liveY);
    }
    EXPECT_EQ(live.setXLabel, c.liveX != nullptr) << c.live;
    if (c.liveX) {
      EXPECT_EQ(live.xLabel, c.liveX);
    }

    chmon::tS_MeasData r;
    r.type = static_cast<chmon::ChannelMeasureType>(c.type);
    r.band = static_cast<chmon::Band>(c.band);
    r.MC = "02:5a:00:00:00:09";
    const k3meas::PlotTitle viewer = k3meas::ViewerPlotTitle(r, "02:16:0c:00:00:02");
    EXPECT_EQ(viewer.title, std::string(c.viewer) + "02:5a:00:00:00:09 to 02:16:0c:00:00:02");
    EXPECT_EQ(viewer.setYLabel, c.liveY != nullptr);
    EXPECT_FALSE(viewer.setXLabel);
  }
}

TEST(K3PlotViewer, SavedMeasureDrawing) {
  chmon::tS_MeasData r = Record(chmon::SNR_MEASURE, chmon::HPAV, {2, 4}, -6);
  // HPAV: a white upper range curve and a lower one of the kit's pens; no extremes in the file.
  auto d = k3meas::DrawSavedMeasure(r, {}, {}, "12/12/26 10:00:00");
  ASSERT_EQ(d.curves.size(), 3u);
  EXPECT_EQ(d.curves[0].pen, Curve::White);
  EXPECT_EQ(d.curves[1].pen, Curve::Default);
  EXPECT_EQ(Span({d.curves[0], d.curves[1]}), (std::vector<double>{0, 0.1, 0, 40}));
  EXPECT_TRUE(d.curves[2].selected);
  EXPECT_EQ(d.text, "Gain: -6\nAvg: 3.00\nLast measure received at 12/12/26 10:00:00");
  // MX with minimum and maximum lists: both range curves white, then red, green and the values.
  r.band = chmon::MX;
  d = k3meas::DrawSavedMeasure(r, {{1, 1}}, {{1, 5}}, "d");
  ASSERT_EQ(d.curves.size(), 5u);
  EXPECT_EQ(d.curves[1].pen, Curve::White);
  EXPECT_EQ(Span({d.curves[0], d.curves[1]}), (std::vector<double>{0, 0.1, -10, 30}));
  EXPECT_EQ(d.curves[2].pen, Curve::Red);
  EXPECT_EQ(d.curves[3].pen, Curve::Green);
  // No values: no data curve and an average of 0.
  r.values.clear();
  d = k3meas::DrawSavedMeasure(r, {}, {}, "d");
  EXPECT_EQ(d.curves.size(), 2u);
  EXPECT_EQ(d.text, "Gain: -6\nAvg: 0.00\nLast measure received at d");
}

TEST(K3MeasChoices, ItemsTypesKindsAndLabels) {
  struct Case {
    const char* item;
    chmon::ChannelMeasureType type;
    uint8_t kind;
    const char* label;
  };
  const Case cases[] = {
      {"SNR", chmon::SNR_MEASURE, 0, "SNR"},
      {"FFT", chmon::FFT_MEASURE, 2, "FFT"},
      {"CFR Module", chmon::CFR_MODULE_MEASURE, 1, "CFR Module"},
      {"CFR Phase", chmon::CFR_PHASE_MEASURE, 1, "CFR Phase"},
      {"anything else", chmon::CFR_PHASE_MEASURE, 1, "CFR Phase"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(k3meas::TypeFromItem(c.item), c.type) << c.item;
    // An unregistration names the kind its registration sent: CFR phase is 1 and FFT 2, not 2 and 3.
    EXPECT_EQ(k3meas::KindOfType(c.type), c.kind) << c.item;
    EXPECT_STREQ(k3meas::TypeLabel(c.type), c.label);
  }
  EXPECT_STREQ(k3meas::TypeLabel(chmon::LLR_MEASURE), "Unsupported");
  EXPECT_EQ(k3meas::BandFromItem("HPAV"), chmon::HPAV);
  EXPECT_EQ(k3meas::BandFromItem("MX"), chmon::MX);
  EXPECT_STREQ(k3meas::BandLabel(0), "HPAV");
  EXPECT_STREQ(k3meas::BandLabel(1), "MX");
  EXPECT_STREQ(k3meas::BandLabel(7), "MX");
}

}  // namespace
