// One tick of the main frame's timer with 1, 20, 200 and 1,000 stations discovered: the tree controller
// (tree rebuilt from the discovered stations, the authenticated adapter selected), the menu rules for
// the authenticated adapter, and the information area (name, MAC, uptime, the three pages, where the
// "Speed Rates" and "Visible Nodes" grids list every other station with its rates). The engine is a
// scripted bridge over an engine station record whose rate list stands where the station database's
// refresh leaves it, so that only the frame's own work is measured. range(1) 0: the rates stay as they
// are from tick to tick (as between two refreshes, nine ticks in ten); 1: every rate changes at every
// tick (the tick after a refresh, at its worst). Needs a display (run it under xvfb-run); it draws
// nothing on screen (the frame stays hidden).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "SettingsStore.h"
#include "core/MIBManager.h"
#include "src/view/main/frame_test_fakes.h"
#include "viewFrame.h"

// GTK and the libraries under it keep caches for the life of the process on purpose (sanitizer builds).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

namespace {

// The authenticated station's rate list, as the refresh's network statistics leave it.
class RatedStation : public frametest::QuietStatusHandler {
 public:
  void SetRates(std::list<engine_app::tS_VisibleStation> rates) { SetPHYRates(std::move(rates)); }
};

// Every discovered station but the first (the authenticated one), alive with non-zero rates.
std::list<engine_app::tS_VisibleStation> Rates(const std::vector<engine_app::tS_DiscoveredSTA>& all, int tick) {
  std::list<engine_app::tS_VisibleStation> out;
  for (size_t i = 1; i < all.size(); ++i) {
    engine_app::tS_VisibleStation v;
    char mac[18];
    std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", all[i].mac[0], all[i].mac[1], all[i].mac[2],
                  all[i].mac[3], all[i].mac[4], all[i].mac[5]);
    v.mac = mac;
    v.hfid = all[i].hfid;
    v.source = 2;
    v.alive = true;
    v.first.rate = 300 + static_cast<double>((i * 7 + tick) % 700);
    v.second.rate = 250 + static_cast<double>((i * 13 + tick) % 700);
    out.push_back(v);
  }
  return out;
}

void BM_FrameTick(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  const bool changing = state.range(1) != 0;
  // The database the pages complete their rows from (no station of its own: the rows keep their names).
  engine_app::MIBManager::GetInstance();
  frametest::ScriptedBridge bridge;
  bridge.localMac = frametest::MacText(1);
  auto* rated = new RatedStation;
  bridge.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "Desk", 90061, rated);
  bridge.chipKnown = true;
  bridge.chip.chip_type = 8;
  bridge.chip.chip_line = engine_app::CHIP_LINE_K7;
  bridge.chipLineKnown = true;
  bridge.chipLine = engine_app::CHIP_LINE_K7;
  for (int i = 0; i < stations; ++i) {
    engine_app::tS_DiscoveredSTA s = frametest::Station(static_cast<uint8_t>(1 + i % 250), "Adapter " + std::to_string(i));
    s.mac[4] = static_cast<uint8_t>(i / 250);
    s.authenticated = i == 0;
    bridge.all.push_back(s);
  }
  rated->SetRates(Rates(bridge.all, 0));
  auto* frame = new viewFrame(nullptr, wxID_ANY);
  frame->AppEngineStarted(&bridge, std::unique_ptr<ITreeItemActionsHandler>(new ScriptedLogin));
  frame->GetTimer().Stop();  // the benchmark delivers the ticks
  wxTimerEvent tick(frame->GetTimer());
  frame->GetEventHandler()->ProcessEvent(tick);  // the first builds the tree and fills the pages
  int ticks = 0;
  for (auto _ : state) {
    if (changing) {
      state.PauseTiming();
      rated->SetRates(Rates(bridge.all, ++ticks));
      state.ResumeTiming();
    }
    frame->GetEventHandler()->ProcessEvent(tick);
    benchmark::DoNotOptimize(frame->GetNetworksTree()->GetCount());
  }
  if (frame->GetNetworksTree()->GetCount() < static_cast<unsigned>(stations))
    state.SkipWithError("the tree does not hold every station");
  if (frame->GetNicknameCtrl()->GetValue() != "Desk") state.SkipWithError("the information area was not filled");
  if (frame->GetSpeedRatesGrid()->GetNumberRows() != stations - 1 || frame->GetVisibleNodesGrid()->GetNumberRows() != stations - 1)
    state.SkipWithError("the rate pages do not list every other station");
  frame->Dealloc();
  delete frame;
  wxTheApp->ProcessPendingEvents();
  engine_app::MIBManager::Destroy();
}
BENCHMARK(BM_FrameTick)
    ->ArgsProduct({{1, 20, 200, 1000}, {0, 1}})
    ->ArgNames({"stations", "changing"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("frame_tick_bench builds the main frame and needs a display: run it under xvfb-run\n");
    return 0;
  }
  char dir[] = "/tmp/frame_tick_bench.XXXXXX";
  if (!::mkdtemp(dir)) return 1;
  SettingsStore::SetPathsForTesting(std::string(dir) + "/user.conf", std::string(dir) + "/machine.conf");
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::printf("wxWidgets could not start on the display '%s'\n", display);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  std::remove((std::string(dir) + "/user.conf").c_str());
  std::remove((std::string(dir) + "/machine.conf").c_str());
  ::rmdir(dir);
  return 0;
}
