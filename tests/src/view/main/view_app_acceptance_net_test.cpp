// The acceptance run of the whole program: the application started as its program test starts it (in a
// private network namespace, on a display of its own, the cases run inside its own main loop), against
// the program's simulated network grown with the measurement tests' channel monitors, and every window
// the program defines opened through the program's own paths: the command a click on a menu item sends,
// sent to the frame only while the menu-bar rules leave that item enabled (an identifier bound without
// an item is sent as it is bound); the network tree, switched to an adapter of the family a window
// needs, and its pop-up; each window's own buttons and menus. Each parameter window opens before
// anything is loaded and again once the container holds the image of an adapter of its family. Every
// window is pictured from its own painted image (a blank picture fails) and closed. The titles of the
// top-level windows seen are checked against the list of the program's windows kept beside this file
// (view_app_acceptance_windows.txt): a window of the list never seen fails the run. The live
// measurement viewers run as a user runs them (each type at the period the panel proposes, a few types
// recorded); one case runs the heaviest load a user can ask for and checks the program stays usable.
// One case runs under a real window manager and checks which window stands above which once the boxes
// of modal windows are gone.
//
// The run is split into cases, each well inside ctest's bound even on a loaded machine. A case is a
// sequence of named steps (Step, Visit), printed as the run goes; every wait of a case, those of the
// picture helpers included, shares the case's one deadline, and a failure names the step it stopped at
// (once the deadline passed, the steps left are not run). Each case starts the program, runs its steps
// inside the program's own main loop and closes the frame. The long waits of the program are shortened
// through their seams where nothing can answer.
//
// This program has a main() of its own: it enters the namespace first, then starts wxWidgets with the
// application object itself, whose start-up the cases run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <chrono>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "AMAPK7Wnd.h"
#include "AMAPWnd.h"
#include "AppEnv.h"
#include "BridgeTable.h"
#include "BusyWait.h"
#include "ButtonWnds.h"
#include "CHMRegisterMeas.h"
#include "CHMRegisterMeasVyra.h"
#include "CHMUnregisterMeas.h"
#include "CHMUnregisterMeasVyra.h"
#include "CHMViewMeas.h"
#include "CHMViewMeasSelect.h"
#include "CapsModesWnd.h"
#include "ChangeNPW.h"
#include "CustomWndFrame.h"
#include "DSLInterferenceWnd.h"
#include "DynamicNotchesWnd.h"
#include "EthernetSettings.h"
#include "ExtPhyLedWnd.h"
#include "HVTK4SSLManagementWnd.h"
#include "HardwareSettingsWnd.h"
#include "IEngineWrapper.h"
#include "IGMPWnd.h"
#include "LocalInterfaces.h"
#include "MeasHandlerVyra.h"
#include "MeasPanelRules.h"
#include "Log.h"
#include "NetIsolationWnd.h"
#include "PersistenceMode.h"
#include "PowerSavingWnd.h"
#include "QoSAddSingleRuleWnd.h"
#include "QosCustomWnd.h"
#include "ReadMemBlocksWnd.h"
#include "ViewerFrameLogic.h"
#include "RampPSDK7Wnd.h"
#include "SelectDefaultAMAPK7Wnd.h"
#include "SnifferWnd.h"
#include "TR069CFGWnd.h"
#include "TestHWWnd.h"
#include "TrafficGenWnd.h"
#include "TR069MasterCFGWnd.h"
#include "TreeController.h"
#include "TreeItem.h"
#include "UserManufacIDWnd.h"
#include "UserSettingsWnd.h"
#include "WeakSisterWnd.h"
#include "../channel_mon_vyra/meas_panel_driver.h"
#include "frame_tree_nodes.h"
#include "measMACFilter.h"
#include "playback/ViewerFileRules.h"
#include "core/transactions/CommandWaits.h"
#include "interface/EngineImpl.h"
#include "n2/l2_layer.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/case_watchdog.h"
#include "support/close_request.h"
#include "support/netns.h"
#include "support/private_display.h"
#include "support/window_manager.h"
#include "support/simnet/sim_network_rig.h"
#include "support/simnet/sim_program_network.h"
#include "support/test_paths.h"
#include "support/wx_start.h"
#include "support/wx_test_support.h"
#include "viewApp.h"
#include "viewFrame.h"
#include "wxModalWindow.h"
#include "wxCHMeasEvent.h"
#include "wxPlotCtrlFrame.h"
#include "wxPlotCtrlFrameBase.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using frametest::NodeOf;
using frametest::SendTreeEvent;
using settingstest::Click;
using settingstest::KeepScreenshot;

std::string MacText(const simnet::Mac& m) { return simnet::SimNetworkRig::MacText(m); }

// The titles of the program's top-level windows seen shown, over the whole process (every case adds
// to it; the last case checks it). Toolkit dialogs (message boxes, file and choice dialogs, text entry,
// progress) are dialogs and stay out.
std::set<std::string>& SeenTitles() {
  static std::set<std::string> seen;
  return seen;
}
void NoteShown(wxWindow* w) {
  auto* top = dynamic_cast<wxTopLevelWindow*>(w);
  if (!top || dynamic_cast<wxDialog*>(w) || !top->IsShown()) return;
  const std::string title = top->GetTitle().ToStdString(wxConvUTF8);
  if (!title.empty()) SeenTitles().insert(title);
}
void NoteAllShown() {
  for (wxWindow* w : wxTopLevelWindows) NoteShown(w);
}

// Sees every top-level window the moment it is shown, also those shown and gone between two looks,
// counts the paints of each top-level window, and counts the live measurements the frame receives, by
// type (a count seen grown by two means the first of them was handled: the GUI thread handles one event
// at a time).
class ShowWatcher : public wxEventFilter {
 public:
  ShowWatcher() { wxEvtHandler::AddFilter(this); }
  ~ShowWatcher() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
      if (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject())) NoteShown(w);
    if (event.GetEventType() == wxEVT_PAINT)
      if (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject())) ++paints[wxGetTopLevelParent(w)];
    if (event.GetEventType() == wxEVT_CH_MEAS_RECV_ACTION)
      if (auto* m = dynamic_cast<wxCHMeasEvent*>(&event)) {
        chmon::tS_MeasData meas;
        m->GetMeas(meas);
        ++received[meas.type];
      }
    return Event_Skip;
  }
  std::map<int, int> received;
  std::map<wxWindow*, int> paints;  // paint events of a top-level window and its children
};

// Answers every toolkit dialog: message boxes OK, questions Yes (or the next queued answer), file
// dialogs the next queued file, text entries the next queued text (none left: Cancel), every other
// dialog Cancel; keeps captions and texts. A message box whose text begins with one of `shownForReal`
// is shown on the screen instead, for the case to answer (`onScreen` while it shows).
class Dialogs : public wxModalDialogHook {
 public:
  Dialogs() { Register(); }
  ~Dialogs() override { Unregister(); }
  std::vector<std::string> texts;
  std::deque<int> answers;
  // A file dialog takes the next path with its filter index (none left: Cancel).
  std::deque<std::pair<std::string, int>> files;
  std::deque<std::string> entries;
  std::vector<std::string> shownForReal;
  wxMessageDialogBase* onScreen = nullptr;

 protected:
  int Enter(wxDialog* dialog) override {
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
      texts.push_back("[entry] " + entry->GetTitle().ToStdString());
      if (entries.empty()) return wxID_CANCEL;
      entry->SetValue(wxString::FromUTF8(entries.front().c_str()));
      entries.pop_front();
      return wxID_OK;
    }
    if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
      texts.push_back(file->GetMessage().ToStdString());
      if (files.empty()) return wxID_CANCEL;
      file->SetPath(files.front().first);
      file->SetFilterIndex(files.front().second);
      files.pop_front();
      return wxID_OK;
    }
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
      texts.push_back(box->GetCaption().ToStdString() + ": " + box->GetMessage().ToStdString());
    else
      texts.push_back(dialog->GetTitle().ToStdString());
    std::fprintf(stderr, "dialog: %s\n", texts.back().c_str());
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
      for (const std::string& start : shownForReal)
        if (box->GetMessage().ToStdString().rfind(start, 0) == 0) {
          onScreen = box;
          return wxID_NONE;
        }
    if (answers.empty()) {
      auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
      if (!box) return wxID_CANCEL;
      return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
    }
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void Exit(wxDialog* dialog) override {
    if (dialog == onScreen) onScreen = nullptr;
  }
};

// The time a case may take at most, all its waits together: well under ctest's 300 s, with room for a
// loaded machine (a case takes a fraction of it alone).
constexpr std::chrono::seconds kCaseBound{170};

// Runs the GUI (events, pending calls, idle work) until the condition holds, at most `bound` and never
// past the case's deadline; fails the test naming `what` when the time ran out. Between two events the
// clock is looked at (support/wx_wait.h): a program that floods its own queue cannot hold the wait.
bool WaitFor(const std::string& what, const std::function<bool()>& condition, std::chrono::milliseconds bound = 60s) {
  testsupport::WaitingFor naming(what);
  const auto started = Clock::now();
  const bool held = testsupport::RunGuiUntil(
      [&] {
        NoteAllShown();
        return condition();
      },
      bound, 10ms);
  if (!held)
    ADD_FAILURE() << "waited in vain for " << what << " ("
                  << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() << " ms"
                  << (Clock::now() >= testsupport::CaseDeadline() ? ", the case's deadline passed)" : ")");
  return held;
}

template <typename T>
bool IsA(wxWindow* w) {
  return dynamic_cast<T*>(w) != nullptr;
}
using WindowTest = bool (*)(wxWindow*);

// The shown top-level windows that pass the test.
std::vector<wxWindow*> Shown(WindowTest test) {
  std::vector<wxWindow*> out;
  for (wxWindow* w : wxTopLevelWindows)
    if (test(w) && w->IsShown()) out.push_back(w);
  return out;
}

wxButton* FindButton(wxWindow* window, const wxString& label) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel() == label) return b;
    if (child->IsTopLevel()) continue;
    if (wxButton* b = FindButton(child, label)) return b;
  }
  return nullptr;
}

void SendMenu(wxWindow* target, long id) {
  wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
  event.SetEventObject(target);
  target->GetEventHandler()->ProcessEvent(event);
}

// Closes a window as its close box does; a modal window ends its loop.
void CloseWindow(wxWindow* w) {
  if (auto* custom = dynamic_cast<CustomWndFrame*>(w)) {
    Click(custom->GetCancelButton());
    return;
  }
  w->Close(false);
}

// In the "View Measure" dialog: the origin chip picked, then OK.
void ChooseOrigin(wxWindow* window, const char* chip) {
  auto* dialog = static_cast<CHMViewMeasSelect*>(window);
  wxRadioBox* chips = dialog->GetChipRadioBox();
  chips->SetSelection(chips->FindString(chip));
  wxCommandEvent e(wxEVT_RADIOBOX, chips->GetId());
  e.SetInt(chips->GetSelection());
  chips->GetEventHandler()->ProcessEvent(e);
  Click(dialog->GetOkButton());
}

class AcceptanceRun : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    deadline_ = std::make_unique<testsupport::ScopedCaseDeadline>(kCaseBound);
    SeenTitles().clear();
    app_ = viewApp::Get();
    ASSERT_NE(app_, nullptr);
    home_ = scratch_.path();
    const std::string prog = home_ + "/program", work = home_ + "/work", config = home_ + "/config";
    ::mkdir(prog.c_str(), 0700);
    ::mkdir(work.c_str(), 0700);
    ::mkdir(config.c_str(), 0700);
    ::mkdir((config + "/Halvetic").c_str(), 0700);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("MYAPPDIR", prog.c_str(), 1);
    ASSERT_EQ(::chdir(work.c_str()), 0);
    // The station database refreshes every half second.
    engine_app::EngineImpl::Options options;
    options.refresh_sleeper = [](int) { std::this_thread::sleep_for(500ms); };
    engine_app::EngineImpl::SetOptionsForTesting(options);
    std::string why;
    ASSERT_TRUE(net_.Start(Prefix(), &why)) << why;
    std::ofstream(config + "/Halvetic/Corvanta.conf") << "EnableAdapters=" << net_.EnableAdaptersText() << "\n";
    argStore_ = {"corvanta"};
    argPtrs_ = {&argStore_[0][0], nullptr};
    app_->argc = 1;
    app_->argv.Init(1, argPtrs_.data());
    ASSERT_TRUE(app_->OnInit());
    frame_ = Frame();
    ASSERT_NE(frame_, nullptr);
    frame_->SetSaveRestartDelayForTesting(0);
  }

  void TearDown() override {
    if (app_) app_->ShutDown();
    if (!IsSkipped()) CheckWindowsSeen();
    engine_app::EngineImpl::SetOptionsForTesting(engine_app::EngineImpl::Options());
    net_.Stop();
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    (void)::chdir("/");
    deadline_.reset();
  }

  // The list of the program's windows kept beside this file holds one section per case ("[case name]"),
  // one title a line, '#' starting a comment; every title of this case's section must have been seen.
  // The titles seen are kept beside the pictures.
  void CheckWindowsSeen() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::ifstream in(CORVANTA_ACCEPTANCE_WINDOWS);
    ASSERT_TRUE(in.good()) << CORVANTA_ACCEPTANCE_WINDOWS;
    std::vector<std::string> mine;
    std::string line, section;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (line.front() == '[' && line.back() == ']') {
        section = line.substr(1, line.size() - 2);
        continue;
      }
      if (section == name) mine.push_back(line);
    }
    EXPECT_FALSE(mine.empty()) << "no section [" << name << "] in " << CORVANTA_ACCEPTANCE_WINDOWS;
    ::mkdir(CORVANTA_ARTEFACT_DIR, 0755);
    std::ofstream kept(std::string(CORVANTA_ARTEFACT_DIR) + "/acceptance_" + name + "_windows_seen.txt");
    for (const std::string& t : SeenTitles()) kept << t << "\n";
    // A title ending in '*' stands for every title that begins with what precedes it.
    const auto matches = [](const std::string& listed, const std::string& seen) {
      if (!listed.empty() && listed.back() == '*') return seen.rfind(listed.substr(0, listed.size() - 1), 0) == 0;
      return listed == seen;
    };
    for (const std::string& t : mine)
      EXPECT_TRUE(std::any_of(SeenTitles().begin(), SeenTitles().end(),
                              [&](const std::string& seen) { return matches(t, seen); }))
          << "never seen: " << t;
    for (const std::string& t : SeenTitles())
      if (std::none_of(mine.begin(), mine.end(), [&](const std::string& listed) { return matches(listed, t); }))
        std::fprintf(stderr, "seen, not in the list: %s\n", t.c_str());
  }

  // Each case its own interface names (a case that failed may leave its pair behind a moment).
  static std::string Prefix() {
    static int n = 0;
    return "ac" + std::to_string(n++);
  }

  viewFrame* Frame() const {
    return app_->GetMainFrameHolder() ? app_->GetMainFrameHolder()->GetFrame() : nullptr;
  }

  // Runs `script` inside the program's own main loop once the frame is up, then closes the frame; the
  // loop's end ends the case. After a failure the simulated channel monitors stop sending first: a
  // program left behind by a flood of measurements still closes.
  void RunProgram(const std::function<void()>& script) {
    bool ran = false;
    frame_->CallAfter([&] {
      ran = true;
      script();
      if (HasFailure() && net_.k7Monitor()) net_.k7Monitor()->Stop();
      if (HasFailure() && net_.k3Monitor()) net_.k3Monitor()->Stop();
      std::fprintf(stderr, "[ step     ] %6.1f s  (the frame closes)\n", Elapsed());
      if (viewFrame* f = Frame()) f->Close(true);
    });
    {
      testsupport::WaitingFor naming("the program's main loop to run the case and end");
      wxTheApp->OnRun();
    }
    EXPECT_TRUE(ran) << "the program's main loop never ran the case";
    frame_ = nullptr;
  }

  // Seconds since the case began.
  double Elapsed() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

  // One step of the case: printed as the run goes and named in every failure inside it. A step after a
  // fatal failure, or once the case's deadline has passed, is not run (the first one left out is named
  // in a failure). False when the step did not run or its time ran out.
  bool Step(const std::string& name, const std::function<void()>& body) {
    const std::string indent(2 * static_cast<size_t>(depth_), ' ');
    if (HasFatalFailure()) {
      std::fprintf(stderr, "[ step     ] %6.1f s  %s%s: left out after a fatal failure\n", Elapsed(), indent.c_str(),
                   name.c_str());
      return false;
    }
    if (Clock::now() >= testsupport::CaseDeadline()) {
      if (!deadlineNamed_)
        ADD_FAILURE() << "the case's deadline (" << kCaseBound.count() << " s) passed before the step " << name;
      deadlineNamed_ = true;
      return false;
    }
    std::fprintf(stderr, "[ step     ] %6.1f s  %s%s\n", Elapsed(), indent.c_str(), name.c_str());
    SCOPED_TRACE("in the step " + name);
    testsupport::WaitingFor naming("the step " + name);
    ++depth_;
    body();
    --depth_;
    return !HasFatalFailure() && Clock::now() < testsupport::CaseDeadline();
  }

  std::string AuthDevice() {
    std::string auth;
    AppEnv* env = AppEnv::GetInstance();
    env->GetEngineWrapper()->GetAuthDevice(auth);
    AppEnv::ReleaseInstance();
    return auth;
  }

  // The program logged in to the adapter and shows it: its MAC in the information area, the tree with
  // every identified station.
  bool WaitLoggedIn(const simnet::Mac& mac) {
    const std::string text = MacText(mac);
    return WaitFor("the program logged in to " + text + " and showing every identified station", [&] {
      if (AuthDevice() != text || frame_->GetMacLabel()->GetLabel() != text) return false;
      for (const auto& m : simnet::ProgramNetwork::IdentifiedOnDiscovery())
        if (!NodeOf(frame_->GetNetworksTree(), MacText(m)).IsOk()) return false;
      return true;
    });
  }

  // The user picks the adapter in the tree: the program logs in to it.
  void SwitchTo(const simnet::Mac& mac) {
    if (AuthDevice() == MacText(mac)) return;
    Step("switch the tree to " + MacText(mac), [&] {
      wxTreeCtrl* tree = frame_->GetNetworksTree();
      const wxTreeItemId node = NodeOf(tree, MacText(mac));
      ASSERT_TRUE(node.IsOk()) << MacText(mac);
      SendTreeEvent(tree, wxEVT_TREE_SEL_CHANGING, node);
      ASSERT_TRUE(WaitLoggedIn(mac));
    });
  }

  // The command a click on the item sends; the item is in `menu` and the menu-bar rules left it
  // enabled. A null menu: an identifier bound without an item (none of the frame's menus holds it).
  void Command(wxMenu* menu, long id) {
    if (menu) {
      wxMenuItem* item = menu->FindItem(static_cast<int>(id));
      ASSERT_NE(item, nullptr) << "no item " << id;
      ASSERT_TRUE(item->IsEnabled()) << "item " << item->GetItemLabelText() << " is disabled";
    } else {
      for (wxMenu* m : {frame_->GetDiagnosticsMenu(), frame_->GetToolsMenu(), frame_->GetCustomisationMenu()})
        if (m) { EXPECT_EQ(m->FindItem(static_cast<int>(id)), nullptr) << id; }
      EXPECT_EQ(frame_->GetMenuBar()->FindItem(static_cast<int>(id)), nullptr) << id;
    }
    SendMenu(frame_, id);
  }

  // A step: sends `trigger` and, once a window passing `test` that was not shown before is shown (inside
  // its modal loop when it is modal) and `ready` holds for it, pictures it as <name>, runs `step` on it
  // (by default: closes it) and waits until it is no longer shown. False when no such window came.
  bool Visit(const std::string& name, WindowTest test, const std::function<void()>& trigger,
             const std::function<void(wxWindow*)>& step = nullptr,
             const std::function<bool(wxWindow*)>& ready = nullptr) {
    bool found = false;
    Step(name, [&] {
      const std::vector<wxWindow*> before = Shown(test);
      const auto newWindow = [&]() -> wxWindow* {
        for (wxWindow* w : Shown(test))
          if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        return nullptr;
      };
      bool done = false, busy = false;
      const auto visit = [&](wxWindow* window) {
        busy = true;
        if (ready) WaitFor(name + ": what the window shows", [&] { return ready(window); });
        Picture(name, window);
        DestroyWatch watch(window);
        if (step)
          step(window);
        else
          CloseWindow(window);
        // Gone or hidden; a modal loop ends (the trigger returns) only once it is.
        WaitFor(name + " closed", [&] { return watch.Gone() || !window->IsShown(); }, 30s);
        done = true;
        busy = false;
      };
      // A modal window is visited from inside its own loop: a timer looks for it there. Inside a wait
      // (the toolkit's yield) nothing is visited, as the window could not paint from there; a window
      // that is not modal is visited once the trigger returned. Should the case's deadline pass while
      // the trigger runs, the event clock ends the modal loop it is held in.
      wxTimer looker;
      looker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done || busy) return;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive(); loop && loop->IsYielding()) return;
        if (wxWindow* window = newWindow()) visit(window);
      });
      looker.Start(20);
      {
        testsupport::EventClock clock(testsupport::CaseDeadline());
        trigger();
      }
      wxWindow* window = nullptr;
      found = done || WaitFor(name + ": the window to open", [&] { return done || (window = newWindow()) != nullptr; });
      looker.Stop();
      if (!done && window) visit(window);
    });
    return found;
  }
  // The window is raised and, when part of it lies off the screen, moved onto it: its picture is
  // copied from the screen.
  void Picture(const std::string& name, wxWindow* window) {
    NoteShown(window);
    const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
    if (!screen.Contains(window->GetScreenRect())) window->Move(0, 0);
    window->Raise();
    WaitFor(name + " shown on the screen", [&] { return window->IsShownOnScreen(); }, 30s);
    // Painted by itself since it is on the screen where it stands: what is copied is its own image,
    // not what an earlier window left there.
    const int paints = watcher_.paints[window];
    window->Refresh();
    WaitFor(name + " painted", [&] { return watcher_.paints[window] > paints; }, 30s);
    KeepScreenshot(window, "acceptance_" + name);
  }
  bool VisitCommand(const std::string& name, WindowTest test, wxMenu* menu, long id,
                    const std::function<void(wxWindow*)>& step = nullptr) {
    return Visit(name, test, [=] { Command(menu, id); }, step);
  }

  // Loads the customisation container from the adapter the program is logged in to.
  void LoadFromAdapter(const simnet::Mac& mac) {
    SwitchTo(mac);
    Step("load from " + MacText(mac), [&] {
      Command(frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
      ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), MacText(mac));
      ASSERT_TRUE(frame_->GetContainer().IsFlashSVNRevisionSupported());
    });
  }

  // Tells whether a window is gone (destroyed) without touching it.
  class DestroyWatch {
   public:
    explicit DestroyWatch(wxWindow* w) : m_window(w) {}
    bool Gone() const {
      return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), m_window) == wxTopLevelWindows.end();
    }

   private:
    wxWindow* m_window;
  };

  testsupport::ScratchDir scratch_;
  std::string home_;
  simnet::ProgramNetwork net_;
  viewApp* app_ = nullptr;
  viewFrame* frame_ = nullptr;
  std::vector<std::string> argStore_;
  std::vector<char*> argPtrs_;
  Dialogs dialogs_;
  ShowWatcher watcher_;
  Clock::time_point started_ = Clock::now();
  std::unique_ptr<testsupport::ScopedCaseDeadline> deadline_;
  bool deadlineNamed_ = false;
  int depth_ = 0;  // steps inside steps
};

// One parameter-window launcher: its identifier, the window, and whether it needs a K3 adapter's image
// (else a K7 one).
struct ParamWindow {
  const char* name;
  long id;
  WindowTest test;
  bool k3;
};
std::vector<ParamWindow> ParamWindows() {
  return {
      {"amap_k7", viewFrame::ID_MENUITEM_AMAPK7, IsA<AMAPK7Wnd>, false},
      {"amap_k3", viewFrame::ID_MENUITEM_AMAPK3, IsA<AMAPWnd>, true},
      {"dynamic_notches", viewFrame::ID_MENUITEM_DYN_NOTCH, IsA<DynamicNotchesWnd>, true},
      {"user_manufac_id", viewFrame::ID_MENUITEM_USERMANID, IsA<UserManufacIDWnd>, false},
      {"user_settings", viewFrame::ID_MENUITEM_USERSETTINGS, IsA<UserSettingsWnd>, false},
      {"leds_buttons", viewFrame::ID_MENUITEM_LED, IsA<ButtonWnds>, false},
      {"ext_phy_led", viewFrame::ID_MENUITEM_LED_PHY_EXT, IsA<ExtPhyLedWnd>, false},
      {"caps_modes", viewFrame::ID_MENUITEM_CAPS_MODES, IsA<CapsModesWnd>, false},
      {"hardware_settings", viewFrame::ID_MENUITEM_HARDWARESETTINGS, IsA<HardwareSettingsWnd>, false},
      {"ethernet_settings", viewFrame::ID_MENUITEM_FLOWCTRL, IsA<EthernetSettings>, false},
      {"power_saving", viewFrame::ID_MENUITEM_IDLEMODE, IsA<PowerSavingWnd>, false},
      {"net_isolation", viewFrame::ID_MENUITEM_NNMv2, IsA<NetIsolationWnd>, false},
      {"weak_sister", viewFrame::ID_MENUITEM_WEAK_SISTER, IsA<WeakSisterWnd>, false},
      {"igmp", viewFrame::ID_MENUITEM_IGMP, IsA<IGMPWnd>, false},
      {"qos", viewFrame::ID_MENUITEM_QOSCUSTOM, IsA<QosCustomWnd>, false},
      {"tr069_master", viewFrame::ID_MENUITEM_TR69_MASTER, IsA<TR069MasterCFGWnd>, true},
  };
}

// Every parameter window with its initial controls, before anything is loaded.
TEST_F(AcceptanceRun, ParameterWindowsBeforeALoad) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    wxMenu* custom = frame_->GetCustomisationMenu();
    ASSERT_FALSE(frame_->GetContainer().IsInit());
    for (const ParamWindow& w : ParamWindows()) {
      VisitCommand(std::string(w.name) + "_initial", w.test, custom, w.id);
      EXPECT_FALSE(frame_->GetContainer().IsInit()) << w.name;
    }
  });
}

// Every parameter window again with the image of an adapter of its family (the tree switching to the
// K3 adapter for the K3 windows); the windows the parameter windows open themselves (the amplitude
// map's preset and ramp dialogs, the QoS rule dialog) once each.
TEST_F(AcceptanceRun, ParameterWindowsWithAnAdaptersImageAndTheWindowsTheyOpen) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    wxMenu* custom = frame_->GetCustomisationMenu();
    for (bool k3 : {false, true}) {
      LoadFromAdapter(k3 ? simnet::ProgramNetwork::K3() : simnet::ProgramNetwork::Local());
      for (const ParamWindow& w : ParamWindows()) {
        if (w.k3 != k3) continue;
        std::function<void(wxWindow*)> step;
        // With a K3 image the TR-069 master's choices can be set.
        if (w.id == viewFrame::ID_MENUITEM_TR69_MASTER)
          step = [](wxWindow* window) {
            auto* master = static_cast<TR069MasterCFGWnd*>(window);
            EXPECT_TRUE(master->GetPowerChoice()->IsEnabled()) << "the power choice";
            EXPECT_TRUE(master->GetResetChoice()->IsEnabled()) << "the reset choice";
            CloseWindow(master);
          };
        VisitCommand(std::string(w.name) + (k3 ? "_k3" : "_k7"), w.test, custom, w.id, step);
      }
      if (k3) continue;
      // The K7 amplitude map's menus: the preset dialog and the ramp dialog.
      VisitCommand("amap_k7_inner", IsA<AMAPK7Wnd>, custom, viewFrame::ID_MENUITEM_AMAPK7, [&](wxWindow* amap) {
        Visit("amap_k7_preset", IsA<SelectDefaultAMAPK7Wnd>,
              [&] { SendMenu(amap, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET); });
        Visit("amap_k7_ramp", IsA<RampPSDK7Wnd>, [&] { SendMenu(amap, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD); });
        CloseWindow(amap);
      });
      // The QoS window's "Add" button: the rule dialog.
      VisitCommand("qos_inner", IsA<QosCustomWnd>, custom, viewFrame::ID_MENUITEM_QOSCUSTOM, [&](wxWindow* qos) {
        wxButton* add = FindButton(qos, "Add");
        EXPECT_NE(add, nullptr);
        EXPECT_TRUE(add && add->IsEnabled());
        if (add && add->IsEnabled()) Visit("qos_add_rule", IsA<QoSAddSingleRuleWnd>, [&] { Click(add); });
        CloseWindow(qos);
      });
    }
  });
}

// The main frame, and the windows of the tools and settings: network interfaces, bridge table,
// authentication mode (bound without an item), the event viewer, the measurement registration windows
// of both families (the tree switching to the K3 adapter), the saved-measurement dialog with both
// viewers, the diagnostics and tools windows, the adapter-password window (from the tree's pop-up and
// from the menu), the K4 SSL certificates window (the tree switching to the TR-069 board) and the TR-069
// remote management window (the tree switching to its entity).
TEST_F(AcceptanceRun, ToolAndSettingsWindows) {
  std::string why;
  ASSERT_TRUE(net_.StartChannelMonitors(&why)) << why;
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    Step("main_frame", [&] { Picture("main_frame", frame_); });
    wxMenu* tools = frame_->GetToolsMenu();
    VisitCommand("network_interfaces", IsA<LocalInterfaces>, frame_->GetMenuBar()->GetMenu(2),
                 viewFrame::ID_MENUITEM_NETINTF);
    VisitCommand("bridge_table", IsA<BridgeTable>, tools, viewFrame::ID_MENUITEM_BRG_TABLE);
    VisitCommand("authentication_mode", IsA<PersistenceMode>, nullptr, viewFrame::ID_MENUITEM_AUTHMODE);
    // The event viewer: a check item; checked it shows the viewer, unchecked hides it.
    Visit(
        "event_viewer", IsA<Log>,
        [&] {
          tools->Check(static_cast<int>(viewFrame::ID_MENUITEM_LOGGER), true);
          Command(tools, viewFrame::ID_MENUITEM_LOGGER);
        },
        [&](wxWindow*) {
          tools->Check(static_cast<int>(viewFrame::ID_MENUITEM_LOGGER), false);
          Command(tools, viewFrame::ID_MENUITEM_LOGGER);
        });
    // Registration windows of the K7 path, then of the older path on the K3 adapter.
    const auto hide = [](wxWindow* w) { w->Close(false); };
    VisitCommand("register_k7", IsA<CHMRegisterMeasVyra>, tools, viewFrame::ID_MENUITEM_REGISTERMEAS, hide);
    VisitCommand("unregister_k7", IsA<CHMUnregisterMeasVyra>, tools, viewFrame::ID_MENUITEM_UNREGISTERMEAS, hide);
    // "View Measure...": with the K3 origin the frame's own viewer once the dialog closed; with the K7
    // origin the dialog's viewer.
    Step("view_measure_k3_viewer", [&] {
      CHMViewMeas* own = frame_->GetViewMeas();
      ASSERT_FALSE(own->IsShown());
      VisitCommand("view_measure", IsA<CHMViewMeasSelect>, tools, viewFrame::ID_MENUITEM_VIEWMEAS,
                   [&](wxWindow* w) { ChooseOrigin(w, "HVTK3A"); });
      ASSERT_TRUE(WaitFor("the older-path viewer shown", [&] { return own->IsShown(); }, 30s));
      Picture("view_measure_k3_viewer", own);
      own->Close();  // its close box hides it
      WaitFor("the older-path viewer hidden", [&] { return !own->IsShown(); }, 30s);
    });
    Step("view_measure_k7_viewer", [&] {
      const std::vector<wxWindow*> viewersBefore = Shown(IsA<wxPlotCtrlFrameBase>);
      VisitCommand("view_measure_k7", IsA<CHMViewMeasSelect>, tools, viewFrame::ID_MENUITEM_VIEWMEAS,
                   [&](wxWindow* w) { ChooseOrigin(w, "HVTK7A"); });
      wxWindow* viewer = nullptr;
      ASSERT_TRUE(WaitFor(
          "the dialog's viewer shown",
          [&] {
            for (wxWindow* w : Shown(IsA<wxPlotCtrlFrameBase>))
              if (std::find(viewersBefore.begin(), viewersBefore.end(), w) == viewersBefore.end()) viewer = w;
            return viewer != nullptr;
          },
          30s));
      Picture("view_measure_k7_viewer", viewer);
      viewer->Close(true);
    });
    // The diagnostics and tools windows, on the local adapter (selected in the tree).
    wxMenu* diag = frame_->GetDiagnosticsMenu();
    VisitCommand("read_memory_blocks", IsA<ReadMemBlocksWnd>, diag, viewFrame::ID_MENUITEM_READMEMBLOCKS);
    VisitCommand("test_hw", IsA<TestHWWnd>, diag, viewFrame::ID_MENUITEM_TESTHW);
    // The sniffer enabled on the local adapter for this host, then disabled.
    const auto sniffing = [&] {
      const auto active = net_.k7Monitor()->ActiveRegistrations();
      return std::any_of(active.begin(), active.end(), [](const simadapter::SimChannelMonitor::Active& a) {
        return a.sniffer && a.station == simnet::ProgramNetwork::Local() && a.peer == simnet::ProgramNetwork::HostMac();
      });
    };
    const auto sendToHost = [](wxWindow* w) {
      auto* host = dynamic_cast<wxTextCtrl*>(w->FindWindow(SnifferWnd::ID_TEXTCTRL_HLE));
      ASSERT_NE(host, nullptr);
      host->SetValue(MacText(simnet::ProgramNetwork::HostMac()));
      Click(dynamic_cast<wxButton*>(w->FindWindow(SnifferWnd::ID_BUTTON_OK)));
    };
    if (VisitCommand("sniffer_enable", IsA<SnifferWnd>, tools, viewFrame::ID_MENUITEM_TOOLS_SNIFFER_ENABLE, sendToHost))
      WaitFor("the sniffer enabled on the local adapter", sniffing);
    if (VisitCommand("sniffer_disable", IsA<SnifferWnd>, tools, viewFrame::ID_MENUITEM_TOOLS_SNIFFER_DISABLE,
                     sendToHost))
      WaitFor("the sniffer disabled on the local adapter", [&] { return !sniffing(); });
    VisitCommand("dsl_interference", IsA<DSLInterferenceWnd>, tools, viewFrame::ID_MENUITEM_TOOLS_DSL_INTERFERENCE);
    VisitCommand("traffic_generator", IsA<TrafficGenWnd>, tools, viewFrame::ID_MENUITEM_TRAFFIC_GEN);
    // The network tree's pop-up on the adapter: "Change Network..." opens the password window.
    Step("change_network_popup", [&] {
      wxMenu* popup = nullptr;
      frame_->SetPopupShowerForTesting([&](wxMenu* menu) { popup = menu; });
      wxTreeCtrl* tree = frame_->GetNetworksTree();
      SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, NodeOf(tree, MacText(simnet::ProgramNetwork::Local())));
      EXPECT_NE(popup, nullptr) << "no pop-up on the adapter";
      if (popup) VisitCommand("change_network", IsA<ChangeNPW>, popup, viewFrame::ID_POPMENUITEM_CHANGENET);
      frame_->SetPopupShowerForTesting(nullptr);
    });
    // The adapter password: the warning, then the password window.
    VisitCommand("change_adapter_password", IsA<ChangeNPW>, frame_->GetMenuBar()->GetMenu(1),
                 viewFrame::ID_MENUITEM_CHNET);
    SwitchTo(simnet::ProgramNetwork::K3());
    VisitCommand("register_k3", IsA<CHMRegisterMeas>, tools, viewFrame::ID_MENUITEM_REGISTERMEAS, hide);
    VisitCommand("unregister_k3", IsA<CHMUnregisterMeas>, tools, viewFrame::ID_MENUITEM_UNREGISTERMEAS, hide);
    // The K4 SSL certificates: bound without an item, enabled by the rules on the TR-069 board.
    SwitchTo(simnet::ProgramNetwork::TR069Board());
    VisitCommand("k4_ssl_certificates", IsA<HVTK4SSLManagementWnd>, nullptr, viewFrame::ID_MENUITEM_K4_SSL_CERT);
    // TR-069 remote management: bound without an item; the rules enable it off a fully usable adapter,
    // as on the board's TR-069 entity.
    SwitchTo(simnet::ProgramNetwork::TR069Entity());
    VisitCommand("tr069_remote_management", IsA<TR069CFGWnd>, nullptr, viewFrame::ID_MENUITEM_TR69);
  });
}

// Each diagnostics and tools window's main action run once on the simulated network, with nothing
// between the program and the simulated adapters, and its result checked where it shows: the sniffer
// enabled on the local adapter (and disabled again), the traffic generator's rate, the K3 adapter's core
// read into its dump files, the K7 adapter's core dump captured into its file. The waits in which
// nothing can answer are shortened through their seams: the traffic test's run (the simulated adapter
// counts the whole test's packets as it starts), the K7 adapter's preparation after the core-dump
// confirm, and the capture's collection once its pieces came.
class MainActions : public AcceptanceRun {
 protected:
  void SetUp() override {
    AcceptanceRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string why;
    ASSERT_TRUE(net_.StartChannelMonitors(&why)) << why;
    engine_app::CommandWaits::activate_coredump_ms = 0;
    engine_app::CommandWaits::coredump_capture_ms = 3000;
    TrafficGenWnd::SetTestWaitForTesting([](int) {});
  }
  void TearDown() override {
    TrafficGenWnd::SetTestWaitForTesting(nullptr);
    engine_app::CommandWaits::Reset();
    AcceptanceRun::TearDown();
  }

  // The sniffer registrations the K7 channel monitors hold for the station.
  size_t Sniffers(const simnet::Mac& station) {
    size_t n = 0;
    for (const auto& a : net_.k7Monitor()->ActiveRegistrations()) n += a.sniffer && a.station == station;
    return n;
  }
  // The boxes shown since `from`, as "caption: text".
  std::vector<std::string> BoxesSince(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < dialogs_.texts.size(); ++i)
      if (dialogs_.texts[i].find(": ") != std::string::npos) out.push_back(dialogs_.texts[i]);
    return out;
  }
  static size_t FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  }
};

TEST_F(MainActions, SnifferTrafficGeneratorAndCoreDumps) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    wxMenu* tools = frame_->GetToolsMenu();
    const simnet::Mac local = simnet::ProgramNetwork::Local();
    // The sniffer: "Enable..." with the host the dialog proposes, then "Disable...".
    for (bool enable : {true, false}) {
      const size_t boxes = dialogs_.texts.size();
      VisitCommand(enable ? "sniffer_enabled" : "sniffer_disabled", IsA<SnifferWnd>, tools,
                   enable ? viewFrame::ID_MENUITEM_TOOLS_SNIFFER_ENABLE : viewFrame::ID_MENUITEM_TOOLS_SNIFFER_DISABLE,
                   [](wxWindow* w) {
                     auto* host = dynamic_cast<wxTextCtrl*>(w->FindWindow(SnifferWnd::ID_TEXTCTRL_HLE));
                     EXPECT_TRUE(host && host->GetValue() == MacText(simnet::ProgramNetwork::HostMac()))
                         << "the dialog proposes " << (host ? host->GetValue().ToStdString() : "no host");
                     Click(dynamic_cast<wxButton*>(w->FindWindow(SnifferWnd::ID_BUTTON_OK)));
                   });
      EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{});
      WaitFor(enable ? "a sniffer enabled on the local adapter" : "the local adapter's sniffer disabled",
              [&] { return Sniffers(local) == (enable ? 1u : 0u); }, 10s);
    }
    // The traffic generator: a one-second test to the first peer the window offers.
    VisitCommand("traffic_generator_run", IsA<TrafficGenWnd>, tools, viewFrame::ID_MENUITEM_TRAFFIC_GEN, [&](wxWindow* w) {
      auto* duration = dynamic_cast<wxTextCtrl*>(w->FindWindow(TrafficGenWnd::ID_TEXTCTRL_TEST_DURATION));
      auto* peers = dynamic_cast<wxComboBox*>(w->FindWindow(TrafficGenWnd::ID_COMBOBOX_PEER_NODES));
      auto* result = dynamic_cast<wxStaticText*>(w->FindWindow(TrafficGenWnd::ID_STATICTEXT_RESULT));
      ASSERT_TRUE(duration && peers && result);
      ASSERT_GT(peers->GetCount(), 0u) << "no peer offered";
      settingstest::Type(duration, "1");
      const size_t boxes = dialogs_.texts.size();
      Click(dynamic_cast<wxButton*>(w->FindWindow(TrafficGenWnd::ID_BUTTON_START)));
      EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{});
      const std::string text = result->GetLabel().ToStdString();
      const std::string prefix = "Estimated throughput from " + MacText(local) + " to " + peers->GetValue().ToStdString() + " is ";
      EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
      const long mbps = text.size() > prefix.size() ? std::atol(text.c_str() + prefix.size()) : 0;
      EXPECT_GT(mbps, 0) << "the rate: " << text;
      EXPECT_LE(mbps, static_cast<long>(simnet::ProgramNetwork::kTrafficMbps)) << text;
      Picture("traffic_generator_result", w);
      Click(dynamic_cast<wxButton*>(w->FindWindow(TrafficGenWnd::ID_BUTTON_CANCEL)));
    });
    // Read Core on the K3 adapter: its memory and its registers, each in a file of its own.
    SwitchTo(simnet::ProgramNetwork::K3());
    Step("read_core_k3", [&] {
      const std::string dump = home_ + "/k3core.out";
      const size_t boxes = dialogs_.texts.size();
      dialogs_.files.push_back({dump, 0});
      // 1,032 memory reads in a row, each given up after five tries of 200 ms: on a loaded machine one
      // answer of the simulated adapter (in this process) can come later than that. Each try waits a
      // second here; the reads still go one by one, and a read that is never answered still fails.
      TL2Layer::SetTimeoutOverrideForTesting(1000);
      Command(frame_->GetDiagnosticsMenu(), viewFrame::ID_MENUITEM_READCORE);
      TL2Layer::SetTimeoutOverrideForTesting(-1);
      EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{"Coredump: Coredump file has been created successfully"});
      EXPECT_EQ(FileSize(dump), 1056768u) << dump;
      EXPECT_GT(FileSize(home_ + "/k3core.reg"), 0u) << "no register file beside the dump";
    });
    // Read Core on the K7 adapter: asked (Yes), prepared, and its dump captured on the host interface.
    SwitchTo(simnet::ProgramNetwork::K7());
    Step("read_core_k7_capture", [&] {
      const std::string capture = home_ + "/k7core.bin";
      const size_t boxes = dialogs_.texts.size();
      const size_t requests = net_.services().CoreDumpRequests();
      dialogs_.files.push_back({capture, 0});
      Command(frame_->GetDiagnosticsMenu(), viewFrame::ID_MENUITEM_READCORE);
      const std::vector<std::string> shown = BoxesSince(boxes);
      EXPECT_TRUE(!shown.empty() && shown.back() == "Coredump: Coredump file has been created successfully")
          << (shown.empty() ? "no box" : shown.back());
      EXPECT_EQ(net_.services().CoreDumpRequests(), requests + 1);
      EXPECT_EQ(FileSize(capture), 524288u + 100u * simnet::ProgramNetwork::kDumpPieces) << capture;
    });
  });
}

// The device actions of the try-out network, each run as a user runs it and its result checked where
// it shows: the K3 adapter's device log read into its file ("Read Logs..."), a station authorised with
// the device password the README gives ("Authorize"), the K3 adapter renamed (the tree and the name
// field show the new name once the adapter restarted) and upgraded with the try-out package, keeping
// its settings (the adapter received the package's files, its parameter configuration carrying the new
// name), then the local K7 adapter with the K7 package; the K7 package loaded into the parameter
// windows and saved as a package of the user's; and Remote Management on a TR-069 board's power-line
// side, which names the entity to select.
TEST_F(MainActions, ReadLogsAuthorizeRenameAndUpgradeOnTheTryOutNetwork) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    const simnet::Mac k3 = simnet::ProgramNetwork::K3();
    const auto status = [&] { return frame_->GetStatusBar()->GetStatusText(0).ToStdString(); };
    // "Authorize" on the local adapter: the version-1 adapter's device password is a station's of the
    // network; a password of no station gets no response.
    Step("authorize", [&] {
      const size_t boxes = dialogs_.texts.size();
      dialogs_.entries.push_back(simnet::ProgramNetwork::kVersion1Password);
      Command(frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE);
      EXPECT_EQ(status(), "Authorization Complete");
      dialogs_.entries.push_back("No-Station-Has-This-Key");
      Command(frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_TOOLS_AUTHORIZE);
      EXPECT_EQ(status(), "No Response");
      EXPECT_EQ(BoxesSince(boxes), (std::vector<std::string>{": Authorization Complete", ": No Response"}));
      EXPECT_EQ(net_.services().State(simnet::ProgramNetwork::Local()).authorize_requests.size(), 2u);
    });
    SwitchTo(k3);
    Step("read_logs_k3", [&] {
      const std::string log = home_ + "/k3.log";
      const size_t boxes = dialogs_.texts.size();
      dialogs_.files.push_back({log, 0});
      Command(frame_->GetDiagnosticsMenu(), viewFrame::ID_MENUITEM_READLOGS);
      EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{"Information: Log file created"});
      std::ifstream in(log);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str().rfind("------------ GENERAL ------------\n Number of boots           27\n", 0), 0u) << text.str();
    });
    const std::string name = "Cellar";  // the tree shows ten characters of a name
    Step("rename the K3 adapter", [&] {
      const size_t boxes = dialogs_.texts.size();
      const size_t restarts = net_.restarts().Restarts(k3);
      dialogs_.entries.push_back(name);
      Command(frame_->GetMenuBar()->GetMenu(1), viewFrame::ID_MENUITEM_CHANGEHFID);
      EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{});
      EXPECT_EQ(net_.restarts().Restarts(k3), restarts + 1) << "the rename's restart";
      wxTreeCtrl* tree = frame_->GetNetworksTree();
      std::string shown;
      WaitFor("the tree and the name field showing the new name", [&] {
        const wxTreeItemId node = NodeOf(tree, MacText(k3));
        shown = (node.IsOk() ? tree->GetItemText(node).ToStdString() : "no node") + " | " +
                frame_->GetNicknameCtrl()->GetValue().ToStdString();
        return shown == MacText(k3) + "/" + name + " | " + name;
      });
      EXPECT_EQ(shown, MacText(k3) + "/" + name + " | " + name) << "the tree's label | the name field";
      Picture("renamed_k3", frame_);
    });
    Step("upgrade the K3 adapter, keeping its settings", [&] {
      const size_t boxes = dialogs_.texts.size();
      dialogs_.files.push_back({std::string(CORVANTA_TRYOUT_PACKAGES) + "/tryout-k3.tvk", 0});
      Command(frame_->GetMenuBar()->GetMenu(0), viewFrame::ID_MENUITEM_UPG);
      const std::vector<std::string> shown = BoxesSince(boxes);
      ASSERT_EQ(shown.size(), 2u) << (shown.empty() ? "no box" : shown.back());
      EXPECT_EQ(shown[0].rfind("tvk: tryout-k3: Do you want to maintain your current settings", 0), 0u) << shown[0];
      EXPECT_EQ(shown[1], "Upgrade: Files downloaded successfully.\nWould you like to restart the adapter?");
      EXPECT_EQ(status(), "Operation done");
      // The flash invalidation first (a firmware image of 100 zero bytes), then the package's members:
      // the parameter configuration, the microcode and, last, the firmware.
      std::vector<std::string> targets;
      std::vector<size_t> sizes;
      bool named = false;
      for (const simadapter::UpgradeExchange::File& f : net_.upgrade().Files()) {
        targets.push_back(f.target);
        sizes.push_back(f.bytes.size());
        if (f.target.rfind("paramconfig", 0) == 0)
          named = std::search(f.bytes.begin(), f.bytes.end(), name.begin(), name.end()) != f.bytes.end();
      }
      EXPECT_EQ(targets, (std::vector<std::string>{"binimage", "paramconfig00", "microcode", "binimage"}));
      EXPECT_EQ(sizes, (std::vector<size_t>{100, 4096, 2000, 6000}));
      EXPECT_TRUE(named) << "the parameter configuration sent keeps the adapter's name";
    });
    Step("logged in again after the upgrade's restart", [&] { ASSERT_TRUE(WaitLoggedIn(k3)); });
    // The K7 package on the local adapter (an HVTK7A of release A1, its standby fix in place): no
    // question but whether to keep the settings.
    SwitchTo(simnet::ProgramNetwork::Local());
    Step("upgrade the local K7 adapter", [&] {
      const size_t boxes = dialogs_.texts.size(), files = net_.upgrade().Files().size();
      dialogs_.files.push_back({std::string(CORVANTA_TRYOUT_PACKAGES) + "/tryout-k7.tvk", 0});
      Command(frame_->GetMenuBar()->GetMenu(0), viewFrame::ID_MENUITEM_UPG);
      const std::vector<std::string> shown = BoxesSince(boxes);
      ASSERT_EQ(shown.size(), 2u) << (shown.empty() ? "no box" : shown.back());
      EXPECT_EQ(shown[1], "Upgrade: Files downloaded successfully.\nWould you like to restart the adapter?");
      EXPECT_EQ(status(), "Operation done");
      EXPECT_EQ(net_.upgrade().Files().size(), files + 4) << "the invalidation and the package's three files";
    });
    // The K7 package's parameters loaded into the parameter windows and saved to a package of the user's.
    Step("load from and save to a TVK package", [&] {
      const size_t boxes = dialogs_.texts.size();
      const std::string saved = home_ + "/saved.tvk";
      dialogs_.files.push_back({std::string(CORVANTA_TRYOUT_PACKAGES) + "/tryout-k7.tvk", 0});
      Command(frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_LOADFROMTVK);
      EXPECT_TRUE(frame_->GetContainer().IsInit() && frame_->GetContainer().IsFlashSVNRevisionSupported());
      EXPECT_EQ(frame_->GetContainer().GetFlashChannel(), PARAM_CHANNEL_K7);
      dialogs_.files.push_back({saved, 0});
      Command(frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_SAVETOTVK);
      EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{});
      EXPECT_GT(FileSize(saved), 3096u) << "the saved package holds the parameter configuration";
    });
    // Remote Management on the TR-069 board's power-line side: the refusal names its entity.
    SwitchTo(simnet::ProgramNetwork::TR069Board());
    VisitCommand("remote_management_on_the_board", IsA<TR069CFGWnd>, nullptr, viewFrame::ID_MENUITEM_TR69,
                 [&](wxWindow* w) {
                   const size_t boxes = dialogs_.texts.size();
                   Click(dynamic_cast<wxButton*>(w->FindWindow(TR069CFGWnd::ID_BUTTON6)));
                   const std::vector<std::string> shown = BoxesSince(boxes);
                   ASSERT_EQ(shown.size(), 1u);
                   EXPECT_NE(shown[0].find("select this board's entity, " + MacText(simnet::ProgramNetwork::TR069Entity()) +
                                           "(tr69c), in the network tree"),
                             std::string::npos)
                       << shown[0];
                   CloseWindow(w);
                 });
  });
}

// What the simulated adapters hold as they start, read from their flash: names of printable text, and
// the values the parameter windows show within the limits they give (EN50561-1 dynamic notches, the
// overheat edges, the K7 neighbour-network threshold, the TR-069 entity's addresses).
TEST(TryOutNetwork, AdaptersHoldPlausibleValuesWithinTheWindowsLimits) {
  REQUIRE_PRIVATE_NETNS();
  simnet::ProgramNetwork net;
  std::string why;
  ASSERT_TRUE(net.Start("fv", &why)) << why;
  struct Station {
    simnet::Mac mac;
    t_param_channel channel;
    uint32_t revision;
  };
  const uint32_t entityRevision = ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K4_TR069);
  const Station stations[] = {
      {simnet::ProgramNetwork::Local(), PARAM_CHANNEL_K7, simnet::ProgramNetwork::kK7Revision},
      {simnet::ProgramNetwork::K3(), PARAM_CHANNEL_K3, simnet::ProgramNetwork::kK3Revision},
      {simnet::ProgramNetwork::K7(), PARAM_CHANNEL_K7, simnet::ProgramNetwork::kK7Revision},
      {simnet::ProgramNetwork::TR069Board(), PARAM_CHANNEL_K3, simnet::ProgramNetwork::kK3Revision},
      {simnet::ProgramNetwork::TR069Entity(), PARAM_CHANNEL_K4_TR069, entityRevision},
      {simnet::ProgramNetwork::Version1(), PARAM_CHANNEL_K3, simnet::ProgramNetwork::kK3Revision},
  };
  const auto stored = [&](const Station& s, t_param p, simadapter::Bytes* raw) {
    t_ParamDescriptorAttributes d;
    return ParamDescriptorLibGetParamAttribs(s.channel, p, s.revision, d) &&
           net.devices().Stored(s.mac, static_cast<uint16_t>(d.flashIndex), raw);
  };
  // The limits each window gives beside the field, by family (lowest, highest item).
  struct Limit {
    t_param param;
    t_param_channel channel;
    uint32_t low, high;
  };
  const Limit limits[] = {
      {dynamic_notches_amap_num_steps, PARAM_CHANNEL_K7, 0, 254},
      {dynamic_notches_amap_num_steps, PARAM_CHANNEL_K3, 0, 15},
      {dynamic_notches_amap_inter_step_time, PARAM_CHANNEL_K7, 1, 25},
      {dynamic_notches_amap_inter_step_time, PARAM_CHANNEL_K3, 1, 25},
      {dynamic_notches_amap_attenuation, PARAM_CHANNEL_K7, 0, 63},
      {dynamic_notches_amap_attenuation, PARAM_CHANNEL_K3, 0, 15},  // shown doubled: 0-30 dB
      {dynamic_notches_filter_input_factor, PARAM_CHANNEL_K7, 1, 100},
      {dynamic_notches_filter_input_factor, PARAM_CHANNEL_K3, 0, 128},
      {dynamic_notches_num_disabled_carriers, PARAM_CHANNEL_K7, 0, 12},
      {dynamic_notches_num_disabled_carriers, PARAM_CHANNEL_K3, 0, 12},
      {igmpsnoop_robustness_variable, PARAM_CHANNEL_K7, 1, 7},
      {igmpsnoop_robustness_variable, PARAM_CHANNEL_K3, 1, 7},
      {nni_sinr_thr, PARAM_CHANNEL_K7, 1, 63},
      {max_eth_frame_len_eth0, PARAM_CHANNEL_K7, 1518, 9216},
      {ip_interface_subnetmask, PARAM_CHANNEL_K4_TR069, 0xFF000000u, 0xFFFFFFFCu},
  };
  for (const Station& s : stations) {
    SCOPED_TRACE(MacText(s.mac));
    for (t_param p : {statinfo_user_sta_hfid, statinfo_manufacturer_sta_hfid, statinfo_user_avln_hfid,
                      statinfo_manufacturer_avln_hfid}) {
      simadapter::Bytes raw;
      ASSERT_TRUE(stored(s, p, &raw)) << p;
      const auto end = std::find(raw.begin(), raw.end(), 0);
      EXPECT_NE(end, raw.begin()) << "an empty name, parameter " << p;
      EXPECT_TRUE(std::all_of(raw.begin(), end, [](uint8_t c) { return c >= 0x20 && c < 0x7F; }))
          << "not printable text, parameter " << p << ": " << std::string(raw.begin(), end);
      EXPECT_TRUE(std::all_of(end, raw.end(), [](uint8_t c) { return c == 0; })) << "bytes after the name, parameter " << p;
    }
    for (const Limit& l : limits) {
      simadapter::Bytes raw;
      if (l.channel != s.channel || !stored(s, l.param, &raw)) continue;
      t_ParamDescriptorAttributes d;
      ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(s.channel, l.param, s.revision, d));
      uint32_t v = 0;
      for (size_t b = 0; b < static_cast<size_t>(d.elementSize) && b < raw.size(); ++b) v |= uint32_t(raw[b]) << (8 * b);
      EXPECT_TRUE(v >= l.low && v <= l.high) << "parameter " << l.param << " holds " << v << ", limits " << l.low << "-"
                                             << l.high;
    }
  }
  net.Stop();
}

// The try-out network's adapters behave as real ones do, as the README tells: every restart counts the
// uptime again from its end, the one that Read Core's core-dump request makes a K7 adapter do too; and
// the PHY rates the "Speed Rates" page shows move a little from one answer to the next.
TEST(TryOutNetwork, EveryRestartCountsTheUptimeAgainAndThePhyRatesMove) {
  REQUIRE_PRIVATE_NETNS();
  simnet::ProgramNetwork net;
  std::string why;
  ASSERT_TRUE(net.Start("fr", &why)) << why;
  constexpr uint16_t kStationInfo = 0xA04C, kNwStats = 0xA02C, kMadeOld = 0xA0F0;
  // A test request that makes the station a day old, so that a counted-again uptime shows.
  net.sim().SetHandler(kMadeOld, [](simadapter::Station& st, const simadapter::Request&, simadapter::Reply& reply) {
    st.started -= std::chrono::hours(24);
    reply.payload = {0};
    return true;
  });
  uint8_t id = 0;
  // One version-2 request from the PC's interface: the answer's payload, false without an answer.
  const auto ask = [&](const simnet::Mac& station, uint16_t type, simadapter::Bytes* payload) {
    const simadapter::Bytes frame =
        simadapter::BuildRequestFrame(station, simnet::ProgramNetwork::HostMac(), 2, type, ++id, {}, "");
    const auto out = net.sim().ProcessFrame(frame.data(), frame.size());
    simadapter::FrameHeader h;
    if (out.size() != 1 || !simadapter::ParseFrameHeader(out[0].frame.data(), out[0].frame.size(), &h)) return false;
    payload->assign(out[0].frame.begin() + static_cast<std::ptrdiff_t>(h.body_offset) + 1, out[0].frame.end());
    return true;
  };
  // The uptime of the station information (six words and no identifier pairs before it); ~0u while the
  // station is silent.
  const auto uptime = [&](const simnet::Mac& station) {
    simadapter::Bytes p;
    if (!ask(station, kStationInfo, &p) || p.size() < 29) return ~0u;
    return uint32_t(p[25]) | uint32_t(p[26]) << 8 | uint32_t(p[27]) << 16 | uint32_t(p[28]) << 24;
  };
  const struct {
    const char* what;
    simnet::Mac station;
    uint16_t request;
  } restarts[] = {
      {"Restart", simnet::ProgramNetwork::K3(), simadapter::SimRestarts::kRestart},
      {"Factory Reset", simnet::ProgramNetwork::TR069Board(), simadapter::SimRestarts::kFactoryReset},
      {"Read Core on a K7 adapter", simnet::ProgramNetwork::K7(), simadapter::SimStationServices::kStaCoredump},
  };
  for (const auto& r : restarts) {
    SCOPED_TRACE(r.what);
    simadapter::Bytes p;
    ASSERT_TRUE(ask(r.station, kMadeOld, &p));
    ASSERT_GE(uptime(r.station), 86400u);
    ASSERT_TRUE(ask(r.station, r.request, &p)) << "the request was not confirmed";
    uint32_t after = ~0u;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((after = uptime(r.station)) == ~0u && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(after, ~0u) << "waited for the station to answer again";
    EXPECT_LT(after, 60u) << "the uptime goes on from before the restart";
  }

  // Two answers of the local adapter about its peers: each peer's rate words keep their fields, lie
  // within a few units of a sound link's, and some move.
  simadapter::Bytes first, second;
  ASSERT_TRUE(ask(simnet::ProgramNetwork::Local(), kNwStats, &first));
  ASSERT_TRUE(ask(simnet::ProgramNetwork::Local(), kNwStats, &second));
  ASSERT_FALSE(first.empty());
  ASSERT_GE(first.size(), 1u + 10u * first[0]);
  ASSERT_GE(second.size(), 1u + 10u * first[0]);
  constexpr int kFewUnits = 8;
  size_t moved = 0;
  for (size_t peer = 0; peer < first[0]; ++peer)
    for (size_t word = 0; word < 2; ++word) {
      const size_t at = 1 + 10 * peer + 6 + 2 * word;
      const uint16_t base = word == 0 ? simadapter::EngineNetwork::kTxWord : simadapter::EngineNetwork::kRxWord;
      for (const simadapter::Bytes* answer : {&first, &second}) {
        const uint16_t w = static_cast<uint16_t>((*answer)[at] | (*answer)[at + 1] << 8);
        EXPECT_EQ(w & ~0x7FF, base & ~0x7FF) << "peer " << peer;
        EXPECT_LE(std::abs((w & 0x7FF) - (base & 0x7FF)), kFewUnits) << "peer " << peer;
      }
      moved += first[at] != second[at] || first[at + 1] != second[at + 1];
    }
  EXPECT_GT(moved, 0u) << "no rate moved between two answers";
  net.Stop();
}

// A parameter saved to an adapter and read back from it: the local adapter's parameters loaded, the
// IGMP robustness typed and confirmed, "Save to > Adaptor", then loaded again; the window shows the
// value saved and the adapter's flash holds it.
TEST_F(AcceptanceRun, AParameterSavedToTheAdapterAndReadBack) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    const simnet::Mac local = simnet::ProgramNetwork::Local();
    wxMenu* custom = frame_->GetCustomisationMenu();
    LoadFromAdapter(local);
    VisitCommand("igmp_edited", IsA<IGMPWnd>, custom, viewFrame::ID_MENUITEM_IGMP, [](wxWindow* w) {
      auto* igmp = static_cast<IGMPWnd*>(w);
      EXPECT_NE(igmp->GetRobustness()->GetValue(), "7") << "the value to save is the one held already";
      settingstest::Type(igmp->GetRobustness(), "7");
      Click(igmp->GetOkButton());
    });
    Step("save to the adapter", [&] {
      const size_t boxes = dialogs_.texts.size(), restarts = net_.restarts().Restarts(local);
      Command(frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_SAVETOADAPTOR);
      for (size_t i = boxes; i < dialogs_.texts.size(); ++i) ADD_FAILURE() << "shown: " << dialogs_.texts[i];
      EXPECT_EQ(net_.restarts().Restarts(local), restarts + 1) << "the save's restart";
      t_ParamDescriptorAttributes d;
      ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, igmpsnoop_robustness_variable,
                                                    simnet::ProgramNetwork::kK7Revision, d));
      simadapter::Bytes raw;
      ASSERT_TRUE(net_.devices().Stored(local, static_cast<uint16_t>(d.flashIndex), &raw));
      ASSERT_FALSE(raw.empty());
      EXPECT_EQ(raw[0], 7u) << "the adapter's flash";
    });
    // The program logs in to the restarted adapter again.
    Step("logged in again after the restart", [&] { ASSERT_TRUE(WaitLoggedIn(local)); });
    LoadFromAdapter(local);
    VisitCommand("igmp_read_back", IsA<IGMPWnd>, custom, viewFrame::ID_MENUITEM_IGMP, [](wxWindow* w) {
      auto* igmp = static_cast<IGMPWnd*>(w);
      EXPECT_EQ(igmp->GetRobustness()->GetValue(), "7");
      CloseWindow(w);
    });
  });
}

// Under a real window manager, the boxes of a modal tool window belong to that window: the question of
// Remote Management after an edit and "Save to" > "Adaptor" (answered Yes: the entity restarts) and the
// K7 amplitude map's box after "Load Preset..." with "SISO EN50561-1" are shown on the screen, each on
// top of the window the user is in (the manager raises the window a box belongs to with it), answered
// with Return as a user does, and afterwards that window still stands above the disabled main frame. So
// do a saved-measurement viewer's boxes and its "Scanning file..." busy window. A click with the pointer
// on a visible part of a window a modal one disabled (the main frame; the amplitude map beneath its
// preset and ramp dialogs) leaves every modal window above it. A picture of the whole screen after each
// box and each click is kept. Skipped when the window manager is not installed.
class UnderAWindowManager : public AcceptanceRun {
 protected:
  void SetUp() override {
    if (!testsupport::WindowManager::Installed())
      GTEST_SKIP() << "no window manager: " << testsupport::kWindowManagerProgram << " is not installed";
    std::string why;
    ASSERT_TRUE(wm_.Start(&why)) << why;
    AcceptanceRun::SetUp();
  }
  void TearDown() override {
    AcceptanceRun::TearDown();
    wm_.Stop();
  }

  // The place of the window titled `title` in the stack, bottom first (a box: a dialog of the
  // toolkit's); -1 when it is not there.
  static int Level(const std::vector<testsupport::ManagedWindow>& stack, const std::string& title, bool box = false) {
    for (size_t i = 0; i < stack.size(); ++i)
      if (stack[i].title == title && stack[i].dialog == box) return static_cast<int>(i);
    return -1;
  }
  std::string FrameTitle() const { return frame_->GetTitle().ToStdString(wxConvUTF8); }

  // The main frame fills the screen, as many users keep it: the windows centred on it leave parts of it
  // to click on.
  void Maximise() {
    Step("the main frame maximised", [&] {
      frame_->Maximize();
      WaitFor("the main frame maximised", [&] {
        return frame_->IsMaximized() && frame_->GetSize().x >= wxGetClientDisplayRect().width - 20;
      });
    });
  }

  // Runs `trigger`, in which a box whose text begins with `box` comes on the screen: once the window
  // manager has it on top and has given it the input focus, it is answered with Return (its default
  // button). While it shows, it must belong to the window titled `userIn` and stand above it, and that
  // window above the main frame. With `clickOn`, the box on top is first left for a click with the
  // pointer, as a user's, on a visible part of the window of that title (one the box disables): the box
  // must come back on top with the input focus, above `userIn`, before it is answered.
  void AnswerOnScreen(const std::string& box, const std::string& userIn, const std::function<void()>& trigger,
                      const std::string& clickOn = std::string()) {
    dialogs_.shownForReal = {box};
    bool seen = false, gaveUp = false, clicked = clickOn.empty();
    std::vector<testsupport::ManagedWindow> stack, afterClick;
    Clock::time_point shown{};
    wxTimer answerer;
    answerer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      wxMessageDialogBase* dialog = dialogs_.onScreen;
      if (!dialog || gaveUp) return;
      const Clock::time_point now = Clock::now();
      if (shown == Clock::time_point{}) shown = now;
      const std::vector<testsupport::ManagedWindow> stacked = testsupport::StackingOrder();
      if (!seen) {
        const int at = Level(stacked, dialog->GetCaption().ToStdString(wxConvUTF8), true);
        if (at >= 0 && at + 1 == static_cast<int>(stacked.size()) && testsupport::HasInputFocus(stacked[at].id)) {
          if (!clicked) {
            clicked = true;
            const int target = Level(stacked, clickOn);
            std::string why;
            if (target < 0 || !testsupport::ClickOnVisiblePart(stacked[target].id, &why))
              ADD_FAILURE() << "no click on \"" << clickOn << "\" while the box showed: " << why << " "
                            << testsupport::StackingText(stacked);
            afterClick = testsupport::StackingOrder();
            return;
          }
          seen = true;
          stack = stacked;
          wxUIActionSimulator().Char(WXK_RETURN);
          return;
        }
      }
      if (now - shown > 60s || now >= testsupport::CaseDeadline()) {
        // The box is taken off the screen so that the case goes on.
        ADD_FAILURE() << "the box \"" << box << "\" "
                      << (seen ? "stayed after Return"
                               : clickOn.empty() ? "never stood on top with the input focus"
                                                 : "never stood on top with the input focus again after a click on \"" +
                                                       clickOn + "\" (right after it: " +
                                                       testsupport::StackingText(afterClick) + ")")
                      << ": " << testsupport::StackingText(stacked);
        gaveUp = true;
        // The toolkit's own box runs a loop of the toolkit's: a response ends it.
        if (!testsupport::RespondToToolkitDialog(dialog, testsupport::kToolkitResponseOk)) dialog->Show(false);
      }
    });
    answerer.Start(20);
    trigger();
    answerer.Stop();
    dialogs_.shownForReal.clear();
    ASSERT_TRUE(seen) << "the box \"" << box << "\" was not answered on the screen";
    // The box is the top of the stack.
    const int userAt = Level(stack, userIn), frameAt = Level(stack, FrameTitle());
    ASSERT_GE(userAt, 0) << "no window \"" << userIn << "\": " << testsupport::StackingText(stack);
    EXPECT_EQ(stack.back().transientFor, stack[userAt].id)
        << "the box belongs to another window than \"" << userIn << "\": " << testsupport::StackingText(stack);
    EXPECT_LT(frameAt, userAt) << "while the box showed: " << testsupport::StackingText(stack);
  }

  // Waits until the window titled `userIn` stands above the main frame once no box shows any more, then
  // keeps a picture of the whole screen.
  void ExpectAboveTheFrame(const std::string& userIn, wxWindow* window, const std::string& picture) {
    std::vector<testsupport::ManagedWindow> stack;
    WaitFor("\"" + userIn + "\" above the main frame with no box left", [&] {
      stack = testsupport::StackingOrder();
      const int userAt = Level(stack, userIn), frameAt = Level(stack, FrameTitle());
      return userAt >= 0 && frameAt < userAt &&
             std::none_of(stack.begin(), stack.end(), [](const auto& w) { return w.dialog; });
    }, 10s);
    EXPECT_LT(Level(stack, FrameTitle()), Level(stack, userIn)) << testsupport::StackingText(stack);
    const std::string name = "acceptance_" + picture;
    const wxImage shot = testsupport::WaitForPicture(window, name, [] { return ScreenImage(); });
    testsupport::SavePicture(shot, std::string(CORVANTA_ARTEFACT_DIR) + "/" + name + ".png");
  }

  // A step: a click with the pointer, as a user's, on a visible part of the window titled `on`; once the
  // window manager has handled it, the windows titled `above` still stand above it in that order, the
  // last on top of all. A picture of the whole screen is kept.
  void ClickAndExpectAbove(const std::string& on, const std::vector<std::string>& above, wxWindow* window,
                           const std::string& picture) {
    Step("a click on \"" + on + "\" (" + picture + ")", [&] {
      std::vector<testsupport::ManagedWindow> stack = testsupport::StackingOrder();
      const int at = Level(stack, on);
      ASSERT_GE(at, 0) << "no window \"" << on << "\": " << testsupport::StackingText(stack);
      std::string why;
      ASSERT_TRUE(testsupport::ClickOnVisiblePart(stack[at].id, &why))
          << why << ": " << testsupport::StackingText(stack);
      stack = testsupport::StackingOrder();
      int below = Level(stack, on);
      for (const std::string& title : above) {
        const int level = Level(stack, title);
        EXPECT_GT(level, below) << "\"" << title << "\" hidden after the click: " << testsupport::StackingText(stack);
        below = std::max(below, level);
      }
      EXPECT_EQ(below + 1, static_cast<int>(stack.size())) << "not on top: " << testsupport::StackingText(stack);
      // The input focus goes to the modal window on top, not to the disabled one clicked.
      EXPECT_TRUE(testsupport::HasInputFocus(stack.back().id)) << "the input focus lies elsewhere than in \""
                                                               << stack.back().title << "\"";
      const std::string name = "acceptance_" + picture;
      const wxImage shot = testsupport::WaitForPicture(window, name, [] { return ScreenImage(); });
      testsupport::SavePicture(shot, std::string(CORVANTA_ARTEFACT_DIR) + "/" + name + ".png");
    });
  }

  static wxImage ScreenImage() {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    if (!testsupport::ScreenPixels(&width, &height, &rgb)) return wxImage();
    wxImage image(width, height, false);
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    return image;
  }

  testsupport::WindowManager wm_;
};

TEST_F(UnderAWindowManager, BoxesOfAModalWindowKeepItAboveTheMainFrame) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    Maximise();
    LoadFromAdapter(simnet::ProgramNetwork::Local());
    const std::string amapTitle = "Amplitude Map K7 family";
    VisitCommand("wm_amap_k7", IsA<AMAPK7Wnd>, frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_AMAPK7,
                 [&](wxWindow* amap) {
                   AnswerOnScreen("The linearity table of this preset is not known for this adapter", amapTitle, [&] {
                     Visit("wm_amap_k7_preset", IsA<SelectDefaultAMAPK7Wnd>,
                           [&] { SendMenu(amap, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET); },
                           [](wxWindow* dialog) {
                             auto* presets = dynamic_cast<wxRadioBox*>(
                                 dialog->FindWindow(SelectDefaultAMAPK7Wnd::ID_RADIOBOX_AMAP));
                             ASSERT_NE(presets, nullptr);
                             presets->SetSelection(presets->FindString("SISO EN50561-1"));
                             wxCommandEvent pick(wxEVT_RADIOBOX, presets->GetId());
                             pick.SetInt(presets->GetSelection());
                             pick.SetEventObject(presets);
                             presets->ProcessWindowEvent(pick);
                             Click(dynamic_cast<wxButton*>(dialog->FindWindow(SelectDefaultAMAPK7Wnd::ID_BUTTON_OK)));
                           });
                   });
                   ExpectAboveTheFrame(amapTitle, amap, "wm_amap_k7_after_preset_box");
                   // The dialogs the map opens stay above it, and above the main frame; so does the map.
                   const std::string rampTitle = "Ramp PSD HVTK7A/HVTK7B", presetTitle = "Select Preset Amplitude Map";
                   Visit("wm_amap_k7_ramp", IsA<RampPSDK7Wnd>, [&] { SendMenu(amap, AMAPK7Wnd::ID_MENUITEM_RAMP_PSD); },
                         [&](wxWindow* ramp) {
                           ClickAndExpectAbove(amapTitle, {rampTitle}, ramp, "wm_amap_k7_ramp_map_clicked");
                           ClickAndExpectAbove(FrameTitle(), {amapTitle, rampTitle}, ramp,
                                               "wm_amap_k7_ramp_frame_clicked");
                           CloseWindow(ramp);
                         });
                   Visit("wm_amap_k7_preset_again", IsA<SelectDefaultAMAPK7Wnd>,
                         [&] { SendMenu(amap, AMAPK7Wnd::ID_MENUITEM_LOAD_PRESET); },
                         [&](wxWindow* preset) {
                           ClickAndExpectAbove(amapTitle, {presetTitle}, preset, "wm_amap_k7_preset_map_clicked");
                           CloseWindow(preset);
                         });
                   ClickAndExpectAbove(FrameTitle(), {amapTitle}, amap, "wm_amap_k7_frame_clicked");
                   CloseWindow(amap);
                 });
  });
}

// The same for the windows of the diagnostics, of the settings and of Remote Management: a case of its
// own, so that on a loaded machine each has the whole of its case's time.
TEST_F(UnderAWindowManager, ToolWindowsAndTheirBoxesStayAboveTheMainFrame) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    Maximise();
    LoadFromAdapter(simnet::ProgramNetwork::Local());
    // Windows of the diagnostics and of the settings: a click on the main frame leaves each above it.
    struct Launcher {
      const char* name;
      wxMenu* menu;
      long id;
      WindowTest test;
    };
    const Launcher launchers[] = {
        {"wm_traffic_generator", frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_TRAFFIC_GEN, IsA<TrafficGenWnd>},
        {"wm_qos", frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_QOSCUSTOM, IsA<QosCustomWnd>},
        {"wm_igmp", frame_->GetCustomisationMenu(), viewFrame::ID_MENUITEM_IGMP, IsA<IGMPWnd>},
    };
    for (const Launcher& l : launchers)
      VisitCommand(l.name, l.test, l.menu, l.id, [&](wxWindow* w) {
        const std::string title = static_cast<wxTopLevelWindow*>(w)->GetTitle().ToStdString(wxConvUTF8);
        ClickAndExpectAbove(FrameTitle(), {title}, w, std::string(l.name) + "_frame_clicked");
        CloseWindow(w);
      });
    SwitchTo(simnet::ProgramNetwork::TR069Entity());
    const std::string remoteTitle = "Remote Management";
    VisitCommand("wm_remote_management", IsA<TR069CFGWnd>, nullptr, viewFrame::ID_MENUITEM_TR69, [&](wxWindow* w) {
      auto* remote = static_cast<TR069CFGWnd*>(w);
      Click(remote->Button(TR069CFGWnd::ID_BUTTON6));
      ASSERT_EQ(remote->LoadedSource(), TR069CFGWnd::SOURCE_ADAPTOR);
      // An edited value: the URL, selected and typed.
      wxGrid* server = remote->Grid(TR069CFGWnd::GRID_MGMTSERVER);
      server->SetGridCursor(0, 1);
      server->SetCellValue(0, 1, "http://acs.example:7547/");
      const size_t restarts = net_.restarts().Restarts(simnet::ProgramNetwork::TR069Entity());
      AnswerOnScreen("New settings will take effect after restart the adapter.", remoteTitle,
                     [&] { Click(remote->Button(TR069CFGWnd::ID_BUTTON7)); });
      EXPECT_EQ(net_.restarts().Restarts(simnet::ProgramNetwork::TR069Entity()), restarts + 1) << "Yes restarts it";
      ExpectAboveTheFrame(remoteTitle, w, "wm_remote_management_after_question");
      ClickAndExpectAbove(FrameTitle(), {remoteTitle}, w, "wm_remote_management_frame_clicked");
      CloseWindow(w);
    });
  });
}

// A saved-measurement viewer's boxes and busy window belong to the viewer, and stay above the main frame
// they disable: a case of its own, so that on a loaded machine the windows of the case above have the
// whole of their case's time.
TEST_F(UnderAWindowManager, AViewersBoxesStayAboveTheMainFrameTheyDisable) {
  RunProgram([&] {
    Maximise();
    // A saved-measurement viewer: the box of a file it cannot read, the busy window of a long sequence
    // file's scan and the box that says it holds no remote MAC belong to the viewer.
    Step("wm_viewer", [&] {
      const std::vector<wxWindow*> before = Shown(IsA<wxPlotCtrlFrameBase>);
      VisitCommand("wm_view_measure", IsA<CHMViewMeasSelect>, frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_VIEWMEAS,
                   [](wxWindow* w) { ChooseOrigin(w, "HVTK7A"); });
      wxWindow* viewer = nullptr;
      ASSERT_TRUE(WaitFor("the saved-measurement viewer shown", [&] {
        for (wxWindow* w : Shown(IsA<wxPlotCtrlFrameBase>))
          if (std::find(before.begin(), before.end(), w) == before.end()) viewer = w;
        return viewer != nullptr;
      }));
      const std::string viewerTitle = static_cast<wxTopLevelWindow*>(viewer)->GetTitle().ToStdString(wxConvUTF8);
      const std::string unreadable = home_ + "/unreadable.csv", noMac = home_ + "/no_remote_mac.seq";
      std::ofstream(unreadable) << "not a measurement\n";
      {
        // Long enough to be scanned under the busy window, and without any record.
        std::ofstream out(noMac);
        const std::string line(63, '#');
        for (uint64_t written = 0; written <= measMACFilter::kLongScanBytes; written += line.size() + 1)
          out << line << '\n';
      }
      dialogs_.files.push_back({unreadable, vyra_view::kFilterCsv});
      AnswerOnScreen("Measure file is corrupted", viewerTitle, [&] { SendMenu(viewer, ID_VIEWER_LOAD_FILE); });
      ExpectAboveTheFrame(viewerTitle, viewer, "wm_viewer_after_unreadable_file_box");
      // The busy window, once painted: the window manager's view of whose it is.
      std::vector<testsupport::ManagedWindow> busyStack;
      unsigned long busyId = 0;
      BusyWait::SetShownObserverForTesting([&](wxWindow* busy) {
        EXPECT_TRUE(testsupport::ManagerCaughtUp()) << "the window manager did not answer while the busy window showed";
        busyStack = testsupport::StackingOrder();
        busyId = testsupport::XWindowOf(busy);
      });
      dialogs_.files.push_back({noMac, vyra_view::kFilterSeq});
      AnswerOnScreen("Measure file is corrupted", viewerTitle, [&] { SendMenu(viewer, ID_VIEWER_LOAD_FILE); });
      BusyWait::SetShownObserverForTesting(nullptr);
      const auto busy = std::find_if(busyStack.begin(), busyStack.end(),
                                     [&](const testsupport::ManagedWindow& w) { return w.id == busyId; });
      ASSERT_NE(busy, busyStack.end()) << "the busy window was not seen: " << testsupport::StackingText(busyStack);
      const int viewerAt = Level(busyStack, viewerTitle);
      ASSERT_GE(viewerAt, 0) << testsupport::StackingText(busyStack);
      EXPECT_EQ(busy->transientFor, busyStack[viewerAt].id)
          << "the busy window belongs to another window: " << testsupport::StackingText(busyStack);
      EXPECT_LT(Level(busyStack, FrameTitle()), viewerAt) << testsupport::StackingText(busyStack);
      ExpectAboveTheFrame(viewerTitle, viewer, "wm_viewer_after_scan");
      // The viewer's boxes disable the main frame: a click on it, as a user's, leaves the viewer and its
      // box above it, the box with the input focus, whichever box it is.
      dialogs_.files.push_back({unreadable, vyra_view::kFilterCsv});
      AnswerOnScreen("Measure file is corrupted", viewerTitle, [&] { SendMenu(viewer, ID_VIEWER_LOAD_FILE); },
                     FrameTitle());
      ExpectAboveTheFrame(viewerTitle, viewer, "wm_viewer_after_frame_clicked_under_unreadable_file_box");
      MeasHandlerVyra::GetInstance()->SetMeasSnapshotDir(wxString::FromUTF8((home_ + "/no_such_folder").c_str()));
      AnswerOnScreen("Cannot save the screenshot", viewerTitle,
                     [&] { SendMenu(viewer, ID_VIEWER_TAKE_SCREENSHOT); }, FrameTitle());
      ExpectAboveTheFrame(viewerTitle, viewer, "wm_viewer_after_frame_clicked_under_screenshot_box");
      viewer->Close(true);
    });
  });
}

// The program ends with its main window, whichever way it is asked to, and the viewers View Measure
// opened (no registration keeps them) go with it: one opened, the program is asked to end, and its main
// loop must end by itself, every window gone. A program that goes on is told after 60 s, its windows
// then closed so that the case ends.
struct EndRequest {
  const char* name;
  void (*ask)(viewFrame* frame);
};

void PrintTo(const EndRequest& request, std::ostream* out) { *out << request.name; }

class ProgramEnd : public AcceptanceRun, public ::testing::WithParamInterface<EndRequest> {};

TEST_P(ProgramEnd, WithItsViewers) {
  const EndRequest& request = GetParam();
  wxWindow* viewer = nullptr;
  Clock::time_point asked{};
  wxTimer bound;
  bound.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (Clock::now() - asked < 60s && Clock::now() < testsupport::CaseDeadline()) return;
    bound.Stop();
    std::string open;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(w); top && top->IsShown())
        open += " \"" + top->GetTitle().ToStdString(wxConvUTF8) + "\"";
    ADD_FAILURE() << "the program went on 60 s after it was asked to end (" << request.name << "), with:" << open;
    for (wxWindow* w : wxWindowList(wxTopLevelWindows)) w->Destroy();
    wxTheApp->ExitMainLoop();
  });
  frame_->CallAfter([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    Step("a viewer opened from View Measure", [&] {
      const std::vector<wxWindow*> before = Shown(IsA<wxPlotCtrlFrameBase>);
      VisitCommand(std::string("end_view_measure_") + request.name, IsA<CHMViewMeasSelect>, frame_->GetToolsMenu(),
                   viewFrame::ID_MENUITEM_VIEWMEAS, [](wxWindow* w) { ChooseOrigin(w, "HVTK7A"); });
      WaitFor("the saved-measurement viewer shown", [&] {
        for (wxWindow* w : Shown(IsA<wxPlotCtrlFrameBase>))
          if (std::find(before.begin(), before.end(), w) == before.end()) viewer = w;
        return viewer != nullptr;
      });
    });
    // After a failure before it, the program is still ended, by a close that cannot be refused.
    bool requested = false;
    Step(std::string("the program asked to end: ") + request.name, [&] {
      request.ask(frame_);
      requested = true;
    });
    if (!requested)
      if (viewFrame* f = Frame()) f->Close(true);
    asked = Clock::now();
    bound.Start(100);
  });
  {
    testsupport::WaitingFor naming("the program's main loop to end with its main window and its viewer");
    wxTheApp->OnRun();
  }
  bound.Stop();
  frame_ = nullptr;
  EXPECT_NE(viewer, nullptr) << "no viewer was opened";
  EXPECT_TRUE(DestroyWatch(viewer).Gone()) << "the viewer outlived the program's main loop";
  EXPECT_EQ(Frame(), nullptr) << "the main frame outlived the program's main loop";
}

INSTANTIATE_TEST_SUITE_P(
    Acceptance, ProgramEnd,
    ::testing::Values(
        // The session ends (or kill): the program's own handler ends whatever is open, then closes.
        EndRequest{"Sigterm", [](viewFrame*) { ::kill(::getpid(), SIGTERM); }},
        // The main window's close box (the window manager's close: it may be refused).
        EndRequest{"CloseBox", [](viewFrame* frame) { frame->Close(false); }}),
    [](const ::testing::TestParamInfo<EndRequest>& info) { return std::string(info.param.name); });

// The live measurement viewers: each entry of the Measurements Panel registered on the local adapter as
// a user does (the type picked, the peer typed, the period the panel proposes for the type), its viewer
// pictured once it drew what came, then hidden, and the registration withdrawn through "Unregister
// All". Split over the cases below so that each stays short; one of them records what comes and loads
// the recording through the MAC filter dialog, another adds the older path's live plot.
class LiveViewers : public AcceptanceRun {
 protected:
  void SetUp() override {
    AcceptanceRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string why;
    ASSERT_TRUE(net_.StartChannelMonitors(&why)) << why;
  }

  // A registered live viewer and the measurements of its type received before its registration.
  struct Live {
    std::string name;  // of its picture
    wxWindow* viewer = nullptr;
    int type = -1;
    int before = 0;
  };

  // The Measurements Panel, shown from the tools menu.
  CHMRegisterMeasVyra* Panel() {
    CHMRegisterMeasVyra* panel = frame_->GetRegisterMeasVyra();
    if (!panel->IsShown()) {
      Command(frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_REGISTERMEAS);
      WaitFor("the Measurements Panel shown", [&] { return panel->IsShown(); }, 30s);
    }
    return panel;
  }

  // A step: the panel's entry `label` registered as a user does (the type picked, the peer typed, the
  // period the panel proposes unless `period` is given) and its live viewer shown.
  Live Register(const std::string& label, const std::string& period = "") {
    Live live;
    live.name = "viewer_";
    for (char c : label)
      live.name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
    Step("register " + label + (period.empty() ? "" : " every " + period + " ms"), [&] {
      CHMRegisterMeasVyra* panel = Panel();
      ASSERT_TRUE(panel->IsShown());
      auto* typed = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL2, panel));
      auto* periodField = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_TEXTCTRL1, panel));
      ASSERT_TRUE(typed && periodField);
      const std::vector<wxWindow*> before = Shown(IsA<wxPlotCtrlFrameBase>);
      ASSERT_NO_FATAL_FAILURE(vyratest::PickType(panel, wxString(label)));
      if (typed->IsEnabled())
        typed->SetValue(MacText(label == "Sniffer" ? simnet::ProgramNetwork::HostMac() : simnet::ProgramNetwork::K7()));
      if (!period.empty()) {
        ASSERT_TRUE(periodField->IsEnabled());
        periodField->SetValue(period);
      }
      // The viewer is made while the click is handled, before any measurement of its own can be.
      auto* types = dynamic_cast<wxRadioBox*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_RADIOBOX1, panel));
      ASSERT_NE(types, nullptr);
      const meas_vyra::PanelEntry* entry = meas_vyra::PanelEntryAt(types->GetSelection());
      ASSERT_NE(entry, nullptr);
      live.type = static_cast<int>(entry->type);
      live.before = watcher_.received[live.type];
      ASSERT_NO_FATAL_FAILURE(vyratest::PressRegister(panel, wxString(label)));
      ASSERT_TRUE(WaitFor(label + ": its live viewer shown", [&] {
        for (wxWindow* w : Shown(IsA<wxPlotCtrlFrameBase>))
          if (std::find(before.begin(), before.end(), w) == before.end()) live.viewer = w;
        return live.viewer != nullptr;
      }));
      NoteShown(live.viewer);
      std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
      MeasHandlerVyra::GetInstance()->GetRegisteredMeasures(regs);
      EXPECT_TRUE(std::any_of(regs.begin(), regs.end(), [&](const MeasHandlerVyra::tS_MeasVyraRegistered& r) {
        return r.viewer == live.viewer && static_cast<int>(r.type) == live.type;
      })) << label << ": no registration of its type holds the viewer";
    });
    return live;
  }

  // A step: once the viewer drew what came (a record of its type handled since its registration: the
  // wait looks between events, so a record counted is one handled), its picture, taken on hold as a
  // user holds the last measurement on the screen (what is copied is not redrawn meanwhile); then the
  // hold released and the viewer hidden (a live viewer hides when closed).
  void PictureLive(const Live& live) {
    if (!live.viewer) return;
    Step(live.name, [&] {
      WaitFor(live.name + ": a record of its type", [&] { return watcher_.received[live.type] > live.before; });
      auto* viewer = static_cast<wxPlotCtrlFrameBase*>(live.viewer);
      SendMenu(viewer, ID_VIEWER_HOLD);
      EXPECT_TRUE(viewer->hold) << "\"Hold/Release\" did not hold";
      Picture(live.name, viewer);
      SendMenu(viewer, ID_VIEWER_HOLD);
      EXPECT_FALSE(viewer->hold) << "\"Hold/Release\" did not release";
      live.viewer->Close();
      WaitFor(live.name + " hidden", [&] { return !live.viewer->IsShown(); }, 30s);
    });
  }

  // Each entry in turn: registered, its viewer pictured, the registration withdrawn.
  void RegisterAndPicture(const std::vector<std::string>& labels) {
    for (const std::string& label : labels) {
      const Live live = Register(label);
      PictureLive(live);
      UnregisterAll();
    }
  }

  // A step: the panel's "Unregister All": no registration left, the panel closed.
  void UnregisterAll() {
    Step("Unregister All", [&] {
      CHMRegisterMeasVyra* panel = Panel();
      ASSERT_NO_FATAL_FAILURE(vyratest::Press(panel, CHMRegisterMeasVyra::ID_BUTTON4));
      EXPECT_EQ(MeasHandlerVyra::GetInstance()->Count(), 0u);
      panel->Close();
      WaitFor("the Measurements Panel hidden", [&] { return !panel->IsShown(); }, 30s);
    });
  }

  // Steps: recording every measurement received to `file` from now on; stopping it.
  void StartRecording(const std::string& file) {
    Step("record to " + file, [&] {
      dialogs_.files.push_back({file, 0});
      Command(frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_RECORD);
      EXPECT_NE(MeasHandlerVyra::GetInstance()->GetMeasRecordFile(), nullptr) << "not recording";
    });
  }
  void StopRecording() {
    Step("recording stopped", [&] {
      Command(frame_->GetToolsMenu(), viewFrame::ID_MENUITEM_RECORD);
      EXPECT_EQ(MeasHandlerVyra::GetInstance()->GetMeasRecordFile(), nullptr) << "still recording";
    });
  }
};

// The SNR and CFR measurements live while every measurement is recorded; the recording then loaded in
// a saved-measurement viewer through its MAC filter dialog.
TEST_F(LiveViewers, CarrierMeasurementsRecordedAndTheMacFilter) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    const std::string sequence = home_ + "/carriers.seq";
    StartRecording(sequence);
    RegisterAndPicture({"SNR", "CFR Module", "CFR Phase"});
    StopRecording();
    wxMenu* tools = frame_->GetToolsMenu();
    Step("mac_filter of the recording", [&] {
      const std::vector<wxWindow*> before = Shown(IsA<wxPlotCtrlFrameBase>);
      VisitCommand("view_measure_for_sequence", IsA<CHMViewMeasSelect>, tools, viewFrame::ID_MENUITEM_VIEWMEAS,
                   [](wxWindow* w) { ChooseOrigin(w, "HVTK7A"); });
      wxWindow* offline = nullptr;
      ASSERT_TRUE(WaitFor("the saved-measurement viewer shown", [&] {
        for (wxWindow* w : Shown(IsA<wxPlotCtrlFrameBase>))
          if (std::find(before.begin(), before.end(), w) == before.end()) offline = w;
        return offline != nullptr;
      }));
      dialogs_.files.push_back({sequence, vyra_view::kFilterSeq});
      Visit("mac_filter", IsA<measMACFilter>, [&] { SendMenu(offline, ID_VIEWER_LOAD_FILE); });
      offline->Close(true);
    });
  });
}

// The FFT and bit-loading measurements live while every measurement is recorded (a case apart from the
// other carrier measurements, so that each case stays well inside its bound on a loaded machine).
TEST_F(LiveViewers, FftAndBitLoadingRecorded) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    StartRecording(home_ + "/fft_bit_loading.seq");
    RegisterAndPicture({"FFT", "Bit Loading Rx", "Bit Loading Tx"});
    StopRecording();
  });
}

// The precoding and tone-map precoding measurements live.
TEST_F(LiveViewers, ToneMaps) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    RegisterAndPicture({"PRCD TM Rx", "PRCD TM Tx", "PRCD Rx"});
  });
}

// The statistics measurements live.
TEST_F(LiveViewers, Statistics) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    RegisterAndPicture({"BLER stats", "Overview", "FLR stats"});
  });
}

// The raw data, amplitude-map and sniffer measurements live; then the older path's live plot from a
// registration on the K3 adapter (the tree switching to it).
TEST_F(LiveViewers, RawDataAmplitudeMapSnifferAndTheOlderPath) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    RegisterAndPicture({"Data Curve", "Data Histo", "Data Log", "AMAP Vector", "Sniffer"});
    SwitchTo(simnet::ProgramNetwork::K3());
    wxMenu* tools = frame_->GetToolsMenu();
    CHMRegisterMeas* older = frame_->GetRegisterMeas();
    Step("the older path's registration window", [&] {
      Command(tools, viewFrame::ID_MENUITEM_REGISTERMEAS);
      ASSERT_TRUE(WaitFor("the older path's registration window shown", [&] { return older->IsShown(); }, 30s));
      auto* destination = dynamic_cast<wxComboBox*>(older->FindWindow(CHMRegisterMeas::ID_COMBOBOX1));
      ASSERT_NE(destination, nullptr);
      ASSERT_GT(destination->GetCount(), 0u);
    });
    Visit(
        "viewer_k3_live", IsA<wxPlotCtrlFrame>,
        [&] { Click(dynamic_cast<wxButton*>(older->FindWindow(CHMRegisterMeas::ID_BUTTON1))); },
        [](wxWindow* viewer) { viewer->Close(); },
        [](wxWindow* viewer) { return static_cast<wxPlotCtrlFrame*>(viewer)->Records().HasRecord(); });
  });
}

// The heaviest load a user can ask for: BLER stats (all eight intervals) every 200 ms, the least period
// the panel takes, about 40 records a second, each recorded. The program stays usable meanwhile: the
// frame and the viewer repaint when asked, "Unregister All", clicked as a user clicks (the click waits
// its turn behind what is queued), takes effect (no registration left in the program nor on the
// adapter), and every record that came reached the viewer, none refused. How soon the windows answer is
// the Release flood benchmark's to measure (a loaded machine stretches it): here they answer within the
// case's deadline, while a window the flood starved would not answer at all; so is what waits handed on
// once the flood stopped (live records get at most about half of a GUI thread that a loaded machine
// slows down, a sanitizer build all the more).
TEST_F(LiveViewers, BlerEvery200msRecordedLeavesTheWindowResponsive) {
  RunProgram([&] {
    Step("log in to the local adapter", [&] { ASSERT_TRUE(WaitLoggedIn(simnet::ProgramNetwork::Local())); });
    StartRecording(home_ + "/bler.seq");
    const Live bler = Register("BLER stats", "200");
    ASSERT_NE(bler.viewer, nullptr);
    // The flood under way: five rounds of the eight intervals sent by the adapter (a second at the
    // registered period), and the program handling them.
    Step("the flood runs", [&] {
      WaitFor("five rounds of BLER indications sent", [&] {
        unsigned rounds = 0;
        for (const auto& a : net_.k7Monitor()->ActiveRegistrations()) rounds += a.rounds;
        return rounds >= 5;
      }, 30s);
      WaitFor("BLER records handled", [&] { return watcher_.received[bler.type] > bler.before; }, 30s);
    });
    for (int i = 1; i <= 3; ++i)
      Step("repaints under the flood (" + std::to_string(i) + " of 3)", [&] {
        for (wxWindow* w : {static_cast<wxWindow*>(frame_), bler.viewer}) {
          const std::string title = static_cast<wxTopLevelWindow*>(w)->GetTitle().ToStdString();
          const int paints = watcher_.paints[w];
          w->Refresh();
          WaitFor("a repaint of \"" + title + "\"", [&] { return watcher_.paints[w] > paints; }, kCaseBound);
        }
      });
    Step("Unregister All under the flood", [&] {
      CHMRegisterMeasVyra* panel = Panel();
      ASSERT_TRUE(panel->IsShown());
      auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(CHMRegisterMeasVyra::ID_BUTTON4, panel));
      ASSERT_TRUE(button && button->IsEnabled());
      auto* click = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
      click->SetEventObject(button);
      button->GetEventHandler()->QueueEvent(click);
      WaitFor("Unregister All to take effect (no registration in the program nor on the adapter)",
              [&] {
                return MeasHandlerVyra::GetInstance()->Count() == 0 && net_.k7Monitor()->ActiveRegistrations().empty();
              },
              kCaseBound);
      panel->Close();
    });
    // The engine may still be handing over what it received before the adapter stopped: the records
    // that came until Unregister All took effect are handed on in the order they came, so once as many
    // were handed on, every one of them was.
    Step("every record handed on", [&] {
      const uint64_t came = frame_->GetLiveMeasCounts().pushed;
      WaitFor("the " + std::to_string(came) + " records that came handed on to the viewers",
              [&] {
                const auto counts = frame_->GetLiveMeasCounts();
                return counts.taken + counts.refused >= came;
              },
              kCaseBound);
      EXPECT_EQ(frame_->GetLiveMeasCounts().refused, 0u);
      EXPECT_GE(watcher_.received[bler.type] - bler.before, 40) << "a second of the flood at least";
    });
    StopRecording();
  });
}

}  // namespace

// GTK and the libraries under it keep caches for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

int main(int argc, char** argv) {
  std::string why;
  if (!testsupport::EnterPrivateNetns(&why)) std::fprintf(stderr, "network tests will be skipped: %s\n", why.c_str());
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testsupport::InstallCaseWatchdog();
  // The pictures show only this process's windows: an X server of its own.
  std::string noDisplay;
  if (!testsupport::UseDisplayOfOwn(&noDisplay))
    std::fprintf(stderr, "no display of its own (%s)\n", noDisplay.c_str());
  wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "wxWidgets assertion at %s:%d: %s %s\n", file.ToStdString().c_str(), line,
                 cond.ToStdString().c_str(), msg.ToStdString().c_str());
  });
  if (const int started = testsupport::StartWxOnDisplay(argc, argv, [] { return new viewApp(); })) return started;
  delete wxLog::SetActiveTarget(new wxLogStderr());
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}
