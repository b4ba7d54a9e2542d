// Starting wxWidgets in a GUI test program. A test program without a display skips (exit code 77),
// but one whose display is set and cannot be used fails, since a skip would hide every case of the
// program from the run: a loaded display server can refuse a connection for a moment, so the display
// is tried again for a while before the program gives up. Each program draws on an X server of its own
// when it can start one; the display it was given only says that windows may be opened.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>

#include "support/display_probe.h"
#include "support/private_display.h"

namespace testsupport {

// The exit code of a program that ran no case because it has no display.
constexpr int kNoDisplayExitCode = 77;

// The outcome of StartWxOnDisplay: 0 when wxWidgets runs (end it with wxEntryCleanup), otherwise the
// program's exit code.
inline int StartWxOnDisplay(int& argc, char** argv, const std::function<wxApp*()>& makeApp,
                            std::chrono::seconds patience = std::chrono::seconds(30)) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    std::printf("SKIPPED: no display (DISPLAY is not set); run the GUI tests under xvfb-run\n");
    return kNoDisplayExitCode;
  }
  // An X server of this program's own; without one (no Xvfb) the display it was given is shared with
  // the programs running beside it.
  if (x11 && *x11) {
    std::string why;
    if (!UseDisplayOfOwn(&why))
      std::fprintf(stderr, "no display of its own (%s): the shared display '%s' is used, where windows of "
                   "other programs may cover this program's windows\n", why.c_str(), x11);
    x11 = std::getenv("DISPLAY");
  }
  // Wait until the X server takes a connection; a failed wxWidgets start leaves parts of the toolkit
  // behind, so wxWidgets itself is started once, on a display known to answer.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (int attempt = 1; x11 && *x11; ++attempt) {
    if (DisplayTakesConnection(x11)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      std::fprintf(stderr, "FAILED: the display '%s' takes no connection (%d attempts)\n", x11, attempt);
      return 1;
    }
    std::fprintf(stderr, "the display '%s' takes no connection yet; trying again\n", x11);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  wxApp::SetInstance(makeApp());
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "FAILED: wxWidgets could not start on the display '%s'\n", x11 && *x11 ? x11 : wayland);
    return 1;
  }
  return 0;
}

}  // namespace testsupport
