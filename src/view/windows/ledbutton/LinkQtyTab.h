// LinkQtyTab: the "PLC Link Quality" page of the "Leds and Buttons" window: whether the quality LEDs
// blink on PLC activity, which PHY rate drives the quality meter, the global blink periods of the LED
// groups, and two special indications that exclude each other: an LED showing that a HomePlug AV link
// is established, or an LED blinking with its own ON and OFF periods while none is. K3 and K7 differ
// in the LED lists, the blink-period labels and the second period (K3 only). The thresholds page reads
// the two radio buttons and the two period choices, which this page fills first.
#pragma once

#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class LinkQtyTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wRadioButton* blinkOff;      // ID_RADIOBUTTON1 "OFF": led_options bit 0 clear
    wRadioButton* blinkOn;       // ID_RADIOBUTTON2 "ON": led_options bit 0 set
    wChoice* meter;              // ID_CHOICE40, led_control bits 0-3
    wChoice* firstPeriod;        // ID_CHOICE44, led_control bits 7-9 (LED1 to LED3)
    wChoice* secondPeriod;       // ID_CHOICE43, K3 led_control bits 10-12 (LED4 to LED6)
    wCheckBox* established;      // ID_CHECKBOX14, led_options bit 12
    wChoice* establishedLed;     // ID_CHOICE41, led_qty_output_sel bits 6-8
    wCheckBox* notEstablished;   // ID_CHECKBOX31, led_options bit 17
    wChoice* notEstablishedLed;  // ID_CHOICE55, led_qty_output_sel bits 6-8
    wChoice* onPeriod;           // ID_CHOICE66, led_period_noconnect_ind byte 0 (100 ms units)
    wChoice* offPeriod;          // ID_CHOICE68, led_period_noconnect_ind byte 1
    wStaticText* firstTag;       // ID_STATICTEXT63
    wStaticText* secondTag;      // ID_STATICTEXT62
    wChoice* gpioLed4;           // ID_CHOICE_LED4_LINKTOGPIO of the GPIO mapping page, read only
  };

  explicit LinkQtyTab(const ui_controls_t& controls);

  bool IntegrityCheck() override { return true; }
  uint32_t getLedOptions(const uint32_t& v) override;
  uint32_t getLedQtyOutputSel(const uint32_t& v) override;
  uint16_t getPeriodNoConnectInd(const uint16_t& v) override;

  // The GPIO mapping page's LED4 choice changed.
  virtual void OnGPIOMappingChoiceLed4LinkToGpioSelect() {}
  // Refills an LED list of the special indications.
  virtual void updateControlSelectionStrings(wChoice* choice) = 0;
  virtual void updateBlinkPeriodTags(wStaticText* first, wStaticText* second) = 0;

  // Keeps the two special indications exclusive; the established one wins when both are asked for.
  void SpecialPLCLinkQtyConsiderationSettings(bool established, bool notEstablished, int led, int onPeriod,
                                              int offPeriod);
  void OnQTYLinkIndCheckBoxClick();
  void On_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick();

  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 protected:
  // Steps of a fill both families share: the radio buttons, the special indications, the meter and
  // the first period.
  void FillShared(const ButtonsHelper::tS_Regs& regs);
  // led_control bits 0-3 and 7-9.
  uint32_t SharedLedControl(uint32_t v) const;

  ui_controls_t m_ui;
  uint32_t m_storedQtyOutputSel = 0;  // led_qty_output_sel as the image held it
};

class LinkQtyTabK3 : public LinkQtyTab {
 public:
  using LinkQtyTab::LinkQtyTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t& v) override;
  void updateControlSelectionStrings(wChoice* choice) override;
  void updateBlinkPeriodTags(wStaticText* first, wStaticText* second) override;
};

class LinkQtyTabK7 : public LinkQtyTab {
 public:
  using LinkQtyTab::LinkQtyTab;
  void UpdateUILeds(const ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t& v) override { return SharedLedControl(v); }
  void OnGPIOMappingChoiceLed4LinkToGpioSelect() override;
  void updateControlSelectionStrings(wChoice* choice) override;
  void updateBlinkPeriodTags(wStaticText* first, wStaticText* second) override;

  // Whether the GPIO mapping page links LED4 (its choice not on "DISABLED").
  bool IsLed4Linked() const;

 private:
  // What the GPIO mapping page will show for LED4 once it is filled. A fill comes before that page's
  // (its choice then shows nothing, or what an earlier fill left), so the lists of a fill follow the
  // image; afterwards the choice as the user sets it.
  bool m_led4LinkedInImage = false;
  bool m_filling = false;
};
