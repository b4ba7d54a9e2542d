// DeploymentManager: where the program lives (program, resource and upgrade folders), the user mode,
// the edition (whether the full menus are on), and the settings of this subsystem: the temperature
// option and the enabled network interfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "core/StationRecords.h"

// The edition the program runs as; this system always runs as mode 0.
enum tE_UserMode : int { USER_MODE_DEFAULT = 0 };

// What the deployment manager needs of the engine: its host interfaces and discovery on them.
class IEngineNetAdapters {
 public:
  virtual ~IEngineNetAdapters() = default;
  virtual void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) = 0;
  // Every interface with that index.
  virtual void EnableNetworkAdapter(uint8_t index, bool on) = 0;
};

class IDeploymentManager {
 public:
  virtual void Init(const wxString& startPath) = 0;
  virtual void AppEngineStarted() = 0;
  virtual wxString GetResourcesDir() = 0;
  virtual void GetAppPath(wxFileName& path) = 0;
  virtual void GetAppPath(std::string& path) = 0;
  virtual tE_UserMode GetUserMode() = 0;
  // The full edition: the diagnostics, tools and customization menus on the menu bar.
  virtual bool GetFullMenus() = 0;
  virtual bool GetTempOpt() = 0;
  virtual void SetTempOpt(bool on) = 0;
  virtual void SaveNetAdapters() = 0;
  virtual wxString GetUpgradeDirectory() = 0;
  virtual void SetUpgradeDirectory(const wxString& folder) = 0;
  virtual ~IDeploymentManager() = default;
};

class DeploymentManager : public IDeploymentManager {
 public:
  static DeploymentManager* GetInstance();
  static void Destroy();

  // Program folder = wxFindAppPath(start path, working folder, "MYAPPDIR", "viewApp").
  void Init(const wxString& startPath) override;
  // Keeps the running engine and enables the interfaces saved in the settings.
  void AppEngineStarted() override;
  // The same with another engine (tests).
  void AppEngineStarted(IEngineNetAdapters* engine);
  // The executable's folder followed by "/res".
  wxString GetResourcesDir() override;
  void GetAppPath(wxFileName& path) override;
  void GetAppPath(std::string& path) override;
  tE_UserMode GetUserMode() override { return USER_MODE_DEFAULT; }
  // The settings value that turns the full menus on (see deployment::ParseFullMenus).
  static const char* const kFullMenusKey;
  // True when the command line asked for the full menus, or the settings value "FullMenus" does.
  bool GetFullMenus() override;
  // What the command line asked for; the application sets it at each start.
  void SetFullMenusRequested(bool on) { m_fullMenusRequested = on; }
  // True when "Temperature" exists and is exactly "TRUE".
  bool GetTempOpt() override;
  void SetTempOpt(bool on) override;
  // Writes "EnableAdapters" from the engine's interfaces; saved ones the engine does not list are kept.
  void SaveNetAdapters() override;
  // The user's home folder until a folder was set.
  wxString GetUpgradeDirectory() override;
  void SetUpgradeDirectory(const wxString& folder) override;

  // Reads a text value of the settings store; true when it exists.
  bool ReadVerInfo(const wxString& key, wxString& value);
  // Enables the interfaces listed in "EnableAdapters"; a malformed list enables none.
  void InitNetAdapters();

  static wxString wxFindAppPath(const wxString& startPath, const wxString& workingFolder, const wxString& variable,
                                const wxString& appName);

 private:
  DeploymentManager() = default;
  ~DeploymentManager() override = default;
  bool WriteValue(const wxString& key, const wxString& value);

  wxString m_appPath;
  IEngineNetAdapters* m_engine = nullptr;  // set by AppEngineStarted
  wxString m_upgradeDirectory;
  bool m_fullMenusRequested = false;
  std::unique_ptr<IEngineNetAdapters> m_runningEngine;  // the running engine's view, once started
};
