// The Add QoS rule dialog and the QoS rule grid on a display. The dialog is driven inside its modal
// loop: type lists of K7 (23 names) and K3 (26), the value controls per type, rules created and
// refusals with their messages and captions, a failed "OK" then "Cancel" creating nothing. The grid
// page sits in a host window over fixture images K3 32596 (block 65 only), 33832 (247 and 248),
// 33843 (248, and 327/312 split 900/400), K7 14017, 11478 and 11483: rows as the blocks hold them,
// the level choice, the blocks written per level, each refusal with its text, the quota sums 52, 40
// and 36, double-click choices, Delete by CAP cells only, rules added through the dialog. Screenshots
// of the painted windows are kept.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "IMyCustomHelper.h"
#include "QoSAddSingleRuleWnd.h"
#include "QoSGrid.h"
#include "QoSRuleLevelTab.h"
#include "QoSRuleRules.h"
#include "core/transactions/QoSCommand.h"
#include "support/wx_test_support.h"
#include "utils.h"
#include "../../custom/custom_container_support.h"
#include "../fixture_image_support.h"
#include "../window_test_support.h"
#include "qos_test_support.h"

namespace {

using qostest::EngineCodec;
using engine_app::QoSCommand;
using engine_app::TClassifierRuleSet;
using engine_app::TQoSRule;
using R = engine_app::TClassifierRuleSet;
using qostest::Dscp;
using windowtest::Find;
using windowtest::Painted;
using windowtest::Press;
using windowtest::RunModal;
using windowtest::RunUntil;
using windowtest::Shot;

// A choice in a drop-down list, as the toolkit reports it.
void Choose(wxWindow* window, long id, int item) {
  // Choose sends the selection in two steps. SetSelection moves the visible item but raises no
  // event, so the handler the window bound to the box runs only through the wxEVT_COMBOBOX event
  // built here, which carries the item both as its int and through the box as its event object.
  wxComboBox* box = Find<wxComboBox>(window, id);
  ASSERT_NE(box, nullptr);
  box->SetSelection(item);
  wxCommandEvent picked(wxEVT_COMBOBOX, static_cast<int>(id));
  picked.SetInt(item);
  picked.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(picked);
}

void ChooseType(wxWindow* dialog, const std::string& name) {
  wxComboBox* types = Find<wxComboBox>(dialog, QoSAddSingleRuleWnd::ID_COMBOBOX2);
  ASSERT_NE(types, nullptr);
  // The type is looked up by its exact, case-sensitive name, so a name the family's list does not
  // hold fails the assertion below with that name instead of choosing a wrong index.
  const int at = types->FindString(name, true);
  ASSERT_NE(at, wxNOT_FOUND) << name;
  Choose(dialog, QoSAddSingleRuleWnd::ID_COMBOBOX2, at);
}

// Answers message boxes like DialogRecorder, and the single-choice dialogs with a chosen item.
class Answers : public testsupport::DialogRecorder {
 public:
  // The index that the next single-choice dialog is left on; a test sets it before the
  // double-click or button that opens the dialog.
  int choice = 0;

 protected:
  // A single-choice dialog is recorded with its caption and the item it showed preselected, both
  // read before the selection is moved to `choice`. It then returns the recorder's answer without
  // running a loop, so a wxID_CANCEL answer leaves the dialog's caller with nothing chosen. Every
  // other dialog goes to the message-box recording of the base class.
  int Enter(wxDialog* dialog) override {
    if (auto* single = dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
      Shown s;
      s.caption = single->GetTitle();
      s.value = single->GetStringSelection();
      single->SetSelection(choice);
      shown.push_back(s);
      return answer;
    }
    return DialogRecorder::Enter(dialog);
  }
};

// The rule's value bytes as its classifier set packs them, cut to the length GetValue reports. The
// buffer has the largest size a value can take, so any rule type fits.
std::vector<uint8_t> Packed(const TQoSRule& rule) {
  TClassifierRuleSet set;
  rule.GetClassifierRuleSet(set);
  uint8_t bytes[TClassifierRuleSet::kMaxValueBytes];
  uint8_t length = 0;
  set.GetValue(bytes, length);
  return std::vector<uint8_t>(bytes, bytes + length);
}

TEST(QoSAddDialog, TypeListsPerFamily) {
  // Both families in turn: false builds the K3 dialog and true the K7 one.
  for (bool k7 : {false, true}) {
    QoSAddSingleRuleWnd dialog(nullptr, k7);
    EXPECT_EQ(dialog.GetTitle(), "Add QoS Rule");
    wxComboBox* types = Find<wxComboBox>(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX2);
    ASSERT_NE(types, nullptr);
    // K7 lists three types fewer than K3 (26 − 23 = 3), and those three are exactly the names
    // checked as missing just below.
    EXPECT_EQ(types->GetCount(), k7 ? 23u : 26u);
    EXPECT_EQ(types->GetStringSelection(), "Eth Dest Address");
    EXPECT_EQ(types->FindString("Unicast Address", true) == wxNOT_FOUND, k7);
    EXPECT_EQ(types->FindString("MCAST Address IPv4", true) == wxNOT_FOUND, k7);
    EXPECT_EQ(types->FindString("MCAST Address IPv6", true) == wxNOT_FOUND, k7);
    EXPECT_NE(types->FindString("MCAST Address IPv4 Managed", true), wxNOT_FOUND);
    // The CAP list offers four priorities, from "0" upward, and opens on "0".
    wxComboBox* cap = Find<wxComboBox>(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX1);
    EXPECT_EQ(cap->GetCount(), 4u);
    EXPECT_EQ(cap->GetStringSelection(), "0");
    // The first type, "Eth Dest Address", takes typed text only, so the value list starts
    // disabled.
    EXPECT_TRUE(Find<wxTextCtrl>(&dialog, QoSAddSingleRuleWnd::ID_TEXTCTRL1)->IsEnabled());
    EXPECT_FALSE(Find<wxComboBox>(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX3)->IsEnabled());
    // A fixed size.
    EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
    EXPECT_EQ(dialog.GetMaxSize(), dialog.GetSize());
  }
}

TEST(QoSAddDialog, ValueControlsFollowTheType) {
  QoSAddSingleRuleWnd dialog(nullptr, false);
  dialog.Show();
  wxTextCtrl* text = Find<wxTextCtrl>(&dialog, QoSAddSingleRuleWnd::ID_TEXTCTRL1);
  wxComboBox* values = Find<wxComboBox>(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX3);
  // ChangeValue fills the field without a text event, so "kept" can be checked after several type
  // changes that disable and enable the field again.
  text->ChangeValue("kept");
  ChooseType(&dialog, "IPv4 Protocol");
  EXPECT_FALSE(text->IsEnabled());
  EXPECT_TRUE(values->IsEnabled());
  EXPECT_EQ(values->GetCount(), 5u);
  EXPECT_EQ(values->GetStringSelection(), "TCP");
  // Picking manual selection in the protocol list reopens the text field for a typed protocol
  // number.
  Choose(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX3, QoSAddSingleRuleWnd::IPv4_PROT_SELECT_MANUALLY);
  EXPECT_TRUE(text->IsEnabled());
  Choose(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX3, 1);  // another protocol leaves it open
  EXPECT_TRUE(text->IsEnabled());
  ChooseType(&dialog, "DSCP IPv4");
  EXPECT_TRUE(text->IsEnabled());
  EXPECT_TRUE(values->IsEnabled());
  EXPECT_EQ(values->GetCount(), 20u);
  // The DSCP list opens with no item selected, so the typed text is what counts until the user
  // picks one.
  EXPECT_EQ(values->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(values->GetString(1), "EF-Telephony (46)");
  ChooseType(&dialog, "MCAST IGMP/MLD");
  EXPECT_FALSE(text->IsEnabled());
  EXPECT_FALSE(values->IsEnabled());
  EXPECT_EQ(values->GetCount(), 0u);
  ChooseType(&dialog, "VLAN ID");
  EXPECT_TRUE(text->IsEnabled());
  EXPECT_FALSE(values->IsEnabled());
  EXPECT_EQ(text->GetValue(), "kept");  // the text field keeps what it holds
  // The rule id comes from the type combo alone; the values entered play no part in it.
  EXPECT_EQ(dialog.GetRuleIdFromUIControl(), R::CLASSIF_RULE_VLAN_ID);
}

// One "OK" in the dialog's modal loop: the outcome and the boxes shown.
struct OkCase {
  // Index in the CAP list, which is also the priority the created rule must carry.
  int cap;
  const char* type;  // empty: leave the first type selected
  const char* text;
  int list;          // -1: leave the value list as the type set it
  // An empty message means OK is accepted and a rule is created; otherwise it is the text of the
  // one box that must appear.
  const char* message;
  const char* caption;
  // Compared with the box style masked by wxICON_WARNING, so 0 means the box was shown without the
  // warning icon.
  long icon;         // of the box: wxICON_WARNING or 0
  // The value bytes the created rule must pack to. For DSCP, 46 packs as 184, which is 46 × 4, the
  // value shifted left by two; the mask 0x3c packs as 240 the same way.
  std::vector<uint8_t> packed;
};

TEST(QoSAddDialog, OkCreatesTheRuleOrRefusesWithItsMessage) {
  const OkCase cases[] = {
      {0, "", "00:11:22:33:44:55", -1, "", "", 0, {0, 0x11, 0x22, 0x33, 0x44, 0x55}},
      {0, "", "", -1, "Invalid value", "", wxICON_WARNING, {}},
      {0, "Eth Source Address", "00-11-22-33-44-55", -1, "Bad format", "", wxICON_WARNING, {}},
      {0, "IPv4 Protocol", "99", 1, "", "", 0, {17}},
      {0, "IPv4 Protocol", "47", 4, "", "", 0, {47}},
      {0, "IPv4 Protocol", "300", 4, "Must enter a correct value", "Warning", 0, {}},
      {0, "IPv4 Protocol", "tcp", 4, "Cannot get the entered value", "Warning", 0, {}},
      {0, "IPv4 Dest Address", "255.255.255.255", -1, "Invalid value", "", wxICON_WARNING, {}},
      {0, "IPv6 Dest Address", "fe80::202:b3ff:fe1e:8329", -1, "IPv6 address is bad formatted", "Warning", wxICON_WARNING, {}},
      {1, "DSCP IPv4", "", 1, "", "", 0, {184}},
      {1, "DSCP IPv4", "46", -1, "", "", 0, {184}},
      {1, "DSCP IPv4", "46:0x3c", -1, "", "", 0, {184, 240}},
      {1, "DSCP IPv4", "0x2E", -1, "", "", 0, {184}},
      {1, "DSCP IPv4", "46:x", -1, "Must enter a correct value for the mask", "Warning", 0, {}},
      {1, "DSCP IPv4", "", -1, "Must enter a correct value", "Warning", 0, {}},
      {2, "VLAN ID", "4097", -1, "Must enter a correct value", "Warning", 0, {}},
      {2, "VLAN ID", "10.9", -1, "", "", 0, {0, 10}},
      {2, "VLAN ID", "", -1, "Must enter a correct value", "Warning", 0, {}},
      {2, "VLAN ID", "1e10", -1, "Cannot get the entered value", "Warning", 0, {}},
      {3, "MCAST IGMP/MLD", "ignored", -1, "", "", 0, {1, 0, 0x5E, 0, 2}},
  };
  // Each case gets a fresh dialog and a fresh recorder, so one case's boxes cannot show up in
  // another's counts.
  for (const OkCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.text + "'");
    Answers answers;
    QoSAddSingleRuleWnd dialog(nullptr, false);
    RunModal(dialog, [&] {
      // The type is chosen before the value list because choosing a type refills the list. The
      // text comes last so it is what the list leaves in the field, e.g. "99" is overridden by
      // list item 1 and packs as 17, while item 4 takes the typed "47".
      Choose(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX1, c.cap);
      if (*c.type) ChooseType(&dialog, c.type);
      if (c.list >= 0) Choose(&dialog, QoSAddSingleRuleWnd::ID_COMBOBOX3, c.list);
      Find<wxTextCtrl>(&dialog, QoSAddSingleRuleWnd::ID_TEXTCTRL1)->ChangeValue(c.text);
      // ID_BUTTON1 acts as OK. A refusal shows its box and leaves the modal loop running.
      Press(&dialog, QoSAddSingleRuleWnd::ID_BUTTON1);
      if (*c.message) {
        // Refused: still open, with what was entered; then Cancel.
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(Find<wxTextCtrl>(&dialog, QoSAddSingleRuleWnd::ID_TEXTCTRL1)->GetValue(), c.text);
        // A refused dialog would stay modal and RunModal would never return, so Cancel
        // (ID_BUTTON2) ends the loop.
        Press(&dialog, QoSAddSingleRuleWnd::ID_BUTTON2);
      }
    });
    TQoSRule rule;
    const bool created = dialog.GetCreatedRule(rule);
    // A rule exists exactly when no message was expected, so a refusal followed by Cancel must
    // leave GetCreatedRule false.
    EXPECT_EQ(created, *c.message == 0);
    if (*c.message) {
      ASSERT_EQ(answers.shown.size(), 1u);
      EXPECT_EQ(answers.shown[0].message, c.message);
      EXPECT_EQ(answers.shown[0].caption, c.caption);
      EXPECT_EQ(answers.shown[0].style & wxICON_WARNING, c.icon);
      continue;
    }
    EXPECT_TRUE(answers.shown.empty());
    // Accepted cases must show no box at all, and the rule keeps the CAP index chosen as its
    // priority.
    EXPECT_EQ(rule.GetPriority(), c.cap);
    EXPECT_EQ(Packed(rule), c.packed);
  }
}

TEST(QoSAddDialog, FailedOkThenCancelOrCloseCreatesNoRule) {
  // Both ways out are tried after the same refusal: false presses Cancel and true uses the
  // window's close box.
  for (bool closeBox : {false, true}) {
    Answers answers;
    QoSAddSingleRuleWnd dialog(nullptr, true);
    RunModal(dialog, [&] {
      ChooseType(&dialog, "VLAN ID");
      // On the K7 dialog, "VLAN ID" with the text field left empty is refused with "Must enter a
      // correct value", the single box checked below.
      Press(&dialog, QoSAddSingleRuleWnd::ID_BUTTON1);
      Shot(&dialog, closeBox ? "qos_add_dialog_k7.jpg" : "qos_add_dialog_k7_refused.jpg");
      if (closeBox)
        dialog.Close();
      else
        Press(&dialog, QoSAddSingleRuleWnd::ID_BUTTON2);
    });
    TQoSRule rule;
    // Neither way out may turn the refused input into a rule.
    EXPECT_FALSE(dialog.GetCreatedRule(rule));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, "Must enter a correct value");
  }
}

// --- the grid page ---------------------------------------------------------------------------------

// A fixture image of the kind and revision with the QoS helper's parameters; rule blocks erased
// (all 0xFF), as an adapter's unused flash.
struct QoSImage {
  // Holds the scratch directory that LoadFixtureImage writes "image.bin" into; declared first so
  // it is built before the container and helper that load from it.
  testsupport::ScratchDir dir;
  CustomParamContainer container;
  QoSCustomHelper helper;
  QoSImage(t_flash_type kind, uint32_t revision) {
    windowtest::LoadFixtureImage(dir, "image.bin", container, helper, kind, revision);
    // All five rule-block parameters are overwritten with 0xFF at their present length. Images
    // without a given block report no value for it and are skipped, so each test starts from
    // blocks holding no rules.
    for (t_param p : {connectionmgr_connection_data, connectionmgr_connection_data_user,
                      connectionmgr_connection_data_manufacturer, connectionmgr_connection_data_manufacturer_1,
                      connectionmgr_connection_data_manufacturer_2}) {
      std::vector<uint8_t> v;
      if (container.GetParamValue(p, v)) container.SetParamValue(p, std::vector<uint8_t>(v.size(), 0xFF));
    }
  }
  std::vector<uint8_t> Value(t_param p) {
    std::vector<uint8_t> v;
    container.GetParamValue(p, v);
    return v;
  }
  // Packs the rules into the level's block and writes it.
  void Put(int level, std::vector<TQoSRule> rules) {
    engine_app::tS_QoSConnectionDataParamInfo info;
    ASSERT_TRUE(qos_rules::QoSBlockParams::Selection(&container, level, info));
    std::vector<uint8_t> block;
    QoSCommand().SerializeQoS(info, rules, block);
    ASSERT_FALSE(block.empty());
    qos_rules::QoSBlockParams::WriteBlock(&container, level, block);
  }
  // Reads back what a level holds now. Both blocks are read and level 0 decodes the user block,
  // while any other level decodes the manufacturer block with that level's layout.
  std::vector<TQoSRule> Rules(int level) {
    engine_app::tS_QoSConnectionDataParamInfo info;
    EXPECT_TRUE(qos_rules::QoSBlockParams::Selection(&container, level, info));
    std::vector<uint8_t> user, manufacturer;
    qos_rules::QoSBlockParams::ReadBlocks(&container, user, manufacturer);
    std::vector<TQoSRule> rules;
    EXPECT_TRUE(QoSCommand().DeserializeQoS(level ? manufacturer : user, info, rules));
    return rules;
  }
};

// The engine's own rule-block code, without a running engine.
// A host window of the rules and quota pages, as the QoS window lays them out.
class GridHost : public wxFrame {
 public:
  // Builds the same controls the QoS window hands to its pages, in a panel with a sizer. Events
  // are bound here by hand, because the page objects are handed only the control pointers.
  GridHost() : wxFrame(nullptr, wxID_ANY, "QoS rules", wxDefaultPosition, wxSize(640, 520)) {
    wxPanel* panel = new wxPanel(this);
    wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
    QoSGrid::ui_controls_t c;
    c.grid = grid = new wxGrid(panel, wxID_ANY);
    const wxString levels[] = {"User", "Manufacturer"};
    c.paramLevel = level = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, levels);
    level->SetSelection(0);
    c.add = add = new wxButton(panel, wxID_ANY, "Add");
    c.remove = remove = new wxButton(panel, wxID_ANY, "Delete");
    // The five quota fields, in the order of the quota parameters: MAC, VLAN, IP TOS/PROT, IP
    // address, port.
    QoSRuleLevelTab::ui_controls_t q;
    wxBoxSizer* quotas = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 5; ++i) {
      q.quota[i] = quota[i] = new wxTextCtrl(panel, wxID_ANY);
      quotas->Add(quota[i], 1, wxALL, 2);
    }
    box->Add(grid, 1, wxALL | wxEXPAND, 5);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(level, 0, wxALL, 5);
    row->Add(add, 0, wxALL, 5);
    row->Add(remove, 0, wxALL, 5);
    box->Add(row, 0);
    box->Add(quotas, 0, wxEXPAND);
    panel->SetSizer(box);
    // The level tab must exist before the grid page, which is given a pointer to it; both are
    // owned by the frame and end with it.
    levelTab.reset(new QoSRuleLevelTab(q));
    page.reset(new QoSGrid(this, c, levelTab.get(), EngineCodec()));
    grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& e) { page->OnGridCellLeftDClick(e); });
    level->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { page->OnChoiceParamLevelSelect(); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { page->OnButtonAddRuleClick(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { page->OnButtonDeleteRuleClick(); });
  }
  // ChangeValue sends no text events, so typing quotas this way runs none of the pages' handlers.
  // The values are checked only when a page reads them.
  void Quotas(const std::vector<const char*>& texts) {
    for (int i = 0; i < 5; ++i) quota[i]->ChangeValue(texts[i]);
  }
  std::vector<std::string> Row(int r) const {
    return {std::string(grid->GetCellValue(r, 0).utf8_str()), std::string(grid->GetCellValue(r, 1).utf8_str()),
            std::string(grid->GetCellValue(r, 2).utf8_str())};
  }
  // SetSelection sends no event, so the choice event is built and processed here to make the page
  // reload the chosen level, as a user's pick would.
  void SelectLevel(int l) {
    level->SetSelection(l);
    wxCommandEvent e(wxEVT_CHOICE, level->GetId());
    e.SetInt(l);
    level->GetEventHandler()->ProcessEvent(e);
  }
  // A synthetic left double-click at the cell, processed by the grid's own handler and so reaching
  // the page through the Bind made in the constructor.
  void DoubleClick(int row, int col) {
    wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(e);
  }

  wxGrid* grid;
  wxChoice* level;
  wxButton* add;
  wxButton* remove;
  wxTextCtrl* quota[5];
  std::unique_ptr<QoSRuleLevelTab> levelTab;
  std::unique_ptr<QoSGrid> page;
};

// AddRawBytesRule reads from raw.data(), so raw must hold at least as many bytes as the rule
// type's value uses. The CAP number is cast straight to the priority enum.
TQoSRule Rule(int cap, R::ClassifRuleId id, const std::vector<uint8_t>& raw) {
  TClassifierRuleSet set;
  set.AddRawBytesRule(id, raw.data());
  TQoSRule rule;
  rule.SetPriority(static_cast<TQoSRule::CAP>(cap));
  rule.SetClassifierRuleSet(set);
  return rule;
}

struct ImageCase {
  t_flash_type kind;
  uint32_t revision;
  // The expected result of IsUserManufacturerParamSupported: 0 for one shared block, 1 for
  // separate user and manufacturer blocks, 2 when the manufacturer block is also split in two.
  int support;
  bool levelChoice;
};
// 32596 has the single block and therefore no level choice; the others have a user level and a
// manufacturer level.
const ImageCase kImages[] = {
    {FLASH_TYPE_K3_PARAMCONFIG, 32596, 0, false},
    {FLASH_TYPE_K3_PARAMCONFIG, 33832, 1, true},
    {FLASH_TYPE_K3_PARAMCONFIG, 33843, 2, true},
    {FLASH_TYPE_K7_PARAMCONFIG, 14017, 1, true},
};

TEST(QoSGridPage, RowsLevelsAndWritesPerImage) {
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(c.revision);
    QoSImage image(c.kind, c.revision);
    // The grid must show 184/252 as "EF-Telephony (46)" (184 / 4 = 46). With mask 240 the value
    // shows as "46:0x3c", and 180 shows as plain "45".
    const std::vector<TQoSRule> user = {Rule(1, R::CLASSIF_RULE_IPV4_PROT, {1}), Rule(0, R::CLASSIF_RULE_IPV4_PROT, {47}),
                                        Dscp(184, 252), Dscp(184, 240), Dscp(180, 252),
                                        Rule(2, R::CLASSIF_RULE_MCAST_IGMP, {1, 0, 0x5E, 0, 2})};
    image.Put(0, user);
    // The manufacturer block gets a rule only where it exists apart from the user block. {0x10,
    // 0x01} is a two-byte VLAN ID, shown as 4097 (0x1001).
    if (c.support) image.Put(1, {Rule(3, R::CLASSIF_RULE_VLAN_ID, {0x10, 0x01})});
    GridHost host;
    host.Show();
    // The level choice stays disabled until update reads an image, and only images with a separate
    // manufacturer level enable it.
    EXPECT_FALSE(host.level->IsEnabled());  // until an image is read
    host.page->update(&image.container);
    EXPECT_EQ(host.page->IsUserManufacturerParamSupported(), c.support);
    EXPECT_EQ(host.level->IsEnabled(), c.levelChoice);
    ASSERT_EQ(host.grid->GetNumberRows(), 6);
    EXPECT_EQ(host.grid->GetColLabelValue(0), "CAP");
    EXPECT_EQ(host.grid->GetColLabelValue(1), "Type");
    EXPECT_EQ(host.grid->GetColLabelValue(2), "Value");
    const std::vector<std::vector<std::string>> rows = {
        {"1", "IPv4 Protocol", "ICMP"},      {"0", "IPv4 Protocol", "47"}, {"0", "DSCP IPv4", "EF-Telephony (46)"},
        {"0", "DSCP IPv4", "46:0x3c"},       {"0", "DSCP IPv4", "45"},     {"2", "MCAST IGMP/MLD", ""}};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(host.Row(r), rows[r]) << r;
    EXPECT_TRUE(host.grid->IsReadOnly(0, 0));
    EXPECT_TRUE(host.grid->IsReadOnly(0, 1));
    EXPECT_FALSE(host.grid->IsReadOnly(0, 2));
    // An MCAST IGMP/MLD row has no value, so its Value cell is read-only, unlike the number cell
    // of row 0.
    EXPECT_TRUE(host.grid->IsReadOnly(5, 2));  // special type
    if (c.revision == 33843) Shot(&host, "qos_grid_k3_33843.jpg");
    if (c.revision == 14017) Shot(&host, "qos_grid_k7_14017.jpg");

    // Saved as shown, with quotas as typed: the block holds the same rules.
    host.Quotas({"1", "0", "5", "0", "0"});
    EXPECT_TRUE(host.page->readGridContent(&image.container));
    EXPECT_TRUE(image.Rules(0) == user);
    if (!c.support) {
      // Without a separate manufacturer level the single rule block is written at its full 1300
      // bytes; the test ends here for that image.
      EXPECT_EQ(image.Value(connectionmgr_connection_data).size(), 1300u);
      continue;
    }
    // The manufacturer level shows its own block and writes it.
    host.SelectLevel(1);
    ASSERT_EQ(host.grid->GetNumberRows(), 1);
    EXPECT_EQ(host.Row(0), (std::vector<std::string>{"3", "VLAN ID", "4097"}));
    // The typed "12.9" is read as 12 and packed as the two bytes {0, 12}, as the check below
    // shows.
    host.grid->SetCellValue(0, 2, "12.9");
    host.Quotas({"0", "1", "0", "0", "0"});
    EXPECT_TRUE(host.page->readGridContent(&image.container));
    const std::vector<TQoSRule> written = image.Rules(1);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(Packed(written[0]), (std::vector<uint8_t>{0, 12}));
    if (c.support == 2) {
      // The two split manufacturer parts, 900 and 400 bytes, add up to the 1300 of the single
      // block.
      EXPECT_EQ(image.Value(connectionmgr_connection_data_manufacturer_1).size(), 900u);
      EXPECT_EQ(image.Value(connectionmgr_connection_data_manufacturer_2).size(), 400u);
    }
    // The user block was not touched by the manufacturer save.
    EXPECT_TRUE(image.Rules(0) == user);
    // Switching the level discards edits not saved.
    host.grid->SetCellValue(0, 2, "77");
    // Switching away and back reloads the level from the container, so the unsaved "77" is
    // replaced by the saved 12.
    host.SelectLevel(0);
    host.SelectLevel(1);
    EXPECT_EQ(host.Row(0)[2], "12");
  }
}

TEST(QoSGridPage, RefusalsLeaveTheImageUnchanged) {
  QoSImage image(FLASH_TYPE_K3_PARAMCONFIG, 33832);
  // Three user rules: a VLAN ID, the one IGMP rule, and a TCP destination port, whose level is the
  // fifth quota.
  image.Put(0, {Rule(0, R::CLASSIF_RULE_VLAN_ID, {0, 5}), Rule(0, R::CLASSIF_RULE_MCAST_IGMP, {1, 0, 0x5E, 0, 2}),
                Rule(0, R::CLASSIF_RULE_TCP_DPORT, {0, 80})});
  // The block as written before any case; every refusal must leave exactly these bytes.
  const std::vector<uint8_t> before = image.Value(connectionmgr_connection_data_user);
  const struct {
    const char* name;
    std::function<void(GridHost&)> edit;
    std::vector<const char*> quotas;
    const char* message;
  } cases[] = {
      {"empty value", [](GridHost& h) { h.grid->SetCellValue(0, 2, ""); }, {"9", "9", "9", "9", "9"}, "QoS rule value is empty"},
      {"unreadable value", [](GridHost& h) { h.grid->SetCellValue(0, 2, "five"); }, {"9", "9", "9", "9", "9"},
       "Cannot parse entered value"},
      {"second IGMP rule",
       [](GridHost& h) {
         h.grid->AppendRows(1);
         // The appended row is the second IGMP/MLD row, which must be refused because at most one
         // such rule is allowed.
         h.grid->SetCellValue(3, 0, "1");
         h.grid->SetCellValue(3, 1, "MCAST IGMP/MLD");
       },
       {"9", "9", "9", "9", "9"}, "Cannot set more than one 'MCAST IGMP/MLD' rule"},
      {"port quota", [](GridHost&) {}, {"9", "9", "9", "9", "0"}, "QoS rules does not match rule levels"},
      // A quota that is no number limits no level here: the Rule Level page refuses it (QuotaSumsPerImage).
  };
  // Every case starts a new host, so edits from one case are gone before the next; update reloads
  // the same three rows each time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost host;
    host.page->update(&image.container);
    ASSERT_EQ(host.grid->GetNumberRows(), 3);
    c.edit(host);
    host.Quotas(c.quotas);
    Answers answers;
    // readGridContent refuses and shows exactly one box without a caption. The quota sum is not
    // its concern: 9 × 5 is accepted here but refused by the Rule Level page.
    EXPECT_FALSE(host.page->readGridContent(&image.container));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, c.message);
    EXPECT_EQ(answers.shown[0].caption, "");
    EXPECT_EQ(image.Value(connectionmgr_connection_data_user), before);
  }
}

TEST(QoSGridPage, ListLongerThanItsBlockIsRefusedBeforePacking) {
  // The first case has one shared block and the second separate blocks; the rows are compared
  // against the block that each image writes.
  for (const ImageCase& c : {kImages[0], kImages[3]}) {
    QoSImage image(c.kind, c.revision);
    GridHost host;
    host.page->update(&image.container);
    // The blocks hold 40 rules on K7 and 52 on K3, and one row more than that is appended.
    const int places = c.kind == FLASH_TYPE_K7_PARAMCONFIG ? 40 : 52;
    host.grid->AppendRows(places + 1);
    // Each row gets a different VLAN ID, 0 to places, so no duplicate-rule refusal can come first.
    // The VLAN quota of 200 leaves the length limit as the only reason left.
    for (int r = 0; r <= places; ++r) {
      host.grid->SetCellValue(r, 0, "0");
      host.grid->SetCellValue(r, 1, "VLAN ID");
      host.grid->SetCellValue(r, 2, std::to_string(r));
    }
    host.Quotas({"0", "200", "0", "0", "0"});
    Answers answers;
    const std::vector<uint8_t> before = image.Value(c.support ? connectionmgr_connection_data_user : connectionmgr_connection_data);
    EXPECT_FALSE(host.page->readGridContent(&image.container));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message,
              "Too many QoS rules: the rule block holds at most " + std::to_string(places) + " rules");
    EXPECT_EQ(image.Value(c.support ? connectionmgr_connection_data_user : connectionmgr_connection_data), before);
    // One row fewer fits.
    host.grid->DeleteRows(places, 1);
    EXPECT_TRUE(host.page->readGridContent(&image.container));
  }
}

TEST(QoSGridPage, QuotaSumsPerImage) {
  const struct {
    t_flash_type kind;
    uint32_t revision;
    // The total that the five quotas must reach on this image.
    int max;
  } cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, 33843, 52},
      {FLASH_TYPE_K7_PARAMCONFIG, 11478, 40},
      {FLASH_TYPE_K7_PARAMCONFIG, 11483, 36},
      {FLASH_TYPE_K7_PARAMCONFIG, 14017, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    QoSImage image(c.kind, c.revision);
    GridHost host;
    host.levelTab->updateRuleLevel(&image.container);
    // first + 8 + 8 + 8 + 7 is max − 1 (for 52: 20 + 8 + 8 + 8 + 7 = 51), one short of the sum.
    const std::string first = std::to_string(c.max - 32);
    host.Quotas({first.c_str(), "8", "8", "8", "7"});  // one short
    Answers answers;
    EXPECT_FALSE(host.levelTab->readRuleLevel(&image.container));
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].message, "The number of rules for all levels must be " + std::to_string(c.max));
    EXPECT_EQ(answers.shown[0].caption, "Warning");
    // The sum refusal carries the caption "Warning" together with the error icon.
    EXPECT_TRUE(answers.shown[0].style & wxICON_ERROR);
    // A slip of the keyboard with the others making the sum: refused, not read as a quota of 0.
    const std::string all = std::to_string(c.max);
    // The first quota alone already makes the sum, so if a slip were read as 0 the sum would be
    // right; the refusal shows each slip is rejected instead of read as zero.
    for (const char* slip : {"abc", "5x", "0x10"}) {
      host.Quotas({all.c_str(), "0", "0", "0", slip});
      answers.shown.clear();
      EXPECT_FALSE(host.levelTab->readRuleLevel(&image.container)) << slip;
      ASSERT_EQ(answers.shown.size(), 1u) << slip;
      EXPECT_EQ(answers.shown[0].message, "The number of rules for all levels must be " + std::to_string(c.max));
    }
    // With the fifth quota at 8 the sum equals max and the quotas are written to their parameters.
    host.Quotas({first.c_str(), "8", "8", "8", "8"});
    EXPECT_TRUE(host.levelTab->readRuleLevel(&image.container));
    uint8_t port = 0, mac = 0;
    image.container.GetParamValue(classifier_rules_udp_tcp_port, port);
    image.container.GetParamValue(classifier_rules_src_dst_mac, mac);
    EXPECT_EQ(port, 8);
    EXPECT_EQ(mac, c.max - 32);
    // Read back into the fields.
    GridHost again;
    again.levelTab->updateRuleLevel(&image.container);
    EXPECT_EQ(again.quota[0]->GetValue(), first);
    EXPECT_EQ(again.quota[4]->GetValue(), "8");
  }
}

TEST(QoSGridPage, DoubleClickChoicesAndDeleteByCapCells) {
  QoSImage image(FLASH_TYPE_K7_PARAMCONFIG, 14017);
  image.Put(0, {Rule(0, R::CLASSIF_RULE_IPV4_PROT, {6}), Dscp(184, 252), Rule(0, R::CLASSIF_RULE_VLAN_ID, {0, 5})});
  GridHost host;
  host.Show();
  host.page->update(&image.container);
  ASSERT_EQ(host.grid->GetNumberRows(), 3);
  {
    Answers answers;
    // Item 2 of the priority list becomes CAP "2", and the cell stays read-only after the change.
    answers.choice = 2;
    host.DoubleClick(0, 0);
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].caption, "Changing priority");
    EXPECT_EQ(host.Row(0)[0], "2");
    EXPECT_TRUE(host.grid->IsReadOnly(0, 0));
    answers.choice = 3;
    // On the protocol row, item 3 of the value list is "ICMP", which is packed as 1 when saved.
    host.DoubleClick(0, 2);
    EXPECT_EQ(answers.shown.back().caption, "Changing value");
    EXPECT_EQ(host.Row(0)[2], "ICMP");
    EXPECT_TRUE(host.grid->IsReadOnly(0, 2));
    answers.choice = 19;
    // Item 19 of the DSCP list is "CS1-Low-Priority Data (8)", which is packed as 32 (8 × 4).
    host.DoubleClick(1, 2);
    EXPECT_EQ(host.Row(1)[2], "CS1-Low-Priority Data (8)");
    const size_t shown = answers.shown.size();
    // Neither a VLAN ID value nor a Type cell opens a choice dialog, so the count of boxes shown
    // stays the same.
    host.DoubleClick(2, 2);  // a number type opens nothing
    host.DoubleClick(2, 1);
    EXPECT_EQ(answers.shown.size(), shown);
    // If the number cell opened its in-grid editor, it is closed here before the next dialog.
    if (host.grid->IsCellEditControlEnabled()) host.grid->DisableCellEditControl();
    // Cancel leaves the cell as it was.
    answers.answer = wxID_CANCEL;
    answers.choice = 0;
    host.DoubleClick(2, 0);
    EXPECT_EQ(host.Row(2)[0], "0");
  }
  host.Quotas({"0", "9", "9", "0", "0"});
  EXPECT_TRUE(host.page->readGridContent(&image.container));
  std::vector<TQoSRule> saved = image.Rules(0);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].GetPriority(), 2);
  EXPECT_EQ(Packed(saved[0]), (std::vector<uint8_t>{1}));
  EXPECT_EQ(Packed(saved[1]), (std::vector<uint8_t>{32}));

  // Only Type and Value cells selected: nothing deleted; CAP cells of rows 0 and 2: both deleted.
  host.grid->SelectBlock(0, 1, 2, 2);
  Press(host.remove->GetParent(), host.remove->GetId());
  EXPECT_EQ(host.grid->GetNumberRows(), 3);
  host.grid->ClearSelection();
  host.grid->SelectBlock(0, 0, 0, 0);
  // The second block is added to the first, so the CAP cells of rows 0 and 2 are selected
  // together.
  host.grid->SelectBlock(2, 0, 2, 0, true);
  Press(host.remove->GetParent(), host.remove->GetId());
  ASSERT_EQ(host.grid->GetNumberRows(), 1);
  EXPECT_EQ(host.Row(0)[1], "DSCP IPv4");
}

// Drives the Add dialog that the grid opens, from outside its loop: waits for it, then runs `step`.
void WhenAddDialogOpens(std::function<void(QoSAddSingleRuleWnd*)> step) {
  // Pressing Add runs the dialog's ShowModal, which does not return until the dialog ends. A timer
  // polling every 20 ms runs inside that nested loop and finds the dialog.
  auto* poll = new wxTimer;
  auto started = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
  poll->Bind(wxEVT_TIMER, [poll, step, started](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<QoSAddSingleRuleWnd*>(w))
        if (dialog->IsModal()) {
          // Stopped before `step`, so events that step processes cannot fire the timer again. The
          // timer is deleted through CallAfter, after its own handler has returned.
          poll->Stop();
          step(dialog);
          poll->CallAfter([poll] { delete poll; });
          return;
        }
    // After 30 seconds without a modal Add dialog the test fails and polling stops.
    if (std::chrono::steady_clock::now() - *started > std::chrono::seconds(30)) {
      ADD_FAILURE() << "the Add dialog did not open";
      poll->Stop();
    }
  });
  poll->Start(20);
}

TEST(QoSGridPage, AddThroughTheDialog) {
  QoSImage image(FLASH_TYPE_K3_PARAMCONFIG, 32596);
  image.Put(0, {Rule(1, R::CLASSIF_RULE_VLAN_ID, {0, 5})});
  GridHost host;
  host.Show();
  host.page->update(&image.container);
  ASSERT_EQ(host.grid->GetNumberRows(), 1);
  auto add = [&](int cap, const char* type, const char* text) {
    // The step captures the arguments by value, because it runs later, from the timer inside the
    // dialog's loop.
    WhenAddDialogOpens([=](QoSAddSingleRuleWnd* dialog) {
      // K3: all 26 types.
      EXPECT_EQ(Find<wxComboBox>(dialog, QoSAddSingleRuleWnd::ID_COMBOBOX2)->GetCount(), 26u);
      Choose(dialog, QoSAddSingleRuleWnd::ID_COMBOBOX1, cap);
      ChooseType(dialog, type);
      Find<wxTextCtrl>(dialog, QoSAddSingleRuleWnd::ID_TEXTCTRL1)->ChangeValue(text);
      Press(dialog, QoSAddSingleRuleWnd::ID_BUTTON1);
    });
    // Arm the poll first, then press Add. The press returns only after the step has pressed OK and
    // the dialog has closed.
    Press(host.add->GetParent(), host.add->GetId());
  };
  Answers answers;
  add(2, "Unicast Address", "");
  ASSERT_EQ(host.grid->GetNumberRows(), 2);
  // "Unicast Address" needs no value, so empty text is accepted and its Value cell is read-only.
  EXPECT_EQ(host.Row(1), (std::vector<std::string>{"2", "Unicast Address", ""}));
  EXPECT_TRUE(host.grid->IsReadOnly(1, 2));
  // CAP 1 and VLAN ID 5 repeat the existing first row exactly, so the grid refuses the rule and
  // keeps two rows.
  add(1, "VLAN ID", "5");  // equal to the first row
  EXPECT_EQ(host.grid->GetNumberRows(), 2);
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].message, "This rule already exists");
  add(3, "IPv4 Source Address", "10.1.2.3");
  ASSERT_EQ(host.grid->GetNumberRows(), 3);
  EXPECT_EQ(host.Row(2), (std::vector<std::string>{"3", "IPv4 Source Address", "10.1.2.3"}));
  // Cancel adds nothing.
  WhenAddDialogOpens([](QoSAddSingleRuleWnd* dialog) { Press(dialog, QoSAddSingleRuleWnd::ID_BUTTON2); });
  Press(host.add->GetParent(), host.add->GetId());
  EXPECT_EQ(host.grid->GetNumberRows(), 3);
  Shot(&host, "qos_grid_k3_32596_added.jpg");
  // Nine for each level is accepted here, because readGridContent does not check the quota sum.
  host.Quotas({"9", "9", "9", "9", "9"});
  EXPECT_TRUE(host.page->readGridContent(&image.container));
  const std::vector<TQoSRule> saved = image.Rules(0);
  ASSERT_EQ(saved.size(), 3u);
  // The dotted IPv4 address is saved as its four bytes, in the order written.
  EXPECT_EQ(Packed(saved[2]), (std::vector<uint8_t>{10, 1, 2, 3}));
}

}  // namespace
