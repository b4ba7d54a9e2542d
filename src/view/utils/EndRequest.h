// EndRequest: the program has been asked to end (an interrupt from the terminal, the session's end).
// The GUI thread notes it where it handles the signal; a wait that can end early by leaving out what
// is left (the record file's last writes) looks at it and ends, so that the program ends instead of
// waiting for a disk that may never answer. Any thread may ask.
#pragma once

namespace end_request {

// The program is asked to end.
void Ask();
bool Asked();
// A new run of the program starts (its start-up): nothing is asked.
void Clear();

}  // namespace end_request
