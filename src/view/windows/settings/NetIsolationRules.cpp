// Neighbour network isolation: which fields are in use per family, what they show and what OK writes.
#include "NetIsolationRules.h"

#include <cstdint>

#include "NNICtrl.h"
#include "TypedTextRules.h"

// Show copies the current controls, so the text and radio selection of a field it does not fill
// stay as they were. Only the enabled flags and the values read from the image change.
NetIsolationRules::Controls NetIsolationRules::Show(const CustomParamContainer& container, const Controls& current) {
  Controls c = current;
  // Everything is disabled first. For any channel other than K3 or K7 (the default branch), all
  // four controls come back disabled.
  c.level.enabled = c.levelManufacturer.enabled = c.sinrThreshold.enabled = c.decisionEnabled = false;
  const auto fill = [&](Field& field, t_param param) {
    uint8_t value = 0;
    // A field is enabled only when the container yields its value, and its text then becomes that
    // value in decimal (a stored 12 shows "12"). When the read fails, the field stays disabled and
    // keeps its old text.
    field.enabled = container.GetParamValue(param, value);
    if (field.enabled) field.text = std::to_string(value);
  };
  switch (container.GetFlashChannel()) {
    case PARAM_CHANNEL_K3:
      fill(c.level, isolation_level);
      fill(c.levelManufacturer, isolation_level_manufacturer);
      break;
    case PARAM_CHANNEL_K7: {
      fill(c.sinrThreshold, nni_sinr_thr);
      uint8_t value = 0;
      c.decisionEnabled = container.GetParamValue(nni_ctrl, value);
      // Only bit 0 of nni_ctrl chooses the radio item. A stored 0x03 gives 1 (Local), and 0x02
      // gives 0 (Global).
      if (c.decisionEnabled) c.decision = value & 1;
      break;
    }
    default:
      break;
  }
  return c;
}

namespace {

// Writes nothing when the flash lacks the parameter, when the text begins with a number outside 0
// to 255, or when it begins with no number. So "7 dB" writes 7, while "abc" leaves the stored
// value.
void WriteLeadingNumber(CustomParamContainer& container, t_param param, const std::string& text) {
  uint32_t number = 0;
  if (!container.IsParamSupportedInTheFlash(param) || settings_rules::LeadingDecimalBeyond(text, 0xFF) ||
      !settings_rules::ReadLeadingDecimal(text, number))
    return;
  // The cast keeps the whole number, because LeadingDecimalBeyond has already excluded values
  // above 255 and negative values.
  container.SetParamValue(param, static_cast<uint8_t>(number));
}

// Gives the refusal message for one field. It is empty when the parameter is absent, when the
// number is within 0 to 255, or when the text begins with no number.
std::string Beyond(const CustomParamContainer& container, t_param param, const std::string& text, const char* label) {
  if (!container.IsParamSupportedInTheFlash(param) || !settings_rules::LeadingDecimalBeyond(text, 0xFF))
    return std::string();
  return std::string(label) + " must be a number from 0 to 255";
}

}  // namespace

void NetIsolationRules::Save(CustomParamContainer& container, const Controls& c) {
  switch (container.GetFlashChannel()) {
    case PARAM_CHANNEL_K3:
      WriteLeadingNumber(container, isolation_level, c.level.text);
      WriteLeadingNumber(container, isolation_level_manufacturer, c.levelManufacturer.text);
      break;
    case PARAM_CHANNEL_K7:
      WriteLeadingNumber(container, nni_sinr_thr, c.sinrThreshold.text);
      // The decision goes through NNICtrl, which is built from the container and written back with
      // Update. A radio index of 0 maps to ISOLATION_DECISION_GLOBAL, and any other index maps to
      // ISOLATION_DECISION_LOCAL.
      if (container.IsParamSupportedInTheFlash(nni_ctrl)) {
        NNICtrl ctrl(&container);
        ctrl.SetIsolationDecision(c.decision != 0 ? NNICtrl::ISOLATION_DECISION_LOCAL : NNICtrl::ISOLATION_DECISION_GLOBAL);
        ctrl.Update(&container);
      }
      break;
    default:
      break;
  }
}

std::string NetIsolationRules::Refusal(const CustomParamContainer& container, const Controls& c) {
  std::string why;
  switch (container.GetFlashChannel()) {
    case PARAM_CHANNEL_K3:
      why = Beyond(container, isolation_level, c.level.text, "Network Isolation Level");
      // Only the first offending field is reported: the manufacturer level is checked only when
      // the level itself passed.
      if (why.empty())
        why = Beyond(container, isolation_level_manufacturer, c.levelManufacturer.text,
                     "Manufacturer Network Isolation Level");
      break;
    case PARAM_CHANNEL_K7:
      why = Beyond(container, nni_sinr_thr, c.sinrThreshold.text,
                   "Signal vs Interfering Neighbor Network Ratio Threshold");
      break;
    default:
      break;
  }
  return why;
}
