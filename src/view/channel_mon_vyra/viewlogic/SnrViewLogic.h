// What the SNR viewer does with a record, without a window: the per-path curve lists (last SNR curve,
// running minimum and maximum, last filtered, variance and alternate-beamforming curves), the gain
// extremes and the gain histogram, the text panel, and its "&SNRCtrl" menu. The viewer draws what a
// plan lists and keeps the plan until its plot no longer views the storage the plan retires.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CarrierCurves.h"
#include "CfrViewLogic.h"
#include "meas_data.h"

namespace carrierview {

// The x and y values of one curve; a shown curve views these arrays (never copies them).
struct CurveLists {
  std::vector<double> x, y;
  bool empty() const { return y.empty(); }
  size_t size() const { return y.size(); }
};

// Bits of the curve mask, and the curves of a path in drawing order.
enum SnrCurveKind { kSnrCurrent = 0, kSnrMinimum, kSnrMaximum, kSnrFiltered, kSnrVariance, kSnrAlternate };

struct SnrPathState {
  CurveLists current, minimum, maximum, filtered, variance, alternate;
  int32_t gainMax = -100;
  int32_t gainMin = 100;
  double agcHistogram[kAgcSteps] = {};
  chmon::tS_MeasData lastSnr = EmptyStoredRecord();  // last SNR_MEASURE record of the path, kept for
                                                    // saving and redrawing
  // Storage that lists gave up while a shown curve may still view it: released only after the path's
  // curves were drawn anew.
  std::vector<std::vector<double>> retired;
  CurveLists& Lists(SnrCurveKind kind);
};

struct SnrCurveToDraw {
  SnrCurveKind kind;
  CurveLists* lists;
  unsigned char red, green, blue;
};

// What the viewer does for one record.
struct SnrDrawPlan {
  enum Outcome {
    kDropped,  // filtered out: nothing changes
    kStored,   // a companion curve stored for the next SNR record; nothing drawn
    kCleared,  // an SNR record without points: the plot keeps only its two range curves
    kDrawn,    // the curves below, the text panel and the gain chart are drawn
  };
  Outcome outcome = kDropped;
  int path = 1;              // 1 or 2
  size_t pointCount = 0;     // points of the SNR record (for the frequency axis)
  std::vector<SnrCurveToDraw> curves;
  double average = 0;        // mean of the current curve
  std::string info;          // the text panel (kDrawn)
  // Storage the plot may still view; the viewer keeps the plan until it has replaced the path's curves.
  std::vector<std::vector<double>> retired;
};

// What the frame's base and interval filter tell about the viewer.
struct SnrViewFilter {
  uint8_t intervalMask = 0xFF;
  bool addPath2 = false;
  bool showOnlyLast = false;
};

class SnrViewLogic {
 public:
  static constexpr int kFirstMenuId = 41;
  static constexpr int kLastMenuId = 49;
  static constexpr uint32_t kDefaultSnrTypeMask = static_cast<uint32_t>(-3);  // all but blind ROBO
  static constexpr uint32_t kDefaultCurveMask = 25;  // current, filtered, variance

  SnrViewLogic();

  // A record that passed the viewer's acceptance test. `timeText`: the local time now, for the text
  // panel's last line.
  SnrDrawPlan Apply(const chmon::tS_MeasData& record, const SnrViewFilter& filter, const std::string& timeText);

  // Forgets minimum, maximum, filtered, variance and alternate curves, the gain histograms and the
  // gain extremes of both paths; the current curves and the kept records stay; nothing is redrawn.
  void ResetMinMax();

  // The next record is counted in the gain histogram only while this is true; Apply sets it true
  // again. A redraw from the kept records turns it off for each replay and on again after the last.
  void SetCountAgc(bool count) { m_countAgc = count; }
  bool GetCountAgc() const { return m_countAgc; }

  struct MenuItem {
    int id;
    std::string label, help;
  };
  // The "&SNRCtrl" menu for the current masks.
  std::vector<MenuItem> MenuItems() const;
  // Toggles the bit of menu item `id` (41 to 49); false for any other identifier.
  bool ToggleMenuItem(int id);

  uint32_t SnrTypeMask() const { return m_snrTypeMask; }
  uint32_t CurveMask() const { return m_curveMask; }
  const SnrPathState& Path(int path) const { return path == 2 ? m_path2 : m_path1; }
  SnrPathState& Path(int path) { return path == 2 ? m_path2 : m_path1; }
  // The kept records with the messages of their save dialogs, path 1 first (the save skips a record
  // without points, so a path that never received one opens no dialog).
  std::array<SaveEntry, 2> SaveEntries() const;

  // Whether a record of SNRType `kind` is shown under `mask` (kinds outside 0 to 31 count as bit 31,
  // an unknown kind like 3).
  static bool SnrTypeShown(uint32_t mask, int32_t kind);

 private:
  uint32_t m_snrTypeMask = kDefaultSnrTypeMask;
  uint32_t m_curveMask = kDefaultCurveMask;
  bool m_countAgc = true;
  SnrPathState m_path1, m_path2;
};

}  // namespace carrierview
