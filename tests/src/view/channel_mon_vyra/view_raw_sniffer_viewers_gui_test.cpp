// The sniffer line-use viewer and the three raw-data viewers under a display, fed as the registration
// manager and the playback feed them (SetMeas on the GUI thread) and driven through their menu commands:
// curves and pens, the range menu, hold, "View Measure..." through the file dialog, the curve viewer's
// minimum and maximum with its counting, the bar chart, the log text, records without points and the
// type-to-viewer table. Each window, painted with its records, is kept as a screenshot.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "Chart.h"
#include "ViewerFileRules.h"
#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "viewer_commands.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "viewer_file_dialogs.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameData.h"
#include "wxPlotCtrlFrameSniffer.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::Menu;

const char kTarget[] = "00:0b:3c:00:00:01";

Reg Registration(chmon::ChannelMeasureType type) {
  Reg r;
  r.type = type;
  r.targetMac = kTarget;
  r.intervalMask = 0xFF;
  r.reportPeriod = 1000;
  return r;
}

chmon::tS_MeasData Sniff(uint32_t second, uint32_t flavRobo, uint32_t flavNonRobo) {
  chmon::tS_MeasData r;
  r.type = chmon::SNIFFER_MEASURE;
  r.SecRecv = second;
  r.snifferData.FLAVRobo = flavRobo;
  r.snifferData.FLAVNonRobo = flavNonRobo;
  return r;
}

chmon::tS_MeasData Data(chmon::ChannelMeasureType type, std::vector<double> ys) {
  chmon::tS_MeasData r;
  r.type = type;
  r.MC = "not compared";
  for (size_t i = 0; i < ys.size(); ++i) r.values.push_back({static_cast<double>(i), ys[i]});
  return r;
}

std::vector<std::string> Pens(const wxPlotCtrl* plot) {
  std::vector<std::string> out;
  for (int i = 0; i < plot->GetCurveCount(); ++i) {
    const wxColour c = plot->GetCurve(i)->GetPen(wxPLOTPEN_NORMAL).GetColour();
    out.push_back(std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()));
  }
  return out;
}

std::string Text(wxTextCtrl* text) { return text->GetValue().ToStdString(); }

// The window's own client area, painted, as an image kept among the artefacts; the pixels of a colour
// in it are counted (repainted until there are more than `expected`, the count the test checks).
int Screenshot(wxFrame* frame, wxWindow* inner, const wxColour& colour, const std::string& name, int expected) {
  frame->Show();
  wxBitmap shot;
  int count = 0;
  vyratest::CopyUntilPainted(inner, shot, [&](const wxImage& img) {
    count = vyratest::CountColour(img, wxRect(0, 0, img.GetWidth(), img.GetHeight()), colour);
    return count > expected ? count : 0;
  });
  testsupport::SavePicture(shot.ConvertToImage(), std::string(CORVANTA_ARTEFACT_DIR) + "/" + name + ".png");
  return count;
}

class RawSnifferViewersGui : public ::testing::Test {
 protected:
  void TearDown() override {
    for (wxFrame* f : frames) f->Destroy();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(testsupport::WxAssertCount(), asserts);
  }
  template <class Viewer>
  Viewer* Make(chmon::ChannelMeasureType type, bool offline = false) {
    auto* v = new Viewer(Registration(type), offline ? "Viewer" : kTarget, offline);
    frames.push_back(v);
    return v;
  }
  std::vector<wxFrame*> frames;
  int asserts = testsupport::WxAssertCount();
};

const std::string kRed = "255,0,0", kGreen = "0,255,0", kBlue = "0,0,255", kGrey = "192,192,192";

TEST_F(RawSnifferViewersGui, SnifferDrawsThreeCurvesAtEachNewSecond) {
  auto* v = Make<wxPlotCtrlFrameSniffer>(chmon::SNIFFER_MEASURE);
  EXPECT_EQ(v->GetTitle(), "Sniffer");
  EXPECT_EQ(v->GetSize(), wxSize(660, 460));
  EXPECT_EQ(v->GetPlot()->GetPlotTitle(), std::string("Sniffer (") + kTarget + ")");
  EXPECT_EQ(v->GetPlot()->GetYAxisLabel(), "Line Use (data)");
  EXPECT_EQ(v->GetPlot()->GetXAxisLabel(), "");
  wxMenuBar* bar = v->GetViewerMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 3u);
  EXPECT_EQ(bar->GetMenuLabel(1), "&Range");
  EXPECT_EQ(bar->GetMenuLabel(2), "&Tools");
  EXPECT_TRUE(bar->IsChecked(50));
  EXPECT_EQ(bar->FindItem(62)->GetItemLabel(), "View Measure...");

  const uint32_t s = v->GetLogic().CurrentSecond() + 10;
  // Records of one second are summed; a record of the next second draws the point of the one before.
  for (uint32_t f : {100000u, 200000u, 90625u}) v->SetMeas(Sniff(s, f, 0));
  EXPECT_EQ(v->GetPlot()->GetCurveCount(), 3);  // the 0 % point of the construction second
  v->SetMeas(Sniff(s + 1, 0, 390625));
  ASSERT_EQ(Pens(v->GetPlot()), (std::vector<std::string>{kRed, kGreen, kBlue}));
  const wxPlotCurve* robo = v->GetPlot()->GetCurve(2);
  ASSERT_EQ(robo->GetCount(), 2);
  EXPECT_DOUBLE_EQ(robo->GetY(1), 50);
  EXPECT_DOUBLE_EQ(v->GetPlot()->GetCurve(0)->GetY(1), 50);
  EXPECT_EQ(Text(v->GetInfoText()).rfind("Last rx at ", 0), 0u);
  EXPECT_FALSE(v->GetPlot()->GetFitPlotOnNewCurve());
  // Records of another type (or not sniffer at all) are not counted.
  v->SetMeas(Data(chmon::DATA_LOG_MEASURE, {1}));
  EXPECT_EQ(v->GetLogic().TotalUse().size(), 2u);

  // "6 hours" checks its item only; hold keeps counting without drawing.
  Menu(v, 52);
  for (int id = 50; id <= 61; ++id) EXPECT_EQ(bar->IsChecked(id), id == 52) << id;
  EXPECT_EQ(v->GetLogic().RangePoints(), 21600u);
  Menu(v, ID_VIEWER_HOLD);
  ASSERT_TRUE(v->hold);
  v->SetMeas(Sniff(s + 2, 781250, 0));
  v->SetMeas(Sniff(s + 3, 0, 0));
  EXPECT_EQ(v->GetLogic().TotalUse().size(), 4u);
  EXPECT_EQ(v->GetPlot()->GetCurve(0)->GetCount(), 2);
  Menu(v, ID_VIEWER_HOLD);
  v->SetMeas(Sniff(s + 4, 0, 0));
  EXPECT_EQ(v->GetPlot()->GetCurve(0)->GetCount(), 5);
  EXPECT_DOUBLE_EQ(v->GetPlot()->GetCurve(2)->GetY(3), 100);  // second s + 2, counted while held

  EXPECT_GT(Screenshot(v, v->GetPlot(), wxColour(255, 0, 0), "sniffer_viewer", 20), 20);
}

TEST_F(RawSnifferViewersGui, SnifferViewMeasureReplaysAChosenSequenceFile) {
  auto* v = Make<wxPlotCtrlFrameSniffer>(chmon::SNIFFER_MEASURE, true);
  EXPECT_EQ(v->GetTitle(), "Sniffer Offline Viewer");
  EXPECT_EQ(v->GetPlot()->GetPlotTitle(), "Sniffer (Viewer)");
  const std::string path = std::string(CORVANTA_ARTEFACT_DIR) + "/sniffer_two_seconds.seq";
  ::mkdir(CORVANTA_ARTEFACT_DIR, 0755);
  {
    std::ofstream out(path);
    for (uint32_t second : {100u, 101u})
      out << "type;SNIFFER_MEASURE\n<auth_node>00:0b:3b:01:02:03</auth_node>\ndate;14:03:09; 07/25/26\n"
             "chip_id;HVTK7A\nSOFRobo;3\nFLAVRobo;390625\nSOFNonRobo;0\nFLAVNonRobo;0\nSecRecv;"
          << second << "\n";
  }
  v->SetMeas(Sniff(v->GetLogic().CurrentSecond() + 1, 1, 1));  // history from before: reset by the replay
  vyratest::ViewerDialogs dialogs;
  dialogs.answers.push_back({path, 0});
  Menu(v, 62);
  ASSERT_EQ(dialogs.Of(vyratest::ViewerDialogs::Shown::kFile).size(), 1u);
  EXPECT_EQ(dialogs.shown[0].message, "Select Measure File to play...");
  EXPECT_EQ(dialogs.shown[0].wildcard, "Meas sequence files (*.seq)|*.seq");
  EXPECT_EQ(v->GetLogic().RoboUse(), (std::vector<double>{0, 50}));
  EXPECT_EQ(v->GetLogic().FlavRoboSum(), 390625u);
  EXPECT_EQ(v->GetPlot()->GetCurve(2)->GetCount(), 2);
  // Cancel: nothing changes.
  Menu(v, 62);
  EXPECT_EQ(v->GetLogic().RoboUse().size(), 2u);
  std::remove(path.c_str());
}

TEST_F(RawSnifferViewersGui, DataCurveCountsRecordsButNotMenuRedraws) {
  auto* v = Make<wxPlotCtrlFrameData>(chmon::DATA_CURVE_MEASURE);
  EXPECT_EQ(v->GetTitle(), "RawDataCurve");
  EXPECT_EQ(v->GetSize(), wxSize(760, 560));
  EXPECT_EQ(v->GetPlot()->GetPlotTitle(), std::string("Raw Data Plot -  to ") + kTarget);
  ASSERT_EQ(v->GetViewerMenuBar()->GetMenuCount(), 2u);
  EXPECT_EQ(v->GetViewerMenuBar()->GetMenuLabel(1), "&PlotCtrl");
  EXPECT_EQ(v->GetViewerMenuBar()->FindItem(39)->GetItemLabel(), "&Reset Min Max\tCtrl-R");
  EXPECT_EQ(v->GetViewerMenuBar()->FindItem(39)->GetHelp(), "Reset Min and Max curves");

  // A menu command before the first record redraws nothing and the first record still counts.
  Menu(v, ID_VIEWER_HOLD);
  Menu(v, ID_VIEWER_HOLD);
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {5, 1, 3}));
  EXPECT_EQ(Pens(v->GetPlot()), std::vector<std::string>{kGrey});
  EXPECT_EQ(v->measCount, 1);
  const std::string status = Text(v->GetStatusText());
  EXPECT_EQ(status.rfind("Received 1 measure(s). Last reception at ", 0), 0u) << status;
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {4, 2, 9}));
  EXPECT_EQ(Pens(v->GetPlot()), (std::vector<std::string>{kGrey, kRed, kGreen}));
  EXPECT_EQ(v->measCount, 2);
  // Reset Min Max: only the current curve, and the redraw is not counted.
  Menu(v, ID_VIEWER_RESET_MIN_MAX);
  EXPECT_EQ(Pens(v->GetPlot()), std::vector<std::string>{kGrey});
  EXPECT_EQ(v->measCount, 2);
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {1, 1, 1}));
  EXPECT_EQ(v->GetPlot()->GetCurve(1)->GetY(2), 1);  // minimum restarted at the redraw of {4, 2, 9}
  EXPECT_EQ(v->GetPlot()->GetCurve(2)->GetY(2), 9);
  EXPECT_EQ(v->measCount, 3);
  // Hold: the redraw is refused; the one after release does not count either.
  Menu(v, ID_VIEWER_HOLD);
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {0, 0, 0}));
  Menu(v, ID_VIEWER_HOLD);
  EXPECT_EQ(v->measCount, 3);
  // Another length restarts minimum and maximum; a record without points changes nothing.
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {7, 8}));
  EXPECT_EQ(v->GetPlot()->GetCurveCount(), 1);
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {}));
  EXPECT_EQ(v->measCount, 4);
  EXPECT_EQ(v->GetPlot()->GetCurveCount(), 0);
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {6, 9}));
  EXPECT_EQ(v->GetPlot()->GetCurveCount(), 3);
  EXPECT_GT(Screenshot(v, v->GetPlot(), wxColour(0, 255, 0), "data_curve_viewer", 5), 5);
}

TEST_F(RawSnifferViewersGui, DataHistoDrawsBarsAndKeepsItsChartForARecordWithoutPoints) {
  auto* v = Make<wxChartCtrlFrameData>(chmon::DATA_HISTO_MEASURE);
  EXPECT_EQ(v->GetTitle(), "RawDataBarGraph");
  EXPECT_EQ(v->GetSize(), wxSize(1200, 600));
  EXPECT_EQ(v->GetViewerMenuBar()->GetMenuCount(), 1u);
  EXPECT_EQ(v->GetChartPanel()->GetChart(), nullptr);
  std::vector<double> ys;
  for (int i = 0; i < 25; ++i) ys.push_back(i % 7);
  v->SetMeas(Data(chmon::DATA_HISTO_MEASURE, ys));
  Chart* chart = v->GetChartPanel()->GetChart();
  ASSERT_NE(chart, nullptr);
  auto* plot = dynamic_cast<AxisPlot*>(chart->GetPlot());
  ASSERT_NE(plot, nullptr);
  auto* data = dynamic_cast<CategorySimpleDataset*>(plot->GetDataset(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetCount(), 25u);
  EXPECT_EQ(data->GetSerieName(0), "Data");
  EXPECT_EQ(data->GetName(10), "10");
  EXPECT_EQ(data->GetName(11), "");
  EXPECT_EQ(data->GetValue(6, 0), 6);
  auto* renderer = dynamic_cast<BarRenderer*>(data->GetRenderer());
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetBarType()->GetBarWidth(), 48);
  EXPECT_EQ(renderer->GetBarDraw(0)->GetMainColour(), wxColour(119, 136, 153));
  EXPECT_EQ(v->measCount, 1);
  EXPECT_EQ(Text(v->GetStatusText()).rfind("Received 1 measure(s). Last reception at ", 0), 0u);
  EXPECT_GT(Screenshot(v, v->GetChartPanel(), wxColour(119, 136, 153), "data_histo_viewer", 100), 100);
  v->SetMeas(Data(chmon::DATA_HISTO_MEASURE, {}));
  EXPECT_EQ(v->GetChartPanel()->GetChart(), chart);
  EXPECT_EQ(v->measCount, 2);
  v->SetMeas(Data(chmon::DATA_HISTO_MEASURE, std::vector<double>(1000, 1)));
  auto* bars = dynamic_cast<BarRenderer*>(
      dynamic_cast<AxisPlot*>(v->GetChartPanel()->GetChart()->GetPlot())->GetDataset(0)->GetRenderer());
  EXPECT_EQ(bars->GetBarType()->GetBarWidth(), 1);
  // Records of other types are not for it.
  v->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {1}));
  EXPECT_EQ(v->measCount, 3);
}

TEST_F(RawSnifferViewersGui, DataLogAppendsALinePerRecord) {
  auto* v = Make<wxLogCtrlFrameData>(chmon::DATA_LOG_MEASURE, true);
  EXPECT_EQ(v->GetTitle(), "RawDataLog Offline Viewer");
  EXPECT_EQ(v->GetSize(), wxSize(1200, 600));
  v->SetMeas(Data(chmon::DATA_LOG_MEASURE, {3.9, -2.5, 7}));
  v->SetMeas(Data(chmon::DATA_LOG_MEASURE, {}));
  v->SetMeas(Data(chmon::DATA_HISTO_MEASURE, {1}));
  const std::string log = Text(v->GetLogText());
  const size_t first = log.find('\n');
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.rfind("Rx at ", 0), 0u);
  EXPECT_EQ(log.substr(first + 1, 7), "3 -2 7 ");
  const size_t second = log.find("Rx at ", first);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 2), "\n\n");  // the record without points: its line is empty
  EXPECT_EQ(log.find("Rx at ", second + 1), std::string::npos);
}

TEST_F(RawSnifferViewersGui, TypeToViewerTableMakesTheseViewers) {
  struct Case {
    chmon::ChannelMeasureType type;
    const char* title;
  };
  for (const Case& c : {Case{chmon::SNIFFER_MEASURE, "Sniffer Offline Viewer"},
                        Case{chmon::DATA_CURVE_MEASURE, "RawDataCurve Offline Viewer"},
                        Case{chmon::DATA_HISTO_MEASURE, "RawDataBarGraph Offline Viewer"},
                        Case{chmon::DATA_LOG_MEASURE, "RawDataLog Offline Viewer"}}) {
    ASSERT_TRUE(HasVyraViewer(c.type));
    wxPlotCtrlFrameBase* v = MakeVyraViewer(Registration(c.type), "Viewer", true);
    ASSERT_NE(v, nullptr);
    frames.push_back(v);
    EXPECT_EQ(v->GetTitle(), c.title);
    EXPECT_EQ(v->measType, c.type);
  }
}

TEST_F(RawSnifferViewersGui, SaveAsOffersTheLastRecordOnly) {
  vyratest::ViewerDialogs dialogs;
  auto* sniffer = Make<wxPlotCtrlFrameSniffer>(chmon::SNIFFER_MEASURE);
  auto* curve = Make<wxPlotCtrlFrameData>(chmon::DATA_CURVE_MEASURE);
  auto* histo = Make<wxChartCtrlFrameData>(chmon::DATA_HISTO_MEASURE);
  auto* log = Make<wxLogCtrlFrameData>(chmon::DATA_LOG_MEASURE);
  for (wxFrame* f : std::vector<wxFrame*>{sniffer, curve, histo, log}) Menu(f, ID_VIEWER_SAVE_AS);
  EXPECT_TRUE(dialogs.shown.empty());  // nothing received yet
  sniffer->SetMeas(Sniff(5, 1, 1));
  curve->SetMeas(Data(chmon::DATA_CURVE_MEASURE, {1}));
  histo->SetMeas(Data(chmon::DATA_HISTO_MEASURE, {1}));
  log->SetMeas(Data(chmon::DATA_LOG_MEASURE, {1}));
  for (wxFrame* f : std::vector<wxFrame*>{sniffer, curve, histo, log}) Menu(f, ID_VIEWER_SAVE_AS);
  std::vector<std::string> captions;
  for (const auto& s : dialogs.Of(vyratest::ViewerDialogs::Shown::kFile)) captions.push_back(s.message.ToStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"Save Sniffer measurement", "Save Curve data measurement",
                                                "Save Chart data measurement", "Save Log Data measurement"}));
  // The sniffer's record is offered as CSV only (no viewer reads its XML form back); the others both.
  std::vector<std::string> wildcards;
  for (const auto& s : dialogs.Of(vyratest::ViewerDialogs::Shown::kFile)) wildcards.push_back(s.wildcard.ToStdString());
  EXPECT_EQ(wildcards, (std::vector<std::string>{vyra_view::kSaveCsvWildcard, vyra_view::kSaveWildcard,
                                                 vyra_view::kSaveWildcard, vyra_view::kSaveWildcard}));
}

// A file that a viewer cannot show is refused with its reason in the box: the XML form of a sniffer
// record (the reader gives no text of its own), and a record of another measurement.
TEST_F(RawSnifferViewersGui, LoadFileRefusalsNameTheirReason) {
  testsupport::ScratchDir dir;
  std::string error;
  chmon::tS_MeasData sniff = Sniff(5, 1, 1);
  ASSERT_TRUE(vyra_view::SaveRecordToPath(dir.file("sniffer.mea"), vyra_view::kFilterMea, sniff, error)) << error;
  chmon::tS_MeasData curve = Data(chmon::DATA_CURVE_MEASURE, {1, 2});
  ASSERT_TRUE(vyra_view::SaveRecordToPath(dir.file("curve.csv"), vyra_view::kFilterCsv, curve, error)) << error;

  struct Case {
    std::string path;
    int filter;
    const char* reason;
  } cases[] = {
      {dir.file("sniffer.mea"), vyra_view::kFilterMea, vyra_view::kNoReadableRecord},
      {dir.file("curve.csv"), vyra_view::kFilterCsv,
       "The file holds a DATA_CURVE_MEASURE record; this viewer shows SNIFFER_MEASURE records."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    vyratest::ViewerDialogs dialogs;
    dialogs.answers.push_back({c.path, c.filter});
    auto* sniffer = Make<wxPlotCtrlFrameSniffer>(chmon::SNIFFER_MEASURE, true);
    Menu(sniffer, ID_VIEWER_LOAD_FILE);
    const auto boxes = dialogs.Of(vyratest::ViewerDialogs::Shown::kBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, wxString("Measure file is corrupted\n") + c.reason);
    EXPECT_EQ(boxes[0].caption, "Reading measure...");
    EXPECT_NE(vyratest::Status(sniffer), "Done");
  }
}

}  // namespace
