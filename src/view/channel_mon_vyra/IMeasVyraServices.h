// IMeasVyraServices: everything the K7 registration windows and their row operations ask of the rest
// of the program (the authenticated station, the engine bridge, the device login, message boxes and the
// registration manager), behind one interface so that their rules run against a scripted double.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/StationRecords.h"
#include "interface/StaActionsTypes.h"
#include "meas_data.h"

namespace meas_vyra {

// One registered measurement as the windows see it: the manager's registration without its viewer.
struct VyraRegistration {
  chmon::ChannelMeasureType type = chmon::SNR_MEASURE;
  std::string remoteMac;      // the peer whose channel is measured (the HLE host for the sniffer)
  std::string targetMac;      // the adapter that measures and sends the indications
  uint8_t intervalMask = 0;   // bit k: interval k wanted
  uint16_t reportPeriod = 0;  // least time between indications, ms
  uint8_t addPath2 = 0;       // 1: the alternate path's records too
};

class IMeasVyraServices {
 public:
  virtual ~IMeasVyraServices() = default;

  // The authenticated station; engine result codes (0 no station, 1 done, 2 failed).
  virtual int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code,
                                         uint8_t intervalMask, uint16_t reportPeriod) = 0;
  // Always band 0; the firmware request code goes out as the kind.
  virtual int UnregisterChannelMeasure(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code) = 0;
  virtual int EnableSniffer(const engine_app::tS_SnifferRequest& request) = 0;
  virtual int DisableSniffer(const engine_app::tS_SnifferRequest& request) = 0;
  // The authenticated station's MAC as lower-case colon text; false when there is none.
  virtual bool GetAuthMacText(std::string& mac) = 0;
  // The stations the authenticated station sees; false when its information cannot be read or is not
  // valid.
  virtual bool GetVisibleStations(std::vector<engine_app::tS_VisibleStation>& stations) = 0;
  // The host's network adapters in the engine's order.
  virtual void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) = 0;

  // The engine bridge.
  virtual bool IsAuthenticated() = 0;
  virtual bool GetAuthDevice(std::string& mac) = 0;

  // Device login; 1 logged in, kLoginCancelled when the user cancelled the device-password prompt.
  static constexpr int kLoginCancelled = 4;
  virtual int Authenticate(const std::string& mac) = 0;

  // A message box with the OK button and the exclamation icon.
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;

  // The registration manager.
  virtual void GetRegisteredMeasures(std::vector<VyraRegistration>& registrations) = 0;
  // Adds it (and opens its viewer) unless an equal registration exists.
  virtual void Register(const VyraRegistration& registration) = 0;
  // Removes the equal registration and its viewer; sends nothing.
  virtual void UnRegister(const VyraRegistration& key) = 0;
  // The OR of the masks of the registrations of the type's request code on that adapter, stored as the
  // code's mask sent.
  virtual uint8_t BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType type, const std::string& targetMac) = 0;
  virtual uint8_t GetfwReqIntervalMask(chmon::ChannelMeasureType type) = 0;
  virtual void SetfwReqIntervalMask(chmon::ChannelMeasureType type, uint8_t mask) = 0;
};

}  // namespace meas_vyra
