// SpecialOptionsTab: the "Special Options" page of the "Leds and Buttons" window: twelve check boxes
// for LED options that apply to every indication (all LEDs off or on, low-power switching, inverted
// outputs, the Ethernet PHY LEDs, one boot blink, the CCo 15-second indication) in led_control and
// led_options. The family classes decide which boxes apply.
#pragma once

#include <vector>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class SpecialOptionsTab : public BtnLedTabBase {
 public:
  // In record order; the page shows them in the order 0, 1, 2, 10, 3, 6, 4, 7, 5, 8, 9, 11.
  struct ui_controls_t {
    wCheckBox* allLedsOff;       // led_control bit 22
    wCheckBox* allLedsOn;        // led_control bit 21
    wCheckBox* lowPower;         // led_options bit 7 (K3)
    wCheckBox* invertLed1;       // led_control bit 13
    wCheckBox* invertLed3;       // led_control bit 15
    wCheckBox* invertLed5;       // K3: the LED5 invert of LedControlK3
    wCheckBox* invertLed2;       // led_control bit 14
    wCheckBox* invertLed4;       // led_control bit 17
    wCheckBox* invertLed6;       // K3: led_control bit 18
    wCheckBox* forceEthPhyLeds;  // led_options bit 21
    wCheckBox* bootBlink;        // led_options bit 15
    wCheckBox* cco15s;           // K7: led_control bit 23
  };

  explicit SpecialOptionsTab(const ui_controls_t& controls) : m_ui(controls) {}

  bool IntegrityCheck() override { return true; }
  uint32_t getLedOptions(const uint32_t& v) override;

  // Keep "all LEDs off" and "all LEDs on" exclusive.
  void OnSpecialOptionsAllLedsOFFCheckboxClick();
  void OnSpecialOptionsAllLedsONCheckboxClick();

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  // Steps shared by both families: the exclusive pair, LEDs 1 to 4, boot blink and PHY LEDs.
  void UpdateCommon(const ButtonsHelper::tS_Regs& regs);
  ui_controls_t m_ui;
};

class SpecialOptionsTabK3 : public SpecialOptionsTab {
 public:
  using SpecialOptionsTab::SpecialOptionsTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t& v) override;
};

class SpecialOptionsTabK7 : public SpecialOptionsTab {
 public:
  using SpecialOptionsTab::SpecialOptionsTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t& v) override;
};
