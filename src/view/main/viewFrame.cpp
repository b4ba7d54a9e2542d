// viewFrame: construction (layout, menus, bindings), Init, the start over the running engine, the
// measurement hand-over and the teardown of the main window.
#include "BusyWait.h"
#include "viewFrame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <wx/grid.h>
#include <wx/menu.h>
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
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeas.h"
#include "CHMUnregisterMeasVyra.h"
#include "DeploymentManager.h"
#include "HandedRecord.h"
#include "IEngineWrapper.h"
#include "InfoPages.h"
#include "LetGoWrites.h"
#include "Log.h"
#include "MeasHandlerVyra.h"
#include "MeasRecordWriter.h"
#include "MenuBarHandler.h"
#include "PersistenceHelper.h"
#include "RestartHelper.h"
#include "StatusBarHelper.h"
#include "ToolkitStyle.h"
#include "TreeController.h"
#include "TreeItemActionsHandler.h"
#include "VyraViewerTable.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "interface/StaActions.h"
#include "qos_utils.h"
#include "utils.h"
#include "viewApp.h"
#include "viewMeasuresManager.h"
#include "wxAppErrorHandler.h"
#include "wxTreeUIControl.h"

const long viewFrame::ID_PANEL1 = wxNewId();
const long viewFrame::ID_TREECTRL_NETWORKS = wxNewId();
const long viewFrame::ID_STATICTEXT3 = wxNewId();
const long viewFrame::ID_STATICTEXT_NICKNAME = wxNewId();
const long viewFrame::ID_STATICTEXT7 = wxNewId();
const long viewFrame::ID_STATICTEXT_MAC = wxNewId();
const long viewFrame::ID_STATICTEXT1 = wxNewId();
const long viewFrame::ID_STATICTEXT_FWVER = wxNewId();
const long viewFrame::ID_STATICTEXT_TRACKER_STATUS = wxNewId();
const long viewFrame::ID_STATICTEXT_TRACKER_EXACT_PERIOD = wxNewId();
const long viewFrame::ID_NOTEBOOK_STAINFO = wxNewId();
const long viewFrame::ID_PANEL2 = wxNewId();
const long viewFrame::ID_PANEL3 = wxNewId();
const long viewFrame::ID_PANEL4 = wxNewId();
const long viewFrame::ID_GRID1 = wxNewId();
const long viewFrame::ID_GRID2 = wxNewId();
const long viewFrame::ID_TREECTRL3 = wxNewId();
const long viewFrame::ID_STATUSBAR1 = wxNewId();
const long viewFrame::ID_TIMER = wxNewId();
static const long ID_LIVE_MEAS_TIMER = wxNewId();

const long viewFrame::ID_MENUITEM_UPG = wxNewId();
const long viewFrame::ID_MENUITEM_RESTART = wxNewId();
const long viewFrame::ID_MENUITEM_FACTORYRESET = wxNewId();
const long viewFrame::ID_MENUITEM_CHANGEHFID = wxNewId();
const long viewFrame::ID_MENUITEM_CHNET = wxNewId();
const long viewFrame::ID_MENUITEM_VIEWTEMP = wxNewId();
const long viewFrame::ID_MENUITEM_READMEM = wxNewId();
const long viewFrame::ID_MENUITEM_READCORE = wxNewId();
const long viewFrame::ID_MENUITEM_READLOGS = wxNewId();
const long viewFrame::ID_MENUITEM_READMEMBLOCKS = wxNewId();
const long viewFrame::ID_MENUITEM_TESTHW = wxNewId();
const long viewFrame::ID_MENUITEM_MUTECORVANTA = wxNewId();
const long viewFrame::ID_MENUITEM_LOGGER = wxNewId();
const long viewFrame::ID_MENUITEM_BRG_TABLE = wxNewId();
const long viewFrame::ID_MENUITEM_TRAFFIC_GEN = wxNewId();
const long viewFrame::ID_MENUITEM_CHM = wxNewId();
const long viewFrame::ID_MENUITEM_REGISTERMEAS = wxNewId();
const long viewFrame::ID_MENUITEM_UNREGISTERMEAS = wxNewId();
const long viewFrame::ID_MENUITEM_RECORD = wxNewId();
const long viewFrame::ID_MENUITEM_VIEWMEAS = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_SNIFFER = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_SNIFFER_ENABLE = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_SNIFFER_DISABLE = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_UKE = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_UKE_START = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_UKE_RANDOMIZE = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_DSL_INTERFERENCE = wxNewId();
const long viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN = wxNewId();
const long viewFrame::ID_MENUITEM_LOADFROMADAPTOR = wxNewId();
const long viewFrame::ID_MENUITEM_LOADFROMTVK = wxNewId();
const long viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG = wxNewId();
const long viewFrame::ID_MENUITEM_LOADFROMCASTELOR = wxNewId();
const long viewFrame::ID_MENUITEM_LOADFROMSCRIPT = wxNewId();
const long viewFrame::ID_MENUITEM_SAVETO = wxNewId();
const long viewFrame::ID_MENUITEM_SAVETOADAPTOR = wxNewId();
const long viewFrame::ID_MENUITEM_SAVETOTVK = wxNewId();
const long viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG = wxNewId();
const long viewFrame::ID_MENUITEM_SAVETOCASTELOR = wxNewId();
const long viewFrame::ID_MENUITEM_SAVETOSCRIPT = wxNewId();
const long viewFrame::ID_MENUITEM_OUTPUTPOWER = wxNewId();
const long viewFrame::ID_MENUITEM_AMAPK3 = wxNewId();
const long viewFrame::ID_MENUITEM_AMAPK7 = wxNewId();
const long viewFrame::ID_MENUITEM_DYN_NOTCH = wxNewId();
const long viewFrame::ID_MENUITEM_IDLEMODE = wxNewId();
const long viewFrame::ID_MENUITEM_HARDWARESETTINGS = wxNewId();
const long viewFrame::ID_MENUITEM_FLOWCTRL = wxNewId();
const long viewFrame::ID_MENUITEM_LEDS_AND_BUTTONS = wxNewId();
const long viewFrame::ID_MENUITEM_LED = wxNewId();
const long viewFrame::ID_MENUITEM_LED_PHY_EXT = wxNewId();
const long viewFrame::ID_MENUITEM_CAPS_MODES = wxNewId();
const long viewFrame::ID_MENUITEM_QOSCUSTOM = wxNewId();
const long viewFrame::ID_MENUITEM_IGMP = wxNewId();
const long viewFrame::ID_MENUITEM_NNMv2 = wxNewId();
const long viewFrame::ID_MENUITEM_WEAK_SISTER = wxNewId();
const long viewFrame::ID_MENUITEM_USERMANID = wxNewId();
const long viewFrame::ID_MENUITEM_USERSETTINGS = wxNewId();
const long viewFrame::ID_MENUITEM_TR69_MASTER = wxNewId();
const long viewFrame::ID_MENUITEM_NETINTF = wxNewId();
const long viewFrame::ID_MENUITEM_AUTHMODE = wxNewId();
const long viewFrame::ID_MENUITEM_HELP_CONTENTS = wxNewId();
const long viewFrame::ID_MENUITEM_ABOUT = wxNewId();
const long viewFrame::ID_MENUITEM_CHANGE_MAC = wxNewId();
const long viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC = wxNewId();
const long viewFrame::ID_MENUITEM_SET_IP = wxNewId();
const long viewFrame::ID_MENUITEM_TR69 = wxNewId();
const long viewFrame::ID_MENUITEM_K4_SSL_CERT = wxNewId();
const long viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG = wxNewId();
const long viewFrame::ID_POPMENUITEM_CHANGENICK = wxNewId();
const long viewFrame::ID_POPMENUITEM_CHANGENET = wxNewId();
const long viewFrame::ID_POPMENUITEM_UPGRADE = wxNewId();
const long viewFrame::ID_POPMENUITEM_RESTART = wxNewId();
const long viewFrame::ID_POPMENUITEM_FACTORYRESET = wxNewId();
const long viewFrame::ID_POPMENUITEM_CHANGE_DPW = wxNewId();
const long viewFrame::ID_POPMENUITEM_VIEWDPW = wxNewId();
const long viewFrame::ID_POPMENUITEM_MUTE_PLC = wxNewId();

const char* const viewFrame::kDiagnosticsTitle = "Diagnostics";
const char* const viewFrame::kToolsTitle = "Tools";
const char* const viewFrame::kCustomisationTitle = "Customization";

int viewFrame::m_customSourceTypeLoaded = DATA_SOURCE_NONE;
wxString viewFrame::m_customSourceNameLoaded;

namespace {
// Layout sizes in dialog units.
const wxSize NETWORKS_SIZE(180, 100);
const wxSize HFID_SIZE(170, 15);
const wxSize SPEED_RATES_SIZE(260, 60);
const wxSize VERSION_INFO_SIZE(260, 60);
// The handler type of the measurement event in the static event table.
typedef void (wxEvtHandler::*wxCHMeasEventFunction)(wxCHMeasEvent&);
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(viewFrame, wxFrame);

wxBEGIN_EVENT_TABLE(viewFrame, wxFrame)
  EVT_TIMER(viewFrame::ID_TIMER, viewFrame::OnTimer)
  wx__DECLARE_EVT1(wxEVT_CH_MEAS_RECV_ACTION, wxID_ANY, wxEVENT_HANDLER_CAST(wxCHMeasEventFunction, viewFrame::OnCHMeasRecv))
wxEND_EVENT_TABLE()

viewFrame::viewFrame(wxWindow* parent, wxWindowID)
    : m_timer(this, ID_TIMER),
      m_liveTimer(this, ID_LIVE_MEAS_TIMER),
      m_tvkDir(wxGetHomeDir()),
      m_binDir(wxGetHomeDir()) {
  m_deployment = AppEnv::GetInstance()->GetDeploymentManager();
  m_userMode = m_deployment ? m_deployment->GetUserMode() : USER_MODE_DEFAULT;
  m_fullMenus = m_deployment && m_deployment->GetFullMenus();
  m_customSourceTypeLoaded = DATA_SOURCE_NONE;
  m_customSourceNameLoaded.clear();
  m_customState = 0;

  // Every window of the program paints once when it opens: no theme fades lay it out again and again.
  toolkit_style::WithoutThemeTransitions();
  Create(parent, wxID_ANY, "Orvanto", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  // After the frame, so that the frame, not the hidden viewer, is the first top-level window (the one
  // dialogs and modal windows without a parent take as theirs).
  m_viewMeas = new CHMViewMeas();
  BuildLayout();
  BuildMenus();

  m_statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0);
  const int widths[2] = {-1, -2};
  const int styles[2] = {wxSB_NORMAL, wxSB_NORMAL};
  m_statusBar->SetFieldsCount(2, widths);
  m_statusBar->SetStatusStyles(2, styles);
  SetStatusBar(m_statusBar);
  StatusBarHelper::Create(m_statusBar);

  BuildPopupMenu();
  Centre(wxBOTH);
  BindHandlers();
  SetMinSize(GetSize());
  SetTitle("Orvanto Configuration Tool " + utils::GetAppVersionInfo());
  Init();
}

void viewFrame::BuildLayout() {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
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
  m_mac = new wxStaticText(panel, ID_STATICTEXT_MAC, wxEmptyString);
  row2->Add(m_mac, 1, wxALL | wxEXPAND, 5);
  row2->Add(new wxStaticText(panel, ID_STATICTEXT1, "Uptime:"), 0, wxALL | wxEXPAND, 5);
  m_uptime = new wxStaticText(panel, ID_STATICTEXT_FWVER, wxEmptyString);
  row2->Add(m_uptime, 1, wxALL | wxEXPAND, 5);
  identity->Add(row2, 0, wxALL | wxEXPAND, 5);
  column->Add(identity, 0, wxALL | wxEXPAND, 5);

  m_notebook = new wxNotebook(panel, ID_NOTEBOOK_STAINFO, wxDefaultPosition, wxDefaultSize, 0);
  // The grids get their columns from the page handlers when the engine runs.
  auto addGridPage = [this](long panelId, long gridId, const wxString& title, const wxSize& size, long style) {
    auto* page = new wxPanel(m_notebook, panelId);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* grid = new wxGrid(page, gridId, wxDefaultPosition,
                            size == wxDefaultSize ? size : page->ConvertDialogToPixels(size), style);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 5);
    page->SetSizer(sizer);
    sizer->Fit(page);
    sizer->SetSizeHints(page);
    m_notebook->AddPage(page, title, false);
    return grid;
  };
  m_gridRates = addGridPage(ID_PANEL3, ID_GRID2, "Speed Rates", SPEED_RATES_SIZE, wxHSCROLL | wxVSCROLL);
  m_gridNodes = addGridPage(ID_PANEL2, ID_GRID1, "Visible Nodes", wxDefaultSize, wxHSCROLL);
  auto* versionPage = new wxPanel(m_notebook, ID_PANEL4);
  auto* versionSizer = new wxBoxSizer(wxHORIZONTAL);
  m_versionText = new wxTextCtrl(versionPage, ID_TREECTRL3, "Versioning Information:", wxDefaultPosition,
                                 versionPage->ConvertDialogToPixels(VERSION_INFO_SIZE),
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL);
  versionSizer->Add(m_versionText, 1, wxALL | wxEXPAND, 5);
  versionPage->SetSizer(versionSizer);
  versionSizer->Fit(versionPage);
  versionSizer->SetSizeHints(versionPage);
  m_notebook->AddPage(versionPage, "Version", false);
  column->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  infoBox->Add(column, 1, wxALL | wxEXPAND, 5);
  top->Add(infoBox, 1, wxALL | wxEXPAND, 5);

  // Cleared by the tracker handler only; in no sizer.
  m_trackerStatus = new wxStaticText(panel, ID_STATICTEXT_TRACKER_STATUS, wxEmptyString);
  m_trackerPeriod = new wxStaticText(panel, ID_STATICTEXT_TRACKER_EXACT_PERIOD, wxEmptyString);
  m_trackerStatus->Hide();
  m_trackerPeriod->Hide();

  panel->SetSizer(top);
  top->Fit(panel);
  top->SetSizeHints(panel);
  SetClientSize(panel->GetBestSize());
}

wxMenuItem* viewFrame::AddItem(wxMenu* menu, long id, const wxString& label, const char* image, wxItemKind kind) {
  auto* item = new wxMenuItem(menu, static_cast<int>(id), label, wxEmptyString, kind);
  if (image && kind == wxITEM_NORMAL) {
    const wxBitmap bitmap = common_ui::ConvertImageToBitmap(image);
    if (bitmap.IsOk()) item->SetBitmap(bitmap);
  }
  menu->Append(item);
  return item;
}

void viewFrame::BuildMenus() {
  m_menuBar = new wxMenuBar();

  m_menuAdapter = new wxMenu();
  AddItem(m_menuAdapter, ID_MENUITEM_UPG, "Upgrade...", "down.png");
  AddItem(m_menuAdapter, ID_MENUITEM_RESTART, "Restart", "restart.png");
  AddItem(m_menuAdapter, ID_MENUITEM_FACTORYRESET, "Factory Reset", "quick_restart.png");

  m_menuConfig = new wxMenu();
  AddItem(m_menuConfig, ID_MENUITEM_CHANGEHFID, "Change Adapter Name...", "edit.png");
  AddItem(m_menuConfig, ID_MENUITEM_CHNET, "Change Adapter Password...", "network_local.png");

  // Built, kept and bound; on the bar in the full edition only.
  m_menuDiag = new wxMenu();
  AddItem(m_menuDiag, ID_MENUITEM_VIEWTEMP, "View Temperature", nullptr, wxITEM_CHECK);
  AddItem(m_menuDiag, ID_MENUITEM_READMEM, "Read Memory...");
  AddItem(m_menuDiag, ID_MENUITEM_READCORE, "Read Core...");
  AddItem(m_menuDiag, ID_MENUITEM_READLOGS, "Read Logs...");
  AddItem(m_menuDiag, ID_MENUITEM_READMEMBLOCKS, "Read Memory Blocks...");
  AddItem(m_menuDiag, ID_MENUITEM_TESTHW, "Test HW...");
  m_menuDiag->AppendSeparator();
  AddItem(m_menuDiag, ID_MENUITEM_MUTECORVANTA, "Mute Corvanta", nullptr, wxITEM_CHECK);

  m_menuTools = new wxMenu();
  AddItem(m_menuTools, ID_MENUITEM_LOGGER, "Event Viewer...", nullptr, wxITEM_CHECK);
  AddItem(m_menuTools, ID_MENUITEM_BRG_TABLE, "Bridge Table...", "view_text.png");
  AddItem(m_menuTools, ID_MENUITEM_TRAFFIC_GEN, "Traffic Generator...");
  auto* chm = new wxMenu();
  AddItem(chm, ID_MENUITEM_REGISTERMEAS, "Register Measure...", "edit_add.png");
  AddItem(chm, ID_MENUITEM_UNREGISTERMEAS, "Unregister Measure...", "edit_remove.png");
  AddItem(chm, ID_MENUITEM_RECORD, "Start/Stop Measure Record...", "startStopRec.png");
  AddItem(chm, ID_MENUITEM_VIEWMEAS, "View Measure...", "oscilloscope.png");
  m_menuTools->Append(static_cast<int>(ID_MENUITEM_CHM), "Channel Monitor", chm);
  auto* sniffer = new wxMenu();
  AddItem(sniffer, ID_MENUITEM_TOOLS_SNIFFER_ENABLE, "Enable...");
  AddItem(sniffer, ID_MENUITEM_TOOLS_SNIFFER_DISABLE, "Disable...");
  m_menuTools->Append(static_cast<int>(ID_MENUITEM_TOOLS_SNIFFER), "Sniffer", sniffer);
  AddItem(m_menuTools, ID_MENUITEM_TOOLS_AUTHORIZE, "Authorize");
  auto* uke = new wxMenu();
  AddItem(uke, ID_MENUITEM_TOOLS_UKE_START, "Start");
  AddItem(uke, ID_MENUITEM_TOOLS_UKE_RANDOMIZE, "Randomize Key");
  m_menuTools->Append(static_cast<int>(ID_MENUITEM_TOOLS_UKE), "UKE", uke);
  AddItem(m_menuTools, ID_MENUITEM_TOOLS_DSL_INTERFERENCE, "DSL interference");
  AddItem(m_menuTools, ID_MENUITEM_TOOLS_PATCH_K7C_BTN, "Patch K7C Buttons");
  // The TR-069 remote-management window has a handler but no item of its own in the default edition.
  if (m_fullMenus) AddItem(m_menuTools, ID_MENUITEM_TR69, "Remote Management...");

  m_menuCustom = new wxMenu();
  auto* loadFrom = new wxMenu();
  AddItem(loadFrom, ID_MENUITEM_LOADFROMADAPTOR, "Adaptor");
  AddItem(loadFrom, ID_MENUITEM_LOADFROMTVK, "TVK file...");
  AddItem(loadFrom, ID_MENUITEM_LOADFROMPARAMCONFIG, "Paramconfig file...");
  AddItem(loadFrom, ID_MENUITEM_LOADFROMCASTELOR, "Binimg file...");
  AddItem(loadFrom, ID_MENUITEM_LOADFROMSCRIPT, "Script file...");
  m_menuCustom->Append(wxID_ANY, "Load from", loadFrom);
  auto* saveTo = new wxMenu();
  AddItem(saveTo, ID_MENUITEM_SAVETOADAPTOR, "Adaptor");
  AddItem(saveTo, ID_MENUITEM_SAVETOTVK, "TVK file...");
  AddItem(saveTo, ID_MENUITEM_SAVETOPARAMCONFIG, "Paramconfig file...");
  AddItem(saveTo, ID_MENUITEM_SAVETOCASTELOR, "Binimg file...");
  AddItem(saveTo, ID_MENUITEM_SAVETOSCRIPT, "Script file...");
  m_menuCustom->Append(static_cast<int>(ID_MENUITEM_SAVETO), "Save to", saveTo);
  m_menuCustom->AppendSeparator();
  auto* outputPower = new wxMenu();
  AddItem(outputPower, ID_MENUITEM_AMAPK3, "Amplitude Map K3");
  AddItem(outputPower, ID_MENUITEM_AMAPK7, "Amplitude Map K7 family");
  AddItem(outputPower, ID_MENUITEM_DYN_NOTCH, "EN50561-1");
  m_menuCustom->Append(static_cast<int>(ID_MENUITEM_OUTPUTPOWER), "Output Power", outputPower);
  AddItem(m_menuCustom, ID_MENUITEM_IDLEMODE, "Power Saving/Standby");
  AddItem(m_menuCustom, ID_MENUITEM_HARDWARESETTINGS, "Hardware Settings");
  m_menuCustom->AppendSeparator();
  AddItem(m_menuCustom, ID_MENUITEM_FLOWCTRL, "Ethernet Settings");
  auto* ledsButtons = new wxMenu();
  AddItem(ledsButtons, ID_MENUITEM_LED, "HVTK3A/HVTK7A");
  AddItem(ledsButtons, ID_MENUITEM_LED_PHY_EXT, "HVTE2");
  m_menuCustom->Append(static_cast<int>(ID_MENUITEM_LEDS_AND_BUTTONS), "LED and Buttons", ledsButtons);
  AddItem(m_menuCustom, ID_MENUITEM_CAPS_MODES, "Capabilities/Modes");
  m_menuCustom->AppendSeparator();
  AddItem(m_menuCustom, ID_MENUITEM_QOSCUSTOM, "QoS");
  AddItem(m_menuCustom, ID_MENUITEM_IGMP, "IGMP");
  AddItem(m_menuCustom, ID_MENUITEM_NNMv2, "Neighbor NW Isolation");
  AddItem(m_menuCustom, ID_MENUITEM_WEAK_SISTER, "Weak Sister");
  m_menuCustom->AppendSeparator();
  AddItem(m_menuCustom, ID_MENUITEM_USERMANID, "DPW/NPW/HFIDs");
  AddItem(m_menuCustom, ID_MENUITEM_USERSETTINGS, "User Settings");
  m_menuCustom->AppendSeparator();
  AddItem(m_menuCustom, ID_MENUITEM_TR69_MASTER, "TR069 Master");

  m_menuSettings = new wxMenu();
  AddItem(m_menuSettings, ID_MENUITEM_NETINTF, "Network Interfaces...", "hardware.png");
  AddItem(m_menuSettings, ID_MENUITEM_AUTHMODE, "Authentication Mode...", "locked.png");

  m_menuHelp = new wxMenu();
  AddItem(m_menuHelp, ID_MENUITEM_HELP_CONTENTS, "Orvanto Configuration Tool Help", "help.png");
  m_menuHelp->AppendSeparator();
  AddItem(m_menuHelp, ID_MENUITEM_ABOUT, "About ...", "info.png");

  m_menuBar->Append(m_menuAdapter, "Adapter");
  m_menuBar->Append(m_menuConfig, "Configuration");
  if (m_fullMenus) {
    m_menuBar->Append(m_menuDiag, kDiagnosticsTitle);
    m_menuBar->Append(m_menuTools, kToolsTitle);
    m_menuBar->Append(m_menuCustom, kCustomisationTitle);
  }
  m_menuBar->Append(m_menuSettings, "Tool Settings");
  m_menuBar->Append(m_menuHelp, "Help");
  SetMenuBar(m_menuBar);
}

void viewFrame::BuildPopupMenu() {
  AddItem(&m_popup, ID_POPMENUITEM_CHANGENICK, "Change Adapter Name...", "edit.png");
  AddItem(&m_popup, ID_POPMENUITEM_CHANGENET, "Change Network...", "network_local.png");
}

void viewFrame::BindHandlers() {
  using Handler = void (viewFrame::*)(wxCommandEvent&);
  struct Binding {
    long id;
    Handler handler;
  };
  const Binding bindings[] = {
      {ID_MENUITEM_UPG, &viewFrame::OnMenuItemUpgradeSelected},
      {ID_MENUITEM_RESTART, &viewFrame::OnMenuItemRestart},
      {ID_MENUITEM_FACTORYRESET, &viewFrame::OnMenuItemFactoryReset},
      {ID_MENUITEM_CHANGEHFID, &viewFrame::OnMenuItemChangeHfidSelected},
      {ID_MENUITEM_CHNET, &viewFrame::OnMenuItemChangeNetworkSelected},
      {ID_MENUITEM_VIEWTEMP, &viewFrame::OnMenuItemViewTempSelected1},
      {ID_MENUITEM_READMEM, &viewFrame::OnMenuItemReadMemSelected},
      {ID_MENUITEM_READCORE, &viewFrame::OnMenuItemReadCoreSelected},
      {ID_MENUITEM_READLOGS, &viewFrame::OnMenuItemReadLogsSelected},
      {ID_MENUITEM_READMEMBLOCKS, &viewFrame::OnMenuItemReadMemBlocksSelected},
      {ID_MENUITEM_TESTHW, &viewFrame::OnMenuItemTestHWSelected},
      {ID_MENUITEM_MUTECORVANTA, &viewFrame::OnMenuItemMuteCorvantaSelected},
      {ID_MENUITEM_LOGGER, &viewFrame::OnMenuItemLogger},
      {ID_MENUITEM_BRG_TABLE, &viewFrame::OnMenuItemBridgeTableSelected},
      {ID_MENUITEM_TRAFFIC_GEN, &viewFrame::OnMenuItemTrafficGenerator},
      {ID_MENUITEM_REGISTERMEAS, &viewFrame::OnMenuItemRegisterMeasSelected},
      {ID_MENUITEM_UNREGISTERMEAS, &viewFrame::OnMenuItemUnregisterMeasSelected},
      {ID_MENUITEM_RECORD, &viewFrame::OnMenuItemRecordSelected},
      {ID_MENUITEM_VIEWMEAS, &viewFrame::OnMenuItemViewMeasSelected},
      {ID_MENUITEM_TOOLS_SNIFFER_ENABLE, &viewFrame::OnMenuItemSnifferEnable},
      {ID_MENUITEM_TOOLS_SNIFFER_DISABLE, &viewFrame::OnMenuItemSnifferDisable},
      {ID_MENUITEM_TOOLS_AUTHORIZE, &viewFrame::OnMenuItemToolsAuthorize},
      {ID_MENUITEM_TOOLS_UKE_START, &viewFrame::OnMenuItemToolsUkeStart},
      {ID_MENUITEM_TOOLS_UKE_RANDOMIZE, &viewFrame::OnMenuItemToolsUkeRandomize},
      {ID_MENUITEM_TOOLS_DSL_INTERFERENCE, &viewFrame::OnMenuItemToolsDSLInterference},
      {ID_MENUITEM_TOOLS_PATCH_K7C_BTN, &viewFrame::OnMenuItemToolsPatchK7CBtn},
      {ID_MENUITEM_LOADFROMADAPTOR, &viewFrame::OnMenuItemLoadfromAdaptor},
      {ID_MENUITEM_LOADFROMTVK, &viewFrame::OnMenuItemLoadfromTVK},
      {ID_MENUITEM_LOADFROMPARAMCONFIG, &viewFrame::OnMenuItemLoadfromParamconfig},
      {ID_MENUITEM_LOADFROMCASTELOR, &viewFrame::OnMenuItemLoadfromCastelor},
      {ID_MENUITEM_LOADFROMSCRIPT, &viewFrame::OnMenuItemLoadfromScript},
      {ID_MENUITEM_SAVETOADAPTOR, &viewFrame::OnMenuItemSavetoAdaptor},
      {ID_MENUITEM_SAVETOTVK, &viewFrame::OnMenuItemSavetoTVK},
      {ID_MENUITEM_SAVETOPARAMCONFIG, &viewFrame::OnMenuItemSavetoParamconfig},
      {ID_MENUITEM_SAVETOCASTELOR, &viewFrame::OnMenuItemSavetoCastelor},
      {ID_MENUITEM_SAVETOSCRIPT, &viewFrame::OnMenuItemSavetoScript},
      {ID_MENUITEM_AMAPK3, &viewFrame::OnMenuItemAMAPK3Selected},
      {ID_MENUITEM_AMAPK7, &viewFrame::OnMenuItemAMAPK7Selected},
      {ID_MENUITEM_DYN_NOTCH, &viewFrame::OnMenuItemDynamicNotchesSelected},
      {ID_MENUITEM_IDLEMODE, &viewFrame::OnMenuItemIDLEMode},
      {ID_MENUITEM_HARDWARESETTINGS, &viewFrame::OnMenuItemHardwareSettings},
      {ID_MENUITEM_FLOWCTRL, &viewFrame::OnMenuItemFlowCtrlSelected},
      {ID_MENUITEM_LED, &viewFrame::OnMenuItemLEDBtns},
      {ID_MENUITEM_LED_PHY_EXT, &viewFrame::OnMenuItemLEDPhyExt},
      {ID_MENUITEM_CAPS_MODES, &viewFrame::OnMenuItemCapsModes},
      {ID_MENUITEM_QOSCUSTOM, &viewFrame::OnMenuItemQoSCustom},
      {ID_MENUITEM_IGMP, &viewFrame::OnMenuItemIGMP},
      {ID_MENUITEM_NNMv2, &viewFrame::OnMenuItemNNMv2},
      {ID_MENUITEM_WEAK_SISTER, &viewFrame::OnMenuItemWeakSister},
      {ID_MENUITEM_USERMANID, &viewFrame::OnMenuItemUserManufacIDSelected},
      {ID_MENUITEM_USERSETTINGS, &viewFrame::OnMenuItemUserSettingsSelected},
      {ID_MENUITEM_TR69_MASTER, &viewFrame::OnMenuItemTR69Master},
      {ID_MENUITEM_NETINTF, &viewFrame::OnMenuItemNetworkInterfacesSelected},
      {ID_MENUITEM_AUTHMODE, &viewFrame::OnMenuItemAuthenticationModeSelected},
      {ID_MENUITEM_HELP_CONTENTS, &viewFrame::OnHelpContents},
      {ID_MENUITEM_ABOUT, &viewFrame::OnAbout},
      {ID_POPMENUITEM_CHANGENICK, &viewFrame::OnMenuPopUpChangeNick},
      {ID_POPMENUITEM_CHANGENET, &viewFrame::OnPopUpMenuItemChangeNetSelected},
      {ID_MENUITEM_CHANGE_MAC, &viewFrame::OnMenuItemChangeMACSelected},
      {ID_MENUITEM_CHANGE_SLAVE_MAC, &viewFrame::OnMenuItemSlaveChangeMACSelected},
      {ID_MENUITEM_SET_IP, &viewFrame::OnMenuItemSetIPAddressSelected},
      {ID_MENUITEM_TR69, &viewFrame::OnMenuItemTR69},
      {ID_MENUITEM_K4_SSL_CERT, &viewFrame::OnMenuItemK4SSLCert},
      {ID_MENUITEM_K4_GEN_DOWN_FW_IMG, &viewFrame::OnMenuItemK4GenDownloableFwImg},
      {ID_POPMENUITEM_UPGRADE, &viewFrame::OnMenuPopUpUpgradeFW},
      {ID_POPMENUITEM_RESTART, &viewFrame::OnMenuPopUpRestart},
      {ID_POPMENUITEM_FACTORYRESET, &viewFrame::OnMenuPopUpFactoryReset},
      {ID_POPMENUITEM_CHANGE_DPW, &viewFrame::OnMenuPopUpChangeDPW},
      {ID_POPMENUITEM_VIEWDPW, &viewFrame::OnMenuPopUpViewDPW},
      {ID_POPMENUITEM_MUTE_PLC, &viewFrame::OnMenuPopUpMutePLC},
  };
  for (const Binding& b : bindings) Bind(wxEVT_MENU, b.handler, this, static_cast<int>(b.id));

  m_networks->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &viewFrame::OnNetworksItemRightClick, this);
  m_networks->Bind(wxEVT_TREE_SEL_CHANGING, &viewFrame::OnNetworksSelectionChanged, this);
  Bind(wxEVT_CLOSE_WINDOW, &viewFrame::OnClose, this);
  m_closeLater.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseOnceTheWaitsEnd(); });
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnLiveMeasTimer(); }, static_cast<int>(ID_LIVE_MEAS_TIMER));
}

viewFrame::~viewFrame() {
  m_liveMeas.Close();
  m_liveTimer.Stop();
  m_timer.Stop();
  BusyWait::ForgetFrameTimer(&m_timer);
  MeasHandlerVyra::ForgetLiveFeedForWaits(this);
  if (viewApp* app = viewApp::Get()) app->FrameGone(this);
  // Destroyed without Dealloc (the program ended another way): nothing that AppEngineStarted built
  // may outlive the frame, and the status-bar helper must not outlive the bar.
  if (!m_deallocated) {
    ReleaseOwned();
    StatusBarHelper::Destroy();
  }
  // Registration windows still there (their deletion may be pending) go before the managers they use.
  for (wxWindow* child : wxWindowList(GetChildren()))
    if (dynamic_cast<CHMRegisterMeasVyra*>(child) || dynamic_cast<CHMRegisterMeas*>(child) ||
        dynamic_cast<CHMUnregisterMeasVyra*>(child) || dynamic_cast<CHMUnregisterMeas*>(child))
      delete child;
  if (CHMViewMeas* viewer = m_viewMeas.get()) delete viewer;
  // The menus that were never attached to the bar are the frame's; the bar deletes those it holds.
  if (!m_fullMenus) {
    delete m_menuDiag;
    delete m_menuTools;
    delete m_menuCustom;
  }
  // The frame's use of the environment (taken in the constructor) ends here.
  m_deployment = nullptr;
  AppEnv::ReleaseInstance();
}

bool viewFrame::Init() {
  IMyCustomHelper* const ordered[] = {
      &m_buttonsHelper,      &m_amapK7Helper,       &m_amapK3Helper,        &m_dynNotchesHelper,
      &m_powerSavingHelper,  &m_hardwareHelper,     &m_ethernetHelper,      &m_capsModesHelper,
      &m_qosHelper,          &m_igmpHelper,         &m_netIsolationHelper,  &m_userManufacIDHelper,
      &m_tr069MasterHelper,  &m_extPhyLedHelper,    &m_weakSisterHelper,    &m_userSettingsHelper,
  };
  m_helpers.clear();
  for (IMyCustomHelper* helper : ordered)
    if (!helper->SetCustomParamContainer(&m_container)) return false;
  m_helpers.assign(std::begin(ordered), std::end(ordered));
  return true;
}

void viewFrame::AppEngineStarted() {
  m_engine = engine_app::Engine::Current();
  wxAppErrorHandler::GetInstance()->assertion(__FILE__, __LINE__, m_engine != nullptr);
  if (!m_engine) return;  // the assertion has ended the program
  StartWith(AppEnv::GetInstance()->GetEngineWrapper(), std::make_unique<TreeItemActionsHandler>(*m_engine),
            true);
  // The lookup above counted one more user of the environment; the frame's own use is the
  // constructor's.
  AppEnv::ReleaseInstance();
}

void viewFrame::AppEngineStarted(IEngineWrapper* bridge, std::unique_ptr<ITreeItemActionsHandler> actions) {
  StartWith(bridge, std::move(actions), false);
}

void viewFrame::StartWith(IEngineWrapper* bridge, std::unique_ptr<ITreeItemActionsHandler> actions, bool realEngine) {
  if (m_started) return;
  m_started = true;
  m_closing = false;
  m_visibleNodes = nullptr;
  m_phyRates = nullptr;
  m_versioning = nullptr;
  m_log = nullptr;

  // What the parameter model cannot reach by itself: restarts of the adapter and the decoding of
  // QoS rule blocks.
  IMyCustomHelper::SetRestarter([] { return RestartHelper::GetInstance()->Restart(); });
  qos_utils::SetRuleBlockDecoder(&engine_app::DecodeQoSRuleTypes);

  m_engineWrapper = bridge;
  m_container.SetEngineBridge(bridge);
  MenuBarHandler::CreateInstance(m_menuBar, &m_popup, bridge);
  m_menuBarHandler = MenuBarHandler::GetInstance();
  m_menuBarHandler->EnableMenuItems(TREE_ITEM_NONE);

  m_staHandler = (realEngine && m_engine) ? m_engine->GetAuthStationHandler() : nullptr;
  // Device commands that wait on this thread let a busy window repaint between their steps (the pump
  // does nothing when none shows or off this thread; logins wait on a worker while the windows repaint).
  if (realEngine && m_engine) m_engine->SetCallerPump(&BusyWait::Pump);

  m_visibleNodes = new VisibleNodesTabHandler(m_gridNodes, bridge);
  m_phyRates = new PhyRatesTabHandler(m_gridRates, bridge);
  m_versioning = new VersioningTabHandler(m_versionText, bridge);

  m_log = Log::CreateInstance(this);
  // The viewer hidden by Escape or its close box: the check item follows, so that one choice shows it again.
  m_log->SetOnHidden([this] {
    if (m_menuTools) m_menuTools->Check(static_cast<int>(ID_MENUITEM_LOGGER), false);
  });
  SetUserMode();

  m_actions = actions.release();
  m_treeUI = new wxTreeUIControl(m_networks);
  m_treeController = new TreeController(m_treeUI, StatusBarHelper::GetInstance(), m_actions, bridge, m_menuBarHandler);

  TrackerInfoHandler::ui_controls_t labels;
  labels.trackerStatus = m_trackerStatus;
  labels.exactPeriod = m_trackerPeriod;
  m_tracker = new TrackerInfoHandler(labels);

  // Registrations made on other adapters are withdrawn on their own adapter: the manager logs in there.
  MeasHandlerVyra::SetAdapterLogin([](const std::string& mac) { return AuthHelper::GetInstance()->Authenticate(mac); });
  // The viewers go on taking live records while a stop of the recording waits for the disk.
  MeasHandlerVyra::SetLiveFeedForWaits(this, [this](bool waiting) { FeedLiveMeasInWait(waiting); });
  m_registerVyra = new CHMRegisterMeasVyra(MeasHandlerVyra::GetInstance(), this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  m_register = new CHMRegisterMeas(viewMeasuresManager::GetInstance(), this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  m_unregisterVyra =
      new CHMUnregisterMeasVyra(MeasHandlerVyra::GetInstance(), this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  m_unregister = new CHMUnregisterMeas(viewMeasuresManager::GetInstance(), this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
  m_registerVyra->Hide();
  m_register->Hide();
  m_unregisterVyra->Hide();
  m_unregister->Hide();

  m_timer.Start(500, wxTIMER_CONTINUOUS);
  // Device waits of the GUI stop it while they run, so that no tick reaches an adapter meanwhile.
  BusyWait::SetFrameTimer(&m_timer);
}

void viewFrame::SetUserMode() {
  common_ui::SetWindowIcon(this);
  if (m_menuBarHandler) m_menuBarHandler->SetUserMode(static_cast<tE_UserMode>(m_userMode));
}

void viewFrame::SetMenuItemsState(TreeItemType type) {
  m_menuItemsState = type;
  if (m_menuBarHandler) m_menuBarHandler->EnableMenuItems(type);
}

void viewFrame::OnChannelMeasureRecv(const chmon::tS_MeasData& meas) {
  // While recording, a Vyra record goes to the record file's writer as it comes, whatever the GUI thread
  // is doing, and the viewers' queue shares its copy. Every record then waits its turn: the GUI thread
  // shows each, in the order they came.
  std::string date;
  live_meas::Record recorded = MeasHandlerVyra::RecordFromAnyThread(meas, date);
  const bool wake = recorded ? m_liveMeas.Push(std::move(recorded), std::move(date)) : m_liveMeas.Push(meas);
  if (wake) CallAfter(&viewFrame::OnLiveMeasWake);
}

void viewFrame::OnRecordsLost(const chmon::tS_MeasData& name, uint64_t count) {
  // The record file counts them before any record that comes after them; the viewers hear of them in the
  // same order.
  MeasHandlerVyra::LostFromAnyThread(name, count);
  if (m_liveMeas.PushNotTaken(name, count)) CallAfter(&viewFrame::OnLiveMeasWake);
}

void viewFrame::OnLiveMeasWake() {
  // While a slice is paced its timer takes whatever came meanwhile.
  if (m_livePacer.Free()) DrainLiveMeas();
}

void viewFrame::OnLiveMeasTimer() {
  if (m_closing) return;
  std::chrono::milliseconds rest{};
  if (!m_livePacer.TimerCame(std::chrono::steady_clock::now(), rest)) {
    m_liveTimer.StartOnce(static_cast<int>(rest.count()));
    return;
  }
  DrainLiveMeas();
}

void viewFrame::FeedLiveMeasInWait(bool waiting) {
  if (!waiting) {
    for (wxWeakRef<wxWindow>& window : m_shownInWait)
      if (window) window->Enable();
    m_shownInWait.clear();
    return;
  }
  if (m_closing || m_draining || !m_livePacer.Free()) return;
  std::vector<wxWindow*> shown;
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown()) shown.push_back(window);
  m_feedingInWait = true;
  DrainLiveMeas();
  m_feedingInWait = false;
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && window->IsEnabled() && std::find(shown.begin(), shown.end(), window) == shown.end()) {
      window->Disable();
      m_shownInWait.emplace_back(window);
    }
}

void viewFrame::DrainLiveMeas() {
  if (m_closing || m_draining) return;
  // Not in the middle of a device wait (its repaints may run this timer): after it.
  if (BusyWait::Active() && !m_feedingInWait) {
    m_liveTimer.StartOnce(kLiveGapMs);
    return;
  }
  m_draining = true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLiveSliceMs);
  int handed = 0;
  bool vyra = false;
  for (;;) {
    live_meas::LiveMeasQueue::Entry entry;
    if (!m_liveMeas.Take(entry)) break;  // none left: the next record wakes the GUI thread again
    ++handed;
    if (entry.notTaken) {
      TellNotTaken(*entry.record, entry.notTaken);
    } else {
      vyra = vyra || entry.record->family == chmon::kFamilyVyra;
      // As an event, so that whatever watches the frame's measurement events sees each record handed on.
      wxCHMeasEvent event(wxEVT_CH_MEAS_RECV_ACTION, GetId());
      event.SetEventObject(this);
      event.SetMeas(*entry.record);
      m_handing = &entry;
      {
        // The windows that show it say when it came.
        live_meas::HandedRecord came(entry.date);
        GetEventHandler()->ProcessEvent(event);
      }
      m_handing = nullptr;
    }
    if (m_closing || std::chrono::steady_clock::now() >= until) break;
  }
  m_draining = false;
  // The viewers took every record of the slice; each draws now, once, what the last one left.
  if (vyra && !m_closing) MeasHandlerVyra::GetInstance()->EndLiveBatch();
  const uint64_t unnamed = m_liveMeas.GetCounts().refusedUnnamed;
  if (unnamed != m_unnamedTold && !m_closing) {
    m_unnamedTold = unnamed;
    StatusBar_SetStatusText(wxString::FromUTF8(("Measurements: " + live_meas::NotTakenText(unnamed)).c_str()));
  }
  if (handed == 0 || m_closing) {
    m_livePacer.Reset();
    return;
  }
  // Looked at again after the gap: how long the loop stayed away tells how long the next slice waits.
  m_livePacer.SliceEnded(std::chrono::steady_clock::now());
  m_liveTimer.StartOnce(kLiveGapMs);
}

void viewFrame::OnCHMeasRecv(wxCHMeasEvent& event) {
  if (m_closing) return;
  chmon::tS_MeasData meas;
  event.GetMeas(meas);
  if (meas.family == chmon::kFamilyVyra) {
    // A live record went to the record file as it came, when recording (shared, not copied).
    if (m_handing && m_handing->record)
      MeasHandlerVyra::GetInstance()->OnLiveMeas(m_handing->record);
    else
      MeasHandlerVyra::GetInstance()->OnMeasDataRecv(meas);
  } else {
    viewMeasuresManager::GetInstance()->OnMeasDataRecv(meas);
  }
  if (m_measReceiver) m_measReceiver(meas);
}

void viewFrame::TellNotTaken(const chmon::tS_MeasData& meas, uint64_t count) {
  if (m_closing) return;
  if (meas.family == chmon::kFamilyVyra)
    MeasHandlerVyra::GetInstance()->NoteNotTaken(meas, count);
  else
    viewMeasuresManager::GetInstance()->NoteNotTaken(meas, count);
}

void viewFrame::OnClose(wxCloseEvent& event) {
  // A close that comes during a wait (the window manager's close reaches the frame through the repaints
  // of a login that has no busy window) is put off until the code that waited has returned: the frame
  // and all it owns would be gone under it.
  if (!BusyWait::MayCloseNow()) {
    if (event.CanVeto())
      event.Veto();
    else
      m_closeLaterForced = true;
    constexpr int kCloseCheckMs = 50;
    if (!m_closeLater.IsRunning()) m_closeLater.Start(kCloseCheckMs);
    return;
  }
  m_closeLater.Stop();
  m_closeLaterForced = false;
  // Unsaved customisation is lost only when the user agrees; a close that cannot be refused goes on.
  if (event.CanVeto() && !ContinueEvenCustomModifications("Exit")) {
    event.Veto();
    return;
  }
  Dealloc();
  Destroy();
}

void viewFrame::CloseOnceTheWaitsEnd() {
  if (!BusyWait::MayCloseNow()) return;
  m_closeLater.Stop();
  Close(m_closeLaterForced);
}

void viewFrame::OnQuit(wxCommandEvent&) { Close(); }

void viewFrame::ReleaseOwned() {
  m_timer.Stop();
  delete m_visibleNodes;
  delete m_phyRates;
  delete m_versioning;
  delete m_tracker;
  delete m_treeController;
  delete m_treeUI;
  delete m_actions;
  m_visibleNodes = nullptr;
  m_phyRates = nullptr;
  m_versioning = nullptr;
  m_tracker = nullptr;
  m_treeController = nullptr;
  m_treeUI = nullptr;
  m_actions = nullptr;
  m_popupMac.clear();
  if (m_menuBarHandler) MenuBarHandler::DestroyInstance();
  m_menuBarHandler = nullptr;
}

void viewFrame::Dealloc() {
  if (m_deallocated) return;
  m_deallocated = true;

  // 1. The registration windows, and the viewers View Measure opened: they go with the main window.
  for (wxWindow* w : {static_cast<wxWindow*>(m_registerVyra), static_cast<wxWindow*>(m_register),
                      static_cast<wxWindow*>(m_unregisterVyra), static_cast<wxWindow*>(m_unregister)})
    if (w) w->Destroy();
  m_registerVyra = nullptr;
  m_register = nullptr;
  m_unregisterVyra = nullptr;
  m_unregister = nullptr;
  CloseOfflineViewers();
  viewApp::TraceStep("frame: registration windows deleted");
  // 2. The record file, when recording.
  if (m_started) {
    if (FILE* record = MeasHandlerVyra::GetInstance()->GetMeasRecordFile()) {
      MeasHandlerVyra::GetInstance()->SetMeasRecordFile(nullptr);
      live_meas::CloseRecordFile(record);
    }
  }
  viewApp::TraceStep("frame: recording stopped");
  // 3. From here on queued measurements and timer ticks do nothing.
  m_closing = true;
  MeasHandlerVyra::ForgetLiveFeedForWaits(this);
  m_liveMeas.Close();
  m_liveTimer.Stop();
  BusyWait::ForgetFrameTimer(&m_timer);
  viewApp::TraceStep("frame: closing");
  {
    // 4. Every window disabled while the connections close; the busy window is drawn before the waits
    // below (the toolkit paints only from its loop). It leaves the frame's timer alone: forgotten above.
    wxWindowDisabler disableAll;
    wxBusyCursor busy;
    std::unique_ptr<BusyWait> info;
    if (IsShown()) info = std::make_unique<BusyWait>(this, "Closing network connections...");
    StatusBar_SetStatusText("Closing network connections");

    // 5. No further measurement reaches the frame.
    viewApp* app = viewApp::Get();
    if (app) app->CloseView();
    viewApp::TraceStep("frame: view closing, no more measurements");
    // 6.
    m_timer.Stop();
    viewApp::TraceStep("frame: timer stopped");

    // 7. The engine is still running here; after a fatal error it may already be gone.
    if (m_deployment && !(app && app->HadFatalError())) {
      m_deployment->SaveNetAdapters();
      viewApp::TraceStep("frame: enabled interfaces saved");
    }
    if (m_deployment) m_deployment->SetTempOpt(false);

    // 8. The measurement managers and the event viewer.
    if (m_started) {
      viewMeasuresManager::Destroy();
      MeasHandlerVyra::Destroy();
      MeasHandlerVyra::SetAdapterLogin(nullptr);
    }
    viewApp::TraceStep("frame: measurement managers destroyed");
    Log::DestroyInstance();
    m_log = nullptr;
    viewApp::TraceStep("frame: event viewer destroyed");

    // 9. The page handlers and the tree's helpers.
    delete m_visibleNodes;
    m_visibleNodes = nullptr;
    delete m_phyRates;
    m_phyRates = nullptr;
    delete m_treeController;
    m_treeController = nullptr;
    delete m_treeUI;
    m_treeUI = nullptr;
    delete m_actions;
    m_actions = nullptr;
    m_popupMac.clear();
    delete m_versioning;
    m_versioning = nullptr;
    viewApp::TraceStep("frame: page and tree helpers deleted");

    // 10. The menu-bar handler, the status-bar helper, the device login and the password store.
    if (m_menuBarHandler) MenuBarHandler::DestroyInstance();
    m_menuBarHandler = nullptr;
    StatusBarHelper::Destroy();
    AuthHelper::Destroy();
    PersistenceHelper::Destroy();  // writes the saved device passwords back in mode High
    viewApp::TraceStep("frame: status-bar helper and device login destroyed");

    // 11.
    delete m_tracker;
    m_tracker = nullptr;
    viewApp::TraceStep("frame: tracker labels deleted");
  }  // 12. The busy display goes and the windows are enabled again.
}
