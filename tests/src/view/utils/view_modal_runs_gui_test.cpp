// The modal runs a program ends before it closes, on a real display: the toolkit's own message box
// shown from a text dialog shown from a modal window all end with Cancel when asked, the innermost
// first, each loop left as the program gets back to it; from then on a box asked for answers Cancel
// without showing. A table of nested runs of every kind (a password prompt over a save file dialog
// among them, and the file chooser's own question before it replaces a file, under a box or not) ends
// the same way on a real SIGTERM, as the program ends on one; a failure told meanwhile belongs, on the
// screen too, to the innermost window of the GUI library's that shows.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>

#include "ModalRuns.h"
#include "StatusBarHelper.h"
#include "support/close_request.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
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

// The first dialog about to show from now on, and the window it belongs to as the dialog hook sees it.
class NextDialog : public wxModalDialogHook {
 public:
  NextDialog() { Register(); }
  ~NextDialog() override { Unregister(); }
  wxDialog* dialog = nullptr;
  wxWindow* parent = nullptr;

 protected:
  int Enter(wxDialog* shown) override {
    if (!dialog) {
      dialog = shown;
      parent = shown->GetParent();
    }
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
};

// The X window that the window manager is told a shown window belongs to (WM_TRANSIENT_FOR), read on the
// toolkit's own connection after what the toolkit sent on it; 0: none.
unsigned long TransientFor(wxWindow* window) {
  using DefaultDisplay = Display* (*)();
  static const auto display = toolkit_call::Find<DefaultDisplay>("gdk_x11_get_default_xdisplay");
  const unsigned long id = testsupport::XWindowOf(window);
  Window owner = 0;
  if (!display || !id || !XGetTransientForHint(display(), id, &owner)) return 0;
  return owner;
}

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

// One kind of modal run. The toolkit's own question is the file chooser's before it replaces a file: the
// user presses Save on the name of a file that exists, in the file dialog shown around it. A viewer's box
// is the toolkit's own box of a window that runs no modal loop (a live viewer). A failure box is told as
// the recording tells that its file refused a write, with no window that asks, or asked for the main
// frame beneath the runs.
enum class RunKind {
  kModalWindow,
  kTextDialog,
  kFileDialog,
  kToolkitBox,
  kOverwriteQuestion,
  kViewersBox,
  kFailureBox,
  kFailureBoxOfTheMainFrame
};

const char* NameOf(RunKind kind) {
  switch (kind) {
    case RunKind::kModalWindow:
      return "modal window";
    case RunKind::kTextDialog:
      return "text dialog";
    case RunKind::kFileDialog:
      return "file dialog";
    case RunKind::kToolkitBox:
      return "box";
    case RunKind::kOverwriteQuestion:
      return "overwrite question";
    case RunKind::kViewersBox:
      return "viewer's box";
    case RunKind::kFailureBox:
      return "failure box";
    case RunKind::kFailureBoxOfTheMainFrame:
      return "failure box of the main frame";
  }
  return "?";
}

// Runs shown one from within the other, the outermost first (shown from the main frame).
struct Nesting {
  const char* name;
  std::vector<RunKind> runs;
};

// What the program's SIGTERM does (viewApp): no new box, then the runs end, again and again from a
// timer until none is left.
ModalRuns* g_runs = nullptr;
wxTimer* g_ending = nullptr;
void OnTerminate(int) {
  g_runs->RefuseNew();
  if (!g_ending->IsRunning()) g_ending->Start(20);
}

class ModalRunsGuiOnSigterm : public ::testing::TestWithParam<Nesting> {};

TEST_P(ModalRunsGuiOnSigterm, EveryRunEndsWithCancelInnermostFirst) {
  const Nesting& nesting = GetParam();
  testsupport::ScratchDir scratch;
  // The file dialog keeps its settings in memory: no settings service runs here.
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main");
  main->Show();
  wxTheApp->SetTopWindow(main);
  const int assertsBefore = testsupport::WxAssertCount();
  wxFrame* viewer = nullptr;  // a live viewer, for the rows that show its box
  {
    ModalRuns runs;
    wxTimer ending;
    g_runs = &runs;
    g_ending = &ending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    ending.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      runs.EndAll();
      // A run that does not end holds a loop nobody else leaves: the case can only stop the program.
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "waited 60 s for every run of \"" << nesting.name << "\" to end with Cancel";
        std::fflush(stdout);
        std::abort();
      }
    });
    ASSERT_TRUE(wxTheApp->SetSignalHandler(SIGTERM, &OnTerminate));
    // The signal comes once the innermost run is in its loop: the timer is served from there. What a row
    // looks at on the screen while every run shows is looked at first.
    std::function<void()> beforeSignal;
    wxTimer signal;
    signal.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (beforeSignal) beforeSignal();
      ::kill(::getpid(), SIGTERM);
    });
    // The file the save dialog names, which the toolkit asks before it replaces.
    const std::string existing = scratch.file("record.csv");
    std::ofstream(existing) << "kept";
    // The toolkit's question comes in a loop of its own some time after Save: once it shows, the next run
    // is shown from within it or the signal comes, and the question has ended once it is gone again.
    bool questionShown = false;
    std::function<void()> onQuestion;
    wxTimer question;
    std::vector<std::string> ended;
    std::vector<int> codes;
    question.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      const bool shows = runs.OpenToolkitQuestion() != nullptr;
      if (shows && !questionShown) {
        questionShown = true;
        onQuestion();
      } else if (!shows && questionShown) {
        question.Stop();
        ended.push_back(NameOf(RunKind::kOverwriteQuestion));
        codes.push_back(wxID_CANCEL);
      }
    });

    wxWindow* current = main;  // the run the GUI thread is in
    // The innermost window of the GUI library's that shows: the toolkit's own box and question are none.
    wxWindow* boxesBelongTo = main;
    std::function<void(size_t)> show = [&](size_t level) {
      const RunKind kind = nesting.runs[level];
      wxWindow* parent = current;
      wxWindow* const belongTo = boxesBelongTo;
      // The next run is shown from within this one's loop; the signal comes in the innermost one's.
      const bool inner = level + 1 < nesting.runs.size();
      if (kind == RunKind::kOverwriteQuestion)
        onQuestion = [&, inner, level] {
          if (inner)
            main->CallAfter([&, level] { show(level + 1); });
          else
            ::kill(::getpid(), SIGTERM);
        };
      else if (inner)
        main->CallAfter([&, level] { show(level + 1); });
      else
        signal.StartOnce(50);
      int code = 0;
      switch (kind) {
        case RunKind::kOverwriteQuestion: {
          // Save pressed in the file dialog around it.
          question.Start(20);
          ASSERT_TRUE(testsupport::RespondToToolkitDialog(parent, testsupport::kToolkitResponseAccept));
          return;
        }
        case RunKind::kModalWindow: {
          wxModalWindow window(parent, wxID_ANY, "modal window");
          current = boxesBelongTo = &window;
          code = window.ShowModal();
          break;
        }
        case RunKind::kTextDialog: {
          wxTextEntryDialog entry(parent, "Please enter the password", "Device Password");
          current = boxesBelongTo = &entry;
          code = entry.ShowModal();
          break;
        }
        case RunKind::kFileDialog: {
          wxFileDialog dialog(parent, "Save measure data", wxString::FromUTF8(scratch.path().c_str()), "record.csv",
                              "CSV files (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
          current = boxesBelongTo = &dialog;
          code = dialog.ShowModal();
          break;
        }
        case RunKind::kToolkitBox: {
          wxMessageDialog box(parent, "Something to say", "box", wxOK | wxICON_WARNING);
          current = &box;
          code = box.ShowModal();
          break;
        }
        case RunKind::kViewersBox: {
          viewer = new wxFrame(nullptr, wxID_ANY, "viewer");
          viewer->Show();
          wxMessageDialog box(viewer, "Something to say", "viewer's box", wxOK | wxICON_WARNING);
          current = &box;
          boxesBelongTo = viewer;
          code = box.ShowModal();
          break;
        }
        case RunKind::kFailureBox:
        case RunKind::kFailureBoxOfTheMainFrame: {
          // A window manager raises the window a box belongs to with the box: any other would cover the
          // runs, and the question the user was asked.
          NextDialog box;
          unsigned long transientFor = 0;
          beforeSignal = [&] { transientFor = TransientFor(box.dialog); };
          StatusBar_MsgBoxFailed("Recording Stopped: the record file refused a write (No space left on device)",
                                 kind == RunKind::kFailureBox ? nullptr : main);
          beforeSignal = nullptr;
          EXPECT_EQ(box.parent, belongTo) << "the box belongs to \"" << (box.parent ? box.parent->GetLabel() : "")
                                       << "\", not to the innermost window that shows";
          EXPECT_EQ(transientFor, testsupport::XWindowOf(belongTo)) << "the box's X window belongs to another one";
          // It offers nothing to choose: that it ended is its answer.
          code = wxID_CANCEL;
          break;
        }
      }
      current = parent;
      boxesBelongTo = belongTo;
      ended.push_back(NameOf(kind));
      codes.push_back(code);
    };
    show(0);
    ending.Stop();
    question.Stop();
    wxTheApp->SetSignalHandler(SIGTERM, SIG_DFL);
    g_runs = nullptr;
    g_ending = nullptr;

    std::vector<std::string> innermostFirst;
    for (auto it = nesting.runs.rbegin(); it != nesting.runs.rend(); ++it) innermostFirst.push_back(NameOf(*it));
    EXPECT_EQ(ended, innermostFirst);
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], wxID_CANCEL) << ended[i];
    EXPECT_FALSE(runs.EndAll()) << "a run is still open";
    EXPECT_EQ(testsupport::ReadFile(existing), "kept") << "the file was replaced";
    EXPECT_TRUE(main->IsEnabled());
  }
  EXPECT_EQ(testsupport::WxAssertCount(), assertsBefore) << "a loop was asked to end from another one";
  if (viewer) viewer->Destroy();
  wxTheApp->SetTopWindow(nullptr);
  main->Destroy();
  wxTheApp->ProcessIdle();
}

INSTANTIATE_TEST_SUITE_P(
    Nestings, ModalRunsGuiOnSigterm,
    ::testing::Values(
        // A login started while a save dialog is open asks for the password over it.
        Nesting{"PasswordPromptOverASaveFileDialog", {RunKind::kFileDialog, RunKind::kTextDialog}},
        Nesting{"ModalWindowOverAFileDialog", {RunKind::kFileDialog, RunKind::kModalWindow}},
        Nesting{"BoxOverAPromptOverAFileDialogOfAModalWindow",
                {RunKind::kModalWindow, RunKind::kFileDialog, RunKind::kTextDialog, RunKind::kToolkitBox}},
        // The user pressed Save on a file that exists: the toolkit asks whether to replace it.
        Nesting{"TheChoosersOverwriteQuestionOverASaveDialog", {RunKind::kFileDialog, RunKind::kOverwriteQuestion}},
        // A box shown from a timer while the question is up runs inside the question's loop.
        Nesting{"BoxOverTheChoosersOverwriteQuestion",
                {RunKind::kFileDialog, RunKind::kOverwriteQuestion, RunKind::kToolkitBox}},
        // The record file refused a write while the user was asked whether to replace a file.
        Nesting{"RecordFailureOverTheChoosersOverwriteQuestion",
                {RunKind::kFileDialog, RunKind::kOverwriteQuestion, RunKind::kFailureBox}},
        // The toolkit's own box cannot be a parent: a box over it belongs to the window it belongs to.
        Nesting{"FailureOfTheMainFrameOverAViewersBox", {RunKind::kViewersBox, RunKind::kFailureBoxOfTheMainFrame}}),
    [](const ::testing::TestParamInfo<Nesting>& info) { return std::string(info.param.name); });

}  // namespace
