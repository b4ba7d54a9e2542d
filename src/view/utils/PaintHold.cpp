// Holds on a window's painting through GDK's own freeze of a window's updates, found in the toolkit
// already loaded (the GUI library links GTK; its headers are not needed for these calls). wxWidgets'
// Freeze() is no such hold: a frozen window that the toolkit paints shows blank, and a frozen text
// control loses its place in its text.
#include "PaintHold.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include "ToolkitCall.h"
#endif

namespace paint_hold {

#ifdef __WXGTK3__
namespace {

// GTK's, GDK's and GObject's own declarations of the calls used here (gtk/gtkwidget.h, gdk/gdkwindow.h,
// gobject/gobject.h), as C functions looked up by name.
using WidgetWindow = void* (*)(void* widget);
using WindowCall = void (*)(void* window);
using ObjectRef = void* (*)(void* object);

struct Calls {
  WidgetWindow widgetWindow = toolkit_call::Find<WidgetWindow>("gtk_widget_get_window");
  WindowCall freeze = toolkit_call::Find<WindowCall>("gdk_window_freeze_updates");
  WindowCall thaw = toolkit_call::Find<WindowCall>("gdk_window_thaw_updates");
  ObjectRef ref = toolkit_call::Find<ObjectRef>("g_object_ref");
  WindowCall unref = toolkit_call::Find<WindowCall>("g_object_unref");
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
