// MeasVyraManagerServices: the registration windows' services in the program: the authenticated station
// through the Vyra path's station operations, the engine's station information and host adapters, the
// engine bridge from AppEnv, the device login, message boxes, and the registration manager.
#pragma once

#include "IMeasVyraServices.h"

class MeasHandlerVyra;
class wxWindow;

class MeasVyraManagerServices : public meas_vyra::IMeasVyraServices {
 public:
  // `manager` is not owned; message boxes have `messageParent` as parent (null: none).
  MeasVyraManagerServices(MeasHandlerVyra* manager, wxWindow* messageParent);

  int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code, uint8_t intervalMask,
                                 uint16_t reportPeriod) override;
  int UnregisterChannelMeasure(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code) override;
  int EnableSniffer(const engine_app::tS_SnifferRequest& request) override;
  int DisableSniffer(const engine_app::tS_SnifferRequest& request) override;
  bool GetAuthMacText(std::string& mac) override;
  bool GetVisibleStations(std::vector<engine_app::tS_VisibleStation>& stations) override;
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) override;
  bool IsAuthenticated() override;
  bool GetAuthDevice(std::string& mac) override;
  int Authenticate(const std::string& mac) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void GetRegisteredMeasures(std::vector<meas_vyra::VyraRegistration>& registrations) override;
  void Register(const meas_vyra::VyraRegistration& registration) override;
  void UnRegister(const meas_vyra::VyraRegistration& key) override;
  uint8_t BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType type, const std::string& targetMac) override;
  uint8_t GetfwReqIntervalMask(chmon::ChannelMeasureType type) override;
  void SetfwReqIntervalMask(chmon::ChannelMeasureType type, uint8_t mask) override;

 private:
  MeasHandlerVyra* m_manager;
  wxWindow* m_parent;
};
