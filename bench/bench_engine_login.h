// What the benchmarks that read from a simulated adapter do before they measure: the engine started on
// the bench's host interface and logged in to one station.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "interface/Engine.h"

namespace benchsupport {

// Starts the engine on the host interface whose MAC is hostMac and logs in to `target` with `password`,
// trying for at most 30 s. Null when it never succeeded: the benchmark is skipped saying which `what`
// was not authenticated, and the engine is gone.
inline engine_app::Engine* StartEngineLoggedIn(benchmark::State& state, const uint8_t (&hostMac)[6],
                                               const uint8_t* target, const std::string& password,
                                               const char* what) {
  engine_app::Engine* engine = engine_app::Engine::GetInstance(nullptr);
  engine_app::tS_NetworkAdapter a;
  std::memcpy(a.mac, hostMac, 6);
  engine->EnableNetworkAdapter(a, true);
  uint8_t station[6];
  std::memcpy(station, target, 6);
  const auto start = std::chrono::steady_clock::now();
  while (engine->AuthenticateStation(station, password) != engine_app::Engine::kAuthAuthenticated) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
      state.SkipWithError((std::string(what) + " not authenticated within 30 s").c_str());
      engine_app::Engine::Destroy();
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return engine;
}

}  // namespace benchsupport
