// The Vyra registration manager with viewers of the tests' own under a display, against a scripted
// station: one viewer per distinct registration (the report period and letter case do not make a
// registration distinct), removal with its windows, records reaching exactly the accepting viewers and
// the record file once each, the per-code request masks, and the first reset and the teardown
// unregistering everything on the adapter and closing the record file; the records a slow disk made
// the record file leave out, said in their viewer and counted in the file; and a write a stop let go that
// fails, told in a box and on the status bar, or at the program's end once that is asked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/weakref.h>

#include "BusyWait.h"
#include "EndRequest.h"
#include "MeasHandlerVyra.h"
#include "MeasRecordToggle.h"
#include "MeasRecordWriter.h"
#include "StatusBarHelper.h"
#include "gui_wait.h"
#include "scripted_vyra_actions.h"
#include "support/held_disk.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "test_viewers.h"

namespace {

using Reg = MeasHandlerVyra::tS_MeasVyraRegistered;
using vyratest::IntFiltTestViewer;
using vyratest::PlainTestViewer;
using vyratest::RunUntil;

const char kT1[] = "00:0b:3c:00:00:01";  // the scripted station's own MAC
const char kT2[] = "00:0b:3c:00:00:02";
const char kR1[] = "00:0b:3c:00:00:0a";
const char kR2[] = "00:0b:3c:00:00:0b";
const char kHost[] = "aa:bb:cc:dd:ee:ff";
const char kZero[] = "00:00:00:00:00:00";

Reg R(chmon::ChannelMeasureType type, const char* remote, const char* target, uint8_t mask, uint16_t period = 1000,
      uint8_t path2 = 0) {
  Reg r;
  r.type = type;
  r.remoteMac = remote;
  r.targetMac = target;
  r.intervalMask = mask;
  r.reportPeriod = period;
  r.addPath2 = path2;
  return r;
}

chmon::tS_MeasData Record(chmon::ChannelMeasureType type, const char* sender, const char* mc, uint8_t interval,
                          uint8_t path = 0) {
  chmon::tS_MeasData m;
  m.type = type;
  m.auth_node = sender;
  m.MC = mc;
  m.interval = interval;
  m.path = path;
  m.family = chmon::kFamilyVyra;
  m.chip_id = chmon::kChipHVTK7C;
  m.values = {{1.8, -3}, {1.83, -4}};
  return m;
}

// The six bytes of a MAC text.
std::array<uint8_t, 6> Bytes(const std::string& text) {
  std::array<uint8_t, 6> mac{};
  for (size_t i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(std::stoul(text.substr(3 * i, 2), nullptr, 16));
  return mac;
}

// The record file's toggle as the user drives it: the chooser gives `path`; what it says is kept.
struct PathUi : public IMeasRecordUi {
  std::string path;
  std::vector<std::string> shown, refused;
  bool AskRecordPath(wxString& asked) override {
    asked = wxString::FromUTF8(path.c_str());
    return true;
  }
  void ShowStatus(const wxString& text) override { shown.push_back(text.ToStdString()); }
  void ShowRefusal(const wxString& text) override { refused.push_back(text.ToStdString()); }
};

// The toggle as the user drives it once recording: no file is chosen; the status texts are kept.
struct StatusUi : public IMeasRecordUi {
  std::vector<std::string> shown;
  bool AskRecordPath(wxString&) override { return false; }
  void ShowStatus(const wxString& text) override { shown.push_back(text.ToStdString()); }
  void ShowRefusal(const wxString&) override {}
};

class VyraManagerGui : public ::testing::Test {
 protected:
  void SetUp() override { manager = MeasHandlerVyra::GetInstance(); }
  void TearDown() override {
    MeasHandlerVyra::Destroy();
    MeasHandlerVyra::SetAdapterLogin(nullptr);
    MeasHandlerVyra::SetClockForTesting(nullptr);
    RunUntil([] { return true; });
    EXPECT_EQ(testsupport::WxAssertCount(), asserts);
  }
  IntFiltTestViewer* IntFilt(size_t position) {
    std::vector<Reg> list;
    manager->GetRegisteredMeasures(list);
    return dynamic_cast<IntFiltTestViewer*>(list.at(position).viewer);
  }
  PlainTestViewer* Plain(size_t position) {
    std::vector<Reg> list;
    manager->GetRegisteredMeasures(list);
    return dynamic_cast<PlainTestViewer*>(list.at(position).viewer);
  }

  // A pipe that holds one page (a disk that takes nothing until the test reads `fds[0]`): its write end
  // as a record file, null if it could not be made.
  static FILE* OnePagePipe(int (&fds)[2]) {
    if (::pipe(fds) != 0) return nullptr;
    if (::fcntl(fds[1], F_SETPIPE_SZ, 4096) < 0) return nullptr;
    return ::fdopen(fds[1], "w");
  }
  // Records into a one-page pipe (OnePagePipe) `count` SNR records of `snr` of about 8 KiB each, the first
  // of which alone fills the pipe; the record file, null if it could not be made.
  FILE* BigSnrRecordsIntoAPipe(Reg& snr, int (&fds)[2], int count) {
    manager->Register(snr);
    FILE* file = OnePagePipe(fds);
    if (!file) return nullptr;
    manager->SetMeasRecordFile(file);
    chmon::tS_MeasData big = Record(chmon::SNR_MEASURE, kT1, kR1, 0);
    big.values.assign(400, {1.8, -3});
    for (int i = 0; i < count; ++i) manager->OnMeasDataRecv(big);
    return file;
  }

  // Registers an SNR measurement (into `snr`), starts recording through the toggle into a file of the
  // disk (its path into `ui`), and gives three records of some 8 KiB: the disk stops, the first one's
  // write waits for it.
  ::testing::AssertionResult RecordOntoADiskThatStops(testsupport::HeldDisk& disk, PathUi& ui, Reg& snr) {
    snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
    ui.path = disk.file("record.seq");
    manager->Register(snr);
    if (!ToggleMeasRecording(*manager, ui)) return ::testing::AssertionFailure() << "recording did not start";
    disk.Hold();
    chmon::tS_MeasData big = Record(chmon::SNR_MEASURE, kT1, kR1, 0);
    big.values.assign(400, {1.8, -3});
    for (int i = 0; i < 3; ++i) manager->OnMeasDataRecv(big);
    if (!disk.WaitUntil([&] { return disk.WritesWaiting() > 0; }, std::chrono::seconds(30)))
      return ::testing::AssertionFailure() << "waited for the first record to reach the disk";
    return ::testing::AssertionSuccess();
  }

  int asserts = testsupport::WxAssertCount();
  vyratest::ScriptedVyraActions sta;
  vyratest::TestViewerTable table{{chmon::SNR_MEASURE, chmon::CFR_MODULE_MEASURE, chmon::CFR_PHASE_MEASURE,
                                   chmon::PRCD_MEASURE},
                                  {chmon::FFT_MEASURE, chmon::DATA_HISTO_MEASURE, chmon::DATA_CURVE_MEASURE,
                                   chmon::DATA_LOG_MEASURE, chmon::SNIFFER_MEASURE, chmon::AMAP_MEASURE}};
  MeasHandlerVyra* manager = nullptr;
};

TEST_F(VyraManagerGui, OneShownViewerPerDistinctRegistrationAndRemovalTakesItsWindows) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0x05, 1000);
  manager->Register(snr);
  ASSERT_EQ(manager->Count(), 1u);
  std::vector<Reg> list;
  manager->GetRegisteredMeasures(list);
  ASSERT_NE(list[0].viewer, nullptr);
  ASSERT_NE(list[0].progressFrame, nullptr);
  EXPECT_TRUE(list[0].viewer->IsShown());
  EXPECT_FALSE(list[0].progressFrame->IsShown()) << "the capture-progress window is never shown";
  EXPECT_EQ(list[0].remoteMacKey, 0x000b3c00000aull);
  EXPECT_EQ(list[0].targetMacKey, 0x000b3c000001ull);
  EXPECT_EQ(list[0].viewer->targetMac, kT1) << "the viewer's target is the authenticated adapter";
  EXPECT_EQ(list[0].viewer->remoteMac, kR1);
  EXPECT_EQ(IntFilt(0)->intervalMask, 0x05);
  EXPECT_EQ(manager->GetAuthMacText(), kT1);
  wxWeakRef<wxFrame> viewer(list[0].viewer), progress(list[0].progressFrame);

  // Another period, upper-case texts: the same registration, nothing added.
  Reg same = R(chmon::SNR_MEASURE, "00:0B:3C:00:00:0A", "00:0B:3C:00:00:01", 0x05, 3000);
  manager->Register(same);
  EXPECT_EQ(manager->Count(), 1u);
  EXPECT_EQ(same.viewer, nullptr) << "no second viewer";

  // What makes a registration distinct.
  const Reg keys[] = {R(chmon::SNR_MEASURE, kR1, kT1, 0x07), R(chmon::SNR_MEASURE, kR2, kT1, 0x05),
                      R(chmon::SNR_MEASURE, kR1, kT2, 0x05), R(chmon::CFR_MODULE_MEASURE, kR1, kT1, 0x05),
                      R(chmon::SNR_MEASURE, kR1, kT1, 0x05, 1000, 1)};
  size_t count = 1;
  for (Reg k : keys) {
    manager->Register(k);
    EXPECT_EQ(manager->Count(), ++count) << "a new registration";
  }
  for (const Reg& k : keys) {
    auto it = manager->FindMeas(k);
    manager->GetRegisteredMeasures(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(it->type, k.type);
    EXPECT_EQ(it->intervalMask, k.intervalMask);
  }

  // Removing one keeps the order of the others; its windows go.
  manager->UnRegister(R(chmon::SNR_MEASURE, "00:0B:3C:00:00:0A", kT1, 0x05, 9));
  EXPECT_EQ(manager->Count(), 5u);
  EXPECT_TRUE(RunUntil([&] { return !viewer && !progress; }));
  manager->GetRegisteredMeasures(list);
  EXPECT_EQ(list[0].intervalMask, 0x07);
  EXPECT_EQ(list[1].remoteMac, kR2);
  EXPECT_TRUE(sta.calls.empty()) << "unregistering from the list sends nothing";
  manager->UnRegister(R(chmon::SNR_MEASURE, kR1, kT1, 0x05));  // gone already
  EXPECT_EQ(manager->Count(), 5u);
}

TEST_F(VyraManagerGui, NothingAddedWithoutAnAuthenticatedAdapterOrAViewer) {
  sta.macResult = 0;
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0x05);
  manager->Register(snr);
  EXPECT_EQ(manager->Count(), 0u);
  sta.macResult = 1;
  Reg llr = R(chmon::LLR_MEASURE, kR1, kT1, 0x05);  // a type without a viewer
  manager->Register(llr);
  EXPECT_EQ(manager->Count(), 0u);
  manager->Register(snr);
  EXPECT_EQ(manager->Count(), 1u);
}

TEST_F(VyraManagerGui, RecordsReachExactlyTheAcceptingViewersAndTheFileOnce) {
  Reg regs[] = {R(chmon::SNR_MEASURE, kR1, kT1, 0x05), R(chmon::FFT_MEASURE, kZero, kT1, 0),
                R(chmon::DATA_CURVE_MEASURE, kZero, kT1, 0), R(chmon::DATA_HISTO_MEASURE, kZero, kT1, 0),
                R(chmon::SNIFFER_MEASURE, kHost, kT1, 0), R(chmon::SNR_MEASURE, kR1, kT1, 0x04)};
  for (Reg& r : regs) manager->Register(r);
  ASSERT_EQ(manager->Count(), 6u);

  testsupport::ScratchDir dir;
  const std::string path = dir.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);

  const char kPlaceholder[] = "02:B7:5E:00:00:00";
  const chmon::tS_MeasData records[] = {
      Record(chmon::SNR_MEASURE, kT1, kR1, 0),           // viewer 0
      Record(chmon::SNR_MEASURE, kT1, kR1, 1),           // nobody: interval 1 in neither mask
      Record(chmon::SNR_ALTER_MEASURE, kT1, kR1, 2),     // viewers 0 and 5, recorded once
      Record(chmon::FFT_MEASURE, kT1, "", 6, 0),         // viewer 1
      Record(chmon::FFT_MEASURE, kT1, "", 6, 1),         // nobody: path 2 not asked for
      Record(chmon::DATA_CURVE_MEASURE, kT1, kPlaceholder, 0),  // viewer 2
      Record(chmon::DATA_HISTO_MEASURE, kT1, kPlaceholder, 0),  // viewer 3
      Record(chmon::DATA_LOG_MEASURE, kT1, kPlaceholder, 0),    // nobody
      Record(chmon::SNIFFER_MEASURE, kT1, "", 0),        // viewer 4
      Record(chmon::SNR_MEASURE, kT2, kR1, 0),           // nobody: another adapter
  };
  for (const chmon::tS_MeasData& m : records) manager->OnMeasDataRecv(m);

  EXPECT_EQ(IntFilt(0)->given.size(), 2u);
  EXPECT_EQ(IntFilt(0)->taken.size(), 2u);
  EXPECT_EQ(Plain(1)->given.size(), 1u);
  EXPECT_EQ(Plain(2)->given.size(), 1u);
  EXPECT_EQ(Plain(3)->given.size(), 1u);
  EXPECT_EQ(Plain(4)->given.size(), 1u);
  EXPECT_EQ(IntFilt(5)->given.size(), 1u);
  EXPECT_EQ(IntFilt(5)->given[0].type, chmon::SNR_ALTER_MEASURE);

  // A hidden (closed) viewer is shown again by its next record.
  // (once it is on screen: a window mapped after it was hidden would count as shown again)
  ASSERT_TRUE(RunUntil([&] { return IntFilt(0)->IsShownOnScreen(); }));
  IntFilt(0)->Close();
  ASSERT_TRUE(RunUntil([&] { return !IntFilt(0)->IsShown(); }));
  manager->OnMeasDataRecv(Record(chmon::SNR_MEASURE, kT1, kR1, 2));
  EXPECT_TRUE(IntFilt(0)->IsShown());
  manager->SetMeasRecordFile(nullptr);
  std::fclose(file);

  // Each accepted record once, in order; the dropped ones not at all.
  const std::string text = testsupport::ReadFile(path);
  std::vector<std::string> types;
  for (size_t at = text.find("type;"); at != std::string::npos; at = text.find("type;", at + 1))
    types.push_back(text.substr(at + 5, text.find('\n', at) - at - 5));
  const std::vector<std::string> expected = {"SNR_MEASURE",        "SNR_ALTER_MEASURE", "FFT_MEASURE",
                                             "DATA_CURVE_MEASURE", "DATA_HISTO_MEASURE", "SNIFFER_MEASURE",
                                             "SNR_MEASURE"};
  EXPECT_EQ(types, expected);
}

// Recording onto a disk that fills up: the first failed append ends the recording, the file keeps the
// whole records before it (not a page of the refused one), and the user is told in a box; later
// records reach the viewers and no file. The file is written on the writer's thread: the test waits for
// what it checks.
TEST_F(VyraManagerGui, FirstFailedAppendStopsRecordingAndTellsTheUser) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
  manager->Register(snr);
  testsupport::SmallDisk disk(256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const std::string path = disk.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);
  chmon::tS_MeasData big = Record(chmon::SNR_MEASURE, kT1, kR1, 0);
  big.values.assign(1000, {1.8, -3});  // about 20 KiB a record: a failed one is more than a page

  testsupport::DialogRecorder boxes;
  manager->OnMeasDataRecv(big);
  ASSERT_TRUE(RunUntil([&] { return manager->RecordsWritten() == 1; })) << "waited for the first record's write";
  ASSERT_EQ(manager->GetMeasRecordFile(), file);
  const std::string first = testsupport::ReadFile(path);
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(disk.Fill());
  manager->OnMeasDataRecv(big);
  ASSERT_TRUE(RunUntil([&] { return manager->GetMeasRecordFile() == nullptr; })) << "waited for recording to stop";
  ASSERT_TRUE(RunUntil([&] { return !boxes.shown.empty(); })) << "waited for the box";
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].message.StartsWith("Recording Stopped: the record file refused a write"))
      << boxes.shown[0].message;
  EXPECT_EQ(testsupport::ReadFile(path), first);

  manager->OnMeasDataRecv(big);  // no longer recording: nothing told twice
  RunUntil([] { return true; });
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(IntFilt(0)->given.size(), 3u);
}

// A failed append found as the user stops recording, before the writer's notice reached the GUI
// thread: told when recording stops, and once only.
TEST_F(VyraManagerGui, FailedAppendFoundAsRecordingStopsIsToldOnce) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
  manager->Register(snr);
  testsupport::SmallDisk disk(256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  FILE* file = std::fopen(disk.file("record.seq").c_str(), "w");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(disk.Fill());
  manager->SetMeasRecordFile(file);
  chmon::tS_MeasData big = Record(chmon::SNR_MEASURE, kT1, kR1, 0);
  big.values.assign(1000, {1.8, -3});
  testsupport::DialogRecorder boxes;
  manager->OnMeasDataRecv(big);
  manager->SetMeasRecordFile(nullptr);  // writes what was queued first
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].message.StartsWith("Recording Stopped: the record file refused a write"))
      << boxes.shown[0].message;
  std::fclose(file);
  RunUntil([] { return true; });  // the writer's late notice
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
}

// A disk that tells only at the close what it could not store (a network file system writes back
// there): as the user stops recording, the failure is told in a box, once, as a failed append is, and the
// stop writes no "Recording Stopped" over it on the status line.
TEST_F(VyraManagerGui, AFailureToldAtTheCloseIsToldAsRecordingStops) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
  manager->Register(snr);
  testsupport::HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  FILE* file = std::fopen(disk.file("record.seq").c_str(), "w");
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);
  testsupport::DialogRecorder boxes;
  manager->OnMeasDataRecv(Record(chmon::SNR_MEASURE, kT1, kR1, 0));
  disk.FailNextFlush(ENOSPC);
  StatusUi ui;
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));  // writes what was queued, then closes
  ASSERT_EQ(boxes.shown.size(), 1u) << "the failure was not told";
  EXPECT_EQ(boxes.shown[0].message,
            "Recording Stopped: the record file refused a write (" + wxString(std::strerror(ENOSPC)) + ")");
  EXPECT_TRUE(ui.shown.empty()) << "said over the failure: " << ui.shown.front();
  RunUntil([] { return true; });
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(manager->RecordsWritten(), 1u);
}

// A stop that left its last record to a disk that had stopped (the program's end was asked): that write
// fails once the disk comes back full, or the close of the file tells what the disk could not store of
// it. The file lacks more than the stop said: the user is told in a box naming the file, once, and the
// status bar says it. Once the program's end has been asked no box shows any more: the failure is said at
// the end instead (on the standard error).
TEST_F(VyraManagerGui, AWriteTheStopLetGoThatFailsIsToldNamingTheFile) {
  struct Case {
    const char* what;
    bool closeFails;  // else the write fails
    bool ending;      // the program's end is asked meanwhile
  };
  const Case cases[] = {
      {"the write fails", false, false},
      {"the close tells what could not be stored", true, false},
      {"the write fails after the program's end was asked: said at the end", false, true},
  };
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main");
  wxStatusBar* bar = frame->CreateStatusBar(2);
  StatusBarHelper::Create(bar);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::HeldDisk disk;
    if (!disk.ok()) {
      StatusBarHelper::Destroy();
      frame->Destroy();
      GTEST_SKIP() << disk.why();
    }
    bar->SetStatusText("", 0);
    PathUi ui;
    Reg snr;
    ASSERT_TRUE(RecordOntoADiskThatStops(disk, ui, snr));
    const std::string path = ui.path;
    testsupport::DialogRecorder boxes;
    if (c.closeFails) disk.FailNextFlush(ENOSPC);
    end_request::Ask();
    EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
    if (!c.ending) end_request::Clear();
    if (c.closeFails)
      disk.Take();
    else
      disk.Fail(ENOSPC);
    // A close that failed does not tell what was lost.
    const std::string told =
        "The record file " + path +
        (c.closeFails ? " may lack its last records: closing it after the recording stopped failed ("
                      : " lacks its last records: writing them after the recording stopped failed (") +
        std::strerror(ENOSPC) + ")";
    if (!c.ending) {
      ASSERT_TRUE(RunUntil([&] { return !boxes.shown.empty(); })) << "waited for the box";
      EXPECT_EQ(boxes.shown[0].message, told);
    }
    ASSERT_TRUE(disk.WaitUntil([&] { return !live_meas::LetGoWriteHolds(path); },
                               std::chrono::seconds(30)))
        << "waited for the write the stop let go to end";
    // The notice's turn on the GUI thread, as it may come while the program ends.
    if (c.ending) MeasHandlerVyra::TellLetGoFailures();
    end_request::Clear();
    std::vector<std::string> said;
    // The caller's close of the file, left to a thread of its own, may still be under way: the end waits for it.
    EXPECT_TRUE(live_meas::EndLetGoWrites(
        live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
        [&said](const std::string& line) { said.push_back(line); }));
    if (c.ending) {
      EXPECT_TRUE(boxes.shown.empty()) << "a box while the program ends: " << boxes.shown[0].message;
      EXPECT_EQ(said, std::vector<std::string>{"Corvanta: " + told}) << "the end did not say the failure";
    } else {
      EXPECT_EQ(boxes.shown.size(), 1u) << "told once";
      EXPECT_EQ(bar->GetStatusText(0), told);
      EXPECT_TRUE(said.empty()) << "told again at the end: " << said.front();
    }
    manager->UnRegister(snr);
  }
  StatusBarHelper::Destroy();
  frame->Destroy();
}

// A disk slower than the flood (a pipe nobody reads yet, a writer bound of three records): the records
// left out are said on the status line of their viewer, and the file, once the disk takes it all, ends
// with their count.
TEST_F(VyraManagerGui, RecordsTheDiskCouldNotTakeAreSaidAndCountedInTheFile) {
  chmon::tS_MeasData big = Record(chmon::SNR_MEASURE, kT1, kR1, 0);
  big.values.assign(400, {1.8, -3});  // about 8 KiB written: the first record alone fills the pipe
  const size_t one = live_meas::RecordBytes(chmon::tS_MeasData(big));
  // Nothing can answer while the pipe is not read: the wait for room is short.
  MeasHandlerVyra::SetRecordBoundsForTesting(3 * one, std::chrono::milliseconds(50));
  MeasHandlerVyra::Destroy();
  manager = MeasHandlerVyra::GetInstance();
  MeasHandlerVyra::SetRecordBoundsForTesting(0, std::chrono::milliseconds(0));
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
  manager->Register(snr);
  int fds[2];
  FILE* file = OnePagePipe(fds);
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);

  for (int i = 0; i < 6; ++i) manager->OnMeasDataRecv(big);  // one in the pipe, two waiting, three left out
  ASSERT_TRUE(RunUntil([&] { return IntFilt(0)->recordsNotRecorded == 3; })) << "waited for the viewer to be told";
  EXPECT_EQ(IntFilt(0)->GetStatusBar()->GetStatusText(0), "Listening.. - 3 records could not be recorded");
  EXPECT_EQ(IntFilt(0)->given.size(), 6u) << "the viewer took every record";

  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  });
  manager->SetMeasRecordFile(nullptr);
  std::fclose(file);
  reader.join();
  ::close(fds[0]);
  size_t records = 0;
  for (size_t at = received.find("type;"); at != std::string::npos; at = received.find("type;", at + 1)) ++records;
  EXPECT_EQ(records, 3u);
  EXPECT_EQ(received.substr(received.rfind("\n", received.size() - 2) + 1), "missing_records;3\n");
}

// A stop with much left to write on a slow disk (a pipe that takes a KiB at each repaint of the busy
// window, so some eight repaints a record, however fast the machine) says how much: the busy window
// counts the records written of those left when it came, rising to their total before it goes (where it
// starts depends on how far the disk got before the first repaint).
TEST_F(VyraManagerGui, AStopWithMuchLeftToWriteCountsWhatIsWritten) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
  int fds[2];
  FILE* file = BigSnrRecordsIntoAPipe(snr, fds, 8);
  ASSERT_NE(file, nullptr);

  // The disk takes a KiB at each repaint once the busy window shows, and the rest once the stop is over
  // (or after a minute without a repaint: the stop then ends, and the case fails).
  std::atomic<bool> shown{false}, stopped{false};
  std::atomic<size_t> repaints{0};
  std::thread reader([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[1024];
    for (size_t taken = 0;; ++taken) {
      while (!stopped && repaints <= taken && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (::read(fds[0], buffer, sizeof buffer) <= 0) return;
    }
  });
  BusyWait::SetShownObserverForTesting([&](wxWindow*) { shown = true; });
  std::vector<std::string> counts;  // the busy window's count at each repaint
  BusyWait::SetPumpObserverForTesting([&] {
    if (shown) ++repaints;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
      for (wxWindow* child : w->GetChildren()) {
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (label && label->GetLabel().Contains(" of ") &&
            (counts.empty() || counts.back() != label->GetLabel().ToStdString()))
          counts.push_back(label->GetLabel().ToStdString());
        collect(child);
      }
    };
    if (BusyWait::WindowForTesting()) collect(BusyWait::WindowForTesting());
  });
  manager->SetMeasRecordFile(nullptr);
  stopped = true;
  BusyWait::SetShownObserverForTesting(nullptr);
  BusyWait::SetPumpObserverForTesting(nullptr);
  std::fclose(file);
  reader.join();
  ::close(fds[0]);
  ASSERT_TRUE(shown) << "no busy window";
  EXPECT_EQ(manager->RecordsWritten(), 8u);
  // Rising counts, one of them strictly between the first and the last: the count moved with the writes,
  // not only from where it began to the total painted as the stop ends.
  ASSERT_GE(counts.size(), 3u) << "no count between the first and the last";
  for (const std::string& count : counts)
    EXPECT_EQ(count.substr(count.find(" of ")), " of 8") << "the record being written and the seven waiting";
  for (size_t i = 1; i < counts.size(); ++i) EXPECT_LT(std::stoi(counts[i - 1]), std::stoi(counts[i])) << counts[i];
  EXPECT_EQ(counts.back(), "8 of 8") << "the count did not reach the total";
}

// A stop that leaves records out (here the program's end, asked while the disk has stopped) of a
// measurement that has no viewer any more says so on the status bar, also in the text that tells the
// recording stopped.
TEST_F(VyraManagerGui, RecordsAStopLeftOutWithNoViewerShownAreSaidWhereTheStopIsTold) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0xFF);
  int fds[2];
  FILE* file = BigSnrRecordsIntoAPipe(snr, fds, 4);  // one in the pipe, three waiting
  ASSERT_NE(file, nullptr);
  manager->UnRegister(snr);  // its viewer goes with it

  StatusUi ui;
  end_request::Ask();
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  end_request::Clear();
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back(), "Recording Stopped: 3 records could not be recorded");
  EXPECT_EQ(received.substr(received.rfind("\n", received.size() - 2) + 1), "missing_records;3\n");
}

// Recording again into the file of a recording whose stop left its last record to a disk that has
// stopped: refused, with the reason, for as long as that write still holds the file (emptied, the file
// would get that record and its count in the middle of the new recording); once the disk has taken it,
// the file is recorded into as any other.
TEST_F(VyraManagerGui, AFileAStoppedRecordingStillWritesToIsRefusedUntilThatWriteEnds) {
  testsupport::HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  PathUi ui;
  Reg snr;
  ASSERT_TRUE(RecordOntoADiskThatStops(disk, ui, snr));
  const std::string path = ui.path;
  // The program's end is asked meanwhile: the stop leaves the rest, and the write under way to the disk.
  end_request::Ask();
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  end_request::Clear();
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(ui.shown.back(), "Cannot open " + path +
                                 " for recording (a recording stopped before is still writing to it: its disk has "
                                 "not taken the last record yet)");
  EXPECT_EQ(ui.refused, std::vector<std::string>{ui.shown.back()}) << "the refusal is told in its box, once";
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  // The disk takes the write: the record under way, then the count of the two left out.
  disk.Take();
  ASSERT_TRUE(disk.WaitUntil([&] { return !live_meas::LetGoWriteHolds(path); },
                             std::chrono::seconds(30)))
      << "waited for the write the stop left to end";
  const std::string before = disk.Contents("record.seq");
  EXPECT_EQ(before.substr(before.rfind('\n', before.size() - 2) + 1), "missing_records;2\n");
  EXPECT_EQ(before.find("type;"), before.rfind("type;")) << "one record before the count";
  ASSERT_TRUE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(ui.shown.back(), "Recording all APCHANNEL_MONITOR.IND packets...");
  EXPECT_FALSE(ToggleMeasRecording(*manager, ui));
  EXPECT_EQ(ui.shown.back(), "Recording Stopped");
  EXPECT_EQ(disk.Contents("record.seq"), "") << "the new recording empties the file";
}

TEST_F(VyraManagerGui, RequestMaskIsTheOrOfOneCodeOnOneAdapter) {
  Reg regs[] = {R(chmon::SNR_MEASURE, kR1, kT1, 0x05), R(chmon::SNR_MEASURE, kR2, kT1, 0x12),
                R(chmon::CFR_MODULE_MEASURE, kR1, kT1, 0x01), R(chmon::CFR_PHASE_MEASURE, kR2, kT1, 0x80)};
  for (Reg& r : regs) manager->Register(r);
  // A registration on another adapter (made while that one was authenticated).
  sta.authMac = {0x00, 0x0b, 0x3c, 0x00, 0x00, 0x02};
  Reg other = R(chmon::SNR_MEASURE, kR1, kT2, 0x40);
  manager->Register(other);
  ASSERT_EQ(manager->Count(), 5u);

  struct Case {
    chmon::ChannelMeasureType type;
    const char* target;
    uint8_t mask;
  };
  const Case cases[] = {
      {chmon::SNR_MEASURE, kT1, 0x17},
      {chmon::SNR_MEASURE, "00:0B:3C:00:00:01", 0x17},
      {chmon::SNR_MEASURE, kT2, 0x40},
      {chmon::CFR_PHASE_MEASURE, kT1, 0x81},  // module and phase share code 1
      {chmon::CFR_MODULE_MEASURE, kT2, 0x00},
      {chmon::FFT_MEASURE, kT1, 0x00},
  };
  for (const Case& c : cases) {
    manager->SetfwReqIntervalMask(c.type, 0xAA);
    EXPECT_EQ(manager->BuildAndGetNewReqIntervalMask(c.type, c.target, "ignored"), c.mask) << c.type << " " << c.target;
    EXPECT_EQ(manager->GetfwReqIntervalMask(c.type), c.mask) << "stored for the code";
  }
  EXPECT_EQ(manager->GetfwReqIntervalMask(chmon::SNR_VARIANCE_MEASURE), 0) << "codes are kept apart";
  manager->SetfwReqIntervalMask(chmon::DATA_LOG_MEASURE, 0x33);
  EXPECT_EQ(manager->GetfwReqIntervalMask(chmon::DATA_CURVE_MEASURE), 0x33) << "the three data types share code 13";
}

TEST_F(VyraManagerGui, OnlyTheFirstResetRemovesEverythingAndClosesTheRecordFile) {
  Reg snr = R(chmon::SNR_MEASURE, kR1, kT1, 0x05);
  Reg sniffer = R(chmon::SNIFFER_MEASURE, kHost, kT1, 0);
  manager->Register(snr);
  manager->Register(sniffer);
  std::vector<Reg> list;
  manager->GetRegisteredMeasures(list);
  wxWeakRef<wxFrame> viewer(list[0].viewer), progress(list[1].progressFrame);

  testsupport::ScratchDir dir;
  const std::string path = dir.file("r.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);

  // The first login went to another adapter: the registrations are withdrawn on theirs, then the
  // login's adapter is logged in again.
  std::vector<std::string> logins;
  MeasHandlerVyra::SetAdapterLogin([&](const std::string& mac) {
    logins.push_back(mac);
    sta.authMac = Bytes(mac);
    return 1;
  });
  sta.authMac = {0x00, 0x0b, 0x3c, 0x00, 0x00, 0x02};
  manager->Reset();
  EXPECT_EQ(manager->Count(), 0u);
  EXPECT_EQ(manager->GetMeasRecordFile(), nullptr);
  EXPECT_FALSE(testsupport::OpenInThisProcess(path)) << "the record file was closed";
  EXPECT_TRUE(RunUntil([&] { return !viewer && !progress; }));
  EXPECT_EQ(manager->GetAuthMacText(), kT2);
  EXPECT_EQ(logins, (std::vector<std::string>{kT1, kT2}));
  // Unregistered on the adapter: SNR with its companions, the sniffer through its own request.
  EXPECT_EQ(sta.Codes("unregister"), (std::vector<int>{0, 10, 16, 17}));
  ASSERT_EQ(sta.Codes("disable_sniffer").size(), 1u);
  EXPECT_EQ(sta.calls.back().value, 111u);
  for (const vyratest::Call& c : sta.calls) EXPECT_EQ(c.station, Bytes(kT1)) << c.op;

  // Later logins keep the registrations and their viewers.
  manager->Register(snr);
  ASSERT_EQ(manager->Count(), 1u);
  sta.calls.clear();
  sta.authMac = {0x00, 0x0b, 0x3c, 0x00, 0x00, 0x01};
  manager->Reset();
  manager->Reset();
  EXPECT_EQ(manager->Count(), 1u);
  EXPECT_TRUE(sta.calls.empty());
  EXPECT_EQ(manager->GetAuthMacText(), kT1);
  EXPECT_EQ(manager->ResetCount(), 3u);
  // A login that finds no authenticated adapter leaves no stale MAC text.
  sta.macResult = 0;
  manager->Reset();
  EXPECT_EQ(manager->GetAuthMacText(), "");

  // A new manager starts over: its first reset removes everything again.
  MeasHandlerVyra::Destroy();
  manager = MeasHandlerVyra::GetInstance();
  sta.macResult = 1;
  manager->Register(snr);
  manager->Reset();
  EXPECT_EQ(manager->Count(), 0u);
}

// Registrations on three adapters, the first one authenticated at the end but silent (each request
// to it takes 1.5 s), the third one refusing the login: the first gets requests only for as long as an
// adapter is given, the second gets all of its own, the third none, and no request reaches an adapter
// other than the registration's.
TEST_F(VyraManagerGui, RemovalWithdrawsEachRegistrationOnItsOwnAdapterWithinItsTime) {
  const char kT3[] = "00:0b:3c:00:00:03";
  Reg onT1[] = {R(chmon::SNR_MEASURE, kR1, kT1, 0x01), R(chmon::CFR_MODULE_MEASURE, kR1, kT1, 0x01),
                R(chmon::FFT_MEASURE, kZero, kT1, 0xFF)};
  Reg onT2[] = {R(chmon::PRCD_MEASURE, kR2, kT2, 0x01), R(chmon::SNIFFER_MEASURE, kHost, kT2, 0)};
  Reg onT3 = R(chmon::AMAP_MEASURE, kZero, kT3, 0);
  // Listed in a mixed order: T2's first.
  manager->Register(onT2[0]);
  manager->Register(onT1[0]);
  manager->Register(onT3);
  manager->Register(onT1[1]);
  manager->Register(onT2[1]);
  manager->Register(onT1[2]);
  ASSERT_EQ(manager->Count(), 6u);

  std::vector<std::string> logins;
  MeasHandlerVyra::SetAdapterLogin([&](const std::string& mac) {
    logins.push_back(mac);
    if (mac == kT3) return 0;
    sta.authMac = Bytes(mac);
    return 1;
  });
  const auto t0 = std::chrono::steady_clock::now();
  MeasHandlerVyra::SetClockForTesting([&] {
    size_t atT1 = 0;
    for (const vyratest::Call& c : sta.calls) atT1 += c.station == Bytes(kT1) ? 1 : 0;
    return t0 + std::chrono::milliseconds(1500) * atT1;
  });
  sta.authMac = Bytes(kT1);
  MeasHandlerVyra::Destroy();
  manager = MeasHandlerVyra::GetInstance();

  EXPECT_EQ(logins, (std::vector<std::string>{kT2, kT3, kT1})) << "the authenticated adapter first, back to it last";
  std::vector<std::pair<std::string, int>> sent;
  for (const vyratest::Call& c : sta.calls) {
    EXPECT_NE(c.station, Bytes(kT3)) << c.op;
    sent.push_back({c.op + (c.station == Bytes(kT1) ? "@T1" : "@T2"), c.code});
  }
  const std::vector<std::pair<std::string, int>> expected = {
      // T1: the SNR registration with its companions (6 s), then its time is up: CFR and FFT are left.
      {"unregister@T1", 0}, {"unregister@T1", 10}, {"unregister@T1", 16}, {"unregister@T1", 17},
      // T2: everything, in list order.
      {"unregister@T2", 5}, {"unregister@T2", 11}, {"disable_sniffer@T2", -1}};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(sta.authMac, Bytes(kT1));
  EXPECT_EQ(manager->Count(), 0u);
}

TEST_F(VyraManagerGui, DestroyUnregistersEverythingAndClosesTheRecordFile) {
  Reg regs[] = {R(chmon::CFR_MODULE_MEASURE, kR1, kT1, 0x01), R(chmon::PRCD_MEASURE, kR2, kT1, 0xFF),
                R(chmon::AMAP_MEASURE, kZero, kT1, 0)};
  for (Reg& r : regs) manager->Register(r);
  testsupport::ScratchDir dir;
  const std::string path = dir.file("r.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  manager->SetMeasRecordFile(file);
  sta.results = {2, 2, 2, 2};  // failures do not keep anything
  MeasHandlerVyra::Destroy();
  manager = MeasHandlerVyra::GetInstance();
  EXPECT_EQ(sta.Codes("unregister"), (std::vector<int>{1, 5, 19})) << "PRCD_FILT is not sent after PRCD failed";
  EXPECT_FALSE(testsupport::OpenInThisProcess(path));
  std::array<uint8_t, 6> r2 = {0x00, 0x0b, 0x3c, 0x00, 0x00, 0x0b};
  EXPECT_EQ(sta.calls[1].mac, r2);
  EXPECT_EQ(manager->Count(), 0u);
}

}  // namespace
