// The layer-2 library's plain entry points of the driver object.
#include "main.h"

#include <cstdlib>
#include <cstring>

#include "n2/encryption_manager.h"
#include "n2/l2_layer.h"
#include "n2/late_answers.h"
#include "n2/n2.h"
#include "n2/pcap_wrapper.h"
#include "n2/raw_device.h"

void l2driver_store_mmv(uint8_t mmv);  // L2DriverObject.cpp

namespace {

// The copy includes the terminating NUL and comes from malloc, so l2driver_freealldevs must
// release it with std::free; an allocation failure is fatal instead of being returned.
char* CopyText(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  if (!p) L2_FATAL("bad_alloc");
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// calloc zeroes the record, so its next and addresses pointers start null; that null is what ends
// each list where the builder links nothing further.
template <typename T>
T* NewRecord() {
  T* p = static_cast<T*>(std::calloc(1, sizeof(T)));
  if (!p) L2_FATAL("bad_alloc");
  return p;
}

// A password's length when it is within [min, max] characters, else -1; reads at most max + 1.
long GatedLength(const char* text, size_t min, size_t max) {
  if (!text) return -1;
  // strnlen stops at max + 1, so an overlong text is never read to its end and still counts as too
  // long. For example, with min 16 and max 64, a 15-character text gives -1, a 64-character one
  // gives 64, and a 70-character one stops at 65 and gives -1.
  size_t n = strnlen(text, max + 1);
  return (n < min || n > max) ? -1 : static_cast<long>(n);
}

}  // namespace

L2DriverObject* l2driver_ini() { return L2DriverObject::GetInstance(nullptr); }

L2DriverObject* l2driver_ini_iface(const char* interface_name) { return L2DriverObject::GetInstance(interface_name); }

// Late answers recorded so far are cleared together with the driver object, so a library started
// again reports none from the earlier session.
void l2driver_close() {
  L2DriverObject::Destroy();
  late_answers::Clear();
}

net_dev* l2driver_findalldevs(int refresh) {
  // The interface scan runs only when a refresh of 1 is asked for or nothing has been found yet;
  // otherwise the cached list is copied.
  if (refresh == 1 || GetNICs().empty()) findNICs();
  net_dev* head = nullptr;
  // Appending through a tail pointer keeps the NICs in their cached order; with no NICs the result
  // is null.
  net_dev** tail = &head;
  for (const t_NIC& nic : GetNICs()) {
    net_dev* d = NewRecord<net_dev>();
    d->index = nic.index;
    d->name = CopyText(nic.name);
    d->description = CopyText(nic.description);
    d->mac = CopyText(nic.mac);
    // Each address is appended at the tail, starting at the null addresses field that calloc left.
    net_dev_addr** atail = &d->addresses;
    for (const std::string& ip : nic.ipv4) {
      net_dev_addr* a = NewRecord<net_dev_addr>();
      a->address = CopyText(ip);
      *atail = a;
      atail = &a->next;
    }
    *tail = d;
    tail = &d->next;
  }
  return head;
}

void l2driver_freealldevs(net_dev* list) {
  // Each node's next pointer is read before the node is freed; a null list does nothing.
  while (list) {
    net_dev* next = list->next;
    for (net_dev_addr* a = list->addresses; a;) {
      net_dev_addr* an = a->next;
      std::free(a->address);
      std::free(a);
      a = an;
    }
    std::free(list->name);
    std::free(list->description);
    std::free(list->mac);
    std::free(list);
    list = next;
  }
}

bool l2driver_getMAC_by_devicename(const char* device_name, uint32_t length, uint8_t* mac_out) {
  // Like every entry point below, this returns false without calling anything when the library has
  // not been started.
  L2DriverObject* d = L2DriverObject::Instance();
  return d && d->GetMACByDevicename(device_name, length, mac_out);
}

bool l2driver_open_by_MAC(const char* adapter_mac_text, const char* station_mac_text, const char* device_password) {
  L2DriverObject* d = L2DriverObject::Instance();
  return d && d->setL2EndpointByMAC(adapter_mac_text, station_mac_text, device_password, false);
}

bool l2driver_open_by_MAC_Legacy(const char* adapter_mac_text, const char* station_mac_text,
                                 const char* device_password) {
  L2DriverObject* d = L2DriverObject::Instance();
  return d && d->setL2EndpointByMAC(adapter_mac_text, station_mac_text, device_password, true);
}

bool l2driver_open_by_devicename(const char* device_name, const char* station_mac_text, const char* device_password) {
  L2DriverObject* d = L2DriverObject::Instance();
  return d && d->setL2EndpointByDevicename(device_name, station_mac_text, device_password, false);
}

bool l2driver_open_by_devicename_Legacy(const char* device_name, const char* station_mac_text,
                                        const char* device_password) {
  L2DriverObject* d = L2DriverObject::Instance();
  return d && d->setL2EndpointByDevicename(device_name, station_mac_text, device_password, true);
}

bool l2driver_open(const char* station_mac_text, const char* device_password) {
  L2DriverObject* d = L2DriverObject::Instance();
  return d && d->setL2Endpoint(station_mac_text, device_password, false);
}

bool l2driver_checkMacAddrFormat(const char* text) { return checkMacAddrFormat(text); }

void l2driver_ConvertMACAddress(const char* text, uint8_t* mac_out) { ETHER_ATON(text, mac_out); }

void l2driver_set_mmv(uint8_t mmv) {
  if (mmv == 1 || mmv == 2)
    l2driver_store_mmv(mmv);
  else
    L2_TRACE("message version %u ignored: only 1 and 2 exist", mmv);
}

void l2driver_set_wait_pump(void (*pump)()) { TL2Layer::SetWaitPump(pump); }

bool l2driver_auth_answered_late(const uint8_t* station_mac6) { return late_answers::Take(station_mac6); }

tS_l2driver_version* l2driver_version(tS_l2driver_version* record) {
  // A null record is returned as null and nothing is written.
  if (record) *record = tS_l2driver_version{1, 50, 19215, 0};
  return record;
}

const char* l2driver_pcap_version() { return pcapwrapper_LibVersion(); }

bool l2driver_GenerateDAK(const char* device_password, uint8_t* dak_out16) {
  // The 16-to-64 character rule is checked here; the derivation behind it only checks its own
  // buffer limit.
  if (!dak_out16 || GatedLength(device_password, 16, 64) < 0) return false;
  return l2driver_crypt::GenerateDAK(device_password, dak_out16);
}

bool l2driver_GenerateNMK(const char* network_password, uint8_t* nmk_out16) {
  // Network passwords are gated to 8 to 64 characters before they reach the derivation.
  if (!nmk_out16 || GatedLength(network_password, 8, 64) < 0) return false;
  return l2driver_crypt::GenerateNMK(network_password, nmk_out16);
}

void l2driver_GenerateNID(const uint8_t* nmk16, uint8_t security_level, uint8_t* nid_out7) {
  // With either pointer null nothing is written, and the caller gets no signal.
  if (!nmk16 || !nid_out7) return;
  l2driver_crypt::GenerateNID(nmk16, security_level, nid_out7);
}

bool l2driver_GenerateDPW(const char* mac_text, uint8_t* record_out) {
  if (!record_out) return false;
  // The record is zeroed before any other check, so every false return after this point leaves it
  // zeroed.
  std::memset(record_out, 0, L2DRIVER_DPW_RECORD_SIZE);
  if (!mac_text) return false;
  // Colons removed, letters upper-cased; a text that could not fit a derivation is refused.
  std::string text;
  for (size_t i = 0; mac_text[i] != '\0'; ++i) {
    if (mac_text[i] == ':') continue;
    // Only kept characters count toward the limit, since colons are skipped first. For example,
    // "00:1a:2b:3c:4d:5e" becomes "001A2B3C4D5E", 12 characters.
    if (text.size() == l2driver_crypt::MAX_PASSWORD_LENGTH) return false;
    text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(mac_text[i]))));
  }
  // The derivation writes 16 letters with a '-' before the 5th, 9th and 13th, which is 19
  // characters plus a NUL.
  char password[l2driver_crypt::DPW_TEXT_LENGTH + 1];
  if (!l2driver_crypt::GenerateDPW(text.c_str(), password)) return false;
  // The text is copied without its NUL; the zeroed rest of the record serves as padding.
  record_out[0] = static_cast<uint8_t>(l2driver_crypt::DPW_TEXT_LENGTH);
  std::memcpy(record_out + 1, password, l2driver_crypt::DPW_TEXT_LENGTH);
  return true;
}

bool ExecTransaction(TTxPacket& tx, TRxPacket& rx) {
  L2DriverObject* d = L2DriverObject::Instance();
  if (!d) {
    // A call made before l2driver_ini is traced and fails, with no packet sent.
    L2_TRACE("transaction refused: the library is not started");
    return false;
  }
  return d->ExecTransaction(tx, rx);
}

bool Subscribe(tL2IndicationCallback callback, uint16_t mmtype) {
  L2DriverObject* d = L2DriverObject::Instance();
  // The result only reports whether the library was started; the subscription itself cannot fail
  // here.
  if (!d) return false;
  d->Subscribe(callback, mmtype);
  return true;
}

bool SubscribeRich(tL2RichIndicationCallback callback) {
  L2DriverObject* d = L2DriverObject::Instance();
  if (!d) return false;
  d->SubscribeRich(callback);
  return true;
}

void Unsubscribe(tL2IndicationCallback callback) {
  // Without a started library there is nothing to unsubscribe from, so nothing happens.
  if (L2DriverObject* d = L2DriverObject::Instance()) d->Unsubscribe(callback);
}

void UnsubscribeRich(tL2RichIndicationCallback callback) {
  if (L2DriverObject* d = L2DriverObject::Instance()) d->UnsubscribeRich(callback);
}
