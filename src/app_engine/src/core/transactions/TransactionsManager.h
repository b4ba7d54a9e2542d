// TransactionsManager: every exchange of the engine with an adapter goes through it. It owns the one
// transactions mutex, remembers which station is authenticated (the station the layer-2 library's
// session points at), opens sessions, and runs one command per device operation under the mutex, so
// that the GUI thread, the refresh thread and the new-station queries never overlap on the wire. It
// serves the station database through IMibToTransactionsManagerAdapter.
//
// Whatever moves the library's session (a login, a new station's version query, a TR-069 slave's
// version read) also records where the session points in the same hold of the mutex: no other
// transaction can run between the move and the record and leave the session on another adapter than
// the one the engine holds authenticated.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/EngineInterfaces.h"
#include "core/MacAddr.h"
#include "core/transactions/ParamCommand.h"
#include "core/transactions/DeviceManagementCommands.h"
#include "core/transactions/DiagnosticsCommands.h"

struct tS_APCM_BRG_INFO_Result;
struct tS_APFW_GET_PARAM_Result;

namespace engine_app {

class MibManagerDataInterface;

class TransactionsManager : public IMibToTransactionsManagerAdapter {
 public:
  // Results of Authenticate.
  static constexpr int kAuthenticated = 1;
  static constexpr int kAuthenticationFailed = 4;

  // The singleton: created on the first call (which builds the descriptor registry and reads the
  // latest revision of every parameter family), deleted by Destroy.
  static TransactionsManager* GetInstance();
  // The instance, or null; never creates one.
  static TransactionsManager* Existing() { return s_instance; }
  static void Destroy();

  TransactionsManager();
  ~TransactionsManager() override;
  TransactionsManager(const TransactionsManager&) = delete;
  TransactionsManager& operator=(const TransactionsManager&) = delete;

  // Keeps a non-empty interface name and starts the layer-2 library for all interfaces (the sessions
  // find their host adapter by MAC). Destruction closes the library again.
  void Init(const char* interfaceName);
  // Where sessions look stations up by MAC (the station database).
  void SetStationDatabase(MibManagerDataInterface* stations);
  // 1 or 2 for every session, or 3 to follow what each station announced.
  void ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version);
  tE_L2ConfigProtocolVersion GetForcedL2ConfigProtocolVersion() const;
  const std::string& GetInterfaceName() const { return m_interfaceName; }
  const ParamCommand::t_latestParamConfigs& LatestParamConfigs() const { return m_latest; }

  // Sessions --------------------------------------------------------------------------------------
  // Opens a session to the station with that device password: kAuthenticated, and the station is
  // the authenticated one. Otherwise kAuthenticationFailed; a station that was authenticated before
  // gets its session reopened with the factory login phrase and stays authenticated when that works
  // (none is authenticated when it does not).
  int Authenticate(const MacAddr& mac, const std::string& devicePassword);
  int Authenticate(Sta* station, const std::string& devicePassword);
  // False for an empty MAC text; else whether Authenticate gives kAuthenticated.
  bool AuthenticateHVTK4Slave(const std::string& macText, const std::string& devicePassword);
  // Reads the versioning information of a TR-069 slave chip into its station through a session
  // opened with that password; true when it was read. The authenticated station does not change: its
  // session is reopened afterwards.
  bool getVersionInfoForK4Slave(Sta* station, const std::string& devicePassword);
  // Reads a newly discovered station's versioning information through a session opened with the
  // factory login phrase, then reopens the authenticated station's session with the same phrase.
  void getVersionInfoForANewNode(Sta* station) override;
  Sta* GetAuthenticatedNode() override;
  // The station authenticated last, alive or not (null before the first login).
  Sta* GetLastAuthenticatedNode() const { return m_lastAuthenticated.load(); }
  void NodeDisconnected(Sta* station) override;

  // Queries of the station database: false without touching the wire when the result pointer is null
  // or no station is authenticated, otherwise true after the message ran (its status says how).
  bool GetSTAVersioning(tS_APSTA_INFO_Result* result) override;
  bool GetNewSTA(tS_APCM_GET_NEWSTA_Result* result) override;
  bool GetNetworkStats(const NID& nid, uint8_t band, tS_APCM_NW_STATS_Result* result) override;
  bool GetNetworkInfo(uint8_t value, uint8_t band, tS_APCM_NW_INFO_Result* result) override;
  bool GetBridgingInfo(tS_APCM_BRG_INFO_Result* result);
  bool GetParamRaw(uint16_t id, tS_APFW_GET_PARAM_Result* result);
  // The debug-status block of the authenticated station; true when the confirm status is 1.
  bool GetDebugStatus(tS_APFW_GET_DEBUG_Result* result) override;

  // Device operations on the authenticated station; each fails (false) without one ------------------
  bool GetParam(const t_param& param, std::vector<uint8_t>& values);
  bool GetParam(const t_param& param, std::vector<uint16_t>& values);
  bool GetParam(const t_param& param, std::vector<uint32_t>& values);
  bool SetParam(const t_param& param, const std::vector<uint8_t>& values);
  bool SetParam(const t_param& param, const std::vector<uint16_t>& values);
  bool SetParam(const t_param& param, const std::vector<uint32_t>& values);
  bool GetParamInfo(const t_param& param, uint16_t& flashIndex, uint16_t& count);
  bool SetParamRaw(uint16_t flashIndex, const std::vector<uint8_t>& bytes);
  // The production-test value: the first element of the byte parameter prod_test.
  bool GetProdTestValue(tE_ProdTest& value) override;
  // Station restart; true when the confirm status is 1 and its result byte 0.
  bool Restart();

  // Device management and diagnostics operations (TransactionsManagerDeviceOps.cpp) ------------------
  // Authorisation result; AUTHORIZE_CNF_FAILED without an authenticated station.
  tE_AUTHORIZE_CNF Authorize(const std::string& devicePassword, SecurityLevel level);
  bool SetNetwork(const std::string& networkPassword, SecurityLevel level);
  bool FactoryReset();
  bool GetDebugStatus(std::vector<uint8_t>& data);
  bool GetMac(uint8_t (&mac)[6], bool tr069Slave);
  bool SetMac(const uint8_t (&mac)[6]);
  bool SetMacSlaveTR069(const uint8_t (&mac)[6]);
  bool SetFWBackupIsPresent();
  bool IsFWBackupPresent(bool& present);
  // Uses the station authenticated last, even when it is no longer alive.
  bool ChangeFactoryDefaultDPW(const uint8_t* dak);
  bool ChangeFactoryDefaultNPW(const uint8_t* nmk, SecurityLevel level);
  bool ChangeCurrentNPW(const uint8_t* nmk, SecurityLevel level, NID& nid);
  bool ReadCounters(uint8_t selector, std::vector<uint32_t>& words);
  bool ReadLogs(std::vector<uint32_t>& words);
  bool ReadMem(uint32_t address, uint32_t& word);
  bool ReadMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words);
  bool SetGPIOPinData(uint16_t mask, tE_HalgpioBank bank);
  bool ClearGPIOPinData(uint16_t mask, tE_HalgpioBank bank);
  // On success the host adapter MAC through which the authenticated station is reached is copied out.
  bool ActivateCoreDump(tS_APCM_STA_COREDUMP_Result& result, bool wait, uint8_t (&hostMac)[6]);
  // A CoreDumpCommand result; the session returns to the authenticated station afterwards.
  int getCoreDump(const uint8_t (&hostMac)[6], const std::string& fileName);
  bool EnableSniffer(const tS_SnifferRequest& request);
  bool DisableSniffer(const tS_SnifferRequest& request);
  bool SetIPAddress(const std::string& ipv4Text);
  bool StartTrafficGenerator(const tS_TrafficGeneratorRequest& request);
  bool GetTrafficGeneratorCounters(tS_TrafficGeneratorCounters& counters);
  bool UKEStart(tE_uke_cmd_status& status);
  bool UKERandomizeKey(tE_uke_cmd_status& status);

  // Why the last parameter operation failed (PARAM_NO_STATION without an authenticated station).
  tE_ParamCommandError LastParamError() const { return m_lastParamError.load(); }

  // The transactions mutex, for parts that must hold it around exchanges of their own (the channel
  // monitor's requests).
  std::mutex& TransactionsMutex() { return m_mutex; }

  // Runs fn(station) for the authenticated station under the transactions mutex and returns its
  // result; returns `failure` without running it when no station is authenticated. Every device
  // operation goes through here.
  template <class R, class Fn>
  R RunForAuthenticated(R failure, Fn&& fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Sta* station = AuthenticatedLocked();
    if (!station) return failure;
    return fn(station);
  }

 private:
  Sta* AuthenticatedLocked() const;
  // Opens a session with the current forced version (mutex held).
  Sta* OpenSessionLocked(Sta* station, const std::string& devicePassword);
  // The session was moved away from `previous` (the authenticated station before the move, or null):
  // point it back with the factory login phrase and record the outcome.
  void ReturnSessionLocked(Sta* previous);
  // Reads the station-information message into the station (mutex held, session open to it).
  bool ReadVersioningLocked(Sta* station);
  template <class T>
  bool GetParamT(const t_param& param, std::vector<T>& values);
  template <class T>
  bool SetParamT(const t_param& param, const std::vector<T>& values);

  static TransactionsManager* s_instance;

  std::mutex m_mutex;  // the transactions mutex: one exchange sequence at a time, never recursive
  std::atomic<Sta*> m_authenticated{nullptr};
  std::atomic<Sta*> m_lastAuthenticated{nullptr};
  std::atomic<uint8_t> m_forcedVersion{L2_CONFIG_PROTOCOL_FOLLOW_STATION};
  std::atomic<MibManagerDataInterface*> m_stations{nullptr};
  std::atomic<tE_ParamCommandError> m_lastParamError{PARAM_OK};
  std::string m_interfaceName;
  bool m_libraryStarted = false;
  const ParamCommand::t_latestParamConfigs m_latest;
};

}  // namespace engine_app
