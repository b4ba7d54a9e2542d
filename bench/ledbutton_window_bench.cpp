// Opening the "Leds and Buttons" window as the main frame opens it, on a display: the window built with
// its eleven pages, filled from a K3 or a K7 parameter image (the page helpers made, the register set
// read and handed to every page) and shown until the page it opened on has painted (the first page it
// can edit: GPIO mapping on a K7 image, General on a K3 image, whose GPIO mapping page is disabled).
// Beside the whole opening, its three steps on their own: construction, one fill, and the first show of
// a filled window; the first show of every other page together, and of each page on its own
// (BM_FirstShowPage/<page>/<family>: its controls made, laid out and painted until the window is idle
// again). Every case names its family (k3, k7). The parameter containers are loaded from sealed fixture
// images written to a file, as a user opens one. For comparison, every other parameter window of the
// main frame opened the same way (BM_OpenParameterWindow/<window>/<family>), over the frame's sixteen
// helpers on one container. The window and page cases count how often the page or the window painted
// itself whole during its first show ("repaints", per opening; once is the least) and keep the slowest
// opening ("slowest_ms") beside the mean. A case that fails closes its window all the same, so that no
// window left open slows the cases after it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include "AMAPHelpers.h"
#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "ButtonWnds.h"
#include "CapsModesWnd.h"
#include "CustomParamContainer.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "IMyCustomHelper.h"
#include "NetIsolationWnd.h"
#include "PowerSavingWnd.h"
#include "QosCustomWnd.h"
#include "TR069MasterCFGWnd.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "src/view/custom/paramflash_image_support.h"

namespace {

wxFrame* g_frame = nullptr;

constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

// Answers every dialog a window opens while it fills (a warning about the image's values) at once.
class AnswerDialogs : public wxModalDialogHook {
 public:
  AnswerDialogs() { Register(); }
  ~AnswerDialogs() override { Unregister(); }
  int Enter(wxDialog*) override { return wxID_OK; }
  void Exit(wxDialog*) override {}
};

// A container loaded from a sealed image file of the family, and the window helpers bound to it, all
// sixteen as the main frame has them.
struct LoadedImage {
  CustomParamContainer container;
  ButtonsHelper helper;
  CapsModesHelper caps;  // adds the HPAV mode parameter, as beside the window in the main frame
  ExtPhyLedHelper extPhyLed;
  AMAPHelperK7 amapK7;
  AMAPHelperK3 amapK3;
  DynamicNotchesHelper notches;
  PowerSavingHelper powerSaving;
  HardwareSettingsHelper hardware;
  EthernetSettingsHelper ethernet;
  QoSCustomHelper qos;
  IGMPHelper igmp;
  NetIsolationHelper isolation;
  UserManufacIDHelper userManufacId;
  TR069MasterCFGHelper tr069Master;
  WeakSisterHelper weakSister;
  UserSettingsHelper userSettings;
  bool loaded = false;

  LoadedImage(t_flash_type kind, uint32_t revision) {
    std::vector<uint8_t> bytes = paramflashtest::BuildImage(kind, revision);
    if (kind == FLASH_TYPE_K7_PARAMCONFIG) {
      bytes[1] = bytes[2] = bytes[3] = 0;  // as the adapters' own K7 images begin
      paramflashtest::SealK7(bytes, 0, revision, paramflashtest::kK7DataLength);
    }
    const std::string path = "/tmp/ledbutton_window_bench_" + std::to_string(::getpid()) +
                             (kind == FLASH_TYPE_K7_PARAMCONFIG ? "_k7.bin" : "_k3.bin");
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    loaded = container.Load(DATA_SOURCE_PARAMCONFIG, path);
    std::remove(path.c_str());
    for (IMyCustomHelper* h : std::initializer_list<IMyCustomHelper*>{
             &helper, &caps, &extPhyLed, &amapK7, &amapK3, &notches, &powerSaving, &hardware, &ethernet, &qos, &igmp,
             &isolation, &userManufacId, &tr069Master, &weakSister, &userSettings}) {
      h->SetCustomParamContainer(&container);
      h->AddParamsToContainer();
    }
  }
};

std::unique_ptr<LoadedImage> Image(bool k7) {
  auto image = k7 ? std::make_unique<LoadedImage>(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev)
                  : std::make_unique<LoadedImage>(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev);
  return image->loaded ? std::move(image) : nullptr;
}

// Counts the paints of a window while it lives: each is one whole repaint of what it holds.
class PaintCounter {
 public:
  explicit PaintCounter(wxWindow* window) : m_window(window) {
    m_window->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, this);
  }
  ~PaintCounter() { m_window->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, this); }
  int Count() const { return m_count; }

 private:
  void OnPaint(wxPaintEvent& event) {
    event.Skip();
    ++m_count;
  }
  wxWindow* m_window;
  int m_count = 0;
};

// The slowest of a case's openings, in milliseconds, as a counter beside the mean.
class Slowest {
 public:
  void Add(std::chrono::steady_clock::duration d) {
    m_max = std::max(m_max, std::chrono::duration<double, std::milli>(d).count());
  }
  double Ms() const { return m_max; }

 private:
  double m_max = 0;
};

// Runs the GUI until `painted` has painted (false after ten seconds); `show` shows it. It returns once
// the loop is idle after that paint, so repaints that follow at once (the toolkit laying the window out
// again) are counted in. The loop sleeps while it waits for the display, so that the time the process
// spends is the window's own work.
bool RunUntilPainted(wxWindow* painted, const std::function<void()>& show) {
  struct Wait {
    bool done = false;
    wxGUIEventLoop* loop = nullptr;  // while it runs
  };
  auto wait = std::make_shared<Wait>();
  wxGUIEventLoop loop;
  auto mark = [painted, wait](wxPaintEvent& event) {
    event.Skip();
    if (wait->done) return;
    wait->done = true;
    // Once this paint is over.
    painted->CallAfter([wait] {
      if (wait->loop) wait->loop->ScheduleExit();
    });
  };
  painted->Bind(wxEVT_PAINT, mark);
  wxTimer bound;
  bound.Bind(wxEVT_TIMER, [wait](wxTimerEvent&) {
    if (wait->loop) wait->loop->ScheduleExit();
  });
  bound.StartOnce(10000);
  show();
  if (!wait->done) {
    wait->loop = &loop;
    loop.Run();
    wait->loop = nullptr;
  }
  painted->Unbind(wxEVT_PAINT, mark);
  return wait->done;
}

// The page a filled window shows when it opens.
LedButtonPages::tE_Tab OpeningPage(const ButtonWnds& window) {
  const int shown = window.GetNotebook()->GetSelection();
  return shown >= 0 && shown < LedButtonPages::kTabCount ? static_cast<LedButtonPages::tE_Tab>(shown)
                                                          : LedButtonPages::TAB_GPIO_MAPPING;
}

// Shows the window and runs the GUI until the page it opened on has painted (false after ten seconds).
bool ShowPainted(ButtonWnds& window) {
  return RunUntilPainted(window.GetPagePanel(OpeningPage(window)), [&window] { window.Show(); });
}

void CloseWindow(wxWindow* window) {
  window->Destroy();
  wxTheApp->ProcessIdle();
}

// A window of a case, closed when the case is done with it or leaves on any way (an error too).
template <typename Window>
class Opened {
 public:
  explicit Opened(Window* window) : m_window(window) {}
  ~Opened() { Close(); }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  Window* operator->() const { return m_window; }
  Window& operator*() const { return *m_window; }
  Window* get() const { return m_window; }
  void Close() {
    if (m_window) CloseWindow(m_window);
    m_window = nullptr;
  }

 private:
  Window* m_window;
};

// The whole opening: construction, fill, first show painted.
void BM_OpenWindow(benchmark::State& state, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  Slowest slowest;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    if (!ShowPainted(*window)) return state.SkipWithError("the window never painted");
    slowest.Add(std::chrono::steady_clock::now() - start);
    state.PauseTiming();
    window.Close();
    state.ResumeTiming();
  }
  state.counters["slowest_ms"] = slowest.Ms();
}
BENCHMARK_CAPTURE(BM_OpenWindow, k3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenWindow, k7, true)->Unit(benchmark::kMillisecond);

void BM_Construction(benchmark::State& state, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
    state.PauseTiming();
    window.Close();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_Construction, k3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Construction, k7, true)->Unit(benchmark::kMillisecond);

// The first fill of a new window: the helpers made, the register set read, every page filled.
void BM_FirstFill(benchmark::State& state, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    state.PauseTiming();
    Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
    state.ResumeTiming();
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    state.PauseTiming();
    window.Close();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_FirstFill, k3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFill, k7, true)->Unit(benchmark::kMillisecond);

// The first show of a filled window until the page it opened on painted.
void BM_FirstShowPainted(benchmark::State& state, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    state.PauseTiming();
    Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    state.ResumeTiming();
    if (!ShowPainted(*window)) return state.SkipWithError("the window never painted");
    state.PauseTiming();
    window.Close();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_FirstShowPainted, k3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstShowPainted, k7, true)->Unit(benchmark::kMillisecond);

// Every other page of an opened window chosen once, each until painted: its controls made, handed the
// state of their wrappers, laid out and drawn. The time is for all ten.
void BM_ShowEveryOtherPage(benchmark::State& state, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  AnswerDialogs answers;  // a page that reacts to being shown may warn
  for (auto _ : state) {
    state.PauseTiming();
    Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    if (!ShowPainted(*window)) return state.SkipWithError("the window never painted");
    const LedButtonPages::tE_Tab opened = OpeningPage(*window);
    state.ResumeTiming();
    for (int k = 0; k < LedButtonPages::kTabCount; ++k) {
      if (k == opened) continue;
      wxWindow* page = window->GetPagePanel(static_cast<LedButtonPages::tE_Tab>(k));
      ButtonWnds* shown = window.get();
      if (!RunUntilPainted(page, [shown, k] { shown->GetNotebook()->SetSelection(k); }))
        return state.SkipWithError("a page never painted");
    }
    state.PauseTiming();
    window.Close();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_ShowEveryOtherPage, k3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShowEveryOtherPage, k7, true)->Unit(benchmark::kMillisecond);

// One page's first show in an opened window: chosen in the notebook, its controls made, laid out and
// painted until the window is idle again. The window is made, filled and shown (its first page painted)
// untimed before each choice.
void BM_FirstShowPage(benchmark::State& state, LedButtonPages::tE_Tab tab, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  AnswerDialogs answers;  // a page that reacts to being shown may warn
  Slowest slowest;
  int64_t paints = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    if (!ShowPainted(*window)) return state.SkipWithError("the window never painted");
    if (OpeningPage(*window) == tab) return state.SkipWithError("the window opened on this page");
    wxWindow* page = window->GetPagePanel(tab);
    auto counter = std::make_unique<PaintCounter>(page);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    ButtonWnds* shown = window.get();
    if (!RunUntilPainted(page, [shown, tab] { shown->GetNotebook()->SetSelection(tab); }))
      return state.SkipWithError("the page never painted");
    slowest.Add(std::chrono::steady_clock::now() - start);
    state.PauseTiming();
    paints += counter->Count();
    counter.reset();
    window.Close();
    state.ResumeTiming();
  }
  state.counters["slowest_ms"] = slowest.Ms();
  state.counters["repaints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

// One parameter window of the main frame: made over its helper, filled, shown until painted.
struct ParameterWindow {
  const char* name;
  bool k3, k7;  // the families whose images it edits
  std::function<wxWindow*(LoadedImage&)> make;
  std::function<IMyCustomHelper&(LoadedImage&)> helper;
};

template <typename Window>
std::function<wxWindow*(LoadedImage&)> Made(IMyCustomHelper& (*helper)(LoadedImage&)) {
  return [helper](LoadedImage& image) -> wxWindow* { return new Window(g_frame, &helper(image), -1); };
}

#define CORVANTA_WINDOW(Name, Window, member, k3, k7)                                                     \
  ParameterWindow {                                                                                   \
    Name, k3, k7, Made<Window>([](LoadedImage& i) -> IMyCustomHelper& { return i.member; }),          \
        [](LoadedImage& i) -> IMyCustomHelper& { return i.member; }                                   \
  }

const std::vector<ParameterWindow>& ParameterWindows() {
  static const std::vector<ParameterWindow> windows = {
      CORVANTA_WINDOW("AMAPK7Wnd", AMAPK7Wnd, amapK7, false, true),
      CORVANTA_WINDOW("AMAPWnd", AMAPWnd, amapK3, true, false),
      CORVANTA_WINDOW("DynamicNotchesWnd", DynamicNotchesWnd, notches, false, true),
      CORVANTA_WINDOW("UserManufacIDWnd", UserManufacIDWnd, userManufacId, true, true),
      CORVANTA_WINDOW("UserSettingsWnd", UserSettingsWnd, userSettings, true, true),
      CORVANTA_WINDOW("ExtPhyLedWnd", ExtPhyLedWnd, extPhyLed, true, true),
      CORVANTA_WINDOW("CapsModesWnd", CapsModesWnd, caps, true, true),
      CORVANTA_WINDOW("HardwareSettingsWnd", HardwareSettingsWnd, hardware, true, true),
      CORVANTA_WINDOW("EthernetSettings", EthernetSettings, ethernet, true, true),
      CORVANTA_WINDOW("PowerSavingWnd", PowerSavingWnd, powerSaving, true, true),
      CORVANTA_WINDOW("NetIsolationWnd", NetIsolationWnd, isolation, true, true),
      CORVANTA_WINDOW("WeakSisterWnd", WeakSisterWnd, weakSister, true, true),
      CORVANTA_WINDOW("IGMPWnd", IGMPWnd, igmp, true, true),
      CORVANTA_WINDOW("QosCustomWnd", QosCustomWnd, qos, true, true),
      CORVANTA_WINDOW("TR069MasterCFGWnd", TR069MasterCFGWnd, tr069Master, true, false),
  };
  return windows;
}
#undef CORVANTA_WINDOW

// Counters: the steps' mean times (construction, fill, show until painted and idle), the slowest whole
// opening and the window's whole repaints during its first show.
void BM_OpenParameterWindow(benchmark::State& state, const ParameterWindow& w, bool k7) {
  const auto image = Image(k7);
  if (!image) return state.SkipWithError("the fixture image did not load");
  AnswerDialogs answers;
  using Clock = std::chrono::steady_clock;
  Clock::duration construction{}, fill{}, show{};
  Slowest slowest;
  int64_t paints = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Opened<wxWindow> window(w.make(*image));
    const auto t1 = Clock::now();
    w.helper(*image).UpdateView();
    const auto t2 = Clock::now();
    wxWindow* painted = window->GetChildren().empty() ? window.get() : window->GetChildren().front();
    state.PauseTiming();
    auto counter = std::make_unique<PaintCounter>(window.get());
    state.ResumeTiming();
    const auto t3 = Clock::now();
    wxWindow* shown = window.get();
    if (!RunUntilPainted(painted, [shown] { shown->Show(); })) return state.SkipWithError("the window never painted");
    const auto t4 = Clock::now();
    construction += t1 - t0;
    fill += t2 - t1;
    show += t4 - t3;
    slowest.Add((t4 - t3) + (t2 - t0));
    state.PauseTiming();
    paints += counter->Count();
    counter.reset();
    window.Close();
    state.ResumeTiming();
  }
  const auto mean = [&state](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["ctor_ms"] = mean(construction);
  state.counters["fill_ms"] = mean(fill);
  state.counters["show_ms"] = mean(show);
  state.counters["slowest_ms"] = slowest.Ms();
  state.counters["repaints"] = benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
}

}  // namespace

// Starts wxWidgets on the display with one frame as the windows' parent; without a display it says so
// and runs nothing.
int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("ledbutton_window_bench shows windows and needs a display: run it under xvfb-run\n");
    return 0;
  }
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::printf("wxWidgets could not start on the display '%s'\n", display);
    return 1;
  }
  g_frame = new wxFrame(nullptr, wxID_ANY, "Leds and Buttons", wxDefaultPosition, wxSize(400, 300));
  for (const ParameterWindow& w : ParameterWindows())
    for (bool k7 : {false, true}) {
      if (!(k7 ? w.k7 : w.k3)) continue;
      benchmark::RegisterBenchmark((std::string("BM_OpenParameterWindow/") + w.name + (k7 ? "/k7" : "/k3")).c_str(),
                                   [&w, k7](benchmark::State& state) { BM_OpenParameterWindow(state, w, k7); })
          ->Unit(benchmark::kMillisecond);
    }
  static const char* const kPageNames[LedButtonPages::kTabCount] = {
      "GPIO_mapping",    "General",          "Standby_Led",        "Standby_Button",         "Factory_Reset",
      "SC_Button",       "SC_Led",           "Generate_New_NMK",   "PLC_Link_Quality",       "PLC_Link_Qty_Thresholds",
      "Special_Options"};
  // Each page but the one the window of the family opens on, whose first show is the opening's own.
  LedButtonPages::tE_Tab opening[2] = {LedButtonPages::TAB_GPIO_MAPPING, LedButtonPages::TAB_GPIO_MAPPING};
  for (bool k7 : {false, true})
    if (const auto image = Image(k7)) {
      Opened<ButtonWnds> window(new ButtonWnds(g_frame, &image->helper));
      if (image->helper.UpdateView()) opening[k7] = OpeningPage(*window);
    }
  for (int k = 0; k < LedButtonPages::kTabCount; ++k)
    for (bool k7 : {false, true}) {
      const auto tab = static_cast<LedButtonPages::tE_Tab>(k);
      if (tab == opening[k7]) continue;
      benchmark::RegisterBenchmark((std::string("BM_FirstShowPage/") + kPageNames[k] + (k7 ? "/k7" : "/k3")).c_str(),
                                   [tab, k7](benchmark::State& state) { BM_FirstShowPage(state, tab, k7); })
          ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_frame->Destroy();
  wxEntryCleanup();
  return 0;
}
