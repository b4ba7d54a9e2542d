/*
 * Shows and edits the RedezoZazizod LED settings of one register image and writes them back into
 * register words. UpdateUILeds and UpdateUIUKECtrl fill the controls from a tS_Regs and keep a
 * copy in m_stored. Each fills its own part of that copy and leaves the other's alone, so the two
 * can run in either order. The get* methods rebuild each word from the controls, passing the
 * stored word along for fields whose control has no usable selection. SendEvent routes the
 * window's clicks and selections. SCLedTabK3 hides the power-LED and failure boxes; SCLedTabK7
 * fills them and, when the image carries pairing on/off times, swaps the percent toggle lists for
 * free millisecond fields that IntegrityCheck validates.
 */
#include "SCLedTab.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "ButtonWnds.h"
#include "ButtonsLedsTabsUtils.h"
#include "CEngineWrapper.h"
#include "LedButtonRules.h"

namespace {

using ledbutton::ChoiceField;
using ledbutton::CollectChoiceField;
using ledbutton::FieldValue;
using ledbutton::WithField;

// Each ChoiceField is {lowest bit, width}, matching the header's bit notes: {3, 3} covers bits 3-5
// and {6, 3} covers bits 6-8.
constexpr ChoiceField kLed1{3, 3};             // led_output_sel LED_SC1_SEL
constexpr ChoiceField kLed2{6, 3};             // led_output_sel LED_SC2_SEL
constexpr ChoiceField kFailureLed{19, 2};      // led_output_sel LED_SC_ON_FAIL (K7)
constexpr int kPowerLedOnPairingBit = 12;      // led_output_sel (K7)
constexpr ChoiceField kActivePeriod{4, 4};     // led_timing LED_SC_START_BLINK_PER
constexpr ChoiceField kKeyExchangePeriod{0, 4};  // led_timing
constexpr ChoiceField kToggleOffIndex{16, 4};  // led_timing_2 (K7)
constexpr ChoiceField kToggleOnIndex{20, 4};
constexpr ChoiceField kFailureTime{24, 3};
// Nine bits in steps of 100 ms, so a field value of 5 appears as "500" in the box and the largest
// value, 511, as "51100".
constexpr ChoiceField kAonOn{0, 9};            // led_ctrl_poweronpairing_aon, units of 100 ms
constexpr ChoiceField kAonOff{16, 9};
// Four bits counting tens of seconds, so 3 means a 30 s timeout.
constexpr ChoiceField kPromiscuousPeriod{0, 4};  // avlnmgr_uke_control, tens of seconds
constexpr int kClearErrorDisabledBit = 6, kLinkLedsOnBit = 16, kAsyncBit = 18, kConstantOnBit = 19;
constexpr int kFailureIndBit = 2, kFailureBlinkBit = 10;  // led_options (K7)
constexpr int kAutoNmkBit = 15, kNonVolatileBit = 14;      // avlnmgr_uke_control
// Firmware revisions above this one take the RedezoZazizod timeout in steps of 20 seconds.
constexpr uint32_t kLastRevisionWithTenSecondTimeouts = 32761;

// Sixteen blink-period labels for a four-bit index; index 0 is "OFF" and each step adds 50 ms.
const std::vector<const char*> kListA = {"OFF", "50",  "100", "150", "200", "250", "300", "350",
                                         "400", "450", "500", "550", "600", "650", "700", "750"};
// The shorter list, used when LED1 is LED4 or higher or the asynchronous pattern is checked. It
// has eleven entries in steps of 100 ms.
const std::vector<const char*> kListB = {"DISABLED", "100", "200", "300", "400", "500",
                                         "600",      "700", "800", "900", "1000"};
// Percent labels for the two power-LED toggle indices in led_timing_2. They are padded with spaces
// and used only when the image has no pairing on/off times.
const std::vector<const char*> kListP = {"  0  ",  "  1  ",  "  3  ",  "  5  ",  "  7  ",  "  9  ",  "  10  ", "  20  ",
                                         "  30  ", "  40  ", "  50  ", "  60  ", "  70  ", "  80  ", "  90  ", "  100  "};

// Function-local static, so the test seam exists before its first use and is shared by every page
// object.
SCLedTab::RevisionSource& Source() {
  static SCLedTab::RevisionSource source;
  return source;
}

bool FirmwareRevision(uint32_t& revision) {
  // An installed test source fully replaces the engine.
  if (Source()) return Source()(revision);
  // The engine bridge over the running engine; the window never makes an engine.
  static CEngineWrapper bridge(nullptr);
  return bridge.GetFWSvnRevision(revision);
}

// bit must be below 32; the shift is on an unsigned 1, so bit 31 is well defined.
uint32_t SetBit(uint32_t v, int bit, bool on) { return on ? v | (1u << bit) : v & ~(1u << bit); }
bool Bit(uint32_t v, int bit) { return ((v >> bit) & 1u) != 0; }
// A null control reads as unchecked or disabled, and the setters below skip null controls, so any
// control may be absent.
bool Checked(const wCheckBox* box) { return box && box->IsChecked(); }
bool Enabled(const wBase* w) { return w && w->IsEnabled(); }
void Check(wCheckBox* box, bool on) {
  if (box) box->SetValue(on);
}
void Enable(wBase* w, bool on) {
  if (w) w->Enable(on);
}
template <typename C>
void Fill(C* control, const std::vector<const char*>& items) {
  if (!control) return;
  control->Clear();
  for (const char* s : items) control->Append(wxString::FromUTF8(s));
}
// The control's current item count goes to ChoiceIndexOf, so a list has to be filled before it is
// selected.
template <typename C>
void Select(C* control, uint32_t reg, ChoiceField field) {
  if (control) control->SetSelection(ledbutton::ChoiceIndexOf(reg, field, control->GetCount()));
}
template <typename C>
int Selection(const C* control) {
  // A null control gives -1, the same value wx returns when nothing is selected.
  return control ? control->GetSelection() : -1;
}

}  // namespace

// Installing an empty function makes Source() test false, so FirmwareRevision falls back to the
// engine bridge.
void SCLedTab::SetRevisionSourceForTesting(RevisionSource source) { Source() = std::move(source); }

// Fills every list with a starting set. UpdateUIUKECtrl later rebuilds the timeout list for the
// firmware revision, and the blink-period and toggle lists are refilled on each fill.
SCLedTab::SCLedTab(const ui_controls_t& controls) : m_ui(controls) {
  Initialize_LedChoice(m_ui.led1);
  Initialize_LedChoice(m_ui.led2);
  Initialize_BlinkPerChoice(m_ui.activePeriod);
  Initialize_BlinkPerChoice(m_ui.keyExchangePeriod);
  Fill(m_ui.failureLed, {"NONE", "LED1", "LED2"});
  Fill(m_ui.failureTime, {"0", "10", "20", "30", "40", "50", "60", "70"});
  Fill(m_ui.timeout, {"0",  "10", "20",  "30",  "40",  "50",  "60",  "70",
                      "80", "90", "100", "110", "120", "130", "140", "150"});
  Initialize_PWR_LED_BLINK_TOGGLING(m_ui.toggleOff);
  Initialize_PWR_LED_BLINK_TOGGLING(m_ui.toggleOn);
}

// Index i names LED i and index 0 is NONE; UpdateSCBlinkPerChoiceItems and
// updateSpecialIndicationOptionsUIControlState rely on this numbering.
void SCLedTab::Initialize_LedChoice(wChoice* choice) { Fill(choice, {"NONE", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"}); }
void SCLedTab::Initialize_BlinkPerChoice(wChoice* choice) { Fill(choice, kListA); }
void SCLedTab::Initialize_PWR_LED_BLINK_TOGGLING(wComboBox* box) { Fill(box, kListP); }

void SCLedTab::SelectLedsAndPeriods(const ButtonsHelper::tS_Regs& regs) {
  Select(m_ui.led1, regs.led_output_sel.value, kLed1);
  Select(m_ui.led2, regs.led_output_sel.value, kLed2);
  // From the long list, so that every stored index can be shown before UpdateSCBlinkPer picks the list.
  Initialize_BlinkPerChoice(m_ui.activePeriod);
  Initialize_BlinkPerChoice(m_ui.keyExchangePeriod);
  Select(m_ui.activePeriod, regs.led_timing.value, kActivePeriod);
  Select(m_ui.keyExchangePeriod, regs.led_timing.value, kKeyExchangePeriod);
  Check(m_ui.clearErrorDisabled, Bit(regs.led_options.value, kClearErrorDisabledBit));
}

// The last step of a fill. It needs the LED1 selection and the asynchronous box already set, so
// subclasses call it after their other steps.
void SCLedTab::UpdateUILeds(const ButtonsHelper::tS_Regs&) { UpdateSCBlinkPer(); }

void SCLedTab::UpdateSCBlinkPer() {
  const int led1 = Selection(m_ui.led1);
  UpdateSCBlinkPerChoiceItems(m_ui.activePeriod, led1);
  UpdateSCBlinkPerChoiceItems(m_ui.keyExchangePeriod, led1);
}

void SCLedTab::UpdateSCBlinkPerChoiceItems(wChoice* choice, int led1Index) {
  if (!choice) return;
  const int index = choice->GetSelection();
  // Index 4 and up means LED4 to LED6.
  const std::vector<const char*>& items = led1Index > 3 || Checked(m_ui.asyncBlink) ? kListB : kListA;
  Fill(choice, items);
  // The index is kept, not the label. Index 2 is "100" in kListA but "200" in kListB, and index 12
  // does not exist in kListB, so it becomes no selection.
  choice->SetSelection(index >= 0 && static_cast<size_t>(index) < items.size() ? index : -1);
}

void SCLedTab::updateSpecialIndicationOptionsUIControlState() {
  const int led1 = Selection(m_ui.led1), led2 = Selection(m_ui.led2);
  // -1 (no selection) counts as a selected LED here; only index 0, NONE, does not.
  const bool bothLeds = led1 != 0 && led2 != 0;
  Enable(m_ui.led2ConstantOn, bothLeds);
  Enable(m_ui.asyncBlink, bothLeds);
  // The link-LEDs option is enabled only when neither RedezoZazizod LED is assigned.
  Enable(m_ui.linkLedsOn, led1 == 0 && led2 == 0);
}

// Both boxes are first enabled and then one is turned off. When both image bits are set,
// constant-on wins: LED2 constant-on ends checked and the asynchronous box unchecked and disabled.
void SCLedTab::UpdateSCSpecialConsiderations(bool asynchronous, bool constantOn) {
  Enable(m_ui.asyncBlink, true);
  Enable(m_ui.led2ConstantOn, true);
  if (constantOn) {
    Enable(m_ui.asyncBlink, false);
    Check(m_ui.asyncBlink, false);
    Check(m_ui.led2ConstantOn, true);
  } else if (asynchronous) {
    Enable(m_ui.led2ConstantOn, false);
    Check(m_ui.led2ConstantOn, false);
    Check(m_ui.asyncBlink, true);
  }
}

void SCLedTab::OnSCLed1ChoiceSelect() {
  UpdateSCBlinkPer();
  updateSpecialIndicationOptionsUIControlState();
}

void SCLedTab::OnSCLed2ChoiceSelect() {
  UpdateSCBlinkPer();
  updateSpecialIndicationOptionsUIControlState();
}

void SCLedTab::On_FLG_SC_LED2_ON_IND_checkboxClick() {
  UpdateSCSpecialConsiderations(Checked(m_ui.asyncBlink), Checked(m_ui.led2ConstantOn));
}

void SCLedTab::On_FLG_SC_LED1_LED2_TOGGLE_IND_checkboxClick() {
  UpdateSCSpecialConsiderations(Checked(m_ui.asyncBlink), Checked(m_ui.led2ConstantOn));
  // The asynchronous box selects which period list is used, so both lists are rebuilt after it
  // changes.
  UpdateSCBlinkPer();
}

void SCLedTab::SendEvent(event_t event) {
  switch (event) {
    case LED1_CHANGED:
      OnSCLed1ChoiceSelect();
      break;
    case LED2_CHANGED:
      OnSCLed2ChoiceSelect();
      break;
    case LED2_CONSTANT_ON_CLICKED:
      On_FLG_SC_LED2_ON_IND_checkboxClick();
      break;
    case ASYNC_BLINK_CLICKED:
      On_FLG_SC_LED1_LED2_TOGGLE_IND_checkboxClick();
      break;
    // PAGE_SHOWN and FAILURE_IND_CLICKED do nothing here; SCLedTabK7 handles them before calling
    // this.
    default:
      break;
  }
}

void SCLedTab::SendEvent(event_t event, const bool& flag) {
  // Only the LED4 mapping event takes a flag; any other event is ignored.
  if (event != LED4_MAPPING_CHANGED) return;
  updateLedChoices(flag, m_ui.led1);
  updateLedChoices(flag, m_ui.led2);
}

void SCLedTab::UpdateUIUKECtrl(const ButtonsHelper::tS_Regs& regs) {
  // Only the UKE word is stored here; the UpdateUILeds overrides keep it when they copy the rest
  // of the image.
  m_stored.avlnmgr_uke_control = regs.avlnmgr_uke_control;
  const uint32_t uke = regs.avlnmgr_uke_control.value;
  const uint32_t period = FieldValue(uke, kPromiscuousPeriod);
  uint32_t revision = 0;
  // Without a readable revision (nobody logged in) the list has every ten seconds.
  const bool twenties = FirmwareRevision(revision) && revision > kLastRevisionWithTenSecondTimeouts;
  if (m_ui.timeout) {
    m_ui.timeout->Clear();
    for (int s = twenties ? 20 : 10; s <= 140; s += twenties ? 20 : 10) m_ui.timeout->Append(wxString::Format("%d", s));
    // A stored period of 3 looks for "30". It is found at index 2 in the ten-second list but not
    // at all in the twenty-second list, so the choice is left without a selection.
    const wxString wanted = wxString::Format("%d", static_cast<int>(period * 10));
    int found = -1;
    for (unsigned i = 0; i < m_ui.timeout->GetCount(); ++i)
      if (m_ui.timeout->GetString(i) == wanted) found = static_cast<int>(i);
    m_ui.timeout->SetSelection(found);
  }
  // The timeout list is filled even when the register is absent; it is only disabled, and both
  // flags are shown unchecked.
  const bool present = regs.avlnmgr_uke_control.present;
  Enable(m_ui.timeout, present);
  Enable(m_ui.autoNmk, present);
  Enable(m_ui.nonVolatile, present);
  Check(m_ui.autoNmk, present && Bit(uke, kAutoNmkBit));
  Check(m_ui.nonVolatile, present && Bit(uke, kNonVolatileBit));
}

bool SCLedTab::getSCPromiscuousPeriod(uint8_t& period) const {
  if (!m_ui.timeout || m_ui.timeout->GetSelection() < 0) return false;
  long seconds = 0;
  if (!m_ui.timeout->GetStringSelection().ToLong(&seconds) || seconds < 0) return false;
  // Turns "40" into 4. The field holds four bits, and the largest listed value, 140, gives 14.
  period = static_cast<uint8_t>(seconds / 10);
  return true;
}

uint16_t SCLedTab::getAvlnMgrUkeControl(const uint16_t& v) {
  // The two flag bits follow their boxes whether or not the boxes are enabled. An absent or
  // unchecked box clears the bit.
  uint32_t out = SetBit(v, kAutoNmkBit, Checked(m_ui.autoNmk));
  out = SetBit(out, kNonVolatileBit, Checked(m_ui.nonVolatile));
  uint8_t period = 0;
  // A timeout without a selection keeps the stored period.
  if (!getSCPromiscuousPeriod(period)) period = static_cast<uint8_t>(FieldValue(m_stored.avlnmgr_uke_control.value, kPromiscuousPeriod));
  // The result is cut to 16 bits, which covers bits 0-3 and 14-15.
  return static_cast<uint16_t>(WithField(out, kPromiscuousPeriod, period));
}

// Each period index is written at its own field position, with the stored led_timing word passed
// along.
uint32_t SCLedTab::getLedTiming(const uint32_t& v) {
  const uint32_t stored = m_stored.led_timing.value;
  const uint32_t out = CollectChoiceField(v, kActivePeriod, Selection(m_ui.activePeriod), stored);
  return CollectChoiceField(out, kKeyExchangePeriod, Selection(m_ui.keyExchangePeriod), stored);
}

uint32_t SCLedTab::CommonLedOptions(uint32_t v) const {
  // All four bits follow their boxes whether or not a box is enabled.
  v = SetBit(v, kClearErrorDisabledBit, Checked(m_ui.clearErrorDisabled));
  v = SetBit(v, kLinkLedsOnBit, Checked(m_ui.linkLedsOn));
  v = SetBit(v, kConstantOnBit, Checked(m_ui.led2ConstantOn));
  return SetBit(v, kAsyncBit, Checked(m_ui.asyncBlink));
}

uint32_t SCLedTab::CommonLedOutputSel(uint32_t v) const {
  const uint32_t stored = m_stored.led_output_sel.value;
  v = CollectChoiceField(v, kLed1, Selection(m_ui.led1), stored);
  return CollectChoiceField(v, kLed2, Selection(m_ui.led2), stored);
}

// --- K3

void SCLedTabK3::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  // Saved before m_stored is overwritten, because UpdateUIUKECtrl may have run first and stored
  // the live UKE word.
  const ButtonsHelper::tS_Param uke = m_stored.avlnmgr_uke_control;
  m_stored = regs;
  m_stored.avlnmgr_uke_control = uke;
  if (m_ui.powerLedBox) m_ui.powerLedBox->Show(false);
  if (m_ui.failureBox) m_ui.failureBox->Show(false);
  // K3 always offers the six-LED list, whatever LED4 mapping the image reports.
  Initialize_LedChoice(m_ui.led1);
  Initialize_LedChoice(m_ui.led2);
  SelectLedsAndPeriods(regs);
  updateSpecialIndicationOptions(regs);
  SCLedTab::UpdateUILeds(regs);
}

void SCLedTabK3::updateSpecialIndicationOptions(const ButtonsHelper::tS_Regs& regs) {
  // Both boxes start cleared and disabled. UpdateSCSpecialConsiderations then sets them from the
  // image bits, and the state update disables them again unless both LEDs are assigned.
  Check(m_ui.led2ConstantOn, false);
  Enable(m_ui.led2ConstantOn, false);
  Check(m_ui.asyncBlink, false);
  Enable(m_ui.asyncBlink, false);
  const uint32_t options = regs.led_options.value;
  Check(m_ui.linkLedsOn, Bit(options, kLinkLedsOnBit));
  Enable(m_ui.linkLedsOn, true);
  UpdateSCSpecialConsiderations(Bit(options, kAsyncBit), Bit(options, kConstantOnBit));
  updateSpecialIndicationOptionsUIControlState();
}

// --- K7

void SCLedTabK7::UpdateUILeds(const ButtonsHelper::tS_Regs& regs) {
  const ButtonsHelper::tS_Param uke = m_stored.avlnmgr_uke_control;
  m_stored = regs;
  m_stored.avlnmgr_uke_control = uke;
  // Decides between the millisecond toggle mode and the percent toggle mode for updatePowerLed and
  // for the K7 getters.
  m_hasPairingAon = regs.led_ctrl_poweronpairing_aon.present;
  if (m_ui.powerLedBox) m_ui.powerLedBox->Show(true);
  // The LED lists follow the image's LED4 mapping before SelectLedsAndPeriods picks entries from
  // them.
  updateLedChoices(regs.led4_mounted, m_ui.led1);
  updateLedChoices(regs.led4_mounted, m_ui.led2);
  updatePowerLed(regs);
  updateSCOnFailure(regs);
  SelectLedsAndPeriods(regs);
  updateSpecialIndicationOptions(regs);
  SCLedTab::UpdateUILeds(regs);
}

void SCLedTabK7::updateSpecialIndicationOptions(const ButtonsHelper::tS_Regs& regs) {
  // The two boxes show the image's bits also on a further fill (they are left enabled here).
  Check(m_ui.led2ConstantOn, false);
  Check(m_ui.asyncBlink, false);
  const uint32_t options = regs.led_options.value;
  Check(m_ui.linkLedsOn, Bit(options, kLinkLedsOnBit));
  Enable(m_ui.linkLedsOn, true);
  UpdateSCSpecialConsiderations(Bit(options, kAsyncBit), Bit(options, kConstantOnBit));
  updateSpecialIndicationOptionsUIControlState();
}

void SCLedTabK7::updatePowerLed(const ButtonsHelper::tS_Regs& regs) {
  Check(m_ui.powerLedOnPairing, Bit(regs.led_output_sel.value, kPowerLedOnPairingBit));
  // Millisecond mode: the boxes become free text with their item lists cleared.
  if (m_hasPairingAon) {
    const uint32_t aon = regs.led_ctrl_poweronpairing_aon.value;
    for (wComboBox* box : {m_ui.toggleOff, m_ui.toggleOn}) {
      if (!box) continue;
      box->SetEditable(true);
      box->Clear();
    }
    for (wStaticText* unit : {m_ui.toggleOffUnit, m_ui.toggleOnUnit})
      if (unit) unit->SetLabel("msecs");
    // The filled texts are remembered so CheckAONTogglingValue and getLedCtrlPowerOnPairingAon can
    // tell an unedited box from one the user typed in.
    m_filledOn = wxString::Format("%d", static_cast<int>(FieldValue(aon, kAonOn) * 100));
    m_filledOff = wxString::Format("%d", static_cast<int>(FieldValue(aon, kAonOff) * 100));
    if (m_ui.toggleOn) m_ui.toggleOn->SetValue(m_filledOn);
    if (m_ui.toggleOff) m_ui.toggleOff->SetValue(m_filledOff);
    return;
  }
  // Percent mode: a fixed list that can't be typed into, selected from the two four-bit indices of
  // led_timing_2.
  for (wComboBox* box : {m_ui.toggleOff, m_ui.toggleOn}) {
    if (!box) continue;
    Initialize_PWR_LED_BLINK_TOGGLING(box);
    box->SetEditable(false);
  }
  for (wStaticText* unit : {m_ui.toggleOffUnit, m_ui.toggleOnUnit})
    if (unit) unit->SetLabel("%");
  Select(m_ui.toggleOff, regs.led_timing_2.value, kToggleOffIndex);
  Select(m_ui.toggleOn, regs.led_timing_2.value, kToggleOnIndex);
}

void SCLedTabK7::updateSCOnFailure(const ButtonsHelper::tS_Regs& regs) {
  if (m_ui.failureBox) m_ui.failureBox->Show(true);
  const bool on = Bit(regs.led_options.value, kFailureIndBit);
  Check(m_ui.failureInd, on);
  // When the image bit is clear, the failure controls are disabled and keep whatever they showed
  // before.
  Enable(m_ui.failureBlink, on);
  Enable(m_ui.failureLed, on);
  Enable(m_ui.failureTime, on);
  if (!on) return;
  Check(m_ui.failureBlink, Bit(regs.led_options.value, kFailureBlinkBit));
  Select(m_ui.failureLed, regs.led_output_sel.value, kFailureLed);
  Select(m_ui.failureTime, regs.led_timing_2.value, kFailureTime);
}

void SCLedTabK7::OnFLG_SC_FAILURE_IND_CheckBoxClick() {
  const bool on = Checked(m_ui.failureInd);
  Enable(m_ui.failureBlink, on);
  Enable(m_ui.failureLed, on);
  Enable(m_ui.failureTime, on);
}

bool SCLedTabK7::isPowerLedEnabled() const { return Enabled(m_ui.powerLedOnPairing); }

uint32_t SCLedTabK7::getLedOptions(const uint32_t& v) {
  uint32_t out = CommonLedOptions(v);
  out = SetBit(out, kFailureIndBit, Checked(m_ui.failureInd));
  // A disabled blink box leaves the incoming bit 10 as it was.
  if (Enabled(m_ui.failureBlink)) out = SetBit(out, kFailureBlinkBit, Checked(m_ui.failureBlink));
  return out;
}

uint32_t SCLedTabK7::getLedOutputSel(const uint32_t& v) {
  uint32_t out = CommonLedOutputSel(v);
  // The pairing bit and the failure-LED field are written only while their controls are enabled;
  // otherwise v's bits pass through.
  if (isPowerLedEnabled()) out = SetBit(out, kPowerLedOnPairingBit, Checked(m_ui.powerLedOnPairing));
  if (Enabled(m_ui.failureLed))
    out = CollectChoiceField(out, kFailureLed, Selection(m_ui.failureLed), m_stored.led_output_sel.value);
  return out;
}

uint32_t SCLedTabK7::getLedTiming2(const uint32_t& v) {
  uint32_t out = v;
  const uint32_t stored = m_stored.led_timing_2.value;
  // The toggle indices are collected only in percent mode; in millisecond mode the boxes hold free
  // text that belongs to the AON word.
  if (isPowerLedEnabled() && !m_hasPairingAon) {
    out = CollectChoiceField(out, kToggleOffIndex, Selection(m_ui.toggleOff), stored);
    out = CollectChoiceField(out, kToggleOnIndex, Selection(m_ui.toggleOn), stored);
  }
  if (Enabled(m_ui.failureTime)) out = CollectChoiceField(out, kFailureTime, Selection(m_ui.failureTime), stored);
  return out;
}

uint32_t SCLedTabK7::getLedCtrlPowerOnPairingAon(const uint32_t& v) {
  // An image without the AON word gets v back unchanged.
  if (!m_hasPairingAon) return v;
  const uint32_t stored = m_stored.led_ctrl_poweronpairing_aon.value;
  uint32_t on = 0, off = 0;
  // If either box can't be turned into a field value, the whole word is returned unchanged rather
  // than only the failing half.
  if (!TogglingField(m_ui.toggleOn, m_filledOn, FieldValue(stored, kAonOn), on) ||
      !TogglingField(m_ui.toggleOff, m_filledOff, FieldValue(stored, kAonOff), off))
    return v;
  return WithField(WithField(v, kAonOn, on), kAonOff, off);
}

bool SCLedTabK7::CheckAONTogglingValue(wComboBox* box, const wxString& name) {
  // A box still showing exactly what the fill wrote passes without being parsed or reported.
  if (TogglingAsFilled(box, box == m_ui.toggleOn ? m_filledOn : m_filledOff)) return true;
  const wxString caption = _("Power Led - RedezoZazizod Led Tab");
  unsigned short value = 0;
  bool rounded = false;
  if (!GetAONTogglingBinaryValues(box, value, rounded)) {
    // Unreadable text is replaced by "0", so a second check of the same box no longer fails on the
    // same text.
    if (box) box->SetValue("0");
    if (m_ui.message)
      m_ui.message->Print(_("Toggle ") + name + _(" value has incorrect format or value"), caption, wxICON_ERROR | wxCENTRE);
    return false;
  }
  // A value that had to be rounded is written back as the rounded number and accepted with an
  // information message.
  if (rounded) {
    if (box) box->SetValue(wxString::Format("%d", static_cast<int>(value)));
    if (m_ui.message)
      m_ui.message->Print(_("Toggle ") + name + _(" value has been rounded to multiple of 100ms"), caption,
                          wxICON_INFORMATION | wxCENTRE);
  }
  return true;
}

bool SCLedTabK7::IntegrityCheck() {
  if (!m_hasPairingAon) return true;
  // The check stops at the first failure, so a bad ON value leaves the OFF box unchecked and only
  // one error appears.
  return CheckAONTogglingValue(m_ui.toggleOn, "ON") && CheckAONTogglingValue(m_ui.toggleOff, "OFF");
}

void SCLedTabK7::SendEvent(event_t event) {
  // On showing the page, both boxes are checked so that messages come up early; the results are
  // not used here.
  if (event == PAGE_SHOWN && m_hasPairingAon) {
    CheckAONTogglingValue(m_ui.toggleOn, "ON");
    CheckAONTogglingValue(m_ui.toggleOff, "OFF");
  }
  if (event == FAILURE_IND_CLICKED) OnFLG_SC_FAILURE_IND_CheckBoxClick();
  // Every event then also goes to the shared handler.
  SCLedTab::SendEvent(event);
}

std::vector<ledbutton::ControlRow> SCLedTab::Rows() {
  using namespace ledbutton;
  using B = ButtonWnds;
  // The page layout. Each ID here matches one in Controls, and the unit labels of the two combo
  // rows stay empty because updatePowerLed writes "msecs" or "%" into them.
  return {BoxRow("RedezoZazizod Indication"),
          BoxRow(),
          ChoiceRow(&B::ID_CHOICE32, "LED1 =", &B::ID_STATICTEXT52, {"NONE"}),
          ChoiceRow(&B::ID_CHOICE34, "LED2 =", &B::ID_STATICTEXT53, {"NONE"}),
          EndBoxRow(),
          BoxRow("ON/OFF Period"),
          ChoiceRow(&B::ID_CHOICE35, "RedezoZazizod active state                            =", &B::ID_STATICTEXT54, {"OFF"},
                    "ms", &B::ID_STATICTEXT83),
          ChoiceRow(&B::ID_CHOICE36, "RedezoZazizod Network key exchange state = ", &B::ID_STATICTEXT55, {"OFF"}, "ms",
                    &B::ID_STATICTEXT84),
          EndBoxRow(),
          EndBoxRow(),
          BoxRow("Indication Options On Failure"),
          CheckRow(&B::ID_CHECKBOX_FLG_SC_FAILURE_IND, "Enable LED indication on SC failure"),
          CheckRow(&B::ID_CHECKBOX_FLG_SC_FAILURE_BLINK_IND, "Enable LED blink indication on SC failure"),
          ChoiceRow(&B::ID_CHOICE_LED_SC_ON_FAIL, "LED = ", &B::ID_STATICTEXT105, {"NONE"}),
          ChoiceRow(&B::ID_CHOICE_LED_SC_FAIL_TIME_ACTIVE, "Seconds to show SC on failure = ", &B::ID_STATICTEXT106, {"0"}),
          EndBoxRow(),
          BoxRow("Special Indication Options"),
          CheckRow(&B::ID_CHECKBOX12, "Disable the RedezoZazizod clear of error state functionality"),
          CheckRow(&B::ID_CHECKBOX28,
                   "Set the PLC Link LEDs to ON-State during the RedezoZazizod process  if the PLC Link PHY > 0Mbps"),
          CheckRow(&B::ID_CHECKBOX33, "Set RedezoZazizod LED2 to be in constant ON state during the RedezoZazizod process"),
          CheckRow(&B::ID_CHECKBOX30,
                   "Set RedezoZazizod LED1 and LED2 to asynchronous blink pattern (LED1 = ON && LED2 = OFF, LED1 = OFF && "
                   "LED2 = ON )"),
          EndBoxRow(),
          BoxRow("RedezoZazizod Process Options"),
          ChoiceRow(&B::ID_CHOICE42, "RedezoZazizod Timeout Period =", &B::ID_STATICTEXT14, {"0"}, "sec", &B::ID_STATICTEXT75),
          CheckRow(&B::ID_CHECKBOX29, "Enable the Auto Generation of NMK Feature"),
          CheckRow(&B::ID_CHECKBOX34, "Enable the non-volatile flag in a secure HomePlug AV network"),
          EndBoxRow(),
          BoxRow("Power Led"),
          CheckRow(&B::ID_CHECKBOX_LED_PWR_ON_PAIRING, "User Power Led to show pairing process"),
          ComboRow(&B::ID_COMBOBOX10, "Set the toggling off", &B::ID_STATICTEXT101, {}, "", &B::ID_STATICTEXT107),
          ComboRow(&B::ID_COMBOBOX11, "Set the toggling on", &B::ID_STATICTEXT102, {}, "", &B::ID_STATICTEXT108),
          EndBoxRow()};
}

// Aggregate initialisation: the entries must follow the field order of ui_controls_t exactly, or
// the wrong control lands in a field.
SCLedTab::ui_controls_t SCLedTab::Controls(ButtonWnds& w) {
  using B = ButtonWnds;
  const auto tab = LedButtonPages::TAB_SC_LED;
  return {w.Wrap<wxChoice>(B::ID_CHOICE32),
          w.Wrap<wxChoice>(B::ID_CHOICE34),
          w.Wrap<wxChoice>(B::ID_CHOICE35),
          w.Wrap<wxChoice>(B::ID_CHOICE36),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX12),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX28),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX33),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX30),
          w.Wrap<wxChoice>(B::ID_CHOICE42),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX29),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX34),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX_LED_PWR_ON_PAIRING),
          w.Wrap<wxComboBox>(B::ID_COMBOBOX10),
          w.Wrap<wxComboBox>(B::ID_COMBOBOX11),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FLG_SC_FAILURE_IND),
          w.Wrap<wxCheckBox>(B::ID_CHECKBOX_FLG_SC_FAILURE_BLINK_IND),
          w.Wrap<wxChoice>(B::ID_CHOICE_LED_SC_ON_FAIL),
          w.Wrap<wxChoice>(B::ID_CHOICE_LED_SC_FAIL_TIME_ACTIVE),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT107),
          w.Wrap<wxStaticText>(B::ID_STATICTEXT108),
          w.WrapBox(tab, "Indication Options On Failure"),
          w.WrapBox(tab, "Power Led"),
          w.WrapMessageBox()};
}
