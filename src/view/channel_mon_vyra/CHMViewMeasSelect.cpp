// "View Measure": the chip and type choice that opens an offline viewer (K7) or the K3 viewer.
#include "CHMViewMeasSelect.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "MeasHandlerVyra.h"
#include "VyraViewerTable.h"
#include "wxPlotCtrlFrameBase.h"

const long CHMViewMeasSelect::ID_RADIOBOX2 = wxNewId();
const long CHMViewMeasSelect::ID_CHECKBOX1 = wxNewId();
const long CHMViewMeasSelect::ID_RADIOBOX1 = wxNewId();
const long CHMViewMeasSelect::ID_BUTTON2 = wxNewId();
const long CHMViewMeasSelect::ID_BUTTON3 = wxNewId();
const long CHMViewMeasSelect::ID_PANEL1 = wxNewId();

// The table is empty because both buttons are wired with Bind in the constructor.
wxBEGIN_EVENT_TABLE(CHMViewMeasSelect, wxModalWindow)
wxEND_EVENT_TABLE()

const CHMViewMeasSelect::Choice CHMViewMeasSelect::kChoices[] = {
    {"SNR", chmon::SNR_MEASURE},
    {"CFR Module", chmon::CFR_MODULE_MEASURE},
    {"CFR Phase", chmon::CFR_PHASE_MEASURE},
    {"FFT", chmon::FFT_MEASURE},
    {"Bit Loading Rx", chmon::BL_RX_MEASURE},
    {"Bit Loading Tx", chmon::BL_TX_MEASURE},
    {"PRCD TM Rx", chmon::PRECO_TM_RX_MEASURE},
    {"PRCD TM Tx", chmon::PRECO_TM_TX_MEASURE},
    {"BLER stats", chmon::BLER_MEASURE},
    {"PRCD Rx", chmon::PRCD_MEASURE},
    {"Overview", chmon::OVERVIEW_MEASURE},
    {"Data Curve", chmon::DATA_CURVE_MEASURE},
    {"Data Histo", chmon::DATA_HISTO_MEASURE},
    {"Data Log", chmon::DATA_LOG_MEASURE},
    {"FLR stats", chmon::FLR_STATS_MEASURE},
    {"AMAP Vector", chmon::AMAP_MEASURE},
    {"Sniffer", chmon::SNIFFER_MEASURE},
};
// The count is taken from the array itself. The radio box and the bounds check in OnOkButton both
// follow it, so an entry added to kChoices needs no other change.
const size_t CHMViewMeasSelect::kChoiceCount = sizeof(kChoices) / sizeof(kChoices[0]);

CHMViewMeasSelect::CHMViewMeasSelect(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxModalWindow(parent, id, "View Measure", pos, size) {
  SetClientSize(wxSize(520, 250));
  Panel1 = new wxPanel(this, ID_PANEL1);
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* chipRow = new wxBoxSizer(wxHORIZONTAL);
  // OnOkButton compares the selection against the text "HVTK3A". Renaming that label would send
  // every choice down the K7 path.
  const wxString chips[] = {"HVTK7A", "HVTK3A"};
  RadioBox2 = new wxRadioBox(Panel1, ID_RADIOBOX2, "Measurement origin chip", wxDefaultPosition, wxDefaultSize, 2,
                             chips, 2, wxRA_SPECIFY_COLS);
  RadioBox2->SetSelection(0);
  chipRow->Add(RadioBox2, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  chipRow->Add(58, 20, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  CheckBox1 = new wxCheckBox(Panel1, ID_CHECKBOX1, "Add Alternate Paths");
  CheckBox1->SetValue(false);
  chipRow->Add(CheckBox1, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(chipRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  wxString labels[sizeof(kChoices) / sizeof(kChoices[0])];
  for (size_t i = 0; i < kChoiceCount; ++i) labels[i] = kChoices[i].label;
  RadioBox1 = new wxRadioBox(Panel1, ID_RADIOBOX1, "Measurement type", wxDefaultPosition, wxDefaultSize,
                             static_cast<int>(kChoiceCount), labels, 4, wxRA_SPECIFY_COLS);
  RadioBox1->SetSelection(0);
  top->Add(RadioBox1, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  Button2 = new wxButton(Panel1, ID_BUTTON2, "Ok");
  Button3 = new wxButton(Panel1, ID_BUTTON3, "Cancel");
  buttons->Add(Button2, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  buttons->Add(Button3, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);

  Panel1->SetSizer(top);
  // The frame takes the sizer's fitted size, which replaces the client size set at the start. It
  // cannot be shrunk below that size.
  top->Fit(this);
  top->SetSizeHints(this);
  Centre(wxBOTH);

  Bind(wxEVT_BUTTON, &CHMViewMeasSelect::OnOkButton, this, ID_BUTTON2);
  Bind(wxEVT_BUTTON, &CHMViewMeasSelect::OnCancelButton, this, ID_BUTTON3);
}

void CHMViewMeasSelect::OnOkButton(wxCommandEvent& /*event*/) {
  // The pointer is cleared first, so a K3 choice or a type without a viewer leaves GetLastViewer
  // null for this Ok.
  lastViewer = nullptr;
  if (RadioBox2->GetStringSelection() == "HVTK3A") {
    showK3Viewer = true;
  } else {
    const int selected = RadioBox1->GetSelection();
    // GetSelection can return wxNOT_FOUND (-1), which this check rejects before kChoices is
    // indexed.
    if (selected >= 0 && static_cast<size_t>(selected) < kChoiceCount) {
      MeasHandlerVyra::tS_MeasVyraRegistered registration;
      registration.remoteMac = wxEmptyString;
      registration.targetMac = wxEmptyString;
      // The offline viewer is not tied to any link. The registration therefore has empty MACs, all
      // eight interval bits set (0xFF) and a 1000 ms period.
      registration.intervalMask = 0xFF;
      registration.reportPeriod = 1000;
      registration.addPath2 = CheckBox1->GetValue() ? 1 : 0;
      registration.type = kChoices[selected].type;
      // Not registered anywhere: the viewer lives until the user closes it.
      lastViewer = MakeVyraViewer(registration, "Viewer", true);
      // MakeVyraViewer can return null for a type that has no viewer, and then nothing is shown.
      if (lastViewer) lastViewer->Show();
    }
    showK3Viewer = false;
  }
  // Ok and Cancel end with the same return code. The caller tells them apart only through
  // showK3Viewer and GetLastViewer.
  EndModal(GetReturnCode());
}

void CHMViewMeasSelect::OnCancelButton(wxCommandEvent& /*event*/) {
  // Cancel does not clear lastViewer, so GetLastViewer still returns the viewer an earlier Ok
  // made.
  showK3Viewer = false;
  EndModal(GetReturnCode());
}
