// wxTreeUIControl: the network tree on screen, with its nodes kept by MAC.
#include "wxTreeUIControl.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/treectrl.h>

#include "MacText.h"
#include "TreeItem.h"
#include "common_ui.h"

namespace {
constexpr int kImageSize = 40;

// The resource image, or a blank one of the list's size when the file cannot be read (the tree still
// works, only without pictures).
wxBitmap TreeImage(const wxString& fileName) {
  wxBitmap bitmap;
  {
    wxLogNull quiet;  // a missing picture is not worth an error box
    bitmap = common_ui::ConvertImageToBitmap(fileName);
  }
  if (bitmap.IsOk() && bitmap.GetWidth() == kImageSize && bitmap.GetHeight() == kImageSize) return bitmap;
  if (bitmap.IsOk()) {
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(kImageSize, kImageSize);
    return wxBitmap(image);
  }
  wxBitmap blank(kImageSize, kImageSize);
  wxMemoryDC dc(blank);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SelectObject(wxNullBitmap);
  return blank;
}
}  // namespace

wxTreeUIControl::wxTreeUIControl(wxTreeCtrl* tree) : m_tree(tree) {
  auto* images = new wxImageList(kImageSize, kImageSize, true, 3);
  images->Add(TreeImage("device40.png"));
  images->Add(TreeImage("device_local40.png"));
  images->Add(TreeImage("avln40.png"));
  m_tree->AssignImageList(images);
}

wxTreeUIControl::MacBytes wxTreeUIControl::BytesOf(const TreeItem* item) {
  unsigned char mac[6];
  item->GetMACAddr(mac);
  MacBytes bytes;
  std::copy(mac, mac + 6, bytes.begin());
  return bytes;
}

bool wxTreeUIControl::IsInTree(const TreeItem* item) {
  if (!item || !m_items.count(item)) return false;
  return item->GetId().IsOk();
}

void wxTreeUIControl::Forget(TreeItem* item) {
  m_items.erase(item);
  if (item == m_rootData) {
    m_rootData = nullptr;
    return;
  }
  const MacBytes mac = BytesOf(item);
  auto it = m_byMac.find(mac);
  if (it == m_byMac.end() || it->second != item) return;
  m_byMac.erase(it);
  // Another node of the same MAC (rare) takes its place: the first of them in the tree's order.
  const wxTreeItemId root = m_tree->GetRootItem();
  if (!root.IsOk()) return;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
       child = m_tree->GetNextChild(root, cookie)) {
    auto* data = dynamic_cast<TreeItem*>(m_tree->GetItemData(child));
    if (data && data != item && m_items.count(data) && BytesOf(data) == mac) {
      m_byMac.emplace(mac, data);
      return;
    }
  }
}

TreeItem* wxTreeUIControl::GetSelectedItem() {
  const wxTreeItemId id = m_tree->GetSelection();
  if (!id.IsOk()) return nullptr;
  return dynamic_cast<TreeItem*>(m_tree->GetItemData(id));
}

void wxTreeUIControl::DeleteTreeItem(TreeItem* item) {
  if (!IsInTree(item)) return;
  const wxTreeItemId id = item->GetId();
  Forget(item);
  m_tree->Delete(id);  // the item goes with its node
}

TreeItem* wxTreeUIControl::GetTreeItem(const std::string& mac) {
  unsigned char bytes[6];
  if (!mac_text::Parse(mac, bytes)) return nullptr;
  MacBytes key;
  std::copy(bytes, bytes + 6, key.begin());
  auto it = m_byMac.find(key);
  if (it == m_byMac.end()) return nullptr;
  // The text must be the node's own MAC text, as the engine writes it (the parse takes other forms).
  return it->second->GetMACAddr() == mac ? it->second : nullptr;
}

unsigned wxTreeUIControl::GetCount() const { return m_tree->GetCount(); }

void wxTreeUIControl::DeleteAllItems() {
  m_items.clear();
  m_byMac.clear();
  m_rootData = nullptr;
  m_tree->DeleteAllItems();
}

void wxTreeUIControl::SetItemText(TreeItem* item) {
  if (IsInTree(item)) m_tree->SetItemText(item->GetId(), item->GetLabel());
}

void wxTreeUIControl::SetRootItemText(const wxString& text) {
  const wxTreeItemId root = m_tree->GetRootItem();
  if (root.IsOk()) m_tree->SetItemText(root, text);
}

void wxTreeUIControl::AddRoot(const wxString& text, int image, int selImage, TreeItem* data) {
  m_tree->AddRoot(text, image, selImage, data);
  if (data) {
    m_rootData = data;
    m_items.insert(data);
  }
}

void wxTreeUIControl::AppendItem(const wxString& text, int image, int selImage, TreeItem* data) {
  const wxTreeItemId root = m_tree->GetRootItem();
  if (!root.IsOk()) {
    delete data;  // nowhere to hang it; the tree would have owned it
    return;
  }
  m_tree->AppendItem(root, text, image, selImage, data);
  if (data) {
    m_items.insert(data);
    m_byMac.emplace(BytesOf(data), data);
  }
}

void wxTreeUIControl::SetItemImage(TreeItem* item, int image, wxTreeItemIcon which) {
  if (IsInTree(item)) m_tree->SetItemImage(item->GetId(), image, which);
}

void wxTreeUIControl::SelectItem(TreeItem* item, bool select) {
  if (IsInTree(item)) m_tree->SelectItem(item->GetId(), select);
}

namespace {

// Whether some node below `item` (or itself) has children and is folded.
bool AnyFolded(const wxTreeCtrl* tree, const wxTreeItemId& item) {
  if (!tree->ItemHasChildren(item)) return false;
  if (!tree->IsExpanded(item)) return true;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
    if (AnyFolded(tree, child)) return true;
  return false;
}

}  // namespace

void wxTreeUIControl::ExpandAll() {
  const wxTreeItemId root = m_tree->GetRootItem();
  // The timer asks at every tick; expanding a tree that is all expanded still redraws it.
  if (root.IsOk() && AnyFolded(m_tree, root)) m_tree->ExpandAll();
}
