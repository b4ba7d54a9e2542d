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

}  // namespace testsupport
