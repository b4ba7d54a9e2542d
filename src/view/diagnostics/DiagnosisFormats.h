// The files the diagnosis actions read and write, without a display: the K3 register table and its
// dump lines, the memory dump's byte order, the device log's text, and the Read Memory input (its
// encoding, its lines, each line's request) and output lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace diagnosis_formats {

// The K3 memory dump: 1,032 blocks of 1,024 bytes from device address 0, one read of 256 words each.
constexpr uint32_t kDumpBlocks = 1032;
constexpr uint32_t kDumpBlockBytes = 1024;
constexpr uint32_t kDumpBlockWords = kDumpBlockBytes / 4;

// One run of the register table: that many registers from the first address, four bytes apart.
struct tS_RegisterRun {
  uint32_t first;
  uint16_t words;
};
// The 69 runs in table order.
const std::vector<tS_RegisterRun>& RegisterRuns();
// The 784 register addresses the runs give, in table order (as listed: not rounded).
std::vector<uint32_t> RegisterAddresses();
// One register dump line: "%08x = %08x\n".
std::string RegisterLine(uint32_t address, uint32_t word);

// Appends the words of one block to the dump, each most significant byte first.
void AppendDumpWords(std::vector<uint8_t>& out, const std::vector<uint32_t>& words);

// The register dump's path: the memory dump's with its extension replaced by "reg" (".reg" added to
// a name without one, and to a name whose extension already is "reg": the two files never share a path).
std::string RegisterPath(const std::string& dumpPath);

// The device log's text: eleven summary lines and an empty line, every word as "%.8x ", a line feed.
// The summary takes words 0 to 4; a word the log does not hold counts as 0.
std::string LogText(const std::vector<uint32_t>& words);

// The Read Memory input: its text as UTF-8 lines. The encoding comes from a byte-order mark (UTF-8,
// UTF-16 or UTF-32, either byte order), else UTF-8. Lines end at CR LF, LF or CR; a last line without
// an end counts when it is not empty. False when the bytes are not valid in their encoding.
bool DecodeTextLines(const std::vector<uint8_t>& bytes, std::vector<std::string>& lines);

// Most words one read can ask for: the confirm's data length is 16 bits.
constexpr uint32_t kMaxWordsPerRead = 0xFFFFu / 4u;

// One line of the Read Memory input: "address:count" (address hexadecimal, count decimal words).
struct tS_ReadMemLine {
  std::string addressText;  // the two pieces as they stood
  std::string countText;
  uint32_t address = 0;
  uint32_t count = 0;
};
// Splits at ":" (pieces after the second are ignored; an empty piece is a piece) and reads both
// pieces, each as a whole: the address as hexadecimal digits (an optional "0x" first), the count as
// decimal digits, each within 32 bits. False when either is not such a number.
bool ParseReadMemLine(const std::string& line, tS_ReadMemLine& out);
// Whether one read can carry the count: at most kMaxWordsPerRead words (whose bytes also fit 32 bits).
bool CountFitsOneRead(uint32_t count);
// The output line of a parsed input line: both pieces, each followed by ":", then each word as "%.8x "
// (no words: a failed read).
std::string ReadMemOutputLine(const tS_ReadMemLine& line, const std::vector<uint32_t>& words);
// The last line of an output file whose reads were stopped: "# incomplete: stopped after <read> of
// <total> lines" (no output line of a read begins with "#").
std::string ReadMemStoppedLine(size_t read, size_t total);
// The output file's bytes: every line followed by CR LF.
std::vector<uint8_t> ReadMemOutputBytes(const std::vector<std::string>& lines);

}  // namespace diagnosis_formats
