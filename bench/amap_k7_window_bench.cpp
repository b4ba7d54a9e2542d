// The K7 amplitude-map window's costs on a display: building the window (255 digital-gain codes, four
// grids of 862 to 864 rows, eight lists of the same frequencies, the plot), one refresh of grids and
// curve from the model, and one opening of the PSD ramp dialog with its two lists of 3454 frequencies.
// Beside them, filling one list of 3454 frequencies in the toolkit's owner-drawn drop-down list the
// window uses and in GTK's native choice.
#include <vector>

#include <wx/choice.h>
#include <wx/odcombo.h>

#include "AMAPK7Model.h"
#include "AMAPK7Wnd.h"
#include "AMAPK7WndRules.h"
#include "RampPSDK7Wnd.h"
#include "display_bench.h"

namespace {

wxFrame* g_frame = nullptr;

std::vector<float> Freqs() {
  std::vector<float> freqs;
  for (int c = 74; c <= 3527; ++c) freqs.push_back(AMAPK7Model::getFreq(static_cast<uint16_t>(c)));
  return freqs;
}

wxArrayString Items() {
  wxArrayString items;
  for (float f : Freqs()) items.Add(amapk7_rules::FormatFreq(f));
  return items;
}

void BM_WindowConstruction(benchmark::State& state) {
  for (auto _ : state) {
    auto* wnd = new AMAPK7Wnd(g_frame, nullptr);
    wnd->Destroy();
    wxTheApp->ProcessIdle();
  }
}
BENCHMARK(BM_WindowConstruction)->Unit(benchmark::kMillisecond);

void BM_Refresh(benchmark::State& state) {
  auto* wnd = new AMAPK7Wnd(g_frame, nullptr);
  for (auto _ : state) wnd->refreshAMAPGraph();
  wnd->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond);

void BM_RampDialogOpening(benchmark::State& state) {
  const std::vector<float> freqs = Freqs();
  for (auto _ : state) {
    auto* dialog = new RampPSDK7Wnd(nullptr);
    dialog->setFreqs(freqs);
    dialog->Destroy();
    wxTheApp->ProcessIdle();
  }
}
BENCHMARK(BM_RampDialogOpening)->Unit(benchmark::kMillisecond);

// 0: the owner-drawn drop-down list; 1: GTK's native choice.
void BM_FillList3454(benchmark::State& state) {
  const wxArrayString items = Items();
  for (auto _ : state) {
    wxWindow* list;
    if (state.range(0) == 0) {
      auto* odc = new wxOwnerDrawnComboBox(g_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                           nullptr, wxCB_READONLY);
      odc->Append(items);
      list = odc;
    } else {
      auto* choice = new wxChoice(g_frame, wxID_ANY);
      choice->Append(items);
      list = choice;
    }
    list->Destroy();
  }
}
BENCHMARK(BM_FillList3454)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "amap_k7_window_bench", "K7 amplitude map", wxSize(1000, 800), g_frame);
}
