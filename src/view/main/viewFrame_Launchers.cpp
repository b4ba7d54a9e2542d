// The main frame's window launchers: each opens its window modal, on its own stack, with the frame as
// parent, and destroys it when the user is done. A parameter window is built over the frame's helper
// of its kind (the window binds itself to the helper), filled from the parameter image when the image
// is one the tables know (otherwise it keeps its initial controls), and then shown; the window moves
// its values into the container itself when the user confirms.
#include <string>
#include <vector>

#include <wx/statusbr.h>

#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "BridgeTable.h"
#include "ButtonWnds.h"
#include "CHMViewMeasSelect.h"
#include "CapsModesWnd.h"
#include "DSLInterferenceWnd.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "HardwareSettingsWnd.h"
#include "IGMPWnd.h"
#include "InterfaceReport.h"
#include "LocalInterfaces.h"
#include "NetIsolationWnd.h"
#include "PersistenceMode.h"
#include "PowerSavingWnd.h"
#include "QosCustomWnd.h"
#include "ReadMemBlocksWnd.h"
#include "SnifferWnd.h"
#include "StatusBarHelper.h"
#include "TR069CFGWnd.h"
#include "TR069MasterCFGWnd.h"
#include "TestHWWnd.h"
#include "TrafficGenWnd.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "interface/Engine.h"
#include "utils.h"
#include "viewFrame.h"

namespace {

// Builds the window over the helper, fills it from the image and shows it; the window goes when the
// function returns. `place` is the default position and size for the windows whose constructor takes
// them.
template <typename Window, typename... Place>
void OpenParameterWindow(wxWindow* parent, IMyCustomHelper& helper, Place... place) {
  Window window(parent, &helper, -1, place...);
  helper.UpdateView();
  window.ShowModal();
}

template <typename Window>
void OpenPlacedParameterWindow(wxWindow* parent, IMyCustomHelper& helper) {
  OpenParameterWindow<Window>(parent, helper, wxDefaultPosition, wxDefaultSize);
}

}  // namespace

// "Network Interfaces...": the interfaces discovery runs on. The choice counts at once; it is saved
// when the program ends. The hint that no interface is enabled follows the choice.
void viewFrame::OnMenuItemNetworkInterfacesSelected(wxCommandEvent&) {
  {
    LocalInterfaces window(this, -1, wxDefaultPosition, wxDefaultSize);
    window.ShowModal();
  }
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine || !m_statusBar) return;
  std::vector<engine_app::tS_NetworkAdapter> listed;
  engine->GetNetworkAdapters(listed);
  std::string text;
  if (interface_report::StatusTextAfterChoice(listed, utils::tostdString(m_statusBar->GetStatusText(0)), &text))
    StatusBar_SetStatusText(utils::towxString(text));
}

// "Authentication Mode..." (its item is removed at start; the identifier stays bound).
void viewFrame::OnMenuItemAuthenticationModeSelected(wxCommandEvent&) {
  PersistenceMode window(this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}

// "Bridge Table...": the addresses the authenticated adapter bridges.
void viewFrame::OnMenuItemBridgeTableSelected(wxCommandEvent&) {
  BridgeTable window(this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}

// The diagnostics and tools windows. The memory-block and hardware-test windows get the selected tree
// item (none when nothing is selected); they take its address at once and check before every read
// that it is still the authenticated adapter.
void viewFrame::OnMenuItemReadMemBlocksSelected(wxCommandEvent&) {
  ReadMemBlocksWnd window(SelectedTarget(), this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}
void viewFrame::OnMenuItemTestHWSelected(wxCommandEvent&) {
  TestHWWnd window(SelectedTarget(), this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}
// "Sniffer": the dialog with the register or the unregister action chosen.
void viewFrame::OnMenuItemSnifferEnable(wxCommandEvent&) {
  SnifferWnd window(true, this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}
void viewFrame::OnMenuItemSnifferDisable(wxCommandEvent&) {
  SnifferWnd window(false, this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}
void viewFrame::OnMenuItemToolsDSLInterference(wxCommandEvent&) {
  DSLInterferenceWnd window(this, -1);
  window.ShowModal();
}
void viewFrame::OnMenuItemTrafficGenerator(wxCommandEvent&) {
  TrafficGenWnd window(this, -1);
  window.ShowModal();
}
// TR-069 remote management (no menu item; the identifier is bound).
void viewFrame::OnMenuItemTR69(wxCommandEvent&) {
  TR069CFGWnd window(this, -1, wxDefaultPosition, wxDefaultSize);
  window.ShowModal();
}

// "View Measure...": the dialog opens a K7 viewer itself; a K3 measurement is shown afterwards in the
// frame's own saved-measurement viewer.
void viewFrame::OnMenuItemViewMeasSelected(wxCommandEvent&) {
  bool showK3Viewer = false;
  {
    CHMViewMeasSelect dialog(this, -1, wxDefaultPosition, wxDefaultSize);
    dialog.ShowModal();
    showK3Viewer = dialog.showK3Viewer;
  }
  if (showK3Viewer && m_viewMeas) m_viewMeas->Show(true);
}

// The customisation menu's parameter windows.
void viewFrame::OnMenuItemAMAPK7Selected(wxCommandEvent&) { OpenPlacedParameterWindow<AMAPK7Wnd>(this, m_amapK7Helper); }
void viewFrame::OnMenuItemAMAPK3Selected(wxCommandEvent&) { OpenParameterWindow<AMAPWnd>(this, m_amapK3Helper); }
void viewFrame::OnMenuItemDynamicNotchesSelected(wxCommandEvent&) {
  OpenPlacedParameterWindow<DynamicNotchesWnd>(this, m_dynNotchesHelper);
}
void viewFrame::OnMenuItemUserManufacIDSelected(wxCommandEvent&) {
  OpenPlacedParameterWindow<UserManufacIDWnd>(this, m_userManufacIDHelper);
}
void viewFrame::OnMenuItemUserSettingsSelected(wxCommandEvent&) {
  OpenPlacedParameterWindow<UserSettingsWnd>(this, m_userSettingsHelper);
}
void viewFrame::OnMenuItemLEDBtns(wxCommandEvent&) { OpenPlacedParameterWindow<ButtonWnds>(this, m_buttonsHelper); }
void viewFrame::OnMenuItemLEDPhyExt(wxCommandEvent&) { OpenPlacedParameterWindow<ExtPhyLedWnd>(this, m_extPhyLedHelper); }
void viewFrame::OnMenuItemCapsModes(wxCommandEvent&) { OpenPlacedParameterWindow<CapsModesWnd>(this, m_capsModesHelper); }
void viewFrame::OnMenuItemHardwareSettings(wxCommandEvent&) {
  OpenPlacedParameterWindow<HardwareSettingsWnd>(this, m_hardwareHelper);
}
void viewFrame::OnMenuItemFlowCtrlSelected(wxCommandEvent&) {
  OpenPlacedParameterWindow<EthernetSettings>(this, m_ethernetHelper);
}
void viewFrame::OnMenuItemIDLEMode(wxCommandEvent&) { OpenPlacedParameterWindow<PowerSavingWnd>(this, m_powerSavingHelper); }
void viewFrame::OnMenuItemNNMv2(wxCommandEvent&) { OpenParameterWindow<NetIsolationWnd>(this, m_netIsolationHelper); }
void viewFrame::OnMenuItemWeakSister(wxCommandEvent&) { OpenPlacedParameterWindow<WeakSisterWnd>(this, m_weakSisterHelper); }
void viewFrame::OnMenuItemIGMP(wxCommandEvent&) { OpenPlacedParameterWindow<IGMPWnd>(this, m_igmpHelper); }
void viewFrame::OnMenuItemQoSCustom(wxCommandEvent&) { OpenParameterWindow<QosCustomWnd>(this, m_qosHelper); }
void viewFrame::OnMenuItemTR69Master(wxCommandEvent&) {
  OpenPlacedParameterWindow<TR069MasterCFGWnd>(this, m_tr069MasterHelper);
}
