// Holds on a window's painting through GDK's own freeze of a window's updates, found in the toolkit
// already loaded (the GUI library links GTK; its headers are not needed for these calls). wxWidgets'
// Freeze() is no such hold: a frozen window that the toolkit paints shows blank, and a frozen text
// control loses its place in its text.
#include "PaintHold.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

namespace paint_hold {

#ifdef __WXGTK3__
namespace {

// GTK's, GDK's and GObject's own declarations of the calls used here (gtk/gtkwidget.h, gdk/gdkwindow.h,
// gobject/gobject.h), as C functions looked up by name.
using WidgetWindow = void* (*)(void* widget);
using WindowCall = void (*)(void* window);
using ObjectRef = void* (*)(void* object);

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

struct Calls {
  WidgetWindow widgetWindow = Lookup<WidgetWindow>("gtk_widget_get_window");
  WindowCall freeze = Lookup<WindowCall>("gdk_window_freeze_updates");
  WindowCall thaw = Lookup<WindowCall>("gdk_window_thaw_updates");
  ObjectRef ref = Lookup<ObjectRef>("g_object_ref");
  WindowCall unref = Lookup<WindowCall>("g_object_unref");
  bool Found() const { return widgetWindow && freeze && thaw && ref && unref; }
};

const Calls& TheCalls() {
  static const Calls calls;
  return calls;
}

}  // namespace

Hold::Hold(wxWindow* topLevel) {
  const Calls& gdk = TheCalls();
  if (!topLevel || !gdk.Found() || !topLevel->GetHandle()) return;
  void* window = gdk.widgetWindow(topLevel->GetHandle());
  if (!window) return;
  // Referenced, so that the thaw reaches the window it froze whatever becomes of the widget meanwhile.
  m_window = gdk.ref(window);
  gdk.freeze(m_window);
}

Hold::~Hold() {
  if (!m_window) return;
  const Calls& gdk = TheCalls();
  gdk.thaw(m_window);
  gdk.unref(m_window);
}
#else
Hold::Hold(wxWindow*) {}
Hold::~Hold() {}
#endif

}  // namespace paint_hold
