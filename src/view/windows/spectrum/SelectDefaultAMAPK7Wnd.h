// The modal dialog "Select Preset Amplitude Map": the user chooses one of the seven amplitude-map
// presets, the adapter's line driver, its chip type and its coupling transformer. It opens with the
// choices recognised from the image being edited (SelectDefaultAMAPK7Rules).
#pragma once

#include <cstdint>
#include <vector>

#include <wx/event.h>

#include "SelectDefaultAMAPK7Rules.h"
#include "wxModalWindow.h"

class wxRadioBox;
class wxStaticText;

class SelectDefaultAMAPK7Wnd : public wxModalWindow {
 public:
  static const long ID_RADIOBOX_LINEDRIVER;
  static const long ID_RADIOBOX_AMAP;
  static const long ID_RADIOBOX_CHIPTYPE;
  static const long ID_RADIOBOX_TRAFO;
  static const long ID_STATICTEXT_CHIPNOTE;
  static const long ID_STATICTEXT_TRAFONOTE;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

  SelectDefaultAMAPK7Wnd(bool chipInfoValid, engine_app::tS_ChipInfo chip, bool linearitySupported,
                         const std::vector<uint8_t>& linearityTable, bool analogGainSupported, uint8_t analogGain,
                         AMAPHelperK7::tE_PresetAMAP lastPreset, wxWindow* parent, int id = wxID_ANY,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~SelectDefaultAMAPK7Wnd() override;

  // ShowModal gives wxID_OK for "OK" and wxID_CANCEL for "Cancel" and the close box: only an OK
  // selection is to be applied. The getters give the selection shown either way.
  AMAPHelperK7::tE_PresetAMAP GetSelectedPresetAMAP() const;
  // 2 (no linearity table written) while the "Line Driver" box is disabled.
  AMAPHelperK7::tE_LineDriver GetSelectedLineDriver() const;
  // 3 for "K7D/K7E/K7F", else 2.
  engine_app::tE_ChipLine GetSelectedChipLine() const;
  AMAPHelperK7::tE_trafo GetSelectedTrafo() const;

 private:
  void InitRadioBoxValues();
  // Shows the state in the controls: selections, enabled boxes and items, notes.
  void ApplyState();

  void OnRadioBoxLineDriverSelect(wxCommandEvent& event);
  void Onm_RadioBoxAMAPSelect(wxCommandEvent& event);
  void OnRadioBoxChipTypeSelect(wxCommandEvent& event);
  void OnRadioBoxTrafoSelect(wxCommandEvent& event);
  void OnButtonOKClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  tS_PresetDialogInput m_input;
  tS_PresetDialogState m_state;

  wxRadioBox* m_lineDriver = nullptr;
  wxRadioBox* m_amap = nullptr;
  wxRadioBox* m_chipType = nullptr;
  wxRadioBox* m_trafo = nullptr;
  wxStaticText* m_chipNote = nullptr;
  wxStaticText* m_trafoNote = nullptr;

  wxDECLARE_EVENT_TABLE();
};
