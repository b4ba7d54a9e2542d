// The engine bridge: engine results as true or false for the GUI.
#include "CEngineWrapper.h"

#include <algorithm>
#include <cstring>

#include "EngineBridgeRules.h"
#include "ParamDescriptorLib.h"
#include "core/MacAddr.h"

namespace {
// The engine's success code. Every bool-returning wrapper method compares a backend result with
// it, so any other code, errors included, reads as false.
constexpr int kDone = engine_app::StaActions::kDone;

// Text form of a six-byte address, in whatever format MacAddr::GetStrValue produces. The
// GUI-facing string overloads below all go through it.
std::string MacText(const uint8_t mac[6]) { return engine_app::MacAddr(mac).GetStrValue(); }

}  // namespace

// The NID of the devices' default network at security level 0: the one derived from the HomePlug AV
// default network password, which members keep until a private password is set.
const uint8_t CEngineWrapper::DEFAULT_NID[7] = {0xB0, 0xF2, 0xE6, 0x95, 0x66, 0x6B, 0x03};

// The backend is created here and owned by m_ownBackend. m_engine aliases it, which relies on
// m_ownBackend being declared before m_engine: reordering those fields would make get() run on an
// unconstructed pointer.
CEngineWrapper::CEngineWrapper(IDeploymentManager* deployment)
    : m_deployment(deployment), m_ownBackend(new EngineBridgeBackend()), m_engine(m_ownBackend.get()) {}

// m_ownBackend stays empty, so destruction leaves the backend alone. The caller must keep the
// backend alive for as long as the wrapper is used.
CEngineWrapper::CEngineWrapper(IDeploymentManager* deployment, IEngineBridgeBackend* backend)
    : m_deployment(deployment), m_engine(backend) {}

// Deletes only the backend built by the one-argument constructor; a backend passed in is not
// touched.
CEngineWrapper::~CEngineWrapper() = default;

bool CEngineWrapper::IsAuthenticated() { return m_engine->IsAuthenticated(); }

// Goes through the byte overload, so `mac` is only written after the engine found an authenticated
// device. A false return leaves the caller's string as it was.
bool CEngineWrapper::GetAuthDevice(std::string& mac) {
  uint8_t bytes[6];
  if (!GetAuthDevice(bytes)) return false;
  mac = MacText(bytes);
  return true;
}

// The engine writes into a local buffer that is copied out only on success, so a failed call never
// changes the caller's six bytes.
bool CEngineWrapper::GetAuthDevice(uint8_t mac[6]) {
  uint8_t found[6];
  if (!m_engine->GetAuthenticatedMac(found)) return false;
  std::memcpy(mac, found, 6);
  return true;
}

// A null pointer gives false. Otherwise all seven bytes must match DEFAULT_NID, so `nid` must
// point to at least seven readable bytes.
bool CEngineWrapper::IsDefaultNetwork(uint8_t* nid) {
  return nid && std::memcmp(nid, DEFAULT_NID, sizeof DEFAULT_NID) == 0;
}

// Picks the first station, in the engine's order, that is alive, reached over MII and whose chip
// type is none of 6, 7 or 14. With no such station, or an empty list, it returns false and leaves
// `mac` unchanged.
bool CEngineWrapper::GetLocalDeviceMACAddress(std::string& mac) {
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  GetAllDiscoveredDevices(stations);
  for (const engine_app::tS_DiscoveredSTA& s : stations) {
    const uint32_t type = s.chip_info.chip_type;
    if (s.alive && s.mii && type != 6 && type != 7 && type != 14) {
      mac = MacText(s.mac);
      return true;
    }
  }
  return false;
}

// The buffer starts zeroed, and the text is produced only when the header read returns kDone.
bool CEngineWrapper::GetSlaveMACAddress(std::string& mac) {
  uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};
  if (m_engine->GetMacFromHeader(bytes, true) != kDone) return false;
  mac = MacText(bytes);
  return true;
}

// Uses the first discovered network in which this host is an authenticated member. `name` is
// written before the empty-stations check, so a false return can still have changed it, while
// `stations` and `mac` change only on success.
bool CEngineWrapper::GetActiveNetwork(std::vector<engine_app::tS_DiscoveredSTA>& stations, std::string& name,
                                      std::string& mac) {
  std::vector<engine_app::tS_DiscoveredNetwork> networks;
  m_engine->GetDiscoveredNetworks(networks);
  auto active = std::find_if(networks.begin(), networks.end(),
                             [](const engine_app::tS_DiscoveredNetwork& n) { return n.authenticated_member; });
  if (active == networks.end()) return false;
  // The label depends only on whether the network's NID equals DEFAULT_NID; any other NID is shown
  // as "Private".
  name = IsDefaultNetwork(active->nid) ? "QuartzFern" : "Private";
  if (active->stations.empty()) return false;
  stations = active->stations;
  mac = MacText(active->mac);
  // The network's own stations come first, then every discovered station
  // engine_bridge::IsTR069Slave accepts, appended in discovery order.
  GetTR069cStations(stations);
  return true;
}

void CEngineWrapper::GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>& stations) {
  m_engine->GetDiscoveredStations(stations);
}

// Appends without clearing `stations`, so entries already in it are kept ahead of the matches.
void CEngineWrapper::GetTR069cStations(std::vector<engine_app::tS_DiscoveredSTA>& stations) {
  std::vector<engine_app::tS_DiscoveredSTA> all;
  GetAllDiscoveredDevices(all);
  for (const engine_app::tS_DiscoveredSTA& s : all)
    if (engine_bridge::IsTR069Slave(s.chip_info.chip_type)) stations.push_back(s);
}

// Three gates in order: authenticated, engine result kDone, and the record's own IsValid check.
// Any one failing gives false.
bool CEngineWrapper::GetStationInfo(engine_app::StaInfo& info) {
  if (!IsAuthenticated()) return false;
  if (m_engine->GetStationInfo(info) != kDone) return false;
  return info.IsValid();
}

bool CEngineWrapper::GetVersioningInfo(engine_app::StaInfo::tS_VersioningInfo& info) {
  // Assigned to `info` on every path, so a failure hands back this empty record rather than
  // leaving `info` unchanged.
  engine_app::tS_VersioningInfo record;  // empty unless a bound station gives one
  bool ok = false;
  if (IsAuthenticated()) {
    bool valid = false;
    // Both the kDone result and the engine's `valid` flag must hold.
    ok = m_engine->GetStationVersioning(record, valid) == kDone && valid;
  }
  info = record;
  return ok;
}

// Only a K7 chip line needs the versioning record; its word[1] decides. For any other line, the
// answer is false and the call still succeeds.
bool CEngineWrapper::Is_EXTMEM_ME(bool& extmem) {
  engine_app::tE_ChipLine line;
  if (!GetChipLine(line)) return false;
  if (engine_bridge::IsK7Line(line)) {
    engine_app::StaInfo::tS_VersioningInfo versioning;
    if (!GetVersioningInfo(versioning)) return false;
    extmem = engine_bridge::IsExtMemHardwareVersion(versioning.word[1]);
    return true;
  }
  extmem = false;
  return true;
}

// A pure rule on the board configuration value; no engine call is made.
bool CEngineWrapper::Is_EXTMEM_ME(const uint16_t& boardConfig) { return engine_bridge::IsExtMemBoard(boardConfig); }

// Decided from word[1] of the versioning record, so it fails whenever GetVersioningInfo fails,
// including when not authenticated.
bool CEngineWrapper::IsHVT9K3ATR69_PLC(bool& tr069Plc) {
  engine_app::StaInfo::tS_VersioningInfo versioning;
  if (!GetVersioningInfo(versioning)) return false;
  tr069Plc = engine_bridge::IsTR069PlcHardwareVersion(versioning.word[1]);
  return true;
}

// Requires authentication first, unlike IsMiniFWLoaded, which asks the engine directly.
bool CEngineWrapper::HasNoDiagFW(bool& noDiag) {
  if (!IsAuthenticated()) return false;
  engine_app::tE_FirmwareType type = engine_app::FIRMWARE_UNKNOWN;
  if (m_engine->GetFirmwareType(type) != kDone) return false;
  noDiag = type == engine_app::FIRMWARE_WITHOUT_DIAGNOSTICS;
  return true;
}

bool CEngineWrapper::IsMiniFWLoaded(bool& mini) {
  engine_app::tE_FirmwareType type = engine_app::FIRMWARE_UNKNOWN;
  if (m_engine->GetFirmwareType(type) != kDone) return false;
  mini = type == engine_app::FIRMWARE_MINI_OR_BACKUP;
  return true;
}

// The raw chip_line field of the chip info, cast to the enum without a range check.
bool CEngineWrapper::GetChipLine(engine_app::tE_ChipLine& line) {
  engine_app::tS_ChipInfo chip;
  if (!GetChipType(chip)) return false;
  line = static_cast<engine_app::tE_ChipLine>(chip.chip_line);
  return true;
}

bool CEngineWrapper::GetChipType(engine_app::tS_ChipInfo& info) { return m_engine->GetChipInfo(info) == kDone; }

bool CEngineWrapper::GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) {
  return m_engine->GetDiscoveyInterface(intf) == kDone;
}

// `type` is preset so that a backend that does not write it leaves a defined value, on failure as
// well.
bool CEngineWrapper::GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) {
  type = engine_app::FIRMWARE_IMAGE_UNKNOWN;
  return m_engine->GetFirmwareImageType(type) == kDone;
}

// The revision is word[2] of the versioning record.
bool CEngineWrapper::GetFWSvnRevision(uint32_t& revision) {
  engine_app::StaInfo::tS_VersioningInfo versioning;
  if (!GetVersioningInfo(versioning)) return false;
  revision = versioning.word[2];
  return true;
}

bool CEngineWrapper::GetParamConfigChannel(t_param_channel& channel) {
  engine_app::tS_ChipInfo chip;
  if (!GetChipType(chip)) return false;
  channel = engine_bridge::ParamChannelOf(chip);
  return true;
}

// Asks the engine directly, without the IsAuthenticated gate GetVersioningInfo applies. The
// revision is word[5].
bool CEngineWrapper::GetParamConfigSVNver(uint32_t& revision) {
  engine_app::tS_VersioningInfo versioning;
  bool valid = false;
  if (m_engine->GetStationVersioning(versioning, valid) != kDone || !valid) return false;
  revision = versioning.word[5];
  return true;
}

// Linear search of the revisions the descriptor library supports for that channel; a channel with
// no listed revisions gives false.
bool CEngineWrapper::IsParamConfigSupported(const uint32_t& revision, const t_param_channel& channel) {
  std::vector<unsigned int> revisions = ParamDescriptorLibGetSupportedSVNRevisions(channel);
  return std::find(revisions.begin(), revisions.end(), revision) != revisions.end();
}

// Each SetParam and GetParam overload forwards to the backend overload for the same value type and
// reports only whether the result was kDone.
bool CEngineWrapper::SetParam(const t_param& param, const uint8_t& value) {
  return m_engine->SetParam(param, value) == kDone;
}
bool CEngineWrapper::SetParam(const t_param& param, const uint16_t& value) {
  return m_engine->SetParam(param, value) == kDone;
}
bool CEngineWrapper::SetParam(const t_param& param, const uint32_t& value) {
  return m_engine->SetParam(param, value) == kDone;
}
bool CEngineWrapper::SetParam(const t_param& param, const std::vector<uint8_t>& values) {
  return m_engine->SetParam(param, values) == kDone;
}
bool CEngineWrapper::SetParam(const t_param& param, const std::vector<uint16_t>& values) {
  return m_engine->SetParam(param, values) == kDone;
}
bool CEngineWrapper::SetParam(const t_param& param, const std::vector<uint32_t>& values) {
  return m_engine->SetParam(param, values) == kDone;
}
bool CEngineWrapper::GetParam(const t_param& param, uint8_t& value) {
  return m_engine->GetParam(param, value) == kDone;
}
bool CEngineWrapper::GetParam(const t_param& param, std::vector<uint8_t>& values) {
  return m_engine->GetParam(param, values) == kDone;
}

// Looks up the parameter's descriptor for this channel and revision, reads by its flash index,
// then checks the raw result against the descriptor. A null `result` returns false before any
// engine call.
bool CEngineWrapper::GetParam(const uint32_t& revision, const t_param& param, const t_param_channel& channel,
                              engine_app::StaActions::tS_ParamRawResult* result) {
  if (!result) return false;
  t_ParamDescriptorAttributes descriptor;
  if (!ParamDescriptorLibGetParamAttribs(channel, param, revision, descriptor)) return false;
  bool read = false;
  // Up to kRawReadTries (10) attempts, stopping at the first kDone. Ten failures give false.
  for (int attempt = 0; attempt < kRawReadTries && !read; ++attempt)
    read = m_engine->GetParamRaw(descriptor.flashIndex, result) == kDone;
  // A read that succeeded still fails when engine_bridge::RawResultFits rejects the result against
  // the descriptor.
  return read && engine_bridge::RawResultFits(descriptor, *result);
}

bool CEngineWrapper::Upgrade(const std::string& file, engine_app::UpgradeType type) {
  return m_engine->Upgrade(file, type) == kDone;
}

bool CEngineWrapper::UpgradeInvalidateFlash() { return m_engine->UpgradeInvalidateFlash() == kDone; }

// `value` is written only after the engine reports kDone.
bool CEngineWrapper::ReadMem(const uint32_t& address, uint32_t& value) {
  uint32_t word = 0;
  if (m_engine->ReadMem(address, word) != kDone) return false;
  value = word;
  return true;
}

// The only call that passes the engine's integer result through unchanged instead of mapping it to
// true or false.
int CEngineWrapper::UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input,
                                             const std::string& output, const std::vector<t_param>& params,
                                             const std::string& slaveMac, bool flag,
                                             const std::string& devicePassword) {
  return m_engine->UpdateParamConfigBinFile(type, input, output, params, slaveMac, flag, devicePassword);
}
