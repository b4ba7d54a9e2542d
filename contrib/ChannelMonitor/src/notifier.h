// The interface through which the channel-monitor core delivers measurement records and reports
// fatal errors (the engine and the application object implement it).
#pragma once

#include <cstdint>

#include "meas_data.h"

namespace chmon {

class INotifier {
 public:
  virtual ~INotifier() = default;
  // Called on the measurement handler's thread, once per record, in delivery order.
  virtual void ChannelMeasureRecv(const tS_MeasData& record) = 0;
  virtual void OnErrorFatal(const char* file, long line, const char* text) = 0;
  // Records the core could not decode in time (their indications found its queue full): `count`
  // records of the measurement that `name` names (a record without values, as MeasDecoder::RecordNames
  // gives it; with no auth_node when the measurement could not be named). Called on the measurement
  // handler's thread where they would have been delivered: after the records of the indication queued
  // just before theirs. Nothing by default.
  virtual void RecordsLost(const tS_MeasData& /*name*/, uint64_t /*count*/) {}
};

}  // namespace chmon
