/*
 * Reads and writes the General page's power, firmware-upgrade, Ethernet and dimming LED settings
 * as bit fields of led_options, led_output_sel, led_timing, led_control, led_dimming and the two
 * AON period registers. The base class fills the starting lists and handles the upgrade
 * indication. GeneralTabK3 and GeneralTabK7 each fill the page in UpdateUILeds, which first copies
 * the registers into m_stored, and their get* methods take the caller's value and replace only
 * their own fields. On K7 the presence of led_ctrl_power_aon (m_msMode) switches the two toggling
 * boxes between percent lists and free millisecond text. IntegrityCheck must accept that text
 * before the getters turn it into register units.
 */
#include "GeneralTab.h"

#include <optional>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ButtonWnds.h"
#include "ButtonsLedsTabsUtils.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using ledbutton::FieldValue;
using ledbutton::WithField;

constexpr ChoiceField kPowerLed{0, 3};      // led_output_sel
constexpr ChoiceField kUpgradeLed{29, 3};   // led_output_sel
constexpr ChoiceField kScPeriod{4, 4};      // led_timing LED_SC_START_BLINK_PER
constexpr ChoiceField kPeriod1{28, 4};      // led_timing: K3 power blink period, K7 toggling on
constexpr ChoiceField kPeriod2{24, 4};      // led_timing: K7 toggling off
constexpr ChoiceField kEthInd{28, 3};       // led_options (K7)
constexpr ChoiceField kPowerAonOn{0, 9};    // led_ctrl_power_aon, units of 100 ms
constexpr ChoiceField kPowerAonOff{16, 9};
constexpr ChoiceField kFrAonOn{16, 13};     // led_ctrl_poweronfr_aon, units of 10 ms
constexpr ChoiceField kFrAonOff{0, 13};
constexpr ChoiceField kDimDelay{0, 7};      // led_dimming, minutes
constexpr int kPowerBlinkBit = 1, kUpgradeIndBit = 11;  // led_options
constexpr int kPowerOutputBit = 16, kDisablePowerBit = 26, kShowsPlcBit = 27, kBlinkPlcDownBit = 28,
              kPowerBlinksFRBit = 29;  // led_control (K7)
constexpr int kDimEnableBit = 15, kDimOnButtonBit = 9, kDimOnEthBit = 8;  // led_dimming
constexpr int kEthSharedBit = 6;  // board_options2: the Ethernet LED is shared with the external PHY
constexpr unsigned kMaxDimmingMinutes = 127;  // the 7 bits of kDimDelay

// Index i selects LED i, with index 0 as "NONE". The 3-bit fields can hold 7, which has no item.
const std::vector<const char*> kLeds6 = {"NONE", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"};
const std::vector<const char*> kHalfSeconds = {"OFF", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5",
                                               "4.0", "4.5", "5.0", "5.5", "6.0", "6.5", "7.0", "7.5"};
// Eleven items, so values 11 to 15 of the 4-bit period fields have no item.
const std::vector<const char*> kPercent = {"OFF", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
// GetLedEthInd reads the shared list by text, so the strings filled and compared must be these
// same constants.
const char kEthDisabled[] = "Disabled", kEthCopperLink[] = "Copper link", kEthCopperRx[] = "Copper receive activity",
           kEthActivity[] = "Device is receiving or transmiting packets",
           kEthInterrupt[] = "Interrupt indication based on changes in the PHY status",
           kEthLinkAndActivity[] = "Copper link and device is receiving or transmiting packets";

// The bit must be from 0 to 31; a shift of 32 or more is undefined.
uint32_t SetBit(uint32_t v, int bit, bool on) { return on ? v | (1u << bit) : v & ~(1u << bit); }
bool Bit(uint32_t v, int bit) { return ((v >> bit) & 1u) != 0; }
// These helpers do nothing, or read as unchecked, on a null control, so a window without some
// control still fills and saves.
bool Checked(const wCheckBox* box) { return box && box->IsChecked(); }
void Check(wCheckBox* box, bool on) {
  if (box) box->SetValue(on);
}
void Enable(wBase* w, bool on) {
  if (w) w->Enable(on);
}
void Show(wBase* w, bool on) {
  if (w) w->Show(on);
}
void Label(wStaticText* t, const wxString& text) {
  if (t) t->SetLabel(text);
}
// Clears first, so repeated fills never accumulate items.
template <typename C>
void Fill(C* control, const std::vector<const char*>& items) {
  if (!control) return;
  control->Clear();
  for (const char* s : items) control->Append(wxString::FromUTF8(s));
}
// The index comes from ChoiceIndexOf, given the field's value and the item count.
template <typename C>
void Select(C* control, uint32_t reg, ChoiceField field) {
  if (control) control->SetSelection(ledbutton::ChoiceIndexOf(reg, field, control->GetCount()));
}
// -1 for a null control or no selection.
template <typename C>
int Selection(const C* control) {
  return control ? control->GetSelection() : -1;
}
// PeriodValue takes a std::string, so the text is passed on as UTF-8.
std::string Std(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

// The starting lists. K3 and K7 refill the LED and period lists on every UpdateUILeds.
GeneralTab::GeneralTab(const ui_controls_t& controls) : m_ui(controls) {
  Fill(m_ui.powerLed, kLeds6);
  Fill(m_ui.upgradeLed, kLeds6);
  Fill(m_ui.output, {"Active Low", "Active High"});
  const std::vector<const char*> periods = {"OFF", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "42900"};
  Fill(m_ui.period1, periods);
  Fill(m_ui.period2, periods);
  Fill(m_ui.ethInd, {kEthDisabled, kEthCopperLink, kEthCopperRx, kEthActivity, kEthInterrupt, kEthLinkAndActivity});
}

// The label mirrors the SC active period only while the indication is on, and shows "NONE"
// otherwise.
void GeneralTab::OnUpgradeBlinkCheckBoxClick() {
  const bool on = Checked(m_ui.upgradeInd);
  Enable(m_ui.upgradeLed, on);
  Label(m_ui.upgradePeriod, on && m_ui.scActivePeriod ? m_ui.scActivePeriod->GetStringSelection() : wxString("NONE"));
}

// Both LED lists depend on whether LED4 is mounted, so both are rebuilt when the GPIO page changes
// LED4.
void GeneralTab::OnGPIOMappingChoiceLed4LinkToGpioSelect(const bool& withLed4) {
  updateLedChoices(withLed4, m_ui.powerLed);
  updateLedChoices(withLed4, m_ui.upgradeLed);
}

// scPeriod is the kScPeriod field, used as an index into scActivePeriod's items. Example: 2 shows
// the third item; an index past the list shows an empty label.
void GeneralTab::UpdateUpgradeIndication(const ButtonsHelper::tS_Regs& regs, uint32_t scPeriod) {
  const bool on = Bit(regs.led_options.value, kUpgradeIndBit);
  Check(m_ui.upgradeInd, on);
  Enable(m_ui.upgradeLed, on);
  Select(m_ui.upgradeLed, regs.led_output_sel.value, kUpgradeLed);
  wxString text = "NONE";
  if (on && m_ui.scActivePeriod)
    text = scPeriod < m_ui.scActivePeriod->GetCount() ? m_ui.scActivePeriod->GetString(scPeriod) : wxString();
  Label(m_ui.upgradePeriod, text);
}

// Bits outside the two fields are kept; CollectChoiceField gets each field's selection along with
// the stored register.
uint32_t GeneralTab::CollectOutputSel(uint32_t v) const {
  const uint32_t stored = m_stored.led_output_sel.value;
  v = CollectChoiceField(v, kPowerLed, Selection(m_ui.powerLed), stored);
  return CollectChoiceField(v, kUpgradeLed, Selection(m_ui.upgradeLed), stored);
}

// --- K3

uint32_t GeneralTabK3::update_pensa(const ButtonsHelper::tS_Regs& regs) {
  // K3 shows no dimming box or output choice and has the Ethernet choice disabled.
  if (m_ui.dimBox) m_ui.dimBox->Show(false);
  Show(m_ui.outputLabel, false);
  Show(m_ui.output, false);
  Enable(m_ui.ethInd, false);
  Fill(m_ui.powerLed, kLeds6);
  Fill(m_ui.upgradeLed, kLeds6);
  // On K3 the first period becomes a fixed half-second list that cannot be typed into.
  Fill(m_ui.period1, kHalfSeconds);
  if (m_ui.period1) m_ui.period1->SetEditable(false);
  Select(m_ui.period1, regs.led_timing.value, kPeriod1);
  Label(m_ui.label1, "ON/OFF Period =");
  // Sets the unit label from the period just selected.
  OnPowerBlinkPeriodChoiceSelect();
  Show(m_ui.period2, false);
  Show(m_ui.label2, false);
  Show(m_ui.unit2, false);
  // The SC period is returned for UpdateUpgradeIndication, which needs it after the other controls
  // are filled.
  return FieldValue(regs.led_timing.value, kScPeriod);
}

// m_stored is copied before anything else, because the getters later fall back on these values.
void GeneralTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  m_stored = regs;
  const uint32_t scPeriod = update_pensa(regs);
  Check(m_ui.powerBlink, Bit(regs.led_options.value, kPowerBlinkBit));
  // Reads the box just checked, so the period is enabled only while blinking is on.
  Enable(m_ui.period1, Checked(m_ui.powerBlink));
  Select(m_ui.powerLed, regs.led_output_sel.value, kPowerLed);
  UpdateUpgradeIndication(regs, scPeriod);
}

// Index 0 is "OFF" and shows no unit; no selection (-1) still shows "sec".
void GeneralTabK3::OnPowerBlinkPeriodChoiceSelect() { Label(m_ui.unit1, Selection(m_ui.period1) != 0 ? "sec" : "   "); }

void GeneralTabK3::OnPowerBlinkCheckBoxClick() { Enable(m_ui.period1, Checked(m_ui.powerBlink)); }

// Only bits 1 and 11 change; every other bit of v is kept.
uint32_t GeneralTabK3::getLedOptions(const uint32_t& v) {
  return SetBit(SetBit(v, kPowerBlinkBit, Checked(m_ui.powerBlink)), kUpgradeIndBit, Checked(m_ui.upgradeInd));
}

// K3 writes only kPeriod1; kPeriod2 and the SC period stay as in v.
uint32_t GeneralTabK3::getLedTiming(const uint32_t& v) {
  return CollectChoiceField(v, kPeriod1, Selection(m_ui.period1), m_stored.led_timing.value);
}

// --- K7

uint32_t GeneralTabK7::update_vyra(const ButtonsHelper::tS_Regs& regs) {
  // The LED lists depend on LED4 being mounted, as read from the registers.
  updateLedChoices(regs.led4_mounted, m_ui.powerLed);
  updateLedChoices(regs.led4_mounted, m_ui.upgradeLed);
  UpdateVyraSpecialPowerIndicationOption(regs);
  Show(m_ui.outputLabel, true);
  Show(m_ui.output, true);
  // A set bit 16 selects "Active High" at index 1.
  if (m_ui.output) m_ui.output->SetSelection(Bit(regs.led_control.value, kPowerOutputBit) ? 1 : 0);
  UpdateLedEthInd(regs);
  return FieldValue(regs.led_timing.value, kScPeriod);
}

// Both boxes are cleared first, so neither mode leaves the other's items behind.
void GeneralTabK7::UpdateVyraSpecialPowerIndicationOption(const ButtonsHelper::tS_Regs& regs) {
  for (wComboBox* box : {m_ui.period1, m_ui.period2})
    if (box) box->Clear();
  // m_msMode decides which register the toggling periods go to: led_ctrl_power_aon when set,
  // led_timing otherwise.
  m_msMode = regs.led_ctrl_power_aon.present;
  if (m_msMode) {
    const uint32_t aon = regs.led_ctrl_power_aon.value;
    for (wComboBox* box : {m_ui.period1, m_ui.period2}) {
      if (!box) continue;
      box->SetEditable(true);
      box->Show(true);
    }
    Label(m_ui.label1, "Toggling on =");
    Label(m_ui.label2, "Toggling off =");
    Show(m_ui.label2, true);
    Show(m_ui.unit2, true);
    // Example: an on field of 5 shows "500". The shown text is kept, so an untouched box can later
    // be recognised.
    m_filledOn = wxString::Format("%d", static_cast<int>(FieldValue(aon, kPowerAonOn) * 100));
    m_filledOff = wxString::Format("%d", static_cast<int>(FieldValue(aon, kPowerAonOff) * 100));
    if (m_ui.period1) m_ui.period1->SetValue(m_filledOn);
    if (m_ui.period2) m_ui.period2->SetValue(m_filledOff);
    Label(m_ui.unit1, "msec");
    Label(m_ui.unit2, "msec");
    return;
  }
  // Without led_ctrl_power_aon the boxes become fixed percent lists read by index.
  for (wComboBox* box : {m_ui.period1, m_ui.period2}) {
    Fill(box, kPercent);
    if (box) box->SetEditable(false);
  }
  Select(m_ui.period1, regs.led_timing.value, kPeriod1);
  Select(m_ui.period2, regs.led_timing.value, kPeriod2);
  Label(m_ui.label1, "Toggling on =");
  Label(m_ui.label2, "Toggling off =");
  OnPowerBlinkPeriodChoiceSelect();
  OnPowerLedBlinkTogglingOffSelect();
  Show(m_ui.period2, true);
  Show(m_ui.label2, true);
  Show(m_ui.unit2, true);
}

// The shared list has five items, where indices 0-3 are values 0-3 and the last item is value 5.
// The other list has six items, and each index equals its value.
void GeneralTabK7::UpdateLedEthInd(const ButtonsHelper::tS_Regs& regs) {
  Enable(m_ui.ethInd, true);
  if (!m_ui.ethInd) return;
  const bool shared = regs.board_options2.present && Bit(regs.board_options2.value, kEthSharedBit);
  const uint32_t e = FieldValue(regs.led_options.value, kEthInd);
  Fill(m_ui.ethInd, {kEthDisabled, kEthCopperLink, kEthCopperRx, kEthActivity});
  if (shared) {
    m_ui.ethInd->Append(kEthLinkAndActivity);
    if (e <= 3) m_ui.ethInd->SetSelection(static_cast<int>(e));
    // Example: value 5 selects "Copper link and device is receiving or transmiting packets" by
    // text, as its index is 4.
    if (e == 5) m_ui.ethInd->SetStringSelection(kEthLinkAndActivity);
    // 4 and above 5 have no item: the selection is left as it was.
    return;
  }
  m_ui.ethInd->Append(kEthInterrupt);
  m_ui.ethInd->Append(kEthLinkAndActivity);
  // Values 6 and 7 get no selection (-1).
  m_ui.ethInd->SetSelection(e < m_ui.ethInd->GetCount() ? static_cast<int>(e) : -1);
}

// With no control, 3 is written.
uint32_t GeneralTabK7::GetLedEthInd() const {
  if (!m_ui.ethInd) return 3;
  // Six items means the list that is not shared, where the index is the value.
  if (m_ui.ethInd->GetCount() == 6) {
    const int index = m_ui.ethInd->GetSelection();
    // 6 and 7 have no item: the stored indication stays.
    return index >= 0 ? static_cast<uint32_t>(index) : FieldValue(m_stored.led_options.value, kEthInd);
  }
  // 4 and above 5 have no item in the shared list either: no selection keeps the stored indication.
  if (m_ui.ethInd->GetSelection() < 0) return FieldValue(m_stored.led_options.value, kEthInd);
  // The shared list is read by text because its index 4 stands for value 5.
  const wxString text = m_ui.ethInd->GetStringSelection();
  if (text == kEthDisabled) return 0;
  if (text == kEthCopperLink) return 1;
  if (text == kEthCopperRx) return 2;
  if (text == kEthActivity) return 3;
  if (text == kEthLinkAndActivity) return 5;
  return 3;
}

// Without the led_dimming register the box is hidden and getLedDimming leaves the value unchanged.
void GeneralTabK7::UpdateLedsDimming(const ButtonsHelper::tS_Regs& regs) {
  m_dimming = regs.led_dimming.present;
  if (m_ui.dimBox) m_ui.dimBox->Show(m_dimming);
  if (!m_dimming) return;
  const uint32_t d = regs.led_dimming.value;
  Check(m_ui.dimEnable, Bit(d, kDimEnableBit));
  Enable(m_ui.dimDelay, Checked(m_ui.dimEnable));
  // The delay text is written only when dimming is enabled; otherwise the control keeps whatever
  // text it had.
  if (Checked(m_ui.dimEnable) && m_ui.dimDelay)
    m_ui.dimDelay->SetValue(wxString::Format("%d", static_cast<int>(FieldValue(d, kDimDelay))));
  Check(m_ui.dimOnButton, Bit(d, kDimOnButtonBit));
  Check(m_ui.dimOnEthLink, Bit(d, kDimOnEthBit));
}

void GeneralTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  m_stored = regs;
  const uint32_t scPeriod = update_vyra(regs);
  // The power LED is shown but cannot be changed on K7.
  Enable(m_ui.powerLed, false);
  Check(m_ui.powerBlink, Bit(regs.led_options.value, kPowerBlinkBit));
  Enable(m_ui.period1, Checked(m_ui.powerBlink));
  Select(m_ui.powerLed, regs.led_output_sel.value, kPowerLed);
  const uint32_t control = regs.led_control.value;
  Check(m_ui.disablePower, Bit(control, kDisablePowerBit));
  Check(m_ui.powerShowsPlc, Bit(control, kShowsPlcBit));
  Check(m_ui.led1BlinksRed, Bit(control, kBlinkPlcDownBit));
  Check(m_ui.powerBlinksFR, Bit(control, kPowerBlinksFRBit));
  // The three alternative boxes are enabled only while the disable-power bit is set, as
  // OnDisablePowerIndication does on a click.
  for (wCheckBox* box : {m_ui.powerShowsPlc, m_ui.led1BlinksRed, m_ui.powerBlinksFR}) Enable(box, Bit(control, kDisablePowerBit));
  const uint32_t fr = regs.led_ctrl_poweronfr_aon.value;
  // Example: an on field of 50 shows "50" × 10 = "500" ms.
  if (m_ui.frOnPeriod) m_ui.frOnPeriod->SetValue(wxString::Format("%d", static_cast<int>(FieldValue(fr, kFrAonOn) * 10)));
  if (m_ui.frOffPeriod) m_ui.frOffPeriod->SetValue(wxString::Format("%d", static_cast<int>(FieldValue(fr, kFrAonOff) * 10)));
  Enable(m_ui.frOnPeriod, Checked(m_ui.powerBlinksFR));
  Enable(m_ui.frOffPeriod, Checked(m_ui.powerBlinksFR));
  UpdateUpgradeIndication(regs, scPeriod);
  UpdateLedsDimming(regs);
}

// Five bits are replaced; the rest of v is kept.
uint32_t GeneralTabK7::getLedControl(const uint32_t& v) {
  uint32_t out = SetBit(v, kDisablePowerBit, Checked(m_ui.disablePower));
  out = SetBit(out, kShowsPlcBit, Checked(m_ui.powerShowsPlc));
  out = SetBit(out, kBlinkPlcDownBit, Checked(m_ui.led1BlinksRed));
  out = SetBit(out, kPowerBlinksFRBit, Checked(m_ui.powerBlinksFR));
  // No selection (-1) counts as "Active Low", like index 0.
  return SetBit(out, kPowerOutputBit, Selection(m_ui.output) != 0 && Selection(m_ui.output) != -1);
}

uint32_t GeneralTabK7::getLedOptions(const uint32_t& v) {
  uint32_t out = SetBit(v, kPowerBlinkBit, Checked(m_ui.powerBlink));
  out = SetBit(out, kUpgradeIndBit, Checked(m_ui.upgradeInd));
  // The Ethernet field is always rewritten, from the selection or from the stored value.
  return WithField(out, kEthInd, GetLedEthInd());
}

uint32_t GeneralTabK7::getLedTiming(const uint32_t& v) {
  // In millisecond mode the periods go to led_ctrl_power_aon, so led_timing is passed through
  // unchanged.
  if (m_msMode) return v;
  const uint32_t stored = m_stored.led_timing.value;
  const uint32_t out = CollectChoiceField(v, kPeriod1, Selection(m_ui.period1), stored);
  return CollectChoiceField(out, kPeriod2, Selection(m_ui.period2), stored);
}

uint32_t GeneralTabK7::getLedCtrlPowerAon(const uint32_t& v) {
  if (!m_msMode) return v;
  const uint32_t stored = m_stored.led_ctrl_power_aon.value;
  uint32_t on = 0, off = 0;
  // If either text fails, v comes back unchanged, so on and off are written together or not at
  // all.
  if (!TogglingField(m_ui.period1, m_filledOn, FieldValue(stored, kPowerAonOn), on) ||
      !TogglingField(m_ui.period2, m_filledOff, FieldValue(stored, kPowerAonOff), off))
    return v;
  return WithField(WithField(v, kPowerAonOn, on), kPowerAonOff, off);
}

uint32_t GeneralTabK7::getLedctrPowerOnFrAON(const uint32_t& v) {
  // A text the check refuses never gets here; without a field the stored period stays.
  const uint32_t stored = m_stored.led_ctrl_poweronfr_aon.value;
  const auto period = [](const wTextCtrl* field) {
    return field ? ledbutton::PeriodValue(Std(field->GetValue())) : std::nullopt;
  };
  const std::optional<uint32_t> on = period(m_ui.frOnPeriod), off = period(m_ui.frOffPeriod);
  // Example: "500" ms is stored as field value 50.
  uint32_t out = WithField(v, kFrAonOn, on ? *on / 10u : FieldValue(stored, kFrAonOn));
  return WithField(out, kFrAonOff, off ? *off / 10u : FieldValue(stored, kFrAonOff));
}

// A missing control passes the check.
bool GeneralTabK7::CheckFRPeriod(const wTextCtrl* field, const wxString& which) {
  if (!field || ledbutton::PeriodValue(Std(field->GetValue()))) return true;
  if (m_ui.message)
    m_ui.message->Print(which + _(" Period value has incorrect format or value (only values from 0 to 81910 and "
                                  "multiple of 10ms are accepted)"),
                        _("Power Indication - General Tab"), wxICON_ERROR | wxCENTRE);
  return false;
}

// False when the control is missing, the text is empty or it is not a base-10 unsigned number.
bool GeneralTabK7::ReadLedsDimmingTimeout(unsigned short& minutes) const {
  if (!m_ui.dimDelay) return false;
  unsigned long v = 0;
  const wxString text = m_ui.dimDelay->GetValue();
  if (text.empty() || !text.ToULong(&v, 10)) return false;
  // Never cut to a smaller number: what does not fit reads as the largest, which the check refuses.
  minutes = static_cast<unsigned short>(v > 0xFFFF ? 0xFFFF : v);
  return true;
}

uint16_t GeneralTabK7::getLedDimming(const uint16_t& v) {
  if (!m_dimming) return v;
  uint32_t out = v;
  unsigned short minutes = 0;
  // The delay field changes only when dimming is enabled and the text is valid and at most 127;
  // otherwise the delay in v stays.
  if (Checked(m_ui.dimEnable) && ReadLedsDimmingTimeout(minutes) && minutes <= kMaxDimmingMinutes)
    out = WithField(out, kDimDelay, minutes);
  out = SetBit(out, kDimEnableBit, Checked(m_ui.dimEnable));
  out = SetBit(out, kDimOnButtonBit, Checked(m_ui.dimOnButton));
  out = SetBit(out, kDimOnEthBit, Checked(m_ui.dimOnEthLink));
  // Every field is below bit 16, so the cast loses nothing set here.
  return static_cast<uint16_t>(out);
}

// An untouched box passes without being parsed, so text as filled is never flagged.
bool GeneralTabK7::CheckAONTogglingValue(wComboBox* box, const wxString& which) {
  if (TogglingAsFilled(box, box == m_ui.period1 ? m_filledOn : m_filledOff)) return true;
  const wxString caption = _("Power Indication - General Tab");
  unsigned short value = 0;
  bool rounded = false;
  if (!GetAONTogglingBinaryValues(box, value, rounded)) {
    // Bad text is replaced by "0" in the box as well as reported.
    if (box) box->SetValue("0");
    if (m_ui.message)
      m_ui.message->Print(_("Toggle ") + which + _(" value has incorrect format or value"), caption, wxICON_ERROR | wxCENTRE);
    return false;
  }
  if (rounded) {
    // The rounded value is written back so the box shows what will be saved.
    if (box) box->SetValue(wxString::Format("%d", static_cast<int>(value)));
    if (m_ui.message)
      m_ui.message->Print(_("Toggle ") + which + _(" value has been rounded to multiple of 100ms"), caption,
                          wxICON_INFORMATION | wxCENTRE);
  }
  return true;
}

// Checks run in order: the toggling texts, then the FR periods only when their register exists,
// then the dimming delay. The first failure stops the rest.
bool GeneralTabK7::IntegrityCheck() {
  if (m_msMode && !(CheckAONTogglingValue(m_ui.period1, "ON") && CheckAONTogglingValue(m_ui.period2, "OFF")))
    return false;
  if (m_stored.led_ctrl_poweronfr_aon.present && !(CheckFRPeriod(m_ui.frOnPeriod, "ON") && CheckFRPeriod(m_ui.frOffPeriod, "OFF")))
    return false;
  if (Checked(m_ui.dimEnable)) {
    const wxString caption = _("Dimming Leds - General Tab");
    unsigned short minutes = 0;
    if (!ReadLedsDimmingTimeout(minutes)) {
      if (m_ui.message) m_ui.message->Print(_("Dimming Leds Time: Incorrect Value"), caption, wxICON_ERROR | wxCENTRE);
      return false;
    }
    if (minutes > kMaxDimmingMinutes) {
      if (m_ui.message)
        m_ui.message->Print(wxString::Format(_("Dimming Leds Time: Maximum Value is %d"), static_cast<int>(kMaxDimmingMinutes)),
                            caption, wxICON_ERROR | wxCENTRE);
      return false;
    }
  }
  return true;
}

void GeneralTabK7::SendEvent(event_t event) {
  // The results are ignored here; the check still shows its messages and corrects the boxes when
  // the page appears.
  if (event == PAGE_SHOWN && m_msMode) {
    CheckAONTogglingValue(m_ui.period1, "ON");
    CheckAONTogglingValue(m_ui.period2, "OFF");
  }
  if (event == DIMMING_ENABLE_CLICKED) Enable(m_ui.dimDelay, Checked(m_ui.dimEnable));
}

void GeneralTabK7::OnPowerBlinkCheckBoxClick() {
  // K7 has two toggling boxes, and both follow the blink box.
  Enable(m_ui.period1, Checked(m_ui.powerBlink));
  Enable(m_ui.period2, Checked(m_ui.powerBlink));
}

void GeneralTabK7::OnPowerBlinkPeriodChoiceSelect() {
  // In millisecond mode the unit labels stay "msec".
  if (!m_msMode) Label(m_ui.unit1, Selection(m_ui.period1) != 0 ? "%" : " ");
}

void GeneralTabK7::OnPowerLedBlinkTogglingOffSelect() {
  if (!m_msMode) Label(m_ui.unit2, Selection(m_ui.period2) != 0 ? "%" : " ");
}

void GeneralTabK7::OnDisablePowerIndication() {
  // Checking enables the FR period texts only while "blinks during Factory Reset" is checked.
  if (Checked(m_ui.disablePower)) {
    for (wCheckBox* box : {m_ui.powerShowsPlc, m_ui.led1BlinksRed, m_ui.powerBlinksFR}) Enable(box, true);
    if (Checked(m_ui.powerBlinksFR)) {
      Enable(m_ui.frOnPeriod, true);
      Enable(m_ui.frOffPeriod, true);
    }
    return;
  }
  // Unchecking disables all five controls but leaves their checks and texts.
  for (wBase* w : std::initializer_list<wBase*>{m_ui.powerShowsPlc, m_ui.led1BlinksRed, m_ui.powerBlinksFR,
                                                m_ui.frOnPeriod, m_ui.frOffPeriod})
    Enable(w, false);
}

std::vector<ledbutton::ControlRow> GeneralTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // The same twelve items as the constructor's list, used as the combo boxes' first items before
  // each update refills them.
  const std::vector<const char*> periods = {"OFF", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "42900"};
  return {BoxRow("Power Indication"),
          ChoiceRow(&B::ID_CHOICE28, "LED =", &B::ID_STATICTEXT47),
          ChoiceRow(&B::ID_CHOICE65, "Configure Led output = ", &B::ID_STATICTEXT94),
          EndBoxRow(),
          BoxRow("Special Power Indication Option"),
          CheckRow(&B::ID_CHECKBOX11, "Enable Power blinking indication"),
          ComboRow(&B::ID_COMBOBOX6, "ON/OFF Period =", &B::ID_STATICTEXT6, periods, "42900", &B::ID_STATICTEXT10),
          ComboRow(&B::ID_COMBOBOX7, "Toggling off =", &B::ID_STATICTEXT92, periods, "42900", &B::ID_STATICTEXT93),
          CheckRow(&B::ID_CHECKBOX9, "Disable Power Indication"),
          EndBoxRow(),
          BoxRow("Alternative Power Led Indications"),
          CheckRow(&B::ID_CHECKBOX10, "Power Led shows PLC network connection"),
          CheckRow(&B::ID_CHECKBOX15, "LED1 blinks red when PLC network connection is down"),
          CheckRow(&B::ID_CHECKBOX36, "Power Led blinks during Factory Reset"),
          TextRow(&B::ID_TEXTCTRL2, "ON Period =", &B::ID_STATICTEXT129, "0", "ms", &B::ID_STATICTEXT130),
          SpinRow(&B::ID_SPINBUTTON3, 0, 100),
          TextRow(&B::ID_TEXTCTRL3, "OFF Period =", &B::ID_STATICTEXT131, "0", "ms", &B::ID_STATICTEXT132),
          SpinRow(&B::ID_SPINBUTTON4, 0, 100),
          LabelRow(&B::ID_STATICTEXT128, "(Only values from 0 to 81910 and multiple of 10ms are accepted)"),
          EndBoxRow(),
          BoxRow("Firmware Upgrade Indication"),
          CheckRow(&B::ID_CHECKBOX13, "Enable Firmware Upgrade Indication"),
          ChoiceRow(&B::ID_CHOICE37, "LED =", &B::ID_STATICTEXT56),
          LabelRow(&B::ID_STATICTEXT18, "ON/OFF Period ="),
          LabelRow(&B::ID_STATICTEXT33, "NONE", "ms  (RedezoZazizod active state ON/OFF period)", &B::ID_STATICTEXT20),
          EndBoxRow(),
          BoxRow("Ethernet Led"),
          ChoiceRow(&B::ID_CHOICE_LED_ETH_IND, "Indication = ", &B::ID_STATICTEXT95),
          EndBoxRow(),
          BoxRow("Dimming Leds"),
          CheckRow(&B::ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND, "Enable"),
          TextRow(&B::ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN, "Delay (in minutes)", &B::ID_STATICTEXT44, ""),
          BoxRow("Exit Dimming Events"),
          CheckRow(&B::ID_LEDS_OUT_OF_DIMMING_ON_LINK_BUTTON_PUSH_CHECKBOX, "On Button Press"),
          CheckRow(&B::ID_LEDS_OUT_OF_DIMMING_ON_ETH_LINK_UP_CHECKBOX, "On Eth Link Up"),
          EndBoxRow(),
          EndBoxRow()};
}

GeneralTab::ui_controls_t GeneralTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  // The two boxes are wrapped by page and title, matching the BoxRow titles "Ethernet Led" and
  // "Dimming Leds" in Rows.
  const auto tab = LedButtonPages::TAB_GENERAL;
  return {w.Wrap<wxChoice>(B::ID_CHOICE28),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX11),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX9),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX10),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX15),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX36),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX13),
          w.Wrap<wxChoice>(B::ID_CHOICE37),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT33),
          w.Wrap<wxChoice>(B::ID_CHOICE35),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT10),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT6),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT92),
          w.Wrap<wxComboBox>(B::ID_COMBOBOX7),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT93),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT94),
          w.Wrap<wxChoice>(B::ID_CHOICE65),
          w.WrapBox(tab, "Ethernet Led"),
          w.Wrap<wxChoice>(B::ID_CHOICE_LED_ETH_IND),
          w.Wrap<wxComboBox>(B::ID_COMBOBOX6),
          w.WrapMessageBox(),
          w.WrapBox(tab, "Dimming Leds"),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND),
          w.Wrap<wxTextCtrl>(B::ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN),
          w.Wrap<wxCheckBox>(B::ID_LEDS_OUT_OF_DIMMING_ON_LINK_BUTTON_PUSH_CHECKBOX),
          w.Wrap<wxCheckBox>(B::ID_LEDS_OUT_OF_DIMMING_ON_ETH_LINK_UP_CHECKBOX),
          w.Wrap<wxTextCtrl>(B::ID_TEXTCTRL2),
          w.Wrap<wxTextCtrl>(B::ID_TEXTCTRL3)};
}
