// Fuzz target: the texts a user types into the power-saving window (standby timeout, K3 timing, K7
// policy timeout, overheat thresholds) against arbitrary stored values, and the stored values of the
// choices that no item shows. Checks that each field keeps to its width and that a refused or
// unparsable text leaves the stored bits as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PowerSavingRules.h"
#include "TR069MasterRules.h"

namespace r = power_saving_rules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  const uint16_t stored85 = static_cast<uint16_t>(data[0] | (data[1] << 8));
  const uint16_t stored118 = static_cast<uint16_t>(data[2] | (data[3] << 8));
  const uint8_t stored263 = data[4], stored355 = data[5], stored242 = data[6], stored243 = data[7];
  const int selection = static_cast<int8_t>(data[8]) % 16;  // -15 to 15: also out of any list
  const bool has227 = data[9] & 1;
  const uint16_t stored216 = static_cast<uint16_t>(data[10] | (data[11] << 8));
  const std::string text(reinterpret_cast<const char*>(data + 12), size - 12);
  const int pick = selection < -1 ? r::kNoSelection : selection;

  long number = 0;
  const bool parses = r::ParseDecimal(text, number);

  const uint16_t v85 = r::StandbyValue(stored85, has227, pick, text, pick, pick);
  // With 227 no control shows bits 12-14: they stay as stored.
  if (has227 && (v85 & 0x7000) != (stored85 & 0x7000)) std::abort();
  if (!(parses && number >= 0 && number <= 0x0FFF) && (v85 & 0x0FFF) != (stored85 & 0x0FFF)) std::abort();

  const r::K3IdleValues idle = r::K3IdleSave(true, 0, stored118, pick, text);
  if (!(parses && number >= 0 && number <= 0xFFFF) && idle.backoff != stored118) std::abort();

  const r::PolicyValues policy = r::PolicySave(stored263, pick, text);
  if (policy.verdict == r::TimeoutVerdict::kAccepted && (!parses || policy.timeout * 10L != number)) std::abort();
  if (policy.verdict != r::TimeoutVerdict::kNotANumber && !parses) std::abort();

  uint8_t threshold = 0;
  if (r::ThresholdValue(text, threshold) && r::Decimal(threshold) != std::to_string(number)) std::abort();

  // A selection that no list holds never leaks into the other nibble.
  const uint8_t v355 = r::OverheatScheduleValue(stored355, pick, r::kNoSelection);
  if ((v355 & 0x0F) != (stored355 & 0x0F)) std::abort();
  const r::ScheduleValues schedule = r::ScheduleSave(stored242, stored243, r::kNoSelection, r::kNoSelection);
  if (schedule.awake != stored242 || (stored243 != 15 && schedule.period != stored243)) std::abort();

  const tr069_master_rules::View view = tr069_master_rules::Show(PARAM_CHANNEL_K3, true, stored216);
  if (tr069_master_rules::Compose(stored216, view.power, view.reset) != stored216) std::abort();
  if ((tr069_master_rules::Compose(stored216, pick, pick) & 0xFF00) != (stored216 & 0xFF00)) std::abort();
  return 0;
}
