// CEngineWrapper: the engine bridge over the running engine. Each call fetches the engine and the
// authenticated station's operations anew; engine result 1 becomes true, every other code false.
#pragma once

#include <memory>

#include "EngineBridgeBackend.h"
#include "IEngineWrapper.h"

class IDeploymentManager;

class CEngineWrapper : public IEngineWrapper {
 public:
  // Seven bytes, defined in the source file; IsDefaultNetwork compares against all of them.
  static const uint8_t DEFAULT_NID[7];
  static const uint8_t HW_CODE_HVT_CFG3 = 5;
  static const uint8_t HW_CODE_HVT_CFG4 = 6;
  static const uint8_t HW_CODE_HVT_CFG5 = 8;
  static const uint8_t HW_CODE_HVT_CFG9 = 12;
  static const uint8_t HW_CODE_HVT_CFG10 = 13;
  static const uint8_t HW_CODE_HVT_CFG11 = 14;
  static const uint8_t HW_CODE_HVT_CFG14 = 17;
  static const uint32_t HWVER_RELEASE_HVT9K7A_EXTMEM_ME = 0x80000002;
  static const uint32_t HWVER_RELEASE_HVT9K7A_EXTMEM_ME_SP = 0x80000004;
  static const uint32_t HWVER_RELEASE_HVT9K7A_EXTMEM_ME_DSL = 0x8000000A;

  // Over the running engine.
  explicit CEngineWrapper(IDeploymentManager* deployment);
  // Over another engine (tests); the backend is not owned.
  CEngineWrapper(IDeploymentManager* deployment, IEngineBridgeBackend* backend);
  // Deletes the backend only when this object made it.
  ~CEngineWrapper() override;

  bool IsAuthenticated() override;
  bool GetAuthDevice(std::string& mac) override;
  // The caller's buffer must hold six bytes and is written only on success.
  bool GetAuthDevice(uint8_t mac[6]) override;
  // `nid` may be null; otherwise it must reach seven bytes.
  bool IsDefaultNetwork(uint8_t* nid) override;
  bool GetLocalDeviceMACAddress(std::string& mac) override;
  bool GetSlaveMACAddress(std::string& mac) override;
  bool GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>& stations, std::string& name,
                        std::string& mac) override;
  void GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>& stations) override;
  bool GetStationInfo(engine_app::StaInfo& info) override;
  bool GetVersioningInfo(engine_app::StaInfo::tS_VersioningInfo& info) override;
  // With no argument beyond the result, the chip line and versioning record are fetched from the
  // engine. The overload below judges a given board value without the engine.
  bool Is_EXTMEM_ME(bool& extmem) override;
  bool Is_EXTMEM_ME(const uint16_t& boardConfig) override;
  bool IsHVT9K3ATR69_PLC(bool& tr069Plc) override;
  bool HasNoDiagFW(bool& noDiag) override;
  bool IsMiniFWLoaded(bool& mini) override;
  bool GetChipLine(engine_app::tE_ChipLine& line) override;
  bool GetChipType(engine_app::tS_ChipInfo& info) override;
  bool GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) override;
  bool GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) override;
  bool GetFWSvnRevision(uint32_t& revision) override;
  bool GetParamConfigChannel(t_param_channel& channel) override;
  bool GetParamConfigSVNver(uint32_t& revision) override;
  bool IsParamConfigSupported(const uint32_t& revision, const t_param_channel& channel) override;
  bool SetParam(const t_param& param, const uint8_t& value) override;
  bool SetParam(const t_param& param, const uint16_t& value) override;
  bool SetParam(const t_param& param, const uint32_t& value) override;
  bool SetParam(const t_param& param, const std::vector<uint8_t>& values) override;
  bool SetParam(const t_param& param, const std::vector<uint16_t>& values) override;
  bool SetParam(const t_param& param, const std::vector<uint32_t>& values) override;
  bool GetParam(const t_param& param, uint8_t& value) override;
  bool GetParam(const t_param& param, std::vector<uint8_t>& values) override;
  // `result` must be non-null. `revision` and `channel` pick the descriptor that gives the flash
  // index and the expected shape.
  bool GetParam(const uint32_t& revision, const t_param& param, const t_param_channel& channel,
                engine_app::StaActions::tS_ParamRawResult* result) override;
  bool Upgrade(const std::string& file, engine_app::UpgradeType type) override;
  bool UpgradeInvalidateFlash() override;
  bool ReadMem(const uint32_t& address, uint32_t& value) override;
  // Returns the engine's own result code, not a bool.
  int UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input, const std::string& output,
                               const std::vector<t_param>& params, const std::string& slaveMac, bool flag,
                               const std::string& devicePassword) override;

  // Appends every discovered station with chip type code 6 or 7, in the engine's order.
  void GetTR069cStations(std::vector<engine_app::tS_DiscoveredSTA>& stations);

  // Tries of the raw parameter read before it gives up.
  static constexpr int kRawReadTries = 10;

 private:
  [[maybe_unused]] IDeploymentManager* m_deployment;  // kept for the bridge's users, not needed by it
  // Set only by the one-argument constructor. It must stay declared before m_engine, whose
  // initializer reads it.
  std::unique_ptr<IEngineBridgeBackend> m_ownBackend;
  // Every engine call goes through this pointer, whether it is the owned backend or one passed in.
  IEngineBridgeBackend* m_engine;
};
