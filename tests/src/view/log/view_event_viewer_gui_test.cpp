// The event viewer: its grid, the first showing listing the whole log, rows added from engine threads
// only while it is shown (each event once, in log order, on the GUI thread), Escape and the close box
// hiding it, events that arrive after the viewer has gone, and the save file (also into a slow pipe,
// the window painting meanwhile).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/grid.h>

#include "Log.h"
#include "Logger.h"
#include "src/view/utils/busy_repaints.h"
#include "support/slow_reader_pipe.h"
#include "support/small_disk.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"

namespace {

engine_app::tS_DiscoveredSTA Station(uint8_t last) {
  engine_app::tS_DiscoveredSTA s;
  const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x00, 0x00, last};
  std::memcpy(s.mac, mac, 6);
  return s;
}

std::string Mac(uint8_t last) {
  char text[18];
  std::snprintf(text, sizeof text, "02:00:00:00:00:%02x", last);
  return text;
}

// What the engine sink does on an engine thread for one station.
void ReportFromEngineThread(uint8_t first, uint8_t count) {
  std::thread engine([=] {
    for (uint8_t i = 0; i < count; ++i) {
      Logger::GetInstance()->OnStationConnected(Station(static_cast<uint8_t>(first + i)));
      Log::NotifyNewEvents();
    }
  });
  engine.join();
}

void RunQueuedCalls() {
  for (int i = 0; i < 5; ++i) wxTheApp->ProcessPendingEvents();
}

class ViewEventViewer : public ::testing::Test {
 protected:
  void SetUp() override {
    Logger::GetInstance()->SetEngineWrapper(nullptr);
    viewer_ = Log::CreateInstance(nullptr);
  }
  void TearDown() override { Log::DestroyInstance(); }
  wxGrid* Grid() { return viewer_->GetGrid(); }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> out;
    for (int r = 0; r < Grid()->GetNumberRows(); ++r) out.push_back(Grid()->GetCellValue(r, col).ToStdString());
    return out;
  }
  Log* viewer_ = nullptr;
};

TEST_F(ViewEventViewer, GridHasThreeReadOnlyCentredColumnsAndStartsHidden) {
  EXPECT_EQ(Log::GetInstance(), viewer_);
  EXPECT_EQ(viewer_->GetTitle(), "Event Viewer");
  EXPECT_FALSE(viewer_->IsShown());
  ASSERT_EQ(Grid()->GetNumberCols(), 3);
  EXPECT_EQ(Grid()->GetNumberRows(), 0);
  EXPECT_EQ(Grid()->GetColLabelValue(0), "Date");
  EXPECT_EQ(Grid()->GetColLabelValue(1), "Time");
  EXPECT_EQ(Grid()->GetColLabelValue(2), "Event");
  EXPECT_EQ(Grid()->GetRowLabelSize(), 0);

  // Logged while hidden: no row; the first showing lists the whole log, oldest first.
  ReportFromEngineThread(1, 3);
  RunQueuedCalls();
  EXPECT_EQ(Grid()->GetNumberRows(), 0);
  viewer_->Show(true);
  EXPECT_EQ(Column(2), (std::vector<std::string>{"New adaptor '" + Mac(1) + "' discovered",
                                                 "New adaptor '" + Mac(2) + "' discovered",
                                                 "New adaptor '" + Mac(3) + "' discovered"}));
  for (int c = 0; c < 3; ++c) {
    EXPECT_TRUE(Grid()->IsReadOnly(0, c));
    int h = 0, v = 0;
    Grid()->GetCellAlignment(0, c, &h, &v);
    EXPECT_EQ(h, wxALIGN_CENTRE);
    EXPECT_EQ(v, wxALIGN_CENTRE);
    EXPECT_FALSE(Grid()->GetCellValue(0, c).empty());
  }
}

TEST_F(ViewEventViewer, WhileShownEachEngineEventAddsOneRowInLogOrder) {
  // The log lives for the whole process: what earlier cases logged is listed first, so the rows are
  // counted from there.
  viewer_->Show(true);
  const int base = static_cast<int>(Logger::GetInstance()->GetEventCount());
  ASSERT_EQ(Grid()->GetNumberRows(), base);
  // Several events before the GUI thread gets to the hand-overs: each still gets exactly one row.
  ReportFromEngineThread(10, 5);
  EXPECT_EQ(Grid()->GetNumberRows(), base);  // nothing touched off the GUI thread
  RunQueuedCalls();
  ASSERT_EQ(Grid()->GetNumberRows(), base + 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Grid()->GetCellValue(base + i, 2), "New adaptor '" + Mac(static_cast<uint8_t>(10 + i)) + "' discovered");

  // Hidden: new events wait; showing again rebuilds from the whole log.
  viewer_->Show(false);
  ReportFromEngineThread(20, 2);
  RunQueuedCalls();
  EXPECT_EQ(Grid()->GetNumberRows(), base + 5);
  viewer_->Show(true);
  ASSERT_EQ(Grid()->GetNumberRows(), base + 7);
  EXPECT_EQ(Grid()->GetCellValue(base + 6, 2), "New adaptor '" + Mac(21) + "' discovered");

  // Showing it while shown adds only what is missing.
  Logger::GetInstance()->OnStationDisconnected(Station(10));
  viewer_->Show(true);
  ASSERT_EQ(Grid()->GetNumberRows(), base + 8);
  EXPECT_EQ(Grid()->GetCellValue(base + 7, 2), "Adapter '" + Mac(10) + "' disconnected");
}

// Escape (pressed wherever the focus is in the viewer) and the close box hide the viewer, which stays
// ready to be shown again, and tell whoever showed it.
TEST_F(ViewEventViewer, EscapeAndTheCloseBoxHideTheViewer) {
  int hidden = 0;
  viewer_->SetOnHidden([&] { ++hidden; });
  const std::function<void()> ways[] = {
      [&] {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(Grid()->GetGridWindow());
        Grid()->GetGridWindow()->GetEventHandler()->ProcessEvent(escape);
      },
      [&] { viewer_->Close(false); },
  };
  for (const auto& way : ways) {
    viewer_->Show(true);
    ASSERT_TRUE(viewer_->IsShown());
    const int before = hidden;
    way();
    RunQueuedCalls();
    EXPECT_EQ(Log::GetInstance(), viewer_);
    EXPECT_FALSE(viewer_->IsShown());
    EXPECT_EQ(hidden, before + 1);
  }
  // Another key does nothing.
  viewer_->Show(true);
  wxKeyEvent other(wxEVT_CHAR_HOOK);
  other.m_keyCode = 'A';
  other.SetEventObject(Grid()->GetGridWindow());
  Grid()->GetGridWindow()->GetEventHandler()->ProcessEvent(other);
  EXPECT_TRUE(viewer_->IsShown());
  EXPECT_EQ(hidden, 2);
}

TEST_F(ViewEventViewer, EventsAfterTheViewerWasDestroyedAreDropped) {
  viewer_->Show(true);
  ReportFromEngineThread(30, 2);  // queued for a viewer that goes before the GUI thread runs them
  Log::DestroyInstance();
  viewer_ = nullptr;
  EXPECT_EQ(Log::GetInstance(), nullptr);
  RunQueuedCalls();  // nothing to touch, nothing crashes
  EXPECT_GE(Logger::GetInstance()->GetEventCount(), 2u);
}

TEST_F(ViewEventViewer, SaveToFileWritesTheRowsUnderAnEventsTitle) {
  testsupport::ScratchDir dir;
  EXPECT_TRUE(viewer_->SaveToFile(dir.file("empty.txt")));
  EXPECT_EQ(testsupport::ReadFile(dir.file("empty.txt")), "");

  Logger::GetInstance()->OnStationConnected(Station(0x41));
  viewer_->Show(true);
  viewer_->SaveToFile(dir.file("events.txt"));
  const std::string text = testsupport::ReadFile(dir.file("events.txt"));
  const std::string stars(80, '*');
  const std::string head = "\n\n\n" + stars + "\n\tEvents\n\n" + stars + "\n\nDate: ";
  ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
  EXPECT_NE(text.find("\tTime: "), std::string::npos);
  EXPECT_NE(text.find("\tEvent: New adaptor '" + Mac(0x41) + "' discovered\n"), std::string::npos) << text;
}

// What a save adds goes after what the file held; on a full disk, into a read-only folder or over a
// folder, the save fails with a reason and never ends the program, the older file stays byte for byte
// and no temporary file is left.
TEST_F(ViewEventViewer, SaveToFileKeepsTheOlderFileWhenItFails) {
  Logger::GetInstance()->OnStationConnected(Station(0x42));
  viewer_->Show(true);
  testsupport::ScratchDir dir;
  const std::string older = "older line\nwithout an end";
  std::ofstream(dir.file("events.txt"), std::ios::binary) << older;
  ASSERT_TRUE(viewer_->SaveToFile(dir.file("events.txt")));
  const std::string saved = testsupport::ReadFile(dir.file("events.txt"));
  EXPECT_EQ(saved.compare(0, older.size() + 1, older + "\n"), 0) << saved;
  EXPECT_NE(saved.find("\tEvent: New adaptor '" + Mac(0x42) + "' discovered\n"), std::string::npos);

  wxString why;
  EXPECT_FALSE(viewer_->SaveToFile(dir.path(), &why));  // a folder: no assertion, no end
  EXPECT_FALSE(why.empty());

  for (bool (testsupport::SmallDisk::*spoil)() : {&testsupport::SmallDisk::Fill, &testsupport::SmallDisk::MakeReadOnly}) {
    SCOPED_TRACE(spoil == &testsupport::SmallDisk::Fill ? "full disk" : "read-only folder");
    testsupport::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string path = disk.file("events.txt");
    const std::string kept(4053, 'e');
    std::ofstream(path, std::ios::binary) << kept;
    ASSERT_TRUE((disk.*spoil)());
    why.clear();
    EXPECT_FALSE(viewer_->SaveToFile(path, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(testsupport::ReadFile(path), kept);
    EXPECT_EQ(disk.Files(), "events.txt");
  }
}

// A save into a pipe whose reader is slow: the file is written while the busy window and the viewer go
// on repainting, and the reader gets every row.
TEST_F(ViewEventViewer, SaveToFileIntoASlowPipeKeepsTheWindowPainting) {
  for (uint8_t i = 0; i < 80; ++i) Logger::GetInstance()->OnStationConnected(Station(static_cast<uint8_t>(0x50 + i)));
  viewer_->Show(true);
  testsupport::ScratchDir dir;
  testsupport::SlowReaderPipe pipe(dir.file("events.txt"), busytest::ReaderHold());
  ASSERT_TRUE(pipe.made());
  wxString why;
  bool saved = false;
  const busytest::Repaints r = busytest::MeasureRepaints([&] { saved = viewer_->SaveToFile(pipe.path(), &why); });
  EXPECT_TRUE(saved) << why;
  const std::string got = pipe.Received();
  // While the reader kept the save waiting, the windows repainted (the busy window up): the reader
  // let go for their repaints, not after its pause.
  const testsupport::SlowReaderPipe::Held held = pipe.Hold();
  EXPECT_TRUE(held.writerWaited) << "the reader did not keep the save waiting";
  EXPECT_TRUE(held.byTurns) << "the window was held without a repaint while the save waited on the reader ("
                            << r.count << " repaints)";
  EXPECT_GT(got.size(), 4096u);
  EXPECT_NE(got.find("\tEvent: New adaptor '" + Mac(0x50 + 79) + "' discovered\n"), std::string::npos);
}

}  // namespace
