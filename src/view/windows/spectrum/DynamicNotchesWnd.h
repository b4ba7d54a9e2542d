// The modal "EN50561-1" window: the CENELEC regulation options and the dynamic-notch settings of a
// K7 or K3 parameter image, with one layout for both families. A parameter window: it edits the
// container through its helper and never talks to an adapter; the rules live in DynamicNotchesRules.
#pragma once

#include <array>
#include <vector>

#include "CustomWndFrame.h"
#include "DynamicNotchesRules.h"

class wxCheckBox;
class wxChoice;
class wxStaticBox;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class DynamicNotchesWnd : public CustomWndFrame {
 public:
  static const long ID_CHECKBOX_DYN_NOTCH;
  static const long ID_CHECKBOX_DIG_FILTERS;
  static const long ID_CHECKBOX_PBO_TX_ROBO;
  static const long ID_CHOICE_NUM_DISABLED_CARRIERS;
  static const long ID_TEXTCTRL_AMAP_NUM_STEPS;
  static const long ID_TEXTCTRL_INTER_STEP_TIME;
  static const long ID_TEXTCTRL_NOTCH_ATT;
  static const long ID_TEXTCTRL_FILTER_INPUT_FACTOR;
  static const long ID_TEXTCTRL_POWER_THRESHOLD;

  DynamicNotchesWnd(wxWindow* parent, IMyCustomHelper* helper, int id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~DynamicNotchesWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  bool GetUIValues(CustomParamContainer* container) override;
  void EnableViewControls(bool enable) override;

  wxCheckBox* GetDynamicNotches() const { return m_dynNotch; }
  wxCheckBox* GetDigitalFilters() const { return m_digFilters; }
  wxCheckBox* GetPboTxRobo() const { return m_pboTxRobo; }
  wxChoice* GetDisabledCarriers() const { return m_numDisabled; }
  wxTextCtrl* GetSteps() const { return m_steps; }
  wxTextCtrl* GetInterStepTime() const { return m_interStep; }
  wxTextCtrl* GetNotchAtt() const { return m_notchAtt; }
  wxTextCtrl* GetFilterFactor() const { return m_filter; }
  wxTextCtrl* GetPowerThreshold() const { return m_power; }
  wxStaticText* GetPowerThresholdLabel() const { return m_powerLabel; }
  wxStaticText* GetStepsLimits() const { return m_stepsLimits; }
  wxStaticText* GetNotchAttLimits() const { return m_notchAttLimits; }
  wxStaticText* GetFilterLimits() const { return m_filterLimits; }
  wxStaticBox* GetBandBox() const { return m_bandBox; }
  const std::vector<wxTextCtrl*>& GetBandFields() const { return m_bands; }

 private:
  void EnableSpecificDynamicNotchesViewControls(bool enable);
  void OnCheckBoxDynamicNotchesClick(wxCommandEvent& event);
  dynnotch_rules::tS_View ViewOfControls() const;

  int m_filledFamily = -1;  // the family of the image the window was filled from
  wxCheckBox* m_dynNotch = nullptr;
  wxCheckBox* m_digFilters = nullptr;
  wxCheckBox* m_pboTxRobo = nullptr;
  wxChoice* m_numDisabled = nullptr;
  wxTextCtrl* m_steps = nullptr;
  wxTextCtrl* m_interStep = nullptr;
  wxTextCtrl* m_notchAtt = nullptr;
  wxTextCtrl* m_filter = nullptr;
  wxTextCtrl* m_power = nullptr;
  wxStaticText* m_stepsLimits = nullptr;
  wxStaticText* m_interStepLimits = nullptr;
  wxStaticText* m_notchAttLimits = nullptr;
  wxStaticText* m_filterLimits = nullptr;
  wxStaticText* m_powerLabel = nullptr;
  wxStaticBox* m_bandBox = nullptr;
  wxStaticBoxSizer* m_bandSizer = nullptr;
  std::vector<wxTextCtrl*> m_bands;  // band order; the fields belong to the window
};
