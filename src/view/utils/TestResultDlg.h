// TestResultDlg: the outcome of a production test (MAC update, ping test, gigabit test) on a green or
// red panel; OK ends it with 5103, its close box with 5104.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "wxModalWindow.h"

class wxButton;
class wxPanel;
class wxStaticText;

// Bits 0 to 2: the MAC update (1 skipped by the configuration file, 2 skipped by the user, 4 failed,
// any other value passed); bit 3: the ping test failed; bits 4 and 5: the gigabit test failed at
// 100 Mbit/s or found no server (both or neither: passed).
typedef uint32_t testResultType;

namespace test_result {
struct Texts {
  wxString macUpdate, ping, gigabit, gigabitNote;
};
Texts Describe(testResultType result);
// "\nMAC UPDATE: %-1s\nPING TEST: %9s\nGIGABIT: %13s%s" with the texts above.
wxString Format(testResultType result);
// Green when the result, read as a signed number, is at most 3.
bool IsGreen(testResultType result);
}  // namespace test_result

class TestResultDlg : public wxModalWindow {
 public:
  static const long ID_STATICTEXT0;
  static const long ID_STATICTEXT1;
  static const long ID_BUTTON_OK;
  static const long ID_PANEL1;

  // `pos` and `size` are not used.
  TestResultDlg(testResultType result, wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
  ~TestResultDlg() override;

 private:
  void OnButtonOKClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  wxPanel* m_panel = nullptr;
  wxStaticText* m_text0 = nullptr;
  wxStaticText* m_text1 = nullptr;
  wxButton* m_ok = nullptr;

  wxDECLARE_EVENT_TABLE();
};
