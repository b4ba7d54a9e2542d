// IMenuBarHandler: what the rest of the GUI asks of the main frame's menu-bar handler: the user mode,
// enabling the device commands for the kind of tree item acted on, and single menu items by selector.
#pragma once

#include "DeploymentManager.h"
#include "TreeItemType.h"

class wxMenuItem;

class IMenuBarHandler {
 public:
  // Menu items handed out by GetMenuItem.
  enum t_menu_item : int {
    MENU_ITEM_VIEW_TEMPERATURE = 0,  // the checkable "View Temperature" item
  };

  virtual void SetUserMode(tE_UserMode mode) = 0;
  virtual void EnableMenuItems(TreeItemType type) = 0;
  // Not owned by the caller; null when the menu bar carries no such item.
  virtual wxMenuItem* GetMenuItem(t_menu_item item) = 0;
  virtual ~IMenuBarHandler() = default;
};
