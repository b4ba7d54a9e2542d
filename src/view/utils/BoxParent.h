// BoxParent: the window a message box, a question, a text entry, a file or progress dialog or the busy
// window belongs to. The toolkit makes such a window transient for its parent, and a window manager
// raises the parent with it; a box without a parent gets the application's main frame once the window
// that had the focus (a nested dialog, the busy window) is gone, and the disabled main frame then
// covers the modal window the user is in. So every box is given its parent here: the window the user
// is in, or the top-level window of the control that asks when that window is not beneath a modal one.
#pragma once

class wxWindow;

namespace box_parent {

// The parent of a box that `asker` (any window or control; null: none) asks:
// 1. the top-level window of `asker`, when it is shown and no modal window runs above it (it is the
//    innermost modal window, or it was neither shown as a modal window that runs began nor disabled:
//    shown from within the innermost one, or while none ran);
// 2. else the innermost modal window (frame or dialog) that is shown; the toolkit's own message box,
//    which the GUI library cannot make a parent of, gives the window it belongs to (a box of that
//    window's leaves it above that window);
// 3. else the application's top window (the main frame), when it is shown;
// 4. else null (the toolkit's own choice).
wxWindow* For(wxWindow* asker = nullptr);

// The modal windows and dialogs tell when their modal run starts and ends (a window destroyed while
// modal ends it too); runs nest.
void EnterModal(wxWindow* window);
void LeaveModal(wxWindow* window);

}  // namespace box_parent
