// Drives the decryption path: received version-1 bodies go through the encryption layer into the
// request layer's length and CRC check, while requests are pending or not, and device passwords of
// any length replace the session keys in between.
//
// Input: a sequence of records [flags][type lo][type hi][len lo][len hi][len bytes]. flags bit 0: the
// bytes are [IV (16)][plain body], encrypted under the current session key before they arrive (so the
// fuzzer steers the plain body through real decryption); otherwise they arrive as they are (IV and
// ciphertext). bit 1: a request of the confirm's type minus one is pending when it arrives. bit 2: the
// bytes are a device password (SetDPW; bit 3 selects the legacy derivation). bit 4: version 2.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "n2/encryption_layer.h"
#include "n2/l2_layer.h"

namespace {

// Answers each request with the packets queued for it, on the sending thread.
class FuzzPeer : public IProtocolLayer {
 public:
  std::vector<TRxPacket> answers;
  size_t seen = 0;
  void Transmit(TTxPacket& tx) override {
    seen += tx.Stream().size();
    std::vector<TRxPacket> now;
    now.swap(answers);
    for (TRxPacket& rx : now) Get_Upper_Layer()->Handle_Receive(rx);
  }
  void Handle_Receive(TRxPacket& rx) override { Get_Upper_Layer()->Handle_Receive(rx); }
};

size_t g_indicated = 0;
void OnIndication(const uint8_t* data, uint16_t length) {
  for (uint16_t i = 0; i < length; ++i) g_indicated += data[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* kDefaultPassword = "ABCD-EFGH-IJKL-MNOP";
  // The key derivation takes a while: one layer with its keys lives across inputs, and an input that
  // changed the password puts the default back at its end.
  static TEncryptionLayer& enc = *[] {
    TL2Layer::SetTimeoutOverrideForTesting(0);
    auto* layer = new TEncryptionLayer();
    layer->SetDPW(kDefaultPassword, false);
    return layer;
  }();
  TL2Layer l2;
  FuzzPeer peer;
  l2.Set_Lower_Layer(&enc);
  enc.Set_Upper_Layer(&l2);
  enc.Set_Lower_Layer(&peer);
  peer.Set_Upper_Layer(&enc);
  l2.Subscribe(OnIndication, MMTYPE_APCM_AUTHORIZE_IND);
  l2.Subscribe(OnIndication, MMTYPE_COREDUMP_IND);

  const uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
  size_t pos = 0;
  int passwords = 0;
  while (pos + 5 <= size) {
    uint8_t flags = data[pos];
    uint16_t type = static_cast<uint16_t>(data[pos + 1] | (data[pos + 2] << 8));
    size_t len = static_cast<size_t>(data[pos + 3] | (data[pos + 4] << 8));
    pos += 5;
    if (len > size - pos) len = size - pos;
    if (len > 1600) len = 1600;
    const uint8_t* bytes = data + pos;
    pos += len;

    if (flags & 4) {
      // Key derivation is slow on purpose; a few per input are enough to cover the gate. Passwords
      // that fit are taken from a small set (the library derives each one once and then reuses its
      // keys); what the bytes of a password are changes nothing downstream but the key, and the
      // factory phrase's DAK starts with a zero byte, the case where the legacy derivation differs.
      // Longer ones are refused before any derivation and come from the input as they are.
      if (++passwords > 3) continue;
      static const char* const kPasswords[] = {
          "",   "0", "ABCD-EFGH-IJKL-MNOP", "Fixed factory login phrase for all HPAV modules!!",
          "0123456789abcdef", "pw with spaces", "\xff\xfe high bytes",
          "exactly sixty-four characters long, which the buffer just holds!"};
      static_assert(sizeof "exactly sixty-four characters long, which the buffer just holds!" - 1 == 64,
                    "the longest password that fits");
      std::string password = len > l2driver_crypt::MAX_PASSWORD_LENGTH
                                 ? std::string(reinterpret_cast<const char*>(bytes), len)
                                 : std::string(kPasswords[(len ? bytes[0] : 0) % 8]);
      for (char& c : password)
        if (c == '\0') c = 'z';  // a zero byte would end the text early and make it one that fits
      enc.SetDPW(password.c_str(), (flags & 8) != 0);
      continue;
    }

    std::vector<uint8_t> frame = {0x89, 0x12};
    frame.insert(frame.end(), bytes, bytes + len);
    TRxPacket rx(frame.data(), static_cast<uint16_t>(frame.size()), mac);
    rx.MMTYPE(type);
    rx.MMV((flags & 16) ? 2 : 1);
    if ((flags & 1) && len >= 16) {
      // Encrypt the plain body (whole blocks) under the session key with the given IV.
      auto manager = enc.Manager();
      if (manager) {
        TOctetStream& s = rx.Stream();
        manager->AesEncrypt(s.ptr(0), s.ptr(16), static_cast<size_t>(s.size() - 16));
      }
    }
    if (flags & 2) {
      peer.answers.push_back(rx);
      TTxPacket tx(static_cast<uint16_t>(type - 1), ETHERTYPE_VENDOR_MM);
      tx.MMV((flags & 16) ? 2 : 1);
      tx.Add_Body(flags);
      l2.Transmit(tx);
      TRxPacket response;
      if (l2.Get_Response_Message(response)) {
        const TOctetStream& r = response.Stream();
        for (uint16_t i = 0; i < r.size(); ++i) g_indicated += r[i];
      }
    } else {
      enc.Handle_Receive(rx);
    }
  }
  l2.Unsubscribe(OnIndication);
  if (passwords) enc.SetDPW(kDefaultPassword, false);
  return 0;
}
