// The GUI's error log (view.log in the program folder): fatal errors and failed assertions are logged
// and handed to the application, which shows the fatal-error box and ends the program.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

// Receives fatal errors; the application object implements it.
class IErrorHandler {
 public:
  virtual ~IErrorHandler() = default;
  virtual void OnErrorFatal(const char* file, long line, const char* message) = 0;
};

class wxAppErrorHandler {
 public:
  static constexpr size_t kMessageBufferSize = 256;

  static wxAppErrorHandler* GetInstance();
  static void ReleaseInstance();

  // Log path = folder + "/view.log".
  void Init(const std::string& folder, IErrorHandler* receiver);
  bool bIsInit() const;

  // Logs "<FATAL_ERROR> file: '...' line: '...'" and the formatted message as two records, then calls
  // the receiver with the message. Returns to the caller afterwards.
  void fatalError(const char* file, long line, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // Nothing when condition holds; otherwise logs "<ASSERT> file: '...' line: '...'" and calls the
  // receiver with that header.
  void assertion(const char* file, long line, bool condition);
  // Writes nothing.
  void message(const char* format, ...) __attribute__((format(printf, 2, 3)));

  const std::string& GetLogPath() const { return m_path; }

 private:
  wxAppErrorHandler() = default;
  // Writes the message buffer as one record; the caller holds m_mutex.
  void WriteRecord();

  FILE* m_file = nullptr;  // open only while a record is written
  IErrorHandler* m_receiver = nullptr;
  bool m_init = false;
  std::string m_path;
  // Every record is formatted here first; longer texts are cut to fit (vsnprintf never writes past it).
  static char s_buffer[kMessageBufferSize];
  // Serialises the buffer and the file between the GUI thread and worker threads.
  mutable std::mutex m_mutex;
};
