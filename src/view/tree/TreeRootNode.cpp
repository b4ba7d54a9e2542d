/*
 * Keeps the tree's root node in step with the network name and CCO MAC text it shows. The two
 * strings mirror the root's label, so each update compares against them first and then either
 * rebuilds the tree, relabels only the root, or leaves it alone.
 */
#include "TreeRootNode.h"

#include "ITreeUIControl.h"

namespace {
constexpr const char* kUnknownNetwork = "Unknown";
constexpr int kNetworkImage = 2;
}  // namespace

wxString TreeRootNode::SetNetworkItemText() const {
  wxString text = wxString::FromUTF8(m_name.c_str());
  if (!m_cco.empty()) text += " (CCO: " + wxString::FromUTF8(m_cco.c_str()) + ")";
  return text;
}

void TreeRootNode::ResetTree(const std::string& name, const std::string& cco) {
  m_tree->DeleteAllItems();
  m_name = name;
  m_cco = cco;
  m_tree->AddRoot(SetNetworkItemText(), kNetworkImage, -1, nullptr);
}

void TreeRootNode::UpdateNetworkItem(const std::string& name, const std::string& cco) {
  m_name = name;
  m_cco = cco;
  m_tree->SetRootItemText(SetNetworkItemText());
}

void TreeRootNode::RemoveNetworkName() {
  m_name = kUnknownNetwork;
  m_cco.clear();
  m_tree->AddRoot(SetNetworkItemText(), kNetworkImage, -1, nullptr);
}

void TreeRootNode::CleanTree() {
  if (m_tree->GetCount() == 0) return;
  m_name.clear();
  m_cco.clear();
}

// A new name deletes every adapter node and rebuilds the root; the same name with another CCO only
// relabels it, so "Home" after "Home" keeps the nodes.
void TreeRootNode::UpdateWhenNetworkIsAvailable(const std::string& name, const std::string& cco) {
  if (name != m_name)
    ResetTree(name, cco);
  else if (cco != m_cco)
    UpdateNetworkItem(name, cco);
}

// An empty name (as after CleanTree) gets an "Unknown" root added; a known name other than
// "Unknown" rebuilds the tree under "Unknown"; "Unknown" itself changes nothing.
void TreeRootNode::UpdateWhenNetworkIsNotAvailable() {
  if (m_name.empty())
    RemoveNetworkName();
  else if (m_name != kUnknownNetwork)
    ResetTree(kUnknownNetwork, "");
}
