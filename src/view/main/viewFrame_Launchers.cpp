// The main frame's window launchers and diagnosis commands. Each window opens modal, on its own stack,
// with the frame as parent, and is destroyed when the user is done. A parameter window is built over
// the frame's helper of its kind (the window binds itself to the helper), filled from the parameter
// image when the image is one the tables know (otherwise it keeps its initial controls), and then
// shown; the window moves its values into the container itself when the user confirms. The Read
// commands run their diagnosis action on the selected adapter and show what its result means.
#include <string>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "BoxParent.h"
#include "BridgeTable.h"
#include "ButtonWnds.h"
#include "CHMViewMeasSelect.h"
#include "CapsModesWnd.h"
#include "CoreDumpHandler.h"
#include "DSLInterferenceWnd.h"
#include "DiagnosisActionHandlerBase.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "FrameDiagnosisActions.h"
#include "HardwareSettingsWnd.h"
#include "IEngineWrapper.h"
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
#include "TreeItem.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "utils.h"
#include "viewFrame.h"
#include "wxTreeUIControl.h"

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

// The program's diagnosis actions: each object lives for its one call.
class ProgramDiagnosisActions : public IFrameDiagnosisActions {
 public:
  int ReadMem(TreeItem* item) override {
    ReadMemActionHandler handler;
    return Kept(handler, handler.exec(item));
  }
  int ReadLogs(TreeItem* item) override {
    ReadLogsActionHandler handler;
    return Kept(handler, handler.exec(item));
  }
  int ReadCore(TreeItem* item, bool waitAfterActivation, unsigned char (&hostMac)[6], std::string& path) override {
    ReadCoreActionHandler handler;
    const int result = handler.exec(item, waitAfterActivation, hostMac);
    path = handler.GetCoreDumpFile();
    return Kept(handler, result);
  }
  std::string LastFailureText() const override { return m_failure; }
  int CaptureCoreDump(unsigned char (&hostMac)[6], const std::string& path) override {
    CoreDumpHandler handler;
    handler.SetMacAddr(hostMac);
    handler.SetCoreDumpPath(path);
    return Kept(handler, handler.exec());
  }

 private:
  int Kept(const DiagnosisActionHandlerBase& handler, int result) {
    m_failure = handler.FailureText();
    return result;
  }
  std::string m_failure;
};

// What a result shows: a warning box with the text (StatusBar_MsgBoxFailed), or for a capture's
// success the "Coredump" box. Results missing from a table show nothing.
struct ResultText {
  int result;
  const char* text;
};

constexpr int kNotSupported = -1, kRefused = -2, kDone = 1, kCaptureNotWritten = 5;

constexpr ResultText kReadMemTexts[] = {{kRefused, "Cannot read memory"}};
constexpr ResultText kReadLogsTexts[] = {{kRefused, "Cannot generate core dump"},
                                         {kNotSupported, "Operation is not supported"}};
constexpr ResultText kReadCoreTexts[] = {{kRefused, "Cannot generate core dump"},
                                         {kNotSupported, "Operation is not supported"}};
constexpr ResultText kCaptureTexts[] = {
    {2, "Cannot establish connection with the adaptor"},
    {3, "Did not receive any coredump packet"},
    {4, "Coredump packets has been lost"},
    {5, "Cannot create capture file"},
    {kRefused, "Error reading core dump"},
    {kNotSupported, "Operation is not supported"},
};

// `detail`, when not empty, tells a failure (`detailed`: -2, or 5 for a capture) in place of the table's
// text.
template <size_t N>
void ShowFailure(const ResultText (&table)[N], int result, const std::string& detail = std::string(),
                 int detailed = kRefused) {
  if (result == detailed && !detail.empty()) {
    StatusBar_MsgBoxFailed(wxString::FromUTF8(detail.c_str()));
    return;
  }
  for (const ResultText& entry : table)
    if (entry.result == result) StatusBar_MsgBoxFailed(entry.text);
}

void ShowCoreDumpWritten() {
  wxMessageBox("Coredump file has been created successfully", "Coredump", wxOK, box_parent::For());
}

}  // namespace

IFrameDiagnosisActions& viewFrame::Diagnosis() {
  static ProgramDiagnosisActions program;
  return m_diagnosis ? *m_diagnosis : program;
}

// "About ...": the program's name and version.
void viewFrame::OnAbout(wxCommandEvent&) {
  wxMessageBox("Orvanto Configuration Tool " + utils::GetAppVersionInfo(), "About", wxOK | wxICON_INFORMATION, this);
}

// "View Temperature" is a check item that does nothing else.
void viewFrame::OnMenuItemViewTempSelected1(wxCommandEvent&) {}

// "Read Memory...": the ranges a text file lists, from the selected adapter.
void viewFrame::OnMenuItemReadMemSelected(wxCommandEvent&) {
  const int result = Diagnosis().ReadMem(SelectedTarget());
  ShowFailure(kReadMemTexts, result, Diagnosis().LastFailureText());
}

// "Read Logs...": the K3 device log of the selected adapter.
void viewFrame::OnMenuItemReadLogsSelected(wxCommandEvent&) {
  const int result = Diagnosis().ReadLogs(SelectedTarget());
  ShowFailure(kReadLogsTexts, result, Diagnosis().LastFailureText());
}

// "Read Core...": a K3 adapter's memory and register dump, written by the action itself; a K7
// adapter is told to dump its core (it restarts), and the dump is captured on the computer's
// interface that reaches it. Without a selected adapter the capture alone runs and asks for the
// interface and the file. An adapter with external memory keeps its dump: nothing is captured.
void viewFrame::OnMenuItemReadCoreSelected(wxCommandEvent&) {
  bool extmem = false;
  engine_app::tE_ChipLine line{};
  if (!m_engineWrapper || !m_engineWrapper->Is_EXTMEM_ME(extmem) || !m_engineWrapper->GetChipLine(line)) {
    StatusBar_MsgBoxFailed("Cannot connect to the Adaptor");
    return;
  }
  const bool k3 = line == engine_app::CHIP_LINE_OLDER_1;
  unsigned char hostMac[6] = {0, 0, 0, 0, 0, 0};
  std::string path;
  if (TreeItem* item = SelectedTarget()) {
    if (line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216) {
      const std::string mac = item->GetMACAddr();
      if (!common_ui::YesNoDlg("Core dump extraction requires restart the device.\nWould you like to continue?\n\n",
                               "Read Core..."))
        return;
      // The tree goes on while the question is open and may have dropped the node: look it up again
      // (gone, the action refuses). The action itself checks it is still the authenticated adapter.
      item = m_treeUI ? m_treeUI->GetTreeItem(mac) : nullptr;
    }
    const int result = Diagnosis().ReadCore(item, !extmem, hostMac, path);
    if (result != kDone) {
      ShowFailure(kReadCoreTexts, result, Diagnosis().LastFailureText());
      return;
    }
    if (k3) {
      ShowCoreDumpWritten();
      return;
    }
  }
  if (k3 || extmem) return;
  const int result = Diagnosis().CaptureCoreDump(hostMac, path);
  if (result == kDone)
    ShowCoreDumpWritten();
  else
    ShowFailure(kCaptureTexts, result, Diagnosis().LastFailureText(), kCaptureNotWritten);
}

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
