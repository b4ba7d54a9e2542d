// The SNR viewer under a display, driven through menu commands and its dialogs: both paths drawn with
// their companion curves, gain charts and text panels; blind ROBO SNR shown only after its menu item;
// a menu command redraws without counting gains; the screenshot's name and picture; "Save as" for
// path-1 records only; both into a slow pipe, the viewer painting meanwhile; hold; and an offline viewer loading ".mea", ".csv" and sequence files (the
// latter through the MAC filter and the playback thread, also looping until "Stop Playback").
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "VyraViewerTable.h"
#include "files/meas_csv_file.h"
#include "files/meas_file_common.h"
#include "files/meas_xml_file.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "src/view/utils/busy_repaints.h"
#include "support/slow_reader_pipe.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "utils/utils.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameSNR.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::Menu;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::ViewerDialogs;

const char kRemote[] = "00:0b:3c:00:00:0a";
const char kOther[] = "00:0b:3c:00:00:0b";
const char kTarget[] = "00:0b:3c:00:00:01";

Reg Registration(bool path2, uint8_t mask = 0xFF, const char* remote = kRemote) {
  Reg r;
  r.type = chmon::SNR_MEASURE;
  r.remoteMac = remote;
  r.targetMac = kTarget;
  r.intervalMask = mask;
  r.reportPeriod = 500;
  r.addPath2 = path2;
  return r;
}

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, uint8_t path, std::vector<double> ys, int32_t gain = 0,
                          int32_t snrType = 0, const char* remote = kRemote) {
  chmon::tS_MeasData m;
  m.type = type;
  m.MC = remote;
  m.auth_node = kTarget;
  m.path = path;
  m.rx_gain = gain;
  m.SNRType = static_cast<chmon::tE_MeasSNRType>(snrType);
  m.family = chmon::kFamilyVyra;
  m.chip_id = chmon::kChipHVTK7A;
  for (size_t i = 0; i < ys.size(); ++i) m.values.push_back({chmon::CarrierIndexToMHz(i), ys[i]});
  return m;
}

std::vector<double> Wave(size_t n, double base) {
  std::vector<double> y(n);
  for (size_t i = 0; i < n; ++i) y[i] = base + (i % 50) / 5.0;
  return y;
}

// Pen colours of a plot's curves, in order.
std::vector<wxColour> Colours(wxPlotCtrl* plot) {
  std::vector<wxColour> out;
  for (int i = 0; i < plot->GetCurveCount(); ++i) out.push_back(plot->GetCurve(i)->GetPen(wxPLOTPEN_NORMAL).GetColour());
  return out;
}

const wxColour kWhite(255, 255, 255), kGrey(70, 70, 70), kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255),
    kPurple(128, 0, 128), kOrange(255, 140, 0);

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Screenshots taken from now on are named after 2021-03-05 14:07:09.
void FixScreenshotTime() {
  std::tm when{};
  when.tm_year = 121;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 14;
  when.tm_min = 7;
  when.tm_sec = 9;
  wxPlotCtrlFrameBase::SetScreenshotTimeForTesting(&when);
}

class SnrViewerGui : public ::testing::Test {
 protected:
  void TearDown() override {
    wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(nullptr);
    wxPlotCtrlFrameBase::SetScreenshotTimeForTesting(nullptr);
    EXPECT_EQ(testsupport::WxAssertCount(), asserts);
  }
  int asserts = testsupport::WxAssertCount();
};

TEST_F(SnrViewerGui, BothPathsWithCompanionsChartsAndTexts) {
  wxPlotCtrlFrameBase* base = MakeVyraViewer(Registration(true), kTarget, false);
  auto* v = dynamic_cast<wxPlotCtrlFrameSNR*>(base);
  ASSERT_NE(v, nullptr);  // the type-to-viewer table makes the SNR viewer
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  EXPECT_EQ(v->GetTitle(), "SNR");
  EXPECT_EQ(v->GetSize(), wxSize(1320, 460));
  ASSERT_NE(v->GetPlot(2), nullptr);
  EXPECT_EQ(v->GetPlot(1)->GetPlotTitle(), "SNR Path1 - 00:0b:3c:00:00:0a to 00:0b:3c:00:00:01");
  EXPECT_EQ(v->GetPlot(2)->GetPlotTitle(), "SNR Path2 - 00:0b:3c:00:00:0a to 00:0b:3c:00:00:01");

  v->SetMeas(Record(chmon::SNR_FILT_MEASURE, 0, Wave(1536, 15)));
  v->SetMeas(Record(chmon::SNR_VARIANCE_MEASURE, 0, Wave(1536, 2)));
  v->SetMeas(Record(chmon::SNR_ALTER_MEASURE, 1, Wave(1536, 12)));
  EXPECT_EQ(v->GetPlot(1)->GetCurveCount(), 0);  // companions alone draw nothing
  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(1536, 20), -13));
  v->SetMeas(Record(chmon::SNR_MEASURE, 1, Wave(1536, 25), 60, 2));
  Menu(v, 49);  // show the alternate-beamforming curves too (redraws both paths)
  EXPECT_EQ(Colours(v->GetPlot(1)), (std::vector<wxColour>{kWhite, kWhite, kGrey, kBlue, kPurple}));
  EXPECT_EQ(Colours(v->GetPlot(2)), (std::vector<wxColour>{kWhite, kWhite, kGrey, kOrange}));
  EXPECT_EQ(v->maxXMHz, 1536 * 75 / 3072 + 2 + 5);

  const std::string info1 = v->GetInfo(1)->GetValue().ToStdString();
  EXPECT_EQ(info1.rfind("Gain: -13 dB (max: -13, min: -13)\nAvg: ", 0), 0u) << info1;
  EXPECT_NE(info1.find("Interval mask: (i0..i7)=(1 1 1 1 1 1 1 1)\nLast Rx type: SOUND SNR\nLast rx on int0 at "),
            std::string::npos);
  EXPECT_NE(v->GetInfo(2)->GetValue().Find("Last Rx type: BLIND PAYLOAD SNR"), wxNOT_FOUND);
  ASSERT_NE(v->GetAgcPanel(1)->GetChart(), nullptr);
  ASSERT_NE(v->GetAgcPanel(2)->GetChart(), nullptr);
  EXPECT_EQ(v->Logic().Path(1).agcHistogram[0], 1.0);   // -13 dB counts in "-12"
  EXPECT_EQ(v->Logic().Path(2).agcHistogram[19], 1.0);  // 60 dB counts in "45"
  vyratest::KeepPaintedPicture(v, "snr_viewer_both_paths", vyratest::Shows(wxColour(70, 70, 70)));
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(SnrViewerGui, BlindRoboAfterItsMenuItemAndRedrawWithoutCounting) {
  testsupport::ScratchDir dir;
  auto* v = new wxPlotCtrlFrameSNR(Registration(false), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  EXPECT_EQ(v->GetSize(), wxSize(660, 460));
  EXPECT_EQ(v->GetPlot(2), nullptr);
  wxMenuBar* bar = v->GetViewerMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 3u);
  EXPECT_EQ(bar->GetMenuLabelText(2), "SNRCtrl");

  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(100, 10), 0, 1));
  EXPECT_EQ(v->GetPlot(1)->GetCurveCount(), 0);  // blind ROBO dropped by default
  EXPECT_EQ(bar->FindItem(42)->GetItemLabel(), "&Accept Blind ROBO SNR\tCtrl-L");
  Menu(v, 42);
  EXPECT_EQ(bar->FindItem(42)->GetItemLabel(), "&Discard Blind ROBO SNR\tCtrl-K");
  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(100, 10), 0, 1));
  EXPECT_EQ(v->GetPlot(1)->GetCurveCount(), 3);
  v->SetMeas(Record(chmon::SNR_MEASURE, 1, Wave(100, 10), 0));  // path 2 without alternate paths
  EXPECT_EQ(v->Logic().Path(2).lastSnr.type, carrierview::kNoMeasureType);

  // "Take Screenshot" (as any menu command) redraws from the kept record without counting its gain,
  // and names the picture after the type and the time.
  MeasHandlerVyra::GetInstance()->SetMeasSnapshotDir(dir.path());
  FixScreenshotTime();
  v->Show();
  ASSERT_TRUE(RunUntil([&] { return v->IsShownOnScreen(); }));
  Menu(v, 27);
  Menu(v, 27);
  EXPECT_TRUE(Exists(dir.file("screenshot_SNR_MEASURE_20210305_140709.jpg")));
  EXPECT_EQ(v->Logic().Path(1).agcHistogram[4], 1.0);
  EXPECT_EQ(v->GetPlot(1)->GetCurveCount(), 3);
  // The next received record is counted (no kept path-2 record was shown by the redraw).
  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(100, 10), 0, 0));
  EXPECT_EQ(v->Logic().Path(1).agcHistogram[4], 2.0);

  // "Screenshot Location": the chosen folder becomes the folder of every viewer.
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("")});
    Menu(v, 26);
    ASSERT_EQ(dialogs.Of(ViewerDialogs::Shown::kFolder).size(), 1u);
    EXPECT_EQ(dialogs.Of(ViewerDialogs::Shown::kFolder)[0].message, "Select Screenshot Directory...");
  }
  // Hold and release.
  Menu(v, 28);
  EXPECT_EQ(Status(v), "On hold..");
  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(100, 10), 0, 0));
  EXPECT_EQ(v->Logic().Path(1).agcHistogram[4], 2.0);
  Menu(v, 28);
  EXPECT_EQ(Status(v), "Listening..");
  v->Close();  // a live viewer hides
  EXPECT_FALSE(v->IsShown());
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

// "Save as" and "Take Screenshot" into a pipe whose reader is slow: the file is written while the busy
// window and the viewer go on repainting all the time the reader keeps the save waiting, and the reader
// gets it whole.
TEST_F(SnrViewerGui, SavesIntoASlowPipeKeepTheViewerPainting) {
  testsupport::ScratchDir dir;
  auto* v = new wxPlotCtrlFrameSNR(Registration(false), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(1536, 18), 6));
  v->Show();
  ASSERT_TRUE(RunUntil([&] { return v->IsShownOnScreen(); }));
  MeasHandlerVyra::GetInstance()->SetMeasSnapshotDir(dir.path());
  FixScreenshotTime();
  const struct {
    const char* what;
    int command;
    std::string file;
    std::string begins;  // the file's first bytes
  } cases[] = {
      {"Save as", 10, dir.file("snr.mea"), "<meas>"},
      {"Take Screenshot", 27, dir.file("screenshot_SNR_MEASURE_20210305_140709.jpg"), "\xFF\xD8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::SlowReaderPipe pipe(c.file, busytest::ReaderHold());
    ASSERT_TRUE(pipe.made());
    ViewerDialogs dialogs;
    dialogs.answers.push_back({c.file, 1});
    const busytest::Repaints r = busytest::MeasureRepaints([&] { Menu(v, c.command); });
    EXPECT_TRUE(dialogs.Of(ViewerDialogs::Shown::kBox).empty());
    const std::string got = pipe.Received();
    // While the reader kept the save waiting, the windows repainted (the busy window up): the reader
    // let go for their repaints, not after its pause.
    const testsupport::SlowReaderPipe::Held held = pipe.Hold();
    EXPECT_TRUE(held.writerWaited) << "the reader did not keep the save waiting";
    EXPECT_TRUE(held.byTurns) << "the window was held without a repaint while the save waited on the reader ("
                              << r.count << " repaints)";
    EXPECT_GT(got.size(), 4096u);
    EXPECT_EQ(got.find(c.begins), 0u) << got.substr(0, 16);
  }
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

// "Take Screenshot" into a folder that is gone: no picture, and the viewer's own box says why.
TEST_F(SnrViewerGui, AScreenshotThatCannotBeSavedSaysWhyInTheViewersBox) {
  testsupport::ScratchDir dir;
  auto* v = new wxPlotCtrlFrameSNR(Registration(false), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->SetMeas(Record(chmon::SNR_MEASURE, 0, Wave(100, 10), 6));
  v->Show();
  ASSERT_TRUE(RunUntil([&] { return v->IsShownOnScreen(); }));
  MeasHandlerVyra::GetInstance()->SetMeasSnapshotDir(dir.file("gone"));
  FixScreenshotTime();
  ViewerDialogs dialogs;
  Menu(v, 27);
  const std::vector<ViewerDialogs::Shown> boxes = dialogs.Of(ViewerDialogs::Shown::kBox);
  ASSERT_EQ(boxes.size(), 1u);
  const std::string shot = dir.file("gone") + "/screenshot_SNR_MEASURE_20210305_140709.jpg";
  EXPECT_EQ(boxes[0].message.ToStdString(), "Cannot save the screenshot:\ncannot write " + shot + ": No such file or directory");
  EXPECT_EQ(boxes[0].caption, "Saving screenshot...");
  EXPECT_FALSE(Exists(shot));
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(SnrViewerGui, SaveAsOpensOneDialogForPathOneAndTheOfflineViewerLoadsIt) {
  testsupport::ScratchDir dir;
  auto* live = new wxPlotCtrlFrameSNR(Registration(true), kTarget, false);
  wxWeakRef<wxFrame> liveAlive(live);
  const auto ys = Wave(1536, 18);
  live->SetMeas(Record(chmon::SNR_MEASURE, 0, ys, 6));
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("snr.mea"), 1});
    Menu(live, 10);
    auto files = dialogs.Of(ViewerDialogs::Shown::kFile);
    ASSERT_EQ(files.size(), 1u);  // no dialog for path 2, which received nothing
    EXPECT_EQ(files[0].message, "Save SNR Path 1 measurement");
    EXPECT_EQ(files[0].wildcard, "cvs files (*.csv)|*.csv|Meas files (*.mea)|*.mea");
    EXPECT_TRUE(files[0].style & wxFD_OVERWRITE_PROMPT);
  }
  ASSERT_TRUE(Exists(dir.file("snr.mea")));
  EXPECT_NE(testsupport::ReadFile(dir.file("snr.mea")).find("<meas>"), std::string::npos);

  // An offline viewer (no remote MAC yet) loads the file and draws the same curve.
  auto* off = new wxPlotCtrlFrameSNR(Registration(false, 0xFF, ""), "Viewer", true);
  wxWeakRef<wxFrame> offAlive(off);
  EXPECT_EQ(off->GetTitle(), "SNR Offline Viewer");
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("snr.mea"), 1});
    Menu(off, 37);
    ASSERT_EQ(dialogs.Of(ViewerDialogs::Shown::kFile).size(), 1u);
    EXPECT_EQ(dialogs.Of(ViewerDialogs::Shown::kFile)[0].message, "Select Measure File to play...");
    EXPECT_TRUE(dialogs.Of(ViewerDialogs::Shown::kBox).empty());
  }
  EXPECT_EQ(Status(off), "Done");
  EXPECT_EQ(off->remoteMac, kRemote);
  ASSERT_EQ(off->GetPlot(1)->GetCurveCount(), 3);
  const wxPlotCurve* curve = off->GetPlot(1)->GetCurve(2);
  ASSERT_EQ(curve->GetCount(), 1536);
  for (int i = 0; i < 1536; i += 101) EXPECT_NEAR(curve->GetY(i), ys[i], 1e-4) << i;
  EXPECT_EQ(off->Logic().Path(1).lastSnr.rx_gain, 6);

  // A ".csv" of two records shows the first; a ".mea" of another root shows the reader's error.
  {
    FILE* f = std::fopen(dir.file("two.csv").c_str(), "w");
    chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_MEASURE, 0, Wave(40, 5), 3, 0, kOther));
    chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_MEASURE, 0, Wave(80, 5), 3, 0, kRemote));
    std::fclose(f);
    f = std::fopen(dir.file("other.mea").c_str(), "w");
    std::fputs("<measure><type>SNR_MEASURE</type></measure>\n", f);
    std::fclose(f);
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("two.csv"), 0});
    dialogs.answers.push_back({dir.file("other.mea"), 1});
    Menu(off, 37);
    EXPECT_EQ(off->remoteMac, kOther);
    EXPECT_EQ(off->GetPlot(1)->GetCurve(2)->GetCount(), 40);
    Menu(off, 37);
    auto boxes = dialogs.Of(ViewerDialogs::Shown::kBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Measure file is corrupted\nNo meas label found");
    EXPECT_EQ(boxes[0].caption, "Reading measure...");
  }
  live->Destroy();
  off->Close();  // an offline viewer is destroyed
  EXPECT_TRUE(RunUntil([&] { return !liveAlive && !offAlive; }));
}

// The test's pacing of the playback thread: no real wait; counts the steps.
class CountingSleeper : public vyra_view::ISleeper {
 public:
  void SleepMs(unsigned ms) override {
    if (ms == vyra_view::MeasPlayback::kStepMs) ++steps;
    else ++pauses;
  }
  std::atomic<int> steps{0}, pauses{0};
};

TEST_F(SnrViewerGui, SequenceFileThroughTheMacFilterAndThePlaybackThread) {
  testsupport::ScratchDir dir;
  {
    FILE* f = std::fopen(dir.file("rec.seq").c_str(), "w");
    std::tm when{};
    when.tm_hour = 10;
    for (int i = 0; i < 4; ++i) {
      when.tm_sec = 2 * i;
      chmon::measfile::SetFixedTimeForTesting(&when);
      chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_FILT_MEASURE, 0, Wave(64, 3)));
      chmon::SaveMeasToCsvFile(f, Record(chmon::SNR_MEASURE, 0, Wave(64, 10 + i), i, 0, i % 2 ? kOther : kRemote));
    }
    chmon::measfile::SetFixedTimeForTesting(nullptr);
    std::fclose(f);
    f = std::fopen(dir.file("nomac.seq").c_str(), "w");
    std::fputs("type;SNR_MEASURE\nrx_gain;3\n", f);
    std::fclose(f);
  }
  CountingSleeper sleeper;
  wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(&sleeper);
  auto* off = new wxPlotCtrlFrameSNR(Registration(false, 0xFF, ""), "Viewer", true);
  wxWeakRef<wxFrame> alive(off);

  // A file without any remote MAC: the dialog's own message, nothing queued, the status emptied.
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("nomac.seq"), 2});
    Menu(off, 37);
    auto boxes = dialogs.Of(ViewerDialogs::Shown::kBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Measure file is corrupted\nCould not find any Remote MAC label");
    EXPECT_EQ(Status(off), "");
  }
  // Cancel: remote MAC and loop unchanged, nothing played.
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("rec.seq"), 2});
    std::vector<wxString> seen;
    vyratest::ClickMacFilter(false, [](measMACFilter& f) { f.GetLoopCheckBox()->SetValue(true); }, &seen);
    Menu(off, 37);
    EXPECT_EQ(seen, (std::vector<wxString>{kRemote, kOther}));  // in order of first appearance
    EXPECT_EQ(Status(off), "Scanning file...");
    EXPECT_EQ(off->remoteMac, "");
  }
  // Ok with a text typed over the choice: the typed text is the remote MAC (compared exactly, so the
  // upper-case spelling draws nothing).
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("rec.seq"), 2});
    vyratest::ClickMacFilter(true, [](measMACFilter& f) { f.GetRemoteMacCombo()->SetValue("00:0B:3C:00:00:0B"); },
                             nullptr);
    Menu(off, 37);
  }
  EXPECT_EQ(off->remoteMac, "00:0B:3C:00:00:0B");
  ASSERT_TRUE(RunUntil([&] { return Status(off) == "Done"; }, std::chrono::seconds(60)));
  EXPECT_EQ(off->Logic().Path(1).lastSnr.type, carrierview::kNoMeasureType);
  sleeper.steps = 0;
  sleeper.pauses = 0;
  off->SetStatusText("");

  // Ok with the second adapter: its two SNR records are drawn, paced by the recorded seconds.
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("rec.seq"), 2});
    vyratest::ClickMacFilter(true, [](measMACFilter& f) { f.GetRemoteMacCombo()->SetSelection(1); }, nullptr);
    Menu(off, 37);
  }
  EXPECT_EQ(off->remoteMac, kOther);
  ASSERT_TRUE(RunUntil([&] { return Status(off) == "Done"; }, std::chrono::seconds(60)));
  EXPECT_EQ(sleeper.steps.load(), 6);   // 2 + 2 + 2 recorded seconds between the four SNR records
  EXPECT_EQ(sleeper.pauses.load(), 4);  // companions skipped: no pause of theirs
  EXPECT_EQ(off->Logic().Path(1).lastSnr.MC, kOther);
  EXPECT_EQ(off->Logic().Path(1).lastSnr.rx_gain, 3);
  EXPECT_EQ(off->Logic().Path(1).agcHistogram[4] + off->Logic().Path(1).agcHistogram[5], 2.0);

  // Played in a loop until "Stop Playback", which ends it with "Done".
  off->SetStatusText("");
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("rec.seq"), 2});
    vyratest::ClickMacFilter(true, [](measMACFilter& f) { f.GetLoopCheckBox()->SetValue(true); }, nullptr);
    Menu(off, 37);
  }
  ASSERT_TRUE(RunUntil([&] { return sleeper.pauses.load() >= 4 + 12; }, std::chrono::seconds(60)));
  EXPECT_NE(Status(off), "Done");
  Menu(off, 38);
  ASSERT_TRUE(RunUntil([&] { return Status(off) == "Done"; }, std::chrono::seconds(60)));
  off->Close();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

}  // namespace
