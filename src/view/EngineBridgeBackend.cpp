// The engine bridge's view of the running engine.
#include "EngineBridgeBackend.h"

#include "interface/Engine.h"

namespace {
engine_app::Engine* TheEngine() { return engine_app::Engine::GetInstance(); }
engine_app::StaActions* Actions() { return TheEngine()->GetAuthStationHandler(); }
}  // namespace

void EngineBridgeBackend::GetDiscoveredStations(std::vector<engine_app::tS_DiscoveredSTA>& stations) {
  TheEngine()->GetDiscoveredStations(stations);
}

void EngineBridgeBackend::GetDiscoveredNetworks(std::vector<engine_app::tS_DiscoveredNetwork>& networks) {
  TheEngine()->GetDiscoveredNetworks(networks);
}

int EngineBridgeBackend::GetStationInfo(engine_app::StaInfo& info) { return Actions()->GetStationInfo(info); }

int EngineBridgeBackend::GetStationVersioning(engine_app::tS_VersioningInfo& info, bool& valid) {
  engine_app::StaInfo station;
  int result = Actions()->GetStationInfo(station);
  valid = result == engine_app::StaActions::kDone && station.IsValid();
  station.GetVersioningInfo(info);  // an unbound view leaves the record as it was (empty)
  return result;
}

int EngineBridgeBackend::GetMacFromHeader(uint8_t (&mac)[6], bool tr069Slave) {
  return Actions()->GetMacFromHeader(mac, tr069Slave);
}
int EngineBridgeBackend::GetFirmwareType(engine_app::tE_FirmwareType& type) { return Actions()->GetFirmwareType(type); }
int EngineBridgeBackend::GetFirmwareImageType(engine_app::tE_FirmwareImageType& type) {
  return Actions()->GetFirmwareImageType(type);
}
int EngineBridgeBackend::GetChipInfo(engine_app::tS_ChipInfo& info) { return Actions()->GetChipInfo(info); }
int EngineBridgeBackend::GetDiscoveyInterface(engine_app::tE_DiscoveryIF& intf) {
  return Actions()->GetDiscoveyInterface(intf);
}
int EngineBridgeBackend::SetParam(const t_param& param, uint8_t value) { return Actions()->SetParam(param, value); }
int EngineBridgeBackend::SetParam(const t_param& param, uint16_t value) { return Actions()->SetParam(param, value); }
int EngineBridgeBackend::SetParam(const t_param& param, uint32_t value) { return Actions()->SetParam(param, value); }
int EngineBridgeBackend::SetParam(const t_param& param, const std::vector<uint8_t>& values) {
  return Actions()->SetParam(param, values);
}
int EngineBridgeBackend::SetParam(const t_param& param, const std::vector<uint16_t>& values) {
  return Actions()->SetParam(param, values);
}
int EngineBridgeBackend::SetParam(const t_param& param, const std::vector<uint32_t>& values) {
  return Actions()->SetParam(param, values);
}
int EngineBridgeBackend::GetParam(const t_param& param, uint8_t& value) { return Actions()->GetParam(param, value); }
int EngineBridgeBackend::GetParam(const t_param& param, std::vector<uint8_t>& values) {
  return Actions()->GetParam(param, values);
}
int EngineBridgeBackend::GetParamRaw(uint16_t flashIndex, engine_app::StaActions::tS_ParamRawResult* result) {
  return Actions()->GetParamRaw(flashIndex, result);
}
int EngineBridgeBackend::Upgrade(const std::string& file, engine_app::UpgradeType type) {
  return Actions()->Upgrade(file, type);
}
int EngineBridgeBackend::UpgradeInvalidateFlash() { return Actions()->UpgradeInvalidateFlash(); }
int EngineBridgeBackend::ReadMem(uint32_t address, uint32_t& value) { return Actions()->ReadMem(address, value); }
int EngineBridgeBackend::UpdateParamConfigBinFile(engine_app::UpgradeType type, const std::string& input,
                                                  const std::string& output, const std::vector<t_param>& params,
                                                  const std::string& slaveMac, bool flag,
                                                  const std::string& devicePassword) {
  return Actions()->UpdateParamConfigBinFile(type, input, output, params, slaveMac, flag, devicePassword);
}
