// The power-saving page handlers: container to controls and back through the pages' rules.
#include "PowerSavingTabs.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "AppEnv.h"
#include "BoardOptions2.h"
#include "BoardOptions3.h"
#include "IEngineWrapper.h"
#include "PowerMgrStandbyControl.h"
#include "PowerSavingRules.h"
#include "StatusBarHelper.h"
#include "utils.h"

namespace rules = power_saving_rules;

namespace {

// A null container counts as not supporting the parameter, so every step guarded by Has is skipped
// when no image is loaded.
bool Has(CustomParamContainer* container, t_param p) { return container && container->IsParamSupportedInTheFlash(p); }

// The parameter's value; 0 when it is absent.
template <typename T>
T Value(CustomParamContainer* container, t_param p) {
  // The zero start is what a null container yields, since no read is then made.
  T v = 0;
  if (container) container->GetParamValue(p, v);
  return v;
}

// The rules take and return std::string, so control text is converted here and converted back by
// Wx below.
std::string Text(const wxTextCtrl* text) { return utils::tostdString(text->GetValue()); }
// Strings coming back from the rules are read as UTF-8 when they become control text.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// A choice's selection; an out-of-list selection (-1) stays -1.
int Selection(const wxChoice* choice) { return choice->GetSelection(); }
// Any negative index, not only -1, clears the selection instead of reaching SetSelection as an
// invalid index; for example -3 becomes wxNOT_FOUND.
void Select(wxChoice* choice, int item) { choice->SetSelection(item >= 0 ? item : wxNOT_FOUND); }

// The engine bridge's test of a board with external memory, from the board's hardware code alone.
bool IsExtMemBoard(uint16_t hardwareCode) {
  // Each GetInstance is paired with a ReleaseInstance. The result is taken before the release, and
  // the release runs even when there is no bridge.
  AppEnv* env = AppEnv::GetInstance();
  IEngineWrapper* bridge = env->GetEngineWrapper();
  // Without an engine bridge the board is treated as having no external memory.
  const bool extmem = bridge && bridge->Is_EXTMEM_ME(hardwareCode);
  AppEnv::ReleaseInstance();
  return extmem;
}

}  // namespace

// ---- Standby on Ethernet link activity ----

void PowerMgrStandbyTimeoutUIControlsHandler::init(const tS_PowerMgrStandbyTimeoutUIControls& controls) {
  // The four controls stay disabled until setUIControlValues enables them. Because
  // getUIControlValues writes only while "Mode" is enabled, nothing is saved before the first
  // fill.
  m_ui = controls;
  m_ui.mode->Disable();
  m_ui.pin->Disable();
  m_ui.output->Disable();
  m_ui.timeout->Disable();
}

void PowerMgrStandbyTimeoutUIControlsHandler::setUIControlValues(CustomParamContainer* container) {
  // The rules need to know whether the standby control parameter exists to decide whether the GPIO
  // rows apply.
  const bool has227 = Has(container, powermgr_standby_control);
  const rules::StandbyView v = rules::ShowStandby(Value<uint16_t>(container, powermgr_standby_timeout), has227);
  // "Mode" is enabled on every fill, even with a null container. That is what later allows
  // getUIControlValues to write.
  m_ui.mode->Enable();
  Select(m_ui.mode, v.mode);
  m_ui.timeout->Enable(v.timeoutEnabled);
  m_ui.timeout->ChangeValue(Wx(v.timeout));
  // Pin and output are enabled only when the GPIO rows apply and the rule enables them. When the
  // rows do not apply, their selections are left as they were.
  m_ui.pin->Enable(v.gpioApplies && v.pinEnabled);
  m_ui.output->Enable(v.gpioApplies && v.outputEnabled);
  if (v.gpioApplies) {
    Select(m_ui.pin, v.pin);
    Select(m_ui.output, v.output);
  }
}

void PowerMgrStandbyTimeoutUIControlsHandler::getUIControlValues(CustomParamContainer* container) {
  // Written only while "Mode" is in use, that is once the window was filled from an image.
  if (!container || !m_ui.mode->IsThisEnabled()) return;
  // The stored word goes to the rules together with the controls' state, so the rules combine both
  // into the saved value.
  const uint16_t stored = Value<uint16_t>(container, powermgr_standby_timeout);
  const uint16_t value = rules::StandbyValue(stored, Has(container, powermgr_standby_control), Selection(m_ui.mode),
                                             Text(m_ui.timeout), Selection(m_ui.pin), Selection(m_ui.output));
  container->SetParamValue(powermgr_standby_timeout, value);
}

// The timeout field follows the new mode. The pin row uses the same rule and is refreshed only
// when notK7 is set, which then re-derives the output row through the pin handler.
void PowerMgrStandbyTimeoutUIControlsHandler::OnStandbyEthLinkActChoiceSelect(bool notK7) {
  const int mode = Selection(m_ui.mode);
  m_ui.timeout->Enable(rules::StandbyTimeoutEnabled(mode));
  const std::string before = Text(m_ui.timeout);
  const std::string after = rules::StandbyTimeoutOnModeChange(mode, before);
  // ChangeValue is called only when the rule changed the text. ChangeValue does not emit a text
  // event, so no other handler fires from this update.
  if (after != before) m_ui.timeout->ChangeValue(Wx(after));
  if (notK7) {
    m_ui.pin->Enable(rules::StandbyTimeoutEnabled(mode));
    OnGPIOPinChoiceSelect(true);
  }
}

void PowerMgrStandbyTimeoutUIControlsHandler::OnGPIOPinChoiceSelect(bool notK7) {
  // On K7 (notK7 false) the output row keeps whatever state the last fill gave it.
  if (notK7) m_ui.output->Enable(rules::StandbyOutputEnabled(Selection(m_ui.mode), Selection(m_ui.pin)));
}

// ---- K3 idle ----

void PowerSavingK3Tab::setUIControlValues(CustomParamContainer* container) {
  // A null container counts as not K7. getUIControlValues does not use this member; it works out
  // the channel again from the container.
  m_notK7 = !container || container->GetFlashChannel() != PARAM_CHANNEL_K7;
  const rules::K3IdleView v =
      rules::ShowK3Idle(m_notK7, Value<uint16_t>(container, idle_enabled), Value<uint16_t>(container, plsched_backoff_time_until_idle));
  // Mode and timing share one enabled flag. When they are disabled, their shown values are left
  // untouched.
  m_ui.mode->Enable(v.enabled);
  m_ui.timing->Enable(v.enabled);
  if (v.enabled) {
    Select(m_ui.mode, v.mode);
    m_ui.timing->ChangeValue(Wx(v.timing));
  }
}

bool PowerSavingK3Tab::getUIControlValues(CustomParamContainer* container) {
  // Always succeeds. With no container nothing is written.
  if (!container) return true;
  const bool notK7 = container->GetFlashChannel() != PARAM_CHANNEL_K7;
  const rules::K3IdleValues v =
      rules::K3IdleSave(notK7, Value<uint16_t>(container, idle_enabled), Value<uint16_t>(container, plsched_backoff_time_until_idle),
                        Selection(m_ui.mode), Text(m_ui.timing));
  // Both parameters are written on every save, whatever the controls' enabled state. The rules
  // receive the stored values so they can decide what each control contributes.
  container->SetParamValue(idle_enabled, v.idle);
  container->SetParamValue(plsched_backoff_time_until_idle, v.backoff);
  return true;
}

// ---- The K7 page ----

void PowerSavingK7Tab::init(const ui_control_t& controls) {
  m_ui = controls;
  // The update steps decide later which of these controls to enable.
  m_ui.exitStandby->Disable();
  m_ui.awakeWindow->Disable();
  m_ui.period->Disable();
  m_ui.policy->Disable();
  m_ui.policyTimeout->Disable();
  m_ui.standbyWiredTo->Disable();
  m_ui.inputDetection->Disable();
  m_ui.mounted->Disable();
}

void PowerSavingK7Tab::setUIControlValues(CustomParamContainer* container) {
  // Each update step reads its own parameters, so their order does not change the result.
  updateExitStandby(container);
  updateIdle(container);
  updateExtPhy(container);
  updateEEE(container);
}

bool PowerSavingK7Tab::getUIControlValues(CustomParamContainer* container) {
  // The other three writes happen first. A save refused by getIdle therefore still leaves their
  // values in the container.
  getExitStandby(container);
  getExtPhy(container);
  getEEE(container);
  // Only the idle step can refuse, so its result alone becomes the page's result.
  return getIdle(container);
}

// Kept as a static member so callers can test a value without a page object. The test itself is
// the rule's.
bool PowerSavingK7Tab::IsMultipleOf10(long value) { return rules::IsMultipleOf10(value); }

void PowerSavingK7Tab::updateExitStandby(CustomParamContainer* container) {
  // With no container the hardware code 0 goes to the external-memory test.
  const uint16_t code = container ? container->GetHardwareCode() : 0;
  const bool has227 = Has(container, powermgr_standby_control);
  const rules::ChoiceView v =
      rules::ShowExitStandby(IsExtMemBoard(code), has227, Value<uint16_t>(container, powermgr_standby_control));
  m_ui.exitStandby->Enable(v.enabled);
  // The selection is set only when the image has the parameter, even though the enabled state
  // comes from the rule.
  if (has227) Select(m_ui.exitStandby, v.selection);
}

void PowerSavingK7Tab::getExitStandby(CustomParamContainer* container) {
  // Written only when the image has the parameter and the choice was enabled by the last fill.
  if (!Has(container, powermgr_standby_control) || !m_ui.exitStandby->IsThisEnabled()) return;
  PowerMgrStandbyControl v(container);
  // The current word is read, the rule merges the selection into it, and the result is written
  // back through a new PowerMgrStandbyControl's Update.
  PowerMgrStandbyControl(rules::ExitStandbyValue(v.getParam(), Selection(m_ui.exitStandby))).Update(container);
}

void PowerSavingK7Tab::updateIdle(CustomParamContainer* container) {
  // Each schedule parameter gates its own control.
  const bool has242 = Has(container, power_save_awake_window), has243 = Has(container, power_save_period);
  const rules::ScheduleView s = rules::ShowSchedule(has242, has243, Value<uint8_t>(container, power_save_awake_window),
                                                    Value<uint8_t>(container, power_save_period));
  m_ui.awakeWindow->Enable(s.awakeEnabled);
  m_ui.period->Enable(s.periodEnabled);
  // Selections are set only when both schedule parameters exist. Either choice can still be
  // enabled alone.
  if (has242 && has243) {
    Select(m_ui.awakeWindow, s.awake);
    Select(m_ui.period, s.period);
  }
  const bool has261 = Has(container, power_save_policy), has263 = Has(container, power_save_policy_timeout);
  const rules::PolicyView p = rules::ShowPolicy(has261, has263, Value<uint8_t>(container, power_save_policy),
                                                Value<uint8_t>(container, power_save_policy_timeout));
  m_ui.policy->Enable(p.enabled);
  // The timeout field can be enabled only while the policy choice is enabled.
  m_ui.policyTimeout->Enable(p.enabled && p.timeoutEnabled);
  if (p.enabled) {
    Select(m_ui.policy, p.policy);
    // The timeout text is refreshed whenever the policy applies, including when its field stays
    // greyed.
    m_ui.policyTimeout->ChangeValue(Wx(p.timeout));
  }
}

bool PowerSavingK7Tab::getIdle(CustomParamContainer* container) {
  if (!container) return true;
  // The schedule is written whenever the period choice is enabled. The awake window choice's
  // enabled state is not checked.
  if (m_ui.period->IsThisEnabled()) {
    const rules::ScheduleValues s =
        rules::ScheduleSave(Value<uint8_t>(container, power_save_awake_window), Value<uint8_t>(container, power_save_period),
                            Selection(m_ui.awakeWindow), Selection(m_ui.period));
    container->SetParamValue(power_save_awake_window, s.awake);
    container->SetParamValue(power_save_period, s.period);
  }
  if (!m_ui.policy->IsThisEnabled()) return true;
  // The timeout is checked whenever the policy is in use, also while its field is greyed: it then
  // holds the stored value and passes.
  const rules::PolicyValues p =
      rules::PolicySave(Value<uint8_t>(container, power_save_policy), Selection(m_ui.policy), Text(m_ui.policyTimeout));
  // The policy is written before the timeout verdict. A refused timeout therefore still leaves the
  // new policy in the container.
  container->SetParamValue(power_save_policy, p.policy);
  // Only an accepted timeout is written. A value that is not a multiple of ten refuses with a
  // message. Text that does not parse, or is out of range, refuses silently through the
  // fall-through to the final return.
  switch (p.verdict) {
    case rules::TimeoutVerdict::kAccepted:
      container->SetParamValue(power_save_policy_timeout, p.timeout);
      return true;
    case rules::TimeoutVerdict::kNotMultipleOf10:
      StatusBar_MsgBoxFailed("Timeout must be a multiple of 10 secs");
      return false;
    case rules::TimeoutVerdict::kNotANumber:
    case rules::TimeoutVerdict::kOutOfRange:
      break;
  }
  return false;
}

void PowerSavingK7Tab::updateExtPhy(CustomParamContainer* container) {
  // Board options 2 controls the "mounted" box and the detection choice. LED options 2 controls
  // the "wired to" choice.
  const bool has265 = Has(container, board_options2), has278 = Has(container, led_options2);
  const rules::ExtPhyView v =
      rules::ShowExtPhy(has265, Value<uint16_t>(container, board_options2), PowerMgrStandbyControl(container).getParam(),
                        has278, Value<uint32_t>(container, led_options2));
  m_ui.mounted->Enable(v.mountedEnabled);
  m_ui.inputDetection->Enable(v.detectionEnabled);
  if (has265) {
    m_ui.mounted->SetValue(v.mounted);
    // The detection choice is set only when the box is ticked. Unticked, it keeps its previous
    // selection.
    if (v.mounted) Select(m_ui.inputDetection, v.detection);
  }
  m_ui.standbyWiredTo->Enable(v.wiredEnabled);
  // The "wired to" selection is set only when the image has LED options 2; its enabled state comes
  // from the rule.
  if (has278) Select(m_ui.standbyWiredTo, v.wired);
}

void PowerSavingK7Tab::getExtPhy(CustomParamContainer* container) {
  if (Has(container, board_options2)) {
    // The mounted flag is merged into the current board options 2 word, and the result is written
    // back through Update.
    BoardOptions2(rules::MountedValue(BoardOptions2(container).getParam(), m_ui.mounted->GetValue())).Update(container);
    // Unticked, the input detection bit keeps its value.
    if (m_ui.mounted->GetValue())
      PowerMgrStandbyControl(rules::DetectionValue(PowerMgrStandbyControl(container).getParam(),
                                                   Selection(m_ui.inputDetection)))
          .Update(container);
  }
  if (Has(container, led_options2)) {
    // The rule gets the stored word so the selection can be merged into it rather than replacing
    // it.
    const uint32_t stored = Value<uint32_t>(container, led_options2);
    container->SetParamValue(led_options2, rules::WiredToValue(stored, Selection(m_ui.standbyWiredTo)));
  }
}

void PowerSavingK7Tab::updateEEE(CustomParamContainer* container) {
  // Both EEE boxes follow one flag derived from board options 3.
  const rules::EeeView v = rules::ShowEee(Has(container, board_options3), Value<uint32_t>(container, board_options3));
  m_ui.eeeEth1->Enable(v.enabled);
  m_ui.eeeEth0->Enable(v.enabled);
  if (v.enabled) {
    // Tick states are set only while the boxes are enabled. Otherwise they keep what they showed
    // before.
    m_ui.eeeEth1->SetValue(v.eth1);
    m_ui.eeeEth0->SetValue(v.eth0);
  }
}

void PowerSavingK7Tab::getEEE(CustomParamContainer* container) {
  if (!Has(container, board_options3)) return;
  // Both tick states are merged into the current board options 3 word and written back. This
  // happens whenever the image has the parameter, enabled or not.
  BoardOptions3(rules::EeeValue(BoardOptions3(container).getParam(), m_ui.eeeEth0->GetValue(), m_ui.eeeEth1->GetValue()))
      .Update(container);
}

void PowerSavingK7Tab::OnChoicePowerSavePeriodSelect() {
  // The overheat page's period choice also reaches this handler, but only the K7 page's choices
  // are read and changed.
  m_ui.awakeWindow->Enable(rules::AwakeEnabledForPeriod(Selection(m_ui.period)));
}

void PowerSavingK7Tab::OnChoicePowerSavePolicySelect() {
  // Only the enabled state changes; the timeout text stays as it is.
  m_ui.policyTimeout->Enable(rules::PolicyTimeoutEnabled(Selection(m_ui.policy)));
}

void PowerSavingK7Tab::OnCheckBox_EXT_ETH_LINK_DETECTION_PRESENTClick() {
  const bool ticked = m_ui.mounted->GetValue();
  m_ui.inputDetection->Enable(ticked);
  // Unticking only disables the choice, so its selection survives until the box is ticked again.
  if (ticked) m_ui.inputDetection->SetSelection(0);  // "low logic"
}

// ---- The overheat page ----

void OverheatProtectionTab::setUIControlValues(CustomParamContainer* container) {
  // Thresholds, and the schedule each depend on their own parameters.
  const bool has353 = Has(container, avs_overheat_thr_up_c), has354 = Has(container, avs_overheat_thr_down_c);
  const bool has355 = Has(container, powersave_temperature_pss);
  const rules::OverheatView v =
      rules::ShowOverheat(has353, has354, has355, Value<uint8_t>(container, avs_overheat_thr_up_c),
                          Value<uint8_t>(container, avs_overheat_thr_down_c), Value<uint8_t>(container, powersave_temperature_pss));
  // Up and down share one enabled flag, and their text is refreshed only when they are enabled.
  m_ui.down->Enable(v.thresholdsEnabled);
  m_ui.up->Enable(v.thresholdsEnabled);
  if (v.thresholdsEnabled) {
    m_ui.up->ChangeValue(Wx(v.up));
    m_ui.down->ChangeValue(Wx(v.down));
  }
  // ShowItems hides the group's controls but not its box frame, so the static box is shown or
  // hidden separately.
  m_ui.schedule->ShowItems(v.scheduleShown);
  m_ui.schedule->GetStaticBox()->Show(v.scheduleShown);
  if (v.scheduleShown) {
    Select(m_ui.awakeWindow, v.awake);
    Select(m_ui.period, v.period);
  }
  // The page is laid out again so a hidden schedule group leaves no gap.
  if (wxWindow* page = m_ui.schedule->GetStaticBox()->GetParent()) page->Layout();
}

bool OverheatProtectionTab::getUIControlValues(CustomParamContainer* container) {
  if (!container) return true;
  // Thresholds are written only while both fields are enabled.
  if (m_ui.down->IsThisEnabled() && m_ui.up->IsThisEnabled()) {
    // The same byte receives each threshold in turn. It reaches the container only when
    // ThresholdValue reports success.
    uint8_t v = 0;
    // A threshold that does not parse or does not fit a byte stays as stored, without a message.
    if (rules::ThresholdValue(Text(m_ui.up), v)) container->SetParamValue(avs_overheat_thr_up_c, v);
    if (rules::ThresholdValue(Text(m_ui.down), v)) container->SetParamValue(avs_overheat_thr_down_c, v);
  }
  // The schedule is written whenever the image has the parameter, whether or not its group is
  // shown.
  if (Has(container, powersave_temperature_pss)) {
    const uint8_t stored = Value<uint8_t>(container, powersave_temperature_pss);
    container->SetParamValue(powersave_temperature_pss,
                             rules::OverheatScheduleValue(stored, Selection(m_ui.awakeWindow), Selection(m_ui.period)));
  }
  // This page never refuses a save.
  return true;
}
