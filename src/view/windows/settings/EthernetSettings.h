// EthernetSettings: the "Ethernet Settings" window. Edits the Ethernet side of the loaded image: flow
// control, the MII PHY settings and the link speed limit on K3 images ("HVTK3A" page); per-port flow
// control, 1000BASE-T, the maximum frame lengths, wirespeed and the RGMII settings on K7 images
// ("HVTK7A family" page). Only the page of the image's family is filled and enabled; OK writes only
// that page. Each page is driven by a page class holding its controls (not owning them); bit layouts
// and typed-text readers are in EthernetSettingsRules.
#pragma once

#include "CustomParamContainer.h"
#include "CustomWndFrame.h"

class wxCheckBox;
class wxChoice;
class wxNotebook;
class wxTextCtrl;

class EthernetSettingsK3Tab {
 public:
  struct ui_controls_t {
    wxChoice* flowControl;
    wxCheckBox* mii0Enable;
    wxCheckBox* mii1Enable;
    wxTextCtrl* mii0Address;
    wxTextCtrl* mii1Address;
    wxCheckBox* mii0Promiscuous;
    wxCheckBox* mii1Promiscuous;
    wxChoice* linkSpeedLimit;
  };
  explicit EthernetSettingsK3Tab(const ui_controls_t& controls) : m_ui(controls) {}
  // No selections, boxes unchecked, address fields empty.
  void Reset();
  bool UpdateUI(CustomParamContainer* container);
  bool GetUIValues(CustomParamContainer* container);

 private:
  void UpdateLinkSpeedLimit(CustomParamContainer* container);
  void GetLinkSpeedLimitUIValues(CustomParamContainer* container);
  ui_controls_t m_ui;
};

class EthernetSettingsK7Tab {
 public:
  struct ui_controls_t {
    wxChoice* rxBufferIntPhy;
    wxChoice* rxBufferMii0;
    wxChoice* flowIntPhy;
    wxChoice* flowMii0;
    wxCheckBox* valid;
    wxCheckBox* linkForced;
    wxCheckBox* txId;
    wxTextCtrl* rxId;
    wxCheckBox* enable1000BaseTIntPhy;
    wxCheckBox* enable1000BaseTMii0;
    wxTextCtrl* maxFrameLenIntPhy;
    wxTextCtrl* maxFrameLenMii0;
    wxCheckBox* wirespeed;
  };
  // Port 0 is xMII 0 (byte 0 of parameter 108), port 1 the internal PHY (byte 1).
  static constexpr int kPorts = 2;

  explicit EthernetSettingsK7Tab(const ui_controls_t& controls) : m_ui(controls) {}
  // The flow-control and Rx-buffer choices lose their selections.
  void Reset();
  bool UpdateUI(CustomParamContainer* container);
  bool GetUIValues(CustomParamContainer* container);
  void OnCheckBoxUnicMacSettingsK7ValidClick();

  // The port's flow-control mode (bits 0-3) and Rx-buffer setting (bit 4) of parameter 108; -1 when
  // the parameter holds no byte for the port.
  static int getBpressureConfigHVTK7A(CustomParamContainer* container, int port);
  static int getRxBufferBasedHVTK7A(CustomParamContainer* container, int port);

 private:
  void enableUnimacSettingsUIControls(const bool& enable);
  void updateK7TabUnimacSettings(CustomParamContainer* container);
  void updateK7_1000BaseT_Settings(CustomParamContainer* container);
  void GetUIValues_1000BaseT_Settings(CustomParamContainer* container);
  void updateK7_MaxEthFrameLen(CustomParamContainer* container);
  void GetUIValues_MaxEthFrameLen(CustomParamContainer* container);
  void updateK7_WireSpeed(CustomParamContainer* container);
  void GetUIValues_WireSpeed(CustomParamContainer* container);
  wxChoice* FlowChoice(int port) const { return port == 0 ? m_ui.flowMii0 : m_ui.flowIntPhy; }
  wxChoice* RxChoice(int port) const { return port == 0 ? m_ui.rxBufferMii0 : m_ui.rxBufferIntPhy; }

  ui_controls_t m_ui;
};

class EthernetSettings : public CustomWndFrame {
 public:
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL2;
  static const long ID_CHOICE1;
  static const long ID_CHECKBOX1;
  static const long ID_STATICTEXT2;
  static const long ID_TEXTCTRL2;
  static const long ID_CHECKBOX3;
  static const long ID_CHECKBOX2;
  static const long ID_STATICTEXT1;
  static const long ID_TEXTCTRL1;
  static const long ID_CHECKBOX4;
  static const long ID_CHOICE_LINK_SPEED_LIMIT;
  static const long ID_PANEL3;
  static const long ID_CHOICE_STATUS_K7_INT_PHY;
  static const long ID_CHOICE_RXBUFFER_BASED_K7_INT_PHY;
  static const long ID_CHECKBOX_ENABLE_1000BT_INT_PHY;
  static const long ID_STATICTEXT4;
  static const long ID_TEXTCTRL_MAX_FRAME_LEN_INT_PHY;
  static const long ID_CHECKBOX_WIRESPEED;
  static const long ID_CHOICE_STATUS_K7_MII0;
  static const long ID_CHOICE_RXBUFFER_BASED_K7_MII0;
  static const long ID_CHECKBOX_ENABLE_1000BT_ETH0;
  static const long ID_STATICTEXT5;
  static const long ID_TEXTCTRL_MAX_FRAME_XMII0;
  static const long ID_CHECKBOX_UNIMACSETTINGS_K7_VALID;
  static const long ID_CHECKBOX_UNIMACSETTINGS_K7_LINKFORCED;
  static const long ID_CHECKBOX_UNIMACSETTINGS_K7_TX_ID;
  static const long ID_STATICTEXT3;
  static const long ID_TEXTCTRL_UNIMACSETTINGS_K7_RX_ID;

  // Position and size are not used.
  EthernetSettings(wxWindow* parent, IMyCustomHelper* helper, int id = -1, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
  ~EthernetSettings() override;

  // Resets both pages, then fills the page of a K3 image, or of a K7 image whose board has no external
  // memory; every other image leaves both pages disabled and empty.
  bool UpdateUI(CustomParamContainer* container) override;
  // Writes the page that the last fill filled and left enabled; nothing otherwise. Never refuses.
  bool GetUIValues(CustomParamContainer* container) override;
  // The two pages' panels.
  void EnableViewControls(bool enable) override;

  template <typename T>
  T* Get(long id) const {
    return dynamic_cast<T*>(FindWindow(id));
  }
  wxNotebook* GetNotebook() const { return m_notebook; }

  void OnCheckBoxUnicMacSettingsK7ValidClick(wxCommandEvent& event);

 private:
  enum class Filled { kNone, kK3, kK7 };
  void InitTabs();
  // The image's board uses external memory, as the engine bridge decides from the hardware code.
  static bool IsExtMemBoard(uint16_t hardwareCode);

  wxNotebook* m_notebook = nullptr;
  wxPanel* m_k3Panel = nullptr;
  wxPanel* m_k7Panel = nullptr;
  EthernetSettingsK3Tab* m_k3 = nullptr;
  EthernetSettingsK7Tab* m_k7 = nullptr;
  Filled m_filled = Filled::kNone;
};
