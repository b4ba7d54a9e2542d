// The viewers' shared record logic without a display: which records a viewer takes, the "&PlotCtrl"
// items and their toggles, the File items of live and offline viewers, the widening of the frequency
// axis and the stored curve values.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ViewerFrameLogic.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;

const char kRemote[] = "00:0b:3c:00:00:0a";

// Every viewer here is registered for intervals 0 and 2 (mask 0x05) with path 2 on; an offline
// viewer is named "Viewer" instead of the target MAC, and that name is what PlotTitle puts after
// "to".
ViewerFrameLogic Viewer(chmon::ChannelMeasureType type, const char* remote = kRemote, bool offline = false) {
  Reg r;
  r.type = type;
  r.remoteMac = remote;
  r.targetMac = "00:0b:3c:00:00:01";
  r.intervalMask = 0x05;
  r.addPath2 = 1;
  return ViewerFrameLogic(r, offline ? "Viewer" : "00:0b:3c:00:00:01", offline);
}

// One row of the acceptance table: the type the viewer was built for, the type and MC text of the
// incoming record, the hold flag, and whether acceptMeas must take the record.
struct AcceptCase {
  const char* name;
  chmon::ChannelMeasureType frame;
  chmon::ChannelMeasureType record;
  const char* mc;
  bool hold;
  bool accepted;
};

class ViewerAcceptMeas : public ::testing::TestWithParam<AcceptCase> {};

// Each row builds a fresh viewer, so a hold set by one row never carries into the next.
TEST_P(ViewerAcceptMeas, TypeThenRemoteThenHold) {
  const AcceptCase& c = GetParam();
  ViewerFrameLogic v = Viewer(c.frame);
  v.hold = c.hold;
  chmon::tS_MeasData meas;
  meas.type = c.record;
  meas.MC = c.mc;
  EXPECT_EQ(v.acceptMeas(meas), c.accepted);
}

// The viewer's remote is kRemote. Rows for registered kinds fail on a different remote, on a case
// change, or on a one-character-short prefix. Rows for kinds that name no remote pass with any MC.
// Hold refuses even those (amap_on_hold). An unknown type value of 99 is refused.
const AcceptCase kAcceptCases[] = {
    {"snr_own", chmon::SNR_MEASURE, chmon::SNR_MEASURE, kRemote, false, true},
    {"snr_filt", chmon::SNR_MEASURE, chmon::SNR_FILT_MEASURE, kRemote, false, true},
    {"snr_variance", chmon::SNR_MEASURE, chmon::SNR_VARIANCE_MEASURE, kRemote, false, true},
    {"snr_alter", chmon::SNR_MEASURE, chmon::SNR_ALTER_MEASURE, kRemote, false, true},
    {"snr_takes_no_prcd", chmon::SNR_MEASURE, chmon::PRCD_MEASURE, kRemote, false, false},
    {"snr_other_remote", chmon::SNR_MEASURE, chmon::SNR_MEASURE, "00:0b:3c:00:00:0b", false, false},
    // The text comparison is exact: letter case counts here.
    {"snr_upper_case_remote", chmon::SNR_MEASURE, chmon::SNR_MEASURE, "00:0B:3C:00:00:0A", false, false},
    {"snr_remote_prefix", chmon::SNR_MEASURE, chmon::SNR_MEASURE, "00:0b:3c:00:00:0", false, false},
    {"snr_on_hold", chmon::SNR_MEASURE, chmon::SNR_MEASURE, kRemote, true, false},
    {"prcd_filt", chmon::PRCD_MEASURE, chmon::PRCD_FILT_MEASURE, kRemote, false, true},
    {"prcd_own", chmon::PRCD_MEASURE, chmon::PRCD_MEASURE, kRemote, false, true},
    {"filt_frame_takes_only_filt", chmon::PRCD_FILT_MEASURE, chmon::PRCD_MEASURE, kRemote, false, false},
    {"cfr_module_not_phase", chmon::CFR_MODULE_MEASURE, chmon::CFR_PHASE_MEASURE, kRemote, false, false},
    // Kinds that name no remote adapter pass whatever their MC.
    {"fft_any_mc", chmon::FFT_MEASURE, chmon::FFT_MEASURE, "", false, true},
    {"data_histo_placeholder", chmon::DATA_HISTO_MEASURE, chmon::DATA_HISTO_MEASURE, "02:B7:5E:00:00:00", false, true},
    {"data_curve_placeholder", chmon::DATA_CURVE_MEASURE, chmon::DATA_CURVE_MEASURE, "02:B7:5E:00:00:00", false, true},
    {"data_log_placeholder", chmon::DATA_LOG_MEASURE, chmon::DATA_LOG_MEASURE, "x", false, true},
    {"sniffer_empty_mc", chmon::SNIFFER_MEASURE, chmon::SNIFFER_MEASURE, "", false, true},
    {"amap_any_mc", chmon::AMAP_MEASURE, chmon::AMAP_MEASURE, "02:B7:5E:00:00:00", false, true},
    {"amap_on_hold", chmon::AMAP_MEASURE, chmon::AMAP_MEASURE, "", true, false},
    {"bler_needs_remote", chmon::BLER_MEASURE, chmon::BLER_MEASURE, "", false, false},
    {"overview_remote", chmon::OVERVIEW_MEASURE, chmon::OVERVIEW_MEASURE, kRemote, false, true},
    {"unknown_type", chmon::SNR_MEASURE, static_cast<chmon::ChannelMeasureType>(99), kRemote, false, false},
};

// The row's name becomes the test's name; gtest accepts only letters, digits and underscores
// there, which is why the names use underscores.
INSTANTIATE_TEST_SUITE_P(Table, ViewerAcceptMeas, ::testing::ValuesIn(kAcceptCases),
                         [](const ::testing::TestParamInfo<AcceptCase>& i) { return std::string(i.param.name); });

// "Load file" of a record this viewer does not show names both measurements; a record of the viewer's
// own type (or a companion it takes) is not refused, whatever its remote adapter.
TEST(ViewerLoadRefusal, NamesBothMeasurementsOnlyForAnotherType) {
  // An empty refusal text means the file's record is loaded; otherwise the exact message is
  // expected, naming the record's type first and the viewer's type second.
  struct Case {
    chmon::ChannelMeasureType frame, record;
    const char* refusal;
  } cases[] = {
      {chmon::SNR_MEASURE, chmon::SNR_MEASURE, ""},
      {chmon::SNR_MEASURE, chmon::SNR_ALTER_MEASURE, ""},
      {chmon::PRCD_MEASURE, chmon::PRCD_FILT_MEASURE, ""},
      {chmon::SNR_MEASURE, chmon::CFR_MODULE_MEASURE,
       "The file holds a CFR_MODULE_MEASURE record; this viewer shows SNR_MEASURE records."},
      {chmon::CFR_PHASE_MEASURE, chmon::CFR_MODULE_MEASURE,
       "The file holds a CFR_MODULE_MEASURE record; this viewer shows CFR_PHASE_MEASURE records."},
      {chmon::SNIFFER_MEASURE, chmon::DATA_CURVE_MEASURE,
       "The file holds a DATA_CURVE_MEASURE record; this viewer shows SNIFFER_MEASURE records."},
  };
  for (const Case& c : cases) {
    // The viewer is offline because only an offline viewer has the Load file item that leads to
    // this check.
    ViewerFrameLogic v = Viewer(c.frame, kRemote, true);
    chmon::tS_MeasData meas;
    meas.type = c.record;
    meas.MC = "00:0b:3c:00:00:0b";  // another remote: not a reason to refuse a file
    EXPECT_EQ(v.LoadRefusal(meas), c.refusal) << c.frame << " " << c.record;
  }
}

// The same record is refused and then taken, with nothing else changed, so the hold flag alone
// decides between the two results.
TEST(ViewerHold, ReleaseTakesTheNextMatchingRecordAgain) {
  ViewerFrameLogic v = Viewer(chmon::SNR_MEASURE);
  chmon::tS_MeasData meas;
  meas.MC = kRemote;
  v.hold = true;
  EXPECT_FALSE(v.acceptMeas(meas));
  v.hold = false;
  EXPECT_TRUE(v.acceptMeas(meas));
}

// Turns wxString labels into std::string so whole vectors compare with EXPECT_EQ and print
// readably when they differ.
std::vector<std::string> Labels(const std::vector<ViewerMenuItem>& items) {
  std::vector<std::string> out;
  for (const ViewerMenuItem& i : items) out.push_back(i.label.ToStdString());
  return out;
}

// Mask 0x05 has bits 0 and 2 set, so intervals 0 and 2 are shown and offer "Reject", while the
// other six offer "Accept".
TEST(ViewerPlotMenu, IntervalItemsOfferTheOppositeOfTheirState) {
  IntervalFilterLogic f(0x05);
  std::vector<ViewerMenuItem> items = f.PlotMenuItems(chmon::SNR_MEASURE);
  ASSERT_EQ(items.size(), 10u);
  const std::vector<std::string> expected = {
      "&Reset Min Max\tCtrl-R",     "&Show only last meas\tCtrl-M", "&Reject Interval 0\tCtrl-0",
      "&Accept Interval 1\tCtrl-1", "&Reject Interval 2\tCtrl-2",   "&Accept Interval 3\tCtrl-3",
      "&Accept Interval 4\tCtrl-4", "&Accept Interval 5\tCtrl-5",   "&Accept Interval 6\tCtrl-6",
      "&Accept Interval 7\tCtrl-7"};
  EXPECT_EQ(Labels(items), expected);
  // The first two items are 39 and 40; from index 2 on the id is 27 + index, so interval n has id
  // 29 + n (interval 1 is items[3] with id 30).
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].id, i < 2 ? 39 + static_cast<int>(i) : 27 + static_cast<int>(i));
  EXPECT_EQ(items[1].help, "Hide all curves other than last curve received");
  EXPECT_EQ(items[2].help, "Reject measurements from Interval 0");
  EXPECT_EQ(items[3].help, "Accept measurements from Interval 1");

  // Item 30 sets bit 1: its item now offers "Reject".
  EXPECT_EQ(f.OnPlotMenuId(30), IntervalFilterLogic::kPlotMenuRebuild);
  // 0x05 | 0x02 gives 0x07.
  EXPECT_EQ(f.intervalMask, 0x07);
  items = f.PlotMenuItems(chmon::SNR_MEASURE);
  EXPECT_EQ(items[3].label, "&Reject Interval 1\tCtrl-1");
  EXPECT_EQ(items[3].help, "Reject measurements from Interval 1");
  // ... and clears it again; interval 7 toggles bit 7.
  EXPECT_EQ(f.OnPlotMenuId(30), IntervalFilterLogic::kPlotMenuRebuild);
  // The second press of 30 clears bit 1 back to 0x05; id 36 is 29 + 7, and setting bit 7 gives
  // 0x05 | 0x80 = 0x85.
  EXPECT_EQ(f.OnPlotMenuId(36), IntervalFilterLogic::kPlotMenuRebuild);
  EXPECT_EQ(f.intervalMask, 0x85);

  // 40 switches to "Show all", 39 resets min/max without a rebuild, others do nothing.
  EXPECT_EQ(f.OnPlotMenuId(40), IntervalFilterLogic::kPlotMenuRebuild);
  EXPECT_TRUE(f.showOnlyLast);
  items = f.PlotMenuItems(chmon::SNR_MEASURE);
  EXPECT_EQ(items[1].label, "&Show all\tCtrl-U");
  EXPECT_EQ(items[1].help, "Show all curves");
  // Taken before id 39 and the ignored ids run, to show that none of them changes the mask or the
  // show-only-last state.
  const uint8_t before = f.intervalMask;
  EXPECT_EQ(f.OnPlotMenuId(39), IntervalFilterLogic::kPlotMenuResetMinMax);
  // These ids belong to the File menu (10, 12, 26, 27, 28, 37, 38), lie just past the plot range
  // (41), or are not menu ids (0, -1). 28 + 0 repeats the Hold id.
  for (int id : {10, 12, 26, 27, 28, 37, 38, 41, 28 + 0, 0, -1})
    EXPECT_EQ(f.OnPlotMenuId(id), IntervalFilterLogic::kPlotMenuNone) << id;
  EXPECT_EQ(f.intervalMask, before);
  EXPECT_TRUE(f.showOnlyLast);
}

TEST(ViewerPlotMenu, FftViewerHasOnlyTheFirstTwoItems) {
  // A full mask does not add interval items: an FFT viewer gets only Reset Min Max and Show only
  // last.
  IntervalFilterLogic f(0xFF);
  const std::vector<ViewerMenuItem> items = f.PlotMenuItems(chmon::FFT_MEASURE);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, 39);
  EXPECT_EQ(items[1].id, 40);
}

// Bits 0 to 7 of the mask decide. Every index from 8 up to the largest uint32 reports false rather
// than reading outside the eight-bit mask.
TEST(ViewerIntervalFilter, BitsOutsideTheMaskCountAsClear) {
  IntervalFilterLogic f(0xFF);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_TRUE(f.IntervalShown(i));
  for (uint32_t i : {8u, 9u, 31u, 32u, 255u, 0xFFFFFFFFu}) EXPECT_FALSE(f.IntervalShown(i)) << i;
  IntervalFilterLogic g(0x05);
  EXPECT_TRUE(g.IntervalShown(0));
  EXPECT_FALSE(g.IntervalShown(1));
  EXPECT_TRUE(g.IntervalShown(2));
}

TEST(ViewerFileMenu, LiveAndOfflineItems) {
  // Collects the ids in menu order so the two File menus compare as plain vectors.
  auto ids = [](const std::vector<ViewerMenuItem>& items) {
    std::vector<int> out;
    for (const ViewerMenuItem& i : items) out.push_back(i.id);
    return out;
  };
  const std::vector<ViewerMenuItem> live = ViewerFrameLogic::FileMenuItems(false);
  const std::vector<ViewerMenuItem> offline = ViewerFrameLogic::FileMenuItems(true);
  // The live menu has Hold (28) at index 3. The offline menu puts Load file (37) and Stop Playback
  // (38) in its place, so the separator moves from index 4 to index 5.
  EXPECT_EQ(ids(live), (std::vector<int>{10, 26, 27, 28, ViewerMenuItem::kMenuSeparator, 12}));
  EXPECT_EQ(ids(offline), (std::vector<int>{10, 26, 27, 37, 38, ViewerMenuItem::kMenuSeparator, 12}));
  EXPECT_EQ(Labels(live), (std::vector<std::string>{"&Save as...\tCtrl-S", "&Screenshot Location...\tCtrl-D",
                                                    "&Take Screenshot\tCtrl-T", "&Hold/Release\tCtrl-H", "",
                                                    "E&xit\tAlt-X"}));
  EXPECT_EQ(offline[3].label, "&Load file...\tCtrl-L");
  EXPECT_EQ(offline[4].label, "&Stop Playback\tCtrl-P");
  EXPECT_EQ(offline[4].help, "Stop the measurement sequence file currently played back");
  EXPECT_EQ(live[3].help, "Hold last measurement on screen");
  EXPECT_EQ(live[5].help, "Quit this program");
}

// The frequency axis starts at 30 MHz. The trailing comments give the m each record needs. The
// axis widens only when m exceeds the current maximum, and in both widening cases shown it becomes
// m + 5 (77 → 82, 75 → 80).
TEST(ViewerAxis, WidensOnlyWhenARecordNeedsMore) {
  ViewerFrameLogic v = Viewer(chmon::SNR_MEASURE);
  EXPECT_EQ(v.maxXMHz, 30);
  EXPECT_TRUE(v.WidenMaxX(3072, 2, "SNR"));  // m = 77
  EXPECT_EQ(v.maxXMHz, 82);
  // m = 39 is below 82, so the call returns false and the axis keeps 82; zero carriers likewise
  // leave it unchanged.
  EXPECT_FALSE(v.WidenMaxX(1536, 2, "SNR"));  // m = 39
  EXPECT_EQ(v.maxXMHz, 82);
  EXPECT_FALSE(v.WidenMaxX(0, 2, "SNR"));
  EXPECT_EQ(v.maxXMHz, 82);

  ViewerFrameLogic fft = Viewer(chmon::FFT_MEASURE);
  EXPECT_TRUE(fft.WidenMaxX(3072, 0, "FFT"));  // m = 75
  EXPECT_EQ(fft.maxXMHz, 80);
  // 79 does not exceed 80; the 5 MHz margin added at the last widening absorbs a record this much
  // larger.
  EXPECT_FALSE(fft.WidenMaxX(3072 + 200, 0, "FFT"));  // m = 79, not above 80
  EXPECT_EQ(fft.maxXMHz, 80);

  // A record claiming far more carriers than any adapter has keeps the axis at its largest value.
  ViewerFrameLogic huge = Viewer(chmon::AMAP_MEASURE);
  // 2^40 carriers would overflow the axis value; the result is held at 0xFFFF, the largest 16-bit
  // value.
  EXPECT_TRUE(huge.WidenMaxX(size_t(1) << 40, 2, "AMAP"));
  EXPECT_EQ(huge.maxXMHz, 0xFFFF);
}

// The fourth argument chooses between replacing both lists with the points and overwriting y in
// place from index 0.
TEST(ViewerStoreMeas, ReplaceTakesBothListsOtherwiseOnlyY) {
  std::vector<double> x = {9, 9}, y = {9, 9};
  const std::vector<chmon::tS_MeasSingleValue> three = {{1, 10}, {2, 20}, {3, 30}};
  ViewerFrameLogic::StoreMeas(x, y, three, true);
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(y, (std::vector<double>{10, 20, 30}));

  // Without replace, x is kept and only the first two y values are overwritten: {70, 80} followed
  // by the old 30.
  ViewerFrameLogic::StoreMeas(x, y, {{7, 70}, {8, 80}}, false);
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3})) << "x stays";
  EXPECT_EQ(y, (std::vector<double>{70, 80, 30}));

  // More points than stored values: the points that fit are stored, then the range error.
  EXPECT_THROW(ViewerFrameLogic::StoreMeas(x, y, {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, false), std::out_of_range);
  // After the throw y still has three entries: the first three of the four points were written,
  // and the fourth was not appended.
  EXPECT_EQ(y, (std::vector<double>{1, 2, 3}));

  // Replacing with no points empties both lists.
  ViewerFrameLogic::StoreMeas(x, y, {}, true);
  EXPECT_TRUE(x.empty());
  EXPECT_TRUE(y.empty());
}

// The title reads "<name> - <remote> to <target>", and an offline viewer puts "Viewer" where the
// target would go.
TEST(ViewerTitle, NamesRemoteAndTargetOrViewer) {
  EXPECT_EQ(Viewer(chmon::SNR_MEASURE).PlotTitle("SNR"), "SNR - 00:0b:3c:00:00:0a to 00:0b:3c:00:00:01");
  EXPECT_EQ(Viewer(chmon::SNR_MEASURE, kRemote, true).PlotTitle("SNR"), "SNR - 00:0b:3c:00:00:0a to Viewer");
}

}  // namespace
