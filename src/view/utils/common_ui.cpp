// Shared dialogs and small display helpers.
#include "common_ui.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/toplevel.h>

#include "BoxParent.h"
#include "DeploymentManager.h"
#include "StatusBarHelper.h"
#include "UIWrappers.h"

namespace common_ui {

// The icon is first looked for relative to the working directory, then in the deployment's
// resources directory. A null frame or a missing file leaves the frame without an icon.
void SetWindowIcon(wxFrame* frame) {
  if (!frame) return;
  wxString file = "res/tvk_icon.ico";
  if (!wxFileExists(file)) file = DeploymentManager::GetInstance()->GetResourcesDir() + "/tvk_icon.ico";
  if (!wxFileExists(file)) return;  // no icon rather than an error box at every window
  // The ICO handler is registered only if absent, so repeated calls for many windows add no
  // duplicate handlers.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
  wxIcon icon(file, wxBITMAP_TYPE_ICO);
  if (icon.IsOk()) frame->SetIcon(icon);
}

// Estimates the width a title bar needs. bar is one and a half bold text heights, and six bars are
// added for the icon and buttons. For example, a 200 px title of height 16 gives bar 24 and a
// result of 200 + 144 = 344.
int TitleBarWidth(const wxTopLevelWindow* window) {
  if (!window) return 0;
  wxFont bold = window->GetFont();
  bold.MakeBold();
  int width = 0, height = 0;
  window->GetTextExtent(window->GetTitle(), &width, &height, nullptr, nullptr, &bold);
  const int bar = height + height / 2;
  return width + 6 * bar;
}

// Only ever widens the window, never narrows it or moves it vertically. The growth is split evenly
// to both sides, then clamped so the right edge stays inside the client area and the left edge not
// left of it.
void KeepTitleWhole(wxTopLevelWindow* window) {
  if (!window) return;
  const wxRect now = window->GetRect();
  const int need = TitleBarWidth(window);
  if (now.width >= need) return;
  // About its centre, and on the display it is on.
  const int index = wxDisplay::GetFromWindow(window);
  // A window on no known display falls back to display 0.
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  // Example: x 100, width 300, need 344 gives 100 - 22 = 78, unless the area's right edge forces
  // it further left. A window wider than the area keeps area.x and overhangs on the right.
  const int x = std::max(area.x, std::min(now.x - (need - now.width) / 2, area.GetRight() + 1 - need));
  window->SetSize(x, now.y, need, now.height);
}

// The box's parent comes from box_parent::For(asker). The result is wxMessageBox's, which is wxOK
// for this single-button style.
int DisplayWindowWarning(const wxString& message, const wxString& caption, wxWindow* asker) {
  return wxMessageBox(message, caption, wxOK | wxCENTRE | wxICON_WARNING, box_parent::For(asker));
}

int DisplayWindowError(const wxString& message, const wxString& caption, wxWindow* asker) {
  return wxMessageBox(message, caption, wxOK | wxCENTRE | wxICON_ERROR, box_parent::For(asker));
}

// The limits go through Format as numbers; the text is handed to StatusBar_MsgBoxFailed.
void DisplayWindowErrorNPWLen() {
  StatusBar_MsgBoxFailed(
      wxString::Format("The length of a NPW shall be between %d and %d characters inclusive.", 8, 64));
}

void DisplayWindowErrorDPWLen() {
  StatusBar_MsgBoxFailed(
      wxString::Format("The length of a DPW shall be between %d and %d characters inclusive.", 16, 64));
}

void DisplayWindowErrorHFIDLen() {
  StatusBar_MsgBoxFailed(wxString::Format("The length of HFID shall be between 1 and %d characters inclusive.", 64));
}

// On Cancel or close, value keeps what it held and false is returned; only OK writes the entered
// text.
bool TextEntryDlg(const wxString& message, const wxString& caption, const wxString& defaultValue, wxString& value,
                  wxWindow* asker) {
  wxTextEntryDialog dialog(box_parent::For(asker), message, caption, defaultValue, wxOK | wxCANCEL | wxCENTRE,
                           wxDefaultPosition);
  if (dialog.ShowModal() != wxID_OK) return false;
  value = dialog.GetValue();
  return true;
}

// Only Yes gives true; No or closing the dialog gives false.
bool YesNoDlg(const wxString& message, const wxString& caption, wxWindow* asker) {
  wxMessageDialog dialog(box_parent::For(asker), message, caption, wxYES_NO | wxICON_INFORMATION);
  return dialog.ShowModal() == wxID_YES;
}

wxBitmap ConvertImageToBitmap(const wxString& fileName) {
  const wxString path = DeploymentManager::GetInstance()->GetResourcesDir() + "/" + fileName;
  // A missing or unreadable picture is no error box: the menu item goes without it.
  if (!wxFileExists(path)) return wxBitmap();
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage image;
  // Silences wx logging while loading, so a corrupt PNG yields an empty bitmap without a log
  // popup.
  wxLogNull quiet;
  if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap();
  // A depth of -1 means the bitmap takes the screen depth.
  return wxBitmap(image, -1);
}

// Each byte becomes two uppercase hex digits with a 0x prefix and a trailing space. For example,
// {0x0A, 0xFF} gives "0x0A 0xFF ", and an empty vector gives an empty string.
wxString FormatByteArray(const std::vector<uint8_t>& bytes) {
  wxString text;
  for (uint8_t b : bytes) text += wxString::Format("0x%.2X ", static_cast<unsigned>(b));
  return text;
}

// wxTextCtrl::SetValue sends the control's text event, so handlers run for this display too.
void DisplayArray(wxTextCtrl* ctrl, const std::vector<uint8_t>& bytes) {
  if (ctrl) ctrl->SetValue(FormatByteArray(bytes));
}

// Disabling also clears the box, so a disabled option never reads as checked. On a pending wrapper
// this works on its kept state.
void DisableCheckBox(wCheckBox* box) {
  if (!box) return;
  box->Enable(false);
  box->SetValue(false);
}

// Disabling also resets the selection to the first item.
void DisableChoice(wChoice* choice) {
  if (!choice) return;
  choice->Enable(false);
  if (choice->GetCount() > 0) choice->SetSelection(0);  // an empty choice has no first item to select
}

// The same two helpers for bare wx controls without a wrapper.
void DisableCheckBox(wxCheckBox* box) {
  if (!box) return;
  box->Enable(false);
  box->SetValue(false);
}

void DisableChoice(wxChoice* choice) {
  if (!choice) return;
  choice->Enable(false);
  if (choice->GetCount() > 0) choice->SetSelection(0);  // an empty choice has no first item to select
}

}  // namespace common_ui
