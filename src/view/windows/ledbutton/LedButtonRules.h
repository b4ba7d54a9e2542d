// Rules of the "Leds and Buttons" window and its pages that need no widget: the LED selection list,
// always-on toggling times typed by the user, the list of maximum button-press times, the steps and
// rounding of the blink-period fields, the pin straps of a K3 adapter, choice fields bound to
// register bits, and the lists and typed thresholds of the two PLC link quality pages. The wrappers in ButtonsLedsTabsUtils apply them to the controls.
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
  uint16_t value;  // rounded down to a multiple of 100 (0 when out of range)
  bool rounded;    // the typed value was no multiple of 100
  bool inRange;    // the typed number is 0 to 42900
};
// A base-10 integer (the whole text); nothing for any other text. A number below 0 or above 42900 is
// out of range as typed: it is never cut to the field's width.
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
// A period as saved: the whole text a base-10 integer, a multiple of 10 from 0 to 81910 (the field
// holds 13 bits of 10 ms); nothing for anything else, which is refused rather than cut to the field.
std::optional<uint32_t> PeriodValue(const std::string& text);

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

// --- PLC link quality pages

// The "PLC Link Quality" page's blink-period labels: the first (LED1 to LED3, with LED4 on K7 when the
// GPIO mapping links it) and the second (LED4 to LED6 on K3, LED5 and LED6 on K7).
std::string FirstBlinkPeriodTag(bool k7, bool led4Linked);
std::string SecondBlinkPeriodTag(bool k7);
// "0", "100", ... "25500": item i is i times 100 ms.
std::vector<std::string> NoConnectPeriodItems();

// The link-quality thresholds in Mbps: "0", "10", ... up to `maxMbps`, then "DISABLED" (index i is
// i x 10 Mbps). The 4-bit thresholds of led_qty_threshold end at 140 (index 15 is "DISABLED").
std::vector<std::string> QtyThresholdItems(unsigned maxMbps);
constexpr unsigned kQtyThreshold4BitMax = 140;
// The highest threshold the adapter takes for its HPAV version support (0 none, 1, 2): 140, 1000,
// 1800; 0 for any other value.
unsigned QtyThresholdMax(uint32_t hpavVersion);
// The K7 byte-wide threshold code of a box: 181 for "DISABLED", else the selected index (low 8 bits,
// so no selection gives 255).
constexpr uint8_t kQtyThresholdCodeDisabled = 181;
uint8_t QtyThresholdCode(int selection, const std::string& selectedText);

// K3 typed thresholds (led_new_qty_threshold1/2, one byte in Mbps per level).
// A stored byte as shown: its decimal text up to 140, "DISABLED" above.
std::string NewQtyThresholdText(uint8_t stored);
// A typed text as stored: 255 for "DISABLED" or a text that is no base-10 integer, else the number's
// low 8 bits.
uint8_t NewQtyThresholdByte(const std::string& text);
// While typing: true when the text is a base-10 integer above the maximum (a negative number counts
// as above), and so becomes "DISABLED".
bool QtyThresholdTextAboveMax(const std::string& text, unsigned maxMbps);
// The check before saving: a text that is neither empty nor anything but "DISABLED" or a base-10
// integer.
bool QtyThresholdTextValid(const std::string& text);

// A period list's base period: the text as an unsigned base-10 integer (digits only), nothing for
// "DISABLED" or any other text.
std::optional<unsigned long> PeriodBase(const std::string& text);
// The blink periods of a level: P, 2P, ... 31P in decimal, then "DISABLED" (index i is (i + 1) x P
// milliseconds, index 31 "DISABLED").
std::vector<std::string> MultiplePeriodItems(unsigned long base);
constexpr int kPeriodIndexDisabled = 31;
// Which global period a K3 level's activity list is built on: that of LED1 to LED3 or of LED4 to
// LED6, by the level's LED1 choice, or its LED2 choice when LED1 is "NONE"; none without an LED.
enum class ActivityPeriodSource { NONE, LEDS_1_TO_3, LEDS_4_TO_6 };
ActivityPeriodSource ActivityPeriodSourceOf(unsigned long led1, unsigned long led2);

}  // namespace ledbutton
