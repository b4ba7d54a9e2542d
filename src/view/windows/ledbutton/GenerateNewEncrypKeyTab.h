// GenerateNewEncrypKeyTab: the "Generate New NMK" page of the "Leds and Buttons" window: the input,
// active level and press-time window of the button that makes the adapter generate a new network
// membership key, and how the LEDs show it (an LED or LED group with a blink period and number of
// blinks; on K7 the start point and pulse polarity, and with led_nmk_ind_configured one check box and
// behaviour per LED, usable only for the LEDs linked to a GPIO).
#pragma once

#include <memory>
#include <vector>

#include "BtnLedTabBase.h"
#include "ButtonPageShape.h"
#include "FMODEHandler.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class GenerateNewEncrypKeyTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* input;        // BTN_GEN_ENCRYP_SEL
    wChoice* min;          // BTN_TRIGGER_GEN_ENCRYP_KEY_MIN
    wChoice* max;          // BTN_TRIGGER_GEN_ENCRYP_KEY_PRESS_PER
    wStaticText* triggerText;
    wCheckBox* indication;  // FLG_NMK_GEN_IND
    wChoice* led;          // LED_NMK_GEN_IND_SEL
    wChoice* period;       // LED_GNEK_BLINK_PER
    wChoice* blinks;       // LED_GNEK_BLINKS
    wChoice* start;        // K7 led_output_sel bit 15
    wChoice* pulseTrain;   // K7 led_output_sel bit 17
    wChoice* standbyLevel;
    wChoice* factoryResetLevel;
    wChoice* simpleConnectLevel;
    wChoice* level;        // CTRL_GEN_ENCRYP_KEY_BTN_PRESS_ACTIVE
    wMessageBox* message;
    wCheckBox* selected[6];  // power LED, LED1 .. LED5
    wChoice* behaviour[6];   // power LED, LED1 .. LED5
    wStaticText* ledLabel;
    wStaticBoxSizer* perLedBox;
    wCheckBox* offAtFirstHalf;  // K7 led_nmk_ind_configured bit 31
  };
  enum event_t : int { LED_LINK_CHANGED = 0, LED_BOX_CLICKED = 1 };

  explicit GenerateNewEncrypKeyTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  void UpdateUILeds(const ButtonsHelper::tS_Regs&) override { EnableGenNewEncKeyControls(); }
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint16_t getButtonControl(const uint16_t& v) override;
  uint16_t getButtonInputSel(const uint16_t& v) override;
  uint16_t getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& v) override;
  void getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) override;
  void UpdateTriggerText() override;

  virtual void SendEvent(event_t, led_t, int) {}
  virtual void SendEvent(event_t, led_t, bool) {}
  virtual void OnBTN_GEN_ENCRYP_SEL_ChoiceSelect() {}
  virtual void EnableGenNewEncKeyControls();
  void OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect();

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  void FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs);
  // The indication box, blinks and period.
  void FillIndication(const ButtonsHelper::tS_Regs& regs);

  ui_controls_t m_ui;
  ButtonsHelper::tS_Regs m_stored;
  ledbutton::ButtonHardware m_button;
  ledbutton::PressTime m_press;
};

class GenerateNewEncrypKeyTabK3 : public GenerateNewEncrypKeyTab {
 public:
  explicit GenerateNewEncrypKeyTabK3(const ui_controls_t& controls);
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  void RunFMODE(const ButtonsHelper::tS_Regs& regs) override;
  void OnBTN_GEN_ENCRYP_SEL_ChoiceSelect() override;

 private:
  std::unique_ptr<FMODEHandler> m_fmode;
};

class GenerateNewEncrypKeyTabK7 : public GenerateNewEncrypKeyTab {
 public:
  using GenerateNewEncrypKeyTab::GenerateNewEncrypKeyTab;
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  uint32_t getLedNMKIndConfigured(const uint32_t& v) override;
  void SendEvent(event_t event, led_t led, int gpioIndex) override;
  void SendEvent(event_t event, led_t led, bool checked) override;
  void EnableGenNewEncKeyControls() override;

 private:
  ledbutton::PerLedIndication m_perLed{{m_ui.selected, m_ui.behaviour, m_ui.perLedBox, m_ui.led, m_ui.ledLabel}};
};
