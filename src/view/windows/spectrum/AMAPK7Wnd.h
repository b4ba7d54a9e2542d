// The modal window "Amplitude Map K7 family": the transmit amplitude map of a K7-family parameter
// image with its digital gain, analog gain and MIMO power allocation, the presets of its "Tools"
// menu and the preset dialog, four carrier-range editing panels with their grids, the plot of the
// map and the PSD ramp. A parameter window: it edits the container through its helper and never
// talks to an adapter; the rules live in AMAPK7WndRules. Presets are written into the container at
// once; Cancel and the close box put the image back as it was when the window opened.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "AMAPHelpers.h"
#include "AMAPK7Model.h"
#include "CustomWndFrame.h"
#include "core/EngineTypes.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxGrid;
class wxOwnerDrawnComboBox;
class wxPanel;
class wxSizeEvent;
class wxSpinButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxPlotCtrlCustom;

class AMAPK7Wnd : public CustomWndFrame {
 public:
  static const long ID_PANEL_PLOT;
  static const long ID_BUTTON_DOWN_DIGITAL_GAIN;
  static const long ID_BUTTON_UP_DIGITAL_GAIN;
  static const long ID_STATICTEXT_DIGITAL_GAIN_DB;
  static const long ID_CHOICE_DIGITAL_GAIN;
  static const long ID_SPINCTRL_ANALOG_GAIN;
  static const long ID_CHOICE_MPA;
  static const long ID_CHECKBOX_KEEP_NOTCH;
  static const long ID_MENUITEM_LOAD_PRESET;
  static const long ID_MENUITEM_EN50561;
  static const long ID_MENUITEM_CENELEC;
  static const long ID_MENUITEM_FW314;
  static const long ID_MENUITEM_ITU;
  static const long ID_MENUITEM_DSL_PSD1;
  static const long ID_MENUITEM_RAMP_PSD;

  // The controls of one editing panel.
  struct tS_PanelControls {
    wxOwnerDrawnComboBox* start = nullptr;
    wxOwnerDrawnComboBox* end = nullptr;
    wxTextCtrl* startText = nullptr;
    wxTextCtrl* endText = nullptr;
    wxStaticText* att = nullptr;
    wxSpinButton* spin = nullptr;
    wxButton* apply = nullptr;
    wxGrid* grid = nullptr;
    std::vector<std::string> items;  // the lists' frequency texts
  };

  AMAPK7Wnd(wxWindow* parent, IMyCustomHelper* helper, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
  ~AMAPK7Wnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  bool GetUIValues(CustomParamContainer* container) override;
  void EnableViewControls(bool enable) override;

  // Grids and plot from the model.
  void refreshAMAPGraph();
  void resetATTSelected();
  // A carrier of a notch band while "Keep Notch Depth" is checked.
  bool isNotch(uint16_t carrier) const;

  const AMAPK7Model& GetModel() const { return m_model; }
  const tS_PanelControls& GetPanelControls(int panel) const { return m_panels[panel]; }
  wxButton* GetDownDigitalGain() const { return m_down; }
  wxButton* GetUpDigitalGain() const { return m_up; }
  wxStaticText* GetDigitalGainDb() const { return m_gainDb; }
  wxOwnerDrawnComboBox* GetDigitalGainChoice() const { return m_codeChoice; }
  wxSpinCtrl* GetAnalogGain() const { return m_analogGain; }
  wxChoice* GetMpaChoice() const { return m_mpa; }
  wxCheckBox* GetKeepNotchDepth() const { return m_keepNotch; }
  wxPlotCtrlCustom* GetPlot() const { return m_plot; }

 private:
  void configureGrids();
  void configureGrid(int panel);
  void configurePlotCtrl();
  void clearGrids();
  void plot();
  void ClearPlot();
  // Shows a code of the digital-gain table.
  void UpdateDigitalGainDB(std::map<uint8_t, double>::const_iterator entry);
  AMAPHelperK7* Helper() const;

  void OnButtonDownDigitalGainClick(wxCommandEvent& event);
  void OnButtonUpDigitalGainClick(wxCommandEvent& event);
  void OnDigitalGainLabelChoiceSelect(wxCommandEvent& event);
  void OnMenuItemLoadPresetHVTK7ASelected(wxCommandEvent& event);
  void OnMenuItemEN50561Selected(wxCommandEvent& event);
  void OnMenuItemCenelecSelected(wxCommandEvent& event);
  void OnMenuItemFW314Selected(wxCommandEvent& event);
  void OnMenuItemITUSelected(wxCommandEvent& event);
  void OnMenuItemDslPsd1Selected(wxCommandEvent& event);
  void OnMenuItemRampPSDSelected(wxCommandEvent& event);
  void OnPlotWindowResize(wxSizeEvent& event);
  void OnTextCtrlRangeVyraTextUpdated(int panel, bool start);
  void OnSpinButtonVyraChangeUp(int panel);
  void OnSpinButtonVyraChangeDown(int panel);
  void OnApplyButtonVyraClick(int panel);

  AMAPK7Model m_model;
  AMAPK7Model m_filledModel;  // the map as the last UpdateUI decoded it: OK keeps parameter 18 while unchanged
  int m_filledAnalogGain = 0;  // the spin control as the last UpdateUI left it (a stored value beyond its range shows clamped)
  std::map<uint8_t, double> m_digitalGain;  // code -> dB, codes 0x01..0xFF
  uint8_t m_digitalGainCode = 0;
  bool m_isK7 = false;  // the last UpdateUI found a K7 image
  bool m_290Supported = false;
  uint8_t m_290Value = 0, m_285Value = 0;
  bool m_chipInfoValid = false;
  engine_app::tS_ChipInfo m_chipInfo{};
  bool m_235Supported = false;
  uint8_t m_235Value = 0;
  bool m_356Supported = false;
  std::vector<uint8_t> m_linearityTable;
  AMAPHelperK7::tE_PresetAMAP m_lastPreset = AMAPHelperK7::PRESET_FW_3_1_6;

  wxPanel* m_plotPanel = nullptr;
  wxPlotCtrlCustom* m_plot = nullptr;
  wxButton* m_down = nullptr;
  wxButton* m_up = nullptr;
  wxStaticText* m_gainDb = nullptr;
  wxOwnerDrawnComboBox* m_codeChoice = nullptr;
  wxSpinCtrl* m_analogGain = nullptr;
  wxChoice* m_mpa = nullptr;
  wxCheckBox* m_keepNotch = nullptr;
  std::array<tS_PanelControls, 4> m_panels;
  std::vector<double> m_plotX, m_plotY;
};
