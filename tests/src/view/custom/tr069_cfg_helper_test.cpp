// The TR-069 helper over its image pair loaded from dumped buffers, a package and a full flash image:
// block B values read 16 bytes after its header, texts cut to their length and read back whole, byte
// arrays of the wrong length refused, the 6-byte OUI read to its first zero, revision 33394 lacking 12
// parameters, the full flash image written with block B merged in (and refused after other loads),
// the package written again with both images and never without its members, and only the listed
// parameters sent to the adapter, each with its own width.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "TR069CFGHelper.h"
#include "paramflash_image_support.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "t_param.h"
#include "untar.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScratchDir;

constexpr uint32_t kRev = 33994;

class CountingWindow : public ITR069CFGWnd {
 public:
  void UpdateUI() override { ++updates; }
  void GetUIControlValues() override { ++reads; }
  int updates = 0, reads = 0;
};

// Records the adapter writes.
class RecordingBridge : public IParamEngineBridge {
 public:
  bool GetChipLine(engine_app::tE_ChipLine& line) override {
    line = engine_app::CHIP_LINE_OLDER_1;
    return true;
  }
  bool SetParam(const t_param& p, const uint8_t& v) override { return Log(p, "u8", {v}); }
  bool SetParam(const t_param& p, const uint16_t& v) override { return Log(p, "u16", {v}); }
  bool SetParam(const t_param& p, const uint32_t& v) override { return Log(p, "u32", {v}); }
  bool SetParam(const t_param& p, const std::vector<uint8_t>& v) override {
    return Log(p, "bytes", std::vector<uint32_t>(v.begin(), v.end()));
  }
  bool SetParam(const t_param& p, const std::vector<uint16_t>&) override { return Log(p, "u16list", {}); }
  bool SetParam(const t_param& p, const std::vector<uint32_t>&) override { return Log(p, "u32list", {}); }

  struct Write {
    t_param param;
    std::string width;
    std::vector<uint32_t> items;
  };
  std::vector<Write> writes;
  t_param refuse = t_param(-1);

 private:
  bool Log(t_param p, const char* width, std::vector<uint32_t> items) {
    writes.push_back({p, width, std::move(items)});
    return p != refuse;
  }
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string s = testsupport::ReadFile(path);
  return std::vector<uint8_t>(s.begin(), s.end());
}

t_ParamDescriptorAttributes Desc(t_param p, uint32_t rev = kRev) {
  t_ParamDescriptorAttributes d;
  EXPECT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K4_TR069, p, rev, d)) << p;
  return d;
}

TEST(TR069CFGHelperTest, FullFlashImageReadsBlockBAndMergesItOnSave) {
  ScratchDir dir;
  const std::vector<uint8_t> full = paramflashtest::BuildImage(FLASH_TYPE_K4_FULL_A, kRev);
  WriteFile(dir.file("full.bin"), full);
  CountingWindow window;
  TR069CFGHelper helper(&window, nullptr);
  ASSERT_TRUE(helper.LoadFromCastelor(dir.file("full.bin")));
  EXPECT_EQ(window.updates, 1);
  // 174 lies in block B: its bytes start 16 after 0x1F2000 plus its offset past 4092.
  const t_ParamDescriptorAttributes d = Desc(manufacturer_connection_request_username);
  ASSERT_GE(d.offset, 4092u);
  TR069CFGCustomParam* p174 = helper.GetCustomParam(manufacturer_connection_request_username);
  ASSERT_NE(p174, nullptr);
  ASSERT_TRUE(p174->isSupported());
  EXPECT_EQ(p174->getType(), TR069CFGCustomParam::TYPE_TEXT);
  std::string expected;
  for (size_t i = 0x1F2000 + 16 + (d.offset - 4092); full[i] != 0 && expected.size() < d.elementCount; ++i)
    expected.push_back(static_cast<char>(full[i]));
  std::string text;
  ASSERT_TRUE(p174->getS(text));
  EXPECT_EQ(text, expected);

  // Change one value of each block and save: A's image with B's 4,096 bytes at 0x1F2000.
  ASSERT_TRUE(helper.GetCustomParam(url)->setS("http://acs.example"));
  ASSERT_TRUE(p174->setS("operator"));
  ASSERT_TRUE(helper.SaveToCastelor(dir.file("saved.bin")));
  EXPECT_EQ(window.reads, 1);
  const std::vector<uint8_t> saved = ReadBytes(dir.file("saved.bin"));
  ASSERT_EQ(saved.size(), full.size());
  ParamFlash a(FLASH_TYPE_K4_FULL_A, dir.file("saved.bin"));
  ParamFlash b(FLASH_TYPE_K4_FULL_B, dir.file("saved.bin"));
  EXPECT_TRUE(a.integrityCheck());
  EXPECT_TRUE(b.integrityCheck());
  std::vector<uint32_t> items = b.readParameterValue(manufacturer_connection_request_username);
  EXPECT_EQ(std::string(items.begin(), items.begin() + 8), "operator");
  items = a.readParameterValue(url);
  EXPECT_EQ(std::string(items.begin(), items.begin() + 18), "http://acs.example");
  // Bytes outside both blocks are the original file's.
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 0x100000, full.begin()));
}

TEST(TR069CFGHelperTest, ValueRules) {
  std::vector<uint8_t> a = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_A, kRev);
  std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_B, kRev);
  TR069CFGHelper helper(nullptr, nullptr);
  ASSERT_TRUE(helper.LoadFromL2(a.data(), b.data()));
  // A 300-character URL keeps its first 256 bytes, with no terminating zero, and reads back whole.
  TR069CFGCustomParam* u = helper.GetCustomParam(url);
  ASSERT_EQ(Desc(url).elementCount, 256u);
  const std::string longUrl = "http://" + std::string(293, 'x');
  ASSERT_TRUE(u->setS(longUrl));
  std::string text;
  ASSERT_TRUE(u->getS(text));
  EXPECT_EQ(text, longUrl.substr(0, 256));
  // A shorter text is padded with zeros.
  ASSERT_TRUE(u->setS("short"));
  const std::vector<uint32_t> items = helper.Image(false)->readParameterValue(url);
  EXPECT_EQ(items[5], 0u);
  EXPECT_EQ(items[255], 0u);
  // alias_buf takes exactly its length.
  TR069CFGCustomParam* alias = helper.GetCustomParam(alias_buf);
  ASSERT_EQ(alias->getType(), TR069CFGCustomParam::TYPE_BYTES);
  std::vector<uint8_t> before;
  ASSERT_TRUE(alias->getB(before));
  ASSERT_EQ(before.size(), 256u);
  EXPECT_FALSE(alias->setB(std::vector<uint8_t>(255, 0x41)));
  std::vector<uint8_t> after;
  ASSERT_TRUE(alias->getB(after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(alias->setB(std::vector<uint8_t>(256, 0x41)));
  // The OUI is a 6-byte text read to its first zero.
  TR069CFGCustomParam* oui = helper.GetCustomParam(manufacturerOUI);
  ASSERT_EQ(Desc(manufacturerOUI).elementCount, 6u);
  EXPECT_EQ(oui->getType(), TR069CFGCustomParam::TYPE_TEXT);
  ASSERT_TRUE(helper.GetCustomParam(manufacturerOUI)->setS("00A0"));
  ASSERT_TRUE(oui->getS(text));
  EXPECT_EQ(text, "00A0");
  // Kinds: 16-bit wait time, IP addresses, 8-bit flags, 32-bit intervals.
  EXPECT_EQ(helper.GetCustomParam(stun_client_wait_time)->getType(), TR069CFGCustomParam::TYPE_U16);
  EXPECT_EQ(helper.GetCustomParam(ip_interface_gateway)->getType(), TR069CFGCustomParam::TYPE_IPV4);
  EXPECT_EQ(helper.GetCustomParam(enableCWMP)->getType(), TR069CFGCustomParam::TYPE_U8);
  EXPECT_EQ(helper.GetCustomParam(periodic_inform_interval)->getType(), TR069CFGCustomParam::TYPE_U32);
  ASSERT_TRUE(helper.GetCustomParam(ip_interface_gateway)->setU(0xC0A80001));
  uint32_t v = 0;
  ASSERT_TRUE(helper.GetCustomParam(ip_interface_gateway)->getU(v));
  EXPECT_EQ(v, 0xC0A80001u);
  // Saving to a full flash image needs a full flash image load.
  ScratchDir dir;
  EXPECT_FALSE(helper.SaveToCastelor(dir.file("x.bin")));
  EXPECT_FALSE(fs::exists(dir.file("x.bin")));
}

TEST(TR069CFGHelperTest, Revision33394LacksTwelveParameters) {
  std::vector<uint8_t> a = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_A, 33394);
  std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_B, 33394);
  RecordingBridge bridge;
  TR069CFGHelper helper(nullptr, &bridge);
  ASSERT_TRUE(helper.LoadFromL2(a.data(), b.data()));
  const t_param missing[] = {alias_buf, alias_buf2, ntp_client_enable, manufacturer_retry_min_wait_interval,
                             manufacturer_ip_interface_ip_address, manufacturer_ip_interface_subnetmask,
                             manufacturer_ip_interface_gateway, manufacturer_dns1_server_address,
                             manufacturer_dns2_server_address, manufacturer_dhcp_enable,
                             manufacturer_ntp_server_address, manufacturer_ntp_client_enable};
  int unsupported = 0;
  for (t_param p : missing) {
    TR069CFGCustomParam* param = helper.GetCustomParam(p);
    ASSERT_NE(param, nullptr) << p;
    EXPECT_FALSE(param->isSupported()) << p;
    EXPECT_EQ(param->getName(), "");
    uint32_t v;
    EXPECT_FALSE(param->getU(v));
    EXPECT_FALSE(param->setU(1));
    EXPECT_FALSE(param->SaveL2Param());
  }
  for (t_param p = t_param(0); p < t_param(400); p = t_param(p + 1)) {
    TR069CFGCustomParam* param = helper.GetCustomParam(p);
    if (param && !param->isSupported()) ++unsupported;
  }
  EXPECT_EQ(unsupported, 12);
  // A save of unsupported parameters skips them.
  ASSERT_TRUE(helper.SaveToL2(false, {alias_buf, url, manufacturer_dhcp_enable}));
  ASSERT_EQ(bridge.writes.size(), 1u);
  EXPECT_EQ(bridge.writes[0].param, url);
}

TEST(TR069CFGHelperTest, SaveToL2WritesOnlyTheListedParameters) {
  std::vector<uint8_t> a = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_A, kRev);
  std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_B, kRev);
  RecordingBridge bridge;
  CountingWindow window;
  TR069CFGHelper helper(&window, &bridge);
  ASSERT_TRUE(helper.LoadFromL2(a.data(), b.data()));
  ASSERT_TRUE(helper.GetCustomParam(url)->setS("http://acs"));
  ASSERT_TRUE(helper.GetCustomParam(enableCWMP)->setU(1));
  ASSERT_TRUE(helper.GetCustomParam(stun_client_wait_time)->setU(0x1234));
  ASSERT_TRUE(helper.GetCustomParam(ip_interface_gateway)->setU(0x0A000001));
  ASSERT_TRUE(helper.GetCustomParam(alias_buf)->setB(std::vector<uint8_t>(256, 7)));
  ASSERT_TRUE(helper.SaveToL2(true, {stun_client_wait_time, url, ip_interface_gateway, enableCWMP, alias_buf}));
  EXPECT_EQ(window.reads, 1);
  ASSERT_EQ(bridge.writes.size(), 5u);
  EXPECT_EQ(bridge.writes[0].width, "u16");
  EXPECT_EQ(bridge.writes[0].items, std::vector<uint32_t>{0x1234});
  EXPECT_EQ(bridge.writes[1].width, "bytes");
  ASSERT_EQ(bridge.writes[1].items.size(), 256u);  // exactly the parameter's length
  EXPECT_EQ(bridge.writes[1].items[0], uint32_t('h'));
  EXPECT_EQ(bridge.writes[1].items[10], 0u);
  EXPECT_EQ(bridge.writes[2].width, "u32");
  EXPECT_EQ(bridge.writes[2].items, std::vector<uint32_t>{0x0A000001});
  EXPECT_EQ(bridge.writes[3].width, "u8");
  EXPECT_EQ(bridge.writes[4].width, "bytes");
  EXPECT_EQ(bridge.writes[4].items, std::vector<uint32_t>(256, 7));
  // The first refused write ends the save.
  bridge.writes.clear();
  bridge.refuse = url;
  EXPECT_FALSE(helper.SaveToL2(true, {enableCWMP, url, stun_client_wait_time}));
  EXPECT_EQ(bridge.writes.size(), 2u);
  // A list the caller keeps is left with the refused parameter and those after it; the same call again
  // goes on from there, writing nothing twice but the refused one.
  bridge.writes.clear();
  std::vector<t_param> left = {enableCWMP, url, stun_client_wait_time};
  EXPECT_FALSE(helper.SaveToL2(true, left));
  EXPECT_EQ(left, (std::vector<t_param>{url, stun_client_wait_time}));
  bridge.refuse = t_param(-1);
  EXPECT_TRUE(helper.SaveToL2(true, left));
  EXPECT_TRUE(left.empty());
  ASSERT_EQ(bridge.writes.size(), 4u);
  EXPECT_EQ(bridge.writes[2].param, url);
  EXPECT_EQ(bridge.writes[3].param, stun_client_wait_time);
  // Without both images nothing is saved.
  TR069CFGHelper empty(nullptr, &bridge);
  EXPECT_FALSE(empty.LoadFromL2(a.data(), nullptr));
  EXPECT_FALSE(empty.SaveToL2(true, {url}));
}

TEST(TR069CFGHelperTest, PackageLoadAndSave) {
  ScratchDir dir;
  const std::string tmp = dir.file("tmp");
  fs::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  std::vector<uint8_t> a = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_A, kRev);
  std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K4_PARAMCONFIG_B, kRev);
  testsupport::TarBuilder tar;
  tar.Add("fw_upgrade.bin", "FIRMWARE")
      .Add("pkg/tr069cfg.bin", std::string(a.begin(), a.end()))
      .Add("tr069bcfg.bin", std::string(b.begin(), b.end()))
      .Add("hw_version.txt", "flags: x\n");
  std::ofstream(dir.file("in.tvk"), std::ios::binary) << tar.Finish();
  {
    CountingWindow window;
    TR069CFGHelper helper(&window, nullptr);
    ASSERT_TRUE(helper.LoadFromTVK(dir.file("in.tvk")));
    EXPECT_EQ(window.updates, 1);
    ASSERT_EQ(helper.ExtractedFiles().size(), 4u);
    // The two images' files are gone right after they were read; the others stay until the save.
    EXPECT_TRUE(fs::exists(helper.ExtractedFiles()[0]));
    EXPECT_FALSE(fs::exists(helper.ExtractedFiles()[1]));
    EXPECT_FALSE(fs::exists(helper.ExtractedFiles()[2]));
    ASSERT_TRUE(helper.GetCustomParam(url)->setS("http://pkg"));
    ASSERT_TRUE(helper.GetCustomParam(manufacturer_url)->setS("http://maker"));
    EXPECT_FALSE(helper.SaveToCastelor(dir.file("full.bin")));
    ASSERT_TRUE(helper.SaveToTVK(dir.file("out.tvk")));
    // The package's members by base name, in order, both images rewritten.
    TPrivateTempDir check;
    ASSERT_TRUE(check.Create());
    FILE* f = std::fopen(dir.file("out.tvk").c_str(), "rb");
    std::vector<tS_UntarMember> members;
    ASSERT_GT(untar(f, dir.file("out.tvk").c_str(), check.path(), &members), 0);
    std::fclose(f);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].name, "fw_upgrade.bin");
    EXPECT_EQ(members[1].name, "tr069cfg.bin");
    EXPECT_EQ(members[2].name, "tr069bcfg.bin");
    EXPECT_EQ(members[3].name, "hw_version.txt");
    EXPECT_EQ(testsupport::ReadFile(members[0].path), "FIRMWARE");
    ParamFlash savedA(FLASH_TYPE_K4_PARAMCONFIG_A, members[1].path);
    ParamFlash savedB(FLASH_TYPE_K4_PARAMCONFIG_B, members[2].path);
    EXPECT_TRUE(savedA.integrityCheck());
    std::vector<uint32_t> items = savedA.readParameterValue(url);
    EXPECT_EQ(std::string(items.begin(), items.begin() + 10), "http://pkg");
    items = savedB.readParameterValue(manufacturer_url);
    EXPECT_EQ(std::string(items.begin(), items.begin() + 12), "http://maker");
    // Every extracted file was deleted; a second save writes nothing and fails.
    for (const std::string& file : helper.ExtractedFiles()) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(helper.SaveToTVK(dir.file("again.tvk")));
    EXPECT_FALSE(fs::exists(dir.file("again.tvk")));
  }
  // A package without the B member leaves image B missing: its parameters unsupported, saves refused.
  std::ofstream(dir.file("onlyA.tvk"), std::ios::binary)
      << testsupport::TarBuilder().Add("tr069cfg.bin", std::string(a.begin(), a.end())).Finish();
  {
    TR069CFGHelper helper(nullptr, nullptr);
    EXPECT_TRUE(helper.LoadFromTVK(dir.file("onlyA.tvk")));
    EXPECT_TRUE(helper.GetCustomParam(url)->isSupported());
    EXPECT_FALSE(helper.GetCustomParam(manufacturer_url)->isSupported());
    EXPECT_FALSE(helper.SaveToTVK(dir.file("onlyA-out.tvk")));
    EXPECT_FALSE(fs::exists(dir.file("onlyA-out.tvk")));
  }
  // Not a package.
  std::ofstream(dir.file("junk.tvk"), std::ios::binary) << std::string(700, 'j');
  {
    TR069CFGHelper helper(nullptr, nullptr);
    EXPECT_FALSE(helper.LoadFromTVK(dir.file("junk.tvk")));
    EXPECT_FALSE(helper.GetCustomParam(url)->isSupported());
  }
  // Nothing extracted is left once the helpers are gone.
  EXPECT_TRUE(fs::is_empty(tmp));
  ::unsetenv("TMPDIR");
}

}  // namespace
