// viewFrame: the commands that act on an adapter (renaming, network password, restart, factory reset,
// device password, MAC and IP addresses, authorisation, simple-connect key, firmware upgrade, the K7C
// button patch), the measurement registration windows and the record file, the help file, the K4
// downloadable image and the close question.
#include <cstdio>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "BusyWait.h"
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeas.h"
#include "CHMUnregisterMeasVyra.h"
#include "EngineQuiet.h"
#include "FrameCommandRules.h"
#include "HVTK4SSLManagementWnd.h"
#include "HVTK4Toolbox.h"
#include "IEngineWrapper.h"
#include "ITreeItemActionsHandler.h"
#include "Log.h"
#include "MeasHandlerVyra.h"
#include "MeasRecordToggle.h"
#include "RestartHelper.h"
#include "StatusBarHelper.h"
#include "StatusTexts.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "wxTreeUIControl.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "upgrade_utils.h"
#include "viewFrame.h"

namespace {

using ExitCode = ITreeItemActionsHandler::ExitCode;

// Casts the integer result of a device action to ITreeItemActionsHandler::ExitCode and puts its
// text in the status bar; each guard failure below reports through here with EXIT_CODE_FAILED.
void ShowExitCode(int code) { StatusBar_SetStatusText(static_cast<ExitCode>(code)); }

}  // namespace

// True only when the item is non-null, the engine bridge exists and is authenticated,
// GetAuthDevice succeeds, and its MAC text equals the item's exactly; the commands act on the
// authenticated adapter, so this check guards each of them.
bool viewFrame::IsAuthenticatedTarget(TreeItem* item) {
  if (!item || !m_engineWrapper || !m_engineWrapper->IsAuthenticated()) return false;
  std::string mac;
  return m_engineWrapper->GetAuthDevice(mac) && item->GetMACAddr() == mac;
}

// Null before AppEngineStarted has made the tree controller and after Dealloc has deleted it; the
// guards then turn that null into a failure code.
TreeItem* viewFrame::SelectedTarget() { return m_treeController ? m_treeController->GetSelectedItem() : nullptr; }

// The node is found again by the MAC text saved when the pop-up opened, because the tree may
// delete nodes during the pop-up's modal loop. An empty MAC or a missing tree UI gives null.
TreeItem* viewFrame::PopupTarget() const {
  if (m_popupMac.empty() || !m_treeUI) return nullptr;
  return m_treeUI->GetTreeItem(m_popupMac);
}

// The shared guard for the simple commands. The target only decides whether the command may run:
// the member-function pointer is called on m_actions with no arguments, and its return code goes
// to the status bar.
void viewFrame::RunDeviceAction(TreeItem* target, int (ITreeItemActionsHandler::*action)()) {
  if (!m_actions || !IsAuthenticatedTarget(target)) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  ShowExitCode((m_actions->*action)());
}

void viewFrame::OnMenuItemChangeHfidSelected(wxCommandEvent&) {
  RunDeviceAction(SelectedTarget(), &ITreeItemActionsHandler::ChangeNick);
}
void viewFrame::OnMenuPopUpChangeNick(wxCommandEvent&) { RunDeviceAction(PopupTarget(), &ITreeItemActionsHandler::ChangeNick); }
// Unlike the pop-up variant, the menu command shows a warning box before it changes the network;
// the box is shown only after the guard has passed.
void viewFrame::OnMenuItemChangeNetworkSelected(wxCommandEvent&) {
  TreeItem* target = SelectedTarget();
  if (!m_actions || !IsAuthenticatedTarget(target)) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  common_ui::DisplayWindowWarning("Please make sure to change the remote unit password first!", "Change Adapter Password");
  ShowExitCode(m_actions->ChangeNetwork());
}
void viewFrame::OnPopUpMenuItemChangeNetSelected(wxCommandEvent&) {
  RunDeviceAction(PopupTarget(), &ITreeItemActionsHandler::ChangeNetwork);
}
void viewFrame::OnMenuItemRestart(wxCommandEvent&) { RunDeviceAction(SelectedTarget(), &ITreeItemActionsHandler::RestartTreeItem); }
void viewFrame::OnMenuPopUpRestart(wxCommandEvent&) { RunDeviceAction(PopupTarget(), &ITreeItemActionsHandler::RestartTreeItem); }
void viewFrame::OnMenuItemFactoryReset(wxCommandEvent&) {
  RunDeviceAction(SelectedTarget(), &ITreeItemActionsHandler::FactoryResetTreeItem);
}
void viewFrame::OnMenuPopUpFactoryReset(wxCommandEvent&) {
  RunDeviceAction(PopupTarget(), &ITreeItemActionsHandler::FactoryResetTreeItem);
}
void viewFrame::OnMenuPopUpChangeDPW(wxCommandEvent&) {
  RunDeviceAction(PopupTarget(), &ITreeItemActionsHandler::ChangeDPWTreeItem);
}
void viewFrame::OnMenuPopUpViewDPW(wxCommandEvent&) { RunDeviceAction(PopupTarget(), &ITreeItemActionsHandler::ViewDPW); }
void viewFrame::OnMenuItemChangeMACSelected(wxCommandEvent&) {
  RunDeviceAction(SelectedTarget(), &ITreeItemActionsHandler::SetMACAddr);
}
void viewFrame::OnMenuItemSlaveChangeMACSelected(wxCommandEvent&) {
  RunDeviceAction(SelectedTarget(), &ITreeItemActionsHandler::SetSlaveMACAddr);
}

// Only EXIT_CODE_DONE goes to the status bar as an exit code; any other result, including a
// cancel, ends in the "Cannot set IP Address" failure box.
void viewFrame::OnMenuItemSetIPAddressSelected(wxCommandEvent&) {
  if (!m_actions || !IsAuthenticatedTarget(SelectedTarget())) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  if (m_actions->SetIPAddress() == ITreeItemActionsHandler::EXIT_CODE_DONE)
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_DONE);
  else
    StatusBar_MsgBoxFailed("Cannot set IP Address");
}

// The confirmation is zero-initialised and filled by the handler. A cancel or a failure shows the
// exit code; any other result shows the confirmation's own text.
void viewFrame::OnMenuItemToolsAuthorize(wxCommandEvent&) {
  if (!m_actions || !IsAuthenticatedTarget(SelectedTarget())) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  engine_app::tE_AUTHORIZE_CNF cnf{};
  const int result = m_actions->AuthorizeRedezoZazizod(cnf);
  if (result == ITreeItemActionsHandler::EXIT_CODE_CANCELLED || result == ITreeItemActionsHandler::EXIT_CODE_FAILED)
    ShowExitCode(result);  // failed: the adapter was no longer the authenticated one, nothing was sent
  else
    StatusBar_SetStatusText(cnf);
}

// Shared by both simple-connect key commands. Only EXIT_CODE_FAILED is shown as an exit code;
// every other result, a cancel included, shows the zero-initialised status the command filled in.
void viewFrame::RunUkeCommand(int (ITreeItemActionsHandler::*command)(engine_app::tE_uke_cmd_status&)) {
  if (!m_actions || !IsAuthenticatedTarget(SelectedTarget())) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  engine_app::tE_uke_cmd_status status{};
  if ((m_actions->*command)(status) == ITreeItemActionsHandler::EXIT_CODE_FAILED)
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
  else
    StatusBar_SetStatusText(status);
}
void viewFrame::OnMenuItemToolsUkeStart(wxCommandEvent&) { RunUkeCommand(&ITreeItemActionsHandler::UKEStart); }
void viewFrame::OnMenuItemToolsUkeRandomize(wxCommandEvent&) { RunUkeCommand(&ITreeItemActionsHandler::UKERandomize); }

// Reports a failure when the pop-up's node is not the authenticated adapter; otherwise nothing
// further is done.
void viewFrame::OnMenuPopUpMutePLC(wxCommandEvent&) {
  if (!IsAuthenticatedTarget(PopupTarget())) ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
}

// Each return in the body leaves the 500 ms timer in whatever state it had. Only a run that
// reaches the upgrade stops the timer and starts it again afterwards.
void viewFrame::RunUpgrade(TreeItem* target) {
  // After the teardown there is nothing to upgrade with, and the timer must stay stopped.
  if (m_closing || !m_actions) return;
  wxString message;
  // Stopped so that the tree controller and the information refresh do not tick while the upgrade
  // runs.
  m_timer.Stop();
  int code = 0;
  {
    // No discovery broadcast and no refresh of the station database while the flash is rewritten; a
    // mute the user chose ("Mute Corvanta") stays after it.
    EngineQuiet quiet;
    code = m_actions->Upgrade(target, message);
  }
  // Restarted only after EngineQuiet has gone out of scope, so discovery and the database refresh
  // resume before the next tick. The period of 500 is the frame's usual timer rate.
  m_timer.Start(500);
  StatusBar_SetStatusText(static_cast<upgrade_utils::tE_ExitCode>(code), message);
}
void viewFrame::OnMenuItemUpgradeSelected(wxCommandEvent&) { RunUpgrade(SelectedTarget()); }
// A saved MAC whose lookup gives null means the node left while its menu was open; that case gets
// the disconnect text in the status bar and in a box. With no saved MAC, RunUpgrade receives null.
void viewFrame::OnMenuPopUpUpgradeFW(wxCommandEvent&) {
  TreeItem* target = PopupTarget();
  if (!target && !m_popupMac.empty()) {
    // The node went while its pop-up was open: said as the status bar says an adapter left the network.
    const wxString text = wxString::FromUTF8(status_texts::DisconnectedText(m_popupMac).c_str());
    StatusBar_SetStatusText(text);
    StatusBar_MsgBoxFailed(text);
    return;
  }
  RunUpgrade(target);
}

// EXIT_CODE_FAILED and EXIT_CODE_NOT_SUPPORTED are the only results handled as failures; any other
// result counts as applied and is followed by the restart. Neither the restarter's return nor the
// helper's is checked.
void viewFrame::OnMenuItemToolsPatchK7CBtn(wxCommandEvent&) {
  TreeItem* target = SelectedTarget();
  if (!m_actions || !IsAuthenticatedTarget(target)) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  const std::string mac = target->GetMACAddr();  // the node may go while the patch runs
  const int result = m_actions->PatchK7CBtn();
  if (result == ITreeItemActionsHandler::EXIT_CODE_FAILED) {
    ShowExitCode(ITreeItemActionsHandler::EXIT_CODE_FAILED);
    return;
  }
  if (result == ITreeItemActionsHandler::EXIT_CODE_NOT_SUPPORTED) {
    StatusBar_MsgBoxFailed("This function only applies for HVTK7C devices");
    return;
  }
  StatusBar_SetStatusText("Patch applied");
  BusyWait busy("Restarting adapter, please wait...");
  if (m_restarter)
    m_restarter();
  else
    RestartHelper::GetInstance()->Restart(mac);  // only while that adapter is still the authenticated one
}

// Reads the check mark after the menu has toggled it. A missing diagnostics menu gives false, and
// without an engine nothing is sent.
void viewFrame::OnMenuItemMuteCorvantaSelected(wxCommandEvent&) {
  if (m_engine) m_engine->Mute(m_menuDiag && m_menuDiag->IsChecked(ID_MENUITEM_MUTECORVANTA));
}

// Shows or hides the log window to match the Logger check mark, provided a log instance exists.
void viewFrame::OnMenuItemLogger(wxCommandEvent&) {
  if (Log* viewer = Log::GetInstance()) viewer->Show(m_menuTools && m_menuTools->IsChecked(ID_MENUITEM_LOGGER));
}

// The chip line chooses the window family: K7 and K7_1216 use the Vyra registration windows, and
// every other line uses the older ones. Before AppEngineStarted these pointers are null, so
// nothing is shown.
void viewFrame::ShowRegistrationWindow(bool registering) {
  engine_app::tE_ChipLine line = engine_app::CHIP_LINE_UNKNOWN;
  if (!m_engineWrapper || !m_engineWrapper->GetChipLine(line)) {
    StatusBar_MsgBoxFailed("Cannot connect to the Adaptor");
    return;
  }
  const bool vyra = line == engine_app::CHIP_LINE_K7 || line == engine_app::CHIP_LINE_K7_1216;
  wxWindow* window = nullptr;
  if (registering)
    window = vyra ? static_cast<wxWindow*>(m_registerVyra) : static_cast<wxWindow*>(m_register);
  else
    window = vyra ? static_cast<wxWindow*>(m_unregisterVyra) : static_cast<wxWindow*>(m_unregister);
  if (window) window->Show(true);
}
void viewFrame::OnMenuItemRegisterMeasSelected(wxCommandEvent&) { ShowRegistrationWindow(true); }
void viewFrame::OnMenuItemUnregisterMeasSelected(wxCommandEvent&) { ShowRegistrationWindow(false); }

void viewFrame::OnMenuItemRecordSelected(wxCommandEvent&) {
  if (!m_closing) ToggleMeasRecording(this);  // the manager is gone after the teardown
}

// A result above 31 counts as the help file opened. Any result of 31 or below gives a box with a
// message built from that code and the path.
void viewFrame::OnHelpContents(wxCommandEvent&) {
  const wxString path = frame_commands::HelpFilePath(wxStandardPaths::Get().GetExecutablePath());
  const int code = frame_commands::OpenHelp(path, frame_commands::DesktopOpener());
  if (code > 31) return;
  wxMessageBox(frame_commands::HelpErrorMessage(code, path), frame_commands::kHelpCaption, wxOK | wxCENTRE, this);
}

// The image from BuildDownloableTVKImage is released on every path after it is built: after a
// cancelled save dialog, and after the write whether or not it succeeded.
void viewFrame::OnMenuItemK4GenDownloableFwImg(wxCommandEvent&) {
  HVTK4Toolbox toolbox;
  wxFileDialog open(this, "Choose a TVK file", wxEmptyString, wxEmptyString, "TVK files (*.tvk)|*.tvk",
                    wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  open.CentreOnParent(wxBOTH);
  if (open.ShowModal() != wxID_OK) return;
  HVTK4Toolbox::tS_BinFile* image = toolbox.BuildDownloableTVKImage(frame_commands::ChosenPath(open));
  if (!image) {
    StatusBar_MsgBoxFailed("Cannot build downloable image");
    return;
  }
  wxFileDialog save(this, "Save image file", wxEmptyString, wxEmptyString, "bin file (*.bin)|*.bin",
                    wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  save.CentreOnParent(wxBOTH);
  if (save.ShowModal() != wxID_OK) {
    HVTK4Toolbox::Release(image);
    return;
  }
  // Reported built only when every byte was written and the file closed; otherwise nothing is left.
  // The path is taken before anything repaints: the toolkit's chooser may change its answer meanwhile.
  const std::string path(frame_commands::ChosenPath(save).fn_str());
  bool written = false;
  std::string why;
  {
    // Written on a worker while the busy window repaints: a pipe whose reader is slow holds no window.
    BusyWait busy("Saving data...");
    // The BusyWait scope ends before Release and the result box, so any failure is reported only
    // after the busy window has closed.
    written = frame_commands::WriteWholeFile(path, image->bytes, image->size, &why);
  }
  HVTK4Toolbox::Release(image);
  if (!written) {
    StatusBar_MsgBoxFailed(why.empty() ? wxString("Cannot build downloable image")
                                       : "Cannot build downloable image:\n" + wxString::FromUTF8(why.c_str()));
    return;
  }
  wxMessageBox("Downloable image built successfully", "TVK File Management", wxOK | wxICON_INFORMATION, this);
  StatusBar_SetStatusText("Downloable image built successfully");
}

// Runs as a modal dialog on the stack, so it is destroyed when ShowModal returns.
void viewFrame::OnMenuItemK4SSLCert(wxCommandEvent&) {
  HVTK4SSLManagementWnd window(this);
  window.ShowModal();
}
