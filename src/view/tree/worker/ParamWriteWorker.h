// ParamWriteWorker: writes one byte-string parameter to the authenticated adapter on a POSIX thread of
// its own. The waiting thread polls Done(); the worker stores the result before it sets the flag
// (release), and Result() is read only after Done() was seen (acquire). The thread is joined when the
// next write starts and when the worker goes.
#pragma once

#include <pthread.h>

#include <atomic>
#include <string>

#include "DeviceEngine.h"

class ParamWriteWorker {
 public:
  ParamWriteWorker() = default;
  ~ParamWriteWorker();
  ParamWriteWorker(const ParamWriteWorker&) = delete;
  ParamWriteWorker& operator=(const ParamWriteWorker&) = delete;

  // Starts the write; false when the thread could not be started (nothing is written then).
  bool Start(const t_param& param, const std::string& value);
  bool Done() const { return m_done.load(std::memory_order_acquire); }
  // The engine's result (0 no authenticated adapter, 1 written, 2 failed); valid once Done().
  int Result() const { return m_result; }
  // Waits for the thread to end; nothing when none runs.
  void Join();

  // Test seam: the next Start fails as if the system refused a new thread.
  static void FailNextThreadStartForTesting();

 private:
  static void* StartU8ParamStringThread(void* self);
  void ThreadU8ParamStringEntryPoint();

  std::atomic<bool> m_done{false};
  int m_result = 0;  // written by the worker before m_done is set
  std::string m_value;
  t_param m_param{};
  pthread_t m_thread{};
  bool m_running = false;  // a thread was started and not joined yet
};
