// The remote-MAC scan of a sequence file done the plain way, one character at a time: the reference that
// the block reader's results are held to in the tests and the fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "files/meas_file_common.h"
#include "meas_data.h"

namespace mac_scan_reference {

// "\n", "\r\n" and "\r" end a line; a byte-order mark starting the first line is dropped after the cut;
// each line is cut at `lineMax` bytes; a line that is not UTF-8 is read as Latin-1.
class CharLines {
 public:
  CharLines(const std::string& text, size_t lineMax) : m_text(text), m_max(lineMax) {}
  bool Next(std::string& line) {
    line.clear();
    if (m_at >= m_text.size()) return false;
    while (m_at < m_text.size()) {
      const char c = m_text[m_at++];
      if (c == '\n') break;
      if (c == '\r') {
        if (m_at < m_text.size() && m_text[m_at] == '\n') ++m_at;
        break;
      }
      if (line.size() < m_max) line.push_back(c);
    }
    if (m_first) {
      m_first = false;
      if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    }
    if (!Utf8(line)) {
      std::string out;
      for (unsigned char c : line) {
        if (c < 0x80) {
          out.push_back(static_cast<char>(c));
        } else {
          out.push_back(static_cast<char>(0xC0 | (c >> 6)));
          out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
      }
      line = out;
    }
    return true;
  }

 private:
  static bool Utf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
      if (static_cast<unsigned char>(s[i]) < 0x80) {
        ++i;
        continue;
      }
      const size_t n = chmon::measfile::Utf8SequenceLength(s, i);
      if (n == 0) return false;
      i += n;
    }
    return true;
  }
  const std::string& m_text;
  size_t m_max;
  size_t m_at = 0;
  bool m_first = true;
};

// The distinct texts in order of first appearance, at most `textsMax`: the auth node after each
// "type;SNIFFER_MEASURE" line for a sniffer viewer, the "MC;" text after any other type line otherwise.
inline std::vector<std::string> Scan(const std::string& text, chmon::ChannelMeasureType viewer, size_t lineMax,
                                     size_t textsMax) {
  const std::string open = "<auth_node>", close = "</auth_node>";
  std::vector<std::string> found;
  CharLines lines(text, lineMax);
  std::string line, next;
  while (found.size() < textsMax && lines.Next(line)) {
    std::string taken;
    bool took = false;
    if (viewer == chmon::SNIFFER_MEASURE) {
      if (line != "type;SNIFFER_MEASURE" || !lines.Next(next)) continue;
      if (next.find(open) != std::string::npos && next.find(close) != std::string::npos &&
          next.size() >= open.size() + close.size()) {
        taken = next.substr(open.size(), next.size() - open.size() - close.size());
        took = true;
      }
    } else {
      if (line.find("type;") == std::string::npos || line.find("SNIFFER_MEASURE") != std::string::npos ||
          !lines.Next(next))
        continue;
      if (next.compare(0, 3, "MC;") == 0) {
        taken = next.substr(3);
        took = true;
      }
    }
    if (took && std::find(found.begin(), found.end(), taken) == found.end()) found.push_back(taken);
  }
  return found;
}

}  // namespace mac_scan_reference
