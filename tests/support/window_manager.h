// A window manager on the test program's display, for the cases that check what a user sees under one:
// which window stands above which (the manager raises a window together with the boxes that belong to
// it), which one has the input focus, and the whole screen as it shows. The display is the one DISPLAY
// names (the program's own X server, support/private_display.h).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The window manager the cases use: a light one from the Debian packages.
constexpr const char* kWindowManagerProgram = "openbox";

class WindowManager {
 public:
  WindowManager() = default;
  ~WindowManager();  // stops it
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  // Whether the program can be found in PATH.
  static bool Installed(const char* program = kWindowManagerProgram);
  // Starts the program on DISPLAY and waits until it manages the screen, at most timeoutSeconds. False,
  // with the reason, when it cannot.
  bool Start(std::string* why, const char* program = kWindowManagerProgram, int timeoutSeconds = 30);
  // Ends it (the windows it managed stay, back on the bare screen); waits until it is gone.
  void Stop();

 private:
  pid_t m_pid = -1;
};

// A top-level window the window manager manages.
struct ManagedWindow {
  unsigned long id = 0;
  std::string title;              // _NET_WM_NAME, else WM_NAME
  unsigned long transientFor = 0;  // the window it belongs to (WM_TRANSIENT_FOR), 0: none
  bool dialog = false;             // a dialog of the toolkit's (_NET_WM_WINDOW_TYPE_DIALOG): a box
};

// The managed windows from the bottom of the stack to its top (_NET_CLIENT_LIST_STACKING); empty
// without a window manager.
std::vector<ManagedWindow> StackingOrder();
// "title < title < ...", bottom to top, a box as "[title]", each window that belongs to another one
// followed by " for <id>": for failure messages.
std::string StackingText(const std::vector<ManagedWindow>& stack);
// The input focus lies in the window or one of its children.
bool HasInputFocus(unsigned long window);

// Waits until the window manager has handled everything the display sent it before this call (the
// answer to a request sent after it has come), at most timeoutSeconds.
bool ManagerCaughtUp(int timeoutSeconds = 10);

// A click with the pointer's left button, as a user's, on a part of the managed window that no window
// above it in the stack covers (their borders and title bars included); returns once the window
// manager has handled it. False, with the reason, when no part of it shows or the click could not be
// made.
bool ClickOnVisiblePart(unsigned long window, std::string* why);

// A resize of a top-level window as a user makes it, from outside the program: through the window
// manager when one runs (it handles the request as a drag of the border), else on the bare screen as a
// manager would make it. The program learns it as it learns any resize it did not ask for. False when
// the display cannot be reached.
bool ResizeAsAUser(unsigned long window, int width, int height);

// The whole screen as it shows now: width, height and three bytes (red, green, blue) per pixel, rows
// from the top. False when it cannot be read.
bool ScreenPixels(int* width, int* height, std::vector<unsigned char>* rgb);

}  // namespace testsupport
