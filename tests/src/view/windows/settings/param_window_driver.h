// Drives our modal parameter windows as a user does, from inside their own modal loop: buttons and
// menu items through their own command events, the close box through a close request, text typed
// through the field's own setter (its text event fires). Every dialog the window opens (message boxes,
// the script dialog) is answered and recorded by ScriptedDialogs. KeepScreenshot keeps the window's
// own painted picture and fails on a blank one. Shared by the tests of every parameter window.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "BusyWait.h"
#include "support/wx_screenshot.h"
#include "support/wx_wait.h"
#include "wxModalWindow.h"

namespace settingstest {

// Answers every dialog: a file dialog takes the next queued path (none left: Cancel), a message box OK,
// a Yes/No box `yesNo` (OK unless the test says wxID_YES or wxID_NO; OK counts as no).
class ScriptedDialogs : public wxModalDialogHook {
 public:
  struct Shown {
    bool file = false;
    wxString message;    // a box's text; a file dialog's title
    wxString directory;  // a file dialog: the folder it opens in
    wxString name, wildcard;
    long style = 0;
    bool underBusyWindow = false;  // a busy window was still up when it was shown
  };
  ScriptedDialogs() { Register(); }
  ~ScriptedDialogs() override { Unregister(); }

  std::deque<wxString> paths;
  std::vector<Shown> shown;
  int yesNo = wxID_OK;

  // The texts of the message boxes, in order.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const Shown& s : shown)
      if (!s.file) out.push_back(s.message.ToStdString(wxConvUTF8));
    return out;
  }
  // How many message boxes were shown while a busy window was still up.
  size_t BoxesUnderBusyWindow() const {
    size_t n = 0;
    for (const Shown& s : shown) n += !s.file && s.underBusyWindow;
    return n;
  }
  std::vector<Shown> Files() const {
    std::vector<Shown> out;
    for (const Shown& s : shown)
      if (s.file) out.push_back(s);
    return out;
  }

 protected:
  int Enter(wxDialog* dialog) override {
    Shown s;
    s.underBusyWindow = BusyWait::WindowForTesting() != nullptr;
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      s.file = true;
      s.message = file->GetMessage();
      s.directory = file->GetDirectory();
      s.name = file->GetFilename();
      s.wildcard = file->GetWildcard();
      s.style = file->GetWindowStyle();
      shown.push_back(s);
      if (paths.empty()) return wxID_CANCEL;
      file->SetPath(paths.front());
      paths.pop_front();
      return wxID_OK;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
      s.message = box->GetMessage();
      s.style = box->GetMessageDialogStyle();
    }
    shown.push_back(s);
    return (s.style & wxYES_NO) == wxYES_NO ? yesNo : wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// Runs `steps` once the window's modal loop runs; a watchdog ends a loop nobody ended (a failure).
// The result is ShowModal's.
inline int RunModal(wxModalWindow& window, std::function<void()> steps) {
  wxTimer watchdog;
  bool fired = false;
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    fired = true;
    window.EndModal(-99);
  });
  watchdog.StartOnce(120000);
  window.CallAfter(std::move(steps));
  const int code = window.ShowModal();
  watchdog.Stop();
  EXPECT_FALSE(fired) << "the window's modal loop was not ended";
  return code;
}

inline void Click(wxButton* button) {
  ASSERT_NE(button, nullptr);
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

inline void MenuItem(wxFrame* frame, long id) {
  wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
  event.SetEventObject(frame);
  frame->ProcessWindowEvent(event);
}

// The title bar's close box: a close request the window may answer.
inline void CloseBox(wxFrame* frame) { frame->Close(false); }

// Typing replaces the field's text; its text event fires as for a user's typing.
inline void Type(wxTextCtrl* field, const wxString& text) {
  ASSERT_NE(field, nullptr);
  field->SetValue(text);
}

// Runs the GUI until the condition holds or a minute passes.
inline bool WaitFor(const std::function<bool()>& condition) { return testsupport::RunGuiUntil(condition); }

inline wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

// A picture is blank when it holds fewer than three colours.
inline bool IsBlank(const wxImage& image) {
  std::set<unsigned> colours;
  for (int y = 0; y < image.GetHeight() && colours.size() < 3; y += 2)
    for (int x = 0; x < image.GetWidth() && colours.size() < 3; x += 2)
      colours.insert((unsigned(image.GetRed(x, y)) << 16) | (unsigned(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y));
  return colours.size() < 3;
}

// Repaints the window and copies its client area from the window itself until the copy is not blank
// and settled (a loaded display server may take a while), keeps it as <artefacts>/<name>.jpg and checks
// the kept file. Call from inside the window's modal loop.
inline void KeepScreenshot(wxWindow* window, const std::string& name) {
  const wxSize size = window->GetClientSize();
  ASSERT_GT(size.x, 0);
  ASSERT_GT(size.y, 0);
  const wxImage shot = testsupport::WaitForPainted(window, name, [](const wxImage& image) { return !IsBlank(image); });
  const bool painted = shot.IsOk() && !IsBlank(shot);
  ASSERT_TRUE(painted) << name << ": the window never showed a picture";
  const wxString file = wxString(CORVANTA_ARTEFACT_DIR) + "/" + name + ".jpg";
  ASSERT_TRUE(testsupport::SavePicture(shot, file.ToStdString(), wxBITMAP_TYPE_JPEG));
  wxImage kept;
  ASSERT_TRUE(kept.LoadFile(file, wxBITMAP_TYPE_JPEG));
  EXPECT_EQ(kept.GetSize(), window->GetClientSize());
  EXPECT_FALSE(IsBlank(kept)) << file;
}

}  // namespace settingstest
