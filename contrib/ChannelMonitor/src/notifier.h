// The interface through which the channel-monitor core delivers measurement records and reports
// fatal errors (the engine and the application object implement it).
#pragma once

#include "meas_data.h"

namespace chmon {

class INotifier {
 public:
  virtual ~INotifier() = default;
  // Called on the measurement handler's thread, once per record, in delivery order.
  virtual void ChannelMeasureRecv(const tS_MeasData& record) = 0;
  virtual void OnErrorFatal(const char* file, long line, const char* text) = 0;
};

}  // namespace chmon
