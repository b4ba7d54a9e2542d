// The "SSL Certificates" window.
#include "HVTK4SSLManagementWnd.h"

#include <memory>

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "IEngineWrapper.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "utils.h"

// Each id is drawn once per run at static initialisation; Build gives them to the panel and
// buttons and binds the click handlers by them.
const long HVTK4SSLManagementWnd::ID_PANEL1 = wxNewId();
const long HVTK4SSLManagementWnd::ID_BUTTON1 = wxNewId();
const long HVTK4SSLManagementWnd::ID_BUTTON5 = wxNewId();
const long HVTK4SSLManagementWnd::ID_BUTTON_OK = wxNewId();
const long HVTK4SSLManagementWnd::ID_BUTTON_CANCEL = wxNewId();

namespace {
// Pairs of description and pattern separated by '|', giving three filters; the first, .pem, is the
// one shown first.
const char kCertificateWildcard[] = "pem files (*.pem)|*.pem|cert files (*.cer)|*.cer|crt files (*.crt)|*.crt";
const char kSuccessText[] = "Certificate downloaded successfully";
const char kCaption[] = "SSL Certificate Management";
const char kFailureText[] = "Cannot download certificate";
}  // namespace

// Takes the bridge and the status helper from the application environment; with no environment
// both stay null, so every load then fails and failures show as plain warning boxes.
HVTK4SSLManagementWnd::HVTK4SSLManagementWnd(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  AppEnv* env = AppEnv::GetInstance();
  m_bridge = env ? env->GetEngineWrapper() : nullptr;
  m_statusBar = env ? env->GetStatusBarHelper() : nullptr;
  Build(parent, id, pos, size);
}

// Uses the given bridge and status helper in place of the environment's.
HVTK4SSLManagementWnd::HVTK4SSLManagementWnd(wxWindow* parent, IEngineWrapper* bridge, IStatusBarHelper* status,
                                             int id, const wxPoint& pos, const wxSize& size)
    : m_statusBar(status), m_bridge(bridge) {
  Build(parent, id, pos, size);
}

HVTK4SSLManagementWnd::~HVTK4SSLManagementWnd() = default;

// Fit sizes the frame to its laid-out controls, and SetSizeHints makes that size the minimum.
void HVTK4SSLManagementWnd::Build(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size) {
  Create(parent, id, "SSL Certificates", pos, size, wxDEFAULT_FRAME_STYLE, wxFrameNameStr);
  auto* panel = new wxPanel(this, ID_PANEL1);
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* root = new wxStaticBoxSizer(wxHORIZONTAL, panel, "ACS root certificate");
  root->Add(new wxButton(root->GetStaticBox(), ID_BUTTON1, "Load"), 0, wxALL, 5);
  column->Add(root, 0, wxALL | wxEXPAND, 5);
  auto* client = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Client-side certificate");
  client->Add(new wxButton(client->GetStaticBox(), ID_BUTTON5, "Load"), 0, wxALL, 5);
  column->Add(client, 0, wxALL | wxEXPAND, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxButton(panel, ID_BUTTON_OK, "OK"), 0, wxALL, 5);
  row->Add(new wxButton(panel, ID_BUTTON_CANCEL, "Cancel"), 0, wxALL, 5);
  column->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  panel->SetSizer(column);
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  frameSizer->Add(panel, 1, wxEXPAND);
  SetSizer(frameSizer);
  frameSizer->Fit(this);
  frameSizer->SetSizeHints(this);
  Centre();
  common_ui::SetWindowIcon(this);

  Bind(wxEVT_BUTTON, &HVTK4SSLManagementWnd::OnButtonLoadRootCAClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &HVTK4SSLManagementWnd::OnButtonLoadCPEClick, this, ID_BUTTON5);
  Bind(wxEVT_BUTTON, &HVTK4SSLManagementWnd::OnButtonOKClick, this, ID_BUTTON_OK);
  Bind(wxEVT_BUTTON, &HVTK4SSLManagementWnd::OnButtonCancelClick, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &HVTK4SSLManagementWnd::OnClose, this);
}

void HVTK4SSLManagementWnd::OnButtonLoadRootCAClick(wxCommandEvent&) {
  LoadCertificate(engine_app::UPGRADE_TR069_SSL_CONFIG);
}

void HVTK4SSLManagementWnd::OnButtonLoadCPEClick(wxCommandEvent&) { LoadCertificate(engine_app::UPGRADE_TR069_CPE_CERT); }

// OK and Cancel end the modal loop the same way, with the current return code; a certificate is
// sent at its Load click, not here.
void HVTK4SSLManagementWnd::OnButtonOKClick(wxCommandEvent&) { EndModal(GetReturnCode()); }

void HVTK4SSLManagementWnd::OnButtonCancelClick(wxCommandEvent&) { EndModal(GetReturnCode()); }

// Shown modally, closing ends the modal loop as OK does; otherwise Skip lets the default handling
// close the window.
void HVTK4SSLManagementWnd::OnClose(wxCloseEvent& event) {
  if (IsModal()) {
    EndModal(GetReturnCode());
    return;
  }
  event.Skip();
}

// A cancelled file dialog returns before anything is converted or sent.
void HVTK4SSLManagementWnd::LoadCertificate(engine_app::UpgradeType type) {
  wxFileDialog dialog(this, "Save file", m_folder, wxEmptyString, kCertificateWildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.SetName("filedlg");  // the toolkit's dialog does not take the name from its constructor
  dialog.Centre();
  if (dialog.ShowModal() != wxID_OK) return;
  wxString path = dialog.GetPath();
  // A path given to the dialog (SetPath) that the toolkit's chooser has not taken up yet.
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();

  // The busy display stays until the result has been shown; the cursor only for the transfer.
  wxWindowDisabler disabler;
  // Held by pointer so that the busy cursor can end before the message box while the busy info
  // stays.
  auto cursor = std::make_unique<wxBusyCursor>();
  wxBusyInfo info("Please wait...", this);
  const bool done = LoadCertificate(path, type);
  cursor.reset();
  if (done)
    MsgBoxAndSetStatusText(kSuccessText, kCaption);
  else
    ShowFailure(kFailureText);
}

// The chosen file is first converted to a binary file; an empty name from the conversion or a
// missing bridge fails before any transfer. The converted name also fails when it yields an empty
// std::string.
bool HVTK4SSLManagementWnd::LoadCertificate(const wxString& path, engine_app::UpgradeType type) {
  const wxString bin = m_toolbox.BuildCertBinFile(path);
  if (bin.empty() || !m_bridge) return false;
  const std::string file = utils::tostdString(bin);
  return !file.empty() && m_bridge->Upgrade(file, type);
}

// The same text goes to the information box and then, when a status helper exists, to the status
// bar.
void HVTK4SSLManagementWnd::MsgBoxAndSetStatusText(const wxString& text, const wxString& caption) {
  wxMessageBox(text, caption, wxOK | wxICON_INFORMATION, this);
  if (m_statusBar) m_statusBar->SetStatusText(text);
}

// The status helper's failure box is preferred; without one, a warning box with no caption shows
// the text.
void HVTK4SSLManagementWnd::ShowFailure(const wxString& text) {
  if (m_statusBar)
    m_statusBar->MsgBoxFailed(text);
  else
    wxMessageBox(text, wxEmptyString, wxOK | wxICON_WARNING, this);
}
