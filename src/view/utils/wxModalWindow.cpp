// wxModalWindow: modal run of a frame in a nested event loop.
#include "wxModalWindow.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include "BoxParent.h"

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

  if (!GetParent() && wxTheApp) {
    wxWindow* top = wxTheApp->GetTopWindow();
    if (top && top != this) SetParent(top);
  }

  Show(true);
  m_isModal = true;
  box_parent::EnterModal(this);

  if (m_windowDisabler) {
    wxFAIL_MSG("disabling windows twice?");
    delete m_windowDisabler;
  }
  m_windowDisabler = new wxWindowDisabler(this);

  if (!m_eventLoop) m_eventLoop = new wxGUIEventLoop();
  m_loopRunning = true;
  m_eventLoop->Run();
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
  return wxFrame::Show(show);
}

void wxModalWindow::OnClose(wxCloseEvent& event) {
  if (m_isModal) {
    Show(false);
    return;
  }
  event.Skip();
}
