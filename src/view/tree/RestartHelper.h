// RestartHelper: restarts (or resets to factory defaults) the authenticated adapter and logs in to it
// again once it is back, waiting 20 s for ordinary adapters and 60 s for external-memory K7 boards.
// ChangeParamHelper: writes one byte-string parameter on a worker thread behind a pulsing progress
// dialog. Both run on the GUI thread.
#pragma once

#include <string>

#include "ParamWriteWorker.h"

class RestartHelper {
 public:
  enum Operation : int { OPERATION_RESTART = 0, OPERATION_FACTORY_RESET = 1 };

  // Seconds the adapter gets to come back.
  static constexpr int MAX_SLEEP_TIME = 20;
  static constexpr int MAX_SLEEP_TIME_VYRA_LINUX = 60;  // external-memory K7 boards

  static RestartHelper* GetInstance();
  static void Destroy();

  // True when an adapter was authenticated, its board could be read and it accepted the command;
  // whether the login afterwards succeeded is not part of the result. Windows are disabled and
  // "Restarting adapter, please wait..." is shown meanwhile.
  bool Restart();
  bool FactoryReset();
  // The same for the adapter with that MAC text: false, with nothing sent, unless it is the
  // authenticated adapter when the command is about to go; afterwards it is that adapter that is
  // logged in to again.
  bool Restart(const std::string& mac);
  bool FactoryReset(const std::string& mac);

  // On the authenticated adapter.
  bool execOperation(Operation op);
  // On the adapter with that MAC text, only while it is the authenticated one.
  bool execOperation(Operation op, const std::string& mac);
  // Logs in again until it works or the adapter's window has passed; events run meanwhile.
  bool connectToRestartedAdaptorAgain(const std::string& mac);
  // A login that succeeded on that very adapter.
  bool staIsAuthenticatedAfterRestart(const std::string& mac);

 private:
  RestartHelper() = default;
  bool RunWithBusyDisplay(Operation op, const std::string& mac);

  bool m_extmem = false;  // the board of the last operation has external memory
  Operation m_op = OPERATION_RESTART;  // the last operation
};

class ChangeParamHelper {
 public:
  static ChangeParamHelper* GetInstance();
  // Waits for a write still running, then deletes the helper.
  static void Destroy();

  // Writes the value's bytes (one 8-bit item per byte) to the parameter of the authenticated adapter:
  // 0 no adapter authenticated, 1 written, 2 failed or the worker could not be started.
  int U8ParamString(t_param param, const std::string& value);

 private:
  ChangeParamHelper() = default;
  ParamWriteWorker m_worker;
};
