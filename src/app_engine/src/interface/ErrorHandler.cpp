// The engine's error log: records in engine.log and fatal-error reports to the engine.
#include "interface/ErrorHandler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/EngineImplNotification.h"

namespace engine_app {

namespace {
// The lock guards both the instance pointer and the log path, so a path set for testing and the
// handler built from it are never read halfway through a change.
std::mutex g_instanceLock;
ErrorHandler* g_instance = nullptr;
// The path is read only when a handler is constructed, so changing it affects the next handler
// that GetInstance creates, not the current one.
std::string g_logPath = "engine.log";
}  // namespace

ErrorHandler* ErrorHandler::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  // After Destroy, the next call builds a fresh handler, which opens the file again at the current
  // path.
  if (!g_instance) g_instance = new ErrorHandler();
  return g_instance;
}

// Pointers obtained from GetInstance before this call must not be used afterwards.
void ErrorHandler::Destroy() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

void ErrorHandler::SetLogPathForTesting(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  g_logPath = path.empty() ? "engine.log" : path;
}

// The constructor runs inside GetInstance while g_instanceLock is held, so the path it copies is
// consistent; IsOpen and WriteRecordLocked treat a null m_log as closed.
ErrorHandler::ErrorHandler() : m_path(g_logPath) { m_log = chmon::SharedLogFile::Open(m_path); }

void ErrorHandler::Init(EngineImplNotification* target) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_target = target;
}

bool ErrorHandler::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_log != nullptr;
}

// Once assertion or fatalError has reset m_log, later records are dropped here. For example, text
// "x" at 14:03:27 is written as "[14:03:27] x\n".
void ErrorHandler::WriteRecordLocked(const char* text) {
  if (!m_log) return;
  char stamp[16] = {0};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::string record = "[";
  record += stamp;
  record += "] ";
  record += text;
  record += "\n";
  m_log->Write(record);
}

void ErrorHandler::Report(const char* file, long line, const char* text) {
  EngineImplNotification* target;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The target is copied under the lock and called after it is released, so a target set to null
    // meanwhile is still called once.
    target = m_target;
  }
  // Outside the lock: a sink may log again, or ask for the engine to be destroyed.
  if (target) target->OnErrorFatal(file, line, text);
}

void ErrorHandler::assertion(const char* file, long line, bool condition) {
  if (condition) return;
  std::string text;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The text is copied out before the lock is released, because another thread may overwrite the
    // shared buffer as soon as it is free.
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::snprintf(m_buffer, sizeof m_buffer, "<ASSERT> file: '%s' line: '%d'\n", file ? file : "",
                  static_cast<int>(line));
    WriteRecordLocked(m_buffer);
    m_log.reset();
    text = m_buffer;
  }
  Report(file, line, text.c_str());
}

void ErrorHandler::fatalError(const char* file, long line, const char* format, ...) {
  std::string text;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::snprintf(m_buffer, sizeof m_buffer, "<FATAL_ERROR> file: '%s' line: '%d'\n", file ? file : "",
                  static_cast<int>(line));
    WriteRecordLocked(m_buffer);
    // With a null format the second record is empty and the reported message is "".
    m_buffer[0] = '\0';
    if (format) {
      va_list args;
      va_start(args, format);
      std::vsnprintf(m_buffer, sizeof m_buffer, format, args);
      va_end(args);
    }
    WriteRecordLocked(m_buffer);
    m_log.reset();
    text = m_buffer;
  }
  Report(file, line, text.c_str());
}

void ErrorHandler::notice(const std::string& text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Cut like every other record of the shared buffer.
  WriteRecordLocked(text.substr(0, kBufferSize - 1).c_str());
}

// Both diagnostics discard their arguments.
void ErrorHandler::message(const char*, ...) {}

void ErrorHandler::trace_bytes(const uint8_t*, int) {}

std::string ErrorHandler::ToHex(const uint8_t* bytes, uint32_t count) {
  std::string out;
  if (!bytes) return out;
  char digits[4];
  for (uint32_t i = 0; i < count; ++i) {
    // Each byte takes one or two digits with no padding, so {0x0A, 0xFF} gives "AFF".
    std::snprintf(digits, sizeof digits, "%X", bytes[i]);
    out += digits;
  }
  return out;
}

}  // namespace engine_app
