// The power-saving pages' rules: stored values to control states and control states back to values.
#include "PowerSavingRules.h"

#include <cerrno>
#include <cstdlib>

#include "BoardOptions2.h"
#include "BoardOptions3.h"
#include "LedOptions2.h"
#include "PowerMgrStandbyControl.h"
#include "PowerMgrStandbyTimeout.h"

namespace power_saving_rules {

namespace {

// The item that shows a stored number, or no selection when the list has none for it.
int ItemOf(unsigned stored, int items) { return stored < static_cast<unsigned>(items) ? static_cast<int>(stored) : kNoSelection; }

// A selection that reaches a value; -1 keeps what is stored.
unsigned Chosen(int selection, unsigned stored) { return selection >= 0 ? static_cast<unsigned>(selection) : stored; }

// A decimal text that fits [low, high].
bool NumberIn(const std::string& text, long low, long high, long& value) {
  // Both bounds are inclusive: with 0 and 0x0FFF, "4095" passes and "4096" fails.
  return ParseDecimal(text, value) && value >= low && value <= high;
}

}  // namespace

bool ParseDecimal(const std::string& text, long& value) {
  size_t i = 0;
  // Scans before strtol, which would skip leading blanks and stop at the first non-digit; "12a"
  // and " 12" are refused here.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // An empty text or a lone sign has no digit and is refused.
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // A value too large for a long, such as twenty nines, sets ERANGE and is refused rather than
  // clamped.
  if (errno == ERANGE || !end || *end != '\0') return false;
  value = v;
  return true;
}

std::string Decimal(long value) { return std::to_string(value); }

// ---- Standby on Ethernet link activity ----

StandbyView ShowStandby(uint16_t stored, bool has227) {
  const PowerMgrStandbyTimeout v(stored);
  StandbyView view;
  view.mode = v.getStdbyEthLink() ? 1 : 0;
  view.timeout = Decimal(v.getTimeout());
  view.timeoutEnabled = v.getStdbyEthLink();
  // The GPIO rows only apply without parameter 227; otherwise pin and output stay at no selection.
  view.gpioApplies = !has227;
  if (view.gpioApplies) {
    view.pin = v.getStdbyEthLinkGpioOutput();
    view.pinEnabled = v.getStdbyEthLink();
    view.output = v.isStdbyEthLinkActiveLow() ? 1 : 0;
    // Matches StandbyOutputEnabled, so the output choice stays disabled while the pin is item 0.
    view.outputEnabled = v.getStdbyEthLink() && view.pin != 0;
  }
  return view;
}

uint16_t StandbyValue(uint16_t stored, bool has227, int mode, const std::string& timeout, int pin, int output) {
  const PowerMgrStandbyTimeout old(stored);
  // Without the GPIO rows bits 12-14 are no control's: they stay as stored.
  PowerMgrStandbyTimeout v(static_cast<uint16_t>(has227 ? stored & 0x7000u : 0u));
  if (!has227) {
    v.setStdbyEthLinkGpioOutput(static_cast<uint8_t>(Chosen(pin, old.getStdbyEthLinkGpioOutput())));
    // -1 keeps the stored active-low bit, like the pin above.
    v.setStdbyEthLinkActiveLow(output >= 0 ? output != 0 : old.isStdbyEthLinkActiveLow());
  }
  v.setStdbyEthLink(mode >= 0 ? mode != 0 : old.getStdbyEthLink());
  long seconds = 0;
  // Bits 0-11 hold 0 to 4095 seconds; anything else keeps them.
  v.setTimeout(NumberIn(timeout, 0, 0x0FFF, seconds) ? static_cast<uint16_t>(seconds) : old.getTimeout());
  return v.getParam();
}

bool StandbyTimeoutEnabled(int mode) { return mode > 0; }

std::string StandbyTimeoutOnModeChange(int mode, const std::string& timeout) {
  // Only the exact text "0" is replaced; "00" or an empty box is passed through unchanged.
  return mode > 0 && timeout == "0" ? std::string("60") : timeout;
}

bool StandbyOutputEnabled(int mode, int pin) { return mode > 0 && pin > 0; }

// ---- K3 idle ----

K3IdleView ShowK3Idle(bool notK7, uint16_t stored116, uint16_t stored118) {
  K3IdleView view;
  view.enabled = notK7;
  if (notK7) {
    // The mode list has two items: stored 0 or 1 selects its item and anything larger shows no
    // selection.
    view.mode = ItemOf(stored116, 2);
    view.timing = Decimal(stored118);
  }
  return view;
}

K3IdleValues K3IdleSave(bool notK7, uint16_t stored116, uint16_t stored118, int mode, const std::string& timing) {
  // A K7 adapter keeps idle on after 60 whatever the page shows.
  if (!notK7) return {1, 60};
  long backoff = 0;
  // A mode of -1 keeps stored116; a timing that does not fit 16 bits keeps stored118.
  return {static_cast<uint16_t>(Chosen(mode, stored116)),
          NumberIn(timing, 0, 0xFFFF, backoff) ? static_cast<uint16_t>(backoff) : stored118};
}

// ---- K7 page ----

ChoiceView ShowExitStandby(bool extMemBoard, bool has227, uint16_t stored227) {
  ChoiceView view;
  // A board with external memory still shows the stored selection, but the choice is disabled.
  view.enabled = has227 && !extMemBoard;
  if (has227) view.selection = PowerMgrStandbyControl(stored227).GetEnableExitStandByWhenRecvWOL() ? 1 : 0;
  return view;
}

uint16_t ExitStandbyValue(uint16_t current227, int selection) {
  PowerMgrStandbyControl v(current227);
  // -1 returns current227 unchanged.
  if (selection >= 0) v.SetEnableExitStandByWhenRecvWOL(selection != 0);
  return v.getParam();
}

ScheduleView ShowSchedule(bool has242, bool has243, uint8_t stored242, uint8_t stored243) {
  ScheduleView view;
  // Either parameter missing leaves both choices disabled with no selection.
  if (!has242 || !has243) return view;
  view.awake = ItemOf(stored242, kAwakeItems);
  // A stored awake index of 15 or more has no item and disables the choice.
  view.awakeEnabled = view.awake != kNoSelection;
  view.periodEnabled = true;
  // Stored 0 to 10 select items 0 to 10 directly; 15 selects item 11 and disables the awake
  // window.
  if (stored243 <= 10) {
    view.period = stored243;
  } else if (stored243 == kNotInPowerSave) {
    view.period = kNotInPowerSaveItem;
    view.awakeEnabled = false;
  } else {
    // 11 to 14 and 16 to 255 have no item: the pair is kept as stored.
    view.periodEnabled = false;
  }
  return view;
}

bool AwakeEnabledForPeriod(int period) { return period != kNotInPowerSaveItem; }

ScheduleValues ScheduleSave(uint8_t stored242, uint8_t stored243, int awake, int period) {
  ScheduleValues out;
  out.awake = static_cast<uint8_t>(Chosen(awake, stored242));
  // Item 11 is stored as 15 and any other item as its own index, e.g. item 3 writes 3.
  out.period = period == kNotInPowerSaveItem ? kNotInPowerSave : static_cast<uint8_t>(Chosen(period, stored243));
  return out;
}

PolicyView ShowPolicy(bool has261, bool has263, uint8_t stored261, uint8_t stored263) {
  PolicyView view;
  if (!has261 || !has263) return view;
  view.enabled = true;
  // Three items; a stored policy of 3 or more shows no selection and keeps the timeout disabled.
  view.policy = ItemOf(stored261, 3);
  view.timeoutEnabled = stored261 == kPolicyAutomatic;
  // Shown in seconds: stored 6 reads "60".
  view.timeout = Decimal(static_cast<long>(stored263) * 10);
  return view;
}

bool PolicyTimeoutEnabled(int policy) { return policy == kPolicyAutomatic; }

bool IsMultipleOf10(long value) { return value % 10 == 0; }

PolicyValues PolicySave(uint8_t stored261, int policy, const std::string& timeoutSeconds) {
  // The policy is returned whatever the verdict, and the timeout stays 0 unless the text is
  // accepted.
  PolicyValues out{static_cast<uint8_t>(Chosen(policy, stored261)), TimeoutVerdict::kAccepted, 0};
  long seconds = 0;
  // E.g. "125" parses and fits but gives kNotMultipleOf10, while "120" is accepted as 12.
  if (!ParseDecimal(timeoutSeconds, seconds))
    out.verdict = TimeoutVerdict::kNotANumber;
  else if (seconds < 0 || seconds > 2550)  // 263 holds tens of seconds in one byte
    out.verdict = TimeoutVerdict::kOutOfRange;
  else if (!IsMultipleOf10(seconds))
    out.verdict = TimeoutVerdict::kNotMultipleOf10;
  else
    out.timeout = static_cast<uint8_t>(seconds / 10);
  return out;
}

ExtPhyView ShowExtPhy(bool has265, uint16_t stored265, uint16_t stored227, bool has278, uint32_t stored278) {
  ExtPhyView view;
  if (has265) {
    view.mountedEnabled = true;
    // The detection choice is enabled and filled only while the mounted bit is set.
    view.mounted = BoardOptions2(stored265).GetLinkHWDetectionETH0();
    view.detectionEnabled = view.mounted;
    if (view.mounted) view.detection = PowerMgrStandbyControl(stored227).GetExtEthPHYEdgeDetection() ? 1 : 0;
  }
  if (has278) {
    view.wiredEnabled = true;
    // Five items: stored 5 to 7 show no selection.
    view.wired = ItemOf(LedOptions2(stored278).getExtPhyStandbyWiredTo(), kWiredToItems);
  }
  return view;
}

uint16_t MountedValue(uint16_t current265, bool mounted) {
  BoardOptions2 v(current265);
  v.SetLinkHWDetectionETH0(mounted);
  return v.getParam();
}

uint16_t DetectionValue(uint16_t current227, int detection) {
  PowerMgrStandbyControl v(current227);
  // Any nonzero selection becomes edge value 1, so only two edge settings can be written.
  if (detection >= 0) v.SetExtEthPHYEdgeDetectionv(static_cast<PowerMgrStandbyControl::t_edge_detect>(detection != 0));
  return v.getParam();
}

uint32_t WiredToValue(uint32_t current278, int wired) {
  LedOptions2 v(current278);
  // Masked to three bits, the width of bits 8-10, so the value never spills into neighbouring
  // bits.
  if (wired >= 0) v.setExtPhyStandbyWiredTo(static_cast<LedOptions2::extphy_led_t>(wired & 0x7));
  return v.getParam();
}

EeeView ShowEee(bool has335, uint32_t stored335) {
  EeeView view;
  if (!has335) return view;
  const BoardOptions3 v(stored335);
  view.enabled = true;
  view.eth0 = v.GetEEEFeature(BoardOptions3::GPHY0);
  view.eth1 = v.GetEEEFeature(BoardOptions3::GPHY1);
  return view;
}

uint32_t EeeValue(uint32_t current335, bool eth0, bool eth1) {
  BoardOptions3 v(current335);
  v.SetEEEFeature(BoardOptions3::GPHY1, eth1);
  v.SetEEEFeature(BoardOptions3::GPHY0, eth0);
  return v.getParam();
}

// ---- Overheat page ----

OverheatView ShowOverheat(bool has353, bool has354, bool has355, uint8_t stored353, uint8_t stored354,
                          uint8_t stored355) {
  OverheatView view;
  view.thresholdsEnabled = has353 && has354;
  if (view.thresholdsEnabled) {
    // Shown as raw degree numbers with no range check, since each is one byte.
    view.up = Decimal(stored353);
    view.down = Decimal(stored354);
  }
  view.scheduleShown = has355;
  if (has355) {
    // Stored 0x3B shows awake item 3 and period item 11; nibbles above the list sizes show no
    // selection.
    view.awake = ItemOf(stored355 >> 4, kAwakeItems);
    view.period = ItemOf(stored355 & 0x0F, kPeriodItems);
  }
  return view;
}

bool ThresholdValue(const std::string& text, uint8_t& value) {
  long v = 0;
  // Writes value only on success; otherwise the caller's value is left as it was.
  if (!NumberIn(text, 0, 0xFF, v)) return false;
  value = static_cast<uint8_t>(v);
  return true;
}

uint8_t OverheatScheduleValue(uint8_t stored355, int awake, int period) {
  // Each nibble on its own: a choice without a selection keeps its nibble and never spills into the
  // other one.
  const unsigned high = Chosen(awake, stored355 >> 4u) & 0x0F;
  const unsigned low = Chosen(period, stored355 & 0x0Fu) & 0x0F;
  return static_cast<uint8_t>((high << 4) | low);
}

}  // namespace power_saving_rules
