// The engine's error log, engine.log. Fatal errors and failed assertions of the engine are written as
// records and reported to the engine, which passes them to the application's sinks; the engine itself
// carries on. The file is shared with the channel-monitor core's log, so neither empties the other's
// records.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "shared_log_file.h"

namespace engine_app {

class EngineImplNotification;

class ErrorHandler {
 public:
  static constexpr size_t kBufferSize = 256;  // one record's text is cut to 255 characters

  // Created on first use, opening engine.log (emptied unless the process already holds it open).
  static ErrorHandler* GetInstance();
  // Closes the log.
  static void Destroy();
  // Tests only: the file the next created handler opens instead of "engine.log".
  static void SetLogPathForTesting(const std::string& path);

  // Where fatal errors are reported (null: nowhere).
  void Init(EngineImplNotification* target);

  // When the condition is false: the record "<ASSERT> file: '%s' line: '%d'\n", the log is closed and
  // the engine is told OnErrorFatal(file, line, record text).
  void assertion(const char* file, long line, bool condition);
  // The record "<FATAL_ERROR> file: '%s' line: '%d'\n", then the formatted message as a second
  // record; the log is closed and the engine is told OnErrorFatal(file, line, message).
  void fatalError(const char* file, long line, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // One record of what the engine did that the user may need to know (an interface it could not use,
  // the discovery value it took); the log stays open and nobody is told.
  void notice(const std::string& text);
  // Diagnostics that are not recorded.
  void message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void trace_bytes(const uint8_t* bytes, int count);

  // The bytes as upper-case hexadecimal numbers, one or two digits each, without separators.
  static std::string ToHex(const uint8_t* bytes, uint32_t count);
  // Whether records still reach the file.
  bool IsOpen() const;
  const std::string& Path() const { return m_path; }

 private:
  ErrorHandler();
  // "[%H:%M:%S] " + text + line end, written as one record (mutex held).
  void WriteRecordLocked(const char* text);
  void Report(const char* file, long line, const char* text);

  mutable std::mutex m_mutex;  // the message buffer and the log
  std::shared_ptr<chmon::SharedLogFile> m_log;
  std::string m_path;
  char m_buffer[kBufferSize] = {0};
  EngineImplNotification* m_target = nullptr;
};

}  // namespace engine_app

// Engine assertion: logs and reports a failed condition, then carries on.
#define ENGINE_ASSERT(cond) ::engine_app::ErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, static_cast<bool>(cond))
