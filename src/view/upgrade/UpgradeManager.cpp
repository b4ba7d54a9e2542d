// The upgrade manager, the upgraders of the three families, the keep-settings question and the
// progress window.
#include "UpgradeManager.h"

#include <cstring>

#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BoxParent.h"
#include "DeploymentManager.h"
#include "IEngineWrapper.h"
#include "common_ui.h"

using upgrade_utils::tE_ExitCode;

// Takes the engine bridge and deployment manager from the application environment and sets
// m_ownsEnv, so the destructor hands back this use of the instance.
TUpgradeManager::TUpgradeManager() : m_ownsEnv(true) {
  AppEnv* app = AppEnv::GetInstance();  // one more user of the environment while the manager lives
  m_env.bridge = app->GetEngineWrapper();
  m_env.deployment = app->GetDeploymentManager();
}

TUpgradeManager::~TUpgradeManager() {
  // Releases the environment only when m_ownsEnv is set, pairing with the GetInstance in the
  // default constructor.
  if (m_ownsEnv) AppEnv::ReleaseInstance();
}

// ---- IUpgrader -------------------------------------------------------------------------------------------

const char IUpgrader::kDownloadWarning[] =
    "Downloading files... Please, don't remove neither the ethernet cable or power supply";
// When set, called on every pulse of the progress window with the dialog and the text just shown.
std::function<void(wxWindow*, const wxString&)> IUpgrader::s_pulseObserver;

// Keeps its own copy of the adapter's six-byte MAC; TargetIsAuthenticated and the upgrade threads
// compare against or use this copy.
IUpgrader::IUpgrader(const uint8_t (&mac)[6], const tS_UpgradeEnv& env)
    : m_bridge(env.bridge), m_deployment(env.deployment) {
  std::memcpy(m_mac, mac, 6);
}

IUpgrader::~IUpgrader() {
  m_worker.reset();  // joins the thread before the files it sends go
  // Removes the extracted package folder and files only once the worker is gone.
  upgrade_utils::DeleteFiles(m_folder, m_files);
}

// The dialog returns false only when the chip line cannot be read (EXIT_UPGRADE_NOT_FINISHED); a
// dismissed dialog leaves m_path untouched, so an empty path gives EXIT_CANCELLED.
tE_ExitCode IUpgrader::ChooseFile() {
  m_files.Clear();
  if (!upgrade_utils::UserSelectUpgradeFile(*m_bridge, *m_deployment, m_path, m_displayName))
    return upgrade_utils::EXIT_UPGRADE_NOT_FINISHED;
  return m_path.empty() ? upgrade_utils::EXIT_CANCELLED : upgrade_utils::EXIT_DONE;
}

tE_ExitCode IUpgrader::UnpackPackage() {
  // Either the archive does not unpack or its files do not make a valid TVK package; both are
  // reported as an extraction failure.
  if (!upgrade_utils::UnTarTVK(m_path, m_folder, m_files) || !upgrade_utils::IsAValidTVKFile(m_files))
    return upgrade_utils::EXIT_TVK_EXTRACT_FAILED;
  return upgrade_utils::EXIT_DONE;
}

// The worker is stored before Start, so the destructor still resets it when Start fails; a failed
// start returns EXIT_UPGRADE_NOT_FINISHED and no progress window is shown.
tE_ExitCode IUpgrader::StartAndWatch(std::unique_ptr<IUpgradeThread> worker, const wxString& title) {
  m_worker = std::move(worker);
  if (!m_worker->Start()) return upgrade_utils::EXIT_UPGRADE_NOT_FINISHED;
  return displayProgressWindowWhileDownloadingFiles(title);
}

tE_ExitCode IUpgrader::doYouWantToMaintainSettings(bool& keep) {
  wxMessageDialog dialog(box_parent::For(),
                         wxString("Do you want to maintain your current settings like\n") +
                             "adaptor's nickname or network configuration?\n",
                         "tvk: " + m_displayName, wxYES_NO | wxCANCEL | wxICON_INFORMATION);
  // Yes sets keep to true and No sets it to false; Cancel or closing the box gives EXIT_CANCELLED
  // and leaves keep unchanged.
  switch (dialog.ShowModal()) {
    case wxID_YES:
      keep = true;
      return upgrade_utils::EXIT_DONE;
    case wxID_NO:
      keep = false;
      return upgrade_utils::EXIT_DONE;
    default:
      return upgrade_utils::EXIT_CANCELLED;
  }
}

tE_ExitCode IUpgrader::displayProgressWindowWhileDownloadingFiles(const wxString& title) {
  const wxString warning(kDownloadWarning);
  // Spaces as many as the warning's characters, so alternating the two makes the warning blink in
  // place.
  const wxString blanks(' ', warning.length());
  wxProgressDialog progress(title, "Downloading files", 100, box_parent::For(),
                            wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH);
  progress.SetSize(435, 130);
  progress.Centre();
  bool showWarning = false;
  // Polls the worker on this thread, pulsing and sleeping kPulsePeriodMs per pass, until its
  // status is STATUS_FINISHED; the window has no cancel button.
  while (m_worker->Status() != IUpgradeThread::STATUS_FINISHED) {
    showWarning = !showWarning;  // the first pass shows the warning, the next the blanks
    const wxString& text = showWarning ? warning : blanks;
    progress.Pulse(text);
    if (s_pulseObserver) s_pulseObserver(&progress, text);
    wxMilliSleep(kPulsePeriodMs);
  }
  // The worker's integer exit code is taken as the upgrade's exit code.
  return static_cast<tE_ExitCode>(m_worker->ExitCode());
}

// ---- UpgraderK3 ------------------------------------------------------------------------------------------

tE_ExitCode UpgraderK3::Init() { return ChooseFile(); }

// Unpack, then the keep-settings question, then the worker; a cancelled question returns before
// any thread starts.
tE_ExitCode UpgraderK3::Run() {
  const wxString title = "tvk: " + m_displayName;
  if (UnpackPackage() != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_TVK_EXTRACT_FAILED;
  bool keep = false;
  if (doYouWantToMaintainSettings(keep) != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_CANCELLED;
  return StartAndWatch(std::make_unique<UpgradeThread>(m_bridge, m_deployment, m_mac, m_folder, m_files, keep), title);
}

// ---- UpgraderK4 ------------------------------------------------------------------------------------------

tE_ExitCode UpgraderK4::Init() {
  engine_app::tE_DiscoveryIF intf;
  // An unreadable discovery interface or slave MAC means the adapter is not reachable as needed
  // (EXIT_NO_RECONNECT); the file is chosen only after every check passes.
  if (!m_bridge->GetDiscoveyInterface(intf) || !m_bridge->GetSlaveMACAddress(m_slaveMac))
    return upgrade_utils::EXIT_NO_RECONNECT;
  if (intf == 3) return upgrade_utils::EXIT_NOT_UPGRADABLE_THROUGH_PLC;  // reached through its power-line side
  // An empty slave MAC means no TR-069 side was found to upgrade.
  if (m_slaveMac.empty()) return upgrade_utils::EXIT_TR069_NOT_FOUND;
  return ChooseFile();
}

// Same steps as the K3 upgrader, but the K4 worker also gets the slave MAC read in Init.
tE_ExitCode UpgraderK4::Run() {
  const wxString title = "tvk: " + m_displayName;
  if (UnpackPackage() != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_TVK_EXTRACT_FAILED;
  bool keep = false;
  if (doYouWantToMaintainSettings(keep) != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_CANCELLED;
  return StartAndWatch(
      std::make_unique<UpgradeThreadK4>(m_bridge, m_deployment, m_mac, m_slaveMac, m_folder, m_files, keep), title);
}

// ---- UpgraderK7 ------------------------------------------------------------------------------------------

tE_ExitCode UpgraderK7::Init() { return ChooseFile(); }

bool UpgraderK7::isALinuxImageFile(const wxString& path) {
  // Both parts must appear anywhere in the full path, folders included: "/x/hvt_flash_image.bin"
  // matches, "/x/flash_image.bin" does not.
  return path.find("hvt") != wxString::npos && path.find("flash_image") != wxString::npos;
}

tE_ExitCode UpgraderK7::CheckIsValidTVKForDeviceType(const wxString& path, wxArrayString& files) {
  // Chip lines are compared only when both chip infos are read; the dual-image check always runs,
  // with an unread image type counting as not dual.
  engine_app::tE_FirmwareImageType image = engine_app::FIRMWARE_IMAGE_UNKNOWN;
  m_bridge->GetFirmwareImageType(image);  // unknown when unread: a dual package is then refused
  engine_app::tS_ChipInfo package, adapter;
  const bool havePackage = upgrade_utils::GetChipInfoFromTVK(path, package);
  const bool haveAdapter = m_bridge->GetChipType(adapter);
  if (havePackage && haveAdapter) {
    if (package.chip_line != adapter.chip_line) return upgrade_utils::EXIT_TVK_NOT_FOR_ADAPTER;
    // An A1 package for an adapter of another release on the HVTK7F line.
    if (adapter.chip_line == engine_app::CHIP_LINE_K7_1216 && adapter.sub_value == 2 && package.sub_value == 0)
      return upgrade_utils::EXIT_TVK_NOT_FOR_ADAPTER;
  }
  const bool dualAdapter = image == engine_app::FIRMWARE_IMAGE_DUAL;
  // The package's dual-image nature must equal the adapter's: a dual package for a single-image
  // adapter, or the reverse, is refused.
  if (upgrade_utils::IsFWDualImgTVK(files) != dualAdapter) return upgrade_utils::EXIT_TVK_NOT_FOR_ADAPTER;
  return upgrade_utils::EXIT_DONE;
}

tE_ExitCode UpgraderK7::CheckChipVersion(const wxString& path) {
  engine_app::tS_ChipInfo package, adapter;
  // Unreadable chip info on either side lets the upgrade go on without asking; only a readable
  // sub_value mismatch asks the user.
  if (!upgrade_utils::GetChipInfoFromTVK(path, package) || !m_bridge->GetChipType(adapter)) return upgrade_utils::EXIT_DONE;
  if (package.sub_value == adapter.sub_value) return upgrade_utils::EXIT_DONE;
  const bool goOn = common_ui::YesNoDlg(wxString("Your chip release version doesn't match the tvk file selected.\n") +
                                            "Do you want to continue with the upgrade process?\n",
                                        "Information");
  return goOn ? upgrade_utils::EXIT_DONE : upgrade_utils::EXIT_CANCELLED;
}

bool IUpgrader::TargetIsAuthenticated() {
  uint8_t now[6];
  // False when the authenticated device cannot be read, as well as when it is another adapter.
  return m_bridge->GetAuthDevice(now) && std::memcmp(now, m_mac, 6) == 0;
}

tE_ExitCode UpgraderK7::Run() {
  // The standby fix writes to the authenticated adapter: it must be the one being upgraded.
  if (!TargetIsAuthenticated()) return upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED;
  // A Linux flash image skips unpacking, the package checks and the keep question, so keep stays
  // false and the file is sent as chosen.
  const bool linuxImage = isALinuxImageFile(m_path);
  const wxString title = (linuxImage ? "bin: " : "tvk: ") + m_displayName;
  bool keep = false;
  if (!linuxImage) {
    // A package is checked, and the user's questions answered, before the standby fix touches the
    // adapter: a damaged or unsuitable package is named as such, and a refusal leaves the adapter as
    // it was.
    if (UnpackPackage() != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_TVK_EXTRACT_FAILED;
    const tE_ExitCode code = CheckIsValidTVKForDeviceType(m_path, m_files);
    if (code != upgrade_utils::EXIT_DONE) return code;
    if (CheckChipVersion(m_path) != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_CANCELLED;
    if (doYouWantToMaintainSettings(keep) != upgrade_utils::EXIT_DONE) return upgrade_utils::EXIT_CANCELLED;
    // Checked again after the user's questions, just before the standby fix writes to the
    // authenticated adapter.
    if (!TargetIsAuthenticated()) return upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED;
  }
  HVTK7AStdbyIssueFixer fixer(m_bridge, m_deployment);
  // A failed standby fix ends the upgrade before any worker starts.
  if (!fixer.exec()) return upgrade_utils::EXIT_MIPS_RESET_DOWNLOAD_FAILED;
  if (linuxImage) return StartAndWatch(std::make_unique<UpgradeLinuxThread>(m_bridge, m_deployment, m_mac, m_path), title);
  return StartAndWatch(std::make_unique<UpgradeThread>(m_bridge, m_deployment, m_mac, m_folder, m_files, keep), title);
}

// ---- TUpgradeManager -------------------------------------------------------------------------------------

TUpgradeManager::tE_UpgraderKind TUpgradeManager::ChooseUpgrader(IEngineWrapper& bridge, tE_ExitCode& code) {
  // Unreadable mini-firmware or TR-069 board state gives EXIT_NO_RECONNECT; an unreadable chip
  // line or EXTMEM state gives EXIT_CHIP_VERSION_UNREADABLE.
  bool mini = false, tr069Board = false;
  if (!bridge.IsMiniFWLoaded(mini) || !bridge.IsHVT9K3ATR69_PLC(tr069Board)) {
    code = upgrade_utils::EXIT_NO_RECONNECT;
    return UPGRADER_NONE;
  }
  engine_app::tE_ChipLine line;
  bool extmem = false;
  if (!bridge.GetChipLine(line) || !bridge.Is_EXTMEM_ME(extmem)) {
    code = upgrade_utils::EXIT_CHIP_VERSION_UNREADABLE;
    return UPGRADER_NONE;
  }
  if (extmem) {
    code = upgrade_utils::EXIT_DEVICE_NOT_UPGRADABLE;
    return UPGRADER_NONE;
  }
  code = upgrade_utils::EXIT_DONE;
  // A TR-069 board without the mini firmware takes the K4 upgrader before the chip line is looked
  // at; with mini firmware on a K7 line it takes K7, for example, and any other line falls to K3.
  if (tr069Board && !mini) return UPGRADER_K4;
  if (line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216) return UPGRADER_K7;
  return UPGRADER_K3;
}

std::unique_ptr<IUpgrader> TUpgradeManager::MakeUpgrader(tE_UpgraderKind kind, const uint8_t (&mac)[6],
                                                         const tS_UpgradeEnv& env) {
  // UPGRADER_NONE, and any other kind, gives null.
  switch (kind) {
    case UPGRADER_K4:
      return std::make_unique<UpgraderK4>(mac, env);
    case UPGRADER_K7:
      return std::make_unique<UpgraderK7>(mac, env);
    case UPGRADER_K3:
      return std::make_unique<UpgraderK3>(mac, env);
    default:
      return nullptr;
  }
}

tE_ExitCode TUpgradeManager::Upgrade(const uint8_t (&mac)[6]) {
  tE_ExitCode code = upgrade_utils::EXIT_DONE;
  const tE_UpgraderKind kind = ChooseUpgrader(*m_env.bridge, code);
  std::unique_ptr<IUpgrader> upgrader = MakeUpgrader(kind, mac, m_env);
  // Without an upgrader the code set by ChooseUpgrader is returned; Run happens only after Init
  // gives EXIT_DONE, and the upgrader is destroyed on return, joining its worker and removing
  // extracted files.
  if (!upgrader) return code;
  code = upgrader->Init();
  if (code == upgrade_utils::EXIT_DONE) code = upgrader->Run();
  return code;
}
