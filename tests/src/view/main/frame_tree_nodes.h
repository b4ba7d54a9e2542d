// The main frame's network tree in tests: the node of a station and tree events sent to it as the
// control sends them.
#pragma once

#include <string>
#include <vector>

#include <wx/treectrl.h>

#include "TreeItem.h"

namespace frametest {

// The tree node of a station, or an invalid id.
inline wxTreeItemId NodeOf(wxTreeCtrl* tree, const std::string& mac) {
  std::vector<wxTreeItemId> todo{tree->GetRootItem()};
  while (!todo.empty()) {
    const wxTreeItemId id = todo.back();
    todo.pop_back();
    if (!id.IsOk()) continue;
    if (auto* item = dynamic_cast<TreeItem*>(tree->GetItemData(id)))
      if (item->GetMACAddr() == mac) return id;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(id, cookie); c.IsOk(); c = tree->GetNextChild(id, cookie)) todo.push_back(c);
  }
  return wxTreeItemId();
}

inline void SendTreeEvent(wxTreeCtrl* tree, wxEventType type, const wxTreeItemId& id) {
  wxTreeEvent event(type, tree, id);
  tree->GetEventHandler()->ProcessEvent(event);
}

}  // namespace frametest
