// The main frame under a display: its menus, pages and helpers as built, what the start over a
// scripted engine bridge makes, the enabling rules of the menu-bar handler on the frame's own menus,
// the timer with a scripted login (a tick over a network that did not change redraws nothing), the
// network tree's right click and selection change, and the logins the frame's windows start.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include "../channel_mon_vyra/scripted_vyra_actions.h"
#include "../custom/custom_container_support.h"
#include "../tree/tree_test_fakes.h"
#include "AppEnv.h"
#include "AuthHelper.h"
#include "BusyWait.h"
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeas.h"
#include "CHMUnregisterMeasVyra.h"
#include "DeploymentManager.h"
#include "HardwareSettingsWnd.h"
#include "Log.h"
#include "MeasHandlerVyra.h"
#include "MenuBarHandler.h"
#include "SettingsStore.h"
#include "TestHWWnd.h"
#include "TrafficGenWnd.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "common_ui.h"
#include "core/MIBManager.h"
#include "frame_test_fakes.h"
#include "frame_tree_nodes.h"
#include "support/close_request.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "support/wx_wait.h"
#include "utils.h"
#include "viewFrame.h"
#include "wxModalWindow.h"
#include "wxPlotCtrlFrameBase.h"

namespace {

using frametest::MacText;
using frametest::ScriptedBridge;
using frametest::Station;

// Records every login also where the test still sees it after the frame has deleted the handler.
class SinkLogin : public ScriptedLogin {
 public:
  explicit SinkLogin(std::vector<std::string>* sink) : m_sink(sink) {}
  int ConnectToDevice(const std::string& mac) override {
    m_sink->push_back(mac);
    return ScriptedLogin::ConnectToDevice(mac);
  }
  using ScriptedLogin::ConnectToDevice;

 private:
  std::vector<std::string>* m_sink;
};

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore::SetPathsForTesting(dir_.file("user.conf"), dir_.file("machine.conf"));
    viewFrame::SetLastAuthCancelledByUserForTesting(false);
    frame_ = new viewFrame(nullptr, wxID_ANY);
    login_ = new SinkLogin(&allLogins_);
  }
  void TearDown() override {
    if (!started_) delete login_;
    if (frame_) {
      frame_->Dealloc();
      frame_->Destroy();
    }
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();  // deletes the windows destroyed: none outlives its test
    SettingsStore::SetPathsForTesting("", "");
  }
  void Start() {
    frame_->AppEngineStarted(&bridge_, std::unique_ptr<ITreeItemActionsHandler>(login_));
    started_ = true;
  }
  // One tick of the frame timer, delivered as the timer delivers it.
  void Tick() {
    wxTimerEvent tick(frame_->GetTimer());
    frame_->GetEventHandler()->ProcessEvent(tick);
  }
  // The tree node of a station, or an invalid id.
  wxTreeItemId NodeOf(const std::string& mac) { return frametest::NodeOf(frame_->GetNetworksTree(), mac); }
  void SendTreeEvent(wxEventType type, const wxTreeItemId& id) {
    frametest::SendTreeEvent(frame_->GetNetworksTree(), type, id);
  }

  testsupport::ScratchDir dir_;
  viewFrame* frame_ = nullptr;
  ScriptedBridge bridge_;
  ScriptedLogin* login_ = nullptr;  // owned by the frame once started
  std::vector<std::string> allLogins_;
  bool started_ = false;
};

// --- construction ----------------------------------------------------------------------------------

enum MenuOf { ADAPTER, CONFIG, SETTINGS, HELP, DIAG, TOOLS, CUSTOM, POPUP };

struct ItemCase {
  MenuOf menu;
  long id;
  const char* label;
  bool check;
};

wxMenu* MenuByKind(viewFrame* f, MenuOf m) {
  switch (m) {
    case ADAPTER: return f->GetMenuBar()->GetMenu(0);
    case CONFIG: return f->GetMenuBar()->GetMenu(1);
    case SETTINGS: return f->GetMenuBar()->GetMenu(2);
    case HELP: return f->GetMenuBar()->GetMenu(3);
    case DIAG: return f->GetDiagnosticsMenu();
    case TOOLS: return f->GetToolsMenu();
    case CUSTOM: return f->GetCustomisationMenu();
    case POPUP: return f->GetPopupMenu();
  }
  return nullptr;
}

TEST_F(FrameFixture, EveryMenuItemSitsInItsMenuWithItsLabelAndKind) {
  const ItemCase cases[] = {
      {ADAPTER, viewFrame::ID_MENUITEM_UPG, "Upgrade...", false},
      {ADAPTER, viewFrame::ID_MENUITEM_RESTART, "Restart", false},
      {ADAPTER, viewFrame::ID_MENUITEM_FACTORYRESET, "Factory Reset", false},
      {CONFIG, viewFrame::ID_MENUITEM_CHANGEHFID, "Change Adapter Name...", false},
      {CONFIG, viewFrame::ID_MENUITEM_CHNET, "Change Adapter Password...", false},
      {DIAG, viewFrame::ID_MENUITEM_VIEWTEMP, "View Temperature", true},
      {DIAG, viewFrame::ID_MENUITEM_READMEM, "Read Memory...", false},
      {DIAG, viewFrame::ID_MENUITEM_READCORE, "Read Core...", false},
      {DIAG, viewFrame::ID_MENUITEM_READLOGS, "Read Logs...", false},
      {DIAG, viewFrame::ID_MENUITEM_READMEMBLOCKS, "Read Memory Blocks...", false},
      {DIAG, viewFrame::ID_MENUITEM_TESTHW, "Test HW...", false},
      {DIAG, viewFrame::ID_MENUITEM_MUTECORVANTA, "Mute Corvanta", true},
      {TOOLS, viewFrame::ID_MENUITEM_LOGGER, "Event Viewer...", true},
      {TOOLS, viewFrame::ID_MENUITEM_BRG_TABLE, "Bridge Table...", false},
      {TOOLS, viewFrame::ID_MENUITEM_TRAFFIC_GEN, "Traffic Generator...", false},
      {TOOLS, viewFrame::ID_MENUITEM_CHM, "Channel Monitor", false},
      {TOOLS, viewFrame::ID_MENUITEM_REGISTERMEAS, "Register Measure...", false},
      {TOOLS, viewFrame::ID_MENUITEM_UNREGISTERMEAS, "Unregister Measure...", false},
      {TOOLS, viewFrame::ID_MENUITEM_RECORD, "Start/Stop Measure Record...", false},
      {TOOLS, viewFrame::ID_MENUITEM_VIEWMEAS, "View Measure...", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_SNIFFER, "Sniffer", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_SNIFFER_ENABLE, "Enable...", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_SNIFFER_DISABLE, "Disable...", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE, "Authorize", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_UKE, "UKE", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_UKE_START, "Start", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_UKE_RANDOMIZE, "Randomize Key", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_DSL_INTERFERENCE, "DSL interference", false},
      {TOOLS, viewFrame::ID_MENUITEM_TOOLS_PATCH_K7C_BTN, "Patch K7C Buttons", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LOADFROMADAPTOR, "Adaptor", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LOADFROMTVK, "TVK file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG, "Paramconfig file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LOADFROMCASTELOR, "Binimg file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LOADFROMSCRIPT, "Script file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_SAVETO, "Save to", false},
      {CUSTOM, viewFrame::ID_MENUITEM_SAVETOADAPTOR, "Adaptor", false},
      {CUSTOM, viewFrame::ID_MENUITEM_SAVETOTVK, "TVK file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG, "Paramconfig file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_SAVETOCASTELOR, "Binimg file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_SAVETOSCRIPT, "Script file...", false},
      {CUSTOM, viewFrame::ID_MENUITEM_OUTPUTPOWER, "Output Power", false},
      {CUSTOM, viewFrame::ID_MENUITEM_AMAPK3, "Amplitude Map K3", false},
      {CUSTOM, viewFrame::ID_MENUITEM_AMAPK7, "Amplitude Map K7 family", false},
      {CUSTOM, viewFrame::ID_MENUITEM_DYN_NOTCH, "EN50561-1", false},
      {CUSTOM, viewFrame::ID_MENUITEM_IDLEMODE, "Power Saving/Standby", false},
      {CUSTOM, viewFrame::ID_MENUITEM_HARDWARESETTINGS, "Hardware Settings", false},
      {CUSTOM, viewFrame::ID_MENUITEM_FLOWCTRL, "Ethernet Settings", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LEDS_AND_BUTTONS, "LED and Buttons", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LED, "HVTK3A/HVTK7A", false},
      {CUSTOM, viewFrame::ID_MENUITEM_LED_PHY_EXT, "HVTE2", false},
      {CUSTOM, viewFrame::ID_MENUITEM_CAPS_MODES, "Capabilities/Modes", false},
      {CUSTOM, viewFrame::ID_MENUITEM_QOSCUSTOM, "QoS", false},
      {CUSTOM, viewFrame::ID_MENUITEM_IGMP, "IGMP", false},
      {CUSTOM, viewFrame::ID_MENUITEM_NNMv2, "Neighbor NW Isolation", false},
      {CUSTOM, viewFrame::ID_MENUITEM_WEAK_SISTER, "Weak Sister", false},
      {CUSTOM, viewFrame::ID_MENUITEM_USERMANID, "DPW/NPW/HFIDs", false},
      {CUSTOM, viewFrame::ID_MENUITEM_USERSETTINGS, "User Settings", false},
      {CUSTOM, viewFrame::ID_MENUITEM_TR69_MASTER, "TR069 Master", false},
      {SETTINGS, viewFrame::ID_MENUITEM_NETINTF, "Network Interfaces...", false},
      {SETTINGS, viewFrame::ID_MENUITEM_AUTHMODE, "Authentication Mode...", false},
      {HELP, viewFrame::ID_MENUITEM_HELP_CONTENTS, "Orvanto Configuration Tool Help", false},
      {HELP, viewFrame::ID_MENUITEM_ABOUT, "About ...", false},
      {POPUP, viewFrame::ID_POPMENUITEM_CHANGENICK, "Change Adapter Name...", false},
      {POPUP, viewFrame::ID_POPMENUITEM_CHANGENET, "Change Network...", false},
  };
  std::set<long> ids;
  for (const ItemCase& c : cases) {
    EXPECT_TRUE(ids.insert(c.id).second) << c.label << ": identifier used twice";
    wxMenu* menu = MenuByKind(frame_, c.menu);
    ASSERT_NE(menu, nullptr);
    wxMenuItem* item = menu->FindItem(static_cast<int>(c.id));
    ASSERT_NE(item, nullptr) << c.label;
    EXPECT_EQ(item->GetItemLabelText(), c.label);
    EXPECT_EQ(item->IsCheckable(), c.check) << c.label;
    EXPECT_TRUE(item->GetHelp().empty()) << c.label;
    // The menus off the bar are not found through the bar.
    const bool onBar = c.menu == ADAPTER || c.menu == CONFIG || c.menu == SETTINGS || c.menu == HELP;
    EXPECT_EQ(frame_->GetMenuBar()->FindItem(static_cast<int>(c.id)) != nullptr, onBar) << c.label;
  }
  // The identifiers bound without an item are carried by no menu at all.
  for (long id : {viewFrame::ID_MENUITEM_CHANGE_MAC, viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, viewFrame::ID_MENUITEM_SET_IP,
                  viewFrame::ID_MENUITEM_TR69, viewFrame::ID_MENUITEM_K4_SSL_CERT, viewFrame::ID_MENUITEM_K4_GEN_DOWN_FW_IMG,
                  viewFrame::ID_POPMENUITEM_UPGRADE, viewFrame::ID_POPMENUITEM_RESTART,
                  viewFrame::ID_POPMENUITEM_FACTORYRESET, viewFrame::ID_POPMENUITEM_CHANGE_DPW,
                  viewFrame::ID_POPMENUITEM_VIEWDPW, viewFrame::ID_POPMENUITEM_MUTE_PLC}) {
    EXPECT_TRUE(ids.insert(id).second);
    for (MenuOf m : {ADAPTER, CONFIG, SETTINGS, HELP, DIAG, TOOLS, CUSTOM, POPUP})
      EXPECT_EQ(MenuByKind(frame_, m)->FindItem(static_cast<int>(id)), nullptr);
  }
  EXPECT_EQ(frame_->GetPopupMenu()->GetMenuItemCount(), 2u);
}

TEST_F(FrameFixture, BarPagesStatusFieldsAndHelpersAsBuilt) {
  wxMenuBar* bar = frame_->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 4u);
  const char* const titles[] = {"Adapter", "Configuration", "Tool Settings", "Help"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bar->GetMenuLabelText(i), titles[i]);

  wxNotebook* book = frame_->GetNotebook();
  ASSERT_EQ(book->GetPageCount(), 3u);
  EXPECT_EQ(book->GetPageText(0), "Speed Rates");
  EXPECT_EQ(book->GetPageText(1), "Visible Nodes");
  EXPECT_EQ(book->GetPageText(2), "Version");
  EXPECT_EQ(frame_->GetVersionText()->GetValue(), "Versioning Information:");

  wxStatusBar* status = frame_->GetStatusBar();
  ASSERT_EQ(status->GetFieldsCount(), 2);
  EXPECT_EQ(status->GetStatusWidth(0), -1);
  EXPECT_EQ(status->GetStatusWidth(1), -2);
  EXPECT_EQ(frame_->GetMinSize(), frame_->GetSize());

  // Sixteen helpers on the one container, the external-PHY LED helper fourteenth.
  const auto& helpers = frame_->GetHelpers();
  ASSERT_EQ(helpers.size(), 16u);
  std::set<const IMyCustomHelper*> distinct(helpers.begin(), helpers.end());
  EXPECT_EQ(distinct.size(), 16u);
  for (size_t i = 0; i < helpers.size(); ++i) {
    EXPECT_EQ(helpers[i]->GetCustomParamContainer(), &frame_->GetContainer()) << i;
    EXPECT_EQ(dynamic_cast<ExtPhyLedHelper*>(helpers[i]) != nullptr, i == 13) << i;
  }
  EXPECT_NE(dynamic_cast<ButtonsHelper*>(helpers[0]), nullptr);
  EXPECT_NE(dynamic_cast<TR069MasterCFGHelper*>(helpers[12]), nullptr);
  EXPECT_NE(dynamic_cast<UserSettingsHelper*>(helpers[15]), nullptr);
  EXPECT_EQ(viewFrame::m_customSourceTypeLoaded, DATA_SOURCE_NONE);
  ASSERT_NE(frame_->GetViewMeas(), nullptr);
  EXPECT_FALSE(frame_->GetViewMeas()->IsShown());
}

TEST_F(FrameFixture, NoTickBeforeTheStartThenEveryPartMadeAndTheRegistrationWindowsHidden) {
  EXPECT_FALSE(frame_->GetTimer().IsRunning());
  EXPECT_EQ(frame_->GetTreeController(), nullptr);
  // A tick delivered before the start does nothing (no controller, no login).
  bridge_.localMac = MacText(1);
  Tick();
  EXPECT_TRUE(login_->logins.empty());
  EXPECT_EQ(frame_->GetMenuBar()->GetMenu(2)->GetMenuItemCount(), 2u);

  Start();
  EXPECT_TRUE(frame_->GetTimer().IsRunning());
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 500);
  EXPECT_NE(frame_->GetTreeController(), nullptr);
  ASSERT_NE(frame_->GetEventViewer(), nullptr);
  EXPECT_FALSE(frame_->GetEventViewer()->IsShown());
  for (wxWindow* w : {static_cast<wxWindow*>(frame_->GetRegisterMeasVyra()), static_cast<wxWindow*>(frame_->GetRegisterMeas()),
                      static_cast<wxWindow*>(frame_->GetUnregisterMeasVyra()),
                      static_cast<wxWindow*>(frame_->GetUnregisterMeas())}) {
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsShown());
    EXPECT_EQ(w->GetParent(), frame_);
  }
  // The handler is registered with the environment for the tree items, and "Tool Settings" holds
  // only "Network Interfaces...".
  AppEnv* env = AppEnv::GetInstance();
  EXPECT_EQ(env->GetMenuBarHandler(), MenuBarHandler::GetInstance());
  AppEnv::ReleaseInstance();
  wxMenu* settings = frame_->GetMenuBar()->GetMenu(2);
  ASSERT_EQ(settings->GetMenuItemCount(), 1u);
  EXPECT_EQ(settings->FindItemByPosition(0)->GetItemLabelText(), "Network Interfaces...");

  frame_->Dealloc();
  EXPECT_FALSE(frame_->GetTimer().IsRunning());
  EXPECT_EQ(MenuBarHandler::GetInstance(), nullptr);
  env = AppEnv::GetInstance();
  EXPECT_EQ(env->GetMenuBarHandler(), nullptr);
  AppEnv::ReleaseInstance();
}

// --- the editions ------------------------------------------------------------------------------------

// The frame of each edition, started over the scripted bridge: the default edition's bar is the four
// menus of the frame as specified; the full edition's puts the diagnostics, tools and customization
// menus between "Configuration" and "Tool Settings" and adds "Remote Management..." to the tools menu.
// Everything else is the same in both: the menus' items, the rules each menu's handler applies (known
// by its title, wherever the menu stands, and acting on their items wherever the bar holds them), the
// removal of "Authentication Mode...".
TEST(FrameEditions, FourMenusByDefaultSevenInTheFullEditionWithTheSameRules) {
  struct Edition {
    bool full;
    std::vector<std::string> titles;
  };
  const Edition editions[] = {
      {false, {"Adapter", "Configuration", "Tool Settings", "Help"}},
      {true, {"Adapter", "Configuration", "Diagnostics", "Tools", "Customization", "Tool Settings", "Help"}},
  };
  std::vector<std::vector<std::string>> offBarLabels;  // the three menus' items, per edition
  for (const Edition& e : editions) {
    SCOPED_TRACE(e.full ? "full edition" : "default edition");
    testsupport::ScratchDir dir;
    SettingsStore::SetPathsForTesting(dir.file("user.conf"), dir.file("machine.conf"));
    DeploymentManager::GetInstance()->SetFullMenusRequested(e.full);
    ScriptedBridge bridge;
    auto* frame = new viewFrame(nullptr, wxID_ANY);
    EXPECT_EQ(frame->HasFullMenus(), e.full);
    frame->AppEngineStarted(&bridge, std::unique_ptr<ITreeItemActionsHandler>(new ScriptedLogin));
    frame->GetTimer().Stop();

    wxMenuBar* bar = frame->GetMenuBar();
    std::vector<std::string> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(bar->GetMenuLabelText(i).ToStdString());
    EXPECT_EQ(titles, e.titles);
    EXPECT_EQ(bar->FindMenu("Diagnostics") != wxNOT_FOUND, e.full);
    if (e.full) {
      EXPECT_EQ(bar->GetMenu(2), frame->GetDiagnosticsMenu());
      EXPECT_EQ(bar->GetMenu(3), frame->GetToolsMenu());
      EXPECT_EQ(bar->GetMenu(4), frame->GetCustomisationMenu());
    }
    // "Remote Management..." in the tools menu of the full edition only, on the identifier whose
    // handler opens the remote-management window.
    wxMenuItem* remote = frame->GetToolsMenu()->FindItem(static_cast<int>(viewFrame::ID_MENUITEM_TR69));
    ASSERT_EQ(remote != nullptr, e.full);
    if (remote) { EXPECT_EQ(remote->GetItemLabelText(), "Remote Management..."); }

    // The rules of each menu by its title; the others have none.
    MenuBarHandler* handler = MenuBarHandler::GetInstance();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->Handlers().size(), e.titles.size());
    for (size_t i = 0; i < e.titles.size(); ++i) {
      const MenuHandler* h = handler->Handlers()[i].get();
      EXPECT_EQ(h->GetMenu(), bar->GetMenu(i)) << e.titles[i];
      EXPECT_EQ(dynamic_cast<const AdaptorMenuHandler*>(h) != nullptr, e.titles[i] == "Adapter") << e.titles[i];
      EXPECT_EQ(dynamic_cast<const ConfigurationMenuHandler*>(h) != nullptr, e.titles[i] == "Configuration") << e.titles[i];
      EXPECT_EQ(dynamic_cast<const SettingsMenuHandler*>(h) != nullptr, e.titles[i] == "Tool Settings") << e.titles[i];
    }
    wxMenu* settings = bar->GetMenu(bar->FindMenu("Tool Settings"));
    ASSERT_EQ(settings->GetMenuItemCount(), 1u);
    EXPECT_EQ(settings->FindItemByPosition(0)->GetItemLabelText(), "Network Interfaces...");
    // The rules of the adapter commands: with an authenticated adapter they are on, without it off.
    bridge.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "x", 0);
    frame->SetMenuItemsState(TREE_ITEM_AUTHENTICATED);
    EXPECT_TRUE(bar->IsEnabled(static_cast<int>(viewFrame::ID_MENUITEM_UPG)));
    EXPECT_TRUE(bar->IsEnabled(static_cast<int>(viewFrame::ID_MENUITEM_CHANGEHFID)));
    frame->SetMenuItemsState(TREE_ITEM_NONE);
    EXPECT_FALSE(bar->IsEnabled(static_cast<int>(viewFrame::ID_MENUITEM_UPG)));
    EXPECT_FALSE(bar->IsEnabled(static_cast<int>(viewFrame::ID_MENUITEM_CHANGEHFID)));
    // "Remote Management..." follows the Configuration rule wherever the edition puts it: off with a
    // K3 or K7 adapter that is no TR-069 slave, on with a slave or without an adapter. The default
    // edition's bar holds no such item, and the rule puts none there.
    bridge.chipKnown = true;
    const struct {
      uint32_t chipType;
      TreeItemType type;
      bool on;
    } remoteCases[] = {{3, TREE_ITEM_AUTHENTICATED, false},
                       {6, TREE_ITEM_AUTHENTICATED, true},
                       {8, TREE_ITEM_AUTHENTICATED, false},
                       {8, TREE_ITEM_NONE, true}};
    for (const auto& rc : remoteCases) {
      bridge.chip.chip_type = rc.chipType;
      frame->SetMenuItemsState(rc.type);
      if (remote)
        EXPECT_EQ(remote->IsEnabled(), rc.on) << "chip type " << rc.chipType << ", tree item " << rc.type;
      else
        EXPECT_EQ(bar->FindItem(static_cast<int>(viewFrame::ID_MENUITEM_TR69)), nullptr);
    }
    // "View Temperature" is reached through the bar only where its menu is on the bar.
    EXPECT_EQ(handler->GetMenuItem(IMenuBarHandler::MENU_ITEM_VIEW_TEMPERATURE) != nullptr, e.full);

    std::vector<std::string> labels;
    for (wxMenu* m : {frame->GetDiagnosticsMenu(), frame->GetToolsMenu(), frame->GetCustomisationMenu()})
      for (wxMenuItem* item : m->GetMenuItems())
        if (item->GetId() != viewFrame::ID_MENUITEM_TR69) labels.push_back(item->GetItemLabelText().ToStdString());
    offBarLabels.push_back(labels);

    frame->Dealloc();
    frame->Destroy();
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    DeploymentManager::GetInstance()->SetFullMenusRequested(false);
    SettingsStore::SetPathsForTesting("", "");
  }
  ASSERT_EQ(offBarLabels.size(), 2u);
  EXPECT_EQ(offBarLabels[0], offBarLabels[1]);
}

// The full edition chosen in the settings file rather than on the command line.
TEST(FrameEditions, TheSettingsValueTurnsTheFullMenusOn) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user.conf"), dir.file("machine.conf"));
  {
    std::ofstream(dir.file("user.conf")) << "FullMenus=1\n";
  }
  DeploymentManager::GetInstance()->SetFullMenusRequested(false);
  auto* frame = new viewFrame(nullptr, wxID_ANY);
  EXPECT_TRUE(frame->HasFullMenus());
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 7u);
  frame->Destroy();
  for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
  SettingsStore::SetPathsForTesting("", "");
}

// A user's choice of a menu item: the toolkit's own menu item is activated, which is what a click on it
// does; the toolkit then hands the selection to the menu, which passes it to the window it belongs to.
// A menu that is on no bar belongs to no window, so its items reach nothing this way.
void Choose(wxMenu* menu, long id) {
  wxMenuItem* item = menu->FindItem(static_cast<int>(id));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->IsEnabled()) << item->GetItemLabelText();
  using ActivateFn = void (*)(void*);
  static const auto activate = reinterpret_cast<ActivateFn>(dlsym(RTLD_DEFAULT, "gtk_menu_item_activate"));
  ASSERT_NE(activate, nullptr);
  ASSERT_NE(item->GetMenuItem(), nullptr);
  activate(item->GetMenuItem());
}

class FullEdition : public FrameFixture {
 protected:
  void SetUp() override {
    DeploymentManager::GetInstance()->SetFullMenusRequested(true);
    FrameFixture::SetUp();
  }
  void TearDown() override {
    FrameFixture::TearDown();
    DeploymentManager::GetInstance()->SetFullMenusRequested(false);
  }
};

TEST_F(FullEdition, AMenuChosenOnTheBarOpensAParameterWindowAndADiagnosticsWindow) {
  Start();
  frame_->GetTimer().Stop();
  frame_->Show();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  struct Case {
    const char* what;
    wxMenu* menu;
    long id;
    std::function<bool(wxWindow*)> isWindow;
  };
  const Case cases[] = {
      {"Customization > Hardware Settings", frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_HARDWARESETTINGS,
       [](wxWindow* w) { return dynamic_cast<HardwareSettingsWnd*>(w) != nullptr; }},
      {"Diagnostics > Test HW...", frame_->GetDiagnosticsMenu(), viewFrame::ID_MENUITEM_TESTHW,
       [](wxWindow* w) { return dynamic_cast<TestHWWnd*>(w) != nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string title;
    bool seen = false;
    // The window runs its own modal loop inside the selection; it is looked at and closed from there.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* window = dynamic_cast<wxModalWindow*>(w);
        if (!window || !c.isWindow(w) || !window->IsModal() || !window->IsShown()) continue;
        poll.Stop();
        title = window->GetTitle().ToStdString();
        testsupport::WaitForPainted(window, c.what);
        seen = true;
        window->EndModal(wxID_CANCEL);
        return;
      }
      if (std::chrono::steady_clock::now() > deadline) poll.Stop();
    });
    poll.Start(20);
    Choose(c.menu, c.id);
    poll.Stop();
    EXPECT_TRUE(seen) << "no window opened";
    EXPECT_FALSE(title.empty());
  }
}

// The same choice in the default edition, whose diagnostics and customization menus are on no bar,
// reaches nothing: the frame opens no window.
TEST_F(FrameFixture, TheMenusOffTheBarReachNothing) {
  Start();
  frame_->GetTimer().Stop();
  frame_->Show();
  bool opened = false;
  wxTimer poll;
  poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* window = dynamic_cast<wxModalWindow*>(w))
        if (window->IsModal()) {
          opened = true;
          window->EndModal(wxID_CANCEL);
        }
  });
  poll.Start(20);
  Choose(frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_HARDWARESETTINGS);
  Choose(frame_->GetDiagnosticsMenu(), viewFrame::ID_MENUITEM_TESTHW);
  for (int i = 0; i < 10; ++i) wxTheApp->Yield(true);
  poll.Stop();
  EXPECT_FALSE(opened);
}

TEST(FrameClassInfo, RegisteredUnderItsNameWithADefaultCreator) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user.conf"), dir.file("machine.conf"));
  wxClassInfo* info = wxClassInfo::FindClass("viewFrame");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(wxString(info->GetBaseClassName1()), "wxFrame");
  auto* frame = dynamic_cast<viewFrame*>(info->CreateObject());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetParent(), nullptr);
  EXPECT_EQ(frame->GetTitle(), "Orvanto Configuration Tool v1.0");
  frame->Dealloc();
  frame->Destroy();
  wxTheApp->ProcessIdle();
  SettingsStore::SetPathsForTesting("", "");
}

// --- the timer -------------------------------------------------------------------------------------

TEST_F(FrameFixture, CancelledPromptSlowsTheTimerUntilATickWithoutOneAndClosingStopsTicks) {
  bridge_.localMac = MacText(1);
  bridge_.all = {Station(1), Station(2)};
  login_->onLogin = [](const std::string&) { return 4; };  // the user cancels the password prompt
  Start();
  Tick();
  ASSERT_EQ(login_->logins.size(), 1u);
  EXPECT_TRUE(viewFrame::LastAuthCancelledByUser());
  EXPECT_TRUE(frame_->GetTimer().IsRunning());
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 10000);
  Tick();  // cancelled again: stays slow
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 10000);

  // The next login succeeds: back to 500 ms, and the information area shows the adapter.
  login_->onLogin = [this](const std::string& mac) {
    if (mac == MacText(1)) bridge_.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "Kitchen", 90061);
    return 1;
  };
  Tick();
  EXPECT_FALSE(viewFrame::LastAuthCancelledByUser());
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 500);
  EXPECT_EQ(frame_->GetMenuItemsState(), TREE_ITEM_AUTHENTICATED);
  EXPECT_EQ(frame_->GetNicknameCtrl()->GetValue(), "Kitchen");
  EXPECT_EQ(frame_->GetMacLabel()->GetLabel(), MacText(1));
  EXPECT_EQ(frame_->GetUptimeLabel()->GetLabel(), "1 day(s) 01:01:01");

  // Logged out: kind 1 and the area empty again.
  bridge_.LogOut();
  login_->onLogin = [](const std::string&) { return 3; };
  Tick();
  EXPECT_EQ(frame_->GetMenuItemsState(), TREE_ITEM_OTHER);
  EXPECT_TRUE(frame_->GetNicknameCtrl()->GetValue().empty());
  EXPECT_TRUE(frame_->GetMacLabel()->GetLabel().empty());
  EXPECT_TRUE(frame_->GetUptimeLabel()->GetLabel().empty());
  EXPECT_EQ(frame_->GetVisibleNodesGrid()->GetNumberRows(), 0);

  // Once closing, a tick does nothing: no login, no change of the menus.
  const size_t logins = allLogins_.size();
  frame_->Dealloc();
  Tick();
  EXPECT_EQ(allLogins_.size(), logins);
  EXPECT_EQ(frame_->GetMenuItemsState(), TREE_ITEM_OTHER);
}

TEST(FrameUptime, DaysHoursMinutesSeconds) {
  struct Case {
    uint32_t seconds;
    const char* text;
  };
  for (const Case& c : {Case{90061, "1 day(s) 01:01:01"}, Case{0, "0 day(s) 00:00:00"}, Case{86399, "0 day(s) 23:59:59"},
                        Case{86400, "1 day(s) 00:00:00"}, Case{0xFFFFFFFFu, "49710 day(s) 06:28:15"}})
    EXPECT_EQ(viewFrame::UptimeText(c.seconds), c.text) << c.seconds;
}

// --- the network tree --------------------------------------------------------------------------------

class FrameTree : public FrameFixture {
 protected:
  // Adapter 1 authenticated, adapter 2 beside it in the tree.
  void StartWithTwoAdapters() {
    bridge_.localMac = MacText(1);
    bridge_.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "One", 5);
    bridge_.all = {Station(1, "One"), Station(2, "Two")};
    bridge_.all[0].authenticated = true;
    login_->onLogin = [this](const std::string& mac) {
      bridge_.SetStation(static_cast<uint8_t>(mac.back() - '0'), engine_app::L2_CONFIG_PROTOCOL_V2, "x", 5);
      return 1;
    };
    Start();
    frame_->GetTimer().Stop();  // the test delivers the ticks
    Tick();
    ASSERT_TRUE(NodeOf(MacText(1)).IsOk());
    ASSERT_TRUE(NodeOf(MacText(2)).IsOk());
    login_->logins.clear();
  }
  // Loads the container with parameters read from an adapter and changes one of them.
  void LoadFromAdapterAndModify() {
    CustomParamContainer& box = frame_->GetContainer();
    bridge_.chipLineKnown = true;  // the container reads the image by the adapter's chip line
    bridge_.chipLine = engine_app::CHIP_LINE_K7;
    engine_app::tS_ChipInfo chip;
    chip.chip_line = engine_app::CHIP_LINE_K7;
    chip.chip_type = 8;
    const std::vector<uint8_t> image = customtest::Image(FLASH_TYPE_K7_PARAMCONFIG);
    ASSERT_TRUE(box.Load(DATA_SOURCE_ADAPTER, image.data(), static_cast<uint32_t>(image.size()), chip));
    ASSERT_TRUE(box.AddParam(board_options));
    uint8_t value = 0;
    ASSERT_TRUE(box.GetParamValue(board_options, value));
    ASSERT_TRUE(box.SetParamValue(board_options, static_cast<uint8_t>(value ^ 0x10)));
    ASSERT_EQ(box.GetNumParamsModified(), 1);
  }
};

// The rate list the station database's refresh leaves in the authenticated station.
class RatedStation : public frametest::QuietStatusHandler {
 public:
  void SetRates(std::list<engine_app::tS_VisibleStation> rates) { SetPHYRates(std::move(rates)); }
};

// The windows of the frame painted while it lives, by class.
class PaintCounter : public wxEventFilter {
 public:
  explicit PaintCounter(wxWindow* top) : m_top(top) { wxEvtHandler::AddFilter(this); }
  ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_PAINT) return Event_Skip;
    auto* w = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (w && (w == m_top || m_top->IsDescendant(w))) {
      ++painted[std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str())];
      windows.insert(w);
    }
    return Event_Skip;
  }
  bool PaintedWithin(wxWindow* parent) const {
    for (wxWindow* w : windows)
      if (w == parent || parent->IsDescendant(w)) return true;
    return false;
  }
  std::map<std::string, int> painted;
  std::set<wxWindow*> windows;

 private:
  wxWindow* m_top;
};

// Ticks come twice a second for as long as the program runs: over a network where nothing changed
// they redraw nothing (the tree and the rate grids were redrawn at every tick); a changed rate redraws
// its grid.
TEST_F(FrameTree, ATickOverAnUnchangedNetworkRedrawsNothing) {
  bridge_.localMac = MacText(1);
  auto* rated = new RatedStation;
  bridge_.SetStation(1, engine_app::L2_CONFIG_PROTOCOL_V2, "One", 5, rated);
  std::list<engine_app::tS_VisibleStation> rates;
  bridge_.all = {Station(1, "One")};
  bridge_.all[0].authenticated = true;
  for (uint8_t n = 2; n <= 12; ++n) {
    bridge_.all.push_back(Station(n, "Adapter " + std::to_string(n)));
    engine_app::tS_VisibleStation v;
    v.mac = MacText(n);
    v.hfid = "Adapter " + std::to_string(n);
    v.source = 2;
    v.alive = true;
    v.first.rate = 800 + n;
    v.second.rate = 700 + n;
    rates.push_back(v);
  }
  rated->SetRates(rates);
  bridge_.chipLineKnown = true;  // a K3 adapter: the rates shown as they come
  bridge_.chipLine = engine_app::CHIP_LINE_OLDER_1;
  engine_app::MIBManager::GetInstance();  // the database the pages complete their rows from
  Start();
  frame_->GetTimer().Stop();  // the test delivers the ticks
  frame_->Show();
  // The toolkit draws what is due in one go: once a window redrawn on purpose has been drawn, so has
  // everything a tick made due.
  wxStatusBar* sentinel = frame_->GetStatusBar();
  ASSERT_NE(sentinel, nullptr);
  auto tickAndDraw = [&](PaintCounter& counter) {
    Tick();
    sentinel->Refresh();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!counter.PaintedWithin(sentinel) && std::chrono::steady_clock::now() < until) wxTheApp->Yield(true);
    ASSERT_TRUE(counter.PaintedWithin(sentinel)) << "the frame was never drawn";
  };
  {
    PaintCounter counter(frame_);
    tickAndDraw(counter);  // the first fills the tree and the pages
  }
  // A window just shown may be drawn whole a few more times while it settles on the display.
  auto drawnAlone = [&] {
    PaintCounter counter(frame_);
    sentinel->Refresh();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!counter.PaintedWithin(sentinel) && std::chrono::steady_clock::now() < until) wxTheApp->Yield(true);
    return counter.PaintedWithin(sentinel) && !counter.PaintedWithin(frame_->GetNetworksTree()) &&
           !counter.PaintedWithin(frame_->GetSpeedRatesGrid());
  };
  const auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!drawnAlone() && std::chrono::steady_clock::now() < settled) {
  }
  ASSERT_TRUE(drawnAlone()) << "the frame never settled on the display";
  ASSERT_EQ(frame_->GetSpeedRatesGrid()->GetNumberRows(), 11);
  ASSERT_EQ(frame_->GetVisibleNodesGrid()->GetNumberRows(), 11);
  for (int i = 0; i < 3; ++i) {
    PaintCounter counter(frame_);
    tickAndDraw(counter);
    EXPECT_FALSE(counter.PaintedWithin(frame_->GetNetworksTree())) << "tick " << i;
    EXPECT_FALSE(counter.PaintedWithin(frame_->GetSpeedRatesGrid())) << "tick " << i;
    EXPECT_FALSE(counter.PaintedWithin(frame_->GetVisibleNodesGrid())) << "tick " << i;
  }
  rates.front().first.rate = 500;
  rated->SetRates(rates);
  {
    PaintCounter counter(frame_);
    tickAndDraw(counter);
    EXPECT_EQ(frame_->GetSpeedRatesGrid()->GetCellValue(0, 2), "70.2 % / 50.0 %");
    if (frame_->GetSpeedRatesGrid()->IsShownOnScreen()) {
      EXPECT_TRUE(counter.PaintedWithin(frame_->GetSpeedRatesGrid())) << "the changed rate is drawn";
    }
    EXPECT_FALSE(counter.PaintedWithin(frame_->GetNetworksTree()));
  }
  frame_->Hide();
  engine_app::MIBManager::Destroy();
}

TEST_F(FrameTree, RightClickOpensThePopupOnlyOnTheAuthenticatedAdapter) {
  StartWithTwoAdapters();
  int shown = 0;
  frame_->SetPopupShowerForTesting([&](wxMenu* menu) {
    EXPECT_EQ(menu, frame_->GetPopupMenu());
    ++shown;
  });
  SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, frame_->GetNetworksTree()->GetRootItem());
  SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, wxTreeItemId());
  SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, NodeOf(MacText(2)));
  EXPECT_EQ(shown, 0);
  SendTreeEvent(wxEVT_TREE_ITEM_RIGHT_CLICK, NodeOf(MacText(1)));
  EXPECT_EQ(shown, 1);
  ASSERT_NE(frame_->GetPopupItem(), nullptr);
  EXPECT_EQ(frame_->GetPopupItem()->GetMACAddr(), MacText(1));
  EXPECT_EQ(frame_->GetMenuItemsState(), TREE_ITEM_AUTHENTICATED);
  EXPECT_TRUE(frame_->GetPopupMenu()->FindItem(static_cast<int>(viewFrame::ID_POPMENUITEM_CHANGENICK))->IsEnabled());
}

TEST_F(FrameTree, ChoosingTheAuthenticatedAdapterAgainDoesNothing) {
  StartWithTwoAdapters();
  frame_->GetTimer().Start(777);
  testsupport::DialogRecorder dialogs;
  SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(1)));
  EXPECT_TRUE(login_->logins.empty());
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 777);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrameTree, ModifiedAdapterParametersAskBeforeAnotherAdapterAndNoChangesNothing) {
  StartWithTwoAdapters();
  LoadFromAdapterAndModify();
  {
    testsupport::DialogRecorder dialogs;
    dialogs.answer = wxID_NO;
    SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(2)));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Network change");
    EXPECT_EQ(dialogs.shown[0].message, "Unsaved customization modifications will be lost.\n\nDo you want to continue?");
    EXPECT_TRUE(login_->logins.empty());
    EXPECT_EQ(frame_->GetContainer().GetSource(), DATA_SOURCE_ADAPTER);
    EXPECT_EQ(frame_->GetContainer().GetNumParamsModified(), 1);
    EXPECT_EQ(bridge_.authMac, MacText(1));
  }
  {
    // Yes: the login to the other adapter, then the container emptied and the field cleared.
    frame_->GetStatusBar()->SetStatusText("Adaptor", 1);
    testsupport::DialogRecorder dialogs;
    dialogs.answer = wxID_YES;
    SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(2)));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(login_->logins, std::vector<std::string>{MacText(2)});
    EXPECT_EQ(frame_->GetContainer().GetSource(), DATA_SOURCE_NONE);
    EXPECT_FALSE(frame_->GetContainer().IsInit());
    EXPECT_EQ(viewFrame::m_customSourceTypeLoaded, DATA_SOURCE_NONE);
    EXPECT_TRUE(frame_->GetStatusBar()->GetStatusText(1).empty());
    EXPECT_TRUE(frame_->GetTimer().IsRunning());
    EXPECT_EQ(frame_->GetTimer().GetInterval(), 500);
  }
}

// The user clicks "Re-Register All" in the unregister window, shown and drawn first.
void ClickReRegisterAll(CHMUnregisterMeasVyra* window) {
  window->Show(true);
  testsupport::WaitForPainted(window, "the unregister window");
  wxWindow* button = window->FindWindow(CHMUnregisterMeasVyra::ID_BUTTON3);
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(CHMUnregisterMeasVyra::ID_BUTTON3));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// The device-password prompt as the main-frame owner registers it.
bool DevicePasswordPrompt(void*, std::string& out) {
  wxString entered;
  if (!common_ui::TextEntryDlg("Please enter the password", "Device Password", wxEmptyString, entered)) return false;
  if (entered.empty()) return false;
  out = utils::tostdString(entered);
  return true;
}

// The login helper's engine and bridge for one test: every password refused.
struct RefusedPasswords {
  explicit RefusedPasswords(IEngineWrapper* bridge) {
    engine.login = [](const uint8_t (&)[6], const std::string&) { return 2; };
    SetDeviceEngineForTesting(&engine);
    SetTreeEngineWrapperForTesting(bridge);
  }
  ~RefusedPasswords() {
    SetDeviceEngineForTesting(nullptr);
    SetTreeEngineWrapperForTesting(nullptr);
  }
  treetest::ScriptedEngine engine;
};

// What the user cancels or closes is no failure: Cancel at the password prompt of a version-1 adapter
// (through the real login helper, which tries the passwords it knows first) shows no box and leaves the
// adapter logged in to, and the event viewer hidden by Escape leaves the "Event Viewer..." item
// unchecked, so that one choice shows it again.
TEST_F(FrameTree, ACancelledPromptSaysNothingAndTheHiddenViewerUnchecksItsItem) {
  StartWithTwoAdapters();
  bridge_.all[1].mmv = engine_app::L2_CONFIG_PROTOCOL_V1;
  RefusedPasswords refused(&bridge_);
  AuthHelper::GetInstance()->setPasswordPrompt(&DevicePasswordPrompt, nullptr);
  login_->onLogin = [](const std::string& mac) { return AuthHelper::GetInstance()->Authenticate(mac); };
  testsupport::DialogRecorder dialogs;
  dialogs.answer = wxID_CANCEL;
  SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(2)));
  EXPECT_EQ(login_->logins, std::vector<std::string>{MacText(2)});
  EXPECT_FALSE(refused.engine.logins.empty());  // the known passwords went first
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "Device Password");
  EXPECT_EQ(bridge_.authMac, MacText(1));
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 500);
  dialogs.shown.clear();
  dialogs.answer = wxID_OK;

  wxMenu* tools = frame_->GetToolsMenu();
  tools->Check(static_cast<int>(viewFrame::ID_MENUITEM_LOGGER), true);
  wxCommandEvent choose(wxEVT_MENU, static_cast<int>(viewFrame::ID_MENUITEM_LOGGER));
  choose.SetInt(1);
  frame_->GetEventHandler()->ProcessEvent(choose);
  Log* viewer = Log::GetInstance();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->IsShown());
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(viewer->GetGrid());
  viewer->GetGrid()->GetEventHandler()->ProcessEvent(escape);
  EXPECT_FALSE(viewer->IsShown());
  EXPECT_FALSE(tools->IsChecked(static_cast<int>(viewFrame::ID_MENUITEM_LOGGER)));
  tools->Check(static_cast<int>(viewFrame::ID_MENUITEM_LOGGER), true);
  frame_->GetEventHandler()->ProcessEvent(choose);
  EXPECT_TRUE(viewer->IsShown());
  EXPECT_TRUE(dialogs.shown.empty());
}

// The logins of the frame's windows to a version-1 adapter that answers a password only once the
// windows have repainted a score of times since it was asked (or after half a minute: a login that holds
// the GUI thread gets its answer only then) and refuses it; the prompt comes right after the fixed
// phrase, and the user cancels it.
// Whichever window starts the login, the windows repaint all through every wait for the adapter (a
// login that waits on the GUI thread holds them for the whole wait, and the adapter answers it for want
// of repaints), the prompt shows once for the adapter however many rows of a run name it, and nothing
// else is said.
TEST_F(FrameTree, AVersion1LoginRepaintsThroughItsWaitsAndOneCancelIsFinal) {
  StartWithTwoAdapters();
  bridge_.all[1].mmv = engine_app::L2_CONFIG_PROTOCOL_V1;
  SettingsStore(utils::towxString(AppEnv::GetAppName()), AppEnv::GetVendorName()).Write("guess_level", 3L);
  RefusedPasswords refused(&bridge_);
  std::mutex lock;
  std::condition_variable repainted;
  size_t repaints = 0;       // on the GUI thread, under lock
  std::vector<bool> waits;  // each password's wait for the adapter: ended by the windows' repaints
  refused.engine.login = [&](const uint8_t (&)[6], const std::string&) {
    std::unique_lock<std::mutex> hold(lock);
    const size_t before = repaints;
    waits.push_back(repainted.wait_for(hold, std::chrono::seconds(30), [&] { return repaints >= before + 20; }));
    return 2;
  };
  int ticking = 0;  // repaints while the frame's timer ran: a tick could have logged in elsewhere
  BusyWait::SetPumpObserverForTesting([&] {
    if (frame_->GetTimer().IsRunning()) ++ticking;
    {
      std::lock_guard<std::mutex> hold(lock);
      ++repaints;
    }
    repainted.notify_all();
  });
  AuthHelper::GetInstance()->setPasswordPrompt(&DevicePasswordPrompt, nullptr);
  login_->onLogin = [](const std::string& mac) { return AuthHelper::GetInstance()->Authenticate(mac); };
  const unsigned char v1[6] = {0x02, 0x5e, 0x00, 0x00, 0x00, 0x02};

  struct Case {
    const char* name;
    std::function<void()> start;
  };
  const Case cases[] = {
      {"chosen in the tree", [&] { SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(2))); }},
      {"the Traffic Generator's peer",
       [&] {
         TrafficGenWnd window(frame_, wxID_ANY);
         EXPECT_FALSE(window.ConnectToNode(v1));
       }},
      {"two of its registrations re-registered from the unregister window",
       [&] {
         vyratest::ScriptedVyraActions station;
         station.authMac = {0x02, 0x5e, 0x00, 0x00, 0x00, 0x01};
         MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
         std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> listed;
         for (chmon::ChannelMeasureType type : {chmon::SNR_MEASURE, chmon::FFT_MEASURE}) {
           MeasHandlerVyra::tS_MeasVyraRegistered r = vyratest::StationRegistration(type, MacText(1));
           r.targetMac = MacText(2);
           manager->Register(r);
           ASSERT_NE(r.viewer, nullptr);
           r.viewer->Hide();  // not looked at here
           listed.push_back(r);
         }
         // The user clicks in a window already drawn.
         CHMUnregisterMeasVyra* window = frame_->GetUnregisterMeasVyra();
         ClickReRegisterAll(window);
         window->Hide();
         for (const MeasHandlerVyra::tS_MeasVyraRegistered& r : listed) manager->UnRegister(r);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    waits.clear();
    ticking = 0;
    frame_->GetTimer().Start(3600000);  // running, as in the program; never due within the case
    testsupport::DialogRecorder dialogs;
    dialogs.answer = wxID_CANCEL;
    c.start();
    frame_->GetTimer().Stop();
    EXPECT_EQ(ticking, 0) << "repaints in a login wait with the frame's timer running";
    EXPECT_EQ(dialogs.shown.size(), 1u) << "one prompt, and no other box";
    if (!dialogs.shown.empty()) {
      EXPECT_EQ(dialogs.shown[0].caption, "Device Password");
    }
    EXPECT_EQ(bridge_.authMac, MacText(1));
    EXPECT_EQ(waits.size(), 1u) << "the fixed phrase, once";
    for (bool byRepaints : waits)
      EXPECT_TRUE(byRepaints) << "the windows did not repaint a score of times in a wait for the adapter";
  }
  BusyWait::SetPumpObserverForTesting(nullptr);
}

// The device-password prompt shown for real, as the user sees it (its dialog runs a loop of its own:
// windows destroyed meanwhile are deleted there), and answered once it is on the screen: with `typed`,
// or Cancel when that is empty. Every other box is kept and answered OK without showing, but for the
// first one that begins with `showBox`: it is shown for real (OpenBox) and left for the test to answer.
class PromptsOnScreen : public wxModalDialogHook {
 public:
  explicit PromptsOnScreen(std::string typed) : m_typed(std::move(typed)) {
    Register();
    m_answerer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (!m_open || !m_open->IsShownOnScreen()) return;
      wxTextEntryDialog* prompt = m_open;
      m_open = nullptr;
      if (m_typed.empty()) {
        prompt->EndModal(wxID_CANCEL);
        return;
      }
      prompt->SetValue(wxString::FromUTF8(m_typed.c_str()));
      prompt->EndModal(wxID_OK);
    });
    m_answerer.Start(10);
  }
  ~PromptsOnScreen() override {
    m_answerer.Stop();
    Unregister();
  }
  std::vector<std::string> prompts, boxes;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
      prompts.push_back(entry->GetTitle().ToStdString());
      m_open = entry;
      return wxID_NONE;
    }
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    boxes.push_back(box ? box->GetMessage().ToStdString() : dialog->GetTitle().ToStdString());
    if (!showBox.empty() && boxes.back().rfind(showBox, 0) == 0) {
      showBox.clear();
      m_box = dialog;
      return wxID_NONE;
    }
    return wxID_OK;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == m_open) m_open = nullptr;
    if (dialog == m_box) m_box = nullptr;
  }

 public:
  std::string showBox;
  // The box shown for real while it runs, else null.
  wxDialog* OpenBox() const { return m_box; }

 private:
  std::string m_typed;
  wxTextEntryDialog* m_open = nullptr;
  wxDialog* m_box = nullptr;
  wxTimer m_answerer;
};

// Counts the ticks of a timer, as its event reaches the GUI thread.
class TimerTicks : public wxEventFilter {
 public:
  explicit TimerTicks(const wxTimer& timer) : m_timer(&timer) { wxEvtHandler::AddFilter(this); }
  ~TimerTicks() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_TIMER && &static_cast<wxTimerEvent&>(event).GetTimer() == m_timer) ++ticks;
    return Event_Skip;
  }
  int ticks = 0;

 private:
  const wxTimer* m_timer;
};

// The windows a close event reached, in order.
class CloseEvents : public wxEventFilter {
 public:
  CloseEvents() { wxEvtHandler::AddFilter(this); }
  ~CloseEvents() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_CLOSE_WINDOW) reached.push_back(event.GetEventObject());
    return Event_Skip;
  }
  bool Reached(const wxObject* window) const {
    return std::find(reached.begin(), reached.end(), window) != reached.end();
  }
  std::vector<wxObject*> reached;
};

// A window manager's close (the close button of a title bar, Alt+F4: the request sent through the X
// server) that comes while a login to a version-1 adapter waits for the adapter is never handled under
// the wait. The adapter refuses every password; the prompt comes right after the fixed phrase, shown for
// real. The busy window refuses the close before and after the prompt: it stays until its wait ends. The
// Traffic Generator closed during its login ends the login as a Cancel of the prompt does (no prompt, no
// box) and closes once the login is over. The main frame closed during a login that has no busy window
// (the unregister window's "Re-register all") stays whole until the login has ended, then closes in
// order. A few repaints after the close was handled, still inside the wait, the window asked to close
// is looked at; the adapter answers only then (at most ten seconds later). A login that fails shows its
// box while the code that waited is still running under it: the close put off is not carried out inside
// that box, also once a timer has run a wait of its own there (as the frame's timer logs in to an
// adapter when none is logged in), but once that code has returned. The main frame's rows come last:
// each ends the frame (the next one starts it again).
TEST_F(FrameTree, AWindowManagersCloseDuringALoginIsNeverHandledUnderIt) {
  // The frame, shown; again for a row after one that ended it.
  const auto startFrame = [this] {
    if (!frame_) {
      frame_ = new viewFrame(nullptr, wxID_ANY);
      login_ = new SinkLogin(&allLogins_);
      started_ = false;
    }
    StartWithTwoAdapters();
    bridge_.all[1].mmv = engine_app::L2_CONFIG_PROTOCOL_V1;
    login_->onLogin = [](const std::string& mac) { return AuthHelper::GetInstance()->Authenticate(mac); };
    // The login helper goes with the frame that ended: the new one is given the prompt again.
    AuthHelper::GetInstance()->setPasswordPrompt(&DevicePasswordPrompt, nullptr);
    frame_->Show();
    testsupport::WaitForPainted(frame_, "the main frame");
  };
  startFrame();
  SettingsStore(utils::towxString(AppEnv::GetAppName()), AppEnv::GetVendorName()).Write("guess_level", 3L);
  RefusedPasswords refused(&bridge_);

  // What the GUI thread found once the close had been handled, the wait still running.
  struct Seen {
    bool taken = false;
    std::string why;         // the close could not be asked for, or never reached the window
    bool gone = false;       // the window asked to close was deleted
    bool shown = false;      // ... is still shown
    bool doomed = false;     // ... is to be deleted
    bool busyShown = false;  // a busy window is shown
  };
  std::mutex lock;
  std::condition_variable taken;
  int logins = 0, closeAt = 0;  // under lock; the password (1 the fixed phrase) whose wait the close comes in
  bool closeNow = false, asked = false;
  int repaintsAfter = 0;
  Seen seen;
  wxWeakRef<wxWindow> closed;
  std::function<wxWindow*()> toClose;
  CloseEvents closes;
  refused.engine.login = [&](const uint8_t (&)[6], const std::string&) {
    std::unique_lock<std::mutex> hold(lock);
    if (++logins == closeAt) {
      closeNow = true;
      if (!taken.wait_for(hold, std::chrono::seconds(10), [&] { return seen.taken; }))
        seen.why = "the close never reached the window within the wait";
    }
    return 2;
  };
  BusyWait::SetPumpObserverForTesting([&] {
    std::lock_guard<std::mutex> hold(lock);
    if (!closeNow || seen.taken) return;
    if (!asked) {
      asked = true;
      closed = toClose();
      if (!testsupport::AskToClose(closed, &seen.why)) {
        seen.taken = true;
        taken.notify_all();
      }
      return;
    }
    if (closed && !closes.Reached(closed)) return;
    if (++repaintsAfter < 3) return;
    seen.gone = !closed;
    seen.shown = closed && closed->IsShown();
    seen.doomed = closed && wxTheApp->IsScheduledForDestruction(closed);
    wxWindow* busy = BusyWait::WindowForTesting();
    seen.busyShown = busy && busy->IsShown();
    seen.taken = true;
    taken.notify_all();
  });

  // The prompts the user's action showed (its logins'), counted when the action ends.
  PromptsOnScreen* prompting = nullptr;
  size_t actionPrompts = 0;
  struct Row {
    const char* name;
    int closeAt;
    const char* typed;  // the prompt's answer (empty: Cancel)
    std::function<wxWindow*()> closed;
    std::function<void()> run;  // the user's action, and what follows until its end
    size_t prompts;
    bool busy;               // the login has a busy window
    std::string box = "";    // the box that the failed login shows, besides "Cannot connect to the Adaptor"
  };
  const std::string two = MacText(2);
  const Row rows[] = {
      {"the busy window before the prompt", 1, "", [] { return BusyWait::WindowForTesting(); },
       [&] { SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(two)); }, 1, true},
      {"the busy window after the prompt", 2, "typed", [] { return BusyWait::WindowForTesting(); },
       [&] { SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(two)); }, 1, true},
      {"the Traffic Generator during its login", 1, "",
       [] {
         for (wxWindow* w : wxTopLevelWindows)
           if (dynamic_cast<TrafficGenWnd*>(w)) return w;
         return static_cast<wxWindow*>(nullptr);
       },
       [&] {
         TrafficGenWnd window(frame_, wxID_ANY);
         auto* peers = dynamic_cast<wxComboBox*>(window.FindWindow(TrafficGenWnd::ID_COMBOBOX_PEER_NODES));
         auto* maxSpeed = dynamic_cast<wxCheckBox*>(window.FindWindow(TrafficGenWnd::ID_CHECKBOX_MAX_SPEED));
         ASSERT_TRUE(peers && maxSpeed);
         peers->Enable();
         peers->Append(wxString(two));
         peers->SetSelection(0);
         maxSpeed->SetValue(true);
         window.CallAfter([&window] {
           wxCommandEvent start(wxEVT_BUTTON, static_cast<int>(TrafficGenWnd::ID_BUTTON_START));
           start.SetEventObject(window.FindWindow(TrafficGenWnd::ID_BUTTON_START));
           window.GetEventHandler()->ProcessEvent(start);
         });
         testsupport::ModalBound bound("the Traffic Generator closed during its login");
         window.ShowModal();
         EXPECT_FALSE(window.IsShown()) << "the Traffic Generator did not close";
       },
       0, false},
      {"the main frame during a login with no busy window", 1, "", [this] { return frame_; },
       [&] {
         vyratest::ScriptedVyraActions station;
         station.authMac = {0x02, 0x5e, 0x00, 0x00, 0x00, 0x01};
         MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
         for (chmon::ChannelMeasureType type : {chmon::SNR_MEASURE, chmon::FFT_MEASURE}) {
           MeasHandlerVyra::tS_MeasVyraRegistered r = vyratest::StationRegistration(type, MacText(1));
           r.targetMac = two;
           manager->Register(r);
           ASSERT_NE(r.viewer, nullptr);
           r.viewer->Hide();  // not looked at here
         }
         CHMUnregisterMeasVyra* window = frame_->GetUnregisterMeasVyra();
         ClickReRegisterAll(window);
         actionPrompts = prompting->prompts.size();
         // The close asked for meanwhile is carried out now, in order (withdrawing the registrations
         // from their adapter asks for its password again).
         wxWeakRef<wxWindow> frame(frame_);
         EXPECT_TRUE(testsupport::RunGuiUntil([&] { return !frame; }, std::chrono::seconds(30)))
             << "the main frame did not close once the login had ended";
         if (!frame) frame_ = nullptr;
       },
       1, false},
      {"the main frame during a login that fails, with a timer's wait in its box", 1, "typed",
       [this] { return frame_; },
       [&] {
         startFrame();  // the row before ended it
         vyratest::ScriptedVyraActions station;
         station.authMac = {0x02, 0x5e, 0x00, 0x00, 0x00, 0x01};
         MeasHandlerVyra::tS_MeasVyraRegistered r = vyratest::StationRegistration(chmon::SNR_MEASURE, MacText(1));
         r.targetMac = two;
         MeasHandlerVyra::GetInstance()->Register(r);
         ASSERT_NE(r.viewer, nullptr);
         r.viewer->Hide();  // not looked at here
         const std::string box = "Could not authenticate " + two;
         prompting->showBox = box;
         // The box of the failed login stays open: a timer waits inside it, then, once the close put off
         // has been looked at again twice since, the frame is looked at and the user answers the box.
         wxWeakRef<wxWindow> frame(frame_);
         TimerTicks checks(frame_->GetCloseCheckTimer());
         int phase = 0, checksAfterTheWait = 0;
         bool aliveInTheBox = false, aliveAsTheHandlerReturned = false, returned = false;
         wxTimer inTheBox;
         inTheBox.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
           wxDialog* open = prompting->OpenBox();
           if (!open || phase == 2) return;
           if (phase == 0) {
             phase = 1;
             {
               BusyWait wait("Connecting to the adapter...");
               BusyWait::SleepMs(40);
             }
             checksAfterTheWait = checks.ticks;
             return;
           }
           const bool alive = frame && !frame->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(frame);
           if (alive && checks.ticks < checksAfterTheWait + 2) return;
           phase = 2;
           aliveInTheBox = alive;
           if (!testsupport::RespondToToolkitDialog(open, testsupport::kToolkitResponseOk)) open->EndModal(wxID_OK);
         });
         inTheBox.Start(20);
         // The user's click comes from the event loop, as the program's own does: the handler runs inside
         // the loop's dispatch, and the box inside the handler.
         wxGUIEventLoop loop;
         CHMUnregisterMeasVyra* window = frame_->GetUnregisterMeasVyra();
         window->CallAfter([&, window] {
           ClickReRegisterAll(window);
           actionPrompts = prompting->prompts.size();
           aliveAsTheHandlerReturned = frame && !frame->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(frame);
           returned = true;
         });
         const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         wxTimer untilClosed;
         untilClosed.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
           if ((returned && !frame) || std::chrono::steady_clock::now() > end) loop.Exit();
         });
         untilClosed.Start(20);
         loop.Run();
         untilClosed.Stop();
         inTheBox.Stop();
         EXPECT_EQ(phase, 2) << "the box \"" << box << "\" was not shown, or not answered";
         EXPECT_TRUE(aliveInTheBox) << "the close put off was carried out inside the box of the code that waited";
         EXPECT_TRUE(returned && aliveAsTheHandlerReturned) << "the frame was gone when the handler returned";
         EXPECT_FALSE(frame) << "the main frame did not close once the handler had returned";
         if (!frame) frame_ = nullptr;
       },
       1, false, "Could not authenticate"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      std::lock_guard<std::mutex> hold(lock);
      logins = 0;
      closeAt = row.closeAt;
      closeNow = asked = false;
      repaintsAfter = 0;
      seen = Seen();
      toClose = row.closed;
    }
    PromptsOnScreen prompts(row.typed);
    prompting = &prompts;
    actionPrompts = SIZE_MAX;
    row.run();
    if (actionPrompts == SIZE_MAX) actionPrompts = prompts.prompts.size();
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_TRUE(seen.why.empty()) << seen.why;
    ASSERT_TRUE(seen.taken) << "no close was asked for: the login never reached the password " << row.closeAt;
    EXPECT_FALSE(seen.gone) << "the window was deleted under the wait";
    EXPECT_TRUE(seen.shown && !seen.doomed) << "the window was closed under the wait";
    EXPECT_EQ(seen.busyShown, row.busy) << "the busy window while the login waited";
    EXPECT_EQ(actionPrompts, row.prompts) << "device-password prompts";
    if (row.busy) EXPECT_EQ(BusyWait::WindowForTesting(), nullptr) << "the busy window outlived its wait";
    for (const std::string& box : prompts.boxes)
      if (box != "Cannot connect to the Adaptor" && (row.box.empty() || box.rfind(row.box, 0) != 0))
        ADD_FAILURE() << "a box: " << box;
  }
  BusyWait::SetPumpObserverForTesting(nullptr);
}

TEST_F(FrameTree, ParametersFromAFileStayWithoutAQuestionAndAFailedLoginSaysSo) {
  StartWithTwoAdapters();
  const std::string path = dir_.file("image.bin");
  customtest::WriteBytes(path, customtest::Image(FLASH_TYPE_K7_PARAMCONFIG));
  CustomParamContainer& box = frame_->GetContainer();
  ASSERT_TRUE(box.Load(DATA_SOURCE_PARAMCONFIG, path));
  ASSERT_TRUE(box.AddParam(board_options));
  uint8_t value = 0;
  ASSERT_TRUE(box.GetParamValue(board_options, value));
  ASSERT_TRUE(box.SetParamValue(board_options, static_cast<uint8_t>(value ^ 0x10)));

  testsupport::DialogRecorder dialogs;
  SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(2)));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(login_->logins, std::vector<std::string>{MacText(2)});
  EXPECT_EQ(box.GetSource(), DATA_SOURCE_PARAMCONFIG);
  EXPECT_EQ(box.GetNumParamsModified(), 1);

  // A login that fails: the failure box, the container kept, the timer running again at 500 ms.
  login_->onLogin = [](const std::string&) { return 3; };
  bridge_.SetStation(2, engine_app::L2_CONFIG_PROTOCOL_V2, "Two", 5);
  SendTreeEvent(wxEVT_TREE_SEL_CHANGING, NodeOf(MacText(1)));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].message.find("Cannot connect to the Adaptor"), wxString::npos);
  EXPECT_EQ(box.GetSource(), DATA_SOURCE_PARAMCONFIG);
  EXPECT_EQ(frame_->GetTimer().GetInterval(), 500);
}

}  // namespace
