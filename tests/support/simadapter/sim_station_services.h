// The simulated adapter's answers to what the station database's refresh and the device management
// and diagnostics commands ask of a station: network information and statistics (PHY rates) of the
// networks it belongs to, new stations, debug reads (status block, counters, memory, GPIO registers,
// logs), authorisation with its indication, the network key, the flash header (MAC address, backup
// mark), UKE, the set-event message, factory reset, the core-dump preparation and the core dump itself
// as numbered indications, and the traffic generator's loopback test with its counters.
//
// Indications are sent through a capture handle of this object's own on the adapter's interface,
// after the confirm that announced them. Everything a station was asked is recorded for the tests.
//
// Usage: Configure() each station, Install() the answers on the adapter (after SimFlashDevices, whose
// station information, authentication and parameter answers stay), Start() the indication sender.
// The object must outlive the adapter's capture.
#pragma once

#include <pcap/pcap.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_wire_monitor.h"

namespace simadapter {

// One network record of the network-information confirm.
struct SimNetwork {
  Bytes nid = Bytes(7, 0);
  uint8_t snid = 1, tei = 2;
  uint8_t role = 2;  // record byte 9; 2, 3 and 4 make the network the station's own
  Mac cco{};         // record bytes 10 to 15
  uint8_t access = 0, coord = 0;
  uint8_t cco_tei = 0;  // record byte 18; 0 for the station's own network
};

// One station of the network-statistics confirm.
struct SimPeerRate {
  Mac mac{};
  uint16_t tx_word = 0, rx_word = 0;
};

// One entry of the new-station confirm.
struct SimNewStation {
  Mac mac{};
  uint8_t keep = 1;  // the final byte; the engine keeps entries where it is 1
  std::string text1, text2;
};

// One core-dump indication: the sequence number, the memory address and the data; the declared
// length is the data's own unless set (to tell a lie).
struct SimDumpPiece {
  uint16_t sequence = 0;
  uint32_t address = 0;
  Bytes data;
  int declared_length = -1;
};

// What one station answers, and what it was asked.
struct SimStationState {
  std::vector<SimNetwork> networks;
  std::vector<SimPeerRate> peers;  // answered for the NID of any of its networks
  std::vector<SimNewStation> new_stations;
  Bytes debug_status = {41, 0, 0, 1, 0x10, 0, 0, 0, 0x20, 0, 0, 0};  // temperature 41, tracker 1
  // The traffic generator: every start request's payload (duration, length, peer, gap ms, direction,
  // gap us), and the five counters a counter query answers.
  std::vector<Bytes> traffic_starts;
  uint32_t traffic_counters[5] = {0, 0, 0, 0, 0};
  // The rate (Mbps) this station's test traffic reaches its peer with; 0: the counters move only when a
  // test sets them. With a rate, a start adds the packets of the whole test at once: to counter 1 of
  // the peer (received from this station) and, both ways, to counter 3 of this station (received back),
  // each as many as the rate carries in the test's duration, and never more than its gap lets go.
  uint32_t traffic_mbps = 0;
  std::map<uint32_t, uint32_t> memory;  // word address -> word
  // Words not in `memory`: this pattern of the word address (none: 0).
  std::function<uint32_t(uint32_t)> memory_pattern;
  uint32_t max_read_words = 64;          // most words one memory read answers
  std::set<uint32_t> failing_reads;      // memory reads from these addresses get an error confirm
  int memory_answers = -1;               // memory reads answered before the station falls silent to them (-1: all)
  bool log_silent = false;               // log reads get no answer
  std::vector<uint32_t> counters;
  Bytes log_bytes;
  std::map<uint8_t, uint32_t> gpio;  // register (bank x 16 + 1) -> value
  Bytes header = Bytes(256, 0);      // the flash header
  uint8_t authorize_value = 0;       // the authorisation confirm's byte
  int authorize_indication = -1;     // first byte of the indication after the confirm; -1: none
  // When not empty, the station runs the authorisation as an adapter does, in place of the two above:
  // it confirms 3 (started), then indicates 0 (complete) when the request's key is one of these DAKs
  // (a station of its network answered) and 1 (no response) otherwise.
  std::vector<std::array<uint8_t, 16>> authorizable_daks;
  uint8_t set_key_value = 0;
  bool set_key_silent = false;  // never answers the set-key request
  uint8_t uke_status = 0;
  uint8_t event_value = 0;
  uint8_t sta_coredump_value = 0;

  // Recorded requests (payloads as received, version-2 padding included). A host that got no
  // confirmation in time sends its request again with the same message id (a loaded machine is slow to
  // answer): it is answered again but recorded once.
  std::vector<Bytes> authorize_requests, set_key_requests, header_sets, header_gets, events, uke_requests,
      debug_requests, factory_resets, network_stats_requests;
  size_t debug_repeats = 0;  // debug requests sent again
};

class SimStationServices {
 public:
  static constexpr uint16_t kNewSta = 0xA014, kAuthorize = 0xA010, kAuthorizeInd = 0xA012, kSetKey = 0xA018,
                            kNwInfo = 0xA028, kNwStats = 0xA02C, kFactoryReset = 0xA054, kGetDebug = 0xA060,
                            kHdrGet = 0xA078, kHdrSet = 0xA07C, kUke = 0xA08C, kCoreDump = 0xA09C,
                            kCoreDumpInd = 0xA09E, kSetEvent = 0xA0A8, kStaCoredump = 0xA0B4;
  static constexpr uint16_t kLoopback = 0xA0D4;  // the traffic generator and its counters
  static constexpr int kIndicationDelayMs = 30;
  static constexpr uint8_t kAuthorizeStarted = 3;  // the authorisation confirm: the outcome follows

  // interface_name: the adapter's side of the veth pair (indications leave through it).
  explicit SimStationServices(std::string interface_name) : m_interface(std::move(interface_name)) {}
  ~SimStationServices() { Stop(); }
  SimStationServices(const SimStationServices&) = delete;
  SimStationServices& operator=(const SimStationServices&) = delete;

  // Changes what a station answers (creates its state on first use; its header holds its MAC at 8).
  void Configure(const Mac& station, const std::function<void(SimStationState&)>& edit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    edit(StateOf(station));
  }
  SimStationState State(const Mac& station) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return StateOf(station);
  }
  size_t IndicationsSent() const { return m_sent.load(); }

  // The core dump: a request to the broadcast station of this adapter is answered by `dumper` with
  // the pieces, in the given order.
  void SetCoreDump(SimAdapter& adapter, const Mac& dumper, std::vector<SimDumpPiece> pieces) {
    adapter.AddStation(kBroadcast, kFactoryPhrase);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dumper = dumper;
    m_dump = std::move(pieces);
  }
  size_t CoreDumpRequests() const { return m_dumpRequests.load(); }

  void Install(SimAdapter& adapter, SimWireMonitor* monitor = nullptr) {
    auto put = [&](uint16_t type, bool (SimStationServices::*fn)(Station&, const Request&, Reply&)) {
      Handler h = [this, fn](Station& st, const Request& q, Reply& r) { return (this->*fn)(st, q, r); };
      if (monitor && type != kCoreDump)
        monitor->Install(adapter, type, std::move(h));
      else
        adapter.SetHandler(type, std::move(h));
    };
    put(kNwInfo, &SimStationServices::NwInfo);
    put(kNwStats, &SimStationServices::NwStats);
    put(kNewSta, &SimStationServices::NewSta);
    put(kGetDebug, &SimStationServices::GetDebug);
    put(kAuthorize, &SimStationServices::Authorize);
    put(kSetKey, &SimStationServices::SetKey);
    put(kHdrGet, &SimStationServices::HdrGet);
    put(kHdrSet, &SimStationServices::HdrSet);
    put(kFactoryReset, &SimStationServices::FactoryReset);
    put(kUke, &SimStationServices::Uke);
    put(kSetEvent, &SimStationServices::SetEvent);
    put(kStaCoredump, &SimStationServices::StaCoredump);
    put(kCoreDump, &SimStationServices::CoreDump);
    put(kLoopback, &SimStationServices::Loopback);
  }

  // Opens the sending handle and starts the sender thread.
  bool Start(std::string* error) {
    if (m_pcap) return true;
    char errbuf[PCAP_ERRBUF_SIZE] = {0};
    m_pcap = pcap_open_live(m_interface.c_str(), 65536, 0, 10, errbuf);
    if (!m_pcap) {
      if (error) *error = errbuf;
      return false;
    }
    m_stop = false;
    m_thread = std::thread([this] { SenderMain(); });
    return true;
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(m_queueLock);
      m_stop = true;
    }
    m_queueCv.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_pcap) pcap_close(m_pcap);
    m_pcap = nullptr;
  }

  // A dump of `count` pieces of 100 bytes each, numbered from 0 (piece n holds the byte 0x40 + n at the
  // addresses from 0x80000000 + 100 n), as a K7 adapter sends it after a core-dump request.
  static std::vector<SimDumpPiece> SampleDump(uint16_t count) {
    std::vector<SimDumpPiece> out;
    for (uint16_t n = 0; n < count; ++n) {
      SimDumpPiece p;
      p.sequence = n;
      p.address = 0x80000000u + 100u * n;
      p.data.assign(100, static_cast<uint8_t>(0x40 + n));
      out.push_back(p);
    }
    return out;
  }
  // A word for every address (a memory_pattern): no two neighbouring words alike, none zero-filled.
  static uint32_t SampleMemory(uint32_t address) { return (address * 2654435761u) ^ 0x01020304u; }

  // A core-dump indication body: [0][sequence BE16][address BE32][length BE16][data].
  static Bytes DumpIndication(const SimDumpPiece& p) {
    const uint16_t n = static_cast<uint16_t>(p.declared_length >= 0 ? p.declared_length : p.data.size());
    Bytes b = {0, static_cast<uint8_t>(p.sequence >> 8), static_cast<uint8_t>(p.sequence)};
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(p.address >> (8 * i)));
    b.push_back(static_cast<uint8_t>(n >> 8));
    b.push_back(static_cast<uint8_t>(n));
    b.insert(b.end(), p.data.begin(), p.data.end());
    return b;
  }

  static constexpr Mac kBroadcast = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

 private:
  struct Queued {
    std::chrono::steady_clock::time_point due;
    Bytes frame;
  };

  SimStationState& StateOf(const Mac& station) {
    auto it = m_states.find(station);
    if (it == m_states.end()) {
      it = m_states.emplace(station, SimStationState()).first;
      std::copy(station.begin(), station.end(), it->second.header.begin() + 8);
    }
    return it->second;
  }
  static bool Has(const Bytes& p, size_t at, size_t n) { return at <= p.size() && n <= p.size() - at; }
  static uint32_t Rd16(const Bytes& p, size_t at) { return static_cast<uint32_t>(p[at] | (p[at + 1] << 8)); }
  static uint32_t Rd32(const Bytes& p, size_t at) {
    return static_cast<uint32_t>(p[at] | (p[at + 1] << 8) | (p[at + 2] << 16)) | (static_cast<uint32_t>(p[at + 3]) << 24);
  }
  static void Le16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  static void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  static void Error(Reply& reply, uint16_t code) {
    reply.type = kErrorConfirm;
    reply.payload = {0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
  }

  // An indication from the station to the host that asked, in the request's version (version 1
  // encrypted with the key that opened the request).
  void QueueIndication(const Station& st, const Request& req, uint16_t type, const Bytes& payload, int delay_ms) {
    Bytes body;
    if (req.mmv == 1) {
      Bytes iv = RandomBytes(kIv);
      Bytes cipher = CbcEncrypt(req.with_factory_key ? st.factory_key : st.key, iv.data(), PlainBodyV1(0, payload, false));
      body = iv;
      body.insert(body.end(), cipher.begin(), cipher.end());
    } else {
      body.push_back(0);
      body.insert(body.end(), payload.begin(), payload.end());
      if (body.size() < kPlainMinimum) body.resize(kPlainMinimum, 0);
    }
    Queue(BuildFrame(req.host, st.mac, req.mmv, type, body), delay_ms);
  }

  void Queue(Bytes frame, int delay_ms) {
    {
      std::lock_guard<std::mutex> lock(m_queueLock);
      m_queue.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms), std::move(frame)});
    }
    m_queueCv.notify_all();
  }

  void SenderMain() {
    std::unique_lock<std::mutex> lk(m_queueLock);
    while (!m_stop) {
      if (m_queue.empty()) {
        m_queueCv.wait(lk);
        continue;
      }
      auto first = std::min_element(m_queue.begin(), m_queue.end(),
                                    [](const Queued& a, const Queued& b) { return a.due < b.due; });
      // A copy: the queue may grow (and move its elements) while the lock is released in the wait.
      const auto due = first->due;
      if (std::chrono::steady_clock::now() < due) {
        m_queueCv.wait_until(lk, due);
        continue;
      }
      Bytes frame = std::move(first->frame);
      m_queue.erase(first);
      lk.unlock();
      ++m_sent;  // counted before it leaves: the host may act on it before pcap_sendpacket returns
      pcap_sendpacket(m_pcap, frame.data(), static_cast<int>(frame.size()));
      lk.lock();
    }
  }

  // Count, then per network: NID, SNID, TEI, role, CCo MAC, access, coordinating networks, CCo TEI;
  // then one MAC per network.
  bool NwInfo(Station& st, const Request&, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const SimStationState& s = StateOf(st.mac);
    Bytes& p = reply.payload;
    p = {static_cast<uint8_t>(s.networks.size())};
    for (const SimNetwork& n : s.networks) {
      p.insert(p.end(), n.nid.begin(), n.nid.end());
      p.insert(p.end(), {n.snid, n.tei, n.role});
      p.insert(p.end(), n.cco.begin(), n.cco.end());
      p.insert(p.end(), {n.access, n.coord, n.cco_tei});
    }
    for (const SimNetwork& n : s.networks) p.insert(p.end(), n.cco.begin(), n.cco.end());
    return true;
  }

  // Band, NID; the stations of that network (none for a NID the station is not in).
  bool NwStats(Station& st, const Request& req, Reply& reply) {
    if (!Has(req.payload, 0, 8)) {
      Error(reply, 2);
      return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (!req.repeat) s.network_stats_requests.push_back(req.payload);
    const Bytes nid(req.payload.begin() + 1, req.payload.begin() + 8);
    bool member = false;
    for (const SimNetwork& n : s.networks) member = member || n.nid == nid;
    Bytes& p = reply.payload;
    p = {static_cast<uint8_t>(member ? s.peers.size() : 0)};
    if (member)
      for (const SimPeerRate& r : s.peers) {
        p.insert(p.end(), r.mac.begin(), r.mac.end());
        Le16(p, r.tx_word);
        Le16(p, r.rx_word);
      }
    p.push_back(0);  // the confirm is longer than count x 10 bytes
    return true;
  }

  bool NewSta(Station& st, const Request&, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const SimStationState& s = StateOf(st.mac);
    Bytes& p = reply.payload;
    p = {static_cast<uint8_t>(s.new_stations.size())};
    for (const SimNewStation& n : s.new_stations) {
      p.insert(p.end(), n.mac.begin(), n.mac.end());
      p.insert(p.end(), {1, 2});
      p.push_back(static_cast<uint8_t>(n.text1.size()));
      p.insert(p.end(), n.text1.begin(), n.text1.end());
      p.push_back(static_cast<uint8_t>(n.text2.size()));
      p.insert(p.end(), n.text2.begin(), n.text2.end());
      p.push_back(n.keep);
    }
    return true;
  }

  // Operation, length, data: 04 01 02 status; 04 02 01 c counters; 04 09 07 address count memory;
  // 04 03 04 r 01 GPIO read; 04 07 04 r value GPIO write; 01 logs.
  bool GetDebug(Station& st, const Request& req, Reply& reply) {
    const Bytes& q = req.payload;
    if (q.empty()) {
      Error(reply, 2);
      return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (req.repeat)
      ++s.debug_repeats;
    else
      s.debug_requests.push_back(q);
    Bytes data;
    const uint8_t op = q[0];
    const uint8_t len = q.size() > 1 ? q[1] : 0;
    const uint8_t what = q.size() > 2 ? q[2] : 0;
    if (op == 1) {
      if (s.log_silent) return false;
      data = s.log_bytes;
    } else if (op == 4 && len == 1 && what == 2) {
      data = s.debug_status;
    } else if (op == 4 && len == 2 && what == 1) {
      for (uint32_t c : s.counters) Le32(data, c);
    } else if (op == 4 && len == 9 && what == 7 && Has(q, 3, 8)) {
      const uint32_t address = Rd32(q, 3), count = Rd32(q, 7);
      if (s.failing_reads.count(address)) {
        Error(reply, 3);
        return true;
      }
      if (s.memory_answers == 0) return false;
      if (s.memory_answers > 0 && !req.repeat) --s.memory_answers;
      for (uint32_t i = 0; i < count && i < s.max_read_words; ++i) {
        const uint32_t at = address + 4 * i;
        auto it = s.memory.find(at);
        Le32(data, it != s.memory.end() ? it->second : s.memory_pattern ? s.memory_pattern(at) : 0);
      }
    } else if (op == 4 && len == 3 && what == 4 && Has(q, 3, 1)) {
      Le32(data, s.gpio[q[3]]);
    } else if (op == 4 && len == 7 && what == 4 && Has(q, 3, 5)) {
      s.gpio[q[3]] = Rd32(q, 4);
    } else {
      Error(reply, 3);
      return true;
    }
    reply.payload.clear();
    Le16(reply.payload, static_cast<uint16_t>(data.size()));
    reply.payload.insert(reply.payload.end(), data.begin(), data.end());
    return true;
  }

  bool Authorize(Station& st, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (!req.repeat) s.authorize_requests.push_back(req.payload);
    if (!s.authorizable_daks.empty()) {
      // Request: the DAK of the station to authorise (16 bytes), its MAC, the form, the level.
      bool known = false;
      for (const auto& dak : s.authorizable_daks)
        known = known || (Has(req.payload, 0, 16) && std::equal(dak.begin(), dak.end(), req.payload.begin()));
      reply.payload = {kAuthorizeStarted};
      QueueIndication(st, req, kAuthorizeInd, {static_cast<uint8_t>(known ? 0 : 1)}, kIndicationDelayMs);
      return true;
    }
    reply.payload = {s.authorize_value};
    if (s.authorize_indication >= 0)
      QueueIndication(st, req, kAuthorizeInd, {static_cast<uint8_t>(s.authorize_indication)}, kIndicationDelayMs);
    return true;
  }

  bool SetKey(Station& st, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (!req.repeat) s.set_key_requests.push_back(req.payload);
    reply.payload = {s.set_key_value};
    return !s.set_key_silent;
  }

  bool HdrGet(Station& st, const Request& req, Reply& reply) {
    if (!Has(req.payload, 0, 8)) {
      Error(reply, 2);
      return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (!req.repeat) s.header_gets.push_back(Bytes(req.payload.begin(), req.payload.begin() + 8));
    const uint32_t offset = Rd32(req.payload, 0), length = Rd32(req.payload, 4);
    if (length == 0 || length > 4 || !Has(s.header, offset, length)) {
      Error(reply, 4);
      return true;
    }
    uint32_t v = 0;
    for (uint32_t i = 0; i < length; ++i) v |= static_cast<uint32_t>(s.header[offset + i]) << (8 * i);
    reply.payload.clear();
    Le32(reply.payload, v);
    return true;
  }

  // Offset, length, then `length` bytes, or a 32-bit value whose low `length` bytes are written.
  bool HdrSet(Station& st, const Request& req, Reply& reply) {
    const Bytes& p = req.payload;
    if (!Has(p, 0, 8)) {
      Error(reply, 2);
      return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    const uint32_t offset = Rd32(p, 0), length = Rd32(p, 4);
    const size_t n = std::min<size_t>(length, p.size() - 8);
    if (!req.repeat) s.header_sets.push_back(Bytes(p.begin(), p.begin() + 8 + static_cast<long>(n)));  // offset, length, bytes written
    if (!Has(s.header, offset, n)) {
      Error(reply, 4);
      return true;
    }
    std::copy(p.begin() + 8, p.begin() + 8 + static_cast<long>(n), s.header.begin() + offset);
    reply.payload = {0};
    return true;
  }

  bool FactoryReset(Station& st, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!req.repeat) StateOf(st.mac).factory_resets.push_back(req.payload);
    reply.payload = {0};
    return true;
  }

  bool Uke(Station& st, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (!req.repeat) s.uke_requests.push_back(req.payload);
    reply.payload = {s.uke_status};
    return true;
  }

  bool SetEvent(Station& st, const Request& req, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (!req.repeat) s.events.push_back(req.payload);
    reply.payload = {s.event_value};
    return true;
  }

  // A counter query (duration 0xFFFF) gets result 1, 0xFFFF and the five counters; a start is recorded
  // and gets result 1 and a 16-bit 0.
  bool Loopback(Station& st, const Request& q, Reply& reply) {
    if (q.payload.size() < 15) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    SimStationState& s = StateOf(st.mac);
    if (q.payload[0] == 0xFF && q.payload[1] == 0xFF) {
      reply.payload = {1, 0xFF, 0xFF};
      for (uint32_t c : s.traffic_counters) Le32(reply.payload, c);
    } else {
      s.traffic_starts.emplace_back(q.payload.begin(), q.payload.begin() + 15);
      reply.payload = {1, 0, 0, 0, 0};
      if (s.traffic_mbps) {
        const Bytes& p = q.payload;
        const uint32_t ms = Rd16(p, 0), length = Rd16(p, 2), gapUs = Rd16(p, 10) * 1000u + Rd16(p, 13);
        const Mac peer = {p[4], p[5], p[6], p[7], p[8], p[9]};
        double perSecond = length ? s.traffic_mbps * 1e6 / (length * 8.0) : 0;
        if (gapUs) perSecond = std::min(perSecond, 1e6 / gapUs);
        const uint32_t packets = static_cast<uint32_t>(perSecond * ms / 1000.0);
        StateOf(peer).traffic_counters[1] += packets;
        if (p[12] == 1) StateOf(st.mac).traffic_counters[3] += packets;
      }
    }
    return true;
  }

  bool StaCoredump(Station& st, const Request&, Reply& reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    reply.payload = {StateOf(st.mac).sta_coredump_value};
    return true;
  }

  // No confirm: the dump follows as indications from the dumping station.
  bool CoreDump(Station& st, const Request& req, Reply&) {
    if (st.mac != kBroadcast) return false;
    ++m_dumpRequests;
    std::lock_guard<std::mutex> lock(m_mutex);
    int delay = kIndicationDelayMs;
    for (const SimDumpPiece& piece : m_dump) {
      Bytes plain = DumpIndication(piece);
      Bytes body;
      if (req.mmv == 1) {
        // Whole blocks under the factory phrase's key; the padding stays after the data.
        plain.resize((plain.size() + 15) / 16 * 16, 0);
        Bytes iv = RandomBytes(kIv);
        Bytes cipher = CbcEncrypt(st.factory_key, iv.data(), plain);
        body = iv;
        body.insert(body.end(), cipher.begin(), cipher.end());
      } else {
        body = plain;
      }
      Queue(BuildFrame(req.host, m_dumper, req.mmv, kCoreDumpInd, body), delay++);
    }
    return false;
  }

  const std::string m_interface;
  std::mutex m_mutex;  // states and the dump script
  std::map<Mac, SimStationState> m_states;
  Mac m_dumper{};
  std::vector<SimDumpPiece> m_dump;
  std::atomic<size_t> m_dumpRequests{0};

  std::mutex m_queueLock;
  std::condition_variable m_queueCv;
  std::vector<Queued> m_queue;
  bool m_stop = false;
  pcap_t* m_pcap = nullptr;
  std::thread m_thread;
  std::atomic<size_t> m_sent{0};
};

}  // namespace simadapter
