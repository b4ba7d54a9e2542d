// The K3 output-power pages: map, master gain and dynamic power control between the container and
// the window's controls, the grids, the plot, Apply, presets and the CSV export.
#include "AMAPTabK3.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menuitem.h>
#include <wx/odcombo.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AMAPHelpers.h"
#include "CustomParamContainer.h"
#include "wxPlotCtrlCustom.h"

namespace rules = amapk3_rules;

namespace {
// wxString is converted as UTF-8 before the rules parse or compare the text.
std::string Std(const wxString& text) { return text.ToStdString(wxConvUTF8); }
}  // namespace

AMAPTabK3::AMAPTabK3(const ui_controls_t& controls, AMAPHelperK3* helper) : m_ui(controls), m_helper(helper) {
  // The frequency texts are computed once, before ConfigureGrid needs them, and every grid and
  // list fill reuses them.
  for (int c = 0; c < rules::kCarriers; ++c) m_freqText[c] = rules::FormatFreq(c);
  m_gainDb = 0;
  ConfigurePlot();
  for (int r = 0; r < rules::kRanges; ++r) ConfigureGrid(r);
  ResetATTSelected();
}

AMAPTabK3::~AMAPTabK3() {
  // The plot is a child of the plot area; gone with it unless the page goes first.
  delete m_plot;
}

void AMAPTabK3::ConfigurePlot() {
  m_plot = wxPlotCtrlCustom::NewPsdPlot(m_ui.plotArea);
}

void AMAPTabK3::ConfigureGrid(int range) {
  wxGrid* grid = m_ui.grids[range];
  grid->CreateGrid(0, 2);
  grid->SetColLabelValue(0, "Freq");
  grid->SetColLabelValue(1, "Att db");
  grid->EnableGridLines(true);
  grid->SetRowLabelSize(1);
  grid->SetColSize(0, 105);
  grid->SetColSize(1, 105);
  for (int col = 0; col < 2; ++col) {
    // Each column gets its own read-only, centred attribute; SetColAttr takes over the attribute's
    // reference.
    auto* attr = new wxGridCellAttr();
    attr->SetReadOnly(true);
    attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetColAttr(col, attr);
  }
  // Range r covers carriers r·kRangeSize up to (r + 1)·kRangeSize - 1.
  const int base = range * rules::kRangeSize;
  wxArrayString items;
  grid->BeginBatch();
  grid->AppendRows(rules::kRangeSize);
  for (int row = 0; row < rules::kRangeSize; ++row) {
    items.Add(m_freqText[base + row]);
    grid->SetRowLabelValue(row, wxEmptyString);
    grid->SetCellValue(row, 0, m_freqText[base + row]);
  }
  grid->EndBatch();
  // The start list and the end list of a range receive the same items, so a selection index in
  // either one is a row of that range.
  m_ui.choices[2 * range]->Append(items);
  m_ui.choices[2 * range + 1]->Append(items);
}

void AMAPTabK3::ResetATTSelected() {
  for (wxStaticText* label : m_ui.attLabels) label->SetLabel("0");
}

bool AMAPTabK3::Plot(CustomParamContainer* container) {
  uint16_t raw = 0;
  rules::tS_DynamicPowerControl unused;
  // Only a K3 image is read: another family's parameter 18 is no K3 map.
  if (!rules::ReadPage(container, m_codes, raw, unused)) return false;
  // This flag is set only after a successful K3 read; until then GetUIValues writes nothing.
  m_filled = true;
  Plot(raw);
  return true;
}

void AMAPTabK3::Plot(const unsigned short& rawGain) {
  m_rawGain = rawGain;
  m_gainDb = rules::GainDb(rawGain);
  m_ui.slider->Enable();
  m_ui.slider->SetValue(rawGain);
  m_ui.gainRawLabel->SetLabel(wxString::Format("%d", static_cast<int>(rawGain)));
  m_ui.gainDbLabel->SetLabel(rules::FormatGainDb(rawGain));

  // The rows stay; their attenuation cells are rewritten (the frequencies never change).
  for (int r = 0; r < rules::kRanges; ++r) {
    wxGrid* grid = m_ui.grids[r];
    grid->BeginBatch();
    // Rows are rebuilt only when their count has changed, so a normal redraw rewrites cells in
    // place.
    if (grid->GetNumberRows() != rules::kRangeSize) {
      if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
      grid->AppendRows(rules::kRangeSize);
    }
    const int base = r * rules::kRangeSize;
    for (int row = 0; row < rules::kRangeSize; ++row) {
      grid->SetCellValue(row, 0, m_freqText[base + row]);
      grid->SetCellValue(row, 1, rules::AttText(m_codes[base + row]));
    }
    grid->EndBatch();
  }
  RedrawCurve();
}

void AMAPTabK3::RedrawCurve() {
  while (m_plot->GetCurveCount() > 0) m_plot->DeleteCurve(0, false);
  wxPlotData data;
  // If the data cannot be created, the plot stays empty until the next redraw.
  if (!data.Create(rules::kCarriers, true)) return;
  const auto& freqs = rules::FrequencyTable();
  for (int c = 0; c < rules::kCarriers; ++c)
    data.SetValue(c, freqs[c], (rules::IsNotch(c) ? -30.0 : -2.0 * m_codes[c]) + m_gainDb);
  if (data.Ok()) m_plot->AddCurve(data, true, false);
}

void AMAPTabK3::SetFunctionalModeValue(uint8_t mode) {
  const std::string text = rules::ModeText(mode);
  if (text.empty())
    m_ui.functionalMode->SetSelection(wxNOT_FOUND);  // no item: none is shown, and OK keeps the mode
  else
    m_ui.functionalMode->SetStringSelection(text);
}

void AMAPTabK3::refreshDynamicPowerControl(CustomParamContainer* container) {
  rules::Codes unusedCodes;
  uint16_t unusedGain = 0;
  rules::tS_DynamicPowerControl dpc;
  // The read's result is not checked: the fields in dpc decide what is enabled and shown.
  rules::ReadPage(container, unusedCodes, unusedGain, dpc);
  // The mode and the specified attenuation are enabled together and filled only when enabled; the
  // PGA field follows its own flag.
  m_ui.functionalMode->Enable(dpc.modeEnabled);
  m_ui.specifiedAtt->Enable(dpc.modeEnabled);
  if (dpc.modeEnabled) {
    if (dpc.modeText.empty())
      m_ui.functionalMode->SetSelection(wxNOT_FOUND);
    else
      m_ui.functionalMode->SetStringSelection(dpc.modeText);
    m_ui.specifiedAtt->ChangeValue(dpc.attText);
  }
  m_ui.txPgaAdjustment->Enable(dpc.pgaEnabled);
  if (dpc.pgaEnabled) m_ui.txPgaAdjustment->ChangeValue(dpc.pgaText);
}

bool AMAPTabK3::GetUIValues(CustomParamContainer* container) {
  // A page never filled from a K3 image has nothing of its own to write.
  if (!m_filled) return true;
  rules::tS_DynamicPowerControl dpc;
  dpc.modeText = Std(m_ui.functionalMode->GetStringSelection());
  dpc.attText = Std(m_ui.specifiedAtt->GetValue());
  dpc.pgaText = Std(m_ui.txPgaAdjustment->GetValue());
  // The stored raw gain is written, not the slider position, so a stored gain beyond the slider's
  // range is kept.
  rules::WritePage(container, m_codes, m_rawGain, dpc);
  return true;
}

void AMAPTabK3::Apply(int range) {
  wxOwnerDrawnComboBox* start = m_ui.choices[2 * range];
  wxOwnerDrawnComboBox* end = m_ui.choices[2 * range + 1];
  // A false result means no code changed, so nothing is redrawn.
  if (!rules::ApplyRange(m_codes, range, start->GetSelection(), end->GetSelection(),
                         Std(m_ui.attLabels[range]->GetLabel())))
    return;
  // The gain as it stands: a stored gain beyond the slider's 270 is not the slider's position.
  Plot(m_rawGain);
}

void AMAPTabK3::UpdateAttSelectedTextUpEvent(wxStaticText* label) {
  label->SetLabel(rules::AttLabelUp(Std(label->GetLabel())));
}

void AMAPTabK3::UpdateAttSelectedTextDownEvent(wxStaticText* label) {
  label->SetLabel(rules::AttLabelDown(Std(label->GetLabel())));
}

void AMAPTabK3::OnSlider1CmdScrollThumbTrack() {
  // Dragging the thumb redraws at once with the slider's value, which becomes the gain that
  // GetUIValues writes.
  const auto raw = static_cast<unsigned short>(m_ui.slider->GetValue());
  Plot(raw);
}

void AMAPTabK3::OnMenuItemLoadCenelecAMAPSelected() {
  // Each preset runs only when a helper was given.
  if (m_helper) m_helper->LoadDefaultCenelecAmap();
}
void AMAPTabK3::OnMenuItemLoadMaxPowerSelected() {
  if (m_helper) m_helper->LoadDefaultMaxPowerAmap();
}
void AMAPTabK3::OnMenuItemLoadCISPR256Selected() {
  if (m_helper) m_helper->LoadDefaultCISPR256Amap();
}
void AMAPTabK3::OnMenuItemLoadCISPRSelected() {
  if (m_helper) m_helper->LoadDefaultCISPR89Amap();
}
void AMAPTabK3::OnMenuItemLoadJapanSelected() {
  if (m_helper) m_helper->LoadDefaultJapanAmap();
}

void AMAPTabK3::changeStateLoadPresetMenuItemsUI(bool const& enable) {
  // Without the output-power helper there is no preset to load.
  for (wxMenuItem* item : m_ui.presetItems) item->Enable(enable && m_helper != nullptr);
}

bool AMAPTabK3::OnMenuItemSaveToCSVSelected(wxString const& path, std::string* why) {
  // m_codes already holds every applied edit, so the file reflects the page as shown, not only
  // what the container stores.
  return rules::WriteCsv(Std(path), m_codes, why);
}

void AMAPTabK3::PlotResize(wxSize const& size) {
  // The plot may be null, so resize events are ignored in that case.
  if (m_plot) m_plot->SetSize(size);
}
