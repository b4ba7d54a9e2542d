// The "QoS Settings" window: its four pages laid out on a notebook, each page's logic in its page
// object.
#include "QosCustomWnd.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "CustomParamContainer.h"

// wxNewId runs once per id during static initialisation, so each id is distinct while the program
// runs. The constructor gives these ids to its controls and routes events by them.
const long QosCustomWnd::ID_NOTEBOOK1 = wxNewId();
const long QosCustomWnd::ID_PANEL2 = wxNewId();
const long QosCustomWnd::ID_GRID1 = wxNewId();
const long QosCustomWnd::ID_CHOICE_PARAM_LEVEL = wxNewId();
const long QosCustomWnd::ID_BUTTON11 = wxNewId();
const long QosCustomWnd::ID_BUTTON12 = wxNewId();
const long QosCustomWnd::ID_PANEL3 = wxNewId();
const long QosCustomWnd::ID_STATICTEXT1 = wxNewId();
const long QosCustomWnd::ID_STATICTEXT2 = wxNewId();
const long QosCustomWnd::ID_STATICTEXT3 = wxNewId();
const long QosCustomWnd::ID_STATICTEXT4 = wxNewId();
const long QosCustomWnd::ID_STATICTEXT5 = wxNewId();
const long QosCustomWnd::ID_TEXTCTRL1 = wxNewId();
const long QosCustomWnd::ID_TEXTCTRL2 = wxNewId();
const long QosCustomWnd::ID_TEXTCTRL3 = wxNewId();
const long QosCustomWnd::ID_TEXTCTRL4 = wxNewId();
const long QosCustomWnd::ID_TEXTCTRL5 = wxNewId();
const long QosCustomWnd::ID_PANEL4 = wxNewId();
const long QosCustomWnd::ID_RADIOBOX1 = wxNewId();
const long QosCustomWnd::ID_RADIOBOX2 = wxNewId();
const long QosCustomWnd::ID_PANEL_MATCHING_ORDER = wxNewId();
const long QosCustomWnd::ID_COMBOBOX1 = wxNewId();
const long QosCustomWnd::ID_COMBOBOX2 = wxNewId();
const long QosCustomWnd::ID_COMBOBOX3 = wxNewId();
const long QosCustomWnd::ID_COMBOBOX4 = wxNewId();
const long QosCustomWnd::ID_COMBOBOX5 = wxNewId();

// --- Matching Order page ---

void QoSMatchingOrderTab::EnableControls(const bool& enable) {
  // Lists that were not handed in are skipped.
  for (wxComboBox* list : m_controls.order)
    if (list) list->Enable(enable);
}

void QoSMatchingOrderTab::updateMatchingOrder(CustomParamContainer* container) {
  std::vector<uint8_t> bytes;
  int selections[5];
  // Without a container, a readable value or exactly five bytes, the lists and m_atFill stay as
  // they were.
  if (!container || !container->GetParamValue(classifier_rules_matching_order, bytes) ||
      !qos_rules::ShowMatchingOrder(bytes, selections))
    return;
  // A byte with no list entry clears the list's selection.
  for (int i = 0; i < 5; ++i) m_controls.order[i]->SetSelection(selections[i] >= 0 ? selections[i] : wxNOT_FOUND);
  // Records what each list shows after the fill, read from the control itself, so
  // readMatchingOrder can tell which lists the user left alone.
  for (int i = 0; i < 5; ++i) m_atFill[i] = m_controls.order[i]->GetSelection();
}

void QoSMatchingOrderTab::readMatchingOrder(CustomParamContainer* container) {
  int selections[5];
  for (int i = 0; i < 5; ++i) selections[i] = m_controls.order[i]->GetSelection();
  std::vector<uint8_t> bytes = qos_rules::MatchingOrderValue(selections);
  // A list the user left alone keeps its stored byte (a byte above 4 shows no selection).
  std::vector<uint8_t> stored;
  // Stored bytes are restored only when they can be read and have the same length. Stored byte 7
  // shows no selection, and if its list is left alone 7 is written back instead of 0xFF.
  if (container->GetParamValue(classifier_rules_matching_order, stored) && stored.size() == bytes.size())
    for (size_t i = 0; i < bytes.size(); ++i)
      if (selections[i] == m_atFill[i]) bytes[i] = stored[i];
  // All five bytes are written, even when no list changed.
  container->SetParamValue(classifier_rules_matching_order, bytes);
}

// --- Forced constant rule page ---

void QoSForcedConstantQoSRuleTab::EnableControls(const bool& enable) {
  m_controls.mii->Enable(enable);
  // Priority stays disabled while the MII box is on item 3, "Disabled".
  m_controls.priority->Enable(enable && m_controls.mii->GetSelection() != 3);
}

void QoSForcedConstantQoSRuleTab::updateForcedConstantQoSRule(CustomParamContainer* container) {
  uint16_t value = 0;
  // A missing container or parameter shows as 0: interface 0 with priority 0, both enabled.
  if (!container || !container->GetParamValue(classifier_forced_const_priority_rule, value)) value = 0;
  const qos_rules::ForcedRuleView view = qos_rules::ShowForcedRule(value);
  m_controls.mii->SetSelection(view.mii);
  if (view.priority >= 0) m_controls.priority->SetSelection(view.priority);
  m_controls.priority->Enable(view.priorityEnabled);
  // Taken from the controls after the fill, so the comparison in readForcedConstantQoSRule matches
  // exactly what they show.
  m_miiAtFill = m_controls.mii->GetSelection();
  m_priorityAtFill = m_controls.priority->GetSelection();
}

void QoSForcedConstantQoSRuleTab::readForcedConstantQoSRule(CustomParamContainer* container) {
  const int mii = m_controls.mii->GetSelection(), priority = m_controls.priority->GetSelection();
  // Left as the fill showed it, the stored rule stays (an interface above 2 shows "Disabled", which
  // would write 0x000F; a priority above 3 shows none).
  if (mii == m_miiAtFill && priority == m_priorityAtFill) return;
  // Choosing MII 1 with priority 2 writes 0x0201.
  container->SetParamValue(classifier_forced_const_priority_rule, qos_rules::ForcedRuleValue(mii, priority));
}

void QoSForcedConstantQoSRuleTab::OnMIIInterfaceRadioBoxSelect() {
  const int mii = m_controls.mii->GetSelection();
  // No selection (-1) or "Disabled" (3) disables the priority box.
  m_controls.priority->Enable(mii >= 0 && mii <= 2);
}

// --- the window ---

QosCustomWnd::QosCustomWnd(wxWindow* parent, IMyCustomHelper* helper, int, qos_rules::QoSBlockCodec codec)
    : CustomWndFrame(parent, helper, _("QoS Settings")) {
  wxPanel* panel = GetPanel();
  // Each page is a panel owned by the notebook, and each page's controls are children of that
  // panel.
  m_notebook = new wxNotebook(panel, ID_NOTEBOOK1);

  // Rules.
  wxPanel* rules = new wxPanel(m_notebook, ID_PANEL2);
  wxBoxSizer* rulesBox = new wxBoxSizer(wxVERTICAL);
  m_grid = new wxGrid(rules, ID_GRID1);
  rulesBox->Add(m_grid, 1, wxALL | wxEXPAND, 5);
  wxBoxSizer* below = new wxBoxSizer(wxHORIZONTAL);
  // The boxes' controls sit on the page beside the boxes, not inside them: the page is laid out at a
  // placeholder size until its notebook first shows it, and a box squeezed below its label there makes
  // GTK warn as the window opens when the box holds controls of its own.
  wxStaticBoxSizer* levelBox = new wxStaticBoxSizer(wxHORIZONTAL, rules, _("Parameter Level"));
  const wxString levels[] = {_("User"), _("Manufacturer")};
  m_level = new wxChoice(rules, ID_CHOICE_PARAM_LEVEL, wxDefaultPosition, wxDefaultSize, 2, levels);
  // The level choice starts on User, which QoSBlockParams treats as LEVEL_USER = 0.
  m_level->SetSelection(0);
  levelBox->Add(m_level, 1, wxALL, 5);
  wxStaticBoxSizer* actions = new wxStaticBoxSizer(wxHORIZONTAL, rules, _("Actions"));
  m_add = new wxButton(rules, ID_BUTTON11, _("Add"));
  m_delete = new wxButton(rules, ID_BUTTON12, _("Delete"));
  actions->Add(m_add, 0, wxALL, 5);
  actions->Add(m_delete, 0, wxALL, 5);
  below->Add(levelBox, 1, wxALL | wxEXPAND, 5);
  below->Add(actions, 1, wxALL | wxEXPAND, 5);
  rulesBox->Add(below, 0, wxEXPAND);
  rules->SetSizer(rulesBox);
  // The final `true` makes Rules the page shown when the window opens.
  m_notebook->AddPage(rules, _("Rules"), true);

  // Rule Level.
  wxPanel* quotas = new wxPanel(m_notebook, ID_PANEL3);
  // Two columns of label and field, with rows added as items come.
  wxFlexGridSizer* quotaGrid = new wxFlexGridSizer(0, 2, 0, 0);
  const long labelIds[5] = {ID_STATICTEXT1, ID_STATICTEXT2, ID_STATICTEXT3, ID_STATICTEXT4, ID_STATICTEXT5};
  const long fieldIds[5] = {ID_TEXTCTRL1, ID_TEXTCTRL2, ID_TEXTCTRL3, ID_TEXTCTRL4, ID_TEXTCTRL5};
  const wxString labels[5] = {_("Classifying rules for src or dst MAC address"), _("Classifying rules for VLAN tag or prio"),
                              _("Classifying rules for IP ToS prot or IPV6 class"),
                              _("Classifying rules for IP dest or src address"), _("Classifying rules for  UDP or TCP port")};
  // Field i is the quota of level i. initTabs hands them to QoSRuleLevelTab in this same order.
  for (int i = 0; i < 5; ++i) {
    quotaGrid->Add(new wxStaticText(quotas, labelIds[i], labels[i]), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_quota[i] = new wxTextCtrl(quotas, fieldIds[i], wxEmptyString);
    quotaGrid->Add(m_quota[i], 0, wxALL, 5);
  }
  quotas->SetSizer(quotaGrid);
  m_notebook->AddPage(quotas, _("Rule Level"));

  // Forced constant rule.
  wxPanel* forced = new wxPanel(m_notebook, ID_PANEL4);
  wxBoxSizer* forcedBox = new wxBoxSizer(wxVERTICAL);
  const wxString miis[] = {_("MII 0"), _("MII 1"), _("MII 2"), _("Disabled")};
  const wxString priorities[] = {"0", "1", "2", "3"};
  // Each item index is the value ForcedRuleValue takes: items 0 to 2 are interfaces and 3 is
  // "Disabled".
  m_mii = new wxRadioBox(forced, ID_RADIOBOX1, _("MII Interface"), wxDefaultPosition, wxDefaultSize, 4, miis, 1,
                         wxRA_SPECIFY_COLS);
  m_priority = new wxRadioBox(forced, ID_RADIOBOX2, _("Priority"), wxDefaultPosition, wxDefaultSize, 4, priorities, 1,
                              wxRA_SPECIFY_COLS);
  forcedBox->Add(m_mii, 0, wxALL | wxEXPAND, 5);
  forcedBox->Add(m_priority, 0, wxALL | wxEXPAND, 5);
  forced->SetSizer(forcedBox);
  m_notebook->AddPage(forced, _("Set Forced Constant QoS Rule"));

  // Matching Order.
  wxPanel* order = new wxPanel(m_notebook, ID_PANEL_MATCHING_ORDER);
  wxFlexGridSizer* orderGrid = new wxFlexGridSizer(0, 2, 0, 0);
  orderGrid->Add(new wxStaticText(order, wxID_ANY, _("Order")), 0, wxALL, 5);
  orderGrid->Add(new wxStaticText(order, wxID_ANY, _("Rule Matching")), 0, wxALL, 5);
  const long orderIds[5] = {ID_COMBOBOX1, ID_COMBOBOX2, ID_COMBOBOX3, ID_COMBOBOX4, ID_COMBOBOX5};
  const wxString levelNames[] = {_("MAC ADDRESS"), _("VLAN"), _("IP TOS, PROT, CLASS, FLOW"), _("IP ADDRESS"), _("PORT")};
  for (int i = 0; i < 5; ++i) {
    orderGrid->Add(new wxStaticText(order, wxID_ANY, wxString::Format("%d", i + 1)), 0,
                   wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Read-only, so only the five listed levels can be chosen. Selection i is saved as level byte
    // i.
    m_order[i] = new wxComboBox(order, orderIds[i], wxEmptyString, wxDefaultPosition, wxSize(240, -1), 5, levelNames,
                                wxCB_READONLY | wxCB_DROPDOWN);
    orderGrid->Add(m_order[i], 0, wxALL, 5);
  }
  order->SetSizer(orderGrid);
  m_notebook->AddPage(order, _("Matching Order"));

  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

  // Each handler forwards to a page object. Those objects are only created by initTabs below, so
  // the Bind calls name handlers that are not yet usable.
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &QosCustomWnd::OnGrid1CellLeftDClick, this, ID_GRID1);
  Bind(wxEVT_CHOICE, &QosCustomWnd::OnChoiceParamLevelSelect, this, ID_CHOICE_PARAM_LEVEL);
  Bind(wxEVT_BUTTON, &QosCustomWnd::OnButtonAddRuleClick, this, ID_BUTTON11);
  Bind(wxEVT_BUTTON, &QosCustomWnd::OnButtonDeleteRuleClick, this, ID_BUTTON12);
  Bind(wxEVT_RADIOBOX, &QosCustomWnd::OnMIIInterfaceRadioBoxSelect, this, ID_RADIOBOX1);

  // The codec is moved on to QoSGrid. Layout and size are set only after every page's controls
  // exist.
  initTabs(std::move(codec));
  FinishLayout();
  SetClientSize(500, 500);
  Centre(wxBOTH);
}

QosCustomWnd::~QosCustomWnd() { detroyTabs(); }

// Must run after every control has been built. The level tab is created before the grid because
// the grid receives a raw pointer to it.
void QosCustomWnd::initTabs(qos_rules::QoSBlockCodec codec) {
  QoSRuleLevelTab::ui_controls_t quotas;
  for (int i = 0; i < 5; ++i) quotas.quota[i] = m_quota[i];
  m_levelTab.reset(new QoSRuleLevelTab(quotas));
  QoSMatchingOrderTab::ui_controls_t order;
  for (int i = 0; i < 5; ++i) order.order[i] = m_order[i];
  m_orderTab.reset(new QoSMatchingOrderTab(order));
  QoSForcedConstantQoSRuleTab::ui_controls_t forced;
  forced.mii = m_mii;
  forced.priority = m_priority;
  m_forcedTab.reset(new QoSForcedConstantQoSRuleTab(forced));
  QoSGrid::ui_controls_t grid;
  grid.grid = m_grid;
  grid.paramLevel = m_level;
  grid.add = m_add;
  grid.remove = m_delete;
  m_gridTab.reset(new QoSGrid(this, grid, m_levelTab.get(), std::move(codec)));
}

void QosCustomWnd::detroyTabs() {
  // The grid is reset first because it holds a raw pointer to the level tab.
  m_gridTab.reset();
  m_forcedTab.reset();
  m_orderTab.reset();
  m_levelTab.reset();
}

// Pages are filled grid first, then quotas, forced rule and matching order. enableNotebookQoS then
// reruns each page's EnableControls, so the priority box follows the MII item the fill selected.
bool QosCustomWnd::UpdateUI(CustomParamContainer* container) {
  EnableViewControls(true);
  m_gridTab->update(container);
  m_levelTab->updateRuleLevel(container);
  m_forcedTab->updateForcedConstantQoSRule(container);
  m_orderTab->updateMatchingOrder(container);
  enableNotebookQoS();
  return true;
}

bool QosCustomWnd::GetUIValues(CustomParamContainer* container) {
  if (!container) return false;
  // Every page is checked before any is written: a refused OK leaves the image as it was, and a
  // Cancel after it keeps nothing of the window.
  if (!m_gridTab->checkGridContent(container)) return false;
  if (!m_levelTab->checkRuleLevel(container)) return false;
  // These writes come only after both checks pass. The forced rule and matching order pages have
  // no check and cannot refuse.
  m_gridTab->writeGridContent(container);
  m_levelTab->writeRuleLevel(container);
  m_forcedTab->readForcedConstantQoSRule(container);
  m_orderTab->readMatchingOrder(container);
  return true;
}

void QosCustomWnd::EnableViewControls(bool enable) {
  m_gridTab->EnableControls(enable);
  m_levelTab->EnableControls(enable);
  m_forcedTab->EnableControls(enable);
  m_orderTab->EnableControls(enable);
}

// Enables every page again. It is called after the fills, so each page's enable rules see the
// values just shown.
void QosCustomWnd::enableNotebookQoS() { EnableViewControls(true); }

// The grid, choice and button events go to the grid page, and the radio box event to the forced
// rule page.
void QosCustomWnd::OnGrid1CellLeftDClick(wxGridEvent& event) { m_gridTab->OnGridCellLeftDClick(event); }
void QosCustomWnd::OnChoiceParamLevelSelect(wxCommandEvent&) { m_gridTab->OnChoiceParamLevelSelect(); }
void QosCustomWnd::OnButtonAddRuleClick(wxCommandEvent&) { m_gridTab->OnButtonAddRuleClick(); }
void QosCustomWnd::OnButtonDeleteRuleClick(wxCommandEvent&) { m_gridTab->OnButtonDeleteRuleClick(); }
void QosCustomWnd::OnMIIInterfaceRadioBoxSelect(wxCommandEvent&) { m_forcedTab->OnMIIInterfaceRadioBoxSelect(); }
