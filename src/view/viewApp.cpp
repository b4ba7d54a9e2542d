// viewApp: start-up, fatal errors, live measurements and the ordered shutdown of the program.
#include "viewApp.h"

#include <arpa/inet.h>
#include <signal.h>
#include <linux/if_ether.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/cmdline.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/snglinst.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "AppEnv.h"
#include "AuthHelper.h"
#include "BoxParent.h"
#include "DeploymentManager.h"
#include "EndRequest.h"
#include "EndSignals.h"
#include "InterfaceReport.h"
#include "LetGoWrites.h"
#include "ModalRuns.h"
#include "ParamModelErrors.h"
#include "StatusBarHelper.h"
#include "common_ui.h"
#include "interface/Engine.h"
#include "utils.h"
#include "viewApp_Engine.h"
#include "viewFrame.h"

const char* const viewApp::kFatalCaption = "Orvanto Configuration Tool problem";
const char* const viewApp::kAnotherInstanceText = "Another Orvanto Tool instance is already running.";
const char* const viewApp::kCmdLineParamText = "Run Corvanta using only one ethernet interface";
const char* const viewApp::kFullMenusSwitch = "full-menus";
const char* const viewApp::kFullMenusSwitchText =
    "Show the diagnostics, tools and customization menus (also: FullMenus=1 in the settings)";
const char* const viewApp::kDiscoveryConstantKey = "DiscoveryRequestConstant";

namespace {
std::mutex g_observerLock;
viewApp::StepObserver g_observer;

// SIGPIPE's handler: the write that raised it fails with EPIPE, and says so itself.
void PipeClosed(int) {}
}  // namespace

viewApp& wxGetApp() { return *static_cast<viewApp*>(wxApp::GetInstance()); }

viewApp* viewApp::Get() { return dynamic_cast<viewApp*>(wxApp::GetInstance()); }

void viewApp::SetStepObserverForTesting(StepObserver observer) {
  std::lock_guard<std::mutex> lock(g_observerLock);
  g_observer = std::move(observer);
}

void viewApp::TraceStep(const std::string& step) {
  std::lock_guard<std::mutex> lock(g_observerLock);
  if (g_observer) g_observer(step);
}

// ---------------------------------------------------------------------------------------------------
// viewApp_MainFrame

viewApp_MainFrame::viewApp_MainFrame() {
  AuthHelper::GetInstance()->setPasswordPrompt(&viewApp_MainFrame::staticPromptPassword, this);
}

viewFrame* viewApp_MainFrame::RecreateGUI() {
  if (viewFrame* old = m_frame.get()) {
    old->Dealloc();
    // At once: the old frame must be gone before its successor takes the status bar and the viewer.
    delete old;
  }
  viewFrame* frame = new viewFrame(nullptr, wxID_ANY);
  m_frame = frame;
  frame->AppEngineStarted();
  frame->Show(true);
  return frame;
}

bool viewApp_MainFrame::staticPromptPassword(void* owner, std::string& out) {
  return owner && static_cast<viewApp_MainFrame*>(owner)->PromptPassword(out);
}

bool viewApp_MainFrame::PromptPassword(std::string& out) {
  // A dialog can only be shown on the GUI thread; a login on another thread gets no password.
  if (!wxIsMainThread()) return false;
  wxString entered;
  if (!common_ui::TextEntryDlg("Please enter the password", "Device Password", wxEmptyString, entered)) return false;
  if (entered.empty()) return false;
  out = utils::tostdString(entered);
  return true;
}

void viewApp_MainFrame::SetMenuItemsState(TreeItemType type) {
  if (viewFrame* frame = m_frame.get()) frame->SetMenuItemsState(type);
}

// ---------------------------------------------------------------------------------------------------
// viewApp

viewApp::viewApp() = default;

viewApp::~viewApp() { ShutDown(); }

bool viewApp::OnInit() {
  // A start-up begins a run of its own: the end of an earlier run of this object (its ShutDown) does
  // not stand for this one.
  m_shutDown = false;
  m_anotherRunning = false;
  m_started = false;
  m_fatal = false;
  m_interrupted = false;
  m_interruptClosedFrame = false;
  end_request::Clear();
  // 1. Names: the settings store is kept under both.
  SetAppName("Corvanta");
  SetVendorName("Halvetic");
  TraceStep("start: names");
  // A write into a pipe whose reader has gone (a standard error or a record file that is a pipe) fails
  // with EPIPE instead of ending the program, whatever the libraries do with the signal. Caught rather
  // than ignored: the programs it starts (the default application opener) begin with the signal at its
  // default, as exec resets a caught signal and keeps an ignored one ignored.
  struct sigaction pipe {};
  pipe.sa_handler = &PipeClosed;
  sigemptyset(&pipe.sa_mask);
  pipe.sa_flags = SA_RESTART;
  (void)::sigaction(SIGPIPE, &pipe, nullptr);
  // No window asks for update-UI events: the toolkit need not send one to every window and menu item
  // whenever the program goes idle (twice a second at least, with the frame's timer).
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);

  // 2. One instance per user.
  m_checker = new wxSingleInstanceChecker();
  const wxString name = wxString::Format("viewApp-%s", wxGetUserId());
  if (m_checker->Create(name) && m_checker->IsAnotherRunning()) {
    m_anotherRunning = true;
    TraceStep("start: another instance");
    wxLogError(kAnotherInstanceText);
    return false;
  }
  m_started = true;
  TraceStep("start: single instance");

  // 3. The program folder, from MYAPPDIR or the path the program was started with.
  DeploymentManager* deployment = AppEnv::GetInstance()->GetDeploymentManager();
  deployment->Init(argc > 0 ? wxString(argv[0]) : wxString());
  std::string appPath;
  deployment->GetAppPath(appPath);
  TraceStep("start: program folder " + appPath);

  // 4. The main-frame holder (and with it the device-password prompt).
  m_mainFrame = new viewApp_MainFrame();
  m_viewReady = false;
  m_closing = false;
  TraceStep("start: main-frame holder");

  // 5. view.log in the program folder receives fatal errors and failed assertions from here on.
  wxAppErrorHandler::GetInstance()->Init(appPath, this);
  // The parameter model's fatal errors take the same road.
  SetParamModelFatalHandler([](const char* file, long line, const char* message) {
    wxAppErrorHandler::GetInstance()->fatalError(file, line, "%s", message);
  });
  TraceStep("start: error log");

  // 6. The command line.
  processArgs();
  deployment->SetFullMenusRequested(m_fullMenusRequested);
  TraceStep(std::string("start: interface ") + (m_interfaceName ? m_interfaceName : "(all)"));

  // Without the capture capability no adapter can be reached; the user is told once the window is up.
  std::string noRights;
  const bool rights = HasCaptureRights(&noRights);
  if (!rights) std::fprintf(stderr, "%s\n", noRights.c_str());

  // The discovery request constant the adapters expect, when the settings give one; the engine says
  // in engine.log which value it broadcasts.
  wxString requestConstant;
  deployment->ReadVerInfo(kDiscoveryConstantKey, requestConstant);
  engine_app::Engine::SetDiscoveryRequestConstant(utils::tostdString(requestConstant));

  // 7. The engine and its notification sink (disconnect wait 5 s).
  m_engine = new viewApp_Engine(this, m_interfaceName, false);
  TraceStep("start: engine and sink");

  // 8. The saved interfaces.
  deployment->AppEngineStarted();
  TraceStep("start: saved interfaces");

  // 9. Image handlers.
  wxInitAllImageHandlers();

  // Ending the session, Ctrl+C in the terminal or closing the terminal the program was started from
  // closes the frame, so the shutdown keeps its order; whatever box or modal window is open ends first.
  // A program started to outlive its terminal (nohup) finds SIGHUP ignored, and keeps it so. The
  // signals come through a pipe of the program's own, which takes any number at once on any threads.
  m_modalRuns = std::make_unique<ModalRuns>();
  end_signals::Watch(&viewApp::OnTerminateSignal);

  // 10. The main frame.
  viewFrame* frame = RecreateGUI();
  TraceStep("start: main frame shown");


  if (!rights) {
    const wxString text = utils::towxString(noRights);
    StatusBar_SetStatusText("No capture rights: CAP_NET_RAW is needed to reach the adapters");
    CallAfter([this, text] {
      wxWindow* parent = m_mainFrame ? m_mainFrame->GetFrame() : nullptr;
      wxMessageDialog box(parent, text, "Corvanta needs the capture capability", wxOK | wxICON_WARNING | wxCENTRE);
      box.ShowModal();
    });
  }
  ReportUnusedInterfaces(rights);
  (void)frame;
  return true;
}

void viewApp::ReportUnusedInterfaces(bool captureRights) {
  engine_app::Engine* engine = engine_app::Engine::Current();
  if (!engine) return;
  // engine.log has them already; the user learns of them here.
  const std::string missing = engine->GetMissingNetworkAdapter();
  if (!missing.empty()) {
    StatusBar_SetStatusText(utils::towxString(interface_report::MissingStatusText(missing)));
    const wxString text = utils::towxString(interface_report::MissingMessage(missing));
    const wxString caption = utils::towxString(interface_report::MissingCaption());
    CallAfter([this, text, caption] {
      wxWindow* parent = m_mainFrame ? m_mainFrame->GetFrame() : nullptr;
      wxMessageDialog box(parent, text, caption, wxOK | wxICON_WARNING | wxCENTRE);
      box.ShowModal();
    });
    return;
  }
  // Without the capture capability every interface is left out; the status bar says why already.
  if (!captureRights) return;
  std::vector<engine_app::Engine::tS_SkippedAdapter> skipped;
  engine->GetSkippedNetworkAdapters(skipped);
  std::vector<interface_report::Skipped> texts;
  for (const auto& s : skipped) texts.emplace_back(s.device_name, s.reason);
  // A first start (nothing saved in "EnableAdapters") finds no adapter until an interface is enabled:
  // the status bar names the item that does it.
  std::vector<engine_app::tS_NetworkAdapter> listed;
  engine->GetNetworkAdapters(listed);
  const std::string text = interface_report::StartStatusText(listed, texts);
  if (!text.empty()) StatusBar_SetStatusText(utils::towxString(text));
}

int viewApp::OnRun() {
  const int rc = wxApp::OnRun();
  return m_fatal ? 1 : rc;
}

void viewApp::processArgs() {
  static const wxCmdLineEntryDesc desc[] = {
      {wxCMD_LINE_SWITCH, nullptr, kFullMenusSwitch, kFullMenusSwitchText, wxCMD_LINE_VAL_NONE, 0},
      {wxCMD_LINE_PARAM, nullptr, nullptr, kCmdLineParamText, wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
      {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};
  m_fullMenusRequested = false;
  wxCmdLineParser parser(argc, argv);
  parser.SetDesc(desc);
  // Usage on errors; a command line that does not parse leaves all interfaces in use and the default
  // menus.
  if (parser.Parse(true) != 0) return;
  m_fullMenusRequested = parser.Found(kFullMenusSwitch);
  if (parser.GetParamCount() < 1) return;
  const wxCharBuffer local = parser.GetParam(0).mb_str(wxConvLibc);
  if (!local.data() || !*local.data()) return;
  std::free(m_interfaceName);
  m_interfaceName = strdup(local.data());
}

viewFrame* viewApp::RecreateGUI() {
  {
    std::lock_guard<std::mutex> lock(m_frameLock);
    m_viewReady = false;
    m_liveFrame = nullptr;
  }
  viewFrame* frame = m_mainFrame->RecreateGUI();
  SetTopWindow(frame);
  {
    std::lock_guard<std::mutex> lock(m_frameLock);
    m_liveFrame = frame;
    m_viewReady = true;
  }
  return frame;
}

void viewApp::CloseView() {
  std::lock_guard<std::mutex> lock(m_frameLock);
  m_closing = true;
  m_liveFrame = nullptr;
}

void viewApp::FrameGone(viewFrame* frame) {
  std::lock_guard<std::mutex> lock(m_frameLock);
  if (m_liveFrame == frame) {
    m_liveFrame = nullptr;
    m_viewReady = false;
  }
}

void viewApp::SetMenuItemsState(TreeItemType type) {
  if (m_mainFrame) m_mainFrame->SetMenuItemsState(type);
}

void viewApp::ChannelMeasureRecv(const chmon::tS_MeasData& meas) {
  if (!m_viewReady || m_closing) return;
  // Held while the record is queued, so the frame cannot go in between (CloseView, RecreateGUI and
  // the frame's destructor take the same lock).
  std::lock_guard<std::mutex> lock(m_frameLock);
  if (!m_viewReady || m_closing || !m_liveFrame) return;
  m_liveFrame->OnChannelMeasureRecv(meas);
}

void viewApp::RecordsLost(const chmon::tS_MeasData& name, uint64_t count) {
  if (!m_viewReady || m_closing) return;
  std::lock_guard<std::mutex> lock(m_frameLock);
  if (!m_viewReady || m_closing || !m_liveFrame) return;
  m_liveFrame->OnRecordsLost(name, count);
}

wxString viewApp::FatalErrorText(const char* file, long line, const char* message) {
  wxString text;
  text << "\n"
       << "Orvanto Configuration Tool has encountered a problem."
       << "\n"
       << "Please tell KVQ Tessalune about this problem."
       << " We are very sorry for the inconvenience."
       << "\n\n"
       << "File: " << wxString::FromUTF8(file ? file : "") << "\n"
       << wxString::Format("Line: %d", static_cast<int>(line)) << "\n\n"
       << "Error Message: " << wxString::FromUTF8(message ? message : "");
  return text;
}

void viewApp::ShowFatalBoxAndExit(const wxString& text) {
  wxMessageDialog box(box_parent::For(), text, kFatalCaption, wxOK | wxICON_ERROR | wxCENTRE);
  box.ShowModal();
  TraceStep("fatal: box closed");
  // Ends the main loop when one runs, otherwise the process.
  wxExit();
}

void viewApp::OnErrorFatal(const char* file, long line, const char* message) {
  // One box: a failure that reports itself again while the first box is up adds nothing.
  if (m_fatal.exchange(true)) return;
  TraceStep("fatal: reported");
  if (wxIsMainThread()) {
    ShowFatalBoxAndExit(FatalErrorText(file, line, message));
    return;
  }
  // Another thread (an engine thread, a worker): the box belongs to the GUI thread. The texts are
  // copied now; the caller's buffers may be reused as soon as this returns.
  const std::string f = file ? file : "", m = message ? message : "";
  CallAfter([f, line, m] { ShowFatalBoxAndExit(FatalErrorText(f.c_str(), line, m.c_str())); });
}

bool viewApp::OnExceptionInMainLoop() {
  OnErrorFatal("main", 322, "Unhandled exception caught, program will terminate.");
  return true;
}

void viewApp::OnUnhandledException() {
  OnErrorFatal("main", 332, "Unhandled exception caught, program will terminate.");
}

void viewApp::OnTerminateSignal() {
  if (viewApp* app = Get()) app->EndOnInterrupt();
}

void viewApp::EndOnInterrupt() {
  if (m_shutDown || m_interruptClosedFrame) return;
  if (!m_interrupted) {
    m_interrupted = true;
    // A wait that can leave out what is left (the record file's last writes) ends now.
    end_request::Ask();
    TraceStep("interrupt: modal runs end");
    if (m_modalRuns) m_modalRuns->RefuseNew();
  }
  // The frame closes only from the main loop itself: the code that showed a box or a modal window
  // runs on once its loop has ended, and must not find its frame gone.
  const bool open = m_modalRuns && m_modalRuns->EndAll();
  if (open || !ModalRuns::InMainLoop()) {
    if (!m_interruptCheck) {
      m_interruptCheck = std::make_unique<wxTimer>();
      m_interruptCheck->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndOnInterrupt(); });
    }
    constexpr int kCheckMs = 50;
    if (!m_interruptCheck->IsRunning()) m_interruptCheck->Start(kCheckMs);
    return;
  }
  if (m_interruptCheck) m_interruptCheck->Stop();
  m_interruptClosedFrame = true;
  TraceStep("interrupt: main frame closes");
  if (m_mainFrame) {
    if (viewFrame* frame = m_mainFrame->GetFrame()) {
      frame->Close(true);
      return;
    }
  }
  ExitMainLoop();
}

bool viewApp::HasCaptureRights(std::string* why) {
  const int fd = ::socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EPERM && errno != EACCES) return true;
  if (why) {
    *why =
        "Corvanta cannot send or capture the adapters' management frames: it needs the CAP_NET_RAW "
        "capability. Run it as root, or give the program the capability with: "
        "sudo setcap cap_net_raw+ep <path of the corvanta program>";
  }
  return false;
}

void viewApp::EndLetGoWritesUnlessInsisted() {
  // The main loop that took the end signals has ended: a signal now only marks that the user insists. One
  // that was ignored at the start (nohup) stays ignored.
  end_signals::Catch();
  const uint64_t before = end_signals::Count();
  live_meas::EndLetGoWrites(live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin, nullptr,
                            [before] { return end_signals::Count() != before; });
}

void viewApp::ShutDown() {
  if (m_shutDown) return;
  m_shutDown = true;
  // The end signals are only counted from now on (see EndLetGoWritesUnlessInsisted).
  end_signals::Unwatch();
  m_interruptCheck.reset();
  m_modalRuns.reset();
  if (m_anotherRunning || !m_started) {
    delete m_checker;
    m_checker = nullptr;
    return;
  }
  TraceStep("shutdown: begin");
  delete m_mainFrame;
  m_mainFrame = nullptr;
  TraceStep("shutdown: main-frame holder deleted");
  // A record that a stop of the recording left to its disk is written, with the count of those left
  // out after it, before the process ends and takes the writing thread with it; one its disk does not
  // take soon is given up, the file cut back to its last whole record and the count written there (what
  // is lost so is said on the standard error). A request to the disk that no signal interrupts is waited
  // for beyond the end's bounds for as long as it is under way (the process could not end before it
  // anyway); an end signal that comes again ends that wait only where a kill would end the request.
  EndLetGoWritesUnlessInsisted();
  delete m_engine;
  m_engine = nullptr;
  TraceStep("shutdown: engine sink unregistered, engine destroyed");
  delete m_checker;
  m_checker = nullptr;
  TraceStep("shutdown: instance checker deleted");
  wxAppErrorHandler::ReleaseInstance();
  TraceStep("shutdown: error log released");
  // The start-up's use of the environment ends: with the frame gone it is deleted, and its temporary
  // folder removed.
  AppEnv::ReleaseInstance();
  std::free(m_interfaceName);
  m_interfaceName = nullptr;
  TraceStep("shutdown: done");
}
