// An X server of the calling process's own, for tests that capture the screen.
//
// GUI tests normally share one display (xvfb-run around ctest), and cases of several test programs draw
// on it at once; a capture of that screen shows whatever they all have open. A test program that keeps
// pictures of the screen starts its own server (Xvfb) instead, before it opens the display: the screen
// then holds only the windows of this process and of the programs it starts.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace testsupport {

// The size of the test screens: the program's widest window (the BLER viewer, 1,580 pixels) fits whole.
// The CI's shared display (scripts/setup.sh) has the same size.
constexpr int kTestScreenWidth = 1600;
constexpr int kTestScreenHeight = 1200;

class PrivateDisplay {
 public:
  PrivateDisplay() = default;
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // Starts Xvfb on a free display number (screen 0 of the given size, 24-bit) and waits until it takes
  // connections, at most timeoutSeconds. False, with the reason, when it cannot.
  bool Start(std::string* why, int width = kTestScreenWidth, int height = kTestScreenHeight, int timeoutSeconds = 60);

  // Before Start: a server for a program whose whole process group gets signals, as a terminal sends
  // them. The server gets a group of its own (it still ends with the process that started it), and
  // listens only on its abstract socket, which this network namespace alone sees: a socket file in /tmp
  // would replace that of a server of another namespace with the same number.
  void SetApart() { m_apart = true; }

  // ":N" once started.
  const std::string& name() const { return m_name; }

 private:
  // One server start; *ended tells that the server ended before it was ready.
  bool StartOnce(std::string* why, int width, int height, std::chrono::steady_clock::time_point deadline,
                 bool* ended);

  pid_t m_pid = -1;
  std::string m_name;
  bool m_apart = false;
};

// Points DISPLAY at an X server of this process's own, started at the first call; later calls change
// nothing (the first call's size holds). False, with the reason, when no server could be started:
// DISPLAY is then left as it was.
bool UseDisplayOfOwn(std::string* why, int width = kTestScreenWidth, int height = kTestScreenHeight);

}  // namespace testsupport
