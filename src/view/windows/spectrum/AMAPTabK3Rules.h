// What the K3 output-power window's pages decide, apart from their controls: the K3 amplitude-map
// codec (parameter 18, eight 4-bit codes an item), the carriers' frequency table, the master-gain and
// functional-mode texts, the attenuation label's steps, a range's "Apply", the CSV lines, and the
// reading and writing of the page's parameters. Plain code, reached by tests without a display.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CustomParamContainer;

namespace amapk3_rules {

constexpr int kCarriers = 1160;    // carrier c is carrier number 74 + c
constexpr int kItems = 145;        // 32-bit items of parameter 18, eight carriers each
constexpr int kRanges = 4;         // the editing ranges, 290 carriers each
constexpr int kRangeSize = 290;
constexpr uint16_t kGainMax = 270;  // the master-gain slider's top

using Codes = std::array<uint8_t, kCarriers>;  // attenuation code 0..15 a carrier (dB = 2 x code)

// f(0) is 1.8066 in single precision; each next carrier adds 100/4096 MHz, rounded to single
// precision at every step (the printed frequencies follow from this accumulation).
const std::array<float, kCarriers>& FrequencyTable();
// "%.4f" of the carrier's frequency.
std::string FormatFreq(int carrier);

// Carriers the plot draws at -30 dB whatever their code (the grids and the CSV keep the code).
bool IsNotch(int carrier);

// Codes from the items received; carriers of missing items get code 0, nothing is read past them.
void DecodeMap(const std::vector<uint32_t>& items, Codes& codes);
// The 145 items: item k = sum of code(8k+i) << 4i (codes above 15 are cut to their low 4 bits).
std::vector<uint32_t> EncodeMap(const Codes& codes);

// 20 log10(raw / 128); 0 for raw 0.
double GainDb(uint16_t raw);
// "%.1f" of GainDb.
std::string FormatGainDb(uint16_t raw);

// The functional-mode choice: its five texts in list order, the text of a stored mode (empty for 4 to 6
// and above 7, which have no item and show no selection) and the mode of a text (0 for a text that is
// none of the five).
extern const char* const kModeTexts[5];
std::string ModeText(uint8_t mode);
uint8_t ModeValue(const std::string& text);

// A grid cell and a CSV attenuation: "-%d" of 2 x code, "0" for code 0.
std::string AttText(uint8_t code);
// One CSV line without its line end: "1.8066,-30".
std::string CsvLine(int carrier, uint8_t code);
// The 1160 lines, each ended with a line feed.
std::string CsvText(const Codes& codes);
// Writes the CSV text beside the path and renames it over the path when every byte is written and
// closed; false when the file cannot be created or written (the old file, if any, is left as it was),
// with the reason in `why`.
bool WriteCsv(const std::string& path, const Codes& codes, std::string* why = nullptr);

// The attenuation label of a range: 0 or a negative even number of dB, stepped by its spin button.
// A label that is not a number counts as 0.
std::string AttLabelUp(const std::string& label);
std::string AttLabelDown(const std::string& label);

// "Apply" of range 0..3: the label's value negated, halved and truncated, set on the range's items
// start..end (-1 for no selection). False, nothing changed, when the label is not a number, an item
// is not selected or the range is unknown; an end before the start changes nothing but is applied.
bool ApplyRange(Codes& codes, int range, int start, int end, const std::string& label);

// A whole text as a base-10 integer (leading blanks allowed); false otherwise.
bool ParseInteger(const std::string& text, long& value);

// The "Dynamic Power Control" page as the user sees it.
struct tS_DynamicPowerControl {
  bool modeEnabled = false;    // the functional-mode choice and the specified-attenuation field
  std::string modeText;        // the selected text; empty for no selection
  std::string attText;         // parameter 229 as a signed number
  bool pgaEnabled = false;     // the transmit-PGA field
  std::string pgaText;         // parameter 352 as a signed number
};

// The page read from a K3 image: codes (parameter 18), raw gain (15, 0 when absent) and the dynamic
// power control. False for no image or one of another family: nothing is read.
bool ReadPage(const CustomParamContainer* c, Codes& codes, uint16_t& rawGain, tS_DynamicPowerControl& dpc);
// Writes the page back in the order 228, 229, 352, 18, 15; only parameters the image supports, only
// texts that parse, 228 only with a mode selected. An image of another family is left alone (no K3 map
// in its parameter 18).
void WritePage(CustomParamContainer* c, const Codes& codes, uint16_t rawGain, const tS_DynamicPowerControl& dpc);

}  // namespace amapk3_rules
