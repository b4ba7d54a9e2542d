// A scripted authenticated station for the Vyra registration tests: records every request and
// answers each with the next scripted result (1 once the script is used up).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "MeasHandlerVyra.h"
#include "VyraStaActions.h"

namespace vyratest {

struct Call {
  std::string op;  // "register", "unregister", "enable_sniffer", "disable_sniffer"
  std::array<uint8_t, 6> mac{};
  int code = -1;  // request code (register) or kind (unregister)
  int band = -1;
  int mask = -1;
  int period = -1;
  uint32_t value = 0, further = 0;  // sniffer request
  std::array<uint8_t, 6> station{};  // the adapter authenticated when it was sent
};

// A registration of the scripted station's (its MAC is `authMac`'s first value) about `remote`, on all
// eight intervals at 200 ms, the least period the panel takes.
inline MeasHandlerVyra::tS_MeasVyraRegistered StationRegistration(chmon::ChannelMeasureType type,
                                                                  const std::string& remote) {
  MeasHandlerVyra::tS_MeasVyraRegistered reg;
  reg.type = type;
  reg.remoteMac = remote;
  reg.targetMac = "00:0b:3c:00:00:01";
  reg.intervalMask = 0xFF;
  reg.reportPeriod = 200;
  return reg;
}

class ScriptedVyraActions : public IVyraStaActions {
 public:
  ScriptedVyraActions() { SetVyraStaActionsForTesting(this); }
  ~ScriptedVyraActions() override { SetVyraStaActionsForTesting(nullptr); }

  std::array<uint8_t, 6> authMac{0x00, 0x0b, 0x3c, 0x00, 0x00, 0x01};
  int macResult = 1;
  std::deque<int> results;  // answers of the requests, in order
  std::vector<Call> calls;

  int GetMacAddress(uint8_t (&mac)[6]) override {
    if (macResult == 1) std::memcpy(mac, authMac.data(), 6);
    return macResult;
  }
  int RegisterChannelMeasureVyra(const uint8_t (&peer)[6], chmon::DatadumpMeasureType code, uint8_t intervalMask,
                                 uint16_t period) override {
    Call c = Base("register", peer);
    c.code = code;
    c.mask = intervalMask;
    c.period = period;
    return Record(c);
  }
  int UnregisterChannelMeasure(chmon::Band band, const uint8_t (&peer)[6], chmon::ChannelMeasureType kind) override {
    Call c = Base("unregister", peer);
    c.band = band;
    c.code = kind;
    return Record(c);
  }
  int EnableSniffer(const engine_app::tS_SnifferRequest& r) override { return Record(Sniffer("enable_sniffer", r)); }
  int DisableSniffer(const engine_app::tS_SnifferRequest& r) override { return Record(Sniffer("disable_sniffer", r)); }

  std::vector<int> Codes(const std::string& op) const {
    std::vector<int> out;
    for (const Call& c : calls)
      if (c.op == op) out.push_back(c.code);
    return out;
  }

 private:
  static Call Base(const char* op, const uint8_t (&peer)[6]) {
    Call c;
    c.op = op;
    std::memcpy(c.mac.data(), peer, 6);
    return c;
  }
  static Call Sniffer(const char* op, const engine_app::tS_SnifferRequest& r) {
    Call c = Base(op, r.mac);
    c.value = r.value;
    c.further = r.further;
    return c;
  }
  int Record(Call c) {
    c.station = authMac;
    calls.push_back(c);
    if (results.empty()) return 1;
    const int r = results.front();
    results.pop_front();
    return r;
  }
};

}  // namespace vyratest
