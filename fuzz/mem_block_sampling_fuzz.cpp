// The memory-block sampling input: the file is split into lines, the header taken, two passes run in
// both word layouts against a memory that answers every read, and every group checked: each entry's
// bytes lie inside its group's read, and the entry count matches the entries written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "MemBlockSampling.h"

namespace s = mem_block_sampling;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::vector<std::string> lines = s::SplitLines(std::string(reinterpret_cast<const char*>(data), size));
  if (lines.empty()) return 0;
  std::string header;
  if (!s::HeaderOf(lines[0], header)) return 0;
  std::vector<std::string> blockLines(lines.begin() + 1, lines.end());

  std::vector<t_mem_block_read_entry> entries;
  for (const std::string& line : blockLines) {
    t_mem_block_read_entry e{};
    const s::LineKind kind = s::ParseBlockLine(line, e);
    if (kind == s::LineKind::kEndsPass) break;
    if (kind == s::LineKind::kBlock) entries.push_back(e);
  }
  for (const s::Group& g : s::GroupEntries(entries)) {
    if (g.count == 0 || g.count > s::kMaxGroupEntries || g.size % 4 != 0) std::abort();
    for (size_t i = g.first; i < g.first + g.count; ++i) {
      const uint64_t a = entries[i].address;
      if (a < g.base || a - g.base + entries[i].length > g.size) std::abort();
    }
  }

  for (bool noSwap : {false, true}) {
    s::Sampler sampler(blockLines, [](uint32_t base, uint32_t n, uint8_t* out) {
      for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(base + i);
      return (base & 4) == 0;
    });
    size_t count = 0;
    for (int pass = 0; pass < 2; ++pass)
      sampler.Pass(noSwap, [&](const std::string& bytes) {
        // Walk the entries: address, length, failed byte, bytes.
        size_t at = 0;
        while (at < bytes.size()) {
          if (bytes.size() - at < 7) std::abort();
          const size_t length = static_cast<uint8_t>(bytes[at + 4]) | static_cast<uint8_t>(bytes[at + 5]) << 8;
          at += 7 + length;
          ++count;
        }
        if (at != bytes.size()) std::abort();
      });
    if (sampler.EntryCount() != count) std::abort();
  }
  return 0;
}
