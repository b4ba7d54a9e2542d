// TransactionsManager: every exchange of the engine with an adapter goes through it. It owns the one
// transactions mutex, remembers which station is authenticated (the station the layer-2 library's
// session points at), opens sessions, and runs one command per device operation under the mutex, so
// that the GUI thread, the refresh thread and the new-station queries never overlap on the wire. It
// serves the station database through IMibToTransactionsManagerAdapter.
//
// The manager knows at every moment where the library's one session points: whatever moves it (a
// login, a new station's version query, a TR-069 slave's version read, a core-dump capture) records
// the move in the same hold of the mutex. Every command for a station first checks that the session
// points at that station and reopens it (with the factory login phrase) when it does not; a station
// that is gone gives the command's failure result, and nothing reaches another adapter instead.
//
// The mutex serves its callers in the order they came (FifoMutex), so the GUI thread is not starved
// by the new-station and refresh threads that release it and ask again at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/EngineInterfaces.h"
#include "core/MacAddr.h"
#include "core/transactions/FifoMutex.h"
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
  // Of Reauthenticate: no login to that station succeeded in this run, nothing was tried.
  static constexpr int kNoKeptPassword = 2;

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
  // Told of every station a session was opened to (it answered the host's authentication); returns
  // the number of the station's connection then (discovery's StationAnswered; 0: unknown). Null: none.
  // Waits for the exchange under way, so that nothing calls the old one once this returns.
  using AnsweredHook = std::function<uint64_t(const MacAddr&)>;
  void SetStationAnsweredHook(AnsweredHook hook);
  // 1 or 2 for every session, or 3 to follow what each station announced.
  void ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version);
  tE_L2ConfigProtocolVersion GetForcedL2ConfigProtocolVersion() const;
  const std::string& GetInterfaceName() const { return m_interfaceName; }
  const ParamCommand::t_latestParamConfigs& LatestParamConfigs() const { return m_latest; }

  // Sessions --------------------------------------------------------------------------------------
  // Opens a session to the station with that device password: kAuthenticated, and the station is
  // the authenticated one. Otherwise kAuthenticationFailed; a station that was authenticated before
  // gets its session reopened with the password that opened it and stays authenticated when that
  // works (none is authenticated when it does not).
  int Authenticate(const MacAddr& mac, const std::string& devicePassword);
  // Logs in again to a station with the password of its last successful login (kept in memory only,
  // for reopening that station's sessions): kAuthenticated or kAuthenticationFailed, kNoKeptPassword
  // when no login to it succeeded.
  int Reauthenticate(const MacAddr& mac);
  int Authenticate(Sta* station, const std::string& devicePassword);
  // False for an empty MAC text; else whether Authenticate gives kAuthenticated.
  bool AuthenticateHVTK4Slave(const std::string& macText, const std::string& devicePassword);
  // Reads the versioning information of a TR-069 slave chip into its station through a session
  // opened with that password; true when it was read. The authenticated station does not change: its
  // session is reopened afterwards.
  bool getVersionInfoForK4Slave(Sta* station, const std::string& devicePassword);
  // Reads a newly discovered station's versioning information through a session opened with the
  // factory login phrase, then reopens the authenticated station's session with its own password.
  void getVersionInfoForANewNode(Sta* station) override;
  tE_AnnounceOutcome IdentifyNewNode(Sta* station, const tS_AnnounceAttempt& attempt) override;
  bool AnsweredLate(Sta* station) override;
  Sta* GetAuthenticatedNode() override;
  // The station authenticated last, alive or not (null before the first login).
  Sta* GetLastAuthenticatedNode() const { return m_lastAuthenticated.load(); }
  void NodeDisconnected(Sta* station) override;
  // A login (or any session opening) that the station answered after discovery found it silent
  // outdates the report: the station keeps its login. Otherwise as NodeDisconnected.
  bool NodeConnectionEnded(Sta* station, uint64_t connection) override;

  // Queries: false without touching the wire when the result pointer is null or no station is
  // authenticated, otherwise true after the message ran (its status says how).
  bool GetSTAVersioning(tS_APSTA_INFO_Result* result);
  bool GetNewSTA(tS_APCM_GET_NEWSTA_Result* result);
  bool GetNetworkStats(const NID& nid, uint8_t band, tS_APCM_NW_STATS_Result* result);
  bool GetNetworkInfo(uint8_t value, uint8_t band, tS_APCM_NW_INFO_Result* result);
  bool GetBridgingInfo(tS_APCM_BRG_INFO_Result* result);
  bool GetParamRaw(uint16_t id, tS_APFW_GET_PARAM_Result* result);
  // The debug-status block of the authenticated station; true when the confirm status is 1.
  bool GetDebugStatus(tS_APFW_GET_DEBUG_Result* result);

  // The station database's refresh queries for one station: each runs only while that station is
  // the authenticated one, checked in the same hold of the mutex as the exchange; false otherwise.
  bool GetSTAVersioning(Sta* station, tS_APSTA_INFO_Result* result) override;
  bool GetNewSTA(Sta* station, tS_APCM_GET_NEWSTA_Result* result) override;
  bool GetNetworkStats(Sta* station, const NID& nid, uint8_t band, tS_APCM_NW_STATS_Result* result) override;
  bool GetNetworkInfo(Sta* station, uint8_t value, uint8_t band, tS_APCM_NW_INFO_Result* result) override;
  bool GetDebugStatus(Sta* station, tS_APFW_GET_DEBUG_Result* result) override;
  bool GetProdTestValue(Sta* station, tE_ProdTest& value) override;

  // Device operations on the authenticated station; each fails (false) without one ------------------
  bool GetParam(const t_param& param, std::vector<uint8_t>& values);
  bool GetParam(const t_param& param, std::vector<uint16_t>& values);
  bool GetParam(const t_param& param, std::vector<uint32_t>& values);
  bool SetParam(const t_param& param, const std::vector<uint8_t>& values);
  bool SetParam(const t_param& param, const std::vector<uint16_t>& values);
  bool SetParam(const t_param& param, const std::vector<uint32_t>& values);
  bool GetParamInfo(const t_param& param, uint16_t& flashIndex, uint16_t& count);
  bool SetParamRaw(uint16_t flashIndex, const std::vector<uint8_t>& bytes);
  // Reads of that station's parameters, whoever is authenticated: the session is pointed at it first;
  // false when it is gone.
  bool GetParam(Sta* station, const t_param& param, std::vector<uint8_t>& values);
  bool GetParam(Sta* station, const t_param& param, std::vector<uint16_t>& values);
  bool GetParam(Sta* station, const t_param& param, std::vector<uint32_t>& values);
  // The production-test value: the first element of the byte parameter prod_test.
  bool GetProdTestValue(tE_ProdTest& value);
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
  // Writes to the station authenticated last: through the session when it still points there, else
  // through a session reopened to it; false when that cannot be done (the station is gone).
  bool ChangeFactoryDefaultDPW(const uint8_t* dak);
  bool ChangeFactoryDefaultNPW(const uint8_t* nmk, SecurityLevel level);
  // `written`, when given, receives the station the new network was written to (null on failure).
  bool ChangeCurrentNPW(const uint8_t* nmk, SecurityLevel level, NID& nid, Sta** written = nullptr);
  bool ReadCounters(uint8_t selector, std::vector<uint32_t>& words);
  bool ReadLogs(std::vector<uint32_t>& words);
  bool ReadMem(uint32_t address, uint32_t& word);
  bool ReadMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words);
  bool SetGPIOPinData(uint16_t mask, tE_HalgpioBank bank);
  bool ClearGPIOPinData(uint16_t mask, tE_HalgpioBank bank);
  // On success the host adapter MAC through which the authenticated station is reached is copied out.
  bool ActivateCoreDump(tS_APCM_STA_COREDUMP_Result& result, bool wait, uint8_t (&hostMac)[6]);
  // A CoreDumpCommand result (with why the file was not written, when given); the session returns to
  // the authenticated station afterwards.
  int getCoreDump(const uint8_t (&hostMac)[6], const std::string& fileName, std::string* why = nullptr);
  bool EnableSniffer(const tS_SnifferRequest& request);
  bool DisableSniffer(const tS_SnifferRequest& request);
  bool SetIPAddress(const std::string& ipv4Text);
  bool StartTrafficGenerator(const tS_TrafficGeneratorRequest& request);
  bool GetTrafficGeneratorCounters(tS_TrafficGeneratorCounters& counters);
  bool UKEStart(tE_uke_cmd_status& status);
  bool UKERandomizeKey(tE_uke_cmd_status& status);

  // Why the last parameter operation failed (PARAM_NO_STATION without an authenticated station).
  tE_ParamCommandError LastParamError() const { return m_lastParamError.load(); }

  // The station the library's session points at (null: none, or unknown after a failed open).
  Sta* GetSessionNode() const { return m_session.load(); }

  // The transactions mutex, for parts that must hold it around exchanges of their own (the channel
  // monitor's requests).
  FifoMutex& TransactionsMutex() { return m_mutex; }

  // Runs fn(station) for the authenticated station under the transactions mutex, with the session
  // pointed at it, and returns its result; returns `failure` without running it when no station is
  // authenticated or its session cannot be reopened. Every device operation goes through here.
  template <class R, class Fn>
  R RunForAuthenticated(R failure, Fn&& fn) {
    std::lock_guard<FifoMutex> lock(m_mutex);
    Sta* station = AuthenticatedLocked();
    if (!station || !PointSessionAtLocked(station)) return failure;
    return fn(station);
  }

  // The same for a given station, whether or not it is the authenticated one.
  template <class R, class Fn>
  R RunForStation(Sta* station, R failure, Fn&& fn) {
    std::lock_guard<FifoMutex> lock(m_mutex);
    if (!station || !PointSessionAtLocked(station)) return failure;
    return fn(station);
  }

  // The same, but only while `station` is the authenticated one (the refresh steps).
  template <class R, class Fn>
  R RunWhileAuthenticated(Sta* station, R failure, Fn&& fn) {
    std::lock_guard<FifoMutex> lock(m_mutex);
    if (!station || AuthenticatedLocked() != station || !PointSessionAtLocked(station)) return failure;
    return fn(station);
  }

 private:
  Sta* AuthenticatedLocked() const;
  // Opens a session with the current forced version and records where the session points (mutex
  // held).
  Sta* OpenSessionLocked(Sta* station, const std::string& devicePassword,
                         const tS_AnnounceAttempt& announce = tS_AnnounceAttempt(),
                         tE_AnnounceOutcome* outcome = nullptr);
  // True when the session points at the station through its current host interface, after reopening
  // it when it pointed elsewhere (mutex held). A failed reopen of the authenticated station leaves none
  // authenticated.
  bool PointSessionAtLocked(Sta* station);
  // Something other than a session opening moved the library's endpoint (mutex held).
  void ForgetSessionLocked();
  // The session was moved away from `previous` (the authenticated station before the move, or null):
  // point it back and record the outcome.
  void ReturnSessionLocked(Sta* previous);
  // The password a session to the station is reopened with: the one its last successful login used,
  // else the factory login phrase (mutex held).
  const std::string& ReopenPasswordLocked(const Sta* station) const;
  // The authenticated station becomes `station` (null: none), in step with the silence reports.
  void SetAuthenticated(Sta* station);
  // The debug-status exchange (mutex held, session pointed).
  bool DebugStatusLocked(tS_APFW_GET_DEBUG_Result* result);
  // Reads the station-information message into the station (mutex held, session open to it).
  bool ReadVersioningLocked(Sta* station);
  template <class T>
  bool GetParamT(const t_param& param, std::vector<T>& values);
  template <class T>
  bool GetStationParamT(Sta* station, const t_param& param, std::vector<T>& values);
  template <class T>
  bool SetParamT(const t_param& param, const std::vector<T>& values);

  static TransactionsManager* s_instance;

  FifoMutex m_mutex;  // the transactions mutex: one exchange sequence at a time, never recursive
  std::atomic<Sta*> m_authenticated{nullptr};
  // Where the library's session points, and the host interface it was opened through (written under
  // the mutex).
  std::atomic<Sta*> m_session{nullptr};
  std::string m_sessionRoute;
  std::atomic<Sta*> m_lastAuthenticated{nullptr};
  // Who is told of a station's answer (written under the mutex, called under it).
  AnsweredHook m_answeredHook;
  // The silence reports and the logins meet here: a report's decision and the authenticated station's
  // change never interleave. Guards m_answeredIn and every write of m_authenticated.
  std::mutex m_presenceLock;
  // Per station, the number of the discovery connection in which it last answered a session opening.
  std::map<Sta*, uint64_t> m_answeredIn;
  // The device password of each station's last successful login (under the mutex). Never logged nor
  // stored anywhere else: a secured adapter keeps its session when another station's query moved it,
  // and is logged in to again after its restart, even when another adapter was logged in to meanwhile.
  std::map<MacAddr, std::string> m_loginPasswords;
  std::atomic<uint8_t> m_forcedVersion{L2_CONFIG_PROTOCOL_FOLLOW_STATION};
  std::atomic<MibManagerDataInterface*> m_stations{nullptr};
  std::atomic<tE_ParamCommandError> m_lastParamError{PARAM_OK};
  std::string m_interfaceName;
  bool m_libraryStarted = false;
  const ParamCommand::t_latestParamConfigs m_latest;
};

}  // namespace engine_app
