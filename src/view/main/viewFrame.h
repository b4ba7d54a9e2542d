// viewFrame: the program's main window. This is the frame as start-up and shutdown need it: the
// window with its tree and adapter-information areas and its status bar, the event viewer it owns,
// the hand-over of live measurements from engine threads, and the teardown when it closes.
#pragma once

#include <atomic>
#include <functional>

#include <wx/frame.h>

#include "TreeItemType.h"
#include "meas_data.h"
#include "wxCHMeasEvent.h"

class DeploymentManager;
class Log;
class wxNotebook;
class wxStatusBar;
class wxTextCtrl;
class wxTreeCtrl;
namespace engine_app {
class Engine;
}

class viewFrame : public wxFrame {
 public:
  static const long ID_PANEL1;
  static const long ID_TREECTRL_NETWORKS;
  static const long ID_STATICTEXT3;
  static const long ID_STATICTEXT_NICKNAME;
  static const long ID_STATICTEXT7;
  static const long ID_STATICTEXT_MAC;
  static const long ID_STATICTEXT1;
  static const long ID_STATICTEXT_FWVER;
  static const long ID_NOTEBOOK_STAINFO;
  static const long ID_STATUSBAR1;

  // Builds the window; does not show it. The identifier argument is not used.
  viewFrame(wxWindow* parent, wxWindowID id);
  ~viewFrame() override;

  // Binds the parameter helpers to the container; true on success.
  bool Init();
  // Creates what needs the running engine: the event viewer (hidden), the window icon.
  void AppEngineStarted();
  void SetUserMode();
  void SetMenuItemsState(TreeItemType type);

  // Tears down what AppEngineStarted built and saves the enabled interfaces; runs once.
  void Dealloc();

  // Engine thread: queues a copy of the record for the GUI thread; touches no frame state.
  void OnChannelMeasureRecv(const chmon::tS_MeasData& meas);
  // GUI thread: hands the record on, unless the frame is closing.
  void OnCHMeasRecv(wxCHMeasEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnQuit(wxCommandEvent& event);

  // Where received measurements go on the GUI thread, until the measurement managers take them.
  using MeasurementReceiver = std::function<void(const chmon::tS_MeasData&)>;
  void SetMeasurementReceiver(MeasurementReceiver receiver) { m_measReceiver = std::move(receiver); }

  bool IsClosing() const { return m_closing; }
  TreeItemType GetMenuItemsState() const { return m_menuItemsState; }
  Log* GetEventViewer() const { return m_log; }
  wxTreeCtrl* GetNetworksTree() const { return m_networks; }

 private:
  void BuildLayout();

  wxTreeCtrl* m_networks = nullptr;
  wxTextCtrl* m_nickname = nullptr;
  wxNotebook* m_notebook = nullptr;
  wxStatusBar* m_statusBar = nullptr;

  engine_app::Engine* m_engine = nullptr;     // not owned
  DeploymentManager* m_deployment = nullptr;  // not owned
  Log* m_log = nullptr;                       // the event viewer; a child window
  std::atomic<bool> m_closing{false};
  bool m_deallocated = false;
  TreeItemType m_menuItemsState = TREE_ITEM_NONE;
  MeasurementReceiver m_measReceiver;
};
