// The "Rules" page of the QoS window: the rule blocks of the loaded parameter image shown as a
// three-column grid (CAP, Type, Value), with rules added through the Add QoS rule dialog, deleted,
// their CAP and values edited, and on save read back, checked, packed by the engine and written into
// the image. The page owns no controls; the window hands it the grid, the level choice and the Add
// and Delete buttons. It never talks to an adapter.
#pragma once

#include <cstdint>
#include <vector>

#include "QoSRuleRules.h"

class CustomParamContainer;
class QoSRuleLevelTab;
class wxButton;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxString;
class wxWindow;

class QoSGrid {
 public:
  enum { COL_CAP = 0, COL_TYPE = 1, COL_VALUE = 2 };
  enum { PARAM_LEVEL_USER = 0, PARAM_LEVEL_MANUFACTURER = 1 };
  struct ui_controls_t {
    wxGrid* grid = nullptr;
    wxChoice* paramLevel = nullptr;  // "User", "Manufacturer"
    wxButton* add = nullptr;
    wxButton* remove = nullptr;
  };

  // The rule blocks are packed and unpacked through the running engine's station handler unless a
  // codec is given.
  QoSGrid(wxWindow* window, const ui_controls_t& controls, QoSRuleLevelTab* levels,
          qos_rules::QoSBlockCodec codec = qos_rules::QoSBlockCodec::FromCurrentEngine());

  void update(CustomParamContainer* container);
  // The save's check: the rows read as rules that pass the quotas typed on the Rule Level page and
  // pack into the block. False refuses the save (its message has been shown, if any); nothing is
  // written either way.
  bool checkGridContent(CustomParamContainer* container);
  // Writes the block the last passed check packed, if the rows differ from what the image holds.
  void writeGridContent(CustomParamContainer* container);
  // checkGridContent, then writeGridContent.
  bool readGridContent(CustomParamContainer* container);
  void EnableControls(const bool& enable);

  void OnButtonAddRuleClick();
  void OnButtonDeleteRuleClick();
  void OnGridCellLeftDClick(wxGridEvent& event);
  void OnChoiceParamLevelSelect();

  int IsUserManufacturerParamSupported() const;
  int RowCount() const { return m_rows; }

 private:
  bool GetConnectionDataParamInfo(engine_app::tS_QoSConnectionDataParamInfo& info) const;
  int Level() const;
  void updateChoiceParamLevelStatus();
  void updateGrid();
  void appendRowGrid(const engine_app::TQoSRule& rule, int row);
  bool serializeGridContent(std::vector<engine_app::TQoSRule>& rules);
  bool ConsistencyCheck(std::vector<engine_app::TQoSRule>& rules);
  void ChangeCAPColumnValue(int col, int row);
  void ChangeValueColumnValue(int col, int row);
  void Fit();
  void ShowFailure(const std::string& message);

  wxWindow* m_window;
  ui_controls_t m_controls;
  QoSRuleLevelTab* m_levels;
  qos_rules::QoSBlockCodec m_codec;
  std::vector<uint8_t> m_userBytes;
  std::vector<uint8_t> m_manufacturerBytes;
  std::vector<engine_app::TQoSRule> m_rules;
  int m_rows = 0;
  // The rows the image holds, as the last fill showed them or the last write wrote them, and their
  // level: a grid left so keeps its stored block (one that does not decode shows no rows; padding is
  // not what the window packs).
  std::vector<qos_rules::QoSGridRow> m_rowsStored;
  int m_levelStored = -1;
  // What the last check passed: whether there is a block to write, and the block with its rows.
  struct Checked {
    bool ok = false;
    bool write = false;
    int level = -1;
    std::vector<qos_rules::QoSGridRow> rows;
    std::vector<uint8_t> bytes;
  };
  Checked m_checked;
  std::vector<qos_rules::QoSGridRow> Rows() const;
  engine_app::tS_QoSConnectionDataParamInfo m_info;
  CustomParamContainer* m_container = nullptr;
};
