// The LED pages of the "Leds and Buttons" window on a display, their own helpers driven through the
// entry points the window's handlers call, on real controls filled from sealed K3 and K7 images of
// revisions with and without the always-on, dimming and GPIO parameters: the GPIO sharing error and
// the HVTK7A note, LED6 and LED7 following LED3 and LED5, the General page's toggling and dimming
// checks and roundings, the standby period lists and typed times, the RedezoZazizod option exclusions,
// blink lists, timeout list and power-LED toggling, the Special options pair; what each page saves,
// also when a choice can show no item for the stored value. Pictures of the filled pages are kept.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ButtonWnds.h"
#include "GPIOMappingTab.h"
#include "GeneralTab.h"
#include "IMyCustomHelper.h"
#include "KeptRegistersPage.h"
#include "ParamDescriptorLib.h"
#include "interface/Engine.h"
#include "SCLedTab.h"
#include "SpecialOptionsTab.h"
#include "StandbyLedTab.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/wx_test_support.h"
#include "ledbutton_pages_rig.h"

namespace {

using B = ButtonWnds;
using Tab = LedButtonPages;

using namespace ledbuttontest;

// Picks the five notebook pages these tests drive through their real helpers. The SetUp factory
// builds the default page for these tabs and a NeutralPage for every other tab.
bool IsLedPage(LedButtonPages::tE_Tab tab) {
  return tab == Tab::TAB_GPIO_MAPPING || tab == Tab::TAB_GENERAL || tab == Tab::TAB_STANDBY_LED ||
         tab == Tab::TAB_SC_LED || tab == Tab::TAB_SPECIAL_OPTIONS;
}

// Fixture for every test below. Before each test it installs a page factory and a
// firmware-revision source on SCLedTab and ButtonWnds, and afterwards it removes both. These hooks
// are set through the classes, not through a window, so without the TearDown reset they would stay
// in force for the next test in the program.
class LedPages : public ::testing::Test {
 protected:
  // Both hooks must be in place before any Opened rig builds its window. The factory decides which
  // page objects the window creates, and the revision source answers the question that decides the
  // RedezoZazizod timeout list when that page is filled.
  void SetUp() override {
    // The factory gets the tab, whether the image is a K7 one and the window. For the LED tabs it
    // hands back what ButtonWnds::DefaultPage builds for that family.
    ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
      if (IsLedPage(tab)) return ButtonWnds::DefaultPage(tab, isK7, w);
      return new NeutralPage();
    });
    // Answers the firmware-word query from the fixture's revision member. When the member is empty
    // the source reports failure. The timeout test's nullopt case shows that failure gives the
    // 14-item list, the same as 32761.
    SCLedTab::SetRevisionSourceForTesting([this](uint32_t& r) {
      if (!revision) return false;
      r = *revision;
      return true;
    });
  }
  void TearDown() override {
    SCLedTab::SetRevisionSourceForTesting(nullptr);
    ButtonWnds::SetPageFactoryForTesting(nullptr);
  }
  // Firmware word handed to SCLedTab. Tests set it before they build a rig: 32761 or nothing gives
  // the 14-item timeout list, while 32762 or 0x00050403 gives the 7-item one.
  std::optional<uint32_t> revision;
  // Records each message box the pages raise, with its message, caption and style, instead of
  // showing it. Tests clear shown just before the step whose boxes they count.
  testsupport::DialogRecorder boxes;
};

// --- GPIO mapping

// A K7 image holding both maps; LED4 mounted; every LED and button on "DISABLED" to start with.
struct GpioRig : Opened {
  GpioRig()
      : Opened(FLASH_TYPE_K7_PARAMCONFIG, K7Revision({led_gpio_map, button_gpio_map, board_options2}), [](CustomParamContainer& c) {
          // Zeroing both maps puts every LED and button on code 0, which the lists show as
          // DISABLED.
          Set(c, led_gpio_map, 0);
          Set(c, button_gpio_map, 0);
          // As SetBits is used throughout, the second argument selects the bits and the third
          // gives their new value. Here both are bit 2, so only the LED4-mounted flag of
          // board_options2 changes, and LED4 starts mounted.
          SetBits(c, board_options2, 1u << 2, 1u << 2);
        }) {}
  // Maps an LED number to its choice control. n must be 1 to 7, because it indexes the seven-entry
  // array at n - 1.
  wxChoice* Led(int n) {
    const long ids[] = {B::ID_CHOICE_LED1_LINKTOGPIO, B::ID_CHOICE_LED2_LINKTOGPIO, B::ID_CHOICE_LED3_LINKTOGPIO,
                        B::ID_CHOICE_LED4_LINKTOGPIO, B::ID_CHOICE_LED5_LINKTOGPIO, B::ID_CHOICE_LED6_LINKTOGPIO,
                        B::ID_CHOICE_LED7_LINKTOGPIO};
    return ctl<wxChoice>(ids[n - 1]);
  }
  // Any n other than 1 gives button 2's choice.
  wxChoice* Button(int n) { return ctl<wxChoice>(n == 1 ? B::ID_CHOICE_BUTTON1_LINKTOGPIO : B::ID_CHOICE_BUTTON2_LINKTOGPIO); }
  // The GPIO mapping page's helper. Tests send it the events the window's handlers would send.
  GPIOMappingTab* Page() { return page<GPIOMappingTab>(Tab::TAB_GPIO_MAPPING); }
  // The user picks a GPIO for LED n (or button -n).
  void Pick(int which, const char* gpio) {
    // A positive which names LED which and a negative one names button -which. The control is set
    // first and the event sent after, because the event carries only the LED or button number, so
    // the page must find the new GPIO already on the control. SetStringSelection fails for a label
    // not in the list, and the assertion then prints that label.
    if (which > 0) {
      ASSERT_TRUE(Led(which)->SetStringSelection(gpio)) << gpio;
      Page()->SendEvent(GPIOMappingTab::LED_CHOICE_CHANGED, static_cast<led_t>(which));
    } else {
      ASSERT_TRUE(Button(-which)->SetStringSelection(gpio)) << gpio;
      Page()->SendEvent(GPIOMappingTab::BUTTON_CHOICE_CHANGED, static_cast<button_input_t>(-which));
    }
  }
};

// The GPIO lists follow code order, not GPIO number. Item i carries code i from DISABLED up to
// GPIO_2 (0 to 10): GPIO_7 is item 5 and is saved as 5, and GPIO_3 is item 3 and is saved as 3.
// GPIO_13 sits at item 11 but is saved as 13, and button 2's extra GPIO_AONWAKE_PAD is saved as
// 14, as the GPIO-note test checks. Codes 11 and 15 have no item.
TEST_F(LedPages, GpioListsInCodeOrderAndThePageFollowsTheImage) {
  GpioRig rig;
  ASSERT_TRUE(rig.loaded && rig.filled);
  const std::vector<std::string> gpios = {"DISABLED", "GPIO_0", "GPIO_1", "GPIO_3", "GPIO_6", "GPIO_7",
                                          "GPIO_8",   "GPIO_11", "GPIO_4", "GPIO_5", "GPIO_2", "GPIO_13"};
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(Opened::Items(rig.Led(n)), gpios) << n;
  EXPECT_EQ(Opened::Items(rig.Button(1)), gpios);
  std::vector<std::string> button2 = gpios;
  button2.push_back("GPIO_AONWAKE_PAD");
  // Button 2 alone lists the extra wake pad after the common twelve.
  EXPECT_EQ(Opened::Items(rig.Button(2)), button2);
  // With both maps in the image, the GPIO page is enabled.
  EXPECT_TRUE(rig.window->GetPagePanel(Tab::TAB_GPIO_MAPPING)->IsEnabled());
  // K3 images hold neither map: the page is disabled and unread.
  Opened k3(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev);
  ASSERT_TRUE(k3.loaded && k3.filled);
  EXPECT_FALSE(k3.window->GetPagePanel(Tab::TAB_GPIO_MAPPING)->IsEnabled());
  EXPECT_TRUE(k3.window->GetPagePanel(Tab::TAB_GENERAL)->IsEnabled());
  // Saving still succeeds with the GPIO page disabled on a K3 image.
  EXPECT_TRUE(k3.Save());
}

// Each case starts from a fresh rig, so a GPIO taken in one case cannot count as shared in the
// next. LED6 follows LED3 and LED7 follows LED5, so the LED6 case first gives LED3 a GPIO and the
// LED7 case picks LED5 before LED7. Without those earlier picks the follower's choice would be
// disabled.
TEST_F(LedPages, GpioSharingIsRefusedWithItsMessageExceptForLed6And7AndDisabled) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> picks;  // LED n, or button -n
    bool shared;
  };
  const Case cases[] = {
      {"LED1 and BUTTON1 on GPIO_3", {{1, "GPIO_3"}, {-1, "GPIO_3"}}, true},
      {"LED2 and LED5 on GPIO_0", {{2, "GPIO_0"}, {5, "GPIO_0"}}, true},
      {"LED4 and BUTTON2 on GPIO_1", {{4, "GPIO_1"}, {-2, "GPIO_1"}}, true},
      {"LED1 and LED6 on GPIO_3", {{3, "GPIO_6"}, {1, "GPIO_3"}, {6, "GPIO_3"}}, false},
      {"LED5 and LED7 on GPIO_7", {{5, "GPIO_7"}, {7, "GPIO_7"}}, false},
      {"several on DISABLED", {{1, "DISABLED"}, {2, "DISABLED"}, {-1, "DISABLED"}, {-2, "DISABLED"}}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GpioRig rig;
    ASSERT_TRUE(rig.loaded && rig.filled);
    boxes.shown.clear();
    for (const auto& p : k.picks) rig.Pick(p.first, p.second);
    size_t errors = 0;
    // Only boxes with the error icon count. The comparison needs at least one when sharing, so a
    // case may raise the error more than once while it picks.
    for (const auto& b : boxes.shown)
      if (b.style & wxICON_ERROR) {
        ++errors;
        EXPECT_EQ(b.message, "Leds are not allowed to share the same GPIO between them neither with buttons");
        EXPECT_EQ(b.caption, "GPIO mapping");
      }
    EXPECT_EQ(errors > 0, k.shared);
    // Showing the page again tells it again; OK refuses and writes nothing.
    boxes.shown.clear();
    // PAGE_SHOWN runs the sharing check again and must raise exactly one box when a GPIO is shared
    // and none otherwise.
    rig.Page()->SendEvent(GPIOMappingTab::PAGE_SHOWN);
    EXPECT_EQ(boxes.shown.size(), k.shared ? 1u : 0u);
    const uint32_t before = rig.Value(led_gpio_map);
    // A refused save must leave led_gpio_map at the value read just before it.
    EXPECT_EQ(rig.Save(), !k.shared);
    if (k.shared) { EXPECT_EQ(rig.Value(led_gpio_map), before); }
    // The collection refuses on its own too.
    ButtonsHelper::tS_Regs regs;
    // GetUIControlValuesAllUI gathers the page into a register set and returns false on sharing
    // even when it is called directly, without the window's save path.
    EXPECT_EQ(rig.Page()->GetUIControlValuesAllUI(regs), !k.shared);
  }
}

// Each case picks one GPIO. The note appears, as information and not as an error, for the GPIOs
// marked told, and the save still goes through. Each 4-bit slot then holds the GPIO's code. LED n
// sits at shift 4 × (n - 1) of led_gpio_map and button n at 4 × (n - 1) of button_gpio_map: LED2
// on GPIO_4 is 8 in bits 4-7, and LED5 on GPIO_2 is 10 in bits 16-19.
TEST_F(LedPages, GpiosMissingOnHvtk7aAreToldAndSavedByTheirCode) {
  struct Case {
    int which;
    const char* gpio;
    bool told;
    t_param reg;
    int shift;
    uint32_t code;
  };
  const Case cases[] = {
      {2, "GPIO_4", true, led_gpio_map, 4, 8},          {1, "GPIO_13", true, led_gpio_map, 0, 13},
      {5, "GPIO_2", true, led_gpio_map, 16, 10},        {-1, "GPIO_5", true, button_gpio_map, 0, 9},
      {-2, "GPIO_AONWAKE_PAD", false, button_gpio_map, 4, 14}, {3, "GPIO_11", false, led_gpio_map, 8, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gpio);
    GpioRig rig;
    ASSERT_TRUE(rig.loaded && rig.filled);
    boxes.shown.clear();
    rig.Pick(k.which, k.gpio);
    // The count is asserted rather than expected, so the index below exists.
    ASSERT_EQ(boxes.shown.size(), k.told ? 1u : 0u);
    if (k.told) {
      EXPECT_EQ(boxes.shown[0].message, "GPIO selected only available for HVTK7D/HVTK7E/HVTK7F");
      EXPECT_EQ(boxes.shown[0].caption, "GPIO mapping");
      EXPECT_TRUE(boxes.shown[0].style & wxICON_INFORMATION);
    }
    // After the note, the choice still shows the GPIO that was picked.
    wxChoice* c = k.which > 0 ? rig.Led(k.which) : rig.Button(-k.which);
    EXPECT_EQ(c->GetStringSelection(), k.gpio);
    ASSERT_TRUE(rig.Save());
    // Field(value, shift, width) reads width bits from shift upwards. That is how each test below
    // reads the registers the pages saved.
    EXPECT_EQ(Field(rig.Value(k.reg), k.shift, 4), k.code);
  }
}

// LED6's choice is enabled only while LED3 has a GPIO, and LED7's only while LED5 has one.
// Disabling a follower leaves its selection in place, and the save writes it: LED6 on GPIO_8 is 6
// in bits 20-23 and LED7 on GPIO_6 is 4 in bits 24-27. LED3, back on DISABLED, is 0 in bits 8-11.
TEST_F(LedPages, Led6And7FollowLed3And5AndKeepTheirSelection) {
  GpioRig rig;
  ASSERT_TRUE(rig.loaded && rig.filled);
  // Everything on DISABLED: LED6 and LED7 are disabled.
  EXPECT_FALSE(rig.Led(6)->IsEnabled());
  EXPECT_FALSE(rig.Led(7)->IsEnabled());
  rig.Pick(3, "GPIO_0");
  EXPECT_TRUE(rig.Led(6)->IsEnabled());
  rig.Pick(6, "GPIO_8");
  rig.Pick(5, "GPIO_1");
  EXPECT_TRUE(rig.Led(7)->IsEnabled());
  rig.Pick(7, "GPIO_6");
  // Taking LED3 and then LED5 back to DISABLED disables LED6 and LED7 again.
  rig.Pick(3, "DISABLED");
  rig.Pick(5, "DISABLED");
  EXPECT_FALSE(rig.Led(6)->IsEnabled());
  EXPECT_FALSE(rig.Led(7)->IsEnabled());
  EXPECT_EQ(rig.Led(6)->GetStringSelection(), "GPIO_8");
  ASSERT_TRUE(rig.Save());
  const uint32_t map = rig.Value(led_gpio_map);
  EXPECT_EQ(Field(map, 20, 4), 6u);  // LED6 still saved: GPIO_8
  EXPECT_EQ(Field(map, 24, 4), 4u);  // LED7: GPIO_6
  EXPECT_EQ(Field(map, 8, 4), 0u);
}

// With bit 2 of board_options2 clear, LED4's choice shows DISABLED even though the map holds
// 0x00001000, code 1 in bits 12-15. A save writes back both the clear bit and that code 1.
// Choosing GPIO_7 and sending the change event then sets bit 2 and writes GPIO_7's code 5 in bits
// 12-15.
TEST_F(LedPages, Led4ShowsDisabledUnlessMountedAndChoosingAGpioMountsIt) {
  const uint32_t rev = K7Revision({led_gpio_map, button_gpio_map, board_options2});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    Set(c, led_gpio_map, 0x00001000);  // LED4 on code 1 ("GPIO_0"), LED1 to LED3 disabled
    Set(c, button_gpio_map, 0);
    SetBits(c, board_options2, 1u << 2, 0);
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* led4 = rig.ctl<wxChoice>(B::ID_CHOICE_LED4_LINKTOGPIO);
  EXPECT_EQ(led4->GetStringSelection(), "DISABLED");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(board_options2), 2, 1), 0u);
  EXPECT_EQ(Field(rig.Value(led_gpio_map), 12, 4), 1u) << "the code of an unmounted LED4 stays until a GPIO is chosen";
  led4->SetStringSelection("GPIO_7");
  rig.page<GPIOMappingTab>(Tab::TAB_GPIO_MAPPING)->SendEvent(GPIOMappingTab::LED_CHOICE_CHANGED, LED_4);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(board_options2), 2, 1), 1u);
  EXPECT_EQ(Field(rig.Value(led_gpio_map), 12, 4), 5u);
}

// Codes 11 in LED1's slot and 15 in button 2's slot (0xF0 >> 4) have no list item, so both choices
// show no selection. The save writes the maps but keeps those slots as stored.
TEST_F(LedPages, AGpioCodeWithoutALabelShowsNothingAndIsKeptUntilAGpioIsChosen) {
  const uint32_t rev = K7Revision({led_gpio_map, button_gpio_map});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    Set(c, led_gpio_map, 0x0000000B);  // LED1 on code 11: no label
    Set(c, button_gpio_map, 0x000000F0);  // BUTTON2 on code 15: no label
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE_LED1_LINKTOGPIO)->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE_BUTTON2_LINKTOGPIO)->GetSelection(), wxNOT_FOUND);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_gpio_map), 0, 4), 11u);
  EXPECT_EQ(Field(rig.Value(button_gpio_map), 4, 4), 15u);
  // Another LED chosen: the map is written, the codes without a label in it stay.
  rig.ctl<wxChoice>(B::ID_CHOICE_LED2_LINKTOGPIO)->SetStringSelection("GPIO_1");
  // LED2 on GPIO_1 puts code 2 in bits 4-7 beside LED1's unlabelled 11 (0xB) in bits 0-3, so the
  // low byte reads 0x2B.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_gpio_map), 0, 8), 0x2Bu);
  // A GPIO chosen for LED1 replaces its code.
  rig.ctl<wxChoice>(B::ID_CHOICE_LED1_LINKTOGPIO)->SetStringSelection("GPIO_0");
  // Once LED1 shows GPIO_0, its slot takes code 1 in place of 11.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_gpio_map), 0, 4), 1u);
}

// --- General

TEST_F(LedPages, GeneralK7TogglingInMillisecondsRoundsAndRefuses) {
  const uint32_t rev = K7Revision({led_ctrl_power_aon});
  ASSERT_NE(rev, 0u);
  // on and off are typed into the two boxes. onAfter is what the ON box shows after the save
  // attempt. onField and offField are the 9-bit fields at bits 0 and 16 of led_ctrl_power_aon,
  // counted in 100 ms.
  struct Case {
    const char* on;
    const char* off;
    bool accepted;
    const char* onAfter;
    std::vector<std::string> messages;
    uint32_t onField, offField;
  };
  // Typed milliseconds are rounded down to 100 ms with a note: 450 becomes 400 and is stored as 4,
  // and OFF 250 becomes 200 and is stored as 2. 42900 is accepted as 429, but 43000, 50000 and
  // non-numbers are refused. ON is checked before OFF and the first refusal ends the save, so the
  // third case reports ON alone and leaves 0 in the ON box.
  const Case cases[] = {
      {"450", "300", true, "400", {"Toggle ON value has been rounded to multiple of 100ms"}, 4, 3},
      {"42900", "250", true, "42900", {"Toggle OFF value has been rounded to multiple of 100ms"}, 429, 2},
      {"50000", "abc", false, "0", {"Toggle ON value has incorrect format or value"}, 0, 0},
      {"100", "43000", false, "100", {"Toggle OFF value has incorrect format or value"}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.on) + "/" + k.off);
    // 0x00050007 opens with ON 700 and OFF 500: each field is multiplied by 100, 7 from bits 0-8
    // and 5 from bits 16-24.
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) { Set(c, led_ctrl_power_aon, 0x00050007); });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* first = rig.ctl<wxComboBox>(B::ID_COMBOBOX6);
    auto* second = rig.ctl<wxComboBox>(B::ID_COMBOBOX7);
    EXPECT_EQ(first->GetValue(), "700");
    EXPECT_EQ(second->GetValue(), "500");
    // These labels mark the millisecond mode that the image's led_ctrl_power_aon selects.
    EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT6)->GetLabel(), "Toggling on =");
    EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT10)->GetLabel(), "msec");
    first->SetValue(k.on);
    second->SetValue(k.off);
    boxes.shown.clear();
    EXPECT_EQ(rig.Save(), k.accepted);
    std::vector<std::string> said;
    for (const auto& b : boxes.shown) {
      said.push_back(std::string(b.message.utf8_str()));
      EXPECT_EQ(b.caption, "Power Indication - General Tab");
    }
    EXPECT_EQ(said, k.messages);
    // The check rewrites the ON box: the rounded value, or 0 after a format error.
    EXPECT_EQ(first->GetValue(), k.onAfter);
    if (k.accepted) {
      EXPECT_EQ(Field(rig.Value(led_ctrl_power_aon), 0, 9), k.onField);
      EXPECT_EQ(Field(rig.Value(led_ctrl_power_aon), 16, 9), k.offField);
    } else {
      // A refused save leaves the register at the image's 0x00050007.
      EXPECT_EQ(rig.Value(led_ctrl_power_aon), 0x00050007u);
    }
  }
  // Showing the page checks both boxes, whatever the first gives.
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev);
  ASSERT_TRUE(rig.loaded && rig.filled);
  // On PAGE_SHOWN, x in ON fails and 150 in OFF rounds down to 100. Both boxes are reported,
  // whereas the save stops at the first failing box.
  rig.ctl<wxComboBox>(B::ID_COMBOBOX6)->SetValue("x");
  rig.ctl<wxComboBox>(B::ID_COMBOBOX7)->SetValue("150");
  boxes.shown.clear();
  rig.page<GeneralTab>(Tab::TAB_GENERAL)->SendEvent(GeneralTab::PAGE_SHOWN);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].message, "Toggle ON value has incorrect format or value");
  EXPECT_EQ(boxes.shown[1].message, "Toggle OFF value has been rounded to multiple of 100ms");
  EXPECT_EQ(rig.ctl<wxComboBox>(B::ID_COMBOBOX7)->GetValue(), "100");
}

// Without led_ctrl_power_aon, both boxes are 11-item percentage lists indexed by the top two
// nibbles of led_timing. 0x3C000000 puts 3 in bits 28-31, which shows as item 3, "30". It puts 12
// in bits 24-27, which has no item, so the second box shows no selection.
TEST_F(LedPages, GeneralK7WithoutTheAlwaysOnParameterOffersPercentages) {
  const uint32_t rev = K7Revision({}, {led_ctrl_power_aon});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    SetBits(c, led_timing, 0xFF000000u, 0x3C000000u);  // toggling on index 3, off index 12 (no item)
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* first = rig.ctl<wxComboBox>(B::ID_COMBOBOX6);
  auto* second = rig.ctl<wxComboBox>(B::ID_COMBOBOX7);
  const std::vector<std::string> percent = {"OFF", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
  EXPECT_EQ(Opened::Items(first), percent);
  EXPECT_EQ(first->GetSelection(), 3);
  EXPECT_EQ(second->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT10)->GetLabel(), "%");
  // Choosing OFF (item 0) and running the handler turns the unit label into a single space.
  first->SetSelection(0);
  rig.page<GeneralTab>(Tab::TAB_GENERAL)->OnPowerBlinkPeriodChoiceSelect();
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT10)->GetLabel(), " ");
  // List mode raises no box on page show or save. OFF saves index 0, and the unshown 12 goes back
  // unchanged.
  boxes.shown.clear();
  rig.page<GeneralTab>(Tab::TAB_GENERAL)->SendEvent(GeneralTab::PAGE_SHOWN);
  ASSERT_TRUE(rig.Save());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Field(rig.Value(led_timing), 28, 4), 0u);
  EXPECT_EQ(Field(rig.Value(led_timing), 24, 4), 12u);  // no item: the stored index stays
}

// 0x8205 opens with the delay box at 5 (bits 0-6) and dimming enabled (bit 15). The test also
// expects the link-button-push box checked and the Ethernet-link-up box clear. When a save
// succeeds, bits 0-6 take the typed delay and bit 15 the enable box.
TEST_F(LedPages, GeneralK7DimmingDelayIsChecked) {
  const uint32_t rev = K7Revision({led_dimming});
  ASSERT_NE(rev, 0u);
  struct Case {
    bool enabled;
    const char* delay;
    const char* message;  // null: accepted
    uint32_t saved;       // bits 0-6 when accepted
  };
  // 128 and 129 get the maximum message, and empty or non-numeric text gets the incorrect-value
  // message. With dimming off the delay box is disabled and not read, so 999 passes, the stored 5
  // stays and bit 15 is cleared.
  const Case cases[] = {
      // The delay is 7 bits: 127 is the most; 128 would be stored as 0.
      {true, "128", "Dimming Leds Time: Maximum Value is 127", 0}, {true, "129", "Dimming Leds Time: Maximum Value is 127", 0},
      {true, "127", nullptr, 127},
      {true, "", "Dimming Leds Time: Incorrect Value", 0},        {true, "x1", "Dimming Leds Time: Incorrect Value", 0},
      {false, "999", nullptr, 5},  // off: the delay is not read, the stored one stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.delay);
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) { Set(c, led_dimming, 0x8205); });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* enable = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_LEDS_DIMMING_AFTER_x_MIN_IND);
    auto* delay = rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN);
    EXPECT_TRUE(enable->GetValue());
    EXPECT_EQ(delay->GetValue(), "5");
    EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_LEDS_OUT_OF_DIMMING_ON_LINK_BUTTON_PUSH_CHECKBOX)->GetValue());
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_LEDS_OUT_OF_DIMMING_ON_ETH_LINK_UP_CHECKBOX)->GetValue());
    enable->SetValue(k.enabled);
    // DIMMING_ENABLE_CLICKED makes the delay box's enabled state follow the checkbox.
    rig.page<GeneralTab>(Tab::TAB_GENERAL)->SendEvent(GeneralTab::DIMMING_ENABLE_CLICKED);
    EXPECT_EQ(delay->IsEnabled(), k.enabled);
    // In wxWidgets, ChangeValue sets the text without sending a text event, so the save is the
    // first thing to check it.
    delay->ChangeValue(k.delay);
    boxes.shown.clear();
    EXPECT_EQ(rig.Save(), k.message == nullptr);
    if (k.message) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].message, k.message);
      EXPECT_EQ(boxes.shown[0].caption, "Dimming Leds - General Tab");
      // A refused save leaves led_dimming at the image's 0x8205.
      EXPECT_EQ(rig.Value(led_dimming), 0x8205u);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(Field(rig.Value(led_dimming), 0, 7), k.saved);
      EXPECT_EQ(Field(rig.Value(led_dimming), 15, 1), k.enabled ? 1u : 0u);
    }
  }
  // 127 passes the check, 128 (the field's 0) does not.
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) { Set(c, led_dimming, 0x8005); });
  ASSERT_TRUE(rig.loaded && rig.filled);
  rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN)->ChangeValue("127");
  boxes.shown.clear();
  // IntegrityCheck runs the window's checks without saving: 127 passes without a box, and 128
  // fails with one.
  EXPECT_TRUE(rig.window->IntegrityCheck());
  EXPECT_TRUE(boxes.shown.empty());
  rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL_LEDS_DIMMING_AFTER_X_MIN)->ChangeValue("128");
  EXPECT_FALSE(rig.window->IntegrityCheck());
  EXPECT_EQ(boxes.shown.size(), 1u);
  // Images without led_dimming hide the box and leave the register alone.
  Opened other(FLASH_TYPE_K7_PARAMCONFIG, K7Revision({}, {led_dimming}));
  ASSERT_TRUE(other.loaded && other.filled);
  // With no led_dimming in the image, getLedDimming hands its argument back unchanged: 0x1234 in,
  // 0x1234 out.
  EXPECT_EQ(other.page<GeneralTabK7>(Tab::TAB_GENERAL)->getLedDimming(0x1234), 0x1234);
}

// The power and upgrade lists include LED4 only when bit 2 of board_options2 marks it mounted.
// Under mask 0xE0000007, 0x80000004 puts 4 in bits 0-2 and 4 in bits 29-31. Without LED4 in the
// list the power choice shows nothing, yet the save writes both 4s back.
TEST_F(LedPages, GeneralLedListsFollowLed4AndStoredLedsWithoutAnItemStay) {
  const uint32_t rev = K7Revision({board_options2});
  for (bool mounted : {false, true}) {
    SCOPED_TRACE(mounted);
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [&](CustomParamContainer& c) {
      SetBits(c, board_options2, 1u << 2, mounted ? 1u << 2 : 0);
      SetBits(c, led_output_sel, 0xE0000007u, 0x80000004u);  // power LED4, upgrade LED4
      // Bit 11 of led_options, which the K3 test ties to the upgrade indication box, is set so the
      // upgrade LED choice is in use.
      SetBits(c, led_options, 1u << 11, 1u << 11);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* power = rig.ctl<wxChoice>(B::ID_CHOICE28);
    auto* upgrade = rig.ctl<wxChoice>(B::ID_CHOICE37);
    std::vector<std::string> leds = {"NONE", "LED1", "LED2", "LED3"};
    if (mounted) leds.push_back("LED4");
    EXPECT_EQ(Opened::Items(power), leds);
    EXPECT_EQ(Opened::Items(upgrade), leds);
    EXPECT_FALSE(power->IsEnabled());
    EXPECT_EQ(power->GetStringSelection(), mounted ? "LED4" : "");
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_output_sel), 0, 3), 4u);
    EXPECT_EQ(Field(rig.Value(led_output_sel), 29, 3), 4u);
    // Mapping LED4 on the GPIO page offers it; unmapping takes a chosen LED4 back to NONE.
    rig.page<GeneralTab>(Tab::TAB_GENERAL)->OnGPIOMappingChoiceLed4LinkToGpioSelect(true);
    upgrade->SetStringSelection("LED4");
    // OnGPIOMappingChoiceLed4LinkToGpioSelect(true), the call just above, adds LED4 as the GPIO
    // page's mapping would. Calling it with false removes LED4 and moves a selected LED4 back to
    // NONE.
    rig.page<GeneralTab>(Tab::TAB_GENERAL)->OnGPIOMappingChoiceLed4LinkToGpioSelect(false);
    EXPECT_EQ(upgrade->GetStringSelection(), "NONE");
  }
}

// Bit 6 of board_options2 gives a five-item Ethernet indication list when set and a six-item list
// when clear. The index in led_options bits 28-30 maps onto different items in the two lists: 4
// has no item when set but is the PHY-status interrupt item when clear, and 7 has no item in
// either. An index with no item is saved back as it was.
TEST_F(LedPages, GeneralEthernetIndicationWithTheLedSharedOrNot) {
  const uint32_t rev = K7Revision({board_options2});
  struct Case {
    bool shared;
    uint32_t stored;
    const char* shown;  // empty: no selection
    uint32_t saved;
  };
  const Case cases[] = {
      {true, 5, "Copper link and device is receiving or transmiting packets", 5},
      {true, 4, "", 4},  // no item: the stored indication stays
      {true, 2, "Copper receive activity", 2},
      {false, 4, "Interrupt indication based on changes in the PHY status", 4},
      {false, 5, "Copper link and device is receiving or transmiting packets", 5},
      {false, 7, "", 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.stored) + (k.shared ? " shared" : ""));
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [&](CustomParamContainer& c) {
      SetBits(c, board_options2, 1u << 6, k.shared ? 1u << 6 : 0);
      SetBits(c, led_options, 7u << 28, k.stored << 28);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* eth = rig.ctl<wxChoice>(B::ID_CHOICE_LED_ETH_IND);
    EXPECT_EQ(eth->GetCount(), k.shared ? 5u : 6u);
    // The string is read only when an item is selected, so an empty expectation means no
    // selection.
    EXPECT_EQ(eth->GetSelection() >= 0 ? eth->GetStringSelection() : wxString(), k.shown);
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_options), 28, 3), k.saved);
  }
}

TEST_F(LedPages, GeneralK3BlinkPeriodAndUpgradePeriodTexts) {
  struct Case {
    uint32_t index;
    const char* item;
    const char* unit;
  };
  for (const Case& k : {Case{3, "1.5", "sec"}, Case{0, "OFF", "   "}, Case{15, "7.5", "sec"}}) {
    SCOPED_TRACE(k.item);
    Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, [&](CustomParamContainer& c) {
      // Bits 4-7 at 2 give the RedezoZazizod active-state period that the upgrade period label
      // copies, 100, while the upgrade indication is on.
      SetBits(c, led_timing, 0xF00000F0u, (k.index << 28) | (2u << 4));  // RedezoZazizod active state "100"
      SetBits(c, led_options, (1u << 11) | (1u << 1), (1u << 11) | (1u << 1));
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* period = rig.ctl<wxComboBox>(B::ID_COMBOBOX6);
    EXPECT_EQ(period->GetStringSelection(), k.item);
    EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT10)->GetLabel(), k.unit);
    EXPECT_FALSE(rig.ctl<wxComboBox>(B::ID_COMBOBOX7)->IsShown());
    EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE_LED_ETH_IND)->IsEnabled());
    auto* upgradePeriod = rig.ctl<wxStaticText>(B::ID_STATICTEXT33);
    EXPECT_EQ(upgradePeriod->GetLabel(), "100");
    // Upgrade indication off: "NONE" whatever the active-state period shows.
    rig.ctl<wxCheckBox>(B::ID_CHECKBOX13)->SetValue(false);
    // Clearing the upgrade box and running its handler sets the label to NONE and disables the
    // upgrade LED choice. The save then clears bit 11 and keeps the blink index.
    rig.page<GeneralTab>(Tab::TAB_GENERAL)->OnUpgradeBlinkCheckBoxClick();
    EXPECT_EQ(upgradePeriod->GetLabel(), "NONE");
    EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE37)->IsEnabled());
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_timing), 28, 4), k.index);
    EXPECT_EQ(Field(rig.Value(led_options), 11, 1), 0u);
  }
}

// (25 << 16) | 7 in led_ctrl_poweronfr_aon shows 250 and 70, so both fields count 10 ms. 1230
// typed into the first box is saved as 123 in the 13-bit field at bit 16. In led_control, bit 29
// and bit 16 start set and bits 26-28 clear.
TEST_F(LedPages, GeneralK7PowerIndicationBoxesFollowDisablePower) {
  const uint32_t rev = K7Revision({led_ctrl_poweronfr_aon});
  ASSERT_NE(rev, 0u);
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    SetBits(c, led_control, 0x3C010000u, (1u << 29) | (1u << 16));  // blinks during factory reset, power indication on
    Set(c, led_ctrl_poweronfr_aon, (25u << 16) | 7u);
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* disable = rig.ctl<wxCheckBox>(B::ID_CHECKBOX9);
  auto* onText = rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL2);
  EXPECT_EQ(onText->GetValue(), "250");
  EXPECT_EQ(rig.ctl<wxTextCtrl>(B::ID_TEXTCTRL3)->GetValue(), "70");
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE65)->GetSelection(), 1);
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX36)->IsEnabled());
  // Checking the disable box and running its handler enables the factory-reset boxes and the ON
  // time. The save then has bit 26 set beside the stored bit 29, so bits 26-29 read 0x9.
  disable->SetValue(true);
  rig.page<GeneralTab>(Tab::TAB_GENERAL)->OnDisablePowerIndication();
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX36)->IsEnabled());
  EXPECT_TRUE(onText->IsEnabled());
  onText->ChangeValue("1230");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_ctrl_poweronfr_aon), 16, 13), 123u);
  EXPECT_EQ(Field(rig.Value(led_control), 26, 4), 0x9u);  // bits 26 and 29
  EXPECT_EQ(Field(rig.Value(led_control), 16, 1), 1u);
  // Unchecking the disable box greys the ON time and CHECKBOX10 again.
  disable->SetValue(false);
  rig.page<GeneralTab>(Tab::TAB_GENERAL)->OnDisablePowerIndication();
  EXPECT_FALSE(onText->IsEnabled());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX10)->IsEnabled());
}

// --- Standby Led

TEST_F(LedPages, StandbyK3LedAndTheMinimumTimeLists) {
  // The image gets 3 in led_output_sel bits 9-11, which shows LED3. led_timing gets 5 in bits
  // 8-11, 1 in bits 12-15 and 4 in bits 24-27. led_options gets bit 20 set and bit 10 clear. With
  // bit 20 set, the ON box is a 16-item list of index × 0.16 s (item 1 is 0.160, the stored 5 is
  // 0.80).
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, [](CustomParamContainer& c) {
    SetBits(c, led_output_sel, 7u << 9, 3u << 9);
    SetBits(c, led_options, (1u << 20) | (1u << 10), 1u << 20);
    SetBits(c, led_timing, 0x0F00FF00u, (5u << 8) | (1u << 12) | (4u << 24));
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE21)->GetStringSelection(), "LED3");
  auto* on = rig.ctl<wxComboBox>(B::ID_COMBOBOX8);
  auto* minTime = rig.ctl<wxCheckBox>(B::ID_CHECKBOX32);
  EXPECT_TRUE(minTime->GetValue());
  EXPECT_EQ(on->GetCount(), 16u);
  EXPECT_EQ(on->GetString(1), "0.160");
  EXPECT_EQ(on->GetStringSelection(), "0.80");
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT42)->GetLabel(), "sec   OFF Period =");
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX4)->IsShown());
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE24)->IsEnabled());  // exit indication off
  EXPECT_FALSE(rig.ctl<wxStaticText>(B::ID_STATICTEXTWARNMSG_STDBY_LED)->IsShown());
  // Unchecking the minimum-time box switches to the half-second list. The same index 5 now reads
  // 2.5, and the save keeps every stored index while clearing bit 20.
  minTime->SetValue(false);
  rig.page<StandbyLedTab>(Tab::TAB_STANDBY_LED)->OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick();
  EXPECT_EQ(on->GetStringSelection(), "2.5");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_output_sel), 9, 3), 3u);
  EXPECT_EQ(Field(rig.Value(led_timing), 8, 4), 5u);
  EXPECT_EQ(Field(rig.Value(led_timing), 12, 4), 1u);
  EXPECT_EQ(Field(rig.Value(led_timing), 24, 4), 4u);
  EXPECT_EQ(Field(rig.Value(led_options), 20, 1), 0u);
}

// The box is checked while the image's bit 20 stays clear. Index 3 in bits 8-11 then reads 0.48,
// three steps of 0.16 s.
TEST_F(LedPages, StandbyFurtherFillShowsTheStoredFlagsLists) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, [](CustomParamContainer& c) {
    SetBits(c, led_options, 1u << 20, 0);
    SetBits(c, led_timing, 0xFF00u, 0x0300u);
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* on = rig.ctl<wxComboBox>(B::ID_COMBOBOX8);
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX32)->SetValue(true);
  rig.page<StandbyLedTab>(Tab::TAB_STANDBY_LED)->OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick();
  EXPECT_EQ(on->GetStringSelection(), "0.48");
  // The box left checked; the image's flag is clear: the half-second list again.
  ASSERT_TRUE(rig.helper.UpdateView());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX32)->GetValue());
  EXPECT_EQ(on->GetString(1), "0.5");
  EXPECT_EQ(on->GetStringSelection(), "1.5");
}

// Without led_ctrl_stdby_aon the K7 ON and OFF boxes are percentage lists. 2 in bits 8-11 shows 20
// in an 11-item list that starts at Solid, and 13 in bits 12-15 has no item there. The standby LED
// choice offers Disabled and Enabled, so the 5 in bits 9-11 shows nothing and is saved back
// unchanged.
TEST_F(LedPages, StandbyK7ListModeAndNote) {
  const uint32_t rev = K7Revision({}, {led_ctrl_stdby_aon});
  ASSERT_NE(rev, 0u);
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    SetBits(c, led_options, 1u << 20, 0);
    SetBits(c, led_output_sel, 7u << 9, 5u << 9);  // no item on K7
    SetBits(c, led_timing, 0xFF00u, (2u << 8) | (13u << 12));
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* on = rig.ctl<wxComboBox>(B::ID_COMBOBOX8);
  EXPECT_EQ(on->GetCount(), 11u);
  EXPECT_EQ(on->GetString(0), "Solid");
  EXPECT_EQ(on->GetStringSelection(), "20");
  EXPECT_EQ(rig.ctl<wxComboBox>(B::ID_COMBOBOX9)->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT42)->GetLabel(), "%     OFF Period =");
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT80)->GetLabel(), "%  ");
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX4)->IsShown());
  EXPECT_FALSE(rig.ctl<wxChoice>(B::ID_CHOICE24)->IsShown());
  // On K7 the page shows a period note and hides the K3 exit-indication controls.
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXTWARNMSG_STDBY_LED)->GetLabel(),
            "Maximum value for LED on/off Period is 2.6 seconds for HVTK7A/K7C/K7B");
  EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE21)), (std::vector<std::string>{"Disabled", "Enabled"}));
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE21)->GetSelection(), wxNOT_FOUND);
  // With the minimum-time box checked, the lists grow to 16 items. Index 2 now reads 6, and the
  // off index 13 gets an item, so it is shown and saved.
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX32)->SetValue(true);
  rig.page<StandbyLedTab>(Tab::TAB_STANDBY_LED)->OnFLG_STDBY_SHORT_BLINK_PER_CheckBoxClick();
  EXPECT_EQ(on->GetCount(), 16u);
  EXPECT_EQ(on->GetStringSelection(), "6");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_output_sel), 9, 3), 5u);   // kept
  EXPECT_EQ(Field(rig.Value(led_timing), 12, 4), 13u);    // now shown ("43") and saved
  EXPECT_EQ(Field(rig.Value(led_options), 20, 1), 1u);
}

// With led_ctrl_stdby_aon the boxes take milliseconds, and the minimum-time box is hidden. (3 <<
// 16) | 12 opens with ON 1200 and OFF 300. 1250 is rounded down to 12 with a note, and OFF 42900
// is accepted as 429. 42999, 43000, 65536 and non-numbers are refused. ON is checked first, so x
// with abc reports ON alone.
TEST_F(LedPages, StandbyK7TypedTimesAreRoundedOrRefused) {
  const uint32_t rev = K7Revision({led_ctrl_stdby_aon});
  ASSERT_NE(rev, 0u);
  struct Case {
    const char* on;
    const char* off;
    bool accepted;
    std::vector<std::string> messages;
    uint32_t onField, offField;
  };
  const Case cases[] = {
      {"1250", "500", true, {"ON Period value has been rounded to multiple of 100ms"}, 12, 5},
      {"1200", "42900", true, {}, 12, 429},
      {"1200", "42999", false, {"OFF Period has incorrect format or value"}, 0, 0},
      {"1200", "65536", false, {"OFF Period has incorrect format or value"}, 0, 0},
      {"1200", "abc", false, {"OFF Period has incorrect format or value"}, 0, 0},
      {"1200", "43000", false, {"OFF Period has incorrect format or value"}, 0, 0},
      {"x", "abc", false, {"ON Period has incorrect format or value"}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.on) + "/" + k.off);
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
      Set(c, led_ctrl_stdby_aon, (3u << 16) | 12u);
      SetBits(c, led_options, 1u << 20, 1u << 20);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* on = rig.ctl<wxComboBox>(B::ID_COMBOBOX8);
    auto* off = rig.ctl<wxComboBox>(B::ID_COMBOBOX9);
    EXPECT_EQ(on->GetValue(), "1200");
    EXPECT_EQ(off->GetValue(), "300");
    EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT80)->GetLabel(), "msec");
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX32)->IsShown());
    on->SetValue(k.on);
    off->SetValue(k.off);
    boxes.shown.clear();
    EXPECT_EQ(rig.Save(), k.accepted);
    std::vector<std::string> said;
    for (const auto& b : boxes.shown) {
      said.push_back(std::string(b.message.utf8_str()));
      EXPECT_EQ(b.caption, "LED - Standby Led Tab");
    }
    EXPECT_EQ(said, k.messages);
    if (k.accepted) {
      EXPECT_EQ(Field(rig.Value(led_ctrl_stdby_aon), 0, 9), k.onField);
      EXPECT_EQ(Field(rig.Value(led_ctrl_stdby_aon), 16, 9), k.offField);
      EXPECT_EQ(Field(rig.Value(led_options), 20, 1), 1u) << "the hidden minimum-time flag stays as stored";
    }
    // Showing the page checks both fields.
    boxes.shown.clear();
    // On PAGE_SHOWN, two bad fields give two boxes, whereas the save stops at the first.
    on->SetValue("x");
    off->SetValue("y");
    rig.page<StandbyLedTab>(Tab::TAB_STANDBY_LED)->SendEvent(StandbyLedTab::PAGE_SHOWN);
    EXPECT_EQ(boxes.shown.size(), 2u);
  }
}

// --- RedezoZazizod Led

TEST_F(LedPages, ScLedOptionsExcludeEachOtherAndFollowTheLeds) {
  // Runs on both families. The image has both LEDs at NONE (led_output_sel bits 3-8 zeroed), bits
  // 18 and 19 of led_options set, and led_timing with 3 in bits 0-3 and 12 in bits 4-7. List A has
  // 16 items in 50 ms steps, so 12 reads 600 and 3 reads 150. List B has 11 items in 100 ms steps,
  // so 3 reads 300 and 12 has no item.
  for (bool k7 : {false, true}) {
    SCOPED_TRACE(k7 ? "K7" : "K3");
    const uint32_t rev = k7 ? K7Revision({board_options2}) : settingstest::kK3Rev;
    Opened rig(k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG, rev, [&](CustomParamContainer& c) {
      SetBits(c, led_output_sel, 0x1F8u, 0);  // both LEDs NONE
      SetBits(c, led_options, (1u << 18) | (1u << 19) | (1u << 16), (1u << 18) | (1u << 19));
      SetBits(c, led_timing, 0xFFu, (12u << 4) | 3u);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* led1 = rig.ctl<wxChoice>(B::ID_CHOICE32);
    auto* led2 = rig.ctl<wxChoice>(B::ID_CHOICE34);
    auto* constantOn = rig.ctl<wxCheckBox>(B::ID_CHECKBOX33);
    auto* async = rig.ctl<wxCheckBox>(B::ID_CHECKBOX30);
    auto* linkLeds = rig.ctl<wxCheckBox>(B::ID_CHECKBOX28);
    auto* active = rig.ctl<wxChoice>(B::ID_CHOICE35);
    SCLedTab* page = rig.page<SCLedTab>(Tab::TAB_SC_LED);
    // Both bits set: constant-on wins, the asynchronous pattern is off; both disabled with no LEDs.
    EXPECT_TRUE(constantOn->GetValue());
    // With no LEDs chosen, both pattern boxes are disabled and the link-LEDs box is enabled.
    // Choosing items 1 and 2 for the two LEDs reverses that.
    EXPECT_FALSE(async->GetValue());
    EXPECT_FALSE(async->IsEnabled());
    EXPECT_FALSE(constantOn->IsEnabled());
    EXPECT_TRUE(linkLeds->IsEnabled());
    EXPECT_EQ(active->GetCount(), 16u);
    EXPECT_EQ(active->GetStringSelection(), "600");
    // Both LEDs chosen: the options are offered, the PLC-link option is not.
    led1->SetSelection(1);
    page->SendEvent(SCLedTab::LED1_CHANGED);
    led2->SetSelection(2);
    page->SendEvent(SCLedTab::LED2_CHANGED);
    EXPECT_TRUE(constantOn->IsEnabled());
    EXPECT_TRUE(async->IsEnabled());
    EXPECT_FALSE(linkLeds->IsEnabled());
    // Asynchronous on: list B with the same indexes (12 has no item there); off: list A again.
    constantOn->SetValue(false);
    // Constant-on is cleared first, because the asynchronous box is offered alongside it only
    // while constant-on is unchecked. Checking the asynchronous box then disables constant-on.
    page->SendEvent(SCLedTab::LED2_CONSTANT_ON_CLICKED);
    async->SetValue(true);
    page->SendEvent(SCLedTab::ASYNC_BLINK_CLICKED);
    EXPECT_FALSE(constantOn->IsEnabled());
    EXPECT_EQ(active->GetCount(), 11u);
    EXPECT_EQ(active->GetString(1), "100");
    EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE36)->GetStringSelection(), "300");
    EXPECT_EQ(active->GetSelection(), wxNOT_FOUND);
    async->SetValue(false);
    page->SendEvent(SCLedTab::ASYNC_BLINK_CLICKED);
    EXPECT_TRUE(constantOn->IsEnabled());
    EXPECT_EQ(active->GetCount(), 16u);
    EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE36)->GetStringSelection(), "150");
    // LED 1 beyond LED3 takes list B too.
    if (!k7) {
      // K7's LED 1 list stops at LED3 or LED4, so only K3 can pick LED5 here.
      led1->SetStringSelection("LED5");
      page->SendEvent(SCLedTab::LED1_CHANGED);
      EXPECT_EQ(active->GetCount(), 11u);
    }
    // At this point both pattern boxes are clear, so bits 18-19 save as 0. The active index 12,
    // which has no item in list B, is kept, and LED 2 saves as 2 in bits 6-8.
    ASSERT_TRUE(rig.Save());
    const uint32_t options = rig.Value(led_options);
    EXPECT_EQ(Field(options, 18, 2), 0u);
    EXPECT_EQ(Field(rig.Value(led_timing), 4, 4), 12u);  // no item at the end: the stored index stays
    EXPECT_EQ(Field(rig.Value(led_output_sel), 6, 3), 2u);
  }
}

// With bits 18 and 19 both stored, the K3 fill shows constant-on winning. An untouched save writes
// both back (3), because it leaves led_options as loaded.
TEST_F(LedPages, ScLedBothOptionBitsKeptUntouchedAndSavedWithTheConstantOnWinning) {
  Opened rig(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, [](CustomParamContainer& c) {
    SetBits(c, led_output_sel, 0x1F8u, (1u << 3) | (2u << 6));
    SetBits(c, led_options, (1u << 18) | (1u << 19) | (1u << 6), (1u << 18) | (1u << 19) | (1u << 6));
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX12)->GetValue());
  // Untouched, both stay as stored; a save that writes led_options keeps only the constant on.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_options), 18, 2), 3u);
  EXPECT_EQ(Field(rig.Value(led_options), 6, 1), 1u);
  // Clearing CHECKBOX12 (bit 6) makes the save write led_options. Only bit 19, the 2 of the pair,
  // remains.
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX12)->SetValue(false);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_options), 18, 2), 2u);
  EXPECT_EQ(Field(rig.Value(led_options), 6, 1), 0u);
}

// LED4 is unmounted and LED 1 is stored as 4 in bits 3-5, so the 4-item list has no selection.
// LED4_MAPPING_CHANGED with true adds LED4 as a fifth item, and choosing it moves the active-time
// choice to list B. With false, LED4 is dropped and the choice goes back to NONE, which the save
// writes as 0.
TEST_F(LedPages, ScLedK7LedListsFollowLed4Mapping) {
  const uint32_t rev = K7Revision({board_options2});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    SetBits(c, board_options2, 1u << 2, 0);
    SetBits(c, led_output_sel, 0x1F8u, (4u << 3) | (1u << 6));  // LED 1 on LED4: no item
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* led1 = rig.ctl<wxChoice>(B::ID_CHOICE32);
  EXPECT_EQ(Opened::Items(led1), (std::vector<std::string>{"NONE", "LED1", "LED2", "LED3"}));
  EXPECT_EQ(led1->GetSelection(), wxNOT_FOUND);
  SCLedTab* page = rig.page<SCLedTab>(Tab::TAB_SC_LED);
  page->SendEvent(SCLedTab::LED4_MAPPING_CHANGED, true);
  EXPECT_EQ(led1->GetCount(), 5u);
  led1->SetStringSelection("LED4");
  page->SendEvent(SCLedTab::LED1_CHANGED);
  EXPECT_EQ(rig.ctl<wxChoice>(B::ID_CHOICE35)->GetCount(), 11u);  // list B
  page->SendEvent(SCLedTab::LED4_MAPPING_CHANGED, false);
  EXPECT_EQ(led1->GetStringSelection(), "NONE");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_output_sel), 3, 3), 0u);
}

// With led_ctrl_poweronpairing_aon the power LED box takes milliseconds: (2 << 16) | 9 shows ON
// 900 and OFF 200. 150 is rounded down to 100 and stored as 1 with a note, while abc and 43000 are
// refused and leave 0 in the box.
TEST_F(LedPages, ScLedK7PowerLedTogglingInMillisecondsOrFromTheList) {
  const uint32_t with = K7Revision({led_ctrl_poweronpairing_aon});
  const uint32_t without = K7Revision({}, {led_ctrl_poweronpairing_aon});
  ASSERT_NE(with, 0u);
  ASSERT_NE(without, 0u);
  struct Case {
    const char* on;
    bool accepted;
    const char* onAfter;
    const char* message;
    uint32_t field;
  };
  for (const Case& k : {Case{"150", true, "100", "Toggle ON value has been rounded to multiple of 100ms", 1},
                        Case{"abc", false, "0", "Toggle ON value has incorrect format or value", 0},
                        Case{"43000", false, "0", "Toggle ON value has incorrect format or value", 0}}) {
    SCOPED_TRACE(k.on);
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, with, [](CustomParamContainer& c) { Set(c, led_ctrl_poweronpairing_aon, (2u << 16) | 9u); });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* on = rig.ctl<wxComboBox>(B::ID_COMBOBOX11);
    EXPECT_EQ(on->GetValue(), "900");
    EXPECT_EQ(rig.ctl<wxComboBox>(B::ID_COMBOBOX10)->GetValue(), "200");
    EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT108)->GetLabel(), "msecs");
    on->SetValue(k.on);
    boxes.shown.clear();
    EXPECT_EQ(rig.Save(), k.accepted);
    // At least one box is required, and only the first is compared.
    ASSERT_GE(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, k.message);
    EXPECT_EQ(boxes.shown[0].caption, "Power Led - RedezoZazizod Led Tab");
    EXPECT_EQ(on->GetValue(), k.onAfter);
    if (k.accepted) { EXPECT_EQ(Field(rig.Value(led_ctrl_poweronpairing_aon), 0, 9), k.field); }
  }
  // Without the parameter, led_timing_2 bits 20-23 index a 16-item list, where 7 shows "  20  ",
  // and bits 16-19 hold 2. List mode raises no box on page show. Picking item 15 saves 15 and
  // leaves the 2 as it was.
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, without, [](CustomParamContainer& c) {
    SetBits(c, led_timing_2, 0x00FF0000u, (7u << 20) | (2u << 16));
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* on = rig.ctl<wxComboBox>(B::ID_COMBOBOX11);
  EXPECT_EQ(on->GetCount(), 16u);
  EXPECT_EQ(on->GetStringSelection(), "  20  ");
  EXPECT_EQ(rig.ctl<wxStaticText>(B::ID_STATICTEXT108)->GetLabel(), "%");
  boxes.shown.clear();
  rig.page<SCLedTab>(Tab::TAB_SC_LED)->SendEvent(SCLedTab::PAGE_SHOWN);
  EXPECT_TRUE(boxes.shown.empty());
  on->SetSelection(15);
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_timing_2), 20, 4), 15u);
  EXPECT_EQ(Field(rig.Value(led_timing_2), 16, 4), 2u);
}

// Bit 2 of led_options is clear, so failure indication is off and its time and blink controls are
// disabled. Untouched, bit 10, the 2 in led_output_sel bits 19-20 and the 5 in led_timing_2 bits
// 24-26 keep their stored values.
TEST_F(LedPages, ScLedK7FailureIndicationControls) {
  const uint32_t rev = K7Revision({board_options2});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    SetBits(c, led_options, (1u << 2) | (1u << 10), 1u << 10);
    SetBits(c, led_output_sel, 3u << 19, 2u << 19);
    SetBits(c, led_timing_2, 7u << 24, 5u << 24);
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* failure = rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FLG_SC_FAILURE_IND);
  auto* time = rig.ctl<wxChoice>(B::ID_CHOICE_LED_SC_FAIL_TIME_ACTIVE);
  EXPECT_FALSE(failure->GetValue());
  EXPECT_FALSE(time->IsEnabled());
  EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_FLG_SC_FAILURE_BLINK_IND)->IsEnabled());
  // Greyed and untouched, they stay as stored.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_options), 10, 1), 1u);
  EXPECT_EQ(Field(rig.Value(led_output_sel), 19, 2), 2u);
  EXPECT_EQ(Field(rig.Value(led_timing_2), 24, 3), 5u);
  // Once the box is checked and its event sent, picking 40 and LED1 saves bit 2 set, LED1 as 1 in
  // bits 19-20 and the time as index 4.
  failure->SetValue(true);
  rig.page<SCLedTab>(Tab::TAB_SC_LED)->SendEvent(SCLedTab::FAILURE_IND_CLICKED);
  EXPECT_TRUE(time->IsEnabled());
  time->SetStringSelection("40");
  rig.ctl<wxChoice>(B::ID_CHOICE_LED_SC_ON_FAIL)->SetStringSelection("LED1");
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(Field(rig.Value(led_options), 2, 1), 1u);
  EXPECT_EQ(Field(rig.Value(led_output_sel), 19, 2), 1u);
  EXPECT_EQ(Field(rig.Value(led_timing_2), 24, 3), 4u);
}

// The revision source's word picks the list. 32761, or no answer, gives 14 items from 10, where
// index 13 shows 130; 0 and 15 show nothing. 32762 and 0x00050403 give 7 items from 20, where 6
// shows 60 and 12 shows 120, but 13 has no item. Unshown indexes are saved unchanged. The 0x8000
// in bits 14-15 shows as CHECKBOX29 checked and is saved back as 2.
TEST_F(LedPages, ScLedTimeoutListFollowsTheFirmwareRevision) {
  struct Case {
    std::optional<uint32_t> revision;
    uint32_t stored;
    size_t items;
    const char* shown;  // empty: no selection
    uint32_t saved;
  };
  const Case cases[] = {
      {32761, 13, 14, "130", 13},       {32762, 13, 7, "", 13},  {32762, 12, 7, "120", 12},
      {std::nullopt, 13, 14, "130", 13}, {0x00050403, 6, 7, "60", 6}, {32761, 0, 14, "", 0},
      {32761, 15, 14, "", 15},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.revision.value_or(0)) + "/" + std::to_string(k.stored));
    revision = k.revision;
    for (bool k7 : {false, true}) {
      Opened rig(k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG,
                 k7 ? K7Revision({avlnmgr_uke_control}) : settingstest::kK3Rev,
                 [&](CustomParamContainer& c) { SetBits(c, avlnmgr_uke_control, 0xC00Fu, 0x8000u | k.stored); });
      ASSERT_TRUE(rig.loaded && rig.filled);
      auto* timeout = rig.ctl<wxChoice>(B::ID_CHOICE42);
      EXPECT_EQ(timeout->GetCount(), k.items);
      EXPECT_EQ(timeout->GetString(0), k.items == 7 ? "20" : "10");
      EXPECT_EQ(timeout->GetSelection() >= 0 ? timeout->GetStringSelection() : wxString(), k.shown);
      EXPECT_TRUE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX29)->GetValue());
      ASSERT_TRUE(rig.Save());
      EXPECT_EQ(Field(rig.Value(avlnmgr_uke_control), 0, 4), k.saved);
      EXPECT_EQ(Field(rig.Value(avlnmgr_uke_control), 14, 2), 2u);
    }
  }
  // Without the parameter: disabled, unchecked, and "120" from the register set's 12.
  revision = 32761;
  const uint32_t rev = K7Revision({}, {avlnmgr_uke_control});
  // A zero revision skips this part.
  if (rev != 0) {
    Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev);
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* timeout = rig.ctl<wxChoice>(B::ID_CHOICE42);
    EXPECT_FALSE(timeout->IsEnabled());
    EXPECT_EQ(timeout->GetStringSelection(), "120");
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX29)->IsEnabled());
    EXPECT_FALSE(rig.ctl<wxCheckBox>(B::ID_CHECKBOX34)->GetValue());
  }
}

// --- Special options

TEST_F(LedPages, SpecialOptionsAllOffWinsAndThePairStaysExclusive) {
  // Bits 21-23 of led_control are all set. The all-off box wins: it is checked, and the all-on box
  // is cleared and disabled. An untouched save writes 3 back in bits 21-22, and bit 23 stays.
  for (bool k7 : {false, true}) {
    SCOPED_TRACE(k7 ? "K7" : "K3");
    Opened rig(k7 ? FLASH_TYPE_K7_PARAMCONFIG : FLASH_TYPE_K3_PARAMCONFIG, k7 ? K7Revision({board_options2}) : settingstest::kK3Rev,
               [&](CustomParamContainer& c) {
                 SetBits(c, led_control, (1u << 21) | (1u << 22) | (1u << 23), (1u << 21) | (1u << 22) | (1u << 23));
                 if (k7) SetBits(c, board_options2, 1u << 2, 0);
               });
    ASSERT_TRUE(rig.loaded && rig.filled);
    auto* off = rig.ctl<wxCheckBox>(B::ID_CHECKBOX18);
    auto* on = rig.ctl<wxCheckBox>(B::ID_CHECKBOX19);
    EXPECT_TRUE(off->GetValue());
    EXPECT_FALSE(on->GetValue());
    EXPECT_FALSE(on->IsEnabled());
    auto* page = rig.page<SpecialOptionsTab>(Tab::TAB_SPECIAL_OPTIONS);
    // Untouched, both stay as stored (and bit 23, which K3 shows nowhere).
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_control), 21, 2), 3u);
    EXPECT_EQ(Field(rig.Value(led_control), 23, 1), 1u);
    // A save that writes led_control keeps "all off" only.
    rig.ctl<wxCheckBox>(B::ID_CHECKBOX23)->SetValue(!rig.ctl<wxCheckBox>(B::ID_CHECKBOX23)->GetValue());
    // Toggling CHECKBOX23 makes the save write led_control. Bits 21-22 then read 2, bit 22 alone,
    // and bit 23 is still set.
    ASSERT_TRUE(rig.Save());
    EXPECT_EQ(Field(rig.Value(led_control), 21, 2), 2u);
    EXPECT_EQ(Field(rig.Value(led_control), 23, 1), 1u);
    // Off cleared: on is offered; on checked: off is taken away, and given back when on is cleared.
    off->SetValue(false);
    // Each handler is run after its checkbox changes, because the enabled state of the other box
    // is set there.
    page->OnSpecialOptionsAllLedsOFFCheckboxClick();
    EXPECT_TRUE(on->IsEnabled());
    on->SetValue(true);
    page->OnSpecialOptionsAllLedsONCheckboxClick();
    EXPECT_FALSE(off->IsEnabled());
    on->SetValue(false);
    page->OnSpecialOptionsAllLedsONCheckboxClick();
    EXPECT_TRUE(off->IsEnabled());
    // The CCO box is enabled only on K7, and CHECKBOX20 only on K3.
    EXPECT_EQ(rig.ctl<wxCheckBox>(B::ID_CHECKBOX_CCO_15S_IND)->IsEnabled(), k7);
    EXPECT_EQ(rig.ctl<wxCheckBox>(B::ID_CHECKBOX20)->IsEnabled(), !k7);
  }
}

// LED4 is unmounted, and its box shows the stored bit 17 but stays disabled. LED5's box is
// disabled too. Checking CHECKBOX22 sets bit 15 of led_options. Bits 13-17 of led_control come
// back as the stored 0x11 (bits 13 and 17), and bit 21 of led_options stays set.
TEST_F(LedPages, SpecialOptionsInvertBoxesPerFamily) {
  // K7 without LED4 mounted: LED4's box shows bit 17, cannot be changed, and is written back.
  Opened k7(FLASH_TYPE_K7_PARAMCONFIG, K7Revision({board_options2}), [](CustomParamContainer& c) {
    SetBits(c, board_options2, 1u << 2, 0);
    SetBits(c, led_control, 0x3E000u, (1u << 17) | (1u << 13));
    SetBits(c, led_options, (1u << 7) | (1u << 15) | (1u << 21), (1u << 21));
  });
  ASSERT_TRUE(k7.loaded && k7.filled);
  auto* led4 = k7.ctl<wxCheckBox>(B::ID_CHECKBOX26);
  EXPECT_TRUE(led4->GetValue());
  EXPECT_FALSE(led4->IsEnabled());
  EXPECT_FALSE(k7.ctl<wxCheckBox>(B::ID_CHECKBOX27)->IsEnabled());
  k7.ctl<wxCheckBox>(B::ID_CHECKBOX22)->SetValue(true);
  ASSERT_TRUE(k7.Save());
  EXPECT_EQ(Field(k7.Value(led_control), 13, 5), 0x11u);
  EXPECT_EQ(Field(k7.Value(led_options), 15, 1), 1u);
  EXPECT_EQ(Field(k7.Value(led_options), 21, 1), 1u);
  // The K7 page leaves bit 7 of led_options to the other pages.
  auto* page = k7.page<SpecialOptionsTab>(Tab::TAB_SPECIAL_OPTIONS);
  // getLedOptions passes bit 7 of its input through: with 0 in it comes out clear, and with 0x80
  // in it comes out set.
  EXPECT_EQ(page->getLedOptions(0) & 0x80u, 0u);
  EXPECT_EQ(page->getLedOptions(0x80u) & 0x80u, 0x80u);
  // K3: LED5 shows the LED4 bit, LED6 bit 18; the LED4 box, written last, decides the shared bit.
  struct Case {
    // On K3 the LED4 and LED5 boxes share bit 17, and LED4 is written last. (true, false) gives 1,
    // (false, true) gives 0 and (true, true) gives 1. CHECKBOX21 sets bit 18 in every case.
    bool led4, led5;
    uint32_t bit17;
  };
  for (const Case& k : {Case{true, false, 1}, Case{false, true, 0}, Case{true, true, 1}}) {
    Opened k3(FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, [](CustomParamContainer& c) {
      SetBits(c, led_control, (1u << 17) | (1u << 18) | (1u << 23), (1u << 17) | (1u << 23));
    });
    ASSERT_TRUE(k3.loaded && k3.filled);
    EXPECT_TRUE(k3.ctl<wxCheckBox>(B::ID_CHECKBOX27)->GetValue());
    EXPECT_FALSE(k3.ctl<wxCheckBox>(B::ID_CHECKBOX21)->GetValue());
    k3.ctl<wxCheckBox>(B::ID_CHECKBOX26)->SetValue(k.led4);
    k3.ctl<wxCheckBox>(B::ID_CHECKBOX27)->SetValue(k.led5);
    k3.ctl<wxCheckBox>(B::ID_CHECKBOX21)->SetValue(true);
    ASSERT_TRUE(k3.Save());
    EXPECT_EQ(Field(k3.Value(led_control), 17, 1), k.bit17);
    EXPECT_EQ(Field(k3.Value(led_control), 18, 1), 1u);
    // K3 leaves bit 23 to the other pages.
    auto* p3 = k3.page<SpecialOptionsTab>(Tab::TAB_SPECIAL_OPTIONS);
    // getLedControl on 0 leaves bit 23 clear.
    EXPECT_EQ(p3->getLedControl(0) & (1u << 23), 0u);
  }
}

// --- A save without changes, and the pictures

TEST_F(LedPages, ASaveWithoutChangesKeepsWhatThePagesShow) {
  // The 32761 answer fixes the 14-item timeout list for every case.
  revision = 32761;
  struct Case {
    t_flash_type kind;
    uint32_t revision;
    const char* shot;
  };
  const Case cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, "ledbutton_pages_k3"},
      {FLASH_TYPE_K7_PARAMCONFIG, K7Revision({led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon}),
       "ledbutton_pages_k7_always_on"},
      {FLASH_TYPE_K7_PARAMCONFIG, K7Revision({led_dimming}), "ledbutton_pages_k7_dimming"},
      {FLASH_TYPE_K7_PARAMCONFIG, K7Revision({}, {led_ctrl_power_aon}), "ledbutton_pages_k7_lists"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.shot);
    Opened rig(k.kind, k.revision, [](CustomParamContainer& c) {
      // Values every page can show, no GPIO shared.
      if (c.IsParamSupportedInTheFlash(led_gpio_map)) Set(c, led_gpio_map, 0x00000021);
      // The maps hold distinct codes, so no GPIO is shared: 0x21 puts LED1 on code 1 and LED2 on
      // 2, and 0x43 puts button 1 on 3 and button 2 on 4. 0x00030005 gives 500 and 300 ms. 0x8114
      // sets the enable bit 15 and 0x14 = 20 in the delay bits 0-6.
      if (c.IsParamSupportedInTheFlash(button_gpio_map)) Set(c, button_gpio_map, 0x00000043);
      for (t_param p : {led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon})
        if (c.IsParamSupportedInTheFlash(p)) Set(c, p, 0x00030005);
      if (c.IsParamSupportedInTheFlash(led_dimming)) Set(c, led_dimming, 0x8114);
    });
    ASSERT_TRUE(rig.loaded && rig.filled);
    // Registers the LED pages write. GetParamValue fails for those the image lacks, and they are
    // left out of the comparison.
    const t_param regs[] = {led_control, led_options, led_timing, led_output_sel, led_timing_2, led_gpio_map,
                            button_gpio_map, led_ctrl_power_aon, led_ctrl_stdby_aon, led_ctrl_poweronpairing_aon,
                            led_dimming, avlnmgr_uke_control};
    std::vector<std::pair<t_param, uint32_t>> first;
    boxes.shown.clear();
    ASSERT_TRUE(rig.Save());
    for (t_param p : regs) {
      uint32_t v = 0;
      if (rig.container.GetParamValue(p, v)) first.push_back({p, v});
    }
    // Filled again from what was saved, a second save changes nothing.
    const int modified = rig.container.GetNumParamsModified();
    ASSERT_TRUE(rig.helper.UpdateView());
    ASSERT_TRUE(rig.Save());
    for (const auto& r : first) EXPECT_EQ(rig.Value(r.first), r.second) << r.first;
    EXPECT_EQ(rig.container.GetNumParamsModified(), modified);
    EXPECT_TRUE(boxes.shown.empty());
    // Screenshots need the window shown, so the tabs are walked inside a modal run that the Cancel
    // click ends.
    settingstest::RunModal(*rig.window, [&] {
      for (LedButtonPages::tE_Tab tab : {Tab::TAB_GPIO_MAPPING, Tab::TAB_GENERAL, Tab::TAB_STANDBY_LED, Tab::TAB_SC_LED,
                                         Tab::TAB_SPECIAL_OPTIONS}) {
        rig.window->GetNotebook()->SetSelection(tab);
        settingstest::KeepScreenshot(rig.window.get(), std::string(k.shot) + "_page" + std::to_string(tab));
      }
      settingstest::Click(rig.window->GetCancelButton());
    });
  }
}

TEST_F(LedPages, WithoutAnEngineTheTimeoutListHasEveryTenSeconds) {
  // The page asks the engine bridge itself; this program runs no engine, so nobody is logged in.
  SCLedTab::SetRevisionSourceForTesting(nullptr);
  // With the revision source removed, the page asks the engine bridge. No engine is running, so it
  // gets no answer and fills the 14-item list, where 13 shows 130.
  ASSERT_EQ(engine_app::Engine::Current(), nullptr);
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev,
             [](CustomParamContainer& c) { SetBits(c, avlnmgr_uke_control, 0xFu, 13u); });
  ASSERT_TRUE(rig.loaded && rig.filled);
  auto* timeout = rig.ctl<wxChoice>(B::ID_CHOICE42);
  EXPECT_EQ(timeout->GetCount(), 14u);
  EXPECT_EQ(timeout->GetStringSelection(), "130");
  EXPECT_EQ(engine_app::Engine::Current(), nullptr);  // and the window made none
}

// Both K4 image kinds report the K4 channel and get the K3 page classes, with the GPIO page
// disabled and a 7-item standby LED list. LED4 is saved as 4 in led_output_sel bits 9-11 and
// CHECKBOX21 as bit 18 of led_control. These fields are checked only when the image holds
// led_output_sel.
TEST_F(LedPages, TheK4ContainerGetsTheK3Pages) {
  for (t_flash_type kind : {FLASH_TYPE_K4_PARAMCONFIG_A, FLASH_TYPE_K4_PARAMCONFIG_B}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Opened rig(kind, settingstest::kK4Rev);
    ASSERT_TRUE(rig.loaded && rig.filled);
    ASSERT_EQ(rig.container.GetFlashChannel(), PARAM_CHANNEL_K4_TR069);
    EXPECT_NE(rig.page<GeneralTabK3>(Tab::TAB_GENERAL), nullptr);
    EXPECT_NE(rig.page<StandbyLedTabK3>(Tab::TAB_STANDBY_LED), nullptr);
    EXPECT_NE(rig.page<SCLedTabK3>(Tab::TAB_SC_LED), nullptr);
    EXPECT_NE(rig.page<SpecialOptionsTabK3>(Tab::TAB_SPECIAL_OPTIONS), nullptr);
    EXPECT_FALSE(rig.window->GetPagePanel(Tab::TAB_GPIO_MAPPING)->IsEnabled());
    const bool holds = rig.container.IsParamSupportedInTheFlash(led_output_sel);
    EXPECT_EQ(Opened::Items(rig.ctl<wxChoice>(B::ID_CHOICE21)).size(), 7u);
    rig.ctl<wxChoice>(B::ID_CHOICE21)->SetStringSelection("LED4");
    rig.ctl<wxCheckBox>(B::ID_CHECKBOX21)->SetValue(true);
    ASSERT_TRUE(rig.Save());
    if (holds) {
      EXPECT_EQ(Field(rig.Value(led_output_sel), 9, 3), 4u);
      EXPECT_EQ(Field(rig.Value(led_control), 18, 1), 1u);
    }
    // The picture is kept for the first kind only.
    if (kind == FLASH_TYPE_K4_PARAMCONFIG_A)
      settingstest::RunModal(*rig.window, [&] {
        rig.window->GetNotebook()->SetSelection(Tab::TAB_STANDBY_LED);
        settingstest::KeepScreenshot(rig.window.get(), "ledbutton_pages_k4_block_a_standby");
        settingstest::Click(rig.window->GetCancelButton());
      });
  }
}

TEST_F(LedPages, StandInsKeepTheBitsOfThePagesWithoutHelpersYet) {
  // Every page has its helper now: the link quality page is made a stand-in here.
  ButtonWnds::SetPageFactoryForTesting([](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds& w) -> BtnLedTabBase* {
    // Only the link quality tab becomes a KeptRegistersPage over the window's helper list. Every
    // other tab gets its default page, and TearDown removes this factory as it does the fixture's.
    if (tab == Tab::TAB_LINK_QTY) return new ledbutton::KeptRegistersPage(&w.GetTabHelpers());
    return ButtonWnds::DefaultPage(tab, isK7, w);
  });
  const uint32_t rev = K7Revision({led_dimming});
  Opened rig(FLASH_TYPE_K7_PARAMCONFIG, rev, [](CustomParamContainer& c) {
    Set(c, led_dimming, 0x0105);                                      // dimming off, delay 5
    // Bit 7: no LED page owns it on K7; bit 6 clear lets the RedezoZazizod stop event be enabled.
    SetBits(c, led_options, (1u << 7) | (1u << 6) | (1u << 1), (1u << 7) | (1u << 1));
    // The button pages' register in a state their option rules keep: the RedezoZazizod Button page's
    // bits 0-2, the Standby Button page's K7 pass-through bits 4 and 6 and its own bits 3 and 7.
    SetBits(c, button_options, 0xFFu, 0xDDu);
  });
  ASSERT_TRUE(rig.loaded && rig.filled);
  EXPECT_TRUE(dynamic_cast<ledbutton::KeptRegistersPage*>(rig.window->GetTabHelpers().at(Tab::TAB_LINK_QTY)));
  rig.ctl<wxCheckBox>(B::ID_CHECKBOX11)->SetValue(false);  // the General page's own bit 1
  // The save writes led_options with bit 1 cleared and keeps bit 7. led_dimming comes back as
  // 0x0105 with dimming off, and button_options keeps 0xDD in bits 0-7.
  ASSERT_TRUE(rig.Save());
  EXPECT_EQ(rig.Value(led_dimming), 0x0105u);
  EXPECT_EQ(Field(rig.Value(led_options), 7, 1), 1u);
  EXPECT_EQ(Field(rig.Value(led_options), 1, 1), 0u);
  EXPECT_EQ(Field(rig.Value(button_options), 0, 8), 0xDDu);
}

}  // namespace
