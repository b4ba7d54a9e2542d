// The logic behind the two pages of the K3 output-power window, "Amplitude Map" and "Dynamic Power
// Control": it owns no layout (the window builds the controls and hands them over in one record) but
// owns the plot control it creates in the plot area. It fills the controls from the parameter
// container and writes them back; the rules it follows are in AMAPTabK3Rules.
#pragma once

#include <array>
#include <cstdint>

#include <wx/string.h>

#include "AMAPTabK3Rules.h"

class AMAPHelperK3;
class CustomParamContainer;
class wxButton;
class wxChoice;
class wxGrid;
class wxMenuItem;
class wxOwnerDrawnComboBox;
class wxPlotCtrlCustom;
class wxSize;
class wxSlider;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

class AMAPTabK3 {
 public:
  enum te_dynamicpwrctrl_mode : uint8_t {
    DISABLED = 0,
    ENABLED_BASED_ON_ATT = 1,
    ENABLED_BASED_ON_ATT_2_NODES = 2,
    ENABLED_BACKOFF_PARAMCONFIG_ATT = 3,
    ENABLED_AVOID_SATURATION = 7,
  };

  // The window's controls, in this order.
  struct ui_controls_t {
    std::array<wxGrid*, 4> grids;                   // ranges 1 to 4
    std::array<wxOwnerDrawnComboBox*, 8> choices;   // range 1 start, range 1 end, then ranges 2 to 4
    wxWindow* plotArea;
    std::array<wxStaticText*, 4> attLabels;
    wxStaticText* gainDbLabel;
    wxStaticText* gainRawLabel;
    wxSlider* slider;
    std::array<wxButton*, 4> applyButtons;
    wxChoice* functionalMode;
    wxTextCtrl* specifiedAtt;
    // CISPR/I/257/CD, CISPR/I/89/CD, Japan, Max Power, CENELEC
    std::array<wxMenuItem*, 5> presetItems;
    std::array<wxSpinButton*, 4> spinButtons;
    wxTextCtrl* txPgaAdjustment;
  };

  // Builds the frequency table, the plot control and the grids' rows; the helper is not owned and
  // may be null (no preset then).
  AMAPTabK3(const ui_controls_t& controls, AMAPHelperK3* helper);
  ~AMAPTabK3();
  AMAPTabK3(const AMAPTabK3&) = delete;
  AMAPTabK3& operator=(const AMAPTabK3&) = delete;

  // Fills the page from the container: map, master gain, redraw. False for an image that is not a
  // K3 one (the page is left as it is).
  bool Plot(CustomParamContainer* container);
  // Redraws the grids, the labels and the curve with the raw gain.
  void Plot(const unsigned short& rawGain);
  void refreshDynamicPowerControl(CustomParamContainer* container);
  bool GetUIValues(CustomParamContainer* container);

  void OnApplyButton1Click() { Apply(0); }
  void OnApplyButton2Click() { Apply(1); }
  void OnApplyButton3Click() { Apply(2); }
  void OnApplyButton4Click() { Apply(3); }
  void UpdateAttSelectedTextUpEvent(wxStaticText* label);
  void UpdateAttSelectedTextDownEvent(wxStaticText* label);
  void OnSlider1CmdScrollThumbTrack();

  void OnMenuItemLoadCenelecAMAPSelected();
  void OnMenuItemLoadMaxPowerSelected();
  void OnMenuItemLoadCISPR256Selected();
  void OnMenuItemLoadCISPRSelected();
  void OnMenuItemLoadJapanSelected();
  void changeStateLoadPresetMenuItemsUI(bool const& enable);

  // Writes the page's codes, edits not yet stored included; true when written and closed, else the
  // reason in `why`.
  bool OnMenuItemSaveToCSVSelected(wxString const& path, std::string* why = nullptr);
  void PlotResize(wxSize const& size);

  const amapk3_rules::Codes& GetCodes() const { return m_codes; }
  uint16_t GetRawGain() const { return m_rawGain; }
  double GetGainDb() const { return m_gainDb; }
  wxPlotCtrlCustom* GetPlotCtrl() const { return m_plot; }
  bool IsFilled() const { return m_filled; }

 private:
  void ConfigurePlot();
  void ConfigureGrid(int range);
  void ResetATTSelected();
  void Apply(int range);
  void SetFunctionalModeValue(uint8_t mode);
  void RedrawCurve();

  ui_controls_t m_ui;
  AMAPHelperK3* m_helper;
  wxPlotCtrlCustom* m_plot = nullptr;
  double m_gainDb = 0;
  uint16_t m_rawGain = 0;
  amapk3_rules::Codes m_codes{};
  bool m_filled = false;  // filled from a K3 image
  std::array<wxString, amapk3_rules::kCarriers> m_freqText;
};
