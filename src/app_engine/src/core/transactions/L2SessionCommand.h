// L2SessionCommand: points the layer-2 library's one session at a station, through the host interface
// that captured the station's discovery reply, and authenticates the host to it. Opening a session moves the library's endpoint: from then on every transaction goes to that
// station, so the transactions manager opens sessions only under its mutex.
#pragma once

#include <string>

#include "core/EngineInterfaces.h"
#include "core/EngineTypes.h"
#include "core/MacAddr.h"

namespace engine_app {

class Sta;
class MibManagerDataInterface;

// The login phrase every adapter accepts besides its own device password. The engine uses it to read
// a new station's versions and to reopen the authenticated station's session afterwards.
extern const char kFactoryLoginPhrase[];

class L2SessionCommand {
 public:
  // stations: where exec(MacAddr) looks stations up (may be null: no station is found).
  // version: the forced management-message version, or 3 to follow what each station announced.
  L2SessionCommand(MibManagerDataInterface* stations, std::string interfaceName, tE_L2ConfigProtocolVersion version);

  // Opens the session; the station on success, else null. Null when the station is not alive, when
  // its host adapter MAC text or its own MAC text is empty, when the library cannot point its endpoint
  // at it, or when the station does not answer the authentication.
  Sta* exec(Sta* station, const std::string& devicePassword) const;
  // The same for the station of that MAC in the station database (null when it has none).
  Sta* exec(const MacAddr& mac, const std::string& devicePassword) const;

  // How the authentication is sent (by default with the message's own tries and time-out), and how the
  // last exec's authentication ended.
  void SetAnnounce(const tS_AnnounceAttempt& attempt) { m_announce = attempt; }
  tE_AnnounceOutcome LastAnnounce() const { return m_lastAnnounce; }

  // The management-message version a session with that station uses: the forced one, or the one the
  // station announced when the forced one is 3; 2 when neither names version 1 or 2.
  static uint8_t SessionVersion(tE_L2ConfigProtocolVersion forced, tE_L2ConfigProtocolVersion announced);

 private:
  MibManagerDataInterface* m_stations;
  std::string m_interfaceName;  // kept for the record; sessions go by the station's capturing interface
  tE_L2ConfigProtocolVersion m_version;
  tS_AnnounceAttempt m_announce;
  mutable tE_AnnounceOutcome m_lastAnnounce = tE_AnnounceOutcome::kSilent;
};

}  // namespace engine_app
