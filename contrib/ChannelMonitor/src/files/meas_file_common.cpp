// Shared rules of the measurement file forms.
#include "files/meas_file_common.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace chmon {
namespace measfile {

namespace {

// Built once on first use and kept for the process's lifetime. It stays null when newlocale fails,
// and CLocaleScope then leaves the thread's locale alone.
locale_t CLocale() {
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c_locale;
}

// Guards g_fixedTime and g_fixed, which SetFixedTimeForTesting writes and DateText reads, possibly
// from different threads.
std::mutex g_clockMutex;
bool g_fixedTime = false;
std::tm g_fixed{};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The rest of a number's text may only be blanks.
bool OnlyBlanks(const char* p) {
  while (*p && IsBlank(*p)) ++p;
  return *p == '\0';
}

// A text that a number may start with: after blanks, not empty.
bool HasDigitsAhead(const char* text) {
  while (*text && IsBlank(*text)) ++text;
  return *text != '\0';
}

}  // namespace

// uselocale returns the thread's previous locale, or 0 on failure. The destructor restores it only
// when m_switched is set, so a failed switch is never undone with a null locale.
CLocaleScope::CLocaleScope() {
  locale_t c = CLocale();
  if (c != static_cast<locale_t>(0)) {
    m_previous = uselocale(c);
    m_switched = m_previous != static_cast<locale_t>(0);
  }
}

CLocaleScope::~CLocaleScope() {
  if (m_switched) uselocale(m_previous);
}

bool IsKnownType(int32_t type) { return type >= 0 && type < kChannelMeasureTypeCount; }

bool HasMC(int32_t type) { return type != SNIFFER_MEASURE; }

bool HasRxGain(int32_t type) { return (type >= SNR_MEASURE && type <= FFT_MEASURE) || type == PRCD_MEASURE; }

bool HasValues(int32_t type) {
  switch (type) {
    case SNR_MEASURE: case CFR_MODULE_MEASURE: case CFR_PHASE_MEASURE: case FFT_MEASURE:
    case PRCD_MEASURE: case BL_RX_MEASURE: case BL_TX_MEASURE: case PRECO_TM_RX_MEASURE:
    case PRECO_TM_TX_MEASURE: case SNR_FILT_MEASURE: case PRCD_FILT_MEASURE: case DATA_HISTO_MEASURE:
    case DATA_CURVE_MEASURE: case DATA_LOG_MEASURE: case SNR_VARIANCE_MEASURE: case SNR_ALTER_MEASURE:
      return true;
    default:
      return false;
  }
}

// The same types as HasValues except DATA_HISTO, DATA_CURVE and DATA_LOG, and only for Vyra
// records.
bool HasInterval(int32_t family, int32_t type) {
  if (family != kFamilyVyra) return false;
  switch (type) {
    case SNR_MEASURE: case CFR_MODULE_MEASURE: case CFR_PHASE_MEASURE: case FFT_MEASURE:
    case PRCD_MEASURE: case BL_RX_MEASURE: case BL_TX_MEASURE: case PRECO_TM_RX_MEASURE:
    case PRECO_TM_TX_MEASURE: case SNR_FILT_MEASURE: case PRCD_FILT_MEASURE: case SNR_VARIANCE_MEASURE:
    case SNR_ALTER_MEASURE:
      return true;
    default:
      return false;
  }
}

bool HasPath(int32_t family, int32_t type) {
  if (family != kFamilyVyra) return false;
  switch (type) {
    case SNR_MEASURE: case CFR_MODULE_MEASURE: case CFR_PHASE_MEASURE: case FFT_MEASURE:
    case BL_RX_MEASURE: case BL_TX_MEASURE: case SNR_FILT_MEASURE: case SNR_VARIANCE_MEASURE:
    case SNR_ALTER_MEASURE:
      return true;
    default:
      return false;
  }
}

bool HasBpsAndTmi(int32_t family, int32_t type) {
  return family == kFamilyVyra && (type == BL_RX_MEASURE || type == BL_TX_MEASURE);
}

bool HasAngle(int32_t family, int32_t type) {
  return family == kFamilyVyra && (type == PRCD_MEASURE || type == PRECO_TM_RX_MEASURE ||
                                   type == PRECO_TM_TX_MEASURE || type == PRCD_FILT_MEASURE);
}

bool HasSNRType(int32_t family, int32_t type) { return family == kFamilyVyra && type == SNR_MEASURE; }

// The member pointers let each file form loop over the series by name instead of naming each
// vector, so this order is the order the series appear in a record.
const BlerSeries kBlerSeries[19] = {
    {"BLERAverage", &tS_BLERData::BLERAverage},
    {"BLERAllBlocks", &tS_BLERData::BLERAllBlocks},
    {"BLERFirstBlocks", &tS_BLERData::BLERFirstBlocks},
    {"BLERFirstBlocksZoom", &tS_BLERData::BLERFirstBlocksZoom},
    {"NbAllBlocks", &tS_BLERData::NbAllBlocks},
    {"NbFirstBlocks", &tS_BLERData::NbFirstBlocks},
    {"OkAllBlocks", &tS_BLERData::OkAllBlocks},
    {"eoiBLERAllBlocks", &tS_BLERData::eoiBLERAllBlocks},
    {"eoiBLERFirstBlocks", &tS_BLERData::eoiBLERFirstBlocks},
    {"eoiBLERFirstBlocksZoom", &tS_BLERData::eoiBLERFirstBlocksZoom},
    {"eoiNbAllBlocks", &tS_BLERData::eoiNbAllBlocks},
    {"eoiNbFirstBlocks", &tS_BLERData::eoiNbFirstBlocks},
    {"eoiOkAllBlocks", &tS_BLERData::eoiOkAllBlocks},
    {"eosBLERAllBlocks", &tS_BLERData::eosBLERAllBlocks},
    {"eosBLERFirstBlocks", &tS_BLERData::eosBLERFirstBlocks},
    {"eosBLERFirstBlocksZoom", &tS_BLERData::eosBLERFirstBlocksZoom},
    {"eosNbAllBlocks", &tS_BLERData::eosNbAllBlocks},
    {"eosNbFirstBlocks", &tS_BLERData::eosNbFirstBlocks},
    {"eosOkAllBlocks", &tS_BLERData::eosOkAllBlocks},
};

// Any id not listed, unknown ids included, falls back to "HVTK3A".
const char* ChipName(int32_t chip_id) {
  switch (chip_id) {
    case kChipHVTK7A: return "HVTK7A";
    case kChipHVTK7B: return "HVTK7B";
    case kChipHVTK7C: return "HVTK7C";
    default: return "HVTK3A";
  }
}

void SetFixedTimeForTesting(const std::tm* fixed) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  g_fixedTime = fixed != nullptr;
  if (fixed) g_fixed = *fixed;
}

// The fixed time is copied under the lock and formatted after it is released. tm_year counts from
// 1900, so adding 1900 and subtracting 2000 leaves the two-digit year for years 2000 to 2099.
std::string DateText() {
  std::tm now{};
  bool fixed = false;
  {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    fixed = g_fixedTime;
    if (fixed) now = g_fixed;
  }
  if (!fixed) {
    std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  CLocaleScope c_locale;
  return Format("%.2d:%.2d:%.2d; %.2d/%.2d/%.2d", now.tm_hour, now.tm_min, now.tm_sec, now.tm_mon + 1,
                now.tm_mday, now.tm_year + 1900 - 2000);
}

// Worked example: "12:34:56; ..." gives 12*3600 + 34*60 + 56 = 45296. strtol stops at the first
// non-digit, so the seconds are read even though DateText follows them with ';' rather than ','.
// When a ':' is missing, strchr returns null, the loop ends and the remaining parts stay 0.
long DateSeconds(const char* text) {
  // Hour up to the first ':', minute up to the next ':', second up to ','; each read as an integer
  // (leading digits only) and kept to 16 bits, as the files have always been read.
  long parts[3] = {0, 0, 0};
  const char* p = text;
  const char stops[3] = {':', ':', ','};
  for (int i = 0; i < 3 && p && *p; ++i) {
    // The cast to int16_t makes a value outside -32768..32767 wrap instead of being refused.
    parts[i] = static_cast<int16_t>(std::strtol(p, nullptr, 10));
    p = std::strchr(p, stops[i]);
    if (p) ++p;
  }
  return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// HasDigitsAhead refuses null, empty and blank-only text before strtoul runs. errno is cleared
// first so that ERANGE can only come from this call. OnlyBlanks then requires nothing but blanks
// after the digits, so "12abc" is refused.
bool ParseUnsigned(const char* text, int base, unsigned long& value) {
  if (!text || !HasDigitsAhead(text)) return false;
  CLocaleScope c_locale;
  char* end = nullptr;
  errno = 0;
  unsigned long v = std::strtoul(text, &end, base);
  if (end == text || errno == ERANGE || !OnlyBlanks(end)) return false;
  value = v;
  return true;
}

bool ParseSigned(const char* text, int base, long& value) {
  if (!text || !HasDigitsAhead(text)) return false;
  CLocaleScope c_locale;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, base);
  if (end == text || errno == ERANGE || !OnlyBlanks(end)) return false;
  value = v;
  return true;
}

// Unlike the integer parsers, errno is not checked here; the whole text, up to trailing blanks,
// must still be consumed.
bool ParseDouble(const char* text, double& value) {
  if (!text || !HasDigitsAhead(text)) return false;
  CLocaleScope c_locale;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || !OnlyBlanks(end)) return false;
  value = v;
  return true;
}

// The first vsnprintf consumes `args`, so a va_copy is taken beforehand for a second pass. Output
// under 128 characters is copied from the stack buffer. For longer output, for example n = 200,
// the string grows to 201 bytes so vsnprintf has room for its terminator, and is then cut back to
// 200.
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  char small[128];
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(copy);
    return out;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    out.assign(small, static_cast<size_t>(n));
  } else {
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[0], out.size(), format, copy);
    out.resize(static_cast<size_t>(n));
  }
  va_end(copy);
  return out;
}

// Lead bytes 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms, and
// 0xF5 and above because they exceed U+10FFFF. Worked example: E2 82 AC gives 0x2 → 0x82 → 0x20AC,
// which is at least 0x800, so the result is 3.
size_t Utf8SequenceLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = 0;
  unsigned min = 0;
  unsigned cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string counts as malformed.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return 0;
  return n;
}

// Null data holds no tags and passes. Each branch below moves p strictly forward, so the scan is
// linear in `size`. An unterminated comment, CDATA section or instruction jumps to the end and
// ends the loop.
bool XmlAttributesWithin(const char* data, size_t size, size_t cap) {
  if (!data) return true;
  const char* p = data;
  const char* const end = data + size;
  auto startsWith = [&](const char* at, const char* text) {
    const size_t n = std::strlen(text);
    return static_cast<size_t>(end - at) >= n && std::memcmp(at, text, n) == 0;
  };
  // Moves past the first `text` at or after `at`; the end of the data when there is none.
  auto skipPast = [&](const char* at, const char* text) {
    const size_t n = std::strlen(text);
    for (; static_cast<size_t>(end - at) >= n; ++at)
      if (std::memcmp(at, text, n) == 0) return at + n;
    return end;
  };
  while (p < end) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (!p) return true;
    if (startsWith(p, "<!--")) {
      p = skipPast(p + 4, "-->");
    } else if (startsWith(p, "<![CDATA[")) {
      p = skipPast(p + 9, "]]>");
    } else if (startsWith(p, "<?")) {
      p = skipPast(p + 2, "?>");
    } else if (startsWith(p, "<!") || startsWith(p, "</")) {
      p = skipPast(p + 2, ">");
    } else {
      // A start tag: every '=' outside a quoted value gives one attribute.
      size_t count = 0;
      char quote = 0;
      // p starts just past '<' and ends just past the closing '>', or at the end for a tag left
      // open. The count starts again at 0 for each tag; with cap 8, the ninth '=' in a tag fails.
      // An '=' inside a quoted value is not counted.
      for (++p; p < end; ++p) {
        const char c = *p;
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          if (++count > cap) return false;
        } else if (c == '>') {
          ++p;
          break;
        }
      }
    }
  }
  return true;
}

// `tooLarge` is also false when the file cannot be opened, so the caller can tell a missing file
// from an oversized one.
bool ReadFileBounded(const std::string& path, size_t maxSize, std::string& bytes, bool& tooLarge) {
  tooLarge = false;
  bytes.clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    // The size is checked before appending, so `bytes` never holds more than maxSize. A file of
    // exactly maxSize bytes passes on its final zero-length read; one byte more trips this check.
    if (bytes.size() + n > maxSize) {
      tooLarge = true;
      ok = false;
      break;
    }
    bytes.append(chunk, n);
    // A short read means end of file or an error, and ferror tells the two apart. On any failure
    // the partial bytes are cleared before returning.
    if (n < sizeof chunk) {
      ok = !std::ferror(file);
      break;
    }
  }
  std::fclose(file);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace measfile
}  // namespace chmon
