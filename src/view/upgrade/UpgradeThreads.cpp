// The upgrade workers, the keeping of an adapter's settings over an upgrade, and the K7 standby fix.
#include "UpgradeThreads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "AuthHelper.h"
#include "DeploymentManager.h"
#include "IEngineWrapper.h"
#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "utils.h"

using upgrade_utils::tE_ExitCode;

namespace {

// Both K7 chip lines count as one family here, so the parameter channel, the flash image type and
// the keeping of settings treat them alike; every other line goes the K3 way.
bool IsK7Line(uint32_t line) { return line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216; }

// The parameter family of the adapter's flash parameters, as the descriptor tables name it.
t_param_channel ChannelOf(const engine_app::tS_ChipInfo& chip) {
  // The chip line is checked before the chip type, so a K7 adapter always gets the K7 channel. A
  // TR-069 slave chip type on any other line gets the K4 TR-069 channel, and everything else gets
  // K3.
  if (IsK7Line(chip.chip_line)) return PARAM_CHANNEL_K7;
  if (chip.chip_type == engine_app::kChipTypeTR069SlaveFromCode3 || chip.chip_type == engine_app::kChipTypeTR069Slave)
    return PARAM_CHANNEL_K4_TR069;
  return PARAM_CHANNEL_K3;
}

// The descriptor tables are asked for the given revision, so a parameter that the revision lacks
// is reported unsupported. The attributes that are filled in are not used.
bool HasDescriptor(t_param_channel channel, t_param param, uint32_t revision) {
  t_ParamDescriptorAttributes attributes;
  const unsigned svn = revision;
  return ParamDescriptorLibGetParamAttribs(channel, param, svn, attributes);
}

// Sends the package: every member but the firmware image, then the firmware image.
tE_ExitCode SendPackage(IEngineWrapper& bridge, const upgrade_utils::TExtractFolder& folder,
                        const wxArrayString& names) {
  // The firmware image is sent only after every other typed member was accepted. The first failing
  // code is returned and the firmware image is then never sent.
  tE_ExitCode code = upgrade_utils::DownloadAllFilesExceptFirmwareMaster(bridge, folder, names);
  if (code == upgrade_utils::EXIT_DONE) code = upgrade_utils::DownloadFirmwareMaster(bridge, folder, names);
  return code;
}

}  // namespace

// ---- IUpgradeThread ---------------------------------------------------------------------------------

IUpgradeThread::IUpgradeThread(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6])
    : m_bridge(bridge), m_deployment(deployment) {
  std::memcpy(m_mac, mac, 6);
  engine_app::tE_FirmwareImageType image = engine_app::FIRMWARE_IMAGE_UNKNOWN;
  // True only when the engine answers and reports a dual image. An unanswered question leaves
  // false, which keeps the flash invalidation step in the workers. This is read on the
  // constructing thread, before Start.
  m_dualImage = m_bridge->GetFirmwareImageType(image) && image == engine_app::FIRMWARE_IMAGE_DUAL;
}

// Join does nothing when the thread is not joinable, so this call after a derived destructor's own
// Join is harmless.
IUpgradeThread::~IUpgradeThread() { Join(); }

bool IUpgradeThread::Start() {
  // A worker runs at most once; a second Start returns false and leaves the running thread alone.
  if (m_started) return false;
  try {
    // The lambda captures `this`, so the object must outlive the thread; the Join in each
    // destructor waits for it.
    m_thread = std::thread([this] { EntryPoint(); });
  } catch (const std::system_error&) {
    return false;  // no thread: nothing to join later
  }
  // Set only after the thread exists, so a Start that threw may be tried again.
  m_started = true;
  return true;
}

void IUpgradeThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

// The exit code is stored before the release store of the status, so a reader that sees the new
// status through Status() also sees this code.
void IUpgradeThread::SetRunning(int exitCode) {
  m_exitCode.store(exitCode, std::memory_order_relaxed);
  m_status.store(STATUS_RUNNING, std::memory_order_release);
}

// Each EntryPoint ends with Finish. The GUI thread waits for status 2 and only then reads
// ExitCode.
void IUpgradeThread::Finish(int exitCode) {
  m_exitCode.store(exitCode, std::memory_order_relaxed);
  m_status.store(STATUS_FINISHED, std::memory_order_release);  // publishes the exit code
}

// Called right before each step that changes the adapter, so a change of the authenticated adapter
// stops the worker before its next step.
bool IUpgradeThread::AnotherAdapterAuthenticated() {
  uint8_t now[6];
  if (!m_bridge->GetAuthDevice(now)) return false;  // unknown: the engine's own checks decide
  return std::memcmp(now, m_mac, 6) != 0;
}

// ---- kept parameters ----------------------------------------------------------------------------------

const std::vector<t_param>& KeptPlcParameters() {
  // Built once on the first call; C++ makes that initialisation thread-safe, so workers on any
  // thread share the list. The order is the order in which values are read and written.
  static const std::vector<t_param> params = {
      statinfo_manufacturer_sta_hfid,   statinfo_user_sta_hfid,        plconfig_manufacturer_nmk,
      plconfig_user_nmk,                plconfig_manufacturer_nid,     plconfig_user_nid,
      plconfig_manufacturer_dak_1,      plconfig_manufacturer_dak_2,   plconfig_manufacturer_dak_3,
      plconfig_manufacturer_dak_4,      connectionmgr_connection_data, connectionmgr_connection_data_user,
      odm_private_string,               statinfo_user_avln_hfid,       statinfo_manufacturer_avln_hfid,
  };
  return params;
}

// UpgradeThreadK4 passes this list whole to the engine, without a descriptor check.
const std::vector<t_param>& KeptTR069Parameters() {
  static const std::vector<t_param> params = {
      url,                     serial_number,     connection_request_password, connection_request_username,
      periodic_inform_interval, periodic_inform_enable, password,            username,
      statinfo_user_sta_hfid,  provisioning_code, dhcp_enable,                 ip_interface_ip_address,
      ip_interface_subnetmask, ip_interface_gateway, ntp_server_address,       dns1_server_address,
      dns2_server_address,     stun_username,     stun_password,               stun_server_address,
      stun_enable,             stun_min_keepalive_period, stun_max_keepalive_period, stun_server_port,
      udp_connreq_addr_notif_limit, ntp_client_enable, enableCWMP,              retry_min_wait_interval,
  };
  return params;
}

// The channel and revision are read again on every call. When either read fails, false is returned
// and `supported` keeps its old value.
bool KeepParamsManager::IsParameterSupported(const t_param& param, bool& supported) {
  t_param_channel channel = PARAM_CHANNEL_NONE;
  uint32_t revision = 0;
  if (!m_bridge->GetParamConfigChannel(channel) || !m_bridge->GetParamConfigSVNver(revision)) return false;
  supported = HasDescriptor(channel, param, revision);
  return true;
}

void KeepParamsManager::AddParam(t_param param) {
  bool supported = false;
  // A parameter whose support cannot be decided is dropped like an unsupported one; the same
  // parameter added twice is kept twice.
  if (IsParameterSupported(param, supported) && supported) m_params.push_back(param);
}

tE_ExitCode KeepParamsManager::Run(const wxString& input, const wxString& output) {
  engine_app::tS_ChipInfo chip;
  if (!m_bridge->GetChipType(chip)) return upgrade_utils::EXIT_CHIP_VERSION_UNREADABLE;
  uint32_t revision = 0;
  if (!m_bridge->GetParamConfigSVNver(revision)) return upgrade_utils::EXIT_PARAMCONFIG_VERSION_UNREADABLE;
  const bool k7 = IsK7Line(chip.chip_line);
  // Only the K7 or K3 channel is used here, never the K4 TR-069 channel that ChannelOf can pick.
  const t_param_channel channel = k7 ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
  ParamFlash image(k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG, utils::tostdString(input));
  if (!m_bridge->IsParamConfigSupported(revision, channel)) return upgrade_utils::EXIT_PARAMCONFIG_VERSION_UNSUPPORTED;
  for (t_param param : m_params) {
    // AddParam filtered with the channel reported by the engine; this check uses the chip line's
    // channel, and skips what that channel's table lacks for the revision.
    if (!HasDescriptor(channel, param, revision)) continue;
    engine_app::StaActions::tS_ParamRawResult raw;
    if (!m_bridge->GetParam(revision, param, channel, &raw)) return upgrade_utils::EXIT_PARAMETER_UNREADABLE;
    // The first parameter that cannot be read or written ends the run before save is called, so
    // nothing is saved at `output`.
    if (!image.writeParameterValue(param, raw.values)) return upgrade_utils::EXIT_PARAMCONFIG_UPDATE_FAILED;
  }
  const std::string out = utils::tostdString(output);
  // An output path that converts to an empty string is reported as a failed save.
  if (out.empty() || !image.save(out)) return upgrade_utils::EXIT_PARAMCONFIG_SAVE_FAILED;
  return upgrade_utils::EXIT_DONE;
}

// ---- UpgradeThread -------------------------------------------------------------------------------------

UpgradeThread::UpgradeThread(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6],
                             const upgrade_utils::TExtractFolder& folder, const wxArrayString& names,
                             bool keepSettings)
    : IUpgradeThread(bridge, deployment, mac), m_folder(folder), m_names(names), m_keepSettings(keepSettings) {}

UpgradeThread::~UpgradeThread() { Join(); }

// Each call replaces an earlier manager. The PLC list is used for both K3 and K7 adapters.
void UpgradeThread::CreateKeepParamsManager() {
  m_keepParams = std::make_unique<KeepParamsManager>(m_bridge);
  for (t_param param : KeptPlcParameters()) m_keepParams->AddParam(param);
}

// The first member that types as a parameter configuration wins, and later ones are ignored. The
// name is returned as listed, folders included; GetImgFileFullPath maps it to the file in the
// folder.
bool UpgradeThread::GetParamconfigFilename(wxString& name) const {
  for (const wxString& member : m_names) {
    engine_app::UpgradeType type;
    if (upgrade_utils::UpgradeType(member, type) && type == engine_app::UPGRADE_PARAM_CONFIG) {
      name = member;
      return true;
    }
  }
  return false;
}

bool UpgradeThread::ParamImageFitsTheAdapter() {
  wxString member;
  if (!GetParamconfigFilename(member)) return true;  // nothing of that kind in the package
  engine_app::tS_ChipInfo chip;
  if (!m_bridge->GetChipType(chip)) return false;
  const t_flash_type family = IsK7Line(chip.chip_line) ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG;
  const std::string path = utils::tostdString(upgrade_utils::GetImgFileFullPath(m_folder, member));
  t_flash_type kind = FLASH_TYPE_NONE;
  // The flash type read from the file must equal the adapter's family. A K3 parameter image
  // offered to a K7 adapter, for example, fails here before any integrity check.
  if (!ParamFlashGetFlashType(path, BIN_IMG_FILE_PARAMCONFIG, kind) || kind != family) return false;
  return ParamFlash(family, path).integrityCheck();
}

void UpgradeThread::EntryPoint() {
  // Until Finish, the stored code is EXIT_DONE.
  SetRunning(upgrade_utils::EXIT_DONE);
  // Without the kept settings the package's parameter image goes to the adapter as it is: it must be
  // an image of the adapter's own family, checked (on that adapter) before anything is sent.
  if (!m_keepSettings) {
    if (AnotherAdapterAuthenticated()) return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
    if (!ParamImageFitsTheAdapter()) return Finish(upgrade_utils::EXIT_TVK_NOT_FOR_ADAPTER);
  }
  if (m_keepSettings) {
    wxString member;
    if (!GetParamconfigFilename(member)) return Finish(upgrade_utils::EXIT_TVK_EXTRACT_FAILED);
    // The kept values must come from the adapter being upgraded.
    if (AnotherAdapterAuthenticated()) return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
    CreateKeepParamsManager();
    const wxString file = upgrade_utils::GetImgFileFullPath(m_folder, member);
    // Input and output are the same path, so the package's parameter member is rewritten in place
    // with the adapter's values. SendPackage then sends that rewritten file.
    const tE_ExitCode code = m_keepParams->Run(file, file);
    if (code != upgrade_utils::EXIT_DONE) return Finish(code);
  }
  bool mini = false;
  m_bridge->IsMiniFWLoaded(mini);  // an unanswered question keeps the invalidation, which then fails
  // Flash is invalidated only while normal single-image firmware runs. With the mini firmware
  // loaded, or a dual image, the step is skipped.
  if (!mini && !m_dualImage) {
    if (AnotherAdapterAuthenticated()) return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
    if (!upgrade_utils::invalidateFlash(*m_bridge)) return Finish(upgrade_utils::EXIT_FLASH_INVALIDATE_FAILED);
  }
  // This is the last check before data is sent. The transfer's result becomes the worker's exit
  // code.
  if (AnotherAdapterAuthenticated()) return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  Finish(SendPackage(*m_bridge, m_folder, m_names));
}

// ---- UpgradeThreadK4 -----------------------------------------------------------------------------------

UpgradeThreadK4::UpgradeThreadK4(IEngineWrapper* bridge, IDeploymentManager* deployment, const uint8_t (&mac)[6],
                                 const std::string& slaveMac, const upgrade_utils::TExtractFolder& folder,
                                 const wxArrayString& names, bool keepSettings)
    : IUpgradeThread(bridge, deployment, mac),
      m_folder(folder),
      m_names(names),
      m_keepSettings(keepSettings),
      m_slaveMac(slaveMac) {}

UpgradeThreadK4::~UpgradeThreadK4() { Join(); }

bool UpgradeThreadK4::IsParameterSupported(const t_param& param, bool& supported) {
  engine_app::tS_ChipInfo chip;
  uint32_t revision = 0;
  // Unlike KeepParamsManager, the channel comes from the chip through ChannelOf, so a TR-069 slave
  // is checked against the K4 TR-069 tables.
  if (!m_bridge->GetChipType(chip) || !m_bridge->GetParamConfigSVNver(revision)) return false;
  supported = HasDescriptor(ChannelOf(chip), param, revision);
  return true;
}

bool UpgradeThreadK4::IsHVT9K3ATR69_PLC_SU32(bool& su32) {
  engine_app::StaInfo::tS_VersioningInfo versioning;
  if (!m_bridge->GetVersioningInfo(versioning)) return false;
  // Only the top bit and the low 16 bits take part. For example, 0x80340615 masks to 0x80000615,
  // which matches.
  const uint32_t word = versioning.word[1] & 0x8000FFFF;
  su32 = word == 0x80000614 || word == 0x80000615 || word == 0x80000617 || word == 0x80000620;
  return true;
}

int UpgradeThreadK4::OverwriteParamConfig(const wxString& name, const engine_app::UpgradeType& type, bool flag) {
  // Without kept settings, every member counts as done and the engine is never called.
  if (!m_keepSettings) return engine_app::StaActions::kDone;
  std::vector<t_param> params;
  if (type == engine_app::UPGRADE_PARAM_CONFIG) {
    for (t_param param : KeptPlcParameters()) {
      // Only the two connection-data parameters are checked against the descriptors; an unreadable
      // chip or revision drops them as well. The other PLC parameters go to the engine unchecked.
      if (param == connectionmgr_connection_data || param == connectionmgr_connection_data_user) {
        bool supported = false;
        if (!IsParameterSupported(param, supported) || !supported) continue;
      }
      params.push_back(param);
    }
  } else if (type == engine_app::UPGRADE_TR069_CONFIG) {
    // A TR069B configuration and all other types get an empty list and are skipped just below.
    params = KeptTR069Parameters();
  }
  if (params.empty()) return engine_app::StaActions::kDone;
  // The member is both the source and the target, so it is rewritten in place before it is sent.
  const std::string file = utils::tostdString(upgrade_utils::GetImgFileFullPath(m_folder, name));
  // The entity is read with the fixed default device password of the device login.
  return m_bridge->UpdateParamConfigBinFile(type, file, file, params, m_slaveMac, flag,
                                            AuthHelper::kFixedDefaultPassword);
}

// Members that cannot be typed are skipped. The first result that is not done stops the loop and
// leaves later members untouched.
int UpgradeThreadK4::KeepExistingParams() {
  for (const wxString& member : m_names) {
    engine_app::UpgradeType type;
    if (!upgrade_utils::UpgradeType(member, type)) continue;
    const int result = OverwriteParamConfig(member, type, false);
    if (result != engine_app::StaActions::kDone) return result;
  }
  return engine_app::StaActions::kDone;
}

void UpgradeThreadK4::EntryPoint() {
  SetRunning(upgrade_utils::EXIT_DONE);
  // Authentication is checked here only when settings will be read from the adapter.
  if (m_keepSettings && AnotherAdapterAuthenticated())
    return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  // Any engine result other than the three listed failures ends the upgrade as not finished.
  switch (KeepExistingParams()) {
    case engine_app::StaActions::kDone:
      break;
    case engine_app::StaActions::kSlaveReadFailed:
      return Finish(upgrade_utils::EXIT_TR069_SETTINGS_UNREADABLE);
    case engine_app::StaActions::kStationReadFailed:
      return Finish(upgrade_utils::EXIT_PLC_SETTINGS_UNREADABLE);
    case engine_app::StaActions::kSlaveLoginFailed:
      return Finish(upgrade_utils::EXIT_TR069_NO_CONNECTION);
    default:
      return Finish(upgrade_utils::EXIT_UPGRADE_NOT_FINISHED);
  }
  bool mini = false, su32 = false;
  // Both answers are ignored; an unanswered question leaves false, so the invalidation still runs.
  m_bridge->IsMiniFWLoaded(mini);
  IsHVT9K3ATR69_PLC_SU32(su32);
  // SU32 boards skip the invalidation, like the mini firmware and dual-image cases.
  if (!mini && !su32 && !m_dualImage) {
    if (AnotherAdapterAuthenticated()) return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
    if (!upgrade_utils::invalidateFlash(*m_bridge)) return Finish(upgrade_utils::EXIT_FLASH_INVALIDATE_FAILED);
  }
  if (AnotherAdapterAuthenticated()) return Finish(upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED);
  Finish(SendPackage(*m_bridge, m_folder, m_names));
}

// ---- UpgradeLinuxThread --------------------------------------------------------------------------------

UpgradeLinuxThread::UpgradeLinuxThread(IEngineWrapper* bridge, IDeploymentManager* deployment,
                                       const uint8_t (&mac)[6], const wxString& image)
    : IUpgradeThread(bridge, deployment, mac), m_path(image) {}

UpgradeLinuxThread::~UpgradeLinuxThread() { Join(); }

bool UpgradeLinuxThread::TruncateLinuxImageFile(wxString& path) {
  const std::string image = utils::tostdString(path);
  if (image.empty()) return false;
  // The buffer is zero-filled, so a 1.5 MiB image gets 0.5 MiB of zeros at its end, while a 3 MiB
  // image is cut at 2 MiB.
  std::vector<uint8_t> buffer(kLinuxImageBytes, 0);
  {
    FILE* in = std::fopen(image.c_str(), "rb");
    if (!in) return false;
    size_t got = 0;
    while (got < buffer.size()) {
      const size_t n = std::fread(buffer.data() + got, 1, buffer.size() - got, in);
      // fread returns 0 both at end of file and on error; ferror below tells the two apart.
      if (n == 0) break;
      got += n;
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return false;
  }
  const std::string home = utils::tostdString(wxGetHomeDir());
  const std::string base = utils::tostdString(wxFileName(path).GetFullName());
  if (home.empty() || base.empty()) return false;
  const std::string copy = home + "/" + base + ".trunc";
  // O_TRUNC replaces an earlier copy of the same name. O_NOFOLLOW makes the open fail when a link
  // sits at that path, and 0600 gives only the owner access.
  const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < buffer.size()) {
    const ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  // A partial copy is removed, so a failure leaves nothing in the home folder.
  if (!ok) {
    ::unlink(copy.c_str());
    return false;
  }
  // `path` changes only on success; on failure it still names the original image.
  path = utils::towxString(copy);
  return true;
}

void UpgradeLinuxThread::EntryPoint() {
  // The copy is made before SetRunning, so a failure goes straight from created to finished.
  // m_path is then still the original image, which is not unlinked.
  if (!TruncateLinuxImageFile(m_path)) return Finish(upgrade_utils::EXIT_UPGRADE_NOT_FINISHED);
  SetRunning(upgrade_utils::EXIT_DONE);
  tE_ExitCode code;
  // Whatever this branch gives, the truncated copy is unlinked before Finish. Success is reported
  // as EXIT_DONE_15, not EXIT_DONE.
  if (AnotherAdapterAuthenticated()) {
    code = upgrade_utils::EXIT_OTHER_ADAPTER_AUTHENTICATED;
  } else {
    // A raw transfer takes the path as given, so no folder is passed.
    code = upgrade_utils::DownloadFile(*m_bridge, nullptr, engine_app::UPGRADE_RAW, m_path);
    if (code == upgrade_utils::EXIT_DONE) code = upgrade_utils::EXIT_DONE_15;
  }
  ::unlink(utils::tostdString(m_path).c_str());
  Finish(code);
}

// ---- HVTK7AStdbyIssueFixer -----------------------------------------------------------------------------

bool HVTK7AStdbyIssueFixer::IsK7orK7B(bool& needsFix) {
  engine_app::tS_ChipInfo chip;
  if (!m_bridge->GetChipType(chip)) return false;
  // Only the K7 chip line with chip type 8 or 9 needs the fix; the K7_1216 line never does.
  needsFix = chip.chip_line == engine_app::CHIP_LINE_K7 && (chip.chip_type == 8 || chip.chip_type == 9);
  return true;
}

bool HVTK7AStdbyIssueFixer::isDeviceUpToDateWithStdbyFix() {
  uint32_t word = 0;
  // An unreadable word counts as the fix missing, so the loop sends the file again.
  if (!m_bridge->ReadMem(kFixWordAddress, word)) return false;
  return word == 0x35080128 || word == 0xAD0A0000;
}

namespace {
// One recorder is shared by all fixers in the process; only SetRecorderForTesting sets it.
HVTK7AStdbyIssueFixer::Recorder g_fixRecorder;

wxString MipsResetPath(IDeploymentManager* deployment) {
  wxFileName program;
  // The result of GetAppPath is not checked; the file is looked for in the folder of the returned
  // path.
  deployment->GetAppPath(program);
  return program.GetPath() + "/mips_reset.bin";
}
}  // namespace

void HVTK7AStdbyIssueFixer::SetRecorderForTesting(Recorder recorder) { g_fixRecorder = std::move(recorder); }

void HVTK7AStdbyIssueFixer::Record(const std::string& text) {
  // While a recorder is set, it takes every record and engine.log is not written.
  if (g_fixRecorder) {
    g_fixRecorder(text);
    return;
  }
  // engine.log belongs to the running engine: without one there is nowhere to write.
  if (engine_app::Engine::Current()) engine_app::ErrorHandler::GetInstance()->notice(text);
}

void HVTK7AStdbyIssueFixer::upgradeMipsResetBin() {
  const wxString file = MipsResetPath(m_deployment);
  // When the file is missing or no adapter is authenticated, nothing is sent, but the round still
  // counts.
  if (!wxFileExists(file) || !m_bridge->IsAuthenticated()) return;
  m_bridge->Upgrade(utils::tostdString(file), engine_app::UPGRADE_RAW);  // the next check tells
}

bool HVTK7AStdbyIssueFixer::exec() {
  bool needsFix = false, mini = false;
  if (!IsK7orK7B(needsFix)) return false;
  if (!m_bridge->IsMiniFWLoaded(mini)) return false;
  // No fix needed, or mini firmware loaded: success without reading the adapter's memory.
  if (!needsFix || mini) return true;
  const auto deadline = std::chrono::steady_clock::now() + m_maxTime;
  // Each round checks first and then sends. With 5 rounds, the file is sent at most 5 times and
  // the word is checked up to 6 times. The deadline is compared only between rounds, so a send in
  // progress is not cut short.
  for (int round = 0;; ++round) {
    if (isDeviceUpToDateWithStdbyFix()) return true;
    if (round >= m_maxRounds || std::chrono::steady_clock::now() >= deadline) break;
    upgradeMipsResetBin();
  }
  // The upgrade stops here ("Cannot download mips_reset.bin file"); the log says why.
  const std::string file = utils::tostdString(MipsResetPath(m_deployment));
  // The message depends on whether the file exists at this moment.
  if (!wxFileExists(MipsResetPath(m_deployment)))
    Record("upgrade: the K7 standby fix " + file + " is missing; the upgrade of this adapter stops");
  else
    Record("upgrade: the adapter did not take the K7 standby fix " + file + "; the upgrade stops");
  return false;
}
