// The engine bridge's view of the running engine.
#include "EngineBridgeBackend.h"

#include <algorithm>
#include <cstring>

#include "interface/Engine.h"

namespace {
// The running engine, or null once the program has destroyed it: a bridge call never starts another.
engine_app::Engine* TheEngine() { return engine_app::Engine::Current(); }

using Actions = engine_app::StaActions;

// Runs the call on the authenticated station's handle; without an engine there is no station.
template <typename Call>
int WithActions(Call call) {
  engine_app::Engine* engine = TheEngine();
  // Without a running engine the call is never made, and every station operation reports
  // Actions::kNoStation, the same code the engine gives when no station is authenticated.
  if (!engine) return Actions::kNoStation;
  return call(*engine->GetAuthStationHandler());
}
}  // namespace

// Without an engine the caller's vector is left exactly as it was passed in, so a caller that
// wants an empty result on failure must clear it first.
void EngineBridgeBackend::GetDiscoveredStations(std::vector<engine_app::tS_DiscoveredSTA>& stations) {
  if (engine_app::Engine* engine = TheEngine()) engine->GetDiscoveredStations(stations);
}

void EngineBridgeBackend::GetDiscoveredNetworks(std::vector<engine_app::tS_DiscoveredNetwork>& networks) {
  if (engine_app::Engine* engine = TheEngine()) engine->GetDiscoveredNetworks(networks);
}

// The default derives the answer from the virtual GetAuthenticatedMac, so a backend that overrides
// only that method still answers consistently; the scratch MAC is discarded.
bool IEngineBridgeBackend::IsAuthenticated() {
  uint8_t mac[6];
  return GetAuthenticatedMac(mac);
}

// The default copies the whole station snapshot and takes the first record that is both
// authenticated and alive. For example, with [A authenticated but not alive, B authenticated and
// alive], it returns B's MAC. With no match, `mac` is untouched and the result is false.
bool IEngineBridgeBackend::GetAuthenticatedMac(uint8_t (&mac)[6]) {
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  GetDiscoveredStations(stations);
  const auto found = std::find_if(stations.begin(), stations.end(),
                                  [](const engine_app::tS_DiscoveredSTA& s) { return s.authenticated && s.alive; });
  if (found == stations.end()) return false;
  std::memcpy(mac, found->mac, 6);
  return true;
}

// The check for a null engine comes first, so a destroyed engine gives false without being
// dereferenced, and no station snapshot is copied.
bool EngineBridgeBackend::IsAuthenticated() {
  engine_app::Engine* engine = TheEngine();
  return engine && engine->IsAuthenticated();
}

// Only kDone counts as success; no station or a failed read both give false, and what `mac` then
// holds is up to StaActions.
bool EngineBridgeBackend::GetAuthenticatedMac(uint8_t (&mac)[6]) {
  return WithActions([&](Actions& a) { return a.GetMacAddress(mac); }) == Actions::kDone;
}

int EngineBridgeBackend::GetStationInfo(engine_app::StaInfo& info) {
  return WithActions([&](Actions& a) { return a.GetStationInfo(info); });
}

// A fresh StaInfo is filled on each call, so `valid` is true only when the read gave kDone and
// that record reports itself valid. The engine's code is returned unchanged, so callers can tell
// no station from a failed read.
int EngineBridgeBackend::GetStationVersioning(engine_app::tS_VersioningInfo& info, bool& valid) {
  engine_app::StaInfo station;
  int result = WithActions([&](Actions& a) { return a.GetStationInfo(station); });
  valid = result == engine_app::StaActions::kDone && station.IsValid();
  station.GetVersioningInfo(info);  // an unbound view leaves the record as it was (empty)
  return result;
}

int EngineBridgeBackend::GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) {
  return WithActions([&](Actions& a) { return a.GetMacFromHeader(mac, tr069Slave); });
}
int EngineBridgeBackend::GetFirmwareType(engine_app::tE_FirmwareType& type) {
  return WithActions([&](Actions& a) { return a.GetFirmwareType(type); });
}
int EngineBridgeBackend::GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) {
  return WithActions([&](Actions& a) { return a.GetFirmwareImageType(type); });
}
int EngineBridgeBackend::GetChipInfo(engine_app::tS_ChipInfo& info) {
  return WithActions([&](Actions& a) { return a.GetChipInfo(info); });
}
int EngineBridgeBackend::GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) {
  return WithActions([&](Actions& a) { return a.GetDiscoveyInterface(intf); });
}
// The six SetParam overloads are picked by argument type. A plain int argument is ambiguous among
// the three scalar ones and does not compile, so cast it to the wanted width.
int EngineBridgeBackend::SetParam(const t_param& param, uint8_t value) {
  return WithActions([&](Actions& a) { return a.SetParam(param, value); });
}
int EngineBridgeBackend::SetParam(const t_param& param, uint16_t value) {
  return WithActions([&](Actions& a) { return a.SetParam(param, value); });
}
int EngineBridgeBackend::SetParam(const t_param& param, uint32_t value) {
  return WithActions([&](Actions& a) { return a.SetParam(param, value); });
}
int EngineBridgeBackend::SetParam(const t_param& param, const std::vector<uint8_t>& values) {
  return WithActions([&](Actions& a) { return a.SetParam(param, values); });
}
int EngineBridgeBackend::SetParam(const t_param& param, const std::vector<uint16_t>& values) {
  return WithActions([&](Actions& a) { return a.SetParam(param, values); });
}
int EngineBridgeBackend::SetParam(const t_param& param, const std::vector<uint32_t>& values) {
  return WithActions([&](Actions& a) { return a.SetParam(param, values); });
}
int EngineBridgeBackend::GetParam(const t_param& param, uint8_t& value) {
  return WithActions([&](Actions& a) { return a.GetParam(param, value); });
}
int EngineBridgeBackend::GetParam(const t_param& param, std::vector<uint8_t>& values) {
  return WithActions([&](Actions& a) { return a.GetParam(param, values); });
}
// The result pointer is handed on as it is; without an engine it is never touched.
int EngineBridgeBackend::GetParamRaw(uint16_t flashIndex, engine_app::StaActions::tS_ParamRawResult* result) {
  return WithActions([&](Actions& a) { return a.GetParamRaw(flashIndex, result); });
}
int EngineBridgeBackend::Upgrade(const std::string& file, engine_app::UpgradeType type) {
  return WithActions([&](Actions& a) { return a.Upgrade(file, type); });
}
// These three overrides reach the station, whereas the interface defaults answer 0 without asking
// anything.
int EngineBridgeBackend::UpgradeInvalidateFlash() {
  return WithActions([&](Actions& a) { return a.UpgradeInvalidateFlash(); });
}
int EngineBridgeBackend::ReadMem(uint32_t address, uint32_t& value) {
  return WithActions([&](Actions& a) { return a.ReadMem(address, value); });
}
// All seven arguments are forwarded in their declared order and the engine's code is returned as
// is, including the codes beyond done and failed.
int EngineBridgeBackend::UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input,
                                                  const std::string& output, const std::vector<t_param>& params,
                                                  const std::string& slaveMac, bool flag,
                                                  const std::string& devicePassword) {
  return WithActions([&](Actions& a) {
    return a.UpdateParamConfigBinFile(type, input, output, params, slaveMac, flag, devicePassword);
  });
}
