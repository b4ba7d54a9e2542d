// Decoder of sniffer reports (Vyra firmware code 15): counts the start-of-frame delimiters that the
// adapter overheard and their frame lengths, separately for ROBO and non-ROBO tone maps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>

#include "meas_data.h"
#include "payload_reader.h"

namespace chmon {

class MessageProcessorSniffer {
 public:
  static constexpr size_t kLengthField = 10;  // message length: payload size - 12
  static constexpr size_t kEntryCount = 12;
  static constexpr size_t kFirstEntry = 13;
  static constexpr uint8_t kFcTypeNotCounted = 0x7B;

  // The clock that stamps SecRecv; tests replace it.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };

  // Fills record from one sniffer payload; false (record unusable) when the message length does not
  // match the payload or an entry kind is invalid.
  bool ProcessMessage(const PayloadReader& payload, tS_MeasData& record) const;
  // Whether ProcessMessage takes the payload (its length matches, every entry kind is valid).
  static bool Whole(const PayloadReader& payload);

 private:
  static void ProcessFc(const uint8_t* fc, bool long_form, tS_SnifferData& counters);
  static void DataReceived(uint32_t length, uint32_t tmi, tS_SnifferData& counters);
  // Counts the entries of a report; false when the report is not usable.
  static bool Count(const PayloadReader& payload, tS_SnifferData& counters);
};

}  // namespace chmon
