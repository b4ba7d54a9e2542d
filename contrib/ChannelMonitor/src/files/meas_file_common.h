// What the XML and the CSV form of a measurement record share: which fields a type carries, the
// chip and date texts, C-locale number formatting and parsing, and the test seam of the clock.
#pragma once

#include <locale.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "meas_data.h"

namespace chmon {
namespace measfile {

// Switches the calling thread to the C locale for as long as it lives, so that numbers are written
// with a decimal point and read the same way whatever locale the user's program runs in.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t m_previous = nullptr;
  bool m_switched = false;
};

// Which lines a record of `type` has (both file forms use the same conditions).
bool IsKnownType(int32_t type);                // 0 to 22
bool HasMC(int32_t type);                      // every type but the sniffer
bool HasRxGain(int32_t type);                  // 0 to 3, 6
bool HasValues(int32_t type);                  // the plotted series
// The Vyra-only lines, written for family 2 records only.
bool HasInterval(int32_t family, int32_t type);  // also max_freq
bool HasPath(int32_t family, int32_t type);
bool HasBpsAndTmi(int32_t family, int32_t type);
bool HasAngle(int32_t family, int32_t type);
bool HasSNRType(int32_t family, int32_t type);

// The 19 BLER series in record order, keyed by their names in both file forms.
struct BlerSeries {
  const char* name;
  std::vector<double> tS_BLERData::*member;
};
extern const BlerSeries kBlerSeries[19];

// "HVTK7A" (8), "HVTK7B" (9), "HVTK7C" (10), else "HVTK3A".
const char* ChipName(int32_t chip_id);

// "%.2d:%.2d:%.2d; %.2d/%.2d/%.2d" of the local time now (hour, minute, second; month, day,
// year - 2000).
std::string DateText();

// Tests only: the writers stamp this time instead of the clock's (null restores the clock).
void SetFixedTimeForTesting(const std::tm* fixed);

// Seconds of the day of a date text: hour, minute and second cut at ':', ':' and ',' (each kept to
// 16 bits); missing or non-numeric parts count as 0.
long DateSeconds(const char* text);

// Number parsing: the whole text (apart from surrounding blanks) must be the number. `base` follows
// strtoul: 0 accepts a leading "0x" (hexadecimal) or "0" (octal).
bool ParseUnsigned(const char* text, int base, unsigned long& value);
bool ParseSigned(const char* text, int base, long& value);
bool ParseDouble(const char* text, double& value);

// Length of the UTF-8 sequence that starts at s[i] (1 to 4), or 0 when it is not well formed
// (overlong forms, surrogates, U+FFFE/U+FFFF and code points beyond U+10FFFF included). Bytes below
// 0x80 are not sequences: 0.
size_t Utf8SequenceLength(const std::string& s, size_t i);

// Measurement files are a few hundred kilobytes at most (an FFT record of 2049 points); a file or a
// record beyond this is not a measurement file and is refused before it is read whole.
constexpr size_t kMaxMeasFileSize = 64u << 20;

// The XML forms write at most two attributes to an element ("x" and "y"); a few more are let through
// for hand-edited files. An element with more is refused before the document is parsed: the
// parser's duplicate-attribute check costs the square of an element's count (100,000 attributes
// held the window for about a minute).
constexpr size_t kMaxXmlAttributes = 8;

// Whether no element start tag of the XML text carries more than `cap` attributes. A linear scan of
// the raw text: comments, CDATA sections, processing instructions and declarations are skipped, and
// a quoted attribute value may hold any character. Markup left open at the end counts as it stands.
bool XmlAttributesWithin(const char* data, size_t size, size_t cap);

// Reads the whole file into `bytes` when it holds at most `maxSize` bytes; reads no more than that
// whatever the file's size. False when it cannot be read or is larger; `tooLarge` tells the two apart.
bool ReadFileBounded(const std::string& path, size_t maxSize, std::string& bytes, bool& tooLarge);

// printf into a std::string (no length limit).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace measfile
}  // namespace chmon
