// Reading a saved K3 measurement file (root element "meas") as the saved-measurement viewer accepts
// it: band, type, MC, auth_node, date, rx_gain, chip_id, and the points of val, val_min and val_max.
// Anything else, a type other than SNR, CFR module, CFR phase and FFT, a point without "x" or "y" or
// with another attribute, or a number that does not parse makes the file corrupted.
#pragma once

#include <cstddef>
#include <string>

#include "K3PlotLogic.h"
#include "meas_data.h"

namespace k3meas {

struct SavedMeasure {
  // band (HPAV when the file has none), type (23, no type, when it has none), MC, rx_gain (0 when
  // none), values; family 1.
  chmon::tS_MeasData record;
  Points minList, maxList;
  std::string authNode;
  std::string date;
};

// False when the document is not well-formed XML or breaks the rules above; `out` is then partly
// filled and must not be used.
bool ParseSavedMeasure(const char* data, size_t size, SavedMeasure& out);
// The file's bytes through ParseSavedMeasure; false also when the file cannot be read.
bool ReadSavedMeasure(const std::string& path, SavedMeasure& out);

}  // namespace k3meas
