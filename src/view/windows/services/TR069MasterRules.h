// The rules of the "TR069 Master Configuration" window that need no window. Parameter 216
// (tr069_configuration, 16 bits) of K3 images names the K3 chip's LED pins that switch the TR-069
// chip's 3.3 V power (bits 0-3) and drive its reset (bits 4-7): 0 none, 1 to 6 "PIN76 (LED1)" to
// "PIN71 (LED6)". Bits 8-15 are not this window's and are kept as stored. Plain code: no wxWidgets.
#pragma once

#include <cstdint>

#include "ParamDescriptorAttributes.h"

namespace tr069_master_rules {

constexpr int kNoSelection = -1;
constexpr int kPinItems = 7;  // "NONE", "PIN76 (LED1)" ... "PIN71 (LED6)"

struct View {
  bool enabled = false;
  int power = kNoSelection;  // bits 0-3
  int reset = kNoSelection;  // bits 4-7
};
// Only a K3 image with a readable 216 enables the choices; a nibble above 6 shows no selection.
View Show(t_param_channel channel, bool readable, uint16_t stored);
// The value OK writes: the two choices in their nibbles, a choice without a selection keeping its
// nibble, bits 8-15 as stored. Equal to the stored value when nothing was changed.
uint16_t Compose(uint16_t stored, int power, int reset);

}  // namespace tr069_master_rules
