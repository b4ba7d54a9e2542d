// The XML form of a measurement record (".mea" files, root element "meas"): written line by line as
// formatted text, read through the tinyxml2 document model.
#pragma once

#include <cstdio>
#include <string>

#include <tinyxml2.h>

#include "meas_data.h"

namespace chmon {

// Writes one record as an XML document under the root element `root` to an open file and flushes
// it. Numbers are written in the C locale; texts are escaped. Returns false when the file refused
// a write (the caller may ignore it; nothing else reports the failure).
bool SaveMeasToFile(FILE* file, const tS_MeasData& record, const char* root);

// Reads the record of the document at `path` into `record`. False with `error` set to "Could not
// load XML file" when the document does not load, "No meas label found" when its first element is
// not "meas", or with the error of parseXMLnode.
bool readXMLfile(std::string path, tS_MeasData& record, std::string& error);

// Fills `record` from the children of `element` and `seconds` (of the day) from its date; false on
// the first error. Sequences are appended to; fields a document does not carry keep their value.
bool parseXMLnode(const tinyxml2::XMLElement* element, tS_MeasData& record, long& seconds,
                  std::string& error);

}  // namespace chmon
