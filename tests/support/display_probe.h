// Whether an X display takes a client connection now (kept apart from the headers that include
// Xlib, whose macros clash with the toolkit's and the tests' names).
#pragma once

namespace testsupport {

bool DisplayTakesConnection(const char* name);

}  // namespace testsupport
