// The "Capabilities/Modes" window: layout, and its four page classes filling and reading the controls.
#include "CapsModesWnd.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <initializer_list>

#include "BoardOptions.h"
#include "BoardOptions2.h"
#include "BoardOptions3.h"
#include "CapsModesRules.h"
#include "TonemapbossPhyrateReportMode.h"
#include "common_ui.h"

// InitTabs finds the controls again through these IDs, so each control built in the constructor
// must carry its own.
const long CapsModesWnd::ID_NOTEBOOK = wxNewId();
const long CapsModesWnd::ID_PANEL_CAPS = wxNewId();
const long CapsModesWnd::ID_RADIOBOX_HPAV_VER = wxNewId();
const long CapsModesWnd::ID_RADIOBOX_TX_MODE = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_BOOST = wxNewId();
const long CapsModesWnd::ID_PANEL_TX_POWER_MODES = wxNewId();
const long CapsModesWnd::ID_RADIOBOX_PBO_TX_MODE = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_PBO_ROBO = wxNewId();
const long CapsModesWnd::ID_STATICTEXT1 = wxNewId();
const long CapsModesWnd::ID_CHOICE_PBO_TX_MIN = wxNewId();
const long CapsModesWnd::ID_STATICTEXT2 = wxNewId();
const long CapsModesWnd::ID_CHOICE_PBO_TX_MAX = wxNewId();
const long CapsModesWnd::ID_PANEL_MISC = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_IOT_SIGMA = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_USE_AVG = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_IOT_MODE = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_CYCLIC_FACTOR_APPLIED = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_PHY_RATE_NOT_TRUNC = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_L2_ENCRYPT = wxNewId();
const long CapsModesWnd::ID_STATICTEXT3 = wxNewId();
const long CapsModesWnd::ID_DAK_PROTOCOL_CHOICE = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_SEND_BCAST_AS_UCAST = wxNewId();
const long CapsModesWnd::ID_PANEL_CCO_SELECTION = wxNewId();
const long CapsModesWnd::ID_CHECKBOX_BACKUP_CCO = wxNewId();
const long CapsModesWnd::ID_RADIOBOX_CCO_SELECTION_AC = wxNewId();
const long CapsModesWnd::ID_RADIOBOX_CCO_SELECTION_DC = wxNewId();

namespace {

// The revision from which K7 images report their PHY rate mode through parameter 145.
constexpr uint32_t kPhyReportModeAfterRevision = 9044;
// The items of the node-type radio boxes (index = the 2-bit field).
constexpr int kAutomatic = 0;

// A null container counts as supporting no parameter.
bool Supported(CustomParamContainer* c, t_param p) { return c && c->IsParamSupportedInTheFlash(p); }

template <typename T>
T Stored(CustomParamContainer* c, t_param p) {
  // The value starts at 0, so a null container gives 0; whether the read succeeded is not checked.
  T value = 0;
  if (c) c->GetParamValue(p, value);
  return value;
}

wxArrayString Items(std::initializer_list<wxString> texts) {
  wxArrayString items;
  for (const wxString& t : texts) items.Add(t);
  return items;
}

// Shown both when a fill finds the AC node type other than AUTOMATIC with backup CCo still
// enabled, and when a save is about to force it off.
void BackupCCoWarning() {
  common_ui::DisplayWindowWarning(
      _("Backup CCo has been disabled due to cfg msimatch.\nIt can only be enabled if CCo selection is in mode "
        "AUTOMATIC."),
      _("Warning"));
}

}  // namespace

// --- Capabilities

void CapsTab::Enable(bool enable) {
  m_ui.boost->Enable(enable);
  m_ui.hpavVersion->Enable(enable);
  m_ui.txMode->Enable(enable);
}

// The snapshots taken at the end let GetUIValues write only the parts the user changed.
bool CapsTab::UpdateUI(CustomParamContainer* container) {
  m_boardOptionsSupported = Supported(container, board_options);
  m_ui.boost->Enable(m_boardOptionsSupported);
  if (m_boardOptionsSupported) m_ui.boost->SetValue(BoardOptions(container).GetUseBoostInLineDriver());
  uint8_t version = 0;
  m_hpavUnshown = false;
  if (container && container->GetParamValue(tonemapboss_hpav_version, version)) {
    // The radio box has two items, so a stored version of 2 or more leaves the earlier selection
    // in place and is flagged as unshown; a failed read leaves the selection as well, without the
    // flag.
    if (version < m_ui.hpavVersion->GetCount())
      m_ui.hpavVersion->SetSelection(version);
    else
      m_hpavUnshown = true;
  }
  // Taken after the version is selected, so an unshown version can be told from a selection the
  // user made.
  m_hpavSelectionAtFill = m_ui.hpavVersion->GetSelection();
  updateTransmissionMode(container);
  // Taken after updateTransmissionMode, so a forced SISO selection counts as the fill's and is
  // never written.
  m_boostAtFill = m_ui.boost->GetValue();
  m_txModeAtFill = m_ui.txMode->GetSelection();
  return true;
}

bool CapsTab::ForceSISO(CustomParamContainer* container) {
  // Cleared first, so a load that no longer forces SISO lets the user change the mode again.
  m_sisoForced = false;
  if (container && caps_rules::ChipForcesSiso(*container)) {
    m_ui.txMode->SetSelection(0);
    m_sisoForced = true;
  }
  return m_sisoForced;
}

void CapsTab::updateTransmissionMode(CustomParamContainer* container) {
  if (ForceSISO(container)) return;
  // Any nonzero stored value shows MIMO; a save writes 2 for MIMO, so a stored 1 that the user
  // leaves alone is never rewritten.
  m_ui.txMode->SetSelection(Stored<uint8_t>(container, tonemapboss_tx_mode) != 0 ? 1 : 0);
}

void CapsTab::OnRadioBoxTxModeSelect() {
  // Undoes the user's click: a chip that sends SISO only keeps item 0.
  if (m_sisoForced) m_ui.txMode->SetSelection(0);
}

void CapsTab::GetUIValues(CustomParamContainer* container) {
  if (!container) return;
  // BoardOptions reads the whole word, changes one flag and writes it back, so only a changed
  // boost touches board_options.
  if (m_boardOptionsSupported && m_ui.boost->GetValue() != m_boostAtFill) {
    BoardOptions options(container);
    options.SetUseBoostInLineDriver(m_ui.boost->GetValue());
    options.Update(container);
  }
  const int version = m_ui.hpavVersion->GetSelection();
  // For example, stored version 5 with the selection left as it was writes nothing; picking v2
  // writes 1.
  if (!(m_hpavUnshown && version == m_hpavSelectionAtFill))
    container->SetParamValue(tonemapboss_hpav_version, static_cast<uint8_t>(version));
  // MIMO is written as 2 and SISO as 0, and only when the selection differs from the one the fill
  // left.
  if (!m_sisoForced && m_ui.txMode->GetSelection() != m_txModeAtFill)
    container->SetParamValue(tonemapboss_tx_mode, static_cast<uint8_t>(m_ui.txMode->GetSelection() == 1 ? 2 : 0));
}

// --- Tx power modes

void TxPowerModesTab::Enable(bool enable) {
  m_ui.en50561Test->Enable(enable);
  m_ui.pboMode->Enable(enable);
  m_ui.pboMin->Enable(enable);
  m_ui.pboMax->Enable(enable);
  enable_PBO_TX_MAX_UIControls(enable);
}

void TxPowerModesTab::enable_PBO_TX_MAX_UIControls(bool enable) { m_ui.pboMax->Enable(enable); }

// All three parameters must be supported; otherwise the tab returns false, and
// CapsModesWnd::UpdateUI then leaves the Misc and CCo tabs unfilled.
bool TxPowerModesTab::UpdateUI(CustomParamContainer* container) {
  m_pboSupported =
      Supported(container, pbo_tx_op_mode) && Supported(container, pbo_tx_min) && Supported(container, pbo_tx_max);
  if (!m_pboSupported) return false;
  updateTxOpModeAndPBORoboUIControl(container);
  SetPBOuiControlsValue(container, pbo_tx_min, m_ui.pboMin);
  SetPBOuiControlsValue(container, pbo_tx_max, m_ui.pboMax);
  // A disabled mode box, from a stored mode without a button, records -1, so no selection counts
  // as a change at save.
  m_modeAtFill = m_ui.pboMode->IsThisEnabled() ? m_ui.pboMode->GetSelection() : -1;
  m_testAtFill = m_ui.en50561Test->GetValue();
  m_minAtFill = m_ui.pboMin->GetSelection();
  m_maxAtFill = m_ui.pboMax->GetSelection();
  return true;
}

void TxPowerModesTab::updateTxOpModeAndPBORoboUIControl(CustomParamContainer* container) {
  const uint8_t mode = Stored<uint8_t>(container, pbo_tx_op_mode);
  const int index = caps_rules::PboModeIndexOf(mode);
  if (index < 0) {
    // With no button for the stored mode, the box is disabled and the Max list keeps its earlier
    // enabled state.
    m_ui.pboMode->Enable(false);
  } else {
    m_ui.pboMode->SetSelection(index);
    // The Max list can be chosen only in Automatic mode.
    enable_PBO_TX_MAX_UIControls(index == 1);
  }
  // When the image has cenelec_regulation_options, bit 7 is not shown; the disabled box then makes
  // the save keep bit 7 as stored.
  if (Supported(container, cenelec_regulation_options))
    m_ui.en50561Test->Enable(false);
  else
    m_ui.en50561Test->SetValue((mode & 0x80) != 0);
}

void TxPowerModesTab::SetPBOuiControlsValue(CustomParamContainer* container, const t_param& param, wxChoice* list) {
  if (!Supported(container, param)) return;
  const int item = caps_rules::PboItemOf(Stored<uint8_t>(container, param));
  // A stored limit with no item leaves the list's earlier selection.
  if (item >= 0) list->SetSelection(item);
}

// Manual (index 0) gives 1 and Automatic gives 2, the codes PboModeIndexOf reads back.
unsigned char TxPowerModesTab::GetTxOpModeUIControlValue() const { return m_ui.pboMode->GetSelection() == 1 ? 2 : 1; }

unsigned char TxPowerModesTab::GetPBOuiControlsValue(wxChoice* list, unsigned char stored) const {
  return caps_rules::PboValueOf(list->GetSelection(), stored);
}

void TxPowerModesTab::OnRadioBoxPBOTxModeSelect() { enable_PBO_TX_MAX_UIControls(m_ui.pboMode->GetSelection() == 1); }

void TxPowerModesTab::OnEN50561_1_9_2_Test_CheckBoxClick() {
  // Selects the item that shows 28, so a save of the changed list writes 56; clearing the box
  // changes nothing.
  if (m_ui.en50561Test->GetValue()) m_ui.pboMax->SetStringSelection("28");
}

void TxPowerModesTab::GetUIValues(CustomParamContainer* container) {
  if (!m_pboSupported || !container) return;
  // Each part of 222 from its control only when the user changed that control; bits 2-6 are no
  // control's. A mode without a button (0 or 3) disables the radio box, which then writes nothing.
  const uint8_t stored = Stored<uint8_t>(container, pbo_tx_op_mode);
  uint8_t mode = stored;
  const int modeIndex = m_ui.pboMode->IsThisEnabled() ? m_ui.pboMode->GetSelection() : -1;
  // For example, stored 0x81 (Manual, test on) with Automatic chosen becomes (0x81 & ~0x03) | 2 =
  // 0x82.
  if (modeIndex >= 0 && modeIndex != m_modeAtFill) mode = static_cast<uint8_t>((mode & ~0x03) | GetTxOpModeUIControlValue());
  const bool testShown = !Supported(container, cenelec_regulation_options) && m_ui.en50561Test->IsThisEnabled();
  if (testShown && m_ui.en50561Test->GetValue() != m_testAtFill)
    mode = static_cast<uint8_t>(m_ui.en50561Test->GetValue() ? mode | 0x80 : mode & ~0x80);
  // 222 is always written; when no control changed, the value equals the stored one.
  container->SetParamValue(pbo_tx_op_mode, mode);
  // A list is written only when its selection changed, and PboValueOf keeps the stored limit when
  // the list has no selection.
  if (m_ui.pboMin->GetSelection() != m_minAtFill)
    container->SetParamValue(pbo_tx_min, GetPBOuiControlsValue(m_ui.pboMin, Stored<uint8_t>(container, pbo_tx_min)));
  if (m_ui.pboMax->GetSelection() != m_maxAtFill)
    container->SetParamValue(pbo_tx_max, GetPBOuiControlsValue(m_ui.pboMax, Stored<uint8_t>(container, pbo_tx_max)));
}

// --- Misc

void MiscTab::Enable(bool enable) {
  // All nine Misc controls; the Pensa fill uses this to grey every one before it enables the DAK
  // list alone.
  for (wxWindow* w : {static_cast<wxWindow*>(m_ui.sigma), static_cast<wxWindow*>(m_ui.useAverage),
                      static_cast<wxWindow*>(m_ui.iotMode), static_cast<wxWindow*>(m_ui.noCyclicFactor),
                      static_cast<wxWindow*>(m_ui.phyRateNotTruncated), static_cast<wxWindow*>(m_ui.l2Encrypt),
                      static_cast<wxWindow*>(m_ui.dakProtocol), static_cast<wxWindow*>(m_ui.dropDiscovery),
                      static_cast<wxWindow*>(m_ui.bcastAsUcast)})
    w->Enable(enable);
}

bool MiscTab::UpdateUI(CustomParamContainer* container) {
  // Fill and save test the same channel, so a save goes through the branch its fill used.
  if (container && container->GetFlashChannel() == PARAM_CHANNEL_K7)
    UpdateUIVyra(container);
  else
    UpdateUIPensa(container);
  return true;
}

void MiscTab::FillDakList(int selection) {
  // The list is rebuilt at each fill: item 0 "Enabled", item 1 "Disabled".
  m_ui.dakProtocol->Clear();
  m_ui.dakProtocol->Append(_("Enabled"));
  m_ui.dakProtocol->Append(_("Disabled"));
  // A stored value without an item leaves the list without a selection; a save then keeps it.
  if (selection >= 0 && selection < 2) m_ui.dakProtocol->SetSelection(selection);
}

void MiscTab::UpdateUIVyra(CustomParamContainer* container) {
  // Each group is enabled by its own parameter, so one missing option greys only its controls.
  const bool options = Supported(container, board_options);
  m_ui.sigma->Enable(options);
  if (options) m_ui.sigma->SetValue(BoardOptions(container).GetForceCSMAOnlyMode());
  UpdateL2Encrypt(container);
  UpdateDAKDisabled(container);
  UpdatePHYReportMode(container);
  UpdateDropQCADiscoveryProtocolPackets(container);
  UpdateSendBCastAsUCast(container);
}

void MiscTab::UpdateL2Encrypt(CustomParamContainer* container) {
  const bool on = Supported(container, board_options2);
  m_ui.l2Encrypt->Enable(on);
  if (on) m_ui.l2Encrypt->SetValue(BoardOptions2(container).GetL2EncryptionEnable());
}

void MiscTab::UpdateDAKDisabled(CustomParamContainer* container) {
  if (Supported(container, board_options2))
    FillDakList(BoardOptions2(container).IsDAKDisabled() ? 1 : 0);
  else
    m_ui.dakProtocol->Enable(false);
}

void MiscTab::UpdatePHYReportMode(CustomParamContainer* container) {
  // Only revisions strictly above the constant hold the mode; the flag also decides whether a save
  // writes it.
  m_phyReportModeLoaded = container && container->GetFlashSVNRev() > kPhyReportModeAfterRevision;
  if (!m_phyReportModeLoaded) return;
  const TonemapbossPhyrateReportMode mode(Stored<uint8_t>(container, tonemapboss_phyrate_report_mode));
  m_ui.useAverage->SetValue(mode.GetPhyRateValueReported() != 0);
  m_ui.iotMode->SetValue(mode.GetIOTMode());
  m_ui.noCyclicFactor->SetValue(mode.GetUseCyclicFactor());
  m_ui.phyRateNotTruncated->SetValue(mode.GetPhyRateTruncated());
}

void MiscTab::UpdateDropQCADiscoveryProtocolPackets(CustomParamContainer* container) {
  const bool on = Supported(container, board_options3);
  m_ui.dropDiscovery->Enable(on);
  // The box shows the inverse of the stored drop flag;
  // GetUIValuesVyraDropQCADiscoveryProtocolPackets inverts it back.
  if (on) m_ui.dropDiscovery->SetValue(!BoardOptions3(container).GetDropQCADiscoveryProtocolPackets());
}

void MiscTab::UpdateSendBCastAsUCast(CustomParamContainer* container) {
  const bool on = Supported(container, board_options3);
  m_ui.bcastAsUcast->Enable(on);
  if (on) m_ui.bcastAsUcast->SetValue(BoardOptions3(container).GetSendBcastAsUcast());
}

void MiscTab::UpdateUIPensa(CustomParamContainer* container) {
  Enable(false);
  if (!Supported(container, disable_dak)) return;
  m_ui.dakProtocol->Enable(true);
  // The stored byte is used as the item index: 0 "Enabled", 1 "Disabled", any other value no
  // selection.
  FillDakList(Stored<uint8_t>(container, disable_dak));
}

void MiscTab::GetUIValues(CustomParamContainer* container) {
  if (!container) return;
  if (container->GetFlashChannel() == PARAM_CHANNEL_K7)
    GetUIValuesVyra(container);
  else
    GetUIValuesPensa(container);
}

void MiscTab::SetPHYReportModeValue(CustomParamContainer* container) {
  // Built from the container, so it starts from the stored value; the four fields are then set and
  // the result written back.
  TonemapbossPhyrateReportMode mode(container);
  mode.SetPhyRateValueReported(
      static_cast<TonemapbossPhyrateReportMode::t_value_type>(m_ui.useAverage->GetValue() ? 1 : 0));
  mode.SetIOTMode(m_ui.iotMode->GetValue());
  mode.SetUseCyclicFactor(m_ui.noCyclicFactor->GetValue());
  mode.SetPhyRateTruncated(m_ui.phyRateNotTruncated->GetValue());
  mode.Update(container);
}

void MiscTab::GetUIValuesVyraDAKDisabled(CustomParamContainer* container) {
  const int selection = m_ui.dakProtocol->GetSelection();
  if (selection < 0) return;  // the stored bit stays
  BoardOptions2 options(container);
  // Any selection other than item 0 ("Enabled") disables DAK.
  options.DisableDAK(selection != 0);
  options.Update(container);
}

void MiscTab::GetUIValuesVyraDropQCADiscoveryProtocolPackets(CustomParamContainer* container) {
  BoardOptions3 options(container);
  options.SetDropQCADiscoveryProtocolPackets(!m_ui.dropDiscovery->GetValue());
  options.Update(container);
}

void MiscTab::GetUIValuesVyraSendBCastAsUCast(CustomParamContainer* container) {
  BoardOptions3 options(container);
  options.SetSendBcastAsUcast(m_ui.bcastAsUcast->GetValue());
  options.Update(container);
}

// The Vyra groups are written whenever their parameter is supported, changed or not.
void MiscTab::GetUIValuesVyra(CustomParamContainer* container) {
  if (Supported(container, board_options)) {
    BoardOptions options(container);
    options.SetForceCSMAOnlyMode(m_ui.sigma->GetValue());
    options.Update(container);
  }
  if (m_phyReportModeLoaded) SetPHYReportModeValue(container);
  if (Supported(container, board_options2)) {
    BoardOptions2 options(container);
    options.SetL2EncryptionEnable(m_ui.l2Encrypt->GetValue());
    // Written before GetUIValuesVyraDAKDisabled, which reads board_options2 again; the other order
    // would lose the L2 change.
    options.Update(container);
    GetUIValuesVyraDAKDisabled(container);
  }
  if (Supported(container, board_options3)) {
    // Each call reads board_options3 again after the one before wrote it, so the second keeps the
    // first's change.
    GetUIValuesVyraDropQCADiscoveryProtocolPackets(container);
    GetUIValuesVyraSendBCastAsUCast(container);
  }
}

void MiscTab::GetUIValuesPensa(CustomParamContainer* container) {
  const int selection = m_ui.dakProtocol->GetSelection();
  if (!Supported(container, disable_dak) || selection < 0) return;
  // The item index is the stored byte: 0 enabled, 1 disabled.
  container->SetParamValue(disable_dak, static_cast<uint8_t>(selection));
}

// --- CCo selection

void CCOSelectionTab::Enable(bool enable) {
  m_ui.ac->Enable(enable);
  m_ui.dc->Enable(enable);
  m_ui.backupCCoDisabled->Enable(enable);
}

bool CCOSelectionTab::UpdateUI(CustomParamContainer* container) {
  // Also decides whether a save writes board_options2 from this tab.
  m_filled = Supported(container, board_options2);
  Enable(m_filled);
  if (!m_filled) return true;
  const BoardOptions2 options(container);
  // Item index and the 2-bit node-type field are the same number: 0 AUTOMATIC, 1 CCO, 2 STA, 3
  // RGW-AWARE.
  m_ui.ac->SetSelection(options.GetNodeBehavior());
  m_ui.dc->SetSelection(options.GetNodeBehaviorDC());
  UpdateBackupCCO(container);
  return true;
}

void CCOSelectionTab::UpdateBackupCCO(CustomParamContainer* container) {
  const BoardOptions2 options(container);
  // Backup CCo is allowed only with the AC node type AUTOMATIC; for any other type the box shows
  // it disabled, whatever is stored.
  if (options.GetNodeBehavior() != kAutomatic) {
    if (!options.IsBackupCCoDisabled()) BackupCCoWarning();
    m_ui.backupCCoDisabled->SetValue(true);
  } else {
    m_ui.backupCCoDisabled->SetValue(options.IsBackupCCoDisabled());
  }
}

void CCOSelectionTab::GetUIValues(CustomParamContainer* container) {
  if (!m_filled || !container) return;
  BoardOptions2 options(container);
  const int ac = m_ui.ac->GetSelection();
  options.SetNodeBehavior(static_cast<BoardOptions2::node_behavior_t>(ac));
  options.SetNodeBehaviorDC(static_cast<BoardOptions2::node_behavior_t>(m_ui.dc->GetSelection()));
  // For example, AC set to CCO with the box cleared shows the warning and still stores backup CCo
  // as disabled.
  if (ac != kAutomatic) {
    if (!m_ui.backupCCoDisabled->GetValue()) BackupCCoWarning();
    options.DisableBackupCCo(true);
  } else {
    options.DisableBackupCCo(m_ui.backupCCoDisabled->GetValue());
  }
  // Node types and the backup flag go into one board_options2 write.
  options.Update(container);
}

// --- The window

CapsModesWnd::CapsModesWnd(wxWindow* parent, IMyCustomHelper* helper, int, const wxPoint&, const wxSize&)
    : CustomWndFrame(parent, helper, _("Capabilities/Modes")) {
  wxPanel* panel = GetPanel();
  m_notebook = new wxNotebook(panel, ID_NOTEBOOK);
  // The order is the 2-bit node-type field; both node-type boxes share it.
  const wxArrayString nodeTypes = Items({_("AUTOMATIC"), _("CCO"), _("STA"), _("RGW-AWARE")});
  wxArrayString pboItems;
  // Sixteen items, "0" to "30" in steps of 2, so item i shows 2 * i as caps_rules expects.
  for (int i = 0; i < caps_rules::kPboItems; ++i) pboItems.Add(wxString::Format("%d", 2 * i));
  // One column, so the items stack vertically.
  const auto radio = [](wxWindow* page, long id, const wxString& label, const wxArrayString& items) {
    return new wxRadioBox(page, id, label, wxDefaultPosition, wxDefaultSize, items, 1, wxRA_SPECIFY_COLS);
  };

  // Capabilities
  auto* caps = new wxPanel(m_notebook, ID_PANEL_CAPS);
  auto* capsSizer = new wxBoxSizer(wxVERTICAL);
  capsSizer->Add(radio(caps, ID_RADIOBOX_HPAV_VER, _("HPAV Version"), Items({_("v1.1"), _("v2")})),
                 0, wxALL | wxEXPAND, 5);
  capsSizer->Add(radio(caps, ID_RADIOBOX_TX_MODE, _("Transmission Mode"),
                       Items({_("SISO Primary Coupling (Line-Neutral) Estimate"),
                              _("MIMO Coupling (HPAV version must be HPAV2)")})),
                 0, wxALL | wxEXPAND, 5);
  auto* board = new wxStaticBoxSizer(wxVERTICAL, caps, _("Board options"));
  board->Add(new wxCheckBox(board->GetStaticBox(), ID_CHECKBOX_BOOST, _("Use boost in line driver")), 0, wxALL, 5);
  capsSizer->Add(board, 0, wxALL | wxEXPAND, 5);
  caps->SetSizer(capsSizer);
  m_notebook->AddPage(caps, _("Capabilities"));

  // Tx power modes
  auto* tx = new wxPanel(m_notebook, ID_PANEL_TX_POWER_MODES);
  auto* txSizer = new wxBoxSizer(wxVERTICAL);
  auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
  modeRow->Add(radio(tx, ID_RADIOBOX_PBO_TX_MODE, _("Operation Mode for power back off"),
                     Items({_("Manual"), _("Automatic")})),
               0, wxALL, 5);
  modeRow->Add(new wxCheckBox(tx, ID_CHECKBOX_PBO_ROBO, _("EN50561-1 9.2 Test")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  txSizer->Add(modeRow, 0, wxALL | wxEXPAND, 5);
  // Captures `tx`, `txSizer` and `pboItems` by reference; both back-off lists get the same items.
  const auto listRow = [&](long labelId, const wxString& label, long listId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(tx, labelId, label), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(new wxChoice(tx, listId, wxDefaultPosition, wxDefaultSize, pboItems), 0, wxALL, 5);
    txSizer->Add(row, 0, wxALL | wxEXPAND, 5);
  };
  listRow(ID_STATICTEXT1, _("Min value for power back off"), ID_CHOICE_PBO_TX_MIN);
  listRow(ID_STATICTEXT2, _("Max value for power back off"), ID_CHOICE_PBO_TX_MAX);
  tx->SetSizer(txSizer);
  m_notebook->AddPage(tx, _("Tx Power Modes"));

  // Misc
  auto* misc = new wxPanel(m_notebook, ID_PANEL_MISC);
  auto* miscSizer = new wxBoxSizer(wxVERTICAL);
  const auto group = [&](const wxString& label, std::initializer_list<std::pair<long, wxString>> boxes) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, misc, label);
    // Rows close together: the page holds nine controls in the window's 450 pixels of height.
    for (const auto& b : boxes)
      box->Add(new wxCheckBox(box->GetStaticBox(), b.first, b.second), 0, wxLEFT | wxRIGHT, 3);
    miscSizer->Add(box, 0, wxALL | wxEXPAND, 3);
  };
  group(_("IOT"), {{ID_CHECKBOX_IOT_SIGMA, _("Interoperable with Sigma IP522CGv2")}});
  group(_("PHY Report Mode"), {{ID_CHECKBOX_USE_AVG, _("Use Average")},
                               {ID_CHECKBOX_IOT_MODE, _("IOT Mode")},
                               {ID_CHECKBOX_CYCLIC_FACTOR_APPLIED, _("No Cyclic Factor Applied")},
                               {ID_CHECKBOX_PHY_RATE_NOT_TRUNC, _("PHY rate Not Truncated")}});
  group(_("L2"), {{ID_CHECKBOX_L2_ENCRYPT, _("Encrypt L2 packets")}});
  auto* dakRow = new wxBoxSizer(wxHORIZONTAL);
  dakRow->Add(new wxStaticText(misc, ID_STATICTEXT3, _("DAK Protocol")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Created empty; FillDakList adds the items at each fill.
  dakRow->Add(new wxChoice(misc, ID_DAK_PROTOCOL_CHOICE), 0, wxALL, 5);
  miscSizer->Add(dakRow, 0, wxALL | wxEXPAND, 3);
  miscSizer->Add(new wxCheckBox(misc, ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS, _("OEM backward compatibility tool option")), 0,
                 wxALL, 5);
  miscSizer->Add(new wxCheckBox(misc, ID_CHECKBOX_SEND_BCAST_AS_UCAST, _("Send broadcast as unicast")), 0, wxALL, 5);
  misc->SetSizer(miscSizer);
  m_notebook->AddPage(misc, _("Misc"));

  // CCo selection
  auto* cco = new wxPanel(m_notebook, ID_PANEL_CCO_SELECTION);
  auto* ccoSizer = new wxBoxSizer(wxVERTICAL);
  ccoSizer->Add(new wxCheckBox(cco, ID_CHECKBOX_BACKUP_CCO, _("Backup CCo Disabled")), 0, wxALL, 5);
  auto* nodeRow = new wxBoxSizer(wxHORIZONTAL);
  nodeRow->Add(radio(cco, ID_RADIOBOX_CCO_SELECTION_AC, _("Node Type in AC"), nodeTypes), 0, wxALL, 5);
  nodeRow->Add(radio(cco, ID_RADIOBOX_CCO_SELECTION_DC, _("Node Type in DC"), nodeTypes), 0, wxALL, 5);
  ccoSizer->Add(nodeRow, 0, wxALL | wxEXPAND, 5);
  cco->SetSizer(ccoSizer);
  m_notebook->AddPage(cco, _("CCo Selection"));

  GetContentSizer()->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

  // The handlers only forward to the tab objects that InitTabs creates.
  Bind(wxEVT_RADIOBOX, &CapsModesWnd::OnRadioBoxTxModeSelect, this, ID_RADIOBOX_TX_MODE);
  Bind(wxEVT_RADIOBOX, &CapsModesWnd::OnRadioBoxPBOTxModeSelect, this, ID_RADIOBOX_PBO_TX_MODE);
  Bind(wxEVT_CHECKBOX, &CapsModesWnd::OnEN50561_1_9_2_Test_CheckBoxClick, this, ID_CHECKBOX_PBO_ROBO);
  // Runs after every control is built, since the tabs fetch their controls by ID.
  InitTabs();
  SetClientSize(450, 450);
  FinishLayout();
}

CapsModesWnd::~CapsModesWnd() {
  // The tabs are plain objects the window owns; the controls they point to belong to their wx
  // parents.
  delete m_caps;
  delete m_txPower;
  delete m_misc;
  delete m_cco;
}

void CapsModesWnd::InitTabs() {
  // The pointers are given by position, so their order must match the order of the tab's control
  // fields: here boost, HPAV version, transmission mode.
  m_caps = new CapsTab({Get<wxCheckBox>(ID_CHECKBOX_BOOST), Get<wxRadioBox>(ID_RADIOBOX_HPAV_VER),
                        Get<wxRadioBox>(ID_RADIOBOX_TX_MODE)});
  m_txPower = new TxPowerModesTab({Get<wxCheckBox>(ID_CHECKBOX_PBO_ROBO), Get<wxRadioBox>(ID_RADIOBOX_PBO_TX_MODE),
                                   Get<wxChoice>(ID_CHOICE_PBO_TX_MIN), Get<wxChoice>(ID_CHOICE_PBO_TX_MAX)});
  m_misc = new MiscTab({Get<wxCheckBox>(ID_CHECKBOX_IOT_SIGMA), Get<wxCheckBox>(ID_CHECKBOX_USE_AVG),
                        Get<wxCheckBox>(ID_CHECKBOX_IOT_MODE), Get<wxCheckBox>(ID_CHECKBOX_CYCLIC_FACTOR_APPLIED),
                        Get<wxCheckBox>(ID_CHECKBOX_PHY_RATE_NOT_TRUNC), Get<wxCheckBox>(ID_CHECKBOX_L2_ENCRYPT),
                        Get<wxChoice>(ID_DAK_PROTOCOL_CHOICE), Get<wxCheckBox>(ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS),
                        Get<wxCheckBox>(ID_CHECKBOX_SEND_BCAST_AS_UCAST)});
  m_cco = new CCOSelectionTab({Get<wxRadioBox>(ID_RADIOBOX_CCO_SELECTION_AC),
                               Get<wxRadioBox>(ID_RADIOBOX_CCO_SELECTION_DC), Get<wxCheckBox>(ID_CHECKBOX_BACKUP_CCO)});
}

bool CapsModesWnd::UpdateUI(CustomParamContainer* container) {
  // Everything is enabled first, so a fill after a non-K7 load starts from enabled controls; each
  // tab then greys what its image lacks.
  EnableViewControls(true);
  if (container && container->GetFlashChannel() == PARAM_CHANNEL_K7) {
    m_caps->UpdateUI(container);
    // The Misc and CCo tabs are filled only when the Tx power tab found its three back-off
    // parameters.
    if (m_txPower->UpdateUI(container) && m_misc->UpdateUI(container)) m_cco->UpdateUI(container);
    return true;
  }
  m_caps->Enable(false);
  m_txPower->Enable(false);
  m_cco->Enable(false);
  Get<wxCheckBox>(ID_CHECKBOX_BOOST)->Enable(false);
  // Any other image fills only Misc, which greys all but the DAK list.
  m_misc->UpdateUI(container);
  return true;
}

bool CapsModesWnd::GetUIValues(CustomParamContainer* container) {
  // All four tabs are asked on every save; each checks its own fill flags and the container before
  // it writes.
  m_caps->GetUIValues(container);
  m_txPower->GetUIValues(container);
  m_misc->GetUIValues(container);
  m_cco->GetUIValues(container);
  return true;
}

void CapsModesWnd::EnableViewControls(bool enable) {
  m_caps->Enable(enable);
  m_txPower->Enable(enable);
  m_misc->Enable(enable);
  // The boost box is switched here as well as in the Capabilities tab.
  Get<wxCheckBox>(ID_CHECKBOX_BOOST)->Enable(enable);
  m_cco->Enable(enable);
}

void CapsModesWnd::OnRadioBoxTxModeSelect(wxCommandEvent&) { m_caps->OnRadioBoxTxModeSelect(); }
void CapsModesWnd::OnRadioBoxPBOTxModeSelect(wxCommandEvent&) { m_txPower->OnRadioBoxPBOTxModeSelect(); }
void CapsModesWnd::OnEN50561_1_9_2_Test_CheckBoxClick(wxCommandEvent&) {
  m_txPower->OnEN50561_1_9_2_Test_CheckBoxClick();
}
