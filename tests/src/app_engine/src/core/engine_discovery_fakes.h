// Fakes for the discovery tests: a recording station database, a capture thread without a capture,
// discovery confirm frames and a settable clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/EngineInterfaces.h"
#include "core/SnifferThread.h"
#include "main.h"

namespace enginetest {

struct NodeEvent {
  std::string kind;  // "connected", "interface", "disconnected", "hfid", "mmv"
  uint8_t last;      // last MAC byte
  uint8_t hi;        // the byte before it
  uint8_t intf;
  std::string hfid;
  int mmv;
  std::string adapter;
  std::string device;  // capture device name of the host adapter
  bool operator==(const NodeEvent& o) const { return kind == o.kind && last == o.last && hi == o.hi; }
};

// Records every node event.
class RecordingMib : public engine_app::MibManagerNotifInterface {
 public:
  void PLCStationHasBeenConnected(engine_app::TSTovikNodeWrapper& n) override { Add("connected", n); }
  void PLCStationDiscoveredIntfHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Add("interface", n); }
  void PLCStationHasBeenDisconnected(engine_app::TSTovikNodeWrapper& n) override { Add("disconnected", n); }
  void PLCStationHFIDHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Add("hfid", n); }
  void PLCStationMMVHasBeenUpdated(engine_app::TSTovikNodeWrapper& n) override { Add("mmv", n); }

  std::vector<NodeEvent> Take() {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<NodeEvent> out;
    out.swap(m_events);
    return out;
  }
  std::vector<NodeEvent> Peek() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
  }
  size_t Count(const std::string& kind) const {
    std::lock_guard<std::mutex> g(m_lock);
    size_t n = 0;
    for (const auto& e : m_events) n += e.kind == kind;
    return n;
  }

 protected:
  virtual void Add(const char* kind, engine_app::TSTovikNodeWrapper& n) {
    std::lock_guard<std::mutex> g(m_lock);
    m_events.push_back(NodeEvent{kind, n.MACBytes()[5], n.MACBytes()[4], n.GetIntf(), n.GetHFID(), n.GetMMV(), n.GetPcapMACAddress(),
                                 n.GetPcapDeviceName()});
  }
  mutable std::mutex m_lock;
  std::vector<NodeEvent> m_events;
};

// A capture thread that captures nothing: it counts its broadcasts and may be told to fail.
class FakeSniffer : public engine_app::ISnifferThread {
 public:
  FakeSniffer(const net_dev* adapter, bool failInit, bool failSend)
      : ISnifferThread(adapter), m_failInit(failInit), m_failSend(failSend) {}
  bool Init(std::string* why) override {
    if (m_failInit && why) *why = "capture cannot be opened: fake";
    return !m_failInit;
  }
  void Start() override { started = true; }
  bool SendDiscoveryPacket() override {
    ++sent;
    return !m_failSend;
  }
  void Enable(const bool& on) override {
    m_enabled = on;
    if (on) Start();
  }
  std::atomic<int> sent{0};
  bool started = false;

 private:
  bool m_failInit, m_failSend;
};

inline char* Dup(const std::string& s) {
  char* p = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// An interface list as the layer-2 library hands it out (freed by l2driver_freealldevs).
inline net_dev* MakeInterfaces(const std::vector<std::pair<std::string, std::string>>& nameAndMac) {
  net_dev* head = nullptr;
  net_dev** tail = &head;
  uint8_t index = 1;
  for (const auto& nm : nameAndMac) {
    net_dev* d = static_cast<net_dev*>(std::calloc(1, sizeof(net_dev)));
    d->index = index++;
    d->name = Dup(nm.first);
    d->description = Dup("test interface " + nm.first);
    d->mac = Dup(nm.second);
    *tail = d;
    tail = &d->next;
  }
  return head;
}

// A discovery confirm from station 02:5A:00:00:<hi>:<last> to host `dst`.
inline std::vector<uint8_t> Confirm(uint8_t last, uint8_t intf, const std::string& hfid, uint8_t mmv = 1,
                                    uint8_t hi = 0, const uint8_t* dst = nullptr) {
  std::vector<uint8_t> f(25, 0);
  static const uint8_t kHost[6] = {0x02, 0, 0, 0, 0xAA, 0x01};
  std::memcpy(f.data(), dst ? dst : kHost, 6);
  const uint8_t src[6] = {0x02, 0x5A, 0, 0, hi, last};
  std::memcpy(f.data() + 6, src, 6);
  f[12] = 0x89;
  f[13] = 0x12;
  f[14] = mmv;
  f[15] = 0x71;
  f[16] = 0xA0;
  f[19] = 0x02;
  f[20] = 0xB7;
  f[21] = 0x5E;
  f[23] = intf;
  f[24] = static_cast<uint8_t>(hfid.size());
  f.insert(f.end(), hfid.begin(), hfid.end());
  if (f.size() < 60) f.resize(60, 0);
  return f;
}

}  // namespace enginetest
