// Frames of the simulated adapter beyond one request to one station: discovery answers to the
// broadcast discovery request, fragmented requests (reassembled and handed to the adapter whole),
// and frames a test sends on its own (a fragmented channel-monitor indication).
//
// It runs its own inbound capture beside the adapter's on the same interface; the adapter ignores
// both kinds of frame by itself (no station is the broadcast address, and it reads single frames
// only).
//
// Usage: make it with the adapter, configure, Start(); it stops in its destructor.
#pragma once

#include <pcap/pcap.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/simadapter/sim_adapter.h"

namespace simadapter {

// One station as it answers discovery.
struct DiscoveryStation {
  Mac mac{};
  std::string hfid;
  uint8_t interface = 0;  // the adapter-side interface it answers through
  uint8_t mmv = 1;        // the message version it speaks
  int answers = 1;        // how many confirms it sends per request (more than 1: duplicates)
};

constexpr uint16_t kDiscoveryReq = 0xA070;
constexpr uint16_t kDiscoveryCnf = 0xA071;

class ExtraFrames {
 public:
  ExtraFrames(SimAdapter& adapter, std::string interface_name)
      : m_adapter(adapter), m_interface(std::move(interface_name)) {}
  ~ExtraFrames() { Stop(); }
  ExtraFrames(const ExtraFrames&) = delete;
  ExtraFrames& operator=(const ExtraFrames&) = delete;

  void AddDiscoveryStation(const DiscoveryStation& st) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_discovery.push_back(st);
  }
  // The discovery requests received, whole frames as captured.
  std::vector<Bytes> DiscoveryRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_discoveryRequests;
  }
  // Fragmented requests put together and handed to the adapter.
  size_t ReassembledRequests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reassembled;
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

  // Sends one frame as it stands.
  bool Send(const Bytes& frame) {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return m_pcap && pcap_sendpacket(m_pcap, frame.data(), static_cast<int>(frame.size())) == 0;
  }

  // The frames of one message cut into fragments of the given body sizes: fragment byte
  // (count - 1) x 16 + number, the sequence byte, and the OUI in the first fragment only.
  static std::vector<Bytes> Fragments(const Mac& dst, const Mac& src, uint8_t mmv, uint16_t type, uint8_t sequence,
                                      const Bytes& body, const std::vector<size_t>& sizes) {
    std::vector<Bytes> out;
    size_t at = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
      Bytes f(dst.begin(), dst.end());
      f.insert(f.end(), src.begin(), src.end());
      f.insert(f.end(), {0x89, 0x12, mmv, static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
                         static_cast<uint8_t>(((sizes.size() - 1) << 4) | i), sequence});
      if (i == 0) f.insert(f.end(), {0x02, 0xB7, 0x5E});
      f.insert(f.end(), body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at + sizes[i]));
      at += sizes[i];
      out.push_back(f);
    }
    return out;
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
            reinterpret_cast<ExtraFrames*>(user)->OnFrame(bytes, hdr->caplen);
          },
          reinterpret_cast<u_char*>(this));
    }
  }

  void OnFrame(const uint8_t* frame, size_t length) {
    FrameHeader h;
    if (!ParseFrameHeader(frame, length, &h)) return;
    if (h.type == kDiscoveryReq && h.fragment == 0) {
      AnswerDiscovery(frame, length, h);
      return;
    }
    if (h.fragment != 0) Reassemble(frame, length, h);
  }

  // Confirm: the requester as destination, the station as source, the station's version, type
  // 0xA071, unfragmented, OUI, byte 22 zero, interface, HFID length and text, padded to 60 bytes.
  void AnswerDiscovery(const uint8_t* frame, size_t length, const FrameHeader& h) {
    std::vector<DiscoveryStation> stations;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_discoveryRequests.emplace_back(frame, frame + length);
      stations = m_discovery;
    }
    // Every station answers once before any answers again, so duplicates arrive interleaved.
    int rounds = 0;
    for (const DiscoveryStation& st : stations) rounds = std::max(rounds, st.answers);
    for (int r = 0; r < rounds; ++r) {
      for (const DiscoveryStation& st : stations) {
        if (r >= st.answers) continue;
        // Made at its final size (gcc's bounds check misreads a vector grown from three bytes).
        Bytes body(3 + st.hfid.size(), 0);
        body[1] = st.interface;
        body[2] = static_cast<uint8_t>(st.hfid.size());
        std::copy(st.hfid.begin(), st.hfid.end(), body.begin() + 3);
        Bytes f = BuildFrame(h.src, st.mac, st.mmv, kDiscoveryCnf, body);
        if (f.size() < 60) f.resize(60, 0);
        Send(f);
      }
    }
  }

  // Fragments of one request, by sender and sequence number, in order; the whole request goes to
  // the adapter as one unfragmented frame and its answers are sent at once.
  void Reassemble(const uint8_t* frame, size_t length, const FrameHeader& h) {
    unsigned count = (h.fragment >> 4) + 1u, number = h.fragment & 0x0F;
    auto key = std::make_tuple(h.src, h.sequence);
    Bytes whole;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      Partial& part = m_partial[key];
      if (number == 0) part = Partial{count, 0, h, Bytes()};
      else if (part.count != count || number != part.next) {
        m_partial.erase(key);
        return;
      }
      part.body.insert(part.body.end(), frame + h.body_offset, frame + length);
      part.next = number + 1;
      if (part.next < count) return;
      FrameHeader first = part.first;
      whole = BuildFrame(first.dst, first.src, first.mmv, first.type, part.body);
      m_partial.erase(key);
      ++m_reassembled;
    }
    for (SimAdapter::Outgoing& o : m_adapter.ProcessFrame(whole.data(), whole.size())) Send(o.frame);
  }

  struct Partial {
    unsigned count = 0;
    unsigned next = 0;
    FrameHeader first;
    Bytes body;
  };

  SimAdapter& m_adapter;
  const std::string m_interface;
  mutable std::mutex m_mutex;
  std::mutex m_sendMutex;
  std::vector<DiscoveryStation> m_discovery;
  std::vector<Bytes> m_discoveryRequests;
  std::map<std::tuple<Mac, uint8_t>, Partial> m_partial;
  size_t m_reassembled = 0;
  pcap_t* m_pcap = nullptr;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

}  // namespace simadapter
