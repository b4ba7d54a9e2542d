// ModalRuns: the modal runs of the GUI thread, for a program that must end whatever the user has open
// (an interrupt from the terminal or the session), and whose boxes and modal windows stay above what
// they disable. It knows the dialogs shown modally (every message box, question and file or text
// dialog: the toolkit's modal-dialog hook tells it) and the modal frames (wxModalWindow tells it), in
// the order they nest.
//
// Ending: every run ends with Cancel, the innermost first (a question the toolkit asks on its own inside
// a run, such as a file chooser's before it replaces a file, after the runs begun while it showed and
// before the run it shows in), and the one around it only once the inner one has left its loop (a loop
// that is not the one the GUI thread runs cannot be left);
// from then on a dialog about to be shown is answered Cancel at once instead. Cancel is the answer that changes
// nothing: no question is taken as a Yes, no file is chosen.
//
// Stacking: a window that a run disables (one that was shown when the run began) and that becomes the
// active window all the same (the user clicked it, and the window manager raised it) brings the run
// back on top, with the window it belongs to: the program never seems to hang behind a window that
// takes no click. The dialogs' runs are told to box_parent (the modal frames tell it themselves), so
// that a box asked meanwhile belongs to the innermost run.
//
// GUI thread only. The one object lives from the program's start-up to its shutdown.
#pragma once

#include <vector>

#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

class wxEventLoopBase;

class ModalRuns : public wxModalDialogHook, public wxEventFilter {
 public:
  ModalRuns();
  ~ModalRuns() override;
  ModalRuns(const ModalRuns&) = delete;
  ModalRuns& operator=(const ModalRuns&) = delete;

  // Every dialog that is shown from now on is answered Cancel without showing.
  void RefuseNew() { m_refusing = true; }
  bool Refusing() const { return m_refusing; }

  // Ends the open runs with Cancel, one at a time: asks the innermost one to end once its own loop is
  // the one the GUI thread is in (a wait inside it ends first); the run around it is asked by a later
  // call, once the inner one has left its loop. True while a run is open: call again (from a timer, so
  // that the GUI thread gets back to the loops) until it returns false.
  bool EndAll();

  // The GUI thread runs its main loop itself: no modal loop, dialog or yield is on its way between.
  static bool InMainLoop();

  // The question the toolkit shows on its own from within a run (a file chooser's "... already exists.
  // Do you want to replace it?"), which no window of the GUI library stands for; null when none shows.
  // EndAll answers it Cancel once the runs begun while it showed have ended, before the run it shows in.
  void* OpenToolkitQuestion() const;

  // A modal frame (wxModalWindow) tells that its loop starts, and that it has ended.
  static void FrameLoopBegins(wxWindow* frame);
  static void FrameLoopEnded(wxWindow* frame);

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;
  int FilterEvent(wxEvent& event) override;

 private:
  struct Run {
    // Weak: a hook that answers a dialog before it shows leaves no call of Exit, and the dialog may be gone.
    wxWeakRef<wxWindow> window;
    bool frame = false;  // a modal frame; else a dialog
    // The loop the GUI thread ran as the run began, and the run's own loop once known (a run shown from
    // within this one was shown from it).
    wxEventLoopBase* outer = nullptr;
    wxEventLoopBase* own = nullptr;
    bool seen = false;   // seen running (a dialog answered by another hook never runs)
    bool asked = false;  // asked to end with Cancel
    // The windows shown as it began: it disables them.
    std::vector<wxWeakRef<wxWindow>> beneath;
    // The toolkit's questions that showed as it began: it runs inside their loops (only compared).
    std::vector<void*> within;
  };

  void Begin(wxWindow* window, bool frame);
  void End(wxWindow* window);
  // Runs that are gone, or that never ran, are forgotten; those running are marked seen.
  void Prune();
  static bool Running(const Run& run);
  // Every question of the toolkit's that shows (see OpenToolkitQuestion).
  std::vector<void*> OpenToolkitQuestions() const;

  // The runs that have begun and not left their loops, the outermost first.
  std::vector<Run> m_runs;
  bool m_refusing = false;
};
