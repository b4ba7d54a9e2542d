// The "Remote Management" window's cells without a display: TR-069 parameter values to and from the
// texts of their grid cells (UTF-8), and the six Alias rows to and from the twelve 64-byte slots of the
// two alias buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "TR069CFGHelper.h"

namespace tr069cells {

// The dotted text of an IPv4 value, most significant byte first.
std::string IPv4ToText(uint32_t value);

// Dotted text to an IPv4 value: the leading decimal number of each of the first four tokens (anything
// after it ignored), token 0 shifted left 24, OR token 1 shifted left 16, token 2 left 8 and token 3.
// Later tokens are ignored; a missing token and a token with no leading number count as 0. No range
// check: 0.256.0.1 gives 1.0.0.1.
uint32_t FormatIPAddr(const std::string& text);

// A signed decimal number filling the whole text (leading blanks and a sign allowed) within the 32-bit
// signed range; false for no digit, trailing characters (a blank among them) or out of range.
bool ParseDecimal(const std::string& text, int32_t& value);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(const std::string& bytes);

// The longest start of a UTF-8 text that fits `maxBytes` without splitting a character.
std::string CutUtf8(const std::string& text, size_t maxBytes);

// Value to cell text; false (nothing to show: the cell turns read-only) when the parameter is missing
// or unsupported, its image gives no value, it is a byte array, or its stored text is not UTF-8.
bool ValueToText(const TR069CFGCustomParam* param, std::string& text);

// The numbers a number cell takes: u8 0 to 255, u16 0 to 65535, u32 the signed 32-bit range (its item
// holds the number's 32-bit pattern: -1 is 4294967295 and shows as -1). False for the other kinds.
bool NumberRange(const TR069CFGCustomParam* param, int64_t& low, int64_t& high);

// Cell text to value; false, nothing written, when the parameter is missing or unsupported, it is a
// byte array, or a number does not parse or lies outside the item's range (never cut to its low
// bits). A text is cut before the first character that does not fit and zero-padded.
bool TextToValue(TR069CFGCustomParam* param, const std::string& text);

// Why a typed cell text cannot be stored: a number cell given no number, or one the item cannot hold,
// says so naming the parameter ("<name> must be a number from 0 to 255"). Empty when the text can be
// stored or the parameter takes no number.
std::string NumberRefusal(const TR069CFGCustomParam* param, const std::string& text);

// ---- Alias slots

constexpr size_t kSlotSize = 64;
constexpr size_t kSlots = 12;       // alias_buf slots 0-3, then alias_buf2 slots 0-7
constexpr size_t kBufSlots = 4;     // slots of alias_buf
constexpr size_t kBuf2Slots = 8;    // slots of alias_buf2
constexpr int kAliasRows = 6;

// One Alias row: its label and the slot indices (0-11 as above) of its user and manufacturer values.
struct AliasRow {
  const char* label;
  size_t userSlot;
  size_t manufacturerSlot;
};
extern const std::array<AliasRow, kAliasRows> kAliasRowTable;

// The text of the slot starting at `position`: up to 64 bytes, up to the first zero byte, never past
// the buffer's end.
std::string SlotBytes(const std::vector<uint8_t>& buffer, size_t position);

// Appends the text's bytes, then zero bytes up to 64 appended; a longer text goes in whole, unpadded
// (the buffer then has the wrong length and is not written).
void AppendSlot(std::vector<uint8_t>& buffer, const std::string& text);

// The twelve slots of both buffers as read.
struct AliasSlots {
  std::array<std::string, kSlots> bytes;  // each slot's bytes up to its first zero
  std::array<bool, kSlots> readable{};    // the bytes are UTF-8 (a cell can show them)
};

// Reads both buffers; false, `slots` untouched, unless both are supported and read as byte arrays.
bool ReadAliasSlots(const TR069CFGHelper& helper, AliasSlots& slots);

// Builds both buffers from twelve slot texts (bytes); each buffer whose texts all fit is written whole
// (alias_buf, then alias_buf2), one with a text over 64 bytes is left as it was. Nothing when either
// buffer is unsupported. Returns how many buffers were written.
int WriteAliasSlots(TR069CFGHelper& helper, const std::array<std::string, kSlots>& texts);

}  // namespace tr069cells
