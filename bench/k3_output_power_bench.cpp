// The K3 output-power window's costs on a display: building the window (four grids of 290 rows, eight
// lists of the same frequencies, the plot), and one slider thumb-tracking step (four grids of 290
// rows and the 1160-point curve redrawn), with and without the repaint that follows it.
#include <wx/grid.h>
#include <wx/slider.h>

#include "AMAPWnd.h"
#include "display_bench.h"

namespace {

wxFrame* g_frame = nullptr;

void BM_WindowConstruction(benchmark::State& state) {
  for (auto _ : state) {
    auto* wnd = new AMAPWnd(g_frame, nullptr);
    wnd->Destroy();
    wxTheApp->ProcessIdle();
  }
}
BENCHMARK(BM_WindowConstruction)->Unit(benchmark::kMillisecond);

// Arg 0: the page's redraw only; arg 1: the window repainted after it; arg 2: as 0, with the grids'
// rows removed before each step, so that the redraw appends all 1160 rows again (what a redraw that
// rebuilds the rows would cost; the page keeps them and rewrites their cells).
void BM_SliderThumbTrack(benchmark::State& state) {
  auto* wnd = new AMAPWnd(g_frame, nullptr);
  wnd->Show();
  wxTheApp->ProcessIdle();
  int value = 0;
  for (auto _ : state) {
    value = (value + 7) % 271;
    if (state.range(0) == 2) {
      state.PauseTiming();
      for (wxGrid* grid : wnd->GetControls().grids) grid->DeleteRows(0, grid->GetNumberRows());
      state.ResumeTiming();
    }
    wnd->GetControls().slider->SetValue(value);
    wnd->GetPage()->OnSlider1CmdScrollThumbTrack();
    if (state.range(0) == 1) wnd->Update();
  }
  state.SetItemsProcessed(state.iterations());
  wnd->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_SliderThumbTrack)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "k3_output_power_bench", "K3 output power", wxSize(1024, 800),
                                    g_frame);
}
