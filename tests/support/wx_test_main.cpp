// main() of the GUI tests (*_gui_test.cpp): starts wxWidgets on the display before the tests run and
// skips the whole program (exit code 77) with a message when there is no display to start on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "support/case_watchdog.h"
#include "support/wx_start.h"
#include "support/wx_test_support.h"

namespace {
int g_assertCount = 0;
std::string g_lastAssert;

// A failed wxWidgets assertion is counted and logged; no dialog asks what to do.
void RecordAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ++g_assertCount;
  g_lastAssert = msg.empty() ? cond.ToStdString() : msg.ToStdString();
  std::fprintf(stderr, "wxWidgets assertion at %s:%d in %s: %s\n", file.ToStdString().c_str(), line,
               func.ToStdString().c_str(), g_lastAssert.c_str());
}
}  // namespace

namespace testsupport {
int WxAssertCount() { return g_assertCount; }
std::string LastWxAssert() { return g_lastAssert; }
}  // namespace testsupport

// GTK, GLib, fontconfig and the X libraries keep caches for the life of the process on purpose; they
// are not this program's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\n"
         "leak:libgdk-3.so\n"
         "leak:libglib-2.0.so\n"
         "leak:libgobject-2.0.so\n"
         "leak:libgio-2.0.so\n"
         "leak:libfontconfig.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\n"
         "leak:libharfbuzz.so\n"
         "leak:libX11.so\n"
         "leak:libatk-1.0.so\n"
         "leak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\n"
         "leak:libdbus-1.so\n"
         "leak:libgdk_pixbuf-2.0.so\n";
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);

  // Listing the tests (ctest's discovery) needs no display.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testsupport::InstallCaseWatchdog();

  wxSetAssertHandler(&RecordAssert);
  if (const int started = testsupport::StartWxOnDisplay(argc, argv, [] { return new wxApp(); })) return started;
  wxTheApp->SetAppName("Corvanta");
  wxTheApp->SetVendorName("Halvetic");
  // Failed image loads and the like go to stderr instead of a message box nobody would close.
  delete wxLog::SetActiveTarget(new wxLogStderr());
  int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
