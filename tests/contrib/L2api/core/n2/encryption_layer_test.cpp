// The session key material, the default device password and the encryption layer of the stack,
// alone and under the request layer with an in-process peer that holds its own keys.
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n2/crc32.h"
#include "n2/encryption_layer.h"
#include "n2/encryption_manager.h"
#include "n2/l2_layer.h"

namespace {

using l2driver_crypt::TEncryptionManager;

// Written in the same four-groups-of-four form that GenerateDPW yields.
const char* kPassword = "ABCD-EFGH-IJKL-MNOP";
// A second valid password, used as the wrong one against a peer keyed with kPassword.
const char* kFactoryPhrase = "Fixed factory login phrase for all HPAV modules!!";

// Records what comes down to it and what goes up past it.
class Recorder : public IProtocolLayer {
 public:
  // Copies of every packet passed to this layer from either side.
  std::vector<TTxPacket> sent;
  std::vector<TRxPacket> received;
  void Transmit(TTxPacket& tx) override { sent.push_back(tx); }
  void Handle_Receive(TRxPacket& rx) override { received.push_back(rx); }
};

// The encryption layer alone, with a recorder below it and another above.
struct EncryptionLayerFixture : ::testing::Test {
  TEncryptionLayer layer;
  Recorder below, above;
  void SetUp() override {
    layer.Set_Lower_Layer(&below);
    layer.Set_Upper_Layer(&above);
  }
  // Body byte i is i·7+1, so a plain body is known byte for byte and any change from encryption
  // shows.
  static TTxPacket Request(uint8_t mmv, size_t n) {
    TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(mmv);
    for (size_t i = 0; i < n; ++i) tx.Add_Body(static_cast<uint8_t>(i * 7 + 1));
    return tx;
  }
  // Wraps a body as a received packet of the given type and version.
  static TRxPacket Received(uint16_t type, uint8_t mmv, const TOctetStream& body) {
    TRxPacket rx;
    rx.Stream() = body;
    rx.MMTYPE(type);
    rx.MMV(mmv);
    return rx;
  }
};

// Every MAC text, including an empty one and an eight-digit one, must give 19 characters: dashes
// at 4, 9 and 14 and capitals elsewhere. The 'x' fill shows whether the terminating zero was
// written.
TEST(EncryptionDpw, FourGroupsOfFourCapitalLetters) {
  for (const char* mac : {"0012AB34CD56", "000000000000", "FFFFFFFFFFFF", "0A10FF12", ""}) {
    char out[20];
    std::memset(out, 'x', sizeof out);
    ASSERT_TRUE(l2driver_crypt::GenerateDPW(mac, out)) << mac;
    ASSERT_EQ(std::strlen(out), 19u) << mac;
    for (int i = 0; i < 19; ++i) {
      if (i == 4 || i == 9 || i == 14)
        EXPECT_EQ(out[i], '-') << mac;
      else
        EXPECT_TRUE(out[i] >= 'A' && out[i] <= 'Z') << mac << " at " << i;
    }
  }
  char out[20];
  ASSERT_TRUE(l2driver_crypt::GenerateDPW("0012AB34CD56", out));
  EXPECT_STREQ(out, "DTSG-QFPP-FNUP-RQWE");  // computed independently from the definition
}

// 64 characters are accepted. At 65 the call fails and leaves the output exactly as it was.
TEST(EncryptionDpw, RefusesTextsThatDoNotFitTheDerivationBuffer) {
  char out[20] = "untouched";
  EXPECT_FALSE(l2driver_crypt::GenerateDPW(nullptr, out));
  EXPECT_TRUE(l2driver_crypt::GenerateDPW(std::string(64, 'A').c_str(), out));
  std::strcpy(out, "untouched");
  EXPECT_FALSE(l2driver_crypt::GenerateDPW(std::string(65, 'A').c_str(), out));
  EXPECT_STREQ(out, "untouched");
}

// The same 64-character limit holds for DAK, NMK and the manager. The legacy DAK refuses a
// 500-character text, a null password gives an invalid manager, and an empty one a valid manager.
TEST(EncryptionManager, PasswordLengthGate) {
  uint8_t dak[16];
  EXPECT_TRUE(l2driver_crypt::GenerateDAK(std::string(64, 'p').c_str(), dak));
  EXPECT_FALSE(l2driver_crypt::GenerateDAK(std::string(65, 'p').c_str(), dak));
  EXPECT_FALSE(l2driver_crypt::GenerateDAK(nullptr, dak));
  EXPECT_FALSE(l2driver_crypt::GenerateDAKLegacy(std::string(500, 'p').c_str(), dak));
  EXPECT_FALSE(l2driver_crypt::GenerateNMK(std::string(65, 'p').c_str(), dak));
  EXPECT_TRUE(TEncryptionManager(std::string(64, 'p').c_str(), false).IsValid());
  EXPECT_FALSE(TEncryptionManager(std::string(65, 'p').c_str(), false).IsValid());
  EXPECT_FALSE(TEncryptionManager(nullptr, true).IsValid());
  EXPECT_TRUE(TEncryptionManager("", false).IsValid());
}

// Each GenerateIV call advances the counter, so two calls leave it at 2.
TEST(EncryptionManager, IVsDifferPerPacketAndPerSession) {
  TEncryptionManager a(kPassword, false), b(kPassword, false);
  uint8_t iv1[16], iv2[16], iv3[16];
  a.GenerateIV(iv1);
  a.GenerateIV(iv2);
  b.GenerateIV(iv3);
  EXPECT_NE(0, std::memcmp(iv1, iv2, 16));
  // Same password, same moment: the IV keys come from the random source, not from the clock.
  EXPECT_NE(0, std::memcmp(iv1, iv3, 16));
  EXPECT_EQ(a.IVCounter(), 2u);
  // Same session key for the same password.
  EXPECT_EQ(0, std::memcmp(a.SessionKey(), b.SessionKey(), 16));
}

// 53 bytes are three whole 16-byte blocks (48) plus 5. Only the 48 are encrypted, the last 5 stay
// plain, and the IV passed in comes back unchanged.
TEST(EncryptionManager, CbcRoundTripLeavesPartialBlockAlone) {
  TEncryptionManager m(kPassword, false);
  uint8_t iv[16];
  m.GenerateIV(iv);
  uint8_t iv_copy[16];
  std::memcpy(iv_copy, iv, 16);
  std::vector<uint8_t> plain(53);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> data = plain;
  m.AesEncrypt(iv, data.data(), data.size());
  EXPECT_EQ(0, std::memcmp(iv, iv_copy, 16));
  EXPECT_NE(0, std::memcmp(data.data(), plain.data(), 48));
  EXPECT_EQ(0, std::memcmp(data.data() + 48, plain.data() + 48, 5));
  m.AesDecrypt(iv, data.data(), data.size());
  EXPECT_EQ(data, plain);
}

// With no keys set, a version-1 request is dropped, while a version-2 request passes down byte for
// byte.
TEST_F(EncryptionLayerFixture, VersionOneRequestWithoutKeysNeverLeaves) {
  TTxPacket tx = Request(1, 32);
  layer.Transmit(tx);
  EXPECT_TRUE(below.sent.empty());
  TTxPacket plain = Request(2, 10);
  layer.Transmit(plain);
  ASSERT_EQ(below.sent.size(), 1u);
  EXPECT_EQ(below.sent[0].Stream(), Request(2, 10).Stream());
}

// Each request goes out as a 16-byte IV followed by 32 bytes of ciphertext. Both the IVs and the
// ciphertexts of the two identical requests differ.
TEST_F(EncryptionLayerFixture, TwoRequestsCarryDifferentIVsAndEachDecryptsBack) {
  ASSERT_TRUE(layer.SetDPW(kPassword, false));
  TTxPacket first = Request(1, 32), second = Request(1, 32);
  layer.Transmit(first);
  layer.Transmit(second);
  ASSERT_EQ(below.sent.size(), 2u);
  const TOctetStream plain = Request(1, 32).Stream();
  for (const TTxPacket& p : below.sent) ASSERT_EQ(p.Stream().size(), 16 + 32);
  EXPECT_NE(0, std::memcmp(below.sent[0].Stream().ptr(0), below.sent[1].Stream().ptr(0), 16));
  EXPECT_NE(0, std::memcmp(below.sent[0].Stream().ptr(16), below.sent[1].Stream().ptr(16), 32));

  // A peer with the same password decrypts each with the IV it carries.
  TEncryptionManager peer(kPassword, false);
  for (const TTxPacket& p : below.sent) {
    TOctetStream s = p.Stream();
    TOctetStream iv = s.pop_front(16);
    peer.AesDecrypt(iv.ptr(0), s.ptr(0), s.size());
    EXPECT_EQ(s, plain);
  }
  // And the layer's own receive path does the same.
  for (const TTxPacket& p : below.sent) {
    // The type is the request type plus one, as a confirm. The layer strips the IV and decrypts
    // before passing the packet up.
    TRxPacket rx = Received(MMTYPE_APSTA_INFO_REQ + 1, 1, p.Stream());
    layer.Handle_Receive(rx);
  }
  ASSERT_EQ(above.received.size(), 2u);
  EXPECT_EQ(above.received[0].Stream(), plain);
  EXPECT_EQ(above.received[1].Stream(), plain);
}

// 15 bytes cannot hold an IV, so that packet is dropped. From 16 + 32 + 7 = 55 bytes, the IV and
// the 7-byte tail are removed, leaving 32.
TEST_F(EncryptionLayerFixture, ReceivePathBoundaries) {
  ASSERT_TRUE(layer.SetDPW(kPassword, false));
  // Shorter than its IV: dropped.
  TRxPacket tiny = Received(0xA04D, 1, TOctetStream(15));
  layer.Handle_Receive(tiny);
  EXPECT_TRUE(above.received.empty());
  // Exactly an IV: passes up empty (the request layer drops it).
  TRxPacket bare = Received(0xA04D, 1, TOctetStream(16));
  layer.Handle_Receive(bare);
  ASSERT_EQ(above.received.size(), 1u);
  EXPECT_EQ(above.received.back().Stream().size(), 0u);
  // A trailing partial block is cut off, never read as ciphertext.
  TRxPacket ragged = Received(0xA04D, 1, TOctetStream(16 + 32 + 7));
  layer.Handle_Receive(ragged);
  EXPECT_EQ(above.received.back().Stream().size(), 32u);
  // Channel-monitor indications and version-2 bodies are never touched.
  TOctetStream body(40);
  body.set(0x5A, 3);
  TRxPacket ind = Received(MMTYPE_APCHANNEL_MONITOR_IND, 1, body);
  layer.Handle_Receive(ind);
  EXPECT_EQ(above.received.back().Stream(), body);
  TRxPacket v2 = Received(0xA04D, 2, body);
  layer.Handle_Receive(v2);
  EXPECT_EQ(above.received.back().Stream(), body);
}

// Manager() is compared as a handle. Refused passwords keep the same one, and an accepted password
// replaces it.
TEST_F(EncryptionLayerFixture, RefusedPasswordKeepsTheCurrentKeys) {
  ASSERT_TRUE(layer.SetDPW(kPassword, false));
  auto before = layer.Manager();
  EXPECT_FALSE(layer.SetDPW(std::string(65, 'x').c_str(), false));
  EXPECT_FALSE(layer.SetDPW(nullptr, false));
  EXPECT_EQ(layer.Manager(), before);
  EXPECT_TRUE(layer.SetDPW(kFactoryPhrase, false));
  EXPECT_NE(layer.Manager(), before);
}

// An in-process adapter below the encryption layer: decrypts each request with its own keys, checks
// the plain body's CRC and answers the confirm at once (on the sending thread).
class PeerLayer : public IProtocolLayer {
 public:
  // Holds its own keys for the given password, so a mismatch with the layer's password surfaces as
  // a failed CRC.
  explicit PeerLayer(const char* password) : m_keys(password, false) {}
  int requests = 0;
  int answered = 0;
  bool tamper = false;
  void Transmit(TTxPacket& tx) override {
    ++requests;
    TOctetStream s = tx.Stream();
    TOctetStream iv = s.pop_front(16);
    m_keys.AesDecrypt(iv.ptr(0), s.ptr(0), s.size());
    uint16_t len = s.toTU16(0, 1);
    // The decrypted body is [length:2][payload][CRC:4], so it needs length + 6 bytes. A zero
    // length or a shorter body gets no answer.
    if (len == 0 || s.size() < len + 6u) return;
    if (Crc32(s.ptr(2), len) != s.toTU32(2 + len, 1)) return;  // not our key: no answer
    // The first payload byte is echoed back as the confirm's id.
    uint8_t id = s[2];
    // Confirm: [L][id][payload 0xC0 0xFF 0xEE][CRC][padding]
    TOctetStream plain;
    plain.push_back(id);
    plain.push_back(static_cast<uint8_t>(0xC0));
    plain.push_back(static_cast<uint8_t>(0xFF));
    plain.push_back(static_cast<uint8_t>(0xEE));
    // n = 4 (id plus three payload bytes). With the 2-byte length in front and the 4-byte CRC
    // behind, the body is 10 bytes, padded with 0xA5 to 16.
    uint16_t n = plain.size();
    uint32_t crc = Crc32(plain.ptr(0), n);
    plain.push_front(n);
    plain.push_back(crc);
    while (plain.size() % 16) plain.push_back(static_cast<uint8_t>(0xA5));
    // Fixed IV: nine bytes set, the other seven zero.
    uint8_t fresh_iv[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    m_keys.AesEncrypt(fresh_iv, plain.ptr(0), plain.size());
    // One bit of the first ciphertext block is flipped after encryption, so the layer's CRC check
    // on the decrypted confirm fails.
    if (tamper) plain.set(static_cast<uint8_t>(plain[0] ^ 1), 0);
    plain.push_front(TOctetStream(fresh_iv, 16));
    TRxPacket rx;
    rx.Stream() = plain;
    rx.MMTYPE(static_cast<uint16_t>(tx.MMTYPE() + 1));
    rx.MMV(1);
    ++answered;
    // The answer goes up on the sending thread, before Transmit returns.
    Get_Upper_Layer()->Handle_Receive(rx);
  }
  void Handle_Receive(TRxPacket&) override {}

 private:
  TEncryptionManager m_keys;
};

// The stack runs request layer → encryption layer → peer, and the peer answers back up into the
// encryption layer. The 20 timeout override shortens each wait and is reset in TearDown.
struct EncryptionStackFixture : ::testing::Test {
  TL2Layer l2;
  TEncryptionLayer enc;
  std::unique_ptr<PeerLayer> peer;
  void Build(const char* peer_password) {
    peer = std::make_unique<PeerLayer>(peer_password);
    l2.Set_Lower_Layer(&enc);
    enc.Set_Upper_Layer(&l2);
    enc.Set_Lower_Layer(peer.get());
    peer->Set_Upper_Layer(&enc);
    TL2Layer::SetTimeoutOverrideForTesting(20);
  }
  void TearDown() override { TL2Layer::SetTimeoutOverrideForTesting(-1); }
  bool Exchange(TRxPacket& rx) {
    TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(1);
    l2.Transmit(tx);
    return l2.Get_Response_Message(rx);
  }
};

// Of the confirm, only the three payload bytes C0 FF EE reach the test, and one request was
// enough.
TEST_F(EncryptionStackFixture, RightPasswordGivesTheConfirm) {
  Build(kPassword);
  ASSERT_TRUE(enc.SetDPW(kPassword, false));
  TRxPacket rx;
  ASSERT_TRUE(Exchange(rx));
  EXPECT_EQ(rx.MMTYPE(), MMTYPE_APSTA_INFO_REQ + 1);
  ASSERT_EQ(rx.Stream().size(), 3u);
  EXPECT_EQ(rx.Stream()[0], 0xC0);
  EXPECT_EQ(rx.Stream()[2], 0xEE);
  EXPECT_EQ(peer->requests, 1);
}

// With the wrong password the peer's CRC check fails every time, so it never answers and the
// request layer ends in TIME_OUT.
TEST_F(EncryptionStackFixture, WrongPasswordFailsAfterAllTries) {
  Build(kPassword);
  ASSERT_TRUE(enc.SetDPW(kFactoryPhrase, false));
  TRxPacket rx;
  EXPECT_FALSE(Exchange(rx));
  EXPECT_EQ(peer->requests, 5);  // APSTA_INFO: five tries
  EXPECT_EQ(peer->answered, 0);
  EXPECT_EQ(l2.CurrentStatus(), TL2Layer::TIME_OUT);
}

// The peer answers all five tries, but each confirm fails its CRC, so the exchange still fails.
TEST_F(EncryptionStackFixture, TamperedConfirmFailsItsCrcAndIsSentAgain) {
  Build(kPassword);
  ASSERT_TRUE(enc.SetDPW(kPassword, false));
  peer->tamper = true;
  TRxPacket rx;
  EXPECT_FALSE(Exchange(rx));
  EXPECT_EQ(peer->answered, 5);  // each bad CRC wakes the sender, which tries again
}

}  // namespace
