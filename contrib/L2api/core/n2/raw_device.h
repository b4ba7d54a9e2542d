// TRawDevice: the bottom of the protocol stack, one capture session per host Ethernet interface.
//
// Requests leave through the session of the interface that leads to the current endpoint station;
// frames received on any session's capture thread that pass its frame filter come up through
// Handle_Receive to the layer above (the fragmentation layer, which only queues them).
//
// Sessions are kept under integer indexes: the position of the interface in the capture library's
// device list (counting from 1, skipped devices included), 0 for the one named interface, and for an
// interface added later the next index above every index in use, so that two sessions never share an
// index. Sessions live until the raw device is destroyed, which stops their capture threads: destroy
// the raw device before the layers above it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "n2/protocol_layer.h"
#include "n2/sniff_session.h"

class TRawDevice : public IProtocolLayer {
 public:
  // The singleton. The name of the one interface to use counts only when the device is created
  // (null or empty: every interface).
  static TRawDevice* GetInstance(const char* name = nullptr);
  static void Destroy();

  explicit TRawDevice(const char* name = nullptr);
  ~TRawDevice() override;

  // Creates the sessions: for the named interface (index 0) or for every interface.
  void StartCaptures();
  // A session for every interface of the capture library's list except loopback and unnamed devices,
  // each under its position in the list (from 1). Devices without an Ethernet address or whose
  // capture cannot be opened get none.
  void InitAvailableAdapters();
  // A session for the named interface under index 0; its host MAC becomes the interface MAC.
  bool InitAdapter(const char* name);
  // Reads the interface's MAC, builds a session and opens its capture; null (the reason in
  // LastCaptureError) when either fails. The session's frames come up through this device.
  std::unique_ptr<SniffSession> CreateSniffSession(const char* name);
  // Finds the interface in the capture library's list by its whole device name and keeps a new
  // session for it under index; false when no device has that name, the index is already in use, or
  // the session could not be created.
  bool AddNewAdapter(const char* name, int index);
  // Index of the first session (ascending index) whose device name equals name, or -1.
  int GetSnifferSession(const char* name);
  void DisableSniffSessions();

  // Opens the endpoint: the session of adapter_name (created when it has none) is enabled with the
  // station as peer and becomes the transmit session; every other session is disabled. Nothing
  // changes for a null or empty station text or an interface that cannot be captured. A session whose
  // capture is broken leaves every session disabled. True when an endpoint is open afterwards.
  bool Start(const char* adapter_name, const char* station_mac_text);

  // The MAC of the one named interface (zero in all-interfaces mode).
  void GetIfaceMAC(uint8_t* out);
  bool HasInterfaceName() const { return !m_name.empty(); }
  const std::string& InterfaceName() const { return m_name; }

  // Sends through the current session; dropped (traced) when no endpoint is open.
  void Transmit(TTxPacket& tx) override;
  // Passes a received packet to the layer above (capture threads call this).
  void Handle_Receive(TRxPacket& rx) override;

  // The message of the last capture that could not be opened (empty when none failed), e.g. the
  // missing CAP_NET_RAW capability; for the user.
  std::string LastCaptureError() const;

  // Inspection, for the driver and tests.
  std::vector<int> SessionIndexes() const;
  SniffSession* GetSession(int index) const;
  SniffSession* CurrentSession() const;

 private:
  int FindSessionLocked(const std::string& name) const;
  int NextFreeIndexLocked() const;

  mutable std::recursive_mutex m_mutex;  // the sessions, the current session, the last error
  std::map<int, std::unique_ptr<SniffSession>> m_sessions;
  SniffSession* m_current = nullptr;
  tMacAddress m_ifaceMac{};
  const std::string m_name;
  std::string m_lastError;
};
