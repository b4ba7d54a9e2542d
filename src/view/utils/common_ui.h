// Small shared pieces of user interface: the window icon, warning and error boxes, the password and
// name length errors, a text-entry dialog, a yes/no question, PNG loading from the resource folder, a
// byte-array display, and the disabling of check boxes and choices.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

class wxCheckBox;
class wxChoice;
class wxFrame;
class wxTextCtrl;
class wxTopLevelWindow;
class wxWindow;
class wCheckBox;
class wChoice;

namespace common_ui {

// "res/tvk_icon.ico" relative to the working folder, else tvk_icon.ico in the resource folder.
void SetWindowIcon(wxFrame* frame);
// The width a window needs for its title bar to show its title whole. A window manager draws the title
// in a font of its own, commonly no larger than the windows' own, beside the window's icon and three
// buttons, and cuts a title that does not fit ("Select ... de Map"): the title in the bold face of the
// window's font, and six times the height of a bar one and a half times as high as that text for the
// icon, the buttons and the bar's margins.
int TitleBarWidth(const wxTopLevelWindow* window);
// Widens the window about its centre to TitleBarWidth when it is narrower.
void KeepTitleWhole(wxTopLevelWindow* window);
// The boxes and dialogs below belong to the window the user is in, or to the top-level window of
// `asker` when it is given and not beneath a modal window (box_parent::For).
// OK box, centred, warning or error icon; the box's result.
int DisplayWindowWarning(const wxString& message, const wxString& caption, wxWindow* asker = nullptr);
int DisplayWindowError(const wxString& message, const wxString& caption, wxWindow* asker = nullptr);
// Failure boxes of the password and HFID length rules.
void DisplayWindowErrorNPWLen();
void DisplayWindowErrorDPWLen();
void DisplayWindowErrorHFIDLen();
// OK gives true and the entered text; anything else false with `value` unchanged.
bool TextEntryDlg(const wxString& message, const wxString& caption, const wxString& defaultValue, wxString& value,
                  wxWindow* asker = nullptr);
// True when Yes was chosen.
bool YesNoDlg(const wxString& message, const wxString& caption, wxWindow* asker = nullptr);
// The PNG file of that name in the resource folder as a bitmap of the screen's depth; empty when it
// cannot be loaded.
wxBitmap ConvertImageToBitmap(const wxString& fileName);
// Every byte as "0x%.2X" followed by one blank.
void DisplayArray(wxTextCtrl* ctrl, const std::vector<uint8_t>& bytes);
wxString FormatByteArray(const std::vector<uint8_t>& bytes);
// Disable; the check box is unchecked, the choice set to its first item.
void DisableCheckBox(wCheckBox* box);
void DisableChoice(wChoice* choice);
void DisableCheckBox(wxCheckBox* box);
void DisableChoice(wxChoice* choice);

}  // namespace common_ui
