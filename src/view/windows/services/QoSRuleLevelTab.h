// The "Rule Level" page of the QoS window: the five per-level rule quotas (parameters 89 to 93) in
// five text fields. The page owns no controls; the window hands it the fields.
#pragma once

#include "ParamDescriptorAttributes.h"
#include "qos_utils.h"

class CustomParamContainer;
class wxTextCtrl;

class QoSRuleLevelTab {
 public:
  // The quota fields of levels 0 to 4.
  struct ui_controls_t {
    wxTextCtrl* quota[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  };
  static const t_param kQuotaParams[5];

  explicit QoSRuleLevelTab(const ui_controls_t& controls);

  void EnableControls(const bool& enable);
  wxTextCtrl* getTextCtrl(t_param param) const;
  // The field of the parameter as a quota (0 when it does not read, 255 for a number beyond 0 to 255,
  // which `fits` tells).
  unsigned char readParam(t_param param, bool* fits = nullptr) const;
  void getCurrentLevelsFromUI(qos_utils::qos_rule_levels_t& levels) const;
  // The parameter's value (0 when the image lacks it) into its field.
  void updateParam(CustomParamContainer* container, t_param param);
  void updateRuleLevel(CustomParamContainer* container);
  // True when every quota is a number from 0 to 255 and they add up to the image's maximum; else
  // says so ("The number of rules for all levels must be %d") and returns false.
  bool checkRuleLevel(CustomParamContainer* container);
  // Writes the five quotas.
  void writeRuleLevel(CustomParamContainer* container);
  // checkRuleLevel, then writeRuleLevel.
  bool readRuleLevel(CustomParamContainer* container);

 private:
  ui_controls_t m_controls;
};
