// File-menu rules of the measurement viewers.
#include "ViewerFileRules.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ParamFlash.h"

#include "files/meas_csv_file.h"
#include "files/meas_xml_file.h"

namespace vyra_view {

const char* const kStatusListening = "Listening..";
const char* const kStatusOnHold = "On hold..";
const char* const kStatusScanning = "Scanning file...";
const char* const kSaveWildcard = "cvs files (*.csv)|*.csv|Meas files (*.mea)|*.mea";
const char* const kSaveCsvWildcard = "cvs files (*.csv)|*.csv";
const char* const kLoadWildcard =
    "cvs files (*.csv)|*.csv|Meas files (*.mea)|*.mea|Meas sequence files (*.seq)|*.seq";

namespace {
// Deleter for the unique_ptr in LoadSingleRecord: a failed fopen leaves a null pointer, and the
// check keeps it from reaching fclose.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
}  // namespace

std::string ScreenshotFileName(const std::string& folder, chmon::ChannelMeasureType type, const std::tm& when) {
  char stamp[64];
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted before printing; "%.2d" pads
  // to two digits, so a tm_mon of 0 with tm_mday 5 prints "0105".
  std::snprintf(stamp, sizeof stamp, "%.4d%.2d%.2d_%.2d%.2d%.2d", when.tm_year + 1900, when.tm_mon + 1,
                when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string name = "screenshot_" + chmon::ChannelMeasureTypeName(type) + "_" + stamp + ".jpg";
  if (folder.empty()) return name;
  // An empty folder gives the bare name. A folder that already ends in '/' gets no second slash,
  // so "shots/" and "shots" give the same path.
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsRecordSavable(const chmon::tS_MeasData& record) {
  // A record with points is savable whatever its type; the type list only matters for records
  // whose data lies outside values.
  if (!record.values.empty()) return true;
  switch (record.type) {
    case chmon::BLER_MEASURE:
    case chmon::OVERVIEW_MEASURE:
    case chmon::SNIFFER_MEASURE:
    case chmon::FLR_STATS_MEASURE:
      return true;
    default:
      return false;
  }
}

bool RecordFileBytes(int filterIndex, const chmon::tS_MeasData& record, std::vector<uint8_t>& bytes) {
  bytes.clear();
  char* buffer = nullptr;
  size_t size = 0;
  // POSIX open_memstream writes into a heap buffer that grows as needed. buffer and size are only
  // settled after the stream is flushed or closed, which is why the close comes before they are
  // read.
  FILE* memory = ::open_memstream(&buffer, &size);
  if (!memory) return false;
  // Any index other than kFilterCsv (mea, and also seq) gets the XML form under the root name
  // "meas".
  bool ok = filterIndex == kFilterCsv ? chmon::SaveMeasToCsvFile(memory, record)
                                      : chmon::SaveMeasToFile(memory, record, "meas");
  // Closing flushes the last bytes into buffer; a failed close fails the whole result even when
  // the writer succeeded.
  if (std::fclose(memory) != 0) ok = false;
  if (ok && buffer) bytes.assign(buffer, buffer + size);
  // The caller owns the buffer open_memstream allocated, so it is freed on every path after the
  // close, failed or not.
  std::free(buffer);
  // A writer that reports success but writes no bytes still gives false, which SaveRecordToPath
  // reports as "Nothing to write".
  return ok && !bytes.empty();
}

bool SaveRecordToPath(const std::string& path, int filterIndex, const chmon::tS_MeasData& record,
                      std::string& error) {
  std::vector<uint8_t> bytes;
  if (!RecordFileBytes(filterIndex, record, bytes)) {
    error = "Nothing to write";
    return false;
  }
  // Written beside the chosen file and renamed over it once whole: on a full disk or in a folder that
  // refuses the file, the user's old file stays as it was.
  std::string why;
  if (!ParamFlashWriteFile(path, bytes, &why)) {
    error = "Could not write file (" + why + ")";
    return false;
  }
  return true;
}

chmon::tS_MeasData LoadStartRecord() {
  chmon::tS_MeasData r;
  r.band = chmon::HPAV;
  r.family = chmon::kFamilyVyra;
  r.chip_id = chmon::kChipHVTK7A;
  r.interval = 0;
  r.path = 0;
  r.rx_gain = 0;
  r.bps = 0;
  r.valid_tmi = 0;
  r.angle = chmon::THETA;
  return r;
}

bool LoadSingleRecord(const std::string& path, int filterIndex, chmon::tS_MeasData& record, std::string& error) {
  if (filterIndex == kFilterCsv) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "r"));
    // The reader also returns the record's time and an end-of-file flag; a single-record load
    // ignores both and keeps only the first record.
    long seconds = 0;
    bool end = false;
    // A null file gives the reader's own "Could not open file".
    if (!chmon::readCSVFile(file.get(), record, seconds, end, error)) return false;
    SetFlagsOfFileRecord(record);
    return true;
  }
  if (filterIndex == kFilterMea) {
    if (!chmon::readXMLfile(path, record, error)) return false;
    SetFlagsOfFileRecord(record);
    return true;
  }
  // kFilterSeq also ends here: a sequence file is never read as a single record by this function.
  error = "Unknown file kind";
  return false;
}

void SetFlagsOfFileRecord(chmon::tS_MeasData& record) {
  // Only a BLER record is changed: exactly 6 averages sets is60Hz to 1, and any other count (8, or
  // a damaged list) sets it to 0.
  if (record.type == chmon::BLER_MEASURE) record.is60Hz = record.BLERData.BLERAverage.size() == 6 ? 1 : 0;
}

// true gives "On hold..", false gives "Listening..".
const char* HoldStatusText(bool hold) { return hold ? kStatusOnHold : kStatusListening; }

}  // namespace vyra_view
