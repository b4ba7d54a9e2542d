// The K7 (Vyra) descriptor tables as registered: the 79 revisions, each revision's parameter
// count and end of values, the lookups that distinguish neighbouring layouts, revisions that
// register the same rows, and the flash-index order of the branched layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "paramconfig_tables.h"

namespace {

// Every lookup in this file goes through the K7 channel, so this short name stands for it in each
// call.
constexpr t_param_channel K7 = PARAM_CHANNEL_K7;

// Finds the registered name of a parameter by a linear search of kParamNames; the first matching
// entry wins, and an empty string comes back when no entry matches.
const char* NameOf(t_param p) {
  for (const auto& e : kParamNames) {
    if (e.value == p) return e.name;
  }
  return "";
}

// --- revisions

const std::vector<unsigned> kK7Revisions = {
    9045,  9264,  9267,  9275,  9282,  9293,  9370,  9377,  9395,  9408,  9414,  9460,  9496,  9503,
    9520,  9565,  9592,  9733,  9737,  9740,  9742,  9752,  9785,  10101, 10290, 10374, 10393, 10563,
    10584, 10774, 10807, 10875, 10951, 11037, 11143, 11165, 11175, 11235, 11257, 11296, 11319, 11340,
    11354, 11380, 11383, 11390, 11403, 11444, 11456, 11478, 11483, 11735, 11851, 12121, 12123, 12178,
    12180, 12196, 12198, 12361, 12424, 12430, 12538, 12540, 12735, 13076, 13084, 13106, 13176, 13355,
    13389, 13391, 13419, 13448, 13631, 13847, 13875, 13877, 14017};

// The hand-written list is the reference. The registry must return it element for element, so it
// must report the revisions ascending, its latest revision must be the list's last entry, and the
// generated table list must hold one K7 table per revision.
TEST(K7RevisionsTest, SeventyNineRevisionsAscendingLatest14017) {
  ASSERT_EQ(kK7Revisions.size(), 79u);
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(K7), kK7Revisions);
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(K7), 14017u);
  EXPECT_EQ(kParamconfigTablesK7.size(), 79u);
  for (const auto& t : kParamconfigTablesK7) EXPECT_EQ(t.channel, K7);
}

// The lookup supplies a position in registration order. A revision that is not registered yields
// end(), which on its own could let a comparison pass, but the sorted comparison below then fails
// for it.
TEST(K7RevisionsTest, RegistrationOrderDoesNotShowInTheSupportedList) {
  // The tables are registered with 10393 before 10374 and 13391 before 13389; the registry
  // still lists the revisions ascending.
  std::vector<unsigned> registered;
  for (const auto& t : kParamconfigTablesK7) registered.push_back(t.svn);
  const auto at = [&](unsigned svn) { return std::find(registered.begin(), registered.end(), svn); };
  EXPECT_LT(at(10393), at(10374));
  EXPECT_LT(at(13391), at(13389));
  // Sorting and comparing the whole vector catches missing revisions, extra revisions and
  // revisions registered twice; the registry call repeats the check to show that registration
  // order does not leak into its answer.
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(registered, kK7Revisions);
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(K7), kK7Revisions);
}

// K7 contributes 79 of the 108 revisions, so K3 and K4_TR069 share the other 29. The count is
// taken both from the registry and from the generated tables, so the two sources must agree.
TEST(K7RevisionsTest, RegistryHoldsOneHundredAndEightRevisionsOverAllFamilies) {
  std::size_t total = 0;
  for (t_param_channel ch : {PARAM_CHANNEL_K3, PARAM_CHANNEL_K4_TR069, PARAM_CHANNEL_K7}) {
    total += ParamDescriptorLibGetSupportedSVNRevisions(ch).size();
  }
  EXPECT_EQ(total, 108u);
  EXPECT_EQ(kParamconfigTablesK3.size() + kParamconfigTablesK4.size() + kParamconfigTablesK7.size(), 108u);
}

// No K7 revision number may appear in either other family's supported list, and a direct lookup
// under a K7 revision must miss on another channel.
TEST(K7RevisionsTest, K7RevisionsExistOnChannelTwoOnly) {
  for (t_param_channel ch : {PARAM_CHANNEL_K3, PARAM_CHANNEL_K4_TR069}) {
    const std::vector<unsigned> other = ParamDescriptorLibGetSupportedSVNRevisions(ch);
    for (unsigned svn : kK7Revisions) {
      EXPECT_EQ(std::count(other.begin(), other.end(), svn), 0) << svn;
    }
  }
  t_ParamDescriptorAttributes d;
  // At 9045 the K7 layout holds bridgefw_igmp_snooping as its first row, yet the same revision
  // number on K3 or K4_TR069 finds nothing: a lookup is keyed by channel as well as revision.
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, bridgefw_igmp_snooping, 9045u, d));
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K4_TR069, bridgefw_igmp_snooping, 9045u, d));
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, led_fr_ind_configured, 13389u, d));
}

// --- count, end and last parameter of every revision, as the layouts state them

struct K7Size {
  // Revision number; entries follow the order of kK7Revisions.
  unsigned svn;
  // Number of rows the revision registers.
  std::size_t count;
  unsigned end;  // first byte behind the last value
  // Name of the row with the highest flash index, which is the last row in flash-index order.
  const char* last;
};

// Sizes stated per revision. Example: 9565 has 130 rows ending at 2799 and 9592 has 117 ending at
// 2765. The 13 fewer rows are led_qty_threshold (4 bytes at 684) and the nnm_ block from 692 to
// 722 (30 bytes), 34 bytes in all, which matches 2799 − 2765.
const K7Size kK7Sizes[] = {
    {9045, 118, 2780, "board_options2"},
    {9264, 120, 2788, "led_qty_threshold2"},
    {9267, 120, 2788, "led_qty_threshold2"},
    {9275, 120, 2788, "led_qty_threshold2"},
    {9282, 122, 2784, "dynamic_notches_amap_attenuation"},
    {9293, 124, 2792, "dynamic_notches_amap_attenuation"},
    {9370, 125, 2793, "cenelec_use_digital_filters"},
    {9377, 125, 2793, "cenelec_use_digital_filters"},
    {9395, 125, 2793, "cenelec_use_digital_filters"},
    {9408, 125, 2793, "cenelec_use_digital_filters"},
    {9414, 126, 2794, "nni_sinr_thr"},
    {9460, 126, 2794, "nni_sinr_thr"},
    {9496, 127, 2796, "nni_delimiter_proc_time"},
    {9503, 128, 2797, "nni_nn_eval_time"},
    {9520, 129, 2798, "pbo_rx_linearity_table_index"},
    {9565, 130, 2799, "bitloading_options"},
    {9592, 117, 2765, "bitloading_options"},
    {9733, 117, 2765, "bitloading_options"},
    {9737, 117, 2765, "bitloading_options"},
    {9740, 130, 2799, "bitloading_options"},
    {9742, 117, 2765, "bitloading_options"},
    {9752, 117, 2765, "bitloading_options"},
    {9785, 119, 2780, "dynamic_notches_signal_to_noise_floor_threshold"},
    {10101, 121, 2784, "weak_syster_avg_thr"},
    {10290, 132, 2814, "dynamic_notches_signal_to_noise_floor_threshold"},
    {10374, 122, 2788, "qos_tx_latency"},
    {10393, 122, 2788, "qos_tx_latency"},
    {10563, 123, 2792, "qos_tx_latency_tcp"},
    {10584, 123, 2792, "qos_tx_latency_tcp"},
    {10774, 122, 2788, "qos_tx_latency"},
    {10807, 123, 2792, "qos_tx_latency_tcp"},
    {10875, 123, 2792, "qos_tx_latency_tcp"},
    {10951, 123, 2792, "qos_tx_latency_tcp"},
    {11037, 123, 2792, "qos_tx_latency_tcp"},
    {11143, 125, 2796, "beaconmgr_default_offset_60hz"},
    {11165, 125, 2796, "beaconmgr_default_offset_60hz"},
    {11175, 122, 2788, "board_options3"},
    {11235, 125, 2796, "beaconmgr_default_offset_60hz"},
    {11257, 127, 2799, "mod_preamble_seed"},
    {11296, 125, 2796, "beaconmgr_default_offset_60hz"},
    {11319, 123, 2789, "hvtm_internal_version"},
    {11340, 126, 2801, "led_ctrl_poweronpairing_aon"},
    {11354, 128, 2801, "nni_ifs"},
    {11380, 126, 2785, "nni_ifs"},
    {11383, 126, 2785, "nni_offset"},
    {11390, 126, 2785, "nni_offset"},
    {11403, 125, 2796, "beaconmgr_default_offset_60hz"},
    {11444, 131, 2802, "led_ctrl_poweronpairing_aon"},
    {11456, 133, 2806, "user_options_manufacturer"},
    {11478, 133, 2806, "user_options_manufacturer"},
    {11483, 133, 2806, "user_options_manufacturer"},
    {11735, 133, 2806, "user_options_manufacturer"},
    {11851, 133, 2806, "user_options_manufacturer"},
    {12121, 133, 2806, "user_options_manufacturer"},
    {12123, 133, 2806, "user_options_manufacturer"},
    {12178, 121, 2784, "weak_syster_avg_thr"},
    {12180, 125, 2796, "beaconmgr_default_offset_60hz"},
    {12196, 133, 2806, "user_options_manufacturer"},
    {12198, 133, 2806, "user_options_manufacturer"},
    {12361, 136, 2809, "powersave_temperature_pss"},
    {12424, 136, 2809, "powersave_temperature_pss"},
    {12430, 133, 2806, "user_options_manufacturer"},
    {12538, 136, 3096, "pbo_rx_linearity_table"},
    {12540, 137, 3098, "dsp_fdmult"},
    {12735, 141, 3114, "led_timing_4"},
    {13076, 142, 3116, "plc_max_burst_128"},
    {13084, 138, 3100, "plc_max_burst_128"},
    {13106, 142, 3116, "plc_max_burst_128"},
    {13176, 142, 3116, "plc_max_burst_128"},
    {13355, 142, 3116, "plc_max_burst_128"},
    {13389, 144, 3124, "led_nmk_ind_configured"},
    {13391, 144, 3124, "led_nmk_ind_configured"},
    {13419, 144, 3124, "led_nmk_ind_configured"},
    {13448, 147, 3134, "afci_zc_pos_correction"},
    {13631, 145, 3126, "led_dimming"},
    {13847, 150, 3137, "stp_bridge_forward_delay"},
    {13875, 148, 3138, "led_ctrl_poweronfr_aon"},
    {13877, 148, 3138, "led_ctrl_poweronfr_aon"},
    {14017, 149, 3140, "led_period_noconnect_ind"},
};

// Walks one revision in flash-index order: every row starts where the one before ends.
void CheckRevisionSize(const K7Size& s) {
  // The list comes back in flash-index order, so offsets can be walked from front to back.
  const std::vector<t_param> params = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, s.svn);
  ASSERT_EQ(params.size(), s.count);
  unsigned running = 32;  // first byte behind the 32-byte image header
  // Starting below zero lets flash index 0, the first row of every layout, pass the
  // strictly-greater check.
  int lastFlash = -1;
  t_ParamDescriptorAttributes d;
  for (t_param p : params) {
    // A failing ASSERT returns from this helper only, so the caller's loop still checks the
    // remaining revisions.
    ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(K7, p, s.svn, d));
    // Failures inside the walk name the row they occurred in.
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.channel, K7);
    EXPECT_EQ(d.name, NameOf(p));
    EXPECT_TRUE(d.name2.empty());
    // Each row must begin exactly where the previous one ended: the layout has no gaps and no
    // overlaps.
    EXPECT_EQ(d.offset, running);
    // A strictly increasing flash index also rules out two rows sharing one index.
    EXPECT_GT(static_cast<int>(d.flashIndex), lastFlash);
    // These three flash indexes are held by no row in any K7 revision; the 14017 test below lists
    // them among its gaps.
    EXPECT_TRUE(d.flashIndex != 32 && d.flashIndex != 91 && d.flashIndex != 102);
    // Arrays exist only with 1-byte elements, for example
    // connectionmgr_connection_data_manufacturer (1000 × 1) and pbo_rx_linearity_table (288 × 1).
    if (d.elementCount > 1) {
      EXPECT_EQ(d.elementSize, PARAM_ITEM_SIZE_1);
    }
    lastFlash = d.flashIndex;
    // The next row must start at this row's end. Example for 9045: board_options2 sits at 2778
    // with a 2-byte element, so running becomes 2780, the stated end.
    running = d.endOffset();
  }
  // After the loop, d still holds the last row's attributes. That is why its name can be compared
  // with the stated last parameter, and the count assertion above ensures the loop ran at least
  // once.
  EXPECT_EQ(running, s.end);
  EXPECT_LE(running, 4096u);  // an image rebuilt from an adapter is a 4096-byte buffer
  EXPECT_EQ(d.name, s.last);

  // The generated table list promises the same count and end.
  const auto it = std::find_if(kParamconfigTablesK7.begin(), kParamconfigTablesK7.end(),
                               [&](const ParamconfigTableInfo& t) { return t.svn == s.svn; });
  ASSERT_NE(it, kParamconfigTablesK7.end());
  EXPECT_EQ(it->expectedCount, s.count);
  EXPECT_EQ(it->expectedEnd, s.end);
}

TEST(K7RevisionsTest, EveryRevisionTilesTheImageFrom32ToItsStatedEnd) {
  for (const K7Size& s : kK7Sizes) {
    // Each failure is labelled with the revision being walked.
    SCOPED_TRACE("revision " + std::to_string(s.svn));
    CheckRevisionSize(s);
  }
}

// Vector equality checks order too, which ties each kK7Sizes entry to its place in kK7Revisions.
TEST(K7RevisionsTest, SizeTableCoversEveryRevision) {
  std::vector<unsigned> listed;
  for (const auto& s : kK7Sizes) listed.push_back(s.svn);
  EXPECT_EQ(listed, kK7Revisions);
}

// --- single lookups: (revision, parameter) -> flash index, count, size, offset, or no record

struct K7Lookup {
  // Revision to look up; several cases use numbers that are not registered, such as 9495 or 13900.
  unsigned svn;
  t_param param;
  // The remaining fields are ignored when this is NONE.
  int flash;  // -1: the revision has no record of the parameter
  int count;
  // Element size in bytes, compared with the descriptor's size field cast to int.
  int size;
  // Byte offset of the row within the image, counted from its start, header included.
  unsigned offset;
};

constexpr int NONE = -1;

// One parameterised test instance runs each group, and the group's label becomes the instance
// name.
struct K7LookupGroup {
  const char* what;
  std::vector<K7Lookup> cases;
};

// Unregistered revisions (9044, 9495, 9600, 10200, 12179, 13447, 13449, 13900, 14018 and others)
// must miss, even just above or below a registered one: a lookup matches only the exact revision,
// never the nearest earlier one. Offsets follow the sizes table; for example,
// dynamic_notches_signal_to_noise_floor_threshold moves from 2766 at 10101 to 2800 at 10290, a
// shift of 34 bytes because 10290 holds led_qty_threshold and the nnm_ block again.
const K7LookupGroup kK7Lookups[] = {
    // 9045 to 9395: one base table and per-revision tails
    {"r9045_to_9395",
     {
         {9045, led_options2, NONE, 0, 0, 0},
         {9264, led_options2, 121, 1, 4, 2780},
         {9282, led_options2, NONE, 0, 0, 0},
         {9282, dynamic_notches_amap_attenuation, 124, 1, 1, 2783},
         {9293, dynamic_notches_amap_attenuation, 126, 1, 1, 2791},
         {9275, dynamic_notches_amap_attenuation, NONE, 0, 0, 0},
         {9293, cenelec_use_digital_filters, NONE, 0, 0, 0},
         {9370, cenelec_use_digital_filters, 127, 1, 1, 2792},
         {9377, cenelec_use_digital_filters, 127, 1, 1, 2792},
         {9395, cenelec_use_digital_filters, 127, 1, 1, 2792},
         {9045, internal_hvtm, 115, 1, 1, 2772},
         {9282, internal_hvtm, 115, 1, 1, 2772},
         {9395, internal_hvtm, 115, 1, 1, 2772},
         {9045, board_options2, 120, 1, 2, 2778},
         {9293, board_options2, 120, 1, 2, 2778},
         {9045, plconfig_manufacturer_dak_1, 9, 1, 4, 63},
         {9045, dsp_lb_tdmult_factor, 13, 1, 4, 79},
     }},
    // 9408 to 9503: flash indexes 119 and 127 change hands at 9460
    {"r9408_to_9503",
     {
         {9408, nni_sinr_thr, NONE, 0, 0, 0},
         {9414, nni_sinr_thr, 128, 1, 1, 2793},
         {9408, dynamic_notches_enabled, 119, 1, 1, 2777},
         {9414, cenelec_use_digital_filters, 127, 1, 1, 2792},
         {9460, dynamic_notches_enabled, NONE, 0, 0, 0},
         {9503, cenelec_use_digital_filters, NONE, 0, 0, 0},
         {9460, cenelec_regulation_options, 119, 1, 1, 2777},
         {9503, dynamic_notches_filter_input_factor, 127, 1, 1, 2792},
         {9414, cenelec_regulation_options, NONE, 0, 0, 0},
         {9495, nni_delimiter_proc_time, NONE, 0, 0, 0},
         {9496, nni_delimiter_proc_time, 129, 1, 2, 2794},
         {9496, nni_nn_eval_time, NONE, 0, 0, 0},
         {9503, nni_nn_eval_time, 130, 1, 1, 2796},
         {9408, connectionmgr_connection_data_manufacturer, 104, 1000, 1, 755},
         {9503, connectionmgr_connection_data_user, 105, 1000, 1, 1755},
         {9503, haleth_enet_core_0_config, 103, 1, 4, 751},
     }},
    // 9520 to 9740: 9592 drops led_qty_threshold and the twelve nnm_ parameters
    {"r9520_to_9740",
     {
         {9520, pbo_rx_linearity_table_index, 131, 1, 1, 2797},
         {9520, bitloading_options, NONE, 0, 0, 0},
         {9565, bitloading_options, 132, 1, 1, 2798},
         {9592, bitloading_options, 132, 1, 1, 2764},
         {9520, led_qty_threshold, 66, 1, 4, 684},
         {9740, led_qty_threshold, 66, 1, 4, 684},
         {9592, led_qty_threshold, NONE, 0, 0, 0},
         {9737, led_qty_threshold, NONE, 0, 0, 0},
         {9565, nnm_enable, 68, 1, 1, 692},
         {9565, nnm_eval_time_win, 69, 1, 4, 693},
         {9740, nnm_remove_bo_step_time, 79, 1, 4, 718},
         {9733, nnm_enable, NONE, 0, 0, 0},
         {9565, led_qty_output_sel, 67, 1, 4, 688},
         {9592, led_qty_output_sel, 67, 1, 4, 684},
         {9565, classifier_forced_const_priority_rule, 80, 1, 2, 722},
         {9737, classifier_forced_const_priority_rule, 80, 1, 2, 688},
         {9592, connectionmgr_connection_data_manufacturer, 104, 1000, 1, 721},
         {9592, connectionmgr_connection_data_user, 105, 1000, 1, 1721},
         {9600, bridgefw_igmp_snooping, NONE, 0, 0, 0},
     }},
    // 9742 to 9785
    {"r9742_to_9785",
     {
         {9752, dynamic_notches_power_threshold, NONE, 0, 0, 0},
         {9785, dynamic_notches_power_threshold, 133, 1, 1, 2765},
         {9785, dynamic_notches_signal_to_noise_floor_threshold, 134, 14, 1, 2766},
     }},
    // 10101 to 10563
    {"r10101_to_10563",
     {
         {10101, weak_syster_low_thr, 135, 1, 2, 2780},
         {10563, weak_syster_avg_thr, 136, 1, 2, 2782},
         {10290, weak_syster_low_thr, NONE, 0, 0, 0},
         {10290, led_qty_threshold, 66, 1, 4, 684},
         {10290, nnm_max_power_bo, 73, 1, 1, 709},
         {10101, led_qty_threshold, NONE, 0, 0, 0},
         {10374, qos_tx_latency, 137, 1, 4, 2784},
         {10101, qos_tx_latency, NONE, 0, 0, 0},
         {10290, qos_tx_latency, NONE, 0, 0, 0},
         {10563, qos_tx_latency_tcp, 138, 1, 4, 2788},
         {10393, qos_tx_latency_tcp, NONE, 0, 0, 0},
         {10290, led_qty_output_sel, 67, 1, 4, 688},
         {10290, connectionmgr_connection_data_user, 105, 1000, 1, 1755},
         {10101, dynamic_notches_signal_to_noise_floor_threshold, 134, 14, 1, 2766},
         {10290, dynamic_notches_signal_to_noise_floor_threshold, 134, 14, 1, 2800},
         {10290, haleth_enet_core_0_config, 103, 1, 4, 751},
         {10200, bridgefw_igmp_snooping, NONE, 0, 0, 0},
     }},
    // 10584 to 11340: flash indexes 137 to 141 change hands between branches
    {"r10584_to_11340",
     {
         {10774, qos_tx_latency_tcp, NONE, 0, 0, 0},
         {10584, qos_tx_latency_tcp, 138, 1, 4, 2788},
         {11296, qos_tx_latency_tcp, 138, 1, 4, 2788},
         {11175, qos_tx_latency, NONE, 0, 0, 0},
         {11319, qos_tx_latency_tcp, NONE, 0, 0, 0},
         {10584, qos_tx_latency, 137, 1, 4, 2784},
         {11175, board_options3, 137, 1, 4, 2784},
         {11340, board_options3, 137, 1, 4, 2784},
         {11257, nni_ctrl, 141, 1, 1, 2796},
         {11257, mod_preamble_seed, 142, 1, 2, 2797},
         {11340, led_ctrl_power_aon, 139, 1, 4, 2789},
         {11340, led_ctrl_stdby_aon, 140, 1, 4, 2793},
         {11340, led_ctrl_poweronpairing_aon, 141, 1, 4, 2797},
     }},
    // 11354 to 12123: layout 11456 and the five layouts told against it
    {"r11354_to_12123",
     {
         {11456, bridgefw_igmp_snooping, 0, 1, 1, 32},
         {12123, user_options_manufacturer, 150, 1, 2, 2804},
         {11478, user_options, 149, 1, 2, 2802},
         {11444, user_options, NONE, 0, 0, 0},
         {11456, bitloading_lb_snr_th, NONE, 0, 0, 0},
         {11456, nni_ifs, NONE, 0, 0, 0},
         {11735, load_thr, 23, 8, 1, 252},
         {11851, nni_offset, 143, 1, 2, 2783},
         {12121, plconfig_manufacturer_nmk, 8, 16, 1, 47},
         {12121, plconfig_manufacturer_dak_1, 9, 1, 4, 63},
         {11483, connectionmgr_connection_data_manufacturer, 104, 1000, 1, 705},
         {11483, connectionmgr_connection_data_user, 105, 1000, 1, 1705},
         {11400, bridgefw_igmp_snooping, NONE, 0, 0, 0},
         {12000, bridgefw_igmp_snooping, NONE, 0, 0, 0},
         {11354, bitloading_lb_snr_th, 23, 8, 1, 268},
         {11380, bitloading_lb_snr_th, 23, 8, 1, 252},
         {11354, load_thr, NONE, 0, 0, 0},
         {11380, nni_offset, NONE, 0, 0, 0},
         {11354, nni_ifs, 143, 1, 2, 2799},
         {11380, nni_ifs, 143, 1, 2, 2783},
         {11383, nni_ifs, NONE, 0, 0, 0},
         {11383, nni_offset, 143, 1, 2, 2783},
         {11390, nni_offset, 143, 1, 2, 2783},
         {11444, nni_offset, 143, 1, 2, 2783},
         {11403, nni_offset, NONE, 0, 0, 0},
         {11354, llrweighting_lb_snr_th, 21, 8, 1, 252},
         {11403, llrweighting_lb_weights, 22, 8, 1, 260},
         {11354, tonemap_secs_expire_tm, 24, 1, 1, 276},
         {11380, tonemap_secs_expire_tm, 24, 1, 1, 260},
         {11403, connectionmgr_connection_data_manufacturer, 104, 1000, 1, 721},
         {11390, connectionmgr_connection_data_manufacturer, 104, 1000, 1, 705},
         {11354, connectionmgr_connection_data_user, 105, 1000, 1, 1721},
         {11444, connectionmgr_connection_data_user, 105, 1000, 1, 1705},
         {11354, beaconmgr_default_offset_60hz, 140, 1, 2, 2794},
         {11403, beaconmgr_default_offset_60hz, 140, 1, 2, 2794},
         {11380, beaconmgr_default_offset_60hz, 140, 1, 2, 2778},
         {11354, tonemapfilter_grouping_code, 20, 1, 1, 251},
         {11403, nni_ctrl, NONE, 0, 0, 0},
         {11403, scramble_key, NONE, 0, 0, 0},
         {11354, nni_ctrl, 141, 1, 1, 2796},
         {11354, scramble_key, 142, 1, 2, 2797},
         {11444, led_ctrl_poweronpairing_aon, 148, 1, 4, 2798},
     }},
    // 12178 to 13084: membership from the master list, offsets from the running sum
    {"r12178_to_13084",
     {
         {12178, bridgefw_igmp_snooping, 0, 1, 1, 32},
         {12179, bridgefw_igmp_snooping, NONE, 0, 0, 0},
         {12500, bridgefw_igmp_snooping, NONE, 0, 0, 0},
         {12178, dsp_lb_tdmult_factor, 13, 1, 4, 79},
         {13084, dsp_lb_tdmult_factor, 13, 1, 4, 79},
         {12178, weak_syster_avg_thr, 136, 1, 2, 2782},
         {12180, beaconmgr_default_offset_60hz, 140, 1, 2, 2794},
         {12430, load_thr, 23, 8, 1, 252},
         {12430, avs_overheat_thr_up_c, NONE, 0, 0, 0},
         {12430, pbo_rx_linearity_table, NONE, 0, 0, 0},
         {12361, avs_overheat_thr_up_c, 151, 1, 1, 2806},
         {12361, pbo_rx_linearity_table, NONE, 0, 0, 0},
         {12538, avs_overheat_thr_up_c, 151, 1, 1, 2805},
         {12538, pbo_rx_linearity_table, 154, 288, 1, 2808},
         {12538, pbo_rx_linearity_table_index, NONE, 0, 0, 0},
         {12430, pbo_rx_linearity_table_index, 131, 1, 1, 2747},
         {12180, bitloading_lb_snr_th, 23, 8, 1, 268},
         {12196, load_thr, 23, 8, 1, 252},
         {12178, load_thr, NONE, 0, 0, 0},
         {12180, load_thr, NONE, 0, 0, 0},
         {12196, bitloading_lb_snr_th, NONE, 0, 0, 0},
         {13084, bitloading_lb_snr_th, NONE, 0, 0, 0},
         {12180, qos_tx_latency, 137, 1, 4, 2784},
         {12178, qos_tx_latency, NONE, 0, 0, 0},
         {12735, led_timing_3, 158, 1, 4, 3106},
         {13076, led_timing_3, 158, 1, 4, 3106},
         {12540, led_timing_3, NONE, 0, 0, 0},
         {13084, led_timing_3, NONE, 0, 0, 0},
         {13076, plc_max_burst_128, 160, 1, 2, 3114},
         {13084, plc_max_burst_128, 160, 1, 2, 3098},
         {12735, plc_max_burst_128, NONE, 0, 0, 0},
         {12178, tonemap_secs_expire_tm, 24, 1, 1, 276},
         {12198, tonemap_secs_expire_tm, 24, 1, 1, 260},
         {12178, bitloading_options, 132, 1, 1, 2764},
         {12430, bitloading_options, 132, 1, 1, 2748},
         {12540, bitloading_options, 132, 1, 1, 2747},
         {12178, connectionmgr_connection_data_manufacturer, 104, 1000, 1, 721},
         {12196, connectionmgr_connection_data_user, 105, 1000, 1, 1705},
         {12540, dsp_fdmult, 155, 1, 2, 3096},
         {12424, tonemapfilter_max_time_without_blind, 17, 1, 4, 245},
     }},
    // 13106 to 14017: one base of 142 rows, branched tails from flash index 161
    {"r13106_to_14017",
     {
         {13631, led_dimming, 163, 1, 2, 3124},
         {13448, led_dimming, NONE, 0, 0, 0},
         {13847, led_dimming, NONE, 0, 0, 0},
         {14017, led_dimming, NONE, 0, 0, 0},
         {13448, afci_start_forbidden, 163, 1, 4, 3124},
         {13448, afci_end_forbidden, 164, 1, 4, 3128},
         {13448, afci_zc_pos_correction, 165, 1, 2, 3132},
         {13448, led_nmk_ind_configured, 162, 1, 4, 3120},
         {13631, afci_start_forbidden, NONE, 0, 0, 0},
         {13447, afci_start_forbidden, NONE, 0, 0, 0},
         {13449, afci_start_forbidden, NONE, 0, 0, 0},
         {13847, stp_disabled, 166, 1, 1, 3134},
         {13847, stp_bridge_max_age, 167, 1, 1, 3135},
         {13847, stp_bridge_forward_delay, 168, 1, 1, 3136},
         {13875, stp_disabled, NONE, 0, 0, 0},
         {14017, stp_bridge_max_age, NONE, 0, 0, 0},
         {13847, led_ctrl_poweronfr_aon, NONE, 0, 0, 0},
         {13875, led_ctrl_poweronfr_aon, 166, 1, 4, 3134},
         {13877, led_ctrl_poweronfr_aon, 166, 1, 4, 3134},
         {14017, led_ctrl_poweronfr_aon, 166, 1, 4, 3134},
         {13448, led_ctrl_poweronfr_aon, NONE, 0, 0, 0},
         {14017, led_period_noconnect_ind, 167, 1, 2, 3138},
         {13877, led_period_noconnect_ind, NONE, 0, 0, 0},
         {13389, led_fr_ind_configured, 161, 1, 4, 3116},
         {13391, led_fr_ind_configured, 161, 1, 4, 3116},
         {13419, led_nmk_ind_configured, 162, 1, 4, 3120},
         {14017, led_fr_ind_configured, 161, 1, 4, 3116},
         {13355, led_fr_ind_configured, NONE, 0, 0, 0},
         {13390, led_fr_ind_configured, NONE, 0, 0, 0},
         {13420, led_nmk_ind_configured, NONE, 0, 0, 0},
         {13106, led_qty_threshold, NONE, 0, 0, 0},
         {13176, led_fr_ind_configured, NONE, 0, 0, 0},
         {13106, bridgefw_igmp_snooping, 0, 1, 1, 32},
         {14017, bridgefw_igmp_snooping, 0, 1, 1, 32},
         {13355, plc_max_burst_128, 160, 1, 2, 3114},
         {13106, dsp_lb_tdmult_factor, 13, 1, 4, 79},
         {13106, hardware_code, 43, 1, 2, 619},
         {13876, led_ctrl_poweronfr_aon, NONE, 0, 0, 0},
         {13878, led_ctrl_poweronfr_aon, NONE, 0, 0, 0},
         {13900, bridgefw_igmp_snooping, NONE, 0, 0, 0},
         {14018, bridgefw_igmp_snooping, NONE, 0, 0, 0},
         {9044, bridgefw_igmp_snooping, NONE, 0, 0, 0},
     }},
};

class K7LookupTest : public ::testing::TestWithParam<K7LookupGroup> {};

// Each case in the group is checked in turn; a hit must return the whole expected row, and a miss
// must return false.
TEST_P(K7LookupTest, FindsTheRowOfExactlyThisRevision) {
  for (const K7Lookup& c : GetParam().cases) {
    SCOPED_TRACE(std::to_string(c.svn) + " " + NameOf(c.param));
    t_ParamDescriptorAttributes d;
    // Sentinel values far from any real name or flash index, so any write into the output on a
    // miss is detected.
    d.name = "untouched";
    d.flashIndex = 0xABCD;
    const bool found = ParamDescriptorLibGetParamAttribs(K7, c.param, c.svn, d);
    if (c.flash == NONE) {
      EXPECT_FALSE(found);
      EXPECT_EQ(d.name, "untouched");  // a miss leaves the output as it was
      EXPECT_EQ(d.flashIndex, 0xABCD);
      // A miss has no attributes to compare and no cross-family claim to check, so the remaining
      // checks are skipped.
      continue;
    }
    // An ASSERT ends the whole test body, so the rest of the group goes unchecked once one
    // expected hit fails.
    ASSERT_TRUE(found);
    EXPECT_EQ(d.channel, K7);
    EXPECT_EQ(d.name, NameOf(c.param));
    EXPECT_TRUE(d.name2.empty());
    EXPECT_EQ(d.flashIndex, c.flash);
    EXPECT_EQ(d.elementCount, c.count);
    // The cast lets the descriptor's enumerated element size compare with the table's plain byte
    // count.
    EXPECT_EQ(static_cast<int>(d.elementSize), c.size);
    EXPECT_EQ(d.offset, c.offset);
    // The same parameter is never found on the other families under a K7 revision.
    t_ParamDescriptorAttributes other;
    // This is checked only on hits, for the same revision number and parameter on each other
    // family.
    EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, c.param, c.svn, other));
    EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K4_TR069, c.param, c.svn, other));
  }
}

// Instances take the group labels as names, for example
// Documented/K7LookupTest.FindsTheRowOfExactlyThisRevision/r9045_to_9395; the labels use only
// letters, digits and underscores, as parameter names require.
INSTANTIATE_TEST_SUITE_P(Documented, K7LookupTest, ::testing::ValuesIn(kK7Lookups),
                         [](const ::testing::TestParamInfo<K7LookupGroup>& info) { return info.param.what; });

// --- revisions that register the same rows

struct K7SameRows {
  // Label naming the instance, taken from the group's first revision.
  const char* what;
  // Revisions claimed to register identical rows; they need not be neighbours, for example 10101
  // and 12178, which both state 121 rows ending at 2784.
  std::vector<unsigned> svns;
};

// Each group's sizes in kK7Sizes agree, for example all ten revisions of r11456 state 133 rows
// ending at 2806. Matching sizes alone would not prove the rows equal, so the test compares every
// row.
const K7SameRows kK7SameRows[] = {
    {"r9264", {9264, 9267, 9275}},
    {"r9370", {9370, 9377, 9395, 9408}},
    {"r9565", {9565, 9740}},
    {"r9592", {9592, 9733, 9737, 9742, 9752}},
    {"r10374", {10374, 10393, 10774}},
    {"r10563", {10563, 10584, 10807, 10875, 10951, 11037}},
    {"r10101", {10101, 12178}},
    {"r11143", {11143, 11165, 11235, 11296}},
    {"r11383", {11383, 11390}},
    {"r11456", {11456, 11478, 11483, 11735, 11851, 12121, 12123, 12196, 12198, 12430}},
    {"r12361", {12361, 12424}},
    {"r13106", {13106, 13176, 13355}},
    {"r13389", {13389, 13391, 13419}},
    {"r13875", {13875, 13877}},
};

class K7SameRowsTest : public ::testing::TestWithParam<K7SameRows> {};

TEST_P(K7SameRowsTest, EveryParameterAnswersAlike) {
  const std::vector<unsigned>& svns = GetParam().svns;
  // The first revision serves as the reference for every other revision in the group.
  const std::vector<t_param> first = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, svns[0]);
  // Two unregistered revisions would both return empty lists and pass trivially, so the reference
  // must be non-empty.
  ASSERT_FALSE(first.empty());
  for (std::size_t i = 1; i < svns.size(); ++i) {
    EXPECT_EQ(ParamDescriptorLibGetParamOrderedByFlashIndex(K7, svns[i]), first) << svns[i];
  }
  // Every named parameter is checked, not just those in the reference's list, so a row present
  // only in a later revision would also be caught.
  for (const auto& e : kParamNames) {
    t_ParamDescriptorAttributes a;
    const bool hasA = ParamDescriptorLibGetParamAttribs(K7, e.value, svns[0], a);
    for (std::size_t i = 1; i < svns.size(); ++i) {
      t_ParamDescriptorAttributes b;
      const bool hasB = ParamDescriptorLibGetParamAttribs(K7, e.value, svns[i], b);
      // A presence mismatch stops the test, since comparing attributes would mean nothing after
      // it.
      ASSERT_EQ(hasA, hasB) << e.name << " under " << svns[i];
      if (hasA) {
        // The comparison uses the attributes' equality operator, which covers every field it
        // compares, not only offset and flash index.
        EXPECT_EQ(a, b) << e.name << " under " << svns[i];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, K7SameRowsTest, ::testing::ValuesIn(kK7SameRows),
                         [](const ::testing::TestParamInfo<K7SameRows>& info) { return info.param.what; });

// Shows that the row comparison is fine-grained: neighbouring layouts that differ are told apart,
// and each differing parameter is reported.
TEST(K7NeighbourRowsTest, NeighboursThatDifferDoNotAnswerAlike) {
  // 9520 and 9565 differ in bitloading_options only; 9414 and 9460 in flash indexes 119 and 127.
  auto differing = [](unsigned a, unsigned b) {
    // Names are collected in kParamNames order, which fixes the order of the expected vectors
    // below.
    std::vector<std::string> names;
    for (const auto& e : kParamNames) {
      t_ParamDescriptorAttributes da, db;
      const bool ha = ParamDescriptorLibGetParamAttribs(K7, e.value, a, da);
      const bool hb = ParamDescriptorLibGetParamAttribs(K7, e.value, b, db);
      // A parameter differs if only one revision holds it, or if both hold it with different
      // attributes.
      if (ha != hb || (ha && da != db)) names.push_back(e.name);
    }
    return names;
  };
  EXPECT_EQ(differing(9520, 9565), (std::vector<std::string>{"bitloading_options"}));
  EXPECT_EQ(differing(9414, 9460),
            (std::vector<std::string>{"dynamic_notches_enabled", "cenelec_use_digital_filters",
                                      "cenelec_regulation_options", "dynamic_notches_filter_input_factor"}));
  // 14017 adds only led_period_noconnect_ind, at 3138 with 2 bytes; this moves the end from 3138
  // to 3140 and the count from 148 to 149, as the sizes table states.
  EXPECT_EQ(differing(13875, 14017), (std::vector<std::string>{"led_period_noconnect_ind"}));
}

// --- parameters of one revision in flash-index order

std::vector<t_param> Tail(unsigned svn, std::size_t n) {
  // For an unregistered revision this is empty, and it comes back whole because it is shorter than
  // n.
  const std::vector<t_param> all = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, svn);
  if (all.size() < n) return all;
  // The cast gives the iterator arithmetic a signed count; the last n entries keep their flash
  // order.
  return std::vector<t_param>(all.end() - static_cast<std::ptrdiff_t>(n), all.end());
}

TEST(K7FlashOrderTest, BranchedTailsComeInFlashIndexOrder) {
  const std::vector<t_param> r9045 = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, 9045u);
  // The first row is at flash index 0 and the last is board_options2, whose end gives the stated
  // 2780.
  ASSERT_EQ(r9045.size(), 118u);
  EXPECT_EQ(r9045.front(), bridgefw_igmp_snooping);
  EXPECT_EQ(r9045[1], uart1);
  EXPECT_EQ(r9045.back(), board_options2);
  EXPECT_EQ(Tail(9282, 4), (std::vector<t_param>{dynamic_notches_num_disabled_carriers, dynamic_notches_amap_num_steps,
                                                  dynamic_notches_amap_inter_step_time,
                                                  dynamic_notches_amap_attenuation}));
  EXPECT_EQ(Tail(9370, 7),
            (std::vector<t_param>{led_options2, led_qty_threshold2, dynamic_notches_num_disabled_carriers,
                                  dynamic_notches_amap_num_steps, dynamic_notches_amap_inter_step_time,
                                  dynamic_notches_amap_attenuation, cenelec_use_digital_filters}));
  // t_param 337 before 336: flash order, not t_param order.
  EXPECT_EQ(Tail(11257, 2), (std::vector<t_param>{nni_ctrl, mod_preamble_seed}));
  // Flash indexes 160 to 165. afci_zc_pos_correction sits at 3132 with 2 bytes, which reaches
  // 13448's stated end of 3134.
  EXPECT_EQ(Tail(13448, 6), (std::vector<t_param>{plc_max_burst_128, led_fr_ind_configured, led_nmk_ind_configured,
                                                   afci_start_forbidden, afci_end_forbidden, afci_zc_pos_correction}));
  EXPECT_EQ(Tail(13631, 4),
            (std::vector<t_param>{plc_max_burst_128, led_fr_ind_configured, led_nmk_ind_configured, led_dimming}));
  EXPECT_EQ(Tail(13847, 4),
            (std::vector<t_param>{afci_zc_pos_correction, stp_disabled, stp_bridge_max_age, stp_bridge_forward_delay}));
  // An unregistered revision lists no parameters at all; it does not borrow 13877's layout.
  EXPECT_TRUE(ParamDescriptorLibGetParamOrderedByFlashIndex(K7, 13900u).empty());
}

// Only the parameter order is compared here; the lookup table checks offsets separately, for
// example both bitloading_lb_snr_th at 11380 and load_thr at 11383 sit at 252.
TEST(K7FlashOrderTest, Layout11380Is11383WithTwoSlotsHeldByOtherParameters) {
  std::vector<t_param> r11383 = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, 11383u);
  const std::vector<t_param> r11380 = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, 11380u);
  ASSERT_EQ(r11383.size(), 126u);
  EXPECT_EQ(r11383.back(), nni_offset);
  // After the two replacements, each slot of 11383 names the parameter that 11380 keeps in that
  // slot, so the lists must match exactly.
  std::replace(r11383.begin(), r11383.end(), load_thr, bitloading_lb_snr_th);
  std::replace(r11383.begin(), r11383.end(), nni_offset, nni_ifs);
  EXPECT_EQ(r11380, r11383);
}

TEST(K7FlashOrderTest, Revision14017SkipsTheSameFlashIndexesAsEveryLaterLayout) {
  const std::vector<t_param> params = ParamDescriptorLibGetParamOrderedByFlashIndex(K7, 14017u);
  ASSERT_EQ(params.size(), 149u);
  std::vector<int> missing;
  // This holds the next flash index expected, so each index it skips over before a row is recorded
  // as a gap.
  int expected = 0;
  for (t_param p : params) {
    t_ParamDescriptorAttributes d;
    ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(K7, p, 14017u, d));
    for (; expected < d.flashIndex; ++expected) missing.push_back(expected);
    expected = d.flashIndex + 1;
  }
  // The last row has flash index 167. The 19 gaps listed below out of 168 slots leave 149 rows,
  // the revision's count.
  EXPECT_EQ(expected, 168);
  EXPECT_EQ(missing, (std::vector<int>{21, 22, 32, 66, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 91, 102, 131}));
}

// Across the 12 layouts, each parameter may have at most one distinct record.
TEST(K7FlashOrderTest, EqualRecordsAreSharedAcrossTheSubsystemOfTheLatestLayouts) {
  // Every parameter of revisions 13106 to 14017 has one record in all the layouts that hold it.
  const std::vector<unsigned> svns = {13106, 13176, 13355, 13389, 13391, 13419,
                                      13448, 13631, 13847, 13875, 13877, 14017};
  // rows counts every hit; distinct counts one per parameter held by any layout. The sum of the 12
  // stated counts (142 three times, 144 three times, 147, 145, 150, 148 twice, 149) is 1745.
  std::size_t rows = 0, distinct = 0;
  for (const auto& e : kParamNames) {
    std::vector<t_ParamDescriptorAttributes> seen;
    for (unsigned svn : svns) {
      t_ParamDescriptorAttributes d;
      if (!ParamDescriptorLibGetParamAttribs(K7, e.value, svn, d)) continue;
      ++rows;
      // The equality operator decides whether a record is new; order among the layouts does not
      // matter.
      if (std::find(seen.begin(), seen.end(), d) == seen.end()) seen.push_back(d);
    }
    // A parameter absent from all 12 layouts leaves this empty and contributes nothing to
    // distinct.
    EXPECT_LE(seen.size(), 1u) << e.name;
    distinct += seen.size();
  }
  EXPECT_EQ(rows, 1745u);
  // Since no parameter has more than one record, 153 is the number of parameters held by at least
  // one of these layouts.
  EXPECT_EQ(distinct, 153u);
}

}  // namespace
