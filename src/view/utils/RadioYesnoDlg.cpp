// RadioYesnoDlg: the device-under-test placement question of the production test.
#include "RadioYesnoDlg.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "KvqtConfig.h"
#include "common_ui.h"

// Each ID is drawn from wxNewId() during static initialisation, so it differs from every other ID
// drawn that way; the Bind calls in the constructor route the two buttons by ID_BUTTON_YES and
// ID_BUTTON_NO.
const long RadioYesnoDlg::ID_RADIOBOX_OPTION = wxNewId();
const long RadioYesnoDlg::ID_STATICTEXT0 = wxNewId();
const long RadioYesnoDlg::ID_STATICTEXT1 = wxNewId();
const long RadioYesnoDlg::ID_BUTTON_YES = wxNewId();
const long RadioYesnoDlg::ID_BUTTON_NO = wxNewId();
const long RadioYesnoDlg::ID_PANEL1 = wxNewId();

// The table stays empty: every handler is attached with Bind in the constructor instead.
wxBEGIN_EVENT_TABLE(RadioYesnoDlg, wxModalWindow)
wxEND_EVENT_TABLE()

RadioYesnoDlg::RadioYesnoDlg(bool base, int option, wxWindow* parent, int id, const wxPoint&, const wxSize&) {
  // Set before Create, because the title is built from it, e.g. "DUT: BASE Device".
  m_device = base ? "BASE Device" : "LINK Device";
  Create(parent, id, wxString::Format("DUT: %s", m_device), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
         "id");
  SetClientSize(wxDefaultSize);
  Move(wxDefaultPosition);
  SetFocus();
  // Option 1 keeps this text; option 2 replaces it through updateTextMessage, and any other option
  // replaces it with the "will be scanned" text.
  m_statusText = wxString::Format("%s\nMAC Address will not be updated", m_device);

  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Made before the option branch, since updateTextMessage sets this label once m_text0 is
  // non-null.
  m_text0 = new wxStaticText(m_panel, ID_STATICTEXT0, m_statusText);
  wxFont font = m_text0->GetFont();
  font.SetPointSize(11);
  m_text0->SetFont(font);
  top->Add(m_text0, 0, wxALL | wxALIGN_CENTER, 5);

  if (option == 1) {
    m_panel->SetBackgroundColour(*wxRED);
  } else if (option == 2) {
    // Without a valid configuration file the window stays as it is: no question, no buttons.
    if (!updateTextMessage()) {
      // Nothing below this return runs: no question text, no buttons, no Bind calls, no icon, no
      // centring and no 430 x 280 size.
      m_panel->SetSizer(top);
      return;
    }
    m_panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  } else {
    m_statusText = wxString::Format("%s\nMAC Address will be scanned", m_device);
    m_text0->SetLabel(m_statusText);
    m_panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  }

  auto* question = new wxBoxSizer(wxVERTICAL);
  m_text1 = new wxStaticText(m_panel, ID_STATICTEXT1,
                             _("Please place the DUT and make sure the MAC Address is displayed on the Logical "
                               "Networks pane.\nClick YES to continue.\n"));
  question->Add(m_text1, 0, wxALL | wxALIGN_CENTER, 5);
  top->Add(question, 0, wxALL | wxALIGN_CENTER, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_yes = new wxButton(m_panel, ID_BUTTON_YES, _("YES"));
  m_no = new wxButton(m_panel, ID_BUTTON_NO, _("NO"));
  buttons->Add(m_yes, 1, wxALL | wxALIGN_CENTER, 5);
  buttons->Add(m_no, 1, wxALL | wxALIGN_CENTER, 5);
  top->Add(buttons, 0, wxALL | wxALIGN_CENTER, 5);

  m_panel->SetSizer(top);
  // Fit and SetSizeHints size the panel to its contents; SetSize at the end then sets the frame's
  // own size.
  top->Fit(m_panel);
  top->SetSizeHints(m_panel);
  m_yes->SetFocus();
  Centre(wxBOTH);

  // The handlers are bound on the frame, which the button events of the panel's buttons reach by
  // propagating upwards.
  Bind(wxEVT_BUTTON, &RadioYesnoDlg::OnButtonYesClick, this, ID_BUTTON_YES);
  Bind(wxEVT_BUTTON, &RadioYesnoDlg::OnButtonNoClick, this, ID_BUTTON_NO);
  Bind(wxEVT_CLOSE_WINDOW, &RadioYesnoDlg::OnClose, this);

  common_ui::SetWindowIcon(this);
  SetSize(wxSize(430, 280));
}

RadioYesnoDlg::~RadioYesnoDlg() = default;

bool RadioYesnoDlg::updateTextMessage() {
  wxString lastLine;
  // Each failing case shows its error box and returns false before any member is changed.
  switch (kvqt::ReadConfigFile(kvqt::kConfigPath, lastLine)) {
    case kvqt::ReadResult::CannotOpen:
      common_ui::DisplayWindowError("Cannot open kvqt.cfg file. Failed to execute updateTextMessage", "File Error");
      return false;
    case kvqt::ReadResult::NotValid:
      common_ui::DisplayWindowError("Not a valid kvqt.cfg file. Failed to execute updateTextMessage", "File Error");
      return false;
    case kvqt::ReadResult::Ok:
      break;
  }
  // For example, with m_device "LINK Device" and last line "X", the status text becomes "LINK
  // Device: X\nMAC Address will be updated".
  m_lastLine = lastLine;
  m_statusText = wxString::Format("%s: %s\nMAC Address will be updated", m_device, m_lastLine);
  // The check lets this public method run before the label exists without touching a null pointer.
  if (m_text0) m_text0->SetLabel(m_statusText);
  return true;
}

// Ends the modal run; its result is wxID_YES.
void RadioYesnoDlg::OnButtonYesClick(wxCommandEvent&) { EndModal(wxID_YES); }

void RadioYesnoDlg::OnButtonNoClick(wxCommandEvent&) { EndModal(wxID_NO); }

void RadioYesnoDlg::OnClose(wxCloseEvent&) {
  // A window its creator keeps on the stack is never destroyed by its close box: outside a modal run
  // the answer is stored and the window hidden.
  if (IsModal()) {
    // Inside a modal run the close box answers NO and ends the run.
    EndModal(wxID_NO);
  } else {
    // Outside a run the NO answer is stored, so a later GetReturnCode reads it, and the window is
    // only hidden.
    SetReturnCode(wxID_NO);
    Show(false);
  }
}
