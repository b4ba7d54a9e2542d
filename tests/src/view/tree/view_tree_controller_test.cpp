// The tree controller over a fake tree view and a scripted engine wrapper: one tick after another, as
// the main frame's timer drives it, with what each tick leaves in the tree, the status bar and the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "ITreeUIControl.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "TreeRootNode.h"
#include "fake_engine_wrapper.h"
#include "fake_tree_actions.h"

namespace {

// The tree as plain data: a root and a list of adapter nodes that own their TreeItems.
class FakeTreeView : public ITreeUIControl {
 public:
  // One adapter node. It owns the TreeItem handed to AppendItem, so erasing the node or clearing
  // the list destroys that item. The text and image hold the last values the controller set.
  struct Node {
    std::unique_ptr<TreeItem> item;
    std::string text;
    int image = -1;
  };
  // The root is kept apart from nodes and carries no TreeItem. AddRoot checks that its data is
  // null.
  bool hasRoot = false;
  std::string rootText;
  int rootImage = -1;
  std::vector<Node> nodes;
  TreeItem* selected = nullptr;
  // These call counters let a test tell a rebuild from an update in place. DeleteAllItems resets
  // neither counter nor rootImage.
  int rootsAdded = 0;
  int deleteAll = 0;

  // Finds a node by pointer identity. SetItemText and SetItemImage dereference the result
  // unchecked, so the controller must only touch items it appended and has not deleted.
  Node* Find(const TreeItem* item) {
    for (Node& n : nodes)
      if (n.item.get() == item) return &n;
    return nullptr;
  }
  // Finds a node by comparing each item's GetMACAddr with mac. The first match in append order
  // wins, and null means no node.
  Node* FindMac(const std::string& mac) {
    for (Node& n : nodes)
      if (n.item->GetMACAddr() == mac) return &n;
    return nullptr;
  }

  TreeItem* GetSelectedItem() override { return selected; }
  void DeleteTreeItem(TreeItem* item) override {
    // The selection is cleared before the erase so that selected never points at the item the
    // unique_ptr is about to free.
    if (selected == item) selected = nullptr;
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.item.get() == item; }),
                nodes.end());
  }
  TreeItem* GetTreeItem(const std::string& mac) override {
    Node* n = FindMac(mac);
    return n ? n->item.get() : nullptr;
  }
  // The root counts as one item. A root with two adapters reports 3, and a tree after
  // DeleteAllItems reports 0.
  unsigned GetCount() const override { return static_cast<unsigned>(nodes.size()) + (hasRoot ? 1 : 0); }
  void DeleteAllItems() override {
    ++deleteAll;
    nodes.clear();
    hasRoot = false;
    rootText.clear();
    selected = nullptr;
  }
  void SetItemText(TreeItem* item) override { Find(item)->text = item->GetLabel().ToStdString(); }
  void SetRootItemText(const wxString& text) override { rootText = text.ToStdString(); }
  // A second AddRoot without DeleteAllItems just overwrites the root fields and bumps rootsAdded.
  void AddRoot(const wxString& text, int image, int, TreeItem* data) override {
    EXPECT_EQ(data, nullptr);
    ++rootsAdded;
    hasRoot = true;
    rootText = text.ToStdString();
    rootImage = image;
  }
  void AppendItem(const wxString& text, int image, int, TreeItem* data) override {
    EXPECT_TRUE(hasRoot) << "an adapter node needs the root";
    nodes.push_back(Node{std::unique_ptr<TreeItem>(data), text.ToStdString(), image});
  }
  void SetItemImage(TreeItem* item, int image, wxTreeItemIcon which) override {
    // Only the normal icon is recorded; other icon kinds are ignored.
    if (which == wxTreeItemIcon_Normal) Find(item)->image = image;
  }
  // Deselecting clears the selection whichever item is passed.
  void SelectItem(TreeItem* item, bool select) override { selected = select ? item : nullptr; }
  void ExpandAll() override {}
};

// Builds a station with MAC 00:b0:52:00:00:<last>. For example, Sta(3, false) is
// 00:b0:52:00:00:03, not alive. Firmware and chip fields are the same for every station.
engine_app::tS_DiscoveredSTA Sta(uint8_t last, bool alive = true, bool mii = false, const std::string& hfid = "") {
  engine_app::tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x00, 0xb0, 0x52, 0x00, 0x00, last};
  std::copy(mac, mac + 6, s.mac);
  s.alive = alive;
  s.mii = mii;
  s.hfid = hfid;
  s.firmware_type = static_cast<engine_app::tE_FirmwareType>(1);
  s.chip_info.chip_type = 8;
  return s;
}
std::string Mac(uint8_t last) {
  char text[18];
  // Produces the same MAC in lowercase text, so Mac(10) is "00:b0:52:00:00:0a". The buffer holds
  // 17 characters plus the terminator.
  std::snprintf(text, sizeof text, "00:b0:52:00:00:%02x", last);
  return text;
}

class TreeControllerTest : public testing::Test {
 protected:
  void SetUp() override { env = AppEnv::GetInstance(); }  // TreeItem asks it for the menu-bar handler
  void TearDown() override { AppEnv::ReleaseInstance(); }

  bool Tick() {
    // slow starts true so a test can see whether OnTimer cleared it. Ordinary ticks end false, and
    // a cancelled login leaves it true.
    bool slow = true;
    controller.OnTimer(slow);
    return slow;
  }
  // Makes the login of `mac` authenticate it in the default network of `stations`.
  void LoginJoins(const std::vector<engine_app::tS_DiscoveredSTA>& stations, const std::string& cco) {
    // stations and cco are captured by value. Each login therefore resets engine.network to the
    // captured list, while later edits to engine.network change only the engine's copy. Returning
    // 1 is the done result.
    login.onLogin = [this, stations, cco](const std::string& mac) {
      engine.authenticated = true;
      engine.authMac = mac;
      engine.networkActive = true;
      engine.networkName = "QuartzFern";
      engine.cco = cco;
      engine.network = stations;
      return 1;
    };
  }
  bool Said(const std::string& text) const {
    return std::find(status.texts.begin(), status.texts.end(), text) != status.texts.end();
  }

  AppEnv* env = nullptr;
  FakeTreeView tree;
  FakeEngineWrapper engine;
  RecordingStatusBar status;
  RecordingMenuBar menus;
  ScriptedLogin login;
  // Declared last, so the fakes it points at are built before the controller and destroyed after
  // it.
  TreeController controller{&tree, &status, &login, &engine, &menus};
};

TEST_F(TreeControllerTest, FirstEmptyTickWritesNothingAndNoAdaptersOnceNodesExisted) {
  // A tick with nothing discovered reports false and writes no tree, status or menu.
  EXPECT_FALSE(Tick());
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_TRUE(status.texts.empty());
  EXPECT_TRUE(menus.enabled.empty());

  engine.all = {Sta(1), Sta(2, /*alive=*/false)};
  Tick();
  ASSERT_TRUE(tree.hasRoot);
  // With no network known, the root reads "Unknown" with image 2.
  EXPECT_EQ(tree.rootText, "Unknown");
  EXPECT_EQ(tree.rootImage, 2);
  ASSERT_EQ(tree.nodes.size(), 1u) << "a station not alive gets no node";
  EXPECT_EQ(tree.nodes[0].text, Mac(1));
  EXPECT_EQ(status.texts, std::vector<std::string>{"Adapter " + Mac(1) + " connected"});

  // While nobody is authenticated every tick empties the tree and makes the nodes afresh.
  Tick();
  EXPECT_EQ(tree.nodes.size(), 1u);
  // The second status text comes from emptying the tree, and the menus are reset to
  // TREE_ITEM_NONE.
  EXPECT_EQ(status.texts.at(1), "No adapters found!");
  EXPECT_EQ(menus.enabled, std::vector<TreeItemType>{TREE_ITEM_NONE});

  engine.all.clear();
  Tick();
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(status.texts.back(), "No adapters found!");
  status.texts.clear();
  Tick();
  // The fourth tick finds the tree already empty and writes nothing.
  EXPECT_TRUE(status.texts.empty()) << "an already empty tree is not cleaned again";
  EXPECT_TRUE(login.logins.empty()) << "no local adapter, no login";
}

TEST_F(TreeControllerTest, LocalLoginBuildsTheNetworkAndSelectsTheAdapter) {
  const auto local = Sta(1, true, /*mii=*/true, "Desk");
  engine.localMac = Mac(1);
  engine.all = {local, Sta(2)};
  // Sta(3, false) is in the network but not alive, and the CCO Mac(9) is not a station, so neither
  // gets a node.
  LoginJoins({local, Sta(2), Sta(3, false)}, Mac(9));

  EXPECT_FALSE(Tick());
  EXPECT_EQ(login.logins, std::vector<std::string>{Mac(1)});
  EXPECT_EQ(tree.rootText, "QuartzFern (CCO: " + Mac(9) + ")");
  ASSERT_EQ(tree.nodes.size(), 2u);
  EXPECT_EQ(tree.nodes[0].text, Mac(1) + "/Desk");
  EXPECT_EQ(tree.nodes[0].image, 1) << "local adapter";
  EXPECT_EQ(tree.nodes[1].image, 0);
  ASSERT_NE(tree.selected, nullptr);
  EXPECT_EQ(tree.selected->GetMACAddr(), Mac(1));
  // The authenticated text appears both before and after the connected texts of the nodes.
  const std::vector<std::string> expected = {"Adapter " + Mac(1) + " authenticated", "Adapter " + Mac(1) + " connected",
                                             "Adapter " + Mac(2) + " connected", "Adapter " + Mac(1) + " authenticated"};
  EXPECT_EQ(status.texts, expected);
  // The local adapter and the remote one get different item types.
  EXPECT_EQ(controller.GetTreeItemType(tree.nodes[0].item.get()), 0);
  EXPECT_EQ(controller.GetTreeItemType(tree.nodes[1].item.get()), 1);
  EXPECT_EQ(controller.GetSelectedItem(), tree.nodes[0].item.get());

  // Later ticks update in place: no new login, no new root, no new nodes.
  TreeItem* first = tree.nodes[0].item.get();
  // A second tick reuses the same TreeItem, so the pointer saved above still matches.
  Tick();
  EXPECT_EQ(login.logins.size(), 1u);
  EXPECT_EQ(tree.rootsAdded, 1);
  EXPECT_EQ(tree.nodes[0].item.get(), first);
}

TEST_F(TreeControllerTest, InPlaceChangesOfAnAuthenticatedNetwork) {
  engine.localMac = Mac(1);
  LoginJoins({Sta(1, true, true), Sta(2), Sta(3)}, Mac(9));
  Tick();
  ASSERT_EQ(tree.nodes.size(), 3u);
  // The saved item pointer and root count let each step detect a rebuild.
  TreeItem* second = tree.nodes[1].item.get();
  const int roots = tree.rootsAdded;

  // Each step changes the engine, ticks, then checks. Steps depend on what earlier ones left, so
  // the CCO Mac(2) set first still shows in the last root text.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::function<void()> check;
  };
  const std::vector<Step> steps = {
      {"a new CCO changes only the root text",
       [&] { engine.cco = Mac(2); },
       [&] {
         EXPECT_EQ(tree.rootText, "QuartzFern (CCO: " + Mac(2) + ")");
         EXPECT_EQ(tree.rootsAdded, roots);
         EXPECT_EQ(tree.nodes.size(), 3u);
         EXPECT_EQ(tree.nodes[1].item.get(), second);
       }},
      {"an adapter not alive loses its node",
       [&] { engine.network[2].alive = false; },
       [&] {
         // network[2] is Mac(3).
         EXPECT_EQ(tree.nodes.size(), 2u);
         EXPECT_EQ(tree.FindMac(Mac(3)), nullptr);
       }},
      {"a station missing from the list keeps its node",
       [&] { engine.network.erase(engine.network.begin() + 2); },
       [&] { EXPECT_EQ(tree.nodes.size(), 2u); }},
      {"it returns alive with a new node and the connected text",
       [&] {
         // After the erase the network has two entries, so push_back puts Mac(3) back at index 2.
         // Clearing the status first makes front() the first text of this tick.
         engine.network.push_back(Sta(3));
         status.texts.clear();
       },
       [&] {
         ASSERT_NE(tree.FindMac(Mac(3)), nullptr);
         EXPECT_EQ(status.texts.front(), "Adapter " + Mac(3) + " connected");
       }},
      {"an MII change switches only the image",
       [&] { engine.network[1].mii = true; },
       [&] {
         // nodes stay [Mac(1), Mac(2), Mac(3)] after the re-add, so index 1 is still Mac(2)'s
         // node.
         EXPECT_EQ(tree.nodes[1].item.get(), second);
         EXPECT_EQ(tree.nodes[1].image, 1);
         EXPECT_EQ(tree.nodes[1].text, Mac(2));
       }},
      {"an HFID change sets the text",
       [&] { engine.network[1].hfid = "Kitchen"; },
       [&] {
         EXPECT_EQ(tree.nodes[1].item.get(), second);
         EXPECT_EQ(tree.nodes[1].text, Mac(2) + "/Kitchen");
       }},
      {"another network name rebuilds the tree",
       [&] { engine.networkName = "Private"; },
       [&] {
         EXPECT_EQ(tree.rootText, "Private (CCO: " + Mac(2) + ")");
         // A name change adds a second root, rebuilds all three nodes and selects the
         // authenticated adapter again.
         EXPECT_EQ(tree.rootsAdded, roots + 1);
         EXPECT_EQ(tree.nodes.size(), 3u);
         ASSERT_NE(tree.selected, nullptr);
         EXPECT_EQ(tree.selected->GetMACAddr(), Mac(1));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_FALSE(Tick());
    step.check();
  }
  // Eight ticks in all, with a single login.
  EXPECT_EQ(login.logins.size(), 1u);
}

TEST_F(TreeControllerTest, LoginResultsOtherThanDone) {
  engine.localMac = Mac(1);
  engine.all = {Sta(1, true, true)};

  login.onLogin = [](const std::string&) { return 4; };  // the password prompt was cancelled
  // Cancelling leaves the tick slow and builds nothing.
  EXPECT_TRUE(Tick());
  EXPECT_EQ(tree.GetCount(), 0u) << "the tree is not built on that tick";
  EXPECT_TRUE(status.texts.empty());

  login.onLogin = [](const std::string&) { return 3; };  // refused: the tick goes on with what was discovered
  EXPECT_FALSE(Tick());
  // A refused login still builds the tree from engine.all under "Unknown", with nothing selected.
  EXPECT_EQ(tree.rootText, "Unknown");
  ASSERT_EQ(tree.nodes.size(), 1u);
  EXPECT_EQ(tree.selected, nullptr);
  EXPECT_EQ(status.texts, std::vector<std::string>{"Adapter " + Mac(1) + " connected"});

  // Done, but the authenticated MAC cannot be read: no authenticated text, nothing selected.
  login.onLogin = [this](const std::string&) {
    // authMac keeps its earlier value from the fixture, which is never set in this test.
    engine.authenticated = true;
    return 1;
  };
  // Clearing the status limits the check to this tick's texts.
  status.texts.clear();
  EXPECT_FALSE(Tick());
  EXPECT_EQ(tree.selected, nullptr);
  for (const std::string& t : status.texts) EXPECT_EQ(t.find("authenticated"), std::string::npos) << t;
}

TEST(TreeRootNodeTest, TextsAndTransitions) {
  FakeTreeView tree;
  TreeRootNode root(&tree);
  // A fresh root has no network text.
  EXPECT_EQ(root.SetNetworkItemText(), "");
  root.UpdateWhenNetworkIsNotAvailable();
  EXPECT_EQ(tree.rootText, "Unknown");
  EXPECT_EQ(tree.rootsAdded, 1);
  // A second not-available update adds no root.
  root.UpdateWhenNetworkIsNotAvailable();
  EXPECT_EQ(tree.rootsAdded, 1) << "\"Unknown\" stays";
  root.UpdateWhenNetworkIsAvailable("QuartzFern", "");
  EXPECT_EQ(tree.rootText, "QuartzFern");
  // Going from "Unknown" to a named network empties the tree once. An empty CCO leaves the suffix
  // off.
  EXPECT_EQ(tree.deleteAll, 1);
  root.UpdateWhenNetworkIsAvailable("QuartzFern", "00:01:02:03:04:05");
  EXPECT_EQ(tree.rootText, "QuartzFern (CCO: 00:01:02:03:04:05)");
  // Adding a CCO to the same name changes only the text.
  EXPECT_EQ(tree.deleteAll, 1);
  root.UpdateWhenNetworkIsNotAvailable();
  EXPECT_EQ(tree.rootText, "Unknown");
  // Falling back to "Unknown" also clears the CCO.
  EXPECT_EQ(root.GetCCO(), "");
  root.CleanTree();  // nodes present: both texts go
  EXPECT_EQ(root.GetName(), "");
}

}  // namespace
