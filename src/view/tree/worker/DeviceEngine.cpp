// The tree helpers' engine calls over the running engine, or a test's engine in its place.
#include "DeviceEngine.h"

#include <atomic>

#include "interface/Engine.h"

namespace {
std::atomic<IDeviceEngine*> g_testEngine{nullptr};
}  // namespace

int RunningDeviceEngine::AuthenticateStation(const uint8_t (&mac)[6], const std::string& password) {
  return engine_app::Engine::GetInstance()->AuthenticateStation(mac, password);
}

bool RunningDeviceEngine::GenDPW(const uint8_t (&mac)[6], std::string& password) {
  return engine_app::Engine::GetInstance()->GenDPW(mac, password);
}

int RunningDeviceEngine::ReauthenticateStation(const uint8_t (&mac)[6]) {
  return engine_app::Engine::GetInstance()->ReauthenticateStation(mac);
}
int RunningDeviceEngine::Restart() { return engine_app::Engine::GetInstance()->GetAuthStationHandler()->Restart(); }

int RunningDeviceEngine::FactoryReset() {
  return engine_app::Engine::GetInstance()->GetAuthStationHandler()->FactoryReset();
}

int RunningDeviceEngine::SetParam(const t_param& param, const std::string& value) {
  return engine_app::Engine::GetInstance()->GetAuthStationHandler()->SetParam(param, value);
}

IDeviceEngine* DeviceEngine() {
  static RunningDeviceEngine running;
  IDeviceEngine* test = g_testEngine.load(std::memory_order_acquire);
  return test ? test : &running;
}

void SetDeviceEngineForTesting(IDeviceEngine* engine) { g_testEngine.store(engine, std::memory_order_release); }
