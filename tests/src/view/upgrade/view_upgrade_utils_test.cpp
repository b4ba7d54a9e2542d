// The package helpers of the upgrade: member typing, the validity and dual-image rules, the
// "hw_version.txt" reader, unpacking into a private folder under base names (extended headers never
// members, truncated members refused), the chip information of a package, and the sending order of a
// package against a scripted engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "UpgradeUtils.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "upgrade_scripted_engine.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TarBuilder;

wxArrayString Names(std::initializer_list<const char*> names) {
  wxArrayString out;
  for (const char* n : names) out.Add(wxString::FromUTF8(n));
  return out;
}

struct TypingCase {
  const char* name;
  int type;  // -1 untyped
};

TEST(ViewUpgradeUtilsTest, MemberTypingTakesTheFirstMatchingRule) {
  const TypingCase cases[] = {
      {"fw_upgrade.bin", 0},
      {"K7/fw_upgrade_DUAL.bin", 0},
      {"fw_upgrade_tr069slave.bin", 8},
      {"ETHBOOT_SLAVE_TR069_fw_upgrade.bin", 8},
      {"fw_upgrade_TR069SLAVE.bin", 0},  // case-sensitive
      {"fw_upgrade_paramconfig.bin", 0},  // "fw_upgrade" is tried first
      {"paramconfig.bin", 2},
      {"product_paramconfig_tr069cfg.bin", 2},  // "paramconfig" before "tr069cfg"
      {"bin_upgrade.bin", 1},
      {"tr069cfg.bin", 9},
      {"tr069bcfg.bin", 11},  // does not contain "tr069cfg"
      {"hw_version.txt", -1},
      {"FW_UPGRADE.bin", -1},
      {"", -1},
  };
  for (const TypingCase& c : cases) {
    auto type = static_cast<engine_app::UpgradeType>(77);
    const bool typed = upgrade_utils::UpgradeType(wxString::FromUTF8(c.name), type);
    EXPECT_EQ(typed, c.type >= 0) << c.name;
    EXPECT_EQ(static_cast<int>(type), c.type >= 0 ? c.type : 77) << c.name;
  }
}

TEST(ViewUpgradeUtilsTest, ValidityAndDualRules) {
  struct Case {
    wxArrayString names;
    bool valid;
    bool dual;
  };
  const Case cases[] = {
      {Names({"paramconfig.bin", "fw_upgrade.bin", "bin_upgrade.bin"}), true, false},
      {Names({"paramconfig.bin", "fw_upgrade_DUAL.bin", "bin_upgrade.bin"}), true, true},
      // A TR-069 image is not a firmware image, but it is the first "fw_upgrade" name for the dual rule.
      {Names({"fw_upgrade_tr069slave.bin", "bin_upgrade.bin", "paramconfig.bin"}), false, false},
      {Names({"fw_upgrade_tr069slave_DUAL.bin", "fw_upgrade.bin", "bin_upgrade.bin", "paramconfig.bin"}), true, true},
      // Only the first "fw_upgrade" name counts.
      {Names({"fw_upgrade.bin", "fw_upgrade_DUAL.bin", "bin_upgrade.bin", "paramconfig.bin"}), true, false},
      {Names({"fw_upgrade.bin", "bin_upgrade.bin"}), false, false},
      {Names({"fw_upgrade.bin", "paramconfig.bin"}), false, false},
      {Names({"paramconfig.bin", "bin_upgrade.bin", "hw_version.txt"}), false, false},
      {Names({}), false, false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(upgrade_utils::IsAValidTVKFile(cases[i].names), cases[i].valid) << i;
    EXPECT_EQ(upgrade_utils::IsFWDualImgTVK(cases[i].names), cases[i].dual) << i;
  }
}

TEST(ViewUpgradeUtilsTest, HwVersionLines) {
  struct Case {
    const char* text;
    bool found;
    uint32_t line, release, type;  // expected record, starting from {9, 9, 9}
  };
  const Case cases[] = {
      {"flags: -O2 -DRELEASE_HVT9K7A\n", true, 2, 9, 8},
      {"flags: -DRELEASE_HVT9K7F -DX\n", true, 3, 9, 11},
      {"flags: -DRELEASE_HVT9K7F -DRELEASE_HVT9K7A\n", true, 2, 9, 8},  // the K7A marker first
      {"\xEF\xBB\xBF" "flags: -DRELEASE_HVT9K7A\r\n", true, 2, 9, 8},  // byte-order mark, CR LF
      {"version name: 2.1: v2_B0_x\n", false, 9, 1, 9},
      {"version name: v2_B0_x\n", false, 9, 2, 9},  // the marker is looked for after the second ':'
      {"version name: 1: x_A1_y\n", false, 9, 0, 9},
      {"version name: 1: x_A1_y\nversion name: 1: x_B0_y\n", false, 9, 1, 9},  // the last one decides
      {"flags: -DRELEASE_HVT9K7A\nflags: -DNOTHING\n", true, 2, 9, 8},  // a line naming neither: no change
      {"flags: -DRELEASE_HVT9K7A\nflags: -DRELEASE_HVT9K7F\n", true, 3, 9, 11},
      {" flags: -DRELEASE_HVT9K7A\nFlags: -DRELEASE_HVT9K7A\n", false, 9, 9, 9},  // keys compared exactly
      {"flags -DRELEASE_HVT9K7A\n", false, 9, 9, 9},
      {"", false, 9, 9, 9},
  };
  for (const Case& c : cases) {
    engine_app::tS_ChipInfo info{9, 9, 9};
    EXPECT_EQ(upgrade_utils::ReadHwVersionText(c.text, info), c.found) << c.text;
    EXPECT_EQ(info.chip_line, c.line) << c.text;
    EXPECT_EQ(info.sub_value, c.release) << c.text;
    EXPECT_EQ(info.chip_type, c.type) << c.text;
  }
  // UTF-16 with its byte-order mark, both byte orders, and Latin-1 text that is not UTF-8.
  const std::string ascii = "version name: 1: v_A1_\nflags: -DRELEASE_HVT9K7F\n";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char ch : ascii) {
    le += ch, le += '\0';
    be += '\0', be += ch;
  }
  for (const std::string& text : {le, be, std::string("comment: caf\xE9\n") + ascii}) {
    engine_app::tS_ChipInfo info{9, 9, 9};
    EXPECT_TRUE(upgrade_utils::ReadHwVersionText(text, info));
    EXPECT_EQ(info.chip_line, 3u);
    EXPECT_EQ(info.sub_value, 0u);
    EXPECT_EQ(info.chip_type, 11u);
  }
}

class ViewUpgradePackageTest : public testing::Test {
 protected:
  wxString Package(const std::string& bytes, const std::string& name = "package.tvk") {
    const std::string path = dir.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return wxString::FromUTF8(path.c_str());
  }
  static std::string Str(const wxString& s) { return std::string(s.utf8_str()); }
  testsupport::ScratchDir dir;
};

TEST_F(ViewUpgradePackageTest, MembersLandUnderTheirBaseNamesInAPrivateFolder) {
  TarBuilder tar;
  tar.Add("x/y/paramconfig.bin", "P1")
      .Add("a/fw.bin", "first")
      .Add("dir/", "", '5')
      .Add("b/fw.bin", "second")
      .Add("link_fw_upgrade", "", '2', "/etc/passwd")
      .Add("bin_upgrade.bin", std::string(1500, 'M'));
  upgrade_utils::TExtractFolder folder;
  wxArrayString names;
  ASSERT_TRUE(upgrade_utils::UnTarTVK(Package(tar.Finish()), folder, names));
  // Folders and links are never listed (a link named like firmware is never sent).
  EXPECT_EQ(names, Names({"x/y/paramconfig.bin", "a/fw.bin", "b/fw.bin", "bin_upgrade.bin"}));
  const std::string root = folder.Path();
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(Str(upgrade_utils::GetImgFileFullPath(folder, "x/y/paramconfig.bin")), root + "/paramconfig.bin");
  EXPECT_EQ(testsupport::ReadFile(root + "/paramconfig.bin"), "P1");
  EXPECT_EQ(testsupport::ReadFile(root + "/fw.bin"), "second");  // the second overwrote the first
  EXPECT_EQ(testsupport::ReadFile(root + "/bin_upgrade.bin"), std::string(1500, 'M'));
  EXPECT_FALSE(fs::exists(root + "/link_fw_upgrade"));
  size_t files = 0;
  for (auto& e : fs::directory_iterator(root)) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);

  upgrade_utils::DeleteFiles(folder, names);
  EXPECT_FALSE(fs::exists(root));
  EXPECT_FALSE(folder.Exists());
}

TEST_F(ViewUpgradePackageTest, ExtendedHeadersAreNeverMembers) {
  TarBuilder tar;
  // A pax header whose own name holds "fw_upgrade", a pax path renaming the next member, a GNU long name.
  tar.bytes += TarBuilder::Header("PaxHeaders/fw_upgrade", 0, 'x');
  tar.Pax(TarBuilder::PaxRecord("path", "renamed_bin_upgrade.bin")).Add("short", "M");
  tar.LongName(std::string(150, 'd') + "/fw_upgrade.bin").Add("ignored", "F");
  tar.Add("paramconfig.bin", "P");
  upgrade_utils::TExtractFolder folder;
  wxArrayString names;
  ASSERT_TRUE(upgrade_utils::UnTarTVK(Package(tar.Finish()), folder, names));
  EXPECT_EQ(names, Names({"renamed_bin_upgrade.bin", (std::string(150, 'd') + "/fw_upgrade.bin").c_str(),
                          "paramconfig.bin"}));
  EXPECT_TRUE(upgrade_utils::IsAValidTVKFile(names));
  EXPECT_EQ(testsupport::ReadFile(folder.Path() + "/fw_upgrade.bin"), "F");
}

TEST_F(ViewUpgradePackageTest, DamagedPackagesFailAndListWhatWasTried) {
  const std::string good = TarBuilder().Add("paramconfig.bin", "P").bytes;
  // A member cut short: its data ends before its declared size.
  const std::string cut = good + TarBuilder::Header("fw_upgrade.bin", 4000, '0') + std::string(1024, 'F');
  std::string badsum = TarBuilder::Header("fw_upgrade.bin", 1);
  badsum[0] = 'g';  // the checksum no longer matches
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    wxArrayString names;
  };
  const Case cases[] = {
      {"member cut short", cut, false, Names({"paramconfig.bin", "fw_upgrade.bin"})},
      {"bad checksum after a member", good + TarBuilder::Padded(badsum), false, Names({"paramconfig.bin"})},
      {"climbing name", good + TarBuilder().Add("../fw_upgrade.bin", "F").Finish(), false, Names({"paramconfig.bin"})},
      {"not UTF-8", TarBuilder().Add("fw_upgrade\xff.bin", "F").Finish(), false, Names({})},
      {"empty file", "", true, Names({})},
      {"not an archive", std::string(2000, 'z'), true, Names({})},
      {"only the end records", TarBuilder().Finish(), true, Names({})},
  };
  for (const Case& c : cases) {
    upgrade_utils::TExtractFolder folder;
    wxArrayString names;
    EXPECT_EQ(upgrade_utils::UnTarTVK(Package(c.bytes), folder, names), c.ok) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
    const std::string root = folder.Path();
    upgrade_utils::DeleteFiles(folder, names);
    if (!root.empty()) {
      EXPECT_FALSE(fs::exists(root)) << c.what;
    }
  }
  // Eleven members are more than a package holds.
  TarBuilder many;
  for (int i = 0; i < 11; ++i) many.Add("m" + std::to_string(i), "x");
  upgrade_utils::TExtractFolder folder;
  wxArrayString names;
  EXPECT_FALSE(upgrade_utils::UnTarTVK(Package(many.Finish()), folder, names));
  // A package that does not exist.
  EXPECT_FALSE(upgrade_utils::UnTarTVK(wxString::FromUTF8(dir.file("missing.tvk").c_str()), folder, names));
}

TEST_F(ViewUpgradePackageTest, ChipInformationOfAPackage) {
  const std::string tmp = dir.file("tmp");
  fs::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);  // the private folders are made here
  struct Case {
    const char* what;
    std::string bytes;
    bool found;
    uint32_t release;
  };
  const std::string hw = "version name: 3.0: v3_B0_r\nflags: -DRELEASE_HVT9K7A\n";
  const Case cases[] = {
      {"at the root", TarBuilder().Add("fw_upgrade.bin", "F").Add("hw_version.txt", hw).Finish(), true, 1},
      {"not at the root", TarBuilder().Add("x/hw_version.txt", hw).Finish(), false, 9},
      // The root member is read even when a later one of the same base name replaced its file.
      {"root then nested", TarBuilder().Add("hw_version.txt", hw).Add("x/hw_version.txt", "flags: none\n").Finish(),
       true, 1},
      {"no release build", TarBuilder().Add("hw_version.txt", "version name: 1: _A1_\n").Finish(), false, 0},
      {"damaged", TarBuilder().Add("hw_version.txt", hw).bytes + TarBuilder::Header("x", 9000), false, 9},
      {"empty", "", false, 9},
  };
  for (const Case& c : cases) {
    engine_app::tS_ChipInfo info{9, 9, 9};
    EXPECT_EQ(upgrade_utils::GetChipInfoFromTVK(Package(c.bytes), info), c.found) << c.what;
    EXPECT_EQ(info.sub_value, c.release) << c.what;
    if (c.found) {
      EXPECT_EQ(info.chip_type, 8u) << c.what;
    }
  }
  // Nothing of these extractions is left behind.
  EXPECT_TRUE(fs::is_empty(tmp));
  ::unsetenv("TMPDIR");
}

TEST_F(ViewUpgradePackageTest, APackageIsSentFirmwareLast) {
  TarBuilder tar;
  tar.Add("paramconfig.bin", "P")
      .Add("fw_upgrade.bin", "F1")
      .Add("hw_version.txt", "h")
      .Add("bin_upgrade.bin", "M")
      .Add("fw_upgrade_tr069slave.bin", "S")
      .Add("fw_upgrade_second.bin", "F2")
      .Add("tr069cfg.bin", "C")
      .Add("tr069bcfg.bin", "B");
  upgrade_utils::TExtractFolder folder;
  wxArrayString names;
  ASSERT_TRUE(upgrade_utils::UnTarTVK(Package(tar.Finish()), folder, names));
  upgradetest::ScriptedEngine engine;
  CEngineWrapper bridge(nullptr, &engine);
  EXPECT_EQ(upgrade_utils::DownloadAllFilesExceptFirmwareMaster(bridge, folder, names), upgrade_utils::EXIT_DONE);
  EXPECT_EQ(upgrade_utils::DownloadFirmwareMaster(bridge, folder, names), upgrade_utils::EXIT_DONE);
  EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"upgrade:2:paramconfig.bin", "upgrade:1:bin_upgrade.bin",
                                                      "upgrade:8:fw_upgrade_tr069slave.bin", "upgrade:9:tr069cfg.bin",
                                                      "upgrade:11:tr069bcfg.bin", "upgrade:0:fw_upgrade.bin"}));
  EXPECT_EQ(engine.SentFiles().back().bytes, "F1");

  // A failure stops the walk at that member with 3; a list without firmware gives 5.
  upgradetest::ScriptedEngine failing;
  failing.upgradeCodes = {1, 2};
  CEngineWrapper failingBridge(nullptr, &failing);
  EXPECT_EQ(upgrade_utils::DownloadAllFilesExceptFirmwareMaster(failingBridge, folder, names),
            upgrade_utils::EXIT_SINGLE_IMAGE_DOWNLOAD_FAILED);
  EXPECT_EQ(failing.Calls().size(), 2u);
  EXPECT_EQ(upgrade_utils::DownloadFirmwareMaster(failingBridge, folder, Names({"paramconfig.bin"})),
            upgrade_utils::EXIT_UPGRADE_NOT_FINISHED);
  // A raw file is sent from its own path.
  EXPECT_EQ(upgrade_utils::DownloadFile(bridge, nullptr, engine_app::UPGRADE_RAW,
                                        wxString::FromUTF8((folder.Path() + "/fw_upgrade.bin").c_str())),
            upgrade_utils::EXIT_DONE);
  EXPECT_EQ(engine.SentFiles().back().type, 13);
  EXPECT_EQ(engine.SentFiles().back().bytes, "F1");
}

}  // namespace
