// The TR-069 master configuration window's rules: parameter 216 to the two pin choices and back.
#include "TR069MasterRules.h"

namespace tr069_master_rules {

namespace {
// Nibbles 0-6 are list items; 7-15 have no item and show no selection.
int ItemOf(unsigned nibble) { return nibble < static_cast<unsigned>(kPinItems) ? static_cast<int>(nibble) : kNoSelection; }
// A selection is masked to its 4 bits; no selection keeps the stored nibble.
unsigned Chosen(int selection, unsigned stored) { return selection >= 0 ? static_cast<unsigned>(selection) & 0x0F : stored; }
}  // namespace

View Show(t_param_channel channel, bool readable, uint16_t stored) {
  View view;
  if (channel != PARAM_CHANNEL_K3 || !readable) return view;
  view.enabled = true;
  view.power = ItemOf(stored & 0x0Fu);
  // For example, stored 0x0025 gives power item 5 and reset item 2.
  view.reset = ItemOf((stored & 0xF0u) >> 4);
  return view;
}

uint16_t Compose(uint16_t stored, int power, int reset) {
  const unsigned low = Chosen(power, stored & 0x0Fu);
  const unsigned high = Chosen(reset, (stored & 0xF0u) >> 4);
  // For example, Compose(0xAB25, 3, -1) keeps reset nibble 2 and bits 8-15, giving 0xAB23.
  return static_cast<uint16_t>((stored & 0xFF00u) | (high << 4) | low);
}

}  // namespace tr069_master_rules
