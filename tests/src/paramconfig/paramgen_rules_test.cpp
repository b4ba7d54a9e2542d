// The table generator refuses data that breaks a layout rule, naming the file and line, and
// writes nothing then; sound data generates the registration functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/test_paths.h"

namespace {

// The generator script is found relative to the test data folder, so the tests depend on the
// repository layout.
std::string Generator() { return testsupport::DataPath("../../tools/paramgen/paramgen.py"); }

void Write(const std::string& path, const std::string& text) {
  std::ofstream f(path);
  f << text;
}

// `status` is the generator's exit code, or -1 when the process could not be started or did not
// exit normally.
struct Result {
  int status;
  std::string output;
};

// Runs the generator through a shell, sending stderr into the pipe so `output` captures its error
// messages alongside normal output.
Result Run(const std::string& data, const std::string& out) {
  const std::string cmd = "python3 '" + Generator() + "' --data '" + data + "' --out '" + out + "' 2>&1";
  Result r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
  const int st = pclose(p);
  // A generator killed by a signal is not WIFEXITED, so it counts as -1 and fails both the success
  // and the defect tests.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A small sound data set: six identifiers, one K4 table with a main run and a B run.
struct Fixture {
  // Each row is a value, a tab and a name; the values 0 to 5 must not repeat.
  std::string tparam = "0\ta\n1\tb\n2\tc\n3\td\n4\te\n5\tf\n";
  // Offsets form a running sum: a at 16 plus 1 gives 17, b at 17 plus 2 gives 19, c at 19 plus 4
  // items gives 23; d restarts at 4092 as the B run and ends at 4096.
  std::string k4layout =
      "# position name flash count size offset\n"
      "0\ta\t0\t1\t1\t16\n"
      "1\tb\t1\t1\t2\t17\n"
      "2\tc\t2\t4\t1\t19\n"
      "3\td\t3\t1\t4\t4092\n";
  // Revision 7 uses layout `main`, with 4 parameters ending at 4096, matching the layout above.
  std::string k4revisions = "7\tmain\t4\t4096\n";
  // When this stays empty, Generate writes neither the k3 folder nor the K3 names.
  std::string k3layout;     // empty: no K3 folder
  std::string k3revisions;
  std::string extraFolder;  // a folder name that is no family
};

// 114 one-byte K3 rows following the flash-index exchange of positions 2, 3 and 112, 113.
std::string K3Layout(int brokenPosition) {
  std::ostringstream s;
  for (int pos = 0; pos < 114; ++pos) {
    // Positions 2 and 3 swap flash indexes with 112 and 113; every other row keeps flash equal to
    // position.
    int flash = pos == 2 ? 112 : pos == 3 ? 113 : pos == 112 ? 2 : pos == 113 ? 3 : pos;
    if (pos == brokenPosition) flash = pos;
    // One-byte rows start at 16, so the last ends at 16 + 114 = 130, the end the K3 revision
    // names.
    s << pos << "\tk" << pos << "\t" << flash << "\t1\t1\t" << 16 + pos << "\n";
  }
  return s.str();
}

std::string K3Names() {
  std::ostringstream s;
  // K3 names take values 100 to 213, clear of the fixture's 0 to 5, so no value repeats.
  for (int pos = 0; pos < 114; ++pos) s << 100 + pos << "\tk" << pos << "\n";
  return s.str();
}

Result Generate(const Fixture& f, const testsupport::ScratchDir& dir) {
  const std::string data = dir.file("data");
  mkdir(data.c_str(), 0755);
  // K3 names are appended only when a K3 layout exists, so K4-only data carries no unused names.
  Write(data + "/t_param.tsv", f.tparam + (f.k3layout.empty() ? "" : K3Names()));
  mkdir((data + "/k4").c_str(), 0755);
  Write(data + "/k4/main.tsv", f.k4layout);
  Write(data + "/k4/revisions.tsv", f.k4revisions);
  if (!f.k3layout.empty()) {
    mkdir((data + "/k3").c_str(), 0755);
    Write(data + "/k3/sheet.tsv", f.k3layout);
    Write(data + "/k3/revisions.tsv", f.k3revisions);
  }
  if (!f.extraFolder.empty()) mkdir((data + "/" + f.extraFolder).c_str(), 0755);
  return Run(data, dir.file("out"));
}

TEST(ParamgenRulesTest, SoundDataGeneratesTheRegistrationFunctions) {
  testsupport::ScratchDir dir;
  Fixture f;
  f.k3layout = K3Layout(-1);
  // Revision 5 uses layout `sheet`, with 114 parameters ending at 130.
  f.k3revisions = "5\tsheet\t114\t130\n";
  const Result r = Generate(f, dir);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string header = testsupport::ReadFile(dir.file("out/paramconfig_tables.h"));
  EXPECT_NE(header.find("void addParamconfig_5();"), std::string::npos);
  EXPECT_NE(header.find("void addParamconfig_tr069_7();"), std::string::npos);
  // With no K7 data, the K7 table list is still emitted, as an array of size 0.
  EXPECT_NE(header.find("std::array<ParamconfigTableInfo, 0> kParamconfigTablesK7"), std::string::npos);
  // `d` has value 3 in t_param.tsv, so its enumerator must carry it.
  EXPECT_NE(testsupport::ReadFile(dir.file("out/t_param.h")).find("  d = 3,"), std::string::npos);
}

struct Defect {
  const char* name;
  std::function<void(Fixture&)> apply;
  const char* where;    // file and line named in the message
  const char* message;  // part of the message
};

class ParamgenDefectTest : public ::testing::TestWithParam<Defect> {};

TEST_P(ParamgenDefectTest, FailsNamingFileAndLineAndWritesNothing) {
  testsupport::ScratchDir dir;
  Fixture f;
  // Each defect edits a sound fixture, so every case differs from passing data by one change.
  GetParam().apply(f);
  const Result r = Generate(f, dir);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(GetParam().where), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(GetParam().message), std::string::npos) << r.output;
  // A refused run must leave the header absent or empty, not half written.
  EXPECT_TRUE(testsupport::ReadFile(dir.file("out/paramconfig_tables.h")).empty());
}

// Only the first occurrence is replaced; a missing `from` fails the assertion and leaves the text
// unchanged.
void ReplaceLine(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), to);
}

// Each case's `name` becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Defects, ParamgenDefectTest,
    ::testing::Values(
        Defect{"unknown_name", [](Fixture& f) { ReplaceLine(f.k4layout, "1\tb\t", "1\tzz\t"); },
               "main.tsv:3:", "'zz' is not a t_param name"},
        Defect{"size_3", [](Fixture& f) { ReplaceLine(f.k4layout, "1\tb\t1\t1\t2", "1\tb\t1\t1\t3"); },
               "main.tsv:3:", "element size 3"},
        Defect{"offset_gap", [](Fixture& f) { ReplaceLine(f.k4layout, "2\tc\t2\t4\t1\t19", "2\tc\t2\t4\t1\t20"); },
               "main.tsv:4:", "breaks the running sum (expected 19)"},
        Defect{"restart_too_early", [](Fixture& f) { ReplaceLine(f.k4layout, "3\td\t3\t1\t4\t4092", "3\td\t3\t1\t4\t4000"); },
               "main.tsv:5:", "breaks the running sum"},
        Defect{"no_b_run", [](Fixture& f) {
                 // Moving d to 23 keeps the running sum but puts no run near the image end; the
                 // error names the file's first line.
                 ReplaceLine(f.k4layout, "3\td\t3\t1\t4\t4092", "3\td\t3\t1\t4\t23");
                 // The end becomes 23 + 4 = 27, so the revision still matches and only the missing
                 // B run fails.
                 ReplaceLine(f.k4revisions, "4096", "27");
               },
               "main.tsv:1:", "B-image run"},
        Defect{"flash_not_position", [](Fixture& f) { ReplaceLine(f.k4layout, "1\tb\t1\t", "1\tb\t5\t"); },
               "main.tsv:3:", "differs from its position"},
        Defect{"flash_repeated", [](Fixture& f) { ReplaceLine(f.k4layout, "1\tb\t1\t", "1\tb\t0\t"); },
               "main.tsv:3:", "flash index 0 already used"},
        Defect{"param_repeated", [](Fixture& f) { ReplaceLine(f.k4layout, "1\tb\t", "1\ta\t"); },
               "main.tsv:3:", "already registered"},
        Defect{"k4_wide_array", [](Fixture& f) {
                 // Two 2-byte items still fill 4 bytes, so d's offset holds and only the item
                 // width breaks the rule.
                 ReplaceLine(f.k4layout, "2\tc\t2\t4\t1\t19", "2\tc\t2\t2\t2\t19");
               },
               "main.tsv:4:", "K4 arrays have 1-byte items"},
        Defect{"count_differs", [](Fixture& f) { ReplaceLine(f.k4revisions, "\t4\t", "\t5\t"); },
               "revisions.tsv:1:", "has 4 parameters, 5 expected"},
        Defect{"end_differs", [](Fixture& f) { ReplaceLine(f.k4revisions, "4096", "4097"); },
               "revisions.tsv:1:", "ends at 4096, 4097 expected"},
        Defect{"missing_layout", [](Fixture& f) { ReplaceLine(f.k4revisions, "main", "other"); },
               "revisions.tsv:1:", "layout 'other' has no file"},
        Defect{"unused_layout", [](Fixture& f) { f.k4revisions = "# none\n"; }, "main.tsv:0:",
               "not used by any revision"},
        Defect{"revision_repeated", [](Fixture& f) { f.k4revisions += "7\tmain\t4\t4096\n"; },
               "revisions.tsv:2:", "revision 7 already listed"},
        Defect{"beyond_image", [](Fixture& f) {
                 // 4090 items from 4092 end at 8182; the revision is raised to match, so only the
                 // image limit fails.
                 ReplaceLine(f.k4layout, "3\td\t3\t1\t4\t4092", "3\td\t3\t4090\t1\t4092");
                 ReplaceLine(f.k4revisions, "4096", "8182");
               },
               "main.tsv:5:", "beyond the image limit"},
        Defect{"k3_flash_exchange_broken", [](Fixture& f) {
                 f.k3layout = K3Layout(112);
                 // The revision stays sound, so only the flash exchange is wrong.
                 f.k3revisions = "5\tsheet\t114\t130\n";
               },
               "sheet.tsv:113:", "breaks the K3 rule (expected 2)"},
        Defect{"not_a_family", [](Fixture& f) { f.extraFolder = "k9"; }, "k9:0:", "unknown descriptor family"},
        Defect{"duplicate_tparam_value", [](Fixture& f) { f.tparam += "5\tg\n"; }, "t_param.tsv:7:",
               "value 5 repeated"}),
    [](const ::testing::TestParamInfo<Defect>& info) { return std::string(info.param.name); });

}  // namespace
