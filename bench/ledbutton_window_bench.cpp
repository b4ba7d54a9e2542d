// Opening the "Leds and Buttons" window as the main frame opens it, on a display: the window built with
// its eleven pages, filled from a K3 or a K7 parameter image (the page helpers made, the register set
// read and handed to every page) and shown until its first page has painted. Beside the whole opening,
// its three steps on their own: construction, one fill, and the first show of a filled window. The
// parameter containers are loaded from sealed fixture images written to a file, as a user opens one.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "ButtonWnds.h"
#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "src/view/custom/paramflash_image_support.h"

namespace {

wxFrame* g_frame = nullptr;

constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

// A container loaded from a sealed image file of the family, and the window helper bound to it.
struct LoadedImage {
  CustomParamContainer container;
  ButtonsHelper helper;
  CapsModesHelper caps;  // adds the HPAV mode parameter, as beside the window in the main frame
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
    helper.SetCustomParamContainer(&container);
    helper.AddParamsToContainer();
    caps.SetCustomParamContainer(&container);
    caps.AddParamsToContainer();
  }
};

// range(0): 0 the K3 image, 1 the K7 image.
std::unique_ptr<LoadedImage> Image(const benchmark::State& state) {
  auto image = state.range(0) == 0 ? std::make_unique<LoadedImage>(FLASH_TYPE_K3_PARAMCONFIG, kK3Rev)
                                   : std::make_unique<LoadedImage>(FLASH_TYPE_K7_PARAMCONFIG, kK7Rev);
  return image->loaded ? std::move(image) : nullptr;
}

// Shows the window and runs the GUI until its first page has painted (false after ten seconds).
bool ShowPainted(ButtonWnds& window) {
  auto painted = std::make_shared<bool>(false);
  window.GetPagePanel(LedButtonPages::TAB_GPIO_MAPPING)->Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
    *painted = true;
    event.Skip();
  });
  window.Show();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!*painted && std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
  }
  return *painted;
}

void Close(ButtonWnds* window) {
  window->Destroy();
  wxTheApp->ProcessIdle();
}

// The whole opening: construction, fill, first show painted.
void BM_OpenWindow(benchmark::State& state) {
  const auto image = Image(state);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    auto* window = new ButtonWnds(g_frame, &image->helper);
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    if (!ShowPainted(*window)) return state.SkipWithError("the window never painted");
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWindow)->Arg(0)->Arg(1)->ArgName("k7")->Unit(benchmark::kMillisecond);

void BM_Construction(benchmark::State& state) {
  const auto image = Image(state);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    auto* window = new ButtonWnds(g_frame, &image->helper);
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Construction)->Arg(0)->Arg(1)->ArgName("k7")->Unit(benchmark::kMillisecond);

// The first fill of a new window: the helpers made, the register set read, every page filled.
void BM_FirstFill(benchmark::State& state) {
  const auto image = Image(state);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    state.PauseTiming();
    auto* window = new ButtonWnds(g_frame, &image->helper);
    state.ResumeTiming();
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFill)->Arg(0)->Arg(1)->ArgName("k7")->Unit(benchmark::kMillisecond);

// The first show of a filled window until its first page painted.
void BM_FirstShowPainted(benchmark::State& state) {
  const auto image = Image(state);
  if (!image) return state.SkipWithError("the fixture image did not load");
  for (auto _ : state) {
    state.PauseTiming();
    auto* window = new ButtonWnds(g_frame, &image->helper);
    if (!image->helper.UpdateView()) return state.SkipWithError("the window was not filled");
    state.ResumeTiming();
    if (!ShowPainted(*window)) return state.SkipWithError("the window never painted");
    state.PauseTiming();
    Close(window);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstShowPainted)->Arg(0)->Arg(1)->ArgName("k7")->Unit(benchmark::kMillisecond);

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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_frame->Destroy();
  wxEntryCleanup();
  return 0;
}
