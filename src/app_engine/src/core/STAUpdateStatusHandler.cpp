// STAUpdateStatusHandler: one station's refresh steps.
#include "core/STAUpdateStatusHandler.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "core/MacAddr.h"
#include "core/STAVersionInfoHandler.h"
#include "core/Sta.h"
#include "core/transactions/MibManagerDataInterface.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apfw_get_debug.h"
#include "n3/apsta_info.h"

namespace engine_app {

namespace {

// Lower-case, colon-separated, 17 characters plus the terminator, which is the same text form that
// MacAddr builds from bytes.
std::string MacText(const uint8_t* mac) {
  char buf[18];
  std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return buf;
}

// Station roles of a network record that make the network the station's own (byte 9 of the record).
bool IsMemberRole(uint8_t role) { return role == 2 || role == 3 || role == 4; }

}  // namespace

STAUpdateStatusHandler::STAUpdateStatusHandler(IMibToTransactionsManagerAdapter* transactions,
                                               MibManagerDataInterface* database)
    : m_transactions(transactions), m_database(database) {}

// Follows the confirm's linked entries in order and makes one source-2 entry per listed station. A
// confirm with no entries gives an empty list.
std::list<tS_VisibleStation> STAUpdateStatusHandler::PHYRatesOf(const tS_APCM_NW_STATS_CNF& confirm) {
  std::list<tS_VisibleStation> rates;
  for (const tS_APCM_NW_STATS_Entry* e = confirm.list; e; e = e->next) {
    tS_VisibleStation v;
    v.mac = MacText(e->sta_mac);
    v.source = 2;
    // First block: the receive word; second block: the transmit word.
    v.first.rate = e->rx_rate;
    v.first.bits14_15 = e->rx_bits14_15;
    v.first.bits12_13 = e->rx_bits12_13;
    v.second.rate = e->tx_rate;
    v.second.bits14_15 = e->tx_bits14_15;
    v.second.bits12_13 = e->tx_bits12_13;
    rates.push_back(v);
  }
  return rates;
}

// Only entries whose byte3 is 1 are kept, as source 1. For example, entries with byte3 of 1, 0 and
// 1 give two stations.
std::list<tS_VisibleStation> STAUpdateStatusHandler::NewStationsOf(const tS_APCM_GET_NEWSTA_CNF& confirm) {
  std::list<tS_VisibleStation> stations;
  for (const tS_APCM_GET_NEWSTA_Entry* e = confirm.list; e; e = e->next) {
    if (e->byte3 != 1) continue;
    tS_VisibleStation v;
    v.mac = MacText(e->mac);
    v.source = 1;
    v.alive = true;  // its rate blocks carry no information
    stations.push_back(v);
  }
  return stations;
}

// Asks with both extra arguments 0. A failed query returns before anything changes. A confirm with
// no records clears the station's network.
void STAUpdateStatusHandler::UpdateNetworkInfo() {
  tS_APCM_NW_INFO_Result r{};
  if (!m_transactions || !m_transactions->GetNetworkInfo(Owner(), 0, 0, &r)) return;
  if (r.status == L2_RESULT_CNF) {
    if (r.cnf.count == 0) {
      ClearNetwork();
    } else {
      for (const st_AVLN* n = r.cnf.list; n; n = n->next) {
        // Byte 9 (the station's role) 2, 3 or 4 and byte 18 (the record's last byte) 0.
        if (!IsMemberRole(n->sta_role) || n->cco_tei != 0) continue;
        // Every qualifying record is added to the database, and each one in turn becomes the
        // station's network. For qualifying NIDs A then B, the station ends with B: A is set, then
        // B differs, so A is cleared and B is set.
        const NID nid(n->nid);
        if (m_database) m_database->AddNetwork(nid, std::string(), n);
        NID current;
        if (GetNID(current)) {
          if (current == nid) continue;
          ClearNetwork();
        }
        SetNetwork(nid);
      }
    }
  }
  // Reached for every answered query, whatever its status.
  Free_APCM_NW_INFO_CNF(&r.cnf);
}

void STAUpdateStatusHandler::UpdateNetworkStats(bool& linkDown) {
  NID nid;
  // Needs a network that UpdateNetworkInfo has already set. Without one, nothing is asked and
  // `linkDown` is left untouched.
  if (!GetNID(nid)) return;
  tS_APCM_NW_STATS_Result r{};
  const bool ran = m_transactions && m_transactions->GetNetworkStats(Owner(), nid, 0, &r);
  // A failed query and an unanswered one both count as a link loss, which makes MibUpdater end the
  // pass.
  if (!ran || r.status == L2_RESULT_NO_ANSWER) {
    linkDown = true;
  } else if (r.status == L2_RESULT_CNF) {
    SetNetwork(nid);
    std::list<tS_VisibleStation> rates = PHYRatesOf(r.cnf);
    std::set<MacAddr> listed;
    // Built from the same entries as the rate list, so both describe the same stations.
    for (const tS_APCM_NW_STATS_Entry* e = r.cnf.list; e; e = e->next) listed.insert(MacAddr(e->sta_mac));
    SetPHYRates(std::move(rates));
    if (m_database) {
      std::map<MacAddr, Sta*> stations;
      m_database->GetStations(stations);
      // Marks each alive database station that the confirm lists as a member of this network.
      // Stations that are not listed keep whatever network they had.
      for (const auto& s : stations)
        if (s.second && s.second->GetAliveStatus() && listed.count(s.first)) m_database->SetNetwork(nid, s.second);
    }
  }
  Free_APCM_NW_STATS_CNF(&r.cnf);
}

void STAUpdateStatusHandler::FilterTemperature(int degrees) {
  std::lock_guard<std::mutex> g(m_filterLock);
  const int stored = GetTemperature();
  // A stored -128 skips the filter, so that reading is always stored. Example: stored 30, then
  // readings 90, 95, 92. The first two are ignored (the count reaches 1, then 2). 92 is stored
  // because the count has reached kMaxIgnoredJumps, and the count resets to 0.
  if (stored != -128 && m_ignoredJumps < kMaxIgnoredJumps && std::abs(degrees - stored) >= kTemperatureJump) {
    ++m_ignoredJumps;
    return;
  }
  m_ignoredJumps = 0;
  SetTemperature(degrees);
}

void STAUpdateStatusHandler::UpdateDebugStatus() {
  tS_APFW_GET_DEBUG_Result r{};
  if (m_transactions && m_transactions->GetDebugStatus(Owner(), &r) && r.status == L2_RESULT_CNF && r.cnf.length > 0 &&
      r.cnf.data) {
    const uint8_t* d = r.cnf.data;
    // Byte 0 is read as signed, so 0xF6 gives -10 degrees.
    FilterTemperature(static_cast<int8_t>(d[0]));
    // The tracker fields are taken only from a block that holds them all.
    if (r.cnf.length >= 12) {
      // Little-endian; bytes 10 27 00 00 give 10000. The top byte is widened to uint32_t before
      // the 24-bit shift, since an int shift of a byte of 0x80 or more would overflow.
      const uint32_t measured = d[4] | (d[5] << 8) | (d[6] << 16) | (static_cast<uint32_t>(d[7]) << 24);
      const uint32_t exact = d[8] | (d[9] << 8) | (d[10] << 16) | (static_cast<uint32_t>(d[11]) << 24);
      // The argument order is byte 3, then the exact word (bytes 8 to 11), then the measured word
      // (bytes 4 to 7).
      SetTracker(d[3], exact, measured);
    }
  }
  Free_APFW_GET_DEBUG_CNF(&r.cnf);
}

void STAUpdateStatusHandler::UpdateProdTest() {
  // The stored value changes only when a read is due and the query succeeds.
  if (!ProdTestNeedsRead() || !m_transactions) return;
  tE_ProdTest value = 0;
  if (m_transactions->GetProdTestValue(Owner(), value)) SetProdTestValue(value);
}

void STAUpdateStatusHandler::UpdateSTAVersioning(STAVersionInfoHandler* versioning) {
  // Without a versioning handler nothing is asked.
  if (!versioning || !m_transactions) return;
  tS_APSTA_INFO_Result r{};
  if (m_transactions->GetSTAVersioning(Owner(), &r) && r.status == L2_RESULT_CNF) versioning->SetVersioningInfo(r.cnf);
  Free_APSTA_INFO_CNF(&r.cnf);
}

void STAUpdateStatusHandler::UpdateGetNewSta() {
  tS_APCM_GET_NEWSTA_Result r{};
  if (!m_transactions || !m_transactions->GetNewSTA(Owner(), &r)) return;
  // An answer other than a confirm stores an empty list, which replaces the earlier new stations.
  // A failed query leaves them as they were.
  SetNewSta(r.status == L2_RESULT_CNF ? NewStationsOf(r.cnf) : std::list<tS_VisibleStation>());
  Free_APCM_GET_NEWSTA_CNF(&r.cnf);
}

}  // namespace engine_app
