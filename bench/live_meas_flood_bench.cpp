// The GUI thread under a flood of live indications, as "BLER stats" registered at 200 ms on all eight
// intervals with recording on brings them: 40 BLER records a second (the simulated adapter's payloads,
// decoded) from an engine thread into the main frame, one live BLER viewer taking each of them, the
// record file written. The GUI thread runs its own event loop meanwhile. Counters, over the flood after
// its first second:
//   longest_loop_gap_ms     the longest time the loop did not turn (a 1 ms timer notes each turn)
//   longest_repaint_gap_ms  the longest time between two repaints of a window that asks for one always
//   most_waiting            the most records that waited for the GUI thread at once
//   most_bytes              the most the live records held at once (waiting, or being written)
//   most_waiting_to_write   the most records that waited for the record file's writer at once
//   shown, refused          records the GUI thread handed to the viewer, and those refused at the bound
//   recorded                records in the record file (all of the flood)
// And the worst case of memory: 40 indications a second of a kind held back for 30 s, as a device wait
// holds the GUI thread (the engine thread sends them while the loop does not run), then the loop let
// run until every record is handed on; with the record file on or off; with the viewers showing a second
// of the indications before the wait, as they do when a device wait comes while records come, or getting
// their first record in the catch-up (shown_before 0: their empty windows were shown and painted before
// the wait), their first drawing of a record then falling in it. Kinds: the BLER indication (one record
// of some 42 KB), and the largest data indication the wire carries (16 fragments, some 23,900 one-byte
// samples: three records of some 380 KB each). The engine thread sends as fast as it is let (the record
// file's writer holds it back when what waits for the disk reaches its bound).
// Counters:
//   most_bytes              the most the live records held at once
//   rss_growth_mb           how much the process's resident memory grew while they waited
//   rss_before_mb, rss_peak_mb  the resident memory before they came, and the most it reached until
//                           every record was handed on
//   sent, shown, refused    records that came during the wait, those handed on to the viewers after it,
//                           and those refused
//   not_taken_told          what the viewers' windows say they could not take, added up
//   catch_up_ms             from the loop's start until every record waiting was handed on
//   longest_loop_gap_ms     the longest time the loop did not turn, from its start until a second after
//                           the catch-up (the viewers' last drawing)
//   send_ms                 how long the engine thread took to hand the records over
//   recorded                records in the record file, counted in the file (all of those sent)
//   record_missing          records the record file had to leave out (and marks in the file)
//   record_most_mb          the most the records waiting for the record file's writer held at once
// And the flood of the largest data indications (three records of some 23,900 samples each, one for each
// raw-data viewer), 40 a second with the GUI thread free, for the raw-data viewers alone and all three
// open. Counters:
//   sent, shown, refused    records handed to the frame, handed on by the GUI thread, refused at the bound
//   most_waiting            the most records that waited for the GUI thread at once
//   longest_loop_gap_ms     the longest time the loop did not turn while they came
//   lag_ms                  from the last one sent until every record was handed on (at most a minute)
//   rss_start_mb, rss_end_mb, rss_most_mb
//                           resident memory before the flood, after it, and the most seen (every 250 ms)
// And recording onto a disk slower than the flood: data indications (three records each, one for each
// raw-data viewer, all three open) through the channel monitor's own queue and handler thread into the
// main frame, for 20 s, the record file a pipe read at a steady pace (the largest indications at 40 a
// second onto 2 MB/s; smaller ones at a high rate onto some 70 % of the flood's bytes), and for each of
// them the same onto a pipe read as fast as it can (disk_kb_s 0), what the machine costs without a slow
// disk. Counters:
//   sent                    records the indications give
//   recorded, marked        records in the record file, and those its marker lines count
//   unaccounted             sent - recorded - marked (every record is in the file or marked: 0)
//   lost_in_queue           indications the channel monitor's queue dropped before decoding
//   held_ms                 how long the handler thread spent in the frame (copies, the writer's wait for room)
//   writer_held_ms          of that, how long the record file's writer held it for room
//   decode_lag_ms, decode_lag_median_ms
//                           from an indication's arrival until its first record reached the frame (the
//                           channel monitor's handler thread, which the record file's writer holds)
//   live_lag_ms, live_lag_median_ms
//                           from an indication's arrival until its first record reached the GUI thread
//                           (the viewers' drawing of the largest records adds most of it)
//   left_at_stop            records still waiting for the disk when recording stopped (once the monitor
//                           had passed every record on)
//   stop_ms                 how long the stop took (writing them; with press_stop 1, the user presses the
//                           busy window's Stop as soon as it is offered)
//   busy_window_ms          how long of it the stop's busy window was up (0: the stop ended before it came)
//   left_out_at_stop        of those, the records the stop left out (counted on the file's last line)
//   disk_share              the disk's pace as a share of the bytes the flood writes
// And the same flood of the largest data indications recorded into a regular file on a disk served by
// the process through /dev/fuse that answers every write at once (held_disk.h), as a disk served by a
// program is: each write call a round trip to the serving thread, at most a page a request. 10 a second
// for 15 s, some 17 MB/s; the stop without the busy window's Stop; three repetitions. Needs root and
// /dev/fuse, else skipped. Counters as above, but for:
//   recorded, marked        records in the file, and those its marker lines count, read back through the
//                           disk once it was closed
//   flood_mb_s              what the flood writes to the file a second
// The main frame is made over a scripted engine bridge and a scripted station; needs a display (run it
// under xvfb-run -s "-screen 0 1920x1200x24").
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "BusyWait.h"
#include "MeasHandlerVyra.h"
#include "SettingsStore.h"
#include "files/meas_csv_file.h"
#include "meas_handler.h"
#include "process_pensa_meas.h"
#include "process_vyra_meas.h"
#include "src/view/channel_mon_vyra/scripted_vyra_actions.h"
#include "src/view/main/frame_test_fakes.h"
#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_stats_indications.h"
#include "viewFrame.h"
#include "wxPlotCtrlFrameBase.h"
#if CORVANTA_FLOOD_HELD_DISK
#include "support/held_disk.h"
#endif

// GTK and the libraries under it keep caches for the life of the process on purpose (sanitizer builds).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libpangocairo-1.0.so\n"
         "leak:libcairo.so\nleak:libharfbuzz.so\nleak:libX11.so\nleak:libatk-1.0.so\nleak:libatk-bridge-2.0.so\n"
         "leak:libatspi.so\nleak:libdbus-1.so\nleak:libgdk_pixbuf-2.0.so\n";
}

namespace {

using Clock = std::chrono::steady_clock;
std::string g_dir;

const char kStation[] = "00:0b:3c:00:00:01";  // the scripted station's MAC
const simadapter::Mac kRemote = {0x00, 0x0B, 0x3C, 0x00, 0x00, 0x0A};

chmon::tS_MeasData DecodeBler(unsigned round) {
  chmon::ProcessPensaMeas pensa;
  chmon::ProcessVyraMeas vyra(&pensa);
  std::vector<chmon::tS_MeasData> records;
  vyra.ProcessMeasure(records, simadapter::SimStatsIndications::Bler(kRemote, false, round));
  if (records.empty()) return chmon::tS_MeasData();
  records[0].auth_node = kStation;
  records[0].family = chmon::kFamilyVyra;
  return records[0];
}

// Notes each turn of the loop.
class LoopProbe : public wxTimer {
 public:
  void Begin() {
    m_last = Clock::now();
    Start(1);
  }
  void Notify() override {
    const auto now = Clock::now();
    longest = std::max(longest, now - m_last);
    m_last = now;
  }
  Clock::duration longest{};

 private:
  Clock::time_point m_last;
};

// A small window that asks for a repaint whenever it painted, beside the viewer.
class RepaintProbe : public wxFrame {
 public:
  RepaintProbe() : wxFrame(nullptr, wxID_ANY, "probe", wxPoint(1790, 20), wxSize(120, 90)) {
    m_panel = new wxPanel(this);
    m_panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(m_panel);
      dc.DrawLine(0, 0, ++m_paints % 100, 50);
      const auto now = Clock::now();
      if (m_counting) longest = std::max(longest, now - m_last);
      m_last = now;
      m_panel->Refresh(false);
    });
  }
  void Begin() {
    m_last = Clock::now();
    m_counting = true;
    m_panel->Refresh(false);
  }
  void End() { m_counting = false; }
  Clock::duration longest{};

 private:
  wxPanel* m_panel;
  Clock::time_point m_last;
  bool m_counting = false;
  int m_paints = 0;
};

// The main frame started over the bridge (its timer left still), and the manager of its registrations.
viewFrame* StartedFrame(frametest::ScriptedBridge& bridge) {
  bridge.localMac = frametest::MacText(1);
  auto* frame = new viewFrame(nullptr, wxID_ANY);
  frame->AppEngineStarted(&bridge, std::unique_ptr<ITreeItemActionsHandler>(new ScriptedLogin));
  frame->GetTimer().Stop();
  return frame;
}

using vyratest::StationRegistration;

void BM_LiveBlerFloodWithRecording(benchmark::State& state) {
  const int perSecond = static_cast<int>(state.range(0));
  const auto duration = std::chrono::seconds(state.range(1));
  std::vector<chmon::tS_MeasData> rounds;
  for (unsigned r = 0; r < 4; ++r) rounds.push_back(DecodeBler(r));
  if (rounds[0].type != chmon::BLER_MEASURE) {
    state.SkipWithError("the simulated payloads did not decode");
    return;
  }
  frametest::ScriptedBridge bridge;
  vyratest::ScriptedVyraActions station;
  viewFrame* frame = StartedFrame(bridge);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  MeasHandlerVyra::tS_MeasVyraRegistered bler = StationRegistration(chmon::BLER_MEASURE, "00:0b:3c:00:00:0a");  // kRemote
  manager->Register(bler);
  const std::string recordPath = g_dir + "/flood.seq";
  manager->SetMeasRecordFile(std::fopen(recordPath.c_str(), "w"));
  auto* probe = new RepaintProbe();
  probe->Show();
  wxTheApp->Yield();

  double loopGap = 0, repaintGap = 0;
  for (auto _ : state) {
    LoopProbe loopProbe;
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    std::atomic<bool> stop{false};
    std::thread engine([&] {
      const auto start = Clock::now();
      const auto step = std::chrono::microseconds(1000000 / perSecond);
      for (int i = 0; !stop; ++i) {
        std::this_thread::sleep_until(start + i * step);
        chmon::tS_MeasData record = rounds[(i / 8) % rounds.size()];
        record.interval = static_cast<uint8_t>(i % 8);
        frame->OnChannelMeasureRecv(record);
      }
    });
    // A second of the flood before the probes count: the viewer's first paints and the caches of the
    // toolkit are not the flood's cost.
    wxTimer warm, end;
    warm.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      loopProbe.Begin();
      probe->Begin();
      end.StartOnce(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()));
    });
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    warm.StartOnce(1000);
    loop.Run();
    probe->End();
    loopProbe.Stop();
    stop = true;
    engine.join();
    loopGap = std::max(loopGap, std::chrono::duration<double, std::milli>(loopProbe.longest).count());
    repaintGap = std::max(repaintGap, std::chrono::duration<double, std::milli>(probe->longest).count());
  }
  FILE* file = manager->GetMeasRecordFile();
  manager->SetMeasRecordFile(nullptr);
  if (file) std::fclose(file);
  const live_meas::LiveMeasQueue::Counts counts = frame->GetLiveMeasCounts();
  state.counters["longest_loop_gap_ms"] = loopGap;
  state.counters["longest_repaint_gap_ms"] = repaintGap;
  state.counters["most_waiting"] = static_cast<double>(counts.mostWaiting);
  state.counters["most_bytes"] = static_cast<double>(counts.mostBytes);
  state.counters["most_waiting_to_write"] = static_cast<double>(manager->MostRecordsWaiting());
  state.counters["shown"] = static_cast<double>(counts.taken);
  state.counters["refused"] = static_cast<double>(counts.refused);
  state.counters["recorded"] = static_cast<double>(manager->RecordsWritten());
  state.counters["sent"] = static_cast<double>(counts.pushed);
  probe->Destroy();
  frame->Dealloc();
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  std::remove(recordPath.c_str());
}
BENCHMARK(BM_LiveBlerFloodWithRecording)
    ->ArgNames({"per_second", "seconds"})
    ->Args({40, 5})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A line of the process's status ("VmRSS:", "VmHWM:") in bytes.
double StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  const size_t length = std::strlen(key);
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, length, key) == 0) return std::strtod(line.c_str() + length, nullptr) * 1024;
  return 0;
}
// The process's resident memory now, in bytes.
double ResidentBytes() { return StatusBytes("VmRSS:"); }
// The most resident memory since the last ResetResidentPeak, in bytes.
double ResidentPeakBytes() { return StatusBytes("VmHWM:"); }
void ResetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The largest data indication the wire carries, as its three records.
std::vector<chmon::tS_MeasData> LargestData() {
  chmon::tS_MeasData curve;
  curve.family = chmon::kFamilyVyra;
  curve.type = chmon::DATA_CURVE_MEASURE;
  curve.auth_node = kStation;
  curve.MC = "02:B7:5E:00:00:00";
  for (int i = 0; i < 23900; ++i) curve.values.push_back({double(i), double(i % 256)});
  chmon::tS_MeasData histo = curve, log = curve;
  histo.type = chmon::DATA_HISTO_MEASURE;
  log.type = chmon::DATA_LOG_MEASURE;
  return {curve, histo, log};
}

// Records in a record file: its lines that start a record.
double RecordsInFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  double records = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("type;", 0) == 0) ++records;
  return records;
}

void BM_LiveRecordsWhileTheGuiThreadIsHeld(benchmark::State& state) {
  const bool data = state.range(0) == 1;
  const bool recording = state.range(1) == 1;
  const bool shownBefore = state.range(2) == 1;
  const int perSecond = 40, seconds = 30;
  std::vector<chmon::tS_MeasData> indication = data ? LargestData() : std::vector<chmon::tS_MeasData>{DecodeBler(0)};
  frametest::ScriptedBridge bridge;
  vyratest::ScriptedVyraActions station;
  viewFrame* frame = StartedFrame(bridge);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  for (const chmon::tS_MeasData& r : indication) {
    MeasHandlerVyra::tS_MeasVyraRegistered reg =
        StationRegistration(r.type, data ? "00:00:00:00:00:00" : "00:0b:3c:00:00:0a");
    manager->Register(reg);
  }
  // The viewers show the indications that came before the wait (a second of them), or only their empty
  // windows.
  if (shownBefore) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxTimer feed, end;
    feed.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      for (const chmon::tS_MeasData& r : indication) frame->OnChannelMeasureRecv(r);
    });
    end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    feed.Start(1000 / perSecond);
    end.StartOnce(1000);
    loop.Run();
  }
  // The record file takes the records that come during the wait.
  const std::string recordPath = g_dir + "/held.seq";
  if (recording) manager->SetMeasRecordFile(std::fopen(recordPath.c_str(), "w"));
  wxTheApp->Yield();
  const live_meas::LiveMeasQueue::Counts before = frame->GetLiveMeasCounts();
  double rssGrowth = 0, catchUp = 0, loopGap = 0, send = 0, rssPeak = 0, rssBefore = 0;
  for (auto _ : state) {
    ResetResidentPeak();
    const double rss = ResidentBytes();
    const auto sendStart = Clock::now();
    // The loop does not run while the indications come: nothing is handed on.
    std::thread engine([&] {
      for (int i = 0; i < perSecond * seconds; ++i)
        for (chmon::tS_MeasData& r : indication) {
          r.interval = static_cast<uint8_t>(i % 8);
          frame->OnChannelMeasureRecv(r);
        }
    });
    engine.join();
    send = std::chrono::duration<double, std::milli>(Clock::now() - sendStart).count();
    rssGrowth = std::max(rssGrowth, (ResidentBytes() - rss) / (1 << 20));
    const auto start = Clock::now();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    LoopProbe loopProbe;
    wxTimer look, after;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (frame->GetLiveMeasCounts().waiting != 0) return;
      catchUp = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      look.Stop();
      after.StartOnce(1000);
    });
    after.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    loopProbe.Begin();
    look.Start(5);
    loop.Run();
    loopProbe.Stop();
    loopGap = std::max(loopGap, std::chrono::duration<double, std::milli>(loopProbe.longest).count());
    rssPeak = ResidentPeakBytes() / (1 << 20);
    rssBefore = rss / (1 << 20);
  }
  const live_meas::LiveMeasQueue::Counts counts = frame->GetLiveMeasCounts();
  std::vector<MeasHandlerVyra::tS_MeasVyraRegistered> regs;
  manager->GetRegisteredMeasures(regs);
  uint64_t told = 0;
  for (const auto& r : regs) told += r.viewer ? r.viewer->recordsNotTaken : 0;
  state.counters["most_bytes"] = static_cast<double>(counts.mostBytes);
  state.counters["rss_growth_mb"] = rssGrowth;
  state.counters["rss_before_mb"] = rssBefore;
  state.counters["rss_peak_mb"] = rssPeak;
  state.counters["shown"] = static_cast<double>(counts.taken - before.taken);
  state.counters["refused"] = static_cast<double>(counts.refused - before.refused);
  state.counters["not_taken_told"] = static_cast<double>(told);
  state.counters["catch_up_ms"] = catchUp;
  state.counters["longest_loop_gap_ms"] = loopGap;
  state.counters["send_ms"] = send;
  state.counters["sent"] = static_cast<double>(counts.pushed - before.pushed);
  if (recording) {
    FILE* file = manager->GetMeasRecordFile();
    manager->SetMeasRecordFile(nullptr);
    if (file) std::fclose(file);
    const live_meas::MeasRecordWriter::Counts written = manager->RecordCounts();
    state.counters["recorded"] = RecordsInFile(recordPath);
    state.counters["record_missing"] = static_cast<double>(written.missing);
    state.counters["record_most_mb"] = static_cast<double>(written.mostBytes) / (1 << 20);
    std::remove(recordPath.c_str());
  }
  frame->Dealloc();
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_LiveRecordsWhileTheGuiThreadIsHeld)
    ->ArgNames({"largest_data", "recording", "shown_before"})
    // Of each kind the cold cases first: a process's first paintings of a size cost the most.
    ->Args({0, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Which raw-data viewers a flood case opens.
enum DataViewers : int { kCurve = 1, kHisto = 2, kLog = 4 };

void BM_LiveDataFlood(benchmark::State& state) {
  const int open = static_cast<int>(state.range(0));
  const auto duration = std::chrono::seconds(state.range(1));
  const int perSecond = 40;
  std::vector<chmon::tS_MeasData> indication = LargestData();
  frametest::ScriptedBridge bridge;
  vyratest::ScriptedVyraActions station;
  viewFrame* frame = StartedFrame(bridge);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  const std::pair<int, chmon::ChannelMeasureType> kinds[] = {
      {kCurve, chmon::DATA_CURVE_MEASURE}, {kHisto, chmon::DATA_HISTO_MEASURE}, {kLog, chmon::DATA_LOG_MEASURE}};
  for (const auto& kind : kinds) {
    if (!(open & kind.first)) continue;
    MeasHandlerVyra::tS_MeasVyraRegistered reg = StationRegistration(kind.second, "00:00:00:00:00:00");
    manager->Register(reg);
  }
  wxTheApp->Yield();
  double loopGap = 0, lag = 0, rssStart = 0, rssEnd = 0, rssMost = 0;
  for (auto _ : state) {
    rssStart = ResidentBytes();
    rssMost = rssStart;
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    LoopProbe loopProbe;
    std::atomic<bool> sending{true};
    Clock::time_point lastSent;
    std::thread engine([&] {
      const auto begin = Clock::now();
      const auto step = std::chrono::microseconds(1000000 / perSecond);
      for (int i = 0; Clock::now() - begin < duration; ++i) {
        std::this_thread::sleep_until(begin + i * step);
        for (chmon::tS_MeasData& r : indication) {
          r.interval = static_cast<uint8_t>(i % 8);
          frame->OnChannelMeasureRecv(r);
        }
      }
      lastSent = Clock::now();
      sending = false;
    });
    // Once the last one is sent: until every record is handed on, at most a minute.
    wxTimer look, memory;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (sending) return;
      const bool done = frame->GetLiveMeasCounts().waiting == 0;
      if (!done && Clock::now() - lastSent < std::chrono::seconds(60)) return;
      lag = std::chrono::duration<double, std::milli>(Clock::now() - lastSent).count();
      loop.Exit();
    });
    memory.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { rssMost = std::max(rssMost, ResidentBytes()); });
    loopProbe.Begin();
    look.Start(5);
    memory.Start(250);
    loop.Run();
    loopProbe.Stop();
    engine.join();
    rssEnd = ResidentBytes();
    loopGap = std::chrono::duration<double, std::milli>(loopProbe.longest).count();
  }
  const live_meas::LiveMeasQueue::Counts counts = frame->GetLiveMeasCounts();
  state.counters["sent"] = static_cast<double>(counts.pushed);
  state.counters["shown"] = static_cast<double>(counts.taken);
  state.counters["refused"] = static_cast<double>(counts.refused);
  state.counters["most_waiting"] = static_cast<double>(counts.mostWaiting);
  state.counters["longest_loop_gap_ms"] = loopGap;
  state.counters["lag_ms"] = lag;
  state.counters["rss_start_mb"] = rssStart / (1 << 20);
  state.counters["rss_end_mb"] = rssEnd / (1 << 20);
  state.counters["rss_most_mb"] = rssMost / (1 << 20);
  frame->Dealloc();
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}
BENCHMARK(BM_LiveDataFlood)
    ->ArgNames({"viewers", "seconds"})
    ->Args({kLog, 30})
    ->Args({kCurve, 30})
    ->Args({kHisto, 30})
    ->Args({kCurve | kHisto | kLog, 30})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The engine's part between the channel monitor and the frame: every record and every notice of lost
// records passed on, on the monitor's handler thread; how long the frame held that thread.
class FrameNotifier : public chmon::INotifier {
 public:
  FrameNotifier(viewFrame* frame, const std::vector<Clock::time_point>& sentAt) : m_frame(frame), m_sentAt(sentAt) {}
  void ChannelMeasureRecv(const chmon::tS_MeasData& record) override {
    const auto from = Clock::now();
    // The first sample numbers the indication.
    if (record.type == chmon::DATA_CURVE_MEASURE && !record.values.empty() &&
        static_cast<size_t>(record.values[0].y) < m_sentAt.size())
      decodeLags.push_back(
          std::chrono::duration<double, std::milli>(from - m_sentAt[static_cast<size_t>(record.values[0].y)]).count());
    m_frame->OnChannelMeasureRecv(record);
    held += Clock::now() - from;
    ++records;
  }
  void OnErrorFatal(const char*, long, const char*) override {}
  void RecordsLost(const chmon::tS_MeasData& name, uint64_t count) override {
    const auto from = Clock::now();
    m_frame->OnRecordsLost(name, count);
    held += Clock::now() - from;
    lostRecords += count;
  }
  Clock::duration held{};       // the handler thread's; read once it is idle
  std::vector<double> decodeLags;  // likewise
  std::atomic<uint64_t> records{0}, lostRecords{0};

 private:
  viewFrame* m_frame;
  const std::vector<Clock::time_point>& m_sentAt;
};

// Reads a pipe at a steady pace (0: as fast as it can) until its writing end is closed.
class PacedDisk {
 public:
  PacedDisk(int fd, double bytesPerSecond)
      : m_thread([fd, bytesPerSecond] {
          const auto start = Clock::now();
          char buffer[16384];
          double taken = 0;
          for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            taken += static_cast<double>(n);
            if (bytesPerSecond > 0)
              std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(taken / bytesPerSecond)));
          }
        }) {}
  ~PacedDisk() { m_thread.join(); }

 private:
  std::thread m_thread;
};

// A data indication of `samples` two-byte samples as the wire carries it; the first sample numbers it.
chmon_test::Bytes NumberedDataPayload(size_t samples, int i) {
  chmon_test::Bytes b(2 * samples, 0x10);
  b[0] = static_cast<uint8_t>(i);
  b[1] = static_cast<uint8_t>(i >> 8);
  return chmon_test::VyraDataPayload(2, b);
}

const uint8_t kStationMac[6] = {0x00, 0x0b, 0x3c, 0x00, 0x00, 0x01};  // the scripted station

// What `perSecond` such indications write to the record file a second.
double FloodBytesPerSecond(size_t samples, int perSecond) {
  double bytes = 0;
  chmon::MeasDecoder decoder;
  const chmon_test::Bytes first = NumberedDataPayload(samples, 0);
  for (const chmon::tS_MeasData& r : decoder.Decode(first.data(), first.size(), kStationMac)) {
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&text, &size);
    chmon::SaveMeasToCsvFile(memory, r);
    std::fclose(memory);
    std::free(text);
    bytes += static_cast<double>(size) * perSecond;
  }
  return bytes;
}

// Where a recording flood's record file is: opened for each run, closed after the recording stopped.
struct RecordTarget {
  std::function<FILE*()> open;  // null when it cannot be
  std::function<void(FILE*)> close;
};

// Records the data indications of `samples` samples, `perSecond` for `seconds`, that come through the
// channel monitor's own queue and handler thread into the main frame (all three raw-data viewers open);
// then the user stops the recording (with `pressStop`, and presses the busy window's Stop as soon as it
// is offered). Sets the counters the recording rows share; false when the row was skipped.
bool RecordAFlood(benchmark::State& state, size_t samples, int perSecond, int seconds, bool pressStop,
                  const RecordTarget& target) {
  const int indications = perSecond * seconds;
  frametest::ScriptedBridge bridge;
  vyratest::ScriptedVyraActions station;
  viewFrame* frame = StartedFrame(bridge);
  MeasHandlerVyra* manager = MeasHandlerVyra::GetInstance();
  for (chmon::ChannelMeasureType type :
       {chmon::DATA_CURVE_MEASURE, chmon::DATA_HISTO_MEASURE, chmon::DATA_LOG_MEASURE}) {
    MeasHandlerVyra::tS_MeasVyraRegistered reg = StationRegistration(type, "00:00:00:00:00:00");
    manager->Register(reg);
  }
  wxTheApp->Yield();
  std::vector<Clock::time_point> sentAt(static_cast<size_t>(indications));
  std::vector<double> lags;
  frame->SetMeasurementReceiver([&](const chmon::tS_MeasData& r) {
    if (r.type != chmon::DATA_CURVE_MEASURE || r.values.empty()) return;
    const size_t i = static_cast<size_t>(r.values[0].y);
    if (i < sentAt.size()) lags.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sentAt[i]).count());
  });
  double held = 0, stop = 0, busyWindow = 0, leftAtStop = 0, leftOutAtStop = 0;
  uint64_t lostInQueue = 0;
  bool skipped = false;
  FrameNotifier notifier(frame, sentAt);
  for (auto _ : state) {
    FILE* file = target.open();
    if (!file) {
      state.SkipWithError("cannot open the record file");
      skipped = true;
      break;
    }
    manager->SetMeasRecordFile(file);
    {
      chmon::MeasHandler monitor(&notifier);
      std::atomic<bool> sending{true};
      std::thread layer2([&] {
        std::vector<chmon_test::Bytes> payloads;
        for (int i = 0; i < indications; ++i) payloads.push_back(NumberedDataPayload(samples, i));
        const auto begin = Clock::now();
        const auto step = std::chrono::microseconds(1000000 / perSecond);
        for (int i = 0; i < indications; ++i) {
          std::this_thread::sleep_until(begin + i * step);
          sentAt[static_cast<size_t>(i)] = Clock::now();
          const chmon_test::Bytes& b = payloads[static_cast<size_t>(i)];
          monitor.HandleReceive(b.data(), static_cast<uint32_t>(b.size()), kStationMac);
        }
        sending = false;
      });
      // The loop runs while they come. Once the monitor has passed every one on and the GUI thread has
      // handed every record on (the live view's lag is that of the recording, not of the stop's busy
      // window), the user stops the recording (at most three minutes after the last one came).
      wxGUIEventLoop loop;
      wxEventLoopActivator active(&loop);
      Clock::time_point lastSent{};
      bool recording = true;
      wxTimer look;
      look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (sending) return;
        if (lastSent == Clock::time_point{}) lastSent = Clock::now();
        const bool passedOn = notifier.records + notifier.lostRecords == 3u * indications;
        const bool late = Clock::now() - lastSent > std::chrono::seconds(180);
        const bool shown = passedOn && frame->GetLiveMeasCounts().waiting == 0;
        if (recording && (shown || late)) {
          recording = false;
          leftAtStop = static_cast<double>(manager->RecordCounts().waiting);
          const uint64_t missing = manager->RecordCounts().missing;
          if (pressStop)
            BusyWait::SetPumpObserverForTesting([] {
              wxWindow* button = BusyWait::StopButtonForTesting();
              if (!button || !button->IsEnabled()) return;
              wxCommandEvent press(wxEVT_BUTTON, button->GetId());
              press.SetEventObject(button);
              button->GetEventHandler()->ProcessEvent(press);
            });
          // The busy window is painted before its constructor returns and goes just before the stop
          // returns.
          Clock::time_point busyShown{};
          BusyWait::SetShownObserverForTesting([&busyShown](wxWindow*) { busyShown = Clock::now(); });
          const auto stopStart = Clock::now();
          manager->SetMeasRecordFile(nullptr);
          const auto stopEnd = Clock::now();
          stop = std::chrono::duration<double, std::milli>(stopEnd - stopStart).count();
          if (busyShown != Clock::time_point{})
            busyWindow = std::chrono::duration<double, std::milli>(stopEnd - busyShown).count();
          BusyWait::SetShownObserverForTesting(nullptr);
          BusyWait::SetPumpObserverForTesting(nullptr);
          leftOutAtStop = static_cast<double>(manager->RecordCounts().missing - missing);
        }
        if (!recording) loop.Exit();
      });
      look.Start(5);
      loop.Run();
      layer2.join();
      lostInQueue = monitor.DroppedCount();
    }
    target.close(file);
    held = std::chrono::duration<double, std::milli>(notifier.held).count();
  }
  if (!skipped) {
    const live_meas::MeasRecordWriter::Counts counts = manager->RecordCounts();
    std::sort(lags.begin(), lags.end());
    std::vector<double>& decodeLags = notifier.decodeLags;
    std::sort(decodeLags.begin(), decodeLags.end());
    state.counters["sent"] = 3.0 * indications;
    state.counters["recorded"] = static_cast<double>(counts.written);
    state.counters["marked"] = static_cast<double>(counts.missing);
    state.counters["unaccounted"] = 3.0 * indications - static_cast<double>(counts.written + counts.missing);
    state.counters["lost_in_queue"] = static_cast<double>(lostInQueue);
    state.counters["held_ms"] = held;
    state.counters["writer_held_ms"] = std::chrono::duration<double, std::milli>(counts.held).count();
    state.counters["decode_lag_ms"] = decodeLags.empty() ? 0 : decodeLags.back();
    state.counters["decode_lag_median_ms"] = decodeLags.empty() ? 0 : decodeLags[decodeLags.size() / 2];
    state.counters["live_lag_ms"] = lags.empty() ? 0 : lags.back();
    state.counters["live_lag_median_ms"] = lags.empty() ? 0 : lags[lags.size() / 2];
    state.counters["left_at_stop"] = leftAtStop;
    state.counters["stop_ms"] = stop;
    state.counters["busy_window_ms"] = busyWindow;
    state.counters["left_out_at_stop"] = leftOutAtStop;
  }
  frame->SetMeasurementReceiver(nullptr);
  frame->Dealloc();
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  return !skipped;
}

void BM_LiveRecordsOntoASlowDisk(benchmark::State& state) {
  const size_t samples = static_cast<size_t>(state.range(0));
  const int perSecond = static_cast<int>(state.range(1));
  const double diskBytes = static_cast<double>(state.range(2)) * 1000;
  const bool pressStop = state.range(3) == 1;
  int fds[2] = {-1, -1};
  std::unique_ptr<PacedDisk> paced;
  RecordTarget pipe;
  pipe.open = [&]() -> FILE* {
    if (::pipe(fds) != 0) return nullptr;
    (void)::fcntl(fds[1], F_SETPIPE_SZ, 1 << 16);
    paced = std::make_unique<PacedDisk>(fds[0], diskBytes);
    return ::fdopen(fds[1], "w");
  };
  pipe.close = [&](FILE* file) {
    std::fclose(file);
    paced.reset();
    ::close(fds[0]);
  };
  if (!RecordAFlood(state, samples, perSecond, 20, pressStop, pipe)) return;
  state.counters["disk_share"] = diskBytes > 0 ? diskBytes / FloodBytesPerSecond(samples, perSecond) : 0;
}
BENCHMARK(BM_LiveRecordsOntoASlowDisk)
    ->ArgNames({"samples", "per_second", "disk_kb_s", "press_stop"})
    ->Args({23900, 40, 0, 0})
    ->Args({23900, 40, 2000, 0})
    ->Args({23900, 40, 2000, 1})
    ->Args({500, 200, 0, 0})
    ->Args({500, 200, 4600, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Records in a record file, and the records its marker lines count.
struct InFile {
  double records = 0, marked = 0;
};
InFile CountedInFile(const std::string& path) {
  InFile counted;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("type;", 0) == 0) ++counted.records;
    if (chmon::IsMissingRecordsLine(line))
      counted.marked += std::strtod(line.c_str() + std::strlen(chmon::kMissingRecordsKey), nullptr);
  }
  return counted;
}

void BM_LiveRecordsOntoAFuseDisk(benchmark::State& state) {
  const size_t samples = static_cast<size_t>(state.range(0));
  const int perSecond = static_cast<int>(state.range(1));
  const int seconds = static_cast<int>(state.range(2));
#if CORVANTA_FLOOD_HELD_DISK
  testsupport::HeldDisk disk;
  if (!disk.ok()) {
    state.SkipWithError(("no disk of the test's own: " + disk.why()).c_str());
    return;
  }
  const std::string path = disk.file("flood.seq");
  RecordTarget onDisk;
  onDisk.open = [&] { return std::fopen(path.c_str(), "w"); };
  onDisk.close = [](FILE* file) { std::fclose(file); };
  if (!RecordAFlood(state, samples, perSecond, seconds, false, onDisk)) return;
  // What the file holds, read back through the disk.
  const InFile counted = CountedInFile(path);
  const double sent = 3.0 * perSecond * seconds;
  state.counters["recorded"] = counted.records;
  state.counters["marked"] = counted.marked;
  state.counters["unaccounted"] = sent - counted.records - counted.marked;
  state.counters["flood_mb_s"] = FloodBytesPerSecond(samples, perSecond) / 1e6;
#else
  (void)samples;
  (void)perSecond;
  (void)seconds;
  state.SkipWithError("built without the tests' own disk (held_disk.h)");
#endif
}
BENCHMARK(BM_LiveRecordsOntoAFuseDisk)
    ->ArgNames({"samples", "per_second", "seconds"})
    ->Args({23900, 10, 15})
    ->Repetitions(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("live_meas_flood_bench shows windows and needs a display: run it under xvfb-run\n");
    return 0;
  }
  char dir[] = "/tmp/live_meas_flood_bench.XXXXXX";
  if (!::mkdtemp(dir)) return 1;
  g_dir = dir;
  SettingsStore::SetPathsForTesting(g_dir + "/user.conf", g_dir + "/machine.conf");
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) {
    std::printf("wxWidgets could not start on the display '%s'\n", display);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxEntryCleanup();
  std::remove((g_dir + "/user.conf").c_str());
  std::remove((g_dir + "/machine.conf").c_str());
  ::rmdir(dir);
  return 0;
}
