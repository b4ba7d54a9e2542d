/*
 * Builds the "Test HW" dialog, a grid of labelled read-only values plus a production-test
 * checkbox, and polls the adapter once a second. The constructor stores each value label in
 * m_values by its rules::Field index, decides once whether the window may poll at all, and starts
 * the timer. Each tick calls updateUI, which fills the labels from the debug status and sets the
 * checkbox from the production-test parameter. Ticking the checkbox writes that parameter and
 * restarts the adapter, with m_busy set so the timer skips in the meantime. Closing stops the
 * timer and may first ask the user to confirm.
 */
#include "TestHWWnd.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <vector>

#include "BusyWait.h"
#include "IEngineWrapper.h"
#include "RestartHelper.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "interface/StaActions.h"

namespace rules = hw_test_rules;

namespace {
// The production-test mode: one byte, 1 on, 0 off.
const t_param kParamProdTest = static_cast<t_param>(64);
// Interval of the poll timer, used at construction and again when a declined close restarts the
// timer.
constexpr int kPollMs = 1000;
}  // namespace

// Each control gets its own id from wxNewId at static initialisation; the constructor passes these
// ids to the controls and to the bindings.
const long TestHWWnd::ID_STATICTEXT1 = wxNewId();
const long TestHWWnd::ID_STATICTEXT2 = wxNewId();
const long TestHWWnd::ID_STATICTEXT3 = wxNewId();
const long TestHWWnd::ID_STATICTEXT4 = wxNewId();
const long TestHWWnd::ID_STATICTEXT5 = wxNewId();
const long TestHWWnd::ID_STATICTEXT6 = wxNewId();
const long TestHWWnd::ID_STATICTEXT7 = wxNewId();
const long TestHWWnd::ID_STATICTEXT8 = wxNewId();
const long TestHWWnd::ID_STATICTEXT9 = wxNewId();
const long TestHWWnd::ID_STATICTEXT10 = wxNewId();
const long TestHWWnd::ID_STATICTEXT11 = wxNewId();
const long TestHWWnd::ID_STATICTEXT12 = wxNewId();
const long TestHWWnd::ID_STATICTEXT13 = wxNewId();
const long TestHWWnd::ID_STATICTEXT14 = wxNewId();
const long TestHWWnd::ID_STATICTEXT15 = wxNewId();
const long TestHWWnd::ID_STATICTEXT16 = wxNewId();
const long TestHWWnd::ID_STATICTEXT17 = wxNewId();
const long TestHWWnd::ID_STATICTEXT18 = wxNewId();
const long TestHWWnd::ID_STATICTEXT19 = wxNewId();
const long TestHWWnd::ID_STATICTEXT20 = wxNewId();
const long TestHWWnd::ID_STATICTEXT21 = wxNewId();
const long TestHWWnd::ID_STATICTEXT22 = wxNewId();
const long TestHWWnd::ID_CHECKBOX1 = wxNewId();
const long TestHWWnd::ID_PANEL1 = wxNewId();
const long TestHWWnd::ID_TIMER = wxNewId();

// Only the timer goes through the static table; the checkbox and close handlers are bound in the
// constructor.
wxBEGIN_EVENT_TABLE(TestHWWnd, wxModalWindow)
  EVT_TIMER(TestHWWnd::ID_TIMER, TestHWWnd::OnTimer)
wxEND_EVENT_TABLE()

TestHWWnd::TestHWWnd(TreeItem* item, wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxModalWindow(parent, id, "Test HW", pos, size) {
  auto* panel = new wxPanel(this, static_cast<int>(ID_PANEL1));
  // One labelled value: label and field side by side in the box's grid.
  auto row = [&](wxStaticBoxSizer* box, wxFlexGridSizer* grid, long labelId, const char* label, long valueId,
                 rules::Field field) {
    grid->Add(new wxStaticText(box->GetStaticBox(), static_cast<int>(labelId), label), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 4);
    // Labels are stored by field rather than in layout order, so updateTextLabels can write value
    // f into m_values[f] whichever box the row sits in.
    m_values[field] = new wxStaticText(box->GetStaticBox(), static_cast<int>(valueId), wxEmptyString, wxDefaultPosition,
                                       wxSize(90, -1));
    grid->Add(m_values[field], 1, wxALL | wxEXPAND, 4);
  };
  // Creates a titled box holding a two-column grid whose value column grows, and hands the new
  // grid back through the reference, so every row call after it lands in that box.
  auto box = [&](const wxString& title, wxFlexGridSizer*& grid) {
    auto* b = new wxStaticBoxSizer(wxVERTICAL, panel, title);
    grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    b->Add(grid, 1, wxEXPAND);
    return b;
  };
  wxFlexGridSizer* g = nullptr;
  auto* top = box(wxEmptyString, g);
  row(top, g, ID_STATICTEXT2, "Temperature", ID_STATICTEXT3, rules::kTemperature);
  row(top, g, ID_STATICTEXT1, "Active Partition", ID_STATICTEXT4, rules::kActivePartition);
  auto* tracker = box("Tracker", g);
  row(tracker, g, ID_STATICTEXT5, "Status", ID_STATICTEXT6, rules::kTrackerStatus);
  row(tracker, g, ID_STATICTEXT7, "Measured Period", ID_STATICTEXT8, rules::kMeasuredPeriod);
  row(tracker, g, ID_STATICTEXT9, "Exact Period", ID_STATICTEXT10, rules::kExactPeriod);
  auto* mii = box("MII Link Status", g);
  row(mii, g, ID_STATICTEXT11, "MII 0", ID_STATICTEXT12, rules::kMii0);
  row(mii, g, ID_STATICTEXT13, "MII 1", ID_STATICTEXT14, rules::kMii1);
  auto* buttons = box("Buttons Pressed", g);
  row(buttons, g, ID_STATICTEXT15, "Reset", ID_STATICTEXT16, rules::kReset);
  row(buttons, g, ID_STATICTEXT17, "Config", ID_STATICTEXT18, rules::kConfig);
  row(buttons, g, ID_STATICTEXT19, "NetReset", ID_STATICTEXT20, rules::kNetReset);
  row(buttons, g, ID_STATICTEXT21, "Standby", ID_STATICTEXT22, rules::kStandby);
  auto* prodBox = new wxStaticBoxSizer(wxVERTICAL, panel, wxEmptyString);
  m_prodTest = new wxCheckBox(prodBox->GetStaticBox(), static_cast<int>(ID_CHECKBOX1), "Prod Test");
  m_prodTest->SetValue(false);
  prodBox->Add(m_prodTest, 0, wxALL, 6);

  auto* rows = new wxBoxSizer(wxVERTICAL);
  rows->Add(top, 0, wxALL | wxEXPAND, 4);
  auto* second = new wxBoxSizer(wxHORIZONTAL);
  second->Add(tracker, 1, wxALL | wxEXPAND, 4);
  second->Add(mii, 1, wxALL | wxEXPAND, 4);
  rows->Add(second, 0, wxEXPAND);
  auto* third = new wxBoxSizer(wxHORIZONTAL);
  third->Add(buttons, 1, wxALL | wxEXPAND, 4);
  third->Add(prodBox, 1, wxALL | wxEXPAND, 4);
  rows->Add(third, 0, wxEXPAND);
  panel->SetSizer(rows);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(panel, 1, wxEXPAND);
  SetSizerAndFit(frameSizer);
  Centre(wxBOTH);

  Bind(wxEVT_CHECKBOX, &TestHWWnd::OnCheckBoxProdTestClick, this, static_cast<int>(ID_CHECKBOX1));
  Bind(wxEVT_CLOSE_WINDOW, &TestHWWnd::OnClose, this);

  // Decided once: a window refused here never polls or writes, even if the item later becomes the
  // authenticated adapter.
  m_refused = isNotPossibleToExecuteTheAction(item);
  // First fill happens right away, so values show before the first one-second tick.
  updateUI();
  m_busy = false;
  m_timer = new wxTimer(this, static_cast<int>(ID_TIMER));
  m_timer->Start(kPollMs);
  common_ui::SetWindowIcon(this);
}

// Stopping before deleting keeps a pending tick from reaching a window that is being destroyed.
TestHWWnd::~TestHWWnd() {
  if (m_timer) m_timer->Stop();
  delete m_timer;
}

bool TestHWWnd::PollRunningForTesting() const { return m_timer && m_timer->IsRunning(); }

void TestHWWnd::OnTimer(wxTimerEvent&) {
  // Ticks that arrive during a parameter write and restart are dropped, not queued.
  if (!m_busy) updateUI();
}

void TestHWWnd::updateUI() {
  // Only the adapter the window was opened for is polled, and only while it is the authenticated one.
  if (m_refused || !TargetStillAuthenticated()) return;
  // Counts only the polls that passed the checks above.
  ++m_polls;
  updateTextLabels();
  // A byte of 1 ticks the checkbox and any other first byte clears it; a failed read leaves it
  // unchanged too.
  std::vector<unsigned char> value;
  // An empty value leaves the box as it is.
  if (m_engineWrapper->GetParam(kParamProdTest, value) && !value.empty()) m_prodTest->SetValue(value[0] == 1);
}

void TestHWWnd::updateTextLabels() {
  std::vector<uint8_t> status;
  // A missing handler, or any return other than 1, leaves every label with its last text.
  if (!m_staActions || m_staActions->GetDebugStatus(status) != 1) return;
  const auto values = rules::FieldValues(status);
  // Fields that have no value in this status keep their previous label.
  for (int f = 0; f < rules::kFieldCount; ++f)
    if (values[f]) setLabel(m_values[f], static_cast<unsigned int>(*values[f]));
}

void TestHWWnd::setLabel(wxStaticText* field, const unsigned int& value) {
  field->SetLabel(wxString::Format("%d", static_cast<int>(value)));
}

void TestHWWnd::OnCheckBoxProdTestClick(wxCommandEvent&) {
  // Read after the click, so this is the state the user just chose.
  const uint8_t on = m_prodTest->GetValue() ? 1 : 0;
  // The poll stays out until the adapter is back from its restart.
  m_busy = true;
  bool written;
  {
    BusyWait busy("Please wait...");
    // Kept inside its own scope so the first busy indicator is gone before the restart indicator
    // appears. The same guards as the poll apply, so a refused window fails here.
    written = !m_refused && TargetStillAuthenticated() && m_engineWrapper->SetParam(kParamProdTest, on);
  }
  if (written) {
    BusyWait busy("Restarting adapter...");
    RestartHelper::GetInstance()->Restart(m_target);
  } else {
    // On failure the checkbox keeps the user's choice; the next poll that reads the parameter
    // resets it to the adapter's value.
    StatusBar_MsgBoxFailed("Cannot change parameter");
  }
  m_busy = false;
}

void TestHWWnd::OnClose(wxCloseEvent&) {
  // Stopped so that no poll runs while the warning question is open.
  m_timer->Stop();
  if (m_prodTest->GetValue() &&
      !common_ui::YesNoDlg(
          "Adaptor buttons and leds will not work when 'Prod Test' is enabled. Do you want to continue?", "Warning")) {
    // The window stays open and goes on polling.
    m_timer->Start(kPollMs);
    return;
  }
  // Closes with whatever return code the dialog already holds.
  EndModal(GetReturnCode());
}
