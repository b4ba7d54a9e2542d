// The modal runs of the GUI thread: their end with Cancel for a program that must end, innermost first,
// and their place above the windows they disable.
#include "ModalRuns.h"

#include <algorithm>
#include <iterator>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/toplevel.h>

#include "BoxParent.h"
#include "wxModalWindow.h"

#ifdef __WXGTK__
#include "ToolkitCall.h"
#endif

namespace {

#ifdef __WXGTK__
// GTK's and GObject's own declarations of the calls used here (gtk/gtkdialog.h, gobject/gtype.h), as C
// functions looked up by name in the toolkit already loaded.
using DialogResponse = void (*)(void* dialog, int response);
using TypeOf = unsigned long (*)();
using InstanceIsA = int (*)(void* instance, unsigned long type);

struct Calls {
  DialogResponse response = toolkit_call::Find<DialogResponse>("gtk_dialog_response");
  TypeOf dialogType = toolkit_call::Find<TypeOf>("gtk_dialog_get_type");
  InstanceIsA isA = toolkit_call::Find<InstanceIsA>("g_type_check_instance_is_a");
  bool Found() const { return response && dialogType && isA; }
};

const Calls& TheCalls() {
  static const Calls calls;
  return calls;
}

constexpr int kGtkResponseCancel = -6;  // GTK_RESPONSE_CANCEL: the toolkit's box answers wxID_CANCEL
#endif

// The toolkit's own message box runs a loop of the toolkit, not one of the GUI library's (EndModal
// cannot reach it, and the library's active loop stays the one it was shown from). Its widget exists
// while it is shown.
void* ToolkitBox(wxDialog* dialog) {
#ifdef __WXGTK__
  const Calls& gtk = TheCalls();
  void* widget = dialog->GetHandle();
  if (!dynamic_cast<wxMessageDialogBase*>(dialog) || !widget || !gtk.Found() || !gtk.isA(widget, gtk.dialogType()))
    return nullptr;
  return widget;
#else
  (void)dialog;
  return nullptr;
#endif
}

// A response ends the toolkit's box (again while its loop has not returned: the toolkit takes it once).
void AnswerCancel(void* box) {
#ifdef __WXGTK__
  TheCalls().response(box, kGtkResponseCancel);
#else
  (void)box;
#endif
}

// The questions the toolkit asks on its own from within a run (the file chooser's "A file named ...
// already exists. Do you want to replace it?"): modal dialogs of the toolkit's that are shown and that no
// window of the GUI library's stands for, `known` being their widgets. A question's loop is the toolkit's,
// inside the run's: it ends with a response.
std::vector<void*> ToolkitQuestions(const std::vector<void*>& known) {
#ifdef __WXGTK__
  // GLib's list cell (glib/glist.h).
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  using Toplevels = List* (*)();
  using FreeList = void (*)(List* list);
  using Flag = int (*)(void* widget);
  static const auto toplevels = toolkit_call::Find<Toplevels>("gtk_window_list_toplevels");
  static const auto freeList = toolkit_call::Find<FreeList>("g_list_free");
  static const auto visible = toolkit_call::Find<Flag>("gtk_widget_get_visible");
  static const auto modal = toolkit_call::Find<Flag>("gtk_window_get_modal");
  const Calls& gtk = TheCalls();
  std::vector<void*> questions;
  if (!toplevels || !freeList || !visible || !modal || !gtk.Found()) return questions;
  List* all = toplevels();
  for (List* at = all; at; at = at->next) {
    void* window = at->data;
    if (window && gtk.isA(window, gtk.dialogType()) && visible(window) && modal(window) &&
        std::find(known.begin(), known.end(), window) == known.end())
      questions.push_back(window);
  }
  freeList(all);
  return questions;
#else
  (void)known;
  return {};
#endif
}

// Brings the window back on top with the input focus. A window manager that keeps windows from taking
// the focus from the one the user acted in last judges the request by its time: a request dated before
// the user's click (the toolkit dates it by the last event the program read, which on a busy machine
// can come before that click) is refused. It is dated by the display server's clock, read now, so that it
// comes after whatever the user did that made the disabled window active.
void BringBack(wxWindow* window) {
#ifdef __WXGTK__
  using WidgetWindow = void* (*)(void* widget);
  using TypeOf = unsigned long (*)();
  using ServerTime = unsigned (*)(void* gdkWindow);
  using PresentWithTime = void (*)(void* gtkWindow, unsigned time);
  static const auto widgetWindow = toolkit_call::Find<WidgetWindow>("gtk_widget_get_window");
  static const auto x11WindowType = toolkit_call::Find<TypeOf>("gdk_x11_window_get_type");
  static const auto serverTime = toolkit_call::Find<ServerTime>("gdk_x11_get_server_time");
  static const auto present = toolkit_call::Find<PresentWithTime>("gtk_window_present_with_time");
  const Calls& gtk = TheCalls();
  void* widget = window->GetHandle();
  void* gdkWindow = widget && widgetWindow ? widgetWindow(widget) : nullptr;
  if (gdkWindow && x11WindowType && serverTime && present && gtk.isA &&
      gtk.isA(gdkWindow, x11WindowType())) {
    present(widget, serverTime(gdkWindow));
    return;
  }
#endif
  window->Raise();
}

ModalRuns* g_current = nullptr;  // the program's one object, while it exists

}  // namespace

ModalRuns::ModalRuns() {
  Register();
  wxEvtHandler::AddFilter(this);
  g_current = this;
}

ModalRuns::~ModalRuns() {
  if (g_current == this) g_current = nullptr;
  wxEvtHandler::RemoveFilter(this);
  Unregister();
}

void ModalRuns::FrameLoopBegins(wxWindow* frame) {
  if (g_current && frame) g_current->Begin(frame, true);
}

void ModalRuns::FrameLoopEnded(wxWindow* frame) {
  if (g_current) g_current->End(frame);
}

int ModalRuns::Enter(wxDialog* dialog) {
  if (m_refusing) return wxID_CANCEL;
  Begin(dialog, false);
  return wxID_NONE;
}

void ModalRuns::Exit(wxDialog* dialog) { End(dialog); }

void ModalRuns::Begin(wxWindow* window, bool frame) {
  Prune();
  Run run;
  run.window = window;
  run.frame = frame;
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  run.outer = active;
  // Shown from within the run around it: from that run's own loop, unless from a wait inside it.
  if (!m_runs.empty() && active && !active->IsYielding() && active != m_runs.back().outer && !m_runs.back().own)
    m_runs.back().own = active;
  for (wxWindow* shown : wxTopLevelWindows)
    if (shown != window && shown->IsShown()) run.beneath.emplace_back(shown);
  run.within = OpenToolkitQuestions();
  m_runs.push_back(std::move(run));
  // A box asked while a dialog runs belongs to it (a modal frame tells box_parent itself).
  if (!frame) box_parent::EnterModal(window);
}

void ModalRuns::End(wxWindow* window) {
  // The innermost one of them: a run ends before the one it was begun from.
  const auto it = std::find_if(m_runs.rbegin(), m_runs.rend(), [window](const Run& r) { return r.window == window; });
  if (it == m_runs.rend()) return;
  const bool frame = it->frame;
  m_runs.erase(std::next(it).base());
  // A file dialog's run is begun twice (by the file dialog and by the dialog it is).
  if (!frame && std::none_of(m_runs.begin(), m_runs.end(), [window](const Run& r) { return r.window == window; }))
    box_parent::LeaveModal(window);
}

bool ModalRuns::Running(const Run& run) {
  wxWindow* window = run.window;
  if (!window) return false;
  if (run.frame) {
    auto* frame = dynamic_cast<wxModalWindow*>(window);
    return frame && frame->IsModal();
  }
  auto* dialog = static_cast<wxDialog*>(window);
  return dialog->IsModal() || ToolkitBox(dialog);
}

void ModalRuns::Prune() {
  for (Run& run : m_runs)
    if (Running(run)) run.seen = true;
  // Gone; or a dialog that never ran (another hook answered it). One that ran and was ended by the
  // program is leaving its loop: it stays until it has.
  m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                              [](const Run& r) { return !r.window || (!r.frame && !r.seen && !r.asked); }),
               m_runs.end());
}

bool ModalRuns::EndAll() {
  Prune();
  if (m_runs.empty()) return false;
  Run& run = m_runs.back();
  // A question of the toolkit's own that came up after the innermost run began shows inside it: it ends
  // first. One that showed already holds the run in its loop, which cannot return before the run's has:
  // it ends after the run (and after any other begun while it showed), before the run it shows in.
  for (void* question : OpenToolkitQuestions()) {
    if (std::find(run.within.begin(), run.within.end(), question) == run.within.end()) {
      AnswerCancel(question);
      return true;
    }
  }
  // Asked already, or ended by the program: it is leaving its loop.
  if (run.asked || !Running(run)) return true;
  if (!run.frame) {
    if (void* box = ToolkitBox(static_cast<wxDialog*>(run.window.get()))) {
      run.asked = true;
      AnswerCancel(box);
      return true;
    }
  }
  // A loop of the GUI library leaves only from itself, not from a wait inside it: the wait ends first.
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  if (!active || active->IsYielding()) return true;
  if (run.frame) {
    run.asked = true;
    static_cast<wxModalWindow*>(run.window.get())->EndModal(wxID_CANCEL);
    return true;
  }
  // A dialog's loop must be the one running: the GUI thread is not still in one shown from it.
  if (active == run.outer || (run.own && active != run.own)) return true;
  run.asked = true;
  static_cast<wxDialog*>(run.window.get())->EndModal(wxID_CANCEL);
  return true;
}

int ModalRuns::FilterEvent(wxEvent& event) {
  if (event.GetEventType() != wxEVT_ACTIVATE || !wxIsMainThread() || !static_cast<wxActivateEvent&>(event).GetActive())
    return Event_Skip;
  auto* activated = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!activated) return Event_Skip;
  // The innermost run that still runs: a window it disabled is on top now.
  for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
    if (it->asked || !Running(*it)) continue;
    wxWindow* run = it->window;
    const bool beneath = std::any_of(it->beneath.begin(), it->beneath.end(),
                                     [activated](const wxWeakRef<wxWindow>& w) { return w == activated; });
    if (run != activated && beneath) BringBack(run);
    break;
  }
  return Event_Skip;
}

void* ModalRuns::OpenToolkitQuestion() const {
  const std::vector<void*> questions = OpenToolkitQuestions();
  return questions.empty() ? nullptr : questions.front();
}

std::vector<void*> ModalRuns::OpenToolkitQuestions() const {
  std::vector<void*> known;
  for (wxWindow* window : wxTopLevelWindows) known.push_back(window->GetHandle());
  for (const Run& run : m_runs)
    if (wxWindow* window = run.window) known.push_back(window->GetHandle());
  return ToolkitQuestions(known);
}

bool ModalRuns::InMainLoop() {
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  return active && wxTheApp && active == wxTheApp->GetMainLoop() && !active->IsYielding();
}
