/*
 * Tells whether an X display takes a connection by opening one and closing it again.
 */
#include "support/display_probe.h"

#include <X11/Xlib.h>

namespace testsupport {

bool DisplayTakesConnection(const char* name) {
  Display* probe = XOpenDisplay(name);
  if (!probe) return false;
  // Only a probe: the connection is closed before answering true.
  XCloseDisplay(probe);
  return true;
}

}  // namespace testsupport
