// Helpers of the spectrum-shaping windows: the K3 output-power window, the K7 amplitude-map window
// and its preset dialog, and the dynamic-notches window. Beyond their parameter lists, the two
// amplitude-map helpers load preset settings into the container: default amplitude maps, gains and,
// for the K7 family, the receive-linearity table that matches the board's line driver.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "IMyCustomHelper.h"

class AMAPHelperK3 : public ListCustomHelper {
 public:
  AMAPHelperK3();
  explicit AMAPHelperK3(CustomWndImpl* wnd);

  void LoadDefaultJapanAmap();
  void LoadDefaultCISPR89Amap();
  void LoadDefaultCenelecAmap();
  void LoadDefaultCISPR256Amap();
  void LoadDefaultMaxPowerAmap();

 private:
  void Load(uint32_t tdmult, const std::vector<uint32_t>& map, bool cenelec);
};

class AMAPHelperK7 : public ListCustomHelper {
 public:
  enum tE_PresetAMAP {
    PRESET_FW_3_1_6 = 0,
    PRESET_SISO_EN50561_1 = 1,
    PRESET_MIMO_EN50561_1 = 2,
    PRESET_SISO_CISPR = 3,
    PRESET_MIMO_CISPR = 4,
    PRESET_SISO_EN50561_3 = 5,
    PRESET_MIMO_EN50561_3 = 6,
  };
  enum tE_LineDriver { LINE_DRIVER_LE8740X = 0, LINE_DRIVER_LE8761X = 1, LINE_DRIVER_NONE = 2 };
  enum tE_trafo { TRAFO_0 = 0, TRAFO_1 = 1 };

  AMAPHelperK7();
  explicit AMAPHelperK7(CustomWndImpl* wnd);

  // The presets of the amplitude-map window's menu; none writes the linearity table.
  void LoadDefaultDSLPSD1Amap();
  void LoadDefaultITUAmap();
  void LoadDefaultEN50561Amap();
  void LoadDefaultCenelecAmap();
  void LoadDefaultFW314Amap();

  // One of the preset dialog's seven presets (others do nothing). False when the preset needs a
  // linearity table whose bytes are not all known: everything else is written, but the table (356)
  // and its index (290) are left as they were, so that no made-up calibration reaches an adapter.
  bool LoadDefaultSettings(int preset, int lineDriver, int chipLine, int trafo);
  bool LoadDefaultFW316Amap(int lineDriver, int chipLine, int trafo);
  bool LoadDefaultSISOEN50561_1Amap(int lineDriver, int chipLine, int trafo);
  bool LoadDefaultMIMOEN50561_1Amap(int lineDriver, int chipLine, int trafo);
  bool LoadDefaultSISOCISPRXXXAmap(int lineDriver, int chipLine, int trafo);
  bool LoadDefaultMIMOCISPRXXXAmap(int lineDriver, int chipLine, int trafo);
  bool LoadDefaultSISOEN50561_3Amap(int lineDriver, int chipLine, int trafo);
  bool LoadDefaultMIMOEN50561_3Amap(int lineDriver, int chipLine, int trafo);

  // Writes global_att (235) for the line driver, preset, chip line and transformer.
  void SetAnalogGain(int lineDriver, int preset, int chipLine, int trafo);

 private:
  bool LoadPreset(int preset, int lineDriver, int chipLine, int trafo);
  void LoadMenuPreset(uint32_t tdmult, bool full, uint32_t cenelec, uint32_t tableIndex, const std::vector<uint8_t>& map);
};

class DynamicNotchesHelper : public ListCustomHelper {
 public:
  DynamicNotchesHelper();
  explicit DynamicNotchesHelper(CustomWndImpl* wnd);
};

// The default maps: K3 maps of 145 items of 32 bits; K7 maps as 160 bytes of (count, value) runs
// from carrier 74, ended by zeros.
namespace amap_defaults {
const std::vector<uint32_t>& japan_amap();
const std::vector<uint32_t>& CISPR89Amap();
const std::vector<uint32_t>& CenelecPensaAmap();
const std::vector<uint8_t>& fw_3_1_6_amap();
const std::vector<uint8_t>& fw_3_1_4_amap();
const std::vector<uint8_t>& SISOCISPRXXX_amap();
const std::vector<uint8_t>& MIMOCISPRXXX_amap();
const std::vector<uint8_t>& DSL_PSD_1_amap();
const std::vector<uint8_t>& ITU_amap();
const std::vector<uint8_t>& SISOEN50561_1_amap();
const std::vector<uint8_t>& MIMOEN50561_1_amap();
const std::vector<uint8_t>& SISOEN50561_3_amap();
const std::vector<uint8_t>& MIMOEN50561_3_amap();
const std::vector<uint8_t>& CENELEC_amap();
const std::vector<uint8_t>& EN50561_1_Test_9_4_amap();

// The twelve receive-linearity tables, in the order of their Get_ functions.
enum tE_LinearityTable {
  LIN_3_1_6_LE8740X, LIN_3_1_6_LE87612, LIN_SISO_EN50561_LE8740X, LIN_SISO_EN50561_LE87612,
  LIN_SISO_CISPR_LE8740X, LIN_SISO_CISPR_LE87612, LIN_MIMO_EN50561_LE8740X, LIN_MIMO_EN50561_LE87612,
  LIN_MIMO_CISPR_LE8740X, LIN_MIMO_CISPR_LE87612, LIN_SISO_EN50561_3, LIN_MIMO_EN50561_3,
  LIN_TABLE_COUNT
};
// Appends the table's 288 bytes when every row is known; otherwise appends nothing and gives false.
bool GetLinearityTable(tE_LinearityTable table, std::vector<uint8_t>& bytes);
// The rows of a committed table, each with whether its bytes are known (test equipment and checks).
struct LinearityRow {
  bool known;
  uint8_t bytes[16];
};
const LinearityRow* CommittedLinearityRows(tE_LinearityTable table);
// Replaces where the tables come from (a test seam); null restores the committed tables.
using LinearityTableSource = std::function<bool(tE_LinearityTable table, std::vector<uint8_t>& bytes)>;
void SetLinearityTableSource(LinearityTableSource source);
}  // namespace amap_defaults

// Each appends its table's 288 bytes, row by row, when the table is complete; nothing otherwise.
bool Get_3_1_6_LE8740X(std::vector<uint8_t>& bytes);
bool Get_3_1_6_LE87612(std::vector<uint8_t>& bytes);
bool Get_siso_en50561_LE8740X(std::vector<uint8_t>& bytes);
bool Get_siso_en50561_LE87612(std::vector<uint8_t>& bytes);
bool Get_siso_cispr_LE8740X(std::vector<uint8_t>& bytes);
bool Get_siso_cispr_LE87612(std::vector<uint8_t>& bytes);
bool Get_mimo_en50561_LE8740X(std::vector<uint8_t>& bytes);
bool Get_mimo_en50561_LE87612(std::vector<uint8_t>& bytes);
bool Get_mimo_cispr_LE8740X(std::vector<uint8_t>& bytes);
bool Get_mimo_cispr_LE87612(std::vector<uint8_t>& bytes);
bool Get_siso_en50561_3(std::vector<uint8_t>& bytes);
bool Get_mimo_en50561_3(std::vector<uint8_t>& bytes);
