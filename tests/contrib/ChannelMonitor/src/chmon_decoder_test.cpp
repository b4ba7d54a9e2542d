// The decoding entry point of the measurement handler: decoder choice and record stamping.
#include <gtest/gtest.h>

#include <vector>

#include "meas_decoder.h"
#include "support/chmon/meas_payload_builder.h"

using namespace chmon;
using namespace chmon_test;

namespace {
const uint8_t kSource[6] = {0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03};
}

TEST(ChmonDecoder, FirstByteChoosesTheDecoderAndRecordsCarryTheSender) {
  MeasDecoder decoder;
  const Bytes vyra = VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 64}}, Bytes(8, 4));
  const Bytes pensa = PensaPayload(0x01, 0, Bytes(256, 4));
  const Bytes data = VyraDataPayload(1, {5});
  std::vector<tS_MeasData> all;
  for (const Bytes* p : {&vyra, &pensa, &data}) {
    auto records = decoder.Decode(p->data(), p->size(), kSource);
    all.insert(all.end(), records.begin(), records.end());
  }
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].family, 2);
  EXPECT_EQ(all[1].family, 1);
  EXPECT_EQ(all[1].band, MX);
  EXPECT_EQ(all[2].type, DATA_CURVE_MEASURE);
  EXPECT_EQ(all[4].type, DATA_LOG_MEASURE);
  for (const tS_MeasData& r : all) EXPECT_EQ(r.auth_node, "aa:bb:cc:01:02:03");
  EXPECT_EQ(all[0].MC, "00:11:22:33:44:55");
  EXPECT_EQ(all[2].MC, "02:B7:5E:00:00:00");
}

TEST(ChmonDecoder, ForcedFamilyOverridesTheFirstByte) {
  MeasDecoder decoder;
  // A Pensa MX SNR payload whose first MAC byte happens to be 0xFF.
  const uint8_t mac[6] = {0xFF, 1, 2, 3, 4, 5};
  const Bytes pensa = PensaPayload(0x01, 0, Bytes(256, 4), 0, mac);
  EXPECT_TRUE(decoder.Decode(pensa.data(), pensa.size(), kSource).empty());  // read as Vyra code 1
  const auto records = decoder.Decode(pensa.data(), pensa.size(), kSource, DecodeFamily::Pensa);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].MC, "ff:01:02:03:04:05");
}

TEST(ChmonDecoder, NothingFromNothing) {
  MeasDecoder decoder;
  const uint8_t one = 0xFF;
  EXPECT_TRUE(decoder.Decode(nullptr, 10, kSource).empty());
  EXPECT_TRUE(decoder.Decode(&one, 0, kSource).empty());
  EXPECT_TRUE(decoder.Decode(&one, 1, kSource).empty());
  const Bytes vyra = VyraTablePayload(0, {{kHpav20Field, 1}, {kDataBitsField, 8}}, Bytes(1, 4));
  const auto records = decoder.Decode(vyra.data(), vyra.size(), nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].auth_node, "");
}

TEST(ChmonDecoder, ToneMaskIsShared) {
  MeasDecoder decoder;
  size_t used = 0;
  for (size_t n = 0; n < 1155; ++n) used += decoder.Pensa().IsMasked(n) ? 0 : 1;
  EXPECT_EQ(used, 917u);
  EXPECT_TRUE(decoder.Pensa().IsMasked(5000));
}
