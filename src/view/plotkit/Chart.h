// Plot and chart kit: the bar chart objects (datasets, bar types, renderer, axes, legend, plot, Chart).
// The bar charts of the measurement windows: category datasets, bar types and their renderer, the
// look of bars and boxes, axes, legend, bar plot and chart. Ownership runs downwards: a chart owns its
// plot, the plot its axes, datasets and legend, a dataset its renderer, a renderer its bar type and
// bar looks. Datasets keep copies of their labels and values.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/string.h>

// How an area (a bar, the legend's background, a legend symbol) is drawn.
class AreaDraw {
 public:
  virtual ~AreaDraw() = default;
  virtual void Draw(wxDC& dc, const wxRect& rect) const = 0;
  // The colour that stands for this look in a legend and in tests.
  virtual wxColour GetMainColour() const = 0;
};

// A plain area: a border pen and a fill brush.
class FillAreaDraw : public AreaDraw {
 public:
  FillAreaDraw(wxColour borderColour = wxColour(0, 0, 0), wxColour fillColour = wxColour(255, 255, 255));
  FillAreaDraw(wxPen borderPen, wxBrush fillBrush);
  void Draw(wxDC& dc, const wxRect& rect) const override;
  wxColour GetMainColour() const override { return fillColour_; }
  wxColour GetBorderColour() const { return borderColour_; }

 private:
  wxColour borderColour_, fillColour_;
  int borderWidth_ = 1;
  bool transparentFill_ = false;
};

// A linear gradient from one colour to another (towards `direction`, e.g. wxEAST: left to right),
// outlined with a pen.
//
// An area's pixels depend only on its size, and along the gradient every line is the same but for the
// outline's ends: a bar is copied from a picture the toolkit filled and outlined off screen once for
// its size across the gradient and any length, the same pixels at a fraction of the cost (the
// statistics charts draw a thousand such bars per record). The pictures kept are bounded by their
// pixels (a few MiB), whatever the number of sizes drawn.
class GradientAreaDraw : public AreaDraw {
 public:
  GradientAreaDraw(wxPen borderPen, wxColour colour1, wxColour colour2, wxDirection direction = wxEAST);
  void Draw(wxDC& dc, const wxRect& rect) const override;
  // The pixels of the pictures kept for all gradient areas, counted from the pictures themselves.
  static size_t PicturePixelsHeld();
  wxColour GetMainColour() const override { return colour2_; }
  wxColour GetColour1() const { return colour1_; }
  wxColour GetColour2() const { return colour2_; }
  wxDirection GetDirection() const { return direction_; }

 private:
  // The toolkit's gradient fill and outline.
  void DrawFilled(wxDC& dc, const wxRect& rect) const;

  wxColour borderColour_;
  int borderWidth_ = 1;
  bool noBorder_ = false;
  wxColour colour1_, colour2_;
  wxDirection direction_;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
};

// How the bars of the series share a category: side by side or stacked. Widths are in pixels; a
// width below one pixel is drawn one pixel wide.
class BarType {
 public:
  BarType(int barWidth, double base) : barWidth_(barWidth), base_(base) {}
  virtual ~BarType() = default;
  int GetBarWidth() const { return barWidth_; }
  double GetBase() const { return base_; }
  virtual bool IsStacked() const = 0;
  virtual int GetSerieGap() const { return 0; }

 private:
  int barWidth_;
  double base_;
};

// The series of a category side by side, `serieGap` pixels apart, each bar from `base` to its value.
class NormalBarType : public BarType {
 public:
  NormalBarType(int barWidth, int serieGap = 0, double base = 0.0) : BarType(barWidth, base), serieGap_(serieGap) {}
  bool IsStacked() const override { return false; }
  int GetSerieGap() const override { return serieGap_; }

 private:
  int serieGap_;
};

// The series of a category stacked on each other, the first one on `base`.
class StackedBarType : public BarType {
 public:
  StackedBarType(int barWidth, double base = 0.0) : BarType(barWidth, base) {}
  bool IsStacked() const override { return true; }
};

// Draws the bars of a dataset: owns its bar type and the look of each series.
class BarRenderer : public Renderer {
 public:
  explicit BarRenderer(BarType* barType);
  ~BarRenderer() override;
  BarRenderer(const BarRenderer&) = delete;
  BarRenderer& operator=(const BarRenderer&) = delete;

  // Takes the look of series `serie`; a look given before for it is freed.
  void SetBarDraw(unsigned int serie, AreaDraw* barDraw);
  // The look of series `serie` (a grey fill when none was given).
  const AreaDraw* GetBarDraw(unsigned int serie) const;
  const BarType* GetBarType() const { return barType_.get(); }

 private:
  std::unique_ptr<BarType> barType_;
  std::vector<std::unique_ptr<AreaDraw>> barDraws_;
  FillAreaDraw defaultDraw_;
};

// Data of a chart; owns its renderer.
class Dataset {
 public:
  Dataset() = default;
  virtual ~Dataset();
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  void SetRenderer(Renderer* renderer);
  Renderer* GetRenderer() const { return renderer_; }

  virtual unsigned int GetSerieCount() const = 0;
  virtual wxString GetSerieName(unsigned int serie) const = 0;

 private:
  Renderer* renderer_ = nullptr;
};

// Labelled categories and series of one value per category; labels and values are copied.
class CategorySimpleDataset : public Dataset {
 public:
  CategorySimpleDataset(wxString* names, unsigned int count);
  // Over category names that other datasets may share (not copied).
  explicit CategorySimpleDataset(std::shared_ptr<const std::vector<wxString>> names);

  // A series named `name` of `count` values; a category past its last value counts as 0, values
  // past the last category are not kept.
  void AddSerie(const wxString& name, double* values, unsigned int count);

  unsigned int GetCount() const { return static_cast<unsigned int>(names_->size()); }
  // Empty past the last category. By reference: a chart of 65,535 categories asks for every name.
  const wxString& GetName(unsigned int index) const;
  unsigned int GetSerieCount() const override { return static_cast<unsigned int>(series_.size()); }
  wxString GetSerieName(unsigned int serie) const override;
  double GetValue(unsigned int index, unsigned int serie) const;

 private:
  struct Serie {
    wxString name;
    std::vector<double> values;
  };
  std::shared_ptr<const std::vector<wxString>> names_;  // never null
  std::vector<Serie> series_;
};

enum AXIS_LOCATION { AXIS_LEFT = 1, AXIS_RIGHT = 2, AXIS_TOP = 3, AXIS_BOTTOM = 4 };

class Axis {
 public:
  explicit Axis(AXIS_LOCATION location) : location_(location) {}
  virtual ~Axis() = default;
  AXIS_LOCATION GetLocation() const { return location_; }
  bool IsVertical() const { return location_ == AXIS_LEFT || location_ == AXIS_RIGHT; }
  // Room in pixels kept free at the low and the high end of the axis.
  void SetMargins(int marginMin, int marginMax) {
    marginMin_ = marginMin < 0 ? 0 : marginMin;
    marginMax_ = marginMax < 0 ? 0 : marginMax;
  }
  int GetMarginMin() const { return marginMin_; }
  int GetMarginMax() const { return marginMax_; }

 private:
  AXIS_LOCATION location_;
  int marginMin_ = 0, marginMax_ = 0;
};

// An axis with texts at its ticks.
class LabelAxis : public Axis {
 public:
  using Axis::Axis;
  // Texts written upwards instead of across.
  void SetVerticalLabelText(bool vertical) { verticalLabelText_ = vertical; }
  bool GetVerticalLabelText() const { return verticalLabelText_; }

 private:
  bool verticalLabelText_ = false;
};

// The value axis: fixed bounds or bounds that follow the data.
class NumberAxis : public LabelAxis {
 public:
  using LabelAxis::LabelAxis;
  void SetFixedBounds(double minValue, double maxValue);
  bool HasFixedBounds() const { return fixedBounds_; }
  double GetFixedMin() const { return fixedMin_; }
  double GetFixedMax() const { return fixedMax_; }
  // Labels written as whole numbers; bounds that follow the data then fall on whole labels.
  void IntegerValues(bool integer = true) { integerValues_ = integer; }
  bool HasIntegerValues() const { return integerValues_; }
  // Number of value labels, the two ends included (at least 2).
  void SetLabelCount(unsigned int count) { labelCount_ = count < 2 ? 2 : count; }
  unsigned int GetLabelCount() const { return labelCount_; }

 private:
  bool fixedBounds_ = false;
  double fixedMin_ = 0.0, fixedMax_ = 0.0;
  bool integerValues_ = false;
  unsigned int labelCount_ = 5;
};

// The axis of the categories, one label each; labels that would overlap are left out.
class CategoryAxis : public LabelAxis {
 public:
  using LabelAxis::LabelAxis;
};

// The key of the series: a box with one symbol and name per series.
class Legend {
 public:
  // Positions are wxTOP / wxCENTER / wxBOTTOM and wxLEFT / wxCENTER / wxRIGHT.
  Legend(int vertPosition, int horizPosition, AreaDraw* background = nullptr, int symbolTextGap = 2, int margin = 2);
  ~Legend();
  Legend(const Legend&) = delete;
  Legend& operator=(const Legend&) = delete;
  int GetVertPosition() const { return vertPosition_; }
  int GetHorizPosition() const { return horizPosition_; }
  const AreaDraw* GetBackground() const { return background_; }
  int GetSymbolTextGap() const { return symbolTextGap_; }
  int GetMargin() const { return margin_; }

 private:
  int vertPosition_, horizPosition_;
  AreaDraw* background_;
  int symbolTextGap_, margin_;
};

class Plot {
 public:
  virtual ~Plot() = default;
};

// A plot with axes: owns its axes, datasets and legend.
class AxisPlot : public Plot {
 public:
  AxisPlot() = default;
  ~AxisPlot() override;
  AxisPlot(const AxisPlot&) = delete;
  AxisPlot& operator=(const AxisPlot&) = delete;

  void AddAxis(Axis* axis);
  void AddDataset(Dataset* dataset);
  // Links dataset `dataset` to the horizontal (vertical) axis numbered `axis` among the horizontal
  // (vertical) axes, in the order they were added.
  void LinkDataHorizontalAxis(unsigned int dataset, unsigned int axis);
  void LinkDataVerticalAxis(unsigned int dataset, unsigned int axis);
  // Grid lines at the labels of the vertical axis, and at those of the horizontal axis.
  void SetDrawGrid(bool drawGridVertical, bool drawGridHorizontal) {
    drawGridVertical_ = drawGridVertical;
    drawGridHorizontal_ = drawGridHorizontal;
  }
  bool GetDrawGridVertical() const { return drawGridVertical_; }
  bool GetDrawGridHorizontal() const { return drawGridHorizontal_; }
  void SetLegend(Legend* legend);

  const Legend* GetLegend() const { return legend_; }
  unsigned int GetDatasetCount() const { return static_cast<unsigned int>(datasets_.size()); }
  Dataset* GetDataset(unsigned int index) const { return index < datasets_.size() ? datasets_[index] : nullptr; }
  // The axes a dataset is drawn against (the first of each direction when it was not linked).
  Axis* GetDatasetHorizontalAxis(unsigned int dataset) const;
  Axis* GetDatasetVerticalAxis(unsigned int dataset) const;

 private:
  std::vector<Axis*> horizontalAxes_, verticalAxes_;
  std::vector<Dataset*> datasets_;
  std::vector<unsigned int> horizontalLinks_, verticalLinks_;
  Legend* legend_ = nullptr;
  bool drawGridVertical_ = true, drawGridHorizontal_ = true;
};

// Bars of a category dataset over a category axis against a number axis.
class BarPlot : public AxisPlot {
 public:
  BarPlot() = default;
};

// A plot with its title; owns the plot.
class Chart {
 public:
  Chart(Plot* plot, const wxString& title = wxEmptyString);
  ~Chart();
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  Plot* GetPlot() const { return plot_; }
  const wxString& GetTitle() const { return title_; }

  // Draws the chart into `rect` of `dc`.
  void Draw(wxDC& dc, const wxRect& rect) const;

 private:
  Plot* plot_;
  wxString title_;
};
