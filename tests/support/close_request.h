// A close asked for by the window manager, as a user asks it with the close button of a title bar or
// with Alt+F4: the WM_DELETE_WINDOW message of the window's protocols, sent to the window through the X
// server from a connection of its own, as a window manager sends it. The toolkit takes it for a close of
// the window (its delete event) when it next reads the display's events, inside whatever loop, dialog
// or wait the GUI thread runs then.
#pragma once

#include <string>

#include <X11/Xlib.h>

#include <wx/window.h>

#include "ToolkitCall.h"

namespace testsupport {

// The X window of a shown top-level window (GDK's own calls, from the toolkit already loaded); 0 when it
// has none (not shown yet).
inline unsigned long XWindowOf(wxWindow* window) {
  using WidgetWindow = void* (*)(void* widget);
  using Xid = unsigned long (*)(void* gdkWindow);
  static const auto widgetWindow = toolkit_call::Find<WidgetWindow>("gtk_widget_get_window");
  static const auto xid = toolkit_call::Find<Xid>("gdk_x11_window_get_xid");
  void* gdkWindow = widgetWindow && window && window->GetHandle() ? widgetWindow(window->GetHandle()) : nullptr;
  return gdkWindow && xid ? xid(gdkWindow) : 0;
}

// Sends the close request and returns once the X server has passed it on. False, with the reason, when
// the window has no X window or the display cannot be reached.
inline bool AskToClose(wxWindow* window, std::string* why) {
  static Display* const display = XOpenDisplay(nullptr);
  const unsigned long target = XWindowOf(window);
  if (!display || !target) {
    if (why) *why = !display ? "no connection to the display" : "the window has no X window";
    return false;
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = target;
  request.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  request.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, target, False, NoEventMask, &request)) {
    if (why) *why = "the X server refused the request";
    return false;
  }
  XSync(display, False);
  return true;
}

}  // namespace testsupport
