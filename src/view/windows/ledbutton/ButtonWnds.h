// ButtonWnds: the "Leds and Buttons" window, in which the user edits how the adapter drives its LEDs
// and reads its buttons. A parameter window on the shared frame (CustomWndFrame: Cancel, the close box
// and "Save to Script..." as every parameter window; OK with the window's own checks first) with a
// notebook of eleven pages. What a control means lives in the page
// helpers (BtnLedTabBase), one per page and chip family, created when the window is first filled and
// kept for the whole opening; the window builds the controls, owns the helpers and the control
// wrappers they borrow, drives the helpers through the register set (ButtonRegisterSet), asks about
// overlapping button-press times before a save, and steps and rounds the two blink-period fields.
//
// A page's controls are made when the page is first shown (or one of its controls is asked for):
// opening the window makes only the first page. Until then the helpers work on wrappers made before
// their controls (wPending), which behave as the controls would and hand them their state when the page
// is built, so a page saves the same whether or not it was shown.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <wx/string.h>

#include "BtnLedTabBase.h"
#include "CustomWndFrame.h"
#include "DrawnList.h"
#include "FactoryResetTab.h"
#include "GPIOMappingTab.h"
#include "GeneralTab.h"
#include "GenerateNewEncrypKeyTab.h"
#include "LedButtonPageKit.h"
#include "LinkQtyThresholdTab.h"
#include "SCLedTab.h"
#include "StandbyLedTab.h"
#include "UIWrappersFactory.h"

class IMyCustomHelper;
class wxCommandEvent;
class wxBookCtrlEvent;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxFocusEvent;
class wxSpinEvent;
class wxNotebook;
class wxPanel;
class wxScrolledWindow;
class wxTextCtrl;

class ButtonWnds : public CustomWndFrame {
 public:
  using tE_Tab = LedButtonPages::tE_Tab;

  // The notebook; the panel, OK, Cancel and the menu item are the shared frame's.
  static const long ID_NOTEBOOK1;
  // The page panels, in key order, and the scrolled windows of two pages.
  static const long ID_PANEL_GPIO_MAPPING;
  static const long ID_PANEL6;
  static const long ID_PANEL9;
  static const long ID_PANEL2;
  static const long ID_PANEL4;
  static const long ID_PANEL10;
  static const long ID_PANEL5;
  static const long ID_PANEL3;
  static const long ID_PANEL7;
  static const long ID_PANEL11;
  static const long ID_PANEL8;
  static const long ID_SCROLLEDWINDOW1;
  static const long ID_SCROLLEDWINDOW3;
  // The blink-period rows of the General page.
  static const long ID_CHECKBOX36;
  static const long ID_STATICTEXT129;
  static const long ID_TEXTCTRL2;
  static const long ID_SPINBUTTON3;
  static const long ID_STATICTEXT131;
  static const long ID_TEXTCTRL3;
  static const long ID_SPINBUTTON4;
  static const long ID_STATICTEXT128;
  // The GPIO mapping page.
  static const long ID_STATICTEXT98;
  static const long ID_CHOICE_LED1_LINKTOGPIO;
  static const long ID_STATICTEXT97;
  static const long ID_CHOICE_LED2_LINKTOGPIO;
  static const long ID_STATICTEXT103;
  static const long ID_CHOICE_LED4_LINKTOGPIO;
  static const long ID_STATICTEXT96;
  static const long ID_CHOICE_LED3_LINKTOGPIO;
  static const long ID_STATICTEXT49;
  static const long ID_CHOICE_LED6_LINKTOGPIO;
  static const long ID_STATICTEXT109;
  static const long ID_CHOICE_LED5_LINKTOGPIO;
  static const long ID_STATICTEXT119;
  static const long ID_CHOICE_LED7_LINKTOGPIO;
  static const long ID_STATICTEXT110;
  static const long ID_STATICTEXT99;
  static const long ID_CHOICE_BUTTON2_LINKTOGPIO;
  static const long ID_STATICTEXT100;
  static const long ID_CHOICE_BUTTON1_LINKTOGPIO;
  // The General page (besides its blink-period rows above).
  static const long ID_STATICTEXT47;
  static const long ID_CHOICE28;
  static const long ID_STATICTEXT94;
  static const long ID_CHOICE65;
  static const long ID_CHECKBOX11;
  static const long ID_STATICTEXT6;
  static const long ID_COMBOBOX6;
  static const long ID_STATICTEXT10;
  static const long ID_STATICTEXT92;
  static const long ID_COMBOBOX7;
  static const long ID_STATICTEXT93;
  static const long ID_CHECKBOX9;
  static const long ID_CHECKBOX10;
  static const long ID_CHECKBOX15;
  static const long ID_STATICTEXT130;
  static const long ID_STATICTEXT132;
  static const long ID_CHECKBOX13;
  static const long ID_STATICTEXT56;
  static const long ID_CHOICE37;
  static const long ID_STATICTEXT18;
  static const long ID_STATICTEXT33;
  static const long ID_STATICTEXT20;
  static const long ID_STATICTEXT95;
  static const long ID_CHOICE_LED_ETH_IND;
  static const long ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND;
  static const long ID_STATICTEXT44;
  static const long ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN;
  static const long ID_LEDS_OUT_OF_DIMMING_ON_LINK_BUTTON_PUSH_CHECKBOX;
  static const long ID_LEDS_OUT_OF_DIMMING_ON_ETH_LINK_UP_CHECKBOX;
  // The Standby Led page.
  static const long ID_STATICTEXT40;
  static const long ID_CHOICE21;
  static const long ID_STATICTEXT41;
  static const long ID_COMBOBOX8;
  static const long ID_STATICTEXT42;
  static const long ID_COMBOBOX9;
  static const long ID_STATICTEXT80;
  static const long ID_CHECKBOX32;
  static const long ID_CHECKBOX4;
  static const long ID_STATICTEXT43;
  static const long ID_CHOICE24;
  static const long ID_STATICTEXT79;
  static const long ID_STATICTEXTWARNMSG_STDBY_LED;
  // The Standby Button page.
  static const long ID_STATICTEXT1;
  static const long ID_CHOICE1;
  static const long ID_STATICTEXT2;
  static const long ID_CHOICE2;
  static const long ID_CHECKBOX16;
  static const long ID_STATICTEXT3;
  static const long ID_CHOICE3;
  static const long ID_STATICTEXT25;
  static const long ID_CHOICE4;
  static const long ID_STATICTEXT90;
  static const long ID_STATICTEXT31;
  static const long ID_CHECKBOX17;
  static const long ID_STATICTEXT4;
  static const long ID_CHOICE5;
  static const long ID_STATICTEXT26;
  static const long ID_CHOICE6;
  static const long ID_STATICTEXT5;
  static const long ID_STATICTEXT32;
  static const long ID_CHECKBOX1;
  static const long ID_CHECKBOX2;
  static const long ID_CHECKBOX8;
  // The Factory Reset page (its active level below).
  static const long ID_STATICTEXT7;
  static const long ID_STATICTEXT8;
  static const long ID_CHOICE8;
  static const long ID_STATICTEXT9;
  static const long ID_CHOICE9;
  static const long ID_STATICTEXT23;
  static const long ID_CHOICE10;
  static const long ID_STATICTEXT37;
  static const long ID_STATICTEXT30;
  static const long ID_CHECKBOX_POWER_LED_FR_IND;
  static const long ID_CHOICE_POWERLED_BEHAVIOR_FR_IND;
  static const long ID_CHECKBOX_LED1_FR_IND;
  static const long ID_CHOICE_LED1_BEHAVIOR_FR_IND;
  static const long ID_CHECKBOX_LED2_FR_IND;
  static const long ID_CHOICE_LED2_BEHAVIOR_FR_IND;
  static const long ID_CHECKBOX_LED3_FR_IND;
  static const long ID_CHOICE_LED3_BEHAVIOR_FR_IND;
  static const long ID_CHECKBOX_LED4_FR_IND;
  static const long ID_CHOICE_LED4_BEHAVIOR_FR_IND;
  static const long ID_CHECKBOX_LED5_FR_IND;
  static const long ID_CHOICE_LED5_BEHAVIOR_FR_IND;
  static const long ID_STATICTEXT_FR_IND_LED;
  static const long ID_CHOICE25;
  static const long ID_STATICTEXT45;
  static const long ID_CHOICE26;
  static const long ID_STATICTEXT116;
  static const long ID_STATICTEXT46;
  static const long ID_CHOICE27;
  static const long ID_STATICTEXT115;
  static const long ID_CHOICE60;
  static const long ID_STATICTEXT111;
  static const long ID_CHOICE51;
  static const long ID_STATICTEXT112;
  static const long ID_CHECKBOX_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD;
  static const long ID_CHECKBOX_FLG_FR_DIRECT_IND;
  static const long ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_EN;
  static const long ID_CHECKBOX_FLG_CONT_FR_IND_FR_RESET_DIS;
  // The RedezoZazizod Button page (its active level below).
  static const long ID_STATICTEXT15;
  static const long ID_STATICTEXT16;
  static const long ID_CHOICE16;
  static const long ID_STATICTEXT17;
  static const long ID_CHOICE17;
  static const long ID_STATICTEXT22;
  static const long ID_CHOICE18;
  static const long ID_STATICTEXT38;
  static const long ID_STATICTEXT28;
  static const long ID_STATICTEXT19;
  static const long ID_CHOICE19;
  static const long ID_STATICTEXT21;
  static const long ID_CHOICE20;
  static const long ID_STATICTEXT39;
  static const long ID_STATICTEXT27;
  static const long ID_CHECKBOX5;
  static const long ID_CHECKBOX6;
  static const long ID_CHECKBOX3;
  static const long ID_CHECKBOX_FLG_AVLNMGR_CHAIN_UKE;
  static const long ID_CHECKBOX_UKE_SAME_NET;
  // The Generate New NMK page (its active level below).
  static const long ID_STATICTEXT11;
  static const long ID_STATICTEXT12;
  static const long ID_CHOICE12;
  static const long ID_STATICTEXT13;
  static const long ID_CHOICE13;
  static const long ID_STATICTEXT24;
  static const long ID_CHOICE14;
  static const long ID_STATICTEXT36;
  static const long ID_STATICTEXT29;
  static const long ID_CHECKBOX7;
  static const long ID_CHECKBOX_POWER_LED_NMK_IND;
  static const long ID_CHOICE_POWER_LED_BEHAVIOR_NMK_IND;
  static const long ID_CHECKBOX_LED1_NMK_IND;
  static const long ID_CHOICE_LED1_BEHAVIOR_NMK_IND;
  static const long ID_CHECKBOX_LED2_NMK_IND;
  static const long ID_CHOICE_LED2_BEHAVIOR_NMK_IND;
  static const long ID_CHECKBOX_LED3_NMK_IND;
  static const long ID_CHOICE_LED3_BEHAVIOR_NMK_IND;
  static const long ID_CHECKBOX_LED4_NMK_IND;
  static const long ID_CHOICE_LED4_BEHAVIOR_NMK_IND;
  static const long ID_CHECKBOX_LED5_NMK_IND;
  static const long ID_CHOICE_LED5_BEHAVIOR_NMK_IND;
  static const long ID_STATICTEXT_GEN_NMK_LED_CHOICE;
  static const long ID_CHOICE30;
  static const long ID_STATICTEXT50;
  static const long ID_CHOICE31;
  static const long ID_STATICTEXT118;
  static const long ID_STATICTEXT51;
  static const long ID_CHOICE33;
  static const long ID_STATICTEXT117;
  static const long ID_CHOICE64;
  static const long ID_STATICTEXT113;
  static const long ID_CHOICE56;
  static const long ID_STATICTEXT114;
  static const long ID_CHECKBOX_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD;
  // The active levels of the Factory Reset, RedezoZazizod Button and Generate New NMK pages.
  static const long ID_CHOICE7;
  static const long ID_CHOICE15;
  static const long ID_CHOICE11;
  // The RedezoZazizod Led page.
  static const long ID_STATICTEXT52;
  static const long ID_CHOICE32;
  static const long ID_STATICTEXT53;
  static const long ID_CHOICE34;
  static const long ID_STATICTEXT54;
  static const long ID_CHOICE35;
  static const long ID_STATICTEXT83;
  static const long ID_STATICTEXT55;
  static const long ID_CHOICE36;
  static const long ID_STATICTEXT84;
  static const long ID_CHECKBOX_FLG_SC_FAILURE_IND;
  static const long ID_CHECKBOX_FLG_SC_FAILURE_BLINK_IND;
  static const long ID_STATICTEXT105;
  static const long ID_CHOICE_LED_SC_ON_FAIL;
  static const long ID_STATICTEXT106;
  static const long ID_CHOICE_LED_SC_FAIL_TIME_ACTIVE;
  static const long ID_CHECKBOX12;
  static const long ID_CHECKBOX28;
  static const long ID_CHECKBOX33;
  static const long ID_CHECKBOX30;
  static const long ID_STATICTEXT14;
  static const long ID_CHOICE42;
  static const long ID_STATICTEXT75;
  static const long ID_CHECKBOX29;
  static const long ID_CHECKBOX34;
  static const long ID_CHECKBOX_LED_PWR_ON_PAIRING;
  static const long ID_STATICTEXT101;
  static const long ID_COMBOBOX10;
  static const long ID_STATICTEXT107;
  static const long ID_STATICTEXT102;
  static const long ID_COMBOBOX11;
  static const long ID_STATICTEXT108;
  // The PLC Link Quality page.
  static const long ID_RADIOBUTTON1;
  static const long ID_RADIOBUTTON2;
  static const long ID_STATICTEXT61;
  static const long ID_STATICTEXT59;
  static const long ID_CHOICE40;
  static const long ID_STATICTEXT63;
  static const long ID_CHOICE44;
  static const long ID_STATICTEXT104;
  static const long ID_STATICTEXT62;
  static const long ID_CHOICE43;
  static const long ID_STATICTEXT57;
  static const long ID_CHECKBOX14;
  static const long ID_STATICTEXT60;
  static const long ID_CHOICE41;
  static const long ID_CHECKBOX31;
  static const long ID_STATICTEXT76;
  static const long ID_CHOICE55;
  static const long ID_STATICTEXT120;
  static const long ID_CHOICE66;
  static const long ID_STATICTEXT121;
  static const long ID_STATICTEXT123;
  static const long ID_CHOICE68;
  static const long ID_STATICTEXT124;
  // The PLC Link Qty Thresholds page, level by level.
  static const long ID_STATICTEXT70;
  static const long ID_COMBOBOX1;
  static const long ID_STATICTEXT72;
  static const long ID_CHOICE53;
  static const long ID_STATICTEXT71;
  static const long ID_CHOICE52;
  static const long ID_STATICTEXT58;
  static const long ID_CHOICE22;
  static const long ID_STATICTEXT34;
  static const long ID_CHOICE38;
  static const long ID_STATICTEXT67;
  static const long ID_COMBOBOX2;
  static const long ID_STATICTEXT69;
  static const long ID_CHOICE50;
  static const long ID_STATICTEXT68;
  static const long ID_CHOICE49;
  static const long ID_STATICTEXT73;
  static const long ID_CHOICE23;
  static const long ID_STATICTEXT35;
  static const long ID_CHOICE39;
  static const long ID_STATICTEXT64;
  static const long ID_COMBOBOX3;
  static const long ID_STATICTEXT66;
  static const long ID_CHOICE47;
  static const long ID_STATICTEXT65;
  static const long ID_CHOICE46;
  static const long ID_STATICTEXT74;
  static const long ID_CHOICE29;
  static const long ID_STATICTEXT48;
  static const long ID_CHOICE54;
  static const long ID_STATICTEXT77;
  static const long ID_COMBOBOX4;
  static const long ID_STATICTEXT78;
  static const long ID_CHOICE57;
  static const long ID_STATICTEXT81;
  static const long ID_CHOICE58;
  static const long ID_STATICTEXT85;
  static const long ID_CHOICE45;
  static const long ID_STATICTEXT82;
  static const long ID_CHOICE59;
  static const long ID_STATICTEXT86;
  static const long ID_COMBOBOX5;
  static const long ID_STATICTEXT87;
  static const long ID_CHOICE61;
  static const long ID_STATICTEXT88;
  static const long ID_CHOICE62;
  static const long ID_STATICTEXT91;
  static const long ID_CHOICE48;
  static const long ID_STATICTEXT89;
  static const long ID_CHOICE63;
  // The Special Options page.
  static const long ID_CHECKBOX18;
  static const long ID_CHECKBOX19;
  static const long ID_CHECKBOX20;
  static const long ID_CHECKBOX22;
  static const long ID_CHECKBOX23;
  static const long ID_CHECKBOX24;
  static const long ID_CHECKBOX25;
  static const long ID_CHECKBOX26;
  static const long ID_CHECKBOX27;
  static const long ID_CHECKBOX21;
  static const long ID_CHECKBOX35;
  static const long ID_CHECKBOX_CCO_15S_IND;

  // Makes the helper of one page for the chip family; null leaves the page without a helper. Until a
  // page has a helper class of its own, its stand-in keeps the bits no page with a helper sets as the
  // image held them.
  using PageFactory = std::function<BtnLedTabBase*(tE_Tab tab, bool isK7, ButtonWnds& window)>;
  static BtnLedTabBase* DefaultPage(tE_Tab tab, bool isK7, ButtonWnds& window);
  // Test seam: the factory the next windows use (an empty one restores the default).
  static void SetPageFactoryForTesting(PageFactory factory);

  // `id`, `pos` and `size` are not used.
  ButtonWnds(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  ~ButtonWnds() override;

  // Creates the helpers (K7 ones for channel 2, K3 ones otherwise) on the first call, reads the
  // register set and fills every page. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // Collects the register set from the pages and writes it back (a register the controls give as they
  // did after the fill keeps its stored value); false refuses the save.
  bool GetUIValues(CustomParamContainer* container) override;
  // The eleven page panels and everything on them; the tabs, OK, Cancel and the menu stay usable.
  void EnableViewControls(bool enable) override;
  // Makes the page shown first, unless the fill made it already.
  bool Show(bool show = true) override;

  // A helper built for a page that already has one (a second fill) is released at once.
  void CreateTabHelpers(bool isK7);
  void DestroyTabHelpers();
  bool IntegrityCheck();
  bool AreButtonPressedTimesOverlapped();
  void UpdateTriggerText();
  void SpecialConsiderationSettings(const unsigned int& ledOptions);
  // led_options as the controls give it, then the settings above.
  void SpecialConsiderationSettings();

  // The blink-period fields: multiples of 10 ms from 0 to 81910.
  void IncrPeriod(wxTextCtrl* field);
  void DecrPeriod(wxTextCtrl* field);
  void RoundPeriod(wxTextCtrl* field);

  // OK: the overlap question, the integrity check, then the shared frame's save. Bound to OK in place
  // of the frame's own handler.
  void OnOkButtonClick(wxCommandEvent& event);
  void OnLostFocusOnPeriodFR(wxFocusEvent& event);
  void OnLostFocusOffPeriodFR(wxFocusEvent& event);

  // --- Event routing (ButtonWnds_Routing.cpp). Each control event of the pages goes to the page
  // helper that handles it, some to several; a page without a helper (the window was never filled
  // from an image) gets nothing.
  // Forwarding to one page's operation.
  void SendEvent(GPIOMappingTab::event_t event);
  void SendEvent(GPIOMappingTab::event_t event, led_t led);
  void SendEvent(GPIOMappingTab::event_t event, button_input_t input);
  void SendEvent(GeneralTab::event_t event);
  void SendEvent(StandbyLedTab::event_t event);
  void SendEvent(FactoryResetTab::event_t event);
  void SendEvent(FactoryResetTab::event_t event, led_t led, int selection);
  void SendEvent(SCLedTab::event_t event);
  void SendEvent(SCLedTab::event_t event, bool flag);
  void SendEvent(GenerateNewEncrypKeyTab::event_t event, led_t led, int selection);
  void SendEvent(LinkQtyThresholdTab::event_t event);

  // The GPIO mapping page.
  void OnChoiceLed1LinkToGpioSelect(wxCommandEvent& event);
  void OnChoiceLed2LinkToGpioSelect(wxCommandEvent& event);
  void OnChoiceLed3LinkToGpioSelect(wxCommandEvent& event);
  void OnChoiceLed5LinkToGpioSelect(wxCommandEvent& event);  // also LED7
  void OnGPIOMappingChoiceLed4LinkToGpioSelect(wxCommandEvent& event);  // also LED6
  void OnChoiceButton1LinkToGpioSelect(wxCommandEvent& event);
  void OnChoiceButton2LinkToGpioSelect(wxCommandEvent& event);
  // The General page.
  void OnPowerBlinkCheckBoxClick(wxCommandEvent& event);
  void OnDisablePowerIndicationCheckBoxClick(wxCommandEvent& event);
  void OnPowerIndicationToPlcConnectionCheckBoxClic(wxCommandEvent& event);
  void OnPowerIndicationPlcConnectionDownCheckBoxClic(wxCommandEvent& event);
  void OnPowerIndicationFactoryResetCheckBoxClic(wxCommandEvent& event);
  void OnSpinButton1ChangeUp(wxSpinEvent& event);
  void OnSpinButton1ChangeDown(wxSpinEvent& event);
  void OnSpinButton2ChangeUp(wxSpinEvent& event);
  void OnSpinButton2ChangeDown(wxSpinEvent& event);
  void Onm_UpgradeBlinkCheckBoxClick(wxCommandEvent& event);
  void OnCheckBox_LEDS_DIMMING_AFTER_x_MIN_IND_Click(wxCommandEvent& event);
  // The Standby Led page (its exit indication goes to the Standby Button page).
  void Onm_FLG_STDBY_SHORT_BLINK_PER_CheckBoxClick(wxCommandEvent& event);
  void OnStdbyExitBlinkCheckBoxClick(wxCommandEvent& event);
  // The Standby Button page.
  void OnBTN_STDBY_SEL_ChoiceSelect(wxCommandEvent& event);
  void Onm_FLG_STDBY_BUTTON_EXIT_ENABLE_CheckBoxClick(wxCommandEvent& event);
  void OnBTN_TRIGGER_EXIT_STDBY_MIN_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_EXIT_STDBY_MAX_ChoiceSelect(wxCommandEvent& event);
  void Onm_FLG_STDBY_BUTTON_ENTER_ENABLE_CheckBoxClick(wxCommandEvent& event);
  void OnBTN_TRIGGER_ENTER_STDBY_MIN_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_ENTER_STDBY_MAX_ChoiceSelect(wxCommandEvent& event);
  void OnFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent& event);
  void OnFLG_STDBY_EXIT_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent& event);
  void OnFLG_STDBY_EXIT_BTN_RELEASE_CheckBoxClick(wxCommandEvent& event);
  // The Factory Reset page.
  void Onm_BTN_FR_SEL_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_FR_MIN_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_FR_MAX_ChoiceSelect(wxCommandEvent& event);
  void OnCheckBoxPowerLed_FRIndClick(wxCommandEvent& event);
  void OnCheckBoxLed1_FRIndClick(wxCommandEvent& event);
  void OnCheckBoxLed2_FRIndClick(wxCommandEvent& event);
  void OnCheckBoxLed3_FRIndClick(wxCommandEvent& event);
  void OnCheckBoxLed4_FRIndClick(wxCommandEvent& event);
  void OnCheckBoxLed5_FRIndClick(wxCommandEvent& event);
  void OnCheckBox_FLG_FR_DIRECT_INDClick(wxCommandEvent& event);
  // Bound to ..._RESET_EN (event 1) and ..._RESET_DIS (event 2) in that crossed order.
  void OnCheckBox_FLG_CONT_FR_IND_FR_RESET_DISClick(wxCommandEvent& event);
  void OnCheckBox_FLG_CONT_FR_IND_FR_RESET_ENClick(wxCommandEvent& event);
  // The RedezoZazizod Button page.
  void OnBTN_SC_SEL_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_SC_STOP_MIN_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_SC_STOP_MAX_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_SC_START_MIN_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_SC_START_MAX_ChoiceSelect(wxCommandEvent& event);
  void OnFLG_ENABLE_STOP_SC_BTN_EVENT_CheckBoxClick(wxCommandEvent& event);
  void OnFLG_SC_STOP_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent& event);
  void OnFLG_SC_START_TRIG_DOUBLE_CLICK_CheckBoxClick(wxCommandEvent& event);
  // The RedezoZazizod Led page.
  void OnSCLed1ChoiceSelect(wxCommandEvent& event);
  void OnSCLed2ChoiceSelect(wxCommandEvent& event);
  void OnFLG_SC_FAILURE_IND_CheckBoxClick(wxCommandEvent& event);
  void OnFLG_SC_CLR_ERROR_DISABLEDClick(wxCommandEvent& event);
  void Onm_FLG_SC_LED2_ON_IND_checkboxClick(wxCommandEvent& event);
  void Onm_FLG_SC_LED1_LED2_TOGGLE_IND_checkboxClick(wxCommandEvent& event);
  // The Generate New NMK page.
  void OnBTN_GEN_ENCRYP_SEL_ChoiceSelect(wxCommandEvent& event);
  void OBTN_TRIGGER_GEN_ENCRYP_KEY_MIN_ChoiceSelect(wxCommandEvent& event);
  void OnBTN_TRIGGER_GEN_ENCRYP_KEY_MAX_ChoiceSelect(wxCommandEvent& event);
  void OnFLG_NMK_GEN_IND_CheckBoxClick(wxCommandEvent& event);
  void OnCheckBoxPowerLed_NMKIndClick(wxCommandEvent& event);
  void OnCheckBoxLed1_NMKIndClick(wxCommandEvent& event);
  void OnCheckBoxLed2_NMKIndClick(wxCommandEvent& event);
  void OnCheckBoxLed3_NMKIndClick(wxCommandEvent& event);
  void OnCheckBoxLed4_NMKIndClick(wxCommandEvent& event);
  void OnCheckBoxLed5_NMKIndClick(wxCommandEvent& event);
  // The PLC Link Quality page (its activity radio buttons and periods go to the thresholds page).
  void Onm_QTYPLCActIndSolidRadioButtonSelect(wxCommandEvent& event);
  void Onm_QTYPLCActIndBlinkRadioButtonSelect(wxCommandEvent& event);
  void Onm_CTRL_PLC_ACT_BLINK_PER_ChoiceSelect(wxCommandEvent& event);
  void Onm_CTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect(wxCommandEvent& event);
  void OnQTYLinkIndCheckBoxClick(wxCommandEvent& event);
  void Onm_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick(wxCommandEvent& event);
  // The PLC Link Qty Thresholds page.
  void OnQTYThresholdLevel1ChoiceTextUpdated(wxCommandEvent& event);
  void OnQTYThresholdLevel2ChoiceTextUpdated(wxCommandEvent& event);
  void OnQTYThresholdLevel3ChoiceTextUpdated(wxCommandEvent& event);
  void OnQTYThresholdLevel4ChoiceTextUpdated(wxCommandEvent& event);
  void OnQTYThresholdLevel5ChoiceTextUpdated(wxCommandEvent& event);
  void Onm_QTYLevel1Led1ChoiceSelect(wxCommandEvent& event);
  void Onm_QTYLevel2Led1ChoiceSelect(wxCommandEvent& event);
  void Onm_QTYLevel3Led1ChoiceSelect(wxCommandEvent& event);
  void Onm_QTYLevel4Led1ChoiceSelect(wxCommandEvent& event);
  void Onm_QTYLevel5Led1ChoiceSelect(wxCommandEvent& event);
  void OnQTYLevel1Led2ChoiceSelect(wxCommandEvent& event);
  void OnQTYLevel2Led2ChoiceSelect(wxCommandEvent& event);
  void OnQTYLevel3Led2ChoiceSelect(wxCommandEvent& event);
  void OnQTYLevel4Led2ChoiceSelect(wxCommandEvent& event);
  void OnQTYLevel5Led2ChoiceSelect(wxCommandEvent& event);
  // The Special Options page.
  void Onm_SpecialOptionsAllLedsOFFCheckboxClick(wxCommandEvent& event);
  void Onm_SpecialOptionsAllLedsONCheckboxClick(wxCommandEvent& event);
  // Page selection: tells the pages that react to being shown.
  void OnNotebook1PageChanged(wxBookCtrlEvent& event);

  // Test seam: told of every page operation the routing calls, just before the call: the page, the
  // operation (its member pointer) and the arguments, formatted ("true"/"false" for a flag, decimal
  // numbers otherwise, comma-separated).
  struct RoutedCall {
    tE_Tab tab;
    std::type_index opType;
    std::string opBits;
    std::string args;
    template <typename Op>
    static std::string Bits(Op op) {
      return std::string(reinterpret_cast<const char*>(&op), sizeof op);
    }
    template <typename Op>
    bool Is(Op op) const {
      return opType == std::type_index(typeid(Op)) && opBits == Bits(op);
    }
  };
  using RouteObserver = std::function<void(const RoutedCall&)>;
  static void SetRouteObserverForTesting(RouteObserver observer);

  const BtnLedTabs& GetTabHelpers() const { return m_tabHelpers; }
  UIWrappersFactory& GetWrappersFactory() { return m_wrappersFactory; }
  wxNotebook* GetNotebook() const { return m_notebook; }
  wxPanel* GetPagePanel(tE_Tab tab) const { return m_pages[tab]; }
  // A control of the pages by identifier (null when no page has it); its page is built first if it was
  // not yet.
  wxWindow* FindPageControl(long id) const;
  // Makes the page's controls, if it has none yet, and hands them the state of their wrappers.
  void BuildPageControls(tE_Tab tab);
  bool IsPageBuilt(tE_Tab tab) const { return m_built[tab]; }
  // A wrapper, owned by the window, over the page control of that identifier: over the control when
  // its page is built, one made before it when not (the same one for every call, as the control would
  // be), and one without a control when no page has one of that kind.
  template <typename Control>
  auto Wrap(long id) -> decltype(std::declval<UIWrappersFactory&>().New(static_cast<Control*>(nullptr))) {
    using Wrapper = std::remove_pointer_t<decltype(m_wrappersFactory.New(static_cast<Control*>(nullptr)))>;
    if (wxWindow* made = FindBuiltControl(id)) {
      // A long list is drawn by the program in place of the toolkit's (ledbutton::ControlRow::drawn).
      if constexpr (std::is_same_v<Control, wxChoice>)
        if (auto* drawn = dynamic_cast<DrawnChoice*>(made)) return m_wrappersFactory.New(drawn);
      if constexpr (std::is_same_v<Control, wxComboBox>)
        if (auto* drawn = dynamic_cast<DrawnComboBox*>(made)) return m_wrappersFactory.New(drawn);
      return m_wrappersFactory.New(dynamic_cast<Control*>(made));
    }
    if (auto* pending = dynamic_cast<Wrapper*>(PendingWrapper(id, PendingKindOf(static_cast<Control*>(nullptr)))))
      return pending;
    return m_wrappersFactory.New(static_cast<Control*>(nullptr));
  }
  // A wrapper over a static box of a page, by its label ("#0", "#1"... for the unlabelled ones in
  // table order); made before the box while the page is not built.
  wStaticBoxSizer* WrapBox(tE_Tab tab, const wxString& label);
  wMessageBox* WrapMessageBox() { return m_wrappersFactory.New(); }

 private:
  enum class PendingKind { NONE, CHOICE, COMBOBOX, CHECKBOX, TEXT, RADIO, STATIC_TEXT };
  static PendingKind PendingKindOf(wxChoice*) { return PendingKind::CHOICE; }
  static PendingKind PendingKindOf(wxComboBox*) { return PendingKind::COMBOBOX; }
  static PendingKind PendingKindOf(wxCheckBox*) { return PendingKind::CHECKBOX; }
  static PendingKind PendingKindOf(wxTextCtrl*) { return PendingKind::TEXT; }
  static PendingKind PendingKindOf(wxRadioButton*) { return PendingKind::RADIO; }
  static PendingKind PendingKindOf(wxStaticText*) { return PendingKind::STATIC_TEXT; }
  static PendingKind PendingKindOf(wxPanel*) { return PendingKind::NONE; }
  // The control of that identifier on a page already built (null otherwise).
  wxWindow* FindBuiltControl(long id) const;
  // The wrapper made before the control of that identifier, of that kind, while its page is not built
  // (null when the identifier is on no page, its page is built, or its control is of another kind).
  wBase* PendingWrapper(long id, PendingKind kind);
  // The General page's fields: validators, length, focus handlers, spin buttons.
  void FinishGeneralPage();
  // Makes the page the notebook shows, if it is not made yet.
  void MakeShownPage();
  // Lays a built page out (a scrolled one to the height of what it shows) once the window has been
  // shown.
  void LayOutPage(tE_Tab tab);

  wxNotebook* m_notebook = nullptr;
  wxPanel* m_pages[LedButtonPages::kTabCount] = {};
  bool m_built[LedButtonPages::kTabCount] = {};
  bool m_addingPages = false;  // the notebook's selection of the first page added makes nothing
  std::map<long, wBase*> m_pendingById;  // owned by the factory
  std::map<std::pair<int, wxString>, wStaticBoxSizer*> m_pendingBoxes;
  std::map<std::pair<int, int>, std::shared_ptr<std::vector<wRadioButton*>>> m_radioGroups;
  wxScrolledWindow* m_scScroll = nullptr;
  wxScrolledWindow* m_linkQtyScroll = nullptr;
  wxTextCtrl* m_onPeriod = nullptr;
  wxTextCtrl* m_offPeriod = nullptr;
  std::vector<ledbutton::PageControls> m_pageControls;
  BtnLedTabs m_tabHelpers;
  std::unique_ptr<ButtonsHelper::tS_Regs> m_atFill;  // the registers as the controls gave them after the fill
  unsigned int m_periodValue = 0;  // what the period fields' validator is bound to
  UIWrappersFactory m_wrappersFactory;

  // Routing helpers (ButtonWnds_Routing.cpp).
  void BindRouting();
  template <typename Page>
  Page* PageHelper(tE_Tab tab) const;
  template <typename Page, typename... Params, typename... Args>
  void CallPage(tE_Tab tab, void (Page::*op)(Params...), Args&&... args);
  // LED n's GPIO choice changed to selection s (LED 1, 2, 3 or 5).
  void GpioFanOut(led_t led, int selection);
  // LED4's GPIO choice (or LED6's) changed to selection s.
  void Led4FanOut(int selection);
  // led_options as the LED registers collected from every page give it, for the Standby Button page.
  unsigned int CollectLedOptions() const;
};
