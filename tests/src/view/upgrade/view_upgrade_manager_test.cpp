// The upgrade decisions that need no window: which upgrader an adapter gets (or the code that ends
// the upgrade first), the TR-069 board upgrader's checks before its file dialog, the K7 package checks
// against the adapter, and the Linux image rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UpgradeManager.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "upgrade_scripted_engine.h"

namespace {

using upgradetest::ScriptedEngine;

// The target adapter's six-byte MAC, given to every manager and upgrader built in these tests.
const uint8_t kTarget[6] = {0x00, 0x13, 0xd7, 0x00, 0x00, 0x01};

// Each case edits a fresh scripted engine, then checks both the upgrader kind ChooseUpgrader
// returns and the exit code it writes through its out parameter.
TEST(ViewUpgradeManagerTest, UpgraderChoice) {
  struct Case {
    const char* what;
    std::function<void(ScriptedEngine&)> scene;
    TUpgradeManager::tE_UpgraderKind kind;
    int code;
  };
  const Case cases[] = {
      {"firmware kind unreadable", [](ScriptedEngine& e) { e.firmwareCode = 2; }, TUpgradeManager::UPGRADER_NONE, 6},
      {"versions unreadable", [](ScriptedEngine& e) { e.versioningCode = 2; }, TUpgradeManager::UPGRADER_NONE, 6},
      {"chip unreadable", [](ScriptedEngine& e) { e.chipCode = 2; }, TUpgradeManager::UPGRADER_NONE, 18},
      {"K7 board with external memory",
       [](ScriptedEngine& e) {
         // Same chip as the plain "K7" case's line, but with this versioning word the choice
         // becomes no upgrader with code 8 instead of UPGRADER_K7.
         e.chip = {2, 1, 8};
         e.versioning.word[1] = 0x80000002;
       },
       TUpgradeManager::UPGRADER_NONE, 8},
      {"TR-069 board", [](ScriptedEngine& e) { e.versioning.word[1] = 0x80000612; }, TUpgradeManager::UPGRADER_K4, 0},
      {"TR-069 board on mini firmware, K3 line",
       [](ScriptedEngine& e) {
         // On mini or backup firmware the TR-069 versioning word no longer yields UPGRADER_K4: the
         // choice falls back to the chip line, K3 with the engine's default chip here and K7 with
         // the {3, 2, 11} chip in the next case.
         e.versioning.word[1] = 0x80000A0A;
         e.firmware = engine_app::FIRMWARE_MINI_OR_BACKUP;
       },
       TUpgradeManager::UPGRADER_K3, 0},
      {"TR-069 board on mini firmware, K7 line",
       [](ScriptedEngine& e) {
         e.versioning.word[1] = 0x80000612;
         e.chip = {3, 2, 11};
         e.firmware = engine_app::FIRMWARE_MINI_OR_BACKUP;
       },
       TUpgradeManager::UPGRADER_K7, 0},
      {"K7", [](ScriptedEngine& e) { e.chip = {2, 0, 9}; }, TUpgradeManager::UPGRADER_K7, 0},
      {"K7F line", [](ScriptedEngine& e) { e.chip = {3, 2, 11}; }, TUpgradeManager::UPGRADER_K7, 0},
      {"K3", [](ScriptedEngine&) {}, TUpgradeManager::UPGRADER_K3, 0},
      {"older chip", [](ScriptedEngine& e) { e.chip = {0, 0, 1}; }, TUpgradeManager::UPGRADER_K3, 0},
  };
  // A new engine per case, so no scene setting carries over into the next case.
  for (const Case& c : cases) {
    ScriptedEngine engine;
    c.scene(engine);
    CEngineWrapper bridge(nullptr, &engine);
    // Seeded with a defined exit code so the comparison below always reads a set value, including
    // for cases where an upgrader is chosen.
    upgrade_utils::tE_ExitCode code = upgrade_utils::EXIT_LOCAL_UPGRADES_NOT_ALLOWED;
    EXPECT_EQ(TUpgradeManager::ChooseUpgrader(bridge, code), c.kind) << c.what;
    EXPECT_EQ(code, c.code) << c.what;
    if (c.kind == TUpgradeManager::UPGRADER_NONE) {
      // The whole upgrade ends with that code before any window.
      testsupport::ScratchDir dir;
      // Each failing case gets its own scratch folder for the deployment, discarded when the case
      // ends.
      upgradetest::FakeDeployment deployment(dir.path());
      TUpgradeManager manager(tS_UpgradeEnv{&bridge, &deployment});
      // The manager must return the same code ChooseUpgrader gave, and send no file.
      EXPECT_EQ(manager.Upgrade(kTarget), c.code) << c.what;
      EXPECT_TRUE(engine.SentFiles().empty());
    }
  }
}

// A bridge whose TR-069 entity MAC text comes back empty (no entity recorded).
class NoEntityBridge : public CEngineWrapper {
 public:
  using CEngineWrapper::CEngineWrapper;
  // Reports a successful read with empty text. This differs from slaveCode = 2, where the read
  // itself fails and Init gives 6.
  bool GetSlaveMACAddress(std::string& mac) override {
    mac.clear();
    return true;
  }
};

// UpgraderK4::Init runs its checks in order. The "power-line side and no entity" case gives 13,
// not 9, so the power-line check comes before the entity check.
TEST(ViewUpgradeManagerTest, TR069BoardChecksBeforeTheFileDialog) {
  struct Case {
    const char* what;
    std::function<void(ScriptedEngine&)> scene;
    bool noEntity;
    int code;
  };
  const Case cases[] = {
      {"discovery interface unreadable", [](ScriptedEngine& e) { e.discoveryCode = 2; }, false, 6},
      {"entity MAC unreadable", [](ScriptedEngine& e) { e.slaveCode = 2; }, false, 6},
      {"reached through its power-line side", [](ScriptedEngine& e) { e.discoveryIf = 3; }, false, 13},
      {"power-line side and no entity", [](ScriptedEngine& e) { e.discoveryIf = 3; }, true, 13},
      {"no entity", [](ScriptedEngine&) {}, true, 9},
      // Past the checks the file dialog first reads the chip line; unreadable, it gives 5.
      {"checks passed", [](ScriptedEngine& e) { e.chipCode = 2; }, false, 5},
  };
  for (const Case& c : cases) {
    ScriptedEngine engine;
    c.scene(engine);
    // The bridge type is picked per case, and only the no-entity cases use the override.
    std::unique_ptr<CEngineWrapper> bridge = c.noEntity ? std::make_unique<NoEntityBridge>(nullptr, &engine)
                                                        : std::make_unique<CEngineWrapper>(nullptr, &engine);
    testsupport::ScratchDir dir;
    upgradetest::FakeDeployment deployment(dir.path());
    UpgraderK4 upgrader(kTarget, tS_UpgradeEnv{bridge.get(), &deployment});
    EXPECT_EQ(upgrader.Init(), c.code) << c.what;
    // Only when every check passes is the entity MAC kept. Its expected value is lower-case,
    // colon-separated text.
    if (c.code == 5) {
      EXPECT_EQ(upgrader.SlaveMac(), "00:13:d7:0a:0b:0c");
    }
  }
}

// The package lambda rewrites the same k7.tvk for each case, so every case unpacks only its own
// archive.
TEST(ViewUpgradeManagerTest, K7PackageChecks) {
  testsupport::ScratchDir dir;
  auto package = [&](const std::string& fw, const std::string& hw) {
    testsupport::TarBuilder tar;
    tar.Add("paramconfig.bin", "P").Add(fw, "F").Add("bin_upgrade.bin", "M");
    // An empty hw text leaves out hw_version.txt, which the last case uses: with no chip
    // information the package is accepted even for another chip line.
    if (!hw.empty()) tar.Add("hw_version.txt", hw);
    const std::string path = dir.file("k7.tvk");
    FILE* f = std::fopen(path.c_str(), "wb");
    const std::string bytes = tar.Finish();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return wxString::FromUTF8(path.c_str());
  };
  const std::string k7a = "version name: 1: v_B0_\nflags: -DRELEASE_HVT9K7A\n";
  // A release A1 package for the K7F line. It is refused for the {3, 2, 11} adapter and accepted
  // for {3, 0, 11}, which differs only in its second field.
  const std::string k7fA1 = "version name: 1: v_A1_\nflags: -DRELEASE_HVT9K7F\n";
  struct Case {
    const char* what;
    engine_app::tS_ChipInfo adapter;
    engine_app::tE_FirmwareImageType image;
    std::string fw, hw;
    int code;
  };
  const Case cases[] = {
      {"matching single image", {2, 1, 8}, engine_app::FIRMWARE_IMAGE_SINGLE, "fw_upgrade.bin", k7a, 0},
      {"matching dual image", {2, 1, 8}, engine_app::FIRMWARE_IMAGE_DUAL, "fw_upgrade_DUAL.bin", k7a, 0},
      {"other chip line", {3, 2, 11}, engine_app::FIRMWARE_IMAGE_SINGLE, "fw_upgrade.bin", k7a, 4},
      {"A1 package for a K7F adapter of release 2", {3, 2, 11}, engine_app::FIRMWARE_IMAGE_SINGLE, "fw_upgrade.bin",
       k7fA1, 4},
      {"A1 package for a K7F adapter of release 0", {3, 0, 11}, engine_app::FIRMWARE_IMAGE_SINGLE, "fw_upgrade.bin",
       k7fA1, 0},
      {"dual package, single-image adapter", {2, 1, 8}, engine_app::FIRMWARE_IMAGE_SINGLE, "fw_upgrade_DUAL.bin", k7a, 4},
      {"single package, dual-image adapter", {2, 1, 8}, engine_app::FIRMWARE_IMAGE_DUAL, "fw_upgrade.bin", k7a, 4},
      {"no chip information in the package", {3, 2, 11}, engine_app::FIRMWARE_IMAGE_SINGLE, "fw_upgrade.bin", "", 0},
  };
  for (const Case& c : cases) {
    ScriptedEngine engine;
    engine.chip = c.adapter;
    engine.image = c.image;
    CEngineWrapper bridge(nullptr, &engine);
    upgradetest::FakeDeployment deployment(dir.path());
    UpgraderK7 upgrader(kTarget, tS_UpgradeEnv{&bridge, &deployment});
    const wxString path = package(c.fw, c.hw);
    // UnTarTVK fills files with the member names that the device-type check inspects, so a failed
    // extraction stops the case before the check runs.
    upgrade_utils::TExtractFolder folder;
    wxArrayString files;
    ASSERT_TRUE(upgrade_utils::UnTarTVK(path, folder, files));
    EXPECT_EQ(upgrader.CheckIsValidTVKForDeviceType(path, files), c.code) << c.what;
    // Equal releases ask nothing (no display needed).
    if (c.code == 0 && c.hw == k7a) {
      EXPECT_EQ(upgrader.CheckChipVersion(path), 0) << c.what;
    }
  }
}

// Paths must contain lower-case "hvt" and "flash_image". "hvt" may sit in a folder name and no
// extension is needed, while upper case and "copy_flash_image" without "hvt" are refused.
TEST(ViewUpgradeManagerTest, LinuxImageRule) {
  EXPECT_TRUE(UpgraderK7::isALinuxImageFile("/home/u/hvt_flash_image.bin"));
  EXPECT_TRUE(UpgraderK7::isALinuxImageFile("/hvt/x/flash_image"));
  EXPECT_FALSE(UpgraderK7::isALinuxImageFile("/home/u/copy_flash_image.bin"));
  EXPECT_FALSE(UpgraderK7::isALinuxImageFile("/home/u/HVT_FLASH_IMAGE.bin"));
  EXPECT_FALSE(UpgraderK7::isALinuxImageFile("/home/u/hvt_image.tvk"));
}

}  // namespace
