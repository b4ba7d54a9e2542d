// ModalRuns: the modal runs of the GUI thread, for a program that must end whatever the user has open
// (an interrupt from the terminal or the session). It knows the dialogs shown modally (every message
// box, question and file or text dialog: the toolkit's modal-dialog hook tells it) and the modal
// frames (wxModalWindow), and ends them all with Cancel; from then on a dialog about to be shown is
// answered Cancel at once instead. Cancel is the answer that changes nothing: no question is taken as
// a Yes, no file is chosen.
//
// GUI thread only. The one object lives from the program's start-up to its shutdown.
#pragma once

#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

class ModalRuns : public wxModalDialogHook {
 public:
  ModalRuns();
  ~ModalRuns() override;
  ModalRuns(const ModalRuns&) = delete;
  ModalRuns& operator=(const ModalRuns&) = delete;

  // Every dialog that is shown from now on is answered Cancel without showing.
  void RefuseNew() { m_refusing = true; }
  bool Refusing() const { return m_refusing; }

  // Asks every open dialog and every running modal frame to end with Cancel, the innermost first; each
  // leaves its loop once the GUI thread gets back to it. True when one was open.
  bool EndAll();

  // The GUI thread runs its main loop itself: no modal loop, dialog or yield is on its way between.
  static bool InMainLoop();

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  // The dialogs shown and not yet closed, the outermost first. Weak: a hook that answers a dialog
  // before it shows leaves no call of Exit, and the dialog may be gone.
  std::vector<wxWeakRef<wxDialog>> m_open;
  bool m_refusing = false;
};
