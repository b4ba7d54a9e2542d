// A stand-in for the library's transaction in the command tests: records every request (type and
// body) and answers each with a reply chosen by request type (a queue of scripted answers, then a
// default per type; no entry: no answer).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "core/Sta.h"
#include "n3/l2_message.h"
#include "support/n3msg/confirm_describe.h"

namespace txntest {

using Bytes = std::vector<uint8_t>;

struct CommandWire {
  struct Sent {
    uint16_t type;
    Bytes body;
  };
  // An answer: nothing (no confirm), or a confirm of a type with a payload.
  struct Answer {
    bool answered = true;
    uint16_t type = 0;
    Bytes payload;
  };

  static std::mutex lock;
  static std::vector<Sent> sent;
  static std::map<uint16_t, std::deque<Answer>> script;
  static std::map<uint16_t, std::function<Answer(const Bytes&)>> defaults;
  static uint8_t mmv;

  static void Reset(uint8_t version = 1) {
    std::lock_guard<std::mutex> g(lock);
    sent.clear();
    script.clear();
    defaults.clear();
    mmv = version;
    L2SetExchangeForTesting(&Exchange, version);
  }
  static void Release() { L2SetExchangeForTesting(nullptr, 2); }

  // The confirm (request type + 1) with that payload, next time `type` is asked.
  static void Then(uint16_t type, Bytes payload) {
    std::lock_guard<std::mutex> g(lock);
    script[type].push_back({true, static_cast<uint16_t>(type + 1), std::move(payload)});
  }
  static void ThenError(uint16_t type) {
    std::lock_guard<std::mutex> g(lock);
    script[type].push_back({true, 0xA069, {0, 0, 1, 0}});
  }
  static void ThenNothing(uint16_t type) {
    std::lock_guard<std::mutex> g(lock);
    script[type].push_back({false, 0, {}});
  }
  static void Always(uint16_t type, std::function<Answer(const Bytes&)> fn) {
    std::lock_guard<std::mutex> g(lock);
    defaults[type] = std::move(fn);
  }
  static Answer Cnf(uint16_t type, Bytes payload) { return {true, static_cast<uint16_t>(type + 1), std::move(payload)}; }

  static std::vector<Sent> Sent_() {
    std::lock_guard<std::mutex> g(lock);
    return sent;
  }
  static size_t Count(uint16_t type) {
    std::lock_guard<std::mutex> g(lock);
    size_t n = 0;
    for (const auto& s : sent) n += s.type == type;
    return n;
  }

  static bool Exchange(TTxPacket& tx, TRxPacket& rx) {
    const TOctetStream& s = tx.Stream();
    Bytes body = s.empty() ? Bytes{} : Bytes(s.ptr(0), s.ptr(0) + s.size());
    Answer a;
    {
      std::lock_guard<std::mutex> g(lock);
      sent.push_back({tx.MMTYPE(), body});
      auto q = script.find(tx.MMTYPE());
      if (q != script.end() && !q->second.empty()) {
        a = q->second.front();
        q->second.pop_front();
      } else {
        auto d = defaults.find(tx.MMTYPE());
        if (d == defaults.end()) return false;
        a = d->second(body);
      }
    }
    if (!a.answered) return false;
    rx = n3msg::Confirm(a.type, a.payload, mmv);
    return true;
  }
};

inline std::mutex CommandWire::lock;
inline std::vector<CommandWire::Sent> CommandWire::sent;
inline std::map<uint16_t, std::deque<CommandWire::Answer>> CommandWire::script;
inline std::map<uint16_t, std::function<CommandWire::Answer(const Bytes&)>> CommandWire::defaults;
inline uint8_t CommandWire::mmv = 1;

// A live station whose versions give that chip identification word and firmware version word.
inline std::unique_ptr<engine_app::Sta> MakeStation(uint32_t chipWord, uint32_t fwVersion, uint32_t revision = 0,
                                                    const std::string& buildText = "SIMFLASH") {
  engine_app::TSTovikNodeWrapper node;
  const uint8_t mac[6] = {0x02, 0x5A, 0, 0, 0, 0x01};
  node.SetMAC(mac);
  std::unique_ptr<engine_app::Sta> s(new engine_app::Sta(node, nullptr));
  engine_app::tS_VersioningInfo v;
  v.word[0] = chipWord;
  v.word[2] = fwVersion;
  v.word[5] = revision;
  v.build_text = buildText;
  v.build_text_length = static_cast<uint8_t>(buildText.size());
  engine_app::STAVersionInfoHandler h;
  h.SetVersioningInfo(v);
  s->SetVersioningInfo(h);
  return s;
}

}  // namespace txntest
