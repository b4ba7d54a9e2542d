// The modal runs a program ends before it closes, on a real display: the toolkit's own message box
// shown from a text dialog shown from a modal window all end with Cancel when asked, the innermost
// first, each loop left as the program gets back to it; from then on a box asked for answers Cancel
// without showing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include "ModalRuns.h"
#include "wxModalWindow.h"

namespace {

// Counts the dialogs that get as far as showing. Made before the runs: it is asked after them, and
// only about what they let show.
class DialogsShowing : public wxModalDialogHook {
 public:
  DialogsShowing() { Register(); }
  ~DialogsShowing() override { Unregister(); }
  int count = 0;

 protected:
  int Enter(wxDialog*) override {
    ++count;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

TEST(ModalRunsGui, BoxDialogAndModalWindowEndWithCancelInnermostFirstAndNoNewBoxShows) {
  wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main");
  main->Show();
  wxTheApp->SetTopWindow(main);
  {
    DialogsShowing showing;
    ModalRuns runs;
    wxModalWindow window(main, wxID_ANY, "modal window");
    std::vector<std::string> ended;
    int entryCode = 0, boxCode = 0, laterCode = 0;
    int ticks = 0;
    bool endAllFoundOpen = false;
    // As the program does once interrupted: again and again until every run has ended. The first tick
    // comes inside the box's own loop: nothing else runs the program's timers while it shows.
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      runs.RefuseNew();
      const bool open = runs.EndAll();
      if (++ticks == 1) endAllFoundOpen = open;
      // A run that does not end holds the toolkit's own loop: the case can only stop the program.
      if (ticks == 100) {
        ADD_FAILURE() << "waited 10 s for every run to end with Cancel";
        std::fflush(stdout);
        std::abort();
      }
    });
    main->CallAfter([&] {
      wxTextEntryDialog entry(&window, "Name", "text dialog");
      main->CallAfter([&] {
        wxMessageDialog box(&entry, "Something to say", "box", wxOK | wxICON_WARNING);
        end.Start(100);
        boxCode = box.ShowModal();
        ended.push_back("box");
        wxMessageDialog later(&entry, "Said after the end", "later box", wxOK);
        laterCode = later.ShowModal();
      });
      entryCode = entry.ShowModal();
      ended.push_back("text dialog");
    });
    const int windowCode = window.ShowModal();
    end.Stop();
    ended.push_back("modal window");

    EXPECT_TRUE(endAllFoundOpen);
    EXPECT_EQ(ended, (std::vector<std::string>{"box", "text dialog", "modal window"}));
    for (int code : {boxCode, laterCode, entryCode, windowCode}) EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_EQ(showing.count, 2) << "the box asked for after the end showed";
    EXPECT_FALSE(runs.EndAll()) << "a run is still open";
    EXPECT_TRUE(main->IsEnabled());
  }
  wxTheApp->SetTopWindow(nullptr);
  main->Destroy();
  wxTheApp->ProcessIdle();
}

}  // namespace
