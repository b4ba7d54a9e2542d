// SniffSession: the capture session of one host Ethernet interface.
//
// A session owns the interface's capture handle, the buffer requests are sent from, and the capture
// thread that filters received vendor frames (packet_handler) and hands the ones that pass to its
// receiver (the raw device, which passes them up to the fragmentation layer's queue).
//
// Threads: sends run on the caller's thread; the capture thread receives. Both use the capture handle
// only under the session's handle lock, so the handle is never closed or reopened while a send is
// using it; a broken capture is marked invalid (sends are dropped) until the capture thread has
// reopened it. The session's addresses and enabled flag may change while the thread runs.
#pragma once

#include <pcap/pcap.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "n2/packet_handler.h"
#include "n2/protocol_layer.h"

class SniffSession {
 public:
  // Ethernet header (14 bytes) plus the largest management-message payload (1500 bytes).
  static constexpr uint16_t kSendBufferSize = 1514;
  // Management-message part of a frame (MMV byte to end) that may be sent.
  static constexpr uint16_t kMinSendStream = 46;
  static constexpr uint16_t kMaxSendStream = 1500;

  // The interface's capture device name and its MAC text ("00:1A:..."), parsed into the host MAC.
  SniffSession(const char* adapter_name, const char* mac_text);
  ~SniffSession();
  SniffSession(const SniffSession&) = delete;
  SniffSession& operator=(const SniffSession&) = delete;

  // Opens the capture and installs the filter; true when a handle was obtained. On failure error
  // (when non-null) holds a message for the user.
  bool OpenCapture(std::string* error = nullptr);
  void SetCaptureFilter();
  // Closes the capture. While the capture thread runs, the thread closes it (at once) and then
  // tries to reopen it as after a capture error.
  void CloseCapture();

  // Where frames that pass the filter go; set before the thread starts.
  void SetReceiver(IProtocolLayer* receiver) { m_receiver = receiver; }

  // Starts the capture thread when none runs yet; true when a thread runs.
  bool StartThread();
  bool IsThreadStarted() const { return m_threadStarted; }

  // Starts the thread when needed (and does nothing more when it cannot), sets the station MAC from
  // the text, rebuilds the send buffer and enables the session.
  void Enable(const char* station_mac_text);
  // Clears the enabled flag; the thread keeps running and passes channel-monitor indications only.
  void Disable();

  // Sends one request: the packet's stream is the management message from the MMV byte on. True when
  // the frame was handed to the capture library; false when dropped (no capture, not valid, not
  // enabled, a stream outside 46 to 1500 bytes, or a send error).
  bool Transmit(TTxPacket& tx);

  const std::string& GetAdapterName() const { return m_name; }
  bool HasCapture();
  bool IsEnabled() const { return m_enabled.load(); }
  bool IsValid() const { return m_valid.load(); }
  void MarkAsValid() { m_valid = true; }
  void MarkAsInvalid() { m_valid = false; }
  void GetHLEAddr(uint8_t* out) const;
  tMacAddress GetSTAAddr() const;
  bool MACAddrMatchesSTAAddr(const uint8_t* mac) const;
  bool MACAddrMatchesHLEAddr(const uint8_t* mac) const;
  void UpdateSTAMACAddress(const char* text);
  void InitializeSenderBuffer();

  // What the frame filter saw and did on this session.
  uint64_t FramesPassed() const { return m_framesPassed.load(); }
  uint64_t FramesFiltered() const { return m_framesFiltered.load(); }
  uint64_t CaptureErrors() const { return m_captureErrors.load(); }

  // Tests only: how long a broken capture waits before it is reopened (default 1000 ms).
  static void SetReopenIntervalForTesting(int milliseconds);

 private:
  void ThreadMain();
  bool WaitForWake(int milliseconds);
  void Wake();
  void OnFrame(const struct pcap_pkthdr* header, const uint8_t* bytes);
  static void PcapCallback(u_char* user, const struct pcap_pkthdr* header, const u_char* bytes);
  tS_SessionFilter FilterSnapshot() const;
  void CloseCaptureLocked();

  const std::string m_name;

  mutable std::mutex m_stateMutex;  // guards m_host and m_station
  tMacAddress m_host{};
  tMacAddress m_station{};
  std::atomic<bool> m_enabled{false};
  std::atomic<bool> m_valid{true};

  std::mutex m_handleMutex;  // guards the handle, the filter program and the send buffer
  pcap_t* m_handle = nullptr;
  struct bpf_program m_program {};
  uint8_t m_sendBuffer[kSendBufferSize] = {0};

  IProtocolLayer* m_receiver = nullptr;
  std::thread m_thread;
  bool m_threadStarted = false;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_closeRequested{false};
  int m_wakeFd = -1;

  std::atomic<uint64_t> m_framesPassed{0};
  std::atomic<uint64_t> m_framesFiltered{0};
  std::atomic<uint64_t> m_captureErrors{0};
};
