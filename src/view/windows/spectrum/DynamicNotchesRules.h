// What the dynamic-notches window ("EN50561-1") decides, apart from its controls: whether the loaded
// image carries the dynamic-notch settings, how each family shows and scales them, how a typed number
// becomes an 8-bit value, and what OK writes. Plain code, reached by tests without a display.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CustomParamContainer;

namespace dynnotch_rules {

constexpr int kBands = 14;            // signal-to-noise floor thresholds, one a band
constexpr int kDisabledCarrierItems = 13;  // the choice "Number of carriers disabled": "0" to "12"

// The band labels in band order.
extern const char* const kBandLabels[kBands];

// A typed value: a decimal number read from the start of the text (leading blanks skipped, the rest
// ignored), truncated toward zero to a signed 16-bit integer, and its low 8 bits. "12.9" gives 12,
// "300" 44, "-1" 255, "7x" 7. False, value untouched, for a text that starts with no number or a
// number outside -32768..32767.
bool ReadNumber(const std::string& text, uint8_t& value);
// The same number before its reduction to 8 bits.
bool ReadNumber16(const std::string& text, int16_t& value);
// A stored value as shown: its unsigned decimal.
std::string ShowNumber(uint8_t value);

// The image's family carries every parameter the window needs: K7 285, 280, 281, 282, 283 and 286;
// K3 those and 292 and 293. False for another family or no image.
bool IsSupported(const CustomParamContainer* c);

// The window as the user sees it.
struct tS_View {
  bool enabled = false;          // the three check boxes (the window was filled)
  bool valuesEnabled = false;    // the choice and the fields
  bool dynamicNotches = false;   // "Dynamic notches" (bit 0 of 285)
  bool digitalFilters = false;   // "CENELEC amap enable" (bit 1)
  bool pboTxRobo = false;        // "PBO TX in robo" (bit 2)
  bool bits12Enabled = true;     // the last two check boxes (K3: disabled)
  int disabledCarriers = -1;     // the choice's item, -1 for none
  std::string steps, interStepTime, notchAtt, filterFactor, powerThreshold;
  std::array<std::string, kBands> bands{};
  std::string stepsLimits = "(Limits 0-254)";
  std::string interStepLimits = "(Limits 1-25)";
  std::string notchAttLimits = "(Limits 0-63)";
  std::string filterLimits = "(Limits 1-100)";
  bool powerThresholdShown = true;
  bool bandsShown = true;
};

// Fills the view from the image (the window's UpdateUI). An unsupported image leaves the view as it
// was, disabled; false then.
bool Fill(const CustomParamContainer* c, tS_View& view);
// Writes the view into the image (the window's GetUIValues): nothing for an unsupported image or one
// the view was not filled from (`filledFamily`, -1 for none), nothing for hidden controls, and a
// parameter keeps its stored value where its field holds no number or the choice has no item.
void Store(CustomParamContainer* c, const tS_View& view, int filledFamily);

}  // namespace dynnotch_rules
