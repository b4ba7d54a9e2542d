// The dynamic-notches window's rules: support test, per-family presentation and scaling, number
// reading and what OK stores.
#include "DynamicNotchesRules.h"

#include <cmath>
#include <vector>

#include "CenelecRegulationOptions.h"
#include "CustomParamContainer.h"

namespace dynnotch_rules {

// Fourteen labels, where index i labels bands[i] of the vector that Fill shows and Store writes.
const char* const kBandLabels[kBands] = {"2.29-2.51MHz",   "3.19-3.41MHz",   "4.02-4.05MHz",   "4.73-5.12MHz",
                                         "5.73-6.20MHz",   " 7.34-7.71MHz",  "9.27-9.96MHz",   "11.54-12.1MHz",
                                         "13.54-13.89MHz", "15.03-15.86MHz", "17.38-17.87MHz", "18.89-19.04MHz",
                                         "21.43-21.85MHz", "25.63-26.12MHz"};

namespace {

// Family numbers as GetFlashChannel reports them; any other family is unsupported.
constexpr int kK3 = 0;
constexpr int kK7 = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True only when every listed parameter is in the flash; an empty list gives true.
bool Supported(const CustomParamContainer* c, std::initializer_list<t_param> params) {
  for (t_param p : params)
    if (!c->IsParamSupportedInTheFlash(p)) return false;
  return true;
}

// A failed read leaves 0, so the field shows "0".
std::string Show(const CustomParamContainer* c, t_param p) {
  uint8_t v = 0;
  c->GetParamValue(p, v);
  return ShowNumber(v);
}

// Text that does not parse leaves the stored parameter as it was.
void StoreNumber(CustomParamContainer* c, t_param p, const std::string& text) {
  uint8_t v = 0;
  if (ReadNumber(text, v)) c->SetParamValue(p, v);
}

}  // namespace

bool ReadNumber16(const std::string& text, int16_t& value) {
  // Read by hand: the decimal point is "." whatever the locale, and nothing is undefined.
  size_t i = 0;
  // Any C white space is skipped, then one optional sign is read.
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\f' || text[i] == '\v'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long double number = 0;
  bool digits = false;
  // Once the value passes 1e30, further digits are dropped; by then it is far outside int16 and
  // fails the range check.
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    digits = true;
    if (number < 1e30L) number = number * 10 + (text[i] - '0');
  }
  // Each fraction digit weighs a tenth of the one before, so "2.75" gives 2.75; ".5" counts as
  // having digits.
  if (i < text.size() && text[i] == '.') {
    long double scale = 0.1L;
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      digits = true;
      number += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  // A text with no digit on either side of the point, such as "-" or ".", is no number.
  if (!digits) return false;
  // An exponent counts only when digits follow it ("1e5" is 100000, "7e" is 7).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
    // The exponent stops growing past 1000, which is enough to push any nonzero value out of
    // range; a zero value stays zero.
    if (j < text.size() && IsDigit(text[j])) {
      int exponent = 0;
      for (; j < text.size() && IsDigit(text[j]); ++j)
        if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
      if (number != 0) number *= std::pow(10.0L, expNegative ? -exponent : exponent);
    }
  }
  // Anything after the number is ignored, so "12abc" reads as 12.
  if (negative) number = -number;
  // Truncated toward zero, so "-3.9" gives -3 and "-32768.7" gives -32768; the negated test also
  // fails for a NaN.
  const long double whole = std::trunc(number);
  if (!(whole >= -32768 && whole <= 32767)) return false;
  value = static_cast<int16_t>(whole);
  return true;
}

bool ReadNumber(const std::string& text, uint8_t& value) {
  int16_t v = 0;
  if (!ReadNumber16(text, v)) return false;
  // Wraps to the low byte: "-1" stores 255, "300" stores 44.
  value = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
  return true;
}

// Cast to unsigned so the byte prints as a number, not a character.
std::string ShowNumber(uint8_t value) { return std::to_string(static_cast<unsigned>(value)); }

bool IsSupported(const CustomParamContainer* c) {
  if (!c || !c->IsInit()) return false;
  const int family = c->GetFlashChannel();
  const std::initializer_list<t_param> common = {
      cenelec_regulation_options,       dynamic_notches_num_disabled_carriers, dynamic_notches_amap_num_steps,
      dynamic_notches_amap_inter_step_time, dynamic_notches_amap_attenuation, dynamic_notches_filter_input_factor};
  // K7 needs the six common parameters; K3 also needs the band and power thresholds. A null or
  // uninitialized container fails at the start.
  if (family == kK7) return Supported(c, common);
  if (family == kK3)
    return Supported(c, common) &&
           Supported(c, {dynamic_notches_signal_to_noise_floor_threshold, dynamic_notches_power_threshold});
  return false;
}

bool Fill(const CustomParamContainer* c, tS_View& view) {
  if (!IsSupported(c)) {
    // An unsupported image disables the view and leaves its texts as they were.
    view.enabled = false;
    view.valuesEnabled = false;
    return false;
  }
  const bool k3 = c->GetFlashChannel() == kK3;
  CenelecRegulationOptions options(const_cast<CustomParamContainer*>(c));
  view.enabled = true;
  // Value fields are enabled only while dynamic notches are on; the 12-bit, digital-filter and PBO
  // options exist only outside K3.
  view.valuesEnabled = options.GetDynamicNotchesEnabled();
  view.dynamicNotches = options.GetDynamicNotchesEnabled();
  view.bits12Enabled = !k3;
  view.digitalFilters = !k3 && options.GetUseDigitalFilters();
  view.pboTxRobo = !k3 && options.GetPBOTxInRobo();

  uint8_t carriers = 0;
  c->GetParamValue(dynamic_notches_num_disabled_carriers, carriers);
  // A stored number above 12 has no item: none is selected, and OK keeps it.
  view.disabledCarriers = carriers < kDisabledCarrierItems ? carriers : -1;

  view.steps = Show(c, dynamic_notches_amap_num_steps);
  view.interStepTime = Show(c, dynamic_notches_amap_inter_step_time);
  uint8_t att = 0;
  c->GetParamValue(dynamic_notches_amap_attenuation, att);
  // K3 stores half the decibels: shown doubled in full (200 shows 400, read back as 200), never cut to a
  // byte.
  view.notchAtt = k3 ? std::to_string(2u * att) : ShowNumber(att);
  view.filterFactor = Show(c, dynamic_notches_filter_input_factor);
  // The limit texts are for display only; Store does not enforce them.
  view.stepsLimits = k3 ? "(Limits 0-15)" : "(Limits 0-254)";
  view.interStepLimits = "(Limits 1-25)";
  view.notchAttLimits = k3 ? "(Limits 0-30. 30 means disabled)" : "(Limits 0-63)";
  view.filterLimits = k3 ? "(Limits 0-128)" : "(Limits 1-100)";

  // On K3, IsSupported already required both, so they are always shown; on K7 they follow the
  // flash.
  view.powerThresholdShown = k3 || c->IsParamSupportedInTheFlash(dynamic_notches_power_threshold);
  if (view.powerThresholdShown) view.powerThreshold = Show(c, dynamic_notches_power_threshold);
  view.bandsShown = k3 || c->IsParamSupportedInTheFlash(dynamic_notches_signal_to_noise_floor_threshold);
  if (view.bandsShown) {
    std::vector<uint8_t> bands;
    c->GetParamValue(dynamic_notches_signal_to_noise_floor_threshold, bands);
    // A band vector of any other length leaves the band texts as they were.
    if (bands.size() == static_cast<size_t>(kBands))
      for (int i = 0; i < kBands; ++i) view.bands[i] = ShowNumber(bands[i]);
  }
  return true;
}

void Store(CustomParamContainer* c, const tS_View& view, int filledFamily) {
  // Storing needs the family that filled the view, so K3's doubled attenuation is never written
  // into a K7 image or the reverse.
  if (!IsSupported(c) || c->GetFlashChannel() != filledFamily) return;
  const bool k3 = filledFamily == kK3;

  // The options are read, changed and written back with Update; on K3 the two K7-only flags are
  // left as read.
  CenelecRegulationOptions options(c);
  options.SetDynamicNotchesEnabled(view.dynamicNotches);
  if (!k3) {
    options.SetUseDigitalFilters(view.digitalFilters);
    options.SetPBOTxInRobo(view.pboTxRobo);
  }
  options.Update(c);

  // -1, from a stored number without an item, writes nothing.
  if (view.disabledCarriers >= 0 && view.disabledCarriers < kDisabledCarrierItems)
    c->SetParamValue(dynamic_notches_num_disabled_carriers, static_cast<uint8_t>(view.disabledCarriers));
  StoreNumber(c, dynamic_notches_amap_num_steps, view.steps);
  StoreNumber(c, dynamic_notches_amap_inter_step_time, view.interStepTime);
  int16_t att = 0;
  // Example: a K3 field of "31" stores 15, which Fill shows again as 30; K7 stores the number as
  // read, cut to its low byte.
  if (ReadNumber16(view.notchAtt, att)) {
    // K3 keeps half the decibels shown, rounded down.
    const int16_t stored = k3 ? static_cast<int16_t>(att >> 1) : att;
    c->SetParamValue(dynamic_notches_amap_attenuation, static_cast<uint8_t>(static_cast<uint16_t>(stored) & 0xFF));
  }
  StoreNumber(c, dynamic_notches_filter_input_factor, view.filterFactor);

  // K3 always stores the threshold; K7 only when the field was shown and the image supports it.
  if (k3 || (view.powerThresholdShown && c->IsParamSupportedInTheFlash(dynamic_notches_power_threshold)))
    StoreNumber(c, dynamic_notches_power_threshold, view.powerThreshold);
  if (k3 || (view.bandsShown && c->IsParamSupportedInTheFlash(dynamic_notches_signal_to_noise_floor_threshold))) {
    std::vector<uint8_t> stored;
    c->GetParamValue(dynamic_notches_signal_to_noise_floor_threshold, stored);
    // If a field fails and there is no stored vector to fall back on, no band at all is written.
    std::vector<uint8_t> bands(kBands, 0);
    bool complete = true;
    for (int i = 0; i < kBands; ++i) {
      if (ReadNumber(view.bands[i], bands[i])) continue;
      // A field without a number keeps its band's stored value, when there is one to keep.
      if (stored.size() == static_cast<size_t>(kBands))
        bands[i] = stored[i];
      else
        complete = false;
    }
    if (complete) c->SetParamValue(dynamic_notches_signal_to_noise_floor_threshold, bands);
  }
}

}  // namespace dynnotch_rules
