// One AES block at a time through OpenSSL's AES block cipher; the session's CBC chaining is ours.
#pragma once

#include <openssl/aes.h>

#include <cstddef>
#include <cstdint>

constexpr size_t KEYMGR_AES_BLOCK = 16;

// An expanded AES key.
struct aes_context {
  AES_KEY key;
};

// Expands a key of 16, 24 or 32 bytes (8 x key_length bits) for encryption, or for decryption when
// `decrypt` is true. Returns 0 on success, non-zero for any other key length.
int aes_set_key(aes_context* ctx, const uint8_t* key, size_t key_length, bool decrypt);
// One 16-byte block; `in` and `out` may be the same buffer.
void aes_encrypt(const aes_context* ctx, const uint8_t in[KEYMGR_AES_BLOCK], uint8_t out[KEYMGR_AES_BLOCK]);
void aes_decrypt(const aes_context* ctx, const uint8_t in[KEYMGR_AES_BLOCK], uint8_t out[KEYMGR_AES_BLOCK]);
