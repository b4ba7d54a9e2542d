// CustomWndFrame: the frame every parameter window is built on. A modal frame (wxModalWindow) that is
// also the window's CustomWndBase, with the generated parts all parameter windows share: a panel for
// the window's own controls, the "OK" and "Cancel" row below it, the "File" menu with "Save to
// Script...", the four handlers, the window icon, and the binding to the helper.
//
// A window adds its controls to GetContentSizer() in its constructor and ends it with FinishLayout().
// Opening it (the main frame's launchers do this): construct it on the stack, UpdateView() on its
// helper, ShowModal(); OK that succeeds, Cancel and the close box all end the modal loop with code 0.
#pragma once

#include <cstddef>

#include "CustomWndBase.h"
#include "wxModalWindow.h"

class wxBoxSizer;
class wxCommandEvent;
class wxPanel;
class wxTextCtrl;

class CustomWndFrame : public wxModalWindow, public CustomWndBase {
 public:
  static const long ID_PANEL1;
  static const long ID_BUTTON_OK;
  static const long ID_BUTTON_CANCEL;
  static const long ID_MENUITEM1;

  ~CustomWndFrame() override;

  wxPanel* GetPanel() const { return m_panel; }
  wxButton* GetOkButton() const { return m_okButton; }
  wxButton* GetCancelButton() const { return m_cancelButton; }

  // OK: CustomWndBase::Save().
  void OnOkButtonClick(wxCommandEvent& event);
  // Cancel: a close request (not forced), which the close handler answers.
  void OnCancelButtonClick(wxCommandEvent& event);
  // Close box and Cancel: ends the modal loop with the stored code and hides the window; the window
  // itself lives on until its opener destroys it. An image kept until OK (KeepImageUntilOk) is put
  // back first.
  void OnClose(wxCloseEvent& event);
  // "Save to Script...": CustomWndBase::SaveScript().
  void OnMenuItemSaveScriptSelected(wxCommandEvent& event);

  // Keeps a text field at `maxChars` characters: whatever goes beyond is cut off right after it
  // arrived. GTK takes no length limit on a multi-line field, and on a single-line one it drops a
  // longer insertion whole (a pasted text of 65 characters would leave the field as it was); both
  // kinds keep the first `maxChars` characters this way. The cut raises the field's text event, so
  // that what the window checks while typing is checked on the text that stays.
  static void LimitLength(wxTextCtrl* field, size_t maxChars);

 protected:
  // The frame at the default position and size, with the title; binds the helper to the window.
  CustomWndFrame(wxWindow* parent, IMyCustomHelper* helper, const wxString& title);
  wxBoxSizer* GetContentSizer() const { return m_content; }
  // Lays the panel out and centres the frame on the display.
  void FinishLayout();
  // Keeps the client area at least as large as the window's own controls need (a size given in outer
  // terms loses a window manager's title bar, and a larger font needs more room): the frame grows to
  // that and cannot be shrunk below it. For windows whose controls all show at once, without scrolling.
  void KeepContentWhole();
  // A client size given before the first show sizes the whole frame for it. The toolkit's own way
  // also asks GTK for that size until the next idle moment, and taking the request back then lays the
  // shown window out and paints it whole a second time, right after its first paint.
  void DoSetClientSize(int width, int height) override;

 private:
  wxPanel* m_panel = nullptr;
  wxBoxSizer* m_content = nullptr;
};
