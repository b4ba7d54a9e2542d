// StaInfo: the read-only view of one station.
#include "interface/StaInfo.h"

#include <atomic>
#include <cstdio>
#include <list>
#include <new>

#include "core/MIBManager.h"
#include "core/Sta.h"
#include "core/transactions/TransactionsManager.h"
#include "interface/ErrorHandler.h"
#include "interface/StaInfoImpl.h"
#include "n3/apcm_brg_info.h"

namespace engine_app {

namespace {
// The counter is atomic so that the value NextEngineGeneration leaves is the one every thread
// reads. StaInfoImpl records it when a view is bound and compares it again on each Station() call.
std::atomic<uint64_t> g_engineGeneration{0};
}  // namespace

uint64_t EngineGeneration() { return g_engineGeneration.load(); }
// After this increment every view bound earlier has a recorded generation that no longer matches,
// so it reports no station.
void NextEngineGeneration() { ++g_engineGeneration; }

namespace {
// A null station gives a null impl, which leaves the StaInfo unbound. A failed allocation is
// reported through the error handler's fatalError.
std::unique_ptr<StaInfoImpl> MakeImpl(Sta* station) {
  if (!station) return nullptr;
  std::unique_ptr<StaInfoImpl> impl(new (std::nothrow) StaInfoImpl(station));
  if (!impl) ErrorHandler::GetInstance()->fatalError(__FILE__, __LINE__, "Memory allocation failed");
  return impl;
}
}  // namespace

StaInfo::StaInfo() = default;
StaInfo::StaInfo(Sta* station) : m_impl(MakeImpl(station)) {}
StaInfo::~StaInfo() = default;
// The copy binds to whatever station the other view reports now. Copying a view from an engine
// that is gone therefore gives an unbound copy, not the old pointer under the new generation.
StaInfo::StaInfo(const StaInfo& other) : m_impl(MakeImpl(other.Station())) {}

StaInfo& StaInfo::operator=(const StaInfo& other) {
  if (this != &other) m_impl = MakeImpl(other.Station());
  return *this;
}

// Every getter goes through here. Null, either because the view is unbound or because the engine
// generation moved on, makes each getter below return without touching its output.
Sta* StaInfo::Station() const { return m_impl ? m_impl->Station() : nullptr; }

bool StaInfo::IsValid() const { return Station() != nullptr; }

bool StaInfo::GetUserHFID(std::string& hfid) const {
  Sta* s = Station();
  return s && s->GetUserHFID(hfid);
}

void StaInfo::GetVersioningInfo(tS_VersioningInfo& info) const {
  if (Sta* s = Station()) s->GetVersioningInfo().GetVersioningInfoData(info);
}

void StaInfo::GetChipInfo(tS_ChipInfo& info) const {
  if (Sta* s = Station()) info = s->GetVersioningInfo().GetChipInfo();
}

void StaInfo::GetChipTemperature(uint8_t& degrees) const {
  if (Sta* s = Station()) degrees = static_cast<uint8_t>(s->GetTemperature());
}

void StaInfo::GetProdTestValue(tE_ProdTest& value) const {
  // Only the low byte is kept; a stored 0x1A05, for example, yields 0x05.
  if (Sta* s = Station()) value = static_cast<tE_ProdTest>(s->GetProdTestValue() & 0xFF);
}

void StaInfo::GetL2ConfigProtocolVersion(tE_L2ConfigProtocolVersion& version) const {
  if (Sta* s = Station()) version = s->GetMMV();
}

void StaInfo::GetTrackerInfo(tS_TrackerInfo& info) const {
  if (Sta* s = Station()) {
    info.status = s->GetTrackerStatus();
    info.exact_period = s->GetTrackerExactPeriod();
    info.measured_period = s->GetTrackerMeasuredPeriod();
  }
}

void StaInfo::GetVisibleStations(std::vector<tS_VisibleStation>& stations) const {
  Sta* s = Station();
  if (!s) return;
  // The station database of the running engine; none is made when the engine is gone.
  MIBManager* database = MIBManager::Existing();
  if (!database) return;
  // Both kinds are gathered into local lists first and then appended, so entries already in
  // `stations` stay in front of them.
  std::list<tS_VisibleStation> rates, newcomers;
  database->GetPHYRates(s, rates);
  database->GetNewSta(s, newcomers);
  stations.insert(stations.end(), rates.begin(), rates.end());
  stations.insert(stations.end(), newcomers.begin(), newcomers.end());
}

void StaInfo::GetBridgeTable(tS_BridgeTableEntry& entry) const {
  Sta* bound = Station();
  if (!bound) return;
  // The check that the bound station is the authenticated one and the exchange share one hold of the
  // transactions mutex.
  TransactionsManager* transactions = TransactionsManager::Existing();
  if (!transactions) return;
  // The lambda compares the authenticated station with the bound one by pointer. For any other
  // station it sends nothing and leaves the entry untouched.
  transactions->RunForAuthenticated(false, [&](Sta* authenticated) {
    if (authenticated != bound) return false;
    tS_APCM_BRG_INFO_Result r{};
    Exec_APCM_BRG_INFO(&r);
    // Only a confirm status changes the entry; any other status leaves valid, btei and macs as
    // they were.
    if (r.status == L2_RESULT_CNF) {
      if (r.cnf.bsf != 0) {
        entry.valid = true;
        entry.btei = r.cnf.btei;
        // The address list is walked through its next pointers. Each address becomes lowercase hex
        // with colons, for example bytes 0A 1B 2C 3D 4E 5F give "0a:1b:2c:3d:4e:5f"; 18 bytes fit
        // the 17 characters and the terminator.
        for (const tS_APCM_BRG_INFO_Mac* m = r.cnf.list; m; m = m->next) {
          char text[18];
          std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m->mac[0], m->mac[1], m->mac[2],
                        m->mac[3], m->mac[4], m->mac[5]);
          entry.macs.push_back(text);
        }
      } else {
        entry.valid = false;
      }
    }
    // This is called whatever the status, after the addresses have been copied into std::string
    // entries, so the entry holds only its own copies.
    Free_APCM_BRG_INFO_CNF(&r.cnf);
    return true;
  });
}

}  // namespace engine_app
