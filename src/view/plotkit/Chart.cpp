// Plot and chart kit: the bar chart objects (datasets, bar types, renderer, axes, legend, plot, Chart).
// The bar charts: datasets, renderer, looks, axes, legend, plot and chart, and the drawing of a chart.
#include "Chart.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "BoundedCache.h"
#include "ChartGeometry.h"

FillAreaDraw::FillAreaDraw(wxColour borderColour, wxColour fillColour)
    : borderColour_(borderColour), fillColour_(fillColour) {}

FillAreaDraw::FillAreaDraw(wxPen borderPen, wxBrush fillBrush) {
  borderColour_ = borderPen.IsOk() ? borderPen.GetColour() : wxColour(0, 0, 0);
  borderWidth_ = borderPen.IsOk() ? std::max(1, borderPen.GetWidth()) : 1;
  fillColour_ = fillBrush.IsOk() ? fillBrush.GetColour() : wxColour(255, 255, 255);
  transparentFill_ = fillBrush.IsOk() && fillBrush.IsTransparent();
}

void FillAreaDraw::Draw(wxDC& dc, const wxRect& rect) const {
  // A border in the fill's own colour covers no pixel the fill does not: filling alone spares a stroke
  // per bar, the dearest part of a chart of a thousand bars.
  if (!transparentFill_ && borderColour_ == fillColour_) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(fillColour_));
    dc.DrawRectangle(rect);
    return;
  }
  dc.SetPen(wxPen(borderColour_, borderWidth_));
  dc.SetBrush(transparentFill_ ? *wxTRANSPARENT_BRUSH : wxBrush(fillColour_));
  dc.DrawRectangle(rect);
}

GradientAreaDraw::GradientAreaDraw(wxPen borderPen, wxColour colour1, wxColour colour2, wxDirection direction)
    : colour1_(colour1), colour2_(colour2), direction_(direction) {
  noBorder_ = !borderPen.IsOk() || borderPen.IsTransparent();
  borderColour_ = borderPen.IsOk() ? borderPen.GetColour() : wxColour(0, 0, 0);
  borderWidth_ = borderPen.IsOk() ? std::max(1, borderPen.GetWidth()) : 1;
}

void GradientAreaDraw::DrawFilled(wxDC& dc, const wxRect& rect) const {
  dc.GradientFillLinear(rect, colour1_, colour2_, direction_);
  if (noBorder_) return;
  dc.SetPen(wxPen(borderColour_, borderWidth_));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(rect);
}

namespace {

// A gradient area's picture and the device context it stays selected in, from which its pieces are
// copied.
struct GradientPicture {
  wxBitmap bitmap;
  std::unique_ptr<wxMemoryDC> dc;
};

// Colours, outline colour and width, direction, size across the gradient, and the length along it for
// a picture of a short area's own length (0 for the long picture that serves every longer area).
using GradientKey = std::tuple<uint32_t, uint32_t, uint32_t, int, int, int, int>;

// Pixels of the gradient pictures kept (4 bytes each); a picture also counts for what its device
// context holds.
constexpr size_t kGradientPicturePixels = size_t{1} << 20;
constexpr size_t kPictureOverheadPixels = 1024;

plotkit::BoundedCache<GradientKey, GradientPicture>& GradientPictures() {
  // Kept to the program's end (never freed after the toolkit).
  static auto* pictures = new plotkit::BoundedCache<GradientKey, GradientPicture>(kGradientPicturePixels);
  return *pictures;
}

}  // namespace

size_t GradientAreaDraw::PicturePixelsHeld() {
  // Counted from the pictures themselves, not from what the cache was told they cost.
  size_t pixels = 0;
  GradientPictures().ForEach([&pixels](const GradientPicture& p) {
    pixels += static_cast<size_t>(p.bitmap.GetWidth()) * static_cast<size_t>(p.bitmap.GetHeight());
  });
  return pixels;
}

void GradientAreaDraw::Draw(wxDC& dc, const wxRect& rect) const {
  // Across the gradient the colours change; along it every line of pixels is the same, but for the
  // outline's lines at both ends. So one picture of a given size across serves every length: its first
  // lines, as many of its middle lines as the area needs, and its last lines. Pictures of 16 Ki pixels
  // at most and at most 2,048 lines long: a narrow bar as tall as a screen is two copies.
  constexpr int kWidestCopied = 128;
  constexpr int kPicturePixels = 1 << 14, kLongest = 2048;
  const bool acrossX = direction_ == wxEAST || direction_ == wxWEST;
  const int across = acrossX ? rect.width : rect.height;
  const int along = acrossX ? rect.height : rect.width;
  const int ends = noBorder_ ? 0 : borderWidth_ + 1;  // lines at each end that the outline may reach
  const int longest = across > 0 ? std::min(kLongest, kPicturePixels / across) : kLongest;
  // Wider areas (few, and their pictures would be large) are drawn in place.
  if (rect.width <= 0 || rect.height <= 0 || across > kWidestCopied || 2 * ends >= longest) {
    DrawFilled(dc, rect);
    return;
  }
  // An area whose outline's ends meet, or a small one (one copy, where pieces would be three), has a
  // picture of its own length.
  constexpr int kSmallOwn = 512;
  const bool own = along <= 2 * ends || across * along <= kSmallOwn;
  const int length = own ? along : longest;
  const GradientKey key{colour1_.GetRGB(), colour2_.GetRGB(), noBorder_ ? 0u : borderColour_.GetRGB(),
                        noBorder_ ? 0 : borderWidth_, static_cast<int>(direction_), across, own ? along : 0};
  auto& pictures = GradientPictures();
  GradientPicture* picture = pictures.Find(key);
  if (!picture) {
    GradientPicture made;
    made.bitmap = wxBitmap(acrossX ? across : length, acrossX ? length : across);
    {
      wxMemoryDC off(made.bitmap);
      DrawFilled(off, wxRect(made.bitmap.GetSize()));  // fills every pixel of it
    }
    made.dc = std::make_unique<wxMemoryDC>(made.bitmap);
    const size_t pixels = static_cast<size_t>(across) * static_cast<size_t>(length);
    picture = pictures.Add(key, std::move(made), pixels + kPictureOverheadPixels);
    if (!picture) {
      DrawFilled(dc, rect);
      return;
    }
  }
  // Lines [from, from + count) of the picture to lines [to, to + count) of the area.
  wxMemoryDC& source = *picture->dc;
  const auto copy = [&](int to, int count, int from) {
    if (count <= 0) return;
    if (acrossX)
      dc.Blit(rect.x, rect.y + to, across, count, &source, 0, from);
    else
      dc.Blit(rect.x + to, rect.y, count, across, &source, from, 0);
  };
  if (own) {
    copy(0, along, 0);
    return;
  }
  const int head = std::min(along, length) - ends;  // the first end and the middle lines that follow it
  copy(0, head, 0);
  for (int at = head; at < along - ends;) {
    const int count = std::min(along - ends - at, length - 2 * ends);
    copy(at, count, ends);
    at += count;
  }
  copy(along - ends, ends, length - ends);
}

namespace {

const wxPen& GridPen() {
  static const wxPen pen(wxColour(200, 200, 200), 1, wxPENSTYLE_DOT);
  return pen;
}

// One dotted grid line of a length and direction, drawn once into a bitmap that keeps its coverage in
// alpha (a pixel around it for the dots' round ends), and copied to every line of that length: the
// statistics charts are redrawn with every record, and stroking a line of hundreds of dots costs many
// times what copying it does.
// Null for a line too long to keep (drawn in place then).
const wxBitmap* GridLineBitmap(int length, bool vertical) {
  // Kept to the program's end (never freed after the toolkit); bounded by their pixels (4 bytes each),
  // so that resizing a window again and again does not pile them up.
  static auto* cache = new plotkit::BoundedCache<std::pair<int, bool>, wxBitmap>(size_t{1} << 18);
  if (const wxBitmap* kept = cache->Find({length, vertical})) return kept;
  const wxSize size = vertical ? wxSize(3, length + 3) : wxSize(length + 3, 3);
  const size_t pixels = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
  if (pixels > cache->Budget()) return nullptr;
  wxImage clear(size);
  clear.InitAlpha();
  std::fill(clear.GetAlpha(), clear.GetAlpha() + size.x * size.y, 0);
  wxBitmap bitmap(clear, 32);
  {
    wxMemoryDC dc(bitmap);
    dc.SetPen(GridPen());
    if (vertical)
      dc.DrawLine(1, 1, 1, length + 1);
    else
      dc.DrawLine(1, 1, length + 1, 1);
  }
  return cache->Add({length, vertical}, bitmap, pixels);
}

// A dotted grid line from `from`, `length` pixels to the right or down.
void DrawGridLine(wxDC& dc, const wxPoint& from, int length, bool vertical) {
  if (length <= 0) return;
  if (const wxBitmap* line = GridLineBitmap(length, vertical)) {
    dc.DrawBitmap(*line, from.x - 1, from.y - 1, true);
    return;
  }
  dc.SetPen(GridPen());
  dc.DrawLine(from, vertical ? wxPoint(from.x, from.y + length) : wxPoint(from.x + length, from.y));
}

}  // namespace

BarRenderer::BarRenderer(BarType* barType) : barType_(barType), defaultDraw_(wxColour(80, 80, 80), wxColour(160, 160, 160)) {}

BarRenderer::~BarRenderer() = default;

void BarRenderer::SetBarDraw(unsigned int serie, AreaDraw* barDraw) {
  if (serie >= barDraws_.size()) barDraws_.resize(serie + 1);
  // Giving the look it already holds again must not free it.
  if (barDraws_[serie].get() != barDraw) barDraws_[serie].reset(barDraw);
}

const AreaDraw* BarRenderer::GetBarDraw(unsigned int serie) const {
  if (serie < barDraws_.size() && barDraws_[serie]) return barDraws_[serie].get();
  return &defaultDraw_;
}

Dataset::~Dataset() { delete renderer_; }

void Dataset::SetRenderer(Renderer* renderer) {
  if (renderer == renderer_) return;
  delete renderer_;
  renderer_ = renderer;
}

CategorySimpleDataset::CategorySimpleDataset(wxString* names, unsigned int count)
    : names_(names ? std::make_shared<const std::vector<wxString>>(names, names + count)
                   : std::make_shared<const std::vector<wxString>>()) {}

CategorySimpleDataset::CategorySimpleDataset(std::shared_ptr<const std::vector<wxString>> names)
    : names_(names ? std::move(names) : std::make_shared<const std::vector<wxString>>()) {}

void CategorySimpleDataset::AddSerie(const wxString& name, double* values, unsigned int count) {
  Serie s;
  s.name = name;
  if (values) s.values.assign(values, values + std::min<size_t>(count, names_->size()));
  series_.push_back(std::move(s));
}

const wxString& CategorySimpleDataset::GetName(unsigned int index) const {
  static const wxString kNone;
  return index < names_->size() ? (*names_)[index] : kNone;
}

wxString CategorySimpleDataset::GetSerieName(unsigned int serie) const {
  return serie < series_.size() ? series_[serie].name : wxString();
}

double CategorySimpleDataset::GetValue(unsigned int index, unsigned int serie) const {
  if (serie >= series_.size()) return 0.0;
  const std::vector<double>& v = series_[serie].values;
  return index < v.size() ? v[index] : 0.0;
}

void NumberAxis::SetFixedBounds(double minValue, double maxValue) {
  fixedBounds_ = true;
  fixedMin_ = minValue;
  fixedMax_ = maxValue;
}

Legend::Legend(int vertPosition, int horizPosition, AreaDraw* background, int symbolTextGap, int margin)
    : vertPosition_(vertPosition),
      horizPosition_(horizPosition),
      background_(background ? background : new FillAreaDraw()),
      symbolTextGap_(std::max(0, symbolTextGap)),
      margin_(std::max(0, margin)) {}

Legend::~Legend() { delete background_; }

AxisPlot::~AxisPlot() {
  for (Axis* a : horizontalAxes_) delete a;
  for (Axis* a : verticalAxes_) delete a;
  for (Dataset* d : datasets_) delete d;
  delete legend_;
}

void AxisPlot::AddAxis(Axis* axis) {
  if (!axis) return;
  (axis->IsVertical() ? verticalAxes_ : horizontalAxes_).push_back(axis);
}

void AxisPlot::AddDataset(Dataset* dataset) {
  if (!dataset) return;
  datasets_.push_back(dataset);
  horizontalLinks_.push_back(0);
  verticalLinks_.push_back(0);
}

void AxisPlot::LinkDataHorizontalAxis(unsigned int dataset, unsigned int axis) {
  if (dataset < horizontalLinks_.size()) horizontalLinks_[dataset] = axis;
}

void AxisPlot::LinkDataVerticalAxis(unsigned int dataset, unsigned int axis) {
  if (dataset < verticalLinks_.size()) verticalLinks_[dataset] = axis;
}

void AxisPlot::SetLegend(Legend* legend) {
  if (legend == legend_) return;
  delete legend_;
  legend_ = legend;
}

Axis* AxisPlot::GetDatasetHorizontalAxis(unsigned int dataset) const {
  if (dataset >= datasets_.size()) return nullptr;
  const unsigned int a = horizontalLinks_[dataset];
  return a < horizontalAxes_.size() ? horizontalAxes_[a] : nullptr;
}

Axis* AxisPlot::GetDatasetVerticalAxis(unsigned int dataset) const {
  if (dataset >= datasets_.size()) return nullptr;
  const unsigned int a = verticalLinks_[dataset];
  return a < verticalAxes_.size() ? verticalAxes_[a] : nullptr;
}

Chart::Chart(Plot* plot, const wxString& title) : plot_(plot), title_(title) {}

Chart::~Chart() { delete plot_; }

namespace {

// The extent of a text in the device context's font, remembered while the font stays the same: the
// charts are drawn again with every record, with the same labels, and the toolkit lays each text out
// anew to measure it.
wxSize TextExtent(wxDC& dc, const wxString& text) {
  struct Measured {
    wxFont font;
    std::unordered_map<wxString, wxSize> sizes;
    size_t characters = 0;  // of the texts kept
  };
  // Kept to the program's end (never freed after the toolkit); a few thousand texts and at most 64 Ki
  // characters, however long the texts.
  constexpr size_t kTexts = 4096, kCharacters = size_t{1} << 16;
  static auto* measured = new Measured();
  const wxFont& font = dc.GetFont();
  if (!(measured->font == font) || measured->sizes.size() >= kTexts ||
      measured->characters + text.length() > kCharacters) {
    measured->font = font;
    measured->sizes.clear();
    measured->characters = 0;
  }
  const auto known = measured->sizes.find(text);
  if (known != measured->sizes.end()) return known->second;
  const wxSize size = dc.GetTextExtent(text);
  if (text.length() <= kCharacters) {
    measured->sizes.emplace(text, size);
    measured->characters += text.length();
  }
  return size;
}

}  // namespace

void Chart::Draw(wxDC& dc, const wxRect& rect) const {
  dc.SetDeviceOrigin(rect.x, rect.y);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, rect.width, rect.height);
  dc.SetTextForeground(*wxBLACK);
  const chartkit::ChartLayout L = chartkit::LayoutChart(
      *this, rect.GetSize(), [&dc](const wxString& s) { return TextExtent(dc, s.empty() ? wxString("X") : s); });

  if (!title_.empty()) {
    const wxSize e = TextExtent(dc, title_);
    dc.DrawText(title_, L.title.x + std::max(0, (L.title.width - e.x) / 2), L.title.y);
  }
  if (!L.drawable) {
    dc.SetDeviceOrigin(0, 0);
    return;
  }
  const auto* plot = static_cast<const AxisPlot*>(plot_);
  const auto* ds = static_cast<const CategorySimpleDataset*>(plot->GetDataset(0));
  const auto* renderer = static_cast<const BarRenderer*>(ds->GetRenderer());
  const wxRect& a = L.area;

  // Grid lines of the value axis, then of the categories.
  if (L.gridValue)
    for (int y : L.valueLabelY) DrawGridLine(dc, wxPoint(a.x, y), a.GetRight() + 1 - a.x, false);
  for (int x : L.categoryGridX) DrawGridLine(dc, wxPoint(x, a.y), a.GetBottom() + 1 - a.y, true);

  {
    wxDCClipper clip(dc, a);
    for (const chartkit::BarRect& bar : L.bars) renderer->GetBarDraw(bar.serie)->Draw(dc, bar.rect);
  }

  // Axes: lines, value labels at their ticks, category labels.
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(a.x - 1, a.y, a.x - 1, a.GetBottom() + 1);
  dc.DrawLine(a.x - 1, a.GetBottom() + 1, a.GetRight() + 1, a.GetBottom() + 1);
  for (size_t i = 0; i < L.valueLabelY.size(); ++i) {
    const int y = L.valueLabelY[i];
    dc.DrawLine(a.x - 4, y, a.x - 1, y);
    const wxSize e = TextExtent(dc, L.valueTexts[i]);
    dc.DrawText(L.valueTexts[i], a.x - 5 - e.x, std::max(0, y - e.y / 2));
  }
  for (const chartkit::CategoryLabel& label : L.categoryLabels) {
    if (L.verticalCategoryText)
      dc.DrawRotatedText(label.text, label.position.x, label.position.y, 90);
    else
      dc.DrawText(label.text, label.position);
  }

  if (const Legend* legend = plot->GetLegend(); legend && !L.legend.IsEmpty()) {
    legend->GetBackground()->Draw(dc, L.legend);
    for (const chartkit::LegendEntry& e : L.legendEntries) {
      renderer->GetBarDraw(e.serie)->Draw(dc, e.symbol);
      dc.DrawText(ds->GetSerieName(e.serie), e.textPosition);
    }
  }
  dc.SetDeviceOrigin(0, 0);
}
