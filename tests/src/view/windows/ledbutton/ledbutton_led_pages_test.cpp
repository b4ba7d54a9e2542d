// The LED pages on control wrappers without windows, for register sets no descriptor table gives: a
// K3 image that holds the standby always-on parameter, an image without avlnmgr_uke_control, and the
// stand-in's view of which bits a page sets, and an image holding led_gpio_map without button_gpio_map.
#include <gtest/gtest.h>

#include "ButtonRegisterSet.h"
#include "FactoryResetTab.h"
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
  wStaticBoxSizer* box() { return f.New(static_cast<wxStaticBoxSizer*>(nullptr)); }
  wPanel* panel() { return f.New(static_cast<wxPanel*>(nullptr)); }
};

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
  // LED3 on code 9 and LED4 on code 10, but LED4 not mounted: the GPIO page shows and saves LED4 as
  // "DISABLED", so the indication greys LED4 from the first fill on, not only after a save.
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
  EXPECT_EQ(first.led_gpio_map.value, 0x0900u);
  EXPECT_EQ(second.led_fr_ind_configured.value, first.led_fr_ind_configured.value);
  EXPECT_EQ(first.led_fr_ind_configured.value & 0xFu << 14, 3u << 14);
}

}  // namespace
