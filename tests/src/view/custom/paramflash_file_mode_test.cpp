// The file writers give a new file its mode at creation and never touch the process's umask, which
// every other thread of the program relies on while it creates files of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "ParamFlash.h"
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
    EXPECT_EQ(ModeOf(replaced), c.mode) << "umask " << c.umask;  // a replacement is a new file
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

}  // namespace
