// The rules of the "Capabilities/Modes" window that need no window: the power back-off lists and mode
// byte, and when the chip of an adapter load forces SISO transmission. Plain code: no wxWidgets.
#pragma once

#include <cstdint>

#include "CustomParamContainer.h"

namespace caps_rules {

// The back-off limit lists hold "0", "2" ... "30": item i shows the number 2 * i.
constexpr int kPboItems = 16;
// The item of a stored back-off limit: the one whose number is the value halved; -1 when no item
// shows it (halved values that are odd or above 30).
int PboItemOf(uint8_t stored);
// What a save writes for a list: twice the number of the selected item; without a selection the stored
// value stays.
uint8_t PboValueOf(int item, uint8_t stored);

// Parameter 222: mode 1 ("Manual", index 0) or 2 ("Automatic", index 1) in bits 0-1, the EN50561-1
// 9.2 test in bit 7, bits 2-6 cleared.
uint8_t PboOpModeByte(int modeIndex, bool en50561Test);
// Bits 0-1 of 222 as a mode index: 0 for 1, 1 for 2, -1 for 0 and 3 (no button).
int PboModeIndexOf(uint8_t stored);

// The chip of an adapter load sends SISO only: chip type 9 or 10, or chip line 3. An image from a file
// carries no chip information and never forces SISO.
bool ChipForcesSiso(const CustomParamContainer& container);

}  // namespace caps_rules
