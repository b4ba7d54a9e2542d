// A disk of the tests' own whose writes a test can hold: a small file system of regular files kept in
// memory, served by two threads of the test process through /dev/fuse and mounted on a fresh folder in a
// private mount namespace of the calling thread (private_mounts.h). Threads the calling thread starts
// afterwards, and processes it forks (exec'd or not), see the mount: the program under test is often
// such a child, writing its files there while the test process serves the disk.
//
// The test decides when writes are answered: at once (Take, the start), not until told otherwise (Hold:
// a disk that has stopped), at so many bytes a second (Slow), or at once with an error (Fail). Everything
// else (lookups, stat, truncation, reads, flush, fsync, creation, renames...) is answered at once
// meanwhile, unless the disk holds every request (HoldEveryRequest): a disk that has stopped then holds
// truncations, flushes, fsyncs and releases too. A write's bytes reach the file when it is answered, never
// before; one answered with an error changes nothing.
//
// What it does with extended attributes is the test's choice too: it keeps none (the start), or keeps
// them as data, POSIX ACLs among them, which it shows as they were set and never applies: a folder's
// default ACL does not reach a new file, whose mode comes from the umask alone, and no ACL grants or
// denies anything (as a FUSE file system that does not take on ACLs does). It makes no file without a
// name (O_TMPFILE fails).
//
// What the kernel does around a write that waits, which a test must know:
//  - A write request carries at most a page (at most up to the next page boundary): a larger write() is
//    a sequence of them, each sent once the one before was answered.
//  - The writer holds its file's inode lock for its whole write(): a truncation, fsync, rename or
//    unlink of that file waits behind it, from any thread or process. stat, open, read and close of
//    that file are answered meanwhile (close's flush at once; the release comes once the write ended),
//    and so is everything but writes on other files.
//  - A signal that reaches the writing thread interrupts its waiting write, a caught one (a SIGTERM
//    handler) as well as a kill: the write is answered EINTR at once and changes nothing, so write()
//    fails with EINTR (or returns the count of the pages answered before). A signal taken by another
//    thread of the process leaves the write waiting. So a killed writer's process can end even while
//    the disk holds writes; WritesInterrupted counts these. A disk told to IgnoreInterrupts answers
//    them as many file systems do: not at all, the write waits on as it would have (a killed writer
//    then waits for it too); one told to AnswerInterruptsAfter answers them late, as a disk served a
//    round trip away does (the interrupted thread, killed or not, waits until then).
//
// The destructor answers every write still waiting (applies it, as a disk that comes back would), then
// breaks the connection and unmounts: a file a child still has open on the disk fails from then on
// (ENOTCONN) instead of waiting. Should the test process die while threads of its own wait on the disk
// (the test runner kills a case that hangs), a rescuer process breaks the connection, so that the
// process can end.
//
// Without root or /dev/fuse, ok() is false and why() says why (a test skips with it).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace testsupport {

class HeldDisk {
 public:
  enum class Attributes {
    None,  // extended attributes are refused (ENOTSUP)
    Kept,  // kept as data, ACLs shown and never applied
  };

  explicit HeldDisk(Attributes attributes = Attributes::None);
  ~HeldDisk();
  HeldDisk(const HeldDisk&) = delete;
  HeldDisk& operator=(const HeldDisk&) = delete;

  // False, with the reason, when the disk could not be made.
  bool ok() const { return m_mounted; }
  const std::string& why() const { return m_why; }

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

  // How writes are answered from now on; any thread may switch at any time.
  // At once, and those waiting now in their order.
  void Take();
  // Not until the mode changes.
  void Hold();
  // In their order, each of n bytes n / bytesPerSecond seconds after the latest of: the answer to the
  // write before it, its own arrival, the switch to Slow. A loaded machine is slower, never faster.
  void Slow(double bytesPerSecond);
  // Each with `error` (their bytes changed nothing), those waiting now and those to come: a disk that is
  // full (ENOSPC) or fails (EIO).
  void Fail(int error);
  // As now until a write that reaches beyond `offset` bytes into its file comes: the disk then stops
  // (Hold) in front of it (and of any write still waiting), once.
  void HoldFrom(uint64_t offset);
  // Whether a disk that has stopped (Hold, HoldFrom) holds truncations (any change of attributes), flushes,
  // fsyncs and releases too, with the writes and in their order, as a disk whose server has gone does
  // (the start: only writes wait). Interrupts end them as they end writes.
  void HoldEveryRequest(bool every);
  // As now until a truncation comes (to a disk that holds every request): the disk then stops (Hold) in
  // front of it, once, stalled in it: no interrupt ends that truncation (one that ends writes ends them
  // still).
  void HoldAtTruncation();
  // Whether a waiting write that the kernel interrupts is answered EINTR (the start) or left waiting.
  void IgnoreInterrupts(bool ignore);
  // A waiting write that the kernel interrupts is answered EINTR `late` after the interrupt came (as a disk
  // served a round trip away answers it), unless it was answered before; 0 (the start): at once.
  void AnswerInterruptsAfter(std::chrono::milliseconds late);
  // The next flush (a close of a file of the disk, from any descriptor) is answered `error`, `after` it
  // came, as a network file system tells at the close what it could not store; the ones after it at once
  // again.
  void FailNextFlush(int error, std::chrono::milliseconds after = std::chrono::milliseconds(0));
  // The next truncation (of any file) is answered `error`, changing nothing; the ones after it as before.
  void FailNextTruncation(int error);
  // From now on a write that puts `text` into a file (its bytes with those before it in the file, so
  // also a text that two writes share) is answered `error` where it would have been taken; "" ends it.
  void FailWritesOf(const std::string& text, int error);

  // The bytes of the file in the folder as the disk holds them now ("" when there is no such file).
  std::string Contents(const std::string& name) const;
  // Writes that came and wait for their answer now.
  size_t WritesWaiting() const;
  // Requests that came and wait for their answer now: writes, and those HoldEveryRequest holds.
  size_t RequestsWaiting() const;
  // Flushes that came and wait for their late answer now (FailNextFlush).
  size_t FlushesWaiting() const;
  // Interrupts (AnswerInterruptsAfter) and flushes (FailNextFlush) that the disk answered late, once their
  // time had come, since the start.
  size_t InterruptsAnsweredLate() const;
  size_t FlushesAnsweredLate() const;
  // Waiting writes that the kernel interrupted, answered EINTR without their bytes, since the start.
  size_t WritesInterrupted() const;
  // Other waiting requests (HoldEveryRequest) that the kernel interrupted, answered EINTR without effect.
  size_t OthersInterrupted() const;
  // Interrupts the kernel sent, answered or not, since the start.
  size_t InterruptsCame() const;
  // Waits until `holds()` is true, asked again at every change of the disk and every few milliseconds,
  // at most `deadline`; false when it still did not hold then. `holds` may call the accessors above.
  bool WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds deadline) const;

 private:
  struct Server;

  std::string m_path;
  std::string m_why;
  bool m_mounted = false;
  std::unique_ptr<Server> m_server;
};

}  // namespace testsupport
