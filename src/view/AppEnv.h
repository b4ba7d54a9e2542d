// AppEnv: the application's environment. Owns the engine bridge and the deployment manager and hands
// out the status-bar helper and the menu-bar handler that the main frame makes.
#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

class DeploymentManager;
class IEngineWrapper;
class IMenuBarHandler;
class StatusBarHelper;

class AppEnv {
 public:
  // Creates the environment on first use; every call counts one more user.
  static AppEnv* GetInstance();
  // One user less; at 0 the environment goes (engine bridge deleted, deployment manager destroyed).
  static void ReleaseInstance();

  // Created on the first request.
  IEngineWrapper* GetEngineWrapper();
  // Fetched from the main frame's helper on request; null until the main frame has made it.
  StatusBarHelper* GetStatusBarHelper();
  DeploymentManager* GetDeploymentManager();
  // The handler the main frame registered (not owned); null until one is registered, and after the
  // registration is withdrawn with null.
  IMenuBarHandler* GetMenuBarHandler() { return m_menuBarHandler; }
  void SetMenuBarHandler(IMenuBarHandler* handler) { m_menuBarHandler = handler; }

  // The application's name in the local 8-bit character set ("Corvanta" before the application object
  // names itself).
  static std::string GetAppName();
  // The vendor name the settings are kept under.
  static wxString GetVendorName();

  // A private temporary folder of this run (mode 0700), made on the first call and removed with the
  // environment; false, and `out` unchanged, when it cannot be made.
  bool GetTmpPathDir(std::string& out);
  // Returns false and leaves `out` unchanged.
  bool GetMyUserName(std::string& out);

  virtual ~AppEnv();

 private:
  AppEnv() = default;

  IEngineWrapper* m_engineWrapper = nullptr;       // owned
  StatusBarHelper* m_statusBarHelper = nullptr;    // not owned
  IMenuBarHandler* m_menuBarHandler = nullptr;     // not owned
  DeploymentManager* m_deploymentManager = nullptr;  // destroyed with the environment
  std::string m_tmpDir;

  static AppEnv* s_instance;
  static int s_users;
};
