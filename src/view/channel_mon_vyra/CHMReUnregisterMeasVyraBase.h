// CHMReUnregisterMeasVyraBase: the registration and unregistration requests of one Vyra measurement,
// with the companion requests some types need, and the sniffer requests. Static operations on the
// authenticated adapter; results are the engine's codes (0 no authenticated station, 1 done, 2 failed).
#pragma once

#include <cstdint>
#include <string>

#include "interface/StaActionsTypes.h"
#include "meas_data.h"

class CHMReUnregisterMeasVyraBase {
 public:
  // The sniffer's fixed identifier and operation mode.
  static constexpr uint32_t kSnifferId = 111;
  static constexpr uint32_t kSnifferMode = 1;

  // The sniffer request for the host (HLE) that receives the reports: its MAC, ID 111, mode 1.
  static engine_app::tS_SnifferRequest SnifferRequest(const std::string& hostMac);

  static int RegisterSnifferMeasurement(const std::string& hostMac);
  static int UnregisterSnifferMeasurement(const std::string& hostMac);

  // The request of the type's firmware code, then for SNR those of SNR_FILT, SNR_VARIANCE and
  // SNR_ALTER, for PRCD that of PRCD_FILT, stopping at the first result other than 1. The result of
  // the last request sent.
  static int RegisterMeasurement(const std::string& remoteMac, chmon::ChannelMeasureType type, uint8_t intervalMask,
                                 uint16_t reportPeriodMs);
  // The same companions unregistered; the sniffer through its own request. Every request goes out
  // with band 0 whatever `band` says.
  static int UnregisterMeasurement(chmon::Band band, const std::string& remoteMac, chmon::ChannelMeasureType type);
};
