// Fatal errors, failed assertions and debug traces shared by every module of the layer-2 library.
//
// A fatal error appends two records to "l2drv_err.log" and a failed assertion one record to
// "l2drv_assert.log" (both relative to the current directory); either ends the process with exit code 1.
// Assertions guard the library's own invariants only: nothing that arrives from the wire may reach one.
#pragma once

#include <cstdint>

// Appends "[%H:%M:%S] [<ms>] <text>\n" to the file; does nothing when it cannot be opened.
void trace_to_file(const char* path, const char* text);

// Milliseconds of the time of day (seconds * 1000 + microseconds / 1000), wrapped to 32 bits.
int32_t timestamp();

[[noreturn]] void error_fatal(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void check_assertion(const char* file, int line, bool condition);

// Debug trace: off unless the environment variable L2DRV_TRACE is set, then to standard error.
void l2_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define L2_ASSERT(cond) check_assertion(__FILE__, __LINE__, static_cast<bool>(cond))
#define L2_FATAL(...) error_fatal(__FILE__, __LINE__, __VA_ARGS__)
#define L2_TRACE(...) l2_trace(__VA_ARGS__)
