// A scripted stand-in for the protocol layers below the request layer: records every request that
// comes down and answers with whatever the test scripts, on the sending thread or later.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "n2/crc32.h"
#include "n2/protocol_layer.h"

namespace testsupport {

class ScriptedPeer : public IProtocolLayer {
 public:
  // Called for each request that reaches the peer, after it was recorded.
  std::function<void(ScriptedPeer&, const TTxPacket&)> on_send;

  void Transmit(TTxPacket& tx) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_sent.push_back(tx);
    }
    if (on_send) on_send(*this, tx);
  }
  void Handle_Receive(TRxPacket& rx) override { Deliver(rx); }

  // Hands a received message to the layer above, as the queue thread would.
  void Deliver(TRxPacket rx) { Get_Upper_Layer()->Handle_Receive(rx); }

  std::vector<TTxPacket> sent() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
  }
  size_t sent_count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent.size();
  }

  // The message id of a version-2 request ([id][payload][zero padding]).
  static uint8_t IdOfV2(const TTxPacket& tx) { return tx.Stream()[0]; }
  // The message id of a version-1 request ([L][id][payload][CRC][padding]).
  static uint8_t IdOfV1(const TTxPacket& tx) { return tx.Stream()[2]; }

  // A received version-2 message: [id][payload].
  static TRxPacket V2(uint16_t type, uint8_t id, std::vector<uint8_t> payload = {}) {
    std::vector<uint8_t> bytes = {0x89, 0x12, id};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    TRxPacket rx(bytes.data(), static_cast<uint16_t>(bytes.size()), kPeerMac);
    rx.MMTYPE(type);
    rx.MMV(2);
    return rx;
  }

  // A received, already decrypted version-1 message: [L][id][payload][CRC][16 padding bytes].
  static TRxPacket V1(uint16_t type, uint8_t id, std::vector<uint8_t> payload = {},
                      bool bad_crc = false) {
    std::vector<uint8_t> plain = {id};
    plain.insert(plain.end(), payload.begin(), payload.end());
    uint32_t crc = Crc32(plain.data(), plain.size()) ^ (bad_crc ? 1u : 0u);
    uint16_t len = static_cast<uint16_t>(plain.size());
    std::vector<uint8_t> bytes = {0x89, 0x12, static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8)};
    bytes.insert(bytes.end(), plain.begin(), plain.end());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    bytes.insert(bytes.end(), 16, 0xEE);
    TRxPacket rx(bytes.data(), static_cast<uint16_t>(bytes.size()), kPeerMac);
    rx.MMTYPE(type);
    rx.MMV(1);
    return rx;
  }

  static constexpr uint8_t kPeerMac[6] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

 private:
  std::mutex m_mutex;
  std::vector<TTxPacket> m_sent;
};

}  // namespace testsupport
