// Memory-block sampling without a device: the input's lines as a text-mode C stream reads them, the
// block lines, the grouping into device reads and the entries each pass writes, against a memory whose
// every byte is a function of its address.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MemBlockSampling.h"
#include "support/test_paths.h"

namespace {

namespace s = mem_block_sampling;

// The byte the adapter holds at an address.
uint8_t ByteAt(uint64_t address) { return static_cast<uint8_t>((address * 7 + 3) ^ (address >> 8)); }

// A device answering every read from ByteAt, recording (base, size); `fail` bases fail.
struct Device {
  std::vector<std::pair<uint32_t, uint32_t>> reads;
  std::vector<uint32_t> fail;
  s::ReadFn Fn() {
    return [this](uint32_t base, uint32_t size, uint8_t* out) {
      reads.emplace_back(base, size);
      for (uint32_t f : fail)
        if (f == base) return false;
      for (uint32_t i = 0; i < size; ++i) out[i] = ByteAt(uint64_t(base) + i);
      return true;
    };
  }
};

std::string Le(uint64_t v, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  return out;
}

// One entry as the file holds it; bytes given.
std::string Entry(uint32_t address, uint16_t length, bool failed, const std::string& bytes) {
  return Le(address, 4) + Le(length, 2) + std::string(1, failed ? 1 : 0) + bytes;
}
// The bytes of [address, address + length) in the adapter's own order (K7).
std::string Straight(uint32_t address, uint16_t length) {
  std::string out;
  for (uint32_t i = 0; i < length; ++i) out.push_back(static_cast<char>(ByteAt(uint64_t(address) + i)));
  return out;
}
// The same bytes from a K3 layout: each aligned word's bytes reversed.
std::string Swapped(uint32_t address, uint16_t length) {
  std::string out;
  for (uint32_t i = 0; i < length; ++i) {
    const uint64_t a = uint64_t(address) + i;
    out.push_back(static_cast<char>(ByteAt((a & ~uint64_t(3)) + 3 - (a & 3))));
  }
  return out;
}

// A whole sampling as the handler runs it, into a string.
std::string Sample(const std::string& input, int iterations, bool noSwap, Device& device, uint16_t* count = nullptr) {
  std::vector<std::string> lines = s::SplitLines(input);
  std::string header;
  if (lines.empty() || !s::HeaderOf(lines[0], header)) return "Files error";
  std::string out = s::HeaderPart(header);
  s::Sampler sampler(std::vector<std::string>(lines.begin() + 1, lines.end()), device.Fn());
  for (int i = 0; i < iterations; ++i) sampler.Pass(noSwap, [&](const std::string& bytes) { out += bytes; });
  out.replace(s::CountOffset(header), 2, s::CountBytes(sampler.EntryCount()));
  if (count) *count = sampler.EntryCount();
  return out;
}

TEST(MemBlockSampling, GoldenFileOfThreePasses) {
  Device device;
  const std::string out = Sample("Board 7 sample\n1000:16\n1010:4\n# note\n\n2000:8\n", 3, true, device);
  std::string golden = std::string("\x0e\x00", 2) + "Board 7 sample" + "\xD0\xC0\xB0\xA0" + std::string("\x09\x00", 2);
  for (int pass = 0; pass < 3; ++pass)
    golden += Entry(0x1000, 16, false, Straight(0x1000, 16)) + Entry(0x1010, 4, false, Straight(0x1010, 4)) +
              Entry(0x2000, 8, false, Straight(0x2000, 8));
  EXPECT_EQ(out, golden);
  const std::vector<std::pair<uint32_t, uint32_t>> perPass = {{0x1000, 20}, {0x2000, 8}};
  std::vector<std::pair<uint32_t, uint32_t>> expected;
  for (int pass = 0; pass < 3; ++pass) expected.insert(expected.end(), perPass.begin(), perPass.end());
  EXPECT_EQ(device.reads, expected);
}

// The try-out network's sample: its header, its comments skipped, its four blocks in three small reads
// (the simulated adapters answer up to 64 words in one).
TEST(MemBlockSampling, TryOutSampleReadsItsBlocksInThreeRequests) {
  Device device;
  uint16_t count = 0;
  const std::string out =
      Sample(testsupport::ReadFile(testsupport::DataPath("tryout/tryout-memory-blocks.txt")), 1, true, device, &count);
  ASSERT_NE(out, "Files error");
  EXPECT_EQ(out.substr(2, 10), "Try-out ne");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(device.reads, (std::vector<std::pair<uint32_t, uint32_t>>{{0x1800002C, 4}, {0x1000, 20}, {0x2000, 8}}));
}

TEST(MemBlockSampling, UnalignedBlockOnBothLayouts) {
  for (bool noSwap : {true, false}) {
    SCOPED_TRACE(noSwap ? "K7" : "K3");
    Device device;
    const std::string out = Sample("H\n1002:3\n", 1, noSwap, device);
    EXPECT_EQ(device.reads, (std::vector<std::pair<uint32_t, uint32_t>>{{0x1000, 8}}));
    const std::string bytes = noSwap ? Straight(0x1002, 3) : Swapped(0x1002, 3);
    EXPECT_EQ(out.substr(2 + 1 + 6), Entry(0x1002, 3, false, bytes));
    if (noSwap) EXPECT_EQ(bytes, std::string({char(ByteAt(0x1002)), char(ByteAt(0x1003)), char(ByteAt(0x1004))}));
    // K3: byte 2 of the layout is the word's byte 1, byte 3 its byte 0, byte 4 the next word's byte 3.
    else
      EXPECT_EQ(bytes, std::string({char(ByteAt(0x1001)), char(ByteAt(0x1000)), char(ByteAt(0x1007))}));
  }
}

TEST(MemBlockSampling, GroupBoundaries) {
  using E = t_mem_block_read_entry;
  struct Case {
    const char* name;
    std::vector<E> entries;
    std::vector<std::pair<size_t, size_t>> groups;     // first, count
    std::vector<std::pair<uint32_t, uint32_t>> reads;  // base, size
  };
  std::vector<E> hundredOne;
  for (uint32_t i = 0; i < 101; ++i) hundredOne.push_back({0x4000 + 4 * i, 4});
  const Case cases[] = {
      {"101st block opens a group", hundredOne, {{0, 100}, {100, 1}}, {{0x4000, 400}, {0x4190, 4}}},
      {"descending block opens a group", {{0x1010, 4}, {0x100C, 4}}, {{0, 1}, {1, 1}}, {{0x1010, 4}, {0x100C, 4}}},
      {"ends exactly 1,024 on", {{0x1001, 1}, {0x1001, 1023}}, {{0, 2}}, {{0x1000, 1024}}},
      {"one byte beyond", {{0x1001, 1}, {0x1002, 1024}}, {{0, 1}, {1, 1}}, {{0x1000, 4}, {0x1000, 1028}}},
      {"earlier entry ends furthest", {{0x1000, 64}, {0x1004, 4}}, {{0, 2}}, {{0x1000, 64}}},
      {"no wrap near the top", {{0xFFFFFFF0u, 8}, {0xFFFFFFF8u, 100}}, {{0, 2}}, {{0xFFFFFFF0u, 108}}},
      {"a high block does not join a low group",
       {{0x10, 4}, {0xFFFFFFFEu, 4}},
       {{0, 1}, {1, 1}},
       {{0x10, 4}, {0xFFFFFFFCu, 8}}},
      {"a long first block reads whole", {{0x2, 0xFFFF}}, {{0, 1}}, {{0, 0x10004}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<s::Group> groups = s::GroupEntries(c.entries);
    ASSERT_EQ(groups.size(), c.groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].first, c.groups[i].first);
      EXPECT_EQ(groups[i].count, c.groups[i].second);
      EXPECT_EQ(groups[i].base, c.reads[i].first);
      EXPECT_EQ(groups[i].size, c.reads[i].second);
      for (size_t k = groups[i].first; k < groups[i].first + groups[i].count; ++k)
        EXPECT_LE(uint64_t(c.entries[k].address) - groups[i].base + c.entries[k].length, groups[i].size);
    }
  }
}

TEST(MemBlockSampling, OutOfOrderGroupStoresTheRealBytes) {
  Device device;
  const std::string out = Sample("H\n1000:64\n1004:4\n", 1, true, device);
  EXPECT_EQ(out.substr(9),
            Entry(0x1000, 64, false, Straight(0x1000, 64)) + Entry(0x1004, 4, false, Straight(0x1004, 4)));
}

TEST(MemBlockSampling, HeadersIterationsAndLineEnds) {
  Device device;
  struct Case {
    const char* name;
    std::string input;
    std::string header;  // "Files error" when refused
  };
  const Case cases[] = {
      {"only a line end", "\n1000:4\n", "Files error"},
      {"only a CR LF", "\r\n1000:4\n", "Files error"},
      {"empty file", "", "Files error"},
      {"one character without line end", "H", "Files error"},
      {"no line end: last character dropped", "Hx", "H"},
      {"CR LF header", "Head\r\n", "Head"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Sample(c.input, 0, true, device);
    if (c.header == "Files error")
      EXPECT_EQ(out, "Files error");
    else
      EXPECT_EQ(out, Le(c.header.size(), 2) + c.header + "\xD0\xC0\xB0\xA0" + Le(0, 2));
  }
  // Iterations 0: the header part alone, no read.
  EXPECT_TRUE(device.reads.empty());
  // CR LF input equals LF input, comments and empty lines included.
  Device a, b;
  EXPECT_EQ(Sample("Hdr\r\n# c\r\n\r\n1000:16\r\n2000:8\r\n", 2, false, a),
            Sample("Hdr\n# c\n\n1000:16\n2000:8\n", 2, false, b));
  EXPECT_EQ(a.reads, b.reads);
  EXPECT_EQ(a.reads.size(), 4u);
}

TEST(MemBlockSampling, BlockLines) {
  struct Case {
    std::string line;
    s::LineKind kind;
    uint32_t address;
    uint16_t length;
  };
  const Case cases[] = {
      {"1000:16\n", s::LineKind::kBlock, 0x1000, 16},
      {"  0x1f:4", s::LineKind::kBlock, 0x1F, 4},
      {"ABCDEF12:70000\n", s::LineKind::kBlock, 0xABCDEF12u, 70000 & 0xFFFF},
      {"123456789:4\n", s::LineKind::kBlock, 0xFFFFFFFFu, 4},  // saturates as a 32-bit strtoul
      {"10:-1\n", s::LineKind::kBlock, 0x10, 0xFFFF},
      {"zz:8\n", s::LineKind::kBlock, 0, 8},
      {"10:99999999999\n", s::LineKind::kBlock, 0x10, 0xFFFF},
      {"# 1000:16\n", s::LineKind::kSkipped, 0, 0},
      {"\n", s::LineKind::kSkipped, 0, 0},
      {"1000\n", s::LineKind::kEndsPass, 0, 0},
      {"1000:\n", s::LineKind::kEndsPass, 0, 0},
      {":16\n", s::LineKind::kEndsPass, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    t_mem_block_read_entry e{};
    EXPECT_EQ(s::ParseBlockLine(c.line, e), c.kind);
    if (c.kind == s::LineKind::kBlock) {
      EXPECT_EQ(e.address, c.address);
      EXPECT_EQ(e.length, c.length);
    }
  }
  // A line of 1,030 characters is read as two lines.
  const std::vector<std::string> lines = s::SplitLines("H\n" + std::string(1030, '#') + "\n1000:4\n");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].size(), 1023u);
  EXPECT_EQ(lines[2], std::string(7, '#') + "\n");
}

TEST(MemBlockSampling, MalformedLineEndsEveryPassAfterItsGroup) {
  Device device;
  uint16_t count = 0;
  const std::string out = Sample("H\n1000:4\n1004:4\nbroken\n2000:4\n", 2, true, device, &count);
  EXPECT_EQ(count, 4);
  std::string golden = Le(1, 2) + "H" + "\xD0\xC0\xB0\xA0" + Le(4, 2);
  for (int pass = 0; pass < 2; ++pass)
    golden += Entry(0x1000, 4, false, Straight(0x1000, 4)) + Entry(0x1004, 4, false, Straight(0x1004, 4));
  EXPECT_EQ(out, golden);
  EXPECT_EQ(device.reads.size(), 2u);
}

TEST(MemBlockSampling, FailedReadMarksItsGroupOnly) {
  Device device;
  device.fail = {0x2000};
  const std::string out = Sample("H\n1000:4\n2001:3\n", 1, false, device);
  EXPECT_EQ(out.substr(9), Entry(0x1000, 4, false, Swapped(0x1000, 4)) + Entry(0x2001, 3, true, std::string(3, '\0')));
}

TEST(MemBlockSampling, CountNeverDisagreesWithTheFile) {
  // 700 blocks a pass: the 94th pass reaches 65,535 entries part-way, later passes write nothing.
  std::string input = "H\n";
  for (int i = 0; i < 700; ++i) input += "1000:1\n";
  Device device;
  uint16_t count = 0;
  const std::string out = Sample(input, 100, true, device, &count);
  EXPECT_EQ(count, 0xFFFF);
  EXPECT_EQ(out.size(), 9u + 0xFFFFu * 8u);
  EXPECT_EQ(out.substr(7, 2), Le(0xFFFF, 2));
}

}  // namespace
