// The QoS rule grid page.
#include "QoSGrid.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/choicdlg.h>
#include <wx/grid.h>
#include <wx/intl.h>

#include "CustomParamContainer.h"
#include "QoSAddSingleRuleWnd.h"
#include "QoSRuleLevelTab.h"
#include "StatusBarHelper.h"

namespace {

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }
std::string ToUtf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

// The grid starts with no rows and three columns; the level choice stays disabled until
// updateChoiceParamLevelStatus finds manufacturer support.
QoSGrid::QoSGrid(wxWindow* window, const ui_controls_t& controls, QoSRuleLevelTab* levels,
                 qos_rules::QoSBlockCodec codec)
    : m_window(window), m_controls(controls), m_levels(levels), m_codec(std::move(codec)) {
  wxGrid* grid = m_controls.grid;
  grid->CreateGrid(0, 3);
  grid->SetColLabelValue(COL_CAP, _("CAP"));
  grid->SetColLabelValue(COL_TYPE, _("Type"));
  grid->SetColLabelValue(COL_VALUE, _("Value"));
  grid->EnableGridLines(true);
  grid->SetSelectionMode(wxGrid::wxGridSelectCells);
  grid->SetDefaultCellAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
  m_controls.paramLevel->Disable();
}

int QoSGrid::Level() const {
  const int level = m_controls.paramLevel->GetSelection();
  // Any selection but manufacturer counts as user, so no selection (-1) reads as PARAM_LEVEL_USER.
  return level == PARAM_LEVEL_MANUFACTURER ? PARAM_LEVEL_MANUFACTURER : PARAM_LEVEL_USER;
}

bool QoSGrid::GetConnectionDataParamInfo(engine_app::tS_QoSConnectionDataParamInfo& info) const {
  return qos_rules::QoSBlockParams::Selection(m_container, Level(), info);
}

int QoSGrid::IsUserManufacturerParamSupported() const {
  if (!m_container) return 0;
  // With no container this is 0; otherwise the flash channel and SVN revision decide, and only 1
  // or 2 enable the level choice, while updateGrid treats 0 as having no manufacturer block.
  return qos_rules::QoSBlockParams::ManufacturerSupport(m_container->GetFlashChannel(), m_container->GetFlashSVNRev());
}

void QoSGrid::updateChoiceParamLevelStatus() {
  const int support = IsUserManufacturerParamSupported();
  m_controls.paramLevel->Enable(support == 1 || support == 2);
}

// Order: container, block info (its result unused), level choice state, then the blocks; when
// ReadBlocks fails the grid is not refilled and keeps its rows.
void QoSGrid::update(CustomParamContainer* container) {
  m_container = container;
  GetConnectionDataParamInfo(m_info);
  updateChoiceParamLevelStatus();
  if (!qos_rules::QoSBlockParams::ReadBlocks(container, m_userBytes, m_manufacturerBytes)) return;
  updateGrid();
}

// Every fill starts from an empty grid and an empty rule list; the manufacturer level without
// support returns before the stored rows and level are recorded.
void QoSGrid::updateGrid() {
  wxGrid* grid = m_controls.grid;
  if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
  m_rows = 0;
  m_rules.clear();
  const bool manufacturer = Level() == PARAM_LEVEL_MANUFACTURER;
  if (manufacturer && IsUserManufacturerParamSupported() == 0) {
    Fit();
    return;
  }
  const std::vector<uint8_t>& bytes = manufacturer ? m_manufacturerBytes : m_userBytes;
  std::vector<engine_app::TQoSRule> rules;
  // A block that does not decode shows as an empty grid.
  if (m_codec.deserialize && m_codec.deserialize(bytes, m_info, rules) == 1) m_rules = rules;
  for (const engine_app::TQoSRule& rule : m_rules) appendRowGrid(rule, m_rows++);
  // This snapshot is what checkGridContent compares against to tell an edited grid from an
  // untouched one.
  m_rowsStored = Rows();
  m_levelStored = Level();
  Fit();
}

// The rows are read from the cell texts, not from m_rules, so added, deleted and edited rows all
// show here.
std::vector<qos_rules::QoSGridRow> QoSGrid::Rows() const {
  wxGrid* grid = m_controls.grid;
  std::vector<qos_rules::QoSGridRow> rows;
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    qos_rules::QoSGridRow r;
    r.cap = ToUtf8(grid->GetCellValue(row, COL_CAP));
    r.type = ToUtf8(grid->GetCellValue(row, COL_TYPE));
    r.value = ToUtf8(grid->GetCellValue(row, COL_VALUE));
    rows.push_back(r);
  }
  return rows;
}

void QoSGrid::Fit() {
  m_controls.grid->AutoSize();
  // The parent's layout is redone so the sizers take the grid's new size; centring happens only
  // when the window has a parent.
  m_controls.grid->GetParent()->Layout();
  if (m_window && m_window->GetParent()) m_window->CentreOnParent();
}

// AppendRows adds at the end, so row must equal the current row count; callers pass m_rows++ for
// that. CAP and Type are always read-only, the value only when RuleToRow says so.
void QoSGrid::appendRowGrid(const engine_app::TQoSRule& rule, int row) {
  wxGrid* grid = m_controls.grid;
  grid->AppendRows(1);
  const qos_rules::QoSGridRow shown = qos_rules::RuleToRow(rule);
  grid->SetCellValue(row, COL_CAP, FromUtf8(shown.cap));
  grid->SetCellValue(row, COL_TYPE, FromUtf8(shown.type));
  grid->SetCellValue(row, COL_VALUE, FromUtf8(shown.value));
  grid->SetReadOnly(row, COL_CAP);
  grid->SetReadOnly(row, COL_TYPE);
  grid->SetReadOnly(row, COL_VALUE, shown.valueReadOnly);
  grid->AutoSizeRows();
  grid->AutoSizeColumns();
}

void QoSGrid::ShowFailure(const std::string& message) { StatusBar_MsgBoxFailed(FromUtf8(message)); }

bool QoSGrid::serializeGridContent(std::vector<engine_app::TQoSRule>& rules) {
  wxGrid* grid = m_controls.grid;
  // A cell being edited holds its text in the editor until it is saved.
  if (grid->IsCellEditControlEnabled()) grid->SaveEditControlValue();
  const std::vector<qos_rules::QoSGridRow> rows = Rows();
  std::string message;
  // The stored rows go to RowsToRules with the rows being read; the message is shown only when
  // reading fails.
  if (qos_rules::RowsToRules(rows, rules, message, m_rowsStored)) return true;
  ShowFailure(message);
  return false;
}

bool QoSGrid::ConsistencyCheck(std::vector<engine_app::TQoSRule>& rules) {
  // All five quotas are 0 unless the Rule Level page is there to supply the typed ones.
  qos_utils::qos_rule_levels_t quotas = {0, 0, 0, 0, 0};
  if (m_levels) m_levels->getCurrentLevelsFromUI(quotas);
  std::string message;
  if (qos_rules::CheckRules(quotas, rules, message)) return true;
  ShowFailure(message);
  return false;
}

bool QoSGrid::checkGridContent(CustomParamContainer* container) {
  // Reset first: writeGridContent needs both ok and write, so any early false below leaves nothing
  // to write.
  m_checked = Checked();
  std::vector<engine_app::TQoSRule> rules;
  if (!serializeGridContent(rules)) return false;
  if (!ConsistencyCheck(rules)) return false;
  // Rows as the image holds them (as filled, or as last written) are no edit: the block stays.
  const std::vector<qos_rules::QoSGridRow> rows = Rows();
  // An unchanged grid passes with write still false, so the following writeGridContent does
  // nothing and the stored block is kept as it is.
  if (Level() == m_levelStored && rows == m_rowsStored) {
    m_checked.ok = true;
    return true;
  }
  // The container is taken only for a grid that has changed.
  m_container = container;
  engine_app::tS_QoSConnectionDataParamInfo info;
  if (!GetConnectionDataParamInfo(info)) return false;
  // The block has a fixed number of places: a longer list is never packed.
  const unsigned places = qos_rules::RulesInBlock(info);
  // With a block of 16 places, 17 rules are refused here; OnButtonAddRuleClick does not check the
  // count, so the limit first shows at save.
  if (rules.size() > places) {
    ShowFailure("Too many QoS rules: the rule block holds at most " + std::to_string(places) + " rules");
    return false;
  }
  std::vector<uint8_t> bytes;
  if (m_codec.serialize) m_codec.serialize(info, rules, bytes);
  // No serializer, or packing that yields nothing, refuses the save with m_checked still not ok.
  if (bytes.empty()) return false;
  m_checked = Checked{true, true, Level(), rows, bytes};
  return true;
}

void QoSGrid::writeGridContent(CustomParamContainer* container) {
  // Only a check that passed with changes leaves something to write.
  if (!m_checked.ok || !m_checked.write) return;
  qos_rules::QoSBlockParams::WriteBlock(container, m_checked.level, m_checked.bytes);
  // The local copy of the written level follows the image, so a later fill of that level shows
  // what was written.
  if (m_checked.level == PARAM_LEVEL_MANUFACTURER)
    m_manufacturerBytes = m_checked.bytes;
  else
    m_userBytes = m_checked.bytes;
  // From now on the image holds these rows: deleting a row again is an edit to write.
  m_rowsStored = m_checked.rows;
  m_levelStored = m_checked.level;
  // Cleared, so a second write with no new check writes nothing.
  m_checked = Checked();
}

bool QoSGrid::readGridContent(CustomParamContainer* container) {
  if (!checkGridContent(container)) return false;
  writeGridContent(container);
  return true;
}

// The level choice is left alone; its state follows manufacturer support only.
void QoSGrid::EnableControls(const bool& enable) {
  m_controls.grid->Enable(enable);
  m_controls.add->Enable(enable);
  m_controls.remove->Enable(enable);
}

void QoSGrid::OnButtonAddRuleClick() {
  // The last filled info is the fallback; with a container it is read again for the current level,
  // and its channel tells the dialog whether to drop the K7 types.
  engine_app::tS_QoSConnectionDataParamInfo info = m_info;
  if (m_container) GetConnectionDataParamInfo(info);
  engine_app::TQoSRule rule;
  {
    QoSAddSingleRuleWnd dialog(m_window, info.channel == PARAM_CHANNEL_K7, -1, wxDefaultPosition, wxDefaultSize);
    dialog.ShowModal();
    if (!dialog.GetCreatedRule(rule)) return;
  }
  std::vector<engine_app::TQoSRule> rules;
  // Rows that do not read as rules stop the add, with their message shown.
  if (!serializeGridContent(rules)) return;
  // A rule equal to one already in the grid is refused, so the grid never holds two equal rules.
  for (const engine_app::TQoSRule& existing : rules)
    if (existing == rule) {
      ShowFailure("This rule already exists");
      return;
    }
  appendRowGrid(rule, m_rows++);
  Fit();
}

void QoSGrid::OnButtonDeleteRuleClick() {
  wxGrid* grid = m_controls.grid;
  if (!grid->IsSelection()) return;
  grid->BeginBatch();
  // Rows go from last to first so a deletion never shifts a row still to be tested; a row counts
  // as selected when its CAP cell is. With rows 1 and 3 selected, 3 goes first, then 1.
  for (int row = grid->GetNumberRows() - 1; row >= 0; --row)
    if (grid->IsInSelection(row, COL_CAP)) {
      grid->DeleteRows(row, 1);
      --m_rows;
    }
  grid->EndBatch();
}

void QoSGrid::ChangeCAPColumnValue(int col, int row) {
  const wxString caps[] = {"0", "1", "2", "3"};
  wxSingleChoiceDialog dialog(m_window, _("Choose a rule CAP"), _("Changing priority"), WXSIZEOF(caps), caps);
  if (dialog.ShowModal() != wxID_OK) return;
  const int chosen = dialog.GetSelection();
  // Cancel keeps the old cell text; entry i writes the text "i".
  if (chosen >= 0 && chosen < static_cast<int>(WXSIZEOF(caps))) m_controls.grid->SetCellValue(row, col, caps[chosen]);
}

void QoSGrid::ChangeValueColumnValue(int col, int row) {
  const std::string type = ToUtf8(m_controls.grid->GetCellValue(row, COL_TYPE));
  wxArrayString choices;
  wxString message;
  // Only the IPv4 protocol and DSCP types have a list; every other type returns here and keeps
  // in-place editing.
  if (type == qos_utils::CLASSIF_RULE_IPV4_PROT_STR) {
    for (const char* name : {"TCP", "UDP", "IGMP", "ICMP"}) choices.Add(name);
    message = _("Choose a Protocol");
  } else if (type == qos_utils::CLASSIF_RULE_DSCP_IPv4_STR) {
    for (int i = 0; i < qos_utils::DSCP_TABLE_SIZE; ++i)
      choices.Add(FromUtf8(qos_utils::GetDSCPItemTable(static_cast<qos_utils::tE_DSCPType>(i))));
    message = _("Choose a DSCP");
  } else {
    return;
  }
  wxSingleChoiceDialog dialog(m_window, message, _("Changing value"), choices);
  if (dialog.ShowModal() != wxID_OK) return;
  const int chosen = dialog.GetSelection();
  if (chosen < 0 || chosen >= static_cast<int>(choices.size())) return;
  m_controls.grid->SetCellValue(row, col, choices[chosen]);
  // Chosen from the list, it is changed through the list only.
  m_controls.grid->SetReadOnly(row, col);
}

void QoSGrid::OnGridCellLeftDClick(wxGridEvent& event) {
  if (event.GetCol() == COL_CAP) ChangeCAPColumnValue(event.GetCol(), event.GetRow());
  else if (event.GetCol() == COL_VALUE) ChangeValueColumnValue(event.GetCol(), event.GetRow());
  // The grid also handles the click, so a cell that is not read-only goes into editing after any
  // list dialog.
  event.Skip();  // the grid's own handling: in-place editing of a cell that is not read-only
  Fit();
}

// The grid is filled again from the same container for the newly chosen level, and any unsaved
// rows are lost.
void QoSGrid::OnChoiceParamLevelSelect() { update(m_container); }
