// The QoS window's rule-quota page.
#include "QoSRuleLevelTab.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "BoxParent.h"
#include "CustomParamContainer.h"

// The position of each parameter here is also its index in the levels array and in the quota text
// fields.
const t_param QoSRuleLevelTab::kQuotaParams[5] = {classifier_rules_src_dst_mac, classifier_rules_vlan,
                                                  classifier_rules_ip_tos_prot, classifier_rules_ip_dst_src_addr,
                                                  classifier_rules_udp_tcp_port};

QoSRuleLevelTab::QoSRuleLevelTab(const ui_controls_t& controls) : m_controls(controls) {}

void QoSRuleLevelTab::EnableControls(const bool& enable) {
  for (wxTextCtrl* field : m_controls.quota)
    if (field) field->Enable(enable);
}

wxTextCtrl* QoSRuleLevelTab::getTextCtrl(t_param param) const {
  // A parameter not in the table has no field and yields null.
  for (int level = 0; level < 5; ++level)
    if (kQuotaParams[level] == param) return m_controls.quota[level];
  return nullptr;
}

unsigned char QoSRuleLevelTab::readParam(t_param param, bool* fits) const {
  // Set to true first; ReadQuotaText may clear it when the text does not fit one byte.
  if (fits) *fits = true;
  wxTextCtrl* field = getTextCtrl(param);
  return field ? qos_utils::ReadQuotaText(std::string(field->GetValue().utf8_str()), fits) : 0;
}

void QoSRuleLevelTab::getCurrentLevelsFromUI(qos_utils::qos_rule_levels_t& levels) const {
  // Fit is not asked here, so each quota is whatever ReadQuotaText returns for its text.
  for (int level = 0; level < 5; ++level) levels[level] = readParam(kQuotaParams[level]);
}

void QoSRuleLevelTab::updateParam(CustomParamContainer* container, t_param param) {
  wxTextCtrl* field = getTextCtrl(param);
  if (!field) return;
  unsigned char value = 0;
  // No container or a failed read shows 0.
  if (!container || !container->GetParamValue(param, value)) value = 0;
  // ChangeValue sends no text event, so filling the fields runs no handler.
  field->ChangeValue(wxString::Format("%u", static_cast<unsigned>(value)));
}

void QoSRuleLevelTab::updateRuleLevel(CustomParamContainer* container) {
  for (t_param param : kQuotaParams) updateParam(container, param);
}

bool QoSRuleLevelTab::checkRuleLevel(CustomParamContainer* container) {
  // With a maximum of 32, quotas 8, 8, 8, 4, 4 pass; 8, 8, 8, 4, 3 are refused.
  int sum = 0;  // an ordinary sum, not reduced to eight bits
  bool allFit = true;
  for (t_param param : kQuotaParams) {
    bool fits = true;
    sum += readParam(param, &fits);
    allFit = allFit && fits;
  }
  const int max = qos_utils::GetMaxNumQoSRulesSupported(container);
  // A quota the one-byte parameter cannot hold is refused whole: 300 would be stored as 44.
  if (!allFit || sum != max) {
    wxMessageBox(wxString::Format(_("The number of rules for all levels must be %d"), max), _("Warning"),
                 wxOK | wxICON_ERROR, box_parent::For());
    return false;
  }
  return true;
}

void QoSRuleLevelTab::writeRuleLevel(CustomParamContainer* container) {
  // No check happens here; readRuleLevel runs checkRuleLevel first.
  qos_utils::qos_rule_levels_t levels;
  getCurrentLevelsFromUI(levels);
  for (int level = 0; level < 5; ++level) container->SetParamValue(kQuotaParams[level], levels[level]);
}

bool QoSRuleLevelTab::readRuleLevel(CustomParamContainer* container) {
  if (!checkRuleLevel(container)) return false;
  writeRuleLevel(container);
  return true;
}
