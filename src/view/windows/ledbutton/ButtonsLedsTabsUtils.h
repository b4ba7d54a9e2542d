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
// is no integer or a number outside 0 to 42900; otherwise true, `value` the number rounded down to a
// multiple of 100 and `rounded` whether that changed it.
bool GetAONTogglingBinaryValues(wComboBox* box, unsigned short& value, bool& rounded);
// An always-on toggling box shows a stored time (9 bits of 100 ms: up to 51100) that may lie beyond
// what a user may type. While the box still shows the text the fill wrote (`filled`), the stored time
// stands: it is not checked, and the stored field (`storedField`, in 100 ms) is what the box gives.
bool TogglingAsFilled(const wComboBox* box, const wxString& filled);
// The 100 ms field a box gives: the stored one while it shows what the fill wrote, else the typed time
// rounded down; false, `field` untouched, when the typed time is refused.
bool TogglingField(wComboBox* box, const wxString& filled, uint32_t storedField, uint32_t& field);
// Rebuilds the list of maximum press times from the selected minimum: the first keeps the selected
// index, the second selects the given one.
void SetTrigTimeMAXItems(wChoice* maxChoice, wChoice* minChoice);
void SetTrigTimeMAXItems(unsigned char selection, wChoice* maxChoice, wChoice* minChoice);
