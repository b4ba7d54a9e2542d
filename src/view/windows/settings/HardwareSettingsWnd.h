// HardwareSettingsWnd: the "Hardware Settings" window. Board options of a K7 image on four pages: the
// LDOs and the DC/DC converter, the external PHY's LED, the default beacon offsets (with a help frame
// on how to adjust them) and the AFCI compatibility mode for 60 Hz mains. The offset and zero-cross
// fields clamp what is typed once the image's values were loaded; the text handlers run on the
// program's own changes of the fields as well. Rules in HardwareSettingsRules.
#pragma once

#include <wx/frame.h>
#include <wx/weakref.h>

#include "CustomWndFrame.h"
#include "HardwareSettingsRules.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxTextCtrl;

class HardwareSettingsWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL2;
  static const long ID_PANEL3;
  static const long ID_PANEL4;
  static const long ID_PANEL5;
  static const long ID_STATICTEXT1;
  static const long ID_CHOICE_LDO_1V;
  static const long ID_STATICTEXT2;
  static const long ID_CHOICE_DCDC;
  static const long ID_STATICTEXT3;
  static const long ID_CHOICE_LDO_2V5;
  static const long ID_CHECKBOX_EXTPHY_ETHLEDSHARED;
  static const long ID_CHECKBOX_EXT_PHY_LED_PRESENT;
  static const long ID_CHECKBOX1;
  static const long ID_BUTTON1;
  static const long ID_STATICTEXT5;
  static const long ID_TEXTCTRL2;
  static const long ID_STATICTEXT6;
  static const long ID_STATICTEXT4;
  static const long ID_TEXTCTRL1;
  static const long ID_STATICTEXT7;
  static const long ID_CHECKBOX2;
  static const long ID_STATICTEXT8;
  static const long ID_TEXTCTRL3;
  static const long ID_STATICTEXT9;
  // The help frame and its text.
  static const int ID_HELP_FRAME = 6000;

  // Position and size are not used: the window opens at its client size of 402 x 294, centred.
  HardwareSettingsWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);
  ~HardwareSettingsWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  // False when an offset field, or with the AFCI mode turned on the zero-cross field, is no number.
  bool GetUIValues(CustomParamContainer* container) override;
  // The three choices, the two external-PHY boxes, "Disable beacon displacement", the AFCI box, the
  // three fields and "Help".
  void EnableViewControls(bool enable) override;

  void OnCheckBoxExternalPHYEthLedSharedClick(wxCommandEvent& event);
  void OnCheckBoxExtPHYLedPresentClick(wxCommandEvent& event);
  void OnCheckBoxDisableBeaconOffsetClick(wxCommandEvent& event);
  void OnButton1Click(wxCommandEvent& event);
  void OnTextCtrl60HzDefaultBeaconOffsetText1(wxCommandEvent& event);
  void OnTextCtrl50HzDefaultBeaconOffsetText1(wxCommandEvent& event);
  void OnTextCtrlAFCI60HzZCText(wxCommandEvent& event);
  void OnCheckBoxAFCI60HzCompatClick(wxCommandEvent& event);

  wxChoice* GetLdo1V() const { return m_ldo1v; }
  wxChoice* GetDcdc() const { return m_dcdc; }
  wxChoice* GetLdo2V5() const { return m_ldo2v5; }
  wxCheckBox* GetExtPhyLedShared() const { return m_shared; }
  wxCheckBox* GetExtPhyLedPresent() const { return m_present; }
  wxCheckBox* GetDisableBeaconOffset() const { return m_disableBeacon; }
  wxButton* GetHelpButton() const { return m_help; }
  wxTextCtrl* GetOffset60Hz() const { return m_offset60; }
  wxTextCtrl* GetOffset50Hz() const { return m_offset50; }
  wxCheckBox* GetAfci() const { return m_afci; }
  wxTextCtrl* GetZeroCross() const { return m_zeroCross; }
  wxNotebook* GetNotebook() const { return m_notebook; }
  // The help frame opened last, while it exists.
  wxFrame* GetLastHelpFrame() const { return m_lastHelp.get(); }

 private:
  HardwareSettingsRules::Controls ReadControls() const;
  void ClampField(wxTextCtrl* field, int32_t low, int32_t high);

  wxNotebook* m_notebook = nullptr;
  wxChoice* m_ldo1v = nullptr;
  wxChoice* m_dcdc = nullptr;
  wxChoice* m_ldo2v5 = nullptr;
  wxCheckBox* m_shared = nullptr;
  wxCheckBox* m_present = nullptr;
  wxCheckBox* m_disableBeacon = nullptr;
  wxButton* m_help = nullptr;
  wxTextCtrl* m_offset60 = nullptr;
  wxTextCtrl* m_offset50 = nullptr;
  wxCheckBox* m_afci = nullptr;
  wxTextCtrl* m_zeroCross = nullptr;
  wxWeakRef<wxFrame> m_lastHelp;

  bool m_offsetsLoaded = false;  // the offset fields clamp
  bool m_afciLoaded = false;     // the zero-cross field clamps
  bool m_afciChanged = false;    // OK writes the AFCI block
};
