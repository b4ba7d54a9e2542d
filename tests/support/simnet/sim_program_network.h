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
// Every station answers the station database (versions, network, PHY rates of the others, moving a
// little from one answer to the next) and the bridge table (two bridged addresses), restarts like an
// adapter that reboots (silent for a second, its uptime counted again from then; also after the
// core-dump request of Read Core, as a K7 adapter does),
// keeps the parameters of an adapter fresh from the factory (sim_factory_values.h: its family's factory
// values, its name, the DAK of its device password, its network's NID and key; QoS settings of erased
// rule blocks and quotas that share out a block's rules; the software pause bit of its Ethernet flow
// control clear), so that its parameters load and save back unchanged, and announces in discovery the
// name its flash holds (a rename shows once written). It authorises a station whose device password is
// typed (any station of the network; another password gets no response), takes firmware upgrades (the
// files kept in upgrade()), and runs the traffic generator's loopback test at 150 Mbps (the peer's
// counters move). The older chips keep a device log; the K7 adapters have the standby fix in place. StartChannelMonitors grows it with the measurement tests' channel
// monitors: the K7 stations answer every measurement of the K7 path and the sniffer, the older-chip
// stations send Pensa indications. Must run inside a private network namespace.
#pragma once

#include <algorithm>
#include <array>
#include <map>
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
#include "support/simadapter/sim_upgrade.h"
#include "support/simnet/sim_factory_flash.h"
#include "support/simnet/sim_factory_values.h"
#include "support/simnet/sim_network_rig.h"

namespace simnet {

class ProgramNetwork {
 public:
  // Real revisions of the descriptor tables.
  static constexpr uint32_t kK3Revision = kSimK3Revision;
  static constexpr uint32_t kK7Revision = kSimK7Revision;
  // A device password as an adapter's label gives it (16 to 64 characters): also the one to type to
  // authorise a station.
  static constexpr const char* kVersion1Password = "Sim-V1-Secret-Key";
  // The loopback test's rate between any two of its stations, and the pieces of the K7 adapter's core
  // dump.
  static constexpr uint32_t kTrafficMbps = 150;
  static constexpr uint16_t kDumpPieces = 8;
  // Where a K7 adapter's firmware shows that its standby fix is in place, and the mark it holds there.
  static constexpr uint32_t kStandbyFixAddress = 0x1800002C, kStandbyFixMark = 0xAD0A0000;
  // The network key its adapters were paired with (user and manufacturer NMK).
  static Bytes Nmk() {
    return Bytes{0x3C, 0x91, 0x5E, 0x50, 0xA7, 0x12, 0xD4, 0x08, 0x6B, 0xE3, 0x29, 0x71, 0xC5, 0x0F, 0x88, 0x4A};
  }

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
  // A station's device password (what its label says): the one derived from its MAC address, but for
  // the version-1 adapter.
  static std::string DevicePassword(const Mac& m) {
    return m == Version1() ? std::string(kVersion1Password) : SimNetworkRig::DefaultPassword(m);
  }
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
         DevicePassword(Local())},
        {K3(), "Kitchen K3", PARAM_CHANNEL_K3, Profile(simadapter::kChipWordK3A, kK3Revision, PARAM_CHANNEL_K3), 2, 2,
         DevicePassword(K3())},
        {K7(), "Attic K7", PARAM_CHANNEL_K7, Profile(simadapter::kChipWordK7B, kK7Revision, PARAM_CHANNEL_K7), 2, 2,
         DevicePassword(K7())},
        {TR069Board(), "Gateway", PARAM_CHANNEL_K3,
         Profile(simadapter::kChipWordK3, kK3Revision, PARAM_CHANNEL_K3, simadapter::kHwWordTR069Board), 2, 2,
         DevicePassword(TR069Board())},
        {TR069Entity(), "Gateway CPE", PARAM_CHANNEL_K4_TR069,
         Profile(simadapter::kChipWordTR069Entity, entityRevision, PARAM_CHANNEL_K4_TR069), 2, 2,
         DevicePassword(TR069Entity())},
        {Version1(), "Old V1", PARAM_CHANNEL_K3, Profile(simadapter::kChipWordK3, kK3Revision, PARAM_CHANNEL_K3), 2, 1,
         DevicePassword(Version1())},
    };
    std::vector<Mac> members;
    std::vector<std::array<uint8_t, 16>> daks;
    for (const Entry& e : entries) {
      devices_.AddDevice(*sim_, e.mac, e.password, e.profile);
      PresetFlash(devices_, e.mac, StationFlash(e.name, e.password, e.channel, e.profile.revision));
      ClearPauseBit(e.mac, e.channel, e.profile.revision);
      families_[e.mac] = {e.channel, e.profile.revision};
      simadapter::DiscoveryResponder::RespondingStation r;
      r.mac = e.mac;
      r.hfid = e.name;
      r.interface = e.interface;
      r.mmv = e.mmv;
      discovery_->AddStation(r);
      members.push_back(e.mac);
      daks.push_back(simadapter::Dak(e.password));
    }
    for (const Mac& m : moreMembers) daks.push_back(simadapter::Dak(SimNetworkRig::DefaultPassword(m)));
    // Each announces the name its flash holds: a rename shows once the adapter has it.
    discovery_->SetHfidSource([this](const Mac& mac, std::string* hfid) { return UserHfid(mac, hfid); });
    sim_->RefuseFactoryPhrase(Version1(), true);
    devices_.Install(*sim_);
    upgrade_.Install(*sim_);
    services_ = std::make_unique<simadapter::SimStationServices>(adapter_);
    services_->Install(*sim_);
    for (const Entry& e : entries)
      services_->Configure(e.mac, [&](simadapter::SimStationState& st) {
        st.traffic_mbps = kTrafficMbps;
        // Authorises any station of the network whose device password the user types.
        st.authorizable_daks = daks;
        // The older chips keep a device log ("Diagnostics" > "Read Logs...").
        if (OlderChip(e.mac)) st.log_bytes = SampleLog();
        // The flash header holds the station's MAC where its chip keeps it (the K7 family at 8, the
        // HVTK3A at 20, the older chips of code 1 at 16), and a TR-069 board the MAC of its entity at 56.
        if (OlderChip(e.mac)) std::copy(e.mac.begin(), e.mac.end(), st.header.begin() + (e.mac == K3() ? 20 : 16));
        const Mac entity = TR069Entity();
        if (e.mac == TR069Board()) std::copy(entity.begin(), entity.end(), st.header.begin() + 56);
        // The K7 adapters (HVTK7A and HVTK7B) run firmware with the standby fix in place.
        if (e.channel == PARAM_CHANNEL_K7) st.memory[kStandbyFixAddress] = kStandbyFixMark;
      });
    // The K3 adapter's memory and registers: a word for every address, read a block of 256 at a time.
    services_->Configure(K3(), [](simadapter::SimStationState& st) {
      st.memory_pattern = simadapter::SimStationServices::SampleMemory;
      st.max_read_words = 256;
    });
    services_->SetCoreDump(*sim_, K7(), simadapter::SimStationServices::SampleDump(kDumpPieces));
    members.insert(members.end(), moreMembers.begin(), moreMembers.end());
    network_ = std::make_unique<simadapter::EngineNetwork>(Nid(), members, Bridged());
    network_->SetRatesMove(true);
    network_->Install(*sim_);
    restarts_ = std::make_unique<simadapter::SimRestarts>(*sim_, *discovery_, std::chrono::seconds(1));
    restarts_->Install();
    restarts_->RestartAfter(simadapter::SimStationServices::kStaCoredump);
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

  // What a station keeps in flash fresh from the factory: its family's factory values, its name (the
  // user HFID, also what discovery announces), the DAK of its device password (four words, first byte
  // most significant) and its network's NID and key.
  static std::map<uint16_t, Bytes> StationFlash(const std::string& name, const std::string& password,
                                                t_param_channel channel, uint32_t revision) {
    std::map<uint16_t, Bytes> flash = FactoryFlash(channel, revision);
    FactorySetText(flash, channel, revision, statinfo_user_sta_hfid, name);
    const std::array<uint8_t, 16> dak = simadapter::Dak(password);
    const t_param dakWords[4] = {plconfig_manufacturer_dak_1, plconfig_manufacturer_dak_2, plconfig_manufacturer_dak_3,
                                 plconfig_manufacturer_dak_4};
    for (int i = 0; i < 4; ++i) {
      const uint8_t* b = dak.data() + 4 * i;
      FactorySetItems(flash, channel, revision, dakWords[i],
                      {(uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]});
    }
    const Bytes nid = Nid(), nmk = Nmk();
    for (t_param p : {plconfig_user_nid, plconfig_manufacturer_nid})
      FactorySetItems(flash, channel, revision, p, std::vector<uint32_t>(nid.begin(), nid.end()));
    for (t_param p : {plconfig_user_nmk, plconfig_manufacturer_nmk})
      FactorySetItems(flash, channel, revision, p, std::vector<uint32_t>(nmk.begin(), nmk.end()));
    return flash;
  }

  // A device log of an older chip, as "Read Logs..." reads it (each word first byte most significant):
  // 27 boots, the last 324,000 s ago; two software resets (the last at boot 25) and one hardware reset
  // (at boot 11), no assert block; then the rest of the log's 32 words, empty.
  static Bytes SampleLog() {
    const uint32_t words[5] = {27, 324000, (2u << 16) | (1u << 8) | 0u, 25, 11};
    Bytes log(32 * 4, 0);
    for (size_t i = 0; i < 5; ++i)
      for (size_t b = 0; b < 4; ++b) log[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * (3 - b)));
    return log;
  }

  // The name a station's flash holds (the user HFID, up to its first zero byte); false for a station
  // this network did not make.
  bool UserHfid(const Mac& mac, std::string* hfid) const {
    auto family = families_.find(mac);
    t_ParamDescriptorAttributes d;
    Bytes raw;
    if (family == families_.end() ||
        !ParamDescriptorLibGetParamAttribs(family->second.first, statinfo_user_sta_hfid, family->second.second, d) ||
        !devices_.Stored(mac, static_cast<uint16_t>(d.flashIndex), &raw))
      return false;
    hfid->assign(raw.begin(), std::find(raw.begin(), raw.end(), 0));
    return true;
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
  const simadapter::UpgradeExchange& upgrade() const { return upgrade_; }
  simadapter::SimStationServices& services() { return *services_; }

 private:
  std::string host_, adapter_;
  std::unique_ptr<testsupport::VethPair> pair_;
  simadapter::SimFlashDevices devices_;  // outlives the adapter's capture (declared first)
  simadapter::UpgradeExchange upgrade_;  // the same
  std::map<Mac, std::pair<t_param_channel, uint32_t>> families_;  // each station's family and revision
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
