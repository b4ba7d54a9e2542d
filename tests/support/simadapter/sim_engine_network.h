// One logical network behind a simulated adapter, as the engine's station database asks about it:
// the network-information answer (one network of the adapter's NID with the asking station as a
// member), the network statistics (the other stations of the network with their rate words: the same
// ones in every answer, or moving a little from one answer to the next as a real link's rates do) and
// the bridge table. Also builds the channel-monitor indication frames that a station sends unasked.
//
// Usage: install after the other answers of the adapter (it replaces those four message types).
#pragma once

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <mutex>
#include <vector>

#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_wire.h"

namespace simadapter {

class EngineNetwork {
 public:
  static constexpr uint16_t kNwInfo = 0xA028, kNwStats = 0xA02C, kBrgInfo = 0xA03C;
  static constexpr uint16_t kChannelMonitorInd = 0xA042;

  EngineNetwork(Bytes nid, std::vector<Mac> members, std::vector<Mac> bridged)
      : m_nid(std::move(nid)), m_members(std::move(members)), m_bridged(std::move(bridged)) {}

  void Install(SimAdapter& adapter) {
    adapter.SetHandler(kNwInfo, [this](Station& st, const Request&, Reply& r) { return NwInfo(st, r); });
    adapter.SetHandler(kNwStats, [this](Station& st, const Request&, Reply& r) { return NwStats(st, r); });
    adapter.SetHandler(kBrgInfo, [this](Station&, const Request&, Reply& r) { return BrgInfo(r); });
  }

  // Replaces the bridged addresses the adapter reports from now on.
  void SetBridged(std::vector<Mac> bridged) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bridged = std::move(bridged);
  }

  // Rate words of every peer: transmit word, receive word (rate in bits 0-10, fields in 12-15).
  static constexpr uint16_t kTxWord = 0x5123, kRxWord = 0x9045;
  // With `move`, the rates of each peer lie up to kRateSwing from those of kTxWord and kRxWord, another
  // value from one answer to the next and from one peer to the next; the fields stay.
  static constexpr int kRateSwing = 4;
  void SetRatesMove(bool move) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ratesMove = move;
  }
  // The rate word of a peer (its place among the others) in an answer (counted from 0).
  static uint16_t MovedRate(uint16_t word, unsigned answer, unsigned peer) {
    const int swing = static_cast<int>((3 * answer + 5 * peer) % (2 * kRateSwing + 1)) - kRateSwing;
    const int rate = static_cast<int>(word & 0x7FF) + swing;
    return static_cast<uint16_t>((word & ~0x7FF) | (rate & 0x7FF));
  }

  // A channel-monitor indication of protocol version 2 from `station` to `host`: message id, one more
  // byte, then the measurement payload.
  static Bytes ChannelMonitorIndication(const Mac& host, const Mac& station, const Bytes& payload) {
    Bytes body = {0x00, 0x00};
    std::copy(payload.begin(), payload.end(), std::back_inserter(body));
    return BuildFrame(host, station, 2, kChannelMonitorInd, body);
  }

 private:
  // One network record: NID, SNID, TEI, role 2 (a member), CCo MAC, access, coordinating networks,
  // and a last byte of 0; then the block of network MACs.
  bool NwInfo(const Station& st, Reply& r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes& p = r.payload;
    p = {1};
    p.insert(p.end(), m_nid.begin(), m_nid.end());
    p.insert(p.end(), {5, 2, 2});
    p.insert(p.end(), st.mac.begin(), st.mac.end());
    p.insert(p.end(), {0, 0, 0});
    p.insert(p.end(), st.mac.begin(), st.mac.end());
    return true;
  }

  // The other members of the network.
  bool NwStats(const Station& st, Reply& r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const unsigned answer = m_answers++;
    Bytes& p = r.payload;
    p = {0};
    for (const Mac& m : m_members) {
      if (m == st.mac) continue;
      const uint16_t tx = m_ratesMove ? MovedRate(kTxWord, answer, p[0]) : kTxWord;
      const uint16_t rx = m_ratesMove ? MovedRate(kRxWord, answer + 1, p[0]) : kRxWord;
      p.insert(p.end(), m.begin(), m.end());
      p.insert(p.end(), {static_cast<uint8_t>(tx), static_cast<uint8_t>(tx >> 8)});
      p.insert(p.end(), {static_cast<uint8_t>(rx), static_cast<uint8_t>(rx >> 8)});
      ++p[0];
    }
    return true;
  }

  bool BrgInfo(Reply& r) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Bytes& p = r.payload;
    p = {1, 3, static_cast<uint8_t>(m_bridged.size())};
    for (const Mac& m : m_bridged) p.insert(p.end(), m.begin(), m.end());
    return true;
  }

  std::mutex m_mutex;
  const Bytes m_nid;
  const std::vector<Mac> m_members;
  std::vector<Mac> m_bridged;
  bool m_ratesMove = false;
  unsigned m_answers = 0;  // network-statistics answers given
};

}  // namespace simadapter
