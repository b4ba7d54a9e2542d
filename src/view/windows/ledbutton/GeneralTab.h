// GeneralTab: the "General" page of the "Leds and Buttons" window: the power LED (which LED, output
// polarity, blinking or toggling, switching the power indication off and the alternative indications
// then), the firmware-upgrade indication, the Ethernet LED indication and the dimming of all LEDs.
// GeneralTabK3 and GeneralTabK7 fill and read the controls of their family; the page shows the
// RedezoZazizod active-state period of the RedezoZazizod Led page as the upgrade blink period.
#pragma once

#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class GeneralTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* powerLed;            // 0 ID_CHOICE28, led_output_sel bits 0-2
    wCheckBox* powerBlink;        // 1 ID_CHECKBOX11, led_options bit 1
    wCheckBox* disablePower;      // 2 ID_CHECKBOX9, led_control bit 26 (K7)
    wCheckBox* powerShowsPlc;     // 3 ID_CHECKBOX10, bit 27 (K7)
    wCheckBox* led1BlinksRed;     // 4 ID_CHECKBOX15, bit 28 (K7)
    wCheckBox* powerBlinksFR;     // 5 ID_CHECKBOX36, bit 29 (K7)
    wCheckBox* upgradeInd;        // 6 ID_CHECKBOX13, led_options bit 11
    wChoice* upgradeLed;          // 7 ID_CHOICE37, led_output_sel bits 29-31
    wStaticText* upgradePeriod;   // 8 ID_STATICTEXT33
    wChoice* scActivePeriod;      // 9 ID_CHOICE35 of the RedezoZazizod Led page, read only
    wStaticText* unit1;           // 10 ID_STATICTEXT10
    wStaticText* label1;          // 11 ID_STATICTEXT6
    wStaticText* label2;          // 12 ID_STATICTEXT92
    wComboBox* period2;           // 13 ID_COMBOBOX7
    wStaticText* unit2;           // 14 ID_STATICTEXT93
    wStaticText* outputLabel;     // 15 ID_STATICTEXT94
    wChoice* output;              // 16 ID_CHOICE65, led_control bit 16 (K7)
    wStaticBoxSizer* ethBox;      // 17 "Ethernet Led"
    wChoice* ethInd;              // 18 ID_CHOICE_LED_ETH_IND, led_options bits 28-30 (K7)
    wComboBox* period1;           // 19 ID_COMBOBOX6
    wMessageBox* message;         // 20
    wStaticBoxSizer* dimBox;      // 21 "Dimming Leds"
    wCheckBox* dimEnable;         // 22 led_dimming bit 15
    wTextCtrl* dimDelay;          // 23 bits 0-6
    wCheckBox* dimOnButton;       // 24 bit 9
    wCheckBox* dimOnEthLink;      // 25 bit 8
    wTextCtrl* frOnPeriod;        // 26 ID_TEXTCTRL2, led_ctrl_poweronfr_aon on value
    wTextCtrl* frOffPeriod;       // 27 ID_TEXTCTRL3, off value
  };
  enum event_t : int { PAGE_SHOWN = 0, DIMMING_ENABLE_CLICKED = 1 };

  explicit GeneralTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  virtual void SendEvent(event_t) {}
  virtual void OnPowerBlinkPeriodChoiceSelect() = 0;
  virtual void OnPowerLedBlinkTogglingOffSelect() = 0;
  virtual void OnPowerBlinkCheckBoxClick() = 0;
  virtual void OnDisablePowerIndication() = 0;

  void OnUpgradeBlinkCheckBoxClick();
  void OnGPIOMappingChoiceLed4LinkToGpioSelect(const bool& withLed4);

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  // The upgrade box, its LED and its period text (steps shared by both families).
  void UpdateUpgradeIndication(const ButtonsHelper::tS_Regs& regs, uint32_t scPeriod);
  uint32_t CollectOutputSel(uint32_t v) const;
  ui_controls_t m_ui;
  ButtonsHelper::tS_Regs m_stored;
};

class GeneralTabK3 : public GeneralTab {
 public:
  using GeneralTab::GeneralTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint32_t getLedOutputSel(const uint32_t& v) override { return CollectOutputSel(v); }
  void OnPowerBlinkPeriodChoiceSelect() override;
  void OnPowerLedBlinkTogglingOffSelect() override {}
  void OnPowerBlinkCheckBoxClick() override;
  void OnDisablePowerIndication() override {}
  // Returns the RedezoZazizod blink period of led_timing.
  uint32_t update_pensa(const ButtonsHelper::tS_Regs& regs);
};

class GeneralTabK7 : public GeneralTab {
 public:
  using GeneralTab::GeneralTab;
  bool IntegrityCheck() override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t& v) override;
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint32_t getLedOutputSel(const uint32_t& v) override { return CollectOutputSel(v); }
  uint32_t getLedCtrlPowerAon(const uint32_t& v) override;
  uint32_t getLedctrPowerOnFrAON(const uint32_t& v) override;
  uint16_t getLedDimming(const uint16_t& v) override;
  void SendEvent(event_t event) override;
  void OnPowerBlinkPeriodChoiceSelect() override;
  void OnPowerLedBlinkTogglingOffSelect() override;
  void OnPowerBlinkCheckBoxClick() override;
  void OnDisablePowerIndication() override;

  uint32_t update_vyra(const ButtonsHelper::tS_Regs& regs);
  void UpdateVyraSpecialPowerIndicationOption(const ButtonsHelper::tS_Regs& regs);
  void UpdateLedEthInd(const ButtonsHelper::tS_Regs& regs);
  void UpdateLedsDimming(const ButtonsHelper::tS_Regs& regs);
  // The Ethernet indication the choice stands for; without a selection the stored one.
  uint32_t GetLedEthInd() const;
  bool ReadLedsDimmingTimeout(unsigned short& minutes) const;
  bool CheckAONTogglingValue(wComboBox* box, const wxString& which);
  // The factory-reset ON or OFF period as typed: refused with a message unless PeriodValue takes it.
  bool CheckFRPeriod(const wTextCtrl* field, const wxString& which);
  bool IsTogglingInMilliseconds() const { return m_msMode; }

 private:
  bool m_msMode = false;   // the image holds led_ctrl_power_aon
  wxString m_filledOn, m_filledOff;  // the toggling times as the fill wrote them (milliseconds mode)
  bool m_dimming = false;  // the image holds led_dimming
};
