// Small helpers the K3 windows share.
#pragma once

#include <wx/filedlg.h>

#include "K3PlotLogic.h"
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
  switch (c.pen) {
    case Curve::White: out.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(*wxWHITE, 1, wxPENSTYLE_SOLID)); break;
    case Curve::Red: out.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxColour(255, 0, 0), 1, wxPENSTYLE_SOLID)); break;
    case Curve::Green: out.SetPen(wxPLOTPEN_NORMAL, wxGenericPen(wxColour(0, 255, 0), 1, wxPENSTYLE_SOLID)); break;
    case Curve::Default: break;
  }
  return out.Ok();
}

}  // namespace k3meas
