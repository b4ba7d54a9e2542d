// SettingsStore: the settings file, opened per operation and written back with owner-only access.
#include "SettingsStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <wx/fileconf.h>

#include "utils.h"

namespace {

// These globals let a test choose the files for every later SettingsStore, and the mutex guards
// them because constructors may run on any thread.
std::mutex g_testPathsMutex;
std::string g_testLocalPath;
std::string g_testGlobalPath;
// Set only for a non-empty local path, so passing "" makes constructors fall back to the default
// files.
bool g_testPathsSet = false;

// Makes every missing folder of the path; the ones made here are private to the user.
void MakeFolders(const std::string& folder) {
  if (folder.empty()) return;
  // The walk starts at 1 so a leading '/' is not taken as an empty folder. For "/h/u/.config/V" it
  // makes "/h", "/h/u", "/h/u/.config" and "/h/u/.config/V". Existing folders keep their mode, and
  // any error other than EEXIST stops the walk.
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos == folder.size() || folder[pos] == '/') {
      std::string part = folder.substr(0, pos);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
  }
}

// A bare file name has no folder and gives "", which MakeFolders ignores.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string SettingsStore::DefaultLocalPath(const std::string& appName, const std::string& vendorName) {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is used only when absolute. For example, XDG_CONFIG_HOME=/x with vendor V and
  // app A gives /x/V/A.conf; with HOME unset, the base becomes "/.config".
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/" + vendorName + "/" + appName + ".conf";
}

std::string SettingsStore::DefaultGlobalPath(const std::string& appName, const std::string& vendorName) {
  return "/etc/" + vendorName + "/" + appName + ".conf";
}

void SettingsStore::SetPathsForTesting(const std::string& localPath, const std::string& globalPath) {
  std::lock_guard<std::mutex> lock(g_testPathsMutex);
  g_testLocalPath = localPath;
  g_testGlobalPath = globalPath;
  g_testPathsSet = !localPath.empty();
}

SettingsStore::SettingsStore(const wxString& appName, const wxString& vendorName) {
  std::string app = utils::tostdString(appName);
  std::string vendor = utils::tostdString(vendorName);
  std::string globalPath;
  {
    std::lock_guard<std::mutex> lock(g_testPathsMutex);
    if (g_testPathsSet) {
      m_localPath = g_testLocalPath;
      globalPath = g_testGlobalPath;
    }
  }
  // A test global path of "" leaves globalPath empty, so the style below drops the machine-wide
  // file and only the user file is read.
  if (m_localPath.empty()) {
    m_localPath = DefaultLocalPath(app, vendor);
    globalPath = DefaultGlobalPath(app, vendor);
  }
  long style = wxCONFIG_USE_LOCAL_FILE;
  if (!globalPath.empty()) style |= wxCONFIG_USE_GLOBAL_FILE;
  m_config.reset(new wxFileConfig(appName, vendorName, utils::towxString(m_localPath), utils::towxString(globalPath),
                                  style));
  m_config->SetUmask(0077);  // a new file is made with mode 0600
  // Values come back exactly as written: a saved password may well contain "$NAME" or "%NAME%".
  m_config->SetExpandEnvVars(false);
}

SettingsStore::~SettingsStore() {
  // Nothing is flushed unless a write or delete happened, so reading alone never creates folders
  // or a file. The folders are made before Flush so that it can create the file.
  if (!m_written) return;
  MakeFolders(FolderOf(m_localPath));
  m_config->Flush();
  // An older file made with wider access is narrowed too: it may hold device passwords.
  ::chmod(m_localPath.c_str(), 0600);
}

bool SettingsStore::Read(const wxString& key, wxString& value) { return m_config->Read(key, &value); }

bool SettingsStore::Write(const wxString& key, const wxString& value) {
  m_written = true;
  return m_config->Write(key, value);
}

bool SettingsStore::Read(const wxString& key, long& value) {
  // Reading into a temporary keeps the caller's `value` unchanged when the read fails.
  long read = 0;
  if (!m_config->Read(key, &read)) return false;
  value = read;
  return true;
}

bool SettingsStore::Write(const wxString& key, long value) {
  m_written = true;
  return m_config->Write(key, value);
}

std::vector<wxString> SettingsStore::EntryNames(const wxString& group) {
  std::vector<wxString> names;
  if (!m_config->HasGroup(group)) return names;
  // SetPath changes the current group for every later relative key, so the previous path is
  // restored before returning.
  const wxString previous = m_config->GetPath();
  m_config->SetPath(group);
  wxString name;
  long cookie = 0;
  for (bool more = m_config->GetFirstEntry(name, cookie); more; more = m_config->GetNextEntry(name, cookie))
    names.push_back(name);
  m_config->SetPath(previous);
  return names;
}

bool SettingsStore::DeleteEntry(const wxString& key) {
  // The existence check comes first so a missing key does not mark the store written. The second
  // argument false keeps a group that becomes empty.
  if (!m_config->HasEntry(key)) return false;
  m_written = true;
  return m_config->DeleteEntry(key, false);
}
