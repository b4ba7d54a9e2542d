// Known-answer tests of SHA-256, HMAC-SHA256, PBKDF1-SHA256 and the AES block cipher with our CBC
// chaining, and of the HomePlug AV key derivations built on them.
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n2/encryption_manager.h"
#include "n2/keymgr_aes.h"
#include "n2/keymgr_crypto.h"

namespace {

// Parses each pair of hex digits into one byte, so "0a0b" gives {0x0a, 0x0b}; the loop needs two
// characters per step, so a trailing odd digit is dropped ("0a0" gives {0x0a}), and a pair that is
// not hex makes std::stoi throw.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// Writes two lowercase digits per byte, high nibble first, so 0xAB becomes "ab"; the expected
// digests in this file are written in lowercase for this reason.
std::string ToHex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Copies the characters without a terminating zero, so "Jefe" gives four bytes.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// FIPS 180-4 examples.
struct ShaCase {
  // The text that is repeated to build the hashed message.
  std::string message;
  // How many copies of message are joined; 1 for the short vectors and 1000000 for the
  // single-character one.
  size_t repeat;
  const char* digest;
};

// Names a case in test output by its first eight characters and its repeat count, so the
// million-byte case shows as "ax1000000" instead of printing its whole message.
void PrintTo(const ShaCase& c, std::ostream* os) { *os << c.message.substr(0, 8) << "x" << c.repeat; }

class KeymgrSha256Vectors : public ::testing::TestWithParam<ShaCase> {};

TEST_P(KeymgrSha256Vectors, OneShotAndIncrementalAgreeWithPublishedDigest) {
  const ShaCase& c = GetParam();
  std::string message;
  // Builds the full input by joining copies, so the "a" case hashes exactly 1,000,000 bytes.
  for (size_t i = 0; i < c.repeat; ++i) message += c.message;
  uint8_t out[32];
  KeymgrSha256(reinterpret_cast<const uint8_t*>(message.data()), message.size(), out);
  EXPECT_EQ(ToHex(out, 32), c.digest);

  // Fed in uneven slices that straddle block boundaries.
  sha256_context ctx;
  sha256_init(&ctx);
  // The slice lengths run 1, 4, 13, 40, 24, 73, 26 and so on, each between 1 and 97. After the
  // first four slices 58 bytes are in, and the fifth slice ends at 82, so slices start and end at
  // varied offsets around the 64-byte block boundaries.
  size_t pos = 0, step = 1;
  while (pos < message.size()) {
    // Clips the last slice to the bytes that remain.
    size_t n = std::min(step, message.size() - pos);
    sha256_update(&ctx, reinterpret_cast<const uint8_t*>(message.data()) + pos, n);
    pos += n;
    step = step * 3 % 97 + 1;
  }
  uint8_t out2[32];
  sha256_final(&ctx, out2);
  EXPECT_EQ(ToHex(out2, 32), c.digest);
}

INSTANTIATE_TEST_SUITE_P(
    Fips180, KeymgrSha256Vectors,
    ::testing::Values(
        ShaCase{"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        ShaCase{"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        ShaCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
                "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        ShaCase{"a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}));

// RFC 4231 test cases 1 to 7.
struct HmacCase {
  std::vector<uint8_t> key;
  std::vector<uint8_t> data;
  const char* mac;  // test case 5 publishes only the leading 16 bytes
};

void PrintTo(const HmacCase& c, std::ostream* os) { *os << "key" << c.key.size() << "_data" << c.data.size(); }

class KeymgrHmacVectors : public ::testing::TestWithParam<HmacCase> {};

TEST_P(KeymgrHmacVectors, MatchesRfc4231) {
  const HmacCase& c = GetParam();
  // The expected length comes from the hex string: 64 digits ask for 32 bytes, and the 32 digits
  // of test case 5 ask for 16 bytes.
  size_t n = std::strlen(c.mac) / 2;
  // Zeroed so the bytes past n can show whether anything wrote beyond the requested length.
  uint8_t out[32] = {};
  KeymgrHmac(c.key.data(), c.key.size(), c.data.data(), c.data.size(), out, n);
  EXPECT_EQ(ToHex(out, n), c.mac);
  // Nothing beyond the asked length is written.
  for (size_t i = n; i < 32; ++i) EXPECT_EQ(out[i], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4231, KeymgrHmacVectors,
    ::testing::Values(
        HmacCase{std::vector<uint8_t>(20, 0x0b), Bytes("Hi There"),
                 "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        HmacCase{Bytes("Jefe"), Bytes("what do ya want for nothing?"),
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        HmacCase{std::vector<uint8_t>(20, 0xaa), std::vector<uint8_t>(50, 0xdd),
                 "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        HmacCase{Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::vector<uint8_t>(50, 0xcd),
                 "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        HmacCase{std::vector<uint8_t>(20, 0x0c), Bytes("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b"},
        HmacCase{std::vector<uint8_t>(131, 0xaa), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
                 "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        HmacCase{std::vector<uint8_t>(131, 0xaa),
                 Bytes("This is a test using a larger than block-size key and a larger than block-size data. "
                       "The key needs to be hashed before being used by the HMAC algorithm."),
                 "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"}));

// Works out three SHA-256 rounds by hand, then checks that KeymgrPbkdf1Key with 3 iterations gives
// their first 20 bytes.
TEST(KeymgrPbkdf1, IsIteratedSha256OfPasswordAndSalt) {
  // T1 = SHA-256("password" ‖ "saltsalt"), T2 = SHA-256(T1), T3 = SHA-256(T2).
  std::vector<uint8_t> t(32);
  std::string input = "passwordsaltsalt";
  KeymgrSha256(reinterpret_cast<const uint8_t*>(input.data()), input.size(), t.data());
  KeymgrSha256(t.data(), 32, t.data());
  KeymgrSha256(t.data(), 32, t.data());
  // A 20-byte output shows that an output shorter than the 32-byte digest keeps the leading bytes.
  uint8_t out[20];
  ASSERT_TRUE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>("password"), 8,
                              reinterpret_cast<const uint8_t*>("saltsalt"), 8, 3, out, sizeof out));
  EXPECT_EQ(ToHex(out, sizeof out), ToHex(t.data(), sizeof out));
}

// HomePlug AV publishes the NMK of the default network password "HomePlugAV" and its NID.
TEST(KeymgrPbkdf1, HomePlugAvNetworkKeysMatchPublishedValues) {
  uint8_t nmk[16];
  ASSERT_TRUE(l2driver_crypt::GenerateNMK("HomePlugAV", nmk));
  EXPECT_EQ(ToHex(nmk, 16), "50d3e4933f855b7040784df815aa8db7");
  ASSERT_TRUE(l2driver_crypt::GenerateNMK("HomePlugAV0123", nmk));
  EXPECT_EQ(ToHex(nmk, 16), "b59319d7e8157ba001b018669ccee30d");

  ASSERT_TRUE(l2driver_crypt::GenerateNMK("HomePlugAV", nmk));
  uint8_t nid[7];
  // Security level 0; the next test shows how the level changes only the last byte.
  l2driver_crypt::GenerateNID(nmk, 0, nid);
  EXPECT_EQ(ToHex(nid, 7), "b0f2e695666b03");
}

TEST(KeymgrPbkdf1, NidCarriesSecurityLevelInBits4And5) {
  uint8_t nmk[16];
  ASSERT_TRUE(l2driver_crypt::GenerateNMK("HomePlugAV", nmk));
  uint8_t nid0[7], nid2[7], nid3[7], nid7[7];
  l2driver_crypt::GenerateNID(nmk, 0, nid0);
  l2driver_crypt::GenerateNID(nmk, 2, nid2);
  l2driver_crypt::GenerateNID(nmk, 3, nid3);
  // Level 7 gives the same last byte as level 3, because 7 & 3 is 3.
  l2driver_crypt::GenerateNID(nmk, 7, nid7);  // only two bits are kept
  EXPECT_EQ(nid2[6], 0x23);
  // The two top bits of the last byte stay clear at level 2.
  EXPECT_EQ(nid2[6] & 0xC0, 0);
  EXPECT_EQ((nid2[6] >> 4) & 3, 2);
  EXPECT_EQ(nid3[6], 0x33);
  EXPECT_EQ(nid7[6], 0x33);
  // The first six bytes do not depend on the level.
  EXPECT_EQ(0, std::memcmp(nid0, nid2, 6));
}

// Reference values computed independently from the definition (PBKDF1 = iterated SHA-256).
TEST(KeymgrPbkdf1, DeviceAccessKeyAndSessionKeyMatchReference) {
  uint8_t dak[16];
  ASSERT_TRUE(l2driver_crypt::GenerateDAK("0123456789abcdef", dak));
  EXPECT_EQ(ToHex(dak, 16), "abf5258058d8bca02de60cd5b9367aa2");
  l2driver_crypt::TEncryptionManager manager("0123456789abcdef", false);
  ASSERT_TRUE(manager.IsValid());
  EXPECT_EQ(ToHex(manager.SessionKey(), 16), "8746d709784f8afe2eb5d063c2b093f3");
  l2driver_crypt::TEncryptionManager factory("Fixed factory login phrase for all HPAV modules!!", false);
  EXPECT_EQ(ToHex(factory.SessionKey(), 16), "0d6b10deda85a3daff227612aacf793f");
}

TEST(KeymgrPbkdf1, LegacyAgreesWithoutZeroBytesAndStopsAtTheFirstOne) {
  const uint8_t salt_plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The zero at index 2 is the byte the legacy derivation stops at.
  const uint8_t salt_zero[8] = {1, 2, 0, 4, 5, 6, 7, 8};
  const uint8_t pw[] = {'s', 'e', 'c', 'r', 'e', 't'};
  uint8_t a[16], b[16];
  ASSERT_TRUE(KeymgrPbkdf1Key(pw, sizeof pw, salt_plain, 8, 1000, a, 16));
  ASSERT_TRUE(KeymgrPbkdf1KeyLegacy(pw, sizeof pw, salt_plain, 8, 1000, b, 16));
  EXPECT_EQ(0, std::memcmp(a, b, 16));

  ASSERT_TRUE(KeymgrPbkdf1Key(pw, sizeof pw, salt_zero, 8, 1000, a, 16));
  ASSERT_TRUE(KeymgrPbkdf1KeyLegacy(pw, sizeof pw, salt_zero, 8, 1000, b, 16));
  // With a zero in the salt, the two derivations disagree.
  EXPECT_NE(0, std::memcmp(a, b, 16));
  // The legacy hash covers "secret" ‖ 01 02 only.
  const uint8_t cut[] = {'s', 'e', 'c', 'r', 'e', 't', 1, 2};
  // The password joined with the salt bytes before the zero (01 02), hashed as one input with no
  // salt, matches the legacy result, so the legacy input ends at the first zero byte.
  ASSERT_TRUE(KeymgrPbkdf1Key(cut, sizeof cut, nullptr, 0, 1000, a, 16));
  EXPECT_EQ(0, std::memcmp(a, b, 16));

  // The DAKs of ordinary passwords agree (the DAK salt holds no zero byte).
  uint8_t d1[16], d2[16];
  ASSERT_TRUE(l2driver_crypt::GenerateDAK("ABCD-EFGH-IJKL-MNOP", d1));
  ASSERT_TRUE(l2driver_crypt::GenerateDAKLegacy("ABCD-EFGH-IJKL-MNOP", d2));
  EXPECT_EQ(0, std::memcmp(d1, d2, 16));
  // The factory phrase's DAK starts with a zero byte, so its legacy session key differs.
  l2driver_crypt::TEncryptionManager normal("Fixed factory login phrase for all HPAV modules!!", false);
  l2driver_crypt::TEncryptionManager legacy("Fixed factory login phrase for all HPAV modules!!", true);
  EXPECT_NE(0, std::memcmp(normal.SessionKey(), legacy.SessionKey(), 16));
}

struct LengthCase {
  // Length of the password buffer, filled with 'p'.
  size_t password;
  // Length of the salt buffer, filled with 's'.
  size_t salt;
  // Whether password plus salt fits the shared 72-byte buffer.
  bool accepted;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.password << "+" << c.salt; }

class KeymgrPbkdf1Buffer : public ::testing::TestWithParam<LengthCase> {};

// Password and salt share one 72-byte buffer: what does not fit is refused, never cut or overrun.
TEST_P(KeymgrPbkdf1Buffer, RefusesInputBeyondTheDerivationBuffer) {
  const LengthCase& c = GetParam();
  std::vector<uint8_t> pw(c.password, 'p'), salt(c.salt, 's');
  uint8_t out[16];
  // Marks out with 0xEE so that any write made on refusal would show.
  std::memset(out, 0xEE, sizeof out);
  EXPECT_EQ(KeymgrPbkdf1Key(pw.data(), pw.size(), salt.data(), salt.size(), 10, out, 16), c.accepted);
  // Reuses out, which the call above overwrote when it accepted; that is why the 0xEE check only
  // runs for refused cases.
  EXPECT_EQ(KeymgrPbkdf1KeyLegacy(pw.data(), pw.size(), salt.data(), salt.size(), 10, out, 16), c.accepted);
  if (!c.accepted) {
    for (uint8_t b : out) EXPECT_EQ(b, 0xEE);
  }
}

// Each pair sits on the edge of the 72-byte buffer: 64 + 8 = 72 is accepted and 65 + 8 = 73 is
// refused, for either side alone as well. The 1000 + 8 case lies far beyond it.
INSTANTIATE_TEST_SUITE_P(Boundaries, KeymgrPbkdf1Buffer,
                         ::testing::Values(LengthCase{64, 8, true}, LengthCase{65, 8, false},
                                           LengthCase{72, 0, true}, LengthCase{73, 0, false},
                                           LengthCase{0, 72, true}, LengthCase{0, 73, false},
                                           LengthCase{1000, 8, false}));

TEST(KeymgrPbkdf1, RefusesZeroIterationsAndOverlongOutput) {
  uint8_t out[33];
  // Zero iterations are refused.
  EXPECT_FALSE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>("pw"), 2, nullptr, 0, 0, out, 16));
  // 33 bytes is more than one 32-byte SHA-256 digest, so it is refused, while exactly 32 is
  // accepted.
  EXPECT_FALSE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>("pw"), 2, nullptr, 0, 1, out, 33));
  EXPECT_TRUE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>("pw"), 2, nullptr, 0, 1, out, 32));
}

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
TEST(KeymgrAes, CbcChainingMatchesSp80038a) {
  auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  auto iv = Hex("000102030405060708090a0b0c0d0e0f");
  auto plain = Hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const char* cipher =
      "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
      "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

  aes_context enc, dec;
  // The fourth argument prepares the key for decryption; separate contexts are kept for the two
  // directions.
  ASSERT_EQ(aes_set_key(&enc, key.data(), 16, false), 0);
  ASSERT_EQ(aes_set_key(&dec, key.data(), 16, true), 0);
  std::vector<uint8_t> data = plain;
  std::vector<uint8_t> chain = iv;
  // CBC is done here by the test: each block is XORed with the previous ciphertext block (the IV
  // for the first), encrypted in place, and then becomes the next chain value.
  for (size_t pos = 0; pos < data.size(); pos += 16) {
    for (int i = 0; i < 16; ++i) data[pos + i] ^= chain[i];
    aes_encrypt(&enc, &data[pos], &data[pos]);
    std::copy(data.begin() + pos, data.begin() + pos + 16, chain.begin());
  }
  EXPECT_EQ(ToHex(data.data(), data.size()), cipher);
  uint8_t block[16];
  // Decrypting only the first ciphertext block and XORing with the IV must give back the first
  // plaintext block.
  aes_decrypt(&dec, &data[0], block);
  for (int i = 0; i < 16; ++i) block[i] ^= iv[i];
  EXPECT_EQ(ToHex(block, 16), "6bc1bee22e409f96e93d7e117393172a");
}

TEST(KeymgrAes, RefusesKeysOfOtherLengths) {
  uint8_t key[32] = {};
  aes_context ctx;
  // Lengths 15 and 17 are refused; 16 is covered by the CBC test above, and 24 and 32 are
  // accepted.
  EXPECT_NE(aes_set_key(&ctx, key, 15, false), 0);
  EXPECT_NE(aes_set_key(&ctx, key, 17, true), 0);
  EXPECT_EQ(aes_set_key(&ctx, key, 24, false), 0);
  EXPECT_EQ(aes_set_key(&ctx, key, 32, true), 0);
}

}  // namespace

namespace {

// Reads the running derivation count; the tests compare differences from a starting value, not
// absolute counts.
uint64_t Derivations() { return l2driver_crypt::KeyCacheStatistics().derivations; }

// Goes through GenerateDAK and therefore through the key cache.
std::string DakHex(const std::string& password) {
  uint8_t dak[16];
  EXPECT_TRUE(l2driver_crypt::GenerateDAK(password.c_str(), dak));
  return ToHex(dak, 16);
}

// Derives the DAK directly, with kDakSalt (8 bytes) and 1000 iterations, without the cache, as an
// uncached reference.
std::string DakReference(const std::string& password) {
  uint8_t dak[16];
  EXPECT_TRUE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>(password.data()), password.size(),
                              l2driver_crypt::kDakSalt, 8, 1000, dak, 16));
  return ToHex(dak, 16);
}

}  // namespace

// A password's keys are derived once: a second session with the same password, the DAK of a password
// change and the default password of a station seen again run no hash chain.
TEST(KeyCache, APasswordSeenBeforeRunsNoDerivation) {
  // Clears the cache so that entries left by earlier tests cannot make a first derivation look
  // like a reuse.
  l2driver_crypt::ClearKeyCache();
  uint64_t start = Derivations();
  std::string first;
  {
    l2driver_crypt::TEncryptionManager manager("0123456789abcdef", false);
    first = ToHex(manager.SessionKey(), 16);
  }
  // Building one manager derives two keys.
  EXPECT_EQ(Derivations() - start, 2u);  // the DAK and the session key
  l2driver_crypt::TEncryptionManager again("0123456789abcdef", false);
  EXPECT_EQ(ToHex(again.SessionKey(), 16), first);
  EXPECT_EQ(ToHex(again.SessionKey(), 16), "8746d709784f8afe2eb5d063c2b093f3");
  EXPECT_EQ(DakHex("0123456789abcdef"), "abf5258058d8bca02de60cd5b9367aa2");
  // The second manager and the DAK lookup added no derivation.
  EXPECT_EQ(Derivations() - start, 2u);
  // The second manager's two keys and the DAK lookup are at least three reuses.
  EXPECT_GE(l2driver_crypt::KeyCacheStatistics().reuses, 3u);

  char dpw1[20], dpw2[20];
  ASSERT_TRUE(l2driver_crypt::GenerateDPW("0012AB34CD56", dpw1));
  ASSERT_TRUE(l2driver_crypt::GenerateDPW("0012AB34CD56", dpw2));
  EXPECT_STREQ(dpw1, dpw2);
  // Only the first GenerateDPW derived a key; the second reused it, so the total rose from 2 to 3.
  EXPECT_EQ(Derivations() - start, 3u);
}

// What decides a key decides its cache entry: the same text as DAK, NMK or default-password input,
// and the same password through the legacy derivation, give the keys an uncached derivation gives.
TEST(KeyCache, KindsAndVariantsOfOnePasswordAreKeptApart) {
  l2driver_crypt::ClearKeyCache();
  const char* text = "HomePlugAV";
  uint8_t dak[16], nmk[16];
  ASSERT_TRUE(l2driver_crypt::GenerateDAK(text, dak));
  ASSERT_TRUE(l2driver_crypt::GenerateNMK(text, nmk));
  EXPECT_EQ(ToHex(dak, 16), DakReference(text));
  // The same text under the DAK and NMK salts gives different keys, so the cache keeps these kinds
  // apart.
  EXPECT_NE(ToHex(dak, 16), ToHex(nmk, 16));
  uint8_t nmk_ref[16];
  // Uncached NMK reference: the 10 characters of "HomePlugAV", kNmkSalt, 1000 iterations.
  ASSERT_TRUE(KeymgrPbkdf1Key(reinterpret_cast<const uint8_t*>(text), 10, l2driver_crypt::kNmkSalt, 8,
                              1000, nmk_ref, 16));
  EXPECT_EQ(ToHex(nmk, 16), ToHex(nmk_ref, 16));

  const char* factory = "Fixed factory login phrase for all HPAV modules!!";
  l2driver_crypt::TEncryptionManager normal(factory, false);
  l2driver_crypt::TEncryptionManager legacy(factory, true);
  l2driver_crypt::TEncryptionManager normal2(factory, false);
  l2driver_crypt::TEncryptionManager legacy2(factory, true);
  EXPECT_EQ(ToHex(normal.SessionKey(), 16), "0d6b10deda85a3daff227612aacf793f");
  // Normal and legacy keys for one phrase differ, so each needs its own cache entry.
  EXPECT_NE(ToHex(normal.SessionKey(), 16), ToHex(legacy.SessionKey(), 16));
  // The second pair of managers reads back the same keys as the first pair.
  EXPECT_EQ(ToHex(normal2.SessionKey(), 16), ToHex(normal.SessionKey(), 16));
  EXPECT_EQ(ToHex(legacy2.SessionKey(), 16), ToHex(legacy.SessionKey(), 16));

  // A refused password is refused again and never enters the cache.
  std::string too_long(65, 'x');
  uint64_t before = Derivations();
  EXPECT_FALSE(l2driver_crypt::GenerateDAK(too_long.c_str(), dak));
  EXPECT_FALSE(l2driver_crypt::GenerateDAK(too_long.c_str(), dak));
  // Both refusals happened without counting a derivation.
  EXPECT_EQ(Derivations(), before);
}

// The cache holds KEY_CACHE_CAPACITY keys: one password more pushes out the least recently used one,
// which is then derived again, while a password just used stays.
TEST(KeyCache, IsBoundedAndForgetsTheLeastRecentlyUsed) {
  l2driver_crypt::ClearKeyCache();
  const size_t n = l2driver_crypt::KEY_CACHE_CAPACITY;
  // Fills the cache to exactly its capacity with distinct passwords.
  for (size_t i = 0; i < n; ++i) DakHex("password " + std::to_string(i));
  uint64_t start = Derivations();
  // A cache hit, which also makes "password 0" the most recently used entry.
  DakHex("password 0");  // now the most recently used; "password 1" is the oldest
  EXPECT_EQ(Derivations(), start);
  DakHex("one more");  // pushes out "password 1"
  EXPECT_EQ(Derivations(), start + 1);
  // "password 0" survived the eviction, so this lookup derives nothing.
  EXPECT_EQ(DakHex("password 0"), DakReference("password 0"));
  EXPECT_EQ(Derivations(), start + 1);
  // The evicted "password 1" costs a new derivation and still gives the reference key.
  EXPECT_EQ(DakHex("password 1"), DakReference("password 1"));
  EXPECT_EQ(Derivations(), start + 2);
}
