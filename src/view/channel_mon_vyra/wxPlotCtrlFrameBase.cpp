// The viewer frame base: menus, status line, plot lock, hold, and the offline playback thread.
#include "wxPlotCtrlFrameBase.h"

#include <system_error>

#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "AppEnv.h"
#include "DeploymentManager.h"
#include "utils/wxAppErrorHandler.h"
#include "wxPlotCtrl.h"

wxDEFINE_EVENT(wxEVT_CH_MEAS_PLAYBACK_ACTION, wxCHMeasEvent);

namespace {

typedef void (wxEvtHandler::*wxCHMeasEventFunction)(wxCHMeasEvent&);

std::atomic<int> g_playbackThreads{0};

wxMenu* BuildMenu(const std::vector<ViewerMenuItem>& items) {
  wxMenu* menu = new wxMenu();
  for (const ViewerMenuItem& item : items) {
    if (item.id == ViewerMenuItem::kMenuSeparator)
      menu->AppendSeparator();
    else
      menu->Append(item.id, item.label, item.help);
  }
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
  deploymentManager = AppEnv::GetInstance()->GetDeploymentManager();
  plotLock = new wxSemaphore(1, 1);
  if (offline) {
    stopThread = false;
    try {
      playbackThread = std::thread(&wxPlotCtrlFrameBase::StartMeasViewerThread, static_cast<void*>(this));
    } catch (const std::system_error&) {
      wxAppErrorHandler::GetInstance()->fatalError(__FILE__, __LINE__, "Cannot start thread");
    }
  } else {
    Bind(wxEVT_CLOSE_WINDOW, &wxPlotCtrlFrameBase::OnClose, this);
    Bind(wxEVT_SIZE, &wxPlotCtrlFrameBase::OnResize, this);
  }
}

wxPlotCtrlFrameBase::~wxPlotCtrlFrameBase() {
  StopPlaybackThread();
  delete plotLock;
  plotLock = nullptr;
  AppEnv::ReleaseInstance();
}

void wxPlotCtrlFrameBase::StopPlaybackThread() {
  if (!playbackThread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    stopThread = true;
    queueCond.notify_all();
  }
  playbackThread.join();
}

int wxPlotCtrlFrameBase::RunningPlaybackThreads() { return g_playbackThreads.load(); }

void* wxPlotCtrlFrameBase::StartMeasViewerThread(void* frame) {
  ++g_playbackThreads;
  static_cast<wxPlotCtrlFrameBase*>(frame)->ThreadEntryPoint();
  --g_playbackThreads;
  return nullptr;
}

void wxPlotCtrlFrameBase::ThreadEntryPoint() {
  for (;;) {
    wxString path;
    {
      std::unique_lock<std::mutex> lock(queueMutex);
      queueCond.wait(lock, [this] { return stopThread || !playQueue.empty(); });
      if (stopThread) return;
      path = playQueue.front();
      playQueue.pop_front();
    }
    PlaySequenceFile(path);
  }
}

void wxPlotCtrlFrameBase::QueuePlayback(const wxString& path) {
  std::lock_guard<std::mutex> lock(queueMutex);
  playQueue.push_back(path);
  queueCond.notify_all();
}

void wxPlotCtrlFrameBase::PlaySequenceFile(const wxString& /*path*/) {}

void wxPlotCtrlFrameBase::OnMenuPlotIds(wxCommandEvent& /*event*/) {}

void wxPlotCtrlFrameBase::OnClose(wxCloseEvent& /*event*/) { Show(false); }

void wxPlotCtrlFrameBase::SetPlotConfig(const wxString& name, wxPlotCtrl* plot, const wxString& yLabel) {
  if (!plot) return;
  plot->SetPlotTitle(PlotTitle(name));
  plot->SetYAxisLabel(yLabel);
  plot->SetXAxisLabel("MHz");
  plot->SetFitPlotOnNewCurve(true);
  plot->SetCorrectTicks(false);
}

void wxPlotCtrlFrameBase::ResetMinMax() {}

void wxPlotCtrlFrameBase::AppendCustomToMenuBar(bool /*replace*/) {}

void wxPlotCtrlFrameBase::OnMenuCustomIds(wxCommandEvent& /*event*/) {}

void wxPlotCtrlFrameBase::OnResize(wxSizeEvent& /*event*/) {}

void wxPlotCtrlFrameBase::CreateMenuStatusBars() {
  CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  SetStatusText("Listening..", 0);
  wxMenu* file = BuildMenu(FileMenuItems(offline));
  menuBar = new wxMenuBar();
  menuBar->Append(file, "&File");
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
      if (!offline) ToggleHold();
      break;
    case ID_VIEWER_EXIT:
      Close(true);
      break;
    case ID_VIEWER_LOAD_FILE:
      if (offline) OnLoadFile();
      break;
    case ID_VIEWER_STOP_PLAYBACK:
      if (offline) stopPlayback = true;
      break;
    default:
      break;
  }
  OnMenuPlotIds(event);
  OnMenuCustomIds(event);
}

void wxPlotCtrlFrameBase::ToggleHold() {
  hold = !hold;
  SetStatusText(hold ? "On hold.." : "Listening..", 0);
}

void wxPlotCtrlFrameBase::OnScreenshotLocation() {}

void wxPlotCtrlFrameBase::OnTakeScreenshot() {}

void wxPlotCtrlFrameBase::OnLoadFile() {}

void wxPlotCtrlFrameBase::SaveToFile(const chmon::tS_MeasData& /*meas*/, const wxString& /*message*/) {}

void wxPlotCtrlFrameBase::ErrorFileCorrupted(const wxString& text) {
  wxMessageBox("Measure file is corrupted\n" + text, "Reading measure...", wxOK | wxICON_EXCLAMATION, nullptr);
}

void wxPlotCtrlFrameBase::launchMeasGenerator(const wxString& /*path*/) {}

void wxPlotCtrlFrameBase::OnCHMeasPlayback(wxCHMeasEvent& event) {
  chmon::tS_MeasData meas;
  event.GetMeas(meas);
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
  if (!menuBar) return;
  wxMenu* menu = BuildMenu(PlotMenuItems(measType));
  if (replace && menuBar->GetMenuCount() > 1)
    delete menuBar->Replace(1, menu, "&PlotCtrl");
  else
    menuBar->Append(menu, "&PlotCtrl");
  SetMenuBar(menuBar);
}

void wxPlotCtrlFrameBaseIntFilt::OnMenuPlotIds(wxCommandEvent& event) {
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
