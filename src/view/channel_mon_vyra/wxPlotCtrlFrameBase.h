// wxPlotCtrlFrameBase: the frame every Vyra measurement viewer derives from. It keeps the measurement's
// identity and the record test (ViewerFrameLogic), the File menu and the status line, the lock around
// the plotted data and, in an offline viewer, the playback thread that replays queued sequence files.
// wxPlotCtrlFrameBaseIntFilt adds the "&PlotCtrl" menu of the per-carrier viewers.
//
// A viewer's constructor calls wxFrame::Create with its own title and size, builds its controls, then
// CreateMenuStatusBars(), AppendToMenuBar(false) (interval-filtered viewers), AppendCustomToMenuBar(false)
// (viewers with a menu of their own) and common_ui::SetWindowIcon(this).
#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/frame.h>
#include <wx/thread.h>

#include "MeasHandlerVyra.h"
#include "MeasPlayback.h"
#include "ViewerFrameLogic.h"
#include "meas_data.h"
#include "wxCHMeasEvent.h"

class IDeploymentManager;
class wxMenu;
class wxMenuBar;
class wxPlotCtrl;

// Records and status texts an offline viewer's playback thread posts to its frame.
wxDECLARE_EVENT(wxEVT_CH_MEAS_PLAYBACK_ACTION, wxCHMeasEvent);

class wxPlotCtrlFrameBase : public wxFrame, public ViewerFrameLogic {
 public:
  // The native window is not made here (see above). An offline viewer starts its playback thread; a
  // live one binds its close and size events to OnClose and OnResize.
  wxPlotCtrlFrameBase(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                      bool offline);
  ~wxPlotCtrlFrameBase() override;

  // Draws one record (after acceptMeas and the viewer's own tests). GUI thread.
  virtual void SetMeas(const chmon::tS_MeasData& meas) = 0;
  // "&PlotCtrl" items; nothing here.
  virtual void OnMenuPlotIds(wxCommandEvent& event);
  // Hides the frame (live viewers); the registration manager shows it again with the next record.
  virtual void OnClose(wxCloseEvent& event);
  // Shows or hides the frame and keeps what was asked: a display's late notice that the frame was
  // mapped, arriving after it was hidden again (closed right after it appeared), makes the toolkit count
  // it as shown while nothing is on screen; the frame then hides again, so that the next record of its
  // registration shows it.
  bool Show(bool show = true) override;
  // Title name + " - " + remoteMac + " to " + targetMac, the y label, "MHz" on x, the view fitted to
  // every new curve, no tick correction. Nothing with a null plot.
  virtual void SetPlotConfig(const wxString& name, wxPlotCtrl* plot, const wxString& yLabel);
  virtual void ResetMinMax();
  // Saves what the viewer shows ("&Save as...").
  virtual void SaveAllMeasurements() = 0;
  // A viewer's own menu; nothing here.
  virtual void AppendCustomToMenuBar(bool replace);
  virtual void OnMenuCustomIds(wxCommandEvent& event);
  // Live viewers lay out their panes here; nothing in the bases.
  virtual void OnResize(wxSizeEvent& event);

  // Status bar "status_line" showing "Listening..", the File menu of a live or an offline viewer, and
  // the menu bar holding it.
  void CreateMenuStatusBars();

  // Records of the viewer's measurement that the program could not take (it was too far behind): counted
  // and told on the status line, which keeps saying it.
  void NoteRecordsNotTaken(uint64_t count);
  // Records of the viewer's measurement that the record file left out (the disk could not keep up): the
  // same.
  void NoteRecordsNotRecorded(uint64_t count);

  // Live records come in batches (the GUI thread's slice of those waiting). Between BeginLiveBatch and
  // EndLiveBatch every record given to SetMeas is taken into the viewer's figures at once, while what it
  // draws waits: EndLiveBatch draws each pane once, with what the last record left (true: it drew).
  // Outside a batch (playback, menus, a single record) SetMeas draws at once.
  void BeginLiveBatch();
  bool EndLiveBatch();
  bool InLiveBatch() const { return liveBatch; }

  // Every menu event of the frame: the File item of its identifier, then OnMenuPlotIds and
  // OnMenuCustomIds whatever the identifier.
  void OnMenu(wxCommandEvent& event);

  // Saving and playback of measurement files.
  void SaveToFile(const chmon::tS_MeasData& meas, const wxString& message);
  // The same with the dialog's own filters (a filter index of 0 writes CSV, 1 XML).
  void SaveToFile(const chmon::tS_MeasData& meas, const wxString& message, const wxString& wildcard);
  // "Measure file is corrupted\n" + text in a box of this viewer.
  void ErrorFileCorrupted(const wxString& text);
  // Lets the user pick a remote adapter of the sequence file and queues the file for playback.
  void launchMeasGenerator(const wxString& path);
  // Body of the playback thread: waits for queued files and replays them until the frame goes.
  void ThreadEntryPoint();
  static void* StartMeasViewerThread(void* frame);
  // A record or a status text (band 1, text in MC) posted by the playback thread.
  void OnCHMeasPlayback(wxCHMeasEvent& event);

  wxMenuBar* GetViewerMenuBar() const { return menuBar; }
  // Playback threads running in the program (tests wait for a closed viewer's to end).
  static int RunningPlaybackThreads();
  // Tests: the pacing of the playback threads of offline viewers made from now on (null: real sleeps).
  // The sleeper must outlive those viewers.
  static void SetPlaybackSleeperForTesting(vyra_view::ISleeper* sleeper);
  // Tests: the time "Take Screenshot" stamps its file with (null: the clock).
  static void SetScreenshotTimeForTesting(const std::tm* when);

 protected:
  // What a record draws on one pane of the viewer (its plot, its text, its chart): run now, or, in a live
  // batch, at its end, in place of what an earlier record of the batch asked for the same pane. Panes
  // are drawn in the order the batch first asked for them. The drawing reads what the viewer keeps when
  // it runs (the newest figures) or what it captured.
  void DrawPane(int pane, std::function<void()> draw);

  // Queues a sequence file for the playback thread.
  void QueuePlayback(const wxString& path);
  // Ends and joins the playback thread (offline viewers; idempotent). The destructor calls it; a viewer
  // whose playback reaches its own members calls it first in its own destructor.
  void StopPlaybackThread();

  wxSemaphore* plotLock = nullptr;  // count 1, maximum 1: a mutex around the plotted data
  wxMenuBar* menuBar = nullptr;     // owned by the frame once set
  IDeploymentManager* deploymentManager = nullptr;

  // Offline viewers: the playback thread and what it plays (its queue, the loop and stop flags), and
  // where it sends records, status texts and message boxes (events posted to this frame).
  std::unique_ptr<vyra_view::IPlaybackSink> playbackSink;
  std::unique_ptr<vyra_view::MeasPlayback> playback;
  std::thread playbackThread;

 private:
  void OnShowNotice(wxShowEvent& event);
  bool wantShown = false;  // the last Show() the program asked for
  bool liveBatch = false;
  std::vector<std::pair<int, std::function<void()>>> panesToDraw;  // in a live batch, by pane

  // File items.
  void OnScreenshotLocation();
  void OnTakeScreenshot();
  void OnLoadFile();
  void ToggleHold();

  wxDECLARE_EVENT_TABLE();
};

class wxPlotCtrlFrameBaseIntFilt : public wxPlotCtrlFrameBase, public IntervalFilterLogic {
 public:
  wxPlotCtrlFrameBaseIntFilt(MeasHandlerVyra::tS_MeasVyraRegistered registration, const std::string& targetMac,
                             bool offline);

  // A new "&PlotCtrl" menu appended (replace false) or put in place of the second menu (replace true).
  void AppendToMenuBar(bool replace);
  // Intervals 29 to 36 and the last-or-all switch 40 toggle and rebuild the menu; 39 resets min/max.
  void OnMenuPlotIds(wxCommandEvent& event) override;
  void OnResize(wxSizeEvent& event) override;
};
