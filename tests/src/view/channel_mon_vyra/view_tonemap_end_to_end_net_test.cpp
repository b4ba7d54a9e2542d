// The precoding, bit-loading and amplitude-map measurements end to end under a display, in a private
// network namespace: "PRCD Rx", "PRCD TM Tx", "Bit Loading Rx" with alternate paths and "AMAP Vector"
// registered from the Measurements panel on a simulated K7 adapter, whose channel monitor answers with
// indications of each code; the live viewers draw the records the engine decodes from them (the
// precoding viewer with the filtered curve of the previous filtered record), screenshots kept among the
// test artefacts; a record of each saved with "Save as" loads into an offline viewer and draws the same.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "CHMRegisterMeasVyra.h"
#include "IEngineWrapper.h"
#include "MeasHandlerVyra.h"
#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "meas_panel_driver.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_tonemap_kinds.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "utils/utils.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "vyra_e2e_rig.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameAMAP.h"
#include "wxPlotCtrlFrameBL.h"
#include "wxPlotCtrlFramePRCD.h"

namespace {

using namespace std::chrono_literals;
using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using simadapter::Mac;
using vyratest::Menu;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::ViewerDialogs;

constexpr uint32_t kK7Rev = 12538;
const Mac kTarget = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x11};  // the adapter that measures
const Mac kRemote = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x12};  // the other end of the link
const char kTargetText[] = "02:5e:07:00:00:11";
const char kRemoteText[] = "02:5e:07:00:00:12";

// Hands the engine's measures to the registration manager on the GUI thread, as the main frame does,
// and keeps every record delivered, in order.
class MeasToManager : public vyratest::MeasListener {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    wxTheApp->CallAfter([this, m] {
      delivered.push_back(m);
      MeasHandlerVyra::GetInstance()->OnMeasDataRecv(m);
    });
  }

  size_t Count(chmon::ChannelMeasureType type) const {
    size_t n = 0;
    for (const auto& m : delivered) n += m.type == type;
    return n;
  }
  // The last record delivered of a type, angle and path.
  const chmon::tS_MeasData* Last(chmon::ChannelMeasureType type, int angle = -1, int path = -1) const {
    for (auto it = delivered.rbegin(); it != delivered.rend(); ++it)
      if (it->type == type && (angle < 0 || it->angle == angle) && (path < 0 || it->path == path)) return &*it;
    return nullptr;
  }
  // GUI thread only.
  std::vector<chmon::tS_MeasData> delivered;
};

// The y values of the curve of a plot drawn in a colour.
std::vector<double> CurveYs(const wxPlotCtrl* plot, const wxColour& colour) {
  for (int i = 0; i < plot->GetCurveCount(); ++i) {
    const wxPlotCurve* c = plot->GetCurve(i);
    if (c->GetPen(wxPLOTPEN_NORMAL).GetColour() != colour) continue;
    std::vector<double> y;
    for (int k = 0; k < c->GetCount(); ++k) y.push_back(c->GetY(k));
    return y;
  }
  return {};
}

std::vector<double> Ys(const std::vector<chmon::tS_MeasSingleValue>& points) {
  std::vector<double> y;
  for (const auto& p : points) y.push_back(p.y);
  return y;
}

void ExpectSameCurve(const std::vector<double>& a, const std::vector<double>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  ASSERT_FALSE(a.empty()) << what;
  for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-3) << what << " point " << i;
}

const wxColour kPrcdGreen(60, 179, 113), kBrown(165, 42, 42), kTmTxGreen(13, 100, 60), kBlRx(100, 149, 237),
    kAmap(70, 70, 170), kDisabled(170, 70, 70);

class TonemapEndToEnd : public enginetest::EngineNetBase {
 protected:
  void TearDown() override {
    if (panel) panel->Destroy();
    MeasHandlerVyra::Destroy();
    if (engine_) engine_->Unregister(&toManager_);
    if (chmonSim) chmonSim->Stop();
    if (wxTheApp) RunUntil([] { return true; });
    if (env) AppEnv::ReleaseInstance();
    EngineNetBase::TearDown();
    chmonSim.reset();
  }

  // Picks a type in the panel's radio box, types the remote MAC, sets the alternate paths and presses
  // Register, as a user does.
  void RegisterFromPanel(const wxString& entry, bool typedMac, bool altPaths) {
    ASSERT_NO_FATAL_FAILURE(vyratest::PickType(panel, entry));
    if (typedMac) {
      ASSERT_NO_FATAL_FAILURE(vyratest::TypeRemote(panel, kRemoteText));
    }
    auto* alt = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_CHECKBOX1, panel));
    ASSERT_NE(alt, nullptr);
    if (alt->IsEnabled() && alt->GetValue() != altPaths) {
      ASSERT_NO_FATAL_FAILURE(vyratest::Tick(panel, CHMRegisterMeasVyra::ID_CHECKBOX1, altPaths));
    }
    EXPECT_EQ(alt->GetValue(), altPaths) << entry;
    vyratest::PressRegister(panel, entry);
  }

  template <class Viewer>
  Viewer* LiveViewer(chmon::ChannelMeasureType type) {
    return vyratest::RegisteredViewer<Viewer>(MeasHandlerVyra::GetInstance(), type);
  }

  // A new offline viewer of a type that loads one saved record through "Load file".
  template <class Viewer>
  Viewer* LoadOffline(chmon::ChannelMeasureType type, const std::string& path, int filter, bool addPath2) {
    Reg r;
    r.type = type;
    r.intervalMask = 0xFF;
    r.addPath2 = addPath2 ? 1 : 0;
    auto* v = dynamic_cast<Viewer*>(MakeVyraViewer(r, "Viewer", true));
    if (!v) return nullptr;
    offline.push_back(v);
    ViewerDialogs dialogs;
    dialogs.answers.push_back({path, filter});
    Menu(v, ID_VIEWER_LOAD_FILE);
    EXPECT_EQ(Status(v), "Done") << path;
    return v;
  }

  void Shot(wxFrame* frame, const std::string& name, const std::function<int(const wxImage&)>& shows) {
    vyratest::KeepShot(frame, name, shows);
  }

  MeasToManager toManager_;
  std::unique_ptr<simadapter::SimChannelMonitor> chmonSim;
  std::unique_ptr<simadapter::SimWireMonitor> monitor;
  AppEnv* env = nullptr;
  CHMRegisterMeasVyra* panel = nullptr;
  std::vector<wxWeakRef<wxFrame>> offline;
};

TEST_F(TonemapEndToEnd, RegisteredFromThePanelDrawnLiveSavedAndLoadedOffline) {
  MakeSegments("tme", {{{kTarget, "Target", "target-device-pw-2", simadapter::kChipWordK7, kK7Rev, 2},
                        {kRemote, "Remote", "remote-device-pw-2", simadapter::kChipWordK7, kK7Rev, 0}}});
  // Channel-monitor requests belong to the authenticated adapter alone.
  vyratest::InstallTargetChannelMonitor(
      *segments_[0], kTarget, [](simadapter::SimChannelMonitor& m) { simadapter::SimTonemapKinds::AddTo(m); }, chmonSim, monitor);
  StartEngine(nullptr);
  engine_->Register(&toManager_);
  ASSERT_TRUE(sink_.WaitFor("connected", kTarget, 10s));
  uint8_t target[6];
  ToArray(kTarget, target);
  ASSERT_EQ(engine_->AuthenticateStation(target, "target-device-pw-2"), 1);
  env = AppEnv::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return env->GetEngineWrapper()->IsAuthenticated(); }, 15s));

  // The four registrations from the panel.
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  panel = new CHMRegisterMeasVyra(manager, nullptr);
  panel->Show(true);
  RegisterFromPanel("PRCD Rx", true, false);
  RegisterFromPanel("PRCD TM Tx", true, false);
  RegisterFromPanel("Bit Loading Rx", true, true);
  RegisterFromPanel("AMAP Vector", false, false);
  ASSERT_EQ(manager->Count(), 4u);
  // Requests: precoding with its filtered companion, tone-map precoding, bit loading, amplitude map.
  std::vector<uint8_t> codes;
  for (const auto& q : chmonSim->Requests()) {
    EXPECT_EQ(q.action, 0);
    EXPECT_EQ(q.station, kTarget);
    codes.push_back(q.code);
  }
  EXPECT_EQ(codes, (std::vector<uint8_t>{5, 11, 9, 6, 19}));

  auto* prcd = LiveViewer<wxPlotCtrlFramePRCD>(chmon::PRCD_MEASURE);
  auto* tmTx = LiveViewer<wxPlotCtrlFramePRCD>(chmon::PRECO_TM_TX_MEASURE);
  auto* bl = LiveViewer<wxPlotCtrlFrameBL>(chmon::BL_RX_MEASURE);
  auto* amap = LiveViewer<wxPlotCtrlFrameAMAP>(chmon::AMAP_MEASURE);
  ASSERT_TRUE(prcd && tmTx && bl && amap);
  ASSERT_NE(bl->GetPlot(1), nullptr) << "alternate paths";

  // Two rounds of every registration, one indication per interval of its mask (all eight).
  for (unsigned round = 0; round < 2; ++round) {
    ASSERT_GT(chmonSim->SendRoundNow(), 0u);
    const size_t perType = 8 * (round + 1);
    ASSERT_TRUE(RunUntil(
        [&] {
          return toManager_.Count(chmon::PRCD_MEASURE) == 2 * perType &&
                 toManager_.Count(chmon::PRCD_FILT_MEASURE) == 2 * perType &&
                 toManager_.Count(chmon::PRECO_TM_TX_MEASURE) == 2 * perType &&
                 toManager_.Count(chmon::BL_RX_MEASURE) == 2 * perType &&
                 toManager_.Count(chmon::AMAP_MEASURE) == perType;
        },
        30s))
        << "round " << round << ": " << toManager_.delivered.size() << " records";
  }

  // The precoding viewer: each angle's last record on its plot, and beside it in brown the filtered
  // record that came before that record (the one after it waits for the next).
  std::map<int, const chmon::tS_MeasData*> lastFilt, shownFilt;
  for (const auto& m : toManager_.delivered) {
    if (m.type == chmon::PRCD_FILT_MEASURE) lastFilt[m.angle] = &m;
    if (m.type == chmon::PRCD_MEASURE) shownFilt[m.angle] = lastFilt[m.angle];
  }
  for (int a : {0, 1}) {
    const chmon::tS_MeasData* last = toManager_.Last(chmon::PRCD_MEASURE, a);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(shownFilt[a], nullptr);
    ExpectSameCurve(CurveYs(prcd->GetPlot(a), kPrcdGreen), Ys(last->values), "PRCD angle " + std::to_string(a));
    ExpectSameCurve(CurveYs(prcd->GetPlot(a), kBrown), Ys(shownFilt[a]->values), "filtered angle " + std::to_string(a));
    EXPECT_EQ(prcd->GetPlot(a)->GetCurveCount(), 4);
  }
  const std::string prcdText = prcd->GetInfoText()->GetValue().ToStdString();
  EXPECT_NE(prcdText.find("Precoding angles for SISO path 2 Tx\nLast rx on interval 7 at "), std::string::npos)
      << prcdText;  // round 1 reports SISO path 2
  // The tone-map viewer: angle 2 on the upper plot, angle 3 on the lower one.
  ExpectSameCurve(CurveYs(tmTx->GetPlot(0), kTmTxGreen), Ys(toManager_.Last(chmon::PRECO_TM_TX_MEASURE, 2)->values),
                  "TM angle 2");
  ExpectSameCurve(CurveYs(tmTx->GetPlot(1), kTmTxGreen), Ys(toManager_.Last(chmon::PRECO_TM_TX_MEASURE, 3)->values),
                  "TM angle 3");
  // Bit loading: both tone maps of the MIMO payload, each on its path.
  for (int p : {0, 1}) {
    const chmon::tS_MeasData* last = toManager_.Last(chmon::BL_RX_MEASURE, -1, p);
    ASSERT_NE(last, nullptr);
    ExpectSameCurve(CurveYs(bl->GetPlot(p), kBlRx), Ys(last->values), "bit loading path " + std::to_string(p));
    EXPECT_EQ(bl->GetLogic().IntervalBps(p)[7], last->bps);
  }
  EXPECT_NE(Ys(toManager_.Last(chmon::BL_RX_MEASURE, -1, 0)->values),
            Ys(toManager_.Last(chmon::BL_RX_MEASURE, -1, 1)->values));
  // The amplitude map, whatever its placeholder MC.
  const chmon::tS_MeasData* lastAmap = toManager_.Last(chmon::AMAP_MEASURE);
  EXPECT_EQ(lastAmap->MC, "02:B7:5E:00:00:00");
  ExpectSameCurve(CurveYs(amap->GetPlot(), kAmap), Ys(lastAmap->values), "amplitude map");
  ExpectSameCurve(CurveYs(amap->GetPlot(), kDisabled), Ys(lastAmap->disabledCarriers), "disabled carriers");
  EXPECT_EQ(amap->GetInfoText()->GetValue().BeforeFirst('\n'), "Found 3 disabled carriers");
  EXPECT_EQ(amap->GetPlot()->GetPlotTitle(), std::string("AMAP vector -  to ") + kTargetText);

  // Each picture shows its viewer's own curve colour.
  Shot(prcd, "tonemap_e2e_prcd_rx", vyratest::Shows(kPrcdGreen));
  Shot(tmTx, "tonemap_e2e_prcd_tm_tx", vyratest::Shows(kTmTxGreen));
  Shot(bl, "tonemap_e2e_bit_loading_rx", vyratest::Shows(kBlRx));
  Shot(amap, "tonemap_e2e_amap", vyratest::Shows(kAmap));

  // "Save as": one record of each, the other dialogs cancelled.
  testsupport::ScratchDir dir;
  struct Save {
    wxFrame* viewer;
    std::string file;
    int filter;
    std::vector<std::string> captions;
  };
  const Save saves[] = {
      {prcd, dir.file("prcd_phi.mea"), 1, {"Save THETA Angle measurement", "Save PHI Angle measurement"}},
      {tmTx, dir.file("tm_psi.csv"), 0, {"Save Tone Map PSI Angle measurement", "Save Tone Map THETA Angle measurement"}},
      {bl, dir.file("bl_path2.mea"), 1, {"Save Rx Bit Loading Path 1 measurement", "Save Rx Bit Loading Path 2 measurement"}},
      {amap, dir.file("amap.mea"), 1, {"Save AMAP measurement"}},
  };
  for (const Save& s : saves) {
    ViewerDialogs dialogs;
    // The record to load is PHI (second dialog), PSI (first), path 2 (second): the first dialog of the
    // precoding and bit-loading viewers keeps its record too, the tone-map viewer's second is cancelled.
    if (s.viewer == prcd || s.viewer == bl) dialogs.answers.push_back({s.file + ".first.mea", 1});
    dialogs.answers.push_back({s.file, s.filter});
    Menu(s.viewer, ID_VIEWER_SAVE_AS);
    std::vector<std::string> captions;
    for (const auto& shown : dialogs.Of(ViewerDialogs::Shown::kFile)) captions.push_back(shown.message.ToStdString());
    EXPECT_EQ(captions, s.captions);
  }

  // Loaded into offline viewers, each record draws as it did live.
  auto* prcdOff = LoadOffline<wxPlotCtrlFramePRCD>(chmon::PRCD_MEASURE, dir.file("prcd_phi.mea"), 1, false);
  auto* tmOff = LoadOffline<wxPlotCtrlFramePRCD>(chmon::PRECO_TM_TX_MEASURE, dir.file("tm_psi.csv"), 0, false);
  auto* blOff = LoadOffline<wxPlotCtrlFrameBL>(chmon::BL_RX_MEASURE, dir.file("bl_path2.mea"), 1, true);
  auto* amapOff = LoadOffline<wxPlotCtrlFrameAMAP>(chmon::AMAP_MEASURE, dir.file("amap.mea"), 1, false);
  ASSERT_TRUE(prcdOff && tmOff && blOff && amapOff);
  ExpectSameCurve(CurveYs(prcdOff->GetPlot(1), kPrcdGreen), CurveYs(prcd->GetPlot(1), kPrcdGreen), "PHI offline");
  EXPECT_EQ(prcdOff->GetPlot(0)->GetCurveCount(), 0);
  ExpectSameCurve(CurveYs(tmOff->GetPlot(0), kTmTxGreen), CurveYs(tmTx->GetPlot(0), kTmTxGreen), "TM angle 2 offline");
  ExpectSameCurve(CurveYs(blOff->GetPlot(1), kBlRx), CurveYs(bl->GetPlot(1), kBlRx), "bit loading path 2 offline");
  EXPECT_EQ(blOff->GetLogic().LastMeas(1).bps, bl->GetLogic().LastMeas(1).bps);
  ExpectSameCurve(CurveYs(amapOff->GetPlot(), kAmap), CurveYs(amap->GetPlot(), kAmap), "amplitude map offline");
  ExpectSameCurve(CurveYs(amapOff->GetPlot(), kDisabled), CurveYs(amap->GetPlot(), kDisabled),
                  "disabled carriers offline");
  EXPECT_EQ(amapOff->GetInfoText()->GetValue().BeforeFirst('\n'), "Found 3 disabled carriers");
  Shot(blOff, "tonemap_e2e_bit_loading_offline", vyratest::Shows(kBlRx));

  for (auto& f : offline)
    if (f) f->Close();
  EXPECT_TRUE(RunUntil([&] {
    for (auto& f : offline)
      if (f) return false;
    return true;
  }));
  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
  EXPECT_TRUE(sink_.Fatal().empty());
}

}  // namespace

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
