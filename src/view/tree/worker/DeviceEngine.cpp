// The tree helpers' engine calls over the running engine, or a test's engine in its place.
#include "DeviceEngine.h"

#include <atomic>

#include "interface/Engine.h"

namespace {

std::atomic<IDeviceEngine*> g_testEngine{nullptr};

// The engine the program runs, or null once it has been destroyed (a worker that still runs at the end
// must not start a new one): every call then fails as when no adapter answers.
engine_app::Engine* Running() { return engine_app::Engine::Current(); }
engine_app::StaActions* AuthStation() {
  engine_app::Engine* engine = Running();
  return engine ? engine->GetAuthStationHandler() : nullptr;
}
}  // namespace

int RunningDeviceEngine::AuthenticateStation(const uint8_t (&mac)[6], const std::string& password) {
  engine_app::Engine* engine = Running();
  return engine ? engine->AuthenticateStation(mac, password) : 0;
}

bool RunningDeviceEngine::GenDPW(const uint8_t (&mac)[6], std::string& password) {
  engine_app::Engine* engine = Running();
  return engine && engine->GenDPW(mac, password);
}

int RunningDeviceEngine::ReauthenticateStation(const uint8_t (&mac)[6]) {
  engine_app::Engine* engine = Running();
  return engine ? engine->ReauthenticateStation(mac) : 0;
}

int RunningDeviceEngine::Restart() {
  engine_app::StaActions* station = AuthStation();
  return station ? station->Restart() : 0;
}

int RunningDeviceEngine::FactoryReset() {
  engine_app::StaActions* station = AuthStation();
  return station ? station->FactoryReset() : 0;
}

int RunningDeviceEngine::SetParam(const t_param& param, const std::string& value) {
  engine_app::StaActions* station = AuthStation();
  return station ? station->SetParam(param, value) : 0;
}

IDeviceEngine* DeviceEngine() {
  static RunningDeviceEngine running;
  IDeviceEngine* test = g_testEngine.load(std::memory_order_acquire);
  return test ? test : &running;
}

void SetDeviceEngineForTesting(IDeviceEngine* engine) { g_testEngine.store(engine, std::memory_order_release); }
