// The K3 output-power pages' rules: map codec, frequencies, texts, label steps, Apply, CSV lines and
// the page's parameters.
#include "AMAPTabK3Rules.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CustomParam.h"
#include "CustomParamContainer.h"
#include "ParamFlash.h"

namespace amapk3_rules {

namespace {

// Formats one double into a 64-byte buffer; snprintf cuts longer output rather than overrunning
// it.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Zero gives "0" rather than "-0"; AttText passes a non-negative count of dB, so 12 gives "-12".
std::string Minus(int dB) { return dB == 0 ? "0" : "-" + std::to_string(dB); }

// The label's value negated and truncated to an integer; a label that is not a number counts as 0.
int LabelAttenuation(const std::string& label) {
  // Whole numbers first, so "-6" gives 6; "-7.9" fails that parse and the strtod path truncates
  // 7.9 to 7; "abc" leaves end at the start and gives 0.
  long value = 0;
  if (!ParseInteger(label, value)) {
    // "-6.0" and the like still count: the label is written by the page, but read as a number.
    char* end = nullptr;
    const double d = std::strtod(label.c_str(), &end);
    if (end == label.c_str() || !std::isfinite(d) || std::fabs(d) > 1000) return 0;
    return static_cast<int>(-d);
  }
  // Values beyond ±1000 also count as 0, which keeps the negation and the int cast in range.
  if (value < -1000 || value > 1000) return 0;
  return static_cast<int>(-value);
}

// First carrier of each notch band and one past its last (carriers 1070 and up are all notched).
struct Band {
  int first, end;
};
// Each band is half-open over carrier indexes: {0, 12} notches 0..11, and index 12 is drawn from
// its code.
constexpr Band kNotchBands[] = {{0, 12},    {66, 94},   {141, 152}, {209, 229},  {336, 346},
                                {496, 518}, {663, 675}, {783, 809}, {942, 954}, {1070, kCarriers}};

}  // namespace

const std::array<float, kCarriers>& FrequencyTable() {
  // Built once, on the first call; each entry adds the step to the previous float, so rounding
  // builds up and entry c need not equal 1.8066 + c × step computed in double.
  static const std::array<float, kCarriers> table = [] {
    std::array<float, kCarriers> t{};
    t[0] = 1.8066f;
    for (int c = 1; c < kCarriers; ++c) t[c] = t[c - 1] + 0.0244140625f;
    return t;
  }();
  return table;
}

std::string FormatFreq(int carrier) {
  if (carrier < 0 || carrier >= kCarriers) return std::string();
  return Format("%.4f", FrequencyTable()[carrier]);
}

bool IsNotch(int carrier) {
  for (const Band& b : kNotchBands)
    if (carrier >= b.first && carrier < b.end) return true;
  return false;
}

void DecodeMap(const std::vector<uint32_t>& items, Codes& codes) {
  codes.fill(0);
  // At most 145 items are read: extra items are ignored, and with fewer the remaining codes keep
  // the 0 set above.
  const size_t n = items.size() < static_cast<size_t>(kItems) ? items.size() : static_cast<size_t>(kItems);
  // Low nibble first: item 0x00000021 gives code 1 to carrier 8k and code 2 to carrier 8k + 1.
  for (size_t k = 0; k < n; ++k)
    for (int i = 0; i < 8; ++i) codes[8 * k + i] = static_cast<uint8_t>((items[k] >> (4 * i)) & 0xF);
}

std::vector<uint32_t> EncodeMap(const Codes& codes) {
  // Always 145 items, packed in the nibble order DecodeMap reads, so decoding them gives back
  // every code that was 0..15.
  std::vector<uint32_t> items(kItems, 0);
  for (int k = 0; k < kItems; ++k)
    for (int i = 0; i < 8; ++i) items[k] |= static_cast<uint32_t>(codes[8 * k + i] & 0xF) << (4 * i);
  return items;
}

// raw × 0.0078125 is raw / 128: 128 gives 0 dB, 256 about 6.02 dB and the slider top 270 about
// 6.48 dB; raw 0 gives 0 instead of log10(0).
double GainDb(uint16_t raw) { return raw == 0 ? 0.0 : 20.0 * std::log10(raw * 0.0078125); }

std::string FormatGainDb(uint16_t raw) { return Format("%.1f", GainDb(raw)); }

// Index i of kModeTexts pairs with index i of kModeValues, so the fifth text stands for mode 7.
const char* const kModeTexts[5] = {"Disabled", "Enabled Based on ATT", "Enabled Based on ATT Only For 2 Node Networks",
                                   "Enabled Backoff Based on Paramconfig ATT",
                                   "Enabled Based on ATT to Avoid Saturation"};
// The mode each text stands for.
constexpr uint8_t kModeValues[5] = {0, 1, 2, 3, 7};

std::string ModeText(uint8_t mode) {
  for (int i = 0; i < 5; ++i)
    if (kModeValues[i] == mode) return kModeTexts[i];
  return std::string();
}

uint8_t ModeValue(const std::string& text) {
  for (int i = 0; i < 5; ++i)
    if (text == kModeTexts[i]) return kModeValues[i];
  return 0;
}

std::string AttText(uint8_t code) { return Minus(2 * code); }

std::string CsvLine(int carrier, uint8_t code) { return FormatFreq(carrier) + "," + AttText(code); }

std::string CsvText(const Codes& codes) {
  std::string text;
  text.reserve(kCarriers * 12);
  for (int c = 0; c < kCarriers; ++c) {
    text += CsvLine(c, codes[c]);
    text += '\n';
  }
  return text;
}

bool WriteCsv(const std::string& path, const Codes& codes, std::string* why) {
  if (path.empty()) {
    if (why) *why = "no file was named";
    return false;
  }
  const std::string text = CsvText(codes);
  return ParamFlashWriteFile(path, std::vector<uint8_t>(text.begin(), text.end()), why);
}

std::string AttLabelUp(const std::string& label) {
  int a = LabelAttenuation(label);
  if (a == 30) return label;
  // An even value steps by 2 and an odd one by 1 to the next even value: "-7" gives "-8", "-28"
  // gives "-30", "0" gives "-2".
  a += (a % 2 == 0) ? 2 : 1;
  return "-" + std::to_string(a);
}

std::string AttLabelDown(const std::string& label) {
  int a = LabelAttenuation(label);
  if (a == 0) return label;
  // "-7" gives "-6", and "-2" gives "0" through Minus.
  a -= (a % 2 == 0) ? 2 : 1;
  return Minus(a);
}

bool ApplyRange(Codes& codes, int range, int start, int end, const std::string& label) {
  // Checks run in order (range, label, selection, label size), and any failure returns before a
  // code is touched.
  if (range < 0 || range >= kRanges) return false;
  long value = 0;
  if (!ParseInteger(label, value)) return false;
  if (start < 0 || end < 0 || start >= kRangeSize || end >= kRangeSize) return false;
  if (value < -1000 || value > 1000) return false;
  // Example: label "-12" gives x 12 and code 6 (12 dB); "-7" gives code 3; a positive label such
  // as "6" gives -3, raised to 0 below.
  const int x = static_cast<int>(-value);
  int code = x / 2;  // truncated toward zero
  // The label never leaves 0 to -30 dB; a code outside 0..15 is not a code of the map.
  if (code < 0) code = 0;
  if (code > 15) code = 15;
  // Range r starts at carrier r × 290, so range 2 covers 580..869; end is inclusive.
  const int offset = range * kRangeSize;
  for (int j = start; j <= end; ++j) codes[offset + j] = static_cast<uint8_t>(code);
  return true;
}

bool ParseInteger(const std::string& text, long& value) {
  const char* s = text.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '\0') return false;
  char* end = nullptr;
  // Cleared so that an ERANGE left by an earlier call is not read as this one's overflow.
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || errno == ERANGE) return false;
  value = v;
  return true;
}

bool ReadPage(const CustomParamContainer* c, Codes& codes, uint16_t& rawGain, tS_DynamicPowerControl& dpc) {
  if (!c || !c->IsInit() || c->GetFlashChannel() != 0) return false;
  std::vector<uint32_t> items;
  const CustomParam* map = c->GetCustomParam(tonemapboss_lb_amap);
  // An absent or unsupported map leaves items empty, and DecodeMap then sets every code to 0.
  if (map && map->IsSupported()) map->GetValue(items);
  DecodeMap(items, codes);

  rawGain = 0;
  if (!c->GetParamValue(dsp_lb_tdmult_factor, rawGain)) rawGain = 0;

  dpc = tS_DynamicPowerControl();
  // The mode choice is enabled when the specified attenuation is supported; a mode that cannot be
  // read shows as "Disabled".
  if (c->IsParamSupportedInTheFlash(dynamicpwrctrl_specified_att_db)) {
    dpc.modeEnabled = true;
    uint8_t mode = 0;
    if (!c->GetParamValue(dynamicpwrctrl_mode, mode)) mode = 0;
    dpc.modeText = ModeText(mode);
    uint8_t att = 0;
    c->GetParamValue(dynamicpwrctrl_specified_att_db, att);
    // The byte is shown as signed, so a stored 250 shows as "-6".
    dpc.attText = std::to_string(static_cast<int8_t>(att));
  }
  if (c->IsParamSupportedInTheFlash(dynamicpwrctrl_tx_pga_attenuation_adjustment)) {
    dpc.pgaEnabled = true;
    uint8_t pga = 0;
    c->GetParamValue(dynamicpwrctrl_tx_pga_attenuation_adjustment, pga);
    dpc.pgaText = std::to_string(static_cast<int8_t>(pga));
  }
  return true;
}

void WritePage(CustomParamContainer* c, const Codes& codes, uint16_t rawGain, const tS_DynamicPowerControl& dpc) {
  if (!c || !c->IsInit() || c->GetFlashChannel() != 0) return;
  long value = 0;
  if (c->IsParamSupportedInTheFlash(dynamicpwrctrl_mode)) {
    // No selection (a stored mode without an item) keeps the stored mode.
    if (!dpc.modeText.empty()) c->SetParamValue(dynamicpwrctrl_mode, ModeValue(dpc.modeText));
    // The parsed number is cut to a byte through unsigned long: "-6" stores 250 and "300" stores
    // 44.
    if (ParseInteger(dpc.attText, value))
      c->SetParamValue(dynamicpwrctrl_specified_att_db, static_cast<uint8_t>(static_cast<unsigned long>(value)));
  }
  if (c->IsParamSupportedInTheFlash(dynamicpwrctrl_tx_pga_attenuation_adjustment) && ParseInteger(dpc.pgaText, value))
    c->SetParamValue(dynamicpwrctrl_tx_pga_attenuation_adjustment,
                     static_cast<uint8_t>(static_cast<unsigned long>(value)));
  // The map is written on every call; the gain only when its parameter is supported.
  c->SetParamValue(tonemapboss_lb_amap, EncodeMap(codes));
  if (c->IsParamSupportedInTheFlash(dsp_lb_tdmult_factor)) c->SetParamValue(dsp_lb_tdmult_factor, rawGain);
}

}  // namespace amapk3_rules
