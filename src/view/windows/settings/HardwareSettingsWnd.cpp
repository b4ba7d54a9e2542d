// The "Hardware Settings" window: four pages, the handlers that clamp and couple their controls.
#include "HardwareSettingsWnd.h"

#include <initializer_list>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common_ui.h"
#include "utils.h"

// Ids assigned from wxNewId at static initialisation, one per control the window binds or labels.
const long HardwareSettingsWnd::ID_NOTEBOOK1 = wxNewId();
const long HardwareSettingsWnd::ID_PANEL2 = wxNewId();
const long HardwareSettingsWnd::ID_PANEL3 = wxNewId();
const long HardwareSettingsWnd::ID_PANEL4 = wxNewId();
const long HardwareSettingsWnd::ID_PANEL5 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT1 = wxNewId();
const long HardwareSettingsWnd::ID_CHOICE_LDO_1V = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT2 = wxNewId();
const long HardwareSettingsWnd::ID_CHOICE_DCDC = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT3 = wxNewId();
const long HardwareSettingsWnd::ID_CHOICE_LDO_2V5 = wxNewId();
const long HardwareSettingsWnd::ID_CHECKBOX_EXTPHY_ETHLEDSHARED = wxNewId();
const long HardwareSettingsWnd::ID_CHECKBOX_EXT_PHY_LED_PRESENT = wxNewId();
const long HardwareSettingsWnd::ID_CHECKBOX1 = wxNewId();
const long HardwareSettingsWnd::ID_BUTTON1 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT5 = wxNewId();
const long HardwareSettingsWnd::ID_TEXTCTRL2 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT6 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT4 = wxNewId();
const long HardwareSettingsWnd::ID_TEXTCTRL1 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT7 = wxNewId();
const long HardwareSettingsWnd::ID_CHECKBOX2 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT8 = wxNewId();
const long HardwareSettingsWnd::ID_TEXTCTRL3 = wxNewId();
const long HardwareSettingsWnd::ID_STATICTEXT9 = wxNewId();

using Rules = HardwareSettingsRules;

namespace {

// Converts a UTF-8 std::string from the rules into a wxString for the controls.
wxString Text(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

}  // namespace

// The id, position and size arguments are ignored; the client size is fixed at the end of the
// constructor.
HardwareSettingsWnd::HardwareSettingsWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Hardware Settings")) {
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK1);
  // Adds a label and its control as one row of a two-column grid; the control stretches to fill
  // its cell.
  const auto labelled = [](wxWindow* page, wxSizer* grid, long labelId, const wxString& label, wxWindow* control) {
    grid->Add(new wxStaticText(page, labelId, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    grid->Add(control, 1, wxALL | wxEXPAND, 5);
  };

  // "DCDC/ LDO"
  auto* ldo = new wxPanel(m_notebook, ID_PANEL2);
  auto* ldoGrid = new wxFlexGridSizer(2);
  // Item index 0 or 1 stands for a cleared or set bit: Show selects 1 for a set bit, and Save
  // writes selection != 0.
  const wxString standby[] = {_("Disabled in Standby"), _("Enabled in Standby")};
  const wxString dcdc[] = {_("Internal Enable"), _("External Enable")};
  m_ldo1v = new wxChoice(ldo, ID_CHOICE_LDO_1V, wxDefaultPosition, wxDefaultSize, 2, standby);
  m_dcdc = new wxChoice(ldo, ID_CHOICE_DCDC, wxDefaultPosition, wxDefaultSize, 2, dcdc);
  m_ldo2v5 = new wxChoice(ldo, ID_CHOICE_LDO_2V5, wxDefaultPosition, wxDefaultSize, 2, standby);
  labelled(ldo, ldoGrid, ID_STATICTEXT1, _("LDO1V"), m_ldo1v);
  labelled(ldo, ldoGrid, ID_STATICTEXT2, _("DCDC"), m_dcdc);
  labelled(ldo, ldoGrid, ID_STATICTEXT3, _("LDO2V5"), m_ldo2v5);
  ldo->SetSizer(ldoGrid);
  m_notebook->AddPage(ldo, _("DCDC/ LDO"), false);

  // "External Phy"
  auto* phy = new wxPanel(m_notebook, ID_PANEL3);
  auto* phyBox = new wxStaticBoxSizer(wxVERTICAL, phy, wxEmptyString);
  m_shared = new wxCheckBox(phyBox->GetStaticBox(), ID_CHECKBOX_EXTPHY_ETHLEDSHARED, _("External PHY - ETH Led Shared"));
  m_present = new wxCheckBox(phyBox->GetStaticBox(), ID_CHECKBOX_EXT_PHY_LED_PRESENT, _("External PHY Led Present"));
  phyBox->Add(m_shared, 0, wxALL, 5);
  phyBox->Add(m_present, 0, wxALL, 5);
  auto* phySizer = new wxBoxSizer(wxVERTICAL);
  phySizer->Add(phyBox, 0, wxALL | wxEXPAND, 5);
  phy->SetSizer(phySizer);
  m_notebook->AddPage(phy, _("External Phy"), false);

  // "Beacon Offset"
  auto* beacon = new wxPanel(m_notebook, ID_PANEL4);
  auto* beaconSizer = new wxBoxSizer(wxVERTICAL);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  m_disableBeacon = new wxCheckBox(beacon, ID_CHECKBOX1, _("Disable beacon displacement"));
  m_help = new wxButton(beacon, ID_BUTTON1, _("Help"));
  top->Add(m_disableBeacon, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(m_help, 0, wxALL, 5);
  beaconSizer->Add(top, 0, wxEXPAND);
  auto* offsets = new wxStaticBoxSizer(wxVERTICAL, beacon, _("Default beacon offset"));
  // Three columns per row: label, field and unit.
  auto* offsetGrid = new wxFlexGridSizer(3);
  wxWindow* offsetsParent = offsets->GetStaticBox();
  m_offset60 = new wxTextCtrl(offsetsParent, ID_TEXTCTRL2, wxEmptyString);
  m_offset50 = new wxTextCtrl(offsetsParent, ID_TEXTCTRL1, wxEmptyString);
  offsetGrid->Add(new wxStaticText(offsetsParent, ID_STATICTEXT5, _("60Hz:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  offsetGrid->Add(m_offset60, 1, wxALL, 5);
  offsetGrid->Add(new wxStaticText(offsetsParent, ID_STATICTEXT6, _("6.25MHz (160ns)")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  offsetGrid->Add(new wxStaticText(offsetsParent, ID_STATICTEXT4, _("50Hz:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  offsetGrid->Add(m_offset50, 1, wxALL, 5);
  offsetGrid->Add(new wxStaticText(offsetsParent, ID_STATICTEXT7, _("6.25MHz (160ns)")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  offsets->Add(offsetGrid, 0, wxEXPAND);
  beaconSizer->Add(offsets, 0, wxALL | wxEXPAND, 5);
  beacon->SetSizer(beaconSizer);
  m_notebook->AddPage(beacon, _("Beacon Offset"), false);

  // "AFCI"
  auto* afci = new wxPanel(m_notebook, ID_PANEL5);
  auto* afciSizer = new wxBoxSizer(wxVERTICAL);
  m_afci = new wxCheckBox(afci, ID_CHECKBOX2, _("AFCI compatibility mode (60 Hz)"));
  afciSizer->Add(m_afci, 0, wxALL, 5);
  auto* zc = new wxStaticBoxSizer(wxHORIZONTAL, afci, _("ZC offset"));
  wxWindow* zcParent = zc->GetStaticBox();
  m_zeroCross = new wxTextCtrl(zcParent, ID_TEXTCTRL3, wxEmptyString);
  zc->Add(new wxStaticText(zcParent, ID_STATICTEXT8, _("60Hz:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  zc->Add(m_zeroCross, 1, wxALL, 5);
  zc->Add(new wxStaticText(zcParent, ID_STATICTEXT9, _("usec")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  afciSizer->Add(zc, 0, wxALL | wxEXPAND, 5);
  afci->SetSizer(afciSizer);
  m_notebook->AddPage(afci, _("AFCI"), false);

  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  // Five characters are enough for the largest offset, 62499; six for the lowest correction,
  // -32768.
  LimitLength(m_offset60, 5);
  LimitLength(m_offset50, 5);
  LimitLength(m_zeroCross, 6);

  // The two PHY LED boxes exclude each other through these handlers.
  Bind(wxEVT_CHECKBOX, &HardwareSettingsWnd::OnCheckBoxExternalPHYEthLedSharedClick, this, ID_CHECKBOX_EXTPHY_ETHLEDSHARED);
  Bind(wxEVT_CHECKBOX, &HardwareSettingsWnd::OnCheckBoxExtPHYLedPresentClick, this, ID_CHECKBOX_EXT_PHY_LED_PRESENT);
  Bind(wxEVT_CHECKBOX, &HardwareSettingsWnd::OnCheckBoxDisableBeaconOffsetClick, this, ID_CHECKBOX1);
  Bind(wxEVT_BUTTON, &HardwareSettingsWnd::OnButton1Click, this, ID_BUTTON1);
  // wxTextCtrl::SetValue raises these as typing does: the program's own changes are handled alike.
  Bind(wxEVT_TEXT, &HardwareSettingsWnd::OnTextCtrl60HzDefaultBeaconOffsetText1, this, ID_TEXTCTRL2);
  // Each text handler clamps only after a load has set its flag.
  Bind(wxEVT_TEXT, &HardwareSettingsWnd::OnTextCtrl50HzDefaultBeaconOffsetText1, this, ID_TEXTCTRL1);
  Bind(wxEVT_TEXT, &HardwareSettingsWnd::OnTextCtrlAFCI60HzZCText, this, ID_TEXTCTRL3);
  Bind(wxEVT_CHECKBOX, &HardwareSettingsWnd::OnCheckBoxAFCI60HzCompatClick, this, ID_CHECKBOX2);

  // The client size 402 x 294 is set after the layout, so it replaces the layout's size.
  FinishLayout();
  SetClientSize(402, 294);
  Centre(wxBOTH);
}

HardwareSettingsWnd::~HardwareSettingsWnd() {
  m_offsetsLoaded = m_afciLoaded = m_afciChanged = false;
}

// A snapshot of every control for the rules. An unselected choice gives -1, and text fields are
// converted to std::string.
HardwareSettingsRules::Controls HardwareSettingsWnd::ReadControls() const {
  Rules::Controls c;
  c.ldo1v = m_ldo1v->GetSelection();
  c.dcdc = m_dcdc->GetSelection();
  c.ldo2v5 = m_ldo2v5->GetSelection();
  c.extPhyLedPresent = m_present->GetValue();
  c.extPhyLedShared = m_shared->GetValue();
  c.beaconOffsetDisabled = m_disableBeacon->GetValue();
  c.afci = m_afci->GetValue();
  c.offset50Hz = utils::tostdString(m_offset50->GetValue());
  c.offset60Hz = utils::tostdString(m_offset60->GetValue());
  c.zeroCross = utils::tostdString(m_zeroCross->GetValue());
  return c;
}

bool HardwareSettingsWnd::UpdateUI(CustomParamContainer* container) {
  // Everything is enabled first, and Show's Enabled then switches off what the image lacks. A null
  // container leaves all controls enabled with their current contents.
  EnableViewControls(true);
  if (!container) return true;
  const Rules::View view = Rules::Show(*container, ReadControls());
  const Rules::Controls& c = view.controls;
  const Rules::Enabled& e = view.enabled;
  m_ldo1v->SetSelection(c.ldo1v);
  m_dcdc->SetSelection(c.dcdc);
  m_ldo2v5->SetSelection(c.ldo2v5);
  // Setting check boxes this way raises no wxEVT_CHECKBOX, so the exclusion handlers do not run
  // and both PHY boxes can load checked.
  m_present->SetValue(c.extPhyLedPresent);
  m_shared->SetValue(c.extPhyLedShared);
  m_disableBeacon->SetValue(c.beaconOffsetDisabled);
  // The fields are filled before the load flags are set, so nothing read from the image is clamped;
  // only text that differs is set, so an unchanged field raises no handler.
  const auto fill = [](wxTextCtrl* field, const std::string& text) {
    if (field->GetValue() != Text(text)) field->SetValue(Text(text));
  };
  fill(m_offset50, c.offset50Hz);
  fill(m_offset60, c.offset60Hz);
  fill(m_zeroCross, c.zeroCross);
  // SetValue on the AFCI box raises no click event either, so loading neither runs the coupling
  // handler nor sets m_afciChanged.
  m_afci->SetValue(c.afci);
  m_ldo1v->Enable(e.ldo1v);
  m_dcdc->Enable(e.dcdc);
  m_ldo2v5->Enable(e.ldo2v5);
  m_present->Enable(e.extPhyLedPresent);
  m_shared->Enable(e.extPhyLedShared);
  m_disableBeacon->Enable(e.beaconOffsetDisabled);
  m_help->Enable(e.help);
  m_offset50->Enable(e.offset50Hz);
  m_offset60->Enable(e.offset60Hz);
  m_afci->Enable(e.afci);
  m_zeroCross->Enable(e.zeroCross);
  // The flags are set only after every field is filled, which is what keeps the fills above
  // unclamped on the first load.
  m_offsetsLoaded = view.offsetsLoaded;
  m_afciLoaded = view.afciLoaded;
  return true;
}

bool HardwareSettingsWnd::GetUIValues(CustomParamContainer* container) {
  // m_afciChanged decides whether Save writes the AFCI block at all.
  return container && Rules::Save(*container, ReadControls(), m_afciChanged);
}

void HardwareSettingsWnd::EnableViewControls(bool enable) {
  // The explicit initializer_list type is needed because the members are pointers to different
  // control classes, which a plain braced list could not deduce as one element type.
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_ldo1v, m_dcdc, m_ldo2v5, m_shared, m_present, m_disableBeacon,
                                                      m_afci, m_offset60, m_offset50, m_zeroCross, m_help})
    w->Enable(enable);
}

// Any click on "shared", checking or unchecking, clears "present"; the next handler does the
// reverse.
void HardwareSettingsWnd::OnCheckBoxExternalPHYEthLedSharedClick(wxCommandEvent&) { m_present->SetValue(false); }

void HardwareSettingsWnd::OnCheckBoxExtPHYLedPresentClick(wxCommandEvent&) { m_shared->SetValue(false); }

// No coupling: the box's value is read only by ReadControls at save time.
void HardwareSettingsWnd::OnCheckBoxDisableBeaconOffsetClick(wxCommandEvent&) {}

// Each click opens a new top-level frame parented to this window; m_lastHelp remembers only the
// most recent one.
void HardwareSettingsWnd::OnButton1Click(wxCommandEvent&) {
  auto* frame = new wxFrame(this, ID_HELP_FRAME, _("Default Beacon Offset Adjustment"));
  auto* text = new wxStaticText(frame, ID_HELP_FRAME, wxGetTranslation(Rules::HelpText()));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(text, 1, wxALL | wxEXPAND, 5);
  frame->SetSizer(sizer);
  // Fitting the text first and then the frame sizes the frame to the wrapped help text.
  text->Fit();
  frame->Fit();
  frame->Show();
  m_lastHelp = frame;
}

void HardwareSettingsWnd::ClampField(wxTextCtrl* field, int32_t low, int32_t high) {
  std::string clamped;
  // Setting the clamped text raises wxEVT_TEXT again; the new text lies inside the limits, so that
  // second pass changes nothing and the recursion stops.
  if (Rules::Clamp(utils::tostdString(field->GetValue()), low, high, clamped)) field->SetValue(Text(clamped));
}

void HardwareSettingsWnd::OnTextCtrl60HzDefaultBeaconOffsetText1(wxCommandEvent& event) {
  event.Skip();
  // Example: typing "99999" into the 60 Hz field after a K7 load leaves "52083".
  if (m_offsetsLoaded) ClampField(m_offset60, 0, Rules::kMax60Hz);
}

void HardwareSettingsWnd::OnTextCtrl50HzDefaultBeaconOffsetText1(wxCommandEvent& event) {
  event.Skip();
  if (m_offsetsLoaded) ClampField(m_offset50, 0, Rules::kMax50Hz);
}

void HardwareSettingsWnd::OnTextCtrlAFCI60HzZCText(wxCommandEvent& event) {
  event.Skip();
  // Before a load with the AFCI block, typing in this field neither clamps nor marks a change.
  if (!m_afciLoaded) return;
  ClampField(m_zeroCross, Rules::kMinZeroCross, Rules::kMaxZeroCross);
  // Any edit, including the clamp's own, marks the AFCI controls as touched, so Save writes the
  // whole block.
  m_afciChanged = true;
}

// Mirrors on the page what Save will write. With the mode on, the 60 Hz field and displacement box
// are locked to kAfciOn's values; with it off they are unlocked and set to kAfciOff's values.
void HardwareSettingsWnd::OnCheckBoxAFCI60HzCompatClick(wxCommandEvent&) {
  if (m_afci->GetValue()) {
    m_zeroCross->Enable(true);
    m_disableBeacon->Enable(false);
    m_offset60->Enable(false);
    // Setting the 60 Hz text raises its text handler. After a load, 33065 (and 27247 below) lie
    // inside 0 to 52083, so the clamp leaves them.
    m_offset60->SetValue(wxString::Format("%u", unsigned(Rules::kAfciOn.offset60Hz)));
    m_disableBeacon->SetValue(true);
  } else {
    m_zeroCross->Enable(false);
    m_offset60->SetValue(wxString::Format("%u", unsigned(Rules::kAfciOff.offset60Hz)));
    m_disableBeacon->SetValue(false);
    m_disableBeacon->Enable(true);
    m_offset60->Enable(true);
    // The warning is shown only when the mode is turned off.
    common_ui::DisplayWindowWarning(
        _("You have disabled AFCI compatibility mode.\nYou may want to review 'Beacon Offset' settings."),
        _("AFCI compatibility"));
  }
  // Set even when the image lacks the AFCI parameters; Save checks AfciInImage again before
  // writing.
  m_afciChanged = true;
}
