// Parameter-image encryption entry points. Images are read, written and built unencrypted: these
// functions change nothing and report that nothing was encrypted or decrypted.
#pragma once

#include <cstdint>

namespace encryp_utils {

// Change nothing; false.
bool EncryptParamconfig(uint8_t* data, uint16_t length);
bool DecryptParamconfig(uint8_t* data, uint16_t length);
// Does nothing.
void updateHeader(uint8_t* data);

}  // namespace encryp_utils
