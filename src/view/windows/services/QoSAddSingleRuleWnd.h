// The "Add QoS Rule" dialog: the user composes one QoS classification rule (a CAP, a rule type and,
// for the types that take one, a value); "OK" checks the value (QoSAddRuleRules) and keeps the rule
// for the caller. It touches neither the parameter image nor an adapter.
#pragma once

#include <memory>

#include <wx/event.h>

#include "QoSRuleRules.h"
#include "wxModalWindow.h"

class wxComboBox;
class wxTextCtrl;

class QoSAddSingleRuleWnd : public wxModalWindow {
 public:
  static const long ID_PANEL1;
  static const long ID_STATICTEXT1;
  static const long ID_COMBOBOX1;  // CAP
  static const long ID_STATICTEXT2;
  static const long ID_COMBOBOX2;  // rule type
  static const long ID_TEXTCTRL1;  // value text
  static const long ID_COMBOBOX3;  // value list
  static const long ID_BUTTON1;    // OK
  static const long ID_BUTTON2;    // Cancel
  static const int IPv4_PROT_SELECT_MANUALLY = qos_rules::QoSAddRuleRules::IPv4_PROT_SELECT_MANUALLY;

  QoSAddSingleRuleWnd(wxWindow* parent, const bool& isK7, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);
  ~QoSAddSingleRuleWnd() override;

  // True, with a copy of the rule, exactly when an "OK" succeeded.
  bool GetCreatedRule(engine_app::TQoSRule& rule) const;
  qos_utils::ClassifRuleId GetRuleIdFromUIControl() const;

 private:
  void RemoveRuleTypesForVyra();
  void RemoveRuleType(const wxString& name);

  void OnTypeComboBoxSelect(wxCommandEvent& event);
  void OnComboBoxValueSelect(wxCommandEvent& event);
  void OnOKButtonClick(wxCommandEvent& event);
  void OnCancelButtonClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  bool m_isK7;
  qos_utils::ClassifRuleId m_ruleId;
  std::unique_ptr<engine_app::TQoSRule> m_createdRule;
  bool m_ok = false;

  wxComboBox* m_cap = nullptr;
  wxComboBox* m_type = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxComboBox* m_values = nullptr;
};
