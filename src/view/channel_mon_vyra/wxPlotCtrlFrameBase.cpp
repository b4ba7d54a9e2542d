// The viewer frame base: menus, status line, plot lock, hold, and the offline playback thread.
#include "wxPlotCtrlFrameBase.h"

#include <system_error>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "AppEnv.h"
#include "BoxParent.h"
#include "BusyWait.h"
#include "DeploymentManager.h"
#include "ViewerFileRules.h"
#include "measMACFilter.h"
#include "utils/utils.h"
#include "utils/wxAppErrorHandler.h"
#include "wxPlotCtrl.h"

wxDEFINE_EVENT(wxEVT_CH_MEAS_PLAYBACK_ACTION, wxCHMeasEvent);

namespace {

// The handler type that wxEVENT_HANDLER_CAST needs to put OnCHMeasPlayback into the event table.
typedef void (wxEvtHandler::*wxCHMeasEventFunction)(wxCHMeasEvent&);

// Atomic because each playback thread changes it, while tests read it from the GUI thread.
std::atomic<int> g_playbackThreads{0};
// Handed to each MeasPlayback when it is made, so a new sleeper affects only frames made
// afterwards.
vyra_view::ISleeper* g_testSleeper = nullptr;
// When true, OnTakeScreenshot uses g_screenshotTime instead of the clock.
bool g_screenshotTimeFixed = false;
std::tm g_screenshotTime{};

// The playback thread's way to its frame: every record and status text as a playback event, every
// message box and the call of ResetMinMax's redraw as work for the GUI thread. The thread never touches
// a widget; the frame joins the thread before it goes, so the pointer stays valid meanwhile.
class FramePlaybackSink : public vyra_view::IPlaybackSink {
 public:
  explicit FramePlaybackSink(wxPlotCtrlFrameBase* frame) : m_frame(frame) {}
  void ResetMinMax() override { m_frame->ResetMinMax(); }
  void Post(const chmon::tS_MeasData& record) override {
    wxCHMeasEvent event(wxEVT_CH_MEAS_PLAYBACK_ACTION, m_frame->GetId());
    event.SetMeas(record);
    // wxQueueEvent takes ownership of the heap clone, which makes it the thread-safe way to hand
    // the record to the GUI thread.
    wxQueueEvent(m_frame, event.Clone());
  }
  void ShowFileCorrupted(const std::string& text) override {
    const wxString message = wxString::FromUTF8(text.data(), text.size());
    // A frame that goes takes its pending calls with it.
    wxPlotCtrlFrameBase* frame = m_frame;
    m_frame->CallAfter([frame, message] { frame->ErrorFileCorrupted(message); });
  }

 private:
  wxPlotCtrlFrameBase* m_frame;
};

// The chosen file of a file dialog (a path a test gave the toolkit's chooser may not be taken up yet).
wxString ChosenPath(wxFileDialog& dialog) {
  wxString path = dialog.GetPath();
  if (path.empty()) path = dialog.wxFileDialogBase::GetPath();
  return path;
}

wxMenu* BuildMenu(const std::vector<ViewerMenuItem>& items) {
  wxMenu* menu = new wxMenu();
  for (const ViewerMenuItem& item : items) {
    // The separator id is a marker, not a command, so it adds a separator instead of an item.
    if (item.id == ViewerMenuItem::kMenuSeparator)
      menu->AppendSeparator();
    else
      menu->Append(item.id, item.label, item.help);
  }
  // The caller takes the menu and passes it to a menu bar.
  return menu;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxPlotCtrlFrameBase, wxFrame)
  EVT_MENU(wxID_ANY, wxPlotCtrlFrameBase::OnMenu)
  wx__DECLARE_EVT1(wxEVT_CH_MEAS_PLAYBACK_ACTION, wxID_ANY,
                   wxEVENT_HANDLER_CAST(wxCHMeasEventFunction, wxPlotCtrlFrameBase::OnCHMeasPlayback))
wxEND_EVENT_TABLE()
// clang-format on

wxPlotCtrlFrameBase::wxPlotCtrlFrameBase(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                         const std::string& targetMac, bool offline)
    : wxFrame(), ViewerFrameLogic(registration, targetMac, offline) {
  // The matching AppEnv::ReleaseInstance is in the destructor.
  deploymentManager = AppEnv::GetInstance()->GetDeploymentManager();
  // Initial count 1 and maximum 1, so Wait and Post pair up like a mutex lock and unlock.
  plotLock = new wxSemaphore(1, 1);
  Bind(wxEVT_SHOW, &wxPlotCtrlFrameBase::OnShowNotice, this);
  if (offline) {
    // The sink is made first because playback keeps a reference to it; being declared earlier, it
    // is also destroyed after playback.
    playbackSink = std::make_unique<FramePlaybackSink>(this);
    playback = std::make_unique<vyra_view::MeasPlayback>(measType, *playbackSink, g_testSleeper);
    try {
      // The thread starts while derived members are not built yet, which is why a derived
      // destructor that the thread reaches must call StopPlaybackThread first.
      playbackThread = std::thread(&wxPlotCtrlFrameBase::StartMeasViewerThread, static_cast<void*>(this));
    } catch (const std::system_error&) {
      wxAppErrorHandler::GetInstance()->fatalError(__FILE__, __LINE__, "Cannot start thread");
    }
  } else {
    // Only live frames bind these two events; offline frames leave close and size to the event
    // table and the toolkit.
    Bind(wxEVT_CLOSE_WINDOW, &wxPlotCtrlFrameBase::OnClose, this);
    Bind(wxEVT_SIZE, &wxPlotCtrlFrameBase::OnResize, this);
  }
}

wxPlotCtrlFrameBase::~wxPlotCtrlFrameBase() {
  // Already a no-op if a derived destructor has joined the thread.
  StopPlaybackThread();
  // Deleted only after the playback thread has been joined.
  delete plotLock;
  plotLock = nullptr;
  AppEnv::ReleaseInstance();
}

void wxPlotCtrlFrameBase::StopPlaybackThread() {
  // Not joinable in a live frame, which never starts a thread, or once joined; this is what makes
  // repeated calls harmless.
  if (!playbackThread.joinable()) return;
  // Run waits for queued files, so without this request join would never return.
  playback->RequestThreadStop();
  playbackThread.join();
}

int wxPlotCtrlFrameBase::RunningPlaybackThreads() { return g_playbackThreads.load(); }

void wxPlotCtrlFrameBase::SetPlaybackSleeperForTesting(vyra_view::ISleeper* sleeper) { g_testSleeper = sleeper; }

void wxPlotCtrlFrameBase::SetScreenshotTimeForTesting(const std::tm* when) {
  // A null pointer only clears the flag; the stored time stays but is no longer read.
  g_screenshotTimeFixed = when != nullptr;
  if (when) g_screenshotTime = *when;
}

void* wxPlotCtrlFrameBase::StartMeasViewerThread(void* frame) {
  // The count spans the whole run, so tests see the thread until Run has returned.
  ++g_playbackThreads;
  static_cast<wxPlotCtrlFrameBase*>(frame)->ThreadEntryPoint();
  --g_playbackThreads;
  return nullptr;
}

void wxPlotCtrlFrameBase::ThreadEntryPoint() { playback->Run(); }

void wxPlotCtrlFrameBase::QueuePlayback(const wxString& path) {
  // Nothing happens in a live frame, whose playback is null.
  if (playback) playback->Queue(std::string(path.fn_str()));
}

// The base has no PlotCtrl menu; wxPlotCtrlFrameBaseIntFilt overrides this.
void wxPlotCtrlFrameBase::OnMenuPlotIds(wxCommandEvent& /*event*/) {}

void wxPlotCtrlFrameBase::OnClose(wxCloseEvent& /*event*/) { Show(false); }

bool wxPlotCtrlFrameBase::Show(bool show) {
  // Set before wxFrame::Show, so a show notice raised during the call already sees what was asked.
  wantShown = show;
  return wxFrame::Show(show);
}

void wxPlotCtrlFrameBase::OnShowNotice(wxShowEvent& event) {
  // Skipped first, so other handlers receive the notice whatever follows.
  event.Skip();
  // Hide notices, and shows the program asked for, need nothing more.
  if (!event.IsShown() || wantShown) return;
  // Shown by the toolkit alone (the late map notice of a frame hidden since): hidden again once the
  // notice is handled, unless the program has shown it meanwhile.
  CallAfter([this] {
    // Calls wxFrame::Show directly, so wantShown stays false; a Show(true) between the notice and
    // this call keeps the frame visible.
    if (!wantShown && IsShown()) wxFrame::Show(false);
  });
}

void wxPlotCtrlFrameBase::SetPlotConfig(const wxString& name, wxPlotCtrl* plot, const wxString& yLabel) {
  if (!plot) return;
  // PlotTitle builds the name with the current remoteMac, so a viewer must call this again after
  // remoteMac changes for the title to follow.
  plot->SetPlotTitle(PlotTitle(name));
  plot->SetYAxisLabel(yLabel);
  plot->SetXAxisLabel("MHz");
  plot->SetFitPlotOnNewCurve(true);
  plot->SetCorrectTicks(false);
}

// Also reached from the playback thread through the sink; the base does nothing.
void wxPlotCtrlFrameBase::ResetMinMax() {}

void wxPlotCtrlFrameBase::AppendCustomToMenuBar(bool /*replace*/) {}

void wxPlotCtrlFrameBase::OnMenuCustomIds(wxCommandEvent& /*event*/) {}

void wxPlotCtrlFrameBase::OnResize(wxSizeEvent& /*event*/) {}

void wxPlotCtrlFrameBase::CreateMenuStatusBars() {
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  SetStatusText(wxString::FromUTF8(LiveStatusText().c_str()), 0);
  // The offline flag chooses between the File items of a live viewer and those of an offline one.
  wxMenu* file = BuildMenu(FileMenuItems(offline));
  menuBar = new wxMenuBar();
  menuBar->Append(file, "&File");
  // The frame owns menuBar from here on, and the member pointer is kept for AppendToMenuBar.
  SetMenuBar(menuBar);
}

void wxPlotCtrlFrameBase::OnMenu(wxCommandEvent& event) {
  switch (event.GetId()) {
    case ID_VIEWER_SAVE_AS:
      SaveAllMeasurements();
      break;
    case ID_VIEWER_SCREENSHOT_LOCATION:
      OnScreenshotLocation();
      break;
    case ID_VIEWER_TAKE_SCREENSHOT:
      OnTakeScreenshot();
      break;
    case ID_VIEWER_HOLD:
      // Hold only applies to live viewers, and file loading only to offline ones.
      if (!offline) ToggleHold();
      break;
    case ID_VIEWER_EXIT:
      Close(true);
      break;
    case ID_VIEWER_LOAD_FILE:
      if (offline) OnLoadFile();
      break;
    case ID_VIEWER_STOP_PLAYBACK:
      // Live frames have no playback, so the item does nothing there.
      if (playback) playback->StopPlayback();
      break;
    default:
      break;
  }
  // Both hooks run for every id, File ids included, so an override must ignore ids that are not
  // its own.
  OnMenuPlotIds(event);
  OnMenuCustomIds(event);
}

void wxPlotCtrlFrameBase::ToggleHold() {
  hold = !hold;
  // The status line is rebuilt after the change, so LiveStatusText sees the new hold state.
  SetStatusText(wxString::FromUTF8(LiveStatusText().c_str()), 0);
}

void wxPlotCtrlFrameBase::BeginLiveBatch() { liveBatch = true; }

bool wxPlotCtrlFrameBase::EndLiveBatch() {
  // Cleared before the draws run, so a DrawPane call made during them draws at once instead of
  // queueing.
  liveBatch = false;
  std::vector<std::pair<int, std::function<void()>>> panes;
  // The swap empties panesToDraw, so the next batch starts from nothing.
  panes.swap(panesToDraw);
  if (panes.empty()) return false;
  // As SetMeas, under the plot lock.
  plotLock->Wait();
  for (auto& pane : panes) pane.second();
  plotLock->Post();
  return true;
}

void wxPlotCtrlFrameBase::DrawPane(int pane, std::function<void()> draw) {
  // Outside a batch the draw runs at once on the caller's thread, under whatever lock the caller
  // holds.
  if (!liveBatch) {
    draw();
    return;
  }
  // A later request for a queued pane replaces its draw but keeps its place; requests for panes 0,
  // 1, 0 leave [0 with the third draw, 1].
  for (auto& waiting : panesToDraw)
    if (waiting.first == pane) {
      waiting.second = std::move(draw);
      return;
    }
  panesToDraw.emplace_back(pane, std::move(draw));
}

void wxPlotCtrlFrameBase::NoteRecordsNotTaken(uint64_t count) {
  // Counts only grow, and the status line is updated once a status bar exists; before
  // CreateMenuStatusBars the count is just kept.
  recordsNotTaken += count;
  if (GetStatusBar()) SetStatusText(wxString::FromUTF8(LiveStatusText().c_str()), 0);
}

void wxPlotCtrlFrameBase::NoteRecordsNotRecorded(uint64_t count) {
  recordsNotRecorded += count;
  if (GetStatusBar()) SetStatusText(wxString::FromUTF8(LiveStatusText().c_str()), 0);
}

void wxPlotCtrlFrameBase::OnScreenshotLocation() {
  wxString appFolder;
  wxFileName app;
  // Without a deployment manager the dialog opens on an empty folder.
  if (deploymentManager) {
    deploymentManager->GetAppPath(app);
    appFolder = app.GetPath(wxPATH_GET_VOLUME);
  }
  wxDirDialog dialog(this, "Select Screenshot Directory...", appFolder, wxDD_DEFAULT_STYLE);
  dialog.CentreOnScreen();
  // Cancel leaves the snapshot folder unchanged.
  if (dialog.ShowModal() != wxID_OK) return;
  MeasHandlerVyra::GetInstance()->SetMeasSnapshotDir(dialog.GetPath());
}

void wxPlotCtrlFrameBase::OnTakeScreenshot() {
  std::tm when = g_screenshotTime;
  if (!g_screenshotTimeFixed) {
    const std::time_t now = std::time(nullptr);
    // localtime_r fills the caller's tm instead of shared static storage.
    localtime_r(&now, &when);
  }
  const std::string folder(MeasHandlerVyra::GetInstance()->GetMeasSnapshotDir().fn_str());
  utils::TakeScreenshot(this, wxString(vyra_view::ScreenshotFileName(folder, measType, when).c_str(), wxConvFile));
}

void wxPlotCtrlFrameBase::OnLoadFile() {
  wxFileDialog dialog(this, "Select Measure File to play...", wxEmptyString, wxEmptyString, vyra_view::kLoadWildcard,
                      wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.SetName("filedlg");
  dialog.SetDirectory(wxGetHomeDir());
  dialog.Centre();
  if (dialog.ShowModal() != wxID_OK) return;
  const wxString path = ChosenPath(dialog);
  const int filter = dialog.GetFilterIndex();
  // A sequence file goes to the playback thread; every other filter loads one record here and now.
  if (filter == vyra_view::kFilterSeq) {
    launchMeasGenerator(path);
    return;
  }
  // LoadStartRecord gives the starting values that LoadSingleRecord fills in.
  chmon::tS_MeasData meas = vyra_view::LoadStartRecord();
  std::string error;
  if (!vyra_view::LoadSingleRecord(std::string(path.fn_str()), filter, meas, error)) {
    ErrorFileCorrupted(wxString::FromUTF8(error.c_str()));
    return;
  }
  // A record of another measurement would be dropped without a word: the box says why.
  const std::string refusal = LoadRefusal(meas);
  if (!refusal.empty()) {
    ErrorFileCorrupted(wxString::FromUTF8(refusal.c_str()));
    return;
  }
  // The record's MC becomes remoteMac before it is drawn.
  remoteMac = wxString::FromUTF8(meas.MC.data(), meas.MC.size());
  SetMeas(meas);
  SetStatusText(vyra_view::kStatusDone, 0);
}

void wxPlotCtrlFrameBase::SaveToFile(const chmon::tS_MeasData& meas, const wxString& message) {
  SaveToFile(meas, message, vyra_view::kSaveWildcard);
}

void wxPlotCtrlFrameBase::SaveToFile(const chmon::tS_MeasData& meas, const wxString& message,
                                     const wxString& wildcard) {
  // A record that cannot be saved returns without opening any dialog.
  if (!vyra_view::IsRecordSavable(meas)) return;
  wxFileDialog dialog(this, message, wxEmptyString, wxEmptyString, wildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
  dialog.SetName("filedlg");
  dialog.SetDirectory(wxGetHomeDir());
  dialog.Centre();
  if (dialog.ShowModal() != wxID_OK) return;
  const wxString path = ChosenPath(dialog);
  const int filter = dialog.GetFilterIndex();
  std::string error;
  bool saved = false;
  {
    // Formatted and written on a worker while the busy window repaints: a pipe whose reader is slow, or
    // a large record, holds no window. The worker gets a copy of the record and touches no window.
    BusyWait busy(this, "Saving data...");
    BusyWait::RunRepainting([&saved, &error, target = std::string(path.fn_str()), filter, record = meas] {
      saved = vyra_view::SaveRecordToPath(target, filter, record, error);
    });
  }
  // The chosen file could not be written: say so, rather than let the user believe the data are kept.
  if (!saved) wxMessageBox(wxString::FromUTF8(error.c_str()) + "\n" + path, message, wxOK | wxICON_EXCLAMATION, this);
}

void wxPlotCtrlFrameBase::ErrorFileCorrupted(const wxString& text) {
  // box_parent::For chooses the parent window of the box.
  wxMessageBox("Measure file is corrupted\n" + text, "Reading measure...", wxOK | wxICON_EXCLAMATION,
               box_parent::For(this));
}

void wxPlotCtrlFrameBase::launchMeasGenerator(const wxString& path) {
  measMACFilter filter(this, measType);
  SetStatusText(vyra_view::kStatusScanning, 0);
  // A failed scan clears the scanning status and queues nothing.
  if (!filter.scanRemoteMACs(path)) {
    SetStatusText(wxEmptyString, 0);
    return;
  }
  // Ok ends with 0; Cancel with -1 and the close box with 5101 change nothing.
  if (filter.ShowModal() != 0) return;
  // The chosen remote adapter and the loop check box are applied before the file is queued.
  remoteMac = filter.GetRemoteMacCombo()->GetValue();
  if (playback) playback->SetLoop(filter.GetLoopCheckBox()->GetValue());
  QueuePlayback(path);
}

void wxPlotCtrlFrameBase::OnCHMeasPlayback(wxCHMeasEvent& event) {
  chmon::tS_MeasData meas;
  event.GetMeas(meas);
  // A band MX event carries status text in MC, not a measurement, so it only updates the status
  // line.
  if (meas.band == chmon::MX) {
    SetStatusText(wxString::FromUTF8(meas.MC.c_str()), 0);
    return;
  }
  SetMeas(meas);
}

wxPlotCtrlFrameBaseIntFilt::wxPlotCtrlFrameBaseIntFilt(MeasHandlerVyra::tS_MeasVyraRegistered registration,
                                                       const std::string& targetMac, bool offline)
    : wxPlotCtrlFrameBase(registration, targetMac, offline), IntervalFilterLogic(registration.intervalMask) {}

void wxPlotCtrlFrameBaseIntFilt::AppendToMenuBar(bool replace) {
  // Before CreateMenuStatusBars there is no menu bar, and the call does nothing.
  if (!menuBar) return;
  wxMenu* menu = BuildMenu(PlotMenuItems(measType));
  // Index 1 is the menu after File; Replace hands back the old menu, which is deleted. With only
  // File present the new menu is appended instead.
  if (replace && menuBar->GetMenuCount() > 1)
    delete menuBar->Replace(1, menu, "&PlotCtrl");
  else
    menuBar->Append(menu, "&PlotCtrl");
  // Set again so the frame takes up the changed menu bar.
  SetMenuBar(menuBar);
}

void wxPlotCtrlFrameBaseIntFilt::OnMenuPlotIds(wxCommandEvent& event) {
  // OnPlotMenuId decides what the id means: toggles rebuild the menu, the reset id clears min/max,
  // and other ids do nothing.
  switch (OnPlotMenuId(event.GetId())) {
    case kPlotMenuRebuild:
      AppendToMenuBar(true);
      break;
    case kPlotMenuResetMinMax:
      ResetMinMax();
      break;
    case kPlotMenuNone:
      break;
  }
}

void wxPlotCtrlFrameBaseIntFilt::OnResize(wxSizeEvent& /*event*/) {}
