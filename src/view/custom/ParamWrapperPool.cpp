// The option-class rows of every parameter that has one, per value width.
#include "ParamWrapperPool.h"

#include "AvlnMgrUkeControl.h"
#include "BitloadingOptions.h"
#include "BoardOptions.h"
#include "BoardOptions2.h"
#include "BoardOptions3.h"
#include "ButtonControl.h"
#include "ButtonInputSel.h"
#include "ButtonLinkToGpio.h"
#include "ButtonOptions.h"
#include "ButtonTrigTimeSet.h"
#include "CenelecRegulationOptions.h"
#include "IGMPSnooping.h"
#include "LedControl.h"
#include "LedCtrlAON.h"
#include "LedLinkToGpio.h"
#include "LedOptions.h"
#include "LedOptions2.h"
#include "LedOutputSel.h"
#include "LedQtyOutputSel.h"
#include "LedQtyThreshold.h"
#include "LedTiming.h"
#include "NNICtrl.h"
#include "PowerMgrStandbyControl.h"
#include "PowerMgrStandbyTimeout.h"
#include "TonemapbossPhyrateReportMode.h"
#include "UserOptions.h"

namespace {

using Pool = ParamWrapperPool;

// 8-bit parameters.
const Pool::Row<uint8_t> kRows8[] = {
    // Board, power and other options.
    {bridgefw_igmp_snooping, &Pool::Make<IGMPSnooping, uint8_t>},
    {tonemapboss_phyrate_report_mode, &Pool::Make<TonemapbossPhyrateReportMode, uint8_t>},
    {board_options, &Pool::Make<BoardOptions, uint8_t>},
    {cenelec_regulation_options, &Pool::Make<CenelecRegulationOptions, uint8_t>},
    {bitloading_options, &Pool::Make<BitloadingOptions, uint8_t>},
    {nni_ctrl, &Pool::Make<NNICtrl, uint8_t>},
    // dsp_control_bits has an option class but no row: its value gets no comment.
};

// 16-bit parameters.
const Pool::Row<uint16_t> kRows16[] = {
    // Board, power and other options.
    {powermgr_standby_timeout, &Pool::Make<PowerMgrStandbyTimeout, uint16_t>},
    {avlnmgr_uke_control, &Pool::Make<AvlnMgrUkeControl, uint16_t>},
    {powermgr_standby_control, &Pool::Make<PowerMgrStandbyControl, uint16_t>},
    {board_options2, &Pool::Make<BoardOptions2, uint16_t>},
    {user_options_manufacturer, &Pool::MakeForParam<UserOptions, uint16_t>},
    {user_options, &Pool::MakeForParam<UserOptions, uint16_t>},
    // Buttons; every family gets the family-neutral input-pin class.
    {button_control, &Pool::Make<ButtonControl, uint16_t>},
    {button_options, &Pool::Make<ButtonOptions, uint16_t>},
    {button_input_sel, &Pool::Make<ButtonInputSel, uint16_t>},
    {button_sc_trig_time_set, &Pool::Make<ButtonSCTrigTimeSet, uint16_t>},
    {button_gen_encryp_key_fr_trig_time_set, &Pool::Make<ButtonGenEncrypKeyFRTrigTimeSet, uint16_t>},
    {button_stdby_trig_time_set, &Pool::Make<ButtonStdbyTrigTimeSet, uint16_t>},
    // LED timing: led_timing_3 is two bytes wide in the K3 tables (four in the K7 ones).
    {led_timing_3, &Pool::Make<LedTiming3, uint16_t>},
};

// 32-bit parameters.
const Pool::Row<uint32_t> kRows32[] = {
    // Board, power and other options.
    {board_options3, &Pool::Make<BoardOptions3, uint32_t>},
    // LED control, options and output selection; K7 adapters (channel 2) get the K7 variants.
    {led_control, &Pool::MakeByFamily<LedControlK3, LedControlK7, uint32_t>},
    {led_options, &Pool::MakeByFamily<LedOptionsK3, LedOptionsK7, uint32_t>},
    {led_output_sel, &Pool::MakeByFamily<LedOutputSelK3, LedOutputSelK7, uint32_t>},
    {led_gpio_map, &Pool::Make<LedLinkToGpio, uint32_t>},
    {button_gpio_map, &Pool::Make<ButtonLinkToGpio, uint32_t>},
    {led_options2, &Pool::Make<LedOptions2, uint32_t>},
    {led_ctrl_power_aon, &Pool::Make<LedCtrlPowerAON, uint32_t>},
    {led_ctrl_stdby_aon, &Pool::Make<LedCtrlStdbyAON, uint32_t>},
    {led_ctrl_poweronpairing_aon, &Pool::Make<LedCtrlPowerOnPairingAON, uint32_t>},
    // LED timing and link quality. led_timing_2 is four bytes wide only in the K7 tables.
    {led_timing, &Pool::MakeByFamily<LedTimingK3, LedTimingK7, uint32_t>},
    {led_timing_2, &Pool::MakeByFamily<LedTiming2, LedTiming2_K7, uint32_t>},
    {led_qty_threshold, &Pool::Make<LedQtyThreshold, uint32_t>},
    {led_qty_threshold2, &Pool::Make<LedQtyThreshold2, uint32_t>},
    {led_new_qty_threshold1, &Pool::Make<LedNewQtyThreshold1, uint32_t>},
    {led_new_qty_threshold2, &Pool::Make<LedNewQtyThreshold2, uint32_t>},
    {led_qty_output_sel, &Pool::Make<LedQtyOutputSel, uint32_t>},
    {led_qty_output_sel_2, &Pool::Make<LedQtyOutputSel2, uint32_t>},
    // led_fr_ind_configured, led_nmk_ind_configured, led_dimming, led_ctrl_poweronfr_aon,
    // led_period_noconnect_ind, led_qty_threshold3 and led_timing_4 have option classes but no
    // row: their values get no comment.
};

template <typename T, size_t N>
std::unique_ptr<IParamWrapper> Build(const Pool::Row<T> (&rows)[N], const t_param& param, const T& value,
                                     const t_param_channel& channel) {
  for (const Pool::Row<T>& row : rows)
    if (row.param == param) return row.make(param, value, channel);
  return nullptr;
}

}  // namespace

ParamWrapperPool* ParamWrapperPool::GetInstance() {
  static ParamWrapperPool pool;
  return &pool;
}

std::unique_ptr<IParamWrapper> ParamWrapperPool::GetParamWrapper(const t_param& param, const uint8_t& value,
                                                                 const t_param_channel& channel) const {
  return Build(kRows8, param, value, channel);
}

std::unique_ptr<IParamWrapper> ParamWrapperPool::GetParamWrapper(const t_param& param, const uint16_t& value,
                                                                 const t_param_channel& channel) const {
  return Build(kRows16, param, value, channel);
}

std::unique_ptr<IParamWrapper> ParamWrapperPool::GetParamWrapper(const t_param& param, const uint32_t& value,
                                                                 const t_param_channel& channel) const {
  return Build(kRows32, param, value, channel);
}
