// The authenticated station's operations that the Vyra registrations use, behind an interface: the
// engine's station handler in the program, a scripted one in tests. Every call acts on whichever
// adapter is authenticated at that moment and returns the engine's code (0 no authenticated station,
// 1 done, 2 failed).
#pragma once

#include <cstdint>

#include "interface/StaActionsTypes.h"
#include "meas_data.h"

class IVyraStaActions {
 public:
  virtual ~IVyraStaActions() = default;
  virtual int GetMacAddress(uint8_t (&mac)[6]) = 0;
  virtual int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code,
                                         uint8_t intervalMask, uint16_t reportPeriodMs) = 0;
  virtual int UnregisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6],
                                       chmon::ChannelMeasureType kind) = 0;
  virtual int EnableSniffer(const engine_app::tS_SnifferRequest& request) = 0;
  virtual int DisableSniffer(const engine_app::tS_SnifferRequest& request) = 0;
};

// The operations in use: the running engine's (0 for everything while no engine runs), or the test's.
IVyraStaActions* VyraStaActions();
// Null restores the engine's; the object is not owned.
void SetVyraStaActionsForTesting(IVyraStaActions* actions);
