// Session key material and the HomePlug AV key derivations.
#include "n2/encryption_manager.h"

#include <openssl/rand.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "n2/keymgr_crypto.h"
#include "n2/n2.h"

namespace l2driver_crypt {

const uint8_t kDakSalt[8] = {0x08, 0x85, 0x6D, 0xAF, 0x7C, 0xF5, 0x81, 0x85};
const uint8_t kNmkSalt[8] = {0x08, 0x85, 0x6D, 0xAF, 0x7C, 0xF5, 0x81, 0x86};
const uint8_t kDpwSalt[8] = {0x3C, 0x91, 0xE4, 0x0A, 0x5D, 0x27, 0xB8, 0x6F};
const char kSessionPassPhrase[] = "Twelve copper kites drift above misty harbour lights k";
static_assert(sizeof kSessionPassPhrase - 1 == 54, "the session pass phrase is 54 characters");

namespace {

constexpr unsigned kKeyIterations = 1000;
constexpr unsigned kSessionIterations = 100;
constexpr unsigned kNidIterations = 5;

typedef bool (*Pbkdf1Fn)(const uint8_t*, size_t, const uint8_t*, size_t, unsigned, uint8_t*, size_t);

// Derived keys by a digest of their inputs; see KEY_CACHE_CAPACITY.
class KeyCache {
 public:
  // Runs (or recalls) pbkdf1(password, salt, iterations) into out. Only successful derivations are
  // kept; a refused input costs nothing to refuse again.
  bool Derive(Pbkdf1Fn pbkdf1, const uint8_t* password, size_t password_length, const uint8_t* salt,
              size_t salt_length, unsigned iterations, uint8_t* out, size_t out_length) {
    if (out_length > KEYMGR_SHA256_SIZE || password_length + salt_length > KEYMGR_PBKDF1_INPUT_MAX)
      return pbkdf1(password, password_length, salt, salt_length, iterations, out, out_length);
    Digest digest;
    DigestOf(pbkdf1, password, password_length, salt, salt_length, iterations, out_length, digest);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (Entry& e : m_entries) {
        if (std::memcmp(e.digest, digest, sizeof digest) != 0) continue;
        e.lastUse = ++m_clock;
        std::memcpy(out, e.key, out_length);
        ++m_reuses;
        return true;
      }
    }
    // Derived outside the lock: other threads' derivations do not wait behind this one. Two threads
    // deriving the same new password both do the work once; the result is the same.
    uint8_t key[KEYMGR_SHA256_SIZE];
    if (!pbkdf1(password, password_length, salt, salt_length, iterations, key, out_length)) return false;
    std::memcpy(out, key, out_length);
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_derivations;
    Entry* slot = nullptr;
    for (Entry& e : m_entries)
      if (std::memcmp(e.digest, digest, sizeof digest) == 0) slot = &e;
    if (!slot && m_entries.size() < KEY_CACHE_CAPACITY) {
      m_entries.emplace_back();
      slot = &m_entries.back();
    }
    if (!slot) {
      slot = &m_entries[0];
      for (Entry& e : m_entries)
        if (e.lastUse < slot->lastUse) slot = &e;
      Wipe(*slot);
    }
    std::memcpy(slot->digest, digest, sizeof digest);
    std::memcpy(slot->key, key, out_length);
    slot->lastUse = ++m_clock;
    std::memset(key, 0, sizeof key);
    return true;
  }

  KeyCacheCounters Counters() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return KeyCacheCounters{m_derivations, m_reuses};
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Entry& e : m_entries) Wipe(e);
    m_entries.clear();
  }

 private:
  typedef uint8_t Digest[KEYMGR_SHA256_SIZE];
  struct Entry {
    Digest digest;
    uint8_t key[KEYMGR_SHA256_SIZE];
    uint64_t lastUse;
  };

  static void Wipe(Entry& e) {
    volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&e);
    for (size_t i = 0; i < sizeof e; ++i) p[i] = 0;
  }

  // SHA-256 over everything that decides the result: the variant, the lengths, the password, the
  // salt, the rounds and the output length. Lengths go first so that no two inputs run together.
  static void DigestOf(Pbkdf1Fn pbkdf1, const uint8_t* password, size_t password_length,
                       const uint8_t* salt, size_t salt_length, unsigned iterations, size_t out_length,
                       Digest digest) {
    uint8_t head[8] = {static_cast<uint8_t>(pbkdf1 == KeymgrPbkdf1KeyLegacy ? 1 : 0),
                       static_cast<uint8_t>(password_length),
                       static_cast<uint8_t>(salt_length),
                       static_cast<uint8_t>(out_length),
                       static_cast<uint8_t>(iterations),
                       static_cast<uint8_t>(iterations >> 8),
                       static_cast<uint8_t>(iterations >> 16),
                       static_cast<uint8_t>(iterations >> 24)};
    sha256_context ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, head, sizeof head);
    if (password_length) sha256_update(&ctx, password, password_length);
    if (salt_length) sha256_update(&ctx, salt, salt_length);
    sha256_final(&ctx, digest);
    volatile uint8_t* c = reinterpret_cast<volatile uint8_t*>(&ctx);
    for (size_t i = 0; i < sizeof ctx; ++i) c[i] = 0;
  }

  std::mutex m_mutex;
  std::vector<Entry> m_entries;  // at most KEY_CACHE_CAPACITY
  uint64_t m_clock = 0;
  uint64_t m_derivations = 0;
  uint64_t m_reuses = 0;
};

// Lives for the whole process (never destroyed), so that a derivation during static destruction or
// on a late thread still finds it.
KeyCache& Cache() {
  static KeyCache* cache = new KeyCache();
  return *cache;
}

bool CachedPbkdf1(Pbkdf1Fn pbkdf1, const uint8_t* password, size_t password_length, const uint8_t* salt,
                  size_t salt_length, unsigned iterations, uint8_t* out, size_t out_length) {
  return Cache().Derive(pbkdf1, password, password_length, salt, salt_length, iterations, out,
                        out_length);
}

// Length of a password text, or SIZE_MAX when it is null or does not fit the derivation buffer; reads
// no further than one past the longest password that fits.
size_t PasswordLength(const char* text) {
  if (!text) return SIZE_MAX;
  size_t n = strnlen(text, MAX_PASSWORD_LENGTH + 1);
  return n > MAX_PASSWORD_LENGTH ? SIZE_MAX : n;
}

bool DeriveDak(const char* password, uint8_t out[DAK_SIZE], Pbkdf1Fn pbkdf1) {
  size_t n = PasswordLength(password);
  if (n == SIZE_MAX) return false;
  return CachedPbkdf1(pbkdf1, reinterpret_cast<const uint8_t*>(password), n, kDakSalt,
                      sizeof kDakSalt, kKeyIterations, out, DAK_SIZE);
}

}  // namespace

KeyCacheCounters KeyCacheStatistics() { return Cache().Counters(); }

void ClearKeyCache() { Cache().Clear(); }

bool GenerateDAK(const char* device_password, uint8_t out[DAK_SIZE]) {
  return DeriveDak(device_password, out, KeymgrPbkdf1Key);
}

bool GenerateDAKLegacy(const char* device_password, uint8_t out[DAK_SIZE]) {
  return DeriveDak(device_password, out, KeymgrPbkdf1KeyLegacy);
}

bool GenerateNMK(const char* network_password, uint8_t out[NMK_SIZE]) {
  L2_ASSERT(network_password != nullptr && network_password[0] != '\0');
  size_t n = PasswordLength(network_password);
  if (n == SIZE_MAX) return false;
  return CachedPbkdf1(KeymgrPbkdf1Key, reinterpret_cast<const uint8_t*>(network_password), n,
                      kNmkSalt, sizeof kNmkSalt, kKeyIterations, out, NMK_SIZE);
}

void GenerateNID(const uint8_t nmk[NMK_SIZE], uint8_t security_level, uint8_t out[NID_SIZE]) {
  bool ok = KeymgrPbkdf1Key(nmk, NMK_SIZE, nullptr, 0, kNidIterations, out, NID_SIZE);
  L2_ASSERT(ok);  // 16 bytes always fit
  out[6] = static_cast<uint8_t>(((security_level << 4) & 0x30) | (out[6] >> 4));
}

bool GenerateDPW(const char* mac_text, char* password_out) {
  size_t n = PasswordLength(mac_text);
  if (n == SIZE_MAX || !password_out) return false;
  uint8_t key[16];
  if (!CachedPbkdf1(KeymgrPbkdf1Key, reinterpret_cast<const uint8_t*>(mac_text), n, kDpwSalt,
                    sizeof kDpwSalt, kKeyIterations, key, sizeof key))
    return false;
  size_t o = 0;
  for (size_t i = 0; i < sizeof key; ++i) {
    if (i && i % 4 == 0) password_out[o++] = '-';
    password_out[o++] = static_cast<char>('A' + key[i] % 26);
  }
  password_out[o] = '\0';
  return true;
}

TEncryptionManager::TEncryptionManager(const char* device_password, bool legacy) {
  // The IV key only has to be unpredictable to others: a fresh key from the cryptographic random
  // source per session.
  if (RAND_bytes(m_ivKey, sizeof m_ivKey) != 1) L2_FATAL("RAND_bytes: no random source for the IV key");

  uint8_t dak[DAK_SIZE];
  bool ok = legacy ? GenerateDAKLegacy(device_password, dak) : GenerateDAK(device_password, dak);
  if (!ok) return;  // not valid; the layer never installs such a manager
  Pbkdf1Fn pbkdf1 = legacy ? KeymgrPbkdf1KeyLegacy : KeymgrPbkdf1Key;
  ok = CachedPbkdf1(pbkdf1, reinterpret_cast<const uint8_t*>(kSessionPassPhrase),
                    sizeof kSessionPassPhrase - 1, dak, sizeof dak, kSessionIterations, m_sessionKey,
                    sizeof m_sessionKey);
  std::memset(dak, 0, sizeof dak);
  if (!ok) return;
  if (aes_set_key(&m_encrypt, m_sessionKey, sizeof m_sessionKey, false) != 0 ||
      aes_set_key(&m_decrypt, m_sessionKey, sizeof m_sessionKey, true) != 0)
    return;
  m_valid = true;
}

TEncryptionManager::~TEncryptionManager() {
  std::memset(m_ivKey, 0, sizeof m_ivKey);
  std::memset(m_sessionKey, 0, sizeof m_sessionKey);
  std::memset(&m_encrypt, 0, sizeof m_encrypt);
  std::memset(&m_decrypt, 0, sizeof m_decrypt);
}

void TEncryptionManager::GenerateIV(uint8_t iv_out[IV_SIZE]) {
  L2_ASSERT(iv_out != nullptr);
  uint32_t counter = m_ivCounter.fetch_add(1);
  uint32_t value = counter * 8u + 3u;
  uint8_t message[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  KeymgrHmac(m_ivKey, sizeof m_ivKey, message, sizeof message, iv_out, IV_SIZE);
}

void TEncryptionManager::AesEncrypt(const uint8_t iv[IV_SIZE], uint8_t* data, size_t length) const {
  L2_ASSERT(m_valid);
  uint8_t chain[KEYMGR_AES_BLOCK];
  std::memcpy(chain, iv, sizeof chain);
  for (size_t pos = 0; pos + KEYMGR_AES_BLOCK <= length; pos += KEYMGR_AES_BLOCK) {
    for (size_t i = 0; i < KEYMGR_AES_BLOCK; ++i) data[pos + i] ^= chain[i];
    aes_encrypt(&m_encrypt, data + pos, data + pos);
    std::memcpy(chain, data + pos, sizeof chain);
  }
}

void TEncryptionManager::AesDecrypt(const uint8_t iv[IV_SIZE], uint8_t* data, size_t length) const {
  L2_ASSERT(m_valid);
  uint8_t chain[KEYMGR_AES_BLOCK];
  uint8_t cipher[KEYMGR_AES_BLOCK];
  std::memcpy(chain, iv, sizeof chain);
  for (size_t pos = 0; pos + KEYMGR_AES_BLOCK <= length; pos += KEYMGR_AES_BLOCK) {
    std::memcpy(cipher, data + pos, sizeof cipher);
    aes_decrypt(&m_decrypt, data + pos, data + pos);
    for (size_t i = 0; i < KEYMGR_AES_BLOCK; ++i) data[pos + i] ^= chain[i];
    std::memcpy(chain, cipher, sizeof chain);
  }
}

}  // namespace l2driver_crypt
