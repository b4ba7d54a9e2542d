// SCLedTab: the "RedezoZazizod Led" page of the "Leds and Buttons" window: RedezoZazizod LED 1 and the
// multiplexed LED 2, the blink periods of the active state and of the key exchange, the special
// indication options (constant-on LED 2 and the asynchronous pattern exclude each other), the
// RedezoZazizod timeout with two UKE flags, and on K7 the power LED during pairing and the indication
// of a failed RedezoZazizod. The General page reads the active-state period choice; the RedezoZazizod
// button page reads the clear-of-error box.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class SCLedTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* led1;              // ID_CHOICE32, LED_SC1_SEL
    wChoice* led2;              // ID_CHOICE34, LED_SC2_SEL
    wChoice* activePeriod;      // ID_CHOICE35, led_timing bits 4-7
    wChoice* keyExchangePeriod; // ID_CHOICE36, led_timing bits 0-3
    wCheckBox* clearErrorDisabled;  // ID_CHECKBOX12, led_options bit 6
    wCheckBox* linkLedsOn;      // ID_CHECKBOX28, led_options bit 16
    wCheckBox* led2ConstantOn;  // ID_CHECKBOX33, led_options bit 19
    wCheckBox* asyncBlink;      // ID_CHECKBOX30, led_options bit 18
    wChoice* timeout;           // ID_CHOICE42, avlnmgr_uke_control bits 0-3 (tens of seconds)
    wCheckBox* autoNmk;         // ID_CHECKBOX29, bit 15
    wCheckBox* nonVolatile;     // ID_CHECKBOX34, bit 14
    wCheckBox* powerLedOnPairing;  // K7 led_output_sel bit 12
    wComboBox* toggleOff;       // ID_COMBOBOX10
    wComboBox* toggleOn;        // ID_COMBOBOX11
    wCheckBox* failureInd;      // K7 led_options bit 2
    wCheckBox* failureBlink;    // K7 led_options bit 10
    wChoice* failureLed;        // K7 led_output_sel bits 19-20
    wChoice* failureTime;       // K7 led_timing_2 bits 24-26
    wStaticText* toggleOffUnit;
    wStaticText* toggleOnUnit;
    wStaticBoxSizer* failureBox;
    wStaticBoxSizer* powerLedBox;
    wMessageBox* message;
  };
  enum event_t : int {
    PAGE_SHOWN = 0,
    LED1_CHANGED = 1,
    LED2_CHANGED = 2,
    LED2_CONSTANT_ON_CLICKED = 3,
    ASYNC_BLINK_CLICKED = 4,
    FAILURE_IND_CLICKED = 5,
    LED4_MAPPING_CHANGED = 6,
  };

  explicit SCLedTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  void UpdateUIUKECtrl(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint16_t getAvlnMgrUkeControl(const uint16_t& v) override;
  virtual void SendEvent(event_t event);
  virtual void updateSpecialIndicationOptions(const ButtonsHelper::tS_Regs& regs) = 0;

  void SendEvent(event_t event, const bool& flag);
  void OnSCLed1ChoiceSelect();
  void OnSCLed2ChoiceSelect();
  void On_FLG_SC_LED2_ON_IND_checkboxClick();
  void On_FLG_SC_LED1_LED2_TOGGLE_IND_checkboxClick();
  void UpdateSCSpecialConsiderations(bool asynchronous, bool constantOn);
  void updateSpecialIndicationOptionsUIControlState();
  void UpdateSCBlinkPer();
  void UpdateSCBlinkPerChoiceItems(wChoice* choice, int led1Index);
  // The timeout choice's period in tens of seconds; nothing without a selection.
  bool getSCPromiscuousPeriod(uint8_t& period) const;

  // Where the page asks for the authenticated adapter's firmware revision (word 2 of its versioning
  // record); false when none can be read. Test seam: an empty function restores the engine bridge.
  using RevisionSource = std::function<bool(uint32_t&)>;
  static void SetRevisionSourceForTesting(RevisionSource source);

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  void Initialize_LedChoice(wChoice* choice);
  void Initialize_BlinkPerChoice(wChoice* choice);
  void Initialize_PWR_LED_BLINK_TOGGLING(wComboBox* box);
  // Steps 3 to 5 of a fill shared by both families (LEDs, periods, clear of error).
  void SelectLedsAndPeriods(const ButtonsHelper::tS_Regs& regs);
  // led_options bits 6, 16, 18, 19; led_output_sel bits 3-8.
  uint32_t CommonLedOptions(uint32_t v) const;
  uint32_t CommonLedOutputSel(uint32_t v) const;

  ui_controls_t m_ui;
  ButtonsHelper::tS_Regs m_stored;
};

class SCLedTabK3 : public SCLedTab {
 public:
  using SCLedTab::SCLedTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOptions(const uint32_t& v) override { return CommonLedOptions(v); }
  uint32_t getLedOutputSel(const uint32_t& v) override { return CommonLedOutputSel(v); }
  void updateSpecialIndicationOptions(const ButtonsHelper::tS_Regs& regs) override;
};

class SCLedTabK7 : public SCLedTab {
 public:
  using SCLedTab::SCLedTab;
  bool IntegrityCheck() override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming2(const uint32_t& v) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  uint32_t getLedCtrlPowerOnPairingAon(const uint32_t& v) override;
  void SendEvent(event_t event) override;
  using SCLedTab::SendEvent;
  void updateSpecialIndicationOptions(const ButtonsHelper::tS_Regs& regs) override;

  void OnFLG_SC_FAILURE_IND_CheckBoxClick();
  bool isPowerLedEnabled() const;
  bool CheckAONTogglingValue(wComboBox* box, const wxString& name);
  void updatePowerLed(const ButtonsHelper::tS_Regs& regs);
  void updateSCOnFailure(const ButtonsHelper::tS_Regs& regs);

 private:
  bool m_hasPairingAon = false;  // the image holds led_ctrl_poweronpairing_aon
  wxString m_filledOn, m_filledOff;  // its toggling times as the fill wrote them
};
