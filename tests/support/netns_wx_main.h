// main() of a test program that talks to simulated adapters and opens windows: it enters a private
// network namespace first (its network tests skip without one), then starts wxWidgets on the display
// (the whole program skips without one). Include it in the program's one test file and write
//   int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "support/case_watchdog.h"
#include "support/netns.h"
#include "support/wx_start.h"

// GTK and the libraries under it keep caches for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

namespace testsupport {

inline int RunNetnsWxTests(int argc, char** argv) {
  std::string why;
  if (!EnterPrivateNetns(&why)) std::fprintf(stderr, "network tests will be skipped: %s\n", why.c_str());
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  InstallCaseWatchdog();
  if (const int started = StartWxOnDisplay(argc, argv, [] { return new wxApp(); })) return started;
  wxTheApp->SetAppName("Corvanta");
  wxTheApp->SetVendorName("Halvetic");
  delete wxLog::SetActiveTarget(new wxLogStderr());
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}

}  // namespace testsupport
