// The two password windows driven on a display: "DPW Settings" maps its radio buttons and check boxes
// to "pers_mode" and "guess_level" both ways, View and Clear show their texts; "Change Adapter
// Password" returns 5100 for 8 and 64 characters, 5101 with the length box for 7 and 65, and 5101 for
// Cancel and the close box. Screenshots of both windows are kept among the test artefacts.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "ChangeNPW.h"
#include "PersistenceHelper.h"
#include "PersistenceMode.h"
#include "SettingsStore.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "utils.h"

namespace {

// Runs `step` inside the window's modal loop; a watchdog ends a run nobody ends.
int RunModal(wxModalWindow& window, std::function<void()> step) {
  // If a step never ends the modal loop, after ten seconds the watchdog records a failure and ends
  // it with -99, so the test cannot hang.
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "modal run was not ended";
    window.EndModal(-99);
  });
  watchdog.StartOnce(10000);
  // CallAfter queues the step, so it runs only once ShowModal's own event loop is running; its
  // result is what EndModal was given.
  window.CallAfter(step);
  return window.ShowModal();
}

// The click is processed at once through the button's own handler, as a real click would be, so
// the window's handlers run before Press returns.
void Press(wxWindow* window, long id) {
  wxWindow* button = wxWindow::FindWindowById(id, window);
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// A menu pick is sent to the window itself, since no menu item widget is looked up.
void Menu(wxWindow* window, long id) {
  wxCommandEvent pick(wxEVT_MENU, static_cast<int>(id));
  pick.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(pick);
}

template <typename T>
T* Find(wxWindow* window, long id) {
  // Gives null when the id is missing or the widget has another type.
  return dynamic_cast<T*>(wxWindow::FindWindowById(id, window));
}

// The program's own screenshot of the window, taken again until it is not blank.
void Shot(wxWindow* window, const std::string& name) {
  const std::string file = std::string(CORVANTA_ARTEFACT_DIR) + "/" + name;
  testsupport::WaitForKeptFile(window, file, [&](const wxString& into) { utils::Screenshot(window, into); });
}

class ViewPasswordWindowsGuiTest : public testing::Test {
 protected:
  // Both settings files, the user's and the machine-wide one, are put in the scratch directory, so
  // no test reads real settings.
  void SetUp() override { SettingsStore::SetPathsForTesting(dir.file("Corvanta.conf"), dir.file("global.conf")); }
  void TearDown() override {
    // The persistence singleton is dropped so the next test starts with empty memory; the paths
    // are then reset.
    PersistenceHelper::Destroy();
    SettingsStore::SetPathsForTesting("", "");
  }
  void Store(long mode, long level) {
    SettingsStore store("Corvanta", "Halvetic");
    store.Write("pers_mode", mode);
    store.Write("guess_level", level);
  }
  long Stored(const char* key) {
    SettingsStore store("Corvanta", "Halvetic");
    // -1 marks a key that was never written, since valid values are 0 and up.
    long value = -1;
    store.Read(key, value);
    return value;
  }
  testsupport::ScratchDir dir;
};

TEST_F(ViewPasswordWindowsGuiTest, DpwSettingsStartsWithHighAndBothChecksWhenNothingIsStored) {
  PersistenceMode window(nullptr);
  EXPECT_EQ(window.GetTitle(), wxString("DPW Settings"));
  EXPECT_TRUE(Find<wxRadioButton>(&window, PersistenceMode::ID_RADIOBUTTON1)->GetValue());
  EXPECT_TRUE(Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX1)->GetValue());
  EXPECT_TRUE(Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX2)->GetValue());
  RunModal(window, [&] {
    Shot(&window, "view_dpw_settings.jpg");
    Press(&window, PersistenceMode::ID_BUTTON2);  // Cancel writes nothing
  });
  // Cancel writes neither key.
  EXPECT_EQ(Stored("pers_mode"), -1);
  EXPECT_EQ(Stored("guess_level"), -1);
}

TEST_F(ViewPasswordWindowsGuiTest, DpwSettingsMapsControlsAndValuesBothWays) {
  const long radios[] = {PersistenceMode::ID_RADIOBUTTON1, PersistenceMode::ID_RADIOBUTTON2,
                         PersistenceMode::ID_RADIOBUTTON3};
  struct Checks {
    bool tryDefault, tryMac;
  };
  // Indexed by guess_level: 0 checks both boxes, 1 only the first, 2 only the second, 3 neither.
  const Checks checks[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (long mode = 0; mode < 3; ++mode) {
    for (long level = 0; level < 4; ++level) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " level " << level);
      Store(mode, level);
      PersistenceMode window(nullptr);
      // The radio button whose index equals pers_mode is the only one set.
      for (long m = 0; m < 3; ++m) EXPECT_EQ(Find<wxRadioButton>(&window, radios[m])->GetValue(), m == mode);
      EXPECT_EQ(Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX1)->GetValue(), checks[level].tryDefault);
      EXPECT_EQ(Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX2)->GetValue(), checks[level].tryMac);
      // The user picks the next mode and level; Ok writes them.
      const long nextMode = (mode + 1) % 3, nextLevel = (level + 1) % 4;
      RunModal(window, [&] {
        Find<wxRadioButton>(&window, radios[nextMode])->SetValue(true);
        Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX1)->SetValue(checks[nextLevel].tryDefault);
        Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX2)->SetValue(checks[nextLevel].tryMac);
        Press(&window, PersistenceMode::ID_BUTTON1);
      });
      EXPECT_EQ(Stored("pers_mode"), nextMode);
      EXPECT_EQ(Stored("guess_level"), nextLevel);
    }
  }
  // Values outside the tables: no radio button set by the window, neither box checked; Ok then keeps
  // whichever radio button the toolkit shows selected.
  Store(7, 9);
  PersistenceMode window(nullptr);
  EXPECT_FALSE(Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX1)->GetValue());
  EXPECT_FALSE(Find<wxCheckBox>(&window, PersistenceMode::ID_CHECKBOX2)->GetValue());
  // Nothing is written, so the out-of-range values stay.
  RunModal(window, [&] { window.Close(); });  // the close box writes nothing
  EXPECT_EQ(Stored("pers_mode"), 7);
  EXPECT_EQ(Stored("guess_level"), 9);
}

TEST_F(ViewPasswordWindowsGuiTest, ViewAndClearShowTheirTexts) {
  // The same singleton the window uses, so entries saved during the run show up in View.
  PersistenceHelper* saved = PersistenceHelper::GetInstance();
  PersistenceMode window(nullptr);
  // DialogRecorder records each message box and answers it with `answer`, so no box waits for a
  // user.
  testsupport::DialogRecorder boxes;
  RunModal(window, [&] {
    Menu(&window, PersistenceMode::ID_MENUITEM2);  // View with nothing saved
    saved->SaveDPWinMemory("00:1a:2b:3c:4d:5e", "typed-pw", false);
    saved->SaveDPWinMemory("00:00:00:00:00:0f", "DERIVED", true);
    Menu(&window, PersistenceMode::ID_MENUITEM2);
    boxes.answer = wxID_NO;
    Menu(&window, PersistenceMode::ID_MENUITEM1);  // Clear, answered No
    boxes.answer = wxID_YES;
    Menu(&window, PersistenceMode::ID_MENUITEM1);  // Clear, answered Yes
    Press(&window, PersistenceMode::ID_BUTTON2);   // Cancel afterwards
  });
  // The five boxes are: View with nothing saved, View with two entries, Clear answered No, Clear
  // answered Yes, and then the confirmation.
  ASSERT_EQ(boxes.shown.size(), 5u);
  EXPECT_EQ(boxes.shown[0].message, wxString("There isn't information saved."));
  EXPECT_EQ(boxes.shown[0].caption, wxString("Stored Information"));
  EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
  // Entries are listed in MAC order with the MACs in upper case, each followed by a blank line;
  // the MAC-derived entry is listed too.
  EXPECT_EQ(boxes.shown[1].message, wxString("00:00:00:00:00:0F: DERIVED\n\n00:1A:2B:3C:4D:5E: typed-pw\n\n"));
  EXPECT_EQ(boxes.shown[1].caption, wxString("Stored Information"));
  EXPECT_EQ(boxes.shown[2].message, wxString("Do you want to clear saved information?"));
  EXPECT_EQ(boxes.shown[2].caption, wxString("Warning"));
  EXPECT_EQ(boxes.shown[3].message, wxString("Do you want to clear saved information?"));
  EXPECT_EQ(boxes.shown[4].message, wxString("Persistent information cleared"));
  EXPECT_EQ(boxes.shown[4].caption, wxString("Stored Information"));
  std::map<std::string, std::string> left;
  saved->GetDPWs(left);
  EXPECT_TRUE(left.empty());  // Cancel does not bring them back
}

struct NpwCase {
  const char* name;
  size_t length;
  bool secure;
  int how;  // 0 OK, 1 Cancel, 2 close box
  // The code RunModal returns and GetNPW must return; lengthBox says whether the length message
  // appears.
  int result;
  bool lengthBox;
};

TEST_F(ViewPasswordWindowsGuiTest, ChangeAdapterPasswordLengthsAndEndings) {
  // Only 8 to 64 characters pass OK; 0, 7 and 65 show the length box and end as Cancel.
  const NpwCase cases[] = {
      {"8 characters", 8, false, 0, wxID_OK, false},    {"64 characters, SECURE", 64, true, 0, wxID_OK, false},
      {"7 characters", 7, false, 0, wxID_CANCEL, true}, {"65 characters", 65, false, 0, wxID_CANCEL, true},
      {"empty", 0, false, 0, wxID_CANCEL, true},        {"Cancel", 10, false, 1, wxID_CANCEL, false},
      {"close box", 10, true, 2, wxID_CANCEL, false},
  };
  for (const NpwCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeNPW window(nullptr);
    EXPECT_EQ(window.GetTitle(), wxString("Change Adapter Password"));
    EXPECT_EQ(window.SecurityBox()->GetValue(), wxString("REDEZOZAZIZOD"));  // preselected
    testsupport::DialogRecorder boxes;
    // A password of `length` letters p.
    const wxString typed(static_cast<wxChar>('p'), c.length);
    const int code = RunModal(window, [&] {
      window.PasswordBox()->SetValue(typed);
      // The second security entry is chosen; GetSecurityLevel then gives 1.
      if (c.secure) window.SecurityBox()->SetSelection(1);
      if (c.length == 8 && !c.secure) Shot(&window, "view_change_adapter_password.jpg");
      if (c.how == 0) Press(&window, wxID_OK);
      if (c.how == 1) Press(&window, wxID_CANCEL);
      if (c.how == 2) window.Close();
    });
    EXPECT_EQ(code, c.result);
    wxString npw = "unchanged";
    // GetNPW returns the dialog's code and sets the text only after OK; otherwise it empties it,
    // overwriting "unchanged".
    EXPECT_EQ(window.GetNPW(npw), c.result);
    EXPECT_EQ(npw, c.result == wxID_OK ? typed : wxString());
    if (c.result == wxID_OK) {
      EXPECT_EQ(window.GetSecurityLevel(), c.secure ? 1 : 0);
    }
    ASSERT_EQ(boxes.shown.size(), c.lengthBox ? 1u : 0u);
    if (c.lengthBox) {
      EXPECT_EQ(boxes.shown[0].message,
                wxString("The length of a NPW shall be between 8 and 64 characters inclusive."));
    }
  }
  // The numeric codes for OK and Cancel.
  EXPECT_EQ(wxID_OK, 5100);
  EXPECT_EQ(wxID_CANCEL, 5101);
}

}  // namespace
