// Helpers of the GUI tests (*_gui_test.cpp): the wxWidgets assertions seen so far, and a recorder that
// answers the modal dialogs (message boxes, text entry) without showing them.
#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/string.h>
#include <wx/textdlg.h>

namespace testsupport {

// wxWidgets assertions reported since the program started (the test main logs them instead of asking).
int WxAssertCount();
std::string LastWxAssert();

// While it exists, every modal dialog is recorded and answered at once with `answer`.
class DialogRecorder : public wxModalDialogHook {
 public:
  struct Shown {
    wxString message;
    wxString caption;
    long style = 0;
    wxString value;  // text-entry dialogs: the default text (and in `message` the text of their label)
    wxString owner;  // the title of the window the dialog belongs to (its parent; empty without one)
  };

  DialogRecorder() { Register(); }
  ~DialogRecorder() override { Unregister(); }

  int answer = wxID_OK;
  wxString entered;  // text-entry dialogs: the text "typed" before answering
  std::vector<Shown> shown;

 protected:
  int Enter(wxDialog* dialog) override {
    Shown s;
    s.caption = dialog->GetTitle();
    if (wxWindow* parent = dialog->GetParent()) s.owner = parent->GetLabel();
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      s.message = box->GetMessage();
      s.caption = box->GetCaption();
      s.style = box->GetMessageDialogStyle();
    }
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
      // Its message is the text of its first label.
      for (wxWindow* child : entry->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
          s.message = label->GetLabelText();
          break;
        }
      s.value = entry->GetValue();
      if (answer == wxID_OK) entry->SetValue(entered);
    }
    shown.push_back(s);
    return answer;
  }
  void Exit(wxDialog*) override {}
};

// Responses a dialog of the toolkit's gives when its buttons are pressed (GTK_RESPONSE_OK, _ACCEPT).
constexpr int kToolkitResponseOk = -5;
constexpr int kToolkitResponseAccept = -3;

// Gives a dialog of the toolkit's (its own message box, a file chooser) a response, as a press of one of
// its buttons does: the toolkit's own loop that runs it ends, or the file chooser goes on as after Save.
// False where the toolkit has no such call or the dialog no widget.
inline bool RespondToToolkitDialog(wxWindow* dialog, int response) {
  using DialogResponse = void (*)(void* dialog, int response);
  static const auto respond = reinterpret_cast<DialogResponse>(::dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  if (!respond || !dialog || !dialog->GetHandle()) return false;
  respond(dialog->GetHandle(), response);
  return true;
}

}  // namespace testsupport
