// GPIOMappingTab: the "GPIO mapping" page of the "Leds and Buttons" window, one class for both chip
// families. It wires LED1 to LED7 to GPIO lines (led_gpio_map) and BUTTON1 and BUTTON2 to GPIO inputs
// (button_gpio_map), refuses a mapping in which two LEDs, or an LED and a button, share a GPIO, and
// tells when a GPIO is chosen that the HVTK7A chip lacks. Images without both maps (every K3 image)
// leave the page disabled and unread.
#pragma once

#include <map>
#include <vector>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "LedButtonPageKit.h"
#include "UIWrappers.h"

class ButtonWnds;

class GPIOMappingTab : public BtnLedTabBase {
 public:
  struct ui_controls_t {
    wChoice* led1;
    wChoice* led2;
    wChoice* led3;
    wChoice* led4;
    wChoice* led5;
    wChoice* led6;
    wChoice* led7;
    wChoice* button1;
    wChoice* button2;
    wPanel* panel;
    wMessageBox* message;
  };
  enum event_t : int { LED_CHOICE_CHANGED = 0, BUTTON_CHOICE_CHANGED = 1, PAGE_SHOWN = 2 };

  explicit GPIOMappingTab(const ui_controls_t& controls);

  bool IntegrityCheck() override;
  void UpdateAllUI(const ButtonsHelper::tS_Regs& regs) override;
  bool GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& regs) override;

  void SendEvent(event_t event);
  void SendEvent(event_t event, led_t led);
  void SendEvent(event_t event, button_input_t input);

  static bool IsMappingSupported(const ButtonsHelper::tS_Regs& regs);
  // Whether an LED's link choice can show the code (other than "DISABLED"): a code it cannot show is
  // saved as "DISABLED".
  static bool IsLedGpioCode(uint8_t code);
  // Whether the page shows LED1 to LED7 linked to a GPIO for these registers: a code it can show, and
  // for LED4 only on a board with LED4 mounted (otherwise LED4 shows, and is saved as, "DISABLED").
  static bool ShowsLedLinked(const ButtonsHelper::tS_Regs& regs, led_t led);
  // The code whose label is selected; 0 when none matches (also without a selection).
  uint8_t GetAnyControlLinkToGpioValue(const wChoice* choice) const;
  uint8_t GetButton2LinkToGpioValue() const;
  // Selects the label of the code; a code without a label leaves the selection as it was.
  void UpdateAnyControlLinkToGpio(wChoice* choice, uint8_t code);
  void UpdateButton2LinkToGpio(uint8_t code);
  bool IsGpioAvailableForHVTK7A(uint8_t code) const;
  // No GPIO other than "DISABLED" chosen twice among LED1 to LED5 and both buttons.
  bool AreGPIONotShared() const;
  void WarningGpioOnlyForTolmar(const wChoice* choice);
  // LED6 follows LED3, LED7 follows LED5: enabled while the other is not "DISABLED".
  void UpdateEthLinkSpeedLedsStatus(led_t led);
  void OnChoiceLedLinkToGpioSelect(led_t led);
  void OnChoiceButtonLinkToGpioSelect(button_input_t input);

  // The page's controls in the order the page shows them, and the record over the window's controls.
  static std::vector<ledbutton::ControlRow> Rows();
  static ui_controls_t Controls(ButtonWnds& window);

 private:
  using GpioMap = std::map<uint8_t, wxString>;
  static uint8_t CodeOf(const GpioMap& map, const wChoice* choice);
  static void Select(const GpioMap& map, wChoice* choice, uint8_t code);
  void InitChoiceButton2LinkToGpio();
  void InitAnyControlLinkToGpio();
  void InitHVTK7AAvailableGpios();

  ui_controls_t m_ui;
  GpioMap m_button2Map;
  GpioMap m_anyControlMap;
  std::map<uint8_t, bool> m_hvtk7aAvailable;
  bool m_storedLed4Mounted = false;
  int m_filledLed4 = -1;  // the LED4 selection the last fill showed
  int m_filled[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // LED1 to LED7, BUTTON1, BUTTON2 as the fill left them
  // The code a choice saves: the stored one while the choice is as the fill left it.
  uint32_t CodeToSave(const wChoice* choice, size_t index, uint32_t storedCode) const;
  // The maps as the image held them, given back while the page is disabled.
  uint32_t m_storedLedMap = 0;
  uint32_t m_storedButtonMap = 0;
};
