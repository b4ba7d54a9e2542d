// The K7 amplitude-map window's rules: texts, typed frequencies, attenuation steps, Apply and ramp.
#include "AMAPK7WndRules.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <locale.h>
#include <stdlib.h>

namespace amapk7_rules {

namespace {

// Numbers are written and read with a point as the decimal separator, whatever the user's locale
// says: the texts shown are read back (labels, list items), and typed frequencies are split at ".".
locale_t CLocale() {
  // Built once on first use and reused for the program's lifetime; if newlocale fails this holds
  // null, and both ReadC and Format then fall back to the user's current locale.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// strtod_l parses with the C locale, so "3.5" reads the same under a locale that uses a comma;
// strtod is only the fallback when no C locale exists.
double ReadC(const char* text, char** end) { return CLocale() ? strtod_l(text, end, CLocale()) : std::strtod(text, end); }

std::string Format(const char* format, double value) {
  char buffer[64];
  // uselocale changes only the calling thread's locale and returns the one in force before, which
  // is put back right after the snprintf.
  const locale_t old = CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(nullptr);
  std::snprintf(buffer, sizeof buffer, format, value);
  if (old) uselocale(old);
  return buffer;
}

// Every stored attenuation lies in what one value byte carries.
double Clamp(double attenuation) {
  if (attenuation < AMAPK7Model::ATT_MIN) return AMAPK7Model::ATT_MIN;
  if (attenuation > AMAPK7Model::ATT_MAX) return AMAPK7Model::ATT_MAX;
  return attenuation;
}

// Indexes outside the map are dropped silently, so a ramp or range that overruns the last carrier
// cannot write out of bounds; the carrier number is the index plus FIRST_CARRIER.
void SetUnlessKept(AMAPK7Model& model, long long index, double attenuation, bool keepNotchDepth) {
  if (index < 0 || index >= AMAPK7Model::NUM_CARRIERS) return;
  const int carrier = static_cast<int>(index) + AMAPK7Model::FIRST_CARRIER;
  if (KeptNotch(keepNotchDepth, carrier)) return;
  model.SetCarrierAtt(static_cast<uint16_t>(index), attenuation);
}

}  // namespace

tS_Panel Panel(int panel) {
  if (panel < 0 || panel >= kPanels) panel = 0;
  AMAPK7Model::t_carrier_range_data r{0, 0};
  const auto range = static_cast<AMAPK7Model::tE_carrier_range>(panel);
  AMAPK7Model::GetCarrierRanges(range, r);
  // The range's first and last carriers are inclusive: a range of carriers 74..100 gives base 0
  // and count 27.
  return {range, r.first - AMAPK7Model::FIRST_CARRIER, r.last - r.first + 1};
}

int PanelOfIndex(int index) {
  for (int p = 0; p < kPanels; ++p) {
    const tS_Panel panel = Panel(p);
    // Each panel covers the half-open index span [base, base + count); the first panel that holds
    // the index wins.
    if (index >= panel.base && index < panel.base + panel.count) return p;
  }
  return -1;
}

std::string FormatFreq(double MHz) { return Format("%.4f", MHz); }

std::string FormatGain(double attenuation) { return attenuation == 0 ? std::string("0") : Format("-%.1f", attenuation); }

std::string FormatCode(uint8_t code) {
  char buffer[8];
  // The precision pads to two hex digits, so 10 gives "0x0A"; "0xFF" plus its terminator fits the
  // 8-byte buffer.
  std::snprintf(buffer, sizeof buffer, "0x%.2X", static_cast<unsigned>(code));
  return buffer;
}

std::string FormatDb(double dB) { return Format("%.6f", dB); }

bool ParseCode(const std::string& text, uint8_t& code) {
  size_t i = 0;
  // The prefix is skipped only when digits follow it; "0x" alone keeps i at 0 and then fails on
  // the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) i = 2;
  // An empty digit part is rejected, and at most 8 hex digits keep the value within 32 bits before
  // the range check.
  if (i == text.size() || text.size() - i > 8) return false;
  unsigned long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = value * 16 + static_cast<unsigned long>(digit);
  }
  // Code 0 is outside the digital-gain table, so "0x00" is refused like "0x100".
  if (value < 1 || value > 255) return false;
  code = static_cast<uint8_t>(value);
  return true;
}

// Example: 0x0B masks to 0x0A, and shifting right by one gives item 5.
int MpaIndex(uint8_t dspControlBits) { return (dspControlBits & 0x0E) >> 1; }

bool ReadNumber(const std::string& text, double& value) {
  // An embedded NUL would stop strtod early and hide whatever follows it, so such a text is
  // refused outright.
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  const double v = ReadC(text.c_str(), &end);
  // end must reach the terminator, so "3.5 " or "3.5dB" fail; infinities and NaN are refused as
  // well.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double LeadingNumber(const std::string& text) {
  // Example: "12abc" gives 12, while "abc" gives 0 because nothing was parsed.
  const std::string cut = text.substr(0, text.find('\0'));
  char* end = nullptr;
  const double v = ReadC(cut.c_str(), &end);
  return end == cut.c_str() ? 0.0 : v;
}

bool TypedFrequencyActs(const std::string& text, double& MHz) {
  const size_t dot = text.find('.');
  if (dot == std::string::npos) return false;
  const size_t next = text.find('.', dot + 1);
  const size_t partEnd = next == std::string::npos ? text.size() : next;
  // Example: for "1.2.34" the first dot is at 1 and the next at 3, so the part between them has
  // one character and the text does not act; "12.34" gives 5 - 2 - 1 = 2.
  if (partEnd - dot - 1 != 2) return false;
  return ReadNumber(text, MHz);
}

std::string SnapTypedFrequency(const AMAPK7Model& model, double MHz, int panel) {
  // The snapped carrier is formatted with FormatFreq, so the text matches a list item exactly and
  // ResolveApplyRange can find it.
  return FormatFreq(model.OnComboBoxRangeVyraTextUpdated(MHz, Panel(panel).range));
}

std::string AttLabelUp(const std::string& label) {
  double value = 0;
  // Labels are negative gains: "-3.0" reads -3, and 0.5 - (-3) = 3.5 gives "-3.5"; "0" gives
  // "-0.5".
  if (!ReadNumber(label, value) || value <= -AMAPK7Model::ATT_MAX) return label;
  return Format("-%.1f", 0.5 - value);
}

std::string AttLabelDown(const std::string& label) {
  double value = 0;
  if (!ReadNumber(label, value)) value = 0;
  double attenuation = -value;
  // A text that is not a number is returned unchanged here, because it counts as zero attenuation.
  if (attenuation == 0) return label;
  attenuation -= 0.5;
  // The step never goes below zero attenuation: "-0.5" gives "0".
  if (attenuation <= 0) return "0";
  return Format("-%.1f", attenuation);
}

std::string ApplyMessage(tE_ApplyCheck check) {
  switch (check) {
    case tE_ApplyCheck::NO_FREQUENCIES:
    case tE_ApplyCheck::START_UNKNOWN:
      return "You must select frequencies";
    case tE_ApplyCheck::START_AFTER_END:
      return "Start range is greater than End range";
    case tE_ApplyCheck::TOO_FEW_CARRIERS:
      return "The number of consecutive carriers with the same value cannot be less than 8.";
    default:
      return "";
  }
}

tE_ApplyCheck ResolveApplyRange(int& s, int& e, const std::string& startText, const std::string& endText,
                                const std::vector<std::string>& items) {
  const int count = static_cast<int>(items.size());
  // Selections past the list's end count as no selection.
  if (s >= count) s = -1;
  if (e >= count) e = -1;
  // When either selection is missing, both texts are searched; a text that is found replaces that
  // selection, and one that is not found leaves it as it was.
  if (s == -1 || e == -1) {
    if (startText.empty() || endText.empty()) return tE_ApplyCheck::NO_FREQUENCIES;
    for (int i = 0; i < count; ++i)
      if (items[i] == startText) {
        s = i;
        break;
      }
    for (int i = 0; i < count; ++i)
      if (items[i] == endText) {
        e = i;
        break;
      }
    // Without a start the range would begin before the panel.
    if (s == -1 && e != -1) return tE_ApplyCheck::START_UNKNOWN;
  }
  if (s > e) return tE_ApplyCheck::START_AFTER_END;
  // e - s counts the gaps, so s = 0 and e = 7 spans 8 carriers and passes, while e = 6 spans 7 and
  // is refused.
  if (e - s <= 6) return tE_ApplyCheck::TOO_FEW_CARRIERS;
  return tE_ApplyCheck::OK;
}

bool KeptNotch(bool keepNotchDepth, int carrier) {
  // Carriers outside 0..0xFFFF are refused before the cast, so they cannot wrap around onto a
  // notch carrier.
  return keepNotchDepth && carrier >= 0 && carrier <= 0xFFFF && AMAPK7Model::isNotch(static_cast<uint16_t>(carrier));
}

void ApplyAttenuation(AMAPK7Model& model, int panel, int s, int e, double attenuation, bool keepNotchDepth) {
  const tS_Panel p = Panel(panel);
  if (s < 0) s = 0;
  // s and e are item positions within the panel; they are clamped to the panel and shifted by base
  // to get model indexes.
  if (e >= p.count) e = p.count - 1;
  for (int i = s; i <= e; ++i) SetUnlessKept(model, p.base + i, attenuation, keepNotchDepth);
}

tE_ApplyCheck Apply(AMAPK7Model& model, int panel, int s, int e, const std::string& startText,
                    const std::string& endText, const std::vector<std::string>& items, const std::string& label,
                    bool keepNotchDepth) {
  const tE_ApplyCheck check = ResolveApplyRange(s, e, startText, endText, items);
  if (check != tE_ApplyCheck::OK) return check;
  double value = 0;
  if (!ReadNumber(label, value)) return tE_ApplyCheck::BAD_LABEL;
  // The label shows the gain, so "-3.5" becomes an attenuation of 3.5.
  ApplyAttenuation(model, panel, s, e, -value, keepNotchDepth);
  return tE_ApplyCheck::OK;
}

std::string RampMessage(tE_RampResult result) {
  switch (result) {
    case tE_RampResult::TOO_CLOSE:
      return "The start and end attenuation must be at least 1 dB apart.";
    case tE_RampResult::NOT_A_RAMP:
      return "The start and end attenuation must be numbers.";
    default:
      return "";
  }
}

tE_RampResult ApplyRamp(AMAPK7Model& model, int a, int b, double A, double B, bool keepNotchDepth) {
  // Only a is range-checked; carriers past the map's end are dropped one by one in SetUnlessKept.
  if (a < 0 || a >= AMAPK7Model::NUM_CARRIERS) return tE_RampResult::NO_START;
  if (!std::isfinite(A) || !std::isfinite(B)) return tE_RampResult::NOT_A_RAMP;
  // The difference is cut to whole decibels: A = -3 and B = -10.7 give 7.7, which becomes 7.
  const double diff = std::trunc(A - B);
  if (!std::isfinite(diff) || diff > INT_MAX || diff < INT_MIN) return tE_RampResult::NOT_A_RAMP;
  long long d = static_cast<long long>(diff);
  const bool rising = d >= 0;
  if (!rising) d = -d;
  if (d == 0) return tE_RampResult::TOO_CLOSE;
  const long long steps = 2 * d;
  const long long span = static_cast<long long>(b) - a;
  // Example: a = 0, b = 100 and d = 7 give 14 steps, q = 7 and r = 2; levels 3.5..9.5 dB take 13
  // groups of 7 carriers (0..90), and 10 dB takes 91..100.
  const long long q = span / steps;
  const long long r = span - q * steps;
  // Rising means A is at least B; the attenuation starts at -A and moves 0.5 dB per step, and
  // every level is clamped to what a value byte holds.
  auto level = [&](long long k) { return Clamp(rising ? -A + 0.5 * k : -A - 0.5 * k); };

  long long pos = a;
  // Whole groups only exist when the span holds at least one carrier a step.
  if (q > 0)
    for (long long k = 1; k < steps; ++k) {
      const double value = level(k);
      for (long long j = 0; j < q; ++j) SetUnlessKept(model, pos++, value, keepNotchDepth);
    }
  const double last = level(steps);
  for (long long j = 0; j < q; ++j) SetUnlessKept(model, pos++, last, keepNotchDepth);
  for (long long j = 0; j < r; ++j) SetUnlessKept(model, pos++, last, keepNotchDepth);
  // pos now equals a + steps·q + r = b, so the last write is to index b itself; when q is 0, r
  // equals the span.
  SetUnlessKept(model, pos, last, keepNotchDepth);
  return tE_RampResult::APPLIED;
}

const char kTooManyRunsMessage[] =
    "The amplitude map has too many level changes to be stored: the image holds at most 80 runs of carriers "
    "with the same attenuation. Nothing was saved.";

tE_MapSave MapSave(const AMAPK7Model& filled, const AMAPK7Model& edited) {
  bool same = true;
  // The loop stops at the first carrier that differs.
  for (uint16_t i = 0; i < AMAPK7Model::NUM_CARRIERS && same; ++i)
    same = filled.GetCarrierAtt(i) == edited.GetCarrierAtt(i);
  if (same) return tE_MapSave::KEEP;
  std::vector<uint8_t> bytes;
  // The encoding goes into a scratch vector that is then discarded; it only tests whether the
  // edited map fits the parameter.
  return edited.EncodeAMAP(bytes) ? tE_MapSave::WRITE : tE_MapSave::TOO_MANY_RUNS;
}

}  // namespace amapk7_rules
