// L2SessionCommand: session opening (message version, endpoint, host authentication).
#include "core/transactions/L2SessionCommand.h"

#include <cstring>
#include <utility>

#include "core/Sta.h"
#include "core/transactions/MibManagerDataInterface.h"
#include "main.h"
#include "n3/apl2c_auth.h"

namespace engine_app {

const char kFactoryLoginPhrase[] = "Fixed factory login phrase for all HPAV modules!!";

L2SessionCommand::L2SessionCommand(MibManagerDataInterface* stations, std::string interfaceName,
                                   tE_L2ConfigProtocolVersion version)
    : m_stations(stations), m_interfaceName(std::move(interfaceName)), m_version(version) {}

uint8_t L2SessionCommand::SessionVersion(tE_L2ConfigProtocolVersion forced, tE_L2ConfigProtocolVersion announced) {
  tE_L2ConfigProtocolVersion v = forced == L2_CONFIG_PROTOCOL_FOLLOW_STATION ? announced : forced;
  // A station that announced no usable version (or a forced value out of range) gets version 2, the
  // library's own starting version, rather than whatever the previous session left behind.
  return v == L2_CONFIG_PROTOCOL_V1 ? 1 : 2;
}

Sta* L2SessionCommand::exec(Sta* station, const std::string& devicePassword) const {
  m_lastAnnounce = tE_AnnounceOutcome::kSilent;
  if (!station || !station->GetAliveStatus()) return nullptr;
  const MacAddr host = station->GetPcapInterfaceMACaddr();
  const MacAddr self = station->GetMAC();
  if (host.GetStrValue().empty() || self.GetStrValue().empty()) return nullptr;

  l2driver_set_mmv(SessionVersion(m_version, station->GetMMV()));
  // The session leaves through the interface that captured the station's discovery reply. Several
  // interfaces may share one MAC (VLANs, bonds, bridges), so the device name decides; the host MAC
  // only when discovery named no device.
  const std::string device = station->GetNode().GetPcapDeviceName();
  const bool opened =
      device.empty()
          ? l2driver_open_by_MAC(host.GetStrValue().c_str(), self.GetStrValue().c_str(), devicePassword.c_str())
          : l2driver_open_by_devicename(device.c_str(), self.GetStrValue().c_str(), devicePassword.c_str());
  if (!opened) return nullptr;

  tS_APL2C_AUTH_REQ auth;
  host.Get(auth.host_mac);
  self.Get(auth.sta_mac);
  tS_APL2C_AUTH_TRIES tries;
  tries.tries = m_announce.tries;
  tries.timeout_ms = m_announce.timeoutMs;
  tries.give_way = m_announce.giveWay;
  tries.least_ms = m_announce.leastMs;
  bool gaveWay = false;
  if (!Exec_APL2C_AUTH(auth, tries, &gaveWay)) {
    if (gaveWay) m_lastAnnounce = tE_AnnounceOutcome::kGaveWay;
    return nullptr;
  }
  m_lastAnnounce = tE_AnnounceOutcome::kAnswered;
  return station;
}

Sta* L2SessionCommand::exec(const MacAddr& mac, const std::string& devicePassword) const {
  Sta* station = m_stations ? m_stations->GetSTA(mac) : nullptr;
  return station ? exec(station, devicePassword) : nullptr;
}

}  // namespace engine_app
