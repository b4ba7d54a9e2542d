// The plot of the amplitude-map editors: the kit's curve plot showing only the curve, its axes, grid,
// key and title, with no focus indicator.
#pragma once

#include "wxPlotCtrl.h"

class wxPlotCtrlCustom : public wxPlotCtrl {
 public:
  wxPlotCtrlCustom(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, wxPlotCtrlAxis_Type axes,
                   const wxString& name);
  ~wxPlotCtrlCustom() override;

  // The editors' PSD plot filling `parent`: lines and grid without symbols, both axes with their
  // labels ("MHz", "dB"), the key and the title "PSD", fitted to each new curve, no drag action.
  static wxPlotCtrlCustom* NewPsdPlot(wxWindow* parent);

 protected:
  // Nothing tells that the plot has the focus.
  void DrawActiveBitmap(wxDC* dc) override;
};
