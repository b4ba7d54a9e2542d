// wxModalWindow: modal run of a frame in a nested event loop.
#include "wxModalWindow.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#ifdef __WXGTK3__
#include "ToolkitCall.h"
#endif

#include "BoxParent.h"
#include "ModalRuns.h"
#include "common_ui.h"

namespace {

#ifdef __WXGTK3__
// GTK's and GDK's own declarations of the calls used here (gtk/gtkwindow.h, gtk/gtkwidget.h,
// gdk/gdkwindow.h), as C functions looked up by name in the toolkit already loaded.
using SetTransientFor = void (*)(void* window, void* parent);
using WidgetWindow = void* (*)(void* widget);
using SetModalHint = void (*)(void* gdkWindow, int modal);

struct Calls {
  SetTransientFor setTransientFor = toolkit_call::Find<SetTransientFor>("gtk_window_set_transient_for");
  WidgetWindow widgetWindow = toolkit_call::Find<WidgetWindow>("gtk_widget_get_window");
  SetModalHint setModalHint = toolkit_call::Find<SetModalHint>("gdk_window_set_modal_hint");
  bool Found() const { return setTransientFor && widgetWindow && setModalHint; }
};

const Calls& TheCalls() {
  static const Calls calls;
  return calls;
}

// Tells the window manager that `window` belongs to `owner` (WM_TRANSIENT_FOR; null: to none). A
// manager keeps such a window above its owner: a click on the owner raises both, the owned one on top.
void SetOwner(wxWindow* window, wxWindow* owner) {
  const Calls& gtk = TheCalls();
  if (!gtk.Found() || !window->GetHandle()) return;
  gtk.setTransientFor(window->GetHandle(), owner ? owner->GetHandle() : nullptr);
}

// Tells the window manager whether the window is modal for its owner (_NET_WM_STATE_MODAL): a click on
// the owner then gives the input focus to the modal window. GTK sets the hint from a flag of its own
// when it makes the window's native window (at the first show): the window has it by now.
void SetModal(wxWindow* window, bool modal) {
  const Calls& gtk = TheCalls();
  if (!gtk.Found() || !window->GetHandle()) return;
  if (void* gdkWindow = gtk.widgetWindow(window->GetHandle())) gtk.setModalHint(gdkWindow, modal ? 1 : 0);
}
#else
void SetOwner(wxWindow*, wxWindow*) {}
void SetModal(wxWindow*, bool) {}
#endif

}  // namespace

wxBEGIN_EVENT_TABLE(wxModalWindow, wxFrame)
  EVT_CLOSE(wxModalWindow::OnClose)
wxEND_EVENT_TABLE()

wxModalWindow::wxModalWindow() { Init(); }

wxModalWindow::wxModalWindow(wxWindow* parent, int id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name) {
  Init();
  Create(parent, id, title, pos, size, style, name);
}

wxModalWindow::~wxModalWindow() {
  box_parent::LeaveModal(this);
  ModalRuns::FrameLoopEnded(this);
  delete m_windowDisabler;  // a window destroyed while modal still gives the others back
  m_windowDisabler = nullptr;
  delete m_eventLoop;
  m_eventLoop = nullptr;
}

void wxModalWindow::Init() {
  m_isModal = false;
  m_returnCode = 0;
  m_windowDisabler = nullptr;
  m_eventLoop = nullptr;
}

int wxModalWindow::ShowModal() {
  if (m_isModal) return m_returnCode;

  // The window the user is in as this one opens: the window of its parent, unless a modal window runs
  // above that one, else the innermost modal window, else the main frame. This one stays above it
  // while it runs, and so above every window it disables: a click on any of them does not hide it.
  wxWindow* owner = box_parent::For(GetParent());
  if (owner == this) owner = nullptr;

  if (!GetParent() && wxTheApp) {
    wxWindow* top = wxTheApp->GetTopWindow();
    if (top && top != this) SetParent(top);
  }
  BeOwnedBy(owner);
  // Wide enough for a title bar to show the whole title.
  common_ui::KeepTitleWhole(this);

  Show(true);
  if (m_owned) SetModal(this, true);
  m_isModal = true;
  box_parent::EnterModal(this);

  if (m_windowDisabler) {
    wxFAIL_MSG("disabling windows twice?");
    delete m_windowDisabler;
  }
  m_windowDisabler = new wxWindowDisabler(this);

  if (!m_eventLoop) m_eventLoop = new wxGUIEventLoop();
  m_loopRunning = true;
  ModalRuns::FrameLoopBegins(this);
  m_eventLoop->Run();
  ModalRuns::FrameLoopEnded(this);
  m_loopRunning = false;
  return m_returnCode;
}

void wxModalWindow::EndModal(int code) {
  if (!m_eventLoop) wxFAIL_MSG("wxModalWindow is not modal");
  m_returnCode = code;
  if (!m_isModal) return;
  m_isModal = false;
  box_parent::LeaveModal(this);
  if (m_loopRunning) m_eventLoop->ScheduleExit(0);
  Show(false);
}

bool wxModalWindow::Show(bool show) {
  if (!show) {
    delete m_windowDisabler;
    m_windowDisabler = nullptr;
    if (m_isModal) EndModal(wxID_CANCEL);
  }
  const bool changed = wxFrame::Show(show);
  // Hidden, it belongs to its owner no longer: shown again without a modal run, it is a frame like any.
  if (!show && m_owned) BeOwnedBy(nullptr);
  return changed;
}

void wxModalWindow::BeOwnedBy(wxWindow* owner) {
  wxWindow* floatsOn = HasFlag(wxFRAME_FLOAT_ON_PARENT) ? wxGetTopLevelParent(GetParent()) : nullptr;
  // A window that floats on its parent keeps doing so afterwards, as the toolkit made it.
  SetOwner(this, owner ? owner : floatsOn);
  if (!owner) SetModal(this, false);
  m_owned = owner != nullptr;
}

void wxModalWindow::OnClose(wxCloseEvent& event) {
  if (m_isModal) {
    Show(false);
    return;
  }
  event.Skip();
}
