// Saved device passwords against a temporary settings file: what reaches the group "/Dev" in each
// persistence mode, MAC-derived passwords never, refused ones leaving memory only, moving an entry to a
// new MAC, clearing, and the two settings read on every call with the machine-wide file behind them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "PersistenceHelper.h"
#include "SettingsStore.h"
#include "support/test_paths.h"
#include "utils.h"

namespace {

namespace fs = std::filesystem;

const char kMacText[] = "00:1a:2b:3c:4d:5e";

class ViewPersistenceTest : public testing::Test {
 protected:
  void SetUp() override {
    local = dir.file("user/Halvetic/Corvanta.conf");
    global = dir.file("etc/Corvanta.conf");
    SettingsStore::SetPathsForTesting(local, global);
  }
  void TearDown() override {
    PersistenceHelper::Destroy();
    SettingsStore::SetPathsForTesting("", "");
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
  // The stored text of a value, or "<none>".
  std::string Stored(const std::string& key) {
    SettingsStore store("Corvanta", "Halvetic");
    wxString value;
    return store.Read(utils::towxString(key), value) ? utils::tostdString(value) : std::string("<none>");
  }
  void SetMode(long mode) {
    SettingsStore store("Corvanta", "Halvetic");
    store.Write("pers_mode", mode);
  }
  // Ends this run (writing back) and starts the next one.
  PersistenceHelper* Restart() {
    PersistenceHelper::Destroy();
    return PersistenceHelper::GetInstance();
  }
  testsupport::ScratchDir dir;
  std::string local, global;
};

TEST_F(ViewPersistenceTest, WhatReachesTheFileByMode) {
  struct Case {
    long mode;
    bool written;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.mode);
    PersistenceHelper* p = PersistenceHelper::GetInstance();
    p->Clear();
    SetMode(c.mode);
    p->SaveDPWinMemory(kMacText, "typed-and-it-worked", false);
    p->SaveDPWinMemory("00:1a:2b:3c:4d:5f", "derived-from-the-mac", true);
    p = Restart();
    EXPECT_EQ(Stored(std::string("/Dev/") + kMacText), c.written ? "typed-and-it-worked" : "<none>");
    EXPECT_EQ(Stored("/Dev/00:1a:2b:3c:4d:5f"), "<none>");  // MAC-derived: never in the file
    std::string dpw;
    EXPECT_EQ(p->GetDPW(kMacText, dpw), c.written);
    EXPECT_FALSE(p->GetDPW("00:1a:2b:3c:4d:5f", dpw));
  }
  // The file holds passwords in clear text: owner access only.
  struct stat st;
  ASSERT_EQ(::stat(local.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ViewPersistenceTest, RefusedSavedPasswordLeavesMemoryButStaysInTheFile) {
  WriteFile(local, "[Dev]\n00\\:1a\\:2b\\:3c\\:4d\\:5e=saved-earlier\n");
  PersistenceHelper* p = PersistenceHelper::GetInstance();
  std::string dpw;
  ASSERT_TRUE(p->GetDPW(kMacText, dpw));
  EXPECT_EQ(dpw, "saved-earlier");
  p->DeleteDPWinMemory(kMacText);  // what a refused login does
  EXPECT_FALSE(p->GetDPW(kMacText, dpw));
  p = Restart();
  EXPECT_EQ(Stored(std::string("/Dev/") + kMacText), "saved-earlier");
  ASSERT_TRUE(p->GetDPW(kMacText, dpw));  // loaded again at the next start
  EXPECT_EQ(dpw, "saved-earlier");
}

TEST_F(ViewPersistenceTest, SaveInfoReplacesOnlyWhatDiffers) {
  WriteFile(local, "[Dev]\n00\\:00\\:00\\:00\\:00\\:01=Same\n00\\:00\\:00\\:00\\:00\\:02=old\n");
  PersistenceHelper* p = PersistenceHelper::GetInstance();
  p->SaveDPWinMemory("00:00:00:00:00:01", "Same", false);
  p->SaveDPWinMemory("00:00:00:00:00:02", "OLD", false);  // case counts
  p->SaveDPWinMemory("00:00:00:00:00:03", "new \xC3\xA9 = ; # \"quoted\"", false);
  p->SaveInfo();
  EXPECT_EQ(Stored("/Dev/00:00:00:00:00:01"), "Same");
  EXPECT_EQ(Stored("/Dev/00:00:00:00:00:02"), "OLD");
  EXPECT_EQ(Stored("/Dev/00:00:00:00:00:03"), "new \xC3\xA9 = ; # \"quoted\"");
  // The MAC texts come back as the same value names.
  p = Restart();
  std::map<std::string, std::string> all;
  p->GetDPWs(all);
  EXPECT_EQ(all, (std::map<std::string, std::string>{{"00:00:00:00:00:01", "Same"},
                                                      {"00:00:00:00:00:02", "OLD"},
                                                      {"00:00:00:00:00:03", "new \xC3\xA9 = ; # \"quoted\""}}));
}

TEST_F(ViewPersistenceTest, MemoryEntriesKeepTheirFlagAndGetDPWsKeepsTheCallersEntries) {
  PersistenceHelper* p = PersistenceHelper::GetInstance();
  p->SaveDPWinMemory(kMacText, "derived", true);
  p->SaveDPWinMemory(kMacText, "typed-later", false);  // the password changes, the flag stays
  p->SaveInfo();
  EXPECT_EQ(Stored(std::string("/Dev/") + kMacText), "<none>");
  std::map<std::string, std::string> all{{kMacText, "caller's"}, {"ff:ff:ff:ff:ff:ff", "other"}};
  p->GetDPWs(all);
  EXPECT_EQ(all[kMacText], "caller's");
  EXPECT_EQ(all.size(), 2u);
  all.clear();
  p->GetDPWs(all);
  EXPECT_EQ(all[kMacText], "typed-later");
}

TEST_F(ViewPersistenceTest, ChangeMacMovesTheEntryAndDropsTheOldValue) {
  WriteFile(local, "[Dev]\n00\\:1a\\:2b\\:3c\\:4d\\:5e=moving\n00\\:00\\:00\\:00\\:00\\:09=stays\n");
  PersistenceHelper* p = PersistenceHelper::GetInstance();
  const unsigned char oldMac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  const unsigned char newMac[6] = {0x02, 0x1A, 0x2B, 0x3C, 0x4D, 0x5F};
  const unsigned char unknown[6] = {0x02, 0, 0, 0, 0, 0x77};
  p->ChangeMAC(unknown, newMac);  // no entry: nothing changes
  std::string dpw;
  EXPECT_FALSE(p->GetDPW("02:1a:2b:3c:4d:5f", dpw));
  EXPECT_EQ(Stored(std::string("/Dev/") + kMacText), "moving");

  p->ChangeMAC(oldMac, newMac);
  EXPECT_FALSE(p->GetDPW(kMacText, dpw));
  ASSERT_TRUE(p->GetDPW("02:1a:2b:3c:4d:5f", dpw));
  EXPECT_EQ(dpw, "moving");
  EXPECT_EQ(Stored(std::string("/Dev/") + kMacText), "<none>");
  EXPECT_EQ(Stored("/Dev/02:1a:2b:3c:4d:5f"), "<none>");  // written by the next SaveInfo
  EXPECT_EQ(Stored("/Dev/00:00:00:00:00:09"), "stays");
  p->SaveInfo();
  EXPECT_EQ(Stored("/Dev/02:1a:2b:3c:4d:5f"), "moving");
}

TEST_F(ViewPersistenceTest, ClearEmptiesMemoryAndTheGroup) {
  WriteFile(local, "pers_mode=0\n[Dev]\n00\\:00\\:00\\:00\\:00\\:01=a\n00\\:00\\:00\\:00\\:00\\:02=b\n");
  PersistenceHelper* p = PersistenceHelper::GetInstance();
  p->SaveDPWinMemory("00:00:00:00:00:03", "c", false);
  p->Clear();
  std::map<std::string, std::string> all;
  p->GetDPWs(all);
  EXPECT_TRUE(all.empty());
  EXPECT_EQ(Stored("/Dev/00:00:00:00:00:01"), "<none>");
  EXPECT_EQ(Stored("/Dev/00:00:00:00:00:02"), "<none>");
  EXPECT_EQ(Stored("pers_mode"), "0");  // other settings stay
  p = Restart();
  all.clear();
  p->GetDPWs(all);
  EXPECT_TRUE(all.empty());
}

TEST_F(ViewPersistenceTest, ModeAndGuessLevelReadOnEveryCallWithTheMachineWideFileBehind) {
  PersistenceHelper* p = PersistenceHelper::GetInstance();
  EXPECT_EQ(p->GetLevel(), 0);  // no files: 0
  EXPECT_EQ(p->GetDPWGuessLevel(), 0);
  WriteFile(global, "pers_mode=1\nguess_level=3\n[Dev]\n00\\:00\\:00\\:00\\:00\\:0a=from-the-machine\n");
  EXPECT_EQ(p->GetLevel(), 1);
  EXPECT_EQ(p->GetDPWGuessLevel(), 3);
  WriteFile(local, "pers_mode=2\nguess_level=two\n[Dev]\n00\\:00\\:00\\:00\\:00\\:0b=\n");
  EXPECT_EQ(p->GetLevel(), 2);           // the user's file first
  EXPECT_EQ(p->GetDPWGuessLevel(), 0);   // not a number: 0
  p = Restart();
  std::map<std::string, std::string> all;
  p->GetDPWs(all);
  // The machine-wide password is loaded; the empty value is not.
  EXPECT_EQ(all, (std::map<std::string, std::string>{{"00:00:00:00:00:0a", "from-the-machine"}}));
}

}  // namespace
