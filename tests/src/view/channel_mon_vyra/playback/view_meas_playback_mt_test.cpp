// The playback thread of an offline viewer against a logging sink and sleeper: the recorded rhythm
// (790 ms per recorded second, 100 ms before each record but a sniffer record), other types and the
// counts of records a recording left out skipped, midnight and a clock set back, looping until "Stop
// Playback", a looping file with nothing to show, files queued while another plays, a stop of the
// thread during a wait, and unreadable files.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "playback_fixture.h"
#include "support/chmon/stats_records.h"
#include "support/test_paths.h"

using playback_test::Recorder;
using playback_test::SeqRecord;
using playback_test::WriteSeq;
using vyra_view::MeasPlayback;

namespace {

using Log = std::vector<std::string>;

const char* const kPlaying = "status Playing measurements sequence..";
const char* const kBlank = "status ";
const char* const kDone = "status Done";

// Plays one file to its "Done" and returns the log.
Log PlayToDone(chmon::ChannelMeasureType viewerType, const std::vector<SeqRecord>& records) {
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("a.seq"), records);
  Recorder rec;
  MeasPlayback playback(viewerType, rec, &rec);
  playback.Start();
  playback.Queue(dir.file("a.seq"));
  EXPECT_TRUE(rec.WaitFor(kDone));
  playback.RequestThreadStop();
  playback.Join();
  return rec.Log();
}

}  // namespace

TEST(MeasPlayback, PacesRecordsOfTheViewersTypeInTheirRecordedRhythm) {
  struct Case {
    const char* what;
    chmon::ChannelMeasureType viewer;
    std::vector<SeqRecord> records;
    Log expected;
  };
  const Case cases[] = {
      {"two seconds apart, then the same second",
       chmon::SNR_MEASURE,
       {{chmon::SNR_MEASURE, 10, 0, 0}, {chmon::SNR_MEASURE, 10, 0, 2}, {chmon::SNR_MEASURE, 10, 0, 2}},
       {"reset", "sleep 100", "record SNR_MEASURE 3", kPlaying, "sleep 790", kBlank, "sleep 790", "sleep 100",
        "record SNR_MEASURE 3", "sleep 100", "record SNR_MEASURE 3", kDone}},
      {"other types neither waited for nor posted; each record read on its own",
       chmon::SNR_MEASURE,
       {{chmon::SNR_MEASURE, 10, 0, 0, "00:11:22:33:44:55", 3},
        {chmon::SNR_FILT_MEASURE, 10, 0, 30},
        {chmon::CFR_MODULE_MEASURE, 10, 0, 40},
        {chmon::SNR_MEASURE, 10, 0, 1, "00:11:22:33:44:55", 5}},
       {"reset", "sleep 100", "record SNR_MEASURE 3", kPlaying, "sleep 790", "sleep 100", "record SNR_MEASURE 5",
        kDone}},
      {"sniffer records without the 100 ms pause",
       chmon::SNIFFER_MEASURE,
       {{chmon::SNIFFER_MEASURE, 10, 0, 0, "", 0}, {chmon::SNIFFER_MEASURE, 10, 0, 1, "", 0}},
       {"reset", "record SNIFFER_MEASURE 0", kPlaying, "sleep 790", "record SNIFFER_MEASURE 0", kDone}},
      {"across midnight: the two seconds",
       chmon::SNR_MEASURE,
       {{chmon::SNR_MEASURE, 23, 59, 59}, {chmon::SNR_MEASURE, 0, 0, 1}},
       {"reset", "sleep 100", "record SNR_MEASURE 3", kPlaying, "sleep 790", kBlank, "sleep 790", "sleep 100",
        "record SNR_MEASURE 3", kDone}},
      {"records a recording left out, before the first record and between two: nothing to play",
       chmon::SNR_MEASURE,
       {{chmon::SNR_MEASURE, 10, 0, 0, "00:11:22:33:44:55", 3, 2},
        {chmon::SNR_MEASURE, 10, 0, 1, "00:11:22:33:44:55", 3, 40}},
       {"reset", "sleep 100", "record SNR_MEASURE 3", kPlaying, "sleep 790", "sleep 100", "record SNR_MEASURE 3",
        kDone}},
      {"clock set back an hour: no wait",
       chmon::SNR_MEASURE,
       {{chmon::SNR_MEASURE, 10, 0, 0}, {chmon::SNR_MEASURE, 9, 0, 0}},
       {"reset", "sleep 100", "record SNR_MEASURE 3", "sleep 100", "record SNR_MEASURE 3", kDone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlayToDone(c.viewer, c.records), c.expected);
  }
}

TEST(MeasPlayback, WaitSecondsBetweenTimesOfDay) {
  struct Case {
    long previous, current, wait;
  };
  const Case cases[] = {
      {36000, 36002, 2},         // 10:00:00 -> 10:00:02
      {36002, 36002, 0},         // same second
      {86399, 1, 2},             // 23:59:59 -> 00:00:01
      {86399, 0, 1},             // 23:59:59 -> 00:00:00
      {85000, 2199, 3599},       // just under an hour across midnight
      {84600, 0, 1800},          // 23:30:00 -> 00:00:00 is 30 minutes: waits
      {36000, 32400, 0},         // 10:00:00 -> 09:00:00: clock set back, no wait
      {36000, 35999, 0},         // set back one second
      {86400 - 3600, 0, 0},      // exactly an hour across midnight: not under an hour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vyra_view::PlaybackWaitSeconds(c.previous, c.current), c.wait)
        << c.previous << " -> " << c.current;
  }
}

TEST(MeasPlayback, LoopReplaysWithoutDoneUntilStopPlayback) {
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("loop.seq"), {{chmon::SNR_MEASURE, 10, 0, 0}, {chmon::SNR_MEASURE, 10, 0, 1}});
  Recorder rec;
  MeasPlayback playback(chmon::SNR_MEASURE, rec, &rec);
  playback.SetLoop(true);
  // Third pass: "Stop Playback" during its first pause.
  std::atomic<int> pauses{0};
  rec.onSleep = [&](unsigned ms, size_t) {
    if (ms == MeasPlayback::kPauseMs && ++pauses == 5) playback.StopPlayback();
  };
  playback.Start();
  playback.Queue(dir.file("loop.seq"));
  ASSERT_TRUE(rec.WaitFor(kDone));
  playback.RequestThreadStop();
  playback.Join();
  // Each pass starts again from the first record without a wait; the blink of the status text goes on
  // from where the pass before left it.
  const Log expected = {"reset",
                        "sleep 100", "record SNR_MEASURE 3", kPlaying, "sleep 790", "sleep 100", "record SNR_MEASURE 3",
                        "sleep 100", "record SNR_MEASURE 3", kBlank, "sleep 790", "sleep 100", "record SNR_MEASURE 3",
                        "sleep 100", "record SNR_MEASURE 3", kDone};
  EXPECT_EQ(rec.Log(), expected);
  EXPECT_TRUE(playback.GetLoop());  // the choice stays for the next file
}

TEST(MeasPlayback, LoopingFileWithNothingToShowEndsWithDone) {
  Recorder rec;
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("cfr.seq"), {{chmon::CFR_MODULE_MEASURE, 10, 0, 0}, {chmon::CFR_PHASE_MEASURE, 10, 0, 5}});
  MeasPlayback playback(chmon::SNR_MEASURE, rec, &rec);
  playback.SetLoop(true);
  playback.Start();
  playback.Queue(dir.file("cfr.seq"));
  ASSERT_TRUE(rec.WaitFor(kDone));
  playback.RequestThreadStop();
  playback.Join();
  EXPECT_EQ(rec.Log(), (Log{"reset", kDone}));
}

TEST(MeasPlayback, LoopingSnifferRecordsOfOneSecondPauseBetweenPasses) {
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("s.seq"), {{chmon::SNIFFER_MEASURE, 10, 0, 0, "", 0}});
  Recorder rec;
  MeasPlayback playback(chmon::SNIFFER_MEASURE, rec, &rec);
  playback.SetLoop(true);
  rec.onSleep = [&](unsigned, size_t n) {
    if (n == 2) playback.StopPlayback();
  };
  playback.Start();
  playback.Queue(dir.file("s.seq"));
  ASSERT_TRUE(rec.WaitFor(kDone));
  playback.RequestThreadStop();
  playback.Join();
  EXPECT_EQ(rec.Log(),
            (Log{"reset", "record SNIFFER_MEASURE 0", "sleep 100", "record SNIFFER_MEASURE 0", "sleep 100", kDone}));
}

TEST(MeasPlayback, FileQueuedWhileAnotherPlaysFollowsIt) {
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("a.seq"), {{chmon::SNR_MEASURE, 10, 0, 0, "aa", 2}, {chmon::SNR_MEASURE, 10, 0, 1, "aa", 2}});
  WriteSeq(dir.file("b.seq"), {{chmon::SNR_MEASURE, 11, 0, 0, "bb", 7}});
  Recorder rec;
  MeasPlayback playback(chmon::SNR_MEASURE, rec, &rec);
  // The second file is queued while the first waits between its records.
  std::mutex m;
  std::condition_variable cv;
  bool queued = false, waiting = false;
  rec.onSleep = [&](unsigned ms, size_t) {
    if (ms != MeasPlayback::kStepMs) return;
    std::unique_lock<std::mutex> lock(m);
    waiting = true;
    cv.notify_all();
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return queued; }));
  };
  playback.Start();
  playback.Queue(dir.file("a.seq"));
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return waiting; }));
  }
  playback.Queue(dir.file("b.seq"));
  {
    std::lock_guard<std::mutex> lock(m);
    queued = true;
  }
  cv.notify_all();
  ASSERT_TRUE(rec.WaitFor(kDone, 2));
  playback.RequestThreadStop();
  playback.Join();
  EXPECT_EQ(rec.Log(), (Log{"reset", "sleep 100", "record SNR_MEASURE 2", kPlaying, "sleep 790", "sleep 100",
                            "record SNR_MEASURE 2", kDone, "reset", "sleep 100", "record SNR_MEASURE 7", kDone}));
}

TEST(MeasPlayback, StopPlaybackWhileIdleDoesNotTouchTheNextFile) {
  Log log = [] {
    testsupport::ScratchDir dir;
    WriteSeq(dir.file("a.seq"), {{chmon::SNR_MEASURE, 10, 0, 0}, {chmon::SNR_MEASURE, 10, 0, 0}});
    Recorder rec;
    MeasPlayback playback(chmon::SNR_MEASURE, rec, &rec);
    playback.StopPlayback();
    playback.Start();
    playback.Queue(dir.file("a.seq"));
    EXPECT_TRUE(rec.WaitFor(kDone));
    return rec.Log();
  }();
  EXPECT_EQ(log, (Log{"reset", "sleep 100", "record SNR_MEASURE 3", "sleep 100", "record SNR_MEASURE 3", kDone}));
}

TEST(MeasPlayback, ThreadStopDuringAWaitEndsAtTheNextStep) {
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("a.seq"), {{chmon::SNR_MEASURE, 10, 0, 0}, {chmon::SNR_MEASURE, 10, 0, 9}});
  Recorder rec;
  auto playback = std::make_unique<MeasPlayback>(chmon::SNR_MEASURE, rec, &rec);
  MeasPlayback* raw = playback.get();
  // The first wait step holds until the viewer's destruction has asked the thread to end. The
  // playback thread keeps the object alive until it is joined, so it may look at it meanwhile.
  std::mutex m;
  std::condition_variable cv;
  bool waiting = false;
  rec.onSleep = [&](unsigned ms, size_t) {
    if (ms != MeasPlayback::kStepMs) return;
    {
      std::lock_guard<std::mutex> lock(m);
      waiting = true;
    }
    cv.notify_all();
    for (int i = 0; i < 6000 && !raw->ThreadStopRequested(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  playback->Start();
  playback->Queue(dir.file("a.seq"));
  {
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return waiting; }));
  }
  playback.reset();  // the viewer's destruction: asks the thread to end and waits for it
  EXPECT_EQ(rec.Log(), (Log{"reset", "sleep 100", "record SNR_MEASURE 3", kPlaying, "sleep 790"}));
}

TEST(MeasPlayback, UnreadableFilesReportAndEndWithoutLooping) {
  testsupport::ScratchDir dir;
  WriteSeq(dir.file("good.seq"), {{chmon::SNR_MEASURE, 10, 0, 0}});
  std::string goodThenBad = testsupport::ReadFile(dir.file("good.seq"));
  {
    FILE* f = std::fopen(dir.file("mixed.seq").c_str(), "w");
    std::fputs(goodThenBad.c_str(), f);
    std::fputs("type;SNR_MEASURE\nrx_gain;twelve\n", f);
    std::fclose(f);
  }
  Recorder rec;
  MeasPlayback playback(chmon::SNR_MEASURE, rec, &rec);
  playback.SetLoop(true);
  playback.Start();
  playback.Queue(dir.file("missing.seq"));
  playback.Queue(dir.file("mixed.seq"));
  ASSERT_TRUE(rec.WaitFor(kDone));
  playback.RequestThreadStop();
  playback.Join();
  Log log = rec.Log();
  ASSERT_EQ(log.size(), 7u);
  EXPECT_EQ(log[0], "reset");
  EXPECT_EQ(log[1], "error Could not load CSV file");  // and no "Done": the thread waits for the next file
  EXPECT_EQ(log[2], "reset");
  EXPECT_EQ(log[3], "sleep 100");
  EXPECT_EQ(log[4], "record SNR_MEASURE 3");
  EXPECT_EQ(log[5].rfind("error ", 0), 0u);
  EXPECT_EQ(log[6], kDone);
  EXPECT_FALSE(playback.GetLoop());  // a failing file is not looped
}

// The files keep no 60 Hz flag: replayed BLER records reach the viewer with the flag their number of
// averages gives (6 intervals: 60 Hz), whatever the record carried when it was written.
TEST(MeasPlayback, BlerRecordsTakeTheirMainsFromTheirAverages) {
  struct FlagRecorder : Recorder {
    void Post(const chmon::tS_MeasData& r) override {
      if (r.type == chmon::BLER_MEASURE) {
        std::lock_guard<std::mutex> lock(flagsMutex);
        flags.push_back(r.is60Hz);
      }
      Recorder::Post(r);
    }
    std::mutex flagsMutex;
    std::vector<int> flags;
  };
  testsupport::ScratchDir dir;
  FILE* f = std::fopen(dir.file("bler.seq").c_str(), "w");
  ASSERT_NE(f, nullptr);
  chmon::tS_MeasData sixty = statstest::BlerRecord(true, "00:11:22:33:44:55");
  sixty.is60Hz = 0;
  chmon::tS_MeasData fifty = statstest::BlerRecord(false, "00:11:22:33:44:55");
  fifty.is60Hz = 1;
  chmon::SaveMeasToCsvFile(f, sixty);
  chmon::SaveMeasToCsvFile(f, fifty);
  std::fclose(f);
  FlagRecorder rec;
  MeasPlayback playback(chmon::BLER_MEASURE, rec, &rec);
  playback.Start();
  playback.Queue(dir.file("bler.seq"));
  EXPECT_TRUE(rec.WaitFor(kDone));
  playback.RequestThreadStop();
  playback.Join();
  std::lock_guard<std::mutex> lock(rec.flagsMutex);
  EXPECT_EQ(rec.flags, (std::vector<int>{1, 0}));
}
