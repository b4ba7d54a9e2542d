// Theme adjustments made through GTK's settings object, found in the toolkit already loaded (the GUI
// library links GTK; its headers are not needed for these two calls).
#include "ToolkitStyle.h"

#include <wx/defs.h>

#ifdef __WXGTK3__
#include "ToolkitCall.h"
#endif

namespace toolkit_style {

#ifdef __WXGTK3__
namespace {

// GTK's and GObject's own declarations of the calls used here (gtk/gtksettings.h, gobject/gobject.h),
// as C functions looked up by name.
using DefaultSettings = void* (*)();
using SetProperties = void (*)(void* object, const char* firstProperty, ...);

}  // namespace

void WithoutThemeTransitions() {
  static bool installed = false;
  if (installed) return;
  const auto settings = toolkit_call::Find<DefaultSettings>("gtk_settings_get_default");
  const auto set = toolkit_call::Find<SetProperties>("g_object_set");
  void* defaults = settings ? settings() : nullptr;
  if (!defaults || !set) return;
  // The toolkit-wide switch: a widget then takes a new state's style at once. (A style sheet that
  // removes every transition does the same, but adds a rule that every widget's style is matched
  // against, which made every window slower to build.)
  set(defaults, "gtk-enable-animations", 0, static_cast<void*>(nullptr));
  installed = true;
}
#else
void WithoutThemeTransitions() {}
#endif

}  // namespace toolkit_style
