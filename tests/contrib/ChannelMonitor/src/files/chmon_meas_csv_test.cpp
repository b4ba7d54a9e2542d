// CSV and sequence measurement files: golden files per measurement kind, round trips, records one
// after another, values as printf writes them, a German locale, CR LF input and malformed lines (the
// counts of records a recording left out among them).
#include "files/meas_csv_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "files/meas_file_common.h"
#include "meas_file_test_records.h"

namespace {

using namespace chmon_test;
using chmon::tS_MeasData;

// Fixture shared by the CSV tests: it pins the clock the writer reads, so the date line matches
// the golden files, and gives each test a scratch directory for the files it writes.
class ChmonMeasCsv : public ::testing::Test {
 protected:
  // Set before any write, so the date line each record gets is the same on every run and the
  // golden comparisons hold.
  void SetUp() override {
    std::tm t = FixedTime();
    chmon::measfile::SetFixedTimeForTesting(&t);
  }
  // Clears the fixed time and sets the C locale again, so neither a pinned clock nor the German
  // locale set by one test carries into the next.
  void TearDown() override {
    chmon::measfile::SetFixedTimeForTesting(nullptr);
    std::setlocale(LC_ALL, "C");
  }
  // Writes one record through the writer into a string; a refused write is flagged by the EXPECT,
  // but whatever bytes were written are still returned.
  static std::string Csv(const tS_MeasData& r) {
    return WriteToString([&](FILE* f) { EXPECT_TRUE(chmon::SaveMeasToCsvFile(f, r)); });
  }
  // Reads one record from text.
  static bool Read(const std::string& text, tS_MeasData& r, std::string& error, bool* end = nullptr) {
    // fmemopen reads the string's own bytes in place, so text must outlive f; the const_cast only
    // satisfies the signature, as the stream is opened read-only.
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    // The seconds of the day taken from the date line are dropped here;
    // SequenceFileYieldsRecordsInOrder checks them.
    long seconds = 0;
    bool ended = false;
    bool ok = chmon::readCSVFile(f, r, seconds, ended, error);
    std::fclose(f);
    // ended is the reader's report that no record follows the one just read; callers that don't
    // need it pass no pointer.
    if (end) *end = ended;
    return ok;
  }
  // Scratch directory for the files the tests write; file(name) gives a path inside it.
  testsupport::ScratchDir m_dir;
};

// Fields the line form carries: no band line (band reads as HPAV), MC only as its first 17
// characters, no generation and no auth_node.
void ExpectCsvFieldsEqual(const tS_MeasData& w, const tS_MeasData& r) {
  // The writer puts out no band line, so every record reads back with HPAV, whatever band it was
  // written with.
  EXPECT_EQ(chmon::HPAV, r.band);
  EXPECT_EQ(w.type, r.type);
  if (chmon::measfile::HasMC(w.type)) {
    // The reader keeps 17 characters of MC, enough for a colon-separated MAC such as
    // 00:0b:3b:4c:5d:6e; a longer text is compared by its prefix.
    EXPECT_EQ(w.MC.substr(0, 17), r.MC);
  }
  // ReadBackChip gives the chip the reader yields for a written one (HVTK7C comes back as HVTK3A,
  // see ChipHvtk7cReadsBackAsK3). The family follows from that chip alone: HVTK3A reads as Pensa,
  // any other chip as Vyra.
  EXPECT_EQ(ReadBackChip(w.chip_id), r.chip_id);
  EXPECT_EQ(ReadBackChip(w.chip_id) == chmon::kChipHVTK3A ? chmon::kFamilyPensa : chmon::kFamilyVyra, r.family);
  if (chmon::measfile::HasRxGain(w.type)) {
    EXPECT_EQ(w.rx_gain, r.rx_gain);
  }
  // Interval and max_freq exist only for the family and kind pairs HasInterval accepts. max_freq
  // is written with six decimals (28.057617), so the tolerance is half a unit in the sixth place,
  // 5e-7.
  if (chmon::measfile::HasInterval(w.family, w.type)) {
    EXPECT_EQ(w.interval, r.interval);
    EXPECT_NEAR(w.max_freq, r.max_freq, 5e-7);
  }
  if (chmon::measfile::HasPath(w.family, w.type)) {
    EXPECT_EQ(w.path, r.path);
  }
  if (chmon::measfile::HasBpsAndTmi(w.family, w.type)) {
    EXPECT_EQ(w.bps, r.bps);
    EXPECT_EQ(w.valid_tmi, r.valid_tmi);
  }
  if (chmon::measfile::HasAngle(w.family, w.type)) {
    EXPECT_EQ(w.angle, r.angle);
  }
  // A kind without an SNRType line reads back as SNR_TYPE_UNKNOWN rather than keeping the written
  // value.
  EXPECT_EQ(chmon::measfile::HasSNRType(w.family, w.type) ? w.SNRType : chmon::SNR_TYPE_UNKNOWN, r.SNRType);
  // Points are written with "%.4f", so each coordinate may be off by half a unit in the fourth
  // decimal, 5e-5; AMAP records are checked for points as well.
  if (chmon::measfile::HasValues(w.type) || w.type == chmon::AMAP_MEASURE) ExpectPointsNear(w.values, r.values, 5e-5);
  if (w.type == chmon::BLER_MEASURE) {
    // kBlerSeries pairs each series' member pointer with its key name, so one loop checks every
    // BLER series and names it in any failure message.
    for (const chmon::measfile::BlerSeries& s : chmon::measfile::kBlerSeries)
      ExpectSeriesNear(w.BLERData.*s.member, r.BLERData.*s.member, 5e-5, s.name);
    EXPECT_EQ(w.BLERData.channel_info, r.BLERData.channel_info);
    // bps_per_int holds eight slots; the reader refuses a ninth line (see nine_bps_per_int).
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.BLERData.bps_per_int[i], r.BLERData.bps_per_int[i]) << i;
    EXPECT_NEAR(w.BLERData.total_BLER, r.BLERData.total_BLER, 5e-5);
    EXPECT_EQ(w.BLERData.effective_bps, r.BLERData.effective_bps);
  }
  if (w.type == chmon::FLR_STATS_MEASURE) {
    EXPECT_EQ(w.totalRxSACK, r.totalRxSACK);
    EXPECT_EQ(w.totalLostSACK, r.totalLostSACK);
    // The lost ratio is compared with a coarser tolerance, 5e-3, than the series below it.
    EXPECT_NEAR(w.totalSACKlostRatio, r.totalSACKlostRatio, 5e-3);
    ExpectSeriesNear(w.lostSOF, r.lostSOF, 5e-5, "lostSOF");
    ExpectSeriesNear(w.lostSACK, r.lostSACK, 5e-5, "lostSACK");
    ExpectSeriesNear(w.estimatedLostSACK, r.estimatedLostSACK, 5e-5, "estimatedLostSACK");
  }
  if (w.type == chmon::AMAP_MEASURE) {
    EXPECT_EQ(w.nDisabledCarriers, r.nDisabledCarriers);
    ExpectPointsNear(w.disabledCarriers, r.disabledCarriers, 5e-5);
  }
  if (w.type == chmon::SNIFFER_MEASURE) {
    EXPECT_EQ(w.snifferData.SOFRobo, r.snifferData.SOFRobo);
    EXPECT_EQ(w.snifferData.FLAVRobo, r.snifferData.FLAVRobo);
    EXPECT_EQ(w.snifferData.SOFNonRobo, r.snifferData.SOFNonRobo);
    EXPECT_EQ(w.snifferData.FLAVNonRobo, r.snifferData.FLAVNonRobo);
    EXPECT_EQ(w.SecRecv, r.SecRecv);
  }
  if (w.type == chmon::OVERVIEW_MEASURE) {
    EXPECT_EQ(w.channel_BLER, r.channel_BLER);
    EXPECT_EQ(w.channel_payloadLengthMean, r.channel_payloadLengthMean);
    EXPECT_EQ(w.remoteMac_BPS, r.remoteMac_BPS);
    EXPECT_EQ(w.remoteMac_cleanBPS, r.remoteMac_cleanBPS);
    EXPECT_EQ(w.remoteMac_pbo_tx_current, r.remoteMac_pbo_tx_current);
    EXPECT_EQ(w.remoteMac_isHPAV20, r.remoteMac_isHPAV20);
    EXPECT_EQ(w.channel_NFrames, r.channel_NFrames);
    EXPECT_EQ(w.channel_NFramesPerBeacon, r.channel_NFramesPerBeacon);
    // Each of the eight interval blocks is compared field by field, with the index streamed into
    // any failure message.
    for (int i = 0; i < 8; ++i) {
      const chmon::tS_RemoteMacIntervalInfo& a = w.remoteMacIntervalInfo[i];
      const chmon::tS_RemoteMacIntervalInfo& b = r.remoteMacIntervalInfo[i];
      EXPECT_EQ(a.TMI, b.TMI) << i;
      EXPECT_EQ(a.isDefaultTMI, b.isDefaultTMI) << i;
      EXPECT_EQ(a.TMIBPS, b.TMIBPS) << i;
      EXPECT_EQ(a.n_segments_ok, b.n_segments_ok) << i;
      EXPECT_EQ(a.n_segments_nok, b.n_segments_nok) << i;
      EXPECT_EQ(a.kbps, b.kbps) << i;
      EXPECT_EQ(a.bler, b.bler) << i;
      EXPECT_EQ(a.fl_mean, b.fl_mean) << i;
      EXPECT_EQ(a.interval_length, b.interval_length) << i;
      EXPECT_EQ(a.isSpotBeamformed, b.isSpotBeamformed) << i;
    }
  }
}

// With CHMON_UPDATE_GOLDEN set in the environment, each golden file is rewritten from the current
// writer before the comparison, so that run passes by construction. When it is unset, the writer
// must reproduce the stored bytes.
TEST_F(ChmonMeasCsv, WritesTheGoldenFileOfEveryKind) {
  const bool update = std::getenv("CHMON_UPDATE_GOLDEN") != nullptr;
  for (const NamedRecord& n : GoldenRecords()) {
    SCOPED_TRACE(n.name);
    std::string path = testsupport::DataPath(std::string("chmon/") + n.name + ".csv");
    std::string written = Csv(n.make());
    // The temporary ofstream writes and closes at the end of the statement, so ReadFile on the
    // next line sees the complete file.
    if (update) std::ofstream(path, std::ios::binary) << written;
    EXPECT_EQ(testsupport::ReadFile(path), written);
  }
}

// The whole record line by line: MC right after type, the auth_node element among the key;value
// lines, max_freq with six decimals and each point with four.
TEST_F(ChmonMeasCsv, VyraSnrLinesInOrder) {
  EXPECT_EQ(Csv(VyraSnr()),
            "type;SNR_MEASURE\nMC;00:0b:3b:4c:5d:6e\nrx_gain;-12\n<auth_node>00:0b:3b:01:02:03</auth_node>\n"
            "date;14:03:09; 07/25/26\nchip_id;HVTK7A\ninterval;3\npath;1\nmax_freq;28.057617\nSNRType;1\n"
            "val;1.8066;31.2500\nval;4.2480;28.7500\nval;6.6895;26.2500\nval;9.1309;23.7500\n");
}

// find returning 0 means the record begins with these two lines: a sniffer record puts auth_node
// directly after type, with no MC line before it.
TEST_F(ChmonMeasCsv, SnifferRecordHasAuthNodeRightAfterType) {
  std::string csv = Csv(VyraSniffer());
  EXPECT_EQ(0u, csv.find("type;SNIFFER_MEASURE\n<auth_node>00:0b:3b:01:02:03</auth_node>\n"));
}

// A single record read back sets end, since nothing follows it in the text.
TEST_F(ChmonMeasCsv, RoundTripKeepsEveryFieldTheFormCarries) {
  for (const NamedRecord& n : GoldenRecords()) {
    SCOPED_TRACE(n.name);
    tS_MeasData w = n.make();
    tS_MeasData r;
    std::string error;
    bool end = false;
    ASSERT_TRUE(Read(Csv(w), r, error, &end)) << error;
    EXPECT_TRUE(end);
    ExpectCsvFieldsEqual(w, r);
  }
}

// Three records are written back to back into one file and read through one stream, in the same
// way a recording holds them.
TEST_F(ChmonMeasCsv, SequenceFileYieldsRecordsInOrder) {
  std::string path = m_dir.file("rec.seq");
  FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, out);
  const tS_MeasData records[] = {VyraSnr(), VyraBler(), PensaSnrMx()};
  for (const tS_MeasData& r : records) ASSERT_TRUE(chmon::SaveMeasToCsvFile(out, r));
  std::fclose(out);

  FILE* in = std::fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, in);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    tS_MeasData r;
    long seconds = 0;
    // end starts true, so the check below sees the reader clear it for the first two records.
    bool end = true;
    std::string error;
    ASSERT_TRUE(chmon::readCSVFile(in, r, seconds, end, error)) << error;
    EXPECT_EQ(i == 2, end);
    // Every record carries the pinned date line, so seconds is 14*3600 + 3*60 + 9 = 50589 each
    // time.
    EXPECT_EQ(14 * 3600 + 3 * 60 + 9, seconds);
    ExpectCsvFieldsEqual(records[i], r);
    if (i < 2) {
      // Left at the next record's type line.
      long at = std::ftell(in);
      // The sixth byte stays zero, so the five bytes read form a terminated string for
      // EXPECT_STREQ.
      char head[6] = {};
      ASSERT_EQ(5u, std::fread(head, 1, 5, in));
      EXPECT_STREQ("type;", head);
      // Returning to the saved position undoes the peek, so the next readCSVFile starts at that
      // type line; reading a record must stop before it consumes the next record's type line.
      std::fseek(in, at, SEEK_SET);
    }
  }
  std::fclose(in);
}

// The values of the point and series lines are written as printf's "%.4f" writes them in the C locale:
// ties and values just off them, signed zeros, the widest and the not-a-number values (a line too long
// for the form keeps its first 62 characters and its line end).
TEST_F(ChmonMeasCsv, ValuesAreWrittenAsPrintfWritesThem) {
  // Each value v goes into an SNR point (v, -v) and into a lostSOF entry. The expected lines are
  // made with the same "%.4f" format, so whatever printf prints for each value, ties, signed zeros
  // and NaN signs included, is what the writer must print.
  const double values[] = {0.0,     -0.0,   0.00005, -0.00005, 0.00015,  2.5e-5, 1.23445,  -1.23445, 0.1,
                           1e-300,  -1e-300, 12345.67895, 4503599627370495.5, 1e20, -1e22, 1.7976931348623157e308,
                           std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  tS_MeasData snr = VyraSnr();
  snr.values.clear();
  tS_MeasData flr;
  flr.type = chmon::FLR_STATS_MEASURE;
  flr.family = chmon::kFamilyVyra;
  std::vector<std::string> points, series;
  for (double v : values) {
    snr.values.push_back({v, -v});
    flr.lostSOF.push_back(v);
    // Expected point line for v. For -1e22 it is
    // "val;-10000000000000000000000.0000;10000000000000000000000.0000\n", 63 bytes, which stays
    // whole.
    std::string point = chmon::measfile::Format("val;%.4f;%.4f\n", v, -v);
    // A line of 64 bytes or more becomes its first 62 characters plus '\n', 63 bytes in all; the
    // largest finite value, whose integer part alone runs to 309 digits, is cut this way.
    if (point.size() >= 64) point = point.substr(0, 62) + "\n";
    points.push_back(point);
    std::string line = chmon::measfile::Format("lostSOF;%.4f\n", v);
    if (line.size() >= 64) line = line.substr(0, 62) + "\n";
    series.push_back(line);
  }
  // Writes r into a memory stream and keeps, in file order, the lines that start with key.
  const auto linesOf = [&](const tS_MeasData& r, const char* key) {
    char* text = nullptr;
    size_t size = 0;
    // open_memstream allocates and grows text; after fclose, text and size hold the bytes written,
    // and the caller frees text.
    FILE* out = open_memstream(&text, &size);
    EXPECT_TRUE(chmon::SaveMeasToCsvFile(out, r));
    std::fclose(out);
    std::vector<std::string> lines;
    std::istringstream in(std::string(text, size));
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) lines.push_back(line + "\n");
    std::free(text);
    return lines;
  };
  // Comparing whole vectors also checks that exactly one line is written per value, in order.
  EXPECT_EQ(linesOf(snr, "val;"), points);
  EXPECT_EQ(linesOf(flr, "lostSOF;"), series);
}

// Texts as an adapter (or a file read earlier) may hand them over, and what the file holds for each:
// control bytes and malformed UTF-8 become '?' as in the XML form; the separator, the auth_node
// markers and quotes become '?'; keys the reader finds without a separator are broken in the
// auth_node text; well-formed UTF-8 stays.
struct HostileText {
  // MC text handed to the writer.
  const char* mc;
  const char* mc_read;  // what the reader gives back (its first 17 characters)
  // auth_node text handed to the writer. It is not compared after reading, but it must not turn
  // into a line of its own, or the reader would find extra keys or points.
  const char* auth_node;
};
const HostileText kHostileTexts[] = {
    {"type;SNR_MEASURE", "type?SNR_MEASURE", "type;AMAP_MEASURE"},
    {"a\nb\rc\x01\x1f\x7f""d", "a?b?c???d", "x\ny\r\nval;1;2"},
    {"\xff\xfe\xc3\x28\xe2\x82", "??" "?(??", "\xc0\xaf\xed\xa0\x80"},  // invalid, cut short, overlong, surrogate
    {"\xc3\xa9t\xc3\xa9;date;1", "\xc3\xa9t\xc3\xa9?date?1", "</auth_node>MC;0"},
    {"\"quoted;\"", "?quoted??", "\"MC\";val;AMAP;disabledCarriers;band;chip_id;HVTK7A"},
    {"", "", ""},
};

// Every kind of record written with hostile texts, one after another into one sequence file: the
// reader finds exactly the records that were written, with their fields and the texts as written.
TEST_F(ChmonMeasCsv, HostileTextsReadBackAsWritten) {
  // Every kind is written with every hostile row, row by row, into one sequence file, so
  // written[i] belongs to row i / N and kind i % N, N being the number of golden kinds.
  std::string path = m_dir.file("hostile.seq");
  FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, out);
  std::vector<tS_MeasData> written;
  for (const HostileText& h : kHostileTexts) {
    for (const NamedRecord& n : GoldenRecords()) {
      tS_MeasData w = n.make();
      w.MC = h.mc;
      w.auth_node = h.auth_node;
      ASSERT_TRUE(chmon::SaveMeasToCsvFile(out, w));
      written.push_back(w);
    }
  }
  std::fclose(out);

  std::string bytes = testsupport::ReadFile(path);
  // The raw bytes are checked before reading: nothing below 0x20 except '\n', no 0x7F, and each
  // byte from 0x80 up must start a well-formed UTF-8 sequence.
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    ASSERT_TRUE(c >= 0x20 || c == '\n') << "control byte " << int(c) << " at " << i;
    ASSERT_NE(c, 0x7F);
    if (c >= 0x80) {
      // Utf8SequenceLength gives the length of the sequence starting at i, or 0 when it is
      // malformed. Adding n - 1 (the loop adds one more) moves past its continuation bytes.
      size_t n = chmon::measfile::Utf8SequenceLength(bytes, i);
      ASSERT_NE(n, 0u) << "malformed UTF-8 at " << i;
      i += n - 1;
    }
  }

  FILE* in = std::fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, in);
  size_t read = 0;
  bool end = false;
  // The reader sets end once the record it returns is the last one, which ends the loop.
  while (!end) {
    tS_MeasData r;
    long seconds = 0;
    std::string error;
    ASSERT_TRUE(chmon::readCSVFile(in, r, seconds, end, error)) << error << " after " << read << " records";
    // Guards the index into written before it is used below.
    ASSERT_LT(read, written.size()) << "more records read than written";
    const tS_MeasData& w = written[read];
    // With N golden kinds, record N + 2 was written with row 1 and kind 2, so the row is read / N
    // and the kind is read % N.
    const HostileText& h = kHostileTexts[read / GoldenRecords().size()];
    SCOPED_TRACE(std::to_string(read) + " " + GoldenRecords()[read % GoldenRecords().size()].name);
    tS_MeasData expect = w;
    // Only MC is expected to change, to its cleaned 17-character form; every other field the form
    // carries must come back as written.
    expect.MC = h.mc_read;
    ExpectCsvFieldsEqual(expect, r);
    ++read;
  }
  std::fclose(in);
  // Catches a file whose reader reports end before all written records have been read.
  EXPECT_EQ(written.size(), read);
}

// The same file through Python's csv module (semicolon-separated, strict UTF-8): one row per line,
// as many type rows as records written, and the MC texts as the reader above gives them.
TEST_F(ChmonMeasCsv, HostileTextsReadBackThroughPythonsCsvModule) {
  // Skips rather than fails where no python3 with its csv module is available.
  if (std::system("python3 -c 'import csv' > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 with its csv module";
  std::string path = m_dir.file("hostile.csv");
  FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, out);
  size_t records = 0;
  std::string expected_mc;
  for (const HostileText& h : kHostileTexts) {
    for (const NamedRecord& n : GoldenRecords()) {
      tS_MeasData w = n.make();
      w.MC = h.mc;
      w.auth_node = h.auth_node;
      ASSERT_TRUE(chmon::SaveMeasToCsvFile(out, w));
      ++records;
      // Only kinds with an MC line add to the expected output, bracketed so that an empty MC still
      // shows as "[]".
      if (chmon::measfile::HasMC(w.type)) expected_mc += std::string("[") + h.mc_read + "]\n";
    }
  }
  std::fclose(out);
  std::string script = m_dir.file("read.py");
  // The script counts csv rows, type rows and MC rows. raw splits on '\n', so a file ending in
  // '\n' gives one empty element more than it has lines, hence len(raw) - 1. The csv module treats
  // '"' as a quote that can span lines, so a stray quote could merge rows and break the count.
  // Strict decoding makes malformed UTF-8 raise, so the script exits with a nonzero status.
  std::ofstream(script) << "import csv, sys\n"
                           "lines = 0\n"
                           "types = 0\n"
                           "mcs = []\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:\n"
                           "    raw = f.read().split('\\n')\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8', errors='strict') as f:\n"
                           "    for row in csv.reader(f, delimiter=';'):\n"
                           "        lines += 1\n"
                           "        if row and row[0] == 'type':\n"
                           "            types += 1\n"
                           "        if row and row[0] == 'MC':\n"
                           "            mcs.append('[' + ';'.join(row[1:])[:17] + ']')\n"
                           "print(types)\n"
                           "print(lines == len(raw) - 1)\n"
                           "for m in mcs:\n"
                           "    print(m)\n";
  std::string result = m_dir.file("result.txt");
  // PYTHONIOENCODING makes print write UTF-8 whatever the environment's locale, so well-formed MC
  // bytes come out as written. A nonzero exit, for example from a decoding error, fails the
  // assertion.
  ASSERT_EQ(0, std::system(("PYTHONIOENCODING=utf-8 python3 '" + script + "' '" + path + "' > '" + result + "'").c_str()));
  // The expected output is the record count, the line check's True and the bracketed MC lines, in
  // that order.
  EXPECT_EQ(std::to_string(records) + "\nTrue\n" + expected_mc, testsupport::ReadFile(result));
}

// Writes every kind in the C locale first; then, in a German locale, the bytes must be the same
// and must read back.
TEST_F(ChmonMeasCsv, GermanLocaleWritesAndReadsTheSameBytes) {
  std::vector<std::string> c_locale;
  for (const NamedRecord& n : GoldenRecords()) c_locale.push_back(Csv(n.make()));
  // Checked before the possible skip, so the C-locale run is asserted even where no German locale
  // exists.
  EXPECT_NE(c_locale[0].find("max_freq;28.057617\n"), std::string::npos);  // the C-locale path

  // UseGermanLocale returns an empty string once the locale is set, and otherwise the reason it
  // could not be set.
  std::string why = UseGermanLocale(m_dir);
  if (!why.empty()) GTEST_SKIP() << "German-locale part skipped (" << why << "); the C-locale path was checked";
  for (size_t i = 0; i < GoldenRecords().size(); ++i) {
    const NamedRecord& n = GoldenRecords()[i];
    SCOPED_TRACE(n.name);
    tS_MeasData w = n.make();
    std::string german = Csv(w);
    // In a German locale printf writes a decimal comma, so equal bytes show that the writer's
    // number format does not follow the process locale.
    EXPECT_EQ(c_locale[i], german);
    tS_MeasData r;
    std::string error;
    ASSERT_TRUE(Read(german, r, error)) << error;
    ExpectCsvFieldsEqual(w, r);
  }
}

// Every '\n' becomes "\r\n"; both records must read, with end set only after the second.
TEST_F(ChmonMeasCsv, CrLfLinesRead) {
  std::string csv = Csv(VyraBler()) + Csv(VyraSnr());
  std::string crlf;
  for (char c : csv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  FILE* f = fmemopen(const_cast<char*>(crlf.data()), crlf.size(), "r");
  tS_MeasData a;
  tS_MeasData b;
  long seconds = 0;
  bool end = false;
  std::string error;
  ASSERT_TRUE(chmon::readCSVFile(f, a, seconds, end, error)) << error;
  EXPECT_FALSE(end);
  ASSERT_TRUE(chmon::readCSVFile(f, b, seconds, end, error)) << error;
  EXPECT_TRUE(end);
  std::fclose(f);
  ExpectCsvFieldsEqual(VyraBler(), a);
  ExpectCsvFieldsEqual(VyraSnr(), b);
}

// The writer keeps HVTK7C as written, but the reader maps it to HVTK3A and so to the Pensa family.
TEST_F(ChmonMeasCsv, ChipHvtk7cReadsBackAsK3) {
  tS_MeasData w = VyraSnr();
  w.chip_id = chmon::kChipHVTK7C;
  std::string csv = Csv(w);
  EXPECT_NE(csv.find("chip_id;HVTK7C\n"), std::string::npos);
  tS_MeasData r;
  std::string error;
  ASSERT_TRUE(Read(csv, r, error)) << error;
  EXPECT_EQ(chmon::kChipHVTK3A, r.chip_id);
  EXPECT_EQ(chmon::kFamilyPensa, r.family);
}

// The writer writes no band line, but the reader takes one when it finds one.
TEST_F(ChmonMeasCsv, BandLineIsReadWhenPresent) {
  tS_MeasData r;
  std::string error;
  ASSERT_TRUE(Read("type;SNR_MEASURE\nband;MX\n", r, error)) << error;
  EXPECT_EQ(chmon::MX, r.band);
}

// For a type value that names no kind, the write reports failure and leaves the stream empty.
TEST_F(ChmonMeasCsv, RecordOfUnknownTypeWritesNothing) {
  tS_MeasData r;
  r.type = static_cast<chmon::ChannelMeasureType>(40);
  EXPECT_EQ("", WriteToString([&](FILE* f) { EXPECT_FALSE(chmon::SaveMeasToCsvFile(f, r)); }));
}

// MC is 80 characters plus an embedded newline and a fake point line, and the only point's x
// prints with 41 digits before the decimal point, so two lines exceed the form.
TEST_F(ChmonMeasCsv, OverlongLinesAreCutButKeepTheirLineEnd) {
  tS_MeasData w = VyraSnr();
  w.MC = std::string(80, 'm') + "\nval;1;2";
  w.values = {{1e40, 2}};
  std::string csv = Csv(w);
  size_t start = 0;
  while (start < csv.size()) {
    size_t nl = csv.find('\n', start);
    ASSERT_NE(std::string::npos, nl);
    // Each line, without its '\n', is at most 63 characters; any failure prints the line.
    EXPECT_LE(nl - start, 63u) << csv.substr(start, nl - start);
    start = nl + 1;
  }
  // The cut MC line keeps its line end, so the next key still starts a line of its own.
  EXPECT_NE(csv.find("\nrx_gain;-12\n"), std::string::npos);  // the next line is intact
}

// A line longer than the form's 63 characters is not read in pieces (its tail passed for a line of its
// own, even for the "type;" line of a record never written): the file is refused. 63 characters, with
// either line end, are a line.
TEST_F(ChmonMeasCsv, LineLongerThan63IsRefused) {
  struct Case {
    std::string line;
    bool ok;
  };
  // point is 11 characters, so 52 spaces make a 63-character line. With a CR after it the line is
  // 64 bytes but still 63 characters, since CR LF ends a line.
  const std::string point = "val;1.5;2.5";
  // Refused cases: one more space (64 characters); a point placed behind 63 leading characters,
  // where a reader taking 63 at a time would see it as a line; and a long point whose end holds a
  // type key.
  const Case cases[] = {
      {point + std::string(63 - point.size(), ' '), true},
      {point + std::string(63 - point.size(), ' ') + "\r", true},
      {point + std::string(64 - point.size(), ' '), false},
      {"x" + std::string(62, ' ') + point, false},
      {"val;1.5;" + std::string(60, '0') + "2.5type;FFT_MEASURE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    tS_MeasData r;
    std::string error;
    // Each line sits between a type line and "val;3;4", so an accepted line yields two points: its
    // own and that one.
    EXPECT_EQ(Read("type;SNR_MEASURE\n" + c.line + "\nval;3;4\n", r, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(r.values.size(), 2u);
    } else {
      // A refused file reports only this fixed message.
      EXPECT_EQ(error, "Line longer than 63 characters: not a measurement file");
    }
  }
}

// name becomes the instance's test name; error is the exact text expected, empty when there is
// none.
struct CsvCase {
  const char* name;
  const char* text;
  bool ok;
  const char* error;
};

class ChmonMeasCsvCases : public ChmonMeasCsv, public ::testing::WithParamInterface<CsvCase> {};

// error is compared even on success, so an accepted case must leave it empty.
TEST_P(ChmonMeasCsvCases, ReadsWithTheExpectedOutcome) {
  const CsvCase& c = GetParam();
  tS_MeasData r;
  std::string error;
  EXPECT_EQ(c.ok, Read(c.text, r, error));
  EXPECT_EQ(c.error, error);
}

// Nine bps_per_int lines, one more than the eight slots.
const char kNineBpsPerInt[] =
    "type;BLER_MEASURE\nbps_per_int;1\nbps_per_int;1\nbps_per_int;1\nbps_per_int;1\nbps_per_int;1\n"
    "bps_per_int;1\nbps_per_int;1\nbps_per_int;1\nbps_per_int;1\n";

// Each case reads a single record from text. missing_records lines are skipped even when their
// value would read as a point, but a file holding only them still has no type line and fails.
const CsvCase kCsvCases[] = {
    {"empty_file", "", false, "File empty or No type label found at beginning"},
    {"first_line_without_type", "MC;00:0b:3b:4c:5d:6e\ntype;SNR_MEASURE\n", false,
     "File empty or No type label found at beginning"},
    {"unknown_type_name", "type;NOT_A_MEASURE\n", false, "Unknown 'type'"},
    {"nine_bps_per_int", kNineBpsPerInt, false, "Error found more than 8 bps_per_int labels"},
    {"bps_per_int_not_number", "type;BLER_MEASURE\nbps_per_int;many\n", false, "Could not read 'bps_per_int' value"},
    {"bler_series_not_number", "type;BLER_MEASURE\neoiNbAllBlocks;-x\n", false,
     "Could not read 'eoiNbAllBlocks x' value"},
    {"channel_info_without_value", "type;BLER_MEASURE\nchannel_info;\n", false, "Could not read 'channel_info;'"},
    {"rx_gain_not_number", "type;SNR_MEASURE\nrx_gain;high\n", false, "Could not read 'rx_gain;'"},
    {"max_freq_decimal_comma", "type;SNR_MEASURE\nmax_freq;28,5\n", false, "Could not read 'max_freq;'"},
    {"flr_ratio_not_number", "type;FLR_STATS_MEASURE\ntotalLostSACKRatio;%\n", false,
     "Could not read 'totalLostSACKRatio;'"},
    {"overview_key_not_number", "type;OVERVIEW_MEASURE\nremoteMacIntervalInfo7_kbps;k\n", false,
     "Could not read 'remoteMacIntervalInfo7_kbps;'"},
    {"sniffer_counter_not_number", "type;SNIFFER_MEASURE\nSecRecv;now\n", false, "Could not read 'SecRecv;'"},
    {"val_with_three_coordinates", "type;SNR_MEASURE\nval;1;2;3\n", false, "Found more than 2 coordinates for 'val'"},
    {"val_without_coordinates", "type;SNR_MEASURE\nval\n", false, "Coordinate 'x' not found"},
    {"val_without_y", "type;SNR_MEASURE\nval;1\n", false, "Coordinate 'y' not found"},
    {"val_x_not_number", "type;SNR_MEASURE\nval;a;1\n", false, "Could not read 'x' value"},
    {"amap_point_y_not_number", "type;AMAP_MEASURE\nAMAP;1;b\n", false, "Could not read 'y' value"},
    {"unknown_keys_skipped", "type;SNR_MEASURE\nfoo;bar\n<auth_node>x</auth_node>\n\n", true, ""},
    // The counts of records a recording left out: skipped wherever they stand, also before the first
    // record and whatever follows the key (a value that reads as a point is no point).
    {"missing_records_before_the_first_record", "missing_records;2\nmissing_records;3\ntype;SNR_MEASURE\nval;1;2\n",
     true, ""},
    {"missing_records_without_count", "type;SNR_MEASURE\nmissing_records;\nmissing_records\n", true, ""},
    {"missing_records_count_not_a_number", "type;SNR_MEASURE\nmissing_records;many;val;1;2;3\n", true, ""},
    {"missing_records_only", "missing_records;5\n", false, "File empty or No type label found at beginning"},
    {"missing_records_then_no_type", "missing_records;5\nMC;00:0b:3b:4c:5d:6e\n", false,
     "File empty or No type label found at beginning"},
    {"date_without_colons", "type;SNR_MEASURE\ndate;garbage\n", true, ""},
};

// The generator uses each case's name as its test name, so names must be unique and made of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Files, ChmonMeasCsvCases, ::testing::ValuesIn(kCsvCases),
                         [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

// A null stream is reported with an error text rather than read.
TEST_F(ChmonMeasCsv, NoFileIsReported) {
  tS_MeasData r;
  long seconds = 0;
  bool end = false;
  std::string error;
  EXPECT_FALSE(chmon::readCSVFile(nullptr, r, seconds, end, error));
  EXPECT_EQ("Could not open file", error);
}

}  // namespace
