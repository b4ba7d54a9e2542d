// One AES block at a time through OpenSSL's AES block cipher.
//
// OpenSSL 3 marks the AES_* block functions deprecated in favour of EVP; the session encryption needs
// single blocks under its own CBC chaining, which these functions give directly.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "n2/keymgr_aes.h"

#include <cstring>

int aes_set_key(aes_context* ctx, const uint8_t* key, size_t key_length, bool decrypt) {
  if (!ctx || !key || (key_length != 16 && key_length != 24 && key_length != 32)) return -1;
  std::memset(ctx, 0, sizeof *ctx);
  int bits = static_cast<int>(key_length * 8);
  return decrypt ? AES_set_decrypt_key(key, bits, &ctx->key) : AES_set_encrypt_key(key, bits, &ctx->key);
}

void aes_encrypt(const aes_context* ctx, const uint8_t in[KEYMGR_AES_BLOCK], uint8_t out[KEYMGR_AES_BLOCK]) {
  AES_encrypt(in, out, &ctx->key);
}

void aes_decrypt(const aes_context* ctx, const uint8_t in[KEYMGR_AES_BLOCK], uint8_t out[KEYMGR_AES_BLOCK]) {
  AES_decrypt(in, out, &ctx->key);
}
