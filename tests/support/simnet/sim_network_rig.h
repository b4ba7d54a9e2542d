// Simulated power-line networks for running the whole program: each segment is a veth pair whose
// host end stands for a PC's Ethernet interface and whose far end carries a simulated adapter with
// its stations. Each station answers as a real adapter does: discovery, the host's announcement that
// opens a session with its default device password (the engine sends it to every new station before
// it asks for the station information), the station information and the network questions of the
// station database. Must run inside a private network namespace (testsupport::EnterPrivateNetns);
// VethPair refuses anything else.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "main.h"
#include "support/netns.h"
#include "support/simadapter/sim_adapter.h"
#include "support/simadapter/sim_discovery_responder.h"
#include "support/simadapter/sim_engine_network.h"

namespace simnet {

using simadapter::Bytes;
using simadapter::Mac;

struct Segment {
  std::string host, adapter;
  Mac hostMac{};
  std::vector<Mac> stations;
  // Destroyed in reverse order: the answers stop before the veth pair goes.
  std::unique_ptr<testsupport::VethPair> pair;
  std::unique_ptr<simadapter::EngineNetwork> network;
  std::unique_ptr<simadapter::SimAdapter> sim;
  std::unique_ptr<simadapter::DiscoveryResponder> discovery;
};

class SimNetworkRig {
 public:
  // The host's announcement to a station (the request that opens a session); confirmed with no data.
  static constexpr uint16_t kHostAnnouncement = 0xA000;

  // The station of segment s, number n (0-based): 02:5e:<s>:00:00:<n+1>.
  static Mac StationMac(size_t segment, size_t n) {
    return Mac{0x02, 0x5E, static_cast<uint8_t>(segment), 0, 0, static_cast<uint8_t>(n + 1)};
  }
  static std::string MacText(const Mac& m) {
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
    return text;
  }
  // The station's default device password, as the engine derives it when it opens a new station.
  static std::string DefaultPassword(const Mac& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%x:%x:%x:%x:%x:%x", m[0], m[1], m[2], m[3], m[4], m[5]);
    uint8_t record[L2DRIVER_DPW_RECORD_SIZE];
    if (!l2driver_GenerateDPW(text, record)) return "default-device-password";
    const size_t length = record[0] < sizeof record ? record[0] : sizeof record - 1;
    return std::string(reinterpret_cast<const char*>(record + 1), length);
  }

  // The stations of `segments` segments of `perSegment` stations each.
  static std::vector<Mac> StationMacs(size_t segments, size_t perSegment) {
    std::vector<Mac> all;
    for (size_t i = 0; i < segments; ++i)
      for (size_t n = 0; n < perSegment; ++n) all.push_back(StationMac(i, n));
    return all;
  }

  // One power-line network that the stations of every segment join, besides stations elsewhere: as
  // when adapters of one home network are plugged into several Ethernet interfaces of the PC.
  struct SharedNetwork {
    Bytes nid;
    std::vector<Mac> others;  // members not behind these segments
  };

  // Makes `segments` segments named <prefix>h<i> (host end) and <prefix>a<i> (adapter end) of
  // `perSegment` stations, and starts their answers. Each segment is a logical network of its own,
  // or, with `shared`, all of them are members of that one network.
  bool Start(const std::string& prefix, size_t segments, size_t perSegment, std::string* why,
             const SharedNetwork* shared = nullptr) {
    for (size_t i = 0; i < segments; ++i) {
      auto seg = std::make_unique<Segment>();
      seg->host = prefix + "h" + std::to_string(i);
      seg->adapter = prefix + "a" + std::to_string(i);
      try {
        seg->pair = std::make_unique<testsupport::VethPair>(seg->host, seg->adapter);
      } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
      }
      seg->hostMac = {0x02, 0, 0, 0, 0x5E, static_cast<uint8_t>(i + 1)};
      testsupport::VethPair::SetMac(seg->host, MacText(seg->hostMac));
      seg->sim = std::make_unique<simadapter::SimAdapter>(seg->adapter);
      seg->discovery = std::make_unique<simadapter::DiscoveryResponder>(seg->adapter);
      for (size_t n = 0; n < perSegment; ++n) {
        const Mac m = StationMac(i, n);
        seg->sim->AddStation(m, DefaultPassword(m));
        simadapter::DiscoveryResponder::RespondingStation r;
        r.mac = m;
        r.hfid = "Sim" + std::to_string(i) + "-" + std::to_string(n + 1);
        r.interface = 2;
        r.mmv = 2;
        seg->discovery->AddStation(r);
        seg->stations.push_back(m);
      }
      if (shared) {
        std::vector<Mac> members = shared->others;
        const std::vector<Mac> ours = StationMacs(segments, perSegment);
        members.insert(members.end(), ours.begin(), ours.end());
        seg->network = std::make_unique<simadapter::EngineNetwork>(shared->nid, members, std::vector<Mac>{});
      } else {
        const Bytes nid = {0x5E, 0x11, 0x22, 0x33, 0x44, 0x55, static_cast<uint8_t>(i + 1)};
        seg->network = std::make_unique<simadapter::EngineNetwork>(nid, seg->stations, std::vector<Mac>{});
      }
      seg->network->Install(*seg->sim);
      seg->sim->SetHandler(kHostAnnouncement, [](simadapter::Station&, const simadapter::Request&, simadapter::Reply& r) {
        r.payload.clear();
        return true;
      });
      if (!seg->sim->Start(why) || !seg->discovery->Start(why)) return false;
      segments_.push_back(std::move(seg));
    }
    return true;
  }

  // The "EnableAdapters" settings text that enables the host ends (the library's 1-based interface
  // indices, "<i>;" each), so the program broadcasts on them and on nothing else.
  std::string EnableAdaptersText() const {
    std::string text;
    net_dev* list = l2driver_findalldevs(1);
    for (net_dev* d = list; d; d = d->next)
      for (const auto& seg : segments_)
        if (d->name && seg->host == d->name) text += std::to_string(d->index) + ";";
    l2driver_freealldevs(list);
    return text;
  }

  const std::vector<std::unique_ptr<Segment>>& segments() const { return segments_; }
  void Stop() { segments_.clear(); }

 private:
  std::vector<std::unique_ptr<Segment>> segments_;
};

}  // namespace simnet
