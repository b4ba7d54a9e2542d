// Fatal errors of the parameter model. The model does not know the GUI's error log, so the program
// installs its handler here at start-up; without one, the record goes to standard error and the
// process aborts.
#pragma once

using ParamModelFatalHandler = void (*)(const char* file, long line, const char* message);

// Installs the handler (null: back to standard error and abort). Call before any parameter work.
void SetParamModelFatalHandler(ParamModelFatalHandler handler);

// Reports a programming error that the model cannot continue from; never returns.
[[noreturn]] void ParamModelFatalError(const char* file, long line, const char* message);
