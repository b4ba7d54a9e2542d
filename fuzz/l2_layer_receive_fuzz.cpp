// Feeds received packets into the request/response layer: confirms for a pending request (matching,
// CRC check, version-1 and version-2 bodies) and indications for subscribers.
//
// Input: a sequence of records [flags][type lo][type hi][len lo][len hi][len bytes]. flags bit 0:
// version 1 (else 2); bit 1: starts a new request before this packet; bit 2: ethertype 0x88E1.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "n2/l2_layer.h"

namespace {

// Below the request layer: answers each request with the packets the input queues for it, on the
// sending thread, as a peer that replies at once would.
class FuzzPeer : public IProtocolLayer {
 public:
  std::vector<TRxPacket> answers;
  void Transmit(TTxPacket& tx) override {
    volatile uint16_t sink = tx.Stream().size();
    (void)sink;
    std::vector<TRxPacket> now;
    now.swap(answers);
    for (TRxPacket& rx : now) Get_Upper_Layer()->Handle_Receive(rx);
  }
  void Handle_Receive(TRxPacket& rx) override { Get_Upper_Layer()->Handle_Receive(rx); }
};

size_t g_indicated = 0;
void OnIndication(const uint8_t* data, uint16_t length) {
  for (uint16_t i = 0; i < length; ++i) g_indicated += data[i];
}
void OnRich(const uint8_t* data, uint16_t length, const uint8_t* mac) {
  g_indicated += length ? data[length - 1] : 0;
  g_indicated += mac[5];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    TL2Layer::SetTimeoutOverrideForTesting(0);
    return true;
  }();
  (void)init;
  TL2Layer layer;
  FuzzPeer peer;
  layer.Set_Lower_Layer(&peer);
  peer.Set_Upper_Layer(&layer);
  layer.Subscribe(OnIndication, MMTYPE_APCM_AUTHORIZE_IND);
  layer.Subscribe(OnIndication, MMTYPE_COREDUMP_IND);
  layer.SubscribeRich(OnRich);

  const uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
  size_t pos = 0;
  while (pos + 5 <= size) {
    uint8_t flags = data[pos];
    uint16_t type = static_cast<uint16_t>(data[pos + 1] | (data[pos + 2] << 8));
    size_t len = static_cast<size_t>(data[pos + 3] | (data[pos + 4] << 8));
    pos += 5;
    if (len > size - pos) len = size - pos;
    if (len > 1600) len = 1600;
    std::vector<uint8_t> bytes;
    bytes.push_back((flags & 4) ? 0x88 : 0x89);
    bytes.push_back((flags & 4) ? 0xE1 : 0x12);
    bytes.insert(bytes.end(), data + pos, data + pos + len);
    pos += len;
    TRxPacket rx(bytes.data(), static_cast<uint16_t>(bytes.size()), mac);
    rx.MMTYPE(type);
    rx.MMV((flags & 1) ? 1 : 2);
    if (flags & 2) {
      peer.answers.push_back(rx);
      TTxPacket tx(static_cast<uint16_t>(type - 1), ETHERTYPE_VENDOR_MM);
      tx.MMV((flags & 1) ? 1 : 2);
      tx.Add_Body(static_cast<uint8_t>(flags));
      layer.Transmit(tx);
      TRxPacket response;
      if (layer.Get_Response_Message(response)) (void)response.Stream().size();
    } else {
      layer.Handle_Receive(rx);
    }
  }
  layer.Unsubscribe(OnIndication);
  layer.UnsubscribeRich(OnRich);
  return 0;
}
