// The customisation load and save rules without a window, over fixture images and the frame's
// sixteen helpers: loading every helper from each kind of file and stopping at the first failure, the
// name a state shows, the checks before a save in their order with each target's texts, and the
// writes of each file target read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../custom/custom_container_support.h"
#include "AMAPHelpers.h"
#include "CustomLoadSaveRules.h"
#include "IMyCustomHelper.h"
#include "IParamEngineBridge.h"
#include "ParamDescriptorLib.h"
#include "interface/StaActions.h"
#include "qos_utils.h"
#include "support/tar_builder.h"

namespace {

using namespace customtest;
using custom_rules::SaveTarget;

// The frame's helpers in the frame's order, bound to one container.
struct Helpers {
  ButtonsHelper buttons;
  AMAPHelperK7 amapK7;
  AMAPHelperK3 amapK3;
  DynamicNotchesHelper notches;
  PowerSavingHelper power;
  HardwareSettingsHelper hardware;
  EthernetSettingsHelper ethernet;
  CapsModesHelper caps;
  QoSCustomHelper qos;
  IGMPHelper igmp;
  NetIsolationHelper isolation;
  UserManufacIDHelper manufacturer;
  TR069MasterCFGHelper tr069;
  ExtPhyLedHelper extPhy;
  WeakSisterHelper weak;
  UserSettingsHelper user;
  std::vector<IMyCustomHelper*> list;

  explicit Helpers(CustomParamContainer& c) {
    list = {&buttons, &amapK7, &amapK3, &notches, &power, &hardware, &ethernet, &caps,
            &qos,     &igmp,   &isolation, &manufacturer, &tr069, &extPhy, &weak, &user};
    for (IMyCustomHelper* h : list) h->SetCustomParamContainer(&c);
  }
};

// Changes the first one-item parameter of the list (other than flow_control_config) that takes the
// value; false when none does.
bool ChangeSomeScalar(CustomParamContainer& c, uint32_t value, t_param& changed) {
  std::vector<t_param> names;
  c.GetParamNames(names);
  for (t_param p : names) {
    uint32_t before = 0;
    if (p == flow_control_config || !c.GetParamValue(p, before) || before == value) continue;
    if (c.GetCustomParam(p)->GetParamNumOfItems() != 1) continue;
    if (c.SetParamValue(p, value)) {
      changed = p;
      return true;
    }
  }
  return false;
}

class CustomRules : public testing::Test {
 protected:
  void SetUp() override {
    // The engine's own decoding, over fixture images whose rule blocks are erased (no rule), so that
    // the QoS check passes unless a case says otherwise.
    qos_utils::SetRuleBlockDecoder(&engine_app::DecodeQoSRuleTypes);
    package = dir.file("p.tvk");
    testsupport::TarBuilder tar;
    tar.Add("hw_version.txt", "chip:K7\n");
    tar.Add("paramconfig.bin", AsString(ImageWithErasedRuleBlocks(FLASH_TYPE_K7_PARAMCONFIG)));
    const std::string bytes = tar.Finish();
    WriteBytes(package, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    WriteBytes(dir.file("k3.bin"), ImageWithErasedRuleBlocks(FLASH_TYPE_K3_PARAMCONFIG));
    WriteBytes(dir.file("k7full.bin"), ImageWithErasedRuleBlocks(FLASH_TYPE_K7_FULL));
  }
  void TearDown() override { qos_utils::SetRuleBlockDecoder(nullptr); }

  testsupport::ScratchDir dir;
  std::string package;
};

TEST_F(CustomRules, EveryHelperLoadsFromEachFileKind) {
  struct Case {
    const char* what;
    std::string path;
    tE_dataSource kind;
  };
  const Case cases[] = {{"package", package, DATA_SOURCE_TVK},
                        {"parameter image", dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG},
                        {"full flash image", dir.file("k7full.bin"), DATA_SOURCE_FULL_FLASH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomParamContainer box;
    Helpers h(box);
    EXPECT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, c.path, c.kind));
    EXPECT_TRUE(box.IsInit());
    EXPECT_EQ(box.GetSource(), c.kind);
    // Every helper added its parameters, whatever the image's family supports.
    EXPECT_TRUE(box.IsParamInTheContainer(flow_control_config));
    EXPECT_TRUE(box.IsParamInTheContainer(global_att));
  }
  // A kind that names no file loads nothing and counts as done.
  CustomParamContainer box;
  Helpers h(box);
  EXPECT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("k3.bin"), DATA_SOURCE_NONE));
  EXPECT_FALSE(box.IsInit());
  EXPECT_FALSE(custom_rules::ItFailsLoadCustomHelpers({}, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG));
}

TEST_F(CustomRules, TheFirstFailingHelperStopsTheLoad) {
  // A damaged image: nothing loads and the first helper already fails.
  std::vector<uint8_t> damaged = Image(FLASH_TYPE_K3_PARAMCONFIG);
  damaged[damaged.size() / 2] ^= 0xFF;
  WriteBytes(dir.file("damaged.bin"), damaged);
  {
    CustomParamContainer box;
    Helpers h(box);
    EXPECT_TRUE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("damaged.bin"), DATA_SOURCE_PARAMCONFIG));
    EXPECT_FALSE(box.IsInit());
    EXPECT_TRUE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("missing.bin"), DATA_SOURCE_PARAMCONFIG));
  }
  // A helper in the middle that fails (it has no container): the earlier ones' parameters stay, the
  // later ones are not asked.
  CustomParamContainer box;
  ButtonsHelper first;
  IGMPHelper unbound;
  EthernetSettingsHelper later;
  first.SetCustomParamContainer(&box);
  later.SetCustomParamContainer(&box);
  const std::vector<IMyCustomHelper*> list = {&first, &unbound, &later};
  EXPECT_TRUE(custom_rules::ItFailsLoadCustomHelpers(list, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG));
  EXPECT_TRUE(box.IsInit());
  EXPECT_GT(box.Size(), 0u);
  EXPECT_FALSE(box.IsParamInTheContainer(flow_control_config));

  // From an adapter buffer the same way; an image already loaded from a file refuses it.
  const std::vector<uint8_t> buffer = Image(FLASH_TYPE_K7_PARAMCONFIG);
  engine_app::tS_ChipInfo chip;
  chip.chip_line = engine_app::CHIP_LINE_K7;
  EXPECT_TRUE(custom_rules::ItFailsLoadCustomHelpers(list, buffer.data(), static_cast<unsigned short>(buffer.size()), chip));
  class K7Bridge : public IParamEngineBridge {
   public:
    bool GetChipLine(engine_app::tE_ChipLine& line) override { return line = engine_app::CHIP_LINE_K7, true; }
    bool SetParam(const t_param&, const uint8_t&) override { return false; }
    bool SetParam(const t_param&, const uint16_t&) override { return false; }
    bool SetParam(const t_param&, const uint32_t&) override { return false; }
    bool SetParam(const t_param&, const std::vector<uint8_t>&) override { return false; }
    bool SetParam(const t_param&, const std::vector<uint16_t>&) override { return false; }
    bool SetParam(const t_param&, const std::vector<uint32_t>&) override { return false; }
  } bridge;
  CustomParamContainer adapterBox(&bridge);
  Helpers h(adapterBox);
  EXPECT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, buffer.data(), static_cast<unsigned short>(buffer.size()), chip));
  EXPECT_EQ(adapterBox.GetSource(), DATA_SOURCE_ADAPTER);
  EXPECT_TRUE(adapterBox.IsParamInTheContainer(flow_control_config));
}

TEST(CustomRulesNames, ShownNameByState) {
  struct Case {
    int32_t state;
    std::string text;
    wxString shown;
  };
  const Case cases[] = {
      {custom_rules::CUSTOM_STATE_PARAMCONFIG, "C:\\data\\a.bin", "a.bin"},
      {custom_rules::CUSTOM_STATE_TVK, "/home/op/packages/k7.tvk", "k7.tvk"},
      {custom_rules::CUSTOM_STATE_CASTELOR, "mixed/dir\\full.bin", "full.bin"},
      {custom_rules::CUSTOM_STATE_CASTELOR, "castelor.bin", "castelor.bin"},
      {custom_rules::CUSTOM_STATE_TVK, "/ends/with/", ""},
      // The adapter's MAC text and failure texts are shown whole, slashes and all.
      {custom_rules::CUSTOM_STATE_ADAPTOR, "02:5e:00:00:00:01", "02:5e:00:00:00:01"},
      {custom_rules::CUSTOM_STATE_NONE, "TVK file", "TVK file"},
      {custom_rules::CUSTOM_STATE_NONE, "a/b", "a/b"},
      {custom_rules::CUSTOM_STATE_PARAMCONFIG, "/d/na\xC3\xAFve.bin", wxString::FromUTF8("na\xC3\xAFve.bin")},
      // Not valid UTF-8: nothing.
      {custom_rules::CUSTOM_STATE_PARAMCONFIG, "/d/\xE9t\xE9.bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(custom_rules::ShownName(c.state, c.text), c.shown);
  }
}

TEST_F(CustomRules, SaveChecksInOrderWithEachTargetsTexts) {
  struct Case {
    SaveTarget target;
    wxString noData, writeFailed;
  };
  const Case cases[] = {
      {SaveTarget::Adaptor, "Cannot save data to Adaptor. No data is loaded.", "Cannot save data to Adaptor"},
      {SaveTarget::TVK, "Cannot save data to TVK. No data is loaded.", "Cannot save data to TVK"},
      {SaveTarget::Paramconfig, "Cannot save data to paramconfig. No data is loaded.", "Cannot save data to paramconfig"},
      {SaveTarget::Castelor, "Cannot save data to binary image. No data is loaded.", "Cannot save data to binary image"},
      {SaveTarget::Script, "Cannot save data to XML file. No data is loaded.", "Cannot save data to XML file"},
  };
  for (const Case& c : cases) {
    CustomParamContainer empty;
    Helpers h(empty);
    EXPECT_EQ(custom_rules::SaveCheckFailure(c.target, empty, h.qos, h.ethernet), c.noData);
    EXPECT_EQ(custom_rules::WriteFailureText(c.target), c.writeFailed);
  }

  CustomParamContainer box;
  Helpers h(box);
  ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG));
  EXPECT_EQ(custom_rules::SaveCheckFailure(SaveTarget::Paramconfig, box, h.qos, h.ethernet), "");
  // Rules over the quota of their level: the QoS check comes before the pause bit.
  ASSERT_TRUE(box.SetParamValue(classifier_rules_src_dst_mac, 0));
  ASSERT_TRUE(box.SetParamValue(flow_control_config, 0x25));
  qos_utils::SetRuleBlockDecoder([](const std::vector<uint8_t>&, const engine_app::tS_QoSConnectionDataParamInfo&,
                                    std::vector<uint8_t>& types) {
    types = {24, 24};
    return true;
  });
  // A target that cannot hold the loaded form is refused before both, the container untouched.
  EXPECT_EQ(custom_rules::SaveCheckFailure(SaveTarget::TVK, box, h.qos, h.ethernet),
            custom_rules::FormFailure(SaveTarget::TVK, box));
  EXPECT_FALSE(custom_rules::FormFailure(SaveTarget::TVK, box).empty());
  EXPECT_EQ(custom_rules::SaveCheckFailure(SaveTarget::Paramconfig, box, h.qos, h.ethernet),
            "Cannot save QoS data. It is not correct.");
  uint32_t flow = 0;
  ASSERT_TRUE(box.GetParamValue(flow_control_config, flow));
  EXPECT_EQ(flow, 0x25u);  // not reached
}

// A file is written only in the form its target loads: each loaded form against each target.
TEST_F(CustomRules, EachFileTargetTakesOnlyTheFormItLoadsBack) {
  struct Case {
    const char* what;
    std::string in;
    tE_dataSource kind;
    bool tvk, paramconfig, castelor;  // whether the target takes it
  };
  const Case cases[] = {
      {"paramconfig file", dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG, false, true, false},
      {"full flash image", dir.file("k7full.bin"), DATA_SOURCE_FULL_FLASH, false, false, true},
      {"package", package, DATA_SOURCE_TVK, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomParamContainer box;
    Helpers h(box);
    ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, c.in, c.kind));
    EXPECT_EQ(custom_rules::FormFailure(SaveTarget::TVK, box).empty(), c.tvk);
    EXPECT_EQ(custom_rules::FormFailure(SaveTarget::Paramconfig, box).empty(), c.paramconfig);
    EXPECT_EQ(custom_rules::FormFailure(SaveTarget::Castelor, box).empty(), c.castelor);
    EXPECT_TRUE(custom_rules::FormFailure(SaveTarget::Adaptor, box).empty());
    EXPECT_TRUE(custom_rules::FormFailure(SaveTarget::Script, box).empty());
  }
  CustomParamContainer empty;
  EXPECT_TRUE(custom_rules::FormFailure(SaveTarget::Castelor, empty).empty());  // "No data is loaded" says it
}

// The revision of the channel whose tables lack flow_control_config, if there is one.
bool RevisionWithoutParam108(t_param_channel channel, uint32_t& revision) {
  for (unsigned r : ParamDescriptorLibGetSupportedSVNRevisions(channel)) {
    t_ParamDescriptorAttributes d;
    if (!ParamDescriptorLibGetParamAttribs(channel, flow_control_config, r, d)) {
      revision = r;
      return true;
    }
  }
  return false;
}

TEST_F(CustomRules, AnImageWithoutTheFlowControlParameterCannotBeSavedAnywhere) {
  ParamDescriptorLibInit();
  uint32_t revision = 0;
  t_flash_type kind = FLASH_TYPE_NONE;
  const std::pair<t_param_channel, t_flash_type> families[] = {{PARAM_CHANNEL_K3, FLASH_TYPE_K3_PARAMCONFIG},
                                                               {PARAM_CHANNEL_K4_TR069, FLASH_TYPE_K4_PARAMCONFIG_A},
                                                               {PARAM_CHANNEL_K7, FLASH_TYPE_K7_PARAMCONFIG}};
  for (const auto& f : families) {
    if (RevisionWithoutParam108(f.first, revision)) {
      kind = f.second;
      break;
    }
  }
  if (kind == FLASH_TYPE_NONE) {
    // Every table has it: an image of a revision no table knows lacks it just the same.
    kind = FLASH_TYPE_K3_PARAMCONFIG;
    revision = 1;
  }
  std::vector<uint8_t> image = paramflashtest::BuildImage(kind, revision);
  if (kind == FLASH_TYPE_K7_PARAMCONFIG) {
    image[1] = image[2] = image[3] = 0;
    paramflashtest::SealK7(image, 0, revision, paramflashtest::kK7DataLength);
  }
  WriteBytes(dir.file("old.bin"), image);
  ReadRuleBlocksAsEmpty();
  CustomParamContainer box;
  Helpers h(box);
  ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("old.bin"), DATA_SOURCE_PARAMCONFIG));
  for (SaveTarget t : {SaveTarget::Adaptor, SaveTarget::Paramconfig, SaveTarget::Script})
    EXPECT_EQ(custom_rules::SaveCheckFailure(t, box, h.qos, h.ethernet), "Cannot disable SW PAUSE bit.");
  // A package and a full flash image are refused before, for the form the image was loaded in.
  for (SaveTarget t : {SaveTarget::TVK, SaveTarget::Castelor})
    EXPECT_EQ(custom_rules::SaveCheckFailure(t, box, h.qos, h.ethernet), custom_rules::FormFailure(t, box));
}

TEST_F(CustomRules, WritesOfEachFileTargetReadBack) {
  // A parameter image saved back to its kind: the same bytes but for the cleared pause bit.
  {
    CustomParamContainer box;
    Helpers h(box);
    ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG));
    ASSERT_TRUE(box.SetParamValue(flow_control_config, 0x25));
    t_param changed;
    ASSERT_TRUE(ChangeSomeScalar(box, 3, changed));
    ASSERT_EQ(custom_rules::SaveCheckFailure(SaveTarget::Paramconfig, box, h.qos, h.ethernet), "");
    ASSERT_TRUE(custom_rules::WriteToFile(SaveTarget::Paramconfig, box, dir.file("out.bin")));
    EXPECT_EQ(box.GetNumParamsModified(), 0);
    CustomParamContainer back;
    Helpers hb(back);
    ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(hb.list, dir.file("out.bin"), DATA_SOURCE_PARAMCONFIG));
    uint32_t flow = 0, att = 0;
    ASSERT_TRUE(back.GetParamValue(flow_control_config, flow));
    ASSERT_TRUE(back.GetParamValue(changed, att));
    EXPECT_EQ(flow, 0x05u);
    EXPECT_EQ(att, 3u);
  }
  // A full flash image and a package the same way, each to its own kind.
  struct Case {
    const char* what;
    std::string in;
    tE_dataSource kind;
    SaveTarget target;
  };
  const Case cases[] = {{"full flash", dir.file("k7full.bin"), DATA_SOURCE_FULL_FLASH, SaveTarget::Castelor},
                        {"package", package, DATA_SOURCE_TVK, SaveTarget::TVK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomParamContainer box;
    Helpers h(box);
    ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, c.in, c.kind));
    t_param changed;
    ASSERT_TRUE(ChangeSomeScalar(box, 9, changed));
    ASSERT_EQ(custom_rules::SaveCheckFailure(c.target, box, h.qos, h.ethernet), "");
    const std::string out = dir.file(std::string("out-") + (c.kind == DATA_SOURCE_TVK ? "p.tvk" : "full.bin"));
    ASSERT_TRUE(custom_rules::WriteToFile(c.target, box, out));
    CustomParamContainer back;
    Helpers hb(back);
    ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(hb.list, out, c.kind));
    EXPECT_TRUE(back == box);
    uint32_t att = 0;
    ASSERT_TRUE(back.GetParamValue(changed, att));
    EXPECT_EQ(att, 9u);
  }
  // A script written and applied back gives equal values.
  CustomParamContainer box;
  Helpers h(box);
  ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(h.list, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG));
  t_param changed;
  ASSERT_TRUE(ChangeSomeScalar(box, 5, changed));
  ASSERT_TRUE(custom_rules::WriteToFile(SaveTarget::Script, box, dir.file("session.xml")));
  CustomParamContainer back;
  Helpers hb(back);
  ASSERT_FALSE(custom_rules::ItFailsLoadCustomHelpers(hb.list, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG));
  ASSERT_TRUE(back.ApplyXML(dir.file("session.xml")));
  EXPECT_TRUE(back == box);
  // The adapter is no file target; a write into a missing folder fails.
  EXPECT_FALSE(custom_rules::WriteToFile(SaveTarget::Adaptor, box, dir.file("x")));
  EXPECT_FALSE(custom_rules::WriteToFile(SaveTarget::Paramconfig, box, dir.file("no/such/folder.bin")));
}

}  // namespace
