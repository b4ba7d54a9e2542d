// Deployment without a display: the program-folder search in each of its cases, the saved interface
// list in both directions, and the settings values against a temporary settings file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "DeploymentManager.h"
#include "DeploymentRules.h"
#include "SettingsStore.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is recorded together with whether the variable existed at all. This lets the
  // destructor tell unset apart from set-but-empty, a difference some tests depend on. A null
  // value unsets the variable.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Objects naming the same variable are destroyed in reverse order, so nested ones unwind to the
  // outermost old value.
  ~ScopedEnv() {
    if (m_had)
      ::setenv(m_name.c_str(), m_old.c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }

 private:
  std::string m_name, m_old;
  bool m_had = false;
};

// Parent folders are created first; the file needs to exist because the relative and PATH lookups
// look for the file itself.
void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

class ViewAppPathTest : public testing::Test {
 protected:
  testsupport::ScratchDir dir;
};

// The named variable takes precedence over an absolute start path and over a bare program name.
TEST_F(ViewAppPathTest, VariableWinsWhateverTheStartPath) {
  ScopedEnv var("CORVANTA_TEST_APPDIR", "/opt/somewhere");
  EXPECT_EQ(deployment::FindAppPath("/usr/bin/corvanta", "/home", "CORVANTA_TEST_APPDIR", "viewApp"),
            "/opt/somewhere");
  EXPECT_EQ(deployment::FindAppPath("corvanta", "", "CORVANTA_TEST_APPDIR", "viewApp"), "/opt/somewhere");
}

TEST_F(ViewAppPathTest, AbsoluteStartPathGivesItsFolder) {
  // A variable that is set but empty falls through to the start path's folder, as does an empty
  // variable name.
  ScopedEnv var("CORVANTA_TEST_APPDIR", "");  // set but empty counts as unset
  EXPECT_EQ(deployment::FindAppPath("/usr/lib/corvanta/corvanta", "/home", "CORVANTA_TEST_APPDIR", "viewApp"),
            "/usr/lib/corvanta");
  EXPECT_EQ(deployment::FindAppPath("/usr/lib/corvanta/corvanta", "/home", "", "viewApp"), "/usr/lib/corvanta");
}

// A start path containing a slash is resolved against the working folder. A trailing slash on that
// folder must not produce a doubled separator.
TEST_F(ViewAppPathTest, RelativeStartPathBelowTheWorkingFolder) {
  ScopedEnv var("CORVANTA_TEST_APPDIR", nullptr);
  Touch(dir.file("bin/corvanta"));
  EXPECT_EQ(deployment::FindAppPath("bin/corvanta", dir.path(), "CORVANTA_TEST_APPDIR", "viewApp"),
            dir.path() + "/bin");
  EXPECT_EQ(deployment::FindAppPath("bin/corvanta", dir.path() + "/", "CORVANTA_TEST_APPDIR", "viewApp"),
            dir.path() + "/bin");
}

// A bare name is searched along PATH in order. "first" comes earlier in PATH and is also the
// working folder, but it has no such file, so "second" is returned.
TEST_F(ViewAppPathTest, StartPathFoundThroughPath) {
  ScopedEnv var("CORVANTA_TEST_APPDIR", nullptr);
  Touch(dir.file("second/corvanta-test-prog"));
  fs::create_directories(dir.file("first"));
  ScopedEnv path("PATH", (dir.file("first") + ":" + dir.file("second") + ":/usr/bin").c_str());
  EXPECT_EQ(deployment::FindAppPath("corvanta-test-prog", dir.file("first"), "CORVANTA_TEST_APPDIR", "viewApp"),
            dir.file("second"));
}

TEST_F(ViewAppPathTest, NothingFoundGivesEmpty) {
  ScopedEnv var("CORVANTA_TEST_APPDIR", nullptr);
  ScopedEnv path("PATH", dir.path().c_str());
  EXPECT_EQ(deployment::FindAppPath("corvanta-nowhere", dir.path(), "CORVANTA_TEST_APPDIR", "viewApp"), "");
  EXPECT_EQ(deployment::FindAppPath("", "", "", "viewApp"), "");
}

// GetAppPath comes from MYAPPDIR in both forms, and the wxFileName form holds only the folder.
// Destroy resets the singleton so later tests begin with a fresh manager.
TEST_F(ViewAppPathTest, ManagerUsesMyAppDirAndGivesFolderNames) {
  ScopedEnv var("MYAPPDIR", "/opt/corvanta");
  DeploymentManager* dm = DeploymentManager::GetInstance();
  dm->Init("/usr/bin/corvanta");
  std::string path;
  dm->GetAppPath(path);
  EXPECT_EQ(path, "/opt/corvanta");
  wxFileName name;
  dm->GetAppPath(name);
  EXPECT_EQ(name.GetPath(), wxString("/opt/corvanta"));
  EXPECT_TRUE(name.GetFullName().empty());
  EXPECT_TRUE(dm->GetResourcesDir().EndsWith("/tests/res"));  // the executable's folder + "/res"
  EXPECT_EQ(dm->GetUserMode(), USER_MODE_DEFAULT);
  DeploymentManager::Destroy();
}

// The folder is taken from HOME on the first call and cached. Destroy drops both the cached and
// the set value. The next instance reads HOME again, and the outer ScopedEnv still holds the
// scratch folder there.
TEST_F(ViewAppPathTest, UpgradeFolderStartsAtHomeAndKeepsWhatIsSet) {
  ScopedEnv home("HOME", dir.path().c_str());
  DeploymentManager* dm = DeploymentManager::GetInstance();
  EXPECT_EQ(dm->GetUpgradeDirectory(), wxString(dir.path()));
  {
    ScopedEnv other("HOME", "/elsewhere");
    EXPECT_EQ(dm->GetUpgradeDirectory(), wxString(dir.path()));  // kept once taken
  }
  dm->SetUpgradeDirectory("/media/usb");
  EXPECT_EQ(dm->GetUpgradeDirectory(), wxString("/media/usb"));
  DeploymentManager::Destroy();
  EXPECT_NE(DeploymentManager::GetInstance()->GetUpgradeDirectory(), wxString("/media/usb"));
  DeploymentManager::Destroy();
}

// --- the "EnableAdapters" text

struct ParseCase {
  const char* text;
  bool ok;
  std::vector<uint8_t> indices;
};

class ViewEnableAdaptersParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ViewEnableAdaptersParseTest, Parses) {
  // The output starts as {99}. A failed parse must leave it unchanged, and a successful one must
  // replace it rather than append, since {1,3} is expected and not {99,1,3}.
  std::vector<uint8_t> indices = {99};
  EXPECT_EQ(deployment::ParseEnabledAdapters(GetParam().text, indices), GetParam().ok) << GetParam().text;
  if (GetParam().ok)
    EXPECT_EQ(indices, GetParam().indices) << GetParam().text;
  else
    EXPECT_EQ(indices, std::vector<uint8_t>{99});
}

// Each index must be followed by ';'. "1;3" keeps only 1, because the last field has no
// terminator. An empty field, a letter or a leading space fails, and 258 is 0x102, whose low byte
// is 2.
INSTANTIATE_TEST_SUITE_P(Cases, ViewEnableAdaptersParseTest,
                         testing::Values(ParseCase{"1;3;", true, {1, 3}}, ParseCase{"1;x;3;", false, {}},
                                         ParseCase{"1;3", true, {1}}, ParseCase{";", false, {}},
                                         ParseCase{"", true, {}}, ParseCase{"12;", true, {12}},
                                         ParseCase{"2a;", false, {}}, ParseCase{" 2;", false, {}},
                                         ParseCase{"258;", true, {2}},  // the low byte of the number
                                         ParseCase{"99999999999999999999;", false, {}}));

// Only enabled adapters are written, in vector order, each followed by ';'. When none are enabled
// the result is empty.
TEST(ViewEnableAdaptersFormatTest, EnabledIndicesInEngineOrder) {
  std::vector<engine_app::tS_NetworkAdapter> adapters(3);
  adapters[0].index = 2;
  adapters[0].enabled = true;
  adapters[1].index = 4;
  adapters[2].index = 5;
  adapters[2].enabled = true;
  EXPECT_EQ(deployment::FormatEnabledAdapters(adapters), "2;5;");
  adapters[0].enabled = adapters[2].enabled = false;
  EXPECT_EQ(deployment::FormatEnabledAdapters(adapters), "");
}

// --- settings values against a temporary settings file

class FakeAdapters : public IEngineNetAdapters {
 public:
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& out) override {
    out.insert(out.end(), adapters.begin(), adapters.end());
  }
  // Disabling is recorded as 1000 plus the index, so a single int list shows both which calls were
  // made and whether each turned an adapter on or off.
  void EnableNetworkAdapter(uint8_t index, bool on) override { enabled.push_back(on ? index : 1000 + index); }
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  std::vector<int> enabled;
};

// SetUp points the store at files in the scratch folder. TearDown clears those paths and destroys
// the manager, so each test reads its files anew.
class ViewSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    local = dir.file("user/Halvetic/Corvanta.conf");
    global = dir.file("etc/Corvanta.conf");
    SettingsStore::SetPathsForTesting(local, global);
  }
  void TearDown() override {
    SettingsStore::SetPathsForTesting("", "");
    DeploymentManager::Destroy();
  }
  void WriteLocal(const std::string& text) {
    fs::create_directories(fs::path(local).parent_path());
    std::ofstream(local) << text;
  }
  testsupport::ScratchDir dir;
  std::string local, global;
};

// With no file the option reads false. Only the exact upper-case value "TRUE" counts, while
// ReadVerInfo returns the raw stored text.
TEST_F(ViewSettingsTest, TemperatureOptionRoundTripAndExactMatch) {
  DeploymentManager* dm = DeploymentManager::GetInstance();
  EXPECT_FALSE(dm->GetTempOpt());  // no file, no value
  dm->SetTempOpt(true);
  EXPECT_TRUE(dm->GetTempOpt());
  EXPECT_NE(testsupport::ReadFile(local).find("Temperature=TRUE"), std::string::npos);
  dm->SetTempOpt(false);
  EXPECT_FALSE(dm->GetTempOpt());
  wxString value;
  ASSERT_TRUE(dm->ReadVerInfo("Temperature", value));
  EXPECT_EQ(value, wxString("FALSE"));

  WriteLocal("Temperature=true\n");
  EXPECT_FALSE(dm->GetTempOpt());  // lower case is not TRUE
  WriteLocal("Temperature=TRUEX\n");
  EXPECT_FALSE(dm->GetTempOpt());
  EXPECT_FALSE(dm->ReadVerInfo("NoSuchValue", value));
}

// The edition switch: the settings value in each of its spellings, and the command line's request,
// which turns the full menus on whatever the settings say.
TEST_F(ViewSettingsTest, FullMenusFromTheSettingsOrTheCommandLine) {
  struct Case {
    const char* settings;  // null: no value
    bool full;
  };
  // "1" and "true" in any case count, with surrounding spaces trimmed. "yes", "11" and an empty
  // value do not. For the null case a different key is written, so the file exists but has no
  // FullMenus value.
  const Case cases[] = {{nullptr, false}, {"1", true},     {"true", true},  {"TRUE", true}, {" True ", true},
                        {"0", false},     {"false", false}, {"yes", false}, {"", false},    {"11", false}};
  DeploymentManager* dm = DeploymentManager::GetInstance();
  for (const Case& c : cases) {
    WriteLocal(c.settings ? std::string("FullMenus=") + c.settings + "\n" : std::string("Temperature=TRUE\n"));
    dm->SetFullMenusRequested(false);
    EXPECT_EQ(dm->GetFullMenus(), c.full) << (c.settings ? c.settings : "(none)");
    dm->SetFullMenusRequested(true);
    EXPECT_TRUE(dm->GetFullMenus()) << (c.settings ? c.settings : "(none)");
  }
  dm->SetFullMenusRequested(false);
}

// The file must be 0600 and its folder 0700. Widening the file to 0644 by hand is undone by the
// next write.
TEST_F(ViewSettingsTest, FileIsPrivateToTheUser) {
  DeploymentManager::GetInstance()->SetTempOpt(true);
  struct stat st {};
  ASSERT_EQ(::stat(local.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(fs::path(local).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A file once made readable by others is narrowed at the next write.
  ::chmod(local.c_str(), 0644);
  DeploymentManager::GetInstance()->SetTempOpt(false);
  ASSERT_EQ(::stat(local.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The machine-wide file is read only when the user file lacks the value. Writing goes to the user
// file alone, so the machine-wide text stays unchanged.
TEST_F(ViewSettingsTest, MachineWideValuesAreReadWhenTheUserHasNone) {
  fs::create_directories(fs::path(global).parent_path());
  std::ofstream(global) << "Temperature=TRUE\nEnableAdapters=4;\n";
  DeploymentManager* dm = DeploymentManager::GetInstance();
  EXPECT_TRUE(dm->GetTempOpt());
  dm->SetTempOpt(false);  // the user's own value then wins
  EXPECT_FALSE(dm->GetTempOpt());
  EXPECT_NE(testsupport::ReadFile(global).find("Temperature=TRUE"), std::string::npos);
}

// Saved device passwords are free text: every value, in a new store object (a later program start),
// reads back byte for byte, whatever the environment holds.
TEST_F(ViewSettingsTest, ValuesReadBackExactlyAsWritten) {
  // HOME and a test variable are set, so any expansion of "$" or "%" references in the stored
  // values would change the text read back.
  ScopedEnv home("HOME", "/home/someone");
  ScopedEnv path("CORVANTA_TEST_VAR", "expanded");
  const std::vector<std::string> values = {
      "pa$HOME",          "${HOME}x",     "$CORVANTA_TEST_VAR", "%CORVANTA_TEST_VAR%", "a\\b\\$HOME",
      " leading space",   "trailing  ",   "quote\"inside",      "semi;colon#hash",     "=equals=",
      "\xc3\xa9t\xc3\xa9 $",  "$",            "100%",
  };
  {
    SettingsStore store("Corvanta", "Halvetic");
    // Keys differ only in the last field, "%02x" of the index, from 00 to 0c. The second store
    // object reads the file that the first one left behind.
    for (size_t i = 0; i < values.size(); ++i)
      ASSERT_TRUE(store.Write(wxString::Format("/Dev/00:11:22:33:44:%02x", static_cast<int>(i)),
                              wxString::FromUTF8(values[i].c_str())));
  }
  SettingsStore store("Corvanta", "Halvetic");
  for (size_t i = 0; i < values.size(); ++i) {
    wxString read;
    ASSERT_TRUE(store.Read(wxString::Format("/Dev/00:11:22:33:44:%02x", static_cast<int>(i)), read)) << values[i];
    EXPECT_EQ(std::string(read.ToUTF8()), values[i]);
  }
}

struct InitCase {
  const char* stored;  // null: no value at all
  std::vector<int> enabled;
};

class ViewInitNetAdaptersTest : public ViewSettingsTest, public testing::WithParamInterface<InitCase> {};

// The stored list is parsed when the engine starts, and each index is enabled in order. A
// malformed or missing list enables nothing, and "1;3" enables only 1.
TEST_P(ViewInitNetAdaptersTest, EnablesTheStoredIndices) {
  if (GetParam().stored) WriteLocal(std::string("EnableAdapters=") + GetParam().stored + "\n");
  FakeAdapters engine;
  DeploymentManager::GetInstance()->AppEngineStarted(&engine);
  EXPECT_EQ(engine.enabled, GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewInitNetAdaptersTest,
                         testing::Values(InitCase{"1;3;", {1, 3}}, InitCase{"1;x;3;", {}}, InitCase{"1;3", {1}},
                                         InitCase{";", {}}, InitCase{"", {}}, InitCase{nullptr, {}}));

// When every adapter is disabled, an empty value is still written; ReadVerInfo must find the key
// and return "".
TEST_F(ViewSettingsTest, SaveNetAdaptersWritesTheEnabledOnes) {
  FakeAdapters engine;
  engine.adapters.resize(3);
  engine.adapters[0].index = 2;
  engine.adapters[0].enabled = true;
  engine.adapters[1].index = 3;
  engine.adapters[2].index = 5;
  engine.adapters[2].enabled = true;
  DeploymentManager* dm = DeploymentManager::GetInstance();
  dm->AppEngineStarted(&engine);
  dm->SaveNetAdapters();
  wxString value;
  ASSERT_TRUE(dm->ReadVerInfo("EnableAdapters", value));
  EXPECT_EQ(value, wxString("2;5;"));

  for (auto& a : engine.adapters) a.enabled = false;
  dm->SaveNetAdapters();
  ASSERT_TRUE(dm->ReadVerInfo("EnableAdapters", value));
  EXPECT_EQ(value, wxString(""));
}

// The settings file before and after the shutdown's save, against what the engine of that run lists.
struct SaveCase {
  const char* name;
  const char* before;  // the whole file; null: no file
  std::vector<std::pair<int, bool>> listed;  // index and enabled flag of each interface the engine lists
  const char* after;  // the "EnableAdapters" line written
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class ViewSaveNetAdaptersTest : public ViewSettingsTest, public testing::WithParamInterface<SaveCase> {};

// Adapters the engine lists take the engine's flag, while unlisted saved indices are kept. Saved
// "1;2;3;" with adapter 2 listed as disabled gives "1;3;", and saved "1;3;" with 2 enabled gives
// "1;2;3;". A malformed saved list counts as empty.
TEST_P(ViewSaveNetAdaptersTest, KeepsWhatTheEngineDidNotList) {
  const SaveCase& c = GetParam();
  if (c.before) WriteLocal(c.before);
  FakeAdapters engine;
  for (const auto& l : c.listed) {
    engine_app::tS_NetworkAdapter a;
    a.index = static_cast<uint8_t>(l.first);
    a.enabled = l.second;
    engine.adapters.push_back(a);
  }
  DeploymentManager* dm = DeploymentManager::GetInstance();
  dm->AppEngineStarted(&engine);
  dm->SaveNetAdapters();
  const std::string file = testsupport::ReadFile(local);
  EXPECT_NE(file.find(std::string("EnableAdapters=") + c.after + "\n"), std::string::npos) << file;
  // Nothing else of the file is lost.
  if (c.before && std::string(c.before).find("Temperature=TRUE") != std::string::npos) {
    EXPECT_NE(file.find("Temperature=TRUE"), std::string::npos) << file;
  }
}

// The last argument names each generated test after its case, so a failure shows which file state
// was involved.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewSaveNetAdaptersTest,
    testing::Values(
        // Without the capture capability (or with a misspelt interface name) the engine lists nothing.
        SaveCase{"nothing_listed", "Temperature=TRUE\nEnableAdapters=1;2;3;\n", {}, "1;2;3;"},
        // Started for one named interface: only that one is listed.
        SaveCase{"one_named_listed_enabled", "EnableAdapters=1;2;3;\n", {{2, true}}, "1;2;3;"},
        SaveCase{"one_named_listed_disabled", "EnableAdapters=1;2;3;\n", {{2, false}}, "1;3;"},
        SaveCase{"one_named_newly_enabled", "EnableAdapters=1;3;\n", {{2, true}}, "1;2;3;"},
        // Every interface listed: the engine's flags decide.
        SaveCase{"all_listed", "EnableAdapters=1;2;\n", {{1, false}, {2, true}, {3, true}}, "2;3;"},
        SaveCase{"no_file", nullptr, {{2, true}, {5, true}}, "2;5;"},
        // A malformed saved list keeps nothing of it.
        SaveCase{"malformed_saved", "EnableAdapters=1;x;3;\n", {{2, true}}, "2;"},
        SaveCase{"nothing_at_all", "EnableAdapters=\n", {}, ""}),
    [](const testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.name); });

// Without XDG_CONFIG_HOME the user file goes under HOME/.config; with it, under that folder. The
// machine-wide file is always under /etc.
TEST(ViewSettingsPathTest, DefaultFileUnderVendorAndApplication) {
  ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
  ScopedEnv home("HOME", "/home/anna");
  EXPECT_EQ(SettingsStore::DefaultLocalPath("Corvanta", "Halvetic"), "/home/anna/.config/Halvetic/Corvanta.conf");
  ScopedEnv xdg2("XDG_CONFIG_HOME", "/cfg");
  EXPECT_EQ(SettingsStore::DefaultLocalPath("Corvanta", "Halvetic"), "/cfg/Halvetic/Corvanta.conf");
  EXPECT_EQ(SettingsStore::DefaultGlobalPath("Corvanta", "Halvetic"), "/etc/Halvetic/Corvanta.conf");
  EXPECT_EQ(AppEnv::GetAppName(), "Corvanta");
  EXPECT_EQ(AppEnv::GetVendorName(), wxString("Halvetic"));
}

// Each GetInstance counts as one user and each ReleaseInstance drops one. The private 0700
// temporary folder stays the same across calls and is removed only when the last user releases. A
// failed GetMyUserName leaves its output untouched.
TEST(ViewAppEnvTest, UserCountAndPrivateTemporaryFolder) {
  AppEnv* env = AppEnv::GetInstance();
  EXPECT_EQ(AppEnv::GetInstance(), env);
  EXPECT_EQ(env->GetStatusBarHelper(), nullptr);  // the main frame has not made it
  std::string tmp = "unchanged";
  EXPECT_FALSE(env->GetMyUserName(tmp));
  EXPECT_EQ(tmp, "unchanged");
  ASSERT_TRUE(env->GetTmpPathDir(tmp));
  struct stat st {};
  ASSERT_EQ(::stat(tmp.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string again;
  ASSERT_TRUE(env->GetTmpPathDir(again));
  EXPECT_EQ(again, tmp);
  EXPECT_NE(env->GetDeploymentManager(), nullptr);
  AppEnv::ReleaseInstance();
  EXPECT_TRUE(fs::exists(tmp));  // one user left
  AppEnv::ReleaseInstance();
  EXPECT_FALSE(fs::exists(tmp));  // removed with the environment
}

}  // namespace
