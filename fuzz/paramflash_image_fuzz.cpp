// Fuzz target over parameter-image loading: the first byte picks the image kind (0 to 7, or a kind
// without an image), the rest is the image. Every accessor runs: the check, the revision, a read of
// every parameter, a write, an explicit seal and the copies of the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ParamFlash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const t_flash_type kind = static_cast<t_flash_type>(data[0] % 9 == 8 ? 14 : data[0] % 9);
  ParamFlash image(kind, data + 1, static_cast<uint32_t>(size - 1));
  const bool passed = image.integrityCheck();
  (void)image.check();
  (void)image.getSvnRev();
  (void)image.lastError();
  size_t items = 0;
  for (int p = 0; p <= 372; ++p) items += image.readParameterValue(static_cast<t_param>(p)).size();
  const std::vector<uint8_t> before = image.getParamConfigBinary().data;
  // A value write either refuses and leaves every byte as it was, or the image passed its check
  // beforehand and passes it afterwards.
  const bool wrote = image.writeParameterValue(watchdog1_timer, std::vector<uint32_t>(64, 0x5A));
  if (!passed && image.getParamConfigBinary().data != before) std::abort();
  if (wrote && !image.integrityCheck()) std::abort();
  (void)image.updateHeader();
  unsigned char* buffer = nullptr;
  unsigned int length = 0;
  if (image.save(buffer, length)) delete[] buffer;
  return items > 0 ? 0 : 0;
}
