// The remote-management settings helper against a simulated K4 entity through the running engine and
// the engine bridge: the two blocks dumped from the entity load into the helper, and a save writes the
// listed parameters alone, each with its own width and length and each to the authenticated entity;
// every other value the entity keeps, including one changed in the helper but not listed, is untouched.
#include <map>
#include <string>
#include <vector>

#include "CEngineWrapper.h"
#include "EngineDumpBridge.h"
#include "ParamConfigDumper.h"
#include "TR069CFGHelper.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "t_param.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kK3 = {0x02, 0x16, 0x0E, 0, 0, 0x13};
const Mac kEntity = {0x02, 0x16, 0x0E, 0, 0, 0x14};
const char kK3Password[] = "tr069-k3-device-pw";
const char kEntityPassword[] = "tr069-k4-entity-pw";
constexpr uint32_t kK3Rev = 32596, kK4Rev = 33994;

class ViewTR069CfgHelperNet : public EngineNetBase {};

// Item bytes as the entity keeps them: little-endian, `size` bytes each.
Bytes Le(uint32_t v, unsigned size) {
  Bytes out;
  for (unsigned b = 0; b < size; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
  return out;
}

TEST_F(ViewTR069CfgHelperNet, SaveWritesOnlyTheListedParametersToTheEntity) {
  MakeSegments("vtc", {{{kK3, "Cellar", kK3Password, simadapter::kChipWordK3, kK3Rev, 1}}});
  // The entity keeps the family-1 parameters of its revision.
  simadapter::DeviceProfile k4;
  k4.chip_word = simadapter::kChipWordTR069Entity;
  k4.revision = kK4Rev;
  k4.layout = txntest::LayoutOf(PARAM_CHANNEL_K4_TR069, kK4Rev);
  devices_.AddDevice(*segments_[0]->sim, kEntity, kEntityPassword, k4);
  simadapter::DiscoveryResponder::RespondingStation r;
  r.mac = kEntity;
  r.hfid = "entity";
  r.interface = 1;
  segments_[0]->discovery->AddStation(r);
  // Every parameter request must reach the entity.
  simadapter::SimWireMonitor monitor(1);
  monitor.SetCheck([](const simadapter::Station& st, const simadapter::Request& req) -> std::string {
    if (req.type != simadapter::SimFlashDevices::kSetParam && req.type != simadapter::SimFlashDevices::kGetParam) return "";
    return st.mac == kEntity ? "" : "a parameter request reached another station";
  });
  devices_.Install(*segments_[0]->sim, &monitor);
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitUntil(
      [](const std::vector<RecordingSink::Event>& ev) {
        return RecordingSink::Count(ev, "connected", kEntity) > 0 && RecordingSink::Count(ev, "connected", kK3) > 0;
      },
      10s));
  uint8_t m[6];
  ToArray(kEntity, m);
  ASSERT_EQ(engine_->AuthenticateStation(m, kEntityPassword), engine_app::Engine::kAuthAuthenticated);

  // Both blocks from the entity, as the window loads them.
  CEngineWrapper engine(nullptr);
  EngineDumpBridge dumpBridge(engine);
  TR69ParamConfigDumper dumper(&dumpBridge);
  ASSERT_EQ(dumper.Exec(), TR69ParamConfigDumper::DONE);
  std::vector<uint8_t> a(TR069CFGHelper::kBlockSize), b(TR069CFGHelper::kBlockSize);
  dumper.getImageData(a.data(), TR69ParamConfigDumper::IMG_A);
  dumper.getImageData(b.data(), TR69ParamConfigDumper::IMG_B);
  TR069CFGHelper helper(nullptr, &engine);
  ASSERT_TRUE(helper.LoadFromL2(a.data(), b.data()));

  // What the entity holds before the save.
  const std::vector<t_param> all = ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K4_TR069, kK4Rev);
  std::map<uint16_t, Bytes> before;
  for (t_param p : all) {
    const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, p, kK4Rev).flashIndex;
    ASSERT_TRUE(devices_.Stored(kEntity, index, &before[index])) << p;
  }
  const size_t writesBefore = devices_.Writes(kEntity);

  // One parameter of each kind is changed and listed; the connection-request user name is changed but
  // not listed.
  const std::string kUrl = "http://acs.example:7547/";
  ASSERT_NE(helper.GetCustomParam(manufacturer_connection_request_username), nullptr);
  ASSERT_TRUE(helper.GetCustomParam(manufacturer_connection_request_username)->setS("not-to-be-written"));
  ASSERT_TRUE(helper.GetCustomParam(url)->setS(kUrl));
  ASSERT_TRUE(helper.GetCustomParam(enableCWMP)->setU(1));
  ASSERT_TRUE(helper.GetCustomParam(stun_client_wait_time)->setU(0x1234));
  ASSERT_TRUE(helper.GetCustomParam(ip_interface_gateway)->setU(0x0A000001));
  const std::vector<t_param> listed = {stun_client_wait_time, url, ip_interface_gateway, enableCWMP};
  ASSERT_TRUE(helper.SaveToL2(true, listed));
  EXPECT_EQ(devices_.Writes(kEntity), writesBefore + listed.size());
  EXPECT_EQ(devices_.RefusedWrites(kEntity), 0u);

  // The listed parameters hold their new values, each over the parameter's whole length.
  std::map<t_param, Bytes> expected;
  {
    const t_ParamDescriptorAttributes d = txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, url, kK4Rev);
    Bytes text(kUrl.begin(), kUrl.end());
    text.resize(size_t(d.elementCount) * d.elementSize, 0);
    expected[url] = text;
  }
  expected[enableCWMP] = Le(1, txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, enableCWMP, kK4Rev).elementSize);
  expected[stun_client_wait_time] =
      Le(0x1234, txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, stun_client_wait_time, kK4Rev).elementSize);
  expected[ip_interface_gateway] =
      Le(0x0A000001, txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, ip_interface_gateway, kK4Rev).elementSize);
  for (const auto& [p, bytes] : expected) {
    Bytes raw;
    ASSERT_TRUE(devices_.Stored(kEntity, txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, p, kK4Rev).flashIndex, &raw));
    EXPECT_EQ(raw, bytes) << p;
  }
  // Every other parameter, the changed but unlisted one among them, is as it was.
  size_t untouched = 0;
  for (t_param p : all) {
    if (expected.count(p)) continue;
    const uint16_t index = txntest::DescriptorOf(PARAM_CHANNEL_K4_TR069, p, kK4Rev).flashIndex;
    Bytes raw;
    ASSERT_TRUE(devices_.Stored(kEntity, index, &raw));
    EXPECT_EQ(raw, before[index]) << p;
    ++untouched;
  }
  EXPECT_EQ(untouched, all.size() - expected.size());
  EXPECT_EQ(monitor.Refused(), 0u) << (monitor.Problems().empty() ? "" : monitor.Problems().front());
}

}  // namespace
}  // namespace enginetest
