/*
 * Runs one loopback traffic test from a modal window. The constructor records the authenticated
 * adapter's MAC in m_local and fills the peer list. Start runs RunTest, which builds the request
 * with traffic_rules::Build and reads both sides' counters through GetStats, logging in to the
 * peer and then back to the local adapter. It then starts the generator locally, waits the test's
 * duration plus three seconds, reads the counters again and shows the estimated Mbps. m_starting
 * and m_closeAsked defer any close that arrives during those logins and waits until Start's
 * handler returns.
 */
#include "TrafficGenWnd.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "BoxParent.h"
#include "BusyWait.h"
#include "IEngineWrapper.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "utils.h"

namespace rules = traffic_rules;

namespace {
// One function shared by every window; when it is empty, RunTest sleeps for real.
std::function<void(int)>& TestWait() {
  static std::function<void(int)> wait;
  return wait;
}
// Extra wait after the test's own duration, before the counters are read again.
constexpr int kAfterTestMs = 3000;

void ErrorBox(const wxString& text) { wxMessageBox(text, "Error", wxOK | wxICON_ERROR, box_parent::For()); }
}  // namespace

const long TrafficGenWnd::ID_TEXTCTRL_TEST_DURATION = wxNewId();
const long TrafficGenWnd::ID_TEXTCTRL_PKT_LEN = wxNewId();
const long TrafficGenWnd::ID_COMBOBOX_PEER_NODES = wxNewId();
const long TrafficGenWnd::ID_RADIOBOX_DIR = wxNewId();
const long TrafficGenWnd::ID_CHECKBOX_MAX_SPEED = wxNewId();
const long TrafficGenWnd::ID_TEXTCTRL_NUM_PKTS_PER_SEC = wxNewId();
const long TrafficGenWnd::ID_STATICTEXT_RESULT = wxNewId();
const long TrafficGenWnd::ID_STATICTEXT_MESSAGE = wxNewId();
const long TrafficGenWnd::ID_BUTTON_CANCEL = wxNewId();
const long TrafficGenWnd::ID_BUTTON_START = wxNewId();

void TrafficGenWnd::SetTestWaitForTesting(std::function<void(int ms)> wait) { TestWait() = std::move(wait); }

TrafficGenWnd::TrafficGenWnd(wxWindow* parent, int id)
    : wxModalWindow(parent, id, "Traffic Generator", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE) {
  // The environment stays held while the window lives: its engine bridge is used throughout.
  m_env = AppEnv::GetInstance();
  m_engine = m_env->GetEngineWrapper();

  auto* panel = new wxPanel(this, wxID_ANY);
  auto* rows = new wxBoxSizer(wxVERTICAL);
  auto* settings = new wxStaticBoxSizer(wxVERTICAL, panel, "Settings");
  wxWindow* sb = settings->GetStaticBox();
  auto* grid = new wxFlexGridSizer(3, 0, 0);
  grid->Add(new wxStaticText(sb, wxID_ANY, "Duration of the test (secs)"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  m_duration = new wxTextCtrl(sb, static_cast<int>(ID_TEXTCTRL_TEST_DURATION), "3");
  // At most two digits can be typed; Build still rejects 0 and anything above 65.
  m_duration->SetMaxLength(2);
  grid->Add(m_duration, 0, wxALL, 4);
  grid->Add(new wxStaticText(sb, wxID_ANY, "(Limits 1-60)"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  grid->Add(new wxStaticText(sb, wxID_ANY, "Packet Length (bytes)"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  m_length = new wxTextCtrl(sb, static_cast<int>(ID_TEXTCTRL_PKT_LEN), "1500");
  // Length is checked only for being a whole number before it goes into the request.
  m_length->SetMaxLength(4);
  grid->Add(m_length, 0, wxALL, 4);
  grid->Add(new wxStaticText(sb, wxID_ANY, "(Limits 54-1518)"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  grid->Add(new wxStaticText(sb, wxID_ANY, "Choose a peer node"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  // The combo is read-only, so its value is always one of the appended MACs or empty.
  m_peers = new wxComboBox(sb, static_cast<int>(ID_COMBOBOX_PEER_NODES), wxEmptyString, wxDefaultPosition,
                           wxSize(200, -1), 0, nullptr, wxCB_READONLY);
  grid->Add(m_peers, 0, wxALL, 4);
  grid->AddSpacer(1);
  settings->Add(grid, 0, wxEXPAND);
  const wxString dirs[] = {"Unidir", "Bidir"};
  // Selection 0 or 1 becomes Fields::direction, where a nonzero value picks the both-ways
  // calculation.
  m_direction = new wxRadioBox(sb, static_cast<int>(ID_RADIOBOX_DIR), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               2, dirs, 2, wxRA_SPECIFY_COLS);
  m_direction->SetSelection(0);
  settings->Add(m_direction, 0, wxALL, 4);
  rows->Add(settings, 0, wxALL | wxEXPAND, 5);

  auto* speed = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Speed");
  wxWindow* sp = speed->GetStaticBox();
  m_maxSpeed = new wxCheckBox(sp, static_cast<int>(ID_CHECKBOX_MAX_SPEED), "Max speed  OR");
  speed->Add(m_maxSpeed, 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  speed->Add(new wxStaticText(sp, wxID_ANY, "Number of packets per second "), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  m_pps = new wxTextCtrl(sp, static_cast<int>(ID_TEXTCTRL_NUM_PKTS_PER_SEC), wxEmptyString);
  // Up to three digits can be typed; Build takes anything above 100 as 100 and reports that it
  // did.
  m_pps->SetMaxLength(3);
  speed->Add(m_pps, 0, wxALL, 4);
  rows->Add(speed, 0, wxALL | wxEXPAND, 5);

  m_result = new wxStaticText(panel, static_cast<int>(ID_STATICTEXT_RESULT), wxEmptyString);
  m_result->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
  rows->Add(m_result, 0, wxALL | wxEXPAND, 5);
  m_message = new wxStaticText(panel, static_cast<int>(ID_STATICTEXT_MESSAGE), wxEmptyString);
  m_message->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  rows->Add(m_message, 0, wxALL | wxEXPAND, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(panel, static_cast<int>(ID_BUTTON_CANCEL), "Cancel"), 0, wxALL, 5);
  m_start = new wxButton(panel, static_cast<int>(ID_BUTTON_START), "Start");
  buttons->Add(m_start, 0, wxALL, 5);
  rows->Add(buttons, 0, wxALIGN_CENTER);
  panel->SetSizer(rows);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(panel, 1, wxEXPAND);
  SetSizerAndFit(frameSizer);
  SetMinSize(wxSize(560, GetSize().y));
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);

  Bind(wxEVT_BUTTON, &TrafficGenWnd::OnButtonStartClick, this, static_cast<int>(ID_BUTTON_START));
  Bind(wxEVT_BUTTON, &TrafficGenWnd::OnButtonCancelClick, this, static_cast<int>(ID_BUTTON_CANCEL));
  Bind(wxEVT_CHECKBOX, &TrafficGenWnd::OnCheckBoxMaxSpeedClick, this, static_cast<int>(ID_CHECKBOX_MAX_SPEED));
  Bind(wxEVT_CLOSE_WINDOW, &TrafficGenWnd::OnClose, this);

  // Start and the peer list stay disabled unless every step below succeeds.
  m_start->Disable();
  m_peers->Disable();
  // m_local is fixed here for the window's life, and every later login returns to it.
  if (!m_engine || !m_engine->IsAuthenticated() || !m_engine->GetAuthDevice(m_local)) return;
  if (!SetRemoteMACVyraComboBoxValuesWithVisibleSTAs()) return;
  m_peers->Enable();
  // Only a fully opened window starts in max-speed mode with the packets field off. An early
  // return leaves the checkbox unticked and the field enabled.
  m_maxSpeed->SetValue(true);
  m_pps->Disable();
}

// Balances the GetInstance call in the constructor.
TrafficGenWnd::~TrafficGenWnd() { AppEnv::ReleaseInstance(); }

engine_app::StaActions* TrafficGenWnd::StaActions() {
  // Looked up on each call because every login in GetStats changes which station is authenticated.
  engine_app::Engine* engine = engine_app::Engine::Current();
  return engine ? engine->GetAuthStationHandler() : nullptr;
}

bool TrafficGenWnd::SetRemoteMACVyraComboBoxValuesWithVisibleSTAs() {
  engine_app::StaActions* actions = StaActions();
  engine_app::StaInfo info;
  // Returns false only when station info cannot be read; an empty peer list still returns true,
  // with Start disabled.
  if (!actions || actions->GetStationInfo(info) != 1 || !info.IsValid()) return false;
  // Both the stored list and the combo are rebuilt, so repeated calls leave no stale entries.
  m_visible.clear();
  m_peers->Clear();
  info.GetVisibleStations(m_visible);
  for (const auto& s : m_visible)
    if (s.source != 1) m_peers->Append(wxString::FromUTF8(s.mac.c_str()));
  // Start needs a peer to test with: stations seen only as new are not offered.
  if (m_peers->GetCount() == 0) {
    m_start->Disable();
  } else {
    m_start->Enable();
    m_peers->SetSelection(0);
  }
  return true;
}

bool TrafficGenWnd::BuildTrafficGeneratorRequest(engine_app::tS_TrafficGeneratorRequest& request) {
  rules::Fields f;
  f.duration = utils::tostdString(m_duration->GetValue());
  f.length = utils::tostdString(m_length->GetValue());
  f.packetsPerSecond = utils::tostdString(m_pps->GetValue());
  f.peer = utils::tostdString(m_peers->GetValue());
  f.maxSpeed = m_maxSpeed->GetValue();
  f.direction = m_direction->GetSelection();
  bool capped = false;
  // Build may write part of the request before it fails; the caller discards the request when this
  // method returns false.
  const rules::BuildResult r = rules::Build(f, request, &capped);
  switch (r) {
    case rules::BuildResult::kDurationFormat: ErrorBox("Test duration value has a wrong format"); return false;
    case rules::BuildResult::kLengthFormat: ErrorBox("Packet Length value has a wrong format"); return false;
    case rules::BuildResult::kPacketsFormat: ErrorBox("Num packets per second value has a wrong format"); return false;
    case rules::BuildResult::kOk: break;
  }
  // The MAC goes into the request only after every field has parsed.
  utils::ConvertMACAddress(m_peers->GetValue(), request.mac);
  if (capped) {
    wxMessageBox(wxString::Format("Maximum value for packets per second is %d", rules::kMaxPacketsPerSecond),
                 "Information", wxOK | wxICON_INFORMATION, this);
    // The field is rewritten to the value actually used.
    m_pps->SetValue(wxString::Format("%d", rules::kMaxPacketsPerSecond));
  }
  return true;
}

bool TrafficGenWnd::ConnectToNode(const unsigned char (&mac)[6]) {
  // The login to the peer ends as a Cancel of its prompt once the window has been closed; the way back
  // to the local adapter is always taken.
  AuthHelper* auth = AuthHelper::GetInstance();
  // Only a login to another adapter gets the cancel check, which ends the prompt once m_closeAsked
  // turns true.
  const bool toPeer = std::memcmp(mac, m_local, 6) != 0;
  const int login = toPeer ? auth->Authenticate(mac, [this] { return m_closeAsked; }) : auth->Authenticate(mac);
  // Recorded so that callers can stay silent about a failure the user chose.
  if (login == AuthHelper::kPromptCancelled) m_loginCancelled = true;
  if (login != 1) return false;
  uint8_t now[6];
  // A login counts only if the engine now reports that very device as authenticated.
  return m_engine && m_engine->GetAuthDevice(now) && std::memcmp(now, mac, 6) == 0;
}

bool TrafficGenWnd::GetStats(const unsigned char (&peer)[6], const tE_StatsTime& t) {
  // Cleared first, so a failed read leaves zero counters rather than an older reading.
  m_stats[t][LOCAL] = engine_app::tS_TrafficGeneratorCounters();
  m_stats[t][PEER] = engine_app::tS_TrafficGeneratorCounters();
  bool ok = false;
  if (ConnectToNode(peer)) {
    engine_app::StaActions* actions = StaActions();
    ok = actions && actions->GetTrafficGeneratorCounters(m_stats[t][PEER]) == 1;
  }
  // Attempted even after a failed peer login or read, so a failure on the peer side still tries to
  // return to the local adapter.
  const bool back = ConnectToNode(m_local);
  if (!ok || !back) return false;
  engine_app::StaActions* actions = StaActions();
  // The local counters are read only once the return login is confirmed.
  return actions && actions->GetTrafficGeneratorCounters(m_stats[t][LOCAL]) == 1;
}

double TrafficGenWnd::CalcUniDirThroughput(const engine_app::tS_TrafficGeneratorRequest& request) {
  // In the one-way case only the peer's counters are used.
  return rules::UniDirThroughput(m_stats[BEFORE][PEER], m_stats[AFTER][PEER], request);
}

double TrafficGenWnd::CalcBiDirThroughput(const engine_app::tS_TrafficGeneratorRequest& request) {
  return rules::BiDirThroughput(m_stats[BEFORE][PEER], m_stats[AFTER][PEER], m_stats[BEFORE][LOCAL],
                                m_stats[AFTER][LOCAL], request);
}

wxString TrafficGenWnd::BuildResultMessage(double mbps) {
  return wxString::FromUTF8(
      rules::ResultMessage(m_maxSpeed->GetValue(), m_local, utils::tostdString(m_peers->GetValue()), mbps).c_str());
}

void TrafficGenWnd::OnButtonStartClick(wxCommandEvent&) {
  // While this is set, OnClose defers any close instead of ending the dialog mid-test.
  m_starting = true;
  RunTest();
  m_starting = false;
  // A close asked for during the test's waits is carried out now that they are over.
  if (m_closeAsked) EndModal(GetReturnCode());
}

void TrafficGenWnd::RunTest() {
  m_result->SetLabel(wxEmptyString);
  engine_app::tS_TrafficGeneratorRequest request;
  if (!BuildTrafficGeneratorRequest(request)) return;
  unsigned char peer[6];
  // Taken from the request, where the selected MAC was converted, so both counter reads use the
  // same bytes.
  std::memcpy(peer, request.mac, 6);
  // Reset on each run, so a login cancelled in an earlier run does not hide this run's errors.
  m_loginCancelled = false;
  if (!GetStats(peer, BEFORE)) {
    // No error box appears when the user cancelled a password prompt or closed the window.
    if (!m_loginCancelled && !m_closeAsked) ErrorBox("Cannot read counters before start test");
    return;
  }
  if (m_closeAsked) return;  // closed while the counters were read: no test is started
  wxString error;
  {
    BusyWait busy("TEST RUNNING");
    // GetStats ended logged in to the local adapter; the test starts there or not at all.
    uint8_t now[6];
    engine_app::StaActions* actions = StaActions();
    const bool started = actions && m_engine->GetAuthDevice(now) && std::memcmp(now, m_local, 6) == 0 &&
                         actions->StartTrafficGenerator(request) == 1;
    if (!started) {
      error = "Cannot Start Traffic Generator";
    } else {
      // Example: a 3 s test has request.duration 3000, so the wait is 6000 ms.
      const int wait = request.duration + kAfterTestMs;
      if (TestWait())
        TestWait()(wait);
      else
        BusyWait::SleepMs(wait);
      if (!GetStats(peer, AFTER)) {
        // Only a cancelled login silences this error.
        if (!m_loginCancelled) error = "Cannot read counters after start test";
      } else {
        // A nonzero direction means both ways.
        const double mbps = request.direction ? CalcBiDirThroughput(request) : CalcUniDirThroughput(request);
        const wxString text = BuildResultMessage(mbps);
        // The text is empty when not in max-speed mode, so the result line stays blank after a
        // paced test.
        if (!text.empty()) m_result->SetLabel(text);
        m_message->SetLabel("Maximum speed allowed for 1518 byte packets is 210 Mbps unidir, 350 Mbps bidir");
        // The window grows to show the whole result.
        Fit();
        Layout();
      }
    }
  }
  // Shown only after the busy indicator has gone.
  if (!error.empty()) ErrorBox(error);
}

void TrafficGenWnd::OnButtonCancelClick(wxCommandEvent&) { EndModal(GetReturnCode()); }

// The packets field is editable only while max speed is off.
void TrafficGenWnd::OnCheckBoxMaxSpeedClick(wxCommandEvent&) { m_pps->Enable(!m_maxSpeed->GetValue()); }

void TrafficGenWnd::OnClose(wxCloseEvent& event) {
  if (m_starting) {
    m_closeAsked = true;
    // The close is vetoed when allowed; the flag makes OnButtonStartClick end the dialog once
    // RunTest returns.
    if (event.CanVeto()) event.Veto();
    return;
  }
  EndModal(GetReturnCode());
}
