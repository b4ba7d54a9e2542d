// ButtonPageShape: the shape the four button pages of the "Leds and Buttons" window share (Standby
// Button, Factory Reset, RedezoZazizod Button, Generate New NMK): the active level and input pin of a
// button (with the K3 "RESERVED" refusal and the pin straps), the press-time window of each button
// event (minimum, and maximum rebuilt from the minimum), and the K7 per-LED indication of the factory
// reset and new NMK pages. Each page passes its own controls and register fields; the rules that
// differ between pages stay in the pages.
#pragma once

#include <cstdint>
#include <vector>

#include "BtnLedTabBase.h"
#include "LedButtonRules.h"
#include "UIWrappers.h"

class FMODEHandler;

namespace ledbutton {

// Small steps on control wrappers that may be missing (a null wrapper is left alone).
namespace pagectl {

inline bool Bit(uint32_t v, int bit) { return ((v >> bit) & 1u) != 0; }
inline uint32_t SetBit(uint32_t v, int bit, bool on) { return on ? v | (1u << bit) : v & ~(1u << bit); }
// Clears the list and appends the (translated) items.
void FillItems(wChoice* choice, const std::vector<const char*>& items);
// Selects the item that shows the field, or nothing when the list has no such item.
void Select(wChoice* choice, uint32_t reg, ChoiceField field);
inline int Selection(const wChoice* choice) { return choice ? choice->GetSelection() : -1; }
// The selected index as the 8-bit count the time windows use; no selection counts as 0.
inline unsigned Index8(const wChoice* choice) {
  return Selection(choice) < 0 ? 0u : static_cast<unsigned>(Selection(choice)) & 0xFFu;
}
inline bool Checked(const wCheckBox* box) { return box && box->IsChecked(); }
inline void Enable(wBase* w, bool on = true) {
  if (w) w->Enable(on);
}
inline void Show(wBase* w, bool on) {
  if (w) w->Show(on);
}
// Disabled with its first item.
void Reset(wChoice* choice);
// Disabled and unchecked.
void Reset(wCheckBox* box);
// The (translated) label.
void Label(wStaticText* text, const char* label);

}  // namespace pagectl

// The lists the button pages share.
extern const std::vector<const char*> kLevelItems;     // "Active Low (0V)", "Active High (3.3V)"
extern const std::vector<const char*> kK3InputItems;   // index 6 "RESERVED", index 7 the unstrapped pin
extern const std::vector<const char*> kK7InputItems;   // "DISABLED", "BUTTON1", "BUTTON2"
extern const std::vector<const char*> kK3IndicationLeds;  // the K3 LED-group list of an indication

// A button's "Button Press =" active level (a field of button_control) and its input pin (a field of
// button_input_sel).
struct ButtonHardware {
  wChoice* level;
  wChoice* input;
  ChoiceField levelField;
  ChoiceField inputField;

  // The level items and the K3 input items.
  void Build() const;
  void FillLevel(const ButtonsHelper::tS_Regs& regs) const;
  void FillInput(const ButtonsHelper::tS_Regs& regs, const std::vector<const char*>& items) const;
  uint16_t CollectLevel(uint16_t running, const ButtonsHelper::tS_Regs& stored) const;
  uint16_t CollectInput(uint16_t running, const ButtonsHelper::tS_Regs& stored) const;
  // A K3 input pin chosen: "RESERVED" is refused (back to "DISABLED"); the unstrapped pin frees the
  // level; any other pin fixes the level by the pin straps.
  void OnK3InputChosen(wMessageBox* message, FMODEHandler& straps) const;
};

// The press-time window of one button event: the minimum (item k is k times `step` seconds) and the
// maximum rebuilt from the minimum ("None", then 1 to 7 seconds more), kept in a minimum field and a
// period field of one register.
struct PressTime {
  wChoice* min;
  wChoice* max;
  ChoiceField minField;
  ChoiceField periodField;
  double step;

  // `minCount` minimum items, and the maximum list with its "None" item only.
  void Build(int minCount, const char* none) const;
  void Fill(uint32_t reg) const;
  // The minimum changed: the maximum list again, keeping its index.
  void OnMinChosen() const;
  uint32_t Collect(uint32_t running, uint32_t storedReg) const;
  // The window in seconds: from the minimum to the minimum plus the maximum's index.
  void Range(BtnLedTabBase::btn_trigger_range_t& range) const;
  bool HasMax() const { return pagectl::Selection(max) > 0; }
  // "Press and Release" with a maximum, "Press and Hold" without.
  const char* ReleaseOrHold() const { return HasMax() ? "Press and Release" : "Press and Hold"; }
};

// The K7 per-LED indication of the factory reset and new NMK pages: one check box and one behaviour
// choice per LED (power LED, LED1 to LED5), kept in a register of their own (a select bit and a 2-bit
// behaviour per LED). It replaces the LED-group list while the image holds that register. An LED can
// be used only while led_gpio_map links it to a GPIO (the power LED always), and its behaviour only
// while its box is checked.
class PerLedIndication {
 public:
  static constexpr int kRows = 6;
  struct Layout {
    wCheckBox* const* boxes;  // kRows, power LED first
    wChoice* const* choices;  // kRows, power LED first
    wStaticBoxSizer* perLedBox;
    wChoice* groupList;
    wStaticText* groupLabel;
  };

  explicit PerLedIndication(const Layout& layout);

  // Whether this fill found the per-LED register.
  void SetPresent(bool present) { m_present = present; }
  bool Present() const { return m_present; }
  // Whether a per-LED fill took place since the page was made.
  bool Ready() const { return m_ready; }
  bool Active() const { return m_ready && m_present; }

  // Per-LED mode: availability read again from the links, the per-LED box shown, the group list
  // hidden, each box and behaviour from the register (enabling is left to Apply).
  void ShowPerLed(const ButtonsHelper::tS_Regs& regs, uint32_t conf);
  // Group mode: the per-LED box hidden, the group list shown with `items`, selected from `field`.
  void ShowGroupList(const std::vector<const char*>& items, uint32_t reg, ChoiceField field) const;
  // Enables an LED's box while it is available and `usable`, its behaviour while the box is checked too.
  void Apply(led_t led, bool usable);
  void ApplyAll(bool usable);
  bool Available(led_t led) const;
  // The GPIO mapping page changed an LED's link (`gpioIndex` 0: no link); nothing outside per-LED mode
  // or for an LED without a row.
  void OnLinkChanged(led_t led, int gpioIndex, bool usable);
  // Enables an LED's behaviour choice (an LED without a row: nothing).
  void EnableBehaviour(led_t led, bool on);
  // The register from the enabled rows: each select bit and behaviour (a behaviour without a selection
  // keeps the stored value); other bits pass through.
  uint32_t Collect(uint32_t running, uint32_t storedConf) const;
  // led_output_sel's group field: as the image held it in per-LED mode, else from the group list.
  uint32_t CollectGroup(uint32_t running, uint32_t storedSel, ChoiceField field) const;

 private:
  static int RowOf(led_t led);

  wCheckBox* m_boxes[kRows];
  wChoice* m_choices[kRows];
  Layout m_layout;
  bool m_available[kRows] = {};
  bool m_ready = false;
  bool m_present = false;
};

}  // namespace ledbutton
