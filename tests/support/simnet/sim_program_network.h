// The simulated power-line network the whole program is tried and tested against: one veth pair whose
// host end stands for the PC's Ethernet interface and whose far end carries a simulated adapter with
// these stations, all members of one logical network:
//   - the local adapter, behind the Ethernet port (discovery interface 0), a K7 board: the program
//     logs in to it at start with the factory phrase;
//   - a K3 adapter (HVTK3A, whose core Read Core reads: it answers whole memory reads) and a K7 adapter
//     (which sends a core dump when asked for one) of real firmware revisions, with their flash
//     parameters;
//   - a K4 TR-069 board: its power-line adapter (an older chip on a TR-069 board) and its TR-069
//     entity (chip type 7);
//   - a version-1 adapter that refuses the factory phrase and whose device password is not the one
//     derived from its MAC address: a login to it ends at the password prompt.
// Every station answers the station database (versions, network, PHY rates of the others) and the
// bridge table (two bridged addresses), restarts like an adapter that reboots (silent for a second),
// keeps its QoS settings as an adapter fresh from the factory does (erased rule blocks, quotas that
// share out a block's rules; the software pause bit of its Ethernet flow control clear), so that its
// parameters load and save back unchanged, and runs the traffic generator's loopback test at 150 Mbps
// (the peer's counters move). StartChannelMonitors grows it with the measurement tests' channel
// monitors: the K7 stations answer every measurement of the K7 path and the sniffer, the older-chip
// stations send Pensa indications. Must run inside a private network namespace.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "support/simadapter/sim_carrier_kinds.h"
#include "support/simadapter/sim_channel_monitor.h"
#include "support/simadapter/sim_extra_frames.h"
#include "support/simadapter/sim_flash_device.h"
#include "support/simadapter/sim_k3_channel_monitor.h"
#include "support/simadapter/sim_raw_kinds.h"
#include "support/simadapter/sim_restart.h"
#include "support/simadapter/sim_station_services.h"
#include "support/simadapter/sim_stats_indications.h"
#include "support/simadapter/sim_tonemap_kinds.h"
#include "support/simnet/sim_factory_flash.h"
#include "support/simnet/sim_network_rig.h"

namespace simnet {

class ProgramNetwork {
 public:
  // Real revisions of the descriptor tables.
  static constexpr uint32_t kK3Revision = 33994;
  static constexpr uint32_t kK7Revision = 12538;
  static constexpr const char* kVersion1Password = "Sim-V1-Secret";
  // The loopback test's rate between any two of its stations, and the pieces of the K7 adapter's core
  // dump.
  static constexpr uint32_t kTrafficMbps = 150;
  static constexpr uint16_t kDumpPieces = 8;

  // The stations: 02:5e:50:00:00:<n>.
  static Mac Station(uint8_t n) { return Mac{0x02, 0x5E, 0x50, 0, 0, n}; }
  static Mac Local() { return Station(1); }
  static Mac K3() { return Station(2); }
  static Mac K7() { return Station(3); }
  static Mac TR069Board() { return Station(4); }
  static Mac TR069Entity() { return Station(5); }
  static Mac Version1() { return Station(6); }
  static Mac HostMac() { return Mac{0x02, 0, 0, 0, 0x5E, 0x50}; }
  static std::vector<Mac> Stations() { return {Local(), K3(), K7(), TR069Board(), TR069Entity(), Version1()}; }
  // The stations the engine identifies as soon as they answer discovery: all but the version-1
  // adapter, which (behind the power line, announcing version 1) is asked nothing until a login.
  static std::vector<Mac> IdentifiedOnDiscovery() { return {Local(), K3(), K7(), TR069Board(), TR069Entity()}; }
  static std::vector<Mac> Bridged() { return {Mac{0x02, 0xBB, 0, 0, 0, 1}, Mac{0x02, 0xBB, 0, 0, 0, 2}}; }

  // The flash layout of a family's revision as the descriptor tables describe it.
  static std::vector<simadapter::FlashSlot> Layout(t_param_channel channel, uint32_t revision) {
    std::vector<simadapter::FlashSlot> layout;
    for (t_param p : ParamDescriptorLibGetParamOrderedByFlashIndex(channel, revision)) {
      t_ParamDescriptorAttributes d;
      if (!ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) continue;
      simadapter::FlashSlot s;
      s.index = static_cast<uint16_t>(d.flashIndex);
      s.item_size = static_cast<uint8_t>(d.elementSize);
      s.count = static_cast<uint16_t>(d.elementCount);
      layout.push_back(s);
    }
    return layout;
  }
  static simadapter::DeviceProfile Profile(uint32_t chip, uint32_t revision, t_param_channel channel,
                                           uint32_t hardware = 0x00000100) {
    simadapter::DeviceProfile p;
    p.chip_word = chip;
    p.revision = revision;
    p.hardware_word = hardware;
    p.release_word = 0x020200;
    p.kind_word = 2;  // firmware with diagnostics
    p.layout = Layout(channel, revision);
    return p;
  }

  // The logical network's identifier.
  static Bytes Nid() { return Bytes{0x5E, 0x50, 0x22, 0x33, 0x44, 0x55, 0x01}; }

  // Makes the pair <prefix>h0 / <prefix>a0 and starts every answer. `moreMembers`: stations behind
  // other interfaces that are members of this network too (SimNetworkRig::SharedNetwork), so that the
  // adapters here list them among their peers.
  bool Start(const std::string& prefix, std::string* why, const std::vector<Mac>& moreMembers = {}) {
    host_ = prefix + "h0";
    adapter_ = prefix + "a0";
    try {
      pair_ = std::make_unique<testsupport::VethPair>(host_, adapter_);
    } catch (const std::exception& e) {
      if (why) *why = e.what();
      return false;
    }
    testsupport::VethPair::SetMac(host_, SimNetworkRig::MacText(HostMac()));
    sim_ = std::make_unique<simadapter::SimAdapter>(adapter_);
    discovery_ = std::make_unique<simadapter::DiscoveryResponder>(adapter_);
    const uint32_t entityRevision = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K4_TR069).back();
    struct Entry {
      Mac mac;
      const char* name;
      t_param_channel channel;
      simadapter::DeviceProfile profile;
      uint8_t interface;
      uint8_t mmv;
      std::string password;
    };
    const std::vector<Entry> entries = {
        {Local(), "Desk", PARAM_CHANNEL_K7, Profile(simadapter::kChipWordK7, kK7Revision, PARAM_CHANNEL_K7), 0, 2,
         SimNetworkRig::DefaultPassword(Local())},
        {K3(), "Kitchen K3", PARAM_CHANNEL_K3, Profile(simadapter::kChipWordK3A, kK3Revision, PARAM_CHANNEL_K3), 2, 2,
         SimNetworkRig::DefaultPassword(K3())},
        {K7(), "Attic K7", PARAM_CHANNEL_K7, Profile(simadapter::kChipWordK7B, kK7Revision, PARAM_CHANNEL_K7), 2, 2,
         SimNetworkRig::DefaultPassword(K7())},
        {TR069Board(), "Gateway", PARAM_CHANNEL_K3,
         Profile(simadapter::kChipWordK3, kK3Revision, PARAM_CHANNEL_K3, simadapter::kHwWordTR069Board), 2, 2,
         SimNetworkRig::DefaultPassword(TR069Board())},
        {TR069Entity(), "Gateway CPE", PARAM_CHANNEL_K4_TR069,
         Profile(simadapter::kChipWordTR069Entity, entityRevision, PARAM_CHANNEL_K4_TR069), 2, 2,
         SimNetworkRig::DefaultPassword(TR069Entity())},
        {Version1(), "Old V1", PARAM_CHANNEL_K3, Profile(simadapter::kChipWordK3, kK3Revision, PARAM_CHANNEL_K3), 2, 1,
         kVersion1Password},
    };
    std::vector<Mac> members;
    for (const Entry& e : entries) {
      devices_.AddDevice(*sim_, e.mac, e.password, e.profile);
      PresetFactoryQoS(devices_, e.mac, e.channel, e.profile.revision);
      ClearPauseBit(e.mac, e.channel, e.profile.revision);
      simadapter::DiscoveryResponder::RespondingStation r;
      r.mac = e.mac;
      r.hfid = e.name;
      r.interface = e.interface;
      r.mmv = e.mmv;
      discovery_->AddStation(r);
      members.push_back(e.mac);
    }
    sim_->RefuseFactoryPhrase(Version1(), true);
    devices_.Install(*sim_);
    services_ = std::make_unique<simadapter::SimStationServices>(adapter_);
    services_->Install(*sim_);
    for (const Entry& e : entries)
      services_->Configure(e.mac, [](simadapter::SimStationState& st) { st.traffic_mbps = kTrafficMbps; });
    // The K3 adapter's memory and registers: a word for every address, read a block of 256 at a time.
    services_->Configure(K3(), [](simadapter::SimStationState& st) {
      st.memory_pattern = simadapter::SimStationServices::SampleMemory;
      st.max_read_words = 256;
    });
    services_->SetCoreDump(*sim_, K7(), simadapter::SimStationServices::SampleDump(kDumpPieces));
    members.insert(members.end(), moreMembers.begin(), moreMembers.end());
    network_ = std::make_unique<simadapter::EngineNetwork>(Nid(), members, Bridged());
    network_->Install(*sim_);
    restarts_ = std::make_unique<simadapter::SimRestarts>(*sim_, *discovery_, std::chrono::seconds(1));
    restarts_->Install();
    if (!services_->Start(why) || !sim_->Start(why) || !discovery_->Start(why)) return false;
    return true;
  }

  // The "EnableAdapters" settings text that enables the host end only.
  std::string EnableAdaptersText() const {
    std::string text;
    net_dev* list = l2driver_findalldevs(1);
    for (net_dev* d = list; d; d = d->next)
      if (d->name && host_ == d->name) text += std::to_string(d->index) + ";";
    l2driver_freealldevs(list);
    return text;
  }

  // The software pause bit (0x20 of the first item) of the Ethernet flow control clear, as every save
  // of the program leaves it.
  void ClearPauseBit(const Mac& mac, t_param_channel channel, uint32_t revision) {
    t_ParamDescriptorAttributes d;
    simadapter::Bytes raw;
    if (!ParamDescriptorLibGetParamAttribs(channel, flow_control_config, revision, d) ||
        !devices_.Stored(mac, static_cast<uint16_t>(d.flashIndex), &raw) || raw.empty())
      return;
    raw[0] = static_cast<uint8_t>(raw[0] & ~0x20);
    devices_.Preset(mac, static_cast<uint16_t>(d.flashIndex), raw);
  }

  // The stations of an older chip (their channel monitor speaks the Pensa form).
  static bool OlderChip(const Mac& m) { return m == K3() || m == TR069Board() || m == Version1(); }

  // After Start: the channel monitors of the measurement tests on every station. A K7 station answers
  // each measurement of the K7 path (SNR and its companions, CFR, FFT, tone maps, bit loading, amplitude
  // map, BLER, FLR, overview, data) and the sniffer, and sends its indications at the registered
  // period; an older-chip station sends Pensa indications every 200 ms for each registration.
  bool StartChannelMonitors(std::string* why) {
    extra_ = std::make_unique<simadapter::ExtraFrames>(*sim_, adapter_);
    if (!extra_->Start(why)) return false;
    k7Monitor_ = std::make_unique<simadapter::SimChannelMonitor>(
        [extra = extra_.get()](const simadapter::Bytes& frame) { return extra->Send(frame); });
    simadapter::AddCarrierKinds(*k7Monitor_);
    simadapter::SimTonemapKinds::AddTo(*k7Monitor_);
    simadapter::SimStatsKinds::AddTo(*k7Monitor_, {});
    simadapter::SimRawKinds::AddTo(*k7Monitor_);
    k3Monitor_ = std::make_unique<simadapter::SimK3ChannelMonitor>(*sim_, *extra_);
    simadapter::Handler k7 = k7Monitor_->MakeHandler(), k3 = k3Monitor_->Answer();
    sim_->SetHandler(simadapter::SimChannelMonitor::kChMonReq,
                     [k7, k3](simadapter::Station& st, const simadapter::Request& req, simadapter::Reply& reply) {
                       return OlderChip(st.mac) ? k3(st, req, reply) : k7(st, req, reply);
                     });
    k7Monitor_->Start();
    k3Monitor_->Start(std::chrono::milliseconds(200));
    return true;
  }
  simadapter::SimChannelMonitor* k7Monitor() { return k7Monitor_.get(); }
  simadapter::SimK3ChannelMonitor* k3Monitor() { return k3Monitor_.get(); }

  // Stops the answers before the pair goes.
  void Stop() {
    if (k7Monitor_) k7Monitor_->Stop();
    if (k3Monitor_) k3Monitor_->Stop();
    if (extra_) extra_->Stop();
    discovery_.reset();
    if (services_) services_->Stop();
    sim_.reset();
    k3Monitor_.reset();
    k7Monitor_.reset();
    extra_.reset();
    restarts_.reset();
    network_.reset();
    services_.reset();
    pair_.reset();
  }
  ~ProgramNetwork() { Stop(); }

  const std::string& host() const { return host_; }
  simadapter::SimAdapter& sim() { return *sim_; }
  simadapter::DiscoveryResponder& discovery() { return *discovery_; }
  const simadapter::SimFlashDevices& devices() const { return devices_; }
  const simadapter::SimRestarts& restarts() const { return *restarts_; }
  simadapter::SimStationServices& services() { return *services_; }

 private:
  std::string host_, adapter_;
  std::unique_ptr<testsupport::VethPair> pair_;
  simadapter::SimFlashDevices devices_;  // outlives the adapter's capture (declared first)
  std::unique_ptr<simadapter::EngineNetwork> network_;
  std::unique_ptr<simadapter::SimStationServices> services_;
  std::unique_ptr<simadapter::SimAdapter> sim_;
  std::unique_ptr<simadapter::DiscoveryResponder> discovery_;
  std::unique_ptr<simadapter::SimRestarts> restarts_;  // answers on the adapter's capture thread
  // Grown by StartChannelMonitors; they send through the extra frames, which outlive them.
  std::unique_ptr<simadapter::ExtraFrames> extra_;
  std::unique_ptr<simadapter::SimChannelMonitor> k7Monitor_;
  std::unique_ptr<simadapter::SimK3ChannelMonitor> k3Monitor_;
};

}  // namespace simnet
