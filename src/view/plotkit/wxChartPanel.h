// Plot and chart kit: the window that shows a chart (wxChartPanel).
// The window that shows one chart: it owns the chart and frees it when given the next one.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include "Chart.h"

class wxChartPanel : public wxWindow {
 public:
  wxChartPanel();
  wxChartPanel(wxWindow* parent, wxWindowID id = wxID_ANY, Chart* chart = nullptr, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~wxChartPanel() override;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  // Takes `chart`, frees the chart shown before (once; giving the same chart again keeps it) and
  // redraws. A null chart leaves the panel empty.
  void SetChart(Chart* chart);
  Chart* GetChart() const { return chart_; }

  // The panel as it shows now, drawn into a new bitmap of its client size.
  wxBitmap RenderToBitmap();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);

  Chart* chart_ = nullptr;
  // The last drawing, reused while neither the chart nor the size changed.
  wxBitmap cache_;
  bool cacheValid_ = false;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxChartPanel);
};
