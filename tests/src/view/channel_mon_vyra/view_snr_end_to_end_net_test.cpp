// The SNR measurement end to end under a display, in a private network namespace: an SNR registration
// with alternate paths on a simulated K7 adapter draws both paths with their companion curves and gain
// charts (screenshot kept among the test artefacts); the record file written meanwhile, replayed in an
// offline SNR viewer through the MAC filter, shows the same SNR records in their rhythm (the companions'
// types are skipped); and a ".mea" from "Save as" loads into an offline viewer with the same curve.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>

#include "CHMReUnregisterMeasVyraBase.h"
#include "MeasHandlerVyra.h"
#include "VyraViewerTable.h"
#include "files/meas_file_common.h"
#include "gui_wait.h"
#include "painted_window.h"
#include "meas_panel_driver.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_snr_indications.h"
#include "support/test_paths.h"
#include "utils/utils.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrameSNR.h"
#include "wxChartPanel.h"

namespace {

using namespace std::chrono_literals;
using simadapter::Mac;
using simadapter::SimSnrIndications;
using simadapter::SimSnrKind;
using vyratest::Menu;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::ViewerDialogs;

constexpr uint32_t kK7Rev = 12538;
const Mac kTarget = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x01};  // the adapter that measures
const Mac kRemote = {0x02, 0x5E, 0x07, 0x00, 0x00, 0x02};  // the other end of the link
const char kTargetText[] = "02:5e:07:00:00:01";
const char kRemoteText[] = "02:5e:07:00:00:02";
constexpr size_t kCarriers = 1536;

// Hands the engine's measures to the registration manager on the GUI thread, as the main frame does.
class MeasToManager : public vyratest::MeasListener {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    wxTheApp->CallAfter([this, m] {
      MeasHandlerVyra::GetInstance()->OnMeasDataRecv(m);
      ++delivered;
    });
  }
  std::atomic<int> delivered{0};
};

class CountingSleeper : public vyra_view::ISleeper {
 public:
  void SleepMs(unsigned ms) override { (ms == vyra_view::MeasPlayback::kStepMs ? steps : pauses)++; }
  std::atomic<int> steps{0}, pauses{0};
};

std::vector<wxColour> Colours(wxPlotCtrl* plot) {
  std::vector<wxColour> out;
  for (int i = 0; i < plot->GetCurveCount(); ++i) out.push_back(plot->GetCurve(i)->GetPen(wxPLOTPEN_NORMAL).GetColour());
  return out;
}

// A channel-monitor indication from the measuring adapter to the host, in fragments when its body does
// not fit one frame: a first fragment of 1492 body bytes (with the OUI), middle ones of 1495, and a
// last one of at least 41 (the shortest Ethernet payload).
bool SendIndication(simadapter::ExtraFrames& extra, const Mac& host, const simadapter::Bytes& payload, uint8_t sequence) {
  simadapter::Bytes body = {0x00, 0x00};
  body.insert(body.end(), payload.begin(), payload.end());
  if (body.size() < 1493) return extra.Send(simadapter::EngineNetwork::ChannelMonitorIndication(host, kTarget, payload));
  std::vector<size_t> sizes;
  if (body.size() <= 1533) {
    sizes = {body.size() - 41, 41};
  } else {
    sizes.push_back(1492);
    size_t rest = body.size() - 1492;
    while (rest > 1495) {
      if (rest - 1495 <= 41) break;
      sizes.push_back(1495);
      rest -= 1495;
    }
    if (rest > 1495) {
      sizes.push_back(rest - 41);
      sizes.push_back(41);
    } else {
      sizes.push_back(rest);
    }
  }
  for (const auto& frame : simadapter::ExtraFrames::Fragments(host, kTarget, 2, simadapter::EngineNetwork::kChannelMonitorInd, sequence, body, sizes))
    if (!extra.Send(frame)) return false;
  return true;
}

std::vector<double> Ys(const chmon::tS_MeasData& r) {
  std::vector<double> y;
  for (const auto& p : r.values) y.push_back(p.y);
  return y;
}

class SnrEndToEnd : public enginetest::EngineNetBase {
 protected:
  void TearDown() override {
    MeasHandlerVyra::Destroy();
    if (engine_) engine_->Unregister(&toManager_);
    wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(nullptr);
    chmon::measfile::SetFixedTimeForTesting(nullptr);
    EngineNetBase::TearDown();
  }
  MeasToManager toManager_;
};

TEST_F(SnrEndToEnd, LiveRegistrationRecordingReplayAndSavedFile) {
  MakeSegments("snre", {{{kTarget, "Target", "target-device-pw-1", simadapter::kChipWordK7, kK7Rev, 2},
                         {kRemote, "Remote", "remote-device-pw-1", simadapter::kChipWordK7, kK7Rev, 0}}});
  StartEngine(nullptr);
  engine_->Register(&toManager_);
  ASSERT_TRUE(sink_.WaitFor("connected", kTarget, 10s));
  uint8_t target[6];
  ToArray(kTarget, target);
  ASSERT_EQ(engine_->AuthenticateStation(target, "target-device-pw-1"), 1);

  testsupport::ScratchDir dir;
  FILE* recordFile = std::fopen(dir.file("recorded.seq").c_str(), "w");
  ASSERT_NE(recordFile, nullptr);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  manager->SetMeasRecordFile(recordFile);

  // The registration as the Measurements panel makes it: the requests to the adapter, then the viewer.
  ASSERT_EQ(CHMReUnregisterMeasVyraBase::RegisterMeasurement(kRemoteText, chmon::SNR_MEASURE, 0xFF, 1000), 1);
  MeasHandlerVyra::tS_MeasVyraRegistered reg;
  reg.type = chmon::SNR_MEASURE;
  reg.remoteMac = kRemoteText;
  reg.targetMac = kTargetText;
  reg.intervalMask = 0xFF;
  reg.reportPeriod = 1000;
  reg.addPath2 = 1;
  manager->Register(reg);
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
  manager->GetRegisteredMeasures(regs);
  ASSERT_EQ(regs.size(), 1u);
  auto* live = dynamic_cast<wxPlotCtrlFrameSNR*>(regs[0].viewer);
  ASSERT_NE(live, nullptr);
  ASSERT_NE(live->GetPlot(2), nullptr);

  // Three rounds at recorded times 10:00:00, 10:00:03 and 10:00:04: sound, blind payload, blind ROBO
  // (the last is recorded but not shown by default).
  const int seconds[] = {0, 3, 4};
  const SimSnrKind kinds[] = {SimSnrKind::Sound, SimSnrKind::BlindPayload, SimSnrKind::BlindRobo};
  const uint8_t host = 0;
  uint8_t sequence = 0;
  for (unsigned round = 0; round < 3; ++round) {
    std::tm when{};
    when.tm_year = 121;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 10;
    when.tm_sec = seconds[round];
    chmon::measfile::SetFixedTimeForTesting(&when);
    for (const auto& ind : SimSnrIndications::Round(kRemote, kinds[round], kCarriers, round, 1))
      ASSERT_TRUE(SendIndication(*segments_[host]->extra, segments_[host]->hostMac, ind.payload, ++sequence));
    // Eight records a round: filtered, variance and alternate of both paths, then the two SNR records.
    ASSERT_TRUE(RunUntil([&] { return toManager_.delivered.load() == 8 * static_cast<int>(round + 1); }, 20s))
        << "round " << round << ": " << toManager_.delivered.load();
  }
  chmon::measfile::SetFixedTimeForTesting(nullptr);
  manager->SetMeasRecordFile(nullptr);
  std::fclose(recordFile);

  // Both paths drawn with their companions (alternate curves shown on request), charts and texts.
  Menu(live, 49);
  const wxColour white(255, 255, 255), grey(70, 70, 70), blue(0, 0, 255), purple(128, 0, 128), orange(255, 140, 0);
  EXPECT_EQ(Colours(live->GetPlot(1)), (std::vector<wxColour>{white, white, grey, blue, purple, orange}));
  EXPECT_EQ(Colours(live->GetPlot(2)), (std::vector<wxColour>{white, white, grey, blue, purple, orange}));
  const chmon::tS_MeasData shown1 = live->Logic().Path(1).lastSnr, shown2 = live->Logic().Path(2).lastSnr;
  EXPECT_EQ(shown1.SNRType, chmon::SNR_TYPE_BLIND_PAYLOAD);  // round 1's; round 2's blind ROBO is not shown
  EXPECT_EQ(shown1.rx_gain, SimSnrIndications::GainOf(SimSnrIndications::AgcCode(0, 1)));
  EXPECT_EQ(shown2.rx_gain, SimSnrIndications::GainOf(SimSnrIndications::AgcCode(1, 1)));
  EXPECT_EQ(shown1.MC, kRemoteText);
  EXPECT_EQ(shown1.auth_node, kTargetText);
  for (int path : {1, 2}) {
    double counted = 0;
    for (double c : live->Logic().Path(path).agcHistogram) counted += c;
    EXPECT_EQ(counted, 2.0) << "path " << path;  // rounds 0 and 1
    ASSERT_NE(live->GetAgcPanel(path)->GetChart(), nullptr);
  }
  // Kept once the viewer painted its dark grey current curves (never blank).
  vyratest::KeepPaintedPicture(live, "snr_end_to_end_live", vyratest::Shows(wxColour(70, 70, 70)));

  // The record file holds the 24 records once each.
  const std::string recorded = testsupport::ReadFile(dir.file("recorded.seq"));
  size_t records = 0;
  for (size_t at = recorded.find("type;"); at != std::string::npos; at = recorded.find("type;", at + 1)) ++records;
  EXPECT_EQ(records, 24u);

  // Replayed in an offline SNR viewer with alternate paths, through the MAC filter.
  CountingSleeper sleeper;
  wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(&sleeper);
  MeasHandlerVyra::tS_MeasVyraRegistered offReg;
  offReg.type = chmon::SNR_MEASURE;
  offReg.intervalMask = 0xFF;
  offReg.reportPeriod = 1000;
  offReg.addPath2 = 1;
  auto* replay = dynamic_cast<wxPlotCtrlFrameSNR*>(MakeVyraViewer(offReg, "Viewer", true));
  ASSERT_NE(replay, nullptr);
  wxWeakRef<wxFrame> replayAlive(replay);
  replay->Show();
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("recorded.seq"), 2});
    std::vector<wxString> seen;
    vyratest::ClickMacFilter(true, nullptr, &seen);
    Menu(replay, 37);
    EXPECT_EQ(seen, std::vector<wxString>{kRemoteText});
  }
  ASSERT_TRUE(RunUntil([&] { return Status(replay) == "Done"; }, 60s));
  EXPECT_EQ(sleeper.steps.load(), 3 + 1);  // the recorded seconds between the rounds
  EXPECT_EQ(sleeper.pauses.load(), 6);     // one per SNR record; companions skipped
  for (int path : {1, 2}) {
    const chmon::tS_MeasData& a = live->Logic().Path(path).lastSnr;
    const chmon::tS_MeasData& b = replay->Logic().Path(path).lastSnr;
    EXPECT_EQ(b.SNRType, a.SNRType) << path;
    EXPECT_EQ(b.rx_gain, a.rx_gain) << path;
    EXPECT_EQ(b.interval, a.interval) << path;
    ASSERT_EQ(b.values.size(), a.values.size()) << path;
    for (size_t i = 0; i < a.values.size(); i += 97) EXPECT_NEAR(b.values[i].y, a.values[i].y, 1e-3) << path;
  }
  // Companions replayed not at all: the offline viewer has no filtered curve to draw.
  EXPECT_TRUE(replay->Logic().Path(1).filtered.empty());

  // "Save as" of the live viewer (path 1 kept, path 2's dialog cancelled), loaded into an offline viewer.
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("path1.mea"), 1});
    Menu(live, 10);
    auto files = dialogs.Of(ViewerDialogs::Shown::kFile);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].message, "Save SNR Path 1 measurement");
    EXPECT_EQ(files[1].message, "Save SNR Path 2 measurement");
  }
  auto* loaded = dynamic_cast<wxPlotCtrlFrameSNR*>(MakeVyraViewer(offReg, "Viewer", true));
  ASSERT_NE(loaded, nullptr);
  wxWeakRef<wxFrame> loadedAlive(loaded);
  {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({dir.file("path1.mea"), 1});
    Menu(loaded, 37);
  }
  EXPECT_EQ(Status(loaded), "Done");
  const wxPlotCurve* curve = loaded->GetPlot(1)->GetCurve(2);
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->GetCount(), static_cast<int>(kCarriers));
  const std::vector<double> expected = Ys(shown1);
  for (int i = 0; i < curve->GetCount(); i += 53) EXPECT_NEAR(curve->GetY(i), expected[i], 1e-3) << i;

  replay->Close();
  loaded->Close();
  EXPECT_TRUE(RunUntil([&] { return !replayAlive && !loadedAlive; }));
  EXPECT_TRUE(sink_.Fatal().empty());
}

}  // namespace

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
