// The "Remote Management" window: seven grids of TR-069 settings, loaded from and saved to the adapter,
// a TVK package or a full flash image.
#include "TR069CFGWnd.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "EngineDumpBridge.h"
#include "IEngineWrapper.h"
#include "ParamConfigDumper.h"
#include "ParamDescriptorLib.h"
#include "RestartHelper.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "t_param.h"

const long TR069CFGWnd::ID_NOTEBOOK1 = wxNewId();
const long TR069CFGWnd::ID_GRID_DEVINFO = wxNewId();
const long TR069CFGWnd::ID_GRID_MGMTSERVER = wxNewId();
const long TR069CFGWnd::ID_GRID_STUN = wxNewId();
const long TR069CFGWnd::ID_GRID_IP = wxNewId();
const long TR069CFGWnd::ID_GRID_HOMEPLUG = wxNewId();
const long TR069CFGWnd::ID_GRID_ALIAS = wxNewId();
const long TR069CFGWnd::ID_GRID_MISC = wxNewId();
const long TR069CFGWnd::ID_BUTTON6 = wxNewId();
const long TR069CFGWnd::ID_BUTTON4 = wxNewId();
const long TR069CFGWnd::ID_BUTTON1 = wxNewId();
const long TR069CFGWnd::ID_BUTTON7 = wxNewId();
const long TR069CFGWnd::ID_BUTTON2 = wxNewId();
const long TR069CFGWnd::ID_BUTTON3 = wxNewId();
const long TR069CFGWnd::ID_MENUITEM1 = wxNewId();
const long TR069CFGWnd::ID_MENUITEM_LOAD_ADAPTOR = wxNewId();
const long TR069CFGWnd::ID_MENUITEM3 = wxNewId();
const long TR069CFGWnd::ID_MENUITEM_BINIMG_LOAD = wxNewId();
const long TR069CFGWnd::ID_MENUITEM2 = wxNewId();
const long TR069CFGWnd::ID_MENUITEM9 = wxNewId();
const long TR069CFGWnd::ID_MENUITEM6 = wxNewId();
const long TR069CFGWnd::ID_MENUITEM_BINIMG_SAVE = wxNewId();
const long TR069CFGWnd::ID_TIMER = wxNewId();

namespace {

const t_param kNone = t_param(-1);
const char kCaption[] = "Remote Management";
const char kRestartQuestion[] = "New settings will take effect after restart the adapter.\nWould you like to restart it now?\n\n";
const char kLoadTVKFailed[] = "Cannot load Remote Management data from TVK";
const char kLoadBinimgFailed[] = "Cannot load Remote Management data from binary image";
const char kLoadAdaptorFailed[] = "Cannot load Remote Management data from Adaptor";
// What to select instead when the adapter logged in is not a TR-069 entity: the settings live in the
// entity of a TR-069 board, a station of its own in the tree, marked "(tr69c)".
const char kSelectEntity[] = "Remote Management reads the TR-069 entity of a TR-069 board: select ";
const char kSaveTVKFailed[] = "Cannot save Remote Management data to TVK";
const char kSaveBinimgFailed[] = "Cannot save Remote Management data to binary image";
const char kSaveAdaptorFailed[] = "Cannot save Remote Management data to Adaptor";
const char kRestartOtherAdaptor[] = "The adapter was not restarted: another adapter is logged in now";

// One value row of a grid: its parameter(s), a fixed label (null: the user parameter's name), and
// whether its cells are in the cell map (what selecting them queues for the adaptor).
struct GridRow {
  int grid;
  int row;
  t_param user;
  t_param manufacturer;  // kNone: a single value
  const char* label;
  bool mapped;
};

const GridRow kRows[] = {
    {TR069CFGWnd::GRID_DEVINFO, 0, manufacturer, kNone, nullptr, true},
    {TR069CFGWnd::GRID_DEVINFO, 1, manufacturerOUI, kNone, nullptr, true},
    {TR069CFGWnd::GRID_DEVINFO, 2, model_name, kNone, nullptr, true},
    {TR069CFGWnd::GRID_DEVINFO, 3, description, kNone, nullptr, true},
    {TR069CFGWnd::GRID_DEVINFO, 4, serial_number, kNone, nullptr, true},
    {TR069CFGWnd::GRID_DEVINFO, 5, product_class, kNone, nullptr, true},
    {TR069CFGWnd::GRID_DEVINFO, 6, provisioning_code, kNone, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 0, url, manufacturer_url, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 1, username, manufacturer_username, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 2, password, manufacturer_password, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 3, periodic_inform_enable, manufacturer_periodic_inform_enable, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 4, periodic_inform_interval, manufacturer_periodic_inform_interval, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 5, connection_request_username, manufacturer_connection_request_username, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 6, connection_request_password, manufacturer_connection_request_password, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 7, enableCWMP, kNone, nullptr, true},
    {TR069CFGWnd::GRID_MGMTSERVER, 8, retry_min_wait_interval, manufacturer_retry_min_wait_interval, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 0, stun_enable, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 1, manufacturer_stun_enable, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 2, udp_connreq_addr_notif_limit, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 3, stun_server_address, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 4, stun_server_port, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 5, stun_username, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 6, stun_password, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 7, stun_max_keepalive_period, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 8, stun_min_keepalive_period, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 9, stun_client_send_retry_times, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 10, stun_client_wait_time, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 11, stun_client_recv_timeout, kNone, nullptr, true},
    {TR069CFGWnd::GRID_STUN, 12, stun_client_port, kNone, nullptr, true},
    {TR069CFGWnd::GRID_IP, 0, dhcp_enable, manufacturer_dhcp_enable, nullptr, true},
    {TR069CFGWnd::GRID_IP, 1, ip_interface_ip_address, manufacturer_ip_interface_ip_address, nullptr, true},
    {TR069CFGWnd::GRID_IP, 2, ip_interface_subnetmask, manufacturer_ip_interface_subnetmask, nullptr, true},
    {TR069CFGWnd::GRID_IP, 3, ip_interface_gateway, manufacturer_ip_interface_gateway, nullptr, true},
    {TR069CFGWnd::GRID_IP, 4, ntp_server_address, manufacturer_ntp_server_address, nullptr, true},
    {TR069CFGWnd::GRID_IP, 5, dns1_server_address, manufacturer_dns1_server_address, nullptr, true},
    {TR069CFGWnd::GRID_IP, 6, dns2_server_address, manufacturer_dns2_server_address, nullptr, true},
    {TR069CFGWnd::GRID_IP, 7, ntp_client_enable, manufacturer_ntp_client_enable, nullptr, true},
    {TR069CFGWnd::GRID_HOMEPLUG, 0, statinfo_user_sta_hfid, statinfo_manufacturer_sta_hfid, "Alias", true},
    {TR069CFGWnd::GRID_HOMEPLUG, 1, statinfo_user_avln_hfid, statinfo_manufacturer_avln_hfid, "LogicalNetwork", true},
    // The command keys are copied into files but never written to the adaptor.
    {TR069CFGWnd::GRID_MISC, 0, parameter_key, kNone, nullptr, false},
    {TR069CFGWnd::GRID_MISC, 1, reboot_command_key, kNone, nullptr, false},
    {TR069CFGWnd::GRID_MISC, 2, download_command_key, kNone, nullptr, false},
    {TR069CFGWnd::GRID_MISC, 3, acs_contacted_state, kNone, nullptr, true},
    {TR069CFGWnd::GRID_MISC, 4, ssl_ignore_cn_verification, kNone, nullptr, true},
};

// Pages filled and read in this order; the Alias grid goes last.
const int kPageOrder[] = {TR069CFGWnd::GRID_MGMTSERVER, TR069CFGWnd::GRID_DEVINFO, TR069CFGWnd::GRID_STUN,
                          TR069CFGWnd::GRID_HOMEPLUG,   TR069CFGWnd::GRID_MISC,    TR069CFGWnd::GRID_IP};

// The margin around each page's grid.
constexpr int kPageBorder = 5;

// The notebook's pages, in tab order.
struct Page {
  int grid;
  const char* tab;
  int rows;
  bool manufacturer;
};
const Page kPages[] = {
    {TR069CFGWnd::GRID_DEVINFO, "DeviceInfo", 7, false},     {TR069CFGWnd::GRID_MGMTSERVER, "ManagementServer", 9, true},
    {TR069CFGWnd::GRID_STUN, "STUN", 13, false},             {TR069CFGWnd::GRID_IP, "IP settings", 8, true},
    {TR069CFGWnd::GRID_HOMEPLUG, "HomePlug", 2, true},       {TR069CFGWnd::GRID_ALIAS, "Alias", 6, true},
    {TR069CFGWnd::GRID_MISC, "Misc", 5, false},
};

// Every top-level window disabled, the hourglass, the frame's timer stopped and a painted "Please
// wait..." window for the object's lifetime, with the count of exchanges done of all; it repaints
// between the exchanges.
class BusyDisplay {
 public:
  // `total` exchanges to come (0: not known): painted as "0 of <total>" before the first one leaves.
  explicit BusyDisplay(unsigned total) : m_wait("Please wait...", total), m_total(total) {}
  void Done() {
    ++m_done;
    m_wait.SetProgress(m_done, std::max(m_total, m_done));
  }

 private:
  BusyWait m_wait;
  unsigned m_total = 0, m_done = 0;
};

// The dump's reads, counted in the busy window: each read is one exchange with the adapter.
class CountingDumpBridge : public IParamDumpBridge {
 public:
  CountingDumpBridge(IParamDumpBridge& inner, BusyDisplay& busy) : m_inner(inner), m_busy(busy) {}
  bool GetChipLine(engine_app::tE_ChipLine& line) override { return m_inner.GetChipLine(line); }
  bool GetParamConfigSVNver(uint32_t& revision) override { return m_inner.GetParamConfigSVNver(revision); }
  bool GetParam(uint32_t revision, t_param param, t_param_channel channel, tS_ParamRawRead& result) override {
    const bool read = m_inner.GetParam(revision, param, channel, result);
    m_busy.Done();
    return read;
  }

 private:
  IParamDumpBridge& m_inner;
  BusyDisplay& m_busy;
};

std::string FilePath(const wxString& path) { return std::string(path.fn_str()); }

// A failure with the reason found on the lines after it (the text alone when none is known).
wxString WithReason(const char* text, const std::string& why) {
  return why.empty() ? wxString(text) : wxString(text) + ":\n" + wxString::FromUTF8(why.c_str());
}

// The chosen file; a path given to the dialog (SetPath) that the toolkit's chooser has not taken up
// yet comes from the dialog itself.
wxString ChosenPath(wxFileDialog& dialog) {
  const wxString path = dialog.GetPath();
  return path.empty() ? dialog.wxFileDialogBase::GetPath() : path;
}

}  // namespace

// ---- writes to the target adapter only

bool TR069TargetBridge::OnTarget() {
  std::string mac;
  return m_engine && !m_target.empty() && m_engine->IsAuthenticated() && m_engine->GetAuthDevice(mac) &&
         mac == m_target;
}

bool TR069TargetBridge::GetChipLine(engine_app::tE_ChipLine& line) { return OnTarget() && m_engine->GetChipLine(line); }

template <class T>
bool TR069TargetBridge::Write(const t_param& param, const T& value) {
  const bool written = OnTarget() && m_engine->SetParam(param, value);
  if (m_afterWrite) m_afterWrite();
  return written;
}

bool TR069TargetBridge::SetParam(const t_param& p, const uint8_t& v) { return Write(p, v); }
bool TR069TargetBridge::SetParam(const t_param& p, const uint16_t& v) { return Write(p, v); }
bool TR069TargetBridge::SetParam(const t_param& p, const uint32_t& v) { return Write(p, v); }
bool TR069TargetBridge::SetParam(const t_param& p, const std::vector<uint8_t>& v) { return Write(p, v); }
bool TR069TargetBridge::SetParam(const t_param& p, const std::vector<uint16_t>& v) { return Write(p, v); }
bool TR069TargetBridge::SetParam(const t_param& p, const std::vector<uint32_t>& v) { return Write(p, v); }

// ---- the window

TR069CFGWnd::TR069CFGWnd(wxWindow* parent, int id, const wxPoint&, const wxSize&) {
  AppEnv* env = AppEnv::GetInstance();
  m_ownEnv = true;
  m_engine = env->GetEngineWrapper();
  m_status = env->GetStatusBarHelper();
  Build(parent, id);
}

TR069CFGWnd::TR069CFGWnd(wxWindow* parent, IEngineWrapper* engine, IStatusBarHelper* status, int id)
    : m_engine(engine), m_status(status) {
  Build(parent, id);
}

TR069CFGWnd::~TR069CFGWnd() {
  m_timer.Stop();
  if (m_helper) m_helper->RemoveExtractedFiles();
  m_alias.reset();
  m_gridHandler.reset();
  m_helper.reset();
  if (m_ownEnv) AppEnv::ReleaseInstance();
}

void TR069CFGWnd::Build(wxWindow* parent, int id) {
  m_bridge = TR069TargetBridge(m_engine);
  Create(parent, id, kCaption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, wxFrameNameStr);
  auto* root = new wxPanel(this, wxID_ANY);
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(root, ID_NOTEBOOK1);
  const long gridIds[GRID_COUNT] = {ID_GRID_DEVINFO, ID_GRID_MGMTSERVER, ID_GRID_STUN, ID_GRID_IP,
                                    ID_GRID_HOMEPLUG, ID_GRID_MISC, ID_GRID_ALIAS};
  for (const Page& page : kPages) {
    auto* panel = new wxPanel(m_notebook, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGrid(panel, gridIds[page.grid]);
    grid->CreateGrid(page.rows, page.manufacturer ? 3 : 2);
    sizer->Add(grid, 1, wxALL | wxEXPAND, kPageBorder);
    panel->SetSizer(sizer);
    m_notebook->AddPage(panel, page.tab);
    m_grids[page.grid] = grid;
  }
  column->Add(m_notebook, 1, wxALL | wxEXPAND, 5);

  auto* rows = new wxBoxSizer(wxHORIZONTAL);
  auto* load = new wxStaticBoxSizer(wxHORIZONTAL, root, "Load from");
  load->Add(new wxButton(load->GetStaticBox(), ID_BUTTON6, "Adaptor"), 0, wxALL, 5);
  load->Add(new wxButton(load->GetStaticBox(), ID_BUTTON4, "TVK"), 0, wxALL, 5);
  load->Add(new wxButton(load->GetStaticBox(), ID_BUTTON1, "Binimg"), 0, wxALL, 5);
  rows->Add(load, 1, wxALL | wxEXPAND, 5);
  auto* save = new wxStaticBoxSizer(wxHORIZONTAL, root, "Save to");
  save->Add(new wxButton(save->GetStaticBox(), ID_BUTTON7, "Adaptor"), 0, wxALL, 5);
  save->Add(new wxButton(save->GetStaticBox(), ID_BUTTON2, "TVK"), 0, wxALL, 5);
  save->Add(new wxButton(save->GetStaticBox(), ID_BUTTON3, "Binimg"), 0, wxALL, 5);
  rows->Add(save, 1, wxALL | wxEXPAND, 5);
  column->Add(rows, 0, wxEXPAND);
  root->SetSizer(column);

  auto* menuBar = new wxMenuBar();
  auto* file = new wxMenu();
  auto* loadMenu = new wxMenu();
  loadMenu->Append(ID_MENUITEM_LOAD_ADAPTOR, "Adaptor");
  loadMenu->Append(ID_MENUITEM3, "TVK file...");
  loadMenu->Append(ID_MENUITEM_BINIMG_LOAD, "Binimg file...");
  file->Append(ID_MENUITEM1, "Load from", loadMenu);
  auto* saveMenu = new wxMenu();
  saveMenu->Append(ID_MENUITEM9, "Adaptor");
  saveMenu->Append(ID_MENUITEM6, "TVK file...");
  saveMenu->Append(ID_MENUITEM_BINIMG_SAVE, "Binimg file...");
  file->Append(ID_MENUITEM2, "Save to", saveMenu);
  menuBar->Append(file, "File");
  SetMenuBar(menuBar);
  // Sized once the menu bar is in: the menu bar takes its height from the client area.
  SetClientSize(wxSize(600, 500));

  // Each menu item acts like its button.
  Bind(wxEVT_BUTTON, &TR069CFGWnd::OnLoadAdaptorButtonClick, this, ID_BUTTON6);
  Bind(wxEVT_BUTTON, &TR069CFGWnd::OnLoadTVKButtonClick, this, ID_BUTTON4);
  Bind(wxEVT_BUTTON, &TR069CFGWnd::OnLoadBinimgButtonClick, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &TR069CFGWnd::OnSaveAdaptorButtonClick, this, ID_BUTTON7);
  Bind(wxEVT_BUTTON, &TR069CFGWnd::OnSaveTVKButtonClick, this, ID_BUTTON2);
  Bind(wxEVT_BUTTON, &TR069CFGWnd::OnSaveBinimgButtonClick, this, ID_BUTTON3);
  Bind(wxEVT_MENU, &TR069CFGWnd::OnLoadAdaptorButtonClick, this, ID_MENUITEM_LOAD_ADAPTOR);
  Bind(wxEVT_MENU, &TR069CFGWnd::OnLoadTVKButtonClick, this, ID_MENUITEM3);
  Bind(wxEVT_MENU, &TR069CFGWnd::OnLoadBinimgButtonClick, this, ID_MENUITEM_BINIMG_LOAD);
  Bind(wxEVT_MENU, &TR069CFGWnd::OnSaveAdaptorButtonClick, this, ID_MENUITEM9);
  Bind(wxEVT_MENU, &TR069CFGWnd::OnSaveTVKButtonClick, this, ID_MENUITEM6);
  Bind(wxEVT_MENU, &TR069CFGWnd::OnSaveBinimgButtonClick, this, ID_MENUITEM_BINIMG_SAVE);
  for (wxGrid* grid : m_grids) {
    grid->Bind(wxEVT_GRID_SELECT_CELL, &TR069CFGWnd::OnGridCellSelect, this);
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &TR069CFGWnd::OnGridCellLeftDClick, this);
    grid->Bind(wxEVT_GRID_CELL_CHANGING, &TR069CFGWnd::OnGridCellChanging, this);
  }
  Bind(wxEVT_CLOSE_WINDOW, &TR069CFGWnd::OnClose, this);
  m_timer.SetOwner(this, ID_TIMER);
  Bind(wxEVT_TIMER, &TR069CFGWnd::OnTimer, this, ID_TIMER);

  m_helper = NewHelper();
  m_gridHandler = std::make_unique<TR069GridHandler>(m_helper.get());
  for (const Page& page : kPages) {
    if (page.grid == GRID_ALIAS) continue;
    if (page.manufacturer)
      m_gridHandler->InitManufacturerGrid(m_grids[page.grid]);
    else
      m_gridHandler->InitSingleGrid(m_grids[page.grid]);
  }
  m_lastPackagePath = m_lastImagePath = wxGetHomeDir();
  EnableSave(false, false, false);
  const bool connected = AdaptorConnected();
  Button(ID_BUTTON6)->Enable(connected);
  MenuItem(ID_MENUITEM_LOAD_ADAPTOR)->Enable(connected);
  m_source = SOURCE_NONE;
  m_grids[GRID_MGMTSERVER]->SetReadOnly(7, 2, true);
  m_alias = std::make_unique<TR069AliasWrapper>(m_grids[GRID_ALIAS], m_gridHandler.get(), m_helper.get());
  InitParamGridCells();
  m_timer.Start(1000);
  common_ui::SetWindowIcon(this);
  Centre(wxBOTH);
}

wxButton* TR069CFGWnd::Button(long id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

wxMenuItem* TR069CFGWnd::MenuItem(long id) const { return GetMenuBar() ? GetMenuBar()->FindItem(id) : nullptr; }

std::unique_ptr<TR069CFGHelper> TR069CFGWnd::NewHelper() {
  return std::make_unique<TR069CFGHelper>(this, &m_bridge);
}

bool TR069CFGWnd::Usable(const TR069CFGHelper& helper, std::string* why) {
  const ParamFlash* a = helper.Image(false);
  const ParamFlash* b = helper.Image(true);
  if (!a || !b || !a->hasImage() || !b->hasImage()) return false;
  // Images of a revision without TR-069 tables would show nothing at all.
  for (const GridRow& row : kRows) {
    const TR069CFGCustomParam* p = helper.GetCustomParam(row.user);
    if (p && p->isSupported()) return true;
  }
  if (why) {
    // An image that fails its check names no revision of its own: its check says more.
    if (!a->integrityCheck())
      *why = std::string("its TR-069 block A fails its check: ") + ImageCheckText(a->check());
    else if (!b->integrityCheck())
      *why = std::string("its TR-069 block B fails its check: ") + ImageCheckText(b->check());
    else
      *why = "its images are of revision " + std::to_string(a->getSvnRev()) + ", which holds no Remote Management settings";
  }
  return false;
}

void TR069CFGWnd::Adopt(std::unique_ptr<TR069CFGHelper> helper) {
  m_helper = std::move(helper);  // the old helper goes with the files it extracted
  m_gridHandler->SetHelper(m_helper.get());
  m_alias->SetHelper(m_helper.get());
  UpdateUI();
}

bool TR069CFGWnd::AdaptorConnected() { return m_engine && m_engine->IsAuthenticated(); }

void TR069CFGWnd::FailureBox(const wxString& text) {
  if (m_status)
    m_status->MsgBoxFailed(text);
  else
    StatusBar_MsgBoxFailed(text);
}

void TR069CFGWnd::EnableSave(bool adaptor, bool tvk, bool binimg) {
  Button(ID_BUTTON7)->Enable(adaptor);
  MenuItem(ID_MENUITEM9)->Enable(adaptor);
  Button(ID_BUTTON2)->Enable(tvk);
  MenuItem(ID_MENUITEM6)->Enable(tvk);
  Button(ID_BUTTON3)->Enable(binimg);
  MenuItem(ID_MENUITEM_BINIMG_SAVE)->Enable(binimg);
}

void TR069CFGWnd::ApplySourceEnabling() {
  EnableSave(m_source == SOURCE_ADAPTOR, m_source == SOURCE_TVK, m_source == SOURCE_CASTELOR);
}

// ---- grids

void TR069CFGWnd::UpdateUI() {
  if (m_staging) return;  // a load the window may not keep yet
  for (int grid : kPageOrder) {
    for (const GridRow& row : kRows) {
      if (row.grid != grid) continue;
      const wxString label = row.label ? wxString(row.label) : wxString();
      if (row.manufacturer == kNone)
        m_gridHandler->UpdateGrid(m_grids[grid], row.row, row.user, label);
      else
        m_gridHandler->UpdateGrid(m_grids[grid], row.row, row.user, row.manufacturer, label);
    }
    m_grids[grid]->AutoSize();
  }
  m_alias->UpdateUI();
  m_notebook->GetParent()->Layout();
  FitGrids();
}

void TR069CFGWnd::FitGrids() {
  // A load brings texts of any length (a server's URL): the columns take the width of their texts, and
  // a page narrower than its columns would show the last of them cut. Every page is as wide as the one
  // shown.
  wxWindow* shown = m_notebook->GetCurrentPage();
  if (!shown) return;
  int wanting = 0;
  for (wxGrid* grid : m_grids) {
    int needs = grid->GetRowLabelSize() + grid->GetSize().x - grid->GetClientSize().x + 2 * kPageBorder;
    for (int col = 0; col < grid->GetNumberCols(); ++col) needs += grid->GetColSize(col);
    wanting = std::max(wanting, needs - shown->GetClientSize().x);
    // Back to its page's size: fitting its cells made the grid as large as they are.
    grid->GetParent()->Layout();
  }
  if (wanting <= 0) return;
  const wxRect now = GetRect();
  const int index = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  const int width = std::min(now.width + wanting, area.width);
  SetSize(std::max(area.x, std::min(now.x, area.GetRight() + 1 - width)), now.y, width, now.height);
  Layout();
}

void TR069CFGWnd::CommitEdits() {
  // Closing the editor stores its text through the same check as Enter does.
  for (wxGrid* grid : m_grids)
    if (grid->IsCellEditControlEnabled()) grid->DisableCellEditControl();
}

void TR069CFGWnd::GetUIControlValues() {
  if (m_staging) return;
  // A cell still being edited counts with what it shows.
  CommitEdits();
  for (int grid : kPageOrder) {
    for (const GridRow& row : kRows) {
      if (row.grid != grid) continue;
      if (row.manufacturer == kNone)
        m_gridHandler->GetGrid(m_grids[grid], row.row, row.user);
      else
        m_gridHandler->GetGrid(m_grids[grid], row.row, row.user, row.manufacturer);
    }
  }
  m_alias->GetUISettings();
}

void TR069CFGWnd::AddParamGridCell(const int& grid, const t_param& param, const int& row, const int& column) {
  m_cells.push_back({row, column, param, grid});
}

void TR069CFGWnd::InitParamGridCells() {
  m_cells.clear();
  for (const GridRow& row : kRows) {
    if (!row.mapped) continue;
    AddParamGridCell(row.grid, row.user, row.row, 1);
    if (row.manufacturer != kNone) AddParamGridCell(row.grid, row.manufacturer, row.row, 2);
  }
}

void TR069CFGWnd::AddParam(t_param param) {
  for (t_param p : m_pending)
    if (p == param) return;
  m_pending.push_back(param);
}

bool TR069CFGWnd::isParamGridCellSupported(const t_param& param) {
  const TR069CFGCustomParam* p = m_helper ? m_helper->GetCustomParam(param) : nullptr;
  return p && p->isSupported();
}

void TR069CFGWnd::MarkCell(int grid, int row, int column) {
  if (grid == GRID_ALIAS) {
    AddParam(alias_buf);
    AddParam(alias_buf2);
    return;
  }
  if (column == 0) return;
  for (const parameter_t& cell : m_cells) {
    if (cell.row != row || cell.column != column || cell.grid != grid) continue;
    if (!isParamGridCellSupported(cell.param)) return;
    AddParam(cell.param);
    if (cell.param == url) AddParam(acs_contacted_state);
    return;
  }
}

void TR069CFGWnd::OnGridCellSelect(wxGridEvent& event) {
  for (int g = 0; g < GRID_COUNT; ++g)
    if (m_grids[g] == event.GetEventObject()) MarkCell(g, event.GetRow(), event.GetCol());
  event.Skip();  // the grid goes on with the selection
}

t_param TR069CFGWnd::ParamAt(int grid, int row, int column) const {
  for (const GridRow& r : kRows) {
    if (r.grid != grid || r.row != row) continue;
    if (column == 1) return r.user;
    if (column == 2) return r.manufacturer;
  }
  return kNone;
}

void TR069CFGWnd::OnGridCellChanging(wxGridEvent& event) {
  for (int g = 0; g < GRID_COUNT; ++g) {
    if (m_grids[g] != event.GetEventObject()) continue;
    const t_param param = ParamAt(g, event.GetRow(), event.GetCol());
    if (param == kNone) return;
    // A number the parameter cannot hold never reaches the cell: it keeps the value stored.
    const wxString refusal = m_gridHandler->NumberRefusal(param, event.GetString());
    if (refusal.empty()) return;
    event.Veto();
    FailureBox(refusal);
    return;
  }
}

void TR069CFGWnd::OnGridCellLeftDClick(wxGridEvent& event) {
  for (int g = 0; g < GRID_COUNT; ++g)
    if (m_grids[g] == event.GetEventObject()) MarkCell(g, event.GetRow(), event.GetCol());
}

void TR069CFGWnd::RemoveExtractedFiles() {
  if (m_source == SOURCE_TVK && m_helper) m_helper->RemoveExtractedFiles();
}

// ---- loads

bool TR069CFGWnd::LoadTVK(const wxString& path) {
  m_lastPackagePath = path;
  std::unique_ptr<TR069CFGHelper> staged = NewHelper();
  m_staging = true;
  std::string why;
  const bool loaded = staged->LoadFromTVK(FilePath(path), &why) && Usable(*staged, &why);
  m_staging = false;
  if (!loaded) {
    FailureBox(WithReason(kLoadTVKFailed, why));
    return false;
  }
  Adopt(std::move(staged));
  m_source = SOURCE_TVK;
  ApplySourceEnabling();
  m_pending.clear();
  return true;
}

bool TR069CFGWnd::LoadCastelor(const wxString& path) {
  m_lastImagePath = path;
  std::unique_ptr<TR069CFGHelper> staged = NewHelper();
  m_staging = true;
  std::string why;
  const bool loaded = staged->LoadFromCastelor(FilePath(path), &why) && Usable(*staged, &why);
  m_staging = false;
  if (!loaded) {
    FailureBox(WithReason(kLoadBinimgFailed, why));
    return false;
  }
  Adopt(std::move(staged));
  m_source = SOURCE_CASTELOR;
  ApplySourceEnabling();
  m_pending.clear();
  return true;
}

// The refusal when the adapter logged in is known not to be a TR-069 entity (chip types 6 and 7), with
// what to select instead: the board's own entity when the adapter is a TR-069 board's power-line side,
// else any entity. Empty when the adapter may hold the settings (or its chip is not known).
wxString TR069CFGWnd::NotAnEntityRefusal() {
  engine_app::tS_ChipInfo chip;
  if (!m_engine || !m_engine->GetChipType(chip) || chip.chip_type == 6 || chip.chip_type == 7) return wxString();
  bool board = false;
  std::string entity;
  wxString what = "an adapter marked \"(tr69c)\" in the network tree, then load again.";
  if (m_engine->IsHVT9K3ATR69_PLC(board) && board && m_engine->GetSlaveMACAddress(entity) && !entity.empty())
    what = "this board's entity, " + wxString::FromUTF8(entity.c_str()) + "(tr69c), in the network tree, then load again.";
  return wxString(kLoadAdaptorFailed) + "\n\n" + kSelectEntity + what;
}

bool TR069CFGWnd::LoadAdaptor() {
  std::vector<uint8_t> first(TR069CFGHelper::kBlockSize, 0), second(TR069CFGHelper::kBlockSize, 0);
  std::string mac;
  bool read = false;
  if (m_engine && m_engine->IsAuthenticated() && m_engine->GetAuthDevice(mac)) {
    // Nothing to read from an adapter that keeps no TR-069 settings: say which one keeps them.
    const wxString refusal = NotAnEntityRefusal();
    if (!refusal.empty()) {
      FailureBox(refusal);
      return false;
    }
    // The revision comes from the station database (no exchange): the count of reads is known first.
    uint32_t revision = 0;
    const unsigned reads = m_engine->GetParamConfigSVNver(revision)
                               ? static_cast<unsigned>(
                                     ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K4_TR069, revision).size())
                               : 0;
    BusyDisplay busy(reads);
    EngineDumpBridge engineDump(*m_engine);
    CountingDumpBridge dumpBridge(engineDump, busy);
    TR69ParamConfigDumper dumper(&dumpBridge);
    read = dumper.Exec() == TR69ParamConfigDumper::DONE;
    // Every value must come from the adapter the read started on.
    std::string after;
    read = read && m_engine->GetAuthDevice(after) && after == mac;
    if (read) {
      dumper.getImageData(first.data(), TR69ParamConfigDumper::IMG_A);
      dumper.getImageData(second.data(), TR69ParamConfigDumper::IMG_B);
    }
  }
  std::unique_ptr<TR069CFGHelper> staged;
  if (read) {
    staged = NewHelper();
    m_staging = true;
    read = staged->LoadFromL2(first.data(), second.data()) && Usable(*staged);
    m_staging = false;
  }
  if (!read) {
    FailureBox(kLoadAdaptorFailed);
    return false;
  }
  Adopt(std::move(staged));
  m_loadedFrom = mac;
  m_source = SOURCE_ADAPTOR;
  ApplySourceEnabling();
  m_pending.clear();
  return true;
}

bool TR069CFGWnd::LoadTVK() {
  wxFileDialog dialog(this, "Choose a TVK file", m_lastPackagePath, wxEmptyString, "TVK files (*.tvk)|*.tvk",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  return LoadTVK(ChosenPath(dialog));
}

bool TR069CFGWnd::LoadCastelor() {
  wxFileDialog dialog(this, "Choose a castelor bin file", m_lastImagePath, wxEmptyString, "bin files (*.bin)|*.bin",
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return false;
  return LoadCastelor(ChosenPath(dialog));
}

// ---- saves

bool TR069CFGWnd::SaveTVK(const wxString& path) {
  CommitEdits();  // before the busy display: a refused number says so over a window the user can see
  bool saved = false;
  std::string why;
  {
    // The cells are taken here; the package is built and written on a worker while the busy window
    // repaints: a pipe whose reader is slow, or a slow disk, holds no window.
    BusyWait busy("Please wait...");
    saved = m_helper && m_helper->SaveToTVK(FilePath(path), &why, &BusyWait::RunRepainting);
  }
  m_pending.clear();
  if (!saved) FailureBox(WithReason(kSaveTVKFailed, why));
  return saved;
}

bool TR069CFGWnd::SaveCastelor(const wxString& path) {
  CommitEdits();
  bool saved = false;
  std::string why;
  {
    BusyWait busy("Please wait...");
    saved = m_helper && m_helper->SaveToCastelor(FilePath(path), &why, &BusyWait::RunRepainting);
  }
  m_pending.clear();
  if (!saved) FailureBox(WithReason(kSaveBinimgFailed, why));
  return saved;
}

bool TR069CFGWnd::SaveTVK() {
  // The package last loaded is proposed, in its folder (the home folder before any package).
  const wxFileName last(m_lastPackagePath);
  const bool folder = wxDirExists(m_lastPackagePath);
  wxFileDialog dialog(this, "Save file", folder ? m_lastPackagePath : last.GetPath(),
                      folder ? wxString() : last.GetFullName(), "TVK files (*.tvk)|*.tvk",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  return SaveTVK(ChosenPath(dialog));
}

bool TR069CFGWnd::SaveCastelor() {
  wxFileDialog dialog(this, "Save file", m_lastImagePath, "castelor.bin", "bin files (*.bin)|*.bin",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  return SaveCastelor(ChosenPath(dialog));
}

bool TR069CFGWnd::SaveAdaptor(bool flag) {
  CommitEdits();  // before the busy display: a refused number says so over a window the user can see
  // The settings read from an adapter go back to that adapter only; others to the one logged in now.
  std::string target;
  if (m_source == SOURCE_ADAPTOR)
    target = m_loadedFrom;
  else if (m_engine && m_engine->IsAuthenticated())
    m_engine->GetAuthDevice(target);
  m_bridge.SetTarget(target);
  bool saved = false;
  {
    unsigned writes = 0;
    for (t_param p : m_pending) writes += isParamGridCellSupported(p) ? 1 : 0;
    BusyDisplay busy(writes);
    m_bridge.SetAfterEachWrite([&busy] { busy.Done(); });
    // The helper takes off the list what it wrote: a failed save leaves the rest for the next press.
    saved = m_helper && m_bridge.OnTarget() && m_helper->SaveToL2(flag, m_pending);
    m_bridge.SetAfterEachWrite(nullptr);
  }
  if (!saved) FailureBox(kSaveAdaptorFailed);
  return saved;
}

// ---- handlers

void TR069CFGWnd::OnTimer(wxTimerEvent&) {
  const bool connected = AdaptorConnected();
  Button(ID_BUTTON6)->Enable(connected);
  MenuItem(ID_MENUITEM_LOAD_ADAPTOR)->Enable(connected);
  if (m_source != SOURCE_NONE) {
    Button(ID_BUTTON7)->Enable(connected);
    MenuItem(ID_MENUITEM9)->Enable(connected);
  }
}

void TR069CFGWnd::OnClose(wxCloseEvent&) { EndModal(GetReturnCode()); }

void TR069CFGWnd::OnLoadAdaptorButtonClick(wxCommandEvent&) { LoadAdaptor(); }
void TR069CFGWnd::OnLoadTVKButtonClick(wxCommandEvent&) { LoadTVK(); }
void TR069CFGWnd::OnLoadBinimgButtonClick(wxCommandEvent&) { LoadCastelor(); }
void TR069CFGWnd::OnSaveTVKButtonClick(wxCommandEvent&) { SaveTVK(); }
void TR069CFGWnd::OnSaveBinimgButtonClick(wxCommandEvent&) { SaveCastelor(); }

void TR069CFGWnd::OnSaveAdaptorButtonClick(wxCommandEvent&) {
  // After a failure there is nothing new to take effect: the failure box said so, no restart is offered.
  if (!SaveAdaptor(true)) return;
  if (!common_ui::YesNoDlg(kRestartQuestion, kCaption, this)) return;
  // The restart goes to the adapter just written to, and only while it is still the one logged in.
  if (!m_bridge.OnTarget()) {
    if (!m_bridge.Target().empty()) FailureBox(kRestartOtherAdaptor);
    return;
  }
  RestartHelper::GetInstance()->Restart();
}
