// The rules of a viewer's File menu that need no window: screenshot names, which records "Save as"
// writes and how, what "Load file" reads, and the hold state's status texts.
#pragma once

#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

#include "meas_data.h"

namespace vyra_view {

// Status texts of a viewer.
extern const char* const kStatusListening;  // "Listening.."
extern const char* const kStatusOnHold;     // "On hold.."
extern const char* const kStatusScanning;   // "Scanning file..."

// The name of the screenshot of a viewer of `type` taken at local time `when`, in `folder`:
// "screenshot_<type name>_<YYYYMMDD_hhmmss>.jpg".
std::string ScreenshotFileName(const std::string& folder, chmon::ChannelMeasureType type, const std::tm& when);

// "Save as" writes a record with points; of the records without points only those that carry other
// data (BLER, overview, sniffer and FLR records).
bool IsRecordSavable(const chmon::tS_MeasData& record);

// File dialog filters and their indexes.
extern const char* const kSaveWildcard;  // csv, mea
// csv only: for records whose data the XML form does not hold (the channel overview).
extern const char* const kSaveCsvWildcard;
extern const char* const kLoadWildcard;  // csv, mea, seq
enum FileFilterIndex { kFilterCsv = 0, kFilterMea = 1, kFilterSeq = 2 };

// The bytes of the record's file: a CSV record for filter 0, else an XML document under "meas".
// False when the record has none (a type the forms do not know).
bool RecordFileBytes(int filterIndex, const chmon::tS_MeasData& record, std::vector<uint8_t>& bytes);

// Writes the record to `path`, replacing the file, in the form of RecordFileBytes. The file is written
// beside the target and renamed over it only once whole, so a failure leaves the old file as it was and
// no temporary file behind. False with `error` set (the system's reason in brackets) otherwise.
bool SaveRecordToPath(const std::string& path, int filterIndex, const chmon::tS_MeasData& record,
                      std::string& error);

// The record "Load file" starts from before a reader fills it: HPAV, a Vyra record of an HVTK7A chip,
// interval and path 0, no gain, bits per symbol, valid TMI or angle.
chmon::tS_MeasData LoadStartRecord();

// Reads the first record of a ".csv" file (filter 0) or the record of a ".mea" file (filter 1) into
// `record` (which starts from LoadStartRecord()), with SetFlagsOfFileRecord applied. False with the
// reader's error text otherwise.
bool LoadSingleRecord(const std::string& path, int filterIndex, chmon::tS_MeasData& record, std::string& error);

// A record read back from a measurement file, as "Load file" and the playback hand it on: the files
// keep no 60 Hz flag, so a BLER record takes it from its number of averages (6 intervals on 60 Hz
// mains, 8 on 50 Hz). Records of other types are left as read.
void SetFlagsOfFileRecord(chmon::tS_MeasData& record);

// The status text after "Hold/Release" turned the hold to `hold`.
const char* HoldStatusText(bool hold);

}  // namespace vyra_view
