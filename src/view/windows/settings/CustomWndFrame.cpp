// The frame every parameter window shares: panel, OK and Cancel, the "File" menu, handlers, icon.
#include "CustomWndFrame.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "IMyCustomHelper.h"
#include "ToolkitStyle.h"
#include "common_ui.h"

const long CustomWndFrame::ID_PANEL1 = wxNewId();
const long CustomWndFrame::ID_BUTTON_OK = wxNewId();
const long CustomWndFrame::ID_BUTTON_CANCEL = wxNewId();
const long CustomWndFrame::ID_MENUITEM1 = wxNewId();

CustomWndFrame::CustomWndFrame(wxWindow* parent, IMyCustomHelper* helper, const wxString& title)
    : CustomWndBase(this) {
  // It paints once when it opens (also where no main frame removed the theme's fades before).
  toolkit_style::WithoutThemeTransitions();
  Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  m_panel = new wxPanel(this, ID_PANEL1);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  m_content = new wxBoxSizer(wxVERTICAL);
  outer->Add(m_content, 1, wxALL | wxEXPAND, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(m_panel, ID_BUTTON_OK, _("OK"));
  auto* cancel = new wxButton(m_panel, ID_BUTTON_CANCEL, _("Cancel"));
  buttons->Add(ok, 0, wxALL, 5);
  buttons->Add(cancel, 0, wxALL, 5);
  outer->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  m_panel->SetSizer(outer);

  auto* menuBar = new wxMenuBar();
  auto* file = new wxMenu();
  file->Append(ID_MENUITEM1, _("Save to Script..."));
  menuBar->Append(file, _("File"));
  SetMenuBar(menuBar);

  Bind(wxEVT_BUTTON, &CustomWndFrame::OnOkButtonClick, this, ID_BUTTON_OK);
  Bind(wxEVT_BUTTON, &CustomWndFrame::OnCancelButtonClick, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_MENU, &CustomWndFrame::OnMenuItemSaveScriptSelected, this, ID_MENUITEM1);
  Bind(wxEVT_CLOSE_WINDOW, &CustomWndFrame::OnClose, this);

  m_okButton = ok;
  m_cancelButton = cancel;
  m_helper = helper;
  if (helper) helper->SetWnd(this);
  common_ui::SetWindowIcon(this);
}

CustomWndFrame::~CustomWndFrame() {
  // The helper outlives its windows: it must not call into this one once it is gone.
  if (m_helper) m_helper->ForgetWnd(this);
}

void CustomWndFrame::FinishLayout() {
  m_panel->GetSizer()->Layout();
  Centre(wxBOTH);
}

void CustomWndFrame::KeepContentWhole() {
  m_panel->GetSizer()->Layout();
  wxSize least = ClientToWindowSize(m_panel->GetBestSize());
  least.IncTo(GetMinSize());
  SetMinSize(least);
  wxSize size = GetSize();
  size.IncTo(least);
  if (size != GetSize()) SetSize(size);
}

void CustomWndFrame::DoSetClientSize(int width, int height) {
  if (IsShown() || width <= 0 || height <= 0) {
    wxModalWindow::DoSetClientSize(width, height);
    return;
  }
  SetSize(ClientToWindowSize(wxSize(width, height)));
}

void CustomWndFrame::OnOkButtonClick(wxCommandEvent&) { Save(); }

void CustomWndFrame::OnCancelButtonClick(wxCommandEvent&) { Close(false); }

void CustomWndFrame::OnClose(wxCloseEvent&) {
  // Cancel and the close box leave the image as the window found it (when it writes before OK).
  RestoreKeptImage();
  EndModal(GetReturnCode());
}

void CustomWndFrame::OnMenuItemSaveScriptSelected(wxCommandEvent&) { SaveScript(); }

void CustomWndFrame::LimitLength(wxTextCtrl* field, size_t maxChars) {
  if (!field) return;
  field->Bind(wxEVT_TEXT, [field, maxChars](wxCommandEvent& event) {
    event.Skip();
    if (field->GetValue().length() <= maxChars) return;
    // Cut once the change is complete: GTK's text buffer must not change under its own signal. The
    // call goes with the field if the field goes first. The cut is a change of its own: the window's
    // handlers see the text that stays (a clamp must judge "60000", not the "60000x" pasted).
    field->CallAfter([field, maxChars] {
      const wxString text = field->GetValue();
      if (text.length() <= maxChars) return;
      field->SetValue(text.Left(maxChars));
      field->SetInsertionPointEnd();
    });
  });
}
