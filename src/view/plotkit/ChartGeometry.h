// Plot and chart kit: the display-free layout of a bar chart (chartkit::).
// Where every part of a bar chart goes, computed without a window: title, value axis and its labels,
// categories and the labels that fit, bars (reduced to one per pixel column when categories are denser
// than pixels), legend.
#pragma once

#include <functional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Chart.h"

namespace chartkit {

// Measures a text in pixels (a device context when drawing, a fixed-width rule in tests).
using TextMeasure = std::function<wxSize(const wxString&)>;

// The lowest and highest value a bar reaches, the base included: side by side the values themselves,
// stacked the running sums of each category. False without any category or series.
bool DataBounds(const CategorySimpleDataset& dataset, const BarType& barType, double& lo, double& hi);

// The value axis' bounds: fixed, or from the data widened to round labels (the gap between labels 1,
// 1.5, 2, 2.5, 3, 4, 5 or 6 times a power of ten, a whole number for whole-number labels, the lowest
// label a multiple of it); a range of no size grows to one unit first.
void AxisBounds(const NumberAxis& axis, bool haveData, double dataLo, double dataHi, double& lo, double& hi);

// The values of the axis' labels, `count` of them from lo to hi.
std::vector<double> AxisLabelValues(double lo, double hi, unsigned int count);
wxString AxisLabelText(const NumberAxis& axis, double value);

struct BarRect {
  unsigned int serie;
  unsigned int category;  // for a reduced column: the category it shows
  wxRect rect;
};

struct CategoryLabel {
  unsigned int category;
  wxString text;
  wxPoint position;  // top left for text across; for text upwards the bottom left (rotation anchor)
  wxSize extent;     // of the text as written across
};

struct LegendEntry {
  unsigned int serie;
  wxRect symbol;
  wxPoint textPosition;
};

struct ChartLayout {
  bool drawable = false;  // a bar plot with a category dataset, a number axis and a category axis
  wxRect title, area, valueAxis, categoryAxis, legend;
  double valueLo = 0.0, valueHi = 1.0;
  std::vector<double> valueLabels;
  std::vector<wxString> valueTexts;
  std::vector<int> valueLabelY;  // pixel row of each value label
  bool verticalCategoryText = false;
  std::vector<CategoryLabel> categoryLabels;
  std::vector<int> categoryGridX;
  bool gridValue = false;
  std::vector<BarRect> bars;
  std::vector<LegendEntry> legendEntries;
  bool reduced = false;  // categories were denser than pixels
};

// Lays out `chart` in a rectangle of `size`.
ChartLayout LayoutChart(const Chart& chart, const wxSize& size, const TextMeasure& measure);

}  // namespace chartkit
