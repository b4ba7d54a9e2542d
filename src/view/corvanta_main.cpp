// The program's entry point: the GUI library's main() running the application object.
#include <wx/app.h>

#include "StandardDescriptors.h"
#include "viewApp.h"

namespace {
wxAppConsole* CreateViewApp() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "corvanta");
  return new viewApp();
}
// Registers the factory before main() runs (wxGetApp is defined with the application object).
wxAppInitializer g_appInitializer(&CreateViewApp);
}  // namespace

int main(int argc, char** argv) {
  // Before the toolkit opens descriptors of its own (its wake-up event among them).
  standard_descriptors::OpenClosed();
  wxDISABLE_DEBUG_SUPPORT();
  return wxEntry(argc, argv);
}
