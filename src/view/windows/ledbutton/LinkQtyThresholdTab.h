// LinkQtyThresholdTab: the "PLC Link Qty Thresholds" page of the "Leds and Buttons" window. An adapter
// shows its PLC link quality in five levels; per level the page edits the PHY rate at which the level
// begins, the level's two LEDs and their blink periods while the link is up ("Link") and while there is
// PLC traffic ("Activity"). The base holds the controls, the register getters, the check of typed
// thresholds and the threshold-box handler; LinkQtyThresholdTabK3 fills it on K3 images (typed
// thresholds on images with led_new_qty_threshold1, the 0 to 140 Mbps lists otherwise) and rebuilds the
// activity lists from the two global periods of the "PLC Link Quality" page, remembering the wanted
// periods while "OFF" is chosen. The K7 variant is LinkQtyThresholdTabK7.
#pragma once

#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class LinkQtyThresholdTab : public BtnLedTabBase {
 public:
  static constexpr int kLevels = 5;

  // One level's box ("LEVEL 1" to "LEVEL 5").
  struct level_controls_t {
    wComboBox* threshold;  // "Threshold PHY =" in Mbps
    wChoice* led1;         // "LED1 ="
    wChoice* led2;         // "LED2 ="
    wChoice* activity;     // "Activity" blink period
  };
  struct ui_controls_t {
    level_controls_t level[kLevels];  // rows 1 to 5 (field levels 0 to 4)
    wRadioButton* blinkOff;           // ID_RADIOBUTTON1 of the PLC Link Quality page
    wChoice* periodLeds1to3;          // ID_CHOICE44 of the PLC Link Quality page
    wChoice* periodLeds4to6;          // ID_CHOICE43 of the PLC Link Quality page
    wRadioButton* blinkOn;            // ID_RADIOBUTTON2 of the PLC Link Quality page
    wChoice* link[kLevels];           // "Link" blink periods of rows 1 to 5
    wMessageBox* message;
  };
  struct levelLeds_t {
    wChoice* led1;
    wChoice* led2;
  };
  enum event_t : int { PAGE_SHOWN = 0 };

  explicit LinkQtyThresholdTab(const ui_controls_t& controls);

  // Typed thresholds (images with led_new_qty_threshold1 only): an enabled box that is empty or holds
  // neither "DISABLED" nor a number refuses the save with "Wrong 'Threshold PHY' value".
  bool IntegrityCheck() override;
  uint32_t getLedTiming2(const uint32_t& v) override;
  uint32_t getLedTiming3(const uint32_t& v) override;
  uint32_t getLedTiming4(const uint32_t& v) override;
  uint32_t getLedQtyOutputSel(const uint32_t& v) override;
  uint32_t getLedQtyThreshold(const uint32_t& v) override;
  uint32_t getLedQtyThreshold2(const uint32_t& v) override;
  uint32_t getLedQtyThreshold3(const uint32_t& v) override;
  uint32_t getLedQtyOutputSel2(const uint32_t& v) override;
  uint32_t getLedNewQtyThreshold1(const uint32_t& v) override;
  uint32_t getLedNewQtyThreshold2(const uint32_t& v) override;

  // The PLC Link Quality page's "OFF" and "ON", and its two global periods, were chosen.
  virtual void OnQTYPLCActIndSolidRadioButtonSelect() = 0;
  virtual void OnQTYPLCActIndBlinkRadioButtonSelect() = 0;
  virtual void OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() = 0;
  virtual void OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect() = 0;
  // A level's LED1 or LED2 choice changed.
  virtual void OnQTYLevel1Led1ChoiceSelect() = 0;
  virtual void OnQTYLevel2Led1ChoiceSelect() = 0;
  virtual void OnQTYLevel3Led1ChoiceSelect() = 0;
  virtual void OnQTYLevel4Led1ChoiceSelect() = 0;
  virtual void OnQTYLevel5Led1ChoiceSelect() = 0;
  virtual void OnQTYLevel1Led2ChoiceSelect() = 0;
  virtual void OnQTYLevel2Led2ChoiceSelect() = 0;
  virtual void OnQTYLevel3Led2ChoiceSelect() = 0;
  virtual void OnQTYLevel4Led2ChoiceSelect() = 0;
  virtual void OnQTYLevel5Led2ChoiceSelect() = 0;
  // Refills one level LED choice.
  virtual void InitializeLedChoiceControl(wChoice* choice, const bool& led4Linked) = 0;

  // PAGE_SHOWN runs the check (its message included) and ignores the result.
  void SendEvent(event_t event);
  void OnQTYThresholdLevel1ChoiceTextUpdated();
  void OnQTYThresholdLevel2ChoiceTextUpdated();
  void OnQTYThresholdLevel3ChoiceTextUpdated();
  void OnQTYThresholdLevel4ChoiceTextUpdated();
  void OnQTYThresholdLevel5ChoiceTextUpdated();
  // A number above the maximum of the image's HPAV version becomes "DISABLED" while it is typed.
  void OnQTYThresholdLevelChoiceTextUpdated(wComboBox* box);
  // The GPIO mapping page's LED4 choice changed; `led4Linked`: it is not on "DISABLED".
  void OnGPIOMappingChoiceLed4LinkToGpioSelect(const bool& led4Linked);
  bool QTYThresholdLevelChoiceIsEmpty(wComboBox* box) const;
  // The K7 code of a box: 181 for "DISABLED", else the selected index.
  uint8_t GetLedQtyThreshold2ChoiceValue(wComboBox* box) const;
  uint8_t GetFormattedNumFromNewQtyThresholdUIControl(const wxString& text) const;

  void InitQTYThresholdLevelChoice(wComboBox* box);
  void InitQTYLevelLedChoice(wChoice* choice);
  void InitLevQtyPLCLinkBlinkPerChoice(wChoice* choice);
  void InitLevQtyPLCActBlinkPerChoice(wChoice* choice);

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  // Copies the present flags and the HPAV version support of a fill.
  void CopyFlags(const ButtonsHelper::tS_Regs& regs);

  ui_controls_t m_ui;
  std::vector<levelLeds_t> m_levelLeds;
  std::vector<wComboBox*> m_thresholdBoxes;
  std::vector<wChoice*> m_linkBlinkChoices;
  std::vector<wChoice*> m_actBlinkChoices;
  bool m_ledTiming2Present = false;      // 137 led_timing_2
  bool m_ledTiming3Present = false;      // 215 led_timing_3
  bool m_qtyOutputSel2Present = false;   // 214 led_qty_output_sel_2 or 360 led_qty_output_sel2
  bool m_newQtyThresholdPresent = false; // 328 led_new_qty_threshold1
  bool m_ledTiming4Present = false;      // 359 led_timing_4
  bool m_qtyThreshold2Present = false;   // 279 led_qty_threshold2
  bool m_qtyThreshold3Present = false;   // 358 led_qty_threshold3
  uint32_t m_hpavVersion = ButtonsHelper::HPAV_VER_NOT_IN_IMAGE;
  // The LED fields as the image held them: an LED choice that cannot show its field keeps it.
  uint32_t m_storedQtyOutputSel = 0;
  uint32_t m_storedQtyOutputSel2 = 0;
};

class LinkQtyThresholdTabK3 : public LinkQtyThresholdTab {
 public:
  using LinkQtyThresholdTab::LinkQtyThresholdTab;

  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  void OnQTYPLCActIndSolidRadioButtonSelect() override;
  void OnQTYPLCActIndBlinkRadioButtonSelect() override;
  void OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect() override;
  void OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect() override;
  void OnQTYLevel1Led1ChoiceSelect() override { OnLevelLedChoiceSelect(0); }
  void OnQTYLevel2Led1ChoiceSelect() override { OnLevelLedChoiceSelect(1); }
  void OnQTYLevel3Led1ChoiceSelect() override { OnLevelLedChoiceSelect(2); }
  void OnQTYLevel4Led1ChoiceSelect() override { OnLevelLedChoiceSelect(3); }
  void OnQTYLevel5Led1ChoiceSelect() override { OnLevelLedChoiceSelect(4); }
  void OnQTYLevel1Led2ChoiceSelect() override { OnLevelLedChoiceSelect(0); }
  void OnQTYLevel2Led2ChoiceSelect() override { OnLevelLedChoiceSelect(1); }
  void OnQTYLevel3Led2ChoiceSelect() override { OnLevelLedChoiceSelect(2); }
  void OnQTYLevel4Led2ChoiceSelect() override { OnLevelLedChoiceSelect(3); }
  void OnQTYLevel5Led2ChoiceSelect() override { OnLevelLedChoiceSelect(4); }
  // K3 lists LED1 to LED6 whatever the flag; the selection is lost.
  void InitializeLedChoiceControl(wChoice* choice, const bool& led4Linked) override;

  void UpdateQTYThresholdLevels_Pensa(const ButtonsHelper::tS_Regs& regs);
  wxString GetFormattedStringFromNewQtyThresholdReg(unsigned char stored) const;
  // The wanted activity selections of rows 1 to 5: shown, or remembered while "OFF" is chosen.
  void UpdatePLCActBlinkPerSel(unsigned long s1, unsigned long s2, unsigned long s3, unsigned long s4,
                               unsigned long s5);
  // A row's activity list from its LEDs' global period, `selection` selected.
  void SetPLCActBlinkPerItems(unsigned short led1, unsigned short led2, unsigned short selection, wChoice* choice);
  void UpdatePLCActBlinkItems(unsigned long period, wChoice* choice);

 private:
  void OnLevelLedChoiceSelect(int row);
  void UpdatePLCActBlinkPerSelFromControls();

  // The activity selections carried across "OFF" and "ON".
  bool enable_plc_act = true;
  unsigned long old_lev1_selection = 0;
  unsigned long old_lev2_selection = 0;
  unsigned long old_lev3_selection = 0;
  unsigned long old_lev4_selection = 0;
  unsigned long old_lev5_selection = 0;
};
