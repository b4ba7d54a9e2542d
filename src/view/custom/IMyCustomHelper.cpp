// The per-window helpers: the base's loads, saves and window transfers, and each helper's list.
#include "IMyCustomHelper.h"

#include <fstream>
#include <mutex>

#include "qos_utils.h"

namespace {

// Guards the one restarter shared by every helper. Restart copies it under this lock and calls the
// copy outside the lock.
std::mutex g_restarterMutex;
IMyCustomHelper::Restarter g_restarter;

// True when the file opens for binary reading, so a missing or unreadable path is refused before
// the container sees it.
bool Readable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return static_cast<bool>(file);
}

}  // namespace

// The base check accepts every path, so with it a file load is refused only by Readable or by the
// container.
bool IMyCustomHelper::IsMyFlashType(const std::string&) { return true; }

// A null container is refused and the one set before stays in place.
bool IMyCustomHelper::SetCustomParamContainer(CustomParamContainer* container) {
  if (!container) return false;
  m_container = container;
  return true;
}

// A null window is refused and the one set before stays in place.
bool IMyCustomHelper::SetWnd(CustomWndImpl* wnd) {
  if (!wnd) return false;
  m_wnd = wnd;
  return true;
}

// False without a container. Because AddParam returns true for a parameter already in the list,
// helpers can share parameters.
bool IMyCustomHelper::AddParamToContainer(const t_param& param) { return m_container && m_container->AddParam(param); }

// Every parameter is tried, but the result is only the last add's: an earlier failure is not
// reported when the last add succeeds, and an empty list gives false.
bool IMyCustomHelper::AddAll(const std::vector<t_param>& params) {
  bool result = false;
  for (const t_param& p : params) result = AddParamToContainer(p);
  return result;
}

// The helper's list is added only when Load returns true, and the result is IsInit, not Load's
// answer. Example: the container holds a TVK image and LoadFromBin is called; Load refuses the
// other source, so no parameters are added, yet the call returns true. A second load from the same
// source adds this helper's list to the image already loaded.
bool IMyCustomHelper::LoadFromFile(const tE_dataSource& source, const std::string& path) {
  if (!m_container) return false;
  if (!Readable(path) || !IsMyFlashType(path)) return false;
  if (m_container->Load(source, path)) AddParamsToContainer();
  return m_container->IsInit();
}

// Each file source maps to its own source number: TVK 0, parameter-configuration 1, full flash 2.
bool IMyCustomHelper::LoadFromTVK(const std::string& path) { return LoadFromFile(DATA_SOURCE_TVK, path); }
bool IMyCustomHelper::LoadFromBin(const std::string& path) { return LoadFromFile(DATA_SOURCE_PARAMCONFIG, path); }
bool IMyCustomHelper::LoadFromCastelor(const std::string& path) { return LoadFromFile(DATA_SOURCE_FULL_FLASH, path); }

// The size is cut to its low 16 bits before Load, so 0x10004 bytes reach the container as 4. As
// with file loads, the result is IsInit, not Load's answer.
bool IMyCustomHelper::LoadFromL2(const uint8_t* buffer, uint32_t size, const engine_app::tS_ChipInfo& chip) {
  if (!m_container) return false;
  if (m_container->Load(DATA_SOURCE_ADAPTER, buffer, size & 0xFFFFu, chip)) AddParamsToContainer();
  return m_container->IsInit();
}

// The window is not filled when the image's revision is missing from the registry, so controls
// never show a layout that is not supported.
bool IMyCustomHelper::UpdateView() {
  if (!m_container || !m_wnd || !m_container->IsFlashSVNRevisionSupported()) return false;
  return m_wnd->UpdateUI(m_container);
}

// Only moves the window's controls into the container, where the window's false refuses the save;
// nothing reaches a file or the adapter here.
bool IMyCustomHelper::Save() {
  if (!m_container || !m_container->IsInit() || !m_wnd) return false;
  return m_wnd->GetUIValues(m_container);
}

// Writes only this helper's script list, in its order. Unlike the whole-list save, this leaves the
// count of changes as it was.
bool IMyCustomHelper::SaveToScript(const std::string& path, std::string* why) {
  if (!m_container || !m_container->IsInit()) {
    if (why) *why = "no data is loaded";
    return false;
  }
  std::vector<t_param> params;
  GetParams(params);
  return m_container->SaveContentToXML(path, params, why);
}

// Any reason ApplyXML gives for refusing the script is dropped here.
bool IMyCustomHelper::LoadFromScript(const std::string& path) {
  if (!m_container || !m_container->IsInit() || !Readable(path)) return false;
  return m_container->ApplyXML(path);
}

// For the adapter source the path is not used; SaveToL2 passes an empty one.
bool IMyCustomHelper::SaveToSource(const tE_dataSource& source, const std::string& path) {
  if (!m_container || !m_container->IsInit()) return false;
  return m_container->SaveContent(source, path);
}

bool IMyCustomHelper::SaveToTVK(const std::string& path) { return SaveToSource(DATA_SOURCE_TVK, path); }
bool IMyCustomHelper::SaveToBin(const std::string& path) { return SaveToSource(DATA_SOURCE_PARAMCONFIG, path); }
bool IMyCustomHelper::SaveToL2() { return SaveToSource(DATA_SOURCE_ADAPTER, std::string()); }

// Replaces the restarter for every helper; an empty function removes it.
void IMyCustomHelper::SetRestarter(Restarter restarter) {
  std::lock_guard<std::mutex> lock(g_restarterMutex);
  g_restarter = std::move(restarter);
}

// Calling the copy outside the lock lets a slow restart run without holding the mutex, and lets
// the restarter call SetRestarter itself. False when no restarter is set.
bool IMyCustomHelper::Restart() {
  Restarter restarter;
  {
    std::lock_guard<std::mutex> lock(g_restarterMutex);
    restarter = g_restarter;
  }
  return restarter && restarter();
}

// --- the helpers' lists

namespace {

// Each list names the parameters its helper adds on load and, unless the helper has a separate
// script list, writes into scripts. Lists overlap: board_options2, for example, appears in several
// of them.
const std::vector<t_param> kButtons = {
    button_control, button_options, button_input_sel, button_sc_trig_time_set, button_gen_encryp_key_fr_trig_time_set,
    button_stdby_trig_time_set, button_gpio_map, board_options2, led_control, led_options, led_timing, led_timing_2,
    led_timing_3, led_output_sel, led_qty_threshold, led_qty_threshold2, led_qty_output_sel, led_qty_output_sel_2,
    led_gpio_map, avlnmgr_uke_control, led_new_qty_threshold1, led_new_qty_threshold2, led_ctrl_power_aon,
    led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon, led_qty_threshold3, led_timing_4, led_qty_output_sel2,
    led_fr_ind_configured, led_nmk_ind_configured, led_dimming, led_period_noconnect_ind, led_ctrl_poweronfr_aon};
const std::vector<t_param> kCapsModes = {tonemapboss_tx_mode, tonemapboss_hpav_version, board_options, board_options2,
                                         pbo_tx_op_mode, pbo_tx_min, pbo_tx_max, tonemapboss_phyrate_report_mode,
                                         cenelec_regulation_options, disable_dak};
const std::vector<t_param> kEthernet = {flow_control_config, mdio_slave_conf, haleth_enet_core_0_config, board_options,
                                        linkspeed_limit, max_eth_frame_len_eth0, max_eth_frame_len_eth1};
// The frame lengths are not written into scripts.
const std::vector<t_param> kEthernetScript = {flow_control_config, mdio_slave_conf, haleth_enet_core_0_config,
                                              board_options, linkspeed_limit};
const std::vector<t_param> kExtPhyLed = {board_options2, led_options2};
const std::vector<t_param> kHardware = {board_options, board_options2, powermgr_standby_control,
                                        beaconmgr_default_offset_50hz, beaconmgr_default_offset_60hz,
                                        afci_start_forbidden, afci_end_forbidden, plc_max_burst_128,
                                        afci_zc_pos_correction};
const std::vector<t_param> kIGMP = {igmpsnoop_dump_unknown, bridgefw_igmp_snooping, igmp_override_gmi,
                                    igmpsnoop_robustness_variable};
const std::vector<t_param> kNetIsolation = {isolation_level, isolation_level_manufacturer, nni_sinr_thr,
                                            mod_preamble_seed, nni_ctrl, scramble_key};
const std::vector<t_param> kPowerSaving = {idle_enabled, plsched_backoff_time_until_idle, powermgr_standby_timeout,
                                           powermgr_standby_control, power_save_awake_window, power_save_period,
                                           power_save_policy, power_save_policy_timeout, board_options2, led_options2,
                                           board_options3, avs_overheat_thr_up_c, avs_overheat_thr_down_c,
                                           powersave_temperature_pss};
const std::vector<t_param> kQoS = {connectionmgr_connection_data, classifier_rules_src_dst_mac, classifier_rules_vlan,
                                   classifier_rules_ip_tos_prot, classifier_rules_ip_dst_src_addr,
                                   classifier_rules_udp_tcp_port, classifier_forced_const_priority_rule,
                                   classifier_rules_matching_order, connectionmgr_connection_data_manufacturer,
                                   connectionmgr_connection_data_user, connectionmgr_connection_data_manufacturer_1,
                                   connectionmgr_connection_data_manufacturer_2};
const std::vector<t_param> kUserManufacID = {
    statinfo_manufacturer_sta_hfid, statinfo_manufacturer_avln_hfid, statinfo_user_sta_hfid, statinfo_user_avln_hfid,
    odm_private_string, plconfig_manufacturer_dak_1, plconfig_manufacturer_dak_2, plconfig_manufacturer_dak_3,
    plconfig_manufacturer_dak_4, plconfig_manufacturer_nmk, plconfig_user_nmk, plconfig_manufacturer_nid,
    plconfig_user_nid};
const std::vector<t_param> kUserSettings = {user_options, user_options_manufacturer};
const std::vector<t_param> kWeakSister = {weak_syster_low_thr, weak_syster_avg_thr};
const std::vector<t_param> kTR069Master = {tr069_configuration};

}  // namespace

// Generates both constructors, with no window or with a window, for helpers whose script list is
// the same as their load list.
#define CORVANTA_LIST_HELPER_CTORS(Name, List)                                \
  Name::Name() : ListCustomHelper(nullptr, List) {}                           \
  Name::Name(CustomWndImpl* wnd) : ListCustomHelper(wnd, List) {}

CORVANTA_LIST_HELPER_CTORS(ButtonsHelper, kButtons)
CORVANTA_LIST_HELPER_CTORS(CapsModesHelper, kCapsModes)
CORVANTA_LIST_HELPER_CTORS(ExtPhyLedHelper, kExtPhyLed)
CORVANTA_LIST_HELPER_CTORS(HardwareSettingsHelper, kHardware)
CORVANTA_LIST_HELPER_CTORS(IGMPHelper, kIGMP)
CORVANTA_LIST_HELPER_CTORS(NetIsolationHelper, kNetIsolation)
CORVANTA_LIST_HELPER_CTORS(PowerSavingHelper, kPowerSaving)
CORVANTA_LIST_HELPER_CTORS(UserManufacIDHelper, kUserManufacID)
CORVANTA_LIST_HELPER_CTORS(UserSettingsHelper, kUserSettings)
CORVANTA_LIST_HELPER_CTORS(WeakSisterHelper, kWeakSister)
CORVANTA_LIST_HELPER_CTORS(TR069MasterCFGHelper, kTR069Master)
CORVANTA_LIST_HELPER_CTORS(QoSCustomHelper, kQoS)

#undef CORVANTA_LIST_HELPER_CTORS

EthernetSettingsHelper::EthernetSettingsHelper() : ListCustomHelper(nullptr, kEthernet, kEthernetScript) {}
// Ethernet passes a separate script list, so loads add the two frame-length parameters while
// scripts leave them out.
EthernetSettingsHelper::EthernetSettingsHelper(CustomWndImpl* wnd) : ListCustomHelper(wnd, kEthernet, kEthernetScript) {}

// Clears bit 0x20 of the first byte of flow_control_config, keeping the second byte. Example:
// {0x25, 0x01} is written as {0x05, 0x01}. The result is false only without a container, without a
// value, or with an empty value; the setter's own result is not checked.
bool EthernetSettingsHelper::DisableSWPauseBIT() {
  CustomParamContainer* c = GetCustomParamContainer();
  std::vector<uint8_t> bytes;
  if (!c || !c->GetParamValue(flow_control_config, bytes) || bytes.empty()) return false;
  // When the bit is already clear nothing is written, so no change is counted.
  if (bytes[0] & 0x20) {
    // A one-item parameter (K3 and K4 images) has no second byte: the list setter keeps only the
    // first, so nothing is read past what the image gave.
    const uint8_t second = bytes.size() > 1 ? bytes[1] : 0;
    c->SetParamValue(flow_control_config, std::vector<uint8_t>{static_cast<uint8_t>(bytes[0] & ~0x20), second});
  }
  return true;
}

// --- QoS

bool QoSCustomHelper::GetParamInfo(engine_app::tS_QoSConnectionDataParamInfo& user,
                                   engine_app::tS_QoSConnectionDataParamInfo& manufacturer) {
  // The channel, revision and a false split flag are filled into both infos first, so they are set
  // even when the channel gives false.
  CustomParamContainer* c = GetCustomParamContainer();
  if (!c) return false;
  const t_param_channel channel = c->GetFlashChannel();
  for (engine_app::tS_QoSConnectionDataParamInfo* info : {&user, &manufacturer}) {
    info->channel = channel;
    info->svnRevision = c->GetFlashSVNRev();
    info->split = false;
  }
  switch (channel) {
    case PARAM_CHANNEL_K3:
    case PARAM_CHANNEL_K4_TR069:
      GetConnectionDataParamInfoPENSA(user, manufacturer);
      return true;
    case PARAM_CHANNEL_K7:
      GetConnectionDataParamInfoVYRA(user, manufacturer);
      return true;
    // Any other channel, including the one returned without an image, has no connection-data
    // layout and gives false.
    default:
      return false;
  }
}

// Takes the first layout the image supports: separate user and manufacturer parameters; a
// manufacturer split over two parameters, the only case that sets split; otherwise one shared
// parameter for both. When first equals second, a single parameter is meant.
void QoSCustomHelper::GetConnectionDataParamInfoPENSA(engine_app::tS_QoSConnectionDataParamInfo& user,
                                                      engine_app::tS_QoSConnectionDataParamInfo& manufacturer) {
  CustomParamContainer* c = GetCustomParamContainer();
  auto supported = [c](t_param p) { return c->IsParamSupportedInTheFlash(p); };
  if (supported(connectionmgr_connection_data_manufacturer) && supported(connectionmgr_connection_data_user)) {
    user.first = user.second = connectionmgr_connection_data_user;
    manufacturer.first = manufacturer.second = connectionmgr_connection_data_manufacturer;
  } else if (supported(connectionmgr_connection_data_manufacturer_1) &&
             supported(connectionmgr_connection_data_manufacturer_2) && supported(connectionmgr_connection_data_user)) {
    user.first = user.second = connectionmgr_connection_data_user;
    manufacturer.split = true;
    manufacturer.first = connectionmgr_connection_data_manufacturer_1;
    manufacturer.second = connectionmgr_connection_data_manufacturer_2;
  } else {
    user.first = user.second = connectionmgr_connection_data;
    manufacturer.first = manufacturer.second = connectionmgr_connection_data;
  }
}

// The user parameter is taken without checking support. The manufacturer falls back to that same
// user parameter when its own is not supported, so both infos can name one parameter.
void QoSCustomHelper::GetConnectionDataParamInfoVYRA(engine_app::tS_QoSConnectionDataParamInfo& user,
                                                     engine_app::tS_QoSConnectionDataParamInfo& manufacturer) {
  CustomParamContainer* c = GetCustomParamContainer();
  user.first = user.second = connectionmgr_connection_data_user;
  const t_param m = c->IsParamSupportedInTheFlash(connectionmgr_connection_data_manufacturer)
                        ? connectionmgr_connection_data_manufacturer
                        : connectionmgr_connection_data_user;
  manufacturer.first = manufacturer.second = m;
}

// False when the channel has no layout. The first failing check stops the rest.
bool QoSCustomHelper::ConsistencyCheck() {
  engine_app::tS_QoSConnectionDataParamInfo user, manufacturer;
  if (!GetParamInfo(user, manufacturer)) return false;
  CustomParamContainer* c = GetCustomParamContainer();
  // When both infos name one unsplit parameter, each check runs once on it rather than twice.
  if (!user.split && !manufacturer.split && user.first == manufacturer.first)
    return qos_utils::CheckQoSRulesMatchRuleLevels(c, user.first, user) &&
           qos_utils::CheckMCastRulesAreUnique(c, user.first, user);
  // Otherwise the rule-level checks run for user and then manufacturer, before either uniqueness
  // check.
  if (!qos_utils::CheckQoSRulesMatchRuleLevels(c, user.first, user)) return false;
  if (!qos_utils::CheckQoSRulesMatchRuleLevels(c, manufacturer.first, manufacturer)) return false;
  if (!qos_utils::CheckMCastRulesAreUnique(c, user.first, user)) return false;
  return qos_utils::CheckMCastRulesAreUnique(c, manufacturer.first, manufacturer);
}
