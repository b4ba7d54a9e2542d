// The longest time the GUI thread goes without running its event loop during the Remote Management
// window's "Load from Adaptor" (every TR-069 parameter of the entity read) and "Save to Adaptor" (every
// cell of the window queued, so every parameter it shows written), against a simulated K4 entity of
// revision 34061 in a private network namespace whose answers come 5 to 20 ms late as a real adapter's
// do, through the running engine and the main frame of the frame's network tests (their rig). A 1 ms
// timer of the toolkit notes each turn of the loop; the counter longest_stall_ms is the widest gap
// between two turns while the command ran (the whole command when the loop never turns). Needs root
// (network namespace) and a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "TR069CFGWnd.h"
#include "frame_custom_net_fixture.h"

// GTK and the libraries under it keep caches for the life of the process on purpose (sanitizer builds).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

namespace {

using Clock = std::chrono::steady_clock;

const enginetest::Mac kEntity = {0x02, 0x16, 0x0E, 0, 0, 0x41};

// Notes each turn of the toolkit's loop (the timer fires only from it).
class LoopProbe : public wxTimer {
 public:
  void Begin() {
    m_last = Clock::now();
    m_longest = Clock::duration::zero();
    Start(1);
  }
  double EndMs() {
    Notify();  // the gap up to the end of the command
    Stop();
    return std::chrono::duration<double, std::milli>(m_longest).count();
  }
  void Notify() override {
    const auto now = Clock::now();
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
  }

 private:
  Clock::time_point m_last;
  Clock::duration m_longest{};
};

// The frame network rig with a K4 entity beside the fixture's adapters, logged in, every answer of the
// segment 5 to 20 ms late, and the Remote Management window open over the frame.
class Rig : public enginetest::ViewFrameCustomNet {
 public:
  void TestBody() override {}
  bool Start() {
    SetUp();
    if (HasFailure() || IsSkipped() || !frame) return false;
    if (!WaitFor([&] { return login->ConnectToDevice(enginetest::Text(kEntity)) == 1; }, std::chrono::seconds(30)))
      return false;
    simadapter::Faults late;
    for (int ms : {5, 10, 15, 20}) {
      simadapter::Faults f;
      f.delay_ms = ms;
      late.mix.push_back(f);
    }
    for (uint16_t type : {0xA000, 0xA020, 0xA024, 0xA04C, 0xA058, 0xA05C, 0xA060, 0xA028, 0xA02C, 0xA014})
      Sim().SetFaults(type, late);
    frame->GetTimer().Start(500);
    window = std::make_unique<TR069CFGWnd>(frame);
    window->Show();
    return WaitFor([&] { return window->IsShownOnScreen(); }, std::chrono::seconds(10));
  }
  void Stop() {
    window.reset();
    TearDown();
  }
  void Idle(std::chrono::milliseconds span) { WaitFor([] { return false; }, span); }
  // Every value cell of the window queued for the next save.
  void QueueEveryCell() {
    for (const TR069CFGWnd::parameter_t& cell : window->CellMap())
      window->Grid(cell.grid)->SetGridCursor(cell.row, cell.column);
    window->Grid(TR069CFGWnd::GRID_ALIAS)->SetGridCursor(0, 2);  // the cursor moves: both alias buffers
    window->Grid(TR069CFGWnd::GRID_ALIAS)->SetGridCursor(0, 1);
  }
  std::unique_ptr<TR069CFGWnd> window;

 protected:
  std::vector<enginetest::StationSpec> Stations() const override {
    std::vector<enginetest::StationSpec> s = ViewFrameCustomNet::Stations();
    s.push_back({kEntity, "Entity", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordTR069Entity, 34061, 1, 2});
    return s;
  }
};

Rig* g_rig = nullptr;
bool g_ready = false;

// One command, measured.
void Measure(benchmark::State& state, const std::function<void()>& before, const std::function<bool()>& command) {
  if (!g_ready) {
    state.SkipWithError("no rig (needs root, a display and the simulated adapters)");
    return;
  }
  LoopProbe probe;
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    before();
    state.ResumeTiming();
    const auto start = Clock::now();
    probe.Begin();
    const bool done = command();
    longest = std::max(longest, probe.EndMs());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!done) {
      state.SkipWithError("the command failed");
      break;
    }
    g_rig->Idle(std::chrono::milliseconds(1500));  // the tree and the engine settle between commands
  }
  state.counters["longest_stall_ms"] = longest;
}

void BM_TR069LoadFromAdaptor(benchmark::State& state) {
  Measure(state, [] {}, [] { return g_rig->window->LoadAdaptor(); });
}
void BM_TR069SaveToAdaptorEveryCell(benchmark::State& state) {
  Measure(state, [] { g_rig->QueueEveryCell(); }, [] { return g_rig->window->SaveAdaptor(true); });
}
BENCHMARK(BM_TR069LoadFromAdaptor)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TR069SaveToAdaptorEveryCell)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("tr069_window_stall_bench opens the main frame and needs a display: run it under xvfb-run\n");
    return 0;
  }
  std::string why;
  if (!testsupport::EnterPrivateNetns(&why)) std::fprintf(stderr, "no private network namespace: %s\n", why.c_str());
  testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->SetAppName("Corvanta");
  wxTheApp->SetVendorName("Halvetic");
  {
    Rig rig;
    g_rig = &rig;
    g_ready = testsupport::InPrivateNetns() && rig.Start();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ready) rig.Stop();
    g_rig = nullptr;
  }
  wxEntryCleanup();
  return 0;
}
