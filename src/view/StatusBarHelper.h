// StatusBarHelper: reports the outcome of device operations in the main frame's status bar (field 0
// the status, field 1 the customisation source) and in failure boxes. The free StatusBar_ functions
// reach the one instance that the main frame creates with its status bar.
#pragma once

#include <string>

#include <wx/string.h>

#include "ITreeItemActionsHandler.h"
#include "TreeItem.h"
#include "interface/StaActionsTypes.h"
#include "upgrade_utils.h"

class wxStatusBar;
class wxWindow;

class IStatusBarHelper {
 public:
  virtual void SetStatusText(const wxString& text) = 0;
  virtual void SetCustomStatusText(const wxString& text) = 0;
  virtual void ConnectToDevice(TreeItem* item) = 0;
  virtual void ConnectToDevice(const std::string& mac) = 0;
  virtual void DiscoveredDevice(const std::string& mac) = 0;
  virtual void MsgBoxFailed(const wxString& text) = 0;
  virtual ~IStatusBarHelper() = default;
};

class StatusBarHelper : public IStatusBarHelper {
 public:
  // Makes the instance over the status bar unless one exists.
  static void Create(wxStatusBar* statusBar);
  static StatusBarHelper* GetInstance();
  static void Destroy();

  void SetStatusText(const wxString& text) override;
  void SetCustomStatusText(const wxString& text) override;
  void ConnectToDevice(TreeItem* item) override;
  void ConnectToDevice(const std::string& mac) override;
  void DiscoveredDevice(const std::string& mac) override;
  // The boxes belong to the window the user is in (box_parent::For); the failure box to the top-level
  // window of `asker` when it is given and not beneath a modal window.
  void MsgBoxFailed(const wxString& text) override;
  void MsgBoxFailed(const wxString& text, wxWindow* asker);

  void DisconnectedDevice(const std::string& mac);
  void MsgBoxDone(const wxString& message, const wxString& caption);

  void SetStatusText(ITreeItemActionsHandler::ExitCode code);
  // The text argument is not used.
  void SetStatusText(upgrade_utils::tE_ExitCode code, const wxString& text);
  void SetStatusText(const engine_app::tE_AUTHORIZE_CNF& code);
  void SetStatusText(const engine_app::tE_uke_cmd_status& code);

 private:
  explicit StatusBarHelper(wxStatusBar* statusBar) : m_statusBar(statusBar) {}
  ~StatusBarHelper() override = default;
  // Shares the bar's width between the fields for the texts they show (status_texts::StatusFieldWidth).
  // The texts are measured only when they or the bar's width changed since the last fit: the tree sets
  // the same status at every tick of the frame's timer, and measuring a text costs a layout of it in
  // the toolkit.
  void FitFields();

  wxStatusBar* m_statusBar;  // the main frame's, not owned
  int m_fittedWidth = -1;    // the bar's width and the texts at the last fit
  wxString m_fittedTexts[2];
  // The last authenticated adapter's MAC and its status text: the tree reports the same adapter at
  // every tick.
  unsigned char m_authenticatedMac[6] = {0, 0, 0, 0, 0, 0};
  wxString m_authenticatedText;
};

void StatusBar_SetStatusText(const wxString& text);
void StatusBar_SetStatusText(ITreeItemActionsHandler::ExitCode code);
void StatusBar_SetStatusText(upgrade_utils::tE_ExitCode code, const wxString& text);
void StatusBar_SetStatusText(const engine_app::tE_AUTHORIZE_CNF& code);
void StatusBar_SetStatusText(const engine_app::tE_uke_cmd_status& code);
void StatusBar_ConnectToDevice(TreeItem* item);
void StatusBar_ConnectToDevice(const std::string& mac);
void StatusBar_DiscoveredDevice(const std::string& mac);
void StatusBar_DisconnectedDevice(const std::string& mac);
void StatusBar_MsgBoxFailed(const wxString& text, wxWindow* asker = nullptr);
