// What the benchmarks that draw into bitmaps share: a main() that starts wxWidgets on the display with
// one frame for their windows (and says so and runs nothing without a display), and a plot set up as
// the viewers set theirs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "wxPlotCtrl.h"

namespace benchdisplay {

// Starts wxWidgets, makes `frame` (the parent of the benchmarks' windows), runs the benchmarks named on
// the command line and takes everything down again. Without a display it prints why and returns 0.
inline int RunOnDisplay(int argc, char** argv, const char* program, const char* frameTitle, const wxSize& frameSize,
                        wxFrame*& frame) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("%s draws into bitmaps and needs a display: run it under xvfb-run\n", program);
    return 0;
  }
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::printf("wxWidgets could not start on the display '%s'\n", display);
    return 1;
  }
  frame = new wxFrame(nullptr, wxID_ANY, frameTitle, wxDefaultPosition, frameSize);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  frame->Destroy();
  wxEntryCleanup();
  return 0;
}

// A plot of the size given in `parent`: lines without symbols, the title, "MHz" on x, the y label
// unless null, ticks left as computed.
inline wxPlotCtrl* NewPlot(wxWindow* parent, const wxSize& size, const char* title, const char* yLabel) {
  auto* plot = new wxPlotCtrl(parent, wxID_ANY, wxDefaultPosition, size, wxPLOTCTRL_DEFAULT, "wxPlotCtrl");
  plot->SetSize(size);
  plot->SetDrawSymbols(false);
  plot->SetPlotTitle(title);
  plot->SetXAxisLabel("MHz");
  if (yLabel) plot->SetYAxisLabel(yLabel);
  plot->SetCorrectTicks(false);
  return plot;
}

}  // namespace benchdisplay
