// The sniffer and raw-data measurements end to end under a display, in a private network namespace: a
// sniffer registered from the Measurements panel on a simulated K7 adapter, whose reports go to the host
// adapter the request names, draws the line use of several seconds; "Data Curve", "Data Histo" and
// "Data Log" registered on the same adapter show the same indications of 1-, 2- and 4-byte samples
// (screenshots kept among the test artefacts). A record of each saved with "Save as" (the sniffer
// record as ".csv") and the sequence recorded meanwhile replay in offline viewers opened from the
// "View Measure" dialog.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMViewMeasSelect.h"
#include "IEngineWrapper.h"
#include "MeasHandlerVyra.h"
#include "RawDataViewLogic.h"
#include "gui_wait.h"
#include "meas_panel_driver.h"
#include "viewer_commands.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_raw_kinds.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "utils/utils.h"
#include "viewer_file_dialogs.h"
#include "vyra_e2e_rig.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameData.h"
#include "wxPlotCtrlFrameSniffer.h"
#include "support/wx_wait.h"

namespace {

using namespace std::chrono_literals;
using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using simadapter::Mac;
using vyratest::Menu;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::ViewerDialogs;

constexpr uint32_t kK7Rev = 12538;
const Mac kTarget = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x21};
const Mac kRemote = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x22};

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
  std::vector<const chmon::tS_MeasData*> Of(chmon::ChannelMeasureType type) const {
    std::vector<const chmon::tS_MeasData*> out;
    for (const auto& m : delivered)
      if (m.type == type) out.push_back(&m);
    return out;
  }
  // GUI thread only.
  std::vector<chmon::tS_MeasData> delivered;
};

class CountingSleeper : public vyra_view::ISleeper {
 public:
  void SleepMs(unsigned) override { ++sleeps; }
  std::atomic<int> sleeps{0};
};

void Click(wxWindow* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

std::vector<double> Ys(const chmon::tS_MeasData& r) {
  std::vector<double> y;
  for (const auto& p : r.values) y.push_back(p.y);
  return y;
}

// The value lines of a data log (every second line).
std::vector<std::string> LogValueLines(const std::string& log) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < log.size()) {
    const size_t end = log.find('\n', at);
    lines.push_back(log.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  std::vector<std::string> values;
  for (size_t i = 1; i < lines.size(); i += 2) values.push_back(lines[i]);
  return values;
}
std::string ValueLine(const chmon::tS_MeasData& r) {
  const std::string text = carrierview::DataLogText(r, "");
  return text.substr(std::string("Rx at \n").size(), text.size() - std::string("Rx at \n").size() - 1);
}

// "View Measure" run as the main frame's command runs it, with a label chosen and "Ok" clicked.
wxPlotCtrlFrameBase* ViewMeasure(const std::string& label) {
  CHMViewMeasSelect dialog(nullptr);
  const int index = dialog.GetTypeRadioBox()->FindString(label);
  EXPECT_NE(index, wxNOT_FOUND) << label;
  wxTheApp->CallAfter([&dialog, index] {
    dialog.GetTypeRadioBox()->SetSelection(index);
    Click(dialog.GetOkButton());
  });
  {
    testsupport::ModalBound bound("the View Measure dialog");
    dialog.ShowModal();
  }
  return dialog.GetLastViewer();
}

class RawSnifferEndToEnd : public enginetest::EngineNetBase {
 protected:
  void TearDown() override {
    for (auto& f : offline)
      if (f) f->Destroy();
    if (wxTheApp) RunUntil([] { return wxPlotCtrlFrameBase::RunningPlaybackThreads() == 0; });
    if (panel) panel->Destroy();
    MeasHandlerVyra::Destroy();
    if (engine_) engine_->Unregister(&toManager_);
    if (chmonSim) chmonSim->Stop();
    wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(nullptr);
    if (wxTheApp) RunUntil([] { return true; });
    if (env) AppEnv::ReleaseInstance();
    EngineNetBase::TearDown();
    chmonSim.reset();
  }

  void Pick(const wxString& entry) {
    auto* box = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_RADIOBOX1, panel));
    ASSERT_NE(box, nullptr);
    const int index = box->FindString(entry);
    ASSERT_NE(index, wxNOT_FOUND) << entry;
    box->SetSelection(index);
    wxCommandEvent pick(wxEVT_RADIOBOX, static_cast<int>(CHMRegisterMeasVyra::ID_RADIOBOX1));
    pick.SetInt(index);
    pick.SetString(entry);
    pick.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(pick);
  }
  void PressRegister() { vyratest::PressRegister(panel, ""); }

  template <class Viewer>
  Viewer* LiveViewer(chmon::ChannelMeasureType type) {
    return vyratest::RegisteredViewer<Viewer>(MeasHandlerVyra::GetInstance(), type);
  }

  template <class Viewer>
  Viewer* Offline(const std::string& label) {
    wxPlotCtrlFrameBase* v = ViewMeasure(label);
    if (v) offline.push_back(v);
    return dynamic_cast<Viewer*>(v);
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

TEST_F(RawSnifferEndToEnd, SnifferAndDataLiveSavedRecordedAndReplayed) {
  MakeSegments("rse", {{{kTarget, "Target", "target-device-pw-3", simadapter::kChipWordK7, kK7Rev, 2},
                        {kRemote, "Remote", "remote-device-pw-3", simadapter::kChipWordK7, kK7Rev, 0}}});
  vyratest::InstallTargetChannelMonitor(
      *segments_[0], kTarget, [](simadapter::SimChannelMonitor& m) { simadapter::SimRawKinds::AddTo(m); }, chmonSim, monitor);
  StartEngine(nullptr);
  engine_->Register(&toManager_);
  ASSERT_TRUE(sink_.WaitFor("connected", kTarget, 10s));
  uint8_t target[6];
  ToArray(kTarget, target);
  ASSERT_EQ(engine_->AuthenticateStation(target, "target-device-pw-3"), 1);
  env = AppEnv::GetInstance();
  ASSERT_TRUE(RunUntil([&] { return env->GetEngineWrapper()->IsAuthenticated(); }, 15s));

  testsupport::ScratchDir dir;
  FILE* recordFile = std::fopen(dir.file("recorded.seq").c_str(), "w");
  ASSERT_NE(recordFile, nullptr);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  manager->SetMeasRecordFile(recordFile);

  // The sniffer reports to this machine's adapter on the segment, chosen in the panel's list.
  const std::string hostText = simadapter::MacText(segments_[0]->hostMac);
  panel = new CHMRegisterMeasVyra(manager, nullptr);
  panel->Show(true);
  Pick("Sniffer");
  auto* combo = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_COMBOBOX1, panel));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(RunUntil([&] { return combo->FindString(hostText, false) != wxNOT_FOUND; }))
      << "host adapters listed: " << combo->GetCount();
  combo->SetSelection(combo->FindString(hostText, false));
  PressRegister();
  for (const char* entry : {"Data Curve", "Data Histo", "Data Log"}) {
    Pick(entry);
    PressRegister();
  }
  ASSERT_EQ(manager->Count(), 4u);
  const auto requests = chmonSim->Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests[0].sniffer);
  EXPECT_EQ(simadapter::MacText(requests[0].peer), hostText);
  for (const auto& q : requests) {
    EXPECT_EQ(q.station, kTarget);
    if (!q.sniffer) {
      EXPECT_EQ(q.code, simadapter::SimRawIndications::kDataCode);
    }
  }

  auto* sniffer = LiveViewer<wxPlotCtrlFrameSniffer>(chmon::SNIFFER_MEASURE);
  auto* curve = LiveViewer<wxPlotCtrlFrameData>(chmon::DATA_CURVE_MEASURE);
  auto* histo = LiveViewer<wxChartCtrlFrameData>(chmon::DATA_HISTO_MEASURE);
  auto* log = LiveViewer<wxLogCtrlFrameData>(chmon::DATA_LOG_MEASURE);
  ASSERT_TRUE(sniffer && curve && histo && log);

  // Sniffer reports several times a second; three data rounds (1-, 2-, 4-byte samples) by request.
  chmonSim->Start();
  for (unsigned round = 0; round < 3; ++round) {
    ASSERT_GT(chmonSim->SendRoundNow(), 0u);
    ASSERT_TRUE(RunUntil([&] { return toManager_.Count(chmon::DATA_LOG_MEASURE) >= round + 1; }, 20s)) << round;
  }
  ASSERT_TRUE(RunUntil([&] { return sniffer->GetLogic().TotalUse().size() >= 5; }, 30s))
      << toManager_.Count(chmon::SNIFFER_MEASURE) << " sniffer records";

  // Line use: every whole second after the first holds frames of both kinds, non-ROBO the larger.
  const auto& total = sniffer->GetLogic().TotalUse();
  const auto& robo = sniffer->GetLogic().RoboUse();
  const auto& nonRobo = sniffer->GetLogic().NonRoboUse();
  for (size_t i = 2; i < total.size(); ++i) {
    EXPECT_GT(robo[i], 0) << i;
    EXPECT_GT(nonRobo[i], robo[i]) << i;
    EXPECT_NEAR(total[i], robo[i] + nonRobo[i], 1e-9) << i;
  }
  ASSERT_EQ(sniffer->GetPlot()->GetCurveCount(), 3);
  EXPECT_EQ(sniffer->GetPlot()->GetCurve(0)->GetCount(), static_cast<int>(total.size()));
  EXPECT_EQ(sniffer->GetLogic().LastMeas().auth_node, simadapter::MacText(kTarget));

  // The three data viewers show the same indications.
  const auto curves = toManager_.Of(chmon::DATA_CURVE_MEASURE);
  const auto histos = toManager_.Of(chmon::DATA_HISTO_MEASURE);
  const auto logs = toManager_.Of(chmon::DATA_LOG_MEASURE);
  ASSERT_GE(curves.size(), 3u);
  EXPECT_EQ(Ys(*curves.back()), Ys(*histos.back()));
  EXPECT_EQ(curve->GetLogic().CurY(), Ys(*curves.back()));
  EXPECT_EQ(curve->measCount, static_cast<int32_t>(curves.size()));
  EXPECT_EQ(histo->GetLogic().Values(), Ys(*histos.back()));
  EXPECT_EQ(histo->measCount, static_cast<int32_t>(histos.size()));
  const std::vector<std::string> lines = LogValueLines(log->GetLogText()->GetValue().ToStdString());
  ASSERT_EQ(lines.size(), logs.size());
  for (size_t i = 0; i < logs.size(); ++i) EXPECT_EQ(lines[i], ValueLine(*logs[i])) << i;
  bool wide = false, negative = false;
  for (const auto* r : curves)
    for (const auto& p : r->values) {
      wide |= p.y > 255;
      negative |= p.y < 0;
    }
  EXPECT_TRUE(wide && negative) << "2- and 4-byte samples";
  // The curve viewer's minimum and maximum span the rounds of the same length.
  EXPECT_EQ(curve->GetPlot()->GetCurveCount(), 3);

  // Each picture shows what its viewer draws: the sniffer's red total line, the curve's grey current
  // curve, the histogram's slate bars, the log's text.
  Shot(sniffer, "sniffer_e2e_live", vyratest::Shows(wxColour(255, 0, 0)));
  Shot(curve, "data_curve_e2e_live", vyratest::Shows(wxColour(192, 192, 192)));
  Shot(histo, "data_histo_e2e_live", vyratest::Shows(wxColour(119, 136, 153)));
  Shot(log, "data_log_e2e_live", vyratest::ShowsText);

  // The adapter stops; once every report sent has been delivered the recording ends.
  chmonSim->Stop();
  ASSERT_TRUE(RunUntil(
      [&] {
        return toManager_.Count(chmon::SNIFFER_MEASURE) == chmonSim->Sent(simadapter::SimRawIndications::kSnifferCode) &&
               toManager_.Count(chmon::DATA_LOG_MEASURE) == chmonSim->Sent(simadapter::SimRawIndications::kDataCode);
      },
      20s));
  manager->SetMeasRecordFile(nullptr);
  std::fclose(recordFile);

  // "Save as" of each viewer: the sniffer record as ".csv".
  struct Save {
    wxFrame* viewer;
    std::string file;
    int filter;
    const char* caption;
  };
  const Save saves[] = {{sniffer, dir.file("sniffer.csv"), 0, "Save Sniffer measurement"},
                        {curve, dir.file("curve.mea"), 1, "Save Curve data measurement"},
                        {histo, dir.file("histo.csv"), 0, "Save Chart data measurement"},
                        {log, dir.file("log.mea"), 1, "Save Log Data measurement"}};
  for (const Save& s : saves) {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({s.file, s.filter});
    Menu(s.viewer, ID_VIEWER_SAVE_AS);
    const auto shown = dialogs.Of(ViewerDialogs::Shown::kFile);
    ASSERT_EQ(shown.size(), 1u) << s.caption;
    EXPECT_EQ(shown[0].message, s.caption);
    EXPECT_FALSE(testsupport::ReadFile(s.file).empty()) << s.file;
  }

  // Each saved record loads into an offline viewer of its type opened from "View Measure".
  auto load = [&](wxPlotCtrlFrameBase* v, const std::string& file, int filter) {
    ASSERT_NE(v, nullptr) << file;
    EXPECT_TRUE(v->GetTitle().EndsWith(" Offline Viewer"));
    ViewerDialogs dialogs;
    dialogs.answers.push_back({file, filter});
    Menu(v, ID_VIEWER_LOAD_FILE);
    EXPECT_EQ(Status(v), "Done") << file;
  };
  auto* snifferOff = Offline<wxPlotCtrlFrameSniffer>("Sniffer");
  load(snifferOff, dir.file("sniffer.csv"), 0);
  const chmon::tS_SnifferData& saved = sniffer->GetLogic().LastMeas().snifferData;
  const chmon::tS_SnifferData& loaded = snifferOff->GetLogic().LastMeas().snifferData;
  EXPECT_EQ(loaded.FLAVRobo, saved.FLAVRobo);
  EXPECT_EQ(loaded.FLAVNonRobo, saved.FLAVNonRobo);
  EXPECT_EQ(loaded.SOFRobo, saved.SOFRobo);
  EXPECT_EQ(snifferOff->GetLogic().LastMeas().SecRecv, sniffer->GetLogic().LastMeas().SecRecv);
  auto* curveOff = Offline<wxPlotCtrlFrameData>("Data Curve");
  load(curveOff, dir.file("curve.mea"), 1);
  EXPECT_EQ(curveOff->GetLogic().CurY(), curve->GetLogic().CurY());
  auto* histoOff = Offline<wxChartCtrlFrameData>("Data Histo");
  load(histoOff, dir.file("histo.csv"), 0);
  EXPECT_EQ(histoOff->GetLogic().Values(), histo->GetLogic().Values());
  auto* logOff = Offline<wxLogCtrlFrameData>("Data Log");
  load(logOff, dir.file("log.mea"), 1);
  EXPECT_EQ(LogValueLines(logOff->GetLogText()->GetValue().ToStdString()),
            std::vector<std::string>{ValueLine(*toManager_.Of(chmon::DATA_LOG_MEASURE).back())});

  // The recorded sequence: the sniffer's "View Measure..." rebuilds the same line use (after the 0 %
  // point of its reset second), and a data curve viewer replays every data round.
  auto* snifferSeq = Offline<wxPlotCtrlFrameSniffer>("Sniffer");
  ASSERT_NE(snifferSeq, nullptr);
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("recorded.seq"), 0});
    Menu(snifferSeq, carrierview::SnifferViewLogic::kViewMeasureId);
  }
  const auto& replayed = snifferSeq->GetLogic().TotalUse();
  const auto& live = sniffer->GetLogic().TotalUse();
  ASSERT_GE(replayed.size(), 2u);
  ASSERT_GE(live.size(), replayed.size() - 1);
  EXPECT_EQ(std::vector<double>(replayed.begin() + 1, replayed.end()),
            std::vector<double>(live.end() - static_cast<long>(replayed.size() - 1), live.end()));
  EXPECT_EQ(snifferSeq->GetLogic().FlavRoboSum(), sniffer->GetLogic().FlavRoboSum());
  Shot(snifferSeq, "sniffer_e2e_replayed", vyratest::Shows(wxColour(255, 0, 0)));

  CountingSleeper sleeper;
  wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(&sleeper);
  auto* curveSeq = Offline<wxPlotCtrlFrameData>("Data Curve");
  ASSERT_NE(curveSeq, nullptr);
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("recorded.seq"), 2});
    vyratest::ClickMacFilter(true, nullptr, nullptr);
    Menu(curveSeq, ID_VIEWER_LOAD_FILE);
  }
  ASSERT_TRUE(RunUntil([&] { return Status(curveSeq) == "Done"; }, 60s)) << Status(curveSeq);
  EXPECT_EQ(curveSeq->measCount, static_cast<int32_t>(toManager_.Count(chmon::DATA_CURVE_MEASURE)));
  EXPECT_EQ(curveSeq->GetLogic().CurY(), curve->GetLogic().CurY());
  EXPECT_EQ(curveSeq->GetLogic().MinY(), curve->GetLogic().MinY());
  EXPECT_EQ(curveSeq->GetLogic().MaxY(), curve->GetLogic().MaxY());
  Shot(curveSeq, "data_curve_e2e_replayed", vyratest::Shows(wxColour(192, 192, 192)));

  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
  EXPECT_TRUE(sink_.Fatal().empty());
}

}  // namespace

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
