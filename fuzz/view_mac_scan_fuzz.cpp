// Feeds arbitrary bytes, as a sequence file, to the remote-MAC scan of "View Meas MAC Filter", once
// for a sniffer viewer and once for any other, and reads every text it lists. The scan reads in blocks:
// at block sizes that split the text everywhere it must list what a reader of one character at a time
// lists.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "../tests/support/chmon/mac_scan_reference.h"
#include "MeasMacScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (chmon::ChannelMeasureType type : {chmon::SNR_MEASURE, chmon::SNIFFER_MEASURE}) {
    const auto reference =
        mac_scan_reference::Scan(text, type, vyra_view::kMacScanLineMax, vyra_view::kMacScanTextsMax);
    for (size_t block : {size_t{1}, size_t{3}, size_t{64}, size_t{65536}}) {
      std::istringstream in(text);
      uint64_t read = 0;
      auto macs = vyra_view::ScanRemoteMACs(in, type, [&read](uint64_t n) { read = n; }, block);
      if (macs != reference) __builtin_trap();
      if (macs.size() > vyra_view::kMacScanTextsMax) __builtin_trap();
      if (read > size) __builtin_trap();
      for (size_t i = 0; i < macs.size(); ++i) {
        if (macs[i].size() > 2 * vyra_view::kMacScanLineMax) __builtin_trap();
        // Listed once each.
        for (size_t j = 0; j < i; ++j)
          if (macs[j] == macs[i]) __builtin_trap();
        total += macs[i].size();
      }
    }
  }
  return total == SIZE_MAX;
}
