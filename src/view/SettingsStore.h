// SettingsStore: the program's settings file under the vendor and application names. A user file
// ($XDG_CONFIG_HOME or ~/.config, then /<vendor>/<application>.conf) kept at mode 0600 in a 0700
// folder, since it also holds device passwords; values missing there are read from the machine-wide
// file /etc/<vendor>/<application>.conf. Each object opens the store and writes it back when it goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

class wxFileConfig;

class SettingsStore {
 public:
  SettingsStore(const wxString& appName, const wxString& vendorName);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // True and the text when the value exists.
  bool Read(const wxString& key, wxString& value);
  bool Write(const wxString& key, const wxString& value);
  // Integers: false (and `value` unchanged) when the value is missing or not a number.
  bool Read(const wxString& key, long& value);
  bool Write(const wxString& key, long value);
  // The value names of a group ("/Dev"), in the file's order; the machine-wide file's included.
  std::vector<wxString> EntryNames(const wxString& group);
  // Removes a value from the user file; true when it existed.
  bool DeleteEntry(const wxString& key);

  const std::string& LocalPath() const { return m_localPath; }

  static std::string DefaultLocalPath(const std::string& appName, const std::string& vendorName);
  static std::string DefaultGlobalPath(const std::string& appName, const std::string& vendorName);

  // Test seam: the user and machine-wide files to open instead of the default ones ("" restores them).
  static void SetPathsForTesting(const std::string& localPath, const std::string& globalPath);

 private:
  std::string m_localPath;
  std::unique_ptr<wxFileConfig> m_config;
  bool m_written = false;
};
