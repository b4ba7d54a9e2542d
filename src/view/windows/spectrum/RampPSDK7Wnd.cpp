// The PSD ramp dialog: two carrier lists, two gain fields, OK and Cancel.
#include "RampPSDK7Wnd.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "AMAPK7WndRules.h"
#include "common_ui.h"

// IDs come from wxNewId at static initialisation; only the two button IDs are bound to handlers.
const long RampPSDK7Wnd::ID_STATICBOX1 = wxNewId();
const long RampPSDK7Wnd::ID_STATICBOX2 = wxNewId();
const long RampPSDK7Wnd::ID_STATICTEXT1 = wxNewId();
const long RampPSDK7Wnd::ID_STATICTEXT2 = wxNewId();
const long RampPSDK7Wnd::ID_STATICTEXT3 = wxNewId();
const long RampPSDK7Wnd::ID_STATICTEXT4 = wxNewId();
const long RampPSDK7Wnd::ID_CHOICE_START = wxNewId();
const long RampPSDK7Wnd::ID_CHOICE_END = wxNewId();
const long RampPSDK7Wnd::ID_TEXTCTRL_START = wxNewId();
const long RampPSDK7Wnd::ID_TEXTCTRL_END = wxNewId();
const long RampPSDK7Wnd::ID_BUTTON_OK = wxNewId();
const long RampPSDK7Wnd::ID_BUTTON_CANCEL = wxNewId();

// Routes the close box to OnClose, which ends the modal loop as a cancel.
wxBEGIN_EVENT_TABLE(RampPSDK7Wnd, wxModalWindow)
  EVT_CLOSE(RampPSDK7Wnd::OnClose)
wxEND_EVENT_TABLE()

RampPSDK7Wnd::RampPSDK7Wnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, "Ramp PSD HVTK7A/HVTK7B", pos, size, wxDEFAULT_FRAME_STYLE);
  auto* panel = new wxPanel(this, wxID_ANY);
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* freqs = new wxStaticBoxSizer(new wxStaticBox(panel, ID_STATICBOX1, "Frequencies Range"), wxHORIZONTAL);
  // Read-only lists drawn by the toolkit itself: GTK's native lists fill far too slowly with 3454 items.
  m_start = new wxOwnerDrawnComboBox(panel, ID_CHOICE_START, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0,
                                     nullptr, wxCB_READONLY);
  m_end = new wxOwnerDrawnComboBox(panel, ID_CHOICE_END, wxEmptyString, wxDefaultPosition, wxSize(120, -1), 0,
                                   nullptr, wxCB_READONLY);
  freqs->Add(new wxStaticText(panel, ID_STATICTEXT1, "Start"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  freqs->Add(m_start, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  freqs->Add(new wxStaticText(panel, ID_STATICTEXT2, "End"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  freqs->Add(m_end, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(freqs, 0, wxALL | wxEXPAND, 5);

  auto* atts = new wxStaticBoxSizer(new wxStaticBox(panel, ID_STATICBOX2, "Attenuation Range"), wxHORIZONTAL);
  // The gain fields take free text: getData keeps only the number each field begins with, 0 if
  // none.
  m_startValue = new wxTextCtrl(panel, ID_TEXTCTRL_START, wxEmptyString, wxDefaultPosition, wxSize(120, -1));
  m_endValue = new wxTextCtrl(panel, ID_TEXTCTRL_END, wxEmptyString, wxDefaultPosition, wxSize(120, -1));
  atts->Add(new wxStaticText(panel, ID_STATICTEXT3, "Start"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  atts->Add(m_startValue, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  atts->Add(new wxStaticText(panel, ID_STATICTEXT4, "End"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  atts->Add(m_endValue, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  top->Add(atts, 0, wxALL | wxEXPAND, 5);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(panel, ID_BUTTON_OK, "OK"), 0, wxALL, 5);
  buttons->Add(new wxButton(panel, ID_BUTTON_CANCEL, "Cancel"), 0, wxALL, 5);
  top->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  panel->SetSizer(top);
  top->Fit(panel);
  // The client area takes the panel's best size, so the dialog is just large enough for its
  // controls.
  SetClientSize(panel->GetBestSize());

  // Button events are bound on the dialog by ID; they reach it from the panel because command
  // events travel up to parent windows.
  Bind(wxEVT_BUTTON, &RampPSDK7Wnd::OnButtonOKClick, this, ID_BUTTON_OK);
  Bind(wxEVT_BUTTON, &RampPSDK7Wnd::OnButtonCancelClick, this, ID_BUTTON_CANCEL);
  common_ui::SetWindowIcon(this);
  Centre(wxBOTH);
}

RampPSDK7Wnd::~RampPSDK7Wnd() = default;

void RampPSDK7Wnd::setFreqs(const std::vector<float>& freqs) {
  // For the whole fill, other windows are disabled and a busy cursor and a "Please Wait..."
  // message are shown; all three end when the method returns.
  wxWindowDisabler disabler;
  wxBusyCursor cursor;
  wxBusyInfo info("Please Wait...");
  m_freqs = freqs;
  wxArrayString items;
  items.reserve(freqs.size());
  for (float f : freqs) items.Add(amapk7_rules::FormatFreq(f));
  // Append adds to whatever the lists already hold; both lists get the same items, in the order of
  // freqs.
  m_start->Append(items);
  m_end->Append(items);
}

void RampPSDK7Wnd::getData(int& startIndex, int& endIndex, double& startValue, double& endValue) const {
  // A startIndex of -1 also comes from an OK with no start item selected, so the caller reads both
  // cases alike.
  if (m_cancelled) {
    startIndex = -1;
    return;
  }
  // The positions index the vector given to setFreqs, since each list holds one item per frequency
  // in its order; -1 when nothing was picked.
  startIndex = m_start->GetSelection();
  endIndex = m_end->GetSelection();
  startValue = amapk7_rules::LeadingNumber(m_startValue->GetValue().ToStdString(wxConvUTF8));
  endValue = amapk7_rules::LeadingNumber(m_endValue->GetValue().ToStdString(wxConvUTF8));
}

// EndModal gets the current return code unchanged, so the modal result is the same for OK and
// Cancel; m_cancelled is what tells them apart.
void RampPSDK7Wnd::OnButtonOKClick(wxCommandEvent&) {
  m_cancelled = false;
  EndModal(GetReturnCode());
}

void RampPSDK7Wnd::OnButtonCancelClick(wxCommandEvent&) {
  m_cancelled = true;
  EndModal(GetReturnCode());
}

// The close box counts as Cancel; the event is not skipped.
void RampPSDK7Wnd::OnClose(wxCloseEvent&) {
  m_cancelled = true;
  EndModal(GetReturnCode());
}
