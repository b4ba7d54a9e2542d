// The preset dialog's window: four radio boxes, two notes and the Cancel and OK buttons over the
// rules' state.
#include "SelectDefaultAMAPK7Wnd.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common_ui.h"

// Each ID comes from wxNewId during static initialisation, so it is unique in the process. The
// constructor creates its control with the same value and binds the handler on it, so the two uses
// must stay in step.
const long SelectDefaultAMAPK7Wnd::ID_RADIOBOX_LINEDRIVER = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_RADIOBOX_CHIPTYPE = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_RADIOBOX_TRAFO = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_STATICTEXT_CHIPNOTE = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_STATICTEXT_TRAFONOTE = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_BUTTON_CANCEL = wxNewId();
const long SelectDefaultAMAPK7Wnd::ID_BUTTON_OK = wxNewId();

// The static table handles only the close event. Every radio box and button is bound dynamically
// in the constructor.
wxBEGIN_EVENT_TABLE(SelectDefaultAMAPK7Wnd, wxModalWindow)
  EVT_CLOSE(SelectDefaultAMAPK7Wnd::OnClose)
wxEND_EVENT_TABLE()

namespace {

// Item order is the selection index kept in the rules' state. Index 0 here ("8740x") is the
// line-driver item that ApplyState can disable on its own, just as index 1 of kTrafos ("1:1") is
// for the transformer box.
const wxString kLineDrivers[] = {"8740x", "87611 (siso) 87612 (mimo)"};
// The state's preset field is an index into these seven entries, in the order the "Amplitude Map"
// box shows them.
const wxString kPresets[] = {"FW 3.1.6",       "SISO EN50561-1", "MIMO EN50561-1", "SISO CISPRXXX",
                             "MIMO CISPRXXX", "SISO EN50561-3", "MIMO EN50561-3"};
// The chip-type and transformer handlers accept only indices 0 and 1, which matches the two
// entries in this array and in kTrafos.
const wxString kChipTypes[] = {"K7/K7B", "K7D/K7E/K7F"};
const wxString kTrafos[] = {"1.5:1:1.5", "1:1"};

}  // namespace

// All detection inputs are copied into m_input before any control exists. InitRadioBoxValues later
// derives the first state from m_input alone, so the constructor's parameters are not kept
// anywhere else.
SelectDefaultAMAPK7Wnd::SelectDefaultAMAPK7Wnd(bool chipInfoValid, engine_app::tS_ChipInfo chip,
                                               bool linearitySupported, const std::vector<uint8_t>& linearityTable,
                                               bool analogGainSupported, uint8_t analogGain,
                                               AMAPHelperK7::tE_PresetAMAP lastPreset, wxWindow* parent, int id,
                                               const wxPoint& pos, const wxSize& size) {
  m_input.chipInfoValid = chipInfoValid;
  m_input.chip = chip;
  m_input.linearitySupported = linearitySupported;
  m_input.linearityTable = linearityTable;
  m_input.analogGainSupported = analogGainSupported;
  m_input.analogGain = analogGain;
  m_input.lastPreset = lastPreset;

  // Create runs before any child is made, because the panel and every control below it need this
  // window as their parent.
  Create(parent, id, "Select Preset Amplitude Map", pos, size, wxDEFAULT_FRAME_STYLE);
  wxPanel* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
  // One column (wxRA_SPECIFY_COLS with 1) stacks the items vertically. The item count comes from
  // WXSIZEOF of the same array, so the box and its list always have the same length.
  m_lineDriver = new wxRadioBox(panel, ID_RADIOBOX_LINEDRIVER, "Line Driver", wxDefaultPosition, wxDefaultSize,
                                WXSIZEOF(kLineDrivers), kLineDrivers, 1, wxRA_SPECIFY_COLS);
  m_amap = new wxRadioBox(panel, ID_RADIOBOX_AMAP, "Amplitude Map", wxDefaultPosition, wxDefaultSize,
                          WXSIZEOF(kPresets), kPresets, 1, wxRA_SPECIFY_COLS);
  m_chipType = new wxRadioBox(panel, ID_RADIOBOX_CHIPTYPE, "Chip type", wxDefaultPosition, wxDefaultSize,
                              WXSIZEOF(kChipTypes), kChipTypes, 1, wxRA_SPECIFY_COLS);
  m_trafo = new wxRadioBox(panel, ID_RADIOBOX_TRAFO, "Transformer", wxDefaultPosition, wxDefaultSize,
                           WXSIZEOF(kTrafos), kTrafos, 1, wxRA_SPECIFY_COLS);
  // Both notes are created whatever the image is. ApplyState then shows or hides each one from the
  // state.
  m_chipNote = new wxStaticText(
      panel, ID_STATICTEXT_CHIPNOTE,
      "Note: It is not possible to get the chip type. Please, specify it to set the right settings.");
  m_trafoNote = new wxStaticText(
      panel, ID_STATICTEXT_TRAFONOTE,
      "Note: It is not possible to get the transformer type. Please, specify it to set the right settings.");
  // The casts give the braced list a single element type, wxWindow*, so it can be deduced. Each
  // box gets a 5-pixel border and stretches to the sizer's width.
  for (wxWindow* w : {static_cast<wxWindow*>(m_lineDriver), static_cast<wxWindow*>(m_amap),
                      static_cast<wxWindow*>(m_chipType), static_cast<wxWindow*>(m_trafo)})
    box->Add(w, 0, wxALL | wxEXPAND, 5);
  box->Add(m_chipNote, 0, wxALL | wxEXPAND, 5);
  box->Add(m_trafoNote, 0, wxALL | wxEXPAND, 5);
  // The buttons sit in their own horizontal row, Cancel to the left of OK, and that row is centred
  // under the boxes.
  wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(panel, ID_BUTTON_CANCEL, "Cancel"), 0, wxALL, 5);
  buttons->Add(new wxButton(panel, ID_BUTTON_OK, "OK"), 0, wxALL, 5);
  box->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  panel->SetSizer(box);

  // Each handler is bound to one control's ID, so events from the other radio boxes or buttons do
  // not reach it. A radio box event carries the newly chosen index in GetInt.
  Bind(wxEVT_RADIOBOX, &SelectDefaultAMAPK7Wnd::OnRadioBoxLineDriverSelect, this, ID_RADIOBOX_LINEDRIVER);
  Bind(wxEVT_RADIOBOX, &SelectDefaultAMAPK7Wnd::Onm_RadioBoxAMAPSelect, this, ID_RADIOBOX_AMAP);
  Bind(wxEVT_RADIOBOX, &SelectDefaultAMAPK7Wnd::OnRadioBoxChipTypeSelect, this, ID_RADIOBOX_CHIPTYPE);
  Bind(wxEVT_RADIOBOX, &SelectDefaultAMAPK7Wnd::OnRadioBoxTrafoSelect, this, ID_RADIOBOX_TRAFO);
  Bind(wxEVT_BUTTON, &SelectDefaultAMAPK7Wnd::OnButtonOKClick, this, ID_BUTTON_OK);
  Bind(wxEVT_BUTTON, &SelectDefaultAMAPK7Wnd::OnButtonCancelClick, this, ID_BUTTON_CANCEL);

  // This runs before Fit, so the notes ApplyState hides here take no room in the size computed
  // next. Selections set with SetSelection do not raise wxEVT_RADIOBOX, so the rules' handlers do
  // not run for the initial state.
  InitRadioBoxValues();
  // Sized for the notes this image needs (they are decided once, here).
  box->Fit(panel);
  // The client area is given the panel's best size after the fit, so the dialog opens just large
  // enough for the controls that are shown.
  SetClientSize(panel->GetBestSize());
  panel->Layout();
  Centre(wxBOTH);
  common_ui::SetWindowIcon(this);
}

// The controls are children of the panel, which wxWidgets destroys with the window, so the pointer
// members are not deleted here.
SelectDefaultAMAPK7Wnd::~SelectDefaultAMAPK7Wnd() = default;

// The first state is computed once, from m_input. Later selections change m_state in place and
// never touch m_input.
void SelectDefaultAMAPK7Wnd::InitRadioBoxValues() {
  m_state = SelectDefaultAMAPK7Rules::Initial(m_input);
  ApplyState();
}

// Every control is rewritten from m_state on each call, so when a rule changes several fields at
// once, one call shows them all. The box-wide Enable calls come before the per-item ones. The
// chip-type box is never disabled here.
void SelectDefaultAMAPK7Wnd::ApplyState() {
  m_lineDriver->Enable(m_state.lineDriverBoxEnabled);
  m_trafo->Enable(m_state.trafoBoxEnabled);
  m_lineDriver->Enable(0, m_state.driver8740xEnabled);
  m_trafo->Enable(1, m_state.trafo1to1Enabled);
  m_lineDriver->SetSelection(m_state.lineDriver);
  m_amap->SetSelection(m_state.preset);
  m_chipType->SetSelection(m_state.chipType);
  m_trafo->SetSelection(m_state.trafo);
  m_chipNote->Show(m_state.chipNoteShown);
  m_trafoNote->Show(m_state.trafoNoteShown);
}

// Line driver and preset changes go through the rules, which may change other fields as well, so
// the whole state is shown again afterwards.
void SelectDefaultAMAPK7Wnd::OnRadioBoxLineDriverSelect(wxCommandEvent& event) {
  SelectDefaultAMAPK7Rules::OnLineDriverSelected(m_state, event.GetInt());
  ApplyState();
}

void SelectDefaultAMAPK7Wnd::Onm_RadioBoxAMAPSelect(wxCommandEvent& event) {
  SelectDefaultAMAPK7Rules::OnPresetSelected(m_state, event.GetInt());
  ApplyState();
}

// Chip type and transformer are written straight into the state, with no rule call and no refresh
// of other controls. Any index other than 0 or 1 is ignored.
void SelectDefaultAMAPK7Wnd::OnRadioBoxChipTypeSelect(wxCommandEvent& event) {
  if (event.GetInt() == 0 || event.GetInt() == 1) m_state.chipType = event.GetInt();
}

void SelectDefaultAMAPK7Wnd::OnRadioBoxTrafoSelect(wxCommandEvent& event) {
  if (event.GetInt() == 0 || event.GetInt() == 1) m_state.trafo = event.GetInt();
}

// OK, Cancel and the close box all end the dialog alike: the window applies the selection whichever
// was used.
// The code tells the window whether to apply the selection: OK alone does.
void SelectDefaultAMAPK7Wnd::OnButtonOKClick(wxCommandEvent&) { EndModal(wxID_OK); }

// Cancel leaves m_state as it is, so the getters still give the last selection made.
void SelectDefaultAMAPK7Wnd::OnButtonCancelClick(wxCommandEvent&) { EndModal(wxID_CANCEL); }

// Ending the modal loop, instead of letting the default close handling run, keeps the object
// alive. The caller can then read the getters after ShowModal returns.
void SelectDefaultAMAPK7Wnd::OnClose(wxCloseEvent&) { EndModal(wxID_CANCEL); }

// Each getter converts the state's indices through the rules, reading m_state as it stands at the
// time of the call.
AMAPHelperK7::tE_PresetAMAP SelectDefaultAMAPK7Wnd::GetSelectedPresetAMAP() const {
  return SelectDefaultAMAPK7Rules::SelectedPreset(m_state);
}

AMAPHelperK7::tE_LineDriver SelectDefaultAMAPK7Wnd::GetSelectedLineDriver() const {
  return SelectDefaultAMAPK7Rules::SelectedLineDriver(m_state);
}

engine_app::tE_ChipLine SelectDefaultAMAPK7Wnd::GetSelectedChipLine() const {
  return SelectDefaultAMAPK7Rules::SelectedChipLine(m_state);
}

AMAPHelperK7::tE_trafo SelectDefaultAMAPK7Wnd::GetSelectedTrafo() const {
  return SelectDefaultAMAPK7Rules::SelectedTrafo(m_state);
}
