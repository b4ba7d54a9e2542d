// The LED pages on control wrappers without windows, for register sets no descriptor table gives: a
// K3 image that holds the standby always-on parameter, an image without avlnmgr_uke_control, and the
// stand-in's view of which bits a page sets.
#include <gtest/gtest.h>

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

}  // namespace
