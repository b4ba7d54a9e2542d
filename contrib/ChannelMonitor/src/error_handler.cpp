// The channel-monitor core's error log.
#include "error_handler.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace chmon {

namespace {

// Guards only g_instance and g_path; each instance's own fields are guarded by its m_mutex.
std::mutex g_instanceMutex;
ErrorHandler* g_instance = nullptr;
// Read only by the constructor, which runs inside GetInstance under the lock, so a new path
// affects only logs created after it is set.
std::string g_path = "engine.log";

// Output longer than 255 characters is cut to fit the buffer; an encoding error (negative result)
// gives an empty text.
std::string Vformat(const char* format, va_list args) {
  char buffer[ErrorHandler::kBufferSize];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace

ErrorHandler* ErrorHandler::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  // Created on first use; after Destroy the next call creates a new instance with the path current
  // at that time, and pointers obtained earlier must not be used.
  if (!g_instance) g_instance = new ErrorHandler();
  return g_instance;
}

void ErrorHandler::Destroy() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

void ErrorHandler::SetLogPathForTesting(const std::string& path) {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  g_path = path;
}

// m_log may be null; IsOpen and LogMessage test that before writing.
ErrorHandler::ErrorHandler() : m_log(SharedLogFile::Open(g_path)) {}

void ErrorHandler::Init(INotifier* notifier) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notifier = notifier;
}

bool ErrorHandler::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_log != nullptr;
}

void ErrorHandler::LogMessage(const std::string& text) {
  // Called with m_mutex held.
  if (!m_log) return;
  // Cuts to 255 characters, the same bound Vformat keeps.
  std::string cut = text.size() >= kBufferSize ? text.substr(0, kBufferSize - 1) : text;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Local time as "HH:MM:SS", 8 characters plus NUL within the 16-byte stamp.
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  m_log->Write(std::string("[") + stamp + "] " + cut + "\n");
}

void ErrorHandler::StopLogging() {
  // Called with m_mutex held. The engine may still hold the shared file; only this log lets go.
  m_log.reset();
}

void ErrorHandler::fatalError(const char* file, long line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Vformat(format, args);
  va_end(args);
  // Copied under the lock because std::mutex is not recursive and a notifier that logs through
  // this handler would otherwise deadlock.
  INotifier* notifier = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    char header[kBufferSize];
    std::snprintf(header, sizeof header, "<FATAL_ERROR> file: '%s' line: '%ld'\n", file ? file : "", line);
    // After a first fatal error m_log is already null, so later calls log nothing but still
    // notify.
    LogMessage(header);
    LogMessage(text);
    StopLogging();
    notifier = m_notifier;
  }
  // Outside the lock: the notifier may log in turn.
  if (notifier) notifier->OnErrorFatal(file, line, text.c_str());
}

void ErrorHandler::assertion(const char* file, long line, bool condition) {
  // A true condition returns before any formatting or locking.
  if (condition) return;
  char header[kBufferSize];
  std::snprintf(header, sizeof header, "<ASSERT> file: '%s' line: '%ld'\n", file ? file : "", line);
  INotifier* notifier = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    LogMessage(header);
    StopLogging();
    notifier = m_notifier;
  }
  if (notifier) notifier->OnErrorFatal(file, line, header);
}

void ErrorHandler::error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Vformat(format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(m_mutex);
  LogMessage("<ERROR> " + text);
}

// Arguments are ignored, so nothing is formatted or written.
void ErrorHandler::message(const char* /*format*/, ...) {}

void ErrorHandler::trace_bytes(const uint8_t* /*data*/, int /*length*/) {}

std::string ErrorHandler::ToHex(const uint8_t* data, uint32_t length) {
  std::string out;
  char digits[4];
  // Each byte is written without padding: {0x0A, 0xFF, 0x00} gives "AFF0". Null data or zero
  // length gives an empty string.
  for (uint32_t i = 0; data && i < length; ++i) {
    std::snprintf(digits, sizeof digits, "%X", data[i]);
    out += digits;
  }
  return out;
}

}  // namespace chmon
