// ButtonsLedsTabsUtils: what several pages of the "Leds and Buttons" window share, on their control
// wrappers (the rules themselves are in LedButtonRules).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UIWrappers.h"

// The items of a list as the controls take them, to be set at once (wChoice::Set, wComboBox::Set).
std::vector<wxString> ListItems(const std::vector<std::string>& items);

// Rebuilds an LED selection list ("NONE", "LED1" to "LED3", "LED4" when offered) keeping the selected
// index; a selected "LED4" that is no longer offered becomes "NONE".
void updateLedChoices(const bool& withLed4, wChoice* choice);
// Parses an always-on toggling time typed into the box: false, both outputs untouched, when the text
// is no integer; otherwise `value` is the low 16 bits rounded down to a multiple of 100, `rounded`
// whether that changed it, and the result whether it is at most 42900.
bool GetAONTogglingBinaryValues(wComboBox* box, unsigned short& value, bool& rounded);
// Rebuilds the list of maximum press times from the selected minimum: the first keeps the selected
// index, the second selects the given one.
void SetTrigTimeMAXItems(wChoice* maxChoice, wChoice* minChoice);
void SetTrigTimeMAXItems(unsigned char selection, wChoice* maxChoice, wChoice* minChoice);
