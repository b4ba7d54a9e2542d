// CHMCapInProgress: the hidden capture-progress frame of a measurement registration.
#include "CHMCapInProgress.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

const long CHMCapInProgress::ID_PANEL1 = wxNewId();
const long CHMCapInProgress::ID_STATICTEXT1 = wxNewId();

wxBEGIN_EVENT_TABLE(CHMCapInProgress, wxFrame)
wxEND_EVENT_TABLE()

CHMCapInProgress::CHMCapInProgress(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, "Channel Monitor", pos, size, wxDEFAULT_FRAME_STYLE, "id");
  panel_ = new wxPanel(this, ID_PANEL1, wxPoint(104, 208), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->AddStretchSpacer(1);
  text_ = new wxStaticText(panel_, ID_STATICTEXT1, "Capturing channel information...", wxDefaultPosition,
                           wxDefaultSize, 0, "ID_STATICTEXT1");
  sizer->Add(text_, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  sizer->AddStretchSpacer(1);
  panel_->SetSizer(sizer);
  sizer->Fit(panel_);
  sizer->SetSizeHints(panel_);
  Centre(wxBOTH);
  Bind(wxEVT_CLOSE_WINDOW, &CHMCapInProgress::OnClose, this);
}

void CHMCapInProgress::OnClose(wxCloseEvent& event) {
  // Vetoable closes are refused; a forced close (program shutdown) is left to its owner's Destroy.
  if (event.CanVeto()) event.Veto();
}
