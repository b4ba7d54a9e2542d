// XML form of a measurement record: one element per line, in the order the measurement viewers
// have always written and read it.
#include "files/meas_xml_file.h"

#include <cstring>

#include "files/meas_file_common.h"

namespace chmon {

using measfile::Format;

namespace {

// Element text: markup characters become entities; bytes that XML 1.0 cannot carry (control
// characters, malformed UTF-8) become '?', so that the document stays well formed whatever a
// record's texts hold.
std::string EscapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The index is advanced inside the loop body, because a multi-byte UTF-8 sequence consumes
  // several bytes at once while every other character consumes one.
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // Bytes from 0x80 up go to Utf8SequenceLength; a result of 0 replaces just that one byte
      // with '?' and resumes at the next byte, any other result n copies the n bytes unchanged.
      size_t n = measfile::Utf8SequenceLength(text, i);
      if (n == 0) {
        out += '?';
        ++i;
      } else {
        out.append(text, i, n);
        i += n;
      }
      // Skips the shared ++i at the bottom, since i has already moved past the sequence or the
      // replaced byte.
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Tab is the only control character kept; the others below 0x20 and DEL become '?', so
        // "a\nb" is written as "a?b" and a record's text never spans lines.
        out += (c < 0x20 && c != '\t') || c == 0x7F ? '?' : static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

// Writes whole lines; remembers whether the file took every byte.
class LineWriter {
 public:
  explicit LineWriter(FILE* file) : m_file(file) {}
  void operator()(const std::string& line) {
    // A short write clears m_ok for good, but later lines are still attempted; the failure
    // surfaces only through Finish.
    if (std::fwrite(line.data(), 1, line.size(), m_file) != line.size()) m_ok = false;
  }
  bool Finish() {
    // Flushing first makes errors on bytes still held in the stream buffer count, and ferror also
    // catches an error set by an earlier write on the same stream.
    if (std::fflush(m_file) != 0) m_ok = false;
    return m_ok && !std::ferror(m_file);
  }

 private:
  FILE* m_file;
  bool m_ok = true;
};

void WriteSeries(LineWriter& line, const char* name, const std::vector<double>& series) {
  // One self-closing element per value with x at four decimals, e.g. name "lostSOF" and 1.5 give
  // <lostSOF x="1.5000"/>; ReadSeriesValue reads the x attribute back.
  for (double v : series) line(Format("<%s x=\"%.4f\"/>\n", name, v));
}

void WritePoints(LineWriter& line, const char* name, const std::vector<tS_MeasSingleValue>& points) {
  // Both coordinates at four decimals, the shape ReadPoint expects: <val x="2.0000" y="-3.5000"/>.
  for (const tS_MeasSingleValue& p : points) line(Format("<%s x=\"%.4f\" y=\"%.4f\"/>\n", name, p.x, p.y));
}

}  // namespace

bool SaveMeasToFile(FILE* file, const tS_MeasData& r, const char* root) {
  // A null file writes nothing and reports failure.
  if (!file) return false;
  // Defaults to "meas", the only root element readXMLfile accepts.
  if (!root) root = "meas";
  // The scope object lives until return, so every number formatted below is written in the C
  // locale.
  measfile::CLocaleScope c_locale;
  LineWriter line(file);
  const int32_t type = r.type;

  line(Format("<%s>\n", root));
  // Any band other than HPAV is written as MX, matching the reader, which maps every text but
  // "HPAV" to MX.
  line(r.band == HPAV ? "<band>HPAV</band>\n" : "<band>MX</band>\n");
  // An unknown type gets only the root and band lines and is closed at once; this also keeps the
  // out-of-range value from indexing ChannelMeasureTypeToName below.
  if (!measfile::IsKnownType(type)) {
    line(Format("</%s>\n", root));
    return line.Finish();
  }
  line(Format("<type>%s</type>\n", ChannelMeasureTypeToName[type]));
  if (measfile::HasMC(type)) line(Format("<MC>%s</MC>\n", EscapeText(r.MC).c_str()));
  if (measfile::HasRxGain(type)) line(Format("<rx_gain>%d</rx_gain>\n", r.rx_gain));
  // Written for every known type, though parseXMLnode skips it on reading.
  line(Format("<auth_node>%s</auth_node>\n", EscapeText(r.auth_node).c_str()));
  // The date text comes from DateText, not from any field of r.
  line(Format("<date>%s</date>\n", measfile::DateText().c_str()));
  line(Format("<chip_id>%s</chip_id>\n", measfile::ChipName(r.chip_id)));
  // The uint8_t fields are widened to unsigned so that %u receives the type it expects.
  if (measfile::HasInterval(r.family, type)) line(Format("<interval>%u</interval>\n", unsigned{r.interval}));
  if (measfile::HasPath(r.family, type)) line(Format("<path>%u</path>\n", unsigned{r.path}));
  // max_freq shares interval's condition, but the reader accepts elements in any order, so the
  // position of this line only matters for the layout.
  if (measfile::HasInterval(r.family, type)) line(Format("<max_freq>%.4f</max_freq>\n", r.max_freq));
  if (measfile::HasBpsAndTmi(r.family, type)) {
    line(Format("<bps>%u</bps>\n", unsigned{r.bps}));
    line(Format("<valid_tmi>%u</valid_tmi>\n", unsigned{r.valid_tmi}));
  }
  // Enums are written as plain numbers; the reader parses them in base 10 and casts them back.
  if (measfile::HasAngle(r.family, type)) line(Format("<angle>%u</angle>\n", static_cast<unsigned>(r.angle)));
  if (measfile::HasSNRType(r.family, type))
    line(Format("<SNRType>%u</SNRType>\n", static_cast<unsigned>(r.SNRType)));
  if (measfile::HasValues(type)) WritePoints(line, "val", r.values);

  // After the common header at most one type-specific block follows; types not named here write
  // nothing more.
  if (type == BLER_MEASURE) {
    // kBlerSeries pairs element names with member pointers of tS_BLERData, and the reader walks
    // the same table, so one entry there covers both writing and reading a series.
    for (const measfile::BlerSeries& s : measfile::kBlerSeries) WriteSeries(line, s.name, r.BLERData.*s.member);
    line(Format("<channel_info>%u</channel_info>\n", unsigned{r.BLERData.channel_info}));
    // All 8 slots are written, zeros included; the reader fills at most 8.
    for (uint16_t v : r.BLERData.bps_per_int) line(Format("<bps_per_int x=\"%u\"/>\n", unsigned{v}));
    line(Format("<total_BLER>%.4f</total_BLER>\n", r.BLERData.total_BLER));
    line(Format("<effective_bps>%u</effective_bps>\n", unsigned{r.BLERData.effective_bps}));
  } else if (type == FLR_STATS_MEASURE) {
    line(Format("<totalRxSACK>%u</totalRxSACK>\n", unsigned{r.totalRxSACK}));
    line(Format("<totalLostSACK>%u</totalLostSACK>\n", unsigned{r.totalLostSACK}));
    // Two decimals here, unlike the four used for the other doubles.
    line(Format("<totalSACKlostRatio>%.2f</totalSACKlostRatio>\n", r.totalSACKlostRatio));
    WriteSeries(line, "lostSOF", r.lostSOF);
    WriteSeries(line, "lostSACK", r.lostSACK);
    WriteSeries(line, "estimatedLostSACK", r.estimatedLostSACK);
  } else if (type == SNIFFER_MEASURE) {
    // SNIFFER_MEASURE is not among kReadableTypes, so a file holding this block is refused when
    // read back.
    line(Format("<SOFRobo>%u</SOFRobo>\n", unsigned{r.snifferData.SOFRobo}));
    line(Format("<FLAVRobo>%u</FLAVRobo>\n", unsigned{r.snifferData.FLAVRobo}));
    line(Format("<SOFNonRobo>%u</SOFNonRobo>\n", unsigned{r.snifferData.SOFNonRobo}));
    line(Format("<FLAVNonRobo>%u</FLAVNonRobo>\n", unsigned{r.snifferData.FLAVNonRobo}));
    line(Format("<SecRecv>%u</SecRecv>\n", unsigned{r.SecRecv}));
  } else if (type == AMAP_MEASURE) {
    line(Format("<nDisabledCarriers>%u</nDisabledCarriers>\n", unsigned{r.nDisabledCarriers}));
    // The AMAP elements are built from r.values; the reader appends them to values again.
    WritePoints(line, "AMAP", r.values);
    WritePoints(line, "disabledCarriers", r.disabledCarriers);
  }
  // An overview record has no XML form of its block: its header lines are all it gets.
  line(Format("</%s>\n", root));
  // True only if every write succeeded and the flush and the stream error check passed.
  return line.Finish();
}

namespace {

// Type names the XML reader accepts; the others (written, but never read back by the viewers)
// end the reading.
const ChannelMeasureType kReadableTypes[] = {
    SNR_MEASURE,         CFR_MODULE_MEASURE,  CFR_PHASE_MEASURE,  FFT_MEASURE,
    BL_RX_MEASURE,       BL_TX_MEASURE,       PRCD_MEASURE,       PRECO_TM_RX_MEASURE,
    PRECO_TM_TX_MEASURE, DATA_CURVE_MEASURE,  DATA_HISTO_MEASURE, DATA_LOG_MEASURE,
    BLER_MEASURE,        OVERVIEW_MEASURE,    FLR_STATS_MEASURE,  AMAP_MEASURE,
};

// x is checked and parsed before y is looked at; on failure point may already hold the new x.
bool ReadPoint(const tinyxml2::XMLElement* e, tS_MeasSingleValue& point, std::string& error) {
  const char* x = e->Attribute("x");
  if (!x) {
    error = "Coordinate 'x' not found";
    return false;
  }
  if (!measfile::ParseDouble(x, point.x)) {
    error = "Could not read 'x' value";
    return false;
  }
  const char* y = e->Attribute("y");
  if (!y) {
    error = "Coordinate 'y' not found";
    return false;
  }
  if (!measfile::ParseDouble(y, point.y)) {
    error = "Could not read 'y' value";
    return false;
  }
  return true;
}

bool ReadSeriesValue(const tinyxml2::XMLElement* e, const char* name, std::vector<double>& series,
                     std::string& error) {
  const char* x = e->Attribute("x");
  if (!x) {
    error = "Coordinate 'x' not found";
    return false;
  }
  // A local, so series is left unchanged when the parse fails.
  double v = 0;
  if (!measfile::ParseDouble(x, v)) {
    error = std::string("Could not read '") + name + "x' value";
    return false;
  }
  series.push_back(v);
  return true;
}

// Always returns false, so that a caller can return its result directly.
bool NumberError(const char* name, std::string& error) {
  error = std::string("Could not read '") + name + "'";
  return false;
}

// Reads the element's text as an unsigned number into a field of type T (kept to its width).
template <typename T>
bool ReadUnsigned(const char* name, const char* text, int base, T& field, std::string& error) {
  // Parsed into unsigned long, then narrowed to T: "300" read into the uint8_t path gives 44 (300
  // mod 256).
  unsigned long v = 0;
  if (!measfile::ParseUnsigned(text, base, v)) return NumberError(name, error);
  field = static_cast<T>(v);
  return true;
}

bool ReadDouble(const char* name, const char* text, double& field, std::string& error) {
  if (!measfile::ParseDouble(text, field)) return NumberError(name, error);
  return true;
}

}  // namespace

bool parseXMLnode(const tinyxml2::XMLElement* element, tS_MeasData& r, long& seconds, std::string& error) {
  // A null element returns false without setting error.
  if (!element) return false;
  measfile::CLocaleScope c_locale;
  // Defaults for what a file may lack: with no chip_id element the record is HVTK3A/Pensa, HPAV,
  // MC "Unknown MAC" and SNR type unknown; every other field keeps the caller's value.
  r.chip_id = kChipHVTK3A;
  r.family = kFamilyPensa;
  r.band = HPAV;
  r.MC = "Unknown MAC";
  r.SNRType = SNR_TYPE_UNKNOWN;
  // Counts bps_per_int elements across the whole document, to index the fixed array of 8.
  unsigned bpsPerIntCount = 0;

  // Children are visited in document order, and the type-specific branches test r.type as it
  // stands when an element is met; SaveMeasToFile writes <type> before any such element.
  for (const tinyxml2::XMLElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Value();
    // GetText is null for an empty element; the band, date, type and MC branches turn null into
    // MX, 0, refusal and "" respectively.
    const char* text = e->GetText();
    if (std::strcmp(name, "band") == 0) {
      r.band = text && std::strcmp(text, "HPAV") == 0 ? HPAV : MX;
    } else if (std::strcmp(name, "date") == 0) {
      seconds = text ? measfile::DateSeconds(text) : 0;
    } else if (std::strcmp(name, "type") == 0) {
      bool known = false;
      // The name must match one of the 16 readable types exactly.
      for (ChannelMeasureType t : kReadableTypes) {
        if (text && std::strcmp(text, ChannelMeasureTypeToName[t]) == 0) {
          r.type = t;
          known = true;
          break;
        }
      }
      // An unreadable type ends the reading with false and leaves error unchanged.
      if (!known) return false;
    } else if (std::strcmp(name, "MC") == 0) {
      r.MC = text ? text : "";
    } else if (std::strcmp(name, "chip_id") == 0) {
      // chip_id sets family as well; any text other than "HVTK7A" or "HVTK7B", or none, gives
      // HVTK3A and Pensa.
      if (text && std::strcmp(text, "HVTK7A") == 0) {
        r.chip_id = kChipHVTK7A;
        r.family = kFamilyVyra;
      } else if (text && std::strcmp(text, "HVTK7B") == 0) {
        r.chip_id = kChipHVTK7B;
        r.family = kFamilyVyra;
      } else {
        r.chip_id = kChipHVTK3A;
        r.family = kFamilyPensa;
      }
    } else if (std::strcmp(name, "path") == 0) {
      if (!ReadUnsigned(name, text, 0, r.path, error)) return false;
    } else if (std::strcmp(name, "interval") == 0) {
      if (!ReadUnsigned(name, text, 0, r.interval, error)) return false;
    } else if (std::strcmp(name, "valid_tmi") == 0) {
      if (!ReadUnsigned(name, text, 0, r.valid_tmi, error)) return false;
    } else if (std::strcmp(name, "bps") == 0) {
      if (!ReadUnsigned(name, text, 0, r.bps, error)) return false;
    } else if (std::strcmp(name, "max_freq") == 0) {
      if (!ReadDouble(name, text, r.max_freq, error)) return false;
    } else if (std::strcmp(name, "rx_gain") == 0) {
      long v = 0;
      // Parsed as signed, since a gain in dB can be negative, then narrowed to int32_t.
      if (!measfile::ParseSigned(text, 0, v)) return NumberError(name, error);
      r.rx_gain = static_cast<int32_t>(v);
    } else if (std::strcmp(name, "angle") == 0) {
      uint32_t v = 0;
      if (!ReadUnsigned(name, text, 10, v, error)) return false;
      // The number read is cast to the enum as it stands.
      r.angle = static_cast<tE_MeasPrecodingAngle>(v);
    } else if (std::strcmp(name, "SNRType") == 0) {
      uint32_t v = 0;
      if (!ReadUnsigned(name, text, 10, v, error)) return false;
      r.SNRType = static_cast<tE_MeasSNRType>(v);
    } else if (std::strcmp(name, "val") == 0) {
      tS_MeasSingleValue p;
      if (!ReadPoint(e, p, error)) return false;
      r.values.push_back(p);
    } else if (r.type == BLER_MEASURE) {
      bool series = false;
      for (const measfile::BlerSeries& s : measfile::kBlerSeries) {
        if (std::strcmp(name, s.name) == 0) {
          // Each series element appends one value to the member that kBlerSeries names for it.
          if (!ReadSeriesValue(e, s.name, r.BLERData.*s.member, error)) return false;
          series = true;
          break;
        }
      }
      if (series) continue;
      if (std::strcmp(name, "channel_info") == 0) {
        if (!ReadUnsigned(name, text, 10, r.BLERData.channel_info, error)) return false;
      } else if (std::strcmp(name, "bps_per_int") == 0) {
        // The value is carried in the x attribute, not in the element text.
        const char* x = e->Attribute("x");
        if (!x) {
          error = "Coordinate 'x' not found";
          return false;
        }
        unsigned long v = 0;
        if (!measfile::ParseUnsigned(x, 10, v)) {
          error = "Could not read 'bps_per_int x' value";
          return false;
        }
        ++bpsPerIntCount;
        // Slots 0 to 7 are filled in document order; with 10 entries, error ends as "Found 10
        // bps_per_int and expected 8", while the function still goes on.
        if (bpsPerIntCount <= 8) {
          r.BLERData.bps_per_int[bpsPerIntCount - 1] = static_cast<uint16_t>(v);
        } else {
          // Extra entries do not fit the record: say so and keep reading the rest.
          error = "Found " + std::to_string(bpsPerIntCount) + " bps_per_int and expected 8";
        }
      } else if (std::strcmp(name, "total_BLER") == 0) {
        if (!ReadDouble(name, text, r.BLERData.total_BLER, error)) return false;
      } else if (std::strcmp(name, "effective_bps") == 0) {
        if (!ReadUnsigned(name, text, 10, r.BLERData.effective_bps, error)) return false;
      }
    } else if (r.type == FLR_STATS_MEASURE) {
      if (std::strcmp(name, "totalRxSACK") == 0) {
        if (!ReadUnsigned(name, text, 10, r.totalRxSACK, error)) return false;
      } else if (std::strcmp(name, "totalLostSACK") == 0) {
        if (!ReadUnsigned(name, text, 10, r.totalLostSACK, error)) return false;
      } else if (std::strcmp(name, "totalSACKlostRatio") == 0) {
        if (!ReadDouble(name, text, r.totalSACKlostRatio, error)) return false;
      } else if (std::strcmp(name, "lostSOF") == 0) {
        if (!ReadSeriesValue(e, name, r.lostSOF, error)) return false;
      } else if (std::strcmp(name, "lostSACK") == 0) {
        if (!ReadSeriesValue(e, name, r.lostSACK, error)) return false;
      } else if (std::strcmp(name, "estimatedLostSACK") == 0) {
        if (!ReadSeriesValue(e, name, r.estimatedLostSACK, error)) return false;
      }
    } else if (r.type == AMAP_MEASURE) {
      if (std::strcmp(name, "nDisabledCarriers") == 0) {
        if (!ReadUnsigned(name, text, 10, r.nDisabledCarriers, error)) return false;
      } else if (std::strcmp(name, "AMAP") == 0) {
        tS_MeasSingleValue p;
        if (!ReadPoint(e, p, error)) return false;
        r.values.push_back(p);
      } else if (std::strcmp(name, "disabledCarriers") == 0) {
        tS_MeasSingleValue p;
        if (!ReadPoint(e, p, error)) return false;
        r.disabledCarriers.push_back(p);
      }
    }
    // Anything else (auth_node, the sniffer counters, another type's names) is skipped.
  }
  // Also reached when a bps_per_int overflow has written error, so a true result does not
  // guarantee that error is untouched.
  return true;
}

bool readXMLfile(std::string path, tS_MeasData& record, std::string& error) {
  std::string bytes;
  bool tooLarge = false;
  // tooLarge tells a file refused for its size apart from one that could not be read at all.
  if (!measfile::ReadFileBounded(path, measfile::kMaxMeasFileSize, bytes, tooLarge)) {
    error = tooLarge ? "File larger than 64 MiB: not a measurement file" : "Could not load XML file";
    return false;
  }
  // Refused before parsing: the parser would take minutes over such an element.
  if (!measfile::XmlAttributesWithin(bytes.data(), bytes.size(), measfile::kMaxXmlAttributes)) {
    error = "An element has more than 8 attributes: not a measurement file";
    return false;
  }
  // Entity processing (the first argument) turns &amp; and the other escapes written by EscapeText
  // back into characters; whitespace inside element text is kept as written.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  // Parsed with an explicit length, so the buffer needs no terminating null.
  if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
    error = "Could not load XML file";
    return false;
  }
  const tinyxml2::XMLElement* root = doc.FirstChildElement();
  // The root must be named exactly "meas"; a document saved under another root cannot be read
  // here.
  if (!root || std::strcmp(root->Value(), "meas") != 0) {
    error = "No meas label found";
    return false;
  }
  // The seconds taken from the date are discarded by this reader.
  long seconds = 0;
  return parseXMLnode(root, record, seconds, error);
}

}  // namespace chmon
