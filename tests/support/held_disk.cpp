// A FUSE file system of the tests' own, spoken to the kernel through /dev/fuse: one flat folder of
// regular files in memory, whose writes wait as the test says.
#include "support/held_disk.h"

#include "support/private_mounts.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// One page per write request: a larger write() reaches the disk as a sequence of them.
constexpr uint32_t kMaxWrite = 4096;
constexpr uint64_t kBlocks = 1 << 18;  // what statfs tells: a disk of 1 GiB in pages

struct Node {
  std::string data;
  std::map<std::string, std::string> attributes;  // extended attributes, where the disk keeps them
  uint32_t mode = S_IFREG | 0644;
  uint32_t uid = 0, gid = 0;
  timespec atime{}, mtime{}, ctime{};
  uint64_t lookups = 0;  // the kernel's references (entries it was given less those it forgot)
  bool linked = true;    // still has its name in the folder
};

// A request that waits for its answer: a write, or, on a disk that holds every request, a truncation
// (any change of attributes), a flush, an fsync or a release.
struct Write {
  uint64_t unique, node, offset;
  std::string bytes;
  Clock::time_point arrived;
  uint32_t opcode = FUSE_WRITE;
  fuse_setattr_in setattr{};  // FUSE_SETATTR's
  bool deaf = false;          // no interrupt ends it
  bool IsWrite() const { return opcode == FUSE_WRITE; }
};

timespec Now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

// A request's fixed part (zero where the kernel sent less).
template <class T>
T In(const char* body, size_t size) {
  T in{};
  std::memcpy(&in, body, std::min(size, sizeof in));
  return in;
}

// The NUL-ended name at `at` within the body; false when it does not end there.
bool NameAt(const char* body, size_t size, size_t at, std::string& name, size_t* next = nullptr) {
  if (at >= size) return false;
  const void* end = std::memchr(body + at, '\0', size - at);
  if (!end) return false;
  name.assign(body + at, static_cast<const char*>(end));
  if (next) *next = static_cast<size_t>(static_cast<const char*>(end) - body) + 1;
  return !name.empty();
}

// The rescuer of a test process that dies while threads of its own wait on the disk (the test runner
// kills a case that hangs, an assertion aborts): the kernel keeps such a thread waiting for an answer
// that the dead server threads can no longer give, so the process would never end. The rescuer, a
// process of its own started by the reader thread, waits for that thread's end (its parent-death
// signal), then breaks the connection (umount2 with MNT_FORCE, in the disk's mount namespace), which
// ends every such wait, and removes the folder. It leaves the process group, which the test runner
// kills as a whole, and every descriptor. A fork of a process whose other threads go on: raw system
// calls only.
[[noreturn]] void Rescue(const char* path, pid_t process, pid_t thread, const sigset_t& all, const sigset_t& term) {
  ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &all, nullptr, _NSIG / 8);
  ::syscall(SYS_setsid);
  ::syscall(SYS_close_range, 0u, ~0u, 0u);
  ::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGTERM);
  if (::syscall(SYS_tgkill, process, thread, 0) == 0)  // else the thread ended before the signal was set
    while (::syscall(SYS_rt_sigtimedwait, &term, nullptr, nullptr, _NSIG / 8) < 0) {
    }
  ::syscall(SYS_umount2, path, MNT_FORCE);
  ::syscall(SYS_umount2, path, MNT_DETACH);  // busy still: the ended waits hold their files yet
  ::syscall(SYS_rmdir, path);
  ::syscall(SYS_exit_group, 0);
  __builtin_unreachable();
}

}  // namespace

struct HeldDisk::Server {
  enum class Mode { Take, Hold, Slow, Fail };

  int fd = -1;  // /dev/fuse
  std::string path;
  bool keepsAttributes = false;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;  // any change: a write came, was answered, the mode moved
  std::map<uint64_t, Node> nodes;           // by node id; the folder is FUSE_ROOT_ID
  std::map<std::string, uint64_t> names;    // the folder's entries
  uint64_t nextNode = FUSE_ROOT_ID + 1;
  Mode mode = Mode::Take;
  double rate = 0;
  int failWith = 0;  // Mode::Fail's answer
  Clock::time_point slowSince{}, lastAnswer{};
  std::deque<Write> writes;  // waiting for their answer, in their order (writes, and on a disk that holds
                             // every request the others)
  bool holdsEveryRequest = false;
  size_t interruptsCame = 0;     // interrupts the kernel sent
  size_t interrupted = 0;        // writes answered EINTR
  size_t othersInterrupted = 0;  // other requests answered EINTR
  bool ignoreInterrupts = false;
  Clock::duration interruptLate{};  // how late an interrupt is answered
  struct Due {
    uint64_t unique;
    int error;  // a flush's answer
    Clock::time_point at;
  };
  std::deque<Due> interrupts;  // interrupts of waiting writes, answered at their time
  std::deque<Due> flushes;     // flushes answered late, at their time
  size_t interruptsLate = 0, flushesLate = 0;  // answered late so far
  int flushError = 0;  // the next flush's answer
  Clock::duration flushLate{};
  uint64_t holdFrom = 0;  // not 0: the disk stops in front of a write that reaches beyond it
  bool holdAtTruncation = false;  // the disk stops in front of the next truncation
  int truncationError = 0;        // the next truncation's answer
  std::string failText;  // writes that put it into a file fail with failTextError
  int failTextError = 0;
  bool stopping = false;    // the destructor: answer everything, then unmount
  bool readerDone = false;  // no more writes can come
  pid_t rescuer = -1;       // started by the reader thread
  std::thread reader, answerer;

  Server() {
    Node& root = nodes[FUSE_ROOT_ID];
    root.mode = S_IFDIR | 0755;
    root.atime = root.mtime = root.ctime = Now();
    root.lookups = 1;
  }

  void Reply(uint64_t unique, int error, const void* body = nullptr, size_t size = 0) const {
    if (error) size = 0;
    fuse_out_header out{static_cast<uint32_t>(sizeof out + size), -error, unique};
    iovec parts[2] = {{&out, sizeof out}, {const_cast<void*>(body), size}};
    // A reply to a request the kernel gave up on (its caller was killed before the request was read,
    // or the connection is gone) is refused with ENOENT: nobody waits for it.
    (void)::writev(fd, parts, size ? 2 : 1);
  }
  template <class T>
  void ReplyWith(uint64_t unique, const T& body) const {
    Reply(unique, 0, &body, sizeof body);
  }

  fuse_attr Attr(uint64_t id, const Node& n) const {
    fuse_attr a{};
    a.ino = id;
    a.size = S_ISDIR(n.mode) ? 4096 : n.data.size();
    a.blocks = (a.size + 511) / 512;
    a.atime = n.atime.tv_sec, a.atimensec = n.atime.tv_nsec;
    a.mtime = n.mtime.tv_sec, a.mtimensec = n.mtime.tv_nsec;
    a.ctime = n.ctime.tv_sec, a.ctimensec = n.ctime.tv_nsec;
    a.mode = n.mode;
    a.nlink = S_ISDIR(n.mode) ? 2 : n.linked;
    a.uid = n.uid, a.gid = n.gid;
    a.blksize = 4096;
    return a;
  }
  // Attribute and entry answers are valid for no time: the kernel asks again at each use, so it sees
  // sizes the moment a held write is applied.
  void ReplyAttr(uint64_t unique, uint64_t id) const {
    fuse_attr_out out{};
    out.attr = Attr(id, nodes.at(id));
    ReplyWith(unique, out);
  }
  fuse_entry_out Entry(uint64_t id) {
    Node& n = nodes.at(id);
    ++n.lookups;
    fuse_entry_out e{};
    e.nodeid = id;
    e.attr = Attr(id, n);
    return e;
  }
  void Forget(uint64_t id, uint64_t count) {
    auto it = nodes.find(id);
    if (it == nodes.end() || id == FUSE_ROOT_ID) return;
    it->second.lookups -= std::min(count, it->second.lookups);
    if (it->second.lookups == 0 && !it->second.linked) nodes.erase(it);
  }
  void Unlink(const std::string& name) {
    const uint64_t id = names.at(name);
    names.erase(name);
    Node& n = nodes.at(id);
    n.linked = false;
    n.ctime = Now();
    Forget(id, 0);
  }
  uint64_t MakeFile(const std::string& name, uint32_t mode, const fuse_in_header& h) {
    const uint64_t id = nextNode++;
    Node& n = nodes[id];
    n.mode = S_IFREG | (mode & 07777);
    n.uid = h.uid, n.gid = h.gid;
    n.atime = n.mtime = n.ctime = Now();
    names[name] = id;
    return id;
  }

  void Serve(const fuse_in_header& h, const char* body, size_t size);
  // Applies a change of attributes and answers it.
  void ServeSetattr(uint64_t unique, uint64_t id, const fuse_setattr_in& in);
  // Answers a flush (FailNextFlush).
  void ServeFlush(uint64_t unique);
  // A request of the kind a disk that holds every request holds waits, when the disk has stopped or
  // requests wait before it (true); else it is answered by the caller.
  bool Waits(const fuse_in_header& h, const char* body, size_t size);
  // A waiting request that an interrupt ended.
  void Interrupted(const Write& w) { ++(w.IsWrite() ? interrupted : othersInterrupted); }
  void ServeAttribute(const fuse_in_header& h, Node& n, const char* body, size_t size);
  void ServeRename(const fuse_in_header& h, uint64_t newDir, uint32_t flags, const char* body, size_t size,
                   size_t at);
  void ReadRequests();
  void AnswerWrites();
  // Answers the late interrupts and flushes whose time has come (all of them once stopping); the time of
  // the next one, or the largest time point when none waits.
  Clock::time_point AnswerDue();
  // Whether the write puts failText into its file.
  bool PutsFailText(const Write& w, const std::string& data) const;
};

Clock::time_point HeldDisk::Server::AnswerDue() {
  const auto now = Clock::now();
  Clock::time_point next = Clock::time_point::max();
  for (auto it = interrupts.begin(); it != interrupts.end();) {
    if (!stopping && it->at > now) {
      next = std::min(next, it->at);
      ++it;
      continue;
    }
    // A write answered meanwhile is left alone.
    const uint64_t target = it->unique;
    it = interrupts.erase(it);
    const auto w = std::find_if(writes.begin(), writes.end(), [&](const Write& x) { return x.unique == target; });
    if (w == writes.end()) continue;
    Interrupted(*w);
    writes.erase(w);
    ++interruptsLate;
    Reply(target, EINTR);
    changed.notify_all();
  }
  for (auto it = flushes.begin(); it != flushes.end();) {
    if (!stopping && it->at > now) {
      next = std::min(next, it->at);
      ++it;
      continue;
    }
    Reply(it->unique, it->error);
    ++flushesLate;
    it = flushes.erase(it);
    changed.notify_all();
  }
  return next;
}

void HeldDisk::Server::ServeSetattr(uint64_t unique, uint64_t id, const fuse_setattr_in& in) {
  const auto node = nodes.find(id);
  if (node == nodes.end()) return Reply(unique, ENOENT);
  Node& n = node->second;
  const timespec now = Now();
  if (in.valid & FATTR_SIZE) {
    if (const int error = std::exchange(truncationError, 0)) return Reply(unique, error);
    if (S_ISDIR(n.mode)) return Reply(unique, EISDIR);
    n.data.resize(in.size, '\0');
    n.mtime = now;
  }
  if (in.valid & FATTR_MODE) n.mode = (n.mode & S_IFMT) | (in.mode & 07777);
  if (in.valid & FATTR_UID) n.uid = in.uid;
  if (in.valid & FATTR_GID) n.gid = in.gid;
  if (in.valid & FATTR_ATIME)
    n.atime = in.valid & FATTR_ATIME_NOW ? now : timespec{static_cast<time_t>(in.atime), in.atimensec};
  if (in.valid & FATTR_MTIME)
    n.mtime = in.valid & FATTR_MTIME_NOW ? now : timespec{static_cast<time_t>(in.mtime), in.mtimensec};
  n.ctime = in.valid & FATTR_CTIME ? timespec{static_cast<time_t>(in.ctime), in.ctimensec} : now;
  ReplyAttr(unique, id);
}

void HeldDisk::Server::ServeFlush(uint64_t unique) {
  if (const int error = std::exchange(flushError, 0)) {
    if (flushLate <= Clock::duration::zero()) return Reply(unique, error);
    flushes.push_back({unique, error, Clock::now() + flushLate});
    changed.notify_all();
    return;
  }
  Reply(unique, 0);
}

bool HeldDisk::Server::Waits(const fuse_in_header& h, const char* body, size_t size) {
  if (!holdsEveryRequest) return false;
  switch (h.opcode) {
    case FUSE_SETATTR:
    case FUSE_FLUSH:
    case FUSE_FSYNC:
    case FUSE_RELEASE:
      break;
    default:
      return false;
  }
  Write w{h.unique, h.nodeid, 0, std::string(), Clock::now(), h.opcode};
  if (h.opcode == FUSE_SETATTR) w.setattr = In<fuse_setattr_in>(body, size);
  if (holdAtTruncation && h.opcode == FUSE_SETATTR && (w.setattr.valid & FATTR_SIZE)) {
    // The disk stops as this truncation comes, stalled in it.
    mode = Mode::Hold;
    holdAtTruncation = false;
    w.deaf = true;
  }
  if (mode != Mode::Hold && writes.empty()) return false;
  writes.push_back(std::move(w));
  changed.notify_all();  // the answerer answers it in its turn
  return true;
}

bool HeldDisk::Server::PutsFailText(const Write& w, const std::string& data) const {
  if (failText.empty()) return false;
  // The bytes before it that the text may begin in, then its own.
  const size_t before = std::min<uint64_t>({w.offset, failText.size() - 1, data.size()});
  const size_t from = std::min<uint64_t>(w.offset, data.size()) - before;
  return (data.substr(from, before) + w.bytes).find(failText) != std::string::npos;
}

void HeldDisk::Server::Serve(const fuse_in_header& h, const char* body, size_t size) {
  std::unique_lock<std::mutex> lock(mutex);
  const auto node = nodes.find(h.nodeid);
  const bool known = node != nodes.end();
  const bool isFolder = h.nodeid == FUSE_ROOT_ID;
  std::string name;
  switch (h.opcode) {
    case FUSE_INIT: {
      const auto in = In<fuse_init_in>(body, size);
      if (in.major != FUSE_KERNEL_VERSION) return Reply(h.unique, EPROTO);
      fuse_init_out out{};
      out.major = FUSE_KERNEL_VERSION;
      out.minor = FUSE_KERNEL_MINOR_VERSION;
      out.max_readahead = in.max_readahead;
      out.max_background = 16;
      out.congestion_threshold = 12;
      out.max_write = kMaxWrite;  // without FUSE_BIG_WRITES the kernel keeps to a page anyway
      out.time_gran = 1;
      return ReplyWith(h.unique, out);
    }
    case FUSE_DESTROY:
      return Reply(h.unique, 0);
    case FUSE_FORGET:
      return Forget(h.nodeid, In<fuse_forget_in>(body, size).nlookup);  // no answer
    case FUSE_BATCH_FORGET: {
      const auto in = In<fuse_batch_forget_in>(body, size);
      for (size_t i = 0; i < in.count && sizeof in + (i + 1) * sizeof(fuse_forget_one) <= size; ++i) {
        const auto one = In<fuse_forget_one>(body + sizeof in + i * sizeof(fuse_forget_one), sizeof(fuse_forget_one));
        Forget(one.nodeid, one.nlookup);
      }
      return;  // no answer
    }
    case FUSE_INTERRUPT: {
      // Only a waiting request is still unanswered; one answered already is left alone (no answer).
      const uint64_t target = In<fuse_interrupt_in>(body, size).unique;
      ++interruptsCame;
      changed.notify_all();
      const auto deaf = std::find_if(writes.begin(), writes.end(), [&](const Write& w) { return w.unique == target; });
      if (ignoreInterrupts || (deaf != writes.end() && deaf->deaf)) return;
      if (interruptLate > Clock::duration::zero()) {
        interrupts.push_back({target, 0, Clock::now() + interruptLate});
        changed.notify_all();  // the answerer answers it at its time
        return;
      }
      const auto it = std::find_if(writes.begin(), writes.end(), [&](const Write& w) { return w.unique == target; });
      if (it == writes.end()) return;
      Interrupted(*it);
      writes.erase(it);
      changed.notify_all();
      return Reply(target, EINTR);
    }
  }
  if (!known) return Reply(h.unique, ENOENT);
  if (Waits(h, body, size)) return;
  Node& n = node->second;
  switch (h.opcode) {
    case FUSE_LOOKUP: {
      if (!isFolder) return Reply(h.unique, ENOTDIR);
      if (!NameAt(body, size, 0, name)) return Reply(h.unique, EINVAL);
      const auto entry = names.find(name);
      if (entry == names.end()) return Reply(h.unique, ENOENT);
      return ReplyWith(h.unique, Entry(entry->second));
    }
    case FUSE_GETATTR:
      return ReplyAttr(h.unique, h.nodeid);
    case FUSE_SETATTR:
      return ServeSetattr(h.unique, h.nodeid, In<fuse_setattr_in>(body, size));
    case FUSE_MKNOD:
    case FUSE_CREATE: {
      const bool create = h.opcode == FUSE_CREATE;
      const auto created = In<fuse_create_in>(body, size);
      const auto made = In<fuse_mknod_in>(body, size);
      if (!isFolder) return Reply(h.unique, ENOTDIR);
      if (!NameAt(body, size, create ? sizeof created : sizeof made, name)) return Reply(h.unique, EINVAL);
      const uint32_t mode = create ? created.mode : made.mode;
      if (!S_ISREG(mode)) return Reply(h.unique, EPERM);  // regular files only
      auto entry = names.find(name);
      if (entry != names.end() && (!create || (created.flags & O_EXCL))) return Reply(h.unique, EEXIST);
      const uint64_t id = entry != names.end() ? entry->second : MakeFile(name, mode, h);
      if (create && (created.flags & O_TRUNC)) nodes.at(id).data.clear();
      if (!create) return ReplyWith(h.unique, Entry(id));
      struct {
        fuse_entry_out entry;
        fuse_open_out open;
      } out{Entry(id), {}};
      return ReplyWith(h.unique, out);
    }
    case FUSE_OPEN:
      if (S_ISDIR(n.mode)) return Reply(h.unique, EISDIR);
      return ReplyWith(h.unique, fuse_open_out{});
    case FUSE_OPENDIR:
      if (!isFolder) return Reply(h.unique, ENOTDIR);
      return ReplyWith(h.unique, fuse_open_out{});
    case FUSE_READ: {
      const auto in = In<fuse_read_in>(body, size);
      const size_t from = std::min<uint64_t>(in.offset, n.data.size());
      const size_t count = std::min<size_t>(in.size, n.data.size() - from);
      return Reply(h.unique, 0, n.data.data() + from, count);
    }
    case FUSE_WRITE: {
      const auto in = In<fuse_write_in>(body, size);
      if (size < sizeof in + in.size) return Reply(h.unique, EINVAL);
      writes.push_back({h.unique, h.nodeid, in.offset, std::string(body + sizeof in, in.size), Clock::now()});
      if (holdFrom && in.offset + in.size > holdFrom) {
        // The disk stops as this write comes.
        mode = Mode::Hold;
        holdFrom = 0;
      }
      changed.notify_all();  // the answerer answers it when the mode says
      return;
    }
    case FUSE_FLUSH:
      return ServeFlush(h.unique);
    case FUSE_RELEASE:
    case FUSE_FSYNC:
    case FUSE_RELEASEDIR:
    case FUSE_ACCESS:
      return Reply(h.unique, 0);
    case FUSE_UNLINK: {
      if (!isFolder) return Reply(h.unique, ENOTDIR);
      if (!NameAt(body, size, 0, name)) return Reply(h.unique, EINVAL);
      if (!names.count(name)) return Reply(h.unique, ENOENT);
      Unlink(name);
      n.mtime = n.ctime = Now();
      return Reply(h.unique, 0);
    }
    case FUSE_RENAME: {
      const auto in = In<fuse_rename_in>(body, size);
      return ServeRename(h, in.newdir, 0, body, size, sizeof in);
    }
    case FUSE_RENAME2: {
      const auto in = In<fuse_rename2_in>(body, size);
      return ServeRename(h, in.newdir, in.flags, body, size, sizeof in);
    }
    case FUSE_READDIR: {
      // ".", ".." and the names in their order; an entry's offset is the place of the next one.
      if (!isFolder) return Reply(h.unique, ENOTDIR);
      const auto in = In<fuse_read_in>(body, size);
      std::vector<std::pair<std::string, uint64_t>> entries = {{".", FUSE_ROOT_ID}, {"..", FUSE_ROOT_ID}};
      for (const auto& e : names) entries.push_back(e);
      std::vector<char> out;
      for (uint64_t i = in.offset; i < entries.size(); ++i) {
        const std::string& entryName = entries[i].first;
        const size_t at = out.size();
        const size_t whole = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + entryName.size());
        if (at + whole > in.size) break;
        out.resize(at + whole, '\0');
        fuse_dirent d{};
        d.ino = entries[i].second;
        d.off = i + 1;
        d.namelen = static_cast<uint32_t>(entryName.size());
        d.type = i < 2 ? DT_DIR : DT_REG;
        std::memcpy(out.data() + at, &d, FUSE_NAME_OFFSET);
        std::memcpy(out.data() + at + FUSE_NAME_OFFSET, entryName.data(), entryName.size());
      }
      return Reply(h.unique, 0, out.data(), out.size());
    }
    case FUSE_STATFS: {
      uint64_t used = 0;
      for (const auto& e : nodes) used += (e.second.data.size() + 4095) / 4096;
      fuse_statfs_out out{};
      out.st.blocks = kBlocks;
      out.st.bfree = out.st.bavail = kBlocks - std::min(used, kBlocks);
      out.st.files = 1 << 16;
      out.st.ffree = out.st.files - std::min<uint64_t>(nodes.size(), out.st.files);
      out.st.bsize = out.st.frsize = 4096;
      out.st.namelen = 255;
      return ReplyWith(h.unique, out);
    }
    case FUSE_SETXATTR:
    case FUSE_GETXATTR:
    case FUSE_LISTXATTR:
    case FUSE_REMOVEXATTR:
      // Without them the kernel stops asking once told ENOSYS (it asks for security.capability before
      // writes) and answers ENOTSUP itself.
      if (!keepsAttributes) return Reply(h.unique, ENOSYS);
      return ServeAttribute(h, n, body, size);
    default:
      return Reply(h.unique, ENOSYS);
  }
}

// The extended attributes of a node, kept as data. The INIT answer asked for no ACL handling of the
// kernel's (FUSE_POSIX_ACL), so the kernel passes ACLs through as they are and applies none.
void HeldDisk::Server::ServeAttribute(const fuse_in_header& h, Node& n, const char* body, size_t size) {
  std::string name;
  switch (h.opcode) {
    case FUSE_SETXATTR: {
      // The short form of the request: the INIT answer asked for no FUSE_SETXATTR_EXT.
      const auto in = In<fuse_setxattr_in>(body, size);
      size_t value = 0;
      if (!NameAt(body, size, FUSE_COMPAT_SETXATTR_IN_SIZE, name, &value) || size - value < in.size)
        return Reply(h.unique, EINVAL);
      const bool exists = n.attributes.count(name) != 0;
      if ((in.flags & XATTR_CREATE) && exists) return Reply(h.unique, EEXIST);
      if ((in.flags & XATTR_REPLACE) && !exists) return Reply(h.unique, ENODATA);
      n.attributes[name].assign(body + value, in.size);
      n.ctime = Now();
      return Reply(h.unique, 0);
    }
    case FUSE_GETXATTR:
    case FUSE_LISTXATTR: {
      // Its size when asked with no room, else its bytes (ERANGE when they do not fit).
      const auto in = In<fuse_getxattr_in>(body, size);
      std::string out;
      if (h.opcode == FUSE_LISTXATTR) {
        for (const auto& a : n.attributes) out += a.first + '\0';
      } else {
        if (!NameAt(body, size, sizeof in, name)) return Reply(h.unique, EINVAL);
        const auto found = n.attributes.find(name);
        if (found == n.attributes.end()) return Reply(h.unique, ENODATA);
        out = found->second;
      }
      if (in.size == 0) {
        fuse_getxattr_out length{};
        length.size = static_cast<uint32_t>(out.size());
        return ReplyWith(h.unique, length);
      }
      if (out.size() > in.size) return Reply(h.unique, ERANGE);
      return Reply(h.unique, 0, out.data(), out.size());
    }
    case FUSE_REMOVEXATTR:
      if (!NameAt(body, size, 0, name)) return Reply(h.unique, EINVAL);
      if (n.attributes.erase(name) == 0) return Reply(h.unique, ENODATA);
      n.ctime = Now();
      return Reply(h.unique, 0);
  }
}

void HeldDisk::Server::ServeRename(const fuse_in_header& h, uint64_t newDir, uint32_t flags, const char* body,
                                   size_t size, size_t at) {
  std::string from, to;
  size_t next = 0;
  if (h.nodeid != FUSE_ROOT_ID || newDir != FUSE_ROOT_ID) return Reply(h.unique, ENOTDIR);
  if (!NameAt(body, size, at, from, &next) || !NameAt(body, size, next, to)) return Reply(h.unique, EINVAL);
  if (flags & ~static_cast<uint32_t>(RENAME_NOREPLACE)) return Reply(h.unique, EINVAL);  // no exchange
  if (!names.count(from)) return Reply(h.unique, ENOENT);
  if (from == to) return Reply(h.unique, 0);
  if (names.count(to)) {
    if (flags & RENAME_NOREPLACE) return Reply(h.unique, EEXIST);
    Unlink(to);
  }
  const uint64_t id = names[from];
  names.erase(from);
  names[to] = id;
  nodes.at(id).ctime = nodes.at(FUSE_ROOT_ID).mtime = nodes.at(FUSE_ROOT_ID).ctime = Now();
  Reply(h.unique, 0);
}

// Takes the kernel's requests one after the other until the disk is unmounted (ENODEV). Starts the
// rescuer first: its end tells the rescuer that the disk's threads are gone.
void HeldDisk::Server::ReadRequests() {
  const pid_t process = ::getpid(), thread = ::gettid();
  sigset_t all, term;
  sigfillset(&all);
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  rescuer = ::fork();
  if (rescuer == 0) Rescue(path.c_str(), process, thread, all, term);
  std::vector<char> buffer(FUSE_MIN_READ_BUFFER + kMaxWrite);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == ENOENT || errno == EINTR) continue;  // ENOENT: a request interrupted before it was read
      break;
    }
    if (static_cast<size_t>(got) < sizeof(fuse_in_header)) continue;
    const auto h = In<fuse_in_header>(buffer.data(), sizeof(fuse_in_header));
    Serve(h, buffer.data() + sizeof h, static_cast<size_t>(got) - sizeof h);
  }
  std::lock_guard<std::mutex> lock(mutex);
  readerDone = true;
  changed.notify_all();
}

// Answers the waiting writes in their order as the mode says, applying each one's bytes as it answers
// it (under the lock: once a write is not waiting any more, its answer is given). Once the destructor
// says so, answers all at once, unmounts the disk and ends with the reader.
void HeldDisk::Server::AnswerWrites() {
  std::unique_lock<std::mutex> lock(mutex);
  bool unmounted = false;
  for (;;) {
    const Clock::time_point nextDue = AnswerDue();
    if (stopping && writes.empty()) {
      if (unmounted && readerDone) return;
      if (!unmounted) {
        // From this thread, which is in the disk's mount namespace whatever thread the destructor runs
        // on. MNT_FORCE breaks the connection before it unmounts: a file still open on the disk (a
        // child's) fails from then on instead of waiting, and the reader's read ends.
        unmounted = true;
        lock.unlock();
        if (::umount2(path.c_str(), MNT_FORCE) != 0) ::umount2(path.c_str(), MNT_DETACH);
        lock.lock();
        continue;
      }
    }
    if (writes.empty() || (!stopping && mode == Mode::Hold)) {
      if (nextDue == Clock::time_point::max())
        changed.wait(lock);
      else
        changed.wait_until(lock, nextDue);
      continue;
    }
    if (!stopping && mode == Mode::Slow && writes.front().IsWrite()) {
      const Write& first = writes.front();
      const std::chrono::duration<double> takes(first.bytes.size() / rate);
      const auto due =
          std::max({lastAnswer, first.arrived, slowSince}) + std::chrono::duration_cast<Clock::duration>(takes);
      if (Clock::now() < due) {
        changed.wait_until(lock, std::min(due, nextDue));  // then looks again: the write may be gone, the mode changed
        continue;
      }
    }
    const Write w = std::move(writes.front());
    writes.pop_front();
    const auto node = nodes.find(w.node);
    if (!w.IsWrite()) {
      // Held with the writes: answered as it would have been when it came.
      if (w.opcode == FUSE_SETATTR)
        ServeSetattr(w.unique, w.node, w.setattr);
      else if (w.opcode == FUSE_FLUSH)
        ServeFlush(w.unique);
      else
        Reply(w.unique, 0);
    } else if (node == nodes.end()) {
      Reply(w.unique, ENOENT);
    } else if (!stopping && mode == Mode::Fail) {
      Reply(w.unique, failWith);
    } else if (!stopping && PutsFailText(w, node->second.data)) {
      Reply(w.unique, failTextError);
    } else {
      std::string& data = node->second.data;
      if (data.size() < w.offset + w.bytes.size()) data.resize(w.offset + w.bytes.size(), '\0');
      data.replace(w.offset, w.bytes.size(), w.bytes);
      node->second.mtime = node->second.ctime = Now();
      fuse_write_out out{};
      out.size = static_cast<uint32_t>(w.bytes.size());
      ReplyWith(w.unique, out);
    }
    lastAnswer = Clock::now();
    changed.notify_all();
  }
}

HeldDisk::HeldDisk(Attributes attributes) : m_server(std::make_unique<Server>()) {
  if (!FolderToMountOn("corvanta-held", m_path, m_why)) return;
  Server& s = *m_server;
  s.path = m_path;
  s.keepsAttributes = attributes == Attributes::Kept;
  // Close-on-exec: an exec'd child keeps no copy of the connection.
  s.fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (s.fd < 0) {
    m_why = std::string("open /dev/fuse: ") + std::strerror(errno);
    return;
  }
  const std::string options = "fd=" + std::to_string(s.fd) + ",rootmode=40000,user_id=" + std::to_string(::geteuid()) +
                              ",group_id=" + std::to_string(::getegid()) + ",default_permissions,allow_other";
  if (::mount("corvanta-held-disk", m_path.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    m_why = std::string("mount fuse: ") + std::strerror(errno);
    return;
  }
  m_mounted = true;
  s.reader = std::thread([&s] { s.ReadRequests(); });
  s.answerer = std::thread([&s] { s.AnswerWrites(); });
}

HeldDisk::~HeldDisk() {
  Server& s = *m_server;
  if (m_mounted) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      s.stopping = true;
      s.changed.notify_all();
    }
    s.answerer.join();
    s.reader.join();
    if (s.rescuer > 0) {
      ::kill(s.rescuer, SIGKILL);
      while (::waitpid(s.rescuer, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  if (s.fd >= 0) ::close(s.fd);
  if (!m_path.empty()) ::rmdir(m_path.c_str());
}

void HeldDisk::Take() {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->mode = Server::Mode::Take;
  m_server->changed.notify_all();
}

void HeldDisk::Hold() {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->mode = Server::Mode::Hold;
  m_server->changed.notify_all();
}

void HeldDisk::Slow(double bytesPerSecond) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->mode = bytesPerSecond > 0 ? Server::Mode::Slow : Server::Mode::Hold;
  m_server->rate = bytesPerSecond;
  m_server->slowSince = Clock::now();
  m_server->changed.notify_all();
}

void HeldDisk::Fail(int error) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->mode = Server::Mode::Fail;
  m_server->failWith = error ? error : EIO;
  m_server->changed.notify_all();
}

void HeldDisk::IgnoreInterrupts(bool ignore) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->ignoreInterrupts = ignore;
}

void HeldDisk::AnswerInterruptsAfter(std::chrono::milliseconds late) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->interruptLate = late;
}

void HeldDisk::FailNextFlush(int error, std::chrono::milliseconds after) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->flushError = error;
  m_server->flushLate = after;
}

void HeldDisk::FailNextTruncation(int error) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->truncationError = error;
}

void HeldDisk::HoldAtTruncation() {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->holdAtTruncation = true;
}

void HeldDisk::HoldFrom(uint64_t offset) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->holdFrom = offset;
  m_server->changed.notify_all();
}

void HeldDisk::FailWritesOf(const std::string& text, int error) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->failText = text;
  m_server->failTextError = error ? error : EIO;
}

size_t HeldDisk::FlushesWaiting() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->flushes.size();
}

size_t HeldDisk::InterruptsAnsweredLate() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->interruptsLate;
}

size_t HeldDisk::FlushesAnsweredLate() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->flushesLate;
}

std::string HeldDisk::Contents(const std::string& name) const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  const auto entry = m_server->names.find(name);
  return entry == m_server->names.end() ? std::string() : m_server->nodes.at(entry->second).data;
}

size_t HeldDisk::WritesWaiting() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return static_cast<size_t>(
      std::count_if(m_server->writes.begin(), m_server->writes.end(), [](const Write& w) { return w.IsWrite(); }));
}

size_t HeldDisk::RequestsWaiting() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->writes.size();
}

size_t HeldDisk::InterruptsCame() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->interruptsCame;
}

size_t HeldDisk::OthersInterrupted() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->othersInterrupted;
}

void HeldDisk::HoldEveryRequest(bool every) {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  m_server->holdsEveryRequest = every;
}

size_t HeldDisk::WritesInterrupted() const {
  std::lock_guard<std::mutex> lock(m_server->mutex);
  return m_server->interrupted;
}

bool HeldDisk::WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds deadline) const {
  const auto end = Clock::now() + deadline;
  for (;;) {
    if (holds()) return true;
    if (Clock::now() >= end) return false;
    std::unique_lock<std::mutex> lock(m_server->mutex);
    m_server->changed.wait_until(lock, std::min(end, Clock::now() + std::chrono::milliseconds(10)));
  }
}

}  // namespace testsupport
