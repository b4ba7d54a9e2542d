// The scan of a sequence file for the remote adapters whose records it holds, so that the user can
// pick the one an offline viewer replays ("View Meas MAC Filter").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meas_data.h"

namespace vyra_view {

// Bounds on what a scan keeps from a file of any size.
constexpr size_t kMacScanLineMax = 1024;  // bytes of a line kept (the rest is skipped)
constexpr size_t kMacScanTextsMax = 1024; // distinct texts listed
// Bytes read from the file at a time: a recording of hundreds of megabytes is read in large blocks,
// never a character at a time.
constexpr size_t kMacScanBlock = size_t{1} << 20;

// The text the dialog shows when the scan found nothing.
extern const char* const kNoRemoteMacText;  // "Could not find any Remote MAC label"

// Splits a text into lines as a text file is read: "\n", "\r\n" and "\r" end a line, a UTF-8 byte-order
// mark at the start is dropped, a line that is not UTF-8 is taken as Latin-1 and converted to UTF-8,
// and each line is cut at kMacScanLineMax bytes. The text is read in blocks of `blockSize` bytes; a line
// or a "\r\n" split between two blocks reads as if it were not.
class MacScanLineReader {
 public:
  explicit MacScanLineReader(std::istream& in, size_t blockSize = kMacScanBlock);
  // The next line, converted; false after the last one.
  bool Next(std::string& line);
  // The next line as read (cut, byte-order mark dropped, not converted); valid until the next call.
  // Whether it holds or equals a text of ASCII characters reads the same as for the converted line.
  bool NextRaw(std::string_view& line);
  // Bytes taken from the stream so far.
  uint64_t BytesRead() const { return m_read; }
  // Called after each block taken from the stream with BytesRead().
  void SetProgress(std::function<void(uint64_t)> progress) { m_progress = std::move(progress); }

 private:
  bool Fill();
  size_t Find(char c, size_t& cached) const;

  std::istream& m_in;
  std::unique_ptr<char[]> m_block;  // not cleared: only what was read is looked at
  size_t m_size;
  size_t m_pos = 0, m_end = 0;
  // Positions of the next "\n" and "\r" at or after m_pos in the block (m_end: none), or kUnknown.
  mutable size_t m_lf, m_cr;
  bool m_skipLf = false;  // the last line ended with a "\r" at the end of a block
  bool m_first = true;
  std::string m_carry;    // the kept start of a line that goes on in the next block
  uint64_t m_read = 0;
  std::function<void(uint64_t)> m_progress;
};

// True when `text` is among `found` (exact comparison).
bool foundRemoteMACInVector(const std::string& text, const std::vector<std::string>& found);

// Called with the bytes read so far as a scan goes on (after each block).
using MacScanProgress = std::function<void(uint64_t bytesRead)>;

// The distinct MAC texts of the records, in the order first found. For a sniffer viewer the auth-node
// text of each "type;SNIFFER_MEASURE" record; for any other viewer the text of the "MC;" line that
// follows a "type;" line of any record but a sniffer record.
std::vector<std::string> ScanRemoteMACs(std::istream& in, chmon::ChannelMeasureType viewerType,
                                        const MacScanProgress& progress = {}, size_t blockSize = kMacScanBlock);

// The same over a file; false when it cannot be opened.
bool ScanRemoteMACsInFile(const std::string& path, chmon::ChannelMeasureType viewerType,
                          std::vector<std::string>& macs, const MacScanProgress& progress = {});

}  // namespace vyra_view
