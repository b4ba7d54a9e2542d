// Which firmware releases change the network password the older way (current password and restart).
#include <gtest/gtest.h>

#include "TreeItemActionsHandler.h"

namespace {

TEST(TreeActionsRulesTest, ReleasesThatCannotUseSetKey) {
  struct Case {
    unsigned release;
    bool older;
  };
  const Case cases[] = {
      {0x020105, true},  {0x020109, true},  {0x010109, true}, {0x010909, false},  {0x000000, true},  {0x02010A, true},
      {0x020151, true},  {0x020200, false}, {0x02010B, false}, {0x020150, false}, {0x030000, false},
      {0x010200, false},  // each part compared by itself: minor 2 is past 1
      {0x020106, true},  {0xFF0105, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TreeItemActionsHandler::ReleaseCannotUseSetKey(c.release), c.older) << std::hex << c.release;
}

}  // namespace
