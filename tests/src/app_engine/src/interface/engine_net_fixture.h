// Fixture of the engine's network tests: two host interfaces, each on a veth pair whose far end is a
// simulated adapter of one logical network (its stations answer discovery, logins, parameters and the
// station database's questions, and can send channel-monitor indications). The engine runs inside
// the private network namespace with its own request time-outs (a simulated adapter on a loaded machine
// answers late; a test of a station that cannot answer shortens them itself) and its log in a
// temporary file.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "error_handler.h"
#include "interface/Engine.h"
#include "interface/ErrorHandler.h"
#include "n2/l2_layer.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_engine_network.h"
#include "support/simadapter/sim_extra_frames.h"
#include "support/simadapter/sim_flash_device.h"

namespace enginetest {

using simadapter::Bytes;
using simadapter::Mac;

// Records the engine's events and lets a test wait for them.
class RecordingSink : public engine_app::Notification {
 public:
  struct Event {
    std::string kind;
    Mac mac{};
    uint8_t intf = 0;
  };

  void OnNetworkDiscovered(const engine_app::tS_DiscoveredNetwork&) override { Add("network", nullptr, 0); }
  void OnStationConnected(const engine_app::tS_DiscoveredSTA& s) override { Add("connected", s.mac, s.discovery_if); }
  void OnStationDisconnected(const engine_app::tS_DiscoveredSTA& s) override {
    Add("disconnected", s.mac, s.discovery_if);
  }
  void LinkDown(std::string) override { Add("linkdown", nullptr, 0); }
  void ChannelMeasureRecv(const chmon::tS_MeasData& m) override {
    std::lock_guard<std::mutex> g(m_lock);
    m_measures.push_back(m);
    m_events.push_back(Event{"measure", {}, 0});
    m_cv.notify_all();
  }
  void OnErrorFatal(const char*, long, const char* message) override {
    std::lock_guard<std::mutex> g(m_lock);
    m_fatal.push_back(message ? message : "");
    m_events.push_back(Event{"fatal", {}, 0});
    m_cv.notify_all();
  }
  void OnStationDiscoveredIfaceChanged(const engine_app::tS_DiscoveredSTA& s) override {
    Add("interface", s.mac, s.discovery_if);
  }

  // Waits until fn(events) holds or the time is up.
  bool WaitUntil(const std::function<bool(const std::vector<Event>&)>& fn, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> g(m_lock);
    return m_cv.wait_for(g, limit, [&] { return fn(m_events); });
  }
  bool WaitFor(const std::string& kind, const Mac& mac, std::chrono::milliseconds limit) {
    return WaitUntil([&](const std::vector<Event>& ev) { return Count(ev, kind, mac) > 0; }, limit);
  }
  static size_t Count(const std::vector<Event>& ev, const std::string& kind, const Mac& mac) {
    size_t n = 0;
    for (const Event& e : ev) n += e.kind == kind && e.mac == mac;
    return n;
  }
  std::vector<Event> Events() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_events;
  }
  std::vector<chmon::tS_MeasData> Measures() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_measures;
  }
  std::vector<std::string> Fatal() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_fatal;
  }

 private:
  void Add(const char* kind, const uint8_t* mac, uint8_t intf) {
    std::lock_guard<std::mutex> g(m_lock);
    Event e{kind, {}, intf};
    if (mac) std::memcpy(e.mac.data(), mac, 6);
    m_events.push_back(e);
    m_cv.notify_all();
  }
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::vector<Event> m_events;
  std::vector<chmon::tS_MeasData> m_measures;
  std::vector<std::string> m_fatal;
};

// One host interface and the simulated adapter (one logical network) behind it.
struct Segment {
  std::string host, adapter;
  Mac hostMac{};
  // Destroyed in reverse order: the captures stop before the answers they use go.
  std::unique_ptr<testsupport::VethPair> pair;
  std::unique_ptr<simadapter::EngineNetwork> network;
  std::unique_ptr<simadapter::SimAdapter> sim;
  std::unique_ptr<simadapter::DiscoveryResponder> discovery;
  std::unique_ptr<simadapter::ExtraFrames> extra;
};

// A station of a segment.
struct StationSpec {
  Mac mac;
  std::string hfid;
  std::string password;
  uint32_t chip;
  uint32_t revision;
  uint8_t intf;  // adapter-side discovery interface
  uint8_t mmv = 2;  // the management-message version it announces
};

class EngineNetBase : public ::testing::Test {
 protected:
  // The descriptor tables a station's flash follows, by its chip word.
  static t_param_channel ChannelOf(uint32_t chip) {
    return chip == simadapter::kChipWordK3             ? PARAM_CHANNEL_K3
           : chip == simadapter::kChipWordTR069Entity ? PARAM_CHANNEL_K4_TR069
                                                      : PARAM_CHANNEL_K7;
  }

  // Makes the segments (veth pairs "<prefix>h<i>" / "<prefix>a<i>") and their stations; the first
  // segment is network A, the second network B.
  void MakeSegments(const std::string& prefix, const std::vector<std::vector<StationSpec>>& stations) {
    for (size_t i = 0; i < stations.size(); ++i) {
      auto seg = std::make_unique<Segment>();
      seg->host = prefix + "h" + std::to_string(i);
      seg->adapter = prefix + "a" + std::to_string(i);
      seg->pair = std::make_unique<testsupport::VethPair>(seg->host, seg->adapter);
      seg->hostMac = {0x02, 0, 0, 0, 0x15, static_cast<uint8_t>(i + 1)};
      char text[18];
      std::snprintf(text, sizeof text, "02:00:00:00:15:%02x", static_cast<unsigned>(i + 1));
      testsupport::VethPair::SetMac(seg->host, text);
      seg->sim = std::make_unique<simadapter::SimAdapter>(seg->adapter);
      seg->discovery = std::make_unique<simadapter::DiscoveryResponder>(seg->adapter);
      seg->extra = std::make_unique<simadapter::ExtraFrames>(*seg->sim, seg->adapter);
      std::vector<Mac> members;
      for (const StationSpec& s : stations[i]) {
        simadapter::DeviceProfile p;
        p.chip_word = s.chip;
        p.revision = s.revision;
        p.layout = txntest::LayoutOf(ChannelOf(s.chip), s.revision);
        devices_.AddDevice(*seg->sim, s.mac, s.password, p);
        simadapter::DiscoveryResponder::RespondingStation r;
        r.mac = s.mac;
        r.hfid = s.hfid;
        r.interface = s.intf;
        r.mmv = s.mmv;
        seg->discovery->AddStation(r);
        members.push_back(s.mac);
      }
      const Bytes nid = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, static_cast<uint8_t>(0x01 + i)};
      seg->network = std::make_unique<simadapter::EngineNetwork>(
          nid, members, std::vector<Mac>{{0x02, 0xBB, 0, 0, static_cast<uint8_t>(i), 1}});
      segments_.push_back(std::move(seg));
    }
    for (auto& seg : segments_) {
      devices_.Install(*seg->sim);
      seg->network->Install(*seg->sim);
      std::string why;
      ASSERT_TRUE(seg->sim->Start(&why)) << why;
      ASSERT_TRUE(seg->discovery->Start(&why)) << why;
      ASSERT_TRUE(seg->extra->Start(&why)) << why;
    }
  }

  void SetUp() override {
    REQUIRE_PRIVATE_NETNS();
    char name[] = "/tmp/engine_net_logXXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    logPath_ = name;
    engine_app::ErrorHandler::SetLogPathForTesting(logPath_);
    chmon::ErrorHandler::SetLogPathForTesting(logPath_);
  }

  void TearDown() override {
    StopEngineAndSimulators();
    TL2Layer::SetTimeoutOverrideForTesting(-1);
    segments_.clear();
    engine_app::ErrorHandler::SetLogPathForTesting("");
    chmon::ErrorHandler::SetLogPathForTesting("engine.log");
    if (!logPath_.empty()) std::remove(logPath_.c_str());
  }

  // Ends the engine, then the simulated adapters' captures and senders: after it nothing calls the
  // answers a fixture installed on the adapters, and the fixture may free them. TearDown does it too.
  void StopEngineAndSimulators() {
    if (engine_) {
      engine_->Unregister(&sink_);
      engine_app::Engine::Destroy();
      engine_ = nullptr;
    }
    for (auto& seg : segments_) {
      if (seg->extra) seg->extra->Stop();
      if (seg->discovery) seg->discovery->Stop();
      if (seg->sim) seg->sim->Stop();
    }
  }

  // Starts the engine (all interfaces, or one by name) and enables the host ends of the segments.
  void StartEngine(const char* interfaceName) {
    engine_ = engine_app::Engine::GetInstance(interfaceName);
    engine_->Register(&sink_);
    engine_->ConfigureWaitTimeBeforeMarkANodeAsDisconnected(2);
    for (auto& seg : segments_) {
      uint8_t mac[6];
      std::memcpy(mac, seg->hostMac.data(), 6);
      engine_app::tS_NetworkAdapter a;
      std::memcpy(a.mac, mac, 6);
      engine_->EnableNetworkAdapter(a, true);
    }
  }

  static void ToArray(const Mac& m, uint8_t (&out)[6]) { std::memcpy(out, m.data(), 6); }

  std::vector<std::unique_ptr<Segment>> segments_;
  simadapter::SimFlashDevices devices_;
  RecordingSink sink_;
  engine_app::Engine* engine_ = nullptr;
  std::string logPath_;
};

}  // namespace enginetest
