// The modal runs of the GUI thread, and their end with Cancel for a program that must end.
#include "ModalRuns.h"

#include <algorithm>
#include <iterator>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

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

}  // namespace

ModalRuns::ModalRuns() { Register(); }

ModalRuns::~ModalRuns() { Unregister(); }

int ModalRuns::Enter(wxDialog* dialog) {
  if (m_refusing) return wxID_CANCEL;
  m_open.emplace_back(dialog);
  return wxID_NONE;
}

void ModalRuns::Exit(wxDialog* dialog) {
  // The innermost one of them: a dialog closes before the one it was shown from.
  const auto it =
      std::find_if(m_open.rbegin(), m_open.rend(), [dialog](const wxWeakRef<wxDialog>& d) { return d == dialog; });
  if (it != m_open.rend()) m_open.erase(std::next(it).base());
}

bool ModalRuns::EndAll() {
  // Only what still shows: a dialog answered by another hook before it showed is never shown.
  m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                              [](const wxWeakRef<wxDialog>& d) { return !d || (!d->IsModal() && !ToolkitBox(d)); }),
               m_open.end());
  bool open = !m_open.empty();
  // A copy, the innermost first: the hook's list changes as the dialogs close.
  const std::vector<wxWeakRef<wxDialog>> dialogs(m_open.rbegin(), m_open.rend());
  for (const wxWeakRef<wxDialog>& dialog : dialogs) {
    if (!dialog) continue;
    if (dialog->IsModal())
      dialog->EndModal(wxID_CANCEL);
    else if (void* box = ToolkitBox(dialog))
      AnswerCancel(box);
  }
  // The modal frames, the last made (the inner ones) first.
  std::vector<wxModalWindow*> frames;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxModalWindow*>(window)) frames.insert(frames.begin(), frame);
  for (wxModalWindow* frame : frames) {
    if (!frame->IsModal()) continue;
    open = true;
    frame->EndModal(wxID_CANCEL);
  }
  return open;
}

bool ModalRuns::InMainLoop() {
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  return active && wxTheApp && active == wxTheApp->GetMainLoop() && !active->IsYielding();
}
