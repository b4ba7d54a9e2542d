// Plot and chart kit: pens and curve data (wxGenericPen, wxPlotCurve, wxPlotData).
// Curve data of the plot control: pens, curves and the point arrays they draw.
#include "wxPlotData.h"

#include <cmath>

void wxGenericPen::Create(const wxColour& colour, int width, int style, wxPenCap cap, wxPenJoin join) {
  red_ = colour.IsOk() ? colour.Red() : 0;
  green_ = colour.IsOk() ? colour.Green() : 0;
  blue_ = colour.IsOk() ? colour.Blue() : 0;
  width_ = width < 0 ? 0 : width;
  style_ = style;
  cap_ = cap;
  join_ = join;
}

wxPen wxGenericPen::GetPen() const {
  wxPen pen(GetColour(), width_, static_cast<wxPenStyle>(style_));
  pen.SetCap(cap_);
  pen.SetJoin(join_);
  return pen;
}

wxGenericPen wxPlotCurve::DefaultPen(wxPlotPen_Type type) {
  switch (type) {
    case wxPLOTPEN_ACTIVE:
      return wxGenericPen(wxColour(0, 0, 255));
    case wxPLOTPEN_SELECTED:
      return wxGenericPen(wxColour(255, 0, 0));
    default:
      return wxGenericPen(wxColour(0, 0, 0));
  }
}

wxPlotCurve::wxPlotCurve() {
  for (int t = 0; t < wxPLOTPEN_MAXTYPE; ++t) pens_[t] = DefaultPen(static_cast<wxPlotPen_Type>(t));
}

bool wxPlotCurve::Ok() const { return data_ && data_->count > 0 && data_->x && data_->y; }

int wxPlotCurve::GetCount() const { return Ok() ? data_->count : 0; }

double wxPlotCurve::GetX(int i) const { return (Ok() && i >= 0 && i < data_->count) ? data_->x[i] : 0.0; }

double wxPlotCurve::GetY(int i) const { return (Ok() && i >= 0 && i < data_->count) ? data_->y[i] : 0.0; }

const double* wxPlotCurve::GetXData() const { return Ok() ? data_->x : nullptr; }

const double* wxPlotCurve::GetYData() const { return Ok() ? data_->y : nullptr; }

void wxPlotCurve::SetPen(wxPlotPen_Type type, const wxGenericPen& pen) {
  if (type >= 0 && type < wxPLOTPEN_MAXTYPE) pens_[type] = pen;
}

const wxGenericPen& wxPlotCurve::GetPen(wxPlotPen_Type type) const {
  return pens_[(type >= 0 && type < wxPLOTPEN_MAXTYPE) ? type : wxPLOTPEN_NORMAL];
}

bool wxPlotData::Create(int points, bool /*zero*/) {
  Destroy();
  if (points < 1) return false;
  auto store = std::make_shared<plotkit::PlotDataStore>();
  // Values of a curve of its own always start at (0, 0): nothing uninitialised is ever drawn.
  store->ownX.assign(static_cast<size_t>(points), 0.0);
  store->ownY.assign(static_cast<size_t>(points), 0.0);
  store->x = store->ownX.data();
  store->y = store->ownY.data();
  store->count = points;
  data_ = std::move(store);
  return true;
}

bool wxPlotData::Create(double* x, double* y, int points, bool static_data) {
  Destroy();
  if (points < 1 || !x || !y) return false;
  auto store = std::make_shared<plotkit::PlotDataStore>();
  store->count = points;
  store->isStatic = static_data;
  if (static_data) {
    store->x = x;
    store->y = y;
  } else {
    store->ownX.assign(x, x + points);
    store->ownY.assign(y, y + points);
    store->x = store->ownX.data();
    store->y = store->ownY.data();
  }
  data_ = std::move(store);
  return true;
}

void wxPlotData::Destroy() { data_.reset(); }

bool wxPlotData::SetValue(int index, double x, double y) {
  if (!Ok() || index < 0 || index >= data_->count) return false;
  data_->x[index] = x;
  data_->y[index] = y;
  return true;
}

double wxPlotData::GetAverage(int start, int count) const {
  if (!Ok() || start < 0 || start >= data_->count) return 0.0;
  int end = data_->count;
  if (count >= 0 && count < end - start) end = start + count;
  if (end <= start) return 0.0;
  double sum = 0.0;
  for (int i = start; i < end; ++i) sum += data_->y[i];
  return sum / (end - start);
}
