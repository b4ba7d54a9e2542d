// The diagnosis actions' file formats: register table, dump byte order, log text, Read Memory files.
#include "DiagnosisFormats.h"

#include <cstdio>

namespace diagnosis_formats {

// The table is built once, on first call, and the same vector is handed back by reference on every
// later call; the entries are kept exactly as listed, in this order.
const std::vector<tS_RegisterRun>& RegisterRuns() {
  // The K3 register table; runs 66 and 67 both start at 0x00400500 and overlap as the table has it.
  static const std::vector<tS_RegisterRun> runs = {
      {0x00404000, 304}, {0x00406000, 40}, {0x00405000, 33}, {0x00400000, 31}, {0x00400800, 7},  {0x00400600, 7},
      {0x00407000, 6},   {0x0040701C, 1},  {0x00409000, 20}, {0x00400A00, 40}, {0x00408000, 2},  {0x0040800C, 3},
      {0x0040801C, 1},   {0x00401400, 7},  {0x00401424, 7},  {0x00400300, 3},  {0x00400310, 3},  {0x00400320, 3},
      {0x00400330, 3},   {0x00400D00, 3},  {0x00400D10, 3},  {0x00400D20, 3},  {0x00400D30, 3},  {0x00400F00, 7},
      {0x00400E00, 4},   {0x00400E14, 2},  {0x00400400, 7},  {0x00400B00, 7},  {0x00402004, 32}, {0x00402104, 32},
      {0x00402204, 32},  {0x00402300, 17}, {0x00400700, 2},  {0x00400710, 2},  {0x00400C00, 12}, {0x00400C70, 4},
      {0x00400C90, 1},   {0x00401000, 7},  {0x00401800, 7},  {0x00200000, 25}, {0x00500000, 2},  {0x00500006, 1},
      {0x00500008, 2},   {0x0050000E, 1},  {0x00500010, 1},  {0x00500020, 3},  {0x00500029, 1},  {0x0050002A, 1},
      {0x0050002B, 1},   {0x0050002C, 1},  {0x0050002E, 1},  {0x0050002F, 1},  {0x00500030, 1},  {0x00500032, 1},
      {0x00500034, 1},   {0x00500036, 1},  {0x00500038, 1},  {0x0050003A, 1},  {0x0050003C, 2},  {0x00500048, 1},
      {0x00500050, 1},   {0x00500052, 1},  {0x00500054, 2},  {0x005000FC, 1},  {0x005000FE, 1},  {0x00400500, 4},
      {0x00400500, 7},   {0x00401300, 5},  {0x00400100, 4},
  };
  return runs;
}

std::vector<uint32_t> RegisterAddresses() {
  std::vector<uint32_t> out;
  // Each run expands to its words addresses, 4 bytes apart: {0x00400500, 4} gives 0x00400500,
  // 0x00400504, 0x00400508 and 0x0040050C. Overlapping runs are not merged, so an address two runs
  // share appears twice.
  for (const tS_RegisterRun& run : RegisterRuns())
    for (uint32_t i = 0; i < run.words; ++i) out.push_back(run.first + 4 * i);
  return out;
}

std::string RegisterLine(uint32_t address, uint32_t word) {
  char line[32];
  // The line has at most 20 characters ("%08x" twice, " = " and the line feed), which fits the
  // 32-byte buffer.
  std::snprintf(line, sizeof line, "%08x = %08x\n", address, word);
  return line;
}

// Words are split by shifting 24, 16, 8, then 0, so 0x11223344 appends 11 22 33 44 whatever the
// host's byte order.
void AppendDumpWords(std::vector<uint8_t>& out, const std::vector<uint32_t>& words) {
  for (uint32_t w : words)
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(w >> shift));
}

// Only a dot after the last slash counts as an extension. "/a.b/c" gives "/a.b/c.reg", "/d/.cfg"
// gives "/d/.cfg.reg", "/d/x.bin" gives "/d/x.reg", and "/d/x.reg" gives "/d/x.reg.reg".
std::string RegisterPath(const std::string& dumpPath) {
  const size_t slash = dumpPath.find_last_of('/');
  const size_t dot = dumpPath.find_last_of('.');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string::npos || dot <= nameStart) return dumpPath + ".reg";
  // A dump named "x.reg" keeps its own name: the registers go beside it, never over it.
  std::string path = dumpPath.substr(0, dot) + ".reg";
  if (path == dumpPath) path += ".reg";
  return path;
}

std::string LogText(const std::vector<uint32_t>& words) {
  // Reading past the end yields 0, so a short or empty log still prints all eleven summary lines.
  auto word = [&](size_t i) { return i < words.size() ? words[i] : 0u; };
  auto line = [](const char* format, long long value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return std::string(text);
  };
  // Words 0, 1, 3 and 4 are signed counts.
  auto s = [&](size_t i) { return static_cast<long long>(static_cast<int32_t>(word(i))); };
  std::string out;
  out += "------------ GENERAL ------------\n";
  out += line(" Number of boots           %d\n", s(0));
  out += line(" Timestamp                 %d\n", s(1));
  out += "----------- SW RESET ------------\n";
  // Word 2 packs three 8-bit counts: software resets in bits 16 to 23, hardware resets in bits 8
  // to 15 and assert blocks in bits 0 to 7. For 0x00030201 these are 3, 2 and 1.
  out += line(" Number of resets          %d\n", (word(2) >> 16) & 0xFF);
  out += line(" Boot number of last reset %d\n", s(3));
  out += "----------- HW RESET ------------\n";
  out += line(" Number of resets          %d\n", (word(2) >> 8) & 0xFF);
  out += line(" Boot number of last reset %d\n", s(4));
  out += "------------ ASSERTS ------------\n";
  out += line(" Number of assert blocks   %d\n\n", word(2) & 0xFF);
  char group[16];
  // Every word is printed after the summary, including words 0 to 4, each followed by a space, so
  // the line ends in a trailing space.
  for (uint32_t w : words) {
    std::snprintf(group, sizeof group, "%.8x ", w);
    out += group;
  }
  out += "\n";
  return out;
}

namespace {

// Callers pass only scalar values, which are already checked. The byte count follows the value's
// range: 0xE9 becomes C3 A9, and 0x1F600 becomes four bytes starting with F0.
void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Rejects surrogates and values above 0x10FFFF. A four-byte UTF-8 lead byte F5 to F7 decodes past
// 0x10FFFF and is refused here.
bool IsScalar(uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Checks UTF-8 (no overlong forms, no surrogates) and copies it.
bool FromUtf8(const uint8_t* p, size_t n, std::string& out) {
  size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    size_t extra;
    uint32_t cp;
    if (b < 0x80) {
      extra = 0, cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07;
    } else {
      return false;
    }
    // Since i < n, n - i - 1 cannot wrap. A lead byte whose continuation bytes would run past the
    // end fails.
    if (extra > n - i - 1) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // This is the smallest value each length may carry. C0 80 decodes to 0, below 0x80, so it is
    // refused as overlong.
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || !IsScalar(cp)) return false;
    out.append(reinterpret_cast<const char*>(p + i), extra + 1);
    i += extra + 1;
  }
  return true;
}

bool FromUtf16(const uint8_t* p, size_t n, bool bigEndian, std::string& out) {
  if (n % 2) return false;
  auto unit = [&](size_t i) {
    return static_cast<uint32_t>(bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]);
  };
  for (size_t i = 0; i < n; i += 2) {
    uint32_t cp = unit(i);
    // A high surrogate must be followed by a low one within the buffer. The pair D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 2 >= n) return false;
      const uint32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return false;
    }
    PutUtf8(out, cp);
  }
  return true;
}

bool FromUtf32(const uint8_t* p, size_t n, bool bigEndian, std::string& out) {
  if (n % 4) return false;
  for (size_t i = 0; i < n; i += 4) {
    uint32_t cp = 0;
    // Byte k of the unit lands at bits 8k, read from the front for little-endian and from the back
    // for big-endian.
    for (int k = 0; k < 4; ++k) cp |= static_cast<uint32_t>(p[i + (bigEndian ? 3 - k : k)]) << (8 * k);
    if (!IsScalar(cp)) return false;
    PutUtf8(out, cp);
  }
  return true;
}

// A buffer shorter than the mark never matches, so the callers' offsets (n - 4 and the like) are
// taken only when that many bytes exist.
bool StartsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> mark) {
  if (b.size() < mark.size()) return false;
  size_t i = 0;
  for (uint8_t m : mark)
    if (b[i++] != m) return false;
  return true;
}

// Digits of the base, as a whole, within 32 bits.
bool ReadWhole(const std::string& text, int base, uint32_t& value) {
  // Neither a sign, spaces nor an empty text is accepted.
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // The check runs after every digit, and one more digit on a value within 32 bits cannot
    // overflow 64. "100000000" in hexadecimal fails at its ninth digit.
    if (v > 0xFFFFFFFFull) return false;
  }
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// Empty input has no mark, decodes as empty UTF-8 and gives true with no lines. On a decode
// failure the lines stay cleared.
bool DecodeTextLines(const std::vector<uint8_t>& bytes, std::vector<std::string>& lines) {
  lines.clear();
  std::string text;
  const uint8_t* p = bytes.data();
  const size_t n = bytes.size();
  bool ok;
  // UTF-32 little-endian first: its mark begins with UTF-16 little-endian's.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
    ok = FromUtf32(p + 4, n - 4, false, text);
  else if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
    ok = FromUtf32(p + 4, n - 4, true, text);
  else if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
    ok = FromUtf8(p + 3, n - 3, text);
  else if (StartsWith(bytes, {0xFF, 0xFE}))
    ok = FromUtf16(p + 2, n - 2, false, text);
  else if (StartsWith(bytes, {0xFE, 0xFF}))
    ok = FromUtf16(p + 2, n - 2, true, text);
  else
    ok = FromUtf8(p, n, text);
  if (!ok) return false;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // CR LF is taken as one end. "a\r\nb" gives "a" and "b", while "a\n\n" gives "a" and "".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A text ending in a line end adds no empty line after it.
  if (!line.empty()) lines.push_back(line);
  return true;
}

// out is assigned only on success, so a failed parse leaves the caller's line as it was.
bool ParseReadMemLine(const std::string& line, tS_ReadMemLine& out) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return false;  // a single piece: no count
  const size_t end = line.find(':', colon + 1);
  tS_ReadMemLine parsed;
  parsed.addressText = line.substr(0, colon);
  parsed.countText = line.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
  std::string hex = parsed.addressText;
  // "0x" alone keeps its prefix and then fails on the 'x'. "0x10:4" gives address 0x10 and count
  // 4.
  if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex = hex.substr(2);
  // An empty count, as in "10:", fails, and so does "10:4 " with its trailing space.
  if (!ReadWhole(hex, 16, parsed.address) || !ReadWhole(parsed.countText, 10, parsed.count)) return false;
  out = parsed;
  return true;
}

// For example, "# incomplete: stopped after 3 of 10 lines".
std::string ReadMemStoppedLine(size_t read, size_t total) {
  return "# incomplete: stopped after " + std::to_string(read) + " of " + std::to_string(total) + " lines";
}

// kMaxWordsPerRead is 16383, whose 65532 bytes still fit 16 bits.
bool CountFitsOneRead(uint32_t count) { return count <= kMaxWordsPerRead; }

std::string ReadMemOutputLine(const tS_ReadMemLine& line, const std::vector<uint32_t>& words) {
  // The pieces are written back as they stood, so "0X10" stays "0X10". A third piece from the
  // input is not written back.
  std::string out = line.addressText + ":" + line.countText + ":";
  char group[16];
  for (uint32_t w : words) {
    std::snprintf(group, sizeof group, "%.8x ", w);
    out += group;
  }
  return out;
}

// The last line is also followed by CR LF. No lines give no bytes.
std::vector<uint8_t> ReadMemOutputBytes(const std::vector<std::string>& lines) {
  std::vector<uint8_t> out;
  for (const std::string& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

}  // namespace diagnosis_formats
