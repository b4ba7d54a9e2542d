#include "wxTreeUIControl.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/treectrl.h>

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

bool wxTreeUIControl::IsInTree(const TreeItem* item) {
  if (!item) return false;
  const wxTreeItemId id = item->GetId();
  if (!id.IsOk()) return false;
  const wxTreeItemId root = m_tree->GetRootItem();
  if (!root.IsOk()) return false;
  if (id == root) return true;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
       child = m_tree->GetNextChild(root, cookie))
    if (child == id) return true;
  return false;
}

TreeItem* wxTreeUIControl::GetSelectedItem() {
  const wxTreeItemId id = m_tree->GetSelection();
  if (!id.IsOk()) return nullptr;
  return dynamic_cast<TreeItem*>(m_tree->GetItemData(id));
}

void wxTreeUIControl::DeleteTreeItem(TreeItem* item) {
  if (IsInTree(item)) m_tree->Delete(item->GetId());
}

TreeItem* wxTreeUIControl::SearchId(const wxTreeItemId& parent, const std::string& mac) {
  if (!parent.IsOk()) return nullptr;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = m_tree->GetFirstChild(parent, cookie); child.IsOk();
       child = m_tree->GetNextChild(parent, cookie)) {
    if (auto* data = dynamic_cast<TreeItem*>(m_tree->GetItemData(child)); data && data->GetMACAddr() == mac)
      return data;
    if (m_tree->ItemHasChildren(child)) return SearchId(child, mac);
  }
  return nullptr;
}

TreeItem* wxTreeUIControl::GetTreeItem(const std::string& mac) { return SearchId(m_tree->GetRootItem(), mac); }

unsigned wxTreeUIControl::GetCount() const { return m_tree->GetCount(); }

void wxTreeUIControl::DeleteAllItems() { m_tree->DeleteAllItems(); }

void wxTreeUIControl::SetItemText(TreeItem* item) {
  if (IsInTree(item)) m_tree->SetItemText(item->GetId(), item->GetLabel());
}

void wxTreeUIControl::SetRootItemText(const wxString& text) {
  const wxTreeItemId root = m_tree->GetRootItem();
  if (root.IsOk()) m_tree->SetItemText(root, text);
}

void wxTreeUIControl::AddRoot(const wxString& text, int image, int selImage, TreeItem* data) {
  m_tree->AddRoot(text, image, selImage, data);
}

void wxTreeUIControl::AppendItem(const wxString& text, int image, int selImage, TreeItem* data) {
  const wxTreeItemId root = m_tree->GetRootItem();
  if (!root.IsOk()) {
    delete data;  // nowhere to hang it; the tree would have owned it
    return;
  }
  m_tree->AppendItem(root, text, image, selImage, data);
}

void wxTreeUIControl::SetItemImage(TreeItem* item, int image, wxTreeItemIcon which) {
  if (IsInTree(item)) m_tree->SetItemImage(item->GetId(), image, which);
}

void wxTreeUIControl::SelectItem(TreeItem* item, bool select) {
  if (IsInTree(item)) m_tree->SelectItem(item->GetId(), select);
}

void wxTreeUIControl::ExpandAll() {
  if (m_tree->GetRootItem().IsOk()) m_tree->ExpandAll();
}
