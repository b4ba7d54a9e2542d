// Parameter-image encryption is not implemented: nothing is changed and false is reported.
#include "encryp_utils.h"

namespace encryp_utils {

bool EncryptParamconfig(uint8_t*, uint16_t) { return false; }
bool DecryptParamconfig(uint8_t*, uint16_t) { return false; }
void updateHeader(uint8_t*) {}

}  // namespace encryp_utils
