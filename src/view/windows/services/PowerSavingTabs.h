// The four page handlers of the "Power Saving/Standby" window. Each holds pointers to its controls
// (the window owns them), fills them from the parameter container, enables what applies to the image,
// writes them back into the container and reacts to their changes. The bit rules themselves are
// PowerSavingRules'; these classes move values between the rules, the controls and the container.
#pragma once

#include <cstdint>

#include "CustomParamContainer.h"

class wxCheckBox;
class wxChoice;
class wxStaticBoxSizer;
class wxTextCtrl;

// Standby on Ethernet link activity (85): the General page and the HVTK3A page's "GPIO pin" group.
struct tS_PowerMgrStandbyTimeoutUIControls {
  wxChoice* mode;        // standby "Mode"
  wxChoice* pin;         // "Pin"
  wxChoice* output;      // "Output"
  wxTextCtrl* timeout;   // standby "Timeout"
};

class PowerMgrStandbyTimeoutUIControlsHandler {
 public:
  // Keeps the controls and disables all four.
  void init(const tS_PowerMgrStandbyTimeoutUIControls& controls);
  void setUIControlValues(CustomParamContainer* container);
  void getUIControlValues(CustomParamContainer* container);
  // The argument is the window's not-K7 flag: the GPIO rows react only when it is set.
  void OnStandbyEthLinkActChoiceSelect(bool notK7);
  void OnGPIOPinChoiceSelect(bool notK7);

 private:
  tS_PowerMgrStandbyTimeoutUIControls m_ui{};
};

// K3 idle (116, 118).
class PowerSavingK3Tab {
 public:
  struct ui_control_t {
    wxChoice* mode;      // idle "Mode"
    wxTextCtrl* timing;  // "Timing"
  };
  void init(const ui_control_t& controls) { m_ui = controls; }
  void setUIControlValues(CustomParamContainer* container);
  bool getUIControlValues(CustomParamContainer* container);

 private:
  ui_control_t m_ui{};
  bool m_notK7 = true;
};

// The K7 page (227, 242, 243, 261, 263, 265, 278, 335).
class PowerSavingK7Tab {
 public:
  struct ui_control_t {
    wxChoice* exitStandby;
    wxChoice* awakeWindow;
    wxChoice* period;
    wxChoice* policy;
    wxTextCtrl* policyTimeout;
    wxChoice* standbyWiredTo;
    wxChoice* inputDetection;
    wxCheckBox* mounted;
    wxCheckBox* eeeEth1;
    wxCheckBox* eeeEth0;
  };
  // Keeps the controls and disables all but the two EEE check boxes.
  void init(const ui_control_t& controls);
  void setUIControlValues(CustomParamContainer* container);
  // False refuses the save: a policy timeout that does not parse, does not fit 0 to 2550, or is not a
  // multiple of ten (the last with its message).
  bool getUIControlValues(CustomParamContainer* container);
  void OnChoicePowerSavePeriodSelect();
  void OnChoicePowerSavePolicySelect();
  void OnCheckBox_EXT_ETH_LINK_DETECTION_PRESENTClick();
  static bool IsMultipleOf10(long value);

 private:
  void updateExitStandby(CustomParamContainer* container);
  void updateIdle(CustomParamContainer* container);
  void updateExtPhy(CustomParamContainer* container);
  void updateEEE(CustomParamContainer* container);
  void getExitStandby(CustomParamContainer* container);
  bool getIdle(CustomParamContainer* container);
  void getExtPhy(CustomParamContainer* container);
  void getEEE(CustomParamContainer* container);

  ui_control_t m_ui{};
};

// The overheat page (353, 354, 355).
class OverheatProtectionTab {
 public:
  struct ui_control_t {
    wxTextCtrl* up;
    wxTextCtrl* down;
    wxChoice* period;
    wxChoice* awakeWindow;
    wxStaticBoxSizer* schedule;  // the "Schedule" group, hidden when the image has no 355
  };
  void init(const ui_control_t& controls) { m_ui = controls; }
  void setUIControlValues(CustomParamContainer* container);
  bool getUIControlValues(CustomParamContainer* container);

 private:
  ui_control_t m_ui{};
};
