// The rules of the "Power Saving/Standby" window's pages that need no window: what each control shows
// for a stored value, which controls are enabled, and which value a page writes back for what its
// controls hold. Plain code: no wxWidgets. A choice's selection is its item index; -1 is no selection.
//
// Parameters (16-bit unless said): 85 standby on Ethernet link activity (bits 0-11 timeout in seconds,
// bit 12 GPIO active low, bits 13-14 GPIO pin, bit 15 enabled); 116 K3 idle enabled; 118 K3 time until
// idle; 227 standby control (bit 2 exit standby on wake-on-LAN, bit 4 external PHY input detection);
// 242 awake window (8 bits, index into the awake-window list); 243 power-save period (8 bits, 0-10 or
// 15 "not in power save"); 261 power-save policy (8 bits); 263 policy timeout (8 bits, tens of
// seconds); 265 bit 0 external PHY wake-up feedback mounted; 278 (32 bits) bits 8-10 standby wired to;
// 335 (32 bits) bits 0-1 energy-efficient Ethernet on ETH0 and ETH1; 353 and 354 overheat thresholds
// (8 bits, degrees Celsius); 355 (8 bits) overheat schedule: bits 0-3 period item, bits 4-7 awake item.
//
// A stored value for which a choice has no item shows no selection, and a choice without a selection
// writes back what is stored; a text that does not parse, or whose number does not fit its field,
// leaves its field as stored (except the K7 timeout, which refuses the save).
#pragma once

#include <cstdint>
#include <string>

namespace power_saving_rules {

constexpr int kNoSelection = -1;
// Items of the lists.
constexpr int kAwakeItems = 15;         // "1.5 msec" ... "64 Beacon Periods"
constexpr int kPeriodItems = 12;        // "1 Beacon Period" ... "1024 Beacon Periods", "Station is not in Power Save"
constexpr int kNotInPowerSaveItem = 11;  // the last period item
constexpr uint8_t kNotInPowerSave = 15;  // how parameter 243 stores that item
constexpr int kPolicyAutomatic = 2;      // "Disabled", "Forced to Schedule", "Automatic"
constexpr int kWiredToItems = 5;         // "Disabled", "Phy Output Led1" ... "Phy Output Led4"

// A whole decimal number: an optional sign and at least one digit, nothing else (no blanks); false
// when the text is anything else or the number does not fit a long.
bool ParseDecimal(const std::string& text, long& value);
std::string Decimal(long value);

// Standby on Ethernet link activity (parameter 85) with the "GPIO pin" rows, which apply when the
// image has no parameter 227.
struct StandbyView {
  int mode = 0;               // bit 15
  std::string timeout;        // bits 0-11
  bool timeoutEnabled = false;
  bool gpioApplies = false;
  int pin = kNoSelection;     // bits 13-14 (GPIO rows only)
  bool pinEnabled = false;
  int output = kNoSelection;  // bit 12 (GPIO rows only)
  bool outputEnabled = false;
};
StandbyView ShowStandby(uint16_t stored, bool has227);
// The value written back: bit 15 from "Mode", bits 0-11 from "Timeout" (kept as stored when the text
// does not parse or is not 0 to 4095), bits 12-14 from "Output" and "Pin" when the GPIO rows apply and
// as stored otherwise. Each selection of -1 keeps its stored bits.
uint16_t StandbyValue(uint16_t stored, bool has227, int mode, const std::string& timeout, int pin, int output);
// "Mode" changed: "Timeout" is enabled while the mode is "Enabled", and a "0" then becomes "60".
bool StandbyTimeoutEnabled(int mode);
std::string StandbyTimeoutOnModeChange(int mode, const std::string& timeout);
// "Output" is enabled while both "Mode" and "Pin" select something other than their first item.
bool StandbyOutputEnabled(int mode, int pin);

// K3 idle (116, 118); K7 images always write idle enabled with 60.
struct K3IdleView {
  bool enabled = false;
  int mode = kNoSelection;
  std::string timing;
};
K3IdleView ShowK3Idle(bool notK7, uint16_t stored116, uint16_t stored118);
struct K3IdleValues {
  uint16_t idle;     // 116
  uint16_t backoff;  // 118
};
// "Timing" that does not parse or is not 0 to 65535 keeps 118 as stored.
K3IdleValues K3IdleSave(bool notK7, uint16_t stored116, uint16_t stored118, int mode, const std::string& timing);

// K7 page: exit standby on wake-on-LAN (bit 2 of 227). A board with external memory keeps the bit.
struct ChoiceView {
  bool enabled = false;
  int selection = kNoSelection;
};
ChoiceView ShowExitStandby(bool extMemBoard, bool has227, uint16_t stored227);
uint16_t ExitStandbyValue(uint16_t current227, int selection);

// K7 page: power-save schedule (242, 243), both choices in use only when the image has both.
struct ScheduleView {
  bool awakeEnabled = false;
  int awake = kNoSelection;
  bool periodEnabled = false;
  int period = kNoSelection;
};
ScheduleView ShowSchedule(bool has242, bool has243, uint8_t stored242, uint8_t stored243);
// The awake-window choice is in use unless the period says the station is not in power save.
bool AwakeEnabledForPeriod(int period);
struct ScheduleValues {
  uint8_t awake;   // 242
  uint8_t period;  // 243
};
ScheduleValues ScheduleSave(uint8_t stored242, uint8_t stored243, int awake, int period);

// K7 page: power-save policy and its timeout (261, 263).
struct PolicyView {
  bool enabled = false;
  int policy = kNoSelection;
  bool timeoutEnabled = false;
  std::string timeout;  // seconds: 263 times ten
};
PolicyView ShowPolicy(bool has261, bool has263, uint8_t stored261, uint8_t stored263);
bool PolicyTimeoutEnabled(int policy);
bool IsMultipleOf10(long value);
enum class TimeoutVerdict {
  kAccepted,
  kNotANumber,     // refuses the save without a message
  kOutOfRange,     // below 0 or above 2550 seconds: refused like a text that does not parse
  kNotMultipleOf10 // refuses the save with "Timeout must be a multiple of 10 secs"
};
struct PolicyValues {
  uint8_t policy;   // 261
  TimeoutVerdict verdict;
  uint8_t timeout;  // 263, meaningful only when accepted
};
PolicyValues PolicySave(uint8_t stored261, int policy, const std::string& timeoutSeconds);

// K7 page: external PHY (265 bit 0, 227 bit 4, 278 bits 8-10).
struct ExtPhyView {
  bool mountedEnabled = false;
  bool mounted = false;
  bool detectionEnabled = false;
  int detection = kNoSelection;
  bool wiredEnabled = false;
  int wired = kNoSelection;
};
ExtPhyView ShowExtPhy(bool has265, uint16_t stored265, uint16_t stored227, bool has278, uint32_t stored278);
uint16_t MountedValue(uint16_t current265, bool mounted);
uint16_t DetectionValue(uint16_t current227, int detection);
uint32_t WiredToValue(uint32_t current278, int wired);

// K7 page: energy-efficient Ethernet (335 bits 0 and 1).
struct EeeView {
  bool enabled = false;
  bool eth0 = false;
  bool eth1 = false;
};
EeeView ShowEee(bool has335, uint32_t stored335);
uint32_t EeeValue(uint32_t current335, bool eth0, bool eth1);

// Overheat page: thresholds (353, 354) and the schedule while overheated (355).
struct OverheatView {
  bool thresholdsEnabled = false;
  std::string up, down;
  bool scheduleShown = false;
  int awake = kNoSelection;   // bits 4-7
  int period = kNoSelection;  // bits 0-3
};
OverheatView ShowOverheat(bool has353, bool has354, bool has355, uint8_t stored353, uint8_t stored354,
                          uint8_t stored355);
// A threshold text: true with the value when it is a whole number 0 to 255.
bool ThresholdValue(const std::string& text, uint8_t& value);
uint8_t OverheatScheduleValue(uint8_t stored355, int awake, int period);

}  // namespace power_saving_rules
