// Feeds arbitrary answers to the upgrade confirm parser: the first byte picks the answer's type
// (upgrade confirm, error confirm, another type) and whether it arrived at all; the rest is the
// payload. Every field of the result is read and the text released.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "n3/apfw_upgrade.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1500) return 0;
  static const uint16_t kTypes[] = {0xA051, 0xA069, 0xA059, 0xA050};
  const uint8_t selector = data[0];
  std::vector<uint8_t> raw = {0x89, 0x12};
  raw.insert(raw.end(), data + 1, data + size);
  TRxPacket rx(raw.data(), static_cast<uint16_t>(raw.size()), nullptr);
  rx.MMTYPE(kTypes[selector & 3]);
  tS_APFW_UPGRADE_Result result;
  Parse_APFW_UPGRADE_CNF((selector & 4) == 0, rx, &result);
  volatile uint32_t sink = result.status + result.cnf.byte0 + result.cnf.code + result.cnf.value +
                           result.error_cnf.byte0 + result.error_cnf.byte1 + result.error_cnf.code;
  if (result.cnf.text) sink = sink + static_cast<uint32_t>(std::strlen(result.cnf.text));
  (void)sink;
  Free_APFW_UPGRADE_CNF(&result.cnf);
  return 0;
}
