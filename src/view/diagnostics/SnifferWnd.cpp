/*
 * Builds the Sniffer dialog and sends one sniffer request through the authenticated station's
 * actions. The constructor fixes the action from enable and fills in the host MAC from the first
 * enabled network adapter. OK turns the texts into a tS_SnifferRequest through sniffer_rules, then
 * calls EnableSniffer or DisableSniffer under a busy wait and closes. Empty texts keep the dialog
 * open with a message; any other outcome ends it.
 */
#include "SnifferWnd.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "BusyWait.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "core/StationRecords.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "utils.h"

namespace sniffer_rules {

int32_t Strtol32(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at 2^31 keeps the 64-bit value bounded and still separates the limits: 2^31 becomes
    // INT32_MIN when negative and exceeds INT32_MAX otherwise.
    if (value > int64_t(1) << 31) value = int64_t(1) << 31;  // beyond either limit
  }
  // Examples: "-2147483648" gives INT32_MIN, "2147483648" gives INT32_MAX, "12abc" gives 12, and
  // text without digits gives 0.
  if (negative) return value >= (int64_t(1) << 31) ? INT32_MIN : static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

bool RequestFromTexts(const std::string& mac, const std::string& id, int mode, engine_app::tS_SnifferRequest& request) {
  // Only emptiness is checked; text that is not a valid MAC or number still makes a request.
  if (mac.empty() || id.empty()) return false;
  utils::ToBuf(request.mac, utils::HexTextToLongLong(mac));
  // A negative ID such as -1 is kept as its 32-bit pattern, 0xFFFFFFFF.
  request.value = static_cast<uint32_t>(Strtol32(id));
  // The mode is the radio index: 0 for Basic, 1 for Extended.
  request.further = static_cast<uint32_t>(mode);
  return true;
}

}  // namespace sniffer_rules

const long SnifferWnd::ID_RADIOBOX_ACTION = wxNewId();
const long SnifferWnd::ID_RADIOBOX_OPERATION_MODE = wxNewId();
const long SnifferWnd::ID_TEXTCTRL_SNIFFER_ID = wxNewId();
const long SnifferWnd::ID_TEXTCTRL_HLE = wxNewId();
const long SnifferWnd::ID_BUTTON_OK = wxNewId();
const long SnifferWnd::ID_BUTTON_CANCEL = wxNewId();

SnifferWnd::SnifferWnd(bool enable, wxWindow* parent, int id, const wxPoint& pos, const wxSize&)
    : wxModalWindow(parent, id, "Sniffer", pos, wxSize(430, 400), wxDEFAULT_FRAME_STYLE) {
  // Without a current engine m_staActions stays null, and ExecuteAction then always returns false.
  if (engine_app::Engine* engine = engine_app::Engine::Current()) m_staActions = engine->GetAuthStationHandler();
  auto* panel = new wxPanel(this, wxID_ANY);
  auto* rows = new wxBoxSizer(wxVERTICAL);
  const wxString actions[] = {"Register a new petition", "Unregister an existing petition"};
  m_action = new wxRadioBox(panel, static_cast<int>(ID_RADIOBOX_ACTION), "Action", wxDefaultPosition, wxDefaultSize, 2,
                            actions, 1, wxRA_SPECIFY_COLS);
  // Selection 1 means unregister; the box is disabled so the choice made by the menu cannot be
  // changed.
  m_action->SetSelection(enable ? 0 : 1);
  m_action->Disable();
  rows->Add(m_action, 0, wxALL | wxEXPAND, 5);
  const wxString modes[] = {"Basic", "Extended"};
  m_mode = new wxRadioBox(panel, static_cast<int>(ID_RADIOBOX_OPERATION_MODE), "Operation Mode", wxDefaultPosition,
                          wxDefaultSize, 2, modes, 1, wxRA_SPECIFY_COLS);
  m_mode->SetSelection(0);
  rows->Add(m_mode, 0, wxALL | wxEXPAND, 5);
  rows->Add(new wxStaticText(panel, wxID_ANY, "Sniffer ID"), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  m_id = new wxTextCtrl(panel, static_cast<int>(ID_TEXTCTRL_SNIFFER_ID), "1");
  rows->Add(m_id, 0, wxALL | wxEXPAND, 5);
  rows->Add(
      new wxStaticText(panel, wxID_ANY, "MAC address of the HLE host which is \ngoing to receive Sniffer measurements"),
      0, wxLEFT | wxRIGHT | wxTOP, 5);
  m_hle = new wxTextCtrl(panel, static_cast<int>(ID_TEXTCTRL_HLE), wxEmptyString);
  rows->Add(m_hle, 0, wxALL | wxEXPAND, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(panel, static_cast<int>(ID_BUTTON_OK), "OK"), 0, wxALL, 5);
  buttons->Add(new wxButton(panel, static_cast<int>(ID_BUTTON_CANCEL), "Cancel"), 0, wxALL, 5);
  rows->Add(buttons, 0, wxALIGN_CENTER);
  panel->SetSizer(rows);
  SetMinSize(wxSize(430, 400));
  SetSize(wxSize(430, 400));
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);

  Bind(wxEVT_BUTTON, &SnifferWnd::OnButtonOKClick, this, static_cast<int>(ID_BUTTON_OK));
  Bind(wxEVT_BUTTON, &SnifferWnd::OnButtonCancelClick, this, static_cast<int>(ID_BUTTON_CANCEL));
  Bind(wxEVT_CLOSE_WINDOW, &SnifferWnd::OnClose, this);
  // Runs last, after m_hle has been created, because it writes into that field.
  SetOneHLEMacAddress();
}

SnifferWnd::~SnifferWnd() = default;

void SnifferWnd::SetOneHLEMacAddress() {
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine) return;
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  engine->GetNetworkAdapters(adapters);
  // Only the first enabled adapter is used; with none the field stays empty, and OK then reports
  // an empty field.
  for (const engine_app::tS_NetworkAdapter& a : adapters)
    if (a.enabled) {
      wxString text;
      utils::ConvertMACAddress(a.mac, text);
      m_hle->SetValue(text);
      return;
    }
}

bool SnifferWnd::GetDataFromUI(engine_app::tS_SnifferRequest& request) {
  return sniffer_rules::RequestFromTexts(utils::tostdString(m_hle->GetValue()), utils::tostdString(m_id->GetValue()),
                                         m_mode->GetSelection(), request);
}

bool SnifferWnd::ExecuteAction(const engine_app::tS_SnifferRequest& request) {
  // The station actions act on whichever adapter is authenticated when called.
  if (!m_staActions) return false;
  // The busy wait lasts until the function returns, so it covers the station call.
  BusyWait busy("Please wait...");
  const int result =
      m_action->GetSelection() == 1 ? m_staActions->DisableSniffer(request) : m_staActions->EnableSniffer(request);
  // Only a result of 1 counts as success; any other value is reported as a failed action.
  return result == 1;
}

void SnifferWnd::OnButtonOKClick(wxCommandEvent&) {
  engine_app::tS_SnifferRequest request;
  if (!GetDataFromUI(request)) {
    StatusBar_MsgBoxFailed("Some required fields cannot be empty");
    // Returning here leaves the dialog open so the user can fill in the fields.
    return;
  }
  if (!ExecuteAction(request)) StatusBar_MsgBoxFailed("Action failed");
  // The dialog closes after the attempt whether it succeeded or not.
  EndModal(GetReturnCode());
}

void SnifferWnd::OnButtonCancelClick(wxCommandEvent&) { EndModal(GetReturnCode()); }

void SnifferWnd::OnClose(wxCloseEvent&) { EndModal(GetReturnCode()); }
