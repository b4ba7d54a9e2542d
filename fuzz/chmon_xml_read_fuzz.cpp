// Feeds arbitrary documents to the XML measurement-file reader and writes back what it read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/meas_file_common.h"
#include "files/meas_xml_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the reader: an element beyond the attribute cap is refused before it reaches the parser.
  if (!chmon::measfile::XmlAttributesWithin(reinterpret_cast<const char*>(data), size,
                                             chmon::measfile::kMaxXmlAttributes))
    return 0;
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
  const tinyxml2::XMLElement* root = doc.FirstChildElement();
  if (!root) return 0;
  chmon::tS_MeasData record;
  long seconds = 0;
  std::string error;
  bool ok = chmon::parseXMLnode(root, record, seconds, error);
  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&buffer, &length);
  if (out) {
    chmon::SaveMeasToFile(out, record, ok ? "meas" : root->Value());
    std::fclose(out);
    // What was written must load again as XML.
    tinyxml2::XMLDocument again;
    if (again.Parse(buffer, length) != tinyxml2::XML_SUCCESS && ok) std::abort();
    std::free(buffer);
  }
  return 0;
}
