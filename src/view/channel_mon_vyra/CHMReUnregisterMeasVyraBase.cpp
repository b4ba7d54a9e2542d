// Registration and unregistration requests of the Vyra measurements.
#include "CHMReUnregisterMeasVyraBase.h"

#include <cstring>

#include "MeasHandlerVyra.h"
#include "VyraStaActions.h"
#include "utils/utils.h"

namespace {

// The engine's code for a request that went through; any other result ends the request sequence
// and is handed back to the caller unchanged.
constexpr int kDone = 1;

// The requests sent after a type's own: none for most types.
struct Companions {
  // Points at one of the static arrays below, or is null when `count` is 0, so the loops never
  // read through it for types without companions.
  const chmon::ChannelMeasureType* types;
  size_t count;
};

// Sent in this order after the SNR request itself; `CompanionsOf` must give the exact length of
// each array.
constexpr chmon::ChannelMeasureType kSnrCompanions[] = {chmon::SNR_FILT_MEASURE, chmon::SNR_VARIANCE_MEASURE,
                                                        chmon::SNR_ALTER_MEASURE};
constexpr chmon::ChannelMeasureType kPrcdCompanions[] = {chmon::PRCD_FILT_MEASURE};

Companions CompanionsOf(chmon::ChannelMeasureType type) {
  if (type == chmon::SNR_MEASURE) return {kSnrCompanions, 3};
  if (type == chmon::PRCD_MEASURE) return {kPrcdCompanions, 1};
  return {nullptr, 0};
}

// Zeroing first leaves every byte defined even where the conversion writes nothing.
void MacBytes(const std::string& text, uint8_t (&mac)[6]) {
  std::memset(mac, 0, sizeof mac);
  utils::ConvertMACAddress(text, mac);
}

}  // namespace

engine_app::tS_SnifferRequest CHMReUnregisterMeasVyraBase::SnifferRequest(const std::string& hostMac) {
  engine_app::tS_SnifferRequest request;
  uint8_t mac[6];
  MacBytes(hostMac, mac);
  std::memcpy(request.mac, mac, sizeof request.mac);
  request.value = kSnifferId;
  request.further = kSnifferMode;
  return request;
}

int CHMReUnregisterMeasVyraBase::RegisterSnifferMeasurement(const std::string& hostMac) {
  return VyraStaActions()->EnableSniffer(SnifferRequest(hostMac));
}

int CHMReUnregisterMeasVyraBase::UnregisterSnifferMeasurement(const std::string& hostMac) {
  return VyraStaActions()->DisableSniffer(SnifferRequest(hostMac));
}

// For SNR_MEASURE up to four requests go out: SNR, SNR_FILT, SNR_VARIANCE, SNR_ALTER. If SNR_FILT
// returns 2, the last two are not sent and 2 is returned. The requests already sent stay
// registered.
int CHMReUnregisterMeasVyraBase::RegisterMeasurement(const std::string& remoteMac, chmon::ChannelMeasureType type,
                                                     uint8_t intervalMask, uint16_t reportPeriodMs) {
  uint8_t mac[6];
  MacBytes(remoteMac, mac);
  IVyraStaActions* sta = VyraStaActions();
  int result = sta->RegisterChannelMeasureVyra(mac, MeasHandlerVyra::GetfwReqType(type), intervalMask, reportPeriodMs);
  if (result != kDone) return result;
  const Companions companions = CompanionsOf(type);
  for (size_t i = 0; i < companions.count; ++i) {
    result = sta->RegisterChannelMeasureVyra(mac, MeasHandlerVyra::GetfwReqType(companions.types[i]), intervalMask,
                                             reportPeriodMs);
    if (result != kDone) return result;
  }
  return result;
}

int CHMReUnregisterMeasVyraBase::UnregisterMeasurement(chmon::Band /*band*/, const std::string& remoteMac,
                                                       chmon::ChannelMeasureType type) {
  // For the sniffer, `remoteMac` is used as the host MAC of the sniffer request.
  if (type == chmon::SNIFFER_MEASURE) return UnregisterSnifferMeasurement(remoteMac);
  uint8_t mac[6];
  MacBytes(remoteMac, mac);
  IVyraStaActions* sta = VyraStaActions();
  // The request carries the firmware code in the place of the kind.
  auto kindOf = [](chmon::ChannelMeasureType t) {
    // The firmware code is cast into the kind's enum type because the unregister call takes a
    // kind.
    return static_cast<chmon::ChannelMeasureType>(MeasHandlerVyra::GetfwReqType(t));
  };
  // The band argument is ignored; each request, companions included, names HPAV.
  int result = sta->UnregisterChannelMeasure(chmon::HPAV, mac, kindOf(type));
  if (result != kDone) return result;
  const Companions companions = CompanionsOf(type);
  for (size_t i = 0; i < companions.count; ++i) {
    result = sta->UnregisterChannelMeasure(chmon::HPAV, mac, kindOf(companions.types[i]));
    if (result != kDone) return result;
  }
  return result;
}
