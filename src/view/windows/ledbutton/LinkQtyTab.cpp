/*
 * The "PLC Link Quality" page sets its controls from the adapter's registers and writes them back.
 * A fill reads led_options, led_qty_output_sel, led_period_noconnect_ind and led_control into the
 * radio buttons, checkboxes and lists. Each getter takes the incoming register value, replaces
 * only this page's fields with what the controls show, and returns it.
 * SpecialPLCLinkQtyConsiderationSettings is the single place that sets the two special
 * indications: the fill and both checkbox handlers go through it. The K3 and K7 subclasses supply
 * the LED lists, the period labels and the second period. Rows and Controls describe the page's
 * layout and bind its controls by ID.
 */
#include "LinkQtyTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "ButtonsLedsTabsUtils.h"
#include "GPIOMappingTab.h"
#include "LedButtonRules.h"
#include "LedControl.h"
#include "LedOptions.h"
#include "LedPeriodNoConnectInd.h"
#include "LedQtyOutputSel.h"

namespace {

// A list index is the led_control mode value itself; FillShared selects the value and
// SharedLedControl writes back the index.
const std::vector<const char*> kMeterModes = {"MAX PHY Tx",        "MIN PHY Tx",        "MAX PHY Rx", "MIN PHY Rx",
                                              "MAX PHY Tx and Rx", "MIN PHY Tx and Rx", "AVG PHY Tx", "AVG PHY Rx",
                                              "AVG PHY Tx Rx",     "MIN PHY Rx Var1"};
// Here too the index is the 3-bit field code: 0 is "DISABLED", and the other items are shown in
// milliseconds.
const std::vector<const char*> kFirstPeriods = {"DISABLED", "50", "100", "150", "200", "250", "300", "350"};
const std::vector<const char*> kSecondPeriods = {"DISABLED", "100", "200", "300", "400", "500", "600", "700"};
// The index is the LED number, with 0 for "NONE", and is cast straight to led_t when collected.
const std::vector<const char*> kK3Leds = {"NONE", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"};

constexpr int kLed4GpioShift = 12;  // led_gpio_map: LED4's GPIO code in bits 12-15

// A null control is skipped. Clearing first keeps a refill from appending a second copy of the
// items.
void Fill(wChoice* choice, const std::vector<const char*>& items) {
  if (!choice) return;
  choice->Clear();
  for (const char* s : items) choice->Append(wxString::FromUTF8(s));
}
// Selects the index when the list has it, and nothing otherwise.
void Select(wChoice* choice, int index) {
  // An index the list does not have is turned into -1 here, rather than being passed on to the
  // control.
  if (choice) choice->SetSelection(index >= 0 && static_cast<unsigned>(index) < choice->GetCount() ? index : -1);
}
int Selection(const wChoice* choice) { return choice ? choice->GetSelection() : -1; }
// Selects an indication's LED; "LED4" where the list does not offer it shows "NONE", as when the
// list is rebuilt without it.
void SelectLed(wChoice* choice, int led) {
  Select(choice, led);
  // Only LED4 falls back to "NONE". Any other index that is missing stays unselected.
  if (choice && led == LED_4 && choice->GetSelection() < 0) choice->SetSelection(0);
}
bool Checked(const wCheckBox* box) { return box && box->IsChecked(); }
void Check(wCheckBox* box, bool on) {
  if (box) box->SetValue(on);
}
void Enable(wBase* w, bool on) {
  if (w) w->Enable(on);
}

}  // namespace

// The ON and OFF lists get 256 items, so index i stands for i times 100 ms, the same scale
// getPeriodNoConnectInd multiplies by.
LinkQtyTab::LinkQtyTab(const ui_controls_t& controls) : m_ui(controls) {
  Fill(m_ui.meter, kMeterModes);
  Fill(m_ui.firstPeriod, kFirstPeriods);
  Fill(m_ui.secondPeriod, kSecondPeriods);
  Fill(m_ui.establishedLed, kK3Leds);
  Fill(m_ui.notEstablishedLed, kK3Leds);
  for (wChoice* period : {m_ui.onPeriod, m_ui.offPeriod}) {
    if (!period) continue;
    period->Clear();
    for (const std::string& item : ledbutton::NoConnectPeriodItems()) period->Append(wxString::FromUTF8(item.c_str()));
  }
}

// The steps run in a set order: first refill the lists and labels, then reset both indications to
// enabled, unchecked and set to index 0, then apply the one that was asked for. With both true,
// only the established one is checked, and the other checkbox is disabled until it is cleared. The
// single led argument goes to whichever list is shown.
void LinkQtyTab::SpecialPLCLinkQtyConsiderationSettings(bool established, bool notEstablished, int led, int onPeriod,
                                                        int offPeriod) {
  // The refill clears the lists, so it has to come before any selection is made below.
  updateControlSelectionStrings(m_ui.establishedLed);
  updateControlSelectionStrings(m_ui.notEstablishedLed);
  updateBlinkPeriodTags(m_ui.firstTag, m_ui.secondTag);

  Enable(m_ui.established, true);
  Check(m_ui.established, false);
  Enable(m_ui.establishedLed, false);
  Select(m_ui.establishedLed, 0);
  Check(m_ui.notEstablished, false);
  Enable(m_ui.notEstablished, true);
  for (wChoice* c : {m_ui.notEstablishedLed, m_ui.onPeriod, m_ui.offPeriod}) {
    Enable(c, false);
    Select(c, 0);
  }
  if (established) {
    Check(m_ui.established, true);
    Enable(m_ui.establishedLed, true);
    SelectLed(m_ui.establishedLed, led);
    Check(m_ui.notEstablished, false);
    Enable(m_ui.notEstablished, false);
  } else if (notEstablished) {
    Check(m_ui.notEstablished, true);
    Enable(m_ui.notEstablished, true);
    Enable(m_ui.notEstablishedLed, true);
    SelectLed(m_ui.notEstablishedLed, led);
    Enable(m_ui.onPeriod, true);
    Select(m_ui.onPeriod, onPeriod);
    Enable(m_ui.offPeriod, true);
    Select(m_ui.offPeriod, offPeriod);
    Enable(m_ui.established, false);
    Check(m_ui.established, false);
  }
}

// Each checkbox's state is the one just clicked. This handler takes the LED from the established
// list; the ON and OFF periods are carried over as shown.
void LinkQtyTab::OnQTYLinkIndCheckBoxClick() {
  SpecialPLCLinkQtyConsiderationSettings(Checked(m_ui.established), Checked(m_ui.notEstablished),
                                         Selection(m_ui.establishedLed), Selection(m_ui.onPeriod),
                                         Selection(m_ui.offPeriod));
}

// Identical to the handler above, except that the LED comes from the not-established list, the
// list that becomes active when only that box is checked.
void LinkQtyTab::On_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick() {
  SpecialPLCLinkQtyConsiderationSettings(Checked(m_ui.established), Checked(m_ui.notEstablished),
                                         Selection(m_ui.notEstablishedLed), Selection(m_ui.onPeriod),
                                         Selection(m_ui.offPeriod));
}

void LinkQtyTab::FillShared(const ButtonsHelper::tS_Regs& regs) {
  const LedOptions options(regs.led_options.value);
  // Both buttons are set: GTK's group clears the other one on its own, a wrapper without a control
  // keeps what it is told.
  const bool blinks = options.getPLCLinkQualityIndication() != 0;
  if (m_ui.blinkOff) m_ui.blinkOff->SetValue(!blinks);
  if (m_ui.blinkOn) m_ui.blinkOn->SetValue(blinks);

  for (wBase* w : std::initializer_list<wBase*>{m_ui.notEstablished, m_ui.notEstablishedLed, m_ui.onPeriod, m_ui.offPeriod})
    Enable(w, false);
  Check(m_ui.notEstablished, false);
  Select(m_ui.notEstablishedLed, 0);

  // Kept for getLedQtyOutputSel, which falls back to the stored LED when neither list has a
  // selection.
  m_storedQtyOutputSel = regs.led_qty_output_sel.value;
  const LedQtyOutputSel outputSel(regs.led_qty_output_sel.value);
  const LedPeriodNoConnectInd periods(static_cast<uint16_t>(regs.led_period_noconnect_ind.value));
  // Both indications share the LED field read here, and only one of them ends up shown.
  SpecialPLCLinkQtyConsiderationSettings(options.isIndicationPLCLinkEstablished(), options.isNoHPAVLinkIndication(),
                                         outputSel.getLevel1PLCLinkQtyLedSpecialFunc(), periods.getOnPeriod(),
                                         periods.getOffPeriod());

  const LedControl control(regs.led_control.value);
  Select(m_ui.meter, control.getPLCLinkQualityMode());
  // A field value beyond the list's items shows no selection.
  Select(m_ui.firstPeriod, control.getGlobalLinkPeriodTime());
}

// Starting from v keeps every led_control bit other than 0-3 and 7-9.
uint32_t LinkQtyTab::SharedLedControl(uint32_t v) const {
  LedControl control(v);
  control.setGlobalLinkPeriodTime(static_cast<LedControl::blink_global_period_time_t>(Selection(m_ui.firstPeriod)));
  control.setPLCLinkQualityMode(static_cast<LedControl::plc_link_qty_t>(Selection(m_ui.meter)));
  return control.getParam();
}

// Any state other than "OFF" checked, including neither button checked, writes 1.
uint32_t LinkQtyTab::getLedOptions(const uint32_t& v) {
  LedOptions options(v);
  const bool off = m_ui.blinkOff && m_ui.blinkOff->GetValue();
  options.setPLCLinkQualityIndication(static_cast<LedOptions::plc_link_qty_ind_t>(off ? 0 : 1));
  options.setIndicationPLCLinkEstablished(Checked(m_ui.established));
  options.setNoHPAVLinkIndication(Checked(m_ui.notEstablished));
  return options.getParam();
}

uint32_t LinkQtyTab::getLedQtyOutputSel(const uint32_t& v) {
  LedQtyOutputSel sel(v);
  // The single LED field serves both indications. The not-established list's LED is used only when
  // its box is checked; otherwise the established list's LED is written, even when neither box is
  // checked.
  const int led = Checked(m_ui.notEstablished) ? Selection(m_ui.notEstablishedLed) : Selection(m_ui.establishedLed);
  // A list without an item for the stored LED keeps it rather than writing LED7.
  sel.setLevel1PLCLinkQtyLedSpecialFunc(
      led >= 0 ? static_cast<led_t>(led) : LedQtyOutputSel(m_storedQtyOutputSel).getLevel1PLCLinkQtyLedSpecialFunc());
  return sel.getParam();
}

uint16_t LinkQtyTab::getPeriodNoConnectInd(const uint16_t& v) {
  LedPeriodNoConnectInd periods(v);
  // Index 0 (and no selection) is outside what the setters take: the field stays as it comes in.
  periods.setOnPeriod(static_cast<uint16_t>(Selection(m_ui.onPeriod) * 100));
  periods.setOffPeriod(static_cast<uint16_t>(Selection(m_ui.offPeriod) * 100));
  return periods.getParam();
}

// --- K3

void LinkQtyTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  Select(m_ui.onPeriod, 0);
  Select(m_ui.offPeriod, 0);
  FillShared(regs);
  Enable(m_ui.secondPeriod, true);
  // K3 only: the second period, for LED4 to LED6, comes from led_control bits 10-12.
  Select(m_ui.secondPeriod, LedControlK3(regs.led_control.value).getGlobalLinkPeriodTimeLeds4to6());
}

uint32_t LinkQtyTabK3::getLedControl(const uint32_t& v) {
  // This builds on the shared bits and then adds bits 10-12 from the second period's index.
  LedControlK3 control(SharedLedControl(v));
  control.setGlobalLinkPeriodTimeLeds4to6(
      static_cast<LedControlK3::blink_gpio_global_period_time_t>(Selection(m_ui.secondPeriod)));
  return control.getParam();
}

// K3 lists always offer LED1 to LED6, whatever the GPIO mapping shows.
void LinkQtyTabK3::updateControlSelectionStrings(wChoice* choice) { Fill(choice, kK3Leds); }

void LinkQtyTabK3::updateBlinkPeriodTags(wStaticText* first, wStaticText* second) {
  if (first) first->SetLabel(wxString::FromUTF8(ledbutton::FirstBlinkPeriodTag(false, false).c_str()));
  if (second) second->SetLabel(wxString::FromUTF8(ledbutton::SecondBlinkPeriodTag(false).c_str()));
}

// --- K7

bool LinkQtyTabK7::IsLed4Linked() const {
  // During a fill, without the GPIO choice, or with nothing selected in it, the image's value
  // decides.
  if (m_filling || !m_ui.gpioLed4) return m_led4LinkedInImage;
  const int index = m_ui.gpioLed4->GetSelection();
  return index < 0 ? m_led4LinkedInImage : index != 0;
}

void LinkQtyTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  // The GPIO mapping page (when the image has the maps) shows LED4 on "DISABLED" unless the board has
  // it mounted and the map links it to a GPIO the page can show.
  m_led4LinkedInImage = GPIOMappingTab::IsMappingSupported(regs) && regs.led4_mounted &&
                        GPIOMappingTab::IsLedGpioCode(static_cast<uint8_t>(
                            ledbutton::FieldValue(regs.led_gpio_map.value, {kLed4GpioShift, 4})));
  // While m_filling is set, the list refills inside FillShared follow the image rather than a GPIO
  // choice that has not been filled yet.
  m_filling = true;
  FillShared(regs);
  m_filling = false;
  // K7 has no second period: it is shown disabled at index 0, and getLedControl never writes it.
  Enable(m_ui.secondPeriod, false);
  Select(m_ui.secondPeriod, 0);
}

// The LED lists and the first label are rebuilt with the new LED4 link. The refill comes before
// any later selection, as in SpecialPLCLinkQtyConsiderationSettings.
void LinkQtyTabK7::OnGPIOMappingChoiceLed4LinkToGpioSelect() {
  updateControlSelectionStrings(m_ui.establishedLed);
  updateControlSelectionStrings(m_ui.notEstablishedLed);
  updateBlinkPeriodTags(m_ui.firstTag, m_ui.secondTag);
}

// The current link state is read at each call, so a refill follows the GPIO page's latest LED4
// choice once filling is over.
void LinkQtyTabK7::updateControlSelectionStrings(wChoice* choice) { updateLedChoices(IsLed4Linked(), choice); }

void LinkQtyTabK7::updateBlinkPeriodTags(wStaticText* first, wStaticText* second) {
  if (first) first->SetLabel(wxString::FromUTF8(ledbutton::FirstBlinkPeriodTag(true, IsLed4Linked()).c_str()));
  if (second) second->SetLabel(wxString::FromUTF8(ledbutton::SecondBlinkPeriodTag(true).c_str()));
}

// --- the page's controls

std::vector<ledbutton::ControlRow> LinkQtyTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // The texts "dynamic content" are placeholders: updateBlinkPeriodTags replaces the labels
  // ID_STATICTEXT63 and ID_STATICTEXT62 on every fill and whenever the LED4 link changes.
  return {BoxRow("HPAV PLC Link Quality Settings"),
          BoxRow("Global LED Configuration"),
          LineRow(),
          LabelRow(&B::ID_STATICTEXT61, "PLC Quality Indication Blink on Activity ="),
          RadioRow(&B::ID_RADIOBUTTON1, "OFF", true),
          RadioRow(&B::ID_RADIOBUTTON2, "ON", false),
          EndBoxRow(),
          ChoiceRow(&B::ID_CHOICE40, "PLC Threshold Quality Meter =", &B::ID_STATICTEXT59),
          BoxRow("Blink Period"),
          ChoiceRow(&B::ID_CHOICE44, "LED1, LED2, ... (dynamic content ) =", &B::ID_STATICTEXT63, {}, "ms",
                    &B::ID_STATICTEXT104),
          ChoiceRow(&B::ID_CHOICE43, "LED1, LED2, ... (dynamic content )", &B::ID_STATICTEXT62, {}, "ms",
                    &B::ID_STATICTEXT57),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Special Functionality Options"),
          CheckRow(&B::ID_CHECKBOX14, "Enable HomePlug AV PLC Link Established Indication"),
          ChoiceRow(&B::ID_CHOICE41, "       LED =", &B::ID_STATICTEXT60),
          CheckRow(&B::ID_CHECKBOX31, "Enable HomePlug AV PLC Link NOT Established Indication"),
          ChoiceRow(&B::ID_CHOICE55, "LED =", &B::ID_STATICTEXT76),
          LineRow(),
          Drawn(ChoiceRow(&B::ID_CHOICE66, "ON Period =", &B::ID_STATICTEXT120, {}, "ms", &B::ID_STATICTEXT121)),
          Drawn(ChoiceRow(&B::ID_CHOICE68, "OFF Period =", &B::ID_STATICTEXT123, {}, "ms", &B::ID_STATICTEXT124)),
          EndBoxRow(),
          EndBoxRow(),
          EndBoxRow()};
}

LinkQtyTab::ui_controls_t LinkQtyTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  // The order has to match the order of the fields in ui_controls_t, since the braces initialise
  // its members in sequence. The last control belongs to the GPIO mapping page and is only read.
  return {w.Wrap<wxRadioButton>(B::ID_RADIOBUTTON1),  w.Wrap<wxRadioButton>(B::ID_RADIOBUTTON2),
          w.Wrap<wxChoice>(B::ID_CHOICE40),           w.Wrap<wxChoice>(B::ID_CHOICE44),
          w.Wrap<wxChoice>(B::ID_CHOICE43),           w.Wrap<wxCheckBox>(B::ID_CHECKBOX14),
          w.Wrap<wxChoice>(B::ID_CHOICE41),           w.Wrap<wxCheckBox>(B::ID_CHECKBOX31),
          w.Wrap<wxChoice>(B::ID_CHOICE55),           w.Wrap<wxChoice>(B::ID_CHOICE66),
          w.Wrap<wxChoice>(B::ID_CHOICE68),           w.Wrap<wxStaticText>(B::ID_STATICTEXT63),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT62),   w.Wrap<wxChoice>(B::ID_CHOICE_LED4_LINKTOGPIO)};
}
