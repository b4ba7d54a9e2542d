// What the engine does with its discovery settings and says about them in engine.log: the configured
// request constant is what goes on the wire (a station that expects it answers), a malformed one is
// ignored with a log line and the built-in value is broadcast, and a named interface the host does not
// have is logged and reported to the application.
#include <chrono>
#include <string>
#include <vector>

#include "engine_net_fixture.h"
#include "l2driver_discovery.h"
#include "support/test_paths.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

const Mac kS1 = {0x02, 0x15, 0x1D, 0, 0, 0x01};
const Bytes kConfigured = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

Bytes BuiltIn() {
  uint8_t c[kDiscoveryConstantSize];
  l2driver_get_default_discovery_constant(c);
  return Bytes(c, c + sizeof c);
}

class EngineDiscoveryConfigNet : public EngineNetBase {
 protected:
  void TearDown() override {
    EngineNetBase::TearDown();
    engine_app::Engine::SetDiscoveryRequestConstant("");
  }
  void MakeNetwork() {
    MakeSegments("edc", {{{kS1, "One", "first-device-password", simadapter::kChipWordK7, 12538, 0}}});
  }
  std::string Log() const { return testsupport::ReadFile(logPath_); }
};

TEST_F(EngineDiscoveryConfigNet, TheConfiguredRequestConstantIsBroadcastAndLogged) {
  MakeNetwork();
  segments_[0]->discovery->ExpectConstant(kConfigured);
  engine_app::Engine::SetDiscoveryRequestConstant(" 00112233445566778899aabbccddeeff\n");
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kS1, 10s)) << "the station expecting the configured value did not answer";
  EXPECT_EQ(segments_[0]->discovery->LastConstant(), kConfigured);
  EXPECT_EQ(segments_[0]->discovery->RequestsRefused(), 0u);
  EXPECT_NE(Log().find("discovery: the configured request constant 00112233445566778899AABBCCDDEEFF is used"),
            std::string::npos)
      << Log();
}

TEST_F(EngineDiscoveryConfigNet, AMalformedConstantIsIgnoredWithALogLineAndTheBuiltInIsBroadcast) {
  MakeNetwork();
  // A value configured for an earlier engine of the process does not carry over either.
  engine_app::Engine::SetDiscoveryRequestConstant("00112233445566778899AABBCCDDEEFF");
  engine_app::Engine::GetInstance(nullptr);
  engine_app::Engine::Destroy();

  engine_app::Engine::SetDiscoveryRequestConstant("0x112233445566778899AABBCCDDEEFF\x01");
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kS1, 10s));
  EXPECT_EQ(segments_[0]->discovery->LastConstant(), BuiltIn());
  const std::string log = Log();
  EXPECT_NE(log.find("discovery: the configured request constant '0x112233445566778899AABBCCDDEEFF?' is not 32 "
                     "hexadecimal digits and is ignored; the built-in value 43562D444953434F564552592D525101 is used"),
            std::string::npos)
      << log;
}

TEST_F(EngineDiscoveryConfigNet, NoConstantConfiguredAndANamedInterfaceTheHostDoesNotHave) {
  MakeNetwork();
  StartEngine("edcnosuch0");
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  engine_->GetNetworkAdapters(adapters);
  EXPECT_TRUE(adapters.empty());
  EXPECT_EQ(engine_->GetMissingNetworkAdapter(), "edcnosuch0");
  std::vector<engine_app::Engine::tS_SkippedAdapter> skipped;
  engine_->GetSkippedNetworkAdapters(skipped);
  EXPECT_TRUE(skipped.empty());
  const std::string log = Log();
  EXPECT_NE(log.find("] discovery: no request constant configured; the built-in value "
                     "43562D444953434F564552592D525101 is used\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("] discovery: no interface named edcnosuch0\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("FATAL"), std::string::npos);
  engine_->Unregister(&sink_);
  engine_app::Engine::Destroy();

  // An interface that exists is not missing.
  engine_ = engine_app::Engine::GetInstance("edch0");
  engine_->Register(&sink_);
  EXPECT_EQ(engine_->GetMissingNetworkAdapter(), "");
  adapters.clear();
  engine_->GetNetworkAdapters(adapters);
  ASSERT_EQ(adapters.size(), 1u);
  EXPECT_EQ(adapters[0].device_name, "edch0");
}

}  // namespace
}  // namespace enginetest
