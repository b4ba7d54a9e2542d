// Scripted stand-ins for the tree helpers' tests: an engine bridge whose station list, authenticated
// adapter and board a test sets; an engine whose login, restart and write results a test scripts; and
// waits on an injected clock, where sleeping moves the clock instead of taking time.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DeviceEngine.h"
#include "IEngineWrapper.h"
#include "TreeServices.h"
#include "refusing_engine_wrapper.h"

namespace treetest {

class FakeEngineWrapper : public RefusingEngineWrapper {
 public:
  std::function<std::vector<engine_app::tS_DiscoveredSTA>()> stations = [] {
    return std::vector<engine_app::tS_DiscoveredSTA>{};
  };
  std::string authenticated;  // "" none
  bool boardReadable = true;
  bool extmem = false;

  using RefusingEngineWrapper::GetAuthDevice;
  using RefusingEngineWrapper::Is_EXTMEM_ME;

  bool IsAuthenticated() override { return !authenticated.empty(); }
  bool GetAuthDevice(std::string& mac) override {
    if (authenticated.empty()) return false;
    mac = authenticated;
    return true;
  }
  void GetAllDiscoveredDevices(std::vector<engine_app::tS_DiscoveredSTA>& out) override {
    for (const auto& s : stations()) out.push_back(s);
  }
  bool Is_EXTMEM_ME(bool& flag) override {
    if (!boardReadable) return false;
    flag = extmem;
    return true;
  }
};

class ScriptedEngine : public IDeviceEngine {
 public:
  std::function<int(const uint8_t (&)[6], const std::string&)> login = [](const uint8_t (&)[6], const std::string&) {
    return 3;
  };
  // The login with the password kept from the last one: 0, none kept, unless a test says otherwise.
  std::function<int(const uint8_t (&)[6])> reauth = [](const uint8_t (&)[6]) { return 0; };
  std::function<int()> restart = [] { return 1; };
  std::function<int()> factoryReset = [] { return 1; };
  std::function<int(const t_param&, const std::string&)> setParam = [](const t_param&, const std::string&) {
    return 1;
  };
  std::vector<std::string> logins;  // passwords, in order
  int restarts = 0, resets = 0;

  int AuthenticateStation(const uint8_t (&mac)[6], const std::string& password) override {
    logins.push_back(password);
    return login(mac, password);
  }
  int ReauthenticateStation(const uint8_t (&mac)[6]) override { return reauth(mac); }
  bool GenDPW(const uint8_t (&)[6], std::string& password) override {
    password = "DERIVED-FROM-MAC";
    return true;
  }
  int Restart() override {
    ++restarts;
    return restart();
  }
  int FactoryReset() override {
    ++resets;
    return factoryReset();
  }
  // Called on the worker thread.
  int SetParam(const t_param& param, const std::string& value) override { return setParam(param, value); }
};

// Sleeping moves the clock; a short real pause keeps a waiting loop from spinning while a worker runs.
class InjectedWaits : public ITreeWaits {
 public:
  long long NowSeconds() override { return nowMs.load() / 1000; }
  void SleepMs(int ms) override {
    nowMs += ms;
    slept += ms;
    ++sleeps;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void SafeYield() override { ++yields; }
  void BusyCursor(bool on) override { busy += on ? 1 : -1; }
  std::atomic<long long> nowMs{1000000};
  long long slept = 0;
  int sleeps = 0, yields = 0, busy = 0;
};

// Installs the stand-ins for one test and takes them away again.
struct ScopedFakes {
  FakeEngineWrapper wrapper;
  ScriptedEngine engine;
  InjectedWaits waits;
  ScopedFakes() {
    SetTreeEngineWrapperForTesting(&wrapper);
    SetDeviceEngineForTesting(&engine);
    SetTreeWaitsForTesting(&waits);
  }
  ~ScopedFakes() {
    SetTreeEngineWrapperForTesting(nullptr);
    SetDeviceEngineForTesting(nullptr);
    SetTreeWaitsForTesting(nullptr);
  }
};

}  // namespace treetest
