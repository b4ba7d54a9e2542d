// A bar chart described without a window: categories, series with their values and bar looks, bar type,
// axes, grid and legend. The statistics viewers decide their charts as ChartSpecs; the window turns one
// into the chart kit's objects (BuildChart) and hands it to its panel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace statsview {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};
inline bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(const Rgb& a, const Rgb& b) { return !(a == b); }

// How the bars of one series are drawn.
struct BarLook {
  enum Kind {
    kFill,      // `first` both outlines and fills the bar
    kGradient,  // left to right from `first` to `second`, outlined with the stock white pen
  };
  Kind kind = kFill;
  Rgb first, second;
};

struct SeriesSpec {
  std::string name;
  std::vector<double> values;  // one per category
  BarLook look;
};

struct ChartSpec {
  std::vector<std::string> labels;  // one per category
  // When set, the categories are these in place of `labels`: one list that the charts of a record and
  // the records after it share until the categories change, so that none of them copies it.
  std::shared_ptr<const std::vector<std::string>> sharedLabels;
  const std::vector<std::string>& Labels() const { return sharedLabels ? *sharedLabels : labels; }
  std::vector<SeriesSpec> series;
  bool stacked = false;  // stacked bars, else side by side with no gap between series
  int barWidth = 1;      // pixels
  // Value axis on the left: margins, and fixed bounds or bounds that follow the data.
  int valueMarginMin = 5, valueMarginMax = 0;
  bool fixedBounds = false;
  double minValue = 0, maxValue = 0;
  // Category axis at the bottom.
  int categoryMarginMin = 0, categoryMarginMax = 0;
  bool verticalCategoryLabels = false;
  // true: grid lines of the value axis only; false: the kit's default grid.
  bool valueGridOnly = true;
  // A legend centred at the right edge, on white bordered in black, symbol gap 2, margin 2.
  bool legend = false;
};

}  // namespace statsview
