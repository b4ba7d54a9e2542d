/*
 * On each timer tick, refreshes the network tree. While no adapter is authenticated, it clears the
 * tree and tries to log in to the local adapter. It then rebuilds the tree from the engine's
 * active network, or from all discovered stations when there is none, expands the tree and selects
 * the authenticated adapter's item. Items are found by MAC text: new live stations are appended,
 * known ones are updated from TreeItem::Update's bits, and dead ones are removed. The status bar
 * and menu bar are told of discoveries, logins and an emptied tree.
 */
#include "TreeController.h"

#include "AppEnv.h"
#include "IEngineWrapper.h"
#include "IMenuBarHandler.h"
#include "ITreeItemActionsHandler.h"
#include "ITreeUIControl.h"
#include "StatusBarHelper.h"
#include "TreeItem.h"
#include "TreeRootNode.h"
#include "utils/utils.h"

namespace {
constexpr int kLoginDone = 1;
constexpr int kLoginPromptCancelled = 4;
constexpr int kImageDevice = 0;
constexpr int kImageDeviceLocal = 1;

std::string MacText(const engine_app::tS_DiscoveredSTA& station) {
  std::string text;
  utils::ConvertMACAddress(station.mac, text);
  return text;
}
}  // namespace

// Delegates with a null engine and menu bar, then takes the engine from the environment; m_env is
// set only here, so only this constructor's objects release it.
TreeController::TreeController(ITreeUIControl* tree, IStatusBarHelper* statusBar, ITreeItemActionsHandler* actions)
    : TreeController(tree, statusBar, actions, nullptr, nullptr) {
  // Held for the controller's life so that the engine wrapper outlives it.
  m_env = AppEnv::GetInstance();
  m_engine = m_env->GetEngineWrapper();
}

TreeController::TreeController(ITreeUIControl* tree, IStatusBarHelper* statusBar, ITreeItemActionsHandler* actions,
                               IEngineWrapper* engine, IMenuBarHandler* menuBar)
    : m_tree(tree),
      m_engine(engine),
      m_menuBar(menuBar),
      m_statusBar(statusBar),
      m_actions(actions),
      m_root(std::make_unique<TreeRootNode>(tree)) {}

TreeController::~TreeController() {
  // A controller built with an injected engine never took the environment, so it must not release
  // it.
  if (m_env) AppEnv::ReleaseInstance();
}

IMenuBarHandler* TreeController::MenuBar() {
  if (m_menuBar) return m_menuBar;
  // The main frame registers its handler after the controller may have been made.
  return m_env ? m_env->GetMenuBarHandler() : nullptr;
}

// Only a cancelled password prompt returns early. A failed login or no local adapter (0) still
// goes on to build the tree from what was discovered.
void TreeController::OnTimer(bool& slowDown) {
  slowDown = false;
  if (!m_engine->IsAuthenticated()) {
    CleanTree();
    const int result = ConnectToLocalDevice();
    if (result == kLoginDone) {
      std::string mac;
      if (m_engine->GetAuthDevice(mac)) m_statusBar->ConnectToDevice(mac);
    } else if (result == kLoginPromptCancelled) {
      slowDown = true;
      return;
    }
  }
  BuildTree();
  m_tree->ExpandAll();
  SelectAuthenticatedDevice();
}

TreeItem* TreeController::GetSelectedItem() { return m_tree->GetSelectedItem(); }

int TreeController::GetTreeItemType(TreeItem* item) {
  std::string mac;
  if (item && m_engine->GetAuthDevice(mac) && mac == item->GetMACAddr()) return TREE_ITEM_AUTHENTICATED;
  return TREE_ITEM_OTHER;
}

void TreeController::CleanTree() {
  // Returning on an empty tree keeps the status text and the menu reset from being repeated on
  // every tick while no adapter is seen.
  if (m_tree->GetCount() == 0) return;
  m_root->CleanTree();
  m_tree->DeleteAllItems();
  m_statusBar->SetStatusText("No adapters found!");
  if (IMenuBarHandler* menus = MenuBar()) menus->EnableMenuItems(TREE_ITEM_NONE);
}

void TreeController::BuildTree() {
  std::vector<engine_app::tS_DiscoveredSTA> stations;
  std::string name;
  std::string cco;
  // The active network wins; the root is labelled with its name and CCo text.
  if (m_engine->GetActiveNetwork(stations, name, cco)) {
    m_root->UpdateWhenNetworkIsAvailable(name, cco);
    PopulateTree(stations);
    return;
  }
  // Cleared so that only the second query's stations are used.
  stations.clear();
  m_engine->GetAllDiscoveredDevices(stations);
  if (stations.empty()) {
    CleanTree();
    return;
  }
  m_root->UpdateWhenNetworkIsNotAvailable();
  PopulateTree(stations);
}

void TreeController::PopulateTree(const std::vector<engine_app::tS_DiscoveredSTA>& stations) {
  for (const engine_app::tS_DiscoveredSTA& station : stations) {
    // The item is looked up by the same colon MAC text that TreeItem::GetMACAddr produces.
    TreeItem* item = m_tree->GetTreeItem(MacText(station));
    if (station.alive) {
      if (!item) {
        AppendTreeItem(station);
        continue;
      }
      // Bit 0 means the label changed and bit 1 the icon. For example, 3 sets both the text and
      // the image.
      const int changed = item->Update(&station);
      if (changed & 1) m_tree->SetItemText(item);
      if (changed & 2) m_tree->SetItemImage(item, station.mii ? kImageDeviceLocal : kImageDevice, wxTreeItemIcon_Normal);
    } else if (item) {
      m_tree->DeleteTreeItem(item);
    }
  }
}

void TreeController::AppendTreeItem(const engine_app::tS_DiscoveredSTA& station) {
  auto* item = new TreeItem(station);
  // Local adapters (mii set) get image 1, others 0, matching the icon update in PopulateTree.
  m_tree->AppendItem(item->GetLabel(), station.mii ? kImageDeviceLocal : kImageDevice, -1, item);
  m_statusBar->DiscoveredDevice(MacText(station));
}

int TreeController::ConnectToLocalDevice() {
  std::string mac;
  // 0 is neither login done (1) nor cancelled (4), so OnTimer builds the tree as usual.
  if (!m_engine->GetLocalDeviceMACAddress(mac)) return 0;
  return m_actions->ConnectToDevice(mac);
}

void TreeController::SelectAuthenticatedDevice() {
  std::string mac;
  // A known MAC whose item is not in the tree yet selects nothing this tick.
  if (!m_engine->IsAuthenticated() || !m_engine->GetAuthDevice(mac)) return;
  if (TreeItem* item = m_tree->GetTreeItem(mac)) {
    m_tree->SelectItem(item, true);
    m_statusBar->ConnectToDevice(item);
  }
}
