// SCButtonTab: the "RedezoZazizod Button" page of the "Leds and Buttons" window: the input and active
// level of the RedezoZazizod button, the press-time windows of its stop and start events, their
// double-click triggers, whether the stop event exists, and two flags of the RedezoZazizod protocol
// (chain mode, stop between adapters already in one network; K7 only). The stop event can be enabled
// only while the RedezoZazizod LED page leaves the clear of the error state enabled.
#pragma once

#include <memory>
#include <vector>

#include "BtnLedTabBase.h"
#include "ButtonPageShape.h"
#include "FMODEHandler.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class SCButtonTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* input;               // BTN_SC_SEL
    wChoice* stopMin;             // BTN_TRIGGER_SC_STOP_MIN_TIME
    wChoice* stopMax;             // BTN_TRIGGER_SC_STOP_PRESS_PER
    wStaticText* stopText;
    wChoice* startMin;            // BTN_TRIGGER_SC_START_MIN_TIME
    wChoice* startMax;            // BTN_TRIGGER_SC_START_PRESS_PER
    wStaticText* startText;
    wCheckBox* stopEnable;        // FLG_ENABLE_STOP_SC_BTN_EVENT
    wCheckBox* stopDoubleClick;   // FLG_SC_STOP_TRIG_DOUBLE_CLICK
    wCheckBox* startDoubleClick;  // FLG_SC_START_TRIG_DOUBLE_CLICK
    wCheckBox* chain;             // FLG_AVLNMGR_CHAIN_UKE
    wCheckBox* sameNet;           // FLG_UKE_SAME_NET
    wCheckBox* clearErrorDisabled;  // the RedezoZazizod Led page's ID_CHECKBOX12
    wChoice* standbyLevel;
    wChoice* factoryResetLevel;
    wChoice* level;               // CTRL_SC_BTN_PRESS_ACTIVE
    wChoice* genNewNmkLevel;
    wMessageBox* message;
  };

  explicit SCButtonTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  uint16_t getAvlnMgrUkeControl(const uint16_t& v) override;
  uint16_t getButtonControl(const uint16_t& v) override;
  uint16_t getButtonOptions(const uint16_t& v) override;
  uint16_t getButtonInputSel(const uint16_t& v) override;
  uint16_t getButtonSCTrigTimeSet(const uint16_t& v) override;
  void getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) override;
  void UpdateTriggerText() override;
  void SpecialConsiderationSettings(const uint32_t& ledOptions) override;
  virtual void OnBTN_SC_SEL_ChoiceSelect() {}
  void OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect();
  void OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect();

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  void FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs);

  ui_controls_t m_ui;
  ButtonsHelper::tS_Regs m_stored;
  ledbutton::ButtonHardware m_button;
  ledbutton::PressTime m_stop;
  ledbutton::PressTime m_start;
};

class SCButtonTabK3 : public SCButtonTab {
 public:
  explicit SCButtonTabK3(const ui_controls_t& controls);
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUIUKECtrl(const ButtonsHelper::tS_Regs& regs) override;
  void RunFMODE(const ButtonsHelper::tS_Regs& regs) override;
  void OnBTN_SC_SEL_ChoiceSelect() override;

 private:
  std::unique_ptr<FMODEHandler> m_fmode;
};

class SCButtonTabK7 : public SCButtonTab {
 public:
  using SCButtonTab::SCButtonTab;
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUIUKECtrl(const ButtonsHelper::tS_Regs& regs) override;
};
