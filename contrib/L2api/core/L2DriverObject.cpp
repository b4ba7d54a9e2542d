// L2DriverObject: owner of the protocol stack, the host interface list and the endpoint.
#include "L2DriverObject.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "MACAddressUtils.h"
#include "n2/channel_mon_fragment_layer.h"
#include "n2/encryption_layer.h"
#include "n2/fragmentation_layer.h"
#include "n2/iface_mac.h"
#include "n2/n2.h"
#include "n2/pcap_wrapper.h"
#include "n2/protocol_stack.h"
#include "n2/raw_device.h"

namespace {

// Guards g_driver, so that creation, lookup and deletion never interleave.
std::mutex g_driverMutex;
L2DriverObject* g_driver = nullptr;

// findNICs builds its list unlocked and swaps it in under this lock, so a reader sees either the
// whole old list or the whole new one.
std::mutex g_nicMutex;
std::vector<t_NIC> g_nics;

// The MMV stamped on each request by ExecTransaction; it starts at 2.
std::atomic<uint8_t> g_mmv{2};

}  // namespace

uint8_t l2driver_get_mmv() { return g_mmv.load(); }
void l2driver_store_mmv(uint8_t mmv) { g_mmv = mmv; }

void findNICs() {
  std::vector<t_NIC> nics;
  std::string why;
  pcap_if_t* devices = pcapwrapper_FindAllDevs(&why);
  // On failure the loop does nothing and an empty list replaces the previous one.
  if (!devices) L2_TRACE("no interface list: %s", why.c_str());
  uint8_t index = 1;
  // The index advances for every device, skipped ones included, and wraps after 255.
  for (pcap_if_t* dev = devices; dev; dev = dev->next, ++index) {
    if (dev->flags & PCAP_IF_LOOPBACK) continue;
    char mac[18];
    // A device without a readable MAC is left out of the list.
    if (!dev->name || !l2driver_GetMacAddress(dev->name, mac)) continue;
    t_NIC nic;
    nic.index = index;
    nic.name = dev->name;
    nic.description = dev->description ? dev->description : "No description available";
    nic.mac = mac;
    for (pcap_addr_t* a = dev->addresses; a; a = a->next) {
      if (!a->addr || a->addr->sa_family != AF_INET) continue;
      const auto* in = reinterpret_cast<const struct sockaddr_in*>(a->addr);
      const auto* b = reinterpret_cast<const uint8_t*>(&in->sin_addr.s_addr);
      char text[16];
      std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
      nic.ipv4.push_back(text);
    }
    nics.push_back(std::move(nic));
  }
  if (devices) pcapwrapper_FreeAllDevs(devices);
  std::lock_guard<std::mutex> lock(g_nicMutex);
  g_nics.swap(nics);
}

std::vector<t_NIC> GetNICs() {
  std::lock_guard<std::mutex> lock(g_nicMutex);
  // Returns a copy, so callers iterate without holding the lock.
  return g_nics;
}

// The name counts only on the call that creates the object; later calls ignore it. A failed
// allocation is fatal.
L2DriverObject* L2DriverObject::GetInstance(const char* name) {
  std::lock_guard<std::mutex> lock(g_driverMutex);
  if (!g_driver) {
    g_driver = new (std::nothrow) L2DriverObject(name);
    if (!g_driver) L2_FATAL("bad_alloc");
  }
  return g_driver;
}

L2DriverObject* L2DriverObject::Instance() {
  std::lock_guard<std::mutex> lock(g_driverMutex);
  return g_driver;
}

// After this, GetInstance builds a fresh object.
void L2DriverObject::Destroy() {
  std::lock_guard<std::mutex> lock(g_driverMutex);
  delete g_driver;
  g_driver = nullptr;
}

// With a fixed name, the interface list is not read here, so the lookups by MAC or device name see
// whatever findNICs last stored.
L2DriverObject::L2DriverObject(const char* name) {
  CreateStack(name);
  if (!m_hasName) findNICs();
}

L2DriverObject::~L2DriverObject() { DestroyStack(); }

void L2DriverObject::CreateStack(const char* name) {
  // A non-empty name is stored and any existing stack is torn down before the rebuild. A null or
  // empty name keeps the earlier name and stack state.
  if (name && *name) {
    m_name = name;
    m_hasName = true;
    DestroyStack();
  }
  TProtocolStack* stack = TProtocolStack::GetInstance();
  // Layers are stacked bottom first, so the raw device sits lowest and the request/response layer
  // on top.
  stack->Add_Layer(TRawDevice::GetInstance(m_hasName ? m_name.c_str() : nullptr), TProtocolStack::ON_TOP, nullptr);
  stack->Add_Layer(TFragmentationLayer::GetInstance(), TProtocolStack::ON_TOP, nullptr);
  stack->Add_Layer(TChannelMonFragmentLayer::GetInstance(), TProtocolStack::ON_TOP, nullptr);
  stack->Add_Layer(TEncryptionLayer::GetInstance(), TProtocolStack::ON_TOP, nullptr);
  stack->Add_Layer(TL2Layer::GetInstance(), TProtocolStack::ON_TOP, nullptr);
  m_stackBuilt = true;
  TRawDevice::GetInstance()->StartCaptures();
}

void L2DriverObject::DestroyStack() {
  if (!m_stackBuilt) return;
  // The capture threads stop first, then the queue thread, so nothing arrives at a destroyed layer.
  TRawDevice::Destroy();
  // The remaining layers go top-down from the fragmentation layer, and the stack itself goes last.
  TFragmentationLayer::Destroy();
  TChannelMonFragmentLayer::Destroy();
  TEncryptionLayer::Destroy();
  TL2Layer::Destroy();
  TProtocolStack::Destroy();
  m_stackBuilt = false;
}

bool L2DriverObject::OpenComm(const char* interface_name, const char* station_mac_text,
                              const char* device_password, bool legacy) {
  // Both validations run before the lock and before any state is touched.
  if (!checkMacAddrFormat(station_mac_text)) {
    L2_TRACE("open refused: station address \"%s\" is malformed", station_mac_text ? station_mac_text : "(null)");
    return false;
  }
  if (!device_password ||
      strnlen(device_password, l2driver_crypt::MAX_PASSWORD_LENGTH + 1) > l2driver_crypt::MAX_PASSWORD_LENGTH) {
    L2_TRACE("open refused: device password null or longer than %zu characters",
             l2driver_crypt::MAX_PASSWORD_LENGTH);
    return false;
  }
  // No exchange may be in flight while the endpoint and its keys change.
  std::lock_guard<std::recursive_mutex> exchange(TL2Layer::GetInstance()->ExchangeMutex());
  TRawDevice* raw = TRawDevice::GetInstance();
  if (!raw->Start(interface_name, station_mac_text)) {
    raw->DisableSniffSessions();
    L2_TRACE("open failed: no capture session for %s", interface_name ? interface_name : "(null)");
    return false;
  }
  // Keys are replaced even for version 2, which encrypts nothing, so that a later switch to version 1
  // uses this station's password.
  if (!TEncryptionLayer::GetInstance()->SetDPW(device_password, legacy)) {
    raw->DisableSniffSessions();
    return false;
  }
  return true;
}

bool L2DriverObject::setL2EndpointByMAC(const char* adapter_mac_text, const char* station_mac_text,
                                        const char* device_password, bool legacy) {
  if (!adapter_mac_text || !station_mac_text || !device_password) return false;
  // At most 64 characters are copied, and a-f is raised to upper case to match the t_NIC.mac form:
  // "00:1a:..." becomes "00:1A:...". Separators must still be ':'.
  std::string wanted(adapter_mac_text, strnlen(adapter_mac_text, 64));
  for (char& c : wanted)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  std::string device;
  // The first interface with that address wins.
  for (const t_NIC& nic : GetNICs()) {
    if (nic.mac == wanted) {
      device = nic.name;
      break;
    }
  }
  if (device.empty()) {
    L2_TRACE("open refused: no host interface with address %s", wanted.c_str());
    return false;
  }
  return OpenComm(device.c_str(), station_mac_text, device_password, legacy);
}

bool L2DriverObject::setL2EndpointByDevicename(const char* device_name, const char* station_mac_text,
                                               const char* device_password, bool legacy) {
  if (!device_name || !station_mac_text || !device_password) return false;
  bool known = false;
  for (const t_NIC& nic : GetNICs()) known = known || nic.name == device_name;
  if (!known) {
    L2_TRACE("open refused: no host interface named %s", device_name);
    return false;
  }
  return OpenComm(device_name, station_mac_text, device_password, legacy);
}

bool L2DriverObject::setL2Endpoint(const char* station_mac_text, const char* device_password, bool legacy) {
  if (!station_mac_text || !device_password || !m_hasName) return false;
  return OpenComm(m_name.c_str(), station_mac_text, device_password, legacy);
}

bool L2DriverObject::GetMACByDevicename(const char* device_name, uint32_t length, uint8_t* mac_out) {
  if (!mac_out || length != 6 || !device_name) return false;
  // With a fixed interface name, the raw device's MAC is returned whatever device_name says.
  if (m_hasName) {
    TRawDevice::GetInstance()->GetIfaceMAC(mac_out);
    return true;
  }
  bool found = false;
  // If several entries share the name, the last one's address is what stays in mac_out.
  for (const t_NIC& nic : GetNICs()) {
    if (nic.name != device_name) continue;
    if (nic.mac.empty()) return false;
    ETHER_ATON(nic.mac.c_str(), mac_out);
    found = true;
  }
  return found;
}

void L2DriverObject::Subscribe(tL2IndicationCallback callback, uint16_t mmtype) {
  TL2Layer::GetInstance()->Subscribe(callback, mmtype);
}

void L2DriverObject::Unsubscribe(tL2IndicationCallback callback) { TL2Layer::GetInstance()->Unsubscribe(callback); }

void L2DriverObject::SubscribeRich(tL2RichIndicationCallback callback) {
  TL2Layer::GetInstance()->SubscribeRich(callback);
}

void L2DriverObject::UnsubscribeRich(tL2RichIndicationCallback callback) {
  TL2Layer::GetInstance()->UnsubscribeRich(callback);
}

bool L2DriverObject::ExecTransaction(TTxPacket& tx, TRxPacket& rx) {
  TL2Layer* l2 = TL2Layer::GetInstance();
  std::lock_guard<std::recursive_mutex> exchange(l2->ExchangeMutex());
  // Every request carries the current MMV, read at send time.
  tx.MMV(l2driver_get_mmv());
  TProtocolStack::GetInstance()->Handle_Transmit(tx);
  return l2->Get_Response_Message(rx);
}
