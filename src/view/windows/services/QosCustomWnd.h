// QosCustomWnd: the "QoS Settings" window. Edits the QoS classification settings of the parameter
// image: the rule blocks (page "Rules", QoSGrid), the per-level rule quotas ("Rule Level"), the forced
// constant QoS rule and the order in which the adapter matches the rule levels. It never talks to an
// adapter; the main frame saves the container afterwards.
#pragma once

#include <memory>

#include "CustomWndFrame.h"
#include "QoSGrid.h"
#include "QoSRuleLevelTab.h"

class wxChoice;
class wxComboBox;
class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxRadioBox;
class wxTextCtrl;

// The "Matching Order" page: five lists, entry index = rule level.
class QoSMatchingOrderTab {
 public:
  struct ui_controls_t {
    wxComboBox* order[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  };
  explicit QoSMatchingOrderTab(const ui_controls_t& controls) : m_controls(controls) {}
  void EnableControls(const bool& enable);
  // Parameter 97 of five bytes selects the lists; any other value leaves them as they are.
  void updateMatchingOrder(CustomParamContainer* container);
  void readMatchingOrder(CustomParamContainer* container);

 private:
  ui_controls_t m_controls;
  int m_atFill[5] = {-1, -1, -1, -1, -1};  // the selections the fill made: left so, a byte keeps its stored value
};

// The "Set Forced Constant QoS Rule" page: parameter 138 in two radio boxes.
class QoSForcedConstantQoSRuleTab {
 public:
  struct ui_controls_t {
    wxRadioBox* mii = nullptr;       // "MII 0", "MII 1", "MII 2", "Disabled"
    wxRadioBox* priority = nullptr;  // "0" to "3"
  };
  explicit QoSForcedConstantQoSRuleTab(const ui_controls_t& controls) : m_controls(controls) {}
  void EnableControls(const bool& enable);
  void updateForcedConstantQoSRule(CustomParamContainer* container);
  void readForcedConstantQoSRule(CustomParamContainer* container);
  // "Priority" is enabled exactly while an interface is chosen.
  void OnMIIInterfaceRadioBoxSelect();

 private:
  ui_controls_t m_controls;
  int m_miiAtFill = -1, m_priorityAtFill = -1;  // as the fill left them: left so, the stored rule stays
};

class QosCustomWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL2;
  static const long ID_GRID1;
  static const long ID_CHOICE_PARAM_LEVEL;
  static const long ID_BUTTON11;  // Add
  static const long ID_BUTTON12;  // Delete
  static const long ID_PANEL3;
  static const long ID_STATICTEXT1;
  static const long ID_STATICTEXT2;
  static const long ID_STATICTEXT3;
  static const long ID_STATICTEXT4;
  static const long ID_STATICTEXT5;
  static const long ID_TEXTCTRL1;
  static const long ID_TEXTCTRL2;
  static const long ID_TEXTCTRL3;
  static const long ID_TEXTCTRL4;
  static const long ID_TEXTCTRL5;
  static const long ID_PANEL4;
  static const long ID_RADIOBOX1;  // MII Interface
  static const long ID_RADIOBOX2;  // Priority
  static const long ID_PANEL_MATCHING_ORDER;
  static const long ID_COMBOBOX1;
  static const long ID_COMBOBOX2;
  static const long ID_COMBOBOX3;
  static const long ID_COMBOBOX4;
  static const long ID_COMBOBOX5;

  // The rule blocks are packed and unpacked by the running engine's station handler unless a codec
  // is given.
  QosCustomWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1,
               qos_rules::QoSBlockCodec codec = qos_rules::QoSBlockCodec::FromCurrentEngine());
  ~QosCustomWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  bool GetUIValues(CustomParamContainer* container) override;
  void EnableViewControls(bool enable) override;
  void enableNotebookQoS();

  wxNotebook* GetNotebook() const { return m_notebook; }
  wxGrid* GetGrid() const { return m_grid; }
  wxChoice* GetLevelChoice() const { return m_level; }
  wxTextCtrl* GetQuota(int level) const { return m_quota[level]; }
  wxRadioBox* GetMii() const { return m_mii; }
  wxRadioBox* GetPriority() const { return m_priority; }
  wxComboBox* GetOrder(int row) const { return m_order[row]; }
  QoSGrid* GetGridPage() const { return m_gridTab.get(); }

 private:
  void initTabs(qos_rules::QoSBlockCodec codec);
  void detroyTabs();
  void OnGrid1CellLeftDClick(wxGridEvent& event);
  void OnChoiceParamLevelSelect(wxCommandEvent& event);
  void OnButtonAddRuleClick(wxCommandEvent& event);
  void OnButtonDeleteRuleClick(wxCommandEvent& event);
  void OnMIIInterfaceRadioBoxSelect(wxCommandEvent& event);

  wxNotebook* m_notebook = nullptr;
  wxGrid* m_grid = nullptr;
  wxChoice* m_level = nullptr;
  wxButton* m_add = nullptr;
  wxButton* m_delete = nullptr;
  wxTextCtrl* m_quota[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  wxRadioBox* m_mii = nullptr;
  wxRadioBox* m_priority = nullptr;
  wxComboBox* m_order[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

  std::unique_ptr<QoSRuleLevelTab> m_levelTab;
  std::unique_ptr<QoSMatchingOrderTab> m_orderTab;
  std::unique_ptr<QoSForcedConstantQoSRuleTab> m_forcedTab;
  std::unique_ptr<QoSGrid> m_gridTab;
};
