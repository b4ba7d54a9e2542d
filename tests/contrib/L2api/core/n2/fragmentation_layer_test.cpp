// The fragmentation layer without its queue thread: header bytes, fragment sizes, refusal of bodies
// too long for 16 fragments, the receive queue's bound, and reassembly under an injected clock.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "n2/fragmentation_layer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Mac = std::array<uint8_t, 6>;

// Two sender MACs that differ only in the last byte, so the reassembly tests can check that
// entries are kept apart by source.
const Mac kAdapterA = {0x02, 0, 0, 0, 0, 0xA1};
const Mac kAdapterB = {0x02, 0, 0, 0, 0, 0xB2};

// Copies size() bytes starting at ptr(0) into a vector, so gtest can compare whole frames and
// print a readable diff when they differ.
Bytes ToBytes(const TOctetStream& s) { return Bytes(s.ptr(0), s.ptr(0) + s.size()); }

// Below the layer: keeps every request it is given.
class Sink : public IProtocolLayer {
 public:
  // Each request the layer passes down is stored in order, so sent[i] is fragment i of a split
  // message, or the one whole frame.
  std::vector<TTxPacket> sent;
  void Transmit(TTxPacket& tx) override { sent.push_back(tx); }
  void Handle_Receive(TRxPacket&) override {}
};

// Above the layer: keeps every packet that comes up.
class Top : public IProtocolLayer {
 public:
  std::vector<TRxPacket> got;
  void Transmit(TTxPacket&) override {}
  // The packet is stored by copy, and the copy's source MAC is then set from the delivered packet,
  // so the GetSrcMAC assertions read the sender the layer delivered with.
  void Handle_Receive(TRxPacket& rx) override {
    got.push_back(rx);
    got.back().SetSrcMAC(rx.GetSrcMAC().data());
  }
};

// Puts a layer between Sink and Top, with a clock the test controls and no queue thread. Tests
// move time by adding to now, in the units of kFragmentGapMs.
struct Rig {
  // Declared before layer, so it is already initialized when the layer is built with a clock that
  // reads it.
  int64_t now = 0;
  Sink sink;
  Top top;
  TFragmentationLayer layer;
  explicit Rig(size_t capacity = TFragmentationLayer::kDefaultQueueCapacity)
      : layer(Options(this, capacity)) {
    layer.Set_Lower_Layer(&sink);
    layer.Set_Upper_Layer(&top);
  }
  // The clock lambda captures the Rig pointer and reads now on each call, so later changes to
  // rig.now are seen by the layer.
  static TFragmentationLayer::Options Options(Rig* rig, size_t capacity) {
    TFragmentationLayer::Options o;
    o.clock = [rig] { return rig->now; };
    o.queue_capacity = capacity;
    // With no thread, nothing leaves the receive queue until ProcessPending is called on the test
    // thread, which makes delivery order and queue length deterministic.
    o.start_thread = false;
    return o;
  }
  // A received packet as the raw device hands it up: MMV byte to end of frame.
  void Receive(const Bytes& stream, const Mac& src) {
    TRxPacket rx(nullptr, 0, src.data());
    rx.Stream().push_back(stream.data(), static_cast<uint16_t>(stream.size()));
    layer.Handle_Receive(rx);
    layer.ProcessPending();
  }
};

// Lays out MMV, the type low byte first, then the fragment byte and sequence. The OUI 02 B7 5E is
// appended only when asked; for example, type 0xA05D becomes 5D A0.
Bytes Header(uint8_t mmv, uint16_t type, uint8_t fragment_byte, uint8_t seq, bool oui) {
  Bytes h = {mmv, static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8), fragment_byte, seq};
  if (oui) {
    for (uint8_t b : {0x02, 0xB7, 0x5E}) h.push_back(b);
  }
  return h;
}

// The fragment byte holds count_field in the high nibble and number in the low one, so (2, 1)
// gives 0x21. Only fragment 0 carries the OUI. count_field is one less than the number of
// fragments: count 2 completes at fragment 2.
Bytes Fragment(uint8_t count_field, uint8_t number, uint8_t seq, const Bytes& body, uint8_t mmv = 2,
               uint16_t type = MMTYPE_APCHANNEL_MONITOR_IND) {
  Bytes b = Header(mmv, type, static_cast<uint8_t>(count_field << 4 | number), seq, number == 0);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// Counts up from first and wraps modulo 256 through the cast, so Fill(3, 0xFE) gives FE FF 00.
Bytes Fill(size_t n, uint8_t first) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---- transmit -----------------------------------------------------------------------------------

struct SizeCase {
  uint16_t body;
  // Expected body bytes per fragment, in send order.
  std::vector<uint16_t> fragments;  // empty: sent whole
};

class FragmentationLayerSizes : public ::testing::TestWithParam<SizeCase> {};

// Each case checks the frame count, each frame's size against header plus body, and that every
// frame stays within 46..1500 bytes.
TEST_P(FragmentationLayerSizes, BodyIsCutIntoTheTableSizes) {
  const SizeCase& c = GetParam();
  Rig rig;
  TTxPacket tx(MMTYPE_APFW_UPGRADE_REQ, ETHERTYPE_VENDOR_MM, TOctetStream(c.body));
  rig.layer.Transmit(tx);
  if (c.fragments.empty()) {
    ASSERT_EQ(rig.sink.sent.size(), 1u);
    EXPECT_EQ(rig.sink.sent[0].Stream().size(), c.body + 8u);
    EXPECT_EQ(rig.sink.sent[0].Stream()[3], 0) << "unfragmented";
    return;
  }
  EXPECT_EQ(TFragmentationLayer::CalcFragmentsSize(c.body), c.fragments);
  ASSERT_EQ(rig.sink.sent.size(), c.fragments.size());
  for (size_t i = 0; i < c.fragments.size(); ++i) {
    // The first fragment carries MMV, type, fragment byte, sequence and OUI (8 bytes); later
    // fragments omit the OUI (5 bytes). The first fragment's body is therefore at most 1492 and
    // later ones at most 1495.
    uint16_t header = i == 0 ? 8 : 5;
    EXPECT_EQ(rig.sink.sent[i].Stream().size(), c.fragments[i] + header) << "fragment " << i;
    EXPECT_LE(rig.sink.sent[i].Stream().size(), 1500) << "fits one Ethernet payload";
    EXPECT_GE(rig.sink.sent[i].Stream().size(), 46) << "fills the minimum payload";
  }
}

// 1492 + 8 = 1500 is the largest body sent whole. From 1493 on, the last fragment gets at least 41
// bytes (41 + 5 = 46) taken from the one before: 1493 gives 1452 + 41. 2988 exceeds 1492 + 1495 =
// 2987, so it needs three. The largest body is 1492 + 15 × 1495 = 23917.
INSTANTIATE_TEST_SUITE_P(
    Table, FragmentationLayerSizes,
    ::testing::Values(SizeCase{1492, {}}, SizeCase{1493, {1452, 41}}, SizeCase{1533, {1492, 41}},
                      SizeCase{1534, {1492, 42}}, SizeCase{2987, {1492, 1495}},
                      SizeCase{2988, {1492, 1455, 41}}, SizeCase{3028, {1492, 1495, 41}},
                      SizeCase{4000, {1492, 1495, 1013}},
                      SizeCase{TFragmentationLayer::kMaxFragmentedBody,
                               {1492, 1495, 1495, 1495, 1495, 1495, 1495, 1495, 1495, 1495, 1495, 1495,
                                1495, 1495, 1495, 1495}}));

// A 38-byte body plus the 8 header bytes is exactly the 46-byte minimum. An unfragmented frame has
// fragment byte and sequence both 0.
TEST(FragmentationLayerTx, UnfragmentedHeaderByteByByte) {
  Rig rig;
  TTxPacket tx(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM, TOctetStream(Fill(38, 0x10).data(), 38));
  tx.MMV(2);
  rig.layer.Transmit(tx);
  ASSERT_EQ(rig.sink.sent.size(), 1u);
  EXPECT_EQ(ToBytes(rig.sink.sent[0].Stream()),
            Concat({{0x01, 0x4C, 0xA0, 0x00, 0x00, 0x02, 0xB7, 0x5E}, Fill(38, 0x10)}));
  EXPECT_EQ(rig.sink.sent[0].MMV(), 2) << "the session writes this over the placeholder";
}

// 1493 bytes split as 1452 + 41. The fragment bytes are 0x10 and 0x11 (count 1, numbers 0 and 1),
// and the sequence byte goes 1 then 2 across the two messages while staying the same within one.
TEST(FragmentationLayerTx, FragmentHeadersByteByByteAndSequencePerMessage) {
  Rig rig;
  Bytes body = Fill(1493, 0);
  for (int message = 1; message <= 2; ++message) {
    TTxPacket tx(MMTYPE_APFW_UPGRADE_REQ, ETHERTYPE_VENDOR_MM, TOctetStream(body.data(), 1493));
    tx.MMV(1);
    rig.layer.Transmit(tx);
  }
  ASSERT_EQ(rig.sink.sent.size(), 4u);
  for (int message = 0; message < 2; ++message) {
    const TTxPacket& first = rig.sink.sent[2 * message];
    const TTxPacket& last = rig.sink.sent[2 * message + 1];
    uint8_t seq = static_cast<uint8_t>(message + 1);
    Bytes a = ToBytes(first.Stream());
    Bytes b = ToBytes(last.Stream());
    EXPECT_EQ(Bytes(a.begin(), a.begin() + 8), (Bytes{0x01, 0x50, 0xA0, 0x10, seq, 0x02, 0xB7, 0x5E}));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 5), (Bytes{0x01, 0x50, 0xA0, 0x11, seq}));
    EXPECT_EQ(Bytes(a.begin() + 8, a.end()), Bytes(body.begin(), body.begin() + 1452));
    EXPECT_EQ(Bytes(b.begin() + 5, b.end()), Bytes(body.begin() + 1452, body.end()));
    EXPECT_EQ(first.MMV(), 1);
    EXPECT_EQ(last.MMTYPE(), MMTYPE_APFW_UPGRADE_REQ);
  }
}

// Sixteen fragments put 15 in the count nibble, so fragment i has fragment byte 0xF0 | i.
TEST(FragmentationLayerTx, SixteenFragmentsCarryTheLastNumberFifteen) {
  Rig rig;
  TTxPacket tx(MMTYPE_APFW_UPGRADE_REQ, ETHERTYPE_VENDOR_MM, TOctetStream(TFragmentationLayer::kMaxFragmentedBody));
  rig.layer.Transmit(tx);
  ASSERT_EQ(rig.sink.sent.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(rig.sink.sent[i].Stream()[3], 0xF0 | i);
}

// Both oversize bodies are refused before anything is sent, and each refusal is counted.
// CalcFragmentsSize itself returns more than 16 sizes for them, so the refusal happens in Transmit
// rather than in the size table.
TEST(FragmentationLayerTx, BodyAboveTheLargestSizeIsRefused) {
  Rig rig;
  for (uint16_t size : {static_cast<uint16_t>(TFragmentationLayer::kMaxFragmentedBody + 1), uint16_t{40000}}) {
    TTxPacket tx(MMTYPE_APFW_UPGRADE_REQ, ETHERTYPE_VENDOR_MM, TOctetStream(size));
    rig.layer.Transmit(tx);
  }
  EXPECT_TRUE(rig.sink.sent.empty());
  EXPECT_EQ(rig.layer.RefusedRequests(), 2u);
  EXPECT_GT(TFragmentationLayer::CalcFragmentsSize(TFragmentationLayer::kMaxFragmentedBody + 1).size(), 16u);
}

// ---- receive: unfragmented, queue, malformed -------------------------------------------------------

TEST(FragmentationLayerRx, UnfragmentedMessageGoesUpWithTypeAndVersion) {
  // The packet goes up with its header stripped: the stream holds only the 20-byte body, while the
  // type comes from bytes 1 and 2 and the version from byte 0.
  Rig rig;
  rig.Receive(Concat({Header(1, 0xA05D, 0, 0, true), Fill(20, 7)}), kAdapterA);
  ASSERT_EQ(rig.top.got.size(), 1u);
  const TRxPacket& rx = rig.top.got[0];
  EXPECT_EQ(rx.MMTYPE(), 0xA05D);
  EXPECT_EQ(rx.MMV(), 1);
  EXPECT_EQ(rx.GetSrcMAC(), kAdapterA);
  EXPECT_EQ(ToBytes(rx.Stream()), Fill(20, 7));
}

// QueueLength stays 0 after Handle_Receive, so this type is not put on the receive queue the way
// other messages are.
TEST(FragmentationLayerRx, DiscoveryConfirmNeverReachesTheQueue) {
  Rig rig;
  TRxPacket rx(nullptr, 0, kAdapterA.data());
  Bytes b = Concat({Header(1, MMTYPE_DISCOVERY_CNF, 0, 0, true), Fill(40, 0)});
  rx.Stream().push_back(b.data(), static_cast<uint16_t>(b.size()));
  rig.layer.Handle_Receive(rx);
  EXPECT_EQ(rig.layer.QueueLength(), 0u);
}

// With capacity 4, six arrivals leave four queued and two counted as dropped. ProcessPending
// returns how many it delivered.
TEST(FragmentationLayerRx, QueueIsBoundedAndCountsWhatItDrops) {
  Rig rig(4);
  Bytes b = Concat({Header(2, 0xA04D, 0, 0, true), Fill(10, 0)});
  for (int i = 0; i < 6; ++i) {
    TRxPacket rx(nullptr, 0, kAdapterA.data());
    rx.Stream().push_back(b.data(), static_cast<uint16_t>(b.size()));
    rig.layer.Handle_Receive(rx);
  }
  EXPECT_EQ(rig.layer.QueueLength(), 4u);
  EXPECT_EQ(rig.layer.QueueDropped(), 2u);
  EXPECT_EQ(rig.layer.ProcessPending(), 4u);
  EXPECT_EQ(rig.top.got.size(), 4u);
}

// A full queue: an indication finds no room, while a confirm takes the place of the oldest queued
// indication (any host may flood indications; a caller waits for the confirm). A confirm finding
// only confirms queued is dropped.
TEST(FragmentationLayerRx, ConfirmIsNeverDroppedForAnIndication) {
  // After six indications the queue holds 0,1,2,3 with 2 dropped. Confirm 100 removes indication 0
  // and joins at the back. The core-dump indication finds no room. Confirm 101 removes indication
  // 1. That gives 2,3,100,101 with 2+1+1+1 = 5 dropped.
  Rig rig(4);
  auto push = [&](uint16_t type, uint8_t tag) {
    // The tag is the first body byte, so after the header is stripped it is read back as
    // Stream()[0].
    Bytes b = Concat({Header(2, type, 0, 0, true), Bytes{tag, 0}, Fill(10, 0)});
    TRxPacket rx(nullptr, 0, kAdapterA.data());
    rx.Stream().push_back(b.data(), static_cast<uint16_t>(b.size()));
    rig.layer.Handle_Receive(rx);
  };
  for (uint8_t i = 0; i < 6; ++i) push(MMTYPE_APCHANNEL_MONITOR_IND, i);  // 4 queued, 2 dropped
  push(0xA04D, 100);  // takes the place of indication 0
  push(MMTYPE_COREDUMP_IND, 6);  // no room
  push(0xA05D, 101);  // takes the place of indication 1
  EXPECT_EQ(rig.layer.QueueLength(), 4u);
  EXPECT_EQ(rig.layer.QueueDropped(), 5u);
  EXPECT_EQ(rig.layer.ProcessPending(), 4u);
  std::vector<std::pair<uint16_t, uint8_t>> got;
  for (const TRxPacket& rx : rig.top.got) got.emplace_back(rx.MMTYPE(), rx.Stream()[0]);
  EXPECT_EQ(got, (std::vector<std::pair<uint16_t, uint8_t>>{
                     {MMTYPE_APCHANNEL_MONITOR_IND, 2}, {MMTYPE_APCHANNEL_MONITOR_IND, 3}, {0xA04D, 100}, {0xA05D, 101}}));

  // A queue of confirms only: the newcomer is the one dropped, whatever it is.
  rig.top.got.clear();
  // Four confirms fill the emptied queue. The next confirm and then the indication are each
  // dropped, which raises the count from 5 to 7.
  for (uint8_t i = 0; i < 4; ++i) push(0xA04D, i);
  push(0xA05D, 9);
  push(MMTYPE_APCHANNEL_MONITOR_IND, 9);
  EXPECT_EQ(rig.layer.QueueDropped(), 7u);
  EXPECT_EQ(rig.layer.ProcessPending(), 4u);
  for (const TRxPacket& rx : rig.top.got) EXPECT_EQ(rx.MMTYPE(), 0xA04D);
}

struct MalformedCase {
  // Also used as the generated test name, so it must be a valid identifier.
  const char* defect;
  Bytes stream;
};

class FragmentationLayerMalformed : public ::testing::TestWithParam<MalformedCase> {};

// A malformed frame must neither reach Top nor leave a half-built reassembly entry.
TEST_P(FragmentationLayerMalformed, IsDroppedQuietly) {
  Rig rig;
  rig.Receive(GetParam().stream, kAdapterA);
  EXPECT_TRUE(rig.top.got.empty());
  EXPECT_EQ(rig.layer.PendingReassemblies(), 0u);
}

// Among the defects: byte 0x5F ends a wrong OUI; 0x13 gives number 3 with count 1; 0x05 gives
// number 5 with count 0; and 0xA04D, a type used as a confirm elsewhere, arrives with fragment
// byte 0x10.
INSTANTIATE_TEST_SUITE_P(
    Table, FragmentationLayerMalformed,
    ::testing::Values(
        MalformedCase{"empty", {}}, MalformedCase{"no_message_type", {0x02, 0x42}},
        MalformedCase{"header_truncated", {0x02, 0x4D, 0xA0, 0x00}},
        MalformedCase{"oui_missing", {0x02, 0x4D, 0xA0, 0x00, 0x00}},
        MalformedCase{"oui_truncated", {0x02, 0x4D, 0xA0, 0x00, 0x00, 0x02, 0xB7}},
        MalformedCase{"oui_wrong", {0x02, 0x4D, 0xA0, 0x00, 0x00, 0x02, 0xB7, 0x5F, 0x01}},
        MalformedCase{"first_fragment_oui_wrong", {0x02, 0x42, 0xA0, 0x20, 0x09, 0x00, 0xB7, 0x5E, 0x01}},
        MalformedCase{"first_fragment_oui_truncated", {0x02, 0x42, 0xA0, 0x20, 0x09, 0x02}},
        MalformedCase{"fragment_index_beyond_count", {0x02, 0x42, 0xA0, 0x13, 0x09, 0x01}},
        MalformedCase{"fragment_without_count", {0x02, 0x42, 0xA0, 0x05, 0x09, 0x01}},
        MalformedCase{"fragmented_confirm", {0x02, 0x4D, 0xA0, 0x10, 0x09, 0x02, 0xB7, 0x5E, 0x01}}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return std::string(info.param.defect); });

// ---- reassembly -------------------------------------------------------------------------------------

TEST(FragmentationLayerReassembly, InOrderWithinTheGapIsDeliveredOnce) {
  // Three fragments arrive 2999 apart, each inside the gap, since the late-fragment test shows a
  // full kFragmentGapMs is too late. Delivery uses the last fragment's version and sender and
  // frees the entry. A repeated last fragment then finds no entry.
  Rig rig;
  Mac last = {0x02, 0, 0, 0, 0, 0xA1};
  rig.Receive(Fragment(2, 0, 7, Fill(100, 0), 1), last);
  rig.now += 2999;
  rig.Receive(Fragment(2, 1, 7, Fill(100, 100), 1), last);
  rig.now += 2999;
  EXPECT_TRUE(rig.top.got.empty());
  rig.Receive(Fragment(2, 2, 7, Fill(50, 200), 2), last);
  ASSERT_EQ(rig.top.got.size(), 1u);
  const TRxPacket& rx = rig.top.got[0];
  EXPECT_EQ(rx.MMTYPE(), MMTYPE_APCHANNEL_MONITOR_IND);
  EXPECT_EQ(rx.MMV(), 2) << "the version of the last fragment";
  EXPECT_EQ(rx.GetSrcMAC(), last);
  EXPECT_EQ(ToBytes(rx.Stream()), Concat({Fill(100, 0), Fill(100, 100), Fill(50, 200)}));
  EXPECT_EQ(rig.layer.PendingReassemblies(), 0u);
  rig.Receive(Fragment(2, 2, 7, Fill(50, 200)), last);
  EXPECT_EQ(rig.top.got.size(), 1u) << "a repeated last fragment delivers nothing more";
}

// Fragment 1 with no entry creates none; only fragment 0 starts one. Skipping from 0 to 2 discards
// the entry instead of waiting for 1.
TEST(FragmentationLayerReassembly, OutOfOrderFragmentIsDiscardedAndItsMessageNeverCompletes) {
  Rig rig;
  rig.Receive(Fragment(2, 1, 3, Fill(10, 1)), kAdapterA);
  EXPECT_EQ(rig.layer.PendingReassemblies(), 0u);
  rig.Receive(Fragment(2, 0, 3, Fill(10, 0)), kAdapterA);
  EXPECT_EQ(rig.layer.PendingReassemblies(), 1u);
  rig.Receive(Fragment(2, 2, 3, Fill(10, 2)), kAdapterA);
  EXPECT_TRUE(rig.top.got.empty());
  EXPECT_EQ(rig.layer.PendingReassemblies(), 0u) << "the gap discards the entry";
}

// A gap of exactly kFragmentGapMs already counts as late, so the second fragment is dropped
// together with its entry.
TEST(FragmentationLayerReassembly, LateFragmentIsDiscardedAndStaleEntriesAgeOut) {
  Rig rig;
  rig.Receive(Fragment(1, 0, 4, Fill(10, 0)), kAdapterA);
  rig.now += TFragmentationLayer::kFragmentGapMs;
  rig.Receive(Fragment(1, 1, 4, Fill(10, 1)), kAdapterA);
  EXPECT_TRUE(rig.top.got.empty());
  EXPECT_EQ(rig.layer.PendingReassemblies(), 0u);

  // An entry nobody completes is aged out by the next fragment processed after the gap.
  rig.Receive(Fragment(1, 0, 5, Fill(10, 0)), kAdapterA);
  EXPECT_EQ(rig.layer.PendingReassemblies(), 1u);
  // Once the gap has passed, processing B's first fragment sweeps out A's stale entry and leaves
  // only B's new one.
  rig.now += TFragmentationLayer::kFragmentGapMs + 1;
  rig.Receive(Fragment(1, 0, 6, Fill(10, 0)), kAdapterB);
  EXPECT_EQ(rig.layer.PendingReassemblies(), 1u) << "only the fresh entry of B is left";
}

// Fragment 1 announcing a different count discards the entry. Later fragment 2s, with either
// count, find no entry and start none.
TEST(FragmentationLayerReassembly, CountChangeDiscardsEntryAndFragment) {
  Rig rig;
  rig.Receive(Fragment(2, 0, 8, Fill(10, 0)), kAdapterA);
  rig.Receive(Fragment(3, 1, 8, Fill(10, 1)), kAdapterA);
  EXPECT_EQ(rig.layer.PendingReassemblies(), 0u);
  rig.Receive(Fragment(2, 2, 8, Fill(10, 2)), kAdapterA);
  rig.Receive(Fragment(3, 2, 8, Fill(10, 2)), kAdapterA);
  EXPECT_TRUE(rig.top.got.empty());
}

// The fragments interleave with the same sequence number 9. Entries are kept apart by sender, and
// A's message completes first because its last fragment arrives first.
TEST(FragmentationLayerReassembly, TwoAdaptersWithOneSequenceNumberAreNeverMerged) {
  Rig rig;
  for (uint8_t n = 0; n < 3; ++n) {
    rig.Receive(Fragment(2, n, 9, Bytes(20, static_cast<uint8_t>(0xA0 + n))), kAdapterA);
    rig.Receive(Fragment(2, n, 9, Bytes(30, static_cast<uint8_t>(0xB0 + n))), kAdapterB);
  }
  ASSERT_EQ(rig.top.got.size(), 2u);
  EXPECT_EQ(rig.top.got[0].GetSrcMAC(), kAdapterA);
  EXPECT_EQ(ToBytes(rig.top.got[0].Stream()), Concat({Bytes(20, 0xA0), Bytes(20, 0xA1), Bytes(20, 0xA2)}));
  EXPECT_EQ(rig.top.got[1].GetSrcMAC(), kAdapterB);
  EXPECT_EQ(ToBytes(rig.top.got[1].Stream()), Concat({Bytes(30, 0xB0), Bytes(30, 0xB1), Bytes(30, 0xB2)}));
}

// Each i gets its own MAC from its two low bytes, and each first fragment opens a two-fragment
// message. The ten surplus arrivals do not grow the table past kMaxReassemblies, and the newest
// entry survives to complete.
TEST(FragmentationLayerReassembly, TableHoldsABoundedNumberOfMessages) {
  Rig rig;
  for (size_t i = 0; i < TFragmentationLayer::kMaxReassemblies + 10; ++i) {
    Mac src = {0x02, 0, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
    rig.Receive(Fragment(1, 0, 1, Fill(10, 0)), src);
  }
  EXPECT_EQ(rig.layer.PendingReassemblies(), TFragmentationLayer::kMaxReassemblies);
  // The newest still completes.
  size_t i = TFragmentationLayer::kMaxReassemblies + 9;
  Mac src = {0x02, 0, 0, 0, static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
  rig.Receive(Fragment(1, 1, 1, Fill(10, 10)), src);
  EXPECT_EQ(rig.top.got.size(), 1u);
}

// 4000 bytes go out as 1492 + 1495 + 1013. Feeding the three frames back in as received from A
// must rebuild the body byte for byte.
TEST(FragmentationLayerReassembly, SentFragmentsReassembleToTheOriginalBody) {
  Rig rig;
  Bytes body = Fill(4000, 3);
  TTxPacket tx(MMTYPE_APCHANNEL_MONITOR_IND, ETHERTYPE_VENDOR_MM, TOctetStream(body.data(), 4000));
  rig.layer.Transmit(tx);
  ASSERT_EQ(rig.sink.sent.size(), 3u);
  for (TTxPacket& f : rig.sink.sent) rig.Receive(ToBytes(f.Stream()), kAdapterA);
  ASSERT_EQ(rig.top.got.size(), 1u);
  EXPECT_EQ(ToBytes(rig.top.got[0].Stream()), body);
}

}  // namespace
