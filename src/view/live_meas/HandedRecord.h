// When the live record being handed on came. The main frame hands the live records on one at a time
// (LiveMeasQueue::Take), each dated when it came; while it hands one on, the windows that show it read
// that date here, so that they say when the record came, not when a device wait or a flood let the GUI
// thread get to it. GUI thread only.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace live_meas {

class HandedRecord {
 public:
  // `date` (LiveMeasQueue::Entry::date, "%H:%M:%S; %m/%d/%y") is the date of the record being handed on
  // for the life of this object.
  explicit HandedRecord(const std::string& date) : m_outer(Current()) { Current() = &date; }
  ~HandedRecord() { Current() = m_outer; }
  HandedRecord(const HandedRecord&) = delete;
  HandedRecord& operator=(const HandedRecord&) = delete;

  // When the record being handed on came, in local time; the time now when no live record is being
  // handed on (a record replayed from a file, a redraw) or its date does not read as one.
  static std::tm CameAt() {
    std::tm when{};
    if (Current() && Read(*Current(), when)) return when;
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &when);
    return when;
  }

  // The local time a record date names; false when the text is not one.
  static bool Read(const std::string& date, std::tm& when) {
    int hour = 0, minute = 0, second = 0, month = 0, day = 0, year = 0;
    if (std::sscanf(date.c_str(), "%d:%d:%d; %d/%d/%d", &hour, &minute, &second, &month, &day, &year) != 6)
      return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 || month < 1 ||
        month > 12 || day < 1 || day > 31 || year < 0 || year > 99)
      return false;
    when = std::tm{};
    when.tm_year = 100 + year;  // the dates write the year less 2000
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    return true;
  }

 private:
  static const std::string*& Current() {
    static const std::string* date = nullptr;
    return date;
  }
  const std::string* m_outer;
};

}  // namespace live_meas
