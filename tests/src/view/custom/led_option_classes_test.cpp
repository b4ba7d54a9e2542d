// The LED control, options, output-selection, GPIO-mapping, indication, dimming and always-on option
// classes: every flag and field of their tables read and written (only its own bits change), their
// edge cases, the summary texts, and their write back into images of each family.
#include <gtest/gtest.h>

#include "LedControl.h"
#include "LedCtrlAON.h"
#include "LedDimming.h"
#include "LedIndConfigured.h"
#include "LedLinkToGpio.h"
#include "LedOptions.h"
#include "LedOptions2.h"
#include "LedOutputSel.h"
#include "LedPeriodNoConnectInd.h"
#include "custom_container_support.h"
#include "option_class_cases.h"

namespace {

using optioncases::FlagRow;
using optioncases::TextCase;
using optioncases::ValueCase;

// --- flags

class LedFlags : public ::testing::TestWithParam<FlagRow> {};

// Each FlagRow names a class, its word type, a getter, a setter and a bit number, and the whole
// row is handed to optioncases::CheckFlag. The macros differ only in how the flag is passed.
// OC_FLAG_ENUM is for flags typed as an enum, such as LedControlK7::led_output_t. OC_FLAG_INV is
// for bit 6 of the options word, where a set bit reads as off. OC_FLAG_ARG is for getters and
// setters that take an LED argument, such as GetLedIsSelected(LED_3).
TEST_P(LedFlags, SetAndReadTheirBitAlone) { optioncases::CheckFlag(GetParam()); }

// Rows are grouped by class. The K3 and K7 variants get a sample of the common rows plus the rows
// they add or place differently. The K3 rows for LED4 and LED5 both name bit 17, so each row
// checks its own write and read in isolation. What happens when both are written on one object is
// covered by Led4DecidesTheBitItSharesWithLed5 further down. The last argument,
// optioncases::ByIndex(), is the generator that names the instances of this suite.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedFlags,
    ::testing::Values(
        // LedControl, common rows.
        OC_FLAG(LedControl, uint32_t, isLed1InvertedOutput, setLed1InvertOutput, 13),
        OC_FLAG(LedControl, uint32_t, isLed2InvertedOutput, setLed2InvertOutput, 14),
        OC_FLAG(LedControl, uint32_t, isLed3InvertedOutput, setLed3InvertOutput, 15),
        OC_FLAG(LedControl, uint32_t, isLed4InvertedOutput, setLed4InvertOutput, 17),
        OC_FLAG(LedControl, uint32_t, getTurnOnAllLeds, setTurnOnAllLeds, 21),
        OC_FLAG(LedControl, uint32_t, getTurnOffAllLeds, setTurnOffAllLeds, 22),
        OC_FLAG(LedControl, uint32_t, getCCo15sInd, setCCo15sInd, 23),
        OC_FLAG(LedControl, uint32_t, isDisabledPowerIndication, setDisabledPowerIndication, 26),
        OC_FLAG(LedControl, uint32_t, getPowerLedShowsPLCConnection, setPowerLedShowsPLCConnection, 27),
        OC_FLAG(LedControl, uint32_t, getPowerLedBlinkPLCDown, setPowerLedBlinkPLCDown, 28),
        OC_FLAG(LedControl, uint32_t, getPowerLedFactoryReset, setPowerLedFactoryReset, 29),
        // The variants keep the common rows.
        OC_FLAG(LedControlK3, uint32_t, isLed1InvertedOutput, setLed1InvertOutput, 13),
        OC_FLAG(LedControlK7, uint32_t, isLed4InvertedOutput, setLed4InvertOutput, 17),
        // LedControlK3: LED5 shares bit 17 with LED4.
        OC_FLAG(LedControlK3, uint32_t, isLed5InvertedOutput, setLed5InvertOutput, 17),
        OC_FLAG(LedControlK3, uint32_t, isLed6InvertedOutput, setLed6InvertOutput, 18),
        // LedControlK7.
        OC_FLAG_ENUM(LedControlK7, uint32_t, getPowerLedInvertOutput, setPowerLedInvertOutput, LedControlK7::led_output_t, 16),
        // LedOptions, common rows; bit 6 is on while clear.
        OC_FLAG_ENUM(LedOptions, uint32_t, getPLCLinkQualityIndication, setPLCLinkQualityIndication, LedOptions::plc_link_qty_ind_t, 0),
        OC_FLAG(LedOptions, uint32_t, isPowerBlinkIndicateFullPowerState, setPowerBlinkIndicateFullPowerState, 1),
        OC_FLAG_INV(LedOptions, uint32_t, isSCClearErrorConditionEnabled, setSCClearErrorCondition, 6),
        OC_FLAG(LedOptions, uint32_t, isLowPowerLedSwitching, setLowPowerLedSwitching, 7),
        OC_FLAG(LedOptions, uint32_t, isContinuousBlinkIndicationFRWhileFRButtonIsPressed, setContinuousBlinkIndicationFRWhileFRButtonIsPressed, 8),
        OC_FLAG(LedOptions, uint32_t, isBlinkIndicationGenerationOfNewEncrypKey, setBlinkIndicationGenerationOfNewEncrypKey, 9),
        OC_FLAG(LedOptions, uint32_t, isBlinkIndicationFWUpgradeInProgress, setBlinkIndicationFWUpgradeInProgress, 11),
        OC_FLAG(LedOptions, uint32_t, isIndicationPLCLinkEstablished, setIndicationPLCLinkEstablished, 12),
        OC_FLAG(LedOptions, uint32_t, isFRIndicationHappenBeforeFRisDone, setFRIndicationHappenBeforeFRisDone, 13),
        OC_FLAG(LedOptions, uint32_t, isContinuousFRIndicationAndDisabledFWRestartAfterFR, setContinuousFRIndicationAndDisabledFWRestartAfterFR, 14),
        OC_FLAG(LedOptions, uint32_t, isAllLedsONDuringBootTime, setAllLedsONDuringBootTime, 15),
        OC_FLAG(LedOptions, uint32_t, arePLCLinkQualityLedsOnDuringSC, setPLCLinkQualityLedsOnDuringSC, 16),
        OC_FLAG(LedOptions, uint32_t, isNoHPAVLinkIndication, setNoHPAVLinkIndication, 17),
        OC_FLAG(LedOptions, uint32_t, isAsynchBlinkForSCIndication, setAsynchBlinkForSCIndication, 18),
        OC_FLAG(LedOptions, uint32_t, isLedSC2ConstantON, setLedSC2ConstantON, 19),
        OC_FLAG(LedOptions, uint32_t, isStandbyBlinkPeriodMinTimingSettings, setStandbyBlinkPeriodMinTimingSettings, 20),
        OC_FLAG(LedOptions, uint32_t, isForceEthLinkConstantONOFF, setForceEthLinkConstantONOFF, 21),
        OC_FLAG_INV(LedOptionsK3, uint32_t, isSCClearErrorConditionEnabled, setSCClearErrorCondition, 6),
        // Bit 10 is a different flag in each family.
        OC_FLAG(LedOptionsK3, uint32_t, isBlinkIndicationExitStandby, setBlinkIndicationExitStandby, 10),
        OC_FLAG(LedOptionsK7, uint32_t, isLedIndicationEnabledOnSCFailure, setLedIndicationEnabledOnSCFailure, 2),
        OC_FLAG(LedOptionsK7, uint32_t, isBlinkIndicationOnSCFailure, setBlinkIndicationOnSCFailure, 10),
        // LedOutputSelK3 and K7.
        OC_FLAG(LedOutputSelK3, uint32_t, getPowerLedOnPairing, setPowerLedOnPairing, 12),
        OC_FLAG(LedOutputSelK7, uint32_t, getPowerLedOnPairing, setPowerLedOnPairing, 12),
        OC_FLAG(LedOutputSelK7, uint32_t, getNetResetBlinkLed, setNetResetBlinkLed, 15),
        OC_FLAG(LedOutputSelK7, uint32_t, getFRInitialPulseLed, setFRInitialPulseLed, 16),
        OC_FLAG(LedOutputSelK7, uint32_t, getNMKInitialPulseLed, setNMKInitialPulseLed, 17),
        OC_FLAG(LedOutputSelK7, uint32_t, getParamConfigResetLed, setParamConfigResetLed, 18),
        // LedFRIndConfigured and LedNMKIndConfigured: the power LED at bit 0, LED1 to LED5 at 1 to 5.
        OC_FLAG_ARG(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_POWER, 0),
        OC_FLAG_ARG(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_1, 1),
        OC_FLAG_ARG(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_2, 2),
        OC_FLAG_ARG(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_3, 3),
        OC_FLAG_ARG(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_4, 4),
        OC_FLAG_ARG(LedFRIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_5, 5),
        OC_FLAG_ENUM(LedFRIndConfigured, uint32_t, GetOFFbehavrPeriod, SetOFFbehavrPeriod, LedFRIndConfigured::off_period_behavior_t, 31),
        OC_FLAG_ARG(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_POWER, 0),
        OC_FLAG_ARG(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_1, 1),
        OC_FLAG_ARG(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_2, 2),
        OC_FLAG_ARG(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_3, 3),
        OC_FLAG_ARG(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_4, 4),
        OC_FLAG_ARG(LedNMKIndConfigured, uint32_t, GetLedIsSelected, SetLedSelected, LED_5, 5),
        OC_FLAG_ENUM(LedNMKIndConfigured, uint32_t, GetOFFbehavrPeriod, SetOFFbehavrPeriod, LedNMKIndConfigured::off_period_behavior_t, 31),
        // LedDimming, 16 bits.
        OC_FLAG(LedDimming, uint16_t, isLedsOutOfDimmingOnEthLinkUp, setLedsOutOfDimmingOnEthLinkUp, 8),
        OC_FLAG(LedDimming, uint16_t, isLedsOutOfDimmingOnLinkButtonPush, setLedsOutOfDimmingOnLinkButtonPush, 9),
        OC_FLAG(LedDimming, uint16_t, isLedsDimmingAfterXMinIndicationEnabled, setLedsDimmingAfterXMinIndication, 15)),
    optioncases::ByIndex());

// --- fields: the value a setter leaves

class LedSetters : public ::testing::TestWithParam<ValueCase> {};

// Each ValueCase from OC_SET builds the named class over a starting word, makes the one setter
// call shown and compares the resulting word with the expected one. The what text labels the
// failure. Pairs start from 0 to show which bits a setter writes and from all ones to show which
// it clears. For example, setPLCLinkQualityMode(0x1F) on 0 gives 0x0F, and 5 on 0xFFFFFFFF gives
// 0xFFFFFFF5. Together they pin the field to bits 0-3 and show the value is masked to four bits.
TEST_P(LedSetters, WriteOnlyTheirField) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// Worked masks from the rows below. setGlobalLinkPeriodTime(7) gives 7 << 7 = 0x380. Writing 2
// into all ones clears 0x380 and sets 0x100, leaving 0xFFFFFD7F. The encryption-key blink count
// keeps only 0x0A & 7 = 2, so bits 22-24 become 010 and the word becomes 0xFEBFFFFF. A behaviour
// of 7 for LED_4 is cut to 3 in bits 16-17. LedPeriodNoConnectInd drops the remainder: 150 stores
// 1, and 1999 stores 19 = 0x13 in the high byte.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedSetters,
    ::testing::Values(
        // LedControl: bits 0-3, 7-9 and the module identifier, bits 24-31.
        OC_SET(LedControl, uint32_t, 0, setPLCLinkQualityMode(LedControl::plc_link_qty_t(0x1F)), 0x0000000F),
        OC_SET(LedControl, uint32_t, 0xFFFFFFFF, setPLCLinkQualityMode(LedControl::plc_link_qty_t(0x5)), 0xFFFFFFF5),
        OC_SET(LedControl, uint32_t, 0, setGlobalLinkPeriodTime(LedControl::blink_global_period_time_t(7)), 0x00000380),
        OC_SET(LedControl, uint32_t, 0xFFFFFFFF, setGlobalLinkPeriodTime(LedControl::blink_global_period_time_t(2)), 0xFFFFFD7F),
        OC_SET(LedControl, uint32_t, 0x00FFFFFF, setModuleID(0xA5), 0xA5FFFFFF),
        OC_SET(LedControl, uint32_t, 0xFFFFFFFF, setModuleID(0), 0x00FFFFFF),
        // The module identifier carries the four power-LED flags in its bits 2 to 5.
        OC_SET(LedControl, uint32_t, 0, setModuleID(0x3C), 0x3C000000),
        // LedControlK3: bits 10-12; LED5 writes bit 17 and never bit 16.
        OC_SET(LedControlK3, uint32_t, 0, setGlobalLinkPeriodTimeLeds4to6(LedControlK3::blink_gpio_global_period_time_t(7)), 0x00001C00),
        OC_SET(LedControlK3, uint32_t, 0xFFFFFFFF, setGlobalLinkPeriodTimeLeds4to6(LedControlK3::blink_gpio_global_period_time_t(0)), 0xFFFFE3FF),
        OC_SET(LedControlK3, uint32_t, 0, setLed5InvertOutput(true), 0x00020000),
        OC_SET(LedControlK3, uint32_t, 0xFFFFFFFF, setLed5InvertOutput(false), 0xFFFDFFFF),
        // LedControlK7: bit 16 alone, for any non-zero value.
        OC_SET(LedControlK7, uint32_t, 0, setPowerLedInvertOutput(LedControlK7::led_output_t(1)), 0x00010000),
        OC_SET(LedControlK7, uint32_t, 0, setPowerLedInvertOutput(LedControlK7::led_output_t(3)), 0x00010000),
        // LedOptions: the blink counts, bits 22-24 and 25-27; bit 6 stores the inverse.
        OC_SET(LedOptions, uint32_t, 0, setSCClearErrorCondition(false), 0x00000040),
        OC_SET(LedOptions, uint32_t, 0, setNumOfGenerationOfNewEncrypKeyIndicationBlinks(7), 0x01C00000),
        OC_SET(LedOptions, uint32_t, 0xFFFFFFFF, setNumOfGenerationOfNewEncrypKeyIndicationBlinks(0x0A), 0xFEBFFFFF),
        OC_SET(LedOptions, uint32_t, 0, setNumOfFactoryResetIndicationBlinks(0xFF), 0x0E000000),
        OC_SET(LedOptions, uint32_t, 0xFFFFFFFF, setNumOfFactoryResetIndicationBlinks(0), 0xF1FFFFFF),
        // LedOptionsK7: bits 28-30.
        OC_SET(LedOptionsK7, uint32_t, 0, setEthIndication(LedOptionsK7::eth_link_ind_t(7)), 0x70000000),
        OC_SET(LedOptionsK7, uint32_t, 0xFFFFFFFF, setEthIndication(LedOptionsK7::eth_link_ind_t(0)), 0x8FFFFFFF),
        // LedOptions2: bits 0-2, 4-6, 8-10.
        OC_SET(LedOptions2, uint32_t, 0, setExtPhyLEDWiredTo(LedOptions2::extphy_led_t(0xF)), 0x00000007),
        OC_SET(LedOptions2, uint32_t, 0, setExtPhyEthIndication(LedOptionsK7::eth_link_ind_t(7)), 0x00000070),
        OC_SET(LedOptions2, uint32_t, 0, setExtPhyStandbyWiredTo(LedOptions2::extphy_led_t(4)), 0x00000400),
        OC_SET(LedOptions2, uint32_t, 0xFFFFFFFF, setExtPhyStandbyWiredTo(LedOptions2::extphy_led_t(0)), 0xFFFFF8FF),
        // LedOutputSelK3.
        OC_SET(LedOutputSelK3, uint32_t, 0, setPowerLed(LedOutputSelK3::output_sel_t(7)), 0x00000007),
        OC_SET(LedOutputSelK3, uint32_t, 0, setRedezoZazizod1Led(LedOutputSelK3::output_sel_t(7)), 0x00000038),
        OC_SET(LedOutputSelK3, uint32_t, 0, setMultiplexedRedezoZazizod2Led(LedOutputSelK3::output_sel_t(7)), 0x000001C0),
        OC_SET(LedOutputSelK3, uint32_t, 0, setStdbyLed(LedOutputSelK3::output_sel_t(7)), 0x00000E00),
        OC_SET(LedOutputSelK3, uint32_t, 0, setFactoryResetLed(LedOutputSelK3::output_sel_t(0xF)), 0x01E00000),
        OC_SET(LedOutputSelK3, uint32_t, 0, setGenerateNewEncryptionLed(LedOutputSelK3::output_sel_t(0xF)), 0x1E000000),
        OC_SET(LedOutputSelK3, uint32_t, 0, setUpgradeLed(LedOutputSelK3::output_sel_t(7)), 0xE0000000),
        OC_SET(LedOutputSelK3, uint32_t, 0xFFFFFFFF, setStdbyLed(LedOutputSelK3::output_sel_t(0)), 0xFFFFF1FF),
        // LedOutputSelK7, with the simple-connect failure LED in bits 19-20.
        OC_SET(LedOutputSelK7, uint32_t, 0, setSCFailureLed(LedOutputSelK7::output_sel_t(3)), 0x00180000),
        OC_SET(LedOutputSelK7, uint32_t, 0xFFFFFFFF, setSCFailureLed(LedOutputSelK7::output_sel_t(0)), 0xFFE7FFFF),
        OC_SET(LedOutputSelK7, uint32_t, 0, setPowerLed(LedOutputSelK7::output_sel_t(5)), 0x00000005),
        OC_SET(LedOutputSelK7, uint32_t, 0, setRedezoZazizod1Led(LedOutputSelK7::output_sel_t(2)), 0x00000010),
        OC_SET(LedOutputSelK7, uint32_t, 0, setMultiplexedRedezoZazizod2Led(LedOutputSelK7::output_sel_t(1)), 0x00000040),
        OC_SET(LedOutputSelK7, uint32_t, 0, setStdbyLed(LedOutputSelK7::output_sel_t(4)), 0x00000800),
        OC_SET(LedOutputSelK7, uint32_t, 0xFFFFFFFF, setFactoryResetLed(LedOutputSelK7::output_sel_t(0)), 0xFE1FFFFF),
        OC_SET(LedOutputSelK7, uint32_t, 0xFFFFFFFF, setGenerateNewEncryptionLed(LedOutputSelK7::output_sel_t(0)), 0xE1FFFFFF),
        OC_SET(LedOutputSelK7, uint32_t, 0xFFFFFFFF, setUpgradeLed(LedOutputSelK7::output_sel_t(0)), 0x1FFFFFFF),
        // LedLinkToGpio: LED n in bits 4(n-1) to 4(n-1)+3 (LED7 in the top byte); LEDs 0 and 8 write nothing.
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed(LED_7, gpio_t(10)), 0x0A000000),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed(LED_1, gpio_t(0x1F)), 0x0000000F),
        OC_SET(LedLinkToGpio, uint32_t, 0xFFFFFFFF, setLinkLed(LED_4, gpio_t(0)), 0xFFFF0FFF),
        OC_SET(LedLinkToGpio, uint32_t, 0x12345678, setLinkLed(LED_POWER, gpio_t(5)), 0x12345678),
        OC_SET(LedLinkToGpio, uint32_t, 0x12345678, setLinkLed(LED_NONE, gpio_t(5)), 0x12345678),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed1(gpio_t(5)), 0x00000005),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed2(gpio_t(1)), 0x00000010),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed3(gpio_t(9)), 0x00000900),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed4(gpio_t(2)), 0x00002000),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed5(gpio_t(0xC)), 0x000C0000),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed6(gpio_t(3)), 0x00300000),
        OC_SET(LedLinkToGpio, uint32_t, 0, setLinkLed7(gpio_t(4)), 0x04000000),
        // LedFRIndConfigured: two behaviour bits per LED from bit 8; LED6 and LED7 write nothing.
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetBehavior(LED_POWER, LedFRIndConfigured::behavior_t(2)), 0x00000200),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetBehavior(LED_1, LedFRIndConfigured::behavior_t(3)), 0x00000C00),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetBehavior(LED_2, LedFRIndConfigured::behavior_t(3)), 0x00003000),
        OC_SET(LedFRIndConfigured, uint32_t, 0xFFFFFFFF, SetBehavior(LED_3, LedFRIndConfigured::behavior_t(1)), 0xFFFF7FFF),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetBehavior(LED_4, LedFRIndConfigured::behavior_t(7)), 0x00030000),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetBehavior(LED_5, LedFRIndConfigured::behavior_t(3)), 0x000C0000),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetBehavior(LED_6, LedFRIndConfigured::behavior_t(3)), 0x00000000),
        OC_SET(LedFRIndConfigured, uint32_t, 0x55555555, SetBehavior(LED_7, LedFRIndConfigured::behavior_t(0)), 0x55555555),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetLedSelected(LED_6, true), 0x00000000),
        OC_SET(LedFRIndConfigured, uint32_t, 0, SetOFFbehavrPeriod(LedFRIndConfigured::off_period_behavior_t(2)), 0x80000000),
        OC_SET(LedNMKIndConfigured, uint32_t, 0, SetBehavior(LED_POWER, LedNMKIndConfigured::behavior_t(2)), 0x00000200),
        OC_SET(LedNMKIndConfigured, uint32_t, 0xFFFFFFFF, SetBehavior(LED_5, LedNMKIndConfigured::behavior_t(0)), 0xFFF3FFFF),
        OC_SET(LedNMKIndConfigured, uint32_t, 0, SetBehavior(LED_7, LedNMKIndConfigured::behavior_t(3)), 0x00000000),
        OC_SET(LedNMKIndConfigured, uint32_t, 0, SetLedSelected(LED_7, true), 0x00000000),
        // LedDimming: minutes in bits 0-6.
        OC_SET(LedDimming, uint16_t, 0, setLedsDimmingAfterXMin(0xFF), 0x007F),
        OC_SET(LedDimming, uint16_t, 0xFFFF, setLedsDimmingAfterXMin(0), 0xFF80),
        // LedPeriodNoConnectInd: 100 to 25,500 ms stored in units of 100 ms, other times ignored.
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0x1234, setOnPeriod(99), 0x1234),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0x1234, setOnPeriod(25600), 0x1234),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0, setOnPeriod(25500), 0x00FF),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0, setOnPeriod(150), 0x0001),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0xFFFF, setOnPeriod(100), 0xFF01),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0, setOffPeriod(25500), 0xFF00),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0x00AB, setOffPeriod(1999), 0x13AB),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0x1234, setOffPeriod(0), 0x1234),
        OC_SET(LedPeriodNoConnectInd, uint16_t, 0x1234, setOffPeriod(65535), 0x1234),
        // The always-on classes: on in bits 0-8 and off in 16-24, or on in 16-28 and off in 0-12.
        OC_SET(LedCtrlPowerAON, uint32_t, 0, setOnValue(8191), 0x000001FF),
        OC_SET(LedCtrlPowerAON, uint32_t, 0, setOffValue(8191), 0x01FF0000),
        OC_SET(LedCtrlPowerAON, uint32_t, 0xFFFFFFFF, setOnValue(0), 0xFFFFFE00),
        OC_SET(LedCtrlPowerAON, uint32_t, 0xFFFFFFFF, setOffValue(0), 0xFE00FFFF),
        OC_SET(LedCtrlStdbyAON, uint32_t, 0, setOnValue(0x123), 0x00000123),
        OC_SET(LedCtrlStdbyAON, uint32_t, 0xFFFFFFFF, setOffValue(0), 0xFE00FFFF),
        OC_SET(LedCtrlPowerOnPairingAON, uint32_t, 0, setOffValue(8191), 0x01FF0000),
        OC_SET(LedCtrlPowerOnPairingAON, uint32_t, 0xFFFFFFFF, setOnValue(0), 0xFFFFFE00),
        OC_SET(LedCtrlPowerOnFrAON, uint32_t, 0, setOnValue(8191), 0x1FFF0000),
        OC_SET(LedCtrlPowerOnFrAON, uint32_t, 0, setOffValue(8191), 0x00001FFF),
        OC_SET(LedCtrlPowerOnFrAON, uint32_t, 0, setOnValue(0xFFFFFFFF), 0x1FFF0000),
        OC_SET(LedCtrlPowerOnFrAON, uint32_t, 0xFFFFFFFF, setOnValue(0), 0xE000FFFF),
        OC_SET(LedCtrlPowerOnFrAON, uint32_t, 0xFFFFFFFF, setOffValue(0), 0xFFFFE000)),
    optioncases::ByIndex());

// --- fields: what a getter reads

class LedGetters : public ::testing::TestWithParam<ValueCase> {};

// Each getter row builds the class over a word and compares the shifted-down field with the
// expected number; flags compare as 1 or 0. Several words mirror the setter rows, so a field is
// checked in both directions. For example, 0xFFFFFD7F, which setGlobalLinkPeriodTime(2) leaves,
// reads back as 2.
TEST_P(LedGetters, ReadTheirFieldShiftedDown) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// The shared output-select word 0xB530078C decodes field by field. Bits 21-24 read 1,0,0,1 and
// give 9. Bits 25-28 read 0,1,0,1 and give 0xA. Bits 29-31 are 101, which is 5. Bits 19-20 read 0
// then 1, which is 2, a field only the K7 class reads. 0xA0000000 gives an Ethernet indication of
// 2 because bit 31 lies outside bits 28-30. LedCtrlPowerOnFrAON masks 0x5678 with 0x1FFF to get
// 0x1678. LED6 and LED7 read behaviour 3 even from a zero word, so that value does not come from
// the word.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedGetters,
    ::testing::Values(
        OC_GET(LedControl, uint32_t, 0x0000038A, getPLCLinkQualityMode(), 0x0A),
        OC_GET(LedControl, uint32_t, 0xFFFFFFF5, getPLCLinkQualityMode(), 0x05),
        OC_GET(LedControl, uint32_t, 0x0000038A, getGlobalLinkPeriodTime(), 7),
        OC_GET(LedControl, uint32_t, 0xFFFFFD7F, getGlobalLinkPeriodTime(), 2),
        OC_GET(LedControl, uint32_t, 0x3C000000, getModuleID(), 0x3C),
        // Bits 26 to 29 alone: the four power-LED flags.
        OC_GET(LedControl, uint32_t, 0x3C000000, isDisabledPowerIndication(), 1),
        OC_GET(LedControl, uint32_t, 0x3C000000, getPowerLedShowsPLCConnection(), 1),
        OC_GET(LedControl, uint32_t, 0x3C000000, getPowerLedBlinkPLCDown(), 1),
        OC_GET(LedControl, uint32_t, 0x3C000000, getPowerLedFactoryReset(), 1),
        OC_GET(LedControlK3, uint32_t, 0x00001400, getGlobalLinkPeriodTimeLeds4to6(), 5),
        OC_GET(LedControlK3, uint32_t, 0x00010000, isLed5InvertedOutput(), 0),  // bit 16 is the K7 power LED
        OC_GET(LedControlK7, uint32_t, 0x00010000, getPowerLedInvertOutput(), 1),
        // LedOptions: bit 6 clear reads enabled.
        OC_GET(LedOptions, uint32_t, 0, isSCClearErrorConditionEnabled(), 1),
        OC_GET(LedOptions, uint32_t, 0x01400000, getNumOfGenerationOfNewEncrypKeyIndicationBlinks(), 5),
        OC_GET(LedOptions, uint32_t, 0x06000000, getNumOfFactoryResetIndicationBlinks(), 3),
        OC_GET(LedOptionsK7, uint32_t, 0xA0000000, getEthIndication(), 2),
        OC_GET(LedOptionsK3, uint32_t, 0x00000400, isBlinkIndicationExitStandby(), 1),
        OC_GET(LedOptionsK7, uint32_t, 0x00000400, isBlinkIndicationOnSCFailure(), 1),
        OC_GET(LedOptions2, uint32_t, 0x00000653, getExtPhyLEDWiredTo(), 3),
        OC_GET(LedOptions2, uint32_t, 0x00000653, getExtPhyEthIndication(), 5),
        OC_GET(LedOptions2, uint32_t, 0x00000653, getExtPhyStandbyWiredTo(), 6),
        // LedOutputSel over 0xB530078C: power 4, SC1 1, SC2 6, standby 3, SC failure 2, factory
        // reset 9, new key 0xA, upgrade 5.
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getPowerLed(), 4),
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getRedezoZazizod1Led(), 1),
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getMultiplexedRedezoZazizod2Led(), 6),
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getStdbyLed(), 3),
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getFactoryResetLed(), 9),
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getGenerateNewEncryptionLed(), 0xA),
        OC_GET(LedOutputSelK3, uint32_t, 0xB530078C, getUpgradeLed(), 5),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getPowerLed(), 4),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getRedezoZazizod1Led(), 1),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getMultiplexedRedezoZazizod2Led(), 6),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getStdbyLed(), 3),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getSCFailureLed(), 2),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getFactoryResetLed(), 9),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getGenerateNewEncryptionLed(), 0xA),
        OC_GET(LedOutputSelK7, uint32_t, 0xB530078C, getUpgradeLed(), 5),
        // LedLinkToGpio over 0x7654321A; LEDs 0 and 8 read 0.
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed1(), 0xA),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed2(), 1),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed3(), 2),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed4(), 3),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed5(), 4),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed6(), 5),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed7(), 6),
        OC_GET(LedLinkToGpio, uint32_t, 0x7654321A, getLinkLed(LED_7), 6),
        OC_GET(LedLinkToGpio, uint32_t, 0xFFFFFFFF, getLinkLed(LED_POWER), 0),
        OC_GET(LedLinkToGpio, uint32_t, 0xFFFFFFFF, getLinkLed(LED_NONE), 0),
        // LedFRIndConfigured: LED6 and LED7 read behaviour 3 and not selected.
        OC_GET(LedFRIndConfigured, uint32_t, 0, GetBehavior(LED_6), 3),
        OC_GET(LedFRIndConfigured, uint32_t, 0, GetBehavior(LED_7), 3),
        OC_GET(LedFRIndConfigured, uint32_t, 0xFFFFFFFF, GetLedIsSelected(LED_6), 0),
        OC_GET(LedFRIndConfigured, uint32_t, 0x00000100, GetBehavior(LED_POWER), 1),
        OC_GET(LedFRIndConfigured, uint32_t, 0x00000800, GetBehavior(LED_1), 2),
        OC_GET(LedFRIndConfigured, uint32_t, 0x00002000, GetBehavior(LED_2), 2),
        OC_GET(LedFRIndConfigured, uint32_t, 0x00004000, GetBehavior(LED_3), 1),
        OC_GET(LedFRIndConfigured, uint32_t, 0x00030000, GetBehavior(LED_4), 3),
        OC_GET(LedFRIndConfigured, uint32_t, 0x00080000, GetBehavior(LED_5), 2),
        OC_GET(LedNMKIndConfigured, uint32_t, 0, GetBehavior(LED_6), 3),
        OC_GET(LedNMKIndConfigured, uint32_t, 0x000C0000, GetBehavior(LED_5), 3),
        OC_GET(LedNMKIndConfigured, uint32_t, 0xFFFFFFFF, GetLedIsSelected(LED_7), 0),
        // LedDimming and LedPeriodNoConnectInd.
        OC_GET(LedDimming, uint16_t, 0x8345, getLedsDimmingAfterXMin(), 0x45),
        OC_GET(LedPeriodNoConnectInd, uint16_t, 0x3205, getOnPeriod(), 0x05),
        OC_GET(LedPeriodNoConnectInd, uint16_t, 0x3205, getOffPeriod(), 0x32),
        // The always-on classes.
        OC_GET(LedCtrlPowerAON, uint32_t, 0x012300FF, getOnValue(), 0x0FF),
        OC_GET(LedCtrlPowerAON, uint32_t, 0x012300FF, getOffValue(), 0x123),
        OC_GET(LedCtrlStdbyAON, uint32_t, 0xFFFFFFFF, getOnValue(), 0x1FF),
        OC_GET(LedCtrlStdbyAON, uint32_t, 0xFFFFFFFF, getOffValue(), 0x1FF),
        OC_GET(LedCtrlPowerOnPairingAON, uint32_t, 0x00AB0056, getOffValue(), 0x0AB),
        OC_GET(LedCtrlPowerOnFrAON, uint32_t, 0x12345678, getOnValue(), 0x1234),
        OC_GET(LedCtrlPowerOnFrAON, uint32_t, 0x12345678, getOffValue(), 0x1678),
        OC_GET(LedCtrlPowerOnFrAON, uint32_t, 0xFFFFFFFF, getOnValue(), 0x1FFF)),
    optioncases::ByIndex());

// The K3 LED page writes the LED6, LED5 and LED4 inversion boxes in this order, so that the LED4 box
// decides the bit the two LEDs share; bit 16 (the K7 power LED) is never touched.
TEST(LedControlK3, Led4DecidesTheBitItSharesWithLed5) {
  // The two loops cover all four combinations of the LED4 and LED5 boxes.
  for (bool led4 : {false, true}) {
    for (bool led5 : {false, true}) {
      // Each combination starts from an empty word, so every set bit comes from the three calls
      // below.
      LedControlK3 c(uint32_t{0});
      // LED6 lands on bit 18 (0x00040000) whatever the other two boxes hold.
      c.setLed6InvertOutput(true);
      // LED5 writes bit 17 here, but the next call writes the same bit again.
      c.setLed5InvertOutput(led5);
      // LED4 runs last, so its value replaces whatever LED5 put in bit 17; led5 therefore never
      // changes the outcome.
      c.setLed4InvertOutput(led4);
      // The expected word is bit 18 from LED6, plus bit 17 only when led4 is true. For example,
      // led4 false and led5 true give 0x00040000, with bit 16 clear throughout.
      EXPECT_EQ(c.getParam(), 0x00040000u | (led4 ? 0x00020000u : 0u)) << led4 << led5;
      // Reading LED5 back reads bit 17, so it echoes the LED4 value rather than the value passed
      // to setLed5InvertOutput.
      EXPECT_EQ(c.isLed5InvertedOutput(), led4);
    }
  }
}

// --- summaries

class LedSummaries : public ::testing::TestWithParam<TextCase> {};

// The whole summary text is compared at once, so any reordered, renamed or reformatted line fails
// the case. The what text names the class and the input.
TEST_P(LedSummaries, PrintEveryLineInItsOrder) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// This is the shared LedControl block for word 0x86A5B5DB. Bits 0-3 are 0xB. Bits 7-9 read 1,1,0,
// which is 3. Bits 13-15 read 1,0,1 for LED1-3, and bit 17 is 0 for LED4. Bits 21-23 read 1,0,1.
// The top byte is 0x86, whose set bit 26 gives NO_POWER_NEED 1, printed with no space after the
// colon.
#define LED_CONTROL_COMMON_86A5B5DB                                                                  \
  "\n\tCTRL_PLC_QTY_MODE: 0x0b\n\tCTRL_GLOBAL_BLINK_PER: 0x03\n\tCTRL_LED1_INVERT_OUTPUT: 1\n"        \
  "\tCTRL_LED2_INVERT_OUTPUT: 0\n\tCTRL_LED3_INVERT_OUTPUT: 1\n\tCTRL_LED4_INVERT_OUTPUT: 0\n"         \
  "\tCTRL_LED_ON: 1\n\tCTRL_LED_OFF: 0\n\tCTRL_LED_CCO_15S_IND: 1\n\tCTRL_LED_MODULE_ID: 0x86\n"       \
  "\tCTRL_LED_NO_POWER_NEED:1\n"

// This is the shared LedOptions block for word 0xA5C3B2C6. Bit 6 is set there and prints as
// SC_CLR_ERROR_DISABLED 1, the stored bit rather than the inverted getter. Bits 22-24 are all set,
// which gives 7 blinks. Bits 25-27 read 0,1,0, which gives 2. Bit 0 gets no line of its own.
#define LED_OPTIONS_COMMON_A5C3B2C6                                                                  \
  "\n\tFLG_PWR_LED_BLIND_IND: 1\n\tFLG_SC_CLR_ERROR_DISABLED: 1\n\tFLG_FAST_BLINK_LED_IND: 1\n"       \
  "\tFLG_CONT_FR_IND_FR_RESET_EN: 0\n\tFLG_NMK_GEN_IND: 1\n\tFLG_FW_UPGRADE_IND: 0\n"                 \
  "\tFLG_HPAV_LINK_IND: 1\n\tFLG_FR_DIRECT_IND: 1\n\tFLG_CONT_FR_IND_FR_RESET_DIS: 0\n"               \
  "\tFLG_LEDS_ON_BOOT: 1\n\tFLG_SC_EN_LINK_LEDS_ON: 1\n\tFLG_NO_HPAV_PLC_LINK_IND: 1\n"               \
  "\tFLG_SC_LED1_LED2_ASYNC_IND: 0\n\tFLG_SC_LED2_SEL_CONST_ON_IND: 0\n\tFLG_STDBY_MIN_BLINK_PER: 0\n" \
  "\tFLG_FORCE_ETHLINK_LEDS_ON_OFF: 0\n\tLED_GNEK_BLINKS: 7\n\tLED_FR_BLINKS: 2\n"

// The K3 and K7 summaries print the shared block and then their own lines. For 0x86A5B5DB, K3 adds
// bits 10-12 as 5, bit 17 as 0 and bit 18 as 1, while K7 adds bit 16 as 0x01. LedOptionsK7 adds
// bit 2 as 1, bit 10 as 0 and bits 28-30 as 2. For 0x800E4A25, the indication classes print bits
// 0-5 as 1,0,1,0,0,1 and bit 31 as 1. They then print two-bit behaviours from bit 8 as
// 2,2,0,1,2,3. LedPeriodNoConnectInd prints the on period in hex and the off period in decimal, so
// 0x32 shows as 50.
INSTANTIATE_TEST_SUITE_P(
    Classes, LedSummaries,
    ::testing::Values(
        OC_SUMMARY(LedControl, uint32_t, 0x86A5B5DB, LED_CONTROL_COMMON_86A5B5DB),
        OC_SUMMARY(LedControlK3, uint32_t, 0x86A5B5DB,
                   LED_CONTROL_COMMON_86A5B5DB
                   "\tCTRL_GLOBAL_GPIO_BLINK_PER: 0x05\n\tCTRL_LED5_INVERT_OUTPUT: 0\n\tCTRL_LED6_INVERT_OUTPUT: 1\n"),
        OC_SUMMARY(LedControlK7, uint32_t, 0x86A5B5DB, LED_CONTROL_COMMON_86A5B5DB "\tCTRL_LED_POW_INVERT_OUTPUT: 0x01\n"),
        // Bits 26 to 29 alone print 0x3c as the module identifier.
        OC_SUMMARY(LedControl, uint32_t, 0x3C000000,
                   "\n\tCTRL_PLC_QTY_MODE: 0x00\n\tCTRL_GLOBAL_BLINK_PER: 0x00\n\tCTRL_LED1_INVERT_OUTPUT: 0\n"
                   "\tCTRL_LED2_INVERT_OUTPUT: 0\n\tCTRL_LED3_INVERT_OUTPUT: 0\n\tCTRL_LED4_INVERT_OUTPUT: 0\n"
                   "\tCTRL_LED_ON: 0\n\tCTRL_LED_OFF: 0\n\tCTRL_LED_CCO_15S_IND: 0\n\tCTRL_LED_MODULE_ID: 0x3c\n"
                   "\tCTRL_LED_NO_POWER_NEED:1\n"),
        TextCase{"LedControlK7(0).setPowerLedInvertOutput(1)",
                 [] {
                   // This case uses a lambda instead of a word so that a setter call comes before
                   // the summary. Starting from 0 shows that only the K7 line moves to 0x01.
                   // NO_POWER_NEED reads 0 because the setter leaves bit 26 clear.
                   LedControlK7 c(uint32_t{0});
                   c.setPowerLedInvertOutput(LedControlK7::led_output_t(1));
                   return c.GetSummary();
                 },
                 "\n\tCTRL_PLC_QTY_MODE: 0x00\n\tCTRL_GLOBAL_BLINK_PER: 0x00\n\tCTRL_LED1_INVERT_OUTPUT: 0\n"
                 "\tCTRL_LED2_INVERT_OUTPUT: 0\n\tCTRL_LED3_INVERT_OUTPUT: 0\n\tCTRL_LED4_INVERT_OUTPUT: 0\n"
                 "\tCTRL_LED_ON: 0\n\tCTRL_LED_OFF: 0\n\tCTRL_LED_CCO_15S_IND: 0\n\tCTRL_LED_MODULE_ID: 0x00\n"
                 "\tCTRL_LED_NO_POWER_NEED:0\n\tCTRL_LED_POW_INVERT_OUTPUT: 0x01\n"},
        OC_SUMMARY(LedOptions, uint32_t, 0xA5C3B2C6, LED_OPTIONS_COMMON_A5C3B2C6),
        OC_SUMMARY(LedOptionsK3, uint32_t, 0xA5C3B2C6, LED_OPTIONS_COMMON_A5C3B2C6 "\tFLG_EXIT_STDBY_IND: 0\n"),
        OC_SUMMARY(LedOptionsK7, uint32_t, 0xA5C3B2C6,
                   LED_OPTIONS_COMMON_A5C3B2C6 "\tFLG_SC_FAILURE_IND: 1\n\tFLG_SC_FAILURE_BLINK_IND: 0\n\tLED_ETH_IND: 0x02\n"),
        // Bit 10 alone: each family names it its own way; bit 6 clear prints 0.
        OC_SUMMARY(LedOptionsK3, uint32_t, 0x00000400,
                   "\n\tFLG_PWR_LED_BLIND_IND: 0\n\tFLG_SC_CLR_ERROR_DISABLED: 0\n\tFLG_FAST_BLINK_LED_IND: 0\n"
                   "\tFLG_CONT_FR_IND_FR_RESET_EN: 0\n\tFLG_NMK_GEN_IND: 0\n\tFLG_FW_UPGRADE_IND: 0\n"
                   "\tFLG_HPAV_LINK_IND: 0\n\tFLG_FR_DIRECT_IND: 0\n\tFLG_CONT_FR_IND_FR_RESET_DIS: 0\n"
                   "\tFLG_LEDS_ON_BOOT: 0\n\tFLG_SC_EN_LINK_LEDS_ON: 0\n\tFLG_NO_HPAV_PLC_LINK_IND: 0\n"
                   "\tFLG_SC_LED1_LED2_ASYNC_IND: 0\n\tFLG_SC_LED2_SEL_CONST_ON_IND: 0\n\tFLG_STDBY_MIN_BLINK_PER: 0\n"
                   "\tFLG_FORCE_ETHLINK_LEDS_ON_OFF: 0\n\tLED_GNEK_BLINKS: 0\n\tLED_FR_BLINKS: 0\n\tFLG_EXIT_STDBY_IND: 1\n"),
        OC_SUMMARY(LedOptions2, uint32_t, 0x00000653, "\n\tLED_WIRED_TO: 0x03\n\tLED_EXT_ETH_IND: 0x05\n\tSTANDBY_WIRED_TO: 0x06\n"),
        OC_SUMMARY(LedOutputSelK3, uint32_t, 0xB530078C,
                   "\n\tLED_PWR_SEL: 0x04\n\tLED_SC1_SEL: 0x01\n\tLED_SC2_SEL: 0x06\n\tLED_STDBY_SEL: 0x03\n"
                   "\tLED_FR_IND_SEL_BIT: 0x09\n\tLED_NMK_GEN_IND_SEL: 0x0a\n\tLED_UPGRADE_IND_SEL: 0x05\n"),
        OC_SUMMARY(LedOutputSelK7, uint32_t, 0xB530078C,
                   "\n\tLED_PWR_SEL: 0x04\n\tLED_SC1_SEL: 0x01\n\tLED_SC2_SEL: 0x06\n\tLED_STDBY_SEL: 0x03\n"
                   "\tLED_SC_ON_FAIL: 0x02\n\tLED_FR_IND_SEL: 0x09\n\tLED_NMK_GEN_IND_SEL: 0x0a\n\tLED_UPGRADE_IND_SEL: 0x05\n"),
        OC_SUMMARY(LedLinkToGpio, uint32_t, 0x7654321A,
                   "\n\tLINK_LED1: 0x0a\n\tLINK_LED2: 0x01\n\tLINK_LED3: 0x02\n\tLINK_LED4: 0x03\n\tLINK_LED5: 0x04\n"
                   "\tLINK_LED6: 0x05\n\tLINK_LED7: 0x06\n"),
        OC_SUMMARY(LedFRIndConfigured, uint32_t, 0x800E4A25,
                   "\n\tLED_FR_POWER_LED_SEL_BIT: 1\n\tLED_FR_IND_LED1_SEL_BIT: 0\n\tLED_FR_IND_LED2_SEL_BIT: 1\n"
                   "\tLED_FR_IND_LED3_SEL_BIT: 0\n\tLED_FR_IND_LED4_SEL_BIT: 0\n\tLED_FR_IND_LED5_SEL_BIT: 1\n"
                   "\tLED_FR_OFF_BEHAVR_AT_FIRST_HALF_PERIOD_BIT: 1\n\tLED_FR_IND_POWER_LED_CONF: 0x02\n"
                   "\tLED_FR_IND_LED1_CONF: 0x02\n\tLED_FR_IND_LED2_CONF: 0x00\n\tLED_FR_IND_LED3_CONF: 0x01\n"
                   "\tLED_FR_IND_LED4_CONF: 0x02\n\tLED_FR_IND_LED5_CONF: 0x03\n"),
        OC_SUMMARY(LedNMKIndConfigured, uint32_t, 0x800E4A25,
                   "\n\tLED_NMK_POWER_LED_SEL_BIT: 1\n\tLED_NMK_IND_LED1_SEL_BIT: 0\n\tLED_NMK_IND_LED2_SEL_BIT: 1\n"
                   "\tLED_NMK_IND_LED3_SEL_BIT: 0\n\tLED_NMK_IND_LED4_SEL_BIT: 0\n\tLED_NMK_IND_LED5_SEL_BIT: 1\n"
                   "\tLED_NMK_OFF_BEHAVR_AT_FIRST_HALF_PERIOD_BIT: 1\n\tLED_NMK_IND_POWER_LED_CONF: 0x02\n"
                   "\tLED_NMK_IND_LED1_CONF: 0x02\n\tLED_NMK_IND_LED2_CONF: 0x00\n\tLED_NMK_IND_LED3_CONF: 0x01\n"
                   "\tLED_NMK_IND_LED4_CONF: 0x02\n\tLED_NMK_IND_LED5_CONF: 0x03\n"),
        // No leading line break in these two; bits 8 and 9 of the dimming word are not printed.
        OC_SUMMARY(LedDimming, uint16_t, 0x8345, "\tLEDS_DIMMING_AFTER_X_MIN: 0x45\n\tLEDS_DIMMING_AFTER_X_MIN_IND: 1\n"),
        OC_SUMMARY(LedPeriodNoConnectInd, uint16_t, 0x3205, "\tLED_PERIOD_ON_IND: 0x05\n\tLED_PERIOD_OFF_IND: 50\n"),
        OC_SUMMARY(LedCtrlPowerAON, uint32_t, 0x012300FF, "\n\tON_VALUE_PER: 0xff\n\tOFF_VALUE_PER: 0x123\n"),
        OC_SUMMARY(LedCtrlStdbyAON, uint32_t, 0x00050007, "\n\tON_VALUE_PER: 0x07\n\tOFF_VALUE_PER: 0x05\n"),
        OC_SUMMARY(LedCtrlPowerOnPairingAON, uint32_t, 0xFFFFFFFF, "\n\tON_VALUE_PER: 0x1ff\n\tOFF_VALUE_PER: 0x1ff\n"),
        OC_SUMMARY(LedCtrlPowerOnFrAON, uint32_t, 0x12345678, "\n\tON_VALUE_PER: 0x1234\n\tOFF_VALUE_PER: 0x1678\n")),
    optioncases::ByIndex());

#undef LED_CONTROL_COMMON_86A5B5DB
#undef LED_OPTIONS_COMMON_A5C3B2C6

// --- over the parameter container

using namespace customtest;

using optioncases::Stored;

// The K3 image changes three LED parameters through their classes, writes them back with Update,
// saves to a file and reloads it. The reloaded words must equal those of the edited objects.
TEST(LedOptionClassesOverContainer, K3ImageChangedAndWrittenBack) {
  // LoadedContainer loads an image of the given flash type into its container, and loaded reports
  // whether that worked. The assertion stops the test before a failed load is used.
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  CustomParamContainer& c = k3.container;
  // Each parameter is added to the container before any class is built over it.
  for (t_param p : {led_control, led_options, led_output_sel}) ASSERT_TRUE(c.AddParam(p));

  LedControlK3 control(&c);
  // A class built over the container starts from the word stored there, which Stored reads
  // straight from the container.
  EXPECT_EQ(control.getParam(), Stored<uint32_t>(c, led_control));
  // Each edit is chosen to differ from the stored value whatever the image holds. This flag is
  // negated, so Update always has a change to write.
  control.setLed6InvertOutput(!control.isLed6InvertedOutput());
  LedOptionsK3 options(&c);
  // Negating the K3 bit-10 flag guarantees a change, as with LED6 above.
  options.setBlinkIndicationExitStandby(!options.isBlinkIndicationExitStandby());
  LedOutputSelK3 sel(&c);
  // The three-bit upgrade field is stepped with (x + 1) & 7. This always gives a different value,
  // with 7 wrapping to 0.
  sel.setUpgradeLed(LedOutputSelK3::output_sel_t((sel.getUpgradeLed() + 1) & 7));
  // Update returns true in each of these three calls because every object now differs from its
  // stored word.
  EXPECT_TRUE(control.Update(&c));
  EXPECT_TRUE(options.Update(&c));
  EXPECT_TRUE(sel.Update(&c));
  // The container counts one modified parameter per Update that wrote, three here.
  EXPECT_EQ(c.GetNumParamsModified(), 3);

  // Saved and reloaded, the image carries the new values.
  const std::string saved = k3.dir.file("saved.bin");
  // The edited container is saved as a paramconfig file in the fixture's directory, and the save
  // must succeed before the file is reloaded.
  ASSERT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, saved));
  // A fresh container is used so that the values compared below can only come from the saved file.
  CustomParamContainer again;
  ASSERT_TRUE(again.Load(DATA_SOURCE_PARAMCONFIG, saved));
  // The reloaded container needs the same parameters added again before the classes can read them.
  for (t_param p : {led_control, led_options, led_output_sel}) ASSERT_TRUE(again.AddParam(p));
  // Each reloaded word must equal the edited object's word, which shows that the new values
  // survived the save.
  EXPECT_EQ(LedControlK3(&again).getParam(), control.getParam());
  EXPECT_EQ(LedOptionsK3(&again).getParam(), options.getParam());
  EXPECT_EQ(LedOutputSelK3(&again).getParam(), sel.getParam());
}

// The K7 image makes three classes change their words and one keep its word. Only the three that
// changed must write, be counted and be flagged as modified.
TEST(LedOptionClassesOverContainer, K7ImageChangedAndWrittenBack) {
  LoadedContainer k7(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(k7.loaded);
  CustomParamContainer& c = k7.container;
  // led_options2 is added but never edited, to show the unchanged path.
  for (t_param p : {led_control, led_gpio_map, led_options2, led_ctrl_power_aon}) ASSERT_TRUE(c.AddParam(p));

  LedControlK7 control(&c);
  // The power-LED setting flips between 0 and 1 based on its current reading, so the word always
  // changes.
  control.setPowerLedInvertOutput(LedControlK7::led_output_t(control.getPowerLedInvertOutput() ? 0 : 1));
  LedLinkToGpio gpio(&c);
  // The LED7 field is four bits, 24-27. Stepping it with (x + 1) & 0xF always changes it, with 0xF
  // wrapping to 0.
  gpio.setLinkLed(LED_7, gpio_t((gpio.getLinkLed(LED_7) + 1) & 0xF));
  LedCtrlPowerAON aon(&c);
  // The power off value sits in nine bits, 16-24. Stepping it with (x + 1) & 0x1FF always changes
  // it, with 0x1FF wrapping to 0.
  aon.setOffValue(static_cast<uint16_t>((aon.getOffValue() + 1) & 0x1FF));
  // This object is built only to call Update without any edit.
  LedOptions2 unchanged(&c);

  EXPECT_TRUE(control.Update(&c));
  EXPECT_TRUE(gpio.Update(&c));
  EXPECT_TRUE(aon.Update(&c));
  EXPECT_FALSE(unchanged.Update(&c));  // nothing changed: nothing written nor counted
  // The count stays at three, so the unchanged class added nothing.
  EXPECT_EQ(c.GetNumParamsModified(), 3);
  // Before any save, the stored words already equal the objects' words, so Update writes into the
  // container at once.
  EXPECT_EQ(Stored<uint32_t>(c, led_control), control.getParam());
  EXPECT_EQ(Stored<uint32_t>(c, led_gpio_map), gpio.getParam());
  EXPECT_EQ(Stored<uint32_t>(c, led_ctrl_power_aon), aon.getParam());
  // IsAdaptorModified is kept per parameter. It is set for the LED-to-GPIO map that was written.
  EXPECT_TRUE(c.GetCustomParam(led_gpio_map)->IsAdaptorModified());
  // It stays clear for led_options2, whose Update returned false.
  EXPECT_FALSE(c.GetCustomParam(led_options2)->IsAdaptorModified());

  const std::string saved = k7.dir.file("saved.bin");
  ASSERT_TRUE(c.SaveContent(DATA_SOURCE_PARAMCONFIG, saved));
  // ParamFlash opens the saved file as a K7 paramconfig image.
  ParamFlash image(FLASH_TYPE_K7_PARAMCONFIG, saved);
  // integrityCheck() must accept the image after the edits.
  EXPECT_TRUE(image.integrityCheck());
  CustomParamContainer again;
  ASSERT_TRUE(again.Load(DATA_SOURCE_PARAMCONFIG, saved));
  // led_options2 is not added again here because its word is not compared after reloading.
  for (t_param p : {led_control, led_gpio_map, led_ctrl_power_aon}) ASSERT_TRUE(again.AddParam(p));
  EXPECT_EQ(LedControlK7(&again).getParam(), control.getParam());
  EXPECT_EQ(LedLinkToGpio(&again).getParam(), gpio.getParam());
  // All three edited words come back from the file unchanged.
  EXPECT_EQ(LedCtrlPowerAON(&again).getParam(), aon.getParam());
}

// Parameters the K3 image lacks read 0 and are never written.
TEST(LedOptionClassesOverContainer, K7OnlyParametersOnAK3Image) {
  // This K3 image is used for the K7-only LED-to-GPIO map.
  LoadedContainer k3(FLASH_TYPE_K3_PARAMCONFIG);
  ASSERT_TRUE(k3.loaded);
  // AddParam still reports success for a parameter the K3 image lacks.
  ASSERT_TRUE(k3.container.AddParam(led_gpio_map));
  LedLinkToGpio gpio(&k3.container);
  // The class over that parameter starts from 0.
  EXPECT_EQ(gpio.getParam(), 0u);
  // The setter changes the object's word from 0 to 3 in bits 0-3.
  gpio.setLinkLed1(gpio_t(3));
  // Even with that change, Update returns false, so nothing reaches the image.
  EXPECT_FALSE(gpio.Update(&k3.container));
  // The modified count stays at 0, which confirms that no parameter was written.
  EXPECT_EQ(k3.container.GetNumParamsModified(), 0);
}

}  // namespace
