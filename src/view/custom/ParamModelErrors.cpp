// Fatal errors of the parameter model, handed to the program's handler.
#include "ParamModelErrors.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<ParamModelFatalHandler> g_handler{nullptr};
}  // namespace

void SetParamModelFatalHandler(ParamModelFatalHandler handler) { g_handler.store(handler); }

void ParamModelFatalError(const char* file, long line, const char* message) {
  if (ParamModelFatalHandler handler = g_handler.load()) handler(file, line, message);
  // The handler ends the program; should it return, nothing may continue on a broken state.
  std::fprintf(stderr, "<FATAL_ERROR> file: '%s' line: '%ld'\n%s\n", file, line, message);
  std::abort();
}
