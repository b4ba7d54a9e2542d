// The file writers give a new file its mode at creation and never touch the process's umask, which
// every other thread of the program relies on while it creates files of its own; a save replaces the
// contents of what the user named, whatever stands there: a file keeps its mode and its other names, a
// link stays a link to the file it names, a pipe or a device stays what it is and gets the bytes, and
// nothing written whole beside it is left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ParamFlash.h"
#include "support/small_disk.h"
#include "support/test_paths.h"

namespace {
std::atomic<int> g_umaskChanges{0};
std::atomic<bool> g_watchUmask{false};
}  // namespace

// Every umask call of this program comes here first: the ones made while a writer runs are counted.
extern "C" mode_t umask(mode_t mask) {
  if (g_watchUmask.load()) g_umaskChanges.fetch_add(1);
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

TEST(ParamFlashFileMode, GivenAtCreationWithoutTouchingTheUmask) {
  testsupport::ScratchDir dir;
  const mode_t before = static_cast<mode_t>(::syscall(SYS_umask, 022));
  const std::vector<uint8_t> bytes = {1, 2, 3};
  struct Case {
    mode_t umask;
    mode_t mode;
  } cases[] = {{022, 0644}, {027, 0640}, {002, 0664}, {077, 0600}};
  for (const Case& c : cases) {
    ::syscall(SYS_umask, c.umask);
    const std::string fresh = dir.file("fresh" + std::to_string(c.umask) + ".bin");
    const std::string replaced = dir.file("replaced" + std::to_string(c.umask) + ".bin");
    ASSERT_TRUE(ParamFlashWriteFile(replaced, {9}, nullptr));
    ::chmod(replaced.c_str(), 0600);
    g_umaskChanges = 0;
    g_watchUmask = true;
    EXPECT_TRUE(ParamFlashWriteFile(fresh, bytes, nullptr));
    EXPECT_TRUE(ParamFlashWriteFile(replaced, bytes, nullptr));
    g_watchUmask = false;
    EXPECT_EQ(g_umaskChanges.load(), 0) << "umask " << c.umask;
    EXPECT_EQ(ModeOf(fresh), c.mode) << "umask " << c.umask;
    EXPECT_EQ(ModeOf(replaced), 0600u) << "umask " << c.umask;  // a replaced file keeps its mode
    EXPECT_EQ(testsupport::ReadFile(replaced), std::string("\x01\x02\x03", 3));
  }
  ::syscall(SYS_umask, before);
}

TEST(ParamFlashFileMode, NamesBesideTheTargetAreNeverReused) {
  testsupport::ScratchDir dir;
  const std::string target = dir.file("image.bin");
  std::vector<std::string> names;
  std::vector<int> fds;
  for (int i = 0; i < 20; ++i) {
    std::string name;
    const int fd = ParamFlashCreateBeside(target, name);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(name.rfind(target, 0), 0u) << name;  // in the same folder, named after the target
    for (const std::string& other : names) EXPECT_NE(name, other);
    names.push_back(name);
    fds.push_back(fd);
  }
  for (int fd : fds) ::close(fd);
  std::string name;
  EXPECT_LT(ParamFlashCreateBeside(dir.file("missing/image.bin"), name), 0);
}

// The names in a folder, sorted, "." and ".." left out.
std::string Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct stat StatOf(const std::string& path, bool follow = true) {
  struct stat st {};
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) st.st_mode = 0;
  return st;
}

// One kind of target a save is aimed at. `make` puts it in the folder and gives the path the user
// chose; the save then writes "new bytes" there, and `check` looks at what the user sees afterwards.
struct TargetCase {
  const char* kind;
  std::function<std::string(const std::string& folder)> make;
  bool saved;                // the writer reports success
  const char* reason;        // its reason otherwise (the end of "cannot write <path>: <reason>")
  const char* folderAfter;   // every name in the folder afterwards: nothing left beside the target
  std::function<void(const std::string& folder)> check;
};

const std::string kOld = "old bytes", kNew = "new bytes";

TEST(ParamFlashFileTargets, ASaveReplacesTheContentsOfWhatTheUserNamed) {
  const mode_t before = static_cast<mode_t>(::syscall(SYS_umask, 022));
  int reader = -1;  // the read end of the pipe row's pipe
  const TargetCase cases[] = {
      {"regular file", [](const std::string& f) { Put(f + "/a.bin", kOld); return f + "/a.bin"; }, true, "", "a.bin",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/a.bin"), kNew);
         EXPECT_EQ(ModeOf(f + "/a.bin"), 0644u);
       }},
      {"file of mode 0600",
       [](const std::string& f) {
         Put(f + "/secret.bin", kOld);
         ::chmod((f + "/secret.bin").c_str(), 0600);
         return f + "/secret.bin";
       },
       true, "", "secret.bin",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/secret.bin"), kNew);
         EXPECT_EQ(ModeOf(f + "/secret.bin"), 0600u) << "the replacement gave others the right to read it";
       }},
      {"symbolic link to a file in another folder",
       [](const std::string& f) {
         ::mkdir((f + "/real").c_str(), 0755);
         Put(f + "/real/target.bin", kOld);
         EXPECT_EQ(::symlink("real/target.bin", (f + "/link.bin").c_str()), 0);
         return f + "/link.bin";
       },
       true, "", "link.bin real",
       [](const std::string& f) {
         EXPECT_TRUE(S_ISLNK(StatOf(f + "/link.bin", false).st_mode)) << "the link was replaced by a file";
         EXPECT_EQ(testsupport::ReadFile(f + "/real/target.bin"), kNew);
         EXPECT_EQ(Names(f + "/real"), "target.bin");
       }},
      {"file with a second name",
       [](const std::string& f) {
         Put(f + "/one.bin", kOld);
         EXPECT_EQ(::link((f + "/one.bin").c_str(), (f + "/two.bin").c_str()), 0);
         return f + "/one.bin";
       },
       true, "", "one.bin two.bin",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/two.bin"), kNew) << "the other name kept the old bytes";
         EXPECT_EQ(StatOf(f + "/one.bin").st_ino, StatOf(f + "/two.bin").st_ino);
       }},
      {"pipe a program reads",
       [&reader](const std::string& f) {
         EXPECT_EQ(::mkfifo((f + "/pipe").c_str(), 0600), 0);
         reader = ::open((f + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
         return f + "/pipe";
       },
       true, "", "pipe",
       [&reader](const std::string& f) {
         EXPECT_TRUE(S_ISFIFO(StatOf(f + "/pipe").st_mode)) << "the pipe was replaced by a file";
         char got[64] = {};
         const ssize_t n = ::read(reader, got, sizeof got);
         EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), kNew);
         ::close(reader);
       }},
      {"pipe nobody reads",
       [](const std::string& f) {
         EXPECT_EQ(::mkfifo((f + "/pipe").c_str(), 0600), 0);
         return f + "/pipe";
       },
       false, "no program reads from it", "pipe",
       [](const std::string& f) { EXPECT_TRUE(S_ISFIFO(StatOf(f + "/pipe").st_mode)) << "the pipe was replaced"; }},
      {"device",
       [](const std::string& f) {
         // The null device's node, made in the test's own folder.
         if (::mknod((f + "/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) return std::string();
         return f + "/null";
       },
       true, "", "null",
       [](const std::string& f) { EXPECT_TRUE(S_ISCHR(StatOf(f + "/null").st_mode)) << "the device was replaced"; }},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.kind);
    testsupport::ScratchDir dir;
    const std::string path = c.make(dir.path());
    if (path.empty()) {
      std::printf("skipped \"%s\": the node cannot be made here\n", c.kind);
      continue;
    }
    std::string why;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ParamFlashWriteFile(path, std::vector<uint8_t>(kNew.begin(), kNew.end()), &why), c.saved) << why;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the save waited";
    if (!c.saved) EXPECT_EQ(why, "cannot write " + path + ": " + c.reason);
    c.check(dir.path());
    EXPECT_EQ(Names(dir.path()), c.folderAfter);
  }
  ::syscall(SYS_umask, before);
}

// A file with other names is written in place, so it is refused before it is touched when the new
// contents cannot be written whole: past the size limit (with the signal as the program leaves it), or
// on a disk without room for them.
TEST(ParamFlashFileTargets, AFileWithTwoNamesIsRefusedWholeWhenTheNewContentsDoNotFit) {
  const std::string longer(8192, 'n');
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  {
    SCOPED_TRACE("size limit");
    testsupport::ScratchDir dir;
    Put(dir.file("one.bin"), kOld);
    ASSERT_EQ(::link(dir.file("one.bin").c_str(), dir.file("two.bin").c_str()), 0);
    struct rlimit lower = limit;
    lower.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
    std::string why;
    const bool saved = ParamFlashWriteFile(dir.file("one.bin"), std::vector<uint8_t>(longer.begin(), longer.end()), &why);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_FALSE(saved);
    EXPECT_EQ(why, "cannot write " + dir.file("one.bin") + ": " + std::strerror(EFBIG));
    EXPECT_EQ(testsupport::ReadFile(dir.file("two.bin")), kOld);
    EXPECT_EQ(Names(dir.path()), "one.bin two.bin");
  }
  {
    SCOPED_TRACE("full disk");
    testsupport::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    Put(disk.file("one.bin"), kOld);
    ASSERT_EQ(::link(disk.file("one.bin").c_str(), disk.file("two.bin").c_str()), 0);
    ASSERT_TRUE(disk.Fill());
    std::string why;
    EXPECT_FALSE(ParamFlashWriteFile(disk.file("one.bin"), std::vector<uint8_t>(longer.begin(), longer.end()), &why));
    EXPECT_EQ(why, "cannot write " + disk.file("one.bin") + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(testsupport::ReadFile(disk.file("two.bin")), kOld);
    EXPECT_EQ(disk.Files(), "one.bin two.bin");
  }
}

}  // namespace
