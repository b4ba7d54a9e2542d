// Discovery's capture threads: open, filter, capture loop with reopen after errors, broadcast.
#include "core/SnifferThread.h"

#include <chrono>
#include <cstring>
#include <utility>

#include "core/MacAddr.h"
#include "l2driver_discovery.h"
#include "main.h"

namespace engine_app {

namespace {

constexpr int kSnapLength = 65536;
constexpr int kReadTimeoutMs = 10;
constexpr int kPauseMs = 100;
// Each pause is kPauseMs, and the idle counter only advances while there is no handle, so 10 × 100
// ms gives one reopen attempt about every second.
constexpr int kReopenEveryPauses = 10;  // a vanished capture is retried about once a second

// Empty when the adapter or its MAC text is null; every caller treats empty as "no Ethernet
// address".
std::string AdapterMac(const net_dev* adapter) { return adapter && adapter->mac ? adapter->mac : ""; }

}  // namespace

// The frame is zeroed, then filled by the layer-2 library. The interface MAC is written from byte
// 6, the source field of an Ethernet header. With no MAC the source stays as the library left it.
ISnifferThread::ISnifferThread(const net_dev* adapter) : m_adapter(adapter) {
  std::memset(m_frame, 0, sizeof m_frame);
  l2driver_init_discoverytxbuffer(m_frame, sizeof m_frame);
  const std::string mac = AdapterMac(adapter);
  if (!mac.empty()) MacAddr(mac).Get(m_frame + 6);
}

SnifferThread::SnifferThread(const net_dev* adapter, FrameSink sink) : ISnifferThread(adapter), m_sink(std::move(sink)) {}

// The order matters. The stop flag comes first so the loop cannot start another round.
// pcap_breakloop under the handle lock interrupts a running pcap_loop. The join happens under the
// start lock so Start cannot launch a thread meanwhile. Only then is the handle closed.
SnifferThread::~SnifferThread() {
  m_stop = true;
  {
    std::lock_guard<std::mutex> g(m_handleLock);
    if (m_pcap) pcap_breakloop(m_pcap);
  }
  {
    std::lock_guard<std::mutex> g(m_startLock);
    if (m_thread.joinable()) m_thread.join();
  }
  std::lock_guard<std::mutex> g(m_handleLock);
  Close();
}

bool SnifferThread::Init(std::string* why) {
  // Checked before opening because the capture filter is built from this MAC text.
  if (AdapterMac(m_adapter).empty()) {
    if (why) *why = "the interface has no Ethernet address";
    return false;
  }
  std::lock_guard<std::mutex> g(m_handleLock);
  return Open(why);
}

bool SnifferThread::Open(std::string* why) {
  char errbuf[PCAP_ERRBUF_SIZE] = "";
  const char* name = m_adapter && m_adapter->name ? m_adapter->name : "";
  m_pcap = pcap_open_live(name, kSnapLength, 0, kReadTimeoutMs, errbuf);
  if (!m_pcap) {
    if (why) *why = std::string("capture cannot be opened: ") + errbuf;
    return false;
  }
  // Only frames to this interface of the vendor ethertype; a filter that does not compile leaves the
  // capture unfiltered (the reply parser checks the ethertype itself).
  const std::string filter = "ether dst " + AdapterMac(m_adapter) + " and ether proto 0x8912";
  struct bpf_program program;
  // A failed compile is not an error: the capture stays open without a filter and true is still
  // returned.
  if (pcap_compile(m_pcap, &program, filter.c_str(), 1, 0) == 0) {
    pcap_setfilter(m_pcap, &program);
    pcap_freecode(&program);
  }
  return true;
}

void SnifferThread::Close() {
  if (m_pcap) pcap_close(m_pcap);
  m_pcap = nullptr;
}

void SnifferThread::Start() {
  std::lock_guard<std::mutex> g(m_startLock);
  // A failed Start leaves m_started false, so a later Start can still launch the thread once a
  // handle exists.
  if (m_started || m_stop) return;
  {
    std::lock_guard<std::mutex> h(m_handleLock);
    if (!m_pcap) return;
  }
  m_started = true;
  m_thread = std::thread(&SnifferThread::ThreadMain, this);
}

// Disabling only clears the flag; the thread keeps running and the capture stays open.
void SnifferThread::Enable(const bool& on) {
  m_enabled = on;
  if (on) Start();
}

bool SnifferThread::SendDiscoveryPacket() {
  std::lock_guard<std::mutex> g(m_handleLock);
  if (!m_pcap) return false;
  return pcap_sendpacket(m_pcap, m_frame, sizeof m_frame) == 0;
}

// user is the SnifferThread passed to pcap_loop. The sink gets caplen, the bytes actually captured
// (at most kSnapLength), not the frame's length on the wire.
void SnifferThread::OnFrame(u_char* user, const struct pcap_pkthdr* header, const u_char* bytes) {
  auto* self = reinterpret_cast<SnifferThread*>(user);
  if (self->m_sink && header) self->m_sink(self->m_adapter->index, bytes, header->caplen);
}

// pcap_loop with -1 runs until an error or a break; with no handle rc stays 0. An error closes and
// reopens at once; if the reopen fails, the handle is null and the idle counter retries later. A
// break from another thread closes the handle and ends the thread.
void SnifferThread::ThreadMain() {
  int idle = 0;
  while (!m_stop) {
    pcap_t* h;
    {
      std::lock_guard<std::mutex> g(m_handleLock);
      h = m_pcap;
    }
    int rc = 0;
    // Only this thread closes or replaces the handle, so it stays valid during the loop.
    if (h) rc = pcap_loop(h, -1, &SnifferThread::OnFrame, reinterpret_cast<u_char*>(this));
    std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
    if (m_stop) break;
    std::lock_guard<std::mutex> g(m_handleLock);
    if (rc == PCAP_ERROR) {
      Close();
      Open(nullptr);
    } else if (rc == PCAP_ERROR_BREAK) {
      Close();
      break;
    } else if (!m_pcap && ++idle >= kReopenEveryPauses) {
      idle = 0;
      Open(nullptr);
    }
  }
}

// Without a maker, real capture threads are built; a maker can supply other ISnifferThread types.
SnifferSessionsHandler::SnifferSessionsHandler(net_dev* adapters, ThreadMaker maker)
    : m_adapters(adapters), m_maker(std::move(maker)) {
  if (!m_maker) {
    m_maker = [](const net_dev* adapter, FrameSink sink) -> std::unique_ptr<ISnifferThread> {
      return std::make_unique<SnifferThread>(adapter, std::move(sink));
    };
  }
}

SnifferSessionsHandler::~SnifferSessionsHandler() {
  StopAll();
  // Threads go first because each one holds a pointer into the interface list freed here.
  l2driver_freealldevs(m_adapters);
}

void SnifferSessionsHandler::Setup(const std::string& interfaceName, const FrameSink& sink,
                                   std::vector<Skipped>* skipped) {
  // An empty interfaceName takes every interface. An index that already has a thread is kept, so a
  // repeated Setup adds no duplicate.
  for (const net_dev* d = m_adapters; d; d = d->next) {
    const std::string name = d->name ? d->name : "";
    if (!interfaceName.empty() && name != interfaceName) continue;
    if (m_threads.count(d->index)) continue;
    m_threads.emplace(d->index, m_maker(d, sink));
  }
  // This walks the whole map in index order, including threads from an earlier Setup. The MAC is
  // checked here as well, so a made thread whose Init skips that check is still dropped.
  for (auto it = m_threads.begin(); it != m_threads.end();) {
    std::string why;
    const net_dev* a = it->second->Adapter();
    if (AdapterMac(a).empty()) {
      why = "the interface has no Ethernet address";
    } else if (it->second->Init(&why)) {
      ++it;
      continue;
    }
    if (skipped) skipped->push_back(Skipped{a && a->name ? a->name : "", why});
    // Erasing destroys the thread object, whose destructor stops and joins it.
    it = m_threads.erase(it);
  }
}

// Each unique_ptr's destruction runs the thread's destructor, which joins its capture thread.
void SnifferSessionsHandler::StopAll() { m_threads.clear(); }

ISnifferThread* SnifferSessionsHandler::Find(uint8_t index) const {
  auto it = m_threads.find(index);
  return it == m_threads.end() ? nullptr : it->second.get();
}

}  // namespace engine_app
