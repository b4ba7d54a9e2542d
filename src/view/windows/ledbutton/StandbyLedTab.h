// StandbyLedTab: the "Standby Led" page of the "Leds and Buttons" window: which LED (K3) or whether
// an LED (K7) shows standby, the ON and OFF periods of its blink with their minimum-time variant, and
// on K3 the exit-standby indication. K7 images that hold led_ctrl_stdby_aon take the ON and OFF times
// as typed milliseconds instead of list items. The standby button page reads the exit-standby boxes.
#pragma once

#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class StandbyLedTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* led;              // LED_STDBY_SEL
    wComboBox* onPeriod;       // LED_STDBY_ON_PER, or the ON time in ms
    wComboBox* offPeriod;      // LED_STDBY_OFF_PER, or the OFF time in ms
    wCheckBox* minTime;        // FLG_STDBY_MIN_BLINK_PER
    wCheckBox* exitInd;        // FLG_EXIT_STDBY_IND (K3)
    wChoice* exitBlinkPeriod;  // LED_EXIT_STDBY_BLINK_PER (K3)
    wStaticText* afterOn;      // text after the ON period
    wStaticText* afterOff;     // unit after the OFF period
    wStaticText* exitLabel;
    wStaticText* exitUnit;
    wStaticBoxSizer* outerBox;
    wStaticBoxSizer* specialBox;
    wStaticBoxSizer* noteBox;
    wStaticText* note;
    wMessageBox* message;
  };
  enum event_t : int { PAGE_SHOWN = 0 };

  explicit StandbyLedTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  virtual void SendEvent(event_t) {}
  // Refills a period list for the minimum-time box's state, keeping the selected index.
  virtual void UpdateStandbyBlinkPerChoiceItems(wComboBox* box) = 0;

  void UpdateStanbyBlinkPer();
  void UpdateShortBlinkPeriod(const ButtonsHelper::tS_Regs& regs);
  void OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick();
  // Parameter 341 is in the image: the ON and OFF times are typed in milliseconds (K7).
  bool IsAlwaysOn() const { return m_alwaysOn; }

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  // Selects the stored period indexes (OFF first, then ON) and remembers the image's register set.
  void SelectPeriods(const ButtonsHelper::tS_Regs& regs);
  // The period fields of led_timing from the lists (a list without a selection keeps the stored value).
  uint32_t CollectPeriods(uint32_t v) const;
  ui_controls_t m_ui;
  bool m_alwaysOn = false;
  wxString m_filledOn, m_filledOff;  // the always-on times as the fill wrote them
  ButtonsHelper::tS_Regs m_stored;
};

class StandbyLedTabK3 : public StandbyLedTab {
 public:
  using StandbyLedTab::StandbyLedTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  void UpdateStandbyBlinkPerChoiceItems(wComboBox* box) override;
};

class StandbyLedTabK7 : public StandbyLedTab {
 public:
  using StandbyLedTab::StandbyLedTab;
  bool IntegrityCheck() override;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedTiming(const uint32_t& v) override;
  uint32_t getLedOutputSel(const uint32_t& v) override;
  uint32_t getLedCtrlStdbyAon(const uint32_t& v) override;
  void SendEvent(event_t event) override;
  void UpdateStandbyBlinkPerChoiceItems(wComboBox* box) override;

  // Checks one typed time ("ON" or "OFF"): rounds it down to 100 ms with a note, or refuses it.
  bool CheckAONTogglingValue(wComboBox* box, const wxString& name);
  void UpdateNoteMessage();
  void UpdateStanbyBlinkPerLedCtrlStdbyAON(const ButtonsHelper::tS_Regs& regs);
};
