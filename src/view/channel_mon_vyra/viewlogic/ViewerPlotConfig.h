// How a viewer names one of its plots: the plot's index, its name (the plot title starts with it) and
// the label of its y axis. A viewer lists the plots it names at construction and those it names again
// when a live frame is resized.
#pragma once

#include <string>

namespace carrierview {

struct PlotConfig {
  int plot;
  std::string name;
  const char* yLabel;
};

inline bool operator==(const PlotConfig& a, const PlotConfig& b) {
  return a.plot == b.plot && a.name == b.name && std::string(a.yLabel) == b.yLabel;
}

}  // namespace carrierview
