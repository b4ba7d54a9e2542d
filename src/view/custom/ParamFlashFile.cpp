// Saving a file the user named. The bytes go to a new file beside it, which is renamed over it once every
// byte is on the disk: a full disk, a size limit or a crash leaves the former file as it was. A symbolic
// link is followed to the file it names, which is the one replaced. What a rename would not replace but
// destroy gets its contents replaced in place instead: a pipe or a device (a rename would put a plain file
// in its stead) and a file with other names (hard links; a rename would leave the other names on the old
// contents). A replaced file keeps its mode and, where the process may give it, its owner.
#include "ParamFlash.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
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

// How long a pipe or a device may take no byte before a save into it gives up: a reader that stopped
// reading never holds the caller longer.
constexpr int kStallMs = 10000;

// Where a save of a path lands: the path with its symbolic links followed, and what stands there now.
struct SaveTarget {
  std::string file;
  bool exists = false;
  struct stat st {};
  // Not a regular file, or a regular file that has other names: its contents are replaced in place.
  bool InPlace() const { return exists && (!S_ISREG(st.st_mode) || st.st_nlink > 1); }
};

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : file.substr(0, slash);
}

// Follows the chain of symbolic links from path (at most 40 of them, as the system does); false with
// errno set when a link cannot be read or the chain does not end.
bool FindTarget(const std::string& path, SaveTarget& target) {
  std::string file = path;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) {
      if (errno != ENOENT) return false;
      target.file = file;  // a new file (or a link that names none yet)
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      target.file = file;
      target.exists = true;
      target.st = st;
      return true;
    }
    std::string link(256, '\0');
    for (;;) {
      const ssize_t n = ::readlink(file.c_str(), &link[0], link.size());
      if (n < 0) return false;
      if (static_cast<size_t>(n) < link.size()) {
        link.resize(static_cast<size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    // A relative link names its target from the link's own folder.
    file = (!link.empty() && link[0] == '/') ? link : FolderOf(file) + "/" + link;
  }
  errno = ELOOP;
  return false;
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

// Writes every byte at the descriptor's position. A descriptor that takes nothing now (a pipe or device
// opened without blocking) is waited for, at most kStallMs without progress; false with errno set, or
// with `stalled` set when the wait ran out.
bool WriteAll(int fd, const uint8_t* data, size_t length, bool& stalled) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      const int ready = ::poll(&p, 1, kStallMs);
      if (ready > 0 || (ready < 0 && errno == EINTR)) continue;  // an error shows in the next write
      if (ready == 0) stalled = true;
      return false;
    }
    if (n == 0) errno = EIO;
    return false;
  }
  return true;
}

// Gives the new file the former one's owner (where the process may) and mode. The owner goes first:
// a change of owner clears the set-id bits the mode may hold.
bool KeepIdentity(int fd, const struct stat& former) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != former.st_uid || now.st_gid != former.st_gid)) {
    const bool owned = ::fchown(fd, former.st_uid, former.st_gid) == 0 ||
                       ::fchown(fd, static_cast<uid_t>(-1), former.st_gid) == 0;
    static_cast<void>(owned);  // an ordinary user keeps the file as the user's own
  }
  return ::fchmod(fd, former.st_mode & 07777) == 0;
}

// What writes the new contents to a descriptor (at its position); false with errno set or `stalled`.
using Producer = std::function<bool(int fd, bool& stalled)>;

// Replaces the contents of the file in place. A regular file (one with other names) is refused before
// it is touched when the new contents would pass the size limit or cannot get their room on the disk.
// A pipe or a device is opened without waiting (a pipe nobody reads gives ENXIO at once) and written as
// far as it takes bytes.
bool ReplaceInPlace(const SaveTarget& target, uint64_t size, const Producer& produce, std::string& reason) {
  const bool regular = S_ISREG(target.st.st_mode);
  if (regular) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
      errno = EFBIG;
      return false;
    }
  }
  PipeSignalHeld held;
  const int fd = ::open(target.file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (regular ? 0 : O_NONBLOCK));
  if (fd < 0) {
    if (errno == ENXIO) reason = "no program reads from it";
    return false;
  }
  bool stalled = false;
  bool ok = true;
  if (regular && size > static_cast<uint64_t>(target.st.st_size)) {
    // The room the longer contents need, taken before the first byte changes (a file system that
    // cannot reserve room is written all the same).
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
      ok = false;
  }
  ok = ok && produce(fd, stalled);
  if (regular) {
    ok = ok && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ok = ok && ::fsync(fd) == 0;
  }
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (stalled) reason = "the program reading it took nothing for " + std::to_string(kStallMs / 1000) + " s";
  if (!ok) errno = error;
  return ok;
}

// Writes a new file beside the target and renames it over the target; the new file is gone again when
// anything fails.
bool ReplaceBeside(const SaveTarget& target, const Producer& produce) {
  std::string temp;
  const int fd = ParamFlashCreateBeside(target.file, temp);
  if (fd < 0) return false;
  bool stalled = false;
  bool ok = (!target.exists || KeepIdentity(fd, target.st)) && produce(fd, stalled) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && std::rename(temp.c_str(), target.file.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = error;
  }
  return ok;
}

bool Save(const std::string& path, uint64_t size, const Producer& produce, std::string* why) {
  SaveTarget target;
  std::string reason;
  errno = 0;
  bool ok = FindTarget(path, target);
  if (ok) ok = target.InPlace() ? ReplaceInPlace(target, size, produce, reason) : ReplaceBeside(target, produce);
  if (ok) return true;
  if (reason.empty()) reason = std::strerror(errno != 0 ? errno : EIO);
  if (why) *why = "cannot write " + path + ": " + reason;
  return false;
}

}  // namespace

int ParamFlashCreateBeside(const std::string& path, std::string& temp) {
  SaveTarget target;
  if (!FindTarget(path, target)) return -1;
  // The mode is given at creation, so the file gets what the process's umask allows, as an ordinary
  // new file would; the umask itself is never touched (other threads create files meanwhile).
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target.file + ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" +
           std::to_string(static_cast<unsigned long>(std::random_device{}()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool ParamFlashWriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  return Save(path, bytes.size(),
              [&bytes](int fd, bool& stalled) { return WriteAll(fd, bytes.data(), bytes.size(), stalled); }, why);
}

bool ParamFlashFinishBeside(const std::string& temp, const std::string& path, std::string* why) {
  std::string failure;
  const int in = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  SaveTarget target;
  if (in < 0 || ::fstat(in, &st) != 0 || !FindTarget(path, target)) {
    failure = "cannot write " + path + ": " + std::strerror(errno);
  } else if (!target.InPlace()) {
    // The finished file is the new one: it only takes the former one's identity and its place.
    if ((target.exists && !KeepIdentity(in, target.st)) || std::rename(temp.c_str(), target.file.c_str()) != 0)
      failure = "cannot write " + path + ": " + std::strerror(errno);
  } else {
    const Producer copy = [in](int fd, bool& stalled) {
      uint8_t chunk[65536];
      for (;;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        if (!WriteAll(fd, chunk, static_cast<size_t>(n), stalled)) return false;
      }
    };
    Save(path, static_cast<uint64_t>(st.st_size), copy, &failure);
  }
  if (in >= 0) ::close(in);
  ::unlink(temp.c_str());
  if (why) *why = failure;
  return failure.empty();
}

bool ParamFlashCanSave(const std::string& path) {
  SaveTarget target;
  if (!FindTarget(path, target)) return false;
  if (target.InPlace()) return ::access(target.file.c_str(), W_OK) == 0;
  return ::access(FolderOf(target.file).c_str(), W_OK | X_OK) == 0;
}
