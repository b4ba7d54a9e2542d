// The replay of a sequence file (".seq": measurement records one after another) in its recorded rhythm,
// on the playback thread of an offline viewer. It touches no window: records, status texts and message
// boxes leave through a sink that the viewer turns into events for the GUI thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "meas_data.h"

namespace vyra_view {

// Where the playback thread sends what it has for the viewer. Every call comes on the playback thread.
class IPlaybackSink {
 public:
  virtual ~IPlaybackSink() = default;
  // Before each file: the viewer forgets its minimum and maximum curves (under its own plot lock) and
  // posts any redraw that needs.
  virtual void ResetMinMax() = 0;
  // One record for the viewer, or a status record (band 1, the status text in MC).
  virtual void Post(const chmon::tS_MeasData& record) = 0;
  // The "Measure file is corrupted" message box with `text`; the thread does not wait for it.
  virtual void ShowFileCorrupted(const std::string& text) = 0;
};

// The pacing of the replay; tests put one in that returns at once and keeps a log.
class ISleeper {
 public:
  virtual ~ISleeper() = default;
  virtual void SleepMs(unsigned ms) = 0;
};

// Sleeps for real.
class RealSleeper : public ISleeper {
 public:
  void SleepMs(unsigned ms) override;
};

// A status record: band 1 and the text in MC.
chmon::tS_MeasData MakeStatusRecord(const std::string& text);
// True for a record that carries a status text rather than a measurement.
inline bool IsStatusRecord(const chmon::tS_MeasData& r) { return r.band == chmon::MX; }

// Status texts of the viewer during a replay.
extern const char* const kStatusPlaying;  // "Playing measurements sequence.."
extern const char* const kStatusDone;     // "Done"

// Seconds to wait between a record recorded at `previous` and one at `current` (seconds of the day):
// the difference; a record earlier in the day waits the difference plus one day when that is under an
// hour (recorded across midnight), else nothing (the clock was set back).
long PlaybackWaitSeconds(long previous, long current);

class MeasPlayback {
 public:
  static constexpr unsigned kStepMs = 790;   // one recorded second
  static constexpr unsigned kPauseMs = 100;  // before each record but a sniffer record

  // `type`: the viewer's measurement type; records of any other type are skipped. The sleeper, when
  // given, must outlive this object (a real one otherwise).
  MeasPlayback(chmon::ChannelMeasureType type, IPlaybackSink& sink, ISleeper* sleeper = nullptr);
  // Stops the thread (at its next step) and waits for it.
  ~MeasPlayback();
  MeasPlayback(const MeasPlayback&) = delete;
  MeasPlayback& operator=(const MeasPlayback&) = delete;

  // Starts the playback thread; std::system_error when it cannot be started.
  void Start();
  // The thread's body: plays the queued files until a stop is requested. Start() runs it; a viewer
  // that owns its thread itself may run it there instead.
  void Run();

  // Queues a file; it plays after those queued before it.
  void Queue(const std::string& path);
  // "Play sequence in loop": replays the file over and over (also for the file now playing).
  void SetLoop(bool loop) { m_loop.store(loop); }
  bool GetLoop() const { return m_loop.load(); }
  // "Stop Playback": ends the file now playing with "Done"; no effect on a file queued later.
  void StopPlayback() { m_stopPlayback.store(true); }
  // Asks the thread to end (at its wait, between two wait steps or before posting a record) without
  // waiting for it; Join() then waits.
  void RequestThreadStop();
  bool ThreadStopRequested() const { return m_stopThread.load(); }
  void Join();

 private:
  // Plays one file; false when the thread is to end.
  bool PlayFile(const std::string& path);

  const chmon::ChannelMeasureType m_type;
  IPlaybackSink& m_sink;
  RealSleeper m_realSleeper;
  ISleeper& m_sleeper;

  std::mutex m_queueMutex;
  std::condition_variable m_queueCond;
  std::deque<std::string> m_queue;       // under m_queueMutex
  std::atomic<bool> m_stopThread{false};  // written under m_queueMutex
  std::atomic<bool> m_stopPlayback{false};
  std::atomic<bool> m_loop{false};
  std::thread m_thread;
};

}  // namespace vyra_view
