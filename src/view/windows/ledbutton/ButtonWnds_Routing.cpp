// The event routing of the "Leds and Buttons" window: every control of the pages raises its event on
// the window, and the window's handler hands it to the page helper that handles it, or to several when
// a choice on one page changes what other pages offer (a GPIO linked to an LED, the LED options the
// Standby Button page depends on). Pages are reached through the helper map only, viewed as their own
// class: a page without a helper (no image filled the window) gets nothing.
#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "ButtonRegisterSet.h"
#include "ButtonWnds.h"
#include "LinkQtyTab.h"
#include "LinkQtyThresholdTab.h"
#include "SCButtonTab.h"
#include "SpecialOptionsTab.h"
#include "StandbyButtonTab.h"

namespace {

using Tab = LedButtonPages;

// Function-local static, so every ButtonWnds in the process shares one observer, built on first
// use. A default-made observer tests false in CallPage, so nothing is reported until a test
// installs one.
ButtonWnds::RouteObserver& Observer() {
  static ButtonWnds::RouteObserver observer;
  return observer;
}

// A bool argument picks this exact non-template overload over the template below, so flags print
// as "true" or "false" rather than 1 or 0.
void AppendArg(std::string& out, bool v) { out += v ? "true" : "false"; }
// Everything else must be an integer or an enum; the static_assert rejects any other argument type
// at compile time, for example a string or a pointer.
template <typename T>
void AppendArg(std::string& out, const T& v) {
  static_assert(std::is_integral<T>::value || std::is_enum<T>::value, "numbers and flags only");
  // Widening to long long prints enums by their numeric value. For example, an int selection of 3
  // appends "3".
  out += std::to_string(static_cast<long long>(v));
}
// Joins the arguments with commas. FormatArgs(2, 5, false) gives "2,5,false", one argument gives
// no comma, and no arguments give an empty string.
template <typename... Args>
std::string FormatArgs(const Args&... args) {
  // Each argument appends at least one character. So "out is empty" holds only before the first
  // one, and that is what keeps a comma off the front.
  std::string out;
  ((out += out.empty() ? "" : ",", AppendArg(out, args)), ...);
  return out;
}

// The page operations that share a name with other overloads, by their exact signatures.
using GpioEvent = void (GPIOMappingTab::*)(GPIOMappingTab::event_t);
using GpioLedEvent = void (GPIOMappingTab::*)(GPIOMappingTab::event_t, led_t);
using GpioButtonEvent = void (GPIOMappingTab::*)(GPIOMappingTab::event_t, button_input_t);
using FrEvent = void (FactoryResetTab::*)(FactoryResetTab::event_t);
using FrLedSelection = void (FactoryResetTab::*)(FactoryResetTab::event_t, led_t, int);
using FrLedChecked = void (FactoryResetTab::*)(FactoryResetTab::event_t, led_t, bool);
using ScLedEvent = void (SCLedTab::*)(SCLedTab::event_t);
using ScLedFlag = void (SCLedTab::*)(SCLedTab::event_t, const bool&);
using NmkLedSelection = void (GenerateNewEncrypKeyTab::*)(GenerateNewEncrypKeyTab::event_t, led_t, int);
using NmkLedChecked = void (GenerateNewEncrypKeyTab::*)(GenerateNewEncrypKeyTab::event_t, led_t, bool);

// A command event's control, its handler.
struct CommandRoute {
  // The event type is held by pointer so the static table can refer to the library's event type
  // objects without copying them.
  const wxEventTypeTag<wxCommandEvent>* type;
  // The ID is held by address and read only when BindRouting binds. The table therefore uses
  // whatever value each ID variable holds at that moment, not at the table's static
  // initialisation.
  const long* id;
  // Only handlers taking wxCommandEvent fit here. The spin and notebook handlers take other event
  // classes and are bound separately below.
  void (ButtonWnds::*handler)(wxCommandEvent&);
};

}  // namespace

// Replaces the shared observer for all windows at once. Passing an empty observer stops reporting
// again.
void ButtonWnds::SetRouteObserverForTesting(RouteObserver observer) { Observer() = std::move(observer); }

// Returns the helper stored for a tab, viewed as Page. An absent tab, a null entry or a helper of
// another class all give nullptr, since dynamic_cast yields null for both a null pointer and a
// wrong type.
template <typename Page>
Page* ButtonWnds::PageHelper(tE_Tab tab) const {
  const auto it = m_tabHelpers.find(tab);
  return it == m_tabHelpers.end() ? nullptr : dynamic_cast<Page*>(it->second);
}

// Params come from the member pointer and Args from the call, deduced separately. Arguments
// therefore only need to convert, such as a bool passed to a const bool& parameter.
template <typename Page, typename... Params, typename... Args>
void ButtonWnds::CallPage(tE_Tab tab, void (Page::*op)(Params...), Args&&... args) {
  Page* page = PageHelper<Page>(tab);
  // A page with no helper silently gets nothing and is not reported to the observer either. A test
  // only sees calls that reach a page.
  if (!page) return;
  // The call is reported before it runs. The arguments are formatted here, before std::forward
  // below can move from them.
  if (const RouteObserver& observer = Observer())
    observer(RoutedCall{tab, std::type_index(typeid(op)), RoutedCall::Bits(op), FormatArgs(args...)});
  (page->*op)(std::forward<Args>(args)...);
}

// Binds each control of the pages to this window by ID. Command events rise from child controls to
// their parents, so the window handler sees them.
void ButtonWnds::BindRouting() {
  using B = ButtonWnds;
  // Static, so the table is built once and shared. Every window that runs BindRouting still binds
  // its own handlers from it.
  static const CommandRoute kRoutes[] = {
      // GPIO mapping: LED6 runs the LED4 fan-out and LED7 the one of LED5, with their own selections.
      {&wxEVT_CHOICE, &ID_CHOICE_LED1_LINKTOGPIO, &B::OnChoiceLed1LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_LED2_LINKTOGPIO, &B::OnChoiceLed2LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_LED4_LINKTOGPIO, &B::OnGPIOMappingChoiceLed4LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_LED3_LINKTOGPIO, &B::OnChoiceLed3LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_LED6_LINKTOGPIO, &B::OnGPIOMappingChoiceLed4LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_LED5_LINKTOGPIO, &B::OnChoiceLed5LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_LED7_LINKTOGPIO, &B::OnChoiceLed5LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_BUTTON2_LINKTOGPIO, &B::OnChoiceButton2LinkToGpioSelect},
      {&wxEVT_CHOICE, &ID_CHOICE_BUTTON1_LINKTOGPIO, &B::OnChoiceButton1LinkToGpioSelect},
      // General.
      {&wxEVT_CHECKBOX, &ID_CHECKBOX11, &B::OnPowerBlinkCheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX9, &B::OnDisablePowerIndicationCheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX10, &B::OnPowerIndicationToPlcConnectionCheckBoxClic},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX15, &B::OnPowerIndicationPlcConnectionDownCheckBoxClic},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX36, &B::OnPowerIndicationFactoryResetCheckBoxClic},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX13, &B::Onm_UpgradeBlinkCheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND, &B::OnCheckBox_LEDS_DIMMING_AFTER_x_MIN_IND_Click},
      // Standby Led.
      {&wxEVT_CHECKBOX, &ID_CHECKBOX32, &B::Onm_FLG_STDBY_SHORT_BLINK_PER_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX4, &B::OnStdbyExitBlinkCheckBoxClick},
      // Standby Button.
      {&wxEVT_CHOICE, &ID_CHOICE2, &B::OnBTN_STDBY_SEL_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX16, &B::Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick},
      {&wxEVT_CHOICE, &ID_CHOICE3, &B::OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE4, &B::OnBTN_TRIGGER_EXIT_STDBY_MAX_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX17, &B::Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick},
      {&wxEVT_CHOICE, &ID_CHOICE5, &B::OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE6, &B::OnBTN_TRIGGER_ENTER_STDBY_MAX_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX1, &B::OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX2, &B::OnFLG_STDBY_EXIT_TRIG_DOUBLE_CLICK_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX8, &B::OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick},
      // Factory Reset.
      {&wxEVT_CHOICE, &ID_CHOICE8, &B::Onm_BTN_FR_SEL_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE9, &B::OnBTN_TRIGGER_FR_MIN_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE10, &B::OnBTN_TRIGGER_FR_MAX_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_POWER_LED_FR_IND, &B::OnCheckBoxPowerLed_FRIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED1_FR_IND, &B::OnCheckBoxLed1_FRIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED2_FR_IND, &B::OnCheckBoxLed2_FRIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED3_FR_IND, &B::OnCheckBoxLed3_FRIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED4_FR_IND, &B::OnCheckBoxLed4_FRIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED5_FR_IND, &B::OnCheckBoxLed5_FRIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_FLG_FR_DIRECT_IND, &B::OnCheckBox_FLG_FR_DIRECT_INDClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN, &B::OnCheckBox_FLG_CONT_FR_IND_FR_RESET_DISClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS, &B::OnCheckBox_FLG_CONT_FR_IND_FR_RESET_ENClick},
      // RedezoZazizod Button.
      {&wxEVT_CHOICE, &ID_CHOICE16, &B::OnBTN_SC_SEL_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE17, &B::OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE18, &B::OnBTN_TRIGGER_SC_STOP_MAX_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE19, &B::OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE20, &B::OnBTN_TRIGGER_SC_START_MAX_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX5, &B::OnFLG_ENABLE_STOP_SC_BTN_EVENT_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX6, &B::OnFLG_SC_STOP_TRIG_DOUBLE_CLICK_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX3, &B::OnFLG_SC_START_TRIG_DOUBLE_CLICK_CheckBoxClick},
      // RedezoZazizod Led.
      {&wxEVT_CHOICE, &ID_CHOICE32, &B::OnSCLed1ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE34, &B::OnSCLed2ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_FLG_SC_FAILURE_IND, &B::OnFLG_SC_FAILURE_IND_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX12, &B::OnFLG_SC_CLR_ERROR_DISABLEDClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX33, &B::Onm_FLG_SC_LED2_ON_IND_checkboxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX30, &B::Onm_FLG_SC_LED1_LED2_TOGGLE_IND_checkboxClick},
      // Generate New NMK.
      {&wxEVT_CHOICE, &ID_CHOICE12, &B::OnBTN_GEN_ENCRYP_SEL_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE13, &B::OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE14, &B::OnBTN_TRIGGER_GEN_ENCRYP_KEY_MAX_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX7, &B::OnFLG_NMK_GEN_IND_CheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_POWER_LED_NMK_IND, &B::OnCheckBoxPowerLed_NMKIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED1_NMK_IND, &B::OnCheckBoxLed1_NMKIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED2_NMK_IND, &B::OnCheckBoxLed2_NMKIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED3_NMK_IND, &B::OnCheckBoxLed3_NMKIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED4_NMK_IND, &B::OnCheckBoxLed4_NMKIndClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX_LED5_NMK_IND, &B::OnCheckBoxLed5_NMKIndClick},
      // PLC Link Quality.
      {&wxEVT_RADIOBUTTON, &ID_RADIOBUTTON1, &B::Onm_QTYPLCActIndSolidRadioButtonSelect},
      {&wxEVT_RADIOBUTTON, &ID_RADIOBUTTON2, &B::Onm_QTYPLCActIndBlinkRadioButtonSelect},
      {&wxEVT_CHOICE, &ID_CHOICE44, &B::Onm_CTRL_PLC_ACT_BLINK_PER_ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE43, &B::Onm_CTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX14, &B::OnQTYLinkIndCheckBoxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX31, &B::Onm_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick},
      // PLC Link Qty Thresholds: the threshold texts, then the LED choices of levels 1 to 5.
      {&wxEVT_TEXT, &ID_COMBOBOX1, &B::OnQTYThresholdLevel1ChoiceTextUpdated},
      {&wxEVT_TEXT, &ID_COMBOBOX2, &B::OnQTYThresholdLevel2ChoiceTextUpdated},
      {&wxEVT_TEXT, &ID_COMBOBOX3, &B::OnQTYThresholdLevel3ChoiceTextUpdated},
      {&wxEVT_TEXT, &ID_COMBOBOX4, &B::OnQTYThresholdLevel4ChoiceTextUpdated},
      {&wxEVT_TEXT, &ID_COMBOBOX5, &B::OnQTYThresholdLevel5ChoiceTextUpdated},
      {&wxEVT_CHOICE, &ID_CHOICE53, &B::Onm_QTYLevel1Led1ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE50, &B::Onm_QTYLevel2Led1ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE47, &B::Onm_QTYLevel3Led1ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE57, &B::Onm_QTYLevel4Led1ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE61, &B::Onm_QTYLevel5Led1ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE52, &B::OnQTYLevel1Led2ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE49, &B::OnQTYLevel2Led2ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE46, &B::OnQTYLevel3Led2ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE58, &B::OnQTYLevel4Led2ChoiceSelect},
      {&wxEVT_CHOICE, &ID_CHOICE62, &B::OnQTYLevel5Led2ChoiceSelect},
      // Special Options.
      {&wxEVT_CHECKBOX, &ID_CHECKBOX18, &B::Onm_SpecialOptionsAllLedsOFFCheckboxClick},
      {&wxEVT_CHECKBOX, &ID_CHECKBOX19, &B::Onm_SpecialOptionsAllLedsONCheckboxClick},
  };
  // Binding by ID limits each handler to events from the control carrying that ID. Two table rows
  // sharing a handler, such as LED4 and LED6, route to the same code.
  for (const CommandRoute& r : kRoutes) Bind(*r.type, r.handler, this, static_cast<int>(*r.id));

  // Up and down of ID_SPINBUTTON3 both adjust m_onPeriod, and those of ID_SPINBUTTON4 adjust
  // m_offPeriod.
  Bind(wxEVT_SPIN_UP, &B::OnSpinButton1ChangeUp, this, static_cast<int>(ID_SPINBUTTON3));
  Bind(wxEVT_SPIN_DOWN, &B::OnSpinButton1ChangeDown, this, static_cast<int>(ID_SPINBUTTON3));
  Bind(wxEVT_SPIN_UP, &B::OnSpinButton2ChangeUp, this, static_cast<int>(ID_SPINBUTTON4));
  Bind(wxEVT_SPIN_DOWN, &B::OnSpinButton2ChangeDown, this, static_cast<int>(ID_SPINBUTTON4));
  // The period spin buttons start in the middle of their range when the General page is built.

  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &B::OnNotebook1PageChanged, this, static_cast<int>(ID_NOTEBOOK1));
}

// --- Forwarding

void ButtonWnds::SendEvent(GPIOMappingTab::event_t event) {
  // The cast picks one SendEvent overload. Without it the overloaded name cannot be deduced into
  // CallPage's member-pointer parameter.
  CallPage(Tab::TAB_GPIO_MAPPING, static_cast<GpioEvent>(&GPIOMappingTab::SendEvent), event);
}
// Tells the GPIO Mapping page which LED's choice changed.
void ButtonWnds::SendEvent(GPIOMappingTab::event_t event, led_t led) {
  CallPage(Tab::TAB_GPIO_MAPPING, static_cast<GpioLedEvent>(&GPIOMappingTab::SendEvent), event, led);
}
// Tells the GPIO Mapping page which button input's choice changed.
void ButtonWnds::SendEvent(GPIOMappingTab::event_t event, button_input_t input) {
  CallPage(Tab::TAB_GPIO_MAPPING, static_cast<GpioButtonEvent>(&GPIOMappingTab::SendEvent), event, input);
}
// Takes no cast, as this name resolves to one function here.
void ButtonWnds::SendEvent(GeneralTab::event_t event) { CallPage(Tab::TAB_GENERAL, &GeneralTab::SendEvent, event); }
void ButtonWnds::SendEvent(StandbyLedTab::event_t event) {
  CallPage(Tab::TAB_STANDBY_LED, &StandbyLedTab::SendEvent, event);
}
// Sends a plain event, one with no LED attached, to the Factory Reset page.
void ButtonWnds::SendEvent(FactoryResetTab::event_t event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrEvent>(&FactoryResetTab::SendEvent), event);
}
// Carries the LED and the raw choice index of its GPIO link to the Factory Reset page.
void ButtonWnds::SendEvent(FactoryResetTab::event_t event, led_t led, int selection) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedSelection>(&FactoryResetTab::SendEvent), event, led, selection);
}
void ButtonWnds::SendEvent(SCLedTab::event_t event) {
  CallPage(Tab::TAB_SC_LED, static_cast<ScLedEvent>(&SCLedTab::SendEvent), event);
}
// The flag is passed by value and binds to the page's const bool& parameter.
void ButtonWnds::SendEvent(SCLedTab::event_t event, bool flag) {
  CallPage(Tab::TAB_SC_LED, static_cast<ScLedFlag>(&SCLedTab::SendEvent), event, flag);
}
// Only the LED-and-selection form is forwarded here. The LED checkbox form is called directly
// through NmkLedChecked further down.
void ButtonWnds::SendEvent(GenerateNewEncrypKeyTab::event_t event, led_t led, int selection) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedSelection>(&GenerateNewEncrypKeyTab::SendEvent), event, led,
           selection);
}
// Sends its event to the PLC Link Qty Thresholds page.
void ButtonWnds::SendEvent(LinkQtyThresholdTab::event_t event) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::SendEvent, event);
}

// --- Fan-outs and the LED options

void ButtonWnds::GpioFanOut(led_t led, int selection) {
  // The GPIO page is told first, then Factory Reset and Generate New NMK get the raw selection.
  // Each page without a helper is skipped on its own.
  SendEvent(GPIOMappingTab::LED_CHOICE_CHANGED, led);
  SendEvent(FactoryResetTab::LED_LINK_CHANGED, led, selection);
  SendEvent(GenerateNewEncrypKeyTab::LED_LINK_CHANGED, led, selection);
}

void ButtonWnds::Led4FanOut(int selection) {
  // Index 0 counts as unlinked and any other index as linked. For example, selection 2 gives true,
  // and wxNOT_FOUND (-1) also gives true.
  const bool linked = selection != 0;
  // The General page gets only the linked flag, not the index.
  CallPage(Tab::TAB_GENERAL, &GeneralTab::OnGPIOMappingChoiceLed4LinkToGpioSelect, linked);
  SendEvent(SCLedTab::LED4_MAPPING_CHANGED, linked);
  // Factory Reset and Generate New NMK get the full index, as in GpioFanOut, but always under
  // LED_4, even when the LED6 choice raised the event.
  SendEvent(FactoryResetTab::LED_LINK_CHANGED, LED_4, selection);
  SendEvent(GenerateNewEncrypKeyTab::LED_LINK_CHANGED, LED_4, selection);
  // The PLC Link Quality page is told only that the LED4 link changed; it gets no value.
  CallPage(Tab::TAB_LINK_QTY, &LinkQtyTab::OnGPIOMappingChoiceLed4LinkToGpioSelect);
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnGPIOMappingChoiceLed4LinkToGpioSelect, linked);
  // The GPIO page is told last, after every page that depends on the LED4 link has been updated.
  SendEvent(GPIOMappingTab::LED_CHOICE_CHANGED, LED_4);
}

// Rebuilds the register set from every page helper and returns its LED options word. Callers run
// it on each click, so the Standby Button page gets values that reflect the current state of all
// pages.
unsigned int ButtonWnds::CollectLedOptions() const {
  ButtonsHelper::tS_Regs regs;
  ButtonRegisterSet::GetLedRegisters(m_tabHelpers, regs);
  return regs.led_options.value;
}

// --- GPIO mapping

void ButtonWnds::OnChoiceLed1LinkToGpioSelect(wxCommandEvent& event) { GpioFanOut(LED_1, event.GetSelection()); }
void ButtonWnds::OnChoiceLed2LinkToGpioSelect(wxCommandEvent& event) { GpioFanOut(LED_2, event.GetSelection()); }
void ButtonWnds::OnChoiceLed3LinkToGpioSelect(wxCommandEvent& event) { GpioFanOut(LED_3, event.GetSelection()); }
void ButtonWnds::OnChoiceLed5LinkToGpioSelect(wxCommandEvent& event) { GpioFanOut(LED_5, event.GetSelection()); }
// Both the LED4 and LED6 choices arrive here.
void ButtonWnds::OnGPIOMappingChoiceLed4LinkToGpioSelect(wxCommandEvent& event) { Led4FanOut(event.GetSelection()); }
// The selection itself is not read; the GPIO page is only told which button input changed.
void ButtonWnds::OnChoiceButton1LinkToGpioSelect(wxCommandEvent&) {
  SendEvent(GPIOMappingTab::BUTTON_CHOICE_CHANGED, BUTTON_INPUT_1);
}
void ButtonWnds::OnChoiceButton2LinkToGpioSelect(wxCommandEvent&) {
  SendEvent(GPIOMappingTab::BUTTON_CHOICE_CHANGED, BUTTON_INPUT_2);
}

// --- General

void ButtonWnds::OnPowerBlinkCheckBoxClick(wxCommandEvent&) {
  // The General page handler takes no arguments and reads its own controls.
  CallPage(Tab::TAB_GENERAL, &GeneralTab::OnPowerBlinkCheckBoxClick);
}
void ButtonWnds::OnDisablePowerIndicationCheckBoxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_GENERAL, &GeneralTab::OnDisablePowerIndication);
}
void ButtonWnds::OnPowerIndicationToPlcConnectionCheckBoxClic(wxCommandEvent&) {}
void ButtonWnds::OnPowerIndicationPlcConnectionDownCheckBoxClic(wxCommandEvent&) {}
// A checked box enables both period fields and an unchecked one disables them. A field that is
// null is skipped.
void ButtonWnds::OnPowerIndicationFactoryResetCheckBoxClic(wxCommandEvent& event) {
  for (wxTextCtrl* field : {m_onPeriod, m_offPeriod})
    if (field) field->Enable(event.IsChecked());
}
// A vetoed press leaves the spin button where it was, off the ends of its range.
void ButtonWnds::OnSpinButton1ChangeUp(wxSpinEvent& event) {
  // IncrPeriod and DecrPeriod change the text field. Vetoing keeps the spin button's own value
  // fixed, so each press keeps raising a spin event.
  IncrPeriod(m_onPeriod);
  event.Veto();
}
void ButtonWnds::OnSpinButton1ChangeDown(wxSpinEvent& event) {
  DecrPeriod(m_onPeriod);
  event.Veto();
}
void ButtonWnds::OnSpinButton2ChangeUp(wxSpinEvent& event) {
  IncrPeriod(m_offPeriod);
  event.Veto();
}
void ButtonWnds::OnSpinButton2ChangeDown(wxSpinEvent& event) {
  DecrPeriod(m_offPeriod);
  event.Veto();
}
void ButtonWnds::Onm_UpgradeBlinkCheckBoxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_GENERAL, &GeneralTab::OnUpgradeBlinkCheckBoxClick);
}
void ButtonWnds::OnCheckBox_LEDS_DIMMING_AFTER_x_MIN_IND_Click(wxCommandEvent&) {
  // Routed as a General page event rather than a direct page method call.
  SendEvent(GeneralTab::DIMMING_ENABLE_CLICKED);
}

// --- Standby Led and Standby Button

void ButtonWnds::Onm_FLG_STDBY_SHORT_BLINK_PER_CheckBoxClick(wxCommandEvent&) {
  // Goes to the Standby Led page, the page its control sits on in the table.
  CallPage(Tab::TAB_STANDBY_LED, &StandbyLedTab::OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick);
}
void ButtonWnds::OnStdbyExitBlinkCheckBoxClick(wxCommandEvent&) {
  // The options are collected before the call, so the Standby Button page sees every page's
  // current LED settings. This checkbox sits in the Standby Led group of the table.
  const unsigned int ledOptions = CollectLedOptions();
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::OnStdbyExitBlinkCheckBoxClick, ledOptions);
}
// The input choice needs no LED options.
void ButtonWnds::OnBTN_STDBY_SEL_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::OnBTN_STDBY_SEL_ChoiceSelect);
}
void ButtonWnds::Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick(wxCommandEvent&) {
  // Like the other Standby Button checkboxes that take LED options, this one recomputes them on
  // every click.
  const unsigned int ledOptions = CollectLedOptions();
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick, ledOptions);
}
void ButtonWnds::OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect);
}
// Each trigger MAX choice on every page only refreshes the trigger text through UpdateTriggerText
// and reaches no page helper.
void ButtonWnds::OnBTN_TRIGGER_EXIT_STDBY_MAX_ChoiceSelect(wxCommandEvent&) { UpdateTriggerText(); }
void ButtonWnds::Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick(wxCommandEvent&) {
  const unsigned int ledOptions = CollectLedOptions();
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick, ledOptions);
}
void ButtonWnds::OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect);
}
void ButtonWnds::OnBTN_TRIGGER_ENTER_STDBY_MAX_ChoiceSelect(wxCommandEvent&) { UpdateTriggerText(); }
void ButtonWnds::OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent&) {
  const unsigned int ledOptions = CollectLedOptions();
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick, ledOptions);
}
// Handled by SpecialConsiderationSettings, like several RedezoZazizod Button and Led checkboxes,
// instead of a page helper.
void ButtonWnds::OnFLG_STDBY_EXIT_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent&) { SpecialConsiderationSettings(); }
void ButtonWnds::OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(wxCommandEvent&) {
  const unsigned int ledOptions = CollectLedOptions();
  CallPage(Tab::TAB_STANDBY_BUTTON, &StandbyButtonTab::OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick, ledOptions);
}

// --- Factory Reset

void ButtonWnds::Onm_BTN_FR_SEL_ChoiceSelect(wxCommandEvent&) { SendEvent(FactoryResetTab::INPUT_CHOSEN); }
void ButtonWnds::OnBTN_TRIGGER_FR_MIN_ChoiceSelect(wxCommandEvent&) { SendEvent(FactoryResetTab::MIN_CHOSEN); }
void ButtonWnds::OnBTN_TRIGGER_FR_MAX_ChoiceSelect(wxCommandEvent&) { SendEvent(FactoryResetTab::MAX_CHOSEN); }

// Each LED box sends the LED it stands for plus its new checked state, through the led/bool
// overload picked by FrLedChecked.
void ButtonWnds::OnCheckBoxPowerLed_FRIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedChecked>(&FactoryResetTab::SendEvent),
           FactoryResetTab::LED_BOX_CLICKED, LED_POWER, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed1_FRIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedChecked>(&FactoryResetTab::SendEvent),
           FactoryResetTab::LED_BOX_CLICKED, LED_1, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed2_FRIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedChecked>(&FactoryResetTab::SendEvent),
           FactoryResetTab::LED_BOX_CLICKED, LED_2, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed3_FRIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedChecked>(&FactoryResetTab::SendEvent),
           FactoryResetTab::LED_BOX_CLICKED, LED_3, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed4_FRIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedChecked>(&FactoryResetTab::SendEvent),
           FactoryResetTab::LED_BOX_CLICKED, LED_4, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed5_FRIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_FACTORY_RESET, static_cast<FrLedChecked>(&FactoryResetTab::SendEvent),
           FactoryResetTab::LED_BOX_CLICKED, LED_5, event.IsChecked());
}
// Sends the direct indication event with no checkbox state.
void ButtonWnds::OnCheckBox_FLG_FR_DIRECT_INDClick(wxCommandEvent&) { SendEvent(FactoryResetTab::DIRECT_IND_CLICKED); }
// The table binds the ..._RESET_EN checkbox here, so the ENABLED event follows that control rather
// than this handler's name.
void ButtonWnds::OnCheckBox_FLG_CONT_FR_IND_FR_RESET_DISClick(wxCommandEvent&) {
  SendEvent(FactoryResetTab::CONT_RESET_ENABLED_CLICKED);
}
// Likewise reached from the ..._RESET_DIS checkbox, and it sends the DISABLED event.
void ButtonWnds::OnCheckBox_FLG_CONT_FR_IND_FR_RESET_ENClick(wxCommandEvent&) {
  SendEvent(FactoryResetTab::CONT_RESET_DISABLED_CLICKED);
}

// --- RedezoZazizod Button and Led

void ButtonWnds::OnBTN_SC_SEL_ChoiceSelect(wxCommandEvent&) {
  // The RedezoZazizod Button choices go straight to the SCButtonTab helper.
  CallPage(Tab::TAB_SC_BUTTON, &SCButtonTab::OnBTN_SC_SEL_ChoiceSelect);
}
void ButtonWnds::OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_SC_BUTTON, &SCButtonTab::OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect);
}
// Handled in the window itself, like the other trigger MAX choices.
void ButtonWnds::OnBTN_TRIGGER_SC_STOP_MAX_ChoiceSelect(wxCommandEvent&) { UpdateTriggerText(); }
void ButtonWnds::OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_SC_BUTTON, &SCButtonTab::OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect);
}
void ButtonWnds::OnBTN_TRIGGER_SC_START_MAX_ChoiceSelect(wxCommandEvent&) { UpdateTriggerText(); }
// Three RedezoZazizod Button checkboxes share SpecialConsiderationSettings and differ only in
// which control raised them.
void ButtonWnds::OnFLG_ENABLE_STOP_SC_BTN_EVENT_CheckBoxClick(wxCommandEvent&) { SpecialConsiderationSettings(); }
void ButtonWnds::OnFLG_SC_STOP_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent&) { SpecialConsiderationSettings(); }
void ButtonWnds::OnFLG_SC_START_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent&) { SpecialConsiderationSettings(); }

// The RedezoZazizod Led choices and boxes send SCLedTab events with no value; the page reads its
// own controls.
void ButtonWnds::OnSCLed1ChoiceSelect(wxCommandEvent&) { SendEvent(SCLedTab::LED1_CHANGED); }
void ButtonWnds::OnSCLed2ChoiceSelect(wxCommandEvent&) { SendEvent(SCLedTab::LED2_CHANGED); }
void ButtonWnds::OnFLG_SC_FAILURE_IND_CheckBoxClick(wxCommandEvent&) { SendEvent(SCLedTab::FAILURE_IND_CLICKED); }
// The clear-error box goes to SpecialConsiderationSettings, not to the Led page.
void ButtonWnds::OnFLG_SC_CLR_ERROR_DISABLEDClick(wxCommandEvent&) { SpecialConsiderationSettings(); }
void ButtonWnds::Onm_FLG_SC_LED2_ON_IND_checkboxClick(wxCommandEvent&) { SendEvent(SCLedTab::LED2_CONSTANT_ON_CLICKED); }
void ButtonWnds::Onm_FLG_SC_LED1_LED2_TOGGLE_IND_checkboxClick(wxCommandEvent&) {
  SendEvent(SCLedTab::ASYNC_BLINK_CLICKED);
}

// --- Generate New NMK

void ButtonWnds::OnBTN_GEN_ENCRYP_SEL_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_GEN_NEW_NMK, &GenerateNewEncrypKeyTab::OnBTN_GEN_ENCRYP_SEL_ChoiceSelect);
}
void ButtonWnds::OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_GEN_NEW_NMK, &GenerateNewEncrypKeyTab::OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect);
}
void ButtonWnds::OnBTN_TRIGGER_GEN_ENCRYP_KEY_MAX_ChoiceSelect(wxCommandEvent&) { UpdateTriggerText(); }
// The indication box calls the page method that enables the page's controls; it passes no checked
// state.
void ButtonWnds::OnFLG_NMK_GEN_IND_CheckBoxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_GEN_NEW_NMK, &GenerateNewEncrypKeyTab::EnableGenNewEncKeyControls);
}
// Each LED box sends its LED and checked state through the led/bool overload picked by
// NmkLedChecked.
void ButtonWnds::OnCheckBoxPowerLed_NMKIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedChecked>(&GenerateNewEncrypKeyTab::SendEvent),
           GenerateNewEncrypKeyTab::LED_BOX_CLICKED, LED_POWER, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed1_NMKIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedChecked>(&GenerateNewEncrypKeyTab::SendEvent),
           GenerateNewEncrypKeyTab::LED_BOX_CLICKED, LED_1, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed2_NMKIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedChecked>(&GenerateNewEncrypKeyTab::SendEvent),
           GenerateNewEncrypKeyTab::LED_BOX_CLICKED, LED_2, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed3_NMKIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedChecked>(&GenerateNewEncrypKeyTab::SendEvent),
           GenerateNewEncrypKeyTab::LED_BOX_CLICKED, LED_3, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed4_NMKIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedChecked>(&GenerateNewEncrypKeyTab::SendEvent),
           GenerateNewEncrypKeyTab::LED_BOX_CLICKED, LED_4, event.IsChecked());
}
void ButtonWnds::OnCheckBoxLed5_NMKIndClick(wxCommandEvent& event) {
  CallPage(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedChecked>(&GenerateNewEncrypKeyTab::SendEvent),
           GenerateNewEncrypKeyTab::LED_BOX_CLICKED, LED_5, event.IsChecked());
}

// --- PLC Link Quality and its thresholds

void ButtonWnds::Onm_QTYPLCActIndSolidRadioButtonSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYPLCActIndSolidRadioButtonSelect);
}
void ButtonWnds::Onm_QTYPLCActIndBlinkRadioButtonSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYPLCActIndBlinkRadioButtonSelect);
}
void ButtonWnds::Onm_CTRL_PLC_ACT_BLINK_PER_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect);
}
void ButtonWnds::Onm_CTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect);
}
// Only these two checkboxes go to the PLC Link Quality page helper itself.
void ButtonWnds::OnQTYLinkIndCheckBoxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY, &LinkQtyTab::OnQTYLinkIndCheckBoxClick);
}
void ButtonWnds::Onm_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY, &LinkQtyTab::On_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick);
}
// Fires on every text change of the level's threshold box, not only on a final selection.
void ButtonWnds::OnQTYThresholdLevel1ChoiceTextUpdated(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYThresholdLevel1ChoiceTextUpdated);
}
void ButtonWnds::OnQTYThresholdLevel2ChoiceTextUpdated(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYThresholdLevel2ChoiceTextUpdated);
}
void ButtonWnds::OnQTYThresholdLevel3ChoiceTextUpdated(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYThresholdLevel3ChoiceTextUpdated);
}
void ButtonWnds::OnQTYThresholdLevel4ChoiceTextUpdated(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYThresholdLevel4ChoiceTextUpdated);
}
void ButtonWnds::OnQTYThresholdLevel5ChoiceTextUpdated(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYThresholdLevel5ChoiceTextUpdated);
}
// Each level has two LED choices, and each choice calls its own page method with no arguments.
void ButtonWnds::Onm_QTYLevel1Led1ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel1Led1ChoiceSelect);
}
void ButtonWnds::Onm_QTYLevel2Led1ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel2Led1ChoiceSelect);
}
void ButtonWnds::Onm_QTYLevel3Led1ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel3Led1ChoiceSelect);
}
void ButtonWnds::Onm_QTYLevel4Led1ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel4Led1ChoiceSelect);
}
void ButtonWnds::Onm_QTYLevel5Led1ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel5Led1ChoiceSelect);
}
void ButtonWnds::OnQTYLevel1Led2ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel1Led2ChoiceSelect);
}
void ButtonWnds::OnQTYLevel2Led2ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel2Led2ChoiceSelect);
}
void ButtonWnds::OnQTYLevel3Led2ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel3Led2ChoiceSelect);
}
void ButtonWnds::OnQTYLevel4Led2ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel4Led2ChoiceSelect);
}
void ButtonWnds::OnQTYLevel5Led2ChoiceSelect(wxCommandEvent&) {
  CallPage(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnQTYLevel5Led2ChoiceSelect);
}

// --- Special Options

void ButtonWnds::Onm_SpecialOptionsAllLedsOFFCheckboxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_SPECIAL_OPTIONS, &SpecialOptionsTab::OnSpecialOptionsAllLedsOFFCheckboxClick);
}
void ButtonWnds::Onm_SpecialOptionsAllLedsONCheckboxClick(wxCommandEvent&) {
  CallPage(Tab::TAB_SPECIAL_OPTIONS, &SpecialOptionsTab::OnSpecialOptionsAllLedsONCheckboxClick);
}

// --- Page selection

void ButtonWnds::OnNotebook1PageChanged(wxBookCtrlEvent& event) {
  switch (event.GetSelection()) {
    case Tab::TAB_GPIO_MAPPING:
      // If the GPIO page has no helper, CallPage drops this notice like any other.
      SendEvent(GPIOMappingTab::PAGE_SHOWN);
      break;
    case Tab::TAB_GENERAL:
      SendEvent(GeneralTab::PAGE_SHOWN);
      break;
    case Tab::TAB_STANDBY_LED:
      SendEvent(StandbyLedTab::PAGE_SHOWN);
      break;
    case Tab::TAB_FACTORY_RESET:
      SendEvent(FactoryResetTab::PAGE_SHOWN);
      break;
    case Tab::TAB_SC_LED:
      SendEvent(SCLedTab::PAGE_SHOWN);
      break;
    case Tab::TAB_LINK_QTY_THRESHOLDS:
      SendEvent(LinkQtyThresholdTab::PAGE_SHOWN);
      break;
    default:  // Standby Button, RedezoZazizod Button, Generate New NMK, PLC Link Quality, Special Options
      break;
  }
}
