// The interfaces through which discovery, the stations and the station database reach each other and
// the transactions manager. The station database implements MibManagerNotifInterface; the transactions
// manager implements IMibToTransactionsManagerAdapter.
#pragma once

#include <cstdint>

#include "core/EngineTypes.h"
#include "core/NID.h"
#include "core/TSTovikNodeWrapper.h"

struct tS_APCM_NW_STATS_Result;
struct tS_APCM_NW_INFO_Result;
struct tS_APFW_GET_DEBUG_Result;
struct tS_APSTA_INFO_Result;
struct tS_APCM_GET_NEWSTA_Result;

namespace engine_app {

class Sta;

// Node events of discovery. They are delivered one at a time and in the order discovery decided them,
// on a capture thread or on the discovery thread, without discovery's node lock held (so a slow
// handler, such as a new station's version query, never stalls the handling of other replies).
class MibManagerNotifInterface {
 public:
  virtual ~MibManagerNotifInterface() = default;
  virtual void PLCStationHasBeenConnected(TSTovikNodeWrapper& node) = 0;
  virtual void PLCStationDiscoveredIntfHasBeenUpdated(TSTovikNodeWrapper& node) = 0;
  virtual void PLCStationHasBeenDisconnected(TSTovikNodeWrapper& node) = 0;
  virtual void PLCStationHFIDHasBeenUpdated(TSTovikNodeWrapper& node) = 0;
  virtual void PLCStationMMVHasBeenUpdated(TSTovikNodeWrapper& node) = 0;
};

// What the station database and the stations ask of the transactions manager. Every query names the
// station it is about and returns false without touching the wire when the result pointer is null or
// that station is not the authenticated one; the check and the exchange happen in one hold of the
// transactions mutex, so the answer is always that station's.
class IMibToTransactionsManagerAdapter {
 public:
  virtual ~IMibToTransactionsManagerAdapter() = default;
  // The station went silent; when it is the authenticated one there is none any more.
  virtual void NodeDisconnected(Sta* station) = 0;
  // Opens a session to a newly discovered station with the factory login phrase and reads its
  // versioning information into it; then reopens the session of the authenticated station.
  virtual void getVersionInfoForANewNode(Sta* station) = 0;
  // The same with the authentication sent at most announceTries times (0: the message's own tries);
  // true when the station answered it, false when it stayed silent (or is gone).
  virtual bool IdentifyNewNode(Sta* station, uint16_t announceTries) {
    (void)announceTries;
    getVersionInfoForANewNode(station);
    return true;
  }
  // The authenticated station when it exists and is alive, else null.
  virtual Sta* GetAuthenticatedNode() = 0;
  // band: the band identifier byte of the request.
  virtual bool GetNetworkStats(Sta* station, const NID& nid, uint8_t band, tS_APCM_NW_STATS_Result* result) = 0;
  virtual bool GetNetworkInfo(Sta* station, uint8_t value, uint8_t band, tS_APCM_NW_INFO_Result* result) = 0;
  virtual bool GetDebugStatus(Sta* station, tS_APFW_GET_DEBUG_Result* result) = 0;
  virtual bool GetSTAVersioning(Sta* station, tS_APSTA_INFO_Result* result) = 0;
  virtual bool GetProdTestValue(Sta* station, tE_ProdTest& value) = 0;
  virtual bool GetNewSTA(Sta* station, tS_APCM_GET_NEWSTA_Result* result) = 0;
};

}  // namespace engine_app
