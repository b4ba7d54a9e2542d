// The registry's first use from several threads at once: one build, every thread sees it whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ParamDescriptorFactory.h"
#include "ParamDescriptorLib.h"

namespace {

// Counts how often the table source runs; the test expects one run no matter how many threads ask
// first.
std::atomic<int> g_builds{0};
constexpr unsigned kRevisions = 40;

// Slow enough that the other threads arrive while the build runs.
void SlowTables() {
  g_builds.fetch_add(1);
  ParamDescriptorFactory* f = ParamDescriptorFactory::getInstance();
  for (unsigned svn = 1; svn <= kRevisions; ++svn) {
    t_ParamDescriptorAttributes d;
    d.channel = PARAM_CHANNEL_K7;
    d.name = "uart1";
    d.flashIndex = 1;
    d.elementCount = 1;
    d.elementSize = PARAM_ITEM_SIZE_1;
    // Each revision gets its own offset (revision 7 → 39), so a reader that checks out.offset ==
    // 32 + svn proves it saw that revision's own entry and not a neighbour's.
    d.offset = 32 + svn;
    f->addParamDescriptorAttributes(uart1, svn, d);
    // The pause comes after revision 20 of 40 is filed, so a thread that could see the registry
    // half built would report 20 as latest and count 20 revisions instead of 40.
    if (svn == kRevisions / 2) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TEST(ParamDescriptorBuildMtTest, ConcurrentFirstLookupsBuildOnceAndSeeEveryTable) {
  // Closing first leaves no registry, so the threads' first lookups are what start the build from
  // SlowTables.
  ParamDescriptorLibClose();
  paramdescriptorlib_testing::setTableSource(&SlowTables);
  g_builds = 0;

  constexpr int kThreads = 8;
  std::atomic<bool> go{false};
  std::vector<unsigned> latest(kThreads, 0);
  std::vector<std::size_t> counts(kThreads, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      latest[i] = ParamDescriptorLibGetLatestSVNRevision(PARAM_CHANNEL_K7);
      counts[i] = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K7).size();
      t_ParamDescriptorAttributes out;
      for (unsigned svn = 1; svn <= kRevisions; ++svn) {
        if (!ParamDescriptorLibGetParamAttribs(PARAM_CHANNEL_K7, uart1, svn, out) || out.offset != 32 + svn) {
          // Zeroing the count marks this thread as having missed or misread a revision, which
          // makes the count check below fail for it.
          counts[i] = 0;
        }
      }
    });
  }
  go = true;
  for (auto& t : threads) t.join();

  EXPECT_EQ(g_builds.load(), 1);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(latest[i], kRevisions) << i;
    EXPECT_EQ(counts[i], kRevisions) << i;
  }
  ParamDescriptorLibClose();
  paramdescriptorlib_testing::setTableSource(nullptr);
}

}  // namespace
