// Plot and chart kit: the display-free layout of a bar chart (chartkit::).
// Where every part of a bar chart goes, computed without a window.
#include "ChartGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace chartkit {

namespace {
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

int Px(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8)));
}
}  // namespace

bool DataBounds(const CategorySimpleDataset& ds, const BarType& type, double& lo, double& hi) {
  const unsigned int n = ds.GetCount(), ns = ds.GetSerieCount();
  if (n == 0 || ns == 0) return false;
  const double base = Finite(type.GetBase());
  lo = hi = base;
  for (unsigned int i = 0; i < n; ++i) {
    double sum = base;
    for (unsigned int s = 0; s < ns; ++s) {
      const double v = Finite(ds.GetValue(i, s));
      if (type.IsStacked()) {
        sum += v;
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
      } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  }
  return true;
}

void AxisBounds(const NumberAxis& axis, bool haveData, double dataLo, double dataHi, double& lo, double& hi) {
  if (axis.HasFixedBounds()) {
    lo = Finite(axis.GetFixedMin());
    hi = Finite(axis.GetFixedMax());
    if (!(hi > lo)) hi = lo + 1.0;
    return;
  }
  lo = haveData ? Finite(dataLo) : 0.0;
  hi = haveData ? Finite(dataHi) : 1.0;
  if (!(hi > lo)) hi = lo + 1.0;
  // Round labels: the gap between two labels is 1, 1.5, 2, 2.5, 3, 4, 5 or 6 times a power of ten (a whole
  // number for whole-number labels), the lowest label a multiple of it, and the least such gap whose
  // labels cover the data is taken.
  const double gaps = std::max(1u, axis.GetLabelCount() - 1);
  const double raw = (hi - lo) / gaps;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  if (axis.HasIntegerValues()) power = std::max(power, 1.0);
  for (int decade = 0; decade < 4 && std::isfinite(power) && power > 0.0; ++decade, power *= 10.0) {
    for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0}) {
      const double step = m * power;
      if (step < raw * (1 - 1e-9)) continue;
      if (axis.HasIntegerValues() && (step < 1.0 || std::fabs(step - std::round(step)) > 1e-9)) continue;
      const double first = std::floor(lo / step + 1e-9) * step;
      const double last = first + gaps * step;
      if (last < hi - step * 1e-9) continue;
      lo = first;
      hi = last;
      return;
    }
  }
  // No round gap (values too far apart for the arithmetic): the data range as it is.
}

std::vector<double> AxisLabelValues(double lo, double hi, unsigned int count) {
  std::vector<double> values;
  if (count < 2) count = 2;
  for (unsigned int i = 0; i < count; ++i) values.push_back(lo + (hi - lo) * i / (count - 1));
  return values;
}

wxString AxisLabelText(const NumberAxis& axis, double value) {
  if (axis.HasIntegerValues()) {
    const double r = std::round(value);
    return wxString::Format("%.0f", r == 0.0 ? 0.0 : r);
  }
  return wxString::Format("%g", std::fabs(value) < 1e-12 ? 0.0 : value);
}

ChartLayout LayoutChart(const Chart& chart, const wxSize& size, const TextMeasure& measure) {
  ChartLayout L;
  const int pad = 4;
  const int lineH = std::max(1, measure("Xg").y);
  int top = pad, bottom = size.y - pad, left = pad, right = size.x - pad;
  if (!chart.GetTitle().empty()) {
    L.title = wxRect(left, top, std::max(0, right - left), lineH);
    top += lineH + pad;
  }
  const auto* plot = dynamic_cast<const AxisPlot*>(chart.GetPlot());
  if (!plot) return L;
  const auto* ds = dynamic_cast<const CategorySimpleDataset*>(plot->GetDataset(0));
  const auto* vaxis = dynamic_cast<const NumberAxis*>(plot->GetDatasetVerticalAxis(0));
  const auto* caxis = dynamic_cast<const CategoryAxis*>(plot->GetDatasetHorizontalAxis(0));
  const auto* renderer = ds ? dynamic_cast<const BarRenderer*>(ds->GetRenderer()) : nullptr;
  if (!ds || !vaxis || !caxis || !renderer || !renderer->GetBarType()) return L;
  const BarType& type = *renderer->GetBarType();
  L.drawable = true;
  // Half a line above the area, so that the top value label is not cut.
  top += lineH / 2;
  const unsigned int n = ds->GetCount(), ns = ds->GetSerieCount();

  // Legend: its width is taken from the right (or left) side of the chart; placed up and down later.
  const Legend* legend = plot->GetLegend();
  int legendW = 0, legendH = 0;
  const int symbol = std::max(1, lineH - 4);
  if (legend && ns > 0) {
    int widest = 0;
    for (unsigned int s = 0; s < ns; ++s) widest = std::max(widest, measure(ds->GetSerieName(s)).x);
    legendW = 2 * legend->GetMargin() + symbol + legend->GetSymbolTextGap() + widest;
    legendH = 2 * legend->GetMargin() + static_cast<int>(ns) * lineH;
    if (legend->GetHorizPosition() & wxRIGHT) {
      L.legend = wxRect(right - legendW, 0, legendW, legendH);
      right -= legendW + pad;
    } else if (legend->GetHorizPosition() & wxLEFT) {
      L.legend = wxRect(left, 0, legendW, legendH);
      left += legendW + pad;
    } else {
      L.legend = wxRect((size.x - legendW) / 2, 0, legendW, legendH);
    }
  }

  // Value axis: bounds, labels and the width of their texts.
  double dataLo = 0.0, dataHi = 1.0;
  const bool haveData = DataBounds(*ds, type, dataLo, dataHi);
  AxisBounds(*vaxis, haveData, dataLo, dataHi, L.valueLo, L.valueHi);
  L.valueLabels = AxisLabelValues(L.valueLo, L.valueHi, vaxis->GetLabelCount());
  int valueTextW = 0;
  for (double v : L.valueLabels) {
    L.valueTexts.push_back(AxisLabelText(*vaxis, v));
    valueTextW = std::max(valueTextW, measure(L.valueTexts.back()).x);
  }
  const int valueAxisW = valueTextW + 6;
  left += valueAxisW;

  // Categories: centres across the area, between the axis' margins.
  const double x0 = left + caxis->GetMarginMin();
  const double len = std::max(0, right - left - caxis->GetMarginMin() - caxis->GetMarginMax());
  const double step = n ? len / n : 0.0;
  auto centre = [&](unsigned int i) { return x0 + (i + 0.5) * step; };

  // Labels that fit: one is left out when it would touch the one before it. Texts are measured only
  // for labels that pass the position test, so a chart of many categories measures few.
  L.verticalCategoryText = caxis->GetVerticalLabelText();
  int lastEnd = INT_MIN / 2;
  int tallest = 0;
  for (unsigned int i = 0; i < n; ++i) {
    const wxString& name = ds->GetName(i);
    if (name.empty()) continue;
    const int c = Px(centre(i));
    if (L.verticalCategoryText) {
      const int half = lineH / 2;
      if (c - half <= lastEnd) continue;
      const wxSize e = measure(name);
      lastEnd = c - half + e.y + 1;
      tallest = std::max(tallest, e.x);
      L.categoryLabels.push_back({i, name, wxPoint(c - half, 0), e});
    } else {
      if (c <= lastEnd) continue;
      const wxSize e = measure(name);
      if (c - e.x / 2 <= lastEnd) continue;
      lastEnd = c - e.x / 2 + e.x + 3;
      tallest = std::max(tallest, e.y);
      L.categoryLabels.push_back({i, name, wxPoint(c - e.x / 2, 0), e});
    }
  }
  const int categoryAxisH = 4 + tallest;
  bottom -= categoryAxisH;
  L.area = wxRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
  L.valueAxis = wxRect(left - valueAxisW, L.area.y, valueAxisW, L.area.height);
  L.categoryAxis = wxRect(L.area.x, L.area.GetBottom() + 1, L.area.width, categoryAxisH);
  for (CategoryLabel& label : L.categoryLabels) {
    // Text written upwards ends 4 pixels below the area; text across starts there.
    label.position.y = L.area.GetBottom() + 1 + 4 + (L.verticalCategoryText ? label.extent.x : 0);
    if (plot->GetDrawGridHorizontal()) L.categoryGridX.push_back(Px(centre(label.category)));
  }
  L.gridValue = plot->GetDrawGridVertical();

  // Values to pixel rows, between the value axis' margins.
  const double yBottom = L.area.GetBottom() - vaxis->GetMarginMin();
  const double yLen = std::max(1, L.area.height - 1 - vaxis->GetMarginMin() - vaxis->GetMarginMax());
  auto Y = [&](double v) {
    v = std::clamp(Finite(v), L.valueLo - (L.valueHi - L.valueLo), L.valueHi + (L.valueHi - L.valueLo));
    return yBottom - (v - L.valueLo) / (L.valueHi - L.valueLo) * yLen;
  };
  for (double v : L.valueLabels) L.valueLabelY.push_back(Px(Y(v)));

  // Bars. Where categories are denser than pixels, each pixel column shows one: side by side the
  // value of each series farthest from the base, stacked the category of the tallest stack.
  const int w = std::max(1, type.GetBarWidth());
  const int gap = type.IsStacked() ? 0 : type.GetSerieGap();
  const double base = Finite(type.GetBase());
  L.reduced = n > 0 && step < 1.0;
  auto addBar = [&](unsigned int s, unsigned int i, int x, double from, double to) {
    const int a = Px(Y(from)), b = Px(Y(to));
    if (a == b) return;
    L.bars.push_back({s, i, wxRect(x, std::min(a, b), w, std::abs(a - b))});
  };
  auto drawGroup = [&](unsigned int firstCat, unsigned int endCat, double c) {
    if (ns == 0) return;
    if (type.IsStacked()) {
      unsigned int pick = firstCat;
      double tallestStack = -1.0;
      for (unsigned int i = firstCat; i < endCat; ++i) {
        double h = 0.0;
        for (unsigned int s = 0; s < ns; ++s) h += std::fabs(Finite(ds->GetValue(i, s)));
        if (h > tallestStack) {
          tallestStack = h;
          pick = i;
        }
      }
      const int x = Px(c - w / 2.0);
      double sum = base;
      for (unsigned int s = 0; s < ns; ++s) {
        const double v = Finite(ds->GetValue(pick, s));
        addBar(s, pick, x, sum, sum + v);
        sum += v;
      }
    } else {
      const double groupW = static_cast<double>(ns) * w + static_cast<double>(ns - 1) * gap;
      const int xl = Px(c - groupW / 2.0);
      for (unsigned int s = 0; s < ns; ++s) {
        unsigned int pick = firstCat;
        double farthest = -1.0;
        for (unsigned int i = firstCat; i < endCat; ++i) {
          const double d = std::fabs(Finite(ds->GetValue(i, s)) - base);
          if (d > farthest) {
            farthest = d;
            pick = i;
          }
        }
        addBar(s, pick, xl + static_cast<int>(s) * (w + gap), base, Finite(ds->GetValue(pick, s)));
      }
    }
  };
  if (!L.reduced) {
    for (unsigned int i = 0; i < n; ++i) drawGroup(i, i + 1, centre(i));
  } else {
    unsigned int start = 0;
    long column = static_cast<long>(std::floor(centre(0)));
    for (unsigned int i = 1; i <= n; ++i) {
      const long col = i < n ? static_cast<long>(std::floor(centre(i))) : column + 1;
      if (col == column) continue;
      drawGroup(start, i, column + 0.5);
      start = i;
      column = col;
    }
  }

  // Legend, up and down, and its entries.
  if (legendW > 0) {
    const int v = legend->GetVertPosition();
    if (v & wxTOP)
      L.legend.y = L.area.y;
    else if (v & wxBOTTOM)
      L.legend.y = L.area.GetBottom() + 1 - legendH;
    else
      L.legend.y = L.area.y + (L.area.height - legendH) / 2;
    for (unsigned int s = 0; s < ns; ++s) {
      const int rowY = L.legend.y + legend->GetMargin() + static_cast<int>(s) * lineH;
      LegendEntry e;
      e.serie = s;
      e.symbol = wxRect(L.legend.x + legend->GetMargin(), rowY + (lineH - symbol) / 2, symbol, symbol);
      e.textPosition = wxPoint(e.symbol.GetRight() + 1 + legend->GetSymbolTextGap(), rowY);
      L.legendEntries.push_back(e);
    }
  }
  return L;
}

}  // namespace chartkit
