// TEncryptionLayer: the layer of the protocol stack that encrypts version-1 requests and decrypts
// version-1 confirms with the session's key material.
#pragma once

#include <memory>
#include <mutex>

#include "n2/encryption_manager.h"
#include "n2/protocol_layer.h"

class TEncryptionLayer : public IProtocolLayer {
 public:
  static TEncryptionLayer* GetInstance();
  static void Destroy();

  // Replaces the session's key material with keys derived from the device password. False, with the
  // current keys kept, when the password is null or too long for the derivation buffer.
  //
  // The previous manager is released only when nobody uses it any more: a queue thread decrypting
  // with it, or a sender encrypting with it, keeps it alive until it is done.
  bool SetDPW(const char* device_password, bool legacy);

  // Version 1 on ethertype 0x8912: a fresh IV, the stream encrypted in place, the IV in front. Without
  // key material (no endpoint opened yet) the request is dropped here and the request layer times out.
  void Transmit(TTxPacket& tx) override;
  // Version 1 on ethertype 0x8912, except channel-monitor indications: the IV is taken off the front
  // and the rest decrypted in place. A frame too short for an IV, or one that arrives before any key
  // material exists, is dropped.
  void Handle_Receive(TRxPacket& rx) override;

  // The current key material (null before the first SetDPW).
  std::shared_ptr<l2driver_crypt::TEncryptionManager> Manager() const;

  TEncryptionLayer();
  ~TEncryptionLayer() override;

 private:
  mutable std::mutex m_mutex;  // guards the pointer only; the manager itself is used outside it
  std::shared_ptr<l2driver_crypt::TEncryptionManager> m_manager;
};
