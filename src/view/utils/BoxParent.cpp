// BoxParent: the window each box belongs to, from the modal windows that run.
#include "BoxParent.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace box_parent {

namespace {

// The windows whose modal run has started and not ended, outermost first. GUI thread only.
std::vector<wxWindow*>& Running() {
  static std::vector<wxWindow*> running;
  return running;
}

// A parent the toolkit can use: shown, and not on its way out.
bool Usable(wxWindow* window) {
  return window && window->IsShown() && !window->IsBeingDeleted() && !wxPendingDelete.Member(window);
}

wxWindow* InnermostModal() {
  const std::vector<wxWindow*>& running = Running();
  for (auto it = running.rbegin(); it != running.rend(); ++it)
    if (Usable(*it)) return *it;
  return nullptr;
}

}  // namespace

wxWindow* For(wxWindow* asker) {
  if (!wxIsMainThread()) return nullptr;
  wxWindow* modal = InnermostModal();
  wxWindow* top = asker ? wxGetTopLevelParent(asker) : nullptr;
  // A window that a modal one disabled lies beneath it: a box of its own would raise it over the window
  // the user is in.
  if (Usable(top) && (!modal || top == modal || top->IsEnabled())) return top;
  if (modal) return modal;
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return Usable(main) ? main : nullptr;
}

void EnterModal(wxWindow* window) {
  if (!window) return;
  LeaveModal(window);
  Running().push_back(window);
}

void LeaveModal(wxWindow* window) {
  std::vector<wxWindow*>& running = Running();
  running.erase(std::remove(running.begin(), running.end(), window), running.end());
}

}  // namespace box_parent
