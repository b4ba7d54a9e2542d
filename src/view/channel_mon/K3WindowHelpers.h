// Small helpers the K3 windows share.
#pragma once

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "K3PlotLogic.h"
#include "wxPlotCtrl.h"
#include "wxPlotData.h"

namespace k3meas {

// The path a file dialog was confirmed with. A path given to the dialog (SetPath) that the toolkit's
// chooser has not taken up yet is read from the dialog's own record.
inline wxString ChosenPath(const wxFileDialog& dialog) {
  wxString path = dialog.GetPath();
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  return path;
}

// The plot kit's curve for one curve of the record logic; false when the kit finds it invalid.
inline bool MakeCurve(const Curve& c, wxPlotData& out) {
  const int n = static_cast<int>(c.points.size());
  if (!out.Create(n, true)) return false;
  for (int i = 0; i < n; ++i) out.SetValue(i, c.points[static_cast<size_t>(i)].x, c.points[static_cast<size_t>(i)].y);
  // The pen tells the curve's role, which names it in the key.
  switch (c.pen) {
    case Curve::White:
      out.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
      out.SetName("Range");
      break;
    case Curve::Red:
      out.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxColour(255, 0, 0), 1, wxPENSTYLE_SOLID));
      out.SetName("Minimum");
      break;
    case Curve::Green:
      out.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxColour(0, 255, 0), 1, wxPENSTYLE_SOLID));
      out.SetName("Maximum");
      break;
    case Curve::Default: out.SetName("Current"); break;
  }
  return out.Ok();
}

// The menu bar of the K3 plot windows: "&File" with the window's first item, its "&Screenshot" item, a
// separator and "E&xit".
inline void SetFileMenuBar(wxFrame* frame, int firstId, const wxString& firstItem, const wxString& firstHelp,
                           int screenshotId, const wxString& screenshotItem, int exitId) {
  auto* file = new wxMenu();
  file->Append(firstId, firstItem, firstHelp);
  file->Append(screenshotId, screenshotItem, "...");
  file->AppendSeparator();
  file->Append(exitId, "E&xit\tAlt-X", "Quit this program");
  auto* bar = new wxMenuBar();
  bar->Append(file, "&File");
  frame->SetMenuBar(bar);
}

// The plot and the read-only info text under it.
struct PlotAndText {
  wxPlotCtrl* plot;
  wxTextCtrl* text;
};

// The plot above the info text in a splitter of the frame (sash at 300, gravity 0.9, panes of 50 at
// least). The plot draws lines without symbols, the grid, both axes, the y label, the key and the title,
// the x label only when asked; it fits each new curve whole and leaves the ticks as computed.
inline PlotAndText AddPlotAndText(wxFrame* frame, bool showXAxisLabel) {
  auto* splitter = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
  splitter->SetMinimumPaneSize(50);
  splitter->SetSashGravity(0.9);
  PlotAndText panes;
  panes.text = new wxTextCtrl(splitter, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
  panes.plot = new wxPlotCtrl(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPLOTCTRL_DEFAULT, "wxPlotCtrl");
  splitter->SplitHorizontally(panes.plot, panes.text, 300);
  wxPlotCtrl* p = panes.plot;
  p->SetDrawSymbols(false);
  p->SetDrawLines(true);
  p->SetDrawGrid(true);
  p->SetShowXAxis(true);
  p->SetShowYAxis(true);
  p->SetShowXAxisLabel(showXAxisLabel);
  p->SetShowYAxisLabel(true);
  p->SetShowKey(true);
  p->SetShowPlotTitle(true);
  p->SetFitPlotOnNewCurve(true);
  p->SetCorrectTicks(false);
  return panes;
}

}  // namespace k3meas
