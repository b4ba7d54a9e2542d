// Live records off the GUI thread: the queue that hands every record on to the GUI thread in the order
// it came (dated when it came, one wake however many records come, a bound on the bytes the records
// hold until their last holder lets go of them, the refused records counted per measurement in notices
// that wait in their place, and a close), under producers on several threads; the pacing of the GUI
// thread's slices of them (a rest as long as the loop stayed away after a slice); and the record
// file's writer thread (every record in the order given, from several threads, a disk that cannot keep
// up holding the producers back instead of the memory growing, a stop that records still coming do not
// hold back, a full disk that ends the recording with the file cut back to its last whole record,
// everything queued written before Stop returns, records offered as they came kept by the recording's
// rule or settled by the GUI thread in their place, and so records lost before they came (counted where
// they would have been when kept), and a disk slower than the flood: records left out,
// told once, and their count written where they would have been; fed through the channel monitor's own
// queue onto a file written at a pace slower than the flood, every record sent is in the file or marked
// there, and the thread that gives them is held for room only within the writer's allowance; a stop
// that leaves the rest returns without waiting for the disk, also one that has stopped, and the file that
// the write under way still holds is refused to a new recording until that write has ended, and a
// failure of that write after the stop (its record's, its count's or a close's) is kept for the user or
// said at the program's end, which waits for a late close; the program's end leaves the file whole and
// counted also where the disk crawls after it was fast, or has stopped and takes writes again only after
// the end's bound, on a disk that lets no write be interrupted; where the disk answers an interrupt late
// and takes nothing more, the end gives the count up within a bound of its own and says so; where it
// holds every request (its server has gone), the record under way is left in part without a count after
// it, as the end says; what follows a record given up ends as it would within a bound of its own, given
// again once after a request that outlived the signals; a write given up in its own close is said as a
// close; and a further end signal ends the end's wait only where a kill would end the write: on network
// file systems, not on a local disk nor on one the mount table does not name).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LiveMeasQueue.h"
#include "LivePacer.h"
#include "MeasRecordWriter.h"
#include "files/meas_csv_file.h"
#include "files/meas_file_common.h"
#include "meas_handler.h"
#include "support/chmon/fixed_file_clock.h"
#include "support/chmon/meas_payload_builder.h"
#include "support/held_disk.h"
#include "support/small_disk.h"
#include "support/test_paths.h"

namespace {

using live_meas::LiveMeasQueue;
using live_meas::MeasRecordWriter;
using live_meas::Record;

// A record of one measurement; `seq` (in rx_gain) tells the records of a measurement apart.
Record Meas(chmon::ChannelMeasureType type, const std::string& remote, uint8_t interval, int seq,
            const std::string& sender = "02:5e:00:00:00:01") {
  auto r = std::make_shared<chmon::tS_MeasData>();
  r->family = chmon::kFamilyVyra;
  r->type = type;
  r->auth_node = sender;
  r->MC = remote;
  r->interval = interval;
  r->rx_gain = seq;
  r->values = {{1.8, static_cast<double>(seq)}};
  return r;
}

// The MC texts of the records of a record file, in file order.
std::vector<std::string> Remotes(const std::string& text) {
  std::vector<std::string> out;
  for (size_t at = text.find("\nMC;"); at != std::string::npos; at = text.find("\nMC;", at + 1))
    out.push_back(text.substr(at + 4, text.find('\n', at + 1) - at - 4));
  return out;
}

// A record of `points` values (the value i at the point i): many pieces on its way to the disk.
Record LargeMeas(const std::string& remote, int seq, size_t points) {
  auto r = std::make_shared<chmon::tS_MeasData>(*Meas(chmon::SNR_MEASURE, remote, 0, seq));
  r->values.resize(points);
  for (size_t i = 0; i < points; ++i) r->values[i] = {1.8, static_cast<double>(i)};
  return r;
}

// A recording's rule that keeps the records of these remotes.
std::function<bool(const chmon::tS_MeasData&)> KeptOf(std::initializer_list<const char*> remotes) {
  const std::vector<std::string> kept(remotes.begin(), remotes.end());
  return [kept](const chmon::tS_MeasData& r) { return std::find(kept.begin(), kept.end(), r.MC) != kept.end(); };
}

// Takes what waits: (type, seq) of the records, and (seq of the measurement's record, count) of the
// notices as (-1 - count, seq).
std::vector<std::pair<int, int>> TakeAll(LiveMeasQueue& queue, std::vector<std::string>* dates = nullptr) {
  std::vector<std::pair<int, int>> out;
  LiveMeasQueue::Entry e;
  while (queue.Take(e)) {
    if (e.notTaken)
      out.emplace_back(-1 - static_cast<int>(e.notTaken), e.record->rx_gain);
    else
      out.emplace_back(e.record->type, e.record->rx_gain);
    if (dates) dates->push_back(e.date);
  }
  return out;
}

TEST(LiveMeasQueue, EveryRecordInTheOrderItCameDatedWhenItCameWithOneWake) {
  chmon_test::FixedFileClock clock;
  LiveMeasQueue queue;
  LiveMeasQueue::Entry none;
  EXPECT_FALSE(queue.Take(none));
  clock.At(1);
  EXPECT_TRUE(queue.Push(*Meas(chmon::BLER_MEASURE, "a", 0, 1))) << "the first record wakes the GUI thread";
  EXPECT_FALSE(queue.Push(*Meas(chmon::BLER_MEASURE, "a", 1, 1))) << "woken already";
  clock.At(2);
  EXPECT_FALSE(queue.Push(*Meas(chmon::BLER_MEASURE, "a", 0, 2)));  // the same measurement: both kept
  EXPECT_FALSE(queue.Push(*Meas(chmon::SNR_MEASURE, "a", 0, 1)));
  auto phi = *Meas(chmon::PRCD_MEASURE, "a", 0, 7);  // a precoding payload's two records
  phi.angle = chmon::PHI;
  EXPECT_FALSE(queue.Push(*Meas(chmon::PRCD_MEASURE, "a", 0, 6)));
  EXPECT_FALSE(queue.Push(phi));
  EXPECT_EQ(queue.GetCounts().waiting, 6u);

  std::vector<std::string> dates;
  const std::vector<std::pair<int, int>> expected = {{chmon::BLER_MEASURE, 1}, {chmon::BLER_MEASURE, 1},
                                                     {chmon::BLER_MEASURE, 2}, {chmon::SNR_MEASURE, 1},
                                                     {chmon::PRCD_MEASURE, 6}, {chmon::PRCD_MEASURE, 7}};
  EXPECT_EQ(TakeAll(queue, &dates), expected);
  EXPECT_EQ(dates, (std::vector<std::string>{"10:00:01; 03/05/21", "10:00:01; 03/05/21", "10:00:02; 03/05/21",
                                             "10:00:02; 03/05/21", "10:00:02; 03/05/21", "10:00:02; 03/05/21"}));
  const LiveMeasQueue::Counts counts = queue.GetCounts();
  EXPECT_EQ(counts.pushed, 6u);
  EXPECT_EQ(counts.taken, 6u);
  EXPECT_EQ(counts.refused, 0u);
  EXPECT_EQ(counts.waiting, 0u);
  EXPECT_EQ(counts.mostWaiting, 6u);
  EXPECT_EQ(counts.bytes, 0u) << "every record taken and let go of";
  EXPECT_GE(counts.mostBytes, 6 * sizeof(chmon::tS_MeasData));
  // Idle again: the next record wakes the GUI thread again.
  EXPECT_TRUE(queue.Push(*Meas(chmon::BLER_MEASURE, "a", 0, 4)));
}

// What a record holds counts until its last holder (the GUI thread, the record file's writer) lets go
// of it. A record that would pass the bound is refused: its measurement's notice waits where it would
// have, and counts the measurement's later refusals while it waits; other measurements get their own.
TEST(LiveMeasQueue, BoundedByTheBytesHeldRefusalsToldPerMeasurementInTheirPlace) {
  auto sized = [](const char* remote, int seq) {
    auto r = *Meas(chmon::SNR_MEASURE, remote, 0, seq);
    r.values.assign(1000, {1.8, -3.0});
    return r;
  };
  const size_t one = live_meas::RecordBytes(chmon::tS_MeasData(sized("a", 0)));  // as the queue's copy holds
  EXPECT_GE(one, sizeof(chmon::tS_MeasData) + 1000 * sizeof(chmon::tS_MeasSingleValue));
  LiveMeasQueue queue(3 * one);
  queue.Push(sized("a", 1));
  queue.Push(sized("a", 2));
  queue.Push(sized("b", 1));
  queue.Push(sized("a", 3));  // refused: a notice for "a" waits here
  queue.Push(sized("b", 2));  // refused: a notice for "b"
  queue.Push(sized("a", 4));  // refused: counted in the notice for "a"
  LiveMeasQueue::Counts counts = queue.GetCounts();
  EXPECT_EQ(counts.waiting, 5u) << "three records, two notices";
  EXPECT_EQ(counts.mostWaiting, 3u);
  EXPECT_EQ(counts.refused, 3u);
  EXPECT_EQ(counts.bytes, 3 * one);

  // The GUI thread takes the first record and keeps it (as a viewer does while it shows it, or the
  // writer while it writes it): still no room.
  LiveMeasQueue::Entry kept;
  ASSERT_TRUE(queue.Take(kept));
  EXPECT_EQ(kept.record->rx_gain, 1);
  queue.Push(sized("b", 3));  // refused: counted in the notice for "b", still waiting
  EXPECT_EQ(queue.GetCounts().bytes, 3 * one);
  kept = LiveMeasQueue::Entry();  // let go of: room for one
  EXPECT_EQ(queue.GetCounts().bytes, 2 * one);
  queue.Push(sized("a", 5));

  LiveMeasQueue::Entry e;
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(e.record->rx_gain, 2);
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(e.record->MC, "b");
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(e.notTaken, 2u) << "a:3 and a:4";
  EXPECT_EQ(e.record->MC, "a");
  EXPECT_EQ(e.record->type, chmon::SNR_MEASURE);
  EXPECT_TRUE(e.record->values.empty()) << "a notice carries no values";
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(e.notTaken, 2u) << "b:2 and b:3";
  EXPECT_EQ(e.record->MC, "b");
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(e.record->rx_gain, 5);
  EXPECT_FALSE(queue.Take(e));
  e = LiveMeasQueue::Entry();
  counts = queue.GetCounts();
  EXPECT_EQ(counts.pushed, 8u);
  EXPECT_EQ(counts.taken, 4u);
  EXPECT_EQ(counts.refused, 4u);
  EXPECT_EQ(counts.refusedUnnamed, 0u);
  EXPECT_EQ(counts.bytes, 0u);
  EXPECT_EQ(counts.mostBytes, 3 * one);

  // A notice taken, the next refusal of its measurement starts a new one. A record larger than the
  // whole bound is refused however little waits.
  auto huge = sized("a", 9);
  huge.values.assign(4000, {1.8, -3.0});
  queue.Push(huge);
  ASSERT_TRUE(queue.Take(e));
  EXPECT_EQ(e.notTaken, 1u);
  EXPECT_FALSE(queue.Take(e));

  // Notices of at most kNoticesMax measurements wait at once; refusals of others are counted unnamed.
  LiveMeasQueue full(0);
  for (size_t i = 0; i < LiveMeasQueue::kNoticesMax + 5; ++i) full.Push(*Meas(chmon::SNR_MEASURE, std::to_string(i), 0, 0));
  EXPECT_EQ(full.GetCounts().refused, LiveMeasQueue::kNoticesMax + 5);
  EXPECT_EQ(full.GetCounts().refusedUnnamed, 5u);
  size_t notices = 0;
  while (full.Take(e)) notices += e.notTaken;
  EXPECT_EQ(notices, LiveMeasQueue::kNoticesMax);
}

TEST(LiveMeasQueue, ClosedDropsWhatWaitsAndWhatComes) {
  LiveMeasQueue queue;
  queue.Push(*Meas(chmon::SNR_MEASURE, "a", 0, 1));
  queue.Push(*Meas(chmon::SNR_MEASURE, "a", 0, 2));
  queue.Close();
  LiveMeasQueue::Entry e;
  EXPECT_FALSE(queue.Take(e));
  EXPECT_FALSE(queue.Push(*Meas(chmon::SNR_MEASURE, "a", 0, 3)));
  EXPECT_FALSE(queue.Take(e));
  const LiveMeasQueue::Counts counts = queue.GetCounts();
  EXPECT_EQ(counts.waiting, 0u);
  EXPECT_EQ(counts.dropped, 3u);
  EXPECT_EQ(counts.bytes, 0u);
}

// Producers on three threads, each sending its records in rising order, and a GUI thread that waits for
// its wakes and takes what waits (sometimes keeping a record a while, as the writer does): it takes
// every record exactly once, each producer's in its order, and is woken no more often than it went idle.
TEST(LiveMeasQueue, ProducersOnSeveralThreadsAndAGuiThread) {
  LiveMeasQueue queue;
  std::mutex m;
  std::condition_variable woken;
  int wakes = 0;
  bool producing = true;
  constexpr int kRecords = 2000;
  std::vector<std::thread> producers;
  for (int p = 0; p < 3; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kRecords; ++i)
        if (queue.Push(*Meas(chmon::BLER_MEASURE, "p" + std::to_string(p), static_cast<uint8_t>(i % 8), i))) {
          std::lock_guard<std::mutex> lock(m);
          ++wakes;
          woken.notify_one();
        }
    });
  std::thread joiner([&] {
    for (auto& t : producers) t.join();
    std::lock_guard<std::mutex> lock(m);
    producing = false;
    woken.notify_one();
  });
  std::map<std::string, int> next;  // producer -> the seq it must give next
  std::deque<Record> kept;          // the last few records taken, let go of later
  int handled = 0, idles = 0;
  bool outOfOrder = false;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(m);
      woken.wait(lock, [&] { return wakes > handled || !producing; });
      if (wakes == handled && !producing) break;
      if (wakes > handled) ++handled;
    }
    LiveMeasQueue::Entry e;
    while (queue.Take(e)) {
      ASSERT_EQ(e.notTaken, 0u) << "nothing refused";
      int& expect = next[e.record->MC];
      if (e.record->rx_gain != expect) outOfOrder = true;
      expect = e.record->rx_gain + 1;
      kept.push_back(e.record);
      if (kept.size() > 16) kept.pop_front();
    }
    ++idles;  // Take found nothing: idle until the next wake
  }
  joiner.join();
  EXPECT_FALSE(outOfOrder);
  EXPECT_LE(wakes, idles);
  ASSERT_EQ(next.size(), 3u);
  for (const auto& entry : next) EXPECT_EQ(entry.second, kRecords) << entry.first;
  kept.clear();
  const LiveMeasQueue::Counts counts = queue.GetCounts();
  EXPECT_EQ(counts.pushed, 3u * kRecords);
  EXPECT_EQ(counts.taken, counts.pushed);
  EXPECT_EQ(counts.bytes, 0u);
}

// After a slice the pacer looks at how late its timer came: on time (the loop's repaints were quick),
// the next slice may run; late (the loop stayed away repainting), the loop gets as long again first, at
// most the longest rest; a rest over, the next slice runs.
TEST(LivePacer, RestsAsLongAsTheLoopStayedAwayAfterASlice) {
  using Ms = std::chrono::milliseconds;
  const auto t0 = std::chrono::steady_clock::now();
  struct Case {
    const char* what;
    Ms timerAfter;  // since the slice ended
    bool runs;
    Ms rest;
  };
  const Case cases[] = {
      {"on time", Ms(15), true, Ms(0)},
      {"a little late", Ms(30), true, Ms(0)},
      {"late by the gap and more", Ms(31), false, Ms(31)},
      {"late by a repaint of 400 ms", Ms(415), false, Ms(415)},
      {"late by seconds: the longest rest", Ms(5000), false, Ms(1000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    live_meas::LivePacer pacer(Ms(15), Ms(1000));
    EXPECT_TRUE(pacer.Free());
    pacer.SliceEnded(t0);
    EXPECT_FALSE(pacer.Free()) << "a wake waits for the timer";
    Ms rest{};
    EXPECT_EQ(pacer.TimerCame(t0 + c.timerAfter, rest), c.runs);
    if (c.runs) {
      EXPECT_TRUE(pacer.Free());
      continue;
    }
    EXPECT_EQ(rest, c.rest);
    EXPECT_FALSE(pacer.Free());
    EXPECT_TRUE(pacer.TimerCame(t0 + c.timerAfter + rest, rest)) << "the rest over";
    EXPECT_TRUE(pacer.Free());
  }
}

TEST(MeasRecordWriter, EveryRecordInTheOrderGivenFromSeveralThreads) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  MeasRecordWriter writer(4);
  EXPECT_FALSE(writer.Recording());
  writer.Append(Meas(chmon::SNR_MEASURE, "before", 0, 0));  // not recording: not written
  int failures = 0;
  writer.Start(file, [&](uint64_t, int) { ++failures; });
  EXPECT_TRUE(writer.Recording());
  constexpr int kEach = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) writer.Append(Meas(chmon::SNR_MEASURE, std::to_string(t) + ":" + std::to_string(i), 0, i));
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(writer.Stop(), 0);
  EXPECT_FALSE(writer.Recording());
  writer.Append(Meas(chmon::SNR_MEASURE, "after", 0, 0));  // stopped: not written
  std::fclose(file);

  const std::vector<std::string> remotes = Remotes(testsupport::ReadFile(path));
  ASSERT_EQ(remotes.size(), 3u * kEach);
  int next[3] = {0, 0, 0};
  for (const std::string& r : remotes) {
    const int t = r[0] - '0';
    ASSERT_TRUE(t >= 0 && t < 3) << r;
    EXPECT_EQ(r, std::to_string(t) + ":" + std::to_string(next[t])) << "each thread's records in its order";
    ++next[t];
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(writer.GetCounts().written, 3u * kEach);
  EXPECT_LE(writer.GetCounts().mostWaiting, 4u);
}

// A pipe read slowly stands for a disk that cannot keep up: the producer is held back at the bound, and
// every record still arrives, in order.
TEST(MeasRecordWriter, SlowFileHoldsTheProducerBackAtTheBound) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_GE(::fcntl(fds[1], F_SETPIPE_SZ, 4096), 0);
  FILE* file = ::fdopen(fds[1], "w");
  ASSERT_NE(file, nullptr);
  std::string received;
  std::atomic<bool> reading{false};
  std::thread reader([&] {
    char buffer[512];
    while (!reading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  });
  MeasRecordWriter writer(2);
  writer.Start(file, {});
  std::atomic<int> appended{0};
  std::thread producer([&] {
    for (int i = 0; i < 40; ++i) {
      auto r = std::make_shared<chmon::tS_MeasData>(*Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
      r->values.assign(400, {1.8, -3.0});  // about 8 KiB each: the first one fills the pipe
      writer.Append(r);
      ++appended;
    }
  });
  // Nothing is read yet: the writer is stuck in its first record, two wait, and the producer is held
  // in its next Append.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (writer.GetCounts().mostWaiting < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(writer.GetCounts().mostWaiting, 2u) << "waited for the queue to fill";
  EXPECT_LE(appended.load(), 3) << "the producer was not held back";
  reading = true;
  producer.join();
  EXPECT_EQ(writer.Stop(), 0);
  std::fclose(file);
  reader.join();
  ::close(fds[0]);
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(Remotes("\n" + received), expected);
  EXPECT_LE(writer.GetCounts().mostWaiting, 2u);
}

// A record that waits for a slow disk keeps the time it arrived: the third record is given at 10:00:02
// while the first still fills the pipe, and is written only once the clock reads 10:00:09.
TEST(MeasRecordWriter, RecordsAreDatedWhenGivenNotWhenWritten) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_GE(::fcntl(fds[1], F_SETPIPE_SZ, 4096), 0);
  FILE* file = ::fdopen(fds[1], "w");
  ASSERT_NE(file, nullptr);
  chmon_test::FixedFileClock clock;
  MeasRecordWriter writer;
  writer.Start(file, {});
  for (int i = 0; i < 3; ++i) {
    clock.At(i);
    auto r = std::make_shared<chmon::tS_MeasData>(*Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
    r->values.assign(400, {1.8, -3.0});  // about 8 KiB: the first record alone fills the pipe
    writer.Append(r);
  }
  clock.At(9);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  });
  EXPECT_EQ(writer.Stop(), 0);
  std::fclose(file);
  reader.join();
  ::close(fds[0]);
  std::vector<std::string> dates;
  for (size_t d = received.find("\ndate;"); d != std::string::npos; d = received.find("\ndate;", d + 1))
    dates.push_back(received.substr(d + 6, 8));
  EXPECT_EQ(dates, (std::vector<std::string>{"10:00:00", "10:00:01", "10:00:02"}));
}

// Records that keep coming while the user stops recording do not hold the stop back: it writes what
// was queued when it began and takes no more, while a producer goes on appending to a slow file. The
// disk stops before the stop begins (the record being written and the two that may wait are there by
// then, however slowly the producer makes them), and goes on once the stop has looked at what was
// written: after that look at most those three are written, however long the test's own thread takes
// on its way.
TEST(MeasRecordWriter, StopIsNotHeldBackByRecordsThatKeepComing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_GE(::fcntl(fds[1], F_SETPIPE_SZ, 4096), 0);
  FILE* file = ::fdopen(fds[1], "w");
  ASSERT_NE(file, nullptr);
  std::mutex m;
  std::condition_variable changed;
  bool paused = false;
  std::atomic<bool> done{false};
  std::thread reader([&] {  // about four kilobytes a millisecond, while it is not paused
    char buffer[4096];
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(m);
        changed.wait(lock, [&] { return !paused; });
      }
      if (::read(fds[0], buffer, sizeof buffer) <= 0) break;
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const auto pause = [&](bool on) {
    {
      std::lock_guard<std::mutex> lock(m);
      paused = on;
    }
    changed.notify_all();
  };
  MeasRecordWriter writer(2);
  writer.Start(file, {});
  constexpr int kRecords = 300;  // some two and a half megabytes: more than half a second to write
  std::thread producer([&] {
    for (int i = 0; i < kRecords; ++i) {
      auto r = std::make_shared<chmon::tS_MeasData>(*Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
      r->values.assign(400, {1.8, -3.0});
      writer.Append(r);
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (writer.GetCounts().written < 10 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GE(writer.GetCounts().written, 10u) << "waited for ten records written";
  // The disk stops: the writer is stuck in a record, and the producer fills what may wait.
  pause(true);
  while (writer.GetCounts().waiting < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(writer.GetCounts().waiting, 3u) << "waited for the producer to fill what may wait";
  bool looked = false;
  uint64_t atTheLook = 0;
  EXPECT_EQ(writer.Stop([&] {
    if (!looked) {
      atTheLook = writer.GetCounts().written;
      looked = true;
      pause(false);
    }
    return true;
  }),
            0);
  pause(false);
  EXPECT_TRUE(looked) << "the stop did not wait for the disk that had stopped";
  if (looked)
    EXPECT_LE(writer.GetCounts().written, atTheLook + 3) << "the stop waited for the records that came after it";
  producer.join();
  done = true;
  std::fclose(file);
  reader.join();
  ::close(fds[0]);
}

// A disk that fills up: the first failed append ends the recording, once told, with the file cut back
// to its last whole record; later records are dropped; Stop gives the failure; a new recording works.
TEST(MeasRecordWriter, FullDiskEndsTheRecordingAtItsLastWholeRecord) {
  testsupport::SmallDisk disk(256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const std::string path = disk.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  MeasRecordWriter writer;
  std::mutex m;
  std::condition_variable told;
  std::vector<std::pair<uint64_t, int>> failures;
  const uint64_t recording = writer.Start(file, [&](uint64_t number, int error) {
    std::lock_guard<std::mutex> lock(m);
    failures.emplace_back(number, error);
    told.notify_all();
  });
  auto big = [](int i) {
    auto r = std::make_shared<chmon::tS_MeasData>(*Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
    r->values.assign(1000, {1.8, -3.0});  // about 20 KiB a record: a failed one is more than a page
    return r;
  };
  writer.Append(big(0));
  ASSERT_EQ(writer.Stop(), 0);
  const std::string first = testsupport::ReadFile(path);
  ASSERT_EQ(Remotes(first), std::vector<std::string>{"0"});
  const uint64_t second = writer.Start(file, [&](uint64_t number, int error) {
    std::lock_guard<std::mutex> lock(m);
    failures.emplace_back(number, error);
    told.notify_all();
  });
  EXPECT_NE(second, recording);
  ASSERT_TRUE(disk.Fill());
  for (int i = 1; i <= 5; ++i) writer.Append(big(i));
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(told.wait_for(lock, std::chrono::seconds(60), [&] { return !failures.empty(); }))
        << "waited for the failure notice";
  }
  writer.Append(big(6));  // after the failure: dropped
  EXPECT_EQ(writer.Stop(), ENOSPC);
  EXPECT_EQ(testsupport::ReadFile(path), first) << "cut back to the last whole record";
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].first, second);
  EXPECT_EQ(failures[0].second, ENOSPC);
  EXPECT_EQ(writer.GetCounts().written, 1u);
  EXPECT_GE(writer.GetCounts().dropped, 1u);
  std::fclose(file);
}

// A disk that tells only at the close what it could not store (a network file system writes back
// there): Stop gives that failure, though every append succeeded; the next recording is not charged
// with it.
TEST(MeasRecordWriter, AFailureToldAtTheCloseIsTheStopsToo) {
  testsupport::HeldDisk disk;
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  const std::string path = disk.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  MeasRecordWriter writer;
  int failures = 0;
  for (const int error : {EIO, 0}) {
    SCOPED_TRACE(error ? "the close fails" : "the next recording");
    writer.Start(file, [&](uint64_t, int) { ++failures; });
    writer.Append(Meas(chmon::SNR_MEASURE, std::to_string(error), 0, 0));
    disk.FailNextFlush(error);
    EXPECT_EQ(writer.Stop(), error);
  }
  EXPECT_EQ(std::fclose(file), 0);
  EXPECT_EQ(failures, 0) << "no append failed";
  EXPECT_EQ(writer.GetCounts().written, 2u);
  EXPECT_EQ(Remotes(disk.Contents("record.seq")), (std::vector<std::string>{std::to_string(EIO), "0"}));
}

// A write that a stop let go to a disk that had stopped fails once the disk comes back (it is full), or so
// does the count written after it, or the file system tells at a close what it could not store of it (the
// close of the caller's stream, or the thread's own): the file lacks more than the stop said, its count
// among it. The failure is kept with the file's name, once, and the notice called where it came, for the
// user; one that nobody takes is said at the program's end, which waits for a close of the caller's that
// its file system answers late. Where the write fails in the middle of its record and the disk refuses to
// cut the file back, no count follows what the write left (it would read as part of that record): the
// file may end within a record, as the failure says. A close that failed does not tell what was lost.
TEST(MeasRecordWriter, AFailureOfAWriteAStopLetGoIsKeptForTheUserOrSaidAtTheEnd) {
  enum Fails { kWriteUnderWay, kCount, kCallersClose, kOwnClose, kCallersCloseLate, kWriteAndItsCut };
  struct Case {
    const char* what;
    Fails fails;
    bool taken;  // the user is told (else the program's end says it)
    int error;
  };
  const Case cases[] = {
      {"the write under way fails", kWriteUnderWay, true, ENOSPC},
      {"the caller's close tells what could not be stored", kCallersClose, true, ENOSPC},
      {"the write under way fails, nobody takes it: said at the end", kWriteUnderWay, false, ENOSPC},
      {"the count after the write under way fails", kCount, true, ENOSPC},
      {"the close of the thread let go tells what could not be stored", kOwnClose, true, EIO},
      {"the caller's close tells it late while the program ends: the end waits for it", kCallersCloseLate, false, EIO},
      {"the write under way fails in the middle of its record, and the disk refuses to cut it back",
       kWriteAndItsCut, true, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string path = disk.file("record.seq");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::mutex m;
    std::condition_variable noticed;
    int notices = 0;
    if (c.taken)
      live_meas::SetLetGoFailureNotice([&] {
        std::lock_guard<std::mutex> lock(m);
        ++notices;
        noticed.notify_all();
      });
    const auto noticesAtLeast = [&](int count) {
      std::unique_lock<std::mutex> lock(m);
      return noticed.wait_for(lock, std::chrono::seconds(60), [&] { return notices >= count; });
    };
    MeasRecordWriter writer;
    writer.Start(file, {});
    writer.Append(Meas(chmon::SNR_MEASURE, "whole", 0, 0));
    ASSERT_EQ(writer.Stop(), 0);
    writer.Start(file, {});
    disk.Hold();
    // The record under way is written in many pieces where the write fails in its middle.
    for (int i = 1; i <= 3; ++i)
      writer.Append(c.fails == kWriteAndItsCut && i == 1 ? LargeMeas("1", i, 2000)
                                                         : Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
    ASSERT_TRUE(disk.WaitUntil([&] { return disk.WritesWaiting() > 0; }, std::chrono::seconds(60)))
        << "waited for the first record to reach the disk";
    EXPECT_EQ(writer.Stop([] { return false; }), 0) << "the stop leaves the rest";
    if (c.fails == kCallersClose || c.fails == kCallersCloseLate)
      disk.FailNextFlush(c.error, std::chrono::milliseconds(c.fails == kCallersCloseLate ? 1000 : 0));
    if (c.fails != kOwnClose) EXPECT_EQ(live_meas::CloseRecordFile(file), 0) << "closed apart, the write let go holds the file";
    switch (c.fails) {
      case kWriteUnderWay:
        disk.Fail(c.error);
        break;
      case kCount:
        disk.FailWritesOf("missing_records;", c.error);
        disk.Take();
        break;
      case kCallersClose:
        // Told before the write let go can end (its disk holds it).
        EXPECT_TRUE(noticesAtLeast(1)) << "waited for the notice of the caller's close";
        disk.Take();
        break;
      case kOwnClose:
        disk.FailNextFlush(c.error);
        disk.Take();
        break;
      case kWriteAndItsCut:
        disk.FailWritesOf("val;1.8000;1500.0000", c.error);
        disk.FailNextTruncation(EIO);
        disk.Take();
        break;
      case kCallersCloseLate:
        ASSERT_TRUE(disk.WaitUntil([&] { return disk.FlushesWaiting() + disk.FlushesAnsweredLate() > 0; },
                                   std::chrono::seconds(60)))
            << "waited for the caller's close to reach the disk";
        disk.Take();
        break;
    }
    std::vector<std::string> said;
    if (c.fails == kCallersCloseLate) {
      // The program ends at once: the end waits for the close within its bounds.
      EXPECT_TRUE(live_meas::EndLetGoWrites(live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
                                            [&said](const std::string& line) { said.push_back(line); }));
    }
    ASSERT_TRUE(disk.WaitUntil([&] { return !live_meas::LetGoWriteHolds(path); }, std::chrono::seconds(60)))
        << "waited for the write let go to end";
    if (c.fails == kOwnClose) EXPECT_EQ(live_meas::CloseRecordFile(file), 0);
    // The file keeps its whole records: a failed one is cut off again (or, where the disk refused that, is
    // there in part, with no count after it), and a count that could not follow is not there.
    const std::string text = disk.Contents("record.seq");
    if (c.fails == kWriteAndItsCut)
      EXPECT_TRUE(text.find("val;1.8000;1000.0000") != std::string::npos &&
                  text.find("val;1.8000;1500.0000") == std::string::npos)
          << "the file does not end where the record's write failed";
    const bool recordWritten = c.fails != kWriteUnderWay;
    const bool countWritten = recordWritten && c.fails != kCount && c.fails != kWriteAndItsCut;
    EXPECT_EQ(Remotes(text), recordWritten ? (std::vector<std::string>{"whole", "1"}) : std::vector<std::string>{"whole"});
    if (countWritten)
      EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "missing_records;2\n");
    else
      EXPECT_EQ(text.find("missing_records"), std::string::npos);
    // A close that failed does not tell what was lost.
    const bool close = c.fails == kCallersClose || c.fails == kOwnClose || c.fails == kCallersCloseLate;
    const std::string told =
        "The record file " + path +
        (close ? " may lack its last records: closing it after the recording stopped failed ("
               : c.fails == kWriteAndItsCut
                     ? " may end within a record, and lacks its last records: writing them after the recording "
                       "stopped failed ("
                     : " lacks its last records: writing them after the recording stopped failed (") +
        std::strerror(c.error) + ")";
    if (c.taken) {
      EXPECT_TRUE(noticesAtLeast(1)) << "waited for the notice";
      const std::vector<live_meas::LetGoFailure> failures = live_meas::TakeLetGoFailures();
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_EQ(failures[0].path, path);
      EXPECT_EQ(failures[0].error, c.error);
      EXPECT_EQ(live_meas::LetGoFailureText(failures[0]), told);
      live_meas::SetLetGoFailureNotice(nullptr);
      EXPECT_EQ(notices, 1) << "told once";
    }
    // The caller's close, left to a thread of its own, may still be under way: the end waits for it.
    if (c.fails != kCallersCloseLate)
      EXPECT_TRUE(live_meas::EndLetGoWrites(live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
                                            [&said](const std::string& line) { said.push_back(line); }));
    if (c.taken)
      EXPECT_TRUE(said.empty()) << said.front();
    else
      EXPECT_EQ(said, std::vector<std::string>{"Corvanta: " + told});
    EXPECT_TRUE(live_meas::TakeLetGoFailures().empty());
  }
}

// Records three small records into `file` on `disk`, which stops as the first comes, and stops the
// recording without waiting for it: the first record's write is let go, listed with the type `type` for its
// file system where one is given (else the mount table's).
::testing::AssertionResult LetTheFirstOfThreeGo(testsupport::HeldDisk& disk, MeasRecordWriter& writer, FILE* file,
                                                const std::optional<std::string>& type = std::nullopt) {
  if (type) live_meas::SetFileSystemTypeForTesting([type = *type](dev_t) { return type; });
  writer.Start(file, {});
  disk.Hold();
  for (int i = 0; i < 3; ++i) writer.Append(Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
  const bool came = disk.WaitUntil([&] { return disk.WritesWaiting() > 0; }, std::chrono::seconds(60));
  const int stopped = writer.Stop([] { return false; });
  live_meas::SetFileSystemTypeForTesting(nullptr);
  if (!came) return ::testing::AssertionFailure() << "waited for the first record to reach the disk";
  if (stopped != 0) return ::testing::AssertionFailure() << "the stop that leaves the rest failed: " << stopped;
  return ::testing::AssertionSuccess();
}

// The program's end waits beyond its bounds for a piece that its disk lets no signal interrupt (here a
// disk that has stopped), saying so and what a further end signal does, until the user insists on the end.
// Where a kill would end that piece (a network file system's hard mount; here the disk is taken for one),
// the end then waits no more, and says that the file may end within a record, without its count; the
// thread sends nothing more (once the disk takes the piece, no count follows it). Elsewhere (a file system
// served by a program, as this disk is, a local disk, one the mount table does not name) the kernel holds
// the process until the disk answers, and nothing could end it sooner: the end says so once more and waits
// on, and the file ends whole and counted once the disk takes it.
TEST(MeasRecordWriter, TheEndsWaitForAPieceNoSignalInterruptsEndsWhenTheUserInsistsWhereAKillWould) {
  struct Case {
    const char* what;
    std::optional<std::string> type;  // the type the mount table gives the disk (none: its own, "fuse")
    bool killEnds;
  };
  const Case cases[] = {
      {"a disk served by a program (the mount table's own word)", std::nullopt, false},
      {"a local disk", "ext4", false},
      {"a file system the mount table does not name", "", false},
      {"a network file system whose waits a kill ends", "nfs", true},
      {"another such", "cifs", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    disk.IgnoreInterrupts(true);
    const std::string path = disk.file("record.seq");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    MeasRecordWriter writer;
    ASSERT_TRUE(LetTheFirstOfThreeGo(disk, writer, file, c.type));
    std::vector<std::string> said;
    int asked = 0;
    // An end that wrongly waits on is released after a minute (the disk takes the write), and the case fails
    // on what it checks.
    std::mutex m;
    std::condition_variable changed;
    bool ended = false, rescued = false;
    std::thread rescue([&] {
      std::unique_lock<std::mutex> lock(m);
      if (!changed.wait_for(lock, std::chrono::seconds(60), [&] { return ended; })) {
        rescued = true;
        disk.Take();
      }
    });
    const std::string held = "Corvanta: " + live_meas::EndHeldText(path);
    const bool endedWhole = live_meas::EndLetGoWrites(
        live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
        [&](const std::string& line) {
          said.push_back(line);
          // The disk answers once the end has said that nothing ends the program sooner.
          if (line == held) disk.Take();
        },
        [&] {
          ++asked;
          return !said.empty();
        });
    {
      std::lock_guard<std::mutex> lock(m);
      ended = true;
    }
    changed.notify_all();
    rescue.join();
    EXPECT_FALSE(rescued) << "the end waited on once the user insisted";
    const std::string waiting =
        "Corvanta: " + live_meas::EndWaitText(path, live_meas::EndWait::kRecord, !c.killEnds, true);
    if (c.killEnds) {
      EXPECT_FALSE(endedWhole) << "the end waited on once the user insisted";
      EXPECT_EQ(said, (std::vector<std::string>{
                          waiting, "Corvanta: " + live_meas::EndLossText(path, live_meas::EndLoss::kWithinARecord)}));
      EXPECT_TRUE(live_meas::LetGoWriteHolds(path)) << "the write did not wait for the disk any more";
      disk.Take();
    } else {
      EXPECT_TRUE(endedWhole) << "the end did not wait for the write to end";
      EXPECT_EQ(said, (std::vector<std::string>{waiting, held}));
    }
    EXPECT_EQ(asked, 1) << "asked before it said what it waits for, or again after the user insisted";
    ASSERT_TRUE(disk.WaitUntil([&] { return !live_meas::LetGoWriteHolds(path); }, std::chrono::seconds(60)))
        << "waited for the write let go to end once the disk takes it";
    const std::string text = disk.Contents("record.seq");
    EXPECT_EQ(Remotes(text), std::vector<std::string>{"0"}) << "the record under way (one piece) is whole";
    if (c.killEnds)
      EXPECT_EQ(text.find("missing_records"), std::string::npos) << "a count sent after the end gave the write up";
    else
      EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "missing_records;2\n");
    EXPECT_EQ(live_meas::CloseRecordFile(file), 0);
  }
}

// What follows a record that the program's end gave up (the cut back to the last whole record, the count,
// the close) is left to end as it would for a while from when it begins, before it is given up in its
// turn: a count that the disk takes in a few hundred ms (it crawls at a hundred bytes a second once the
// end begins) is written, after a record given up before any of it was written (nothing to cut). Where a
// request of it outlives the signals (the disk stalls in the cut, which no interrupt ends, until the end
// has said that it waits for it, then crawls), what follows it has a bound of its own once it returns: the
// file is cut back, and the count written after it. A writer that gave the count up as it begins, or gave
// nothing after the stalled cut a bound of its own, would leave the file without its count.
TEST(MeasRecordWriter, WhatFollowsARecordGivenUpEndsAsItWouldWithinABoundOfItsOwn) {
  constexpr double kCrawl = 120;  // bytes a second: the count (some 20 bytes) takes a few hundred ms
  struct Case {
    const char* what;
    bool stallsInTheCut;
  };
  const Case cases[] = {
      {"the record given up before any of it was written, the count crawls", false},
      {"the record given up in its middle, the disk stalls in the cut, then crawls", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string path = disk.file("record.seq");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    MeasRecordWriter writer;
    writer.Start(file, {});
    writer.Append(Meas(chmon::SNR_MEASURE, "whole", 0, 0));
    if (c.stallsInTheCut) {
      // A record of some 2 MB on a disk that takes it in pieces: given up in its middle.
      disk.HoldEveryRequest(true);
      disk.HoldAtTruncation();
      disk.Slow(400 * 1024);
      writer.Append(LargeMeas("large", 1, 100000));
      ASSERT_TRUE(disk.WaitUntil([&] { return disk.Contents("record.seq").size() > 64 * 1024; },
                                 std::chrono::seconds(60)))
          << "waited for the large record's first pieces to reach the disk";
    } else {
      ASSERT_TRUE(disk.WaitUntil([&] { return Remotes(disk.Contents("record.seq")).size() == 1; },
                                 std::chrono::seconds(60)))
          << "waited for the first record to reach the disk";
      disk.Hold();
      writer.Append(Meas(chmon::SNR_MEASURE, "held", 0, 1));
      ASSERT_TRUE(disk.WaitUntil([&] { return disk.WritesWaiting() > 0; }, std::chrono::seconds(60)))
          << "waited for the second record to reach the disk";
      disk.Slow(kCrawl);
    }
    for (int i = 2; i < 4; ++i) writer.Append(Meas(chmon::SNR_MEASURE, std::to_string(i), 0, i));
    EXPECT_EQ(writer.Stop([] { return false; }), 0) << "the stop leaves the rest";
    std::vector<std::string> said;
    const std::string waiting =
        "Corvanta: " + live_meas::EndWaitText(path, live_meas::EndWait::kCut, true, false);
    EXPECT_TRUE(live_meas::EndLetGoWrites(live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
                                          [&](const std::string& line) {
                                            said.push_back(line);
                                            if (line == waiting) disk.Slow(kCrawl);
                                          }))
        << "the write let go did not end";
    if (c.stallsInTheCut)
      EXPECT_EQ(said, std::vector<std::string>{waiting});
    else
      EXPECT_TRUE(said.empty()) << said.front();
    disk.Take();
    const std::string text = disk.Contents("record.seq");
    EXPECT_EQ(Remotes(text), std::vector<std::string>{"whole"});
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "missing_records;3\n")
        << "the file does not end with the count";
    EXPECT_EQ(live_meas::CloseRecordFile(file), 0);
  }
}

// A write given up in its own close (a network file system's hard mount, where the close waits for the
// server to confirm what it holds; here a disk that answers the flush late, taken for one whose waits a
// kill ends): the end says that it waits for the close, and what a further end signal would leave, then
// says the close's late failure as one that does not tell what was lost; where the user insists, the end
// says that the file may lack what its disk had not confirmed.
TEST(MeasRecordWriter, AWriteGivenUpInItsOwnCloseIsSaidAsAClose) {
  for (const bool insists : {false, true}) {
    SCOPED_TRACE(insists ? "the user insists on the end" : "the close fails late");
    testsupport::HeldDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    const std::string path = disk.file("record.seq");
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    MeasRecordWriter writer;
    ASSERT_TRUE(LetTheFirstOfThreeGo(disk, writer, file, std::string("nfs4")));
    // The record and its count are taken; the close's flush fails well after the end's bounds.
    disk.FailNextFlush(EIO, std::chrono::seconds(6));
    disk.Take();
    std::vector<std::string> said;
    const std::string waiting =
        "Corvanta: " + live_meas::EndWaitText(path, live_meas::EndWait::kClose, false, true);
    const bool ended = live_meas::EndLetGoWrites(
        live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
        [&](const std::string& line) { said.push_back(line); }, [&] { return insists && !said.empty(); });
    if (insists) {
      EXPECT_FALSE(ended);
      EXPECT_EQ(said, (std::vector<std::string>{
                          waiting, "Corvanta: " + live_meas::EndLossText(path, live_meas::EndLoss::kUnconfirmed)}));
    } else {
      EXPECT_TRUE(ended);
      const std::string failed = live_meas::LetGoFailureText({path, EIO, live_meas::LetGoFailure::kClose});
      EXPECT_EQ(said, (std::vector<std::string>{waiting, "Corvanta: " + failed}));
    }
    ASSERT_TRUE(disk.WaitUntil([&] { return disk.FlushesAnsweredLate() == 1; }, std::chrono::seconds(60)))
        << "waited for the close's late answer";
    const std::string text = disk.Contents("record.seq");
    EXPECT_EQ(Remotes(text), std::vector<std::string>{"0"});
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), "missing_records;2\n");
    // Kept for nobody, once the end has returned.
    ASSERT_TRUE(disk.WaitUntil([&] { return !live_meas::LetGoWriteHolds(path); }, std::chrono::seconds(60)));
    live_meas::TakeLetGoFailures();
    EXPECT_EQ(live_meas::CloseRecordFile(file), 0);
  }
}

// Records offered as they came: those the recording's rule keeps are written in their place; one it
// does not keep waits there, holding the later ones back, until the GUI thread settles it (kept: a
// registration listed since took it), a new rule keeps it, or the GUI thread handed a later one on
// without it (it could not take it: not kept); at the stop the undecided ones are not kept.
TEST(MeasRecordWriter, OfferedRecordsKeptByTheRuleOrSettledInTheirPlace) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  MeasRecordWriter writer(MeasRecordWriter::kUnbounded, MeasRecordWriter::kBytesMax, MeasRecordWriter::kHoldMax);
  writer.SetRule(KeptOf({"a"}));
  writer.Start(file, {});
  std::vector<Record> offered;
  for (const char* remote : {"a", "x", "a", "y", "z", "a"}) {
    offered.push_back(Meas(chmon::SNR_MEASURE, remote, 0, static_cast<int>(offered.size())));
    writer.Offer(offered.back(), "10:00:0" + std::to_string(offered.size() - 1) + "; 03/05/21");
  }
  writer.Settle(offered[1].get(), true);  // x: its registration was listed after it came
  writer.SetRule(KeptOf({"a", "y"}));     // y: a registration listed since keeps it
  writer.Settle(offered[5].get(), true);  // the GUI thread handed the last one on, z never
  writer.Offer(Meas(chmon::SNR_MEASURE, "w", 0, 6), "10:00:06; 03/05/21");  // undecided at the stop
  EXPECT_EQ(writer.Stop(), 0);
  std::fclose(file);

  const std::string text = testsupport::ReadFile(path);
  EXPECT_EQ(Remotes(text), (std::vector<std::string>{"a", "x", "a", "y", "a"}));
  std::vector<std::string> dates;
  for (size_t d = text.find("\ndate;"); d != std::string::npos; d = text.find("\ndate;", d + 1))
    dates.push_back(text.substr(d + 6, 8));
  EXPECT_EQ(dates, (std::vector<std::string>{"10:00:00", "10:00:01", "10:00:02", "10:00:03", "10:00:05"}));
  const MeasRecordWriter::Counts counts = writer.GetCounts();
  EXPECT_EQ(counts.written, 5u);
  EXPECT_EQ(counts.notKept, 2u) << "z and w";
  EXPECT_EQ(counts.bytes, 0u);
}

// Records lost before they reached the writer that the recording's rule does not keep as they are told
// wait undecided in their place, holding the later records back, as an offered record does: a new rule
// (a registration listed just after the loss) keeps them, and so does the GUI thread settling them kept;
// settled not kept they are let go. Those kept are counted where they would have been, and told once.
TEST(MeasRecordWriter, LostRecordsOfNoRegistrationYetWaitInTheirPlace) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("record.seq");
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  MeasRecordWriter writer(MeasRecordWriter::kUnbounded, MeasRecordWriter::kBytesMax, MeasRecordWriter::kHoldMax);
  writer.SetRule(KeptOf({"a"}));
  std::atomic<int> told{0};
  writer.Start(file, {}, [&](uint64_t) { ++told; });
  const auto lost = [](const char* remote) { return *Meas(chmon::SNR_MEASURE, remote, 0, 0); };
  writer.Offer(Meas(chmon::SNR_MEASURE, "a", 0, 0), "10:00:00; 03/05/21");
  writer.LeaveOutLost(lost("y"), 2);  // its registration is listed next
  writer.Offer(Meas(chmon::SNR_MEASURE, "a", 0, 1), "10:00:01; 03/05/21");
  writer.LeaveOutLost(lost("v"), 3);  // no registration for it when the GUI thread tells it
  writer.Offer(Meas(chmon::SNR_MEASURE, "a", 0, 2), "10:00:02; 03/05/21");
  writer.LeaveOutLost(lost("u"), 4);  // a registration had it when the GUI thread told it
  writer.Offer(Meas(chmon::SNR_MEASURE, "a", 0, 3), "10:00:03; 03/05/21");
  EXPECT_EQ(writer.GetCounts().lost, 0u) << "undecided";
  writer.SetRule(KeptOf({"a", "y"}));
  EXPECT_EQ(told.load(), 1);
  writer.SettleLost(lost("v"), false);
  writer.SettleLost(lost("u"), true);
  EXPECT_EQ(told.load(), 1) << "told once until taken";
  const auto notRecorded = writer.TakeNotRecorded();
  ASSERT_EQ(notRecorded.size(), 2u);
  EXPECT_EQ(notRecorded[0].first.MC, "y");
  EXPECT_EQ(notRecorded[0].second, 2u);
  EXPECT_EQ(notRecorded[1].first.MC, "u");
  EXPECT_EQ(notRecorded[1].second, 4u);
  writer.LeaveOutLost(lost("w"), 5);  // undecided at the stop: not the recording's
  EXPECT_EQ(writer.Stop(), 0);
  std::fclose(file);

  std::vector<std::string> lines;
  const std::string text = testsupport::ReadFile(path);
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.rfind("rx_gain;", 0) == 0 || line.rfind("missing_records;", 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"rx_gain;0", "missing_records;2", "rx_gain;1", "rx_gain;2",
                                             "missing_records;4", "rx_gain;3"}));
  const MeasRecordWriter::Counts counts = writer.GetCounts();
  EXPECT_EQ(counts.written, 4u);
  EXPECT_EQ(counts.lost, 6u);
  EXPECT_EQ(counts.missing, 6u);
  EXPECT_EQ(counts.notKept, 0u) << "no record offered was let go";
  EXPECT_EQ(counts.bytes, 0u);
}

// A disk slower than the flood (a pipe nobody reads): the records waiting hold the writer's bound, the
// next one waits for room as long as the writer allows, then it and those after it are left out until
// the queue has drained by half, told once with their measurement. The file says how many are missing
// where they would have been, and reads back as the records written.
TEST(MeasRecordWriter, RecordsLeftOutAreCountedWhereTheyWouldHaveBeen) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_GE(::fcntl(fds[1], F_SETPIPE_SZ, 4096), 0);
  FILE* file = ::fdopen(fds[1], "w");
  ASSERT_NE(file, nullptr);
  const auto big = [](const char* remote, int i) {
    auto r = std::make_shared<chmon::tS_MeasData>(*Meas(chmon::SNR_MEASURE, remote, 0, i));
    r->values.assign(400, {1.8, -3.0});  // about 8 KiB: the first record alone fills the pipe
    return Record(r);
  };
  const size_t one = live_meas::RecordBytes(*big("a", 0));
  // Nothing can answer while the pipe is not read: the wait for room is short.
  MeasRecordWriter writer(MeasRecordWriter::kUnbounded, 3 * one, std::chrono::milliseconds(50));
  std::atomic<int> told{0};
  writer.Start(file, {}, [&](uint64_t) { ++told; });
  for (int i = 0; i < 8; ++i) writer.Append(big(i == 5 ? "b" : "a", i), "10:00:00; 03/05/21");
  // The first record is stuck in the pipe, two wait: five are left out.
  MeasRecordWriter::Counts counts = writer.GetCounts();
  EXPECT_EQ(counts.missing, 5u);
  EXPECT_EQ(counts.mostBytes, 3 * one);
  EXPECT_EQ(told.load(), 1) << "told once";
  const auto notRecorded = writer.TakeNotRecorded();
  ASSERT_EQ(notRecorded.size(), 2u);
  EXPECT_EQ(notRecorded[0].first.MC, "a");
  EXPECT_EQ(notRecorded[0].second, 4u);
  EXPECT_TRUE(notRecorded[0].first.values.empty()) << "the measurement, without the record's values";
  EXPECT_EQ(notRecorded[1].first.MC, "b");
  EXPECT_EQ(notRecorded[1].second, 1u);

  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (writer.GetCounts().written < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(writer.GetCounts().written, 3u) << "waited for the three records kept to be written";
  writer.Append(big("a", 8), "10:00:01; 03/05/21");  // room again
  writer.Append(big("a", 9), "10:00:01; 03/05/21");
  EXPECT_EQ(writer.Stop(), 0);
  std::fclose(file);
  reader.join();
  ::close(fds[0]);

  std::vector<std::string> lines;
  for (size_t at = 0; at < received.size();) {
    const size_t end = received.find('\n', at);
    const std::string line = received.substr(at, end - at);
    if (line.rfind("type;", 0) == 0 || line.rfind("rx_gain;", 0) == 0 || line.rfind("missing_records;", 0) == 0)
      lines.push_back(line);
    at = end == std::string::npos ? received.size() : end + 1;
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"type;SNR_MEASURE", "rx_gain;0", "type;SNR_MEASURE", "rx_gain;1",
                                             "type;SNR_MEASURE", "rx_gain;2", "missing_records;5",
                                             "type;SNR_MEASURE", "rx_gain;8", "type;SNR_MEASURE", "rx_gain;9"}));
  // The file reads back as the five records written.
  FILE* in = ::fmemopen(&received[0], received.size(), "r");
  ASSERT_NE(in, nullptr);
  std::vector<int> read;
  for (bool end = false; !end;) {
    chmon::tS_MeasData r;
    long seconds = 0;
    std::string error;
    ASSERT_TRUE(chmon::readCSVFile(in, r, seconds, end, error)) << error;
    read.push_back(r.rx_gain);
  }
  std::fclose(in);
  EXPECT_EQ(read, (std::vector<int>{0, 1, 2, 8, 9}));
}

// Reads a pipe at a steady pace (bytes a second), as a disk slower than the flood takes what is written
// to it, until the writing end is closed. The disk may stop (Pause): it takes nothing more until Resume
// (at its pace again from then on), or until a minute has passed (a writer that wrongly waits for it is
// then released, and the case fails on what it checks).
class PacedReader {
 public:
  PacedReader(int fd, double bytesPerSecond)
      : m_thread([this, fd, bytesPerSecond] {
          char buffer[4096];
          size_t taken = 0;  // since the pace began
          auto since = std::chrono::steady_clock::now();
          for (;;) {
            {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (m_paused) {
                if (!m_changed.wait_until(lock, m_rescueAt, [this] { return !m_paused; })) m_paused = false;
                since = std::chrono::steady_clock::now();
                taken = 0;
              }
            }
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
            taken += static_cast<size_t>(n);
            std::this_thread::sleep_until(since + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(taken / bytesPerSecond)));
          }
        }) {}
  void Pause() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = true;
    m_rescueAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  }
  void Resume() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_paused = false;
    }
    m_changed.notify_all();
  }
  // Stopped still (not resumed, nor rescued).
  bool Paused() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_paused;
  }
  std::string Join() {
    m_thread.join();
    return received;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_paused = false;
  std::chrono::steady_clock::time_point m_rescueAt{};
  std::string received;
  std::thread m_thread;
};

// The record file's disk: a pipe read at a steady pace (PacedReader), or a regular file on a disk of the
// test's own that takes so many bytes a second (HeldDisk). Either may stop (Pause) until it goes on at
// its pace (Pace) or takes what waits at once (Resume); Join gives what the file holds once its last
// writer is done with it.
class FlowingDisk {
 public:
  FlowingDisk(bool regularFile, double bytesPerSecond) : m_rate(bytesPerSecond) {
    if (regularFile) {
      m_held = std::make_unique<testsupport::HeldDisk>();
      if (!m_held->ok()) return;
      m_held->Slow(bytesPerSecond);
      m_file = std::fopen(path().c_str(), "w");
      return;
    }
    int fds[2];
    if (::pipe(fds) != 0) return;
    ::fcntl(fds[1], F_SETPIPE_SZ, 65536);
    m_read = fds[0];
    m_file = ::fdopen(fds[1], "w");
    m_paced = std::make_unique<PacedReader>(fds[0], bytesPerSecond);
  }
  ~FlowingDisk() {
    if (m_read >= 0) ::close(m_read);
  }
  bool ok() const { return !m_held || m_held->ok(); }
  std::string why() const { return m_held ? m_held->why() : std::string(); }
  // The writing end (the caller closes it); null when it could not be made.
  FILE* file() const { return m_file; }
  std::string path() const { return m_held ? m_held->file("record.seq") : std::string(); }
  // The regular file's disk leaves a waiting write waiting when the writer's thread is interrupted.
  void IgnoreInterrupts() {
    if (m_held) m_held->IgnoreInterrupts(true);
  }
  // ... or answers the interrupt that late.
  void AnswerInterruptsAfter(std::chrono::milliseconds late) {
    if (m_held) m_held->AnswerInterruptsAfter(late);
  }
  // The regular file's disk, stopped, holds truncations, flushes and closes too.
  void HoldEveryRequest() {
    if (m_held) m_held->HoldEveryRequest(true);
  }
  void Pause() {
    m_paused = true;
    if (m_held) m_held->Hold();
    if (m_paced) m_paced->Pause();
  }
  // The regular file's disk stops once it is to take more than `bytes` beyond what it holds now (in the
  // middle of a record `bytes` is half of).
  void PauseAfter(size_t bytes) {
    m_paused = true;
    if (m_held) m_held->HoldFrom(m_held->Contents("record.seq").size() + bytes);
  }
  // Its pace again, from now on.
  void Pace() {
    m_paused = false;
    if (m_held) m_held->Slow(m_rate);
    if (m_paced) m_paced->Resume();
  }
  // The regular file's disk takes what waits at once (the pipe is read at its pace).
  void Resume() {
    m_paused = false;
    if (m_held) m_held->Take();
    if (m_paced) m_paced->Resume();
  }
  bool Paused() const { return m_paused && (!m_paced || m_paced->Paused()); }
  // The regular file's disk takes so many bytes a second from now on.
  void Crawl(double bytesPerSecond) {
    if (m_held) m_held->Slow(bytesPerSecond);
  }
  // The pipe: everything read once every writer has closed it. The regular file: its bytes once no write
  // that a stop let go holds it any more.
  std::string Join() {
    if (m_paced) return m_paced->Join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (live_meas::LetGoWriteHolds(path()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return m_held->Contents("record.seq");
  }

 private:
  const double m_rate;
  std::unique_ptr<testsupport::HeldDisk> m_held;
  std::unique_ptr<PacedReader> m_paced;
  FILE* m_file = nullptr;
  int m_read = -1;
  bool m_paused = false;
};

// What the program does with the channel monitor's records while recording (the main frame's handler on
// the monitor's thread): each record is offered to the writer as it comes, and the records of indications
// the monitor's queue could not take are counted where they would have been.
class RecordingNotifier : public chmon::INotifier {
 public:
  explicit RecordingNotifier(MeasRecordWriter& writer) : m_writer(writer) {}
  void ChannelMeasureRecv(const chmon::tS_MeasData& record) override {
    Record copy = std::make_shared<const chmon::tS_MeasData>(record);
    m_writer.Offer(std::move(copy), chmon::measfile::DateText());
    ++offered;
  }
  void OnErrorFatal(const char*, long, const char*) override {}
  void RecordsLost(const chmon::tS_MeasData& name, uint64_t count) override {
    m_writer.LeaveOutLost(name, count);
    lostRecords += count;
  }
  std::atomic<uint64_t> offered{0}, lostRecords{0};

 private:
  MeasRecordWriter& m_writer;
};

// A flood of indications through the channel monitor's queue while recording onto a disk slower than the
// flood: every record sent is in the file, or counted on a marker line where it would have been, and the
// monitor's thread is held for room only within the writer's allowance: the disk stops at the start, and
// the writer leaves records out while it stays stopped (a writer that held the thread for each record
// until its disk came back never would), then the disk takes the file at its pace, slower than the flood
// however the machine's load paces the flood. Once the flood has paused until the disk took what waited,
// the writer leaves records out again when what waits is full again: its allowance was spent at the
// start (a writer whose allowance never runs out holds the thread at the disk's pace for the rest of the
// flood instead, and leaves nothing more out). How long it holds the thread is measured by
// BM_LiveRecordsOntoASlowDisk (writer_held_ms). What waits for the disk and the allowance are scaled down
// from the program's; a row that overflows the monitor's queue while its thread is held (for room however
// long, until the queue has overflowed) has the lost indications' records counted too. A stop that leaves
// the rest (the user's Stop, the program's end) returns without waiting for the disk, even one that has
// stopped in the middle of a write (it stops for the last quarter of the flood, so that records wait at
// the stop, and goes on, where it has not stopped for good, once the stop has looked): the records still
// waiting are counted on the file's last line, which the writer's thread writes after that write once the
// disk takes it; a new recording meanwhile is written at once, into another file: the one the write under
// way still holds is refused. The program's end, with its own bounds, gives up a write under way on a
// disk that takes a kilobyte a second, leaving the file whole and marked: the piece under way is
// interrupted, or, on a disk that lets no write be interrupted, ends soon where the disk has crawled
// throughout; where the disk was fast until it stopped in front of a whole record, the piece under way is
// as large as its pace allowed, and the end waits for it beyond its bound, saying so, however late the
// disk takes it. A disk that answers an interrupt late (a round trip away) is waited for no longer than
// that answer: the count, the cut and the close that follow have a bound of their own, and where the disk
// takes nothing more the end gives the count up within it, the file cut back to its last whole record,
// and says that the file lacks its last records and their count.
TEST(MeasRecordWriter, FedThroughTheMonitorsQueueOntoASlowDiskEveryRecordIsInTheFileOrMarked) {
  const uint8_t sender[6] = {0x02, 0x5e, 0x00, 0x00, 0x00, 0x01};
  // Data indications: three records of as many samples as the indication carries.
  const auto data = [](size_t samples) {
    return [samples](unsigned i) {
      return chmon_test::VyraDataPayload(1, chmon_test::Bytes(samples, static_cast<uint8_t>(i)));
    };
  };
  struct Case {
    const char* what;
    std::function<chmon_test::Bytes(unsigned)> indication;
    int perSecond, indications;
    double diskShare;      // what the disk takes, as a share of the bytes the flood writes
    size_t queueCapacity;  // the channel monitor's queue
    size_t recordsWaiting;  // what may wait for the disk, in records
    bool overflows;         // indications are lost in the monitor's queue
    bool leaveTheRest = false;   // the stop leaves out what still waits (the disk stops for the flood's last
                                 // quarter, and takes the file at its pace again as the stop begins)
    bool diskStops = false;      // ... and stays stopped until the stop is over
    bool regularFile = false;    // a regular file on a disk of the test's own, else a pipe read at a pace
    bool programEnds = false;    // once stopped, the disk crawls at a kilobyte a second, and the program ends
    double crawls = 0;           // not 0: the disk takes so many bytes a second throughout
    bool uninterruptible = false;  // the regular file's disk lets no waiting write be interrupted
    bool stopsBetweenRecords = false;  // the disk (faster than the flood) stops once every record sent is
                                       // written: the next record waits for it from its first byte
    bool endWaitsBeyond = false;  // the piece under way is more than the end's bound lets the disk take: the
                                  // end waits for it beyond that bound, and says so
    bool backAfterTheEnd = false;  // the disk stays stopped at the end until it has waited beyond its bound
    std::chrono::milliseconds interruptsLate{0};  // the regular file's disk answers an interrupt that late
    bool stoppedThroughTheEnd = false;  // the disk takes nothing more until the end has returned: the end gives
                                        // the count up and says so
    bool stopsEveryRequest = false;  // ... nor answers a truncation, a flush or a close (its server has gone),
                                     // having stopped in the middle of a record: the file ends within it,
                                     // without the count, as the end says
  };
  using std::chrono::milliseconds;
  const Case cases[] = {
      {"large data records, the disk at a fifth of the flood", data(4000), 40, 80, 0.2,
       chmon::MeasHandler::kDefaultQueueCapacity, 12, false},
      {"small data records at a high rate, the disk at 70 % of the flood", data(200), 200, 400, 0.7,
       chmon::MeasHandler::kDefaultQueueCapacity, 30, false},
      {"the monitor's queue overflows while its thread is held", data(200), 200, 400, 0.3, 16, 30, true},
      {"the stop leaves the rest on the slow disk", data(4000), 40, 80, 0.2,
       chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true},
      {"the disk stops, the stop leaves the rest", data(4000), 40, 80, 0.2,
       chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true},
      {"the disk stops, Stop leaves the rest, the same file recorded again", data(4000), 40, 80, 0.2,
       chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true},
      {"the disk stops, the stop leaves the rest, the program ends while the disk crawls", data(4000), 40, 80, 0.2,
       chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true, true},
      {"the disk crawls and lets no write be interrupted, stops, the stop leaves the rest, the program ends",
       data(4000), 40, 80, 0, chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true, true, 1024,
       true},
      {"the disk lets no write be interrupted, is fast, stops, the stop leaves the rest, the program ends while "
       "the disk crawls",
       data(400), 40, 80, 2, chmon::MeasHandler::kDefaultQueueCapacity, 30, false, true, true, true, true, 0, true,
       true, true},
      {"the disk lets no write be interrupted, is fast, stops, the stop leaves the rest, the program ends while "
       "the disk has stopped, which takes writes again once the end has waited beyond its bound",
       data(400), 40, 80, 2, chmon::MeasHandler::kDefaultQueueCapacity, 30, false, true, true, true, true, 0, true,
       true, true, true},
      {"the disk stops, the stop leaves the rest, the program ends while the disk stays stopped", data(4000), 40, 80,
       0.2, chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true, true, 0, false, false, false,
       false, milliseconds(0), true},
      {"the disk answers an interrupt 400 ms late, stops, the stop leaves the rest, the program ends while the disk "
       "stays stopped",
       data(4000), 40, 80, 0.2, chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true, true, 0, false,
       false, false, false, milliseconds(400), true},
      {"the disk answers an interrupt 400 ms late, is fast, stops, the stop leaves the rest, the program ends while "
       "the disk crawls",
       data(400), 40, 80, 2, chmon::MeasHandler::kDefaultQueueCapacity, 30, false, true, true, true, true, 0, false,
       true, false, false, milliseconds(400)},
      {"the disk stops every request, the stop leaves the rest, the program ends while the disk stays stopped",
       data(4000), 40, 80, 0.2, chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true, true, 0, false,
       false, false, false, milliseconds(0), true, true},
      {"the disk answers an interrupt 400 ms late and stops every request, the stop leaves the rest, the program "
       "ends while the disk stays stopped",
       data(4000), 40, 80, 0.2, chmon::MeasHandler::kDefaultQueueCapacity, 12, false, true, true, true, true, 0, false,
       false, false, false, milliseconds(400), true, true},
  };
  const auto kHold = std::chrono::milliseconds(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // What one indication gives, decoded, and what its records take in the file.
    chmon::MeasDecoder reference;
    const chmon_test::Bytes first = c.indication(0);
    const std::vector<chmon::tS_MeasData> records = reference.Decode(first.data(), first.size(), sender);
    ASSERT_FALSE(records.empty());
    std::string text;
    size_t bytes = 0;
    for (const chmon::tS_MeasData& r : records) {
      char* buffer = nullptr;
      size_t size = 0;
      FILE* memory = ::open_memstream(&buffer, &size);
      ASSERT_TRUE(chmon::SaveMeasToCsvFile(memory, r, "10:00:00; 03/05/21"));
      std::fclose(memory);
      text.append(buffer, size);
      std::free(buffer);
      bytes += live_meas::RecordBytes(r);
    }
    const uint64_t sent = static_cast<uint64_t>(c.indications) * records.size();

    const double diskRate = c.crawls > 0 ? c.crawls : c.diskShare * static_cast<double>(text.size()) * c.perSecond;
    FlowingDisk disk(c.regularFile, diskRate);
    if (!disk.ok()) GTEST_SKIP() << disk.why();
    if (c.uninterruptible) disk.IgnoreInterrupts();
    if (c.interruptsLate.count()) disk.AnswerInterruptsAfter(c.interruptsLate);
    if (c.stopsEveryRequest) disk.HoldEveryRequest();
    FILE* file = disk.file();
    ASSERT_NE(file, nullptr);
    // A second descriptor of the regular file, for the recording of the same file below: opened now, as an
    // open of a file whose write waits for the disk may itself wait (the program asks before it opens).
    const int again = c.regularFile ? ::open(disk.path().c_str(), O_WRONLY | O_CLOEXEC) : -1;
    if (c.regularFile) ASSERT_GE(again, 0);
    // The row whose monitor's queue overflows holds the monitor's thread for room however long: so it surely
    // overflows while the disk has stopped, however the machine's load paces the flood.
    MeasRecordWriter writer(MeasRecordWriter::kUnbounded, c.recordsWaiting * bytes / records.size(),
                            c.overflows ? MeasRecordWriter::kNoWaitLimit : kHold);
    writer.SetRule([](const chmon::tS_MeasData&) { return true; });
    RecordingNotifier notifier(writer);
    disk.Pause();
    const auto start = std::chrono::steady_clock::now();
    // The row's deadline for what it waits for.
    const auto until = start + std::chrono::seconds(120);
    writer.Start(file, {});
    // What the writer had left out once the flood paused until the disk took what waited.
    std::optional<uint64_t> missingAtTheDrain;
    {
      chmon::MeasHandler monitor(&notifier, c.queueCapacity);
      // The layer-2 library's thread: the indications as they come.
      const auto step = std::chrono::microseconds(1000000 / c.perSecond);
      std::vector<chmon_test::Bytes> payloads;
      for (int i = 0; i < c.indications; ++i) payloads.push_back(c.indication(static_cast<unsigned>(i)));
      const size_t stopsAt = c.leaveTheRest ? payloads.size() * 3 / 4 : payloads.size();
      // Enough indications to fill what may wait for the stopped disk (and a pipe's buffer) and more.
      const size_t fillAt = c.recordsWaiting / records.size() + 65536 / text.size() + 3;
      // The records of the first indications sent are all offered, and written or left out.
      const auto allTaken = [&](size_t indications) {
        return notifier.offered + notifier.lostRecords == indications * records.size() &&
               writer.GetCounts().waiting == 0;
      };
      bool paced = false;
      for (size_t i = 0; i < payloads.size(); ++i) {
        std::this_thread::sleep_until(start + static_cast<int>(i) * step);
        if (!c.overflows && i == fillAt) {
          // The writer holds the monitor's thread for room within its allowance, then leaves the record out
          // while the disk stays stopped; one that holds the thread until the disk comes back never does.
          const auto leftOut = [&writer] {
            const MeasRecordWriter::Counts now = writer.GetCounts();
            return now.missing > now.lost;
          };
          while (!leftOut() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          EXPECT_TRUE(leftOut()) << "waited for the writer to leave a record out while its disk had stopped";
        }
        if (!paced && ((!c.overflows && i == fillAt) || (c.overflows && monitor.DroppedCount() > 0))) {
          // The disk is slower than the flood: it takes the file at its pace from now.
          disk.Pace();
          paced = true;
          if (!c.overflows && c.crawls == 0) {
            // The flood pauses until the disk has taken what waits (and goes on with what came meanwhile):
            // once what waits is full again, the writer holds the thread for room with what is left of its
            // allowance.
            while (!allTaken(i) && std::chrono::steady_clock::now() < until)
              std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_TRUE(allTaken(i)) << "waited for the disk to take what waited";
            missingAtTheDrain = writer.GetCounts().missing;
          }
        }
        if (i == stopsAt && c.stopsBetweenRecords) {
          // Every record sent so far is written: the writer waits for the next one.
          while (!allTaken(i) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          EXPECT_TRUE(allTaken(i)) << "waited for the disk to take every record sent before it stops";
        }
        if (i == stopsAt && c.stopsEveryRequest)
          disk.PauseAfter(text.size() / records.size() / 2);
        else if (i == stopsAt)
          disk.Pause();
        monitor.HandleReceive(payloads[i].data(), static_cast<uint32_t>(payloads[i].size()), sender);
      }
      if (!paced) disk.Pace();
      while (notifier.offered + notifier.lostRecords < sent && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Not fatal: the disk is still to be closed and read to its end.
      EXPECT_EQ(notifier.offered + notifier.lostRecords, sent)
          << "waited for every indication to be decoded or told lost";
    }
    const uint64_t missingAfterTheFlood = writer.GetCounts().missing;
    // The stop leaves the rest at its first look, if asked: the records written by then, and what waited.
    // A disk that has not stopped for good takes the file at its pace again once the stop has looked (at
    // its next look, should it still wait then).
    MeasRecordWriter::Counts atTheLook;
    bool looked = false;
    EXPECT_EQ(writer.Stop([&] {
      if (!looked) {
              atTheLook = writer.GetCounts();
            }
      else if (c.leaveTheRest && !c.diskStops)
        disk.Pace();
      looked = true;
      return !c.leaveTheRest;
    }),
              0);
    const MeasRecordWriter::Counts afterTheStop = writer.GetCounts();
    if (c.leaveTheRest && !c.diskStops) disk.Pace();
    uint64_t writtenElsewhere = 0;  // by the recording that follows
    if (c.leaveTheRest) {
      ASSERT_TRUE(looked);
      ASSERT_GE(atTheLook.waiting, 4u) << "the stop had little to leave";
      // At most the write under way at the look, and the one begun as it ended, were over when the stop
      // returned.
      EXPECT_LE(afterTheStop.written, atTheLook.written + 2) << "the stop waited for the records it was to leave";
    }
    if (c.diskStops) {
      EXPECT_TRUE(disk.Paused()) << "the stop returned only once the disk took the file again";
      // The write under way waits for the disk still: a new recording goes on, through a thread of its own.
      testsupport::ScratchDir dir;
      const std::string next = dir.file("next.seq");
      FILE* nextFile = std::fopen(next.c_str(), "w");
      ASSERT_NE(nextFile, nullptr);
      writer.Start(nextFile, {});
      writer.Append(Meas(chmon::SNR_MEASURE, "next", 0, 0));
      EXPECT_EQ(writer.Stop(), 0);
      std::fclose(nextFile);
      EXPECT_EQ(Remotes(testsupport::ReadFile(next)), std::vector<std::string>{"next"});
      writtenElsewhere = 1;
      if (c.programEnds) {
        // The disk takes the write under way a kilobyte a second, or nothing until the end says it waits
        // for it: the program's end gives it up, within its own bounds where the piece under way is
        // interrupted or ends soon, else once that piece has ended; the file cut back to its last whole
        // record and the count written after it.
        if (!c.backAfterTheEnd && !c.stoppedThroughTheEnd) disk.Crawl(1024);
        // A disk that stays stopped through the end is let go on after a minute, should the end wait for it.
        std::mutex m;
        std::condition_variable changed;
        bool ended = false, rescued = false;
        std::thread rescue([&] {
          std::unique_lock<std::mutex> lock(m);
          if (c.stoppedThroughTheEnd && !changed.wait_for(lock, std::chrono::seconds(60), [&] { return ended; })) {
            rescued = true;
            disk.Resume();
          }
        });
        std::vector<std::string> said, lost;
        EXPECT_TRUE(live_meas::EndLetGoWrites(live_meas::kEndFinishWithin, live_meas::kEndGiveUpWithin,
                                              [&](const std::string& line) {
                                                if (line.find("The windows have gone") == std::string::npos) {
                                                  lost.push_back(line);
                                                  return;
                                                }
                                                said.push_back(line);
                                                if (c.backAfterTheEnd) disk.Resume();
                                              }))
            << "the write the stop let go did not end at the program's end";
        {
          std::lock_guard<std::mutex> lock(m);
          ended = true;
        }
        changed.notify_all();
        rescue.join();
        if (c.stoppedThroughTheEnd) {
          EXPECT_FALSE(rescued) << "the end waited for the disk";
          EXPECT_TRUE(said.empty()) << "the end waited beyond its bound: " << said.front();
          // Where the disk answers no truncation, the record under way could not be cut back.
          const live_meas::EndLoss loss =
              c.stopsEveryRequest ? live_meas::EndLoss::kWithinARecord : live_meas::EndLoss::kCount;
          EXPECT_EQ(lost, std::vector<std::string>{"Corvanta: " + live_meas::EndLossText(disk.path(), loss)});
        } else {
          EXPECT_TRUE(lost.empty()) << lost.front();
        }
        if (c.endWaitsBeyond) {
          EXPECT_EQ(said.size(), 1u) << "the end did not say it waits beyond its bound";
          if (!said.empty())
            EXPECT_EQ(said[0], "Corvanta: " + live_meas::EndWaitText(disk.path(), live_meas::EndWait::kRecord, true,
                                                                     false));
        }
        // A disk that holds every request would hold the flush of the close.
        if (c.stopsEveryRequest) disk.Resume();
        ::close(again);
      } else if (c.regularFile) {
        // The same file recorded again (its descriptor opened before, without emptying the file): refused
        // while the write under way still holds it, as the program's opener refuses its name. A recording
        // that went on would write its record from the file's start once the disk comes back, amid the
        // bytes of the one before.
        EXPECT_TRUE(live_meas::LetGoWriteHolds(disk.path())) << "the write let go was not known by name";
        EXPECT_TRUE(live_meas::LetGoWriteHolds(again)) << "the write let go was not known to hold the file";
        FILE* againFile = ::fdopen(again, "w");
        ASSERT_NE(againFile, nullptr);
        int refused = 0;
        writer.Start(againFile, [&refused](uint64_t, int error) { refused = error; });
        writer.Append(Meas(chmon::SNR_MEASURE, "again", 0, 0));
        disk.Resume();
        writer.Stop();
        EXPECT_EQ(live_meas::CloseRecordFile(againFile), 0);
        EXPECT_EQ(refused, EBUSY) << "a new recording into the file the write let go still holds";
      }
    }
    EXPECT_EQ(live_meas::CloseRecordFile(file), 0);
    disk.Resume();
    const std::string received = disk.Join();
    EXPECT_EQ(received.find('\0'), std::string::npos) << "NUL bytes in the file";
    EXPECT_EQ(received.find("\nMC;again\n"), std::string::npos) << "the refused recording wrote into the file";
    if (c.leaveTheRest && !c.stoppedThroughTheEnd) {
      // The records left are counted on the file's last line.
      const size_t last = received.rfind('\n', received.size() - 2);
      const std::string tail = received.substr(last == std::string::npos ? 0 : last + 1);
      EXPECT_EQ(tail.rfind("missing_records;", 0), 0u) << tail.substr(0, 40);
      EXPECT_GE(tail.size() > 16 ? std::stoull(tail.substr(16)) : 0, 1u);
    }

    uint64_t inFile = 0, marked = 0;
    int points = -1;  // of the record being read
    bool markLast = false;
    for (size_t at = 0; at < received.size();) {
      const size_t end = std::min(received.find('\n', at), received.size());
      const std::string line = received.substr(at, end - at);
      if (line.rfind("type;", 0) == 0 || line.rfind("missing_records;", 0) == 0) {
        if (points >= 0) EXPECT_EQ(points, static_cast<int>(records[0].values.size())) << "record " << inFile;
        points = -1;
      }
      if (line.rfind("type;", 0) == 0) {
        ++inFile;
        points = 0;
        markLast = false;
      }
      if (line.rfind("val;", 0) == 0) ++points;
      if (line.rfind("missing_records;", 0) == 0) {
        marked += std::stoull(line.substr(16));
        markLast = true;
      }
      at = end + 1;
    }
    if (c.stopsEveryRequest) {
      // The record under way is left in part (the disk stopped in its middle, and took no cut); no count
      // follows it.
      const bool partial = points >= 0 && points != static_cast<int>(records[0].values.size());
      EXPECT_TRUE(partial) << "the file ends with a whole record: the case shows nothing";
      if (partial) --inFile;
      EXPECT_FALSE(markLast) << "a count after the record the disk did not let be cut back";
    } else {
      if (points >= 0) EXPECT_EQ(points, static_cast<int>(records[0].values.size())) << "the last record is not whole";
      EXPECT_TRUE(received.empty() || received.back() == '\n') << "the file ends within a line";
    }
    const MeasRecordWriter::Counts counts = writer.GetCounts();
    if (c.stoppedThroughTheEnd) {
      // The count of the last records could not be written: the writer's own counts still have them.
      EXPECT_LT(inFile + marked, sent) << inFile << " in the file, " << marked << " marked";
      EXPECT_EQ(inFile + counts.missing, sent) << inFile << " in the file, " << counts.missing << " left out";
    } else {
      EXPECT_EQ(inFile + marked, sent) << inFile << " in the file, " << marked << " marked";
      EXPECT_EQ(counts.missing, marked);
    }
    // (Where the end gave the count up, the case shows the records it lacks; those left out before may all
    // have been after the last record written.)
    if (!c.stoppedThroughTheEnd) EXPECT_GT(marked, 0u) << "the disk kept up: the case shows nothing";
    EXPECT_EQ(counts.written, inFile + writtenElsewhere);
    EXPECT_EQ(counts.lost, notifier.lostRecords.load());
    EXPECT_EQ(counts.lost > 0, c.overflows) << counts.lost << " records lost in the monitor's queue";
    if (missingAtTheDrain)
      EXPECT_GT(missingAfterTheFlood, *missingAtTheDrain)
          << "the writer left nothing out once what waits was full again: it held the thread for room beyond "
             "its allowance";
  }
}

}  // namespace
