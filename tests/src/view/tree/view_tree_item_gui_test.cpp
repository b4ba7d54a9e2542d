// Tree items: the label rules over a table of discovery records, with and without a checked "View
// Temperature" item of a fake menu-bar handler; what a fresh record changes (Update); and finding the
// item of a tree event's node in a real tree control.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "AppEnv.h"
#include "IMenuBarHandler.h"
#include "TreeItem.h"

namespace {

// Hands out a checkable "View Temperature" item, or none.
class FakeMenuBarHandler : public IMenuBarHandler {
 public:
  // The menu is owned by `menu`, so the checkable item it appends lives as long as the fake; the
  // raw `item` pointer is kept so each test can check or uncheck it before building a TreeItem.
  FakeMenuBarHandler() : menu(new wxMenu()) { item = menu->AppendCheckItem(wxID_ANY, "View Temperature"); }
  void SetUserMode(tE_UserMode) override {}
  void EnableMenuItems(TreeItemType type) override { enabled = type; }
  // Every request is counted, whatever is asked for. The item is handed out only for
  // MENU_ITEM_VIEW_TEMPERATURE and only while `giveItem` is true; in any other case the caller
  // gets nullptr.
  wxMenuItem* GetMenuItem(t_menu_item which) override {
    ++asked;
    return which == MENU_ITEM_VIEW_TEMPERATURE && giveItem ? item : nullptr;
  }
  std::unique_ptr<wxMenu> menu;
  wxMenuItem* item = nullptr;
  bool giveItem = true;
  int asked = 0;
  TreeItemType enabled = TREE_ITEM_NONE;
};

// The defaults give the plain form: a temperature of -128 is shown as unknown ("no temperature
// known" keeps no suffix), and firmware type 1 with chip type 8 keep the "mac/hfid" label. The
// fixed MAC 00:11:22:33:44:55 is the text every expected label starts with.
engine_app::tS_DiscoveredSTA Station(const std::string& hfid = "", int temperature = -128) {
  engine_app::tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  std::copy(mac, mac + 6, s.mac);
  s.hfid = hfid;
  s.alive = true;
  s.temperature = temperature;
  s.firmware_type = static_cast<engine_app::tE_FirmwareType>(1);
  s.chip_info.chip_type = 8;
  return s;
}

class ViewTreeItemGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fake is installed before any TreeItem is built, because a TreeItem asks the handler when
    // it is constructed (`asked` goes from 0 to 1 in NoMenuBarHandlerMeansNoTemperature).
    env = AppEnv::GetInstance();  // held for the whole test, as the main frame holds it
    env->SetMenuBarHandler(&menus);
  }
  void TearDown() override {
    // The handler pointer is cleared before the instance is released, so the environment does not
    // keep pointing at `menus`, which is destroyed with the fixture.
    env->SetMenuBarHandler(nullptr);
    AppEnv::ReleaseInstance();
  }
  AppEnv* env = nullptr;
  FakeMenuBarHandler menus;
};

// One row per label rule. A prodTest of 3 is the value whose expected labels carry the "MUTE - "
// prefix, and the two chip types 6 and 7 are the ones that give "(tr69c)".
struct LabelCase {
  const char* name;
  std::string hfid;
  int temperature;
  int firmwareType;
  uint32_t chipType;
  int prodTest;
  bool viewTemperature;
  const char* label;
};

TEST_F(ViewTreeItemGuiTest, LabelRules) {
  // The hfid is cut to 10 characters followed by "...": "0123456789" stays whole, "0123456789A"
  // and "LivingRoomAdapter" lose everything after the tenth character. The multibyte row shows
  // that the cut counts characters, not bytes. A chip type of 6 or 7 drops the hfid, MUTE and
  // temperature. Firmware type 2 replaces everything after the MAC.
  const LabelCase cases[] = {
      {"mac only", "", -128, 1, 8, 0, false, "00:11:22:33:44:55"},
      {"muted, long name, temperature on", "LivingRoomAdapter", 41, 1, 8, 3, true,
       "MUTE - 00:11:22:33:44:55/LivingRoom... (41 C)"},
      {"temperature view off", "LivingRoomAdapter", 41, 1, 8, 3, false, "MUTE - 00:11:22:33:44:55/LivingRoom..."},
      {"no temperature known", "Den", -128, 1, 8, 0, true, "00:11:22:33:44:55/Den"},
      {"negative temperature", "Den", -5, 1, 8, 0, true, "00:11:22:33:44:55/Den (-5 C)"},
      {"hfid of 10 characters", "0123456789", -128, 1, 8, 0, false, "00:11:22:33:44:55/0123456789"},
      {"hfid of 11 characters", "0123456789A", -128, 1, 8, 0, false, "00:11:22:33:44:55/0123456789..."},
      {"hfid cut by characters", "\xC3\xA9t\xC3\xA9-salon-bas", -128, 1, 8, 0, false,
       "00:11:22:33:44:55/\xC3\xA9t\xC3\xA9-salon-..."},
      {"tr069 slave 6", "Box", 41, 1, 6, 0, true, "00:11:22:33:44:55(tr69c)"},
      {"muted tr069 slave 7", "Box", 41, 1, 7, 3, true, "00:11:22:33:44:55(tr69c)"},
      {"backup firmware hides the rest", "Box", 41, 2, 6, 3, true,
       "00:11:22:33:44:55 BACKUP FW loaded, please upgrade!"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The check state is set before the item is built, because the label is composed at
    // construction; checking the item afterwards leaves the label alone (see the second Update
    // step below).
    menus.item->Check(c.viewTemperature);
    engine_app::tS_DiscoveredSTA s = Station(c.hfid, c.temperature);
    s.firmware_type = static_cast<engine_app::tE_FirmwareType>(c.firmwareType);
    s.chip_info.chip_type = c.chipType;
    s.prod_test = static_cast<engine_app::tE_ProdTest>(c.prodTest);
    TreeItem item(s);
    // The expected text goes through FromUTF8 so that multibyte hfids compare as characters rather
    // than as raw bytes.
    EXPECT_EQ(item.GetLabel(), wxString::FromUTF8(c.label));
    EXPECT_EQ(item.GetMACAddr(), "00:11:22:33:44:55");
  }
}

TEST_F(ViewTreeItemGuiTest, NoMenuBarHandlerMeansNoTemperature) {
  // With no handler at all, the checked item cannot be reached. The label then has no temperature,
  // the fake is never asked, and a new temperature makes Update report 0.
  env->SetMenuBarHandler(nullptr);
  menus.item->Check(true);
  TreeItem item(Station("Den", 41));
  EXPECT_EQ(item.GetLabel(), wxString("00:11:22:33:44:55/Den"));
  EXPECT_EQ(menus.asked, 0);
  engine_app::tS_DiscoveredSTA hotter = Station("Den", 50);
  EXPECT_EQ(item.Update(&hotter), 0);
  EXPECT_FALSE(item.IsNecessaryToUpdateTemperature(&hotter));

  // A handler without the item: the same.
  env->SetMenuBarHandler(&menus);
  // Construction asks the handler exactly once, but nullptr comes back, so the label is built as
  // if the view were off.
  menus.giveItem = false;
  TreeItem other(Station("Den", 41));
  EXPECT_EQ(menus.asked, 1);
  EXPECT_EQ(other.GetLabel(), wxString("00:11:22:33:44:55/Den"));
}

TEST_F(ViewTreeItemGuiTest, MacBytesAndText) {
  engine_app::tS_DiscoveredSTA s = Station();
  const uint8_t mac[6] = {0xAB, 0x0C, 0xDE, 0x01, 0xF0, 0x9A};
  std::copy(mac, mac + 6, s.mac);
  TreeItem item(s);
  // The text form is lower-case hex, two digits per byte with leading zeros, separated by colons.
  // The byte form copies the six raw bytes into the caller's buffer.
  EXPECT_EQ(item.GetMACAddr(), "ab:0c:de:01:f0:9a");
  unsigned char out[6] = {};
  item.GetMACAddr(out);
  EXPECT_TRUE(std::equal(out, out + 6, mac));
  // The prefix is added as it stands, with no MAC or label rules applied: "x" becomes "MUTE - x".
  EXPECT_EQ(TreeItem::BuildItemTextWithMUTE("x"), wxString("MUTE - x"));
}

// One step after another on the same item: the result of each Update and the label it leaves.
TEST_F(ViewTreeItemGuiTest, UpdateReportsLabelAndIconChanges) {
  menus.item->Check(false);
  // All steps run against this one item.
  TreeItem item(Station("Den", 30));
  struct Step {
    const char* name;
    void (*change)(engine_app::tS_DiscoveredSTA&);
    bool viewTemperature;
    int result;
    const char* label;
  };
  // The fresh record restarts from Station("Den", 30) at each step, so any field a step leaves
  // alone falls back to that base. In "mii and hfid", mii returns from true to false while hfid
  // changes, which gives 3. The results read as 1 for a rebuilt label, 2 for a change of mii
  // alone, and 3 for both. While the temperature view is checked, every update reports 1 even when
  // 31 stays 31. Chip type 6 changes the label to "(tr69c)" yet reports 0, and moving back to 8
  // leaves "(tr69c)".
  const Step steps[] = {
      {"same record", [](engine_app::tS_DiscoveredSTA&) {}, false, 0, "00:11:22:33:44:55/Den"},
      {"checking the item alone changes nothing", [](engine_app::tS_DiscoveredSTA&) {}, true, 0,
       "00:11:22:33:44:55/Den"},
      {"temperature changes", [](engine_app::tS_DiscoveredSTA& s) { s.temperature = 31; }, true, 1,
       "00:11:22:33:44:55/Den (31 C)"},
      {"shown temperature rebuilds every update", [](engine_app::tS_DiscoveredSTA& s) { s.temperature = 31; }, true,
       1, "00:11:22:33:44:55/Den (31 C)"},
      {"unchecking drops it once", [](engine_app::tS_DiscoveredSTA& s) { s.temperature = 31; }, false, 1,
       "00:11:22:33:44:55/Den"},
      {"then nothing", [](engine_app::tS_DiscoveredSTA& s) { s.temperature = 35; }, false, 0,
       "00:11:22:33:44:55/Den"},
      {"mii only", [](engine_app::tS_DiscoveredSTA& s) { s.mii = true; }, false, 2, "00:11:22:33:44:55/Den"},
      {"mii and hfid", [](engine_app::tS_DiscoveredSTA& s) { s.hfid = "Attic"; }, false, 3,
       "00:11:22:33:44:55/Attic"},
      {"mii, hfid and firmware type", [](engine_app::tS_DiscoveredSTA& s) {
         s.mii = true;
         s.hfid = "Cellar";
         s.firmware_type = static_cast<engine_app::tE_FirmwareType>(2);
       },
       false, 3, "00:11:22:33:44:55 BACKUP FW loaded, please upgrade!"},
      {"firmware back", [](engine_app::tS_DiscoveredSTA& s) {
         s.mii = true;
         s.hfid = "Cellar";
       },
       false, 1, "00:11:22:33:44:55/Cellar"},
      {"muted", [](engine_app::tS_DiscoveredSTA& s) {
         s.mii = true;
         s.hfid = "Cellar";
         s.prod_test = 3;
       },
       false, 1, "MUTE - 00:11:22:33:44:55/Cellar"},
      {"chip type to 6 is kept but not reported", [](engine_app::tS_DiscoveredSTA& s) {
         s.mii = true;
         s.hfid = "Cellar";
         s.prod_test = 3;
         s.chip_info.chip_type = 6;
       },
       false, 0, "00:11:22:33:44:55(tr69c)"},
      {"chip type away from 6 is not followed", [](engine_app::tS_DiscoveredSTA& s) {
         s.mii = true;
         s.hfid = "Cellar";
         s.prod_test = 3;
         s.chip_info.chip_type = 8;
       },
       false, 0, "00:11:22:33:44:55(tr69c)"},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    menus.item->Check(st.viewTemperature);
    engine_app::tS_DiscoveredSTA fresh = Station("Den", 30);
    st.change(fresh);
    EXPECT_EQ(item.Update(&fresh), st.result);
    EXPECT_EQ(item.GetLabel(), wxString(st.label));
  }
  // A null record reports no change.
  EXPECT_EQ(item.Update(nullptr), 0);
}

TEST_F(ViewTreeItemGuiTest, TemperatureNeverShownWhileUnknown) {
  menus.item->Check(true);
  // -128 is the unknown temperature: even with the view checked it adds no " (… C)" suffix, and
  // repeating it reports 0.
  TreeItem item(Station("Den", -128));
  EXPECT_EQ(item.GetLabel(), wxString("00:11:22:33:44:55/Den"));
  engine_app::tS_DiscoveredSTA same = Station("Den", -128);
  EXPECT_EQ(item.Update(&same), 0);
  engine_app::tS_DiscoveredSTA known = Station("Den", 20);
  EXPECT_EQ(item.Update(&known), 1);
  EXPECT_EQ(item.GetLabel(), wxString("00:11:22:33:44:55/Den (20 C)"));
  EXPECT_EQ(item.Update(&same), 1);  // unknown again: the temperature goes from the label
  EXPECT_EQ(item.GetLabel(), wxString("00:11:22:33:44:55/Den"));
}

// The tree control of a real frame: the root carries no item, each adapter node its TreeItem.
TEST_F(ViewTreeItemGuiTest, IdAdapterFindsTheItemOfATreeEvent) {
  // The frame owns the tree control. Each TreeItem is handed to the control as its node's item
  // data, so Delete and the final Destroy free them.
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tree");
  wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY);
  const wxTreeItemId root = tree->AddRoot("Private");
  engine_app::tS_DiscoveredSTA a = Station("A"), b = Station("B");
  // The last byte is changed so that B's MAC differs from A's.
  b.mac[5] = 0x56;
  TreeItem* itemA = new TreeItem(a);
  TreeItem* itemB = new TreeItem(b);
  const wxTreeItemId idA = tree->AppendItem(root, itemA->GetLabel(), -1, -1, itemA);
  const wxTreeItemId idB = tree->AppendItem(root, itemB->GetLabel(), -1, -1, itemB);
  // The id the control gave the node is reachable from the item itself.
  EXPECT_EQ(itemB->GetId(), idB);

  TreeItemIdAdapter adapter(tree);
  wxTreeEvent onB(wxEVT_TREE_SEL_CHANGED, tree, idB);
  EXPECT_TRUE(adapter.ItemIsOK(onB));
  EXPECT_FALSE(adapter.ItemIsTheRoot(onB));
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onB), itemB);
  wxTreeEvent onA(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, idA);
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onA), itemA);
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onA)->GetMACAddr(), "00:11:22:33:44:55");

  wxTreeEvent onRoot(wxEVT_TREE_SEL_CHANGED, tree, root);
  EXPECT_TRUE(adapter.ItemIsTheRoot(onRoot));
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onRoot), nullptr);
  wxTreeEvent onNothing(wxEVT_TREE_SEL_CHANGED, tree, wxTreeItemId());
  EXPECT_FALSE(adapter.ItemIsOK(onNothing));
  EXPECT_FALSE(adapter.ItemIsTheRoot(onNothing));
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onNothing), nullptr);

  // The cookie form continues after the given child.
  wxTreeItemIdValue cookie;
  // GetFirstChild leaves the cookie at A; the cookie form of SearchId continues from there and
  // reaches B.
  tree->GetFirstChild(root, cookie);
  EXPECT_EQ(adapter.SearchId(root, idB, cookie), itemB);
  EXPECT_EQ(adapter.SearchId(wxTreeItemId(), idB, nullptr), nullptr);

  // A node deleted from the tree (its TreeItem with it) is no longer found; an event made for it
  // before still names its old id.
  wxTreeEvent stale(wxEVT_TREE_SEL_CHANGED, tree, idA);
  // Deleting the node also deletes itemA, so the stale event's id no longer leads to an item,
  // while B is still found.
  tree->Delete(idA);
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(stale), nullptr);
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onB), itemB);

  // A node with children of its own is searched, and a miss there does not end the search.
  engine_app::tS_DiscoveredSTA c = Station("C");
  c.mac[5] = 0x57;
  TreeItem* itemC = new TreeItem(c);
  // The group node is inserted at position 0, so the search meets a node with a child, and no
  // TreeItem, before it reaches C.
  const wxTreeItemId group = tree->InsertItem(root, 0, "group");
  tree->AppendItem(group, "child");
  const wxTreeItemId idC = tree->AppendItem(root, itemC->GetLabel(), -1, -1, itemC);
  wxTreeEvent onC(wxEVT_TREE_SEL_CHANGED, tree, idC);
  EXPECT_EQ(adapter.GetTreeItemFromTreeEvent(onC), itemC);
  // An adapter with no tree finds nothing.
  EXPECT_EQ(TreeItemIdAdapter(nullptr).GetTreeItemFromTreeEvent(onC), nullptr);
  frame->Destroy();
}

}  // namespace
