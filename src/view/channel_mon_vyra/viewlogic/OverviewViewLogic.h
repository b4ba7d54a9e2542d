// What the channel overview (figures of the whole channel and of one remote adapter's link, with ten
// figures per beacon interval) shows, decided without a window: the texts of its 23 value fields and of
// its 10 x 8 grid, and the layout tables the window is built from.
#pragma once

#include <array>
#include <string>

#include "meas_data.h"

namespace statsview {

constexpr int kOverviewFields = 23;  // value fields ID_TEXTCTRL1 to ID_TEXTCTRL23
constexpr int kOverviewRows = 10;    // grid rows, one per figure of an interval
constexpr int kOverviewColumns = 8;  // grid columns "i0" to "i7"

// Label of each value field, indexed by its number minus 1 ("Time Efficiency" for ID_TEXTCTRL1).
extern const char* const kOverviewFieldLabels[kOverviewFields];
extern const char* const kOverviewRowLabels[kOverviewRows];

struct OverviewTexts {
  std::array<std::string, kOverviewFields> fields;  // indexed by field number minus 1
  std::array<std::array<std::string, kOverviewRows>, kOverviewColumns> grid;  // [column][row]
};

// The texts of an accepted record. Words printed with "%d" are read as signed 32-bit numbers; power
// backoff 0xFFFFFFFF is "not avail"; columns i6 and i7 whose TMI is 255 are blank.
OverviewTexts FormatOverview(const chmon::tS_MeasData& record);

// "Overview for " + targetMac, with " Offline Viewer" for an offline viewer.
std::string OverviewTitle(const std::string& targetMac, bool offline);

}  // namespace statsview
