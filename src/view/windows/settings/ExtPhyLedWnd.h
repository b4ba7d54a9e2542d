// ExtPhyLedWnd: the "HVTE2 Leds" window. Which output of the external Ethernet PHY drives its LED and
// what that LED indicates (parameter 278), edited only on a K7 board that declares the LED mounted.
// OK is refused whenever there is nothing to edit. Rules in ExtPhyLedRules.
#pragma once

#include "CustomWndFrame.h"

class wxChoice;

class ExtPhyLedWnd : public CustomWndFrame {
 public:
  static const long ID_STATICTEXT103;
  static const long ID_CHOICE_LED_WIRED_TO;
  static const long ID_STATICTEXT104;
  static const long ID_CHOICE_LED_EXT_ETH_IND;

  // Position and size are not used: the window opens at its minimum size of 600 x 300, centred.
  ExtPhyLedWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~ExtPhyLedWnd() override;

  // Both choices enabled and filled only when the LED is mounted; otherwise disabled as they were.
  bool UpdateUI(CustomParamContainer* container) override;
  // False when there is nothing to edit (the base then shows "Cannot save data").
  bool GetUIValues(CustomParamContainer* container) override;
  // The indication choice and the wired-to choice.
  void EnableViewControls(bool enable) override;

  // True when the image holds parameters 278 and 265.
  bool RequiredParamsAreSupported(CustomParamContainer* container);

  wxChoice* GetWiredTo() const { return m_wiredTo; }
  wxChoice* GetIndication() const { return m_indication; }

 private:
  void UpdateExtPhyLed(CustomParamContainer* container);

  wxChoice* m_wiredTo = nullptr;
  wxChoice* m_indication = nullptr;
};
