// Packets and the message-type table: time-outs and tries per request type, received ethertypes.
#include <gtest/gtest.h>

#include "n2/mm_types.h"
#include "n2/protocol_packet.h"

namespace {

// Expected timing for one message type: the time-out in milliseconds and the number of tries that
// TTxPacket takes from the message-type table.
struct TimingCase {
  uint16_t type;
  uint16_t timeout_ms;
  uint16_t tries;
};

// Lets gtest name a failing case by its message-type name instead of dumping raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << MMTypeName(c.type); }

class MessageTypeTiming : public ::testing::TestWithParam<TimingCase> {};

// Checks the table twice: through the constructor, and through SetTOandRetries on a packet made
// for MMTYPE_APSTA_INFO_REQ. The second check means setting a new type must replace the
// constructor's values.
TEST_P(MessageTypeTiming, RequestGetsTheTableTimeOutAndTries) {
  const TimingCase& c = GetParam();
  TTxPacket tx(c.type, ETHERTYPE_VENDOR_MM);
  EXPECT_EQ(tx.GetTIMEOUT(), c.timeout_ms);
  EXPECT_EQ(tx.GetRetries(), c.tries);
  TTxPacket other(MMTYPE_APSTA_INFO_REQ, ETHERTYPE_VENDOR_MM);
  other.SetTOandRetries(c.type);
  EXPECT_EQ(other.GetTIMEOUT(), c.timeout_ms);
  EXPECT_EQ(other.GetRetries(), c.tries);
}

// The lookup matches types exactly. Each special type's neighbour one above it, and the ends
// 0x0000 and 0xFFFF, fall to the default of 200 ms and 5 tries. The core dump request gets 10 ms
// and a single try. An upgrade block at 0xA050 gets 300 ms times 100 tries, 30 s in all.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageTypeTiming,
    ::testing::Values(
        // parameters and headers: 10 s, two tries (20 s for a parameter read or write)
        TimingCase{0xA058, 10000, 2}, TimingCase{0xA05C, 10000, 2}, TimingCase{0xA078, 10000, 2},
        TimingCase{0xA07C, 10000, 2}, TimingCase{0xA0B8, 10000, 2},
        // authorisation and set-key
        TimingCase{0xA010, 8000, 2}, TimingCase{0xA018, 8000, 2},
        // upgrade blocks
        TimingCase{0xA050, 300, 100},
        TimingCase{0xA088, 100, 2},
        // core dump request
        TimingCase{0xA09C, 10, 1},
        // every other type
        TimingCase{0xA000, 200, 5}, TimingCase{0xA014, 200, 5}, TimingCase{0xA020, 200, 5},
        TimingCase{0xA028, 200, 5}, TimingCase{0xA02C, 200, 5}, TimingCase{0xA03C, 200, 5},
        TimingCase{0xA040, 200, 5}, TimingCase{0xA04C, 200, 5}, TimingCase{0xA054, 200, 5},
        TimingCase{0xA060, 200, 5}, TimingCase{0xA08C, 200, 5}, TimingCase{0xA0A8, 200, 5},
        TimingCase{0xA0B4, 200, 5}, TimingCase{0xA0D4, 200, 5},
        // neighbours of the special types are not special
        TimingCase{0xA059, 200, 5}, TimingCase{0xA05D, 200, 5}, TimingCase{0xA011, 200, 5},
        TimingCase{0xA051, 200, 5}, TimingCase{0xA09D, 200, 5}, TimingCase{0x0000, 200, 5},
        TimingCase{0xFFFF, 200, 5}));

// Known types read as family name plus .REQ, .CNF or .IND. Anything else prints as Unknown with
// the value in four upper-case hex digits, zero-padded as 0x0000 shows.
TEST(MessageTypeNames, KnownTypesByFamilyAndUnknownInHex) {
  EXPECT_EQ(MMTypeName(0xA05C), "APFW_GET_PARAM.REQ");
  EXPECT_EQ(MMTypeName(0xA05D), "APFW_GET_PARAM.CNF");
  EXPECT_EQ(MMTypeName(0xA042), "APCHANNEL_MONITOR.IND");
  EXPECT_EQ(MMTypeName(0xA069), "APL2C_ERROR.CNF");
  EXPECT_EQ(MMTypeName(0xA09E), "COREDUMP.IND");
  EXPECT_EQ(MMTypeName(0xA0FF), "Unknown (0xA0FF)");
  EXPECT_EQ(MMTypeName(0x0000), "Unknown (0x0000)");
}

// 0xA041, one below an indication, and the confirm 0xA069 are both rejected.
TEST(MessageTypes, IndicationTypes) {
  EXPECT_TRUE(IsIndicationType(0xA042));
  EXPECT_TRUE(IsIndicationType(0xA012));
  EXPECT_TRUE(IsIndicationType(0xA09E));
  EXPECT_FALSE(IsIndicationType(0xA041));
  EXPECT_FALSE(IsIndicationType(0xA069));
}

// A received body, the ethertype expected from it, and the stream expected to remain once the
// ethertype bytes are consumed.
struct RxCase {
  std::vector<uint8_t> bytes;
  uint16_t ethertype;
  std::vector<uint8_t> stream;
};

void PrintTo(const RxCase& c, std::ostream* os) { *os << c.bytes.size() << " bytes"; }

class ReceivedPacket : public ::testing::TestWithParam<RxCase> {};

// TRxPacket reads the ethertype big-endian from the first two bytes and keeps the rest as its
// stream. It never sets a message type, and MMV stays at its default of 1.
TEST_P(ReceivedPacket, TakesTheEthertypeFromTheFirstTwoBytes) {
  const RxCase& c = GetParam();
  const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
  TRxPacket rx(c.bytes.data(), static_cast<uint16_t>(c.bytes.size()), mac);
  EXPECT_EQ(rx.MTYPE(), c.ethertype);
  EXPECT_FALSE(rx.HasMMTYPE());
  EXPECT_EQ(rx.MMV(), 1);
  TOctetStream expected(c.stream.data(), static_cast<uint16_t>(c.stream.size()));
  EXPECT_EQ(rx.Stream(), expected);
  EXPECT_EQ(rx.GetSrcMAC(), (tMacAddress{1, 2, 3, 4, 5, 6}));
}

// 0x88E1 and 0x8912 are taken as read. An unknown value such as 0x1234 still consumes two bytes
// but reports 0x8912. A body shorter than two bytes gives 0x8912 and an empty stream.
INSTANTIATE_TEST_SUITE_P(
    Ethertypes, ReceivedPacket,
    ::testing::Values(RxCase{{0x88, 0xE1, 0x01, 0x02}, 0x88E1, {0x01, 0x02}},
                      RxCase{{0x89, 0x12, 0x01, 0x02}, 0x8912, {0x01, 0x02}},
                      RxCase{{0x12, 0x34, 0x05}, 0x8912, {0x05}},
                      RxCase{{0x88, 0xE1}, 0x88E1, {}},
                      RxCase{{0x88}, 0x8912, {}},
                      RxCase{{}, 0x8912, {}}));

// A fresh packet has no message type, MMV 1 and ethertype 0x8912; setting the type turns on
// HasMMTYPE.
TEST(Packets, DefaultsAndTypeFlag) {
  TProtocolPacket p;
  EXPECT_FALSE(p.HasMMTYPE());
  EXPECT_EQ(p.MMV(), 1);
  EXPECT_EQ(p.MTYPE(), 0x8912);
  p.MMTYPE(0xA05C);
  EXPECT_TRUE(p.HasMMTYPE());
  EXPECT_EQ(p.MMTYPE(), 0xA05C);
}

// Assignment copies the type and the stream but leaves the target's own source address, so `to`
// keeps b. Copy construction does take the source's address.
TEST(Packets, RxAssignmentKeepsTheTargetsSourceMac) {
  const uint8_t a[6] = {0xA, 0xA, 0xA, 0xA, 0xA, 0xA};
  const uint8_t b[6] = {0xB, 0xB, 0xB, 0xB, 0xB, 0xB};
  const uint8_t body[] = {0x89, 0x12, 7, 8};
  TRxPacket from(body, sizeof body, a);
  from.MMTYPE(0xA04D);
  TRxPacket to(nullptr, 0, b);
  to = from;
  EXPECT_EQ(to.MMTYPE(), 0xA04D);
  EXPECT_EQ(to.Stream(), from.Stream());
  EXPECT_EQ(to.GetSrcMAC(), (tMacAddress{0xB, 0xB, 0xB, 0xB, 0xB, 0xB}));
  TRxPacket copy(from);
  EXPECT_EQ(copy.GetSrcMAC(), from.GetSrcMAC());
}

// Add_Header puts bytes before everything already added, while Add_Body and Add_Trailer append.
// Multi-byte values go out little-endian: 0x0102 is 02 01 and 0x04050607 is 07 06 05 04, giving
// FF, 02 01 03, 07 06 05 04.
TEST(Packets, TxHeaderBodyAndTrailer) {
  TTxPacket tx(MMTYPE_APFW_GET_PARAM_REQ, ETHERTYPE_VENDOR_MM);
  tx.Add_Body(static_cast<uint16_t>(0x0102));
  tx.Add_Body(static_cast<uint8_t>(3));
  tx.Add_Header(static_cast<uint8_t>(0xFF));
  tx.Add_Trailer(static_cast<uint32_t>(0x04050607));
  const uint8_t expected[] = {0xFF, 0x02, 0x01, 0x03, 0x07, 0x06, 0x05, 0x04};
  EXPECT_EQ(tx.Stream(), TOctetStream(expected, sizeof expected));
}

// Reading MMTYPE() before any set is an assertion that ends the process with exit code 1.
TEST(PacketsDeathTest, ReadingAnUnsetTypeIsAnAssertion) {
  TProtocolPacket p;
  EXPECT_EXIT((void)p.MMTYPE(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
