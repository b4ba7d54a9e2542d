// Plot and chart kit, viewers' side: the statistics viewers' chart descriptions built into Charts.
// Chart descriptions of the statistics viewers turned into charts.
#include "StatsChart.h"

#include <vector>

#include "Chart.h"

namespace {

wxColour Colour(const statsview::Rgb& c) { return wxColour(c.r, c.g, c.b); }

// Each call makes a new list object. An empty string becomes an empty wxString without going
// through UTF-8 conversion.
std::shared_ptr<const std::vector<wxString>> Convert(const std::vector<std::string>& labels) {
  auto texts = std::make_shared<std::vector<wxString>>();
  texts->reserve(labels.size());
  for (const std::string& l : labels) texts->push_back(l.empty() ? wxString() : wxString::FromUTF8(l.c_str()));
  return texts;
}

}  // namespace

// The cache matches on the list object, not its contents: a different object with equal texts is
// converted again and counted. A null list gets a fresh empty list each time and leaves the cache
// as it was.
std::shared_ptr<const std::vector<wxString>> ChartLabelCache::Texts(
    const std::shared_ptr<const std::vector<std::string>>& labels) {
  if (!labels) return Convert({});
  if (labels != m_source) {
    m_texts = Convert(*labels);
    m_source = labels;
    ++m_conversions;
  }
  return m_texts;
}

Chart* BuildChart(const statsview::ChartSpec& spec, ChartLabelCache* cache) {
  std::shared_ptr<const std::vector<wxString>> names;
  // Shared labels go through the cache when there is one, and otherwise are converted for this
  // chart alone. Without shared labels the description's own labels are used.
  if (spec.sharedLabels)
    names = cache ? cache->Texts(spec.sharedLabels) : Convert(*spec.sharedLabels);
  else
    names = Convert(spec.labels);
  auto* dataset = new CategorySimpleDataset(std::move(names));
  for (const statsview::SeriesSpec& s : spec.series) {
    std::vector<double> values = s.values;  // the dataset copies them
    dataset->AddSerie(wxString::FromUTF8(s.name.c_str()), values.data(), static_cast<unsigned int>(values.size()));
  }
  // Stacked bars take the width and a base of 0. Side-by-side bars take the width, 0 and the same
  // base.
  BarType* type = spec.stacked ? static_cast<BarType*>(new StackedBarType(spec.barWidth, 0.0))
                               : new NormalBarType(spec.barWidth, 0, 0.0);
  auto* renderer = new BarRenderer(type);
  // Serie i of the renderer is serie i of the dataset, because the series were added above in the
  // same order.
  for (unsigned int i = 0; i < spec.series.size(); ++i) {
    const statsview::BarLook& look = spec.series[i].look;
    if (look.kind == statsview::BarLook::kGradient)
      renderer->SetBarDraw(i, new GradientAreaDraw(*wxWHITE_PEN, Colour(look.first), Colour(look.second), wxEAST));
    else
      renderer->SetBarDraw(i, new FillAreaDraw(Colour(look.first), Colour(look.first)));
  }
  dataset->SetRenderer(renderer);

  auto* plot = new BarPlot();
  auto* left = new NumberAxis(AXIS_LEFT);
  left->SetMargins(spec.valueMarginMin, spec.valueMarginMax);
  if (spec.fixedBounds) left->SetFixedBounds(spec.minValue, spec.maxValue);
  auto* bottom = new CategoryAxis(AXIS_BOTTOM);
  bottom->SetMargins(spec.categoryMarginMin, spec.categoryMarginMax);
  bottom->SetVerticalLabelText(spec.verticalCategoryLabels);
  plot->AddAxis(left);
  plot->AddAxis(bottom);
  plot->AddDataset(dataset);
  // The plot has one dataset and one axis on each side, so each link uses index 0.
  plot->LinkDataHorizontalAxis(0, 0);
  plot->LinkDataVerticalAxis(0, 0);
  if (spec.valueGridOnly) plot->SetDrawGrid(true, false);
  if (spec.legend)
    plot->SetLegend(new Legend(wxCENTER, wxRIGHT, new FillAreaDraw(*wxBLACK_PEN, *wxWHITE_BRUSH), 2, 2));
  return new Chart(plot, wxEmptyString);
}
