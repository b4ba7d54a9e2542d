// The channel-monitor request (0xA040) of K3 stations: the simulated adapter records every register
// and unregister request (band, action, peer, kind), answers it, and for every registration sends
// Pensa indications (0xA042) to the host that asked: steadily at a period, and whenever a test asks,
// until an unregistration names the same band, peer and kind.
//
// Request body: band, action (0 register, 1 unregister), the peer's MAC, the kind (0 SNR, 1 CFR,
// 2 FFT), interval mask, period (16 bits). Confirm: 0, the action, the peer, the kind, 0.
// Indication body: message id, one byte, then the Pensa payload (tests/support/chmon). A body of 490
// bytes or more is cut into cells as a K3 adapter sends it: the first 490 bytes, then cells of 480
// bytes with filler gaps of 32 and 13 bytes in turn before them; the message is then sent in
// fragments that fit the link.
//
// Usage: make it with the adapter and the segment's ExtraFrames (which sends the frames), Install()
// after the adapter's other answers (it replaces their channel-monitor answer), Start() the steady
// sending if wanted; it stops in its destructor.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "support/chmon/meas_payload_builder.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_extra_frames.h"
#include "support/simadapter/sim_wire_monitor.h"

namespace simadapter {

class SimK3ChannelMonitor {
 public:
  static constexpr uint16_t kRequest = 0xA040, kIndication = 0xA042;
  enum Kind : uint8_t { kSnr = 0, kCfr = 1, kFft = 2 };

  struct ChMonRequest {
    Mac station{};
    Mac host{};
    uint8_t band = 0;
    uint8_t action = 0;  // 0 register, 1 unregister
    Mac peer{};
    uint8_t kind = 0;
    bool matched = false;  // an unregistration that ended a registration
  };
  struct Registration {
    Mac station{}, host{}, peer{};
    uint8_t band = 0, kind = 0;
  };

  SimK3ChannelMonitor(SimAdapter& adapter, ExtraFrames& sender) : m_adapter(adapter), m_sender(sender) {}
  ~SimK3ChannelMonitor() { Stop(); }
  SimK3ChannelMonitor(const SimK3ChannelMonitor&) = delete;
  SimK3ChannelMonitor& operator=(const SimK3ChannelMonitor&) = delete;

  Handler Answer() {
    return [this](Station& st, const Request& req, Reply& reply) { return OnRequest(st, req, reply); };
  }
  void Install(SimWireMonitor* monitor = nullptr) {
    if (monitor)
      monitor->Install(m_adapter, kRequest, Answer());
    else
      m_adapter.SetHandler(kRequest, Answer());
  }

  // Sends one round of indications for every registration every `period` from now on.
  void Start(std::chrono::milliseconds period) {
    Stop();
    m_stop = false;
    m_thread = std::thread([this, period] {
      std::unique_lock<std::mutex> lock(m_wakeMutex);
      while (!m_stop) {
        m_wake.wait_for(lock, period, [this] { return m_stop.load(); });
        if (m_stop) break;
        lock.unlock();
        SendRound();
        lock.lock();
      }
    });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_wakeMutex);
      m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  // One indication per registration (a CFR one carries both module and phase); how many were sent.
  size_t SendRound() {
    std::vector<Registration> regs;
    uint8_t tick;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      regs = m_active;
      tick = m_tick++;
    }
    size_t sent = 0;
    for (const Registration& r : regs)
      if (SendIndication(r, tick)) ++sent;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_indications += sent;
    return sent;
  }

  std::vector<ChMonRequest> Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  std::vector<Registration> Active() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active;
  }
  size_t IndicationsSent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_indications;
  }

  // The Pensa payload of one indication: kind byte 10 = band bit 0, kind in bits 1-2; gain index in
  // bits 2-7 of byte 15; then the samples of the kind and band (SNR one byte per used carrier of the
  // HomePlug AV tone mask or 256 on MX; CFR a byte pair per carrier 0..1155 or 256; FFT two 16-bit
  // words per sample, 2049 or 256). The values move with `tick`, so records differ.
  static Bytes PensaIndicationPayload(const Mac& peer, uint8_t band, uint8_t kind, uint8_t tick) {
    size_t samples = 0;
    const bool mx = band != 0;
    switch (kind) {
      case kSnr: samples = mx ? 256 : chmon_test::kUsedCarriers; break;
      case kCfr: samples = 2 * (mx ? 256 : 1156); break;
      default: samples = 4 * (mx ? 256 : 2049); break;
    }
    Bytes data(samples);
    for (size_t i = 0; i < samples; ++i) data[i] = static_cast<uint8_t>((i * 7 + tick * 29u + (i >> 5)) & 0x7F);
    const uint8_t kindByte = static_cast<uint8_t>((mx ? 1 : 0) | (kind << 1));
    const uint8_t gainByte = static_cast<uint8_t>(((tick % 20u) + 2u) << 2);
    return chmon_test::PensaPayload(kindByte, gainByte, data, 0, peer.data());
  }

  // The indication's body in cells as a K3 adapter lays it out.
  static Bytes CellBody(const Bytes& payload) {
    Bytes body = {0x00, 0x00};
    body.insert(body.end(), payload.begin(), payload.end());
    if (body.size() < 490) return body;
    Bytes out(body.begin(), body.begin() + 490);
    size_t pos = 490;
    bool longGap = true;
    while (pos < body.size()) {
      out.insert(out.end(), longGap ? 32 : 13, 0xEE);
      longGap = !longGap;
      const size_t take = std::min<size_t>(480, body.size() - pos);
      out.insert(out.end(), body.begin() + static_cast<long>(pos), body.begin() + static_cast<long>(pos + take));
      pos += take;
    }
    return out;
  }

 private:
  bool OnRequest(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    if (p.size() < 9) return false;  // not a channel-monitor request this adapter reads
    ChMonRequest r;
    r.station = st.mac;
    r.host = req.host;
    r.band = p[0];
    r.action = p[1];
    std::copy(p.begin() + 2, p.begin() + 8, r.peer.begin());
    r.kind = p[8];
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (r.action == 0 && r.kind <= kFft) {
        const bool known = std::any_of(m_active.begin(), m_active.end(), [&](const Registration& a) { return Same(a, r); });
        if (!known) m_active.push_back(Registration{r.station, r.host, r.peer, r.band, r.kind});
      } else if (r.action == 1) {
        const auto end = std::remove_if(m_active.begin(), m_active.end(), [&](const Registration& a) { return Same(a, r); });
        r.matched = end != m_active.end();
        m_active.erase(end, m_active.end());
      }
      m_requests.push_back(r);
    }
    reply.payload = {0, r.action};
    reply.payload.insert(reply.payload.end(), r.peer.begin(), r.peer.end());
    reply.payload.insert(reply.payload.end(), {r.kind, 0});
    return true;
  }

  static bool Same(const Registration& a, const ChMonRequest& r) {
    return a.station == r.station && a.band == r.band && a.peer == r.peer && a.kind == r.kind;
  }

  bool SendIndication(const Registration& r, uint8_t tick) {
    const Bytes body = CellBody(PensaIndicationPayload(r.peer, r.band, r.kind, tick));
    std::vector<size_t> sizes;
    for (size_t left = body.size(); left > 0;) {
      const size_t n = std::min<size_t>(1400, left);
      sizes.push_back(n);
      left -= n;
    }
    uint8_t sequence;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      sequence = m_sequence++;
    }
    for (const Bytes& f : ExtraFrames::Fragments(r.host, r.station, 2, kIndication, sequence, body, sizes))
      if (!m_sender.Send(f)) return false;
    return true;
  }

  SimAdapter& m_adapter;
  ExtraFrames& m_sender;
  mutable std::mutex m_mutex;  // requests, registrations, counters
  std::vector<ChMonRequest> m_requests;
  std::vector<Registration> m_active;
  size_t m_indications = 0;
  uint8_t m_tick = 0;
  uint8_t m_sequence = 0x40;

  std::mutex m_wakeMutex;
  std::condition_variable m_wake;
  std::atomic<bool> m_stop{true};
  std::thread m_thread;
};

}  // namespace simadapter
