// Plot and chart kit, viewers' side: the statistics viewers' chart descriptions built into Charts.
// The statistics viewers' charts: a chart description made by their display-free logic turned into the
// chart kit's objects, for a wxChartPanel to show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "ChartSpec.h"

class Chart;

// The texts of a shared label list (ChartSpec::sharedLabels), converted once for as long as the list
// stays the same object: the charts of one viewer and its records share them.
class ChartLabelCache {
 public:
  std::shared_ptr<const std::vector<wxString>> Texts(const std::shared_ptr<const std::vector<std::string>>& labels);
  unsigned Conversions() const { return m_conversions; }  // how often a list was converted

 private:
  std::shared_ptr<const std::vector<std::string>> m_source;
  std::shared_ptr<const std::vector<wxString>> m_texts;
  unsigned m_conversions = 0;
};

// A new chart of one category dataset over the description's labels with its series, a bar renderer of
// its bar type and looks, a number axis on the left and a category axis at the bottom linked to the
// dataset, its grid and legend, and an empty title. The caller gives it to a wxChartPanel, which owns it.
// Shared labels are converted through `cache` when one is given (else for this chart alone).
Chart* BuildChart(const statsview::ChartSpec& spec, ChartLabelCache* cache = nullptr);
