// The clock the record files date their records with, held at a time of day of 5 March 2021 for the
// life of the object, so that a test sees which date each record was given.
#pragma once

#include <ctime>

#include "files/meas_file_common.h"

namespace chmon_test {

class FixedFileClock {
 public:
  FixedFileClock() = default;
  FixedFileClock(const FixedFileClock&) = delete;
  FixedFileClock& operator=(const FixedFileClock&) = delete;
  ~FixedFileClock() { chmon::measfile::SetFixedTimeForTesting(nullptr); }

  // From now on the records are dated 10:00:<second> (or the time given), 03/05/21.
  void At(int second, int minute = 0, int hour = 10) {
    std::tm when{};
    when.tm_year = 121;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    chmon::measfile::SetFixedTimeForTesting(&when);
  }
};

}  // namespace chmon_test
