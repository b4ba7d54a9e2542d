/*
 * Keeps a GPIO code-to-label table and moves the codes between the page's nine choices and the
 * 4-bit fields of led_gpio_map and button_gpio_map. The constructor builds two code-to-label maps
 * from kGpios: one with every row, for BUTTON2, and one with only the rows marked for LEDs and
 * BUTTON1. It also builds a code-to-HVTK7A-availability map. UpdateAllUI stores both registers,
 * clears every choice, selects each field's label and records the selections it left in m_filled.
 * GetUIControlValuesAllUI compares each choice with that record, so a choice nobody touched writes
 * back its stored code unchanged. Choice events warn about GPIOs the HVTK7A lacks and rerun the
 * sharing check.
 */
#include "GPIOMappingTab.h"

#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include "ButtonWnds.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::FieldValue;
using ledbutton::WithField;

// A GPIO code, its label, whether LEDs and BUTTON1 may use it, and whether the HVTK7A chip has it.
struct GpioRow {
  // The 4-bit value kept in a map field. Codes 11, 12 and 15 have no row, so a field holding one
  // of them matches no label.
  uint8_t code;
  const char* label;
  // False only for code 14, so GPIO_AONWAKE_PAD appears in the BUTTON2 list alone.
  bool ledsAndButton1;
  // False for codes 8, 9, 10 and 13; choosing one of these shows the information message.
  bool onHvtk7a;
};
// Labels do not follow code order (code 3 is GPIO_3 but code 4 is GPIO_6), so codes are always
// found through the maps by label text. The lists come out in ascending code order because
// std::map iterates by key.
const GpioRow kGpios[] = {
    {0, "DISABLED", true, true},        {1, "GPIO_0", true, true},  {2, "GPIO_1", true, true},
    {3, "GPIO_3", true, true},          {4, "GPIO_6", true, true},  {5, "GPIO_7", true, true},
    {6, "GPIO_8", true, true},          {7, "GPIO_11", true, true}, {8, "GPIO_4", true, false},
    {9, "GPIO_5", true, false},         {10, "GPIO_2", true, false}, {13, "GPIO_13", true, false},
    {14, "GPIO_AONWAKE_PAD", false, true},
};

// LED n in bits 4(n-1) to 4(n-1)+3 of led_gpio_map; BUTTON1 bits 0-3, BUTTON2 bits 4-7 of button_gpio_map.
ChoiceField LedField(int n) { return {static_cast<uint8_t>(4 * (n - 1)), 4}; }
constexpr ChoiceField kButton1{0, 4};
constexpr ChoiceField kButton2{4, 4};

// Title of both message boxes this page prints.
const char kCaption[] = "GPIO mapping";

}  // namespace

// All three maps are filled here, before UpdateAllUI or any getter runs, because every code lookup
// goes through them.
GPIOMappingTab::GPIOMappingTab(const ui_controls_t& controls) : m_ui(controls) {
  InitChoiceButton2LinkToGpio();
  InitAnyControlLinkToGpio();
  InitHVTK7AAvailableGpios();
}

// Example: code 14 finds its row but ledsAndButton1 is false, so false; code 11 finds no row, so
// false; code 0 is "DISABLED", so false.
bool GPIOMappingTab::IsLedGpioCode(uint8_t code) {
  for (const GpioRow& g : kGpios)
    if (g.code == code) return code != 0 && g.ledsAndButton1;
  return false;
}

// The led_t value is passed to LedField as the LED number, so the field read is the one
// UpdateAllUI fills for that LED only if LED_1 to LED_7 convert to 1 to 7.
bool GPIOMappingTab::ShowsLedLinked(const ButtonsHelper::tS_Regs& regs, led_t led) {
  if (led < LED_1 || led > LED_7) return false;
  // Matches UpdateAllUI, which forces an unmounted LED4 to code 0.
  if (led == LED_4 && !regs.led4_mounted) return false;
  return IsLedGpioCode(static_cast<uint8_t>(FieldValue(regs.led_gpio_map.value, LedField(led))));
}

// Keeps every row, so BUTTON2 can pick code 14, which the other lists lack.
void GPIOMappingTab::InitChoiceButton2LinkToGpio() {
  for (const GpioRow& g : kGpios) m_button2Map[g.code] = g.label;
  // The map is filled even without the control, so the BUTTON2 getter and setter still work.
  if (!m_ui.button2) return;
  std::vector<wxString> items;
  for (const auto& g : m_button2Map) items.push_back(g.second);
  m_ui.button2->Set(items);
}

// All eight choices get the same list, so a given index means the same code in each of them.
void GPIOMappingTab::InitAnyControlLinkToGpio() {
  for (const GpioRow& g : kGpios)
    if (g.ledsAndButton1) m_anyControlMap[g.code] = g.label;
  std::vector<wxString> items;
  for (const auto& g : m_anyControlMap) items.push_back(g.second);
  for (wChoice* c : {m_ui.led1, m_ui.led2, m_ui.led3, m_ui.led4, m_ui.led5, m_ui.led6, m_ui.led7, m_ui.button1})
    if (c) c->Set(items);
}

void GPIOMappingTab::InitHVTK7AAvailableGpios() {
  for (const GpioRow& g : kGpios) m_hvtk7aAvailable[g.code] = g.onHvtk7a;
}

// A reverse lookup by label text. No selection gives 0, the same as choosing "DISABLED".
uint8_t GPIOMappingTab::CodeOf(const GpioMap& map, const wChoice* choice) {
  if (!choice || choice->GetSelection() < 0) return 0;
  const wxString text = choice->GetStringSelection();
  for (const auto& g : map)
    if (g.second == text) return g.first;
  return 0;
}

// A code without a label leaves the selection as it was. UpdateAllUI clears the selections first,
// so such a code shows blank.
void GPIOMappingTab::Select(const GpioMap& map, wChoice* choice, uint8_t code) {
  if (!choice) return;
  const auto it = map.find(code);
  if (it != map.end()) choice->SetStringSelection(it->second);
}

uint8_t GPIOMappingTab::GetAnyControlLinkToGpioValue(const wChoice* choice) const { return CodeOf(m_anyControlMap, choice); }
uint8_t GPIOMappingTab::GetButton2LinkToGpioValue() const { return CodeOf(m_button2Map, m_ui.button2); }
void GPIOMappingTab::UpdateAnyControlLinkToGpio(wChoice* choice, uint8_t code) { Select(m_anyControlMap, choice, code); }
void GPIOMappingTab::UpdateButton2LinkToGpio(uint8_t code) { Select(m_button2Map, m_ui.button2, code); }

// A code without a row counts as unavailable.
bool GPIOMappingTab::IsGpioAvailableForHVTK7A(uint8_t code) const {
  const auto it = m_hvtk7aAvailable.find(code);
  return it != m_hvtk7aAvailable.end() && it->second;
}

bool GPIOMappingTab::IsMappingSupported(const ButtonsHelper::tS_Regs& regs) {
  return regs.button_gpio_map.present && regs.led_gpio_map.present;
}

// Both maps must be present for the page to be enabled; otherwise the fill stops after storing the
// registers.
void GPIOMappingTab::UpdateAllUI(const ButtonsHelper::tS_Regs& regs) {
  // Stored before the support check, so a page left disabled can still give these values back on
  // save.
  m_storedLed4Mounted = regs.led4_mounted;
  m_storedLedMap = regs.led_gpio_map.value;
  m_storedButtonMap = regs.button_gpio_map.value;
  if (m_ui.panel) m_ui.panel->Enable(false);
  if (!IsMappingSupported(regs)) return;
  if (m_ui.panel) m_ui.panel->Enable(true);
  // Every fill starts as the first one: a code without a label then shows no selection, not what an
  // earlier fill left.
  for (wChoice* c : {m_ui.led1, m_ui.led2, m_ui.led3, m_ui.led4, m_ui.led5, m_ui.led6, m_ui.led7, m_ui.button1, m_ui.button2})
    if (c) c->SetSelection(-1);
  const uint32_t leds = regs.led_gpio_map.value;
  const std::pair<int, wChoice*> order[] = {{4, m_ui.led4}, {5, m_ui.led5}, {3, m_ui.led3}, {2, m_ui.led2},
                                            {1, m_ui.led1}, {6, m_ui.led6}, {7, m_ui.led7}};
  for (const auto& led : order) {
    // Example: led_gpio_map 0x00000021 gives LED1 code 1 (GPIO_0) and LED2 code 2 (GPIO_1).
    uint8_t code = static_cast<uint8_t>(FieldValue(leds, LedField(led.first)));
    if (led.first == 4 && !regs.led4_mounted) code = 0;  // an LED4 that is not mounted shows "DISABLED"
    UpdateAnyControlLinkToGpio(led.second, code);
  }
  // Runs after LED3 and LED5 are selected, so LED6 and LED7 follow their final state.
  UpdateEthLinkSpeedLedsStatus(LED_6);
  UpdateEthLinkSpeedLedsStatus(LED_7);
  UpdateButton2LinkToGpio(static_cast<uint8_t>(FieldValue(regs.button_gpio_map.value, kButton2)));
  UpdateAnyControlLinkToGpio(m_ui.button1, static_cast<uint8_t>(FieldValue(regs.button_gpio_map.value, kButton1)));
  // Kept next to m_filled[3] with the same value; GetUIControlValuesAllUI uses it to decide the
  // LED4-mounted flag.
  m_filledLed4 = m_ui.led4 ? m_ui.led4->GetSelection() : -1;
  const wChoice* choices[] = {m_ui.led1, m_ui.led2, m_ui.led3, m_ui.led4, m_ui.led5,
                              m_ui.led6, m_ui.led7, m_ui.button1, m_ui.button2};
  // Index order LED1 to LED7, BUTTON1, BUTTON2 is the index CodeToSave receives.
  for (size_t i = 0; i < 9; ++i) m_filled[i] = choices[i] ? choices[i]->GetSelection() : -1;
}

// Example: a stored LED2 code 11 has no label, so the fill leaves the selection at -1 and
// m_filled[1] is -1. Unless the user picks something, the method returns 11 instead of 0.
uint32_t GPIOMappingTab::CodeToSave(const wChoice* choice, size_t index, uint32_t storedCode) const {
  // A choice as the fill left it keeps the stored code: one without a label shows no selection, and
  // LED4 shows "DISABLED" while not mounted, whatever code it holds.
  if (!choice || choice->GetSelection() == m_filled[index]) return storedCode;
  // BUTTON2 reads through its own map because its list also holds code 14.
  return choice == m_ui.button2 ? GetButton2LinkToGpioValue() : GetAnyControlLinkToGpioValue(choice);
}

// Index 0 is "DISABLED" because code 0 is the first key. No selection (-1) also enables the
// follower.
void GPIOMappingTab::UpdateEthLinkSpeedLedsStatus(led_t led) {
  wChoice* follower = led == LED_6 ? m_ui.led6 : led == LED_7 ? m_ui.led7 : nullptr;
  wChoice* leader = led == LED_6 ? m_ui.led3 : led == LED_7 ? m_ui.led5 : nullptr;
  if (!follower || !leader) return;
  follower->Enable(leader->GetSelection() != 0);
}

// The present flags are set to true before the sharing check, so a false return leaves them true
// with the map values untouched.
bool GPIOMappingTab::GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& regs) {
  if (m_ui.panel && !m_ui.panel->IsEnabled()) {
    regs.button_gpio_map.present = false;
    regs.led_gpio_map.present = false;
    // Nobody could change the maps here either. An image that holds only one of them would otherwise
    // get it written back as zero: the links the other pages read would be gone after one save.
    regs.led_gpio_map.value = m_storedLedMap;
    regs.button_gpio_map.value = m_storedButtonMap;
    // Nobody could change LED4 here: the adapter's LED4-mounted flag stays as it was.
    regs.led4_mounted = regs.led4_mounted || m_storedLed4Mounted;
    return true;
  }
  regs.button_gpio_map.present = true;
  regs.led_gpio_map.present = true;
  if (!AreGPIONotShared()) return false;
  // Only bits 28-31 come from the stored map; the loop rewrites all seven LED fields.
  uint32_t leds = m_storedLedMap & 0xF0000000u;  // bits 28-31 are no LED's
  const wChoice* choices[] = {m_ui.led1, m_ui.led2, m_ui.led3, m_ui.led4, m_ui.led5, m_ui.led6, m_ui.led7};
  for (int n = 1; n <= 7; ++n)
    leds = WithField(leds, LedField(n), CodeToSave(choices[n - 1], static_cast<size_t>(n - 1),
                                                   FieldValue(m_storedLedMap, LedField(n))));
  // A GPIO the user chose for LED4 mounts it. LED4 as the fill showed it (also without a selection, for
  // a stored code without a label) is no choice of the user's: the stored flag stays.
  const int led4 = m_ui.led4 ? m_ui.led4->GetSelection() : -1;
  // Example: an unmounted LED4 holding code 3 shows "DISABLED" (index 0). Left there, it saves the
  // stored 3 and the flag stays as stored; picking GPIO_0 (index 1) sets the flag.
  if (led4 == m_filledLed4)
    regs.led4_mounted = regs.led4_mounted || m_storedLed4Mounted;
  else if (led4 > 0)
    regs.led4_mounted = true;
  regs.led_gpio_map.value = leds;
  // Only bits 8-31 are carried over from the stored map; both button fields are rewritten.
  uint32_t buttons = m_storedButtonMap & 0xFFFFFF00u;  // bits 8-31 are no button's
  buttons = WithField(buttons, kButton1, CodeToSave(m_ui.button1, 7, FieldValue(m_storedButtonMap, kButton1)));
  buttons = WithField(buttons, kButton2, CodeToSave(m_ui.button2, 8, FieldValue(m_storedButtonMap, kButton2)));
  regs.button_gpio_map.value = buttons;
  return true;
}

// LED6 and LED7 are not counted. Counting starts at code 1, so any number of "DISABLED" choices
// passes.
bool GPIOMappingTab::AreGPIONotShared() const {
  int uses[16] = {};
  for (const wChoice* c : {m_ui.led1, m_ui.led2, m_ui.led3, m_ui.led4, m_ui.led5, m_ui.button1})
    ++uses[GetAnyControlLinkToGpioValue(c) & 0xF];
  ++uses[GetButton2LinkToGpioValue() & 0xF];
  for (int code = 1; code < 16; ++code)
    if (uses[code] > 1) return false;
  return true;
}

bool GPIOMappingTab::IntegrityCheck() {
  if (AreGPIONotShared()) return true;
  if (m_ui.message)
    m_ui.message->Print(_("Leds are not allowed to share the same GPIO between them neither with buttons"),
                        _(kCaption), wxICON_ERROR | wxCENTRE);
  return false;
}

// "DISABLED" (code 0) is available on HVTK7A, so it never shows the message.
void GPIOMappingTab::WarningGpioOnlyForTolmar(const wChoice* choice) {
  const uint8_t code = choice == m_ui.button2 ? GetButton2LinkToGpioValue() : GetAnyControlLinkToGpioValue(choice);
  if (IsGpioAvailableForHVTK7A(code) || !m_ui.message) return;
  m_ui.message->Print(_("GPIO selected only available for HVTK7D/HVTK7E/HVTK7F"), _(kCaption),
                      wxICON_INFORMATION | wxCENTRE);
}

// LED6, LED7 and other values take the default branch with no warning. LED3 and LED5 also refresh
// their followers.
void GPIOMappingTab::OnChoiceLedLinkToGpioSelect(led_t led) {
  switch (led) {
    case LED_1:
      WarningGpioOnlyForTolmar(m_ui.led1);
      break;
    case LED_2:
      WarningGpioOnlyForTolmar(m_ui.led2);
      break;
    case LED_4:
      WarningGpioOnlyForTolmar(m_ui.led4);
      break;
    case LED_3:
      WarningGpioOnlyForTolmar(m_ui.led3);
      UpdateEthLinkSpeedLedsStatus(LED_6);
      break;
    case LED_5:
      WarningGpioOnlyForTolmar(m_ui.led5);
      UpdateEthLinkSpeedLedsStatus(LED_7);
      break;
    default:
      break;
  }
}

void GPIOMappingTab::OnChoiceButtonLinkToGpioSelect(button_input_t input) {
  if (input == BUTTON_INPUT_1) WarningGpioOnlyForTolmar(m_ui.button1);
  if (input == BUTTON_INPUT_2) WarningGpioOnlyForTolmar(m_ui.button2);
}

// Showing the page reports a conflicting mapping that came from the registers.
void GPIOMappingTab::SendEvent(event_t event) {
  if (event == PAGE_SHOWN) IntegrityCheck();
}

// The HVTK7A warning comes before the sharing check, so one choice can show both messages.
void GPIOMappingTab::SendEvent(event_t event, led_t led) {
  if (event != LED_CHOICE_CHANGED) return;
  OnChoiceLedLinkToGpioSelect(led);
  IntegrityCheck();
}

void GPIOMappingTab::SendEvent(event_t event, button_input_t input) {
  if (event != BUTTON_CHOICE_CHANGED) return;
  if (input != BUTTON_INPUT_1 && input != BUTTON_INPUT_2) return;
  OnChoiceButtonLinkToGpioSelect(input);
  IntegrityCheck();
}

// LED6 is listed under LED3 and LED7 under LED5, the pairs UpdateEthLinkSpeedLedsStatus links.
// LED5 and LED7 share one tooltip.
std::vector<ledbutton::ControlRow> GPIOMappingTab::Rows() {
  using namespace ledbutton;
  using W = ButtonWnds;
  static const char kLed5Tip[] = "LED5 only available for HVTK7D/HVTK7E/HVTK7F";
  // The two boxes side by side: one above the other is taller than the page.
  return {LineRow(),
          BoxRow("Leds"),
          ChoiceRow(&W::ID_CHOICE_LED1_LINKTOGPIO, "LED1", &W::ID_STATICTEXT98),
          ChoiceRow(&W::ID_CHOICE_LED2_LINKTOGPIO, "LED2", &W::ID_STATICTEXT97),
          ChoiceRow(&W::ID_CHOICE_LED4_LINKTOGPIO, "LED4", &W::ID_STATICTEXT103),
          ChoiceRow(&W::ID_CHOICE_LED3_LINKTOGPIO, "LED3 (GPHY1 in 1000Mbps)", &W::ID_STATICTEXT96),
          ChoiceRow(&W::ID_CHOICE_LED6_LINKTOGPIO, "LED6 (GPHY1 in 10/100Mbps)", &W::ID_STATICTEXT49),
          ChoiceRow(&W::ID_CHOICE_LED5_LINKTOGPIO, "LED5 (GPHY0 in 1000Mbps)", &W::ID_STATICTEXT109, {}, nullptr,
                    nullptr, kLed5Tip),
          ChoiceRow(&W::ID_CHOICE_LED7_LINKTOGPIO, "LED7  (GPHY0 in 10/100Mbps)", &W::ID_STATICTEXT119, {}, nullptr,
                    nullptr, kLed5Tip),
          BoxRow(),
          LabelRow(&W::ID_STATICTEXT110, "Note:\n   GPHY0 LEDs apply to K7F only.\n"),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Buttons"),
          ChoiceRow(&W::ID_CHOICE_BUTTON2_LINKTOGPIO, "BUTTON2", &W::ID_STATICTEXT99),
          ChoiceRow(&W::ID_CHOICE_BUTTON1_LINKTOGPIO, "BUTTON1", &W::ID_STATICTEXT100),
          EndBoxRow(),
          EndBoxRow()};
}

// Brace initialisation fills ui_controls_t in declaration order, so this order must match led1 to
// led7, button1, button2, panel, message.
GPIOMappingTab::ui_controls_t GPIOMappingTab::Controls(ButtonWnds& w) {
  using W = ButtonWnds;
  return {w.Wrap<wxChoice>(W::ID_CHOICE_LED1_LINKTOGPIO),    w.Wrap<wxChoice>(W::ID_CHOICE_LED2_LINKTOGPIO),
          w.Wrap<wxChoice>(W::ID_CHOICE_LED3_LINKTOGPIO),    w.Wrap<wxChoice>(W::ID_CHOICE_LED4_LINKTOGPIO),
          w.Wrap<wxChoice>(W::ID_CHOICE_LED5_LINKTOGPIO),    w.Wrap<wxChoice>(W::ID_CHOICE_LED6_LINKTOGPIO),
          w.Wrap<wxChoice>(W::ID_CHOICE_LED7_LINKTOGPIO),    w.Wrap<wxChoice>(W::ID_CHOICE_BUTTON1_LINKTOGPIO),
          w.Wrap<wxChoice>(W::ID_CHOICE_BUTTON2_LINKTOGPIO), w.Wrap<wxPanel>(W::ID_PANEL_GPIO_MAPPING),
          w.WrapMessageBox()};
}
