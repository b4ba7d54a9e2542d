// viewApp: the application object. It runs the start-up sequence (single-instance check, program
// folder, view.log, command line, engine and its notification sink, saved interfaces, main frame),
// receives every fatal error of the GUI and of the engine, forwards live measurements to the main
// frame, and shuts everything down in order. viewApp_MainFrame creates the main frame and supplies
// the device-password prompt.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <wx/app.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "TreeItemType.h"
#include "notifier.h"
#include "wxAppErrorHandler.h"

class ModalRuns;
class viewApp_Engine;
class viewFrame;
class wxSingleInstanceChecker;
class wxTimer;

// Owner of the main frame; registers the device-password prompt with the device-login object.
class viewApp_MainFrame {
 public:
  viewApp_MainFrame();
  // The frame is a top-level window: the GUI library destroys it.
  ~viewApp_MainFrame() = default;

  // Tears an existing frame down (Dealloc, destroy), creates a new one, starts it and shows it.
  viewFrame* RecreateGUI();
  // The current frame, or null (also once it has been destroyed).
  viewFrame* GetFrame() const { return m_frame.get(); }

  // "Please enter the password" / "Device Password"; true with the text as UTF-8 when OK was chosen
  // with a text that is not empty; otherwise false and `out` unchanged. GUI thread only.
  bool PromptPassword(std::string& out);
  static bool staticPromptPassword(void* owner, std::string& out);

  void SetMenuItemsState(TreeItemType type);

 private:
  wxWeakRef<viewFrame> m_frame;
};

class viewApp : public wxApp, public chmon::INotifier, public IErrorHandler {
 public:
  viewApp();
  ~viewApp() override;

  // The application object when the running application is a viewApp, otherwise null.
  static viewApp* Get();

  // Reached through both bases: the error log of the GUI and the engine sink. Shows the fatal-error
  // box on the GUI thread (handed over from any other thread), then ends the program.
  void OnErrorFatal(const char* file, long line, const char* message) override;
  // Engine thread: forwards the record to the main frame unless the view is being built or closes.
  void ChannelMeasureRecv(const chmon::tS_MeasData& meas) override;
  // Engine thread: the same for records lost before they were decoded.
  void RecordsLost(const chmon::tS_MeasData& name, uint64_t count) override;

  bool OnInit() override;
  // The main loop's result; 1 when it ended through a fatal error.
  int OnRun() override;
  bool OnExceptionInMainLoop() override;
  void OnUnhandledException() override;

  // Reads the one optional parameter (the only Ethernet interface to use) into the interface name, and
  // the switch that turns the full menus on.
  void processArgs();
  // Null for all interfaces.
  const char* GetInterfaceName() const { return m_interfaceName; }

  viewFrame* RecreateGUI();
  // The main frame begins to shut down: no measurement is forwarded from now on.
  void CloseView();
  void SetMenuItemsState(TreeItemType type);
  // The main frame is being destroyed (also when the program ends without closing it).
  void FrameGone(viewFrame* frame);

  // The ordered shutdown of the destructor: main-frame holder, engine sink (engine unregistered and
  // destroyed), instance checker, error log, interface name. Runs once.
  void ShutDown();
  // The record file's writes that stops let go end before the process does (see ShutDown); an end
  // signal that comes while the end waits beyond its bounds for one of them ends that wait where a kill
  // would end the write (else the end says that nothing ends the program sooner, and waits on).
  static void EndLetGoWritesUnlessInsisted();

  bool IsClosing() const { return m_closing; }
  bool IsViewReady() const { return m_viewReady; }
  // A fatal error has been reported; the engine may already be gone.
  bool HadFatalError() const { return m_fatal; }
  viewApp_MainFrame* GetMainFrameHolder() const { return m_mainFrame; }

  // The fatal-error box text.
  static wxString FatalErrorText(const char* file, long line, const char* message);
  static const char* const kFatalCaption;
  static const char* const kAnotherInstanceText;
  static const char* const kCmdLineParamText;
  // The switch of the full edition ("--full-menus") and its description.
  static const char* const kFullMenusSwitch;
  static const char* const kFullMenusSwitchText;
  // The command line asked for the full menus (the settings may ask too: DeploymentManager).
  bool FullMenusRequested() const { return m_fullMenusRequested; }
  // The settings value that holds the discovery request constant (32 hexadecimal digits).
  static const char* const kDiscoveryConstantKey;

  // False, with the reason for the user, when this process may not open a raw packet socket (the
  // CAP_NET_RAW capability is missing); other failures are left to the captures themselves.
  static bool HasCaptureRights(std::string* why);

  // Tests: each start-up and shutdown step is reported by name, in the order it runs.
  using StepObserver = std::function<void(const std::string&)>;
  static void SetStepObserverForTesting(StepObserver observer);
  static void TraceStep(const std::string& step);

 private:
  static void ShowFatalBoxAndExit(const wxString& text);
  // Tells the user of interfaces the engine left out, of a named interface the host does not have, and
  // that no interface is enabled when none is.
  void ReportUnusedInterfaces(bool captureRights);
  // SIGINT (Ctrl+C in the terminal), SIGTERM (the session ends) and SIGHUP (the terminal the program
  // was started from is closed), once for those that came together: EndOnInterrupt.
  static void OnTerminateSignal();
  // Ends the program in order whatever is open: every modal run (box, question, file dialog, modal
  // window) ends with Cancel, the innermost first and each once the one inside it has left its loop,
  // and no new one shows; once the GUI thread is back in its main loop the main frame closes, with the
  // viewers, and the shutdown follows as after any close. A run that is not the user's to end (a
  // device wait, an upgrade) ends on its own: the check repeats until then.
  void EndOnInterrupt();

  viewApp_MainFrame* m_mainFrame = nullptr;    // owned
  viewApp_Engine* m_engine = nullptr;          // owned
  wxSingleInstanceChecker* m_checker = nullptr;  // owned
  std::atomic<bool> m_closing{false};
  std::atomic<bool> m_viewReady{false};
  std::atomic<bool> m_fatal{false};
  char* m_interfaceName = nullptr;  // owned copy of the command-line parameter, or null
  bool m_fullMenusRequested = false;
  bool m_anotherRunning = false;
  bool m_shutDown = false;
  bool m_started = false;  // OnInit got past the single-instance check
  std::unique_ptr<ModalRuns> m_modalRuns;    // from start-up to shutdown
  std::unique_ptr<wxTimer> m_interruptCheck;  // repeats EndOnInterrupt until the frame can close
  bool m_interrupted = false;
  bool m_interruptClosedFrame = false;

  // The frame that live measurements go to, guarded so that it is never posted to while it goes.
  std::mutex m_frameLock;
  viewFrame* m_liveFrame = nullptr;
};

wxDECLARE_APP(viewApp);
