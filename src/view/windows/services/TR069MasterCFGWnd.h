// TR069MasterCFGWnd: the "TR069 Master Configuration" window. On a K3 image it chooses which of the
// K3 chip's LED pins switches the TR-069 chip's 3.3 V power and which drives its reset (parameter 216,
// tr069_configuration); any other image leaves both choices greyed. Rules in TR069MasterRules.
#pragma once

#include "CustomWndFrame.h"

class wxChoice;
class wxNotebook;

class TR069MasterCFGWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL2;
  static const long ID_STATICTEXT1;
  static const long ID_CHOICE1;
  static const long ID_STATICTEXT2;
  static const long ID_CHOICE2;

  // Position and size are not used: the window opens with a client size of 548 x 407, centred.
  TR069MasterCFGWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
  ~TR069MasterCFGWnd() override;

  // A K3 image with a readable 216: both choices enabled and showing its nibbles; otherwise both greyed
  // without a selection. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // A K3 image holding 216: writes the choices' value when it differs from the stored one. True.
  bool GetUIValues(CustomParamContainer* container) override;
  // Both choices.
  void EnableViewControls(bool enable) override;

  wxChoice* GetPowerChoice() const { return m_power; }
  wxChoice* GetResetChoice() const { return m_reset; }

 private:
  wxChoice* m_power = nullptr;
  wxChoice* m_reset = nullptr;
};
