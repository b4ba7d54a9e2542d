// CHMRegisterMeasVyra: the "Measurements Panel" of the K7 path. The user picks a measurement type, a
// remote adapter (from the visible stations or typed), intervals, a report period and the alternate
// paths option, registers it on the authenticated adapter, and re-registers or unregisters what is
// registered. Its rules live in MeasPanelRules; this class binds the controls to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "IMeasVyraServices.h"

class MeasHandlerVyra;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxGrid;
class wxRadioBox;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class CHMRegisterMeasVyra : public wxFrame {
 public:
  // The main frame's: the program's engine, login and message boxes over the registration manager
  // (which must not be null).
  CHMRegisterMeasVyra(MeasHandlerVyra* manager, wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                                   const wxSize& size = wxDefaultSize);
  // `services` is not owned and must outlive the panel.
  CHMRegisterMeasVyra(meas_vyra::IMeasVyraServices* services, wxWindow* parent, wxWindowID id = -1,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~CHMRegisterMeasVyra() override;
  // The timer stops at once: the panel's deletion waits for the next idle time, its ticks must not.
  bool Destroy() override;

  // Shows (after a refresh) or hides the panel; the timer acts only while it is shown.
  bool Show(bool show = true) override;
  // While shown: the authenticated adapter, the enabled fields and the grid read again.
  void RefreshContent();

  static bool isValidMACAddressFormat(const std::string& text);

  // The one-second timer (tests send its ticks).
  wxTimer& GetTimer() { return m_timer; }

  static const long ID_RADIOBOX1;
  static const long ID_STATICTEXT2;
  static const long ID_COMBOBOX1;
  static const long ID_STATICTEXT3;
  static const long ID_TEXTCTRL2;
  static const long ID_CHECKBOX2;
  static const long ID_CHECKBOX3;
  static const long ID_CHECKBOX4;
  static const long ID_CHECKBOX5;
  static const long ID_CHECKBOX6;
  static const long ID_CHECKBOX8;
  static const long ID_CHECKBOX9;
  static const long ID_CHECKBOX7;
  static const long ID_TEXTCTRL1;
  static const long ID_STATICTEXT1;
  static const long ID_CHECKBOX1;
  static const long ID_BUTTON1;
  static const long ID_STATICLINE1;
  static const long ID_GRID1;
  static const long ID_BUTTON3;
  static const long ID_BUTTON4;
  static const long ID_BUTTON5;
  static const long ID_BUTTON2;
  static const long ID_TIMER;
  static const long ID_PANEL1;

 private:
  void Build(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  void RefreshEnabledFields();
  void ConfigureSizerRemoteAdapter(bool sniffer);

  void OnMeasTypeSelect(wxCommandEvent& event);
  void Onm_RemoteMACVyraSelected(wxCommandEvent& event);
  void OnremoteMACNumberText(wxCommandEvent& event);
  void OnButtonOKClickVyra(wxCommandEvent& event);
  void onReRegisterAll(wxCommandEvent& event);
  void onUnRegisterAll(wxCommandEvent& event);
  void onUnRegisterSelected(wxCommandEvent& event);
  void OnButtonCancelClickVyra(wxCommandEvent& event);
  void OnCloseVyra(wxCloseEvent& event);
  void OnTimer(wxTimerEvent& event);

  std::unique_ptr<meas_vyra::IMeasVyraServices> m_ownServices;  // with the manager's constructor
  meas_vyra::IMeasVyraServices* m_services;
  std::string m_authDeviceText;
  bool m_panelShown = false;
  wxTimer m_timer;
  std::vector<meas_vyra::VyraRegistration> m_registrationsCopy;

  wxRadioBox* m_measType = nullptr;
  wxStaticBoxSizer* m_remoteBox = nullptr;
  wxStaticText* m_peerText = nullptr;
  wxComboBox* m_remoteMAC = nullptr;
  wxTextCtrl* m_typedMAC = nullptr;
  wxCheckBox* m_intervals[8] = {};
  wxTextCtrl* m_period = nullptr;
  wxCheckBox* m_altPaths = nullptr;
  wxButton* m_register = nullptr;
  wxGrid* m_grid = nullptr;
};
