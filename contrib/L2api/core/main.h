// The layer-2 library's plain entry points of the driver object: start and close, host interfaces,
// endpoint opening, MAC texts, message version, versions, key derivations, and the library-wide
// transaction and subscription functions that the message modules use.
#pragma once

#include <cstdint>

#include "L2DriverObject.h"
#include "MACAddressUtils.h"
#include "l2driver_classifier.h"
#include "n2/iface_mac.h"

// One IPv4 address of a host interface.
struct net_dev_addr {
  net_dev_addr* next;
  char* address;  // "%d.%d.%d.%d"
};

// The plain-record form of the host interface list; every text is a separately allocated copy.
struct net_dev {
  net_dev* next;
  uint8_t index;
  char* name;
  char* description;
  char* mac;  // "00:1A:2B:3C:4D:5E"
  net_dev_addr* addresses;
};

// Library version record: 1, 50, 19215, 0.
struct tS_l2driver_version {
  uint8_t major;
  uint8_t minor;
  uint32_t build;
  uint32_t reserved;
};

// Size of the default-device-password record: a length byte, then the text NUL-padded to 64 bytes.
constexpr uint32_t L2DRIVER_DPW_RECORD_SIZE = 65;

L2DriverObject* l2driver_ini();
L2DriverObject* l2driver_ini_iface(const char* interface_name);
void l2driver_close();

net_dev* l2driver_findalldevs(int refresh);
void l2driver_freealldevs(net_dev* list);
bool l2driver_getMAC_by_devicename(const char* device_name, uint32_t length, uint8_t* mac_out);

bool l2driver_open_by_MAC(const char* adapter_mac_text, const char* station_mac_text, const char* device_password);
bool l2driver_open_by_MAC_Legacy(const char* adapter_mac_text, const char* station_mac_text,
                                 const char* device_password);
bool l2driver_open_by_devicename(const char* device_name, const char* station_mac_text, const char* device_password);
bool l2driver_open_by_devicename_Legacy(const char* device_name, const char* station_mac_text,
                                        const char* device_password);
bool l2driver_open(const char* station_mac_text, const char* device_password);

bool l2driver_checkMacAddrFormat(const char* text);
void l2driver_ConvertMACAddress(const char* text, uint8_t* mac_out);
// Sets the version (1 or 2) of every following transaction; any other value is ignored.
void l2driver_set_mmv(uint8_t mmv);
// A function called on the waiting thread every few milliseconds while a transaction waits for its
// confirmation, e.g. a GUI's repaint; it must not start a transaction. Null: none.
void l2driver_set_wait_pump(void (*pump)());
// Whether the station with that MAC answered the host's authentication after the exchange waiting for
// it had ended (so it answers, only slower than it was given), since it was last asked; asking forgets.
bool l2driver_auth_answered_late(const uint8_t* station_mac6);
tS_l2driver_version* l2driver_version(tS_l2driver_version* record);
const char* l2driver_pcap_version();

// DAK of a device password of 16 to 64 characters; false otherwise.
bool l2driver_GenerateDAK(const char* device_password, uint8_t* dak_out16);
// NMK of a network password of 8 to 64 characters; false otherwise.
bool l2driver_GenerateNMK(const char* network_password, uint8_t* nmk_out16);
void l2driver_GenerateNID(const uint8_t* nmk16, uint8_t security_level, uint8_t* nid_out7);
// Default device password of the adapter with that MAC text (every ':' removed, upper-cased), as a
// record of L2DRIVER_DPW_RECORD_SIZE bytes: length 19, the text, NUL padding. False (record zeroed)
// when the text is null or longer than a derivation can take.
bool l2driver_GenerateDPW(const char* mac_text, uint8_t* record_out);

// Library-wide functions of the message modules; they go through the driver object and fail (false,
// nothing subscribed) when the library has not been started.
bool ExecTransaction(TTxPacket& tx, TRxPacket& rx);
bool Subscribe(tL2IndicationCallback callback, uint16_t mmtype);
bool SubscribeRich(tL2RichIndicationCallback callback);
void Unsubscribe(tL2IndicationCallback callback);
void UnsubscribeRich(tL2RichIndicationCallback callback);
