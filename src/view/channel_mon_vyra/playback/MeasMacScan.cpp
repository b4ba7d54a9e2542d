// Scan of a sequence file for its remote MAC texts.
#include "MeasMacScan.h"

#include <algorithm>
#include <fstream>

#include "files/meas_file_common.h"

namespace vyra_view {

const char* const kNoRemoteMacText = "Could not find any Remote MAC label";

namespace {

bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t n = chmon::measfile::Utf8SequenceLength(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

const std::string kAuthOpen = "<auth_node>";
const std::string kAuthClose = "</auth_node>";

}  // namespace

bool MacScanLineReader::Next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    int c = m_in.get();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      if (m_in.peek() == '\n') m_in.get();
      break;
    }
    if (line.size() < kMacScanLineMax) line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (m_first) {
    m_first = false;
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  }
  if (!IsUtf8(line)) line = Latin1ToUtf8(line);
  return true;
}

bool foundRemoteMACInVector(const std::string& text, const std::vector<std::string>& found) {
  return std::find(found.begin(), found.end(), text) != found.end();
}

std::vector<std::string> ScanRemoteMACs(std::istream& in, chmon::ChannelMeasureType viewerType) {
  std::vector<std::string> found;
  MacScanLineReader reader(in);
  const bool sniffer = viewerType == chmon::SNIFFER_MEASURE;
  std::string line, next;
  while (found.size() < kMacScanTextsMax && reader.Next(line)) {
    std::string text;
    bool taken = false;
    if (sniffer) {
      if (line != "type;SNIFFER_MEASURE" || !reader.Next(next)) continue;
      // The auth-node line: the text between the opening tag at its start and the closing tag at its end.
      if (Contains(next, kAuthOpen.c_str()) && Contains(next, kAuthClose.c_str()) &&
          next.size() >= kAuthOpen.size() + kAuthClose.size()) {
        text = next.substr(kAuthOpen.size(), next.size() - kAuthOpen.size() - kAuthClose.size());
        taken = true;
      }
    } else {
      if (!Contains(line, "type;") || Contains(line, "SNIFFER_MEASURE") || !reader.Next(next)) continue;
      // The record's "MC;" line: everything after its first three characters.
      if (next.compare(0, 3, "MC;") == 0) {
        text = next.substr(3);
        taken = true;
      }
    }
    if (taken && !foundRemoteMACInVector(text, found)) found.push_back(text);
  }
  return found;
}

bool ScanRemoteMACsInFile(const std::string& path, chmon::ChannelMeasureType viewerType,
                          std::vector<std::string>& macs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  macs = ScanRemoteMACs(in, viewerType);
  return true;
}

}  // namespace vyra_view
