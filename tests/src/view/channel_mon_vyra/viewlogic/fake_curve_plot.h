// A plot for the viewer-logic tests: keeps the curves it is given as a window would (views on the
// viewer's arrays) and reads every point of every view whenever it changes, as a repaint would, so that
// a list refilled while a curve still shows it is caught by AddressSanitizer as a use after free.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "meas_data.h"

namespace viewlogic_test {

struct FakeCurve {
  carrierview::CurveRole role;
  const double* x;
  const double* y;
  size_t n;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // range curves
};

class FakePlot : public carrierview::ICurvePlot {
 public:
  void RemoveAllCurves() override {
    Paint();
    curves.clear();
    ++removals;
  }
  void AddRangeCurve(carrierview::CurveRole role, double x0, double y0, double x1, double y1) override {
    Paint();
    FakeCurve c{role, nullptr, nullptr, 2};
    c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
    curves.push_back(c);
  }
  void AddViewCurve(carrierview::CurveRole role, const double* x, const double* y, size_t n) override {
    Paint();
    curves.push_back({role, x, y, n});
  }
  void SetFitting(bool fit) override { fitting = fit; }

  // Reads every point of the views (a repaint).
  double Paint() const {
    double sum = 0;
    for (const FakeCurve& c : curves)
      if (c.x)
        for (size_t i = 0; i < c.n; ++i) sum += c.x[i] + c.y[i];
    return sum;
  }
  // Roles in the order added, as letters: U, L (range), C (current), m (min), M (max); P, R, T
  // (precoding angles of a PRCD, Rx tone-map, Tx tone-map record), F (filtered angles), b, B (Rx, Tx
  // bit loading), A (amplitude map), D (disabled carriers); t, n, r (sniffer total, non-ROBO, ROBO).
  std::string Roles() const {
    std::string s;
    for (const FakeCurve& c : curves) s += "ULCmMPRTFbBADtnr"[static_cast<int>(c.role)];
    return s;
  }
  const FakeCurve* Find(carrierview::CurveRole role) const {
    for (const FakeCurve& c : curves)
      if (c.role == role) return &c;
    return nullptr;
  }
  std::vector<double> Ys(carrierview::CurveRole role) const {
    const FakeCurve* c = Find(role);
    return c && c->y ? std::vector<double>(c->y, c->y + c->n) : std::vector<double>();
  }

  std::vector<FakeCurve> curves;
  int removals = 0;
  bool fitting = true;
};

// A record of n points: x as the carriers' frequencies, y from `y` (repeated when shorter).
inline chmon::tS_MeasData Record(chmon::ChannelMeasureType type, size_t n, std::vector<double> y = {0},
                                 uint8_t path = 0, int32_t gain = 0, uint8_t interval = 0) {
  chmon::tS_MeasData r;
  r.type = type;
  r.MC = "00:11:22:33:44:55";
  r.path = path;
  r.rx_gain = gain;
  r.interval = interval;
  for (size_t i = 0; i < n; ++i) r.values.push_back({chmon::CarrierIndexToMHz(static_cast<double>(i)), y[i % y.size()]});
  return r;
}

}  // namespace viewlogic_test
