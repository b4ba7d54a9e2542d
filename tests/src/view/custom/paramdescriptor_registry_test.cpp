// Descriptor registry mechanics: sharing of equal descriptors, slots per family, ordering,
// refusal of channels outside 0..2, and a build that happens once and never half.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"
#include "paramconfig_rows.h"

namespace {

// Builds a record with every field but name2, which keeps its default; flash and count are
// narrowed to 16 bits, so a value above 65535 would wrap.
t_ParamDescriptorAttributes Desc(t_param_channel channel, const char* name, unsigned flash, unsigned count,
                                 t_param_itemSize size, unsigned offset) {
  t_ParamDescriptorAttributes d;
  d.channel = channel;
  d.name = name;
  d.flashIndex = static_cast<std::uint16_t>(flash);
  d.elementCount = static_cast<std::uint16_t>(count);
  d.elementSize = size;
  d.offset = offset;
  return d;
}

// Every test starts and ends without a registry and with the generated tables as source.
class RegistryTest : public ::testing::Test {
 protected:
  // Close drops any registry left by an earlier test, and a null source restores the generated
  // tables, so each test's first lookup builds afresh from the source it sets.
  void SetUp() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(nullptr);
  }
  void TearDown() override {
    ParamDescriptorLibClose();
    paramdescriptorlib_testing::setTableSource(nullptr);
  }
};

// --- the record

TEST(ParamDescriptorAttributesTest, DefaultHasEmptyTextsAndCopyKeepsAllFields) {
  t_ParamDescriptorAttributes d;
  EXPECT_TRUE(d.name.empty());
  EXPECT_TRUE(d.name2.empty());
  t_ParamDescriptorAttributes src = Desc(PARAM_CHANNEL_K4_TR069, "uart1", 2, 1, PARAM_ITEM_SIZE_1, 18);
  src.name2 = "x";
  d = src;
  // With offset 18 and one element of PARAM_ITEM_SIZE_1 the end offset comes to 19.
  EXPECT_EQ(d, src);
  EXPECT_EQ(d.name2, "x");
  EXPECT_EQ(d.endOffset(), 19u);
}

// Pairs a field's name with a change to that field alone; the name also becomes the instantiated
// test's suffix through the generator below.
struct FieldChange {
  const char* field;
  void (*change)(t_ParamDescriptorAttributes&);
};

class ParamDescriptorAttributesFieldTest : public ::testing::TestWithParam<FieldChange> {};

// The copy differs from the base in exactly one field, so each instance shows that this field on
// its own takes part in equality.
TEST_P(ParamDescriptorAttributesFieldTest, AnyFieldDifferenceMakesUnequal) {
  const t_ParamDescriptorAttributes base = Desc(PARAM_CHANNEL_K3, "uart1", 112, 1, PARAM_ITEM_SIZE_1, 18);
  t_ParamDescriptorAttributes other = base;
  GetParam().change(other);
  EXPECT_NE(base, other) << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ParamDescriptorAttributesFieldTest,
    ::testing::Values(FieldChange{"channel", [](t_ParamDescriptorAttributes& d) { d.channel = PARAM_CHANNEL_K7; }},
                      FieldChange{"name", [](t_ParamDescriptorAttributes& d) { d.name = "uart2"; }},
                      FieldChange{"flashIndex", [](t_ParamDescriptorAttributes& d) { d.flashIndex = 2; }},
                      FieldChange{"name2", [](t_ParamDescriptorAttributes& d) { d.name2 = "b"; }},
                      FieldChange{"count", [](t_ParamDescriptorAttributes& d) { d.elementCount = 2; }},
                      FieldChange{"size", [](t_ParamDescriptorAttributes& d) { d.elementSize = PARAM_ITEM_SIZE_2; }},
                      FieldChange{"offset", [](t_ParamDescriptorAttributes& d) { d.offset = 19; }}),
    [](const ::testing::TestParamInfo<FieldChange>& info) { return std::string(info.param.field); });

// --- one parameter's descriptor object

TEST(ParamDescriptorTest, EqualDescriptorsAreSharedAndADifferentOffsetIsKeptApart) {
  ParamDescriptor pd(uart1);
  const auto a = Desc(PARAM_CHANNEL_K3, "uart1", 112, 1, PARAM_ITEM_SIZE_1, 18);
  // The same record filed under two revisions is stored once: the owned count stays 1 and both
  // revisions find the same stored object.
  ASSERT_TRUE(pd.addParamDescriptorAttributes(a, 33914));
  ASSERT_TRUE(pd.addParamDescriptorAttributes(a, 33987));
  EXPECT_EQ(pd.ownedDescriptorCount(), 1u);
  EXPECT_EQ(pd.findParamDescriptorAttributes(33914, PARAM_CHANNEL_K3),
            pd.findParamDescriptorAttributes(33987, PARAM_CHANNEL_K3));
  auto b = a;
  b.offset = 19;
  // Changing only the offset makes the record unequal, so it gets a stored descriptor of its own
  // and the count rises to 2.
  ASSERT_TRUE(pd.addParamDescriptorAttributes(b, 34061));
  EXPECT_EQ(pd.ownedDescriptorCount(), 2u);
}

// Within one revision each channel family has its own slot, so the K3 and K4 records stand side by
// side and the empty K7 slot reports false.
TEST(ParamDescriptorTest, OneRevisionKeepsOneSlotPerFamilyAndTheLastFiledWins) {
  ParamDescriptor pd(uart1);
  const auto k3 = Desc(PARAM_CHANNEL_K3, "uart1", 112, 1, PARAM_ITEM_SIZE_1, 18);
  const auto k4 = Desc(PARAM_CHANNEL_K4_TR069, "uart1", 2, 1, PARAM_ITEM_SIZE_1, 18);
  ASSERT_TRUE(pd.addParamDescriptorAttributes(k3, 33608));
  ASSERT_TRUE(pd.addParamDescriptorAttributes(k4, 33608));
  t_ParamDescriptorAttributes out;
  ASSERT_TRUE(pd.getParamDescriptorAttributes(33608, PARAM_CHANNEL_K3, out));
  EXPECT_EQ(out, k3);
  ASSERT_TRUE(pd.getParamDescriptorAttributes(33608, PARAM_CHANNEL_K4_TR069, out));
  EXPECT_EQ(out, k4);
  EXPECT_FALSE(pd.getParamDescriptorAttributes(33608, PARAM_CHANNEL_K7, out));

  auto replacement = k3;
  replacement.flashIndex = 7;
  // Filing into an occupied slot replaces only that slot: K3 now has flash index 7, K4 is
  // unchanged, and revision 33608 is still listed once.
  ASSERT_TRUE(pd.addParamDescriptorAttributes(replacement, 33608));
  ASSERT_TRUE(pd.getParamDescriptorAttributes(33608, PARAM_CHANNEL_K3, out));
  EXPECT_EQ(out.flashIndex, 7);
  ASSERT_TRUE(pd.getParamDescriptorAttributes(33608, PARAM_CHANNEL_K4_TR069, out));
  EXPECT_EQ(out, k4);
  EXPECT_EQ(pd.getSupportedSVNRevisions(PARAM_CHANNEL_K3), std::vector<unsigned>{33608});
}

// --- the factory

TEST(ParamDescriptorFactoryTest, RefusesChannelsWithoutASlotAndCreatesNothingForThem) {
  ParamDescriptorFactory factory;
  // Each of these channels lies outside 0..2 and has no slot, so each add is refused, and the
  // refusal also leaves no descriptor for uart1 behind.
  for (int channel : {-1, 3, 4, 1000}) {
    auto d = Desc(static_cast<t_param_channel>(channel), "uart1", 2, 1, PARAM_ITEM_SIZE_1, 18);
    EXPECT_FALSE(factory.addParamDescriptorAttributes(uart1, 1u, d)) << channel;
  }
  EXPECT_EQ(factory.getParamDescriptor(uart1), nullptr);
  EXPECT_TRUE(factory.getSupportedSVNRevisions(static_cast<t_param_channel>(3)).empty());
}

TEST(ParamDescriptorFactoryTest, RevisionsInFirstMetOrderAndLatestByUnsignedMaximum) {
  ParamDescriptorFactory factory;
  // Parameter 0 is visited first; its revisions come first, then the new one of parameter 1.
  factory.addParamDescriptorAttributes(bridgefw_igmp_snooping, 20u,
                                       Desc(PARAM_CHANNEL_K3, "bridgefw_igmp_snooping", 0, 1, PARAM_ITEM_SIZE_1, 16));
  // The latest revision is the unsigned maximum, so 0xFFFFFFF0 beats 20 and 5, while the list
  // keeps the order in which revisions were first met rather than sorting them.
  factory.addParamDescriptorAttributes(bridgefw_igmp_snooping, 0xFFFFFFF0u,
                                       Desc(PARAM_CHANNEL_K3, "bridgefw_igmp_snooping", 0, 1, PARAM_ITEM_SIZE_1, 16));
  factory.addParamDescriptorAttributes(bridgefw_loop_filter, 5u,
                                       Desc(PARAM_CHANNEL_K3, "bridgefw_loop_filter", 1, 1, PARAM_ITEM_SIZE_1, 17));
  EXPECT_EQ(factory.getSupportedSVNRevisions(PARAM_CHANNEL_K3), (std::vector<unsigned>{20u, 0xFFFFFFF0u, 5u}));
  EXPECT_EQ(factory.getLatestSVNRevision(PARAM_CHANNEL_K3), 0xFFFFFFF0u);
  // A channel with nothing filed reports 0 as its latest revision.
  EXPECT_EQ(factory.getLatestSVNRevision(PARAM_CHANNEL_K7), 0u);

  // The answer is kept between questions, but a descriptor filed after a question is in the next one,
  // of its own channel only.
  EXPECT_EQ(factory.getSupportedSVNRevisions(PARAM_CHANNEL_K3), (std::vector<unsigned>{20u, 0xFFFFFFF0u, 5u}));
  // A revision filed after the list was asked for is appended at its end and raises the latest,
  // while the K7 record below appears only in K7's list.
  factory.addParamDescriptorAttributes(bridgefw_loop_filter, 0xFFFFFFFFu,
                                       Desc(PARAM_CHANNEL_K3, "bridgefw_loop_filter", 1, 1, PARAM_ITEM_SIZE_1, 17));
  factory.addParamDescriptorAttributes(bridgefw_loop_filter, 7u,
                                       Desc(PARAM_CHANNEL_K7, "bridgefw_loop_filter", 1, 1, PARAM_ITEM_SIZE_1, 17));
  EXPECT_EQ(factory.getSupportedSVNRevisions(PARAM_CHANNEL_K3),
            (std::vector<unsigned>{20u, 0xFFFFFFF0u, 5u, 0xFFFFFFFFu}));
  EXPECT_EQ(factory.getLatestSVNRevision(PARAM_CHANNEL_K3), 0xFFFFFFFFu);
  EXPECT_EQ(factory.getSupportedSVNRevisions(PARAM_CHANNEL_K7), std::vector<unsigned>{7u});
}

TEST(ParamDescriptorFactoryTest, FlashIndexMapStopsAtARepeatedIndex) {
  ParamDescriptorFactory factory;
  factory.addParamDescriptorAttributes(uart1, 1u, Desc(PARAM_CHANNEL_K3, "uart1", 5, 1, PARAM_ITEM_SIZE_1, 16));
  // Both parameters claim flash index 5 at revision 1, so no map by flash index can be made and
  // the call returns false.
  factory.addParamDescriptorAttributes(uart2, 1u, Desc(PARAM_CHANNEL_K3, "uart2", 5, 1, PARAM_ITEM_SIZE_1, 17));
  std::map<unsigned short, const ParamDescriptor*> map;
  EXPECT_FALSE(factory.getParamDescriptorsIndexedByFlashIndex(PARAM_CHANNEL_K3, 1u, map));
}

// --- the library functions over a registry built from a test table source

void SmallTables() {
  // Files into the shared instance that the library build fills; at revision 100 the K3 flash
  // indexes 1, 0 and 2 give the order uart2, uart1, watchdog1_timer, and K4 holds uart1 only.
  ParamDescriptorFactory* f = ParamDescriptorFactory::getInstance();
  f->addParamDescriptorAttributes(uart1, 100u, Desc(PARAM_CHANNEL_K3, "uart1", 1, 1, PARAM_ITEM_SIZE_1, 16));
  f->addParamDescriptorAttributes(uart2, 100u, Desc(PARAM_CHANNEL_K3, "uart2", 0, 1, PARAM_ITEM_SIZE_1, 17));
  f->addParamDescriptorAttributes(watchdog1_timer, 100u,
                                  Desc(PARAM_CHANNEL_K3, "watchdog1_timer", 2, 2, PARAM_ITEM_SIZE_4, 18));
  f->addParamDescriptorAttributes(uart1, 100u, Desc(PARAM_CHANNEL_K4_TR069, "uart1", 0, 1, PARAM_ITEM_SIZE_1, 16));
  // Revision 200 repeats a flash index: its order cannot be listed.
  f->addParamDescriptorAttributes(uart1, 200u, Desc(PARAM_CHANNEL_K3, "uart1", 3, 1, PARAM_ITEM_SIZE_1, 16));
  f->addParamDescriptorAttributes(uart2, 200u, Desc(PARAM_CHANNEL_K3, "uart2", 3, 1, PARAM_ITEM_SIZE_1, 17));
}

// Counts how often the registry was built from CountingSmallTables.
int g_sourceCalls = 0;
void CountingSmallTables() {
  ++g_sourceCalls;
  SmallTables();
}

// The first lookup builds the registry from SmallTables, with no explicit init call.
TEST_F(RegistryTest, LookupsAnswerFromTheBuiltRegistry) {
  paramdescriptorlib_testing::setTableSource(&SmallTables);
  t_ParamDescriptorAttributes out;
  ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, watchdog1_timer, 100u, out));
  EXPECT_EQ(out, Desc(PARAM_CHANNEL_K3, "watchdog1_timer", 2, 2, PARAM_ITEM_SIZE_4, 18));
  EXPECT_EQ(ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 100u),
            (std::vector<t_param>{uart2, uart1, watchdog1_timer}));
  // Revision 200 gives an empty order because of its repeated flash index, and revision 300 gives
  // one because it was never filed.
  EXPECT_TRUE(ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 200u).empty());
  EXPECT_TRUE(ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K3, 300u).empty());
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K3), (std::vector<unsigned>{100u, 200u}));
  EXPECT_EQ(ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K4_TR069), (std::vector<unsigned>{100u}));
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K7), 0u);
}

class RegistryBadChannelTest : public RegistryTest, public ::testing::WithParamInterface<int> {};

TEST_P(RegistryBadChannelTest, LookupsRefuseAChannelWithoutASlot) {
  paramdescriptorlib_testing::setTableSource(&SmallTables);
  const auto channel = static_cast<t_param_channel>(GetParam());
  // The output starts as a sentinel so the test can show that a refused lookup leaves it
  // untouched.
  t_ParamDescriptorAttributes out = Desc(PARAM_CHANNEL_K7, "sentinel", 9, 9, PARAM_ITEM_SIZE_2, 9);
  const t_ParamDescriptorAttributes before = out;
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(channel, uart1, 100u, out));
  EXPECT_EQ(out, before);
  EXPECT_TRUE(ParamDescriptorLibGetSupportedSVNRevisions(channel).empty());
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(channel), 0u);
  EXPECT_TRUE(ParamDescriptorLibGetParamOrderedByFlashIndex(channel, 100u).empty());
}

// 0x7FFFFFFF is the largest int, far past the three channel slots.
INSTANTIATE_TEST_SUITE_P(Channels, RegistryBadChannelTest, ::testing::Values(-1, 3, 4, 0x7FFFFFFF));

TEST_F(RegistryTest, MissingParameterRevisionOrSlotLeavesTheOutputAlone) {
  paramdescriptorlib_testing::setTableSource(&SmallTables);
  const t_ParamDescriptorAttributes sentinel = Desc(PARAM_CHANNEL_K7, "sentinel", 9, 9, PARAM_ITEM_SIZE_2, 9);
  t_ParamDescriptorAttributes out = sentinel;
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, acs_contacted_state, 100u, out));  // no parameter
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, uart1, 101u, out));  // no revision
  // At revision 200 uart1 was filed for K3 alone, so its K4 slot exists but holds nothing.
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K4_TR069, uart1, 200u, out));  // empty slot
  EXPECT_EQ(out, sentinel);
}

// The registry is absent until the first lookup; a later init does not build again (one source
// call), and after Close the next lookup builds it anew (two calls).
TEST_F(RegistryTest, BuiltOnceOnFirstUseAndAgainAfterClose) {
  g_sourceCalls = 0;
  paramdescriptorlib_testing::setTableSource(&CountingSmallTables);
  EXPECT_EQ(ParamDescriptorFactory::builtInstance(), nullptr);
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K3), 200u);
  t_ParamDescriptorAttributes out;
  EXPECT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, uart1, 100u, out));
  ParamDescriptorLibInit();
  EXPECT_EQ(g_sourceCalls, 1);
  ParamDescriptorLibClose();
  EXPECT_EQ(ParamDescriptorFactory::builtInstance(), nullptr);
  EXPECT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, uart1, 100u, out));
  EXPECT_EQ(g_sourceCalls, 2);
}

// Files all of SmallTables before throwing, so the registry it was building must be discarded, not
// kept half filled.
void FailingTables() {
  SmallTables();
  throw std::runtime_error("table failed halfway");
}

// Every SmallTables row is accepted first; the one refused row then has to make the whole build
// fail.
void TablesWithARefusedRow() {
  SmallTables();
  const ParamconfigRow rows[] = {{prod_test, "prod_test", 0, 1, 1, 16}};
  paramconfigRegisterRows(PARAM_CHANNEL_NONE, 300u, rows, 1);  // no slot for channel 3: refused
}

class RegistryFailedBuildTest : public RegistryTest,
                                public ::testing::WithParamInterface<paramdescriptorlib_testing::TableSource> {};

TEST_P(RegistryFailedBuildTest, LeavesNoHalfFilledRegistryAndIsRetried) {
  paramdescriptorlib_testing::setTableSource(GetParam());
  // Init passes the failed build on as a runtime_error and keeps no built instance.
  EXPECT_THROW(ParamDescriptorLibInit(), std::runtime_error);
  EXPECT_EQ(ParamDescriptorFactory::builtInstance(), nullptr);

  // Lookups do not throw; they find nothing, and nothing of the failed build survives.
  t_ParamDescriptorAttributes out;
  EXPECT_FALSE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, uart1, 100u, out));
  EXPECT_TRUE(ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K3).empty());
  EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K3), 0u);
  EXPECT_EQ(ParamDescriptorFactory::builtInstance(), nullptr);
  // getInstance gives a factory that holds nothing for uart1, so no record from the failed attempt
  // survived.
  EXPECT_EQ(ParamDescriptorFactory::getInstance()->getParamDescriptor(uart1), nullptr);

  // Once the tables are sound the next lookup builds the registry completely.
  paramdescriptorlib_testing::setTableSource(&SmallTables);
  // Once the source is sound, the lookup builds the whole registry and finds uart1 at revision
  // 100.
  EXPECT_TRUE(ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K3, uart1, 100u, out));
  EXPECT_NE(ParamDescriptorFactory::builtInstance(), nullptr);
}

// Both a source that throws and one with a refused row go through the same checks.
INSTANTIATE_TEST_SUITE_P(Failures, RegistryFailedBuildTest, ::testing::Values(&FailingTables, &TablesWithARefusedRow));

}  // namespace
