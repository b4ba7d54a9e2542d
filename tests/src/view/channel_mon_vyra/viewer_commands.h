// Driving a viewer frame in tests as a user does: a menu command sent through the frame's own event
// handlers, and the text of the first field of its status line.
#pragma once

#include <string>

#include <wx/frame.h>
#include <wx/statusbr.h>

namespace vyratest {

inline void Menu(wxFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

inline std::string Status(wxFrame* frame) { return frame->GetStatusBar()->GetStatusText(0).ToStdString(); }

}  // namespace vyratest
