// The whole program inside a private network namespace with simulated adapters, under a display:
// start-up for all interfaces and for one named interface, station events in the event viewer,
// screenshots, the whole customisation path (load, a script's change, save, restart, read back), the
// ordered shutdown, a second instance refused while the real program runs (and the
// real program ending in order on SIGTERM, and on Ctrl+C with a message box open), end signals that come
// together on many threads ending the program once, the try-out launcher
// passing on what ends the program and ending after it, fatal errors from other threads ending the program through
// the fatal-error box, live measurements crossing to the GUI thread as copies, the stop of a recording
// on a slow or stopped disk ended by Stop or a signal, and the capture rights.
//
// This program has a main() of its own: it enters the namespace first, then starts wxWidgets with the
// application object itself, whose start-up the tests run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include <wx/checklst.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include "../channel_mon_vyra/scripted_vyra_actions.h"
#include "AppEnv.h"
#include "BusyWait.h"
#include "IEngineWrapper.h"
#include "InterfaceReport.h"
#include "LetGoWrites.h"
#include "LocalInterfaces.h"
#include "Log.h"
#include "TreeItem.h"
#include "Logger.h"
#include "../upgrade/upgrade_dialogs.h"
#include "CustomParamContainer.h"
#include "frame_tree_nodes.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "interface/Engine.h"
#include "interface/EngineImpl.h"
#include "support/case_watchdog.h"
#include "support/engine_test_access.h"
#include "files/meas_csv_file.h"
#include "support/held_disk.h"
#include "interface/ErrorHandler.h"
#include "n2/l2_layer.h"
#include "support/netns.h"
#include "support/private_display.h"
#include "support/simnet/sim_identification.h"
#include "support/simnet/sim_network_rig.h"
#include "support/simnet/sim_program_network.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "support/wx_start.h"
#include "support/wx_test_support.h"
#include "support/wx_wait.h"
#include "utils.h"
#include "viewApp.h"
#include "viewFrame.h"
#include "wxAppErrorHandler.h"
#include "wxChartCtrlFrameFLR.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every wxWidgets log message of the process, also printed.
class CapturingLog : public wxLog {
 public:
  std::vector<std::string> messages;

 protected:
  void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override {
    messages.push_back(msg.ToStdString());
    std::fprintf(stderr, "wx log: %s\n", msg.ToStdString().c_str());
  }
};
CapturingLog* g_log = nullptr;

std::string ReadAll(const std::string& path) { return testsupport::ReadFile(path); }
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A picture of the screen. The screen is this program's own (see main()): it holds this process's
// windows and those of the program it starts, nobody else's. Read from the X server each time: a
// picture taken through the GUI library's screen device context can be the first one again, kept by
// the drawing layer, so that a window drawn after it never shows (end of this file).
wxImage ScreenImage();
// The titles of the top-level windows shown on that screen (it has no window manager: they are the
// root's children that are mapped).
std::vector<std::string> ShownWindowTitles();

// The number of distinct colours of a picture, counted up to `enough`: an empty X screen has one or
// two, a drawn window many.
size_t Colours(const wxImage& image, size_t enough) {
  std::set<uint32_t> seen;
  const unsigned char* rgb = image.GetData();
  const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
  for (size_t i = 0; i < pixels && seen.size() < enough; ++i)
    seen.insert(uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2]);
  return seen.size();
}

// Whether the signal is in a mask of the process's status in /proc: "SigIgn" (ignored) or "SigCgt"
// (caught by a handler).
bool SignalInMask(pid_t pid, const std::string& mask, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string field = mask + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return (std::stoull(line.substr(field.size()), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}
bool IgnoresSignal(pid_t pid, int signal) { return SignalInMask(pid, "SigIgn", signal); }
bool CatchesSignal(pid_t pid, int signal) { return SignalInMask(pid, "SigCgt", signal); }

// Keeps a picture of the screen as a PNG file of the artefact folder; the screen holds the program's
// windows, and each must fit on it.
std::string KeepPng(const wxImage& image, const std::string& name) {
  const std::string path = std::string(CORVANTA_ARTEFACT_DIR) + "/" + name;
  testsupport::KeepPicture(nullptr, image, path);
  return path;
}
// A picture of one window of this process, copied from the window itself once it is drawn (repainted
// until it shows at least eight colours; the test fails naming the picture when it never does).
std::string FramePng(wxWindow* window, const std::string& name) {
  return KeepPng(testsupport::WaitForPainted(window, name, [](const wxImage& image) { return Colours(image, 8) >= 8; }),
                 name);
}

// Lets the display and the queued calls run for a while.
void Pump(std::chrono::milliseconds span) {
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(10ms);
  }
}

class ViewAppNet : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    eventsBefore_ = Logger::GetInstance()->GetEventCount();
    app_ = viewApp::Get();
    ASSERT_NE(app_, nullptr);
    home_ = scratch_.path();
    prog_ = home_ + "/program";
    work_ = home_ + "/work";
    config_ = home_ + "/config";
    ::mkdir(prog_.c_str(), 0700);
    ::mkdir(work_.c_str(), 0700);
    ::mkdir(config_.c_str(), 0700);
    ::mkdir((config_ + "/Halvetic").c_str(), 0700);
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    ::setenv("MYAPPDIR", prog_.c_str(), 1);
    ASSERT_EQ(::chdir(work_.c_str()), 0);
    viewApp::SetStepObserverForTesting([this](const std::string& step) {
      std::lock_guard<std::mutex> lock(stepsLock_);
      steps_.push_back(step);
    });
  }

  void TearDown() override {
    if (app_ && app_->HadFatalError()) EndFrameLeftByFatalError();
    if (app_) app_->ShutDown();
    viewApp::SetStepObserverForTesting(nullptr);
    rig_.Stop();
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    (void)::chdir("/");
  }

  // A run ended by a fatal error leaves its frame open, as the process does until it ends; the cases
  // that follow in the same process need it torn down and gone (its timer would still tick).
  void EndFrameLeftByFatalError() {
    viewFrame* frame = Frame();
    if (!frame) return;
    frame->Dealloc();
    frame->Destroy();
    wxTheApp->ProcessIdle();  // deletes it
  }

  void StartRig(const std::string& prefix, size_t segments, size_t perSegment) {
    std::string why;
    ASSERT_TRUE(rig_.Start(prefix, segments, perSegment, &why)) << why;
    enabled_ = rig_.EnableAdaptersText();
    std::ofstream(SettingsPath()) << "EnableAdapters=" << enabled_ << "\n";
  }
  std::string SettingsPath() const { return config_ + "/Halvetic/Corvanta.conf"; }
  // The "EnableAdapters" value of the settings file ("<none>" when there is none).
  std::string SavedEnableAdapters() const {
    const std::string saved = ReadAll(SettingsPath());
    const size_t at = saved.find("EnableAdapters=");
    if (at == std::string::npos) return "<none>";
    return saved.substr(at + 15, saved.find('\n', at) - at - 15);
  }

  void SetArgs(const std::vector<std::string>& args) {
    argStore_ = args;
    argPtrs_.clear();
    for (std::string& a : argStore_) argPtrs_.push_back(&a[0]);
    argPtrs_.push_back(nullptr);
    app_->argc = static_cast<int>(args.size());
    app_->argv.Init(app_->argc, argPtrs_.data());
  }

  // Runs the real main loop; `tick` runs on the GUI thread every 20 ms until it returns false (it then
  // has ended the loop, e.g. by closing the frame). Past the limit the frame is closed and the test
  // fails. Returns the loop's exit code.
  int RunMainLoop(const std::function<bool()>& tick, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    bool ticking = true;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!ticking) return;
      if (Clock::now() > deadline) {
        ticking = false;
        ADD_FAILURE() << "the program did not reach the expected state in time";
        if (viewFrame* f = Frame()) f->Close(true);
        else wxTheApp->ExitMainLoop();
        return;
      }
      ticking = tick();
    });
    timer.Start(20);
    const int rc = wxTheApp->OnRun();
    timer.Stop();
    return rc;
  }

  viewFrame* Frame() const {
    return app_->GetMainFrameHolder() ? app_->GetMainFrameHolder()->GetFrame() : nullptr;
  }
  std::vector<std::string> Steps() {
    std::lock_guard<std::mutex> lock(stepsLock_);
    return steps_;
  }
  // The events logged since this case began (the log lives as long as the process, and the cases may
  // share one).
  std::vector<std::string> Events() {
    std::vector<Logger::tS_Event> all;
    Logger::GetInstance()->GetLoggedEventsFrom(eventsBefore_, all);
    std::vector<std::string> texts;
    for (const auto& e : all) texts.push_back(e.event.ToStdString());
    return texts;
  }
  static size_t Count(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<size_t>(std::count(texts.begin(), texts.end(), text));
  }
  static std::string Connected(const simnet::Mac& m) {
    return "New adaptor '" + simnet::SimNetworkRig::MacText(m) + "' discovered";
  }

  // Starts the real program with the arguments, as a shell starts it: its program folder and its
  // working folder of its own under the case's home, the settings of the case; `standardClosed`: with its
  // standard input, output and error closed. The pid, or -1.
  pid_t StartRealProgram(const std::vector<std::string>& arguments, const std::string& childWork,
                         bool standardClosed = false) {
    const std::string childProg = home_ + "/child-program";
    ::mkdir(childProg.c_str(), 0700);
    ::mkdir(childWork.c_str(), 0700);
    // Everything the child needs is made before fork: after it only async-signal-safe calls are allowed.
    std::vector<std::string> env = ProgramEnvironment(childProg);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argStore = {CORVANTA_PROGRAM};
    argStore.insert(argStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (std::string& a : argStore) args.push_back(&a[0]);
    args.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(childWork.c_str()) != 0) _exit(126);
      // The program starts with the file-size signal and SIGPIPE at their defaults, as from a shell: what
      // it does with them is its own.
      ::signal(SIGXFSZ, SIG_DFL);
      ::signal(SIGPIPE, SIG_DFL);
      if (standardClosed)
        for (int fd = 0; fd <= 2; ++fd) ::close(fd);
      ::execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    return child;
  }
  // The environment the real program starts with: this process's, with the program folder given and
  // the toolkit's own libraries left out of the sanitizers' reports, as in this test's main().
  std::vector<std::string> ProgramEnvironment(const std::string& childProg) {
    const std::string suppressions = home_ + "/tsan.supp";
    std::ofstream(suppressions) << "called_from_lib:libfontconfig.so\ncalled_from_lib:libglib-2.0.so\n"
                                   "race:libfontconfig.so\nrace:libglib-2.0.so\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "MYAPPDIR=", 9) != 0 && std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0 &&
          std::strncmp(*e, "TSAN_OPTIONS=", 13) != 0)
        env.push_back(*e);
    env.push_back("MYAPPDIR=" + childProg);
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    env.push_back("TSAN_OPTIONS=halt_on_error=1:suppressions=" + suppressions);
    return env;
  }
  // The rows of a stop of the recording that run in the program's own process: this test program run
  // again for the row alone (kStopRowEnv), recording into a regular file (kStopFileEnv) on a disk this
  // process serves. The disk is slow; once two records are in (the program's process stops the recording
  // only then) it crawls (a kilobyte a second: a record under way outlasts the program end's wait for it
  // many times over, and so does a page of it), or stops. Read once that process has exited: the records
  // whole and in order from the first, the count of the others on the last line. A disk that has stopped
  // takes nothing more (from the middle of the record after the first two, `recordBytes` long) until the
  // process has ended: the program ends all the same, its file cut back to
  // its last whole record, and says on its standard error that the file lacks its last records and their
  // count; where the disk answers an interrupt `interruptsLate`, the program waits no longer than that
  // answer. An uninterruptible disk lets no waiting write be interrupted, as many a file system served by
  // a program does: where it has stopped and `backOnceWaited`, it takes writes again once the program has
  // said on its standard error that it waits for it (its windows have gone then), and the file is read
  // as one the disk took. Where it has stopped and `insistOnceWaited`, the user presses Ctrl+C once the
  // program has said so: nothing could end the program sooner, which it says, and waits on; the disk then
  // takes the file. Where `stderrGone`, the reader of the program's standard error goes once the program
  // has said that it waits (its next lines go into a pipe nobody reads), before that Ctrl+C. A disk that
  // `holdsEveryRequest`, stopped, holds truncations and flushes too (its server has gone): the program ends
  // all the same, the record under way left in part (it could not be cut back) without a count after it,
  // and says so.
  void RecordInAProcessOfItsOwn(size_t row, bool diskStopped, int recorded, bool uninterruptible,
                                bool backOnceWaited, bool insistOnceWaited, std::chrono::milliseconds interruptsLate,
                                bool stderrGone, bool holdsEveryRequest, uint64_t recordBytes) {
    // What the program says on its standard error, passed on to this one's (until it is gone).
    struct Said {
      std::mutex mutex;
      std::condition_variable changed;
      std::string text;
      bool gone = false;  // the reader has gone
      std::thread reader;
      ~Said() {
        if (reader.joinable()) reader.join();
      }
    } said;
    int errors[2] = {-1, -1};
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0) << std::strerror(errno);
    testsupport::HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << "no disk of the test's own: " << disk.why();
    disk.IgnoreInterrupts(uninterruptible);
    disk.AnswerInterruptsAfter(interruptsLate);
    disk.HoldEveryRequest(holdsEveryRequest);
    const std::string name = "record.seq";
    const std::string waiting =
        "Corvanta: The windows have gone; the program ends once the disk answers the write under way to the "
        "record file " +
        disk.file(name);
    disk.Slow(320 * 1024);
    // A disk that stops does so in the middle of the record after the first two, before the program's
    // process, which stops the recording once two are written, can stop it.
    if (diskStopped) disk.HoldFrom(kRecordsBeforeTheStop * recordBytes + recordBytes / 2);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, kStopRowEnv, std::strlen(kStopRowEnv)) != 0 &&
          std::strncmp(*e, kStopFileEnv, std::strlen(kStopFileEnv)) != 0)
        env.push_back(*e);
    env.push_back(std::string(kStopRowEnv) + "=" + std::to_string(row));
    env.push_back(std::string(kStopFileEnv) + "=" + disk.file(name));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> argStore = {"/proc/self/exe",
                                         std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    std::vector<char*> args, envp;
    for (std::string& a : argStore) args.push_back(&a[0]);
    args.push_back(nullptr);
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      // Started as from a terminal, whatever this process was started from (in the background of a shell
      // without job control, Ctrl+C is ignored): a hang-up, Ctrl+C or a write into a pipe nobody reads ends
      // it, unless it says otherwise.
      ::signal(SIGHUP, SIG_DFL);
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGPIPE, SIG_DFL);
      ::dup2(errors[1], STDERR_FILENO);
      ::execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    ::close(errors[1]);
    said.reader = std::thread([&said, &waiting, stderrGone, fd = errors[0]] {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        (void)!::write(STDERR_FILENO, buffer, static_cast<size_t>(n));
        std::lock_guard<std::mutex> lock(said.mutex);
        said.text.append(buffer, static_cast<size_t>(n));
        said.changed.notify_all();
        if (stderrGone && said.text.find(waiting) != std::string::npos) break;
      }
      ::close(fd);
      std::lock_guard<std::mutex> lock(said.mutex);
      said.gone = true;
      said.changed.notify_all();
    });
    ASSERT_GT(child, 0);
    Reaper reaper{child};
    // A case that ends early first lets the disk take what waits: a program waiting in a write that its
    // disk does not let be interrupted cannot be killed before.
    struct TakeAtTheEnd {
      testsupport::HeldDisk& disk;
      ~TakeAtTheEnd() { disk.Take(); }
    } takeAtTheEnd{disk};
    const auto records = [&disk, &name] { return WholeRecordsIn(disk.Contents(name)); };
    ASSERT_TRUE(disk.WaitUntil([&] { return records() >= kRecordsBeforeTheStop; }, 90s))
        << "waited for " << kRecordsBeforeTheStop << " records on the disk";
    // (A disk that holds every request stops only in the middle of the third record: the program cannot cut
    // that record back.)
    if (diskStopped && !holdsEveryRequest)
      disk.Hold();
    else if (!diskStopped)
      disk.Slow(1024);
    if (backOnceWaited || insistOnceWaited) {
      std::unique_lock<std::mutex> lock(said.mutex);
      ASSERT_TRUE(said.changed.wait_for(lock, 150s, [&] { return said.text.find(waiting) != std::string::npos; }))
          << "waited for the program to say that it waits for the disk";
      if (stderrGone)
        ASSERT_TRUE(said.changed.wait_for(lock, 150s, [&] { return said.gone; }))
            << "waited for the reader of the program's standard error to go";
      if (insistOnceWaited) {
        ASSERT_EQ(::kill(child, SIGINT), 0);
        if (!stderrGone)
          ASSERT_TRUE(said.changed.wait_for(lock, 150s, [&] {
            return said.text.find("Corvanta: " + live_meas::EndHeldText(disk.file(name))) != std::string::npos;
          })) << "waited for the program to say, once Ctrl+C came again, that nothing ends it sooner";
      }
      lock.unlock();
      disk.Take();
    }
    // A disk that has stopped is taken again only once the process has ended (TakeAtTheEnd).
    int status = 0;
    ASSERT_EQ(WaitForEnd(child, &status, 150s), child) << "the program's process did not end";
    reaper.pid = 0;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the program's process failed (its own report is above): "
        << (WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0));
    const std::string text = disk.Contents(name);
    EXPECT_EQ(text.find('\0'), std::string::npos) << "NUL bytes in the file";
    // The records, in order from the first, each whole: its last series complete and its last line ended.
    std::vector<int> numbers;
    std::vector<uint64_t> marks;
    bool markLast = false;
    int seriesLines = -1;  // of the record being read
    size_t at = 0;
    for (size_t end; at < text.size() && (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = text.substr(at, end - at);
      if (line.rfind("type;", 0) == 0) {
        if (seriesLines >= 0) EXPECT_EQ(seriesLines, 2000) << "record " << numbers.size() << " is not whole";
        seriesLines = 0;
      } else if (line.rfind("totalRxSACK;", 0) == 0) {
        numbers.push_back(std::stoi(line.substr(12)));
        markLast = false;
      } else if (line.rfind("estimatedLostSACK;", 0) == 0) {
        ++seriesLines;
      } else if (line.rfind("missing_records;", 0) == 0) {
        if (seriesLines >= 0) EXPECT_EQ(seriesLines, 2000) << "record " << numbers.size() << " is not whole";
        seriesLines = -1;
        marks.push_back(std::stoull(line.substr(16)));
        markLast = true;
      }
    }
    const bool endsWhole = at == text.size();
    if (holdsEveryRequest) {
      // The disk stopped in the middle of the record under way and took no cut: it is there in part, and
      // no count follows it.
      EXPECT_TRUE(seriesLines >= 0 && seriesLines < 2000) << "the file does not end within a record";
      EXPECT_TRUE(marks.empty()) << "a count after the record that could not be cut back";
      if (!numbers.empty()) numbers.pop_back();
    } else {
      if (seriesLines >= 0) EXPECT_EQ(seriesLines, 2000) << "the last record is not whole";
      EXPECT_TRUE(endsWhole) << "the file ends in the middle of a line";
    }
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i)) << "in the file";
    EXPECT_GE(numbers.size(), kRecordsBeforeTheStop) << "the records the disk took before the stop";
    std::lock_guard<std::mutex> lock(said.mutex);
    if (holdsEveryRequest) {
      const std::string within = live_meas::EndLossText(disk.file(name), live_meas::EndLoss::kWithinARecord);
      EXPECT_NE(said.text.find("Corvanta: " + within), std::string::npos)
          << "the program did not say that the file may end within a record";
      EXPECT_EQ(said.text.find("may lack its last records"), std::string::npos)
          << "the close's loss said besides the write's: " << said.text;
      return;
    }
    if (diskStopped && !backOnceWaited && !insistOnceWaited) {
      // The disk took nothing more before the process ended: the file is cut back to its last whole
      // record, and the program said that it lacks the count.
      EXPECT_TRUE(marks.empty()) << "a count the disk could not have taken";
      EXPECT_NE(said.text.find("Corvanta: The record file " + disk.file(name) +
                               " lacks its last records and their count: its disk did not take them before the "
                               "program ended"),
                std::string::npos)
          << "the program did not say what the file lacks";
      return;
    }
    ASSERT_EQ(marks.size(), 1u) << "the count of the records left out, in " << text.size() << " bytes";
    EXPECT_TRUE(markLast) << "the count is not the last line";
    EXPECT_GE(marks.back(), 1u);
    EXPECT_EQ(numbers.size() + marks.back(), static_cast<size_t>(recorded)) << numbers.size() << " in the file";
    if (!stderrGone) EXPECT_EQ(said.text.find("lacks its last records"), std::string::npos) << said.text;
  }
  // What a record takes in the record file.
  static uint64_t RecordBytes(const chmon::tS_MeasData& record) {
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&text, &size);
    if (!memory) return 0;
    chmon::SaveMeasToCsvFile(memory, record, "10:00:00; 03/05/21");
    std::fclose(memory);
    std::free(text);
    return size;
  }
  // The whole records of the stop's rows in a record file's text: each ends with 2000 values of its last
  // series.
  static size_t WholeRecordsIn(const std::string& text) {
    size_t values = 0;
    for (size_t at = text.find("\nestimatedLostSACK;"); at != std::string::npos;
         at = text.find("\nestimatedLostSACK;", at + 1))
      ++values;
    return values / 2000;
  }
  static constexpr size_t kRecordsBeforeTheStop = 2;
  static constexpr const char* kStopRowEnv = "CORVANTA_RECORDING_STOP_ROW";
  static constexpr const char* kStopFileEnv = "CORVANTA_RECORDING_STOP_FILE";
  // What a row in the program's own process says on its standard error once the program's shutdown is over.
  static constexpr const char* kShutDownSaid = "corvanta test: the program has shut down";

  // Kills the program when the case ends before it did.
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  };
  // Waits for the program to end, at most `limit`: its pid and status, or 0 while it runs.
  static pid_t WaitForEnd(pid_t child, int* status, std::chrono::seconds limit) {
    pid_t done = 0;
    const auto stopBy = Clock::now() + limit;
    while ((done = ::waitpid(child, status, WNOHANG)) == 0 && Clock::now() < stopBy)
      std::this_thread::sleep_for(20ms);
    return done;
  }

  testsupport::ScratchDir scratch_;
  std::string home_, prog_, work_, config_, enabled_;
  simnet::SimNetworkRig rig_;
  viewApp* app_ = nullptr;
  std::vector<std::string> argStore_;
  std::vector<char*> argPtrs_;
  std::mutex stepsLock_;
  std::vector<std::string> steps_;
  size_t eventsBefore_ = 0;
};

// The start-up steps up to the shown frame, and the shutdown that follows closing the frame.
const std::vector<std::string> kShutdownOrder = {
    "frame: registration windows deleted",
    "frame: recording stopped",
    "frame: closing",
    "frame: view closing, no more measurements",
    "frame: timer stopped",
    "frame: enabled interfaces saved",
    "frame: measurement managers destroyed",
    "frame: event viewer destroyed",
    "frame: page and tree helpers deleted",
    "frame: status-bar helper and device login destroyed",
    "frame: tracker labels deleted",
    "shutdown: begin",
    "shutdown: main-frame holder deleted",
    "shutdown: engine sink unregistered, engine destroyed",
    "shutdown: instance checker deleted",
    "shutdown: error log released",
    "shutdown: done",
};

std::vector<std::string> WithoutFolder(std::vector<std::string> steps) {
  for (std::string& s : steps)
    if (s.rfind("start: program folder", 0) == 0) s = "start: program folder";
  return steps;
}

using frametest::NodeOf;
using frametest::SendTreeEvent;

bool ItemEnabled(viewFrame* frame, long id) {
  wxMenuItem* item = frame->GetMenuBar()->FindItem(static_cast<int>(id));
  return item && item->IsEnabled();
}

// The program against its simulated network: the local adapter logged in at start and shown, the
// tree and pages filled, the menus following the login, no pop-up off the authenticated adapter, and
// the version-1 adapter reached through the password prompt.
TEST_F(ViewAppNet, ProgramLogsInToTheLocalAdapterShowsTheNetworkAndReachesTheVersion1AdapterWithTheTypedPassword) {
  simnet::ProgramNetwork net;
  std::string why;
  ASSERT_TRUE(net.Start("vp", &why)) << why;
  enabled_ = net.EnableAdaptersText();
  ASSERT_FALSE(enabled_.empty());
  std::ofstream(SettingsPath()) << "EnableAdapters=" << enabled_ << "\n";
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  const std::string local = simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Local());
  const std::string v1 = simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Version1());
  std::vector<std::string> all;
  for (uint8_t n = 1; n <= 6; ++n) all.push_back(simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Station(n)));

  // The device commands disabled while nothing was logged in: as the frame first shows (the login's
  // result reaches it through the main loop, which on a loaded machine can run after the login ended),
  // or seen later in the loop.
  bool sawKind1 =
      frame->GetMenuItemsState() != TREE_ITEM_AUTHENTICATED && !ItemEnabled(frame, viewFrame::ID_MENUITEM_UPG);
  int popups = 0;
  frame->SetPopupShowerForTesting([&](wxMenu*) { ++popups; });
  testsupport::DialogRecorder dialogs;
  dialogs.answer = wxID_OK;
  dialogs.entered = simnet::ProgramNetwork::kVersion1Password;
  int phase = 0;
  Clock::time_point shotAt;
  wxTreeCtrl* tree = frame->GetNetworksTree();
  RunMainLoop(
      [&] {
        if (phase == 0) {
          if (frame->GetMenuItemsState() != TREE_ITEM_AUTHENTICATED && !ItemEnabled(frame, viewFrame::ID_MENUITEM_UPG))
            sawKind1 = true;
          // Logged in to the local adapter, every station in the tree, the pages filled.
          if (frame->GetMacLabel()->GetLabel() != local) return true;
          if (frame->GetNicknameCtrl()->GetValue() != "Desk") return true;
          if (frame->GetUptimeLabel()->GetLabel().empty()) return true;
          for (const auto& m : all)
            if (!NodeOf(tree, m).IsOk()) return true;
          if (frame->GetVisibleNodesGrid()->GetNumberRows() == 0 || frame->GetSpeedRatesGrid()->GetNumberRows() == 0)
            return true;
          if (frame->GetVersionText()->GetValue() == "Versioning Information:") return true;
          FramePng(frame, "view_program_local_adapter.png");
          EXPECT_EQ(frame->GetMenuItemsState(), TREE_ITEM_AUTHENTICATED);
          for (long id : {viewFrame::ID_MENUITEM_UPG, viewFrame::ID_MENUITEM_RESTART, viewFrame::ID_MENUITEM_FACTORYRESET,
                          viewFrame::ID_MENUITEM_CHANGEHFID, viewFrame::ID_MENUITEM_CHNET})
            EXPECT_TRUE(ItemEnabled(frame, id)) << id;
          // No pop-up on the root or on another adapter; one on the authenticated adapter.
          SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, tree->GetRootItem());
          SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, NodeOf(tree, all[1]));
          EXPECT_EQ(popups, 0);
          SendTreeEvent(tree, wxEVT_TREE_ITEM_RIGHT_CLICK, NodeOf(tree, local));
          EXPECT_EQ(popups, 1);
          EXPECT_TRUE(dialogs.shown.empty());
          // Choosing the version-1 adapter: the prompt, answered with its password, and the login.
          SendTreeEvent(tree, wxEVT_TREE_SEL_CHANGING, NodeOf(tree, v1));
          phase = 1;
          return true;
        }
        if (phase == 1) {
          std::string auth;
          AppEnv* env = AppEnv::GetInstance();
          env->GetEngineWrapper()->GetAuthDevice(auth);
          AppEnv::ReleaseInstance();
          if (auth != v1 || frame->GetMacLabel()->GetLabel() != v1 || frame->GetNicknameCtrl()->GetValue() != "Old V1")
            return true;
          // The pages refreshed from the new adapter: the local adapter is now one of its peers.
          bool localListed = false;
          wxGrid* rates = frame->GetSpeedRatesGrid();
          for (int r = 0; r < rates->GetNumberRows(); ++r) localListed |= rates->GetCellValue(r, 1) == local;
          if (!localListed) return true;
          EXPECT_NE(NodeOf(tree, v1), wxTreeItemId());
          // The picture once the main loop has drawn the new state (a window is drawn from the main
          // loop, not from inside this tick).
          phase = 2;
          shotAt = Clock::now() + 800ms;
          return true;
        }
        if (phase == 2) {
          if (Clock::now() < shotAt) return true;
          FramePng(frame, "view_program_version1_adapter.png");
          frame->Close(true);
          return false;
        }
        return true;
      },
      60s);
  app_->ShutDown();
  EXPECT_TRUE(sawKind1);
  size_t prompts = 0;
  for (const auto& d : dialogs.shown)
    if (d.caption == "Device Password") ++prompts;
  EXPECT_EQ(prompts, 1u);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown[0].caption, "Device Password");
  EXPECT_EQ(dialogs.shown[0].message, "Please enter the password");
  net.Stop();
}

// The whole customisation path through the program's own commands: the local adapter's parameters
// loaded, a value changed by a session script run from the menu, saved to the adapter (into its
// simulated flash alone), the adapter restarted and logged in to again, and the value read back.
TEST_F(ViewAppNet, ProgramLoadsChangesSavesRestartsAndReadsBackTheLocalAdapter) {
  simnet::ProgramNetwork net;
  std::string why;
  ASSERT_TRUE(net.Start("vq", &why)) << why;
  enabled_ = net.EnableAdaptersText();
  ASSERT_FALSE(enabled_.empty());
  std::ofstream(SettingsPath()) << "EnableAdapters=" << enabled_ << "\n";
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  frame->SetSaveRestartDelayForTesting(0);
  const simnet::Mac localMac = simnet::ProgramNetwork::Local();
  const std::string local = simnet::SimNetworkRig::MacText(localMac);
  const t_ParamDescriptorAttributes d =
      txntest::DescriptorOf(PARAM_CHANNEL_K7, board_options3, simnet::ProgramNetwork::kK7Revision);
  upgradetest::ScriptedDialogs dialogs(wxID_OK);
  auto menu = [&](long id) {
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  auto authenticated = [] {
    std::string mac;
    AppEnv* env = AppEnv::GetInstance();
    IEngineWrapper* bridge = env->GetEngineWrapper();
    const bool known = bridge->IsAuthenticated() && bridge->GetAuthDevice(mac);
    AppEnv::ReleaseInstance();
    return known ? mac : std::string();
  };
  uint32_t before = 0, after = 0;
  size_t otherWrites = 0;
  RunMainLoop(
      [&] {
        if (frame->GetMacLabel()->GetLabel() != local || authenticated() != local) return true;
        CustomParamContainer& box = frame->GetContainer();
        menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Customizing " + local);
        EXPECT_TRUE(box.GetParamValue(board_options3, before));
        EXPECT_EQ(box.GetNumParamsModified(), 0);

        // "Run script" with a script that changes one value.
        const std::string script = work_ + "/session.xml";
        char value[16];
        std::snprintf(value, sizeof value, "%08X", before ^ 0x30);
        std::ofstream(script) << "<session>\r\n<param>\r\n<id>board_options3</id>\r\n<value>" << value
                              << "</value>\r\n</param>\r\n</session>\r\n";
        dialogs.chosen = script;
        menu(viewFrame::ID_MENUITEM_LOADFROMSCRIPT);
        uint32_t changed = 0;
        EXPECT_TRUE(box.GetParamValue(board_options3, changed));
        EXPECT_EQ(changed, before ^ 0x30);
        EXPECT_GE(box.GetNumParamsModified(), 1);

        // "Save to Adaptor": written, the adapter restarted and read back.
        for (uint8_t n = 2; n <= 6; ++n) otherWrites += net.devices().Writes(simnet::ProgramNetwork::Station(n));
        menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
        EXPECT_TRUE(box.GetParamValue(board_options3, after));
        EXPECT_EQ(box.GetNumParamsModified(), 0);
        frame->Close(true);
        return false;
      },
      120s);
  EXPECT_EQ(after, before ^ 0x30);
  EXPECT_EQ(authenticated(), local);  // logged in to again after its restart
  app_->ShutDown();
  simadapter::Bytes raw;
  ASSERT_TRUE(net.devices().Stored(localMac, static_cast<uint16_t>(d.flashIndex), &raw));
  ASSERT_EQ(raw.size(), 4u);
  EXPECT_EQ(uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 | uint32_t(raw[3]) << 24, before ^ 0x30);
  EXPECT_EQ(net.restarts().Restarts(localMac), 1u);
  size_t othersAfter = 0;
  for (uint8_t n = 2; n <= 6; ++n) {
    othersAfter += net.devices().Writes(simnet::ProgramNetwork::Station(n));
    EXPECT_EQ(net.restarts().Restarts(simnet::ProgramNetwork::Station(n)), 0u) << int(n);
  }
  EXPECT_EQ(othersAfter, otherWrites);
  // No failure box on the way.
  for (const auto& shown : dialogs.shown) EXPECT_EQ(shown.kind, "file") << shown.message;
  net.Stop();
}

// Each adapter of the simulated network whose parameters the program edits (the local K7 adapter, the
// K3 and the K7 adapter behind the power line), chosen in the tree, its parameters loaded and saved
// back without an edit, to the adapter and to a parameter image file, through the program's own
// commands and its own QoS check: no box on the way, the file written, the adapter's flash as it was.
TEST_F(ViewAppNet, ParametersLoadedAndSavedWithoutAnEditChangeNoAdapter) {
  simnet::ProgramNetwork net;
  std::string why;
  ASSERT_TRUE(net.Start("vs", &why)) << why;
  enabled_ = net.EnableAdaptersText();
  ASSERT_FALSE(enabled_.empty());
  std::ofstream(SettingsPath()) << "EnableAdapters=" << enabled_ << "\n";
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  frame->SetSaveRestartDelayForTesting(0);
  struct Case {
    const char* what;
    simnet::Mac mac;
  };
  const Case cases[] = {{"local K7 adapter", simnet::ProgramNetwork::Local()},
                        {"K3 adapter", simnet::ProgramNetwork::K3()},
                        {"K7 adapter", simnet::ProgramNetwork::K7()}};
  std::vector<std::map<uint16_t, simadapter::Bytes>> before;
  for (const Case& c : cases) before.push_back(net.devices().Snapshot(c.mac));
  upgradetest::ScriptedDialogs dialogs(wxID_OK);
  auto menu = [&](long id) {
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
  };
  auto authenticated = [] {
    std::string mac;
    AppEnv* env = AppEnv::GetInstance();
    IEngineWrapper* bridge = env->GetEngineWrapper();
    const bool known = bridge->IsAuthenticated() && bridge->GetAuthDevice(mac);
    AppEnv::ReleaseInstance();
    return known ? mac : std::string();
  };
  wxTreeCtrl* tree = frame->GetNetworksTree();
  size_t at = 0;
  bool chosen = false;
  std::vector<std::string> files;
  RunMainLoop(
      [&] {
        if (at == std::size(cases)) {
          frame->Close(true);
          return false;
        }
        const Case& c = cases[at];
        const std::string mac = simnet::SimNetworkRig::MacText(c.mac);
        if (!chosen) {
          // Chosen in the tree once it shows the adapter (the local one is logged in at start).
          if (!NodeOf(tree, mac).IsOk() || authenticated().empty()) return true;
          if (authenticated() != mac) SendTreeEvent(tree, wxEVT_TREE_SEL_CHANGING, NodeOf(tree, mac));
          chosen = true;
          return true;
        }
        if (authenticated() != mac || frame->GetMacLabel()->GetLabel() != mac) return true;
        SCOPED_TRACE(c.what);
        const size_t boxesBefore = dialogs.shown.size();
        menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Customizing " + mac);
        EXPECT_EQ(frame->GetContainer().GetNumParamsModified(), 0);
        menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
        files.push_back(work_ + "/saved-" + std::to_string(at) + ".bin");
        dialogs.chosen = files.back();
        menu(viewFrame::ID_MENUITEM_SAVETOPARAMCONFIG);
        dialogs.chosen.clear();
        for (size_t i = boxesBefore; i < dialogs.shown.size(); ++i)
          EXPECT_EQ(dialogs.shown[i].kind, "file") << dialogs.shown[i].message;
        ++at;
        chosen = false;
        return true;
      },
      120s);
  EXPECT_EQ(at, std::size(cases)) << "not every adapter was reached";
  app_->ShutDown();
  for (size_t i = 0; i < at; ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_GT(testsupport::ReadFile(files[i]).size(), 0u) << files[i];
    EXPECT_EQ(net.devices().Writes(cases[i].mac), 0u);
    EXPECT_TRUE(net.devices().Snapshot(cases[i].mac) == before[i]) << "the flash changed";
  }
  net.Stop();
}

TEST_F(ViewAppNet, AllInterfacesStationEventsInTheViewerScreenshotAndOrderedShutdown) {
  StartRig("va", 2, 3);
  ASSERT_FALSE(enabled_.empty());
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  EXPECT_EQ(app_->GetInterfaceName(), nullptr);
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(frame->GetTitle(), "Orvanto Configuration Tool v1.0");
  EXPECT_EQ(wxTheApp->GetAppName(), "Corvanta");
  EXPECT_EQ(wxTheApp->GetVendorName(), "Halvetic");
  EXPECT_EQ(wxTheApp->GetTopWindow(), frame);

  std::vector<simnet::Mac> all;
  for (const auto& seg : rig_.segments()) all.insert(all.end(), seg->stations.begin(), seg->stations.end());

  // A window's private temporary folder of this run; the environment removes it when it goes.
  std::string tmp;
  ASSERT_TRUE(AppEnv::GetInstance()->GetTmpPathDir(tmp));
  AppEnv::ReleaseInstance();
  ASSERT_TRUE(Exists(tmp));

  std::vector<std::string> rows;
  int phase = 0;
  RunMainLoop(
      [&] {
        if (phase == 0) {
          const auto events = Events();
          for (const auto& m : all)
            if (Count(events, Connected(m)) == 0) return true;
          Log::GetInstance()->Show(true);  // what the "Event Viewer..." item does
          phase = 1;
          return true;
        }
        Log* viewer = Log::GetInstance();
        if (phase == 1 && viewer->GetGrid()->GetNumberRows() >= static_cast<int>(all.size())) {
          Pump(300ms);
          for (int r = 0; r < viewer->GetGrid()->GetNumberRows(); ++r) rows.push_back(viewer->GetGrid()->GetCellValue(r, 2).ToStdString());
          const std::string mainShot = std::string(CORVANTA_ARTEFACT_DIR) + "/view_app_main_frame.jpg";
          testsupport::WaitForKeptFile(frame, mainShot, [&](const wxString& into) { utils::Screenshot(frame, into); },
                                       [](const wxImage& image) { return Colours(image, 8) >= 8; });
          // The screen once the viewer painted itself on it.
          testsupport::WaitForPainted(viewer, "the event viewer",
                                      [](const wxImage& image) { return Colours(image, 8) >= 8; });
          KeepPng(testsupport::WaitForPicture(viewer, "view_app_event_viewer.png", [] { return ScreenImage(); },
                                              [](const wxImage& image) { return Colours(image, 16) >= 16; }),
                  "view_app_event_viewer.png");
          frame->Close(true);
          return false;
        }
        return true;
      },
      30s);
  app_->ShutDown();

  // Every station of both networks is in the viewer, once, as its connected event.
  for (const auto& m : all) EXPECT_EQ(Count(rows, Connected(m)), 1u) << simnet::SimNetworkRig::MacText(m);
  // Discovery ran on both host interfaces.
  for (const auto& seg : rig_.segments()) EXPECT_GT(seg->discovery->RequestsSeen(), 0u) << seg->host;

  const std::vector<std::string> start = {"start: names",      "start: single instance", "start: program folder",
                                          "start: main-frame holder", "start: error log", "start: interface (all)",
                                          "start: engine and sink",   "start: saved interfaces",
                                          "start: main frame shown"};
  std::vector<std::string> expected = start;
  expected.insert(expected.end(), kShutdownOrder.begin(), kShutdownOrder.end());
  EXPECT_EQ(WithoutFolder(Steps()), expected);
  EXPECT_NE(std::find(Steps().begin(), Steps().end(), "start: program folder " + prog_), Steps().end());

  // Saved at shutdown from the engine's enabled interfaces, which were the saved ones.
  EXPECT_NE(ReadAll(SettingsPath()).find("EnableAdapters=" + enabled_), std::string::npos) << ReadAll(SettingsPath());
  EXPECT_NE(ReadAll(SettingsPath()).find("Temperature=FALSE"), std::string::npos);
  // The engine's log in the working folder says which discovery value went out; no failure was
  // recorded anywhere.
  EXPECT_TRUE(Exists(work_ + "/engine.log"));
  const std::string engineLog = ReadAll(work_ + "/engine.log");
  EXPECT_NE(engineLog.find("discovery: no request constant configured; the built-in value"), std::string::npos)
      << engineLog;
  EXPECT_EQ(engineLog.find("FATAL"), std::string::npos) << engineLog;
  EXPECT_EQ(engineLog.find("ASSERT"), std::string::npos) << engineLog;
  EXPECT_FALSE(Exists(work_ + "/l2drv_err.log"));
  EXPECT_FALSE(Exists(prog_ + "/view.log"));
  // The single-instance lock is gone with the program.
  EXPECT_FALSE(Exists(home_ + "/viewApp-" + wxGetUserId().ToStdString()));
  // The environment went with the program, and its temporary folder with it.
  EXPECT_FALSE(Exists(tmp)) << tmp;
}

// A first start: nothing saved about the interfaces, so discovery runs nowhere and the status bar
// names the item that enables an interface. "Network Interfaces..." chosen as the menu sends it, one
// interface checked in its window and confirmed: its stations fill the tree, the hint goes, and the
// interface is saved as enabled at close.
TEST_F(ViewAppNet, FirstStartHintsAtNetworkInterfacesWhoseChoiceFindsTheAdaptersAndIsSavedAtClose) {
  std::string why;
  ASSERT_TRUE(rig_.Start("vh", 2, 2, &why)) << why;
  std::ofstream(SettingsPath()) << "Temperature=FALSE\n";  // no "EnableAdapters"
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  const wxString hint = interface_report::NoneEnabledStatusText();
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), hint);
  EXPECT_NE(hint.Find("Network Interfaces..."), wxNOT_FOUND);
  // The hint is read whole in the frame as it first opens: its field holds the text and its margins,
  // and the bar as painted shows text right up to where the hint ends (a cut text stops at the field's
  // edge, short of it).
  {
    wxStatusBar* bar = frame->GetStatusBar();
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(0, field));
    const int textWidth = bar->GetTextExtent(hint).x;
    EXPECT_GE(field.width, textWidth + 4) << "the first field is " << field.width << " px for a hint of " << textWidth
                                          << " px in a frame " << frame->GetSize().x << " px wide";
    auto lastInk = [&](const wxImage& image) {
      int last = -1;
      for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
          if (image.GetRed(x, y) < 100) last = std::max(last, x);
      return last;
    };
    const wxImage picture = testsupport::WaitForPainted(bar, "view_program_first_start_hint.png", [&](const wxImage& image) {
      return testsupport::NotBlank(image) && lastInk(image) >= field.x + textWidth - 8;
    });
    KeepPng(picture, "view_program_first_start_hint.png");
    KeepPng(testsupport::WaitForPicture(frame, "view_program_first_start.png", [] { return ScreenImage(); },
                                        [](const wxImage& image) { return Colours(image, 8) >= 8; })
                .GetSubImage(frame->GetScreenRect()),
            "view_program_first_start.png");
  }

  const simnet::Segment& chosen = *rig_.segments()[1];
  const simnet::Segment& other = *rig_.segments()[0];
  wxTreeCtrl* tree = frame->GetNetworksTree();
  std::string savedText;  // what the chosen interface's index is saved as
  wxString statusBeforeChoice, statusAfterChoice;
  bool sawWindow = false;
  int phase = 0;
  Clock::time_point quietUntil, windowDrawnBy;
  RunMainLoop(
      [&] {
        if (phase == 0) {
          // Two discovery rounds: nothing is broadcast while no interface is enabled.
          if (quietUntil == Clock::time_point{}) quietUntil = Clock::now() + 2500ms;
          if (Clock::now() < quietUntil) return true;
          statusBeforeChoice = frame->GetStatusBar()->GetStatusText(0);
          for (const auto& seg : rig_.segments()) EXPECT_EQ(seg->discovery->RequestsSeen(), 0u) << seg->host;
          // Chosen from the menu: the event is handled by the main loop, whose handler runs the window modal.
          auto* event = new wxCommandEvent(wxEVT_MENU, static_cast<int>(viewFrame::ID_MENUITEM_NETINTF));
          event->SetEventObject(frame);
          frame->GetEventHandler()->QueueEvent(event);
          phase = 1;
          return true;
        }
        if (phase == 1) {
          LocalInterfaces* window = nullptr;
          for (wxWindow* w : wxTopLevelWindows)
            if (auto* l = dynamic_cast<LocalInterfaces*>(w))
              if (l->IsModal() && l->IsShown()) window = l;
          if (!window) return true;
          // Its picture once the main loop has drawn it.
          if (windowDrawnBy == Clock::time_point{}) windowDrawnBy = Clock::now() + 600ms;
          if (Clock::now() < windowDrawnBy) return true;
          sawWindow = true;
          const std::string shot = FramePng(window, "view_program_local_interfaces.png");
          wxImage picture;
          EXPECT_TRUE(picture.LoadFile(shot, wxBITMAP_TYPE_PNG)) << shot;
          EXPECT_GE(Colours(picture, 8), 8u) << "the interfaces window was not drawn: " << shot;
          std::vector<engine_app::tS_NetworkAdapter> listed;
          engine_app::Engine::Current()->GetNetworkAdapters(listed);
          wxCheckListBox* list = window->GetList();
          EXPECT_EQ(list->GetCount(), listed.size());
          int row = -1;
          for (size_t i = 0; i < listed.size() && i < list->GetCount(); ++i) {
            EXPECT_FALSE(list->IsChecked(static_cast<unsigned>(i))) << listed[i].device_name;
            if (listed[i].device_name == chosen.host) row = static_cast<int>(i);
          }
          EXPECT_GE(row, 0) << "no row for " << chosen.host;
          if (row >= 0) {
            const std::string index = std::to_string(listed[static_cast<size_t>(row)].index);
            // The row shows the number that is saved.
            EXPECT_TRUE(list->GetString(static_cast<unsigned>(row)).StartsWith(index + ": " + chosen.host + " "))
                << list->GetString(static_cast<unsigned>(row));
            savedText = index + ";";
            list->Check(static_cast<unsigned>(row), true);
          }
          wxCommandEvent click(wxEVT_BUTTON, window->GetOkButton()->GetId());
          click.SetEventObject(window->GetOkButton());
          window->GetOkButton()->GetEventHandler()->ProcessEvent(click);
          phase = 2;
          return true;
        }
        for (const auto& m : chosen.stations)
          if (!NodeOf(tree, simnet::SimNetworkRig::MacText(m)).IsOk()) return true;
        statusAfterChoice = frame->GetStatusBar()->GetStatusText(0);
        frame->Close(true);
        return false;
      },
      60s);
  app_->ShutDown();

  EXPECT_EQ(statusBeforeChoice, hint);
  EXPECT_TRUE(sawWindow);
  EXPECT_NE(statusAfterChoice, hint);
  EXPECT_GT(chosen.discovery->RequestsSeen(), 0u);
  EXPECT_EQ(other.discovery->RequestsSeen(), 0u);
  const auto events = Events();
  for (const auto& m : other.stations) EXPECT_EQ(Count(events, Connected(m)), 0u);
  ASSERT_FALSE(savedText.empty());
  EXPECT_EQ(SavedEnableAdapters(), savedText);
}

// The network that the try-out script runs the program against, with eight stations behind each of
// its two extra interfaces (one power-line network): every station that answers discovery is
// identified (session opened and station information read), and every station behind every interface
// is shown in the tree. How soon after the first broadcast (some 2 s) is printed: a loaded machine
// stretches it, and the try-out script and the discovery benchmark measure it.
TEST_F(ViewAppNet, TryOutNetworkEveryStationIsIdentifiedAndShown) {
  simnet::ProgramNetwork net;
  std::string why;
  ASSERT_TRUE(net.Start("vi", &why, simnet::SimNetworkRig::StationMacs(2, 8))) << why;
  const simnet::SimNetworkRig::SharedNetwork shared{simnet::ProgramNetwork::Nid(), simnet::ProgramNetwork::Stations()};
  ASSERT_TRUE(rig_.Start("vj", 2, 8, &why, &shared)) << why;
  enabled_ = net.EnableAdaptersText() + rig_.EnableAdaptersText();
  ASSERT_EQ(std::count(enabled_.begin(), enabled_.end(), ';'), 3) << enabled_;
  std::ofstream(SettingsPath()) << "EnableAdapters=" << enabled_ << "\n";
  simnet::IdentificationWatch watch;
  watch.Add(net.sim(), net.discovery(), simnet::ProgramNetwork::IdentifiedOnDiscovery());
  std::vector<std::string> shown;  // every station of every interface, the version-1 adapter included
  for (uint8_t n = 1; n <= 6; ++n) shown.push_back(simnet::SimNetworkRig::MacText(simnet::ProgramNetwork::Station(n)));
  for (const auto& seg : rig_.segments()) {
    watch.Add(*seg->sim, *seg->discovery, seg->stations);
    for (const auto& m : seg->stations) shown.push_back(simnet::SimNetworkRig::MacText(m));
  }
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  wxTreeCtrl* tree = frame->GetNetworksTree();
  simnet::IdentificationWatch::Result result;
  std::vector<std::string> missing;  // from the tree
  Clock::time_point shotAt;
  RunMainLoop(
      [&] {
        if (shotAt == Clock::time_point{}) {
          result = watch.Check();
          missing.clear();
          for (const auto& m : shown)
            if (!NodeOf(tree, m).IsOk()) missing.push_back(m);
          if (!result.pending.empty() || !missing.empty()) return true;
          // The picture once the main loop has drawn the full tree, on a frame tall enough to hold it.
          frame->SetSize(0, 0, 1000, 1000);
          shotAt = Clock::now() + 800ms;
          return true;
        }
        if (Clock::now() < shotAt) return true;
        FramePng(frame, "view_program_try_out_network.png");
        frame->Close(true);
        return false;
      },
      60s);
  app_->ShutDown();
  const Clock::time_point first = watch.FirstBroadcast();
  net.Stop();

  EXPECT_EQ(result.stations, 21u);
  for (const auto& m : result.pending) ADD_FAILURE() << "not identified: " << simnet::SimNetworkRig::MacText(m);
  for (const auto& m : missing) ADD_FAILURE() << "not in the tree: " << m;
  ASSERT_NE(first, Clock::time_point{});
  const double seconds = std::chrono::duration<double>(result.last - first).count();
  std::fprintf(stderr, "%zu stations identified %.3f s after the first discovery broadcast\n", result.stations,
               seconds);
}

TEST_F(ViewAppNet, OneNamedInterfaceOnly) {
  StartRig("vb", 2, 2);
  const std::string named = rig_.segments()[1]->host;
  SetArgs({"corvanta", named});
  ASSERT_TRUE(app_->OnInit());
  ASSERT_NE(app_->GetInterfaceName(), nullptr);
  EXPECT_EQ(std::string(app_->GetInterfaceName()), named);

  const auto& wanted = rig_.segments()[1]->stations;
  Clock::time_point seen{};
  RunMainLoop(
      [&] {
        const auto events = Events();
        for (const auto& m : wanted)
          if (Count(events, Connected(m)) == 0) return true;
        if (seen == Clock::time_point{}) seen = Clock::now();
        // Two more discovery rounds: the other interface would have answered by now.
        if (Clock::now() - seen < 2500ms) return true;
        Frame()->Close(true);
        return false;
      },
      30s);
  app_->ShutDown();

  const auto events = Events();
  for (const auto& m : rig_.segments()[0]->stations) EXPECT_EQ(Count(events, Connected(m)), 0u);
  EXPECT_EQ(rig_.segments()[0]->discovery->RequestsSeen(), 0u);
  EXPECT_GT(rig_.segments()[1]->discovery->RequestsSeen(), 0u);
  EXPECT_NE(std::find(Steps().begin(), Steps().end(), "start: interface " + named), Steps().end());
  // Only the named interface exists for the engine; the other saved interface, which this run did
  // not use, stays saved as enabled.
  EXPECT_EQ(std::count(enabled_.begin(), enabled_.end(), ';'), 2) << enabled_;
  EXPECT_EQ(SavedEnableAdapters(), enabled_);
}

// The full edition's switch on the command line, alone and beside the one interface name, before or
// after it: the frame's bar holds the seven menus and the name still names the interface; without the
// switch the four menus of the default edition.
TEST_F(ViewAppNet, TheFullMenusSwitchBesideTheInterfaceName) {
  struct Case {
    std::vector<std::string> args;
    bool full;
    const char* interfaceName;  // null: all interfaces
  };
  StartRig("vm", 1, 1);
  const std::string named = rig_.segments()[0]->host;
  const Case cases[] = {{{"corvanta", "--full-menus"}, true, nullptr},
                        {{"corvanta", "--full-menus", named}, true, named.c_str()},
                        {{"corvanta", named, "--full-menus"}, true, named.c_str()},
                        {{"corvanta", named}, false, named.c_str()}};
  testsupport::DialogRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    SetArgs(c.args);
    ASSERT_TRUE(app_->OnInit());
    EXPECT_EQ(app_->FullMenusRequested(), c.full);
    EXPECT_EQ(app_->GetInterfaceName() ? std::string(app_->GetInterfaceName()) : std::string("(all)"),
              c.interfaceName ? c.interfaceName : "(all)");
    viewFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->HasFullMenus(), c.full);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), c.full ? 7u : 4u);
    frame->Close(true);
    Pump(100ms);
    app_->ShutDown();
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().message;
}

TEST_F(ViewAppNet, MisspeltInterfaceNameIsLoggedToldAndTheSavedInterfacesAreKept) {
  StartRig("vf", 2, 1);
  const std::string before = SavedEnableAdapters();
  ASSERT_EQ(before, enabled_);
  SetArgs({"corvanta", "vfnosuch0"});
  testsupport::DialogRecorder boxes;
  ASSERT_TRUE(app_->OnInit());
  wxString status;
  RunMainLoop(
      [&] {
        if (boxes.shown.empty()) return true;  // the box comes once the main loop runs
        status = Frame()->GetStatusBar()->GetStatusText(0);
        Frame()->Close(true);
        return false;
      },
      30s);
  app_->ShutDown();

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, "Unknown network interface");
  EXPECT_NE(boxes.shown[0].message.ToStdString().find("no network interface named \"vfnosuch0\""), std::string::npos)
      << boxes.shown[0].message;
  EXPECT_TRUE(boxes.shown[0].style & wxICON_WARNING);
  EXPECT_EQ(status, "No network interface named \"vfnosuch0\"");
  const std::string engineLog = ReadAll(work_ + "/engine.log");
  EXPECT_NE(engineLog.find("] discovery: no interface named vfnosuch0\n"), std::string::npos) << engineLog;
  // Nothing was discovered, and the saved interfaces survive the run.
  for (const auto& seg : rig_.segments()) EXPECT_EQ(seg->discovery->RequestsSeen(), 0u);
  EXPECT_EQ(SavedEnableAdapters(), before);
}

TEST_F(ViewAppNet, DiscoveryRequestConstantFromTheSettingsFileGoesOnTheWire) {
  StartRig("vg", 1, 2);
  const simadapter::Bytes configured = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                        0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
  // These adapters answer only a request with their value.
  for (const auto& seg : rig_.segments()) seg->discovery->ExpectConstant(configured);
  std::ofstream(SettingsPath(), std::ios::app) << viewApp::kDiscoveryConstantKey << "=a0a1a2a3a4a5a6a7a8a9aaabacadaeaf\n";
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  const auto& wanted = rig_.segments()[0]->stations;
  RunMainLoop(
      [&] {
        const auto events = Events();
        for (const auto& m : wanted)
          if (Count(events, Connected(m)) == 0) return true;
        Frame()->Close(true);
        return false;
      },
      30s);
  app_->ShutDown();
  EXPECT_EQ(rig_.segments()[0]->discovery->LastConstant(), configured);
  const std::string engineLog = ReadAll(work_ + "/engine.log");
  EXPECT_NE(engineLog.find("discovery: the configured request constant A0A1A2A3A4A5A6A7A8A9AAABACADAEAF is used"),
            std::string::npos)
      << engineLog;
}

TEST_F(ViewAppNet, RealProgramRunsSecondInstanceIsRefusedAndSigtermShutsDownInOrder) {
  StartRig("vc", 2, 2);
  const std::string childWork = home_ + "/child-work";
  // Started with its standard descriptors closed, as some launchers start programs.
  const pid_t child = StartRealProgram({}, childWork, true);
  ASSERT_GT(child, 0);
  // Whatever fails below, the program does not outlive the test.
  Reaper reaper{child};
  // Running: the lock is taken and discovery broadcasts on both host interfaces.
  const std::string lock = home_ + "/viewApp-" + wxGetUserId().ToStdString();
  const auto deadline = Clock::now() + 30s;
  auto running = [&] {
    if (!Exists(lock)) return false;
    for (const auto& seg : rig_.segments())
      if (seg->discovery->RequestsSeen() == 0) return false;
    return true;
  };
  while (!running() && Clock::now() < deadline) Pump(50ms);
  ASSERT_TRUE(running()) << "the program did not start";
  // A write past a file-size limit fails instead of ending the program: the signal is ignored.
  EXPECT_TRUE(IgnoresSignal(child, SIGXFSZ)) << "the running program does not ignore SIGXFSZ";
  // A write into a pipe whose reader has gone fails instead of ending the program, and the programs it
  // starts get the signal at its default: caught (exec resets it), not ignored (exec keeps that).
  EXPECT_TRUE(CatchesSignal(child, SIGPIPE)) << "the running program does not catch SIGPIPE";
  EXPECT_FALSE(IgnoresSignal(child, SIGPIPE)) << "the running program ignores SIGPIPE";
  // Its standard descriptors, closed as it started, hold /dev/null: none of its own files took them.
  for (int fd = 0; fd <= 2; ++fd) {
    const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "/dev/null") << link;
  }
  // The picture is kept once the program's window is drawn on the (otherwise empty) screen.
  wxImage shot = ScreenImage();
  const auto drawnBy = Clock::now() + testsupport::kPaintBound;
  while (Colours(shot, 16) < 16 && Clock::now() < drawnBy) {
    Pump(100ms);
    shot = ScreenImage();
  }
  KeepPng(shot, "view_app_running_program.png");
  EXPECT_GE(Colours(shot, 16), 16u) << "view_app_running_program.png: the program's window was not drawn on "
                                    << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "?") << " within " << testsupport::kPaintBound.count() << " s";

  // A second instance under the same user: the logged error, nothing else made.
  const size_t logged = g_log->messages.size();
  SetArgs({"corvanta"});
  EXPECT_FALSE(app_->OnInit());
  ASSERT_GT(g_log->messages.size(), logged);
  EXPECT_EQ(g_log->messages.back(), viewApp::kAnotherInstanceText);
  EXPECT_EQ(Steps(), (std::vector<std::string>{"start: names", "start: another instance"}));
  EXPECT_EQ(app_->GetMainFrameHolder(), nullptr);
  EXPECT_FALSE(Exists(prog_ + "/view.log"));
  EXPECT_FALSE(Exists(work_ + "/engine.log"));

  // The running program ends in order on SIGTERM: it saves the interfaces and drops its lock.
  ::remove(SettingsPath().c_str());
  ASSERT_EQ(::kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(WaitForEnd(child, &status, 30s), child) << "the program did not end after SIGTERM";
  reaper.pid = 0;
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(ReadAll(SettingsPath()).find("EnableAdapters=" + enabled_), std::string::npos) << ReadAll(SettingsPath());
  EXPECT_TRUE(Exists(childWork + "/engine.log"));
  EXPECT_FALSE(Exists(lock));
}

// Ctrl+C in the terminal while a message box is open (the one a misspelt interface name brings at
// start): the box ends with the program, which ends in order, with its exit code and its lock
// dropped, as without a box; it does not wait for someone to press the box's OK.
TEST_F(ViewAppNet, CtrlCWithAMessageBoxOpenEndsTheProgramInOrder) {
  StartRig("vk", 1, 1);
  const std::string before = SavedEnableAdapters();
  const pid_t child = StartRealProgram({"vknosuch0"}, home_ + "/child-work");
  ASSERT_GT(child, 0);
  Reaper reaper{child};
  const std::string lock = home_ + "/viewApp-" + wxGetUserId().ToStdString();
  const char* const caption = "Unknown network interface";
  const auto boxShown = [&] {
    const std::vector<std::string> shown = ShownWindowTitles();
    return std::find(shown.begin(), shown.end(), caption) != shown.end();
  };
  const auto deadline = Clock::now() + 30s;
  while (!(Exists(lock) && boxShown()) && Clock::now() < deadline) Pump(50ms);
  ASSERT_TRUE(Exists(lock) && boxShown()) << "waited for the program to show the box \"" << caption << "\"";

  ASSERT_EQ(::kill(child, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(WaitForEnd(child, &status, 30s), child)
      << "the program did not end after Ctrl+C; the box is " << (boxShown() ? "still shown" : "gone");
  reaper.pid = 0;
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(Exists(lock));
  EXPECT_FALSE(boxShown());
  EXPECT_EQ(SavedEnableAdapters(), before);
}

// End signals sent at the same moment on as many threads: each thread, once all are ready, sends its
// signal to itself, as a signal to the process reaches whichever of its threads the kernel picks.
void RaiseTogether(const std::vector<int>& signals) {
  std::atomic<size_t> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int signal : signals)
    threads.emplace_back([&ready, &go, signal] {
      sigset_t only;
      ::sigemptyset(&only);
      ::sigaddset(&only, signal);
      ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
      ready.fetch_add(1);
      while (!go.load(std::memory_order_acquire)) {
      }
      ::pthread_kill(::pthread_self(), signal);
    });
  while (ready.load() < signals.size()) std::this_thread::yield();
  go.store(true, std::memory_order_release);
  for (std::thread& t : threads) t.join();
}

// Ctrl+C reaching a whole job (the try-out launcher and the program alike, the launcher then passing its
// own on), or a closed terminal's SIGHUP, brings end signals to several of the program's threads at once.
// However many come together, and in several bursts before the main loop runs, the program ends once and
// in order from its main loop, and no check of the toolkit's fails on the way (in the program, its box
// would hold the end until someone answered it). The runs follow each other in one process.
TEST_F(ViewAppNet, EndSignalsOnManyThreadsAtOnceEndTheProgramOnceAndInOrder) {
  constexpr int kRuns = 12;
  constexpr int kBursts = 3;
  constexpr size_t kThreads = 6;
  const int ends[] = {SIGINT, SIGTERM, SIGHUP};
  std::vector<int> burst;
  for (size_t i = 0; i < kThreads; ++i) burst.push_back(ends[i % std::size(ends)]);
  const int asserts = testsupport::WxAssertCount();
  const auto deadline = Clock::now() + 200s;
  for (int run = 0; run < kRuns && !HasFailure(); ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1) + " of " + std::to_string(kRuns));
    {
      std::lock_guard<std::mutex> lock(stepsLock_);
      steps_.clear();
    }
    SetArgs({"corvanta"});
    ASSERT_TRUE(app_->OnInit());
    ASSERT_NE(Frame(), nullptr);
    for (int b = 0; b < kBursts; ++b) RaiseTogether(burst);
    SCOPED_TRACE("waited for the end signals to close the main frame");
    const int rc = RunMainLoop([] { return true; },
                               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    app_->ShutDown();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(testsupport::WxAssertCount(), asserts) << "a check of the toolkit's failed: " << testsupport::LastWxAssert();
    // The frame closed on the signals, once, and the shutdown kept its order.
    const std::vector<std::string> steps = Steps();
    const auto closes = std::find(steps.begin(), steps.end(), "interrupt: main frame closes");
    ASSERT_NE(closes, steps.end()) << "the end signals did not close the main frame";
    EXPECT_EQ(std::vector<std::string>(closes + 1, steps.end()), kShutdownOrder);
  }
}

// An end signal that comes between two runs of the program in one process (as the tests run it) ends
// neither: the process goes on, and the next run starts as if none had come.
TEST_F(ViewAppNet, AnEndSignalBetweenTwoRunsEndsNeither) {
  const auto deadline = Clock::now() + 120s;
  const auto remaining = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()); };
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  ::pthread_kill(::pthread_self(), SIGTERM);
  {
    SCOPED_TRACE("waited for SIGTERM to close the first run's main frame");
    EXPECT_EQ(RunMainLoop([] { return true; }, remaining()), 0);
  }
  app_->ShutDown();
  ASSERT_EQ(Count(Steps(), "interrupt: main frame closes"), 1u);

  ::pthread_kill(::pthread_self(), SIGTERM);
  {
    std::lock_guard<std::mutex> lock(stepsLock_);
    steps_.clear();
  }
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  // What the event loop has ready is handled now.
  wxTheApp->Yield(true);
  bool closedByTheTest = false;
  RunMainLoop(
      [&] {
        closedByTheTest = true;
        Frame()->Close(true);
        return false;
      },
      remaining());
  app_->ShutDown();
  EXPECT_TRUE(closedByTheTest) << "the second run ended before its main loop ran";
  const std::vector<std::string> steps = Steps();
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const std::string& s) { return s.rfind("interrupt:", 0) == 0; }),
            0)
      << "the signal between the runs reached the second";
  EXPECT_EQ(Count(steps, "shutdown: done"), 1u);
}

// Set for this program when corvanta_simnet runs it as the program (see ProgramOnADisplayOfItsOwn).
constexpr const char* kOwnDisplayEnv = "CORVANTA_PROGRAM_ON_A_DISPLAY_OF_ITS_OWN";

// How the try-out launcher (corvanta_simnet) is ended: the signal sent to it. Started under nohup
// (SIGHUP ignored), SIGHUP goes to its whole job, as a closed terminal sends it, and SIGTERM follows.
struct LauncherEnd {
  const char* name;
  int signal;
  bool underNohup;
};
const LauncherEnd kLauncherEnds[] = {
    {"Sigint", SIGINT, false},
    {"Sigterm", SIGTERM, false},
    {"SighupItsTerminalClosed", SIGHUP, false},
    {"UnderNohupSighupToTheJobThenSigterm", SIGHUP, true},
};
void PrintTo(const LauncherEnd& c, std::ostream* os) { *os << c.name; }

class TryOutLauncher : public ViewAppNet, public ::testing::WithParamInterface<LauncherEnd> {
 protected:
  // The pids of the process's children, as /proc lists them.
  static std::vector<pid_t> Children(pid_t pid) {
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
  }
  // The folder of the run that the launcher names in what it printed ("" before it does).
  static std::string RunFolder(const std::string& printed) {
    const std::string intro = "logs and settings of this run in ";
    const size_t at = printed.find(intro);
    if (at == std::string::npos) return "";
    return printed.substr(at + intro.size(), printed.find('\n', at) - at - intro.size());
  }
  // The "EnableAdapters" line of a settings file ("" when it has none).
  static std::string EnableAdaptersLine(const std::string& path) {
    std::istringstream text(ReadAll(path));
    for (std::string line; std::getline(text, line);)
      if (line.rfind("EnableAdapters=", 0) == 0) return line;
    return "";
  }
};

// corvanta_simnet passes on to the program what ends it: the program ends in order (its interfaces
// saved), and only then does the launcher take the simulated network down and end, with the program's
// status. Started under nohup, the launcher and the program keep SIGHUP ignored, and SIGTERM still ends
// them in order.
// The launcher runs this test program, which becomes the real one (ProgramOnADisplayOfItsOwn).
TEST_P(TryOutLauncher, EndsWithTheProgramWhichEndsInOrderFirst) {
  const LauncherEnd& c = GetParam();
  const auto deadline = Clock::now() + 200s;
  const auto waitFor = [&](const std::string& what, const std::function<bool()>& done) {
    testsupport::WaitingFor naming(what);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  };
  const std::string output = home_ + "/launcher.out";
  const std::string childProg = home_ + "/child-program";
  ::mkdir(childProg.c_str(), 0700);
  std::vector<std::string> env = ProgramEnvironment(childProg);
  env.push_back(std::string(kOwnDisplayEnv) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  // The program it runs is this test program, which becomes the real one on a display of its own.
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::string launcherPath = CORVANTA_SIMNET;
  char* const args[] = {&launcherPath[0], self, nullptr};
  const pid_t parent = ::getpid();
  const pid_t launcher = ::fork();
  if (launcher == 0) {
    // A job of its own, started as a shell starts one: nothing blocked, the signals at their defaults
    // (SIGHUP ignored under nohup). Its messages go to a file. It dies with this process.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) _exit(126);
    ::setpgid(0, 0);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGTERM, SIGXFSZ}) ::signal(sig, SIG_DFL);
    ::signal(SIGHUP, c.underNohup ? SIG_IGN : SIG_DFL);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) _exit(126);
    ::execve(args[0], args, envp.data());
    _exit(127);
  }
  ASSERT_GT(launcher, 0);
  ::setpgid(launcher, launcher);  // whichever of the two comes first
  // The run's folder, which the launcher leaves behind for the user, goes with the case.
  struct FolderRemover {
    std::string output;
    ~FolderRemover() {
      const std::string folder = RunFolder(ReadAll(output));
      if (folder.rfind("/tmp/corvanta_simnet.", 0) == 0) std::filesystem::remove_all(folder);
    }
  } runFolder{output};
  // Whatever fails below, neither the launcher nor the program outlives the case.
  struct JobReaper {
    pid_t job;
    ~JobReaper() {
      ::kill(-job, SIGKILL);
      ::waitpid(job, nullptr, 0);
    }
  } reaper{launcher};

  int status = 0;
  bool launcherEnded = false;
  const auto launcherEnds = [&] {
    if (!launcherEnded) launcherEnded = ::waitpid(launcher, &status, WNOHANG) == launcher;
    return launcherEnded;
  };
  // Running: the program has identified the stations of the simulated network and handles the signals
  // that end it (SIGHUP too, or ignores it).
  pid_t program = 0;
  const auto running = [&] {
    if (launcherEnds()) return true;
    const std::string text = ReadAll(output);
    if (text.find("stations identified") == std::string::npos && text.find("not identified") == std::string::npos)
      return false;
    if (program == 0) {
      const std::vector<pid_t> children = Children(launcher);
      if (children.size() != 1) return false;
      program = children[0];
    }
    return CatchesSignal(program, SIGTERM) && CatchesSignal(program, SIGINT) &&
           (CatchesSignal(program, SIGHUP) || IgnoresSignal(program, SIGHUP));
  };
  ASSERT_TRUE(waitFor("the program under corvanta_simnet to run", running))
      << "waited for the program under corvanta_simnet to identify the stations and handle the signals that end "
         "it; corvanta_simnet said:\n"
      << ReadAll(output);
  ASSERT_FALSE(launcherEnded) << "corvanta_simnet ended before the program ran, with status " << status
                              << "; it said:\n"
                              << ReadAll(output);
  const std::string printed = ReadAll(output);
  ASSERT_NE(printed.find("stations identified"), std::string::npos) << printed;
  ASSERT_NE(RunFolder(printed), "") << printed;
  const std::string settings = RunFolder(printed) + "/config/Halvetic/Corvanta.conf";
  const std::string enabled = EnableAdaptersLine(settings);
  ASSERT_NE(enabled, "") << settings;
  EXPECT_EQ(IgnoresSignal(launcher, SIGHUP), c.underNohup) << "whether corvanta_simnet ignores SIGHUP";
  EXPECT_EQ(IgnoresSignal(program, SIGHUP), c.underNohup) << "whether the program ignores SIGHUP";

  // The program writes its settings again as it closes in order.
  ::remove(settings.c_str());
  ASSERT_EQ(::kill(c.underNohup ? -launcher : launcher, c.signal), 0);
  if (c.underNohup) ASSERT_EQ(::kill(launcher, SIGTERM), 0);
  ASSERT_TRUE(waitFor("corvanta_simnet to end", launcherEnds))
      << "waited for corvanta_simnet to end after " << c.name;
  ASSERT_TRUE(WIFEXITED(status)) << "corvanta_simnet ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                 << " instead of waiting for the program";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the program's status, which corvanta_simnet passes on";
  errno = 0;
  EXPECT_TRUE(::kill(-launcher, 0) != 0 && errno == ESRCH) << "the program outlives corvanta_simnet";
  EXPECT_EQ(EnableAdaptersLine(settings), enabled) << "the settings the program saves as it closes";
}

INSTANTIATE_TEST_SUITE_P(Signals, TryOutLauncher, ::testing::ValuesIn(kLauncherEnds),
                         [](const ::testing::TestParamInfo<LauncherEnd>& info) { return std::string(info.param.name); });

// The record file's disk, as a pipe: slow (it takes 16 KiB every 50 ms), or stopped (it takes nothing),
// until Release; then it takes everything until the file's last writer has closed it. It releases itself
// at `rescueAt`: a program that wrongly waits for it is then let go, and the case fails on what it checks.
class PipeDisk {
 public:
  PipeDisk(bool stopped, Clock::time_point rescueAt) : m_rescueAt(rescueAt) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    m_read = fds[0];
    m_file = ::fdopen(fds[1], "w");
    m_thread = std::thread([this, stopped] { Take(stopped); });
  }
  ~PipeDisk() {
    Release();
    if (m_thread.joinable()) m_thread.join();
    if (m_read >= 0) ::close(m_read);
  }
  PipeDisk(const PipeDisk&) = delete;
  PipeDisk& operator=(const PipeDisk&) = delete;

  // The writing end, for the program to record into (it closes it).
  FILE* file() const { return m_file; }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_released = true;
    }
    m_changed.notify_all();
  }
  // Released by the rescue, not by the case.
  bool Rescued() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rescued;
  }
  // Everything written, once every writer has closed the pipe.
  std::string Received() {
    Release();
    if (m_thread.joinable()) m_thread.join();
    return m_bytes;
  }

 private:
  void Take(bool stopped) {
    char chunk[16384];
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_released) {
          const auto next = stopped ? m_rescueAt : std::min(m_rescueAt, Clock::now() + 50ms);
          m_changed.wait_until(lock, next, [this] { return m_released; });
          if (!m_released && Clock::now() >= m_rescueAt) m_released = m_rescued = true;
          if (!m_released && stopped) continue;
        }
      }
      const ssize_t n = ::read(m_read, chunk, sizeof chunk);
      if (n <= 0) return;
      m_bytes.append(chunk, static_cast<size_t>(n));
    }
  }

  const Clock::time_point m_rescueAt;
  int m_read = -1;
  FILE* m_file = nullptr;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_released = false, m_rescued = false;
  std::string m_bytes;
  std::thread m_thread;
};

// The user stops the recording of a registration's records while its disk is slow, or has stopped: the
// stop waits only for the record file, its viewer takes the records that come meanwhile, and once the
// stop has waited a while its busy window offers Stop. Stop, or SIGTERM (the program then ends in
// order), ends the wait while the disk is still slow or stopped: the records left are counted on the
// file's last line, after the record being written once the disk takes it, so that every record is in
// the file or counted there; the viewer says how many could not be recorded. A viewer the user had
// closed is shown again by its next record, and takes no input until the wait is over.
//
// The program ended so (SIGTERM, Ctrl+C's SIGINT, or SIGHUP as its terminal closes) while the record
// under way goes to a regular file on a disk that takes it too slowly to end soon leaves a file whose
// records are whole and whose last line counts the rest, read once the process has exited: the record
// under way is given up, the file cut back to its last whole record, also on a disk that lets no waiting
// write be interrupted after it was fast. The program ends also when the disk takes nothing at all (it
// answers an interrupt at once, or late), before the disk takes anything again, leaving its whole records
// (the count cannot be written then: the program says that the file lacks it); where that disk lets no
// waiting write be interrupted, the program says that it waits for it, and an end signal that comes again
// cannot end the program sooner (its file system holds it until the disk answers): the program says so,
// waits on and leaves the file whole and counted, also when the reader of its standard error has gone.
// These rows run the program in a process of its own (this test program, run again for that row alone),
// on a disk this one serves.
TEST_F(ViewAppNet, AStopOfTheRecordingOnASlowOrStoppedDiskEndsWithStopOrSigtermAndFeedsTheViewers) {
  struct Case {
    const char* what;
    bool diskStopped;
    bool sigterm;  // else Stop
    bool viewerClosed = false;  // before the stop
    bool ownProcess = false;    // a regular file on a disk this process serves, read once the program exited
    int signal = SIGTERM;
    bool uninterruptible = false;  // that disk lets no waiting write be interrupted
    bool backOnceWaited = false;   // that disk, stopped, takes writes again once the program said it waits
    bool insistOnceWaited = false;  // or Ctrl+C comes then
    std::chrono::milliseconds interruptsLate{0};  // that disk answers an interrupt that late
    bool stderrGone = false;  // the reader of the program's standard error goes once the program said it waits
    bool holdsEveryRequest = false;  // that disk, stopped, holds truncations and flushes too
  };
  const Case cases[] = {
      {"a slow disk, Stop, the viewer closed", false, false, true},
      {"a disk that has stopped, Stop", true, false},
      {"a slow disk, SIGTERM", false, true},
      {"a disk that has stopped, SIGTERM", true, true},
      {"a regular file on a slow disk, SIGTERM, read after the program ended", false, true, false, true, SIGTERM},
      {"a regular file on a slow disk, SIGINT, read after the program ended", false, true, false, true, SIGINT},
      {"a regular file on a disk that has stopped, SIGTERM: the program ends", true, true, false, true, SIGTERM},
      {"a regular file on a disk that lets no write be interrupted, fast then slow, SIGHUP (its terminal closed)",
       false, true, false, true, SIGHUP, true},
      {"a regular file on a disk that lets no write be interrupted and has stopped, SIGTERM: the program says it "
       "waits for the disk, which then takes the file",
       true, true, false, true, SIGTERM, true, true},
      {"a regular file on a disk that lets no write be interrupted and has stopped, SIGTERM: the program says it "
       "waits for the disk, and Ctrl+C then: it says that nothing ends it sooner, and the disk then takes the file",
       true, true, false, true, SIGTERM, true, false, true},
      {"a regular file on a disk that answers an interrupt 400 ms late and has stopped, SIGTERM: the program ends "
       "while the disk has stopped",
       true, true, false, true, SIGTERM, false, false, false, 400ms},
      {"a regular file on a disk that lets no write be interrupted and has stopped, SIGTERM: the program says it "
       "waits for the disk, the reader of its standard error goes, Ctrl+C, and the disk then takes the file",
       true, true, false, true, SIGTERM, true, false, true, 0ms, true},
      {"a regular file on a disk that has stopped and holds every request, SIGTERM: the program ends", true, true,
       false, true, SIGTERM, false, false, false, 0ms, false, true},
      {"a regular file on a disk that answers an interrupt 400 ms late, has stopped and holds every request, "
       "SIGTERM: the program ends",
       true, true, false, true, SIGTERM, false, false, false, 400ms, false, true},
  };
  // In the program's own process (this test program, run again): the row and the record file it names.
  const char* const ownRow = std::getenv(kStopRowEnv);
  const char* const ownFile = std::getenv(kStopFileEnv);
  const char kTarget[] = "00:0b:3c:00:00:01";  // the scripted station's
  const char kRemote[] = "00:0b:3c:00:00:0a";
  const auto flr = [&](int number) {
    chmon::tS_MeasData r;
    r.family = chmon::kFamilyVyra;
    r.type = chmon::FLR_STATS_MEASURE;
    r.auth_node = kTarget;
    r.MC = kRemote;
    r.totalRxSACK = static_cast<uint16_t>(number);
    for (std::vector<double>* series : {&r.lostSOF, &r.lostSACK, &r.estimatedLostSACK}) series->assign(2000, 1.5);
    return r;  // some 100 KB written
  };
  constexpr int kRecorded = 60;  // some 20 s of the slow disk
  for (size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    if (ownRow && std::to_string(row) != ownRow) continue;
    SCOPED_TRACE(c.what);
    if (c.ownProcess && !ownRow) {
      RecordInAProcessOfItsOwn(row, c.diskStopped, kRecorded, c.uninterruptible, c.backOnceWaited,
                               c.insistOnceWaited, c.interruptsLate, c.stderrGone, c.holdsEveryRequest,
                               RecordBytes(flr(0)));
      continue;
    }
    const auto deadline = Clock::now() + 120s;
    PipeDisk disk(c.diskStopped, deadline - 30s);
    ASSERT_NE(disk.file(), nullptr);
    // In a process of its own: the file on the disk the test serves.
    FILE* const recordFile = ownFile ? std::fopen(ownFile, "w") : disk.file();
    ASSERT_NE(recordFile, nullptr) << (ownFile ? ownFile : "the pipe");
    vyratest::ScriptedVyraActions station;
    SetArgs({"corvanta"});
    // In a process of its own the program starts with a write into a pipe nobody reads ending it, as from a
    // shell, whatever the libraries this test started before it did with that signal.
    if (ownFile) ::signal(SIGPIPE, SIG_DFL);
    ASSERT_TRUE(app_->OnInit());
    MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
    MeasHandlerVyra::tS_MeasVyraRegistered reg = vyratest::StationRegistration(chmon::FLR_STATS_MEASURE, kRemote);
    manager->Register(reg);
    std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
    manager->GetRegisteredMeasures(regs);
    ASSERT_EQ(regs.size(), 1u);
    wxWeakRef<wxChartCtrlFrameFLR> viewer(dynamic_cast<wxChartCtrlFrameFLR*>(regs[0].viewer));
    ASSERT_TRUE(viewer);
    manager->SetMeasRecordFile(recordFile);
    chmon::INotifier* fromMonitor = engine_app::EngineTestAccess::Impl(engine_app::Engine::Current());
    std::thread([&] {
      for (int i = 0; i < kRecorded; ++i) fromMonitor->ChannelMeasureRecv(flr(i));
    }).join();

    // Once the stop shows its busy window, records keep coming.
    std::atomic<bool> feeding{false};
    std::thread feeder;
    int shownBefore = -1;
    bool fed = false, acted = false, stopEnded = false, rescuedFirst = false, inputDuringTheWait = false;
    uint64_t told = 0;
    BusyWait::SetPumpObserverForTesting([&] {
      if (!BusyWait::WindowForTesting() || !viewer) return;
      if (shownBefore < 0) {
        shownBefore = viewer->GetMeasCount();
        feeding = true;
        feeder = std::thread([&] {
          for (int i = 0; feeding; ++i) {
            fromMonitor->ChannelMeasureRecv(flr(1000 + i % 1000));
            std::this_thread::sleep_for(10ms);
          }
        });
      }
      fed = fed || viewer->GetMeasCount() > shownBefore;
      if (fed && (!viewer->IsShown() || viewer->IsEnabled())) inputDuringTheWait = true;
      if (!fed || acted) return;
      if (c.sigterm) {
        acted = true;
        ::kill(::getpid(), c.signal);
      } else if (wxWindow* stop = BusyWait::StopButtonForTesting()) {
        acted = true;
        wxCommandEvent press(wxEVT_BUTTON, stop->GetId());
        press.SetEventObject(stop);
        stop->GetEventHandler()->ProcessEvent(press);
      }
    });
    viewFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const int rc = RunMainLoop(
        [&] {
          if (stopEnded) return true;  // SIGTERM: the program ends by itself
          if (!viewer || viewer->GetMeasCount() < kRecorded) return true;
          // On the disk of the test process: once it holds the first records (it then slows down, or stops:
          // the file is not read here, whose page under a held write could not be read until it ends).
          if (ownFile && manager->RecordsWritten() < kRecordsBeforeTheStop) return true;
          if (c.viewerClosed) {
            viewer->Close();
            if (viewer->IsShown()) ADD_FAILURE() << "the viewer did not hide";
          }
          // The user stops the recording ("Start/Stop Measure Record...").
          wxCommandEvent record(wxEVT_MENU, static_cast<int>(viewFrame::ID_MENUITEM_RECORD));
          frame->ProcessWindowEvent(record);
          stopEnded = true;
          if (viewer && !(viewer->IsShown() && viewer->IsEnabled()))
            ADD_FAILURE() << "the viewer is not shown and enabled after the stop";
          rescuedFirst = disk.Rescued();
          feeding = false;
          if (viewer) told = viewer->recordsNotRecorded;
          if (c.sigterm && acted) return true;
          if (c.sigterm) ADD_FAILURE() << "no SIGTERM sent: the viewer took no record during the stop";
          frame->Close(true);
          return false;
        },
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    BusyWait::SetPumpObserverForTesting(nullptr);
    feeding = false;
    if (feeder.joinable()) feeder.join();
    if (ownFile) std::fclose(disk.file());  // the pipe, not written
    const std::string received = disk.Received();
    const std::vector<std::string> steps = Steps();
    app_->ShutDown();
    if (ownFile) std::fprintf(stderr, "%s\n", kShutDownSaid);

    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(stopEnded) << "the recording was not stopped";
    EXPECT_TRUE(fed) << "the viewer took no record while the stop waited";
    EXPECT_FALSE(inputDuringTheWait) << "the viewer, shown while the stop waited, was enabled";
    EXPECT_TRUE(acted) << (c.sigterm ? "no SIGTERM was sent" : "Stop was not offered");
    EXPECT_FALSE(rescuedFirst) << "the stop waited until the disk took the file";
    if (c.sigterm)
      EXPECT_NE(std::find(steps.begin(), steps.end(), "interrupt: main frame closes"), steps.end())
          << "the program did not end on its signal";
    if (ownFile) continue;  // the file is read by the process that serves its disk, once this one has ended
    // The records in the file, in order from the first, and the count of the others on its last line.
    std::vector<int> numbers;
    std::vector<uint64_t> marks;
    bool markLast = false;
    std::istringstream text(received);
    for (std::string line; std::getline(text, line);) {
      if (line.rfind("totalRxSACK;", 0) == 0) {
        numbers.push_back(std::stoi(line.substr(12)));
        markLast = false;
      } else if (line.rfind("missing_records;", 0) == 0) {
        marks.push_back(std::stoull(line.substr(16)));
        markLast = true;
      }
    }
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i)) << "in the file";
    EXPECT_EQ(marks.size(), 1u) << "the count of the records left out";
    EXPECT_TRUE(markLast);
    const uint64_t marked = marks.empty() ? 0 : marks.back();
    EXPECT_GE(marked, 1u);
    EXPECT_EQ(numbers.size() + marked, static_cast<size_t>(kRecorded)) << numbers.size() << " in the file";
    if (!c.sigterm) EXPECT_EQ(told, marked) << "what the viewer says could not be recorded";
  }
}

TEST_F(ViewAppNet, FatalErrorOnAnotherThreadShowsTheBoxAndEndsTheProgram) {
  StartRig("vd", 1, 1);
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  testsupport::DialogRecorder boxes;
  std::thread engineSide;
  bool started = false;
  const int rc = RunMainLoop(
      [&] {
        if (!started) {
          started = true;
          // Reported the way every engine thread reports: through the engine's error log, which
          // hands it to the sinks.
          engineSide = std::thread([] {
            engine_app::ErrorHandler::GetInstance()->fatalError("engine_thread.cpp", 77, "simulated failure %d", 5);
          });
        }
        return true;  // the box and wxExit end the loop
      },
      20s);
  {
    testsupport::WaitingFor naming("the engine thread's fatal-error report to return");
    engineSide.join();
  }
  EXPECT_EQ(rc, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].caption, viewApp::kFatalCaption);
  EXPECT_EQ(boxes.shown[0].message, viewApp::FatalErrorText("engine_thread.cpp", 77, "simulated failure 5"));
  EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
  const std::string text = boxes.shown[0].message.ToStdString();
  EXPECT_LT(text.find("File: engine_thread.cpp"), text.find("Line: 77"));
  EXPECT_LT(text.find("Line: 77"), text.find("Error Message: simulated failure 5"));
  const auto steps = Steps();
  const auto reported = std::find(steps.begin(), steps.end(), "fatal: reported");
  ASSERT_NE(reported, steps.end());
  EXPECT_NE(std::find(reported, steps.end(), "fatal: box closed"), steps.end());
  EXPECT_TRUE(app_->HadFatalError());
  EndFrameLeftByFatalError();
  app_->ShutDown();
  const std::string engineLog = ReadAll(work_ + "/engine.log");
  EXPECT_NE(engineLog.find("<FATAL_ERROR> file: 'engine_thread.cpp' line: '77'"), std::string::npos) << engineLog;
  EXPECT_NE(engineLog.find("simulated failure 5"), std::string::npos);
}

TEST_F(ViewAppNet, FatalErrorOfAWorkerThreadIsWrittenToViewLogInTheProgramFolder) {
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  testsupport::DialogRecorder boxes;
  std::thread worker;
  bool started = false;
  const int rc = RunMainLoop(
      [&] {
        if (!started) {
          started = true;
          worker = std::thread([] { wxAppErrorHandler::GetInstance()->fatalError("worker.cpp", 12, "lost %s", "the image"); });
        }
        return true;
      },
      20s);
  {
    testsupport::WaitingFor naming("the worker thread's fatal-error report to return");
    worker.join();
  }
  EXPECT_EQ(rc, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].message, viewApp::FatalErrorText("worker.cpp", 12, "lost the image"));
  const std::string viewLog = ReadAll(prog_ + "/view.log");
  EXPECT_NE(viewLog.find("<FATAL_ERROR> file: 'worker.cpp' line: '12'"), std::string::npos) << viewLog;
  EXPECT_NE(viewLog.find("] lost the image\n"), std::string::npos) << viewLog;
}

TEST_F(ViewAppNet, MeasurementFromTheChannelMonitorThreadReachesTheGuiThreadAsItsOwnCopy) {
  SetArgs({"corvanta"});
  ASSERT_TRUE(app_->OnInit());
  viewFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  std::vector<chmon::tS_MeasData> received;
  std::vector<const void*> receivedData;
  std::vector<std::thread::id> receivedOn;
  frame->SetMeasurementReceiver([&](const chmon::tS_MeasData& m) {
    received.push_back(m);
    receivedOn.push_back(std::this_thread::get_id());
  });

  chmon::tS_MeasData full;
  full.family = 2;
  full.chip_id = 9;
  full.type = chmon::BLER_MEASURE;
  full.MC = "02:5e:00:00:00:01";
  for (int c = 0; c < 3454; ++c) full.values.push_back(chmon::tS_MeasSingleValue{});
  for (size_t c = 0; c < full.values.size(); ++c) full.values[c].y = static_cast<double>(c) / 4;
  full.lostSOF.assign(200, 1.5);
  chmon::tS_MeasData empty;
  empty.family = 1;
  const void* originalData = full.values.data();

  engine_app::Engine* engine = engine_app::Engine::GetInstance();
  std::thread monitor([&] {
    // The channel monitor's handler thread delivers through the engine's chmon::INotifier side.
    chmon::INotifier* fromMonitor = engine_app::EngineTestAccess::Impl(engine);
    fromMonitor->ChannelMeasureRecv(full);
    fromMonitor->ChannelMeasureRecv(empty);
    // And records it could not decode in time: the frame counts them as not taken.
    fromMonitor->RecordsLost(full, 3);
  });
  monitor.join();
  EXPECT_EQ(frame->GetLiveMeasCounts().refused, 3u);
  // The engine thread's record changes afterwards: the GUI's copy must not.
  const chmon::tS_MeasData sent = full;
  full.values[0].y = -1;
  full.lostSOF.clear();
  ASSERT_TRUE(testsupport::RunGuiUntil([&] { return received.size() >= 2; }, 30s, 10ms))
      << "waited in vain for both measurements to reach the GUI thread (" << received.size() << " came)";

  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(receivedOn[0], std::this_thread::get_id());
  EXPECT_EQ(received[0].values.size(), sent.values.size());
  EXPECT_EQ(received[0].values[0].y, 0);
  EXPECT_EQ(received[0].values, sent.values);
  EXPECT_EQ(received[0].lostSOF, sent.lostSOF);
  EXPECT_EQ(received[0].MC, sent.MC);
  EXPECT_EQ(received[0].family, 2);
  EXPECT_NE(static_cast<const void*>(received[0].values.data()), originalData);
  EXPECT_TRUE(received[1].values.empty());
  EXPECT_EQ(received[1].family, 1);

  // Queued before the frame closes, handled after: ignored. After CloseView nothing is forwarded.
  app_->ChannelMeasureRecv(sent);
  frame->Dealloc();
  app_->ChannelMeasureRecv(sent);
  Pump(200ms);
  EXPECT_EQ(received.size(), 2u);
  frame->Destroy();
  Pump(100ms);
}

// Drops or restores CAP_NET_RAW in the calling thread's effective set.
bool SetNetRawEffective(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  if (on) data[0].effective |= 1u << CAP_NET_RAW;
  else data[0].effective &= ~(1u << CAP_NET_RAW);
  return ::syscall(SYS_capset, &header, data) == 0;
}

TEST_F(ViewAppNet, WithoutTheCaptureCapabilityTheProgramSaysItNeedsIt) {
  std::string why;
  EXPECT_TRUE(viewApp::HasCaptureRights(&why));
  ASSERT_TRUE(SetNetRawEffective(false));
  const bool rights = viewApp::HasCaptureRights(&why);
  ASSERT_TRUE(SetNetRawEffective(true));
  EXPECT_FALSE(rights);
  EXPECT_NE(why.find("CAP_NET_RAW"), std::string::npos) << why;
  EXPECT_NE(why.find("setcap cap_net_raw+ep"), std::string::npos) << why;
}

}  // namespace

// GTK and the libraries under it keep caches for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

// Under ThreadSanitizer: the toolkit's own font and main-loop threads synchronise inside libraries
// that are not instrumented.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libfontconfig.so\ncalled_from_lib:libpango-1.0.so\ncalled_from_lib:libpangoft2-1.0.so\n"
         "called_from_lib:libglib-2.0.so\ncalled_from_lib:libgio-2.0.so\ncalled_from_lib:libgtk-3.so\n"
         "called_from_lib:libgdk-3.so\nrace:libfontconfig.so\nrace:libglib-2.0.so\n";
}

namespace {

// This program, run by corvanta_simnet in its network namespace (the try-out launcher's rows): the real
// program on an X server of its own there. The program could reach this process's server from that
// namespace only through the server's socket file in /tmp, which a server started in any other
// namespace (another test program's) may take over; a server in the same namespace is reached through
// its abstract socket, which no other namespace sees. The program dies with the launcher, should the
// launcher be killed.
int ProgramOnADisplayOfItsOwn(char** argv) {
  ::unsetenv(kOwnDisplayEnv);
  const pid_t launcher = ::getppid();
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != launcher) return 126;
  static testsupport::PrivateDisplay display;
  display.SetApart();
  std::string why;
  if (!display.Start(&why)) {
    std::fprintf(stderr, "no X server for the program under corvanta_simnet: %s\n", why.c_str());
    return 125;
  }
  ::setenv("DISPLAY", display.name().c_str(), 1);
  char program[] = CORVANTA_PROGRAM;
  argv[0] = program;
  ::execv(program, argv);
  std::perror("exec " CORVANTA_PROGRAM);
  return 127;
}

}  // namespace

// The toolkit's failed checks, counted by this program's own main() as wx_test_main counts them for the
// other GUI tests; none shows a box.
namespace {
std::atomic<int> g_assertCount{0};
std::string g_lastAssert;
}  // namespace

namespace testsupport {
int WxAssertCount() { return g_assertCount; }
std::string LastWxAssert() { return g_lastAssert; }
}  // namespace testsupport

int main(int argc, char** argv) {
  if (std::getenv(kOwnDisplayEnv)) return ProgramOnADisplayOfItsOwn(argv);
  std::string why;
  if (!testsupport::EnterPrivateNetns(&why)) std::fprintf(stderr, "network tests will be skipped: %s\n", why.c_str());
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testsupport::InstallCaseWatchdog();
  // The screen pictures kept by these tests must show only their own windows and the program they
  // start, so each process draws on an X server of its own rather than the display shared by the
  // tests running beside it. Without Xvfb the shared display is used, if there is one.
  std::string noDisplay;
  if (!testsupport::UseDisplayOfOwn(&noDisplay))
    std::fprintf(stderr, "no display of its own (%s): screen pictures may show other windows\n", noDisplay.c_str());
  wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
    ++g_assertCount;
    g_lastAssert = msg.empty() ? cond.ToStdString() : msg.ToStdString();
    std::fprintf(stderr, "wxWidgets assertion at %s:%d: %s %s\n", file.ToStdString().c_str(), line,
                 cond.ToStdString().c_str(), msg.ToStdString().c_str());
  });
  if (const int started = testsupport::StartWxOnDisplay(argc, argv, [] { return new viewApp(); })) return started;
  g_log = new CapturingLog();
  delete wxLog::SetActiveTarget(g_log);
  const int result = RUN_ALL_TESTS();
  wxEntryCleanup();
  return result;
}

// After everything else: the X headers define names (None, Bool, Status) the other headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

wxImage ScreenImage() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return wxImage();
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  wxImage image;
  if (XImage* x = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
    image.Create(attributes.width, attributes.height);
    const int rs = ShiftOf(x->red_mask), gs = ShiftOf(x->green_mask), bs = ShiftOf(x->blue_mask);
    for (int y = 0; y < attributes.height; ++y)
      for (int col = 0; col < attributes.width; ++col) {
        const unsigned long p = XGetPixel(x, col, y);
        image.SetRGB(col, y, static_cast<unsigned char>((p & x->red_mask) >> rs),
                     static_cast<unsigned char>((p & x->green_mask) >> gs),
                     static_cast<unsigned char>((p & x->blue_mask) >> bs));
      }
    XDestroyImage(x);
  }
  XCloseDisplay(display);
  return image;
}

std::vector<std::string> ShownWindowTitles() {
  std::vector<std::string> titles;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return titles;
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  // A window that goes while it is looked at is an error the server reports: none here ends the test.
  XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      char* name = nullptr;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
          XFetchName(display, children[i], &name) && name)
        titles.emplace_back(name);
      if (name) XFree(name);
    }
    if (children) XFree(children);
  }
  XSync(display, False);
  XSetErrorHandler(before);
  XCloseDisplay(display);
  return titles;
}

}  // namespace
