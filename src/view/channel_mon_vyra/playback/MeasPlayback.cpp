// The playback thread of an offline viewer: waits for queued sequence files and replays each one.
#include "MeasPlayback.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "ViewerFileRules.h"
#include "files/meas_csv_file.h"

namespace vyra_view {

const char* const kStatusPlaying = "Playing measurements sequence..";
const char* const kStatusDone = "Done";

namespace {
constexpr long kSecondsPerDay = 24 * 3600;
constexpr long kMidnightWindow = 3600;  // a backwards step shorter than this crossed midnight

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
}  // namespace

void RealSleeper::SleepMs(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

chmon::tS_MeasData MakeStatusRecord(const std::string& text) {
  chmon::tS_MeasData r;
  r.band = chmon::MX;
  r.MC = text;
  return r;
}

long PlaybackWaitSeconds(long previous, long current) {
  long d = current - previous;
  if (d >= 0) return d;
  d += kSecondsPerDay;
  return (d > 0 && d < kMidnightWindow) ? d : 0;
}

MeasPlayback::MeasPlayback(chmon::ChannelMeasureType type, IPlaybackSink& sink, ISleeper* sleeper)
    : m_type(type), m_sink(sink), m_sleeper(sleeper ? *sleeper : m_realSleeper) {}

MeasPlayback::~MeasPlayback() {
  RequestThreadStop();
  Join();
}

void MeasPlayback::Start() { m_thread = std::thread([this] { Run(); }); }

void MeasPlayback::Queue(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(path);
  }
  m_queueCond.notify_all();
}

void MeasPlayback::RequestThreadStop() {
  {
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_stopThread.store(true);
  }
  m_queueCond.notify_all();
}

void MeasPlayback::Join() {
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

void MeasPlayback::Run() {
  for (;;) {
    std::string path;
    {
      std::unique_lock<std::mutex> lock(m_queueMutex);
      m_queueCond.wait(lock, [this] { return !m_queue.empty() || m_stopThread.load(); });
      if (m_stopThread.load()) return;
      path = m_queue.front();
      m_queue.pop_front();
    }
    m_sink.ResetMinMax();
    m_stopPlayback.store(false);
    if (!PlayFile(path)) return;
  }
}

bool MeasPlayback::PlayFile(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
  if (!file) {
    m_sink.ShowFileCorrupted("Could not load CSV file");
    return true;
  }
  bool first = true;
  bool blink = true;
  bool postedThisPass = false;  // a looping file that shows nothing is not replayed for ever
  bool sleptThisPass = false;   // nor one that would flood the GUI thread without any pause
  long previous = 0;
  for (;;) {
    // Each record is read into a record of its own: the reader appends to the lists it is given.
    chmon::tS_MeasData record;
    long seconds = 0;
    bool end = false;
    std::string error;
    if (!chmon::readCSVFile(file.get(), record, seconds, end, error)) {
      m_sink.ShowFileCorrupted(error);
      m_loop.store(false);
      end = true;
    } else if (record.type == m_type) {
      long wait = first ? 0 : PlaybackWaitSeconds(previous, seconds);
      while (wait != 0 && !m_stopThread.load() && !m_stopPlayback.load()) {
        m_sink.Post(MakeStatusRecord(blink ? kStatusPlaying : ""));
        blink = !blink;
        m_sleeper.SleepMs(kStepMs);
        sleptThisPass = true;
        --wait;
      }
      if (m_stopThread.load()) return false;
      if (record.type != chmon::SNIFFER_MEASURE) {
        m_sleeper.SleepMs(kPauseMs);
        sleptThisPass = true;
      }
      SetFlagsOfFileRecord(record);
      m_sink.Post(record);
      previous = seconds;
      first = false;
      postedThisPass = true;
    }
    if (end) {
      if (m_loop.load() && postedThisPass) {
        // Sniffer records of one second, replayed in a loop, would otherwise never pause at all.
        if (!sleptThisPass) m_sleeper.SleepMs(kPauseMs);
        sleptThisPass = false;
        std::rewind(file.get());
        first = true;
        postedThisPass = false;
      } else {
        m_sink.Post(MakeStatusRecord(kStatusDone));
        return true;
      }
    }
    if (m_stopPlayback.load()) {
      m_sink.Post(MakeStatusRecord(kStatusDone));
      m_stopPlayback.store(false);
      return true;
    }
  }
}

}  // namespace vyra_view
