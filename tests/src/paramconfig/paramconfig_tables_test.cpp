// The K3 and K4 descriptor tables as registered: identifiers, revisions, per-revision counts
// and ends, and the documented lookups (flash index, count, size, offset) of each table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "paramconfig_tables.h"

namespace {

// Short aliases used in every table and call below.
constexpr t_param_channel K3 = PARAM_CHANNEL_K3;
constexpr t_param_channel K4 = PARAM_CHANNEL_K4_TR069;

// --- t_param

TEST(ParamconfigTParamTest, HasItsNamesValuesAndGaps) {
  // The 373 values from 0 to 372, minus the 8 gaps listed below, give the 365 names.
  ASSERT_EQ(kParamNameCount, 365u);
  std::set<int> values;
  std::set<std::string> names;
  for (const auto& e : kParamNames) {
    values.insert(e.value);
    names.insert(e.name);
  }
  // 365 entries and 365 distinct names mean that no name appears twice.
  EXPECT_EQ(names.size(), 365u);
  std::vector<int> gaps;
  // Collects every value from 0 to 372 that no entry uses.
  for (int v = 0; v <= 372; ++v) {
    if (values.count(v) == 0) gaps.push_back(v);
  }
  EXPECT_EQ(gaps, (std::vector<int>{134, 198, 199, 200, 201, 203, 204, 245}));
  // The largest value is 372, so the scan above covers the whole range.
  EXPECT_EQ(*values.rbegin(), 372);
  // A sample across the range, including the mixed-case firmware names.
  EXPECT_EQ(bridgefw_igmp_snooping, 0);
  EXPECT_EQ(uart1, 99);
  EXPECT_EQ(nnm_eval_period, 133);
  EXPECT_EQ(nnm_power_bo_step_time, 135);
  EXPECT_EQ(manufacturerOUI, 149);
  EXPECT_EQ(dns2_server_address, 197);
  EXPECT_EQ(isolation_level, 202);
  EXPECT_EQ(plconfig_alternate_mgmt_oui, 205);
  EXPECT_EQ(power_save_removed_duration, 244);
  EXPECT_EQ(haleth_enet_core_0_config, 246);
  EXPECT_EQ(enableCWMP, 252);
  EXPECT_EQ(dummy6, 119);
  EXPECT_EQ(dummy8, 299);
  EXPECT_EQ(led_period_noconnect_ind, 372);
  // The first and last entries hold the lowest and highest values, 0 and 372.
  EXPECT_STREQ(kParamNames[0].name, "bridgefw_igmp_snooping");
  EXPECT_STREQ(kParamNames[364].name, "led_period_noconnect_ind");
}

// --- revisions per family

TEST(ParamconfigRevisionsTest, FifteenK3AndFourteenK4RevisionsLatest34061) {
  // Comparing whole vectors checks both the members and their ascending order.
  const std::vector<unsigned> k3 = {32596, 33246, 33608, 33832, 33843, 33896, 33914, 33987,
                                    33994, 34017, 34019, 34022, 34029, 34030, 34061};
  // K4 starts at 33394, which K3 lacks. K3's first two revisions have no K4 counterpart, and the
  // families share every revision from 33608 on.
  const std::vector<unsigned> k4 = {33394, 33608, 33832, 33843, 33896, 33914, 33987,
                                    33994, 34017, 34019, 34022, 34029, 34030, 34061};
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(K3), k3);
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(K4), k4);
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(K3), 34061u);
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(K4), 34061u);
  // Each family has exactly one table per supported revision.
  EXPECT_EQ(kParamconfigTablesK3.size(), 15u);
  EXPECT_EQ(kParamconfigTablesK4.size(), 14u);
}

TEST(ParamconfigRevisionsTest, K7RevisionsOnceTheirTablesAreThere) {
  // GTEST_SKIP ends the test as skipped when no K7 tables exist, so none of the counts below are
  // checked then.
  if (kParamconfigTablesK7.empty()) GTEST_SKIP() << "no K7 tables generated";
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K7).size(), 79u);
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K7), 14017u);
  // Rows of every family together.
  std::size_t rows = 0;
  for (const auto& t : kParamconfigTablesK3) rows += t.expectedCount;
  for (const auto& t : kParamconfigTablesK4) rows += t.expectedCount;
  for (const auto& t : kParamconfigTablesK7) rows += t.expectedCount;
  // The K3 and K4 counts in kRevisionSizes add up to 2332 and 1591, which leaves 10228 rows for
  // the K7 tables.
  EXPECT_EQ(rows, 14151u);
}

// Parameter count and end offset (first byte behind the last value) of every revision.
struct RevisionSize {
  t_param_channel channel;
  unsigned svn;
  std::size_t count;
  unsigned end;
};

// One entry per K3 and K4 revision, ordered by family and then by revision; K7 is not listed.
// Counts do not grow steadily: K3 33832 drops to 138 values while its end rises to 3866, and
// several later K3 revisions alternate between 156 and 163.
const RevisionSize kRevisionSizes[] = {
    RevisionSize{K3, 32596, 148, 3011}, RevisionSize{K3, 33246, 151, 3014},
                      RevisionSize{K3, 33608, 154, 3017}, RevisionSize{K3, 33832, 138, 3866},
                      RevisionSize{K3, 33843, 153, 3915}, RevisionSize{K3, 33896, 155, 3923},
                      RevisionSize{K3, 33914, 156, 3923}, RevisionSize{K3, 33987, 156, 3923},
                      RevisionSize{K3, 33994, 163, 3931}, RevisionSize{K3, 34017, 156, 3923},
                      RevisionSize{K3, 34019, 163, 3931}, RevisionSize{K3, 34022, 156, 3923},
                      RevisionSize{K3, 34029, 156, 3923}, RevisionSize{K3, 34030, 163, 3931},
                      RevisionSize{K3, 34061, 164, 3932}, RevisionSize{K4, 33394, 102, 7298},
                      RevisionSize{K4, 33608, 115, 8093}, RevisionSize{K4, 33832, 115, 8093},
                      RevisionSize{K4, 33843, 115, 8093}, RevisionSize{K4, 33896, 115, 8093},
                      RevisionSize{K4, 33914, 115, 8093}, RevisionSize{K4, 33987, 115, 8093},
                      RevisionSize{K4, 33994, 115, 8093}, RevisionSize{K4, 34017, 114, 8092},
                      RevisionSize{K4, 34019, 114, 8092}, RevisionSize{K4, 34022, 114, 8092},
                      RevisionSize{K4, 34029, 114, 8092}, RevisionSize{K4, 34030, 114, 8092},
                      RevisionSize{K4, 34061, 114, 8092}};

// Unlike the invariants test, this one also requires each flash index to equal its list position.
TEST(ParamconfigRevisionSizeTest, EveryRevisionHasItsStatedCountAndEnd) {
  for (const RevisionSize& r : kRevisionSizes) {
    SCOPED_TRACE("channel " + std::to_string(r.channel) + " revision " + std::to_string(r.svn));
    const std::vector<t_param> params = ParamDescriptorLibGetParamOrderedByFlashIndex(r.channel, r.svn);
    ASSERT_EQ(params.size(), r.count);
    // The end is the largest endOffset over all values, so it does not depend on the order in
    // which the values are visited.
    unsigned end = 0;
    for (std::size_t i = 0; i < params.size(); ++i) {
      t_ParamDescriptorAttributes d;
      ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(r.channel, params[i], r.svn, d));
      EXPECT_EQ(d.flashIndex, i);  // flash indexes are exactly 0 .. n-1
      end = std::max(end, d.endOffset());
    }
    EXPECT_EQ(end, r.end);
  }
}

// --- documented lookups

// flash < 0: the lookup must fail.
struct Lookup {
  t_param_channel channel;
  t_param param;
  unsigned svn;
  // Signed, so that -1 can mark a lookup expected to fail.
  int flash;
  // The expected element count, element size and offset, checked only when flash is not negative.
  unsigned count;
  unsigned size;
  unsigned offset;
};

// Builds a failing-lookup entry. Only channel, parameter and revision matter; ExpectLookup ignores
// the zero fields.
Lookup Absent(t_param_channel channel, t_param param, unsigned svn) { return {channel, param, svn, -1, 0, 0, 0}; }

// Same search as in the invariants test. Each copy sits in its own file's anonymous namespace, so
// the two do not clash at link time.
const char* NameOf(t_param p) {
  for (const auto& e : kParamNames) {
    if (e.value == p) return e.name;
  }
  return "";
}

// For a failing entry, requires false and an untouched output. Otherwise requires every attribute
// to match, including the name derived from the parameter's value and an empty name2.
void ExpectLookup(const Lookup& l) {
  SCOPED_TRACE("channel " + std::to_string(l.channel) + " " + NameOf(l.param) + " revision " + std::to_string(l.svn));
  t_ParamDescriptorAttributes d;
  // A sentinel name shows whether a failed lookup wrote into d.
  d.name = "untouched";
  const bool found = ParamDescriptorLibGetParamAttribs(l.channel, l.param, l.svn, d);
  if (l.flash < 0) {
    EXPECT_FALSE(found);
    EXPECT_EQ(d.name, "untouched");
    return;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(d.channel, l.channel);
  EXPECT_EQ(d.name, NameOf(l.param));
  EXPECT_TRUE(d.name2.empty());
  EXPECT_EQ(d.flashIndex, l.flash);
  EXPECT_EQ(d.elementCount, l.count);
  EXPECT_EQ(d.elementSize, static_cast<int>(l.size));
  EXPECT_EQ(d.offset, l.offset);
}

// K3 lookups from 32596 to 33896. The offset ranks follow the exchange rule:
// bridgefw_igmp_snooping sits at 16, bridgefw_loop_filter at 17 and uart1 at 18, so uart1 has rank
// 2 and flash index 112, while the value at 2922 gets flash index 2. One parameter can move
// between revisions; for example, connectionmgr_connection_data_user sits at 897 in 33832 and at
// 1324 in 33914.
const Lookup kK3GroupLookups[] = {
    // revisions 32596, 33246, 33608
    Absent(K3, isolation_level, 32596), Absent(K3, isolation_level, 33246), {K3, isolation_level, 33608, 151, 1, 1, 3014},
    Absent(K3, igmp_override_gmi, 32596), {K3, igmp_override_gmi, 33246, 148, 1, 1, 3011},
    {K3, uart1, 32596, 112, 1, 1, 18}, {K3, uart2, 33246, 113, 1, 1, 19},
    {K3, powermgr_standby_input, 32596, 2, 1, 1, 2922}, {K3, powermgr_standby_input, 33608, 2, 1, 1, 2922},
    {K3, idle_enabled, 33246, 3, 1, 2, 2923}, {K3, plconfig_manufacturer_dak_1, 33608, 12, 1, 4, 51},
    {K3, dsp_lb_tdmult_factor, 32596, 17, 1, 2, 73}, {K3, tonemapboss_lb_amap, 33608, 20, 145, 4, 81},
    {K3, connectionmgr_connection_data, 32596, 70, 1300, 1, 1324},
    // revision 33832
    Absent(K3, mac_address_pci, 33832), Absent(K3, tonemapboss_hb_amap, 33832), Absent(K3, igc_hp_threshold, 33832),
    Absent(K3, nnm_enable, 33832), {K3, dummy1, 33832, 16, 1, 1, 67}, {K3, tonemapboss_lb_amap, 33832, 20, 145, 4, 72},
    {K3, connectionmgr_connection_data_user, 33832, 70, 1300, 1, 897},
    {K3, connectionmgr_connection_data_manufacturer, 33832, 129, 1300, 1, 2545},
    {K3, led_qty_threshold, 33832, 2, 1, 4, 2513}, {K3, led_qty_output_sel, 33832, 3, 1, 4, 2517},
    {K3, uart1, 33832, 112, 1, 1, 18}, {K3, uart2, 33832, 113, 1, 1, 19},
    {K3, dynamic_notches_signal_to_noise_floor_threshold, 33832, 137, 14, 1, 3852},
    {K3, prod_test, 33832, 67, 1, 1, 892},
    // revisions 33843 and 33896
    Absent(K3, led_new_qty_threshold1, 33843), {K3, led_new_qty_threshold1, 33896, 153, 1, 4, 3915},
    {K3, dummy17, 33843, 59, 29, 1, 758}, {K3, connectionmgr_connection_data_manufacturer_2, 33896, 61, 400, 1, 788},
    {K3, tonemap_secs_expire_tm, 33843, 62, 1, 1, 1188}, {K3, dummy21, 33896, 121, 3, 1, 2937},
    {K3, dummy32, 33843, 143, 6, 1, 2996}, {K3, led_control, 33896, 122, 1, 4, 2940},
    {K3, upgrades_managed, 33843, 144, 1, 1, 3002}, {K3, button_gen_encryp_key_fr_trig_time_set, 33843, 2, 1, 2, 2925},
    {K3, button_stdby_trig_time_set, 33896, 3, 1, 2, 2927}, {K3, uart1, 33896, 112, 1, 1, 18},
    Absent(K3, connectionmgr_connection_data_manufacturer, 33843),
    Absent(K3, connectionmgr_connection_data_manufacturer, 33896), Absent(K3, connectionmgr_connection_data, 33896),
};

// K3 lookups from 33914 to 34061. Parameters can disappear and return: hpgp_behavior exists in
// 33994, is absent in 34017 and 34022, and exists again in 34019. The entry for 33950, a revision
// between supported ones, shows that an unsupported revision fails outright. Some parameters keep
// their slot across revisions, such as connectionmgr_connection_data_manufacturer_1 at flash 153,
// offset 3015 in 33914 and 34022, while others move, such as the same parameter at flash 160,
// offset 3023 in 33994.
const Lookup kK3LaterLookups[] = {
    // revision 33914, the reference of the later revisions
    {K3, bridgefw_igmp_snooping, 33914, 0, 1, 1, 16}, {K3, led_new_qty_threshold2, 33914, 155, 1, 4, 3919},
    {K3, uart1, 33914, 112, 1, 1, 18}, {K3, uart2, 33914, 113, 1, 1, 19},
    {K3, button_gen_encryp_key_fr_trig_time_set, 33914, 2, 1, 2, 2925},
    {K3, button_stdby_trig_time_set, 33914, 3, 1, 2, 2927},
    {K3, connectionmgr_connection_data_user, 33914, 70, 1300, 1, 1324}, {K3, nbi_detection_enable, 33914, 71, 1, 1, 2624},
    {K3, tonemapboss_lb_amap, 33914, 20, 145, 4, 72}, {K3, dummy4, 33914, 21, 1, 1, 652},
    {K3, dummy2, 33914, 18, 1, 1, 70}, Absent(K3, upgrades_managed_manufacturer, 33914),
    {K3, dummy31, 33914, 143, 1, 1, 2995}, Absent(K3, disable_dak, 33914), {K3, upgrades_managed, 33914, 145, 1, 1, 3002},
    // 33987
    {K3, uart1, 33987, 112, 1, 1, 18}, {K3, button_gen_encryp_key_fr_trig_time_set, 33987, 2, 1, 2, 2925},
    {K3, led_new_qty_threshold2, 33987, 155, 1, 4, 3919}, {K3, dummy2, 33987, 18, 1, 1, 70},
    Absent(K3, upgrades_managed_manufacturer, 33987), Absent(K3, disable_dak, 33987), Absent(K3, hpgp_behavior, 33987),
    Absent(K3, uart1, 33950),
    // 33994
    {K3, hpgp_behavior, 33994, 153, 1, 1, 3015}, Absent(K3, hpgp_behavior, 33914), Absent(K3, hpgp_behavior, 34017),
    {K3, uart_gen_baudrate, 33994, 159, 1, 2, 3021},
    {K3, connectionmgr_connection_data_manufacturer_1, 33994, 160, 900, 1, 3023},
    {K3, connectionmgr_connection_data_manufacturer_1, 33914, 153, 900, 1, 3015},
    {K3, led_new_qty_threshold2, 33994, 162, 1, 4, 3927}, {K3, uart1, 33994, 112, 1, 1, 18},
    {K3, button_gen_encryp_key_fr_trig_time_set, 33994, 2, 1, 2, 2925}, {K3, upgrades_managed, 33994, 145, 1, 1, 3002},
    // 34017
    {K3, upgrades_managed_manufacturer, 34017, 18, 1, 1, 70}, Absent(K3, upgrades_managed_manufacturer, 33994),
    Absent(K3, dummy2, 34017), {K3, led_new_qty_threshold2, 34017, 155, 1, 4, 3919}, {K3, uart1, 34017, 112, 1, 1, 18},
    {K3, upgrades_managed, 34017, 145, 1, 1, 3002},
    // 34019
    {K3, upgrades_managed_manufacturer, 34019, 18, 1, 1, 70}, Absent(K3, dummy2, 34019),
    {K3, hpgp_behavior, 34019, 153, 1, 1, 3015}, {K3, uart_gen_baudrate, 34019, 159, 1, 2, 3021},
    {K3, connectionmgr_connection_data_manufacturer_1, 34019, 160, 900, 1, 3023},
    {K3, led_new_qty_threshold2, 34019, 162, 1, 4, 3927}, {K3, uart2, 34019, 113, 1, 1, 19},
    {K3, button_gen_encryp_key_fr_trig_time_set, 34019, 2, 1, 2, 2925},
    // 34022
    {K3, upgrades_managed_manufacturer, 34022, 18, 1, 1, 70}, Absent(K3, dummy2, 34022), {K3, dummy1, 34022, 16, 1, 1, 67},
    {K3, dummy3, 34022, 19, 1, 1, 71}, Absent(K3, hpgp_behavior, 34022), {K3, led_new_qty_threshold2, 34022, 155, 1, 4, 3919},
    {K3, connectionmgr_connection_data_manufacturer_1, 34022, 153, 900, 1, 3015}, {K3, uart2, 34022, 113, 1, 1, 19},
    {K3, button_stdby_trig_time_set, 34022, 3, 1, 2, 2927}, {K3, uart1, 34022, 112, 1, 1, 18},
    // 34029
    {K3, upgrades_managed_manufacturer, 34029, 18, 1, 1, 70}, {K3, disable_dak, 34029, 143, 1, 1, 2995},
    Absent(K3, dummy2, 34029), Absent(K3, dummy31, 34029), {K3, uart1, 34029, 112, 1, 1, 18},
    {K3, button_gen_encryp_key_fr_trig_time_set, 34029, 2, 1, 2, 2925}, {K3, led_new_qty_threshold2, 34029, 155, 1, 4, 3919},
    // 34030
    {K3, hpgp_behavior, 34030, 153, 1, 1, 3015}, {K3, uart_gen_baudrate, 34030, 159, 1, 2, 3021},
    {K3, connectionmgr_connection_data_manufacturer_1, 34030, 160, 900, 1, 3023},
    {K3, isolation_level, 34030, 152, 1, 1, 3014}, {K3, isolation_level, 33914, 152, 1, 1, 3014},
    {K3, upgrades_managed_manufacturer, 34030, 18, 1, 1, 70}, {K3, disable_dak, 34030, 143, 1, 1, 2995},
    Absent(K3, dummy2, 34030), Absent(K3, dummy31, 34030), {K3, uart1, 34030, 112, 1, 1, 18},
    {K3, led_new_qty_threshold2, 34030, 162, 1, 4, 3927},
    // 34061
    {K3, dynamicpwrctrl_tx_pga_attenuation_adjustment, 34061, 163, 1, 1, 3931},
    Absent(K3, dynamicpwrctrl_tx_pga_attenuation_adjustment, 34030),
    Absent(K4, dynamicpwrctrl_tx_pga_attenuation_adjustment, 34061),
    {K3, led_new_qty_threshold2, 34061, 162, 1, 4, 3927}, {K3, upgrades_managed_manufacturer, 34061, 18, 1, 1, 70},
    {K3, disable_dak, 34061, 143, 1, 1, 2995}, Absent(K3, dummy2, 34061), Absent(K3, dummy31, 34061),
    {K3, hpgp_behavior, 34061, 153, 1, 1, 3015}, {K3, uart_gen_baudrate, 34061, 159, 1, 2, 3021},
    {K3, connectionmgr_connection_data_manufacturer_1, 34061, 160, 900, 1, 3023}, {K3, uart1, 34061, 112, 1, 1, 18},
    {K3, button_stdby_trig_time_set, 34061, 3, 1, 2, 2927}, Absent(K3, acs_contacted_state, 34061),
};

// K4 lookups, mixed with K3 lookups of the same parameter to show that each family has its own
// layout; prod_test, for example, is flash 52 at 3170 in K4 but flash 67 at 1319 in K3.
// manufacturer_connection_request_username at 4092 opens block B. Revisions outside the supported
// list, such as 33607, 33844, 34000 and 34062, must fail.
const Lookup kK4Lookups[] = {
    // 33608, the reference
    {K4, ssl_ignore_cn_verification, 33608, 0, 1, 1, 16}, {K4, mdio_slave_conf, 33608, 4, 1, 2, 20},
    {K4, watchdog1_timer, 33608, 5, 1, 1, 22}, {K4, uart1, 33608, 2, 1, 1, 18}, {K4, uart2, 33608, 3, 1, 1, 19},
    {K4, alias_buf, 33608, 90, 256, 1, 3735}, {K4, manufacturer_connection_request_username, 33608, 91, 256, 1, 4092},
    {K4, manufacturer_upgrades_managed, 33608, 114, 1, 1, 8092}, Absent(K3, ssl_ignore_cn_verification, 33608),
    {K4, prod_test, 33608, 52, 1, 1, 3170}, {K3, prod_test, 33608, 67, 1, 1, 1319},
    Absent(K4, ssl_ignore_cn_verification, 33607), {K3, watchdog1_timer, 33608, 5, 1, 1, 22},
    // 33394
    {K4, manufacturer_connection_request_username, 33394, 89, 256, 1, 4092}, {K4, att_save_buf_4, 33394, 101, 512, 1, 6786},
    {K4, att_save_buf_4, 33608, 103, 512, 1, 6786}, {K4, retry_min_wait_interval, 33394, 88, 1, 4, 3730},
    Absent(K4, ntp_client_enable, 33394), Absent(K4, alias_buf, 33394), {K4, ntp_client_enable, 33608, 89, 1, 1, 3734},
    Absent(K4, alias_buf2, 33394), Absent(K4, manufacturer_upgrades_managed, 33394), {K4, uart1, 33394, 2, 1, 1, 18},
    Absent(K3, uart1, 33394),
    // 33832 .. 33987
    {K4, ssl_ignore_cn_verification, 33832, 0, 1, 1, 16}, {K4, manufacturer_connection_request_username, 33832, 91, 256, 1, 4092},
    {K4, manufacturer_upgrades_managed, 33832, 114, 1, 1, 8092}, {K4, prod_test, 33832, 52, 1, 1, 3170},
    {K4, alias_buf, 33843, 90, 256, 1, 3735}, {K4, alias_buf2, 33843, 104, 512, 1, 7298}, Absent(K4, alias_buf, 33844),
    {K4, statinfo_manufacturer_sta_hfid, 33843, 98, 64, 1, 5122}, {K3, statinfo_manufacturer_sta_hfid, 33843, 65, 64, 1, 1191},
    {K4, bridgefw_loop_filter, 33896, 1, 1, 1, 17}, {K3, bridgefw_loop_filter, 33896, 1, 1, 1, 17},
    Absent(K4, bridgefw_igmp_snooping, 33896), {K3, bridgefw_igmp_snooping, 33896, 0, 1, 1, 16},
    Absent(K3, ssl_ignore_cn_verification, 33896), Absent(K4, alias_buf, 33897),
    {K4, manufacturer_upgrades_managed, 33914, 114, 1, 1, 8092}, Absent(K4, manufacturer_upgrades_managed, 33913),
    {K4, button_options, 33914, 65, 1, 2, 3333}, {K3, button_options, 33914, 108, 1, 2, 2917},
    {K4, upgrades_managed, 33914, 77, 1, 1, 3623}, Absent(K4, led_new_qty_threshold2, 33914),
    {K4, led_options, 33987, 70, 1, 4, 3343}, {K3, led_options, 33987, 124, 1, 4, 2944},
    Absent(K4, manufacturer_upgrades_managed, 33986), Absent(K4, led_new_qty_threshold2, 33987),
    // 33994 .. 34061
    {K4, upgrades_managed, 33994, 77, 1, 1, 3623}, Absent(K4, upgrades_managed, 34017), Absent(K4, upgrades_managed, 34061),
    {K4, dummy2, 34029, 77, 1, 1, 3623}, Absent(K4, dummy2, 33994), {K4, dummy2, 34017, 77, 1, 1, 3623},
    {K4, dummy2, 34030, 77, 1, 1, 3623}, {K4, manufacturer_upgrades_managed, 33994, 114, 1, 1, 8092},
    Absent(K4, manufacturer_upgrades_managed, 34061), {K4, manufacturer_connection_request_username, 34019, 91, 256, 1, 4092},
    {K4, alias_buf, 34030, 90, 256, 1, 3735}, {K4, ssl_ignore_cn_verification, 34022, 0, 1, 1, 16},
    {K4, manufacturer_retry_min_wait_interval, 34061, 113, 1, 4, 8088}, Absent(K4, uart1, 34000),
    Absent(K4, uart1, 34062), {K4, uart1, 33994, 2, 1, 1, 18}, {K3, uart1, 33994, 112, 1, 1, 18},
    Absent(K4, hpgp_behavior, 33994), {K4, manufacturer_connection_request_password, 34061, 35, 256, 1, 1996},
};

// The lookup tables are split into three tests, so a failure points to a group of revisions.
TEST(ParamconfigLookupTest, K3RevisionsUpTo33896) {
  for (const Lookup& l : kK3GroupLookups) ExpectLookup(l);
}

TEST(ParamconfigLookupTest, K3Revisions33914To34061) {
  for (const Lookup& l : kK3LaterLookups) ExpectLookup(l);
}

TEST(ParamconfigLookupTest, K4Revisions) {
  for (const Lookup& l : kK4Lookups) ExpectLookup(l);
}

// --- listings by flash index

TEST(ParamconfigOrderTest, K3ListsFollowTheFlashIndexExchange) {
  const auto r33914 = ParamDescriptorLibGetParamOrderedByFlashIndex(K3, 33914);
  ASSERT_EQ(r33914.size(), 156u);
  // The first five entries: 0 and 1 keep their order, and flash indexes 2 and 3 hold the two
  // button parameters, which sit high in the offset order.
  EXPECT_EQ(std::vector<t_param>(r33914.begin(), r33914.begin() + 5),
            (std::vector<t_param>{bridgefw_igmp_snooping, bridgefw_loop_filter, button_gen_encryp_key_fr_trig_time_set,
                                  button_stdby_trig_time_set, mdio_slave_conf}));
  // Entries 111 and 114 are ordinary neighbours of the two exchanged uart slots.
  EXPECT_EQ(r33914[111], plsched_backoff_time_until_idle);
  EXPECT_EQ(r33914[112], uart1);
  EXPECT_EQ(r33914[113], uart2);
  EXPECT_EQ(r33914[114], plsched_pm_backoff_min);
  EXPECT_EQ(r33914.back(), led_new_qty_threshold2);
  // 33987 lists the same parameters in the same order as 33914.
  EXPECT_EQ(ParamDescriptorLibGetParamOrderedByFlashIndex(K3, 33987), r33914);

  const auto r34061 = ParamDescriptorLibGetParamOrderedByFlashIndex(K3, 34061);
  ASSERT_EQ(r34061.size(), 164u);
  EXPECT_EQ(r34061[18], upgrades_managed_manufacturer);
  EXPECT_EQ(r34061[143], disable_dak);
  // The 11 entries from index 153 up to the end of the 164-entry list, the last being the
  // parameter added in 34061.
  EXPECT_EQ(std::vector<t_param>(r34061.begin() + 153, r34061.end()),
            (std::vector<t_param>{hpgp_behavior, hpgp_tonemapfilter_init_chest_sound_count, power_save_awake_window,
                                  power_save_period, power_save_removed_duration, uart_gen_ctrl, uart_gen_baudrate,
                                  connectionmgr_connection_data_manufacturer_1, led_new_qty_threshold1,
                                  led_new_qty_threshold2, dynamicpwrctrl_tx_pga_attenuation_adjustment}));
  // dummy2 is gone from 34061, and index 18 now holds upgrades_managed_manufacturer.
  EXPECT_EQ(std::count(r34061.begin(), r34061.end(), dummy2), 0);

  const auto r34022 = ParamDescriptorLibGetParamOrderedByFlashIndex(K3, 34022);
  ASSERT_EQ(r34022.size(), 156u);
  // At 34022, upgrades_managed_manufacturer sits at index 18, between dsp_lb_tdmult_factor and
  // dummy3.
  EXPECT_EQ(std::vector<t_param>(r34022.begin() + 17, r34022.begin() + 20),
            (std::vector<t_param>{dsp_lb_tdmult_factor, upgrades_managed_manufacturer, dummy3}));
}

TEST(ParamconfigOrderTest, K4ListsAreRegistrationOrder) {
  const auto r33394 = ParamDescriptorLibGetParamOrderedByFlashIndex(K4, 33394);
  // Size 102 puts att_save_buf_4 at index 101, the last entry.
  ASSERT_EQ(r33394.size(), 102u);
  EXPECT_EQ(r33394[89], manufacturer_connection_request_username);
  EXPECT_EQ(r33394[101], att_save_buf_4);
  const auto r33994 = ParamDescriptorLibGetParamOrderedByFlashIndex(K4, 33994);
  ASSERT_EQ(r33994.size(), 115u);
  EXPECT_EQ(r33994.front(), ssl_ignore_cn_verification);
  EXPECT_EQ(r33994.back(), manufacturer_upgrades_managed);
  // 33608 and 33994 list identical parameters in identical order.
  EXPECT_EQ(ParamDescriptorLibGetParamOrderedByFlashIndex(K4, 33608), r33994);
  const auto r34061 = ParamDescriptorLibGetParamOrderedByFlashIndex(K4, 34061);
  ASSERT_EQ(r34061.size(), 114u);
  // 34061 has one value fewer than 33994 and ends with manufacturer_retry_min_wait_interval
  // instead of manufacturer_upgrades_managed.
  EXPECT_EQ(r34061.back(), manufacturer_retry_min_wait_interval);
}

// --- sharing of equal descriptors

TEST(ParamconfigSharingTest, EqualRowsOfSeveralRevisionsShareOneDescriptor) {
  // Init runs before the registry instance is fetched, and the instance is required to be non-null
  // before any use.
  ParamDescriptorLibInit();
  const ParamDescriptorFactory* registry = ParamDescriptorFactory::builtInstance();
  ASSERT_NE(registry, nullptr);
  // Only the K4 tables hold it, always at flash index 0, offset 16.
  EXPECT_EQ(registry->getParamDescriptor(ssl_ignore_cn_verification)->ownedDescriptorCount(), 1u);
  // K3 and K4 rows are never shared: a parameter of both families owns at least two.
  EXPECT_GE(registry->getParamDescriptor(bridgefw_loop_filter)->ownedDescriptorCount(), 2u);
  // In K4 the same values at 33608 and 33914 are one object.
  const ParamDescriptor* hfid = registry->getParamDescriptor(statinfo_manufacturer_sta_hfid);
  // Equal pointers mean that both revisions resolve to the same attributes object.
  EXPECT_EQ(hfid->findParamDescriptorAttributes(33608, K4), hfid->findParamDescriptorAttributes(33914, K4));
  // A different offset (33914 vs 34061) gives a second descriptor.
  const ParamDescriptor* last = registry->getParamDescriptor(led_new_qty_threshold2);
  EXPECT_NE(last->findParamDescriptorAttributes(33914, K3), last->findParamDescriptorAttributes(34061, K3));
}

}  // namespace
