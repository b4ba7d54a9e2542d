// The Add QoS rule dialog's window: CAP, type and value controls over the dialog's rules.
#include "QoSAddSingleRuleWnd.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "StatusBarHelper.h"
#include "common_ui.h"

// Each identifier is taken from wxNewId when statics are initialised, so none collides with
// another wxNewId value; the constructor gives them to the controls and the Bind calls route
// events by them.
const long QoSAddSingleRuleWnd::ID_PANEL1 = wxNewId();
const long QoSAddSingleRuleWnd::ID_STATICTEXT1 = wxNewId();
const long QoSAddSingleRuleWnd::ID_COMBOBOX1 = wxNewId();
const long QoSAddSingleRuleWnd::ID_STATICTEXT2 = wxNewId();
const long QoSAddSingleRuleWnd::ID_COMBOBOX2 = wxNewId();
const long QoSAddSingleRuleWnd::ID_TEXTCTRL1 = wxNewId();
const long QoSAddSingleRuleWnd::ID_COMBOBOX3 = wxNewId();
const long QoSAddSingleRuleWnd::ID_BUTTON1 = wxNewId();
const long QoSAddSingleRuleWnd::ID_BUTTON2 = wxNewId();

namespace {

// The rule helpers work in UTF-8 std::string, so type names, values and messages cross to and from
// wxString only through these two conversions.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }
std::string ToUtf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

// m_ruleId starts as the Ethernet destination-address rule and changes only in
// OnTypeComboBoxSelect.
QoSAddSingleRuleWnd::QoSAddSingleRuleWnd(wxWindow* parent, const bool& isK7, int id, const wxPoint& pos,
                                         const wxSize& size)
    : m_isK7(isK7), m_ruleId(engine_app::TClassifierRuleSet::CLASSIF_RULE_ETH_DA) {
  Create(parent, id, _("Add QoS Rule"), pos, size, wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU);
  wxPanel* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  // Two columns, label then control, filled in pairs; only the control column grows.
  wxFlexGridSizer* grid = new wxFlexGridSizer(0, 2, 0, 0);
  grid->AddGrowableCol(1);

  grid->Add(new wxStaticText(panel, ID_STATICTEXT1, _("CAP")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The list index equals the CAP number, and OK passes the index itself to Compose: entry 2 means
  // CAP 2.
  const wxString caps[] = {"0", "1", "2", "3"};
  m_cap = new wxComboBox(panel, ID_COMBOBOX1, wxEmptyString, wxDefaultPosition, wxDefaultSize, WXSIZEOF(caps), caps,
                         wxCB_READONLY | wxCB_DROPDOWN);
  m_cap->SetSelection(0);
  grid->Add(m_cap, 1, wxALL | wxEXPAND, 5);

  grid->Add(new wxStaticText(panel, ID_STATICTEXT2, _("Type")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_type = new wxComboBox(panel, ID_COMBOBOX2, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxCB_READONLY | wxCB_DROPDOWN);
  for (const std::string& name : qos_rules::QoSAddRuleRules::TypeNames(false)) m_type->Append(FromUtf8(name));
  grid->Add(m_type, 1, wxALL | wxEXPAND, 5);

  grid->Add(new wxStaticText(panel, wxID_ANY, _("Value")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxBoxSizer* value = new wxBoxSizer(wxHORIZONTAL);
  // The text field and the value list sit side by side in one row; which of them is enabled is
  // decided per type by ControlsFor, and the list starts disabled and empty.
  m_text = new wxTextCtrl(panel, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
  m_values = new wxComboBox(panel, ID_COMBOBOX3, wxEmptyString, wxDefaultPosition, wxSize(260, -1), 0, nullptr,
                            wxCB_READONLY | wxCB_DROPDOWN);
  m_values->Disable();
  value->Add(m_text, 1, wxALL | wxEXPAND, 5);
  value->Add(m_values, 1, wxALL | wxEXPAND, 5);
  grid->Add(value, 1, wxEXPAND, 0);

  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(panel, ID_BUTTON1, _("OK")), 0, wxALL, 5);
  buttons->Add(new wxButton(panel, ID_BUTTON2, _("Cancel")), 0, wxALL, 5);
  wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
  box->Add(grid, 1, wxALL | wxEXPAND, 5);
  box->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  panel->SetSizer(box);
  box->Fit(panel);
  // The client size comes from the panel's best size once the sizer has fitted it, so the dialog
  // is exactly as large as its rows.
  SetClientSize(panel->GetBestSize());
  // A fixed size: the first size is also the smallest and the largest.
  SetSizeHints(GetSize(), GetSize());
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);

  Bind(wxEVT_COMBOBOX, &QoSAddSingleRuleWnd::OnTypeComboBoxSelect, this, ID_COMBOBOX2);
  Bind(wxEVT_COMBOBOX, &QoSAddSingleRuleWnd::OnComboBoxValueSelect, this, ID_COMBOBOX3);
  Bind(wxEVT_BUTTON, &QoSAddSingleRuleWnd::OnOKButtonClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &QoSAddSingleRuleWnd::OnCancelButtonClick, this, ID_BUTTON2);
  Bind(wxEVT_CLOSE_WINDOW, &QoSAddSingleRuleWnd::OnClose, this);

  // The three types are deleted before the first selection is set, so index 0 is chosen among the
  // types that remain.
  if (m_isK7) RemoveRuleTypesForVyra();
  // A programmatic SetSelection sends no wxEVT_COMBOBOX, so OnTypeComboBoxSelect does not run
  // here: m_ruleId keeps its initial value and the value list stays empty and disabled until the
  // user picks a type.
  m_type->SetSelection(0);
}

QoSAddSingleRuleWnd::~QoSAddSingleRuleWnd() = default;

void QoSAddSingleRuleWnd::RemoveRuleTypesForVyra() {
  RemoveRuleType(qos_utils::CLASSIF_RULE_MCAST_ADDR_IPv4_STR);
  RemoveRuleType(qos_utils::CLASSIF_RULE_MCAST_ADDR_IPv6_STR);
  RemoveRuleType(qos_utils::CLASSIF_RULE_UCAST_ADDR_STR);
}

void QoSAddSingleRuleWnd::RemoveRuleType(const wxString& name) {
  // The match is exact and case-sensitive; a name that is not listed leaves the list unchanged, so
  // removing it twice does no harm.
  const int at = m_type->FindString(name, true);
  if (at != wxNOT_FOUND) m_type->Delete(static_cast<unsigned>(at));
}

bool QoSAddSingleRuleWnd::GetCreatedRule(engine_app::TQoSRule& rule) const {
  // Both are needed: a failed OK clears the stored rule, and Cancel or close never set one; on
  // false the argument is left as it was.
  if (!m_ok || !m_createdRule) return false;
  rule = *m_createdRule;
  return true;
}

qos_utils::ClassifRuleId QoSAddSingleRuleWnd::GetRuleIdFromUIControl() const {
  // The type is identified by its displayed text, so the names in the list must be the ones
  // GetClassifRuleId knows.
  return qos_utils::GetClassifRuleId(ToUtf8(m_type->GetStringSelection()));
}

void QoSAddSingleRuleWnd::OnTypeComboBoxSelect(wxCommandEvent&) {
  // The list is cleared and disabled before it is rebuilt, so no item or enabled state of the
  // previous type survives the switch.
  m_values->Clear();
  m_values->Disable();
  m_ruleId = GetRuleIdFromUIControl();
  const qos_rules::QoSAddRuleRules::ValueControls c = qos_rules::QoSAddRuleRules::ControlsFor(m_ruleId);
  m_text->Enable(c.textEnabled);  // the text stays as typed
  for (const std::string& item : c.listItems) m_values->Append(FromUtf8(item));
  m_values->Enable(c.listEnabled);
  // A negative selection from ControlsFor leaves the list with no item chosen.
  if (c.listSelection >= 0) m_values->SetSelection(c.listSelection);
}

void QoSAddSingleRuleWnd::OnComboBoxValueSelect(wxCommandEvent&) {
  // "Enter Manually..." opens the text field; another protocol later leaves it open.
  if (m_ruleId == engine_app::TClassifierRuleSet::CLASSIF_RULE_IPV4_PROT &&
      m_values->GetSelection() == IPv4_PROT_SELECT_MANUALLY)
    m_text->Enable();
}

void QoSAddSingleRuleWnd::OnOKButtonClick(wxCommandEvent&) {
  // Cleared first, so an OK that fails leaves GetCreatedRule answering false.
  m_createdRule.reset();
  // Compose gets the CAP index, the type text, the typed text and the list index, which is
  // wxNOT_FOUND when nothing is chosen.
  const qos_rules::QoSAddRuleRules::Outcome out = qos_rules::QoSAddRuleRules::Compose(
      m_cap->GetSelection(), ToUtf8(m_type->GetStringSelection()), ToUtf8(m_text->GetValue()), m_values->GetSelection());
  if (!out.created) {
    const wxString message = FromUtf8(out.message);
    // The outcome picks the message style: the status-bar failure box, a warning box with an icon
    // for BOX_WARNING_OVER, or a plain centred box for every other kind.
    switch (out.box) {
      case qos_rules::QoSAddRuleRules::BOX_FAILED:
        StatusBar_MsgBoxFailed(message, this);
        break;
      case qos_rules::QoSAddRuleRules::BOX_WARNING_OVER:
        wxMessageBox(message, _("Warning"), wxOK | wxICON_WARNING, this);
        break;
      default:
        wxMessageBox(message, _("Warning"), wxOK | wxCENTRE, this);
    }
    return;  // the dialog stays open with everything entered
  }
  m_createdRule.reset(new engine_app::TQoSRule(out.rule));
  m_ok = true;
  // The return code is passed on unchanged; the grid's Add button ignores it and asks
  // GetCreatedRule instead.
  EndModal(GetReturnCode());
}

void QoSAddSingleRuleWnd::OnCancelButtonClick(wxCommandEvent&) { EndModal(GetReturnCode()); }

// The handler does not skip the event, so closing only ends the modal loop; the dialog object
// belongs to its caller.
void QoSAddSingleRuleWnd::OnClose(wxCloseEvent&) { EndModal(GetReturnCode()); }
