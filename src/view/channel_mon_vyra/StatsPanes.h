// The docked panes of the chart viewers: chart panes in the centre and the "Info" text on the left.
#pragma once

#include <wx/aui/aui.h>
#include <wx/textctrl.h>

#include "wxChartPanel.h"
#include "wxPlotCtrlFrameBase.h"

namespace statspanes {

// A chart panel without a chart, added in the centre with its caption, best size 200 x 200, close and
// maximise buttons.
inline wxChartPanel* AddChartPane(wxFrame* frame, wxAuiManager& aui, const char* caption) {
  auto* panel = new wxChartPanel(frame, wxID_ANY, nullptr, wxDefaultPosition, wxDefaultSize);
  aui.AddPane(panel, wxAuiPaneInfo()
                         .Name(wxString::FromUTF8(caption))
                         .Caption(wxString::FromUTF8(caption))
                         .Center()
                         .BestSize(200, 200)
                         .CloseButton(true)
                         .MaximizeButton(true));
  return panel;
}

// The read-only "Info" text docked left with the best width given, without a close button.
inline wxTextCtrl* AddInfoPane(wxFrame* frame, wxAuiManager& aui, int bestWidth) {
  auto* text = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
  aui.AddPane(text, wxAuiPaneInfo().Name("Info").Caption("Info").Left().BestSize(bestWidth, 100).CloseButton(false));
  return text;
}

// Holds a viewer's plot lock for a scope.
class LockHolder {
 public:
  explicit LockHolder(wxSemaphore* lock) : m_lock(lock) { m_lock->Wait(); }
  ~LockHolder() { m_lock->Post(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  wxSemaphore* m_lock;
};

}  // namespace statspanes
