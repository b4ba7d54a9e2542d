// Fatal errors, failed assertions and debug traces shared by every module of the layer-2 library.
#include "n2/n2.h"

#include <sys/time.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kErrLog = "l2drv_err.log";
constexpr const char* kAssertLog = "l2drv_assert.log";
constexpr size_t kRecordBuffer = 1028;

}  // namespace

// The product is formed in unsigned 32-bit arithmetic, so it wraps instead of overflowing a signed
// value; tv_sec 5 and tv_usec 250999 give 5250.
int32_t timestamp() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  uint32_t ms = static_cast<uint32_t>(tv.tv_sec) * 1000u + static_cast<uint32_t>(tv.tv_usec / 1000);
  return static_cast<int32_t>(ms);
}

// Each record opens, appends and closes the file, so the text is already flushed when error_fatal
// or check_assertion calls _Exit, which does not flush stdio streams.
void trace_to_file(const char* path, const char* text) {
  FILE* f = std::fopen(path, "a");
  if (!f) return;
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char clock[16];
  std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
  std::fprintf(f, "[%s] ", clock);
  std::fprintf(f, "[%d] ", timestamp());
  std::fprintf(f, "%s\n", text);
  std::fclose(f);
}

// The location and the message are written as two separate records through the same buffer, and
// text longer than the buffer is truncated. _Exit then ends the process without running atexit
// handlers or destructors.
void error_fatal(const char* file, int line, const char* format, ...) {
  char buf[kRecordBuffer];
  std::snprintf(buf, sizeof buf, "file: '%s' line: '%d'\n", file, line);
  trace_to_file(kErrLog, buf);
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  trace_to_file(kErrLog, buf);
  std::_Exit(1);
}

void check_assertion(const char* file, int line, bool condition) {
  if (condition) return;
  char buf[kRecordBuffer];
  std::snprintf(buf, sizeof buf, "file: '%s' line: '%d'\n", file, line);
  trace_to_file(kAssertLog, buf);
  std::_Exit(1);
}

void l2_trace(const char* format, ...) {
  // The environment is read once, on the first call (a function-local static), so setting
  // L2DRV_TRACE later in the process has no effect.
  static const bool enabled = std::getenv("L2DRV_TRACE") != nullptr;
  if (!enabled) return;
  va_list ap;
  va_start(ap, format);
  std::fputs("l2drv: ", stderr);
  std::vfprintf(stderr, format, ap);
  std::fputc('\n', stderr);
  va_end(ap);
}
