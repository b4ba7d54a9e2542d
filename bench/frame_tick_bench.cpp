// One tick of the main frame's timer with 1, 20, 200 and 1,000 stations discovered: the tree controller
// (tree rebuilt from the discovered stations, the authenticated adapter selected), the menu rules for
// the authenticated adapter, and the information area (name, MAC, uptime, the three pages). The engine
// is a scripted bridge over an engine station record, so that only the frame's own work is measured;
// the station database does not run, so the rate pages list no peer. Needs a display (run it under
// xvfb-run); it draws nothing on screen (the frame stays hidden).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "SettingsStore.h"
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

void BM_FrameTick(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  frametest::ScriptedBridge bridge;
  bridge.localMac = frametest::MacText(1);
  bridge.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "Desk", 90061);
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
  auto* frame = new viewFrame(nullptr, wxID_ANY);
  frame->AppEngineStarted(&bridge, std::unique_ptr<ITreeItemActionsHandler>(new ScriptedLogin));
  frame->GetTimer().Stop();  // the benchmark delivers the ticks
  wxTimerEvent tick(frame->GetTimer());
  frame->GetEventHandler()->ProcessEvent(tick);  // the first builds the tree
  for (auto _ : state) {
    frame->GetEventHandler()->ProcessEvent(tick);
    benchmark::DoNotOptimize(frame->GetNetworksTree()->GetCount());
  }
  if (frame->GetNetworksTree()->GetCount() < static_cast<unsigned>(stations))
    state.SkipWithError("the tree does not hold every station");
  if (frame->GetNicknameCtrl()->GetValue() != "Desk") state.SkipWithError("the information area was not filled");
  frame->Dealloc();
  delete frame;
  wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_FrameTick)->Arg(1)->Arg(20)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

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
