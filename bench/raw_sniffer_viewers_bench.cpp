// Cost of the sniffer and raw-data viewers where their history grows longest: a new second with a full
// day of sniffer history (three lists of 86,400 points shifted, the curves of the range rebuilt and the
// plot drawn into a bitmap of the viewer's plot size), and one more record appended to a data log that
// holds 100,000 lines. The rules alone are measured beside them. Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "CarrierPlotAdapter.h"
#include "RawDataViewLogic.h"
#include "SnifferViewLogic.h"
#include "display_bench.h"
#include "wxPlotCtrl.h"

namespace {

using carrierview::SnifferViewLogic;

wxFrame* g_frame = nullptr;

chmon::tS_MeasData Sniff(uint32_t second, uint32_t robo, uint32_t nonRobo) {
  chmon::tS_MeasData r;
  r.type = chmon::SNIFFER_MEASURE;
  r.SecRecv = second;
  r.snifferData.FLAVRobo = robo;
  r.snifferData.FLAVNonRobo = nonRobo;
  return r;
}

// A history of a full day.
void FillDay(SnifferViewLogic& logic, uint32_t& second) {
  for (size_t i = 0; i <= SnifferViewLogic::kHistoryPoints; ++i)
    logic.ProcessSnifferData(Sniff(++second, static_cast<uint32_t>(i % 400000), static_cast<uint32_t>(i % 700000)));
}

// Rules only: the point of the second that ended, with the three lists shifted.
void BM_SnifferNewSecondFullDayLogic(benchmark::State& state) {
  uint32_t second = 1000;
  SnifferViewLogic logic(second);
  FillDay(logic, second);
  for (auto _ : state) {
    benchmark::DoNotOptimize(logic.ProcessSnifferData(Sniff(++second, 390625, 100000)));
    benchmark::DoNotOptimize(logic.Curves());
  }
}
BENCHMARK(BM_SnifferNewSecondFullDayLogic)->Unit(benchmark::kMicrosecond);

// The viewer's whole redraw at a new second: curves removed, the range's three views added, fitted and
// drawn (range "2 hours" and "24 hours").
void BM_SnifferNewSecondFullDayDrawn(benchmark::State& state) {
  uint32_t second = 1000;
  SnifferViewLogic logic(second);
  FillDay(logic, second);
  logic.OnMenuId(static_cast<int>(state.range(0)));
  const wxSize size(660, 380);
  auto* plot = new wxPlotCtrl(g_frame, wxID_ANY, wxDefaultPosition, size, wxPLOTCTRL_DEFAULT, "wxPlotCtrl");
  wxBitmap bitmap(size.x, size.y);
  for (auto _ : state) {
    logic.ProcessSnifferData(Sniff(++second, 390625, 100000));
    plot->DeleteCurve(-1, false);
    for (const auto& c : logic.Curves()) {
      wxPlotData d;
      d.Create(const_cast<double*>(c.x), const_cast<double*>(c.y), static_cast<int>(c.count), true);
      d.SetPen(wxPLOTPEN_NORMAL, WxCurvePlot::PenOf(c.role));
      plot->AddCurve(d, false, false);
    }
    plot->MakeCurveVisible(-1, false);
    wxMemoryDC dc(bitmap);
    plot->DrawWholePlot(dc, size);
  }
  plot->DeleteCurve(-1, false);
  plot->Destroy();
  state.counters["points"] = static_cast<double>(logic.Curves().at(0).count);
}
BENCHMARK(BM_SnifferNewSecondFullDayDrawn)->Arg(50)->Arg(61)->Unit(benchmark::kMillisecond);

chmon::tS_MeasData DataRecord(size_t n) {
  chmon::tS_MeasData r;
  r.type = chmon::DATA_LOG_MEASURE;
  for (size_t i = 0; i < n; ++i) r.values.push_back({static_cast<double>(i), -100000.0 + 4000.0 * i});
  return r;
}

// The text of one record of 50 samples (rules only).
void BM_DataLogLineText(benchmark::State& state) {
  const chmon::tS_MeasData r = DataRecord(50);
  for (auto _ : state) benchmark::DoNotOptimize(carrierview::DataLogText(r, "12:00:00"));
}
BENCHMARK(BM_DataLogLineText)->Unit(benchmark::kMicrosecond);

// One more record (50 samples) appended to a log of 100,000 lines, as the viewer appends it.
void BM_DataLogAppendTo100kLines(benchmark::State& state) {
  auto* text = new wxTextCtrl(g_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(1200, 560),
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
  const chmon::tS_MeasData r = DataRecord(50);
  const wxString record = wxString::FromUTF8(carrierview::DataLogText(r, "12:00:00").c_str());
  wxString start;
  for (int i = 0; i < 50000; ++i) start += record;  // two lines a record
  text->SetValue(start);
  for (auto _ : state) text->AppendText(wxString::FromUTF8(carrierview::DataLogText(r, "12:00:01").c_str()));
  state.counters["lines"] = static_cast<double>(text->GetNumberOfLines());
  text->Destroy();
}
BENCHMARK(BM_DataLogAppendTo100kLines)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  return benchdisplay::RunOnDisplay(argc, argv, "raw_sniffer_viewers_bench", "sniffer and raw-data viewers bench",
                                   wxSize(1200, 700), g_frame);
}
