// Test equipment of the playback tests: sequence files written by the core's own writer at chosen
// times of day, and a sink and sleeper that log what the playback thread does, in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MeasPlayback.h"
#include "files/meas_csv_file.h"
#include "files/meas_file_common.h"

namespace playback_test {

struct SeqRecord {
  chmon::ChannelMeasureType type;
  int hour, minute, second;
  std::string mc = "00:11:22:33:44:55";
  int points = 3;
  uint64_t missingBefore = 0;  // the recording left this many records out just before this one
};

inline chmon::tS_MeasData MakeRecord(const SeqRecord& s) {
  chmon::tS_MeasData r;
  r.type = s.type;
  r.family = chmon::kFamilyVyra;
  r.chip_id = chmon::kChipHVTK7A;
  r.MC = s.mc;
  r.auth_node = "00:aa:bb:cc:dd:ee";
  for (int i = 0; i < s.points; ++i) r.values.push_back({chmon::CarrierIndexToMHz(i), 10.0 + i});
  return r;
}

// Writes the records one after another, each stamped with its time of day.
inline void WriteSeq(const std::string& path, const std::vector<SeqRecord>& records) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  for (const SeqRecord& s : records) {
    std::tm when{};
    when.tm_year = 121;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = s.hour;
    when.tm_min = s.minute;
    when.tm_sec = s.second;
    chmon::measfile::SetFixedTimeForTesting(&when);
    if (s.missingBefore) chmon::SaveMissingRecordsToCsvFile(f, s.missingBefore);
    chmon::SaveMeasToCsvFile(f, MakeRecord(s));
  }
  chmon::measfile::SetFixedTimeForTesting(nullptr);
  std::fclose(f);
}

// Logs, in the order they happen: "reset", "sleep <ms>", "status <text>", "record <type> <points>",
// "error <text>".
class Recorder : public vyra_view::IPlaybackSink, public vyra_view::ISleeper {
 public:
  // Called on the playback thread with each sleep (its length and the number of sleeps so far).
  std::function<void(unsigned ms, size_t count)> onSleep;

  void ResetMinMax() override { Add("reset"); }
  void Post(const chmon::tS_MeasData& r) override {
    if (vyra_view::IsStatusRecord(r))
      Add("status " + r.MC);
    else
      Add("record " + chmon::ChannelMeasureTypeName(r.type) + " " + std::to_string(r.values.size()));
  }
  void ShowFileCorrupted(const std::string& text) override { Add("error " + text); }
  void SleepMs(unsigned ms) override {
    size_t n;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      n = ++m_sleeps;
    }
    Add("sleep " + std::to_string(ms));
    if (onSleep) onSleep(ms, n);
  }

  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
  }
  size_t Count(const std::string& entry) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const auto& e : m_log) n += e == entry;
    return n;
  }
  // Waits until `entry` was logged `times` times (false after a generous bound).
  bool WaitFor(const std::string& entry, size_t times = 1) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cond.wait_for(lock, std::chrono::seconds(60), [&] {
      size_t n = 0;
      for (const auto& e : m_log) n += e == entry;
      return n >= times;
    });
  }

 private:
  void Add(const std::string& entry) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_log.push_back(entry);
    }
    m_cond.notify_all();
  }
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::vector<std::string> m_log;
  size_t m_sleeps = 0;
};

}  // namespace playback_test
