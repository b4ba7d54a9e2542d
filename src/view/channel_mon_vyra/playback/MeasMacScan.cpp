// Scan of a sequence file for its remote MAC texts.
#include "MeasMacScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "files/meas_file_common.h"

namespace vyra_view {

const char* const kNoRemoteMacText = "Could not find any Remote MAC label";

namespace {

constexpr size_t kUnknown = SIZE_MAX;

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
bool Contains(std::string_view s, const char* part) { return s.find(part) != std::string_view::npos; }

const std::string kAuthOpen = "<auth_node>";
const std::string kAuthClose = "</auth_node>";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

MacScanLineReader::MacScanLineReader(std::istream& in, size_t blockSize)
    : m_in(in),
      m_block(new char[std::max<size_t>(blockSize, 1)]),
      m_size(std::max<size_t>(blockSize, 1)),
      m_lf(kUnknown),
      m_cr(kUnknown) {}

bool MacScanLineReader::Fill() {
  m_pos = m_end = 0;
  m_lf = m_cr = kUnknown;
  if (!m_in) return false;
  m_in.read(m_block.get(), static_cast<std::streamsize>(m_size));
  m_end = static_cast<size_t>(m_in.gcount());
  if (m_end == 0) return false;
  m_read += m_end;
  if (m_progress) m_progress(m_read);
  return true;
}

// A position found for an earlier m_pos still holds while it is not behind m_pos: nothing lay between.
size_t MacScanLineReader::Find(char c, size_t& cached) const {
  if (cached == kUnknown || cached < m_pos) {
    const void* at = std::memchr(m_block.get() + m_pos, c, m_end - m_pos);
    cached = at ? static_cast<size_t>(static_cast<const char*>(at) - m_block.get()) : m_end;
  }
  return cached;
}

bool MacScanLineReader::NextRaw(std::string_view& line) {
  if (m_skipLf) {
    // The "\n" of a "\r\n" whose "\r" ended the last block.
    if (m_pos == m_end && !Fill()) return false;
    m_skipLf = false;
    if (m_block[m_pos] == '\n') ++m_pos;
  }
  if (m_pos == m_end && !Fill()) return false;
  m_carry.clear();
  bool carried = false;
  for (;;) {
    const size_t stop = std::min(Find('\n', m_lf), Find('\r', m_cr));
    const char* start = m_block.get() + m_pos;
    const size_t length = stop - m_pos;
    if (stop == m_end) {
      // The line goes on in the next block, or ends the text.
      m_carry.append(start, std::min(length, kMacScanLineMax - m_carry.size()));
      carried = true;
      if (!Fill()) {
        line = m_carry;
        break;
      }
      continue;
    }
    if (carried) {
      m_carry.append(start, std::min(length, kMacScanLineMax - m_carry.size()));
      line = m_carry;
    } else {
      line = std::string_view(start, std::min(length, kMacScanLineMax));
    }
    m_pos = stop + 1;
    if (m_block[stop] == '\r') {
      if (m_pos == m_end)
        m_skipLf = true;
      else if (m_block[m_pos] == '\n')
        ++m_pos;
    }
    break;
  }
  if (m_first) {
    m_first = false;
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
  }
  return true;
}

bool MacScanLineReader::Next(std::string& line) {
  std::string_view raw;
  if (!NextRaw(raw)) {
    line.clear();
    return false;
  }
  line.assign(raw.data(), raw.size());
  if (!IsUtf8(line)) line = Latin1ToUtf8(line);
  return true;
}

bool foundRemoteMACInVector(const std::string& text, const std::vector<std::string>& found) {
  return std::find(found.begin(), found.end(), text) != found.end();
}

std::vector<std::string> ScanRemoteMACs(std::istream& in, chmon::ChannelMeasureType viewerType,
                                        const MacScanProgress& progress, size_t blockSize) {
  std::vector<std::string> found;
  MacScanLineReader reader(in, blockSize);
  if (progress) reader.SetProgress(progress);
  const bool sniffer = viewerType == chmon::SNIFFER_MEASURE;
  // The type lines are tested as read: converting a line changes none of its ASCII characters and adds
  // none, so the tests below read the same on it, and only the lines whose text is taken are converted.
  std::string_view line;
  std::string next;
  while (found.size() < kMacScanTextsMax && reader.NextRaw(line)) {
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
                          std::vector<std::string>& macs, const MacScanProgress& progress) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  macs = ScanRemoteMACs(in, viewerType, progress);
  return true;
}

}  // namespace vyra_view
