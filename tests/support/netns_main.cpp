// main() of the network tests: enter a private network namespace before anything else runs.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/case_watchdog.h"
#include "support/netns.h"

int main(int argc, char** argv) {
  std::string why;
  if (!testsupport::EnterPrivateNetns(&why))
    std::fprintf(stderr, "network tests will be skipped: %s\n", why.c_str());
  testing::InitGoogleTest(&argc, argv);
  if (!testing::GTEST_FLAG(list_tests)) testsupport::InstallCaseWatchdog();
  return RUN_ALL_TESTS();
}
