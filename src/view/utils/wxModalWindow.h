// wxModalWindow: a frame with the ShowModal / EndModal behaviour of a dialog. ShowModal disables every
// other top-level window and runs a nested event loop until EndModal or until the window is hidden;
// meanwhile the window stays above the window the user was in (a window manager keeps it on top of
// that one, whatever the user clicks).
#pragma once

#include <wx/frame.h>

class wxGUIEventLoop;
class wxWindowDisabler;

class wxModalWindow : public wxFrame {
 public:
  wxModalWindow();
  wxModalWindow(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE,
                const wxString& name = wxFrameNameStr);
  ~wxModalWindow() override;

  // Not modal, return code 0, no disabler, no event loop.
  void Init();

  // Blocks in a nested event loop until the window ends; returns the return code. Called while already
  // modal it returns the current return code at once. A window too narrow for a title bar to show its
  // title whole is widened about its centre first (common_ui::KeepTitleWhole).
  int ShowModal();
  // Stores the code; when modal, leaves the loop and hides the window.
  void EndModal(int code);
  void SetReturnCode(int code) { m_returnCode = code; }
  int GetReturnCode() const { return m_returnCode; }
  bool IsModal() const { return m_isModal; }

  // Hiding re-enables the other windows and ends a modal run with wxID_CANCEL (5101).
  bool Show(bool show = true) override;

 private:
  // Closing the window by its title-bar button while modal ends the run like hiding it, instead of
  // destroying the frame under its own running loop.
  void OnClose(wxCloseEvent& event);
  // Makes the window belong to `owner` for the window manager (null: to none, and modal no more); once
  // shown, ShowModal marks it modal for it.
  void BeOwnedBy(wxWindow* owner);

  wxWindowDisabler* m_windowDisabler = nullptr;  // exists only while modal
  wxGUIEventLoop* m_eventLoop = nullptr;         // made at the first ShowModal, kept for later ones
  bool m_isModal = false;
  int m_returnCode = 0;
  bool m_loopRunning = false;  // inside the nested loop's Run
  bool m_owned = false;        // transient for the window it opened over, from ShowModal until hidden

  wxDECLARE_EVENT_TABLE();
};
