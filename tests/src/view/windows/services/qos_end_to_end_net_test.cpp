// The "QoS Settings" window end to end: the main frame against simulated K7 (revision 14017) and K3
// (33843, 33832 and 32596) adapters in a private network namespace, through the running engine. The
// adapters' rule blocks start as erased flash (all 0xFF) and the engine's own block decoder stays
// installed, so the frame's save checks the rules entered. The frame loads the adapter's parameters,
// the window opens from the frame's menu, rules are added through the Add dialog, "OK", "Save to
// Adaptor" writes them into the simulated flash, the engine's DeserializeQoS reads the stored blocks
// back as the rules entered, and the window opened again shows them. Screenshots kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include "src/view/main/frame_custom_net_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "QoSAddSingleRuleWnd.h"
#include "QosCustomWnd.h"
#include "interface/StaActions.h"
#include "src/app_engine/src/core/transactions/txn_test_support.h"
#include "support/netns_wx_main.h"
#include "../settings/param_window_driver.h"
#include "support/wx_wait.h"

namespace enginetest {
namespace {

using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;
using R = engine_app::TClassifierRuleSet;
using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::Type;

const t_param kBlocks[] = {connectionmgr_connection_data, connectionmgr_connection_data_user,
                           connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer_1,
                           connectionmgr_connection_data_manufacturer_2};

// Runs `step` on the first modal window of type T once it runs its loop (polled from the GUI loop).
template <typename T>
void WhenOpen(std::function<void(T*)> step) {
  auto* poll = new wxTimer;
  auto started = std::chrono::steady_clock::now();
  poll->Bind(wxEVT_TIMER, [poll, step, started](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* window = dynamic_cast<T*>(w))
        if (window->IsModal()) {
          poll->Stop();
          step(window);
          poll->CallAfter([poll] { delete poll; });
          return;
        }
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(60)) {
      ADD_FAILURE() << "the window did not open";
      poll->Stop();
    }
  });
  poll->Start(20);
}

void ChooseIn(wxComboBox* box, int item) {
  box->SetSelection(item);
  wxCommandEvent picked(wxEVT_COMBOBOX, box->GetId());
  picked.SetInt(item);
  picked.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(picked);
}

struct Entered {
  int cap;
  const char* type;
  const char* text;
  int list;  // -1: as the type sets it
};

// In the open QoS window: each rule through the Add dialog.
void AddRules(QosCustomWnd* wnd, const std::vector<Entered>& rules) {
  for (const Entered& e : rules) {
    WhenOpen<QoSAddSingleRuleWnd>([e](QoSAddSingleRuleWnd* dialog) {
      ChooseIn(dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(QoSAddSingleRuleWnd::ID_COMBOBOX1, dialog)), e.cap);
      auto* types = dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(QoSAddSingleRuleWnd::ID_COMBOBOX2, dialog));
      const int at = types->FindString(e.type, true);
      ASSERT_NE(at, wxNOT_FOUND) << e.type;
      ChooseIn(types, at);
      if (e.list >= 0)
        ChooseIn(dynamic_cast<wxComboBox*>(wxWindow::FindWindowById(QoSAddSingleRuleWnd::ID_COMBOBOX3, dialog)), e.list);
      dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(QoSAddSingleRuleWnd::ID_TEXTCTRL1, dialog))->ChangeValue(e.text);
      Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(QoSAddSingleRuleWnd::ID_BUTTON1, dialog)));
    });
    testsupport::ModalBound bound("the Add QoS Rule dialog");
    Click(dynamic_cast<wxButton*>(wxWindow::FindWindowById(QosCustomWnd::ID_BUTTON11, wnd)));
  }
}

void SelectLevel(QosCustomWnd* wnd, int level) {
  wxChoice* choice = wnd->GetLevelChoice();
  choice->SetSelection(level);
  wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
  e.SetInt(level);
  choice->GetEventHandler()->ProcessEvent(e);
}

std::vector<std::string> Row(QosCustomWnd* wnd, int r) {
  wxGrid* g = wnd->GetGrid();
  return {g->GetCellValue(r, 0).ToStdString(), g->GetCellValue(r, 1).ToStdString(), g->GetCellValue(r, 2).ToStdString()};
}

class QoSEndToEnd : public ViewFrameCustomNet {
 protected:
  std::vector<StationSpec> Stations() const override {
    return {{kK7, "Desk", AuthHelper::kFixedDefaultPassword, kChipWordK7C, 14017, 0, 2},
            {kK3, "Attic", AuthHelper::kFixedDefaultPassword, simadapter::kChipWordK3, K3Revision(), 3, 2}};
  }
  virtual uint32_t K3Revision() const { return 33843; }
  void SetUp() override {
    ViewFrameCustomNet::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The engine's own decoder, not the rig's stand-in that reads every block as empty.
    qos_utils::SetRuleBlockDecoder(&engine_app::DecodeQoSRuleTypes);
  }
  void TearDown() override {
    qos_utils::SetRuleBlockDecoder(nullptr);
    ViewFrameCustomNet::TearDown();
  }
  // Erases the adapter's rule blocks (all 0xFF) before the frame loads them.
  void EraseBlocks(const Mac& mac, t_param_channel channel, uint32_t revision) {
    for (t_param p : kBlocks) {
      t_ParamDescriptorAttributes d;
      if (ParamDescriptorLibGetParamAttribs(channel, p, revision, d)) {
        ASSERT_TRUE(devices_.PresetFill(mac, d.flashIndex, 0xFF));
      }
    }
  }
  void LoadFrom(const Mac& mac) {
    if (mac != kK7) {
      ASSERT_EQ(login->ConnectToDevice(Text(mac)), 1);
      ASSERT_TRUE(WaitFor([&] { return Selected() == Text(mac); }, 15s));
    }
    Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
    ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(mac));
  }
  // The rules the adapter's flash holds for the block of `info`, decoded by the engine.
  std::vector<TQoSRule> Stored(const Mac& mac, const engine_app::tS_QoSConnectionDataParamInfo& info) {
    Bytes raw;
    std::vector<uint8_t> block;
    for (t_param p : info.split ? std::vector<t_param>{info.first, info.second} : std::vector<t_param>{info.first}) {
      EXPECT_TRUE(devices_.Stored(mac, txntest::DescriptorOf(info.channel, p, info.svnRevision).flashIndex, &raw));
      block.insert(block.end(), raw.begin(), raw.end());
    }
    std::vector<TQoSRule> rules;
    EXPECT_EQ(engine_app::Engine::Current()->GetAuthStationHandler()->DeserializeQoS(block, info, rules), 1);
    return rules;
  }
  // The window opened from the frame's menu; `steps` run inside its loop.
  void OpenQoS(std::function<void(QosCustomWnd*)> steps) {
    bool ran = false;
    WhenOpen<QosCustomWnd>([&](QosCustomWnd* wnd) {
      steps(wnd);
      ran = true;
      if (wnd->IsModal()) Click(wnd->GetCancelButton());
    });
    {
      testsupport::ModalBound bound("the QoS Settings window");
      Menu(viewFrame::ID_MENUITEM_QOSCUSTOM);
    }
    EXPECT_TRUE(ran);
  }
  static engine_app::tS_QoSConnectionDataParamInfo Info(t_param_channel channel, uint32_t revision, t_param first,
                                                        t_param second = connectionmgr_connection_data) {
    engine_app::tS_QoSConnectionDataParamInfo info;
    info.channel = channel;
    info.svnRevision = revision;
    info.first = first;
    info.second = second;
    info.split = second != connectionmgr_connection_data;
    return info;
  }
  Boxes boxes;
};

TEST_F(QoSEndToEnd, K7AdapterRulesSavedToTheAdapterAndShownAgain) {
  EraseBlocks(kK7, PARAM_CHANNEL_K7, 14017);
  LoadFrom(kK7);
  OpenQoS([&](QosCustomWnd* wnd) {
    EXPECT_EQ(wnd->GetGrid()->GetNumberRows(), 0);
    AddRules(wnd, {{2, "VLAN ID", "4095", -1}, {1, "DSCP IPv4", "46:0x3c", -1}, {3, "MCAST IGMP/MLD", "", -1},
                   {0, "IPv4 Protocol", "", 1}});
    ASSERT_EQ(wnd->GetGrid()->GetNumberRows(), 4);
    for (int i = 0; i < 5; ++i) Type(wnd->GetQuota(i), i == 4 ? "4" : "8");  // 36
    KeepScreenshot(wnd, "e2e_qos_k7_adapter_added");
    Click(wnd->GetOkButton());
    EXPECT_FALSE(wnd->IsShown());
  });
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  const std::vector<TQoSRule> stored = Stored(kK7, Info(PARAM_CHANNEL_K7, 14017, connectionmgr_connection_data_user));
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(qos_rules::RuleToRow(stored[0]).value, "4095");
  EXPECT_EQ(qos_rules::RuleToRow(stored[1]).value, "46:0x3c");
  EXPECT_EQ(qos_rules::RuleToRow(stored[2]).type, "MCAST IGMP/MLD");
  EXPECT_EQ(qos_rules::RuleToRow(stored[3]).value, "UDP");
  EXPECT_EQ(stored[0].GetPriority(), 2);
  // The manufacturer block stays erased: no rule.
  EXPECT_TRUE(Stored(kK7, Info(PARAM_CHANNEL_K7, 14017, connectionmgr_connection_data_manufacturer)).empty());

  // Read back from the adapter; the window shows the rules it holds.
  LoadFrom(kK7);
  OpenQoS([&](QosCustomWnd* wnd) {
    ASSERT_EQ(wnd->GetGrid()->GetNumberRows(), 4);
    EXPECT_EQ(Row(wnd, 0), (std::vector<std::string>{"2", "VLAN ID", "4095"}));
    EXPECT_EQ(Row(wnd, 1), (std::vector<std::string>{"1", "DSCP IPv4", "46:0x3c"}));
    EXPECT_EQ(Row(wnd, 3), (std::vector<std::string>{"0", "IPv4 Protocol", "UDP"}));
    EXPECT_EQ(wnd->GetQuota(4)->GetValue(), "4");
    KeepScreenshot(wnd, "e2e_qos_k7_adapter_reopened");
  });
}

TEST_F(QoSEndToEnd, K3AdapterManufacturerBlockSplitOverTwoParameters) {
  EraseBlocks(kK3, PARAM_CHANNEL_K3, 33843);
  LoadFrom(kK3);
  OpenQoS([&](QosCustomWnd* wnd) {
    EXPECT_TRUE(wnd->GetLevelChoice()->IsEnabled());
    SelectLevel(wnd, 1);
    AddRules(wnd, {{1, "Eth Dest Address", "00:11:22:33:44:55", -1}, {2, "IPv6 Source Address",
                   "fe80:0000:0000:0000:0202:b3ff:fe1e:8329", -1}});
    ASSERT_EQ(wnd->GetGrid()->GetNumberRows(), 2);
    for (int i = 0; i < 5; ++i) Type(wnd->GetQuota(i), i == 0 ? "20" : "8");  // 52
    KeepScreenshot(wnd, "e2e_qos_k3_adapter_manufacturer");
    Click(wnd->GetOkButton());
    EXPECT_FALSE(wnd->IsShown());
  });
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  const std::vector<TQoSRule> stored =
      Stored(kK3, Info(PARAM_CHANNEL_K3, 33843, connectionmgr_connection_data_manufacturer_1,
                       connectionmgr_connection_data_manufacturer_2));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(qos_rules::RuleToRow(stored[0]).value, "00:11:22:33:44:55");
  EXPECT_EQ(qos_rules::RuleToRow(stored[1]).value, "fe80:0000:0000:0000:0202:b3ff:fe1e:8329");
  EXPECT_TRUE(Stored(kK3, Info(PARAM_CHANNEL_K3, 33843, connectionmgr_connection_data_user)).empty());

  LoadFrom(kK3);
  OpenQoS([&](QosCustomWnd* wnd) {
    EXPECT_EQ(wnd->GetGrid()->GetNumberRows(), 0);  // the user block
    SelectLevel(wnd, 1);
    ASSERT_EQ(wnd->GetGrid()->GetNumberRows(), 2);
    EXPECT_EQ(Row(wnd, 0), (std::vector<std::string>{"1", "Eth Dest Address", "00:11:22:33:44:55"}));
    KeepScreenshot(wnd, "e2e_qos_k3_adapter_reopened");
  });
}

class QoSEndToEndOldK3 : public QoSEndToEnd {
 protected:
  uint32_t K3Revision() const override { return 32596; }
};

TEST_F(QoSEndToEndOldK3, OnlyRuleBlock65) {
  EraseBlocks(kK3, PARAM_CHANNEL_K3, 32596);
  LoadFrom(kK3);
  OpenQoS([&](QosCustomWnd* wnd) {
    EXPECT_FALSE(wnd->GetLevelChoice()->IsEnabled());
    AddRules(wnd, {{0, "TCP Dest Port", "12.9", -1}});
    for (int i = 0; i < 5; ++i) Type(wnd->GetQuota(i), i == 0 ? "20" : "8");
    Click(wnd->GetOkButton());
    EXPECT_FALSE(wnd->IsShown());
  });
  Menu(viewFrame::ID_MENUITEM_SAVETOADAPTOR);
  EXPECT_TRUE(boxes.messages.empty()) << boxes.messages.front();
  const std::vector<TQoSRule> stored = Stored(kK3, Info(PARAM_CHANNEL_K3, 32596, connectionmgr_connection_data));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(qos_rules::RuleToRow(stored[0]).value, "12");
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
