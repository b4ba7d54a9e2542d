// The channel monitor of a simulated K7 adapter: it records every channel-monitor request (the K7 form:
// band, action, peer MAC, firmware code, interval mask, report period; the sniffer form: action, ID,
// host MAC, mode), answers it, and for every active registration sends Vyra indications of the
// registration's code, one per interval of its mask, to the host that registered, at the registered
// period and whenever a test asks, until the registration is withdrawn. A request sent again with the
// same message id (no confirmation came in time) is answered again and recorded once.
//
// What an indication holds comes from a table of kinds by firmware code. SNR with its filtered,
// variance and alternate companions (codes 0, 10, 16, 17), FFT (2) and data (13) are there from the
// start; a test or a viewer's tests add a kind with SetKind. A code without a kind is registered and
// answered but sends nothing.
//
// Usage: make it with a frame sender (ExtraFrames::Send of the adapter's interface), Install() it on
// the adapter after the other answers (or put Handler() behind a wire monitor), Start() the periodic
// sending; it stops in its destructor.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_carrier_indications.h"
#include "support/simadapter/sim_engine_network.h"
#include "support/simadapter/sim_indication_frames.h"
#include "support/simadapter/sim_snr_indications.h"

namespace simadapter {

// One channel-monitor request as the adapter received it.
struct ChMonRequest {
  Mac station{};  // the station it was sent to
  Mac host{};     // who sent it (indications go there)
  bool sniffer = false;
  uint8_t band = 0;
  uint8_t action = 0;  // 0 register (enable), 1 unregister (disable)
  Mac peer{};          // K7 form: the remote adapter; sniffer form: the host (HLE) to report to
  uint8_t code = 0;    // firmware code (15 in the sniffer form)
  uint8_t mask = 0;    // interval mask
  uint16_t period = 0; // report period, ms
  uint32_t id = 0;     // sniffer form: the sniffer ID
  uint8_t mode = 0;    // sniffer form: the operation mode
};

// The payloads a registration of one code sends for one interval in one round.
using ChMonKind = std::function<std::vector<Bytes>(const Mac& station, const Mac& peer, uint8_t interval,
                                                   unsigned round)>;

class SimChannelMonitor {
 public:
  static constexpr uint16_t kChMonReq = 0xA040;
  static constexpr uint8_t kSnifferCode = 15;
  using Sender = std::function<bool(const Bytes& frame)>;

  // An active registration.
  struct Active {
    Mac station{}, host{}, peer{};
    uint8_t code = 0;
    uint8_t mask = 0;
    uint16_t period = 0;  // 0: only when a test asks
    bool sniffer = false;
    unsigned rounds = 0;  // rounds sent so far
    std::chrono::steady_clock::time_point due{};
  };

  explicit SimChannelMonitor(Sender send) : m_send(std::move(send)) {
    SetKind(SimSnrIndications::kSnrCode, [](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
      return std::vector<Bytes>{SimSnrIndications::Snr(peer, 0, SimSnrKind::Sound, kCarriers, round, interval).payload};
    });
    for (uint8_t code : {SimSnrIndications::kFiltCode, SimSnrIndications::kAlterCode})
      SetKind(code, [code](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
        return std::vector<Bytes>{SimSnrIndications::Filtered(peer, code, kCarriers, round, interval).payload};
      });
    SetKind(SimSnrIndications::kVarianceCode, [](const Mac&, const Mac& peer, uint8_t interval, unsigned round) {
      return std::vector<Bytes>{SimSnrIndications::Variance(peer, kCarriers, round, interval).payload};
    });
    SetKind(SimCarrierIndications::kFftCode, [](const Mac&, const Mac& peer, uint8_t, unsigned round) {
      return std::vector<Bytes>{SimCarrierIndications::FftRound(peer, kFftSamples, round)[0].payload};
    });
    SetKind(kDataCode, [](const Mac&, const Mac&, uint8_t interval, unsigned round) {
      const Bytes samples = {static_cast<uint8_t>(round), interval, 3, 4, 5, 6, 7, 8};
      return std::vector<Bytes>{chmon_test::VyraDataPayload(1, samples)};
    });
  }
  ~SimChannelMonitor() { Stop(); }
  SimChannelMonitor(const SimChannelMonitor&) = delete;
  SimChannelMonitor& operator=(const SimChannelMonitor&) = delete;

  // Carriers of the SNR kinds and samples of the FFT kind: one indication fits one frame.
  static constexpr size_t kCarriers = 300;
  static constexpr size_t kFftSamples = 256;
  static constexpr uint8_t kDataCode = 13;
  static constexpr uint16_t kSnifferPeriodMs = 250;  // between sniffer reports

  void SetKind(uint8_t code, ChMonKind kind) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_kinds[code] = std::move(kind);
  }

  // The answer to channel-monitor requests.
  Handler MakeHandler() {
    return [this](Station& st, const Request& req, Reply& reply) { return OnRequest(st, req, reply); };
  }
  void Install(SimAdapter& adapter) { adapter.SetHandler(kChMonReq, MakeHandler()); }

  // Periodic sending on a thread of its own.
  void Start() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread.joinable()) return;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
      m_cv.notify_all();
    }
    if (m_thread.joinable()) m_thread.join();
  }

  // One round of every active registration now; the indications sent.
  size_t SendRoundNow() {
    std::vector<Active> due;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (auto& entry : m_active) due.push_back(TakeRound(entry.second));
    }
    size_t sent = 0;
    for (const Active& a : due) sent += SendRound(a);
    return sent;
  }

  std::vector<ChMonRequest> Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  std::vector<Active> ActiveRegistrations() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Active> out;
    for (const auto& entry : m_active) out.push_back(entry.second);
    return out;
  }
  // Indications sent of a code.
  size_t Sent(uint8_t code) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_sent.find(code);
    return it == m_sent.end() ? 0 : it->second;
  }
  // Waits until the condition over the requests holds (false when the time is up).
  bool WaitForRequests(const std::function<bool(const std::vector<ChMonRequest>&)>& done,
                       std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, limit, [&] { return done(m_requests); });
  }

  // Payloads of the K7 form and of the sniffer form, as a host sends them (for the peer's own tests).
  static Bytes K7Request(uint8_t action, const Mac& peer, uint8_t code, uint8_t mask, uint16_t period) {
    Bytes p = {0, action};
    p.insert(p.end(), peer.begin(), peer.end());
    p.insert(p.end(), {code, mask, static_cast<uint8_t>(period), static_cast<uint8_t>(period >> 8)});
    return p;
  }
  static Bytes SnifferRequest(uint8_t action, uint32_t id, const Mac& host, uint8_t mode) {
    Bytes p = {0, action, 0, 0, 0, 0, 0, 0, kSnifferCode};
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(id >> (8 * i)));
    p.insert(p.end(), host.begin(), host.end());
    p.push_back(mode);
    return p;
  }

 private:
  using Key = std::tuple<Mac, Mac, uint8_t, Mac>;  // station, host, code, peer

  // K7 form: band, action, peer (6), code, mask, period (LE16) = 12 bytes. Sniffer form: 0, action,
  // six zeros, 15, ID (LE32), host (6), mode = 20 bytes. A version-2 request arrives zero-padded, so
  // the code byte tells the forms apart.
  bool OnRequest(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    ChMonRequest r;
    r.station = st.mac;
    r.host = req.host;
    if (p.size() >= 9 && p[8] == kSnifferCode) {
      if (p.size() < 20) return Refuse(reply);
      r.sniffer = true;
      r.action = p[1];
      r.code = kSnifferCode;
      r.id = static_cast<uint32_t>(p[9]) | static_cast<uint32_t>(p[10]) << 8 | static_cast<uint32_t>(p[11]) << 16 |
             static_cast<uint32_t>(p[12]) << 24;
      std::copy(p.begin() + 13, p.begin() + 19, r.peer.begin());
      r.mode = p[19];
    } else {
      if (p.size() < 12) return Refuse(reply);
      r.band = p[0];
      r.action = p[1];
      std::copy(p.begin() + 2, p.begin() + 8, r.peer.begin());
      r.code = p[8];
      r.mask = p[9];
      r.period = static_cast<uint16_t>(p[10] | p[11] << 8);
    }
    if (r.action > 1) return Refuse(reply);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // A host that got no confirmation in time sends the request again with the same message id
      // (a loaded machine is slow to answer): it is answered again but is one request, recorded once.
      LastRequest& last = m_lastRequest[std::make_pair(r.station, r.host)];
      const bool repeated = last.valid && last.msgid == req.msgid && last.payload == p;
      last = LastRequest{true, req.msgid, p};
      if (!repeated) m_requests.push_back(r);
      const Key key{r.station, r.host, r.code, r.peer};
      if (r.action == 0) {
        Active& a = m_active[key];
        a.station = r.station;
        a.host = r.host;
        a.peer = r.peer;
        a.code = r.code;
        a.mask = r.mask;
        // The sniffer form has no period: the adapter reports several times a second.
        a.period = r.sniffer ? kSnifferPeriodMs : r.period;
        a.sniffer = r.sniffer;
        a.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.period);
      } else {
        // The K7 form withdraws by station, code and peer whatever host asks (its mask and period are 0).
        for (auto it = m_active.begin(); it != m_active.end();)
          if (it->second.station == r.station && it->second.code == r.code && it->second.peer == r.peer)
            it = m_active.erase(it);
          else
            ++it;
      }
      m_cv.notify_all();
    }
    // The confirm: result 0, the action, the peer, the code, 0.
    reply.payload = {0, r.action};
    reply.payload.insert(reply.payload.end(), r.peer.begin(), r.peer.end());
    reply.payload.insert(reply.payload.end(), {r.code, 0});
    return true;
  }

  static bool Refuse(Reply& reply) {
    reply.payload = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return true;
  }

  // Under m_mutex: the registration's next round, counted.
  Active TakeRound(Active& a) {
    Active copy = a;
    ++a.rounds;
    if (a.period) a.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.period);
    return copy;
  }

  // One indication per interval of the mask (interval 0 for a mask of 0).
  size_t SendRound(const Active& a) {
    ChMonKind kind;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_kinds.find(a.code);
      if (it == m_kinds.end()) return 0;
      kind = it->second;
    }
    size_t sent = 0;
    for (uint8_t interval = 0; interval < 8; ++interval) {
      if (a.mask ? !((a.mask >> interval) & 1) : interval != 0) continue;
      // Sniffer reports go to the host the request names, every other indication to the one that asked.
      const Mac& to = a.sniffer ? a.peer : a.host;
      for (const Bytes& payload : kind(a.station, a.peer, interval, a.rounds)) {
        // An indication longer than one frame goes in fragments, as an adapter sends it.
        bool all = true;
        for (const Bytes& frame : IndicationFrames(to, a.station, payload, m_sequence++)) all = m_send(frame) && all;
        if (all) ++sent;
      }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent[a.code] += sent;
    return sent;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
      const auto now = std::chrono::steady_clock::now();
      std::vector<Active> due;
      auto next = now + std::chrono::milliseconds(200);
      for (auto& entry : m_active) {
        Active& a = entry.second;
        if (!a.period) continue;
        if (a.due <= now)
          due.push_back(TakeRound(a));
        next = std::min(next, a.due);
      }
      if (!due.empty()) {
        lock.unlock();
        for (const Active& a : due) SendRound(a);
        lock.lock();
        continue;
      }
      m_cv.wait_until(lock, next);
    }
  }

  Sender m_send;
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::map<uint8_t, ChMonKind> m_kinds;
  std::vector<ChMonRequest> m_requests;
  // The last request of each station and host, to know a request sent again.
  struct LastRequest {
    bool valid = false;
    uint8_t msgid = 0;
    Bytes payload;
  };
  std::map<std::pair<Mac, Mac>, LastRequest> m_lastRequest;
  std::map<Key, Active> m_active;
  std::map<uint8_t, size_t> m_sent;
  std::thread m_thread;
  bool m_stop = false;
  std::atomic<uint8_t> m_sequence{0};  // of fragmented indications
};

}  // namespace simadapter
