// TreeRootNode: the network root of the tree: the network's name and its CCO's MAC text.
#pragma once

#include <string>

#include <wx/string.h>

class ITreeUIControl;

class TreeRootNode {
 public:
  explicit TreeRootNode(ITreeUIControl* tree) : m_tree(tree) {}

  // The name, followed by " (CCO: <mac>)" when the CCO is known.
  wxString SetNetworkItemText() const;
  // Deletes every node and adds the root anew.
  void ResetTree(const std::string& name, const std::string& cco);
  void UpdateNetworkItem(const std::string& name, const std::string& cco);
  // Adds the root "Unknown" to an empty tree.
  void RemoveNetworkName();
  // Forgets both texts when the tree has nodes.
  void CleanTree();
  void UpdateWhenNetworkIsAvailable(const std::string& name, const std::string& cco);
  void UpdateWhenNetworkIsNotAvailable();

  const std::string& GetName() const { return m_name; }
  const std::string& GetCCO() const { return m_cco; }

 private:
  std::string m_name;
  std::string m_cco;
  ITreeUIControl* m_tree;  // not owned
};
