// The "QoS Settings" window on K3 and K7 image files, opened as the main frame opens it (helper,
// UpdateView, ShowModal) and driven from inside its loop: its four pages, the forced constant rule
// (138 = 0x0201 and 0x000F), the matching order (97 = 04 03 02 01 00), the quota sums, quotas beyond
// a byte, a refused OK writing nothing (also after a Cancel, and after the added rule was deleted
// again), Cancel and the close box leaving the container untouched.
// Screenshots of the four pages kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "IMyCustomHelper.h"
#include "QosCustomWnd.h"
#include "core/transactions/QoSCommand.h"
#include "../settings/param_window_driver.h"
#include "../settings/settings_test_support.h"
#include "qos_test_support.h"

namespace {

using qostest::EngineCodec;
using engine_app::QoSCommand;
using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;
using R = engine_app::TClassifierRuleSet;
using settingstest::Click;
using settingstest::KeepScreenshot;
using settingstest::RunModal;
using settingstest::Type;

void Pick(wxRadioBox* box, int item) {
  box->SetSelection(item);
  wxCommandEvent click(wxEVT_RADIOBOX, box->GetId());
  click.SetInt(item);
  click.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(click);
}

struct QoSFile {
  CustomParamContainer container;
  QoSCustomHelper helper;
  QoSFile(t_flash_type kind, uint32_t revision) {
    EXPECT_TRUE(settingstest::LoadInto(container, helper, kind, revision));
    // Rule blocks as an adapter's erased flash.
    for (t_param p : {connectionmgr_connection_data, connectionmgr_connection_data_user,
                      connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer_1,
                      connectionmgr_connection_data_manufacturer_2}) {
      std::vector<uint8_t> v;
      if (container.GetParamValue(p, v)) container.SetParamValue(p, std::vector<uint8_t>(v.size(), 0xFF));
    }
  }
  template <typename T>
  T Get(t_param p) {
    T v{};
    container.GetParamValue(p, v);
    return v;
  }
  std::vector<uint8_t> Bytes(t_param p) {
    std::vector<uint8_t> v;
    container.GetParamValue(p, v);
    return v;
  }
};

TEST(QoSSettingsWindow, PagesForcedRuleMatchingOrderAndQuotas) {
  QoSFile file(FLASH_TYPE_K3_PARAMCONFIG, 33843);
  ASSERT_TRUE(file.container.SetParamValue(classifier_forced_const_priority_rule, uint16_t{0x0201}));
  ASSERT_TRUE(file.container.SetParamValue(classifier_rules_matching_order, std::vector<uint8_t>{4, 3, 2, 1, 0}));
  for (t_param p : {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                    classifier_rules_ip_dst_src_addr, classifier_rules_udp_tcp_port})
    file.container.SetParamValue(p, uint8_t{9});
  QosCustomWnd wnd(nullptr, &file.helper, -1, EngineCodec());
  EXPECT_EQ(wnd.GetTitle(), "QoS Settings");
  file.helper.UpdateView();
  settingstest::ScriptedDialogs dialogs;
  bool closed = false;
  RunModal(wnd, [&] {
    wxNotebook* book = wnd.GetNotebook();
    ASSERT_EQ(book->GetPageCount(), 4u);
    const char* labels[] = {"Rules", "Rule Level", "Set Forced Constant QoS Rule", "Matching Order"};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(book->GetPageText(i), labels[i]);
      book->SetSelection(i);
      KeepScreenshot(&wnd, "qos_settings_page_" + std::to_string(i + 1));
    }
    book->SetSelection(0);
    EXPECT_TRUE(wnd.GetLevelChoice()->IsEnabled());  // 327/312 split manufacturer block
    EXPECT_EQ(wnd.GetQuota(0)->GetValue(), "9");
    EXPECT_EQ(wnd.GetMii()->GetStringSelection(), "MII 1");
    EXPECT_EQ(wnd.GetPriority()->GetSelection(), 2);
    EXPECT_TRUE(wnd.GetPriority()->IsEnabled());
    const char* order[] = {"PORT", "IP ADDRESS", "IP TOS, PROT, CLASS, FLOW", "VLAN", "MAC ADDRESS"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(wnd.GetOrder(i)->GetStringSelection(), order[i]) << i;
    // Disabled, then MII 0 enables Priority again; Disabled again for the save.
    Pick(wnd.GetMii(), 3);
    EXPECT_FALSE(wnd.GetPriority()->IsEnabled());
    Pick(wnd.GetMii(), 0);
    EXPECT_TRUE(wnd.GetPriority()->IsEnabled());
    Pick(wnd.GetMii(), 3);
    // The same level in two rows is saved as chosen.
    wnd.GetOrder(0)->SetSelection(1);
    wnd.GetOrder(1)->SetSelection(1);
    // A rule row, then quotas one short of 52: refused.
    wxGrid* grid = wnd.GetGrid();
    grid->AppendRows(1);
    grid->SetCellValue(0, 0, "2");
    grid->SetCellValue(0, 1, "VLAN ID");
    grid->SetCellValue(0, 2, "4095");
    for (int i = 0; i < 5; ++i) Type(wnd.GetQuota(i), i == 0 ? "20" : i == 4 ? "7" : "8");
    Click(wnd.GetOkButton());
    EXPECT_TRUE(wnd.IsShown());
    // 20, 8, 8, 8, 8: accepted.
    Type(wnd.GetQuota(4), "8");
    Click(wnd.GetOkButton());
    closed = !wnd.IsShown();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{"The number of rules for all levels must be 52"}));
  EXPECT_EQ(file.Get<uint16_t>(classifier_forced_const_priority_rule), 0x000F);
  EXPECT_EQ(file.Bytes(classifier_rules_matching_order), (std::vector<uint8_t>{1, 1, 2, 1, 0}));
  EXPECT_EQ(file.Get<uint8_t>(classifier_rules_src_dst_mac), 20);
  EXPECT_EQ(file.Get<uint8_t>(classifier_rules_udp_tcp_port), 8);
  std::vector<TQoSRule> rules;
  engine_app::tS_QoSConnectionDataParamInfo info;
  ASSERT_TRUE(qos_rules::QoSBlockParams::Selection(&file.container, 0, info));
  ASSERT_TRUE(QoSCommand().DeserializeQoS(file.Bytes(connectionmgr_connection_data_user), info, rules));
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].GetPriority(), 2);
}

// A refused OK writes nothing: every page is checked before any is written. The sequence a user
// runs into: a rule added, OK refused for the quota sum, Cancel; then in a new window a rule added, OK
// refused, a quota of 300 (it would read as 44 and make the sum) refused with the window left open,
// the added rule deleted again and OK with good quotas: the image holds no rule the window did not
// show at its last OK.
TEST(QoSSettingsWindow, ARefusedOkWritesNothing) {
  QoSFile file(FLASH_TYPE_K3_PARAMCONFIG, 33843);
  const t_param quotaParams[] = {classifier_rules_src_dst_mac, classifier_rules_vlan, classifier_rules_ip_tos_prot,
                                 classifier_rules_ip_dst_src_addr, classifier_rules_udp_tcp_port};
  const uint8_t quotas[] = {20, 8, 8, 8, 8};
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(file.container.SetParamValue(quotaParams[i], quotas[i]));
  const std::vector<uint8_t> erased = file.Bytes(connectionmgr_connection_data_user);
  const int modified = file.container.GetNumParamsModified();
  auto addRule = [](QosCustomWnd& wnd) {
    wxGrid* grid = wnd.GetGrid();
    grid->AppendRows(1);
    const int row = grid->GetNumberRows() - 1;
    grid->SetCellValue(row, 0, "1");
    grid->SetCellValue(row, 1, "VLAN ID");
    grid->SetCellValue(row, 2, "5");
  };
  auto typeQuotas = [](QosCustomWnd& wnd, std::vector<const char*> texts) {
    for (int i = 0; i < 5; ++i) Type(wnd.GetQuota(i), texts[i]);
  };
  const std::string sumMessage = "The number of rules for all levels must be 52";
  {
    settingstest::ScriptedDialogs dialogs;
    QosCustomWnd wnd(nullptr, &file.helper, -1, EngineCodec());
    file.helper.UpdateView();
    RunModal(wnd, [&] {
      addRule(wnd);
      typeQuotas(wnd, {"20", "8", "8", "8", "7"});
      Click(wnd.GetOkButton());
      EXPECT_TRUE(wnd.IsShown());
      EXPECT_EQ(file.Bytes(connectionmgr_connection_data_user), erased) << "refused, yet the rule block was written";
      Click(wnd.GetCancelButton());
    });
    EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{sumMessage}));
  }
  EXPECT_EQ(file.Bytes(connectionmgr_connection_data_user), erased) << "Cancel kept the cancelled rule";
  EXPECT_EQ(file.container.GetNumParamsModified(), modified);

  settingstest::ScriptedDialogs dialogs;
  QosCustomWnd wnd(nullptr, &file.helper, -1, EngineCodec());
  file.helper.UpdateView();
  bool closed = false;
  RunModal(wnd, [&] {
    addRule(wnd);
    typeQuotas(wnd, {"20", "8", "8", "8", "7"});
    Click(wnd.GetOkButton());
    EXPECT_TRUE(wnd.IsShown());
    typeQuotas(wnd, {"300", "2", "2", "2", "2"});
    Click(wnd.GetOkButton());
    EXPECT_TRUE(wnd.IsShown()) << "a quota of 300 was taken";
    EXPECT_EQ(file.Get<uint8_t>(classifier_rules_src_dst_mac), 20);
    // The added rule deleted again (its CAP cell selected, "Delete"), then good quotas.
    wnd.GetGrid()->SelectBlock(0, 0, 0, 0);
    Click(dynamic_cast<wxButton*>(wnd.FindWindow(QosCustomWnd::ID_BUTTON12)));
    EXPECT_EQ(wnd.GetGrid()->GetNumberRows(), 0);
    typeQuotas(wnd, {"20", "8", "8", "8", "8"});
    Click(wnd.GetOkButton());
    closed = !wnd.IsShown();
    if (!closed) Click(wnd.GetCancelButton());
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(dialogs.Boxes(), (std::vector<std::string>{sumMessage, sumMessage}));
  EXPECT_EQ(file.Bytes(connectionmgr_connection_data_user), erased) << "the image keeps a rule the window deleted";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(file.Get<uint8_t>(quotaParams[i]), quotas[i]) << i;
}

TEST(QoSSettingsWindow, QuotaSumsOfK7RevisionsAndCancelLeavesTheContainer) {
  const struct {
    uint32_t revision;
    const char* last;  // the fifth quota that makes the sum the maximum
  } cases[] = {{11478, "12"}, {11483, "8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    QoSFile file(FLASH_TYPE_K7_PARAMCONFIG, c.revision);
    ASSERT_TRUE(file.container.SetParamValue(classifier_forced_const_priority_rule, uint16_t{0x000F}));
    const int modified = file.container.GetNumParamsModified();
    const std::vector<uint8_t> before = file.Bytes(connectionmgr_connection_data_user);
    for (bool closeBox : {false, true}) {
      QosCustomWnd wnd(nullptr, &file.helper, -1, EngineCodec());
      file.helper.UpdateView();
      RunModal(wnd, [&] {
        EXPECT_EQ(wnd.GetMii()->GetStringSelection(), "Disabled");
        EXPECT_FALSE(wnd.GetPriority()->IsEnabled());
        for (int i = 0; i < 5; ++i) Type(wnd.GetQuota(i), i == 4 ? c.last : "7");
        Pick(wnd.GetMii(), 1);
        if (closeBox)
          settingstest::CloseBox(&wnd);
        else
          Click(wnd.GetCancelButton());
      });
      EXPECT_EQ(file.container.GetNumParamsModified(), modified);
      EXPECT_EQ(file.Get<uint16_t>(classifier_forced_const_priority_rule), 0x000F);
      EXPECT_EQ(file.Bytes(connectionmgr_connection_data_user), before);
    }
    // Through OK: the sum of this revision is accepted.
    settingstest::ScriptedDialogs dialogs;
    QosCustomWnd wnd(nullptr, &file.helper, -1, EngineCodec());
    file.helper.UpdateView();
    RunModal(wnd, [&] {
      for (int i = 0; i < 5; ++i) Type(wnd.GetQuota(i), i == 4 ? c.last : "7");
      Pick(wnd.GetMii(), 2);
      wnd.GetPriority()->SetSelection(3);
      Click(wnd.GetOkButton());
    });
    EXPECT_TRUE(dialogs.Boxes().empty());
    EXPECT_EQ(file.Get<uint16_t>(classifier_forced_const_priority_rule), 0x0302);
  }
}

}  // namespace
