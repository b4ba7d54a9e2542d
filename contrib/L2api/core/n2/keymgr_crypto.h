// SHA-256, HMAC-SHA256 and PBKDF1-SHA256: the hash functions behind every key the library derives.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t KEYMGR_SHA256_SIZE = 32;
constexpr size_t KEYMGR_SHA256_BLOCK = 64;
// Password and salt of one PBKDF1 derivation are hashed from one buffer of this size.
constexpr size_t KEYMGR_PBKDF1_INPUT_MAX = 72;

struct sha256_context {
  uint32_t state[8];
  uint64_t bit_count;       // message bits taken so far
  uint8_t buffer[KEYMGR_SHA256_BLOCK];
  size_t buffered;          // bytes waiting in buffer
};

// SHA-256 (FIPS 180-4).
void sha256_init(sha256_context* ctx);
void sha256_update(sha256_context* ctx, const uint8_t* data, size_t length);
void sha256_final(sha256_context* ctx, uint8_t out[KEYMGR_SHA256_SIZE]);
void KeymgrSha256(const uint8_t* data, size_t length, uint8_t out[KEYMGR_SHA256_SIZE]);

// HMAC-SHA256 (RFC 2104; a key longer than 64 bytes is hashed first). Writes the leading out_length
// bytes of the 32-byte result (at most 32).
void KeymgrHmac(const uint8_t* key, size_t key_length, const uint8_t* message, size_t message_length,
                uint8_t* out, size_t out_length);

// PBKDF1 with SHA-256: T1 = SHA-256(password ‖ salt), Ti = SHA-256(Ti-1) up to the iteration count;
// the key is the leading out_length bytes of the last T. False, with nothing written, when password
// and salt together exceed KEYMGR_PBKDF1_INPUT_MAX bytes, the iteration count is 0 or more than 32
// bytes are asked for.
bool KeymgrPbkdf1Key(const uint8_t* password, size_t password_length, const uint8_t* salt,
                     size_t salt_length, unsigned iterations, uint8_t* out, size_t out_length);

// The same, except that the first hash covers the password ‖ salt buffer only up to its first zero
// byte (older firmware derives its keys this way). Equal to KeymgrPbkdf1Key when neither password nor
// salt holds a zero byte.
bool KeymgrPbkdf1KeyLegacy(const uint8_t* password, size_t password_length, const uint8_t* salt,
                           size_t salt_length, unsigned iterations, uint8_t* out, size_t out_length);
