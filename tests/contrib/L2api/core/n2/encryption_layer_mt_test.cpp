// Replacing the session keys while the queue thread decrypts and a requester encrypts with them.
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "n2/encryption_layer.h"
#include "n2/keymgr_crypto.h"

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

// Threads deriving keys of more passwords than the key cache holds, each in its own order, always get
// the key an uncached derivation gives (a torn or mixed-up entry would show as a wrong key here, a
// race on the entries under ThreadSanitizer).
TEST(EncryptionLayerMt, KeyCacheGivesEveryThreadTheRightKey) {
  l2driver_crypt::ClearKeyCache();
  const size_t kPasswords = l2driver_crypt::KEY_CACHE_CAPACITY + 16;
  std::vector<std::string> passwords;
  std::vector<std::vector<uint8_t>> reference;
  for (size_t i = 0; i < kPasswords; ++i) {
    passwords.push_back("station password " + std::to_string(i));
    std::vector<uint8_t> dak(16);
    ASSERT_TRUE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>(passwords[i].data()), passwords[i].size(),
                                l2driver_crypt::kDakSalt, 8, 1000, dak.data(), dak.size()));
    reference.push_back(dak);
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      for (size_t round = 0; round < 3; ++round) {
        for (size_t k = 0; k < kPasswords; ++k) {
          size_t i = (k * (2 * t + 1) + round) % kPasswords;  // each thread walks its own order
          uint8_t dak[16];
          if (!l2driver_crypt::GenerateDAK(passwords[i].c_str(), dak) ||
              std::memcmp(dak, reference[i].data(), sizeof dak) != 0)
            ++wrong;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
