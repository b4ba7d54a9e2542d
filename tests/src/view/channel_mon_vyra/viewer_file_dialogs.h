// Answers a viewer's dialogs without showing them: each file or folder dialog takes the next queued
// answer (path and filter index; none left: Cancel), every message box OK; all are recorded. The "View
// Meas MAC Filter" window, a modal frame of ours, is answered by ClickMacFilter from inside its loop.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "measMACFilter.h"

namespace vyratest {

class ViewerDialogs : public wxModalDialogHook {
 public:
  struct Answer {
    wxString path;
    int filter = 0;
  };
  struct Shown {
    enum Kind { kFile, kFolder, kBox } kind = kBox;
    wxString message, caption, wildcard;
    long style = 0;
  };
  ViewerDialogs() { Register(); }
  ~ViewerDialogs() override { Unregister(); }

  std::deque<Answer> answers;
  std::vector<Shown> shown;

  std::vector<Shown> Of(Shown::Kind kind) const {
    std::vector<Shown> out;
    for (const Shown& s : shown)
      if (s.kind == kind) out.push_back(s);
    return out;
  }

 protected:
  int Enter(wxDialog* dialog) override {
    Shown s;
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      s.kind = Shown::kFile;
      s.message = file->GetMessage();
      s.wildcard = file->GetWildcard();
      s.style = file->GetWindowStyle();
      shown.push_back(s);
      if (answers.empty()) return wxID_CANCEL;
      file->SetPath(answers.front().path);
      file->SetFilterIndex(answers.front().filter);
      answers.pop_front();
      return wxID_OK;
    }
    if (auto* folder = dynamic_cast<wxDirDialog*>(dialog)) {
      s.kind = Shown::kFolder;
      s.message = folder->GetMessage();
      shown.push_back(s);
      if (answers.empty()) return wxID_CANCEL;
      folder->SetPath(answers.front().path);
      answers.pop_front();
      return wxID_OK;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      s.message = box->GetMessage();
      s.caption = box->GetCaption();
      s.style = box->GetMessageDialogStyle();
    }
    shown.push_back(s);
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// The open "View Meas MAC Filter" window, if any.
inline measMACFilter* FindMacFilter() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<measMACFilter*>(w))
      if (f->IsModal()) return f;
  return nullptr;
}

// Once the MAC filter runs modally: lets `edit` fill it in (what it shows is handed over first), then
// clicks Ok (or Cancel) as a user does. `seen` receives the combo box's entries.
inline void ClickMacFilter(bool ok, std::function<void(measMACFilter&)> edit, std::vector<wxString>* seen) {
  wxTheApp->CallAfter([ok, edit, seen] {
    measMACFilter* f = FindMacFilter();
    if (!f) {
      ClickMacFilter(ok, edit, seen);  // not modal yet: try again with the next events
      return;
    }
    if (seen)
      for (unsigned i = 0; i < f->GetRemoteMacCombo()->GetCount(); ++i)
        seen->push_back(f->GetRemoteMacCombo()->GetString(i));
    if (edit) edit(*f);
    wxButton* button = ok ? f->GetOkButton() : f->GetCancelButton();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  });
}

}  // namespace vyratest
