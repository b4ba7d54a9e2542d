// BoxParent: the window each box belongs to, from the modal windows that run.
#include "BoxParent.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace box_parent {

namespace {

struct Run {
  wxWeakRef<wxWindow> window;
  // The top-level windows shown as it began: it lies above them (a modal dialog of the toolkit leaves
  // them enabled to the GUI library, a modal frame disables them).
  std::vector<wxWeakRef<wxWindow>> beneath;
};

// The runs that have started and not ended, outermost first. GUI thread only.
std::vector<Run>& Runs() {
  static std::vector<Run> runs;
  return runs;
}

// A parent the toolkit can use: shown, and not on its way out.
bool Usable(wxWindow* window) {
  return window && window->IsShown() && !window->IsBeingDeleted() && !wxPendingDelete.Member(window);
}

// The toolkit's own message box runs in a loop of the toolkit's and is never shown to the GUI library,
// which takes it for no parent; its widget exists while it shows.
bool ToolkitBoxShows(wxWindow* window) {
  return dynamic_cast<wxMessageDialogBase*>(window) && window->GetHandle() && !window->IsShown();
}

bool Running(const Run& run) { return Usable(run.window) || ToolkitBoxShows(run.window); }

// The innermost run that runs, and the window its boxes belong to (null when none does).
const Run* InnermostModal(wxWindow** parent) {
  const std::vector<Run>& runs = Runs();
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    if (!Running(*it)) continue;
    wxWindow* window = it->window;
    *parent = Usable(window) ? window : window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
    if (Usable(*parent)) return &*it;
  }
  *parent = nullptr;
  return nullptr;
}

// A run that runs began while the window showed: the window lies beneath it.
bool Beneath(wxWindow* window) {
  for (const Run& run : Runs())
    if (Running(run) && std::find(run.beneath.begin(), run.beneath.end(), window) != run.beneath.end()) return true;
  return false;
}

}  // namespace

wxWindow* For(wxWindow* asker) {
  if (!wxIsMainThread()) return nullptr;
  wxWindow* modal = nullptr;
  const Run* innermost = InnermostModal(&modal);
  wxWindow* top = asker ? wxGetTopLevelParent(asker) : nullptr;
  // A window that a modal one disabled, or that showed as one began, lies beneath it: a box of its own
  // would raise it over the window the user is in.
  if (Usable(top) && (!innermost || top == modal || (top->IsEnabled() && !Beneath(top)))) return top;
  if (modal) return modal;
  wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  return Usable(main) ? main : nullptr;
}

void EnterModal(wxWindow* window) {
  if (!window) return;
  LeaveModal(window);
  Run run;
  run.window = window;
  for (wxWindow* shown : wxTopLevelWindows)
    if (shown != window && shown->IsShown()) run.beneath.emplace_back(shown);
  Runs().push_back(std::move(run));
}

void LeaveModal(wxWindow* window) {
  // Runs of windows that are gone go too.
  std::vector<Run>& runs = Runs();
  runs.erase(std::remove_if(runs.begin(), runs.end(),
                            [window](const Run& r) { return !r.window || r.window == window; }),
             runs.end());
}

}  // namespace box_parent
