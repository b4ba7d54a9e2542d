// The GUI reaches the engine only through its public face (Engine, StaActions and their value types,
// StaInfo, Notification and the records they hand out): the engine's implementation is not public,
// and the status-bar helper's header pulls in no header of the engine's inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "StatusBarHelper.h"
#include "interface/Engine.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Whether T offers a public Impl() (an access violation makes the expression ill-formed here).
template <class T, class = void>
struct HasPublicImpl : std::false_type {};
template <class T>
struct HasPublicImpl<T, std::void_t<decltype(std::declval<T&>().Impl())>> : std::true_type {};

static_assert(!HasPublicImpl<engine_app::Engine>::value, "the engine's implementation must not be public");

TEST(ViewEngineFace, EngineImplementationIsNotPublic) { EXPECT_FALSE(HasPublicImpl<engine_app::Engine>::value); }

const fs::path& RepoRoot() {
  static const fs::path root = fs::weakly_canonical(fs::path(testsupport::DataPath("")) / ".." / "..");
  return root;
}

// Every header of the repository's sources, by path relative to the repository.
const std::vector<fs::path>& Headers() {
  static const std::vector<fs::path> headers = [] {
    std::vector<fs::path> out;
    for (const char* top : {"src", "contrib"})
      for (const auto& e : fs::recursive_directory_iterator(RepoRoot() / top))
        if (e.is_regular_file() && e.path().extension() == ".h") out.push_back(e.path().lexically_relative(RepoRoot()));
    return out;
  }();
  return headers;
}

// The repository header a quoted include names: next to the including file, else the one whose path
// ends with the include's text (the include folders are the source roots).
fs::path Resolve(const fs::path& from, const std::string& include) {
  const fs::path beside = (from.parent_path() / include).lexically_normal();
  if (fs::exists(RepoRoot() / beside)) return beside;
  const std::string tail = "/" + include;
  for (const fs::path& h : Headers()) {
    const std::string s = h.generic_string();
    if (s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0) return h;
  }
  return {};
}

// The repository headers a header includes, directly or not.
std::set<fs::path> IncludeClosure(const fs::path& start) {
  static const std::regex quoted("^\\s*#\\s*include\\s*\"([^\"]+)\"");
  std::set<fs::path> seen;
  std::vector<fs::path> todo = {start};
  while (!todo.empty()) {
    const fs::path f = todo.back();
    todo.pop_back();
    if (!seen.insert(f).second) continue;
    std::ifstream in(RepoRoot() / f);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, quoted)) {
        const fs::path next = Resolve(f, m[1]);
        if (!next.empty()) todo.push_back(next);
      }
  }
  return seen;
}

TEST(ViewEngineFace, StatusBarHelperIncludesOnlyTheEnginesPublicHeaders) {
  const std::set<std::string> publicFace = {
      "src/app_engine/src/interface/Engine.h",     "src/app_engine/src/interface/StaActions.h",
      "src/app_engine/src/interface/StaActionsTypes.h", "src/app_engine/src/interface/StaInfo.h",
      "src/app_engine/src/interface/Notification.h", "src/app_engine/src/core/EngineTypes.h",
      "src/app_engine/src/core/StationRecords.h"};
  const std::set<fs::path> closure = IncludeClosure("src/view/StatusBarHelper.h");
  ASSERT_GT(closure.size(), 1u);  // the walk found its includes
  bool reachesEngine = false;
  for (const fs::path& f : closure) {
    const std::string s = f.generic_string();
    if (s.rfind("src/app_engine/", 0) != 0) continue;
    reachesEngine = true;
    EXPECT_TRUE(publicFace.count(s)) << "StatusBarHelper.h reaches the engine's inside: " << s;
  }
  EXPECT_TRUE(reachesEngine);  // it does use the engine's result types
}

}  // namespace
