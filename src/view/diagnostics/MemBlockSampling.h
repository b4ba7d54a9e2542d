// Memory-block sampling without a display: the block-list input (a header line, then "address:length"
// lines), the grouping of nearby blocks into one device read, and the sample file (header, marker
// 0xA0B0C0D0, entry count, entries; numbers least significant byte first).
//
// Input lines are read as a C stream in text mode reads them: a CR LF is one line end, and a line of
// more than 1,023 characters is read in pieces of up to 1,023, each piece a line of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One block request: address and length in bytes.
struct t_mem_block_read_entry {
  uint32_t address;
  uint16_t length;
};

namespace mem_block_sampling {

constexpr uint32_t kMarker = 0xA0B0C0D0u;
constexpr size_t kMaxGroupEntries = 100;
constexpr uint32_t kMaxGroupSpan = 1024;
constexpr size_t kLineChars = 1023;
// The entry count is 16 bits wide: sampling stops short of writing more entries than it can count.
constexpr uint32_t kMaxEntries = 0xFFFF;
// The largest input file read.
constexpr uint64_t kMaxInputBytes = 16u << 20;

// The input split into its lines as read (each keeps its line end, a CR LF read as LF).
std::vector<std::string> SplitLines(const std::string& content);

// The header of the first line: the line without its last character; false when nothing remains.
bool HeaderOf(const std::string& firstLine, std::string& header);

// What a block line is.
enum class LineKind { kSkipped, kBlock, kEndsPass };
// "#..." and line ends are skipped; "address:length" is a block (address hexadecimal, length decimal
// kept to its low 16 bits, both read as a 32-bit strtoul reads them); a line without a ":" or without
// a length ends the pass.
LineKind ParseBlockLine(const std::string& line, t_mem_block_read_entry& entry);

// A 32-bit C strtoul of the text's start: leading blanks, a sign, a 0x prefix in base 16; saturates
// at 0xFFFFFFFF; 0 without digits.
uint32_t Strtoul32(const std::string& text, int base);

// One device read for consecutive entries of a pass.
struct Group {
  size_t first = 0;  // index of the first entry
  size_t count = 0;
  uint32_t base = 0;  // the first entry's address rounded down to a multiple of 4
  uint32_t size = 0;  // bytes to read: to the furthest entry end, rounded up to a multiple of 4
};
// Up to 100 entries per group, each not below the first entry's address and ending at most 1,024
// bytes after it (without 32-bit wrap). Every entry's bytes lie inside its group's read.
std::vector<Group> GroupEntries(const std::vector<t_mem_block_read_entry>& entries);

// The bytes of the header part: length, header, marker, an entry count of 0 (at CountOffset).
std::string HeaderPart(const std::string& header);
size_t CountOffset(const std::string& header);
// One entry: address, length, read-failed byte and the length bytes.
void AppendEntry(std::string& out, const t_mem_block_read_entry& entry, bool failed, const uint8_t* bytes);
// The count's two bytes.
std::string CountBytes(uint16_t count);

// The device read of a group: size bytes from base, in the order the adapter sends them (each word
// least significant byte first); false when the read failed.
using ReadFn = std::function<bool(uint32_t base, uint32_t size, uint8_t* out)>;

// The passes over one input, appending entries to an output. K3 layout (noSwap false): the bytes
// inside every 32-bit word of a read are reversed. A failed read writes its entries with the failed
// byte set and zero bytes.
class Sampler {
 public:
  // lines: the input's lines after the header line.
  Sampler(std::vector<std::string> lines, ReadFn read);
  // Receives the entries of each group, in order.
  using Writer = std::function<void(const std::string&)>;
  // One pass. Stops (and every later pass writes nothing) once the entry count reaches kMaxEntries.
  void Pass(bool noSwap, const Writer& write);
  uint16_t EntryCount() const { return static_cast<uint16_t>(m_count); }
  // The group reads made.
  size_t Reads() const { return m_reads; }

 private:
  void Complete(const std::vector<t_mem_block_read_entry>& entries, bool noSwap, const Writer& write);

  std::vector<std::string> m_lines;
  ReadFn m_read;
  uint32_t m_count = 0;
  size_t m_reads = 0;
};

}  // namespace mem_block_sampling
