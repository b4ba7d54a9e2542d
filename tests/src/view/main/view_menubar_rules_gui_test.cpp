// The enabling rules of the menu-bar handler on the main frame's own menu bar and pop-up menu, over a
// scripted engine bridge. The identifiers that no item of the frame carries get items of their own
// here (in the "Configuration" menu and the pop-up), so that every rule can be seen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/menu.h>

#include "MenuBarHandler.h"
#include "SettingsStore.h"
#include "frame_test_fakes.h"
#include "support/test_paths.h"
#include "viewFrame.h"

namespace {

using frametest::ScriptedBridge;

struct RuleCase {
  const char* what;
  bool authenticated;
  int chipType;  // -1: the chip question fails
  engine_app::tE_ChipLine line;
  engine_app::tE_L2ConfigProtocolVersion mmv;
  bool tr069Plc;
  bool extmem;
  TreeItemType type;
  std::vector<long> enabled;  // every other identifier of the rules is disabled
};

// Every identifier the rules name, on the bar or in the pop-up.
std::vector<long> BarIds() {
  // The ten identifiers checked on the bar. State expects each one to be found, which holds only
  // because SetUp appends the five that the frame's own bar lacks.
  return {viewFrame::ID_MENUITEM_UPG,         viewFrame::ID_MENUITEM_RESTART,     viewFrame::ID_MENUITEM_FACTORYRESET,
          viewFrame::ID_MENUITEM_CHANGEHFID,  viewFrame::ID_MENUITEM_CHNET,       viewFrame::ID_MENUITEM_CHANGE_MAC,
          viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, viewFrame::ID_MENUITEM_SET_IP, viewFrame::ID_MENUITEM_K4_SSL_CERT,
          viewFrame::ID_MENUITEM_TR69};
}
// The seven identifiers checked in the pop-up. SetUp appends five of them, so only the nick and
// network items come from the frame itself.
std::vector<long> PopupIds() {
  return {viewFrame::ID_POPMENUITEM_CHANGENICK, viewFrame::ID_POPMENUITEM_CHANGENET, viewFrame::ID_POPMENUITEM_UPGRADE,
          viewFrame::ID_POPMENUITEM_RESTART,    viewFrame::ID_POPMENUITEM_FACTORYRESET, viewFrame::ID_POPMENUITEM_MUTE_PLC,
          viewFrame::ID_POPMENUITEM_VIEWDPW};
}

class MenuRules : public ::testing::Test {
 protected:
  // The settings paths are redirected to the scratch directory before the frame is built, so
  // constructing the frame uses only these files; the extra items are appended before the engine
  // starts.
  void SetUp() override {
    SettingsStore::SetPathsForTesting(dir_.file("user.conf"), dir_.file("machine.conf"));
    frame_ = new viewFrame(nullptr, wxID_ANY);
    wxMenu* config = frame_->GetMenuBar()->GetMenu(1);
    for (long id : {viewFrame::ID_MENUITEM_CHANGE_MAC, viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, viewFrame::ID_MENUITEM_SET_IP,
                    viewFrame::ID_MENUITEM_K4_SSL_CERT, viewFrame::ID_MENUITEM_TR69})
      config->Append(static_cast<int>(id), "extra");
    for (long id : {viewFrame::ID_POPMENUITEM_UPGRADE, viewFrame::ID_POPMENUITEM_RESTART,
                    viewFrame::ID_POPMENUITEM_FACTORYRESET, viewFrame::ID_POPMENUITEM_MUTE_PLC,
                    viewFrame::ID_POPMENUITEM_VIEWDPW})
      frame_->GetPopupMenu()->Append(static_cast<int>(id), "extra");
    // The frame keeps the bridge's address, so bridge_ has to stay alive while the frame does.
    // TearDown destroys the frame before the fixture's members go, which keeps that order.
    frame_->AppEngineStarted(&bridge_, std::unique_ptr<ITreeItemActionsHandler>(new ScriptedLogin));
    frame_->GetTimer().Stop();  // the test sets the menu states itself
  }
  void TearDown() override {
    // Dealloc runs before Destroy. Destroy in wxWidgets only schedules the deletion, which is why
    // the pending events are drained and an idle pass follows.
    frame_->Dealloc();
    frame_->Destroy();
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();  // deletes the windows destroyed: none outlives its test
    SettingsStore::SetPathsForTesting("", "");
  }
  // Each case starts with LogOut, so only cases with authenticated set get a station back,
  // carrying that case's protocol version. With chipType -1 only the known flags are cleared and
  // chip_type keeps the previous case's value, which the "last answer holds" row relies on.
  void Apply(const RuleCase& c) {
    bridge_.LogOut();
    if (c.authenticated) bridge_.SetStation(1, c.mmv, "x", 0);
    bridge_.chipKnown = c.chipType >= 0;
    if (c.chipType >= 0) bridge_.chip.chip_type = static_cast<uint32_t>(c.chipType);
    bridge_.chip.chip_line = c.line;
    bridge_.chipLineKnown = c.chipType >= 0;
    bridge_.chipLine = c.line;
    bridge_.tr069Plc = c.tr069Plc;
    bridge_.extmem = c.extmem;
    frame_->SetMenuItemsState(c.type);
  }
  // Identifier -> enabled, over the bar and the pop-up.
  std::map<long, bool> State() {
    std::map<long, bool> s;
    for (long id : BarIds()) {
      wxMenuItem* item = frame_->GetMenuBar()->FindItem(static_cast<int>(id));
      EXPECT_NE(item, nullptr);
      if (item) s[id] = item->IsEnabled();
    }
    for (long id : PopupIds()) {
      wxMenuItem* item = frame_->GetPopupMenu()->FindItem(static_cast<int>(id));
      EXPECT_NE(item, nullptr);
      if (item) s[id] = item->IsEnabled();
    }
    return s;
  }

  testsupport::ScratchDir dir_;
  viewFrame* frame_ = nullptr;
  ScriptedBridge bridge_;
};

TEST_F(MenuRules, TableOfAdapterStates) {
  using E = engine_app::tE_ChipLine;
  const auto V1 = engine_app::L2_CONFIG_PROTOCOL_V1;
  const auto V2 = engine_app::L2_CONFIG_PROTOCOL_V2;
  const std::vector<long> noAdapter = {viewFrame::ID_MENUITEM_TR69};
  const std::vector<long> k7 = {viewFrame::ID_MENUITEM_UPG,        viewFrame::ID_MENUITEM_RESTART,
                                viewFrame::ID_MENUITEM_FACTORYRESET, viewFrame::ID_MENUITEM_CHANGEHFID,
                                viewFrame::ID_MENUITEM_CHNET,      viewFrame::ID_MENUITEM_CHANGE_MAC,
                                viewFrame::ID_POPMENUITEM_CHANGENICK, viewFrame::ID_POPMENUITEM_CHANGENET,
                                viewFrame::ID_POPMENUITEM_UPGRADE, viewFrame::ID_POPMENUITEM_RESTART,
                                viewFrame::ID_POPMENUITEM_FACTORYRESET, viewFrame::ID_POPMENUITEM_MUTE_PLC};
  // pop_back removes ID_POPMENUITEM_MUTE_PLC only because it is the last entry of k7. The K3 set
  // is 12 - 1 + 4 = 15 of the 17 identifiers, which leaves TR69 and Mute PLC disabled.
  std::vector<long> k3v1 = k7;
  k3v1.pop_back();  // no "Mute PLC" outside the K7 family
  for (long id : {viewFrame::ID_MENUITEM_CHANGE_SLAVE_MAC, viewFrame::ID_MENUITEM_K4_SSL_CERT, viewFrame::ID_MENUITEM_SET_IP,
                  viewFrame::ID_POPMENUITEM_VIEWDPW})
    k3v1.push_back(id);
  std::vector<long> k7v1 = k7;
  k7v1.push_back(viewFrame::ID_POPMENUITEM_VIEWDPW);

  // In sequence, on one menu bar: every case starts from the state the one before left.
  const RuleCase cases[] = {
      {"K7 adapter, version 2", true, 8, E::CHIP_LINE_K7, V2, false, false, TREE_ITEM_AUTHENTICATED, k7},
      {"no adapter (kind 1)", false, -1, E::CHIP_LINE_UNKNOWN, V2, false, false, TREE_ITEM_OTHER, noAdapter},
      {"K3 TR-069 PLC board with external memory, version 1", true, 3, E::CHIP_LINE_OLDER_0, V1, true, true,
       TREE_ITEM_AUTHENTICATED, k3v1},
      {"authenticated TR-069 slave (chip type 6)", true, 6, E::CHIP_LINE_OLDER_0, V1, true, true, TREE_ITEM_AUTHENTICATED,
       noAdapter},
      {"the slave again with the chip unreadable: the last answer holds", true, -1, E::CHIP_LINE_OLDER_0, V1, true, true,
       TREE_ITEM_AUTHENTICATED, noAdapter},
      {"K7 family line 3, version 1", true, 10, E::CHIP_LINE_K7_1216, V1, false, false, TREE_ITEM_AUTHENTICATED, k7v1},
      {"chip type 7 is a slave too", true, 7, E::CHIP_LINE_OLDER_1, V2, false, false, TREE_ITEM_AUTHENTICATED, noAdapter},
      {"K7 adapter, tree emptied (kind 2)", true, 8, E::CHIP_LINE_K7, V2, false, false, TREE_ITEM_NONE, noAdapter},
  };
  // The expected map starts with all 17 identifiers false and then sets the case's list to true.
  // An identifier in enabled that neither list names would add an 18th key and fail the
  // comparison. Because the cases are not reset between rows, their order is part of the test.
  for (const RuleCase& c : cases) {
    Apply(c);
    std::map<long, bool> expected;
    for (long id : BarIds()) expected[id] = false;
    for (long id : PopupIds()) expected[id] = false;
    for (long id : c.enabled) expected[id] = true;
    EXPECT_EQ(State(), expected) << c.what;
  }
}

// The handler is the singleton that the frame's start created. Menu 2 is expected to hold only
// "Network Interfaces..." both before and after applying USER_MODE_DEFAULT again, and the
// Configuration item count must not change. The four sub-handlers are checked by position:
// adaptor, configuration, settings, then one whose id is 3.
TEST_F(MenuRules, UserModeRemovesAuthenticationModeOnceAndTheTemperatureItemIsNotOnTheBar) {
  // The start has applied the user mode already.
  wxMenu* settings = frame_->GetMenuBar()->GetMenu(2);
  wxMenu* config = frame_->GetMenuBar()->GetMenu(1);
  ASSERT_EQ(settings->GetMenuItemCount(), 1u);
  EXPECT_EQ(settings->FindItemByPosition(0)->GetItemLabelText(), "Network Interfaces...");
  const size_t configItems = config->GetMenuItemCount();
  MenuBarHandler* handler = MenuBarHandler::GetInstance();
  ASSERT_NE(handler, nullptr);
  handler->SetUserMode(USER_MODE_DEFAULT);
  ASSERT_EQ(settings->GetMenuItemCount(), 1u);
  EXPECT_EQ(settings->FindItemByPosition(0)->GetItemLabelText(), "Network Interfaces...");
  EXPECT_EQ(config->GetMenuItemCount(), configItems);
  EXPECT_EQ(handler->GetMenuItem(IMenuBarHandler::MENU_ITEM_VIEW_TEMPERATURE), nullptr);
  ASSERT_EQ(handler->Handlers().size(), 4u);
  EXPECT_NE(dynamic_cast<AdaptorMenuHandler*>(handler->Handlers()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<ConfigurationMenuHandler*>(handler->Handlers()[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<SettingsMenuHandler*>(handler->Handlers()[2].get()), nullptr);
  EXPECT_EQ(handler->Handlers()[3]->GetId(), 3);
}

// The handler here works on a bar built by hand, with no frame. Configuration starts with four
// entries: item, separator, item, separator. The first call leaves 3 entries, with the separator
// at position 1 gone and the trailing one kept. A second call brings the count to 2.
TEST(MenuRulesConfiguration, ModeZeroDeletesOnlyTheFirstSeparator) {
  auto* bar = new wxMenuBar;
  auto* adapter = new wxMenu;
  auto* config = new wxMenu;
  config->Append(static_cast<int>(viewFrame::ID_MENUITEM_CHANGEHFID), "a");
  config->AppendSeparator();
  config->Append(static_cast<int>(viewFrame::ID_MENUITEM_CHNET), "b");
  config->AppendSeparator();
  bar->Append(adapter, "Adapter");
  bar->Append(config, "Configuration");
  wxMenu popup;
  ScriptedBridge bridge;
  {
    // The handler lives in an inner block so it is destroyed while the bar, the pop-up and the
    // bridge still exist. The pop-up and the bridge were declared before it, so they outlive it.
    MenuBarHandler handler(bar, &popup, &bridge);
    handler.SetUserMode(USER_MODE_DEFAULT);
    ASSERT_EQ(config->GetMenuItemCount(), 3u);
    EXPECT_FALSE(config->FindItemByPosition(1)->IsSeparator());
    EXPECT_TRUE(config->FindItemByPosition(2)->IsSeparator());
    handler.SetUserMode(USER_MODE_DEFAULT);
    EXPECT_EQ(config->GetMenuItemCount(), 2u);
  }
  // The handler does not free the bar, so it is deleted here. A wxMenuBar deletes the menus
  // appended to it, which covers adapter and config.
  delete bar;
}

}  // namespace
