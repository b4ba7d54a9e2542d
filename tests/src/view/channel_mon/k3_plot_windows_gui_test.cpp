// The K3 live plot frame and the saved-measurement viewer as real windows driven by their menu
// commands: curves and text per record, "Save as" before the first record and to a folder that does
// not exist, a saved record opened again in the viewer with the same curve, title, gain and average,
// every refused file with its box, the viewer's screenshot next to the opened file, and both into a
// slow pipe while the windows go on painting.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/regex.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "CHMViewMeas.h"
#include "DeploymentManager.h"
#include "k3_dialogs.h"
#include "k3_meas_file_cases.h"
#include "src/view/utils/busy_repaints.h"
#include "support/slow_reader_pipe.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/wx_wait.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrame.h"

namespace {

using k3meastest::K3Dialogs;

void Menu(wxFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(event);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

chmon::tS_MeasData Record(const std::vector<double>& ys, int32_t gain) {
  chmon::tS_MeasData r;
  r.type = chmon::CFR_PHASE_MEASURE;
  r.band = chmon::MX;
  r.rx_gain = gain;
  r.MC = "02:5a:00:00:00:09";
  r.auth_node = "02:16:0c:00:00:02";
  r.family = 1;
  r.chip_id = 3;
  for (size_t i = 0; i < ys.size(); ++i) r.values.push_back({50.78125 + static_cast<double>(i), ys[i]});
  return r;
}

viewMeasuresManager::tS_MeasRegistered Registration() {
  viewMeasuresManager::tS_MeasRegistered reg;
  reg.type = chmon::CFR_PHASE_MEASURE;
  reg.band = chmon::MX;
  reg.remoteMac = "02:5a:00:00:00:09";
  return reg;
}

std::vector<std::string> Lines(wxTextCtrl* text) {
  std::vector<std::string> out;
  wxString all = text->GetValue();
  for (const wxString& l : wxSplit(all, '\n', 0)) out.push_back(l.ToStdString());
  return out;
}

TEST(K3LivePlotFrame, CurvesAndTextPerRecordAndExitOnlyHides) {
  wxWeakRef<wxPlotCtrlFrame> frame(new wxPlotCtrlFrame(Registration(), "02:16:0c:00:00:02"));
  EXPECT_FALSE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "CFR Phase - MX 02:5a:00:00:00:09 to 02:16:0c:00:00:02");
  EXPECT_EQ(frame->GetPlot()->GetPlotTitle(), frame->GetTitle());
  EXPECT_EQ(frame->GetPlot()->GetYAxisLabel(), "ph");
  EXPECT_EQ(frame->GetPlot()->GetXAxisLabel(), "MHz");

  frame->Show(true);
  frame->SetMeas(Record({10, -20, 30}, 7));
  wxPlotCtrl* plot = frame->GetPlot();
  ASSERT_EQ(plot->GetCurveCount(), 3);
  EXPECT_EQ(plot->GetActiveIndex(), 2);
  EXPECT_EQ(plot->GetCurve(0)->GetPen(wxPLOTPEN_NORMAL).GetColour(), *wxWHITE);
  std::vector<std::string> lines = Lines(frame->GetInfoText());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Gain: 7 (max: 7, min: 7)");
  EXPECT_EQ(lines[1], "Avg: 6.67");
  EXPECT_EQ(lines[2].rfind("Last measure received at ", 0), 0u);

  frame->SetMeas(Record({0, -10, 40}, 120));
  ASSERT_EQ(plot->GetCurveCount(), 5);
  EXPECT_EQ(plot->GetCurve(3)->GetPen(wxPLOTPEN_NORMAL).GetColour(), wxColour(255, 0, 0));
  EXPECT_EQ(plot->GetCurve(3)->GetY(0), 0);
  EXPECT_EQ(plot->GetCurve(4)->GetPen(wxPLOTPEN_NORMAL).GetColour(), wxColour(0, 255, 0));
  EXPECT_EQ(plot->GetCurve(4)->GetY(1), -10);
  EXPECT_EQ(plot->KeyEntries(), (std::vector<wxString>{"Current", "Minimum", "Maximum"})) << "named by role";
  EXPECT_EQ(Lines(frame->GetInfoText())[0], "Gain: 120 (max: 120, min: 7)");
  // The view covers the range curves of CFR phase on MX at least.
  const plotkit::PlotRange view = plot->GetViewRect();
  EXPECT_LE(view.xMin, 50);
  EXPECT_GE(view.xMax, 300);
  EXPECT_LE(view.yMin, -180);
  EXPECT_GE(view.yMax, 180);

  Menu(frame, wxPlotCtrlFrame::ID_EXIT);
  wxTheApp->ProcessIdle();
  ASSERT_TRUE(frame);
  EXPECT_FALSE(frame->IsShown());
  frame->HideAndDestroy();
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(frame);
}

// A plot window deleted by someone else than the registration manager (the toolkit at exit) leaves
// no dangling window in the registration: records and Reset still work.
TEST(K3LivePlotFrame, AWindowDeletedElsewhereIsForgotten) {
  viewMeasuresManager::SetAuthMacReader([](uint8_t (&mac)[6]) {
    for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(i + 1);
    return 1;
  });
  viewMeasuresManager* manager = viewMeasuresManager::GetInstance();
  viewMeasuresManager::tS_MeasRegistered reg = Registration();
  manager->Register(reg);
  auto* frame = dynamic_cast<wxPlotCtrlFrame*>(reg.plotFrame);
  ASSERT_NE(frame, nullptr);
  delete frame;
  std::vector<viewMeasuresManager::tS_MeasRegistered> regs;
  manager->GetRegisteredMeasures(regs);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].plotFrame, nullptr);
  manager->OnMeasDataRecv(Record({1, 2}, 3));
  manager->Reset();
  EXPECT_EQ(manager->Count(), 0u);
  viewMeasuresManager::Destroy();
  viewMeasuresManager::SetAuthMacReader(nullptr);
  wxTheApp->ProcessIdle();
}

TEST(K3LivePlotFrame, SaveAsWritesNothingBeforeARecordOrWhereItCannot) {
  testsupport::ScratchDir dir;
  K3Dialogs dialogs;
  wxPlotCtrlFrame* frame = new wxPlotCtrlFrame(Registration(), "02:16:0c:00:00:02");
  dialogs.paths = {dir.file("early.mea")};
  Menu(frame, wxPlotCtrlFrame::ID_SAVE_AS);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_TRUE(dialogs.shown[0].file);
  EXPECT_EQ(dialogs.shown[0].wildcard, "Meas files (*.mea)|*.mea");
  EXPECT_TRUE(dialogs.shown[0].style & wxFD_OVERWRITE_PROMPT);
  EXPECT_FALSE(Exists(dir.file("early.mea")));

  EXPECT_TRUE(dialogs.Boxes().empty());  // nothing to save yet: nothing to tell

  frame->SetMeas(Record({1, 2}, 3));
  dialogs.paths = {dir.file("no/such/folder/x.mea")};
  Menu(frame, wxPlotCtrlFrame::ID_SAVE_AS);  // cannot be written: the user is told
  EXPECT_FALSE(Exists(dir.file("no")));
  ASSERT_EQ(dialogs.Boxes().size(), 1u);
  EXPECT_EQ(dialogs.Boxes()[0].caption, "Saving measure...");
  EXPECT_TRUE(dialogs.Boxes()[0].message.Contains(dir.file("no/such/folder/x.mea"))) << dialogs.Boxes()[0].message;
  EXPECT_TRUE(dialogs.Boxes()[0].style & wxICON_EXCLAMATION);
  Menu(frame, wxPlotCtrlFrame::ID_SAVE_AS);  // cancelled
  EXPECT_EQ(dialogs.Boxes().size(), 1u);

  // "&Screenshot" writes meas_screenshot_<date>_<time>.jpg into the program folder.
  ::setenv("MYAPPDIR", dir.path().c_str(), 1);
  DeploymentManager::GetInstance()->Init(dir.file("viewApp"));
  Menu(frame, wxPlotCtrlFrame::ID_SCREENSHOT);
  ::unsetenv("MYAPPDIR");
  DeploymentManager::Destroy();
  wxArrayString shots;
  wxDir::GetAllFiles(dir.path(), &shots, "meas_screenshot_*.jpg");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(wxRegEx("/meas_screenshot_[0-9]{8}_[0-9]{6}\\.jpg$").Matches(shots[0])) << shots[0];
  frame->HideAndDestroy();
  wxTheApp->ProcessIdle();
}

// "Save as" on a full disk and into a read-only folder: the older file byte for byte, no temporary
// file beside it, and a box that says the file was not written.
TEST(K3LivePlotFrame, FailedSaveKeepsTheOlderFileAndTellsTheUser) {
  K3Dialogs dialogs;
  wxPlotCtrlFrame* frame = new wxPlotCtrlFrame(Registration(), "02:16:0c:00:00:02");
  std::vector<double> ys(400, 1.5);  // a record larger than a page
  frame->SetMeas(Record(ys, 3));
  for (bool (testsupport::SmallDisk::*spoil)() : {&testsupport::SmallDisk::Fill, &testsupport::SmallDisk::MakeReadOnly}) {
    SCOPED_TRACE(spoil == &testsupport::SmallDisk::Fill ? "full disk" : "read-only folder");
    testsupport::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string path = disk.file("old.mea");
    const std::string older(4053, 'o');
    std::ofstream(path, std::ios::binary) << older;
    ASSERT_TRUE((disk.*spoil)());
    dialogs.shown.clear();
    dialogs.paths = {path};
    Menu(frame, wxPlotCtrlFrame::ID_SAVE_AS);
    EXPECT_EQ(testsupport::ReadFile(path), older);
    EXPECT_EQ(disk.Files(), "old.mea");
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(dialogs.Boxes()[0].message.StartsWith("Could not write file")) << dialogs.Boxes()[0].message;
  }
  frame->HideAndDestroy();
  wxTheApp->ProcessIdle();
}

// "Save as" of the live plot and the saved viewer's screenshot into a pipe whose reader is slow: the
// file is written while the busy window and the windows go on repainting, and the reader gets it whole.
TEST(K3LivePlotFrame, SavesIntoASlowPipeKeepTheWindowsPainting) {
  testsupport::ScratchDir dir;
  K3Dialogs dialogs;
  wxPlotCtrlFrame* live = new wxPlotCtrlFrame(Registration(), "02:16:0c:00:00:02");
  live->SetMeas(Record(std::vector<double>(400, 1.5), 3));  // a record larger than a page
  dialogs.paths = {dir.file("cfr.mea")};
  Menu(live, wxPlotCtrlFrame::ID_SAVE_AS);
  CHMViewMeas* viewer = new CHMViewMeas();
  ASSERT_TRUE(viewer->OpenFile(dir.file("cfr.mea")));
  viewer->Show();
  ASSERT_TRUE(testsupport::RunGuiUntil([&] { return viewer->IsShownOnScreen(); }, std::chrono::seconds(10)))
      << "the viewer was not shown";
  const struct {
    const char* what;
    wxFrame* window;
    int command;
    std::string file;
  } cases[] = {
      {"live plot, Save as", live, wxPlotCtrlFrame::ID_SAVE_AS, dir.file("again.mea")},
      {"saved viewer, Screenshot", viewer, CHMViewMeas::ID_SCREENSHOT, dir.file("cfr.jpg")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::SlowReaderPipe pipe(c.file, busytest::ReaderHold());
    ASSERT_TRUE(pipe.made());
    dialogs.shown.clear();
    dialogs.paths = {c.file};
    const busytest::Repaints r = busytest::MeasureRepaints([&] { Menu(c.window, c.command); });
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_GT(pipe.Received().size(), 4096u);
    // While the reader kept the save waiting, the windows repainted (the busy window up): the reader
    // let go for their repaints, not after its pause.
    const testsupport::SlowReaderPipe::Held held = pipe.Hold();
    EXPECT_TRUE(held.writerWaited) << "the reader did not keep the save waiting";
    EXPECT_TRUE(held.byTurns) << "the window was held without a repaint while the save waited on the reader ("
                              << r.count << " repaints)";
  }
  live->HideAndDestroy();
  viewer->Destroy();
  wxTheApp->ProcessIdle();
}

TEST(K3SavedViewer, OpensWhatTheLivePlotSaved) {
  testsupport::ScratchDir dir;
  K3Dialogs dialogs;
  wxPlotCtrlFrame* live = new wxPlotCtrlFrame(Registration(), "02:16:0c:00:00:02");
  live->SetMeas(Record({12.5, -30.25, 170}, -9));
  dialogs.paths = {dir.file("cfr.mea")};
  Menu(live, wxPlotCtrlFrame::ID_SAVE_AS);
  ASSERT_TRUE(Exists(dir.file("cfr.mea")));

  CHMViewMeas* viewer = new CHMViewMeas();
  EXPECT_FALSE(viewer->IsShown());
  EXPECT_EQ(viewer->GetTitle(), "Channel Monitor Viewer");
  // "&Screenshot" before any file does nothing.
  Menu(viewer, CHMViewMeas::ID_SCREENSHOT);

  dialogs.paths = {dir.file("cfr.mea")};
  Menu(viewer, CHMViewMeas::ID_OPEN);
  EXPECT_EQ(dialogs.shown.back().message, "Open file");
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_EQ(viewer->GetTitle(), "CFR Phase - MX 02:5a:00:00:00:09 to 02:16:0c:00:00:02");
  EXPECT_EQ(viewer->GetPlot()->GetYAxisLabel(), "ph");
  wxPlotCtrl* plot = viewer->GetPlot();
  ASSERT_EQ(plot->GetCurveCount(), 3);  // two range curves and the data
  const wxPlotCurve* data = plot->GetCurve(2);
  const wxPlotCurve* original = live->GetPlot()->GetCurve(2);
  ASSERT_EQ(data->GetCount(), original->GetCount());
  for (int i = 0; i < data->GetCount(); ++i) {
    EXPECT_NEAR(data->GetX(i), original->GetX(i), 1e-4);
    EXPECT_DOUBLE_EQ(data->GetY(i), original->GetY(i));
  }
  const std::vector<std::string> lines = Lines(viewer->GetInfoText());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Gain: -9");
  EXPECT_EQ(lines[1], Lines(live->GetInfoText())[1]);  // the same average
  EXPECT_EQ(lines[2].rfind("Last measure received at ", 0), 0u);

  Menu(viewer, CHMViewMeas::ID_SCREENSHOT);
  EXPECT_TRUE(Exists(dir.file("cfr.jpg")));

  Menu(viewer, CHMViewMeas::ID_EXIT);
  EXPECT_FALSE(viewer->IsShown());
  live->HideAndDestroy();
  viewer->Destroy();
  wxTheApp->ProcessIdle();
}

TEST(K3SavedViewer, RefusedFilesShowTheBoxAndKeepThePlot) {
  testsupport::ScratchDir dir;
  K3Dialogs dialogs;
  CHMViewMeas* viewer = new CHMViewMeas();
  const std::string good = dir.file("good.mea");
  std::ofstream(good) << k3meastest::kSavedSnrHpav;
  ASSERT_TRUE(viewer->OpenFile(good));
  const wxString title = viewer->GetTitle();
  const wxString text = viewer->GetInfoText()->GetValue();
  EXPECT_EQ(title, "SNR - HPAV 02:5a:00:00:00:09 to 02:16:0c:00:00:02");
  EXPECT_EQ(viewer->GetPlot()->GetCurveCount(), 3);

  for (const k3meastest::FileCase& c : k3meastest::Refused()) {
    const std::string path = dir.file(std::string(c.name) + ".mea");
    std::ofstream(path) << c.text;
    dialogs.shown.clear();
    EXPECT_FALSE(viewer->OpenFile(path)) << c.name;
    const auto boxes = dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].message, "Measure file is corrupted") << c.name;
    EXPECT_EQ(boxes[0].caption, "Reading measure...") << c.name;
    EXPECT_TRUE(boxes[0].style & wxICON_EXCLAMATION);
    EXPECT_EQ(viewer->GetTitle(), title) << c.name;
    EXPECT_EQ(viewer->GetInfoText()->GetValue(), text) << c.name;
    EXPECT_EQ(viewer->GetPlot()->GetCurveCount(), 3) << c.name;
    EXPECT_EQ(viewer->GetFilePath(), path);
  }
  viewer->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
