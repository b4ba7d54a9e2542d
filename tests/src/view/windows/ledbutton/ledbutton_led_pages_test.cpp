// The LED pages on control wrappers without windows, for register sets no descriptor table gives: a
// K3 image that holds the standby always-on parameter, an image without avlnmgr_uke_control, and the
// stand-in's view of which bits a page sets, and an image holding led_gpio_map without button_gpio_map.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ButtonRegisterSet.h"
#include "FactoryResetTab.h"
#include "GeneralTab.h"
#include "GPIOMappingTab.h"
#include "KeptRegistersPage.h"
#include "SCLedTab.h"
#include "StandbyLedTab.h"
#include "UIWrappersFactory.h"

namespace {

using Regs = ButtonsHelper::tS_Regs;

struct Wrappers {
  UIWrappersFactory f;
  wChoice* choice() { return f.New(static_cast<wxChoice*>(nullptr)); }
  wCheckBox* check() { return f.New(static_cast<wxCheckBox*>(nullptr)); }
  wComboBox* combo() { return f.New(static_cast<wxComboBox*>(nullptr)); }
  wStaticText* text() { return f.New(static_cast<wxStaticText*>(nullptr)); }
  wTextCtrl* field() { return f.New(static_cast<wxTextCtrl*>(nullptr)); }
  wStaticBoxSizer* box() { return f.New(static_cast<wxStaticBoxSizer*>(nullptr)); }
  wPanel* panel() { return f.New(static_cast<wxPanel*>(nullptr)); }
  // Messages go to the standard output, where a test reads them.
  wMessageBox printer{wMessageBox::STANDARD_OUTPUT};
};

// A page's check before a save, and the messages it gave.
template <typename Page>
bool Checked(Page& page, std::string& said) {
  testing::internal::CaptureStdout();
  const bool ok = page.IntegrityCheck();
  said = testing::internal::GetCapturedStdout();
  return ok;
}

TEST(LedPagesWindowless, K3StandbyWithTheAlwaysOnParameterLeavesThePeriodFieldsAlone) {
  Wrappers w;
  const StandbyLedTab::ui_controls_t ui = {w.choice(), w.combo(), w.combo(), w.check(), w.check(),
                                           w.choice(), w.text(),  w.text(),  w.text(),  w.text(),
                                           w.box(),    w.box(),   w.box(),   w.text(),  nullptr};
  StandbyLedTabK3 page(ui);
  Regs regs;
  regs.led_ctrl_stdby_aon = {true, 0x00030005};
  regs.led_options = {true, 1u << 20};
  regs.led_timing = {true, 0x0000A500};
  page.UpdateUILeds(regs);
  EXPECT_TRUE(page.IsAlwaysOn());
  EXPECT_FALSE(ui.specialBox->IsShown());
  EXPECT_FALSE(ui.minTime->IsChecked());
  EXPECT_FALSE(ui.minTime->IsEnabled());
  // The ON and OFF fields pass through; the exit-standby period and the flags are the page's.
  EXPECT_EQ(page.getLedTiming(0x0000FF00u) & 0xFF00u, 0xFF00u);
  EXPECT_EQ(page.getLedTiming(0) & 0xFF00u, 0u);
  EXPECT_EQ(page.getLedOptions(0xFFFFFFFFu) & (1u << 20), 0u);
}

TEST(LedPagesWindowless, WithoutTheUkeParameterTheTimeoutIsDisabledAndShowsTwelve) {
  SCLedTab::SetRevisionSourceForTesting([](uint32_t& r) {
    r = 32761;
    return true;
  });
  Wrappers w;
  const SCLedTab::ui_controls_t ui = {w.choice(), w.choice(), w.choice(), w.choice(), w.check(), w.check(),
                                      w.check(),  w.check(),  w.choice(), w.check(),  w.check(), w.check(),
                                      w.combo(),  w.combo(),  w.check(),  w.check(),  w.choice(), w.choice(),
                                      w.text(),   w.text(),   w.box(),    w.box(),    nullptr};
  SCLedTabK3 page(ui);
  Regs regs;
  regs.avlnmgr_uke_control = {false, 12};
  ui.autoNmk->SetValue(true);
  page.UpdateUILeds(regs);
  page.UpdateUIUKECtrl(regs);
  EXPECT_FALSE(ui.timeout->IsEnabled());
  EXPECT_EQ(ui.timeout->GetStringSelection(), "120");
  EXPECT_FALSE(ui.autoNmk->IsChecked());
  EXPECT_FALSE(ui.autoNmk->IsEnabled());
  EXPECT_FALSE(ui.nonVolatile->IsEnabled());
  SCLedTab::SetRevisionSourceForTesting(nullptr);
}

TEST(LedPagesWindowless, StandInsKeepOnlyTheBitsNoPageWithAHelperSets) {
  // A page that sets bits 0-3 of led_control from a control and passes the rest.
  struct Owner : BtnLedTabBase {
    bool IntegrityCheck() override { return true; }
    uint32_t getLedControl(const uint32_t& v) override { return (v & ~0xFu) | 0x5u; }
  };
  BtnLedTabs tabs;
  Owner owner;
  ledbutton::KeptRegistersPage keeper(&tabs);
  tabs[LedButtonPages::TAB_GENERAL] = &owner;
  tabs[LedButtonPages::TAB_FACTORY_RESET] = &keeper;
  Regs stored;
  stored.led_control = {true, 0xABCDEF0Au};
  keeper.UpdateUIBtns(stored);
  EXPECT_EQ(keeper.getLedControl(0x00000005u), 0xABCDEF05u);
  // Without pages to ask it keeps every bit, as before any page had a helper of its own.
  ledbutton::KeptRegistersPage alone;
  alone.UpdateUIBtns(stored);
  EXPECT_EQ(alone.getLedControl(0x00000005u), 0xABCDEF0Au);
  // Its GPIO maps step aside once a page has a helper of its own.
  stored.led_gpio_map = {true, 0x1234};
  keeper.UpdateUIBtns(stored);
  Regs collected;
  EXPECT_TRUE(keeper.GetUIControlValuesAllUI(collected));
  EXPECT_EQ(collected.led_gpio_map.value, 0u);
  tabs.clear();
}

// The GPIO mapping page and the K7 factory reset page, whose per-LED indication reads the LED links.
struct GpioAndFactoryReset {
  GpioAndFactoryReset() {
    tabs[LedButtonPages::TAB_GPIO_MAPPING] = &gpioPage;
    tabs[LedButtonPages::TAB_FACTORY_RESET] = &frPage;
  }
  // Fills, collects, fills again with the image as that save left it and collects again.
  void SaveTwice(const Regs& stored, Regs& first, Regs& second) {
    ButtonRegisterSet::Fill(tabs, stored);
    ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(tabs, first));
    Regs again = stored;
    again.led_gpio_map.value = first.led_gpio_map.value;
    again.button_gpio_map.value = first.button_gpio_map.value;
    again.led_fr_ind_configured.value = first.led_fr_ind_configured.value;
    again.led4_mounted = first.led4_mounted;
    ButtonRegisterSet::Fill(tabs, again);
    ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(tabs, second));
  }
  Wrappers w;
  const GPIOMappingTab::ui_controls_t gpio = {w.choice(), w.choice(), w.choice(), w.choice(), w.choice(), w.choice(),
                                              w.choice(), w.choice(), w.choice(), w.panel(),  nullptr};
  const FactoryResetTab::ui_controls_t fr = [this] {
    FactoryResetTab::ui_controls_t c = {w.choice(), w.choice(), w.choice(), w.choice(), w.choice(), w.choice(),
                                        w.choice(), w.choice(), w.text(),   w.check(),  w.check(),  w.check(),
                                        w.choice(), w.choice(), w.choice(), w.choice(), nullptr,    {},
                                        {},         w.box(),    w.text(),   w.check()};
    for (int i = 0; i < 6; ++i) {
      c.behaviour[i] = w.choice();
      c.selected[i] = w.check();
    }
    return c;
  }();
  GPIOMappingTab gpioPage{gpio};
  FactoryResetTabK7 frPage{fr};
  BtnLedTabs tabs;
};

TEST(LedPagesWindowless, ADisabledGpioPageKeepsTheLinksThePerLedIndicationReads) {
  // The GPIO page is disabled without button_gpio_map; the per-LED factory reset indication still reads
  // the LED links from led_gpio_map. Saving must keep both, so that a second save gives the same set.
  GpioAndFactoryReset p;
  Regs stored;
  stored.led_gpio_map = {true, 0x21u};  // LED1 on code 1, LED2 on code 2
  // Power LED "Blink", LED1 "Default", LED2 "On", all three selected; off at the first half period.
  const uint32_t indication = 0x7u | (2u << 8) | (3u << 10) | (1u << 12) | (1u << 31);
  stored.led_fr_ind_configured = {true, indication};
  Regs first, second;
  p.SaveTwice(stored, first, second);
  EXPECT_FALSE(p.gpio.panel->IsEnabled());
  EXPECT_FALSE(first.led_gpio_map.present);
  EXPECT_EQ(first.led_gpio_map.value, 0x21u);
  EXPECT_EQ(first.button_gpio_map.value, 0u);
  EXPECT_EQ(first.led_fr_ind_configured.value, indication);
  EXPECT_EQ(second.led_fr_ind_configured.value, first.led_fr_ind_configured.value);
  EXPECT_EQ(second.led_gpio_map.value, first.led_gpio_map.value);
}

TEST(LedPagesWindowless, AnUnmountedLed4IsNoLinkForThePerLedIndication) {
  // LED3 on code 9 and LED4 on code 10, but LED4 not mounted: the GPIO page shows LED4 as "DISABLED"
  // (and keeps its stored code until the user chooses one), so the indication greys LED4 from the first
  // fill on, not only after a save.
  GpioAndFactoryReset p;
  Regs stored;
  stored.led_gpio_map = {true, 0xA900u};
  stored.button_gpio_map = {true, 0};
  stored.led4_mounted = false;
  // LED3 selected "Default"; LED4 not selected, "Default" in its field (a greyed LED's bits are not
  // set by the page, so they are saved as received: 0).
  const uint32_t indication = (1u << 3) | (3u << 14) | (3u << 16);
  stored.led_fr_ind_configured = {true, indication};
  Regs first, second;
  p.SaveTwice(stored, first, second);
  EXPECT_TRUE(p.fr.selected[3]->IsEnabled());   // LED3
  EXPECT_FALSE(p.fr.selected[4]->IsEnabled());  // LED4
  EXPECT_EQ(first.led_gpio_map.value, 0xA900u) << "LED4's code is kept while LED4 is not mounted";
  EXPECT_EQ(second.led_fr_ind_configured.value, first.led_fr_ind_configured.value);
  EXPECT_EQ(first.led_fr_ind_configured.value & 0xFu << 14, 3u << 14);
}

// --- Typed limits of the K7 LED pages: a value is saved as typed or refused with a message, never
// cut to its field (at the limit, just beyond, far beyond, and numbers that wrap to a small value).

struct GeneralK7 {
  Wrappers w;
  GeneralTab::ui_controls_t ui = {w.choice(), w.check(),  w.check(), w.check(),  w.check(), w.check(), w.check(),
                                  w.choice(), w.text(),   nullptr,   w.text(),   w.text(),  w.text(),  w.combo(),
                                  w.text(),   w.text(),   w.choice(), w.box(),   w.choice(), w.combo(), &w.printer,
                                  w.box(),    w.check(),  w.field(), w.check(),  w.check(), w.field(), w.field()};
  GeneralTabK7 page{ui};
  // Dimming on after 5 minutes; factory-reset periods 250 and 70 ms; toggling 1200 and 300 ms.
  explicit GeneralK7(uint32_t aon = (3u << 16) | 12u) {
    Regs regs;
    regs.led_dimming = {true, 0x8005};
    regs.led_ctrl_poweronfr_aon = {true, (25u << 16) | 7u};
    regs.led_ctrl_power_aon = {true, aon};
    page.UpdateUILeds(regs);
  }
};

TEST(LedPagesTypedLimits, GeneralK7DelayPeriodsAndTogglingTimes) {
  enum Field { DELAY, FR_ON, FR_OFF, TOGGLE_ON, TOGGLE_OFF };
  struct Case {
    Field field;
    const char* typed;
    bool accepted;
    uint32_t stored;  // the field as saved, in its own units
    const char* message;  // part of the refusal's message
  };
  const Case cases[] = {
      {DELAY, "0", true, 0, ""},              {DELAY, "127", true, 127, ""},
      {DELAY, "128", false, 0, "Maximum Value is 127"}, {DELAY, "255", false, 0, "Maximum Value is 127"},
      {DELAY, "256", false, 0, "Maximum Value is 127"}, {DELAY, "65663", false, 0, "Maximum Value is 127"},
      {DELAY, "x", false, 0, "Incorrect Value"},
      {FR_ON, "0", true, 0, ""},              {FR_ON, "81910", true, 8191, ""},
      {FR_ON, "81920", false, 0, "ON Period"}, {FR_ON, "99999", false, 0, "ON Period"},
      {FR_ON, "163840", false, 0, "ON Period"}, {FR_ON, "12345", false, 0, "ON Period"},
      {FR_ON, "-10", false, 0, "ON Period"},  {FR_OFF, "81910", true, 8191, ""},
      {FR_OFF, "82000", false, 0, "OFF Period"}, {FR_OFF, "163850", false, 0, "OFF Period"},
      {TOGGLE_ON, "42900", true, 429, ""},    {TOGGLE_ON, "42901", false, 0, "Toggle ON"},
      {TOGGLE_ON, "43000", false, 0, "Toggle ON"}, {TOGGLE_ON, "65536", false, 0, "Toggle ON"},
      {TOGGLE_ON, "70000", false, 0, "Toggle ON"}, {TOGGLE_ON, "131072", false, 0, "Toggle ON"},
      {TOGGLE_OFF, "0", true, 0, ""},         {TOGGLE_OFF, "65600", false, 0, "Toggle OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in field " + std::to_string(c.field));
    GeneralK7 g;
    switch (c.field) {
      case DELAY: g.ui.dimDelay->SetValue(c.typed); break;
      case FR_ON: g.ui.frOnPeriod->SetValue(c.typed); break;
      case FR_OFF: g.ui.frOffPeriod->SetValue(c.typed); break;
      case TOGGLE_ON: g.ui.period1->SetValue(c.typed); break;
      case TOGGLE_OFF: g.ui.period2->SetValue(c.typed); break;
    }
    std::string said;
    ASSERT_EQ(Checked(g.page, said), c.accepted) << said;
    if (!c.accepted) {
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
      continue;
    }
    EXPECT_EQ(said, "");
    switch (c.field) {
      case DELAY: EXPECT_EQ(g.page.getLedDimming(0) & 0x7Fu, c.stored); break;
      case FR_ON: EXPECT_EQ((g.page.getLedctrPowerOnFrAON(0) >> 16) & 0x1FFFu, c.stored); break;
      case FR_OFF: EXPECT_EQ(g.page.getLedctrPowerOnFrAON(0) & 0x1FFFu, c.stored); break;
      case TOGGLE_ON: EXPECT_EQ(g.page.getLedCtrlPowerAon(0) & 0x1FFu, c.stored); break;
      case TOGGLE_OFF: EXPECT_EQ((g.page.getLedCtrlPowerAon(0) >> 16) & 0x1FFu, c.stored); break;
    }
  }
}

// The Standby Led and RedezoZazizod Led pages' always-on times, and what each of the three pages does
// with a stored time beyond what a user may type (9 bits of 100 ms reach 51100): shown, not checked,
// kept; another such time typed is refused.
struct StandbyK7 {
  Wrappers w;
  StandbyLedTab::ui_controls_t ui = {w.choice(), w.combo(), w.combo(), w.check(), w.check(), w.choice(), w.text(), w.text(),
                                     w.text(),   w.text(),  w.box(),   w.box(),   w.box(),   w.text(),   &w.printer};
  StandbyLedTabK7 page{ui};
  explicit StandbyK7(uint32_t aon) {
    Regs regs;
    regs.led_ctrl_stdby_aon = {true, aon};
    page.UpdateUILeds(regs);
  }
  wComboBox* on() { return ui.onPeriod; }
  StandbyLedTabK7* page_() { return &page; }
  uint32_t Saved() { return page.getLedCtrlStdbyAon(0); }
};

struct ScLedK7 {
  Wrappers w;
  SCLedTab::ui_controls_t ui = {w.choice(), w.choice(), w.choice(), w.choice(), w.check(), w.check(), w.check(), w.check(),
                                w.choice(), w.check(),  w.check(),  w.check(),  w.combo(), w.combo(), w.check(), w.check(),
                                w.choice(), w.choice(), w.text(),   w.text(),   w.box(),   w.box(),   &w.printer};
  std::unique_ptr<SCLedTabK7> page;
  explicit ScLedK7(uint32_t aon) {
    SCLedTab::SetRevisionSourceForTesting([](uint32_t& r) {
      r = 32761;
      return true;
    });
    page = std::make_unique<SCLedTabK7>(ui);
    Regs regs;
    regs.led_ctrl_poweronpairing_aon = {true, aon};
    regs.avlnmgr_uke_control = {true, 12};
    page->UpdateUILeds(regs);
    page->UpdateUIUKECtrl(regs);
  }
  ~ScLedK7() { SCLedTab::SetRevisionSourceForTesting(nullptr); }
  wComboBox* on() { return ui.toggleOn; }
  SCLedTabK7* page_() { return page.get(); }
  uint32_t Saved() { return page->getLedCtrlPowerOnPairingAon(0); }
};

template <typename Page>
void TypedAndStoredTogglingTimes(const char* name) {
  SCOPED_TRACE(name);
  struct Case {
    const char* typed;
    bool accepted;
    uint32_t onField;
  };
  for (const Case& c : {Case{"42900", true, 429}, Case{"0", true, 0}, Case{"42901", false, 0}, Case{"43000", false, 0},
                        Case{"65536", false, 0}, Case{"70000", false, 0}, Case{"131072", false, 0}}) {
    SCOPED_TRACE(c.typed);
    Page p((3u << 16) | 12u);
    p.on()->SetValue(c.typed);
    std::string said;
    ASSERT_EQ(Checked(*p.page_(), said), c.accepted) << said;
    EXPECT_EQ(said.empty(), c.accepted) << said;
    if (c.accepted) { EXPECT_EQ(p.Saved() & 0x1FFu, c.onField); }
  }
  // Stored 51100 ms on and 42900 off: shown, no message, kept as stored.
  const uint32_t stored = (429u << 16) | 511u;
  Page p(stored);
  EXPECT_EQ(p.on()->GetValue(), "51100");
  std::string said;
  EXPECT_TRUE(Checked(*p.page_(), said));
  EXPECT_EQ(said, "");
  EXPECT_EQ(p.Saved(), stored);
  // Another time beyond 42900 is the user's: refused.
  p.on()->SetValue("51200");
  EXPECT_FALSE(Checked(*p.page_(), said));
}


struct GeneralK7Toggling : GeneralK7 {
  explicit GeneralK7Toggling(uint32_t aon) : GeneralK7(aon) {}
  wComboBox* on() { return ui.period1; }
  GeneralTabK7* page_() { return &page; }
  uint32_t Saved() { return page.getLedCtrlPowerAon(0); }
};

TEST(LedPagesTypedLimits, AlwaysOnTimesOfTheThreePagesTypedAndStored) {
  TypedAndStoredTogglingTimes<GeneralK7Toggling>("General");
  TypedAndStoredTogglingTimes<StandbyK7>("Standby Led");
  TypedAndStoredTogglingTimes<ScLedK7>("RedezoZazizod Led");
}

// LED4 mounted (bit 2 of board_options2) follows the LED4 choice only when the user changes it: a
// stored code without a label (no selection) and the "DISABLED" a fill shows keep the stored flag.
TEST(LedPagesWindowless, Led4MountedIsKeptUnlessTheUserChangesTheLed4Choice) {
  struct Case {
    const char* name;
    bool mounted;
    uint32_t led4Code;
    int chosen;  // the LED4 item the user picks, -2 for none
    bool saved;
  };
  const Case cases[] = {
      {"code without a label, untouched", true, 11, -2, true},
      {"code 15 without a label, untouched", true, 15, -2, true},
      {"DISABLED as stored, untouched", true, 0, -2, true},
      {"not mounted, untouched", false, 5, -2, false},
      {"not mounted, a GPIO chosen", false, 5, 3, true},
      {"mounted, DISABLED chosen", true, 5, 0, false},
      {"code without a label, a GPIO chosen", true, 11, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wrappers w;
    const GPIOMappingTab::ui_controls_t ui = {w.choice(), w.choice(), w.choice(), w.choice(), w.choice(), w.choice(),
                                              w.choice(), w.choice(), w.choice(), w.panel(),  nullptr};
    GPIOMappingTab page(ui);
    BtnLedTabs tabs;
    tabs[LedButtonPages::TAB_GPIO_MAPPING] = &page;
    Regs stored;
    stored.led_gpio_map = {true, c.led4Code << 12};
    stored.button_gpio_map = {true, 0};
    stored.led4_mounted = c.mounted;
    ButtonRegisterSet::Fill(tabs, stored);
    if (c.chosen >= -1) ui.led4->SetSelection(c.chosen);
    Regs saved;
    ASSERT_TRUE(ButtonRegisterSet::GetUIControlValues(tabs, saved));
    EXPECT_EQ(saved.led4_mounted, c.saved);
  }
}

}  // namespace
