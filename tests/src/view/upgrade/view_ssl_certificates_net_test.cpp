// The "SSL Certificates" window under a display against a simulated adapter through the running engine:
// each "Load" button's file dialog (answered through the dialog hook) picks a certificate, and the
// adapter receives its bin whole, the ACS root certificate on the TR-069 SSL configuration target and
// the client-side certificate on its own target, each transfer to the authenticated adapter alone.
// The window's screenshot is kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "CEngineWrapper.h"
#include "HVTK4SSLManagementWnd.h"
#include "StatusBarHelper.h"
#include "src/app_engine/src/interface/engine_net_fixture.h"
#include "support/netns.h"
#include "support/simadapter/sim_upgrade.h"
#include "support/simadapter/sim_wire_monitor.h"
#include "support/test_paths.h"
#include "support/wx_screenshot.h"
#include "upgrade_dialogs.h"
#include "utils.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const Mac kBoard = {0x02, 0x27, 0x0B, 0, 0, 0x01};
const Mac kOther = {0x02, 0x27, 0x0B, 0, 0, 0x02};
const char kPassword[] = "ssl-window-board-device-pw";

class RecordingStatusBar : public IStatusBarHelper {
 public:
  void SetStatusText(const wxString& text) override { texts.push_back(text); }
  void SetCustomStatusText(const wxString&) override {}
  void ConnectToDevice(TreeItem*) override {}
  void ConnectToDevice(const std::string&) override {}
  void DiscoveredDevice(const std::string&) override {}
  void MsgBoxFailed(const wxString& text) override { failures.push_back(text); }
  std::vector<wxString> texts, failures;
};

class ViewSslCertificatesNet : public EngineNetBase {};

TEST_F(ViewSslCertificatesNet, EachLoadSendsItsBinToItsOwnTarget) {
  MakeSegments("vsc", {{{kBoard, "Board", kPassword, simadapter::kChipWordK3, 33994, 1},
                        {kOther, "Other", "other-device-pw", simadapter::kChipWordK3, 33994, 1}}});
  simadapter::UpgradeExchange upgrade;
  simadapter::SimWireMonitor monitor(1);
  monitor.SetCheck([](const simadapter::Station& st, const simadapter::Request&) -> std::string {
    return st.mac == kBoard ? "" : "an upgrade request reached another station";
  });
  upgrade.Install(*segments_[0]->sim, monitor);
  StartEngine(nullptr);
  ASSERT_TRUE(sink_.WaitFor("connected", kBoard, 10s));
  ASSERT_TRUE(sink_.WaitFor("connected", kOther, 10s));
  uint8_t mac[6];
  ToArray(kBoard, mac);
  ASSERT_EQ(engine_->AuthenticateStation(mac, kPassword), engine_app::Engine::kAuthAuthenticated);

  testsupport::ScratchDir dir;
  const std::string pem(1000, 'R');
  std::ofstream(dir.file("root.pem"), std::ios::binary) << pem;
  std::ofstream(dir.file("client.crt"), std::ios::binary) << "CLIENT CERTIFICATE";
  CEngineWrapper bridge(nullptr);
  RecordingStatusBar status;
  upgradetest::ScriptedDialogs dialogs(wxID_OK);
  auto* window = new HVTK4SSLManagementWnd(nullptr, &bridge, &status);
  // The window goes however the test ends.
  struct Closer {
    wxWindow* w;
    ~Closer() {
      w->Destroy();
      wxTheApp->ProcessIdle();
    }
  } closer{window};
  window->Show();

  auto click = [window](long id) {
    auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, static_cast<int>(id));
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
  };

  dialogs.chosen = wxString::FromUTF8(dir.file("root.pem").c_str());
  click(HVTK4SSLManagementWnd::ID_BUTTON1);
  ASSERT_EQ(dialogs.shown.size(), 2u) << status.failures.size() << " failure boxes";
  EXPECT_EQ(dialogs.shown[0].kind, "file");
  EXPECT_EQ(dialogs.shown[1].message, "Certificate downloaded successfully");
  std::vector<simadapter::UpgradeExchange::File> files = upgrade.Files();
  ASSERT_EQ(files.size(), 1u) << status.failures.size() << " failure boxes";
  EXPECT_EQ(files[0].target, "tr069_sslcfg");
  const std::string rootBin = testsupport::ReadFile(dir.file("root.bin"));
  ASSERT_EQ(rootBin.size(), 4096u);
  EXPECT_EQ(rootBin.substr(16, 1000), pem);
  EXPECT_EQ(std::string(files[0].bytes.begin(), files[0].bytes.end()), rootBin);

  dialogs.chosen = wxString::FromUTF8(dir.file("client.crt").c_str());
  click(HVTK4SSLManagementWnd::ID_BUTTON5);
  ASSERT_EQ(dialogs.shown.size(), 4u) << status.failures.size() << " failure boxes";
  EXPECT_EQ(dialogs.shown[2].kind, "file");
  EXPECT_EQ(dialogs.shown[3].message, "Certificate downloaded successfully");
  files = upgrade.Files();
  ASSERT_EQ(files.size(), 2u) << status.failures.size() << " failure boxes";
  EXPECT_EQ(files[1].target, "tr069_sslcpecert");
  const std::string clientBin = testsupport::ReadFile(dir.file("client.bin"));
  EXPECT_EQ(clientBin.substr(16, 19), std::string("CLIENT CERTIFICATE\0", 19));
  EXPECT_EQ(std::string(files[1].bytes.begin(), files[1].bytes.end()), clientBin);
  EXPECT_TRUE(status.failures.empty());
  EXPECT_EQ(status.texts.size(), 2u);
  EXPECT_TRUE(window->IsEnabled());
  EXPECT_EQ(monitor.Refused(), 0u) << (monitor.Problems().empty() ? "" : monitor.Problems().front());

  // The window's own screenshot.
  const std::string artefacts = CORVANTA_ARTEFACT_DIR;
  fs::create_directories(artefacts);
  const std::string shot = artefacts + "/ssl_certificates_net.jpg";
  fs::remove(shot);
  window->Raise();
  // The window's own drawing (box titles and button texts), not one flat colour: taken again until the
  // loaded display server painted it.
  using testsupport::DarkPixels;
  const wxImage picture = testsupport::WaitForKeptFile(
      window, shot, [&](const wxString& into) { utils::Screenshot(window, into); },
      [&](const wxImage& p) { return DarkPixels(p) > 50; });
  ASSERT_TRUE(picture.IsOk()) << shot;
  EXPECT_EQ(picture.GetSize(), window->GetClientSize());
  EXPECT_GT(DarkPixels(picture), 50);
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
