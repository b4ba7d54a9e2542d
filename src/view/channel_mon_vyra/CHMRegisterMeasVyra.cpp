// The K7 Measurements panel: layout and event bindings over MeasPanelRules.
#include "CHMRegisterMeasVyra.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "MeasPanelRules.h"
#include "MeasVyraGrid.h"
#include "MeasVyraManagerServices.h"
#include "common_ui.h"
#include "wxAppErrorHandler.h"

// Each ID is given once per run by wxNewId during static initialisation, so its value depends on
// allocation order and is only meaningful within the process.
const long CHMRegisterMeasVyra::ID_RADIOBOX1 = wxNewId();
const long CHMRegisterMeasVyra::ID_STATICTEXT2 = wxNewId();
const long CHMRegisterMeasVyra::ID_COMBOBOX1 = wxNewId();
const long CHMRegisterMeasVyra::ID_STATICTEXT3 = wxNewId();
const long CHMRegisterMeasVyra::ID_TEXTCTRL2 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX2 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX3 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX4 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX5 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX6 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX8 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX9 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX7 = wxNewId();
const long CHMRegisterMeasVyra::ID_TEXTCTRL1 = wxNewId();
const long CHMRegisterMeasVyra::ID_STATICTEXT1 = wxNewId();
const long CHMRegisterMeasVyra::ID_CHECKBOX1 = wxNewId();
const long CHMRegisterMeasVyra::ID_BUTTON1 = wxNewId();
const long CHMRegisterMeasVyra::ID_STATICLINE1 = wxNewId();
const long CHMRegisterMeasVyra::ID_GRID1 = wxNewId();
const long CHMRegisterMeasVyra::ID_BUTTON3 = wxNewId();
const long CHMRegisterMeasVyra::ID_BUTTON4 = wxNewId();
const long CHMRegisterMeasVyra::ID_BUTTON5 = wxNewId();
const long CHMRegisterMeasVyra::ID_BUTTON2 = wxNewId();
const long CHMRegisterMeasVyra::ID_TIMER = wxNewId();
const long CHMRegisterMeasVyra::ID_PANEL1 = wxNewId();

namespace {
// Every tick asks `TimerTick` whether the peer combo and the register button must change.
constexpr int kTickMs = 1000;
}  // namespace

// This constructor owns the services it builds over `manager`. The other constructor borrows
// services that must outlive the panel. The assertion runs only after those services have already
// been made with `manager`.
CHMRegisterMeasVyra::CHMRegisterMeasVyra(MeasHandlerVyra* manager, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size)
    : m_ownServices(std::make_unique<MeasVyraManagerServices>(manager, this)), m_services(m_ownServices.get()) {
  // Without the manager the window has nothing to work on.
  wxAppErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, manager != nullptr);
  Build(parent, id, pos, size);
}

// `m_ownServices` stays empty here, so the panel never deletes `services`.
CHMRegisterMeasVyra::CHMRegisterMeasVyra(meas_vyra::IMeasVyraServices* services, wxWindow* parent, wxWindowID id,
                                         const wxPoint& pos, const wxSize& size)
    : m_services(services) {
  Build(parent, id, pos, size);
}

// Controls are made before the bindings. The timer starts last, so no handler or tick can reach a
// control that does not exist yet.
void CHMRegisterMeasVyra::Build(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, "Measurements Panel", pos, size, wxDEFAULT_FRAME_STYLE);
  auto* panel = new wxPanel(this, ID_PANEL1);
  auto* top = new wxBoxSizer(wxVERTICAL);

  wxArrayString entries;
  for (const std::string& label : meas_vyra::PanelEntryLabels()) entries.Add(label);
  // The radio index is the same index that `PanelEntryAt` takes, so the labels must come from
  // `PanelEntryLabels` in its order.
  m_measType = new wxRadioBox(panel, ID_RADIOBOX1, "Register Measurement", wxDefaultPosition, wxDefaultSize, entries,
                              5, wxRA_SPECIFY_COLS);
  m_measType->SetSelection(0);
  top->Add(m_measType, 0, wxALL | wxEXPAND, 5);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  m_remoteBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Remote Adapter");
  m_peerText = new wxStaticText(m_remoteBox->GetStaticBox(), ID_STATICTEXT2, "Choose a peer node");
  m_remoteBox->Add(m_peerText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_remoteMAC = new wxComboBox(m_remoteBox->GetStaticBox(), ID_COMBOBOX1, wxEmptyString, wxDefaultPosition,
                               wxSize(180, -1), 0, nullptr, wxCB_READONLY);
  m_remoteBox->Add(m_remoteMAC, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_remoteBox->Add(new wxStaticText(m_remoteBox->GetStaticBox(), ID_STATICTEXT3, "or type it"), 0,
                   wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_typedMAC = new wxTextCtrl(m_remoteBox->GetStaticBox(), ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition,
                              wxSize(150, -1));
  m_remoteBox->Add(m_typedMAC, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  middle->Add(m_remoteBox, 0, wxALL | wxEXPAND, 5);

  auto* intervalBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, "intervals");
  // Box "ik" is bit k of the interval mask.
  const long ids[8] = {ID_CHECKBOX2, ID_CHECKBOX3, ID_CHECKBOX4, ID_CHECKBOX5,
                       ID_CHECKBOX6, ID_CHECKBOX8, ID_CHECKBOX9, ID_CHECKBOX7};
  // All eight boxes start checked, so an untouched panel registers with mask 0xFF.
  for (int i = 0; i < 8; ++i) {
    m_intervals[i] = new wxCheckBox(intervalBox->GetStaticBox(), ids[i], wxString::Format("i%d", i));
    m_intervals[i]->SetValue(true);
    intervalBox->Add(m_intervals[i], 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  }
  middle->Add(intervalBox, 0, wxALL | wxEXPAND, 5);
  top->Add(middle, 0, wxEXPAND);

  auto* options = new wxBoxSizer(wxHORIZONTAL);
  // The text is parsed only when Register is pressed, by `RegisterFromPanel`.
  m_period = new wxTextCtrl(panel, ID_TEXTCTRL1, "1000");
  options->Add(m_period, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  options->Add(new wxStaticText(panel, ID_STATICTEXT1, "Min time between indications (ms)     "), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_altPaths = new wxCheckBox(panel, ID_CHECKBOX1, "Add alternate paths plots     ");
  options->Add(m_altPaths, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_register = new wxButton(panel, ID_BUTTON1, "Register Selected Measurement");
  options->Add(m_register, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(options, 0, wxEXPAND);

  top->Add(new wxStaticLine(panel, ID_STATICLINE1), 0, wxALL | wxEXPAND, 5);
  const char* const columns[5] = {"Target Adapter", "Remote Adapter", "Measure type", "Interval mask",
                                  "Path2 added"};
  m_grid = meas_vyra::NewRegistrationGrid(panel, ID_GRID1, columns);
  // The button row keeps its own border above it.
  top->Add(m_grid, 1, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 5);

  top->Add(meas_vyra::NewGridButtons(panel, ID_BUTTON3, ID_BUTTON4, ID_BUTTON5, ID_BUTTON2, "Close Window"), 0,
           wxALIGN_CENTER_HORIZONTAL);
  panel->SetSizer(top);
  // Wide enough for the controls above the grid, and tall enough to show a session's registrations.
  SetClientSize(meas_vyra::OpeningClientSize(panel, m_grid, wxSize(1099, 395)));
  common_ui::SetWindowIcon(this);

  Bind(wxEVT_RADIOBOX, &CHMRegisterMeasVyra::OnMeasTypeSelect, this, ID_RADIOBOX1);
  Bind(wxEVT_COMBOBOX, &CHMRegisterMeasVyra::Onm_RemoteMACVyraSelected, this, ID_COMBOBOX1);
  Bind(wxEVT_TEXT, &CHMRegisterMeasVyra::OnremoteMACNumberText, this, ID_TEXTCTRL2);
  Bind(wxEVT_BUTTON, &CHMRegisterMeasVyra::OnButtonOKClickVyra, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &CHMRegisterMeasVyra::onReRegisterAll, this, ID_BUTTON3);
  Bind(wxEVT_BUTTON, &CHMRegisterMeasVyra::onUnRegisterAll, this, ID_BUTTON4);
  Bind(wxEVT_BUTTON, &CHMRegisterMeasVyra::onUnRegisterSelected, this, ID_BUTTON5);
  Bind(wxEVT_BUTTON, &CHMRegisterMeasVyra::OnButtonCancelClickVyra, this, ID_BUTTON2);
  Bind(wxEVT_CLOSE_WINDOW, &CHMRegisterMeasVyra::OnCloseVyra, this);
  Bind(wxEVT_TIMER, &CHMRegisterMeasVyra::OnTimer, this, ID_TIMER);
  // The owner and ID must match the Bind above, or the ticks never reach `OnTimer`.
  m_timer.SetOwner(this, ID_TIMER);
  m_timer.Start(kTickMs, wxTIMER_CONTINUOUS);
}

// Stopping here as well covers a panel deleted without going through `Destroy`.
CHMRegisterMeasVyra::~CHMRegisterMeasVyra() { m_timer.Stop(); }

// Destruction is deferred, so the timer is stopped at once to keep ticks off a frame that is
// waiting to be deleted.
bool CHMRegisterMeasVyra::Destroy() {
  m_timer.Stop();
  return wxFrame::Destroy();
}

bool CHMRegisterMeasVyra::isValidMACAddressFormat(const std::string& text) {
  return meas_vyra::isValidMACAddressFormat(text);
}

bool CHMRegisterMeasVyra::Show(bool show) {
  // Set before refreshing, because `RefreshContent` does nothing while the flag is false; hiding
  // refreshes nothing.
  m_panelShown = show;
  if (show) RefreshContent();
  return wxFrame::Show(show);
}

void CHMRegisterMeasVyra::RefreshContent() {
  if (!m_panelShown) return;
  std::string auth;
  // When no device is authenticated the text becomes empty. `OnTimer` hands it to `TimerTick` for
  // comparison.
  m_authDeviceText = m_services->GetAuthDevice(auth) ? auth : std::string();
  RefreshEnabledFields();
  meas_vyra::UpdateGrid(m_grid, m_registrationsCopy, *m_services);
}

void CHMRegisterMeasVyra::RefreshEnabledFields() {
  // `PanelEntryAt` may return null. That null is passed on to `RefreshFields` as it is.
  const meas_vyra::PanelEntry* entry = meas_vyra::PanelEntryAt(m_measType->GetSelection());
  const meas_vyra::FieldState state =
      meas_vyra::RefreshFields(entry, m_typedMAC->GetValue().ToStdString(), *m_services);
  // The combo is refilled on every call, so a selection survives only when `comboSelection` is 0
  // or more. At -1 no item stays selected.
  m_remoteMAC->Clear();
  for (const std::string& item : state.comboItems) m_remoteMAC->Append(wxString::FromUTF8(item.c_str()));
  if (state.comboSelection >= 0) m_remoteMAC->SetSelection(state.comboSelection);
  m_remoteMAC->Enable(state.comboEnabled);
  m_typedMAC->Enable(state.typedMacEnabled);
  m_register->Enable(state.registerEnabled);
}

void CHMRegisterMeasVyra::ConfigureSizerRemoteAdapter(bool sniffer) {
  m_peerText->SetLabel(sniffer ? "HLE MAC addr" : "Choose a peer node");
  m_remoteBox->GetStaticBox()->SetLabel(sniffer ? "MAC address of the HLE host which is going to receive Sniffer measurements"
                                                : "Remote Adapter");
  // The labels change length, so the sizers are laid out again.
  Layout();
}

void CHMRegisterMeasVyra::OnMeasTypeSelect(wxCommandEvent&) {
  // The fields are refreshed first. The entry rules below then override the combo's enabled state
  // where the entry names one.
  RefreshEnabledFields();
  const meas_vyra::PanelEntry* entry = meas_vyra::PanelEntryAt(m_measType->GetSelection());
  ConfigureSizerRemoteAdapter(meas_vyra::IsSnifferEntry(entry));
  // Without an entry, the period, the interval boxes and the alternate-paths box keep their state.
  if (!entry) return;
  // A period of 0 disables the field but keeps its old text. ChangeValue writes the value without
  // raising a text event.
  if (entry->period) {
    m_period->Enable(true);
    m_period->ChangeValue(wxString::Format("%u", entry->period));
  } else {
    m_period->Enable(false);
  }
  // Only kAllCheckedDisabled forces the checks. Any other value re-enables the boxes and keeps
  // whatever the user had checked.
  for (wxCheckBox* box : m_intervals) {
    if (entry->intervals == meas_vyra::IntervalBoxes::kAllCheckedDisabled) {
      box->SetValue(true);
      box->Enable(false);
    } else {
      box->Enable(true);
    }
  }
  if (entry->altPaths == meas_vyra::AltPathsBox::kUncheckedDisabled) {
    m_altPaths->SetValue(false);
    m_altPaths->Enable(false);
  } else {
    m_altPaths->Enable(true);
  }
  // Any other PeerCombo value leaves the state `RefreshEnabledFields` chose.
  if (entry->peer == meas_vyra::PeerCombo::kEnabled) m_remoteMAC->Enable(true);
  if (entry->peer == meas_vyra::PeerCombo::kDisabled) m_remoteMAC->Enable(false);
}

void CHMRegisterMeasVyra::Onm_RemoteMACVyraSelected(wxCommandEvent&) {}

// Typing a MAC can change which fields `RefreshFields` enables, so each keystroke re-evaluates
// them.
void CHMRegisterMeasVyra::OnremoteMACNumberText(wxCommandEvent&) { RefreshEnabledFields(); }

void CHMRegisterMeasVyra::OnButtonOKClickVyra(wxCommandEvent&) {
  meas_vyra::RegisterInput input;
  input.selection = m_measType->GetSelection();
  input.ownMask = 0;
  // Box i sets bit i. For example, with only i0 and i2 checked, `ownMask` becomes 0x05.
  for (int i = 0; i < 8; ++i) {
    if (m_intervals[i]->GetValue()) input.ownMask |= static_cast<uint8_t>(1u << i);
  }
  input.periodText = m_period->GetValue().ToStdString();
  input.typedMac = m_typedMAC->GetValue().ToStdString();
  // Both the typed MAC and the combo text are passed; `RegisterFromPanel` decides which to use.
  input.comboText = m_remoteMAC->GetValue().ToStdString();
  input.altPaths = m_altPaths->GetValue();
  const meas_vyra::RegisterResult result = meas_vyra::RegisterFromPanel(*m_services, input);
  // ChangeValue empties the field without a text event.
  if (result.clearPeriod) m_period->ChangeValue(wxEmptyString);
  // Registrations made elsewhere appear only on this rebuild or on the next `RefreshContent`.
  if (result.rebuildGrid) meas_vyra::UpdateGrid(m_grid, m_registrationsCopy, *m_services);
}

// These three handlers work on the grid together with `m_registrationsCopy`, the snapshot the grid
// rows were built from.
void CHMRegisterMeasVyra::onReRegisterAll(wxCommandEvent&) {
  meas_vyra::onReRegisterAll(m_grid, m_registrationsCopy, *m_services);
}

void CHMRegisterMeasVyra::onUnRegisterAll(wxCommandEvent&) {
  meas_vyra::onUnRegisterAll(m_grid, m_registrationsCopy, *m_services);
}

void CHMRegisterMeasVyra::onUnRegisterSelected(wxCommandEvent&) {
  meas_vyra::onUnRegisterSelected(m_grid, m_registrationsCopy, *m_services);
}

// Cancel only hides the panel, so its registrations and grid stay as they were.
void CHMRegisterMeasVyra::OnButtonCancelClickVyra(wxCommandEvent&) { Show(false); }

// Closing only hides the panel; its owner destroys it.
void CHMRegisterMeasVyra::OnCloseVyra(wxCloseEvent&) { Show(false); }

// The tick decides from the shown flag, the last authenticated text and the combo's state. It can
// disable registering, refresh the fields, or leave everything as it is.
void CHMRegisterMeasVyra::OnTimer(wxTimerEvent&) {
  switch (meas_vyra::TimerTick(m_panelShown, m_authDeviceText, m_remoteMAC->IsEnabled(), m_remoteMAC->IsListEmpty(),
                               *m_services)) {
    case meas_vyra::TickAction::kDisablePeerAndRegister:
      m_remoteMAC->Enable(false);
      m_register->Enable(false);
      break;
    case meas_vyra::TickAction::kRefreshFields:
      RefreshEnabledFields();
      break;
    case meas_vyra::TickAction::kNothing:
      break;
  }
}
