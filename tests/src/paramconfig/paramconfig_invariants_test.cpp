// Walks every registered descriptor table, whatever its family, and checks the layout rules:
// names, widths, unique flash indexes, offsets as running sums, the family's flash-index rule,
// and the count and end that the table's data promises.
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ParamDescriptorLib.h"
#include "paramconfig_tables.h"

namespace {

// Concatenates the K3, K4 and K7 table lists, in that order, into one vector. A family whose list
// is empty adds nothing, so the result may hold fewer than all three families.
std::vector<ParamconfigTableInfo> AllTables() {
  std::vector<ParamconfigTableInfo> all;
  std::copy(kParamconfigTablesK3.begin(), kParamconfigTablesK3.end(), std::back_inserter(all));
  std::copy(kParamconfigTablesK4.begin(), kParamconfigTablesK4.end(), std::back_inserter(all));
  std::copy(kParamconfigTablesK7.begin(), kParamconfigTablesK7.end(), std::back_inserter(all));
  return all;
}

// Linear search of kParamNames for the entry whose value equals p. A value with no entry yields an
// empty string, so the name check in CheckTable then fails for that row.
const char* NameOf(t_param p) {
  for (const auto& e : kParamNames) {
    if (e.value == p) return e.name;
  }
  return "";
}

// Keeps each parameter with the attributes fetched for it, so that sorting by offset later does
// not separate a descriptor from its parameter.
struct Row {
  t_param param;
  t_ParamDescriptorAttributes d;
};

// Checks one table in stages: fetch the rows in flash-index order, check each row's fields,
// re-sort by offset to check contiguity and the promised end, apply the family's flash-index rule
// and run count, and confirm the revision is reported as supported. Each ASSERT failure returns
// from this helper only, so the test goes on with the next table.
void CheckTable(const ParamconfigTableInfo& t) {
  SCOPED_TRACE("channel " + std::to_string(t.channel) + " revision " + std::to_string(t.svn));
  const std::vector<t_param> params = ParamDescriptorLibGetParamOrderedByFlashIndex(t.channel, t.svn);
  ASSERT_EQ(params.size(), t.expectedCount);

  std::vector<Row> rows;
  for (t_param p : params) {
    Row r{p, {}};
    ASSERT_TRUE(ParamDescriptorLibGetParamAttribs(t.channel, p, t.svn, r.d));
    rows.push_back(r);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const t_ParamDescriptorAttributes& d = rows[i].d;
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.channel, t.channel);
    EXPECT_EQ(d.name, NameOf(rows[i].param));
    EXPECT_TRUE(d.name2.empty());
    EXPECT_TRUE(d.elementSize == 1 || d.elementSize == 2 || d.elementSize == 4);
    EXPECT_GE(d.elementCount, 1);
    if (i > 0) {
      // The list comes back ordered by flash index, so a strictly increasing sequence shows that
      // no index repeats.
      EXPECT_GT(d.flashIndex, rows[i - 1].d.flashIndex);  // no repeats
    }
  }

  // Offset order is registration order: each value starts where the previous one ends.
  std::vector<Row> byOffset = rows;
  std::sort(byOffset.begin(), byOffset.end(), [](const Row& a, const Row& b) { return a.d.offset < b.d.offset; });
  // K7 tables begin at offset 32; every other family begins at 16.
  const unsigned start = t.channel == PARAM_CHANNEL_K7 ? 32u : 16u;
  ASSERT_EQ(byOffset.front().d.offset, start);
  // Counts contiguous stretches of values. Every gap adds one, whether the K4 exception accepts it
  // or the check fails.
  int runs = 1;
  for (std::size_t i = 1; i < byOffset.size(); ++i) {
    const unsigned expected = byOffset[i - 1].d.endOffset();
    if (byOffset[i].d.offset == expected) continue;
    // The K4 B image starts a second run at 4092, after the main image's values.
    const bool blockB = t.channel == PARAM_CHANNEL_K4_TR069 && byOffset[i].d.offset == 4092 && expected <= 4092;
    EXPECT_TRUE(blockB) << byOffset[i].d.name << " at " << byOffset[i].d.offset << ", expected " << expected;
    ++runs;
  }
  EXPECT_EQ(byOffset.back().d.endOffset(), t.expectedEnd);

  const std::size_t n = rows.size();
  for (std::size_t pos = 0; pos < n; ++pos) {
    const t_ParamDescriptorAttributes& d = byOffset[pos].d;
    SCOPED_TRACE(d.name);
    if (t.channel == PARAM_CHANNEL_K3) {
      // Positions 2 and 3 carry 112 and 113, and the other way round.
      const unsigned swapped = pos == 2 ? 112 : pos == 3 ? 113 : pos == 112 ? 2 : pos == 113 ? 3 : pos;
      EXPECT_EQ(d.flashIndex, swapped);
    } else if (t.channel == PARAM_CHANNEL_K4_TR069) {
      // In K4 the flash index equals the value's rank by offset.
      EXPECT_EQ(d.flashIndex, pos);
      if (d.elementCount > 1) {
        EXPECT_EQ(d.elementSize, 1);
      }
      // If m values lie at or above 4092, exactly the last m offset ranks must be those values.
      // For example, 114 values with 23 of them at or above 4092 put the block B values at ranks
      // 91 to 113.
      EXPECT_EQ(d.offset >= 4092, pos >= byOffset.size() - std::count_if(byOffset.begin(), byOffset.end(), [](const Row& r) {
                                             return r.d.offset >= 4092;
                                           }));
    }
  }
  // K3 must form one unbroken run and end no later than 4092.
  if (t.channel == PARAM_CHANNEL_K3) {
    EXPECT_EQ(runs, 1);
    EXPECT_LE(t.expectedEnd, 4092u);
  }
  if (t.channel == PARAM_CHANNEL_K4_TR069) {
    // K4 must form exactly two runs: the main image and block B.
    EXPECT_EQ(runs, 2);
  }

  const std::vector<unsigned> revisions = ParamDescriptorLibGetSupportedSVNRevisions(t.channel);
  EXPECT_NE(std::find(revisions.begin(), revisions.end(), t.svn), revisions.end());
}

TEST(ParamconfigInvariantsTest, EveryRegisteredTableFollowsTheLayoutRules) {
  const std::vector<ParamconfigTableInfo> tables = AllTables();
  // 15 K3 and 14 K4 tables give 29; K7 tables can only add to that.
  ASSERT_GE(tables.size(), 29u);
  for (const ParamconfigTableInfo& t : tables) CheckTable(t);
}

// Sorting the revisions listed in the tables and comparing them with the supported list catches a
// revision missing on either side. A family with no tables must report 0 as its latest revision.
TEST(ParamconfigInvariantsSummaryTest, EveryFamilyRevisionIsListedOnceAndLatestIsTheMaximum) {
  for (t_param_channel ch : {PARAM_CHANNEL_K3, PARAM_CHANNEL_K4_TR069, PARAM_CHANNEL_K7}) {
    std::vector<unsigned> listed;
    for (const auto& t : AllTables()) {
      if (t.channel == ch) listed.push_back(t.svn);
    }
    std::vector<unsigned> supported = ParamDescriptorLibGetSupportedSVNRevisions(ch);
    EXPECT_TRUE(std::is_sorted(supported.begin(), supported.end()));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(supported, listed);
    EXPECT_EQ(ParamDescriptorLibGetLatestSVNRevision(ch), listed.empty() ? 0u : listed.back());
  }
}

}  // namespace
