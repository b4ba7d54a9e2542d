// CapsModesWnd: the "Capabilities/Modes" window. On a K7 image it edits the HomePlug AV version and
// SISO/MIMO transmission, the line-driver boost, the transmit power back-off, interoperability, PHY
// rate reporting, L2 encryption, the DAK protocol, discovery and broadcast options and how the adapter
// takes part in choosing the CCo; on any other image only the DAK protocol of the K3 revisions that
// keep it in a parameter of its own. Four notebook pages, each driven by a page class that holds the
// page's controls (not owning them). The pages that share parameter 236 or 265 each read it afresh
// from the container before changing their bits, so they keep each other's bits.
#pragma once

#include "CustomWndFrame.h"

#include "CustomParamContainer.h"

class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxRadioBox;

class CapsTab {
 public:
  struct ui_controls_t {
    wxCheckBox* boost;
    wxRadioBox* hpavVersion;
    wxRadioBox* txMode;
  };
  explicit CapsTab(const ui_controls_t& controls) : m_ui(controls) {}
  void Enable(bool enable);
  bool UpdateUI(CustomParamContainer* container);
  void GetUIValues(CustomParamContainer* container);
  // Selects SISO when the adapter load's chip sends SISO only; whether it did.
  bool ForceSISO(CustomParamContainer* container);
  void updateTransmissionMode(CustomParamContainer* container);
  // MIMO springs back to SISO while SISO is forced.
  void OnRadioBoxTxModeSelect();
  bool IsSISOForced() const { return m_sisoForced; }

 private:
  ui_controls_t m_ui;
  bool m_boardOptionsSupported = false;
  bool m_sisoForced = false;
  // The stored HPAV version had no item (above 1): the radio box kept its selection, which a save
  // does not write unless the user picked the other item.
  bool m_hpavUnshown = false;
  int m_hpavSelectionAtFill = 0;
  // The boost box and the transmission mode as the fill left them: left so, 236 bits 0 and 7 and 220
  // keep what is stored (a 220 of 1 shows MIMO, which writes 2; bits 0 and 7 both clear show no boost,
  // which sets bit 7).
  bool m_boostAtFill = false;
  int m_txModeAtFill = -1;
};

class TxPowerModesTab {
 public:
  struct ui_controls_t {
    wxCheckBox* en50561Test;
    wxRadioBox* pboMode;
    wxChoice* pboMin;
    wxChoice* pboMax;
  };
  explicit TxPowerModesTab(const ui_controls_t& controls) : m_ui(controls) {}
  void Enable(bool enable);
  bool UpdateUI(CustomParamContainer* container);
  void GetUIValues(CustomParamContainer* container);
  void enable_PBO_TX_MAX_UIControls(bool enable);
  // 1 "Manual", 2 "Automatic".
  unsigned char GetTxOpModeUIControlValue() const;
  // Twice the number of the selected item; the stored value when nothing is selected.
  unsigned char GetPBOuiControlsValue(wxChoice* list, unsigned char stored) const;
  void SetPBOuiControlsValue(CustomParamContainer* container, const t_param& param, wxChoice* list);
  void updateTxOpModeAndPBORoboUIControl(CustomParamContainer* container);
  void OnRadioBoxPBOTxModeSelect();
  void OnEN50561_1_9_2_Test_CheckBoxClick();

 private:
  ui_controls_t m_ui;
  bool m_pboSupported = true;
  // The controls as the fill left them: a control left so keeps its stored bits (a halved limit shows
  // 9 as "4", which writes 8).
  int m_modeAtFill = -1, m_minAtFill = -1, m_maxAtFill = -1;
  bool m_testAtFill = false;
};

class MiscTab {
 public:
  struct ui_controls_t {
    wxCheckBox* sigma;
    wxCheckBox* useAverage;
    wxCheckBox* iotMode;
    wxCheckBox* noCyclicFactor;
    wxCheckBox* phyRateNotTruncated;
    wxCheckBox* l2Encrypt;
    wxChoice* dakProtocol;
    wxCheckBox* dropDiscovery;
    wxCheckBox* bcastAsUcast;
  };
  explicit MiscTab(const ui_controls_t& controls) : m_ui(controls) {}
  void Enable(bool enable);
  bool UpdateUI(CustomParamContainer* container);
  void GetUIValues(CustomParamContainer* container);

 private:
  void UpdateUIVyra(CustomParamContainer* container);
  void UpdateUIPensa(CustomParamContainer* container);
  void GetUIValuesVyra(CustomParamContainer* container);
  void GetUIValuesPensa(CustomParamContainer* container);
  void UpdatePHYReportMode(CustomParamContainer* container);
  void SetPHYReportModeValue(CustomParamContainer* container);
  void UpdateL2Encrypt(CustomParamContainer* container);
  void UpdateDAKDisabled(CustomParamContainer* container);
  void GetUIValuesVyraDAKDisabled(CustomParamContainer* container);
  void UpdateDropQCADiscoveryProtocolPackets(CustomParamContainer* container);
  void GetUIValuesVyraDropQCADiscoveryProtocolPackets(CustomParamContainer* container);
  void UpdateSendBCastAsUCast(CustomParamContainer* container);
  void GetUIValuesVyraSendBCastAsUCast(CustomParamContainer* container);
  void FillDakList(int selection);

  ui_controls_t m_ui;
  bool m_phyReportModeLoaded = false;
};

class CCOSelectionTab {
 public:
  struct ui_controls_t {
    wxRadioBox* ac;
    wxRadioBox* dc;
    wxCheckBox* backupCCoDisabled;
  };
  explicit CCOSelectionTab(const ui_controls_t& controls) : m_ui(controls) {}
  void Enable(bool enable);
  bool UpdateUI(CustomParamContainer* container);
  void GetUIValues(CustomParamContainer* container);
  void UpdateBackupCCO(CustomParamContainer* container);

 private:
  ui_controls_t m_ui;
  // Parameter 265 filled the page: only then does a save write it.
  bool m_filled = false;
};

class CapsModesWnd : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK;
  static const long ID_PANEL_CAPS;
  static const long ID_RADIOBOX_HPAV_VER;
  static const long ID_RADIOBOX_TX_MODE;
  static const long ID_CHECKBOX_BOOST;
  static const long ID_PANEL_TX_POWER_MODES;
  static const long ID_RADIOBOX_PBO_TX_MODE;
  static const long ID_CHECKBOX_PBO_ROBO;
  static const long ID_STATICTEXT1;
  static const long ID_CHOICE_PBO_TX_MIN;
  static const long ID_STATICTEXT2;
  static const long ID_CHOICE_PBO_TX_MAX;
  static const long ID_PANEL_MISC;
  static const long ID_CHECKBOX_IOT_SIGMA;
  static const long ID_CHECKBOX_USE_AVG;
  static const long ID_CHECKBOX_IOT_MODE;
  static const long ID_CHECKBOX_CYCLIC_FACTOR_APPLIED;
  static const long ID_CHECKBOX_PHY_RATE_NOT_TRUNC;
  static const long ID_CHECKBOX_L2_ENCRYPT;
  static const long ID_STATICTEXT3;
  static const long ID_DAK_PROTOCOL_CHOICE;
  static const long ID_CHECKBOX_DROP_QCA_DISC_PROT_PKTS;
  static const long ID_CHECKBOX_SEND_BCAST_AS_UCAST;
  static const long ID_PANEL_CCO_SELECTION;
  static const long ID_CHECKBOX_BACKUP_CCO;
  static const long ID_RADIOBOX_CCO_SELECTION_AC;
  static const long ID_RADIOBOX_CCO_SELECTION_DC;

  // Position and size are not used: the window opens with a client size of 450 x 450, centred.
  CapsModesWnd(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~CapsModesWnd() override;

  // K7: the four pages in order; any other image: the DAK protocol only.
  bool UpdateUI(CustomParamContainer* container) override;
  // The four pages in order; never refuses.
  bool GetUIValues(CustomParamContainer* container) override;
  void EnableViewControls(bool enable) override;

  // The window's control of an identifier above, as its class.
  template <typename T>
  T* Get(long id) const {
    return dynamic_cast<T*>(FindWindow(id));
  }
  wxNotebook* GetNotebook() const { return m_notebook; }
  const CapsTab* GetCapsTab() const { return m_caps; }

  void OnRadioBoxTxModeSelect(wxCommandEvent& event);
  void OnRadioBoxPBOTxModeSelect(wxCommandEvent& event);
  void OnEN50561_1_9_2_Test_CheckBoxClick(wxCommandEvent& event);

 private:
  void InitTabs();

  wxNotebook* m_notebook = nullptr;
  CapsTab* m_caps = nullptr;
  TxPowerModesTab* m_txPower = nullptr;
  MiscTab* m_misc = nullptr;
  CCOSelectionTab* m_cco = nullptr;
};
