// A simulated power-line adapter for the tests: an independent peer that answers management requests
// on the far end of a veth pair, as one or several stations (MACs) at once.
//
// Each station has its own device password and also accepts the fixed factory login phrase (unless
// told to refuse it). A version-1 request is decrypted with the station's key, then with the factory
// key; a request that decrypts to no valid CRC gets no answer. Version-2 requests are plain. The
// answer uses the request's version and the key that opened it.
//
// What the stations answer is a table of handlers by request type; later tests teach the peer new
// messages with SetHandler. Per-type fault switches make it misbehave on purpose.
//
// A test that lists candidate passwords (SetLoginCandidates) learns from the log, for every login
// request, which of them sealed it, refused ones included. A station can be silenced until a time
// (SilenceUntil): it then answers nothing, as while it restarts.
//
// The capture sees inbound frames only (and skips frames from its own stations besides), so the
// answers it sends are never taken for requests.
#pragma once

#include <pcap/pcap.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/simadapter/sim_wire.h"

namespace simadapter {

// One station of the simulated adapter.
struct Station {
  Mac mac{};
  std::string device_password;
  bool refuse_factory_phrase = false;
  std::array<uint8_t, 16> key{};          // from the device password
  std::array<uint8_t, 16> factory_key{};  // from the factory login phrase
  // When it last started: when it was added, or when it came back from a restart (SimRestarts).
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // The uptime its station information reports: whole seconds since it started.
  uint32_t UptimeSeconds() const {
    const auto up = std::chrono::steady_clock::now() - started;
    return up.count() < 0 ? 0 : static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(up).count());
  }
};

// A decoded request as a handler sees it.
struct Request {
  Mac host{};  // who asked (the answer goes there)
  uint16_t type = 0;
  uint8_t mmv = 0;
  uint8_t msgid = 0;
  // Version 1: exactly the payload. Version 2: everything after the message id, zero padding included
  // (the plain body carries no length).
  Bytes payload;
  bool with_factory_key = false;  // version 1: opened with the factory login phrase's key
  // The host sent its previous request of this type to this station again (Seen::repeat): one request,
  // answered again.
  bool repeat = false;
};

struct Reply {
  uint16_t type = 0;  // preset to the request's type + 1
  Bytes payload;
};

// Fills the reply and returns true, or returns false for no answer.
using Handler = std::function<bool(Station& station, const Request& request, Reply& reply)>;

// Ways to misbehave on one request type.
struct Faults {
  enum IdFault { ID_CORRECT, ID_LATE, ID_WRONG };
  bool drop = false;            // no answer at all
  int delay_ms = 0;             // answer this much later
  // Hold the answer until the next request of this type comes (not this one sent again): it reaches
  // its requester only once that one has given up, while the next one waits. However late the
  // requester's tries run, the answer never falls within them.
  bool until_next_request = false;
  IdFault id = ID_CORRECT;      // late: the previous message id; wrong: an unrelated one
  bool error_confirm = false;   // APL2C_ERROR.CNF [0][0][error_code] instead of the confirm
  uint16_t error_code = 0x0001;
  bool bad_crc = false;         // version 1: the CRC of the plain body is off by one bit
  bool short_frame = false;     // the frame is cut a few bytes into the body
  int loss_percent = 0;         // this share of the requests (0 to 100) gets no answer, at random
  // When not empty: each request gets one of these, picked at random, in place of the switches
  // above (a mix of faults on one request type; their own loss_percent applies, their count not).
  std::vector<Faults> mix;
  int count = -1;               // how many more requests it applies to (-1: every one)
};

// What the peer saw.
struct Seen {
  Mac station{};
  Mac host{};
  uint16_t type = 0;
  uint8_t mmv = 0;
  uint8_t msgid = 0;
  bool opened = false;  // decrypted to a valid CRC (version 1), or plain (version 2)
  bool with_factory_key = false;
  Bytes iv;             // version 1: the IV the request carried
  Bytes payload;
  bool answered = false;
  bool silent = false;  // the station was silenced and dropped the request
  // The host sent its previous request of this type to this station again (same message id, same
  // payload): no confirmation reached it in time. One request, not two.
  bool repeat = false;
  std::chrono::steady_clock::time_point when{};  // when the request arrived
  // Login requests (version 1), when the test listed candidates: the first candidate whose key opens
  // the request; empty when none does.
  std::string sealed_with;
};

class SimAdapter {
 public:
  // The interface on the adapter's side of the veth pair.
  explicit SimAdapter(std::string interface_name);
  ~SimAdapter();
  SimAdapter(const SimAdapter&) = delete;
  SimAdapter& operator=(const SimAdapter&) = delete;

  void AddStation(const Mac& mac, const std::string& device_password);
  void SetDevicePassword(const Mac& mac, const std::string& device_password);
  void RefuseFactoryPhrase(const Mac& mac, bool refuse);
  // The passwords the log names for each version-1 login request (in this order of trying).
  void SetLoginCandidates(const std::vector<std::string>& passwords);
  // Until that time the station drops every request unanswered.
  void SilenceUntil(const Mac& mac, std::chrono::steady_clock::time_point until);

  void SetHandler(uint16_t request_type, Handler handler);
  // The handler installed for the type (empty when none is): to wrap it in one that does more.
  Handler HandlerFor(uint16_t request_type) const;
  void SetFaults(uint16_t request_type, const Faults& faults);
  void ClearFaults();

  // Opens the capture (inbound only, vendor ethertype, immediate mode) and starts answering.
  bool Start(std::string* error);
  void Stop();

  std::vector<Seen> Log() const;
  // Empties the log; what a later request sent again repeats is still known.
  void ClearLog();
  // For each version-1 login seen by that station, in order: the candidate that sealed it ("" when
  // none of the listed ones did). A request sent again with the same message id counts once.
  std::vector<std::string> LoginPasswords(const Mac& mac) const;
  size_t CountSeen(uint16_t type) const;
  size_t CountAnswered(uint16_t type) const;
  size_t CountUnopened() const;  // version-1 requests no key opened

  // The decision for one received frame, without a capture: the frames to send and when. Used by the
  // capture thread and by the peer's own tests.
  struct Outgoing {
    std::chrono::steady_clock::time_point due;
    Bytes frame;
  };
  std::vector<Outgoing> ProcessFrame(const uint8_t* frame, size_t length);

  // The station-information confirm payload every station gives unless a test replaces the handler.
  static Bytes DefaultStationInfo(const Station& station);

 private:
  void ThreadMain();
  Station* FindStation(const Mac& mac);
  bool OpenV1(const Station& st, const uint8_t* body, size_t length, bool factory, Request* req, Bytes* iv) const;

  const std::string m_interface;
  mutable std::recursive_mutex m_mutex;  // stations, handlers, faults, log
  std::map<Mac, Station> m_stations;
  std::map<uint16_t, Handler> m_handlers;
  std::map<uint16_t, Faults> m_faults;
  std::vector<Seen> m_log;
  // The last request of each station, host and type that the station did not drop for silence: a
  // request sent again repeats it, also when the log was cleared in between (a loaded machine may hand
  // the capture a frame sent before the clearing only after it).
  std::map<std::tuple<Mac, Mac, uint16_t>, Seen> m_lastRequest;
  bool RepeatsLast(const Seen& seen) const;
  void Note(const Seen& seen);
  std::vector<std::pair<std::string, std::array<uint8_t, 16>>> m_candidates;  // password and its key
  std::map<Mac, std::chrono::steady_clock::time_point> m_silentUntil;
  std::mt19937 m_faultRng{0x5EED};  // loss and mixes: the same choices in every run

  pcap_t* m_pcap = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::vector<Outgoing> m_pending;  // capture thread only
  std::map<uint16_t, std::vector<Bytes>> m_held;  // answers held until the next request, by type
};

}  // namespace simadapter
