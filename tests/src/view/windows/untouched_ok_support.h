// What an OK the user never edited may do to a loaded image: the table both untouched-OK tests share
// (the parameter windows' display-free rules and the real windows). An image of either family or a K4
// block holds every helper's parameters; each case stores values in a window's parameters (lowest,
// highest, just beyond, far beyond and between the items of its fields, as bit patterns of every item and
// as the boundaries of the fields whose items or ranges end inside their bits), lets the window show them
// and takes an OK without edits. Afterwards every parameter of the image holds what it held, but for the
// rewrites listed here, each with its reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AMAPHelpers.h"
#include "CustomParam.h"
#include "CustomParamContainer.h"
#include "IMyCustomHelper.h"
#include "ParamDescriptorLib.h"
#include "settings/settings_test_support.h"

namespace untouched {

// --- images

struct tS_Image {
  const char* name;
  t_flash_type kind;
  uint32_t revision;
};

// An image's name as a case name ("K3 34061": "K3_34061").
inline std::string ImageCaseName(const testing::TestParamInfo<tS_Image>& i) {
  std::string name = i.param.name;
  for (char& ch : name)
    if (ch == ' ') ch = '_';
  return name;
}

// Several revisions of each family: the K3 tables before the dynamic power control, with the split
// manufacturer rule blocks and with parameter 352; K7 tables from the first through the ones without the
// weak-sister thresholds (10290) and without the beacon offsets (10563) to the AFCI block and the last; the
// K4 blocks, as a parameter image and inside a full flash image.
inline std::vector<tS_Image> AllImages() {
  return {{"K3 32596", FLASH_TYPE_K3_PARAMCONFIG, 32596}, {"K3 33843", FLASH_TYPE_K3_PARAMCONFIG, 33843},
          {"K3 34061", FLASH_TYPE_K3_PARAMCONFIG, 34061}, {"K7 9045", FLASH_TYPE_K7_PARAMCONFIG, 9045},
          {"K7 10290", FLASH_TYPE_K7_PARAMCONFIG, 10290}, {"K7 10563", FLASH_TYPE_K7_PARAMCONFIG, 10563},
          {"K7 13448", FLASH_TYPE_K7_PARAMCONFIG, 13448}, {"K7 14017", FLASH_TYPE_K7_PARAMCONFIG, 14017},
          {"K4 block A", FLASH_TYPE_K4_PARAMCONFIG_A, 33994}, {"K4 full flash B", FLASH_TYPE_K4_FULL_B, 33994}};
}

// Every parameter any parameter window's helper adds, so that a write outside a window's own list is
// seen as well.
inline void AddEveryWindowsParameters(CustomParamContainer& c) {
  ButtonsHelper buttons;
  CapsModesHelper caps;
  ExtPhyLedHelper extPhy;
  HardwareSettingsHelper hardware;
  IGMPHelper igmp;
  NetIsolationHelper isolation;
  PowerSavingHelper power;
  UserManufacIDHelper ids;
  UserSettingsHelper user;
  WeakSisterHelper weak;
  TR069MasterCFGHelper master;
  EthernetSettingsHelper ethernet;
  QoSCustomHelper qos;
  AMAPHelperK3 amapK3;
  AMAPHelperK7 amapK7;
  DynamicNotchesHelper notches;
  for (IMyCustomHelper* h : std::initializer_list<IMyCustomHelper*>{&buttons, &caps, &extPhy, &hardware, &igmp, &isolation,
                                                                    &power, &ids, &user, &weak, &master, &ethernet, &qos,
                                                                    &amapK3, &amapK7, &notches}) {
    h->SetCustomParamContainer(&c);
    h->AddParamsToContainer();
  }
}

// A container holding the image with every window's parameters.
inline bool Load(CustomParamContainer& c, const tS_Image& image) {
  if (!c.LoadImageForTesting(image.kind, settingstest::ImageBytes(image.kind, image.revision))) return false;
  AddEveryWindowsParameters(c);
  return true;
}

// --- stored values

using Items = std::vector<uint32_t>;

// The items of a parameter, empty when the image does not hold it.
inline Items ItemsOf(const CustomParamContainer& c, t_param p) {
  Items items;
  if (const CustomParam* param = c.GetCustomParam(p))
    if (param->IsSupported()) param->GetValue(items);
  return items;
}

inline uint32_t ElementMask(const CustomParamContainer& c, t_param p) {
  t_ParamDescriptorAttributes d;
  const CustomParam* param = c.GetCustomParam(p);
  if (!param || !param->GetParamInfo(d)) return 0;
  return d.elementSize >= 4 ? 0xFFFFFFFFu : (1u << (8 * d.elementSize)) - 1u;
}

// Whole-item bit patterns: every bit field of an item at once at its lowest (0), its highest raw value
// (all ones: just or far beyond any list or range that ends inside its bits), and values between,
// alternating and walking, and a few fixed pseudo-random ones (the same in every run).
constexpr int kPatterns = 12;
inline uint32_t PatternWord(int pattern, t_param p, size_t item) {
  static const uint32_t fixed[] = {0x00000000u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu, 0x33333333u, 0xCCCCCCCCu,
                                   0x0F0F0F0Fu, 0xF0F0F0F0u, 0x01010101u};
  if (pattern < 9) return fixed[pattern];
  uint32_t x = 0x9E3779B9u * static_cast<uint32_t>(pattern) ^ (static_cast<uint32_t>(p) << 12) ^ static_cast<uint32_t>(item);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  return x ^ (x >> 16);
}
inline const char* PatternName(int pattern) {
  static const char* names[] = {"zeros", "ones",  "0x55", "0xAA", "0x33", "0xCC",
                                "0x0F",  "0xF0", "0x01", "random 1", "random 2", "random 3"};
  return names[pattern];
}
inline Items PatternItems(const CustomParamContainer& c, t_param p, int pattern) {
  Items items = ItemsOf(c, p);
  const uint32_t mask = ElementMask(c, p);
  for (size_t i = 0; i < items.size(); ++i) items[i] = PatternWord(pattern, p, i) & mask;
  return items;
}

// Stores items, whatever they were (true when the image holds the parameter).
inline bool Store(CustomParamContainer& c, t_param p, const Items& items) {
  if (ItemsOf(c, p).empty()) return false;
  if (ItemsOf(c, p) == items) return true;
  return c.SetParamValue(p, items);
}

// One bit field's value in the first item of a parameter (the rest as it is).
inline bool StoreField(CustomParamContainer& c, t_param p, unsigned shift, unsigned width, uint32_t value) {
  Items items = ItemsOf(c, p);
  if (items.empty()) return false;
  const uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u) << shift;
  items[0] = (items[0] & ~mask) | ((value << shift) & mask);
  return Store(c, p, items);
}

// The fields whose items or ranges end inside their bits, with the values that matter at the edge: the
// highest item or limit, the next value, and values between items. Each case stores one such value in
// one field, the rest of the image as the fixture has it.
struct tS_Boundary {
  t_param param;
  unsigned shift, width;
  std::vector<uint32_t> values;
};

// The boundaries of each window's fields, by window.
inline std::vector<tS_Boundary> Boundaries(const std::string& window) {
  static const std::map<std::string, std::vector<tS_Boundary>> table = {
      // Offsets clamp to 62499 and 52083 while typed; the zero-cross correction is signed.
      {"Hardware Settings",
       {{beaconmgr_default_offset_50hz, 0, 16, {62499, 62500, 65535}},
        {beaconmgr_default_offset_60hz, 0, 16, {52083, 52084, 65535}},
        {afci_zc_pos_correction, 0, 16, {0x7FFF, 0x8000, 0xFFFF}}}},
      // Link speeds 0, 10 and 100; flow control items 0 to 2; frame lengths 1519 to 9126.
      {"Ethernet Settings",
       {{linkspeed_limit, 0, 8, {100, 101, 50}},
        {flow_control_config, 0, 8, {2, 3, 0x12}},
        {max_eth_frame_len_eth0, 0, 16, {9126, 9127, 0xFFFF}},
        {haleth_enet_core_0_config, 0, 32, {0xFFFFFFFFu, 0x7FFFFFFFu, 0x40010012u}}}},
      // Back-off limits "0" to "30" stand for 0 to 60 (halved); modes 1 and 2; versions 0 and 1.
      {"Capabilities and Modes",
       {{pbo_tx_min, 0, 8, {60, 61, 62}},
        {pbo_tx_max, 0, 8, {60, 9, 255}},
        {pbo_tx_op_mode, 0, 8, {0x82, 0x83, 0x05}},
        {tonemapboss_hpav_version, 0, 8, {1, 2, 255}},
        {tonemapboss_tx_mode, 0, 8, {2, 1, 3}}}},
      // The stored notch attenuation is shown doubled on K3 (15 shows 30, the limit the window names).
      {"EN50561-1",
       {{dynamic_notches_amap_attenuation, 0, 8, {15, 16, 255}},
        {dynamic_notches_num_disabled_carriers, 0, 8, {12, 13, 255}}}},
      // Gain 0 to 270 on the slider; modes 0 to 3 and 7.
      {"Output Power",
       {{dsp_lb_tdmult_factor, 0, 16, {270, 271, 0xFFFF}}, {dynamicpwrctrl_mode, 0, 8, {7, 8, 4}}}},
      // Analog gain -41 to 0 dB; digital-gain codes 1 to 255 (0 has none); MIMO allocation 0 to 7.
      {"Amplitude Map K7 family",
       {{global_att, 0, 8, {41, 42, 255}}, {dsp_reference_rms_tdmult, 0, 8, {255, 0, 0x80}}}},
      // Awake windows 0 to 14, periods 0 to 10 and 15, policies 0 to 2, timeouts up to 4095 s.
      {"Power Saving/Standby",
       {{power_save_awake_window, 0, 8, {14, 15, 255}},
        {power_save_period, 0, 8, {10, 11, 15}},
        {power_save_policy, 0, 8, {2, 3, 255}},
        {powermgr_standby_timeout, 0, 12, {4095, 0, 60}},
        {powersave_temperature_pss, 0, 8, {0xEB, 0xFC, 0xFF}}}},
      // Pins "NONE" and LED1 to LED6: nibbles 0 to 6.
      {"TR069 Master Configuration", {{tr069_configuration, 0, 8, {0x66, 0x77, 0xFF}}}},
      // Policies 0 to 3; the GMI override 0 and 1.
      {"IGMP", {{igmpsnoop_dump_unknown, 0, 8, {3, 4, 255}}, {igmp_override_gmi, 0, 8, {1, 2, 255}}}},
      // Wired to 0 to 4, indications 0 to 5 (bit 3 of 265: the LED mounted).
      {"External PHY Led", {{led_options2, 0, 7, {0x54, 0x65, 0x77}}, {board_options2, 3, 1, {1, 1, 1}}}},
      // Toggling times up to 42900 ms (9 bits of 100 ms hold 51100); a dimming delay of 7 bits;
      // factory-reset periods of 13 bits of 10 ms; GPIO codes with and without labels.
      {"Leds and Buttons",
       {{led_ctrl_power_aon, 0, 9, {429, 430, 511}},
        {led_ctrl_stdby_aon, 16, 9, {429, 430, 511}},
        {led_ctrl_poweronpairing_aon, 0, 9, {429, 430, 511}},
        {led_dimming, 0, 7, {127, 127, 127}},
        {led_ctrl_poweronfr_aon, 16, 13, {8191, 8191, 8191}},
        {led_gpio_map, 0, 32, {0x0000000Du, 0x00000B00u, 0x0000F000u}},
        {button_gpio_map, 0, 8, {0xEAu, 0xFCu, 0xBFu}}}},
  };
  const auto it = table.find(window);
  return it == table.end() ? std::vector<tS_Boundary>() : it->second;
}

// --- what an untouched OK may change

using Snapshot = std::map<t_param, Items>;
inline Snapshot Take(const CustomParamContainer& c) {
  std::vector<t_param> names;
  c.GetParamNames(names);
  Snapshot s;
  for (t_param p : names) s[p] = ItemsOf(c, p);
  return s;
}

// A rewrite an untouched OK makes on purpose: in `window`, the bits `mask` of every item of `param` may
// change, for `reason`.
struct tS_Rewrite {
  const char* window;
  t_param param;
  uint32_t mask;
  const char* reason;
};

inline const std::vector<tS_Rewrite>& Rewrites() {
  static const std::vector<tS_Rewrite> list = {
      {"Ethernet Settings", flow_control_config, 0x20u,
       "K7: the software pause bit of both port bytes is cleared by every OK, as every save of the image clears "
       "it in the first byte (EthernetSettingsHelper::DisableSWPauseBIT): the adapter must never start with "
       "software pause on, and the window never offers it"},
      {"Power Saving/Standby", idle_enabled, 0xFFFFu,
       "K7: a K7 adapter keeps idle on (1) after 60 s whatever is stored; the page shows no control for either"},
      {"Power Saving/Standby", plsched_backoff_time_until_idle, 0xFFFFu, "K7: see idle_enabled"},
      {"Capabilities and Modes", board_options2, 0x0080u,
       "K7: the backup CCo is disabled (bit 7 set) while the AC node type is not AUTOMATIC, a configuration the "
       "firmware refuses; the window says so in a warning as it opens"},
  };
  return list;
}

// What differs between two snapshots, but for the window's listed rewrites; one line per parameter.
inline std::string Differences(const char* window, const Snapshot& before, const Snapshot& after) {
  std::ostringstream out;
  for (const auto& b : before) {
    const auto a = after.find(b.first);
    const Items now = a == after.end() ? Items() : a->second;
    if (now == b.second) continue;
    uint32_t allowed = 0;
    for (const tS_Rewrite& r : Rewrites())
      if (r.param == b.first && std::string(r.window) == window) allowed |= r.mask;
    bool listed = allowed != 0 && now.size() == b.second.size();
    for (size_t i = 0; listed && i < now.size(); ++i) listed = ((now[i] ^ b.second[i]) & ~allowed) == 0;
    if (listed) continue;
    out << "parameter " << b.first << ":";
    for (size_t i = 0; i < b.second.size() && i < now.size(); ++i)
      if (now[i] != b.second[i]) out << " item " << i << " 0x" << std::hex << b.second[i] << " -> 0x" << now[i] << std::dec;
    if (now.size() != b.second.size()) out << " " << b.second.size() << " -> " << now.size() << " items";
    out << "\n";
  }
  return out.str();
}

// The boxes an untouched OK may show, and the refusals it may make, with their reasons: a window with
// nothing to edit refuses its OK, and a configuration the firmware refuses is corrected with a warning.
inline bool AllowedBox(const std::string& window, const std::string& box) {
  static const std::vector<std::pair<std::string, std::string>> allowed = {
      // The external PHY LED window refuses OK while the board declares no such LED (bit 3 of 265).
      {"External PHY Led", "Cannot save data"},
      {"Capabilities and Modes",
       "Backup CCo has been disabled due to cfg msimatch.\nIt can only be enabled if CCo selection is in mode "
       "AUTOMATIC."},
      // A stored button time that overlaps another is asked about (and answered Yes).
      {"Leds and Buttons", "Button action times are overlapped. Do you want to continue?"},
  };
  for (const auto& a : allowed)
    if (a.first == window && a.second == box) return true;
  return false;
}

}  // namespace untouched
