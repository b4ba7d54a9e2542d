// The "PLC Link Quality" and "PLC Link Qty Thresholds" pages of the "Leds and Buttons" window on a
// display, filled from sealed K3 and K7 images of revisions with and without the typed thresholds, the
// byte-wide thresholds, the per-level periods and the no-link periods, driven through the entry points
// the window's handlers call: the exclusive special indications, the LED4 lists, the threshold lists
// and typed thresholds with their check, the activity lists built on the global periods (and carried
// across "OFF" and "ON"), the K7 lists of both HPAV versions; what each page saves. Pictures of the
// filled pages are kept.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

#include "ButtonRegisterSet.h"
#include "ButtonWnds.h"
#include "GPIOMappingTab.h"
#include "LedButtonRules.h"
#include "LinkQtyTab.h"
#include "LinkQtyThresholdTabK7.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "support/wx_test_support.h"
#include "ledbutton_pages_rig.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;
using Strings = std::vector<std::string>;

using namespace ledbuttontest;

constexpr uint32_t kK3ListRev = 32596;  // a K3 revision without the typed thresholds

// Identifiers by row (pointers: the identifiers are given out at start-up).
const long* const kBoxes[5] = {&B::ID_COMBOBOX1, &B::ID_COMBOBOX2, &B::ID_COMBOBOX3, &B::ID_COMBOBOX4, &B::ID_COMBOBOX5};
const long* const kLed1[5] = {&B::ID_CHOICE53, &B::ID_CHOICE50, &B::ID_CHOICE47, &B::ID_CHOICE57, &B::ID_CHOICE61};
const long* const kLed2[5] = {&B::ID_CHOICE52, &B::ID_CHOICE49, &B::ID_CHOICE46, &B::ID_CHOICE58, &B::ID_CHOICE62};
const long* const kAct[5] = {&B::ID_CHOICE38, &B::ID_CHOICE39, &B::ID_CHOICE54, &B::ID_CHOICE59, &B::ID_CHOICE63};
const long* const kLink[5] = {&B::ID_CHOICE22, &B::ID_CHOICE23, &B::ID_CHOICE29, &B::ID_CHOICE45, &B::ID_CHOICE48};

class LinkQtyPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The GPIO mapping page and these two pages with their helpers; the others set no bit.
    ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
      if (tab == Tab::TAB_GPIO_MAPPING || tab == Tab::TAB_LINK_QTY || tab == Tab::TAB_LINK_QTY_THRESHOLDS)
        return ButtonWnds::DefaultPage(tab, isK7, w);
      return new NeutralPage();
    });
  }
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }
  testsupport::DialogRecorder boxes;
};

struct Rig : Opened {
  using Opened::Opened;
  LinkQtyTab* Link() { return page<LinkQtyTab>(Tab::TAB_LINK_QTY); }
  LinkQtyThresholdTab* Thresholds() { return page<LinkQtyThresholdTab>(Tab::TAB_LINK_QTY_THRESHOLDS); }
  // The thresholds and the blink periods are long lists, drawn by the program.
  DrawnComboBox* Box(int row) { return ctl<DrawnComboBox>(*kBoxes[row]); }
  wxChoice* Led1(int row) { return ctl<wxChoice>(*kLed1[row]); }
  wxChoice* Led2(int row) { return ctl<wxChoice>(*kLed2[row]); }
  DrawnChoice* Act(int row) { return ctl<DrawnChoice>(*kAct[row]); }
  DrawnChoice* LinkPeriod(int row) { return ctl<DrawnChoice>(*kLink[row]); }
  wxChoice* C(long id) { return ctl<wxChoice>(id); }
  // The no-link periods (256 items each), drawn by the program too.
  DrawnChoice* Period(long id) { return ctl<DrawnChoice>(id); }
  // A list of the not-established indication: its LED (a choice) or one of its periods.
  wxControl* NotEstablishedRow(long id) {
    return id == B::ID_CHOICE55 ? static_cast<wxControl*>(C(id)) : static_cast<wxControl*>(Period(id));
  }
  int Selected(long id) { return dynamic_cast<wxItemContainerImmutable*>(NotEstablishedRow(id))->GetSelection(); }
  wxCheckBox* Box14() { return ctl<wxCheckBox>(B::ID_CHECKBOX14); }
  wxCheckBox* Box31() { return ctl<wxCheckBox>(B::ID_CHECKBOX31); }
  std::string Label(long id) { return std::string(ctl<wxStaticText>(id)->GetLabel().utf8_str()); }
  // The user chooses "OFF" (false) or "ON" of "PLC Quality Indication Blink on Activity =".
  void Blink(bool on) {
    ctl<wxRadioButton>(on ? B::ID_RADIOBUTTON2 : B::ID_RADIOBUTTON1)->SetValue(true);
    if (on)
      Thresholds()->OnQTYPLCActIndBlinkRadioButtonSelect();
    else
      Thresholds()->OnQTYPLCActIndSolidRadioButtonSelect();
  }
  // The user picks an LED of a level (which 1 or 2).
  void PickLed(int row, int which, const char* led) {
    wxChoice* c = which == 1 ? Led1(row) : Led2(row);
    ASSERT_TRUE(c->SetStringSelection(led)) << led;
    using Handler = void (LinkQtyThresholdTab::*)();
    static const Handler led1[5] = {
        &LinkQtyThresholdTab::OnQTYLevel1Led1ChoiceSelect, &LinkQtyThresholdTab::OnQTYLevel2Led1ChoiceSelect,
        &LinkQtyThresholdTab::OnQTYLevel3Led1ChoiceSelect, &LinkQtyThresholdTab::OnQTYLevel4Led1ChoiceSelect,
        &LinkQtyThresholdTab::OnQTYLevel5Led1ChoiceSelect};
    static const Handler led2[5] = {
        &LinkQtyThresholdTab::OnQTYLevel1Led2ChoiceSelect, &LinkQtyThresholdTab::OnQTYLevel2Led2ChoiceSelect,
        &LinkQtyThresholdTab::OnQTYLevel3Led2ChoiceSelect, &LinkQtyThresholdTab::OnQTYLevel4Led2ChoiceSelect,
        &LinkQtyThresholdTab::OnQTYLevel5Led2ChoiceSelect};
    (Thresholds()->*(which == 1 ? led1 : led2)[row])();
  }
  // The user types into a level's threshold box.
  void Type(int row, const char* text) {
    Box(row)->SetValue(text);
    using Handler = void (LinkQtyThresholdTab::*)();
    static const Handler handlers[5] = {&LinkQtyThresholdTab::OnQTYThresholdLevel1ChoiceTextUpdated,
                                        &LinkQtyThresholdTab::OnQTYThresholdLevel2ChoiceTextUpdated,
                                        &LinkQtyThresholdTab::OnQTYThresholdLevel3ChoiceTextUpdated,
                                        &LinkQtyThresholdTab::OnQTYThresholdLevel4ChoiceTextUpdated,
                                        &LinkQtyThresholdTab::OnQTYThresholdLevel5ChoiceTextUpdated};
    (Thresholds()->*handlers[row])();
  }
  // The user picks the global period of LED1 to LED3.
  void PickFirstPeriod(const char* period) {
    ASSERT_TRUE(C(B::ID_CHOICE44)->SetStringSelection(period)) << period;
    Thresholds()->OnCTRL_PLC_ACT_BLINK_PER_ChoiceSelect();
  }
  // The user picks a GPIO for LED4 on the GPIO mapping page; the pages that depend on it are told.
  void PickLed4Gpio(const char* gpio) {
    wxChoice* c = C(B::ID_CHOICE_LED4_LINKTOGPIO);
    ASSERT_TRUE(c->SetStringSelection(gpio)) << gpio;
    Link()->OnGPIOMappingChoiceLed4LinkToGpioSelect();
    Thresholds()->OnGPIOMappingChoiceLed4LinkToGpioSelect(c->GetSelection() != 0);
  }
  std::string Text(wxItemContainerImmutable* c) { return std::string(c->GetStringSelection().utf8_str()); }
};

Strings Multiples(unsigned base) {
  Strings out;
  for (unsigned i = 1; i <= 31; ++i) out.push_back(std::to_string(i * base));
  out.push_back("DISABLED");
  return out;
}

Strings Thresholds(unsigned max) {
  Strings out;
  for (unsigned m = 0; m <= max; m += 10) out.push_back(std::to_string(m));
  out.push_back("DISABLED");
  return out;
}

uint32_t K7With(std::vector<t_param> with, std::vector<t_param> without = {}) {
  const uint32_t rev = K7Revision(std::move(with), std::move(without));
  EXPECT_NE(rev, 0u);
  return rev;
}

// led_qty_output_sel fields: LED1/LED2 of levels 0, 1, 2.
uint32_t OutputSel(int l0a, int l0b, int l1a, int l1b, int l2a, int l2b) {
  return static_cast<uint32_t>(l0a | l0b << 3 | l1a << 9 | l1b << 12 | l2a << 21 | l2b << 24);
}

// ---------------------------------------------------------------- PLC Link Quality page

TEST_F(LinkQtyPages, BothIndicationsStoredShowTheEstablishedOneAndAnUntouchedSaveKeepsBoth) {
  for (const auto& family : {std::make_pair(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev),
                             std::make_pair(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_period_noconnect_ind}))}) {
    SCOPED_TRACE(family.second);
    Rig rig(family.first, family.second, [](CustomParamContainer& c) {
      SetBits(c, led_options, (1u << 12) | (1u << 17), (1u << 12) | (1u << 17));
      SetBits(c, led_qty_output_sel, 7u << 6, 2u << 6);
      if (c.IsParamSupportedInTheFlash(led_period_noconnect_ind)) Set(c, led_period_noconnect_ind, 0x0505);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_TRUE(rig.Box14()->IsChecked());
    EXPECT_TRUE(rig.Box14()->IsEnabled());
    EXPECT_TRUE(rig.C(B::ID_CHOICE41)->IsEnabled());
    EXPECT_EQ(rig.Text(rig.C(B::ID_CHOICE41)), "LED2");
    EXPECT_FALSE(rig.Box31()->IsChecked());
    EXPECT_FALSE(rig.Box31()->IsEnabled());
    for (long id : {B::ID_CHOICE55, B::ID_CHOICE66, B::ID_CHOICE68}) {
      EXPECT_FALSE(rig.NotEstablishedRow(id)->IsEnabled()) << id;
      EXPECT_EQ(rig.Selected(id), 0) << id;
    }
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_options), 12, 1), 1u);
    EXPECT_EQ(Field(rig.Value(led_options), 17, 1), 1u) << "the greyed indication stays as stored";
    EXPECT_EQ(Field(rig.Value(led_qty_output_sel), 6, 3), 2u);
  }
}

TEST_F(LinkQtyPages, TheTwoSpecialIndicationsExcludeEachOther) {
  for (const auto& family : {std::make_pair(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev),
                             std::make_pair(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_period_noconnect_ind}))}) {
    SCOPED_TRACE(family.second);
    Rig rig(family.first, family.second,
            [](CustomParamContainer& c) { SetBits(c, led_options, (1u << 12) | (1u << 17), 0); });
    ASSERT_TRUE(rig.loaded && rig.filled);
    struct Step {
      const char* what;
      wxCheckBox* box;
      bool check;
      bool established, notEstablished;  // enabled states of the two boxes afterwards
      bool establishedLed, notEstablishedRows;
    };
    const Step steps[] = {
        {"check NOT established", rig.Box31(), true, false, true, false, true},
        {"uncheck it", rig.Box31(), false, true, true, false, false},
        {"check established", rig.Box14(), true, true, false, true, false},
        {"uncheck it", rig.Box14(), false, true, true, false, false},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.box->SetValue(s.check);
      if (s.box == rig.Box31())
        rig.Link()->On_FLG_NO_HPAV_PLC_LINK_IND_checkboxClick();
      else
        rig.Link()->OnQTYLinkIndCheckBoxClick();
      EXPECT_EQ(rig.Box14()->IsEnabled(), s.established);
      EXPECT_EQ(rig.Box31()->IsEnabled(), s.notEstablished);
      EXPECT_EQ(rig.C(B::ID_CHOICE41)->IsEnabled(), s.establishedLed);
      for (long id : {B::ID_CHOICE55, B::ID_CHOICE66, B::ID_CHOICE68})
        EXPECT_EQ(rig.NotEstablishedRow(id)->IsEnabled(), s.notEstablishedRows) << id;
    }
  }
}

TEST_F(LinkQtyPages, NoLinkPeriodsShowAndSaveInStepsOf100Ms) {
  struct Case {
    uint16_t stored;
    const char* on;
    const char* off;
    int pickOn;  // index the user picks afterwards (-1: none)
    uint16_t saved;
  };
  const Case cases[] = {
      {0x0A19, "2500", "1000", -1, 0x0A19},
      {0xFF01, "100", "25500", 7, 0xFF07},
      {0x0000, "0", "0", 3, 0x0003},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stored);
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_period_noconnect_ind}), [&](CustomParamContainer& c) {
      SetBits(c, led_options, (1u << 12) | (1u << 17), 1u << 17);
      Set(c, led_period_noconnect_ind, k.stored);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(rig.Period(B::ID_CHOICE66)->GetCount(), 256u);
    EXPECT_EQ(rig.Text(rig.Period(B::ID_CHOICE66)), k.on);
    EXPECT_EQ(rig.Text(rig.Period(B::ID_CHOICE68)), k.off);
    if (k.pickOn >= 0) rig.Period(B::ID_CHOICE66)->SetSelection(k.pickOn);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(rig.Value(led_period_noconnect_ind), k.saved);
  }
}

TEST_F(LinkQtyPages, K7LedListsAndLabelFollowTheLed4Gpio) {
  struct Case {
    const char* what;
    uint32_t led4Gpio;  // LED4's code in led_gpio_map at opening
    Strings lists;      // the two LED lists at opening
    const char* shown;  // the stored "LED4" shows as
    const char* tag;
    const char* pick;   // the user then picks this GPIO for LED4
    Strings after;
    const char* shownAfter;
    const char* tagAfter;
    uint32_t saved;     // led_qty_output_sel bits 6-8
  };
  const Strings three = {"NONE", "LED1", "LED2", "LED3"}, four = {"NONE", "LED1", "LED2", "LED3", "LED4"};
  const Case cases[] = {
      // The LED choice showed "NONE" for the unlinked LED4 and was never changed: LED4 stays stored.
      {"LED4 on DISABLED", 0, three, "NONE", "LED1, LED2, LED3 = ", "GPIO_0", four, "NONE",
       "LED1, LED2, LED3, LED4 = ", 4},
      {"LED4 on GPIO_0", 1, four, "LED4", "LED1, LED2, LED3, LED4 = ", "DISABLED", three, "NONE",
       "LED1, LED2, LED3 = ", 0},
      {"LED4 kept linked", 1, four, "LED4", "LED1, LED2, LED3, LED4 = ", "GPIO_1", four, "LED4",
       "LED1, LED2, LED3, LED4 = ", 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_gpio_map, board_options2}), [&](CustomParamContainer& c) {
      Set(c, led_gpio_map, k.led4Gpio << 12);
      SetBits(c, board_options2, 1u << 2, 1u << 2);
      SetBits(c, led_options, (1u << 12) | (1u << 17), 1u << 12);
      SetBits(c, led_qty_output_sel, 7u << 6, 4u << 6);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(Opened::Items(rig.C(B::ID_CHOICE41)), k.lists);
    EXPECT_EQ(Opened::Items(rig.C(B::ID_CHOICE55)), k.lists);
    EXPECT_EQ(rig.Text(rig.C(B::ID_CHOICE41)), k.shown);
    EXPECT_EQ(rig.Label(B::ID_STATICTEXT63), k.tag);
    EXPECT_EQ(rig.Label(B::ID_STATICTEXT62), "LED5, LED6 = ");
    rig.PickLed4Gpio(k.pick);
    EXPECT_EQ(Opened::Items(rig.C(B::ID_CHOICE41)), k.after);
    EXPECT_EQ(Opened::Items(rig.C(B::ID_CHOICE55)), k.after);
    EXPECT_EQ(rig.Text(rig.C(B::ID_CHOICE41)), k.shownAfter);
    EXPECT_EQ(rig.Label(B::ID_STATICTEXT63), k.tagAfter);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_qty_output_sel), 6, 3), k.saved);
  }
}

TEST_F(LinkQtyPages, TheSecondGlobalPeriodIsK3Only) {
  struct Case {
    t_flash_type kind;
    uint32_t revision;
    bool enabled;
    const char* shown;
    const char* firstTag;
    const char* secondTag;
    uint32_t saved;  // led_control bits 10-12
  };
  const Case cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, true, "300", "LED1, LED2, LED3 = ", "LED4, LED5, LED6 = ", 3},
      // K7: greyed, the stored period stays.
      {FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev, false, "DISABLED", "LED1, LED2, LED3 = ", "LED5, LED6 = ", 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.revision);
    Rig rig(k.kind, k.revision, [](CustomParamContainer& c) {
      SetBits(c, led_control, 0x1F8Fu, (3u << 10) | (2u << 7) | 9u);  // second 300, first 100, meter 9
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(rig.C(B::ID_CHOICE43)->IsEnabled(), k.enabled);
    EXPECT_EQ(rig.Text(rig.C(B::ID_CHOICE43)), k.shown);
    EXPECT_EQ(rig.Text(rig.C(B::ID_CHOICE44)), "100");
    EXPECT_EQ(rig.Text(rig.C(B::ID_CHOICE40)), "MIN PHY Rx Var1");
    EXPECT_EQ(rig.Label(B::ID_STATICTEXT63), k.firstTag);
    EXPECT_EQ(rig.Label(B::ID_STATICTEXT62), k.secondTag);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_control), 10, 3), k.saved);
    EXPECT_EQ(Field(rig.Value(led_control), 7, 3), 2u);
    EXPECT_EQ(Field(rig.Value(led_control), 0, 4), 9u);
  }
}

// ---------------------------------------------------------------- thresholds, K3

TEST_F(LinkQtyPages, K3ListThresholdsShowTheirIndicesAndSaveThemBack) {
  const uint32_t levels[5] = {7, 15, 0, 14, 3};
  const char* shown[5] = {"70", "DISABLED", "0", "140", "30"};
  uint32_t stored = 0;
  for (int l = 0; l < 5; ++l) stored |= levels[l] << (9 + 4 * l);
  Rig rig(FLASH_TYPE_K3_PARAMCONFIG, kK3ListRev, [&](CustomParamContainer& c) { Set(c, led_qty_threshold, stored); });
  ASSERT_TRUE(rig.loaded && rig.filled);
  ASSERT_NE(dynamic_cast<LinkQtyThresholdTabK3*>(rig.Thresholds()), nullptr);
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Opened::Items(rig.Box(row)), Thresholds(140));
    EXPECT_FALSE(rig.Box(row)->IsEditable());
    EXPECT_TRUE(rig.Box(row)->IsEnabled());
    EXPECT_EQ(rig.Text(rig.Box(row)), shown[row]);
  }
  EXPECT_TRUE(rig.Thresholds()->IntegrityCheck());
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_qty_threshold), 9, 20), Field(stored, 9, 20));
}

TEST_F(LinkQtyPages, K3TypedThresholdsShowAndSaveAsBytes) {
  Rig rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, [](CustomParamContainer& c) {
    Set(c, led_new_qty_threshold1, 0xFF8D8C50u);  // 80, 140, 141, 255
    Set(c, led_new_qty_threshold2, 0x28u);        // 40
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  const char* shown[5] = {"80", "140", "DISABLED", "DISABLED", "40"};
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(rig.Box(row)->IsEditable());
    EXPECT_EQ(rig.Box(row)->GetCount(), 0u);
    EXPECT_EQ(std::string(rig.Box(row)->GetValue().utf8_str()), shown[row]);
  }
  const uint32_t qty = rig.Value(led_qty_threshold);
  ASSERT_TRUE(rig.Save());
  // Untouched, everything stays as stored: 141, shown as "DISABLED", too.
  EXPECT_EQ(rig.Value(led_new_qty_threshold1), 0xFF8D8C50u);
  EXPECT_EQ(rig.Value(led_new_qty_threshold2), 0x28u);
  // The boxes hold no list items; led_qty_threshold is not theirs to change untouched.
  EXPECT_EQ(rig.Value(led_qty_threshold), qty);
  rig.Type(0, "DISABLED");
  rig.Type(2, "80");
  rig.Type(4, "0");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(rig.Value(led_new_qty_threshold1), 0xFF508CFFu);
  EXPECT_EQ(rig.Value(led_new_qty_threshold2), 0u);
}

TEST_F(LinkQtyPages, K3TypedThresholdsAreLimitedWhileTypingAndCheckedBeforeSaving) {
  struct Case {
    const char* typed;
    const char* shows;  // after the box's text handler
    bool disabledBox;   // the box is disabled (skipped by the check)
    bool passes;
  };
  const Case cases[] = {
      {"150", "DISABLED", false, true}, {"141", "DISABLED", false, true}, {"140", "140", false, true},
      {"-5", "DISABLED", false, true},  {"0", "0", false, true},          {"DISABLED", "DISABLED", false, true},
      {"abc", "abc", false, false},     {"", "", false, false},           {"12x", "12x", false, false},
      {"abc", "abc", true, true},       {"", "", true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("'") + k.typed + "'" + (k.disabledBox ? " disabled" : ""));
    Rig rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev,
            [](CustomParamContainer& c) { Set(c, led_new_qty_threshold1, 0x14141414u); });
    ASSERT_TRUE(rig.loaded && rig.filled);
    boxes.shown.clear();
    rig.Type(3, k.typed);
    EXPECT_EQ(std::string(rig.Box(3)->GetValue().utf8_str()), k.shows);
    if (k.disabledBox) rig.Box(3)->Enable(false);
    const uint32_t before = rig.Value(led_new_qty_threshold1);
    const int modified = rig.container.GetNumParamsModified();
    EXPECT_EQ(rig.Save(), k.passes);
    ASSERT_EQ(boxes.shown.size(), k.passes ? 0u : 1u);
    if (!k.passes) {
      EXPECT_EQ(boxes.shown[0].message, "Wrong 'Threshold PHY' value");
      EXPECT_EQ(boxes.shown[0].caption, "PLC Link Qty Thresholds");
      EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
      EXPECT_EQ(rig.Value(led_new_qty_threshold1), before);
      EXPECT_EQ(rig.container.GetNumParamsModified(), modified);
      // Coming back to the page tells it again.
      boxes.shown.clear();
      rig.Thresholds()->SendEvent(LinkQtyThresholdTab::PAGE_SHOWN);
      EXPECT_EQ(boxes.shown.size(), 1u);
    } else {
      // A disabled fourth box is not collected: byte 3 keeps its stored 20 (no page owns it then).
      const uint32_t byte3 = k.disabledBox ? 0x14u : ledbutton::NewQtyThresholdByte(k.shows);
      EXPECT_EQ(rig.Value(led_new_qty_threshold1) >> 24, byte3);
    }
  }
}

TEST_F(LinkQtyPages, K7PagesNeverFailTheThresholdCheck) {
  Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold2, led_qty_threshold3}));
  ASSERT_TRUE(rig.loaded && rig.filled);
  rig.Box(0)->SetValue("abc");
  EXPECT_TRUE(rig.Thresholds()->IntegrityCheck());
  rig.Thresholds()->SendEvent(LinkQtyThresholdTab::PAGE_SHOWN);
  EXPECT_TRUE(boxes.shown.empty());
}

// The K3 activity lists: LED1 to LED3 blink at "50", LED4 to LED6 at "200"; "ON".
void ActivityImage(CustomParamContainer& c) {
  SetBits(c, led_control, (7u << 7) | (7u << 10), (1u << 7) | (2u << 10));
  SetBits(c, led_options, 1u, 1u);
  Set(c, led_qty_output_sel, OutputSel(2, 0, 0, 5, 0, 0));  // level 1: LED2; level 2: LED5 as LED2; level 3: none
  Set(c, led_qty_output_sel_2, 1u | 6u << 6);               // level 4: LED1; level 5: LED6
  Set(c, led_timing_2, 3u | 4u << 5 | 5u << 10);
  Set(c, led_timing_3, 6u | 7u << 5);
}

TEST_F(LinkQtyPages, K3ActivityListsAreMultiplesOfTheirLedsGlobalPeriod) {
  Rig rig(FLASH_TYPE_K3_PARAMCONFIG, kK3ListRev, ActivityImage);
  ASSERT_TRUE(rig.loaded && rig.filled);
  struct Row {
    Strings items;
    const char* shown;
  };
  const Row rows[5] = {{Multiples(50), "200"},  // LED2: the LED1-3 period, stored index 3
                       {Multiples(200), "1000"},  // LED1 "NONE", LED2 "LED5": the LED4-6 period
                       {{"DISABLED"}, "DISABLED"},
                       {Multiples(50), "350"},
                       {Multiples(200), "1600"}};
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Opened::Items(rig.Act(row)), rows[row].items);
    EXPECT_EQ(rig.Text(rig.Act(row)), rows[row].shown);
    EXPECT_FALSE(rig.LinkPeriod(row)->IsEnabled());  // K3 images do not hold led_timing_4
    EXPECT_EQ(Opened::Items(rig.LinkPeriod(row)), Strings{"0000"});
    EXPECT_EQ(rig.Text(rig.LinkPeriod(row)), "0000");
  }
  EXPECT_EQ(Opened::Items(rig.Led1(0)), (Strings{"NONE", "LED1", "LED2", "LED3", "LED4", "LED5", "LED6"}));
  // LED4 in row 1's LED1 choice: multiples of the LED4-6 period, the index kept.
  rig.PickLed(0, 1, "LED4");
  EXPECT_EQ(Opened::Items(rig.Act(0)), Multiples(200));
  EXPECT_EQ(rig.Text(rig.Act(0)), "800");
  // Both "NONE": only "DISABLED".
  rig.PickLed(0, 1, "NONE");
  rig.PickLed(0, 2, "NONE");
  EXPECT_EQ(Opened::Items(rig.Act(0)), Strings{"DISABLED"});
  // A global period on "DISABLED" does the same for the rows that use it.
  ASSERT_TRUE(rig.C(B::ID_CHOICE43)->SetStringSelection("DISABLED"));
  rig.Thresholds()->OnCTRL_PLC_ACT_GPIO_BLINK_PER_ChoiceSelect();
  EXPECT_EQ(Opened::Items(rig.Act(1)), Strings{"DISABLED"});
  EXPECT_EQ(Opened::Items(rig.Act(3)), Multiples(50));
  ASSERT_TRUE(rig.Save());
  // Row 1 and 2 "DISABLED" alone (index 0), row 4 keeps index 6.
  EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 5), 0u);
  EXPECT_EQ(Field(rig.Value(led_timing_2), 5, 5), 0u);
  EXPECT_EQ(Field(rig.Value(led_timing_3), 0, 5), 6u);
}

TEST_F(LinkQtyPages, K3ActivitySelectionsAreCarriedAcrossOffAndOn) {
  Rig rig(FLASH_TYPE_K3_PARAMCONFIG, kK3ListRev, [](CustomParamContainer& c) {
    ActivityImage(c);
    SetBits(c, led_options, 1u, 0u);  // "OFF" at opening
    Set(c, led_qty_output_sel, OutputSel(1, 0, 2, 0, 3, 0));
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_TRUE(rig.ctl<wxRadioButton>(B::ID_RADIOBUTTON1)->GetValue());
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(rig.Act(row)->GetCount(), 0u) << row;
    EXPECT_FALSE(rig.Act(row)->IsEnabled()) << row;
  }
  // Saved so, untouched: the five period fields stay as stored.
  const uint32_t timing2 = rig.Value(led_timing_2), timing3 = rig.Value(led_timing_3);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 15), Field(timing2, 0, 15));
  EXPECT_EQ(Field(rig.Value(led_timing_3), 0, 10), Field(timing3, 0, 10));
  // "ON" rebuilds the lists with the image's periods.
  rig.Blink(true);
  EXPECT_FALSE(rig.ctl<wxRadioButton>(B::ID_RADIOBUTTON1)->GetValue());
  const char* stored[5] = {"200", "250", "300", "350", "1600"};
  for (int row = 0; row < 5; ++row) {
    EXPECT_TRUE(rig.Act(row)->IsEnabled()) << row;
    EXPECT_EQ(rig.Text(rig.Act(row)), stored[row]) << row;
  }
  // The user's choices survive "OFF" and "ON".
  rig.Act(0)->SetSelection(9);
  rig.Act(4)->SetSelection(31);
  rig.Blink(false);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(rig.Act(row)->GetCount(), 0u) << row;
  rig.Blink(true);
  EXPECT_EQ(rig.Text(rig.Act(0)), "500");
  EXPECT_EQ(rig.Text(rig.Act(4)), "DISABLED");
  EXPECT_EQ(rig.Text(rig.Act(2)), "300");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 5), 9u);
  EXPECT_EQ(Field(rig.Value(led_timing_3), 5, 5), 31u);
  EXPECT_EQ(Field(rig.Value(led_options), 0, 1), 1u);
  // "OFF" again and saved: all ones again.
  rig.Blink(false);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 15), 0x7FFFu);
  EXPECT_EQ(Field(rig.Value(led_options), 0, 1), 0u);
  // A further fill shows the image's periods, not what the last "OFF" remembered.
  rig.Blink(true);
  rig.Blink(false);
  Set(rig.container, led_timing_2, 1u | 4u << 5 | 5u << 10);
  SetBits(rig.container, led_options, 1u, 1u);
  ASSERT_TRUE(rig.helper.UpdateView());
  EXPECT_EQ(rig.Text(rig.Act(0)), "100");
  EXPECT_EQ(rig.Text(rig.Act(1)), "250");
}

TEST_F(LinkQtyPages, K3RegisterSetsWithoutSomeParametersLeaveTheirControlsOut) {
  Rig rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, ActivityImage);
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* page = rig.Thresholds();
  // Without led_timing_3: rows 4 and 5 have empty, disabled activity lists and it is not written.
  ButtonsHelper::tS_Regs regs = ButtonRegisterSet::Read(&rig.container);
  regs.led_timing_3 = {};
  ButtonRegisterSet::Fill(rig.window->GetTabHelpers(), regs);
  for (int row : {3, 4}) {
    EXPECT_EQ(rig.Act(row)->GetCount(), 0u) << row;
    EXPECT_FALSE(rig.Act(row)->IsEnabled()) << row;
  }
  EXPECT_TRUE(rig.Act(0)->IsEnabled());
  EXPECT_EQ(page->getLedTiming3(0x1234u), 0x1234u);
  // Without led_new_qty_threshold2: the fifth box shows what its register reads, 0.
  regs = ButtonRegisterSet::Read(&rig.container);
  regs.led_new_qty_threshold2 = {};
  ButtonRegisterSet::Fill(rig.window->GetTabHelpers(), regs);
  EXPECT_EQ(std::string(rig.Box(4)->GetValue().utf8_str()), "0");
  // Without led_timing_2: every activity list is disabled and no period field is written.
  regs = ButtonRegisterSet::Read(&rig.container);
  regs.led_timing_2 = {};
  ButtonRegisterSet::Fill(rig.window->GetTabHelpers(), regs);
  for (int row = 0; row < 5; ++row) EXPECT_FALSE(rig.Act(row)->IsEnabled()) << row;
  EXPECT_EQ(page->getLedTiming2(0xABCDu), 0xABCDu);
}

// ---------------------------------------------------------------- thresholds, K7

TEST_F(LinkQtyPages, K7ByteThresholdsForBothHpavVersions) {
  struct Case {
    uint8_t txMode;  // tonemapboss_tx_mode: 0 gives HPAV version support 1, any other 2
    uint32_t stored279;
    Strings shown;
    unsigned max;
  };
  const Case cases[] = {
      {0, 0x0A141E28u, {"400", "300", "200", "100", "DISABLED"}, 1000},
      {1, 0x0A141E28u, {"400", "300", "200", "100", "DISABLED"}, 1800},
      {1, 0x0A141E96u, {"1500", "300", "200", "100", "DISABLED"}, 1800},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.max);
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold2, led_qty_threshold3}), [&](CustomParamContainer& c) {
      // The window reads the HPAV version from a parameter another window edits.
      c.AddParam(tonemapboss_tx_mode);
      ASSERT_TRUE(c.SetParamValue(tonemapboss_tx_mode, k.txMode));
      Set(c, led_qty_threshold2, k.stored279);
      Set(c, led_qty_threshold3, 181u);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    ASSERT_NE(dynamic_cast<LinkQtyThresholdTabK7*>(rig.Thresholds()), nullptr);
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Opened::Items(rig.Box(row)), Thresholds(k.max));
      EXPECT_EQ(rig.Text(rig.Box(row)), k.shown[row]);
      EXPECT_TRUE(rig.Box(row)->IsEnabled());
      EXPECT_FALSE(rig.Box(row)->IsEditable());
    }
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(rig.Value(led_qty_threshold2), k.stored279);
    EXPECT_EQ(rig.Value(led_qty_threshold3), 181u);
    // A pick saves its index; "DISABLED" 181.
    rig.Box(1)->SetSelection(k.max / 10);
    rig.Box(4)->SetSelection(2);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_qty_threshold2), 8, 8), k.max / 10);
    EXPECT_EQ(rig.Value(led_qty_threshold3) & 0xFFu, 2u);
  }
}

TEST_F(LinkQtyPages, K7WithoutTheFifthLevelOrWithOnlyFourBitThresholds) {
  // led_qty_threshold2 not zero, no led_qty_threshold3: rows 4 and 5 are out.
  {
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold2}, {led_qty_threshold3, led_qty_threshold}),
            [](CustomParamContainer& c) {
              Set(c, led_qty_threshold2, 0x05040302u);
              Set(c, led_qty_output_sel, OutputSel(1, 2, 3, 1, 2, 3));
            });
    ASSERT_TRUE(rig.loaded && rig.filled);
    for (int row : {3, 4}) {
      SCOPED_TRACE(row);
      EXPECT_EQ(rig.Text(rig.Box(row)), "DISABLED");
      EXPECT_FALSE(rig.Box(row)->IsEnabled());
      EXPECT_EQ(rig.Text(rig.Led1(row)), "NONE");
      EXPECT_EQ(rig.Text(rig.Led2(row)), "NONE");
      EXPECT_FALSE(rig.Led1(row)->IsEnabled());
      EXPECT_FALSE(rig.Led2(row)->IsEnabled());
    }
    EXPECT_EQ(rig.Text(rig.Box(0)), "20");
    EXPECT_EQ(rig.Text(rig.Led1(2)), "LED2");
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(rig.Value(led_qty_threshold2) & 0xFFFFFFu, 0x040302u);
  }
  // led_qty_threshold2 zero beside led_qty_threshold: the 0 to 140 lists at the 4-bit thresholds.
  {
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold, led_qty_threshold2}), [](CustomParamContainer& c) {
      Set(c, led_qty_threshold2, 0);
      SetBits(c, led_qty_threshold, 0xFFFu << 9, (3u << 9) | (7u << 13) | (15u << 17));
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    const char* shown[5] = {"30", "70", "DISABLED", "DISABLED", "DISABLED"};
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(Opened::Items(rig.Box(row)), Thresholds(140));
      EXPECT_EQ(rig.Text(rig.Box(row)), shown[row]);
      EXPECT_EQ(rig.Box(row)->IsEnabled(), row < 3);
    }
    // Untouched: the greyed fourth and fifth levels stay as stored.
    const uint32_t stored = rig.Value(led_qty_threshold);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_qty_threshold), 9, 20), Field(stored, 9, 20));
  }
  // Both, led_qty_threshold2 not zero: the 10-Mbps lists; led_qty_threshold keeps the image's values.
  {
    const uint32_t stored114 = (1u << 9) | (2u << 13) | (3u << 17) | (4u << 21) | (5u << 25);
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold, led_qty_threshold2}), [&](CustomParamContainer& c) {
      Set(c, led_qty_threshold2, 0x00503020u);
      SetBits(c, led_qty_threshold, 0xFFFFFu << 9, stored114);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_EQ(rig.Text(rig.Box(0)), "320");
    rig.Box(0)->SetSelection(90);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_qty_threshold), 9, 20), Field(stored114, 9, 20));
    EXPECT_EQ(rig.Value(led_qty_threshold2) & 0xFFu, 90u);
  }
}

TEST_F(LinkQtyPages, K7LedChoicesFollowLed4MountedAndLinked) {
  Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold3, board_options2, led_gpio_map}), [](CustomParamContainer& c) {
    SetBits(c, board_options2, 1u << 2, 0);
    Set(c, led_qty_output_sel, OutputSel(3, 1, 2, 0, 0, 0));
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  const Strings three = {"NONE", "LED1", "LED2", "LED3"}, four = {"NONE", "LED1", "LED2", "LED3", "LED4"};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Opened::Items(rig.Led1(row)), three) << row;
    EXPECT_EQ(Opened::Items(rig.Led2(row)), three) << row;
  }
  EXPECT_EQ(rig.Text(rig.Led1(0)), "LED3");
  EXPECT_EQ(rig.Text(rig.Led2(0)), "LED1");
  rig.Thresholds()->OnGPIOMappingChoiceLed4LinkToGpioSelect(true);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Opened::Items(rig.Led1(row)), four) << row;
    EXPECT_EQ(Opened::Items(rig.Led2(row)), four) << row;
  }
  EXPECT_EQ(rig.Text(rig.Led1(0)), "LED3");
  EXPECT_EQ(rig.Text(rig.Led1(1)), "LED2");
  rig.Led2(1)->SetStringSelection("LED4");
  rig.Led1(3)->SetStringSelection("LED4");
  rig.Thresholds()->OnGPIOMappingChoiceLed4LinkToGpioSelect(false);
  EXPECT_EQ(rig.Text(rig.Led2(1)), "NONE");
  EXPECT_EQ(rig.Text(rig.Led1(3)), "NONE");
  EXPECT_EQ(rig.Text(rig.Led1(0)), "LED3");
  EXPECT_EQ(Opened::Items(rig.Led2(4)), three);
  // LED4 mounted: offered from the start.
  Rig mounted(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold3, board_options2}), [](CustomParamContainer& c) {
    SetBits(c, board_options2, 1u << 2, 1u << 2);
    Set(c, led_qty_output_sel, OutputSel(4, 0, 0, 0, 0, 0));
  });
  ASSERT_TRUE(mounted.loaded && mounted.filled);
  EXPECT_EQ(Opened::Items(mounted.Led1(0)), four);
  EXPECT_EQ(mounted.Text(mounted.Led1(0)), "LED4");
  ASSERT_TRUE(mounted.Save());
  EXPECT_EQ(Field(mounted.Value(led_qty_output_sel), 0, 3), 4u);
}

// A K7 image with per-level periods: LED1-3 period "50", "ON", every level lit, the stored periods.
void K7PeriodImage(CustomParamContainer& c) {
  SetBits(c, led_control, 7u << 7, 1u << 7);
  SetBits(c, led_options, 1u, 1u);
  Set(c, led_qty_output_sel, OutputSel(1, 0, 2, 0, 3, 0));
  Set(c, led_qty_output_sel2, 1u | 2u << 6);
  Set(c, led_timing_2, 2u | 4u << 5 | 6u << 10);
  Set(c, led_timing_3, 8u | 10u << 5);
  Set(c, led_timing_4, 1u | 3u << 5 | 5u << 10 | 7u << 15 | 9u << 20);
  Set(c, led_qty_threshold2, 0x0A141E28u);
  Set(c, led_qty_threshold3, 181u);
}

TEST_F(LinkQtyPages, K7PeriodListsFollowTheGlobalPeriodAndTheLevelsLeds) {
  Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_timing_4, led_timing_3, led_qty_threshold3}), K7PeriodImage);
  ASSERT_TRUE(rig.loaded && rig.filled);
  const char* act[5] = {"150", "250", "350", "450", "550"};
  const char* link[5] = {"100", "200", "300", "400", "500"};
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Opened::Items(rig.Act(row)), Multiples(50));
    EXPECT_EQ(Opened::Items(rig.LinkPeriod(row)), Multiples(50));
    EXPECT_EQ(rig.Text(rig.Act(row)), act[row]);
    EXPECT_EQ(rig.Text(rig.LinkPeriod(row)), link[row]);
    EXPECT_TRUE(rig.Act(row)->IsEnabled());
    EXPECT_TRUE(rig.LinkPeriod(row)->IsEnabled());
  }
  // "50" to "100": every list doubles, each index kept.
  rig.PickFirstPeriod("100");
  EXPECT_EQ(Opened::Items(rig.Act(0)), Multiples(100));
  EXPECT_EQ(rig.Text(rig.Act(0)), "300");
  EXPECT_EQ(rig.Text(rig.LinkPeriod(4)), "1000");
  // "NONE" in both LEDs of row 2 selects "DISABLED"; an LED again the image's period, not the last shown.
  rig.Act(1)->SetSelection(20);
  ASSERT_EQ(rig.Text(rig.Led2(1)), "NONE");
  rig.PickLed(1, 1, "NONE");
  EXPECT_EQ(rig.Text(rig.Act(1)), "DISABLED");
  rig.PickLed(1, 1, "LED1");
  EXPECT_EQ(rig.Text(rig.Act(1)), "500");  // the image's index 4 at the new period, not index 20
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_timing_2), 5, 5), 4u);
  EXPECT_EQ(Field(rig.Value(led_timing_4), 20, 5), 9u);
  // The global period on "DISABLED": both kinds of list empty and disabled, written all ones.
  rig.PickFirstPeriod("DISABLED");
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(rig.Act(row)->GetCount(), 0u) << row;
    EXPECT_FALSE(rig.LinkPeriod(row)->IsEnabled()) << row;
  }
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 15), 0x7FFFu);
  EXPECT_EQ(Field(rig.Value(led_timing_3), 0, 10), 0x3FFu);
  EXPECT_EQ(Field(rig.Value(led_timing_4), 0, 25), 0x1FFFFFFu);
}

TEST_F(LinkQtyPages, K7OffAndOn) {
  // "OFF" at opening: the lists stay disabled and unbuilt, and a save keeps the image's periods.
  {
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_timing_4, led_timing_3, led_qty_threshold3}), [](CustomParamContainer& c) {
      K7PeriodImage(c);
      SetBits(c, led_options, 1u, 0u);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    for (int row = 0; row < 5; ++row) EXPECT_FALSE(rig.Act(row)->IsEnabled()) << row;
    const uint32_t t2 = rig.Value(led_timing_2), t3 = rig.Value(led_timing_3);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 15), Field(t2, 0, 15));
    EXPECT_EQ(Field(rig.Value(led_timing_3), 0, 10), Field(t3, 0, 10));
    // "ON": the lists are built and enabled; the stored periods are not selected by that alone.
    rig.Blink(true);
    for (int row = 0; row < 5; ++row) {
      EXPECT_TRUE(rig.Act(row)->IsEnabled()) << row;
      EXPECT_EQ(Opened::Items(rig.Act(row)), Multiples(50)) << row;
    }
    rig.Act(0)->SetSelection(5);
    // "OFF" again: disabled, items and selections kept, and saved from them.
    rig.Blink(false);
    EXPECT_FALSE(rig.Act(0)->IsEnabled());
    EXPECT_EQ(rig.Text(rig.Act(0)), "300");
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_timing_2), 0, 5), 5u);
  }
  // "ON" on an image without led_timing_3 enables rows 4 and 5 too.
  {
    Rig rig(FLASH_TYPE_K7_PARAMCONFIG, K7With({led_timing_2}, {led_timing_3}), [](CustomParamContainer& c) {
      SetBits(c, led_control, 7u << 7, 2u << 7);
      SetBits(c, led_options, 1u, 1u);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    EXPECT_TRUE(rig.Act(0)->IsEnabled());
    EXPECT_FALSE(rig.Act(3)->IsEnabled());
    EXPECT_FALSE(rig.Act(4)->IsEnabled());
    rig.Blink(true);
    for (int row = 0; row < 5; ++row) EXPECT_TRUE(rig.Act(row)->IsEnabled()) << row;
  }
}

// ---------------------------------------------------------------- a save without changes

TEST_F(LinkQtyPages, ASecondSaveWithoutChangesWritesNothing) {
  // The first save may rewrite what the pages cannot show (all-ones periods and thresholds, the
  // exclusive indications); filled again from it, the pages show and save exactly that.
  struct Case {
    t_flash_type kind;
    uint32_t revision;
    void (*preset)(CustomParamContainer&);
  };
  const Case cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, ActivityImage},
      {FLASH_TYPE_K3_PARAMCONFIG, kK3ListRev, ActivityImage},
      {FLASH_TYPE_K3_PARAMCONFIG, kK3ListRev, [](CustomParamContainer& c) { SetBits(c, led_options, 1u, 0u); }},
      {FLASH_TYPE_K7_PARAMCONFIG, K7With({led_timing_4, led_timing_3, led_qty_threshold3}), K7PeriodImage},
      {FLASH_TYPE_K7_PARAMCONFIG, K7With({led_timing_4, led_timing_3, led_qty_threshold3}),
       [](CustomParamContainer& c) {
         K7PeriodImage(c);
         SetBits(c, led_options, 1u, 0u);
       }},
      {FLASH_TYPE_K7_PARAMCONFIG, K7With({led_period_noconnect_ind}), nullptr},
      {FLASH_TYPE_K7_PARAMCONFIG, K7With({led_qty_threshold, led_qty_threshold2}), nullptr},
      {FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev, nullptr},
  };
  const t_param regs[] = {led_control,        led_options,           led_qty_threshold,      led_qty_output_sel,
                          led_qty_threshold2, led_qty_threshold3,    led_timing_2,           led_timing_3,
                          led_timing_4,       led_new_qty_threshold1, led_new_qty_threshold2, led_qty_output_sel_2,
                          led_qty_output_sel2, led_period_noconnect_ind};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.revision);
    Rig rig(k.kind, k.revision, k.preset ? std::function<void(CustomParamContainer&)>(k.preset) : nullptr);
    ASSERT_TRUE(rig.loaded && rig.filled);
    ASSERT_TRUE(rig.Save());
    std::vector<std::pair<t_param, uint32_t>> first;
    for (t_param p : regs) {
      uint32_t v = 0;
      if (rig.container.IsParamSupportedInTheFlash(p) && rig.container.GetParamValue(p, v)) first.push_back({p, v});
    }
    const int modified = rig.container.GetNumParamsModified();
    ASSERT_TRUE(rig.helper.UpdateView());
    ASSERT_TRUE(rig.Save());
    for (const auto& r : first) EXPECT_EQ(rig.Value(r.first), r.second) << r.first;
    EXPECT_EQ(rig.container.GetNumParamsModified(), modified);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// ---------------------------------------------------------------- pictures

TEST_F(LinkQtyPages, PicturesOfTheFilledPages) {
  struct Case {
    t_flash_type kind;
    uint32_t revision;
    void (*preset)(CustomParamContainer&);
    const char* shot;
  };
  const Case cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, ActivityImage, "ledbutton_link_qty_k3_typed"},
      {FLASH_TYPE_K3_PARAMCONFIG, kK3ListRev, ActivityImage, "ledbutton_link_qty_k3_lists"},
      {FLASH_TYPE_K7_PARAMCONFIG, K7With({led_timing_4, led_timing_3, led_qty_threshold3}), K7PeriodImage,
       "ledbutton_link_qty_k7"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shot);
    Rig rig(k.kind, k.revision, k.preset);
    ASSERT_TRUE(rig.loaded && rig.filled);
    settingstest::RunModal(*rig.window, [&] {
      for (LedButtonPages::tE_Tab tab : {Tab::TAB_LINK_QTY, Tab::TAB_LINK_QTY_THRESHOLDS}) {
        rig.window->GetNotebook()->SetSelection(tab);
        settingstest::KeepScreenshot(rig.window.get(), std::string(k.shot) + "_page" + std::to_string(tab));
      }
      settingstest::Click(rig.window->GetCancelButton());
    });
  }
}

}  // namespace
