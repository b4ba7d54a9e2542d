// StandbyButtonTab: the "Standby Button" page of the "Leds and Buttons" window: the input and active
// level of the standby button, whether its enter and exit events are on, the press-time window of each
// (minimum, and maximum built from the minimum), and the double-click and exit-on-release triggers.
// The page keeps the options that exclude each other apart, together with the exit-standby indication
// of the Standby Led page. K7 adapters have no exit event of their own on this page: its controls are
// hidden and their stored flags pass through. The K3 page applies the pin straps to the active levels
// of the four button pages.
#pragma once

#include <memory>
#include <vector>

#include "BtnLedTabBase.h"
#include "ButtonPageShape.h"
#include "FMODEHandler.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class StandbyButtonTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* level;              // CTRL_STDBY_BTN_PRESS_ACTIVE
    wChoice* input;              // BTN_STDBY_SEL
    wCheckBox* exitEnable;       // FLG_STDBY_BUTTON_EXIT_ENABLE
    wChoice* exitMin;            // BTN_TRIGGER_EXIT_STDBY_MIN
    wChoice* exitMax;            // BTN_TRIGGER_EXIT_STDBY_PRESS_PER
    wStaticText* exitText;
    wCheckBox* enterEnable;      // FLG_STDBY_BUTTON_ENTER_ENABLE
    wChoice* enterMin;           // BTN_TRIGGER_ENTER_STDBY_MIN
    wChoice* enterMax;           // BTN_TRIGGER_ENTER_STDBY_PRESS_PER
    wStaticText* enterText;
    wCheckBox* enterDoubleClick;  // FLG_STDBY_ENTER_TRIG_DOUBLE_CLICK
    wCheckBox* exitDoubleClick;   // FLG_STDBY_EXIT_TRIG_DOUBLE_CLICK
    wCheckBox* exitOnRelease;     // FLG_STDBY_EXIT_BTN_RELEASE
    wStaticBoxSizer* exitBox;
    wStaticBoxSizer* outerBox;
    wChoice* factoryResetLevel;  // the active levels of the other button pages (pin straps)
    wChoice* simpleConnectLevel;
    wChoice* genNewNmkLevel;
    wCheckBox* exitIndication;   // the Standby Led page's exit-standby indication
    wChoice* exitBlink;          // and its blink period
    wMessageBox* message;
  };

  explicit StandbyButtonTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  uint16_t getButtonControl(const uint16_t& v) override;
  uint16_t getButtonStdbyTrigTimeSet(const uint16_t& v) override;
  void getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) override;
  void UpdateTriggerText() override;

  // Handlers; a `ledOptions` argument is led_options as all pages' controls give it.
  virtual void OnBTN_STDBY_SEL_ChoiceSelect() {}
  virtual void OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(const unsigned int& ledOptions) = 0;
  virtual void OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(const unsigned int& ledOptions) = 0;
  void OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect();
  void OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect();
  void OnStdbyExitBlinkCheckBoxClick(const unsigned int& ledOptions);
  void Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick(const unsigned int& ledOptions);
  void Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick(const unsigned int& ledOptions);

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

  static const char* const kExitReleaseQuestion;

 protected:
  // Level, enter double click, exit on release, the press times and their texts (both families).
  void FillCommon(const ButtonsHelper::tS_Regs& regs);
  // The enter rows of the option rules shared by both families; false when neither matched.
  bool EnterRules();
  // Both press-time windows, then the trigger texts.
  void FillTimes(const ButtonsHelper::tS_Regs& regs);
  uint16_t CollectOption(uint16_t v, int bit, const wCheckBox* box) const;

  ui_controls_t m_ui;
  ButtonsHelper::tS_Regs m_stored;
  ledbutton::ButtonHardware m_button;
  ledbutton::PressTime m_exit;
  ledbutton::PressTime m_enter;
};

class StandbyButtonTabK3 : public StandbyButtonTab {
 public:
  explicit StandbyButtonTabK3(const ui_controls_t& controls);

  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint16_t getButtonOptions(const uint16_t& v) override;
  uint16_t getButtonInputSel(const uint16_t& v) override;
  void SpecialConsiderationSettings(const uint32_t& ledOptions) override;
  void RunFMODE(const ButtonsHelper::tS_Regs& regs) override;
  void OnBTN_STDBY_SEL_ChoiceSelect() override;
  void OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(const unsigned int& ledOptions) override;
  void OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(const unsigned int& ledOptions) override;

 private:
  std::unique_ptr<FMODEHandler> m_fmode;
};

class StandbyButtonTabK7 : public StandbyButtonTab {
 public:
  using StandbyButtonTab::StandbyButtonTab;

  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  uint16_t getButtonOptions(const uint16_t& v) override;
  uint16_t getButtonInputSel(const uint16_t& v) override;
  void SpecialConsiderationSettings(const uint32_t& ledOptions) override;
  void OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(const unsigned int& ledOptions) override;
  void OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(const unsigned int& ledOptions) override;
};
