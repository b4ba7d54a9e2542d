// TEncryptionLayer: AES-128-CBC of version-1 bodies under the session key.
#include "n2/encryption_layer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "n2/n2.h"

namespace {
TEncryptionLayer* g_layer = nullptr;
}

TEncryptionLayer* TEncryptionLayer::GetInstance() {
  if (!g_layer) {
    g_layer = new (std::nothrow) TEncryptionLayer();
    if (!g_layer) L2_FATAL("bad_alloc");
  }
  return g_layer;
}

void TEncryptionLayer::Destroy() {
  delete g_layer;
  g_layer = nullptr;
}

TEncryptionLayer::TEncryptionLayer() = default;
TEncryptionLayer::~TEncryptionLayer() = default;

bool TEncryptionLayer::SetDPW(const char* device_password, bool legacy) {
  // The password is checked before any manager is built; on refusal the current keys stay in
  // place.
  if (!device_password || strnlen(device_password, l2driver_crypt::MAX_PASSWORD_LENGTH + 1) >
                              l2driver_crypt::MAX_PASSWORD_LENGTH) {
    L2_TRACE("device password refused: null or longer than %zu characters",
             l2driver_crypt::MAX_PASSWORD_LENGTH);
    return false;
  }
  auto* raw = new (std::nothrow) l2driver_crypt::TEncryptionManager(device_password, legacy);
  if (!raw) {
    std::printf("bad_alloc: file:'%s' line:'%d'\n", __FILE__, __LINE__);
    std::abort();
  }
  std::shared_ptr<l2driver_crypt::TEncryptionManager> fresh(raw);
  // A manager whose derivation failed is freed here when fresh goes out of scope, and m_manager is
  // not touched.
  if (!fresh->IsValid()) return false;
  std::shared_ptr<l2driver_crypt::TEncryptionManager> old;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the pointer exchange happens under the lock; the previous manager is released when old
    // is destroyed at return, after the lock is gone.
    old.swap(m_manager);
    m_manager = std::move(fresh);
  }
  // `old` goes here, outside the lock; a thread still holding it keeps it alive.
  return true;
}

std::shared_ptr<l2driver_crypt::TEncryptionManager> TEncryptionLayer::Manager() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A copy of the shared pointer is returned, so the caller keeps this manager alive even if
  // SetDPW replaces it meanwhile.
  return m_manager;
}

void TEncryptionLayer::Transmit(TTxPacket& tx) {
  IProtocolLayer* lower = Get_Lower_Layer();
  L2_ASSERT(lower != nullptr);
  // Only version-1 frames on the vendor ethertype are encrypted; every other frame goes down in
  // plain form.
  if (tx.MTYPE() == ETHERTYPE_VENDOR_MM && tx.MMV() == 1) {
    std::shared_ptr<l2driver_crypt::TEncryptionManager> manager = Manager();
    if (!manager) {
      L2_TRACE("drop version-1 request: no endpoint opened, no session key");
      return;
    }
    TOctetStream& s = tx.Stream();
    // The request layer pads every version-1 body to whole blocks; anything else would leave
    // plain bytes behind the ciphertext, so it never leaves.
    if (s.size() % KEYMGR_AES_BLOCK != 0) {
      L2_TRACE("drop version-1 request: %u bytes are not whole AES blocks", s.size());
      return;
    }
    uint8_t iv[l2driver_crypt::IV_SIZE];
    manager->GenerateIV(iv);
    manager->AesEncrypt(iv, s.ptr(0), s.size());
    // The IV is put in front only after encryption, so the frame reads IV then ciphertext, which
    // is the order Handle_Receive takes apart.
    s.push_front(TOctetStream(iv, sizeof iv));
  }
  lower->Transmit(tx);
}

void TEncryptionLayer::Handle_Receive(TRxPacket& rx) {
  IProtocolLayer* upper = Get_Upper_Layer();
  L2_ASSERT(upper != nullptr);
  if (rx.MTYPE() == ETHERTYPE_VENDOR_MM && rx.MMV() == 1 && rx.HasMMTYPE() &&
      rx.MMTYPE() != MMTYPE_APCHANNEL_MONITOR_IND) {
    TOctetStream& s = rx.Stream();
    if (s.size() < l2driver_crypt::IV_SIZE) {
      L2_TRACE("drop %s: %u bytes, shorter than its IV", MMTypeName(rx.MMTYPE()).c_str(), s.size());
      return;
    }
    std::shared_ptr<l2driver_crypt::TEncryptionManager> manager = Manager();
    if (!manager) {
      L2_TRACE("drop %s: no session key", MMTypeName(rx.MMTYPE()).c_str());
      return;
    }
    // For example, a frame with 37 bytes after the IV loses 5 trailing bytes and has 32 decrypted;
    // a frame that is only an IV goes up empty.
    TOctetStream iv = s.pop_front(static_cast<uint16_t>(l2driver_crypt::IV_SIZE));
    // Only whole blocks can be decrypted; bytes after the last one are not ours to interpret.
    uint16_t partial = static_cast<uint16_t>(s.size() % KEYMGR_AES_BLOCK);
    if (partial) s.pop_back(partial);
    if (!s.empty()) manager->AesDecrypt(iv.ptr(0), s.ptr(0), s.size());
  }
  // Frames that are not version 1, and channel-monitor indications, go up unchanged.
  upper->Handle_Receive(rx);
}
