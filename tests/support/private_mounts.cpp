// The calling thread's own mount namespace, entered once per thread.
#include "support/private_mounts.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace testsupport {

// The result is kept per thread because unshare moves only the calling thread; a failure's reason
// is cached too, so later calls on that thread return it without trying again.
bool EnterPrivateMountNamespace(std::string& why) {
  thread_local bool entered = false;
  thread_local std::string reason;
  if (entered) return true;
  if (!reason.empty()) {
    why = reason;
    return false;
  }
  if (::unshare(CLONE_NEWNS) != 0) {
    reason = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno) + " (run as root)";
  } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    reason = std::string("making the mounts private: ") + std::strerror(errno);
  } else {
    entered = true;
    return true;
  }
  why = reason;
  return false;
}

bool FolderToMountOn(const char* prefix, std::string& path, std::string& why) {
  std::string folder = std::string("/tmp/") + prefix + "-XXXXXX";
  // mkdtemp fills in the trailing XXXXXX in place, so folder holds the created name afterwards.
  if (!::mkdtemp(&folder[0])) {
    why = std::string("mkdtemp: ") + std::strerror(errno);
    return false;
  }
  path = folder;
  return EnterPrivateMountNamespace(why);
}

}  // namespace testsupport
