// Feeds arbitrary bytes to the CSV / sequence measurement-file reader, record after record, and
// writes back what it read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/meas_csv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> copy(data, data + size);
  copy.push_back('\0');  // fmemopen needs a non-empty buffer
  FILE* in = fmemopen(copy.data(), size ? size : 1, "r");
  if (!in) return 0;
  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&buffer, &length);
  for (int i = 0; i < 256; ++i) {
    chmon::tS_MeasData record;
    long seconds = 0;
    bool end = false;
    std::string error;
    if (!chmon::readCSVFile(in, record, seconds, end, error)) break;
    if (out) chmon::SaveMeasToCsvFile(out, record);
    if (end) break;
  }
  std::fclose(in);
  if (out) {
    std::fclose(out);
    std::free(buffer);
  }
  return 0;
}
