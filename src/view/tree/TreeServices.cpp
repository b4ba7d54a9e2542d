// The real waits of the tree's device helpers and the engine bridge they ask.
#include "TreeServices.h"

#include <chrono>
#include <thread>

#include <wx/app.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "IEngineWrapper.h"

namespace {

class RealWaits : public ITreeWaits {
 public:
  long long NowSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // While a busy window shows, it repaints through the wait.
  void SleepMs(int ms) override { BusyWait::SleepMs(ms); }
  // Only with a running toolkit: the helpers also run in programs without one. While a busy window
  // shows, only repaints run (no timer tick, no queued call reaches an adapter meanwhile).
  void SafeYield() override {
    if (BusyWait::Active())
      BusyWait::Pump();
    else if (wxTheApp)
      wxSafeYield(nullptr, true);
  }
  void BusyCursor(bool on) override {
    if (!wxTheApp) return;
    if (on)
      wxBeginBusyCursor();
    else
      wxEndBusyCursor();
  }
  void RunRepainting(const std::function<void()>& work) override { BusyWait::RunRepainting(work); }
};

ITreeWaits* g_testWaits = nullptr;
IEngineWrapper* g_testWrapper = nullptr;

}  // namespace

ITreeWaits* TreeWaits() {
  static RealWaits real;
  return g_testWaits ? g_testWaits : &real;
}

void SetTreeWaitsForTesting(ITreeWaits* waits) { g_testWaits = waits; }

TreeEnvScope::TreeEnvScope() : m_env(AppEnv::GetInstance()) {}
TreeEnvScope::~TreeEnvScope() { AppEnv::ReleaseInstance(); }

IEngineWrapper* TreeEnvScope::Wrapper() { return g_testWrapper ? g_testWrapper : m_env->GetEngineWrapper(); }

void SetTreeEngineWrapperForTesting(IEngineWrapper* wrapper) { g_testWrapper = wrapper; }

bool AuthenticatedAdapterMac(std::string& mac) {
  TreeEnvScope env;
  IEngineWrapper* wrapper = env.Wrapper();
  std::string read;
  if (!wrapper || !wrapper->IsAuthenticated() || !wrapper->GetAuthDevice(read) || read.empty()) return false;
  mac = read;
  return true;
}

bool IsAuthenticatedAdapter(const std::string& mac) {
  std::string now;
  return !mac.empty() && AuthenticatedAdapterMac(now) && now == mac;
}
