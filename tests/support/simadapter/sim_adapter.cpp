// A simulated power-line adapter: answers management requests as one or several stations.
#include "support/simadapter/sim_adapter.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace simadapter {

namespace {

constexpr uint16_t kStationInfoReq = 0xA04C;
// Login requests are the ones LoginPasswords counts and ProcessFrame probes with the candidate
// keys.
constexpr uint16_t kLoginReq = 0xA000;

// Appends v low byte first: 0x11223344 becomes 44 33 22 11.
void PutLe32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

SimAdapter::SimAdapter(std::string interface_name) : m_interface(std::move(interface_name)) {
  // Every adapter starts with this handler; a test can replace it with SetHandler or wrap the copy
  // HandlerFor returns.
  SetHandler(kStationInfoReq, [](Station& st, const Request&, Reply& reply) {
    reply.payload = DefaultStationInfo(st);
    return true;
  });
}

// Stop joins the capture thread before the members it uses are destroyed.
SimAdapter::~SimAdapter() { Stop(); }

// Station information: six 32-bit words; a count and that many {identifier, 32-bit value}; the uptime
// in seconds; a text with its length; two optional 32-bit words, a third, and two optional bytes.
Bytes SimAdapter::DefaultStationInfo(const Station& st) {
  Bytes p;
  const uint32_t words[6] = {0x00000008, 0x00012345, 0x00000002, 0x00000007, 0x0000ABCD, 0x00000001};
  for (uint32_t w : words) PutLe32(p, w);
  p.push_back(2);  // entries
  p.push_back(0x01);
  PutLe32(p, 0x11223344);
  p.push_back(0x02);
  // One MAC byte widened to four: a MAC ending in 0x2A gives 2A 00 00 00, so stations of one
  // adapter differ here.
  PutLe32(p, st.mac[5]);
  PutLe32(p, st.UptimeSeconds());
  const std::string text = "SIMADAPTER-" + MacText(st.mac).substr(12);
  p.push_back(static_cast<uint8_t>(text.size()));
  p.insert(p.end(), text.begin(), text.end());
  PutLe32(p, 0x00000101);
  PutLe32(p, 0x00000202);
  PutLe32(p, 0x00000303);
  p.push_back(0x04);
  p.push_back(0x05);
  return p;
}

void SimAdapter::AddStation(const Mac& mac, const std::string& device_password) {
  // Both keys are derived once here, so requests only decrypt; adding a MAC again replaces the
  // whole station, which resets started and refuse_factory_phrase.
  Station st;
  st.mac = mac;
  st.device_password = device_password;
  st.key = SessionKey(device_password);
  st.factory_key = SessionKey(kFactoryPhrase);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_stations[mac] = st;
}

void SimAdapter::SetDevicePassword(const Mac& mac, const std::string& device_password) {
  // The key is derived outside the lock; an unknown MAC changes nothing, and the factory key,
  // refusal flag and start time stay as they were.
  std::array<uint8_t, 16> key = SessionKey(device_password);
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_stations.find(mac);
  if (it == m_stations.end()) return;
  it->second.device_password = device_password;
  it->second.key = key;
}

void SimAdapter::RefuseFactoryPhrase(const Mac& mac, bool refuse) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = m_stations.find(mac);
  if (it != m_stations.end()) it->second.refuse_factory_phrase = refuse;
}

void SimAdapter::SetLoginCandidates(const std::vector<std::string>& passwords) {
  std::vector<std::pair<std::string, std::array<uint8_t, 16>>> keys;
  // Keys are derived up front so ProcessFrame only tries decryptions; the list replaces any
  // earlier one, and its order decides which candidate wins when several open a request.
  for (const std::string& p : passwords) keys.emplace_back(p, SessionKey(p));
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_candidates = std::move(keys);
}

void SimAdapter::SilenceUntil(const Mac& mac, std::chrono::steady_clock::time_point until) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // A later call for the same MAC overwrites the time; a time already past ends the silence at
  // once, since ProcessFrame compares with now.
  m_silentUntil[mac] = until;
}

std::vector<std::string> SimAdapter::LoginPasswords(const Mac& mac) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<std::string> out;
  // last points into m_log, which cannot change while the lock is held. Logins seen as id 5 "a",
  // id 5 "a", id 6 "a" give {"a", "a"}: the second is a resend, the third a new login.
  const Seen* last = nullptr;
  for (const Seen& s : m_log) {
    if (s.station != mac || s.type != kLoginReq || s.mmv != 1) continue;
    // A request sent again (same message id, same password) belongs to the same login.
    const bool again = last && last->msgid == s.msgid && last->sealed_with == s.sealed_with;
    if (!again) out.push_back(s.sealed_with);
    last = &s;
  }
  return out;
}

void SimAdapter::SetHandler(uint16_t request_type, Handler handler) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_handlers[request_type] = std::move(handler);
}

// Returned by value, so a caller can wrap it and install the wrapper with SetHandler.
Handler SimAdapter::HandlerFor(uint16_t request_type) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const auto it = m_handlers.find(request_type);
  return it == m_handlers.end() ? Handler() : it->second;
}

void SimAdapter::SetFaults(uint16_t request_type, const Faults& faults) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Replaces any earlier faults for the type, their remaining count included.
  m_faults[request_type] = faults;
}

void SimAdapter::ClearFaults() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Answers already held in m_held stay held.
  m_faults.clear();
}

std::vector<Seen> SimAdapter::Log() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return m_log;
}

void SimAdapter::ClearLog() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_log.clear();
}

// Needs m_mutex held. An unopened request, or one whose stored predecessor was unopened, is never
// a repeat; otherwise message id and payload must both match.
bool SimAdapter::RepeatsLast(const Seen& seen) const {
  if (!seen.opened) return false;
  auto it = m_lastRequest.find(std::make_tuple(seen.station, seen.host, seen.type));
  return it != m_lastRequest.end() && it->second.opened && it->second.msgid == seen.msgid &&
         it->second.payload == seen.payload;
}

// Needs m_mutex held. Silenced requests are logged but not stored as the last request, so a resend
// after the silence is compared with what came before it.
void SimAdapter::Note(const Seen& seen) {
  m_log.push_back(seen);
  if (!seen.silent) m_lastRequest[std::make_tuple(seen.station, seen.host, seen.type)] = seen;
}

size_t SimAdapter::CountSeen(uint16_t type) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<size_t>(std::count_if(m_log.begin(), m_log.end(), [&](const Seen& s) { return s.type == type; }));
}

size_t SimAdapter::CountAnswered(uint16_t type) const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<size_t>(
      std::count_if(m_log.begin(), m_log.end(), [&](const Seen& s) { return s.type == type && s.answered; }));
}

size_t SimAdapter::CountUnopened() const {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  return static_cast<size_t>(std::count_if(m_log.begin(), m_log.end(), [](const Seen& s) { return !s.opened; }));
}

// Needs m_mutex held; std::map keeps node addresses when other MACs are added, so the pointer
// stays usable.
Station* SimAdapter::FindStation(const Mac& mac) {
  auto it = m_stations.find(mac);
  return it == m_stations.end() ? nullptr : &it->second;
}

bool SimAdapter::OpenV1(const Station& st, const uint8_t* body, size_t length, bool factory, Request* req,
                        Bytes* iv) const {
  // The body is an IV of kIv bytes, then whole 16-byte blocks; a body of kIv + 37 bytes gives
  // cipher_len 37 / 16 * 16 = 32, ignoring the last 5 bytes.
  if (length < kIv + 16) return false;
  size_t cipher_len = (length - kIv) / 16 * 16;
  Bytes plain = CbcDecrypt(factory ? st.factory_key : st.key, body, body + kIv, cipher_len);
  // A wrong key gives plaintext that ParsePlainBodyV1 rejects, so false means this key did not
  // open it; iv and with_factory_key are set only on success.
  if (!ParsePlainBodyV1(plain, &req->msgid, &req->payload)) return false;
  iv->assign(body, body + kIv);
  req->with_factory_key = factory;
  return true;
}

std::vector<SimAdapter::Outgoing> SimAdapter::ProcessFrame(const uint8_t* frame, size_t length) {
  std::vector<Outgoing> out;
  FrameHeader h;
  if (!ParseFrameHeader(frame, length, &h)) return out;
  // Only unfragmented requests are understood; no request of this system needs more than one frame.
  if (h.fragment != 0) return out;

  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Our own answers (should the capture ever show them) and frames for other stations.
  if (FindStation(h.src)) return out;
  Station* st = FindStation(h.dst);
  if (!st) return out;

  const uint8_t* body = frame + h.body_offset;
  size_t body_len = length - h.body_offset;
  Seen seen;
  seen.station = st->mac;
  seen.host = h.src;
  seen.type = h.type;
  seen.mmv = h.mmv;
  seen.when = std::chrono::steady_clock::now();

  // Silence is checked before any decryption, so a silenced request is logged unopened, without
  // message id or payload.
  auto quiet = m_silentUntil.find(st->mac);
  if (quiet != m_silentUntil.end() && std::chrono::steady_clock::now() < quiet->second) {
    seen.silent = true;
    Note(seen);
    return out;
  }

  Request req;
  req.host = h.src;
  req.type = h.type;
  req.mmv = h.mmv;
  Bytes iv;
  if (h.mmv == 1) {
    // The station key is tried first and the factory key only after it fails, so a password equal
    // to the factory phrase is recorded as not using the factory key.
    seen.opened = OpenV1(*st, body, body_len, false, &req, &iv) ||
                  (!st->refuse_factory_phrase && OpenV1(*st, body, body_len, true, &req, &iv));
  } else if (body_len >= 1) {
    req.msgid = body[0];
    req.payload.assign(body + 1, body + body_len);
    seen.opened = true;
  }
  if (h.mmv == 1 && h.type == kLoginReq) {
    // Each candidate opens a copy of the station with its key swapped in, leaving the real station
    // untouched; a candidate is named even when the station itself refused the request.
    for (const auto& candidate : m_candidates) {
      Station probe = *st;
      probe.key = candidate.second;
      Request scratch;
      Bytes scratch_iv;
      if (OpenV1(probe, body, body_len, false, &scratch, &scratch_iv)) {
        seen.sealed_with = candidate.first;
        if (!seen.opened) req.msgid = scratch.msgid;  // tells a login sent again from the next login
        break;
      }
    }
  }
  seen.iv = iv;
  seen.msgid = req.msgid;
  seen.payload = req.payload;
  seen.with_factory_key = req.with_factory_key;
  // Checked before Note stores this request, so it compares with the previous one.
  seen.repeat = RepeatsLast(seen);
  req.repeat = seen.repeat;
  if (!seen.opened) {  // a wrong key (or garbage) gets no answer
    Note(seen);
    return out;
  }
  // A new request of the type lets the answers held for the earlier ones go, ahead of its own.
  auto held = m_held.find(h.type);
  // m_held is keyed by type alone, so a new opened request of the type from any host or station
  // releases the held answers; they are due at once and precede this request's own answer.
  if (!seen.repeat && held != m_held.end()) {
    for (Bytes& f : held->second) out.push_back({std::chrono::steady_clock::now(), std::move(f)});
    m_held.erase(held);
  }

  Faults faults;
  auto fit = m_faults.find(h.type);
  if (fit != m_faults.end()) {
    faults = fit->second;
    // faults was copied before the decrement, so with count 2 the first and second requests
    // misbehave and the entry is erased after the second; -1 never decrements.
    if (fit->second.count > 0 && --fit->second.count == 0) m_faults.erase(fit);
  }
  if (!faults.mix.empty()) {
    std::vector<Faults> mix = faults.mix;
    // The pick and the loss roll below both draw from m_faultRng, so which request gets which
    // fault depends on the order requests arrive.
    faults = mix[std::uniform_int_distribution<size_t>(0, mix.size() - 1)(m_faultRng)];
  }
  // With loss_percent 30, rolls 0 to 29 of 0 to 99 lose the answer; at 0 no roll is drawn, leaving
  // the generator's sequence unchanged.
  const bool lost = faults.loss_percent > 0 && std::uniform_int_distribution<int>(0, 99)(m_faultRng) < faults.loss_percent;

  Reply reply;
  reply.type = static_cast<uint16_t>(h.type + 1);
  auto hit = m_handlers.find(h.type);
  // The handler runs even when a fault drops or replaces its reply, so changes it makes to the
  // station still happen.
  bool answer = hit != m_handlers.end() && hit->second(*st, req, reply);
  if (faults.error_confirm) {
    reply.type = kErrorConfirm;
    // The code goes low byte first: 0x0102 gives payload 00 00 02 01.
    reply.payload = {0, 0, static_cast<uint8_t>(faults.error_code), static_cast<uint8_t>(faults.error_code >> 8)};
    answer = true;
  }
  // A dropped or lost request is still logged, as unanswered, and has already released any held
  // answers.
  if (faults.drop || lost) answer = false;
  seen.answered = answer;
  Note(seen);
  if (!answer) return out;

  uint8_t id = req.msgid;
  // Ids wrap within a byte: late for id 0 gives 0xFF; wrong for 0xD0 gives 0x10.
  if (faults.id == Faults::ID_LATE) id = static_cast<uint8_t>(id - 1);
  if (faults.id == Faults::ID_WRONG) id = static_cast<uint8_t>(id + 0x40);

  Bytes reply_body;
  if (h.mmv == 1) {
    // A fresh IV for each answer, sealed with whichever key opened the request, so a
    // factory-phrase request is answered under the factory key.
    Bytes out_iv = RandomBytes(kIv);
    Bytes cipher = CbcEncrypt(req.with_factory_key ? st->factory_key : st->key, out_iv.data(),
                              PlainBodyV1(id, reply.payload, faults.bad_crc));
    reply_body = out_iv;
    reply_body.insert(reply_body.end(), cipher.begin(), cipher.end());
  } else {
    // Made at its final size (gcc's bounds check misreads a vector grown from one byte).
    reply_body.assign(std::max<size_t>(1 + reply.payload.size(), kPlainMinimum), 0);
    reply_body[0] = id;
    std::copy(reply.payload.begin(), reply.payload.end(), reply_body.begin() + 1);
  }
  Bytes f = BuildFrame(h.src, st->mac, h.mmv, reply.type, reply_body);
  // Keeps the header and only five bytes counted from kBodyOffset.
  if (faults.short_frame) f.resize(kBodyOffset + 5);
  // A held answer never enters out here, and delay_ms does not apply when it is later released.
  if (faults.until_next_request) {
    m_held[h.type].push_back(std::move(f));
    return out;
  }
  // ThreadMain sends it on the first loop turn at or after this due time.
  out.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(faults.delay_ms), std::move(f)});
  return out;
}

bool SimAdapter::Start(std::string* error) {
  // A second call changes nothing and starts no second thread.
  if (m_pcap) return true;
  char errbuf[PCAP_ERRBUF_SIZE] = {0};
  // Each failure closes the handle and resets m_pcap, so a later Start can try again and Stop
  // stays a no-op.
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    if (m_pcap) pcap_close(m_pcap);
    m_pcap = nullptr;
    return false;
  };
  m_pcap = pcap_create(m_interface.c_str(), errbuf);
  if (!m_pcap) return fail(std::string("pcap_create: ") + errbuf);
  pcap_set_snaplen(m_pcap, 65536);
  // Immediate mode hands each frame over as it arrives instead of waiting for a buffer to fill.
  pcap_set_immediate_mode(m_pcap, 1);
  pcap_set_timeout(m_pcap, 10);
  if (pcap_activate(m_pcap) < 0) return fail(std::string("pcap_activate: ") + pcap_geterr(m_pcap));
  // Inbound only: Linux also shows a socket the frames it sends itself.
  pcap_setdirection(m_pcap, PCAP_D_IN);
  struct bpf_program program;
  // If the filter does not compile, capture runs unfiltered; ProcessFrame still skips frames whose
  // header does not parse or that name no station.
  if (pcap_compile(m_pcap, &program, "ether proto 0x8912", 1, PCAP_NETMASK_UNKNOWN) == 0) {
    pcap_setfilter(m_pcap, &program);
    pcap_freecode(&program);
  }
  // Nonblocking lets pcap_dispatch return at once when nothing waits, so the loop returns to its
  // send queue and m_stop.
  if (pcap_setnonblock(m_pcap, 1, errbuf) != 0) return fail(std::string("pcap_setnonblock: ") + errbuf);
  // Reset before the thread starts, so Start after Stop runs again.
  m_stop = false;
  m_thread = std::thread(&SimAdapter::ThreadMain, this);
  return true;
}

void SimAdapter::Stop() {
  if (!m_pcap) return;
  // The thread sees m_stop within one poll wait of at most 20 ms and exits before the handle is
  // closed; unsent frames are discarded.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  pcap_close(m_pcap);
  m_pcap = nullptr;
  m_pending.clear();
}

void SimAdapter::ThreadMain() {
  // pcap_get_selectable_fd gives -1 where no descriptor can be polled; the loop then calls
  // pcap_dispatch again without sleeping.
  int fd = pcap_get_selectable_fd(m_pcap);
  while (!m_stop) {
    auto now = std::chrono::steady_clock::now();
    // Send what is due.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
      if (it->due <= now) {
        pcap_sendpacket(m_pcap, it->frame.data(), static_cast<int>(it->frame.size()));
        it = m_pending.erase(it);
      } else {
        ++it;
      }
    }
    // Sleep at most 20 ms, less when a frame is due sooner: due in 7 ms gives 7; an overdue one
    // clamps to 0.
    int wait_ms = 20;
    for (const Outgoing& o : m_pending) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(o.due - now).count();
      wait_ms = static_cast<int>(std::max<long long>(0, std::min<long long>(wait_ms, ms)));
    }
    struct pollfd p = {fd, POLLIN, 0};
    if (fd >= 0) ::poll(&p, 1, wait_ms);
    // -1 handles every buffered frame; ProcessFrame takes m_mutex for each, and its replies are
    // sent from the top of a later loop turn.
    pcap_dispatch(
        m_pcap, -1,
        [](u_char* user, const struct pcap_pkthdr* hdr, const u_char* bytes) {
          // user carries this through the C callback, which cannot capture.
          auto* self = reinterpret_cast<SimAdapter*>(user);
          std::vector<Outgoing> out = self->ProcessFrame(bytes, hdr->caplen);
          for (Outgoing& o : out) self->m_pending.push_back(std::move(o));
        },
        reinterpret_cast<u_char*>(this));
  }
}

}  // namespace simadapter
