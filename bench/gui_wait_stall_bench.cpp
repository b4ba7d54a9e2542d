// The longest time the GUI thread goes without running its event loop during the main frame's device
// waits, against simulated adapters in a private network namespace whose answers come 5 to 20 ms late
// as a real adapter's do: "Load from Adaptor", "Save to Adaptor" (with its pause and the restart),
// restart, factory reset and the login of an adapter chosen in the tree; the diagnosis commands "Read
// Core..." of a K3 adapter (1,816 reads), "Read Logs..." and "Read Memory..." (one read per line), and
// the "DSL Interference" window's load of the whole K7 image. A 1 ms timer of the toolkit
// notes each turn of the loop; the counter longest_stall_ms is the widest gap between two turns while
// the command ran (the whole command when the loop never turns), and busy_stall_ms the widest one
// between two turns that both came while the shared busy window was up (the device wait itself,
// without the making of the file dialogs and message boxes around it). "Load from Adaptor" is also measured
// while the engine refreshes the adapter without a pause, as its refresh thread does for a moment
// every five seconds: the engine's transactions then follow one another and a caller that waits for
// its turn can wait for a whole refresh. Needs root (network namespace) and a display (run under
// xvfb-run).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <fstream>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include "BusyWait.h"
#include "DSLInterferenceWnd.h"
#include "core/MIBManager.h"
#include "frame_custom_net_fixture.h"
#include "frame_tree_nodes.h"

// GTK and the libraries under it keep caches for the life of the process on purpose (sanitizer builds).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

namespace {

using Clock = std::chrono::steady_clock;

// Notes each turn of the toolkit's loop (the timer fires only from it).
class LoopProbe : public wxTimer {
 public:
  void Begin() {
    m_last = Clock::now();
    m_longest = m_longestBusy = Clock::duration::zero();
    m_lastInBusy = false;
    Start(1);
  }
  double EndMs() {
    Notify();  // the gap up to the end of the command
    Stop();
    return std::chrono::duration<double, std::milli>(m_longest).count();
  }
  double BusyMs() const { return std::chrono::duration<double, std::milli>(m_longestBusy).count(); }
  void Notify() override {
    const auto now = Clock::now();
    const bool inBusy = BusyWait::WindowForTesting() != nullptr;
    m_longest = std::max(m_longest, now - m_last);
    if (m_lastInBusy && inBusy) m_longestBusy = std::max(m_longestBusy, now - m_last);
    m_last = now;
    m_lastInBusy = inBusy;
  }

 private:
  Clock::time_point m_last;
  Clock::duration m_longest{}, m_longestBusy{};
  bool m_lastInBusy = false;
};

// A K3-family adapter of the chip line whose core, log and memory the diagnosis commands read.
const enginetest::Mac kK3Core = {0x02, 0x16, 0x0D, 0, 0, 0x03};

// The frame network rig of the frame's tests, set up once for the whole program.
class Rig : public enginetest::ViewFrameCustomNet {
 public:
  void TestBody() override {}
  std::vector<enginetest::StationSpec> Stations() const override {
    std::vector<enginetest::StationSpec> s = ViewFrameCustomNet::Stations();
    s.push_back({kK3Core, "Cellar", AuthHelper::kFixedDefaultPassword, 0x00000003, enginetest::kK3Rev, 3, 2});
    return s;
  }
  bool Start() {
    SetUp();
    if (HasFailure() || IsSkipped() || !frame) return false;
    // Every answer of the adapters comes 5 to 20 ms late.
    simadapter::Faults late;
    for (int ms : {5, 10, 15, 20}) {
      simadapter::Faults f;
      f.delay_ms = ms;
      late.mix.push_back(f);
    }
    for (uint16_t type : {0xA000, 0xA020, 0xA024, 0xA04C, 0xA058, 0xA05C, 0xA060, 0xA028, 0xA02C, 0xA014})
      Sim().SetFaults(type, late);
    frame->SetSaveRestartDelayForTesting(5000);  // the program's own pause before the restart
    frame->GetTimer().Start(500);
    if (!sink_.WaitUntil(
            [](const std::vector<enginetest::RecordingSink::Event>& ev) {
              return enginetest::RecordingSink::Count(ev, "connected", kK3Core) > 0;
            },
            std::chrono::seconds(10)))
      return false;
    // The program's first file chooser loads the toolkit's themes and icons, once: made here, so that
    // the diagnosis commands measure their own waits, not that.
    { wxFileDialog warm(frame, "", "", "", "*", wxFD_SAVE); }
    servicesPtr->Configure(kK3Core, [](simadapter::SimStationState& st) {
      st.memory_pattern = [](uint32_t a) { return a * 2654435761u; };
      st.max_read_words = 256;
      st.log_bytes.assign(4 * 256, 0x5A);
    });
    return true;
  }
  // Logs in to the adapter and waits until the tree names it (the diagnosis commands act on the
  // selected adapter).
  bool Use(const enginetest::Mac& mac) {
    if (login->ConnectToDevice(enginetest::Text(mac)) != 1) return false;
    return WaitFor([&] { return Selected() == enginetest::Text(mac); }, std::chrono::seconds(30));
  }
  std::string File(const std::string& name) { return dir.file(name); }
  void Stop() { TearDown(); }
  void Run(long menu) { Menu(menu); }
  bool Idle(std::chrono::milliseconds span) {
    return WaitFor([] { return false; }, span) || true;
  }
  bool WaitSelected(const std::string& mac) { return WaitFor([&] { return Selected() == mac; }, std::chrono::seconds(30)); }
  wxTreeItemId Node(const std::string& mac) { return frametest::NodeOf(frame->GetNetworksTree(), mac); }
  void Choose(const std::string& mac) {
    frametest::SendTreeEvent(frame->GetNetworksTree(), wxEVT_TREE_SEL_CHANGING, Node(mac));
  }
  viewFrame* Frame() { return frame; }
};

Rig* g_rig = nullptr;
bool g_ready = false;

// One command, measured.
void Measure(benchmark::State& state, const std::function<void()>& command) {
  if (!g_ready) {
    state.SkipWithError("no rig (needs root, a display and the simulated adapters)");
    return;
  }
  LoopProbe probe;
  double longest = 0, busy = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    probe.Begin();
    command();
    longest = std::max(longest, probe.EndMs());
    busy = std::max(busy, probe.BusyMs());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    g_rig->Idle(std::chrono::milliseconds(1500));  // the tree and the engine settle between commands
  }
  state.counters["longest_stall_ms"] = longest;
  state.counters["busy_stall_ms"] = busy;
}

void BM_LoadFromAdaptor(benchmark::State& state) {
  Measure(state, [] { g_rig->Frame()->LoadFromAdaptor(); });
}
void BM_LoadFromAdaptorWhileTheEngineRefreshes(benchmark::State& state) {
  Measure(state, [] {
    std::atomic<bool> stop{false};
    std::thread refresher([&stop] {
      while (!stop.load())
        if (engine_app::MIBManager* stations = engine_app::MIBManager::Existing()) stations->Refresh();
    });
    g_rig->Frame()->LoadFromAdaptor();
    stop = true;
    refresher.join();
  });
}
void BM_SaveToAdaptorWithRestart(benchmark::State& state) {
  Measure(state, [] {
    enginetest::Boxes boxes;
    g_rig->Frame()->SaveToAdaptor();
  });
}
void BM_Restart(benchmark::State& state) {
  Measure(state, [] {
    enginetest::Boxes boxes;
    boxes.answers = {wxID_YES};
    g_rig->Run(viewFrame::ID_MENUITEM_RESTART);
  });
}
void BM_FactoryReset(benchmark::State& state) {
  Measure(state, [] {
    enginetest::Boxes boxes;
    boxes.answers = {wxID_YES};
    g_rig->Run(viewFrame::ID_MENUITEM_FACTORYRESET);
  });
}
// The other adapter chosen in the tree and logged in, then the first one again.
void BM_LoginOfTheChosenAdapter(benchmark::State& state) {
  Measure(state, [] {
    enginetest::Boxes boxes;
    g_rig->Choose(enginetest::Text(enginetest::kK3));
    g_rig->Choose(enginetest::Text(enginetest::kK7));
  });
}
// Answers each file dialog with the next path (none left: Cancel) and every other dialog with OK.
class FileAnswers : public wxModalDialogHook {
 public:
  explicit FileAnswers(std::vector<std::string> paths) : m_paths(std::move(paths)) { Register(); }
  ~FileAnswers() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override {
    auto* file = dynamic_cast<wxFileDialog*>(dialog);
    if (!file) return wxID_OK;
    if (m_next >= m_paths.size()) return wxID_CANCEL;
    file->SetPath(wxString::FromUTF8(m_paths[m_next++].c_str()));
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<std::string> m_paths;
  size_t m_next = 0;
};

// The diagnosis commands, each with its file dialogs answered.
void Diagnosis(benchmark::State& state, const enginetest::Mac& adapter, long menu, std::vector<std::string> paths) {
  if (g_ready && !g_rig->Use(adapter)) {
    state.SkipWithError("no login to the adapter");
    return;
  }
  Measure(state, [&] {
    FileAnswers dialogs(paths);
    g_rig->Run(menu);
  });
  if (g_ready) g_rig->Use(enginetest::kK7);  // the frame's own commands act on the K7 adapter
}
void BM_K3ReadCore(benchmark::State& state) {
  Diagnosis(state, kK3Core, viewFrame::ID_MENUITEM_READCORE, {g_rig ? g_rig->File("core.out") : ""});
}
void BM_K3ReadLogs(benchmark::State& state) {
  Diagnosis(state, kK3Core, viewFrame::ID_MENUITEM_READLOGS, {g_rig ? g_rig->File("debug.log") : ""});
}
// 200 lines of four words each: one read per line.
void BM_ReadMemoryLines(benchmark::State& state) {
  const std::string in = g_rig ? g_rig->File("lines.txt") : "";
  if (g_rig) {
    std::ofstream out(in);
    for (int i = 0; i < 200; ++i) out << std::hex << 0x1000 + 16 * i << ":4\n";
  }
  Diagnosis(state, kK3Core, viewFrame::ID_MENUITEM_READMEM, {in, g_rig ? g_rig->File("memory.txt") : ""});
}
// The whole K7 image read into the window's own container ("Load" > "Adaptor").
void BM_DSLWindowLoad(benchmark::State& state) {
  if (g_ready && !g_rig->Use(enginetest::kK7)) {
    state.SkipWithError("no login to the K7 adapter");
    return;
  }
  std::unique_ptr<DSLInterferenceWnd> window;
  if (g_ready) {
    window.reset(new DSLInterferenceWnd(g_rig->Frame()));
    window->Show();
  }
  Measure(state, [&] {
    FileAnswers dialogs({});
    wxCommandEvent load(wxEVT_MENU, static_cast<int>(DSLInterferenceWnd::ID_MENUITEM_LOAD_ADAPTOR));
    window->GetEventHandler()->ProcessEvent(load);
  });
  if (window) window->Destroy();
}
BENCHMARK(BM_K3ReadCore)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_K3ReadLogs)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMemoryLines)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DSLWindowLoad)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromAdaptor)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromAdaptorWhileTheEngineRefreshes)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToAdaptorWithRestart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoryReset)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoginOfTheChosenAdapter)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("gui_wait_stall_bench opens the main frame and needs a display: run it under xvfb-run\n");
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
