// The kind of network-tree item that the menu enabling rules receive.
#pragma once

enum TreeItemType : int {
  TREE_ITEM_AUTHENTICATED = 0,  // the authenticated adapter is the item acted on
  TREE_ITEM_OTHER = 1,          // no adapter is authenticated, or the item is another adapter
  TREE_ITEM_NONE = 2,           // at start, and when the tree has been emptied
};
