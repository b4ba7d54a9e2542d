// Answers the K3 windows' dialogs without showing them: a file dialog gets the next queued path (none
// left: Cancel), a message box OK; both are recorded.
#pragma once

#include <deque>
#include <vector>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace k3meastest {

class K3Dialogs : public wxModalDialogHook {
 public:
  struct Shown {
    bool file = false;
    wxString message, caption, wildcard, directory;
    long style = 0;
  };
  K3Dialogs() { Register(); }
  ~K3Dialogs() override { Unregister(); }

  std::deque<wxString> paths;
  std::vector<Shown> shown;

  std::vector<Shown> Boxes() const {
    std::vector<Shown> out;
    for (const Shown& s : shown)
      if (!s.file) out.push_back(s);
    return out;
  }

 protected:
  int Enter(wxDialog* dialog) override {
    Shown s;
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      s.file = true;
      s.message = file->GetMessage();
      s.wildcard = file->GetWildcard();
      s.directory = file->GetDirectory();
      s.style = file->GetWindowStyle();
      shown.push_back(s);
      if (paths.empty()) return wxID_CANCEL;
      file->SetPath(paths.front());
      paths.pop_front();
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

}  // namespace k3meastest
