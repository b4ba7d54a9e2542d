// Certificate bins over the running engine against a simulated adapter: the ACS root certificate's bin
// arrives whole in the TR-069 SSL configuration target and the client-side certificate's in its own
// target, each a separate transfer to the authenticated adapter alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CEngineWrapper.h"
#include "HVTK4Toolbox.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"

namespace enginetest {
namespace {

using namespace std::chrono_literals;

// Both adapters share one segment, chip word and revision, so only the authentication below tells
// them apart.
const Mac kBoard = {0x02, 0x27, 0x0A, 0, 0, 0x01};
const Mac kOther = {0x02, 0x27, 0x0A, 0, 0, 0x02};
const char kPassword[] = "certificate-board-device-pw";

class ViewK4CertificateNet : public EngineNetBase {};

TEST_F(ViewK4CertificateNet, EachCertificateArrivesInItsOwnTarget) {
  MakeSegments("vkc", {{{kBoard, "Board", kPassword, simadapter::kChipWordK3, 33994, 1},
                        {kOther, "Other", "other-device-pw", simadapter::kChipWordK3, 33994, 1}}});
  simadapter::UpgradeExchange upgrade;
  simadapter::SimWireMonitor monitor(1);
  // Any upgrade request reaching a station other than the board becomes a reported problem, which
  // is checked by `Refused()` at the end.
  monitor.SetCheck([](const simadapter::Station& st, const simadapter::Request&) -> std::string {
    return st.mac == kBoard ? "" : "an upgrade request reached another station";
  });
  // Installed on the first segment's simulator before the engine starts, so every transfer from
  // the engine is captured in `upgrade.Files()`.
  upgrade.Install(*segments_[0]->sim, monitor);
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kBoard, 10s));
  ASSERT_TRUE(sink_.WaitFor("connected", kOther, 10s));
  uint8_t mac[6];
  ToArray(kBoard, mac);
  // Only the board is authenticated, and the upgrades below are expected to reach it alone.
  ASSERT_EQ(engine_->AuthenticateStation(mac, kPassword), engine_app::Engine::kAuthAuthenticated);

  testsupport::ScratchDir dir;
  std::ofstream(dir.file("root.pem"), std::ios::binary) << std::string(1000, 'R');
  std::ofstream(dir.file("client.crt"), std::ios::binary) << "CLIENT CERTIFICATE";
  HVTK4Toolbox toolbox;
  CEngineWrapper bridge(nullptr);
  const wxString root = toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("root.pem").c_str()));
  ASSERT_FALSE(root.empty());
  // The bin path comes from `BuildCertBinFile`, and the SSL configuration type is expected to land
  // in the "tr069_sslcfg" target.
  ASSERT_TRUE(bridge.Upgrade(std::string(root.utf8_str()), engine_app::UPGRADE_TR069_SSL_CONFIG));
  std::vector<simadapter::UpgradeExchange::File> files = upgrade.Files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].target, "tr069_sslcfg");
  const std::string rootBin = testsupport::ReadFile(dir.file("root.bin"));
  // The 1000-byte certificate grows to the fixed 4096-byte bin, and the adapter must receive those
  // bytes unchanged.
  ASSERT_EQ(rootBin.size(), 4096u);
  EXPECT_EQ(std::string(files[0].bytes.begin(), files[0].bytes.end()), rootBin);

  const wxString client = toolbox.BuildCertBinFile(wxString::FromUTF8(dir.file("client.crt").c_str()));
  ASSERT_TRUE(bridge.Upgrade(std::string(client.utf8_str()), engine_app::UPGRADE_TR069_CPE_CERT));
  // `Files()` accumulates across transfers, so the client certificate's transfer is the second
  // entry.
  files = upgrade.Files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].target, "tr069_sslcpecert");
  EXPECT_EQ(std::string(files[1].bytes.begin(), files[1].bytes.end()), testsupport::ReadFile(dir.file("client.bin")));
  // On failure, prints the first problem the monitor recorded.
  EXPECT_EQ(monitor.Refused(), 0u) << (monitor.Problems().empty() ? "" : monitor.Problems().front());
}

}  // namespace
}  // namespace enginetest
