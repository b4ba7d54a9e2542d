// Amplitude-map helpers, their presets and the default maps and linearity tables.
#include "AMAPHelpers.h"

#include <mutex>
#include <utility>

namespace {

// --- K3 maps: ranges of items with one value.
struct ItemRange {
  // Both bounds are inclusive.
  unsigned first, last;
  uint32_t value;
};

// Starts from 145 zero words and fills each range in turn; indices past 144 are skipped, and a
// later range overwrites an earlier one where they overlap. For example {48, 62, v} sets the 15
// entries 48 through 62 to v.
std::vector<uint32_t> K3Map(std::initializer_list<ItemRange> ranges) {
  std::vector<uint32_t> map(145, 0);
  for (const ItemRange& r : ranges)
    for (unsigned i = r.first; i <= r.last && i < map.size(); ++i) map[i] = r.value;
  return map;
}

// --- K7 maps: (count, value) runs from carrier 74, zero-padded to 160 bytes.
using Runs = std::vector<std::pair<uint8_t, uint8_t>>;

// Shared head of several K7 maps: 18 pairs, so 36 bytes before the tail that follows it.
const Runs kPatternA = {{12, 54}, {54, 0}, {28, 54}, {47, 0}, {11, 54}, {57, 0}, {20, 54}, {107, 0}, {10, 54},
                        {150, 0}, {22, 54}, {145, 0}, {12, 53}, {108, 0}, {26, 53}, {133, 0}, {12, 52}, {116, 0}};
// Shared head of the EN50561 and CENELEC maps: 31 pairs, so 62 bytes.
const Runs kPatternB = {{12, 74}, {26, 0},  {57, 78},  {16, 0},  {14, 86}, {12, 0},  {27, 80}, {25, 0},
                        {41, 76}, {54, 0},  {14, 72},  {33, 0},  {15, 80}, {37, 0},  {15, 68}, {67, 0},
                        {14, 80}, {16, 0},  {23, 82},  {137, 0}, {20, 80}, {107, 0}, {28, 82}, {11, 0},
                        {11, 78}, {110, 0}, {12, 74},  {72, 0},  {28, 82}, {15, 0},  {86, 74}};

// Concatenation that keeps the order, head first.
Runs Join(const Runs& head, const Runs& tail) {
  Runs all(head);
  all.insert(all.end(), tail.begin(), tail.end());
  return all;
}

// A run of identical pairs; Repeat(255, 19, 9) gives nine (255, 19) pairs, 18 bytes.
Runs Repeat(uint8_t count, uint8_t value, int times) { return Runs(static_cast<size_t>(times), {count, value}); }

// Flattens each pair into count then value, then pads with zeros to 160 bytes; more than 80 pairs
// would be cut at 160. For example {{12, 54}, {54, 0}} gives 12, 54, 54, 0 and then 156 zeros.
std::vector<uint8_t> K7Map(const Runs& runs) {
  std::vector<uint8_t> map;
  for (const auto& r : runs) {
    map.push_back(r.first);
    map.push_back(r.second);
  }
  map.resize(160, 0);
  return map;
}

// --- linearity tables

struct CommittedTable {
  const char* name;
  // Every table has 18 rows; GetLinearityTable reads 16 bytes from each.
  amap_defaults::LinearityRow rows[18];
};

// One entry per tE_LinearityTable value, read by that value as index, so the included entries
// follow the enum's order.
const CommittedTable kCommitted[amap_defaults::LIN_TABLE_COUNT] = {
#include "pbo_rx_linearity_tables.inc"
};

std::mutex g_sourceMutex;
// Empty until SetLinearityTableSource is called; while empty, the committed tables are used.
amap_defaults::LinearityTableSource g_source;

}  // namespace

namespace amap_defaults {

// Built once, on the first call, by a function-local static (thread-safe in C++11); the reference
// stays valid for the rest of the program.
const std::vector<uint32_t>& CISPR89Amap() {
  static const std::vector<uint32_t> map = K3Map({{47, 47, 0x00000011}, {48, 62, 0x11111111}, {63, 63, 0x11122222},
                                                  {64, 104, 0x22222222}, {105, 105, 0x22111111}, {106, 125, 0x11111111}});
  return map;
}

const std::vector<uint32_t>& japan_amap() {
  static const std::vector<uint32_t> map = K3Map(
      {{0, 0, 0xFFFFFFFF},   {1, 1, 0xFFFF0000},   {8, 8, 0x0FFFFFFF},   {9, 10, 0xFFFFFFFF},  {11, 11, 0xFFFFFFF0},
       {17, 17, 0x00000FFF}, {18, 18, 0xFFFFFFFF}, {21, 21, 0x0FFFFFFF}, {22, 22, 0xFFFFF000}, {26, 27, 0xFFFFFFFF},
       {28, 28, 0xFFFFFF00}, {39, 39, 0x00FFFFFF}, {40, 40, 0xFFFFFFFF}, {41, 41, 0xFF0000FF}, {42, 42, 0xFFFFFFFF},
       {43, 43, 0xFF000000}, {61, 61, 0x000000FF}, {62, 63, 0xFFFFFFFF}, {64, 64, 0xFFFFFF00}, {66, 66, 0x00003466},
       {67, 132, 0x66666666}, {133, 133, 0x666666FF}, {134, 144, 0xFFFFFFFF}});
  return map;
}

const std::vector<uint32_t>& CenelecPensaAmap() {
  static const std::vector<uint32_t> map = K3Map(
      {{0, 0, 0xFFFFFFFF},     {1, 1, 0x000FFFFF},     {4, 4, 0xFF000000},     {5, 5, 0xFFFFFFFF},
       {6, 6, 0x0FFFFFFF},     {7, 7, 0xFFF00000},     {8, 10, 0xFFFFFFFF},    {11, 11, 0x0FFFFFFF},
       {14, 14, 0xFFFFFFFF},   {15, 15, 0x0000FFFF},   {17, 17, 0xFFFFFFF0},   {18, 19, 0xFFFFFFFF},
       {20, 20, 0x0000FFFF},   {23, 23, 0xFFF00000},   {24, 24, 0xFFFFFFFF},   {25, 25, 0x000FFFFF},
       {26, 27, 0xFFFFFFFF},   {28, 28, 0x0FFFFFFF},   {35, 35, 0xFFFFF000},   {36, 36, 0xFFFFFFFF},
       {37, 37, 0x00000FFF},   {41, 41, 0xFFFFF000},   {42, 42, 0xFFFFFFFF},   {43, 43, 0x00000FFF},
       {47, 47, 0xF0000000},   {48, 48, 0xFFFFFFFF},   {49, 49, 0x00FFFFFF},   {58, 58, 0xFFFFFFF0},
       {59, 59, 0x0FFFFFFF},   {61, 61, 0xF0000000},   {62, 63, 0xFFFFFFFF},   {64, 64, 0x0FFFFFFF},
       {81, 81, 0xF0000000},   {82, 83, 0xFFFFFFFF},   {84, 84, 0x0000FFFF},   {97, 97, 0xFF000000},
       {98, 100, 0xFFFFFFFF},  {101, 101, 0x000000FF}, {102, 102, 0xFFFF0000}, {103, 103, 0xFFFFFFFF},
       {104, 104, 0x0000000F}, {117, 117, 0xFFF00000}, {118, 118, 0xFFFFFFFF}, {119, 119, 0x00000FFF},
       {128, 128, 0xFFFFFF00}, {129, 130, 0xFFFFFFFF}, {131, 131, 0x00FFFFFF}, {133, 133, 0xFFFF0000},
       {134, 142, 0xFFFFFFFF}, {143, 143, 0x0000FFFF}});
  return map;
}

const std::vector<uint8_t>& fw_3_1_6_amap() {
  // kPatternA, one (86, 45) pair, nine (255, 19) pairs and a (3, 19) pair: 29 pairs, 58 bytes
  // before padding.
  static const std::vector<uint8_t> map = K7Map(Join(Join(kPatternA, {{86, 45}}), Join(Repeat(255, 19, 9), {{3, 19}})));
  return map;
}

const std::vector<uint8_t>& fw_3_1_4_amap() {
  // kPatternA followed by 25 pairs: 43 pairs, 86 bytes before padding.
  static const std::vector<uint8_t> map = K7Map(Join(
      kPatternA, {{86, 52}, {72, 51}, {70, 50}, {70, 49}, {73, 48}, {72, 47}, {71, 46}, {72, 45}, {71, 44},
                  {72, 43}, {71, 42}, {72, 41}, {71, 40}, {72, 39}, {71, 38}, {72, 37}, {71, 36}, {72, 35},
                  {71, 34}, {72, 33}, {71, 32}, {255, 31}, {255, 31}, {255, 31}, {104, 31}}));
  return map;
}

const std::vector<uint8_t>& SISOCISPRXXX_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternA, {{86, 45}, {255, 6}, {255, 6}, {255, 6}, {255, 6}, {45, 6}, {255, 19}, {255, 19},
                             {255, 19}, {255, 19}, {213, 19}}));
  return map;
}

const std::vector<uint8_t>& MIMOCISPRXXX_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternA, {{86, 45}, {255, 6}, {255, 6}, {227, 6}, {255, 12}, {73, 12}, {255, 24}, {255, 24},
                             {255, 24}, {255, 24}, {213, 24}}));
  return map;
}

const std::vector<uint8_t>& DSL_PSD_1_amap() {
  // Its own head in place of kPatternA, then the same 19-valued tail as fw_3_1_6_amap.
  static const std::vector<uint8_t> map = K7Map(Join(
      Runs{{12, 54}, {54, 20}, {28, 54}, {44, 0},   {3, 20},  {11, 54}, {57, 20}, {20, 54},  {47, 20}, {60, 0},
           {10, 54}, {71, 0},  {79, 20}, {22, 54},  {131, 20}, {14, 0}, {12, 53}, {108, 0},  {26, 53}, {133, 0},
           {12, 52}, {116, 0}, {86, 45}},
      Join(Repeat(255, 19, 9), {{3, 19}})));
  return map;
}

const std::vector<uint8_t>& ITU_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternA, {{255, 55}, {240, 55}, {164, 54}, {164, 53}, {255, 52}, {236, 52}, {164, 53}, {164, 54},
                             {82, 53}, {82, 52}, {82, 51}, {81, 50}, {41, 49}, {41, 48}, {41, 47}, {41, 46}, {251, 45}}));
  return map;
}

const std::vector<uint8_t>& SISOEN50561_1_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternB, {{255, 6}, {255, 6}, {255, 6}, {255, 6}, {46, 6}, {255, 19}, {255, 19}, {255, 19},
                             {255, 19}, {213, 19}}));
  return map;
}

const std::vector<uint8_t>& MIMOEN50561_1_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternB, {{255, 6}, {255, 6}, {228, 6}, {255, 12}, {73, 12}, {255, 24}, {255, 24}, {255, 24},
                             {255, 24}, {213, 24}}));
  return map;
}

const std::vector<uint8_t>& SISOEN50561_3_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternB, {{255, 48}, {89, 48}, {255, 50}, {188, 50}, {148, 127}, {255, 56}, {255, 56}, {177, 56},
                             {58, 127}, {143, 56}, {40, 127}, {232, 56}, {20, 64}, {45, 66}, {25, 72}, {25, 76},
                             {43, 80}, {20, 82}, {26, 86}}));
  return map;
}

// The same vector object as the SISO map, so both EN50561-3 presets load identical bytes.
const std::vector<uint8_t>& MIMOEN50561_3_amap() { return SISOEN50561_3_amap(); }

const std::vector<uint8_t>& CENELEC_amap() {
  static const std::vector<uint8_t> map =
      K7Map(Join(kPatternB, {{255, 30}, {255, 30}, {194, 30}, {116, 31}, {21, 32}, {21, 33}, {21, 34}, {11, 35},
                             {21, 37}, {21, 39}, {21, 42}, {40, 45}, {121, 47}, {255, 48}, {255, 48}, {255, 48},
                             {166, 48}, {31, 47}, {31, 46}, {31, 45}, {31, 44}, {31, 43}, {43, 42}, {52, 41}}));
  return map;
}

const std::vector<uint8_t>& EN50561_1_Test_9_4_amap() {
  // Its own head followed by ten pairs of value 54.
  static const std::vector<uint8_t> map = K7Map(Join(
      Runs{{12, 54}, {10, 10}, {7, 8},   {9, 6},   {28, 2},  {28, 54}, {29, 2},  {14, 4},   {4, 0},
           {11, 54}, {57, 0},  {20, 54}, {49, 0},  {58, 2},  {10, 54}, {68, 2},  {82, 6},   {22, 54},
           {84, 10}, {61, 12}, {12, 54}, {108, 16}, {26, 54}, {133, 18}, {12, 54}, {116, 16}},
      Join(Repeat(255, 54, 9), {{89, 54}})));
  return map;
}

const LinearityRow* CommittedLinearityRows(tE_LinearityTable table) {
  // Any value outside the enum's range gives nullptr instead of reading past the array.
  return table >= 0 && table < LIN_TABLE_COUNT ? kCommitted[table].rows : nullptr;
}

void SetLinearityTableSource(LinearityTableSource source) {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  // Replaces any earlier source; passing an empty one restores the committed tables.
  g_source = std::move(source);
}

bool GetLinearityTable(tE_LinearityTable table, std::vector<uint8_t>& bytes) {
  // The source is copied under the lock and then called without it, so a slow source does not
  // block setters, and a replacement during the call does not affect that call.
  LinearityTableSource source;
  {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    source = g_source;
  }
  if (source) {
    std::vector<uint8_t> table_bytes;
    // 288 bytes is 18 rows of 16, the size the committed path yields.
    if (!source(table, table_bytes) || table_bytes.size() != 288) return false;
    // Appends to bytes instead of replacing them; on any false return bytes is left as it was.
    bytes.insert(bytes.end(), table_bytes.begin(), table_bytes.end());
    return true;
  }
  const LinearityRow* rows = CommittedLinearityRows(table);
  if (!rows) return false;
  // All rows are checked before any is appended, so a partly known table never adds bytes.
  for (int r = 0; r < 18; ++r)
    if (!rows[r].known) return false;  // an incomplete table gives nothing
  for (int r = 0; r < 18; ++r) bytes.insert(bytes.end(), rows[r].bytes, rows[r].bytes + 16);
  return true;
}

}  // namespace amap_defaults

using namespace amap_defaults;

// Thin wrappers, one per table; each appends to b and returns GetLinearityTable's result.
bool Get_3_1_6_LE8740X(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_3_1_6_LE8740X, b); }
bool Get_3_1_6_LE87612(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_3_1_6_LE87612, b); }
bool Get_siso_en50561_LE8740X(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_SISO_EN50561_LE8740X, b); }
bool Get_siso_en50561_LE87612(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_SISO_EN50561_LE87612, b); }
bool Get_siso_cispr_LE8740X(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_SISO_CISPR_LE8740X, b); }
bool Get_siso_cispr_LE87612(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_SISO_CISPR_LE87612, b); }
bool Get_mimo_en50561_LE8740X(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_MIMO_EN50561_LE8740X, b); }
bool Get_mimo_en50561_LE87612(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_MIMO_EN50561_LE87612, b); }
bool Get_mimo_cispr_LE8740X(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_MIMO_CISPR_LE8740X, b); }
bool Get_mimo_cispr_LE87612(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_MIMO_CISPR_LE87612, b); }
bool Get_siso_en50561_3(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_SISO_EN50561_3, b); }
bool Get_mimo_en50561_3(std::vector<uint8_t>& b) { return GetLinearityTable(LIN_MIMO_EN50561_3, b); }

// --- helpers

namespace {

// The parameters handed to ListCustomHelper by both K3 constructors; Load writes only entries of
// this list.
const std::vector<t_param> kAmapK3 = {tonemapboss_lb_amap, dynamicpwrctrl_mode, dynamicpwrctrl_specified_att_db,
                                      dsp_lb_tdmult_factor, dynamicpwrctrl_tx_pga_attenuation_adjustment};
// The parameter list of the K7 helper, including the linearity table and its index written by
// LoadPreset.
const std::vector<t_param> kAmapK7 = {tonemapboss_lb_amap,        global_att,                   dsp_control_bits,
                                      dsp_reference_rms_tdmult,   cenelec_regulation_options,   pbo_rx_linearity_table_index,
                                      bitloading_options,         pbo_rx_linearity_table};
const std::vector<t_param> kDynamicNotches = {
    cenelec_regulation_options,          dynamic_notches_num_disabled_carriers, dynamic_notches_amap_num_steps,
    dynamic_notches_amap_inter_step_time, dynamic_notches_amap_attenuation,      dynamic_notches_filter_input_factor,
    dynamic_notches_signal_to_noise_floor_threshold, dynamic_notches_power_threshold};

// One preset of the preset dialog: regulation options, table index, map, and its linearity table per
// line driver (the EN50561-3 presets use their own whatever the driver).
struct K7Preset {
  // Written to cenelec_regulation_options.
  uint32_t cenelec;
  // Written to pbo_rx_linearity_table_index, unless the wanted table is missing.
  uint32_t tableIndex;
  // Called only when the preset is loaded, so the map is built then.
  const std::vector<uint8_t>& (*map)();
  // Chosen by line driver, except for the two EN50561-3 presets, which always read entry 0.
  tE_LinearityTable table[2];
};

// LoadPreset reads this by the preset number, so entry i belongs to preset i.
const K7Preset kPresets[7] = {
    {0, 0, &fw_3_1_6_amap, {LIN_3_1_6_LE8740X, LIN_3_1_6_LE87612}},
    {7, 4, &SISOEN50561_1_amap, {LIN_SISO_EN50561_LE8740X, LIN_SISO_EN50561_LE87612}},
    {7, 6, &MIMOEN50561_1_amap, {LIN_MIMO_EN50561_LE8740X, LIN_MIMO_EN50561_LE87612}},
    {0, 5, &SISOCISPRXXX_amap, {LIN_SISO_CISPR_LE8740X, LIN_SISO_CISPR_LE87612}},
    {0, 7, &MIMOCISPRXXX_amap, {LIN_MIMO_CISPR_LE8740X, LIN_MIMO_CISPR_LE87612}},
    {7, 4, &SISOEN50561_3_amap, {LIN_SISO_EN50561_3, LIN_SISO_EN50561_3}},
    {7, 6, &MIMOEN50561_3_amap, {LIN_MIMO_EN50561_3, LIN_MIMO_EN50561_3}},
};

}  // namespace

AMAPHelperK3::AMAPHelperK3() : ListCustomHelper(nullptr, kAmapK3) {}
AMAPHelperK3::AMAPHelperK3(CustomWndImpl* wnd) : ListCustomHelper(wnd, kAmapK3) {}

// Writes the tdmult factor and the map; the cenelec form also sets the power control mode to 1 and
// its attenuation to 0. UpdateView runs even when there is no container.
void AMAPHelperK3::Load(uint32_t tdmult, const std::vector<uint32_t>& map, bool cenelec) {
  if (CustomParamContainer* c = GetCustomParamContainer()) {
    c->SetParamValue(dsp_lb_tdmult_factor, static_cast<int32_t>(tdmult));
    c->SetParamValue(tonemapboss_lb_amap, map);
    if (cenelec) {
      c->SetParamValue(dynamicpwrctrl_mode, static_cast<int32_t>(1));
      c->SetParamValue(dynamicpwrctrl_specified_att_db, static_cast<int32_t>(0));
    }
  }
  UpdateView();
}

void AMAPHelperK3::LoadDefaultJapanAmap() { Load(0xC0, japan_amap(), false); }
void AMAPHelperK3::LoadDefaultCISPR89Amap() { Load(0xB0, CISPR89Amap(), false); }
void AMAPHelperK3::LoadDefaultCenelecAmap() { Load(0x98, CenelecPensaAmap(), true); }
// A map of 145 zeros, as is the max-power one; the two differ only in the tdmult factor.
void AMAPHelperK3::LoadDefaultCISPR256Amap() { Load(0xB0, std::vector<uint32_t>(145, 0), false); }
void AMAPHelperK3::LoadDefaultMaxPowerAmap() { Load(0xC0, std::vector<uint32_t>(145, 0), false); }

AMAPHelperK7::AMAPHelperK7() : ListCustomHelper(nullptr, kAmapK7) {}
AMAPHelperK7::AMAPHelperK7(CustomWndImpl* wnd) : ListCustomHelper(wnd, kAmapK7) {}

// global_att, tdmult and the map are always written; full adds the control bits, regulation
// options and table index.
void AMAPHelperK7::LoadMenuPreset(uint32_t tdmult, bool full, uint32_t cenelec, uint32_t tableIndex,
                                  const std::vector<uint8_t>& map) {
  if (CustomParamContainer* c = GetCustomParamContainer()) {
    c->SetParamValue(global_att, static_cast<int32_t>(0));
    c->SetParamValue(dsp_reference_rms_tdmult, static_cast<int32_t>(tdmult));
    if (full) {
      c->SetParamValue(dsp_control_bits, static_cast<int32_t>(17));
      c->SetParamValue(cenelec_regulation_options, static_cast<int32_t>(cenelec));
      c->SetParamValue(pbo_rx_linearity_table_index, static_cast<int32_t>(tableIndex));
    }
    c->SetParamValue(tonemapboss_lb_amap, map);
  }
  UpdateView();
}

void AMAPHelperK7::LoadDefaultDSLPSD1Amap() { LoadMenuPreset(137, true, 0, 0, DSL_PSD_1_amap()); }
void AMAPHelperK7::LoadDefaultITUAmap() { LoadMenuPreset(137, true, 0, 3, ITU_amap()); }
// Not full: control bits, regulation options and table index keep their present values.
void AMAPHelperK7::LoadDefaultEN50561Amap() { LoadMenuPreset(161, false, 0, 0, EN50561_1_Test_9_4_amap()); }
void AMAPHelperK7::LoadDefaultCenelecAmap() { LoadMenuPreset(137, true, 7, 1, CENELEC_amap()); }
void AMAPHelperK7::LoadDefaultFW314Amap() { LoadMenuPreset(137, true, 0, 2, fw_3_1_4_amap()); }

// Picks global_att from driver, preset, chip line and transformer; an unknown driver or
// transformer leaves it unchanged. Example: LE8761X, a preset other than the EN50561-3 ones,
// TRAFO_0 and chipLine 3 give 4.
void AMAPHelperK7::SetAnalogGain(int lineDriver, int preset, int chipLine, int trafo) {
  CustomParamContainer* c = GetCustomParamContainer();
  if (!c) return;
  const bool line3 = chipLine == 3;
  int value = -1;
  if (lineDriver == LINE_DRIVER_LE8740X || lineDriver == LINE_DRIVER_NONE) {
    value = line3 ? 2 : 0;
  } else if (lineDriver == LINE_DRIVER_LE8761X) {
    if (preset == PRESET_SISO_EN50561_3 && trafo == TRAFO_0)
      value = 4;
    else if (preset == PRESET_MIMO_EN50561_3 && trafo == TRAFO_0)
      value = 2;
    else if (trafo == TRAFO_0)
      value = line3 ? 4 : 2;
    else if (trafo == TRAFO_1)
      value = line3 ? 2 : 0;
  }
  if (value >= 0) c->SetParamValue(global_att, static_cast<int32_t>(value));
}

bool AMAPHelperK7::LoadPreset(int preset, int lineDriver, int chipLine, int trafo) {
  // An out-of-range preset writes nothing, skips UpdateView and still returns true.
  if (preset < 0 || preset > 6) return true;
  const K7Preset& p = kPresets[preset];
  // The table is looked up first: an incomplete one leaves both the table and its index alone.
  const bool ownTable = preset == PRESET_SISO_EN50561_3 || preset == PRESET_MIMO_EN50561_3;
  const bool wantsTable = ownTable || lineDriver == LINE_DRIVER_LE8740X || lineDriver == LINE_DRIVER_LE8761X;
  std::vector<uint8_t> table;
  // Short-circuit: no lookup at all when no table is wanted. Example: LINE_DRIVER_NONE with the
  // fw_3_1_6 preset wants none, so the index is written, no table is written and the call returns
  // true.
  const bool tableKnown = wantsTable && GetLinearityTable(p.table[ownTable ? 0 : lineDriver], table);
  const bool writeIndex = !wantsTable || tableKnown;
  if (CustomParamContainer* c = GetCustomParamContainer()) {
    // SetAnalogGain is called only with a container present, ahead of the other writes.
    SetAnalogGain(lineDriver, preset, chipLine, trafo);
    c->SetParamValue(dsp_reference_rms_tdmult, static_cast<int32_t>(137));
    c->SetParamValue(dsp_control_bits, static_cast<int32_t>(17));
    c->SetParamValue(cenelec_regulation_options, static_cast<int32_t>(p.cenelec));
    if (writeIndex) c->SetParamValue(pbo_rx_linearity_table_index, static_cast<int32_t>(p.tableIndex));
    c->SetParamValue(tonemapboss_lb_amap, p.map());
    if (tableKnown) c->SetParamValue(pbo_rx_linearity_table, table);
  }
  UpdateView();
  // False only when a table was wanted but could not be had; the rest of the preset is loaded all
  // the same.
  return writeIndex;
}

bool AMAPHelperK7::LoadDefaultSettings(int preset, int lineDriver, int chipLine, int trafo) {
  // The same as LoadPreset; the named loaders below fix its preset number.
  return LoadPreset(preset, lineDriver, chipLine, trafo);
}
bool AMAPHelperK7::LoadDefaultFW316Amap(int d, int l, int t) { return LoadPreset(PRESET_FW_3_1_6, d, l, t); }
bool AMAPHelperK7::LoadDefaultSISOEN50561_1Amap(int d, int l, int t) { return LoadPreset(PRESET_SISO_EN50561_1, d, l, t); }
bool AMAPHelperK7::LoadDefaultMIMOEN50561_1Amap(int d, int l, int t) { return LoadPreset(PRESET_MIMO_EN50561_1, d, l, t); }
bool AMAPHelperK7::LoadDefaultSISOCISPRXXXAmap(int d, int l, int t) { return LoadPreset(PRESET_SISO_CISPR, d, l, t); }
bool AMAPHelperK7::LoadDefaultMIMOCISPRXXXAmap(int d, int l, int t) { return LoadPreset(PRESET_MIMO_CISPR, d, l, t); }
bool AMAPHelperK7::LoadDefaultSISOEN50561_3Amap(int d, int l, int t) { return LoadPreset(PRESET_SISO_EN50561_3, d, l, t); }
bool AMAPHelperK7::LoadDefaultMIMOEN50561_3Amap(int d, int l, int t) { return LoadPreset(PRESET_MIMO_EN50561_3, d, l, t); }

// Both constructors give ListCustomHelper the dynamic-notch parameter list.
DynamicNotchesHelper::DynamicNotchesHelper() : ListCustomHelper(nullptr, kDynamicNotches) {}
DynamicNotchesHelper::DynamicNotchesHelper(CustomWndImpl* wnd) : ListCustomHelper(wnd, kDynamicNotches) {}
