// Field positions of the button trigger times, one small table per parameter.
#include "ButtonTrigTimeSet.h"

#include <cstdio>

namespace {

// Where one event's fields lie: the minimum time (4 or 6 bits) and the press period (3 bits).
struct EventFields {
  button_event_t event;
  // The lowest bit of the minimum-time field.
  uint8_t minPosition;
  // Either 4 or 6; SetMinimumTime uses Set6Bit only for 6, and any other width goes through
  // Set4Bit.
  uint8_t minWidth;
  // The lowest bit of the 3-bit press-period field, which lies just above its minimum time.
  uint8_t periodPosition;
};

// Each parameter: the event in the low bits first, then the one above it.
const EventFields kSC[2] = {{BTN_EVENT_SC_START, 0, 4, 4}, {BTN_EVENT_SC_STOP, 7, 4, 11}};
// Factory reset has a 6-bit minimum time in bits 7-12, which pushes its period up to bits 13-15,
// while the other two tables use bits 11-13.
const EventFields kGenKeyFR[2] = {{BTN_EVENT_GEN_ENCRYP_KEY, 0, 4, 4}, {BTN_EVENT_FACTORY_RESET, 7, 6, 13}};
const EventFields kStdby[2] = {{BTN_EVENT_ENTER_STANDBY, 0, 4, 4}, {BTN_EVENT_EXIT_STANDBY, 7, 4, 11}};
// Every period field is 3 bits wide, so a period reads as 0 to 7.
constexpr uint8_t kPeriodWidth = 3;

// A linear search of the two rows; it returns null when the event belongs to another parameter,
// and each caller turns that into a read of 0 or no write.
const EventFields* Find(const EventFields (&table)[2], button_event_t event) {
  for (const EventFields& f : table)
    if (f.event == event) return &f;
  return nullptr;
}

// Shifts, then masks the low width bits; for example, 0x0A53 at position 4 with width 3 gives 0xA5
// & 7 = 5.
uint8_t Field(uint16_t value, uint8_t position, uint8_t width) {
  return static_cast<uint8_t>((value >> position) & ((1u << width) - 1));
}

// An event of another parameter gives 0, the same as a field that holds 0, so a caller cannot tell
// the two apart.
uint8_t MinimumTime(const IParamWrapperU16& w, const EventFields (&table)[2], button_event_t event) {
  const EventFields* f = Find(table, event);
  return f ? Field(w.getParam(), f->minPosition, f->minWidth) : 0;
}

// An event of another parameter leaves the word unchanged.
void SetMinimumTime(IParamWrapperU16& w, const EventFields (&table)[2], button_event_t event, uint8_t time) {
  const EventFields* f = Find(table, event);
  if (!f) return;
  // Only the factory-reset row has width 6, so it is the only one that goes through Set6Bit.
  if (f->minWidth == 6)
    w.Set6Bit(f->minPosition, time);
  else
    w.Set4Bit(f->minPosition, time);
}

uint8_t Period(const IParamWrapperU16& w, const EventFields (&table)[2], button_event_t event) {
  const EventFields* f = Find(table, event);
  return f ? Field(w.getParam(), f->periodPosition, kPeriodWidth) : 0;
}

void SetPeriod(IParamWrapperU16& w, const EventFields (&table)[2], button_event_t event, uint8_t period) {
  const EventFields* f = Find(table, event);
  if (f) w.Set3Bit(f->periodPosition, period);
}

// The four fields from bit 0 upwards under the given names.
std::string Summary(const IParamWrapperU16& w, const EventFields (&table)[2], const char* const (&lines)[4]) {
  // Reads the four fields straight from the two rows, without Find, so the order is the low
  // event's time and period, then the high event's.
  const unsigned values[4] = {
      Field(w.getParam(), table[0].minPosition, table[0].minWidth),
      Field(w.getParam(), table[0].periodPosition, kPeriodWidth),
      Field(w.getParam(), table[1].minPosition, table[1].minWidth),
      Field(w.getParam(), table[1].periodPosition, kPeriodWidth),
  };
  std::string s;
  char line[96];
  for (int i = 0; i < 4; ++i) {
    // Each format string holds one conversion; snprintf cuts any line longer than the 96-byte
    // buffer rather than writing past it.
    std::snprintf(line, sizeof line, lines[i], values[i]);
    s += line;
  }
  return s;
}

// Each list follows Summary's order, and only its first line starts with a newline, so the block
// begins on a fresh line.
const char* const kSCLines[4] = {
    "\n\tBTN_TRIGGER_SC_START_MIN_TIME: 0x%.2x\n", "\tBTN_TRIGGER_SC_START_PRESS_PER: 0x%.2x\n",
    "\tBTN_TRIGGER_SC_STOP_MIN_TIME: 0x%.2x\n",    "\tBTN_TRIGGER_SC_STOP_PRESS_PER: 0x%.2x\n",
};
const char* const kGenKeyFRLines[4] = {
    "\n\tBTN_TRIGGER_GEN_ENCRYP_KEY_MIN: 0x%.2x\n", "\tBTN_TRIGGER_GEN_ENCRYP_KEY_PRESS_PER: 0x%.2x\n",
    "\tBTN_TRIGGER_FR_MIN: 0x%.2x\n",               "\tBTN_TRIGGER_FR_PRESS_PER: 0x%.2x\n",
};
const char* const kStdbyLines[4] = {
    "\n\tBTN_TRIGGER_ENTER_STDBY_MIN: 0x%.2x\n", "\tBTN_TRIGGER_ENTER_STDBY_PRESS_PER: 0x%.2x\n",
    "\tBTN_TRIGGER_EXIT_STDBY_MIN: 0x%.2x\n",    "\tBTN_TRIGGER_EXIT_STDBY_PRESS_PER: 0x%.2x\n",
};

}  // namespace

// --- button_sc_trig_time_set

uint8_t ButtonSCTrigTimeSet::getPressMinimumTime(const button_event_t& event) const { return MinimumTime(*this, kSC, event); }
// Each class binds the shared helpers to its own table; an event from another parameter's table
// reads 0 and writes nothing.
void ButtonSCTrigTimeSet::setPressMinimumTime(const button_event_t& event, const uint8_t& time) { SetMinimumTime(*this, kSC, event, time); }
uint8_t ButtonSCTrigTimeSet::getPressPeriod(const button_event_t& event) const { return Period(*this, kSC, event); }
void ButtonSCTrigTimeSet::setPressPeriod(const button_event_t& event, const uint8_t& period) { SetPeriod(*this, kSC, event, period); }
std::string ButtonSCTrigTimeSet::GetSummary() const { return Summary(*this, kSC, kSCLines); }

// --- button_gen_encryp_key_fr_trig_time_set

uint8_t ButtonGenEncrypKeyFRTrigTimeSet::getPressMinimumTime(const button_event_t& event) const {
  // In this word the factory-reset minimum time is 6 bits, so it reads 0 to 63, while the
  // encryption-key time reads 0 to 15.
  return MinimumTime(*this, kGenKeyFR, event);
}
void ButtonGenEncrypKeyFRTrigTimeSet::setPressMinimumTime(const button_event_t& event, const uint8_t& time) {
  SetMinimumTime(*this, kGenKeyFR, event, time);
}
uint8_t ButtonGenEncrypKeyFRTrigTimeSet::getPressPeriod(const button_event_t& event) const {
  return Period(*this, kGenKeyFR, event);
}
void ButtonGenEncrypKeyFRTrigTimeSet::setPressPeriod(const button_event_t& event, const uint8_t& period) {
  SetPeriod(*this, kGenKeyFR, event, period);
}
std::string ButtonGenEncrypKeyFRTrigTimeSet::GetSummary() const { return Summary(*this, kGenKeyFR, kGenKeyFRLines); }

// --- button_stdby_trig_time_set

uint8_t ButtonStdbyTrigTimeSet::getPressMinimumTime(const button_event_t& event) const { return MinimumTime(*this, kStdby, event); }
void ButtonStdbyTrigTimeSet::setPressMinimumTime(const button_event_t& event, const uint8_t& time) {
  SetMinimumTime(*this, kStdby, event, time);
}
uint8_t ButtonStdbyTrigTimeSet::getPressPeriod(const button_event_t& event) const { return Period(*this, kStdby, event); }
void ButtonStdbyTrigTimeSet::setPressPeriod(const button_event_t& event, const uint8_t& period) {
  SetPeriod(*this, kStdby, event, period);
}
std::string ButtonStdbyTrigTimeSet::GetSummary() const { return Summary(*this, kStdby, kStdbyLines); }

// --- all three

uint8_t ButtonTrigTimeSet::getPressPeriod(const button_event_t& event) const {
  // Routes each event to the wrapper whose parameter holds it; any event not listed falls out of
  // the switch and reads 0.
  switch (event) {
    case BTN_EVENT_SC_STOP:
    case BTN_EVENT_SC_START:
      return m_sc.getPressPeriod(event);
    case BTN_EVENT_FACTORY_RESET:
    case BTN_EVENT_GEN_ENCRYP_KEY:
      return m_genKeyFR.getPressPeriod(event);
    case BTN_EVENT_EXIT_STANDBY:
    case BTN_EVENT_ENTER_STANDBY:
      return m_stdby.getPressPeriod(event);
  }
  return 0;
}

// Uses the same routing as getPressPeriod, but for the minimum time; an unlisted event reads 0.
uint8_t ButtonTrigTimeSet::getPressMinimumTime(const button_event_t& event) const {
  switch (event) {
    case BTN_EVENT_SC_STOP:
    case BTN_EVENT_SC_START:
      return m_sc.getPressMinimumTime(event);
    case BTN_EVENT_FACTORY_RESET:
    case BTN_EVENT_GEN_ENCRYP_KEY:
      return m_genKeyFR.getPressMinimumTime(event);
    case BTN_EVENT_EXIT_STANDBY:
    case BTN_EVENT_ENTER_STANDBY:
      return m_stdby.getPressMinimumTime(event);
  }
  return 0;
}
