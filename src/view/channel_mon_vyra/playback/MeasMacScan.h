// The scan of a sequence file for the remote adapters whose records it holds, so that the user can
// pick the one an offline viewer replays ("View Meas MAC Filter").
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "meas_data.h"

namespace vyra_view {

// Bounds on what a scan keeps from a file of any size.
constexpr size_t kMacScanLineMax = 1024;  // bytes of a line kept (the rest is skipped)
constexpr size_t kMacScanTextsMax = 1024; // distinct texts listed

// The text the dialog shows when the scan found nothing.
extern const char* const kNoRemoteMacText;  // "Could not find any Remote MAC label"

// Splits a text into lines as a text file is read: "\n", "\r\n" and "\r" end a line, a UTF-8 byte-order
// mark at the start is dropped, a line that is not UTF-8 is taken as Latin-1 and converted to UTF-8,
// and each line is cut at kMacScanLineMax bytes.
class MacScanLineReader {
 public:
  explicit MacScanLineReader(std::istream& in) : m_in(in) {}
  // The next line; false after the last one.
  bool Next(std::string& line);

 private:
  std::istream& m_in;
  bool m_first = true;
};

// True when `text` is among `found` (exact comparison).
bool foundRemoteMACInVector(const std::string& text, const std::vector<std::string>& found);

// The distinct MAC texts of the records, in the order first found. For a sniffer viewer the auth-node
// text of each "type;SNIFFER_MEASURE" record; for any other viewer the text of the "MC;" line that
// follows a "type;" line of any record but a sniffer record.
std::vector<std::string> ScanRemoteMACs(std::istream& in, chmon::ChannelMeasureType viewerType);

// The same over a file; false when it cannot be opened.
bool ScanRemoteMACsInFile(const std::string& path, chmon::ChannelMeasureType viewerType,
                          std::vector<std::string>& macs);

}  // namespace vyra_view
