// The raw device and its capture sessions on veth pairs in a private network namespace: frames leave
// with the right addresses, received frames are filtered by the session's addresses and state, and
// sessions are made, indexed, enabled and recovered as the endpoint logic needs.
#include <arpa/inet.h>
#include <linux/capability.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "n2/channel_mon_fragment_layer.h"
#include "n2/fragmentation_layer.h"
#include "n2/iface_mac.h"
#include "n2/l2_layer.h"
#include "n2/pcap_wrapper.h"
#include "n2/raw_device.h"
#include "support/netns.h"

namespace {

using Mac = std::array<uint8_t, 6>;

// rd1 is given this address, so the far end of the pair answers as the station; kOther plays any
// other adapter.
const char* kStationText = "02:00:00:00:00:B1";
const Mac kStation = {0x02, 0, 0, 0, 0, 0xB1};
const Mac kOther = {0x02, 0, 0, 0, 0, 0xC7};

// A plain packet socket on the far end of a pair: plays the adapter.
class Wire {
 public:
  // SOCK_RAW on AF_PACKET sends and receives whole frames, Ethernet header included, bound to one
  // interface and to ethertype 0x8912 in network byte order. A failed socket or bind leaves m_fd
  // at -1, which ok() reports.
  explicit Wire(const std::string& dev) {
    m_fd = ::socket(AF_PACKET, SOCK_RAW, htons(0x8912));
    if (m_fd < 0) return;
    struct sockaddr_ll sll;
    std::memset(&sll, 0, sizeof sll);
    sll.sll_family = AF_PACKET;
    sll.sll_protocol = htons(0x8912);
    sll.sll_ifindex = static_cast<int>(if_nametoindex(dev.c_str()));
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&sll), sizeof sll) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~Wire() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }
  // Only a send that writes every byte of the frame counts as success.
  bool Send(const std::vector<uint8_t>& frame) {
    return ::send(m_fd, frame.data(), frame.size(), 0) == static_cast<ssize_t>(frame.size());
  }
  // The next frame that arrives within the time, or an empty vector.
  std::vector<uint8_t> Receive(int timeout_ms = 2000) {
    // Polling first turns a frame that never comes into a time-out instead of a blocking recv;
    // 2000 bytes hold any frame up to 1518.
    struct pollfd pfd = {m_fd, POLLIN, 0};
    if (::poll(&pfd, 1, timeout_ms) != 1) return {};
    std::vector<uint8_t> buf(2000);
    ssize_t n = ::recv(m_fd, buf.data(), buf.size(), 0);
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    return buf;
  }

 private:
  int m_fd = -1;
};

// Above the raw device: collects what comes up.
class Collector : public IProtocolLayer {
 public:
  void Transmit(TTxPacket&) override {}
  // Runs on a device thread, so the store is under the mutex. The source address is set on the
  // stored copy straight from rx, since TRxPacket assignment keeps the target's own address.
  void Handle_Receive(TRxPacket& rx) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packets.push_back(rx);
    m_packets.back().SetSrcMAC(rx.GetSrcMAC().data());
    m_cond.notify_all();
  }
  // Waits until n packets arrived or the time passed; returns what arrived.
  std::vector<TRxPacket> WaitFor(size_t n, int timeout_ms = 2000) {
    // The predicate guards against spurious wakeups. On time-out the caller gets fewer than n
    // packets and checks the count itself.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cond.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return m_packets.size() >= n; });
    return m_packets;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::vector<TRxPacket> m_packets;
};

// Same layout as packet_handler_test's Frame. Every byte from 17 on is fill, and after capture the
// stream starts at the MMV byte, so the fill shows up as Stream()[3].
std::vector<uint8_t> VendorFrame(const Mac& dst, const Mac& src, uint16_t type, uint8_t fill,
                                 size_t size = 60) {
  std::vector<uint8_t> f(size, fill);
  std::memcpy(f.data(), dst.data(), 6);
  std::memcpy(f.data() + 6, src.data(), 6);
  f[12] = 0x89;
  f[13] = 0x12;
  f[14] = 2;
  f[15] = static_cast<uint8_t>(type);
  f[16] = static_cast<uint8_t>(type >> 8);
  return f;
}

// Body byte i holds i, so the wire content can be checked position by position. Stream byte 0
// leaves as the packet's MMV, and the frame is stream_size plus 14 header bytes.
TTxPacket Request(uint16_t stream_size, uint8_t mmv) {
  TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
  tx.MMV(mmv);
  for (uint16_t i = 0; i < stream_size; ++i) tx.Add_Body(static_cast<uint8_t>(i));
  tx.Stream().set(1, 0);  // the MMV placeholder the fragmentation layer writes
  return tx;
}

// One endpoint on "rd0" with the far end "rd1" playing the station.
class RawDeviceNet : public ::testing::Test {
 protected:
  // Outside a private namespace nothing is set up, and every test starts with
  // REQUIRE_PRIVATE_NETNS. m_host is rd0's own address, the source every request must carry.
  void SetUp() override {
    if (!testsupport::InPrivateNetns()) return;
    m_pair.reset(new testsupport::VethPair("rd0", "rd1"));
    testsupport::VethPair::SetMac("rd1", kStationText);
    m_host = m_pair->mac_a();
  }
  std::unique_ptr<testsupport::VethPair> m_pair;
  Mac m_host{};
};

// A device built on a named interface has exactly session 0 after StartCaptures. The station text
// is matched regardless of case, and a 46-byte stream leaves as a 60-byte frame.
TEST_F(RawDeviceNet, RequestLeavesWithStationAndHostAddresses) {
  REQUIRE_PRIVATE_NETNS();
  TRawDevice dev("rd0");
  dev.StartCaptures();
  ASSERT_EQ(dev.SessionIndexes(), std::vector<int>{0}) << dev.LastCaptureError();
  Mac iface{};
  dev.GetIfaceMAC(iface.data());
  EXPECT_EQ(iface, m_host);
  ASSERT_TRUE(dev.Start("rd0", "02:00:00:00:00:b1"));  // lower case is the same station

  Wire peer("rd1");
  ASSERT_TRUE(peer.ok());
  TTxPacket tx = Request(46, 2);
  dev.Transmit(tx);
  std::vector<uint8_t> got = peer.Receive();
  ASSERT_EQ(got.size(), 60u);
  EXPECT_EQ(Mac({got[0], got[1], got[2], got[3], got[4], got[5]}), kStation);
  EXPECT_EQ(Mac({got[6], got[7], got[8], got[9], got[10], got[11]}), m_host);
  EXPECT_EQ(got[12], 0x89);
  EXPECT_EQ(got[13], 0x12);
  EXPECT_EQ(got[14], 2) << "the MMV placeholder carries the packet's version";
  for (size_t i = 1; i < 46; ++i) ASSERT_EQ(got[14 + i], static_cast<uint8_t>(i)) << i;
}

// A session sends only streams of 46 to 1500 bytes, that is frames of 60 to 1514. Sizes 45 and
// 1501 are refused and nothing reaches rd1 within 200 ms; 46 and 1500 arrive whole with 14 header
// bytes added.
TEST_F(RawDeviceNet, RequestsOutsideTheFrameLimitsAreNotSent) {
  REQUIRE_PRIVATE_NETNS();
  TRawDevice dev("rd0");
  dev.StartCaptures();
  ASSERT_TRUE(dev.Start("rd0", kStationText));
  SniffSession* s = dev.CurrentSession();
  ASSERT_NE(s, nullptr);
  Wire peer("rd1");
  for (uint16_t size : {45, 1501}) {
    TTxPacket tx = Request(size, 1);
    EXPECT_FALSE(s->Transmit(tx)) << size;
  }
  EXPECT_TRUE(peer.Receive(200).empty());
  for (uint16_t size : {46, 1500}) {
    TTxPacket tx = Request(size, 1);
    EXPECT_TRUE(s->Transmit(tx)) << size;
    EXPECT_EQ(peer.Receive().size(), size + 14u);
  }
}

// Of the five frames only the station's confirm to the host and the monitor indication pass, in
// the order sent. A 60-byte frame gives a 46-byte stream.
TEST_F(RawDeviceNet, ReceivedFramesAreFilteredByAddressesAndState) {
  REQUIRE_PRIVATE_NETNS();
  TRawDevice dev("rd0");
  Collector up;
  dev.Set_Upper_Layer(&up);
  dev.StartCaptures();
  ASSERT_TRUE(dev.Start("rd0", kStationText));
  Wire peer("rd1");
  ASSERT_TRUE(peer.ok());

  ASSERT_TRUE(peer.Send(VendorFrame(m_host, kOther, 0xA04D, 0x11)));    // another station: dropped
  ASSERT_TRUE(peer.Send(VendorFrame(kOther, kStation, 0xA04D, 0x22)));  // not to us: dropped
  ASSERT_TRUE(peer.Send(VendorFrame(m_host, kStation, 0xA071, 0x33)));  // discovery confirm: dropped
  ASSERT_TRUE(peer.Send(VendorFrame(m_host, kStation, 0xA04D, 0x44)));  // the confirm: passes
  ASSERT_TRUE(peer.Send(VendorFrame(m_host, kOther, 0xA042, 0x55)));    // any monitor indication
  std::vector<TRxPacket> got = up.WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].GetSrcMAC(), kStation);
  EXPECT_EQ(got[0].MTYPE(), ETHERTYPE_VENDOR_MM);
  ASSERT_EQ(got[0].Stream().size(), 46u) << "from the MMV byte to the end of the frame";
  EXPECT_EQ(got[0].Stream()[0], 2);
  EXPECT_EQ(got[0].Stream().toTU16(1, 1), 0xA04D);
  EXPECT_EQ(got[0].Stream()[3], 0x44);
  EXPECT_EQ(got[1].GetSrcMAC(), kOther);
  EXPECT_EQ(got[1].Stream()[3], 0x55);

  // A disabled session passes channel-monitor indications only.
  dev.DisableSniffSessions();
  ASSERT_TRUE(peer.Send(VendorFrame(m_host, kStation, 0xA04D, 0x66)));
  ASSERT_TRUE(peer.Send(VendorFrame(m_host, kOther, 0xA042, 0x77)));
  got = up.WaitFor(3);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].Stream()[3], 0x77);
  // The three frames dropped in the first round plus the confirm dropped on the disabled session
  // make at least four.
  EXPECT_GE(dev.GetSession(0)->FramesFiltered(), 4u);
}

// A device built without a name gives each Ethernet interface an index from 1 up, leaving 0 to a
// named interface. Start on a second interface disables the first session but leaves its capture
// thread running.
TEST(RawDeviceNetAll, EverySessionHasItsOwnIndexAndOneIsEnabledAtATime) {
  REQUIRE_PRIVATE_NETNS();
  testsupport::VethPair a("rda0", "rda1");
  testsupport::VethPair b("rdb0", "rdb1");
  TRawDevice dev;
  dev.StartCaptures();
  std::set<std::string> names;
  for (int index : dev.SessionIndexes()) {
    EXPECT_GE(index, 1);
    names.insert(dev.GetSession(index)->GetAdapterName());
  }
  // Loopback and devices without an Ethernet address ("any", "nflog", ...) get none.
  EXPECT_EQ(names, (std::set<std::string>{"rda0", "rda1", "rdb0", "rdb1"}));

  ASSERT_TRUE(dev.Start("rda0", kStationText));
  SniffSession* first = dev.CurrentSession();
  ASSERT_TRUE(dev.Start("rdb0", kStationText));
  SniffSession* second = dev.CurrentSession();
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->IsEnabled());
  EXPECT_TRUE(first->IsThreadStarted()) << "its thread keeps running for monitor indications";
  EXPECT_TRUE(second->IsEnabled());

  // An interface that appears later gets an index above every index in use.
  int highest = dev.SessionIndexes().back();
  // Start on rdc0 creates its session on the spot at highest + 1. AddNewAdapter with that index
  // for rdc1 is refused and the session stays on rdc0.
  testsupport::VethPair c("rdc0", "rdc1");
  ASSERT_TRUE(dev.Start("rdc0", kStationText));
  EXPECT_EQ(dev.GetSnifferSession("rdc0"), highest + 1);
  EXPECT_FALSE(dev.AddNewAdapter("rdc1", highest + 1)) << "an index in use is refused";
  EXPECT_EQ(dev.GetSession(highest + 1)->GetAdapterName(), "rdc0");
}

// Starting on rd1 creates session 1 next to the named session 0 and disables session 0.
TEST_F(RawDeviceNet, NamedInterfaceKeepsIndexZeroAndLaterInterfacesGoAbove) {
  REQUIRE_PRIVATE_NETNS();
  TRawDevice dev("rd0");
  dev.StartCaptures();
  EXPECT_EQ(dev.GetSnifferSession("rd0"), 0);
  EXPECT_EQ(dev.GetSnifferSession("rd"), -1) << "names are compared whole";
  EXPECT_FALSE(dev.Start("rd", kStationText));
  ASSERT_TRUE(dev.Start("rd1", kStationText));
  EXPECT_EQ(dev.GetSnifferSession("rd1"), 1);
  EXPECT_FALSE(dev.GetSession(0)->IsEnabled());
}

// A refused Start, whether for an empty or null station or an unknown interface, keeps the current
// session and its enabled state. The InitAdapter line holds if the call fails or if loopback ends
// up with no session.
TEST_F(RawDeviceNet, EndpointNeedsAStationAndAnInterfaceThatExists) {
  REQUIRE_PRIVATE_NETNS();
  TRawDevice dev("rd0");
  dev.StartCaptures();
  ASSERT_TRUE(dev.Start("rd0", kStationText));
  SniffSession* before = dev.CurrentSession();
  EXPECT_FALSE(dev.Start("rd0", ""));
  EXPECT_FALSE(dev.Start("rd0", nullptr));
  EXPECT_FALSE(dev.Start("nosuch0", kStationText));
  EXPECT_EQ(dev.CurrentSession(), before) << "a refused endpoint changes nothing";
  EXPECT_TRUE(before->IsEnabled());
  EXPECT_FALSE(dev.InitAdapter(nullptr) && dev.GetSnifferSession("lo") >= 0);
  EXPECT_EQ(dev.CreateSniffSession("lo"), nullptr) << "loopback has no Ethernet address";
}

// Taking rd0 down must make the session invalid within 200 polls of 10 ms, and while invalid it
// refuses to send and cannot become the endpoint. Once the link is up again the capture is
// reopened, and a 60-byte stream arrives as a 74-byte frame.
TEST_F(RawDeviceNet, BrokenCaptureIsReopenedAndSendsResume) {
  REQUIRE_PRIVATE_NETNS();
  SniffSession::SetReopenIntervalForTesting(20);
  TRawDevice dev("rd0");
  dev.StartCaptures();
  ASSERT_TRUE(dev.Start("rd0", kStationText));
  SniffSession* s = dev.CurrentSession();
  ASSERT_EQ(testsupport::RunCommand("ip link set rd0 down"), 0);
  for (int i = 0; i < 200 && s->IsValid(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(s->IsValid()) << "an interface that went down breaks its capture";
  TTxPacket tx = Request(60, 2);
  EXPECT_FALSE(s->Transmit(tx));
  EXPECT_FALSE(dev.Start("rd0", kStationText)) << "a broken session is refused as endpoint";

  ASSERT_EQ(testsupport::RunCommand("ip link set rd0 up"), 0);
  for (int i = 0; i < 200 && !s->IsValid(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(s->IsValid());
  ASSERT_TRUE(dev.Start("rd0", kStationText));
  Wire peer("rd1");
  TTxPacket again = Request(60, 2);
  dev.Transmit(again);
  EXPECT_EQ(peer.Receive().size(), 74u);
  SniffSession::SetReopenIntervalForTesting(-1);
}

// The capture settings of a session: a frame of the largest size comes up whole, and a burst of such
// frames that arrives while nobody reads (the receiving thread descheduled) is kept whole in the
// kernel ring, not cut at its tail. A snap length shorter than a frame, or a ring that holds fewer
// frames than a burst of channel-measurement indications, fails here.
TEST_F(RawDeviceNet, CaptureKeepsWholeFramesOfABurstNobodyReadsYet) {
  // The capture is opened through the wrapper directly, with no session thread reading, so only
  // its capture settings are under test.
  REQUIRE_PRIVATE_NETNS();
  std::string why;
  pcap_t* handle = pcapwrapper_OpenCapture("rd0", &why);
  ASSERT_NE(handle, nullptr) << why;
  struct bpf_program program;
  ASSERT_TRUE(pcapwrapper_SetFilter(handle, &program, &why)) << why;
  Wire peer("rd1");
  ASSERT_TRUE(peer.ok());

  // 1514 bytes: the largest frame a 1500-byte MTU carries (the 4-byte check sequence is not captured).
  constexpr int kBurst = 600;
  constexpr size_t kFrameBytes = 1514;
  // All 600 frames are sent before any read. Bytes 18-19 carry the frame number little-endian, so
  // frame 599 carries 0x57, 0x02.
  for (int i = 0; i < kBurst; ++i) {
    std::vector<uint8_t> f = VendorFrame(m_host, kStation, MMTYPE_APCHANNEL_MONITOR_IND, static_cast<uint8_t>(i),
                                         kFrameBytes);
    f[18] = static_cast<uint8_t>(i);
    f[19] = static_cast<uint8_t>(i >> 8);
    ASSERT_TRUE(peer.Send(f)) << "frame " << i;
  }

  // whole counts frames with caplen and len both 1514. inOrder counts frames whose number equals
  // the count seen so far, so one frame lost mid-burst puts every later frame out of order.
  struct Seen {
    int frames = 0;
    int whole = 0;
    int inOrder = 0;
  } seen;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.frames < kBurst && std::chrono::steady_clock::now() < end) {
    // A count of -1 handles every frame in the buffer at hand. The callback is a capture-less
    // lambda, so it converts to pcap's plain function pointer, and the counters reach it through
    // the user pointer. The loop stops after 600 frames or 20 s, sleeping 2 ms whenever a call
    // finds nothing.
    const int n = pcap_dispatch(
        handle, -1,
        [](u_char* user, const struct pcap_pkthdr* h, const u_char* bytes) {
          Seen* s = reinterpret_cast<Seen*>(user);
          if (h->caplen == kFrameBytes && h->len == kFrameBytes) ++s->whole;
          if (h->caplen > 19 && bytes[18] + (bytes[19] << 8) == s->frames) ++s->inOrder;
          ++s->frames;
        },
        reinterpret_cast<u_char*>(&seen));
    ASSERT_GE(n, 0) << pcap_geterr(handle);
    if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // ps_drop counts frames the kernel dropped for lack of buffer room, so a ring too small for the
  // burst shows here.
  struct pcap_stat stats = {};
  ASSERT_EQ(pcap_stats(handle, &stats), 0);
  pcapwrapper_CloseCapture(handle, &program);
  EXPECT_EQ(seen.frames, kBurst) << "kernel drops: " << stats.ps_drop;
  EXPECT_EQ(seen.whole, kBurst) << "frames cut by the snap length";
  EXPECT_EQ(seen.inOrder, kBurst) << "frames lost from the middle of the burst";
  EXPECT_EQ(stats.ps_drop, 0u);
}

// Drops (or restores) CAP_NET_RAW in the calling thread's effective set.
bool SetNetRawEffective(bool on) {
  // Version 3 headers take two data structs covering 64 capability bits, and CAP_NET_RAW falls in
  // the first word. The raw syscalls act on the calling thread only, and raising the bit again
  // works only while it stays in the permitted set.
  struct __user_cap_header_struct hdr = {_LINUX_CAPABILITY_VERSION_3, 0};
  struct __user_cap_data_struct data[2];
  if (syscall(SYS_capget, &hdr, data) != 0) return false;
  if (on)
    data[0].effective |= 1u << CAP_NET_RAW;
  else
    data[0].effective &= ~(1u << CAP_NET_RAW);
  return syscall(SYS_capset, &hdr, data) == 0;
}

// The device and a direct open run while the bit is cleared, and the bit is restored before any
// result is checked. With no capture at all the device has no session. Both error texts name
// CAP_NET_RAW, and the direct one also names the interface in quotes.
TEST_F(RawDeviceNet, WithoutNetRawTheUserIsToldWhichCapabilityIsMissing) {
  REQUIRE_PRIVATE_NETNS();
  ASSERT_TRUE(SetNetRawEffective(false));
  TRawDevice dev("rd0");
  dev.StartCaptures();
  std::string open_error;
  pcap_t* direct = pcapwrapper_OpenCapture("rd0", &open_error);
  bool started = dev.Start("rd0", kStationText);
  ASSERT_TRUE(SetNetRawEffective(true));
  EXPECT_FALSE(started);
  EXPECT_EQ(direct, nullptr);
  EXPECT_TRUE(dev.SessionIndexes().empty());
  EXPECT_NE(dev.LastCaptureError().find("CAP_NET_RAW"), std::string::npos) << dev.LastCaptureError();
  EXPECT_NE(open_error.find("needs the CAP_NET_RAW capability"), std::string::npos) << open_error;
  EXPECT_NE(open_error.find("\"rd0\""), std::string::npos) << open_error;
}

// The text is 17 characters plus the terminating NUL, hence 18. Lower-case input comes back upper
// case, and interfaces without an Ethernet address give false.
TEST_F(RawDeviceNet, InterfaceMacTextIsUpperCaseColonForm) {
  REQUIRE_PRIVATE_NETNS();
  testsupport::VethPair::SetMac("rd0", "0a:1b:2c:3d:4e:5f");
  char text[18];
  ASSERT_TRUE(l2driver_GetMacAddress("rd0", text));
  EXPECT_STREQ(text, "0A:1B:2C:3D:4E:5F");
  EXPECT_FALSE(l2driver_GetMacAddress("lo", text));
  EXPECT_FALSE(l2driver_GetMacAddress("any", text));
}

// Written by the callback on a device thread and read by the test thread, so every access holds
// g_indicationMutex.
std::mutex g_indicationMutex;
std::vector<std::vector<uint8_t>> g_indications;
std::vector<Mac> g_indicationSources;
// Copies length bytes and the six-byte source, so nothing points into the caller's buffers after
// return.
void OnMonitor(const uint8_t* data, uint16_t length, const uint8_t* src) {
  std::lock_guard<std::mutex> lock(g_indicationMutex);
  g_indications.emplace_back(data, data + length);
  g_indicationSources.push_back(Mac{src[0], src[1], src[2], src[3], src[4], src[5]});
}

// The whole receive path: capture thread, frame filter, queue thread, fragmentation and cell layers,
// request layer; the far end answers a request and sends a fragmented monitor indication.
TEST_F(RawDeviceNet, ConfirmAndFragmentedIndicationComeUpTheWholeStack) {
  REQUIRE_PRIVATE_NETNS();
  // Declared top first: the raw device, whose capture threads feed the layers above, goes first.
  TL2Layer l2;
  TChannelMonFragmentLayer cells;
  TFragmentationLayer frag;
  TRawDevice raw("rd0");
  // Each pair of adjacent layers is linked both ways by hand. The request layer at the top
  // delivers monitor indications to OnMonitor once subscribed.
  raw.Set_Upper_Layer(&frag);
  frag.Set_Lower_Layer(&raw);
  frag.Set_Upper_Layer(&cells);
  cells.Set_Lower_Layer(&frag);
  cells.Set_Upper_Layer(&l2);
  l2.Set_Lower_Layer(&cells);
  l2.SubscribeRich(OnMonitor);
  g_indications.clear();
  g_indicationSources.clear();
  raw.StartCaptures();
  ASSERT_TRUE(raw.Start("rd0", kStationText));
  Wire peer("rd1");
  ASSERT_TRUE(peer.ok());

  // The far end waits for the request and answers with confirm 0xA04D echoing the request's byte
  // 22. Byte 23, 0x5A, is what the request layer hands back as the first stream byte. A request
  // shorter than 23 bytes, or none in time, ends the thread without an answer.
  std::thread adapter([&] {
    std::vector<uint8_t> req = peer.Receive();
    if (req.size() < 23) return;
    std::vector<uint8_t> cnf = VendorFrame(m_host, kStation, 0xA04D, 0);
    cnf[17] = cnf[18] = 0;
    cnf[19] = 0x02;
    cnf[20] = 0xB7;
    cnf[21] = 0x5E;
    cnf[22] = req[22];  // message id
    cnf[23] = 0x5A;
    peer.Send(cnf);
  });
  TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
  tx.MMV(2);
  // Joining the thread before reading makes sure the confirm was sent before Get_Response_Message
  // is asked for it.
  l2.Transmit(tx);
  adapter.join();
  TRxPacket rx;
  ASSERT_TRUE(l2.Get_Response_Message(rx));
  EXPECT_EQ(rx.MMTYPE(), 0xA04D);
  EXPECT_EQ(rx.Stream()[0], 0x5A);

  // Two fragments of an indication from another adapter: [id][byte][payload].
  for (uint8_t n = 0; n < 2; ++n) {
    std::vector<uint8_t> f = VendorFrame(m_host, kOther, MMTYPE_APCHANNEL_MONITOR_IND, 0);
    f.resize(14 + 5);
    f[17] = static_cast<uint8_t>(0x10 | n);
    f[18] = 0x33;
    if (n == 0) f.insert(f.end(), {0x02, 0xB7, 0x5E, 0x07, 0x00});
    f.insert(f.end(), 100, static_cast<uint8_t>(0xC0 + n));
    ASSERT_TRUE(peer.Send(f));
  }
  // Up to 200 waits of 10 ms for the first indication to arrive.
  for (int i = 0; i < 200; ++i) {
    {
      std::lock_guard<std::mutex> lock(g_indicationMutex);
      if (!g_indications.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Unsubscribes before checking so no later callback changes the vectors. The two fragments must
  // come up as one 200-byte indication with the sender's address, their payloads joined in order
  // and the first fragment's five extra bytes left out.
  l2.UnsubscribeRich(OnMonitor);
  std::lock_guard<std::mutex> lock(g_indicationMutex);
  ASSERT_EQ(g_indications.size(), 1u);
  EXPECT_EQ(g_indicationSources[0], kOther);
  std::vector<uint8_t> expected(100, 0xC0);
  expected.insert(expected.end(), 100, 0xC1);
  EXPECT_EQ(g_indications[0], expected);
}

}  // namespace
