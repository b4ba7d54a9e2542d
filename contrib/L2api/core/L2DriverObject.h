// L2DriverObject: the process-wide owner of the layer-2 library. It builds the protocol stack, knows the
// host's Ethernet interfaces, opens the endpoint (host interface, station, device password) that
// requests go to, and runs transactions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "n2/l2_layer.h"
#include "n2/protocol_packet.h"

// One host interface.
struct t_NIC {
  uint8_t index = 0;  // 1-based position in the capture library's device list, skipped devices counted
  std::string name;
  std::string description;
  std::string mac;                // "00:1A:2B:3C:4D:5E", upper case
  std::vector<std::string> ipv4;  // "%d.%d.%d.%d"
};

// Re-reads the process-wide interface list from the capture library: loopback devices and devices
// without an Ethernet address are skipped. The list stays empty when the device list cannot be read.
void findNICs();
// A copy of the current list.
std::vector<t_NIC> GetNICs();

class L2DriverObject {
 public:
  // The singleton, created on the first call with the interface name given then (null or empty: all
  // interfaces).
  static L2DriverObject* GetInstance(const char* name = nullptr);
  // The singleton if it exists, else null.
  static L2DriverObject* Instance();
  static void Destroy();

  explicit L2DriverObject(const char* name);
  ~L2DriverObject();
  L2DriverObject(const L2DriverObject&) = delete;
  L2DriverObject& operator=(const L2DriverObject&) = delete;

  // Builds the stack: raw device, fragmentation layer, channel-monitor cell layer, encryption layer and
  // request/response layer, bottom first, then starts the captures.
  void CreateStack(const char* name);
  void DestroyStack();

  // Opens the endpoint. False, with the previous endpoint and keys untouched, when the station text
  // fails checkMacAddrFormat or the device password is null or too long for the key derivation. False
  // too when the raw device cannot open the endpoint; then no endpoint stays open (every capture
  // session is disabled), so nothing goes to the previous station under the old keys by mistake.
  bool OpenComm(const char* interface_name, const char* station_mac_text, const char* device_password,
                bool legacy);
  bool setL2EndpointByMAC(const char* adapter_mac_text, const char* station_mac_text,
                          const char* device_password, bool legacy);
  bool setL2EndpointByDevicename(const char* device_name, const char* station_mac_text,
                                 const char* device_password, bool legacy);
  bool setL2Endpoint(const char* station_mac_text, const char* device_password, bool legacy);

  // The MAC of a host interface by device name. False unless mac_out is non-null, length is 6 and the
  // name is non-null, and false when no interface of the list has that name.
  bool GetMACByDevicename(const char* device_name, uint32_t length, uint8_t* mac_out);

  void Subscribe(tL2IndicationCallback callback, uint16_t mmtype);
  void Unsubscribe(tL2IndicationCallback callback);
  void SubscribeRich(tL2RichIndicationCallback callback);
  void UnsubscribeRich(tL2RichIndicationCallback callback);

  // Sends the request with the current MMV and waits for the exchange to end; the request layer's
  // exchange lock is held from the send to the read of the response, so that no other exchange slips
  // in between.
  bool ExecTransaction(TTxPacket& tx, TRxPacket& rx);

  bool HasInterfaceName() const { return m_hasName; }
  const std::string& InterfaceName() const { return m_name; }

 private:
  std::string m_name;
  bool m_hasName = false;
  bool m_stackBuilt = false;
};

// The management-message version given to every transaction (2 when the process starts).
uint8_t l2driver_get_mmv();
