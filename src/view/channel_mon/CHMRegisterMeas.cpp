// CHMRegisterMeas: registering a K3 channel measurement on the authenticated adapter.
#include "CHMRegisterMeas.h"

#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>

#include "K3MeasChoices.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "interface/StaInfo.h"
#include "utils/utils.h"
#include "utils/wxAppErrorHandler.h"
#include "viewMeasuresManager.h"

// Control IDs are drawn from wxNewId at static initialisation, and the buttons are bound by them
// in the constructor.
const long CHMRegisterMeas::ID_PANEL1 = wxNewId();
const long CHMRegisterMeas::ID_RADIOBOX1 = wxNewId();
const long CHMRegisterMeas::ID_RADIOBOX2 = wxNewId();
const long CHMRegisterMeas::ID_COMBOBOX1 = wxNewId();
const long CHMRegisterMeas::ID_BUTTON1 = wxNewId();
const long CHMRegisterMeas::ID_BUTTON2 = wxNewId();

wxBEGIN_EVENT_TABLE(CHMRegisterMeas, wxFrame)
wxEND_EVENT_TABLE()

namespace {
// The handle works on whichever station is authenticated when it is called; without a running
// engine there is none.
engine_app::StaActions* AuthStationHandler() {
  // With no current engine there is no handler, so RefreshContent disables Register and
  // OnButtonOKClick ends in the failure box.
  engine_app::Engine* engine = engine_app::Engine::Current();
  return engine ? engine->GetAuthStationHandler() : nullptr;
}
}  // namespace

CHMRegisterMeas::CHMRegisterMeas(viewMeasuresManager* manager, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size)
    : manager_(manager) {
  // A null manager is reported through the application's error handler, since OnButtonOKClick
  // calls the manager after a successful registration.
  wxAppErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, manager != nullptr);
  Create(parent, id, "Register channel measure", pos, size, wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  // The handler is taken once here; RefreshContent and OnButtonOKClick use this pointer and never
  // ask the engine again.
  staActions_ = AuthStationHandler();

  panel_ = new wxPanel(this, ID_PANEL1, wxPoint(136, 256), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* rows = new wxBoxSizer(wxVERTICAL);

  auto* choices = new wxBoxSizer(wxHORIZONTAL);
  const wxString types[] = {"SNR", "FFT", "CFR Module", "CFR Phase"};
  // Four types laid out in two columns. The selected label itself is what OnButtonOKClick passes
  // to k3meas::TypeFromItem, so the labels and that function must agree.
  typeBox_ = new wxRadioBox(panel_, ID_RADIOBOX1, "Measurement Type", wxDefaultPosition, wxDefaultSize, 4, types, 2,
                            wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOX1");
  choices->Add(typeBox_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  const wxString bands[] = {"HPAV", "MX"};
  // The same holds for the band labels and k3meas::BandFromItem.
  bandBox_ = new wxRadioBox(panel_, ID_RADIOBOX2, "Measure Band", wxDefaultPosition, wxDefaultSize, 2, bands, 1,
                            wxRA_SPECIFY_COLS, wxDefaultValidator, "ID_RADIOBOX2");
  choices->Add(bandBox_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows->Add(choices, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

  auto* destinationBox = new wxStaticBoxSizer(wxHORIZONTAL, panel_, "Destination Adaptor");
  // The box is read-only, so its value is either one of the listed MACs or empty when nothing was
  // listed.
  destination_ = new wxComboBox(panel_, ID_COMBOBOX1, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxCB_READONLY, wxDefaultValidator, "ID_COMBOBOX1");
  destinationBox->Add(destination_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows->Add(destinationBox, 0, wxALL | wxEXPAND, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  registerButton_ = new wxButton(panel_, ID_BUTTON1, "Register", wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_BUTTON1");
  buttons->Add(registerButton_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  closeButton_ = new wxButton(panel_, ID_BUTTON2, "Close", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "ID_BUTTON2");
  buttons->Add(closeButton_, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  rows->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);

  panel_->SetSizer(rows);
  rows->Fit(panel_);
  rows->SetSizeHints(panel_);
  // The frame's client area takes the panel's fitted size, so the window opens just large enough
  // for its controls.
  SetClientSize(panel_->GetSize());
  Centre(wxBOTH);

  Bind(wxEVT_BUTTON, &CHMRegisterMeas::OnButtonOKClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &CHMRegisterMeas::OnButtonCancelClick, this, ID_BUTTON2);
  Bind(wxEVT_CLOSE_WINDOW, &CHMRegisterMeas::OnClose, this);
  common_ui::SetWindowIcon(this);
}

bool CHMRegisterMeas::Show(bool show) {
  // shown_ is set before the refresh, which returns early while shown_ is false.
  shown_ = show;
  if (show) RefreshContent();
  return wxFrame::Show(show);
}

void CHMRegisterMeas::RefreshContent() {
  // A refresh asked for while the window is hidden leaves the list alone; the next Show(true)
  // refills it.
  if (!shown_) return;
  destination_->Clear();
  engine_app::StaInfo info;
  // The station info is used only when the call returns 1. Otherwise the list stays empty and
  // Register is disabled.
  if (!staActions_ || staActions_->GetStationInfo(info) != 1) {
    registerButton_->Enable(false);
    return;
  }
  std::vector<engine_app::StaInfo::tS_VisibleStation> stations;
  info.GetVisibleStations(stations);
  // Stations whose source is 1 are left out of the destination list.
  for (const engine_app::StaInfo::tS_VisibleStation& s : stations)
    if (s.source != 1) destination_->Append(utils::towxString(s.mac));
  // A refresh that finds stations makes "Register" usable again after one that found none.
  registerButton_->Enable(!stations.empty());
  // The first listed MAC is preselected, so Register sends it unless the user picks another.
  if (!stations.empty() && destination_->GetCount() > 0) destination_->SetSelection(0);
}

void CHMRegisterMeas::OnButtonOKClick(wxCommandEvent&) {
  const chmon::ChannelMeasureType type = k3meas::TypeFromItem(utils::tostdString(typeBox_->GetStringSelection()));
  const chmon::Band band = k3meas::BandFromItem(utils::tostdString(bandBox_->GetStringSelection()));
  const wxString remote = destination_->GetValue();
  bool registered = false;
  // An empty destination skips the adapter call and goes straight to the failure box.
  if (!remote.empty()) {
    uint8_t mac[6] = {0};
    utils::ConvertMACAddress(remote, mac);
    // The converted bytes are passed as a reference to a six-byte array.
    const uint8_t(&peer)[6] = mac;
    // Only a return of 1 counts as accepted, and only then does the manager learn of the
    // registration.
    if (staActions_ && staActions_->RegisterChannelMeasure(band, peer, type) == 1) {
      viewMeasuresManager::tS_MeasRegistered reg;
      reg.type = type;
      reg.band = band;
      // The MAC is kept as the combo box's text; CHMUnregisterMeas shows it and converts it back
      // to bytes.
      reg.remoteMac = remote;
      manager_->Register(reg);
      registered = true;
    }
  }
  // The failure box belongs to this window. Whether or not the registration succeeded, the window
  // is hidden afterwards.
  if (!registered)
    wxMessageBox("Measure not registered.\nPlease try again.", "Registering measure", wxOK | wxICON_EXCLAMATION, this);
  Show(false);
}

// Close only hides the window; the main frame owns it, so it is not destroyed here.
void CHMRegisterMeas::OnButtonCancelClick(wxCommandEvent&) { Show(false); }

// The title bar's close box also just hides the frame, which stays for reuse.
void CHMRegisterMeas::OnClose(wxCloseEvent&) { Show(false); }
