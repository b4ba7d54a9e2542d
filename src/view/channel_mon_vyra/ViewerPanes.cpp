// Splitters, plots and info texts of the tone-map viewers.
#include "ViewerPanes.h"

#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "wxPlotCtrl.h"

namespace viewerpanes {

wxSplitterWindow* NewSplitter(wxWindow* parent, int minimumPaneSize, double sashGravity) {
  auto* s = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
  s->SetMinimumPaneSize(minimumPaneSize);
  s->SetSashGravity(sashGravity);
  return s;
}

wxPlotCtrl* NewPlot(wxWindow* parent) {
  auto* p = new wxPlotCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPLOTCTRL_DEFAULT, "wxPlotCtrl");
  p->SetDrawSymbols(false);
  p->SetDrawLines(true);
  p->SetDrawGrid(true);
  p->SetShowKey(true);
  p->SetShowXAxis(true);
  p->SetShowYAxis(true);
  p->SetShowXAxisLabel(true);
  p->SetShowYAxisLabel(true);
  p->SetShowPlotTitle(true);
  return p;
}

wxTextCtrl* NewInfoText(wxWindow* parent) {
  auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
  // A splitter never makes a pane smaller than its window's least size: wherever the sash was asked to
  // be, the text keeps the height that shows its lines (and GTK the room it needs to lay it out).
  text->SetMinSize(text->GetBestSize());
  return text;
}

}  // namespace viewerpanes
