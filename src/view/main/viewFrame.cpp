// viewFrame: construction, start, measurement hand-over and teardown of the main window.
#include "viewFrame.h"

#include <wx/busyinfo.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "PersistenceHelper.h"
#include "DeploymentManager.h"
#include "Log.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "utils.h"
#include "viewApp.h"
#include "wxAppErrorHandler.h"

const long viewFrame::ID_PANEL1 = wxNewId();
const long viewFrame::ID_TREECTRL_NETWORKS = wxNewId();
const long viewFrame::ID_STATICTEXT3 = wxNewId();
const long viewFrame::ID_STATICTEXT_NICKNAME = wxNewId();
const long viewFrame::ID_STATICTEXT7 = wxNewId();
const long viewFrame::ID_STATICTEXT_MAC = wxNewId();
const long viewFrame::ID_STATICTEXT1 = wxNewId();
const long viewFrame::ID_STATICTEXT_FWVER = wxNewId();
const long viewFrame::ID_NOTEBOOK_STAINFO = wxNewId();
const long viewFrame::ID_STATUSBAR1 = wxNewId();

namespace {
// Layout sizes in dialog units.
const wxSize NETWORKS_SIZE(180, 100);
const wxSize HFID_SIZE(170, 15);
const wxSize SPEED_RATES_SIZE(260, 60);
const wxSize VERSION_INFO_SIZE(260, 60);
}  // namespace

viewFrame::viewFrame(wxWindow* parent, wxWindowID) {
  m_deployment = AppEnv::GetInstance()->GetDeploymentManager();
  Create(parent, wxID_ANY, "Orvanto", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  BuildLayout();

  m_statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0);
  const int widths[2] = {-1, -2};
  const int styles[2] = {wxSB_NORMAL, wxSB_NORMAL};
  m_statusBar->SetFieldsCount(2, widths);
  m_statusBar->SetStatusStyles(2, styles);
  SetStatusBar(m_statusBar);
  StatusBarHelper::Create(m_statusBar);

  Centre(wxBOTH);
  Bind(wxEVT_CLOSE_WINDOW, &viewFrame::OnClose, this);
  Bind(wxEVT_CH_MEAS_RECV_ACTION, &viewFrame::OnCHMeasRecv, this);
  SetMinSize(GetSize());
  SetTitle("Orvanto Configuration Tool " + utils::GetAppVersionInfo());
  Init();
}

void viewFrame::BuildLayout() {
  auto* panel = new wxPanel(this, ID_PANEL1);
  auto* top = new wxBoxSizer(wxHORIZONTAL);

  auto* networksBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Logical Networks");
  m_networks = new wxTreeCtrl(panel, ID_TREECTRL_NETWORKS, wxDefaultPosition, panel->ConvertDialogToPixels(NETWORKS_SIZE),
                              wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
  m_networks->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  networksBox->Add(m_networks, 1, wxALL | wxEXPAND, 5);
  top->Add(networksBox, 0, wxALL | wxEXPAND, 5);

  auto* infoBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, "Adapter Information");
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* identity = new wxStaticBoxSizer(wxVERTICAL, panel, wxEmptyString);
  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  row1->Add(new wxStaticText(panel, ID_STATICTEXT3, "Adapter Name:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_nickname = new wxTextCtrl(panel, ID_STATICTEXT_NICKNAME, wxEmptyString, wxDefaultPosition,
                              panel->ConvertDialogToPixels(HFID_SIZE), wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL);
  // The 64-character limit is kept by whoever writes the name: GTK has no limit for multi-line text.
  row1->Add(m_nickname, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  identity->Add(row1, 0, wxALL | wxEXPAND, 5);
  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  row2->Add(new wxStaticText(panel, ID_STATICTEXT7, "MAC address:"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row2->Add(new wxStaticText(panel, ID_STATICTEXT_MAC, wxEmptyString), 1, wxALL | wxEXPAND, 5);
  row2->Add(new wxStaticText(panel, ID_STATICTEXT1, "Uptime:"), 0, wxALL | wxEXPAND, 5);
  row2->Add(new wxStaticText(panel, ID_STATICTEXT_FWVER, wxEmptyString), 1, wxALL | wxEXPAND, 5);
  identity->Add(row2, 0, wxALL | wxEXPAND, 5);
  column->Add(identity, 0, wxALL | wxEXPAND, 5);

  m_notebook = new wxNotebook(panel, ID_NOTEBOOK_STAINFO);
  // The page handlers refill these grids; their columns are there from the start.
  auto addGridPage = [this](const wxString& title, const wxSize& size, long style, const wxString& third) {
    auto* page = new wxPanel(m_notebook, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxGrid(page, wxID_ANY, wxDefaultPosition, size == wxDefaultSize ? size : page->ConvertDialogToPixels(size),
                            style);
    grid->CreateGrid(0, 3);
    grid->SetColLabelValue(0, "Adapter Name");
    grid->SetColLabelValue(1, "MAC");
    grid->SetColLabelValue(2, third);
    grid->SetRowLabelSize(0);
    grid->AutoSizeColumns();
    sizer->Add(grid, 1, wxALL | wxEXPAND, 5);
    page->SetSizer(sizer);
    sizer->Fit(page);
    sizer->SetSizeHints(page);
    m_notebook->AddPage(page, title, false);
  };
  addGridPage("Speed Rates", SPEED_RATES_SIZE, wxHSCROLL | wxVSCROLL, "Link Quailty (Tx/Rx)");
  addGridPage("Visible Nodes", wxDefaultSize, wxHSCROLL, "Link type");
  auto* versionPage = new wxPanel(m_notebook, wxID_ANY);
  auto* versionSizer = new wxBoxSizer(wxHORIZONTAL);
  versionSizer->Add(new wxTextCtrl(versionPage, wxID_ANY, "Versioning Information:", wxDefaultPosition,
                                   versionPage->ConvertDialogToPixels(VERSION_INFO_SIZE),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL),
                    1, wxALL | wxEXPAND, 5);
  versionPage->SetSizer(versionSizer);
  versionSizer->Fit(versionPage);
  versionSizer->SetSizeHints(versionPage);
  m_notebook->AddPage(versionPage, "Version", false);
  column->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  infoBox->Add(column, 1, wxALL | wxEXPAND, 5);
  top->Add(infoBox, 1, wxALL | wxEXPAND, 5);

  panel->SetSizer(top);
  top->Fit(panel);
  top->SetSizeHints(panel);
  SetClientSize(panel->GetBestSize());
}

viewFrame::~viewFrame() {
  if (viewApp* app = viewApp::Get()) app->FrameGone(this);
  // Destroyed without Dealloc (the program ended another way): the helper must not outlive the bar.
  if (!m_deallocated) StatusBarHelper::Destroy();
  // The frame's use of the environment (taken in the constructor) ends here.
  m_deployment = nullptr;
  AppEnv::ReleaseInstance();
}

bool viewFrame::Init() { return true; }

void viewFrame::AppEngineStarted() {
  m_closing = false;
  m_log = nullptr;
  m_engine = engine_app::Engine::GetInstance();
  wxAppErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, m_engine != nullptr);
  m_log = Log::CreateInstance(this);
  SetUserMode();
  SetMenuItemsState(TREE_ITEM_NONE);
}

void viewFrame::SetUserMode() { common_ui::SetWindowIcon(this); }

void viewFrame::SetMenuItemsState(TreeItemType type) { m_menuItemsState = type; }

void viewFrame::OnChannelMeasureRecv(const chmon::tS_MeasData& meas) {
  wxCHMeasEvent event(wxEVT_CH_MEAS_RECV_ACTION, GetId());
  event.SetEventObject(this);
  event.SetMeas(meas);
  // Queues a clone for the GUI thread and returns at once.
  wxPostEvent(GetEventHandler(), event);
}

void viewFrame::OnCHMeasRecv(wxCHMeasEvent& event) {
  if (m_closing) return;
  chmon::tS_MeasData meas;
  event.GetMeas(meas);
  if (m_measReceiver) m_measReceiver(meas);
}

void viewFrame::OnClose(wxCloseEvent&) {
  Dealloc();
  Destroy();
}

void viewFrame::OnQuit(wxCommandEvent&) { Close(); }

void viewFrame::Dealloc() {
  if (m_deallocated) return;
  m_deallocated = true;
  m_closing = true;
  viewApp::TraceStep("frame: closing");
  {
    wxWindowDisabler disableAll;
    wxBusyCursor busy;
    wxBusyInfo info("Closing network connections...");
    StatusBar_SetStatusText("Closing network connections");

    viewApp* app = viewApp::Get();
    if (app) app->CloseView();
    viewApp::TraceStep("frame: view closing, no more measurements");

    // The engine is still running here; after a fatal error it may already be gone.
    if (m_deployment && !(app && app->HadFatalError())) {
      m_deployment->SaveNetAdapters();
      viewApp::TraceStep("frame: enabled interfaces saved");
    }
    if (m_deployment) m_deployment->SetTempOpt(false);

    Log::DestroyInstance();
    m_log = nullptr;
    viewApp::TraceStep("frame: event viewer destroyed");

    StatusBarHelper::Destroy();
    PersistenceHelper::Destroy();  // writes the saved device passwords back in mode High
    AuthHelper::Destroy();
    viewApp::TraceStep("frame: status-bar helper and device login destroyed");
  }
}
