// Replacing the session keys while the queue thread decrypts and a requester encrypts with them.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "n2/encryption_layer.h"

namespace {

class Sink : public IProtocolLayer {
 public:
  std::atomic<int> up{0}, down{0};
  void Transmit(TTxPacket&) override { ++down; }
  void Handle_Receive(TRxPacket&) override { ++up; }
};

// SetDPW swaps the manager while other threads are inside AesDecrypt/AesEncrypt with the old one; the
// old one must stay alive until they finish (AddressSanitizer reports a use after free otherwise,
// ThreadSanitizer a race on the pointer).
TEST(EncryptionLayerMt, SetDpwNeverFreesKeysInUse) {
  TEncryptionLayer layer;
  Sink sink;
  layer.Set_Lower_Layer(&sink);
  layer.Set_Upper_Layer(&sink);
  ASSERT_TRUE(layer.SetDPW("first password", false));

  std::atomic<bool> stop{false};
  std::thread queue([&] {
    while (!stop) {
      TRxPacket rx;
      rx.Stream() = TOctetStream(16 + 1024);
      rx.MMTYPE(0xA05D);
      rx.MMV(1);
      layer.Handle_Receive(rx);
    }
  });
  std::thread requester([&] {
    while (!stop) {
      TTxPacket tx(0xA05C, ETHERTYPE_VENDOR_MM);
      tx.MMV(1);
      tx.Stream() = TOctetStream(1024);
      layer.Transmit(tx);
    }
  });
  // Swap at least 40 times, and until both threads have been through the layer a few times between
  // swaps (a loaded machine may schedule them late); give up after a few seconds.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int i = 0; i < 40 || sink.up < 20 || sink.down < 20; ++i) {
    ASSERT_TRUE(layer.SetDPW(i % 2 ? "first password" : "second password", i % 3 == 0));
    if (std::chrono::steady_clock::now() > give_up) break;
  }
  stop = true;
  queue.join();
  requester.join();
  EXPECT_GT(sink.up.load(), 0);
  EXPECT_GT(sink.down.load(), 0);
}

}  // namespace
