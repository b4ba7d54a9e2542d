// A small file system of the tests' own: a tmpfs of a few kilobytes, mounted in a private mount
// namespace of the calling thread, that a test fills up or turns read-only to see what a save does
// on a full disk or in a folder that refuses files. Root passes over permission bits, so a folder
// without write permission proves nothing; a read-only mount refuses root as well.
//
// The mount is seen by the calling thread only (unshare(CLONE_NEWNS) moves just that thread), with
// the propagation of every mount made private first, so nothing reaches the machine's own mounts.
// Without the rights for it (not root) a test skips with the reason.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

class SmallDisk {
 public:
  // A tmpfs of `bytes` (rounded to pages by the kernel) on a fresh folder.
  explicit SmallDisk(size_t bytes = 64 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // False, with the reason, when the disk could not be made.
  bool ok() const { return m_mounted; }
  const std::string& why() const { return m_why; }

  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

  // Takes every free byte with a filler file (kept out of Files()); true when the disk is full.
  bool Fill() { return FillLeaving(0); }
  // The same, then gives `free` bytes back (in whole pages): a disk that fills up partway through a write.
  bool FillLeaving(size_t free);
  // Turns the disk read-only; files stay readable.
  bool MakeReadOnly();
  // The names in the folder other than the filler, sorted: a test sees a temporary file left behind.
  std::string Files() const;

 private:
  std::string m_path;
  std::string m_why;
  bool m_mounted = false;
};

}  // namespace testsupport
