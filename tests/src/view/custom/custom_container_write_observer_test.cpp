// The parameter container's test observer of writes: it sees every write that counts as a change (the
// typed setters, the list setters and the option classes' Update), in order, and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "BoardOptions3.h"
#include "custom_container_support.h"

namespace {

using namespace customtest;

TEST(CustomContainerWriteObserverTest, SeesEachCountedWriteInOrderAndNothingElse) {
  CustomParamContainer box;
  ASSERT_TRUE(box.LoadImageForTesting(FLASH_TYPE_K7_PARAMCONFIG, Image(FLASH_TYPE_K7_PARAMCONFIG)));
  for (t_param p : {power_save_policy, board_options3, avs_overheat_thr_up_c}) ASSERT_TRUE(box.AddParam(p));
  ASSERT_TRUE(box.SetParamValue(power_save_policy, uint8_t{0}));
  ASSERT_TRUE(box.SetParamValue(board_options3, uint32_t{0}));

  std::vector<t_param> seen;
  box.SetWriteObserverForTesting([&](const t_param& p) { seen.push_back(p); });
  const int counted = box.GetNumParamsModified();
  EXPECT_TRUE(box.SetParamValue(power_save_policy, uint8_t{0}));      // unchanged: no write
  EXPECT_FALSE(box.SetParamValue(tr069_configuration, uint16_t{1}));  // not held: no write
  EXPECT_TRUE(box.SetParamValue(power_save_policy, uint8_t{2}));
  BoardOptions3 options(&box);
  options.SetEEEFeature(BoardOptions3::GPHY1, true);
  EXPECT_TRUE(options.Update(&box));
  EXPECT_FALSE(options.Update(&box));  // the same value again
  const std::vector<uint8_t> items = {77};
  EXPECT_TRUE(box.SetParamValue(avs_overheat_thr_up_c, items));
  EXPECT_EQ(seen, (std::vector<t_param>{power_save_policy, board_options3, avs_overheat_thr_up_c}));
  EXPECT_EQ(box.GetNumParamsModified() - counted, 3);

  box.SetWriteObserverForTesting(nullptr);
  EXPECT_TRUE(box.SetParamValue(power_save_policy, uint8_t{1}));
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
