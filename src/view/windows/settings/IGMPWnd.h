// IGMPWnd: the "IGMP" window. IGMP snooping, report suppression, the robustness variable, the GMI
// override (K3 only) and what the adapter does with multicast data nobody asked for, on K3 and K7
// images. Rules in IGMPRules.
#pragma once

#include "CustomWndFrame.h"
#include "IGMPRules.h"

class wxNotebook;
class wxRadioBox;
class wxTextCtrl;

class IGMPWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL2;
  static const long ID_RADIOBOX1;
  static const long ID_RADIOBOX5;
  static const long ID_RADIOBOX6;
  static const long ID_RADIOBOX4;
  static const long ID_STATICTEXT1;
  static const long ID_TEXTCTRL2;
  static const long ID_RADIOBOX3;
  static const long ID_PANEL3;
  static const long ID_TEXTCTRL1;
  static const long ID_RADIOBOX2;
  static const long ID_STATICTEXT3;
  static const long ID_STATICTEXT4;

  // Position and size are not used: the window opens at 500 x 650, centred.
  IGMPWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize);
  ~IGMPWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  // Never refuses.
  bool GetUIValues(CustomParamContainer* container) override;
  // The six radio boxes and the robustness field.
  void EnableViewControls(bool enable) override;

  // "IGMP Snooping" selected: "Enable" makes the three suppression boxes editable, "Disable" not.
  void On_BRIDGEFW_IGMP_SNOOPING_RadioBoxSelect1(wxCommandEvent& event);

  wxRadioBox* GetSnooping() const { return m_snooping; }
  wxRadioBox* GetLeave() const { return m_leave; }
  wxRadioBox* GetJoin() const { return m_join; }
  wxRadioBox* GetIotJoin() const { return m_iotJoin; }
  wxRadioBox* GetOverrideGmi() const { return m_overrideGmi; }
  wxRadioBox* GetDumpUnknown() const { return m_dumpUnknown; }
  wxTextCtrl* GetRobustness() const { return m_robustness; }
  wxNotebook* GetNotebook() const { return m_notebook; }

 private:
  wxNotebook* m_notebook = nullptr;
  wxRadioBox* m_snooping = nullptr;
  wxRadioBox* m_leave = nullptr;
  wxRadioBox* m_join = nullptr;
  wxRadioBox* m_iotJoin = nullptr;
  wxRadioBox* m_overrideGmi = nullptr;
  wxRadioBox* m_dumpUnknown = nullptr;
  wxTextCtrl* m_robustness = nullptr;
  // The user selected an item of these since the window was filled (a stored value without an item
  // is kept otherwise).
  bool m_dumpTouched = false;
  bool m_gmiTouched = false;
};
