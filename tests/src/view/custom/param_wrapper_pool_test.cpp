// The option-class pool's whole table: every parameter identifier at every value width and on every
// channel gives the option class of its row (the K7 variant on channel 2 only) or nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <utility>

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
#include "ParamWrapperPool.h"
#include "PowerMgrStandbyControl.h"
#include "PowerMgrStandbyTimeout.h"
#include "TonemapbossPhyrateReportMode.h"
#include "UserOptions.h"
#include "t_param.h"

namespace {

// The class built on channel 2 (K7) and on every other channel.
struct Built {
  // Holds the class expected on the K3, TR-069 and NONE channels.
  const std::type_info* k3;
  // Holds the class expected on PARAM_CHANNEL_K7 only.
  const std::type_info* k7;
};

template <class C>
Built Same() {
  // A row whose class does not depend on the channel.
  return {&typeid(C), &typeid(C)};
}
template <class K3, class K7>
Built ByFamily() {
  // A row that builds one class on K7 and another on every other channel.
  return {&typeid(K3), &typeid(K7)};
}

// (parameter, width) -> class: the pool's table as the session-script comments rely on it.
std::map<std::pair<t_param, int>, Built> ExpectedTable() {
  // Any (parameter, width) pair not listed here must build nothing on every channel.
  return {
      // 8 bits.
      {{bridgefw_igmp_snooping, 8}, Same<IGMPSnooping>()},
      {{tonemapboss_phyrate_report_mode, 8}, Same<TonemapbossPhyrateReportMode>()},
      {{board_options, 8}, Same<BoardOptions>()},
      {{cenelec_regulation_options, 8}, Same<CenelecRegulationOptions>()},
      {{bitloading_options, 8}, Same<BitloadingOptions>()},
      {{nni_ctrl, 8}, Same<NNICtrl>()},
      // 16 bits.
      {{powermgr_standby_timeout, 16}, Same<PowerMgrStandbyTimeout>()},
      {{button_control, 16}, Same<ButtonControl>()},
      {{button_options, 16}, Same<ButtonOptions>()},
      {{button_input_sel, 16}, Same<ButtonInputSel>()},
      {{button_sc_trig_time_set, 16}, Same<ButtonSCTrigTimeSet>()},
      {{button_gen_encryp_key_fr_trig_time_set, 16}, Same<ButtonGenEncrypKeyFRTrigTimeSet>()},
      {{button_stdby_trig_time_set, 16}, Same<ButtonStdbyTrigTimeSet>()},
      {{avlnmgr_uke_control, 16}, Same<AvlnMgrUkeControl>()},
      {{powermgr_standby_control, 16}, Same<PowerMgrStandbyControl>()},
      {{board_options2, 16}, Same<BoardOptions2>()},
      {{user_options_manufacturer, 16}, Same<UserOptions>()},
      {{user_options, 16}, Same<UserOptions>()},
      {{led_timing_3, 16}, Same<LedTiming3>()},
      // 32 bits.
      {{led_control, 32}, ByFamily<LedControlK3, LedControlK7>()},
      {{led_options, 32}, ByFamily<LedOptionsK3, LedOptionsK7>()},
      {{led_output_sel, 32}, ByFamily<LedOutputSelK3, LedOutputSelK7>()},
      {{led_timing, 32}, ByFamily<LedTimingK3, LedTimingK7>()},
      {{led_qty_threshold, 32}, Same<LedQtyThreshold>()},
      {{led_qty_output_sel, 32}, Same<LedQtyOutputSel>()},
      {{led_timing_2, 32}, ByFamily<LedTiming2, LedTiming2_K7>()},
      {{led_qty_output_sel_2, 32}, Same<LedQtyOutputSel2>()},
      {{led_gpio_map, 32}, Same<LedLinkToGpio>()},
      {{button_gpio_map, 32}, Same<ButtonLinkToGpio>()},
      {{board_options3, 32}, Same<BoardOptions3>()},
      {{led_options2, 32}, Same<LedOptions2>()},
      {{led_qty_threshold2, 32}, Same<LedQtyThreshold2>()},
      {{led_new_qty_threshold1, 32}, Same<LedNewQtyThreshold1>()},
      {{led_new_qty_threshold2, 32}, Same<LedNewQtyThreshold2>()},
      {{led_ctrl_power_aon, 32}, Same<LedCtrlPowerAON>()},
      {{led_ctrl_stdby_aon, 32}, Same<LedCtrlStdbyAON>()},
      {{led_ctrl_poweronpairing_aon, 32}, Same<LedCtrlPowerOnPairingAON>()},
  };
}

// The type of the value picks the pool's 8-, 16- or 32-bit overload. Any other width falls through
// to 32 bits.
std::unique_ptr<IParamWrapper> Build(t_param p, int width, t_param_channel channel) {
  ParamWrapperPool* pool = ParamWrapperPool::GetInstance();
  if (width == 8) return pool->GetParamWrapper(p, uint8_t{0xA5}, channel);
  if (width == 16) return pool->GetParamWrapper(p, uint16_t{0xA5A5}, channel);
  return pool->GetParamWrapper(p, uint32_t{0xA5A5A5A5}, channel);
}

TEST(ParamWrapperPoolTable, EveryParameterWidthAndChannel) {
  const auto table = ExpectedTable();
  size_t built = 0;
  // Every named parameter is tried at all three widths on all four channels, not only the
  // parameters in the table.
  for (const t_param_name_entry& entry : kParamNames) {
    for (int width : {8, 16, 32}) {
      const auto row = table.find({entry.value, width});
      for (t_param_channel channel : {PARAM_CHANNEL_K3, PARAM_CHANNEL_K4_TR069, PARAM_CHANNEL_K7, PARAM_CHANNEL_NONE}) {
        const std::string where = std::string(entry.name) + " at " + std::to_string(width) + " bits, channel " +
                                  std::to_string(channel);
        std::unique_ptr<IParamWrapper> w = Build(entry.value, width, channel);
        if (row == table.end()) {
          // With no row, no channel may build a class.
          EXPECT_EQ(w, nullptr) << where;
          continue;
        }
        ASSERT_NE(w, nullptr) << where;
        // Only PARAM_CHANNEL_K7 selects the K7 class. TR-069 and NONE get the same class as K3.
        const std::type_info& expected = channel == PARAM_CHANNEL_K7 ? *row->second.k7 : *row->second.k3;
        const IParamWrapper& object = *w;
        // typeid on a reference to the polymorphic base yields the dynamic class that was built.
        EXPECT_EQ(typeid(object), expected) << where << ": built " << typeid(object).name();
        EXPECT_EQ(w->GetParamId(), entry.value) << where;
        EXPECT_FALSE(w->GetSummary().empty()) << where;
        ++built;
      }
    }
  }
  // This holds only when each table row's parameter appears exactly once in kParamNames. A row
  // whose parameter is missing from the name list makes the count fall short.
  EXPECT_EQ(built, table.size() * 4);  // every row was reached through the name list
}

}  // namespace
