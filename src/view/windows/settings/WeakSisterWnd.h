// WeakSisterWnd: the "Weak Sister" window. Edits the two thresholds by which a K7 adapter takes a node
// of its power-line network for a weak sister (parameters 310 and 311, Mbps); a low threshold of 0
// switches the function off. Rules in WeakSisterRules.
#pragma once

#include "CustomWndFrame.h"

class wxTextCtrl;

class WeakSisterWnd : public CustomWndFrame {
 public:
  static const long ID_LABEL_WEAK_SYSTER_LOW_THR;
  static const long ID_TEXTCTRL_WEAK_SYSTER_LOW_THR;
  static const long ID_STATICTEXT1;
  static const long ID_LABEL_AVG_THR;
  static const long ID_TEXTCTRL_WEAK_SYSTER_AVG_THR;
  static const long ID_STATICTEXT2;
  static const long ID_STATICTEXT3;

  // Position and size are not used: the window opens at 450 x 300, centred.
  WeakSisterWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
  ~WeakSisterWnd() override;

  // Both boxes disabled, then enabled and filled for each threshold the K7 image holds. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // Nothing for an image of another family; otherwise both boxes in use must be numbers 0 to 65535.
  bool GetUIValues(CustomParamContainer* container) override;
  // The two entry boxes.
  void EnableViewControls(bool enable) override;

  wxTextCtrl* GetLowBox() const { return m_low; }
  wxTextCtrl* GetAvgBox() const { return m_avg; }

 private:
  wxTextCtrl* m_low = nullptr;
  wxTextCtrl* m_avg = nullptr;
};
