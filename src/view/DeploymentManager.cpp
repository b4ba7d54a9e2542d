// DeploymentManager: program folders, the settings of this subsystem and the saved interfaces.
#include "DeploymentManager.h"

#include <unistd.h>

#include <vector>

#include <wx/filefn.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "DeploymentRules.h"
#include "SettingsStore.h"
#include "interface/Engine.h"
#include "utils.h"

namespace {

// The single manager made by GetInstance; Destroy deletes it and resets it, so a later GetInstance
// builds a fresh one.
DeploymentManager* g_instance = nullptr;

// The running engine's host interfaces as the deployment manager sees them; nothing once the engine
// is gone (saving then keeps what was saved).
class EngineNetAdapters : public IEngineNetAdapters {
 public:
  // Engine::Current() is looked up on every call. When it returns null, `adapters` is left exactly
  // as passed.
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) override {
    if (engine_app::Engine* engine = engine_app::Engine::Current()) engine->GetNetworkAdapters(adapters);
  }
  // Does nothing when there is no current engine.
  void EnableNetworkAdapter(uint8_t index, bool on) override {
    if (engine_app::Engine* engine = engine_app::Engine::Current()) engine->EnableNetworkAdapter(index, on);
  }
};

// Resolves /proc/self/exe and cuts off the file name. For example, "/opt/x/bin/app" gives
// "/opt/x/bin", and a failed readlink gives "".
std::string ExecutableFolder() {
  std::vector<char> buffer(4096);
  // One byte is held back from the buffer, and the length comes from `n`, since readlink writes no
  // terminating zero.
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  std::string path(buffer.data(), static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  // With the program directly in "/", the slash is at 0 and the folder is "", so GetResourcesDir
  // yields "/res".
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

wxString AppName() { return utils::towxString(AppEnv::GetAppName()); }

}  // namespace

const char* const DeploymentManager::kFullMenusKey = "FullMenus";

// Made on first use and never recreated until Destroy runs.
DeploymentManager* DeploymentManager::GetInstance() {
  if (!g_instance) g_instance = new DeploymentManager();
  return g_instance;
}

// The destructor is private, so this is the only way to delete the instance. Callers holding the
// old pointer must not use it afterwards.
void DeploymentManager::Destroy() {
  delete g_instance;
  g_instance = nullptr;
}

// Converts to standard strings, applies deployment::FindAppPath, and converts back; an empty
// result stays empty.
wxString DeploymentManager::wxFindAppPath(const wxString& startPath, const wxString& workingFolder,
                                          const wxString& variable, const wxString& appName) {
  return utils::towxString(deployment::FindAppPath(utils::tostdString(startPath), utils::tostdString(workingFolder),
                                                   utils::tostdString(variable), utils::tostdString(appName)));
}

void DeploymentManager::Init(const wxString& startPath) {
  m_appPath = wxFindAppPath(startPath, wxGetCwd(), "MYAPPDIR", "viewApp");
}

// Replaces any earlier adapter object and points m_engine at the new one before InitNetAdapters
// needs it.
void DeploymentManager::AppEngineStarted() {
  m_runningEngine.reset(new EngineNetAdapters());
  AppEngineStarted(m_runningEngine.get());
}

// The test overload does not take ownership, so the caller must keep `engine` alive while the
// manager may use it.
void DeploymentManager::AppEngineStarted(IEngineNetAdapters* engine) {
  m_engine = engine;
  InitNetAdapters();
}

wxString DeploymentManager::GetResourcesDir() { return utils::towxString(ExecutableFolder()) + "/res"; }

void DeploymentManager::GetAppPath(wxFileName& path) { path = wxFileName(m_appPath, wxEmptyString); }

void DeploymentManager::GetAppPath(std::string& path) { path = utils::tostdString(m_appPath); }

// Each call opens the settings store anew under the application and vendor names.
bool DeploymentManager::ReadVerInfo(const wxString& key, wxString& value) {
  SettingsStore store(AppName(), AppEnv::GetVendorName());
  return store.Read(key, value);
}

bool DeploymentManager::WriteValue(const wxString& key, const wxString& value) {
  SettingsStore store(AppName(), AppEnv::GetVendorName());
  return store.Write(key, value);
}

// Any other stored text, or no value, reads as off.
bool DeploymentManager::GetTempOpt() {
  wxString value;
  return ReadVerInfo("Temperature", value) && value == "TRUE";
}

// A command-line request wins without reading the settings; otherwise the stored value must parse
// as on.
bool DeploymentManager::GetFullMenus() {
  if (m_fullMenusRequested) return true;
  wxString value;
  return ReadVerInfo(kFullMenusKey, value) && deployment::ParseFullMenus(utils::tostdString(value));
}

void DeploymentManager::SetTempOpt(bool on) { WriteValue("Temperature", on ? "TRUE" : "FALSE"); }

void DeploymentManager::SaveNetAdapters() {
  // Without an engine, the saved list is left untouched.
  if (!m_engine) return;  // no engine, nothing known to save
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  m_engine->GetNetworkAdapters(adapters);
  // Saved interfaces this run did not list (another interface named on the command line, a capture
  // that could not be opened) keep their saved state.
  wxString saved;
  // A missing value leaves `saved` empty, which parses as an empty list, so only the engine's
  // enabled interfaces get written.
  ReadVerInfo("EnableAdapters", saved);
  WriteValue("EnableAdapters",
             utils::towxString(deployment::MergeEnabledAdapters(utils::tostdString(saved), adapters)));
}

// Does nothing when the value is missing or malformed, or when no engine has been set. Only
// indices are enabled; nothing is disabled.
void DeploymentManager::InitNetAdapters() {
  wxString text;
  if (!ReadVerInfo("EnableAdapters", text)) return;
  std::vector<uint8_t> indices;
  if (!deployment::ParseEnabledAdapters(utils::tostdString(text), indices)) return;
  if (!m_engine) return;
  for (uint8_t index : indices) m_engine->EnableNetworkAdapter(index, true);
}

// An empty folder, including one set explicitly, falls back to the home folder on the next read.
wxString DeploymentManager::GetUpgradeDirectory() {
  if (m_upgradeDirectory.empty()) m_upgradeDirectory = wxGetHomeDir();
  return m_upgradeDirectory;
}

void DeploymentManager::SetUpgradeDirectory(const wxString& folder) { m_upgradeDirectory = folder; }
