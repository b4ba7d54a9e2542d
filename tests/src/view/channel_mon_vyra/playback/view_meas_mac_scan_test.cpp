// The scan of a sequence file for its remote MAC texts ("View Meas MAC Filter"): order of first
// appearance, sniffer auth nodes, a type line with nothing after it, line ends and encodings, and the
// bounds on what a file of any size may make the dialog list.
#include <gtest/gtest.h>

#include <sstream>

#include "MeasMacScan.h"
#include "support/test_paths.h"

using vyra_view::ScanRemoteMACs;
using Macs = std::vector<std::string>;

namespace {
Macs Scan(const std::string& text, chmon::ChannelMeasureType type) {
  std::istringstream in(text);
  return ScanRemoteMACs(in, type);
}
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Scan(c.text, c.viewer), c.expected);
  }
}

TEST(MeasMacScan, BoundedOnHugeInput) {
  std::string longMac(100000, 'a');
  Macs found = Scan("type;SNR_MEASURE\nMC;" + longMac + "\n", chmon::SNR_MEASURE);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].size(), vyra_view::kMacScanLineMax - 3);

  std::string many;
  for (int i = 0; i < 3000; ++i) many += "type;SNR_MEASURE\nMC;" + std::to_string(i) + "\n";
  found = Scan(many, chmon::SNR_MEASURE);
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
