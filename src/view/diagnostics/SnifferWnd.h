// "Sniffer": registers or unregisters a sniffer request (a petition) on the authenticated adapter, whose
// channel monitor then reports sniffer measurements to the host named by its MAC address. The action
// is fixed by the menu entry that opened the dialog; one attempt, then the dialog closes.
#pragma once

#include <string>

#include "interface/StaActionsTypes.h"
#include "wxModalWindow.h"

class wxButton;
class wxCloseEvent;
class wxCommandEvent;
class wxRadioBox;
class wxTextCtrl;
namespace engine_app {
class StaActions;
}

namespace sniffer_rules {
// The request from the dialog's texts: the host MAC text without its ':' read as one hexadecimal number
// (its low 48 bits, most significant byte first), the ID as a 32-bit strtol reads decimal text
// (saturating), the mode as selected. False when either text is empty.
bool RequestFromTexts(const std::string& mac, const std::string& id, int mode, engine_app::tS_SnifferRequest& request);
// A 32-bit C strtol of decimal text: leading blanks, a sign, saturating at the 32-bit limits.
int32_t Strtol32(const std::string& text);
}  // namespace sniffer_rules

class SnifferWnd : public wxModalWindow {
 public:
  static const long ID_RADIOBOX_ACTION, ID_RADIOBOX_OPERATION_MODE, ID_TEXTCTRL_SNIFFER_ID, ID_TEXTCTRL_HLE,
      ID_BUTTON_OK, ID_BUTTON_CANCEL;

  // enable: register (true) or unregister (false).
  SnifferWnd(bool enable, wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
  ~SnifferWnd() override;

  void SetOneHLEMacAddress();
  bool GetDataFromUI(engine_app::tS_SnifferRequest& request);
  bool ExecuteAction(const engine_app::tS_SnifferRequest& request);

  void OnButtonOKClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

 private:
  engine_app::StaActions* m_staActions = nullptr;  // not owned: the engine's
  wxRadioBox* m_action = nullptr;
  wxRadioBox* m_mode = nullptr;
  wxTextCtrl* m_id = nullptr;
  wxTextCtrl* m_hle = nullptr;
};
