// The live viewers under what an adapter sends, through the main frame: under a flood of data
// indications every record reaches the raw-data viewers, each viewer draws a slice of records once, after
// its last record (not between records), catches up with the flood and shows its last record once it is
// handed on (the status lines in that turn of the loop, the log within the pieces of what waits for it),
// the log window also under the largest indications; the viewers that drew after a slice paint in turns
// of the loop of their own; and the raw-data viewers and the K3 plot say when a record came, not when a
// device wait let the window get to it. How soon the viewers catch up is the flood benchmark's to measure
// (BM_LiveDataFlood's lag_ms): load stretches it, not a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <wx/datetime.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "../channel_mon_vyra/gui_wait.h"
#include "../channel_mon_vyra/meas_panel_driver.h"
#include "../channel_mon_vyra/scripted_vyra_actions.h"
#include "BusyWait.h"
#include "MeasHandlerVyra.h"
#include "frame_commands_fixture.h"
#include "support/chmon/fixed_file_clock.h"
#include "viewFrame.h"
#include "viewMeasuresManager.h"
#include "wxChartPanel.h"
#include "wxPlotCtrl.h"
#include "wxPlotCtrlFrame.h"
#include "wxPlotCtrlFrameData.h"

namespace {

using Clock = std::chrono::steady_clock;
using frametest::MacText;

const char kTarget[] = "00:0b:3c:00:00:01";  // the scripted station's: the adapter that measures

// The i-th data indication of the scripted station as the channel-monitor core delivers it: the same
// samples in a record for each raw-data viewer, the first of them i.
std::vector<chmon::tS_MeasData> DataIndication(int i, size_t samples) {
  chmon::tS_MeasData curve;
  curve.family = chmon::kFamilyVyra;
  curve.type = chmon::DATA_CURVE_MEASURE;
  curve.auth_node = kTarget;
  curve.MC = "02:B7:5E:00:00:00";
  for (size_t k = 0; k < samples; ++k)
    curve.values.push_back({static_cast<double>(k), static_cast<double>(k == 0 ? i : (k * 7) % 256)});
  chmon::tS_MeasData histo = curve, log = curve;
  histo.type = chmon::DATA_HISTO_MEASURE;
  log.type = chmon::DATA_LOG_MEASURE;
  return {curve, histo, log};
}

// The samples of a record.
std::vector<double> Ys(const chmon::tS_MeasData& r) {
  std::vector<double> ys;
  for (const chmon::tS_MeasSingleValue& v : r.values) ys.push_back(v.y);
  return ys;
}

// The viewer a record of the scripted station is for: "curve", "histogram" or "log".
std::string ViewerOf(const chmon::tS_MeasData& r) {
  switch (r.type) {
    case chmon::DATA_CURVE_MEASURE:
      return "curve";
    case chmon::DATA_HISTO_MEASURE:
      return "histogram";
    case chmon::DATA_LOG_MEASURE:
      return "log";
    default:
      return "other";
  }
}

// What the GUI thread did, in order, in each turn of its loop (a 1 ms timer counts the turns; a slice of
// records is handed on, and its viewers draw, in one turn): records handed on, each with the viewer it is
// for, and each viewer's drawings (a new status text, a piece the log appends, a repaint of a plot or
// chart). A slice ends when its time is up, also between the records of one indication: what a viewer
// drew is looked at after the last record of its own.
class Turns {
 public:
  Turns() {
    m_tick.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ++m_turn; });
    m_tick.Start(1);
  }
  void Record(const std::string& viewer) { m_events.push_back({m_turn, kRecord, viewer}); }
  void Watch(wxTextCtrl* text, const std::string& what) {
    // The log's trimming (its text getting shorter) is part of the piece appended before it.
    text->Bind(wxEVT_TEXT, [this, text, what](wxCommandEvent& event) {
      const long length = text->GetLastPosition();
      if (length > m_lengths[text] || what != "log") m_events.push_back({m_turn, what, ""});
      m_lengths[text] = length;
      event.Skip();
    });
  }
  void Watch(wxWindow* pane, const std::string& what) {
    pane->Bind(wxEVT_PAINT, [this, what](wxPaintEvent& event) {
      m_events.push_back({m_turn, what, ""});
      event.Skip();
    });
  }

  size_t Records() const {
    return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [](const Event& e) {
      return e.what == kRecord;
    }));
  }
  size_t Drawings(const std::string& what) const {
    return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(), [&](const Event& e) {
      return e.what == what;
    }));
  }
  // The turn of the last record handed on to a viewer (-1: none).
  long LastRecordTurn(const std::string& viewer) const {
    for (auto e = m_events.rbegin(); e != m_events.rend(); ++e)
      if (e->what == kRecord && e->viewer == viewer) return e->turn;
    return -1;
  }
  // The turns of the drawings of a kind since the last record handed on to a viewer, in order.
  std::vector<long> TurnsAfterRecords(const std::string& what, const std::string& viewer) const {
    std::vector<long> turns;
    for (auto e = m_events.rbegin(); e != m_events.rend() && !(e->what == kRecord && e->viewer == viewer); ++e)
      if (e->what == what) turns.insert(turns.begin(), e->turn);
    return turns;
  }
  // Drawings that did not wait for the slice's last record: between two records of one turn, or a second
  // one of its kind after them. Empty when there were none.
  std::string NotCoalesced() const {
    std::map<std::string, int> between, twice;
    for (size_t i = 0; i < m_events.size();) {
      size_t end = i, last = m_events.size();
      for (; end < m_events.size() && m_events[end].turn == m_events[i].turn; ++end)
        if (m_events[end].what == kRecord) last = end;
      bool recordSeen = false;
      std::map<std::string, int> after;
      for (size_t k = i; k < end && last != m_events.size(); ++k) {
        const std::string& what = m_events[k].what;
        if (what == kRecord)
          recordSeen = true;
        else if (recordSeen && k < last)
          ++between[what];
        else if (k > last && ++after[what] > 1)
          ++twice[what];
      }
      i = end;
    }
    std::string faults;
    for (const auto& b : between) faults += b.first + " drew " + std::to_string(b.second) + " times within a slice; ";
    for (const auto& t : twice) faults += t.first + " drew " + std::to_string(t.second) + " times more after one; ";
    return faults;
  }

 private:
  struct Event {
    long turn;
    std::string what;
    std::string viewer;  // a record's
  };
  static constexpr const char* kRecord = "record";
  std::vector<Event> m_events;
  wxTimer m_tick;
  long m_turn = 0;
  std::map<wxTextCtrl*, long> m_lengths;
};

class LiveViewersThroughTheFrame : public frametest::FrameCommands {
 protected:
  // What a flood case may take in all, its sending and the viewers' catching up: a viewer that has not
  // shown the last record by then has fallen behind for good (a sanitizer build on two loaded cores
  // catches up some seconds after the flood).
  static constexpr std::chrono::seconds kFloodCase{120};

  void TearDown() override {
    frame_->SetMeasurementReceiver(nullptr);
    MeasHandlerVyra::Destroy();
    frametest::FrameCommands::TearDown();
  }
  // Raw-data viewers of the scripted station, registered.
  void RegisterDataViewers(const std::vector<chmon::ChannelMeasureType>& types) {
    MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
    for (chmon::ChannelMeasureType type : types) {
      MeasHandlerVyra::tS_MeasVyraRegistered reg = vyratest::StationRegistration(type, "00:00:00:00:00:00");
      manager->Register(reg);
    }
    curve_ = vyratest::RegisteredViewer<wxPlotCtrlFrameData>(manager, chmon::DATA_CURVE_MEASURE);
    histo_ = vyratest::RegisteredViewer<wxChartCtrlFrameData>(manager, chmon::DATA_HISTO_MEASURE);
    log_ = vyratest::RegisteredViewer<wxLogCtrlFrameData>(manager, chmon::DATA_LOG_MEASURE);
  }
  // True once every record handed to the frame was handed on, and the open viewers show `last`, the
  // last indication.
  bool AllShown(const std::vector<chmon::tS_MeasData>& last, int32_t count) {
    const live_meas::LiveMeasQueue::Counts c = frame_->GetLiveMeasCounts();
    if (c.taken + c.refused != c.pushed) return false;
    if (curve_ && curve_->measCount != count) return false;
    if (histo_ && histo_->measCount != count) return false;
    if (!log_) return true;
    const std::string values = carrierview::DataLogText(last[2], "").substr(std::string("Rx at \n").size());
    return log_->GetLogText()->GetValue().EndsWith(values);
  }

  // A flood: `count` data indications of `samples` samples, 40 a second, sent from an engine thread while
  // the GUI thread runs its loop (its records and the viewers' drawings noted in `turns`); then the loop
  // runs until the open viewers show the last one, within kFloodCase of the flood's start. Every record
  // was handed on, none refused. True once the viewers showed the last one.
  bool Flood(int count, size_t samples, Turns* turns);
  // Status lines (each with its viewer) that did not show their viewer's last record in the turn that
  // handed it on: "" when there were none.
  static std::string NotDrawnInTheLastTurn(const Turns& turns,
                                           const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string faults;
    for (const auto& [what, viewer] : lines) {
      const std::vector<long> after = turns.TurnsAfterRecords(what, viewer);
      const long handed = turns.LastRecordTurn(viewer);
      if (after.empty())
        faults += what + " drew nothing after the last record; ";
      else if (after[0] != handed)
        faults += what + " drew the last record " + std::to_string(after[0] - handed) +
                  " turns after it was handed on; ";
    }
    return faults;
  }
  // The most pieces the log may append once handed the last record `last`: what waits for its window is
  // bounded (the records not begun, and the one being appended), and it takes a piece at a time. A log
  // that keeps every record waiting falls further behind with each.
  static size_t LogPiecesAfterTheLast(const chmon::tS_MeasData& last) {
    const size_t record = carrierview::DataLogText(last, "").size();
    return (carrierview::DataLogWindow::kWaitingBytes + 2 * record) / carrierview::DataLogWindow::kPieceBytes + 2;
  }

  vyratest::ScriptedVyraActions sta_;

  wxPlotCtrlFrameData* curve_ = nullptr;
  wxChartCtrlFrameData* histo_ = nullptr;
  wxLogCtrlFrameData* log_ = nullptr;
};

bool LiveViewersThroughTheFrame::Flood(int count, size_t samples, Turns* turns) {
  testsupport::ScopedCaseDeadline deadline(kFloodCase);
  frame_->SetMeasurementReceiver([turns](const chmon::tS_MeasData& r) { turns->Record(ViewerOf(r)); });
  std::atomic<bool> sending{true};
  std::thread engine([&] {
    // DataIndication(i, samples), made once.
    std::vector<chmon::tS_MeasData> indication = DataIndication(0, samples);
    const auto begin = Clock::now();
    for (int i = 0; i < count; ++i) {
      std::this_thread::sleep_until(begin + i * std::chrono::milliseconds(25));
      for (chmon::tS_MeasData& r : indication) {
        r.values[0].y = i;
        frame_->OnChannelMeasureRecv(r);
      }
    }
    sending = false;
  });
  const bool sent = vyratest::RunUntil([&] { return !sending; }, kFloodCase);
  engine.join();
  EXPECT_TRUE(sent) << "waited for the indications to be sent";
  const std::vector<chmon::tS_MeasData> last = DataIndication(count - 1, samples);
  const bool shown = sent && vyratest::RunUntil([&] { return AllShown(last, count); }, kFloodCase);
  const live_meas::LiveMeasQueue::Counts counts = frame_->GetLiveMeasCounts();
  EXPECT_EQ(counts.taken, 3u * static_cast<uint64_t>(count));
  EXPECT_EQ(counts.refused, 0u);
  frame_->SetMeasurementReceiver(nullptr);
  return shown;
}

// The three raw-data viewers under 40 data indications a second (of 500 samples) for three seconds:
// every record is handed on, none refused, and the viewers catch up with the flood (one that falls
// behind for good never shows the last record); each viewer draws a slice of records once, after its
// last record, so that a slice costs each viewer one drawing however many records it holds; each status
// line shows its viewer's last record in the turn that handed it on, the log within the pieces of what
// waits for it.
TEST_F(LiveViewersThroughTheFrame, UnderAFloodEachViewerDrawsASliceOnceAndKeepsUp) {
  RegisterDataViewers({chmon::DATA_CURVE_MEASURE, chmon::DATA_HISTO_MEASURE, chmon::DATA_LOG_MEASURE});
  ASSERT_TRUE(curve_ && histo_ && log_);
  Turns turns;
  turns.Watch(curve_->GetStatusText(), "curve text");
  turns.Watch(curve_->GetPlot(), "curve plot");
  turns.Watch(histo_->GetStatusText(), "histogram text");
  turns.Watch(histo_->GetChartPanel(), "histogram chart");
  turns.Watch(log_->GetLogText(), "log");
  ASSERT_TRUE(Flood(120, 500, &turns)) << "waited for the viewers to show the last of 120 indications";
  EXPECT_EQ(NotDrawnInTheLastTurn(turns, {{"curve text", "curve"}, {"histogram text", "histogram"}}), "");
  EXPECT_LE(turns.TurnsAfterRecords("log", "log").size(), LogPiecesAfterTheLast(DataIndication(119, 500)[2]))
      << "pieces the log appended after the last record";
  EXPECT_EQ(curve_->GetLogic().CurY(), Ys(DataIndication(119, 500)[0]));
  EXPECT_EQ(histo_->GetLogic().Values(), Ys(DataIndication(119, 500)[1]));

  EXPECT_EQ(turns.Records(), 3u * 120) << "records handed on";
  for (const char* what : {"curve text", "curve plot", "histogram text", "histogram chart", "log"})
    EXPECT_GT(turns.Drawings(what), 0u) << what;
  EXPECT_EQ(turns.NotCoalesced(), "");
}

// The log viewer alone under 40 of the largest data indications a second (some 90 KB of text each,
// more than the toolkit lays out in that time) for a second and a half: it catches up, showing the last
// one within the pieces of what waits for it once handed it (a sanitizer build hands such records on
// slower than they come, a wait that is not the log's), its window holds no more than its bound of text,
// and it appends once after a slice. A log window that lays out every record it was ever given falls
// further behind with each.
TEST_F(LiveViewersThroughTheFrame, TheLogKeepsUpWithTheLargestRecords) {
  RegisterDataViewers({chmon::DATA_LOG_MEASURE});
  ASSERT_NE(log_, nullptr);
  Turns turns;
  turns.Watch(log_->GetLogText(), "log");
  ASSERT_TRUE(Flood(60, 23900, &turns)) << "waited for the log to show the last of 60 indications";
  EXPECT_LE(turns.TurnsAfterRecords("log", "log").size(), LogPiecesAfterTheLast(DataIndication(59, 23900)[2]))
      << "pieces the log appended after the last record";
  EXPECT_LE(static_cast<size_t>(log_->GetLogText()->GetLastPosition()), carrierview::DataLogWindow::kKeptChars);
  EXPECT_EQ(turns.NotCoalesced(), "");
}

// The raw-data viewers' first records come while a device wait holds the GUI thread. Once it is over,
// the viewers take them in one slice (or more, when handing them on takes longer than a slice), and the
// curve and the bar graph paint what they drew each in a turn of the loop of its own: the toolkit paints
// every window drawn in a turn together, which with the largest records kept the loop away for longer
// than a slice. Each paints its last record.
TEST_F(LiveViewersThroughTheFrame, AfterADeviceWaitTheViewersPaintInTurnsOfTheirOwn) {
  RegisterDataViewers({chmon::DATA_CURVE_MEASURE, chmon::DATA_HISTO_MEASURE, chmon::DATA_LOG_MEASURE});
  ASSERT_TRUE(curve_ && histo_ && log_);
  Turns turns;
  turns.Watch(curve_->GetPlot(), "curve plot");
  turns.Watch(histo_->GetChartPanel(), "histogram chart");
  ASSERT_TRUE(vyratest::RunUntil([&] {
    return turns.Drawings("curve plot") > 0 && turns.Drawings("histogram chart") > 0;
  })) << "waited for the empty viewers to paint";
  frame_->SetMeasurementReceiver([&turns](const chmon::tS_MeasData& r) { turns.Record(ViewerOf(r)); });
  constexpr int kCount = 3;
  {
    BusyWait wait("Reading the adapter...");
    std::thread engine([&] {
      for (int i = 0; i < kCount; ++i)
        for (const chmon::tS_MeasData& r : DataIndication(i, 2000)) frame_->OnChannelMeasureRecv(r);
    });
    engine.join();
  }
  const std::vector<chmon::tS_MeasData> last = DataIndication(kCount - 1, 2000);
  ASSERT_TRUE(vyratest::RunUntil([&] {
    return AllShown(last, kCount) && MeasHandlerVyra::GetInstance()->ViewersWaitingToPaint() == 0 &&
           !turns.TurnsAfterRecords("curve plot", "curve").empty() &&
           !turns.TurnsAfterRecords("histogram chart", "histogram").empty();
  })) << "waited for the viewers to show and paint the last of " << kCount << " indications";
  frame_->SetMeasurementReceiver(nullptr);
  EXPECT_EQ(turns.Records(), 3u * kCount) << "records handed on";
  EXPECT_NE(turns.TurnsAfterRecords("curve plot", "curve")[0],
            turns.TurnsAfterRecords("histogram chart", "histogram")[0])
      << "the curve and the bar graph painted in one turn";
  EXPECT_EQ(curve_->GetLogic().CurY(), Ys(last[0]));
  EXPECT_EQ(histo_->GetLogic().Values(), Ys(last[1]));
}

// Records that come while a device wait holds the GUI thread are shown once it is over: the log's
// "Rx at" lines, the curve's and the bar graph's "Last reception at" and the K3 plot's "Last measure
// received at" give the time each came (the records are dated by the record files' fixed clock, on
// 5 March 2021), not the time they were shown.
TEST_F(LiveViewersThroughTheFrame, ViewersSayWhenARecordCame) {
  chmon_test::FixedFileClock clock;
  RegisterDataViewers({chmon::DATA_CURVE_MEASURE, chmon::DATA_HISTO_MEASURE, chmon::DATA_LOG_MEASURE});
  ASSERT_TRUE(curve_ && histo_ && log_);
  frametest::RegisterOlderPathSnr();
  std::vector<viewMeasuresManager::tS_MeasRegistered> k3regs;
  viewMeasuresManager::GetInstance()->GetRegisteredMeasures(k3regs);
  ASSERT_EQ(k3regs.size(), 1u);
  auto* k3plot = dynamic_cast<wxPlotCtrlFrame*>(k3regs[0].plotFrame);
  ASSERT_NE(k3plot, nullptr);

  chmon::tS_MeasData older;
  older.family = chmon::kFamilyPensa;
  older.type = chmon::SNR_MEASURE;
  older.band = chmon::HPAV;
  older.MC = MacText(2);
  older.values = {{1.8, 3}, {1.9, 4}};
  {
    BusyWait wait("Reading the adapter...");
    for (int second : {1, 2}) {
      clock.At(second);
      std::thread engine([&] {
        for (const chmon::tS_MeasData& r : DataIndication(second, 20)) frame_->OnChannelMeasureRecv(r);
        frame_->OnChannelMeasureRecv(older);
      });
      engine.join();
    }
    clock.At(40);
  }
  ASSERT_TRUE(vyratest::RunUntil([&] { return AllShown(DataIndication(2, 20), 2); }))
      << "waited for the records to be shown";

  const auto at = [](int second) { return wxDateTime(5, wxDateTime::Mar, 2021, 10, 0, second); };
  const wxString log = log_->GetLogText()->GetValue();
  const wxString first = "Rx at " + at(1).Format("%X") + "\n", second = "Rx at " + at(2).Format("%X") + "\n";
  EXPECT_TRUE(log.StartsWith(first)) << log.Left(40);
  EXPECT_NE(log.find(second), wxString::npos) << log.Left(200);
  const wxString reception = "Last reception at " + at(2).Format("%X");
  EXPECT_TRUE(curve_->GetStatusText()->GetValue().EndsWith(reception)) << curve_->GetStatusText()->GetValue();
  EXPECT_TRUE(histo_->GetStatusText()->GetValue().EndsWith(reception)) << histo_->GetStatusText()->GetValue();
  const wxString received = "Last measure received at " + at(2).Format("%X") + ", " + at(2).Format("%x");
  EXPECT_TRUE(k3plot->GetInfoText()->GetValue().EndsWith(received)) << k3plot->GetInfoText()->GetValue();

  viewMeasuresManager::Destroy();
  viewMeasuresManager::SetAuthMacReader(nullptr);
}

}  // namespace
