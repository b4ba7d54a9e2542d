// Unpacking TVK packages into private temporary folders: a good package, extended headers, the package
// members that must be refused, members that cannot be read, and the removal of what was unpacked.
#include <cstdlib>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "utils.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TarBuilder;

// Fixture shared by the extraction tests. Each test writes its package into its own scratch
// folder, so package files from different tests never meet.
class ViewTvkExtractTest : public testing::Test {
 protected:
  // Writes the bytes as package.tvk in the scratch folder, replacing any earlier package of the
  // same test, and returns the path in the form ExtractTVKfile takes. An empty string gives an
  // empty file.
  wxString Package(const std::string& bytes) {
    std::string path = dir.file("package.tvk");
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return wxString(path);
  }
  static std::string Str(const wxString& s) { return s.ToStdString(); }
  testsupport::ScratchDir dir;
};

// A good package must land in one fresh folder whose mode is 0700. A second package must get a
// different folder, and removal must delete each folder with everything in it.
TEST_F(ViewTvkExtractTest, GoodPackageLandsInAPrivateFolderAndIsRemovedAfterwards) {
  TarBuilder tar;
  // Three members, one of them under a sub-folder. The 700-byte member covers two 512-byte tar
  // blocks (512 + 188, padded to 1024), so reading data across a block boundary is checked too.
  tar.Add("firmware.nvm", std::string(700, 'F')).Add("param.pib", "PIB").Add("sub/notes.txt", "n");
  wxArrayString files;
  ASSERT_TRUE(utils::ExtractTVKfile(Package(tar.Finish()), files));
  ASSERT_EQ(files.size(), 3u);
  // The folder is taken from the first member's path. The checks below show that every member sits
  // under that same folder and that sub/ is kept as a folder.
  const fs::path folder = fs::path(Str(files[0])).parent_path();
  // rfind with start position 0 is a prefix test: it returns 0 only when the folder name begins
  // with tvk_prefix_.
  EXPECT_EQ(folder.filename().string().rfind("tvk_prefix_", 0), 0u);
  EXPECT_EQ(Str(files[0]), (folder / "firmware.nvm").string());
  EXPECT_EQ(Str(files[1]), (folder / "param.pib").string());
  EXPECT_EQ(Str(files[2]), (folder / "sub" / "notes.txt").string());
  EXPECT_EQ(testsupport::ReadFile(Str(files[0])), std::string(700, 'F'));
  EXPECT_EQ(testsupport::ReadFile(Str(files[1])), "PIB");

  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);  // nobody else may swap the files before they are sent

  // A second package gets a folder of its own.
  wxArrayString second;
  ASSERT_TRUE(utils::ExtractTVKfile(Package(TarBuilder().Add("a.bin", "A").Finish()), second));
  EXPECT_NE(fs::path(Str(second[0])).parent_path(), folder);

  // Only file names are passed in, yet the folder must go, with the sub-folder that holds
  // notes.txt.
  utils::RemoveExtractedFiles(files);
  EXPECT_FALSE(fs::exists(folder));  // the sub-folder went too
  utils::RemoveExtractedFiles(second);
  EXPECT_FALSE(fs::exists(fs::path(Str(second[0])).parent_path()));
}

// GNU long-name and pax headers give the member its name, overriding the name in the member's own
// header.
TEST_F(ViewTvkExtractTest, ExtendedHeadersNameTheMembers) {
  const std::string longName = std::string(150, 'n') + ".bin";
  TarBuilder tar;
  // The long name is 154 characters, too long for the 100-byte name field, so the member header
  // holds only its first 99. The pax path record likewise replaces the header name "ignored".
  tar.LongName(longName).Add(longName.substr(0, 99), "long")
      .Pax(TarBuilder::PaxRecord("path", "pax-named.nvm"))
      .Add("ignored", "pax");
  wxArrayString files;
  ASSERT_TRUE(utils::ExtractTVKfile(Package(tar.Finish()), files));
  ASSERT_EQ(files.size(), 2u);  // the extended headers are not members
  EXPECT_EQ(fs::path(Str(files[0])).filename().string(), longName);
  EXPECT_EQ(fs::path(Str(files[1])).filename().string(), "pax-named.nvm");
  // The data belongs to the member the pax record names, not to the extended header before it.
  EXPECT_EQ(testsupport::ReadFile(Str(files[1])), "pax");
  utils::RemoveExtractedFiles(files);
}

// One refused package: a label printed with failures, the raw package bytes, and how many names
// extraction may still report.
struct HostileCase {
  const char* defect;
  std::string bytes;
  size_t listed;  // members named in files after the refusal
};

// Runs the same refusal checks once for each HostileCase. It keeps the scratch folder and the
// Package helper of the fixture.
class ViewTvkHostileTest : public ViewTvkExtractTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(ViewTvkHostileTest, RefusedWithoutLeavingAnythingBehind) {
  // A temporary folder of this test's own, so packages unpacked by test processes running at the same
  // time are not counted.
  testsupport::ScratchDir own_tmp;
  const char* old_tmpdir = std::getenv("TMPDIR");
  const std::string saved = old_tmpdir ? old_tmpdir : "";
  // std::filesystem::temp_directory_path reads TMPDIR first on POSIX, so the folder count below
  // sees only this test's folders. The third argument 1 replaces any existing value.
  setenv("TMPDIR", own_tmp.path().c_str(), 1);
  // Restores TMPDIR when the test ends, on every exit path including a failed ASSERT. If TMPDIR
  // was unset before, it is unset again.
  struct Restore {
    bool had;
    std::string value;
    ~Restore() { had ? setenv("TMPDIR", value.c_str(), 1) : unsetenv("TMPDIR"); }
  } restore{old_tmpdir != nullptr, saved};
  const fs::path tmp = fs::temp_directory_path();
  // Counts the entries of the temporary folder whose names begin with tvk_prefix_, the prefix
  // checked in the good-package test.
  auto folders = [&] {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().rfind("tvk_prefix_", 0) == 0) ++n;
    return n;
  };
  const size_t before = folders();
  wxArrayString files;
  EXPECT_FALSE(utils::ExtractTVKfile(Package(GetParam().bytes), files)) << GetParam().defect;
  // A refused package may still report names: listed is the number of members named before
  // extraction stopped.
  EXPECT_EQ(files.size(), GetParam().listed) << GetParam().defect;
  // Each reported name must be free of ".." and must no longer exist, so anything written before
  // the refusal has been deleted again.
  for (const wxString& f : files) {
    EXPECT_EQ(Str(f).find(".."), std::string::npos);
    EXPECT_FALSE(fs::exists(Str(f)));
  }
  // EXPECT_LE rather than EQ: the count may shrink but must never grow.
  EXPECT_LE(folders(), before) << "a refused package left its folder";
  // These are the paths the climbing and absolute member names point at. Neither may exist after
  // the refusal.
  EXPECT_FALSE(fs::exists(dir.file("escaped")));
  EXPECT_FALSE(fs::exists("/tmp/corvanta-absolute-escape"));
}

// A complete first member, then a header claiming 4000 bytes followed by only 600. The case
// expects 2 names reported, so the partly written second member is listed and removed as well.
std::string SecondMemberCutShort() {
  TarBuilder tar;
  tar.Add("first.bin", "1111");
  tar.bytes += TarBuilder::Header("second.bin", 4000);
  tar.bytes += std::string(600, 'x');  // the archive ends inside the second member's data
  return tar.bytes;
}

// The first name byte is changed after the header was built, so the stored checksum no longer
// matches. The one data byte is padded to a block, and two zero blocks end the archive.
std::string BadChecksum() {
  std::string h = TarBuilder::Header("a.bin", 1);
  h[0] = 'b';
  return h + TarBuilder::Padded("x") + std::string(1024, '\0');
}

// Eleven one-byte members, one more than the 10 names the case expects, so extraction stops after
// ten.
std::string ManyMembers() {
  TarBuilder tar;
  for (int i = 0; i < 11; ++i) tar.Add("m" + std::to_string(i), "x");
  return tar.Finish();
}

// listed is 1 for name_climbs_out because ok.bin comes before the refused member. It is 0 wherever
// the first member is already refused. A header claiming 64 MiB is followed by zero blocks only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewTvkHostileTest,
    testing::Values(
        HostileCase{"second_member_data_cut_short", SecondMemberCutShort(), 2},
        HostileCase{"name_climbs_out", TarBuilder().Add("ok.bin", "1").Add("../escaped", "x").Finish(), 1},
        HostileCase{"absolute_name", TarBuilder().Add("/tmp/corvanta-absolute-escape", "x").Finish(), 0},
        HostileCase{"pax_path_climbs_out",
                    TarBuilder().Pax(TarBuilder::PaxRecord("path", "../../escaped")).Add("a", "x").Finish(), 0},
        HostileCase{"long_name_climbs_out", TarBuilder().LongName("a/../../escaped").Add("a", "x").Finish(), 0},
        HostileCase{"bad_checksum", BadChecksum(), 0},
        HostileCase{"more_members_than_slots", ManyMembers(), 10},
        HostileCase{"only_a_symlink", TarBuilder().Add("link", "", '2', "/etc/passwd").Finish(), 0},
        HostileCase{"size_beyond_cap", TarBuilder::Header("big.bin", 64ull * 1024 * 1024) + std::string(1024, '\0'),
                    0}));

// Each input is refused: a package of zero blocks only (an archive end with no members), an empty
// file, and a missing file. files stays empty across all three calls.
TEST_F(ViewTvkExtractTest, EmptyOrMissingPackageMakesNoFolder) {
  wxArrayString files;
  EXPECT_FALSE(utils::ExtractTVKfile(Package(std::string(1024, '\0')), files));
  EXPECT_FALSE(utils::ExtractTVKfile(Package(""), files));
  EXPECT_FALSE(utils::ExtractTVKfile(wxString(dir.file("missing.tvk")), files));
  EXPECT_TRUE(files.empty());
}

// Removal of a list that extraction did not make. The listed files are deleted, but their folder
// goes only once it is empty.
TEST_F(ViewTvkExtractTest, RemovingOtherFilesDeletesThemAndOnlyAnEmptyFolder) {
  fs::create_directory(dir.file("own"));
  const std::string a = dir.file("own/a"), b = dir.file("own/b"), keep = dir.file("own/keep");
  for (const std::string& p : {a, b, keep}) std::fclose(std::fopen(p.c_str(), "w"));
  wxArrayString files;
  files.Add(wxString(a));
  files.Add(wxString(b));
  utils::RemoveExtractedFiles(files);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(b));
  EXPECT_TRUE(fs::exists(keep));  // a folder not made by the unpacking keeps what is left in it
  fs::remove(keep);
  files.Clear();
  // The listed file no longer exists. Its folder own, now empty, is still removed.
  files.Add(wxString(dir.file("own/gone")));
  utils::RemoveExtractedFiles(files);
  EXPECT_FALSE(fs::exists(dir.file("own")));
  // An empty list must do nothing and must not fail.
  utils::RemoveExtractedFiles(wxArrayString());
}

}  // namespace
