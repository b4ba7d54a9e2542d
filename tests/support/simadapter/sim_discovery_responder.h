// Discovery answers of simulated stations: on the adapter's side of a veth pair it answers every
// broadcast discovery request (0xA070) with one discovery confirm (0xA071) per station that is not
// silent. A test makes a station fall silent and come back while the responder runs, or silent until a
// time (as while it restarts). An HFID source makes each answer carry the name the station holds at
// that moment (as an adapter announces the name its flash holds), in place of the text it was added with.
//
// It has its own inbound capture beside a SimAdapter's on the same interface (the adapter itself never
// answers broadcasts). Usage: make it, add stations, Start(); it stops in its destructor.
#pragma once

#include <pcap/pcap.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/simadapter/sim_wire.h"

namespace simadapter {

class DiscoveryResponder {
 public:
  struct RespondingStation {
    Mac mac{};
    std::string hfid;
    uint8_t interface = 0;  // the adapter-side interface it answers through
    uint8_t mmv = 1;        // the message version it speaks
    bool silent = false;
    std::chrono::steady_clock::time_point silent_until{};  // no answers before then
  };

  explicit DiscoveryResponder(std::string interface_name) : m_interface(std::move(interface_name)) {}
  ~DiscoveryResponder() { Stop(); }
  DiscoveryResponder(const DiscoveryResponder&) = delete;
  DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

  void AddStation(const RespondingStation& st) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stations.push_back(st);
  }
  void SetSilent(const Mac& mac, bool silent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (RespondingStation& st : m_stations) {
      if (st.mac == mac) st.silent = silent;
    }
  }
  void SilenceUntil(const Mac& mac, std::chrono::steady_clock::time_point until) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (RespondingStation& st : m_stations) {
      if (st.mac == mac) st.silent_until = until;
    }
  }
  // Asked for every answer: true and the station's current HFID, or false for the text it was added
  // with. Called on the responder's thread.
  using HfidSource = std::function<bool(const Mac& station, std::string* hfid)>;
  void SetHfidSource(HfidSource source) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hfidSource = std::move(source);
  }
  size_t RequestsSeen() const { return m_requests.load(); }
  // When the first discovery request arrived (the zero time point before it).
  std::chrono::steady_clock::time_point FirstRequestAt() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firstRequest;
  }
  // Like an adapter that expects a fixed request constant (bytes 23 to 38): requests carrying another
  // one are counted but not answered. Empty: every request is answered.
  void ExpectConstant(const Bytes& constant) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expected = constant;
  }
  size_t RequestsRefused() const { return m_refused.load(); }
  // The request constant of the latest request (empty before the first).
  Bytes LastConstant() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastConstant;
  }

  bool Start(std::string* error) {
    char errbuf[PCAP_ERRBUF_SIZE] = {0};
    m_pcap = pcap_create(m_interface.c_str(), errbuf);
    if (!m_pcap) {
      if (error) *error = errbuf;
      return false;
    }
    pcap_set_snaplen(m_pcap, 65536);
    pcap_set_immediate_mode(m_pcap, 1);
    if (pcap_activate(m_pcap) < 0) {
      if (error) *error = pcap_geterr(m_pcap);
      pcap_close(m_pcap);
      m_pcap = nullptr;
      return false;
    }
    pcap_setdirection(m_pcap, PCAP_D_IN);
    struct bpf_program program;
    if (pcap_compile(m_pcap, &program, "ether proto 0x8912", 1, PCAP_NETMASK_UNKNOWN) == 0) {
      pcap_setfilter(m_pcap, &program);
      pcap_freecode(&program);
    }
    pcap_setnonblock(m_pcap, 1, errbuf);
    m_stop = false;
    m_thread = std::thread([this] { ThreadMain(); });
    return true;
  }

  void Stop() {
    if (!m_pcap) return;
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    pcap_close(m_pcap);
    m_pcap = nullptr;
  }

 private:
  void ThreadMain() {
    int fd = pcap_get_selectable_fd(m_pcap);
    while (!m_stop) {
      struct pollfd p = {fd, POLLIN, 0};
      if (fd >= 0) ::poll(&p, 1, 20);
      pcap_dispatch(
          m_pcap, -1,
          [](u_char* user, const struct pcap_pkthdr* hdr, const u_char* bytes) {
            reinterpret_cast<DiscoveryResponder*>(user)->OnFrame(bytes, hdr->caplen);
          },
          reinterpret_cast<u_char*>(this));
    }
  }

  // Confirm: to the requester, from the station, in the station's version, type 0xA071, OUI, byte 22
  // zero, interface, HFID length and text, padded to 60 bytes.
  void OnFrame(const uint8_t* frame, size_t length) {
    FrameHeader h;
    if (!ParseFrameHeader(frame, length, &h) || h.type != 0xA070 || h.fragment != 0) return;
    ++m_requests;
    std::vector<RespondingStation> stations;
    HfidSource hfidSource;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_firstRequest == std::chrono::steady_clock::time_point{}) m_firstRequest = std::chrono::steady_clock::now();
      m_lastConstant.clear();
      if (length >= kConstantOffset + kConstantSize)
        m_lastConstant.assign(frame + kConstantOffset, frame + kConstantOffset + kConstantSize);
      if (!m_expected.empty() && m_lastConstant != m_expected) {
        ++m_refused;
        return;
      }
      stations = m_stations;
      hfidSource = m_hfidSource;
    }
    const auto now = std::chrono::steady_clock::now();
    for (const RespondingStation& st : stations) {
      if (st.silent || now < st.silent_until) continue;
      std::string hfid = st.hfid;
      if (hfidSource && !hfidSource(st.mac, &hfid)) hfid = st.hfid;
      // Sized once and filled in place (growing a three-byte vector by the text makes gcc's Release
      // build warn about the copy it inlines).
      Bytes body(3 + hfid.size(), 0);
      body[1] = st.interface;
      body[2] = static_cast<uint8_t>(hfid.size());
      std::copy(hfid.begin(), hfid.end(), body.begin() + 3);
      Bytes f = BuildFrame(h.src, st.mac, st.mmv, 0xA071, body);
      if (f.size() < 60) f.resize(60, 0);
      pcap_sendpacket(m_pcap, f.data(), static_cast<int>(f.size()));
    }
  }

  static constexpr size_t kConstantOffset = 23;
  static constexpr size_t kConstantSize = 16;

  const std::string m_interface;
  mutable std::mutex m_mutex;
  std::vector<RespondingStation> m_stations;
  HfidSource m_hfidSource;
  Bytes m_expected, m_lastConstant;
  std::chrono::steady_clock::time_point m_firstRequest{};
  std::atomic<size_t> m_refused{0};
  std::atomic<size_t> m_requests{0};
  pcap_t* m_pcap = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

}  // namespace simadapter
