// Whole upgrades under a display against a scripted engine: the file dialog (cancelled, or a file
// chosen through the dialog hook), the keep-settings and chip-release questions answered through the
// hook, the progress window whose warning alternates with blanks at each pulse (kept as a screenshot),
// the K7 Linux image, and the package refused for the adapter without any question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/modalhook.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include "UpgradeManager.h"
#include "support/tar_builder.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "upgrade_dialogs.h"
#include "upgrade_scripted_engine.h"
#include "src/view/custom/paramflash_image_support.h"
#include "utils.h"

namespace {

namespace fs = std::filesystem;
using upgradetest::ScriptedEngine;

const uint8_t kTarget[6] = {0x00, 0x13, 0xd7, 0x00, 0x00, 0x01};

// Answers the upgrade's modal dialogs: the file dialog with `chosen` (cancelled when empty), every
// message box with the next of `answers` (Cancel when none is left); records what was shown.
using UpgradeDialogs = upgradetest::ScriptedDialogs;

// The folder kept screenshots go to: "artefacts" beside the test program.
std::string ArtefactDir() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? fs::path(std::string(self, size_t(n))).parent_path().string() : ".";
  dir += "/artefacts";
  fs::create_directories(dir);
  return dir;
}

class ViewUpgradeGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.file("tmp"));
    fs::create_directories(dir.file("home"));
    fs::create_directories(dir.file("packages"));
    ::setenv("TMPDIR", dir.file("tmp").c_str(), 1);
    ::setenv("HOME", dir.file("home").c_str(), 1);
    engine.memWord = 0x35080128;  // the standby fix is in place unless a test says otherwise
  }
  void TearDown() override {
    IUpgrader::s_pulseObserver = nullptr;
    // Nothing unpacked or copied is left behind (the toolkit keeps files of its own in the home folder).
    EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
    for (auto& e : fs::recursive_directory_iterator(dir.file("home")))
      EXPECT_NE(e.path().extension(), ".trunc") << e.path();
    ::unsetenv("TMPDIR");
  }

  wxString Package(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members) {
    testsupport::TarBuilder tar;
    for (const auto& m : members) tar.Add(m.first, m.second);
    const std::string path = dir.file("packages/" + name);
    const std::string bytes = tar.Finish();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return wxString::FromUTF8(path.c_str());
  }

  int Upgrade() {
    TUpgradeManager manager(tS_UpgradeEnv{&bridge, &deployment});
    return manager.Upgrade(kTarget);
  }

  testsupport::ScratchDir dir;
  ScriptedEngine engine;
  CEngineWrapper bridge{nullptr, &engine};
  upgradetest::FakeDeployment deployment{dir.path()};
  UpgradeDialogs dialogs;
};

// A sealed parameter image of the family and revision, as a package member.
std::string ParamImage(t_flash_type kind, uint32_t revision) {
  const std::vector<uint8_t> b = paramflashtest::BuildImage(kind, revision);
  return std::string(b.begin(), b.end());
}

const std::vector<std::pair<std::string, std::string>> kK3Package = {
    {"paramconfig.bin", ParamImage(FLASH_TYPE_K3_PARAMCONFIG, 33994)}, {"fw_upgrade.bin", "F"}, {"bin_upgrade.bin", "M"}};

// Without the kept settings a package's parameter image goes to the adapter as it is: one that is not a
// sound image of the adapter's family is refused before anything is sent.
TEST_F(ViewUpgradeGuiTest, AParameterImageOfAnotherFamilyIsRefusedWhenSettingsAreNotKept) {
  const std::vector<uint8_t> sound = paramflashtest::BuildImage(FLASH_TYPE_K3_PARAMCONFIG, 33994);
  std::vector<uint8_t> broken = sound;
  broken[100] ^= 0xFF;  // its data no longer matches the header's CRC
  const struct {
    const char* name;
    std::string image;
  } cases[] = {{"k7", ParamImage(FLASH_TYPE_K7_PARAMCONFIG, 12538)},
               {"unsealed", std::string(broken.begin(), broken.end())},
               {"onebyte", "P"}};
  for (const auto& c : cases) {
    dialogs.shown.clear();
    dialogs.chosen = Package(std::string(c.name) + ".tvk", {{"paramconfig.bin", c.image}, {"fw_upgrade.bin", "F"}, {"bin_upgrade.bin", "M"}});
    dialogs.answers = {wxID_NO};  // keep the settings: no
    EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_TVK_NOT_FOR_ADAPTER) << c.name;
    EXPECT_TRUE(engine.Calls().empty()) << c.name;  // no invalidation, no file
  }
  // The same K3 image goes.
  dialogs.chosen = Package("k3.tvk", kK3Package);
  dialogs.answers = {wxID_NO};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_DONE);
  EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"invalidate", "upgrade:2:paramconfig.bin",
                                                      "upgrade:1:bin_upgrade.bin", "upgrade:0:fw_upgrade.bin"}));
}

// The standby fix writes to the authenticated adapter: when another adapter than the one to upgrade
// is authenticated, the upgrade ends before it with nothing sent.
TEST_F(ViewUpgradeGuiTest, K7StandbyFixOnlyOnTheAdapterBeingUpgraded) {
  engine.chip = {2, 1, 9};  // HVTK7B: would need the fix
  engine.memWord = 0;
  const std::string mips = dir.file("mips_reset.bin");
  FILE* f = std::fopen(mips.c_str(), "wb");
  std::fputs("MIPS", f);
  std::fclose(f);
  const std::string image = dir.file("packages/hvt_flash_image.bin");
  f = std::fopen(image.c_str(), "wb");
  std::fputs("LINUX", f);
  std::fclose(f);
  dialogs.chosen = wxString::FromUTF8(image.c_str());
  engine.authMac[5] = 0x02;  // another adapter is logged in by the time the file is chosen
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  EXPECT_TRUE(engine.SentFiles().empty());
  EXPECT_TRUE(engine.Calls().empty());
}

TEST_F(ViewUpgradeGuiTest, FileDialogCancelledEndsWithTwo) {
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_CANCELLED);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const UpgradeDialogs::Shown& s = dialogs.shown[0];
  EXPECT_EQ(s.kind, "file");
  EXPECT_EQ(s.title, "Selecting Firmware upgrade file");
  EXPECT_EQ(s.wildcard, "Firmware upgrade files (*.tvk)|*.tvk");
  EXPECT_EQ(s.name, "filedlg");
  EXPECT_EQ(std::string(s.directory.utf8_str()), dir.path());
  EXPECT_TRUE(engine.SentFiles().empty());
  // A K7 adapter is offered every file (it can also take a Linux image).
  engine.chip = {2, 1, 8};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_CANCELLED);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].wildcard, "*.*");
  EXPECT_EQ(testsupport::WxAssertCount(), 0) << testsupport::LastWxAssert();
}

TEST_F(ViewUpgradeGuiTest, KeepSettingsQuestionCancelledStartsNoWorker) {
  dialogs.chosen = Package("pack.tvk", kK3Package);
  dialogs.answers = {wxID_CANCEL};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_CANCELLED);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  const UpgradeDialogs::Shown& q = dialogs.shown[1];
  EXPECT_EQ(q.kind, "message");
  EXPECT_EQ(q.title, "tvk: pack");
  EXPECT_EQ(q.message, "Do you want to maintain your current settings like\nadaptor's nickname or network configuration?\n");
  EXPECT_TRUE(q.style & wxYES_NO);
  EXPECT_TRUE(q.style & wxCANCEL);
  EXPECT_TRUE(q.style & wxICON_INFORMATION);
  EXPECT_TRUE(engine.Calls().empty() || engine.SentFiles().empty());
  EXPECT_EQ(std::string(deployment.GetUpgradeDirectory().utf8_str()), dir.file("packages"));
}

TEST_F(ViewUpgradeGuiTest, ProgressWindowBlinksUntilTheWorkerHasFinished) {
  dialogs.chosen = Package("pack.tvk", kK3Package);
  dialogs.answers = {wxID_NO};
  // The adapter takes the firmware image only after four pulses of the progress window.
  std::atomic<int> pulses{0};
  engine.onUpgrade = [&](const ScriptedEngine::Sent& s) {
    if (s.type != engine_app::UPGRADE_FIRMWARE_IMAGE) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pulses.load() < 4 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  std::vector<wxString> texts, titles;
  const std::string shot = ArtefactDir() + "/upgrade_progress.jpg";
  fs::remove(shot);
  wxSize size, clientSize;
  IUpgrader::s_pulseObserver = [&](wxWindow* progress, const wxString& text) {
    texts.push_back(text);
    titles.push_back(progress->GetLabel());
    size = progress->GetSize();
    if (texts.size() == 3) {
      // Taken again until the loaded display server painted the warning and the gauge.
      clientSize = progress->GetClientSize();
      testsupport::WaitForKeptFile(
          progress, shot, [&](const wxString& into) { utils::Screenshot(progress, into); },
          [](const wxImage& p) {
            int dark = 0;
            for (int y = 0; y < p.GetHeight(); ++y)
              for (int x = 0; x < p.GetWidth(); ++x) dark += p.GetRed(x, y) < 100;
            return dark > 50;
          });
    }
    ++pulses;
  };
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_DONE);
  ASSERT_GE(texts.size(), 4u);
  const wxString warning(IUpgrader::kDownloadWarning);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i], i % 2 == 0 ? warning : wxString(' ', warning.length())) << i;
    EXPECT_EQ(titles[i], "tvk: pack");
  }
  EXPECT_EQ(IUpgrader::kPulsePeriodMs, 500);
  EXPECT_GE(size.x, 435);  // opened at 435 x 130; the toolkit widens it to fit the warning
  // The screenshot holds the window's own drawing: its text and gauge, not one flat colour.
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(shot.c_str()), wxBITMAP_TYPE_JPEG));
  EXPECT_EQ(picture.GetSize(), clientSize);
  int dark = 0;
  for (int y = 0; y < picture.GetHeight(); ++y)
    for (int x = 0; x < picture.GetWidth(); ++x) dark += picture.GetRed(x, y) < 100;
  EXPECT_GT(dark, 50);
  EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"invalidate", "upgrade:2:paramconfig.bin",
                                                      "upgrade:1:bin_upgrade.bin", "upgrade:0:fw_upgrade.bin"}));
}

TEST_F(ViewUpgradeGuiTest, K7ChipReleaseQuestion) {
  engine.chip = {2, 0, 8};  // HVTK7A, release A1
  const std::vector<std::pair<std::string, std::string>> members = {
      {"paramconfig.bin", "P"},
      {"fw_upgrade.bin", "F"},
      {"bin_upgrade.bin", "M"},
      {"hw_version.txt", "version name: 2.1: v2_B0_x\nflags: -DRELEASE_HVT9K7A\n"}};
  dialogs.chosen = Package("k7b0.tvk", members);
  dialogs.answers = {wxID_NO};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_CANCELLED);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].title, "Information");
  EXPECT_EQ(dialogs.shown[1].message,
            "Your chip release version doesn't match the tvk file selected.\nDo you want to continue with the upgrade "
            "process?\n");
  EXPECT_TRUE(engine.SentFiles().empty());
  // Yes goes on to the keep-settings question.
  dialogs.shown.clear();
  dialogs.answers = {wxID_YES, wxID_CANCEL};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_CANCELLED);
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[2].title, "tvk: k7b0");
  // A dual package for single-image firmware: 4 without any question.
  dialogs.shown.clear();
  engine.chip = {2, 1, 8};
  dialogs.chosen = Package("dual.tvk", {{"paramconfig.bin", "P"}, {"fw_upgrade_DUAL.bin", "F"}, {"bin_upgrade.bin", "M"}});
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_TVK_NOT_FOR_ADAPTER);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  // A Linux image whose path lacks "hvt" is taken for a package: 1.
  dialogs.chosen = Package("copy_flash_image.bin", {});
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_TVK_EXTRACT_FAILED);
  EXPECT_TRUE(engine.SentFiles().empty());
}

// A K7 package is checked before the standby fix runs: a damaged one is named as the K3 names it, and
// a package refused or a question answered no leaves the adapter without the fix file.
TEST_F(ViewUpgradeGuiTest, K7PackageIsCheckedBeforeTheStandbyFix) {
  engine.chip = {2, 1, 9};  // HVTK7B: would need the fix, and "mips_reset.bin" is not there
  engine.memWord = 0;
  const std::string corrupt = dir.file("packages/corrupt.tvk");
  FILE* f = std::fopen(corrupt.c_str(), "wb");
  std::fputs("this is no tar archive", f);
  std::fclose(f);
  dialogs.chosen = wxString::FromUTF8(corrupt.c_str());
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_TVK_EXTRACT_FAILED);  // "Error: Cannot extract files from TVK package"
  EXPECT_TRUE(engine.Calls().empty());
  // A sound package whose keep-settings question is cancelled: no fix either.
  dialogs.chosen = Package("k7.tvk", {{"paramconfig.bin", "P"}, {"fw_upgrade.bin", "F"}, {"bin_upgrade.bin", "M"}});
  dialogs.answers = {wxID_CANCEL};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_CANCELLED);
  EXPECT_TRUE(engine.SentFiles().empty());
  // Answered, the fix runs before anything is sent: here it cannot be installed.
  dialogs.answers = {wxID_NO};
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_MIPS_RESET_DOWNLOAD_FAILED);
  EXPECT_TRUE(engine.SentFiles().empty());
}

TEST_F(ViewUpgradeGuiTest, K7LinuxImageAfterTheStandbyFix) {
  engine.chip = {2, 1, 9};  // HVTK7B: needs the standby fix first
  engine.memWord = 0;
  const std::string mips = dir.file("mips_reset.bin");
  FILE* f = std::fopen(mips.c_str(), "wb");
  std::fputs("MIPS", f);
  std::fclose(f);
  // The image is taken only once the progress window has pulsed (the worker may otherwise finish first).
  std::atomic<int> pulses{0};
  engine.onUpgrade = [&](const ScriptedEngine::Sent& s) {
    if (s.bytes == "MIPS") {
      engine.memWord = 0xAD0A0000;
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (pulses.load() < 1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  const std::string image = dir.file("packages/hvt_flash_image.bin");
  f = std::fopen(image.c_str(), "wb");
  std::fputs("LINUX", f);
  std::fclose(f);
  dialogs.chosen = wxString::FromUTF8(image.c_str());
  std::vector<wxString> titles;
  IUpgrader::s_pulseObserver = [&](wxWindow* progress, const wxString&) {
    titles.push_back(progress->GetLabel());
    ++pulses;
  };
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_DONE_15);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles[0], "bin: hvt_flash_image");
  const auto sent = engine.SentFiles();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes, "MIPS");  // the fix first
  EXPECT_EQ(sent[1].type, engine_app::UPGRADE_RAW);
  EXPECT_EQ(sent[1].bytes.size(), 2097152u);
  EXPECT_EQ(dialogs.shown.size(), 1u);  // no question for an image
  // The fix that does not take: 16 before anything else.
  engine.onUpgrade = nullptr;
  engine.memWord = 0;
  EXPECT_EQ(Upgrade(), upgrade_utils::EXIT_MIPS_RESET_DOWNLOAD_FAILED);
}

}  // namespace
