// ITreeUIControl: what the tree controller asks of the network tree on screen. Every operation that
// takes a TreeItem acts on that item's node.
#pragma once

#include <string>

#include <wx/string.h>
#include <wx/treebase.h>

class TreeItem;

class ITreeUIControl {
 public:
  // The data of the selected node; null when nothing (or the root) is selected.
  virtual TreeItem* GetSelectedItem() = 0;
  // Deletes the node; its TreeItem goes with it.
  virtual void DeleteTreeItem(TreeItem* item) = 0;
  // The first adapter node whose MAC text equals `mac`; null when none.
  virtual TreeItem* GetTreeItem(const std::string& mac) = 0;
  // Number of nodes, the root included.
  virtual unsigned GetCount() const = 0;
  virtual void DeleteAllItems() = 0;
  // Sets the node's text to the item's label.
  virtual void SetItemText(TreeItem* item) = 0;
  virtual void SetRootItemText(const wxString& text) = 0;
  // The tree takes ownership of `data` (may be null).
  virtual void AddRoot(const wxString& text, int image, int selImage, TreeItem* data) = 0;
  // Appends the node as the last child of the root; the tree takes ownership of `data`.
  virtual void AppendItem(const wxString& text, int image, int selImage, TreeItem* data) = 0;
  virtual void SetItemImage(TreeItem* item, int image, wxTreeItemIcon which) = 0;
  virtual void SelectItem(TreeItem* item, bool select) = 0;
  virtual void ExpandAll() = 0;
  virtual ~ITreeUIControl() = default;
};
