// Capture threads of discovery: one per host Ethernet interface, each with its own packet capture
// (frames to the interface's MAC of the vendor ethertype) and its own 60-byte discovery frame, and the
// set of them (SnifferSessionsHandler), which also owns the layer-2 library's interface list.
#pragma once

#include <pcap/pcap.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct net_dev;

namespace engine_app {

// Receives every frame a capture thread captured: interface index, frame, captured length.
using FrameSink = std::function<void(uint8_t index, const uint8_t* frame, unsigned length)>;

class ISnifferThread {
 public:
  // `adapter` stays owned by the interface list and outlives the thread.
  explicit ISnifferThread(const net_dev* adapter);
  virtual ~ISnifferThread() = default;
  // Opens the capture; false, with the reason in *why, when the interface cannot be used.
  virtual bool Init(std::string* why) = 0;
  // Starts capturing (once).
  virtual void Start() = 0;
  // Broadcasts the discovery frame on the interface; false when sending failed.
  virtual bool SendDiscoveryPacket() = 0;
  // Enabled: the thread is started if needed. Disabled: its replies are dropped and nothing is sent.
  virtual void Enable(const bool& on) = 0;

  bool IsEnabled() const { return m_enabled.load(); }
  const net_dev* Adapter() const { return m_adapter; }
  const uint8_t* DiscoveryFrame() const { return m_frame; }

 protected:
  const net_dev* const m_adapter;
  std::atomic<bool> m_enabled{false};
  uint8_t m_frame[60];  // the discovery request with this interface's MAC as source
};

class SnifferThread : public ISnifferThread {
 public:
  SnifferThread(const net_dev* adapter, FrameSink sink);
  ~SnifferThread() override;

  bool Init(std::string* why) override;
  void Start() override;
  bool SendDiscoveryPacket() override;
  void Enable(const bool& on) override;

 private:
  bool Open(std::string* why);  // under m_handleLock
  void Close();                 // under m_handleLock
  void ThreadMain();
  static void OnFrame(u_char* user, const struct pcap_pkthdr* header, const u_char* bytes);

  FrameSink m_sink;
  std::mutex m_handleLock;  // the capture handle against send, reopen and stop
  pcap_t* m_pcap = nullptr;
  std::mutex m_startLock;
  std::thread m_thread;
  bool m_started = false;
  std::atomic<bool> m_stop{false};
};

// The capture threads, by interface index.
class SnifferSessionsHandler {
 public:
  using ThreadMaker = std::function<std::unique_ptr<ISnifferThread>(const net_dev* adapter, FrameSink sink)>;
  // An interface that could not be used, and why.
  struct Skipped {
    std::string device_name;
    std::string reason;
  };

  // Takes ownership of the interface list (freed with l2driver_freealldevs).
  SnifferSessionsHandler(net_dev* adapters, ThreadMaker maker);
  ~SnifferSessionsHandler();
  SnifferSessionsHandler(const SnifferSessionsHandler&) = delete;
  SnifferSessionsHandler& operator=(const SnifferSessionsHandler&) = delete;

  // Makes a capture thread for every interface (or only the one with that device name) and initialises
  // them in index order. An interface without an Ethernet address or whose capture cannot be opened is
  // skipped and listed in *skipped; the others are set up regardless.
  void Setup(const std::string& interfaceName, const FrameSink& sink, std::vector<Skipped>* skipped);
  // Stops and deletes every thread.
  void StopAll();

  ISnifferThread* Find(uint8_t index) const;
  const std::map<uint8_t, std::unique_ptr<ISnifferThread>>& Threads() const { return m_threads; }

 private:
  net_dev* m_adapters;
  ThreadMaker m_maker;
  std::map<uint8_t, std::unique_ptr<ISnifferThread>> m_threads;
};

}  // namespace engine_app
