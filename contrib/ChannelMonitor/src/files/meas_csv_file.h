// The line form of a measurement record: one "key;value" line per field. A ".csv" file holds one
// record, a ".seq" file (the recording of every accepted measurement) many, one after another.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "meas_data.h"

namespace chmon {

// Appends the record's lines at the file's current position and flushes. A record whose type is
// not 0 to 22 writes nothing. Numbers are written in the C locale; a line never exceeds 63
// characters and always ends with its line end. Returns false when nothing was written or the file
// refused a write.
bool SaveMeasToCsvFile(FILE* file, const tS_MeasData& record);
// The same with the "date;" line's text given (as measfile::DateText() makes it), for a record written
// some time after it was received: a recording dates each record when it arrived.
bool SaveMeasToCsvFile(FILE* file, const tS_MeasData& record, const std::string& date);

// The line a recording writes where records it received are missing (its writer fell behind beyond
// its bound): "missing_records;<count>", between two records (or after the last). Readers skip it,
// also before a file's first record.
extern const char* const kMissingRecordsKey;  // "missing_records;"
bool SaveMissingRecordsToCsvFile(FILE* file, uint64_t count);
bool IsMissingRecordsLine(const std::string& line);

// Reads the record that starts at the file's current position. True when a record was read: the
// file is then positioned at the start of the next record's "type;" line and `end` tells whether
// the file has ended. False with `error` set otherwise. Missing-records lines before the record are
// passed over. CR LF line ends are accepted. A line longer
// than 63 characters, a NUL byte or a record beyond 64 MiB is refused as not of this form, so a
// hostile file is never streamed whole.
bool readCSVFile(FILE* file, tS_MeasData& record, long& seconds, bool& end, std::string& error);

// Applies one line to the record; false with `error` set when the line's value cannot be read.
// `bpsPerIntCount` counts the "bps_per_int;" lines of the record so far (start it at 0).
bool processCsvFileLine(const std::string& line, long& seconds, tS_MeasData& record, std::string& error,
                        unsigned& bpsPerIntCount);

}  // namespace chmon
