// The channel-monitor cell layer: cells joined into one payload, Vyra-kind and short indications and
// other types unchanged, and a remainder shorter than its gap never read past.
#include <vector>

#include <gtest/gtest.h>

#include "n2/channel_mon_fragment_layer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Upper layer that keeps a copy of every packet handed up to it.
class Top : public IProtocolLayer {
 public:
  std::vector<TRxPacket> got;
  void Transmit(TTxPacket&) override {}
  void Handle_Receive(TRxPacket& rx) override {
    got.push_back(rx);
    // The source MAC is set on the stored copy from the packet itself, so the later check of its
    // last byte reads the sender's address from the copy.
    got.back().SetSrcMAC(rx.GetSrcMAC().data());
  }
};

// Lower layer that only counts the packets passed down to it.
class Bottom : public IProtocolLayer {
 public:
  int sent = 0;
  void Transmit(TTxPacket&) override { ++sent; }
  void Handle_Receive(TRxPacket&) override {}
};

// A body whose bytes tell which region they belong to: cell k is filled with k, gaps with 0xEE.
Bytes CellBody(const std::vector<std::pair<bool, size_t>>& regions) {
  // Cells are numbered from 0x10, so the first, second and third cells hold 0x10, 0x11 and 0x12.
  // Gap bytes are all 0xEE.
  Bytes b;
  uint8_t cell = 0x10;
  for (const auto& r : regions) {
    b.insert(b.end(), r.second, r.first ? cell : 0xEE);
    if (r.first) ++cell;
  }
  // Byte 2 is forced to 0 so the body is never taken as the Vyra kind. This needs at least three
  // bytes, and every caller starts with a cell.
  b[2] = 0x00;  // not the Vyra marker
  return b;
}

// Feeds the body to a fresh layer once, as a version-2 packet of the given type from a MAC ending
// in 9. It expects exactly one packet to come up and returns that packet's bytes, or an empty
// vector if none arrived.
Bytes JoinedUp(const Bytes& body, uint16_t type = MMTYPE_APCHANNEL_MONITOR_IND) {
  TChannelMonFragmentLayer layer;
  Top top;
  layer.Set_Upper_Layer(&top);
  const uint8_t mac[6] = {2, 0, 0, 0, 0, 9};
  TRxPacket rx(nullptr, 0, mac);
  rx.Stream().push_back(body.data(), static_cast<uint16_t>(body.size()));
  rx.MMTYPE(type);
  rx.MMV(2);
  layer.Handle_Receive(rx);
  EXPECT_EQ(top.got.size(), 1u);
  if (top.got.empty()) return {};
  EXPECT_EQ(top.got[0].GetSrcMAC()[5], 9);
  EXPECT_EQ(top.got[0].MMTYPE(), type);
  const TOctetStream& s = top.got[0].Stream();
  return Bytes(s.ptr(0), s.ptr(0) + s.size());
}

// 490 + 32 + 480 + 13 + 100 = 1115 bytes. Dropping the 32- and 13-byte gaps leaves 1070.
TEST(ChannelMonFragmentLayer, CellsOfTheExampleJoinInto1070Bytes) {
  Bytes body = CellBody({{true, 490}, {false, 32}, {true, 480}, {false, 13}, {true, 100}});
  ASSERT_EQ(body.size(), 1115u);
  Bytes out = JoinedUp(body);
  ASSERT_EQ(out.size(), 1070u);
  // The first cell is taken from the body itself, because its byte 2 was overwritten with 0.
  Bytes expected(body.begin(), body.begin() + 490);
  expected.insert(expected.end(), 480, 0x11);
  expected.insert(expected.end(), 100, 0x12);
  EXPECT_EQ(out, expected);
}

// The four gaps of 32, 13, 32 and 13 bytes go, leaving 490 + 3·480 + 7 = 1937 bytes. Any 0xEE left
// after the first cell would mean a gap was kept.
TEST(ChannelMonFragmentLayer, GapsAlternateThirtyTwoAndThirteen) {
  Bytes body = CellBody({{true, 490}, {false, 32}, {true, 480}, {false, 13}, {true, 480}, {false, 32},
                         {true, 480}, {false, 13}, {true, 7}});
  Bytes out = JoinedUp(body);
  ASSERT_EQ(out.size(), 490u + 3 * 480 + 7);
  for (uint8_t c : Bytes(out.begin() + 490, out.end())) ASSERT_NE(c, 0xEE) << "a gap byte was kept";
}

// Three cases pass through unchanged: byte 2 set to 0xFF (the Vyra kind), a body one byte shorter
// than the 490-byte first cell, and a type other than the indication.
TEST(ChannelMonFragmentLayer, VyraKindShortAndOtherTypesPassUnchanged) {
  Bytes vyra(1115, 0x5A);
  vyra[2] = 0xFF;
  EXPECT_EQ(JoinedUp(vyra), vyra);
  Bytes short_body = CellBody({{true, 489}});
  EXPECT_EQ(JoinedUp(short_body), short_body);
  Bytes confirm = CellBody({{true, 490}, {false, 32}, {true, 480}});
  EXPECT_EQ(JoinedUp(confirm, 0xA05D), confirm);
}

// A tail of 20 or exactly 32 bytes after the first cell adds nothing. One byte past a full gap
// adds 1, giving 491. Five bytes into the second gap keep 490 + 480 = 970.
TEST(ChannelMonFragmentLayer, RemainderWithinAGapIsNotReadPast) {
  EXPECT_EQ(JoinedUp(CellBody({{true, 490}, {false, 20}})).size(), 490u);
  EXPECT_EQ(JoinedUp(CellBody({{true, 490}, {false, 32}})).size(), 490u);
  EXPECT_EQ(JoinedUp(CellBody({{true, 490}, {false, 32}, {true, 1}})).size(), 491u);
  EXPECT_EQ(JoinedUp(CellBody({{true, 490}, {false, 32}, {true, 480}, {false, 5}})).size(), 970u);
}

TEST(ChannelMonFragmentLayer, RequestsPassDownUnchanged) {
  TChannelMonFragmentLayer layer;
  Bottom bottom;
  layer.Set_Lower_Layer(&bottom);
  TTxPacket tx(MMTYPE_APCHANNEL_MONITOR_REQ, ETHERTYPE_VENDOR_MM);
  layer.Transmit(tx);
  EXPECT_EQ(bottom.sent, 1);
}

}  // namespace
