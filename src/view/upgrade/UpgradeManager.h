// The firmware upgrade of one adapter: the manager picks the upgrader of the adapter's family, which
// lets the user choose the package or image, checks it, asks whether to keep the adapter's settings,
// starts the matching worker and shows a progress window until the worker has finished.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "UpgradeThreads.h"
#include "UpgradeUtils.h"

class IEngineWrapper;
class IDeploymentManager;
class wxWindow;

// What the upgrade works with: the engine bridge and the deployment manager (not owned).
struct tS_UpgradeEnv {
  IEngineWrapper* bridge = nullptr;
  IDeploymentManager* deployment = nullptr;
};

class IUpgrader {
 public:
  IUpgrader(const uint8_t (&mac)[6], const tS_UpgradeEnv& env);
  // Waits for the worker, then removes the unpacked package.
  virtual ~IUpgrader();
  IUpgrader(const IUpgrader&) = delete;
  IUpgrader& operator=(const IUpgrader&) = delete;

  // 0 when a file was chosen and the upgrade may go on; any other code ends the upgrade.
  virtual upgrade_utils::tE_ExitCode Init() = 0;
  // The result of the upgrade.
  virtual upgrade_utils::tE_ExitCode Run() = 0;

  // Yes: keep; No: do not keep; Cancel or closing the box: 2 with `keep` unchanged.
  upgrade_utils::tE_ExitCode doYouWantToMaintainSettings(bool& keep);
  // Shows the progress window until the worker has finished; the worker's exit code.
  upgrade_utils::tE_ExitCode displayProgressWindowWhileDownloadingFiles(const wxString& title);

  // The progress window's period and its warning; the text alternates with blanks of its length.
  static constexpr int kPulsePeriodMs = 500;
  static const char kDownloadWarning[];
  // Test seam: called after each pulse with the progress window and the text it shows.
  static std::function<void(wxWindow* progress, const wxString& text)> s_pulseObserver;

  const wxString& Path() const { return m_path; }
  const wxString& DisplayName() const { return m_displayName; }
  const wxArrayString& ExtractedFiles() const { return m_files; }

 protected:
  // Lets the user choose the file: 5 when the chip line cannot be read, 2 when cancelled, else 0.
  upgrade_utils::tE_ExitCode ChooseFile();
  // The adapter being upgraded is the authenticated one (false when that cannot be read).
  bool TargetIsAuthenticated();
  // Unpacks and checks the chosen package: 1 on failure.
  upgrade_utils::tE_ExitCode UnpackPackage();
  // Keeps and starts the worker: 5 when its thread does not start, else the progress window's result.
  upgrade_utils::tE_ExitCode StartAndWatch(std::unique_ptr<IUpgradeThread> worker, const wxString& title);

  uint8_t m_mac[6];
  IEngineWrapper* m_bridge;
  IDeploymentManager* m_deployment;
  std::unique_ptr<IUpgradeThread> m_worker;
  upgrade_utils::TExtractFolder m_folder;  // the package's private folder
  wxArrayString m_files;
  wxString m_path;
  wxString m_displayName;
};

class UpgraderK3 : public IUpgrader {
 public:
  using IUpgrader::IUpgrader;
  upgrade_utils::tE_ExitCode Init() override;
  upgrade_utils::tE_ExitCode Run() override;
};

class UpgraderK4 : public IUpgrader {
 public:
  using IUpgrader::IUpgrader;
  upgrade_utils::tE_ExitCode Init() override;
  upgrade_utils::tE_ExitCode Run() override;
  const std::string& SlaveMac() const { return m_slaveMac; }

 private:
  std::string m_slaveMac;  // the board's TR-069 entity
};

class UpgraderK7 : public IUpgrader {
 public:
  using IUpgrader::IUpgrader;
  upgrade_utils::tE_ExitCode Init() override;
  upgrade_utils::tE_ExitCode Run() override;

  // "hvt" and "flash_image" in the path.
  static bool isALinuxImageFile(const wxString& path);
  // The package against the adapter's chip line, release and firmware image kind: 0 or 4.
  upgrade_utils::tE_ExitCode CheckIsValidTVKForDeviceType(const wxString& path, wxArrayString& files);
  // Asks whether to go on when the package's release differs from the adapter's: 0 or 2.
  upgrade_utils::tE_ExitCode CheckChipVersion(const wxString& path);
};

class TUpgradeManager {
 public:
  enum tE_UpgraderKind { UPGRADER_NONE, UPGRADER_K3, UPGRADER_K4, UPGRADER_K7 };

  // Over the application environment's engine bridge and deployment manager.
  TUpgradeManager();
  // Over the given ones (tests).
  explicit TUpgradeManager(const tS_UpgradeEnv& env) : m_env(env) {}
  ~TUpgradeManager();
  TUpgradeManager(const TUpgradeManager&) = delete;
  TUpgradeManager& operator=(const TUpgradeManager&) = delete;

  // The whole upgrade of the adapter `mac`.
  upgrade_utils::tE_ExitCode Upgrade(const uint8_t (&mac)[6]);

  // The upgrader for the authenticated adapter, or none with the code that ends the upgrade (6, 18
  // or 8).
  static tE_UpgraderKind ChooseUpgrader(IEngineWrapper& bridge, upgrade_utils::tE_ExitCode& code);
  static std::unique_ptr<IUpgrader> MakeUpgrader(tE_UpgraderKind kind, const uint8_t (&mac)[6],
                                                 const tS_UpgradeEnv& env);

 private:
  tS_UpgradeEnv m_env;
  bool m_ownsEnv = false;
};
