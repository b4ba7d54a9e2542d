// StaActions: the application's operations on the authenticated station, with their result codes.
#include "interface/StaActions.h"

#include <cstring>

#include "core/MIBManager.h"
#include "core/MacAddr.h"
#include "core/Sta.h"
#include "core/transactions/ParamCommand.h"
#include "core/transactions/QoSCommand.h"
#include "core/transactions/TransactionsManager.h"
#include "interface/StaActionsImpl.h"
#include "interface/TransactionsRequestLock.h"
#include "main.h"
#include "monitor.h"
#include "n3/apfw_get_param.h"

namespace engine_app {

bool StaActionsImpl::HasStation() {
  // Returns the lambda's true when RunForAuthenticated finds an authenticated station, and the
  // false given as its fallback otherwise.
  return m_transactions->RunForAuthenticated(false, [](Sta*) { return true; });
}

int StaActionsImpl::ChannelMonitorRequest(const tS_APCHANNEL_MONITOR_REQ& request, bool unregister) {
  // The request is copied, so the caller's value is unchanged when the K7 lines get their interval
  // mask and period zeroed on unregister.
  return m_transactions->RunForAuthenticated(StaActions::kNoStation, [&](Sta* station) {
    tS_APCHANNEL_MONITOR_REQ r = request;
    if (unregister) {
      const uint32_t line = station->GetVersioningInfo().GetChipInfo().chip_line;
      if (line == CHIP_LINE_K7 || line == CHIP_LINE_K7_1216) {
        r.interval_mask = 0;
        r.period = 0;
      }
    }
    // The check and the request share this hold of the transactions mutex: the monitor's own lock
    // (the same mutex) is not taken again.
    TransactionsRequestLock::HeldByThisThread held;
    tS_APCHANNEL_MONITOR_Result result{};
    // The monitor's result is not inspected: kDone means a station was authenticated and the
    // request was passed on, including when m_monitor is null.
    if (m_monitor) m_monitor->ChannelMonitorRequest(r, &result);
    return StaActions::kDone;
  });
}

// StaActions owns its impl, and every operation below reaches the transactions manager and the
// station database through it.
StaActions::StaActions(std::unique_ptr<StaActionsImpl> impl) : m_impl(std::move(impl)) {}
StaActions::~StaActions() = default;

// Values of the authenticated station ---------------------------------------------------------------
// The engine already holds these: they are read from the station (under its own lock) without the
// transactions mutex, so the GUI thread never waits behind an exchange in flight to read them.

namespace {
template <class Fn>
int FromAuthenticated(TransactionsManager* tm, Fn&& fn) {
  // Without an authenticated node, fn is never called and the output argument keeps its old value.
  Sta* s = tm->GetAuthenticatedNode();
  if (!s) return StaActions::kNoStation;
  fn(s);
  return StaActions::kDone;
}
}  // namespace

int StaActions::GetMacAddress(uint8_t (&mac)[6]) {
  return FromAuthenticated(m_impl->Transactions(), [&](Sta* s) { s->GetMAC().Get(mac); });
}

int StaActions::GetFirmwareType(tE_FirmwareType& type) {
  return FromAuthenticated(m_impl->Transactions(),
                           [&](Sta* s) { type = s->GetVersioningInfo().GetFirmwareType(); });
}

int StaActions::GetFirmwareImageType(tE_FirmwareImageType& type) {
  return FromAuthenticated(m_impl->Transactions(),
                           [&](Sta* s) { type = s->GetVersioningInfo().GetFirmwareImageType(); });
}

int StaActions::GetChipInfo(tS_ChipInfo& info) {
  return FromAuthenticated(m_impl->Transactions(), [&](Sta* s) { info = s->GetVersioningInfo().GetChipInfo(); });
}

int StaActions::GetDiscoveyInterface(tE_DiscoveryIF& intf) {
  // The station's discovered interface is stored as a plain number and cast to the enum the
  // application uses.
  return FromAuthenticated(m_impl->Transactions(),
                           [&](Sta* s) { intf = static_cast<tE_DiscoveryIF>(s->GetDiscoveredInterface()); });
}

int StaActions::GetStationInfo(StaInfo& info) {
  return FromAuthenticated(m_impl->Transactions(), [&](Sta* s) { info = StaInfo(s); });
}

// Parameters -------------------------------------------------------------------------------------

int StaActions::ParamIsSupported(const t_param& param, bool& supported) {
  TransactionsManager* tm = m_impl->Transactions();
  return tm->RunForAuthenticated(kNoStation, [&](Sta* s) {
    // Only whether the station's latest parameter configuration knows the parameter is reported;
    // the index and count that GetParamInfo fills are discarded.
    ParamCommand command(tm->LatestParamConfigs(), param, s);
    uint16_t index = 0, count = 0;
    supported = command.GetParamInfo(index, count);
    return kDone;
  });
}

namespace {
template <class T>
int ReadFirst(StaActionsImpl& impl, const t_param& param, T& value) {
  std::vector<T> values;
  // An empty result counts as a failed read, so value is written only on kDone and left untouched
  // on every other code.
  const int r = impl.Checked([&] { return impl.Transactions()->GetParam(param, values) && !values.empty(); });
  if (r == StaActions::kDone) value = values.front();
  return r;
}
}  // namespace

int StaActions::GetParam(const t_param& param, uint8_t& value) { return ReadFirst(*m_impl, param, value); }
int StaActions::GetParam(const t_param& param, uint16_t& value) { return ReadFirst(*m_impl, param, value); }
int StaActions::GetParam(const t_param& param, uint32_t& value) { return ReadFirst(*m_impl, param, value); }

int StaActions::GetParam(const t_param& param, std::vector<uint8_t>& values) {
  return m_impl->Checked([&] { return m_impl->Transactions()->GetParam(param, values); });
}
int StaActions::GetParam(const t_param& param, std::vector<uint16_t>& values) {
  return m_impl->Checked([&] { return m_impl->Transactions()->GetParam(param, values); });
}
int StaActions::GetParam(const t_param& param, std::vector<uint32_t>& values) {
  return m_impl->Checked([&] { return m_impl->Transactions()->GetParam(param, values); });
}

int StaActions::GetParam(const t_param& param, std::string& text) {
  std::vector<uint8_t> bytes;
  // The bytes are appended to text up to the first zero, without clearing it first: bytes
  // {'a','b',0,'c'} add "ab", and with no zero every byte is added.
  const int r = m_impl->Checked([&] { return m_impl->Transactions()->GetParam(param, bytes); });
  if (r != kDone) return r;
  for (uint8_t b : bytes) {
    if (b == 0) break;
    text.push_back(static_cast<char>(b));
  }
  return r;
}

// Single values are sent as one-element vectors through the vector overloads.
int StaActions::SetParam(const t_param& param, uint8_t value) { return SetParam(param, std::vector<uint8_t>{value}); }
int StaActions::SetParam(const t_param& param, uint16_t value) { return SetParam(param, std::vector<uint16_t>{value}); }
int StaActions::SetParam(const t_param& param, uint32_t value) { return SetParam(param, std::vector<uint32_t>{value}); }

int StaActions::SetParam(const t_param& param, const std::vector<uint8_t>& values) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetParam(param, values); });
}
int StaActions::SetParam(const t_param& param, const std::vector<uint16_t>& values) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetParam(param, values); });
}
int StaActions::SetParam(const t_param& param, const std::vector<uint32_t>& values) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetParam(param, values); });
}

int StaActions::SetParam(const t_param& param, std::string text) {
  TransactionsManager* tm = m_impl->Transactions();
  // The length check and the write act on the same station, in one hold of the mutex.
  return tm->RunForAuthenticated(kNoStation, [&](Sta* s) {
    ParamCommand command(tm->LatestParamConfigs(), param, s);
    uint16_t index = 0, count = 0;
    // The text must have exactly the parameter's byte count, with no padding and no terminator
    // added: for a count of 8, "abc" gives kFailed and nothing is written.
    if (!command.GetParamInfo(index, count) || text.size() != count) return kFailed;
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    return command.set(bytes) ? kDone : kFailed;
  });
}

int StaActions::GetParamRaw(uint16_t flashIndex, tS_ParamRawResult* result) {
  // The station check comes first, so a call without a station returns kNoStation even when result
  // is null.
  if (!m_impl->HasStation()) return kNoStation;
  if (!result) return kFailed;
  tS_APFW_GET_PARAM_Result r{};
  if (!m_impl->Transactions()->GetParamRaw(flashIndex, &r)) return kFailed;
  int code = kFailed;
  if (r.status == L2_RESULT_CNF) {
    result->element_size = static_cast<uint16_t>(r.cnf.item_size);
    result->element_count = r.cnf.count;
    // Values are appended to what result already holds; element_size and element_count are
    // overwritten.
    if (r.cnf.values) result->values.insert(result->values.end(), r.cnf.values, r.cnf.values + r.cnf.count);
    code = kDone;
  }
  // Freed on every path once the request has succeeded, including a status other than a
  // confirmation, and only after the values have been copied.
  Free_APFW_GET_PARAM_CNF(&r.cnf);
  return code;
}

int StaActions::SetParamRaw(uint16_t flashIndex, std::vector<uint8_t> bytes) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetParamRaw(flashIndex, bytes); });
}

// Device management ------------------------------------------------------------------------------

int StaActions::Restart() {
  return m_impl->Checked([&] { return m_impl->Transactions()->Restart(); });
}

int StaActions::FactoryReset() {
  return m_impl->Checked([&] { return m_impl->Transactions()->FactoryReset(); });
}

tE_AUTHORIZE_CNF StaActions::Authorize(const std::string& devicePassword, SecurityLevel level) {
  // Not wrapped in Checked: the transaction's confirmation code is returned as is.
  return m_impl->Transactions()->Authorize(devicePassword, level);
}

int StaActions::SetNetwork(const std::string& networkPassword, SecurityLevel level) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetNetwork(networkPassword, level); });
}

int StaActions::GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) {
  return m_impl->Checked([&] { return m_impl->Transactions()->GetMac(mac, tr069Slave); });
}

int StaActions::SetMac(const uint8_t (&mac)[6]) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetMac(mac); });
}

int StaActions::SetMacSlaveTR069(const uint8_t (&mac)[6]) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetMacSlaveTR069(mac); });
}

int StaActions::SetFWBackupIsPresent() {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetFWBackupIsPresent(); });
}

int StaActions::IsFWBackupPresent(bool& present) {
  return m_impl->Checked([&] { return m_impl->Transactions()->IsFWBackupPresent(present); });
}

int StaActions::ChangeFactoryDefaultDPW(const std::string& devicePassword) {
  if (!m_impl->HasStation()) return kNoStation;
  uint8_t dak[16];
  // The key is derived locally from the password, and only the 16-byte key is handed to the
  // transaction.
  if (!l2driver_GenerateDAK(devicePassword.c_str(), dak)) return kFailed;
  return m_impl->Transactions()->ChangeFactoryDefaultDPW(dak) ? kDone : kFailed;
}

int StaActions::ChangeFactoryDefaultNPW(const std::string& networkPassword, SecurityLevel level) {
  if (!m_impl->HasStation()) return kNoStation;
  uint8_t nmk[16];
  // The NMK is derived the same way, and the security level travels with it.
  if (!l2driver_GenerateNMK(networkPassword.c_str(), nmk)) return kFailed;
  return m_impl->Transactions()->ChangeFactoryDefaultNPW(nmk, level) ? kDone : kFailed;
}

int StaActions::ChangeCurrentNPW(const std::string& networkPassword, SecurityLevel level) {
  if (!m_impl->HasStation()) return kNoStation;
  uint8_t nmk[16];
  if (!l2driver_GenerateNMK(networkPassword.c_str(), nmk)) return kFailed;
  NID nid;
  Sta* written = nullptr;
  // On success the transaction fills nid and sets written to the station the password went to;
  // written stays null if none is named.
  if (!m_impl->Transactions()->ChangeCurrentNPW(nmk, level, nid, &written)) return kFailed;
  // The new network joins the station database (no record, zero MAC) and becomes the network of the
  // station it was written to, whoever is authenticated by now.
  m_impl->Stations()->AddNetwork(nid, std::string(), nullptr);
  if (written) m_impl->Stations()->SetNetwork(nid, written);
  return kDone;
}

// Diagnostics ------------------------------------------------------------------------------------

int StaActions::ReadCounters(uint8_t selector, std::vector<uint32_t>& words) {
  return m_impl->Checked([&] { return m_impl->Transactions()->ReadCounters(selector, words); });
}

int StaActions::ReadLogs(std::vector<uint32_t>& words) {
  return m_impl->Checked([&] { return m_impl->Transactions()->ReadLogs(words); });
}

int StaActions::ReadMem(uint32_t address, uint32_t& word) {
  return m_impl->Checked([&] { return m_impl->Transactions()->ReadMem(address, word); });
}

int StaActions::ReadMem(uint32_t address, uint32_t count, std::vector<uint32_t>& words) {
  return m_impl->Checked([&] { return m_impl->Transactions()->ReadMem(address, count, words); });
}

int StaActions::SetGPIOPinData(uint16_t mask, tE_HalgpioBank bank) {
  return m_impl->Checked([&] { return m_impl->Transactions()->SetGPIOPinData(mask, bank); });
}

int StaActions::ClearGPIOPinData(uint16_t mask, tE_HalgpioBank bank) {
  return m_impl->Checked([&] { return m_impl->Transactions()->ClearGPIOPinData(mask, bank); });
}

int StaActions::GetDebugStatus(std::vector<uint8_t>& data) {
  return m_impl->Checked([&] { return m_impl->Transactions()->GetDebugStatus(data); });
}

int StaActions::GetButtonConfigTimesPressed(uint8_t& count) {
  std::vector<uint8_t> data;
  // A block too short to hold byte 13 is a failed read, never a read past its end.
  const int r = m_impl->Checked([&] { return m_impl->Transactions()->GetDebugStatus(data) && data.size() > 13; });
  if (r == kDone) count = data[13];
  return r;
}

// Channel monitor ---------------------------------------------------------------------------------

int StaActions::RegisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType type) {
  tS_APCHANNEL_MONITOR_REQ r{};
  r.band = static_cast<uint8_t>(band);
  // Registration sends action 0, and UnregisterChannelMeasure sends action 1.
  r.action = 0;
  std::memcpy(r.peer_mac, peer, sizeof r.peer_mac);
  // Type 0 maps to measure 0, types 1 and 2 map to 1, and any other type maps to 2.
  r.measure = type == 0 ? 0 : (type == 1 || type == 2) ? 1 : 2;
  return m_impl->ChannelMonitorRequest(r, false);
}

int StaActions::RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType type,
                                           uint8_t intervalMask, uint16_t reportPeriod) {
  tS_APCHANNEL_MONITOR_REQ r{};
  // Band is fixed at 0; the measure type, interval mask and report period go to the request
  // unchanged.
  r.band = 0;
  r.action = 0;
  std::memcpy(r.peer_mac, peer, sizeof r.peer_mac);
  r.measure = static_cast<uint8_t>(type);
  r.interval_mask = intervalMask;
  r.period = reportPeriod;
  return m_impl->ChannelMonitorRequest(r, false);
}

int StaActions::UnregisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType type) {
  tS_APCHANNEL_MONITOR_REQ r{};
  r.band = static_cast<uint8_t>(band);
  r.action = 1;
  std::memcpy(r.peer_mac, peer, sizeof r.peer_mac);
  // Here the type is sent unmapped, and the unregister flag lets ChannelMonitorRequest zero the
  // mask and period on K7 chip lines.
  r.measure = static_cast<uint8_t>(type);
  return m_impl->ChannelMonitorRequest(r, true);
}

// Operations without the authenticated-station check: 1 or 2 ---------------------------------------

int StaActions::EnableSniffer(const tS_SnifferRequest& request) {
  // These operations never return kNoStation: the transaction's bool maps straight to kDone or
  // kFailed.
  return m_impl->Transactions()->EnableSniffer(request) ? kDone : kFailed;
}

int StaActions::DisableSniffer(const tS_SnifferRequest& request) {
  return m_impl->Transactions()->DisableSniffer(request) ? kDone : kFailed;
}

int StaActions::SetIPAddress(const std::string& ipv4Text) {
  return m_impl->Transactions()->SetIPAddress(ipv4Text) ? kDone : kFailed;
}

int StaActions::StartTrafficGenerator(const tS_TrafficGeneratorRequest& request) {
  return m_impl->Transactions()->StartTrafficGenerator(request) ? kDone : kFailed;
}

int StaActions::GetTrafficGeneratorCounters(tS_TrafficGeneratorCounters& counters) {
  return m_impl->Transactions()->GetTrafficGeneratorCounters(counters) ? kDone : kFailed;
}

int StaActions::UKEStart(tE_uke_cmd_status& status) {
  return m_impl->Transactions()->UKEStart(status) ? kDone : kFailed;
}

int StaActions::UKERandomizeKey(tE_uke_cmd_status& status) {
  return m_impl->Transactions()->UKERandomizeKey(status) ? kDone : kFailed;
}

// QoS rule block conversions. They touch no device and need no authenticated adapter: a parameter
// image edited offline is checked and saved with them too.

int StaActions::SerializeQoS(const tS_QoSConnectionDataParamInfo& info, std::vector<TQoSRule>& rules,
                             std::vector<uint8_t>& block) {
  QoSCommand command;
  // The command's own int result is returned as is, unlike DeserializeQoS, whose bool is mapped to
  // kDone or kFailed.
  return command.SerializeQoS(info, rules, block);
}

int StaActions::DeserializeQoS(const std::vector<uint8_t>& block, const tS_QoSConnectionDataParamInfo& info,
                               std::vector<TQoSRule>& rules) {
  QoSCommand command;
  return command.DeserializeQoS(block, info, rules) ? kDone : kFailed;
}

bool DecodeQoSRuleTypes(const std::vector<uint8_t>& block, const tS_QoSConnectionDataParamInfo& info,
                        std::vector<uint8_t>& firstTypes) {
  std::vector<TQoSRule> rules;
  // On a failed decode, firstTypes is left untouched and false is returned.
  if (!QoSCommand().DeserializeQoS(block, info, rules)) return false;
  for (const TQoSRule& rule : rules) {
    TClassifierRuleSet set;
    rule.GetClassifierRuleSet(set);
    // One byte per rule, the type of its first classifier rule, is appended without clearing:
    // three rules add three bytes.
    firstTypes.push_back(static_cast<uint8_t>(set.GetRule(0)));
  }
  return true;
}

}  // namespace engine_app
