// A mount namespace of the calling thread's own, for the tests' own disks (small_disk.h, held_disk.h).
//
// unshare(CLONE_NEWNS) moves just the calling thread; the propagation of every mount is made private
// first, so nothing mounted there reaches the machine's own mounts. Threads the calling thread starts
// afterwards, and processes it forks, are in the namespace too and see its mounts.
#pragma once

#include <string>

namespace testsupport {

// Once per thread (later calls answer as the first did). False, with the reason, without the rights
// for it (not root).
bool EnterPrivateMountNamespace(std::string& why);

// A fresh folder under /tmp named after `prefix` ("/tmp/<prefix>-XXXXXX") into `path`, for a disk to be
// mounted on, with the calling thread in its private mount namespace. False, with the reason, when
// either fails (`path` is set once the folder exists: the caller removes it).
bool FolderToMountOn(const char* prefix, std::string& path, std::string& why);

}  // namespace testsupport
