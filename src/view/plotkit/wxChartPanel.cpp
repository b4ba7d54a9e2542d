// Plot and chart kit: the window that shows a chart (wxChartPanel).
// The window that shows one chart.
#include "wxChartPanel.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxChartPanel, wxWindow);

wxChartPanel::wxChartPanel() = default;

// Create runs first so the window exists before SetChart asks it to redraw.
wxChartPanel::wxChartPanel(wxWindow* parent, wxWindowID id, Chart* chart, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, pos, size);
  SetChart(chart);
}

wxChartPanel::~wxChartPanel() { delete chart_; }

bool wxChartPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  // The paint handler covers the whole client area with the cached bitmap, so the background is
  // not erased first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE, "wxChartPanel")) return false;
  Bind(wxEVT_PAINT, &wxChartPanel::OnPaint, this);
  Bind(wxEVT_SIZE, &wxChartPanel::OnSize, this);
  return true;
}

void wxChartPanel::SetChart(Chart* chart) {
  if (chart != chart_) {
    delete chart_;
    chart_ = chart;
  }
  cacheValid_ = false;
  // After the default constructor and before Create there is no native window yet to refresh.
  if (GetHandle()) Refresh(false);
}

wxBitmap wxChartPanel::RenderToBitmap() {
  const wxSize size = GetClientSize();
  // A bitmap needs a positive size, so a collapsed panel still gets a 1 by 1 one.
  wxBitmap bitmap(std::max(1, size.x), std::max(1, size.y));
  wxMemoryDC dc(bitmap);
  dc.SetFont(GetFont());
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  if (chart_) chart_->Draw(dc, wxRect(bitmap.GetSize()));
  // The bitmap is deselected from the memory DC before it is returned and drawn elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

void wxChartPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Redraws when the chart changed, no bitmap exists yet, or the client size differs from the
  // cached one.
  if (!cacheValid_ || !cache_.IsOk() || cache_.GetSize() != size) {
    cache_ = RenderToBitmap();
    cacheValid_ = true;
  }
  dc.DrawBitmap(cache_, 0, 0);
}

void wxChartPanel::OnSize(wxSizeEvent& event) {
  cacheValid_ = false;
  Refresh(false);
  // Skip lets the default size handling run too.
  event.Skip();
}
