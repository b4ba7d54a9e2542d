// Hostile measurement files and session scripts, one fixture per defect (tests/data/hostile), refused
// by the reader the program uses for them before they can hold the window: an element with thousands
// of attributes, a CSV line longer than the form's 63 characters, NUL bytes, files far beyond any
// measurement or script, and script values that do not fit their parameter. Each row names the reason
// the user is shown; the time each refusal took is kept as a property of the test (no bound is
// asserted here).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>

#include "K3MeasFile.h"
#include "ViewerFileRules.h"
#include "../custom/custom_container_support.h"
#include "support/test_paths.h"

namespace {

enum class Reader {
  kVyraMea,  // the Vyra viewers' "Load file" of a ".mea"
  kK3Mea,    // the K3 saved-measurement viewer (its box says only that the file is corrupted)
  kCsv,      // the Vyra viewers' "Load file" of a ".csv" (the playback reads sequence files alike)
  kScript,   // "Run script" on a K3 image
};

struct HostileCase {
  const char* fixture;  // tests/data/hostile/<fixture>, or a file the test makes (sparse)
  Reader reader;
  const char* reason;   // the text the refusal gives (contained in it); empty: the reader has none
};

// A file of `size` bytes that holds `head` followed by zeros, made sparse so it costs no disk.
std::string SparseFile(const testsupport::ScratchDir& dir, const std::string& name, const std::string& head, off_t size) {
  const std::string path = dir.file(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
  return path;
}

bool Refused(const HostileCase& c, const std::string& path, std::string& reason) {
  switch (c.reader) {
    case Reader::kVyraMea:
    case Reader::kCsv: {
      chmon::tS_MeasData record = vyra_view::LoadStartRecord();
      const int filter = c.reader == Reader::kCsv ? vyra_view::kFilterCsv : vyra_view::kFilterMea;
      return !vyra_view::LoadSingleRecord(path, filter, record, reason);
    }
    case Reader::kK3Mea: {
      k3meas::SavedMeasure saved;
      return !k3meas::ReadSavedMeasure(path, saved);
    }
    case Reader::kScript: {
      customtest::LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG), untouched(FLASH_TYPE_K3_PARAMCONFIG);
      EXPECT_TRUE(k3.loaded && untouched.loaded);
      for (t_param p : {hardware_code, bridgefw_igmp_snooping, plconfig_alternate_mgmt_oui, led_control}) {
        EXPECT_TRUE(k3.container.AddParam(p));
        EXPECT_TRUE(untouched.container.AddParam(p));
      }
      const bool applied = k3.container.ApplyXML(path, &reason);
      // Refused as a whole: no value changed, none flagged.
      EXPECT_TRUE(k3.container == untouched.container);
      for (t_param p : {hardware_code, bridgefw_igmp_snooping, plconfig_alternate_mgmt_oui, led_control})
        EXPECT_FALSE(k3.container.GetCustomParam(p)->IsAdaptorModified()) << p;
      return !applied;
    }
  }
  return false;
}

class HostileFiles : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, RefusedWithItsReason) {
  const HostileCase& c = GetParam();
  testsupport::ScratchDir dir;
  std::string path = testsupport::DataPath(std::string("hostile/") + c.fixture);
  const std::string name = c.fixture;
  // Files of gigabytes are made here, sparse, rather than kept.
  if (name == "meas_of_2_gib.mea")
    path = SparseFile(dir, name, "<meas>\n<type>SNR_MEASURE</type>\n<!-- ", off_t{2} << 30);
  else if (name == "csv_of_2_gib_nul_bytes_after_type_line.csv")
    path = SparseFile(dir, name, "type;SNR_MEASURE\n", off_t{2} << 30);
  else if (name == "script_of_14_mb.xml")
    path = SparseFile(dir, name, "<session>\r\n<!-- ", off_t{14000000});
  std::string reason;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Refused(c, path, reason));
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("refused_after_ms", static_cast<int>(ms));
  if (*c.reason) { EXPECT_NE(reason.find(c.reason), std::string::npos) << reason; }
}

const HostileCase kCases[] = {
    {"meas_element_with_20000_attributes.mea", Reader::kVyraMea, "An element has more than 8 attributes"},
    {"meas_element_with_20000_attributes.mea", Reader::kK3Mea, ""},
    {"meas_of_2_gib.mea", Reader::kVyraMea, "File larger than 64 MiB"},
    {"meas_of_2_gib.mea", Reader::kK3Mea, ""},
    {"csv_line_longer_than_63_characters.csv", Reader::kCsv, "Line longer than 63 characters"},
    {"csv_nul_bytes_after_type_line.csv", Reader::kCsv, "Line holding a NUL byte"},
    {"csv_of_2_gib_nul_bytes_after_type_line.csv", Reader::kCsv, "Line holding a NUL byte"},
    {"script_element_with_20000_attributes.xml", Reader::kScript, "An element has more than 8 attributes"},
    {"script_value_beyond_32_bits.xml", Reader::kScript, "Value 'FFFFFFFFFFFFFFFFFFFFFFFF' of led_control"},
    {"script_value_negative.xml", Reader::kScript, "Value '-1' of bridgefw_igmp_snooping"},
    {"script_value_not_hexadecimal.xml", Reader::kScript, "Value 'zz' of bridgefw_igmp_snooping"},
    {"script_value_unexpanded_entity.xml", Reader::kScript, "of bridgefw_igmp_snooping does not fit"},
    {"script_list_item_beyond_8_bits.xml", Reader::kScript, "item 1 '1FFFFFFFF' is not a hexadecimal number of 8 bits"},
    {"script_1000_items_for_one_item_parameter.xml", Reader::kScript, "of bridgefw_igmp_snooping does not fit"},
    {"script_of_14_mb.xml", Reader::kScript, "Session scripts are limited to 2 MB (2000000 bytes); this file has 14000000 bytes"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           std::string n = info.param.fixture;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n + "_" + std::to_string(info.index);
                         });

}  // namespace
