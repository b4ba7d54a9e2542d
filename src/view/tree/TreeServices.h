// What the tree's device helpers wait with and ask through: a monotonic clock, sleeping, letting
// pending events run, the busy cursor, work that waits off the GUI thread, and the engine bridge of the
// application environment. Tests put an injected clock and a scripted bridge in their place, so that
// long waits (restarts, the pause for an adapter not seen alive) cost no real time.
#pragma once

#include <functional>
#include <string>

class AppEnv;
class IEngineWrapper;

class ITreeWaits {
 public:
  virtual ~ITreeWaits() = default;
  virtual long long NowSeconds() = 0;  // monotonic
  virtual void SleepMs(int ms) = 0;    // without processing events
  virtual void SafeYield() = 0;        // pending events, without user input
  virtual void BusyCursor(bool on) = 0;
  // Runs `work`, which waits for an adapter and touches no window, and returns once it is done. The
  // real waits run it on a worker thread while the windows repaint; by default it runs here.
  virtual void RunRepainting(const std::function<void()>& work) { work(); }
};

// The waits in use: the real ones unless a test set others.
ITreeWaits* TreeWaits();
// Null restores the real waits; the object is not owned.
void SetTreeWaitsForTesting(ITreeWaits* waits);

// Holds the application environment for one operation and hands out its engine bridge (or the test's).
class TreeEnvScope {
 public:
  TreeEnvScope();
  ~TreeEnvScope();
  TreeEnvScope(const TreeEnvScope&) = delete;
  TreeEnvScope& operator=(const TreeEnvScope&) = delete;
  IEngineWrapper* Wrapper();

 private:
  AppEnv* m_env;
};
// Null restores the environment's bridge; the object is not owned.
void SetTreeEngineWrapperForTesting(IEngineWrapper* wrapper);

// The authenticated adapter's MAC text; false when no adapter is authenticated.
bool AuthenticatedAdapterMac(std::string& mac);
// True while the adapter with that MAC text is the authenticated one (never for an empty text). The
// engine's device operations act on whichever adapter is authenticated when they are called, and the
// tree may log in to another one while a dialog or a wait lets events run: a write or a restart meant
// for an adapter goes ahead only after this check.
bool IsAuthenticatedAdapter(const std::string& mac);
