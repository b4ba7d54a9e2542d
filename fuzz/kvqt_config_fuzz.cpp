// Feeds arbitrary bytes to the reader of the production-test configuration file: decoding, line
// splitting and the header check must stay in bounds whatever the bytes, and a file that passes must
// give a last line that is one of its lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KvqtConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  wxString last;
  const kvqt::ReadResult result = kvqt::ParseConfigText(bytes, last);
  if (result == kvqt::ReadResult::Ok) {
    // The header line was there, so the file is not empty and its last line holds no line end.
    if (last.find('\n') != wxString::npos || last.find('\r') != wxString::npos) std::abort();
  } else if (!last.empty()) {
    std::abort();  // nothing is given back on failure
  }
  return 0;
}
