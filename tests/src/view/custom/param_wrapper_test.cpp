// The option classes' width bases: bits and bit fields with their range errors, construction from the
// parameter container and the write back with Update; and the option-class pool's rows.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "AvlnMgrUkeControl.h"
#include "BitloadingOptions.h"
#include "BoardOptions.h"
#include "BoardOptions2.h"
#include "BoardOptions3.h"
#include "CenelecRegulationOptions.h"
#include "IGMPSnooping.h"
#include "NNICtrl.h"
#include "ParamWrapperPool.h"
#include "PowerMgrStandbyControl.h"
#include "PowerMgrStandbyTimeout.h"
#include "TonemapbossPhyrateReportMode.h"
#include "UserOptions.h"
#include "custom_container_support.h"

namespace {

using namespace customtest;

// --- bits and fields

struct FieldCase {
  // Only the operation matching width is set; the other two are nullptr.
  const char* what;
  int width;        // 8, 16 or 32
  // The value the option object starts from.
  uint32_t start;
  std::function<void(IParamWrapperU8&)> op8;
  std::function<void(IParamWrapperU16&)> op16;
  std::function<void(IParamWrapperU32&)> op32;
  uint32_t expected;  // the value afterwards (the start value when the operation raises)
  bool raises;
};

class WrapperFields : public ::testing::TestWithParam<FieldCase> {};

// A field of n bits at position p fits only when p + n is at most the width. Otherwise the
// operation throws std::out_of_range and the value must stay as it was.
TEST_P(WrapperFields, WritesOnlyTheFieldAndRaisesPastTheWidth) {
  const FieldCase& c = GetParam();
  uint32_t after = 0;
  // Runs the operation, checks whether it throws, and records the value either way. For raising
  // cases this shows that the failed call left the start value intact.
  auto run = [&](auto& w, auto& op) {
    if (c.raises)
      EXPECT_THROW(op(w), std::out_of_range) << c.what;
    else
      EXPECT_NO_THROW(op(w)) << c.what;
    after = w.getParam();
  };
  if (c.width == 8) {
    // The parameter identifier only gives the base something to carry. The bit operations do not
    // depend on it.
    IParamWrapperU8 w(static_cast<uint8_t>(c.start), board_options);
    run(w, c.op8);
  } else if (c.width == 16) {
    IParamWrapperU16 w(static_cast<uint16_t>(c.start), board_options2);
    run(w, c.op16);
  } else {
    IParamWrapperU32 w(c.start, board_options3);
    run(w, c.op32);
  }
  EXPECT_EQ(after, c.expected) << c.what;
}

// Each helper fills its own width's operation and leaves the other two as nullptr.
FieldCase C8(const char* what, uint32_t start, std::function<void(IParamWrapperU8&)> op, uint32_t expected, bool raises = false) {
  return {what, 8, start, op, nullptr, nullptr, expected, raises};
}
FieldCase C16(const char* what, uint32_t start, std::function<void(IParamWrapperU16&)> op, uint32_t expected, bool raises = false) {
  return {what, 16, start, nullptr, op, nullptr, expected, raises};
}
FieldCase C32(const char* what, uint32_t start, std::function<void(IParamWrapperU32&)> op, uint32_t expected, bool raises = false) {
  return {what, 32, start, nullptr, nullptr, op, expected, raises};
}

// Worked cases: Set3Bit(1, 5) puts 0b101 at bit 1, giving 0x000A. Set2Bit(0, 3), Set4Bit(4, 9) and
// Set5Bit(27, 0x11) give 0x3 | 0x90 | 0x88000000 = 0x88000093. Set12Bit(4) just fits 16 bits while
// Set12Bit(5) raises. In the last case SetBit(31) takes effect before GetBit(32) raises.
INSTANTIATE_TEST_SUITE_P(
    Bases, WrapperFields,
    ::testing::Values(
        C8("SetBit 7 on 8 bits", 0x00, [](IParamWrapperU8& w) { w.SetBit(7, true); }, 0x80),
        C8("SetBit clears only its bit", 0xFF, [](IParamWrapperU8& w) { w.SetBit(3, false); }, 0xF7),
        C8("SetBit 8 on 8 bits raises", 0x5A, [](IParamWrapperU8& w) { w.SetBit(8, true); }, 0x5A, true),
        C8("GetBit 8 on 8 bits raises", 0x5A, [](IParamWrapperU8& w) { (void)w.GetBit(8); }, 0x5A, true),
        C16("Set4Bit(12, 0x1F): the fifth bit is ignored", 0x0000, [](IParamWrapperU16& w) { w.Set4Bit(12, 0x1F); }, 0xF000),
        C16("Set2Bit keeps the bits around it", 0xFFFF, [](IParamWrapperU16& w) { w.Set2Bit(8, 0); }, 0xFCFF),
        C16("Set3Bit", 0x0000, [](IParamWrapperU16& w) { w.Set3Bit(1, 5); }, 0x000A),
        C16("Set5Bit", 0x0000, [](IParamWrapperU16& w) { w.Set5Bit(11, 0xFF); }, 0xF800),
        C16("Set6Bit", 0x0000, [](IParamWrapperU16& w) { w.Set6Bit(10, 0x3F); }, 0xFC00),
        C16("Set7Bit", 0x0000, [](IParamWrapperU16& w) { w.Set7Bit(0, 0xFF); }, 0x007F),
        C16("Set8Bit", 0x1234, [](IParamWrapperU16& w) { w.Set8Bit(8, 0xAB); }, 0xAB34),
        C16("Set12Bit takes 12 bits of 16", 0x0000, [](IParamWrapperU16& w) { w.Set12Bit(0, 0x1FFF); }, 0x0FFF),
        C16("Set12Bit(4) reaches bit 15", 0x000F, [](IParamWrapperU16& w) { w.Set12Bit(4, 0xFFFF); }, 0xFFFF),
        C16("Set12Bit(5) raises, value kept", 0x1234, [](IParamWrapperU16& w) { w.Set12Bit(5, 0xFFF); }, 0x1234, true),
        C16("Set4Bit(13) raises, value kept", 0x0001, [](IParamWrapperU16& w) { w.Set4Bit(13, 0xF); }, 0x0001, true),
        C16("SetBit 16 on 16 bits raises", 0x0000, [](IParamWrapperU16& w) { w.SetBit(16, true); }, 0x0000, true),
        C32("Set3Bit(30) on 32 bits raises, value kept", 0x12345678, [](IParamWrapperU32& w) { w.Set3Bit(30, 7); }, 0x12345678, true),
        C32("Set3Bit(29) reaches bit 31", 0x00000000, [](IParamWrapperU32& w) { w.Set3Bit(29, 7); }, 0xE0000000),
        C32("Set9Bit", 0x00000000, [](IParamWrapperU32& w) { w.Set9Bit(0, 0xFFFF); }, 0x000001FF),
        C32("Set13Bit(19) fills the top", 0x00000000, [](IParamWrapperU32& w) { w.Set13Bit(19, 0x1FFF); }, 0xFFF80000),
        C32("Set13Bit(20) raises", 0x00000001, [](IParamWrapperU32& w) { w.Set13Bit(20, 1); }, 0x00000001, true),
        C32("Set7Bit and Set8Bit", 0xFFFFFFFF, [](IParamWrapperU32& w) { w.Set7Bit(0, 0); w.Set8Bit(24, 0); }, 0x00FFFF80),
        C32("Set2Bit, Set4Bit, Set5Bit", 0x0, [](IParamWrapperU32& w) { w.Set2Bit(0, 3); w.Set4Bit(4, 9); w.Set5Bit(27, 0x11); }, 0x88000093),
        C32("SetBit 31 and GetBit 32", 0x0, [](IParamWrapperU32& w) { w.SetBit(31, true); (void)w.GetBit(32); }, 0x80000000, true)),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return "case" + std::to_string(info.index); });

TEST(WrapperBits, GetBitReadsEachPosition) {
  // 0x8001 sets only bits 0 and 15.
  IParamWrapperU16 w(uint16_t{0x8001}, board_options2);
  EXPECT_TRUE(w.GetBit(0));
  EXPECT_FALSE(w.GetBit(1));
  EXPECT_TRUE(w.GetBit(15));
  EXPECT_EQ(w.GetSummary(), "");  // the bases print nothing
  EXPECT_EQ(w.GetParamId(), board_options2);
}

// --- from the container and back

TEST(WrapperContainer, ReadsTheStoredValueAndWritesOnlyAChange) {
  // The image must load before any container case can run.
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  CustomParamContainer& c = k7.container;
  // The parameter must be in the container's list before the option class can read it.
  ASSERT_TRUE(c.AddParam(board_options2));
  uint16_t stored = 0;
  ASSERT_TRUE(c.GetParamValue(board_options2, stored));

  // Built from the container, the option object starts with the stored value.
  BoardOptions2 same(&c);
  EXPECT_EQ(same.getParam(), stored);
  EXPECT_FALSE(same.Update(&c));  // unchanged: nothing written, nothing counted
  EXPECT_EQ(c.GetNumParamsModified(), 0);
  EXPECT_FALSE(c.GetCustomParam(board_options2)->IsAdaptorModified());

  BoardOptions2 changed(&c);
  // Flipping the DAK bit guarantees that the value differs from the stored one.
  changed.DisableDAK(!changed.IsDAKDisabled());
  // A changed value is written, counted once, and flagged as modified.
  EXPECT_TRUE(changed.Update(&c));
  EXPECT_EQ(c.GetNumParamsModified(), 1);
  EXPECT_TRUE(c.GetCustomParam(board_options2)->IsAdaptorModified());
  uint16_t now = 0;
  ASSERT_TRUE(c.GetParamValue(board_options2, now));
  EXPECT_EQ(now, changed.getParam());
  EXPECT_FALSE(changed.Update(&c));  // a second Update finds the value stored
  EXPECT_EQ(c.GetNumParamsModified(), 1);
}

// Three ways to get no stored value: not listed, listed but missing from the image, and no
// container or an empty one. In every case getParam reads 0 and Update writes nothing.
TEST(WrapperContainer, MissingOrUnsupportedParameterReadsZeroAndWritesNothing) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  // Not in the container's list.
  BoardOptions missing(&k7.container);
  EXPECT_EQ(missing.getParam(), 0);
  EXPECT_FALSE(missing.GetUseBoostInLineDriver());
  // The setter changes only the object. Update still writes nothing, because the container has no
  // entry to write to.
  missing.SetForceCSMAOnlyMode(true);
  EXPECT_FALSE(missing.Update(&k7.container));
  EXPECT_EQ(k7.container.GetNumParamsModified(), 0);

  // In the list, but the K3 image has no such parameter.
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  // AddParam succeeds for board_options3 even though the K3 image has no such parameter.
  ASSERT_TRUE(k3.container.AddParam(board_options3));
  BoardOptions3 unsupported(&k3.container);
  EXPECT_EQ(unsupported.getParam(), 0u);
  unsupported.SetSendBcastAsUcast(true);
  EXPECT_FALSE(unsupported.Update(&k3.container));
  EXPECT_EQ(k3.container.GetNumParamsModified(), 0);

  // No container, and an empty one.
  CustomParamContainer empty;
  PowerMgrStandbyTimeout none(&empty);
  EXPECT_EQ(none.getParam(), 0);
  EXPECT_FALSE(none.Update(&empty));
  // Update with a null container returns false.
  EXPECT_FALSE(none.Update(nullptr));
  // The cast selects the container-pointer constructor rather than one that takes a value.
  IGMPSnooping fromNull(static_cast<CustomParamContainer*>(nullptr));
  EXPECT_EQ(fromNull.getParam(), 0);
}

TEST(WrapperContainer, EachWidthReadsAndWritesItsOwnParameter) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  CustomParamContainer& c = k7.container;
  // One parameter of each width shares the container, so each Update must reach its own entry.
  for (t_param p : {board_options, board_options2, board_options3}) ASSERT_TRUE(c.AddParam(p));
  BoardOptions b8(&c);
  BoardOptions2 b16(&c);
  BoardOptions3 b32(&c);
  b8.SetForceCSMAOnlyMode(!b8.GetForceCSMAOnlyMode());
  b16.SetUsingLDO2v5(!b16.GetUsingLDO2v5());
  b32.SetSendBcastAsUcast(!b32.GetSendBcastAsUcast());
  EXPECT_TRUE(b8.Update(&c));
  EXPECT_TRUE(b16.Update(&c));
  EXPECT_TRUE(b32.Update(&c));
  // Three changed parameters count as three modifications.
  EXPECT_EQ(c.GetNumParamsModified(), 3);
  uint8_t v8 = 0;
  uint16_t v16 = 0;
  uint32_t v32 = 0;
  ASSERT_TRUE(c.GetParamValue(board_options, v8));
  ASSERT_TRUE(c.GetParamValue(board_options2, v16));
  ASSERT_TRUE(c.GetParamValue(board_options3, v32));
  EXPECT_EQ(v8, b8.getParam());
  EXPECT_EQ(v16, b16.getParam());
  EXPECT_EQ(v32, b32.getParam());
  // The rest of the image still passes its checks.
  EXPECT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, k7.dir.file("saved.bin")));
  // The saved file is reread by ParamFlash, which recomputes the image checks.
  ParamFlash saved(FLASH_TYPE_K7_PARAMCONFIG, k7.dir.file("saved.bin"));
  EXPECT_TRUE(saved.integrityCheck());
}

// --- the pool

struct PoolRow {
  t_param param;
  int width;
  const std::type_info* type;
};

TEST(ParamWrapperPool, BuildsTheOptionClassOfEachRowAtItsWidthOnly) {
  // Rows whose class is the same on K3 and K7. The K7 variants are covered by the whole-table
  // test.
  const PoolRow rows[] = {
      {bridgefw_igmp_snooping, 8, &typeid(IGMPSnooping)},
      {tonemapboss_phyrate_report_mode, 8, &typeid(TonemapbossPhyrateReportMode)},
      {board_options, 8, &typeid(BoardOptions)},
      {cenelec_regulation_options, 8, &typeid(CenelecRegulationOptions)},
      {bitloading_options, 8, &typeid(BitloadingOptions)},
      {nni_ctrl, 8, &typeid(NNICtrl)},
      {powermgr_standby_timeout, 16, &typeid(PowerMgrStandbyTimeout)},
      {avlnmgr_uke_control, 16, &typeid(AvlnMgrUkeControl)},
      {powermgr_standby_control, 16, &typeid(PowerMgrStandbyControl)},
      {board_options2, 16, &typeid(BoardOptions2)},
      {user_options_manufacturer, 16, &typeid(UserOptions)},
      {user_options, 16, &typeid(UserOptions)},
      {board_options3, 32, &typeid(BoardOptions3)},
  };
  ParamWrapperPool* pool = ParamWrapperPool::GetInstance();
  // GetInstance returns the same pool each time.
  ASSERT_EQ(pool, ParamWrapperPool::GetInstance());
  for (const PoolRow& row : rows) {
    for (t_param_channel channel : {PARAM_CHANNEL_K3, PARAM_CHANNEL_K7}) {
      // All three widths are asked for, so the test also proves that the other widths build
      // nothing.
      std::unique_ptr<IParamWrapper> w8 = pool->GetParamWrapper(row.param, uint8_t{0x5A}, channel);
      std::unique_ptr<IParamWrapper> w16 = pool->GetParamWrapper(row.param, uint16_t{0x5A}, channel);
      std::unique_ptr<IParamWrapper> w32 = pool->GetParamWrapper(row.param, uint32_t{0x5A}, channel);
      // Picks the object built at the row's own width.
      IParamWrapper* built = row.width == 8 ? w8.get() : row.width == 16 ? w16.get() : w32.get();
      ASSERT_NE(built, nullptr) << row.param;
      EXPECT_EQ(typeid(*built), *row.type) << row.param;
      EXPECT_EQ(built->GetParamId(), row.param);  // UserOptions keeps the parameter it was made for
      EXPECT_FALSE(built->GetSummary().empty());
      // No row at the other widths.
      EXPECT_EQ(w8 != nullptr, row.width == 8) << row.param;
      EXPECT_EQ(w16 != nullptr, row.width == 16) << row.param;
      EXPECT_EQ(w32 != nullptr, row.width == 32) << row.param;
    }
  }
}

TEST(ParamWrapperPool, NoRowForDspControlBitsNorForPlainNumbers) {
  ParamWrapperPool* pool = ParamWrapperPool::GetInstance();
  // Parameters with no row at any width: the pool returns null for each.
  for (t_param p : {dsp_control_bits, hardware_code, statinfo_user_sta_hfid, dynamicpwrctrl_mode}) {
    EXPECT_EQ(pool->GetParamWrapper(p, uint8_t{1}, PARAM_CHANNEL_K7), nullptr) << p;
    EXPECT_EQ(pool->GetParamWrapper(p, uint16_t{1}, PARAM_CHANNEL_K7), nullptr) << p;
    EXPECT_EQ(pool->GetParamWrapper(p, uint32_t{1}, PARAM_CHANNEL_K3), nullptr) << p;
  }
}

TEST(ParamWrapperPool, SummaryOfAContainerValueThroughItsParameter) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  ASSERT_TRUE(k7.container.AddParam(board_options));
  // 0x81 is stored as board_options' 8-bit value.
  ASSERT_TRUE(k7.container.SetParamValue(board_options, uint8_t{0x81}));
  uint8_t value = 0;
  // GetValueDescription fills in the stored value and returns the summary of the option class the
  // pool builds at that width and channel.
  const std::string text = k7.container.GetCustomParam(board_options)->GetValueDescription(value, PARAM_CHANNEL_K7);
  EXPECT_EQ(value, 0x81);
  EXPECT_EQ(text, BoardOptions(uint8_t{0x81}).GetSummary());
  // No option class at that width: empty.
  uint16_t wide = 0;
  // Asked at 16 bits, board_options has no option class, so the description is empty.
  EXPECT_EQ(k7.container.GetCustomParam(board_options)->GetValueDescription(wide, PARAM_CHANNEL_K7), "");
}

}  // namespace
