// viewFrame: the program's main window. It holds the network tree and the adapter-information area
// (name, MAC address, uptime and the "Speed Rates", "Visible Nodes" and "Version" pages), the seven
// menus (four of them on the bar), the tree's pop-up menu, the status bar, the one parameter container
// with its sixteen helpers, and the 500 ms timer that drives the tree controller and refreshes the
// information area. It hands live measurements from engine threads to the measurement managers on
// the GUI thread and tears everything down in order when it closes.
//
// Every handler is a member declared here; the device commands, the customisation load and save and
// the window launchers live in their own source files (viewFrame_*.cpp).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "AMAPHelpers.h"
#include "CHMViewMeas.h"
#include "CustomLoadSaveRules.h"
#include "CustomParamContainer.h"
#include "ITreeItemActionsHandler.h"
#include "IMyCustomHelper.h"
#include "LiveMeasQueue.h"
#include "LivePacer.h"
#include "TreeItemType.h"
#include "interface/StaInfo.h"
#include "meas_data.h"
#include "wxCHMeasEvent.h"

class CHMRegisterMeas;
class CHMRegisterMeasVyra;
class CHMUnregisterMeas;
class CHMUnregisterMeasVyra;
class DeploymentManager;
class IEngineWrapper;
class IFrameDiagnosisActions;
class IMenuBarHandler;
class ITreeItemActionsHandler;
class Log;
class PhyRatesTabHandler;
class TrackerInfoHandler;
class TreeController;
class TreeItem;
class VersioningTabHandler;
class VisibleNodesTabHandler;
class wxGrid;
class wxNotebook;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;
class wxTreeUIControl;
namespace engine_app {
class Engine;
class StaActions;
}  // namespace engine_app

class viewFrame : public wxFrame {
 public:
  // Controls.
  static const long ID_PANEL1;
  static const long ID_TREECTRL_NETWORKS;
  static const long ID_STATICTEXT3;
  static const long ID_STATICTEXT_NICKNAME;
  static const long ID_STATICTEXT7;
  static const long ID_STATICTEXT_MAC;
  static const long ID_STATICTEXT1;
  static const long ID_STATICTEXT_FWVER;
  static const long ID_STATICTEXT_TRACKER_STATUS;
  static const long ID_STATICTEXT_TRACKER_EXACT_PERIOD;
  static const long ID_NOTEBOOK_STAINFO;
  static const long ID_PANEL2;
  static const long ID_PANEL3;
  static const long ID_PANEL4;
  static const long ID_GRID1;
  static const long ID_GRID2;
  static const long ID_TREECTRL3;
  static const long ID_STATUSBAR1;
  static const long ID_TIMER;

  // "Adapter" and "Configuration".
  static const long ID_MENUITEM_UPG;
  static const long ID_MENUITEM_RESTART;
  static const long ID_MENUITEM_FACTORYRESET;
  static const long ID_MENUITEM_CHANGEHFID;
  static const long ID_MENUITEM_CHNET;
  // Diagnostics (not on the bar).
  static const long ID_MENUITEM_VIEWTEMP;
  static const long ID_MENUITEM_READMEM;
  static const long ID_MENUITEM_READCORE;
  static const long ID_MENUITEM_READLOGS;
  static const long ID_MENUITEM_READMEMBLOCKS;
  static const long ID_MENUITEM_TESTHW;
  static const long ID_MENUITEM_MUTECORVANTA;
  // Tools (not on the bar).
  static const long ID_MENUITEM_LOGGER;
  static const long ID_MENUITEM_BRG_TABLE;
  static const long ID_MENUITEM_TRAFFIC_GEN;
  static const long ID_MENUITEM_CHM;
  static const long ID_MENUITEM_REGISTERMEAS;
  static const long ID_MENUITEM_UNREGISTERMEAS;
  static const long ID_MENUITEM_RECORD;
  static const long ID_MENUITEM_VIEWMEAS;
  static const long ID_MENUITEM_TOOLS_SNIFFER;
  static const long ID_MENUITEM_TOOLS_SNIFFER_ENABLE;
  static const long ID_MENUITEM_TOOLS_SNIFFER_DISABLE;
  static const long ID_MENUITEM_TOOLS_AUTHORIZE;
  static const long ID_MENUITEM_TOOLS_UKE;
  static const long ID_MENUITEM_TOOLS_UKE_START;
  static const long ID_MENUITEM_TOOLS_UKE_RANDOMIZE;
  static const long ID_MENUITEM_TOOLS_DSL_INTERFERENCE;
  static const long ID_MENUITEM_TOOLS_PATCH_K7C_BTN;
  // Customisation (not on the bar).
  static const long ID_MENUITEM_LOADFROMADAPTOR;
  static const long ID_MENUITEM_LOADFROMTVK;
  static const long ID_MENUITEM_LOADFROMPARAMCONFIG;
  static const long ID_MENUITEM_LOADFROMCASTELOR;
  static const long ID_MENUITEM_LOADFROMSCRIPT;
  static const long ID_MENUITEM_SAVETO;
  static const long ID_MENUITEM_SAVETOADAPTOR;
  static const long ID_MENUITEM_SAVETOTVK;
  static const long ID_MENUITEM_SAVETOPARAMCONFIG;
  static const long ID_MENUITEM_SAVETOCASTELOR;
  static const long ID_MENUITEM_SAVETOSCRIPT;
  static const long ID_MENUITEM_OUTPUTPOWER;
  static const long ID_MENUITEM_AMAPK3;
  static const long ID_MENUITEM_AMAPK7;
  static const long ID_MENUITEM_DYN_NOTCH;
  static const long ID_MENUITEM_IDLEMODE;
  static const long ID_MENUITEM_HARDWARESETTINGS;
  static const long ID_MENUITEM_FLOWCTRL;
  static const long ID_MENUITEM_LEDS_AND_BUTTONS;
  static const long ID_MENUITEM_LED;
  static const long ID_MENUITEM_LED_PHY_EXT;
  static const long ID_MENUITEM_CAPS_MODES;
  static const long ID_MENUITEM_QOSCUSTOM;
  static const long ID_MENUITEM_IGMP;
  static const long ID_MENUITEM_NNMv2;
  static const long ID_MENUITEM_WEAK_SISTER;
  static const long ID_MENUITEM_USERMANID;
  static const long ID_MENUITEM_USERSETTINGS;
  static const long ID_MENUITEM_TR69_MASTER;
  // "Tool Settings" and "Help".
  static const long ID_MENUITEM_NETINTF;
  static const long ID_MENUITEM_AUTHMODE;
  static const long ID_MENUITEM_HELP_CONTENTS;
  static const long ID_MENUITEM_ABOUT;
  // Bound although no menu item carries them; the menu-bar handler names them all the same.
  static const long ID_MENUITEM_CHANGE_MAC;
  static const long ID_MENUITEM_CHANGE_SLAVE_MAC;
  static const long ID_MENUITEM_SET_IP;
  static const long ID_MENUITEM_TR69;
  static const long ID_MENUITEM_K4_SSL_CERT;
  static const long ID_MENUITEM_K4_GEN_DOWN_FW_IMG;
  // The network tree's pop-up menu and the pop-up identifiers bound without an item.
  static const long ID_POPMENUITEM_CHANGENICK;
  static const long ID_POPMENUITEM_CHANGENET;
  static const long ID_POPMENUITEM_UPGRADE;
  static const long ID_POPMENUITEM_RESTART;
  static const long ID_POPMENUITEM_FACTORYRESET;
  static const long ID_POPMENUITEM_CHANGE_DPW;
  static const long ID_POPMENUITEM_VIEWDPW;
  static const long ID_POPMENUITEM_MUTE_PLC;

  // Builds the window; does not show it and starts no timer. The identifier argument is not used.
  viewFrame(wxWindow* parent, wxWindowID id);
  // The default creator of the run-time class information: no parent, any identifier.
  viewFrame() : viewFrame(nullptr, wxID_ANY) {}
  ~viewFrame() override;

  // Binds the helpers to the container and fills the helper list; true on success.
  bool Init();
  // Creates what needs the running engine (menu-bar handler, page handlers, event viewer, tree
  // controller and its actions, tracker labels, registration windows) and starts the timer.
  void AppEngineStarted();
  // The same over a given engine bridge and device-actions handler (tests; the engine itself is not
  // asked for). The bridge is not owned; the actions handler is.
  void AppEngineStarted(IEngineWrapper* bridge, std::unique_ptr<ITreeItemActionsHandler> actions);
  // The window icon, and the user mode to the menu-bar handler.
  void SetUserMode();
  void SetMenuItemsState(TreeItemType type);

  // Tears down what AppEngineStarted built and saves the enabled interfaces; runs once.
  void Dealloc();

  // --- Timer, network tree and adapter information -------------------------------------------------
  void OnTimer(wxTimerEvent& event);
  void UpdateView();
  void UpdateStaticDeviceInfo();
  void ResetStaticDeviceInfo();
  void UpdateGrids();
  void ResetGrids();
  bool ConnectDevice(TreeItem* item);
  void OnNetworksItemRightClick(wxTreeEvent& event);
  void OnNetworksSelectionChanged(wxTreeEvent& event);
  bool GetProdTestValue(engine_app::tE_ProdTest& value);
  void EnableTimers(bool on, int milliseconds);
  // "%d day(s) %02d:%02d:%02d" of an uptime in seconds.
  static wxString UptimeText(uint32_t seconds);

  // --- Measurements ---------------------------------------------------------------------------------
  // Engine thread: while recording, hands a copy of a Vyra record, dated now, to the record file's
  // writer; queues the copy behind every record waiting for the GUI thread (or, when the records waiting
  // hold too much, counts it as not taken for its measurement's viewers); wakes the GUI thread when
  // nothing was waiting. Touches no frame state.
  void OnChannelMeasureRecv(const chmon::tS_MeasData& meas);
  // Engine thread, where records lost before they were decoded would have come (`count` of the
  // measurement `name` names): counted in the record file in their place
  // (MeasHandlerVyra::LostFromAnyThread), and as not taken for their measurement's viewers.
  void OnRecordsLost(const chmon::tS_MeasData& name, uint64_t count);
  // GUI thread: hands the waiting records on in the order they came, each to OnCHMeasRecv as a
  // measurement event (and the counts of records not taken to the viewers they were for), for at most
  // kLiveSliceMs. The viewers take every record; they repaint after the slice, once, with what the last
  // one left. The next slice comes after kLiveGapMs, or, when the loop stayed away longer (the
  // repaints), after as long again (at most kLiveRestMaxMs): the windows repaint and take input in
  // between however fast records come and however long the viewers take to paint. Not while a device
  // wait runs (it comes back after, with everything that came meanwhile), but for the stop of a
  // recording, which only waits for the record file (FeedLiveMeasInWait).
  void DrainLiveMeas();
  // GUI thread, while a stop of the recording waits for the disk (`waiting`), every few milliseconds: the
  // next slice of the records waiting, paced as outside the wait. A viewer the user had closed, shown
  // again by its record, takes no input until the wait is over, as the windows the wait disabled; then
  // (`waiting` false) it does.
  void FeedLiveMeasInWait(bool waiting);
  // GUI thread: records came while none waited; they are shown at once unless a slice is being paced.
  void OnLiveMeasWake();
  void OnLiveMeasTimer();
  // GUI thread: hands the record to the Vyra-path handler (family 2), which records and shows it, or
  // to the older-path manager, unless the frame is closing.
  void OnCHMeasRecv(wxCHMeasEvent& event);
  // GUI thread: tells the viewers of a record's measurement how many of its records were refused; the
  // records no viewer can be named for are told on the status bar.
  void TellNotTaken(const chmon::tS_MeasData& meas, uint64_t count);

  // --- Device commands, help and shutdown -----------------------------------------------------------
  void OnClose(wxCloseEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnHelpContents(wxCommandEvent& event);
  void OnMenuItemUpgradeSelected(wxCommandEvent& event);
  void OnMenuItemRestart(wxCommandEvent& event);
  void OnMenuItemFactoryReset(wxCommandEvent& event);
  void OnMenuItemChangeHfidSelected(wxCommandEvent& event);
  void OnMenuItemChangeNetworkSelected(wxCommandEvent& event);
  void OnMenuItemChangeMACSelected(wxCommandEvent& event);
  void OnMenuItemSlaveChangeMACSelected(wxCommandEvent& event);
  void OnMenuItemSetIPAddressSelected(wxCommandEvent& event);
  void OnMenuItemK4GenDownloableFwImg(wxCommandEvent& event);
  void OnMenuItemViewTempSelected1(wxCommandEvent& event);
  void OnMenuItemMuteCorvantaSelected(wxCommandEvent& event);
  void OnMenuItemLogger(wxCommandEvent& event);
  void OnMenuItemRegisterMeasSelected(wxCommandEvent& event);
  void OnMenuItemUnregisterMeasSelected(wxCommandEvent& event);
  void OnMenuItemRecordSelected(wxCommandEvent& event);
  void OnMenuItemToolsAuthorize(wxCommandEvent& event);
  void OnMenuItemToolsUkeStart(wxCommandEvent& event);
  void OnMenuItemToolsUkeRandomize(wxCommandEvent& event);
  void OnMenuItemToolsPatchK7CBtn(wxCommandEvent& event);
  void OnMenuPopUpChangeNick(wxCommandEvent& event);
  void OnPopUpMenuItemChangeNetSelected(wxCommandEvent& event);
  void OnMenuPopUpUpgradeFW(wxCommandEvent& event);
  void OnMenuPopUpRestart(wxCommandEvent& event);
  void OnMenuPopUpFactoryReset(wxCommandEvent& event);
  void OnMenuPopUpChangeDPW(wxCommandEvent& event);
  void OnMenuPopUpViewDPW(wxCommandEvent& event);
  void OnMenuPopUpMutePLC(wxCommandEvent& event);
  // The restart after a K7C button patch and a save to the adapter (tests put their own in place of
  // the restart helper), and the wait before the latter (5 s).
  using Restarter = std::function<bool()>;
  void SetRestarterForTesting(Restarter restarter) { m_restarter = std::move(restarter); }
  void SetSaveRestartDelayForTesting(int milliseconds) { m_saveRestartDelayMs = milliseconds; }

  // --- Customisation load and save ------------------------------------------------------------------
  void OnMenuItemLoadfromAdaptor(wxCommandEvent& event);
  void OnMenuItemLoadfromTVK(wxCommandEvent& event);
  void OnMenuItemLoadfromParamconfig(wxCommandEvent& event);
  void OnMenuItemLoadfromCastelor(wxCommandEvent& event);
  void OnMenuItemLoadfromScript(wxCommandEvent& event);
  void OnMenuItemSavetoAdaptor(wxCommandEvent& event);
  void OnMenuItemSavetoTVK(wxCommandEvent& event);
  void OnMenuItemSavetoParamconfig(wxCommandEvent& event);
  void OnMenuItemSavetoCastelor(wxCommandEvent& event);
  void OnMenuItemSavetoScript(wxCommandEvent& event);
  // True when nothing is modified or the user agrees to lose the changes.
  bool ContinueEvenCustomModifications(wxString caption);
  // Empties the container; the container's Unload result.
  bool UnloadCustomData();
  // What the customisation holds (viewFrame_Custom.cpp).
  using CUSTOM_STATE = custom_rules::CustomState;
  static constexpr size_t kAdaptorDumpBytes = 4096;
  // Load every helper from an adapter buffer or a file of kind 0 to 2; true when one failed.
  bool ItFailsLoadCustomHelpers(const unsigned char* buffer, unsigned short size, const engine_app::tS_ChipInfo& chip);
  bool ItFailsLoadCustomHelpers(const wxString& path, const tE_dataSource& kind);
  bool LoadFromAdaptor();
  bool LoadFromTVK(const wxString& path);
  bool LoadFromParamconfig(const wxString& path);
  bool LoadFromCastelor(const wxString& path);
  bool LoadFromScript(const wxString& path);
  bool SaveToAdaptor();
  bool SaveToTVK(const wxString& path);
  bool SaveToParamconfig(const wxString& path);
  bool SaveToCastelor(const wxString& path);
  bool SaveToScript(const wxString& path);
  // The same, each preceded by its file dialog; false when the dialog is cancelled.
  bool LoadFromTVK();
  bool LoadFromParamconfig();
  bool LoadFromCastelor();
  bool LoadFromScript();
  bool SaveToTVK();
  bool SaveToParamconfig();
  bool SaveToCastelor();
  bool SaveToScript();
  // Records the state and shows it in the second status field (a failure also in a box); true.
  bool ProcessNewCustomState(CUSTOM_STATE state, std::string text);
  // The authenticated adapter is the one whose parameters the container holds.
  bool IsSaveToAdaptorPossible();
  CUSTOM_STATE GetCustomState() const { return static_cast<CUSTOM_STATE>(m_customState); }
  static int GetCustomSourceTypeLoaded() { return m_customSourceTypeLoaded; }
  static wxString GetCustomSourceNameLoaded() { return m_customSourceNameLoaded; }
  const wxString& GetTvkDir() const { return m_tvkDir; }
  const wxString& GetBinDir() const { return m_binDir; }
  const wxString& GetScriptDir() const { return m_scriptDir; }

  // --- Window launchers -----------------------------------------------------------------------------
  void OnMenuItemReadMemSelected(wxCommandEvent& event);
  void OnMenuItemReadCoreSelected(wxCommandEvent& event);
  void OnMenuItemReadLogsSelected(wxCommandEvent& event);
  void OnMenuItemReadMemBlocksSelected(wxCommandEvent& event);
  void OnMenuItemTestHWSelected(wxCommandEvent& event);
  void OnMenuItemBridgeTableSelected(wxCommandEvent& event);
  void OnMenuItemTrafficGenerator(wxCommandEvent& event);
  void OnMenuItemViewMeasSelected(wxCommandEvent& event);
  void OnMenuItemSnifferEnable(wxCommandEvent& event);
  void OnMenuItemSnifferDisable(wxCommandEvent& event);
  void OnMenuItemToolsDSLInterference(wxCommandEvent& event);
  void OnMenuItemAMAPK3Selected(wxCommandEvent& event);
  void OnMenuItemAMAPK7Selected(wxCommandEvent& event);
  void OnMenuItemDynamicNotchesSelected(wxCommandEvent& event);
  void OnMenuItemIDLEMode(wxCommandEvent& event);
  void OnMenuItemHardwareSettings(wxCommandEvent& event);
  void OnMenuItemFlowCtrlSelected(wxCommandEvent& event);
  void OnMenuItemLEDBtns(wxCommandEvent& event);
  void OnMenuItemLEDPhyExt(wxCommandEvent& event);
  void OnMenuItemCapsModes(wxCommandEvent& event);
  void OnMenuItemQoSCustom(wxCommandEvent& event);
  void OnMenuItemIGMP(wxCommandEvent& event);
  void OnMenuItemNNMv2(wxCommandEvent& event);
  void OnMenuItemWeakSister(wxCommandEvent& event);
  void OnMenuItemUserManufacIDSelected(wxCommandEvent& event);
  void OnMenuItemUserSettingsSelected(wxCommandEvent& event);
  void OnMenuItemTR69Master(wxCommandEvent& event);
  void OnMenuItemNetworkInterfacesSelected(wxCommandEvent& event);
  void OnMenuItemAuthenticationModeSelected(wxCommandEvent& event);
  void OnMenuItemTR69(wxCommandEvent& event);
  void OnMenuItemK4SSLCert(wxCommandEvent& event);
  // The actions the Read commands run (null: the program's own).
  void SetDiagnosisActionsForTesting(std::shared_ptr<IFrameDiagnosisActions> actions) {
    m_diagnosis = std::move(actions);
  }

  // --- What the tests and the other handlers reach ---------------------------------------------------
  // Where received measurements also go on the GUI thread (tests).
  using MeasurementReceiver = std::function<void(const chmon::tS_MeasData&)>;
  void SetMeasurementReceiver(MeasurementReceiver receiver) { m_measReceiver = std::move(receiver); }
  // Shows the tree's pop-up menu; tests replace the modal showing.
  using PopupShower = std::function<void(wxMenu*)>;
  void SetPopupShowerForTesting(PopupShower shower) { m_popupShower = std::move(shower); }

  bool IsClosing() const { return m_closing; }
  TreeItemType GetMenuItemsState() const { return m_menuItemsState; }
  Log* GetEventViewer() const { return m_log; }
  wxTreeCtrl* GetNetworksTree() const { return m_networks; }
  wxNotebook* GetNotebook() const { return m_notebook; }
  wxTextCtrl* GetNicknameCtrl() const { return m_nickname; }
  wxStaticText* GetMacLabel() const { return m_mac; }
  wxStaticText* GetUptimeLabel() const { return m_uptime; }
  wxGrid* GetSpeedRatesGrid() const { return m_gridRates; }
  wxGrid* GetVisibleNodesGrid() const { return m_gridNodes; }
  wxTextCtrl* GetVersionText() const { return m_versionText; }
  wxMenu* GetPopupMenu() { return &m_popup; }
  wxMenu* GetDiagnosticsMenu() const { return m_menuDiag; }
  wxMenu* GetToolsMenu() const { return m_menuTools; }
  wxMenu* GetCustomisationMenu() const { return m_menuCustom; }
  // The full edition: the diagnostics, tools and customization menus are on the menu bar, and the
  // tools menu has "Remote Management...".
  bool HasFullMenus() const { return m_fullMenus; }
  // Their titles on the bar in the full edition.
  static const char* const kDiagnosticsTitle;
  static const char* const kToolsTitle;
  static const char* const kCustomisationTitle;
  wxTimer& GetTimer() { return m_timer; }
  // The timer that looks again at a close put off by a wait (see OnClose).
  const wxTimer& GetCloseCheckTimer() const { return m_closeLater; }
  // The live records on their way to the viewers (pushed, taken, refused, waiting, the bytes held).
  live_meas::LiveMeasQueue::Counts GetLiveMeasCounts() const { return m_liveMeas.GetCounts(); }
  // Tests: a smaller bound on what the live records hold.
  void SetLiveMeasBytesMaxForTesting(size_t bytes) { m_liveMeas.SetBytesMaxForTesting(bytes); }
  static constexpr int kLiveSliceMs = 40;     // the longest the GUI thread hands records on at a time
  static constexpr int kLiveGapMs = 15;       // then what it leaves for the loop before it goes on
  static constexpr int kLiveRestMaxMs = 1000;  // the longest rest after the loop stayed away long
  CustomParamContainer& GetContainer() { return m_container; }
  const std::vector<IMyCustomHelper*>& GetHelpers() const { return m_helpers; }
  // The saved-measurement viewer; null once the GUI library has deleted it at the program's end.
  CHMViewMeas* GetViewMeas() const { return m_viewMeas.get(); }
  TreeController* GetTreeController() const { return m_treeController; }
  // The node of the last pop-up menu, looked up by its MAC text now; null when it is gone.
  TreeItem* GetPopupItem() const { return PopupTarget(); }
  CHMRegisterMeasVyra* GetRegisterMeasVyra() const { return m_registerVyra; }
  CHMRegisterMeas* GetRegisterMeas() const { return m_register; }
  CHMUnregisterMeasVyra* GetUnregisterMeasVyra() const { return m_unregisterVyra; }
  CHMUnregisterMeas* GetUnregisterMeas() const { return m_unregister; }
  // True from a tick whose login prompt was cancelled until the next tick without one.
  static bool LastAuthCancelledByUser();
  static void SetLastAuthCancelledByUserForTesting(bool on);

  // Where the customisation came from (tE_dataSource, 4 nothing loaded) and its file name.
  static int m_customSourceTypeLoaded;
  static wxString m_customSourceNameLoaded;

 private:
  void BuildLayout();
  void BuildMenus();
  void BuildPopupMenu();
  void BindHandlers();
  // Deletes what AppEngineStarted made (not the windows) and withdraws the menu-bar handler.
  void ReleaseOwned();
  void StartWith(IEngineWrapper* bridge, std::unique_ptr<ITreeItemActionsHandler> actions, bool realEngine);
  // Appends a normal or check item with its image (a PNG of the resource folder), if given.
  wxMenuItem* AddItem(wxMenu* menu, long id, const wxString& label, const char* image = nullptr,
                      wxItemKind kind = wxITEM_NORMAL);

  // Built with the frame. The viewer is a top-level window of its own, which the GUI library deletes
  // itself when the program ends without closing the frame: the frame holds it by a weak reference
  // and deletes it when it goes first.
  wxMenu m_popup;
  wxWeakRef<CHMViewMeas> m_viewMeas;
  wxTimer m_timer;
  // A close that came during a wait: looked at again until the code that waited has returned
  // (BusyWait::MayCloseNow), then carried out; forced when the close asked for could not be refused.
  wxTimer m_closeLater;
  bool m_closeLaterForced = false;
  void CloseOnceTheWaitsEnd();
  // Live records waiting for the GUI thread, and the timer that takes the rest after a slice.
  live_meas::LiveMeasQueue m_liveMeas;
  wxTimer m_liveTimer;
  live_meas::LivePacer m_livePacer{std::chrono::milliseconds(kLiveGapMs), std::chrono::milliseconds(kLiveRestMaxMs)};
  bool m_draining = false;
  bool m_feedingInWait = false;                  // FeedLiveMeasInWait hands records on
  std::vector<wxWeakRef<wxWindow>> m_shownInWait;  // the windows it showed again, kept disabled
  // The live record being handed on (OnCHMeasRecv settles this one for the record file); null otherwise.
  const live_meas::LiveMeasQueue::Entry* m_handing = nullptr;
  uint64_t m_unnamedTold = 0;  // refused records told on the status bar
  CustomParamContainer m_container;
  ButtonsHelper m_buttonsHelper;
  ExtPhyLedHelper m_extPhyLedHelper;
  AMAPHelperK7 m_amapK7Helper;
  AMAPHelperK3 m_amapK3Helper;
  DynamicNotchesHelper m_dynNotchesHelper;
  PowerSavingHelper m_powerSavingHelper;
  HardwareSettingsHelper m_hardwareHelper;
  EthernetSettingsHelper m_ethernetHelper;
  CapsModesHelper m_capsModesHelper;
  QoSCustomHelper m_qosHelper;
  IGMPHelper m_igmpHelper;
  NetIsolationHelper m_netIsolationHelper;
  UserManufacIDHelper m_userManufacIDHelper;
  TR069MasterCFGHelper m_tr069MasterHelper;
  WeakSisterHelper m_weakSisterHelper;
  UserSettingsHelper m_userSettingsHelper;
  std::vector<IMyCustomHelper*> m_helpers;

  // File-dialog folders and the customisation state (customisation load and save).
  wxString m_tvkDir;
  wxString m_binDir;
  wxString m_scriptDir;
  int m_customState = 0;
  // While a file operation runs under its busy window, its failure boxes wait here and are shown once
  // that window is gone (null: shown at once).
  std::vector<wxString>* m_heldFailures = nullptr;
  Restarter m_restarter;            // null: the restart helper
  std::shared_ptr<IFrameDiagnosisActions> m_diagnosis;  // null: the diagnosis actions of the program
  int m_saveRestartDelayMs = 5000;  // wait between a save to the adapter and its restart

  // The actions the Read commands run (viewFrame_Launchers.cpp).
  IFrameDiagnosisActions& Diagnosis();
  // Device commands (viewFrame_Commands.cpp): the target is the authenticated adapter.
  bool IsAuthenticatedTarget(TreeItem* item);
  TreeItem* SelectedTarget();
  TreeItem* PopupTarget() const;
  void RunDeviceAction(TreeItem* target, int (ITreeItemActionsHandler::*action)());
  void RunUkeCommand(int (ITreeItemActionsHandler::*command)(engine_app::tE_uke_cmd_status&));
  void RunUpgrade(TreeItem* target);
  void ShowRegistrationWindow(bool registering);
  // Customisation (viewFrame_Custom.cpp).
  struct FileDialogCommand {
    bool (viewFrame::*operation)(const wxString&);
    const char* title;
    const char* wildcard;
    const char* defaultName;
    wxString* folder;
    bool save;
  };
  bool RunFileDialog(const FileDialogCommand& command);
  // A failure box of the customisation commands: at once, or held until the busy window is gone.
  void TellFailure(const wxString& text);
  bool LoadFromFile(const wxString& path, tE_dataSource kind, wxString& folder, const char* sourceText,
                    CUSTOM_STATE state);
  // A load from the source failed: the failure box (with the reason on a line of its own, when one is
  // known); state 0 and an empty status field only when nothing stays loaded.
  void LoadFailed(const char* sourceText, const wxString& why = wxString());
  bool SaveToFile(custom_rules::SaveTarget target, const wxString& path);
  // A save to the file target that cannot go whatever file is chosen is refused before the file dialog:
  // true after the failure box.
  bool SaveRefusedBeforeDialog(custom_rules::SaveTarget target);

  int m_userMode = 0;
  bool m_fullMenus = false;  // read from the deployment manager at construction
  std::atomic<bool> m_closing{false};
  bool m_deallocated = false;
  bool m_started = false;
  TreeItemType m_menuItemsState = TREE_ITEM_NONE;

  // Not owned.
  engine_app::Engine* m_engine = nullptr;
  engine_app::StaActions* m_staHandler = nullptr;
  IEngineWrapper* m_engineWrapper = nullptr;
  DeploymentManager* m_deployment = nullptr;
  IMenuBarHandler* m_menuBarHandler = nullptr;
  Log* m_log = nullptr;  // the event viewer; a child window

  // Owned, made by AppEngineStarted and deleted by Dealloc.
  VisibleNodesTabHandler* m_visibleNodes = nullptr;
  PhyRatesTabHandler* m_phyRates = nullptr;
  VersioningTabHandler* m_versioning = nullptr;
  ITreeItemActionsHandler* m_actions = nullptr;
  wxTreeUIControl* m_treeUI = nullptr;
  TreeController* m_treeController = nullptr;
  TrackerInfoHandler* m_tracker = nullptr;
  // Child windows; destroyed by Dealloc.
  CHMRegisterMeasVyra* m_registerVyra = nullptr;
  CHMRegisterMeas* m_register = nullptr;
  CHMUnregisterMeasVyra* m_unregisterVyra = nullptr;
  CHMUnregisterMeas* m_unregister = nullptr;

  // The MAC text of the last pop-up menu's node. The tree deletes nodes while the pop-up's modal loop
  // runs (the timer ticks there), so the node itself is looked up when its command runs.
  std::string m_popupMac;

  // Controls (the GUI library owns them).
  wxTreeCtrl* m_networks = nullptr;
  wxTextCtrl* m_nickname = nullptr;
  wxString m_nicknameShown;  // what the frame last wrote there (read-only: nothing else writes it)
  wxStaticText* m_mac = nullptr;
  wxStaticText* m_uptime = nullptr;
  wxStaticText* m_trackerStatus = nullptr;
  wxStaticText* m_trackerPeriod = nullptr;
  wxNotebook* m_notebook = nullptr;
  wxGrid* m_gridRates = nullptr;
  wxGrid* m_gridNodes = nullptr;
  wxTextCtrl* m_versionText = nullptr;
  wxStatusBar* m_statusBar = nullptr;
  wxMenuBar* m_menuBar = nullptr;
  wxMenu* m_menuAdapter = nullptr;
  wxMenu* m_menuConfig = nullptr;
  wxMenu* m_menuDiag = nullptr;
  wxMenu* m_menuTools = nullptr;
  wxMenu* m_menuCustom = nullptr;
  wxMenu* m_menuSettings = nullptr;
  wxMenu* m_menuHelp = nullptr;

  MeasurementReceiver m_measReceiver;
  PopupShower m_popupShower;

  wxDECLARE_DYNAMIC_CLASS(viewFrame);
  wxDECLARE_EVENT_TABLE();
};
