/*
 * Starts and stops an X window manager for the tests and looks at the display through one Xlib
 * connection of the support's own. Start forks and execs the manager, then polls until the root's
 * supporting-check property names a window that carries the property too; Stop and the destructor
 * end it. StackingOrder, StackingText and HasInputFocus read the managed windows, their titles,
 * owners, dialog type and the focus from window properties. ManagerCaughtUp makes a round trip
 * through the manager, and ClickOnVisiblePart, ResizeAsAUser and ScreenPixels act on and read the
 * screen like a user. Wherever a window may vanish mid-look, errors are ignored until an XSync has
 * drained them.
 */
#include "support/window_manager.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

namespace {

// One connection of the support's own for the process: the program's toolkit keeps its own.
Display* Connection() {
  // A function-local static, opened on the first call and kept for the process; it stays null when
  // no display opens, and callers that check for that give up there.
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

Atom Intern(const char* name) { return XInternAtom(Connection(), name, False); }

// The 32-bit items of a window property of the type (empty when it has none).
std::vector<unsigned long> Items(Window window, const char* property, Atom type) {
  std::vector<unsigned long> out;
  Display* display = Connection();
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 4096 items of the requested type from offset 0; only format 32 is taken, and
  // Xlib hands such items back in longs, so the buffer is read as unsigned long.
  if (XGetWindowProperty(display, window, Intern(property), 0, 4096, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

std::string Title(Window window) {
  Display* display = Connection();
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Prefers the UTF-8 _NET_WM_NAME; without it, falls back to the legacy name from XFetchName, and
  // a window with neither gives "".
  if (XGetWindowProperty(display, window, Intern("_NET_WM_NAME"), 0, 1024, False, Intern("UTF8_STRING"), &actual,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    title.assign(reinterpret_cast<const char*>(data), count);
  } else {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
  }
  if (data) XFree(data);
  return title;
}

// The X errors of a window that went away between the list and the look at it are expected here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool ManagerRuns() {
  Display* display = Connection();
  if (!display) return false;
  // Both checks must hold: the root property alone can name a window that no longer carries the
  // property once its manager has ended.
  const std::vector<unsigned long> check = Items(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return !check.empty() && !Items(check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

}  // namespace

bool WindowManager::Installed(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // Walks PATH like execvp does: an empty entry means the current folder. For "/a::/b" it tries
  // /a, . and /b; for "/a:" the trailing empty entry is tried as "." because start may equal the
  // size.
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string file = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (::access(file.c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

bool WindowManager::Start(std::string* why, const char* program, int timeoutSeconds) {
  // A manager already started by this object counts as running, without any further check.
  if (m_pid > 0) return true;
  if (!Connection()) {
    *why = "no display to manage";
    return false;
  }
  if (ManagerRuns()) {
    *why = "another window manager runs on the display";
    return false;
  }
  // Taken before fork so the child can compare it against getppid after arming its death signal.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    *why = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // The manager ends with the test program, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended between fork and prctl, and then the death signal would never
    // come.
    if (::getppid() != parent) _exit(126);
    const int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, 0);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
    }
    const char* args[] = {program, "--sm-disable", nullptr};
    ::execvp(program, const_cast<char* const*>(args));
    // 127 when exec fails; the parent notices the exit in its waitpid poll and reports it.
    _exit(127);
  }
  m_pid = pid;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    if (ManagerRuns()) return true;
    int status = 0;
    // Reaping the child leaves no zombie, and clearing m_pid makes a later Stop do nothing.
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      *why = std::string(program) + " ended before it managed the screen";
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // Ends a manager that is late, so it cannot take the screen after the failure has been
      // reported.
      Stop();
      *why = std::string(program) + " did not manage the screen within " + std::to_string(timeoutSeconds) + " s";
      return false;
    }
    // A poll interval while the manager starts up, not a wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void WindowManager::Stop() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGTERM);
  // It gives the windows back to the bare screen as it ends; one that does not end in time is killed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every 20 ms for up to 10 s after SIGTERM, then kills and reaps it with a blocking wait;
  // m_pid is cleared so a repeat Stop or the destructor does nothing.
  while (::waitpid(m_pid, nullptr, WNOHANG) != m_pid) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_pid = -1;
}

WindowManager::~WindowManager() { Stop(); }

std::vector<ManagedWindow> StackingOrder() {
  std::vector<ManagedWindow> out;
  Display* display = Connection();
  if (!display) return out;
  XErrorHandler before = XSetErrorHandler(IgnoreErrors);
  // The EWMH list is ordered bottom to top, so the returned vector is too.
  for (unsigned long id : Items(DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
    ManagedWindow w;
    w.id = id;
    w.title = Title(id);
    Window owner = None;
    // transientFor stays 0 when the window has no transient hint.
    if (XGetTransientForHint(display, id, &owner)) w.transientFor = owner;
    const std::vector<unsigned long> types = Items(id, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    w.dialog = std::find(types.begin(), types.end(), Intern("_NET_WM_WINDOW_TYPE_DIALOG")) != types.end();
    out.push_back(w);
  }
  // Drains any error from the requests above while IgnoreErrors is still installed.
  XSync(display, False);
  XSetErrorHandler(before);
  return out;
}

std::string StackingText(const std::vector<ManagedWindow>& stack) {
  std::string text;
  for (const ManagedWindow& w : stack) {
    if (!text.empty()) text += " < ";
    // Dialogs in brackets, the owner in decimal: a main window "Main" under a dialog "Save" owned
    // by window 4194305 gives "Main < [Save] for 4194305".
    text += w.dialog ? "[" + w.title + "]" : w.title;
    if (w.transientFor) text += " for " + std::to_string(w.transientFor);
  }
  return text.empty() ? "no managed window" : text;
}

bool HasInputFocus(unsigned long window) {
  Display* display = Connection();
  if (!display || !window) return false;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  XErrorHandler before = XSetErrorHandler(IgnoreErrors);
  bool within = false;
  // The toolkit gives the focus to a child of its top-level window.
  for (Window w = focus; w != None && w != PointerRoot && !within;) {
    within = w == window;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    if (parent == root) break;
    w = parent;
  }
  XSync(display, False);
  XSetErrorHandler(before);
  return within;
}

bool ManagerCaughtUp(int timeoutSeconds) {
  Display* display = Connection();
  if (!display || !ManagerRuns()) return false;
  const Window root = DefaultRootWindow(display);
  // A window never shown whose frame extents the manager is asked for: it answers in turn, after what
  // came before the question.
  static const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom extents = Intern("_NET_FRAME_EXTENTS");
  // Cleared first, so an answer left over from an earlier call does not count as this one.
  XDeleteProperty(display, probe, extents);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = Intern("_NET_REQUEST_FRAME_EXTENTS");
  request.xclient.format = 32;
  // Sent to the root with the substructure masks, which is how client messages reach a manager.
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XSync(display, False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  // Polls every 2 ms until the property appears, and gives false at the deadline.
  while (Items(probe, "_NET_FRAME_EXTENTS", XA_CARDINAL).empty()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A poll interval while the manager answers, not a wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

namespace {

struct Area {
  // Half-open: {0,0,10,10} holds (9,9) but not (10,10).
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom past the last pixel
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What the window takes on the screen: its client area, with its frame (borders and title bar) when
// `withFrame`.
bool ScreenArea(Window window, bool withFrame, Area* area) {
  Display* display = Connection();
  XWindowAttributes attributes;
  Window child = None;
  int x = 0, y = 0;
  // Only viewable windows count; the client origin (0,0) is translated into root coordinates.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return false;
  *area = {x, y, x + attributes.width, y + attributes.height};
  if (withFrame) {
    // EWMH orders the extents as left, right, top, bottom; each side grows the area outward, and
    // without four items the area stays the client area.
    const std::vector<unsigned long> e = Items(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (e.size() == 4) {
      area->left -= static_cast<int>(e[0]);
      area->right += static_cast<int>(e[1]);
      area->top -= static_cast<int>(e[2]);
      area->bottom += static_cast<int>(e[3]);
    }
  }
  return true;
}

// XTest's calls (X11/extensions/XTest.h), from the library the GUI toolkit has loaded.
using FakeMotion = int (*)(Display*, int screen, int x, int y, unsigned long delay);
using FakeButton = int (*)(Display*, unsigned int button, Bool press, unsigned long delay);

template <typename F>
F XTestCall(const char* name) {
  // Each F instantiation keeps its own handle; when the library cannot be loaded, every lookup
  // gives null.
  static void* library = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
  return library ? reinterpret_cast<F>(::dlsym(library, name)) : nullptr;
}

}  // namespace

bool ClickOnVisiblePart(unsigned long window, std::string* why) {
  Display* display = Connection();
  if (!display) {
    *why = "no display";
    return false;
  }
  const auto motion = XTestCall<FakeMotion>("XTestFakeMotionEvent");
  const auto button = XTestCall<FakeButton>("XTestFakeButtonEvent");
  if (!motion || !button) {
    *why = "no XTest library to click with";
    return false;
  }
  XErrorHandler before = XSetErrorHandler(IgnoreErrors);
  Area target;
  std::vector<Area> above;
  bool found = false;
  for (unsigned long id : Items(DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW)) {
    Area a;
    // Only windows after the target in the bottom-to-top list lie above it, and they count with
    // their frames. A target that is not viewable leaves found false, so nothing is collected.
    if (id == window)
      found = ScreenArea(id, false, &target);
    else if (found && ScreenArea(id, true, &a))
      above.push_back(a);
  }
  XSync(display, False);
  XSetErrorHandler(before);
  if (!found) {
    *why = "the window is not shown under the window manager";
    return false;
  }
  // The first point, row by row, that no window above covers.
  constexpr int kStep = 8;
  // Samples a grid every 8 pixels starting 4 in: a target at left 100, top 50 is tried at
  // (104,54), then (112,54), and so on; points covered from above or off the screen are skipped.
  for (int y = target.top + kStep / 2; y < target.bottom; y += kStep)
    for (int x = target.left + kStep / 2; x < target.right; x += kStep) {
      if (std::any_of(above.begin(), above.end(), [&](const Area& a) { return a.Holds(x, y); })) continue;
      const int screen = DefaultScreen(display);
      if (x < 0 || y < 0 || x >= DisplayWidth(display, screen) || y >= DisplayHeight(display, screen)) continue;
      motion(display, screen, x, y, CurrentTime);
      button(display, 1, True, CurrentTime);
      button(display, 1, False, CurrentTime);
      XSync(display, False);
      // After the press and release are flushed, waiting for the manager's answer to a later
      // request means the click has been handled before this returns (with ManagerCaughtUp's
      // default timeout).
      if (!ManagerCaughtUp()) {
        *why = "the window manager did not answer after the click";
        return false;
      }
      return true;
    }
  *why = "the windows above it cover all of it";
  return false;
}

bool ResizeAsAUser(unsigned long window, int width, int height) {
  Display* display = Connection();
  if (!display || !window || width <= 0 || height <= 0) return false;
  // True only means the request was sent; the manager may still change or refuse the size.
  XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
  return true;
}

bool ScreenPixels(int* width, int* height, std::vector<unsigned char>* rgb) {
  Display* display = Connection();
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, root, &attributes)) return false;
  XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  // Counts the mask's trailing zeros: a red mask of 0xff0000 gives 16, so the masked value shifted
  // by 16 is the red byte.
  const auto shift = [](unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
  *width = attributes.width;
  *height = attributes.height;
  // Row-major, three bytes per pixel in R, G, B order: a 1920×1080 screen gives 6220800 bytes.
  rgb->resize(static_cast<size_t>(attributes.width) * attributes.height * 3);
  unsigned char* out = rgb->data();
  // A 24-bit screen keeps a pixel in 32 bits of the server's byte order: read straight from the rows.
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  const auto pixel = [&](int x, int y) -> unsigned long {
    if (!words) return XGetPixel(image, x, y);
    const unsigned char* at = reinterpret_cast<const unsigned char*>(image->data) +
                              static_cast<size_t>(y) * image->bytes_per_line + 4 * static_cast<size_t>(x);
    return static_cast<unsigned long>(at[0]) | static_cast<unsigned long>(at[1]) << 8 |
           static_cast<unsigned long>(at[2]) << 16 | static_cast<unsigned long>(at[3]) << 24;
  };
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long p = pixel(x, y);
      *out++ = static_cast<unsigned char>((p & image->red_mask) >> rs);
      *out++ = static_cast<unsigned char>((p & image->green_mask) >> gs);
      *out++ = static_cast<unsigned char>((p & image->blue_mask) >> bs);
    }
  XDestroyImage(image);
  return true;
}

}  // namespace testsupport
