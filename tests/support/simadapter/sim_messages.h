// The simulated adapter's answers to the station, network, firmware, parameter and debug messages,
// from a flash-parameter store of each station's own (values by flash index) and a flash header.
//
// Usage: make a MessageSet that outlives the adapter's capture, then Install() it on the adapter.
// Requests are decoded with their declared counts and lengths (a version-2 payload arrives
// zero-padded); a request that does not hold what it declares gets a non-zero result byte or an
// error confirm, as an adapter would refuse it.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/simadapter/sim_adapter.h"

namespace simadapter {

// One flash parameter as stored: the item size the writer stated and the items as they came.
struct FlashParam {
  uint8_t item_size = 1;
  uint16_t count = 0;
  Bytes raw;  // count items of the wire width, little-endian
  unsigned width() const { return count ? static_cast<unsigned>(raw.size() / count) : 0; }
};

// What a station reports about its network.
struct SimNetworkInfo {
  Bytes nid = {0xB0, 0xF2, 0xE6, 0x95, 0x66, 0x6B, 0x03};
  uint8_t snid = 5, tei = 2, role = 2;
  Mac cco{0x02, 0xCC, 0, 0, 0, 0x01};
  uint8_t access = 0, coord = 0, cco_tei = 1;
  struct Peer {
    Mac mac;
    uint16_t tx_word, rx_word;  // network-statistics words
  };
  std::vector<Peer> peers = {{{0x02, 0x5A, 0, 0, 0, 0x09}, 0xF9C8, 0x0123}};
  std::vector<Mac> bridged = {{0x02, 0xBB, 0, 0, 0, 0x01}, {0x02, 0xBB, 0, 0, 0, 0x02}};
};

class MessageSet {
 public:
  static constexpr uint16_t kAuth = 0xA000, kAuthorize = 0xA010, kNewSta = 0xA014, kSetKey = 0xA018,
                            kRestart = 0xA020, kNwInfo = 0xA028, kNwStats = 0xA02C, kBrgInfo = 0xA03C,
                            kChMon = 0xA040, kFactoryReset = 0xA054, kSetParam = 0xA058, kGetParam = 0xA05C,
                            kGetDebug = 0xA060, kHdrGet = 0xA078, kHdrSet = 0xA07C, kUke = 0xA08C,
                            kSetEvent = 0xA0A8, kStaCoredump = 0xA0B4, kSetMultiple = 0xA0B8, kLoopback = 0xA0D4;
  static constexpr size_t kHeaderSize = 256;  // the simulated flash header

  void Install(SimAdapter& adapter) {
    auto bind = [&](uint16_t type, bool (MessageSet::*fn)(Station&, const Request&, Reply&)) {
      adapter.SetHandler(type, [this, fn](Station& st, const Request& req, Reply& reply) { return (this->*fn)(st, req, reply); });
    };
    bind(kAuth, &MessageSet::Auth);
    bind(kAuthorize, &MessageSet::ValueByte);
    bind(kSetKey, &MessageSet::ValueByte);
    bind(kRestart, &MessageSet::ValueByte);
    bind(kStaCoredump, &MessageSet::ValueByte);
    bind(kUke, &MessageSet::ValueByte);
    bind(kSetEvent, &MessageSet::ValueByte);
    bind(kNwInfo, &MessageSet::NwInfo);
    bind(kNwStats, &MessageSet::NwStats);
    bind(kBrgInfo, &MessageSet::BrgInfo);
    bind(kNewSta, &MessageSet::NewSta);
    bind(kGetParam, &MessageSet::OnGetParam);
    bind(kSetParam, &MessageSet::OnSetParam);
    bind(kSetMultiple, &MessageSet::SetMultiple);
    bind(kHdrGet, &MessageSet::HdrGet);
    bind(kHdrSet, &MessageSet::HdrSet);
    bind(kFactoryReset, &MessageSet::FactoryReset);
    bind(kGetDebug, &MessageSet::GetDebug);
    bind(kLoopback, &MessageSet::Loopback);
    bind(kChMon, &MessageSet::ChMon);
  }

  // The flash-parameter store of one station.
  void SetParam(const Mac& station, uint16_t id, const FlashParam& p) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flash[station][id] = p;
  }
  bool GetParam(const Mac& station, uint16_t id, FlashParam* out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto s = m_flash.find(station);
    if (s == m_flash.end()) return false;
    auto p = s->second.find(id);
    if (p == s->second.end()) return false;
    *out = p->second;
    return true;
  }
  Bytes Header(const Mac& station) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return HeaderOf(station);
  }
  std::vector<Mac> AuthenticatedHosts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_authHosts;
  }
  void SetNetwork(const SimNetworkInfo& info) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_net = info;
  }
  // The result byte of the one-value confirms (authorisation, keys, restart, ...): 0 unless set.
  void SetValueByte(uint16_t request_type, uint8_t value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[request_type] = value;
  }

 private:
  static void Le16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  static bool Has(const Bytes& p, size_t at, size_t n) { return at <= p.size() && n <= p.size() - at; }
  static uint16_t Rd16(const Bytes& p, size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }
  static uint32_t Rd32(const Bytes& p, size_t at) {
    return static_cast<uint32_t>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16)) | (static_cast<uint32_t>(p[at + 3]) << 24);
  }
  static void Error(Reply& reply, uint16_t code) {
    reply.type = kErrorConfirm;
    reply.payload = {0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
  }
  Bytes& HeaderOf(const Mac& station) {
    Bytes& h = m_header[station];
    if (h.empty()) {
      h.assign(kHeaderSize, 0);
      for (int i = 0; i < 6; ++i) h[8 + i] = station[i];  // the adapter's MAC in the header
    }
    return h;
  }

  bool Auth(Station&, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authHosts.push_back(req.host);
    reply.payload = {};
    return true;
  }

  bool ValueByte(Station&, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_values.find(req.type);
    reply.payload = {it == m_values.end() ? uint8_t(0) : it->second};
    return true;
  }

  // Count, then per network: NID, SNID, TEI, role, CCo MAC, access, coordinating networks, CCo TEI;
  // then one MAC per network.
  bool NwInfo(Station&, const Request&, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes& p = reply.payload;
    p = {1};
    p.insert(p.end(), m_net.nid.begin(), m_net.nid.end());
    p.insert(p.end(), {m_net.snid, m_net.tei, m_net.role});
    p.insert(p.end(), m_net.cco.begin(), m_net.cco.end());
    p.insert(p.end(), {m_net.access, m_net.coord, m_net.cco_tei});
    p.insert(p.end(), m_net.cco.begin(), m_net.cco.end());
    return true;
  }

  bool NwStats(Station&, const Request& req, Reply& reply) {
    if (!Has(req.payload, 0, 8)) {
      Error(reply, 2);
      return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes& p = reply.payload;
    p = {static_cast<uint8_t>(m_net.peers.size())};
    for (const auto& peer : m_net.peers) {
      p.insert(p.end(), peer.mac.begin(), peer.mac.end());
      Le16(p, peer.tx_word);
      Le16(p, peer.rx_word);
    }
    return true;
  }

  bool BrgInfo(Station&, const Request&, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes& p = reply.payload;
    p = {1, 3, static_cast<uint8_t>(m_net.bridged.size())};
    for (const Mac& m : m_net.bridged) p.insert(p.end(), m.begin(), m.end());
    return true;
  }

  // One new station that the engine keeps (final byte 1) and one it does not.
  bool NewSta(Station&, const Request&, Reply& reply) {
    Bytes& p = reply.payload;
    p = {2};
    auto entry = [&](uint8_t last, const std::string& t1, const std::string& t2, uint8_t id) {
      Mac m = {0x02, 0x4E, 0, 0, 0, id};
      p.insert(p.end(), m.begin(), m.end());
      p.insert(p.end(), {1, 2});
      p.push_back(static_cast<uint8_t>(t1.size()));
      p.insert(p.end(), t1.begin(), t1.end());
      p.push_back(static_cast<uint8_t>(t2.size()));
      p.insert(p.end(), t2.begin(), t2.end());
      p.push_back(last);
    };
    entry(1, "Kitchen", "Maker", 1);
    entry(0, "", "Other", 2);
    return true;
  }

  bool OnGetParam(Station& st, const Request& req, Reply& reply) {
    if (!Has(req.payload, 0, 2)) {
      Error(reply, 2);
      return true;
    }
    FlashParam p;
    if (!GetParam(st.mac, Rd16(req.payload, 0), &p)) {
      Error(reply, 3);  // no such parameter
      return true;
    }
    reply.payload = {static_cast<uint8_t>(p.width())};
    Le16(reply.payload, p.count);
    reply.payload.insert(reply.payload.end(), p.raw.begin(), p.raw.end());
    return true;
  }

  // Head (id, item size, count), then count items of one width: the size byte when it fits the
  // payload, else the width the payload itself gives (version 1 payloads are exact).
  bool OnSetParam(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    reply.payload = {1};
    if (!Has(p, 0, 5)) return true;
    FlashParam fp;
    uint16_t id = Rd16(p, 0);
    fp.item_size = p[2];
    fp.count = Rd16(p, 3);
    if (fp.count == 0) return true;
    unsigned width = fp.item_size;
    if (width < 1 || width > 4 || !Has(p, 5, size_t(fp.count) * width)) {
      width = static_cast<unsigned>((p.size() - 5) / fp.count);
      if (width < 1 || width > 4) return true;
    }
    fp.raw.assign(p.begin() + 5, p.begin() + 5 + static_cast<long>(size_t(fp.count) * width));
    SetParam(st.mac, id, fp);
    reply.payload = {0};
    return true;
  }

  bool SetMultiple(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    reply.payload = {1};
    if (!Has(p, 0, 2)) return true;
    uint16_t n = Rd16(p, 0);
    size_t at = 2;
    std::vector<std::pair<uint16_t, FlashParam>> params;
    for (unsigned i = 0; i < n; ++i) {
      if (!Has(p, at, 5)) return true;
      FlashParam fp;
      uint16_t id = Rd16(p, at);
      fp.item_size = p[at + 2];
      fp.count = Rd16(p, at + 3);
      at += 5;
      unsigned width = fp.item_size == 1 || fp.item_size == 2 || fp.item_size == 4 ? fp.item_size : 0;
      size_t len = size_t(fp.count) * width;
      if (!Has(p, at, len)) return true;
      fp.raw.assign(p.begin() + static_cast<long>(at), p.begin() + static_cast<long>(at + len));
      at += len;
      params.emplace_back(id, fp);
    }
    for (auto& e : params) SetParam(st.mac, e.first, e.second);
    reply.payload = {0};
    return true;
  }

  bool HdrGet(Station& st, const Request& req, Reply& reply) {
    if (!Has(req.payload, 0, 8)) {
      Error(reply, 2);
      return true;
    }
    uint32_t offset = Rd32(req.payload, 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    const Bytes& h = HeaderOf(st.mac);
    if (!Has(h, offset, 4)) {
      Error(reply, 4);
      return true;
    }
    reply.payload.clear();
    Le32(reply.payload, Rd32(h, offset));
    return true;
  }

  // Offset, length, then `length` bytes (a 32-bit value is its own four little-endian bytes).
  bool HdrSet(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    if (!Has(p, 0, 8)) {
      Error(reply, 2);
      return true;
    }
    uint32_t offset = Rd32(p, 0), length = Rd32(p, 4);
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes& h = HeaderOf(st.mac);
    size_t n = std::min<size_t>(length, p.size() - 8);
    if (!Has(h, offset, n)) {
      Error(reply, 4);
      return true;
    }
    std::copy(p.begin() + 8, p.begin() + 8 + static_cast<long>(n), h.begin() + offset);
    reply.payload = {0};
    return true;
  }

  bool FactoryReset(Station& st, const Request&, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_flash.erase(st.mac);
    reply.payload = {0};
    return true;
  }

  // Data length and data: the operation and the request's own data echoed after DE AD BE EF.
  bool GetDebug(Station&, const Request& req, Reply& reply) {
    Bytes data = {0xDE, 0xAD, 0xBE, 0xEF};
    if (!req.payload.empty()) data.push_back(req.payload[0]);
    reply.payload.clear();
    Le16(reply.payload, static_cast<uint16_t>(data.size()));
    reply.payload.insert(reply.payload.end(), data.begin(), data.end());
    return true;
  }

  // Duration 0xFFFF asks for the five counters; anything else starts and answers the packet length.
  bool Loopback(Station&, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    if (!Has(p, 0, 15)) {
      Error(reply, 2);
      return true;
    }
    reply.payload = {1};
    if (Rd16(p, 0) == 0xFFFF) {
      Le16(reply.payload, 0xFFFF);
      for (uint32_t c = 1; c <= 5; ++c) Le32(reply.payload, c * 1000);
    } else {
      Le16(reply.payload, 5);
      Le16(reply.payload, Rd16(p, 13));
    }
    return true;
  }

  // Ten bytes: 0, the action, the peer MAC, the measure code, 0.
  bool ChMon(Station&, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    if (!Has(p, 0, 9)) {
      Error(reply, 2);
      return true;
    }
    reply.payload = {0, p[1]};
    reply.payload.insert(reply.payload.end(), p.begin() + 2, p.begin() + 8);
    reply.payload.insert(reply.payload.end(), {p[8], 0});
    return true;
  }

  mutable std::mutex m_mutex;
  std::map<Mac, std::map<uint16_t, FlashParam>> m_flash;
  std::map<Mac, Bytes> m_header;
  std::map<uint16_t, uint8_t> m_values;
  std::vector<Mac> m_authHosts;
  SimNetworkInfo m_net;
};

}  // namespace simadapter
