// The BLER and FLR chart viewers and the channel overview under a display, fed records as the
// registration manager and the playback feed them and driven through their menu commands and the
// dialog hook: panes and their charts, info texts, refused and held records, "Save as" and "Load file"
// into offline viewers; pictures of the viewers are kept among the test artefacts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ChannelOverview.h"
#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "support/chmon/stats_records.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "utils/utils.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "wxChartCtrlFrameBLER.h"
#include "wxChartCtrlFrameFLR.h"
#include "wxChartPanel.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::Menu;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::ViewerDialogs;

// Remote MAC that the test registrations name; every record built with it is accepted by the
// viewers. An uppercase spelling of the same address is refused further down, so the remote
// comparison is case-sensitive.
const char kRemote[] = "00:0b:3c:00:00:0a";
const char kTarget[] = "00:0b:3c:00:00:01";

// Builds the registration each viewer is constructed from. The remote defaults to kRemote, and the
// offline viewers pass an empty remote. The mask 0xFF sets all eight interval bits.
Reg Registration(chmon::ChannelMeasureType type, const std::string& remote = kRemote) {
  Reg r;
  r.type = type;
  r.remoteMac = remote;
  r.targetMac = kTarget;
  r.intervalMask = 0xFF;
  r.reportPeriod = 1000;
  return r;
}

// Some pixel of the picture differs from the first one (a window not drawn yet grabs as one colour).
bool Drawn(const wxImage& image) {
  if (!image.IsOk()) return false;
  const unsigned char* p = image.GetData();
  const size_t n = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
  for (size_t i = 3; i < n; ++i)
    if (p[i] != p[i % 3]) return true;
  return false;
}

// Keeps a picture of the frame once the display has drawn it (JPEG, and a lossless PNG copy). Each try
// grabs, encodes and decodes a picture, slow on a loaded machine, so the bound is generous.
void KeepPicture(wxFrame* frame, const std::string& name) {
  // The picture lands under the artefact directory as <name>.jpg and <name>.png.
  const std::string path = std::string(CORVANTA_ARTEFACT_DIR) + "/" + name;
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  // The frame is moved to the origin and raised so that the screen grab covers it and not some
  // window above it.
  frame->Move(0, 0);
  frame->Raise();
  // A frame larger than the screen is not pictured at all; the helper decides that and reports it.
  if (!testsupport::CheckFitsScreen(frame, name)) return;
  testsupport::ClaimPictureName(path + ".jpg");
  // Each try writes to a file beside the final name. The final .jpg only appears, through the
  // rename below, once a grab has decoded and shows more than one colour.
  const std::string beside = testsupport::PictureBeside(path + ".jpg");
  wxImage picture;
  EXPECT_TRUE(RunUntil([&] {
    if (!frame->IsShownOnScreen()) return false;
    frame->Update();
    utils::Screenshot(frame, beside);
    // Loading the JPEG back both checks that the grab was written and gives the pixels that Drawn
    // inspects.
    return picture.LoadFile(beside, wxBITMAP_TYPE_JPEG) && Drawn(picture);
  }, std::chrono::seconds(120))) << name;
  EXPECT_EQ(std::rename(beside.c_str(), (path + ".jpg").c_str()), 0) << name;
  // The PNG is saved from the decoded JPEG pixels, so it is a lossless copy of what was checked.
  testsupport::SavePicture(picture, path + ".png");
}

// Returns null while the panel has no chart (before the first accepted record), or when the plot
// or its first dataset is not of the expected kind. The callers use the null return to tell that
// nothing is drawn.
const CategorySimpleDataset* DatasetOf(wxChartPanel* panel) {
  if (!panel->GetChart()) return nullptr;
  auto* plot = dynamic_cast<AxisPlot*>(panel->GetChart()->GetPlot());
  return plot ? dynamic_cast<const CategorySimpleDataset*>(plot->GetDataset(0)) : nullptr;
}

// The dataset must not be null; callers assert that first or rely on an earlier check.
std::vector<std::string> SerieNames(const CategorySimpleDataset* d) {
  std::vector<std::string> out;
  for (unsigned s = 0; s < d->GetSerieCount(); ++s) out.push_back(d->GetSerieName(s).ToStdString());
  return out;
}

// Captions come out in the manager's pane order, so the expectations also fix the layout order.
std::vector<std::string> PaneCaptions(wxAuiManager* aui) {
  std::vector<std::string> out;
  wxAuiPaneInfoArray& panes = aui->GetAllPanes();
  for (size_t i = 0; i < panes.GetCount(); ++i) out.push_back(panes[i].caption.ToStdString());
  return out;
}

class StatsViewersGui : public ::testing::Test {
 protected:
  // Fails the test if any wxWidgets assertion fired between fixture construction and teardown.
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts); }
  // Initialised when the fixture is constructed, before the test body, so only assertions raised
  // by this test are counted.
  int asserts = testsupport::WxAssertCount();
};

TEST_F(StatsViewersGui, ViewerTableMakesTheStatisticsViewers) {
  for (auto type : {chmon::BLER_MEASURE, chmon::FLR_STATS_MEASURE, chmon::OVERVIEW_MEASURE}) {
    ASSERT_TRUE(HasVyraViewer(type));
    // The false argument gives a live viewer; the viewer table must not show it, as checked below.
    wxPlotCtrlFrameBase* v = MakeVyraViewer(Registration(type), kTarget, false);
    ASSERT_NE(v, nullptr);
    wxWeakRef<wxFrame> alive(v);
    const bool right = (type == chmon::BLER_MEASURE && dynamic_cast<wxChartCtrlFrameBLER*>(v)) ||
                       (type == chmon::FLR_STATS_MEASURE && dynamic_cast<wxChartCtrlFrameFLR*>(v)) ||
                       (type == chmon::OVERVIEW_MEASURE && dynamic_cast<ChannelOverview*>(v));
    EXPECT_TRUE(right) << type;
    EXPECT_FALSE(v->IsShown());
    // Destroy is deferred to idle time, so the event loop is run until the weak reference clears.
    // That also keeps one viewer from outliving its iteration.
    v->Destroy();
    ASSERT_TRUE(RunUntil([&] { return !alive; }));
  }
}

TEST_F(StatsViewersGui, BlerViewerChartsBothLayoutsAndKeepsItsChartsOnHoldAndRefusal) {
  auto* v = new wxChartCtrlFrameBLER(Registration(chmon::BLER_MEASURE), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  EXPECT_EQ(v->GetTitle(), std::string("BLER stats for ") + kTarget);
  EXPECT_EQ(v->GetName(), "frame");
  EXPECT_EQ(PaneCaptions(v->GetAuiManager()),
            (std::vector<std::string>{"Average BLER", "First blocks BLER in all beacon period",
                                      "All blocks BLER in all beacon period",
                                      "Average first blocks BLER mapped on 1/4 beacon period", "Rx First blocks",
                                      "Rx all blocks", "Rx All blocks OK", "Info"}));
  // The info pane cannot be closed by the user and sits on the left.
  EXPECT_FALSE(v->GetAuiManager()->GetPane(v->GetInfoText()).HasCloseButton());
  EXPECT_EQ(v->GetAuiManager()->GetPane(v->GetInfoText()).dock_direction, wxAUI_DOCK_LEFT);
  // No chart exists on any panel until a record has been accepted.
  for (int c = 0; c < statsview::kBlerCharts; ++c) EXPECT_EQ(v->GetChartPanel(c)->GetChart(), nullptr);

  // A 60 Hz record: six intervals, 120 slots, a quarter of 30, six TMI series with eoi and eos.
  v->SetMeas(statstest::BlerRecord(true, kRemote, {1, 2, 3, 4, 5, 6}));
  const CategorySimpleDataset* avg = DatasetOf(v->GetChartPanel(statsview::kBlerAverage));
  ASSERT_NE(avg, nullptr);
  // Six intervals give six categories, named i0 to i5. The current series takes the record's value
  // for that interval, so interval 5 holds 6.
  EXPECT_EQ(avg->GetCount(), 6u);
  EXPECT_EQ(avg->GetName(5), "i5");
  EXPECT_EQ(SerieNames(avg), (std::vector<std::string>{"Min", "Current", "Max"}));
  EXPECT_EQ(avg->GetValue(5, 1), 6.0);
  EXPECT_EQ(DatasetOf(v->GetChartPanel(statsview::kBlerQuarter))->GetCount(), 30u);
  const CategorySimpleDataset* rx = DatasetOf(v->GetChartPanel(statsview::kBlerRxFirstBlocks));
  // 120 slots is the 60 Hz figure; the quarter-period chart's 30 categories are a quarter of it.
  EXPECT_EQ(rx->GetCount(), 120u);
  EXPECT_EQ(SerieNames(rx), (std::vector<std::string>{"tmi_idx0", "tmi_idx1", "tmi_idx2", "tmi_idx3", "tmi_idx4",
                                                      "tmi_idx5", "eoi", "eos"}));
  auto* rxPlot = dynamic_cast<AxisPlot*>(v->GetChartPanel(statsview::kBlerRxFirstBlocks)->GetChart()->GetPlot());
  auto* rxRenderer = dynamic_cast<BarRenderer*>(rxPlot->GetDataset(0)->GetRenderer());
  // Series 6 and 7 are eoi and eos, drawn in fixed greys on top of the stacked TMI bars.
  EXPECT_EQ(rxRenderer->GetBarDraw(6)->GetMainColour(), wxColour(200, 200, 200));
  EXPECT_EQ(rxRenderer->GetBarDraw(7)->GetMainColour(), wxColour(100, 100, 100));
  EXPECT_TRUE(rxRenderer->GetBarType()->IsStacked());
  EXPECT_NE(rxPlot->GetLegend(), nullptr);
  // The second line of the info text is the remote MAC.
  EXPECT_EQ(v->GetInfoText()->GetLineText(1).ToStdString(), kRemote);
  EXPECT_NE(v->GetInfoText()->GetValue().Find("(i0..i5)=\n(1 0 0 0 0 0)"), wxNOT_FOUND);

  // Then a 50 Hz record: eight intervals; entries 6 and 7 start from 100 and 0.
  v->SetMeas(statstest::BlerRecord(false, kRemote, {9, 9, 9, 9, 9, 9, 50, 60}));
  avg = DatasetOf(v->GetChartPanel(statsview::kBlerAverage));
  EXPECT_EQ(avg->GetCount(), 8u);
  // Minimum and maximum carry across records. Interval 0 saw 1 in the first record and 9 in this
  // one, so the minimum is 1 and the maximum is 9.
  EXPECT_EQ(avg->GetValue(0, 0), 1.0);   // minimum of interval 0
  EXPECT_EQ(avg->GetValue(0, 2), 9.0);   // maximum of interval 0
  EXPECT_EQ(avg->GetValue(7, 0), 60.0);  // interval 7: first value is both
  EXPECT_EQ(avg->GetValue(7, 2), 60.0);
  // Eight intervals give eight TMI series plus eoi and eos, so 10 names.
  EXPECT_EQ(SerieNames(DatasetOf(v->GetChartPanel(statsview::kBlerRxAllBlocks))).size(), 10u);
  EXPECT_NE(v->GetInfoText()->GetValue().Find("(i0..i7)=\n(1 0 0 0 0 0 0 0)"), wxNOT_FOUND);
  KeepPicture(v, "bler_viewer_50hz");

  // Refused: another remote, a list of the wrong size, anything while held. The charts stay.
  const Chart* shown = v->GetChartPanel(statsview::kBlerAverage)->GetChart();
  const wxString text = v->GetInfoText()->GetValue();
  chmon::tS_MeasData other = statstest::BlerRecord(false, "00:0B:3C:00:00:0A");
  v->SetMeas(other);
  chmon::tS_MeasData wrong = statstest::BlerRecord(false, kRemote);
  // A first-blocks list of a size the viewer refuses for a 50 Hz record.
  wrong.BLERData.NbFirstBlocks.resize(160);
  v->SetMeas(wrong);
  // After this command the status reads "On hold..", and the record that follows must be ignored.
  Menu(v, 28);
  EXPECT_EQ(Status(v), "On hold..");
  v->SetMeas(statstest::BlerRecord(false, kRemote, {0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(v->GetChartPanel(statsview::kBlerAverage)->GetChart(), shown);
  EXPECT_EQ(v->GetInfoText()->GetValue(), text);
  // An accepted all-zero record would have lowered the interval 0 minimum to 0. It stays at 1, so
  // the held record reached neither the charts nor the logic.
  EXPECT_EQ(v->GetLogic().MinAverage()[0], 1.0);
  // The same command a second time releases the hold. The identical record is then accepted, which
  // replaces the chart and drops the minimum to 0.
  Menu(v, 28);
  v->SetMeas(statstest::BlerRecord(false, kRemote, {0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_NE(v->GetChartPanel(statsview::kBlerAverage)->GetChart(), shown);
  EXPECT_EQ(v->GetLogic().MinAverage()[0], 0.0);

  // Closing a live viewer hides it.
  v->Close();
  EXPECT_FALSE(v->IsShown());
  v->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(StatsViewersGui, BlerSaveAsLoadsInAnOfflineViewerWithItsMainsFromTheFile) {
  testsupport::ScratchDir dir;
  auto* live = new wxChartCtrlFrameBLER(Registration(chmon::BLER_MEASURE), kTarget, false);
  wxWeakRef<wxFrame> liveAlive(live);
  {
    // The dialog hook is scoped per block so that each block sees only the dialogs its own command
    // opened. Before any record, the command opens no dialog at all.
    ViewerDialogs dialogs;  // nothing shown yet: nothing to save
    Menu(live, 10);
    EXPECT_TRUE(dialogs.shown.empty());
  }
  live->SetMeas(statstest::BlerRecord(true, kRemote, {11, 12, 13, 14, 15, 16}));
  // Each answer pairs a path with the index of the filter chosen in the dialog's wildcard: 0 for
  // csv, 1 for mea. One file of each format is written.
  for (int filter : {0, 1}) {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file(filter ? "bler.mea" : "bler.csv"), filter});
    Menu(live, 10);
    auto files = dialogs.Of(ViewerDialogs::Shown::kFile);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].message, "Save BLER measurement");
    EXPECT_EQ(files[0].wildcard, "cvs files (*.csv)|*.csv|Meas files (*.mea)|*.mea");
  }
  for (int filter : {0, 1}) {
    SCOPED_TRACE(filter);
    // Offline viewers get an empty remote and a "Viewer" target, and their title gains " Offline
    // Viewer".
    auto* off = new wxChartCtrlFrameBLER(Registration(chmon::BLER_MEASURE, ""), "Viewer", true);
    wxWeakRef<wxFrame> offAlive(off);
    EXPECT_EQ(off->GetTitle(), "BLER stats for Viewer Offline Viewer");
    {
      ViewerDialogs dialogs;
      dialogs.answers.push_back({dir.file(filter ? "bler.mea" : "bler.csv"), filter});
      Menu(off, 37);
      // A load that succeeds shows no message box.
      EXPECT_TRUE(dialogs.Of(ViewerDialogs::Shown::kBox).empty());
    }
    const CategorySimpleDataset* avg = DatasetOf(off->GetChartPanel(statsview::kBlerAverage));
    ASSERT_NE(avg, nullptr);
    EXPECT_EQ(avg->GetCount(), 6u);
    EXPECT_EQ(avg->GetValue(5, 1), 16.0);
    // The offline registration carries no mains frequency. The 60 Hz flag and the six intervals
    // come only from the file, in both formats.
    EXPECT_EQ(off->GetLogic().LastMeas().is60Hz, 1);
    off->Destroy();
    ASSERT_TRUE(RunUntil([&] { return !offAlive; }));
  }
  live->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !liveAlive; }));
}

TEST_F(StatsViewersGui, FlrViewerChartsSlotsCountsRecordsAndSaves) {
  testsupport::ScratchDir dir;
  auto* v = new wxChartCtrlFrameFLR(Registration(chmon::FLR_STATS_MEASURE), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  EXPECT_EQ(v->GetTitle(), std::string("FLR stats for ") + kTarget);
  EXPECT_EQ(PaneCaptions(v->GetAuiManager()),
            (std::vector<std::string>{"Ratio of lost SOF reported by remote STA (in %)", "Ratio of all Lost SACK (in %)",
                                      "Estimation of Lost SACK that were sent by remote STA (in %)", "Info"}));
  {
    // As with BLER, there is nothing to save before the first record.
    ViewerDialogs dialogs;  // before the first record no dialog opens
    Menu(v, 10);
    EXPECT_TRUE(dialogs.shown.empty());
  }
  v->SetMeas(statstest::FlrRecord(100, kRemote, 90, 10, 10.0));
  const CategorySimpleDataset* sof = DatasetOf(v->GetChartPanel(statsview::kFlrLostSOF));
  ASSERT_NE(sof, nullptr);
  // One category per slot, each named by its index; 100 slots give names 0 to 99.
  EXPECT_EQ(sof->GetCount(), 100u);
  EXPECT_EQ(sof->GetName(95), "95");
  EXPECT_EQ(SerieNames(sof), std::vector<std::string>{"Lost SOF"});
  auto* plot = dynamic_cast<AxisPlot*>(v->GetChartPanel(statsview::kFlrLostSOF)->GetChart()->GetPlot());
  auto* renderer = dynamic_cast<BarRenderer*>(plot->GetDataset(0)->GetRenderer());
  // The bar width follows the slot count: 8 at 100 slots, 3 at 232.
  EXPECT_EQ(renderer->GetBarType()->GetBarWidth(), 8);
  EXPECT_EQ(plot->GetLegend(), nullptr);
  const wxString text = v->GetInfoText()->GetValue();
  EXPECT_NE(text.Find("ratio:\n10.00 %\n"), wxNOT_FOUND);
  // The count of received records starts at 1 with the first accepted record.
  EXPECT_NE(text.Find("Number of rx:\n1\n"), wxNOT_FOUND);

  // Unequal lists and another remote change nothing, not even the count.
  chmon::tS_MeasData shorter = statstest::FlrRecord(100, kRemote);
  // Removing one entry makes lostSACK one shorter than the other lists, which the viewer refuses.
  shorter.lostSACK.pop_back();
  v->SetMeas(shorter);
  v->SetMeas(statstest::FlrRecord(100, "00:0b:3c:00:00:0b"));
  // Neither refused record is counted.
  EXPECT_EQ(v->GetMeasCount(), 1);
  EXPECT_EQ(v->GetInfoText()->GetValue(), text);

  // A record of the same slot count renews no label: the three charts share the texts made once.
  EXPECT_EQ(v->GetLabelConversions(), 1u);
  v->SetMeas(statstest::FlrRecord(100, kRemote, 80, 20, 20.0));
  EXPECT_EQ(v->GetMeasCount(), 2);
  // The second 100-slot record reuses the labels, so the conversion count stays at 1 while the
  // records count 2.
  EXPECT_EQ(v->GetLabelConversions(), 1u);
  sof = DatasetOf(v->GetChartPanel(statsview::kFlrLostSOF));
  ASSERT_NE(sof, nullptr);
  EXPECT_EQ(sof->GetName(95), "95");
  EXPECT_EQ(DatasetOf(v->GetChartPanel(statsview::kFlrLostSACK))->GetName(5), "5");

  // Closed (hidden), the next record counts on.
  v->Close();
  EXPECT_FALSE(v->IsShown());
  // A closed (hidden) live viewer still takes records: two more make 4. Each change of slot count,
  // 100 to 120 and 120 to 232, renews the labels, giving 1 + 2 = 3 conversions.
  v->SetMeas(statstest::FlrRecord(120, kRemote));
  v->SetMeas(statstest::FlrRecord(232, kRemote));
  EXPECT_NE(v->GetInfoText()->GetValue().Find("Number of rx:\n4\n"), wxNOT_FOUND);
  EXPECT_EQ(v->GetLabelConversions(), 3u) << "a changed slot count renews them";
  renderer = dynamic_cast<BarRenderer*>(
      dynamic_cast<AxisPlot*>(v->GetChartPanel(statsview::kFlrEstimatedLostSACK)->GetChart()->GetPlot())
          ->GetDataset(0)
          ->GetRenderer());
  EXPECT_EQ(renderer->GetBarType()->GetBarWidth(), 3);
  // Shown again so the picture is of the 232-slot state.
  v->Show();
  KeepPicture(v, "flr_viewer_232_slots");

  {
    ViewerDialogs dialogs;
    // Only the mea filter (index 1) is used for FLR here.
    dialogs.answers.push_back({dir.file("flr.mea"), 1});
    Menu(v, 10);
    ASSERT_EQ(dialogs.Of(ViewerDialogs::Shown::kFile).size(), 1u);
    EXPECT_EQ(dialogs.Of(ViewerDialogs::Shown::kFile)[0].message, "Save FLR measurement");
  }
  auto* off = new wxChartCtrlFrameFLR(Registration(chmon::FLR_STATS_MEASURE, ""), "Viewer", true);
  wxWeakRef<wxFrame> offAlive(off);
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("flr.mea"), 1});
    Menu(off, 37);
    EXPECT_TRUE(dialogs.Of(ViewerDialogs::Shown::kBox).empty());
  }
  ASSERT_NE(DatasetOf(off->GetChartPanel(statsview::kFlrLostSACK)), nullptr);
  EXPECT_EQ(DatasetOf(off->GetChartPanel(statsview::kFlrLostSACK))->GetCount(), 232u);
  // The offline viewer's last record equals the 232-slot record the live viewer saved.
  EXPECT_EQ(off->GetLogic().LastMeas().lostSACK, statstest::FlrRecord(232, kRemote).lostSACK);
  off->Destroy();
  v->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !alive && !offAlive; }));
}

TEST_F(StatsViewersGui, OverviewFillsFieldsAndGridKeepsTheLastRecordAndSavesCsvOnly) {
  testsupport::ScratchDir dir;
  auto* v = new ChannelOverview(nullptr, -1, Registration(chmon::OVERVIEW_MEASURE), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  EXPECT_EQ(v->GetTitle(), std::string("Overview for ") + kTarget);
  EXPECT_EQ(v->GetRemoteBox()->GetStaticBox()->GetLabel(), std::string("Info specific to remote MAC:  ") + kRemote);
  EXPECT_EQ(v->GetField(10)->GetName(), "ID_TEXTCTRL10");
  // The remote grid's labels ID_STATICTEXT8 to 21 go with its fields in their order (20, 21, 8, 9, 10...).
  EXPECT_EQ(v->GetStaticText(12)->GetLabel(), "Mean Attenuation");
  EXPECT_EQ(v->GetStaticText(12)->GetName(), "ID_STATICTEXT12");
  EXPECT_EQ(v->GetStaticText(8)->GetLabel(), "is HPAV20");
  EXPECT_EQ(v->GetStaticText(7)->GetLabel(), "Suggested Rx");
  // Text fields are 80 pixels wide.
  EXPECT_EQ(v->GetField(10)->GetSize().GetWidth(), 80);
  EXPECT_EQ(v->GetGrid()->GetNumberRows(), 10);
  EXPECT_EQ(v->GetGrid()->GetColLabelValue(7), "i7");
  EXPECT_EQ(v->GetGrid()->GetRowLabelValue(4), "n_segments_err");
  // The grid is editable until a record arrives; afterwards every cell is read-only, as checked
  // below.
  EXPECT_FALSE(v->GetGrid()->IsReadOnly(0, 0));  // editable until the first record
  {
    ViewerDialogs dialogs;
    Menu(v, 10);
    EXPECT_TRUE(dialogs.shown.empty());
  }

  chmon::tS_MeasData r = statstest::OverviewRecord(kRemote);
  // Mean attenuation is shown in tenths of a dB: 123 appears as "12.3 dB".
  r.remoteMac_meanAtt = 123;
  // The expectations below tie these raw words to fields 7 and 22: all ones shows "not avail", and
  // 0xFFFFFFFE shows as -2 dB, the word read as a signed 32-bit value.
  r.remoteMac_pbo_rx_suggested = 0xFFFFFFFF;
  r.remoteMac_pbo_rx_current = 0xFFFFFFFE;
  // An isHPAV20 of 2 still shows "yes".
  r.remoteMac_isHPAV20 = 2;
  // 0x80000000 shows as the most negative 32-bit signed value.
  r.remoteMac_mbps = 0x80000000u;
  // With TMI 255 in intervals 5 to 7, column 5 still shows 255, but every row of columns 6 and 7
  // is left blank.
  r.remoteMacIntervalInfo[5].TMI = 255;
  r.remoteMacIntervalInfo[6].TMI = 255;
  r.remoteMacIntervalInfo[7].TMI = 255;
  v->SetMeas(r);
  EXPECT_EQ(v->GetField(10)->GetValue(), "12.3 dB");
  EXPECT_EQ(v->GetField(7)->GetValue(), "not avail");
  EXPECT_EQ(v->GetField(22)->GetValue(), "-2 dB");
  EXPECT_EQ(v->GetField(20)->GetValue(), "yes");
  EXPECT_EQ(v->GetField(15)->GetValue(), "-2147483648");
  wxGrid* g = v->GetGrid();
  EXPECT_EQ(g->GetCellValue(0, 5), "255");
  EXPECT_EQ(g->GetCellValue(2, 5), "5003");
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(g->GetCellValue(row, 6), "");
    EXPECT_EQ(g->GetCellValue(row, 7), "");
    for (int col = 0; col < 8; ++col) EXPECT_TRUE(g->IsReadOnly(row, col));
  }
  EXPECT_EQ(g->GetCellValue(6, 0), "7%");
  KeepPicture(v, "overview_viewer");

  // Another remote and anything while held leave the record on screen and in "Save as".
  chmon::tS_MeasData other = statstest::OverviewRecord("00:0b:3c:00:00:0b");
  other.remoteMac_meanAtt = 999;
  // A record from another remote is refused. The hold command then brackets a second record, which
  // is ignored as well.
  v->SetMeas(other);
  Menu(v, 28);
  chmon::tS_MeasData held = statstest::OverviewRecord(kRemote);
  held.remoteMac_meanAtt = 555;
  v->SetMeas(held);
  Menu(v, 28);
  EXPECT_EQ(v->GetField(10)->GetValue(), "12.3 dB");
  // The stored last record keeps 123, so "Save as" writes the record that is on screen, not either
  // refused one.
  EXPECT_EQ(v->GetLastMeas().remoteMac_meanAtt, 123u);
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("overview.csv"), 0});
    Menu(v, 10);
    auto files = dialogs.Of(ViewerDialogs::Shown::kFile);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].message, "Save Channel Overview measurement");
    // The overview offers only the csv filter.
    EXPECT_EQ(files[0].wildcard, "cvs files (*.csv)|*.csv");
  }
  auto* off = new ChannelOverview(nullptr, -1, Registration(chmon::OVERVIEW_MEASURE, ""), "Viewer", true);
  wxWeakRef<wxFrame> offAlive(off);
  EXPECT_EQ(off->GetTitle(), "Overview for Viewer Offline Viewer");
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("overview.csv"), 0});
    Menu(off, 37);
    EXPECT_TRUE(dialogs.Of(ViewerDialogs::Shown::kBox).empty());
  }
  // The offline viewer reproduces the saved fields and grid, including the blank column 7.
  EXPECT_EQ(off->GetField(10)->GetValue(), "12.3 dB");
  EXPECT_EQ(off->GetField(22)->GetValue(), "-2 dB");
  EXPECT_EQ(off->GetGrid()->GetCellValue(3, 4), "4004");
  EXPECT_EQ(off->GetGrid()->GetCellValue(0, 7), "");
  off->Destroy();
  // Both frames are destroyed and the loop runs until both weak references clear.
  v->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !alive && !offAlive; }));
}

}  // namespace
