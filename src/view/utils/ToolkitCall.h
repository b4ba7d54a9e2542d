// Calls of the GUI toolkit under wxWidgets (GTK, GDK, GObject) that wxWidgets does not wrap, found by
// name in the toolkit already loaded: the GUI library links it, its headers are not needed.
#pragma once

#include <dlfcn.h>

namespace toolkit_call {

// The function named, as the C function type F; null where the toolkit loaded has none of that name.
template <typename F>
F Find(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

}  // namespace toolkit_call
