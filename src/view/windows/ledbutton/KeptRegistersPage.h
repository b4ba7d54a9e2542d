// KeptRegistersPage: what stands in for a page helper of the "Leds and Buttons" window until the
// page's own helper exists. It shows nothing and gives back, of every register, the bits that no page
// with a helper of its own sets from its controls as the image held them, so that a save through it
// changes nothing it does not own.
#pragma once

#include "BtnLedTabBase.h"

namespace ledbutton {

class KeptRegistersPage : public BtnLedTabBase {
 public:
  // `pages`: the window's page helpers, whose own bits the stand-in leaves alone (none: keeps every bit).
  explicit KeptRegistersPage(const BtnLedTabs* pages = nullptr) : m_pages(pages) {}

  bool IntegrityCheck() override { return true; }
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override { m_kept = regs; }
  bool GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t& v) override { return Keep32(v, &Regs::led_control, &BtnLedTabBase::getLedControl); }
  uint32_t getLedOptions(const uint32_t& v) override { return Keep32(v, &Regs::led_options, &BtnLedTabBase::getLedOptions); }
  uint32_t getLedTiming(const uint32_t& v) override { return Keep32(v, &Regs::led_timing, &BtnLedTabBase::getLedTiming); }
  uint32_t getLedTiming2(const uint32_t& v) override { return Keep32(v, &Regs::led_timing_2, &BtnLedTabBase::getLedTiming2); }
  uint32_t getLedTiming3(const uint32_t& v) override { return Keep32(v, &Regs::led_timing_3, &BtnLedTabBase::getLedTiming3); }
  uint32_t getLedTiming4(const uint32_t& v) override { return Keep32(v, &Regs::led_timing_4, &BtnLedTabBase::getLedTiming4); }
  uint32_t getLedOutputSel(const uint32_t& v) override {
    return Keep32(v, &Regs::led_output_sel, &BtnLedTabBase::getLedOutputSel);
  }
  uint32_t getLedQtyOutputSel(const uint32_t& v) override {
    return Keep32(v, &Regs::led_qty_output_sel, &BtnLedTabBase::getLedQtyOutputSel);
  }
  uint32_t getLedQtyThreshold(const uint32_t& v) override {
    return Keep32(v, &Regs::led_qty_threshold, &BtnLedTabBase::getLedQtyThreshold);
  }
  uint32_t getLedQtyThreshold2(const uint32_t& v) override {
    return Keep32(v, &Regs::led_qty_threshold2, &BtnLedTabBase::getLedQtyThreshold2);
  }
  uint32_t getLedQtyThreshold3(const uint32_t& v) override {
    return Keep32(v, &Regs::led_qty_threshold3, &BtnLedTabBase::getLedQtyThreshold3);
  }
  uint32_t getLedQtyOutputSel2(const uint32_t& v) override {
    return Keep32(v, &Regs::led_qty_output_sel2, &BtnLedTabBase::getLedQtyOutputSel2);
  }
  uint32_t getLedNewQtyThreshold1(const uint32_t& v) override {
    return Keep32(v, &Regs::led_new_qty_threshold1, &BtnLedTabBase::getLedNewQtyThreshold1);
  }
  uint32_t getLedNewQtyThreshold2(const uint32_t& v) override {
    return Keep32(v, &Regs::led_new_qty_threshold2, &BtnLedTabBase::getLedNewQtyThreshold2);
  }
  uint32_t getLedCtrlPowerAon(const uint32_t& v) override {
    return Keep32(v, &Regs::led_ctrl_power_aon, &BtnLedTabBase::getLedCtrlPowerAon);
  }
  uint32_t getLedCtrlStdbyAon(const uint32_t& v) override {
    return Keep32(v, &Regs::led_ctrl_stdby_aon, &BtnLedTabBase::getLedCtrlStdbyAon);
  }
  uint32_t getLedCtrlPowerOnPairingAon(const uint32_t& v) override {
    return Keep32(v, &Regs::led_ctrl_poweronpairing_aon, &BtnLedTabBase::getLedCtrlPowerOnPairingAon);
  }
  uint32_t getLedFRIndConfigured(const uint32_t& v) override {
    return Keep32(v, &Regs::led_fr_ind_configured, &BtnLedTabBase::getLedFRIndConfigured);
  }
  uint32_t getLedNMKIndConfigured(const uint32_t& v) override {
    return Keep32(v, &Regs::led_nmk_ind_configured, &BtnLedTabBase::getLedNMKIndConfigured);
  }
  uint32_t getLedctrPowerOnFrAON(const uint32_t& v) override {
    return Keep32(v, &Regs::led_ctrl_poweronfr_aon, &BtnLedTabBase::getLedctrPowerOnFrAON);
  }
  uint16_t getLedDimming(const uint16_t& v) override { return Keep16(v, &Regs::led_dimming, &BtnLedTabBase::getLedDimming); }
  uint16_t getPeriodNoConnectInd(const uint16_t& v) override {
    return Keep16(v, &Regs::led_period_noconnect_ind, &BtnLedTabBase::getPeriodNoConnectInd);
  }
  uint16_t getAvlnMgrUkeControl(const uint16_t& v) override {
    return Keep16(v, &Regs::avlnmgr_uke_control, &BtnLedTabBase::getAvlnMgrUkeControl);
  }
  uint16_t getButtonControl(const uint16_t& v) override {
    return Keep16(v, &Regs::button_control, &BtnLedTabBase::getButtonControl);
  }
  uint16_t getButtonOptions(const uint16_t& v) override {
    return Keep16(v, &Regs::button_options, &BtnLedTabBase::getButtonOptions);
  }
  uint16_t getButtonInputSel(const uint16_t& v) override {
    return Keep16(v, &Regs::button_input_sel, &BtnLedTabBase::getButtonInputSel);
  }
  uint16_t getButtonStdbyTrigTimeSet(const uint16_t& v) override {
    return Keep16(v, &Regs::button_stdby_trig_time_set, &BtnLedTabBase::getButtonStdbyTrigTimeSet);
  }
  uint16_t getButtonSCTrigTimeSet(const uint16_t& v) override {
    return Keep16(v, &Regs::button_sc_trig_time_set, &BtnLedTabBase::getButtonSCTrigTimeSet);
  }
  uint16_t getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& v) override {
    return Keep16(v, &Regs::button_gen_encryp_key_fr_trig_time_set, &BtnLedTabBase::getButtonGenEncrypKeyFRTrigTimeSet);
  }

 private:
  using Regs = ButtonsHelper::tS_Regs;
  using Getter32 = uint32_t (BtnLedTabBase::*)(const uint32_t&);
  using Getter16 = uint16_t (BtnLedTabBase::*)(const uint16_t&);
  // Whether `page` is a helper of its own (not a stand-in).
  static bool IsOwnHelper(const BtnLedTabBase* page);
  // The bits the pages with helpers of their own set from their controls: those that come out the
  // same whatever comes in.
  uint32_t OwnedBits32(Getter32 getter) const;
  uint16_t OwnedBits16(Getter16 getter) const;
  uint32_t Keep32(uint32_t running, ButtonsHelper::tS_Param Regs::*reg, Getter32 getter) const;
  uint16_t Keep16(uint16_t running, ButtonsHelper::tS_Param Regs::*reg, Getter16 getter) const;

  const BtnLedTabs* m_pages;
  Regs m_kept;
};

}  // namespace ledbutton
