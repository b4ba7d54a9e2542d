// BtnLedTabBase: the page helper of one page of the "Leds and Buttons" window. The window drives every
// page with the same calls, in ascending page order: filling the controls from the register set,
// collecting each register back through the getters (a getter receives the running value of its
// register and returns it with the bits its page's controls own set from those controls, all other
// bits passed through), checking the page, and giving the time windows of the button events the page
// configures. A page overrides only what concerns its own controls; the rest keeps the neutral
// defaults here. A page borrows the window's control wrappers and never frees them.
#pragma once

#include <cstdint>
#include <map>

#include "IMyCustomHelper.h"
#include "LedButtonPages.h"
#include "LedButtonTypes.h"

class BtnLedTabBase {
 public:
  // The time window of one button event, in seconds; {0, 0} means the event is not in use.
  struct btn_trigger_range_t {
    double min = 0;
    double max = 0;
  };

  BtnLedTabBase() = default;
  virtual ~BtnLedTabBase() = default;
  BtnLedTabBase(const BtnLedTabBase&) = delete;
  BtnLedTabBase& operator=(const BtnLedTabBase&) = delete;

  // False refuses the save; the page has shown why. A page may correct a control's text here.
  virtual bool IntegrityCheck() = 0;
  virtual void UpdateUILeds(const ButtonsHelper::tS_Regs&) {}
  virtual void UpdateUIBtns(const ButtonsHelper::tS_Regs&) {}
  virtual void UpdateUIUKECtrl(const ButtonsHelper::tS_Regs&) {}
  virtual void UpdateAllUI(const ButtonsHelper::tS_Regs&) {}
  // Last step of collecting: may set registers no getter builds; false refuses the save.
  virtual bool GetUIControlValuesAllUI(ButtonsHelper::tS_Regs&) { return true; }

  virtual uint32_t getLedControl(const uint32_t& v) { return v; }
  virtual uint32_t getLedOptions(const uint32_t& v) { return v; }
  virtual uint32_t getLedTiming(const uint32_t& v) { return v; }
  virtual uint32_t getLedTiming2(const uint32_t& v) { return v; }
  virtual uint32_t getLedTiming3(const uint32_t& v) { return v; }
  virtual uint32_t getLedTiming4(const uint32_t& v) { return v; }
  virtual uint32_t getLedOutputSel(const uint32_t& v) { return v; }
  virtual uint32_t getLedQtyOutputSel(const uint32_t& v) { return v; }
  virtual uint32_t getLedQtyThreshold(const uint32_t& v) { return v; }
  virtual uint32_t getLedQtyThreshold2(const uint32_t& v) { return v; }
  virtual uint32_t getLedQtyThreshold3(const uint32_t& v) { return v; }
  virtual uint32_t getLedQtyOutputSel2(const uint32_t& v) { return v; }
  virtual uint32_t getLedNewQtyThreshold1(const uint32_t& v) { return v; }
  virtual uint32_t getLedNewQtyThreshold2(const uint32_t& v) { return v; }
  virtual uint32_t getLedCtrlPowerAon(const uint32_t& v) { return v; }
  virtual uint32_t getLedCtrlStdbyAon(const uint32_t& v) { return v; }
  virtual uint32_t getLedCtrlPowerOnPairingAon(const uint32_t& v) { return v; }
  virtual uint32_t getLedFRIndConfigured(const uint32_t& v) { return v; }
  virtual uint32_t getLedNMKIndConfigured(const uint32_t& v) { return v; }
  virtual uint32_t getLedctrPowerOnFrAON(const uint32_t& v) { return v; }
  virtual uint16_t getLedDimming(const uint16_t& v) { return v; }
  virtual uint16_t getPeriodNoConnectInd(const uint16_t& v) { return v; }
  virtual uint16_t getAvlnMgrUkeControl(const uint16_t& v) { return v; }
  virtual uint16_t getButtonControl(const uint16_t& v) { return v; }
  virtual uint16_t getButtonOptions(const uint16_t& v) { return v; }
  virtual uint16_t getButtonInputSel(const uint16_t& v) { return v; }
  virtual uint16_t getButtonStdbyTrigTimeSet(const uint16_t& v) { return v; }
  virtual uint16_t getButtonSCTrigTimeSet(const uint16_t& v) { return v; }
  virtual uint16_t getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& v) { return v; }

  // Fills the range of an event the page configures; leaves every other event's range alone.
  virtual void getButtonTriggerRange(const button_event_t&, btn_trigger_range_t&) {}
  // Refreshes the texts that describe the button trigger windows.
  virtual void UpdateTriggerText() {}
  // Adjusts the controls that depend on led_options.
  virtual void SpecialConsiderationSettings(const uint32_t& /*ledOptions*/) {}
  // The K3 button pages apply the adapter's pin straps here.
  virtual void RunFMODE(const ButtonsHelper::tS_Regs&) {}
};

// The page helpers of one window by page key; the window owns them.
using BtnLedTabs = std::map<LedButtonPages::tE_Tab, BtnLedTabBase*>;
