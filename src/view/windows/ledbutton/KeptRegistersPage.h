// KeptRegistersPage: what stands in for a page helper of the "Leds and Buttons" window until the
// page's own helper exists. It shows nothing and gives back every register as the image held it, so
// that a save through it changes nothing.
#pragma once

#include "BtnLedTabBase.h"

namespace ledbutton {

// What a page helper stands in for until the page's own helper is built: it shows nothing and gives
// back every register as the image held it, so that a save changes nothing it does not own.
class KeptRegistersPage : public BtnLedTabBase {
 public:
  bool IntegrityCheck() override { return true; }
  void UpdateUIBtns(const ButtonsHelper::tS_Regs& regs) override { m_kept = regs; }
  bool GetUIControlValuesAllUI(ButtonsHelper::tS_Regs& regs) override;
  uint32_t getLedControl(const uint32_t&) override { return m_kept.led_control.value; }
  uint32_t getLedOptions(const uint32_t&) override { return m_kept.led_options.value; }
  uint32_t getLedTiming(const uint32_t&) override { return m_kept.led_timing.value; }
  uint32_t getLedTiming2(const uint32_t&) override { return m_kept.led_timing_2.value; }
  uint32_t getLedTiming3(const uint32_t&) override { return m_kept.led_timing_3.value; }
  uint32_t getLedTiming4(const uint32_t&) override { return m_kept.led_timing_4.value; }
  uint32_t getLedOutputSel(const uint32_t&) override { return m_kept.led_output_sel.value; }
  uint32_t getLedQtyOutputSel(const uint32_t&) override { return m_kept.led_qty_output_sel.value; }
  uint32_t getLedQtyThreshold(const uint32_t&) override { return m_kept.led_qty_threshold.value; }
  uint32_t getLedQtyThreshold2(const uint32_t&) override { return m_kept.led_qty_threshold2.value; }
  uint32_t getLedQtyThreshold3(const uint32_t&) override { return m_kept.led_qty_threshold3.value; }
  uint32_t getLedQtyOutputSel2(const uint32_t&) override { return m_kept.led_qty_output_sel2.value; }
  uint32_t getLedNewQtyThreshold1(const uint32_t&) override { return m_kept.led_new_qty_threshold1.value; }
  uint32_t getLedNewQtyThreshold2(const uint32_t&) override { return m_kept.led_new_qty_threshold2.value; }
  uint32_t getLedCtrlPowerAon(const uint32_t&) override { return m_kept.led_ctrl_power_aon.value; }
  uint32_t getLedCtrlStdbyAon(const uint32_t&) override { return m_kept.led_ctrl_stdby_aon.value; }
  uint32_t getLedCtrlPowerOnPairingAon(const uint32_t&) override { return m_kept.led_ctrl_poweronpairing_aon.value; }
  uint32_t getLedFRIndConfigured(const uint32_t&) override { return m_kept.led_fr_ind_configured.value; }
  uint32_t getLedNMKIndConfigured(const uint32_t&) override { return m_kept.led_nmk_ind_configured.value; }
  uint32_t getLedctrPowerOnFrAON(const uint32_t&) override { return m_kept.led_ctrl_poweronfr_aon.value; }
  uint16_t getLedDimming(const uint16_t&) override { return Low(m_kept.led_dimming); }
  uint16_t getPeriodNoConnectInd(const uint16_t&) override { return Low(m_kept.led_period_noconnect_ind); }
  uint16_t getAvlnMgrUkeControl(const uint16_t&) override { return Low(m_kept.avlnmgr_uke_control); }
  uint16_t getButtonControl(const uint16_t&) override { return Low(m_kept.button_control); }
  uint16_t getButtonOptions(const uint16_t&) override { return Low(m_kept.button_options); }
  uint16_t getButtonInputSel(const uint16_t&) override { return Low(m_kept.button_input_sel); }
  uint16_t getButtonStdbyTrigTimeSet(const uint16_t&) override { return Low(m_kept.button_stdby_trig_time_set); }
  uint16_t getButtonSCTrigTimeSet(const uint16_t&) override { return Low(m_kept.button_sc_trig_time_set); }
  uint16_t getButtonGenEncrypKeyFRTrigTimeSet(const uint16_t&) override {
    return Low(m_kept.button_gen_encryp_key_fr_trig_time_set);
  }

 private:
  static uint16_t Low(const ButtonsHelper::tS_Param& p) { return static_cast<uint16_t>(p.value); }
  ButtonsHelper::tS_Regs m_kept;
};

}  // namespace ledbutton
