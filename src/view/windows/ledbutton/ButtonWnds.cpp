/*
 * Builds the "Leds and Buttons" window: a notebook of page panels whose controls are made only
 * when a page is first shown, filled or asked for, from per-page row tables read once for all
 * windows. Until a page is made, helpers reach its controls through pending wrappers
 * (PendingWrapper, WrapBox) that record items, text, radio groups and box membership;
 * BuildPageControls then makes the page and attaches each pending wrapper and box to its real
 * window. UpdateUI creates the page helpers, reads and fills the registers and keeps what the
 * controls give right after the fill; GetUIValues saves against that snapshot. OK asks about
 * overlapping button times and runs the integrity check before the frame's save.
 */
#include "ButtonWnds.h"

#include <algorithm>
#include <iterator>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "ButtonRegisterSet.h"
#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "FactoryResetTab.h"
#include "GPIOMappingTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "GeneralTab.h"
#include "KeptRegistersPage.h"
#include "LedButtonRules.h"
#include "LinkQtyTab.h"
#include "LinkQtyThresholdTabK7.h"
#include "OverlapTimesOnButtonPressedChecker.h"
#include "SCButtonTab.h"
#include "SCLedTab.h"
#include "SpecialOptionsTab.h"
#include "StandbyButtonTab.h"
#include "StandbyLedTab.h"
#include "common_ui.h"
#include "utils.h"

// Each identifier is drawn from wxNewId during the program's dynamic initialization, so it stays
// the same for every window made in one run. The page tables, PageOf, FindBuiltControl and the
// pending wrappers all look controls up by these values.
const long ButtonWnds::ID_NOTEBOOK1 = wxNewId();
const long ButtonWnds::ID_PANEL_GPIO_MAPPING = wxNewId();
const long ButtonWnds::ID_PANEL6 = wxNewId();
const long ButtonWnds::ID_PANEL9 = wxNewId();
const long ButtonWnds::ID_PANEL2 = wxNewId();
const long ButtonWnds::ID_PANEL4 = wxNewId();
const long ButtonWnds::ID_PANEL10 = wxNewId();
const long ButtonWnds::ID_PANEL5 = wxNewId();
const long ButtonWnds::ID_PANEL3 = wxNewId();
const long ButtonWnds::ID_PANEL7 = wxNewId();
const long ButtonWnds::ID_PANEL11 = wxNewId();
const long ButtonWnds::ID_PANEL8 = wxNewId();
const long ButtonWnds::ID_SCROLLEDWINDOW1 = wxNewId();
const long ButtonWnds::ID_SCROLLEDWINDOW3 = wxNewId();
const long ButtonWnds::ID_CHECKBOX36 = wxNewId();
const long ButtonWnds::ID_STATICTEXT129 = wxNewId();
const long ButtonWnds::ID_TEXTCTRL2 = wxNewId();
const long ButtonWnds::ID_SPINBUTTON3 = wxNewId();
const long ButtonWnds::ID_STATICTEXT131 = wxNewId();
const long ButtonWnds::ID_TEXTCTRL3 = wxNewId();
const long ButtonWnds::ID_SPINBUTTON4 = wxNewId();
const long ButtonWnds::ID_STATICTEXT128 = wxNewId();
const long ButtonWnds::ID_STATICTEXT98 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED1_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT97 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED2_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT103 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED4_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT96 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED3_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT49 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED6_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT109 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED5_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT119 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED7_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT110 = wxNewId();
const long ButtonWnds::ID_STATICTEXT99 = wxNewId();
const long ButtonWnds::ID_CHOICE_BUTTON2_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT100 = wxNewId();
const long ButtonWnds::ID_CHOICE_BUTTON1_LINKTOGPIO = wxNewId();
const long ButtonWnds::ID_STATICTEXT47 = wxNewId();
const long ButtonWnds::ID_CHOICE28 = wxNewId();
const long ButtonWnds::ID_STATICTEXT94 = wxNewId();
const long ButtonWnds::ID_CHOICE65 = wxNewId();
const long ButtonWnds::ID_CHECKBOX11 = wxNewId();
const long ButtonWnds::ID_STATICTEXT6 = wxNewId();
const long ButtonWnds::ID_COMBOBOX6 = wxNewId();
const long ButtonWnds::ID_STATICTEXT10 = wxNewId();
const long ButtonWnds::ID_STATICTEXT92 = wxNewId();
const long ButtonWnds::ID_COMBOBOX7 = wxNewId();
const long ButtonWnds::ID_STATICTEXT93 = wxNewId();
const long ButtonWnds::ID_CHECKBOX9 = wxNewId();
const long ButtonWnds::ID_CHECKBOX10 = wxNewId();
const long ButtonWnds::ID_CHECKBOX15 = wxNewId();
const long ButtonWnds::ID_STATICTEXT130 = wxNewId();
const long ButtonWnds::ID_STATICTEXT132 = wxNewId();
const long ButtonWnds::ID_CHECKBOX13 = wxNewId();
const long ButtonWnds::ID_STATICTEXT56 = wxNewId();
const long ButtonWnds::ID_CHOICE37 = wxNewId();
const long ButtonWnds::ID_STATICTEXT18 = wxNewId();
const long ButtonWnds::ID_STATICTEXT33 = wxNewId();
const long ButtonWnds::ID_STATICTEXT20 = wxNewId();
const long ButtonWnds::ID_STATICTEXT95 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED_ETH_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND = wxNewId();
const long ButtonWnds::ID_STATICTEXT44 = wxNewId();
const long ButtonWnds::ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN = wxNewId();
const long ButtonWnds::ID_LEDS_OUT_OF_DIMMING_ON_LINK_BUTTON_PUSH_CHECKBOX = wxNewId();
const long ButtonWnds::ID_LEDS_OUT_OF_DIMMING_ON_ETH_LINK_UP_CHECKBOX = wxNewId();
const long ButtonWnds::ID_STATICTEXT40 = wxNewId();
const long ButtonWnds::ID_CHOICE21 = wxNewId();
const long ButtonWnds::ID_STATICTEXT41 = wxNewId();
const long ButtonWnds::ID_COMBOBOX8 = wxNewId();
const long ButtonWnds::ID_STATICTEXT42 = wxNewId();
const long ButtonWnds::ID_COMBOBOX9 = wxNewId();
const long ButtonWnds::ID_STATICTEXT80 = wxNewId();
const long ButtonWnds::ID_CHECKBOX32 = wxNewId();
const long ButtonWnds::ID_CHECKBOX4 = wxNewId();
const long ButtonWnds::ID_STATICTEXT43 = wxNewId();
const long ButtonWnds::ID_CHOICE24 = wxNewId();
const long ButtonWnds::ID_STATICTEXT79 = wxNewId();
const long ButtonWnds::ID_STATICTEXTWARNMSG_STDBY_LED = wxNewId();
const long ButtonWnds::ID_STATICTEXT1 = wxNewId();
const long ButtonWnds::ID_CHOICE1 = wxNewId();
const long ButtonWnds::ID_STATICTEXT2 = wxNewId();
const long ButtonWnds::ID_CHOICE2 = wxNewId();
const long ButtonWnds::ID_CHECKBOX16 = wxNewId();
const long ButtonWnds::ID_STATICTEXT3 = wxNewId();
const long ButtonWnds::ID_CHOICE3 = wxNewId();
const long ButtonWnds::ID_STATICTEXT25 = wxNewId();
const long ButtonWnds::ID_CHOICE4 = wxNewId();
const long ButtonWnds::ID_STATICTEXT90 = wxNewId();
const long ButtonWnds::ID_STATICTEXT31 = wxNewId();
const long ButtonWnds::ID_CHECKBOX17 = wxNewId();
const long ButtonWnds::ID_STATICTEXT4 = wxNewId();
const long ButtonWnds::ID_CHOICE5 = wxNewId();
const long ButtonWnds::ID_STATICTEXT26 = wxNewId();
const long ButtonWnds::ID_CHOICE6 = wxNewId();
const long ButtonWnds::ID_STATICTEXT5 = wxNewId();
const long ButtonWnds::ID_STATICTEXT32 = wxNewId();
const long ButtonWnds::ID_CHECKBOX1 = wxNewId();
const long ButtonWnds::ID_CHECKBOX2 = wxNewId();
const long ButtonWnds::ID_CHECKBOX8 = wxNewId();
const long ButtonWnds::ID_STATICTEXT7 = wxNewId();
const long ButtonWnds::ID_STATICTEXT8 = wxNewId();
const long ButtonWnds::ID_CHOICE8 = wxNewId();
const long ButtonWnds::ID_STATICTEXT9 = wxNewId();
const long ButtonWnds::ID_CHOICE9 = wxNewId();
const long ButtonWnds::ID_STATICTEXT23 = wxNewId();
const long ButtonWnds::ID_CHOICE10 = wxNewId();
const long ButtonWnds::ID_STATICTEXT37 = wxNewId();
const long ButtonWnds::ID_STATICTEXT30 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_POWER_LED_FR_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_POWERLED_BEHAVIOR_FR_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED1_FR_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED1_BEHAVIOR_FR_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED2_FR_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED2_BEHAVIOR_FR_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED3_FR_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED3_BEHAVIOR_FR_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED4_FR_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED4_BEHAVIOR_FR_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED5_FR_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED5_BEHAVIOR_FR_IND = wxNewId();
const long ButtonWnds::ID_STATICTEXT_FR_IND_LED = wxNewId();
const long ButtonWnds::ID_CHOICE25 = wxNewId();
const long ButtonWnds::ID_STATICTEXT45 = wxNewId();
const long ButtonWnds::ID_CHOICE26 = wxNewId();
const long ButtonWnds::ID_STATICTEXT116 = wxNewId();
const long ButtonWnds::ID_STATICTEXT46 = wxNewId();
const long ButtonWnds::ID_CHOICE27 = wxNewId();
const long ButtonWnds::ID_STATICTEXT115 = wxNewId();
const long ButtonWnds::ID_CHOICE60 = wxNewId();
const long ButtonWnds::ID_STATICTEXT111 = wxNewId();
const long ButtonWnds::ID_CHOICE51 = wxNewId();
const long ButtonWnds::ID_STATICTEXT112 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FLG_FR_DIRECT_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS = wxNewId();
const long ButtonWnds::ID_STATICTEXT15 = wxNewId();
const long ButtonWnds::ID_STATICTEXT16 = wxNewId();
const long ButtonWnds::ID_CHOICE16 = wxNewId();
const long ButtonWnds::ID_STATICTEXT17 = wxNewId();
const long ButtonWnds::ID_CHOICE17 = wxNewId();
const long ButtonWnds::ID_STATICTEXT22 = wxNewId();
const long ButtonWnds::ID_CHOICE18 = wxNewId();
const long ButtonWnds::ID_STATICTEXT38 = wxNewId();
const long ButtonWnds::ID_STATICTEXT28 = wxNewId();
const long ButtonWnds::ID_STATICTEXT19 = wxNewId();
const long ButtonWnds::ID_CHOICE19 = wxNewId();
const long ButtonWnds::ID_STATICTEXT21 = wxNewId();
const long ButtonWnds::ID_CHOICE20 = wxNewId();
const long ButtonWnds::ID_STATICTEXT39 = wxNewId();
const long ButtonWnds::ID_STATICTEXT27 = wxNewId();
const long ButtonWnds::ID_CHECKBOX5 = wxNewId();
const long ButtonWnds::ID_CHECKBOX6 = wxNewId();
const long ButtonWnds::ID_CHECKBOX3 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE = wxNewId();
const long ButtonWnds::ID_CHECKBOX_UKE_SAME_NET = wxNewId();
const long ButtonWnds::ID_STATICTEXT11 = wxNewId();
const long ButtonWnds::ID_STATICTEXT12 = wxNewId();
const long ButtonWnds::ID_CHOICE12 = wxNewId();
const long ButtonWnds::ID_STATICTEXT13 = wxNewId();
const long ButtonWnds::ID_CHOICE13 = wxNewId();
const long ButtonWnds::ID_STATICTEXT24 = wxNewId();
const long ButtonWnds::ID_CHOICE14 = wxNewId();
const long ButtonWnds::ID_STATICTEXT36 = wxNewId();
const long ButtonWnds::ID_STATICTEXT29 = wxNewId();
const long ButtonWnds::ID_CHECKBOX7 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_POWER_LED_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_POWER_LED_BEHAVIOR_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED1_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED1_BEHAVIOR_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED2_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED2_BEHAVIOR_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED3_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED3_BEHAVIOR_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED4_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED4_BEHAVIOR_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED5_NMK_IND = wxNewId();
const long ButtonWnds::ID_CHOICE_LED5_BEHAVIOR_NMK_IND = wxNewId();
const long ButtonWnds::ID_STATICTEXT_GEN_NMK_LED_CHOICE = wxNewId();
const long ButtonWnds::ID_CHOICE30 = wxNewId();
const long ButtonWnds::ID_STATICTEXT50 = wxNewId();
const long ButtonWnds::ID_CHOICE31 = wxNewId();
const long ButtonWnds::ID_STATICTEXT118 = wxNewId();
const long ButtonWnds::ID_STATICTEXT51 = wxNewId();
const long ButtonWnds::ID_CHOICE33 = wxNewId();
const long ButtonWnds::ID_STATICTEXT117 = wxNewId();
const long ButtonWnds::ID_CHOICE64 = wxNewId();
const long ButtonWnds::ID_STATICTEXT113 = wxNewId();
const long ButtonWnds::ID_CHOICE56 = wxNewId();
const long ButtonWnds::ID_STATICTEXT114 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD = wxNewId();
const long ButtonWnds::ID_CHOICE7 = wxNewId();
const long ButtonWnds::ID_CHOICE15 = wxNewId();
const long ButtonWnds::ID_CHOICE11 = wxNewId();
const long ButtonWnds::ID_STATICTEXT52 = wxNewId();
const long ButtonWnds::ID_CHOICE32 = wxNewId();
const long ButtonWnds::ID_STATICTEXT53 = wxNewId();
const long ButtonWnds::ID_CHOICE34 = wxNewId();
const long ButtonWnds::ID_STATICTEXT54 = wxNewId();
const long ButtonWnds::ID_CHOICE35 = wxNewId();
const long ButtonWnds::ID_STATICTEXT83 = wxNewId();
const long ButtonWnds::ID_STATICTEXT55 = wxNewId();
const long ButtonWnds::ID_CHOICE36 = wxNewId();
const long ButtonWnds::ID_STATICTEXT84 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FLG_SC_FAILURE_IND = wxNewId();
const long ButtonWnds::ID_CHECKBOX_FLG_SC_FAILURE_BLINK_IND = wxNewId();
const long ButtonWnds::ID_STATICTEXT105 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED_SC_ON_FAIL = wxNewId();
const long ButtonWnds::ID_STATICTEXT106 = wxNewId();
const long ButtonWnds::ID_CHOICE_LED_SC_FAIL_TIME_ACTIVE = wxNewId();
const long ButtonWnds::ID_CHECKBOX12 = wxNewId();
const long ButtonWnds::ID_CHECKBOX28 = wxNewId();
const long ButtonWnds::ID_CHECKBOX33 = wxNewId();
const long ButtonWnds::ID_CHECKBOX30 = wxNewId();
const long ButtonWnds::ID_STATICTEXT14 = wxNewId();
const long ButtonWnds::ID_CHOICE42 = wxNewId();
const long ButtonWnds::ID_STATICTEXT75 = wxNewId();
const long ButtonWnds::ID_CHECKBOX29 = wxNewId();
const long ButtonWnds::ID_CHECKBOX34 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_LED_PWR_ON_PAIRING = wxNewId();
const long ButtonWnds::ID_STATICTEXT101 = wxNewId();
const long ButtonWnds::ID_COMBOBOX10 = wxNewId();
const long ButtonWnds::ID_STATICTEXT107 = wxNewId();
const long ButtonWnds::ID_STATICTEXT102 = wxNewId();
const long ButtonWnds::ID_COMBOBOX11 = wxNewId();
const long ButtonWnds::ID_STATICTEXT108 = wxNewId();
const long ButtonWnds::ID_RADIOBUTTON1 = wxNewId();
const long ButtonWnds::ID_RADIOBUTTON2 = wxNewId();
const long ButtonWnds::ID_STATICTEXT61 = wxNewId();
const long ButtonWnds::ID_STATICTEXT59 = wxNewId();
const long ButtonWnds::ID_CHOICE40 = wxNewId();
const long ButtonWnds::ID_STATICTEXT63 = wxNewId();
const long ButtonWnds::ID_CHOICE44 = wxNewId();
const long ButtonWnds::ID_STATICTEXT104 = wxNewId();
const long ButtonWnds::ID_STATICTEXT62 = wxNewId();
const long ButtonWnds::ID_CHOICE43 = wxNewId();
const long ButtonWnds::ID_STATICTEXT57 = wxNewId();
const long ButtonWnds::ID_CHECKBOX14 = wxNewId();
const long ButtonWnds::ID_STATICTEXT60 = wxNewId();
const long ButtonWnds::ID_CHOICE41 = wxNewId();
const long ButtonWnds::ID_CHECKBOX31 = wxNewId();
const long ButtonWnds::ID_STATICTEXT76 = wxNewId();
const long ButtonWnds::ID_CHOICE55 = wxNewId();
const long ButtonWnds::ID_STATICTEXT120 = wxNewId();
const long ButtonWnds::ID_CHOICE66 = wxNewId();
const long ButtonWnds::ID_STATICTEXT121 = wxNewId();
const long ButtonWnds::ID_STATICTEXT123 = wxNewId();
const long ButtonWnds::ID_CHOICE68 = wxNewId();
const long ButtonWnds::ID_STATICTEXT124 = wxNewId();
const long ButtonWnds::ID_STATICTEXT70 = wxNewId();
const long ButtonWnds::ID_COMBOBOX1 = wxNewId();
const long ButtonWnds::ID_STATICTEXT72 = wxNewId();
const long ButtonWnds::ID_CHOICE53 = wxNewId();
const long ButtonWnds::ID_STATICTEXT71 = wxNewId();
const long ButtonWnds::ID_CHOICE52 = wxNewId();
const long ButtonWnds::ID_STATICTEXT58 = wxNewId();
const long ButtonWnds::ID_CHOICE22 = wxNewId();
const long ButtonWnds::ID_STATICTEXT34 = wxNewId();
const long ButtonWnds::ID_CHOICE38 = wxNewId();
const long ButtonWnds::ID_STATICTEXT67 = wxNewId();
const long ButtonWnds::ID_COMBOBOX2 = wxNewId();
const long ButtonWnds::ID_STATICTEXT69 = wxNewId();
const long ButtonWnds::ID_CHOICE50 = wxNewId();
const long ButtonWnds::ID_STATICTEXT68 = wxNewId();
const long ButtonWnds::ID_CHOICE49 = wxNewId();
const long ButtonWnds::ID_STATICTEXT73 = wxNewId();
const long ButtonWnds::ID_CHOICE23 = wxNewId();
const long ButtonWnds::ID_STATICTEXT35 = wxNewId();
const long ButtonWnds::ID_CHOICE39 = wxNewId();
const long ButtonWnds::ID_STATICTEXT64 = wxNewId();
const long ButtonWnds::ID_COMBOBOX3 = wxNewId();
const long ButtonWnds::ID_STATICTEXT66 = wxNewId();
const long ButtonWnds::ID_CHOICE47 = wxNewId();
const long ButtonWnds::ID_STATICTEXT65 = wxNewId();
const long ButtonWnds::ID_CHOICE46 = wxNewId();
const long ButtonWnds::ID_STATICTEXT74 = wxNewId();
const long ButtonWnds::ID_CHOICE29 = wxNewId();
const long ButtonWnds::ID_STATICTEXT48 = wxNewId();
const long ButtonWnds::ID_CHOICE54 = wxNewId();
const long ButtonWnds::ID_STATICTEXT77 = wxNewId();
const long ButtonWnds::ID_COMBOBOX4 = wxNewId();
const long ButtonWnds::ID_STATICTEXT78 = wxNewId();
const long ButtonWnds::ID_CHOICE57 = wxNewId();
const long ButtonWnds::ID_STATICTEXT81 = wxNewId();
const long ButtonWnds::ID_CHOICE58 = wxNewId();
const long ButtonWnds::ID_STATICTEXT85 = wxNewId();
const long ButtonWnds::ID_CHOICE45 = wxNewId();
const long ButtonWnds::ID_STATICTEXT82 = wxNewId();
const long ButtonWnds::ID_CHOICE59 = wxNewId();
const long ButtonWnds::ID_STATICTEXT86 = wxNewId();
const long ButtonWnds::ID_COMBOBOX5 = wxNewId();
const long ButtonWnds::ID_STATICTEXT87 = wxNewId();
const long ButtonWnds::ID_CHOICE61 = wxNewId();
const long ButtonWnds::ID_STATICTEXT88 = wxNewId();
const long ButtonWnds::ID_CHOICE62 = wxNewId();
const long ButtonWnds::ID_STATICTEXT91 = wxNewId();
const long ButtonWnds::ID_CHOICE48 = wxNewId();
const long ButtonWnds::ID_STATICTEXT89 = wxNewId();
const long ButtonWnds::ID_CHOICE63 = wxNewId();
const long ButtonWnds::ID_CHECKBOX18 = wxNewId();
const long ButtonWnds::ID_CHECKBOX19 = wxNewId();
const long ButtonWnds::ID_CHECKBOX20 = wxNewId();
const long ButtonWnds::ID_CHECKBOX22 = wxNewId();
const long ButtonWnds::ID_CHECKBOX23 = wxNewId();
const long ButtonWnds::ID_CHECKBOX24 = wxNewId();
const long ButtonWnds::ID_CHECKBOX25 = wxNewId();
const long ButtonWnds::ID_CHECKBOX26 = wxNewId();
const long ButtonWnds::ID_CHECKBOX27 = wxNewId();
const long ButtonWnds::ID_CHECKBOX21 = wxNewId();
const long ButtonWnds::ID_CHECKBOX35 = wxNewId();
const long ButtonWnds::ID_CHECKBOX_CCO_15S_IND = wxNewId();

namespace {

using ledbutton::ControlRow;

// There is one factory for the whole program, made on first use. SetPageFactoryForTesting replaces
// it, and while it tests false CreateTabHelpers falls back on DefaultPage.
ButtonWnds::PageFactory& Factory() {
  static ButtonWnds::PageFactory factory;
  return factory;
}

// The panel identifier is held by address because the identifiers only get their values from
// wxNewId at dynamic initialization. The value is therefore read when a window is made, not when
// this table is set up.
struct PageSpec {
  const long* panel;
  const char* label;
};
// Key order.
const PageSpec kPages[LedButtonPages::kTabCount] = {
    {&ButtonWnds::ID_PANEL_GPIO_MAPPING, "GPIO mapping"},
    {&ButtonWnds::ID_PANEL6, "General"},
    {&ButtonWnds::ID_PANEL9, "Standby Led"},
    {&ButtonWnds::ID_PANEL2, "Standby Button"},
    {&ButtonWnds::ID_PANEL4, "Factory Reset"},
    {&ButtonWnds::ID_PANEL10, "RedezoZazizod Button"},
    {&ButtonWnds::ID_PANEL5, "RedezoZazizod Led"},
    {&ButtonWnds::ID_PANEL3, "Generate New NMK"},
    {&ButtonWnds::ID_PANEL7, "PLC Link Quality"},
    {&ButtonWnds::ID_PANEL11, "PLC Link Qty Thresholds"},
    {&ButtonWnds::ID_PANEL8, "Special Options"},
};

// The order in which the helpers are created.
const LedButtonPages::tE_Tab kCreationOrder[LedButtonPages::kTabCount] = {
    LedButtonPages::TAB_SPECIAL_OPTIONS,  LedButtonPages::TAB_GENERAL,      LedButtonPages::TAB_STANDBY_BUTTON,
    LedButtonPages::TAB_STANDBY_LED,      LedButtonPages::TAB_FACTORY_RESET, LedButtonPages::TAB_GEN_NEW_NMK,
    LedButtonPages::TAB_SC_BUTTON,        LedButtonPages::TAB_SC_LED,       LedButtonPages::TAB_LINK_QTY,
    LedButtonPages::TAB_LINK_QTY_THRESHOLDS, LedButtonPages::TAB_GPIO_MAPPING};

// The rows of each page, in key order; the pages without a helper of their own have none yet.
std::vector<ControlRow> PageRows(LedButtonPages::tE_Tab tab) {
  // Each page's rows come from its helper class's static Rows. That lets the table and its index
  // exist before any helper or control does.
  switch (tab) {
    case LedButtonPages::TAB_GPIO_MAPPING:
      return GPIOMappingTab::Rows();
    case LedButtonPages::TAB_GENERAL:
      return GeneralTab::Rows();
    case LedButtonPages::TAB_STANDBY_LED:
      return StandbyLedTab::Rows();
    case LedButtonPages::TAB_STANDBY_BUTTON:
      return StandbyButtonTab::Rows();
    case LedButtonPages::TAB_FACTORY_RESET:
      return FactoryResetTab::Rows();
    case LedButtonPages::TAB_SC_BUTTON:
      return SCButtonTab::Rows();
    case LedButtonPages::TAB_GEN_NEW_NMK:
      return GenerateNewEncrypKeyTab::Rows();
    case LedButtonPages::TAB_SC_LED:
      return SCLedTab::Rows();
    case LedButtonPages::TAB_LINK_QTY:
      return LinkQtyTab::Rows();
    case LedButtonPages::TAB_LINK_QTY_THRESHOLDS:
      return LinkQtyThresholdTab::Rows();
    case LedButtonPages::TAB_SPECIAL_OPTIONS:
      return SpecialOptionsTab::Rows();
    default:
      return {};
  }
}

// A page's table and what it makes, read once for all windows.
struct PageTable {
  // The index is built over the rows held in the same entry. Its entries reach their row through a
  // pointer (row->kind in PendingWrapper).
  std::vector<ControlRow> rows;
  ledbutton::RowIndex index;
};

const PageTable& Table(LedButtonPages::tE_Tab tab) {
  // Built on the first call from any window and kept for the program's run; C++ runs the
  // initializer of a function-local static once. The tab must lie in 0..kTabCount-1, because
  // tables[tab] is not range-checked.
  static const std::vector<PageTable> tables = [] {
    std::vector<PageTable> out(LedButtonPages::kTabCount);
    for (int k = 0; k < LedButtonPages::kTabCount; ++k) {
      out[k].rows = PageRows(static_cast<LedButtonPages::tE_Tab>(k));
      out[k].index = ledbutton::IndexRows(out[k].rows);
    }
    return out;
  }();
  return tables[tab];
}

// The page whose table makes the window of that identifier (the first in key order), or -1.
int PageOf(long id) {
  // Pages are scanned from last to first so that the lowest page wins when an identifier is in
  // several tables. For example, an identifier in pages 5 and 2 is first written 5, then
  // overwritten with 2.
  static const std::map<long, int> pages = [] {
    std::map<long, int> out;
    for (int k = LedButtonPages::kTabCount - 1; k >= 0; --k)
      for (const auto& entry : Table(static_cast<LedButtonPages::tE_Tab>(k)).index.byId) out[entry.first] = k;
    return out;
  }();
  // An identifier no table holds gives -1. Callers then neither build a page nor make a pending
  // wrapper for it.
  const auto it = pages.find(id);
  return it == pages.end() ? -1 : it->second;
}

// A notebook that has a page's controls made before the page is shown, however it is chosen: by the
// program (SetSelection, ChangeSelection) here, by the user through the page-changing event.
class PageBuildingNotebook : public wxNotebook {
 public:
  // beforeShown gets the page index before the base class changes the selection, so the page is
  // made before it is painted.
  PageBuildingNotebook(wxWindow* parent, long id, std::function<void(size_t)> beforeShown)
      : wxNotebook(parent, id), m_beforeShown(std::move(beforeShown)) {}

 protected:
  // In wxWidgets both SetSelection and ChangeSelection go through DoSetSelection, so this one
  // override covers selection with and without events. An out-of-range page is passed on without
  // the callback, and the base class refuses it.
  int DoSetSelection(size_t page, int flags) override {
    if (page < GetPageCount()) m_beforeShown(page);
    return wxNotebook::DoSetSelection(page, flags);
  }

 private:
  std::function<void(size_t)> m_beforeShown;
};

}  // namespace

// Makes the helper for one page: the K7 or K3 class by isK7, each given its class's Controls for
// this window; the GPIO mapping has one class for both. Any other tab value gets a
// KeptRegistersPage over the window's helper map. The caller takes the result, and
// CreateTabHelpers stores it in m_tabHelpers, whose entries the destructor deletes.
BtnLedTabBase* ButtonWnds::DefaultPage(tE_Tab tab, bool isK7, ButtonWnds& window) {
  switch (tab) {
    case LedButtonPages::TAB_GPIO_MAPPING:
      return new GPIOMappingTab(GPIOMappingTab::Controls(window));
    case LedButtonPages::TAB_GENERAL:
      if (isK7) return new GeneralTabK7(GeneralTab::Controls(window));
      return new GeneralTabK3(GeneralTab::Controls(window));
    case LedButtonPages::TAB_STANDBY_LED:
      if (isK7) return new StandbyLedTabK7(StandbyLedTab::Controls(window));
      return new StandbyLedTabK3(StandbyLedTab::Controls(window));
    case LedButtonPages::TAB_STANDBY_BUTTON:
      if (isK7) return new StandbyButtonTabK7(StandbyButtonTab::Controls(window));
      return new StandbyButtonTabK3(StandbyButtonTab::Controls(window));
    case LedButtonPages::TAB_FACTORY_RESET:
      if (isK7) return new FactoryResetTabK7(FactoryResetTab::Controls(window));
      return new FactoryResetTabK3(FactoryResetTab::Controls(window));
    case LedButtonPages::TAB_SC_BUTTON:
      if (isK7) return new SCButtonTabK7(SCButtonTab::Controls(window));
      return new SCButtonTabK3(SCButtonTab::Controls(window));
    case LedButtonPages::TAB_GEN_NEW_NMK:
      if (isK7) return new GenerateNewEncrypKeyTabK7(GenerateNewEncrypKeyTab::Controls(window));
      return new GenerateNewEncrypKeyTabK3(GenerateNewEncrypKeyTab::Controls(window));
    case LedButtonPages::TAB_SC_LED:
      if (isK7) return new SCLedTabK7(SCLedTab::Controls(window));
      return new SCLedTabK3(SCLedTab::Controls(window));
    case LedButtonPages::TAB_LINK_QTY:
      if (isK7) return new LinkQtyTabK7(LinkQtyTab::Controls(window));
      return new LinkQtyTabK3(LinkQtyTab::Controls(window));
    case LedButtonPages::TAB_LINK_QTY_THRESHOLDS:
      if (isK7) return new LinkQtyThresholdTabK7(LinkQtyThresholdTab::Controls(window));
      return new LinkQtyThresholdTabK3(LinkQtyThresholdTab::Controls(window));
    case LedButtonPages::TAB_SPECIAL_OPTIONS:
      if (isK7) return new SpecialOptionsTabK7(SpecialOptionsTab::Controls(window));
      return new SpecialOptionsTabK3(SpecialOptionsTab::Controls(window));
    default:
      return new ledbutton::KeptRegistersPage(&window.m_tabHelpers);
  }
}

// Replaces the program-wide factory for every window whose helpers are created afterwards. A
// factory that tests false brings back DefaultPage.
void ButtonWnds::SetPageFactoryForTesting(PageFactory factory) { Factory() = std::move(factory); }

ButtonWnds::ButtonWnds(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Leds and Buttons")) {
  SetClientSize(wxSize(1035, 683));
  // The callback builds the page about to be selected. It does nothing while the pages are being
  // added, so the selection the notebook makes as the first page goes in makes no controls.
  m_notebook = new PageBuildingNotebook(GetPanel(), ID_NOTEBOOK1, [this](size_t page) {
    if (!m_addingPages) BuildPageControls(static_cast<tE_Tab>(page));
  });
  GetContentSizer()->Add(m_notebook, 1, wxEXPAND);
  // A user's click arrives as a page-changing event carrying the new page, which is built before
  // the change. A negative selection builds nothing. Skip leaves the event to the notebook and any
  // other handler, so the change still goes ahead unless someone vetoes it.
  m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
    if (event.GetSelection() >= 0) BuildPageControls(static_cast<tE_Tab>(event.GetSelection()));
    event.Skip();
  });

  // Holds one PageControls per page, indexed by tab and empty until that page is built.
  // FindBuiltControl scans all of them.
  m_pageControls.resize(LedButtonPages::kTabCount);
  // The notebook selects the first page added; what it shows is made later (ShowOpeningPage).
  m_addingPages = true;
  // Notebook page k is panel kPages[k] and tab k, because every callback turns a page index
  // straight into a tE_Tab. kPages must therefore stay in key order.
  for (int k = 0; k < LedButtonPages::kTabCount; ++k) {
    m_pages[k] = new wxPanel(m_notebook, *kPages[k].panel);
    m_notebook->AddPage(m_pages[k], _(kPages[k].label), false);
  }
  m_addingPages = false;

  // OK asks and checks before the shared save: the window's handler in place of the frame's.
  if (!Unbind(wxEVT_BUTTON, &CustomWndFrame::OnOkButtonClick, static_cast<CustomWndFrame*>(this), ID_BUTTON_OK))
    wxFAIL_MSG("the frame's OK handler was not bound");
  Bind(wxEVT_BUTTON, &ButtonWnds::OnOkButtonClick, this, ID_BUTTON_OK);
  BindRouting();

  SetClientSize(wxSize(990, 620));
  FinishLayout();
  // The page the window opens on is made when it is filled or shown, whichever comes first: the fill
  // may choose another page than the first (a K3 image has nothing for the GPIO mapping), and making a
  // page that is not shown would only cost the opening its time.
  setUIcontrolStatus(false);
}

// GetSelection gives -1 while no page is selected; only a selection among the window's pages is
// built.
void ButtonWnds::MakeShownPage() {
  const int shown = m_notebook->GetSelection();
  if (shown >= 0 && shown < LedButtonPages::kTabCount) BuildPageControls(static_cast<tE_Tab>(shown));
}

// The selected page is built before the frame is shown, so the first show has controls to lay out.
// Hiding builds nothing.
bool ButtonWnds::Show(bool show) {
  if (show) MakeShownPage();
  return CustomWndFrame::Show(show);
}

// Makes a page's controls once, then hands every pending wrapper and box of that page its real
// window. Afterwards PendingWrapper makes no more pending wrappers for the page, and WrapBox wraps
// its built boxes directly.
void ButtonWnds::BuildPageControls(tE_Tab tab) {
  if (tab < 0 || tab >= LedButtonPages::kTabCount || m_built[tab]) return;
  // The page is marked built before anything is made, so a request for it while it is being made
  // returns at once instead of building it twice.
  m_built[tab] = true;
  wxPanel* page = m_pages[tab];
  wxWindow* holder = page;
  wxScrolledWindow* scroll = nullptr;
  // The SC LED and link quality pages keep their scrolled windows, under fixed identifiers, in
  // members; m_scScroll gets its scrollbars once its controls exist. The other scrolled pages use
  // wxID_ANY.
  if (tab == LedButtonPages::TAB_SC_LED || tab == LedButtonPages::TAB_LINK_QTY) {
    scroll = new wxScrolledWindow(page, tab == LedButtonPages::TAB_SC_LED ? ID_SCROLLEDWINDOW1 : ID_SCROLLEDWINDOW3);
    (tab == LedButtonPages::TAB_SC_LED ? m_scScroll : m_linkQtyScroll) = scroll;
  } else if (tab == LedButtonPages::TAB_GENERAL || tab == LedButtonPages::TAB_FACTORY_RESET ||
             tab == LedButtonPages::TAB_GEN_NEW_NMK || tab == LedButtonPages::TAB_STANDBY_BUTTON ||
             tab == LedButtonPages::TAB_SC_BUTTON) {
    // The General page, the two pages with an indication per LED and the two button pages with their
    // rows of options are taller than the window: they scroll too.
    scroll = new wxScrolledWindow(page, wxID_ANY);
    // Scrolling moves 20 pixels per step in both directions.
    scroll->SetScrollRate(20, 20);
  }
  // A scrolled page fills its panel through a one-cell sizer, and the page's controls are made
  // inside the scrolled window rather than the panel.
  if (scroll) {
    auto* fill = new wxBoxSizer(wxVERTICAL);
    fill->Add(scroll, 1, wxEXPAND);
    page->SetSizer(fill);
    holder = scroll;
  }

  // Each list is made with the items its wrapper holds by now.
  const PageTable& table = Table(tab);
  m_pageControls[tab] = ledbutton::BuildPage(holder, table.rows, [this](long id) -> const std::vector<wxString>* {
    // An identifier no wrapper was asked for before the build gives nullptr.
    const auto it = m_pendingById.find(id);
    if (it == m_pendingById.end()) return nullptr;
    // Only choice and combobox wrappers hold items; a wrapper of any other kind gives nullptr.
    if (auto* choice = dynamic_cast<wChoice*>(it->second)) return &choice->Items();
    if (auto* combo = dynamic_cast<wComboBox*>(it->second)) return &combo->Items();
    return nullptr;
  });
  const ledbutton::PageControls& made = m_pageControls[tab];

  // The boxes first, in the order they were last shown or hidden, then the controls.
  std::vector<std::pair<wStaticBoxSizer*, wxStaticBoxSizer*>> boxes;
  // Pending boxes are keyed by page and label. This page's boxes leave the map, each paired with
  // the box the build made under the same label, or nullptr when it made none.
  for (auto it = m_pendingBoxes.begin(); it != m_pendingBoxes.end();) {
    if (it->first.first != tab) {
      ++it;
      continue;
    }
    const auto box = made.boxes.find(it->first.second);
    boxes.push_back({it->second, box == made.boxes.end() ? nullptr : box->second});
    it = m_pendingBoxes.erase(it);
  }
  // stable_sort keeps boxes with equal LastShowOrder in the map's order, which is sorted by page
  // and label.
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const auto& a, const auto& b) { return a.first->LastShowOrder() < b.first->LastShowOrder(); });
  for (const auto& box : boxes) box.first->Attach(box.second);
  // Each pending control wrapper of this page is attached to the window the build made under its
  // identifier. An identifier the build made nothing for, or a window of another type, gives
  // nullptr through the failed dynamic_cast. Either way the wrapper leaves the pending map.
  for (auto it = m_pendingById.begin(); it != m_pendingById.end();) {
    if (PageOf(it->first) != tab) {
      ++it;
      continue;
    }
    const auto found = made.byId.find(it->first);
    wxWindow* control = found == made.byId.end() ? nullptr : found->second;
    wBase* w = it->second;
    // A choice or combobox may have been made as a drawn control, so the drawn class is tried
    // first and the plain wx class second.
    if (auto* c = dynamic_cast<wChoice*>(w)) {
      if (auto* drawn = dynamic_cast<DrawnChoice*>(control))
        c->Attach(drawn);
      else
        c->Attach(dynamic_cast<wxChoice*>(control));
    } else if (auto* b = dynamic_cast<wComboBox*>(w)) {
      if (auto* drawn = dynamic_cast<DrawnComboBox*>(control))
        b->Attach(drawn);
      else
        b->Attach(dynamic_cast<wxComboBox*>(control));
    } else if (auto* x = dynamic_cast<wCheckBox*>(w)) {
      x->Attach(dynamic_cast<wxCheckBox*>(control));
    } else if (auto* t = dynamic_cast<wTextCtrl*>(w)) {
      t->Attach(dynamic_cast<wxTextCtrl*>(control));
    } else if (auto* r = dynamic_cast<wRadioButton*>(w)) {
      r->Attach(dynamic_cast<wxRadioButton*>(control));
    } else if (auto* l = dynamic_cast<wStaticText*>(w)) {
      l->Attach(dynamic_cast<wxStaticText*>(control));
    }
    it = m_pendingById.erase(it);
  }
  // This page's radio groups leave the map, since no pending radio is made for a built page. A
  // wrapper that kept the shared_ptr it was given keeps its group.
  for (auto it = m_radioGroups.begin(); it != m_radioGroups.end();)
    it = it->first.first == tab ? m_radioGroups.erase(it) : std::next(it);

  // The General page needs validators, focus handlers and spin positions set on its real controls.
  // The SC LED page's scroll area is set to 50 by 50 steps of 20 pixels, that is 1000 by 1000,
  // once its controls are inside.
  if (tab == LedButtonPages::TAB_GENERAL) FinishGeneralPage();
  if (tab == LedButtonPages::TAB_SC_LED) m_scScroll->SetScrollbars(20, 20, 50, 50, 0, 0);

  LayOutPage(tab);
}

// Lays out a page and refits its scrolled windows. It runs when a page is built and, from
// UpdateUI, again for pages that were built before the fill.
void ButtonWnds::LayOutPage(tE_Tab tab) {
  wxPanel* page = m_pages[tab];
  if (!IsShown()) {
    // Until the window is first shown GTK has given its pages no size: laid out as they are, their
    // controls would be squeezed to nothing (and GTK complains when it gets them so). The page is laid
    // out at the size the notebook is to give it; the first show lays it out again at its own.
    const wxSize area = m_notebook->GetClientSize() - m_notebook->CalcSizeFromPage(wxSize(0, 0));
    // When the area is zero or negative, the page is neither sized nor laid out.
    if (area.x <= 0 || area.y <= 0) return;
    page->SetSize(area);
  }
  page->Layout();
  // A scrolled page to the height of what it now shows.
  for (wxWindow* child : page->GetChildren())
    if (auto* scroll = dynamic_cast<wxScrolledWindow*>(child)) {
      // FitInside sets the scrolled window's virtual size from its sizer's minimum, so the
      // scrollbars match what the page now shows. Only the panel's direct children are checked,
      // which is where BuildPageControls puts the scrolled window.
      scroll->FitInside();
      scroll->Layout();
    }
}

// Sets up the General page's period fields. Both accept whole numbers from 0 to kMaxPeriod through
// a validator and are rounded when they lose focus. They are kept in m_onPeriod and m_offPeriod
// for the focus handlers. A field the build did not make stays null and is skipped.
void ButtonWnds::FinishGeneralPage() {
  const ledbutton::PageControls& general = m_pageControls[LedButtonPages::TAB_GENERAL];
  // SetValidator stores a clone, so each field gets its own validator, and both clones transfer
  // through m_periodValue.
  wxIntegerValidator<unsigned int> periodValidator(&m_periodValue);
  periodValidator.SetRange(0, ledbutton::kMaxPeriod);
  m_onPeriod = general.Get<wxTextCtrl>(ID_TEXTCTRL2);
  m_offPeriod = general.Get<wxTextCtrl>(ID_TEXTCTRL3);
  for (wxTextCtrl* field : {m_onPeriod, m_offPeriod})
    if (field) field->SetValidator(periodValidator);
  // The dimming delay field takes at most three characters, e.g. 999.
  if (auto* delay = general.Get<wxTextCtrl>(ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN)) delay->SetMaxLength(3);
  if (m_onPeriod) m_onPeriod->Bind(wxEVT_KILL_FOCUS, &ButtonWnds::OnLostFocusOnPeriodFR, this);
  if (m_offPeriod) m_offPeriod->Bind(wxEVT_KILL_FOCUS, &ButtonWnds::OnLostFocusOffPeriodFR, this);
  // A GTK spin button raises nothing at the end of its range: the period spin buttons start in the
  // middle and every press is vetoed (see the handlers), so each press reaches its handler.
  for (long id : {ID_SPINBUTTON3, ID_SPINBUTTON4})
    if (auto* spin = general.Get<wxSpinButton>(id)) spin->SetValue((spin->GetMin() + spin->GetMax()) / 2);
}

// Gives the wrapper a helper gets for a control on a page not yet built, or nullptr. It returns
// nullptr for an identifier no table holds, a page already built, NONE, an identifier the page's
// index lacks, or a kind that does not match the row. A second request for the same identifier
// gets the same wrapper.
wBase* ButtonWnds::PendingWrapper(long id, PendingKind kind) {
  const int tab = PageOf(id);
  if (tab < 0 || m_built[tab] || kind == PendingKind::NONE) return nullptr;
  const auto& index = Table(static_cast<tE_Tab>(tab)).index;
  const auto entry = index.byId.find(id);
  if (entry == index.byId.end()) return nullptr;
  const ledbutton::RowIndex::Entry& e = entry->second;
  // An index entry is either a row's control or one of its labels. Only a CONTROL entry takes its
  // row's kind and every other role counts as a label, so STATIC_TEXT can wrap only labels and the
  // other kinds only controls.
  const ControlRow::Kind rowKind = e.role == ledbutton::RowIndex::CONTROL ? e.row->kind : ControlRow::LABEL;
  const bool fits = (kind == PendingKind::CHOICE && rowKind == ControlRow::CHOICE) ||
                    (kind == PendingKind::COMBOBOX && rowKind == ControlRow::COMBOBOX) ||
                    (kind == PendingKind::CHECKBOX && rowKind == ControlRow::CHECKBOX) ||
                    (kind == PendingKind::TEXT && rowKind == ControlRow::TEXT) ||
                    (kind == PendingKind::RADIO && rowKind == ControlRow::RADIO) ||
                    (kind == PendingKind::STATIC_TEXT && rowKind == ControlRow::LABEL);
  if (!fits) return nullptr;
  const auto known = m_pendingById.find(id);
  if (known != m_pendingById.end()) return known->second;

  // The wrapper is made with the page panel, the window and the identifier, and is seeded with the
  // table's initial items or text.
  const wPending place{m_pages[tab], this, id};
  wBase* made = nullptr;
  switch (kind) {
    case PendingKind::CHOICE:
      made = m_wrappersFactory.NewPendingChoice(place, ledbutton::RowIndex::InitialItems(e));
      break;
    case PendingKind::COMBOBOX:
      made = m_wrappersFactory.NewPendingComboBox(place, ledbutton::RowIndex::InitialItems(e));
      break;
    case PendingKind::CHECKBOX:
      made = m_wrappersFactory.NewPendingCheckBox(place);
      break;
    case PendingKind::TEXT:
      made = m_wrappersFactory.NewPendingTextCtrl(place, ledbutton::RowIndex::InitialText(e));
      break;
    case PendingKind::STATIC_TEXT:
      made = m_wrappersFactory.NewPendingStaticText(place, ledbutton::RowIndex::InitialText(e));
      break;
    case PendingKind::RADIO: {
      // Each page and group number shares one group, created with the first radio asked for. Every
      // later radio of that group joins the same vector, and the group leaves the map when the
      // page is built.
      auto& group = m_radioGroups[{tab, e.radioGroup}];
      if (!group) group = std::make_shared<std::vector<wRadioButton*>>();
      wRadioButton* radio = m_wrappersFactory.NewPendingRadioButton(place, e.groupLeader, group);
      group->push_back(radio);
      // A button made later than its group's first starts clear, as the GTK group has it.
      made = radio;
      break;
    }
    default:
      return nullptr;
  }
  m_pendingById[id] = made;
  // The boxes around it show and hide it.
  for (const wxString& key : e.boxes) {
    const auto box = m_pendingBoxes.find({tab, key});
    if (box != m_pendingBoxes.end()) box->second->AddPendingMember(made);
  }
  return made;
}

// Deletes the helpers that CreateTabHelpers stored in m_tabHelpers.
ButtonWnds::~ButtonWnds() { DestroyTabHelpers(); }

// Panels are searched first, then each built page's controls in key order. An identifier of a page
// not yet built gives nullptr, as does an unknown identifier.
wxWindow* ButtonWnds::FindBuiltControl(long id) const {
  for (wxPanel* page : m_pages)
    if (page && page->GetId() == id) return page;
  for (const ledbutton::PageControls& page : m_pageControls) {
    const auto it = page.byId.find(id);
    if (it != page.byId.end()) return it->second;
  }
  return nullptr;
}

wxWindow* ButtonWnds::FindPageControl(long id) const {
  // An identifier no table holds builds nothing but is still looked up among the panels and the
  // built controls.
  const int tab = PageOf(id);
  // Asking for a control makes its page; the window shows the same either way.
  if (tab >= 0 && !m_built[tab]) const_cast<ButtonWnds*>(this)->BuildPageControls(static_cast<tE_Tab>(tab));
  return FindBuiltControl(id);
}

// Gives a box wrapper by page and label. Once the page is built it wraps the built box, a new
// wrapper on each call, or nullptr when no box has that label. For a page out of range, or a label
// the page's index does not know, it wraps nullptr. Otherwise it gives the page's single pending
// box for that label, which is linked on creation to the wrappers and boxes already made.
wStaticBoxSizer* ButtonWnds::WrapBox(tE_Tab tab, const wxString& label) {
  if (tab < 0 || tab >= LedButtonPages::kTabCount) return m_wrappersFactory.New(static_cast<wxStaticBoxSizer*>(nullptr));
  if (m_built[tab]) {
    const auto it = m_pageControls[tab].boxes.find(label);
    return m_wrappersFactory.New(it == m_pageControls[tab].boxes.end() ? nullptr : it->second);
  }
  const auto& index = Table(tab).index;
  const auto parents = index.boxParents.find(label);
  if (parents == index.boxParents.end()) return m_wrappersFactory.New(static_cast<wxStaticBoxSizer*>(nullptr));
  auto& box = m_pendingBoxes[{tab, label}];
  if (box) return box;
  box = m_wrappersFactory.NewPendingBox();
  // What it holds, and what holds it, among the wrappers made so far.
  for (const auto& entry : index.byId) {
    const auto& around = entry.second.boxes;
    if (std::find(around.begin(), around.end(), label) == around.end()) continue;
    const auto w = m_pendingById.find(entry.first);
    if (w != m_pendingById.end()) box->AddPendingMember(w->second);
  }
  // Links this box with every other pending box of the page in both directions. It takes in the
  // boxes it lies around and joins the boxes it lies inside. The flag is true when the enclosing
  // box is the last one listed around the enclosed one.
  for (const auto& other : index.boxParents) {
    const auto made = m_pendingBoxes.find({tab, other.first});
    if (other.first == label || made == m_pendingBoxes.end()) continue;
    const auto& around = other.second;  // the boxes around `other`
    if (std::find(around.begin(), around.end(), label) != around.end())
      box->AddPendingBox(made->second, around.back() == label);
    const auto& mine = parents->second;  // the boxes around this one
    if (std::find(mine.begin(), mine.end(), other.first) != mine.end())
      made->second->AddPendingBox(box, mine.back() == other.first);
  }
  return box;
}

// Each helper is built with the K3 or K7 kind of the first fill. A later fill from another channel
// still uses those first helpers.
void ButtonWnds::CreateTabHelpers(bool isK7) {
  const PageFactory& factory = Factory();
  for (tE_Tab tab : kCreationOrder) {
    BtnLedTabBase* page = factory ? factory(tab, isK7, *this) : DefaultPage(tab, isK7, *this);
    // A page the factory gives nullptr for gets no helper.
    if (!page) continue;
    // A page keeps the helper of the first fill for the whole opening; a later one is not used.
    if (!m_tabHelpers.emplace(tab, page).second) delete page;
  }
}

void ButtonWnds::DestroyTabHelpers() {
  for (auto& tab : m_tabHelpers) delete tab.second;
  m_tabHelpers.clear();
}

// Fills the window from a container; a null container changes nothing and still counts as success.
// The steps run in a fixed order: create helpers, read, enable every page, fill, choose and build
// the shown page, then take the controls' values.
bool ButtonWnds::UpdateUI(CustomParamContainer* container) {
  if (!container) return true;
  CreateTabHelpers(container->GetFlashChannel() == PARAM_CHANNEL_K7);
  const ButtonsHelper::tS_Regs regs = ButtonRegisterSet::Read(container);
  // Every page is enabled before the fill, so a page is disabled afterwards only if the fill
  // disabled it.
  EnableViewControls(true);
  ButtonRegisterSet::Fill(m_tabHelpers, regs);
  // The pages made so far show and hide controls as the image asks: they are laid out again below. A
  // page made from here on is made as filled, and laid out then.
  bool builtAtFill[LedButtonPages::kTabCount];
  std::copy(std::begin(m_built), std::end(m_built), std::begin(builtAtFill));
  // A page the image has nothing for stays disabled (the GPIO mapping of a K3 image): the window shows
  // the first page it can edit instead.
  const int shown = m_notebook->GetSelection();
  if (shown >= 0 && shown < LedButtonPages::kTabCount && m_pages[shown] && !m_pages[shown]->IsThisEnabled()) {
    // When no page is enabled, the selection stays where it was.
    for (int k = 0; k < LedButtonPages::kTabCount; ++k)
      if (m_pages[k] && m_pages[k]->IsThisEnabled()) {
        // ChangeSelection sends no page-changing event but still goes through DoSetSelection, so
        // the chosen page is built here, after the fill.
        m_notebook->ChangeSelection(static_cast<size_t>(k));
        break;
      }
  }
  MakeShownPage();
  // What the controls give before anybody touched them: OK writes only what differs from it.
  ButtonsHelper::tS_Regs atFill;
  // The snapshot is reset first, so a refused collection leaves none. Save then keeps only the
  // bits no page sets and compares no shares.
  m_atFill.reset();
  if (ButtonRegisterSet::GetUIControlValues(m_tabHelpers, atFill)) m_atFill = std::make_unique<ButtonsHelper::tS_Regs>(atFill);
  // Pages built before the fill are laid out again now that the fill has shown or hidden their
  // controls. Pages built during this call were laid out when they were made.
  for (int k = 0; k < LedButtonPages::kTabCount; ++k)
    if (builtAtFill[k]) LayOutPage(static_cast<tE_Tab>(k));
  return true;
}

// Saves through the register set, against the snapshot taken after the fill or the last save. When
// the collection is refused or there is no container, it returns false and leaves the snapshot
// unchanged.
bool ButtonWnds::GetUIValues(CustomParamContainer* container) {
  ButtonsHelper::tS_Regs collected;
  if (!ButtonRegisterSet::Save(container, m_tabHelpers, m_atFill.get(), &collected)) return false;
  // What was saved is the image now: a later save compares with it.
  if (m_atFill) *m_atFill = collected;
  return true;
}

// Enables or disables only the page panels. IsThisEnabled in UpdateUI reads each panel's own flag,
// which is set here or by the fill.
void ButtonWnds::EnableViewControls(bool enable) {
  for (wxPanel* page : m_pages)
    if (page) page->Enable(enable);
}

bool ButtonWnds::IntegrityCheck() { return ButtonRegisterSet::IntegrityCheck(m_tabHelpers); }

// The leading :: calls the free function of that name over the helper map; without it, the name
// would resolve to this member.
bool ButtonWnds::AreButtonPressedTimesOverlapped() { return ::AreButtonPressedTimesOverlapped(m_tabHelpers); }

void ButtonWnds::UpdateTriggerText() { ButtonRegisterSet::UpdateTriggerText(m_tabHelpers); }

// ledOptions is the led_options value handed to every page, first through
// SpecialConsiderationSettings and then through UpdateTriggerText.
void ButtonWnds::SpecialConsiderationSettings(const unsigned int& ledOptions) {
  ButtonRegisterSet::SpecialConsiderationSettings(m_tabHelpers, ledOptions);
}

// Same as above, except that led_options is taken from the current controls rather than from the
// container.
void ButtonWnds::SpecialConsiderationSettings() {
  SpecialConsiderationSettings(ButtonRegisterSet::LedOptionsFromControls(m_tabHelpers));
}

// A null field does nothing. The text goes through a std::string and back as UTF-8. IncrPeriodText
// always gives a text, while DecrPeriodText and RoundPeriodText may give none, which leaves the
// field as it is.
void ButtonWnds::IncrPeriod(wxTextCtrl* field) {
  if (!field) return;
  field->SetValue(wxString::FromUTF8(ledbutton::IncrPeriodText(utils::tostdString(field->GetValue())).c_str()));
}

void ButtonWnds::DecrPeriod(wxTextCtrl* field) {
  if (!field) return;
  const auto text = ledbutton::DecrPeriodText(utils::tostdString(field->GetValue()));
  if (text) field->SetValue(wxString::FromUTF8(text->c_str()));
}

void ButtonWnds::RoundPeriod(wxTextCtrl* field) {
  if (!field) return;
  const auto text = ledbutton::RoundPeriodText(utils::tostdString(field->GetValue()));
  if (text) field->SetValue(wxString::FromUTF8(text->c_str()));
}

// Rounds the on period when its field loses focus. Skip lets wxWidgets finish its own focus
// handling.
void ButtonWnds::OnLostFocusOnPeriodFR(wxFocusEvent& event) {
  RoundPeriod(m_onPeriod);
  event.Skip();
}

void ButtonWnds::OnLostFocusOffPeriodFR(wxFocusEvent& event) {
  RoundPeriod(m_offPeriod);
  event.Skip();
}

// OK saves only when the user accepts overlapping button times, or there are none, and then every
// page passes the integrity check. IntegrityCheck asks every page even after one fails. Declining
// or failing returns without calling Save.
void ButtonWnds::OnOkButtonClick(wxCommandEvent&) {
  if (AreButtonPressedTimesOverlapped() &&
      !common_ui::YesNoDlg(_("Button action times are overlapped. Do you want to continue?"), wxString()))
    return;
  if (!IntegrityCheck()) return;
  Save();
}
