// The scan of a sequence file for its remote MAC texts ("View Meas MAC Filter"): order of first
// appearance, sniffer auth nodes, a type line with nothing after it, line ends and encodings, and the
// bounds on what a file of any size may make the dialog list. The file is read in blocks: every case
// reads the same at every block size (lines, line ends, byte-order marks and records split between
// blocks), and so do generated texts against a reader that takes one character at a time.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "MeasMacScan.h"
#include "support/chmon/mac_scan_reference.h"
#include "support/test_paths.h"

using vyra_view::ScanRemoteMACs;
using Macs = std::vector<std::string>;

namespace {
Macs Scan(const std::string& text, chmon::ChannelMeasureType type, size_t block = vyra_view::kMacScanBlock) {
  std::istringstream in(text);
  return ScanRemoteMACs(in, type, {}, block);
}
// Block sizes that split lines, line ends, tags and the byte-order mark everywhere, and the program's.
constexpr size_t kBlocks[] = {1, 2, 3, 5, 8, 64, vyra_view::kMacScanBlock};
}  // namespace

TEST(MeasMacScan, Cases) {
  const std::string twoRemotes =
      "type;SNR_MEASURE\nMC;00:11:22:33:44:55\nrx_gain;0\n"
      "type;SNR_FILT_MEASURE\nMC;00:11:22:33:44:66\n"
      "type;SNR_MEASURE\nMC;00:11:22:33:44:55\n";
  const std::string sniffer =
      "type;SNIFFER_MEASURE\n<auth_node>00:aa:00:00:00:01</auth_node>\ndate;10:00:00; 03/05/21\n"
      "type;SNIFFER_MEASURE\n<auth_node>00:aa:00:00:00:02</auth_node>\n"
      "type;SNIFFER_MEASURE\n<auth_node>00:aa:00:00:00:01</auth_node>\n";
  struct Case {
    const char* what;
    std::string text;
    chmon::ChannelMeasureType viewer;
    Macs expected;
  };
  const Case cases[] = {
      {"two remotes in order of first appearance", twoRemotes, chmon::SNR_MEASURE,
       {"00:11:22:33:44:55", "00:11:22:33:44:66"}},
      {"any record type counts, whatever the viewer's", twoRemotes, chmon::CFR_MODULE_MEASURE,
       {"00:11:22:33:44:55", "00:11:22:33:44:66"}},
      {"sniffer records in a sniffer viewer", sniffer, chmon::SNIFFER_MEASURE,
       {"00:aa:00:00:00:01", "00:aa:00:00:00:02"}},
      {"sniffer records in an SNR viewer", sniffer, chmon::SNR_MEASURE, {}},
      {"SNR records in a sniffer viewer", twoRemotes, chmon::SNIFFER_MEASURE, {}},
      {"type line as the last line", "type;SNR_MEASURE", chmon::SNR_MEASURE, {}},
      {"type line then end of file", "type;SNR_MEASURE\n", chmon::SNR_MEASURE, {}},
      {"CR LF and CR line ends", "type;SNR_MEASURE\r\nMC;aa\r\ntype;SNR_MEASURE\rMC;bb\r", chmon::SNR_MEASURE,
       {"aa", "bb"}},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBFtype;SNR_MEASURE\nMC;aa\n", chmon::SNR_MEASURE, {"aa"}},
      {"letter case kept apart (exact comparison)", "type;SNR_MEASURE\nMC;AA\ntype;SNR_MEASURE\nMC;aa\n",
       chmon::SNR_MEASURE, {"AA", "aa"}},
      {"empty MC text", "type;SNR_MEASURE\nMC;\n", chmon::SNR_MEASURE, {""}},
      {"the line after a type line is not an MC line", "type;SNR_MEASURE\nrx_gain;3\nMC;aa\n", chmon::SNR_MEASURE,
       {}},
      {"the used line is not examined again", "type;SNR_MEASURE\ntype;X\nMC;aa\n", chmon::SNR_MEASURE, {}},
      {"auth node tags shorter than both tags", "type;SNIFFER_MEASURE\n<auth_node></auth_nod\n",
       chmon::SNIFFER_MEASURE, {}},
      {"empty auth node", "type;SNIFFER_MEASURE\n<auth_node></auth_node>\n", chmon::SNIFFER_MEASURE, {""}},
      {"Latin-1 text converted", "type;SNR_MEASURE\nMC;\xE9t\xE9\n", chmon::SNR_MEASURE, {"\xC3\xA9t\xC3\xA9"}},
      {"NUL bytes kept inside a text", std::string("type;SNR_MEASURE\nMC;a\0b\n", 24), chmon::SNR_MEASURE,
       {std::string("a\0b", 3)}},
      {"empty file", "", chmon::SNR_MEASURE, {}},
      // Where a record or a line end may meet the end of a block or of the file.
      {"file ending in the middle of its last MC line", "type;SNR_MEASURE\nMC;aa", chmon::SNR_MEASURE, {"aa"}},
      {"file ending after the CR of its last line", "type;SNR_MEASURE\r\nMC;aa\r", chmon::SNR_MEASURE, {"aa"}},
      {"file ending in the middle of an auth-node line", "type;SNIFFER_MEASURE\n<auth_node>00:aa</auth_",
       chmon::SNIFFER_MEASURE, {}},
      {"CR CR: an empty line after the type line", "type;SNR_MEASURE\r\rMC;aa\n", chmon::SNR_MEASURE, {}},
      {"LF CR: an empty line after the type line", "type;SNR_MEASURE\n\rMC;aa\n", chmon::SNR_MEASURE, {}},
      {"CR LF LF: an empty line after the type line", "type;SNR_MEASURE\r\n\nMC;aa\n", chmon::SNR_MEASURE, {}},
      {"a type line past a line's bound is not seen",
       std::string(vyra_view::kMacScanLineMax, 'x') + "type;SNR_MEASURE\nMC;aa\n", chmon::SNR_MEASURE, {}},
      {"a line cut at its bound still ends at its own line end",
       "type;SNR_MEASURE" + std::string(vyra_view::kMacScanLineMax, 'x') + "\r\nMC;aa\r\n", chmon::SNR_MEASURE,
       {"aa"}},
      {"a byte-order mark after the first line is text", "type;SNR_MEASURE\nMC;\xEF\xBB\xBF" "aa\n",
       chmon::SNR_MEASURE, {"\xEF\xBB\xBF" "aa"}},
      {"a Latin-1 type line still names its record", "type;SNR_\xC9\nMC;aa\n", chmon::SNR_MEASURE, {"aa"}},
      {"a Latin-1 sniffer type line is not the sniffer's", "type;SNIFFER_MEASURE\xE9\n<auth_node>b</auth_node>\n",
       chmon::SNIFFER_MEASURE, {}},
  };
  for (const Case& c : cases) {
    for (size_t block : kBlocks) {
      SCOPED_TRACE(std::string(c.what) + ", blocks of " + std::to_string(block));
      EXPECT_EQ(Scan(c.text, c.viewer, block), c.expected);
    }
  }
}

// Texts made of the fragments the scan looks for, line ends of every kind and bytes of other encodings,
// scanned in blocks of every size: the same texts as a reader of one character at a time finds.
TEST(MeasMacScan, BlocksReadAsCharacters) {
  const std::vector<std::string> fragments = {
      "type;SNR_MEASURE", "type;SNIFFER_MEASURE", "MC;", "<auth_node>", "</auth_node>", "\n", "\r", "\r\n",
      "\n\r", "aa", "b:0", "\xE9", "\xC3\xA9", "\xEF\xBB\xBF", std::string(1, '\0'), "val;1.5;2.5",
      std::string(700, 'z')};
  std::mt19937 random(68);
  std::uniform_int_distribution<size_t> pick(0, fragments.size() - 1), count(0, 30);
  for (int t = 0; t < 200; ++t) {
    std::string text;
    for (size_t n = count(random); n > 0; --n) text += fragments[pick(random)];
    for (chmon::ChannelMeasureType viewer : {chmon::SNR_MEASURE, chmon::SNIFFER_MEASURE}) {
      const Macs expected =
          mac_scan_reference::Scan(text, viewer, vyra_view::kMacScanLineMax, vyra_view::kMacScanTextsMax);
      for (size_t block : {size_t{3}, size_t{5}, size_t{64}, size_t{65536}}) {
        ASSERT_EQ(Scan(text, viewer, block), expected) << "text " << t << ", blocks of " << block;
      }
    }
  }
}

// The progress seen after each block: the bytes read so far, up to the whole text.
TEST(MeasMacScan, ProgressAfterEachBlock) {
  const std::string text = "type;FFT_MEASURE\nMC;02:00:00:00:00:01\n";  // 38 bytes
  std::vector<uint64_t> seen;
  std::istringstream in(text);
  const Macs found = ScanRemoteMACs(in, chmon::FFT_MEASURE, [&](uint64_t read) { seen.push_back(read); }, 16);
  EXPECT_EQ(found, Macs{"02:00:00:00:00:01"});
  EXPECT_EQ(seen, (std::vector<uint64_t>{16, 32, 38}));
}

TEST(MeasMacScan, BoundedOnHugeInput) {
  std::string longMac(100000, 'a');
  for (size_t block : {size_t{7}, vyra_view::kMacScanBlock}) {
    Macs found = Scan("type;SNR_MEASURE\nMC;" + longMac + "\n", chmon::SNR_MEASURE, block);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].size(), vyra_view::kMacScanLineMax - 3);
  }

  std::string many;
  for (int i = 0; i < 3000; ++i) many += "type;SNR_MEASURE\nMC;" + std::to_string(i) + "\n";
  const Macs found = Scan(many, chmon::SNR_MEASURE);
  EXPECT_EQ(found.size(), vyra_view::kMacScanTextsMax);
  EXPECT_EQ(found.front(), "0");
}

TEST(MeasMacScan, FileThatCannotBeOpened) {
  testsupport::ScratchDir dir;
  Macs macs = {"stale"};
  EXPECT_FALSE(vyra_view::ScanRemoteMACsInFile(dir.file("missing.seq"), chmon::SNR_MEASURE, macs));
  FILE* f = std::fopen(dir.file("a.seq").c_str(), "w");
  std::fputs("type;FFT_MEASURE\nMC;02:00:00:00:00:01\n", f);
  std::fclose(f);
  ASSERT_TRUE(vyra_view::ScanRemoteMACsInFile(dir.file("a.seq"), chmon::FFT_MEASURE, macs));
  EXPECT_EQ(macs, Macs{"02:00:00:00:00:01"});
}
