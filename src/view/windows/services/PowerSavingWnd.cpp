// The "Power Saving/Standby" window: layout, the page handlers in their order, and the user mode.
#include "PowerSavingWnd.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "DeploymentManager.h"

// wxNewId runs during static initialisation, so each ID is unique in the process. Controls are
// found by these IDs later rather than through kept pointers.
const long PowerSavingWnd::ID_NOTEBOOK = wxNewId();
const long PowerSavingWnd::ID_GENERAL_PANEL = wxNewId();
const long PowerSavingWnd::ID_STANDBY_ACT_CHOICE = wxNewId();
const long PowerSavingWnd::ID_STANDBY_TIMEOUT_TEXTCTRL = wxNewId();
const long PowerSavingWnd::ID_HVTK3A_PANEL = wxNewId();
const long PowerSavingWnd::ID_IDLE_CHOICE = wxNewId();
const long PowerSavingWnd::ID_IDLE_TIMING_TEXTCTRL = wxNewId();
const long PowerSavingWnd::ID_GPIO_PIN_CHOICE = wxNewId();
const long PowerSavingWnd::ID_GPIO_OUTPUT_CHOICE = wxNewId();
const long PowerSavingWnd::ID_HVTK7A_PANEL = wxNewId();
const long PowerSavingWnd::ID_WOL_EXIT_STANDBY_ENABLE_CHOICE = wxNewId();
const long PowerSavingWnd::ID_CHOICE_POWER_SAVE_POLICY = wxNewId();
const long PowerSavingWnd::ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT = wxNewId();
const long PowerSavingWnd::ID_CHOICE_AWAKE_WINDOW_DURATION = wxNewId();
const long PowerSavingWnd::ID_CHOICE_POWER_SAVE_PERIOD = wxNewId();
const long PowerSavingWnd::ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT = wxNewId();
const long PowerSavingWnd::ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION = wxNewId();
const long PowerSavingWnd::ID_CHOICE_STANDBY_WIRED_TO = wxNewId();
const long PowerSavingWnd::ID_CHECKBOX_EEE_ETH0 = wxNewId();
const long PowerSavingWnd::ID_CHECKBOX_EEE_ETH1 = wxNewId();
const long PowerSavingWnd::ID_PANEL2 = wxNewId();
const long PowerSavingWnd::ID_TEXTCTRL_UP = wxNewId();
const long PowerSavingWnd::ID_TEXTCTRL_DOWN = wxNewId();
const long PowerSavingWnd::ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT = wxNewId();
const long PowerSavingWnd::ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT = wxNewId();

namespace {

// Each text is translated at the time this function is called.
wxArrayString Items(std::initializer_list<const char*> texts) {
  wxArrayString out;
  for (const char* t : texts) out.Add(wxGetTranslation(t));
  return out;
}

// The list is built once, on the first call, so its translations are those active at that moment.
const wxArrayString& DisabledEnabled() {
  static const wxArrayString items = Items({"Disabled", "Enabled"});
  return items;
}
// Fifteen texts. A text's position is the selection index that the pages' rules read and set.
const wxArrayString& AwakeWindows() {
  static const wxArrayString items =
      Items({"1.5 msec", "2 msec", "3 msec", "4 msec", "5 msec", "6 msec", "8 msec", "10 msec", "1 Beacon Period",
             "2 Beacon Periods", "4 Beacon Periods", "8 Beacon Periods", "16 Beacon Periods", "32 Beacon Periods",
             "64 Beacon Periods"});
  return items;
}
// Twelve texts. The last one, "Station is not in Power Save", sits at index 11.
const wxArrayString& Periods() {
  static const wxArrayString items =
      Items({"1 Beacon Period", "2 Beacon Periods", "4 Beacon Periods", "8 Beacon Periods", "16 Beacon Periods",
             "32 Beacon Periods", "64 Beacon Periods", "128 Beacon Periods", "256 Beacon Periods", "512 Beacon Periods",
             "1024 Beacon Periods", "Station is not in Power Save"});
  return items;
}

// A row of a two-column grid: a label, then a control with an optional unit after it.
void Row(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* control, const wxString& unit = "") {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  // Without a unit, the control fills the second column. With a unit, the control and its unit
  // text share a horizontal box, so the unit follows the control.
  if (unit.empty()) {
    grid->Add(control, 1, wxALL | wxEXPAND, 4);
    return;
  }
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  line->Add(control, 0, wxALIGN_CENTER_VERTICAL);
  line->Add(new wxStaticText(parent, wxID_ANY, unit), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
  grid->Add(line, 1, wxALL | wxEXPAND, 4);
}

wxFlexGridSizer* Grid() {
  // Two columns with no gaps. Column 1 grows, so the controls take the extra width.
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(1);
  return grid;
}

// A group box holding a grid; the box is added to the page's sizer.
wxStaticBoxSizer* Group(wxWindow* page, wxSizer* pageSizer, const wxString& label, wxSizer* contents) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, label);
  box->Add(contents, 1, wxALL | wxEXPAND, 2);
  pageSizer->Add(box, 0, wxALL | wxEXPAND, 5);
  return box;
}

void ShowGroup(wxStaticBoxSizer* group, bool show) {
  // ShowItems does not hide the static box frame itself, so both calls are needed.
  group->ShowItems(show);
  group->GetStaticBox()->Show(show);
}

// A notebook page: a bare holder filled by the page's own panel.
wxPanel* Page(wxNotebook* book, long id, const wxString& label) {
  // The holder is the notebook page; the inner panel carries the ID. Hiding the inner panel
  // empties the tab while the tab itself stays.
  auto* holder = new wxPanel(book, wxID_ANY);
  auto* panel = new wxPanel(holder, id);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(panel, 1, wxEXPAND);
  holder->SetSizer(sizer);
  book->AddPage(holder, label, false);
  return panel;
}

}  // namespace

// The position, size and integer arguments are not used.
PowerSavingWnd::PowerSavingWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Power Saving/Standby")) {
  m_notebook = new wxNotebook(GetPanel(), ID_NOTEBOOK);

  // Page 0: standby on Ethernet link activity.
  m_generalPanel = Page(m_notebook, ID_GENERAL_PANEL, _("General"));
  {
    wxPanel* p = m_generalPanel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = Grid();
    // Controls are not kept as pointers; InitTabsObjects finds them by ID.
    Row(p, grid, _("Mode"), new wxChoice(p, ID_STANDBY_ACT_CHOICE, wxDefaultPosition, wxDefaultSize, DisabledEnabled()));
    Row(p, grid, _("Timeout"), new wxTextCtrl(p, ID_STANDBY_TIMEOUT_TEXTCTRL, wxEmptyString), _("secs"));
    Group(p, sizer, _("StandBy on Ethernet Link Activity"), grid);
    p->SetSizer(sizer);
  }

  // Page 1: K3 idle and the standby GPIO pin.
  m_hvtk3aPanel = Page(m_notebook, ID_HVTK3A_PANEL, _("HVTK3A"));
  {
    wxPanel* p = m_hvtk3aPanel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* idle = Grid();
    Row(p, idle, _("Mode"), new wxChoice(p, ID_IDLE_CHOICE, wxDefaultPosition, wxDefaultSize, DisabledEnabled()));
    Row(p, idle, _("Timing"), new wxTextCtrl(p, ID_IDLE_TIMING_TEXTCTRL, wxEmptyString));
    Group(p, sizer, _("Idle"), idle);
    auto* gpio = Grid();
    Row(p, gpio, _("Pin"),
        new wxChoice(p, ID_GPIO_PIN_CHOICE, wxDefaultPosition, wxDefaultSize,
                     Items({"Disabled", "PIN#70", "PIN#69 ", "PIN#68"})));
    Row(p, gpio, _("Output"),
        new wxChoice(p, ID_GPIO_OUTPUT_CHOICE, wxDefaultPosition, wxDefaultSize,
                     Items({"Active High (ON = 3.3V, OFF = 0V)", "Active Low (ON = 0V, OFF = 3.3V)"})));
    Group(p, sizer, _("GPIO pin"), gpio);
    p->SetSizer(sizer);
  }

  // Page 2: the K7 family.
  m_hvtk7aPanel = Page(m_notebook, ID_HVTK7A_PANEL, _("HVTK7A family"));
  {
    wxPanel* p = m_hvtk7aPanel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* exit = Grid();
    Row(p, exit, _("When a WOL (wake on lan) packet is received in xMII 0"),
        new wxChoice(p, ID_WOL_EXIT_STANDBY_ENABLE_CHOICE, wxDefaultPosition, wxDefaultSize, DisabledEnabled()));
    // The K7 groups are kept so the default user mode can hide them.
    m_exitStandbyGroup = Group(p, sizer, _("Exit StandBy"), exit);
    auto* idle = Grid();
    Row(p, idle, _("Policy"),
        new wxChoice(p, ID_CHOICE_POWER_SAVE_POLICY, wxDefaultPosition, wxDefaultSize,
                     Items({"Disabled", "Forced to Schedule", "Automatic"})));
    Row(p, idle, _("Timeout"), new wxTextCtrl(p, ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT, wxEmptyString),
        _("secs (Must be multiple of 10 secs)"));
    m_idleGroup = Group(p, sizer, _("Idle"), idle);
    auto* schedule = Grid();
    Row(p, schedule, _("Awake Window Duration"),
        new wxChoice(p, ID_CHOICE_AWAKE_WINDOW_DURATION, wxDefaultPosition, wxDefaultSize, AwakeWindows()));
    Row(p, schedule, _("Power Save Period"),
        new wxChoice(p, ID_CHOICE_POWER_SAVE_PERIOD, wxDefaultPosition, wxDefaultSize, Periods()));
    m_k7ScheduleGroup = Group(p, sizer, _("Schedule"), schedule);
    auto* phy = Grid();
    Row(p, phy, _("Wake up feedback = "),
        new wxCheckBox(p, ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT, _("Mounted/Not Mounted")));
    Row(p, phy, _("Input detection"),
        new wxChoice(p, ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION, wxDefaultPosition, wxDefaultSize,
                     Items({"low logic", "high logic"})));
    Row(p, phy, _("Standby Wired To = "),
        new wxChoice(p, ID_CHOICE_STANDBY_WIRED_TO, wxDefaultPosition, wxDefaultSize,
                     Items({"Disabled", "Phy Output Led1", "Phy Output Led2", "Phy Output Led3", "Phy Output Led4"})));
    m_extPhyGroup = Group(p, sizer, _("External Phy"), phy);
    auto* eee = new wxBoxSizer(wxHORIZONTAL);
    eee->Add(new wxCheckBox(p, ID_CHECKBOX_EEE_ETH0, _("ETH0")), 0, wxALL, 4);
    eee->Add(new wxCheckBox(p, ID_CHECKBOX_EEE_ETH1, _("ETH1")), 0, wxALL, 4);
    // Unlike the other K7 groups, EEE holds its boxes in a plain row instead of a grid.
    m_eeeGroup = Group(p, sizer, _("EEE (K7F/K7E/K7D only)"), eee);
    p->SetSizer(sizer);
  }

  // Page 3: K7 overheat thresholds.
  m_overheatPanel = Page(m_notebook, ID_PANEL2, _("HVTK7A Overheat Thresholds"));
  {
    wxPanel* p = m_overheatPanel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* thresholds = Grid();
    auto* up = new wxTextCtrl(p, ID_TEXTCTRL_UP, wxEmptyString);
    auto* down = new wxTextCtrl(p, ID_TEXTCTRL_DOWN, wxEmptyString);
    // Three characters at most, also when a longer text is pasted.
    LimitLength(up, 3);
    LimitLength(down, 3);
    Row(p, thresholds, _("Up"), up, _("C"));
    Row(p, thresholds, _("Down"), down, _("C"));
    // The thresholds are added straight to the page, not into a group, so hiding groups never
    // hides them.
    sizer->Add(thresholds, 0, wxALL | wxEXPAND, 5);
    auto* schedule = Grid();
    Row(p, schedule, _("Awake Window Duration"),
        new wxChoice(p, ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT, wxDefaultPosition, wxDefaultSize, AwakeWindows()));
    Row(p, schedule, _("Power Save Period"),
        new wxChoice(p, ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT, wxDefaultPosition, wxDefaultSize, Periods()));
    // This group goes to the overheat handler, which shows or hides it per image.
    m_overheatScheduleGroup = Group(p, sizer, _("Schedule"), schedule);
    auto* notes = new wxBoxSizer(wxVERTICAL);
    for (const char* note : {"- Above the up threshold the feature starts working",
                             "- The feature keeps working until the temperature decreases below the down threshold. \n"
                             "Then, it stops working",
                             "- Default values are 115C for the up threshold and 105C for the down threshold",
                             "- This feature is enabled in HVTK7A from firmware v3.2.2"}) {
      // Each note is translated when the window is built and wrapped at 400 pixels.
      auto* text = new wxStaticText(p, wxID_ANY, wxGetTranslation(note));
      text->Wrap(400);
      notes->Add(text, 0, wxALL, 3);
    }
    Group(p, sizer, _("Notes"), notes);
    p->SetSizer(sizer);
  }

  GetContentSizer()->Add(m_notebook, 1, wxEXPAND);
  SetClientSize(450, 600);
  // Layout is finished before events are bound and handlers are filled.
  FinishLayout();

  // Events are bound by control ID, and each bound handler forwards to the page handler that owns
  // the control.
  Bind(wxEVT_CHOICE, &PowerSavingWnd::OnStandbyEthLinkActChoiceSelect, this, ID_STANDBY_ACT_CHOICE);
  Bind(wxEVT_CHOICE, &PowerSavingWnd::OnGPIOPinChoiceSelect, this, ID_GPIO_PIN_CHOICE);
  Bind(wxEVT_CHOICE, &PowerSavingWnd::OnChoicePowerSavePolicySelect, this, ID_CHOICE_POWER_SAVE_POLICY);
  Bind(wxEVT_CHOICE, &PowerSavingWnd::OnChoicePowerSavePeriodSelect, this, ID_CHOICE_POWER_SAVE_PERIOD);
  Bind(wxEVT_CHECKBOX, &PowerSavingWnd::OnCheckBox_EXT_ETH_LINK_DETECTION_PRESENTClick, this,
       ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT);
  // The overheat period runs the K7 page's period handler, which looks at the K7 page's choices only.
  Bind(wxEVT_CHOICE, &PowerSavingWnd::OnChoicePowerSavePeriodSelect, this, ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT);
  // Page changes are bound on the notebook itself, not on the frame.
  m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &PowerSavingWnd::OnNotebook1PageChanged, this);

  // This must follow the page building, because it looks the controls up by ID and disables them.
  InitTabsObjects();

  AppEnv* env = AppEnv::GetInstance();
  IDeploymentManager* deployment = env->GetDeploymentManager();
  // Without a deployment manager the window runs in the default user mode.
  m_userMode = deployment ? deployment->GetUserMode() : USER_MODE_DEFAULT;
  AppEnv::ReleaseInstance();
  // In the default mode, the General, HVTK3A and overheat panels are hidden, one menu item is
  // disabled, and three tab titles are blanked. The window opens on the K7 page, where only its
  // Idle group stays visible.
  if (m_userMode == USER_MODE_DEFAULT) {
    HideHiddenPages();
    GetMenuBar()->Enable(ID_MENUITEM1, false);
    // Blanking a title changes no page index, so 3, 1 and 0 stay valid in any order.
    for (size_t page : {3u, 1u, 0u}) m_notebook->SetPageText(page, wxEmptyString);
    // Open on the one page this mode shows anything of, not on an empty tab.
    m_notebook->ChangeSelection(2);
    HideK7Groups();
  }
}

PowerSavingWnd::~PowerSavingWnd() = default;

// Each brace list is taken in the order of its struct's fields. The K7 list names ETH1 before
// ETH0, and the overheat list names the period before the awake window, matching those structs.
void PowerSavingWnd::InitTabsObjects() {
  m_standby.init({Get<wxChoice>(ID_STANDBY_ACT_CHOICE), Get<wxChoice>(ID_GPIO_PIN_CHOICE),
                  Get<wxChoice>(ID_GPIO_OUTPUT_CHOICE), Get<wxTextCtrl>(ID_STANDBY_TIMEOUT_TEXTCTRL)});
  m_k7.init({Get<wxChoice>(ID_WOL_EXIT_STANDBY_ENABLE_CHOICE), Get<wxChoice>(ID_CHOICE_AWAKE_WINDOW_DURATION),
             Get<wxChoice>(ID_CHOICE_POWER_SAVE_PERIOD), Get<wxChoice>(ID_CHOICE_POWER_SAVE_POLICY),
             Get<wxTextCtrl>(ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT), Get<wxChoice>(ID_CHOICE_STANDBY_WIRED_TO),
             Get<wxChoice>(ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION), Get<wxCheckBox>(ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT),
             Get<wxCheckBox>(ID_CHECKBOX_EEE_ETH1), Get<wxCheckBox>(ID_CHECKBOX_EEE_ETH0)});
  m_k3.init({Get<wxChoice>(ID_IDLE_CHOICE), Get<wxTextCtrl>(ID_IDLE_TIMING_TEXTCTRL)});
  m_overheat.init({Get<wxTextCtrl>(ID_TEXTCTRL_UP), Get<wxTextCtrl>(ID_TEXTCTRL_DOWN),
                   Get<wxChoice>(ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT), Get<wxChoice>(ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT),
                   m_overheatScheduleGroup});
}

// Only the inner panels are hidden; the tabs stay, now showing nothing.
void PowerSavingWnd::HideHiddenPages() {
  m_generalPanel->Hide();
  m_hvtk3aPanel->Hide();
  m_overheatPanel->Hide();
}

void PowerSavingWnd::HideK7Groups() {
  // Every K7 group but Idle is hidden. The layout call then moves Idle to the top of the page.
  for (wxStaticBoxSizer* group : {m_exitStandbyGroup, m_extPhyGroup, m_eeeGroup, m_k7ScheduleGroup}) ShowGroup(group, false);
  m_hvtk7aPanel->Layout();
}

void PowerSavingWnd::OnNotebook1PageChanged(wxBookCtrlEvent& event) {
  // Skipping lets the notebook's own handling of the change go on.
  event.Skip();
  if (m_userMode != USER_MODE_DEFAULT) return;
  const int page = event.GetSelection();
  // In the default mode, every page change hides again what that mode keeps hidden: the three
  // panels for pages 0, 1 and 3, and the K7 groups for page 2.
  if (page == 0 || page == 1 || page == 3)
    HideHiddenPages();
  else
    HideK7Groups();
}

bool PowerSavingWnd::UpdateUI(CustomParamContainer* container) {
  // All six listed controls are enabled first, so the handlers that follow can disable what the
  // image does not support.
  EnableViewControls(true);
  // Kept for the standby event handlers, which receive it as their notK7 argument.
  m_notK7 = !container || container->GetFlashChannel() != PARAM_CHANNEL_K7;
  m_standby.setUIControlValues(container);
  m_k7.setUIControlValues(container);
  m_k3.setUIControlValues(container);
  m_overheat.setUIControlValues(container);
  // Filling may have shown the overheat schedule again; mode 0 keeps that page's contents hidden.
  if (m_userMode == USER_MODE_DEFAULT) HideHiddenPages();
  return true;
}

bool PowerSavingWnd::GetUIValues(CustomParamContainer* container) {
  // The results of the K3 and overheat pages are ignored; both always succeed.
  m_k3.getUIControlValues(container);
  m_standby.getUIControlValues(container);
  m_overheat.getUIControlValues(container);
  // The K7 page runs last, and its result is the window's. Values written by the earlier pages
  // stay in the container even when it refuses.
  return m_k7.getUIControlValues(container);
}

void PowerSavingWnd::EnableViewControls(bool enable) {
  for (long id : {ID_STANDBY_TIMEOUT_TEXTCTRL, ID_IDLE_TIMING_TEXTCTRL, ID_GPIO_PIN_CHOICE, ID_GPIO_OUTPUT_CHOICE,
                  ID_STANDBY_ACT_CHOICE, ID_IDLE_CHOICE})
    if (wxWindow* w = FindWindow(id)) w->Enable(enable);
}

// The standby handlers get the K7 flag stored by the last UpdateUI.
void PowerSavingWnd::OnStandbyEthLinkActChoiceSelect(wxCommandEvent&) { m_standby.OnStandbyEthLinkActChoiceSelect(m_notK7); }

void PowerSavingWnd::OnGPIOPinChoiceSelect(wxCommandEvent&) { m_standby.OnGPIOPinChoiceSelect(m_notK7); }

void PowerSavingWnd::OnChoicePowerSavePolicySelect(wxCommandEvent&) { m_k7.OnChoicePowerSavePolicySelect(); }

void PowerSavingWnd::OnChoicePowerSavePeriodSelect(wxCommandEvent&) { m_k7.OnChoicePowerSavePeriodSelect(); }

void PowerSavingWnd::OnCheckBox_EXT_ETH_LINK_DETECTION_PRESENTClick(wxCommandEvent&) {
  // Only the K7 page's box sends this event.
  m_k7.OnCheckBox_EXT_ETH_LINK_DETECTION_PRESENTClick();
}
