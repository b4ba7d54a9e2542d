// TreeItem: the label rules of an adapter node and what a fresh discovery record changes in it.
#include "TreeItem.h"

#include <cstring>

#include <wx/menuitem.h>
#include <wx/treectrl.h>

#include "AppEnv.h"
#include "IMenuBarHandler.h"
#include "utils.h"

namespace {

constexpr engine_app::tE_FirmwareType kBackupFirmware = static_cast<engine_app::tE_FirmwareType>(2);
constexpr engine_app::tE_ProdTest kMutedPowerLine = 3;  // the adapter's power-line side is muted
constexpr int kNoTemperature = -128;

bool IsTr069Slave(uint32_t chipType) { return chipType == 6 || chipType == 7; }

}  // namespace

TreeItem::TreeItem(const engine_app::tS_DiscoveredSTA& station) : m_station(station) {
  AppEnv* env = AppEnv::GetInstance();
  if (IMenuBarHandler* menus = env->GetMenuBarHandler())
    m_tempMenuItem = menus->GetMenuItem(IMenuBarHandler::MENU_ITEM_VIEW_TEMPERATURE);
  AppEnv::ReleaseInstance();
  Rebuild();
}

std::string TreeItem::GetMACAddr() const {
  std::string text;
  utils::ConvertMACAddress(m_station.mac, text);
  return text;
}

void TreeItem::GetMACAddr(unsigned char (&mac)[6]) const { std::memcpy(mac, m_station.mac, 6); }

wxString TreeItem::BuildItemTextWithMUTE(const wxString& text) { return wxString("MUTE - ") + text; }

wxString TreeItem::BuildItemText(const engine_app::tS_DiscoveredSTA& station) const {
  wxString text;
  utils::ConvertMACAddress(station.mac, text);
  // The backup firmware hides everything else: the adapter has to be upgraded first.
  if (station.firmware_type == kBackupFirmware) return text + " BACKUP FW loaded, please upgrade!";
  if (IsTr069Slave(station.chip_info.chip_type)) return text + "(tr69c)";
  if (!station.hfid.empty()) {
    wxString hfid = utils::towxString(station.hfid);
    if (hfid.length() > HFID_MAX_LEN) hfid = hfid.Left(HFID_MAX_LEN) + "...";
    text += "/" + hfid;
  }
  if (m_tempMenuItem && m_tempMenuItem->IsChecked() && station.temperature != kNoTemperature)
    text += wxString::Format(" (%d C)", station.temperature);
  if (station.prod_test == kMutedPowerLine) text = BuildItemTextWithMUTE(text);
  return text;
}

int TreeItem::Update(const engine_app::tS_DiscoveredSTA* station) {
  if (!station) return 0;
  bool icon = false;
  if (station->mii != m_station.mii) {
    m_station.mii = station->mii;
    icon = true;
  }
  bool label = false;
  label |= UpdateHFID(station);
  label |= UpdateTR69Mark(station);
  label |= UpdateBackupFwWarning(station);
  label |= UpdateMutePLC(station);
  label |= UpdateTemperature(station);
  return (label ? 1 : 0) | (icon ? 2 : 0);
}

bool TreeItem::UpdateHFID(const engine_app::tS_DiscoveredSTA* station) {
  if (station->hfid == m_station.hfid) return false;
  m_station.hfid = station->hfid;
  Rebuild();
  return true;
}

// The mark follows a change of chip type only towards a TR-069 slave, and is not reported: the text on
// screen takes it at the next reported change.
bool TreeItem::UpdateTR69Mark(const engine_app::tS_DiscoveredSTA* station) {
  if (station->chip_info.chip_type != m_station.chip_info.chip_type && IsTr069Slave(station->chip_info.chip_type)) {
    m_station.chip_info.chip_type = station->chip_info.chip_type;
    Rebuild();
  }
  return false;
}

bool TreeItem::UpdateBackupFwWarning(const engine_app::tS_DiscoveredSTA* station) {
  if (station->firmware_type == m_station.firmware_type) return false;
  m_station.firmware_type = station->firmware_type;
  Rebuild();
  return true;
}

bool TreeItem::UpdateMutePLC(const engine_app::tS_DiscoveredSTA* station) {
  if (station->prod_test == m_station.prod_test) return false;
  m_station.prod_test = station->prod_test;
  Rebuild();
  return true;
}

bool TreeItem::UpdateTemperature(const engine_app::tS_DiscoveredSTA* station) {
  if (!IsNecessaryToUpdateTemperature(station)) return false;
  m_station.temperature = station->temperature;
  Rebuild();
  return true;
}

void TreeItem::Rebuild() {
  m_label = BuildItemText(m_station);
  m_labelShowsTemperature = m_label.Find("C)") != wxNOT_FOUND;
}

// While a temperature is shown the label is rebuilt on every update, so it also loses the temperature
// once the menu item is unchecked.
bool TreeItem::IsNecessaryToUpdateTemperature(const engine_app::tS_DiscoveredSTA* station) const {
  if (!m_tempMenuItem) return false;
  if (m_tempMenuItem->IsChecked() && station->temperature != m_station.temperature) return true;
  return m_labelShowsTemperature;
}

bool TreeItemIdAdapter::ItemIsOK(wxTreeEvent& event) { return event.GetItem().IsOk(); }

bool TreeItemIdAdapter::ItemIsTheRoot(wxTreeEvent& event) {
  return m_tree && event.GetItem().IsOk() && event.GetItem() == m_tree->GetRootItem();
}

TreeItem* TreeItemIdAdapter::GetTreeItemFromTreeEvent(wxTreeEvent& event) {
  if (!m_tree) return nullptr;
  return SearchId(m_tree->GetRootItem(), event.GetItem(), nullptr);
}

TreeItem* TreeItemIdAdapter::SearchId(const wxTreeItemId& parent, const wxTreeItemId& target, void* cookie) {
  if (!m_tree || !parent.IsOk() || !target.IsOk()) return nullptr;
  wxTreeItemIdValue walk = cookie;
  wxTreeItemId child = cookie ? m_tree->GetNextChild(parent, walk) : m_tree->GetFirstChild(parent, walk);
  for (; child.IsOk(); child = m_tree->GetNextChild(parent, walk)) {
    if (child == target) return dynamic_cast<TreeItem*>(m_tree->GetItemData(child));
    // A subtree that does not hold the target does not end the search of its siblings.
    if (m_tree->ItemHasChildren(child)) {
      if (TreeItem* found = SearchId(child, target, nullptr)) return found;
    }
  }
  return nullptr;
}
