// TransactionsManager: the device management and diagnostics operations, each one command for the
// authenticated station under the transactions mutex.
#include "core/transactions/CoreDumpCommand.h"
#include "core/transactions/TransactionsManager.h"

#include <cstring>

#include "core/Sta.h"

namespace engine_app {

// Returns AUTHORIZE_CNF_FAILED, not false, when there is no authenticated station: the first
// argument of RunForAuthenticated is the result given back when the lambda cannot run. Otherwise
// one AuthorizeCommand is built for that station and its confirmation code is returned.
tE_AUTHORIZE_CNF TransactionsManager::Authorize(const std::string& devicePassword, SecurityLevel level) {
  return RunForAuthenticated(AUTHORIZE_CNF_FAILED, [&](Sta* station) {
    AuthorizeCommand command(station);
    return command.exec(devicePassword, level);
  });
}

// Same pattern as Authorize, but false stands for "no station" and the command's bool is passed
// through.
bool TransactionsManager::SetNetwork(const std::string& networkPassword, SecurityLevel level) {
  return RunForAuthenticated(false, [&](Sta* station) {
    ChangeNetworkCommand command(station);
    return command.exec(networkPassword, level);
  });
}

bool TransactionsManager::FactoryReset() {
  return RunForAuthenticated(false, [&](Sta* station) { return FactoryResetCommand(station).exec(); });
}

bool TransactionsManager::GetDebugStatus(std::vector<uint8_t>& data) {
  return RunForAuthenticated(false, [&](Sta* station) { return GetDebugStatusCommand(station).exec(data); });
}

// tr069Slave selects which of the station's MAC addresses the command reads into mac.
bool TransactionsManager::GetMac(uint8_t (&mac)[6], bool tr069Slave) {
  return RunForAuthenticated(false, [&](Sta* station) { return MACAddressCommand(station).get(mac, tr069Slave); });
}

bool TransactionsManager::SetMac(const uint8_t (&mac)[6]) {
  return RunForAuthenticated(false, [&](Sta* station) { return MACAddressCommand(station).set(mac); });
}

// Same command as SetMac, written through its set_hvtk4 entry instead of set.
bool TransactionsManager::SetMacSlaveTR069(const uint8_t (&mac)[6]) {
  return RunForAuthenticated(false, [&](Sta* station) { return MACAddressCommand(station).set_hvtk4(mac); });
}

bool TransactionsManager::SetFWBackupIsPresent() {
  return RunForAuthenticated(false, [&](Sta* station) { return BackupFWCommand(station).setIsPresent(); });
}

bool TransactionsManager::IsFWBackupPresent(bool& present) {
  // Cleared first, so a caller sees false both when there is no authenticated station and when the
  // lambda never runs.
  present = false;
  return RunForAuthenticated(false, [&](Sta* station) { return BackupFWCommand(station).isPresent(present); });
}

bool TransactionsManager::ChangeFactoryDefaultDPW(const uint8_t* dak) {
  // The station authenticated last, alive or not; the key reaches it or nothing is written.
  return RunForStation(m_lastAuthenticated.load(), false,
                       [&](Sta* station) { return PasswordsCommand(m_latest, station).ChangeFactoryDefaultDPW(dak); });
}

// Unlike ChangeFactoryDefaultDPW, this one needs a live authenticated station. Both pass m_latest
// to PasswordsCommand, which the other commands here do not take.
bool TransactionsManager::ChangeFactoryDefaultNPW(const uint8_t* nmk, SecurityLevel level) {
  return RunForAuthenticated(false, [&](Sta* station) {
    return PasswordsCommand(m_latest, station).ChangeFactoryDefaultNPW(nmk, level);
  });
}

bool TransactionsManager::ChangeCurrentNPW(const uint8_t* nmk, SecurityLevel level, NID& nid, Sta** written) {
  // Cleared before anything else, so *written stays null when there is no station or when the
  // write fails. It names the station only after ChangeCurrentNPW reported success; nid is filled
  // by the command.
  if (written) *written = nullptr;
  return RunForAuthenticated(false, [&](Sta* station) {
    const bool ok = PasswordsCommand(m_latest, station).ChangeCurrentNPW(nmk, level, nid);
    if (ok && written) *written = station;
    return ok;
  });
}

bool TransactionsManager::ReadCounters(uint8_t selector, std::vector<uint32_t>& words) {
  return RunForAuthenticated(false, [&](Sta* station) { return DebugCommand(station).readCounters(selector, words); });
}

bool TransactionsManager::ReadLogs(std::vector<uint32_t>& words) {
  return RunForAuthenticated(false, [&](Sta* station) { return DebugCommand(station).readLogs(words); });
}

bool TransactionsManager::ReadMem(uint32_t address, uint32_t& word) {
  return RunForAuthenticated(false, [&](Sta* station) { return DebugCommand(station).readMem(address, word); });
}

// The counted form fills words with count words from address; the overload above reads a single
// word.
bool TransactionsManager::ReadMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words) {
  return RunForAuthenticated(false,
                             [&](Sta* station) { return DebugCommand(station).readMem(address, count, words); });
}

// Set and Clear share AccessGPIOPinData: its second argument is false here to set the mask's pins,
// true in ClearGPIOPinData to clear them.
bool TransactionsManager::SetGPIOPinData(uint16_t mask, tE_HalgpioBank bank) {
  return RunForAuthenticated(false,
                             [&](Sta* station) { return DebugCommand(station).AccessGPIOPinData(mask, false, bank); });
}

bool TransactionsManager::ClearGPIOPinData(uint16_t mask, tE_HalgpioBank bank) {
  return RunForAuthenticated(false,
                             [&](Sta* station) { return DebugCommand(station).AccessGPIOPinData(mask, true, bank); });
}

bool TransactionsManager::ActivateCoreDump(tS_APCM_STA_COREDUMP_Result& result, bool wait, uint8_t (&hostMac)[6]) {
  // Reset to a value-initialised record so the caller never sees stale fields when no station is
  // authenticated.
  result = tS_APCM_STA_COREDUMP_Result{};
  return RunForAuthenticated(false, [&](Sta* station) {
    if (!ActivateCoreDumpCommand(station).exec(result, wait)) return false;
    // hostMac is written only after the preparation succeeded; it is the MAC of the station's
    // capture interface, which getCoreDump later needs.
    station->GetPcapInterfaceMACaddr().Get(hostMac);
    return true;
  });
}

// Takes m_mutex itself instead of going through RunForAuthenticated, so it runs even with no
// authenticated station. The authenticated station is remembered before the session is dropped, so
// it can be handed back afterwards. The int codes are those listed on Engine::getCoreDump.
int TransactionsManager::getCoreDump(const uint8_t (&hostMac)[6], const std::string& fileName, std::string* why) {
  std::lock_guard<FifoMutex> lock(m_mutex);
  Sta* previous = AuthenticatedLocked();
  CoreDumpCommand command(hostMac, fileName);
  // The session is forgotten only after the command is built and before it runs, so the capture
  // does not go through the authenticated station's session.
  ForgetSessionLocked();
  const int result = command.exec();
  // The capture pointed the library's one session at the broadcast station: point it back at the
  // authenticated station, or the next transaction would go to every adapter on that interface.
  ReturnSessionLocked(previous);
  // why receives the command's write-failure text whatever the result, after the session has been
  // restored.
  if (why) *why = command.WriteFailure();
  return result;
}

bool TransactionsManager::EnableSniffer(const tS_SnifferRequest& request) {
  return RunForAuthenticated(false, [&](Sta* station) { return ChannelMonitorCommand(station).EnableSniffer(request); });
}

bool TransactionsManager::DisableSniffer(const tS_SnifferRequest& request) {
  return RunForAuthenticated(false,
                             [&](Sta* station) { return ChannelMonitorCommand(station).DisableSniffer(request); });
}

// The text goes to the command as given; no parsing happens here.
bool TransactionsManager::SetIPAddress(const std::string& ipv4Text) {
  return RunForAuthenticated(false, [&](Sta* station) { return ApfwSetEventCommand(station).setIP(ipv4Text); });
}

bool TransactionsManager::StartTrafficGenerator(const tS_TrafficGeneratorRequest& request) {
  return RunForAuthenticated(false, [&](Sta* station) { return LoopbackTrafficCommand(station).Start(request); });
}

bool TransactionsManager::GetTrafficGeneratorCounters(tS_TrafficGeneratorCounters& counters) {
  return RunForAuthenticated(false,
                             [&](Sta* station) { return LoopbackTrafficCommand(station).GetCounters(counters); });
}

// UKEStart and UKERandomizeKey differ only in the operation code; status is filled by the command.
bool TransactionsManager::UKEStart(tE_uke_cmd_status& status) {
  return RunForAuthenticated(false,
                             [&](Sta* station) { return UKECommand(station).exec(UKE_START_PAIRING, status); });
}

bool TransactionsManager::UKERandomizeKey(tE_uke_cmd_status& status) {
  return RunForAuthenticated(
      false, [&](Sta* station) { return UKECommand(station).exec(UKE_RANDOMIZE_NETWORK_KEY, status); });
}

}  // namespace engine_app
