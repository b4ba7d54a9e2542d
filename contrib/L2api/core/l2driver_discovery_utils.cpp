// Discovery request frame, confirm parsing and node lists.
#include <cstring>
#include <mutex>
#include <new>

#include "l2driver_discovery.h"
#include "n2/mm_types.h"
#include "n2/n2.h"

namespace {

// The 23 header and constant bytes, plus the interface byte at 23 and the HFID length byte at 24.
// Frames shorter than this are refused before any of these are read.
constexpr size_t kConfirmFixedSize = 25;  // up to and including the HFID length
// Captures longer than this are never treated as confirms.
constexpr size_t kMaxCapturedFrame = 1518;

// The built-in request constant of this system; adapters that expect another value can be given it.
constexpr uint8_t kDefaultConstant[kDiscoveryConstantSize] = {0x43, 0x56, 0x2D, 0x44, 0x49, 0x53, 0x43, 0x4F,
                                                              0x56, 0x45, 0x52, 0x59, 0x2D, 0x52, 0x51, 0x01};

// Serialises reads and writes of g_constant, so a request being built never sees a constant that
// is half-set.
std::mutex g_constantMutex;
// Starts equal to kDefaultConstant. l2driver_set_discovery_constant changes it for the whole
// process; the default getter is unaffected.
uint8_t g_constant[kDiscoveryConstantSize] = {0x43, 0x56, 0x2D, 0x44, 0x49, 0x53, 0x43, 0x4F,
                                              0x56, 0x45, 0x52, 0x59, 0x2D, 0x52, 0x51, 0x01};

}  // namespace

void l2driver_get_discovery_constant(uint8_t out[kDiscoveryConstantSize]) {
  std::lock_guard<std::mutex> lock(g_constantMutex);
  std::memcpy(out, g_constant, kDiscoveryConstantSize);
}

void l2driver_get_default_discovery_constant(uint8_t out[kDiscoveryConstantSize]) {
  std::memcpy(out, kDefaultConstant, kDiscoveryConstantSize);
}

void l2driver_set_discovery_constant(const uint8_t constant[kDiscoveryConstantSize]) {
  // A null argument leaves the current constant unchanged.
  if (!constant) return;
  std::lock_guard<std::mutex> lock(g_constantMutex);
  std::memcpy(g_constant, constant, kDiscoveryConstantSize);
}

bool l2driver_init_discoverytxbuffer(uint8_t* buffer, size_t length) {
  if (!buffer || length < kDiscoveryFrameSize) return false;
  static const uint8_t kHead[23] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // broadcast
                                    0, 0, 0, 0, 0, 0,                    // source, filled by the sender
                                    0x89, 0x12,                          // vendor ethertype
                                    0x01,                                // MMV 1
                                    0x70, 0xA0,                          // 0xA070
                                    0x00, 0x00,                          // unfragmented
                                    0x02, 0xB7, 0x5E,                    // OUI
                                    0x01};
  // Zeroing all 60 bytes first leaves bytes 39-59 zero, after the 23 header bytes and the 16
  // constant bytes.
  std::memset(buffer, 0, kDiscoveryFrameSize);
  std::memcpy(buffer, kHead, sizeof kHead);
  // Copied through the locked getter, so a concurrent set cannot split the constant.
  l2driver_get_discovery_constant(buffer + kDiscoveryConstantOffset);
  return true;
}

ts_tovik_node* l2driver_extractdiscoveredinfo(const uint8_t* frame, size_t length) {
  if (!frame || length < kConfirmFixedSize) return nullptr;
  // The message type is little-endian at bytes 15-16.
  uint16_t type = static_cast<uint16_t>(frame[15] | (frame[16] << 8));
  if (type != MMTYPE_DISCOVERY_CNF) return nullptr;
  ts_tovik_node* node = new (std::nothrow) ts_tovik_node();
  // A failed allocation goes to L2_FATAL instead of returning null.
  if (!node) L2_FATAL("bad_alloc");
  node->next = nullptr;
  std::memcpy(node->mac, frame + 6, 6);
  node->mmv = frame[14];
  node->discovery_if = static_cast<tE_DiscoveryInterfaceSrc>(frame[23]);
  // The HFID copy stays within the received frame.
  size_t hfid_length = frame[24];
  // length is at least 25 here, so the subtraction cannot wrap. For example, a 30-byte frame
  // announcing an HFID of 20 bytes keeps only 5.
  if (hfid_length > length - kConfirmFixedSize) hfid_length = length - kConfirmFixedSize;
  node->hfid = nullptr;
  // A zero length leaves hfid null rather than an empty string.
  if (hfid_length) {
    node->hfid = new (std::nothrow) char[hfid_length + 1];
    if (!node->hfid) L2_FATAL("bad_alloc");
    std::memcpy(node->hfid, frame + kConfirmFixedSize, hfid_length);
    node->hfid[hfid_length] = '\0';
  }
  return node;
}

ts_tovik_node* l2driver_freediscoveryinfo(ts_tovik_node* list) {
  while (list) {
    ts_tovik_node* next = list->next;
    // hfid may be null, which delete[] accepts.
    delete[] list->hfid;
    delete list;
    list = next;
  }
  return nullptr;
}

ts_tovik_node* DiscoveryFrameFilter(const uint8_t* frame, size_t caplen) {
  if (!frame || caplen < 1 || caplen > kMaxCapturedFrame) return nullptr;
  // caplen is checked before bytes 12-13 are read.
  if (caplen < 14 || frame[12] != 0x89 || frame[13] != 0x12) return nullptr;
  return l2driver_extractdiscoveredinfo(frame, caplen);
}

uint64_t Pack_MacAdd(const uint8_t mac[6]) {
  uint64_t key = 0;
  // Built from byte 5 down, so mac[0] lands in the lowest byte. For example, 01:02:03:04:05:06
  // packs to 0x060504030201.
  for (int i = 5; i >= 0; --i) key = (key << 8) | mac[i];
  return key;
}
