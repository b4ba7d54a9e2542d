// The CFR and FFT viewers under a display, fed records as the registration manager and the playback
// feed them and driven through their menu commands: cells per MIMO path with their curves, info texts
// and AGC charts, the interval items, "Reset Min Max" redrawing the stored records, names and sizes,
// hiding on close; pictures of the viewers are kept among the test artefacts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>

#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "support/wx_test_support.h"
#include "utils/utils.h"
#include "Chart.h"
#include "viewer_commands.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameCFR.h"
#include "wxPlotCtrlFrameFFT.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::Menu;
using vyratest::RunUntil;

const char kRemote[] = "00:0b:3c:00:00:0a";
const char kTarget[] = "00:0b:3c:00:00:01";

Reg Registration(chmon::ChannelMeasureType type, bool addPath2, uint8_t mask = 0xFF) {
  Reg r;
  r.type = type;
  r.remoteMac = kRemote;
  r.targetMac = kTarget;
  r.intervalMask = mask;
  r.reportPeriod = 100;
  r.addPath2 = addPath2 ? 1 : 0;
  return r;
}

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, size_t n, double level, uint8_t path, int32_t gain,
                          uint8_t interval = 0) {
  chmon::tS_MeasData m;
  m.type = type;
  m.MC = kRemote;
  m.auth_node = kTarget;
  m.family = chmon::kFamilyVyra;
  m.path = path;
  m.rx_gain = gain;
  m.interval = interval;
  for (size_t i = 0; i < n; ++i)
    m.values.push_back({chmon::CarrierIndexToMHz(static_cast<double>(i)), level + 5 * std::sin(i / 30.0 + path)});
  return m;
}

std::string Line(wxTextCtrl* t, int index) { return t->GetLineText(index).ToStdString(); }

// Keeps the viewer's picture once it painted its current curve in `current` (never blank).
void KeepPicture(wxFrame* frame, const std::string& name, const wxColour& current) {
  vyratest::KeepPaintedPicture(frame, name, vyratest::Shows(current));
}

class CarrierViewersGui : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts); }
  int asserts = testsupport::WxAssertCount();
};

TEST_F(CarrierViewersGui, CfrModuleWithAlternatePathsDrawsEachPathInItsCell) {
  auto* v = new wxPlotCtrlFrameCFR(Registration(chmon::CFR_MODULE_MEASURE, true), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  EXPECT_EQ(v->GetTitle(), "CFR Module");
  EXPECT_EQ(v->GetSize(), wxSize(1400, 860));
  const char* names[4] = {"Path11", "Path12", "Path21", "Path22"};
  for (int p = 0; p < 4; ++p) {
    ASSERT_NE(v->GetPlot(p), nullptr);
    EXPECT_EQ(v->GetPlot(p)->GetPlotTitle(),
              std::string("CFR Module ") + names[p] + " - " + kRemote + " to " + kTarget);
    EXPECT_EQ(v->GetPlot(p)->GetYAxisLabel(), "dB");
  }
  for (int round = 0; round < 2; ++round)
    for (uint8_t path = 0; path < 4; ++path)
      v->SetMeas(Record(chmon::CFR_MODULE_MEASURE, 1536, -30 - 5 * path - round, path, 3 * path + round));
  // A record with another remote adapter is not for this viewer.
  chmon::tS_MeasData other = Record(chmon::CFR_MODULE_MEASURE, 1536, -10, 0, 40);
  other.MC = "00:0B:3C:00:00:0A";
  v->SetMeas(other);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(names[p]);
    EXPECT_EQ(v->GetPlot(p)->GetCurveCount(), 5);  // range, range, current, min, max
    EXPECT_EQ(Line(v->GetInfoText(p), 0),
              "Gain: " + std::to_string(3 * p + 1) + " (max: " + std::to_string(3 * p + 1) +
                  ", min: " + std::to_string(3 * p) + ")");
    EXPECT_EQ(Line(v->GetInfoText(p), 2), "Interval mask: (i0..i7)=(1 1 1 1 1 1 1 1)");
    ASSERT_NE(v->GetAgcChart(p)->GetChart(), nullptr);
    EXPECT_FALSE(v->GetPlot(p)->GetFitPlotOnNewCurve());
  }
  EXPECT_EQ(v->maxXMHz, 44);
  // Range curves white (unseen), the last record dark grey (light grey hardly shows on the white plot),
  // minimum red, maximum green; the key names each curve that shows by its role.
  const wxColour pens[5] = {{255, 255, 255}, {255, 255, 255}, {70, 70, 70}, {255, 0, 0}, {0, 255, 0}};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(v->GetPlot(3)->GetCurve(c)->GetPen(wxPLOTPEN_NORMAL).GetColour(), pens[c]) << c;
  EXPECT_EQ(v->GetPlot(3)->KeyEntries(), (std::vector<wxString>{"Current", "Minimum", "Maximum"}));
  // The AGC chart of path 22: 20 steps "-12" to "45", one series "AGC" counting the two records (gains
  // 9 and 10, both in step "9"), salmon bars 10 wide, vertical step labels, a legend.
  auto* plot = dynamic_cast<AxisPlot*>(v->GetAgcChart(3)->GetChart()->GetPlot());
  ASSERT_NE(plot, nullptr);
  auto* data = dynamic_cast<CategorySimpleDataset*>(plot->GetDataset(0));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetCount(), 20u);
  EXPECT_EQ(data->GetName(0), "-12");
  EXPECT_EQ(data->GetName(19), "45");
  EXPECT_EQ(data->GetSerieName(0), "AGC");
  EXPECT_EQ(data->GetValue(7, 0), 2.0);
  auto* renderer = dynamic_cast<BarRenderer*>(data->GetRenderer());
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetBarType()->GetBarWidth(), 10);
  EXPECT_EQ(renderer->GetBarDraw(0)->GetMainColour(), wxColour(255, 160, 122));
  EXPECT_NE(plot->GetLegend(), nullptr);
  auto* steps = dynamic_cast<LabelAxis*>(plot->GetDatasetHorizontalAxis(0));
  ASSERT_NE(steps, nullptr);
  EXPECT_TRUE(steps->GetVerticalLabelText());
  RunUntil([] { return true; });
  KeepPicture(v, "cfr_module_four_paths", wxColour(70, 70, 70));
  v->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(CarrierViewersGui, CfrIntervalItemsFilterAndResetMinMaxRedrawsTheStoredRecords) {
  auto* v = new wxPlotCtrlFrameCFR(Registration(chmon::CFR_PHASE_MEASURE, false, 0x01), "Viewer", true);
  wxWeakRef<wxFrame> alive(v);
  EXPECT_EQ(v->GetTitle(), "CFR Phase Offline Viewer");
  EXPECT_EQ(v->GetPlot(0)->GetPlotTitle(), std::string("CFR Phase Offline Viewer Path11 - ") + kRemote + " to Viewer");
  EXPECT_EQ(v->GetPlot(1), nullptr);
  wxMenu* plotMenu = v->GetViewerMenuBar()->GetMenu(1);
  EXPECT_EQ(plotMenu->GetMenuItemCount(), 10u);
  // An offline viewer draws what the playback posts; the remote MAC comes from the file.
  v->remoteMac = kRemote;
  v->SetMeas(Record(chmon::CFR_PHASE_MEASURE, 1024, 90, 0, 9, 1));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 0);  // interval 1 not shown
  Menu(v, 29 + 1);                                // "Accept Interval 1"
  EXPECT_EQ(v->intervalMask, 0x03);
  v->SetMeas(Record(chmon::CFR_PHASE_MEASURE, 1024, 90, 0, 9, 1));
  v->SetMeas(Record(chmon::CFR_PHASE_MEASURE, 1024, -90, 0, 3, 0));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 5);
  EXPECT_EQ(Line(v->GetInfoText(0), 0), "Gain: 3 (max: 9, min: 3)");
  EXPECT_EQ(Line(v->GetInfoText(0), 3).substr(0, 18), "Last Rx on int0 at");
  // The phase plot spans -180 to 180 at least.
  v->GetPlot(0)->SetFitPlotOnNewCurve(true);
  v->SetMeas(Record(chmon::CFR_PHASE_MEASURE, 1024, 0, 0, 3, 0));
  EXPECT_LE(v->GetPlot(0)->GetViewRect().yMin, -180);
  EXPECT_GE(v->GetPlot(0)->GetViewRect().yMax, 180);

  // "Reset Min Max" on the GUI thread: the stored record is drawn again at once, alone.
  Menu(v, 39);
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 3);
  EXPECT_EQ(Line(v->GetInfoText(0), 0), "Gain: 3 (max: 3, min: 3)");
  double counts = 0;
  for (double c : v->GetLogic().AgcHisto(0)) counts += c;
  EXPECT_EQ(counts, 1.0);

  // From another thread (as the playback thread does): cleared there, drawn on the GUI thread.
  v->SetMeas(Record(chmon::CFR_PHASE_MEASURE, 1024, 10, 0, 12, 0));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 5);
  std::thread([v] { v->ResetMinMax(); }).join();
  ASSERT_TRUE(RunUntil([&] { return v->GetPlot(0)->GetCurveCount() == 3; }));
  EXPECT_EQ(Line(v->GetInfoText(0), 0), "Gain: 12 (max: 12, min: 12)");
  v->Close(true);  // an offline viewer is destroyed
  ASSERT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(CarrierViewersGui, CfrShowOnlyLastHidesMinAndMaxUntilSwitchedBack) {
  auto* v = new wxPlotCtrlFrameCFR(Registration(chmon::CFR_MODULE_MEASURE, false), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->SetMeas(Record(chmon::CFR_MODULE_MEASURE, 512, -20, 0, 0));
  Menu(v, 40);
  EXPECT_TRUE(v->showOnlyLast);
  v->SetMeas(Record(chmon::CFR_MODULE_MEASURE, 512, -50, 0, 0));
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 3);
  Menu(v, 40);
  v->SetMeas(Record(chmon::CFR_MODULE_MEASURE, 512, -30, 0, 0));
  ASSERT_EQ(v->GetPlot(0)->GetCurveCount(), 5);
  EXPECT_NEAR(v->GetLogic().Curves(0).yMin[0], -50 + 5 * std::sin(0.0), 1e-9);
  // Closing a live viewer hides it and fits the next record whole.
  v->Show();
  v->Close(false);
  EXPECT_FALSE(v->IsShown());
  EXPECT_TRUE(alive);
  EXPECT_TRUE(v->GetPlot(0)->GetFitPlotOnNewCurve());
  v->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(CarrierViewersGui, FftPlotsNamedAfterTheTargetAndPathsFromTheRecord) {
  auto* v = new wxPlotCtrlFrameFFT(Registration(chmon::FFT_MEASURE, true, 0x01), kTarget, false);
  wxWeakRef<wxFrame> alive(v);
  v->Show();
  EXPECT_EQ(v->GetTitle(), "FFT");
  EXPECT_EQ(v->GetSize(), wxSize(1200, 450));
  EXPECT_EQ(v->GetPlot(0)->GetPlotTitle(), std::string("FFT Path1 from ") + kTarget);
  EXPECT_EQ(v->GetPlot(1)->GetPlotTitle(), std::string("FFT Path2 from ") + kTarget);
  EXPECT_EQ(v->GetPlot(0)->GetYAxisLabel(), "dBm/Hz");
  EXPECT_EQ(v->GetViewerMenuBar()->GetMenu(1)->GetMenuItemCount(), 2u);
  // Any remote adapter, any interval: the spectrum concerns the target alone.
  chmon::tS_MeasData r = Record(chmon::FFT_MEASURE, 3072, -130, 0, 6, 5);
  r.MC = "02:00:00:00:00:99";
  v->SetMeas(r);
  v->SetMeas(Record(chmon::FFT_MEASURE, 3072, -120, 0, 9, 5));
  v->SetMeas(Record(chmon::FFT_MEASURE, 3072, -140, 2, -3, 0));
  EXPECT_EQ(v->maxXMHz, 80);
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 5);
  EXPECT_EQ(v->GetPlot(1)->GetCurveCount(), 3);
  EXPECT_EQ(Line(v->GetInfoText(0), 0), "Gain: 9 (max: 9, min: 6)");
  EXPECT_EQ(Line(v->GetInfoText(1), 1).substr(0, 9), "Average: ");
  EXPECT_EQ(Line(v->GetInfoText(1), 2).substr(0, 11), "Last rx at ");
  RunUntil([] { return true; });
  KeepPicture(v, "fft_two_paths", wxColour(192, 192, 192));
  Menu(v, 39);
  EXPECT_EQ(v->GetPlot(0)->GetCurveCount(), 3);
  EXPECT_EQ(Line(v->GetInfoText(0), 0), "Gain: 9 (max: 9, min: 9)");
  v->Destroy();
  ASSERT_TRUE(RunUntil([&] { return !alive; }));
}

TEST_F(CarrierViewersGui, TypeToViewerTableMakesCfrAndFftViewers) {
  for (auto type : {chmon::CFR_MODULE_MEASURE, chmon::CFR_PHASE_MEASURE, chmon::FFT_MEASURE}) {
    ASSERT_TRUE(HasVyraViewer(type));
    wxPlotCtrlFrameBase* v = MakeVyraViewer(Registration(type, false), "Viewer", true);
    ASSERT_NE(v, nullptr);
    if (type == chmon::FFT_MEASURE)
      EXPECT_NE(dynamic_cast<wxPlotCtrlFrameFFT*>(v), nullptr);
    else
      EXPECT_NE(dynamic_cast<wxPlotCtrlFrameCFR*>(v), nullptr);
    EXPECT_EQ(v->measType, type);
    wxWeakRef<wxFrame> alive(v);
    v->Destroy();
    ASSERT_TRUE(RunUntil([&] { return !alive; }));
  }
}

}  // namespace
