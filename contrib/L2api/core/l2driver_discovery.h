// Discovery of adapters: a broadcast discovery request (0xA070) sent raw on one host interface, and
// the discovery confirms (0xA071) the adapters send back, parsed into discovered-node records.
//
// Request frame (60 bytes):
//   0   6  FF FF FF FF FF FF          broadcast
//   6   6  the sending interface's MAC (zero until the sender fills it)
//   12  2  89 12                      vendor ethertype
//   14  1  01                         MMV
//   15  2  70 A0                      type 0xA070, little-endian
//   17  2  00 00                      unfragmented
//   19  3  02 B7 5E                   OUI
//   22  1  01
//   23  16 the request constant the adapters expect (configurable)
//   39  21 zero
// Confirm, as read: source MAC at 6-11, MMV at 14, discovery interface at 23, HFID length at 24 and
// the HFID text from 25 on, never read beyond the received frame.
#pragma once

#include <cstddef>
#include <cstdint>

// The adapter-side interface through which a node answered; 0, 1 and 4 are MII interfaces.
enum tE_DiscoveryInterfaceSrc : uint8_t {};

// A discovered node.
struct ts_tovik_node {
  ts_tovik_node* next;
  tE_DiscoveryInterfaceSrc discovery_if;
  char* hfid;  // NUL-terminated copy of the adapter's human-friendly identifier; null when empty
  uint8_t mac[6];
  uint8_t mmv;  // the management-message version the adapter speaks, 1 or 2
};

constexpr size_t kDiscoveryFrameSize = 60;
constexpr size_t kDiscoveryConstantOffset = 23;
constexpr size_t kDiscoveryConstantSize = 16;

// The 16 request bytes at offset 23: the default, or what l2driver_set_discovery_constant set.
void l2driver_get_discovery_constant(uint8_t out[kDiscoveryConstantSize]);
void l2driver_set_discovery_constant(const uint8_t constant[kDiscoveryConstantSize]);
// The built-in 16 request bytes, whatever was set.
void l2driver_get_default_discovery_constant(uint8_t out[kDiscoveryConstantSize]);

// Writes the 60-byte request into buffer; false (buffer untouched) when length is below 60.
bool l2driver_init_discoverytxbuffer(uint8_t* buffer, size_t length);

// A new node from a discovery confirm of `length` received bytes, or null when the frame is not a
// discovery confirm or too short for its fixed fields. An HFID longer than the frame holds is cut at
// the end of the frame.
ts_tovik_node* l2driver_extractdiscoveredinfo(const uint8_t* frame, size_t length);

// Frees every node of a list with its HFID; returns null.
ts_tovik_node* l2driver_freediscoveryinfo(ts_tovik_node* list);

// The frame filter of the discovery capture: a node when the frame is 1 to 1518 bytes of the vendor
// ethertype and a discovery confirm, otherwise null.
ts_tovik_node* DiscoveryFrameFilter(const uint8_t* frame, size_t caplen);

// The six MAC bytes as a 64-bit key, byte 0 lowest.
uint64_t Pack_MacAdd(const uint8_t mac[6]);

// Discovery on the host interface with that MAC text (any case): one node per answering adapter,
// in order of first answer, after timeout_ms; null when nobody answered or on any failure.
ts_tovik_node* l2driver_discovery(const char* adapter_mac_text, int timeout_ms);

// The same on a capture device name.
ts_tovik_node* l2driver_discovery_eth(const char* device_name, int timeout_ms);
