// The button option classes and the trigger-time reader: every flag and field of their tables read
// and written (only its own bits change, buttons and events a class lacks read 0 and write nothing),
// the summary texts, and their write back into images of each family.
#include <gtest/gtest.h>

#include "ButtonControl.h"
#include "ButtonInputSel.h"
#include "ButtonLinkToGpio.h"
#include "ButtonOptions.h"
#include "ButtonTrigTimeSet.h"
#include "custom_container_support.h"
#include "option_class_cases.h"

namespace {

using optioncases::FlagRow;
using optioncases::TextCase;
using optioncases::ValueCase;

// These turn plain numbers into the enum types, so cases can use indices beyond the named ones,
// such as button 4, event 6 or option 8.
constexpr button_t B(int n) { return static_cast<button_t>(n); }
constexpr button_event_t E(int n) { return static_cast<button_event_t>(n); }
constexpr ButtonControl::active_level_t Active(int n) { return static_cast<ButtonControl::active_level_t>(n); }
constexpr ButtonOptions::options_t Opt(int n) { return static_cast<ButtonOptions::options_t>(n); }

// --- ButtonOptions: option k is bit 7 - k

class ButtonOptionFlags : public ::testing::TestWithParam<FlagRow> {};

TEST_P(ButtonOptionFlags, SetAndReadTheirBitAlone) { optioncases::CheckFlag(GetParam()); }

// Option k is paired with bit 7 - k, from Opt(0) at bit 7 down to Opt(7) at bit 0.
INSTANTIATE_TEST_SUITE_P(
    Options, ButtonOptionFlags,
    ::testing::Values(OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(0), 7),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(1), 6),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(2), 5),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(3), 4),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(4), 3),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(5), 2),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(6), 1),
                      OC_FLAG_ARG(ButtonOptions, uint16_t, getOption, setOption, Opt(7), 0)),
    optioncases::ByIndex());

// --- the value a setter leaves

class ButtonSetters : public ::testing::TestWithParam<ValueCase> {};

// Each case gives a class, a raw type, a starting raw value, one setter call and the raw value
// expected after it.
TEST_P(ButtonSetters, WriteOnlyTheirField) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// Setters mask to the field width: pin 0x1F and gpio 0x1F keep only 0xF, and an SC press period of
// 0xFF keeps 0x70. Button n's pin nibble starts at bit 4 * (3 - n), so button 0 with 0xA gives
// 0xA000. Button n's active bit is bit 3 - n, and any nonzero level sets it (level 5 gives
// 0x0004). Button 4, option 8 and unlisted events change nothing. A factory-reset minimum of 63
// fills bits 7-12: 63 << 7 = 0x1F80.
INSTANTIATE_TEST_SUITE_P(
    Classes, ButtonSetters,
    ::testing::Values(
        // ButtonControl: simple connect bit 0, new key bit 1, factory reset bit 2, standby bit 3.
        OC_SET(ButtonControl, uint16_t, 0, setBtnPressActive(B(0), Active(1)), 0x0008),
        OC_SET(ButtonControl, uint16_t, 0, setBtnPressActive(B(1), Active(5)), 0x0004),
        OC_SET(ButtonControl, uint16_t, 0, setBtnPressActive(B(2), Active(1)), 0x0002),
        OC_SET(ButtonControl, uint16_t, 0, setBtnPressActive(B(3), Active(1)), 0x0001),
        OC_SET(ButtonControl, uint16_t, 0xFFFF, setBtnPressActive(B(0), Active(0)), 0xFFF7),
        OC_SET(ButtonControl, uint16_t, 0xFFFF, setBtnPressActive(B(2), Active(0)), 0xFFFD),
        OC_SET(ButtonControl, uint16_t, 0, setBtnPressActive(B(4), Active(1)), 0x0000),
        OC_SET(ButtonControl, uint16_t, 0x00FF, setModuleID(0xA5), 0xA5FF),
        OC_SET(ButtonControl, uint16_t, 0xFFFF, setModuleID(0), 0x00FF),
        // ButtonOptions.
        OC_SET(ButtonOptions, uint16_t, 0, setOption(Opt(0), true), 0x0080),
        OC_SET(ButtonOptions, uint16_t, 0x1234, setOption(Opt(8), true), 0x1234),
        // ButtonInputSel: simple connect 0-3, new key 4-7, factory reset 8-11, standby 12-15.
        OC_SET(ButtonInputSel, uint16_t, 0, setInputPin(B(0), 0xA), 0xA000),
        OC_SET(ButtonInputSel, uint16_t, 0, setInputPin(B(3), 0x1F), 0x000F),
        OC_SET(ButtonInputSel, uint16_t, 0, setInputPin(B(2), 5), 0x0050),
        OC_SET(ButtonInputSel, uint16_t, 0, setInputPin(B(1), 9), 0x0900),
        OC_SET(ButtonInputSel, uint16_t, 0xFFFF, setInputPin(B(1), 0), 0xF0FF),
        OC_SET(ButtonInputSel, uint16_t, 0x1234, setInputPin(B(4), 7), 0x1234),
        OC_SET(ButtonInputSelK3, uint16_t, 0, setInputPin(B(3), ButtonInputSelK3::input_K3_pin_t(7)), 0x0007),
        OC_SET(ButtonInputSelK7, uint16_t, 0, setInputPin(B(1), BUTTON_INPUT_2), 0x0200),
        // ButtonSCTrigTimeSet: start (3) min 0-3, period 4-6; stop (2) min 7-10, period 11-13.
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(3), 0xFF), 0x000F),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0, setPressPeriod(E(3), 0xFF), 0x0070),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(2), 0xF), 0x0780),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0, setPressPeriod(E(2), 7), 0x3800),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0xFFFF, setPressPeriod(E(2), 0), 0xC7FF),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0xFFFF, setPressMinimumTime(E(3), 0), 0xFFF0),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(0), 5), 0x0000),
        OC_SET(ButtonSCTrigTimeSet, uint16_t, 0, setPressPeriod(E(5), 5), 0x0000),
        // ButtonGenEncrypKeyFRTrigTimeSet: new key (1) min 0-3, period 4-6; factory reset (0) min
        // 7-12 (six bits), period 13-15.
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(0), 63), 0x1F80),
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(1), 63), 0x000F),
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0, setPressPeriod(E(0), 7), 0xE000),
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0, setPressPeriod(E(1), 7), 0x0070),
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xFFFF, setPressMinimumTime(E(0), 0), 0xE07F),
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(2), 1), 0x0000),
        OC_SET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0, setPressPeriod(E(4), 1), 0x0000),
        // ButtonStdbyTrigTimeSet: enter (5) min 0-3, period 4-6; exit (4) min 7-10, period 11-13.
        OC_SET(ButtonStdbyTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(5), 0xF), 0x000F),
        OC_SET(ButtonStdbyTrigTimeSet, uint16_t, 0, setPressPeriod(E(5), 7), 0x0070),
        OC_SET(ButtonStdbyTrigTimeSet, uint16_t, 0, setPressMinimumTime(E(4), 0x1F), 0x0780),
        OC_SET(ButtonStdbyTrigTimeSet, uint16_t, 0, setPressPeriod(E(4), 7), 0x3800),
        OC_SET(ButtonStdbyTrigTimeSet, uint16_t, 0xFFFF, setPressMinimumTime(E(4), 0), 0xF87F),
        OC_SET(ButtonStdbyTrigTimeSet, uint16_t, 0, setPressPeriod(E(3), 7), 0x0000),
        // ButtonLinkToGpio: button 1 in bits 0-3, button 2 in bits 4-7.
        OC_SET(ButtonLinkToGpio, uint32_t, 0, setLinkButton1(gpio_t(0x1F)), 0x0000000F),
        OC_SET(ButtonLinkToGpio, uint32_t, 0, setLinkButton2(gpio_t(9)), 0x00000090),
        OC_SET(ButtonLinkToGpio, uint32_t, 0xFFFFFFFF, setLinkButton1(gpio_t(0)), 0xFFFFFFF0),
        OC_SET(ButtonLinkToGpio, uint32_t, 0xFFFFFFFF, setLinkButton2(gpio_t(0)), 0xFFFFFF0F)),
    optioncases::ByIndex());

// --- what a getter reads

class ButtonGetters : public ::testing::TestWithParam<ValueCase> {};

// Each getter shifts its field down to bit 0. For the SC class on 0xF535: bits 0-3 give 5 and bits
// 4-6 give 3. 0xF535 >> 7 = 0x1EA, masked to four bits, gives 0xA; 0xF535 >> 11 = 0x1E, masked to
// three bits, gives 6.
TEST_P(ButtonGetters, ReadTheirFieldShiftedDown) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// For the key and factory-reset class on 0xB5A9, 0xB5A9 >> 7 = 0x16B masked to six bits gives
// 0x2B, and 0xB5A9 >> 13 gives 5. Input selection 0x4321 reads 1 for button 3 and 4 for button 0.
// Indices a class lacks read 0, even from 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Classes, ButtonGetters,
    ::testing::Values(
        OC_GET(ButtonControl, uint16_t, 0x0008, getBtnPressActive(B(0)), 1),
        OC_GET(ButtonControl, uint16_t, 0x0004, getBtnPressActive(B(1)), 1),
        OC_GET(ButtonControl, uint16_t, 0x0002, getBtnPressActive(B(2)), 1),
        OC_GET(ButtonControl, uint16_t, 0x0001, getBtnPressActive(B(3)), 1),
        OC_GET(ButtonControl, uint16_t, 0xFFF7, getBtnPressActive(B(0)), 0),
        OC_GET(ButtonControl, uint16_t, 0xFFFE, getBtnPressActive(B(3)), 0),
        OC_GET(ButtonControl, uint16_t, 0xFFFF, getBtnPressActive(B(4)), 0),
        OC_GET(ButtonControl, uint16_t, 0xA500, getModuleID(), 0xA5),
        OC_GET(ButtonOptions, uint16_t, 0xFFFF, getOption(Opt(8)), 0),
        OC_GET(ButtonInputSel, uint16_t, 0x4321, getInputPin(B(3)), 1),
        OC_GET(ButtonInputSel, uint16_t, 0x4321, getInputPin(B(2)), 2),
        OC_GET(ButtonInputSel, uint16_t, 0x4321, getInputPin(B(1)), 3),
        OC_GET(ButtonInputSel, uint16_t, 0x4321, getInputPin(B(0)), 4),
        OC_GET(ButtonInputSel, uint16_t, 0xFFFF, getInputPin(B(4)), 0),
        OC_GET(ButtonInputSelK3, uint16_t, 0x4321, getInputPin(B(3)), 1),
        OC_GET(ButtonInputSelK7, uint16_t, 0x4321, getInputPin(B(0)), 4),
        OC_GET(ButtonSCTrigTimeSet, uint16_t, 0xF535, getPressMinimumTime(E(3)), 0x05),
        OC_GET(ButtonSCTrigTimeSet, uint16_t, 0xF535, getPressPeriod(E(3)), 0x03),
        OC_GET(ButtonSCTrigTimeSet, uint16_t, 0xF535, getPressMinimumTime(E(2)), 0x0A),
        OC_GET(ButtonSCTrigTimeSet, uint16_t, 0xF535, getPressPeriod(E(2)), 0x06),
        OC_GET(ButtonSCTrigTimeSet, uint16_t, 0xFFFF, getPressPeriod(E(0)), 0),
        OC_GET(ButtonSCTrigTimeSet, uint16_t, 0xFFFF, getPressMinimumTime(E(4)), 0),
        OC_GET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xB5A9, getPressMinimumTime(E(1)), 0x09),
        OC_GET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xB5A9, getPressPeriod(E(1)), 0x02),
        OC_GET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xB5A9, getPressMinimumTime(E(0)), 0x2B),
        OC_GET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xB5A9, getPressPeriod(E(0)), 0x05),
        OC_GET(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xFFFF, getPressPeriod(E(3)), 0),
        OC_GET(ButtonStdbyTrigTimeSet, uint16_t, 0xF535, getPressMinimumTime(E(5)), 0x05),
        OC_GET(ButtonStdbyTrigTimeSet, uint16_t, 0xF535, getPressPeriod(E(5)), 0x03),
        OC_GET(ButtonStdbyTrigTimeSet, uint16_t, 0xF535, getPressMinimumTime(E(4)), 0x0A),
        OC_GET(ButtonStdbyTrigTimeSet, uint16_t, 0xF535, getPressPeriod(E(4)), 0x06),
        OC_GET(ButtonStdbyTrigTimeSet, uint16_t, 0xFFFF, getPressPeriod(E(0)), 0),
        OC_GET(ButtonLinkToGpio, uint32_t, 0x000000A5, getLinkButton1(), 0x5),
        OC_GET(ButtonLinkToGpio, uint32_t, 0x000000A5, getLinkButton2(), 0xA)),
    optioncases::ByIndex());

// --- ButtonTrigTimeSet over the three values together

struct TrigCase {
  // The raw values of the three trigger-time parameters, then the minimum time and the period
  // expected for each event from 0 to 6.
  uint16_t sc, genKeyFR, stdby;
  uint8_t minimum[7];  // events 0 to 6 (6 is no event)
  uint8_t period[7];
};

// The reader is given the three raw values. It takes events 0 and 1 from the key and factory-reset
// value, events 2 and 3 from the SC value, and events 4 and 5 from the standby value; event 6
// reads 0.
TEST(ButtonTrigTimeSet, ReadsEachEventFromItsParameter) {
  // The all-ones case shows the widths: event 0 has a six-bit minimum (0x3F), every other event a
  // four-bit minimum (0x0F), and every period is three bits (7).
  const TrigCase cases[] = {
      // Only the periods of simple-connect stop, factory reset and enter standby are 7.
      {0x3800, 0xE000, 0x0070, {0, 0, 0, 0, 0, 0, 0}, {7, 0, 7, 0, 0, 7, 0}},
      {0xF535, 0xB5A9, 0xF535, {0x2B, 0x09, 0x0A, 0x05, 0x0A, 0x05, 0}, {5, 2, 6, 3, 6, 3, 0}},
      {0xFFFF, 0xFFFF, 0xFFFF, {0x3F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0}, {7, 7, 7, 7, 7, 7, 0}},
  };
  for (const TrigCase& c : cases) {
    const ButtonTrigTimeSet t(c.sc, c.genKeyFR, c.stdby);
    // All seven events are read, including event 6, which must read 0 from any value.
    for (int e = 0; e < 7; ++e) {
      EXPECT_EQ(t.getPressMinimumTime(E(e)), c.minimum[e]) << std::hex << c.sc << " event " << e;
      EXPECT_EQ(t.getPressPeriod(E(e)), c.period[e]) << std::hex << c.sc << " event " << e;
    }
  }
}

// --- summaries

class ButtonSummaries : public ::testing::TestWithParam<TextCase> {};

// Each summary starts with a newline, then one tab-indented line per field. Every field except the
// module identifier prints as two lowercase hex digits.
TEST_P(ButtonSummaries, PrintEveryLineInItsOrder) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// For control 0xA50B, bits 0 to 3 of 0xB print in order as 1, 1, 0, 1, and 0xA5 prints as 165. For
// options 0xFF35 the high byte plays no part, and the lines follow bits 0 to 7 of 0x35: 1, 0, 1,
// 0, 1, 1, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Classes, ButtonSummaries,
    ::testing::Values(
        // The module identifier prints in decimal.
        OC_SUMMARY(ButtonControl, uint16_t, 0xA50B,
                   "\n\tCTRL_SC_BTN_PRESS_ACTIVE: 1\n\tCTRL_GEN_ENCRYP_KEY_BTN_PRESS_ACTIVE: 1\n"
                   "\tCTRL_FR_BTN_PRESS_ACTIVE: 0\n\tCTRL_STDBY_BTN_PRESS_ACTIVE: 1\n\tMODULE_ID: 165\n"),
        // Option 0 is bit 7, printed last.
        OC_SUMMARY(ButtonOptions, uint16_t, 0x0080,
                   "\n\tFLG_ENABLE_STOP_SC_BTN_EVENT: 0\n\tFLG_SC_START_TRIG_DOUBLE_CLICK: 0\n"
                   "\tFLG_SC_STOP_TRIG_DOUBLE_CLICK: 0\n\tFLG_STDBY_BUTTON_ENTER_ENABLE: 0\n"
                   "\tFLG_STDBY_BUTTON_EXIT_ENABLE: 0\n\tFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK: 0\n"
                   "\tFLG_STDBY_EXIT_TRIG_DOUBLE_CLICK: 0\n\tFLG_STDBY_EXIT_BTN_RELEASE: 1\n"),
        OC_SUMMARY(ButtonOptions, uint16_t, 0xFF35,
                   "\n\tFLG_ENABLE_STOP_SC_BTN_EVENT: 1\n\tFLG_SC_START_TRIG_DOUBLE_CLICK: 0\n"
                   "\tFLG_SC_STOP_TRIG_DOUBLE_CLICK: 1\n\tFLG_STDBY_BUTTON_ENTER_ENABLE: 0\n"
                   "\tFLG_STDBY_BUTTON_EXIT_ENABLE: 1\n\tFLG_STDBY_ENTER_TRIG_DOUBLE_CLICK: 1\n"
                   "\tFLG_STDBY_EXIT_TRIG_DOUBLE_CLICK: 0\n\tFLG_STDBY_EXIT_BTN_RELEASE: 0\n"),
        OC_SUMMARY(ButtonInputSel, uint16_t, 0xA000,
                   "\n\tBTN_SC_SEL: 0x00\n\tBTN_GEN_ENCRYP_SEL: 0x00\n\tBTN_FR_SEL: 0x00\n\tBTN_STDBY_SEL: 0x0a\n"),
        OC_SUMMARY(ButtonInputSelK3, uint16_t, 0x4321,
                   "\n\tBTN_SC_SEL: 0x01\n\tBTN_GEN_ENCRYP_SEL: 0x02\n\tBTN_FR_SEL: 0x03\n\tBTN_STDBY_SEL: 0x04\n"),
        OC_SUMMARY(ButtonInputSelK7, uint16_t, 0x4321,
                   "\n\tBTN_SC_SEL: 0x01\n\tBTN_GEN_ENCRYP_SEL: 0x02\n\tBTN_FR_SEL: 0x03\n\tBTN_STDBY_SEL: 0x04\n"),
        OC_SUMMARY(ButtonSCTrigTimeSet, uint16_t, 0xF535,
                   "\n\tBTN_TRIGGER_SC_START_MIN_TIME: 0x05\n\tBTN_TRIGGER_SC_START_PRESS_PER: 0x03\n"
                   "\tBTN_TRIGGER_SC_STOP_MIN_TIME: 0x0a\n\tBTN_TRIGGER_SC_STOP_PRESS_PER: 0x06\n"),
        OC_SUMMARY(ButtonGenEncrypKeyFRTrigTimeSet, uint16_t, 0xB5A9,
                   "\n\tBTN_TRIGGER_GEN_ENCRYP_KEY_MIN: 0x09\n\tBTN_TRIGGER_GEN_ENCRYP_KEY_PRESS_PER: 0x02\n"
                   "\tBTN_TRIGGER_FR_MIN: 0x2b\n\tBTN_TRIGGER_FR_PRESS_PER: 0x05\n"),
        OC_SUMMARY(ButtonStdbyTrigTimeSet, uint16_t, 0xF535,
                   "\n\tBTN_TRIGGER_ENTER_STDBY_MIN: 0x05\n\tBTN_TRIGGER_ENTER_STDBY_PRESS_PER: 0x03\n"
                   "\tBTN_TRIGGER_EXIT_STDBY_MIN: 0x0a\n\tBTN_TRIGGER_EXIT_STDBY_PRESS_PER: 0x06\n"),
        OC_SUMMARY(ButtonLinkToGpio, uint32_t, 0xFFFFFFA5, "\n\tLINK_BUTTON1: 0x05\n\tLINK_BUTTON2: 0x0a\n")),
    optioncases::ByIndex());

// --- over the parameter container

using namespace customtest;

using optioncases::Stored;

// Each class reads its stored value from the container. Update returns true only for the three
// classes whose value was changed, so the untouched ButtonOptions returns false and exactly three
// parameters count as modified.
TEST(ButtonClassesOverContainer, K3ImageChangedAndWrittenBack) {
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  CustomParamContainer& c = k3.container;
  // All four parameters are added to the container before any class reads them.
  for (t_param p : {button_control, button_input_sel, button_stdby_trig_time_set, button_options}) ASSERT_TRUE(c.AddParam(p));

  ButtonControl control(&c);
  // Toggling the level, and adding 1 within the 4-bit pin field or the 3-bit period field, always
  // produces a value different from the stored one.
  control.setBtnPressActive(BUTTON_STANDBY, Active(control.getBtnPressActive(BUTTON_STANDBY) ? 0 : 1));
  ButtonInputSelK3 pins(&c);
  pins.setInputPin(BUTTON_FACTORY_RESET, ButtonInputSelK3::input_K3_pin_t((pins.getInputPin(BUTTON_FACTORY_RESET) + 1) & 0xF));
  ButtonStdbyTrigTimeSet standby(&c);
  standby.setPressPeriod(BTN_EVENT_EXIT_STANDBY, static_cast<uint8_t>((standby.getPressPeriod(BTN_EVENT_EXIT_STANDBY) + 1) & 7));
  ButtonOptions unchanged(&c);

  EXPECT_TRUE(control.Update(&c));
  EXPECT_TRUE(pins.Update(&c));
  EXPECT_TRUE(standby.Update(&c));
  EXPECT_FALSE(unchanged.Update(&c));
  EXPECT_EQ(c.GetNumParamsModified(), 3);
  // Stored reads the raw value back from the container, which must match what the class holds
  // after Update.
  EXPECT_EQ(Stored<uint16_t>(c, button_control), control.getParam());
  EXPECT_EQ(Stored<uint16_t>(c, button_input_sel), pins.getParam());
  EXPECT_EQ(Stored<uint16_t>(c, button_stdby_trig_time_set), standby.getParam());

  // After saving and loading into a fresh container, the changed values read back unchanged. The
  // K3 pin value is read through the base ButtonInputSel, since only the raw value is compared.
  const std::string saved = k3.dir.file("saved.bin");
  ASSERT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, saved));
  CustomParamContainer again;
  ASSERT_TRUE(again.Load(DATA_SOURCE_PARAMCONFIG, saved));
  for (t_param p : {button_control, button_input_sel, button_stdby_trig_time_set}) ASSERT_TRUE(again.AddParam(p));
  EXPECT_EQ(ButtonControl(&again).getParam(), control.getParam());
  EXPECT_EQ(ButtonInputSel(&again).getParam(), pins.getParam());
  EXPECT_EQ(ButtonStdbyTrigTimeSet(&again).getParam(), standby.getParam());
}

TEST(ButtonClassesOverContainer, K7ImageChangedAndWrittenBack) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  CustomParamContainer& c = k7.container;
  for (t_param p : {button_gen_encryp_key_fr_trig_time_set, button_sc_trig_time_set, button_gpio_map, button_options})
    ASSERT_TRUE(c.AddParam(p));

  ButtonGenEncrypKeyFRTrigTimeSet fr(&c);
  // XOR with the full field mask flips every bit of the six-bit factory-reset minimum and the
  // four-bit SC start minimum, so each value is sure to change.
  fr.setPressMinimumTime(BTN_EVENT_FACTORY_RESET, static_cast<uint8_t>(fr.getPressMinimumTime(BTN_EVENT_FACTORY_RESET) ^ 0x3F));
  ButtonSCTrigTimeSet sc(&c);
  sc.setPressMinimumTime(BTN_EVENT_SC_START, static_cast<uint8_t>(sc.getPressMinimumTime(BTN_EVENT_SC_START) ^ 0xF));
  ButtonLinkToGpio gpio(&c);
  gpio.setLinkButton2(gpio_t((gpio.getLinkButton2() + 1) & 0xF));
  ButtonOptions options(&c);
  // Negating the option flips its single bit, so ButtonOptions also reports a change here.
  options.setOption(ButtonOptions::STDBY_EXIT_BTN_RELEASE, !options.getOption(ButtonOptions::STDBY_EXIT_BTN_RELEASE));

  EXPECT_TRUE(fr.Update(&c));
  EXPECT_TRUE(sc.Update(&c));
  EXPECT_TRUE(gpio.Update(&c));
  EXPECT_TRUE(options.Update(&c));
  EXPECT_EQ(c.GetNumParamsModified(), 4);

  // The trigger-time reader sees the changed factory-reset time through the stored values.
  const ButtonTrigTimeSet times(Stored<uint16_t>(c, button_sc_trig_time_set),
                                Stored<uint16_t>(c, button_gen_encryp_key_fr_trig_time_set), 0);
  EXPECT_EQ(times.getPressMinimumTime(BTN_EVENT_FACTORY_RESET), fr.getPressMinimumTime(BTN_EVENT_FACTORY_RESET));
  EXPECT_EQ(times.getPressMinimumTime(BTN_EVENT_SC_START), sc.getPressMinimumTime(BTN_EVENT_SC_START));

  // Same save-and-load round trip as in the K3 test, now over four parameters.
  const std::string saved = k7.dir.file("saved.bin");
  ASSERT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, saved));
  CustomParamContainer again;
  ASSERT_TRUE(again.Load(DATA_SOURCE_PARAMCONFIG, saved));
  for (t_param p : {button_gen_encryp_key_fr_trig_time_set, button_sc_trig_time_set, button_gpio_map, button_options})
    ASSERT_TRUE(again.AddParam(p));
  EXPECT_EQ(ButtonGenEncrypKeyFRTrigTimeSet(&again).getParam(), fr.getParam());
  EXPECT_EQ(ButtonSCTrigTimeSet(&again).getParam(), sc.getParam());
  EXPECT_EQ(ButtonLinkToGpio(&again).getParam(), gpio.getParam());
  EXPECT_EQ(ButtonOptions(&again).getParam(), options.getParam());
}

}  // namespace
