// The file writers keep the file they write beside a target their own until it is whole, give it its
// mode and ACL then (the former file's, or those an ordinary new file of its folder gets) and never touch
// the process's umask, which every other thread of the program relies on while it creates files of its
// own; the name beside a target fits however long the target's own is. A save replaces the contents of
// what the user named, whatever stands there: a file keeps its mode and its other names, a link stays a
// link to the file it names, a pipe or a device stays what it is and gets the bytes, a socket is refused,
// and nothing written whole beside it is left behind. A save that cannot finish leaves the former bytes
// whole under every name, a pipe's slow reader holds it no longer than its deadline, and no link that
// another user put in a shared folder (sticky, and every user or a group may write to it) is followed
// nor any file or pipe of another user there written. Whether a save can begin is told ahead as the save
// then finds it, and what a save opens is what it looked at, whatever another program put in its stead
// meanwhile, if only for the moment of the open; a refusal names its cause (a name replaced, a pipe's
// reader gone) rather than what the system answered.
#include <gtest/gtest.h>

#include <dirent.h>
#include <endian.h>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ParamFlash.h"
#include "support/held_disk.h"
#include "support/small_disk.h"
#include "support/test_paths.h"

namespace {
std::atomic<int> g_umaskChanges{0};
std::atomic<bool> g_watchUmask{false};
std::atomic<bool> g_noRoomAhead{false};
// While set, a file without a name (O_TMPFILE) is refused as by a file system that makes none.
std::atomic<bool> g_noUnnamedFiles{false};
// While set, nothing under /proc is found, as where it is not mounted (a chroot, a bare container).
std::atomic<bool> g_noProc{false};
// Another program's move between a save's look and its open, or its reading of a link: the first open or
// readlink of g_swapAt, past the first g_swapPasses of them, runs g_swap; g_swapBack, if given, runs as
// soon as that open has returned, so that the name stands for what the save looked at again before the
// save looks at it after a failure.
std::atomic<bool> g_swapArmed{false};
// A swap that was armed for a save and never ran (set once the save is over, for the row's check).
bool g_swapNeverRan = false;
std::atomic<int> g_swapPasses{0};
std::string g_swapAt;
std::function<void()> g_swap, g_swapBack;

void SwapBeforeOpen(const std::string& path, std::function<void()> swap, int passes = 0,
                    std::function<void()> back = nullptr) {
  g_swapAt = path;
  g_swap = std::move(swap);
  g_swapBack = std::move(back);
  g_swapPasses = passes;
  g_swapArmed = true;
}

// Whether the swap ran now.
bool SwapIfDue(const char* path) {
  if (!g_swapArmed.load() || !path || g_swapAt != path || g_swapPasses.fetch_sub(1) > 0 || !g_swapArmed.exchange(false))
    return false;
  g_swap();
  return true;
}

int OpenAfterSwap(const char* path, int flags, va_list args) {
  const bool mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
  const unsigned perms = mode ? va_arg(args, unsigned) : 0u;
  const bool swapped = SwapIfDue(path);
  if (g_noUnnamedFiles.load() && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  if (g_noProc.load() && path && std::strncmp(path, "/proc/", 6) == 0) {
    errno = ENOENT;
    return -1;
  }
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, perms));
  if (swapped && g_swapBack) {
    const int error = errno;
    g_swapBack();
    errno = error;
  }
  return fd;
}

// Another program's move right after a save looked at a name: once armed, the first lstat of g_lookAt
// runs g_afterLook when it has looked. A row arms it as pending, and the table arms it once the check
// ahead has looked: the save's own look meets the move.
std::atomic<bool> g_lookPending{false}, g_lookArmed{false};
std::string g_lookAt;
std::function<void()> g_afterLook;

void SwapAfterLook(const std::string& path, std::function<void()> swap) {
  g_lookAt = path;
  g_afterLook = std::move(swap);
  g_lookPending = true;
}

int LookThenSwap(const char* path, struct stat* st) {
  const int result = static_cast<int>(::syscall(SYS_newfstatat, AT_FDCWD, path, st, AT_SYMLINK_NOFOLLOW));
  if (g_lookArmed.load() && path && g_lookAt == path && g_lookArmed.exchange(false)) {
    const int error = errno;
    g_afterLook();
    errno = error;
  }
  return result;
}

// Another account's look at the files written beside a save's target (their names hold ".part"): while
// g_watchBeside is set, every pwrite of this program, and the first call after one that gives a file its
// final mode or ACL (fchmod, fsetxattr, fremovexattr), first has a thread of another file-system user
// try to open each of them in g_watchFolder for reading. Opens tried and opens that succeeded are
// counted. Only the file's owner may open it until it is whole.
std::atomic<bool> g_watchBeside{false};
std::string g_watchFolder;
std::atomic<int> g_besideTries{0}, g_besideOpened{0}, g_besideOtherFailures{0};
std::atomic<bool> g_writtenSinceLook{false};  // bytes went in since the look before a final mode or ACL
constexpr uid_t kWatcher = 65534;

void LookBesideAsAnotherUser(bool beforeFinalMode = false) {
  if (!beforeFinalMode)
    g_writtenSinceLook = true;
  else if (!g_writtenSinceLook.exchange(false))
    return;  // looked at before its final mode already
  if (!g_watchBeside.exchange(false)) return;  // not from the watcher's own calls
  std::vector<std::string> beside;
  if (DIR* d = ::opendir(g_watchFolder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::strstr(e->d_name, ".part")) beside.push_back(g_watchFolder + "/" + e->d_name);
    ::closedir(d);
  }
  std::thread([&beside] {
    ::setfsuid(kWatcher);
    for (const std::string& file : beside) {
      g_besideTries.fetch_add(1);
      const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, file.c_str(), O_RDONLY | O_CLOEXEC, 0));
      if (fd >= 0) {
        g_besideOpened.fetch_add(1);
        ::close(fd);
      } else if (errno != EACCES) {
        g_besideOtherFailures.fetch_add(1);
      }
    }
  }).join();
  g_watchBeside = true;
}
}  // namespace

// Every umask call of this program comes here first: the ones made while a writer runs are counted.
extern "C" mode_t umask(mode_t mask) {
  if (g_watchUmask.load()) g_umaskChanges.fetch_add(1);
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

// Every fallocate call of this program comes here first: while g_noRoomAhead is set it answers as a
// file system that cannot reserve room ahead does (ext2, ext3 without extents, older NFS, many FUSE
// file systems).
extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
  if (g_noRoomAhead.load()) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, length));
}

// Every pwrite, fchmod, fsetxattr and fremovexattr call of this program comes here first
// (LookBesideAsAnotherUser).
extern "C" ssize_t pwrite(int fd, const void* data, size_t length, off_t offset) {
  LookBesideAsAnotherUser();
  return ::syscall(SYS_pwrite64, fd, data, length, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* data, size_t length, off64_t offset) {
  LookBesideAsAnotherUser();
  return ::syscall(SYS_pwrite64, fd, data, length, offset);
}

extern "C" int fchmod(int fd, mode_t mode) {
  LookBesideAsAnotherUser(true);
  return static_cast<int>(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
  LookBesideAsAnotherUser(true);
  return static_cast<int>(::syscall(SYS_fsetxattr, fd, name, value, size, flags));
}

extern "C" int fremovexattr(int fd, const char* name) {
  LookBesideAsAnotherUser(true);
  return static_cast<int>(::syscall(SYS_fremovexattr, fd, name));
}

// Every open call of this program comes here first (SwapBeforeOpen).
extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = OpenAfterSwap(path, flags, args);
  va_end(args);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const int fd = OpenAfterSwap(path, flags, args);
  va_end(args);
  return fd;
}

// Every lstat call of this program comes here first (SwapAfterLook).
extern "C" int lstat(const char* path, struct stat* st) { return LookThenSwap(path, st); }

extern "C" int lstat64(const char* path, struct stat64* st) {
  return LookThenSwap(path, reinterpret_cast<struct stat*>(st));
}

// Every readlink call of this program comes here first (SwapBeforeOpen).
extern "C" ssize_t readlink(const char* path, char* link, size_t size) {
  SwapIfDue(path);
  return ::syscall(SYS_readlinkat, AT_FDCWD, path, link, size);
}

namespace {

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

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

// The file's access ACL as the kernel keeps it ("" when it has none).
std::string AclOf(const std::string& path) {
  char value[1024];
  const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
  return n > 0 ? std::string(value, static_cast<size_t>(n)) : std::string();
}

// One entry of a POSIX ACL: its tag (ACL_USER_OBJ, ...), permissions (rwx as 4, 2, 1) and the user or
// group a named entry names.
struct AclEntry {
  uint16_t tag;
  uint16_t perm;
  uint32_t id = ACL_UNDEFINED_ID;
};

// Gives the folder the default ACL (as the "system.posix_acl_default" attribute holds it), which the
// kernel applies to every file made in it in the umask's stead. False when its file system keeps none.
bool SetDefaultAcl(const std::string& folder, const std::vector<AclEntry>& entries) {
  std::string bytes;
  const auto put = [&bytes](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(htole32(POSIX_ACL_XATTR_VERSION));
  for (const AclEntry& e : entries) {
    put(htole16(e.tag));
    put(htole16(e.perm));
    put(htole32(e.id));
  }
  return ::setxattr(folder.c_str(), "system.posix_acl_default", bytes.data(), bytes.size(), 0) == 0;
}

// The file beside a target is its owner's alone while it is written, by the writer and by a file written
// as it is produced (ParamFlashCreateBeside, ParamFlashFinishBeside): another user who opened it then
// would keep reading what goes into it. Once whole it takes the former file's mode and ACL (or its
// having none), or the mode and ACL that the file system gives an ordinary new file of its folder (from
// the umask or from the folder's default ACL, or from the umask alone where it shows a default ACL
// without applying it), whether or not the file system makes files without a name; nothing made beside
// is left.
TEST(ParamFlashFileMode, GivenAtCreationWithoutTouchingTheUmask) {
  testsupport::ScratchDir dir;
  const mode_t before = static_cast<mode_t>(::syscall(SYS_umask, 022));
  const std::vector<uint8_t> bytes = {1, 2, 3};
  // Another user looks at the files beside the targets where that user reaches them.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  bool watch = false;
  std::string unwatched = "only root can look as another user";
  if (::geteuid() == 0) {
    std::thread([&] {
      ::setfsuid(kWatcher);
      watch = ::faccessat(AT_FDCWD, dir.path().c_str(), X_OK, AT_EACCESS) == 0;
    }).join();
    unwatched = "no other user reaches " + dir.path();
  }
  // A user that a folder's default ACL lets read its new files.
  constexpr uint32_t kNamed = 65533;
  const std::vector<AclEntry> othersOut = {{ACL_USER_OBJ, 7}, {ACL_GROUP_OBJ, 0}, {ACL_OTHER, 0}};
  const std::vector<AclEntry> naming = {
      {ACL_USER_OBJ, 7}, {ACL_USER, 5, kNamed}, {ACL_GROUP_OBJ, 5}, {ACL_MASK, 5}, {ACL_OTHER, 0}};
  struct Case {
    mode_t umask;
    mode_t mode;                          // of a new file
    std::vector<AclEntry> defaults = {};  // the folder's default ACL, if any
    bool noUnnamedFiles = false;          // the file system makes no file without a name
    bool formerWithoutAcl = false;        // the files saved over have no ACL of their own
    bool aclsNotApplied = false;          // the folder is on a disk that shows ACLs without applying them
  } cases[] = {{022, 0644},
               {027, 0640},
               {002, 0664},
               {077, 0600},
               {022, 0600, othersOut},
               {022, 0640, naming},
               {022, 0640, naming, true},
               {022, 0640, naming, false, true},
               {077, 0600, naming, true, false, true}};
  int row = 0;
  for (const Case& c : cases) {
    std::string folder = dir.file("row" + std::to_string(++row));
    SCOPED_TRACE(std::to_string(row) + ": umask " + std::to_string(c.umask) + ", default ACL of " +
                 std::to_string(c.defaults.size()) + " entries" + (c.noUnnamedFiles ? ", no unnamed files" : "") +
                 (c.formerWithoutAcl ? ", former files without an ACL" : "") +
                 (c.aclsNotApplied ? ", ACLs shown but not applied" : ""));
    std::unique_ptr<testsupport::HeldDisk> disk;
    if (c.aclsNotApplied) {
      disk = std::make_unique<testsupport::HeldDisk>(testsupport::HeldDisk::Attributes::Kept);
      if (!disk->ok()) {
        std::printf("skipped row %d: %s\n", row, disk->why().c_str());
        continue;
      }
      folder = disk->path();
    } else {
      ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    if (!c.defaults.empty() && !SetDefaultAcl(folder, c.defaults)) {
      std::printf("skipped row %d: no ACL on %s (%s)\n", row, folder.c_str(), std::strerror(errno));
      continue;
    }
    ::syscall(SYS_umask, c.umask);
    const std::string fresh = folder + "/fresh.bin";
    const std::string replaced = folder + "/replaced.bin";
    const std::string produced = folder + "/produced.bin";
    const std::string producedOver = folder + "/producedover.bin";
    ASSERT_TRUE(ParamFlashWriteFile(replaced, {9}, nullptr));
    ::chmod(replaced.c_str(), 0600);
    ASSERT_TRUE(ParamFlashWriteFile(producedOver, {9}, nullptr));
    ::chmod(producedOver.c_str(), 0640);
    if (c.formerWithoutAcl) {
      for (const std::string& former : {replaced, producedOver})
        EXPECT_EQ(::removexattr(former.c_str(), "system.posix_acl_access"), 0) << former;
    }
    const std::string replacedAcl = AclOf(replaced), producedOverAcl = AclOf(producedOver);
    // What an ordinary new file of the folder gets.
    const std::string ordinary = folder + "/ordinary.bin";
    ::close(::open(ordinary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    g_noUnnamedFiles = c.noUnnamedFiles;
    g_umaskChanges = 0;
    g_watchUmask = true;
    g_watchFolder = folder;
    g_besideTries = g_besideOpened = g_besideOtherFailures = 0;
    g_watchBeside = watch;
    EXPECT_TRUE(ParamFlashWriteFile(fresh, bytes, nullptr));
    EXPECT_TRUE(ParamFlashWriteFile(replaced, bytes, nullptr));
    for (const std::string& target : {produced, producedOver}) {
      std::string temp, why;
      const int fd = ParamFlashCreateBeside(target, temp, &why);
      if (fd < 0) {
        ADD_FAILURE() << why;  // the watches end below all the same
        continue;
      }
      LookBesideAsAnotherUser();
      EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), 3);
      LookBesideAsAnotherUser();
      ::close(fd);
      EXPECT_TRUE(ParamFlashFinishBeside(temp, target, &why)) << why;
    }
    g_watchBeside = false;
    g_watchUmask = false;
    g_noUnnamedFiles = false;
    EXPECT_EQ(g_umaskChanges.load(), 0);
    EXPECT_EQ(g_besideOpened.load(), 0) << "another user opened a file beside its target before it was whole";
    EXPECT_EQ(g_besideOtherFailures.load(), 0) << "another user's open failed otherwise than for its rights";
    if (watch) {
      EXPECT_GE(g_besideTries.load(), 6) << "the files beside were not looked at";
    }
    EXPECT_EQ(ModeOf(ordinary), c.mode);
    for (const std::string& made : {fresh, produced}) {
      EXPECT_EQ(ModeOf(made), c.mode) << made;
      EXPECT_EQ(AclOf(made), AclOf(ordinary)) << made << " got another ACL than an ordinary new file";
    }
    EXPECT_EQ(ModeOf(replaced), 0600u);  // a replaced file keeps its mode and ACL
    EXPECT_EQ(ModeOf(producedOver), 0640u);
    EXPECT_EQ(AclOf(replaced), replacedAcl) << "the replaced file's ACL changed";
    EXPECT_EQ(AclOf(producedOver), producedOverAcl) << "the replaced file's ACL changed";
    for (const std::string& target : {fresh, replaced, produced, producedOver})
      EXPECT_EQ(testsupport::ReadFile(target), std::string("\x01\x02\x03", 3)) << target;
    EXPECT_EQ(Names(folder), "fresh.bin ordinary.bin produced.bin producedover.bin replaced.bin")
        << "a file made beside was left";
  }
  ::syscall(SYS_umask, before);
  // The modes were checked; that nobody else opens a file beside its target was not.
  if (!watch) GTEST_SKIP() << "the files beside were not looked at as another user: " << unwatched;
}

// Names beside a target begin as the target's name does, in its folder, and fit the file system's limit
// on a name: a name that leaves no room for the ending is cut, between whole characters.
TEST(ParamFlashFileMode, NamesBesideTheTargetAreNeverReused) {
  testsupport::ScratchDir dir;
  const long most = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  std::string accented;  // 250 bytes of two-byte characters
  while (accented.size() < 250) accented += "\xC3\xA9";
  for (const std::string& base : {std::string("image.bin"), accented}) {
    SCOPED_TRACE(std::to_string(base.size()) + "-byte name");
    const std::string target = dir.file(base);
    std::vector<std::string> names;
    std::vector<int> fds;
    for (int i = 0; i < 20; ++i) {
      std::string name;
      const int fd = ParamFlashCreateBeside(target, name);
      ASSERT_GE(fd, 0) << std::strerror(errno);
      ASSERT_EQ(name.rfind(dir.path() + "/", 0), 0u) << name;  // in the same folder
      const std::string own = name.substr(dir.path().size() + 1);
      EXPECT_LE(static_cast<long>(own.size()), most > 0 ? most : NAME_MAX) << own;
      const size_t ending = own.rfind(".part");
      ASSERT_NE(ending, std::string::npos) << own;
      EXPECT_GE(ending, std::min<size_t>(base.size(), 200)) << own;  // named after the target
      EXPECT_EQ(base.compare(0, ending, own, 0, ending), 0) << own;
      EXPECT_TRUE(ending == base.size() || (base[ending] & 0xC0) != 0x80) << "a character was cut: " << own;
      for (const std::string& other : names) EXPECT_NE(name, other);
      names.push_back(name);
      fds.push_back(fd);
    }
    for (int fd : fds) ::close(fd);
  }
  std::string name;
  EXPECT_LT(ParamFlashCreateBeside(dir.file("missing/image.bin"), name), 0);
}

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct stat StatOf(const std::string& path, bool follow = true) {
  struct stat st {};
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) st.st_mode = 0;
  return st;
}

// One kind of target a save is aimed at. `make` puts it in the folder and gives the path the user
// chose; the save then writes "new bytes" (or `bytes` bytes of a pattern) there, as `user` when it is
// not 0, and `check` looks at what the user sees afterwards. Asked before the save, ParamFlashCanSave
// answers as the save then goes, with the same reason, unless only the save can find the refusal.
struct TargetCase {
  const char* kind;
  std::function<std::string(const std::string& folder)> make;
  bool saved;                // the writer reports success
  const char* reason;        // its reason otherwise (the end of "cannot write <path>: <reason>"; {dir}: the folder)
  const char* folderAfter;   // every name in the folder afterwards: nothing left beside the target
  std::function<void(const std::string& folder)> check;
  size_t bytes = 0;
  uid_t user = 0;
  bool foundBySave = false;  // refused, though the save could begin
};

const std::string kOld = "old bytes", kNew = "new bytes";
// A name of 250 bytes, which every common file system takes (up to 255).
const std::string kLongName = std::string(246, 'n') + ".bin";
// A user other than the one the tests run as (root), who owns files and links that the cases plant.
constexpr uid_t kOtherUser = 65534;

// n bytes that differ from their neighbours, so that a byte out of place shows.
std::string Pattern(size_t n, char base = 'a') {
  std::string out(n, base);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(base + static_cast<char>((i * 7) % 23));
  return out;
}

std::string Replaced(std::string text, const std::string& name, const std::string& value) {
  const size_t at = text.find(name);
  return at == std::string::npos ? text : text.replace(at, name.size(), value);
}

// Runs the work as another user would: on a thread of its own whose file-system user is `uid`, which
// leaves root's rights over files behind (setfsuid changes that thread alone).
void AsUser(uid_t uid, const std::function<void()>& work) {
  std::thread([&] {
    ::setfsuid(uid);
    work();
  }).join();
}

// A folder that every user may write to, whose sticky bit keeps them from each other's names (as /tmp);
// or, with mode 01775, one that the folder's group may write to.
void MakeShared(const std::string& folder, uid_t owner, mode_t mode = 01777) {
  EXPECT_EQ(::mkdir(folder.c_str(), 0777), 0);
  EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
  EXPECT_EQ(::chown(folder.c_str(), owner, owner), 0);
}

// A file of `owner` with the former bytes (and, when `second` is given, that second name).
void OwnedFile(const std::string& file, uid_t owner, mode_t mode, const std::string& second = "") {
  Put(file, kOld);
  EXPECT_EQ(::chown(file.c_str(), owner, owner), 0);
  EXPECT_EQ(::chmod(file.c_str(), mode), 0);
  if (!second.empty()) { EXPECT_EQ(::link(file.c_str(), second.c_str()), 0); }
}

// Whether `user` reaches the folder (every folder above it lets the user through).
bool Reaches(uid_t user, const std::string& folder) {
  bool reached = false;
  AsUser(user, [&] { reached = ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0; });
  return reached;
}

void LinkOf(const std::string& target, const std::string& link, uid_t owner) {
  EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

// A socket of `owner` bound at the path (it stays there once closed).
void SocketOf(const std::string& path, uid_t owner) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0);
}

// Another program swaps the name with a socket of its own (the name with ".sock" added) for the save's
// open, past `passes` opens of it, and swaps them back as soon as that open has returned.
void SwapWithASocketForItsOpen(const std::string& path, int passes = 0) {
  const std::string sock = path + ".sock";
  SocketOf(sock, 0);
  const auto exchange = [path, sock] {
    EXPECT_EQ(::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, sock.c_str(), RENAME_EXCHANGE), 0) << std::strerror(errno);
  };
  SwapBeforeOpen(path, exchange, passes, exchange);
}

// A program that reads a pipe slowly: at most 4 KiB every tenth of a second, until it is stopped.
class SlowReader {
 public:
  explicit SlowReader(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    m_thread = std::thread([this] { Run(); });
  }
  ~SlowReader() { Stop(); }
  SlowReader(const SlowReader&) = delete;
  SlowReader& operator=(const SlowReader&) = delete;
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  std::string Got() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_got;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; })) {
      char chunk[4096];
      const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
      if (n > 0) m_got.append(chunk, static_cast<size_t>(n));
    }
  }

  int m_fd;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_stop = false;
  std::string m_got;
  std::thread m_thread;
};

TEST(ParamFlashFileTargets, ASaveReplacesTheContentsOfWhatTheUserNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "the cases plant other users' files, links and folders: only root can";
  const mode_t before = static_cast<mode_t>(::syscall(SYS_umask, 022));
  // A reader too slow for the deadline meets it within a second, not after ten.
  const int deadline = ParamFlashPipeDeadlineMs();
  ParamFlashSetPipeDeadlineMs(1000);
  int reader = -1;  // the read end of the pipe row's pipe
  std::unique_ptr<SlowReader> slow;
  const std::string kLong = Pattern(1 << 20);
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
       [](const std::string& f) { EXPECT_TRUE(S_ISFIFO(StatOf(f + "/pipe").st_mode)) << "the pipe was replaced"; }, 0,
       0, true},
      {"device",
       [](const std::string& f) {
         // The null device's node, made in the test's own folder.
         if (::mknod((f + "/null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) return std::string();
         return f + "/null";
       },
       true, "", "null",
       [](const std::string& f) { EXPECT_TRUE(S_ISCHR(StatOf(f + "/null").st_mode)) << "the device was replaced"; }},
      {"pipe read slowly",
       [&slow](const std::string& f) {
         EXPECT_EQ(::mkfifo((f + "/pipe").c_str(), 0600), 0);
         slow = std::make_unique<SlowReader>(f + "/pipe");
         return f + "/pipe";
       },
       false, "the program reading it did not take every byte within 1 s", "pipe",
       [&slow, &kLong](const std::string& f) {
         EXPECT_TRUE(S_ISFIFO(StatOf(f + "/pipe").st_mode)) << "the pipe was replaced";
         slow->Stop();
         const std::string got = slow->Got();
         slow.reset();
         EXPECT_LT(got.size(), kLong.size());
         EXPECT_TRUE(got == kLong.substr(0, got.size())) << "the reader got other bytes than the first ones";
       },
       1 << 20, 0, true},
      {"link to a file in a folder that takes no new file",
       [](const std::string& f) {
         // The user's own folder holds a link to a file that the user may write, in root's folder.
         EXPECT_EQ(::chmod(f.c_str(), 0755), 0);
         EXPECT_EQ(::mkdir((f + "/locked").c_str(), 0755), 0);
         Put(f + "/locked/target.bin", kOld);
         EXPECT_EQ(::chmod((f + "/locked/target.bin").c_str(), 0666), 0);
         EXPECT_EQ(::mkdir((f + "/home").c_str(), 0755), 0);
         EXPECT_EQ(::chown((f + "/home").c_str(), kOtherUser, kOtherUser), 0);
         LinkOf("../locked/target.bin", f + "/home/link.bin", kOtherUser);
         // That user must reach the folder, and the temporary folder must take the user's files.
         bool reached = false;
         AsUser(kOtherUser, [&] {
           std::string temp;
           const int fd = ParamFlashCreateBeside(f + "/home/new.bin", temp);
           reached = fd >= 0 && ::close(fd) == 0 && ::unlink(temp.c_str()) == 0;
           const char* tmp = std::getenv("TMPDIR");
           const int other = ::open(tmp && *tmp ? tmp : "/tmp", O_TMPFILE | O_WRONLY, 0600);
           reached = reached && other >= 0 && ::close(other) == 0;
         });
         return reached ? f + "/home/link.bin" : std::string();
       },
       true, "", "home locked",
       [](const std::string& f) {
         const std::string file = f + "/locked/target.bin", link = f + "/home/link.bin";
         EXPECT_EQ(testsupport::ReadFile(file), kNew);
         EXPECT_EQ(ModeOf(file), 0666u);
         EXPECT_EQ(Names(f + "/locked"), "target.bin");
         EXPECT_TRUE(S_ISLNK(StatOf(link, false).st_mode)) << "the link was replaced by a file";
         // A file written as it is produced goes the same way, through the temporary folder.
         std::string temp, why;
         bool finished = false;
         AsUser(kOtherUser, [&] {
           const int fd = ParamFlashCreateBeside(link, temp);
           finished = fd >= 0 && ::write(fd, "later", 5) == 5 && ::close(fd) == 0 &&
                      ParamFlashFinishBeside(temp, link, &why);
         });
         EXPECT_TRUE(finished) << why;
         EXPECT_EQ(testsupport::ReadFile(file), "later");
         EXPECT_FALSE(testsupport::FileExists(temp)) << temp << " was left";
       },
       0, kOtherUser},
      {"another user's link in a shared folder",
       [](const std::string& f) {
         Put(f + "/victim.bin", kOld);
         MakeShared(f + "/shared", 0);
         LinkOf("../victim.bin", f + "/shared/out.bin", kOtherUser);
         return f + "/shared/out.bin";
       },
       false, "another user's link in the shared folder {dir}/shared is not followed", "shared victim.bin",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/victim.bin"), kOld) << "the link was followed";
         EXPECT_TRUE(S_ISLNK(StatOf(f + "/shared/out.bin", false).st_mode)) << "the link was replaced";
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       }},
      {"another user's link to a folder, in a shared folder",
       [](const std::string& f) {
         EXPECT_EQ(::mkdir((f + "/real").c_str(), 0755), 0);
         Put(f + "/real/out.bin", kOld);
         MakeShared(f + "/shared", 0);
         LinkOf("../real", f + "/shared/dir", kOtherUser);
         return f + "/shared/dir/out.bin";
       },
       false, "another user's link in the shared folder {dir}/shared is not followed", "real shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/real/out.bin"), kOld) << "the link was followed";
         EXPECT_EQ(Names(f + "/real"), "out.bin");
       }},
      {"another user's file in a shared folder",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 0644);
         return f + "/shared/out.bin";
       },
       false, "another user's file in the shared folder {dir}/shared is not written", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/out.bin"), kOld) << "the file was written";
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_uid, kOtherUser);
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       }},
      {"another user's file with a second name in a shared folder",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 0644, f + "/shared/copy.bin");
         return f + "/shared/out.bin";
       },
       false, "another user's file in the shared folder {dir}/shared is not written", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/copy.bin"), kOld) << "the file was written";
         EXPECT_EQ(Names(f + "/shared"), "copy.bin out.bin");
       }},
      {"another user's pipe in a shared folder",
       [&reader](const std::string& f) {
         MakeShared(f + "/shared", 0);
         EXPECT_EQ(::mkfifo((f + "/shared/pipe").c_str(), 0622), 0);
         EXPECT_EQ(::chown((f + "/shared/pipe").c_str(), kOtherUser, kOtherUser), 0);
         // That user's program reads it.
         reader = ::open((f + "/shared/pipe").c_str(), O_RDONLY | O_NONBLOCK);
         return f + "/shared/pipe";
       },
       false, "another user's pipe in the shared folder {dir}/shared is not written", "shared",
       [&reader](const std::string& f) {
         EXPECT_TRUE(S_ISFIFO(StatOf(f + "/shared/pipe").st_mode)) << "the pipe was replaced";
         char got[64];
         EXPECT_LE(::read(reader, got, sizeof got), 0) << "the pipe's reader got the bytes";
         ::close(reader);
       }},
      {"the folder owner's file in a shared folder",
       [](const std::string& f) {
         MakeShared(f + "/shared", kOtherUser);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 0640);
         return f + "/shared/out.bin";
       },
       true, "", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/out.bin"), kNew);
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_uid, ::geteuid()) << "the new file was given to another user";
         EXPECT_EQ(ModeOf(f + "/shared/out.bin"), 0640u);
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       }},
      {"root's file in a shared folder, saved by another user",
       [](const std::string& f) {
         // The sticky bit lets nobody but root and the file's owner rename over it: the user may not.
         EXPECT_EQ(::chmod(f.c_str(), 0755), 0);
         MakeShared(f + "/shared", 0);
         OwnedFile(f + "/shared/out.bin", 0, 0666);
         return f + "/shared/out.bin";
       },
       false, "another user's file in the shared folder {dir}/shared cannot be replaced", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/out.bin"), kOld) << "the file was written";
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       },
       0, kOtherUser},
      {"the folder owner's set-id file in a shared folder",
       [](const std::string& f) {
         MakeShared(f + "/shared", kOtherUser);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 06755);
         return f + "/shared/out.bin";
       },
       true, "", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/out.bin"), kNew);
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_uid, ::geteuid());
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_mode & 07777, 0755u)
             << "set-id bits kept without the owner they named";
       }},
      {"another user's file in a folder shared by a group",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0, 01775);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 0644);
         return f + "/shared/out.bin";
       },
       false, "another user's file in the shared folder {dir}/shared is not written", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/out.bin"), kOld) << "the file was written";
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_uid, kOtherUser);
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       }},
      {"another user's file with a second name in a folder shared by a group",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0, 01775);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 0644, f + "/shared/copy.bin");
         return f + "/shared/out.bin";
       },
       false, "another user's file in the shared folder {dir}/shared is not written", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/copy.bin"), kOld) << "the file was written";
         EXPECT_EQ(Names(f + "/shared"), "copy.bin out.bin");
       }},
      {"another user's set-id file in a folder shared by a group",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0, 01775);
         OwnedFile(f + "/shared/out.bin", kOtherUser, 06755);
         return f + "/shared/out.bin";
       },
       false, "another user's file in the shared folder {dir}/shared is not written", "shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/shared/out.bin"), kOld) << "the file was written";
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_uid, kOtherUser);
         EXPECT_EQ(StatOf(f + "/shared/out.bin").st_mode & 07777, 06755u);
       }},
      {"another user's pipe in a folder shared by a group",
       [&reader](const std::string& f) {
         MakeShared(f + "/shared", 0, 01775);
         EXPECT_EQ(::mkfifo((f + "/shared/pipe").c_str(), 0622), 0);
         EXPECT_EQ(::chown((f + "/shared/pipe").c_str(), kOtherUser, kOtherUser), 0);
         reader = ::open((f + "/shared/pipe").c_str(), O_RDONLY | O_NONBLOCK);
         return f + "/shared/pipe";
       },
       false, "another user's pipe in the shared folder {dir}/shared is not written", "shared",
       [&reader](const std::string& f) {
         EXPECT_TRUE(S_ISFIFO(StatOf(f + "/shared/pipe").st_mode)) << "the pipe was replaced";
         char got[64];
         EXPECT_LE(::read(reader, got, sizeof got), 0) << "the pipe's reader got the bytes";
         ::close(reader);
       }},
      {"a group member's link in a folder shared by a group, to the member's own file",
       [](const std::string& f) {
         OwnedFile(f + "/own.bin", kOtherUser, 0644);
         MakeShared(f + "/shared", 0, 01775);
         LinkOf("../own.bin", f + "/shared/out.bin", kOtherUser);
         return f + "/shared/out.bin";
       },
       false, "another user's link in the shared folder {dir}/shared is not followed", "own.bin shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/own.bin"), kOld) << "the link was followed";
         EXPECT_EQ(StatOf(f + "/own.bin").st_uid, kOtherUser);
         EXPECT_TRUE(S_ISLNK(StatOf(f + "/shared/out.bin", false).st_mode)) << "the link was replaced";
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       }},
      {"a group member's link in a folder shared by a group, to the member's pipe",
       [&reader](const std::string& f) {
         EXPECT_EQ(::mkfifo((f + "/pipe").c_str(), 0622), 0);
         EXPECT_EQ(::chown((f + "/pipe").c_str(), kOtherUser, kOtherUser), 0);
         reader = ::open((f + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
         MakeShared(f + "/shared", 0, 01775);
         LinkOf("../pipe", f + "/shared/out.bin", kOtherUser);
         return f + "/shared/out.bin";
       },
       false, "another user's link in the shared folder {dir}/shared is not followed", "pipe shared",
       [&reader](const std::string& f) {
         char got[64];
         EXPECT_LE(::read(reader, got, sizeof got), 0) << "the pipe's reader got the bytes";
         ::close(reader);
         EXPECT_EQ(Names(f + "/shared"), "out.bin");
       }},
      {"file of a 250-byte name",
       [](const std::string& f) {
         Put(f + "/" + kLongName, kOld);
         return f + "/" + kLongName;
       },
       true, "", kLongName.c_str(),
       [](const std::string& f) { EXPECT_EQ(testsupport::ReadFile(f + "/" + kLongName), kNew); }},
      {"pipe swapped for a file between the look and the open",
       [](const std::string& f) {
         const std::string pipe = f + "/pipe";
         EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         SwapBeforeOpen(pipe, [pipe] {
           ::unlink(pipe.c_str());
           Put(pipe, kOld);
         });
         return pipe;
       },
       false, "it was replaced while it was being saved", "pipe",
       [](const std::string& f) {
         EXPECT_FALSE(g_swapNeverRan) << "the save never opened the pipe";
         EXPECT_EQ(testsupport::ReadFile(f + "/pipe"), kOld) << "the file put in the pipe's stead was written";
       },
       0, 0, true},
      {"link swapped for a file between its look and its reading",
       [](const std::string& f) {
         const std::string link = f + "/link.bin";
         Put(f + "/real.bin", kOld);
         EXPECT_EQ(::symlink("real.bin", link.c_str()), 0);
         // The check ahead reads the link as it stands; the save meets the swap.
         SwapBeforeOpen(link, [link] {
           ::unlink(link.c_str());
           Put(link, kOld);
         }, 1);
         return link;
       },
       false, "it was replaced while it was being saved", "link.bin real.bin",
       [](const std::string& f) {
         EXPECT_FALSE(g_swapNeverRan) << "the save never read the link";
         EXPECT_EQ(testsupport::ReadFile(f + "/real.bin"), kOld) << "the link's former file was written";
         EXPECT_EQ(testsupport::ReadFile(f + "/link.bin"), kOld) << "the file put in the link's stead was written";
       },
       0, 0, true},
      {"file with a second name swapped for a link between its look and its open",
       [](const std::string& f) {
         const std::string one = f + "/one.bin";
         Put(one, kOld);
         EXPECT_EQ(::link(one.c_str(), (f + "/two.bin").c_str()), 0);
         Put(f + "/elsewhere.bin", kOld);
         SwapAfterLook(one, [one] {
           ::unlink(one.c_str());
           EXPECT_EQ(::symlink("elsewhere.bin", one.c_str()), 0);
         });
         return one;
       },
       false, "it was replaced while it was being saved", "elsewhere.bin one.bin two.bin",
       [](const std::string& f) {
         EXPECT_TRUE(S_ISLNK(StatOf(f + "/one.bin", false).st_mode)) << "the link was not put there";
         EXPECT_EQ(testsupport::ReadFile(f + "/elsewhere.bin"), kOld) << "the link put in its stead was followed";
         EXPECT_EQ(testsupport::ReadFile(f + "/two.bin"), kOld);
       },
       0, 0, true},
      {"link removed between its look and its reading",
       [](const std::string& f) {
         const std::string link = f + "/link.bin";
         Put(f + "/real.bin", kOld);
         EXPECT_EQ(::symlink("real.bin", link.c_str()), 0);
         SwapBeforeOpen(link, [link] { ::unlink(link.c_str()); }, 1);
         return link;
       },
       false, "it was replaced while it was being saved", "real.bin",
       [](const std::string& f) { EXPECT_EQ(testsupport::ReadFile(f + "/real.bin"), kOld); }, 0, 0, true},
      {"pipe swapped for a socket between the look and the open",
       [](const std::string& f) {
         const std::string pipe = f + "/pipe";
         EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         SwapBeforeOpen(pipe, [pipe] {
           ::unlink(pipe.c_str());
           SocketOf(pipe, 0);
         });
         return pipe;
       },
       false, "it was replaced while it was being saved", "pipe",
       [](const std::string& f) { EXPECT_TRUE(S_ISSOCK(StatOf(f + "/pipe", false).st_mode)) << "no socket came"; },
       0, 0, true},
      {"file with a second name swapped with a socket for its open, and back",
       [](const std::string& f) {
         Put(f + "/one.bin", kOld);
         EXPECT_EQ(::link((f + "/one.bin").c_str(), (f + "/two.bin").c_str()), 0);
         SwapWithASocketForItsOpen(f + "/one.bin");
         return f + "/one.bin";
       },
       false, "it was replaced while it was being saved", "one.bin one.bin.sock two.bin",
       [](const std::string& f) {
         EXPECT_FALSE(g_swapNeverRan) << "the save never opened the file";
         EXPECT_EQ(testsupport::ReadFile(f + "/two.bin"), kOld);
         EXPECT_TRUE(S_ISSOCK(StatOf(f + "/one.bin.sock", false).st_mode)) << "the socket was not swapped back";
       },
       0, 0, true},
      {"file with a second name swapped with a socket for its open, and back, where /proc is missing",
       [](const std::string& f) {
         Put(f + "/one.bin", kOld);
         EXPECT_EQ(::link((f + "/one.bin").c_str(), (f + "/two.bin").c_str()), 0);
         g_noProc = true;
         // The swap meets the open of the file itself, after the name was taken hold of.
         SwapWithASocketForItsOpen(f + "/one.bin", 1);
         return f + "/one.bin";
       },
       false, "it was replaced while it was being saved", "one.bin one.bin.sock two.bin",
       [](const std::string& f) {
         EXPECT_FALSE(g_swapNeverRan) << "the save never opened the file itself";
         EXPECT_EQ(testsupport::ReadFile(f + "/two.bin"), kOld);
       },
       0, 0, true},
      {"pipe a program reads, swapped with a socket for its open, and back",
       [&reader](const std::string& f) {
         EXPECT_EQ(::mkfifo((f + "/pipe").c_str(), 0600), 0);
         reader = ::open((f + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
         SwapWithASocketForItsOpen(f + "/pipe");
         return f + "/pipe";
       },
       false, "it was replaced while it was being saved", "pipe pipe.sock",
       [&reader](const std::string& f) {
         EXPECT_FALSE(g_swapNeverRan) << "the save never opened the pipe";
         EXPECT_TRUE(S_ISFIFO(StatOf(f + "/pipe").st_mode)) << "the pipe was not swapped back";
         char got[64];
         EXPECT_LE(::read(reader, got, sizeof got), 0) << "the pipe's reader got the bytes";
         ::close(reader);
       },
       0, 0, true},
      {"pipe whose reader stops reading while the save waits for it",
       [&reader](const std::string& f) {
         EXPECT_EQ(::mkfifo((f + "/pipe").c_str(), 0600), 0);
         reader = ::open((f + "/pipe").c_str(), O_RDONLY | O_NONBLOCK);
         // Asked once the pipe is full and the save waits: the reader goes, and the deadline never comes.
         ParamFlashSetPipeDeadlineReachedForTesting([&reader] {
           if (reader >= 0) ::close(reader);
           reader = -1;
           return false;
         });
         return f + "/pipe";
       },
       false, "the program reading it stopped reading", "pipe",
       [&reader](const std::string& f) {
         ParamFlashSetPipeDeadlineReachedForTesting(nullptr);
         EXPECT_EQ(reader, -1) << "the save never waited for the reader";
         if (reader >= 0) ::close(reader);
         EXPECT_TRUE(S_ISFIFO(StatOf(f + "/pipe").st_mode)) << "the pipe was replaced";
       },
       1 << 20, 0, true},
      {"socket",
       [](const std::string& f) {
         SocketOf(f + "/sock", 0);
         return f + "/sock";
       },
       false, "it is a socket, not a file", "sock",
       [](const std::string& f) { EXPECT_TRUE(S_ISSOCK(StatOf(f + "/sock").st_mode)) << "the socket was replaced"; }},
      {"another user's socket in a shared folder",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0);
         SocketOf(f + "/shared/sock", kOtherUser);
         return f + "/shared/sock";
       },
       false, "it is a socket, not a file", "shared",
       [](const std::string& f) {
         EXPECT_TRUE(S_ISSOCK(StatOf(f + "/shared/sock").st_mode)) << "the socket was replaced";
         EXPECT_EQ(Names(f + "/shared"), "sock");
       }},
      {"file with a second name that the user may write but not read",
       [](const std::string& f) {
         EXPECT_EQ(::chmod(f.c_str(), 0755), 0);
         OwnedFile(f + "/one.bin", 0, 0622, f + "/two.bin");
         return Reaches(kOtherUser, f) ? f + "/one.bin" : std::string();
       },
       false, "it cannot be read, so its contents could not be kept while it is written in place", "one.bin two.bin",
       [](const std::string& f) { EXPECT_EQ(testsupport::ReadFile(f + "/two.bin"), kOld); }, 0, kOtherUser},
      {"file with a second name larger than its contents can be kept",
       [](const std::string& f) {
         Put(f + "/one.bin", kOld);
         EXPECT_EQ(::truncate((f + "/one.bin").c_str(), (64 << 20) + 1), 0);  // sparse: no room taken
         EXPECT_EQ(::link((f + "/one.bin").c_str(), (f + "/two.bin").c_str()), 0);
         return f + "/one.bin";
       },
       false, "it is too large to keep its contents while it is written in place", "one.bin two.bin",
       [](const std::string& f) { EXPECT_EQ(StatOf(f + "/two.bin").st_size, (64 << 20) + 1) << "the file was cut"; }},
      {"the user's and the folder owner's links in a shared folder",
       [](const std::string& f) {
         // The user's own link leads to one of the folder's owner, which leads out of the folder.
         Put(f + "/kept.bin", kOld);
         MakeShared(f + "/shared", kOtherUser);
         LinkOf("../kept.bin", f + "/shared/owners.bin", kOtherUser);
         LinkOf("owners.bin", f + "/shared/mine.bin", 0);
         return f + "/shared/mine.bin";
       },
       true, "", "kept.bin shared",
       [](const std::string& f) {
         EXPECT_EQ(testsupport::ReadFile(f + "/kept.bin"), kNew);
         EXPECT_EQ(Names(f + "/shared"), "mine.bin owners.bin");
       }},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.kind);
    testsupport::ScratchDir dir;
    const std::string path = c.make(dir.path());
    if (path.empty()) {
      std::printf("skipped \"%s\": the target cannot be made here\n", c.kind);
      continue;
    }
    const std::string bytes = c.bytes ? kLong.substr(0, c.bytes) : kNew;
    std::string why, whyAhead;
    bool saved = false, canSave = false;
    const auto save = [&] {
      canSave = ParamFlashCanSave(path, &whyAhead);
      g_lookArmed = g_lookPending.exchange(false);
      saved = ParamFlashWriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), &why);
    };
    if (c.user)
      AsUser(c.user, save);
    else
      save();
    g_swapNeverRan = g_swapArmed.exchange(false);
    g_lookArmed = false;
    g_noProc = false;
    // A save that waited for a reader past its deadline gets it all read, or hangs (no program reads
    // some of these pipes): its outcome, not its time, shows it.
    EXPECT_EQ(saved, c.saved) << why;
    const std::string reason = Replaced(c.reason, "{dir}", dir.path());
    if (!c.saved) {
      EXPECT_EQ(why, "cannot write " + path + ": " + reason);
    }
    EXPECT_EQ(canSave, c.saved || c.foundBySave) << "told ahead: " << whyAhead;
    if (!canSave) {
      EXPECT_EQ(whyAhead, reason) << "told ahead";
    }
    c.check(dir.path());
    EXPECT_EQ(Names(dir.path()), c.folderAfter);
  }
  ParamFlashSetPipeDeadlineMs(deadline);
  ::syscall(SYS_umask, before);
}

// A file opened as a save opens it (the record file's way, ParamFlashOpenFollowing) is the one the save
// looked at: what another program put at that name meanwhile is refused before a byte goes into it. A
// file made beside it (ParamFlashCreateBeside) is not made once the name the save looked at is gone.
TEST(ParamFlashFileTargets, WhatIsOpenedIsWhatTheSaveLookedAt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const struct {
    const char* what;
    std::function<std::string(const std::string& folder)> make;  // the path, with its swap armed
    const char* reason;                                          // {dir}: the folder
    bool beside = false;  // a file is made beside it rather than the path opened
  } cases[] = {
      {"pipe swapped for a file",
       [](const std::string& f) {
         const std::string pipe = f + "/r.seq";
         EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         SwapBeforeOpen(pipe, [pipe] {
           ::unlink(pipe.c_str());
           Put(pipe, kOld);
         });
         return pipe;
       },
       "it was replaced while it was being saved"},
      {"another user's file made where nothing stood, in a shared folder",
       [](const std::string& f) {
         MakeShared(f + "/shared", 0);
         const std::string file = f + "/shared/r.seq";
         SwapBeforeOpen(file, [file] { OwnedFile(file, kOtherUser, 0644); });
         return file;
       },
       "another user's file in the shared folder {dir}/shared is not written"},
      {"file swapped with a socket for its open, and back",
       [](const std::string& f) {
         Put(f + "/r.seq", kOld);
         SwapWithASocketForItsOpen(f + "/r.seq");
         return f + "/r.seq";
       },
       "it was replaced while it was being saved"},
      {"pipe removed between its look and the check before a file is made beside it",
       [](const std::string& f) {
         const std::string pipe = f + "/r.seq";
         EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
         SwapAfterLook(pipe, [pipe] { ::unlink(pipe.c_str()); });
         return pipe;
       },
       "it was replaced while it was being saved", true},
      {"file with a second name removed between its look and the check before a file is made beside it",
       [](const std::string& f) {
         const std::string file = f + "/r.seq";
         Put(file, kOld);
         EXPECT_EQ(::link(file.c_str(), (f + "/copy.seq").c_str()), 0);
         SwapAfterLook(file, [file] { ::unlink(file.c_str()); });
         return file;
       },
       "it was replaced while it was being saved", true},
      {"file removed with its folder between its look and the check before a file is made beside it",
       [](const std::string& f) {
         EXPECT_EQ(::mkdir((f + "/sub").c_str(), 0755), 0);
         const std::string file = f + "/sub/r.seq";
         Put(file, kOld);
         SwapAfterLook(file, [f, file] {
           ::unlink(file.c_str());
           ::rmdir((f + "/sub").c_str());
         });
         return file;
       },
       "it was replaced while it was being saved", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchDir dir;
    const std::string path = c.make(dir.path());
    g_lookArmed = g_lookPending.exchange(false);
    std::string why, temp;
    const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = c.beside ? ParamFlashCreateBeside(path, temp, &why) : ParamFlashOpenFollowing(path, flags, &why);
    EXPECT_FALSE(g_swapArmed.exchange(false)) << "the path was never opened";
    EXPECT_FALSE(g_lookArmed.exchange(false)) << "the path was never looked at";
    EXPECT_LT(fd, 0) << "opened what was put there meanwhile";
    if (fd >= 0) ::close(fd);
    const std::string reason = Replaced(c.reason, "{dir}", dir.path());
    if (c.beside) {
      EXPECT_EQ(why, "cannot write " + path + ": " + reason);
      EXPECT_EQ(Names(dir.path()).find(".part"), std::string::npos) << "a file was made beside it";
    } else {
      EXPECT_EQ(why, reason);
      EXPECT_EQ(testsupport::ReadFile(path), kOld);
    }
  }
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

// A file with other names is written in place. Where the file system cannot reserve room ahead, the
// disk may fill up halfway through the new bytes: every name then still holds the former bytes, whether
// the room ran out past the former end or in a hole of the former file that the new bytes filled.
TEST(ParamFlashFileTargets, AFileWrittenInPlaceKeepsItsFormerBytesWhenTheDiskFillsMidway) {
  struct NoRoomAhead {
    NoRoomAhead() { g_noRoomAhead = true; }
    ~NoRoomAhead() { g_noRoomAhead = false; }
  } noRoomAhead;
  const struct {
    const char* what;
    std::function<void(const std::string& file)> make;  // the former file
    size_t size;                                         // of the new contents
    size_t free;                                         // bytes left on the disk
  } cases[] = {
      {"longer contents", [](const std::string& file) { Put(file, Pattern(200000, 'A')); }, 600000, 100 * 1024},
      {"contents over a file with holes",
       [](const std::string& file) {
         // Written at its start and its end only: the pages between hold nothing on the disk.
         const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
         const std::string ends = Pattern(4096, 'A');
         EXPECT_EQ(::pwrite(fd, ends.data(), ends.size(), 0), 4096);
         EXPECT_EQ(::pwrite(fd, ends.data(), ends.size(), 200000 - 4096), 4096);
         ::close(fd);
       },
       204800, 64 * 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::SmallDisk disk(2 << 20);
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    c.make(disk.file("one.bin"));
    ASSERT_EQ(::link(disk.file("one.bin").c_str(), disk.file("two.bin").c_str()), 0);
    const std::string former = testsupport::ReadFile(disk.file("two.bin"));
    ASSERT_EQ(former.size(), 200000u);
    ASSERT_TRUE(disk.FillLeaving(c.free));
    const std::string bytes = Pattern(c.size, 'a');
    std::string why;
    tE_SaveLeft left = SAVE_LEFT_DAMAGED;
    EXPECT_FALSE(ParamFlashWriteFile(disk.file("one.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()), &why,
                                     &left));
    EXPECT_EQ(why, "cannot write " + disk.file("one.bin") + ": " + std::strerror(ENOSPC));
    EXPECT_EQ(left, SAVE_LEFT_FORMER);
    for (const char* name : {"one.bin", "two.bin"})
      EXPECT_TRUE(testsupport::ReadFile(disk.file(name)) == former) << name << " lost its former bytes";
    EXPECT_EQ(disk.Files(), "one.bin two.bin");
  }
}

}  // namespace
