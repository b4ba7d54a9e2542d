// The simulated adapter's own frame code, CRC-32 and crypto (OpenSSL EVP).
#include "support/simadapter/sim_wire.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace simadapter {

const char kFactoryPhrase[] = "Fixed factory login phrase for all HPAV modules!!";

namespace {

// The eight salt bytes are appended after the password in Dak and copied by count, not as a
// string.
const uint8_t kDakSalt[8] = {0x08, 0x85, 0x6D, 0xAF, 0x7C, 0xF5, 0x81, 0x85};
// SessionKey copies this phrase without its terminating null (sizeof - 1).
const char kPassPhrase[] = "Twelve copper kites drift above misty harbour lights k";

// Throws on failure or when OpenSSL reports a length other than 32, so callers always get a full
// 32-byte digest.
Bytes Sha256(const Bytes& in) {
  Bytes out(32);
  unsigned int n = 0;
  if (EVP_Digest(in.data(), in.size(), out.data(), &n, EVP_sha256(), nullptr) != 1 || n != 32)
    throw std::runtime_error("EVP_Digest(sha256) failed");
  return out;
}

// The rounds count includes the first hash, so 1000 means 1000 digests; the last one is cut to
// take bytes.
Bytes IteratedSha256(Bytes input, int rounds, size_t take) {
  Bytes t = Sha256(input);
  for (int i = 1; i < rounds; ++i) t = Sha256(t);
  t.resize(take);
  return t;
}

// The output gets one spare block because EVP may write up to a block beyond the input. With
// padding off, the final call adds nothing and the result shrinks to exactly length bytes. The
// context is freed before any throw, and a null context short-circuits the chain.
Bytes Cbc(bool encrypt, const std::array<uint8_t, 16>& key, const uint8_t* iv, const uint8_t* in, size_t length) {
  if (length % 16) throw std::logic_error("CBC over a partial block");
  Bytes out(length + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n1 = 0, n2 = 0;
  bool ok = ctx && EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) == 1 &&
            EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
            EVP_CipherUpdate(ctx, out.data(), &n1, in, static_cast<int>(length)) == 1 &&
            EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) throw std::runtime_error("EVP AES-128-CBC failed");
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

}  // namespace

// Standard reflected CRC-32: the register starts as all ones, uses the reversed polynomial
// 0xEDB88320 and is complemented at the end, so the nine ASCII digits "123456789" give 0xCBF43926.
// The mask 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
// polynomial is XORed in only then, without a branch.
uint32_t Crc32(const uint8_t* data, size_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::array<uint8_t, 16> Dak(const std::string& device_password) {
  Bytes in(device_password.begin(), device_password.end());
  in.insert(in.end(), kDakSalt, kDakSalt + 8);
  const Bytes dak = IteratedSha256(in, 1000, 16);
  std::array<uint8_t, 16> out{};
  std::memcpy(out.data(), dak.data(), 16);
  return out;
}

// The DAK is derived first, then hashed after the pass phrase for 100 rounds.
std::array<uint8_t, 16> SessionKey(const std::string& device_password) {
  const std::array<uint8_t, 16> dak = Dak(device_password);
  Bytes in2(kPassPhrase, kPassPhrase + sizeof kPassPhrase - 1);
  in2.insert(in2.end(), dak.begin(), dak.end());
  Bytes key = IteratedSha256(in2, 100, 16);
  std::array<uint8_t, 16> out{};
  std::memcpy(out.data(), key.data(), 16);
  return out;
}

Bytes CbcEncrypt(const std::array<uint8_t, 16>& key, const uint8_t* iv, const Bytes& plain) {
  return Cbc(true, key, iv, plain.data(), plain.size());
}

Bytes CbcDecrypt(const std::array<uint8_t, 16>& key, const uint8_t* iv, const uint8_t* cipher, size_t length) {
  return Cbc(false, key, iv, cipher, length);
}

// Zero bytes gives an empty vector without calling RAND_bytes.
Bytes RandomBytes(size_t n) {
  Bytes out(n);
  if (n && RAND_bytes(out.data(), static_cast<int>(n)) != 1) throw std::runtime_error("RAND_bytes failed");
  return out;
}

// Worked sizes: a 10-byte payload gives l = 11, so 2 + 11 + 4 = 17 bytes; rem = 1, so 31 padding
// bytes make 48. With l = 10, rem is 0, and 16 padding bytes make 32. The body is always a whole
// number of AES blocks with at least 16 random bytes at the end.
Bytes PlainBodyV1(uint8_t msgid, const Bytes& payload, bool corrupt_crc) {
  size_t l = 1 + payload.size();
  Bytes inner;
  inner.push_back(msgid);
  inner.insert(inner.end(), payload.begin(), payload.end());
  uint32_t crc = Crc32(inner.data(), inner.size());
  if (corrupt_crc) crc ^= 0x00000001u;
  // Room for the whole body at once (gcc's bounds check also misreads a growing two-byte start).
  Bytes plain;
  plain.reserve(2 + inner.size() + 4 + 32);
  plain.push_back(static_cast<uint8_t>(l));
  plain.push_back(static_cast<uint8_t>(l >> 8));
  plain.insert(plain.end(), inner.begin(), inner.end());
  for (int i = 0; i < 4; ++i) plain.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  size_t rem = (l + 6) % 16;
  Bytes pad = RandomBytes(rem == 0 ? 16 : 32 - rem);
  plain.insert(plain.end(), pad.begin(), pad.end());
  return plain;
}

bool ParsePlainBodyV1(const Bytes& plain, uint8_t* msgid, Bytes* payload) {
  if (plain.size() < 2) return false;
  // The length is little-endian. An l of 0 is refused because the id byte is required. Bytes after
  // the CRC (the padding) are ignored.
  size_t l = plain[0] | (plain[1] << 8);
  if (l < 1 || plain.size() < 2 + l + 4) return false;
  uint32_t crc = 0;
  for (int i = 0; i < 4; ++i) crc |= static_cast<uint32_t>(plain[2 + l + i]) << (8 * i);
  if (crc != Crc32(plain.data() + 2, l)) return false;
  *msgid = plain[2];
  payload->assign(plain.begin() + 3, plain.begin() + 2 + l);
  return true;
}

// The EtherType goes big-endian as 0x89 0x12, while the message type is written low byte first.
Bytes BuildFrame(const Mac& dst, const Mac& src, uint8_t mmv, uint16_t type, const Bytes& body) {
  Bytes f(dst.begin(), dst.end());
  f.insert(f.end(), src.begin(), src.end());
  f.push_back(0x89);
  f.push_back(0x12);
  f.push_back(mmv);
  f.push_back(static_cast<uint8_t>(type));
  f.push_back(static_cast<uint8_t>(type >> 8));
  f.push_back(0);  // fragment information: unfragmented
  f.push_back(0);  // fragmentation sequence
  f.push_back(0x02);
  f.push_back(0xB7);
  f.push_back(0x5E);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

Bytes BuildRequestFrame(const Mac& dst, const Mac& src, uint8_t mmv, uint16_t type, uint8_t msgid,
                        const Bytes& payload, const std::string& device_password) {
  Bytes body;
  // Only version 1 is encrypted: a random IV is prepended to the ciphertext. Every other version
  // is sent plain and zero-padded to kPlainMinimum.
  if (mmv == 1) {
    Bytes iv = RandomBytes(kIv);
    Bytes cipher = CbcEncrypt(SessionKey(device_password), iv.data(), PlainBodyV1(msgid, payload, false));
    body = iv;
    body.insert(body.end(), cipher.begin(), cipher.end());
  } else {
    body.push_back(msgid);
    body.insert(body.end(), payload.begin(), payload.end());
    if (body.size() < kPlainMinimum) body.resize(kPlainMinimum, 0);
  }
  return BuildFrame(dst, src, mmv, type, body);
}

bool ParseFrameHeader(const uint8_t* frame, size_t length, FrameHeader* h) {
  if (length < kEthHeader + kMmHeader) return false;
  if (frame[12] != 0x89 || frame[13] != 0x12) return false;
  std::memcpy(h->dst.data(), frame, 6);
  std::memcpy(h->src.data(), frame + 6, 6);
  h->mmv = frame[14];
  h->type = static_cast<uint16_t>(frame[15] | (frame[16] << 8));
  h->fragment = frame[17];
  h->sequence = frame[18];
  h->body_offset = kEthHeader + kMmHeader;
  // The OUI is checked only when the fragment byte's low four bits are zero. For other fragments
  // the body starts right after the five-byte management header.
  if (h->fragment == 0 || (h->fragment & 0x0F) == 0) {
    if (length < kBodyOffset) return false;
    if (frame[19] != 0x02 || frame[20] != 0xB7 || frame[21] != 0x5E) return false;
    h->body_offset = kBodyOffset;
  }
  return true;
}

std::string MacText(const Mac& m) {
  // Six two-digit fields and five colons take 17 characters, plus the terminating null.
  char buf[18];
  std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return buf;
}

}  // namespace simadapter
