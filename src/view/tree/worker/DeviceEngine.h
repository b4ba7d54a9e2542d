// IDeviceEngine: the engine calls the tree's device helpers make (login, the MAC-derived password,
// restart, factory reset, a byte-string parameter write). The helpers reach the running engine through
// DeviceEngine(); tests put a scripted engine in its place.
#pragma once

#include <cstdint>
#include <string>

#include "interface/StaActions.h"

class IDeviceEngine {
 public:
  virtual ~IDeviceEngine() = default;
  // Engine::AuthenticateStation: 1 logged in, other codes not.
  virtual int AuthenticateStation(const uint8_t (&mac)[6], const std::string& password) = 0;
  // Engine::ReauthenticateStation: the station again, with the password of its last login (0: none
  // kept, nothing sent).
  virtual int ReauthenticateStation(const uint8_t (&mac)[6]) {
    (void)mac;
    return 0;
  }
  // Engine::GenDPW: the password an adapter derives from its MAC.
  virtual bool GenDPW(const uint8_t (&mac)[6], std::string& password) = 0;
  // On the authenticated station: 1 accepted, 2 failed, 0 no station.
  virtual int Restart() = 0;
  virtual int FactoryReset() = 0;
  // One 8-bit item per byte of the text: 1 written, 2 failed, 0 no station.
  virtual int SetParam(const t_param& param, const std::string& value) = 0;
};

// The running engine; every call fetches Engine::Current() (and its station actions) anew, and fails
// (0, false) when there is none.
class RunningDeviceEngine : public IDeviceEngine {
 public:
  int AuthenticateStation(const uint8_t (&mac)[6], const std::string& password) override;
  int ReauthenticateStation(const uint8_t (&mac)[6]) override;
  bool GenDPW(const uint8_t (&mac)[6], std::string& password) override;
  int Restart() override;
  int FactoryReset() override;
  int SetParam(const t_param& param, const std::string& value) override;
};

// The engine the helpers use: the running one unless a test set another.
IDeviceEngine* DeviceEngine();
// Null restores the running engine. The object is not owned and must outlive its use.
void SetDeviceEngineForTesting(IDeviceEngine* engine);
