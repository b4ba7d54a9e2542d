// Rules of the "Leds and Buttons" window and its pages that need no widget: the LED selection list,
// always-on toggling times typed by the user, the list of maximum button-press times, the steps and
// rounding of the blink-period fields, the pin straps of a K3 adapter, and choice fields bound to
// register bits. The wrappers in ButtonsLedsTabsUtils apply them to the controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ledbutton {

// --- LED selection list

// "NONE", "LED1", "LED2", "LED3", and "LED4" when offered.
std::vector<std::string> LedChoiceItems(bool withLed4);
// The index to select after the list was rebuilt, from the index and text selected before: "LED4"
// falls back to "NONE" when LED4 is no longer offered; an index past the new list selects nothing (-1).
int LedChoiceIndexAfterRebuild(int oldIndex, const std::string& oldText, bool withLed4);

// --- Always-on toggling time (milliseconds, steps of 100, at most 42900)

struct TogglingTime {
  uint16_t value;  // rounded down to a multiple of 100
  bool rounded;    // the typed value was no multiple of 100
  bool inRange;    // the value is at most 42900
};
// A base-10 integer (the whole text) reduced to its low 16 bits; nothing for any other text.
std::optional<TogglingTime> ParseTogglingTime(const std::string& text);
constexpr uint16_t kMaxTogglingTime = 42900;

// --- Maximum press times of a button event

// "None", then the minimum plus 1 to 7 seconds, each as the integer part of the sum, a point and the
// minimum's digits after its point ("0.4" gives 1.4 to 7.4). A minimum whose part before the point is
// no number (such as "None") gives only "None".
std::vector<std::string> TrigTimeMaxItems(const std::string& minimumText);

// --- The blink-period fields of the General page (milliseconds, multiples of 10 up to 81910)

constexpr uint32_t kMaxPeriod = 81910;
// Up arrow: the value (leading number of the text, 0 without one) cut to a multiple of 10, plus 10,
// at most 81910.
std::string IncrPeriodText(const std::string& text);
// Down arrow: unchanged at 0 (or without a number); otherwise up to the next multiple of 10, minus 10.
// Nothing when the text stays as it is.
std::optional<std::string> DecrPeriodText(const std::string& text);
// Leaving the field: the last digit 1 to 5 rounds down, 6 to 9 up to a multiple of 10. Nothing when
// the text is empty or stays as it is.
std::optional<std::string> RoundPeriodText(const std::string& text);

// --- Pin straps of a K3 adapter

// The strap bit of input pins 1 to 6 in the strap byte: 0x20 for pin 1 down to 0x01 for pin 6; 0
// when clear.
uint8_t StrapBit(uint8_t strapByte, uint8_t pin);
// The "Button Press =" index (0 active low, 1 active high) a button on `pin` must show, from the
// strap byte and the button's active level (0 or 1) in button_control. Nothing for pin 0 and for pins
// above 6, which have no strap bit: their choice is left alone.
std::optional<int> StrapActiveIndex(uint8_t strapByte, uint8_t pin, uint8_t activeLevel);

// --- A register field shown as the index of a choice

struct ChoiceField {
  uint8_t shift;  // lowest bit of the field
  uint8_t width;  // bits
};
uint32_t FieldValue(uint32_t reg, ChoiceField field);
uint32_t WithField(uint32_t reg, ChoiceField field, uint32_t value);
// The item that shows the field's stored value, or -1 when the list has no such item.
int ChoiceIndexOf(uint32_t reg, ChoiceField field, unsigned itemCount);
// Collecting: the selected item's index goes into the field; without a selection the field keeps the
// value stored in the image (the page could not show it).
uint32_t CollectChoiceField(uint32_t running, ChoiceField field, int selection, uint32_t storedReg);

}  // namespace ledbutton
