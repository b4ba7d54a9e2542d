// The dialog hook of the upgrade windows' GUI tests: the file dialog is answered with `chosen`
// (cancelled when empty), every message box with the next of `answers` and, once none is left, with
// `otherwise`; everything shown is recorded.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

namespace upgradetest {

class ScriptedDialogs : public wxModalDialogHook {
 public:
  struct Shown {
    std::string kind;  // "file" or "message"
    wxString title, message, directory, wildcard, name;
    long style = 0;
  };

  explicit ScriptedDialogs(int otherwise_answer = wxID_CANCEL) : otherwise(otherwise_answer) { Register(); }
  ~ScriptedDialogs() override { Unregister(); }

  wxString chosen;
  std::deque<int> answers;
  int otherwise;
  std::vector<Shown> shown;

 protected:
  int Enter(wxDialog* dialog) override {
    Shown s;
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      s.kind = "file";
      s.title = file->GetMessage();
      s.directory = file->GetDirectory();
      s.wildcard = file->GetWildcard();
      s.name = file->GetName();
      s.style = file->GetWindowStyle();
      shown.push_back(s);
      if (chosen.empty()) return wxID_CANCEL;
      file->SetPath(chosen);
      return wxID_OK;
    }
    s.kind = "message";
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      s.message = box->GetMessage();
      s.title = box->GetCaption();
      s.style = box->GetMessageDialogStyle();
    }
    shown.push_back(s);
    if (answers.empty()) return otherwise;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Exit(wxDialog*) override {}
};

}  // namespace upgradetest
