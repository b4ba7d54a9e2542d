// Holding back a top-level window's painting for a moment: the program draws in it as usual meanwhile,
// the screen keeps what it showed, and the window paints everything that waits once the hold ends.
#pragma once

class wxWindow;

namespace paint_hold {

// A hold on a top-level window's painting, from its making to its end. Nothing is held when the
// toolkit has not made the window yet, or without GTK 3 (or when its calls cannot be found).
class Hold {
 public:
  explicit Hold(wxWindow* topLevel);
  // Ends the hold: what waits is painted at the toolkit's next painting (or at once, by Update()).
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  bool Held() const { return m_window != nullptr; }

 private:
  void* m_window = nullptr;  // the toolkit's window, referenced while held
};

}  // namespace paint_hold
