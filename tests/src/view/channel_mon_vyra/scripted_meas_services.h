// A scripted IMeasVyraServices for the K7 registration windows' tests: one authenticated adapter that a
// login changes, a manager list with the real equality and mask rules, and a journal of everything
// sent, every login and every message, in order.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "IMeasVyraServices.h"
#include "MeasPanelRules.h"

namespace meas_vyra_test {

using meas_vyra::VyraRegistration;

inline std::string MacText(const uint8_t (&mac)[6]) {
  char text[18];
  std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

class ScriptedMeasServices : public meas_vyra::IMeasVyraServices {
 public:
  // The authenticated adapter; empty: none.
  std::string authMac;
  // Visible stations of the authenticated adapter; false: its information cannot be read.
  bool stationInfoValid = true;
  std::vector<engine_app::tS_VisibleStation> visible;
  std::vector<engine_app::tS_NetworkAdapter> hostAdapters;
  // Logins to these adapters are refused.
  std::set<std::string> refusedLogins;
  // The request (counted from 1, registrations, unregistrations and sniffer requests alike) that fails
  // with 2; 0: none fails.
  int failRequest = 0;
  // Only the adapter's own requests, as "reg <peer> code=<c> mask=0x<m> period=<p>", "unreg <peer> code=<c>",
  // "sniffer on|off <host> id=<id> mode=<mode>"; logins as "login <mac>" and boxes as "box <caption>: <text>".
  std::vector<std::string> journal;
  std::vector<VyraRegistration> registrations;
  uint8_t fwMask[chmon::kDatadumpMeasureTypeCount] = {};

  int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code, uint8_t mask,
                                 uint16_t period) override {
    if (authMac.empty()) return 0;
    char line[96];
    std::snprintf(line, sizeof line, "reg %s code=%d mask=0x%02x period=%u", MacText(peer).c_str(), int(code), mask,
                  unsigned(period));
    return Request(line);
  }
  int UnregisterChannelMeasure(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code) override {
    if (authMac.empty()) return 0;
    return Request("unreg " + MacText(peer) + " code=" + std::to_string(int(code)));
  }
  int EnableSniffer(const engine_app::tS_SnifferRequest& r) override { return Sniffer("on", r); }
  int DisableSniffer(const engine_app::tS_SnifferRequest& r) override { return Sniffer("off", r); }
  bool GetAuthMacText(std::string& mac) override {
    if (authMac.empty()) return false;
    mac = authMac;
    return true;
  }
  bool GetVisibleStations(std::vector<engine_app::tS_VisibleStation>& stations) override {
    if (authMac.empty() || !stationInfoValid) return false;
    stations = visible;
    return true;
  }
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& adapters) override { adapters = hostAdapters; }
  bool IsAuthenticated() override { return !authMac.empty(); }
  bool GetAuthDevice(std::string& mac) override { return GetAuthMacText(mac); }
  int Authenticate(const std::string& mac) override {
    journal.push_back("login " + mac);
    if (refusedLogins.count(mac)) return 3;
    authMac = mac;
    return 1;
  }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    journal.push_back("box " + caption + ": " + text);
  }

  void GetRegisteredMeasures(std::vector<VyraRegistration>& out) override { out = registrations; }
  void Register(const VyraRegistration& r) override {
    if (Find(r) == registrations.end()) registrations.push_back(r);
  }
  void UnRegister(const VyraRegistration& key) override {
    auto it = Find(key);
    if (it != registrations.end()) registrations.erase(it);
  }
  uint8_t BuildAndGetNewReqIntervalMask(chmon::ChannelMeasureType type, const std::string& target) override {
    uint8_t mask = 0;
    for (const auto& r : registrations) {
      if (meas_vyra::RequestCode(r.type) == meas_vyra::RequestCode(type) &&
          meas_vyra::LowerMacText(r.targetMac) == meas_vyra::LowerMacText(target)) {
        mask |= r.intervalMask;
      }
    }
    fwMask[meas_vyra::RequestCode(type)] = mask;
    return mask;
  }
  uint8_t GetfwReqIntervalMask(chmon::ChannelMeasureType type) override { return fwMask[meas_vyra::RequestCode(type)]; }
  void SetfwReqIntervalMask(chmon::ChannelMeasureType type, uint8_t mask) override {
    fwMask[meas_vyra::RequestCode(type)] = mask;
  }

  // Only the boxes of the journal.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const auto& line : journal) {
      if (line.rfind("box ", 0) == 0) boxes.push_back(line);
    }
    return boxes;
  }

 private:
  int requests_ = 0;
  int Request(const std::string& line) {
    journal.push_back(line);
    return ++requests_ == failRequest ? 2 : 1;
  }
  int Sniffer(const char* action, const engine_app::tS_SnifferRequest& r) {
    if (authMac.empty()) return 2;
    return Request(std::string("sniffer ") + action + " " + MacText(r.mac) + " id=" + std::to_string(r.value) +
                   " mode=" + std::to_string(r.further));
  }
  std::vector<VyraRegistration>::iterator Find(const VyraRegistration& k) {
    for (auto it = registrations.begin(); it != registrations.end(); ++it) {
      if (it->type == k.type && it->intervalMask == k.intervalMask && it->addPath2 == k.addPath2 &&
          meas_vyra::LowerMacText(it->remoteMac) == meas_vyra::LowerMacText(k.remoteMac) &&
          meas_vyra::LowerMacText(it->targetMac) == meas_vyra::LowerMacText(k.targetMac)) {
        return it;
      }
    }
    return registrations.end();
  }
};

inline VyraRegistration Reg(chmon::ChannelMeasureType type, const std::string& remote, const std::string& target,
                            uint8_t mask, uint16_t period = 1000, uint8_t path2 = 0) {
  VyraRegistration r;
  r.type = type;
  r.remoteMac = remote;
  r.targetMac = target;
  r.intervalMask = mask;
  r.reportPeriod = period;
  r.addPath2 = path2;
  return r;
}

inline engine_app::tS_VisibleStation Visible(const std::string& mac, int source) {
  engine_app::tS_VisibleStation v;
  v.mac = mac;
  v.source = source;
  v.alive = true;
  return v;
}

}  // namespace meas_vyra_test
