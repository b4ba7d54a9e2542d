// The "SSL Certificates" window: turns a chosen certificate file into a certificate bin and sends it
// to the authenticated adapter's TR-069 entity, as the ACS root certificate or the client-side one.
#pragma once

#include <wx/string.h>

#include "HVTK4Toolbox.h"
#include "core/transactions/UpgradeCommand.h"
#include "wxModalWindow.h"

class IEngineWrapper;
class IStatusBarHelper;
class wxButton;

class HVTK4SSLManagementWnd : public wxModalWindow {
 public:
  static const long ID_PANEL1;
  static const long ID_BUTTON1;  // load the ACS root certificate
  static const long ID_BUTTON5;  // load the client-side certificate
  static const long ID_BUTTON_OK;
  static const long ID_BUTTON_CANCEL;

  // Over the application environment's engine bridge and status-bar helper.
  HVTK4SSLManagementWnd(wxWindow* parent, int id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize);
  // Over the given ones.
  HVTK4SSLManagementWnd(wxWindow* parent, IEngineWrapper* bridge, IStatusBarHelper* status, int id = wxID_ANY,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~HVTK4SSLManagementWnd() override;

  // The dialog that chooses a certificate, then the build and transfer under the busy display, and
  // the result shown.
  void LoadCertificate(engine_app::UpgradeType type);
  // Builds the certificate bin and sends it to the authenticated adapter as `type`; true when the
  // adapter took it.
  bool LoadCertificate(const wxString& path, engine_app::UpgradeType type);
  // An information box with the text and caption, and the text in the status bar.
  void MsgBoxAndSetStatusText(const wxString& text, const wxString& caption);

 private:
  void Build(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);
  void OnButtonLoadRootCAClick(wxCommandEvent& event);
  void OnButtonLoadCPEClick(wxCommandEvent& event);
  void OnButtonOKClick(wxCommandEvent& event);
  void OnButtonCancelClick(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void ShowFailure(const wxString& text);

  IStatusBarHelper* m_statusBar = nullptr;  // not owned
  IEngineWrapper* m_bridge = nullptr;       // not owned
  wxString m_folder;  // where the certificate dialog starts
  wxString m_unused;
  HVTK4Toolbox m_toolbox;
};
