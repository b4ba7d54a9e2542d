// AppEnv: the program-wide services every window reaches.
#include "AppEnv.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <wx/app.h>

#include "CEngineWrapper.h"
#include "DeploymentManager.h"
#include "StatusBarHelper.h"

AppEnv* AppEnv::s_instance = nullptr;
int AppEnv::s_users = 0;

AppEnv* AppEnv::GetInstance() {
  if (!s_instance) s_instance = new AppEnv();
  // Every call is counted, the creating one included, so each GetInstance needs one
  // ReleaseInstance. Two callers give a count of 2; the first release leaves 1, and the second
  // deletes the instance.
  ++s_users;
  return s_instance;
}

void AppEnv::ReleaseInstance() {
  --s_users;
  // Extra releases drop the count to zero or below. It is then reset to 0 and the pointer cleared,
  // so the next GetInstance builds a fresh instance.
  if (s_users <= 0) {
    delete s_instance;
    s_instance = nullptr;
    s_users = 0;
  }
}

AppEnv::~AppEnv() {
  // The wrapper goes first, because it was built with the deployment manager that is destroyed
  // next. Destroy runs only if this instance obtained that manager.
  delete m_engineWrapper;
  m_engineWrapper = nullptr;
  if (m_deploymentManager) DeploymentManager::Destroy();
  m_deploymentManager = nullptr;
  if (!m_tmpDir.empty()) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_tmpDir, ec);  // never follows links out of the folder
  }
}

IEngineWrapper* AppEnv::GetEngineWrapper() {
  if (!m_engineWrapper) m_engineWrapper = new CEngineWrapper(GetDeploymentManager());
  return m_engineWrapper;
}

StatusBarHelper* AppEnv::GetStatusBarHelper() {
  // Asked anew each time: the helper goes with the frame that made it, and a later frame makes its own.
  m_statusBarHelper = StatusBarHelper::GetInstance();
  return m_statusBarHelper;
}

DeploymentManager* AppEnv::GetDeploymentManager() {
  if (!m_deploymentManager) m_deploymentManager = DeploymentManager::GetInstance();
  return m_deploymentManager;
}

std::string AppEnv::GetAppName() {
  wxString name = wxTheApp ? wxTheApp->GetAppName() : wxString();
  if (name.empty()) name = "Corvanta";
  wxCharBuffer local = name.mb_str(wxConvLibc);
  // A conversion to the local character set that yields no data gives an empty string.
  return local.data() ? std::string(local.data()) : std::string();
}

wxString AppEnv::GetVendorName() {
  wxString vendor = wxTheApp ? wxTheApp->GetVendorName() : wxString();
  return vendor.empty() ? wxString("Halvetic") : vendor;
}

bool AppEnv::GetTmpPathDir(std::string& out) {
  // The folder is made once per instance and reused, then removed by the destructor. mkdtemp
  // rewrites the X's in place, hence the writable, terminated copy of the template.
  if (m_tmpDir.empty()) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "corvanta-XXXXXX").string();
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    // On failure m_tmpDir stays empty, so the next call tries again.
    if (!::mkdtemp(name.data())) return false;
    m_tmpDir = name.data();
  }
  out = m_tmpDir;
  return true;
}

// Always false, leaving the argument untouched.
bool AppEnv::GetMyUserName(std::string&) { return false; }
