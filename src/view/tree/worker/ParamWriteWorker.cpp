// ParamWriteWorker: one byte-string parameter write on a worker thread.
#include "ParamWriteWorker.h"

namespace {
std::atomic<bool> g_failNextStart{false};
}  // namespace

ParamWriteWorker::~ParamWriteWorker() { Join(); }

void ParamWriteWorker::FailNextThreadStartForTesting() { g_failNextStart.store(true); }

bool ParamWriteWorker::Start(const t_param& param, const std::string& value) {
  Join();  // the previous write's thread has ended (its flag was seen) or ends now
  m_param = param;
  m_value = value;
  m_result = 0;
  m_done.store(false, std::memory_order_release);
  if (g_failNextStart.exchange(false)) return false;
  if (pthread_create(&m_thread, nullptr, &ParamWriteWorker::StartU8ParamStringThread, this) != 0) return false;
  m_running = true;
  return true;
}

void ParamWriteWorker::Join() {
  if (!m_running) return;
  pthread_join(m_thread, nullptr);
  m_running = false;
}

void* ParamWriteWorker::StartU8ParamStringThread(void* self) {
  static_cast<ParamWriteWorker*>(self)->ThreadU8ParamStringEntryPoint();
  return nullptr;
}

void ParamWriteWorker::ThreadU8ParamStringEntryPoint() {
  m_result = DeviceEngine()->SetParam(m_param, m_value);
  m_done.store(true, std::memory_order_release);
}
