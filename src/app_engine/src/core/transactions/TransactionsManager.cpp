// TransactionsManager: sessions, the station database's queries and the parameter operations, each
// under the one transactions mutex.
#include "core/transactions/TransactionsManager.h"

#include <algorithm>

#include "core/Sta.h"
#include "core/transactions/L2SessionCommand.h"
#include "core/transactions/MibManagerDataInterface.h"
#include "main.h"
#include "n3/apcm_brg_info.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apcm_sta_restart.h"
#include "n3/apfw_get_debug.h"
#include "n3/apfw_get_param.h"
#include "n3/apsta_info.h"

namespace engine_app {

// Null until the first GetInstance and again after Destroy; Existing reads it without ever
// creating an instance.
TransactionsManager* TransactionsManager::s_instance = nullptr;

// The instance is created on first use only, and later calls return the same pointer. After
// Destroy clears it, the next call builds a fresh manager, which reads the registry again.
TransactionsManager* TransactionsManager::GetInstance() {
  if (!s_instance) s_instance = new TransactionsManager();
  return s_instance;
}

// Deleting the instance zeroes the kept passwords and closes the library if Init started it. The
// pointer is then cleared, so GetInstance makes a new instance.
void TransactionsManager::Destroy() {
  delete s_instance;
  s_instance = nullptr;
}

// The first registry query builds the registry; it happens here, on the thread that creates the
// engine, before any engine thread runs.
TransactionsManager::TransactionsManager() : m_latest(ParamCommand::t_latestParamConfigs::FromRegistry()) {}

TransactionsManager::~TransactionsManager() {
  // Every kept login password is overwritten with zero bytes before the map frees it, so the
  // secrets do not stay in released memory.
  for (auto& entry : m_loginPasswords) std::fill(entry.second.begin(), entry.second.end(), '\0');
  // Closes the layer-2 library only when Init started it; a manager that was never initialised
  // leaves the library alone.
  if (m_libraryStarted) l2driver_close();
}

void TransactionsManager::Init(const char* interfaceName) {
  std::lock_guard<FifoMutex> lock(m_mutex);
  // A null or empty name keeps the previous interface name, so Init can be called again just to
  // make sure the library is started.
  if (interfaceName && *interfaceName) m_interfaceName = interfaceName;
  // The flag, read and set under the mutex, makes repeated Init calls start the library once.
  if (!m_libraryStarted) {
    l2driver_ini();
    m_libraryStarted = true;
  }
}

void TransactionsManager::SetStationDatabase(MibManagerDataInterface* stations) { m_stations = stations; }

void TransactionsManager::SetStationAnsweredHook(AnsweredHook hook) {
  std::lock_guard<FifoMutex> lock(m_mutex);
  m_answeredHook = std::move(hook);
}

// Stored atomically as a byte, so it needs no mutex. It takes effect at the next
// OpenSessionLocked, which reads it when it builds its session command.
void TransactionsManager::ForceL2ConfigProtocolVersion(const tE_L2ConfigProtocolVersion& version) {
  m_forcedVersion = version;
}

tE_L2ConfigProtocolVersion TransactionsManager::GetForcedL2ConfigProtocolVersion() const {
  return static_cast<tE_L2ConfigProtocolVersion>(m_forcedVersion.load());
}

// Sessions ---------------------------------------------------------------------------------------

Sta* TransactionsManager::AuthenticatedLocked() const {
  Sta* s = m_authenticated.load();
  // A station counts as authenticated only while it reports itself alive. A dead one reads as
  // null, but m_authenticated keeps pointing at it, so it counts as authenticated again once it is
  // alive.
  return s && s->GetAliveStatus() ? s : nullptr;
}

Sta* TransactionsManager::GetAuthenticatedNode() { return AuthenticatedLocked(); }

// Connection 0 skips the answered-later check in NodeConnectionEnded, so the station always loses
// its login here.
void TransactionsManager::NodeDisconnected(Sta* station) { NodeConnectionEnded(station, 0); }

bool TransactionsManager::NodeConnectionEnded(Sta* station, uint64_t connection) {
  if (!station) return true;
  std::lock_guard<std::mutex> presence(m_presenceLock);
  const auto answered = m_answeredIn.find(station);
  // A report about a connection older than the one the station last answered in is outdated.
  // Example: the station answered in connection 7. A report for 5 returns false and the login
  // stays; a report for 7 or 8 goes on to clear it.
  if (connection != 0 && answered != m_answeredIn.end() && answered->second > connection) return false;
  Sta* expected = station;
  // Compare-exchange clears the authenticated station only if it is still this one, so a report
  // about another station never logs out the current one; true is returned either way.
  m_authenticated.compare_exchange_strong(expected, nullptr);
  return true;
}

void TransactionsManager::SetAuthenticated(Sta* station) {
  std::lock_guard<std::mutex> presence(m_presenceLock);
  // Every write of m_authenticated takes m_presenceLock, so it cannot fall between a silence
  // report's check and its clear.
  m_authenticated = station;
}

namespace {
// The host interface a session to the station leaves through: its capture device name and MAC text.
std::string RouteOf(const Sta* station) {
  const TSTovikNodeWrapper node = station->GetNode();
  // Either a changed capture device or a changed MAC text makes this text differ from
  // m_sessionRoute, which forces PointSessionAtLocked to reopen.
  return node.GetPcapDeviceName() + "|" + node.GetPcapMACAddress();
}
}  // namespace

Sta* TransactionsManager::OpenSessionLocked(Sta* station, const std::string& devicePassword,
                                             const tS_AnnounceAttempt& announce, tE_AnnounceOutcome* outcome) {
  // A session command is built for each opening with the station database, interface name and
  // forced version read at this moment.
  L2SessionCommand session(m_stations.load(), m_interfaceName, GetForcedL2ConfigProtocolVersion());
  session.SetAnnounce(announce);
  // Whatever the outcome, the library's endpoint has moved: until the opening succeeded it points at
  // no station the engine can name (a failed open disables every capture session; a failed
  // authentication leaves the endpoint on a station that did not take it).
  m_session = nullptr;
  // The route is computed before exec runs, and it is recorded only when the opening succeeds.
  const std::string route = station ? RouteOf(station) : std::string();
  Sta* opened = session.exec(station, devicePassword);
  // The announce outcome is passed out even when the opening failed, so IdentifyNewNode can report
  // why a station did not open.
  if (outcome) *outcome = session.LastAnnounce();
  if (opened) {
    m_sessionRoute = route;
    m_session = opened;
    // It answered: discovery counts it as seen now (and connected again, were it found silent
    // meanwhile), so that no report of a silence before this answer takes its login.
    const uint64_t connection = m_answeredHook ? m_answeredHook(opened->GetMAC()) : 0;
    std::lock_guard<std::mutex> presence(m_presenceLock);
    // Overwrites any earlier number, so only the latest answering connection decides
    // NodeConnectionEnded.
    m_answeredIn[opened] = connection;
  }
  return opened;
}

// Clears only the session pointer. m_sessionRoute stays, but it is compared only after m_session
// matches the station.
void TransactionsManager::ForgetSessionLocked() { m_session = nullptr; }

bool TransactionsManager::PointSessionAtLocked(Sta* station) {
  if (!station) return false;
  // The fast path needs both the same station and the same route. Example: a station now seen
  // through a different capture device is reopened, even though m_session still names it.
  if (m_session.load() == station && m_sessionRoute == RouteOf(station)) return true;
  // The session was moved (a new station's query whose way back failed, a TR-069 slave, a capture)
  // or the station now answers through another host interface: reopen it to this station.
  if (OpenSessionLocked(station, ReopenPasswordLocked(station))) return true;
  // A failed reopen clears the authenticated station only if it is this one; compare-exchange
  // leaves a different authenticated station untouched.
  std::lock_guard<std::mutex> presence(m_presenceLock);
  Sta* expected = station;
  m_authenticated.compare_exchange_strong(expected, nullptr);
  return false;
}

void TransactionsManager::ReturnSessionLocked(Sta* previous) {
  // Without a previous station the session now points at none that the engine holds authenticated:
  // a dead authenticated station coming back must not find its requests going elsewhere.
  SetAuthenticated(previous ? OpenSessionLocked(previous, ReopenPasswordLocked(previous)) : nullptr);
}

const std::string& TransactionsManager::ReopenPasswordLocked(const Sta* station) const {
  // Function-local static, so the returned reference outlives the call. Otherwise the reference
  // points at the kept string inside m_loginPasswords, not at a copy.
  static const std::string factory(kFactoryLoginPhrase);
  if (!station) return factory;
  const auto found = m_loginPasswords.find(station->GetMAC());
  return found == m_loginPasswords.end() ? factory : found->second;
}

int TransactionsManager::Authenticate(const MacAddr& mac, const std::string& devicePassword) {
  std::lock_guard<FifoMutex> lock(m_mutex);
  // Taken before the opening moves the session, so a failed login can hand the session back to
  // this station.
  Sta* previous = AuthenticatedLocked();
  MibManagerDataInterface* stations = m_stations.load();
  // Without a station database, or for a MAC it does not know, nothing is opened and
  // kAuthenticationFailed is returned without touching the session.
  Sta* target = stations ? stations->GetSTA(mac) : nullptr;
  Sta* opened = target ? OpenSessionLocked(target, devicePassword) : nullptr;
  if (opened) {
    SetAuthenticated(opened);
    // m_lastAuthenticated keeps this station even after it stops being alive, unlike
    // AuthenticatedLocked.
    m_lastAuthenticated = opened;
    // operator[] creates an empty entry on the first login. The old password is zeroed before it
    // is replaced, and an equal password is left as it is.
    std::string& kept = m_loginPasswords[mac];
    if (kept != devicePassword) {
      std::fill(kept.begin(), kept.end(), '\0');  // no copy of the old one left behind
      kept = devicePassword;
    }
    return kAuthenticated;
  }
  // A station unknown to the database never moved the session: nothing to return from.
  if (target) ReturnSessionLocked(previous);
  return kAuthenticationFailed;
}

int TransactionsManager::Reauthenticate(const MacAddr& mac) {
  std::string password;
  {
    // The password is copied out under the mutex, and the lock is released before Authenticate,
    // which takes the same non-recursive mutex itself.
    std::lock_guard<FifoMutex> lock(m_mutex);
    const auto found = m_loginPasswords.find(mac);
    if (found == m_loginPasswords.end()) return kNoKeptPassword;
    password = found->second;
  }
  const int result = Authenticate(mac, password);
  // The local copy is zeroed after use, as the kept passwords are.
  std::fill(password.begin(), password.end(), '\0');
  return result;
}

int TransactionsManager::Authenticate(Sta* station, const std::string& devicePassword) {
  if (!station) return kAuthenticationFailed;
  return Authenticate(station->GetMAC(), devicePassword);
}

bool TransactionsManager::AuthenticateHVTK4Slave(const std::string& macText, const std::string& devicePassword) {
  if (macText.empty()) return false;
  return Authenticate(MacAddr(macText), devicePassword) == kAuthenticated;
}

bool TransactionsManager::ReadVersioningLocked(Sta* station) {
  tS_APSTA_INFO_Result r{};
  Exec_APSTA_INFO(&r);
  // The station is updated only on a confirm status, while the confirm block is freed in every
  // case, after UpdateApstaInfo has read it.
  const bool read = r.status == L2_RESULT_CNF;
  if (read) station->UpdateApstaInfo(r.cnf);
  Free_APSTA_INFO_CNF(&r.cnf);
  return read;
}

bool TransactionsManager::getVersionInfoForK4Slave(Sta* station, const std::string& devicePassword) {
  if (!station) return false;
  std::lock_guard<FifoMutex> lock(m_mutex);
  Sta* previous = AuthenticatedLocked();
  Sta* opened = OpenSessionLocked(station, devicePassword);
  const bool read = opened && ReadVersioningLocked(opened);
  // The session stays put only when it was opened to the station that was already authenticated.
  // Any other station, or a failed opening, makes ReturnSessionLocked reopen the previous station,
  // or clear the login when there was none.
  if (!(opened && previous == opened)) ReturnSessionLocked(previous);
  return read;
}

void TransactionsManager::getVersionInfoForANewNode(Sta* station) { IdentifyNewNode(station, tS_AnnounceAttempt()); }

tE_AnnounceOutcome TransactionsManager::IdentifyNewNode(Sta* station, const tS_AnnounceAttempt& attempt) {
  // A null station is reported as kSilent without touching the wire.
  if (!station) return tE_AnnounceOutcome::kSilent;
  std::lock_guard<FifoMutex> lock(m_mutex);
  Sta* previous = AuthenticatedLocked();
  tE_AnnounceOutcome outcome = tE_AnnounceOutcome::kSilent;
  // Always opens with the factory login phrase and passes the attempt on. A failed versioning read
  // is ignored; only the announce outcome is returned.
  Sta* opened = OpenSessionLocked(station, kFactoryLoginPhrase, attempt, &outcome);
  if (opened) ReadVersioningLocked(opened);
  if (!(opened && previous == opened)) ReturnSessionLocked(previous);
  return outcome;
}

bool TransactionsManager::AnsweredLate(Sta* station) {
  if (!station) return false;
  uint8_t mac[6];
  station->GetMAC().Get(mac);
  // Asks the layer-2 library directly with the station's six MAC bytes, without taking the
  // transactions mutex.
  return l2driver_auth_answered_late(mac);
}

// Queries --------------------------------------------------------------------------------------

bool TransactionsManager::GetSTAVersioning(tS_APSTA_INFO_Result* result) {
  if (!result) return false;
  // The lambda returns true once the message ran, so the result is true whenever a station was
  // authenticated and its session was pointed, whatever the message status says.
  return RunForAuthenticated(false, [&](Sta*) {
    Exec_APSTA_INFO(result);
    return true;
  });
}

bool TransactionsManager::GetNewSTA(tS_APCM_GET_NEWSTA_Result* result) {
  if (!result) return false;
  return RunForAuthenticated(false, [&](Sta*) {
    Exec_APCM_GET_NEWSTA(result);
    return true;
  });
}

bool TransactionsManager::GetNetworkStats(const NID& nid, uint8_t band, tS_APCM_NW_STATS_Result* result) {
  if (!result) return false;
  uint8_t bytes[NID::kSize];
  // The network identifier is copied into a local buffer before the lock is taken; the lambda
  // captures that buffer by reference and runs while it is still in scope.
  nid.GetBufValue(bytes);
  return RunForAuthenticated(false, [&](Sta*) {
    Exec_APCM_NW_STATS(band, bytes, result);
    return true;
  });
}

bool TransactionsManager::GetNetworkInfo(uint8_t value, uint8_t band, tS_APCM_NW_INFO_Result* result) {
  if (!result) return false;
  return RunForAuthenticated(false, [&](Sta*) {
    // The library call takes the band before the value, the reverse of this method's parameter
    // order.
    Exec_APCM_NW_INFO(band, value, result);
    return true;
  });
}

bool TransactionsManager::GetSTAVersioning(Sta* station, tS_APSTA_INFO_Result* result) {
  if (!result) return false;
  // Unlike the overload without a station, this one fails when the given station is not the
  // authenticated one at the moment the mutex is held.
  return RunWhileAuthenticated(station, false, [&](Sta*) {
    Exec_APSTA_INFO(result);
    return true;
  });
}

bool TransactionsManager::GetNewSTA(Sta* station, tS_APCM_GET_NEWSTA_Result* result) {
  if (!result) return false;
  return RunWhileAuthenticated(station, false, [&](Sta*) {
    Exec_APCM_GET_NEWSTA(result);
    return true;
  });
}

bool TransactionsManager::GetNetworkStats(Sta* station, const NID& nid, uint8_t band,
                                          tS_APCM_NW_STATS_Result* result) {
  if (!result) return false;
  uint8_t bytes[NID::kSize];
  nid.GetBufValue(bytes);
  return RunWhileAuthenticated(station, false, [&](Sta*) {
    Exec_APCM_NW_STATS(band, bytes, result);
    return true;
  });
}

bool TransactionsManager::GetNetworkInfo(Sta* station, uint8_t value, uint8_t band, tS_APCM_NW_INFO_Result* result) {
  if (!result) return false;
  return RunWhileAuthenticated(station, false, [&](Sta*) {
    Exec_APCM_NW_INFO(band, value, result);
    return true;
  });
}

bool TransactionsManager::GetDebugStatus(Sta* station, tS_APFW_GET_DEBUG_Result* result) {
  if (!result) return false;
  return RunWhileAuthenticated(station, false, [&](Sta*) { return DebugStatusLocked(result); });
}

bool TransactionsManager::GetProdTestValue(Sta* station, tE_ProdTest& value) {
  std::vector<uint8_t> bytes;
  const bool ok = RunWhileAuthenticated(station, false, [&](Sta* s) {
    ParamCommand command(m_latest, prod_test, s);
    return command.get(bytes);
  });
  // An empty reply counts as failure, and `value` is left untouched on any failure.
  if (!ok || bytes.empty()) return false;
  // Only the first byte is used; for example, a reply of {3, 0} gives the value 3.
  value = bytes[0];
  return true;
}

bool TransactionsManager::GetBridgingInfo(tS_APCM_BRG_INFO_Result* result) {
  if (!result) return false;
  return RunForAuthenticated(false, [&](Sta*) {
    Exec_APCM_BRG_INFO(result);
    return true;
  });
}

bool TransactionsManager::GetParamRaw(uint16_t id, tS_APFW_GET_PARAM_Result* result) {
  if (!result) return false;
  return RunForAuthenticated(false, [&](Sta*) {
    Exec_APFW_GET_PARAM(id, result);
    return true;
  });
}

bool TransactionsManager::DebugStatusLocked(tS_APFW_GET_DEBUG_Result* result) {
  // The debug-status request: operation 4 with the one data byte 2; the rest of the block is zero.
  tS_APFW_GET_DEBUG_REQ request{};
  request.operation = 4;
  request.length = 1;
  request.data[0] = 2;
  Exec_APFW_GET_DEBUG(request, result);
  // Unlike the other queries, the lambdas that call this one return this value, so their result is
  // true only on a confirm status.
  return result->status == L2_RESULT_CNF;
}

bool TransactionsManager::GetDebugStatus(tS_APFW_GET_DEBUG_Result* result) {
  if (!result) return false;
  return RunForAuthenticated(false, [&](Sta*) { return DebugStatusLocked(result); });
}

// Device operations ------------------------------------------------------------------------------

template <class T>
bool TransactionsManager::GetParamT(const t_param& param, std::vector<T>& values) {
  // PARAM_NO_STATION is set first, so it is what LastParamError reports when RunForAuthenticated
  // fails before the lambda runs. When the lambda runs, the command's own error replaces it.
  m_lastParamError = PARAM_NO_STATION;
  return RunForAuthenticated(false, [&](Sta* station) {
    ParamCommand command(m_latest, param, station);
    const bool ok = command.get(values);
    m_lastParamError = command.LastError();
    return ok;
  });
}

template <class T>
bool TransactionsManager::SetParamT(const t_param& param, const std::vector<T>& values) {
  m_lastParamError = PARAM_NO_STATION;
  return RunForAuthenticated(false, [&](Sta* station) {
    ParamCommand command(m_latest, param, station);
    const bool ok = command.set(values);
    m_lastParamError = command.LastError();
    return ok;
  });
}

template <class T>
bool TransactionsManager::GetStationParamT(Sta* station, const t_param& param, std::vector<T>& values) {
  // Here PARAM_NO_STATION also covers a null station, or one whose session cannot be reopened.
  m_lastParamError = PARAM_NO_STATION;
  return RunForStation(station, false, [&](Sta* s) {
    ParamCommand command(m_latest, param, s);
    const bool ok = command.get(values);
    m_lastParamError = command.LastError();
    return ok;
  });
}

// Reads go through RunForStation, so the session moves to this station and stays there. Commands
// for the authenticated station later reopen their own session through PointSessionAtLocked.
bool TransactionsManager::GetParam(Sta* s, const t_param& p, std::vector<uint8_t>& v) {
  return GetStationParamT(s, p, v);
}
bool TransactionsManager::GetParam(Sta* s, const t_param& p, std::vector<uint16_t>& v) {
  return GetStationParamT(s, p, v);
}
bool TransactionsManager::GetParam(Sta* s, const t_param& p, std::vector<uint32_t>& v) {
  return GetStationParamT(s, p, v);
}

// Without a station, the same reads and writes target the authenticated station.
bool TransactionsManager::GetParam(const t_param& p, std::vector<uint8_t>& v) { return GetParamT(p, v); }
bool TransactionsManager::GetParam(const t_param& p, std::vector<uint16_t>& v) { return GetParamT(p, v); }
bool TransactionsManager::GetParam(const t_param& p, std::vector<uint32_t>& v) { return GetParamT(p, v); }
bool TransactionsManager::SetParam(const t_param& p, const std::vector<uint8_t>& v) { return SetParamT(p, v); }
bool TransactionsManager::SetParam(const t_param& p, const std::vector<uint16_t>& v) { return SetParamT(p, v); }
bool TransactionsManager::SetParam(const t_param& p, const std::vector<uint32_t>& v) { return SetParamT(p, v); }

bool TransactionsManager::GetParamInfo(const t_param& param, uint16_t& flashIndex, uint16_t& count) {
  m_lastParamError = PARAM_NO_STATION;
  return RunForAuthenticated(false, [&](Sta* station) {
    ParamCommand command(m_latest, param, station);
    const bool ok = command.GetParamInfo(flashIndex, count);
    m_lastParamError = command.LastError();
    return ok;
  });
}

bool TransactionsManager::SetParamRaw(uint16_t flashIndex, const std::vector<uint8_t>& bytes) {
  m_lastParamError = PARAM_NO_STATION;
  return RunForAuthenticated(false, [&](Sta* station) {
    // Built without a parameter descriptor, because it writes raw bytes at a flash index.
    ParamCommand command(m_latest, station);
    const bool ok = command.setParamRaw(flashIndex, bytes);
    m_lastParamError = command.LastError();
    return ok;
  });
}

bool TransactionsManager::GetProdTestValue(tE_ProdTest& value) {
  std::vector<uint8_t> bytes;
  // Goes through GetParam, so when no station is authenticated, LastParamError stays at
  // PARAM_NO_STATION.
  if (!GetParam(prod_test, bytes) || bytes.empty()) return false;
  value = bytes[0];
  return true;
}

bool TransactionsManager::Restart() {
  return RunForAuthenticated(false, [&](Sta*) {
    tS_APCM_STA_RESTART_Result r{};
    Exec_APCM_STA_RESTART(&r);
    // Success needs both the confirm status and a result value of 0; any other value fails.
    return r.status == L2_RESULT_CNF && r.value == 0;
  });
}

}  // namespace engine_app
