// Plot and chart kit, viewers' side: the statistics viewers' chart descriptions built into Charts.
// The statistics viewers' charts: a chart description made by their display-free logic turned into the
// chart kit's objects, for a wxChartPanel to show.
#pragma once

#include "ChartSpec.h"

class Chart;

// A new chart of one category dataset over the description's labels with its series, a bar renderer of
// its bar type and looks, a number axis on the left and a category axis at the bottom linked to the
// dataset, its grid and legend, and an empty title. The caller gives it to a wxChartPanel, which owns it.
Chart* BuildChart(const statsview::ChartSpec& spec);
