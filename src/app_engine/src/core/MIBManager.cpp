// MIBManager: node events, lookups and the refresh thread's life.
#include "core/MIBManager.h"

#include "core/transactions/TransactionsManager.h"

namespace engine_app {

MIBManager* MIBManager::s_instance = nullptr;

MIBManager* MIBManager::GetInstance() {
  if (!s_instance) s_instance = new MIBManager();
  return s_instance;
}

void MIBManager::Destroy() {
  delete s_instance;
  s_instance = nullptr;
}

MIBManager::~MIBManager() { UnsetTransactionsManager(); }

void MIBManager::Init(IMibToTransactionsManagerAdapter* transactions, EngineImplNotification* notification,
                      MibManagerThreadHandler::Sleeper sleeper) {
  std::call_once(m_initOnce, [&] {
    m_transactions = transactions;
    m_notification = notification;
    m_data.reset(new MibManagerDataHandler(transactions, this));
    m_dataView = m_data.get();
    if (auto* manager = dynamic_cast<TransactionsManager*>(transactions)) {
      manager->SetStationDatabase(this);
      m_wiredManager = manager;
    }
    std::lock_guard<std::mutex> g(m_threadLock);
    SilentStationQueue::Settings settings;
    settings.tries = kAnnounceTries;
    settings.firstLookMs = kFirstLookMs;
    settings.lookGrowth = kLookGrowth;
    settings.lastLookMs = kLastLookMs;
    settings.leastMs = kLeastLookMs;
    settings.lookQuiet = kSilentLookQuiet;
    settings.tryQuiet = kSilentRetryQuiet;
    m_silent = std::make_shared<SilentStationQueue>(
        [this](Sta* station, const tS_AnnounceAttempt& attempt) {
          IMibToTransactionsManagerAdapter* t = m_transactions.load();
          // Gone: nothing more to try.
          if (!t || !station->GetAliveStatus()) return tE_AnnounceOutcome::kAnswered;
          return t->IdentifyNewNode(station, attempt);
        },
        settings, [this](Sta* station) { LooksOver(station); },
        [this](Sta* station) {
          IMibToTransactionsManagerAdapter* t = m_transactions.load();
          return t && t->AnsweredLate(station);
        });
    m_thread.reset(new MibManagerThreadHandler(transactions, std::move(sleeper)));
    m_thread->Start();
  });
}

void MIBManager::UnsetTransactionsManager() {
  std::unique_ptr<MibManagerThreadHandler> thread;
  std::shared_ptr<SilentStationQueue> silent;
  {
    std::lock_guard<std::mutex> g(m_threadLock);
    thread = std::move(m_thread);
    silent = std::move(m_silent);
  }
  thread.reset();  // stop flag, then join (outside the lock: a pass may be reading it)
  if (silent) silent->Stop();
  if (TransactionsManager* manager = m_wiredManager.exchange(nullptr)) manager->SetStationDatabase(nullptr);
}

void MIBManager::Mute(const bool& on) {
  std::lock_guard<std::mutex> g(m_threadLock);
  if (m_thread) m_thread->Mute(on);
}

void MIBManager::Refresh() {
  bool running;
  {
    std::lock_guard<std::mutex> g(m_threadLock);
    running = m_thread != nullptr;
  }
  if (running) MibUpdater(m_transactions.load()).RunAll(m_callerPump.load());
}

MibManagerThreadHandler* MIBManager::RefreshThread() {
  std::lock_guard<std::mutex> g(m_threadLock);
  return m_thread.get();
}

void MIBManager::SetSilentRetryQuietForTesting(std::chrono::milliseconds quiet) {
  std::lock_guard<std::mutex> g(m_threadLock);
  if (m_silent) m_silent->SetQuiet(quiet);
}

size_t MIBManager::SilentStationsPending() {
  std::lock_guard<std::mutex> g(m_threadLock);
  return m_silent ? m_silent->Pending() : 0;
}

// Node events ------------------------------------------------------------------------------------

Sta* MIBManager::Known(const TSTovikNodeWrapper& node) const {
  MibManagerDataHandler* data = m_dataView.load();
  return data ? data->FindStation(MacAddr(node.MACBytes())) : nullptr;
}

void MIBManager::PLCStationHasBeenConnected(TSTovikNodeWrapper& node) { Connected(node, nullptr); }

void MIBManager::PLCNewStationHasBeenConnected(TSTovikNodeWrapper& node, const std::function<bool()>& othersWaiting) {
  Connected(node, &othersWaiting);
}

void MIBManager::Connected(TSTovikNodeWrapper& node, const std::function<bool()>* othersWaiting) {
  MibManagerDataHandler* data = m_dataView.load();
  if (!data) return;
  Sta* station = data->FindStation(MacAddr(node.MACBytes()));
  if (station) {
    station->Update(node);
    std::lock_guard<std::mutex> g(m_unreportedLock);
    m_unreported.erase(station);  // reported now
    // The return that discovery reports after a silence nobody was told of.
    if (m_staleGone.erase(station) != 0) return;
  } else {
    Sta* made = data->Factory().MakeNewSta(node);
    // A station behind discovery interface 2 or 3 that announced version 1 is not asked.
    const bool skip = (node.GetIntf() == 2 || node.GetIntf() == 3) && node.GetMMV() == L2_CONFIG_PROTOCOL_V1;
    IMibToTransactionsManagerAdapter* transactions = m_transactions.load();
    std::shared_ptr<SilentStationQueue> silent;
    {
      std::lock_guard<std::mutex> g(m_threadLock);
      silent = m_silent;
    }
    tE_AnnounceOutcome outcome = tE_AnnounceOutcome::kAnswered;
    if (!skip && transactions) {
      tS_AnnounceAttempt first;  // without the queue: the message's own tries
      if (silent) {
        // One try: a station silent to the authentication must not hold the next new station for the
        // message's whole five tries; it gets them later, in turn with the other silent ones. Nor for
        // one whole time-out while new stations wait behind it.
        first.tries = kFirstAnnounceTries;
        if (othersWaiting && *othersWaiting) {
          first.giveWay = *othersWaiting;
          first.leastMs = kLeastLookMs;
        }
        silent->FreshBegins();
      }
      outcome = transactions->IdentifyNewNode(made, first);
      if (silent) silent->FreshEnds();
    }
    station = data->InsertStation(made);
    if (station != made) {
      data->Factory().DestroySta(made);
      station->Update(node);
    } else if (silent && outcome == tE_AnnounceOutcome::kSilent) {
      silent->Add(made, SilentStationQueue::After::kFullTry);
    } else if (silent && outcome == tE_AnnounceOutcome::kGaveWay) {
      {
        std::lock_guard<std::mutex> g(m_unreportedLock);
        m_unreported.insert(made);
      }
      silent->Add(made, SilentStationQueue::After::kGivingWay);
      return;  // reported once its looks are over
    }
  }
  if (EngineImplNotification* n = m_notification.load()) n->OnStationConnected(station);
}

void MIBManager::LooksOver(Sta* station) {
  std::lock_guard<std::mutex> g(m_unreportedLock);
  if (m_unreported.erase(station) == 0) return;  // reported meanwhile, or gone unreported
  if (EngineImplNotification* n = m_notification.load()) n->OnStationConnected(station);
}

void MIBManager::PLCStationHasBeenDisconnected(TSTovikNodeWrapper& node) { PLCStationConnectionEnded(node, 0); }

void MIBManager::PLCStationConnectionEnded(TSTovikNodeWrapper& node, uint64_t connection) {
  Sta* station = Known(node);
  if (!station || !station->GetAliveStatus()) return;
  // The transactions manager decides first, in step with the logins: a station that answered one
  // after discovery found it silent is not gone (discovery reports its return next). Otherwise the
  // authenticated station is logged out before it is marked gone; a login that slips in between is
  // kept, and discovery reports that station back.
  IMibToTransactionsManagerAdapter* t = m_transactions.load();
  if (t && !t->NodeConnectionEnded(station, connection)) {
    std::lock_guard<std::mutex> g(m_unreportedLock);
    m_staleGone.insert(station);
    return;
  }
  bool reported;
  {
    // A station never reported connected is not reported gone either.
    std::lock_guard<std::mutex> g(m_unreportedLock);
    reported = m_unreported.erase(station) == 0;
  }
  station->PLCStationHasBeenDisconnected();
  if (!reported) return;
  if (EngineImplNotification* n = m_notification.load()) n->OnStationDisconnected(station);
}

void MIBManager::PLCStationDiscoveredIntfHasBeenUpdated(TSTovikNodeWrapper& node) {
  Sta* station = Known(node);
  if (!station) return;
  station->Update(node);
  if (EngineImplNotification* n = m_notification.load()) n->OnStationDiscoveredIfaceChanged(station);
}

void MIBManager::PLCStationHFIDHasBeenUpdated(TSTovikNodeWrapper& node) {
  if (Sta* station = Known(node)) station->Update(node);
}

void MIBManager::PLCStationMMVHasBeenUpdated(TSTovikNodeWrapper& node) {
  if (Sta* station = Known(node)) station->Update(node);
}

// Lookups ------------------------------------------------------------------------------------------

tS_DiscoveredNetwork* MIBManager::AddNetwork(const NID& nid, const std::string&, const st_AVLN* record) {
  MibManagerDataHandler* data = m_dataView.load();
  return data ? data->AddNetwork(nid, record) : nullptr;
}

void MIBManager::SetNetwork(const NID& nid, Sta* station) {
  if (station) station->SetNetwork(nid);
}

Sta* MIBManager::GetSTA(const MacAddr& mac) {
  MibManagerDataHandler* data = m_dataView.load();
  return data ? data->FindStation(mac) : nullptr;
}

tS_DiscoveredNetwork* MIBManager::GetNetwork(const NID& nid) {
  MibManagerDataHandler* data = m_dataView.load();
  return data ? data->FindNetwork(nid) : nullptr;
}

void MIBManager::GetStations(std::map<MacAddr, Sta*>& out) {
  out.clear();
  if (MibManagerDataHandler* data = m_dataView.load()) data->CopyStations(out);
}

void MIBManager::GetNetworks(std::map<NID, tS_DiscoveredNetwork*>& out) {
  out.clear();
  if (MibManagerDataHandler* data = m_dataView.load()) data->CopyNetworks(out);
}

void MIBManager::GetPHYRates(Sta* station, std::list<tS_VisibleStation>& out) {
  out.clear();
  if (!station) return;
  station->GetPHYRates(out);
  for (tS_VisibleStation& v : out) {
    Sta* known = GetSTA(MacAddr(v.mac));
    if (!known) continue;
    v.alive = known->GetAliveStatus();
    std::string hfid;
    v.hfid = known->GetUserHFID(hfid) ? hfid : std::string();
  }
}

void MIBManager::GetNewSta(Sta* station, std::list<tS_VisibleStation>& out) {
  out.clear();
  if (station) station->GetNewSta(out);
}

}  // namespace engine_app
