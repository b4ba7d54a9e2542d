// Feeds arbitrary bytes, as a sequence file, to the remote-MAC scan of "View Meas MAC Filter", once
// for a sniffer viewer and once for any other, and reads every text it lists.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "MeasMacScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (chmon::ChannelMeasureType type : {chmon::SNR_MEASURE, chmon::SNIFFER_MEASURE}) {
    std::istringstream in(text);
    auto macs = vyra_view::ScanRemoteMACs(in, type);
    if (macs.size() > vyra_view::kMacScanTextsMax) __builtin_trap();
    for (size_t i = 0; i < macs.size(); ++i) {
      if (macs[i].size() > 2 * vyra_view::kMacScanLineMax) __builtin_trap();
      // Listed once each.
      for (size_t j = 0; j < i; ++j)
        if (macs[j] == macs[i]) __builtin_trap();
      total += macs[i].size();
    }
  }
  return total == SIZE_MAX;
}
