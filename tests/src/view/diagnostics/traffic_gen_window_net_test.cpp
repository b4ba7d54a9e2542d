// "Traffic Generator" end to end: the window runs modally under the display in a private network
// namespace against two simulated adapters; Start logs in to the peer and back to read the counters
// before and after the test, starts the traffic on the local adapter, and shows the throughput. The
// wait for the test goes through the window's seam, which sets the counters the adapters report after
// it. Every request is recorded by the station it reached.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "IEngineWrapper.h"
#include "TrafficGenWnd.h"
#include "interface/StaActions.h"
#include "interface/StaInfo.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/netns_wx_main.h"

namespace enginetest {
namespace {

using settingstest::Click;
using settingstest::RunModal;
using settingstest::Type;

constexpr uint16_t kLoopback = simadapter::SimStationServices::kLoopback;
const Mac kNewcomer = {0x02, 0x16, 0x0D, 0, 0, 0x09};

std::string MacText(const Mac& m) {
  char t[18];
  std::snprintf(t, sizeof t, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return t;
}
Bytes Le16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

class TrafficGenNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    servicesPtr->Configure(kK7, [](simadapter::SimStationState& s) {
      simadapter::SimNewStation n;
      n.mac = kNewcomer;
      s.new_stations = {n};
    });
    // The local adapter sees the peer from the network statistics and the newcomer as newly seen.
    ASSERT_TRUE(settingstest::WaitFor([&] {
      engine_app::StaInfo info;
      engine_app::StaActions* a = engine_app::Engine::Current()->GetAuthStationHandler();
      if (!a || a->GetStationInfo(info) != 1) return false;
      std::vector<engine_app::StaInfo::tS_VisibleStation> v;
      info.GetVisibleStations(v);
      bool peer = false, newcomer = false;
      for (const auto& s : v) {
        peer |= s.mac == MacText(kK3) && s.source == 2;
        newcomer |= s.mac == MacText(kNewcomer) && s.source == 1;
      }
      return peer && newcomer;
    })) << "the engine never saw both stations";
  }
  void TearDown() override {
    TrafficGenWnd::SetTestWaitForTesting(nullptr);
    ViewFrameCustomNet::TearDown();
  }
  void Counters(const Mac& m, uint32_t c1, uint32_t c3) {
    servicesPtr->Configure(m, [&](simadapter::SimStationState& s) {
      s.traffic_counters[1] = c1;
      s.traffic_counters[3] = c3;
    });
  }
  size_t Seen(const Mac& m, uint16_t type) {
    size_t n = 0;
    for (const simadapter::Seen& s : Sim().Log()) n += s.station == m && s.type == type && !s.repeat;
    return n;
  }
  std::string Authenticated() {
    std::string mac;
    env->GetEngineWrapper()->GetAuthDevice(mac);
    return mac;
  }
  template <class T>
  static T* Find(wxWindow& w, long id) {
    return dynamic_cast<T*>(w.FindWindow(id));
  }
  static wxString Label(wxWindow& w, long id) { return Find<wxStaticText>(w, id)->GetLabel(); }
  // The start request the local adapter expects: duration, length, peer, gap ms, direction, gap us.
  static Bytes StartBytes(uint16_t ms, uint16_t length, uint16_t gapMs, uint8_t dir, uint16_t gapUs) {
    Bytes b = Le16(ms);
    for (uint8_t x : Le16(length)) b.push_back(x);
    b.insert(b.end(), kK3.begin(), kK3.end());
    for (uint8_t x : Le16(gapMs)) b.push_back(x);
    b.push_back(dir);
    for (uint8_t x : Le16(gapUs)) b.push_back(x);
    return b;
  }

  settingstest::ScriptedDialogs dialogs;
};

wxWindow* Find(wxWindow& w, long id) { return w.FindWindow(id); }

const char kHint[] = "Maximum speed allowed for 1518 byte packets is 210 Mbps unidir, 350 Mbps bidir";

TEST_F(TrafficGenNet, MaxSpeedTestThroughThePeerAndBack) {
  Counters(kK3, 0xFFFFFFFFu - 9999, 0);  // wraps during the test
  Counters(kK7, 0, 0);
  std::vector<int> waits;
  TrafficGenWnd::SetTestWaitForTesting([&, this](int ms) {
    waits.push_back(ms);
    // 50,000 packets reached the peer meanwhile.
    Counters(kK3, 40000, 0);
  });
  TrafficGenWnd window(frame);
  RunModal(window, [&] {
    auto* peers = Find<wxComboBox>(window, TrafficGenWnd::ID_COMBOBOX_PEER_NODES);
    ASSERT_NE(peers, nullptr);
    EXPECT_TRUE(peers->IsEnabled());
    EXPECT_TRUE(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_START)->IsEnabled());
    EXPECT_TRUE(Find<wxCheckBox>(window, TrafficGenWnd::ID_CHECKBOX_MAX_SPEED)->GetValue());
    EXPECT_FALSE(Find<wxTextCtrl>(window, TrafficGenWnd::ID_TEXTCTRL_NUM_PKTS_PER_SEC)->IsEnabled());
    EXPECT_EQ(peers->FindString(MacText(kNewcomer)), wxNOT_FOUND);
    ASSERT_NE(peers->FindString(MacText(kK3)), wxNOT_FOUND);
    EXPECT_EQ(peers->GetSelection(), 0);
    peers->SetStringSelection(MacText(kK3));
    Click(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_START));
    EXPECT_EQ(Label(window, TrafficGenWnd::ID_STATICTEXT_RESULT),
              "Estimated throughput from " + MacText(kK7) + " to " + MacText(kK3) + " is 200 Mbps");
    EXPECT_EQ(Label(window, TrafficGenWnd::ID_STATICTEXT_MESSAGE), kHint);
    settingstest::KeepScreenshot(&window, "traffic_generator_result");
    Click(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_CANCEL));
  });
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_EQ(waits, std::vector<int>{6000});
  EXPECT_EQ(servicesPtr->State(kK7).traffic_starts, std::vector<Bytes>{StartBytes(3000, 1500, 0, 0, 25)});
  EXPECT_TRUE(servicesPtr->State(kK3).traffic_starts.empty());
  // Counter queries: two to each adapter, the start to the local one only.
  EXPECT_EQ(Seen(kK3, kLoopback), 2u);
  EXPECT_EQ(Seen(kK7, kLoopback), 3u);
  EXPECT_EQ(Seen(kNewcomer, kLoopback), 0u);
  EXPECT_EQ(Authenticated(), MacText(kK7));
}

TEST_F(TrafficGenNet, PacketRateCappedBidirResultLeftEmpty) {
  Counters(kK3, 100, 0);
  Counters(kK7, 0, 7);
  TrafficGenWnd::SetTestWaitForTesting([&, this](int) {
    Counters(kK3, 25100, 0);
    Counters(kK7, 0, 25007);
  });
  TrafficGenWnd window(frame);
  RunModal(window, [&] {
    Find<wxComboBox>(window, TrafficGenWnd::ID_COMBOBOX_PEER_NODES)->SetStringSelection(MacText(kK3));
    auto* max = Find<wxCheckBox>(window, TrafficGenWnd::ID_CHECKBOX_MAX_SPEED);
    max->SetValue(false);
    wxCommandEvent e(wxEVT_CHECKBOX, max->GetId());
    e.SetEventObject(max);
    max->ProcessWindowEvent(e);
    auto* pps = Find<wxTextCtrl>(window, TrafficGenWnd::ID_TEXTCTRL_NUM_PKTS_PER_SEC);
    EXPECT_TRUE(pps->IsEnabled());
    Type(pps, "150");
    Find<wxRadioBox>(window, TrafficGenWnd::ID_RADIOBOX_DIR)->SetSelection(1);
    Click(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_START));
    EXPECT_EQ(pps->GetValue(), "100");
    EXPECT_EQ(Label(window, TrafficGenWnd::ID_STATICTEXT_RESULT), "");
    EXPECT_EQ(Label(window, TrafficGenWnd::ID_STATICTEXT_MESSAGE), kHint);
    // 61 s: the engine refuses to start; nothing reaches the adapter's generator.
    Type(Find<wxTextCtrl>(window, TrafficGenWnd::ID_TEXTCTRL_TEST_DURATION), "61");
    Click(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_START));
    // A wrong duration ends the attempt before any login.
    Type(Find<wxTextCtrl>(window, TrafficGenWnd::ID_TEXTCTRL_TEST_DURATION), "0");
    Click(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_START));
    Click(Find<wxButton>(window, TrafficGenWnd::ID_BUTTON_CANCEL));
  });
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"Maximum value for packets per second is 100",
                                                        "Cannot Start Traffic Generator",
                                                        "Test duration value has a wrong format"}));
  EXPECT_EQ(servicesPtr->State(kK7).traffic_starts, std::vector<Bytes>{StartBytes(3000, 1500, 10, 1, 0)});
  EXPECT_EQ(Seen(kK3, kLoopback), 3u);  // before and after the test, before the refused start
  EXPECT_EQ(Authenticated(), MacText(kK7));
}

// Without a running engine no adapter is authenticated: no peer list and no Start.
TEST(TrafficGenWithoutEngine, NothingToStart) {
  testsupport::ScratchDir dir;
  SettingsStore::SetPathsForTesting(dir.file("user/Corvanta.conf"), dir.file("etc/Corvanta.conf"));
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  settingstest::ScriptedDialogs dialogs;
  {
    TrafficGenWnd window(nullptr);
    EXPECT_FALSE(Find(window, TrafficGenWnd::ID_BUTTON_START)->IsEnabled());
    EXPECT_FALSE(Find(window, TrafficGenWnd::ID_COMBOBOX_PEER_NODES)->IsEnabled());
    EXPECT_EQ(dynamic_cast<wxComboBox*>(Find(window, TrafficGenWnd::ID_COMBOBOX_PEER_NODES))->GetCount(), 0u);
  }
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);
  SettingsStore::SetPathsForTesting("", "");
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
