// The per-window helpers over fixture images: each helper's list, lists joined on one container,
// loads from every file kind and from an adapter buffer, the transfers to and from a fake window, the
// session script of a helper, the software pause bit, where the QoS rule blocks lie and the QoS
// consistency check over scripted decodings.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IMyCustomHelper.h"
#include "IParamEngineBridge.h"
#include "custom_container_support.h"
#include "qos_utils.h"
#include "support/tar_builder.h"

namespace {

using namespace customtest;

// A window that records what its helper asked of it.
class FakeWnd : public CustomWndImpl {
 public:
  // updates counts UpdateUI calls and reads counts GetUIValues calls; answer sets what both of
  // them return, so one flag makes the window accept or refuse in both directions.
  int updates = 0, reads = 0;
  bool answer = true;
  // The comma expression counts the call first and then yields answer, so a refused update is
  // still counted.
  bool UpdateUI(CustomParamContainer*) override { return ++updates, answer; }
  bool GetUIValues(CustomParamContainer* c) override {
    ++reads;
    // Only an accepting window writes global_att = 7, which the Save test reads back. The result
    // of the write is ignored, so a container without global_att makes it a silent no-op.
    if (answer) c->SetParamValue(global_att, 7);
    return answer;
  }
  void EnableViewControls(bool) override {}
};

// The list starts with hardware_code, so comparing the result with the helper's list proves that
// GetParams clears its output rather than appending to it.
std::vector<t_param> ScriptList(IMyCustomHelper& h) {
  std::vector<t_param> list = {hardware_code};  // cleared first
  h.GetParams(list);
  return list;
}

// Gives the container's parameter names in the order GetParamNames reports them, which the
// exact-list comparisons below depend on.
std::vector<t_param> Names(const CustomParamContainer& c) {
  std::vector<t_param> list;
  c.GetParamNames(list);
  return list;
}

// Adds the helper's parameters to a loaded container and gives the list it makes.
template <class H>
std::vector<t_param> Added() {
  // Each call builds a fresh K7-loaded container and helper. Repeated Added<...>() calls in one
  // expectation therefore each rebuild the list, and no state leaks between them.
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  H helper;
  helper.SetCustomParamContainer(&k7.container);
  helper.AddParamsToContainer();
  return Names(k7.container);
}

// Short helpers are compared element by element. Long ones are checked only by size and by their
// first and last entries, so a reordering in the middle of those lists is not caught here.
TEST(CustomHelpers, EachListAsGiven) {
  EXPECT_EQ(Added<ButtonsHelper>().size(), 33u);
  EXPECT_EQ(Added<ButtonsHelper>().front(), button_control);
  EXPECT_EQ(Added<ButtonsHelper>().back(), led_ctrl_poweronfr_aon);
  EXPECT_EQ(Added<CapsModesHelper>(),
            (std::vector<t_param>{tonemapboss_tx_mode, tonemapboss_hpav_version, board_options, board_options2,
                                  pbo_tx_op_mode, pbo_tx_min, pbo_tx_max, tonemapboss_phyrate_report_mode,
                                  cenelec_regulation_options, disable_dak}));
  EXPECT_EQ(Added<EthernetSettingsHelper>(),
            (std::vector<t_param>{flow_control_config, mdio_slave_conf, haleth_enet_core_0_config, board_options,
                                  linkspeed_limit, max_eth_frame_len_eth0, max_eth_frame_len_eth1}));
  EXPECT_EQ(Added<ExtPhyLedHelper>(), (std::vector<t_param>{board_options2, led_options2}));
  EXPECT_EQ(Added<HardwareSettingsHelper>(),
            (std::vector<t_param>{board_options, board_options2, powermgr_standby_control,
                                  beaconmgr_default_offset_50hz, beaconmgr_default_offset_60hz, afci_start_forbidden,
                                  afci_end_forbidden, plc_max_burst_128, afci_zc_pos_correction}));
  EXPECT_EQ(Added<IGMPHelper>(), (std::vector<t_param>{igmpsnoop_dump_unknown, bridgefw_igmp_snooping,
                                                       igmp_override_gmi, igmpsnoop_robustness_variable}));
  EXPECT_EQ(Added<NetIsolationHelper>(), (std::vector<t_param>{isolation_level, isolation_level_manufacturer,
                                                               nni_sinr_thr, mod_preamble_seed, nni_ctrl, scramble_key}));
  EXPECT_EQ(Added<PowerSavingHelper>().size(), 14u);
  EXPECT_EQ(Added<PowerSavingHelper>().back(), powersave_temperature_pss);
  EXPECT_EQ(Added<QoSCustomHelper>().size(), 12u);
  EXPECT_EQ(Added<QoSCustomHelper>().back(), connectionmgr_connection_data_manufacturer_2);
  EXPECT_EQ(Added<UserManufacIDHelper>().size(), 13u);
  EXPECT_EQ(Added<UserManufacIDHelper>().back(), plconfig_user_nid);
  EXPECT_EQ(Added<UserSettingsHelper>(), (std::vector<t_param>{user_options, user_options_manufacturer}));
  EXPECT_EQ(Added<WeakSisterHelper>(), (std::vector<t_param>{weak_syster_low_thr, weak_syster_avg_thr}));
  EXPECT_EQ(Added<TR069MasterCFGHelper>(), (std::vector<t_param>{tr069_configuration}));

  // Script lists equal the lists, except the Ethernet one, which stops after linkspeed_limit.
  ButtonsHelper buttons;
  // Same order as well as same members, because std::vector equality compares position by
  // position.
  EXPECT_EQ(ScriptList(buttons), Added<ButtonsHelper>());
  EthernetSettingsHelper ethernet;
  // The two max_eth_frame_len entries that Added<EthernetSettingsHelper> ends with are absent from
  // the script list.
  EXPECT_EQ(ScriptList(ethernet), (std::vector<t_param>{flow_control_config, mdio_slave_conf, haleth_enet_core_0_config,
                                                        board_options, linkspeed_limit}));
}

// Buttons and IGMP share no parameter, so the joined container holds the plain sum: 33 + 4 = 37.
TEST(CustomHelpers, ListsJoinOnOneContainerWithoutRepeats) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ButtonsHelper buttons;
  IGMPHelper igmp;
  for (IMyCustomHelper* h : std::initializer_list<IMyCustomHelper*>{&buttons, &igmp}) {
    ASSERT_TRUE(h->SetCustomParamContainer(&k7.container));
    EXPECT_TRUE(h->AddParamsToContainer());
  }
  EXPECT_EQ(k7.container.Size(), 33u + 4u);

  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  HardwareSettingsHelper hardware;
  CapsModesHelper caps;
  hardware.SetCustomParamContainer(&k3.container);
  caps.SetCustomParamContainer(&k3.container);
  hardware.AddParamsToContainer();
  caps.AddParamsToContainer();
  const std::vector<t_param> names = Names(k3.container);
  // 9 hardware parameters plus 10 capability parameters, minus board_options and board_options2,
  // which both lists name, gives 17.
  EXPECT_EQ(names.size(), 9u + 10u - 2u);
  EXPECT_EQ(std::count(names.begin(), names.end(), board_options), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), board_options2), 1);
  // Hardware fills indices 0 to 8, so index 9 is the first capabilities entry. tonemapboss_tx_mode
  // comes first there, since the shared board_options is skipped rather than moved.
  EXPECT_EQ(names[9], tonemapboss_tx_mode);  // the capabilities list follows, without the two repeats
}

TEST(CustomHelpers, LoadsFromEveryFileKindAndFromTheAdapter) {
  testsupport::ScratchDir dir;
  WriteBytes(dir.file("k3.bin"), Image(FLASH_TYPE_K3_PARAMCONFIG));
  WriteBytes(dir.file("k3full.bin"), Image(FLASH_TYPE_K3_FULL));
  testsupport::TarBuilder tar;
  tar.Add("paramconfig.bin", AsString(Image(FLASH_TYPE_K7_PARAMCONFIG)));
  const std::string package = tar.Finish();
  // The tar builder returns its archive as a string, which is copied byte for byte into the .tvk
  // file.
  WriteBytes(dir.file("p.tvk"), std::vector<uint8_t>(package.begin(), package.end()));

  // load is a pointer to a member function, so one loop body drives LoadFromTVK, LoadFromBin and
  // LoadFromCastelor in turn.
  struct Case {
    const char* what;
    bool (IMyCustomHelper::*load)(const std::string&);
    std::string path;
    tE_dataSource source;
  };
  const Case cases[] = {{"package", &IMyCustomHelper::LoadFromTVK, dir.file("p.tvk"), DATA_SOURCE_TVK},
                        {"image", &IMyCustomHelper::LoadFromBin, dir.file("k3.bin"), DATA_SOURCE_PARAMCONFIG},
                        {"full flash", &IMyCustomHelper::LoadFromCastelor, dir.file("k3full.bin"), DATA_SOURCE_FULL_FLASH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomParamContainer box;
    IGMPHelper igmp;
    // Every loader fails before a container is set, even when given a valid path.
    EXPECT_FALSE((igmp.*c.load)(c.path));  // no container
    igmp.SetCustomParamContainer(&box);
    EXPECT_FALSE((igmp.*c.load)(dir.file("missing.bin")));
    // A failed load must leave the container uninitialised, not half loaded.
    EXPECT_FALSE(box.IsInit());
    EXPECT_TRUE((igmp.*c.load)(c.path));
    EXPECT_EQ(box.GetSource(), c.source);
    // 4 is the IGMP list size seen in EachListAsGiven.
    EXPECT_EQ(box.Size(), 4u);
    // A second helper's load of the same source keeps the image and adds its own parameters.
    WeakSisterHelper weak;
    weak.SetCustomParamContainer(&box);
    EXPECT_TRUE((weak.*c.load)(c.path));
    // 4 IGMP parameters plus the 2 weak-sister ones gives 6, so the second load does not drop what
    // the first helper added.
    EXPECT_EQ(box.Size(), 6u);
  }

  class Bridge : public IParamEngineBridge {
   public:
    // The comma expression writes CHIP_LINE_K7 into the out-parameter and then returns true. The
    // SetParam overloads below accept every write without storing it.
    bool GetChipLine(engine_app::tE_ChipLine& line) override { return line = engine_app::CHIP_LINE_K7, true; }
    bool SetParam(const t_param&, const uint8_t&) override { return true; }
    bool SetParam(const t_param&, const uint16_t&) override { return true; }
    bool SetParam(const t_param&, const uint32_t&) override { return true; }
    bool SetParam(const t_param&, const std::vector<uint8_t>&) override { return true; }
    bool SetParam(const t_param&, const std::vector<uint16_t>&) override { return true; }
    bool SetParam(const t_param&, const std::vector<uint32_t>&) override { return true; }
  } bridge;
  CustomParamContainer box(&bridge);
  IGMPHelper igmp;
  const std::vector<uint8_t> buffer = Image(FLASH_TYPE_K7_PARAMCONFIG);
  // With no container the adapter load fails even with a valid buffer. Chip info is passed
  // default-constructed in both calls.
  EXPECT_FALSE(igmp.LoadFromL2(buffer.data(), static_cast<uint32_t>(buffer.size()), engine_app::tS_ChipInfo()));
  igmp.SetCustomParamContainer(&box);
  EXPECT_TRUE(igmp.LoadFromL2(buffer.data(), static_cast<uint32_t>(buffer.size()), engine_app::tS_ChipInfo()));
  EXPECT_EQ(box.GetSource(), DATA_SOURCE_ADAPTER);
  EXPECT_EQ(box.Size(), 4u);
}

TEST(CustomHelpers, WindowTransfersNeedAContainerAnImageAndASupportedRevision) {
  FakeWnd wnd;
  CapsModesHelper helper(&wnd);
  // A null window is refused and the window given to the constructor stays in place.
  EXPECT_FALSE(helper.SetWnd(nullptr));
  EXPECT_EQ(helper.GetWnd(), &wnd);
  EXPECT_FALSE(helper.IsInit());
  EXPECT_FALSE(helper.UpdateView());
  EXPECT_FALSE(helper.Save());
  EXPECT_FALSE(helper.SetCustomParamContainer(nullptr));

  // An image of a revision the registry does not know: the window keeps its initial controls.
  testsupport::ScratchDir dir;
  // Revision 1234 is the one the test calls unknown to the registry. The file still loads; only
  // the view transfer refuses it.
  WriteBytes(dir.file("old.bin"), paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 1234));
  CustomParamContainer old;
  helper.SetCustomParamContainer(&old);
  EXPECT_FALSE(helper.UpdateView());  // no image yet
  ASSERT_TRUE(helper.LoadFromBin(dir.file("old.bin")));
  EXPECT_FALSE(helper.UpdateView());
  // updates stays 0, so neither refused UpdateView reached the window.
  EXPECT_EQ(wnd.updates, 0);

  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  helper.SetCustomParamContainer(&k7.container);
  helper.AddParamsToContainer();
  // global_att is added directly so that FakeWnd's write during Save has a parameter to land in.
  k7.container.AddParam(global_att);
  EXPECT_TRUE(helper.UpdateView());
  EXPECT_EQ(wnd.updates, 1);
  // Save pulls values from the window through GetUIValues, which is how global_att becomes 7
  // below.
  EXPECT_TRUE(helper.Save());
  uint8_t att = 0;
  EXPECT_TRUE(k7.container.GetParamValue(global_att, att));
  EXPECT_EQ(att, 7);
  // Once the window refuses, both Save and UpdateView report failure, matching FakeWnd's answer.
  wnd.answer = false;
  EXPECT_FALSE(helper.Save());
  EXPECT_FALSE(helper.UpdateView());
}

TEST(CustomHelpers, ScriptsOfAHelper) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  EthernetSettingsHelper ethernet;
  const std::string path = k7.dir.file("session.xml");
  EXPECT_FALSE(ethernet.SaveToScript(path));  // no container
  ethernet.SetCustomParamContainer(&k7.container);
  ethernet.AddParamsToContainer();
  ASSERT_TRUE(ethernet.SaveToScript(path));
  const std::string text = testsupport::ReadFile(path);
  size_t params = 0;
  // Counts occurrences of "<param>", restarting each search one character past the last hit.
  for (size_t at = text.find("<param>"); at != std::string::npos; at = text.find("<param>", at + 1)) ++params;
  size_t supported = 0;
  for (t_param p : {flow_control_config, mdio_slave_conf, haleth_enet_core_0_config, board_options, linkspeed_limit})
    supported += k7.container.IsParamSupportedInTheFlash(p);
  EXPECT_EQ(params, supported);
  // The frame-length parameters are in the container but outside the script list, so they never
  // reach the file.
  EXPECT_EQ(text.find("max_eth_frame_len"), std::string::npos);

  // A helper whose list names a parameter the container does not hold: no new file, and the older
  // script of that name kept.
  IGMPHelper igmp;
  igmp.SetCustomParamContainer(&k7.container);
  // IGMP's parameters were never added to this container, so the save fails and the earlier file
  // keeps its exact text.
  EXPECT_FALSE(igmp.SaveToScript(path));
  EXPECT_EQ(testsupport::ReadFile(path), text);
  EXPECT_FALSE(igmp.SaveToScript(k7.dir.file("new.xml")));
  // A failed save creates no file at all, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(k7.dir.file("new.xml")));

  // Applying a script through a helper.
  WriteBytes(path, std::vector<uint8_t>{});
  {
    // A one-entry session that sets board_options to 0.
    const std::string script = "<session><param><id>board_options</id><value>0</value></param></session>";
    WriteBytes(path, std::vector<uint8_t>(script.begin(), script.end()));
  }
  EXPECT_TRUE(ethernet.LoadFromScript(path));
  EXPECT_FALSE(ethernet.LoadFromScript(k7.dir.file("missing.xml")));
  // The load counts as applied if board_options is flagged as modified; a parameter the flash does
  // not support is exempt.
  EXPECT_TRUE(k7.container.GetCustomParam(board_options)->IsAdaptorModified() ||
              !k7.container.IsParamSupportedInTheFlash(board_options));
}

TEST(CustomHelpers, SoftwarePauseBitIsClearedBeforeASave) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  EthernetSettingsHelper ethernet;
  EXPECT_FALSE(ethernet.DisableSWPauseBIT());  // no container
  ethernet.SetCustomParamContainer(&k7.container);
  EXPECT_FALSE(ethernet.DisableSWPauseBIT());  // not in the container
  ethernet.AddParamsToContainer();
  // 0x25 has bit 0x20 set. DisableSWPauseBIT clears it, giving 0x05, and leaves the second byte
  // 0x81 alone.
  ASSERT_TRUE(k7.container.SetParamValue(flow_control_config, std::vector<uint8_t>{0x25, 0x81}));
  const int changes = k7.container.GetNumParamsModified();
  EXPECT_TRUE(ethernet.DisableSWPauseBIT());
  std::vector<uint8_t> bytes;
  k7.container.GetParamValue(flow_control_config, bytes);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x05, 0x81}));
  // Clearing the bit is one counted change.
  EXPECT_EQ(k7.container.GetNumParamsModified(), changes + 1);
  // The byte is already 0x05, so nothing is written and the modification count stays at changes +
  // 1.
  EXPECT_TRUE(ethernet.DisableSWPauseBIT());  // 0x05: nothing written
  EXPECT_EQ(k7.container.GetNumParamsModified(), changes + 1);

  // A one-item parameter (K3): only the first byte is kept.
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  EthernetSettingsHelper k3ethernet;
  k3ethernet.SetCustomParamContainer(&k3.container);
  k3ethernet.AddParamsToContainer();
  // K3 holds flow_control_config as one item, so the plain integer setter is used instead of a
  // byte list.
  ASSERT_TRUE(k3.container.SetParamValue(flow_control_config, 0x25));
  EXPECT_TRUE(k3ethernet.DisableSWPauseBIT());
  bytes.clear();
  k3.container.GetParamValue(flow_control_config, bytes);
  // Reading back gives a single byte, 0x05: the same bit cleared, with no second byte invented.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x05}));
}

TEST(CustomHelpers, RestartGoesThroughTheInstalledRestarter) {
  IGMPHelper igmp;
  // The restarter is static, shared by all helpers, so it is cleared before the test and again at
  // its end to keep other tests unaffected.
  IMyCustomHelper::SetRestarter(nullptr);
  EXPECT_FALSE(igmp.Restart());
  int calls = 0;
  // The lambda counts the call and then returns true through the comma operator; Restart passes
  // that true on.
  IMyCustomHelper::SetRestarter([&calls] { return ++calls, true; });
  EXPECT_TRUE(igmp.Restart());
  EXPECT_EQ(calls, 1);
  IMyCustomHelper::SetRestarter(nullptr);
}

TEST(CustomHelpers, SavesNeedAnImage) {
  testsupport::ScratchDir dir;
  CustomParamContainer empty;
  IGMPHelper igmp;
  EXPECT_FALSE(igmp.SaveToBin(dir.file("a.bin")));
  igmp.SetCustomParamContainer(&empty);
  // A container that was never loaded fails every save and a script load, just as a missing
  // container does.
  EXPECT_FALSE(igmp.SaveToBin(dir.file("a.bin")));
  EXPECT_FALSE(igmp.SaveToTVK(dir.file("a.tvk")));
  EXPECT_FALSE(igmp.SaveToL2());
  EXPECT_FALSE(igmp.LoadFromScript(dir.file("a.xml")));
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  igmp.SetCustomParamContainer(&k3.container);
  EXPECT_TRUE(igmp.SaveToBin(dir.file("a.bin")));
  // Saving an untouched K3 image gives a file byte-identical to the fixture it was loaded from.
  EXPECT_EQ(ReadBytes(dir.file("a.bin")), ReadBytes(k3.path));
}

// --- QoS

struct ParamInfoCase {
  const char* name;
  t_flash_type kind;
  // split says whether the manufacturer's rule block spans two parameters. manufacturerSecond is
  // checked only when split is true.
  bool split;
  t_param user, manufacturerFirst, manufacturerSecond;
};

TEST(QoSHelper, WhereTheRuleBlocksLie) {
  // The K3 fixture revision has 327, 312 and 248 but not 247: the manufacturer's block is split.
  const ParamInfoCase cases[] = {
      {"K3", FLASH_TYPE_K3_PARAMCONFIG, true, connectionmgr_connection_data_user,
       connectionmgr_connection_data_manufacturer_1, connectionmgr_connection_data_manufacturer_2},
      {"K7", FLASH_TYPE_K7_PARAMCONFIG, false, connectionmgr_connection_data_user,
       connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer},
  };
  for (const ParamInfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedContainer box(c.kind);
    QoSCustomHelper qos;
    engine_app::tS_QoSConnectionDataParamInfo user, manufacturer;
    // Without a container, GetParamInfo fails and the outputs are not checked.
    EXPECT_FALSE(qos.GetParamInfo(user, manufacturer));
    qos.SetCustomParamContainer(&box.container);
    qos.AddParamsToContainer();
    ASSERT_TRUE(qos.GetParamInfo(user, manufacturer));
    EXPECT_EQ(user.first, c.user);
    EXPECT_FALSE(user.split);
    EXPECT_EQ(manufacturer.split, c.split);
    EXPECT_EQ(manufacturer.first, c.manufacturerFirst);
    if (c.split) {
      EXPECT_EQ(manufacturer.second, c.manufacturerSecond);
    }
    // channel and svnRevision come from the loaded image's kind, via the fixture helpers
    // flashTypeChannel and RevisionOf.
    EXPECT_EQ(user.channel, flashTypeChannel(c.kind));
    EXPECT_EQ(manufacturer.svnRevision, RevisionOf(c.kind));
  }
  // Neither the two blocks nor the split one: both in the old single parameter.
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  QoSCustomHelper qos;
  qos.SetCustomParamContainer(&k3.container);
  // Only the user block is added, so the helper falls back to the older
  // connectionmgr_connection_data for both owners and reports no split.
  k3.container.AddParam(connectionmgr_connection_data_user);  // the parts of the split block are not added
  engine_app::tS_QoSConnectionDataParamInfo user, manufacturer;
  ASSERT_TRUE(qos.GetParamInfo(user, manufacturer));
  EXPECT_EQ(user.first, connectionmgr_connection_data);
  EXPECT_EQ(manufacturer.first, connectionmgr_connection_data);
  EXPECT_FALSE(manufacturer.split);
}

// A decoding scripted per block: each block's first byte names which rule list it stands for.
class ScriptedDecoder {
 public:
  // Maps a block's first byte to the first-classifier types that decoding it should produce.
  std::map<uint8_t, std::vector<uint8_t>> lists;  // first byte of the block -> first-classifier types
  std::vector<size_t> sizes;                      // size of each block decoded
  bool Decode(const std::vector<uint8_t>& block, std::vector<uint8_t>& types) {
    sizes.push_back(block.size());
    // An empty block, or one whose first byte has no scripted list, fails to decode, as a real
    // decoding failure would.
    if (block.empty() || !lists.count(block[0])) return false;
    types = lists[block[0]];
    return true;
  }
};

struct ConsistencyCase {
  const char* name;
  // user and manufacturer are the types returned for the blocks starting with bytes 1 and 2;
  // portQuota feeds classifier_rules_udp_tcp_port.
  std::vector<uint8_t> user, manufacturer;  // first-classifier types of the two blocks
  uint8_t portQuota;
  bool expected;
};

TEST(QoSHelper, ConsistencyCheckOverScriptedBlocks) {
  // Repeated special types 24 fail. Three port-level rules (types 12 to 15 are level 4) fail
  // against a quota of 2. The nine special types pass; a tenth level-0 rule, type 0, exceeds the
  // nine MAC-level slots.
  const ConsistencyCase cases[] = {
      {"Empty", {}, {}, 0, true},
      {"TwoIgmpRules", {24, 24}, {}, 0, false},
      {"TwoIgmpRulesOfTheManufacturer", {}, {24, 5, 24}, 0, false},
      {"ThreePortRulesAgainstAQuotaOfTwo", {12, 13, 15}, {}, 2, false},
      {"OnePortRuleAgainstAQuotaOfThree", {12}, {}, 3, true},
      {"ManufacturerOverItsQuota", {}, {14, 14, 14}, 2, false},
      {"SpecialTypesOnceEach", {16, 17, 19, 20, 21, 22, 23, 24, 25}, {}, 0, true},
      {"TenMacLevelRulesAgainstNine", {16, 17, 19, 20, 21, 22, 23, 24, 25, 0}, {}, 0, false},
  };
  for (const ConsistencyCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
    QoSCustomHelper qos;
    qos.SetCustomParamContainer(&k3.container);
    qos.AddParamsToContainer();
    // Quotas: nine MAC-level rules (room for every special type once), one IP ToS/protocol rule.
    k3.container.SetParamValue(classifier_rules_src_dst_mac, 9);
    k3.container.SetParamValue(classifier_rules_vlan, 0);
    k3.container.SetParamValue(classifier_rules_ip_tos_prot, 1);
    k3.container.SetParamValue(classifier_rules_ip_dst_src_addr, 0);
    k3.container.SetParamValue(classifier_rules_udp_tcp_port, c.portQuota);
    std::vector<uint8_t> user(Descriptor(FLASH_TYPE_K3_PARAMCONFIG, connectionmgr_connection_data_user).elementCount, 0);
    // The user block starts with 1 and the manufacturer part is filled with 2, so the scripted
    // decoder picks each owner's list by first byte.
    user[0] = 1;
    ASSERT_TRUE(k3.container.SetParamValue(connectionmgr_connection_data_user, user));
    std::vector<uint8_t> first(Descriptor(FLASH_TYPE_K3_PARAMCONFIG, connectionmgr_connection_data_manufacturer_1).elementCount, 2);
    ASSERT_TRUE(k3.container.SetParamValue(connectionmgr_connection_data_manufacturer_1, first));

    ScriptedDecoder decoder;
    decoder.lists[1] = c.user;
    decoder.lists[2] = c.manufacturer;
    // The decoder is installed globally in qos_utils and stays active until it is set to nullptr
    // after the loop.
    qos_utils::SetRuleBlockDecoder([&decoder](const std::vector<uint8_t>& block,
                                              const engine_app::tS_QoSConnectionDataParamInfo&,
                                              std::vector<uint8_t>& types) { return decoder.Decode(block, types); });
    EXPECT_EQ(qos.ConsistencyCheck(), c.expected);
    // The manufacturer's block, when decoded, is its two parts joined.
    const size_t joined = Descriptor(FLASH_TYPE_K3_PARAMCONFIG, connectionmgr_connection_data_manufacturer_1).elementCount +
                          Descriptor(FLASH_TYPE_K3_PARAMCONFIG, connectionmgr_connection_data_manufacturer_2).elementCount;
    // Every decoded block must be either user-sized or the joined manufacturer size; no part is
    // decoded on its own.
    for (size_t size : decoder.sizes)
      EXPECT_TRUE(size == user.size() || size == joined) << size;
  }
  // Without a decoder no block decodes, and the check fails.
  qos_utils::SetRuleBlockDecoder(nullptr);
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  QoSCustomHelper qos;
  // The check fails with no container, and also once one is set, because no decoder is installed.
  EXPECT_FALSE(qos.ConsistencyCheck());
  qos.SetCustomParamContainer(&k3.container);
  qos.AddParamsToContainer();
  EXPECT_FALSE(qos.ConsistencyCheck());
}

TEST(QoSUtils, LevelsAndSpecialTypes) {
  // Expected level for each type 0 to 25. For example, 12 to 15 map to 4, 16 and 17 to 0, and 18
  // to 2.
  const int levels[26] = {0, 0, 1, 1, 2, 2, 3, 3, 2, 2, 3, 3, 4, 4, 4, 4, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t t = 0; t < 26; ++t) EXPECT_EQ(qos_utils::GetClassifRuleLevel(t), levels[t]) << int(t);
  // A type outside the table gives -1.
  EXPECT_EQ(qos_utils::GetClassifRuleLevel(255), -1);
  uint8_t type = 0;
  // 17 and 25 each appear twice; the lower of the two, 17, is reported.
  EXPECT_FALSE(qos_utils::CheckMCastRulesAreUnique({25, 17, 25, 17}, type));
  EXPECT_EQ(type, 17);  // the lowest offending type
  // Repeats of 0, 18 and 255 pass, so those types fall outside the uniqueness rule.
  EXPECT_TRUE(qos_utils::CheckMCastRulesAreUnique({0, 0, 18, 18, 255, 255}, type));
  const uint8_t quotas[5] = {1, 0, 0, 0, 0};
  // Quota 1 at level 0: the two 255 entries are skipped, and the single type-0 rule fits.
  EXPECT_TRUE(qos_utils::CheckQoSRulesMatchRuleLevels(quotas, {255, 255, 0}));  // rules without a classifier count nowhere
  // Types 0 and 1 are both level 0, so two rules exceed that level's quota of 1.
  EXPECT_FALSE(qos_utils::CheckQoSRulesMatchRuleLevels(quotas, {0, 1}));
}

}  // namespace
