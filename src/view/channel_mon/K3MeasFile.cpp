// Reading a saved K3 measurement file.
#include "K3MeasFile.h"

#include <tinyxml2.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <type_traits>

#include "files/meas_file_common.h"

namespace k3meas {

namespace {

// A saved record is a few hundred kilobytes at most; far larger files are not measurement files.
constexpr size_t kMaxFileSize = chmon::measfile::kMaxMeasFileSize;

// A whole text as one number in the C locale's notation, surrounding blanks and a leading "+"
// allowed; nothing else (no "nan", "inf", hexadecimal, trailing characters, or values out of range).
template <typename T>
bool ParseNumber(const char* text, T& out) {
  if (!text) return false;
  const char* begin = text;
  const char* end = text + std::strlen(text);
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (begin < end && blank(*begin)) ++begin;
  while (end > begin && blank(end[-1])) --end;
  if (begin < end && *begin == '+') ++begin;
  if (begin == end || *begin == '+' || (end - begin > 1 && (begin[1] == 'x' || begin[1] == 'X'))) return false;
  T value{};
  const std::from_chars_result r = std::from_chars(begin, end, value);
  if (r.ec != std::errc() || r.ptr != end) return false;
  if constexpr (std::is_floating_point<T>::value) {
    if (!std::isfinite(value)) return false;
  }
  out = value;
  return true;
}

bool ParseGain(const char* text, int32_t& out) {
  long long value = 0;
  if (!ParseNumber(text, value) || value < INT32_MIN || value > INT32_MAX) return false;
  out = static_cast<int32_t>(value);
  return true;
}

bool ParseCoordinate(const char* text, double& out) {
  double value = 0;
  if (!ParseNumber(text, value) || value > 1e300 || value < -1e300) return false;
  out = value;
  return true;
}

// A point element: exactly the attributes "x" and "y", each a number.
bool ParsePoint(const tinyxml2::XMLElement* e, Points& out) {
  bool hasX = false, hasY = false;
  chmon::tS_MeasSingleValue p{};
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    if (std::strcmp(a->Name(), "x") == 0) {
      if (hasX || !ParseCoordinate(a->Value(), p.x)) return false;
      hasX = true;
    } else if (std::strcmp(a->Name(), "y") == 0) {
      if (hasY || !ParseCoordinate(a->Value(), p.y)) return false;
      hasY = true;
    } else {
      return false;
    }
  }
  if (!hasX || !hasY) return false;
  out.push_back(p);
  return true;
}

const char* TextOf(const tinyxml2::XMLElement* e) {
  const char* text = e->GetText();
  return text ? text : "";
}

// The four types this viewer draws, by their file names.
const chmon::ChannelMeasureType kTypes[] = {chmon::SNR_MEASURE, chmon::CFR_MODULE_MEASURE, chmon::CFR_PHASE_MEASURE,
                                            chmon::FFT_MEASURE};

bool ApplyElement(const tinyxml2::XMLElement* e, SavedMeasure& out) {
  const char* name = e->Name();
  chmon::tS_MeasData& r = out.record;
  if (std::strcmp(name, "band") == 0) {
    r.band = std::strcmp(TextOf(e), "HPAV") == 0 ? chmon::HPAV : chmon::MX;
  } else if (std::strcmp(name, "type") == 0) {
    for (chmon::ChannelMeasureType t : kTypes)
      if (std::strcmp(TextOf(e), chmon::ChannelMeasureTypeToName[t]) == 0) {
        r.type = t;
        return true;
      }
    return false;
  } else if (std::strcmp(name, "MC") == 0) {
    r.MC = TextOf(e);
  } else if (std::strcmp(name, "auth_node") == 0) {
    out.authNode = TextOf(e);
  } else if (std::strcmp(name, "date") == 0) {
    out.date = TextOf(e);
  } else if (std::strcmp(name, "rx_gain") == 0) {
    return ParseGain(TextOf(e), r.rx_gain);
  } else if (std::strcmp(name, "chip_id") == 0) {
    // Accepted whatever it says; nothing here uses it.
  } else if (std::strcmp(name, "val") == 0) {
    return ParsePoint(e, r.values);
  } else if (std::strcmp(name, "val_min") == 0) {
    return ParsePoint(e, out.minList);
  } else if (std::strcmp(name, "val_max") == 0) {
    return ParsePoint(e, out.maxList);
  } else {
    return false;  // an element of another file kind (a K7 file's "interval", "path", ...)
  }
  return true;
}

}  // namespace

bool ParseSavedMeasure(const char* data, size_t size, SavedMeasure& out) {
  out = SavedMeasure();
  out.record.band = chmon::HPAV;
  out.record.type = static_cast<chmon::ChannelMeasureType>(chmon::kChannelMeasureTypeCount);
  out.record.rx_gain = 0;
  out.record.family = chmon::kFamilyPensa;
  out.record.chip_id = 3;
  // An element with far more attributes than a saved record carries would hold the parser for minutes.
  if (!chmon::measfile::XmlAttributesWithin(data, size, chmon::measfile::kMaxXmlAttributes)) return false;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) return false;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root || std::strcmp(root->Name(), "meas") != 0) return false;
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    if (!ApplyElement(e, out)) return false;
  return true;
}

bool ReadSavedMeasure(const std::string& path, SavedMeasure& out) {
  // Read with C streams: a folder or an unreadable file is an error result, never an exception.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.append(chunk, n);
    if (bytes.size() > kMaxFileSize) return false;
    if (n < sizeof chunk) break;
  }
  if (std::ferror(file.get())) return false;
  return ParseSavedMeasure(bytes.data(), bytes.size(), out);
}

}  // namespace k3meas
