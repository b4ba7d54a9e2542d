// FactoryResetTab: the "Factory Reset" page of the "Leds and Buttons" window: the input, active level
// and press-time window of the factory-reset button, and the factory-reset indication (which LED or
// LED group blinks, its period and number of blinks, three special modes of which only one should be
// checked, and on K7 the start point and pulse polarity). K7 images that hold led_fr_ind_configured
// get one check box and one behaviour choice per LED instead of the LED-group list, usable only for
// the LEDs linked to a GPIO.
#pragma once

#include <memory>
#include <vector>

#include "BtnLedTabBase.h"
#include "ButtonPageShape.h"
#include "FMODEHandler.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class FactoryResetTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* input;        // BTN_FR_SEL
    wChoice* min;          // BTN_TRIGGER_FR_MIN
    wChoice* max;          // BTN_TRIGGER_FR_PRESS_PER
    wChoice* led;          // LED_FR_IND_SEL(_BIT)
    wChoice* period;       // LED_PRE_FR_BLINK_PER
    wChoice* blinks;       // LED_FR_BLINKS
    wChoice* start;        // K7 led_output_sel bit 18
    wChoice* pulseTrain;   // K7 led_output_sel bit 16
    wStaticText* triggerText;
    wCheckBox* contResetEnabled;   // FLG_CONT_FR_IND_FR_RESET_EN
    wCheckBox* contResetDisabled;  // FLG_CONT_FR_IND_FR_RESET_DIS
    wCheckBox* directInd;          // FLG_FR_DIRECT_IND
    wChoice* standbyLevel;
    wChoice* level;                // CTRL_FR_BTN_PRESS_ACTIVE
    wChoice* simpleConnectLevel;
    wChoice* genNewNmkLevel;
    wMessageBox* message;
    wChoice* behaviour[6];         // power LED, LED1 .. LED5
    wCheckBox* selected[6];        // power LED, LED1 .. LED5
    wStaticBoxSizer* perLedBox;
    wStaticText* ledLabel;
    wCheckBox* offAtFirstHalf;     // K7 led_fr_ind_configured bit 31
  };
  enum event_t : int {
    DIRECT_IND_CLICKED = 0,
    CONT_RESET_ENABLED_CLICKED = 1,
    CONT_RESET_DISABLED_CLICKED = 2,
    MIN_CHOSEN = 3,
    MAX_CHOSEN = 4,
    PAGE_SHOWN = 5,
    INPUT_CHOSEN = 6,
    LED_LINK_CHANGED = 7,
    LED_BOX_CLICKED = 8,
  };

  explicit FactoryResetTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint16_t getButtonControl(const uint16_t& v) override;
  uint16_t getButtonInputSel(const uint16_t& v) override;
  uint16_t getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& v) override;
  void getButtonTriggerRange(const button_event_t& event, btn_trigger_range_t& range) override;
  void UpdateTriggerText() override;
  void SpecialConsiderationSettings(const uint32_t& ledOptions) override;

  virtual void SendEvent(event_t, led_t, int) {}
  virtual void SendEvent(event_t, led_t, bool) {}
  virtual void On_BTN_FR_SEL_ChoiceSelect() {}
  void SendEvent(event_t event);

  bool MoreThanOneSpecialFuncOptsSelected() const;
  // Rebuilds the blink list with "CONTINUOUS" (true) or "DISABLED" (false) first, keeping the index.
  void Update_LED_FR_BLINKS_Values(bool continuous);

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  // Level, input (from `inputs`), MIN and MAX.
  void FillButton(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& inputs);
  // Period, blinks, the special-option boxes and the blink list they call for.
  void FillIndication(const ButtonsHelper::tS_Regs& regs);
  void OnSpecialFuncOptsCheckBox_Click();

  ui_controls_t m_ui;
  ButtonsHelper::tS_Regs m_stored;
  ledbutton::ButtonHardware m_button;
  ledbutton::PressTime m_press;
};

class FactoryResetTabK3 : public FactoryResetTab {
 public:
  explicit FactoryResetTabK3(const ui_controls_t& controls);

  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  void RunFMODE(const ButtonsHelper::tS_Regs& regs) override;
  void On_BTN_FR_SEL_ChoiceSelect() override;

 private:
  std::unique_ptr<FMODEHandler> m_fmode;
};

class FactoryResetTabK7 : public FactoryResetTab {
 public:
  using FactoryResetTab::FactoryResetTab;
  using FactoryResetTab::SendEvent;

  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  uint32_t getLedFRIndConfigured(const uint32_t& v) override;
  void SendEvent(event_t event, led_t led, int gpioIndex) override;
  void SendEvent(event_t event, led_t led, bool checked) override;

  bool PerLedMode() const { return m_perLed.Ready(); }

 private:
  void UpdateIndication(const ButtonsHelper::tS_Regs& regs);

  ledbutton::PerLedIndication m_perLed{{m_ui.selected, m_ui.behaviour, m_ui.perLedBox, m_ui.led, m_ui.ledLabel}};
};
