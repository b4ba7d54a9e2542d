// The program's standard input, output and error, whatever its starter left of them.
#pragma once

namespace standard_descriptors {

// Opens /dev/null onto each of the descriptors 0, 1 and 2 that is closed (a program started with them
// closed), before anything else opens a descriptor: the next one opened would take its number, and what
// the program writes to its standard error (the end's lines) would go into it. Called first in main().
void OpenClosed();

}  // namespace standard_descriptors
