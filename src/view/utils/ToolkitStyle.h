// Adjustments to the toolkit's theme that the program's windows rely on to paint once when they open.
#pragma once

namespace toolkit_style {

// Widgets take a new state's look at once instead of fading into it. GTK's default theme fades scroll
// bars, buttons and other widgets for 200 to 300 ms whenever their state changes (their window becoming
// the active one as it opens, a list being enabled, the pointer passing over them), and every step of
// such a fade lays the whole window out again, so that the window repaints itself whole at each step:
// the K3 output-power window painted itself up to 18 times while it opened, a page of the LED window up
// to 9 times, and the event loop stalled meanwhile. Installed once for the display, by the first window
// that needs it; later calls do nothing. Without GTK 3 (or when its settings cannot be found)
// nothing changes.
void WithoutThemeTransitions();

}  // namespace toolkit_style
