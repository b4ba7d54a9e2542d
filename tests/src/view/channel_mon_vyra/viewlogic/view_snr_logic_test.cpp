// The SNR viewer's record logic without a display: which records it shows (path, interval, kind of
// SNR), companion curves drawn with the next SNR record, running minimum and maximum, the gain classes,
// the text panel, menu redraws that do not count gains, and storage a shown curve still views.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "SnrViewLogic.h"

using carrierview::SnrDrawPlan;
using carrierview::SnrViewFilter;
using carrierview::SnrViewLogic;

namespace {

// Builds a Vyra-family record whose x values are the MHz of carrier indexes 0, 1, ...; snrType is
// cast to the enum unchecked, so a test can pass kinds outside its values.
chmon::tS_MeasData Snr(std::vector<double> ys, chmon::ChannelMeasureType type = chmon::SNR_MEASURE,
                       uint8_t path = 0, int32_t snrType = 0, uint8_t interval = 0, int32_t gain = 0) {
  chmon::tS_MeasData r;
  r.type = type;
  r.family = chmon::kFamilyVyra;
  r.path = path;
  r.SNRType = static_cast<chmon::tE_MeasSNRType>(snrType);
  r.interval = interval;
  r.rx_gain = gain;
  for (size_t i = 0; i < ys.size(); ++i) r.values.push_back({chmon::CarrierIndexToMHz(i), ys[i]});
  return r;
}

std::vector<double> Ramp(size_t n, double start, double step) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = start + step * static_cast<double>(i);
  return v;
}

// Gives the kinds of a plan's curves in drawing order.
std::vector<carrierview::SnrCurveKind> Kinds(const SnrDrawPlan& p) {
  std::vector<carrierview::SnrCurveKind> k;
  for (const auto& c : p.curves) k.push_back(c.kind);
  return k;
}

}  // namespace

TEST(SnrViewLogic, WhichRecordsAreShown) {
  struct Case {
    const char* what;
    chmon::tS_MeasData record;
    SnrViewFilter filter;
    int toggle;  // menu item chosen first (0: none)
    SnrDrawPlan::Outcome outcome;
    int path;
  };
  // The plain filter leaves out path 2 and uses the default interval mask; mask 0x05 admits only
  // intervals 0 and 2.
  SnrViewFilter plain;
  SnrViewFilter withPath2;
  withPath2.addPath2 = true;
  SnrViewFilter mask05;
  mask05.intervalMask = 0x05;
  // Record path 0 is reported as path 1. Kinds 3, 1000 and -7 fall outside the sound (0), blind
  // ROBO (1) and blind payload (2) choices, so they are drawn. An interval above 7 is dropped even
  // under the plain filter. Companion kinds are only stored, and an SNR record with no points
  // clears the plot.
  const Case cases[] = {
      {"path 1", Snr({1, 2}), plain, 0, SnrDrawPlan::kDrawn, 1},
      {"path 2 without alternate paths", Snr({1, 2}, chmon::SNR_MEASURE, 1), plain, 0, SnrDrawPlan::kDropped, 1},
      {"path 2 with alternate paths", Snr({1, 2}, chmon::SNR_MEASURE, 1), withPath2, 0, SnrDrawPlan::kDrawn, 2},
      {"blind ROBO by default", Snr({1, 2}, chmon::SNR_MEASURE, 0, 1), plain, 0, SnrDrawPlan::kDropped, 1},
      {"blind ROBO accepted", Snr({1, 2}, chmon::SNR_MEASURE, 0, 1), plain, 42, SnrDrawPlan::kDrawn, 1},
      {"blind payload", Snr({1, 2}, chmon::SNR_MEASURE, 0, 2), plain, 0, SnrDrawPlan::kDrawn, 1},
      {"sound discarded", Snr({1, 2}, chmon::SNR_MEASURE, 0, 0), plain, 41, SnrDrawPlan::kDropped, 1},
      {"unknown kind from a file", Snr({1, 2}, chmon::SNR_MEASURE, 0, 3), plain, 0, SnrDrawPlan::kDrawn, 1},
      {"kind beyond the mask's bits", Snr({1, 2}, chmon::SNR_MEASURE, 0, 1000), plain, 0, SnrDrawPlan::kDrawn, 1},
      {"negative kind", Snr({1, 2}, chmon::SNR_MEASURE, 0, -7), plain, 0, SnrDrawPlan::kDrawn, 1},
      {"interval 2 under mask 0x05", Snr({1, 2}, chmon::SNR_MEASURE, 0, 0, 2), mask05, 0, SnrDrawPlan::kDrawn, 1},
      {"interval 1 under mask 0x05", Snr({1, 2}, chmon::SNR_MEASURE, 0, 0, 1), mask05, 0, SnrDrawPlan::kDropped, 1},
      {"interval beyond 7", Snr({1, 2}, chmon::SNR_MEASURE, 0, 0, 200), plain, 0, SnrDrawPlan::kDropped, 1},
      {"filtered companion", Snr({1, 2}, chmon::SNR_FILT_MEASURE), plain, 0, SnrDrawPlan::kStored, 1},
      {"variance companion of path 2", Snr({1, 2}, chmon::SNR_VARIANCE_MEASURE, 1), withPath2, 0,
       SnrDrawPlan::kStored, 2},
      {"SNR record without points", Snr({}), plain, 0, SnrDrawPlan::kCleared, 1},
      {"a kept record never received", Snr({}, carrierview::kNoMeasureType), plain, 0, SnrDrawPlan::kDropped, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SnrViewLogic logic;
    if (c.toggle) {
      ASSERT_TRUE(logic.ToggleMenuItem(c.toggle));
    }
    SnrDrawPlan plan = logic.Apply(c.record, c.filter, "10:00:00");
    EXPECT_EQ(plan.outcome, c.outcome);
    // A dropped record reports no path, so the path is checked only for the other outcomes.
    if (plan.outcome != SnrDrawPlan::kDropped) {
      EXPECT_EQ(plan.path, c.path);
    }
  }
}

// Items 41 to 49 flip their label and help text with their state. The curve mask bits follow items
// 44 to 49 (current 1, min 2, max 4, filtered 8, variance 16, alternate 32): the default mask is
// 25, and toggling 49 adds 32. Ids outside 41 to 49 are refused.
TEST(SnrViewLogic, MenuLabelsFollowTheMasks) {
  SnrViewLogic logic;
  auto items = logic.MenuItems();
  ASSERT_EQ(items.size(), 9u);
  const char* defaults[] = {"&Discard Sound SNR\tCtrl-O", "&Accept Blind ROBO SNR\tCtrl-L",
                            "&Discard Blind Payload SNR\tCtrl-G", "&Hide SNR Current\tAlt-1",
                            "&Show SNR Min\tAlt-2", "&Show SNR Max\tAlt-3", "&Hide SNR Filtered\tAlt-4",
                            "&Hide SNR Variance\tAlt-5", "&Show SNR Alter BF\tAlt-6"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(items[i].id, 41 + i);
    EXPECT_EQ(items[i].label, defaults[i]);
  }
  ASSERT_TRUE(logic.ToggleMenuItem(42));
  items = logic.MenuItems();
  EXPECT_EQ(items[1].label, "&Discard Blind ROBO SNR\tCtrl-K");
  EXPECT_EQ(items[1].help, "Do not plot Blind SNR coming from ROBO TM");
  ASSERT_TRUE(logic.ToggleMenuItem(49));
  EXPECT_EQ(logic.MenuItems()[8].label, "&Hide SNR Alter BF\tAlt-6");
  EXPECT_EQ(logic.CurveMask(), 25u | 32u);
  EXPECT_FALSE(logic.ToggleMenuItem(40));
  EXPECT_FALSE(logic.ToggleMenuItem(50));
}

// Companions wait per path until that path's next SNR record. The path 1 plan draws the stored
// filtered curve in blue. Path 2 has only the alternate curve stored, so its plan draws current,
// min, max and alternate. showOnlyLast cuts that plan down to the current curve.
TEST(SnrViewLogic, CompanionCurvesAreDrawnWithTheNextSnrRecordOfTheirPath) {
  SnrViewLogic logic;
  SnrViewFilter f;
  f.addPath2 = true;
  EXPECT_EQ(logic.Apply(Snr({5, 6, 7}, chmon::SNR_FILT_MEASURE), f, "t").outcome, SnrDrawPlan::kStored);
  EXPECT_EQ(logic.Apply(Snr({1, 1, 1}, chmon::SNR_ALTER_MEASURE, 1), f, "t").outcome, SnrDrawPlan::kStored);

  SnrDrawPlan p1 = logic.Apply(Snr({10, 20, 30}), f, "t");
  ASSERT_EQ(p1.outcome, SnrDrawPlan::kDrawn);
  // Default curve mask: current, filtered, variance (no variance received, the alternate is path 2's).
  EXPECT_EQ(Kinds(p1), (std::vector<carrierview::SnrCurveKind>{carrierview::kSnrCurrent, carrierview::kSnrFiltered}));
  EXPECT_EQ(p1.curves[1].lists->y, (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(p1.curves[1].red, 0);
  EXPECT_EQ(p1.curves[1].blue, 255);

  logic.ToggleMenuItem(45);  // show min
  logic.ToggleMenuItem(46);  // show max
  logic.ToggleMenuItem(49);  // show alternate
  SnrDrawPlan p2 = logic.Apply(Snr({3, 3, 3}, chmon::SNR_MEASURE, 1), f, "t");
  ASSERT_EQ(p2.path, 2);
  EXPECT_EQ(Kinds(p2), (std::vector<carrierview::SnrCurveKind>{carrierview::kSnrCurrent, carrierview::kSnrMinimum,
                                                               carrierview::kSnrMaximum, carrierview::kSnrAlternate}));
  f.showOnlyLast = true;
  SnrDrawPlan last = logic.Apply(Snr({3, 3, 3}, chmon::SNR_MEASURE, 1), f, "t");
  EXPECT_EQ(Kinds(last), (std::vector<carrierview::SnrCurveKind>{carrierview::kSnrCurrent}));
}

// Each point keeps the minimum and maximum over records of one length. A record of another length
// (3072 after 1536) restarts both as copies of itself, with the x values redone for the new
// length.
TEST(SnrViewLogic, RunningMinimumAndMaximumRestartWithAnotherLength) {
  SnrViewLogic logic;
  SnrViewFilter f;
  auto a = Ramp(1536, 0, 0.01);
  auto b = Ramp(1536, 20, -0.01);  // crosses a in the middle
  logic.Apply(Snr(a), f, "t");
  logic.Apply(Snr(b), f, "t");
  const auto& ps = logic.Path(1);
  ASSERT_EQ(ps.minimum.size(), 1536u);
  for (size_t i = 0; i < 1536; i += 97) {
    EXPECT_EQ(ps.minimum.y[i], std::min(a[i], b[i])) << i;
    EXPECT_EQ(ps.maximum.y[i], std::max(a[i], b[i])) << i;
  }
  EXPECT_EQ(ps.current.y, b);
  auto c = Ramp(3072, 7, 0.001);
  logic.Apply(Snr(c), f, "t");
  EXPECT_EQ(ps.minimum.y, c);
  EXPECT_EQ(ps.maximum.y, c);
  EXPECT_EQ(ps.minimum.x.size(), 3072u);
  EXPECT_DOUBLE_EQ(ps.minimum.x[3071], chmon::CarrierIndexToMHz(3071));
}

// The classes run from -12 to 45 in steps of 3. Gains outside that range clamp to the ends, and a
// gain in between falls to the class at or below it (44 goes to 42, 2 to 0). INT_MIN and INT_MAX
// clamp without overflowing. A fresh logic counts exactly one gain, in that class.
TEST(SnrViewLogic, GainClassesWithoutOverflow) {
  struct Case {
    int32_t gain;
    const char* label;
  };
  const Case cases[] = {{-13, "-12"}, {-12, "-12"}, {-9, "-9"}, {0, "0"},      {2, "0"},
                        {44, "42"},   {45, "45"},   {60, "45"},  {INT_MIN, "-12"}, {INT_MAX, "45"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(carrierview::kAgcStepLabels[carrierview::AgcStepIndex(c.gain)], c.label) << c.gain;
    SnrViewLogic logic;
    logic.Apply(Snr({1}, chmon::SNR_MEASURE, 0, 0, 0, c.gain), SnrViewFilter{}, "t");
    const auto& h = logic.Path(1).agcHistogram;
    for (int i = 0; i < carrierview::kAgcSteps; ++i)
      EXPECT_EQ(h[i], std::string(carrierview::kAgcStepLabels[i]) == c.label ? 1.0 : 0.0) << c.gain << " class " << i;
  }
}

// The panel shows the gain extremes over both records (12 and -6) and the average of 1, 2, 3, 4 =
// 2.50. The mask is printed as bits i0 to i7, and kind 2 is named with its interval. ResetMinMax
// also restarts the gain extremes, so the next gain 3 is both max and min, and kind 3 reads
// "Unknown".
TEST(SnrViewLogic, TextPanel) {
  SnrViewLogic logic;
  SnrViewFilter f;
  f.intervalMask = 0x05;
  logic.Apply(Snr({10, 20}, chmon::SNR_MEASURE, 0, 0, 0, 12), f, "09:59:58");
  SnrDrawPlan p = logic.Apply(Snr({1, 2, 3, 4}, chmon::SNR_MEASURE, 0, 2, 2, -6), f, "10:00:00");
  EXPECT_EQ(p.info,
            "Gain: -6 dB (max: 12, min: -6)\n"
            "Avg: 2.50\n"
            "Interval mask: (i0..i7)=(1 0 1 0 0 0 0 0)\n"
            "Last Rx type: BLIND PAYLOAD SNR\n"
            "Last rx on int2 at 10:00:00");
  logic.ResetMinMax();
  p = logic.Apply(Snr({1}, chmon::SNR_MEASURE, 0, 3, 0, 3), f, "t");
  EXPECT_EQ(p.info.substr(0, p.info.find('\n')), "Gain: 3 dB (max: 3, min: 3)");
  EXPECT_NE(p.info.find("Last Rx type: Unknown\n"), std::string::npos);
}

// A menu event redraws both paths from the kept records without counting their gains; the next
// received record is counted again even when a kept record was not shown (none for path 2 here).
TEST(SnrViewLogic, MenuRedrawDoesNotCountGains) {
  // Counting is turned off before each kept record is applied. Path 2 has kept nothing, so its
  // record is of kNoMeasureType and dropped. Two replays leave the gain-0 class (index 4) at 1,
  // and a freshly received record counts again.
  SnrViewLogic logic;
  SnrViewFilter f;
  logic.Apply(Snr({1, 2}, chmon::SNR_MEASURE, 0, 0, 0, 0), f, "t");
  auto replay = [&] {
    for (int path : {1, 2}) {
      logic.SetCountAgc(false);
      chmon::tS_MeasData kept = logic.Path(path).lastSnr;
      logic.Apply(kept, f, "t");
    }
    logic.SetCountAgc(true);
  };
  replay();
  replay();
  EXPECT_EQ(logic.Path(1).agcHistogram[4], 1.0);
  logic.Apply(Snr({1, 2}, chmon::SNR_MEASURE, 0, 0, 0, 0), f, "t");
  EXPECT_EQ(logic.Path(1).agcHistogram[4], 2.0);
  // Saving: path 1 first; a path without any record keeps a record without points (no dialog).
  auto entries = logic.SaveEntries();
  EXPECT_STREQ(entries[0].caption, "Save SNR Path 1 measurement");
  EXPECT_EQ(entries[0].record->values.size(), 2u);
  EXPECT_STREQ(entries[1].caption, "Save SNR Path 2 measurement");
  EXPECT_TRUE(entries[1].record->values.empty());
  EXPECT_EQ(entries[1].record->type, carrierview::kNoMeasureType);
}

// A companion record of another length replaces its lists while the shown curve still views the old
// arrays: they stay readable (AddressSanitizer watches) until the path's curves are drawn anew.
TEST(SnrViewLogic, StorageViewedByShownCurvesOutlivesReplacement) {
  // Pointers taken from lists a drawn curve still views.
  SnrViewLogic logic;
  SnrViewFilter f;
  logic.ToggleMenuItem(45);  // minimum shown too
  logic.Apply(Snr({4, 5, 6}, chmon::SNR_FILT_MEASURE), f, "t");
  SnrDrawPlan shown = logic.Apply(Snr({1, 2, 3}), f, "t");
  const double* filteredY = logic.Path(1).filtered.y.data();
  const double* minimumY = logic.Path(1).minimum.y.data();

  // The longer filtered record and the reset give the path new arrays, while the old ones are held
  // on the path's retired list and stay readable.
  logic.Apply(Snr({9, 9, 9, 9, 9}, chmon::SNR_FILT_MEASURE), f, "t");  // replaces the filtered lists
  logic.ResetMinMax();                                                // empties minimum and maximum
  EXPECT_EQ(filteredY[2], 6.0);
  EXPECT_EQ(minimumY[0], 1.0);
  EXPECT_NE(logic.Path(1).filtered.y.data(), filteredY);

  // The next SNR record hands the old storage to its plan, to be released once it is drawn.
  SnrDrawPlan next = logic.Apply(Snr({1, 2, 3}), f, "t");
  // The next SNR record moves the retired storage into its plan, to be freed once the plan is
  // drawn, and the path's own list is left empty.
  EXPECT_FALSE(next.retired.empty());
  EXPECT_TRUE(logic.Path(1).retired.empty());
}
