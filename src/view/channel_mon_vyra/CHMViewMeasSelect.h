// CHMViewMeasSelect ("View Measure"): opens a measurement viewer without any registration. For a K3
// measurement the caller shows its own K3 measurement viewer afterwards (showK3Viewer); for a K7
// measurement the dialog makes an offline viewer of the chosen type from the type-to-viewer table,
// which the user then feeds with "Load file". The viewer lives until the user closes it.
#pragma once

#include <cstddef>

#include "meas_data.h"
#include "wxModalWindow.h"

class wxButton;
class wxCheckBox;
class wxPanel;
class wxRadioBox;
class wxPlotCtrlFrameBase;

class CHMViewMeasSelect : public wxModalWindow {
 public:
  CHMViewMeasSelect(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);

  // The measurement types offered, in the order of the radio box.
  struct Choice {
    const char* label;
    chmon::ChannelMeasureType type;
  };
  static const Choice kChoices[];
  static const size_t kChoiceCount;

  // Read by the caller after the dialog has closed: true only when confirmed with "HVTK3A" selected.
  bool showK3Viewer = false;

  // The viewer the last "Ok" made (null for K3, a type without a viewer, or before any "Ok").
  wxPlotCtrlFrameBase* GetLastViewer() const { return lastViewer; }

  wxButton* GetOkButton() const { return Button2; }
  wxButton* GetCancelButton() const { return Button3; }
  wxRadioBox* GetChipRadioBox() const { return RadioBox2; }
  wxRadioBox* GetTypeRadioBox() const { return RadioBox1; }
  wxCheckBox* GetAlternatePathsCheckBox() const { return CheckBox1; }

  static const long ID_RADIOBOX2;
  static const long ID_CHECKBOX1;
  static const long ID_RADIOBOX1;
  static const long ID_BUTTON2;
  static const long ID_BUTTON3;
  static const long ID_PANEL1;

  void OnOkButton(wxCommandEvent& event);
  void OnCancelButton(wxCommandEvent& event);

 private:
  wxButton* Button3 = nullptr;    // "Cancel"
  wxRadioBox* RadioBox2 = nullptr;  // "Measurement origin chip"
  wxPanel* Panel1 = nullptr;
  wxRadioBox* RadioBox1 = nullptr;  // "Measurement type"
  wxButton* Button2 = nullptr;      // "Ok"
  wxCheckBox* CheckBox1 = nullptr;  // "Add Alternate Paths"
  wxPlotCtrlFrameBase* lastViewer = nullptr;

  wxDECLARE_EVENT_TABLE();
};
