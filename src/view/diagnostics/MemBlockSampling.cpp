/*
 * Turns a block-list text into sample-file bytes. SplitLines cuts the input into lines and
 * ParseBlockLine reads each line into an address and length. Sampler::Pass collects entries up to
 * a pass-ending line, and GroupEntries merges them into word-aligned device reads. Complete then
 * reads each group, reverses the bytes of each word unless noSwap is set, and encodes the group
 * for the Writer. HeaderPart writes a zero count at CountOffset for CountBytes to overwrite later,
 * and the Sampler's entry count grows over all passes.
 */
#include "MemBlockSampling.h"

#include <algorithm>

namespace mem_block_sampling {

namespace {

void PutLe(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    // Text mode: CR LF arrives as LF.
    if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') {
      ++i;
      c = '\n';
    }
    line.push_back(c);
    // A line ends at LF or once it holds 1,023 characters, so a 2,050-character text without LF
    // becomes pieces of 1,023, 1,023 and 4.
    if (c == '\n' || line.size() == kLineChars) {
      lines.push_back(std::move(line));
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool HeaderOf(const std::string& firstLine, std::string& header) {
  if (firstLine.size() < 2) return false;
  header = firstLine.substr(0, firstLine.size() - 1);
  return true;
}

uint32_t Strtoul32(const std::string& text, int base) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The 0x prefix is skipped only when a hex digit follows it; "0x" alone reads as 0, with the 0
  // as its only digit and the x stopping the loop.
  if (base == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      DigitValue(text[i + 2]) < 16)
    i += 2;
  uint64_t value = 0;
  bool overflow = false, digits = false;
  for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
    digits = true;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(DigitValue(text[i]));
    if (value > 0xFFFFFFFFu) {
      overflow = true;
      value = 0xFFFFFFFFu;
    }
  }
  if (!digits) return 0;
  if (overflow) return 0xFFFFFFFFu;
  const uint32_t v = static_cast<uint32_t>(value);
  // As with strtoul, a minus sign negates modulo 2^32: "-1" gives 0xFFFFFFFF.
  return negative ? static_cast<uint32_t>(0u - v) : v;
}

LineKind ParseBlockLine(const std::string& line, t_mem_block_read_entry& entry) {
  if (line.empty() || line[0] == '#' || line[0] == '\n') return LineKind::kSkipped;
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return LineKind::kEndsPass;
  std::string length = line.substr(colon + 1);
  if (!length.empty() && length.back() == '\n') length.pop_back();
  if (length.empty()) return LineKind::kEndsPass;
  entry.address = Strtoul32(line.substr(0, colon), 16);
  // A length of 70000 is kept as 70000 & 0xFFFF = 4464.
  entry.length = static_cast<uint16_t>(Strtoul32(length, 10) & 0xFFFF);
  return LineKind::kBlock;
}

std::vector<Group> GroupEntries(const std::vector<t_mem_block_read_entry>& entries) {
  std::vector<Group> groups;
  uint64_t end = 0;
  auto close = [&] {
    Group& g = groups.back();
    // Example: entries 0x1002:5 and 0x1010:3 give base 0x1000 and end 0x1013, so size is (0x13 +
    // 3) / 4 * 4 = 20 bytes.
    g.size = static_cast<uint32_t>((end - g.base + 3) / 4 * 4);
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    const t_mem_block_read_entry& e = entries[i];
    const uint64_t entryEnd = uint64_t(e.address) + e.length;
    if (!groups.empty()) {
      const Group& g = groups.back();
      const uint32_t first = entries[g.first].address;
      // Only the next entry in order can join; one below the first entry's address or past its
      // 1,024-byte window opens a new group, even if a later entry would fit.
      if (g.count < kMaxGroupEntries && e.address >= first && entryEnd <= uint64_t(first) + kMaxGroupSpan) {
        ++groups.back().count;
        end = std::max(end, entryEnd);
        continue;
      }
      close();
    }
    Group g;
    g.first = i;
    g.count = 1;
    g.base = e.address & ~3u;
    groups.push_back(g);
    end = entryEnd;
  }
  if (!groups.empty()) close();
  return groups;
}

std::string HeaderPart(const std::string& header) {
  std::string out;
  PutLe(out, header.size(), 2);
  out += header;
  PutLe(out, kMarker, 4);
  PutLe(out, 0, 2);
  return out;
}

// The count follows 2 length bytes, the header and 4 marker bytes, so it sits at 6 + header size.
size_t CountOffset(const std::string& header) { return 6 + header.size(); }

std::string CountBytes(uint16_t count) {
  std::string out;
  PutLe(out, count, 2);
  return out;
}

void AppendEntry(std::string& out, const t_mem_block_read_entry& entry, bool failed, const uint8_t* bytes) {
  PutLe(out, entry.address, 4);
  PutLe(out, entry.length, 2);
  out.push_back(failed ? 1 : 0);
  out.append(reinterpret_cast<const char*>(bytes), entry.length);
}

Sampler::Sampler(std::vector<std::string> lines, ReadFn read) : m_lines(std::move(lines)), m_read(std::move(read)) {}

void Sampler::Pass(bool noSwap, const Writer& write) {
  std::vector<t_mem_block_read_entry> pending;
  for (const std::string& line : m_lines) {
    t_mem_block_read_entry entry{};
    const LineKind kind = ParseBlockLine(line, entry);
    if (kind == LineKind::kSkipped) continue;
    // Every pass starts again at the first line after the header, so each pass reads the same
    // block lines in the same order; m_count only limits how many more entries may be added.
    if (kind == LineKind::kEndsPass || m_count >= kMaxEntries) break;
    ++m_count;
    pending.push_back(entry);
  }
  if (!pending.empty()) Complete(pending, noSwap, write);
}

void Sampler::Complete(const std::vector<t_mem_block_read_entry>& entries, bool noSwap, const Writer& write) {
  for (const Group& g : GroupEntries(entries)) {
    std::vector<uint8_t> data(g.size, 0);
    ++m_reads;
    const bool ok = m_read && m_read(g.base, g.size, data.data());
    // Zeroing here gives the entries of a failed read zero bytes, whatever the read left in the
    // buffer.
    if (!ok) std::fill(data.begin(), data.end(), 0);
    if (!noSwap)
      for (size_t w = 0; w + 4 <= data.size(); w += 4) {
        std::swap(data[w], data[w + 3]);
        std::swap(data[w + 1], data[w + 2]);
      }
    std::string out;
    for (size_t i = g.first; i < g.first + g.count; ++i) {
      // The offset stays inside data, because GroupEntries places every entry between base and
      // base + size.
      const size_t offset = entries[i].address - g.base;
      AppendEntry(out, entries[i], !ok, data.data() + offset);
    }
    if (write) write(out);
  }
}

}  // namespace mem_block_sampling
