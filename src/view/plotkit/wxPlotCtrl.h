// Plot and chart kit: the curve plot control (wxPlotCtrl) and its curve events.
// The curve plot of the measurement windows: a window that draws curves over the caller's arrays
// with axes, grid, title, axis labels and a key, fits its view to the curves or keeps the user's zoom.
#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/window.h>

#include "PlotLogic.h"
#include "wxPlotData.h"

// Which axes the control draws.
enum wxPlotCtrlAxis_Type {
  wxPLOTCTRL_AXIS_NONE = 0x0000,
  wxPLOTCTRL_X_AXIS = 0x0020,
  wxPLOTCTRL_Y_AXIS = 0x0200,
  wxPLOTCTRL_DEFAULT = wxPLOTCTRL_X_AXIS | wxPLOTCTRL_Y_AXIS
};

// What a drag with the left button in the plot area does.
enum wxPlotCtrlMouse_Type {
  wxPLOTCTRL_MOUSE_NOTHING = 0,  // nothing: the view stays
  wxPLOTCTRL_MOUSE_ZOOM = 1      // the dragged band becomes the view
};

// Parts that Redraw repaints (the whole control is repainted from one buffer either way).
enum {
  wxPLOTCTRL_REDRAW_PLOT = 0x0001,
  wxPLOTCTRL_REDRAW_XAXIS = 0x0002,
  wxPLOTCTRL_REDRAW_YAXIS = 0x0004,
  wxPLOTCTRL_REDRAW_WHOLEPLOT = 0x0007
};

// Sent (when the caller asks for it) after a curve was added or removed; the int is the curve index.
wxDECLARE_EVENT(wxEVT_PLOTCTRL_ADD_CURVE, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_PLOTCTRL_DELETE_CURVE, wxCommandEvent);

class wxPlotCtrl : public wxWindow {
 public:
  wxPlotCtrl();
  wxPlotCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, wxPlotCtrlAxis_Type axes = wxPLOTCTRL_DEFAULT,
             const wxString& name = "wxPlotCtrl");
  ~wxPlotCtrl() override;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, wxPlotCtrlAxis_Type axes = wxPLOTCTRL_DEFAULT,
              const wxString& name = "wxPlotCtrl");

  // Options; each one repaints the control.
  void SetDrawSymbols(bool draw);
  void SetDrawLines(bool draw);
  void SetDrawGrid(bool draw);
  void SetShowKey(bool show);
  void SetShowXAxis(bool show);
  void SetShowYAxis(bool show);
  void SetShowXAxisLabel(bool show);
  void SetShowYAxisLabel(bool show);
  void SetShowPlotTitle(bool show);
  bool GetDrawSymbols() const { return drawSymbols_; }
  bool GetDrawLines() const { return drawLines_; }
  bool GetDrawGrid() const { return drawGrid_; }
  bool GetShowKey() const { return showKey_; }
  bool GetShowXAxis() const { return showXAxis_; }
  bool GetShowYAxis() const { return showYAxis_; }
  bool GetShowXAxisLabel() const { return showXLabel_; }
  bool GetShowYAxisLabel() const { return showYLabel_; }
  bool GetShowPlotTitle() const { return showTitle_; }

  void SetPlotTitle(const wxString& title);
  void SetXAxisLabel(const wxString& label);
  void SetYAxisLabel(const wxString& label);
  wxString GetPlotTitle() const { return title_; }
  wxString GetXAxisLabel() const { return xLabel_; }
  wxString GetYAxisLabel() const { return yLabel_; }

  // While on, every added curve fits the view to all curves; while off the view (the user's zoom) stays.
  void SetFitPlotOnNewCurve(bool fit) { model_.SetFitPlotOnNewCurve(fit); }
  bool GetFitPlotOnNewCurve() const { return model_.GetFitPlotOnNewCurve(); }
  // With correction, ticks sit on whole multiples of their step; without, they start at the view's edge.
  void SetCorrectTicks(bool correct);
  bool GetCorrectTicks() const { return correctTicks_; }

  // Keeps a copy of the curve that shares its points; false for a curve without points.
  bool AddCurve(const wxPlotCurve& curve, bool select = true, bool send_event = false);
  // Removes curve `index`, or every curve with -1; afterwards the control refers to no removed data.
  bool DeleteCurve(int index, bool send_event = false);
  // Fits the view to curve `index`, or to all curves with -1.
  bool MakeCurveVisible(int index, bool send_event = false);
  void Redraw(int type = wxPLOTCTRL_REDRAW_WHOLEPLOT);

  int GetCurveCount() const { return model_.GetCurveCount(); }
  const wxPlotCurve* GetCurve(int index) const { return model_.GetCurve(index); }
  int GetActiveIndex() const { return model_.GetActiveIndex(); }
  plotkit::PlotRange GetViewRect() const { return model_.GetViewRect(); }
  // The view a user's zoom sets (fitting is not switched off by it).
  bool SetViewRect(const plotkit::PlotRange& view);
  // What a drag in the plot area does (zoom unless set otherwise).
  void SetAreaMouseFunction(wxPlotCtrlMouse_Type type);
  wxPlotCtrlMouse_Type GetAreaMouseFunction() const { return areaMouseFunction_; }
  // Back to the view of all curves, as a double click or the right mouse button does.
  void ZoomToFit() { MakeCurveVisible(-1); }

  // Where the plot area lies in the control (after the last drawing).
  wxRect GetPlotAreaRect() const { return layout_.area; }
  const plotkit::PlotLayout& GetLayout() const { return layout_; }
  wxColour GetPlotAreaColour() const { return *wxWHITE; }

  // Draws the whole control into `dc` as it would appear at `size` (painting, screenshots, bitmaps).
  void DrawWholePlot(wxDC& dc, const wxSize& size);
  // The control rendered into a new bitmap of its client size.
  wxBitmap RenderToBitmap();

  // Texts of the key (one per curve that shows; curves in the plot area's colour are not listed).
  std::vector<wxString> KeyEntries() const;

 protected:
  // Drawn over the plot at every paint: the place for a sign that the control has the keyboard
  // focus. This plot shows none.
  virtual void DrawActiveBitmap(wxDC* dc);

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

 private:
  void Init();
  void Changed();
  void SendCurveEvent(const wxEventType& type, int index);
  bool CurveShown(const wxPlotCurve& curve) const;
  void DrawCurves(wxDC& dc, const plotkit::PlotTransform& transform);

  plotkit::PlotModel model_;
  plotkit::PlotLayout layout_;
  wxPlotCtrlAxis_Type axes_ = wxPLOTCTRL_DEFAULT;
  bool drawSymbols_ = true, drawLines_ = true, drawGrid_ = true, showKey_ = true;
  bool showXAxis_ = true, showYAxis_ = true, showXLabel_ = true, showYLabel_ = true, showTitle_ = true;
  bool correctTicks_ = true;
  wxString title_, xLabel_, yLabel_;

  // The last drawing, reused for a paint while neither the curves, the view nor an option changed.
  wxBitmap cache_;
  uint64_t cachedVersion_ = ~uint64_t(0);
  uint64_t optionsVersion_ = 0, cachedOptions_ = ~uint64_t(0);

  wxPlotCtrlMouse_Type areaMouseFunction_ = wxPLOTCTRL_MOUSE_ZOOM;
  // Rubber band of a mouse zoom, in control pixels.
  bool dragging_ = false;
  wxPoint dragStart_, dragNow_;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxPlotCtrl);
};
