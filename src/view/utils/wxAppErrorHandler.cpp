// The GUI's error log: records of the local time and a text, appended to view.log.
#include "wxAppErrorHandler.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

namespace {
// This mutex guards only the making and deleting of the single instance; after ReleaseInstance any
// pointer got earlier from GetInstance points to freed memory, and the next GetInstance makes a
// new instance that has no path or receiver until Init.
std::mutex g_instanceMutex;
wxAppErrorHandler* g_instance = nullptr;
}  // namespace

// The buffer is static, so every instance shares it, while each instance has its own m_mutex.
char wxAppErrorHandler::s_buffer[wxAppErrorHandler::kMessageBufferSize];

wxAppErrorHandler* wxAppErrorHandler::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new wxAppErrorHandler();
  return g_instance;
}

void wxAppErrorHandler::ReleaseInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

void wxAppErrorHandler::Init(const std::string& folder, IErrorHandler* receiver) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_path = folder + "/" + "view.log";
  m_init = true;
  m_receiver = receiver;
}

bool wxAppErrorHandler::bIsInit() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_init;
}

// Opening and closing the file for each record puts every record in the file before the receiver
// runs.
void wxAppErrorHandler::WriteRecord() {
  if (m_path.empty()) return;  // before Init nothing can be written
  m_file = std::fopen(m_path.c_str(), "a");
  if (!m_file) return;  // the record is lost; the receiver is still called
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  if (std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local) == 0) stamp[0] = '\0';
  std::fprintf(m_file, "[%s] %s\n", stamp, s_buffer);
  std::fclose(m_file);
  m_file = nullptr;
}

void wxAppErrorHandler::fatalError(const char* file, long line, const char* format, ...) {
  char message[kMessageBufferSize];
  IErrorHandler* receiver;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zeroing first leaves no bytes of an earlier record behind the terminator, because the whole
    // buffer is copied into `message` below.
    std::memset(s_buffer, 0, sizeof s_buffer);
    std::snprintf(s_buffer, sizeof s_buffer, "<FATAL_ERROR> file: '%s' line: '%ld'\n", file ? file : "", line);
    WriteRecord();
    std::memset(s_buffer, 0, sizeof s_buffer);
    // With a null format the second record is only the time stamp.
    if (format) {
      va_list args;
      va_start(args, format);
      std::vsnprintf(s_buffer, sizeof s_buffer, format, args);
      va_end(args);
    }
    WriteRecord();
    // The copy is taken under the lock, because another thread may overwrite s_buffer as soon as
    // the lock is released.
    std::memcpy(message, s_buffer, sizeof message);
    receiver = m_receiver;
  }
  // The receiver gets its own copy and runs without the lock, so that it may log again.
  if (receiver) receiver->OnErrorFatal(file, line, message);
}

void wxAppErrorHandler::assertion(const char* file, long line, bool condition) {
  if (condition) return;
  char message[kMessageBufferSize];
  IErrorHandler* receiver;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::memset(s_buffer, 0, sizeof s_buffer);
    std::snprintf(s_buffer, sizeof s_buffer, "<ASSERT> file: '%s' line: '%ld'\n", file ? file : "", line);
    WriteRecord();
    std::memcpy(message, s_buffer, sizeof message);
    receiver = m_receiver;
  }
  if (receiver) receiver->OnErrorFatal(file, line, message);
}

// The format and its arguments are ignored.
void wxAppErrorHandler::message(const char* format, ...) { (void)format; }
