// Saving a file the user named. The bytes go to a new file beside it, which is renamed over it once every
// byte is on the disk: a full disk, a size limit or a crash leaves the former file as it was. Symbolic
// links are followed to the file they name, which is the one replaced; a link that another user put in a
// shared folder (sticky, and every user or a group may write to it, such as /tmp) is not followed, as the
// kernel's rule for such folders has it, whatever the system's own setting. What a rename would not
// replace but destroy gets its contents replaced in place instead: a pipe or a device (a rename would put
// a plain file in its stead) and a file with other names (hard links; a rename would leave the other
// names on the old contents); so does a file whose folder takes no new file. A file rewritten in place takes the room of its new
// contents before its first byte changes, and gets its former bytes back when the new ones cannot all be
// written. The file written beside is its owner's alone until it is whole; only then does it take the
// former file's mode and ACL (and, where the process may give it, its owner), or the mode and ACL that the
// file system gives an ordinary new file of its folder. In a shared folder, a file or pipe of another
// user is not written at all, and a replaced file there stays the user's own. A socket is not written.
// What is opened is checked to be what the save looked at before it is opened itself (so a pipe's reader
// is asked for, and its absence told, only of the pipe that was seen), and a name that stands for
// something else by then, if only for the moment of the open or of a check before it, is refused as
// replaced, however the change showed. A pipe whose reader stops reading before it has every byte is
// told so.
#include "ParamFlash.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <string>

namespace {

// A write past the process's file-size limit (ulimit -f, a service's or a container's limit) raises
// SIGXFSZ, whose default action ends the program and loses whatever the user had not saved. The signal
// is ignored once, before main() and so before any thread starts: every write past the limit then fails
// with EFBIG, which its caller reports like a full disk. Every program that saves a file links this
// writer, so the rule holds for all of them.
[[maybe_unused]] const bool g_fileSizeSignalIgnored = [] {
  std::signal(SIGXFSZ, SIG_IGN);
  return true;
}();

using Clock = std::chrono::steady_clock;

// How long a save into a pipe or a device may take in all: a reader that reads slowly, or not at all,
// never holds the caller longer.
std::atomic<int> g_pipeDeadlineMs{10000};
// Tests: whether that deadline has come, asked in the clock's stead (null: the clock decides).
std::mutex g_pipeDeadlineReachedMutex;
std::function<bool()> g_pipeDeadlineReached;
// Runs a save's work for the thread that asked for it (null: that thread runs it itself).
std::atomic<ParamFlashWaitRunner> g_waitRunner{nullptr};

// The largest former file that is rewritten in place: its bytes are kept in memory meanwhile.
constexpr uint64_t kMostKept = 64ull << 20;

// Why a save did not go on, as the end of "cannot write <path>: ...".
const char kReplacedMeanwhile[] = "it was replaced while it was being saved";
const char kUnreadable[] = "it cannot be read, so its contents could not be kept while it is written in place";
const char kTooLarge[] = "it is too large to keep its contents while it is written in place";
const char kNoNewFile[] = "its folder does not take new files";
const char kSocket[] = "it is a socket, not a file";
const char kNoReader[] = "no program reads from it";
const char kReaderGone[] = "the program reading it stopped reading";

// The new contents: `size` bytes, in memory or in a finished file (read at their offsets).
struct Contents {
  uint64_t size = 0;
  const uint8_t* bytes = nullptr;  // in memory, or
  int fd = -1;                     // in this file
};

// Where a save of a path lands: the path with its symbolic links followed, and what stands there now.
struct SaveTarget {
  std::string file;
  bool exists = false;
  struct stat st {};
  bool shared = false;  // its folder is one whose files and pipes others may plant (see SharedForFiles)
  bool sticky = false;  // its folder keeps users from removing or renaming over each other's names
  uid_t folderOwner = 0;
  bool Regular() const { return exists && S_ISREG(st.st_mode); }
  // Not a regular file, or a regular file that has other names: its contents are replaced in place.
  bool InPlace() const { return exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1); }
};

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  const size_t end = file.find_last_not_of('/', slash);
  return end == std::string::npos ? std::string("/") : file.substr(0, end + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// A folder whose sticky bit keeps users from removing each other's names and that every user (such as
// /tmp) or a group (a team's folder) may write to: others may plant links, files and pipes there. The
// kernel's rules for such folders hold in both, as its strict setting has it (fs.protected_regular=2,
// fs.protected_fifos=2).
bool SharedForFiles(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & (S_IWOTH | S_IWGRP));
}

// The kernel's rule for links in a sticky folder every user may write to (fs.protected_symlinks), held
// in one a group may write to as well, as for files and pipes: a link there is followed only when it
// belongs to the user or to the folder's owner. A link planted there by another user (or a member of
// the group) would otherwise lead a save onto a file of the planter's choosing. False, errno EACCES and
// the reason, when it is not followed.
bool MayFollow(const struct stat& link, const std::string& folder, std::string* refusal) {
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return false;
  if (!SharedForFiles(dir) || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid) return true;
  if (refusal) *refusal = "another user's link in the shared folder " + folder + " is not followed";
  errno = EACCES;
  return false;
}

// The kernel's rule for files and pipes in such a folder, world- or group-writable (fs.protected_regular,
// fs.protected_fifos at their strict setting), held whatever the system's own setting, which a save would
// not meet anyway (it replaces a file beside it or writes into it without creating it): a file or pipe
// there is written only when it belongs to the user or to the folder's owner. Another user who put it
// there would otherwise read what was saved into it (an image holds the network keys). False, errno
// EACCES and the reason, when it is not written.
bool MayWrite(const struct stat& st, const SaveTarget& target, std::string* refusal) {
  if (!target.shared || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) || st.st_uid == ::geteuid() ||
      st.st_uid == target.folderOwner)
    return true;
  if (refusal)
    *refusal = std::string("another user's ") + (S_ISFIFO(st.st_mode) ? "pipe" : "file") + " in the shared folder " +
               FolderOf(target.file) + " is not written";
  errno = EACCES;
  return false;
}

// Notes whether the target's folder is a shared one, and its owner.
void LookAtFolder(SaveTarget& target) {
  struct stat dir {};
  const bool found = ::stat(FolderOf(target.file).c_str(), &dir) == 0;
  target.shared = found && SharedForFiles(dir);
  target.sticky = found && (dir.st_mode & S_ISVTX);
  target.folderOwner = dir.st_uid;
}

bool ReadLink(const std::string& file, std::string& link) {
  link.assign(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(file.c_str(), &link[0], link.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < link.size()) {
      link.resize(static_cast<size_t>(n));
      return true;
    }
    link.resize(link.size() * 2);
  }
}

// Follows the symbolic links of every name in the path, folders included (at most 40 of them, as the
// system does), each one only as MayFollow allows, and looks at what stands at its end. Each name is
// looked at once: what the save then does with the last one rests on that one look, and whatever stands
// there when it is opened is compared with it (IsWhatWasSeen, NameFailure). False with errno set (and
// the reason when a link was not followed or was replaced meanwhile, or what stands there is a socket or
// is not written, MayWrite) when a link cannot be read, is not followed or the chain does not end.
bool FindTarget(const std::string& path, SaveTarget& target, std::string* refusal = nullptr) {
  std::string file = path;
  size_t checked = 0;  // the names before this position are no links
  int hops = 0;
  struct stat st {};
  bool looked = false;  // st holds the look at the last name
  for (;;) {
    const size_t begin = file.find_first_not_of('/', checked);
    if (begin == std::string::npos) break;
    size_t end = file.find('/', begin);
    if (end == std::string::npos) end = file.size();
    const bool last = file.find_first_not_of('/', end) == std::string::npos;
    const std::string name = file.substr(0, end);
    if (::lstat(name.c_str(), &st) != 0) {
      // Every folder before it was looked at as no link: one that has become a link since was replaced.
      if (errno == ELOOP) {
        if (refusal) *refusal = kReplacedMeanwhile;
        errno = ESTALE;
      }
      if (errno != ENOENT) return false;
      target.file = file;  // a new file (or one in a folder that is missing: its creation fails)
      LookAtFolder(target);
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (last) {
        // A name that ends in a slash names a folder.
        if (end < file.size() && !S_ISDIR(st.st_mode)) {
          errno = ENOTDIR;
          return false;
        }
        looked = true;
        break;
      }
      checked = end;
      continue;
    }
    if (++hops > 40) {
      errno = ELOOP;
      return false;
    }
    const std::string folder = FolderOf(name);
    std::string link;
    if (!MayFollow(st, folder, refusal)) return false;
    if (!ReadLink(name, link)) {
      // No link stands there any more: it was swapped for another name, or removed, since it was looked
      // at.
      if (errno == EINVAL || errno == ENOENT) {
        if (refusal) *refusal = kReplacedMeanwhile;
        errno = ESTALE;
      }
      return false;
    }
    // A relative link names its target from the link's own folder.
    const std::string rest = file.substr(end);
    if (!link.empty() && link[0] == '/') {
      file = link + rest;
      checked = 0;
    } else {
      file = Join(folder, link) + rest;
      checked = folder.size();
    }
  }
  target.file = file;
  LookAtFolder(target);
  if (looked)
    target.st = st;
  else if (::lstat(file.c_str(), &target.st) != 0)  // the root folder, which the walk does not name
    return errno == ENOENT;
  target.exists = true;
  // A socket takes no bytes as a file or a pipe does (open(2) refuses it), whoever put it there.
  if (S_ISSOCK(target.st.st_mode)) {
    if (refusal) *refusal = kSocket;
    errno = ENXIO;
    return false;
  }
  return MayWrite(target.st, target, refusal);
}

// What was opened is what the save looked at: the same file, or, where nothing stood, one that MayWrite
// lets the save write (it may have been put there since). Refuses a file put in the stead of what was
// seen, such as a regular file in the stead of a pipe, which would otherwise be written from its start.
// False, errno set and the reason.
bool IsWhatWasSeen(int fd, const SaveTarget& target, std::string& reason) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (target.exists && (st.st_dev != target.st.st_dev || st.st_ino != target.st.st_ino ||
                        (st.st_mode & S_IFMT) != (target.st.st_mode & S_IFMT))) {
    reason = kReplacedMeanwhile;
    errno = ESTALE;
    return false;
  }
  return MayWrite(st, target, &reason);
}

// Whether the target's name still stands for what the save looked at there: the same file, of the same
// kind, or still nothing. A name that cannot be looked at now is taken as it was.
bool StillStands(const SaveTarget& target) {
  struct stat now {};
  if (::lstat(target.file.c_str(), &now) != 0) return errno != ENOENT || !target.exists;
  return target.exists && now.st_dev == target.st.st_dev && now.st_ino == target.st.st_ino &&
         (now.st_mode & S_IFMT) == (target.st.st_mode & S_IFMT);
}

// Tells why an open of the target's name, or a rename over it, failed: where the name no longer stands
// for what the save looked at, the failure came of another program's change meanwhile, and the reason
// says that it was replaced (errno ESTALE), whatever the system answered. A link there (ELOOP: the open
// follows none, and the save looked at no link), nothing where something stood (ENOENT) and, where a
// regular file stood, what no regular file answers (ENXIO: a socket, a pipe or a device without its
// driver) can come of nothing else, even where the name stands for what was seen again by the time it is
// looked at. Otherwise errno is kept. Always false.
bool NameFailure(const SaveTarget& target, std::string& reason) {
  const int error = errno;
  if (error == ELOOP || (error == ENOENT && target.exists) || (error == ENXIO && target.Regular()) ||
      !StillStands(target)) {
    reason = kReplacedMeanwhile;
    errno = ESTALE;
  } else {
    errno = error;
  }
  return false;
}

// Opens the target with open(2)'s flags, following no link, and only what the save looked at there: the
// name is first taken hold of without opening what it stands for (O_PATH: no pipe's reader is asked for,
// no socket or device refuses), what is held is checked to be what was seen, and then that very file is
// opened through the process's own descriptor of it in /proc. A failure of that open is the file's own
// (ENXIO: a pipe that no program reads), never that of something another program put at the name for
// that moment. Where nothing stood (the open may create the file), or /proc is missing, the name itself
// is opened, and a failure is told as NameFailure tells it. -1 with errno set, and the reason where the
// name was replaced.
int OpenSeen(const SaveTarget& target, int flags, std::string& reason) {
  if (target.exists && !(flags & O_EXCL)) {
    const int held = ::open(target.file.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (held < 0) {
      NameFailure(target, reason);
      return -1;
    }
    struct stat st {};
    if (::fstat(held, &st) != 0 || st.st_dev != target.st.st_dev || st.st_ino != target.st.st_ino ||
        (st.st_mode & S_IFMT) != (target.st.st_mode & S_IFMT)) {
      ::close(held);
      reason = kReplacedMeanwhile;
      errno = ESTALE;
      return -1;
    }
    // The descriptor's entry is a link to the file itself, which the open follows.
    const std::string self = "/proc/self/fd/" + std::to_string(held);
    const int fd = ::open(self.c_str(), flags & ~(O_CREAT | O_NOFOLLOW));
    const int error = errno;
    ::close(held);
    errno = error;
    if (fd >= 0 || error != ENOENT) return fd;
  }
  const int fd = ::open(target.file.c_str(), flags | O_NOFOLLOW, 0666);
  if (fd < 0) NameFailure(target, reason);
  return fd;
}

// For its lifetime the calling thread holds SIGPIPE back: a write into a pipe whose reader went away
// fails with EPIPE instead of ending the program, and the signal that write raised is taken before the
// scope ends.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&m_pipe);
    sigaddset(&m_pipe, SIGPIPE);
    sigset_t pending;
    m_wasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
  }
  ~PipeSignalHeld() {
    const int saved = errno;
    if (!m_wasPending) {
      const timespec none{0, 0};
      while (::sigtimedwait(&m_pipe, nullptr, &none) > 0) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    errno = saved;
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t m_pipe, m_old;
  bool m_wasPending = false;
};

// Writes the contents' bytes from `from` up to `to`: into a regular file at their own offsets, into a
// pipe or a device in order; `from` follows the bytes written. A descriptor that takes nothing now (a
// pipe or device opened without blocking) is waited for until the deadline, which sets `late`. False
// with errno set.
bool WriteSpan(int fd, const Contents& c, uint64_t& from, uint64_t to, bool positional, Clock::time_point deadline,
               bool& late, const std::function<bool()>& reached = nullptr) {
  uint8_t chunk[65536];
  while (from < to) {
    const uint8_t* data = c.bytes ? c.bytes + from : chunk;
    size_t length = static_cast<size_t>(std::min<uint64_t>(to - from, c.bytes ? (1u << 30) : sizeof chunk));
    if (!c.bytes) {
      const ssize_t got = ::pread(c.fd, chunk, length, static_cast<off_t>(from));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) errno = EIO;  // the finished file is shorter than it was
        return false;
      }
      length = static_cast<size_t>(got);
    }
    size_t done = 0;
    while (done < length) {
      const ssize_t n = positional ? ::pwrite(fd, data + done, length - done, static_cast<off_t>(from))
                                   : ::write(fd, data + done, length - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        from += static_cast<uint64_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (reached) left = reached() ? 0 : 5;  // asked again every few milliseconds
        if (left <= 0) {
          late = true;
          return false;
        }
        // Ready, or the deadline reached: the next write tells which.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, INT_MAX))) >= 0 || errno == EINTR) continue;
        return false;
      }
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

// The same from the start of the contents to their end.
bool WriteAll(int fd, const Contents& c, bool positional, Clock::time_point deadline, bool& late,
              const std::function<bool()>& reached = nullptr) {
  uint64_t from = 0;
  return WriteSpan(fd, c, from, c.size, positional, deadline, late, reached);
}

// A file's POSIX access ACL as an extended attribute.
const char kAccessAcl[] = "system.posix_acl_access";

// Reads an extended attribute through `get` (getxattr(2)'s way: its size asked with no room given, then
// its bytes) into `value`, left empty when there is none or the file system keeps none. False with errno
// set when it cannot be read.
bool ReadAttribute(const std::function<ssize_t(void* value, size_t size)>& get, std::string& value) {
  value.clear();
  for (;;) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == EOPNOTSUPP;
    value.resize(static_cast<size_t>(size));
    const ssize_t got = get(&value[0], value.size());
    if (got >= 0) {
      value.resize(static_cast<size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // else it grew since its size was asked: asked again
  }
}

// Gives the file the access ACL (none when it is empty), then the mode, which chmod(2) puts into the
// ACL's entries of the owner, the mask and the others as well.
bool GiveAclAndMode(int fd, const std::string& acl, mode_t mode) {
  const bool given = acl.empty() ? ::fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA || errno == EOPNOTSUPP
                                 : ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
  return given && ::fchmod(fd, mode) == 0;
}

// Gives the new file the former one's owner (where the process may), mode and access ACL. The owner goes
// first: a change of owner clears the set-id bits the mode may hold. In a shared folder the new file
// stays the user's: what the user saved is not given to anyone else there. Called once the new file is
// whole: until then it is its creator's alone (CreateBeside).
bool KeepIdentity(int fd, const SaveTarget& target) {
  const struct stat& former = target.st;
  struct stat now {};
  if (!target.shared && ::fstat(fd, &now) == 0 && (now.st_uid != former.st_uid || now.st_gid != former.st_gid)) {
    const bool owned = ::fchown(fd, former.st_uid, former.st_gid) == 0 ||
                       ::fchown(fd, static_cast<uid_t>(-1), former.st_gid) == 0;
    static_cast<void>(owned);  // an ordinary user keeps the file as the user's own
  }
  // A set-id bit goes only with the owner or group it names: one the new file does not have is dropped.
  mode_t mode = former.st_mode & 07777;
  const bool known = ::fstat(fd, &now) == 0;
  if (!known || now.st_uid != former.st_uid) mode &= ~static_cast<mode_t>(S_ISUID);
  if (!known || now.st_gid != former.st_gid) mode &= ~static_cast<mode_t>(S_ISGID);
  // The former file's ACL, or its having none, goes with its mode: the new file took an ACL from its
  // folder's default one, whose named users the former file may never have let in (the mode alone would
  // open the mask to them). An ACL that cannot be read is not carried over.
  std::string acl;
  const auto get = [&target](void* value, size_t size) {
    return ::lgetxattr(target.file.c_str(), kAccessAcl, value, size);
  };
  if (!ReadAttribute(get, acl)) acl.clear();
  return GiveAclAndMode(fd, acl, mode);
}

// Creates a new, empty file beside `file` with the mode given (CreateBeside, below).
int CreateBeside(const std::string& file, std::string& temp, mode_t mode);

// The mode and access ACL (empty: none) that the file system gives an ordinary new file beside `file`,
// one made as open(2) with O_CREAT and mode 0666 makes it: from the umask or the folder's default ACL, or
// as the file system decides itself (an NFSv4 server's inherited ACL, which shows as no default ACL; a
// FUSE file system that shows a default ACL without applying it). Only the file system knows, so it is
// asked: it makes such a file without a name, never linked in (it goes with its descriptor), or, where
// it makes none, an empty file beside the target under a name of the writer's own (made exclusively and
// following no link, so never one that stands there), which is read and removed at once. False when
// neither can be made or read: the new file then stays its owner's alone.
bool NewFileIdentity(const std::string& file, mode_t& mode, std::string& acl) {
  std::string named;
  int probe = ::open(FolderOf(file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (probe < 0) probe = CreateBeside(file, named, 0666);
  if (probe < 0) return false;
  struct stat st {};
  const auto get = [probe](void* value, size_t size) { return ::fgetxattr(probe, kAccessAcl, value, size); };
  const bool known = ::fstat(probe, &st) == 0 && ReadAttribute(get, acl);
  ::close(probe);
  if (!named.empty()) ::unlink(named.c_str());
  mode = st.st_mode & 07777;
  return known;
}

// Gives the whole new file the identity it keeps: the former file's (KeepIdentity), or, for a file that
// did not exist, the mode and ACL an ordinary new file of its folder gets (NewFileIdentity). Where those
// cannot be known, the new file stays its owner's alone.
bool TakeFinalMode(int fd, const SaveTarget& target) {
  if (target.exists) return KeepIdentity(fd, target);
  mode_t mode = 0;
  std::string acl;
  return !NewFileIdentity(target.file, mode, acl) || GiveAclAndMode(fd, acl, mode);
}

std::string Seconds(int ms) {
  char text[32];
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "%d s", ms / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  return text;
}

// Writes into a pipe or a device, opened without waiting (a pipe nobody reads gives ENXIO at once), as
// far as it takes the bytes before the deadline.
bool WriteInto(const SaveTarget& target, const Contents& c, std::string& reason, tE_SaveLeft& left) {
  PipeSignalHeld held;
  const int fd = OpenSeen(target, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, reason);
  if (fd < 0) {
    if (errno == ENXIO && S_ISFIFO(target.st.st_mode)) reason = kNoReader;  // the pipe the save looked at
    return false;
  }
  if (!IsWhatWasSeen(fd, target, reason)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  const int deadlineMs = g_pipeDeadlineMs.load();
  std::function<bool()> reached;
  {
    std::lock_guard<std::mutex> lock(g_pipeDeadlineReachedMutex);
    reached = g_pipeDeadlineReached;
  }
  bool late = false;
  bool ok = WriteAll(fd, c, false, Clock::now() + std::chrono::milliseconds(deadlineMs), late, reached);
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  left = SAVE_LEFT_NOT_A_FILE;
  if (late)
    reason = "the program reading it did not take every byte within " + Seconds(deadlineMs);
  else if (error == EPIPE && S_ISFIFO(target.st.st_mode))
    reason = kReaderGone;  // it closed the pipe, or ended, before every byte was read
  errno = error;
  return false;
}

// Reads the whole file at the descriptor (of `size` bytes) into `bytes`.
bool ReadWhole(int fd, uint64_t size, std::vector<uint8_t>& bytes) {
  bytes.resize(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Replaces the bytes of a regular file in place (it has other names, or its folder takes no new file).
// Nothing it held changes before the new contents have their room: a longer file gets its room asked
// for ahead where the file system can, and its part past the former end written first, so that a full
// disk or the size limit is met while the former bytes are untouched (cutting the new part off again
// leaves them as they were). The former bytes are kept in memory meanwhile and written back over what
// was overwritten when a later write fails (an I/O error, or a file system that needs new room to
// overwrite, as it does for a file with holes).
bool RewriteInPlace(const SaveTarget& target, const Contents& c, std::string& reason, tE_SaveLeft& left) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && c.size > limit.rlim_cur) {
    errno = EFBIG;
    return false;
  }
  const int fd = OpenSeen(target, O_RDWR | O_CLOEXEC | O_NOCTTY, reason);
  if (fd < 0) {
    if (errno == EACCES) {
      std::string ignored;
      const int writable = OpenSeen(target, O_WRONLY | O_CLOEXEC | O_NOCTTY, ignored);
      if (writable >= 0) {
        ::close(writable);
        reason = kUnreadable;
      }
      errno = EACCES;
    }
    return false;
  }
  const auto done = [fd](bool result) {
    const int error = errno;
    ::close(fd);  // the bytes are on the disk, or the failure is known, once fsync answered
    errno = error;
    return result;
  };
  struct stat st {};
  if (!IsWhatWasSeen(fd, target, reason) || ::fstat(fd, &st) != 0) return done(false);
  const uint64_t former = static_cast<uint64_t>(st.st_size);
  if (former > kMostKept) {
    reason = kTooLarge;
    return done(false);
  }
  std::vector<uint8_t> kept;
  if (!ReadWhole(fd, former, kept)) return done(false);
  const auto never = Clock::time_point::max();
  bool late = false;
  if (c.size > former) {
    uint64_t at = former;
    const bool noRoom = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(c.size)) != 0 &&
                        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG);
    if (noRoom || !WriteSpan(fd, c, at, c.size, true, never, late)) {
      const int error = errno;
      if (!noRoom && ::ftruncate(fd, static_cast<off_t>(former)) != 0) left = SAVE_LEFT_DAMAGED;
      errno = error;
      return done(false);
    }
  }
  uint64_t at = 0;   // how far the former bytes are overwritten
  bool cut = false;  // the file was cut to the new contents' size
  bool written = WriteSpan(fd, c, at, std::min(former, c.size), true, never, late);
  if (written && c.size < former) written = cut = ::ftruncate(fd, static_cast<off_t>(c.size)) == 0;
  if (written && ::fsync(fd) == 0) return done(true);
  const int error = errno;
  // The former bytes back where they were overwritten (all of them once the file was cut), and the file
  // back to its former size.
  const Contents back{former, kept.data(), -1};
  uint64_t from = 0;
  if (!WriteSpan(fd, back, from, cut ? former : std::min(at, former), true, never, late) ||
      ::ftruncate(fd, static_cast<off_t>(former)) != 0 || ::fsync(fd) != 0)
    left = SAVE_LEFT_DAMAGED;
  errno = error;
  return done(false);
}

// The name of a file beside `file`: "<name>.part<pid>-<n>-<random>". A name too long for that to fit the
// file system's limit on a name (NAME_MAX of its folder) is cut, at a character's start, so that the
// whole fits: it still begins as the file's name does, and the ending keeps it apart from every other.
// False, errno ENAMETOOLONG, when not even a byte of the name fits beside that ending.
bool BesideName(const std::string& file, unsigned n, unsigned long random, std::string& beside) {
  const std::string ending =
      ".part" + std::to_string(::getpid()) + "-" + std::to_string(n) + "-" + std::to_string(random);
  const size_t slash = file.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const long limit = ::pathconf(FolderOf(file).c_str(), _PC_NAME_MAX);
  const size_t most = limit > 0 ? static_cast<size_t>(limit) : static_cast<size_t>(NAME_MAX);
  size_t keep = file.size() - start;
  if (keep + ending.size() > most) {
    if (ending.size() >= most) {
      errno = ENAMETOOLONG;
      return false;
    }
    keep = most - ending.size();
    // Not in the middle of a UTF-8 character: its continuation bytes are 10xxxxxx.
    while (keep > 0 && (static_cast<unsigned char>(file[start + keep]) & 0xC0) == 0x80) --keep;
    if (keep == 0) keep = most - ending.size();  // not UTF-8 text: bytes are bytes
  }
  beside = file.substr(0, start + keep) + ending;
  return true;
}

// Creates a new, empty file beside `file`, named after it (BesideName); its descriptor, or -1 with errno
// set. A file to be written is created for its owner alone (mode 0600), so that nobody else opens it
// while it is written (and keeps reading what goes in later); it takes its final mode once it is whole
// (TakeFinalMode). The umask itself is never touched (other threads create files meanwhile). Only a new
// name is taken, never one that stands there, link or not.
int CreateBeside(const std::string& file, std::string& temp, mode_t mode) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!BesideName(file, counter.fetch_add(1), static_cast<unsigned long>(std::random_device{}()), temp)) return -1;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether the file the save replaces may be renamed over: in a folder with the sticky bit only by the
// file's owner, the folder's owner, or root (judged with the identity the file system sees). False, errno
// EPERM (what the rename would meet) and the reason.
bool MayRenameOver(const SaveTarget& target, std::string& reason) {
  if (!target.exists || !target.sticky) return true;
  const uid_t user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));  // asks, changes nothing
  if (user == 0 || user == target.st.st_uid || user == target.folderOwner) return true;
  reason = "another user's file in the shared folder " + FolderOf(target.file) + " cannot be replaced";
  errno = EPERM;
  return false;
}

// Writes a new file beside the target and renames it over the target; the new file is gone again when
// anything fails. `refused` tells that the folder took no new file.
bool ReplaceBeside(const SaveTarget& target, const Contents& c, bool& refused, std::string& reason) {
  std::string temp;
  const int fd = CreateBeside(target.file, temp, 0600);
  if (fd < 0) {
    refused = errno == EACCES || errno == EPERM;
    return false;
  }
  if (!MayRenameOver(target, reason)) {
    ::close(fd);
    ::unlink(temp.c_str());
    errno = EPERM;
    return false;
  }
  bool late = false;
  bool ok = WriteAll(fd, c, true, Clock::time_point::max(), late) && TakeFinalMode(fd, target) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), target.file.c_str()) != 0) {
    ok = false;
    NameFailure(target, reason);
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = error;
  }
  return ok;
}

bool Save(const std::string& path, const Contents& c, std::string* why, tE_SaveLeft* leftOut) {
  SaveTarget target;
  std::string reason;
  tE_SaveLeft left = SAVE_LEFT_FORMER;
  errno = 0;
  bool ok = FindTarget(path, target, &reason);
  if (ok && target.InPlace()) {
    ok = target.Regular() ? RewriteInPlace(target, c, reason, left) : WriteInto(target, c, reason, left);
  } else if (ok) {
    bool refused = false;
    ok = ReplaceBeside(target, c, refused, reason);
    // A folder that takes no new file: a file of that name that the user may write is written in place.
    if (!ok && refused && target.Regular()) ok = RewriteInPlace(target, c, reason, left);
  }
  if (leftOut) *leftOut = left;
  if (ok) return true;
  if (reason.empty()) reason = std::strerror(errno != 0 ? errno : EIO);
  if (why) *why = "cannot write " + path + ": " + reason;
  return false;
}

// Whether the user may do to `file` what is asked (access(2)'s modes), judged as the open would judge it:
// with the user's effective identity. False with errno set.
bool Allowed(const std::string& file, int mode) { return ::faccessat(AT_FDCWD, file.c_str(), mode, AT_EACCESS) == 0; }

// Why an access check of the target's name, or of its folder, failed (errno): where something stood
// there when the save looked, a name that is missing now was replaced meanwhile (errno ESTALE).
std::string CheckFailure(const SaveTarget& target) {
  if (errno != ENOENT || !target.exists) return std::strerror(errno);
  errno = ESTALE;
  return kReplacedMeanwhile;
}

// Whether the contents of the regular file at the target can be replaced in place as RewriteInPlace
// does it: it may be read and written, and its contents may be kept meanwhile. False with the reason.
bool MayRewriteInPlace(const SaveTarget& target, std::string& reason) {
  if (!Allowed(target.file, R_OK | W_OK)) {
    const int error = errno;
    if (error == EACCES && Allowed(target.file, W_OK)) {
      reason = kUnreadable;
      errno = EACCES;
    } else {
      errno = error;
      reason = CheckFailure(target);
    }
    return false;
  }
  if (static_cast<uint64_t>(target.st.st_size) > kMostKept) {
    reason = kTooLarge;
    return false;
  }
  return true;
}

// Whether a save of a target that FindTarget accepted can begin, decided as Save goes: a new file beside
// it where its folder takes one; else, and for what a rename would destroy, its contents replaced in
// place. The save itself may still meet what cannot be known before it (a full disk, a pipe nobody
// reads). False with the reason.
bool MayBegin(const SaveTarget& target, std::string& reason) {
  if (!target.InPlace()) {
    if (Allowed(FolderOf(target.file), W_OK | X_OK)) {
      // The name beside it fits however long its own name is, but for a file system that takes hardly
      // any name: the longest ending is asked for.
      std::string beside;
      if (!BesideName(target.file, UINT_MAX, UINT_MAX, beside)) {
        reason = std::strerror(ENAMETOOLONG);
        return false;
      }
      return MayRenameOver(target, reason);
    }
    const int error = errno;
    // A folder that takes no new file: a file of that name that the user may write is written in place.
    if (error == EACCES || error == EPERM) {
      if (target.Regular()) return MayRewriteInPlace(target, reason);
      reason = kNoNewFile;
    } else {
      reason = error == EROFS ? kNoNewFile : CheckFailure(target);
    }
    return false;
  }
  if (target.Regular()) return MayRewriteInPlace(target, reason);
  if (S_ISDIR(target.st.st_mode)) {
    reason = std::strerror(EISDIR);
    return false;
  }
  if (Allowed(target.file, W_OK)) return true;
  reason = CheckFailure(target);
  return false;
}

// Runs a save's work through the caller's runner, if one is set.
void RunForCaller(const std::function<void()>& work) {
  if (ParamFlashWaitRunner runner = g_waitRunner.load())
    runner(work);
  else
    work();
}

}  // namespace

void ParamFlashSetWaitRunner(ParamFlashWaitRunner runner) { g_waitRunner = runner; }

int ParamFlashPipeDeadlineMs() { return g_pipeDeadlineMs.load(); }

void ParamFlashSetPipeDeadlineMs(int ms) { g_pipeDeadlineMs = ms; }

void ParamFlashSetPipeDeadlineReachedForTesting(std::function<bool()> reached) {
  std::lock_guard<std::mutex> lock(g_pipeDeadlineReachedMutex);
  g_pipeDeadlineReached = std::move(reached);
}

int ParamFlashCreateBeside(const std::string& path, std::string& temp, std::string* why) {
  SaveTarget target;
  std::string reason;
  int fd = -1;
  if (FindTarget(path, target, &reason) && MayBegin(target, reason)) {
    fd = CreateBeside(target.file, temp, 0600);
    // A folder that takes no new file: the file is made in the temporary folder and, once finished,
    // written in place over the file of that name.
    if (fd < 0 && (errno == EACCES || errno == EPERM) && target.exists &&
        (!target.Regular() || MayRewriteInPlace(target, reason))) {
      const char* folder = std::getenv("TMPDIR");
      temp = Join(folder && *folder ? folder : "/tmp", "corvanta-save-XXXXXX");
      fd = ::mkostemp(&temp[0], O_CLOEXEC);
    }
  }
  if (fd < 0) {
    const int error = errno != 0 ? errno : EIO;
    if (why) *why = "cannot write " + path + ": " + (reason.empty() ? std::strerror(error) : reason);
    errno = error;
  }
  return fd;
}

bool ParamFlashWriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                         tE_SaveLeft* left) {
  bool ok = false;
  RunForCaller([&] { ok = Save(path, Contents{bytes.size(), bytes.data(), -1}, why, left); });
  return ok;
}

bool ParamFlashFinishBeside(const std::string& temp, const std::string& path, std::string* why) {
  std::string failure, refusal;
  const int in = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  SaveTarget target;
  if (in < 0 || ::fstat(in, &st) != 0 || !FindTarget(path, target, &refusal)) {
    failure = "cannot write " + path + ": " + (refusal.empty() ? std::strerror(errno) : refusal);
  } else if (!target.InPlace() && FolderOf(temp) == FolderOf(target.file)) {
    // The finished file is the new one: it only takes the former one's identity and its place.
    if (!TakeFinalMode(in, target)) {
      failure = "cannot write " + path + ": " + std::strerror(errno);
    } else if (std::rename(temp.c_str(), target.file.c_str()) != 0) {
      NameFailure(target, refusal);
      failure = "cannot write " + path + ": " + (refusal.empty() ? std::strerror(errno) : refusal);
    }
  } else {
    RunForCaller([&] { Save(path, Contents{static_cast<uint64_t>(st.st_size), nullptr, in}, &failure, nullptr); });
  }
  if (in >= 0) ::close(in);
  ::unlink(temp.c_str());
  if (why) *why = failure;
  return failure.empty();
}

bool ParamFlashCanSave(const std::string& path, std::string* why) {
  SaveTarget target;
  std::string reason;
  if (FindTarget(path, target, &reason) && MayBegin(target, reason)) return true;
  if (why) *why = reason.empty() ? std::strerror(errno != 0 ? errno : EIO) : reason;
  return false;
}

int ParamFlashOpenFollowing(const std::string& path, int flags, std::string* why) {
  SaveTarget target;
  std::string refusal;
  if (!FindTarget(path, target, &refusal)) {
    if (why) *why = refusal;
    return -1;
  }
  const int fd = OpenSeen(target, flags, refusal);
  if (fd < 0 && errno == EACCES) {
    // A system that holds the same rule for files in shared folders refuses the open itself: what
    // stands there now is looked at, for the reason.
    struct stat now {};
    if (::lstat(target.file.c_str(), &now) == 0 && !MayWrite(now, target, &refusal) && why) *why = refusal;
    errno = EACCES;
    return -1;
  }
  if (fd < 0) {
    if (why) *why = refusal;
    return -1;
  }
  if (fd >= 0 && !IsWhatWasSeen(fd, target, refusal)) {
    ::close(fd);
    if (why) *why = refusal;
    errno = EACCES;
    return -1;
  }
  return fd;
}
