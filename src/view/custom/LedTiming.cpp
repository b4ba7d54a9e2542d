// Per-level blink periods of the LED timing words and the timing summaries.
#include "LedTiming.h"

std::string LedTiming::GetSummary() const {
  std::string s;
  // Each 4-bit period prints as two hex digits, so 0xA shows as 0x0a.
  AppendLine(s, "\n\tLED_SC_START_BLINK_PER: 0x%.2x\n", getBlinkPeriodSCinProgressEvent());
  AppendLine(s, "\tLED_STDBY_ON_PER: 0x%.2x\n", getOnTimePeriodStdbyModeEvent());
  AppendLine(s, "\tLED_STDBY_OFF_PER: 0x%.2x\n", getOffTimePeriodStdbyModeEvent());
  AppendLine(s, "\tLED_PRE_FR_BLINK_PER: 0x%.2x\n", getBlinkPeriodFactoryResetEvent());
  AppendLine(s, "\tLED_GNEK_BLINK_PER: 0x%.2x\n", getBlinkPeriodGenerationOfNewEncrypKeyEvent());
  return s;
}

std::string LedTimingK3::GetSummary() const {
  // Adds the top-byte periods after the common five lines, giving seven lines with a single
  // opening newline.
  std::string s = LedTiming::GetSummary();
  AppendLine(s, "\tLED_EXIT_STDBY_BLINK_PER: 0x%.2x\n", getBlinkPeriodExitStdbyModeEvent());
  AppendLine(s, "\tLED_PWR_LED_BLINK_PER: 0x%.2x\n", getBlinkPeriodPowerLed());
  return s;
}

// --- led_timing_2: levels 0 to 2

uint8_t LedTiming2::getPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level) const {
  // Levels past QTY_LEVEL_3 read 0; index 3 would take bits 15 to 19, overlapping the bits from 16
  // that LedTiming2_K7 keeps for its pairing fields.
  if (level > QTY_LEVEL_3) return 0;
  // Level n is five bits from bit 5n: level 2 shifts by 10 and keeps bits 10 to 14.
  return static_cast<uint8_t>((m_value >> (5 * level)) & 0x1F);
}

void LedTiming2::setPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level, const uint8_t& period) {
  // The same guard keeps a write from reaching the K7 fields from bit 16 upward.
  if (level <= QTY_LEVEL_3) Set5Bit(static_cast<uint8_t>(5 * level), period);
}

std::string LedTiming2::GetSummary() const {
  std::string s;
  // Labels count from 1, so QTY_LEVEL_1 prints as LEV1.
  AppendLine(s, "\n\tLED_LEV1_QTY_PLC_ACT_BLINK_PER: 0x%.2x\n", getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_1));
  AppendLine(s, "\tLED_LEV2_QTY_PLC_ACT_BLINK_PER: 0x%.2x\n", getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_2));
  AppendLine(s, "\tLED_LEV3_QTY_PLC_ACT_BLINK_PER: 0x%.2x\n", getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_3));
  return s;
}

std::string LedTiming2_K7::GetSummary() const {
  // Base lines first, then the K7 fields in bits 16 to 26.
  std::string s = LedTiming2::GetSummary();
  AppendLine(s, "\tLED_PWR_BLINK_TOGG_OFF_WHEN_PAIRING: 0x%.2x\n", getLedPwrBlkToggOffWhenPairing());
  AppendLine(s, "\tLED_PWR_BLINK_TOGG_ON_WHEN_PAIRING: 0x%.2x\n", getLedPwrBlkToggOnWhenPairing());
  AppendLine(s, "\tLED_SC_FAIL_TIME_ACTIVE_BIT: 0x%.2x\n", getTimeShowsSCOnFailure());
  return s;
}

// --- led_timing_3: levels 3 and 4

uint8_t LedTiming3::getPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level) const {
  // Only the two levels this word holds pass; every other level reads 0.
  if (level != QTY_LEVEL_4 && level != QTY_LEVEL_5) return 0;
  // Subtracting QTY_LEVEL_4 rebases the two levels to 0 and 1: QTY_LEVEL_4 uses bits 0-4 and
  // QTY_LEVEL_5 shifts by 5 to bits 5-9, both inside the 16-bit word.
  return static_cast<uint8_t>((m_value >> (5 * (level - QTY_LEVEL_4))) & 0x1F);
}

void LedTiming3::setPLCActBlinkPeriodForQtyThreshold(const threshold_level_t& level, const uint8_t& period) {
  // Writes use the same rebasing, so a write for QTY_LEVEL_5 starts at bit 5.
  if (level == QTY_LEVEL_4 || level == QTY_LEVEL_5) Set5Bit(static_cast<uint8_t>(5 * (level - QTY_LEVEL_4)), period);
}

std::string LedTiming3::GetSummary() const {
  std::string s;
  AppendLine(s, "\n\tLED_LEV4_QTY_PLC_ACT_BLINK_PER: 0x%.2x\n", getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_4));
  AppendLine(s, "\tLED_LEV5_QTY_PLC_ACT_BLINK_PER: 0x%.2x\n", getPLCActBlinkPeriodForQtyThreshold(QTY_LEVEL_5));
  return s;
}

// --- led_timing_4: levels 0 to 4

uint8_t LedTiming4::getPLCLinkBlinkPeriodForQtyThreshold(const threshold_level_t& level) const {
  if (level > QTY_LEVEL_5) return 0;
  // Five levels of five bits fill bits 0 to 24: level 4 shifts by 20, and bits 25-31 are never
  // read.
  return static_cast<uint8_t>((m_value >> (5 * level)) & 0x1F);
}

void LedTiming4::setPLCLinkBlinkPeriodForQtyThreshold(const threshold_level_t& level, const uint8_t& period) {
  if (level <= QTY_LEVEL_5) Set5Bit(static_cast<uint8_t>(5 * level), period);
}

std::string LedTiming4::GetSummary() const {
  // Static table indexed by level; only its first entry opens with a newline.
  static const char* const kLines[5] = {
      "\n\tLED_LEV1_QTY_PLC_LINK_BLINK_PER: 0x%.2x\n", "\tLED_LEV2_QTY_PLC_LINK_BLINK_PER: 0x%.2x\n",
      "\tLED_LEV3_QTY_PLC_LINK_BLINK_PER: 0x%.2x\n",   "\tLED_LEV4_QTY_PLC_LINK_BLINK_PER: 0x%.2x\n",
      "\tLED_LEV5_QTY_PLC_LINK_BLINK_PER: 0x%.2x\n",
  };
  std::string s;
  for (uint8_t n = 0; n < 5; ++n)
    AppendLine(s, kLines[n], getPLCLinkBlinkPeriodForQtyThreshold(static_cast<threshold_level_t>(n)));
  return s;
}
