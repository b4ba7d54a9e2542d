// Plot and chart kit: pens and curve data (wxGenericPen, wxPlotCurve, wxPlotData).
// Curve data of the plot control: pens, curves and the point arrays they draw, without any window.
#pragma once

#include <memory>
#include <vector>

#include <wx/colour.h>
#include <wx/pen.h>
#include <wx/string.h>

// A pen described by value (colour, width, style, cap and join), turned into a wxPen when drawing.
class wxGenericPen {
 public:
  wxGenericPen() = default;
  explicit wxGenericPen(const wxColour& colour, int width = 1, int style = wxPENSTYLE_SOLID,
                        wxPenCap cap = wxCAP_ROUND, wxPenJoin join = wxJOIN_ROUND) {
    Create(colour, width, style, cap, join);
  }

  void Create(const wxColour& colour, int width = 1, int style = wxPENSTYLE_SOLID, wxPenCap cap = wxCAP_ROUND,
              wxPenJoin join = wxJOIN_ROUND);

  unsigned char Red() const { return red_; }
  unsigned char Green() const { return green_; }
  unsigned char Blue() const { return blue_; }
  wxColour GetColour() const { return wxColour(red_, green_, blue_); }
  int GetWidth() const { return width_; }
  int GetStyle() const { return style_; }
  wxPenCap GetCap() const { return cap_; }
  wxPenJoin GetJoin() const { return join_; }
  wxPen GetPen() const;

  bool operator==(const wxGenericPen& o) const {
    return red_ == o.red_ && green_ == o.green_ && blue_ == o.blue_ && width_ == o.width_ && style_ == o.style_ &&
           cap_ == o.cap_ && join_ == o.join_;
  }

 private:
  // Kept as plain numbers so that a pen can be made and compared before the toolkit has a display.
  unsigned char red_ = 0, green_ = 0, blue_ = 0;
  int width_ = 1;
  int style_ = wxPENSTYLE_SOLID;
  wxPenCap cap_ = wxCAP_ROUND;
  wxPenJoin join_ = wxJOIN_ROUND;
};

// Which of a curve's pens: the one of an ordinary curve, of the active curve, of selected points.
enum wxPlotPen_Type {
  wxPLOTPEN_NORMAL = 0,
  wxPLOTPEN_ACTIVE,
  wxPLOTPEN_SELECTED,
  wxPLOTPEN_MAXTYPE
};

namespace plotkit {
// The points of one curve: either a view on arrays that the caller owns (never copied nor freed here)
// or arrays of its own.
struct PlotDataStore {
  double* x = nullptr;
  double* y = nullptr;
  int count = 0;
  bool isStatic = false;
  std::vector<double> ownX, ownY;
};
}  // namespace plotkit

// A curve of the plot control: its pens and a shared reference to its points. Copies share the points.
class wxPlotCurve {
 public:
  wxPlotCurve();
  virtual ~wxPlotCurve() = default;
  wxPlotCurve(const wxPlotCurve&) = default;
  wxPlotCurve& operator=(const wxPlotCurve&) = default;

  // True when the curve has at least one point to draw.
  bool Ok() const;
  int GetCount() const;
  double GetX(int i) const;
  double GetY(int i) const;
  const double* GetXData() const;
  const double* GetYData() const;

  void SetPen(wxPlotPen_Type type, const wxGenericPen& pen);
  const wxGenericPen& GetPen(wxPlotPen_Type type) const;

  // The curve's name in the plot's key (its role: "Current", "Minimum", ...); empty: numbered there.
  void SetName(const wxString& name) { name_ = name; }
  const wxString& GetName() const { return name_; }

  // The kit's default pens (normal: black; active: blue; selected: red; all 1 pixel, solid).
  static wxGenericPen DefaultPen(wxPlotPen_Type type);

  // Number of curves, window copies included, that share these points (0 for a curve without data).
  long GetRefCount() const { return data_ ? data_.use_count() : 0; }

 protected:
  std::shared_ptr<plotkit::PlotDataStore> data_;

 private:
  wxGenericPen pens_[wxPLOTPEN_MAXTYPE];
  wxString name_;
};

// Curve data made from points: two (or more) points set one by one, or a view on the caller's arrays.
class wxPlotData : public wxPlotCurve {
 public:
  wxPlotData() = default;

  // A curve of `points` points, all (0, 0) when `zero` is set, to be placed with SetValue.
  bool Create(int points, bool zero = true);
  // With static_data a view on x and y (the caller keeps them alive while a curve shows them and
  // frees them itself); otherwise the values are copied. Not valid below one point or without arrays.
  bool Create(double* x, double* y, int points, bool static_data = false);
  void Destroy();

  // Places point `index` (in the caller's arrays for a view); false for an index out of range.
  bool SetValue(int index, double x, double y);
  // Mean of the y values of `count` points from `start` (-1: to the end); 0 when there is no point.
  double GetAverage(int start = 0, int count = -1) const;
};
