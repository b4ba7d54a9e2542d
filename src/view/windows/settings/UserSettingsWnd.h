// UserSettingsWnd: the "User Settings" window. Switches LEDs off and disables the GMII interfaces of
// a K7 adapter, at user level (parameter 351) and at manufacturer level (parameter 350), on two
// notebook pages. Rules in UserSettingsRules.
#pragma once

#include "CustomWndFrame.h"
#include "UserSettingsRules.h"

class wxCheckBox;
class wxNotebook;

class UserSettingsWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK;
  static const long ID_LED_OFF_PANEL;
  static const long ID_GMII_OFF_PANEL;
  static const long ID_CHECKBOX_ETH_LED_USER;
  static const long ID_CHECKBOX_PWR_LED_USER;
  static const long ID_CHECKBOX_PLC_LED_USER;
  static const long ID_CHECKBOX_BOOT_LED_USER;
  static const long ID_CHECKBOX_PAIRING_LED_USER;
  static const long ID_CHECKBOX_FRST_NETRST_LED_USER;
  static const long ID_CHECKBOX_STANDBY_LED_USER;
  static const long ID_CHECKBOX_UPGRADE_LED_USER;
  static const long ID_CHECKBOX_ETH_LED_MANUF;
  static const long ID_CHECKBOX_PWR_LED_MANUF;
  static const long ID_CHECKBOX_PLC_LED_MANUF;
  static const long ID_CHECKBOX_BOOT_LED_MANUF;
  static const long ID_CHECKBOX_PAIRING_LED_MANUF;
  static const long ID_CHECKBOX_FRST_NETRST_LED_MANUF;
  static const long ID_CHECKBOX_STANDBY_LED_MANUF;
  static const long ID_CHECKBOX_UPGRADE_LED_MANUF;
  static const long ID_CHECKBOX_GMII0_USER;
  static const long ID_CHECKBOX_GMII1_USER;
  static const long ID_CHECKBOX_GMII0_MANUF;
  static const long ID_CHECKBOX_GMII1_MANUF;

  // Position and size are not used: the window opens at 350 x 400, centred.
  UserSettingsWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
  ~UserSettingsWnd() override;

  // With both parameters in the image: every box enabled and filled; otherwise every box disabled
  // and left as it was. True.
  bool UpdateUI(CustomParamContainer* container) override;
  // Never refuses; writes nothing unless both parameters are in the image.
  bool GetUIValues(CustomParamContainer* container) override;
  // The twenty check boxes.
  void EnableViewControls(bool enable) override;

  // The box of a bit (0 to 9) at user or manufacturer level.
  wxCheckBox* GetBox(bool manufacturer, int bit) const { return (manufacturer ? m_manufacturer : m_user)[bit]; }
  wxNotebook* GetNotebook() const { return m_notebook; }

 private:
  UserSettingsRules::Level Read(bool manufacturer) const;

  wxNotebook* m_notebook = nullptr;
  wxCheckBox* m_user[10] = {};
  wxCheckBox* m_manufacturer[10] = {};
};
