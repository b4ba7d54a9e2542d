// DSLInterferenceWnd: the modal "DSL Interference" window of a K7 adapter. The user loads a starting
// amplitude map (the FW 3.1.6 preset or the adapter's own, either way over the adapter's whole image
// read into the window's own container), adds attenuation per DSL band, chooses a secondary-path
// attenuation, the two 10 dB secondary-path options and automatic power back-off; "Save to adaptor"
// writes the changed parameters to the adapter the image was read from and restarts it. The main
// frame's container is never touched.
#pragma once

#include <wx/validate.h>

#include <array>
#include <memory>
#include <string>

#include "AMAPK7Model.h"
#include "CustomParamContainer.h"
#include "CustomWndBase.h"
#include "DSLInterferenceHelper.h"
#include "IParamEngineBridge.h"
#include "wxModalWindow.h"

class AppEnv;
class IEngineWrapper;
class wxButton;
class wxCheckBox;
class wxMenuItem;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class DSLInterferenceWnd : public wxModalWindow, public CustomWndBase {
 public:
  static const long ID_CURRENT_AMAP_LOADED;
  static const long ID_TEXTCTRL_DS1, ID_TEXTCTRL_US1, ID_TEXTCTRL_DS2, ID_TEXTCTRL_US2, ID_TEXTCTRL_DS3, ID_TEXTCTRL_B1,
      ID_TEXTCTRL_B2, ID_TEXTCTRL_2NDPATH;
  static const long ID_SPINBUTTON1, ID_SPINBUTTON2, ID_SPINBUTTON3, ID_SPINBUTTON4, ID_SPINBUTTON5, ID_SPINBUTTON6,
      ID_SPINBUTTON7, ID_SPINBUTTON8;
  static const long ID_CHECKBOX_ATT_DS1DS2DS3, ID_CHECKBOX1, ID_CHECKBOX2;
  static const long ID_BUTTON_OK, ID_BUTTON_CANCEL;
  static const long ID_MENUITEM_LOAD_PRESET_FW316, ID_MENUITEM_LOAD_SCRIPT, ID_MENUITEM_LOAD_ADAPTOR;

  static constexpr int kBands = 7;  // DS1, US1, DS2, US2, DS3, B1, B2

  // Keystrokes that would leave a field without a number from 0 to the maximum with at most one
  // decimal digit are refused; on focus loss the text is rewritten with one decimal. "." is the
  // decimal separator whatever the locale, as the band rounding expects.
  class wxAttValidator : public wxValidator {
   public:
    explicit wxAttValidator(double max);
    wxObject* Clone() const override { return new wxAttValidator(m_max); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

   private:
    void OnChar(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    double m_max;
  };

  explicit DSLInterferenceWnd(wxWindow* parent, wxWindowID id = -1);
  ~DSLInterferenceWnd() override;

  bool UpdateUI(CustomParamContainer* container) override;
  bool GetUIValues(CustomParamContainer* container) override;
  void EnableViewControls(bool enable) override;

  // For the tests, as the user sees the window.
  wxTextCtrl* GetBandField(int band) const { return m_bandFields[static_cast<size_t>(band)]; }
  wxSpinButton* GetBandSpin(int band) const { return m_bandSpins[static_cast<size_t>(band)]; }
  wxTextCtrl* GetSecondPathField() const { return m_secondPathField; }
  wxSpinButton* GetSecondPathSpin() const { return m_secondPathSpin; }
  wxCheckBox* GetDSCheck() const { return m_checkDS; }
  wxCheckBox* GetUSCheck() const { return m_checkUS; }
  wxCheckBox* GetAutoBackOffCheck() const { return m_checkAutoBackOff; }
  wxButton* GetSaveButton() const { return m_saveButton; }
  wxButton* GetCancel() const { return m_cancel; }
  wxStaticText* GetStatusLabel() const { return m_status; }
  const AMAPK7Model& GetModel() const { return m_model; }
  CustomParamContainer& GetContainer() { return m_container; }
  DSLInterferenceHelper& GetDSLHelper() { return m_dslHelper; }

 private:
  // Writes reach the adapter the image was read from, and no other: each is checked first.
  class TargetBridge : public IParamEngineBridge {
   public:
    explicit TargetBridge(IEngineWrapper* engine) : m_engine(engine) {}
    void SetTarget(const std::string& mac) { m_target = mac; }
    const std::string& Target() const { return m_target; }
    bool OnTarget();
    bool GetChipLine(engine_app::tE_ChipLine& line) override;
    bool SetParam(const t_param& p, const uint8_t& v) override;
    bool SetParam(const t_param& p, const uint16_t& v) override;
    bool SetParam(const t_param& p, const uint32_t& v) override;
    bool SetParam(const t_param& p, const std::vector<uint8_t>& v) override;
    bool SetParam(const t_param& p, const std::vector<uint16_t>& v) override;
    bool SetParam(const t_param& p, const std::vector<uint32_t>& v) override;

   private:
    bool WriteAllowed();
    IEngineWrapper* m_engine;
    std::string m_target;
  };

  void BuildLayout();
  void OnBandText(int band);
  void OnBandSpin(int band, bool up);
  void OnSecondPathSpin(bool up);
  // Reads the whole image (busy meanwhile); false after "Cannot access to Adaptor".
  bool LoadImage();
  // The private container holds a K7 image of a supported revision.
  bool HoldsK7Image() const;
  void OnLoadFW316(wxCommandEvent& event);
  void OnLoadAdaptor(wxCommandEvent& event);
  void OnLoadScript(wxCommandEvent& event);
  void OnSaveToAdaptor(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);

  AppEnv* m_env;
  IEngineWrapper* m_engine;
  TargetBridge m_bridge;
  CustomParamContainer m_container;
  DSLInterferenceHelper m_dslHelper;
  AMAPK7Model m_model;

  wxStaticText* m_status = nullptr;
  std::array<wxStaticText*, kBands> m_bandLabels{};
  std::array<wxTextCtrl*, kBands> m_bandFields{};
  std::array<wxSpinButton*, kBands> m_bandSpins{};
  std::array<wxStaticText*, kBands + 1> m_dbLabels{};
  wxStaticText* m_secondPathLabel = nullptr;
  wxTextCtrl* m_secondPathField = nullptr;
  wxSpinButton* m_secondPathSpin = nullptr;
  wxCheckBox* m_checkDS = nullptr;
  wxCheckBox* m_checkUS = nullptr;
  wxCheckBox* m_checkAutoBackOff = nullptr;
  wxButton* m_saveButton = nullptr;
  wxButton* m_cancel = nullptr;
  wxMenuItem* m_scriptItem = nullptr;
};
