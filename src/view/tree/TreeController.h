// TreeController: builds and refreshes the network tree on every tick of the main frame's timer, logs
// in to the local adapter while none is authenticated, keeps the authenticated adapter selected and
// writes the matching status texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/StationRecords.h"

class AppEnv;
class IEngineWrapper;
class IMenuBarHandler;
class IStatusBarHelper;
class ITreeItemActionsHandler;
class ITreeUIControl;
class TreeItem;
class TreeRootNode;

class TreeController {
 public:
  // Takes the engine wrapper and the menu-bar handler from the application environment.
  TreeController(ITreeUIControl* tree, IStatusBarHelper* statusBar, ITreeItemActionsHandler* actions);
  // The same with both given (none is owned).
  TreeController(ITreeUIControl* tree, IStatusBarHelper* statusBar, ITreeItemActionsHandler* actions,
                 IEngineWrapper* engine, IMenuBarHandler* menuBar);
  ~TreeController();
  TreeController(const TreeController&) = delete;
  TreeController& operator=(const TreeController&) = delete;

  // One refresh step. `slowDown` becomes true only when the local login was cancelled at the
  // password prompt (result 4); the caller then slows its timer down.
  void OnTimer(bool& slowDown);
  TreeItem* GetSelectedItem();
  // 0 for the authenticated adapter's item, else 1.
  int GetTreeItemType(TreeItem* item);

  void CleanTree();
  void BuildTree();
  void PopulateTree(const std::vector<engine_app::tS_DiscoveredSTA>& stations);
  void AppendTreeItem(const engine_app::tS_DiscoveredSTA& station);
  // The local adapter's login result; 0 when there is no local adapter.
  int ConnectToLocalDevice();
  void SelectAuthenticatedDevice();

  const TreeRootNode& RootNode() const { return *m_root; }

 private:
  // The given handler, else the one registered with the environment at the moment of the call.
  IMenuBarHandler* MenuBar();

  ITreeUIControl* m_tree;
  IEngineWrapper* m_engine;
  IMenuBarHandler* m_menuBar;
  IStatusBarHelper* m_statusBar;
  ITreeItemActionsHandler* m_actions;
  std::unique_ptr<TreeRootNode> m_root;
  AppEnv* m_env = nullptr;  // held when the environment handed out the engine wrapper
};
