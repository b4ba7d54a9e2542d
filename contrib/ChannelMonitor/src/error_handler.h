// The channel-monitor core's error log: records in engine.log (shared with the engine's own error
// log). Fatal errors and failed assertions are logged, reported to the notifier when one is set,
// and do not end the program; the first of them ends this log's writing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "notifier.h"
#include "shared_log_file.h"

namespace chmon {

class ErrorHandler {
 public:
  static constexpr size_t kBufferSize = 256;  // a record's text is cut to 255 characters

  // Creates the log on first use, opening engine.log (see SharedLogFile: a file the engine opened
  // first keeps its records).
  static ErrorHandler* GetInstance();
  static void Destroy();
  // Tests only: the file the next created log opens instead of "engine.log".
  static void SetLogPathForTesting(const std::string& path);

  void Init(INotifier* notifier);

  // "<FATAL_ERROR> file: '%s' line: '%d'\n", then the formatted text; then this log stops writing
  // and the notifier, if any, gets OnErrorFatal(file, line, text). Returns to its caller.
  void fatalError(const char* file, long line, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // When condition is false: "<ASSERT> file: '%s' line: '%d'\n", then as fatalError.
  void assertion(const char* file, long line, bool condition);
  // A failure the core goes on after: one record "<ERROR> " + the formatted text; the log keeps
  // writing and nobody is notified.
  void error(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The decoders' diagnostics: not recorded.
  void message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void trace_bytes(const uint8_t* data, int length);

  // The bytes as upper-case hexadecimal numbers without leading zeros or separators.
  static std::string ToHex(const uint8_t* data, uint32_t length);

  // Whether records still reach the file.
  bool IsOpen() const;

 private:
  ErrorHandler();
  // "[%H:%M:%S] " + text + "\n", the text cut to the buffer.
  void LogMessage(const std::string& text);
  void StopLogging();

  mutable std::mutex m_mutex;
  std::shared_ptr<SharedLogFile> m_log;
  INotifier* m_notifier = nullptr;
};

}  // namespace chmon
