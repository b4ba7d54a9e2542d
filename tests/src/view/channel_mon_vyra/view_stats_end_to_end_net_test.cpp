// The BLER, FLR and overview measurements end to end, in a private network namespace under a display:
// "BLER stats", "FLR stats" and "Overview" registered from the Measurements panel on a simulated K7
// adapter on 50 Hz mains, and "BLER stats" on a second one on 60 Hz mains (logged in to in turn), whose
// channel monitors answer with indications of codes 12, 18 and 14 (the 50 Hz BLER in fragments); the
// live viewers show the records the engine decodes (screenshots kept among the test artefacts); a record
// of each saved with "Save as" (the overview as ".csv") loads into an offline viewer and shows the same.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "ChannelOverview.h"
#include "CHMRegisterMeasVyra.h"
#include "IEngineWrapper.h"
#include "MeasHandlerVyra.h"
#include "SettingsStore.h"
#include "VyraViewerTable.h"
#include "gui_wait.h"
#include "meas_panel_driver.h"
#include "painted_window.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/netns_wx_main.h"
#include "support/simadapter/sim_stats_indications.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "utils/utils.h"
#include "viewer_commands.h"
#include "viewer_file_dialogs.h"
#include "wxChartCtrlFrameBLER.h"
#include "wxChartCtrlFrameFLR.h"
#include "wxChartPanel.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;
using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::Menu;
using vyratest::RunUntil;
using vyratest::Status;
using vyratest::ViewerDialogs;

constexpr uint32_t kK7Rev = 12538;
const Mac kA = {0x02, 0x5E, 0x38, 0x00, 0x00, 0x01};     // measuring adapter on 50 Hz mains
const Mac kB = {0x02, 0x5E, 0x38, 0x00, 0x00, 0x02};     // measuring adapter on 60 Hz mains
const Mac kPeer = {0x02, 0x5E, 0x38, 0x00, 0x00, 0x0A};  // the remote end of the measured links

std::string Text(const Mac& m) { return simadapter::MacText(m); }

// Hands the engine's measures to the registration manager on the GUI thread, as the main frame does,
// and keeps every record delivered, in order.
class MeasToManager : public vyratest::MeasListener {
 public:
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    wxTheApp->CallAfter([this, m] {
      delivered.push_back(m);
      if (MeasHandlerVyra* manager = live.load()) manager->OnMeasDataRecv(m);
    });
  }

  size_t Count(chmon::ChannelMeasureType type, const std::string& from) const {
    size_t n = 0;
    for (const auto& m : delivered) n += m.type == type && m.auth_node == from;
    return n;
  }
  const chmon::tS_MeasData* Last(chmon::ChannelMeasureType type, const std::string& from) const {
    for (auto it = delivered.rbegin(); it != delivered.rend(); ++it)
      if (it->type == type && it->auth_node == from) return &*it;
    return nullptr;
  }
  std::atomic<MeasHandlerVyra*> live{nullptr};
  std::vector<chmon::tS_MeasData> delivered;  // GUI thread only
};

const CategorySimpleDataset* DatasetOf(wxChartPanel* panel) {
  if (!panel || !panel->GetChart()) return nullptr;
  auto* plot = dynamic_cast<AxisPlot*>(panel->GetChart()->GetPlot());
  return plot ? dynamic_cast<const CategorySimpleDataset*>(plot->GetDataset(0)) : nullptr;
}

// The values of one series of a chart.
std::vector<double> Serie(wxChartPanel* panel, unsigned serie) {
  std::vector<double> out;
  const CategorySimpleDataset* d = DatasetOf(panel);
  if (!d || serie >= d->GetSerieCount()) return out;
  for (unsigned i = 0; i < d->GetCount(); ++i) out.push_back(d->GetValue(i, serie));
  return out;
}

std::vector<double> Head(const std::vector<double>& v, size_t n) {
  return std::vector<double>(v.begin(), v.begin() + static_cast<long>(std::min(n, v.size())));
}

class StatsEndToEnd : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("Corvanta.conf"), dir.file("global.conf"));
    const char* phrase = AuthHelper::kFixedDefaultPassword;
    MakeSegments("st8", {{{kA, "Desk", phrase, simadapter::kChipWordK7, kK7Rev, 0, 2},
                          {kB, "Attic", phrase, simadapter::kChipWordK7, kK7Rev, 3, 2},
                          {kPeer, "Cellar", phrase, simadapter::kChipWordK7, kK7Rev, 3, 2}}});
    chmonSim = std::make_unique<simadapter::SimChannelMonitor>(
        [seg = segments_[0].get()](const Bytes& frame) { return seg->extra->Send(frame); });
    simadapter::SimStatsKinds::AddTo(*chmonSim, {kB});
    // Channel-monitor requests go to the logged-in measuring adapter, never to the remote end.
    monitor = std::make_unique<simadapter::SimWireMonitor>(1);
    monitor->SetCheck([this](const simadapter::Station& st, const simadapter::Request&) -> std::string {
      if (st.mac == kPeer) return "a channel-monitor request reached the remote adapter";
      const Mac* in = loggedIn.load();
      return in && st.mac == *in ? "" : "a channel-monitor request reached " + Text(st.mac);
    });
    monitor->Install(*segments_[0]->sim, simadapter::SimChannelMonitor::kChMonReq, chmonSim->MakeHandler());
    StartEngine(nullptr);
    engine_->Register(&toManager);
    env = AppEnv::GetInstance();
  }
  void TearDown() override {
    if (panel) panel->Destroy();
    for (auto& f : offline)
      if (f) f->Destroy();
    toManager.live = nullptr;
    MeasHandlerVyra::Destroy();
    if (engine_) engine_->Unregister(&toManager);
    if (wxTheApp) RunUntil([] { return true; });
    AuthHelper::Destroy();
    if (env) AppEnv::ReleaseInstance();
    EngineNetBase::TearDown();
    chmonSim.reset();
    SettingsStore::SetPathsForTesting("", "");
  }

  void LogIn(const Mac& station) {
    loggedIn = &station;
    ASSERT_EQ(AuthHelper::GetInstance()->Authenticate(Text(station)), 1);
    if (panel) panel->RefreshContent();
  }

  // Picks a type in the panel's radio box, types the remote MAC and presses Register, as a user does.
  void RegisterFromPanel(const wxString& entry) {
    ASSERT_NO_FATAL_FAILURE(vyratest::PickType(panel, entry));
    ASSERT_NO_FATAL_FAILURE(vyratest::TypeRemote(panel, Text(kPeer)));
    vyratest::PressRegister(panel, entry);
  }

  template <class Viewer>
  Viewer* LiveViewer(chmon::ChannelMeasureType type, const Mac& target) {
    return vyratest::RegisteredViewer<Viewer>(MeasHandlerVyra::GetInstance(), type, Text(target));
  }

  // A new offline viewer of a type that loads one saved record through "Load file".
  template <class Viewer>
  Viewer* LoadOffline(chmon::ChannelMeasureType type, const std::string& path, int filter) {
    Reg r;
    r.type = type;
    r.intervalMask = 0xFF;
    auto* v = dynamic_cast<Viewer*>(MakeVyraViewer(r, "Viewer", true));
    if (!v) return nullptr;
    offline.push_back(v);
    ViewerDialogs dialogs;
    dialogs.answers.push_back({path, filter});
    Menu(v, ID_VIEWER_LOAD_FILE);
    EXPECT_TRUE(dialogs.Of(ViewerDialogs::Shown::kBox).empty()) << path;
    EXPECT_EQ(Status(v), "Done") << path;
    return v;
  }

  // Keeps a picture of the viewer once it painted what `shows` looks for (never blank).
  void Shot(wxFrame* frame, const std::string& name, const std::function<int(const wxImage&)>& shows) {
    vyratest::KeepPaintedPicture(frame, name, shows);
  }

  testsupport::ScratchDir dir;
  std::unique_ptr<simadapter::SimChannelMonitor> chmonSim;
  std::unique_ptr<simadapter::SimWireMonitor> monitor;
  MeasToManager toManager;
  AppEnv* env = nullptr;
  CHMRegisterMeasVyra* panel = nullptr;
  std::atomic<const Mac*> loggedIn{nullptr};  // the adapter logged in to (kA or kB)
  std::vector<wxWeakRef<wxFrame>> offline;
};

TEST_F(StatsEndToEnd, RegisteredFromThePanelShownLiveSavedAndLoadedOffline) {
  for (const Mac& m : {kA, kB, kPeer}) ASSERT_TRUE(sink_.WaitFor("connected", m, 15s)) << Text(m);
  LogIn(kA);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  manager->Reset();  // the login's reset
  toManager.live = manager;
  panel = new CHMRegisterMeasVyra(manager, nullptr);
  panel->Show(true);

  RegisterFromPanel("BLER stats");
  RegisterFromPanel("FLR stats");
  RegisterFromPanel("Overview");
  LogIn(kB);
  RegisterFromPanel("BLER stats");
  ASSERT_EQ(manager->Count(), 4u);
  struct Sent {
    Mac station;
    uint8_t code;
    uint16_t period;
  };
  const Sent expected[] = {{kA, 12, 2000}, {kA, 18, 1000}, {kA, 14, 2000}, {kB, 12, 2000}};
  const auto requests = chmonSim->Requests();
  ASSERT_EQ(requests.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(requests[i].action, 0) << i;
    EXPECT_EQ(requests[i].station, expected[i].station) << i;
    EXPECT_EQ(requests[i].code, expected[i].code) << i;
    EXPECT_EQ(requests[i].peer, kPeer) << i;
    EXPECT_EQ(requests[i].period, expected[i].period) << i;
  }

  auto* blerA = LiveViewer<wxChartCtrlFrameBLER>(chmon::BLER_MEASURE, kA);
  auto* blerB = LiveViewer<wxChartCtrlFrameBLER>(chmon::BLER_MEASURE, kB);
  auto* flr = LiveViewer<wxChartCtrlFrameFLR>(chmon::FLR_STATS_MEASURE, kA);
  auto* overview = LiveViewer<ChannelOverview>(chmon::OVERVIEW_MEASURE, kA);
  ASSERT_TRUE(blerA && blerB && flr && overview);

  // Two rounds of every registration, one indication per interval of its mask (all eight).
  const std::string a = Text(kA), b = Text(kB);
  for (unsigned round = 0; round < 2; ++round) {
    ASSERT_GT(chmonSim->SendRoundNow(), 0u);
    const size_t n = 8 * (round + 1);
    ASSERT_TRUE(RunUntil(
        [&] {
          return toManager.Count(chmon::BLER_MEASURE, a) == n && toManager.Count(chmon::BLER_MEASURE, b) == n &&
                 toManager.Count(chmon::FLR_STATS_MEASURE, a) == n && toManager.Count(chmon::OVERVIEW_MEASURE, a) == n;
        },
        30s))
        << "round " << round << ": " << toManager.delivered.size() << " records";
  }

  // BLER: eight intervals from the 50 Hz adapter, six from the 60 Hz one, each chart from its lists.
  struct BlerCase {
    wxChartCtrlFrameBLER* viewer;
    const std::string& from;
    unsigned intervals, slots;
  };
  for (const BlerCase& c : {BlerCase{blerA, a, 8, 160}, BlerCase{blerB, b, 6, 120}}) {
    SCOPED_TRACE(c.from);
    const chmon::tS_MeasData* last = toManager.Last(chmon::BLER_MEASURE, c.from);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->is60Hz, c.intervals == 6 ? 1 : 0);
    const auto& d = last->BLERData;
    EXPECT_EQ(Serie(c.viewer->GetChartPanel(statsview::kBlerAverage), 1), d.BLERAverage);
    EXPECT_EQ(DatasetOf(c.viewer->GetChartPanel(statsview::kBlerFirstBlocks))->GetCount(), c.slots);
    EXPECT_EQ(Serie(c.viewer->GetChartPanel(statsview::kBlerAllBlocks), 0), d.BLERAllBlocks);
    EXPECT_EQ(Serie(c.viewer->GetChartPanel(statsview::kBlerQuarter), 0), Head(d.BLERFirstBlocksZoom, c.slots / 4));
    const CategorySimpleDataset* rx = DatasetOf(c.viewer->GetChartPanel(statsview::kBlerRxAllBlocks));
    ASSERT_NE(rx, nullptr);
    EXPECT_EQ(rx->GetSerieCount(), c.intervals + 2);
    EXPECT_EQ(Serie(c.viewer->GetChartPanel(statsview::kBlerRxAllBlocks), c.intervals + 1), d.eosNbAllBlocks);
    EXPECT_EQ(Serie(c.viewer->GetChartPanel(statsview::kBlerRxAllBlocksOK), 0), d.OkAllBlocks);
    const std::string info = c.viewer->GetInfoText()->GetValue().ToStdString();
    EXPECT_NE(info.find(c.intervals == 8 ? "(i0..i7)=\n(1 0 1 0 0 1 0 1)" : "(i0..i5)=\n(1 0 1 1 0 1)"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Rx Throughput =\n151 Mbps"), std::string::npos) << info;
    // The minimum of the first interval is the first round's average, the maximum the second's.
    EXPECT_LT(c.viewer->GetLogic().MinAverage()[0], c.viewer->GetLogic().MaxAverage()[0]);
  }
  // FLR: 232 slots, the ratio of the second round, every record counted.
  const chmon::tS_MeasData* lastFlr = toManager.Last(chmon::FLR_STATS_MEASURE, a);
  ASSERT_NE(lastFlr, nullptr);
  EXPECT_EQ(Serie(flr->GetChartPanel(statsview::kFlrLostSOF), 0), lastFlr->lostSOF);
  EXPECT_EQ(Serie(flr->GetChartPanel(statsview::kFlrEstimatedLostSACK), 0), lastFlr->estimatedLostSACK);
  const std::string flrInfo = flr->GetInfoText()->GetValue().ToStdString();
  EXPECT_NE(flrInfo.find("Number of slots:\n232\n\nTotal SACK\nrx:\n901\nlost:\n101\nratio:\n10.08 %\n"),
            std::string::npos)
      << flrInfo;
  EXPECT_NE(flrInfo.find("Number of rx:\n16\n"), std::string::npos) << flrInfo;
  // The overview: its fields, and intervals 6 and 7 blank.
  EXPECT_EQ(overview->GetField(10)->GetValue(), "12.4 dB");
  EXPECT_EQ(overview->GetField(14)->GetValue(), "87%");
  EXPECT_EQ(overview->GetField(23)->GetValue(), "6 dB");
  EXPECT_EQ(overview->GetField(8)->GetValue(), "917");
  EXPECT_EQ(overview->GetGrid()->GetCellValue(0, 5), "8");
  EXPECT_EQ(overview->GetGrid()->GetCellValue(0, 6), "");

  // Each picture shows what its viewer draws: the orange of the BLER slot chart, the red bars of the
  // lost frames, the overview's text.
  Shot(blerA, "stats_e2e_bler_50hz", vyratest::Shows(wxColour(255, 140, 0)));
  Shot(blerB, "stats_e2e_bler_60hz", vyratest::Shows(wxColour(255, 140, 0)));
  // The lost-frame bars are a pixel or two wide: their gradient runs from dark grey to a dark red.
  Shot(flr, "stats_e2e_flr", [](const wxImage& img) {
    int reddish = 0;
    const unsigned char* p = img.GetData();
    for (int i = 0; i < img.GetWidth() * img.GetHeight(); ++i, p += 3) reddish += p[0] > 90 && p[1] < 50 && p[2] < 50;
    return reddish;
  });
  Shot(overview, "stats_e2e_overview", vyratest::ShowsText);

  // "Save as": one record of each.
  struct Save {
    wxFrame* viewer;
    std::string file;
    int filter;
    const char* caption;
    const char* wildcard;
  };
  const char* both = "cvs files (*.csv)|*.csv|Meas files (*.mea)|*.mea";
  const Save saves[] = {
      {blerA, dir.file("bler50.mea"), 1, "Save BLER measurement", both},
      {blerB, dir.file("bler60.csv"), 0, "Save BLER measurement", both},
      {flr, dir.file("flr.mea"), 1, "Save FLR measurement", both},
      {overview, dir.file("overview.csv"), 0, "Save Channel Overview measurement", "cvs files (*.csv)|*.csv"},
  };
  for (const Save& s : saves) {
    ViewerDialogs dialogs;
    dialogs.answers.push_back({s.file, s.filter});
    Menu(s.viewer, ID_VIEWER_SAVE_AS);
    const auto files = dialogs.Of(ViewerDialogs::Shown::kFile);
    ASSERT_EQ(files.size(), 1u) << s.file;
    EXPECT_EQ(files[0].message, s.caption);
    EXPECT_EQ(files[0].wildcard, s.wildcard);
  }

  // Loaded into offline viewers, each shows what the live one shows; the files keep no 60 Hz flag.
  auto* blerAOff = LoadOffline<wxChartCtrlFrameBLER>(chmon::BLER_MEASURE, dir.file("bler50.mea"), 1);
  auto* blerBOff = LoadOffline<wxChartCtrlFrameBLER>(chmon::BLER_MEASURE, dir.file("bler60.csv"), 0);
  auto* flrOff = LoadOffline<wxChartCtrlFrameFLR>(chmon::FLR_STATS_MEASURE, dir.file("flr.mea"), 1);
  auto* overviewOff = LoadOffline<ChannelOverview>(chmon::OVERVIEW_MEASURE, dir.file("overview.csv"), 0);
  ASSERT_TRUE(blerAOff && blerBOff && flrOff && overviewOff);
  for (auto pair : {std::make_pair(blerA, blerAOff), std::make_pair(blerB, blerBOff)}) {
    for (int chart = statsview::kBlerFirstBlocks; chart < statsview::kBlerCharts; ++chart) {
      const CategorySimpleDataset* live = DatasetOf(pair.first->GetChartPanel(chart));
      ASSERT_NE(DatasetOf(pair.second->GetChartPanel(chart)), nullptr) << chart;
      for (unsigned s = 0; s < live->GetSerieCount(); ++s) {
        const auto liveValues = Serie(pair.first->GetChartPanel(chart), s);
        const auto offValues = Serie(pair.second->GetChartPanel(chart), s);
        ASSERT_EQ(offValues.size(), liveValues.size()) << chart << " " << s;
        for (size_t i = 0; i < liveValues.size(); ++i)
          ASSERT_NEAR(offValues[i], liveValues[i], 1e-3) << chart << " " << s << " " << i;
      }
    }
    EXPECT_EQ(pair.second->GetLogic().LastMeas().is60Hz, pair.first->GetLogic().LastMeas().is60Hz);
  }
  const auto flrLive = Serie(flr->GetChartPanel(statsview::kFlrLostSACK), 0);
  const auto flrBack = Serie(flrOff->GetChartPanel(statsview::kFlrLostSACK), 0);
  ASSERT_EQ(flrBack.size(), 232u);
  for (size_t i = 0; i < flrLive.size(); ++i) ASSERT_NEAR(flrBack[i], flrLive[i], 1e-3) << i;
  EXPECT_NE(flrOff->GetInfoText()->GetValue().Find("rx:\n901\nlost:\n101\n"), wxNOT_FOUND);
  for (int field = 1; field <= statsview::kOverviewFields; ++field)
    EXPECT_EQ(overviewOff->GetField(field)->GetValue(), overview->GetField(field)->GetValue()) << field;
  for (int row = 0; row < statsview::kOverviewRows; ++row)
    for (int col = 0; col < statsview::kOverviewColumns; ++col)
      EXPECT_EQ(overviewOff->GetGrid()->GetCellValue(row, col), overview->GetGrid()->GetCellValue(row, col));
  Shot(blerBOff, "stats_e2e_bler_60hz_offline", vyratest::Shows(wxColour(255, 140, 0)));

  EXPECT_EQ(monitor->Refused(), 0u) << (monitor->Problems().empty() ? "" : monitor->Problems().front());
  EXPECT_TRUE(sink_.Fatal().empty());
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
