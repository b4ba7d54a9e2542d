// The event routing of the "Leds and Buttons" window on a display: every bound control raises its
// event on the real control and reaches the page operation its row names, with the arguments the row
// names, in order (the GPIO fan-outs included), on the real pages of K3 and K7 images; page selection
// notifies exactly the pages that react to it; the window's own effects (trigger texts and option
// rules of every page, the LED options handed to the Standby Button page, the period fields) on
// recording pages; a page without a helper gets nothing, and before any image nothing happens at all;
// real presses of the GTK period spin buttons each reach the step of their field, past the ends of
// the spin buttons' own range.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/notebook.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "ButtonWnds.h"
#include "FactoryResetTab.h"
#include "GPIOMappingTab.h"
#include "GeneralTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "LinkQtyTab.h"
#include "LinkQtyThresholdTab.h"
#include "SCButtonTab.h"
#include "SCLedTab.h"
#include "SpecialOptionsTab.h"
#include "StandbyButtonTab.h"
#include "StandbyLedTab.h"
#include "ledbutton_pages_fake.h"
#include "ledbutton_pages_rig.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/wx_test_support.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;
using Call = ButtonWnds::RoutedCall;

// The page operations that share a name, by signature.
using GpioEvent = void (GPIOMappingTab::*)(GPIOMappingTab::event_t);
using GpioLed = void (GPIOMappingTab::*)(GPIOMappingTab::event_t, led_t);
using GpioButton = void (GPIOMappingTab::*)(GPIOMappingTab::event_t, button_input_t);
using FrEvent = void (FactoryResetTab::*)(FactoryResetTab::event_t);
using FrLedSel = void (FactoryResetTab::*)(FactoryResetTab::event_t, led_t, int);
using FrLedBox = void (FactoryResetTab::*)(FactoryResetTab::event_t, led_t, bool);
using ScLedEvent = void (SCLedTab::*)(SCLedTab::event_t);
using ScLedFlag = void (SCLedTab::*)(SCLedTab::event_t, const bool&);
using NmkLedSel = void (GenerateNewEncrypKeyTab::*)(GenerateNewEncrypKeyTab::event_t, led_t, int);
using NmkLedBox = void (GenerateNewEncrypKeyTab::*)(GenerateNewEncrypKeyTab::event_t, led_t, bool);

// One expected page operation: the page, the operation, its arguments ("*": any).
struct Want {
  Tab::tE_Tab tab;
  std::type_index type;
  std::string bits;
  std::string name;
  std::string args;
  bool Matches(const Call& c) const {
    return c.tab == tab && c.opType == type && c.opBits == bits && (args == "*" || c.args == args);
  }
};
template <typename Op>
Want W(Tab::tE_Tab tab, Op op, const std::string& name, const std::string& args = "") {
  return Want{tab, std::type_index(typeid(Op)), Call::Bits(op), name, args};
}

// Every operation the routing may call, to name what was seen in a failure.
std::vector<Want> Catalogue();
std::string Describe(const Call& c) {
  for (const Want& w : Catalogue())
    if (w.tab == c.tab && w.type == c.opType && w.bits == c.opBits) return w.name + "(" + c.args + ")";
  return "page " + std::to_string(c.tab) + " <unknown operation>(" + c.args + ")";
}
std::string Describe(const std::vector<Call>& calls) {
  std::string s;
  for (const Call& c : calls) s += "\n  " + Describe(c);
  return s.empty() ? " none" : s;
}

// Each page operation, named as the window's routing calls it.
const Want GpioShown = W(Tab::TAB_GPIO_MAPPING, static_cast<GpioEvent>(&GPIOMappingTab::SendEvent), "GPIOMappingTab::SendEvent", "2");
Want GpioLedEv(int led) {
  return W(Tab::TAB_GPIO_MAPPING, static_cast<GpioLed>(&GPIOMappingTab::SendEvent), "GPIOMappingTab::SendEvent",
           "0," + std::to_string(led));
}
Want GpioButtonEv(int input) {
  return W(Tab::TAB_GPIO_MAPPING, static_cast<GpioButton>(&GPIOMappingTab::SendEvent), "GPIOMappingTab::SendEvent",
           "1," + std::to_string(input));
}
Want GeneralEv(int e) { return W(Tab::TAB_GENERAL, &GeneralTab::SendEvent, "GeneralTab::SendEvent", std::to_string(e)); }
Want GeneralLed4(bool linked) {
  return W(Tab::TAB_GENERAL, &GeneralTab::OnGPIOMappingChoiceLed4LinkToGpioSelect,
           "GeneralTab::OnGPIOMappingChoiceLed4LinkToGpioSelect", linked ? "true" : "false");
}
Want StandbyLedEv(int e) {
  return W(Tab::TAB_STANDBY_LED, &StandbyLedTab::SendEvent, "StandbyLedTab::SendEvent", std::to_string(e));
}
Want FrEv(int e) {
  return W(Tab::TAB_FACTORY_RESET, static_cast<FrEvent>(&FactoryResetTab::SendEvent), "FactoryResetTab::SendEvent",
           std::to_string(e));
}
Want FrLedSelEv(int led, int s) {
  return W(Tab::TAB_FACTORY_RESET, static_cast<FrLedSel>(&FactoryResetTab::SendEvent), "FactoryResetTab::SendEvent",
           "7," + std::to_string(led) + "," + std::to_string(s));
}
Want FrLedBoxEv(int led, bool checked) {
  return W(Tab::TAB_FACTORY_RESET, static_cast<FrLedBox>(&FactoryResetTab::SendEvent), "FactoryResetTab::SendEvent",
           "8," + std::to_string(led) + (checked ? ",true" : ",false"));
}
Want ScLedEv(int e) {
  return W(Tab::TAB_SC_LED, static_cast<ScLedEvent>(&SCLedTab::SendEvent), "SCLedTab::SendEvent", std::to_string(e));
}
Want ScLedLed4(bool linked) {
  return W(Tab::TAB_SC_LED, static_cast<ScLedFlag>(&SCLedTab::SendEvent), "SCLedTab::SendEvent",
           linked ? "6,true" : "6,false");
}
Want NmkLedSelEv(int led, int s) {
  return W(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedSel>(&GenerateNewEncrypKeyTab::SendEvent),
           "GenerateNewEncrypKeyTab::SendEvent", "0," + std::to_string(led) + "," + std::to_string(s));
}
Want NmkLedBoxEv(int led, bool checked) {
  return W(Tab::TAB_GEN_NEW_NMK, static_cast<NmkLedBox>(&GenerateNewEncrypKeyTab::SendEvent),
           "GenerateNewEncrypKeyTab::SendEvent", "1," + std::to_string(led) + (checked ? ",true" : ",false"));
}
Want ThresholdsEv(int e) {
  return W(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::SendEvent, "LinkQtyThresholdTab::SendEvent",
           std::to_string(e));
}
const Want LinkQtyLed4 = W(Tab::TAB_LINK_QTY, &LinkQtyTab::OnGPIOMappingChoiceLed4LinkToGpioSelect,
                           "LinkQtyTab::OnGPIOMappingChoiceLed4LinkToGpioSelect");
Want ThresholdsLed4(bool linked) {
  return W(Tab::TAB_LINK_QTY_THRESHOLDS, &LinkQtyThresholdTab::OnGPIOMappingChoiceLed4LinkToGpioSelect,
           "LinkQtyThresholdTab::OnGPIOMappingChoiceLed4LinkToGpioSelect", linked ? "true" : "false");
}
#define LEDBUTTON_OP(tab, cls, op) W(Tab::tab, &cls::op, #cls "::" #op)
#define LEDBUTTON_OPTS(cls, op) W(Tab::TAB_STANDBY_BUTTON, &cls::op, #cls "::" #op, "*")

// The LED n fan-out and the LED4 fan-out, in the order the pages get them.
std::vector<Want> GpioFanOut(int led, int s) { return {GpioLedEv(led), FrLedSelEv(led, s), NmkLedSelEv(led, s)}; }
std::vector<Want> Led4FanOut(int s) {
  return {GeneralLed4(s != 0), ScLedLed4(s != 0), FrLedSelEv(4, s),    NmkLedSelEv(4, s),
          LinkQtyLed4,        ThresholdsLed4(s != 0), GpioLedEv(4)};
}

std::vector<Want> Catalogue() {
  std::vector<Want> all = {
      GpioShown, GpioLedEv(0), GpioButtonEv(0), GeneralEv(0), GeneralLed4(false), StandbyLedEv(0), FrEv(0),
      FrLedSelEv(0, 0), FrLedBoxEv(0, false), ScLedEv(0), ScLedLed4(false), NmkLedSelEv(0, 0), NmkLedBoxEv(0, false),
      ThresholdsEv(0), LinkQtyLed4, ThresholdsLed4(false),
      LEDBUTTON_OP(TAB_LINK_QTY, LinkQtyTab, OnQTYLinkIndCheckBoxClick),
      LEDBUTTON_OP(TAB_LINK_QTY, LinkQtyTab, On_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYPLCActIndSolidRadioButtonSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYPLCActIndBlinkRadioButtonSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel1ChoiceTextUpdated),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel2ChoiceTextUpdated),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel3ChoiceTextUpdated),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel4ChoiceTextUpdated),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel5ChoiceTextUpdated),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel1Led1ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel2Led1ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel3Led1ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel4Led1ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel5Led1ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel1Led2ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel2Led2ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel3Led2ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel4Led2ChoiceSelect),
      LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel5Led2ChoiceSelect),
      LEDBUTTON_OP(TAB_GENERAL, GeneralTab, OnPowerBlinkCheckBoxClick),
      LEDBUTTON_OP(TAB_GENERAL, GeneralTab, OnDisablePowerIndication),
      LEDBUTTON_OP(TAB_GENERAL, GeneralTab, OnUpgradeBlinkCheckBoxClick),
      LEDBUTTON_OP(TAB_STANDBY_LED, StandbyLedTab, OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick),
      LEDBUTTON_OPTS(StandbyButtonTab, OnStdbyExitBlinkCheckBoxClick),
      LEDBUTTON_OP(TAB_STANDBY_BUTTON, StandbyButtonTab, OnBTN_STDBY_SEL_ChoiceSelect),
      LEDBUTTON_OPTS(StandbyButtonTab, Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick),
      LEDBUTTON_OP(TAB_STANDBY_BUTTON, StandbyButtonTab, OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect),
      LEDBUTTON_OPTS(StandbyButtonTab, Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick),
      LEDBUTTON_OP(TAB_STANDBY_BUTTON, StandbyButtonTab, OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect),
      LEDBUTTON_OPTS(StandbyButtonTab, OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick),
      LEDBUTTON_OPTS(StandbyButtonTab, OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick),
      LEDBUTTON_OP(TAB_SC_BUTTON, SCButtonTab, OnBTN_SC_SEL_ChoiceSelect),
      LEDBUTTON_OP(TAB_SC_BUTTON, SCButtonTab, OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect),
      LEDBUTTON_OP(TAB_SC_BUTTON, SCButtonTab, OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect),
      LEDBUTTON_OP(TAB_GEN_NEW_NMK, GenerateNewEncrypKeyTab, OnBTN_GEN_ENCRYP_SEL_ChoiceSelect),
      LEDBUTTON_OP(TAB_GEN_NEW_NMK, GenerateNewEncrypKeyTab, OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect),
      LEDBUTTON_OP(TAB_GEN_NEW_NMK, GenerateNewEncrypKeyTab, EnableGenNewEncKeyControls),
      LEDBUTTON_OP(TAB_SPECIAL_OPTIONS, SpecialOptionsTab, OnSpecialOptionsAllLedsOFFCheckboxClick),
      LEDBUTTON_OP(TAB_SPECIAL_OPTIONS, SpecialOptionsTab, OnSpecialOptionsAllLedsONCheckboxClick),
  };
  return all;
}

// What a row's control does besides calling pages; checked on recording pages.
enum class Window { NONE, TRIGGER_TEXTS, OPTION_RULES, LED_OPTIONS, PERIOD_FIELDS };

enum class Kind { CHOICE, CHECK, RADIO, TEXT };
struct Row {
  const long* id;
  Kind kind;
  int value;  // the selection index, the new check state, or the number typed
  std::vector<Want> calls;
  Window window = Window::NONE;
};

// Every bound control of the pages, with the page operations it reaches, in order.
std::vector<Row> Rows() {
  using K = Kind;
  std::vector<Row> rows = {
      // GPIO mapping: the fan-outs (LED6 runs LED4's, LED7 LED5's, each with its own selection).
      {&B::ID_CHOICE_LED1_LINKTOGPIO, K::CHOICE, 2, GpioFanOut(1, 2)},
      {&B::ID_CHOICE_LED2_LINKTOGPIO, K::CHOICE, 1, GpioFanOut(2, 1)},
      {&B::ID_CHOICE_LED3_LINKTOGPIO, K::CHOICE, 3, GpioFanOut(3, 3)},
      {&B::ID_CHOICE_LED5_LINKTOGPIO, K::CHOICE, 1, GpioFanOut(5, 1)},
      {&B::ID_CHOICE_LED7_LINKTOGPIO, K::CHOICE, 2, GpioFanOut(5, 2)},
      {&B::ID_CHOICE_LED4_LINKTOGPIO, K::CHOICE, 0, Led4FanOut(0)},
      {&B::ID_CHOICE_LED4_LINKTOGPIO, K::CHOICE, 2, Led4FanOut(2)},
      {&B::ID_CHOICE_LED6_LINKTOGPIO, K::CHOICE, 3, Led4FanOut(3)},
      {&B::ID_CHOICE_LED6_LINKTOGPIO, K::CHOICE, 0, Led4FanOut(0)},
      {&B::ID_CHOICE_BUTTON1_LINKTOGPIO, K::CHOICE, 1, {GpioButtonEv(1)}},
      {&B::ID_CHOICE_BUTTON2_LINKTOGPIO, K::CHOICE, 1, {GpioButtonEv(2)}},
      // General.
      {&B::ID_CHECKBOX11, K::CHECK, 1, {LEDBUTTON_OP(TAB_GENERAL, GeneralTab, OnPowerBlinkCheckBoxClick)}},
      {&B::ID_CHECKBOX9, K::CHECK, 1, {LEDBUTTON_OP(TAB_GENERAL, GeneralTab, OnDisablePowerIndication)}},
      {&B::ID_CHECKBOX10, K::CHECK, 1, {}},
      {&B::ID_CHECKBOX15, K::CHECK, 1, {}},
      {&B::ID_CHECKBOX36, K::CHECK, 1, {}, Window::PERIOD_FIELDS},
      {&B::ID_CHECKBOX13, K::CHECK, 1, {LEDBUTTON_OP(TAB_GENERAL, GeneralTab, OnUpgradeBlinkCheckBoxClick)}},
      {&B::ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND, K::CHECK, 1, {GeneralEv(1)}},
      // Standby Led (its exit indication belongs to the Standby Button page's rules).
      {&B::ID_CHECKBOX32, K::CHECK, 1, {LEDBUTTON_OP(TAB_STANDBY_LED, StandbyLedTab, OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick)}},
      {&B::ID_CHECKBOX4, K::CHECK, 1, {LEDBUTTON_OPTS(StandbyButtonTab, OnStdbyExitBlinkCheckBoxClick)}, Window::LED_OPTIONS},
      // Standby Button.
      {&B::ID_CHOICE2, K::CHOICE, 1, {LEDBUTTON_OP(TAB_STANDBY_BUTTON, StandbyButtonTab, OnBTN_STDBY_SEL_ChoiceSelect)}},
      {&B::ID_CHECKBOX16, K::CHECK, 1, {LEDBUTTON_OPTS(StandbyButtonTab, Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick)},
       Window::LED_OPTIONS},
      {&B::ID_CHOICE3, K::CHOICE, 1, {LEDBUTTON_OP(TAB_STANDBY_BUTTON, StandbyButtonTab, OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect)}},
      {&B::ID_CHOICE4, K::CHOICE, 0, {}, Window::TRIGGER_TEXTS},
      {&B::ID_CHECKBOX17, K::CHECK, 1, {LEDBUTTON_OPTS(StandbyButtonTab, Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick)},
       Window::LED_OPTIONS},
      {&B::ID_CHOICE5, K::CHOICE, 1, {LEDBUTTON_OP(TAB_STANDBY_BUTTON, StandbyButtonTab, OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect)}},
      {&B::ID_CHOICE6, K::CHOICE, 0, {}, Window::TRIGGER_TEXTS},
      {&B::ID_CHECKBOX1, K::CHECK, 1, {LEDBUTTON_OPTS(StandbyButtonTab, OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick)},
       Window::LED_OPTIONS},
      {&B::ID_CHECKBOX2, K::CHECK, 1, {}, Window::OPTION_RULES},
      {&B::ID_CHECKBOX8, K::CHECK, 1, {LEDBUTTON_OPTS(StandbyButtonTab, OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick)},
       Window::LED_OPTIONS},
      // Factory Reset (the two continuous-indication boxes' handlers carry each other's names).
      {&B::ID_CHOICE8, K::CHOICE, 1, {FrEv(6)}},
      {&B::ID_CHOICE9, K::CHOICE, 1, {FrEv(3)}},
      {&B::ID_CHOICE10, K::CHOICE, 1, {FrEv(4)}},
      {&B::ID_CHECKBOX_POWER_LED_FR_IND, K::CHECK, 1, {FrLedBoxEv(8, true)}},
      {&B::ID_CHECKBOX_LED1_FR_IND, K::CHECK, 1, {FrLedBoxEv(1, true)}},
      {&B::ID_CHECKBOX_LED2_FR_IND, K::CHECK, 0, {FrLedBoxEv(2, false)}},
      {&B::ID_CHECKBOX_LED3_FR_IND, K::CHECK, 1, {FrLedBoxEv(3, true)}},
      {&B::ID_CHECKBOX_LED4_FR_IND, K::CHECK, 0, {FrLedBoxEv(4, false)}},
      {&B::ID_CHECKBOX_LED5_FR_IND, K::CHECK, 1, {FrLedBoxEv(5, true)}},
      {&B::ID_CHECKBOX_FLG_FR_DIRECT_IND, K::CHECK, 1, {FrEv(0)}},
      {&B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN, K::CHECK, 1, {FrEv(1)}},
      {&B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS, K::CHECK, 1, {FrEv(2)}},
      // RedezoZazizod Button.
      {&B::ID_CHOICE16, K::CHOICE, 1, {LEDBUTTON_OP(TAB_SC_BUTTON, SCButtonTab, OnBTN_SC_SEL_ChoiceSelect)}},
      {&B::ID_CHOICE17, K::CHOICE, 1, {LEDBUTTON_OP(TAB_SC_BUTTON, SCButtonTab, OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect)}},
      {&B::ID_CHOICE18, K::CHOICE, 0, {}, Window::TRIGGER_TEXTS},
      {&B::ID_CHOICE19, K::CHOICE, 1, {LEDBUTTON_OP(TAB_SC_BUTTON, SCButtonTab, OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect)}},
      {&B::ID_CHOICE20, K::CHOICE, 0, {}, Window::TRIGGER_TEXTS},
      {&B::ID_CHECKBOX5, K::CHECK, 1, {}, Window::OPTION_RULES},
      {&B::ID_CHECKBOX6, K::CHECK, 1, {}, Window::OPTION_RULES},
      {&B::ID_CHECKBOX3, K::CHECK, 1, {}, Window::OPTION_RULES},
      // RedezoZazizod Led.
      {&B::ID_CHOICE32, K::CHOICE, 1, {ScLedEv(1)}},
      {&B::ID_CHOICE34, K::CHOICE, 1, {ScLedEv(2)}},
      {&B::ID_CHECKBOX_FLG_SC_FAILURE_IND, K::CHECK, 1, {ScLedEv(5)}},
      {&B::ID_CHECKBOX12, K::CHECK, 1, {}, Window::OPTION_RULES},
      {&B::ID_CHECKBOX33, K::CHECK, 1, {ScLedEv(3)}},
      {&B::ID_CHECKBOX30, K::CHECK, 1, {ScLedEv(4)}},
      // Generate New NMK.
      {&B::ID_CHOICE12, K::CHOICE, 1, {LEDBUTTON_OP(TAB_GEN_NEW_NMK, GenerateNewEncrypKeyTab, OnBTN_GEN_ENCRYP_SEL_ChoiceSelect)}},
      {&B::ID_CHOICE13, K::CHOICE, 1,
       {LEDBUTTON_OP(TAB_GEN_NEW_NMK, GenerateNewEncrypKeyTab, OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect)}},
      {&B::ID_CHOICE14, K::CHOICE, 0, {}, Window::TRIGGER_TEXTS},
      {&B::ID_CHECKBOX7, K::CHECK, 1, {LEDBUTTON_OP(TAB_GEN_NEW_NMK, GenerateNewEncrypKeyTab, EnableGenNewEncKeyControls)}},
      {&B::ID_CHECKBOX_POWER_LED_NMK_IND, K::CHECK, 1, {NmkLedBoxEv(8, true)}},
      {&B::ID_CHECKBOX_LED1_NMK_IND, K::CHECK, 0, {NmkLedBoxEv(1, false)}},
      {&B::ID_CHECKBOX_LED2_NMK_IND, K::CHECK, 1, {NmkLedBoxEv(2, true)}},
      {&B::ID_CHECKBOX_LED3_NMK_IND, K::CHECK, 0, {NmkLedBoxEv(3, false)}},
      {&B::ID_CHECKBOX_LED4_NMK_IND, K::CHECK, 1, {NmkLedBoxEv(4, true)}},
      {&B::ID_CHECKBOX_LED5_NMK_IND, K::CHECK, 1, {NmkLedBoxEv(5, true)}},
      // PLC Link Quality (the activity radio buttons and periods belong to the thresholds page's rules).
      {&B::ID_RADIOBUTTON1, K::RADIO, 1,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYPLCActIndSolidRadioButtonSelect)}},
      {&B::ID_RADIOBUTTON2, K::RADIO, 1,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYPLCActIndBlinkRadioButtonSelect)}},
      {&B::ID_RADIOBUTTON1, K::RADIO, 1,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYPLCActIndSolidRadioButtonSelect)}},
      {&B::ID_CHOICE44, K::CHOICE, 1,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect)}},
      {&B::ID_CHOICE43, K::CHOICE, 1,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect)}},
      {&B::ID_CHECKBOX14, K::CHECK, 1, {LEDBUTTON_OP(TAB_LINK_QTY, LinkQtyTab, OnQTYLinkIndCheckBoxClick)}},
      {&B::ID_CHECKBOX31, K::CHECK, 1, {LEDBUTTON_OP(TAB_LINK_QTY, LinkQtyTab, On_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick)}},
      // PLC Link Qty Thresholds: a threshold typed (within range: no correction), the level LED choices.
      {&B::ID_COMBOBOX1, K::TEXT, 1,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel1ChoiceTextUpdated)}},
      {&B::ID_COMBOBOX2, K::TEXT, 2,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel2ChoiceTextUpdated)}},
      {&B::ID_COMBOBOX3, K::TEXT, 3,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel3ChoiceTextUpdated)}},
      {&B::ID_COMBOBOX4, K::TEXT, 4,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel4ChoiceTextUpdated)}},
      {&B::ID_COMBOBOX5, K::TEXT, 5,
       {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYThresholdLevel5ChoiceTextUpdated)}},
      {&B::ID_CHOICE53, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel1Led1ChoiceSelect)}},
      {&B::ID_CHOICE50, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel2Led1ChoiceSelect)}},
      {&B::ID_CHOICE47, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel3Led1ChoiceSelect)}},
      {&B::ID_CHOICE57, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel4Led1ChoiceSelect)}},
      {&B::ID_CHOICE61, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel5Led1ChoiceSelect)}},
      {&B::ID_CHOICE52, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel1Led2ChoiceSelect)}},
      {&B::ID_CHOICE49, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel2Led2ChoiceSelect)}},
      {&B::ID_CHOICE46, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel3Led2ChoiceSelect)}},
      {&B::ID_CHOICE58, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel4Led2ChoiceSelect)}},
      {&B::ID_CHOICE62, K::CHOICE, 1, {LEDBUTTON_OP(TAB_LINK_QTY_THRESHOLDS, LinkQtyThresholdTab, OnQTYLevel5Led2ChoiceSelect)}},
      // Special Options.
      {&B::ID_CHECKBOX18, K::CHECK, 1, {LEDBUTTON_OP(TAB_SPECIAL_OPTIONS, SpecialOptionsTab, OnSpecialOptionsAllLedsOFFCheckboxClick)}},
      {&B::ID_CHECKBOX19, K::CHECK, 1, {LEDBUTTON_OP(TAB_SPECIAL_OPTIONS, SpecialOptionsTab, OnSpecialOptionsAllLedsONCheckboxClick)}},
  };
  return rows;
}

// The notifications of selecting each page (GPIO mapping last: the first page shown is already selected).
struct Selection {
  Tab::tE_Tab page;
  std::vector<Want> calls;
};
std::vector<Selection> Selections() {
  return {{Tab::TAB_GENERAL, {GeneralEv(0)}},
          {Tab::TAB_STANDBY_LED, {StandbyLedEv(0)}},
          {Tab::TAB_STANDBY_BUTTON, {}},
          {Tab::TAB_FACTORY_RESET, {FrEv(5)}},
          {Tab::TAB_SC_BUTTON, {}},
          {Tab::TAB_SC_LED, {ScLedEv(0)}},
          {Tab::TAB_GEN_NEW_NMK, {}},
          {Tab::TAB_LINK_QTY, {}},
          {Tab::TAB_LINK_QTY_THRESHOLDS, {ThresholdsEv(0)}},
          {Tab::TAB_SPECIAL_OPTIONS, {}},
          {Tab::TAB_GPIO_MAPPING, {GpioShown}}};
}

// Raises the control's own event as a user's choice or click does: the new selection or check state
// first, then the command event from the control.
void Raise(ButtonWnds& window, const Row& row) {
  wxWindow* control = window.FindPageControl(*row.id);
  ASSERT_NE(control, nullptr) << "no control " << *row.id;
  if (row.kind == Kind::CHOICE) {
    // A choice of the toolkit or, for a long list, one drawn by the program: both raise wxEVT_CHOICE.
    auto* choice = dynamic_cast<wxItemContainer*>(control);
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(dynamic_cast<wxChoice*>(control) || dynamic_cast<DrawnChoice*>(control));
    wxCommandEvent event(wxEVT_CHOICE, static_cast<int>(*row.id));
    if (row.value < static_cast<int>(choice->GetCount())) {
      choice->SetSelection(row.value);
      event.SetString(choice->GetString(row.value));
    }
    event.SetInt(row.value);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
  } else if (row.kind == Kind::RADIO) {
    auto* radio = dynamic_cast<wxRadioButton*>(control);
    ASSERT_NE(radio, nullptr);
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, static_cast<int>(*row.id));
    event.SetInt(1);
    event.SetEventObject(radio);
    radio->ProcessWindowEvent(event);
  } else if (row.kind == Kind::TEXT) {
    // The combo box (the thresholds' long lists are drawn by the program) raises its own text event.
    auto* combo = dynamic_cast<wxTextEntry*>(control);
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(dynamic_cast<wxComboBox*>(control) || dynamic_cast<DrawnComboBox*>(control));
    combo->ChangeValue("");
    combo->SetValue(wxString::Format("%d", row.value));
  } else {
    auto* box = dynamic_cast<wxCheckBox*>(control);
    ASSERT_NE(box, nullptr);
    box->SetValue(row.value != 0);
    wxCommandEvent event(wxEVT_CHECKBOX, static_cast<int>(*row.id));
    event.SetInt(row.value);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
  }
}

// What the routing called, from the window's seam.
struct Observed {
  Observed() {
    ButtonWnds::SetRouteObserverForTesting([this](const Call& c) {
      calls.push_back(c);
      if (log) log->push_back("call " + std::to_string(c.tab) + "(" + c.args + ")");
    });
  }
  ~Observed() { ButtonWnds::SetRouteObserverForTesting(nullptr); }
  std::vector<Call> calls;
  std::vector<std::string>* log = nullptr;
};

void ExpectCalls(const std::vector<Call>& seen, const std::vector<Want>& want, const std::string& what) {
  bool same = seen.size() == want.size();
  for (size_t i = 0; same && i < seen.size(); ++i) same = want[i].Matches(seen[i]);
  if (same) return;
  std::string w;
  for (const Want& x : want) w += "\n  " + x.name + "(" + x.args + ")";
  ADD_FAILURE() << what << ": the pages got" << Describe(seen) << "\nexpected" << (w.empty() ? " none" : w);
}

std::string Name(long id) { return "control " + std::to_string(id); }

class LedButtonRouting : public ::testing::Test {
 protected:
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }
  testsupport::DialogRecorder boxes;  // the pages' own questions and notes, all answered
};

// On the real pages of both families: each control reaches exactly the operations of its row, in
// order; page selection notifies exactly the pages that react to it.
TEST_F(LedButtonRouting, EveryControlReachesThePageOperationsOfItsRowOnRealPages) {
  struct Family {
    t_flash_type kind;
    uint32_t revision;
    const char* shot;
  };
  for (const Family& f : {Family{FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, "ledbutton_routing_k3"},
                          Family{FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev, "ledbutton_routing_k7"}}) {
    SCOPED_TRACE(f.shot);
    ledbuttontest::Opened rig(f.kind, f.revision);
    ASSERT_TRUE(rig.loaded);
    ASSERT_TRUE(rig.filled);
    ButtonWnds& window = *rig.window;
    ASSERT_EQ(window.GetTabHelpers().size(), 11u);
    Observed observed;
    settingstest::RunModal(window, [&] {
      // Opening the window shows the first page without telling it.
      EXPECT_TRUE(observed.calls.empty()) << Describe(observed.calls);
      int n = 0;
      for (const Row& row : Rows()) {
        observed.calls.clear();
        Raise(window, row);
        ExpectCalls(observed.calls, row.calls, "row " + std::to_string(n++) + " (" + Name(*row.id) + ")");
      }
      // A K3 image opens on "General" (it has nothing for the GPIO mapping): the selections start from
      // the first page for both families, moved to without telling any page.
      window.GetNotebook()->ChangeSelection(0);
      for (const Selection& s : Selections()) {
        observed.calls.clear();
        window.GetNotebook()->SetSelection(s.page);
        ASSERT_EQ(window.GetNotebook()->GetSelection(), s.page);
        ExpectCalls(observed.calls, s.calls, "selecting page " + std::to_string(s.page));
        if (s.page == Tab::TAB_FACTORY_RESET) settingstest::KeepScreenshot(&window, f.shot);
      }
      settingstest::Click(window.GetCancelButton());
    });
  }
}

// Recording pages (the Standby Button page a real one, to receive the LED options): the window's own
// effects of the rows: trigger texts and option rules of every page, the LED options collected from
// every page's LED getters before the Standby Button page gets them, nothing for the two dead boxes.
TEST_F(LedButtonRouting, WindowEffectsReachEveryPageAndTheStandbyButtonPageGetsTheCollectedLedOptions) {
  std::vector<std::string> log;
  std::vector<ledbuttontest::FakePage*> fakes(Tab::kTabCount, nullptr);
  ButtonWnds::SetPageFactoryForTesting([&](Tab::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
    if (tab == Tab::TAB_STANDBY_BUTTON) return ButtonWnds::DefaultPage(tab, isK7, w);
    auto* page = new ledbuttontest::FakePage("p" + std::to_string(tab), &log);
    fakes[tab] = page;
    return page;
  });
  for (t_flash_type kind : {FLASH_TYPE_K3_PARAMCONFIG, FLASH_TYPE_K7_PARAMCONFIG}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ledbuttontest::Opened rig(kind, kind == FLASH_TYPE_K7_PARAMCONFIG ? settingstest::kK7Rev : settingstest::kK3Rev);
    ASSERT_TRUE(rig.filled);
    ButtonWnds& window = *rig.window;
    // Bits of led_options set by three pages' getters: their sum is what the standby page gets.
    fakes[Tab::TAB_GENERAL]->bits["getLedOptions"] = 0x2;
    fakes[Tab::TAB_SC_LED]->bits["getLedOptions"] = 0x40000;
    fakes[Tab::TAB_SPECIAL_OPTIONS]->bits["getLedOptions"] = 0x8000;
    const std::string options = std::to_string(0x2 | 0x40000 | 0x8000);
    Observed observed;
    observed.log = &log;
    auto everyFake = [&](const std::string& what) {
      std::vector<std::string> out;
      for (int k = 0; k < Tab::kTabCount; ++k)
        if (k != Tab::TAB_STANDBY_BUTTON) out.push_back("p" + std::to_string(k) + "." + what);
      return out;
    };
    const char* ledGetters[] = {"getLedControl", "getLedOptions", "getLedTiming", "getLedTiming2", "getLedTiming3",
                                "getLedTiming4", "getLedOutputSel", "getLedQtyOutputSel", "getLedQtyThreshold",
                                "getLedQtyThreshold2", "getLedQtyThreshold3", "getLedQtyOutputSel2",
                                "getLedNewQtyThreshold1", "getLedNewQtyThreshold2", "getLedCtrlPowerAon",
                                "getLedCtrlStdbyAon", "getLedCtrlPowerOnPairingAon", "getLedFRIndConfigured",
                                "getLedNMKIndConfigured", "getLedctrPowerOnFrAON", "getLedDimming",
                                "getPeriodNoConnectInd"};
    settingstest::RunModal(window, [&] {
      for (const Row& row : Rows()) {
        const std::string what = Name(*row.id);
        log.clear();
        observed.calls.clear();
        Raise(window, row);
        switch (row.window) {
          case Window::TRIGGER_TEXTS:
            EXPECT_EQ(log, everyFake("UpdateTriggerText")) << what;
            break;
          case Window::OPTION_RULES: {
            // led_options from every page's getter, then every page's rules with it, then every text.
            std::vector<std::string> want = everyFake("getLedOptions");
            for (const std::string& s : everyFake("SpecialConsiderationSettings=" + options)) want.push_back(s);
            for (const std::string& s : everyFake("UpdateTriggerText")) want.push_back(s);
            EXPECT_EQ(log, want) << what;
            break;
          }
          case Window::LED_OPTIONS: {
            // Every LED getter of every page, pages in key order, before the one call with the sum.
            ASSERT_FALSE(log.empty()) << what;
            EXPECT_EQ(log.back(), "call 3(" + options + ")") << what;
            std::vector<std::string> optionsCalls;
            for (size_t i = 0; i + 1 < log.size(); ++i) {
              EXPECT_EQ(log[i].find("call"), std::string::npos) << what;
              if (log[i].find(".getLedOptions") != std::string::npos) optionsCalls.push_back(log[i]);
            }
            EXPECT_EQ(optionsCalls, everyFake("getLedOptions")) << what;
            for (const char* getter : ledGetters)
              for (const std::string& s : everyFake(getter))
                EXPECT_NE(std::find(log.begin(), log.end(), s), log.end()) << what << ": " << s;
            for (const std::string& s : log) EXPECT_EQ(s.find(".getButton"), std::string::npos) << what << ": " << s;
            break;
          }
          case Window::NONE:
          case Window::PERIOD_FIELDS:
            // Nothing on the recording pages: the page operations need the pages' own classes.
            for (const std::string& s : log) EXPECT_EQ(s.find("call"), 0u) << what << ": " << s;
            break;
        }
      }
      settingstest::Click(window.GetCancelButton());
    });
  }
}

// "Power Led blinks during Factory Reset" enables both period fields while checked; the dead boxes
// leave them alone.
TEST_F(LedButtonRouting, PowerLedBlinksDuringFactoryResetEnablesThePeriodFields) {
  ledbuttontest::Opened rig(FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev);
  ASSERT_TRUE(rig.filled);
  auto* on = rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL2);
  auto* off = rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL3);
  for (int checked : {1, 0, 1, 0}) {
    Raise(*rig.window, Row{&B::ID_CHECKBOX36, Kind::CHECK, checked, {}});
    EXPECT_EQ(on->IsEnabled(), checked != 0);
    EXPECT_EQ(off->IsEnabled(), checked != 0);
    for (const long* dead : {&B::ID_CHECKBOX10, &B::ID_CHECKBOX15}) {
      Raise(*rig.window, Row{dead, Kind::CHECK, 1 - checked, {}});
      EXPECT_EQ(on->IsEnabled(), checked != 0);
    }
  }
}

// The routed operations run on the real pages: the Special Options pair keeps itself exclusive, and
// the Factory Reset page refuses a second special option, as their clicks come in.
TEST_F(LedButtonRouting, RealPagesReactToTheirRoutedClicks) {
  ledbuttontest::Opened rig(FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev);
  ASSERT_TRUE(rig.filled);
  auto* off = rig.ctl<wxCheckBox>(B::ID_CHECKBOX18);
  auto* on = rig.ctl<wxCheckBox>(B::ID_CHECKBOX19);
  Raise(*rig.window, Row{&B::ID_CHECKBOX19, Kind::CHECK, 0, {}});
  Raise(*rig.window, Row{&B::ID_CHECKBOX18, Kind::CHECK, 1, {}});
  EXPECT_FALSE(on->GetValue());
  EXPECT_FALSE(on->IsEnabled());
  Raise(*rig.window, Row{&B::ID_CHECKBOX18, Kind::CHECK, 0, {}});
  EXPECT_TRUE(on->IsEnabled());
  Raise(*rig.window, Row{&B::ID_CHECKBOX19, Kind::CHECK, 1, {}});
  EXPECT_FALSE(off->IsEnabled());

  for (const long* id : {&B::ID_CHECKBOX_FLG_FR_DIRECT_IND, &B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN,
                         &B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS})
    rig.ctl<wxCheckBox>(*id)->SetValue(false);
  boxes.shown.clear();
  Raise(*rig.window, Row{&B::ID_CHECKBOX_FLG_FR_DIRECT_IND, Kind::CHECK, 1, {}});
  EXPECT_TRUE(boxes.shown.empty());
  Raise(*rig.window, Row{&B::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS, Kind::CHECK, 1, {}});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, "Only one option must be selected!");
}

// Only the pages with helpers get anything: the LED4 fan-out reaches General and GPIO mapping alone.
TEST_F(LedButtonRouting, APageWithoutAHelperGetsNothing) {
  const std::set<int> withHelper = {Tab::TAB_GPIO_MAPPING, Tab::TAB_GENERAL};
  ButtonWnds::SetPageFactoryForTesting([&](Tab::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
    return withHelper.count(tab) ? ButtonWnds::DefaultPage(tab, isK7, w) : nullptr;
  });
  ledbuttontest::Opened rig(FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev);
  ASSERT_TRUE(rig.filled);
  ASSERT_EQ(rig.window->GetTabHelpers().size(), 2u);
  Observed observed;
  Raise(*rig.window, Row{&B::ID_CHOICE_LED4_LINKTOGPIO, Kind::CHOICE, 1, {}});
  ExpectCalls(observed.calls, {GeneralLed4(true), GpioLedEv(4)}, "LED4 with two pages");
  for (const Row& row : Rows()) {
    observed.calls.clear();
    Raise(*rig.window, row);
    std::vector<Want> kept;
    for (const Want& w : row.calls)
      if (withHelper.count(w.tab)) kept.push_back(w);
    ExpectCalls(observed.calls, kept, Name(*row.id));
  }
  for (const Selection& s : Selections()) {
    observed.calls.clear();
    rig.window->GetNotebook()->SetSelection(s.page);
    std::vector<Want> kept;
    for (const Want& w : s.calls)
      if (withHelper.count(w.tab)) kept.push_back(w);
    ExpectCalls(observed.calls, kept, "selecting page " + std::to_string(s.page));
  }
}

// Without an image (or one the registry does not know) the window has no helper: selecting pages,
// and any event a control could raise, changes nothing.
TEST_F(LedButtonRouting, BeforeAnyImageNothingHappens) {
  std::vector<std::string> log;
  int made = 0;
  ButtonWnds::SetPageFactoryForTesting([&](Tab::tE_Tab tab, bool, ButtonWnds&) -> BtnLedTabBase* {
    ++made;
    return new ledbuttontest::FakePage("p" + std::to_string(tab), &log);
  });
  ButtonsHelper helper;  // no container
  ButtonWnds window(nullptr, &helper);
  EXPECT_FALSE(helper.UpdateView());
  Observed observed;
  settingstest::RunModal(window, [&] {
    for (const Selection& s : Selections()) {
      window.GetNotebook()->SetSelection(s.page);
      EXPECT_EQ(window.GetNotebook()->GetSelection(), s.page);
    }
    for (const Row& row : Rows())
      if (row.window != Window::PERIOD_FIELDS) Raise(window, row);
    for (int k = 0; k < Tab::kTabCount; ++k) EXPECT_FALSE(window.GetNotebook()->GetPage(k)->IsEnabled());
    settingstest::Click(window.GetCancelButton());
  });
  EXPECT_TRUE(observed.calls.empty()) << Describe(observed.calls);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(window.GetTabHelpers().empty());
  EXPECT_TRUE(boxes.shown.empty());
}

#ifdef __WXGTK__
// A press on the GTK spin button itself, as the user's click on its arrow does.
bool PressSpin(wxSpinButton* spin, bool up) {
  using SpinFn = void (*)(void*, int, double);
  static const auto spinFn = reinterpret_cast<SpinFn>(dlsym(RTLD_DEFAULT, "gtk_spin_button_spin"));
  if (!spinFn || !spin->GetHandle()) return false;
  spinFn(spin->GetHandle(), up ? 0 /* GTK_SPIN_STEP_FORWARD */ : 1 /* GTK_SPIN_STEP_BACKWARD */, 1.0);
  return true;
}
#endif

// Every press of the period spin buttons steps its own field, far past the spin buttons' own range
// (a GTK spin button raises nothing at its ends); the spin buttons' positions mean nothing.
TEST_F(LedButtonRouting, EveryPressOfThePeriodSpinButtonsStepsItsField) {
  ledbuttontest::Opened rig(FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev);
  ASSERT_TRUE(rig.filled);
  auto* on = rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL2);
  auto* off = rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL3);
  auto* spinOn = rig.ctl<wxSpinButton>(B::ID_SPINBUTTON3);
  auto* spinOff = rig.ctl<wxSpinButton>(B::ID_SPINBUTTON4);
  const int range = spinOn->GetMax() - spinOn->GetMin();
  settingstest::RunModal(*rig.window, [&] {
    rig.window->GetNotebook()->SetSelection(Tab::TAB_GENERAL);
    for (const auto& pair : {std::make_pair(spinOn, on), std::make_pair(spinOff, off)}) {
      wxSpinButton* spin = pair.first;
      wxTextCtrl* field = pair.second;
      wxTextCtrl* other = field == on ? off : on;
      const wxString otherText = other->GetValue();
      field->ChangeValue("0");
      const int presses = range + 20;
      auto press = [&](bool up) {
#ifdef __WXGTK__
        ASSERT_TRUE(PressSpin(spin, up));
#else
        wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
        event.SetEventObject(spin);
        spin->ProcessWindowEvent(event);
#endif
      };
      for (int i = 0; i < presses; ++i) press(true);
      EXPECT_EQ(field->GetValue(), wxString::Format("%d", presses * 10));
      for (int i = 0; i < presses - 3; ++i) press(false);
      EXPECT_EQ(field->GetValue(), "30");
      for (int i = 0; i < 5; ++i) press(false);
      EXPECT_EQ(field->GetValue(), "0");
      press(true);
      EXPECT_EQ(field->GetValue(), "10");
      EXPECT_EQ(other->GetValue(), otherText);
    }
    settingstest::KeepScreenshot(rig.window.get(), "ledbutton_routing_period_spins");
    settingstest::Click(rig.window->GetCancelButton());
  });
}

}  // namespace
