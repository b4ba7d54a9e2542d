// The diagnosis actions' file formats without a display or an adapter: the register table, the dump's
// byte order, the device log text, the Read Memory input's encodings and lines and its output lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DiagnosisFormats.h"

namespace {

namespace f = diagnosis_formats;

// The first 304 entries form one run that steps by 4 from 0x00404000, so index 303 is that run's
// last word and index 304 opens the next run at 0x00406000; the flat list of 784 addresses comes
// from 69 runs.
TEST(DiagnosisFormats, RegisterTableHas784EntriesInTableOrderWithTheOverlapKept) {
  const std::vector<uint32_t> a = f::RegisterAddresses();
  ASSERT_EQ(a.size(), 784u);
  EXPECT_EQ(f::RegisterRuns().size(), 69u);
  EXPECT_EQ(a.front(), 0x00404000u);
  EXPECT_EQ(a[303], 0x00404000u + 4 * 303);
  EXPECT_EQ(a[304], 0x00406000u);
  EXPECT_EQ(a.back(), 0x0040010Cu);
  // Runs 66 and 67 both start at 0x00400500: its first four registers appear twice.
  size_t at500 = 0;
  // Counts exact matches, so the duplicated address must occur exactly twice: once from each of
  // the two overlapping runs.
  for (uint32_t x : a) at500 += x == 0x00400500u;
  EXPECT_EQ(at500, 2u);
  // Unaligned entries stay as listed; the read rounds them down.
  EXPECT_NE(std::find(a.begin(), a.end(), 0x00500029u), a.end());
  // RegisterLine prints the address as listed, not rounded down, then the value, each as eight
  // lowercase hex digits with leading zeros, joined by " = " and ended by a line feed.
  EXPECT_EQ(f::RegisterLine(0x00500029u, 0xDEADBEEFu), "00500029 = deadbeef\n");
  EXPECT_EQ(f::RegisterLine(0x00200000u, 7u), "00200000 = 00000007\n");
}

// AppendDumpWords writes each word big-endian and appends to out in the order the words are given.
TEST(DiagnosisFormats, DumpWordsAreMostSignificantByteFirst) {
  std::vector<uint8_t> out;
  f::AppendDumpWords(out, {0x11223344u, 0xA0B0C0D0u});
  EXPECT_EQ(out, (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0xA0, 0xB0, 0xC0, 0xD0}));
  // The dump's total size is the block count times the block size, fixed here at 1056768 bytes.
  EXPECT_EQ(f::kDumpBlocks * f::kDumpBlockBytes, 1056768u);
}

// Only the last dot in the file name counts as an extension: a dot in a directory name ("a.d") and
// a leading dot (".hidden") do not, so ".reg" is appended. An upper-case ".REG" is replaced like
// any other extension, while an exact ".reg" gets a second one appended.
TEST(DiagnosisFormats, RegisterPathReplacesOrAddsTheExtension) {
  const struct {
    const char* dump;
    const char* reg;
  } cases[] = {{"/tmp/a/core.out", "/tmp/a/core.reg"},
               {"/tmp/a/core", "/tmp/a/core.reg"},
               {"/tmp/a.d/core", "/tmp/a.d/core.reg"},
               {"/tmp/a/core.x.out", "/tmp/a/core.x.reg"},
               {"/tmp/a/.hidden", "/tmp/a/.hidden.reg"},
               // A dump already named ".reg" would be overwritten by its own registers.
               {"/tmp/a/core.reg", "/tmp/a/core.reg.reg"},
               {"/tmp/a/core.reg.reg", "/tmp/a/core.reg.reg.reg"},
               {"/tmp/a/core.REG", "/tmp/a/core.reg"}};
  for (const auto& c : cases) {
    EXPECT_EQ(f::RegisterPath(c.dump), c.reg) << c.dump;
    // Every case must give a path different from the dump's own, so writing the registers can
    // never overwrite the dump.
    EXPECT_NE(f::RegisterPath(c.dump), c.dump);
  }
}

// Each log text starts with this line, even when no words were read.
const char kSummaryHead[] = "------------ GENERAL ------------\n";

// Word 0 is the boot count and word 1 the timestamp, printed signed, so 0xFFFFFFFF shows as -1. In
// word 2, bits 16-23 hold the SW reset count (3), bits 8-15 the HW reset count (2) and bits 0-7
// the assert blocks (1). Words 3 and 4 are the last reset boots, also signed: 0x80000000 gives
// -2147483648. A blank line follows, then all six words as hex, each followed by a space.
TEST(DiagnosisFormats, LogOfFiveOrMoreWordsHasTheSummaryEveryWordAndALineFeed) {
  const std::vector<uint32_t> words = {12, 0xFFFFFFFFu, 0x00030201u, 0x80000000u, 5, 0xCAFE};
  const std::string expected = std::string(kSummaryHead) +
                               " Number of boots           12\n"
                               " Timestamp                 -1\n"
                               "----------- SW RESET ------------\n"
                               " Number of resets          3\n"
                               " Boot number of last reset -2147483648\n"
                               "----------- HW RESET ------------\n"
                               " Number of resets          2\n"
                               " Boot number of last reset 5\n"
                               "------------ ASSERTS ------------\n"
                               " Number of assert blocks   1\n"
                               "\n"
                               "0000000c ffffffff 00030201 80000000 00000005 0000cafe \n";
  EXPECT_EQ(f::LogText(words), expected);
}

// Summary words a short log does not hold print as 0.
TEST(DiagnosisFormats, LogsOfZeroToFourWordsPrintMissingSummaryWordsAsZero) {
  const struct {
    std::vector<uint32_t> words;
    const char* boots;
    const char* resets;  // SW resets from word 2
    const char* lastSw;
    const char* lastHw;
    const char* tail;
  } cases[] = {
      {{}, "0", "0", "0", "0", "\n"},
      {{7}, "7", "0", "0", "0", "00000007 \n"},
      {{7, 8}, "7", "0", "0", "0", "00000007 00000008 \n"},
      {{7, 8, 0x00090000}, "7", "9", "0", "0", "00000007 00000008 00090000 \n"},
      {{7, 8, 0x00090000, 4}, "7", "9", "4", "0", "00000007 00000008 00090000 00000004 \n"},
  };
  for (const auto& c : cases) {
    const std::string text = f::LogText(c.words);
    SCOPED_TRACE(c.words.size());
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the summary head.
    EXPECT_EQ(text.rfind(kSummaryHead, 0), 0u);
    EXPECT_NE(text.find(std::string(" Number of boots           ") + c.boots + "\n"), std::string::npos);
    EXPECT_NE(
        text.find(std::string("----------- SW RESET ------------\n Number of resets          ") + c.resets + "\n"),
        std::string::npos);
    // The SW count must be followed directly by its last-reset line, so the two SW fields cannot
    // come out of order.
    EXPECT_NE(text.find(std::string("SW RESET ------------\n Number of resets          ") + c.resets +
                        "\n Boot number of last reset " + c.lastSw + "\n"),
              std::string::npos);
    // None of the cases sets bits 8-15 of word 2 or holds a word 4, so the HW block always shows 0
    // resets and a last reset of 0.
    EXPECT_NE(
        text.find(std::string("HW RESET ------------\n Number of resets          0\n Boot number of last reset ") +
                  c.lastHw + "\n"),
        std::string::npos);
    // The assert count is 0 in every case, and it is followed by the blank line that separates the
    // summary from the hex words.
    EXPECT_NE(text.find(" Number of assert blocks   0\n\n"), std::string::npos);
    const std::string tail = c.tail;
    ASSERT_GE(text.size(), tail.size());
    // The hex dump sits at the very end; with no words it is only the closing line feed.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
}

// The address is hex in any letter case, with an optional "0x", and the count is plain decimal;
// fields after a second colon are ignored. Both fields keep their text as typed. The line is
// rejected for an empty field, a sign, a space, trailing characters, a hex count, an address over
// eight hex digits, a count of 2^32 or more, a bare "0x" or non-ASCII bytes.
TEST(DiagnosisFormats, ReadMemLinesParseAsAWholeOrNotAtAll) {
  const struct {
    const char* line;
    bool ok;
    uint32_t address, count;
    const char* addressText;
    const char* countText;
  } cases[] = {
      {"1000:2", true, 0x1000, 2, "1000", "2"},
      {"0x1000:2", true, 0x1000, 2, "0x1000", "2"},
      {"AbCd:10:junk:more", true, 0xABCD, 10, "AbCd", "10"},
      {"ffffffff:0", true, 0xFFFFFFFF, 0, "ffffffff", "0"},
      {"0:4294967295", true, 0, 4294967295u, "0", "4294967295"},
      {"zz:2", false, 0, 0, "", ""},
      {"1000", false, 0, 0, "", ""},
      {"1000:", false, 0, 0, "", ""},
      {":2", false, 0, 0, "", ""},
      {"", false, 0, 0, "", ""},
      {"1000:2x", false, 0, 0, "", ""},
      {"1000: 2", false, 0, 0, "", ""},
      {"1000:-2", false, 0, 0, "", ""},
      {"1000:0x2", false, 0, 0, "", ""},
      {"100000000:1", false, 0, 0, "", ""},
      {"0:4294967296", false, 0, 0, "", ""},
      {"0x:1", false, 0, 0, "", ""},
      {"\xC3\xA9:1", false, 0, 0, "", ""},
  };
  for (const auto& c : cases) {
    f::tS_ReadMemLine line;
    EXPECT_EQ(f::ParseReadMemLine(c.line, line), c.ok) << c.line;
    // The fields are checked only on success.
    if (!c.ok) continue;
    EXPECT_EQ(line.address, c.address) << c.line;
    EXPECT_EQ(line.count, c.count) << c.line;
    EXPECT_EQ(line.addressText, c.addressText);
    EXPECT_EQ(line.countText, c.countText);
  }
}

// The output line repeats the parsed address and count texts, a colon, then each word as eight hex
// digits plus a space.
TEST(DiagnosisFormats, ReadMemOutputLinesAndTheLargestCount) {
  f::tS_ReadMemLine line;
  ASSERT_TRUE(f::ParseReadMemLine("1000:2", line));
  EXPECT_EQ(f::ReadMemOutputLine(line, {0x11223344u, 5}), "1000:2:11223344 00000005 ");
  EXPECT_EQ(f::ReadMemOutputLine(line, {}), "1000:2:");
  // 16383 words is the largest count allowed in one read.
  EXPECT_TRUE(f::CountFitsOneRead(16383));
  EXPECT_FALSE(f::CountFitsOneRead(16384));
  // 0x40000000 words times 4 bytes wraps to 0 in 32 bits, so this case shows the limit is not
  // checked on a wrapped byte count.
  EXPECT_FALSE(f::CountFitsOneRead(0x40000000u));  // its bytes overflow 32 bits
  // Every line, even an empty one, gets its own CR LF, so no lines give no bytes.
  EXPECT_EQ(f::ReadMemOutputBytes({"a", "", "b:"}),
            (std::vector<uint8_t>{'a', '\r', '\n', '\r', '\n', 'b', ':', '\r', '\n'}));
  EXPECT_TRUE(f::ReadMemOutputBytes({}).empty());
}

// Each int is cut to its low byte, so byte values can be written as plain literals.
std::vector<uint8_t> B(std::initializer_list<int> bytes) {
  std::vector<uint8_t> out;
  for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
  return out;
}
std::vector<uint8_t> B(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
// a is taken by value, so the caller's vector is left as it was.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Without a BOM the input is read as UTF-8; the UTF-8 BOM is dropped, and UTF-16 LE/BE and UTF-32
// are chosen by their BOMs, with FF FE 00 00 taken as UTF-32 rather than UTF-16. The lines come
// out as UTF-8. LF, CR LF and a lone CR each end a line, a final line end adds no empty line, and
// any invalid unit rejects the whole input.
TEST(DiagnosisFormats, InputEncodingsAndLineEnds) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
    Lines lines;
  } cases[] = {
      {"empty", {}, true, {}},
      {"utf8 bom only", B({0xEF, 0xBB, 0xBF}), true, {}},
      {"plain lf", B("1000:2\nzz:2\n"), true, {"1000:2", "zz:2"}},
      {"crlf and a last line without end", B("1000:2\r\nzz:2"), true, {"1000:2", "zz:2"}},
      {"cr only and empty lines", B("a\r\rb\r"), true, {"a", "", "b"}},
      {"a lone line feed", B("\n"), true, {""}},
      {"utf8 bom", Cat(B({0xEF, 0xBB, 0xBF}), B("\xC3\xA9:1\n10:1")), true, {"\xC3\xA9:1", "10:1"}},
      {"utf16 le bom", B({0xFF, 0xFE, '1', 0, ':', 0, '2', 0, '\r', 0, '\n', 0, 0xE9, 0}), true, {"1:2", "\xC3\xA9"}},
      {"utf16 be bom", B({0xFE, 0xFF, 0, '1', 0, ':', 0, '2'}), true, {"1:2"}},
      {"utf16 surrogate pair", B({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), true, {"\xF0\x9F\x98\x80"}},
      {"utf32 le bom", B({0xFF, 0xFE, 0, 0, '7', 0, 0, 0}), true, {"7"}},
      {"utf16 odd length", B({0xFF, 0xFE, '1'}), false, {}},
      {"utf16 lone high surrogate", B({0xFF, 0xFE, 0x3D, 0xD8}), false, {}},
      {"utf16 lone low surrogate", B({0xFE, 0xFF, 0xDC, 0x00}), false, {}},
      {"utf8 invalid byte", B({'1', 0xFF, '\n'}), false, {}},
      {"utf8 truncated sequence", B({'1', 0xC3}), false, {}},
      {"utf8 overlong", B({0xC0, 0xAF}), false, {}},
      {"utf8 surrogate", B({0xED, 0xA0, 0x80}), false, {}},
      {"utf32 beyond unicode", B({0x00, 0x00, 0xFE, 0xFF, 0x00, 0x11, 0x00, 0x00}), false, {}},
  };
  for (const auto& c : cases) {
    // lines starts non-empty, so a success must replace its contents, not append to them.
    std::vector<std::string> lines = {"stale"};
    EXPECT_EQ(f::DecodeTextLines(c.bytes, lines), c.ok) << c.name;
    if (c.ok) { EXPECT_EQ(lines, c.lines) << c.name; }
  }
}

}  // namespace
