// The board, power and other option classes: every setter from a start value to the value it leaves
// (only its own bits change), every getter, and the summary texts the session scripts carry.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AvlnMgrUkeControl.h"
#include "BitloadingOptions.h"
#include "BoardOptions.h"
#include "BoardOptions2.h"
#include "BoardOptions3.h"
#include "CenelecRegulationOptions.h"
#include "DSPControlBits.h"
#include "IGMPSnooping.h"
#include "NNICtrl.h"
#include "PowerMgrStandbyControl.h"
#include "PowerMgrStandbyTimeout.h"
#include "TonemapbossPhyrateReportMode.h"
#include "UserOptions.h"

namespace {

// One row of the setter table. It holds a label for failure messages, a capture-less function that
// carries out the whole case, and the raw value that function must return.
struct SetterCase {
  const char* what;
  // This is a plain function pointer, so every lambda given here must capture nothing. The SET and
  // SETP macros write lambdas with empty captures, which convert to this pointer type implicitly.
  uint32_t (*run)();  // builds the object from the start value, calls the setter, returns getParam()
  uint32_t expected;
};

// A fixture parameterized over SetterCase, with no state of its own. Each row of the table below
// becomes one test instance.
class OptionSetters : public ::testing::TestWithParam<SetterCase> {};

// The check is one equality on the whole raw value, so a setter that also touches bits outside its
// field fails here, as long as the start value makes those bits visible. Rows that start from all
// ones catch stray clears, and rows that start from zero catch stray sets.
TEST_P(OptionSetters, ChangesOnlyItsBits) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

// Type{start} is brace initialization, so a start literal too wide for Type (for example 0x100
// with uint8_t) is a narrowing error at compile time, not a silent truncation. The label is the
// class, the start literal and the call text, stringized.
#define SET(Class, Type, start, call, expected) \
  SetterCase{#Class "(" #start ")." #call, [] { Class w(Type{start}); w.call; return static_cast<uint32_t>(w.getParam()); }, expected}
// Same as SET, except that UserOptions also takes the parameter it stands for as a second
// constructor argument. The rows below use both user_options and user_options_manufacturer and
// expect the same bit positions from each.
#define SETP(param, start, call, expected) \
  SetterCase{"UserOptions(" #start ", " #param ")." #call, [] { UserOptions w(uint16_t{start}, param); w.call; return static_cast<uint32_t>(w.getParam()); }, expected}

// Some rows pass an oversized value to show that the setter masks it. setSCPromiscuousPeriod(0x1F)
// leaves 0x000F, a 4-bit field. SetNodeBehaviorDC(7) leaves 0x1800, two bits at 11-12.
// SetMPACode(0x0D) keeps 0x0D & 7 = 5 and shifts it to bits 1-3, giving 0x0A. The name generator
// numbers instances by position, so inserting or reordering rows renames every later test.
INSTANTIATE_TEST_SUITE_P(
    Classes, OptionSetters,
    ::testing::Values(
        // AvlnMgrUkeControl, 16 bits.
        SET(AvlnMgrUkeControl, uint16_t, 0x0000, setSCPromiscuousPeriod(0x1F), 0x000F),
        SET(AvlnMgrUkeControl, uint16_t, 0xFFFF, setSCPromiscuousPeriod(0x02), 0xFFF2),
        SET(AvlnMgrUkeControl, uint16_t, 0x0000, setUKESameNet(true), 0x0020),
        SET(AvlnMgrUkeControl, uint16_t, 0xFFFF, setChainUKE(false), 0xF7FF),
        SET(AvlnMgrUkeControl, uint16_t, 0x0000, setPartOfAvln(true), 0x1000),
        SET(AvlnMgrUkeControl, uint16_t, 0x0000, setUKEProtEnableNonVolatileInAvln(true), 0x4000),
        SET(AvlnMgrUkeControl, uint16_t, 0xFFFF, setUKEProtAutoNmk(false), 0x7FFF),
        // BitloadingOptions, 8 bits.
        SET(BitloadingOptions, uint8_t, 0xF0, SetAvoidHighCarriersOnMIMOPath2(true), 0xF1),
        SET(BitloadingOptions, uint8_t, 0xFF, SetAvoidHighCarriersOnMIMOPath2(false), 0xFE),
        // BoardOptions, 8 bits: the boost setter also writes bit 7 as its inverse.
        SET(BoardOptions, uint8_t, 0x00, SetUseBoostInLineDriver(false), 0x80),
        SET(BoardOptions, uint8_t, 0x80, SetUseBoostInLineDriver(true), 0x01),
        SET(BoardOptions, uint8_t, 0x7E, SetUseBoostInLineDriver(true), 0x7F),
        SET(BoardOptions, uint8_t, 0x00, SetForceCSMAOnlyMode(true), 0x02),
        SET(BoardOptions, uint8_t, 0x00, SetHWMountedExternalLDO(true), 0x08),
        SET(BoardOptions, uint8_t, 0xFF, SetHWUsesExternalDCDC(false), 0xEF),
        SET(BoardOptions, uint8_t, 0x00, DisableETH01000BaseT(true), 0x20),
        SET(BoardOptions, uint8_t, 0xFF, DisableGPHY1000BaseT(false), 0xBF),
        // BoardOptions2, 16 bits: wire speed is on while bit 5 is clear.
        SET(BoardOptions2, uint16_t, 0x0000, SetLinkHWDetectionETH0(true), 0x0001),
        SET(BoardOptions2, uint16_t, 0x0000, SetUsingLDO2v5(true), 0x0002),
        SET(BoardOptions2, uint16_t, 0x0000, SetLED4IsMounted(true), 0x0004),
        SET(BoardOptions2, uint16_t, 0x0000, SetEthLEDForExtPHYMounted(true), 0x0008),
        SET(BoardOptions2, uint16_t, 0xFFFF, SetL2EncryptionEnable(false), 0xFFEF),
        SET(BoardOptions2, uint16_t, 0x0000, SetWirespeed(false), 0x0020),
        SET(BoardOptions2, uint16_t, 0xFFFF, SetWirespeed(true), 0xFFDF),
        SET(BoardOptions2, uint16_t, 0x0000, SetEthLEDForExtPHYShared(true), 0x0040),
        SET(BoardOptions2, uint16_t, 0x0000, DisableBackupCCo(true), 0x0080),
        SET(BoardOptions2, uint16_t, 0x0000, SetNodeBehavior(BoardOptions2::node_behavior_t(3)), 0x0300),
        SET(BoardOptions2, uint16_t, 0xFFFF, SetNodeBehavior(BoardOptions2::node_behavior_t(1)), 0xFDFF),
        SET(BoardOptions2, uint16_t, 0x0000, SetNodeBehaviorDC(BoardOptions2::node_behavior_t(3)), 0x1800),
        SET(BoardOptions2, uint16_t, 0x0000, SetNodeBehaviorDC(BoardOptions2::node_behavior_t(7)), 0x1800),
        SET(BoardOptions2, uint16_t, 0x0000, DisableBeaconOffset(true), 0x4000),
        SET(BoardOptions2, uint16_t, 0x0000, DisableDAK(true), 0x8000),
        // BoardOptions3, 32 bits.
        SET(BoardOptions3, uint32_t, 0x00000000, SetEEEFeature(BoardOptions3::GPHY0, true), 0x00000001),
        SET(BoardOptions3, uint32_t, 0x00000000, SetEEEFeature(BoardOptions3::gphy_t(5), true), 0x00000002),
        SET(BoardOptions3, uint32_t, 0xFFFFFFFF, SetDAKProtocolMode(BoardOptions3::dak_mode_t(1)), 0xFFFFFFF7),
        SET(BoardOptions3, uint32_t, 0x00000000, SetDAKProtocolMode(BoardOptions3::dak_mode_t(6)), 0x00000008),
        SET(BoardOptions3, uint32_t, 0x00000000, SetDropQCADiscoveryProtocolPackets(true), 0x00000010),
        SET(BoardOptions3, uint32_t, 0xFFFFFFFF, SetSendBcastAsUcast(false), 0xFFFFFFDF),
        // CenelecRegulationOptions, 8 bits.
        SET(CenelecRegulationOptions, uint8_t, 0x00, SetDynamicNotchesEnabled(true), 0x01),
        SET(CenelecRegulationOptions, uint8_t, 0xFF, SetUseDigitalFilters(false), 0xFD),
        SET(CenelecRegulationOptions, uint8_t, 0x00, SetPBOTxInRobo(true), 0x04),
        // DSPControlBits, 8 bits: the MPA code in bits 1-3.
        SET(DSPControlBits, uint8_t, 0xF1, SetMPACode(DSPControlBits::t_mpa(7)), 0xFF),
        SET(DSPControlBits, uint8_t, 0xFF, SetMPACode(DSPControlBits::t_mpa(0)), 0xF1),
        SET(DSPControlBits, uint8_t, 0x00, SetMPACode(DSPControlBits::t_mpa(0x0D)), 0x0A),
        // IGMPSnooping, 8 bits.
        SET(IGMPSnooping, uint8_t, 0x00, SetIGMPSnoopingEnable(true), 0x01),
        SET(IGMPSnooping, uint8_t, 0x00, SetIGMPSnoopingLeaveSuppression(true), 0x02),
        SET(IGMPSnooping, uint8_t, 0xFF, SetIGMPSnoopingJoinSuppression(false), 0xFB),
        SET(IGMPSnooping, uint8_t, 0x00, SetIGMPSnoopingIotJoinSuppression(true), 0x08),
        // NNICtrl, 8 bits: any non-zero decision sets bit 0.
        SET(NNICtrl, uint8_t, 0x00, SetIsolationDecision(NNICtrl::tE_IsolationDecision(2)), 0x01),
        SET(NNICtrl, uint8_t, 0xFF, SetIsolationDecision(NNICtrl::ISOLATION_DECISION_GLOBAL), 0xFE),
        SET(NNICtrl, uint8_t, 0x00, SetChangePreamblePhase(true), 0x02),
        // PowerMgrStandbyControl, 16 bits.
        SET(PowerMgrStandbyControl, uint16_t, 0x0000, SetEnableExitStandByOnDetectEdgesOnSSPad(true), 0x0002),
        SET(PowerMgrStandbyControl, uint16_t, 0xFFFF, SetEnableExitStandByWhenRecvWOL(false), 0xFFFB),
        SET(PowerMgrStandbyControl, uint16_t, 0x0000, SetExtEthPHYEdgeDetectionv(PowerMgrStandbyControl::t_edge_detect(9)), 0x0010),
        SET(PowerMgrStandbyControl, uint16_t, 0xFFFF, SetExtEthPHYEdgeDetectionv(PowerMgrStandbyControl::t_edge_detect(0)), 0xFFEF),
        // PowerMgrStandbyTimeout, 16 bits.
        SET(PowerMgrStandbyTimeout, uint16_t, 0x0000, setTimeout(0x1FFF), 0x0FFF),
        SET(PowerMgrStandbyTimeout, uint16_t, 0xFFFF, setTimeout(0x0123), 0xF123),
        SET(PowerMgrStandbyTimeout, uint16_t, 0x0000, setStdbyEthLinkActiveLow(true), 0x1000),
        SET(PowerMgrStandbyTimeout, uint16_t, 0x0000, setStdbyEthLinkGpioOutput(0x07), 0x6000),
        SET(PowerMgrStandbyTimeout, uint16_t, 0xFFFF, setStdbyEthLinkGpioOutput(0x01), 0xBFFF),
        SET(PowerMgrStandbyTimeout, uint16_t, 0x0000, setStdbyEthLink(true), 0x8000),
        // TonemapbossPhyrateReportMode, 8 bits.
        SET(TonemapbossPhyrateReportMode, uint8_t, 0x00, SetPhyRateValueReported(TonemapbossPhyrateReportMode::t_value_type(4)), 0x01),
        SET(TonemapbossPhyrateReportMode, uint8_t, 0xFF, SetPhyRateValueReported(TonemapbossPhyrateReportMode::t_value_type(0)), 0xFE),
        SET(TonemapbossPhyrateReportMode, uint8_t, 0x00, SetIOTMode(true), 0x02),
        SET(TonemapbossPhyrateReportMode, uint8_t, 0x00, SetUseCyclicFactor(true), 0x04),
        SET(TonemapbossPhyrateReportMode, uint8_t, 0xFF, SetPhyRateTruncated(false), 0xF7),
        // UserOptions, 16 bits, over either parameter; unknown LEDs and interfaces write nothing.
        SETP(user_options, 0x0000, setLedOff(UserOptions::ETH_LED, true), 0x0001),
        SETP(user_options, 0x0000, setLedOff(UserOptions::UPGRADE_LED, true), 0x0080),
        SETP(user_options_manufacturer, 0xFFFF, setLedOff(UserOptions::STANDBY_LED, false), 0xFFBF),
        SETP(user_options, 0x1234, setLedOff(UserOptions::t_led_off(8), true), 0x1234),
        SETP(user_options, 0x0000, setGMIIOff(UserOptions::ETH0_GMII, true), 0x0100),
        SETP(user_options_manufacturer, 0x0000, setGMIIOff(UserOptions::ETH1_GMII, true), 0x0200),
        SETP(user_options, 0x0000, setGMIIOff(UserOptions::t_gmii_off(2), true), 0x0000),
        SETP(user_options, 0xFFFF, setGMIIOff(UserOptions::t_gmii_off(2), false), 0xFFFF)),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return "case" + std::to_string(info.index); });

#undef SET
#undef SETP

// Each start value is chosen so that the getters' answers follow from it by masking and shifting.
// For 0xD82B, the low nibble gives the period 0x0B, and bits 5, 11, 12, 14 and 15 are all set, so
// every flag reads true.
TEST(OptionGetters, ReadTheirBitsShiftedDown) {
  AvlnMgrUkeControl uke(uint16_t{0xD82B});
  EXPECT_EQ(uke.getSCPromiscuousPeriod(), 0x0B);
  EXPECT_TRUE(uke.isUKESameNet());
  EXPECT_TRUE(uke.isChainUKE());
  EXPECT_TRUE(uke.isPartOfAvln());
  EXPECT_TRUE(uke.isUKEProtEnableNonVolatileInAvln());
  EXPECT_TRUE(uke.isUKEProtAutoNmk());

  // 0x1A20 has bit 5 set, which reads as wire speed off. Bits 8-9 hold binary 10 (2), and bits
  // 11-12 hold binary 11 (3).
  BoardOptions2 b2(uint16_t{0x1A20});
  EXPECT_FALSE(b2.GetWirespeed());
  EXPECT_EQ(b2.GetNodeBehavior(), 2);
  EXPECT_EQ(b2.GetNodeBehaviorDC(), 3);
  // With bit 5 clear, the inverted flag reads true, which is the other half of the inversion.
  EXPECT_TRUE(BoardOptions2(uint16_t{0}).GetWirespeed());

  // 0x0E has bit 0 clear, so GPHY0's EEE reads false. Bits 2-3 hold binary 11, a DAK mode of 3.
  BoardOptions3 b3(uint32_t{0x0000000E});
  EXPECT_FALSE(b3.GetEEEFeature(BoardOptions3::GPHY0));
  // Argument 9 reads bit 1, which matches the setter row where gphy_t(5) writes bit 1.
  EXPECT_TRUE(b3.GetEEEFeature(BoardOptions3::gphy_t(9)));
  EXPECT_EQ(b3.GetDAKProtocolMode(), 3);

  // 0xF5 is 1111 0101, so bits 1-3 are 010 and the MPA code is 2.
  EXPECT_EQ(DSPControlBits(uint8_t{0xF5}).GetMPACode(), 2);
  // Bit 0 set reads as the local decision. The setter rows show that the global decision clears
  // bit 0 and that a non-zero decision such as 2 sets it.
  EXPECT_EQ(NNICtrl(uint8_t{0x03}).GetIsolationDecision(), NNICtrl::ISOLATION_DECISION_LOCAL);
  // Bit 4 alone is the edge-detection field; the setter row writing t_edge_detect(9) also leaves
  // only 0x0010.
  EXPECT_EQ(PowerMgrStandbyControl(uint16_t{0x0010}).GetExtEthPHYEdgeDetection(), 1);
  // 0xDABC splits into a timeout of 0xABC in bits 0-11, bit 12 set (active low), binary 10 in bits
  // 13-14 (output 2) and bit 15 set (link enabled).
  PowerMgrStandbyTimeout t(uint16_t{0xDABC});
  EXPECT_EQ(t.getTimeout(), 0x0ABC);
  EXPECT_TRUE(t.isStdbyEthLinkActiveLow());
  EXPECT_EQ(t.getStdbyEthLinkGpioOutput(), 2);
  EXPECT_TRUE(t.getStdbyEthLink());
  // Only bit 0 holds the reported value type, so the set bits 1-3 of 0x0F leave the result at 1.
  EXPECT_EQ(TonemapbossPhyrateReportMode(uint8_t{0x0F}).GetPhyRateValueReported(), 1);

  // 0x0281 sets bits 0, 7 and 9, which are ETH_LED, UPGRADE_LED and ETH1_GMII. PWR_LED (bit 1) and
  // ETH0_GMII (bit 8) stay clear.
  UserOptions u(uint16_t{0x0281}, user_options);
  EXPECT_TRUE(u.isLedOff(UserOptions::ETH_LED));
  EXPECT_FALSE(u.isLedOff(UserOptions::PWR_LED));
  EXPECT_TRUE(u.isLedOff(UserOptions::UPGRADE_LED));
  EXPECT_FALSE(u.isGMIIOff(UserOptions::ETH0_GMII));
  EXPECT_TRUE(u.isGMIIOff(UserOptions::ETH1_GMII));
  // An LED or interface outside the known ones reads as not off even when every bit is set. This
  // is the read-side counterpart of the setter rows that write nothing for such arguments.
  EXPECT_FALSE(UserOptions(uint16_t{0xFFFF}, user_options).isLedOff(UserOptions::t_led_off(8)));
  EXPECT_FALSE(UserOptions(uint16_t{0xFFFF}, user_options).isGMIIOff(UserOptions::t_gmii_off(2)));
}

// One row of the summary table. Its function builds the object, may call setters on it, and
// returns GetSummary(), which is compared as an exact string.
struct SummaryCase {
  const char* what;
  // Like SetterCase::run, this must be a capture-less lambda so that it converts to a plain
  // function pointer.
  std::string (*summary)();
  const char* expected;
};

// A fixture parameterized over SummaryCase, with no state of its own; each row below becomes one
// instance.
class OptionSummaries : public ::testing::TestWithParam<SummaryCase> {};

// Because the comparison is exact, the field order, the names, the tab-and-newline layout, and
// whether a field prints in decimal or hexadecimal are all part of what is checked.
TEST_P(OptionSummaries, PrintEveryFieldInItsOrder) {
  EXPECT_EQ(GetParam().summary(), GetParam().expected) << GetParam().what;
}

// The expected texts show that each line is a tab, the field name, ": " and the value, all after a
// leading newline. Multi-bit fields print in lowercase hexadecimal with at least two digits (0x05,
// but 0xfff). The NNICtrl row shows that one-bit fields can print in hexadecimal too. A class with
// no printed fields gives the empty string. The BoardOptions2 0x0020 row prints WIRESPEED as the
// raw bit (1), whereas GetWirespeed() on a value with bit 5 set returns false.
INSTANTIATE_TEST_SUITE_P(
    Classes, OptionSummaries,
    ::testing::Values(
        SummaryCase{"AvlnMgrUkeControl 0xD82B", [] { return AvlnMgrUkeControl(uint16_t{0xD82B}).GetSummary(); },
                    "\n\tREDEZOZAZIZOD_PROMISCUOUS_PERIOD: 0x0b\n\tFLG_UKE_SAME_NET: 1\n\tFLG_AVLNMGR_CHAIN_UKE: 1\n"
                    "\tFLG_NV_IN_AVLN: 1\n\tFLG_AVLNMGR_UKE_PROT_ENABLE_NV_IN_AVLN: 1\n\tFLG_AVLNMGR_UKE_PROT_AUTO_NMK: 1\n"},
        SummaryCase{"BitloadingOptions 0xFF", [] { return BitloadingOptions(uint8_t{0xFF}).GetSummary(); },
                    "\n\tAVOID_HIGH_CARRIERS_MIMOPATH2: 1\n"},
        SummaryCase{"BoardOptions 0 after SetUseBoostInLineDriver(false)",
                    [] {
                      // Clearing boost over zero sets bit 7 to the inverse, so the summary shows
                      // BIT7: 1 while every other field is 0.
                      BoardOptions b(uint8_t{0});
                      b.SetUseBoostInLineDriver(false);
                      // The summary is taken after the setter, so it reflects the value the setter
                      // left, not the start value.
                      return b.GetSummary();
                    },
                    "\n\tBOOST_LINE_DRIVER: 0\n\tFORCE_CSMA_ONLY_MODE: 0\n\tEXTERNAL_LDO: 0\n\tEXTERNAL_DCDC: 0\n"
                    "\tETH0: 0\n\tGPHY: 0\n\tBIT7: 1\n"},
        SummaryCase{"BoardOptions 0x7B (bit 2 not printed)", [] { return BoardOptions(uint8_t{0x7B}).GetSummary(); },
                    "\n\tBOOST_LINE_DRIVER: 1\n\tFORCE_CSMA_ONLY_MODE: 1\n\tEXTERNAL_LDO: 1\n\tEXTERNAL_DCDC: 1\n"
                    "\tETH0: 1\n\tGPHY: 1\n\tBIT7: 0\n"},
        SummaryCase{"BoardOptions2 0x0020: wire speed off prints the raw bit",
                    [] { return BoardOptions2(uint16_t{0x0020}).GetSummary(); },
                    "\n\tLINK_HW_DETECTION_ETH0: 0\n\tUSING_LDO_2v5: 0\n\tLED4_MOUNTED: 0\n\tETH_LED_EXT_PHY_MOUNTED: 0\n"
                    "\tL2_ENCRYPTION: 0\n\tETH_LED_EXT_PHY_SHARED: 0\n\tWIRESPEED: 1\n\tDISABLE_BACKUPCCO: 0\n"
                    "\tNODE_BEHAVIOR: 0x00\n\tNODE_BEHAVIOR_DC: 0x00\n\tDISABLE_BEACON_OFFSET: 0\n\tDISABLE_DAK: 0\n"},
        SummaryCase{"BoardOptions2 0xDADF", [] { return BoardOptions2(uint16_t{0xDADF}).GetSummary(); },
                    "\n\tLINK_HW_DETECTION_ETH0: 1\n\tUSING_LDO_2v5: 1\n\tLED4_MOUNTED: 1\n\tETH_LED_EXT_PHY_MOUNTED: 1\n"
                    "\tL2_ENCRYPTION: 1\n\tETH_LED_EXT_PHY_SHARED: 1\n\tWIRESPEED: 0\n\tDISABLE_BACKUPCCO: 1\n"
                    "\tNODE_BEHAVIOR: 0x02\n\tNODE_BEHAVIOR_DC: 0x03\n\tDISABLE_BEACON_OFFSET: 1\n\tDISABLE_DAK: 1\n"},
        SummaryCase{"BoardOptions3 0x3A", [] { return BoardOptions3(uint32_t{0x3A}).GetSummary(); },
                    "\n\tEEE_GPHY0: 0\n\tEEE_GPHY1: 1\n\tDAK_PROT_MODE: 0x02\n\tDROP_QCA_DISC_PROT: 1\n\tSEND_BCAST_AS_UCAST: 1\n"},
        SummaryCase{"CenelecRegulationOptions 0x05", [] { return CenelecRegulationOptions(uint8_t{0x05}).GetSummary(); },
                    "\n\tDYNAMIC_NOTCHES_ENABLED: 1\n\tUSE_DIGITAL_FILTERS: 0\n\tPBO_TX_ROBO: 1\n"},
        SummaryCase{"DSPControlBits has none", [] { return DSPControlBits(uint8_t{0xFF}).GetSummary(); }, ""},
        SummaryCase{"IGMPSnooping 0x09", [] { return IGMPSnooping(uint8_t{0x09}).GetSummary(); },
                    "\n\tIGMP_SNOOPING_ENABLE: 1\n\tIGMP_SNOOPING_LEAVE_SUPPR: 0\n\tIGMP_SNOOPING_JOIN_SUPPR: 0\n"
                    "\tIGMP_SNOOPING_IOTJOIN_SUPPR: 1\n"},
        SummaryCase{"NNICtrl 0x03: one-bit fields in hexadecimal", [] { return NNICtrl(uint8_t{0x03}).GetSummary(); },
                    "\n\tISOLATION_DECISION: 0x01\n\tCHANGE_PREAMBLE_PHASE: 0x01\n"},
        SummaryCase{"PowerMgrStandbyControl 0x0016", [] { return PowerMgrStandbyControl(uint16_t{0x0016}).GetSummary(); },
                    "\n\tON_SPI_SLAVE_SEL_STANBY_ENABLE: 1\n\tWOL_EXIT_STANDBY_ENABLE: 1\n\tFLG_EXT_ETH_LINK_DETECTION: 0x01\n"},
        SummaryCase{"PowerMgrStandbyTimeout setTimeout(0x1FFF) over 0",
                    [] {
                      // The setter masks 0x1FFF to the 12-bit timeout field, so the summary prints
                      // 0xfff. Bits 12-15 stay zero, so the other three fields print as 0.
                      PowerMgrStandbyTimeout t(uint16_t{0});
                      t.setTimeout(0x1FFF);
                      return t.GetSummary();
                    },
                    "\n\tSTDBY_ETH_LINK_TIMEOUT: 0xfff\n\tSTDBY_ETH_LINK_GPIO_ACTIVE_LOW: 0\n"
                    "\tSTDBY_ETH_LINK_GPIO_OUTPUT: 0x00\n\tFLG_STDBY_ETH_LINK_ENABLED_BIT: 0\n"},
        SummaryCase{"PowerMgrStandbyTimeout 0xF005", [] { return PowerMgrStandbyTimeout(uint16_t{0xF005}).GetSummary(); },
                    "\n\tSTDBY_ETH_LINK_TIMEOUT: 0x05\n\tSTDBY_ETH_LINK_GPIO_ACTIVE_LOW: 1\n"
                    "\tSTDBY_ETH_LINK_GPIO_OUTPUT: 0x03\n\tFLG_STDBY_ETH_LINK_ENABLED_BIT: 1\n"},
        SummaryCase{"TonemapbossPhyrateReportMode 0x0B",
                    [] { return TonemapbossPhyrateReportMode(uint8_t{0x0B}).GetSummary(); },
                    "\n\tVALUE_TYPE_REPORTED: 0x01\n\tIOT_MODE: 1\n\tUSE_CYCLIC_FACTOR: 0\n\tPHYRATE_TRUNCATED: 1\n"},
        SummaryCase{"UserOptions 0xFE81 over user_options (bits 10 to 15 not printed)",
                    [] { return UserOptions(uint16_t{0xFE81}, user_options).GetSummary(); },
                    "\n\tETH_LED: 1\n\tPWR_LED: 0\n\tPLC_LED: 0\n\tBOOT_LED: 0\n\tPAIRING_LED: 0\n\tFRST_NETRST_LED: 0\n"
                    "\tSTANDBY_LED: 0\n\tUPGRADE_LED: 1\n\tETH0_GMII: 0\n\tETH1_GMII: 1\n"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return "case" + std::to_string(info.index); });

}  // namespace
