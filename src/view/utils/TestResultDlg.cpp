// TestResultDlg: the production test's result panel.
#include "TestResultDlg.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common_ui.h"

const long TestResultDlg::ID_STATICTEXT0 = wxNewId();
const long TestResultDlg::ID_STATICTEXT1 = wxNewId();
const long TestResultDlg::ID_BUTTON_OK = wxNewId();
const long TestResultDlg::ID_PANEL1 = wxNewId();

wxBEGIN_EVENT_TABLE(TestResultDlg, wxModalWindow)
wxEND_EVENT_TABLE()

namespace test_result {

// Example: 0x19 has low bits 1, which gives SKIP(KVQT); bit 3 set gives a ping FAIL; (0x19 >> 4) &
// 3 = 1 gives a gigabit FAIL with "(100M)".
Texts Describe(testResultType result) {
  Texts t;
  // The three low bits are read as one value rather than as separate flags, so 0, 3, 5, 6 and 7
  // all read PASS.
  switch (result & 0x7) {
    case 1: t.macUpdate = "SKIP(KVQT)"; break;
    case 2: t.macUpdate = "SKIP(USER)"; break;
    case 4: t.macUpdate = "FAIL"; break;
    default: t.macUpdate = "PASS"; break;
  }
  t.ping = (result & 0x8) ? "FAIL" : "PASS";
  // Both gigabit bits set (3) falls to the default and reads PASS, as does neither.
  switch ((result >> 4) & 0x3) {
    case 1: t.gigabit = "FAIL"; t.gigabitNote = "(100M)"; break;
    case 2: t.gigabit = "FAIL"; t.gigabitNote = "(NO SERVER)"; break;
    default: t.gigabit = "PASS"; break;
  }
  return t;
}

wxString Format(testResultType result) {
  const Texts t = Describe(result);
  // Widths %9s and %13s right-align the ping and gigabit texts; the note is empty unless the
  // gigabit test failed.
  return wxString::Format("\nMAC UPDATE: %-1s\nPING TEST: %9s\nGIGABIT: %13s%s", t.macUpdate, t.ping, t.gigabit,
                          t.gigabitNote);
}

// Example: 2 (SKIP(USER)) is green; 4 (MAC FAIL) and 0x19 are red, as is any set ping or gigabit
// bit, since each of those makes the value at least 8.
bool IsGreen(testResultType result) { return static_cast<int32_t>(result) <= 3; }

}  // namespace test_result

TestResultDlg::TestResultDlg(testResultType result, wxWindow* parent, int id, const wxPoint&, const wxSize&) {
  Create(parent, id, "Test Results", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "id");
  SetClientSize(wxDefaultSize);
  Move(wxDefaultPosition);
  SetFocus();

  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto bold11 = [](wxStaticText* text) {
    wxFont font = text->GetFont();
    font.SetPointSize(11);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    text->SetFont(font);
  };
  // The text is computed once, here; the window shows no later result.
  m_text0 = new wxStaticText(m_panel, ID_STATICTEXT0, test_result::Format(result));
  bold11(m_text0);
  top->Add(m_text0, 0, wxALL | wxALIGN_CENTER, 5);
  auto* middle = new wxBoxSizer(wxVERTICAL);
  m_text1 = new wxStaticText(m_panel, ID_STATICTEXT1, "Click OK to continue");
  bold11(m_text1);
  middle->Add(m_text1, 0, wxALL | wxALIGN_CENTER, 5);
  top->Add(middle, 0, wxALL | wxALIGN_CENTER, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_ok = new wxButton(m_panel, ID_BUTTON_OK, _("OK"));
  buttons->Add(m_ok, 1, wxALL | wxALIGN_CENTER, 5);
  top->Add(buttons, 0, wxALL | wxALIGN_CENTER, 5);

  m_panel->SetSizer(top);
  top->Fit(m_panel);
  top->SetSizeHints(m_panel);
  m_ok->SetFocus();
  m_panel->SetBackgroundColour(test_result::IsGreen(result) ? *wxGREEN : *wxRED);

  Centre(wxBOTH);
  Bind(wxEVT_BUTTON, &TestResultDlg::OnButtonOKClick, this, ID_BUTTON_OK);
  Bind(wxEVT_CLOSE_WINDOW, &TestResultDlg::OnClose, this);
  common_ui::SetWindowIcon(this);
  SetSize(wxSize(430, 280));
}

TestResultDlg::~TestResultDlg() = default;

// OK gives wxID_YES, the same code as YES in RadioYesnoDlg.
void TestResultDlg::OnButtonOKClick(wxCommandEvent&) { EndModal(wxID_YES); }

void TestResultDlg::OnClose(wxCloseEvent&) {
  // A window its creator keeps on the stack is never destroyed by its close box: outside a modal run
  // the answer is stored and the window hidden.
  if (IsModal()) {
    // The close box gives wxID_NO, so a caller can tell it from OK.
    EndModal(wxID_NO);
  } else {
    SetReturnCode(wxID_NO);
    Show(false);
  }
}
