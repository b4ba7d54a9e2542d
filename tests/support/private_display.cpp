#include "support/private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

bool PrivateDisplay::Start(std::string* why, int width, int height, int timeoutSeconds) {
  if (m_pid > 0) return true;
  // Servers that start at the same time in different network namespaces can pick the same free display
  // number (their abstract sockets do not meet); the loser ends before it is ready. Another start then
  // finds the number taken and picks the next.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (int attempt = 1;; ++attempt) {
    bool ended = false;
    if (StartOnce(why, width, height, deadline, &ended)) return true;
    if (!ended || attempt >= 5 || std::chrono::steady_clock::now() >= deadline) return false;
    ::usleep(static_cast<useconds_t>(50000 * attempt + (::getpid() % 7) * 10000));
  }
}

bool PrivateDisplay::StartOnce(std::string* why, int width, int height,
                               std::chrono::steady_clock::time_point deadline, bool* ended) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *why = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // Everything the child needs is made before fork.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -noreset: the server would otherwise reset whenever its last client leaves, and a client that
  // connects during a reset can wait for an answer that never comes.
  std::vector<const char*> args = {"Xvfb",      "-displayfd", "3",  "-screen", "0", screen.c_str(),
                                   "-nolisten", "tcp",        "-noreset"};
  if (m_apart) args.insert(args.end(), {"-nolisten", "unix"});
  args.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    *why = std::string("fork: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    // The server ends with the test program, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) _exit(126);
    if (m_apart) ::setpgid(0, 0);
    // The server writes to descriptor 3; dup2 clears close-on-exec on the copy (not on itself).
    if (fds[1] == 3 ? ::fcntl(3, F_SETFD, 0) < 0 : ::dup2(fds[1], 3) < 0) _exit(126);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    ::execvp("Xvfb", const_cast<char* const*>(args.data()));
    _exit(127);
  }
  ::close(fds[1]);
  m_pid = pid;

  // Xvfb writes the display number, then a newline, once it takes connections.
  std::string number;
  bool done = false;
  while (!done) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    struct pollfd p = {fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char c;
    const ssize_t n = ::read(fds[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // the server ended before it was ready
      *ended = true;
      break;
    }
    if (c == '\n') {
      done = !number.empty();
      break;
    }
    if (c < '0' || c > '9' || number.size() > 8) break;
    number += c;
  }
  ::close(fds[0]);
  if (!done) {
    *why = *ended ? "Xvfb ended before it took connections" : "Xvfb did not start (is it installed?)";
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    return false;
  }
  m_name = ":" + number;
  return true;
}

PrivateDisplay::~PrivateDisplay() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  ::waitpid(m_pid, nullptr, 0);
}

bool UseDisplayOfOwn(std::string* why, int width, int height) {
  // Ended when the process ends (the server also gets SIGKILL should the process die).
  static PrivateDisplay display;
  static bool started = false;
  if (started) return true;
  if (!display.Start(why, width, height)) return false;
  ::setenv("DISPLAY", display.name().c_str(), 1);
  started = true;
  return true;
}

}  // namespace testsupport
