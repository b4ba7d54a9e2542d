// Package extraction: archives made by GNU tar in its three formats, extended headers, caps, hostile
// archives that try to write outside the extraction folder, and the private temporary folder.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "untar.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ScratchDir;
using testsupport::TarBuilder;

namespace {

// Parent folders are created first so nested names such as pkg/sub/bin_upgrade.bin can be written.
// Binary mode keeps the bytes as given.
void WriteFile(const std::string& path, const std::string& data) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// Gives content that depends on the seed. The (i >> 8) term shifts every 256 bytes, so the content
// does not simply repeat: with seed 1, byte 0 is 7 and byte 256 is 8.
std::string Pattern(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return s;
}

// Every entry below a folder, relative, sorted ("a", "a/b", ...).
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(root, ec))) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    out.push_back(fs::relative(it->path(), root, ec).string());
  std::sort(out.begin(), out.end());
  return out;
}

// The count includes "." and ".." and the descriptor opendir itself uses, so only the difference
// between two calls is meaningful.
size_t OpenFdCount() {
  size_t n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

// Extracts bytes into a fresh private folder; returns untar's count.
int UntarBytes(const std::string& bytes, TPrivateTempDir* dir, std::vector<tS_UntarMember>* members) {
  EXPECT_TRUE(dir->Create());
  TTarMemorySource src(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return untar(src, "test.tvk", dir->path(), members);
}

// ---- Packages made by GNU tar -----------------------------------------------------------------

// The files of a typical package, with a long name that ustar must split into prefix and name and
// that the GNU and pax formats carry in an extended header.
const std::string kLongDir = std::string(120, 'd');
// The name is 120+1+60+16 = 197 characters, more than the 100-byte name field. ustar can split it
// at the slash into a 120-byte prefix (limit 155) and a 76-byte name.
const std::string kLongName = kLongDir + "/" + std::string(60, 'f') + "_paramconfig.bin";

// A std::map iterates sorted by name. The tar command receives names in that order, so the archive
// order matches the order the test walks.
std::map<std::string, std::string> PackageFiles() {
  return {
      {"hw_version.txt", "hw:K7\nchip:HVTK7A\n"},
      {"paramconfig_k7.bin", Pattern(1000, 1)},
      {"fw_upgrade_k7.bin", Pattern(2048, 2)},
      {"pkg/sub/bin_upgrade.bin", Pattern(512, 3)},
      {"empty.bin", ""},
      {kLongName, Pattern(700, 4)},
  };
}

class UntarGnuTarFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(UntarGnuTarFormat, UnpacksToTheSameMembers) {
  ScratchDir scratch;
  const auto files = PackageFiles();
  std::string names;
  for (const auto& f : files) {
    WriteFile(scratch.file("src/" + f.first), f.second);
    names += " '" + f.first + "'";
  }
  std::string archive = scratch.file("package.tvk");
  // Names are single-quoted for the shell, -C makes the stored names relative to src, and stderr
  // is merged so tar's messages go to the same stream.
  std::string cmd = std::string("tar --format=") + GetParam() + " -cf '" + archive + "' -C '" +
                    scratch.file("src") + "'" + names + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  FILE* f = std::fopen(archive.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  TPrivateTempDir dir;
  ASSERT_TRUE(dir.Create());
  std::vector<tS_UntarMember> members;
  int n = untar(f, "package.tvk", dir.path(), &members);
  std::fclose(f);

  // Exactly the files, in archive order; no extended header became a member.
  ASSERT_EQ(n, static_cast<int>(files.size()));
  ASSERT_EQ(members.size(), files.size());
  auto it = files.begin();
  for (const tS_UntarMember& m : members) {
    EXPECT_EQ(m.name, it->first);
    EXPECT_EQ(m.kind, tE_TarMemberKind::File);
    EXPECT_EQ(m.name.find("PaxHeaders"), std::string::npos);
    EXPECT_EQ(m.path, dir.path() + "/" + it->first);
    EXPECT_EQ(ReadFile(m.path), it->second) << m.name;
    struct stat st;
    ASSERT_EQ(::stat(m.path.c_str(), &st), 0);
    // Extracted files get mode 0600 whatever mode the source file had.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ++it;
  }
  // The path is saved before Remove so the folder's absence can be checked afterwards.
  std::string path = dir.path();
  EXPECT_TRUE(dir.Remove());
  EXPECT_FALSE(fs::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Formats, UntarGnuTarFormat, ::testing::Values("ustar", "gnu", "pax"));

// Archiving the folder gives a directory entry followed by its file, so untar counts 2.
TEST(UntarGnuTar, DirectoryEntriesAreMembersAndFolders) {
  ScratchDir scratch;
  WriteFile(scratch.file("src/images/fw_upgrade.bin"), Pattern(100, 5));
  std::string archive = scratch.file("p.tvk");
  std::string cmd = "tar --format=gnu -cf '" + archive + "' -C '" + scratch.file("src") + "' images 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string bytes = ReadFile(archive);
  TPrivateTempDir dir;
  std::vector<tS_UntarMember> members;
  ASSERT_EQ(UntarBytes(bytes, &dir, &members), 2);
  EXPECT_EQ(members[0].kind, tE_TarMemberKind::Directory);
  EXPECT_EQ(members[1].name, "images/fw_upgrade.bin");
  EXPECT_EQ(ReadFile(members[1].path), Pattern(100, 5));
}

// ---- Extended headers and fields, read without extraction ----------------------------------------

struct ReaderCase {
  const char* what;
  std::string archive;
  tE_TarResult first;      // result of the first Next()
  std::string name;        // member name when first is Member
  std::string linkname;
  uint64_t size;
};

std::vector<ReaderCase> ReaderCases() {
  std::vector<ReaderCase> c;
  c.push_back({"pax path replaces the name",
               TarBuilder().Pax(TarBuilder::PaxRecord("mtime", "1.5") + TarBuilder::PaxRecord("path", "long/fw_upgrade.bin"))
                   .Add("short", "abc").Finish(),
               tE_TarResult::Member, "long/fw_upgrade.bin", "", 3});
  // A global header ('g') is skipped, not applied: its path does not rename the next member.
  c.push_back({"pax global header is skipped",
               TarBuilder().Pax(TarBuilder::PaxRecord("path", "ignored"), 'g').Add("real.bin", "xy").Finish(),
               tE_TarResult::Member, "real.bin", "", 2});
  // A second, empty path record undoes the first, so the header's name stands.
  c.push_back({"pax empty path takes the keyword back",
               TarBuilder().Pax(TarBuilder::PaxRecord("path", "a") + TarBuilder::PaxRecord("path", ""))
                   .Add("hdr.bin", "").Finish(),
               tE_TarResult::Member, "hdr.bin", "", 0});
  // 'K' carries the long link name; both long values replace the short ones in the header that
  // follows.
  c.push_back({"GNU long name and long link",
               TarBuilder().LongName(std::string(150, 'n')).LongName(std::string(130, 'k'), 'K')
                   .Add("cut", "", '2', "cutlink").Finish(),
               tE_TarResult::Member, std::string(150, 'n'), std::string(130, 'k'), 0});
  {
    std::string h = TarBuilder::Header("spaced", 0);
    // Offset 124 is the 12-byte size field. Every edited header gets its checksum recomputed, or
    // the case would fail on the checksum first.
    std::memcpy(&h[124], "   00000005 ", 12);  // leading blanks are skipped
    TarBuilder::SetChecksum(&h);
    c.push_back({"octal size after blanks", h + TarBuilder::Padded("12345") + std::string(1024, '\0'),
                 tE_TarResult::Member, "spaced", "", 5});
  }
  {
    std::string h = TarBuilder::Header("b256", 0);
    std::string field(12, '\0');
    // Base-256 is marked by the high bit of the first byte, with the value big-endian in the bytes
    // after it, so a last byte of 7 gives size 7.
    field[0] = static_cast<char>(0x80);
    field[11] = 7;
    std::memcpy(&h[124], field.data(), 12);
    TarBuilder::SetChecksum(&h);
    c.push_back({"base-256 size", h + TarBuilder::Padded("1234567") + std::string(1024, '\0'),
                 tE_TarResult::Member, "b256", "", 7});
  }
  {
    std::string h = TarBuilder::Header("neg", 0);
    // All 0xFF bytes is a negative base-256 value, which is refused as malformed.
    std::memset(&h[124], 0xFF, 12);
    TarBuilder::SetChecksum(&h);
    c.push_back({"negative base-256 size", h + std::string(1024, '\0'), tE_TarResult::Malformed, "", "", 0});
  }
  {
    std::string h = TarBuilder::Header("huge", 0);
    std::string field(12, '\0');
    field[0] = static_cast<char>(0x80);
    // Byte 4 is seven bytes from the end of the field, so its 1 means 256^7 = 2^56.
    field[4] = 1;  // 2^56
    std::memcpy(&h[124], field.data(), 12);
    TarBuilder::SetChecksum(&h);
    c.push_back({"size over the cap", h + std::string(1024, '\0'), tE_TarResult::TooLarge, "", "", 0});
  }
  {
    std::string h = TarBuilder::Header("gnu-name", 0, '0', "", true);
    // Offset 345 is the ustar prefix field; with GNU magic it is not joined onto the name.
    std::memcpy(&h[345], "ignored-prefix", 14);  // GNU keeps times there, not a prefix
    TarBuilder::SetChecksum(&h);
    c.push_back({"GNU magic has no prefix", h + std::string(1024, '\0'), tE_TarResult::Member, "gnu-name", "", 0});
  }
  c.push_back({"ustar prefix joined",
               TarBuilder().Raw(TarBuilder::Header("name.bin", 0, '0', "", false, "pre/fix")).Finish(),
               tE_TarResult::Member, "pre/fix/name.bin", "", 0});
  // Two zero records and nothing else mean the archive ends before any member.
  c.push_back({"end record only", std::string(1024, '\0'), tE_TarResult::End, "", "", 0});
  c.push_back({"empty input", "", tE_TarResult::Truncated, "", "", 0});
  // 300 bytes are less than one 512-byte header.
  c.push_back({"header cut short", TarBuilder().Add("a", "b").bytes.substr(0, 300), tE_TarResult::Truncated, "", "", 0});
  {
    std::string b = TarBuilder().Add("a", "b").Finish();
    b[0] = 'X';  // checksum no longer matches
    c.push_back({"bad checksum", b, tE_TarResult::BadChecksum, "", "", 0});
  }
  // The 'x' header declares a size one byte over the extended-header cap.
  c.push_back({"extended header over its cap",
               TarBuilder().Raw(TarBuilder::Header("x", kTarMaxExtendedHeaderSize + 1, 'x')).Finish(),
               tE_TarResult::TooLarge, "", "", 0});
  // The 'L' header declares 2000 bytes of name, but only 512 follow.
  c.push_back({"extended header cut short",
               TarBuilder().Raw(TarBuilder::Header("L", 2000, 'L') + std::string(512, 'a')).bytes,
               tE_TarResult::Truncated, "", "", 0});
  c.push_back({"long name over its cap", TarBuilder().LongName(std::string(512, 'n')).Add("x", "").Finish(),
               tE_TarResult::TooLarge, "", "", 0});
  c.push_back({"pax path holding NUL",
               TarBuilder().Pax(TarBuilder::PaxRecord("path", std::string("a\0b", 3))).Add("x", "").Finish(),
               tE_TarResult::Malformed, "", "", 0});
  // Malformed pax records.
  for (const char* rec : {"abc", "5 a=b\n", "99 path=x\n", "11 path=xy ", "9 pathx\n", "6 =ab\n",
                          "3 a\n", " 10 path=a\n", "11 size=1x\n", "100000000000000000000000 a=b\n"})
    c.push_back({rec, TarBuilder().Pax(rec).Add("x", "").Finish(), tE_TarResult::Malformed, "", "", 0});
  c.push_back({"sparse pax member",
               TarBuilder().Pax(TarBuilder::PaxRecord("GNU.sparse.major", "1")).Add("x", "").Finish(),
               tE_TarResult::Malformed, "", "", 0});
  // The pax size 3 replaces the header's 0, so the 3 data bytes belong to the member.
  c.push_back({"pax size overrides the header",
               TarBuilder().Pax(TarBuilder::PaxRecord("size", "3")).Raw(TarBuilder::Header("sz", 0))
                   .Raw(TarBuilder::Padded("abc")).Finish(),
               tE_TarResult::Member, "sz", "", 3});
  return c;
}

TEST(UntarReader, HeadersAndExtendedHeaders) {
  for (const ReaderCase& rc : ReaderCases()) {
    SCOPED_TRACE(rc.what);
    TTarMemorySource src(reinterpret_cast<const uint8_t*>(rc.archive.data()), rc.archive.size());
    TTarReader reader(src);
    tS_TarMember m;
    tE_TarResult r = reader.Next(&m);
    // On a mismatch, the result's name and the reader's problem text are shown.
    EXPECT_EQ(r, rc.first) << TarResultName(r) << " " << reader.Problem();
    if (r != tE_TarResult::Member) continue;
    EXPECT_EQ(m.name, rc.name);
    EXPECT_EQ(m.linkname, rc.linkname);
    EXPECT_EQ(m.size, rc.size);
    // The data reads whole, then the archive ends.
    std::string data;
    uint8_t buf[100];
    size_t got = 0;
    while (reader.ReadData(buf, sizeof buf, &got) == tE_TarResult::Member && got) data.append(reinterpret_cast<char*>(buf), got);
    EXPECT_EQ(data.size(), rc.size);
    // After the data come the end records that Finish adds, so the next call reports End.
    EXPECT_EQ(reader.Next(&m), tE_TarResult::End);
  }
}

// Only 10 of the 1300 bytes are read. Next must skip the remaining 1290 plus padding up to 1536
// (three records) to reach "two".
TEST(UntarReader, UnreadDataIsSkippedAndFailureSticks) {
  std::string b = TarBuilder().Add("one", Pattern(1300, 1)).Add("two", "2").Finish();
  TTarMemorySource src(reinterpret_cast<const uint8_t*>(b.data()), b.size());
  TTarReader reader(src);
  tS_TarMember m;
  ASSERT_EQ(reader.Next(&m), tE_TarResult::Member);
  uint8_t buf[10];
  size_t got;
  ASSERT_EQ(reader.ReadData(buf, sizeof buf, &got), tE_TarResult::Member);
  EXPECT_EQ(got, 10u);
  ASSERT_EQ(reader.Next(&m), tE_TarResult::Member);
  EXPECT_EQ(m.name, "two");

  // The cut leaves the 512-byte header and 488 of the 1300 data bytes, so skipping to the next
  // header runs out of input.
  std::string cut = TarBuilder().Add("one", Pattern(1300, 1)).bytes.substr(0, 1000);
  TTarMemorySource src2(reinterpret_cast<const uint8_t*>(cut.data()), cut.size());
  TTarReader r2(src2);
  ASSERT_EQ(r2.Next(&m), tE_TarResult::Member);
  EXPECT_EQ(r2.Next(&m), tE_TarResult::Truncated);
  EXPECT_EQ(r2.Next(&m), tE_TarResult::Malformed);  // a failed reader stays failed
}

TEST(UntarNames, SafeAndUnsafe) {
  // ".." is refused only as a whole path component: "a..b", "..a" and "a/..b/c" pass, while "a/.."
  // and "a//../b" do not.
  for (const char* ok : {"a", "./a", "a/b/c", "a..b", "..a", "a/..b/c", "./", "a/"}) EXPECT_TRUE(IsSafeMemberName(ok)) << ok;
  for (const char* bad : {"", "/a", "..", "../a", "a/..", "a/../b", "./../a", "a//../b"})
    EXPECT_FALSE(IsSafeMemberName(bad)) << bad;
  // 511 characters are accepted and 512 refused; a name with an embedded NUL is refused too.
  EXPECT_TRUE(IsSafeMemberName(std::string(511, 'a')));
  EXPECT_FALSE(IsSafeMemberName(std::string(512, 'a')));
  EXPECT_FALSE(IsSafeMemberName(std::string("a\0b", 3)));
}

// ---- Hostile archives ------------------------------------------------------------------------------

struct HostileCase {
  const char* what;
  int expected;  // untar's result
};

// Each hostile archive is extracted into a private folder below scratch/tmp (TMPDIR points there);
// afterwards nothing may exist in scratch outside that folder, and once the folder is removed scratch/tmp
// must be empty.
class UntarHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scratch.file("tmp"));
    fs::create_directories(scratch.file("outside"));
    WriteFile(scratch.file("outside/sentinel"), "keep");
    ::setenv("TMPDIR", scratch.file("tmp").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  // The descriptor count is taken before the scope and compared after it. The private folder is
  // destroyed at the closing brace, before scratch/tmp is checked for emptiness.
  void Check(const std::string& what, const std::string& bytes, int expected) {
    SCOPED_TRACE(what);
    size_t fds = OpenFdCount();
    {
      TPrivateTempDir dir;
      std::vector<tS_UntarMember> members;
      EXPECT_EQ(UntarBytes(bytes, &dir, &members), expected);
      if (expected == 0) {
        EXPECT_TRUE(members.empty());
      }
      // Nothing but the private folder below scratch/tmp, nothing new in scratch/outside.
      auto tmp = Tree(scratch.file("tmp"));
      for (const std::string& e : tmp)
        EXPECT_EQ(e.rfind(fs::path(dir.path()).filename().string(), 0), 0u) << e;
      EXPECT_EQ(Tree(scratch.file("outside")), std::vector<std::string>{"sentinel"});
      EXPECT_EQ(ReadFile(scratch.file("outside/sentinel")), "keep");
      EXPECT_FALSE(fs::exists(scratch.file("escape.txt")));
    }
    EXPECT_TRUE(Tree(scratch.file("tmp")).empty());
    EXPECT_EQ(OpenFdCount(), fds);  // every file and folder opened was closed
  }

  ScratchDir scratch;
};

TEST_F(UntarHostile, TraversalAndAbsoluteNamesAreRefused) {
  // scratch/tmp/corvanta-tvk-XXXXXX/../../escape.txt is scratch/escape.txt
  Check("dotdot", TarBuilder().Add("../../escape.txt", "x").Finish(), 0);
  Check("inner dotdot", TarBuilder().Add("a/../../../escape.txt", "x").Finish(), 0);
  // '5' is the directory type, so a folder outside is refused as well.
  Check("dotdot directory", TarBuilder().Add("../../outside/d/", "", '5').Finish(), 0);
  Check("absolute", TarBuilder().Add(scratch.file("outside/abs.txt"), "x").Finish(), 0);
  Check("long name dotdot", TarBuilder().LongName("../../" + std::string(120, 'a')).Add("x", "y").Finish(), 0);
  Check("pax path absolute",
        TarBuilder().Pax(TarBuilder::PaxRecord("path", scratch.file("outside/pax.txt"))).Add("x", "y").Finish(), 0);
  Check("ustar prefix absolute",
        TarBuilder().Raw(TarBuilder::Header("abs.txt", 1, '0', "", false, scratch.file("outside")))
            .Raw(TarBuilder::Padded("x")).Finish(), 0);
  // One bad member fails the whole archive: the result is 0 even though an earlier member was
  // fine.
  Check("good member before a bad one", TarBuilder().Add("fine.bin", "ok").Add("../../escape.txt", "x").Finish(), 0);
}

TEST_F(UntarHostile, LinksAndDevicesAreSkipped) {
  // A symlink to the outside folder, then a file through it: the link is skipped, so "lnk" becomes a
  // plain folder inside.
  Check("symlink then file through it",
        TarBuilder().Add("lnk", "", '2', scratch.file("outside")).Add("lnk/escape.txt", "x").Finish(), 2);
  // The expected counts show that skipped link, device and fifo members still count toward untar's
  // result.
  Check("hardlink", TarBuilder().Add("hl", "", '1', scratch.file("outside/sentinel")).Finish(), 1);
  Check("devices and fifo",
        TarBuilder().Add("c", "", '3').Add("b", "", '4').Add("p", "", '6').Add("v", "", 'V').Finish(), 4);
}

TEST_F(UntarHostile, DamagedArchivesLeaveNothing) {
  std::string good = TarBuilder().Add("fw_upgrade.bin", Pattern(3000, 9)).Finish();
  // The archive keeps the 512-byte header and 1500 of the 3000 data bytes; the next case cuts
  // exactly at a record boundary.
  Check("member cut short", good.substr(0, 512 + 1500), 0);
  Check("member cut at a record", good.substr(0, 512 + 1024), 0);
  // .bytes without Finish has no end records, and that alone fails extraction.
  Check("end records missing", TarBuilder().Add("a.bin", "x").bytes, 0);
  std::string bad = good;
  bad[10] ^= 0x01;
  Check("bad header checksum", bad, 0);
  std::string later = TarBuilder().Add("one.bin", "1").Add("two.bin", "2").Finish();
  // Offset 1024 is the second header (the first header and its one data byte padded to a record
  // take 1024 bytes), so this flips a bit in its name.
  later[1024 + 5] ^= 0x40;
  Check("bad checksum of a later header", later, 0);
  Check("declared size over the cap", TarBuilder().Raw(TarBuilder::Header("big", kTarMaxMemberSize + 1)).Finish(), 0);
  TarBuilder many;
  // One member more than kUntarMaxMembers is refused; the next case shows that exactly the cap is
  // accepted.
  for (size_t i = 0; i <= kUntarMaxMembers; ++i) many.Add("m" + std::to_string(i), "x");
  Check("too many members", many.Finish(), 0);
  TarBuilder ten;
  for (size_t i = 0; i < kUntarMaxMembers; ++i) ten.Add("m" + std::to_string(i), "x");
  Check("members up to the cap", ten.Finish(), static_cast<int>(kUntarMaxMembers));
  // A file named "./" would take the place of the extraction root itself.
  Check("file named like the root", TarBuilder().Add("./", "x").Finish(), 0);
  Check("file over a folder", TarBuilder().Add("d/", "", '5').Add("d", "x").Finish(), 0);
}

TEST(UntarExtract, LaterMemberOfTheSameNameReplacesTheEarlier) {
  TPrivateTempDir dir;
  std::vector<tS_UntarMember> members;
  ASSERT_EQ(UntarBytes(TarBuilder().Add("fw_upgrade.bin", "old").Add("./fw_upgrade.bin", "new").Finish(), &dir,
                       &members), 2);
  // The earlier member's path is left empty, and only the later member holds the file, with the
  // new content.
  EXPECT_TRUE(members[0].path.empty());
  EXPECT_EQ(ReadFile(members[1].path), "new");
}

TEST(UntarExtract, AFileThatCannotBeWrittenWholeFailsAndIsRemoved) {
  // Files may grow to 1000 bytes; a 5000-byte member then fails its write.
  ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  std::string bytes = TarBuilder().Add("fw_upgrade.bin", Pattern(5000, 3)).Finish();
  TPrivateTempDir dir;
  ASSERT_TRUE(dir.Create());
  std::vector<tS_UntarMember> members;
  TTarMemorySource src(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  struct rlimit lim = old;
  lim.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
  int n = untar(src, "p.tvk", dir.path(), &members);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(members.empty());
  // The partly written file is removed, leaving the folder empty.
  EXPECT_TRUE(Tree(dir.path()).empty());
}

TEST(UntarExtract, MissingFolderOrArchive) {
  std::vector<tS_UntarMember> members;
  std::string b = TarBuilder().Add("a", "b").Finish();
  TTarMemorySource src(reinterpret_cast<const uint8_t*>(b.data()), b.size());
  EXPECT_EQ(untar(src, "p", "/nonexistent/folder/for/untar", &members), 0);
  // A null FILE* gives 0, the same result as a folder that does not exist.
  EXPECT_EQ(untar(static_cast<FILE*>(nullptr), "p", "/tmp", &members), 0);
}

// ---- The private folder --------------------------------------------------------------------------

TEST(UntarPrivateDir, ModeAndRemovalThatNeverFollowsLinks) {
  ScratchDir scratch;
  WriteFile(scratch.file("outside/keep.txt"), "keep");
  std::string path;
  {
    TPrivateTempDir dir;
    ASSERT_TRUE(dir.Create());
    path = dir.path();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The private folder is created with mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    WriteFile(path + "/a/b/c.bin", "x");
    // A link inside pointing outside: removal takes away the link, not its target, so keep.txt
    // survives.
    fs::create_directory_symlink(scratch.file("outside"), path + "/a/link");
  }
  // symlink_status is used so that even a dangling link left at the path would count as still
  // there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
  EXPECT_EQ(ReadFile(scratch.file("outside/keep.txt")), "keep");
}

}  // namespace
