// XML measurement files: golden documents per measurement kind, write/read round trips, an
// independent well-formedness check, a German locale, and malformed documents.
#include "files/meas_xml_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "files/meas_file_common.h"
#include "meas_file_test_records.h"

namespace {

using namespace chmon_test;
using chmon::tS_MeasData;

// Fixture for the XML tests: it pins the clock for the date element, restores the C locale after
// each test, and writes documents into a scratch directory, since readXMLfile takes a path.
class ChmonMeasXml : public ::testing::Test {
 protected:
  void SetUp() override {
    std::tm t = FixedTime();
    chmon::measfile::SetFixedTimeForTesting(&t);
  }
  void TearDown() override {
    chmon::measfile::SetFixedTimeForTesting(nullptr);
    std::setlocale(LC_ALL, "C");
  }
  // Writes one record as a document whose root is named by the third argument, "meas" here.
  static std::string Xml(const tS_MeasData& r) {
    return WriteToString([&](FILE* f) { EXPECT_TRUE(chmon::SaveMeasToFile(f, r, "meas")); });
  }
  // Binary mode keeps the bytes as given, CR LF included; the path is returned for readXMLfile.
  std::string WriteFile(const std::string& name, const std::string& content) {
    std::string path = m_dir.file(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  testsupport::ScratchDir m_dir;
};

// Fields the XML form carries (the sniffer counters, overview block, generation and auth_node are
// not read back; MC is absent from sniffer records).
void ExpectXmlFieldsEqual(const tS_MeasData& w, const tS_MeasData& r) {
  // Unlike the line form, the XML form carries band, so it must come back as written.
  EXPECT_EQ(w.band, r.band);
  EXPECT_EQ(w.type, r.type);
  // A kind that writes no MC reads back with the reader's default, "Unknown MAC".
  EXPECT_EQ(chmon::measfile::HasMC(w.type) ? w.MC : "Unknown MAC", r.MC);
  EXPECT_EQ(ReadBackChip(w.chip_id), r.chip_id);
  EXPECT_EQ(ReadBackChip(w.chip_id) == chmon::kChipHVTK3A ? chmon::kFamilyPensa : chmon::kFamilyVyra, r.family);
  if (chmon::measfile::HasRxGain(w.type)) {
    EXPECT_EQ(w.rx_gain, r.rx_gain);
  }
  if (chmon::measfile::HasInterval(w.family, w.type)) {
    EXPECT_EQ(w.interval, r.interval);
    // max_freq is written with four decimals (28.0576), so the tolerance is 5e-5 here, not the
    // 5e-7 of the line form.
    EXPECT_NEAR(w.max_freq, r.max_freq, 5e-5);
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
  // A kind without an SNRType element reads back as SNR_TYPE_UNKNOWN.
  EXPECT_EQ(chmon::measfile::HasSNRType(w.family, w.type) ? w.SNRType : chmon::SNR_TYPE_UNKNOWN, r.SNRType);
  if (chmon::measfile::HasValues(w.type) || w.type == chmon::AMAP_MEASURE) ExpectPointsNear(w.values, r.values, 5e-5);
  if (w.type == chmon::BLER_MEASURE) {
    for (const chmon::measfile::BlerSeries& s : chmon::measfile::kBlerSeries)
      ExpectSeriesNear(w.BLERData.*s.member, r.BLERData.*s.member, 5e-5, s.name);
    EXPECT_EQ(w.BLERData.channel_info, r.BLERData.channel_info);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w.BLERData.bps_per_int[i], r.BLERData.bps_per_int[i]) << i;
    EXPECT_NEAR(w.BLERData.total_BLER, r.BLERData.total_BLER, 5e-5);
    EXPECT_EQ(w.BLERData.effective_bps, r.BLERData.effective_bps);
  }
  if (w.type == chmon::FLR_STATS_MEASURE) {
    EXPECT_EQ(w.totalRxSACK, r.totalRxSACK);
    EXPECT_EQ(w.totalLostSACK, r.totalLostSACK);
    EXPECT_NEAR(w.totalSACKlostRatio, r.totalSACKlostRatio, 5e-3);
    ExpectSeriesNear(w.lostSOF, r.lostSOF, 5e-5, "lostSOF");
    ExpectSeriesNear(w.lostSACK, r.lostSACK, 5e-5, "lostSACK");
    ExpectSeriesNear(w.estimatedLostSACK, r.estimatedLostSACK, 5e-5, "estimatedLostSACK");
  }
  if (w.type == chmon::AMAP_MEASURE) {
    EXPECT_EQ(w.nDisabledCarriers, r.nDisabledCarriers);
    ExpectPointsNear(w.disabledCarriers, r.disabledCarriers, 5e-5);
  }
}

// Kinds the XML reader reads back (it refuses the sniffer's type name).
bool XmlReadable(const tS_MeasData& r) { return r.type != chmon::SNIFFER_MEASURE; }

// As with the CSV goldens, CHMON_UPDATE_GOLDEN rewrites each .mea file before the comparison;
// otherwise the writer must match the stored bytes.
TEST_F(ChmonMeasXml, WritesTheGoldenDocumentOfEveryKind) {
  const bool update = std::getenv("CHMON_UPDATE_GOLDEN") != nullptr;
  for (const NamedRecord& n : GoldenRecords()) {
    SCOPED_TRACE(n.name);
    std::string path = testsupport::DataPath(std::string("chmon/") + n.name + ".mea");
    std::string written = Xml(n.make());
    if (update) std::ofstream(path, std::ios::binary) << written;
    EXPECT_EQ(testsupport::ReadFile(path), written);
  }
}

// Vyra SNR is checked in full; the Pensa MX record must carry its band right before type and lack
// the elements written only for Vyra.
TEST_F(ChmonMeasXml, VyraAndPensaSnrHaveTheirLinesInOrder) {
  EXPECT_EQ(Xml(VyraSnr()),
            "<meas>\n<band>HPAV</band>\n<type>SNR_MEASURE</type>\n<MC>00:0b:3b:4c:5d:6e</MC>\n"
            "<rx_gain>-12</rx_gain>\n<auth_node>00:0b:3b:01:02:03</auth_node>\n"
            "<date>14:03:09; 07/25/26</date>\n<chip_id>HVTK7A</chip_id>\n<interval>3</interval>\n"
            "<path>1</path>\n<max_freq>28.0576</max_freq>\n<SNRType>1</SNRType>\n"
            "<val x=\"1.8066\" y=\"31.2500\"/>\n<val x=\"4.2480\" y=\"28.7500\"/>\n"
            "<val x=\"6.6895\" y=\"26.2500\"/>\n<val x=\"9.1309\" y=\"23.7500\"/>\n</meas>\n");
  std::string pensa = Xml(PensaSnrMx());
  EXPECT_NE(pensa.find("<band>MX</band>\n<type>SNR_MEASURE</type>\n"), std::string::npos);
  for (const char* absent : {"<interval>", "<path>", "<max_freq>", "<SNRType>"})
    EXPECT_EQ(pensa.find(absent), std::string::npos) << absent;
}

TEST_F(ChmonMeasXml, RoundTripKeepsEveryFieldTheFormCarries) {
  for (const NamedRecord& n : GoldenRecords()) {
    SCOPED_TRACE(n.name);
    tS_MeasData w = n.make();
    std::string path = WriteFile(std::string(n.name) + ".mea", Xml(w));
    tS_MeasData r;
    std::string error;
    bool ok = chmon::readXMLfile(path, r, error);
    // Sniffer documents are written but not read: the reader returns false and leaves error empty.
    if (!XmlReadable(w)) {
      EXPECT_FALSE(ok);
      EXPECT_EQ("", error);
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ("", error);
    ExpectXmlFieldsEqual(w, r);
  }
}

TEST_F(ChmonMeasXml, WrittenDocumentsAreWellFormedToAnIndependentParser) {
  // Skips when xmllint is missing. Besides each kind, one record has an MC holding markup, control
  // bytes and malformed UTF-8, and an auth_node holding a CDATA end marker and a closing tag;
  // xmllint exits with 0 only for a well-formed document.
  if (std::system("xmllint --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  std::vector<tS_MeasData> records;
  for (const NamedRecord& n : GoldenRecords()) records.push_back(n.make());
  tS_MeasData hostile = VyraSnr();
  hostile.MC = "<a & \"b\" 'c'>\x01\x1f\xff\xc3\xa9";
  hostile.auth_node = "]]></auth_node><x>";
  records.push_back(hostile);
  for (size_t i = 0; i < records.size(); ++i) {
    std::string path = WriteFile("doc" + std::to_string(i) + ".mea", Xml(records[i]));
    // The file's content is printed with any failure.
    EXPECT_EQ(0, std::system(("xmllint --noout '" + path + "'").c_str())) << testsupport::ReadFile(path);
  }
}

// All five markup characters in MC are written as entity references and read back to the original
// text.
TEST_F(ChmonMeasXml, MarkupInTextsIsEscapedAndReadBack) {
  tS_MeasData w = VyraSnr();
  w.MC = "a<b>&\"c\"'d'";
  std::string xml = Xml(w);
  EXPECT_NE(xml.find("<MC>a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;</MC>\n"), std::string::npos);
  tS_MeasData r;
  std::string error;
  ASSERT_TRUE(chmon::readXMLfile(WriteFile("esc.mea", xml), r, error)) << error;
  EXPECT_EQ(w.MC, r.MC);
}

// Writes every kind in the C locale first; then, in a German locale, it requires the same bytes
// and reads back each kind the reader accepts.
TEST_F(ChmonMeasXml, GermanLocaleWritesAndReadsTheSameBytes) {
  std::vector<std::string> c_locale;
  for (const NamedRecord& n : GoldenRecords()) c_locale.push_back(Xml(n.make()));
  EXPECT_NE(c_locale[0].find("28.0576"), std::string::npos);  // the C-locale path

  std::string why = UseGermanLocale(m_dir);
  if (!why.empty()) GTEST_SKIP() << "German-locale part skipped (" << why << "); the C-locale path was checked";
  for (size_t i = 0; i < GoldenRecords().size(); ++i) {
    const NamedRecord& n = GoldenRecords()[i];
    SCOPED_TRACE(n.name);
    tS_MeasData w = n.make();
    std::string german = Xml(w);
    EXPECT_EQ(c_locale[i], german);
    if (!XmlReadable(w)) continue;
    tS_MeasData r;
    std::string error;
    ASSERT_TRUE(chmon::readXMLfile(WriteFile(std::string(n.name) + ".mea", german), r, error)) << error;
    ExpectXmlFieldsEqual(w, r);
  }
  // The probe runs after all writes and reads, so any locale the writer or reader sets for itself
  // must have been undone by then.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  EXPECT_STREQ("2,5", probe);  // the user's locale is left as it was
}

// Every '\n' becomes "\r\n" before the file is written; the document must still read with all its
// fields.
TEST_F(ChmonMeasXml, CrLfDocumentReads) {
  std::string xml = Xml(VyraBlRx());
  std::string crlf;
  for (char c : xml) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  tS_MeasData r;
  std::string error;
  ASSERT_TRUE(chmon::readXMLfile(WriteFile("crlf.mea", crlf), r, error)) << error;
  ExpectXmlFieldsEqual(VyraBlRx(), r);
}

// Unlike the CSV writer, the XML writer still produces a document for an unknown type, and Xml's
// EXPECT requires the write to report success; only the root, band and end are written.
TEST_F(ChmonMeasXml, RecordOfUnknownTypeGetsRootBandAndEndOnly) {
  tS_MeasData r;
  r.type = static_cast<chmon::ChannelMeasureType>(23);
  EXPECT_EQ("<meas>\n<band>HPAV</band>\n</meas>\n", Xml(r));
}

// The overview block is not written: no element name contains remoteMac, and the record ends right
// after chip_id.
TEST_F(ChmonMeasXml, OverviewRecordHasItsHeaderLinesOnly) {
  std::string xml = Xml(VyraOverview());
  EXPECT_EQ(xml.find("remoteMac"), std::string::npos);
  EXPECT_NE(xml.find("<chip_id>HVTK7A</chip_id>\n</meas>\n"), std::string::npos);
}

// parseXMLnode works on an already parsed element; seconds of the day come from the date element,
// 14*3600 + 3*60 + 9 = 50589.
TEST_F(ChmonMeasXml, SecondsOfTheDayComeFromTheDate) {
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(tinyxml2::XML_SUCCESS, doc.Parse("<meas><type>SNR_MEASURE</type><date>14:03:09; 07/25/26</date></meas>"));
  tS_MeasData r;
  long seconds = -1;
  std::string error;
  ASSERT_TRUE(chmon::parseXMLnode(doc.FirstChildElement(), r, seconds, error));
  EXPECT_EQ(14 * 3600 + 3 * 60 + 9, seconds);
}

// Documents that read with a given outcome: each named for what it tests.
struct XmlCase {
  // name becomes the test name; error is the exact expected text, empty when there is none.
  const char* name;
  const char* body;  // children of <meas>, or the whole document when it starts with '!'
  bool ok;
  const char* error;
};

class ChmonMeasXmlCases : public ChmonMeasXml, public ::testing::WithParamInterface<XmlCase> {};

TEST_P(ChmonMeasXmlCases, ReadsWithTheExpectedOutcome) {
  const XmlCase& c = GetParam();
  // "!" alone gives an empty document; any other body is wrapped in a meas root.
  std::string doc = c.body[0] == '!' ? std::string(c.body + 1) : "<meas>" + std::string(c.body) + "</meas>";
  tS_MeasData r;
  std::string error;
  EXPECT_EQ(c.ok, chmon::readXMLfile(WriteFile("case.mea", doc), r, error));
  // error is compared on success too, and an accepted document may still leave a message, as
  // nine_bps_per_int_goes_on does.
  EXPECT_EQ(c.error, error);
}

// Refused types (SNR_FILT, sniffer, empty) fail with no error text. Nine bps_per_int elements
// still read, leaving a warning in error. Elements valid only for other kinds, and a val nested
// below a direct child of the root, are skipped rather than parsed.
const XmlCase kXmlCases[] = {
    {"not_xml", "!this is not xml <", false, "Could not load XML file"},
    {"empty_file", "!", false, "Could not load XML file"},
    {"root_named_after_mac", "!<MAC_00-0b-3b-01-02-03><type>SNR_MEASURE</type></MAC_00-0b-3b-01-02-03>", false,
     "No meas label found"},
    {"root_not_meas", "!<measure><type>SNR_MEASURE</type></measure>", false, "No meas label found"},
    {"unclosed_root", "!<meas><type>SNR_MEASURE</type>", false, "Could not load XML file"},
    {"type_snr_filt_unread", "<type>SNR_FILT_MEASURE</type>", false, ""},
    {"type_sniffer_unread", "<type>SNIFFER_MEASURE</type>", false, ""},
    {"type_without_text", "<type/>", false, ""},
    {"path_not_number", "<type>SNR_MEASURE</type><path>one</path>", false, "Could not read 'path'"},
    {"interval_empty", "<type>SNR_MEASURE</type><interval></interval>", false, "Could not read 'interval'"},
    {"max_freq_comma", "<type>SNR_MEASURE</type><max_freq>28,05</max_freq>", false, "Could not read 'max_freq'"},
    {"rx_gain_trailing_text", "<type>SNR_MEASURE</type><rx_gain>12dB</rx_gain>", false, "Could not read 'rx_gain'"},
    {"bps_not_number", "<type>BL_RX_MEASURE</type><bps>x</bps>", false, "Could not read 'bps'"},
    {"val_without_x", "<type>SNR_MEASURE</type><val y=\"1\"/>", false, "Coordinate 'x' not found"},
    {"val_x_not_number", "<type>SNR_MEASURE</type><val x=\"a\" y=\"1\"/>", false, "Could not read 'x' value"},
    {"val_without_y", "<type>SNR_MEASURE</type><val x=\"1\"/>", false, "Coordinate 'y' not found"},
    {"val_y_not_number", "<type>SNR_MEASURE</type><val x=\"1\" y=\"\"/>", false, "Could not read 'y' value"},
    {"bler_series_not_number", "<type>BLER_MEASURE</type><NbAllBlocks x=\"?\"/>", false,
     "Could not read 'NbAllBlocksx' value"},
    {"bps_per_int_without_x", "<type>BLER_MEASURE</type><bps_per_int/>", false, "Coordinate 'x' not found"},
    {"bps_per_int_not_number", "<type>BLER_MEASURE</type><bps_per_int x=\"z\"/>", false,
     "Could not read 'bps_per_int x' value"},
    {"nine_bps_per_int_goes_on",
     "<type>BLER_MEASURE</type><bps_per_int x=\"1\"/><bps_per_int x=\"1\"/><bps_per_int x=\"1\"/>"
     "<bps_per_int x=\"1\"/><bps_per_int x=\"1\"/><bps_per_int x=\"1\"/><bps_per_int x=\"1\"/>"
     "<bps_per_int x=\"1\"/><bps_per_int x=\"1\"/><total_BLER>1.5</total_BLER>",
     true, "Found 9 bps_per_int and expected 8"},
    {"flr_ratio_not_number", "<type>FLR_STATS_MEASURE</type><totalSACKlostRatio>-</totalSACKlostRatio>", false,
     "Could not read 'totalSACKlostRatio'"},
    {"amap_point_without_y", "<type>AMAP_MEASURE</type><AMAP x=\"1\"/>", false, "Coordinate 'y' not found"},
    {"bler_names_under_other_type_skipped", "<type>SNR_MEASURE</type><NbAllBlocks x=\"?\"/>", true, ""},
    {"sniffer_counters_skipped", "<type>SNR_MEASURE</type><SOFRobo>zz</SOFRobo>", true, ""},
    {"deep_nesting_skipped", "<type>SNR_MEASURE</type><a><b><c><val x=\"q\"/></c></b></a>", true, ""},
};

// The generator uses each case's name as its test name, so names must be unique gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Documents, ChmonMeasXmlCases, ::testing::ValuesIn(kXmlCases),
                         [](const ::testing::TestParamInfo<XmlCase>& info) { return std::string(info.param.name); });

TEST_F(ChmonMeasXml, NumberBasesAndStartValues) {
  tS_MeasData r;
  // values holds one point beforehand, to show that the reader appends to it rather than clearing
  // it.
  r.values = {{1, 1}};
  std::string error;
  ASSERT_TRUE(chmon::readXMLfile(
      WriteFile("n.mea",
                "<meas>\n<type>SNR_MEASURE</type>\n<rx_gain>-12</rx_gain>\n<path>010</path>\n"
                "<interval>0x1f</interval>\n<chip_id>HVTK7C</chip_id>\n<val x=\"2\" y=\"3\"/>\n</meas>\n"),
      r, error))
      << error;
  EXPECT_EQ(-12, r.rx_gain);
  EXPECT_EQ(8, r.path);  // octal
  // "0x1f" reads as 31 just as "010" reads as 8: a leading 0 or 0x in a number selects octal or
  // hex.
  EXPECT_EQ(31, r.interval);
  EXPECT_EQ(chmon::kChipHVTK3A, r.chip_id);  // only HVTK7A and HVTK7B are K7 chips
  EXPECT_EQ(chmon::kFamilyPensa, r.family);
  // The document has no MC or SNRType element, so both keep the reader's defaults.
  EXPECT_EQ("Unknown MAC", r.MC);
  EXPECT_EQ(chmon::SNR_TYPE_UNKNOWN, r.SNRType);
  ASSERT_EQ(2u, r.values.size());  // appended to what the record held
  EXPECT_EQ(2.0, r.values[1].x);
}

// Reads the stored golden BLER document, not one written in this run, and requires the HVTK7A chip
// and the Vyra family.
TEST_F(ChmonMeasXml, BlerRecordReadsBackWithAllSeriesAndK7Family) {
  tS_MeasData r;
  std::string error;
  ASSERT_TRUE(chmon::readXMLfile(testsupport::DataPath("chmon/vyra_bler.mea"), r, error)) << error;
  ExpectXmlFieldsEqual(VyraBler(), r);
  EXPECT_EQ(chmon::kChipHVTK7A, r.chip_id);
  EXPECT_EQ(chmon::kFamilyVyra, r.family);
}

}  // namespace

// The attribute count before parsing: what the scan counts, and what it must not take for an
// attribute (an "=" inside a quoted value, a comment, CDATA, a declaration or an end tag).
TEST(ChmonXmlAttributeCap, CountsEachStartTagsAttributesOnly) {
  // within is the expected result of the check with a cap of two attributes.
  struct Case {
    const char* text;
    bool within;  // at most two attributes per element
  };
  // '=' and '>' inside quoted values, comments, CDATA, the XML declaration, a DOCTYPE and an end
  // tag must not count; a tag cut after a third '=' still counts that attribute.
  const Case cases[] = {
      {"<meas><val x=\"1\" y=\"2\"/></meas>", true},
      {"<meas><val x=\"1\" y=\"2\" z=\"3\"/></meas>", false},
      {"<meas a='1' b='2' c='3'></meas>", false},
      {"<meas><val x=\"a=b=c\" y='>=<'/></meas>", true},           // '=' and '>' inside values
      {"<meas><!-- <v a=1 b=2 c=3> --><val x=\"1\"/></meas>", true},  // a comment
      {"<meas><![CDATA[<v a=1 b=2 c=3>]]></meas>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><meas/>", true},
      {"<!DOCTYPE meas [<!ENTITY e \"a=b=c=d\">]><meas/>", true},
      {"<meas></meas a=1 b=2 c=3>", true},                          // an end tag is not counted
      {"<meas><val x=\"1\" y=\"2\" z=", false},                     // cut in the tag
      {"text only = = =", true},
      {"", true},
  };
  // XmlAttributesWithin(text, length, cap) is true when no start tag has more than cap attributes;
  // empty text and text without tags are within.
  for (const Case& c : cases)
    EXPECT_EQ(chmon::measfile::XmlAttributesWithin(c.text, std::strlen(c.text), 2), c.within) << c.text;
}

// The Vyra reader refuses an element beyond the cap, and a file beyond 64 MiB, before it parses.
TEST_F(ChmonMeasXml, ElementBeyondTheAttributeCapIsRefused) {
  std::string doc = "<meas>\n<type>SNR_MEASURE</type>\n<val";
  // The loop runs kMaxXmlAttributes + 1 times (i from 0 to the cap inclusive), one attribute
  // beyond the cap, each with a distinct name so the document is otherwise well-formed.
  for (size_t i = 0; i <= chmon::measfile::kMaxXmlAttributes; ++i) doc += " a" + std::to_string(i) + "=\"1\"";
  doc += "/>\n</meas>\n";
  const std::string path = WriteFile("many.mea", doc);
  tS_MeasData r;
  std::string error;
  EXPECT_FALSE(chmon::readXMLfile(path, r, error));
  // The check runs before parsing, and the message names the cap of 8.
  EXPECT_EQ(error, "An element has more than 8 attributes: not a measurement file");
}
