// Positions of the link-quality LED fields and their summaries.
#include "LedQtyOutputSel.h"

namespace {

// Lowest bit of the first and the second LED of each level; -1 where the word has no such level.
constexpr int kFirst[5] = {0, 9, 21, -1, -1};
// Level 1 uses bits 0-2 and 3-5, level 2 uses bits 9-11 and 12-14, and level 3 uses bits 21-23 and
// 24-26.
constexpr int kSecond[5] = {3, 12, 24, -1, -1};
// The second word holds only levels 4 and 5: bits 0-2 and 3-5 for level 4, bits 6-8 and 9-11 for
// level 5.
constexpr int kFirst2[5] = {-1, -1, -1, 0, 6};
constexpr int kSecond2[5] = {-1, -1, -1, 3, 9};

// The table is indexed by the level's value; any level above QTY_LEVEL_5 gives -1 instead of
// reading past the table.
int Position(const int (&table)[5], threshold_level_t level) { return level <= QTY_LEVEL_5 ? table[level] : -1; }

led_t Led(uint32_t value, int position) {
  // A missing field reads LED_NONE; otherwise three bits are taken, so the word 0x28 at position 3
  // gives (40 >> 3) & 7 = 5.
  return position < 0 ? LED_NONE : static_cast<led_t>((value >> position) & 0x7);
}

}  // namespace

// --- led_qty_output_sel

led_t LedQtyOutputSel::getPLCLinkQtyLed(const threshold_level_t& level) const {
  // Asking this word for level 4 or 5 returns LED_NONE; those levels are read from
  // LedQtyOutputSel2.
  return Led(m_value, Position(kFirst, level));
}

void LedQtyOutputSel::setPLCLinkQtyLed(const threshold_level_t& level, const led_t& led) {
  const int position = Position(kFirst, level);
  // A level with no field here writes nothing.
  if (position >= 0) Set3Bit(static_cast<uint8_t>(position), led);
}

led_t LedQtyOutputSel::getCombinedPLCLinkQtyLed(const threshold_level_t& level) const {
  return Led(m_value, Position(kSecond, level));
}

void LedQtyOutputSel::setCombinedPLCLinkQtyLed(const threshold_level_t& level, const led_t& led) {
  const int position = Position(kSecond, level);
  if (position >= 0) Set3Bit(static_cast<uint8_t>(position), led);
}

std::string LedQtyOutputSel::GetSummary() const {
  std::string s;
  // Lines go level by level, first LED then second; level 1 adds its special-function line.
  AppendLine(s, "\n\tLEV1_QTY_LED1_SEL: 0x%.2x\n", getPLCLinkQtyLed(QTY_LEVEL_1));
  AppendLine(s, "\tLEV1_QTY_LED2_SEL: 0x%.2x\n", getCombinedPLCLinkQtyLed(QTY_LEVEL_1));
  AppendLine(s, "\tLEV1_OPTIONAL_QTY_LED1_SEL: 0x%.2x\n", getLevel1PLCLinkQtyLedSpecialFunc());
  AppendLine(s, "\tLEV2_QTY_LED1_SEL: 0x%.2x\n", getPLCLinkQtyLed(QTY_LEVEL_2));
  AppendLine(s, "\tLEV2_QTY_LED2_SEL: 0x%.2x\n", getCombinedPLCLinkQtyLed(QTY_LEVEL_2));
  AppendLine(s, "\tLEV3_QTY_LED1_SEL: 0x%.2x\n", getPLCLinkQtyLed(QTY_LEVEL_3));
  AppendLine(s, "\tLEV3_QTY_LED2_SEL: 0x%.2x\n", getCombinedPLCLinkQtyLed(QTY_LEVEL_3));
  return s;
}

// --- led_qty_output_sel_2

led_t LedQtyOutputSel2::getPLCLinkQtyLed(const threshold_level_t& level) const {
  // The same lookups as the first word but with the second tables, so levels 1 to 3 read LED_NONE
  // here.
  return Led(m_value, Position(kFirst2, level));
}

void LedQtyOutputSel2::setPLCLinkQtyLed(const threshold_level_t& level, const led_t& led) {
  const int position = Position(kFirst2, level);
  // Writing level 1, 2 or 3 through this class changes nothing.
  if (position >= 0) Set3Bit(static_cast<uint8_t>(position), led);
}

led_t LedQtyOutputSel2::getCombinedPLCLinkQtyLed(const threshold_level_t& level) const {
  return Led(m_value, Position(kSecond2, level));
}

void LedQtyOutputSel2::setCombinedPLCLinkQtyLed(const threshold_level_t& level, const led_t& led) {
  const int position = Position(kSecond2, level);
  if (position >= 0) Set3Bit(static_cast<uint8_t>(position), led);
}

// Every line of this summary begins with a line break, as the firmware's own listing does.
std::string LedQtyOutputSel2::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLEV4_QTY_LED1_SEL: 0x%.2x\n", getPLCLinkQtyLed(QTY_LEVEL_4));
  AppendLine(s, "\n\tLEV4_QTY_LED2_SEL: 0x%.2x\n", getCombinedPLCLinkQtyLed(QTY_LEVEL_4));
  AppendLine(s, "\n\tLEV5_QTY_LED1_SEL: 0x%.2x\n", getPLCLinkQtyLed(QTY_LEVEL_5));
  AppendLine(s, "\n\tLEV5_QTY_LED2_SEL: 0x%.2x\n", getCombinedPLCLinkQtyLed(QTY_LEVEL_5));
  return s;
}
