// LinkQtyThresholdTabK7: the "PLC Link Qty Thresholds" page on K7 images. The thresholds are read-only
// lists in steps of 10 Mbps up to 1000 Mbps (1800 with the higher HPAV version) stored as byte codes in
// led_qty_threshold2 and led_qty_threshold3, or the 0 to 140 Mbps lists of led_qty_threshold on images
// whose led_qty_threshold2 is zero; the LED choices offer LED1 to LED3, and LED4 when it is mounted or
// linked; the "Link" and "Activity" periods are multiples of the global period of LED1 to LED3. Four
// handlers share the work, one per group of controls.
#pragma once

#include <vector>

#include "LinkQtyThresholdTab.h"

class LinkQtyThresholdTabK7ThresholdHandler {
 public:
  explicit LinkQtyThresholdTabK7ThresholdHandler(std::vector<wComboBox*> boxes) : m_choices(std::move(boxes)) {}
  void Update(const ButtonsHelper::tS_Regs& regs);
  void InitializeControl(wComboBox* box, const ButtonsHelper::tE_hpav_ver& hpavVersion);
  // Code 181 selects "DISABLED"; any other code that index.
  void SetControlValue(wComboBox* box, unsigned char code);

 private:
  std::vector<wComboBox*> m_choices;
};

class LinkQtyThresholdTabK7LinkBlinkHandler {
 public:
  LinkQtyThresholdTabK7LinkBlinkHandler(std::vector<wChoice*> choices, wChoice* period)
      : m_choices(std::move(choices)), m_periodChoice(period) {}
  void Update(const ButtonsHelper::tS_Regs& regs);
  void InitializeControl(const ButtonsHelper::tS_Regs& regs);
  // The multiples of the global period; empty and disabled while it is "DISABLED".
  void InitializeControlValues();
  void ClearControlValues();
  // Rebuilds the lists keeping each selected index.
  void OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect();

 private:
  std::vector<wChoice*> m_choices;
  wChoice* m_periodChoice;
};

class LinkQtyThresholdTabK7ActBlinkHandler {
 public:
  LinkQtyThresholdTabK7ActBlinkHandler(std::vector<wChoice*> choices, wChoice* period, wRadioButton* blinkOn,
                                       wRadioButton* blinkOff)
      : m_choices(std::move(choices)), m_periodChoice(period), m_blinkOnRadio(blinkOn), m_blinkOffRadio(blinkOff) {}
  void Update(const ButtonsHelper::tS_Regs& regs);
  void InitializeControl(const ButtonsHelper::tS_Regs& regs);
  void InitializeControlValues();
  void ClearControlValues();
  void OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect();
  void OnQTYPLCActIndSolidRadioButtonSelect();
  void OnQTYPLCActIndBlinkRadioButtonSelect();
  // "NONE" in both LED choices of a level selects "DISABLED"; otherwise the level's stored period.
  void OnQTYLevelLedChoiceSelect(LinkQtyThresholdTab::levelLeds_t& pair, threshold_level_t level, led_t led);

  // The lists were left disabled, unbuilt, by an "OFF" at the last fill: they cannot show the
  // image's periods, which a save then keeps.
  bool KeepsStoredPeriods() const { return m_listsAsFilled; }
  const ButtonsHelper::tS_Regs& Stored() const { return m_regs; }

 private:
  void Rebuild();

  ButtonsHelper::tS_Regs m_regs;
  std::vector<wChoice*> m_choices;
  wChoice* m_periodChoice;
  wRadioButton* m_blinkOnRadio;
  wRadioButton* m_blinkOffRadio;
  bool m_listsAsFilled = false;
};

class LinkQtyThresholdTabK7LedChoiceHandler {
 public:
  explicit LinkQtyThresholdTabK7LedChoiceHandler(std::vector<LinkQtyThresholdTab::levelLeds_t> pairs)
      : m_pairs(std::move(pairs)) {}
  void Update(const ButtonsHelper::tS_Regs& regs);
  void InitializeControl(wChoice* choice, const bool& led4Mounted);
  // Keeps the selected index; a selected "LED4" no longer offered becomes "NONE".
  void InitializeLedChoiceControl(wChoice* choice, const bool& led4Linked);

 private:
  std::vector<LinkQtyThresholdTab::levelLeds_t> m_pairs;
};

class LinkQtyThresholdTabK7 : public LinkQtyThresholdTab {
 public:
  explicit LinkQtyThresholdTabK7(const ui_controls_t& controls);
  ~LinkQtyThresholdTabK7() override;

  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  void InitializeLedChoiceControl(wChoice* choice, const bool& led4Linked) override;
  void OnQTYPLCActIndSolidRadioButtonSelect() override;
  void OnQTYPLCActIndBlinkRadioButtonSelect() override;
  void OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() override;
  void OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect() override {}
  void OnQTYLevel1Led1ChoiceSelect() override { OnLevelLedChoiceSelect(0, LED_1); }
  void OnQTYLevel2Led1ChoiceSelect() override { OnLevelLedChoiceSelect(1, LED_1); }
  void OnQTYLevel3Led1ChoiceSelect() override { OnLevelLedChoiceSelect(2, LED_1); }
  void OnQTYLevel4Led1ChoiceSelect() override { OnLevelLedChoiceSelect(3, LED_1); }
  void OnQTYLevel5Led1ChoiceSelect() override { OnLevelLedChoiceSelect(4, LED_1); }
  void OnQTYLevel1Led2ChoiceSelect() override { OnLevelLedChoiceSelect(0, LED_2); }
  void OnQTYLevel2Led2ChoiceSelect() override { OnLevelLedChoiceSelect(1, LED_2); }
  void OnQTYLevel3Led2ChoiceSelect() override { OnLevelLedChoiceSelect(2, LED_2); }
  void OnQTYLevel4Led2ChoiceSelect() override { OnLevelLedChoiceSelect(3, LED_2); }
  void OnQTYLevel5Led2ChoiceSelect() override { OnLevelLedChoiceSelect(4, LED_2); }

  // Activity lists still as an "OFF" fill left them write the image's periods back.
  uint32_t getLedTiming2(const uint32_t& v) override;
  uint32_t getLedTiming3(const uint32_t& v) override;
  // While the boxes carry the 10-Mbps lists (led_qty_threshold2 not zero), their indices do not fit
  // led_qty_threshold's 4-bit fields, which keep the image's values.
  uint32_t getLedQtyThreshold(const uint32_t& v) override;

 private:
  void OnLevelLedChoiceSelect(int row, led_t led);

  LinkQtyThresholdTabK7ThresholdHandler* m_thresholdHandler;
  LinkQtyThresholdTabK7LinkBlinkHandler* m_linkBlinkHandler;
  LinkQtyThresholdTabK7ActBlinkHandler* m_actBlinkHandler;
  LinkQtyThresholdTabK7LedChoiceHandler* m_ledChoiceHandler;
  bool m_tenMbpsLists = false;
  uint32_t m_storedQtyThreshold = 0;
};
