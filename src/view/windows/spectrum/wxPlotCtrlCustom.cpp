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

void wxPlotCtrlCustom::DrawActiveBitmap(wxDC*) {}
