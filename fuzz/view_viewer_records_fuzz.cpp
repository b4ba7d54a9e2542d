// Reads records from arbitrary bytes through the channel-monitor core's CSV reader (as a sequence
// file, record after record) and XML reader (as a ".mea" document) and feeds them to the record logic
// of every viewer in viewer_record_feeders.h. The first byte picks menu choices.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "files/meas_csv_file.h"
#include "files/meas_xml_file.h"
#include "viewer_record_feeders.h"

namespace {

void ReadCsv(const uint8_t* data, size_t size, viewer_fuzz::Records& out) {
  if (size == 0) return;
  // Read in place: a stream opened for reading never writes to its buffer.
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!in) return;
  for (int i = 0; i < 64; ++i) {
    chmon::tS_MeasData record;  // a record of its own each time: the reader appends to lists
    long seconds = 0;
    bool end = false;
    std::string error;
    if (!chmon::readCSVFile(in, record, seconds, end, error)) break;
    out.push_back(std::move(record));
    if (end) break;
  }
  std::fclose(in);
}

void ReadXml(const uint8_t* data, size_t size, viewer_fuzz::Records& out) {
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return;
  const tinyxml2::XMLElement* root = doc.FirstChildElement();
  if (!root || std::string(root->Name()) != "meas") return;
  chmon::tS_MeasData record;
  long seconds = 0;
  std::string error;
  if (chmon::parseXMLnode(root, record, seconds, error)) out.push_back(std::move(record));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint8_t* choices = data;
  const size_t nChoices = 4;
  data += nChoices;
  size -= nChoices;
  viewer_fuzz::Records records;
  ReadCsv(data, size, records);
  ReadXml(data, size, records);
  double sum = 0;
  for (const auto& feeder : viewer_fuzz::kViewerFeeders) sum += feeder.feed(records, choices, nChoices);
  volatile double sink = sum;
  (void)sink;
  return 0;
}
