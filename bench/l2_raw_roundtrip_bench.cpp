// Request/confirm round trip through the whole receive path over a veth pair: request layer,
// channel-monitor cell layer, fragmentation layer (with its queue thread), raw device and capture
// session on one end; a responder that answers every request at once on the other end. Run in both
// directions of the pair, with the capture in immediate mode and, for comparison, with a buffering
// 10 ms read time-out.
//
// The program moves itself into a private network namespace first (needs root or unprivileged user
// namespaces), so no frame reaches a real interface. Arguments: {direction, read time-out ms (0 =
// immediate mode)}.
#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "n2/channel_mon_fragment_layer.h"
#include "n2/fragmentation_layer.h"
#include "n2/l2_layer.h"
#include "n2/pcap_wrapper.h"
#include "n2/raw_device.h"
#include "support/netns.h"

namespace {

bool g_ready = false;
const char* kEnds[2] = {"rt0", "rt1"};

bool MakeNamespace() {
  std::string why;
  if (testsupport::EnterNetnsWithVethPairs({{"rt0", "rt1", "02:00:00:00:00:10", "02:00:00:00:00:11"}}, &why))
    return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

// The adapter: answers every request with a version-2 confirm carrying the request's message id.
class Responder {
 public:
  explicit Responder(const char* dev) {
    m_fd = ::socket(AF_PACKET, SOCK_RAW, htons(0x8912));
    struct sockaddr_ll sll;
    std::memset(&sll, 0, sizeof sll);
    sll.sll_family = AF_PACKET;
    sll.sll_protocol = htons(0x8912);
    sll.sll_ifindex = static_cast<int>(if_nametoindex(dev));
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&sll), sizeof sll) == 0)
      m_thread = std::thread(&Responder::Run, this);
  }
  ~Responder() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
  }
  bool ok() const { return m_thread.joinable(); }

 private:
  void Run() {
    uint8_t buf[1600];
    while (!m_stop) {
      struct pollfd pfd = {m_fd, POLLIN, 0};
      if (::poll(&pfd, 1, 50) != 1) continue;
      ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 23) continue;
      uint8_t out[60] = {0};
      std::memcpy(out, buf + 6, 6);  // back to the sender
      std::memcpy(out + 6, buf, 6);  // from the station it was sent to
      out[12] = 0x89;
      out[13] = 0x12;
      out[14] = 2;
      uint16_t type = static_cast<uint16_t>((buf[15] | (buf[16] << 8)) + 1);
      out[15] = static_cast<uint8_t>(type);
      out[16] = static_cast<uint8_t>(type >> 8);
      out[19] = 0x02;
      out[20] = 0xB7;
      out[21] = 0x5E;
      out[22] = buf[22];  // message id
      ssize_t sent = ::send(m_fd, out, sizeof out, 0);
      (void)sent;
    }
  }
  int m_fd = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

void BM_RequestConfirmRoundTrip(benchmark::State& state) {
  if (!g_ready) {
    state.SkipWithError("no private network namespace (run as root)");
    return;
  }
  int host = static_cast<int>(state.range(0));
  pcapwrapper_SetBufferedModeForTesting(static_cast<int>(state.range(1)));
  const char* station = host == 0 ? "02:00:00:00:00:11" : "02:00:00:00:00:10";
  Responder responder(kEnds[1 - host]);
  // Declared top first: the raw device, whose capture threads feed the layers above, goes first.
  TL2Layer l2;
  TChannelMonFragmentLayer cells;
  TFragmentationLayer frag;
  TRawDevice raw(kEnds[host]);
  raw.Set_Upper_Layer(&frag);
  frag.Set_Lower_Layer(&raw);
  frag.Set_Upper_Layer(&cells);
  cells.Set_Lower_Layer(&frag);
  cells.Set_Upper_Layer(&l2);
  l2.Set_Lower_Layer(&cells);
  raw.StartCaptures();
  if (!responder.ok() || !raw.Start(kEnds[host], station)) {
    state.SkipWithError(("no endpoint: " + raw.LastCaptureError()).c_str());
    return;
  }
  size_t failed = 0;
  for (auto _ : state) {
    TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
    tx.MMV(2);
    l2.Transmit(tx);
    TRxPacket rx;
    if (!l2.Get_Response_Message(rx)) ++failed;
  }
  state.counters["timeouts"] = static_cast<double>(failed);
  state.SetLabel(std::string(kEnds[host]) + "->" + kEnds[1 - host] +
                 (state.range(1) ? " buffered " + std::to_string(state.range(1)) + " ms" : " immediate"));
  pcapwrapper_SetBufferedModeForTesting(0);
}
BENCHMARK(BM_RequestConfirmRoundTrip)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 10})
    ->Args({1, 10})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  g_ready = MakeNamespace();
  if (!g_ready) std::fprintf(stderr, "round-trip benchmarks skipped: no private network namespace\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
