// Theme adjustments made through GTK's style functions, found in the toolkit already loaded (the GUI
// library links GTK; its headers are not needed for these four calls).
#include "ToolkitStyle.h"

#include <wx/defs.h>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

namespace toolkit_style {

#ifdef __WXGTK3__
namespace {

// GTK's own declarations of the style calls used here (gtk/gtkcssprovider.h, gtk/gtkstylecontext.h,
// gdk/gdkscreen.h), as C functions looked up by name.
using NewProvider = void* (*)();
using LoadFromData = int (*)(void* provider, const char* data, long length, void** error);
using DefaultScreen = void* (*)();
using AddForScreen = void (*)(void* screen, void* provider, unsigned priority);
constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void WithoutThemeTransitions() {
  static bool installed = false;
  if (installed) return;
  const auto newProvider = Lookup<NewProvider>("gtk_css_provider_new");
  const auto load = Lookup<LoadFromData>("gtk_css_provider_load_from_data");
  const auto screen = Lookup<DefaultScreen>("gdk_screen_get_default");
  const auto add = Lookup<AddForScreen>("gtk_style_context_add_provider_for_screen");
  if (!newProvider || !load || !screen || !add || !screen()) return;
  void* provider = newProvider();
  if (!provider) return;
  // Every node of every widget: the fades are the theme's transitions.
  static const char kRules[] = "* { transition: none; }";
  if (!load(provider, kRules, -1, nullptr)) return;
  add(screen(), provider, kApplicationPriority);  // the screen keeps the provider for the program's life
  installed = true;
}
#else
void WithoutThemeTransitions() {}
#endif

}  // namespace toolkit_style
