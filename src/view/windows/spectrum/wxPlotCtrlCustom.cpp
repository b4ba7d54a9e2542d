// The amplitude-map plot: created as the kit's plot, without a focus indicator.
#include "wxPlotCtrlCustom.h"

wxPlotCtrlCustom::wxPlotCtrlCustom(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size,
                                   wxPlotCtrlAxis_Type axes, const wxString& name)
    : wxPlotCtrl() {
  wxPlotCtrl::Create(parent, id, pos, size, axes, name);
  // The kit's plot has neither scroll bars nor indicator bitmaps, so there is nothing to hide here:
  // zoomed in, the view still shows no scroll bar.
}

wxPlotCtrlCustom::~wxPlotCtrlCustom() = default;

wxPlotCtrlCustom* wxPlotCtrlCustom::NewPsdPlot(wxWindow* parent) {
  auto* plot = new wxPlotCtrlCustom(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    static_cast<wxPlotCtrlAxis_Type>(0x220), "wxPlotCtrl");
  plot->SetSize(parent->GetClientSize());
  plot->SetAreaMouseFunction(wxPLOTCTRL_MOUSE_NOTHING);
  plot->SetDrawSymbols(false);
  plot->SetDrawLines(true);
  plot->SetDrawGrid(true);
  plot->SetShowXAxis(true);
  plot->SetShowYAxis(true);
  plot->SetShowXAxisLabel(true);
  plot->SetShowYAxisLabel(true);
  plot->SetShowKey(true);
  plot->SetShowPlotTitle(true);
  plot->SetPlotTitle("PSD");
  plot->SetFitPlotOnNewCurve(true);
  plot->SetCorrectTicks(false);
  plot->SetYAxisLabel("dB");
  plot->SetXAxisLabel("MHz");
  return plot;
}

void wxPlotCtrlCustom::DrawActiveBitmap(wxDC*) {}
