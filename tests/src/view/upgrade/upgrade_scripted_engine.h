// An engine whose station answers the upgrade tests script: one result per operation, the calls it
// received in order ("upgrade:<type>:<file name>", "invalidate", "readmem:<address>", "keep:<type>"),
// and the bytes of every file it was asked to send, read at the moment of the call.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "support/test_paths.h"

namespace upgradetest {

// Stands in for the bridge's backend. Each getter returns its `...Code` field and fills its output
// only when that code is 1. The upgrade, invalidate, memory-read, raw-read and keep calls are
// recorded in `m_calls` under `m_mutex`, so a test thread can read them while the engine's thread
// is still calling.
class ScriptedEngine : public IEngineBridgeBackend {
 public:
  // One upgrade call. `bytes` holds the file's content read inside `Upgrade`, so deleting or
  // rewriting the file afterwards does not change what the test compares.
  struct Sent {
    int type = 0;
    std::string path;
    std::string bytes;
  };

  // The authenticated station (alive and authenticated) and its chip.
  uint8_t authMac[6] = {0x00, 0x13, 0xd7, 0x00, 0x00, 0x01};
  // Reported as the discovered station's authentication state.
  bool authenticated = true;
  // Reported both in discovery and by `GetChipInfo` when `chipCode` is 1.
  engine_app::tS_ChipInfo chip{engine_app::CHIP_LINE_OLDER_0, 2, 3};
  engine_app::tE_FirmwareType firmware = engine_app::FIRMWARE_WITH_DIAGNOSTICS;
  engine_app::tE_FirmwareImageType image = engine_app::FIRMWARE_IMAGE_SINGLE;
  engine_app::tS_VersioningInfo versioning;
  uint8_t slaveMac[6] = {0x00, 0x13, 0xd7, 0x0a, 0x0b, 0x0c};
  int discoveryIf = 0;

  // 1 means success with the output filled in. Any other value is returned unchanged and the
  // output is left as the caller had it.
  int firmwareCode = 1, imageCode = 1, chipCode = 1, versioningCode = 1, slaveCode = 1, discoveryCode = 1;
  int invalidateCode = 1;
  int readMemCode = 1;
  uint32_t memWord = 0;
  int keepCode = 1;  // UpdateParamConfigBinFile
  // Result of the n-th upgrade call (1 when the list is shorter).
  std::vector<int> upgradeCodes;
  // The raw parameter read: the values of one parameter by flash index; missing index: failure.
  std::function<int(uint16_t, engine_app::StaActions::tS_ParamRawResult*)> raw;
  // Called at every upgrade call, before its result is given (to change the scene meanwhile).
  std::function<void(const Sent&)> onUpgrade;

  // Returns a copy taken under the lock, so the caller may iterate it while other calls keep
  // logging.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  std::vector<Sent> SentFiles() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
  }

  // Appends exactly one station without clearing `out`, so calling it twice on the same vector
  // lists the station twice.
  void GetDiscoveredStations(std::vector<engine_app::tS_DiscoveredSTA>& out) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    engine_app::tS_DiscoveredSTA s;
    std::memcpy(s.mac, authMac, 6);
    s.alive = true;
    s.authenticated = authenticated;
    s.mii = true;
    s.chip_info = chip;
    out.push_back(s);
  }
  void GetDiscoveredNetworks(std::vector<engine_app::tS_DiscoveredNetwork>&) override {}
  // Answers with `versioningCode` but never fills the station information.
  int GetStationInfo(engine_app::StaInfo&) override { return versioningCode; }
  // `valid` is true only for code 1, and only then is `versioning` copied out.
  int GetStationVersioning(engine_app::tS_VersioningInfo& info, bool& valid) override {
    valid = versioningCode == 1;
    if (valid) info = versioning;
    return versioningCode;
  }
  // A request that is not for the TR-069 slave always answers 2 and leaves `mac` untouched.
  int GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) override {
    if (!tr069Slave) return 2;
    if (slaveCode == 1) std::memcpy(mac, slaveMac, 6);
    return slaveCode;
  }
  int GetFirmwareType(engine_app::tE_FirmwareType& type) override {
    if (firmwareCode == 1) type = firmware;
    return firmwareCode;
  }
  int GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) override {
    if (imageCode == 1) type = image;
    return imageCode;
  }
  int GetChipInfo(engine_app::tS_ChipInfo& info) override {
    if (chipCode == 1) info = chip;
    return chipCode;
  }
  int GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) override {
    if (discoveryCode == 1) intf = static_cast<engine_app::tE_DiscoveryIF>(discoveryIf);
    return discoveryCode;
  }
  // Every typed parameter read and write is refused with 2 and is not recorded in the call log.
  int SetParam(const t_param&, uint8_t) override { return 2; }
  int SetParam(const t_param&, uint16_t) override { return 2; }
  int SetParam(const t_param&, uint32_t) override { return 2; }
  int SetParam(const t_param&, const std::vector<uint8_t>&) override { return 2; }
  int SetParam(const t_param&, const std::vector<uint16_t>&) override { return 2; }
  int SetParam(const t_param&, const std::vector<uint32_t>&) override { return 2; }
  int GetParam(const t_param&, uint8_t&) override { return 2; }
  int GetParam(const t_param&, std::vector<uint8_t>&) override { return 2; }
  // Logs "raw:" with the decimal flash index before answering. Without a `raw` function the answer
  // is 2.
  int GetParamRaw(uint16_t flashIndex, engine_app::StaActions::tS_ParamRawResult* result) override {
    Log("raw:" + std::to_string(flashIndex));
    return raw ? raw(flashIndex, result) : 2;
  }
  // Reads the file, logs the upgrade type with the part after the last slash (type 0 on
  // "/tmp/x/fw.bin" logs "upgrade:0:fw.bin"), and takes the call's index under the lock.
  // `onUpgrade` runs outside the lock, so it may call `Calls()` without deadlocking. With
  // `upgradeCodes` = {2}, the first call answers 2 and every later call answers 1.
  int Upgrade(const std::string& file, engine_app::UpgradeType type) override {
    Sent s;
    s.type = type;
    s.path = file;
    s.bytes = testsupport::ReadFile(file);
    const size_t slash = file.rfind('/');
    Log("upgrade:" + std::to_string(type) + ":" + file.substr(slash == std::string::npos ? 0 : slash + 1));
    size_t n;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_sent.push_back(s);
      n = m_sent.size() - 1;
    }
    if (onUpgrade) onUpgrade(s);
    return n < upgradeCodes.size() ? upgradeCodes[n] : 1;
  }
  int UpgradeInvalidateFlash() override {
    Log("invalidate");
    return invalidateCode;
  }
  // Logs the address as eight lowercase hex digits: 0x1000 logs "readmem:0x00001000". The value is
  // written only for code 1.
  int ReadMem(uint32_t address, uint32_t& value) override {
    char text[32];
    std::snprintf(text, sizeof text, "readmem:0x%08x", address);
    Log(text);
    if (readMemCode == 1) value = memWord;
    return readMemCode;
  }
  // Type 3, two parameters, slave text "aa", flag set, password "pw" and input equal to output log
  // "keep:3:2:aa:1:pw:same".
  int UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input, const std::string& output,
                               const std::vector<t_param>& params, const std::string& slaveMacText, bool flag,
                               const std::string& password) override {
    std::string text = "keep:" + std::to_string(type) + ":" + std::to_string(params.size()) + ":" + slaveMacText +
                       ":" + (flag ? "1" : "0") + ":" + password + (input == output ? ":same" : ":other");
    Log(text);
    keptParams.push_back(params);
    return keepCode;
  }

  // The parameter lists passed to `UpdateParamConfigBinFile`, one per call in call order. They are
  // appended without taking `m_mutex`.
  std::vector<std::vector<t_param>> keptParams;

 private:
  // Every recorded call goes through this single lock, so `m_calls` keeps the order in which calls
  // arrived across threads.
  void Log(const std::string& call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
  }
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
  std::vector<Sent> m_sent;
};

}  // namespace upgradetest

#include "DeploymentManager.h"

namespace upgradetest {

// A deployment manager whose program folder and upgrade folder the test chooses.
class FakeDeployment : public IDeploymentManager {
 public:
  // The upgrade folder starts as the program folder. Only `SetUpgradeDirectory` changes it, and
  // the program folder stays fixed.
  explicit FakeDeployment(const std::string& programFolder) : m_folder(programFolder), m_upgrade(programFolder) {}
  void Init(const wxString&) override {}
  void AppEngineStarted() override {}
  // Resources live in "<folder>/res" and the application path is "<folder>/corvanta", both derived
  // from the folder given at construction.
  wxString GetResourcesDir() override { return wxString::FromUTF8((m_folder + "/res").c_str()); }
  void GetAppPath(wxFileName& path) override { path = wxFileName(wxString::FromUTF8((m_folder + "/corvanta").c_str())); }
  void GetAppPath(std::string& path) override { path = m_folder + "/corvanta"; }
  tE_UserMode GetUserMode() override { return USER_MODE_DEFAULT; }
  bool GetFullMenus() override { return false; }
  bool GetTempOpt() override { return false; }
  void SetTempOpt(bool) override {}
  void SaveNetAdapters() override {}
  wxString GetUpgradeDirectory() override { return wxString::FromUTF8(m_upgrade.c_str()); }
  void SetUpgradeDirectory(const wxString& folder) override { m_upgrade = std::string(folder.utf8_str()); }

 private:
  std::string m_folder;
  std::string m_upgrade;
};

}  // namespace upgradetest
