// Link-quality thresholds and their summaries (LEV1 to LEV5 are threshold levels 0 to 4).
#include "LedQtyThreshold.h"

namespace {

// Format strings for levels 0 to 4, indexed by threshold level; only the first opens with a
// newline, so a summary that starts at index 0 begins on a fresh line.
const char* const kThresholdLines[5] = {
    "\n\tLEV1_QTY_THRESHOLD: 0x%.2x\n", "\tLEV2_QTY_THRESHOLD: 0x%.2x\n", "\tLEV3_QTY_THRESHOLD: 0x%.2x\n",
    "\tLEV4_QTY_THRESHOLD: 0x%.2x\n",   "\tLEV5_QTY_THRESHOLD: 0x%.2x\n",
};

// Byte `index` of the word, counting from the least significant: index 2 of 0x11223344 gives 0x22.
uint8_t Byte(uint32_t value, unsigned index) { return static_cast<uint8_t>(value >> (8 * index)); }

}  // namespace

// --- led_qty_threshold

LedQtyThreshold::qty_threshold_t LedQtyThreshold::getLevel(const threshold_level_t& level) const {
  // Levels past QTY_LEVEL_5 read as threshold 0 instead of shifting into bits above the five
  // fields.
  if (level > QTY_LEVEL_5) return qty_threshold_t(0);
  // Level n is four bits wide from bit 9+4n: level 2 shifts right by 17 and keeps bits 17 to 20.
  return static_cast<qty_threshold_t>((m_value >> (9 + 4 * level)) & 0xF);
}

void LedQtyThreshold::setLevel(const threshold_level_t& level, const qty_threshold_t& threshold) {
  if (level <= QTY_LEVEL_5) Set4Bit(static_cast<uint8_t>(9 + 4 * level), threshold);
}

std::string LedQtyThreshold::GetSummary() const {
  std::string s;
  for (uint8_t n = 0; n < 5; ++n) AppendLine(s, kThresholdLines[n], getLevel(static_cast<threshold_level_t>(n)));
  return s;
}

// --- led_qty_threshold2: levels 0 to 3

uint8_t LedQtyThreshold2::getLevelQtyThreshold(const threshold_level_t& level) const {
  // Level n is byte n; levels past QTY_LEVEL_4 read 0.
  return level <= QTY_LEVEL_4 ? Byte(m_value, level) : 0;
}

void LedQtyThreshold2::setLevelQtyThreshold(const threshold_level_t& level, const uint8_t& threshold) {
  if (level <= QTY_LEVEL_4) Set8Bit(static_cast<uint8_t>(8 * level), threshold);
}

std::string LedQtyThreshold2::GetSummary() const {
  std::string s;
  // Reads the bytes directly, one line each for LEV1 to LEV4.
  for (uint8_t n = 0; n < 4; ++n) AppendLine(s, kThresholdLines[n], Byte(m_value, n));
  return s;
}

// --- led_qty_threshold3: level 4

uint8_t LedQtyThreshold3::getLevelQtyThreshold(const threshold_level_t& level) const {
  // Only QTY_LEVEL_5 is held, in byte 0; bytes 1 to 3 are neither read nor written here.
  return level == QTY_LEVEL_5 ? Byte(m_value, 0) : 0;
}

void LedQtyThreshold3::setLevelQtyThreshold(const threshold_level_t& level, const uint8_t& threshold) {
  if (level == QTY_LEVEL_5) Set8Bit(0, threshold);
}

std::string LedQtyThreshold3::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLEV5_QTY_THRESHOLD: 0x%.2x\n", Byte(m_value, 0));
  return s;
}

// --- led_new_qty_threshold1 and 2: levels 0 to 3 in bytes 0 to 3, level 4 in byte 0

uint8_t ILedNewQtyThreshold::getLevelQtyThreshold(const threshold_level_t& level) const {
  // Levels up to QTY_LEVEL_4 map to byte n, and QTY_LEVEL_5 wraps to byte 0, the same byte as the
  // first level.
  if (level <= QTY_LEVEL_4) return Byte(m_value, level);
  return level == QTY_LEVEL_5 ? Byte(m_value, 0) : 0;
}

// A write for QTY_LEVEL_5 overwrites byte 0, which is also the first level's threshold in this
// word.
void ILedNewQtyThreshold::setLevelQtyThreshold(const threshold_level_t& level, const uint8_t& threshold) {
  if (level <= QTY_LEVEL_4)
    Set8Bit(static_cast<uint8_t>(8 * level), threshold);
  else if (level == QTY_LEVEL_5)
    Set8Bit(0, threshold);
}

// Five lines from bytes 0, 1, 2, 3 and 0: byte 0 prints in the LEV1 and the LEV5 lines.
std::string ILedNewQtyThreshold::GetSummary() const {
  std::string s;
  for (uint8_t n = 0; n < 5; ++n)
    AppendLine(s, kThresholdLines[n], getLevelQtyThreshold(static_cast<threshold_level_t>(n)));
  return s;
}
