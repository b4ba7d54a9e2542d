// MIBManager: the station database. Discovery's node events become stations (a new station's
// versions are read at once; one that stays silent to the host's authentication, or gives way to the
// new stations discovered behind it, gets its further tries behind the stations that answer, and one
// that gave way is reported connected once its quick looks are over) and connection events for the
// engine front end; the refresh thread keeps the authenticated station's versions, network, PHY
// rates, debug status, production-test value and new stations up to date every 5 seconds.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "core/EngineImplNotification.h"
#include "core/EngineInterfaces.h"
#include "core/MibManagerDataHandler.h"
#include "core/MibManagerThreadHandler.h"
#include "core/SilentStationQueue.h"
#include "core/transactions/MibManagerDataInterface.h"

namespace engine_app {

class TransactionsManager;

class MIBManager : public MibManagerNotifInterface, public MibManagerDataInterface {
 public:
  static MIBManager* GetInstance();
  // The instance, or null; never creates one.
  static MIBManager* Existing() { return s_instance; }
  static void Destroy();

  MIBManager() = default;
  ~MIBManager() override;
  MIBManager(const MIBManager&) = delete;
  MIBManager& operator=(const MIBManager&) = delete;

  // Keeps both, creates the data holder and the refresh thread and starts it. When the transactions
  // adapter is the transactions manager, its sessions look stations up here from now on. `sleeper`
  // replaces the refresh thread's 5-second wait (tests). Only the first call has an effect.
  void Init(IMibToTransactionsManagerAdapter* transactions, EngineImplNotification* notification,
            MibManagerThreadHandler::Sleeper sleeper = nullptr);
  // Stops and deletes the refresh thread and unhooks the transactions manager's station lookups
  // (the engine calls it first at shutdown).
  void UnsetTransactionsManager();
  void Mute(const bool& on);
  // One refresh pass on the caller's thread (after a successful login); the caller pump runs between
  // its steps.
  void Refresh();
  void SetCallerPump(void (*pump)()) { m_callerPump = pump; }

  // Node events of discovery.
  void PLCStationHasBeenConnected(TSTovikNodeWrapper& node) override;
  void PLCNewStationHasBeenConnected(TSTovikNodeWrapper& node, const std::function<bool()>& othersWaiting) override;
  void PLCStationDiscoveredIntfHasBeenUpdated(TSTovikNodeWrapper& node) override;
  void PLCStationHasBeenDisconnected(TSTovikNodeWrapper& node) override;
  // A report that names a connection the station has left behind (it answered a session opened to it
  // after discovery found it silent) changes nothing and is not passed on; nor is the connection that
  // follows it.
  void PLCStationConnectionEnded(TSTovikNodeWrapper& node, uint64_t connection) override;
  void PLCStationHFIDHasBeenUpdated(TSTovikNodeWrapper& node) override;
  void PLCStationMMVHasBeenUpdated(TSTovikNodeWrapper& node) override;

  // Lookups and copies (null and empty before Init).
  tS_DiscoveredNetwork* AddNetwork(const NID& nid, const std::string& text, const st_AVLN* record) override;
  void SetNetwork(const NID& nid, Sta* station) override;
  Sta* GetSTA(const MacAddr& mac) override;
  tS_DiscoveredNetwork* GetNetwork(const NID& nid) override;
  void GetStations(std::map<MacAddr, Sta*>& out) override;
  void GetNetworks(std::map<NID, tS_DiscoveredNetwork*>& out) override;

  // The station's PHY-rate list; an entry naming a known station takes that station's alive flag
  // and HFID.
  void GetPHYRates(Sta* station, std::list<tS_VisibleStation>& out);
  void GetNewSta(Sta* station, std::list<tS_VisibleStation>& out);

  // For tests and diagnostics: the refresh thread (null before Init and after Unset).
  MibManagerThreadHandler* RefreshThread();
  // For tests: new stations still waiting for another try at their identification.
  size_t SilentStationsPending();
  // Tests: the quiet time before the silent stations' looks and retries alike (kSilentLookQuiet and
  // kSilentRetryQuiet unless set).
  void SetSilentRetryQuietForTesting(std::chrono::milliseconds quiet);

  // A new station's authentication is sent once at first. While more new stations wait behind it,
  // that try gives way to them once it has waited kLeastLookMs: an adapter of the local segment
  // answers well within it. A station silent to its first try gets the rest of the message's five
  // tries one at a time, after the quiet time since the last new station; one whose first try gave
  // way first gets looks of 4, 16 and 64 ms (stations further away answer within one of them), then
  // all five tries. Every try of a silent station gives way to a new station after kLeastLookMs.
  static constexpr uint16_t kFirstAnnounceTries = 1;
  static constexpr unsigned kAnnounceTries = 5;
  static constexpr uint16_t kLeastLookMs = 2;
  static constexpr uint16_t kFirstLookMs = 4;
  static constexpr unsigned kLookGrowth = 4;
  static constexpr uint16_t kLastLookMs = 64;
  static constexpr std::chrono::milliseconds kSilentLookQuiet{5};
  static constexpr std::chrono::milliseconds kSilentRetryQuiet{250};

 private:
  Sta* Known(const TSTovikNodeWrapper& node) const;
  // A connection; othersWaiting (null for a station that is not new to discovery, or when nothing
  // tells) asks whether new stations wait behind this one.
  void Connected(TSTovikNodeWrapper& node, const std::function<bool()>* othersWaiting);
  // A new station that gave way is reported connected once its looks are over, so that a station
  // that answers a look is reported with its versions read, as every other new station is.
  void LooksOver(Sta* station);

  static MIBManager* s_instance;

  std::once_flag m_initOnce;
  std::atomic<IMibToTransactionsManagerAdapter*> m_transactions{nullptr};
  std::atomic<EngineImplNotification*> m_notification{nullptr};
  std::atomic<TransactionsManager*> m_wiredManager{nullptr};
  std::unique_ptr<MibManagerDataHandler> m_data;  // set once by Init, before any event
  std::atomic<MibManagerDataHandler*> m_dataView{nullptr};
  std::mutex m_threadLock;  // the refresh thread's pointer
  std::unique_ptr<MibManagerThreadHandler> m_thread;
  std::atomic<void (*)()> m_callerPump{nullptr};
  std::shared_ptr<SilentStationQueue> m_silent;  // under m_threadLock; null before Init and after Unset
  // New stations that gave way and are not reported connected yet. Held while such a station's
  // connection or disconnection is reported, so that the two never cross.
  std::mutex m_unreportedLock;
  std::set<Sta*> m_unreported;
  // Stations whose stale silence report was dropped: their next connection is not reported either
  // (under m_unreportedLock).
  std::set<Sta*> m_staleGone;
};

}  // namespace engine_app
