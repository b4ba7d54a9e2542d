// PowerSavingWnd: the "Power Saving/Standby" window. Four notebook pages edit standby on Ethernet link
// activity, the K3 idle settings, the K7 power-save settings (exit standby, idle policy and schedule,
// external PHY, energy-efficient Ethernet) and the K7 overheat thresholds and schedule of the
// parameter image. The page handlers (PowerSavingTabs) bind the controls to the parameters; the window
// builds the controls, runs the handlers in a fixed order and applies the user mode: in mode 0 only
// the idle policy and timeout of the K7 page are shown, the other controls still load and save.
#pragma once

#include "CustomWndFrame.h"
#include "PowerSavingTabs.h"

class wxBookCtrlEvent;
class wxNotebook;
class wxPanel;
class wxStaticBoxSizer;

class PowerSavingWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK;
  static const long ID_GENERAL_PANEL;
  static const long ID_STANDBY_ACT_CHOICE;
  static const long ID_STANDBY_TIMEOUT_TEXTCTRL;
  static const long ID_HVTK3A_PANEL;
  static const long ID_IDLE_CHOICE;
  static const long ID_IDLE_TIMING_TEXTCTRL;
  static const long ID_GPIO_PIN_CHOICE;
  static const long ID_GPIO_OUTPUT_CHOICE;
  static const long ID_HVTK7A_PANEL;
  static const long ID_WOL_EXIT_STANDBY_ENABLE_CHOICE;
  static const long ID_CHOICE_POWER_SAVE_POLICY;
  static const long ID_TEXTCTRL_POWER_SAVE_POLICY_TIMEOUT;
  static const long ID_CHOICE_AWAKE_WINDOW_DURATION;
  static const long ID_CHOICE_POWER_SAVE_PERIOD;
  static const long ID_CHECKBOX_EXT_ETH_LINK_DETECTION_PRESENT;
  static const long ID_CHOICE_FLG_EXT_ETH_LINK_DETECTION;
  static const long ID_CHOICE_STANDBY_WIRED_TO;
  static const long ID_CHECKBOX_EEE_ETH0;
  static const long ID_CHECKBOX_EEE_ETH1;
  static const long ID_PANEL2;
  static const long ID_TEXTCTRL_UP;
  static const long ID_TEXTCTRL_DOWN;
  static const long ID_CHOICE_AWAKE_WND_DURATION_OVERHEAT;
  static const long ID_CHOICE_POWE_SAVE_PERIOD_OVERHEAT;

  // Position and size are not used: the window opens with a client size of 450 x 600, centred.
  PowerSavingWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
  ~PowerSavingWnd() override;

  // The standby handler, the K7 page, the HVTK3A page and the overheat page, in this order. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // The HVTK3A page, the standby handler, the overheat page, then the K7 page, whose result this is.
  bool GetUIValues(CustomParamContainer* container) override;
  // The standby "Timeout", "Timing", "Pin", "Output", standby "Mode" and idle "Mode".
  void EnableViewControls(bool enable) override;

  // The window's control of an identifier above, as its class.
  template <typename T>
  T* Get(long id) const {
    return dynamic_cast<T*>(FindWindow(id));
  }
  wxNotebook* GetNotebook() const { return m_notebook; }
  // The groups that mode 0 hides on the K7 page, and the overheat page's schedule.
  wxStaticBoxSizer* GetExitStandbyGroup() const { return m_exitStandbyGroup; }
  wxStaticBoxSizer* GetK7ScheduleGroup() const { return m_k7ScheduleGroup; }
  wxStaticBoxSizer* GetExtPhyGroup() const { return m_extPhyGroup; }
  wxStaticBoxSizer* GetEeeGroup() const { return m_eeeGroup; }
  wxStaticBoxSizer* GetIdleGroup() const { return m_idleGroup; }
  wxStaticBoxSizer* GetOverheatScheduleGroup() const { return m_overheatScheduleGroup; }

  void OnStandbyEthLinkActChoiceSelect(wxCommandEvent& event);
  void OnGPIOPinChoiceSelect(wxCommandEvent& event);
  void OnChoicePowerSavePolicySelect(wxCommandEvent& event);
  void OnChoicePowerSavePeriodSelect(wxCommandEvent& event);
  void OnCheckBox_EXT_ETH_LINK_DETECTION_PRESENTClick(wxCommandEvent& event);
  void OnNotebook1PageChanged(wxBookCtrlEvent& event);

 private:
  void InitTabsObjects();
  // Mode 0: the contents of the General, HVTK3A and overheat pages are hidden.
  void HideHiddenPages();
  // Mode 0 on the K7 page: every group but "Idle" is hidden.
  void HideK7Groups();

  wxNotebook* m_notebook = nullptr;
  // The pages' contents. Each page of the notebook is a bare holder with its panel inside: GTK drops
  // the tab of a page whose own widget is hidden, so mode 0 hides the panel inside and the tab stays.
  wxPanel* m_generalPanel = nullptr;
  wxPanel* m_hvtk3aPanel = nullptr;
  wxPanel* m_hvtk7aPanel = nullptr;
  wxPanel* m_overheatPanel = nullptr;
  wxStaticBoxSizer* m_exitStandbyGroup = nullptr;
  wxStaticBoxSizer* m_idleGroup = nullptr;
  wxStaticBoxSizer* m_k7ScheduleGroup = nullptr;
  wxStaticBoxSizer* m_extPhyGroup = nullptr;
  wxStaticBoxSizer* m_eeeGroup = nullptr;
  wxStaticBoxSizer* m_overheatScheduleGroup = nullptr;

  PowerMgrStandbyTimeoutUIControlsHandler m_standby;
  PowerSavingK3Tab m_k3;
  PowerSavingK7Tab m_k7;
  OverheatProtectionTab m_overheat;
  int m_userMode = 0;  // the deployment manager's, asked once when the window is built
  bool m_notK7 = false;
};
