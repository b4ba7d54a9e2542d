// TreeItem: the data of one adapter node of the network tree: the adapter's last discovery record and
// the label built from it. TreeItemIdAdapter finds the TreeItem of a tree event's node.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>
#include <wx/treebase.h>

#include "core/StationRecords.h"

class wxMenuItem;
class wxTreeCtrl;
class wxTreeEvent;

class TreeItem : public wxTreeItemData {
 public:
  // Characters of the HFID shown before it is cut.
  static constexpr size_t HFID_MAX_LEN = 10;

  // Fetches the "View Temperature" menu item from the registered menu-bar handler (none: no
  // temperature is ever shown), copies the record and builds the label from it.
  explicit TreeItem(const engine_app::tS_DiscoveredSTA& station);
  ~TreeItem() override = default;

  wxString GetLabel() const { return m_label; }
  // Six two-digit lower-case hexadecimal bytes separated by colons: the key by which adapters are
  // compared and their passwords saved.
  std::string GetMACAddr() const;
  void GetMACAddr(unsigned char (&mac)[6]) const;

  wxString BuildItemText(const engine_app::tS_DiscoveredSTA& station) const;
  static wxString BuildItemTextWithMUTE(const wxString& text);

  // Takes a fresh record of the same adapter: 0 nothing changed, 1 the label changed, 2 the icon
  // (local or remote) changed, 3 both. A null record changes nothing.
  int Update(const engine_app::tS_DiscoveredSTA* station);

  // The steps of Update; each returns whether the label counts as changed.
  bool UpdateHFID(const engine_app::tS_DiscoveredSTA* station);
  bool UpdateTR69Mark(const engine_app::tS_DiscoveredSTA* station);
  bool UpdateBackupFwWarning(const engine_app::tS_DiscoveredSTA* station);
  bool UpdateMutePLC(const engine_app::tS_DiscoveredSTA* station);
  bool UpdateTemperature(const engine_app::tS_DiscoveredSTA* station);
  bool IsNecessaryToUpdateTemperature(const engine_app::tS_DiscoveredSTA* station) const;

  // The stored copy of the record.
  const engine_app::tS_DiscoveredSTA& GetStation() const { return m_station; }

 private:
  void Rebuild();

  wxMenuItem* m_tempMenuItem = nullptr;  // the main frame's, not owned
  engine_app::tS_DiscoveredSTA m_station;
  wxString m_label;
  bool m_labelShowsTemperature = false;  // looked up in the label once per rebuild, not at every tick
};

// Turns the node of a tree event back into its TreeItem. Made on the stack by the tree-event handlers.
class TreeItemIdAdapter {
 public:
  explicit TreeItemIdAdapter(wxTreeCtrl* tree) : m_tree(tree) {}

  bool ItemIsOK(wxTreeEvent& event);
  bool ItemIsTheRoot(wxTreeEvent& event);
  // Null when the node is not (or no longer) in the tree, or carries no TreeItem.
  TreeItem* GetTreeItemFromTreeEvent(wxTreeEvent& event);
  // Searches the children of `parent` (from the child after `cookie`, or the first when it is null)
  // and their subtrees for `target`.
  TreeItem* SearchId(const wxTreeItemId& parent, const wxTreeItemId& target, void* cookie);

 private:
  wxTreeCtrl* m_tree;  // the main frame's, not owned
};
