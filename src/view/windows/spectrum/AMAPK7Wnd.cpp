// The K7 amplitude-map window: gains, presets, the four editing panels with their grids, the plot and
// the PSD ramp, over the window's AMAPK7Model.
#include "AMAPK7Wnd.h"

#include <algorithm>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "AMAPK7WndRules.h"
#include "CarrierDropDown.h"
#include "CustomParamContainer.h"
#include "DSPControlBits.h"
#include "RampPSDK7Wnd.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "common_ui.h"
#include "wxPlotCtrlCustom.h"

namespace rules = amapk7_rules;

// Each ID is a fresh value from wxNewId, taken while static objects are initialised, so the IDs
// never clash with one another; the constructor binds the handlers to them by ID.
const long AMAPK7Wnd::ID_PANEL_PLOT = wxNewId();
const long AMAPK7Wnd::ID_BUTTON_DOWN_DIGITAL_GAIN = wxNewId();
const long AMAPK7Wnd::ID_BUTTON_UP_DIGITAL_GAIN = wxNewId();
const long AMAPK7Wnd::ID_STATICTEXT_DIGITAL_GAIN_DB = wxNewId();
const long AMAPK7Wnd::ID_CHOICE_DIGITAL_GAIN = wxNewId();
const long AMAPK7Wnd::ID_SPINCTRL_ANALOG_GAIN = wxNewId();
const long AMAPK7Wnd::ID_CHOICE_MPA = wxNewId();
const long AMAPK7Wnd::ID_CHECKBOX_KEEP_NOTCH = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_EN50561 = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_CENELEC = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_FW314 = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_ITU = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_DSL_PSD1 = wxNewId();
const long AMAPK7Wnd::ID_MENUITEM_RAMP_PSD = wxNewId();

namespace {

// Every top-level window disabled, the busy cursor and "Please Wait..." for the object's lifetime.
class BusyDisplay {
 public:
  // Members are built in declaration order and destroyed in reverse: the windows are disabled
  // before the cursor and message appear, and they stay disabled until both are gone.
  BusyDisplay() : m_info("Please Wait...") {}

 private:
  wxWindowDisabler m_disabler;
  wxBusyCursor m_cursor;
  wxBusyInfo m_info;
};

// Converts as UTF-8, so non-ASCII characters reach the rules functions as multi-byte sequences
// rather than being dropped.
std::string Std(const wxString& text) { return text.ToStdString(wxConvUTF8); }

// The new control belongs to its parent window, as every wx child created with a parent does;
// callers keep only the pointer.
wxOwnerDrawnComboBox* DropDown(wxWindow* parent, long id, const wxSize& size) {
  return new CarrierDropDown(parent, static_cast<wxWindowID>(id), size);
}

// GetUIValues casts the selected index, not the text, to DSPControlBits::t_mpa, so item i stands
// for MPA code i.
const wxString kMpaItems[] = {"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5"};

}  // namespace

// The int, position and size arguments are ignored and the title is fixed. The constructor builds
// the plot area, the gain row, one box per rules panel and the Tools menu, binds the handlers, and
// then fills the gain table and grids under a busy display.
AMAPK7Wnd::AMAPK7Wnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, "Amplitude Map K7 family") {
  wxPanel* panel = GetPanel();
  wxBoxSizer* content = GetContentSizer();

  // The plot control is created later, in configurePlotCtrl, as a child of this panel, and
  // OnPlotWindowResize keeps it at the panel's size.
  m_plotPanel = new wxPanel(panel, ID_PANEL_PLOT, wxDefaultPosition, wxSize(860, 260));
  content->Add(m_plotPanel, 1, wxALL | wxEXPAND, 5);

  auto* gains = new wxBoxSizer(wxHORIZONTAL);
  auto* digital = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, "Digital Gain"), wxHORIZONTAL);
  m_down = new wxButton(panel, ID_BUTTON_DOWN_DIGITAL_GAIN, "<-", wxDefaultPosition, wxSize(40, -1));
  m_gainDb = new wxStaticText(panel, ID_STATICTEXT_DIGITAL_GAIN_DB, wxEmptyString, wxDefaultPosition, wxSize(90, -1),
                              wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  m_up = new wxButton(panel, ID_BUTTON_UP_DIGITAL_GAIN, "->", wxDefaultPosition, wxSize(40, -1));
  m_codeChoice = DropDown(panel, ID_CHOICE_DIGITAL_GAIN, wxSize(90, -1));
  digital->Add(m_down, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  digital->Add(m_gainDb, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  digital->Add(new wxStaticText(panel, wxID_ANY, "dB"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  digital->Add(m_up, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  digital->Add(m_codeChoice, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  gains->Add(digital, 0, wxALL, 5);

  gains->Add(new wxStaticText(panel, wxID_ANY, "Analog Gain"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Range -41 to 0, starting at 0. UpdateUI shows the stored global_att value negated.
  m_analogGain = new wxSpinCtrl(panel, ID_SPINCTRL_ANALOG_GAIN, "0", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, -41, 0, 0);
  gains->Add(m_analogGain, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  gains->Add(new wxStaticText(panel, wxID_ANY, "dB"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  gains->Add(new wxStaticText(panel, wxID_ANY, "Mimo Power Allocation"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_mpa = new wxChoice(panel, ID_CHOICE_MPA, wxDefaultPosition, wxDefaultSize, WXSIZEOF(kMpaItems), kMpaItems);
  gains->Add(m_mpa, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_keepNotch = new wxCheckBox(panel, ID_CHECKBOX_KEEP_NOTCH, "Keep Notch Depth");
  gains->Add(m_keepNotch, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  content->Add(gains, 0, wxALL, 0);

  auto* ranges = new wxBoxSizer(wxHORIZONTAL);
  // The lambdas capture p by value, so each handler knows which panel's controls fired.
  for (int p = 0; p < rules::kPanels; ++p) {
    tS_PanelControls& c = m_panels[p];
    auto* box = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, wxEmptyString), wxVERTICAL);
    auto* lists = new wxFlexGridSizer(2, 2, 2, 2);
    c.start = DropDown(panel, wxID_ANY, wxSize(100, -1));
    c.end = DropDown(panel, wxID_ANY, wxSize(100, -1));
    c.startText = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, -1));
    c.endText = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, -1));
    lists->Add(c.start);
    lists->Add(c.end);
    lists->Add(c.startText);
    lists->Add(c.endText);
    box->Add(lists, 0, wxALL, 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    c.att = new wxStaticText(panel, wxID_ANY, "0", wxDefaultPosition, wxSize(50, -1),
                             wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    c.spin = new wxSpinButton(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The value is parked at 50, away from both ends, so up and down presses both produce events;
    // the spin handlers put it back to 50 after every press.
    c.spin->SetRange(0, 100);
    c.spin->SetValue(50);
    c.apply = new wxButton(panel, wxID_ANY, "Apply");
    row->Add(c.att, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(c.spin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(c.apply, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    box->Add(row, 0, wxALL, 2);
    c.grid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(230, 220));
    box->Add(c.grid, 1, wxALL | wxEXPAND, 2);
    ranges->Add(box, 0, wxALL | wxEXPAND, 3);

    // The text handler writes back with ChangeValue, which sends no wxEVT_TEXT, so its own write
    // does not trigger it again.
    c.startText->Bind(wxEVT_TEXT, [this, p](wxCommandEvent&) { OnTextCtrlRangeVyraTextUpdated(p, true); });
    c.endText->Bind(wxEVT_TEXT, [this, p](wxCommandEvent&) { OnTextCtrlRangeVyraTextUpdated(p, false); });
    c.spin->Bind(wxEVT_SPIN_UP, [this, p](wxSpinEvent&) { OnSpinButtonVyraChangeUp(p); });
    c.spin->Bind(wxEVT_SPIN_DOWN, [this, p](wxSpinEvent&) { OnSpinButtonVyraChangeDown(p); });
    c.apply->Bind(wxEVT_BUTTON, [this, p](wxCommandEvent&) { OnApplyButtonVyraClick(p); });
  }
  content->Add(ranges, 0, wxALL, 0);

  // "Tools" before the frame's "File".
  auto* tools = new wxMenu();
  tools->Append(ID_MENUITEM_LOAD_PRESET, "Load Preset...");
  auto* misc = new wxMenu();
  auto* old = new wxMenu();
  old->Append(ID_MENUITEM_EN50561, "EN50561-1 Test 9.4");
  old->Append(ID_MENUITEM_CENELEC, "CENELEC (old)");
  old->Append(ID_MENUITEM_FW314, "FW 3.1.4");
  misc->AppendSubMenu(old, "Old configurations");
  misc->Append(ID_MENUITEM_ITU, "ITU");
  misc->Append(ID_MENUITEM_DSL_PSD1, "DSL PSD 1");
  tools->AppendSubMenu(misc, "Load Preset Misc");
  tools->Append(ID_MENUITEM_RAMP_PSD, "Ramp PSD...");
  GetMenuBar()->Insert(0, tools, "Tools");

  // These controls sit on the frame's panel, so their events propagate up to the frame, where
  // these ID-filtered bindings catch them.
  Bind(wxEVT_BUTTON, &AMAPK7Wnd::OnButtonDownDigitalGainClick, this, ID_BUTTON_DOWN_DIGITAL_GAIN);
  Bind(wxEVT_BUTTON, &AMAPK7Wnd::OnButtonUpDigitalGainClick, this, ID_BUTTON_UP_DIGITAL_GAIN);
  Bind(wxEVT_COMBOBOX, &AMAPK7Wnd::OnDigitalGainLabelChoiceSelect, this, ID_CHOICE_DIGITAL_GAIN);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemLoadPresetHVTK7ASelected, this, ID_MENUITEM_LOAD_PRESET);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemEN50561Selected, this, ID_MENUITEM_EN50561);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemCenelecSelected, this, ID_MENUITEM_CENELEC);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemFW314Selected, this, ID_MENUITEM_FW314);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemITUSelected, this, ID_MENUITEM_ITU);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemDslPsd1Selected, this, ID_MENUITEM_DSL_PSD1);
  Bind(wxEVT_MENU, &AMAPK7Wnd::OnMenuItemRampPSDSelected, this, ID_MENUITEM_RAMP_PSD);
  // Bound on the plot panel, so only that panel's size changes resize the plot.
  m_plotPanel->Bind(wxEVT_SIZE, &AMAPK7Wnd::OnPlotWindowResize, this);

  {
    // The block limits the busy display to the slow filling below; it ends before the layout is
    // computed.
    BusyDisplay busy;
    wxArrayString codes;
    // Codes run from 1 to 255 only, because AmplitudeRatioTodBConversion would take log10(0) for
    // code 0. A stored 0 therefore has no entry in m_digitalGain and no item in the list. For
    // example, code 128 gives 20*log10(1) = 0 dB, 64 gives about -6.02 dB and 255 gives about 5.99
    // dB.
    for (int code = 0x01; code <= 0xFF; ++code) {
      const auto c = static_cast<uint8_t>(code);
      m_digitalGain[c] = AMAPK7Model::AmplitudeRatioTodBConversion(c);
      codes.Add(rules::FormatCode(c));
    }
    m_codeChoice->Append(codes);
    // configurePlotCtrl must run before any refreshAMAPGraph, because plot() uses m_plot. The
    // checkbox starts checked, so isNotch and the rules calls get true until the user changes it.
    configureGrids();
    configurePlotCtrl();
    resetATTSelected();
    m_keepNotch->SetValue(true);
  }

  GetPanel()->GetSizer()->SetSizeHints(this);
  FinishLayout();
  // The presets write into the image at once: Cancel and the close box put it back as it is now.
  KeepImageUntilOk();
}

AMAPK7Wnd::~AMAPK7Wnd() = default;

// dynamic_cast returns null when the helper is not an AMAPHelperK7; every caller in this file
// checks for that.
AMAPHelperK7* AMAPK7Wnd::Helper() const { return dynamic_cast<AMAPHelperK7*>(GetHelper()); }

void AMAPK7Wnd::configureGrids() {
  for (int p = 0; p < rules::kPanels; ++p) configureGrid(p);
}

void AMAPK7Wnd::configureGrid(int panel) {
  tS_PanelControls& c = m_panels[panel];
  wxGrid* grid = c.grid;
  // Both columns get read-only attributes: the grid only displays values, and changes go through
  // the panel's Apply. SetColAttr takes over the new attribute's reference.
  grid->CreateGrid(0, 2);
  grid->SetColLabelValue(0, "Freq");
  grid->SetColLabelValue(1, "Gain dB");
  grid->EnableGridLines(true);
  grid->SetRowLabelSize(1);
  grid->SetColSize(0, 105);
  grid->SetColSize(1, 105);
  for (int col = 0; col < 2; ++col) {
    auto* attr = new wxGridCellAttr();
    attr->SetReadOnly(true);
    attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    grid->SetColAttr(col, attr);
  }
  // rules::Panel gives a base index and a row count. Row r shows model index base + r, which is
  // carrier base + r + 74 (FIRST_CARRIER). c.items keeps the same texts in row order:
  // refreshAMAPGraph refills column 0 from it, and Apply and the typed-frequency handler look rows
  // up in it.
  const rules::tS_Panel p = rules::Panel(panel);
  wxArrayString items;
  c.items.clear();
  // Batching suppresses repaints while up to several hundred rows are added and filled.
  grid->BeginBatch();
  grid->AppendRows(p.count);
  for (int row = 0; row < p.count; ++row) {
    const std::string text = rules::FormatFreq(AMAPK7Model::getFreq(static_cast<uint16_t>(p.base + row + 74)));
    c.items.push_back(text);
    items.Add(text);
    grid->SetRowLabelValue(row, wxEmptyString);
    grid->SetCellValue(row, 0, text);
  }
  grid->EndBatch();
  // Both drop-downs get the same list as the grid, so a selection index in either one is also a
  // grid row.
  c.start->Append(items);
  c.end->Append(items);
}

void AMAPK7Wnd::configurePlotCtrl() {
  // plot() calls through m_plot without a null check, so this call has to come before the first
  // redraw.
  m_plot = wxPlotCtrlCustom::NewPsdPlot(m_plotPanel);
}

void AMAPK7Wnd::OnPlotWindowResize(wxSizeEvent& event) {
  // Skip lets the panel's own size handling run as well; the plot then fills the new client area.
  event.Skip();
  if (m_plot) m_plot->SetSize(m_plotPanel->GetClientSize());
}

void AMAPK7Wnd::resetATTSelected() {
  for (tS_PanelControls& c : m_panels) c.att->SetLabel("0");
}

// The result depends on the Keep Notch Depth checkbox, which is passed to rules::KeptNotch
// together with the carrier.
bool AMAPK7Wnd::isNotch(uint16_t carrier) const { return rules::KeptNotch(m_keepNotch->GetValue(), carrier); }

// Only an image on flash channel 2 is accepted. For a null container or another channel the call
// returns false and changes nothing, which also leaves m_isK7 unset, and GetUIValues then writes
// nothing.
bool AMAPK7Wnd::UpdateUI(CustomParamContainer* c) {
  if (!c || c->GetFlashChannel() != 2) return false;
  m_isK7 = true;
  m_chipInfoValid = c->GetChipInfo(m_chipInfo);
  // m_235Value is zeroed first, so a failed read of global_att leaves 0 rather than an older
  // value.
  m_235Supported = c->IsParamSupportedInTheFlash(global_att);
  m_235Value = 0;
  c->GetParamValue(global_att, m_235Value);
  // Every control is enabled here first; the lines below then disable the ones the image cannot
  // support.
  EnableViewControls(true);

  m_290Supported = c->IsParamSupportedInTheFlash(pbo_rx_linearity_table_index);
  if (m_290Supported) {
    c->GetParamValue(pbo_rx_linearity_table_index, m_290Value);
    c->GetParamValue(cenelec_regulation_options, m_285Value);
  }

  // The arrows follow the code shown: none while no code is (a stored 0 has no item); choosing one in
  // the list shows it, and OK writes it.
  m_down->Disable();
  m_up->Disable();
  const bool has234 = c->IsParamSupportedInTheFlash(dsp_reference_rms_tdmult);
  m_codeChoice->Enable(has234);
  m_digitalGainCode = 0;
  if (has234) c->GetParamValue(dsp_reference_rms_tdmult, m_digitalGainCode);
  // When no code is shown (the code is 0 or unsupported), the selection is cleared and the arrows
  // stay off. GetUIValues reads disabled arrows as "do not write the code".
  const auto entry = m_digitalGain.find(m_digitalGainCode);
  if (has234 && entry != m_digitalGain.end()) {
    UpdateDigitalGainDB(entry);
  } else {
    m_codeChoice->SetSelection(wxNOT_FOUND);
    m_gainDb->SetLabel(wxEmptyString);
  }

  if (m_235Supported) {
    m_analogGain->Enable();
    // The value is stored as a positive attenuation and shown negated: a stored 10 shows as -10. A
    // stored value above 41 shows as -41.
    m_analogGain->SetValue(-static_cast<int>(m_235Value));
  } else {
    m_analogGain->Disable();
  }
  // This is the baseline: GetUIValues writes global_att only when the control no longer shows this
  // value.
  m_filledAnalogGain = m_analogGain->GetValue();

  uint8_t bits = 0;
  // When the control bits are absent or unreadable, the MPA choice is disabled, so GetUIValues
  // leaves the bits alone.
  if (c->IsParamSupportedInTheFlash(dsp_control_bits) && c->GetParamValue(dsp_control_bits, bits))
    m_mpa->SetSelection(rules::MpaIndex(bits));
  else
    m_mpa->Disable();

  // DecodeAMAP overwrites carriers from index 0 until it reaches a zero count or the end of the
  // bytes, and leaves later carriers as they were in m_model. The copy taken next is the baseline
  // that rules::MapSave compares against.
  m_model.convertAMAParamInCarriers(c);
  m_filledModel = m_model;
  refreshAMAPGraph();

  // The linearity table is read only to be handed to the preset dialog.
  m_356Supported = c->IsParamSupportedInTheFlash(pbo_rx_linearity_table);
  if (m_356Supported) {
    m_linearityTable.clear();
    c->GetParamValue(pbo_rx_linearity_table, m_linearityTable);
  }
  return true;
}

// Returns false only when the map cannot be encoded. In that case it shows an error box first, and
// no parameter has been written.
bool AMAPK7Wnd::GetUIValues(CustomParamContainer* c) {
  // Nothing of this window belongs in an image of another family: its controls were never filled
  // from it, and a K7 map would be garbage in that family's parameter 18.
  if (!c || !m_isK7 || c->GetFlashChannel() != 2) return true;
  // A map that does not fit is refused before anything is written: a save never looks like a success
  // when the map the user sees was not stored.
  const rules::tE_MapSave map = rules::MapSave(m_filledModel, m_model);
  // The map is checked before the other parameters so that a refusal leaves the image untouched.
  // Only a WRITE result stores parameter 18, at the end.
  if (map == rules::tE_MapSave::TOO_MANY_RUNS) {
    wxMessageBox(rules::kTooManyRunsMessage, "Amplitude Map K7 family", wxOK | wxICON_ERROR | wxCENTRE, this);
    return false;
  }
  if (m_290Supported) {
    c->SetParamValue(pbo_rx_linearity_table_index, m_290Value);
    c->SetParamValue(cenelec_regulation_options, m_285Value);
  }
  uint8_t code = 0;
  // m_down is enabled only while UpdateDigitalGainDB shows a code, so an empty selection writes
  // nothing.
  if (m_down->IsEnabled() && c->IsParamSupportedInTheFlash(dsp_reference_rms_tdmult) &&
      rules::ParseCode(Std(m_codeChoice->GetValue()), code))
    c->SetParamValue(dsp_reference_rms_tdmult, code);
  // The spin control holds -41 to 0: a stored value beyond that shows clamped and stays as stored until
  // the user moves the control.
  if (m_analogGain->IsEnabled() && c->IsParamSupportedInTheFlash(global_att) && m_analogGain->GetValue() != m_filledAnalogGain)
    c->SetParamValue(global_att, static_cast<uint8_t>(-m_analogGain->GetValue()));
  // Only the selection index is passed to DSPControlBits, which is built from the container and
  // then updated into it.
  if (m_mpa->IsEnabled() && c->IsParamSupportedInTheFlash(dsp_control_bits) && m_mpa->GetSelection() >= 0) {
    DSPControlBits bits(c);
    bits.SetMPACode(static_cast<DSPControlBits::t_mpa>(m_mpa->GetSelection()));
    bits.Update(c);
  }
  if (map == rules::tE_MapSave::WRITE) m_model.convertCarriersInAMAParam(c);
  return true;
}

// Covers the panel controls, the gain controls and five of the Tools menu items; it does not touch
// the ITU and DSL PSD 1 items, the text fields or the grids.
void AMAPK7Wnd::EnableViewControls(bool enable) {
  for (tS_PanelControls& c : m_panels) {
    c.apply->Enable(enable);
    c.spin->Enable(enable);
    c.start->Enable(enable);
    c.end->Enable(enable);
  }
  m_down->Enable(enable);
  m_up->Enable(enable);
  m_analogGain->Enable(enable);
  wxMenuBar* bar = GetMenuBar();
  for (long id : {ID_MENUITEM_RAMP_PSD, ID_MENUITEM_EN50561, ID_MENUITEM_FW314, ID_MENUITEM_CENELEC,
                  ID_MENUITEM_LOAD_PRESET})
    bar->Enable(static_cast<int>(id), enable);
  m_mpa->Enable(enable);
  m_codeChoice->Enable(enable);
}

// Shows the code's dB value, stores the code and selects its list item. The arrows follow the
// list's own enabled state, so while the code parameter is unsupported they stay off.
void AMAPK7Wnd::UpdateDigitalGainDB(std::map<uint8_t, double>::const_iterator entry) {
  m_gainDb->SetLabel(rules::FormatDb(entry->second));
  m_digitalGainCode = entry->first;
  m_codeChoice->SetStringSelection(rules::FormatCode(entry->first));
  // A code is shown: the arrows step from it (while the list itself is in use) and OK writes it.
  m_down->Enable(m_codeChoice->IsThisEnabled());
  m_up->Enable(m_codeChoice->IsThisEnabled());
}

// Steps to the next lower code in map order. Code 1 is the first entry, so the begin() check makes
// a press at 1 do nothing.
void AMAPK7Wnd::OnButtonDownDigitalGainClick(wxCommandEvent&) {
  if (m_digitalGainCode == 0) return;
  auto entry = m_digitalGain.find(m_digitalGainCode);
  if (entry == m_digitalGain.end() || entry == m_digitalGain.begin()) return;
  UpdateDigitalGainDB(--entry);
}

// At 0xFF, ++ would give end(), and UpdateDigitalGainDB would dereference it. A code missing from
// the map, such as 0, finds end() and returns.
void AMAPK7Wnd::OnButtonUpDigitalGainClick(wxCommandEvent&) {
  if (m_digitalGainCode == 0xFF) return;
  auto entry = m_digitalGain.find(m_digitalGainCode);
  if (entry == m_digitalGain.end()) return;
  UpdateDigitalGainDB(++entry);
}

// The shown text is parsed back into a code rather than taking the selection index, although item
// i holds code i + 1.
void AMAPK7Wnd::OnDigitalGainLabelChoiceSelect(wxCommandEvent&) {
  uint8_t code = 0;
  if (!rules::ParseCode(Std(m_codeChoice->GetValue()), code)) return;
  const auto entry = m_digitalGain.find(code);
  if (entry != m_digitalGain.end()) UpdateDigitalGainDB(entry);
}

// The dialog is destroyed at the end of the inner block, before the helper writes; its four
// selections are copied out first.
void AMAPK7Wnd::OnMenuItemLoadPresetHVTK7ASelected(wxCommandEvent&) {
  AMAPHelperK7::tE_PresetAMAP preset;
  AMAPHelperK7::tE_LineDriver driver;
  engine_app::tE_ChipLine chipLine;
  AMAPHelperK7::tE_trafo trafo;
  {
    SelectDefaultAMAPK7Wnd dialog(m_chipInfoValid, m_chipInfo, m_356Supported, m_linearityTable, m_235Supported,
                                  m_235Value, m_lastPreset, this, -1, wxDefaultPosition, wxDefaultSize);
    // Only OK applies the selection; Cancel and the close box leave the image and the window as they are.
    if (dialog.ShowModal() != wxID_OK) return;
    preset = dialog.GetSelectedPresetAMAP();
    driver = dialog.GetSelectedLineDriver();
    chipLine = dialog.GetSelectedChipLine();
    trafo = dialog.GetSelectedTrafo();
  }
  // The preset is remembered only after OK, and the next dialog is opened with it.
  m_lastPreset = preset;
  AMAPHelperK7* helper = Helper();
  if (!helper) return;
  if (!helper->LoadDefaultSettings(preset, driver, chipLine, trafo))
    FailureBox(
        "The linearity table of this preset is not known for this adapter: the linearity table and its index were "
        "left as they were.");
}

// Each Misc preset goes straight to the helper without a dialog, and nothing happens when the
// helper is not a K7 helper.
void AMAPK7Wnd::OnMenuItemEN50561Selected(wxCommandEvent&) {
  if (AMAPHelperK7* h = Helper()) h->LoadDefaultEN50561Amap();
}
void AMAPK7Wnd::OnMenuItemCenelecSelected(wxCommandEvent&) {
  if (AMAPHelperK7* h = Helper()) h->LoadDefaultCenelecAmap();
}
void AMAPK7Wnd::OnMenuItemFW314Selected(wxCommandEvent&) {
  if (AMAPHelperK7* h = Helper()) h->LoadDefaultFW314Amap();
}
void AMAPK7Wnd::OnMenuItemITUSelected(wxCommandEvent&) {
  if (AMAPHelperK7* h = Helper()) h->LoadDefaultITUAmap();
}
void AMAPK7Wnd::OnMenuItemDslPsd1Selected(wxCommandEvent&) {
  if (AMAPHelperK7* h = Helper()) h->LoadDefaultDSLPSD1Amap();
}

// The dialog gets all 3454 carrier frequencies in index order. getData is called whatever
// ShowModal returned, with a and b starting at -1 and A and B at 0, and rules::ApplyRamp judges
// those values.
void AMAPK7Wnd::OnMenuItemRampPSDSelected(wxCommandEvent&) {
  std::vector<float> freqs;
  freqs.reserve(AMAPK7Model::NUM_CARRIERS);
  for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
    freqs.push_back(AMAPK7Model::getFreq(static_cast<uint16_t>(AMAPK7Model::FIRST_CARRIER + i)));
  int a = -1, b = -1;
  double A = 0, B = 0;
  {
    RampPSDK7Wnd dialog(this, -1, wxDefaultPosition, wxDefaultSize);
    dialog.setFreqs(freqs);
    dialog.ShowModal();
    dialog.getData(a, b, A, B);
  }
  const rules::tE_RampResult result = rules::ApplyRamp(m_model, a, b, A, B, m_keepNotch->GetValue());
  // NO_START returns silently; any other result except APPLIED shows its RampMessage.
  if (result == rules::tE_RampResult::NO_START) return;
  if (result != rules::tE_RampResult::APPLIED) {
    wxMessageBox(rules::RampMessage(result), "Error", wxOK | wxICON_ERROR | wxSTAY_ON_TOP, this);
    return;
  }
  refreshAMAPGraph();
}

// Runs on every keystroke. rules::TypedFrequencyActs decides whether the text is ready to act on,
// and rules::SnapTypedFrequency turns the value into one of the panel's texts.
void AMAPK7Wnd::OnTextCtrlRangeVyraTextUpdated(int panel, bool start) {
  tS_PanelControls& c = m_panels[panel];
  wxTextCtrl* field = start ? c.startText : c.endText;
  double MHz = 0;
  if (!rules::TypedFrequencyActs(Std(field->GetValue()), MHz)) return;
  const std::string text = rules::SnapTypedFrequency(m_model, MHz, panel);
  // GTK must not see its text changed from inside its own change signal.
  CallAfter([this, panel, start, text] {
    tS_PanelControls& ctl = m_panels[panel];
    wxTextCtrl* f = start ? ctl.startText : ctl.endText;
    f->ChangeValue(text);
    (start ? ctl.start : ctl.end)->SetStringSelection(text);
    if (!start) return;
    int row = 0;
    while (row < static_cast<int>(ctl.items.size()) && ctl.items[row] != text) ++row;
    if (row >= ctl.grid->GetNumberRows()) return;
    // The new cursor row is the current cursor row plus the found row, capped at the last row. For
    // example, a cursor at 3 and found row 10 give 13, while no cursor (-1) with row 0 gives -1
    // and falls back to row 0. The column stays, or is 0 when there is no cursor.
    const int target = std::min(ctl.grid->GetGridCursorRow() + row, ctl.grid->GetNumberRows() - 1);
    ctl.grid->SetGridCursor(target < 0 ? row : target, ctl.grid->GetGridCursorCol() < 0 ? 0 : ctl.grid->GetGridCursorCol());
  });
}

void AMAPK7Wnd::OnSpinButtonVyraChangeUp(int panel) {
  tS_PanelControls& c = m_panels[panel];
  // The new label is worked out from the old text; the model does not change until Apply.
  c.att->SetLabel(rules::AttLabelUp(Std(c.att->GetLabel())));
  // Kept away from the ends of its range, so that every press arrives.
  c.spin->SetValue(50);
}

void AMAPK7Wnd::OnSpinButtonVyraChangeDown(int panel) {
  tS_PanelControls& c = m_panels[panel];
  c.att->SetLabel(rules::AttLabelDown(Std(c.att->GetLabel())));
  c.spin->SetValue(50);
}

// Both list selections, both typed texts, the item list and the label go to rules::Apply. Any
// non-empty message stops with an error box, only OK redraws, and other results with empty
// messages do nothing.
void AMAPK7Wnd::OnApplyButtonVyraClick(int panel) {
  tS_PanelControls& c = m_panels[panel];
  const rules::tE_ApplyCheck check =
      rules::Apply(m_model, panel, c.start->GetSelection(), c.end->GetSelection(), Std(c.startText->GetValue()),
                   Std(c.endText->GetValue()), c.items, Std(c.att->GetLabel()), m_keepNotch->GetValue());
  const std::string message = rules::ApplyMessage(check);
  if (!message.empty()) {
    wxMessageBox(message, "Error", wxOK | wxICON_ERROR | wxSTAY_ON_TOP, this);
    return;
  }
  if (check == rules::tE_ApplyCheck::OK) refreshAMAPGraph();
}

void AMAPK7Wnd::clearGrids() {
  for (tS_PanelControls& c : m_panels)
    if (c.grid->GetNumberRows() > 0) c.grid->DeleteRows(0, c.grid->GetNumberRows());
}

// Every grid is batched, emptied and rebuilt, and the plot is redrawn afterwards. Column 0 comes
// from c.items, so configureGrid must have run first; row r of panel p shows model index base + r.
void AMAPK7Wnd::refreshAMAPGraph() {
  BusyDisplay busy;
  for (tS_PanelControls& c : m_panels) c.grid->BeginBatch();
  clearGrids();
  for (int p = 0; p < rules::kPanels; ++p) {
    tS_PanelControls& c = m_panels[p];
    const rules::tS_Panel range = rules::Panel(p);
    c.grid->AppendRows(range.count);
    for (int row = 0; row < range.count; ++row) {
      const auto index = static_cast<uint16_t>(range.base + row);
      c.grid->SetRowLabelValue(row, wxEmptyString);
      c.grid->SetCellValue(row, 0, c.items[row]);
      c.grid->SetCellValue(row, 1, rules::FormatGain(m_model.GetCarrierAtt(index)));
    }
  }
  for (tS_PanelControls& c : m_panels) c.grid->EndBatch();
  plot();
}

// Each pass removes the current first curve until the count reaches 0.
void AMAPK7Wnd::ClearPlot() {
  while (m_plot->GetCurveCount() > 0) m_plot->DeleteCurve(0, false);
}

void AMAPK7Wnd::plot() {
  ClearPlot();
  wxPlotData data;
  // The curves were already cleared, so if the data cannot be created the plot stays empty.
  if (!data.Create(AMAPK7Model::NUM_CARRIERS, true)) return;
  // x is the frequency in MHz and y is the attenuation negated, so deeper attenuation plots lower.
  // For example, index 0 is carrier 74 at 7400/4096 = 1.806640625 MHz, and with 10 dB it plots at
  // -10.
  for (int i = 0; i < AMAPK7Model::NUM_CARRIERS; ++i)
    data.SetValue(i, AMAPK7Model::getFreq(static_cast<uint16_t>(AMAPK7Model::FIRST_CARRIER + i)),
                  -m_model.GetCarrierAtt(static_cast<uint16_t>(i)));
  if (data.Ok()) m_plot->AddCurve(data, true, false);
}
