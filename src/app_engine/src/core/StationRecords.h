// Records that the engine hands to the GUI: a station seen by another one, a station and a logical
// network. All are plain copyable values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EngineTypes.h"

namespace engine_app {

// One rate direction of a visible station: the rate value (0 to 2047) and the two 2-bit fields of its
// word (bits 14-15, bits 12-13).
struct tS_RateBlock {
  double rate = 0;
  int bits14_15 = 0;
  int bits12_13 = 0;
  bool operator==(const tS_RateBlock& o) const {
    return rate == o.rate && bits14_15 == o.bits14_15 && bits12_13 == o.bits12_13;
  }
};

// One station seen by another one (the station front end shows it as StaInfo::tS_VisibleStation).
struct tS_VisibleStation {
  std::string mac;   // "%02x:%02x:%02x:%02x:%02x:%02x"
  std::string hfid;  // the station's user HFID when the database knows it, else empty
  int source = 0;    // 1 from the new-station list, 2 from the network statistics
  bool alive = false;
  tS_RateBlock first;   // receive direction
  tS_RateBlock second;  // transmit direction
  bool operator==(const tS_VisibleStation& o) const {
    return mac == o.mac && hfid == o.hfid && source == o.source && alive == o.alive && first == o.first &&
           second == o.second;
  }
};

// A station as the GUI sees it.
struct tS_DiscoveredSTA {
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
  std::string hfid;                   // user HFID; empty when the station has none
  bool mii = false;                   // discovery interface 0, 1 or 4; false when not alive
  tE_DiscoveryIF discovery_if{};      // as discovered
  bool authenticated = false;         // the station of the open session; false when not alive
  bool alive = false;                 // seen by discovery within the disconnect time
  bool has_network = false;           // chip type code 6, 7 or 14, or a network identifier is known
  tE_FirmwareType firmware_type = FIRMWARE_UNKNOWN;
  tE_L2ConfigProtocolVersion mmv = L2_CONFIG_PROTOCOL_FOLLOW_STATION;
  tE_ProdTest prod_test = 0;          // low byte of the stored value
  int temperature = -128;             // degrees; -128 when unknown
  tS_ChipInfo chip_info;
};

// A logical network as the GUI sees it.
struct tS_DiscoveredNetwork {
  uint8_t nid[7] = {0, 0, 0, 0, 0, 0, 0};
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};  // from the last network-information confirm; zero without one
  std::vector<tS_DiscoveredSTA> stations;
  bool authenticated_member = false;
};

// One host Ethernet interface as the engine reports it.
struct tS_NetworkAdapter {
  uint8_t mac[6] = {0, 0, 0, 0, 0, 0};
  std::string description;
  std::string device_name;  // capture device name
  bool enabled = false;     // discovery runs on this interface
  std::vector<std::string> ipv4;
  uint8_t index = 0;  // 1-based index the layer-2 library gave the interface
};

}  // namespace engine_app
