// The K7 registration windows' rules without a display: tables, checks, grid texts and the runs over
// the services.
#include "MeasPanelRules.h"

#include <algorithm>
#include <cstdio>

namespace meas_vyra {

const char* const kCaptionRegistering = "Registering measure";
const char* const kCaptionUnregistering = "Unregistering measure";
const char* const kMsgNotManaged = "Measure not managed by channel monitor.";
const char* const kMsgBadPeriod = "Unsupported Report Period.\nPlease enter a value higher than 100ms.";
const char* const kMsgRemoteNotFound = "Remote MAC not found.\nMeasure not registered.\nPlease try again.";
const char* const kMsgNotRegistered = "Measure not registered.\nPlease try again.";
const char* const kMsgNotAuthenticated = "STA currently not authenticated.\nPlease try again.";
const char* const kMsgNotUnregistered = "Measure not unregistered.\nPlease try again.";
const char* const kNoPeerMac = "00:00:00:00:00:00";

std::string CouldNotAuthenticateText(const std::string& mac) {
  return "Could not authenticate " + mac + " adapter.\nPlease try again.";
}

namespace {

// Per measurement type 0 to 22: the firmware request code and the grid text.
struct TypeRow {
  chmon::DatadumpMeasureType code;
  const char* gridText;
};
const TypeRow kTypes[chmon::kChannelMeasureTypeCount] = {
    {chmon::DATADUMP_SNR, "SNR"},                      // 0 SNR_MEASURE
    {chmon::DATADUMP_CFR, "CFR Module"},               // 1 CFR_MODULE_MEASURE
    {chmon::DATADUMP_CFR, "CFR Phase"},                // 2 CFR_PHASE_MEASURE
    {chmon::DATADUMP_FFT, "FFT"},                      // 3 FFT_MEASURE
    {chmon::DATADUMP_LLR, "Not supported"},            // 4 LLR_MEASURE
    {chmon::DATADUMP_COV, "Not supported"},            // 5 COV_MEASURE
    {chmon::DATADUMP_PRCD, "PRCD Rx"},                 // 6 PRCD_MEASURE
    {chmon::DATADUMP_BL_RX, "Rx Bit Loading"},         // 7 BL_RX_MEASURE
    {chmon::DATADUMP_BL_TX, "Tx Bit Loading"},         // 8 BL_TX_MEASURE
    {chmon::DATADUMP_PRECO_TM_RX, "Rx TM PRCD"},       // 9 PRECO_TM_RX_MEASURE
    {chmon::DATADUMP_PRECO_TM_TX, "Tx TM PRCD"},       // 10 PRECO_TM_TX_MEASURE
    {chmon::DATADUMP_BLER, "BLER stats"},              // 11 BLER_MEASURE
    {chmon::DATADUMP_SNR_FILT, "Not supported"},       // 12 SNR_FILT_MEASURE (sent with SNR)
    {chmon::DATADUMP_PRCD_FILT, "Not supported"},      // 13 PRCD_FILT_MEASURE (sent with PRCD Rx)
    {chmon::DATADUMP_DATA, "Raw Data BarGraph"},       // 14 DATA_HISTO_MEASURE
    {chmon::DATADUMP_DATA, "Raw Data Curve"},          // 15 DATA_CURVE_MEASURE
    {chmon::DATADUMP_DATA, "Raw Data Log"},            // 16 DATA_LOG_MEASURE
    {chmon::DATADUMP_OVERVIEW, "Channel Overview"},    // 17 OVERVIEW_MEASURE
    {chmon::DATADUMP_SNIFFER, "Sniffer"},              // 18 SNIFFER_MEASURE
    {chmon::DATADUMP_SNR_VARIANCE, "Not supported"},   // 19 SNR_VARIANCE_MEASURE (sent with SNR)
    {chmon::DATADUMP_SNR_ALTER, "Not supported"},      // 20 SNR_ALTER_MEASURE (sent with SNR)
    {chmon::DATADUMP_FLR_STATS, "FLR stats"},          // 21 FLR_STATS_MEASURE
    {chmon::DATADUMP_AMAP, "AMAP Vector"},             // 22 AMAP_MEASURE
};

using IB = IntervalBoxes;
using AP = AltPathsBox;
using PC = PeerCombo;
// The radio box's entries in their order, with what selecting each does.
const PanelEntry kEntries[kPanelEntryCount] = {
    {"SNR", chmon::SNR_MEASURE, 1000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
    {"CFR Module", chmon::CFR_MODULE_MEASURE, 4000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
    {"CFR Phase", chmon::CFR_PHASE_MEASURE, 4000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
    {"FFT", chmon::FFT_MEASURE, 2000, IB::kAllCheckedDisabled, AP::kEnabled, PC::kDisabled, true},
    {"Bit Loading Rx", chmon::BL_RX_MEASURE, 2000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
    {"Bit Loading Tx", chmon::BL_TX_MEASURE, 2000, IB::kKept, AP::kEnabled, PC::kEnabled, false},
    {"PRCD TM Rx", chmon::PRECO_TM_RX_MEASURE, 4000, IB::kKept, AP::kUncheckedDisabled, PC::kEnabled, false},
    {"PRCD TM Tx", chmon::PRECO_TM_TX_MEASURE, 4000, IB::kKept, AP::kUncheckedDisabled, PC::kEnabled, false},
    {"BLER stats", chmon::BLER_MEASURE, 2000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kEnabled, false},
    {"PRCD Rx", chmon::PRCD_MEASURE, 4000, IB::kKept, AP::kUncheckedDisabled, PC::kEnabled, false},
    {"Overview", chmon::OVERVIEW_MEASURE, 2000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kEnabled, false},
    {"Data Curve", chmon::DATA_CURVE_MEASURE, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled,
     true},
    {"Data Histo", chmon::DATA_HISTO_MEASURE, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled,
     true},
    {"Data Log", chmon::DATA_LOG_MEASURE, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled, true},
    {"FLR stats", chmon::FLR_STATS_MEASURE, 1000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kEnabled, false},
    {"AMAP Vector", chmon::AMAP_MEASURE, 2000, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kDisabled, true},
    {"Sniffer", chmon::SNIFFER_MEASURE, 0, IB::kAllCheckedDisabled, AP::kUncheckedDisabled, PC::kByFieldRefresh,
     false},
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The six bytes of a MAC text of the 17-character form; false for any other text.
bool MacBytes(const std::string& text, uint8_t (&mac)[6]) {
  if (!isValidMACAddressFormat(text)) return false;
  for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(HexValue(text[3 * i]) * 16 + HexValue(text[3 * i + 1]));
  return true;
}

bool SameAdapter(const std::string& a, const std::string& b) { return LowerMacText(a) == LowerMacText(b); }

// The companions sent after a type's own request, in this order.
std::vector<chmon::ChannelMeasureType> Companions(chmon::ChannelMeasureType type) {
  if (type == chmon::SNR_MEASURE) return {chmon::SNR_FILT_MEASURE, chmon::SNR_VARIANCE_MEASURE, chmon::SNR_ALTER_MEASURE};
  if (type == chmon::PRCD_MEASURE) return {chmon::PRCD_FILT_MEASURE};
  return {};
}

bool IsAnyOf(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t t : types) {
    if (t == type) return true;
  }
  return false;
}

// Logs in to a row's adapter when it is not the current one; false when that fails (after the message)
// or the user cancelled its password prompt (nothing to report). A cancelled prompt is the user's answer
// for the adapter: its further rows are passed over without asking again.
bool ReachRowAdapter(IMeasVyraServices& services, const VyraRegistration& row, std::string& current,
                     std::vector<std::string>& cancelled) {
  if (SameAdapter(row.targetMac, current)) return true;
  if (std::any_of(cancelled.begin(), cancelled.end(),
                  [&row](const std::string& mac) { return SameAdapter(mac, row.targetMac); }))
    return false;
  const int login = services.Authenticate(row.targetMac);
  if (login != 1) {
    if (login == IMeasVyraServices::kLoginCancelled)
      cancelled.push_back(row.targetMac);
    else
      services.ShowMessage(CouldNotAuthenticateText(row.targetMac), kCaptionUnregistering);
    return false;
  }
  current = row.targetMac;
  return true;
}

// After a run: back to the adapter that was logged in at its start (when there was one).
void BackToStart(IMeasVyraServices& services, const std::string& start, const std::string& current) {
  if (!start.empty() && !SameAdapter(start, current)) services.Authenticate(start);
}

// Lists a registration with the authenticated adapter as its target; false (after the message) when no
// adapter is authenticated.
bool ListUnderAuthAdapter(IMeasVyraServices& services, VyraRegistration& registration) {
  std::string target;
  if (!services.GetAuthMacText(target)) {
    services.ShowMessage(kMsgNotAuthenticated, kCaptionRegistering);
    return false;
  }
  registration.targetMac = target;
  services.Register(registration);
  return true;
}

// Runs `step` on each listed row, logged in to the row's adapter (rows out of range, or whose adapter
// cannot be reached, are passed over) until a step fails; then back to the adapter logged in at the start.
template <class Step>
void RunRowsOnTheirAdapters(IMeasVyraServices& services, const std::vector<int>& rows,
                            const std::vector<VyraRegistration>& copy, Step step) {
  std::string start;
  if (!services.GetAuthDevice(start)) start.clear();
  std::string current = start;
  std::vector<std::string> cancelled;  // the adapters whose password prompt the user cancelled
  for (int row : rows) {
    if (row < 0 || static_cast<size_t>(row) >= copy.size()) continue;
    const VyraRegistration& r = copy[row];
    if (!ReachRowAdapter(services, r, current, cancelled)) continue;
    if (!step(r)) break;
  }
  BackToStart(services, start, current);
}

// One registration request per peer: the OR of the masks and the shortest period of the rows that
// measure that peer.
struct PeerRequest {
  std::string peer;
  chmon::ChannelMeasureType type;
  uint8_t mask;
  uint16_t period;
};

// The requests that keep the code of `removed` in force for the registrations left on its adapter, one
// per peer in the order the list first names it.
std::vector<PeerRequest> RemainingPeerRequests(IMeasVyraServices& services, const VyraRegistration& removed) {
  std::vector<VyraRegistration> left;
  services.GetRegisteredMeasures(left);
  std::vector<PeerRequest> requests;
  for (const VyraRegistration& l : left) {
    if (RequestCode(l.type) != RequestCode(removed.type) || !SameAdapter(l.targetMac, removed.targetMac)) continue;
    auto same = std::find_if(requests.begin(), requests.end(),
                             [&l](const PeerRequest& p) { return SameAdapter(p.peer, l.remoteMac); });
    if (same == requests.end()) {
      requests.push_back({LowerMacText(l.remoteMac), l.type, l.intervalMask, l.reportPeriod});
    } else {
      same->mask = static_cast<uint8_t>(same->mask | l.intervalMask);
      same->period = std::min(same->period, l.reportPeriod);
    }
  }
  return requests;
}

RegisterResult RegisterSniffer(IMeasVyraServices& services, const RegisterInput& input) {
  RegisterResult result;
  if (input.comboText.empty()) {
    services.ShowMessage(kMsgRemoteNotFound, kCaptionRegistering);
    return result;
  }
  VyraRegistration registration;
  registration.type = chmon::SNIFFER_MEASURE;
  registration.remoteMac = LowerMacText(input.comboText);
  if (!ListUnderAuthAdapter(services, registration)) return result;
  result.rebuildGrid = true;
  if (SendSnifferRequest(services, registration.remoteMac, true) != 1) {
    services.ShowMessage(kMsgNotRegistered, kCaptionRegistering);
  }
  return result;
}

}  // namespace

chmon::DatadumpMeasureType RequestCode(int32_t type) {
  if (type < 0 || type >= chmon::kChannelMeasureTypeCount) return chmon::DATADUMP_SNR;
  return kTypes[type].code;
}

std::string GridTypeText(int32_t type) {
  if (type >= 0 && type < chmon::kChannelMeasureTypeCount) return kTypes[type].gridText;
  if (type == chmon::kChannelMeasureTypeCount) return "Not supported";
  return "";
}

const PanelEntry* PanelEntryAt(int selection) {
  if (selection < 0 || selection >= kPanelEntryCount) return nullptr;
  return &kEntries[selection];
}

std::vector<std::string> PanelEntryLabels() {
  std::vector<std::string> labels;
  for (const PanelEntry& e : kEntries) labels.emplace_back(e.label);
  return labels;
}

bool IsSnifferEntry(const PanelEntry* entry) { return entry && entry->type == chmon::SNIFFER_MEASURE; }

bool isValidMACAddressFormat(const std::string& text) {
  if (text.size() != 17) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i % 3 == 2) {
      if (text[i] != ':') return false;
    } else if (!IsHexDigit(text[i])) {
      return false;
    }
  }
  return true;
}

std::string LowerMacText(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool ReportPeriodFromText(const std::string& text, uint16_t& period) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  // Only the low 16 bits are sent, so the number is read modulo 65536: any length of digits is safe.
  uint32_t low = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) low = (low * 10 + (text[i] - '0')) & 0xFFFFu;
  // The least period is checked on the value that goes to the adapter.
  if (low < 100) return false;
  period = static_cast<uint16_t>(low);
  return true;
}

std::string IntervalMaskText(uint8_t mask) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d %d %d %d %d %d %d %d)", mask & 1, (mask >> 1) & 1, (mask >> 2) & 1,
                (mask >> 3) & 1, (mask >> 4) & 1, (mask >> 5) & 1, (mask >> 6) & 1, (mask >> 7) & 1);
  return text;
}

std::array<std::string, 5> GridRowTexts(const VyraRegistration& r) {
  const int32_t t = r.type;
  std::array<std::string, 5> cells;
  cells[0] = r.targetMac;
  cells[1] = IsAnyOf(t, {3, 14, 15, 16, 22}) ? "-" : r.remoteMac;
  cells[2] = GridTypeText(t);
  cells[3] = IsAnyOf(t, {3, 11, 14, 15, 16, 17, 18, 21, 22}) ? "-" : IntervalMaskText(r.intervalMask);
  cells[4] = IsAnyOf(t, {6, 9, 10, 11, 14, 15, 16, 17, 18, 21, 22}) ? "-" : (r.addPath2 ? "yes" : "no");
  return cells;
}

FieldState RefreshFields(const PanelEntry* entry, const std::string& typedMac, IMeasVyraServices& services) {
  FieldState state;
  if (!entry) return state;
  if (entry->noPeer) {
    state.registerEnabled = true;
    return state;
  }
  if (IsSnifferEntry(entry)) {
    state.comboEnabled = true;
    std::vector<engine_app::tS_NetworkAdapter> adapters;
    services.GetNetworkAdapters(adapters);
    for (const auto& a : adapters) {
      if (!a.enabled) continue;
      char text[18];
      std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", a.mac[0], a.mac[1], a.mac[2], a.mac[3],
                    a.mac[4], a.mac[5]);
      state.comboItems.emplace_back(text);
    }
    state.registerEnabled = !state.comboItems.empty();
    if (!state.comboItems.empty()) state.comboSelection = 0;
    return state;
  }
  state.typedMacEnabled = true;
  if (!typedMac.empty() && isValidMACAddressFormat(typedMac)) {
    state.registerEnabled = true;
    return state;
  }
  std::vector<engine_app::tS_VisibleStation> visible;
  if (!services.GetVisibleStations(visible)) {
    // No station information: nothing to choose from; the peer list is left off as well.
    return state;
  }
  for (const auto& v : visible) {
    if (v.source != 1) state.comboItems.push_back(v.mac);  // newly seen stations are left out
  }
  if (!state.comboItems.empty()) state.comboSelection = 0;
  state.registerEnabled = !visible.empty();
  state.comboEnabled = true;
  return state;
}

TickAction TimerTick(bool panelShown, const std::string& authDeviceText, bool comboEnabled, bool comboEmpty,
                     IMeasVyraServices& services) {
  if (!panelShown || !services.IsAuthenticated()) return TickAction::kNothing;
  std::string now;
  if (!services.GetAuthDevice(now) || now != authDeviceText) return TickAction::kDisablePeerAndRegister;
  if (comboEnabled && comboEmpty) return TickAction::kRefreshFields;
  return TickAction::kNothing;
}

int SendRegistration(IMeasVyraServices& services, const std::string& remoteMac, chmon::ChannelMeasureType type,
                     uint8_t intervalMask, uint16_t reportPeriod) {
  uint8_t peer[6];
  if (!MacBytes(remoteMac, peer)) return 2;
  int result = services.RegisterChannelMeasureVyra(peer, RequestCode(type), intervalMask, reportPeriod);
  if (result != 1) return result;
  for (chmon::ChannelMeasureType companion : Companions(type)) {
    result = services.RegisterChannelMeasureVyra(peer, RequestCode(companion), intervalMask, reportPeriod);
    if (result != 1) return result;
  }
  return result;
}

int SendUnregistration(IMeasVyraServices& services, const std::string& remoteMac, chmon::ChannelMeasureType type) {
  if (type == chmon::SNIFFER_MEASURE) return SendSnifferRequest(services, remoteMac, false);
  uint8_t peer[6];
  if (!MacBytes(remoteMac, peer)) return 2;
  int result = services.UnregisterChannelMeasure(peer, RequestCode(type));
  if (result != 1) return result;
  for (chmon::ChannelMeasureType companion : Companions(type)) {
    result = services.UnregisterChannelMeasure(peer, RequestCode(companion));
    if (result != 1) return result;
  }
  return result;
}

int SendSnifferRequest(IMeasVyraServices& services, const std::string& hostMac, bool enable) {
  engine_app::tS_SnifferRequest request;
  if (!MacBytes(hostMac, request.mac)) return 2;
  request.value = 111;  // sniffer ID
  request.further = 1;  // operation mode
  return enable ? services.EnableSniffer(request) : services.DisableSniffer(request);
}

RegisterResult RegisterFromPanel(IMeasVyraServices& services, const RegisterInput& input) {
  RegisterResult result;
  const PanelEntry* entry = PanelEntryAt(input.selection);
  if (!entry) {
    services.ShowMessage(kMsgNotManaged, kCaptionRegistering);
    return result;
  }
  if (IsSnifferEntry(entry)) return RegisterSniffer(services, input);

  const uint8_t codeMask = services.GetfwReqIntervalMask(entry->type);
  uint16_t period = 0;
  if (!ReportPeriodFromText(input.periodText, period)) {
    services.ShowMessage(kMsgBadPeriod, kCaptionRegistering);
    result.clearPeriod = true;
    return result;
  }
  std::string remote;
  if (entry->noPeer) {
    remote = kNoPeerMac;
  } else if (!input.typedMac.empty() && isValidMACAddressFormat(input.typedMac)) {
    remote = LowerMacText(input.typedMac);
  } else {
    remote = LowerMacText(input.comboText);
  }
  if (remote.empty()) {
    services.ShowMessage(kMsgRemoteNotFound, kCaptionRegistering);
    return result;
  }
  // The adapter keeps one mask per request code: what was sent for it before, plus this registration's.
  const uint8_t maskSent = static_cast<uint8_t>(codeMask | input.ownMask);
  if (SendRegistration(services, remote, entry->type, maskSent, period) != 1) {
    services.ShowMessage(kMsgNotRegistered, kCaptionRegistering);
    return result;
  }
  services.SetfwReqIntervalMask(entry->type, maskSent);

  VyraRegistration registration;
  registration.type = entry->type;
  registration.remoteMac = remote;
  registration.intervalMask = input.ownMask;
  registration.reportPeriod = period;
  registration.addPath2 = input.altPaths ? 1 : 0;
  if (!ListUnderAuthAdapter(services, registration)) return result;
  result.rebuildGrid = true;
  return result;
}

void ReRegisterRows(IMeasVyraServices& services, const std::vector<int>& rows,
                    const std::vector<VyraRegistration>& copy) {
  RunRowsOnTheirAdapters(services, rows, copy, [&services](const VyraRegistration& r) {
    int result = 1;
    if (r.type == chmon::SNIFFER_MEASURE) {
      result = SendSnifferRequest(services, r.remoteMac, true);
    } else {
      const uint8_t mask = services.BuildAndGetNewReqIntervalMask(r.type, r.targetMac);
      if (mask != 0) result = SendRegistration(services, r.remoteMac, r.type, mask, r.reportPeriod);
    }
    if (result != 1) {
      services.ShowMessage(kMsgNotRegistered, kCaptionRegistering);
      return false;
    }
    return true;
  });
}

void UnregisterRows(IMeasVyraServices& services, const std::vector<int>& rows,
                    const std::vector<VyraRegistration>& copy) {
  RunRowsOnTheirAdapters(services, rows, copy, [&services](const VyraRegistration& r) {
    if (SendUnregistration(services, r.remoteMac, r.type) != 1) {
      services.ShowMessage(kMsgNotUnregistered, kCaptionUnregistering);
      return false;
    }
    services.UnRegister(r);
    if (r.type == chmon::SNIFFER_MEASURE) return true;
    // The code stays registered for the measurements of the same code left on that adapter, each for
    // its own peer: the removed row's peer is sent again only when a remaining row measures it too.
    if (services.BuildAndGetNewReqIntervalMask(r.type, r.targetMac) == 0) return true;
    for (const PeerRequest& p : RemainingPeerRequests(services, r)) {
      if (SendRegistration(services, p.peer, p.type, p.mask, p.period) != 1) {
        services.ShowMessage(kMsgNotRegistered, kCaptionRegistering);
        return false;
      }
    }
    return true;
  });
}

}  // namespace meas_vyra
