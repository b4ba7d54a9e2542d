// StandardDescriptors: /dev/null onto the standard descriptors that are closed.
#include "StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace standard_descriptors {

void OpenClosed() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest number free: this one, as those before it are open.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0) return;  // nothing to be had: the program runs with what it has
    if (opened != fd) {
      (void)::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace standard_descriptors
