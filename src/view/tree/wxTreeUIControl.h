// wxTreeUIControl: the network tree over the main frame's wxTreeCtrl, with its 40x40 image list
// (0 power-line adapter, 1 local adapter, 2 network root). The adapter nodes are also kept by MAC, so
// that the timer's lookup of every station costs the same with a thousand stations as with one.
#pragma once

#include <array>
#include <map>
#include <set>

#include "ITreeUIControl.h"

class wxTreeCtrl;

class wxTreeUIControl : public ITreeUIControl {
 public:
  enum { IMAGE_DEVICE = 0, IMAGE_DEVICE_LOCAL = 1, IMAGE_NETWORK = 2 };

  // Gives the control its image list; the control stays the frame's.
  explicit wxTreeUIControl(wxTreeCtrl* tree);
  ~wxTreeUIControl() override = default;

  TreeItem* GetSelectedItem() override;
  void DeleteTreeItem(TreeItem* item) override;
  TreeItem* GetTreeItem(const std::string& mac) override;
  unsigned GetCount() const override;
  void DeleteAllItems() override;
  void SetItemText(TreeItem* item) override;
  void SetRootItemText(const wxString& text) override;
  void AddRoot(const wxString& text, int image, int selImage, TreeItem* data) override;
  void AppendItem(const wxString& text, int image, int selImage, TreeItem* data) override;
  void SetItemImage(TreeItem* item, int image, wxTreeItemIcon which) override;
  void SelectItem(TreeItem* item, bool select) override;
  void ExpandAll() override;

 private:
  using MacBytes = std::array<unsigned char, 6>;
  static MacBytes BytesOf(const TreeItem* item);
  // Whether the item's node is the root or a node under it.
  bool IsInTree(const TreeItem* item);
  void Forget(TreeItem* item);

  wxTreeCtrl* m_tree;  // the main frame's, not owned
  // Every node this control added and the tree still holds (the root's data included), and the
  // adapter nodes by MAC: the first one appended of each MAC, as a walk of the children would find.
  // Nothing else adds or deletes nodes of this tree.
  std::set<const TreeItem*> m_items;
  std::map<MacBytes, TreeItem*> m_byMac;
  TreeItem* m_rootData = nullptr;
};
