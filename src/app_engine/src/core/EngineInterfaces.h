// The interfaces through which discovery, the stations and the station database reach each other and
// the transactions manager. The station database implements MibManagerNotifInterface; the transactions
// manager implements IMibToTransactionsManagerAdapter.
#pragma once

#include <cstdint>
#include <functional>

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

// How the host's authentication (its announcement) is sent to a station not yet known to answer it.
struct tS_AnnounceAttempt {
  uint16_t tries = 0;      // 0: the message's own
  uint16_t timeoutMs = 0;  // each try's wait; 0: the message's own
  // Asked while a try waits, once it has waited leastMs: true ends the attempt unanswered, so that
  // the wire goes to whoever waits for it. Null: the tries run their course.
  std::function<bool()> giveWay;
  uint16_t leastMs = 0;
};

enum class tE_AnnounceOutcome {
  kAnswered,  // the station took the authentication
  kSilent,    // every try ran its time-out unanswered (or the station is gone)
  kGaveWay,   // left unanswered before its time-out, to give way
};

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
  // A node discovery had never seen before: reported as PLCStationHasBeenConnected, with a question
  // that tells whether more never-seen nodes wait to be reported behind it. The question may be asked
  // while the call runs, never after it returns.
  virtual void PLCNewStationHasBeenConnected(TSTovikNodeWrapper& node, const std::function<bool()>& othersWaiting) {
    (void)othersWaiting;
    PLCStationHasBeenConnected(node);
  }
  // The node went silent: reported as PLCStationHasBeenDisconnected, with the number of the connection
  // that ends (discovery numbers each connection of a node, 1 for its first). A station that answered
  // the engine after discovery found it silent is in a later connection already.
  virtual void PLCStationConnectionEnded(TSTovikNodeWrapper& node, uint64_t connection) {
    (void)connection;
    PLCStationHasBeenDisconnected(node);
  }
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
  // The same for discovery's report that the station's connection of that number ended (0: unknown).
  // False when the report is stale: the station answered a session opened to it after discovery found
  // it silent (so it is in a later connection), and it stays as it is, authenticated or not.
  virtual bool NodeConnectionEnded(Sta* station, uint64_t connection) {
    (void)connection;
    NodeDisconnected(station);
    return true;
  }
  // Opens a session to a newly discovered station with the factory login phrase and reads its
  // versioning information into it; then reopens the session of the authenticated station.
  virtual void getVersionInfoForANewNode(Sta* station) = 0;
  // The same with the authentication sent as the attempt says; whether the station answered it,
  // stayed silent (or is gone), or was left unanswered to give way.
  virtual tE_AnnounceOutcome IdentifyNewNode(Sta* station, const tS_AnnounceAttempt& attempt) {
    (void)attempt;
    getVersionInfoForANewNode(station);
    return tE_AnnounceOutcome::kAnswered;
  }
  // Whether the station answered the host's authentication after a try at it had ended: it answers,
  // only later than that try waited. Asking forgets it.
  virtual bool AnsweredLate(Sta* station) {
    (void)station;
    return false;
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
