// SHA-256, HMAC-SHA256 and PBKDF1-SHA256.
#include "n2/keymgr_crypto.h"

#include <cstring>

namespace {

// One constant per compression round; round i adds kRoundConstants[i] into t1 together with the
// schedule word w[i].
constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass only n from 2 to 25, so neither shift reaches 32, which would be undefined for a
// 32-bit value.
inline uint32_t Rotr(uint32_t x, unsigned n) { return (x >> n) | (x << (32 - n)); }

// Folds one 64-byte block into the eight-word chaining state; sha256_update calls it for each full
// block and sha256_final for the padded tail.
void Compress(uint32_t state[8], const uint8_t block[64]) {
  uint32_t w[64];
  // The first 16 schedule words are the block read as big-endian 32-bit words: bytes 00 01 02 03
  // give 0x00010203.
  for (int i = 0; i < 16; ++i)
    w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) |
           (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
  // Each of the other 48 words mixes four earlier words, so w[63] depends on every byte of the
  // block.
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  // The state is worked on in copies a to h and added back only at the end, so the input state
  // stays intact until the block is fully mixed.
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t S1 = Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25);
    uint32_t ch = (e & f) ^ (~e & g);
    uint32_t t1 = h + S1 + ch + kRoundConstants[i] + w[i];
    uint32_t S0 = Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22);
    uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    uint32_t t2 = S0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding the round result to the previous state, rather than replacing it, chains one block into
  // the next.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

// Shared PBKDF1 walk; `hashed` is how many bytes of password ‖ salt the first hash covers.
bool Pbkdf1(const uint8_t* password, size_t password_length, const uint8_t* salt, size_t salt_length,
            unsigned iterations, uint8_t* out, size_t out_length, bool stop_at_zero) {
  // The derivation buffer holds password and salt together; longer input is refused, never cut.
  if (password_length > KEYMGR_PBKDF1_INPUT_MAX ||
      salt_length > KEYMGR_PBKDF1_INPUT_MAX - password_length)
    return false;
  // A zero iteration count would leave t unset, and a digest has only 32 bytes to copy out.
  if (iterations == 0 || out_length > KEYMGR_SHA256_SIZE) return false;
  // A null pointer is accepted only with a length of 0, which never reaches memcpy.
  if ((password_length && !password) || (salt_length && !salt) || (out_length && !out)) return false;

  uint8_t input[KEYMGR_PBKDF1_INPUT_MAX] = {};
  if (password_length) std::memcpy(input, password, password_length);
  if (salt_length) std::memcpy(input + password_length, salt, salt_length);
  // With an 8-byte password and an 8-byte salt, the first hash covers 16 bytes.
  size_t hashed = password_length + salt_length;
  if (stop_at_zero) {
    // The legacy form stops at the first zero byte in either part: password "ab", 0, "c" gives
    // hashed 2, and a leading zero byte gives a hash of no bytes at all.
    const void* zero = std::memchr(input, 0, hashed);
    if (zero) hashed = static_cast<size_t>(static_cast<const uint8_t*>(zero) - input);
  }

  uint8_t t[KEYMGR_SHA256_SIZE];
  KeymgrSha256(input, hashed, t);
  // Hashing t into itself works because sha256_update has read the input before sha256_final
  // writes the digest.
  for (unsigned i = 1; i < iterations; ++i) KeymgrSha256(t, sizeof t, t);
  // An out_length of 0 still runs every iteration and returns true with nothing written.
  if (out_length) std::memcpy(out, t, out_length);
  std::memset(input, 0, sizeof input);
  std::memset(t, 0, sizeof t);
  return true;
}

}  // namespace

void sha256_init(sha256_context* ctx) {
  static const uint32_t kInit[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::memcpy(ctx->state, kInit, sizeof kInit);
  // The bit count and the buffer fill must both restart, or a reused context would carry an
  // earlier message's length into the padding.
  ctx->bit_count = 0;
  ctx->buffered = 0;
}

// Bytes are first added to any partly filled buffer; whole blocks are then compressed straight
// from data, and only a remainder under 64 bytes is copied into the buffer.
void sha256_update(sha256_context* ctx, const uint8_t* data, size_t length) {
  if (length == 0) return;
  ctx->bit_count += static_cast<uint64_t>(length) * 8u;
  if (ctx->buffered) {
    size_t take = KEYMGR_SHA256_BLOCK - ctx->buffered;
    if (take > length) take = length;
    std::memcpy(ctx->buffer + ctx->buffered, data, take);
    ctx->buffered += take;
    data += take;
    length -= take;
    // The buffer is still short of a block, so all input went into it and nothing is left to
    // compress.
    if (ctx->buffered < KEYMGR_SHA256_BLOCK) return;
    Compress(ctx->state, ctx->buffer);
    ctx->buffered = 0;
  }
  while (length >= KEYMGR_SHA256_BLOCK) {
    Compress(ctx->state, data);
    data += KEYMGR_SHA256_BLOCK;
    length -= KEYMGR_SHA256_BLOCK;
  }
  if (length) {
    std::memcpy(ctx->buffer, data, length);
    ctx->buffered = length;
  }
}

void sha256_final(sha256_context* ctx, uint8_t out[KEYMGR_SHA256_SIZE]) {
  // Read before padding, because the sha256_update calls below also add to bit_count.
  uint64_t bits = ctx->bit_count;
  // Padding: 0x80, zeros up to 56 mod 64, then the message length in bits, big-endian.
  uint8_t pad[KEYMGR_SHA256_BLOCK + 8] = {0x80};
  // The pad brings the buffer to 56 so that the 8 length bytes end a block: 10 buffered gives 46,
  // and 60 buffered gives 60, spilling into a second block.
  size_t pad_len = ctx->buffered < 56 ? 56 - ctx->buffered : 120 - ctx->buffered;
  uint8_t length_be[8];
  for (int i = 0; i < 8; ++i) length_be[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  sha256_update(ctx, pad, pad_len);
  sha256_update(ctx, length_be, 8);
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<uint8_t>(ctx->state[i] >> 24);
    out[4 * i + 1] = static_cast<uint8_t>(ctx->state[i] >> 16);
    out[4 * i + 2] = static_cast<uint8_t>(ctx->state[i] >> 8);
    out[4 * i + 3] = static_cast<uint8_t>(ctx->state[i]);
  }
  // The context is wiped, so it needs sha256_init again before another message.
  std::memset(ctx, 0, sizeof *ctx);
}

void KeymgrSha256(const uint8_t* data, size_t length, uint8_t out[KEYMGR_SHA256_SIZE]) {
  sha256_context ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, data, length);
  sha256_final(&ctx, out);
}

void KeymgrHmac(const uint8_t* key, size_t key_length, const uint8_t* message, size_t message_length,
                uint8_t* out, size_t out_length) {
  // A key over 64 bytes becomes its 32-byte digest and shorter keys are copied as is; either way
  // the rest of the 64 bytes stays zero.
  uint8_t block_key[KEYMGR_SHA256_BLOCK] = {};
  if (key_length > KEYMGR_SHA256_BLOCK)
    KeymgrSha256(key, key_length, block_key);
  else if (key_length)
    std::memcpy(block_key, key, key_length);

  uint8_t pad[KEYMGR_SHA256_BLOCK];
  uint8_t inner[KEYMGR_SHA256_SIZE];
  sha256_context ctx;
  // The inner hash covers the key XOR 0x36 and then the message; the outer hash covers the key XOR
  // 0x5c and then that inner digest.
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block_key[i] ^ 0x36;
  sha256_init(&ctx);
  sha256_update(&ctx, pad, sizeof pad);
  sha256_update(&ctx, message, message_length);
  sha256_final(&ctx, inner);

  uint8_t result[KEYMGR_SHA256_SIZE];
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = block_key[i] ^ 0x5c;
  sha256_init(&ctx);
  sha256_update(&ctx, pad, sizeof pad);
  sha256_update(&ctx, inner, sizeof inner);
  sha256_final(&ctx, result);

  // A longer request is cut to 32 bytes instead of failing.
  if (out_length > KEYMGR_SHA256_SIZE) out_length = KEYMGR_SHA256_SIZE;
  if (out && out_length) std::memcpy(out, result, out_length);
  std::memset(block_key, 0, sizeof block_key);
  std::memset(pad, 0, sizeof pad);
}

bool KeymgrPbkdf1Key(const uint8_t* password, size_t password_length, const uint8_t* salt,
                     size_t salt_length, unsigned iterations, uint8_t* out, size_t out_length) {
  return Pbkdf1(password, password_length, salt, salt_length, iterations, out, out_length, false);
}

bool KeymgrPbkdf1KeyLegacy(const uint8_t* password, size_t password_length, const uint8_t* salt,
                           size_t salt_length, unsigned iterations, uint8_t* out, size_t out_length) {
  return Pbkdf1(password, password_length, salt, salt_length, iterations, out, out_length, true);
}
