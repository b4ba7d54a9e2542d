// Flash parameters read and written by their t_param names on simulated K3 and K7 adapters of given
// revisions: the adapter's own layout, a revision without a table served by the latest table, and a
// parameter that the adapter's own table lacks refused before anything is sent.
#include <gtest/gtest.h>

#include <cstring>

#include "n3/apfw_get_param.h"
#include "txn_net_fixture.h"

namespace {

using namespace txntest;
using engine_app::L2_CONFIG_PROTOCOL_V1;
using engine_app::L2_CONFIG_PROTOCOL_V2;
using engine_app::Sta;
using simadapter::Bytes;
using simadapter::SimFlashDevices;

const Mac kStation = {0x02, 0x5A, 0, 0, 0x07, 0x01};
const char* kPassword = "ADAPTER-UNDER-TEST-PW";

// One adapter: its family, chip word, own revision, the revision whose layout its firmware keeps,
// and the message version it announces.
struct Adapter {
  const char* name;
  t_param_channel channel;
  uint32_t chip;
  uint32_t revision;
  uint32_t layoutRevision;
  engine_app::tE_L2ConfigProtocolVersion mmv;
};
void PrintTo(const Adapter& c, std::ostream* os) { *os << c.name; }

class TxnParamNet : public TxnNet, public ::testing::WithParamInterface<Adapter> {
 protected:
  // Starts one adapter of the case, reads its versions as discovery would, and logs in.
  void StartAdapter(const Adapter& a) {
    sta_ = AddStation(0, kStation, kPassword, a.chip, a.revision, a.mmv, LayoutOf(a.channel, a.layoutRevision));
    Start();
    tm_->getVersionInfoForANewNode(sta_);
    ASSERT_EQ(sta_->GetVersioningInfo().GetParamConfigNVMversion(), a.revision);
    ASSERT_EQ(tm_->Authenticate(sta_, kPassword), TransactionsManager::kAuthenticated);
    ClearLogs();
  }
  // The flash index the adapter's own layout gives the parameter.
  uint16_t IndexOf(const Adapter& a, t_param p) { return DescriptorOf(a.channel, p, a.layoutRevision).flashIndex; }
  Bytes Stored(uint16_t index) {
    Bytes raw;
    EXPECT_TRUE(devices_.Stored(kStation, index, &raw)) << index;
    return raw;
  }
  Sta* sta_ = nullptr;
};

TEST_P(TxnParamNet, ReadsAndWritesByNameWithTheAdaptersLayout) {
  const Adapter& a = GetParam();
  StartAdapter(a);
  if (HasFatalFailure()) return;

  // One byte: the value the adapter keeps under the parameter's own flash index.
  std::vector<uint8_t> b;
  ASSERT_TRUE(tm_->GetParam(watchdog1_timer, b));
  EXPECT_EQ(b, Stored(IndexOf(a, watchdog1_timer)));
  ASSERT_TRUE(tm_->SetParam(watchdog1_timer, std::vector<uint8_t>{0x42}));
  EXPECT_EQ(Stored(IndexOf(a, watchdog1_timer)), (Bytes{0x42}));

  // Two and four bytes.
  ASSERT_TRUE(tm_->SetParam(powermgr_standby_timeout, std::vector<uint16_t>{0x1234}));
  std::vector<uint16_t> w;
  ASSERT_TRUE(tm_->GetParam(powermgr_standby_timeout, w));
  EXPECT_EQ(w, (std::vector<uint16_t>{0x1234}));
  EXPECT_EQ(Stored(IndexOf(a, powermgr_standby_timeout)), (Bytes{0x34, 0x12}));
  ASSERT_TRUE(tm_->SetParam(led_control, std::vector<uint32_t>{0xA1B2C3D4}));
  std::vector<uint32_t> d;
  ASSERT_TRUE(tm_->GetParam(led_control, d));
  EXPECT_EQ(d, (std::vector<uint32_t>{0xA1B2C3D4}));

  // A 64-byte text: exactly 64 values, else nothing is sent.
  std::vector<uint8_t> name(64, 0);
  std::memcpy(name.data(), "Living room", 11);
  const size_t before = Seen(kStation, SimFlashDevices::kSetParam);
  EXPECT_FALSE(tm_->SetParam(statinfo_user_sta_hfid, std::vector<uint8_t>(name.begin(), name.end() - 1)));
  EXPECT_EQ(tm_->LastParamError(), engine_app::PARAM_WRONG_LENGTH);
  EXPECT_FALSE(tm_->SetParam(statinfo_user_sta_hfid, std::vector<uint16_t>(64, 1)));
  EXPECT_EQ(tm_->LastParamError(), engine_app::PARAM_WRONG_WIDTH);
  EXPECT_EQ(Seen(kStation, SimFlashDevices::kSetParam), before);
  ASSERT_TRUE(tm_->SetParam(statinfo_user_sta_hfid, name));
  std::vector<uint8_t> back;
  ASSERT_TRUE(tm_->GetParam(statinfo_user_sta_hfid, back));
  EXPECT_EQ(back, name);

  // Reading with another width: the adapter's confirm disagrees and the vector stays as it was.
  std::vector<uint32_t> wrong = {7};
  EXPECT_FALSE(tm_->GetParam(watchdog1_timer, wrong));
  EXPECT_EQ(tm_->LastParamError(), engine_app::PARAM_SIZE_MISMATCH);
  EXPECT_EQ(wrong, (std::vector<uint32_t>{7}));

  // The production-test value and the descriptor's place.
  ASSERT_TRUE(tm_->SetParam(prod_test, std::vector<uint8_t>{3}));
  engine_app::tE_ProdTest value = 0;
  ASSERT_TRUE(tm_->GetProdTestValue(value));
  EXPECT_EQ(value, 3);
  uint16_t index = 0, count = 0;
  ASSERT_TRUE(tm_->GetParamInfo(prod_test, index, count));
  EXPECT_EQ(index, IndexOf(a, prod_test));
  EXPECT_EQ(count, 1);

  // Every request went to the adapter under test, none was refused by its firmware.
  EXPECT_EQ(devices_.RefusedWrites(kStation), 0u);
  for (const auto& e : AllSeen()) {
    EXPECT_EQ(e.station, kStation);
    EXPECT_TRUE(e.answered);
    EXPECT_EQ(e.mmv, a.mmv);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, TxnParamNet,
    ::testing::Values(Adapter{"K3Revision33994", PARAM_CHANNEL_K3, simadapter::kChipWordK3, 33994, 33994, L2_CONFIG_PROTOCOL_V1},
                      Adapter{"K3Revision32596", PARAM_CHANNEL_K3, simadapter::kChipWordK3, 32596, 32596, L2_CONFIG_PROTOCOL_V2},
                      Adapter{"K7Revision12538", PARAM_CHANNEL_K7, simadapter::kChipWordK7, 12538, 12538, L2_CONFIG_PROTOCOL_V1},
                      Adapter{"K7Revision9045", PARAM_CHANNEL_K7, simadapter::kChipWordK7, 9045, 9045, L2_CONFIG_PROTOCOL_V2},
                      // Firmware whose revision has no table: its layout is the latest one's.
                      Adapter{"K7RevisionWithoutTable", PARAM_CHANNEL_K7, simadapter::kChipWordK7, 13900, 14017, L2_CONFIG_PROTOCOL_V1},
                      Adapter{"K3RevisionWithoutTable", PARAM_CHANNEL_K3, simadapter::kChipWordK3, 34100, 34061, L2_CONFIG_PROTOCOL_V1}),
    [](const ::testing::TestParamInfo<Adapter>& i) { return std::string(i.param.name); });

class TxnParamNetLayout : public TxnParamNet {};

// Revision 13900 has no table: the parameters that only the latest layout holds are served there.
TEST_F(TxnParamNetLayout, ARevisionWithoutATableIsServedByTheLatestTable) {
  Adapter a{"", PARAM_CHANNEL_K7, simadapter::kChipWordK7, 13900, 14017, L2_CONFIG_PROTOCOL_V1};
  StartAdapter(a);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tm_->SetParam(led_period_noconnect_ind, std::vector<uint16_t>{0x0BB8}));
  EXPECT_EQ(Stored(167), (Bytes{0xB8, 0x0B}));
  std::vector<uint32_t> v;
  ASSERT_TRUE(tm_->GetParam(led_ctrl_poweronfr_aon, v));
  EXPECT_EQ(v, (std::vector<uint32_t>{166u * 7u}));
}

// Revision 13847 has a table, and it gives 166 and 167 to stp_disabled and stp_bridge_max_age; the
// latest table gives them to led_ctrl_poweronfr_aon and led_period_noconnect_ind. Those are refused
// before anything is sent, and the spanning-tree settings stay as they were.
TEST_F(TxnParamNetLayout, AParameterMissingFromTheAdaptersOwnTableIsRefused) {
  Adapter a{"", PARAM_CHANNEL_K7, simadapter::kChipWordK7, 13847, 13847, L2_CONFIG_PROTOCOL_V1};
  StartAdapter(a);
  if (HasFatalFailure()) return;
  const Bytes stpDisabled = Stored(166), stpMaxAge = Stored(167);
  EXPECT_FALSE(tm_->SetParam(led_period_noconnect_ind, std::vector<uint16_t>{5}));
  EXPECT_EQ(tm_->LastParamError(), engine_app::PARAM_NOT_IN_ADAPTER_TABLE);
  EXPECT_FALSE(tm_->SetParam(led_ctrl_poweronfr_aon, std::vector<uint32_t>{5}));
  std::vector<uint16_t> v;
  EXPECT_FALSE(tm_->GetParam(led_period_noconnect_ind, v));
  uint16_t index = 0, count = 0;
  EXPECT_FALSE(tm_->GetParamInfo(led_period_noconnect_ind, index, count));
  EXPECT_TRUE(AllSeen().empty());
  EXPECT_EQ(Stored(166), stpDisabled);
  EXPECT_EQ(Stored(167), stpMaxAge);
  // The adapter's own parameters under those indices are there as usual.
  ASSERT_TRUE(tm_->SetParam(stp_bridge_max_age, std::vector<uint8_t>{20}));
  EXPECT_EQ(Stored(167), (Bytes{20}));
}

// Raw access by flash index, and a write the firmware refuses.
TEST_F(TxnParamNetLayout, RawReadsAndWritesGoByFlashIndex) {
  Adapter a{"", PARAM_CHANNEL_K3, simadapter::kChipWordK3, 33994, 33994, L2_CONFIG_PROTOCOL_V1};
  StartAdapter(a);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tm_->SetParamRaw(5, {0x21}));
  EXPECT_EQ(Stored(5), (Bytes{0x21}));
  tS_APFW_GET_PARAM_Result r{};
  ASSERT_TRUE(tm_->GetParamRaw(5, &r));
  ASSERT_EQ(r.status, L2_RESULT_CNF);
  ASSERT_EQ(r.cnf.count, 1);
  EXPECT_EQ(r.cnf.values[0], 0x21u);
  Free_APFW_GET_PARAM_CNF(&r.cnf);
  // Two bytes into a one-byte slot: the firmware refuses, and the engine reports it.
  EXPECT_FALSE(tm_->SetParamRaw(5, {1, 2}));
  EXPECT_EQ(tm_->LastParamError(), engine_app::PARAM_REFUSED);
  EXPECT_EQ(devices_.RefusedWrites(kStation), 1u);
  EXPECT_EQ(Stored(5), (Bytes{0x21}));
}

}  // namespace
