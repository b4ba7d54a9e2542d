// The network tree over a real wxTreeCtrl: wxTreeUIControl's operations on the control, and the tree
// controller driving it tick by tick from a scripted engine wrapper (screenshot kept).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "AppEnv.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "fake_engine_wrapper.h"
#include "fake_tree_actions.h"
#include "support/wx_screenshot.h"
#include "utils/utils.h"
#include "wxTreeUIControl.h"

namespace {

// The MAC prefix is fixed at 00:b0:52:00:00 and only the last byte varies; chip type 8 and
// firmware type 1 keep the plain label form.
engine_app::tS_DiscoveredSTA Sta(uint8_t last, bool mii = false, const std::string& hfid = "") {
  engine_app::tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x00, 0xb0, 0x52, 0x00, 0x00, last};
  std::copy(mac, mac + 6, s.mac);
  s.alive = true;
  s.mii = mii;
  s.hfid = hfid;
  s.firmware_type = static_cast<engine_app::tE_FirmwareType>(1);
  s.chip_info.chip_type = 8;
  return s;
}
// This matches the text GetMACAddr gives for Sta(last): lower-case, two hex digits.
std::string Mac(uint8_t last) {
  char text[18];
  std::snprintf(text, sizeof text, "00:b0:52:00:00:%02x", last);
  return text;
}

std::string ArtefactDir() {
  char self[4096];
  // readlink does not terminate the buffer, so only its returned length is used. The directory
  // falls back to "." when the link cannot be read.
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::filesystem::path(std::string(self, size_t(n))).parent_path().string() : ".";
  dir += "/artefacts";
  std::filesystem::create_directories(dir);
  return dir;
}

class TreeUIControlGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    env = AppEnv::GetInstance();
    frame = new wxFrame(nullptr, wxID_ANY, "Network", wxDefaultPosition, wxSize(420, 320));
    // wxTR_SINGLE allows only one selected node, which is what GetSelectedItem reads.
    ctrl = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE | wxTR_SINGLE);
    frame->Show();
  }
  void TearDown() override {
    frame->Destroy();
    AppEnv::ReleaseInstance();
  }
  AppEnv* env = nullptr;
  wxFrame* frame = nullptr;
  wxTreeCtrl* ctrl = nullptr;
};

TEST_F(TreeUIControlGuiTest, OperationsOnTheControl) {
  wxTreeUIControl tree(ctrl);
  ASSERT_NE(ctrl->GetImageList(), nullptr);
  // The constructor installs a three-image list on the control.
  EXPECT_EQ(ctrl->GetImageList()->GetImageCount(), 3);
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetTreeItem(Mac(1)), nullptr);

  tree.AppendItem("orphan", 0, -1, new TreeItem(Sta(7)));  // no root yet: dropped, not leaked
  EXPECT_EQ(tree.GetCount(), 0u);

  // The root carries no item data.
  tree.AddRoot("Unknown", 2, -1, nullptr);
  tree.AppendItem(Mac(1), 1, -1, new TreeItem(Sta(1, true)));
  tree.AppendItem(Mac(2), 0, -1, new TreeItem(Sta(2)));
  // The count includes the root: the root plus two adapters make 3.
  EXPECT_EQ(tree.GetCount(), 3u);
  TreeItem* one = tree.GetTreeItem(Mac(1));
  TreeItem* two = tree.GetTreeItem(Mac(2));
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(ctrl->GetItemImage(one->GetId()), 1);

  tree.SelectItem(two, true);
  EXPECT_EQ(tree.GetSelectedItem(), two);
  // Selecting the root through the control itself makes the wrapper report no selection.
  ctrl->SelectItem(ctrl->GetRootItem());
  EXPECT_EQ(tree.GetSelectedItem(), nullptr) << "the root carries no adapter";

  tree.SetRootItemText("QuartzFern (CCO: " + Mac(1) + ")");
  EXPECT_EQ(ctrl->GetItemText(ctrl->GetRootItem()), "QuartzFern (CCO: " + Mac(1) + ")");
  engine_app::tS_DiscoveredSTA renamed = Sta(2, true, "Hall");
  // The result is 3 because mii goes from false to true and the hfid changes. The control's text
  // is checked only after SetItemText copies in the item's new label.
  EXPECT_EQ(two->Update(&renamed), 3);
  tree.SetItemText(two);
  tree.SetItemImage(two, 1, wxTreeItemIcon_Normal);
  EXPECT_EQ(ctrl->GetItemText(two->GetId()), Mac(2) + "/Hall");
  EXPECT_EQ(ctrl->GetItemImage(two->GetId()), 1);

  tree.DeleteTreeItem(one);
  EXPECT_EQ(tree.GetCount(), 2u);
  EXPECT_EQ(tree.GetTreeItem(Mac(1)), nullptr);
  tree.ExpandAll();
  // DeleteAllItems removes the root as well, so the count drops to 0.
  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetCount(), 0u);
  tree.ExpandAll();  // nothing to expand: no complaint
}

// The lookup by MAC follows every change of the tree: the first node of a MAC is found while two
// share it, the other one once the first is deleted; a deleted or emptied tree finds nothing; a text
// that is not the node's own MAC text (another case, other digits) finds nothing either.
TEST_F(TreeUIControlGuiTest, LookupByMacFollowsTheTree) {
  wxTreeUIControl tree(ctrl);
  tree.AddRoot("Unknown", 2, -1, nullptr);
  auto* first = new TreeItem(Sta(5, false, "First"));
  auto* second = new TreeItem(Sta(5, false, "Second"));
  tree.AppendItem(Mac(4), 0, -1, new TreeItem(Sta(4)));
  tree.AppendItem(Mac(5), 0, -1, first);
  tree.AppendItem(Mac(5), 0, -1, second);
  // While two nodes share MAC 5, the first one appended is the one returned.
  EXPECT_EQ(tree.GetTreeItem(Mac(5)), first);

  std::string upper = Mac(0xab);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  tree.AppendItem(Mac(0xab), 0, -1, new TreeItem(Sta(0xab)));
  ASSERT_NE(tree.GetTreeItem(Mac(0xab)), nullptr);
  // Mac(0xab) holds the letters "ab", so the upper-case text differs and must miss, because the
  // match is on the exact text.
  if (upper != Mac(0xab)) { EXPECT_EQ(tree.GetTreeItem(upper), nullptr); }
  for (const char* text : {"", "00:b0:52:00:00", "00:b0:52:00:00:05:00", "not a mac"})
    EXPECT_EQ(tree.GetTreeItem(text), nullptr) << text;

  tree.DeleteTreeItem(first);
  EXPECT_EQ(tree.GetTreeItem(Mac(5)), second);
  tree.SetItemText(second);  // still a node of the tree
  EXPECT_EQ(ctrl->GetItemText(second->GetId()), Mac(5) + "/Second");
  tree.DeleteTreeItem(second);
  EXPECT_EQ(tree.GetTreeItem(Mac(5)), nullptr);
  EXPECT_NE(tree.GetTreeItem(Mac(4)), nullptr);
  // The count is 3: the root plus the nodes for MAC 4 and MAC ab.
  EXPECT_EQ(tree.GetCount(), 3u);

  tree.DeleteAllItems();
  EXPECT_EQ(tree.GetTreeItem(Mac(4)), nullptr);
  // After DeleteAllItems a root has to be added again, since an append with no root is dropped.
  tree.AddRoot("Unknown", 2, -1, nullptr);
  auto* again = new TreeItem(Sta(4));
  tree.AppendItem(Mac(4), 0, -1, again);
  EXPECT_EQ(tree.GetTreeItem(Mac(4)), again);
}

TEST_F(TreeUIControlGuiTest, ControllerDrivesTheRealTree) {
  wxTreeUIControl tree(ctrl);
  FakeEngineWrapper engine;
  RecordingStatusBar status;
  RecordingMenuBar menus;
  ScriptedLogin login;
  TreeController controller(&tree, &status, &login, &engine, &menus);

  // Before login the engine knows only the local adapter. The login callback marks it
  // authenticated and fills in the network, so the first tick can both log in and build the tree.
  engine.localMac = Mac(1);
  engine.all = {Sta(1, true, "Study")};
  login.onLogin = [&](const std::string& mac) {
    engine.authenticated = true;
    engine.authMac = mac;
    engine.networkActive = true;
    engine.networkName = "QuartzFern";
    engine.cco = Mac(1);
    engine.network = {Sta(1, true, "Study"), Sta(2, false, "LivingRoomAdapter"), Sta(3)};
    return 1;
  };
  // `slow` starts out true so that the test proves OnTimer clears it.
  bool slow = true;
  controller.OnTimer(slow);
  EXPECT_FALSE(slow);
  EXPECT_EQ(ctrl->GetItemText(ctrl->GetRootItem()), "QuartzFern (CCO: " + Mac(1) + ")");
  // One tick gives the root plus the three adapters of the network.
  EXPECT_EQ(tree.GetCount(), 4u);
  ASSERT_NE(controller.GetSelectedItem(), nullptr);
  EXPECT_EQ(controller.GetSelectedItem()->GetMACAddr(), Mac(1));
  EXPECT_TRUE(ctrl->IsExpanded(ctrl->GetRootItem()));
  EXPECT_EQ(ctrl->GetItemText(tree.GetTreeItem(Mac(2))->GetId()), Mac(2) + "/LivingRoom...");

  // network[2] is Sta(3): one tick with it not alive removes its node, and the next tick with it
  // alive brings the node back.
  engine.network[2].alive = false;
  controller.OnTimer(slow);
  EXPECT_EQ(tree.GetTreeItem(Mac(3)), nullptr);
  engine.network[2].alive = true;
  controller.OnTimer(slow);
  EXPECT_NE(tree.GetTreeItem(Mac(3)), nullptr);
  // The last status text is still the local adapter's authentication, so the return of MAC 3 added
  // no status text after it.
  EXPECT_EQ(status.texts.back(), "Adapter " + Mac(1) + " authenticated");

  // The program's own screenshot (a JPEG picture whatever the name), taken again until it is not blank.
  const std::string shot = ArtefactDir() + "/network_tree.png";
  testsupport::WaitForKeptFile(frame, shot, [&](const wxString& into) { utils::Screenshot(frame, into); });
}

}  // namespace
