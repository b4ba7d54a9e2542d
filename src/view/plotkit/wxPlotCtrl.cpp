// Plot and chart kit: the curve plot control (wxPlotCtrl) and its curve events.
// The curve plot window: drawing, options, curves and the mouse zoom.
#include "wxPlotCtrl.h"

#include <algorithm>
#include <cmath>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

wxDEFINE_EVENT(wxEVT_PLOTCTRL_ADD_CURVE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PLOTCTRL_DELETE_CURVE, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxPlotCtrl, wxWindow);

namespace {
// Ticks closer than this many pixels would make their texts touch.
constexpr int kXTickSpacing = 70;
constexpr int kYTickSpacing = 30;
// A rubber band smaller than this in either direction is a click, not a zoom.
constexpr int kMinZoomPixels = 5;
// Symbols are drawn only while the points of a curve are this far apart on average.
constexpr int kSymbolSpacing = 4;
// Points per stroked piece of a curve.
constexpr size_t kStrokePiece = 32;

const wxColour kGridColour(225, 225, 225);
const wxColour kFrameColour(128, 128, 128);
}  // namespace

wxPlotCtrl::wxPlotCtrl() { Init(); }

wxPlotCtrl::wxPlotCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       wxPlotCtrlAxis_Type axes, const wxString& name) {
  Init();
  Create(parent, id, pos, size, axes, name);
}

wxPlotCtrl::~wxPlotCtrl() {
  if (HasCapture()) ReleaseMouse();
}

void wxPlotCtrl::Init() {
  axes_ = wxPLOTCTRL_DEFAULT;
  dragging_ = false;
}

bool wxPlotCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        wxPlotCtrlAxis_Type axes, const wxString& name) {
  // Painted whole from a buffer: no background erase, no flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name)) return false;
  axes_ = axes;
  showXAxis_ = (axes & wxPLOTCTRL_X_AXIS) != 0;
  showYAxis_ = (axes & wxPLOTCTRL_Y_AXIS) != 0;
  Bind(wxEVT_PAINT, &wxPlotCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &wxPlotCtrl::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &wxPlotCtrl::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &wxPlotCtrl::OnMouse, this);
  Bind(wxEVT_MOTION, &wxPlotCtrl::OnMouse, this);
  Bind(wxEVT_LEFT_DCLICK, &wxPlotCtrl::OnMouse, this);
  Bind(wxEVT_RIGHT_DOWN, &wxPlotCtrl::OnMouse, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxPlotCtrl::OnCaptureLost, this);
  return true;
}

void wxPlotCtrl::Changed() {
  ++optionsVersion_;
  if (GetHandle()) Refresh(false);
}

#define PLOTCTRL_SETTER(Name, member) \
  void wxPlotCtrl::Name(bool v) {     \
    if (member == v) return;          \
    member = v;                       \
    Changed();                        \
  }
PLOTCTRL_SETTER(SetDrawSymbols, drawSymbols_)
PLOTCTRL_SETTER(SetDrawLines, drawLines_)
PLOTCTRL_SETTER(SetDrawGrid, drawGrid_)
PLOTCTRL_SETTER(SetShowKey, showKey_)
PLOTCTRL_SETTER(SetShowXAxis, showXAxis_)
PLOTCTRL_SETTER(SetShowYAxis, showYAxis_)
PLOTCTRL_SETTER(SetShowXAxisLabel, showXLabel_)
PLOTCTRL_SETTER(SetShowYAxisLabel, showYLabel_)
PLOTCTRL_SETTER(SetShowPlotTitle, showTitle_)
PLOTCTRL_SETTER(SetCorrectTicks, correctTicks_)
#undef PLOTCTRL_SETTER

void wxPlotCtrl::SetPlotTitle(const wxString& title) {
  title_ = title;
  Changed();
}

void wxPlotCtrl::SetXAxisLabel(const wxString& label) {
  xLabel_ = label;
  Changed();
}

void wxPlotCtrl::SetYAxisLabel(const wxString& label) {
  yLabel_ = label;
  Changed();
}

void wxPlotCtrl::SendCurveEvent(const wxEventType& type, int index) {
  wxCommandEvent event(type, GetId());
  event.SetEventObject(this);
  event.SetInt(index);
  GetEventHandler()->ProcessEvent(event);
}

bool wxPlotCtrl::AddCurve(const wxPlotCurve& curve, bool select, bool send_event) {
  const int index = model_.AddCurve(curve, select);
  if (index < 0) return false;
  Redraw();
  if (send_event) SendCurveEvent(wxEVT_PLOTCTRL_ADD_CURVE, index);
  return true;
}

bool wxPlotCtrl::DeleteCurve(int index, bool send_event) {
  if (!model_.DeleteCurve(index)) return false;
  Redraw();
  if (send_event) SendCurveEvent(wxEVT_PLOTCTRL_DELETE_CURVE, index);
  return true;
}

bool wxPlotCtrl::MakeCurveVisible(int index, bool /*send_event*/) {
  if (!model_.MakeCurveVisible(index)) return false;
  Redraw();
  return true;
}

bool wxPlotCtrl::SetViewRect(const plotkit::PlotRange& view) {
  if (!model_.SetViewRect(view)) return false;
  Redraw();
  return true;
}

void wxPlotCtrl::Redraw(int /*type*/) {
  // The caller may have changed the values of a curve in place: the next paint draws afresh.
  Changed();
}

bool wxPlotCtrl::CurveShown(const wxPlotCurve& curve) const {
  // A curve in the colour of the plot area only fixes the view (the viewers' range curves).
  const wxGenericPen& pen = curve.GetPen(wxPLOTPEN_NORMAL);
  const wxColour area = GetPlotAreaColour();
  return !(pen.Red() == area.Red() && pen.Green() == area.Green() && pen.Blue() == area.Blue());
}

std::vector<wxString> wxPlotCtrl::KeyEntries() const {
  std::vector<wxString> entries;
  for (int i = 0; i < model_.GetCurveCount(); ++i) {
    const wxPlotCurve* c = model_.GetCurve(i);
    if (!CurveShown(*c)) continue;
    // Each curve by its role as the window named it ("Current", "Minimum", ...); an unnamed one by number.
    entries.push_back(c->GetName().empty() ? wxString::Format("Curve %d", static_cast<int>(entries.size()) + 1)
                                           : c->GetName());
  }
  return entries;
}

void wxPlotCtrl::DrawCurves(wxDC& dc, const plotkit::PlotTransform& transform) {
  // Curves of one-pixel pens are drawn without antialiasing: crisp, in their exact colour, and many
  // times faster to stroke than the smoothed lines of the toolkit's default.
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  const wxAntialiasMode antialias = gc ? gc->GetAntialiasMode() : wxANTIALIAS_NONE;
  if (gc) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  std::vector<std::vector<wxPoint>> lines;
  const int active = model_.GetActiveIndex();
  for (int i = 0; i < model_.GetCurveCount(); ++i) {
    const wxPlotCurve& c = *model_.GetCurve(i);
    const wxGenericPen& gpen = c.GetPen(i == active ? wxPLOTPEN_ACTIVE : wxPLOTPEN_NORMAL);
    const wxPen pen = gpen.GetPen();
    dc.SetPen(pen);
    if (drawLines_) {
      plotkit::CurveToPolylines(c.GetXData(), c.GetYData(), c.GetCount(), transform, lines);
      for (const auto& line : lines) {
        if (line.size() == 1) {
          dc.DrawPoint(line[0]);
          continue;
        }
        // Stroked in short pieces: the toolkit's stroker slows down more than linearly with the
        // length of a path that crosses itself, as a curve reduced to pixel columns does.
        for (size_t from = 0; from + 1 < line.size(); from += kStrokePiece) {
          const size_t count = std::min(kStrokePiece + 1, line.size() - from);
          dc.DrawLines(static_cast<int>(count), line.data() + from);
        }
      }
    }
    if (drawSymbols_ && c.GetCount() * kSymbolSpacing <= transform.area.width * 4) {
      // Small circles at the points, only while they do not merge into a band.
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      int visible = 0;
      for (int k = 0; k < c.GetCount(); ++k) {
        const double px = transform.XToPixel(c.GetX(k)), py = transform.YToPixel(c.GetY(k));
        if (std::isfinite(px) && std::isfinite(py) && transform.area.Contains(wxPoint(int(px), int(py)))) ++visible;
      }
      if (visible * kSymbolSpacing <= transform.area.width) {
        for (int k = 0; k < c.GetCount(); ++k) {
          const double px = transform.XToPixel(c.GetX(k)), py = transform.YToPixel(c.GetY(k));
          if (!std::isfinite(px) || !std::isfinite(py)) continue;
          const wxPoint p(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)));
          if (transform.area.Contains(p)) dc.DrawCircle(p, 2);
        }
      }
    }
  }
  if (gc) gc->SetAntialiasMode(antialias);
}

void wxPlotCtrl::DrawWholePlot(wxDC& dc, const wxSize& size) {
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.Clear();
  dc.SetFont(GetFont().IsOk() ? GetFont() : *wxNORMAL_FONT);
  dc.SetTextForeground(*wxBLACK);
  const plotkit::TextMeasure measure = [&dc](const wxString& s) { return dc.GetTextExtent(s.empty() ? "X" : s); };

  plotkit::PlotLayoutOptions o;
  o.size = size;
  o.showTitle = showTitle_;
  o.showXAxis = showXAxis_;
  o.showYAxis = showYAxis_;
  o.showXLabel = showXLabel_;
  o.showYLabel = showYLabel_;
  o.showKey = showKey_;
  o.title = title_;
  o.xLabel = xLabel_;
  o.yLabel = yLabel_;
  o.keyEntries = KeyEntries();
  const plotkit::PlotRange view = model_.GetViewRect();

  // The y tick texts decide the width of the y axis: measured for an area of about the final height.
  const int roughHeight = std::max(1, size.y - 4 * measure("Xg").y);
  std::vector<double> yTicks = plotkit::ComputeTicks(view.yMin, view.yMax, roughHeight, kYTickSpacing, correctTicks_);
  std::vector<wxString> yTexts;
  for (double v : yTicks) yTexts.push_back(plotkit::FormatTick(v, plotkit::TickStep(yTicks)));
  layout_ = plotkit::ComputePlotLayout(o, yTexts, measure);
  const wxRect& area = layout_.area;
  yTicks = plotkit::ComputeTicks(view.yMin, view.yMax, area.height, kYTickSpacing, correctTicks_);
  const std::vector<double> xTicks =
      plotkit::ComputeTicks(view.xMin, view.xMax, area.width, kXTickSpacing, correctTicks_);
  plotkit::PlotTransform t{view, area};

  dc.SetPen(wxPen(kFrameColour));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(wxRect(area).Inflate(1));

  if (drawGrid_) {
    dc.SetPen(wxPen(kGridColour));
    for (double v : xTicks) {
      const int px = static_cast<int>(std::lround(t.XToPixel(v)));
      if (px > area.x && px < area.GetRight()) dc.DrawLine(px, area.y, px, area.GetBottom() + 1);
    }
    for (double v : yTicks) {
      const int py = static_cast<int>(std::lround(t.YToPixel(v)));
      if (py > area.y && py < area.GetBottom()) dc.DrawLine(area.x, py, area.GetRight() + 1, py);
    }
  }

  {
    wxDCClipper clip(dc, area);
    DrawCurves(dc, t);
  }

  dc.SetPen(*wxBLACK_PEN);
  if (showXAxis_) {
    const double step = plotkit::TickStep(xTicks);
    for (double v : xTicks) {
      const int px = static_cast<int>(std::lround(t.XToPixel(v)));
      dc.DrawLine(px, area.GetBottom() + 1, px, area.GetBottom() + 4);
      const wxString s = plotkit::FormatTick(v, step);
      const wxSize e = dc.GetTextExtent(s);
      dc.DrawText(s, std::clamp(px - e.x / 2, 0, std::max(0, size.x - e.x)), layout_.xAxis.y + 3);
    }
  }
  if (showYAxis_) {
    const double step = plotkit::TickStep(yTicks);
    for (double v : yTicks) {
      const int py = static_cast<int>(std::lround(t.YToPixel(v)));
      dc.DrawLine(area.x - 4, py, area.x - 1, py);
      const wxString s = plotkit::FormatTick(v, step);
      const wxSize e = dc.GetTextExtent(s);
      dc.DrawText(s, area.x - 4 - e.x, std::clamp(py - e.y / 2, 0, std::max(0, size.y - e.y)));
    }
  }
  if (showXLabel_ && !xLabel_.empty()) {
    const wxSize e = dc.GetTextExtent(xLabel_);
    dc.DrawText(xLabel_, layout_.xLabel.x + (layout_.xLabel.width - e.x) / 2, layout_.xLabel.y);
  }
  if (showYLabel_ && !yLabel_.empty()) {
    const wxSize e = dc.GetTextExtent(yLabel_);
    dc.DrawRotatedText(yLabel_, layout_.yLabel.x, layout_.yLabel.y + (layout_.yLabel.height + e.x) / 2, 90);
  }
  if (showTitle_ && !title_.empty()) {
    const wxSize e = dc.GetTextExtent(title_);
    dc.DrawText(title_, std::max(0, (size.x - e.x) / 2), layout_.title.y);
  }

  if (!layout_.key.IsEmpty()) {
    const wxRect& k = layout_.key;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(k);
    int line = 0;
    for (int i = 0; i < model_.GetCurveCount(); ++i) {
      const wxPlotCurve& c = *model_.GetCurve(i);
      if (!CurveShown(c)) continue;
      const int y = k.y + 4 + line * layout_.keyLineHeight;
      dc.SetPen(c.GetPen(i == model_.GetActiveIndex() ? wxPLOTPEN_ACTIVE : wxPLOTPEN_NORMAL).GetPen());
      dc.DrawLine(k.x + 4, y + layout_.keyLineHeight / 2, k.x + 20, y + layout_.keyLineHeight / 2);
      dc.DrawText(o.keyEntries[static_cast<size_t>(line)], k.x + 24, y);
      ++line;
    }
  }
}

wxBitmap wxPlotCtrl::RenderToBitmap() {
  const wxSize size = GetClientSize();
  wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y));
  wxMemoryDC dc(bitmap);
  dc.SetFont(GetFont());
  DrawWholePlot(dc, bitmap.GetSize());
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void wxPlotCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  if (!cache_.IsOk() || cache_.GetSize() != size || cachedVersion_ != model_.GetVersion() ||
      cachedOptions_ != optionsVersion_) {
    cache_ = RenderToBitmap();
    cachedVersion_ = model_.GetVersion();
    cachedOptions_ = optionsVersion_;
  }
  dc.DrawBitmap(cache_, 0, 0);
  if (dragging_) {
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(dragStart_, dragNow_));
  }
  DrawActiveBitmap(&dc);
}

void wxPlotCtrl::DrawActiveBitmap(wxDC*) {}

void wxPlotCtrl::SetAreaMouseFunction(wxPlotCtrlMouse_Type type) {
  areaMouseFunction_ = type;
  if (type != wxPLOTCTRL_MOUSE_ZOOM && dragging_) {
    // A zoom under way is dropped.
    dragging_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh(false);
  }
}

void wxPlotCtrl::OnSize(wxSizeEvent& event) {
  Refresh(false);
  event.Skip();
}

void wxPlotCtrl::OnMouse(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  const wxRect& area = layout_.area;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) {
    if (areaMouseFunction_ == wxPLOTCTRL_MOUSE_ZOOM && area.Contains(p)) {
      dragging_ = true;
      dragStart_ = dragNow_ = p;
      if (!HasCapture()) CaptureMouse();
    }
  } else if (type == wxEVT_MOTION) {
    if (dragging_) {
      dragNow_ = wxPoint(std::clamp(p.x, area.x, area.GetRight()), std::clamp(p.y, area.y, area.GetBottom()));
      Refresh(false);
    }
  } else if (type == wxEVT_LEFT_UP) {
    if (dragging_) {
      dragging_ = false;
      if (HasCapture()) ReleaseMouse();
      dragNow_ = wxPoint(std::clamp(p.x, area.x, area.GetRight()), std::clamp(p.y, area.y, area.GetBottom()));
      const wxRect band(dragStart_, dragNow_);
      if (band.width >= kMinZoomPixels && band.height >= kMinZoomPixels) {
        // The band becomes the view; fitting on new curves stays as the window set it.
        const plotkit::PlotTransform t{model_.GetViewRect(), area};
        plotkit::PlotRange zoom;
        zoom.xMin = t.PixelToX(band.x);
        zoom.xMax = t.PixelToX(band.GetRight());
        zoom.yMin = t.PixelToY(band.GetBottom());
        zoom.yMax = t.PixelToY(band.y);
        SetViewRect(zoom);
      }
      Refresh(false);
    }
  } else if (type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DOWN) {
    // The way back from a zoom: the view of all curves.
    ZoomToFit();
  }
  event.Skip();
}

void wxPlotCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) {
  dragging_ = false;
  Refresh(false);
}
