// The viewer frame base under a display, driven through menu commands and close events: a live viewer's
// status line, File and "&PlotCtrl" menus with their identifiers and labels, hold and interval toggles,
// hiding on close; an offline viewer's menu, destruction on close with its playback thread ended, the
// playback events posted from another thread, and the busy window of a long scan for remote adapters;
// the plot configuration.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "BusyWait.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "support/wx_test_support.h"
#include "test_viewers.h"
#include "support/test_paths.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "ViewerFileRules.h"
#include "utils/utils.h"
#include "wxPlotCtrl.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::IntFiltTestViewer;
using vyratest::Menu;
using vyratest::PlainTestViewer;
using vyratest::RunUntil;
using vyratest::Status;

const char kRemote[] = "00:0b:3c:00:00:0a";
const char kTarget[] = "00:0b:3c:00:00:01";

Reg Registration(chmon::ChannelMeasureType type, uint8_t mask) {
  Reg r;
  r.type = type;
  r.remoteMac = kRemote;
  r.targetMac = kTarget;
  r.intervalMask = mask;
  r.reportPeriod = 500;
  return r;
}

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, uint8_t interval) {
  chmon::tS_MeasData m;
  m.type = type;
  m.MC = kRemote;
  m.auth_node = kTarget;
  m.interval = interval;
  m.family = chmon::kFamilyVyra;
  m.values = {{1.8, -3}, {1.83, -4}};
  return m;
}

struct Item {
  int id;
  std::string label;
  std::string help;
};

std::vector<Item> Items(wxMenu* menu) {
  std::vector<Item> out;
  for (wxMenuItem* i : menu->GetMenuItems())
    out.push_back({i->IsSeparator() ? -1 : i->GetId(), i->GetItemLabel().ToStdString(), i->GetHelp().ToStdString()});
  return out;
}

class ViewerFrameGui : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts); }
  int asserts = testsupport::WxAssertCount();
};

TEST_F(ViewerFrameGui, LiveViewerMenusStatusHoldAndHideOnClose) {
  auto* v = new IntFiltTestViewer(Registration(chmon::SNR_MEASURE, 0x05), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  ASSERT_TRUE(RunUntil([&] { return v->IsShownOnScreen(); }));

  ASSERT_NE(v->GetStatusBar(), nullptr);
  EXPECT_EQ(v->GetStatusBar()->GetName(), "status_line");
  EXPECT_EQ(v->GetStatusBar()->GetFieldsCount(), 1);
  EXPECT_EQ(Status(v), "Listening..");

  wxMenuBar* bar = v->GetMenuBar();
  ASSERT_EQ(bar, v->GetViewerMenuBar());
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  EXPECT_EQ(bar->GetMenuLabel(0), "&File");
  EXPECT_EQ(bar->GetMenuLabel(1), "&PlotCtrl");
  const std::vector<Item> file = Items(bar->GetMenu(0));
  ASSERT_EQ(file.size(), 6u);
  const int fileIds[] = {10, 26, 27, 28, -1, 12};
  const char* fileLabels[] = {"&Save as...\tCtrl-S", "&Screenshot Location...\tCtrl-D", "&Take Screenshot\tCtrl-T",
                              "&Hold/Release\tCtrl-H", "", "E&xit\tAlt-X"};
  for (size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(file[i].id, fileIds[i]);
    if (fileIds[i] != -1) {
      EXPECT_EQ(file[i].label, fileLabels[i]);
    }
  }
  EXPECT_EQ(file[0].help, "Save measure data to a file...");
  EXPECT_EQ(file[1].help, "Select Location where will be stored next Screenshots");

  std::vector<Item> plot = Items(bar->GetMenu(1));
  ASSERT_EQ(plot.size(), 10u);
  EXPECT_EQ(plot[0].id, 39);
  EXPECT_EQ(plot[0].label, "&Reset Min Max\tCtrl-R");
  EXPECT_EQ(plot[1].id, 40);
  EXPECT_EQ(plot[1].label, "&Show only last meas\tCtrl-M");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(plot[2 + i].id, 29 + i);
    const char* verb = (i == 0 || i == 2) ? "Reject" : "Accept";
    EXPECT_EQ(plot[2 + i].label, wxString::Format("&%s Interval %d\tCtrl-%d", verb, i, i).ToStdString());
  }

  // Kept once the viewer painted its (dark) label text (never blank).
  vyratest::KeepPaintedPicture(v, "vyra_live_viewer", vyratest::Shows(*wxBLACK, 70));

  // Interval 1 is filtered out until item 30 lets it in; the rebuilt menu then offers to reject it.
  v->SetMeas(Record(chmon::SNR_MEASURE, 1));
  EXPECT_TRUE(v->taken.empty());
  Menu(v, 30);
  EXPECT_EQ(v->intervalMask, 0x07);
  plot = Items(v->GetMenuBar()->GetMenu(1));
  ASSERT_EQ(plot.size(), 10u);
  EXPECT_EQ(plot[3].label, "&Reject Interval 1\tCtrl-1");
  EXPECT_EQ(v->GetMenuBar()->GetMenuCount(), 2u) << "the menu is replaced, not appended";
  v->SetMeas(Record(chmon::SNR_MEASURE, 1));
  EXPECT_EQ(v->taken.size(), 1u);

  // Show only last / show all; reset min/max; save.
  Menu(v, 40);
  EXPECT_TRUE(v->showOnlyLast);
  EXPECT_EQ(Items(v->GetMenuBar()->GetMenu(1))[1].label, "&Show all\tCtrl-U");
  Menu(v, 39);
  EXPECT_EQ(v->resetMinMax, 1);
  Menu(v, 10);
  EXPECT_EQ(v->saves, 1);

  // Hold: every record refused until released.
  Menu(v, 28);
  EXPECT_TRUE(v->hold);
  EXPECT_EQ(Status(v), "On hold..");
  v->SetMeas(Record(chmon::SNR_MEASURE, 0));
  EXPECT_EQ(v->taken.size(), 1u);
  Menu(v, 28);
  EXPECT_EQ(Status(v), "Listening..");
  v->SetMeas(Record(chmon::SNR_MEASURE, 0));
  EXPECT_EQ(v->taken.size(), 2u);

  // The close box hides the viewer, which keeps its records; so does Exit.
  v->Close();
  ASSERT_TRUE(RunUntil([&] { return !v->IsShown(); }));
  ASSERT_TRUE(RunUntil([&] { return true; }));
  ASSERT_TRUE(alive);
  EXPECT_EQ(v->taken.size(), 2u);
  v->Show();
  Menu(v, 12);
  EXPECT_FALSE(v->IsShown());
  ASSERT_TRUE(RunUntil([&] { return true; }));
  ASSERT_TRUE(alive);
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

// A viewer closed right after it appeared may get the display's notice that it was mapped after it was
// hidden: the toolkit then counts it as shown (that notice is played here as the toolkit plays it). The
// viewer hides again, so that the next record of its registration shows it, while a viewer the program
// shows stays shown.
TEST_F(ViewerFrameGui, LateMapNoticeAfterCloseLeavesTheViewerHidden) {
  auto* v = new IntFiltTestViewer(Registration(chmon::SNR_MEASURE, 0x05), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  ASSERT_TRUE(RunUntil([&] { return v->IsShownOnScreen(); }));
  v->Close();
  ASSERT_FALSE(v->IsShown());
  auto lateMapNotice = [&] {
    v->wxWindowBase::Show(true);
    wxShowEvent notice(v->GetId(), true);
    notice.SetEventObject(v);
    v->HandleWindowEvent(notice);
  };
  lateMapNotice();
  EXPECT_TRUE(RunUntil([&] { return !v->IsShown(); }));

  v->Show(true);  // as the manager does for the next record
  lateMapNotice();
  ASSERT_TRUE(RunUntil([&] { return true; }));
  EXPECT_TRUE(v->IsShown());
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(ViewerFrameGui, FftViewerPlotMenuHasTwoItems) {
  auto* v = new IntFiltTestViewer(Registration(chmon::FFT_MEASURE, 0xFF), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  const std::vector<Item> plot = Items(v->GetMenuBar()->GetMenu(1));
  ASSERT_EQ(plot.size(), 2u);
  EXPECT_EQ(plot[0].id, 39);
  EXPECT_EQ(plot[1].id, 40);
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(ViewerFrameGui, OfflineViewerIsDestroyedOnCloseAndItsThreadEnds) {
  const int before = wxPlotCtrlFrameBase::RunningPlaybackThreads();
  auto* v = new PlainTestViewer(Registration(chmon::FFT_MEASURE, 0), "Viewer", true);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  ASSERT_TRUE(RunUntil([&] { return wxPlotCtrlFrameBase::RunningPlaybackThreads() == before + 1; }));

  const std::vector<Item> file = Items(v->GetMenuBar()->GetMenu(0));
  std::vector<int> ids;
  for (const Item& i : file) ids.push_back(i.id);
  EXPECT_EQ(ids, (std::vector<int>{10, 26, 27, 37, 38, -1, 12}));
  EXPECT_EQ(file[3].label, "&Load file...\tCtrl-L");
  EXPECT_EQ(file[4].label, "&Stop Playback\tCtrl-P");
  EXPECT_EQ(v->PlotTitle("FFT"), "FFT - 00:0b:3c:00:00:0a to Viewer");

  // Hold has no place in an offline viewer.
  Menu(v, 28);
  EXPECT_FALSE(v->hold);

  v->Close();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
  EXPECT_TRUE(RunUntil([&] { return wxPlotCtrlFrameBase::RunningPlaybackThreads() == before; }));
}

TEST_F(ViewerFrameGui, PlaybackEventsFromAnotherThreadReachStatusLineAndSetMeas) {
  auto* v = new PlainTestViewer(Registration(chmon::FFT_MEASURE, 0), "Viewer", true);
  wxWeakRef<wxFrame> alive(v);
  std::thread poster([v] {
    chmon::tS_MeasData status;
    status.band = chmon::MX;  // a status text
    status.MC = "Playing measurements sequence..";
    wxCHMeasEvent event(wxEVT_CH_MEAS_PLAYBACK_ACTION, v->GetId());
    event.SetMeas(status);
    wxQueueEvent(v, event.Clone());
    chmon::tS_MeasData record = Record(chmon::FFT_MEASURE, 0);
    event.SetMeas(record);
    wxQueueEvent(v, event.Clone());
  });
  poster.join();
  ASSERT_TRUE(RunUntil([&] { return v->given.size() == 1; }));
  EXPECT_EQ(Status(v), "Playing measurements sequence..");
  EXPECT_EQ(v->taken.size(), 1u);
  v->Close();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

// "Load file" of a sequence file as long as a recording of some minutes: the scan for its remote adapters
// runs under a busy window, "Scanning file...", painted before the scan has read anything (no count of
// mebibytes read yet); a short file is scanned without one. Both list their adapters.
TEST_F(ViewerFrameGui, LongSequenceScanShowsItsBusyWindowPaintedFirst) {
  testsupport::ScratchDir dir;
  const char kOther[] = "00:0b:3c:00:00:0b";
  const std::string small = dir.file("small.seq"), big = dir.file("big.seq");
  {
    FILE* f = std::fopen(small.c_str(), "w");
    std::fprintf(f, "type;SNR_MEASURE\nMC;%s\n", kRemote);
    std::fclose(f);
    f = std::fopen(big.c_str(), "w");
    std::fprintf(f, "type;SNR_MEASURE\nMC;%s\n", kRemote);
    std::string values;
    while (values.size() < (1u << 20)) values += "val;1.8066;-3.2500\n";
    for (uint64_t written = 0; written < measMACFilter::kLongScanBytes; written += values.size())
      std::fwrite(values.data(), 1, values.size(), f);
    std::fprintf(f, "type;SNR_MEASURE\nMC;%s\n", kOther);
    std::fclose(f);
  }
  struct Seen {
    int shown = 0;
    bool painted = false;
    std::vector<wxString> labels;
  } seen;
  BusyWait::SetShownObserverForTesting([&seen](wxWindow* window) {
    ++seen.shown;
    seen.painted = BusyWait::PaintedForTesting();
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
      if (auto* text = dynamic_cast<wxStaticText*>(w)) seen.labels.push_back(text->GetLabel());
      for (wxWindow* child : w->GetChildren()) collect(child);
    };
    collect(window);
  });
  auto* v = new PlainTestViewer(Registration(chmon::SNR_MEASURE, 0xFF), "Viewer", true);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  struct Case {
    std::string path;
    std::vector<wxString> remotes;
    int busyWindows;
  };
  for (const Case& c : {Case{small, {kRemote}, 0}, Case{big, {kRemote, kOther}, 1}}) {
    SCOPED_TRACE(c.path);
    vyratest::ViewerDialogs dialogs;
    dialogs.answers.push_back({wxString::FromUTF8(c.path.c_str()), vyra_view::kFilterSeq});
    std::vector<wxString> listed;
    vyratest::ClickMacFilter(false, nullptr, &listed);  // Cancel: nothing is played
    Menu(v, ID_VIEWER_LOAD_FILE);
    EXPECT_EQ(listed, c.remotes);
    EXPECT_EQ(seen.shown, c.busyWindows);
  }
  BusyWait::SetShownObserverForTesting(nullptr);
  EXPECT_TRUE(seen.painted);
  EXPECT_EQ(seen.labels, (std::vector<wxString>{"Scanning file...", ""}));
  EXPECT_EQ(BusyWait::WindowForTesting(), nullptr) << "the busy window went with the scan";
  v->Close();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(ViewerFrameGui, PlotConfigurationNamesTheLink) {
  auto* v = new IntFiltTestViewer(Registration(chmon::SNR_MEASURE, 0x01), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  auto* plot = new wxPlotCtrl(v);
  plot->SetFitPlotOnNewCurve(false);
  plot->SetCorrectTicks(true);
  v->SetPlotConfig("SNR", plot, "dB");
  EXPECT_EQ(plot->GetPlotTitle(), "SNR - 00:0b:3c:00:00:0a to 00:0b:3c:00:00:01");
  EXPECT_EQ(plot->GetYAxisLabel(), "dB");
  EXPECT_EQ(plot->GetXAxisLabel(), "MHz");
  EXPECT_TRUE(plot->GetFitPlotOnNewCurve());
  EXPECT_FALSE(plot->GetCorrectTicks());
  v->SetPlotConfig("SNR", nullptr, "dB");  // nothing to configure
  v->Destroy();
  EXPECT_TRUE(RunUntil([&] { return !alive; }));
}

}  // namespace
