// Weak-sister thresholds: which boxes are in use, what they show and what OK writes.
#include "WeakSisterRules.h"

#include <cstdint>

#include "TypedTextRules.h"

bool WeakSisterRules::InUse(const CustomParamContainer& container, t_param param) {
  uint16_t value = 0;
  return container.GetFlashChannel() == PARAM_CHANNEL_K7 && container.GetParamValue(param, value);
}

WeakSisterRules::View WeakSisterRules::Show(const CustomParamContainer& container) {
  View view;
  const auto fill = [&](Box& box, t_param param) {
    uint16_t value = 0;
    if (!InUse(container, param) || !container.GetParamValue(param, value)) return;
    box.enabled = true;
    box.text = std::to_string(value);
  };
  fill(view.low, weak_syster_low_thr);
  fill(view.avg, weak_syster_avg_thr);
  return view;
}

bool WeakSisterRules::Save(CustomParamContainer& container, const std::string& lowText, const std::string& avgText) {
  if (container.GetFlashChannel() != PARAM_CHANNEL_K7) return true;
  const bool lowInUse = InUse(container, weak_syster_low_thr);
  const bool avgInUse = InUse(container, weak_syster_avg_thr);
  // Both boxes are checked before either is written: one bad box writes nothing.
  uint16_t low = 0, avg = 0;
  if (lowInUse && !settings_rules::ReadU16Decimal(lowText, low)) return false;
  if (avgInUse && !settings_rules::ReadU16Decimal(avgText, avg)) return false;
  if (lowInUse) container.SetParamValue(weak_syster_low_thr, low);
  if (avgInUse) container.SetParamValue(weak_syster_avg_thr, avg);
  return true;
}
