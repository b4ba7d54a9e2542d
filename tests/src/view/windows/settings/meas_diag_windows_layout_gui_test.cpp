// Every measurement, viewer and diagnostics window on a real display, opened as its opener opens it, at
// the size it opens with, and the registration windows with 0, 4 and 17 registrations listed: each shown
// control lies inside its window (or inside the scrolled area that holds it) at no less than the size
// it asks for, no two controls cover each other, a read-only text shows its whole text, and GTK warns
// of nothing while the window opens, shows and closes. The windows are made, checked and destroyed one
// after another in one process; nothing waits longer than the window takes to settle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include "CHMCapInProgress.h"
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeas.h"
#include "CHMUnregisterMeasVyra.h"
#include "CHMViewMeas.h"
#include "CHMViewMeasSelect.h"
#include "DSLInterferenceWnd.h"
#include "MeasVyraGrid.h"
#include "ReadMemBlocksWnd.h"
#include "SnifferWnd.h"
#include "TestHWWnd.h"
#include "TrafficGenWnd.h"
#include "VyraViewerTable.h"
#include "measMACFilter.h"
#include "viewMeasuresManager.h"
#include "wxPlotCtrlFrame.h"
#include "wxPlotCtrlFrameBase.h"
#include "param_window_driver.h"
#include "support/chmon/stats_records.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "window_layout_check.h"
#include "../../channel_mon_vyra/scripted_meas_services.h"

namespace {

using namespace layoutcheck;
using namespace settingstest;

const std::string kTarget = "00:b0:52:00:00:0a";

std::string Peer(int n) {
  char text[32];
  std::snprintf(text, sizeof text, "00:b0:52:00:01:%02x", n);
  return text;
}

// The K7 registrations a panel lists: the first `count` of one registration of each measurement type
// the panel offers (with the sniffer last), on peers of their own, every other one with its second path.
std::vector<meas_vyra::VyraRegistration> VyraRegistrations(int count) {
  std::vector<meas_vyra::VyraRegistration> out;
  for (int i = 0; i < count; ++i) {
    const meas_vyra::PanelEntry* entry = meas_vyra::PanelEntryAt(i % meas_vyra::kPanelEntryCount);
    out.push_back(meas_vyra_test::Reg(entry->type, Peer(i), kTarget, static_cast<uint8_t>(0xFF >> (i % 8)), 1000,
                                      static_cast<uint8_t>(i % 2)));
  }
  return out;
}

// The K3 manager's windows of a registration: none here.
class NoK3Windows : public viewMeasuresManager::IWindowFactory {
 public:
  IK3PlotWindow* CreatePlotWindow(const viewMeasuresManager::tS_MeasRegistered&, const std::string&) override {
    return nullptr;
  }
  IK3ProgressWindow* CreateProgressWindow() override { return nullptr; }
};

// The K3 registrations a window lists, while it exists: the four types on both bands, on peers of
// their own.
class K3Registrations {
 public:
  explicit K3Registrations(int count) {
    viewMeasuresManager::SetWindowFactory(std::make_shared<NoK3Windows>());
    viewMeasuresManager::SetAuthMacReader([](uint8_t (&mac)[6]) {
      for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(0x10 + i);
      return 1;
    });
    const chmon::ChannelMeasureType types[4] = {chmon::SNR_MEASURE, chmon::FFT_MEASURE, chmon::CFR_MODULE_MEASURE,
                                                chmon::CFR_PHASE_MEASURE};
    for (int i = 0; i < count; ++i) {
      viewMeasuresManager::tS_MeasRegistered reg;
      reg.type = types[i % 4];
      reg.band = (i / 4) % 2 ? chmon::MX : chmon::HPAV;
      reg.remoteMac = Peer(i);
      viewMeasuresManager::GetInstance()->Register(reg);
    }
  }
  ~K3Registrations() {
    viewMeasuresManager::Destroy();
    viewMeasuresManager::SetWindowFactory(nullptr);
    viewMeasuresManager::SetAuthMacReader(nullptr);
  }
  viewMeasuresManager* Manager() { return viewMeasuresManager::GetInstance(); }
};

// What a case's window works on while it is open.
struct Fixture {
  explicit Fixture(int registrations) : k3(registrations) {
    services.authMac = kTarget;
    services.registrations = VyraRegistrations(registrations);
  }
  meas_vyra_test::ScriptedMeasServices services;
  K3Registrations k3;
};

// A window: how its opener makes it (hidden), the size it opens with, whether it runs modal, and
// whether it lists registrations (then it is checked with 0, 4 and 17 of them).
struct WindowCase {
  std::function<wxFrame*(Fixture&)> make;
  Opens opens;
  bool modal = false;
  bool lists = false;
  std::function<void(wxFrame*)> feed = nullptr;  // what it shows once open (a viewer's record)
};

MeasHandlerVyra::tS_MeasVyraRegistered ViewerRegistration(chmon::ChannelMeasureType type, bool path2) {
  MeasHandlerVyra::tS_MeasVyraRegistered r;
  r.type = type;
  r.remoteMac = Peer(2);
  r.targetMac = kTarget;
  r.intervalMask = 0xFF;
  r.reportPeriod = 1000;
  r.addPath2 = path2 ? 1 : 0;
  return r;
}

// A record the viewer of the type shows: an overview block, or the samples of a data record.
chmon::tS_MeasData Record(chmon::ChannelMeasureType type) {
  if (type == chmon::OVERVIEW_MEASURE) return statstest::OverviewRecord(Peer(2));
  chmon::tS_MeasData r;
  r.type = type;
  r.MC = "02:B7:5E:00:00:00";
  r.auth_node = kTarget;
  r.family = chmon::kFamilyVyra;
  r.interval = 0;
  r.path = 0;
  for (int i = 0; i < 120; ++i) r.values.push_back({double(i), double(i % 17)});
  return r;
}

// A live viewer of the type as the registration manager makes it; with `fed`, after it showed the
// first record.
WindowCase Viewer(chmon::ChannelMeasureType type, bool path2, Opens opens, bool fed = false) {
  WindowCase c{[type, path2](Fixture&) -> wxFrame* { return MakeVyraViewer(ViewerRegistration(type, path2), kTarget, false); },
               opens};
  if (fed) c.feed = [type](wxFrame* viewer) { static_cast<wxPlotCtrlFrameBase*>(viewer)->SetMeas(Record(type)); };
  return c;
}

WindowCase Window(const std::string& name) {
  // Measurement registration, K7 path.
  if (name == "MeasurementsPanel")
    return {[](Fixture& f) -> wxFrame* { return new CHMRegisterMeasVyra(&f.services, nullptr); },
            {Opens::kClientAtLeast, {1099, 395}}, false, true};
  if (name == "UnregisterChannelMeasures")
    return {[](Fixture& f) -> wxFrame* { return new CHMUnregisterMeasVyra(&f.services, nullptr); },
            {Opens::kClient, {694, 450}}, false, true};
  // Measurement registration, K3 path.
  if (name == "K3RegisterChannelMeasure")
    return {[](Fixture& f) -> wxFrame* { return new CHMRegisterMeas(f.k3.Manager(), nullptr); }, {Opens::kFitted, {}}};
  if (name == "K3UnregisterChannelMeasure")
    return {[](Fixture& f) -> wxFrame* { return new CHMUnregisterMeas(f.k3.Manager(), nullptr); },
            {Opens::kFitted, {}}, false, true};
  if (name == "K3CaptureProgress")
    return {[](Fixture&) -> wxFrame* { return new CHMCapInProgress(nullptr); }, {Opens::kFitted, {}}};
  if (name == "K3LivePlot")
    return {[](Fixture&) -> wxFrame* {
              viewMeasuresManager::tS_MeasRegistered reg;
              reg.remoteMac = Peer(2);
              return new wxPlotCtrlFrame(reg, kTarget);
            },
            {Opens::kFrame, {600, 430}}};
  if (name == "K3SavedViewer")
    return {[](Fixture&) -> wxFrame* { return new CHMViewMeas(); }, {Opens::kFrame, {600, 430}}};
  // Offline viewing: the View Measure dialog and the MAC filter it opens before a sequence file plays.
  if (name == "ViewMeasure")
    return {[](Fixture&) -> wxFrame* { return new CHMViewMeasSelect(nullptr); }, {Opens::kFitted, {}}, true};
  if (name == "MacFilter")
    return {[](Fixture&) -> wxFrame* { return new measMACFilter(nullptr, chmon::SNR_MEASURE); },
            {Opens::kClientAtLeast, {315, 156}}, true};
  // The live viewers, one per measurement type, and with the second path where the panel offers it.
  if (name == "SnrViewer") return Viewer(chmon::SNR_MEASURE, false, {Opens::kFrame, {660, 460}});
  if (name == "SnrViewerPath2") return Viewer(chmon::SNR_MEASURE, true, {Opens::kFrame, {1320, 460}});
  if (name == "CfrModuleViewer") return Viewer(chmon::CFR_MODULE_MEASURE, false, {Opens::kFrame, {700, 450}});
  if (name == "CfrPhaseViewerPath2") return Viewer(chmon::CFR_PHASE_MEASURE, true, {Opens::kFrame, {1400, 860}});
  if (name == "FftViewer") return Viewer(chmon::FFT_MEASURE, false, {Opens::kFrame, {600, 450}});
  if (name == "FftViewerPath2") return Viewer(chmon::FFT_MEASURE, true, {Opens::kFrame, {1200, 450}});
  if (name == "PrecodingViewer") return Viewer(chmon::PRCD_MEASURE, false, {Opens::kFrame, {960, 740}});
  if (name == "PrecodingToneMapViewer") return Viewer(chmon::PRECO_TM_RX_MEASURE, false, {Opens::kFrame, {960, 740}});
  if (name == "BitLoadingViewer") return Viewer(chmon::BL_RX_MEASURE, false, {Opens::kFitted, {}});
  if (name == "BitLoadingViewerPath2") return Viewer(chmon::BL_TX_MEASURE, true, {Opens::kFitted, {}});
  if (name == "AmplitudeMapViewer") return Viewer(chmon::AMAP_MEASURE, false, {Opens::kFrame, {660, 460}});
  if (name == "SnifferViewer") return Viewer(chmon::SNIFFER_MEASURE, false, {Opens::kFrame, {660, 460}});
  if (name == "FlrViewer") return Viewer(chmon::FLR_STATS_MEASURE, false, {Opens::kFrame, {1000, 500}});
  if (name == "BlerViewer") return Viewer(chmon::BLER_MEASURE, false, {Opens::kFrame, {1580, 1000}});
  if (name == "OverviewViewer")
    return Viewer(chmon::OVERVIEW_MEASURE, false, {Opens::kClientAtLeast, {769, 672}}, true);
  if (name == "DataCurveViewer") return Viewer(chmon::DATA_CURVE_MEASURE, false, {Opens::kFrame, {760, 560}}, true);
  if (name == "DataHistoViewer") return Viewer(chmon::DATA_HISTO_MEASURE, false, {Opens::kFrame, {1200, 600}}, true);
  if (name == "DataLogViewer") return Viewer(chmon::DATA_LOG_MEASURE, false, {Opens::kFrame, {1200, 600}}, true);
  // Diagnostics and network tools.
  if (name == "ReadMemoryBlocks")
    return {[](Fixture&) -> wxFrame* { return new ReadMemBlocksWnd(nullptr, nullptr); }, {Opens::kFitted, {}}, true};
  if (name == "TestHW")
    return {[](Fixture&) -> wxFrame* { return new TestHWWnd(nullptr, nullptr); }, {Opens::kFitted, {}}, true};
  if (name == "DslInterference")
    return {[](Fixture&) -> wxFrame* { return new DSLInterferenceWnd(nullptr); }, {Opens::kFitted, {}}, true};
  if (name == "SnifferRegister")
    return {[](Fixture&) -> wxFrame* { return new SnifferWnd(true, nullptr); }, {Opens::kFrame, {430, 400}}, true};
  if (name == "SnifferUnregister")
    return {[](Fixture&) -> wxFrame* { return new SnifferWnd(false, nullptr); }, {Opens::kFrame, {430, 400}}, true};
  if (name == "TrafficGenerator")
    return {[](Fixture&) -> wxFrame* { return new TrafficGenWnd(nullptr); }, {Opens::kFitted, {}}, true};
  ADD_FAILURE() << "no window " << name;
  return {};
}

// The shared grid of the K7 registration windows: every column at least as wide as its label's text
// (the label shows whole, also before any row is listed), and at the opening size at least `rows` rows
// in view (0: not checked).
void ExpectRegistrationGridShows(wxFrame* frame, long gridId, int rows) {
  auto* grid = dynamic_cast<wxGrid*>(frame->FindWindow(gridId));
  ASSERT_NE(grid, nullptr);
  wxClientDC dc(grid->GetGridColLabelWindow());
  dc.SetFont(grid->GetLabelFont());
  for (int col = 0; col < grid->GetNumberCols(); ++col) {
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(grid->GetColLabelValue(col), &w, &h);
    EXPECT_GE(grid->GetColSize(col), w) << "the label \"" << grid->GetColLabelValue(col) << "\" is cut";
  }
  int needed = 0;
  for (int row = 0; row < rows; ++row)
    needed += row < grid->GetNumberRows() ? grid->GetRowSize(row) : grid->GetDefaultRowSize();
  EXPECT_GE(grid->GetGridWindow()->GetClientSize().y, needed) << rows << " rows in view at the opening size";
}

// Keeps the window's painted client area as <artefacts>/<name>.png (lossless: a picture of a layout).
void KeepPicture(wxWindow* window, const std::string& name) {
  const wxImage shot = testsupport::WaitForPainted(window, name);
  testsupport::KeepPicture(window, shot, std::string(CORVANTA_ARTEFACT_DIR) + "/" + name + ".png");
}

struct Param {
  const char* window;
  int registrations;  // -1: the window lists none
};

std::string Name(const Param& p) {
  return std::string(p.window) + (p.registrations >= 0 ? "_" + std::to_string(p.registrations) + "Registrations" : "");
}
void PrintTo(const Param& p, std::ostream* os) { *os << Name(p); }

// The cases whose pictures are kept (a picture costs more than the check): the four windows that hid
// their own content, with 17 registrations where they list them.
bool Pictured(const Param& p) {
  static const std::set<std::string> pictured = {"MeasurementsPanel_17Registrations",
                                                 "K3UnregisterChannelMeasure_17Registrations", "OverviewViewer",
                                                 "DataHistoViewer"};
  return pictured.count(Name(p)) > 0;
}

class MeasDiagWindowLayout : public testing::TestWithParam<Param> {
 protected:
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  const int asserts = testsupport::WxAssertCount();
  ScriptedDialogs dialogs;
};

TEST_P(MeasDiagWindowLayout, ShowsEveryControlWholeAndGtkWarnsOfNothing) {
  const Param param = GetParam();
  const WindowCase window = Window(param.window);
  ASSERT_TRUE(window.make);
  ASSERT_EQ(window.lists, param.registrations >= 0);
  Fixture fixture(std::max(param.registrations, 0));
  std::vector<std::string> faults;
  ASSERT_TRUE(Quiesce());
  GLibWarnings warnings;
  ASSERT_TRUE(warnings.Hooked());
  wxWeakRef<wxFrame> frame(window.make(fixture));
  ASSERT_TRUE(frame);
  const auto check = [&] {
    if (window.feed) window.feed(frame.get());
    ASSERT_TRUE(Settle(frame.get())) << "the window never showed";
    ExpectOpensAt(frame.get(), window.opens);
    if (std::string(param.window) == "MeasurementsPanel")
      ExpectRegistrationGridShows(frame.get(), CHMRegisterMeasVyra::ID_GRID1, meas_vyra::kRowsAtOpening);
    if (std::string(param.window) == "UnregisterChannelMeasures")
      ExpectRegistrationGridShows(frame.get(), CHMUnregisterMeasVyra::ID_GRID1, 0);
    if (Pictured(param)) KeepPicture(frame.get(), "meas_diag_window_layout_" + Name(param));
    faults = LayoutFaults(frame.get());
  };
  if (window.modal) {
    auto* modal = dynamic_cast<wxModalWindow*>(frame.get());
    ASSERT_NE(modal, nullptr);
    RunModal(*modal, [&] {
      check();
      modal->EndModal(wxID_CANCEL);
    });
    frame->Destroy();
  } else {
    frame->Show(true);
    check();
    frame->Destroy();
  }
  EXPECT_TRUE(WaitFor([&] { return !frame; })) << "the window was not destroyed";
  for (const std::string& f : faults) ADD_FAILURE() << f;
  for (const std::string& w : warnings.seen) ADD_FAILURE() << "GTK: " << w;
}

// Every window, the ones that list registrations with 0, 4 and 17 of them.
std::vector<Param> Cases() {
  std::vector<Param> out;
  for (const char* listing : {"MeasurementsPanel", "UnregisterChannelMeasures", "K3UnregisterChannelMeasure"})
    for (int n : {0, 4, 17}) out.push_back({listing, n});
  for (const char* window :
       {"K3RegisterChannelMeasure", "K3CaptureProgress", "K3LivePlot", "K3SavedViewer", "ViewMeasure", "MacFilter",
        "SnrViewer", "SnrViewerPath2", "CfrModuleViewer", "CfrPhaseViewerPath2", "FftViewer", "FftViewerPath2",
        "PrecodingViewer", "PrecodingToneMapViewer", "BitLoadingViewer", "BitLoadingViewerPath2", "AmplitudeMapViewer",
        "SnifferViewer", "FlrViewer", "BlerViewer", "OverviewViewer", "DataCurveViewer", "DataHistoViewer",
        "DataLogViewer", "ReadMemoryBlocks", "TestHW", "DslInterference", "SnifferRegister", "SnifferUnregister",
        "TrafficGenerator"})
    out.push_back({window, -1});
  return out;
}

std::string CaseName(const testing::TestParamInfo<Param>& info) { return Name(info.param); }

INSTANTIATE_TEST_SUITE_P(AllWindows, MeasDiagWindowLayout, testing::ValuesIn(Cases()), CaseName);

}  // namespace
