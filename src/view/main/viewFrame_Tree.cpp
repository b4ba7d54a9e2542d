// viewFrame at run time: the timer that drives the tree controller and refreshes the information
// area, the two handlers of the network tree, the login to an adapter chosen there, and the question
// before customised parameters are lost.
#include <cstdio>

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "AuthHelper.h"
#include "BusyWait.h"
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "IEngineWrapper.h"
#include "IMenuBarHandler.h"
#include "ITreeItemActionsHandler.h"
#include "InfoPages.h"
#include "StatusBarHelper.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "common_ui.h"
#include "interface/StaActions.h"
#include "utils.h"
#include "viewFrame.h"

namespace {
// One value for the whole program: a rebuilt frame starts with what the old one left.
bool last_auth_cancelled_by_user = false;
}  // namespace

bool viewFrame::LastAuthCancelledByUser() { return last_auth_cancelled_by_user; }
void viewFrame::SetLastAuthCancelledByUserForTesting(bool on) { last_auth_cancelled_by_user = on; }

wxString viewFrame::UptimeText(uint32_t u) {
  // Formatted as narrow text: the toolkit's wide formatting costs several times as much, at every tick.
  char text[64];
  std::snprintf(text, sizeof text, "%d day(s) %02d:%02d:%02d", static_cast<int>(u / 86400),
                static_cast<int>((u / 3600) % 24), static_cast<int>((u / 60) % 60), static_cast<int>(u % 60));
  return wxString::FromAscii(text);
}

void viewFrame::OnTimer(wxTimerEvent&) {
  if (m_closing || !m_treeController) return;
  bool cancelled = false;
  m_treeController->OnTimer(cancelled);
  // The controller's login may have run events; the frame may have begun to close meanwhile.
  if (m_closing) return;
  UpdateView();
  if (cancelled) {
    last_auth_cancelled_by_user = true;
    EnableTimers(false, 0);
    EnableTimers(true, 10000);
  } else if (last_auth_cancelled_by_user) {
    last_auth_cancelled_by_user = false;
    EnableTimers(false, 0);
    EnableTimers(true, 500);
  }
}

void viewFrame::EnableTimers(bool on, int milliseconds) {
  if (on)
    m_timer.Start(milliseconds, wxTIMER_CONTINUOUS);
  else
    m_timer.Stop();
}

void viewFrame::UpdateView() {
  if (m_engineWrapper && m_engineWrapper->IsAuthenticated()) {
    SetMenuItemsState(TREE_ITEM_AUTHENTICATED);
    UpdateStaticDeviceInfo();
    UpdateGrids();
  } else {
    SetMenuItemsState(TREE_ITEM_OTHER);
    ResetStaticDeviceInfo();
    ResetGrids();
  }
}

void viewFrame::UpdateStaticDeviceInfo() {
  std::string mac;
  if (m_engineWrapper) m_engineWrapper->GetAuthDevice(mac);  // only the text counts
  if (mac.empty()) {
    ResetStaticDeviceInfo();
    return;
  }
  engine_app::StaInfo info;
  if (!m_engineWrapper->GetStationInfo(info)) {
    ResetStaticDeviceInfo();
    return;
  }
  engine_app::StaInfo::tS_VersioningInfo versioning;
  info.GetVersioningInfo(versioning);
  std::string name;
  const wxString nameText = info.GetUserHFID(name) ? utils::towxString(name) : wxString();
  // Written only when it changed: rewriting a text control moves its caret and redraws it. Compared with
  // what was written last, not read back from the control: reading a multi-line text copies it out of
  // the toolkit at every tick.
  if (m_nicknameShown != nameText) {
    m_nickname->ChangeValue(nameText);
    m_nicknameShown = nameText;
  }
  const wxString uptime = UptimeText(versioning.word6);
  if (m_uptime->GetLabel() != uptime) m_uptime->SetLabel(uptime);
  const wxString macText = utils::towxString(mac);
  if (m_mac->GetLabel() != macText) m_mac->SetLabel(macText);
}

void viewFrame::ResetStaticDeviceInfo() {
  if (!m_uptime->GetLabel().empty()) m_uptime->SetLabel(wxEmptyString);
  if (!m_mac->GetLabel().empty()) m_mac->SetLabel(wxEmptyString);
  if (!m_nicknameShown.empty()) {
    m_nickname->ChangeValue(wxEmptyString);
    m_nicknameShown.clear();
  }
  if (m_tracker) m_tracker->ResetLabels();
}

void viewFrame::UpdateGrids() {
  if (m_visibleNodes) m_visibleNodes->Update();
  if (m_phyRates) m_phyRates->Update();
  if (m_versioning) m_versioning->Update();
}

void viewFrame::ResetGrids() {
  if (m_visibleNodes) m_visibleNodes->Reset();
  if (m_phyRates) m_phyRates->Reset();
  if (m_versioning) m_versioning->Reset();
}

bool viewFrame::ConnectDevice(TreeItem* item) {
  // The chosen adapter shows highlighted (the selection moves only after this notice), and a painted
  // busy window with the hourglass stays while the login waits for the adapter.
  const wxTreeItemId chosen = item ? item->GetId() : wxTreeItemId();
  if (chosen.IsOk() && m_networks) m_networks->SetItemDropHighlight(chosen, true);
  int result = 0;
  {
    BusyWait busy("Connecting to the Adaptor...");
    if (m_actions) result = m_actions->ConnectToDevice(item);
  }
  if (chosen.IsOk() && m_networks) m_networks->SetItemDropHighlight(chosen, false);
  if (result == 1) {
    StatusBar_ConnectToDevice(item);
    return true;
  }
  // The user cancelled the password prompt: no failure to report.
  if (result != AuthHelper::kPromptCancelled) StatusBar_MsgBoxFailed("Cannot connect to the Adaptor");
  return false;
}

void viewFrame::OnNetworksItemRightClick(wxTreeEvent& event) {
  TreeItemIdAdapter adapter(m_networks);
  if (!adapter.ItemIsOK(event) || adapter.ItemIsTheRoot(event) || !m_treeController) {
    event.Skip();
    return;
  }
  TreeItem* item = adapter.GetTreeItemFromTreeEvent(event);
  if (!item) {
    event.Skip();
    return;
  }
  m_popupMac = item->GetMACAddr();
  const int kind = m_treeController->GetTreeItemType(item);
  if (kind == TREE_ITEM_OTHER) {
    event.Skip();
    return;
  }
  SetMenuItemsState(static_cast<TreeItemType>(kind));
  if (m_popupShower)
    m_popupShower(&m_popup);
  else
    PopupMenu(&m_popup);
}

void viewFrame::OnNetworksSelectionChanged(wxTreeEvent& event) {
  TreeItemIdAdapter adapter(m_networks);
  if (!adapter.ItemIsOK(event) || adapter.ItemIsTheRoot(event)) {
    event.Skip();
    return;
  }
  TreeItem* item = adapter.GetTreeItemFromTreeEvent(event);
  if (!item) {
    event.Skip();
    return;
  }
  std::string authMac;
  if (m_engineWrapper) m_engineWrapper->GetAuthDevice(authMac);
  if (item->GetMACAddr() == authMac) return;

  if (m_container.GetSource() == DATA_SOURCE_ADAPTER) {
    bool go = true;
    if (m_container.GetNumParamsModified() != 0 && !ContinueEvenCustomModifications("Network change")) {
      event.Skip();
      go = false;
    }
    if (go) {
      EnableTimers(false, 0);
      if (ConnectDevice(item)) {
        UnloadCustomData();
        if (IStatusBarHelper* bar = StatusBarHelper::GetInstance()) bar->SetCustomStatusText(wxEmptyString);
      }
      EnableTimers(true, 500);
    }
  } else {
    EnableTimers(false, 0);
    ConnectDevice(item);
    EnableTimers(true, 500);
  }
  if (m_registerVyra) m_registerVyra->RefreshContent();
  if (m_register) m_register->RefreshContent();
}

bool viewFrame::GetProdTestValue(engine_app::tE_ProdTest& value) {
  if (!m_staHandler) return false;
  engine_app::StaInfo info;
  const bool bound = m_staHandler->GetStationInfo(info) == 1;
  if (bound) info.GetProdTestValue(value);
  return bound;
}

bool viewFrame::ContinueEvenCustomModifications(wxString caption) {
  if (m_container.GetNumParamsModified() == 0) return true;
  return common_ui::YesNoDlg("Unsaved customization modifications will be lost.\n\nDo you want to continue?", caption);
}

bool viewFrame::UnloadCustomData() {
  const bool result = m_container.Unload();
  m_customSourceTypeLoaded = m_container.GetSource();
  m_customSourceNameLoaded.clear();
  return result;
}
