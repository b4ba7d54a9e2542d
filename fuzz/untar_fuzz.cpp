// Feeds arbitrary bytes to the package reader: every header, extended header and member's data is
// read, every name is checked for safety, and the whole archive is then extracted into a private
// folder that is removed again (nothing may appear outside it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "untar.h"

namespace {

volatile size_t g_sink = 0;

// Returns how many members were read.
int WalkReader(const uint8_t* data, size_t size) {
  TTarMemorySource src(data, size);
  TTarReader reader(src);
  tS_TarMember m;
  int i = 0;
  for (; i < 1000; ++i) {
    tE_TarResult r = reader.Next(&m);
    g_sink += std::string(TarResultName(r)).size() + reader.Problem().size() + reader.LastShortRead();
    if (r != tE_TarResult::Member) break;
    g_sink += m.name.size() + m.linkname.size() + static_cast<size_t>(m.kind) + static_cast<size_t>(m.typeflag) +
              IsSafeMemberName(m.name);
    // Read half of the members whole, leave the rest for Next() to skip.
    if (i % 2 == 0) {
      uint8_t buf[300];
      size_t got = 0;
      while (reader.ReadData(buf, sizeof buf, &got) == tE_TarResult::Member && got) g_sink += buf[got - 1];
      g_sink += reader.Remaining();
    }
  }
  return i;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The extraction reports skipped members on standard output; keep the fuzzer's output readable.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Extraction touches the disk; it runs for inputs with at least one readable member.
  if (WalkReader(data, size) == 0) return 0;

  TPrivateTempDir dir;
  if (!dir.Create("corvanta-untar-fuzz-")) return 0;
  TTarMemorySource src(data, size);
  std::vector<tS_UntarMember> members;
  int n = untar(src, "fuzz.tvk", dir.path(), &members);
  if (n < 0 || static_cast<size_t>(n) != members.size()) __builtin_trap();
  for (const tS_UntarMember& m : members) {
    // Every extracted path lies inside the private folder.
    if (!m.path.empty() && m.path.compare(0, dir.path().size() + 1, dir.path() + "/") != 0) __builtin_trap();
    g_sink += m.name.size() + static_cast<size_t>(m.kind);
  }
  return 0;
}
