// The network tree and the information pages against simulated adapters in a private network
// namespace, through the running engine: a window holding the real tree control and the three page
// controls, driven by a 500 ms wxTimer as the main frame drives them, shows the network, selects the local
// adapter once logged in, lists its speed rates, visible nodes and version line; an adapter that falls
// silent loses its node and returns; the "Bridge Table" window lists and refreshes the bridged
// addresses, keeping a size the user gave it. Screenshots are kept beside the test program.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "BridgeTable.h"
#include "IEngineWrapper.h"
#include "InfoPages.h"
#include "PersistenceHelper.h"
#include "SettingsStore.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "fake_tree_actions.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/close_request.h"
#include "support/test_paths.h"
#include "support/window_manager.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "utils/utils.h"
#include "wxTreeUIControl.h"
#include "support/netns_wx_main.h"
#include "support/wx_wait.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kLocal = {0x02, 0x16, 0x0B, 0, 0, 0x01};   // reached through the MII interface
const Mac kRemote = {0x02, 0x16, 0x0B, 0, 0, 0x02};  // power line
constexpr uint32_t kK3Rev = 33994, kK7Rev = 12538;

std::string Text(const Mac& m) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

std::string ArtefactDir() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::filesystem::path(std::string(self, size_t(n))).parent_path().string() : ".";
  dir += "/artefacts";
  std::filesystem::create_directories(dir);
  return dir;
}

// Logs in through the device login, as the actions handler does.
class LoginThroughAuthHelper : public ScriptedLogin {
 public:
  LoginThroughAuthHelper() {
    onLogin = [](const std::string& mac) { return AuthHelper::GetInstance()->Authenticate(mac); };
  }
};

class ViewTreePagesNet : public EngineNetBase {
 protected:
  void SetUp() override {
    EngineNetBase::SetUp();
    if (IsSkipped()) return;
    SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
    env = AppEnv::GetInstance();
    MakeSegments("vtp", {{{kLocal, "Desk", "local-device-pw-0001", simadapter::kChipWordK3, kK3Rev, 0, 1},
                          {kRemote, "Attic", "remote-device-pw-0002", simadapter::kChipWordK7, kK7Rev, 3, 2}}});
    StartEngine(nullptr);
    ASSERT_TRUE(sink_.WaitUntil(
        [](const std::vector<RecordingSink::Event>& ev) {
          return RecordingSink::Count(ev, "connected", kLocal) > 0 && RecordingSink::Count(ev, "connected", kRemote) > 0;
        },
        10s));

    frame = new wxFrame(nullptr, wxID_ANY, "Network", wxDefaultPosition, wxSize(900, 420));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    treeCtrl = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 400));
    auto* book = new wxNotebook(frame, wxID_ANY);
    rates = new wxGrid(book, wxID_ANY);
    nodes = new wxGrid(book, wxID_ANY);
    version = new wxTextCtrl(book, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY);
    book->AddPage(rates, "Speed Rates");
    book->AddPage(nodes, "Visible Nodes");
    book->AddPage(version, "Version");
    sizer->Add(treeCtrl, 0, wxEXPAND);
    sizer->Add(book, 1, wxEXPAND);
    frame->SetSizer(sizer);
    tree = std::make_unique<wxTreeUIControl>(treeCtrl);
    controller = std::make_unique<TreeController>(tree.get(), &status, &login);
    phy = std::make_unique<PhyRatesTabHandler>(rates);
    visible = std::make_unique<VisibleNodesTabHandler>(nodes);
    versioning = std::make_unique<VersioningTabHandler>(version);
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      Tick();
      if (afterTick) afterTick();
    });
    frame->Show();
  }
  void TearDown() override {
    timer.Stop();
    if (env) {
      phy.reset();
      visible.reset();
      versioning.reset();
      controller.reset();
      tree.reset();
      if (frame) frame->Destroy();
      wxTheApp->ProcessIdle();
      AuthHelper::Destroy();
      PersistenceHelper::Destroy();
      AppEnv::ReleaseInstance();
    }
    EngineNetBase::TearDown();
    SettingsStore::SetPathsForTesting("", "");
  }

  // What one tick of the main frame's timer does.
  void Tick() {
    bool slow = false;
    controller->OnTimer(slow);
    EXPECT_FALSE(slow);
    if (env->GetEngineWrapper()->IsAuthenticated()) {
      phy->Update();
      visible->Update();
      versioning->Update();
    } else {
      phy->Reset();
      visible->Reset();
      versioning->Reset();
    }
  }
  // Runs the event loop with the 500 ms timer going until `done` holds after one of its ticks, or the
  // bound passes; the timer stops again before this returns.
  bool TickUntil(const std::function<bool()>& done, std::chrono::seconds bound = 30s) {
    bool met = false;
    wxGUIEventLoop loop;
    afterTick = [&] {
      if (!met && done()) {
        met = true;
        timer.Stop();
        loop.ScheduleExit();
      }
    };
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    watchdog.StartOnce(static_cast<int>(std::chrono::milliseconds(bound).count()));
    timer.Start(kTickMs);
    EXPECT_EQ(timer.GetInterval(), 500);
    loop.Run();
    timer.Stop();
    afterTick = nullptr;
    return met;
  }
  std::vector<std::string> Column(wxGrid* grid, int col) {
    std::vector<std::string> cells;
    for (int r = 0; r < grid->GetNumberRows(); ++r) cells.push_back(grid->GetCellValue(r, col).ToStdString());
    return cells;
  }
  // The program's own screenshot of the frame, taken again until it is painted (not blank, settled).
  void Shot(const std::string& name) {
    const std::string file = ArtefactDir() + "/" + name;
    testsupport::WaitForKeptFile(frame, file, [&](const wxString& into) { utils::Screenshot(frame, into); });
  }

  static constexpr int kTickMs = 500;  // the main frame's period
  testsupport::ScratchDir dir;
  AppEnv* env = nullptr;
  wxTimer timer;
  std::function<void()> afterTick;
  wxFrame* frame = nullptr;
  wxTreeCtrl* treeCtrl = nullptr;
  wxGrid* rates = nullptr;
  wxGrid* nodes = nullptr;
  wxTextCtrl* version = nullptr;
  RecordingStatusBar status;
  LoginThroughAuthHelper login;
  std::unique_ptr<wxTreeUIControl> tree;
  std::unique_ptr<TreeController> controller;
  std::unique_ptr<PhyRatesTabHandler> phy;
  std::unique_ptr<VisibleNodesTabHandler> visible;
  std::unique_ptr<VersioningTabHandler> versioning;
};

TEST_F(ViewTreePagesNet, NetworkPagesAndAnAdapterFallingSilent) {
  ASSERT_TRUE(TickUntil([&] {
    TreeItem* sel = controller->GetSelectedItem();
    return sel && sel->GetMACAddr() == Text(kLocal) && tree->GetTreeItem(Text(kRemote)) && rates->GetNumberRows() > 0 &&
           nodes->GetNumberRows() > 0 && !version->GetValue().empty();
  })) << "tree nodes " << tree->GetCount() << ", rate rows " << rates->GetNumberRows();
  EXPECT_EQ(login.logins.front(), Text(kLocal)) << "the local adapter is the one logged in";
  const std::string root = treeCtrl->GetItemText(treeCtrl->GetRootItem()).ToStdString();
  EXPECT_NE(root.find(" (CCO: " + Text(kLocal) + ")"), std::string::npos) << root;
  EXPECT_EQ(treeCtrl->GetItemText(tree->GetTreeItem(Text(kLocal))->GetId()), Text(kLocal) + "/Desk");
  EXPECT_EQ(treeCtrl->GetItemImage(tree->GetTreeItem(Text(kLocal))->GetId()), 1);
  EXPECT_EQ(treeCtrl->GetItemImage(tree->GetTreeItem(Text(kRemote))->GetId()), 0);
  EXPECT_EQ(controller->GetTreeItemType(tree->GetTreeItem(Text(kLocal))), 0);
  EXPECT_EQ(controller->GetTreeItemType(tree->GetTreeItem(Text(kRemote))), 1);

  // The remote adapter seen from the local one, with the network statistics' rate words.
  ASSERT_EQ(rates->GetNumberRows(), 1);
  EXPECT_EQ(Column(rates, 1), std::vector<std::string>{Text(kRemote)});
  const double tx = simadapter::EngineNetwork::kTxWord & 0x7FF, rx = simadapter::EngineNetwork::kRxWord & 0x7FF;
  EXPECT_EQ(Column(rates, 2), std::vector<std::string>{info_pages::LinkQualityText(tx, rx)});
  EXPECT_EQ(Column(nodes, 1), std::vector<std::string>{Text(kRemote)});
  EXPECT_EQ(Column(nodes, 2), std::vector<std::string>{"Direct on the same network"});
  const std::string page = version->GetValue().ToStdString();
  const uint32_t firmware = simadapter::DeviceProfile{}.firmware;  // no feature word: revision and branch
  EXPECT_EQ(page, "Versioning Information:\n\tFirmware Version: " + std::to_string(firmware & 0xFFFFF) +
                      " (branch: " + std::to_string((firmware >> 20) & 0xFF) + ")");
  Shot("tree_pages_network.jpg");

  // The remote adapter falls silent: its node goes; it answers again: a new node, the connected text.
  segments_[0]->discovery->SetSilent(kRemote, true);
  ASSERT_TRUE(TickUntil([&] { return tree->GetTreeItem(Text(kRemote)) == nullptr; }));
  EXPECT_NE(tree->GetTreeItem(Text(kLocal)), nullptr);
  Shot("tree_pages_adapter_silent.jpg");
  status.texts.clear();
  segments_[0]->discovery->SetSilent(kRemote, false);
  ASSERT_TRUE(TickUntil([&] { return tree->GetTreeItem(Text(kRemote)) != nullptr; }));
  EXPECT_NE(std::find(status.texts.begin(), status.texts.end(), "Adapter " + Text(kRemote) + " connected"),
            status.texts.end());
  EXPECT_EQ(login.logins.size(), 1u) << "the authenticated adapter stayed logged in";
}

TEST_F(ViewTreePagesNet, BridgeTableListsAndRefreshes) {
  ASSERT_TRUE(TickUntil([&] { return env->GetEngineWrapper()->IsAuthenticated(); }));
  auto* window = new BridgeTable(frame);
  EXPECT_EQ(window->GetTitle(), "Bridge Table");
  EXPECT_EQ(window->Grid()->GetColLabelValue(0), "Bridged destination");
  EXPECT_TRUE(window->RefreshTimer().IsRunning());
  EXPECT_EQ(window->RefreshTimer().GetInterval(), BridgeTable::kRefreshPeriodMs);
  EXPECT_EQ(Column(window->Grid(), 0), std::vector<std::string>{"02:bb:00:00:00:01"});
  EXPECT_TRUE(window->Grid()->IsReadOnly(0, 0));

  // The adapter learns more devices: the next timer event shows them in the adapter's order.
  segments_[0]->network->SetBridged({{0x02, 0xBB, 0, 0, 0, 0x07}, {0x02, 0xBB, 0, 0, 0, 0x01}, {0x02, 0xCC, 1, 2, 3, 4}});
  wxTimerEvent tick(window->RefreshTimer());
  window->GetEventHandler()->ProcessEvent(tick);
  const std::vector<std::string> learnt = {"02:bb:00:00:00:07", "02:bb:00:00:00:01", "02:cc:01:02:03:04"};
  EXPECT_EQ(Column(window->Grid(), 0), learnt);
  window->Show();
  const std::string shot = ArtefactDir() + "/bridge_table.jpg";
  testsupport::WaitForKeptFile(window, shot, [&](const wxString& into) { utils::Screenshot(window, into); });

  // The user makes the window smaller: a refresh that lists more rows keeps the user's size (the grid
  // scrolls to the rows it does not show).
  const wxSize userSize = window->GetClientSize() - wxSize(40, 60);
  ASSERT_TRUE(testsupport::ResizeAsAUser(testsupport::XWindowOf(window), userSize.x, userSize.y));
  ASSERT_TRUE(testsupport::RunGuiUntil([&] { return window->GetClientSize() == userSize; }))
      << "waited for the user's size to reach the window";
  std::vector<Mac> many;
  for (uint8_t i = 1; i <= 12; ++i) many.push_back({0x02, 0xBB, 0, 0, 0, i});
  segments_[0]->network->SetBridged(many);
  window->GetEventHandler()->ProcessEvent(tick);
  EXPECT_EQ(window->Grid()->GetNumberRows(), 12);
  const wxSize after = window->GetClientSize();
  EXPECT_EQ(after, userSize) << "the refresh resized the window the user had made " << userSize.x << "x"
                             << userSize.y << " to " << after.x << "x" << after.y;

  // An empty table: the column label and no rows.
  segments_[0]->network->SetBridged({});
  window->GetEventHandler()->ProcessEvent(tick);
  EXPECT_EQ(window->Grid()->GetNumberRows(), 0);

  // Run modally and closed through its close box: the timer stops and the run ends.
  segments_[0]->network->SetBridged({{0x02, 0xBB, 0, 0, 0, 0x01}});
  window->CallAfter([window] {
    EXPECT_TRUE(window->IsModal());
    window->Close();
  });
  {
    testsupport::ModalBound bound("the Bridge Table window's modal run");
    window->ShowModal();
  }
  EXPECT_FALSE(window->RefreshTimer().IsRunning());
  EXPECT_FALSE(window->IsModal());
  window->Destroy();
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
