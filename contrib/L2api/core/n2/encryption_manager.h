// Key material of one session (IV generation, AES-128-CBC) and the HomePlug AV key derivations: device
// access key (DAK), network membership key (NMK), network identifier (NID) and the default device
// password of an adapter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "n2/keymgr_aes.h"

namespace l2driver_crypt {

constexpr size_t DAK_SIZE = 16;
constexpr size_t NMK_SIZE = 16;
constexpr size_t NID_SIZE = 7;
constexpr size_t IV_SIZE = 16;
constexpr size_t IV_KEY_SIZE = 32;
constexpr size_t SESSION_KEY_SIZE = 16;
// The derivation buffer holds 72 bytes: a password and its 8-byte salt.
constexpr size_t MAX_PASSWORD_LENGTH = 64;
// "AAAA-AAAA-AAAA-AAAA"
constexpr size_t DPW_TEXT_LENGTH = 19;

// HomePlug AV salts and the system's own default-device-password salt.
extern const uint8_t kDakSalt[8];
extern const uint8_t kNmkSalt[8];
extern const uint8_t kDpwSalt[8];
// Pass phrase from which, salted with the DAK, the session key is derived.
extern const char kSessionPassPhrase[];

// DAK = PBKDF1-SHA256(password, DAK salt, 1000, 16). False (output untouched) when the password is null
// or longer than MAX_PASSWORD_LENGTH.
bool GenerateDAK(const char* device_password, uint8_t out[DAK_SIZE]);
bool GenerateDAKLegacy(const char* device_password, uint8_t out[DAK_SIZE]);
// NMK = PBKDF1-SHA256(password, NMK salt, 1000, 16). An empty password is a caller's error
// (assertion); a too long one is refused with false.
bool GenerateNMK(const char* network_password, uint8_t out[NMK_SIZE]);
// NID = the first 7 bytes of PBKDF1-SHA256(NMK, no salt, 5); byte 6 keeps its top four bits as its low
// four and carries the security level (0 to 3) in bits 4-5.
void GenerateNID(const uint8_t nmk[NMK_SIZE], uint8_t security_level, uint8_t out[NID_SIZE]);
// Default device password of an adapter from its MAC text (colons removed, upper case):
// PBKDF1-SHA256(text, default-password salt, 1000, 16), each byte b as 'A' + b mod 26, a '-' after the
// 4th, 8th and 12th letter. Writes 19 characters and a terminator (password_out holds at least 20);
// false (nothing written) when the text is null or too long.
bool GenerateDPW(const char* mac_text, char* password_out);

// Every password derivation above (and the session key of TEncryptionManager) goes through one
// bounded cache: a password seen before gets its keys without running the 1000 hash rounds again.
// New-station queries open a session with each station's default password twice per query and a
// login retried with the same password repeats its derivation, so most derivations are repeats.
// Entries are looked up by a SHA-256 of what was derived (kind, password, salt, rounds), never by
// the password itself; the least recently used entry makes room and is wiped. Safe from any thread.
constexpr size_t KEY_CACHE_CAPACITY = 32;
struct KeyCacheCounters {
  uint64_t derivations;  // hash chains actually run
  uint64_t reuses;       // answered from the cache
};
KeyCacheCounters KeyCacheStatistics();
// Forgets (and wipes) every cached key; for tests and benchmarks that measure a first derivation.
void ClearKeyCache();

// One session's key material: the IV counter and IV key, and the session key derived from the device
// password. The IV key comes from OpenSSL's cryptographic random source.
class TEncryptionManager {
 public:
  // A password longer than MAX_PASSWORD_LENGTH (or null) gives a manager that is not valid and must
  // not be used; TEncryptionLayer::SetDPW refuses such passwords before it gets here.
  TEncryptionManager(const char* device_password, bool legacy);
  ~TEncryptionManager();
  TEncryptionManager(const TEncryptionManager&) = delete;
  TEncryptionManager& operator=(const TEncryptionManager&) = delete;

  bool IsValid() const { return m_valid; }

  // IV of the next packet: the leading 16 bytes of HMAC-SHA256(IV key, counter x 8 + 3 as four
  // little-endian bytes); the counter then advances. Safe to call from several threads.
  void GenerateIV(uint8_t iv_out[IV_SIZE]);

  // AES-128-CBC with the session key, in place, over the whole 16-byte blocks of `length` bytes; a
  // trailing partial block is left untouched. The caller's IV is not changed.
  void AesEncrypt(const uint8_t iv[IV_SIZE], uint8_t* data, size_t length) const;
  void AesDecrypt(const uint8_t iv[IV_SIZE], uint8_t* data, size_t length) const;

  // For tests and diagnostics.
  const uint8_t* SessionKey() const { return m_sessionKey; }
  uint32_t IVCounter() const { return m_ivCounter.load(); }

 private:
  std::atomic<uint32_t> m_ivCounter{0};
  uint8_t m_ivKey[IV_KEY_SIZE] = {};
  uint8_t m_sessionKey[SESSION_KEY_SIZE] = {};
  aes_context m_encrypt{};
  aes_context m_decrypt{};
  bool m_valid = false;
};

}  // namespace l2driver_crypt
