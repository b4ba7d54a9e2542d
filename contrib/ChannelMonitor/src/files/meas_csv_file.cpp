// Line form of a measurement record. Keys are found by "contains", in an order that keeps the
// shorter keys from matching inside the longer ones; the value of a key line is its text between
// the first and the second semicolon.
#include "files/meas_csv_file.h"

#include <charconv>
#include <cinttypes>
#include <cstring>
#include <vector>

#include "files/meas_file_common.h"

namespace chmon {

using measfile::Format;

namespace {

constexpr size_t kLineBuffer = 64;  // a line is at most 63 characters

// The overview keys in file order, with their fields.
struct OverviewKey {
  const char* key;
  uint32_t tS_MeasData::*member;
};
const OverviewKey kOverviewKeys[23] = {
    {"channel_BLER", &tS_MeasData::channel_BLER},
    {"channel_NFrames", &tS_MeasData::channel_NFrames},
    {"channel_NFramesPerBeacon", &tS_MeasData::channel_NFramesPerBeacon},
    {"channel_mbps", &tS_MeasData::channel_mbps},
    {"channel_payloadLengthMean", &tS_MeasData::channel_payloadLengthMean},
    {"channel_timeEfficiency", &tS_MeasData::channel_timeEfficiency},
    {"remoteMac_BLER", &tS_MeasData::remoteMac_BLER},
    {"remoteMac_BPS", &tS_MeasData::remoteMac_BPS},
    {"remoteMac_NFrames", &tS_MeasData::remoteMac_NFrames},
    {"remoteMac_NFramesPerBeacon", &tS_MeasData::remoteMac_NFramesPerBeacon},
    {"remoteMac_activeCarriers", &tS_MeasData::remoteMac_activeCarriers},
    {"remoteMac_cleanBPS", &tS_MeasData::remoteMac_cleanBPS},
    {"remoteMac_effectiveBPS", &tS_MeasData::remoteMac_effectiveBPS},
    {"remoteMac_grpIdx", &tS_MeasData::remoteMac_grpIdx},
    {"remoteMac_isHPAV20", &tS_MeasData::remoteMac_isHPAV20},
    {"remoteMac_isMIMO", &tS_MeasData::remoteMac_isMIMO},
    {"remoteMac_mbps", &tS_MeasData::remoteMac_mbps},
    {"remoteMac_meanAtt", &tS_MeasData::remoteMac_meanAtt},
    {"remoteMac_payloadLengthMean", &tS_MeasData::remoteMac_payloadLengthMean},
    {"remoteMac_timeEfficiency", &tS_MeasData::remoteMac_timeEfficiency},
    {"remoteMac_pbo_rx_suggested", &tS_MeasData::remoteMac_pbo_rx_suggested},
    {"remoteMac_pbo_rx_current", &tS_MeasData::remoteMac_pbo_rx_current},
    {"remoteMac_pbo_tx_current", &tS_MeasData::remoteMac_pbo_tx_current},
};

// The per-interval keys ("remoteMacIntervalInfo%d_" + name) in file order.
struct IntervalKey {
  const char* name;
  uint32_t tS_RemoteMacIntervalInfo::*member;
};
const IntervalKey kIntervalKeys[10] = {
    {"TMI", &tS_RemoteMacIntervalInfo::TMI},
    {"TMIBPS", &tS_RemoteMacIntervalInfo::TMIBPS},
    {"bler", &tS_RemoteMacIntervalInfo::bler},
    {"fl_mean", &tS_RemoteMacIntervalInfo::fl_mean},
    {"interval_length", &tS_RemoteMacIntervalInfo::interval_length},
    {"isDefaultTMI", &tS_RemoteMacIntervalInfo::isDefaultTMI},
    {"isSpotBeamformed", &tS_RemoteMacIntervalInfo::isSpotBeamformed},
    {"kbps", &tS_RemoteMacIntervalInfo::kbps},
    {"n_segments_nok", &tS_RemoteMacIntervalInfo::n_segments_nok},
    {"n_segments_ok", &tS_RemoteMacIntervalInfo::n_segments_ok},
};

// The BLER series keys in matching order: the "eoi" and "eos" keys first, because the shorter keys
// occur inside them.
const int kBlerMatchOrder[19] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 1, 2, 3, 4, 5, 6};

// Keys the reader finds anywhere in a line without a semicolon: a text holding one would turn its
// line into a point or an MC line. Only the auth_node line needs them broken (the MC line is taken
// as the MC line before any of them is looked for).
constexpr const char* kBareKeys[] = {"MC", "val", "AMAP", "disabledCarriers"};

// A text from an adapter (the MC and auth_node texts), made safe for one line of this form so that
// the file reads back as written:
// - control characters, DEL and bytes that are not well-formed UTF-8 become '?' (as in the XML
//   form), so the file is UTF-8 text and a line end never splits a record;
// - ';' (the field separator: "type;" inside a text made the reader start records that were never
//   written), '<' and '>' (the auth_node markers) and '"' (a quote that starts a field opens a
//   quoted field for CSV readers) become '?';
// - with break_bare_keys, the first letter of each key in kBareKeys becomes '?';
// - the text is cut, at a character boundary, to max_bytes so that its line fits the 63-character
//   line of the form whole.
std::string CsvText(const std::string& text, size_t max_bytes, bool break_bare_keys) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    std::string piece;
    if (c >= 0x80) {
      n = measfile::Utf8SequenceLength(text, i);
      if (n == 0) {
        n = 1;
        piece = "?";
      } else {
        piece = text.substr(i, n);
      }
    } else if (c < 0x20 || c == 0x7F || c == ';' || c == '<' || c == '>' || c == '"') {
      piece = "?";
    } else {
      piece = std::string(1, static_cast<char>(c));
    }
    if (out.size() + piece.size() > max_bytes) break;
    out += piece;
    i += n;
  }
  if (break_bare_keys) {
    for (const char* key : kBareKeys)
      for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) out[at] = '?';
  }
  return out;
}

// Room for a text on its line: 63 characters less the rest of the line and its line end.
constexpr size_t kMcTextMax = 63 - 3 - 1;              // "MC;" text "\n"
constexpr size_t kAuthNodeTextMax = 63 - 11 - 12 - 1;  // "<auth_node>" text "</auth_node>\n"

// "%.4f" of a value appended to `out`. std::to_chars gives exactly what printf gives in the C locale,
// many times faster: the point lines of a large record are most of the time its recording takes.
void AppendFixed4(std::string& out, double v) {
  char digits[400];  // the widest double in fixed notation: 309 digits, the sign, the point and 4 decimals
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 4);
  if (r.ec == std::errc())
    out.append(digits, r.ptr);
  else
    out += Format("%.4f", v);
}

// "key;%.4f\n" and "key;%.4f;%.4f\n".
std::string FixedLine(const char* key, double v) {
  std::string line(key);
  line += ';';
  AppendFixed4(line, v);
  line += '\n';
  return line;
}
std::string PointLine(const char* key, const tS_MeasSingleValue& p) {
  std::string line(key);
  line += ';';
  AppendFixed4(line, p.x);
  line += ';';
  AppendFixed4(line, p.y);
  line += '\n';
  return line;
}

class CsvLineWriter {
 public:
  explicit CsvLineWriter(FILE* file) : m_file(file) {}
  // A line that does not fit the 64-character buffer keeps its first 62 characters and its line
  // end, so that the next line still starts a line of its own.
  void operator()(std::string line) {
    if (line.size() >= kLineBuffer) {
      line.resize(kLineBuffer - 2);
      line += '\n';
    }
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size()) m_ok = false;
  }
  bool Finish() {
    if (std::fflush(m_file) != 0) m_ok = false;
    return m_ok && !std::ferror(m_file);
  }

 private:
  FILE* m_file;
  bool m_ok = true;
};

bool Contains(const std::string& line, const char* key) { return line.find(key) != std::string::npos; }

// Field k of a line split at ';' (0 the key); false when the line has fewer fields.
bool Field(const std::string& line, size_t k, std::string& out) {
  size_t start = 0;
  for (size_t i = 0; i < k; ++i) {
    size_t semi = line.find(';', start);
    if (semi == std::string::npos) return false;
    start = semi + 1;
  }
  size_t end = line.find(';', start);
  out = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

bool KeyError(const char* key, std::string& error) {
  error = std::string("Could not read '") + key + "'";
  return false;
}

// The value of a key line as an unsigned number into a field of type T (kept to its width).
template <typename T>
bool ReadUnsigned(const std::string& line, const char* key, T& field, std::string& error) {
  std::string value;
  unsigned long v = 0;
  if (!Field(line, 1, value) || !measfile::ParseUnsigned(value.c_str(), 10, v)) return KeyError(key, error);
  field = static_cast<T>(v);
  return true;
}

bool ReadDouble(const std::string& line, const char* key, double& field, std::string& error) {
  std::string value;
  if (!Field(line, 1, value) || !measfile::ParseDouble(value.c_str(), field)) return KeyError(key, error);
  return true;
}

bool ReadSeriesValue(const std::string& line, const char* name, std::vector<double>& series, std::string& error) {
  std::string value;
  double v = 0;
  if (!Field(line, 1, value) || !measfile::ParseDouble(value.c_str(), v)) {
    error = std::string("Could not read '") + name + " x' value";
    return false;
  }
  series.push_back(v);
  return true;
}

// "key;x;y": exactly two coordinates.
bool ReadPoint(const std::string& line, const char* key, std::vector<tS_MeasSingleValue>& points,
               std::string& error) {
  std::string extra;
  if (Field(line, 3, extra)) {
    error = std::string("Found more than 2 coordinates for '") + key + "'";
    return false;
  }
  std::string x;
  std::string y;
  tS_MeasSingleValue p;
  if (!Field(line, 1, x)) {
    error = "Coordinate 'x' not found";
    return false;
  }
  if (!measfile::ParseDouble(x.c_str(), p.x)) {
    error = "Could not read 'x' value";
    return false;
  }
  if (!Field(line, 2, y)) {
    error = "Coordinate 'y' not found";
    return false;
  }
  if (!measfile::ParseDouble(y.c_str(), p.y)) {
    error = "Could not read 'y' value";
    return false;
  }
  points.push_back(p);
  return true;
}

enum class LineRead { kLine, kEnd, kTooLong, kNul };

// One line without its line end (LF or CR LF). The form's lines hold at most 63 characters: a longer
// one is not read in pieces (its tail would pass for the next line, even for a "type;" line that
// starts a record) but refused, and so is a line with a NUL byte (the form is text). Reads no more
// than two characters past the bound.
LineRead ReadLine(FILE* file, std::string& line, size_t& consumed) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    ++consumed;
    if (c == '\n') break;
    if (c == '\0') return LineRead::kNul;
    line += static_cast<char>(c);
    // A CR is part of the line end only right before the LF: allow one character for it.
    if (line.size() > kLineBuffer) return LineRead::kTooLong;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kLineBuffer - 1) return LineRead::kTooLong;
  return any ? LineRead::kLine : LineRead::kEnd;
}

bool LineError(LineRead result, std::string& error) {
  error = result == LineRead::kTooLong ? "Line longer than 63 characters: not a measurement file"
                                       : "Line holding a NUL byte: not a measurement file";
  return false;
}

}  // namespace

const char* const kMissingRecordsKey = "missing_records;";

bool SaveMissingRecordsToCsvFile(FILE* file, uint64_t count) {
  if (!file) return false;
  CsvLineWriter line(file);
  line(Format("%s%" PRIu64 "\n", kMissingRecordsKey, count));
  return line.Finish();
}

bool IsMissingRecordsLine(const std::string& line) {
  return line.compare(0, std::strlen(kMissingRecordsKey), kMissingRecordsKey) == 0;
}

bool SaveMeasToCsvFile(FILE* file, const tS_MeasData& r) {
  return SaveMeasToCsvFile(file, r, measfile::DateText());
}

bool SaveMeasToCsvFile(FILE* file, const tS_MeasData& r, const std::string& date) {
  if (!file) return false;
  const int32_t type = r.type;
  if (!measfile::IsKnownType(type)) return false;
  measfile::CLocaleScope c_locale;
  CsvLineWriter line(file);

  line(Format("type;%s\n", ChannelMeasureTypeToName[type]));
  if (measfile::HasMC(type)) line(Format("MC;%s\n", CsvText(r.MC, kMcTextMax, false).c_str()));
  if (measfile::HasRxGain(type)) line(Format("rx_gain;%d\n", r.rx_gain));
  line(Format("<auth_node>%s</auth_node>\n", CsvText(r.auth_node, kAuthNodeTextMax, true).c_str()));
  line(Format("date;%s\n", date.c_str()));
  line(Format("chip_id;%s\n", measfile::ChipName(r.chip_id)));
  if (measfile::HasInterval(r.family, type)) line(Format("interval;%u\n", unsigned{r.interval}));
  if (measfile::HasPath(r.family, type)) line(Format("path;%u\n", unsigned{r.path}));
  if (measfile::HasInterval(r.family, type)) line(Format("max_freq;%f\n", r.max_freq));
  if (measfile::HasBpsAndTmi(r.family, type)) {
    line(Format("bps;%u\n", unsigned{r.bps}));
    line(Format("valid_tmi;%u\n", unsigned{r.valid_tmi}));
  }
  if (measfile::HasAngle(r.family, type)) line(Format("angle;%u\n", static_cast<unsigned>(r.angle)));
  if (measfile::HasSNRType(r.family, type)) line(Format("SNRType;%u\n", static_cast<unsigned>(r.SNRType)));
  if (measfile::HasValues(type))
    for (const tS_MeasSingleValue& p : r.values) line(PointLine("val", p));

  if (type == BLER_MEASURE) {
    for (const measfile::BlerSeries& s : measfile::kBlerSeries)
      for (double v : r.BLERData.*s.member) line(FixedLine(s.name, v));
    line(Format("channel_info;%u\n", unsigned{r.BLERData.channel_info}));
    for (uint16_t v : r.BLERData.bps_per_int) line(Format("bps_per_int;%u\n", unsigned{v}));
    line(Format("total_BLER;%.4f\n", r.BLERData.total_BLER));
    line(Format("effective_bps;%u\n", unsigned{r.BLERData.effective_bps}));
  } else if (type == FLR_STATS_MEASURE) {
    line(Format("totalRxSACK;%u\n", unsigned{r.totalRxSACK}));
    line(Format("totalLostSACK;%u\n", unsigned{r.totalLostSACK}));
    line(Format("totalLostSACKRatio;%.2f\n", r.totalSACKlostRatio));
    for (double v : r.lostSOF) line(FixedLine("lostSOF", v));
    for (double v : r.lostSACK) line(FixedLine("lostSACK", v));
    for (double v : r.estimatedLostSACK) line(FixedLine("estimatedLostSACK", v));
  } else if (type == AMAP_MEASURE) {
    line(Format("nDisabledCarriers;%u\n", unsigned{r.nDisabledCarriers}));
    for (const tS_MeasSingleValue& p : r.values) line(PointLine("AMAP", p));
    for (const tS_MeasSingleValue& p : r.disabledCarriers) line(PointLine("disabledCarriers", p));
  } else if (type == OVERVIEW_MEASURE) {
    for (const OverviewKey& k : kOverviewKeys) line(Format("%s;%u\n", k.key, unsigned{r.*k.member}));
    for (int i = 0; i < 8; ++i)
      for (const IntervalKey& k : kIntervalKeys)
        line(Format("remoteMacIntervalInfo%d_%s;%u\n", i, k.name, unsigned{r.remoteMacIntervalInfo[i].*k.member}));
  } else if (type == SNIFFER_MEASURE) {
    line(Format("SOFRobo;%u\n", unsigned{r.snifferData.SOFRobo}));
    line(Format("FLAVRobo;%u\n", unsigned{r.snifferData.FLAVRobo}));
    line(Format("SOFNonRobo;%u\n", unsigned{r.snifferData.SOFNonRobo}));
    line(Format("FLAVNonRobo;%u\n", unsigned{r.snifferData.FLAVNonRobo}));
    line(Format("SecRecv;%u\n", unsigned{r.SecRecv}));
  }
  return line.Finish();
}

bool processCsvFileLine(const std::string& rawLine, long& seconds, tS_MeasData& r, std::string& error,
                        unsigned& bpsPerIntCount) {
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Between two records of a recording: the records missing there are no part of either.
  if (IsMissingRecordsLine(line)) return true;
  measfile::CLocaleScope c_locale;

  if (Contains(line, "band;")) {
    r.band = Contains(line, "HPAV") ? HPAV : MX;
    return true;
  }
  if (Contains(line, "chip_id;")) {
    if (Contains(line, "HVTK7A")) {
      r.chip_id = kChipHVTK7A;
      r.family = kFamilyVyra;
    } else if (Contains(line, "HVTK7B")) {
      r.chip_id = kChipHVTK7B;
      r.family = kFamilyVyra;
    } else {
      r.chip_id = kChipHVTK3A;
      r.family = kFamilyPensa;
    }
    return true;
  }
  if (Contains(line, "type;")) {
    for (int t = 0; t < kChannelMeasureTypeCount; ++t) {
      if (Contains(line, ChannelMeasureTypeToName[t])) {
        r.type = static_cast<ChannelMeasureType>(t);
        return true;
      }
    }
    error = "Unknown 'type'";
    return false;
  }
  if (Contains(line, "MC")) {
    r.MC = line.size() > 3 ? line.substr(3, 17) : std::string();
    return true;
  }
  if (Contains(line, "date;")) {
    seconds = measfile::DateSeconds(line.c_str() + line.find("date;") + 5);
    return true;
  }

  if (r.type == BLER_MEASURE) {
    for (int index : kBlerMatchOrder) {
      const measfile::BlerSeries& s = measfile::kBlerSeries[index];
      std::string key = std::string(s.name) + ";";
      if (Contains(line, key.c_str())) return ReadSeriesValue(line, s.name, r.BLERData.*s.member, error);
    }
    if (Contains(line, "channel_info;")) return ReadUnsigned(line, "channel_info;", r.BLERData.channel_info, error);
    if (Contains(line, "bps_per_int;")) {
      if (bpsPerIntCount >= 8) {
        error = "Error found more than 8 bps_per_int labels";
        return false;
      }
      std::string value;
      unsigned long v = 0;
      if (!Field(line, 1, value) || !measfile::ParseUnsigned(value.c_str(), 10, v)) {
        error = "Could not read 'bps_per_int' value";
        return false;
      }
      r.BLERData.bps_per_int[bpsPerIntCount++] = static_cast<uint16_t>(v);
      return true;
    }
    if (Contains(line, "total_BLER;")) return ReadDouble(line, "total_BLER;", r.BLERData.total_BLER, error);
    if (Contains(line, "effective_bps;")) return ReadUnsigned(line, "effective_bps;", r.BLERData.effective_bps, error);
  }
  if (r.type == FLR_STATS_MEASURE) {
    if (Contains(line, "totalRxSACK;")) return ReadUnsigned(line, "totalRxSACK;", r.totalRxSACK, error);
    if (Contains(line, "totalLostSACK;")) return ReadUnsigned(line, "totalLostSACK;", r.totalLostSACK, error);
    if (Contains(line, "totalLostSACKRatio;"))
      return ReadDouble(line, "totalLostSACKRatio;", r.totalSACKlostRatio, error);
    if (Contains(line, "lostSOF;")) return ReadSeriesValue(line, "lostSOF", r.lostSOF, error);
    if (Contains(line, "lostSACK;")) return ReadSeriesValue(line, "lostSACK", r.lostSACK, error);
    if (Contains(line, "estimatedLostSACK;")) return ReadSeriesValue(line, "estimatedLostSACK", r.estimatedLostSACK, error);
  }
  if (r.type == AMAP_MEASURE) {
    if (Contains(line, "nDisabledCarriers;")) return ReadUnsigned(line, "nDisabledCarriers;", r.nDisabledCarriers, error);
    if (Contains(line, "AMAP")) return ReadPoint(line, "AMAP", r.values, error);
    if (Contains(line, "disabledCarriers")) return ReadPoint(line, "disabledCarriers", r.disabledCarriers, error);
  }
  if (r.type == OVERVIEW_MEASURE) {
    for (const OverviewKey& k : kOverviewKeys) {
      std::string key = std::string(k.key) + ";";
      if (Contains(line, key.c_str())) return ReadUnsigned(line, key.c_str(), r.*k.member, error);
    }
    for (int i = 0; i < 8; ++i) {
      for (const IntervalKey& k : kIntervalKeys) {
        std::string key = Format("remoteMacIntervalInfo%d_%s;", i, k.name);
        if (Contains(line, key.c_str())) return ReadUnsigned(line, key.c_str(), r.remoteMacIntervalInfo[i].*k.member, error);
      }
    }
  }
  if (r.type == SNIFFER_MEASURE) {
    if (Contains(line, "SOFRobo;")) return ReadUnsigned(line, "SOFRobo;", r.snifferData.SOFRobo, error);
    if (Contains(line, "FLAVRobo;")) return ReadUnsigned(line, "FLAVRobo;", r.snifferData.FLAVRobo, error);
    if (Contains(line, "SOFNonRobo;")) return ReadUnsigned(line, "SOFNonRobo;", r.snifferData.SOFNonRobo, error);
    if (Contains(line, "FLAVNonRobo;")) return ReadUnsigned(line, "FLAVNonRobo;", r.snifferData.FLAVNonRobo, error);
    if (Contains(line, "SecRecv;")) return ReadUnsigned(line, "SecRecv;", r.SecRecv, error);
  }

  if (Contains(line, "rx_gain;")) {
    std::string value;
    long v = 0;
    if (!Field(line, 1, value) || !measfile::ParseSigned(value.c_str(), 10, v)) return KeyError("rx_gain;", error);
    r.rx_gain = static_cast<int32_t>(v);
    return true;
  }
  if (Contains(line, "interval;")) return ReadUnsigned(line, "interval;", r.interval, error);
  if (Contains(line, "path;")) return ReadUnsigned(line, "path;", r.path, error);
  if (Contains(line, "max_freq;")) return ReadDouble(line, "max_freq;", r.max_freq, error);
  if (Contains(line, "bps;")) return ReadUnsigned(line, "bps;", r.bps, error);
  if (Contains(line, "valid_tmi;")) return ReadUnsigned(line, "valid_tmi;", r.valid_tmi, error);
  if (Contains(line, "angle;")) {
    uint32_t v = 0;
    if (!ReadUnsigned(line, "angle;", v, error)) return false;
    r.angle = static_cast<tE_MeasPrecodingAngle>(v);
    return true;
  }
  if (Contains(line, "SNRType;")) {
    uint32_t v = 0;
    if (!ReadUnsigned(line, "SNRType;", v, error)) return false;
    r.SNRType = static_cast<tE_MeasSNRType>(v);
    return true;
  }
  if (Contains(line, "val")) return ReadPoint(line, "val", r.values, error);
  return true;  // anything else (the auth_node line among them) is skipped
}

bool readCSVFile(FILE* file, tS_MeasData& r, long& seconds, bool& end, std::string& error) {
  if (!file) {
    error = "Could not open file";
    return false;
  }
  r.chip_id = kChipHVTK3A;
  r.family = kFamilyPensa;
  r.band = HPAV;
  r.SNRType = SNR_TYPE_UNKNOWN;
  unsigned bpsPerIntCount = 0;

  std::string line;
  size_t consumed = 0;
  LineRead got = ReadLine(file, line, consumed);
  // Records a recording could not write before this one: said in the file, nothing to read.
  while (got == LineRead::kLine && IsMissingRecordsLine(line) && consumed <= measfile::kMaxMeasFileSize)
    got = ReadLine(file, line, consumed);
  if (got == LineRead::kTooLong || got == LineRead::kNul) return LineError(got, error);
  if (got == LineRead::kEnd || !Contains(line, "type")) {
    error = "File empty or No type label found at beginning";
    return false;
  }
  if (!processCsvFileLine(line, seconds, r, error, bpsPerIntCount)) return false;
  for (;;) {
    long start = std::ftell(file);
    got = ReadLine(file, line, consumed);
    if (got == LineRead::kEnd) {
      end = true;
      return true;
    }
    if (got != LineRead::kLine) return LineError(got, error);
    // A record is a few hundred kilobytes at most; a stream of blank or unknown lines is not one.
    if (consumed > measfile::kMaxMeasFileSize) {
      error = "Record larger than 64 MiB: not a measurement file";
      return false;
    }
    if (Contains(line, "type;")) {
      // The next record starts here: leave it for the next call.
      if (start < 0 || std::fseek(file, start, SEEK_SET) != 0) {
        error = "Could not seek to the next record";
        return false;
      }
      end = false;
      return true;
    }
    if (!processCsvFileLine(line, seconds, r, error, bpsPerIntCount)) return false;
  }
}

}  // namespace chmon
