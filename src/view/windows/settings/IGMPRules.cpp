// IGMP: what the radio boxes and the robustness field show and what OK writes.
#include "IGMPRules.h"

#include <cstdint>

#include "IGMPSnooping.h"
#include "TypedTextRules.h"

// Starts from the caller's controls, so any selection or robustness text the image does not supply
// stays as the window showed it.
IGMPRules::Controls IGMPRules::Show(const CustomParamContainer& container, const Controls& current) {
  Controls c = current;
  // Every box is re-enabled and its touched mark cleared first, so a box disabled by an earlier
  // load comes back when its parameter is present.
  for (Radio* r : {&c.snooping, &c.leave, &c.join, &c.iotJoin, &c.dumpUnknown, &c.overrideGmi}) {
    r->enabled = true;
    r->touched = false;
  }
  c.robustnessEnabled = true;
  uint8_t value = 0;
  if (container.GetParamValue(bridgefw_igmp_snooping, value)) {
    const IGMPSnooping snooping(value);
    c.snooping.selection = snooping.GetIGMPSnoopingEnable() ? 1 : 0;
    if (c.snooping.selection == 1) {
      c.leave.selection = snooping.GetIGMPSnoopingLeaveSuppression() ? 1 : 0;
      c.join.selection = snooping.GetIGMPSnoopingJoinSuppression() ? 0 : 1;
      c.iotJoin.selection = snooping.GetIGMPSnoopingIotJoinSuppression() ? 0 : 1;
    } else {
      c.leave.enabled = c.join.enabled = c.iotJoin.enabled = false;
    }
  } else {
    c.snooping.enabled = c.leave.enabled = c.join.enabled = c.iotJoin.enabled = false;
  }
  if (container.GetParamValue(igmpsnoop_dump_unknown, value)) {
    // A stored 6, for example, is not below 4, so the box keeps its earlier item; Save then keeps
    // the 6 unless the user picks one.
    if (value < kDumpUnknownItems) c.dumpUnknown.selection = value;
  } else {
    c.dumpUnknown.enabled = false;
  }
  if (container.GetParamValue(igmp_override_gmi, value)) {
    if (value < kOverrideGmiItems) c.overrideGmi.selection = value;
  } else {
    c.overrideGmi.enabled = false;
  }
  if (container.GetParamValue(igmpsnoop_robustness_variable, value))
    c.robustness = std::to_string(value);
  else
    c.robustnessEnabled = false;
  return c;
}

namespace {

// An item index written to a parameter, unless the stored value has no item and the user left the
// box alone.
void WriteItem(CustomParamContainer& container, t_param param, const IGMPRules::Radio& radio, int items) {
  // With 4 items: a stored 7 and an untouched box writes nothing; a stored 7 after the user picked
  // item 2 writes 2; a stored 1 always writes the box's item.
  uint8_t stored = 0;
  if (!container.GetParamValue(param, stored)) return;
  if (stored >= items && !radio.touched) return;
  container.SetParamValue(param, static_cast<uint8_t>(radio.selection));
}

}  // namespace

void IGMPRules::Save(CustomParamContainer& container, const Controls& c) {
  uint32_t robustness = 0;
  // The range test comes first because the cast keeps only the low byte: a field reading 300 would
  // otherwise store 44.
  if (!settings_rules::LeadingDecimalBeyond(c.robustness, 0xFF) &&
      settings_rules::ReadLeadingDecimal(c.robustness, robustness))
    container.SetParamValue(igmpsnoop_robustness_variable, static_cast<uint8_t>(robustness));
  WriteItem(container, igmpsnoop_dump_unknown, c.dumpUnknown, kDumpUnknownItems);
  if (c.snooping.enabled && container.IsParamSupportedInTheFlash(bridgefw_igmp_snooping)) {
    // Built from the stored word, so the bits of disabled boxes keep their stored values; Update
    // writes the merged bits back.
    IGMPSnooping snooping(&container);
    snooping.SetIGMPSnoopingEnable(c.snooping.selection == 1);
    if (c.leave.enabled) snooping.SetIGMPSnoopingLeaveSuppression(c.leave.selection == 1);
    if (c.join.enabled) snooping.SetIGMPSnoopingJoinSuppression(c.join.selection == 0);
    if (c.iotJoin.enabled) snooping.SetIGMPSnoopingIotJoinSuppression(c.iotJoin.selection == 0);
    snooping.Update(&container);
  }
  if (c.overrideGmi.enabled) WriteItem(container, igmp_override_gmi, c.overrideGmi, kOverrideGmiItems);
}

std::string IGMPRules::Refusal(const Controls& c) {
  if (c.robustnessEnabled && settings_rules::LeadingDecimalBeyond(c.robustness, 0xFF))
    return "Value of robustness variable must be a number from 0 to 255";
  return std::string();
}
