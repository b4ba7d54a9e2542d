// A tmpfs of the tests' own in a private mount namespace of the calling thread.
#include "support/small_disk.h"

#include "support/private_mounts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {
namespace {

// The file FillLeaving grows; Files() leaves this name out so a test sees only what the code under
// test left.
const char kFiller[] = ".filler";

}  // namespace

SmallDisk::SmallDisk(size_t bytes) {
  // When this gives false, the constructor stops there and ok() stays false.
  if (!FolderToMountOn("corvanta-disk", m_path, m_why)) return;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  // The size is given in bytes: the default gives size=65536. When mounting fails, the errno text
  // is kept in m_why.
  if (::mount("corvanta-small-disk", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    m_why = std::string("mount tmpfs: ") + std::strerror(errno);
    return;
  }
  m_mounted = true;
}

SmallDisk::~SmallDisk() {
  // A detached unmount goes through even with files still open on it; the rmdir that follows has
  // its result ignored.
  if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
  if (!m_path.empty()) ::rmdir(m_path.c_str());
}

bool SmallDisk::FillLeaving(size_t free) {
  if (!m_mounted) return false;
  const std::string filler = file(kFiller);
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return false;
  std::vector<char> block(4096, 'f');
  // Whole blocks first, then single bytes, until the disk refuses any more.
  for (size_t size = block.size(); size > 0; size /= 2)
    while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
    }
  // The halving loop ends only after even a 1-byte write fails, and errno then tells why; only
  // ENOSPC counts as full.
  bool full = errno == ENOSPC;
  struct stat st {};
  // With a 61440-byte filler and free 4096, the file is cut to 57344; a free larger than the file
  // empties it.
  if (full && free > 0)
    full = ::fstat(fd, &st) == 0 &&
           ::ftruncate(fd, st.st_size > static_cast<off_t>(free) ? st.st_size - static_cast<off_t>(free) : 0) == 0;
  ::close(fd);
  return full;
}

bool SmallDisk::MakeReadOnly() {
  if (!m_mounted) return false;
  // The remount repeats nosuid and nodev, since a remount sets the mount flags anew.
  return ::mount(nullptr, m_path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

std::string SmallDisk::Files() const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(m_path.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && name != kFiller) names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::string out;
  // Joined by single spaces, as in "a.tmp b.txt"; "" when the folder is empty or cannot be opened.
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

}  // namespace testsupport
