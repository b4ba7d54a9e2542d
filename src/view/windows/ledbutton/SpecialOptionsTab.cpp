/*
 * Maps the Special Options check boxes to and from bits of the led_control and led_options
 * register images. Each family's UpdateUILeds calls UpdateCommon first for the shared boxes and
 * then adds its own. getLedOptions and each family's getLedControl start from the value passed in
 * and overwrite only the bits their boxes own, so every other bit passes through unchanged. The
 * two click handlers keep the all-off and all-on boxes from both being ticked. Rows lays the page
 * out and Controls binds the boxes.
 */
#include "SpecialOptionsTab.h"

#include <wx/checkbox.h>

#include "ButtonWnds.h"
#include "LedControl.h"
#include "LedButtonRules.h"

namespace {

// Example: Bit(0x400000, 22) is true.
bool Bit(uint32_t v, int bit) { return ((v >> bit) & 1u) != 0; }
// Forces one bit to the given state and keeps the rest: SetBit(0x400000, 22, false) gives 0, and
// SetBit(0, 21, true) gives 0x200000.
uint32_t SetBit(uint32_t v, int bit, bool on) { return on ? v | (1u << bit) : v & ~(1u << bit); }
// A missing box reads as unchecked, so any bit taken from it is cleared.
bool Checked(const wCheckBox* box) { return box && box->IsChecked(); }
// Check and Enable skip a missing box, so the fill steps run unchanged when a family's page lacks
// a control.
void Check(wCheckBox* box, bool on) {
  if (box) box->SetValue(on);
}
void Enable(wCheckBox* box, bool on) {
  if (box) box->Enable(on);
}

}  // namespace

// The box that is set stays enabled and its partner is greyed, the same state the click handlers
// produce.
void SpecialOptionsTab::UpdateCommon(const ButtonsHelper::tS_Regs& regs) {
  const uint32_t control = regs.led_control.value;
  const uint32_t options = regs.led_options.value;
  // Off wins when the image sets both.
  if (Bit(control, 22)) {
    Check(m_ui.allLedsOff, true);
    Check(m_ui.allLedsOn, false);
    Enable(m_ui.allLedsOn, false);
    Enable(m_ui.allLedsOff, true);
  } else if (Bit(control, 21)) {
    Check(m_ui.allLedsOn, true);
    Check(m_ui.allLedsOff, false);
    Enable(m_ui.allLedsOff, false);
    Enable(m_ui.allLedsOn, true);
  } else {
    Check(m_ui.allLedsOff, false);
    Check(m_ui.allLedsOn, false);
    Enable(m_ui.allLedsOff, true);
    Enable(m_ui.allLedsOn, true);
  }
  // LED4 comes from shared bit 17 here; the K3 fill overwrites this box afterwards from its own
  // LED4 invert.
  Check(m_ui.invertLed4, Bit(control, 17));
  Check(m_ui.invertLed3, Bit(control, 15));
  Check(m_ui.invertLed2, Bit(control, 14));
  Check(m_ui.invertLed1, Bit(control, 13));
  Check(m_ui.bootBlink, Bit(options, 15));
  // Boot blink is re-enabled on every fill, whatever greyed it before.
  Enable(m_ui.bootBlink, true);
  Check(m_ui.forceEthPhyLeds, Bit(options, 21));
}

// Example: v = 0x80 with boot blink ticked, the PHY box clear and the low-power box greyed gives
// 0x8080.
uint32_t SpecialOptionsTab::getLedOptions(const uint32_t& v) {
  uint32_t out = SetBit(v, 21, Checked(m_ui.forceEthPhyLeds));
  out = SetBit(out, 15, Checked(m_ui.bootBlink));
  // Only where the box applies (K3): otherwise the bit is left to the other pages.
  if (m_ui.lowPower && m_ui.lowPower->IsEnabled()) out = SetBit(out, 7, m_ui.lowPower->IsChecked());
  return out;
}

void SpecialOptionsTab::OnSpecialOptionsAllLedsOFFCheckboxClick() {
  // Ticking off alone clears and greys the on box; any other state makes the on box selectable
  // again.
  if (Checked(m_ui.allLedsOff) && !Checked(m_ui.allLedsOn)) {
    Check(m_ui.allLedsOn, false);
    Enable(m_ui.allLedsOn, false);
  } else {
    Enable(m_ui.allLedsOn, true);
  }
}

// Mirrors the off handler with the two boxes swapped.
void SpecialOptionsTab::OnSpecialOptionsAllLedsONCheckboxClick() {
  if (Checked(m_ui.allLedsOn) && !Checked(m_ui.allLedsOff)) {
    Check(m_ui.allLedsOff, false);
    Enable(m_ui.allLedsOff, false);
  } else {
    Enable(m_ui.allLedsOff, true);
  }
}

// UpdateCommon must run first, because the LED4 box it sets from bit 17 is replaced here by the
// LedControlK3 reading. The CCo box is greyed but keeps its tick.
void SpecialOptionsTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  UpdateCommon(regs);
  const LedControlK3 control(regs.led_control.value);
  Enable(m_ui.cco15s, false);
  Check(m_ui.invertLed6, control.isLed6InvertedOutput());
  Check(m_ui.invertLed5, control.isLed5InvertedOutput());
  Check(m_ui.invertLed4, control.isLed4InvertedOutput());
  Check(m_ui.lowPower, Bit(regs.led_options.value, 7));
}

// The shared bits are written directly; bit 17 is not. The LED4 to LED6 inverts are left to the
// LedControlK3 setters, and getParam returns their result.
uint32_t SpecialOptionsTabK3::getLedControl(const uint32_t& v) {
  uint32_t out = SetBit(v, 22, Checked(m_ui.allLedsOff));
  out = SetBit(out, 21, Checked(m_ui.allLedsOn));
  out = SetBit(out, 15, Checked(m_ui.invertLed3));
  out = SetBit(out, 14, Checked(m_ui.invertLed2));
  out = SetBit(out, 13, Checked(m_ui.invertLed1));
  // The K3 view gives LED5 the LED4 bit; the LED4 box, written last, decides.
  LedControlK3 k3(out);
  k3.setLed6InvertOutput(Checked(m_ui.invertLed6));
  k3.setLed5InvertOutput(Checked(m_ui.invertLed5));
  k3.setLed4InvertOutput(Checked(m_ui.invertLed4));
  return k3.getParam();
}

// The K3-only boxes are greyed, so getLedOptions leaves led_options bit 7 as it came in. The LED4
// invert stays usable only when the image reports LED4 mounted.
void SpecialOptionsTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  UpdateCommon(regs);
  Enable(m_ui.lowPower, false);
  Enable(m_ui.invertLed6, false);
  Enable(m_ui.invertLed5, false);
  Enable(m_ui.invertLed4, regs.led4_mounted);
  Check(m_ui.cco15s, Bit(regs.led_control.value, 23));
}

// Every bit written here comes from a box; bit 23 is written last, from the CCo box.
uint32_t SpecialOptionsTabK7::getLedControl(const uint32_t& v) {
  uint32_t out = SetBit(v, 22, Checked(m_ui.allLedsOff));
  out = SetBit(out, 21, Checked(m_ui.allLedsOn));
  out = SetBit(out, 17, Checked(m_ui.invertLed4));
  out = SetBit(out, 15, Checked(m_ui.invertLed3));
  out = SetBit(out, 14, Checked(m_ui.invertLed2));
  out = SetBit(out, 13, Checked(m_ui.invertLed1));
  return SetBit(out, 23, Checked(m_ui.cco15s));
}

std::vector<ledbutton::ControlRow> SpecialOptionsTab::Rows() {
  using namespace ledbutton;
  using W = ButtonWnds;
  return {BoxRow("Options"),
          CheckRow(&W::ID_CHECKBOX18, "Set all LEDs to OFF state"),
          CheckRow(&W::ID_CHECKBOX19, "Set all LEDs to ON state"),
          CheckRow(&W::ID_CHECKBOX20, "Enable Low Power LED switching"),
          CheckRow(&W::ID_CHECKBOX22, "Enable all LEDs single boot blink indication"),
          CheckRow(&W::ID_CHECKBOX23, "Invert Output of LED1"),
          CheckRow(&W::ID_CHECKBOX24, "Invert Output of LED2"),
          CheckRow(&W::ID_CHECKBOX25, "Invert Output of LED3"),
          CheckRow(&W::ID_CHECKBOX26, "Invert Output of LED4"),
          CheckRow(&W::ID_CHECKBOX27, "Invert Output of LED5"),
          CheckRow(&W::ID_CHECKBOX21, "Invert Output of LED6"),
          CheckRow(&W::ID_CHECKBOX35, "Force Ethernet PHY LED1 & LED2 constant ON/OFF"),
          CheckRow(&W::ID_CHECKBOX_CCO_15S_IND, "CCo 15 secs indication"),
          EndBoxRow()};
}

// The initializer order must follow the fields of ui_controls_t, not the row order of Rows.
SpecialOptionsTab::ui_controls_t SpecialOptionsTab::Controls(ButtonWnds& w) {
  using W = ButtonWnds;
  auto c = [&](long id) { return w.Wrap<wxCheckBox>(id); };
  return {c(W::ID_CHECKBOX18), c(W::ID_CHECKBOX19), c(W::ID_CHECKBOX20), c(W::ID_CHECKBOX23),
          c(W::ID_CHECKBOX25), c(W::ID_CHECKBOX27), c(W::ID_CHECKBOX24), c(W::ID_CHECKBOX26),
          c(W::ID_CHECKBOX21), c(W::ID_CHECKBOX35), c(W::ID_CHECKBOX22), c(W::ID_CHECKBOX_CCO_15S_IND)};
}
