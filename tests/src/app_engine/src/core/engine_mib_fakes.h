// Test equipment of the station database tests: a transactions adapter that answers the refresh
// queries from scripted confirm bytes (parsed by the library's own parsers), a recording engine
// notification, node records and an injected clock for the refresh thread.
#pragma once

#include <algorithm>
#include <iterator>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/EngineImplNotification.h"
#include "core/EngineInterfaces.h"
#include "core/MibManagerThreadHandler.h"
#include "core/Sta.h"
#include "core/TSTovikNodeWrapper.h"
#include "main.h"
#include "n3/apcm_get_newsta.h"
#include "n3/apcm_nw_info.h"
#include "n3/apcm_nw_stats.h"
#include "n3/apfw_get_debug.h"
#include "n3/apsta_info.h"
#include "support/n3msg/confirm_describe.h"

namespace enginetest {

using Bytes = std::vector<uint8_t>;

// One scripted answer: none (status 0), or a confirm payload of the query's confirm type.
struct Scripted {
  bool answered = true;
  Bytes payload;
};

// Answers the station database's queries like the transactions manager would, from scripts.
class FakeTransactions : public engine_app::IMibToTransactionsManagerAdapter {
 public:
  enum Query { kVersions, kNwInfo, kNwStats, kDebug, kProdTest, kNewSta, kQueryCount };

  // Take refuses every counted query unless the asking station is this one and it is alive;
  // NodeDisconnected clears it again.
  void SetAuthenticated(engine_app::Sta* s) {
    std::lock_guard<std::mutex> g(m_lock);
    m_auth = s;
  }
  // The answer every later query of that kind gets.
  void Answer(Query q, Scripted s) {
    std::lock_guard<std::mutex> g(m_lock);
    m_answers[q] = std::move(s);
  }
  // Runs before a query is answered (the answer still goes only to the station authenticated then).
  void BeforeAnswer(std::function<void(Query)> hook) {
    std::lock_guard<std::mutex> g(m_lock);
    m_beforeAnswer = std::move(hook);
  }
  // GetProdTestValue reports these two values directly, so the payload of the kProdTest script is
  // never parsed; its script only lets the query be counted and ordered.
  void SetProdTest(bool ok, uint8_t value) {
    std::lock_guard<std::mutex> g(m_lock);
    m_prodOk = ok;
    m_prodValue = value;
  }
  unsigned Count(Query q) const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_counts[q];
  }
  std::vector<Query> Order() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_order;
  }
  // Only the counters and the order are reset: scripted answers, version queries, disconnections
  // and the last NID stay.
  void ClearCounts() {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& c : m_counts) c = 0;
    m_order.clear();
  }
  std::vector<engine_app::Sta*> VersionQueries() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_versionQueries;
  }
  std::vector<engine_app::Sta*> Disconnected() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_disconnected;
  }
  Bytes LastNwStatsNid() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_lastNid;
  }

  // Clearing m_auth when that station goes makes every later counted query for it return false
  // until SetAuthenticated is called again.
  void NodeDisconnected(engine_app::Sta* s) override {
    std::lock_guard<std::mutex> g(m_lock);
    m_disconnected.push_back(s);
    if (m_auth == s) m_auth = nullptr;
  }
  // This query does not pass through Take: it is answered for any station, authenticated or not,
  // and is not counted in Count or Order, only listed in VersionQueries. The answer is copied
  // under the lock and parsed outside it, and only a parse with status 1 updates the station.
  void getVersionInfoForANewNode(engine_app::Sta* s) override {
    Scripted a;
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_versionQueries.push_back(s);
      a = m_answers[kVersions];
    }
    tS_APSTA_INFO_Result r{};
    Parse_APSTA_INFO_CNF(a.answered, n3msg::Confirm(0xA04D, a.payload, 1), 1, &r);
    if (r.status == 1) s->UpdateApstaInfo(r.cnf);
    Free_APSTA_INFO_CNF(&r.cnf);
  }
  // A station that is set but no longer alive reads as no authenticated node, which is the same
  // test Take makes first.
  engine_app::Sta* GetAuthenticatedNode() override {
    std::lock_guard<std::mutex> g(m_lock);
    return m_auth && m_auth->GetAliveStatus() ? m_auth : nullptr;
  }
  // The third argument is ignored. The NID is captured into a 7-byte buffer for LastNwStatsNid
  // only after Take grants the query, and true is returned whatever the parser makes of the
  // payload.
  bool GetNetworkStats(engine_app::Sta* s, const engine_app::NID& nid, uint8_t, tS_APCM_NW_STATS_Result* r) override {
    Scripted a;
    if (!Take(kNwStats, s, &a)) return false;
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_lastNid.assign(7, 0);
      nid.GetBufValue(m_lastNid.data());
    }
    Parse_APCM_NW_STATS_CNF(a.answered, n3msg::Confirm(0xA02D, a.payload, 1), 1, r);
    return true;
  }
  bool GetNetworkInfo(engine_app::Sta* s, uint8_t, uint8_t, tS_APCM_NW_INFO_Result* r) override {
    Scripted a;
    if (!Take(kNwInfo, s, &a)) return false;
    Parse_APCM_NW_INFO_CNF(a.answered, n3msg::Confirm(0xA029, a.payload, 1), 1, r);
    return true;
  }
  bool GetDebugStatus(engine_app::Sta* s, tS_APFW_GET_DEBUG_Result* r) override {
    Scripted a;
    if (!Take(kDebug, s, &a)) return false;
    Parse_APFW_GET_DEBUG_CNF(a.answered, n3msg::Confirm(0xA061, a.payload, 1), 1, r);
    // Unlike the other queries, the result follows the parsed status, so an unanswered script
    // (answered false) makes this return false.
    return r->status == 1;
  }
  bool GetSTAVersioning(engine_app::Sta* s, tS_APSTA_INFO_Result* r) override {
    Scripted a;
    if (!Take(kVersions, s, &a)) return false;
    Parse_APSTA_INFO_CNF(a.answered, n3msg::Confirm(0xA04D, a.payload, 1), 1, r);
    return true;
  }
  bool GetProdTestValue(engine_app::Sta* s, engine_app::tE_ProdTest& v) override {
    Scripted a;
    if (!Take(kProdTest, s, &a)) return false;
    std::lock_guard<std::mutex> g(m_lock);
    v = m_prodValue;
    return m_prodOk;
  }
  bool GetNewSTA(engine_app::Sta* s, tS_APCM_GET_NEWSTA_Result* r) override {
    Scripted a;
    if (!Take(kNewSta, s, &a)) return false;
    Parse_APCM_GET_NEWSTA_CNF(a.answered, n3msg::Confirm(0xA015, a.payload, 1), 1, r);
    return true;
  }

 private:
  // Like the transactions manager: a query is answered only for the authenticated station.
  bool Take(Query q, engine_app::Sta* asking, Scripted* out) {
    // The hook is copied and run with the lock released, so it may call SetAuthenticated, Answer
    // or other members without deadlocking. Afterwards the station is checked again, though not
    // its alive status, and a query taken away by the hook is neither counted nor answered.
    std::unique_lock<std::mutex> g(m_lock);
    if (!m_auth || !m_auth->GetAliveStatus() || asking != m_auth) return false;
    if (m_beforeAnswer) {
      auto hook = m_beforeAnswer;
      g.unlock();
      hook(q);
      g.lock();
      if (!m_auth || asking != m_auth) return false;
    }
    ++m_counts[q];
    m_order.push_back(q);
    *out = m_answers[q];
    return true;
  }

  // Mutable so that the const getters can lock it; each public member takes it.
  mutable std::mutex m_lock;
  std::function<void(Query)> m_beforeAnswer;
  engine_app::Sta* m_auth = nullptr;
  std::map<Query, Scripted> m_answers;
  // Indexed by Query, so kQueryCount must stay the last enumerator.
  unsigned m_counts[kQueryCount] = {};
  std::vector<Query> m_order;
  std::vector<engine_app::Sta*> m_versionQueries, m_disconnected;
  Bytes m_lastNid;
  bool m_prodOk = true;
  uint8_t m_prodValue = 0;
};

// Records each callback as a kind and a station in call order, under its own lock; channel
// measurements are dropped, and network and fatal events carry no station.
class RecordingNotification : public engine_app::EngineImplNotification {
 public:
  struct Event {
    std::string kind;
    engine_app::Sta* station;
  };
  void OnNetworkDiscovered(engine_app::tS_DiscoveredNetwork*) override { Add("network", nullptr); }
  void OnStationConnected(engine_app::Sta* s) override { Add("connected", s); }
  void OnStationDisconnected(engine_app::Sta* s) override { Add("disconnected", s); }
  void LinkDown(engine_app::Sta* s) override { Add("linkdown", s); }
  void ChannelMeasureRecv(const chmon::tS_MeasData&) override {}
  void OnErrorFatal(const char*, long, const char*) override { Add("fatal", nullptr); }
  void OnStationDiscoveredIfaceChanged(engine_app::Sta* s) override { Add("interface", s); }
  // Returns a copy, so a test can read it while other threads keep adding events.
  std::vector<Event> Events() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
  }

 private:
  void Add(const char* kind, engine_app::Sta* s) {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.push_back({kind, s});
  }
  mutable std::mutex m_lock;
  std::vector<Event> m_events;
};

// A node 02:5A:00:00:00:<last> seen through `intf` with that version and HFID.
inline engine_app::TSTovikNodeWrapper Node(uint8_t last, uint8_t intf = 0,
                                           engine_app::tE_L2ConfigProtocolVersion mmv = engine_app::L2_CONFIG_PROTOCOL_V2,
                                           const std::string& hfid = "") {
  engine_app::TSTovikNodeWrapper n;
  const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, last};
  n.SetMAC(mac);
  n.SetMMV(mmv);
  n.SetHFID(hfid);
  std::string host = "02:00:00:00:AA:01";
  net_dev adapter{};
  adapter.mac = &host[0];
  n.SetIntf(intf, &adapter);
  return n;
}

inline void PutLe32(Bytes& b, uint32_t v) {
  // Little-endian: 0x017F024E is pushed as 4E 02 7F 01.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A station-information confirm with that chip identification word and build text.
inline Bytes StationInfo(uint32_t chipWord, const std::string& text = "SIM", uint32_t fw = 7) {
  // Layout: six 32-bit words (chip word, 0, firmware, then three zeros), a zero byte, a zero word,
  // a length byte and the text. With "SIM" that is 24 + 1 + 4 + 1 + 3 = 33 bytes.
  Bytes p;
  const uint32_t words[6] = {chipWord, 0, fw, 0, 0, 0};
  for (uint32_t w : words) PutLe32(p, w);
  p.push_back(0);
  PutLe32(p, 0);
  p.push_back(static_cast<uint8_t>(text.size()));
  p.insert(p.end(), text.begin(), text.end());
  return p;
}

// One network record of a network-information confirm.
struct NwRecord {
  Bytes nid;
  uint8_t role;
  uint8_t last;  // byte 18
  uint8_t ccoLast;
};
inline Bytes NwInfo(const std::vector<NwRecord>& records) {
  // A count byte, then per record its NID bytes and 12 more, with `last` as the twelfth. With a
  // 7-byte NID this puts it at index 7 + 11 = 18 of the record. A trailing 6-byte MAC
  // 02:DD:00:00:00:ccoLast follows per record, in the same order. One record with a 7-byte NID
  // gives 1 + 19 + 6 = 26 bytes.
  Bytes p = {static_cast<uint8_t>(records.size())};
  for (const auto& r : records) {
    p.insert(p.end(), r.nid.begin(), r.nid.end());
    p.insert(p.end(), {1, 2, r.role, 0x02, 0xCC, 0, 0, 0, r.ccoLast, 0, 0, r.last});
  }
  for (const auto& r : records) p.insert(p.end(), {0x02, 0xDD, 0, 0, 0, r.ccoLast});
  return p;
}

// A network-statistics confirm: per station its MAC and the transmit and receive words.
struct Rate {
  uint8_t last;
  uint16_t tx, rx;
};
inline Bytes NwStats(const std::vector<Rate>& rates) {
  // Each entry is 10 bytes: a MAC 02:5A:00:00:00:last, then tx and rx as little-endian 16-bit
  // values. For example {7, 0xF9C8, 0x5123} ends in C8 F9 23 51. Two entries and the final zero
  // make 22 bytes.
  Bytes p = {static_cast<uint8_t>(rates.size())};
  for (const auto& r : rates) {
    p.insert(p.end(), {0x02, 0x5A, 0, 0, 0, r.last});
    p.insert(p.end(), {static_cast<uint8_t>(r.tx), static_cast<uint8_t>(r.tx >> 8), static_cast<uint8_t>(r.rx),
                       static_cast<uint8_t>(r.rx >> 8)});
  }
  p.push_back(0);
  return p;
}

inline Bytes DebugBlock(const Bytes& data) {
  // A little-endian 16-bit length prefix followed by the data, so 12 data bytes give 0C 00 and 14
  // bytes in all.
  Bytes p = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(data.size() >> 8)};
  std::copy(data.begin(), data.end(), std::back_inserter(p));
  return p;
}

// A new-station confirm: per entry the last MAC byte and the final byte.
inline Bytes NewSta(const std::vector<std::pair<uint8_t, uint8_t>>& entries) {
  // A count byte, then 12 bytes per entry: a MAC 02:4E:00:00:00:first, the bytes 1, 2, 1, 'A', 0
  // and then `second`.
  Bytes p = {static_cast<uint8_t>(entries.size())};
  for (const auto& e : entries) {
    p.insert(p.end(), {0x02, 0x4E, 0, 0, 0, e.first, 1, 2, 1, 'A', 0, e.second});
  }
  return p;
}

// The refresh thread's wait on a clock the test advances.
class ManualClock {
 public:
  engine_app::MibManagerThreadHandler::Sleeper Sleeper() {
    return [this](int ms) { Sleep(ms); };
  }
  void Sleep(int ms) {
    std::unique_lock<std::mutex> lk(m_lock);
    // The deadline is measured on the virtual clock from when the wait begins. With m_now at 0,
    // Sleep(5000) holds through Advance(4999) and ends at Advance(1). The notify wakes
    // WaitForSleep as soon as the wait has begun.
    const long long deadline = m_now + ms;
    ++m_sleeps;
    ++m_sleeping;
    m_cv.notify_all();
    m_cv.wait(lk, [&] { return m_released || m_now >= deadline; });
    --m_sleeping;
  }
  void Advance(int ms) {
    std::lock_guard<std::mutex> g(m_lock);
    m_now += ms;
    m_cv.notify_all();
  }
  unsigned long Sleeps() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_sleeps;
  }
  // The thread has begun its n-th wait and is in it.
  bool Asleep(unsigned long n) const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_sleeps >= n && m_sleeping > 0;
  }
  // Until the thread has begun its n-th wait and is in it.
  bool WaitForSleep(unsigned long n) {
    std::unique_lock<std::mutex> lk(m_lock);
    return m_cv.wait_for(lk, std::chrono::seconds(10), [&] { return m_sleeps >= n && m_sleeping > 0; });
  }
  // The release is permanent: the current wait ends and any later Sleep returns at once, which
  // lets the thread run to its end in TearDown.
  void Release() {
    std::lock_guard<std::mutex> g(m_lock);
    m_released = true;
    m_cv.notify_all();
  }

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_cv;
  // Virtual milliseconds that start at 0 and move only through Advance.
  long long m_now = 0;
  unsigned long m_sleeps = 0;
  // The number of threads currently inside Sleep, as opposed to m_sleeps, which counts every wait
  // ever begun.
  int m_sleeping = 0;
  bool m_released = false;
};

}  // namespace enginetest
