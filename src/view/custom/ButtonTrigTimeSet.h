// Button trigger times: the minimum press time and the press period of each button event, from which
// the adapter derives the window in which a press triggers the event. Each parameter holds two
// events (the adapter's raw codes):
//   button_sc_trig_time_set                 simple-connect start: min 0-3, period 4-6;
//                                           simple-connect stop:  min 7-10, period 11-13
//   button_gen_encryp_key_fr_trig_time_set  new encryption key:   min 0-3, period 4-6;
//                                           factory reset:        min 7-12 (six bits), period 13-15
//   button_stdby_trig_time_set              enter standby:        min 0-3, period 4-6;
//                                           exit standby:         min 7-10, period 11-13
// An event a class does not hold reads 0 and writes nothing. ButtonTrigTimeSet reads all six events
// from the three values at once.
#pragma once

#include "IParamWrapper.h"
#include "LedButtonTypes.h"

class ButtonSCTrigTimeSet : public IParamWrapperU16 {
 public:
  explicit ButtonSCTrigTimeSet(const uint16_t& value) : IParamWrapperU16(value, button_sc_trig_time_set) {}
  explicit ButtonSCTrigTimeSet(CustomParamContainer* container) : IParamWrapperU16(container, button_sc_trig_time_set) {}

  uint8_t getPressMinimumTime(const button_event_t& event) const;
  void setPressMinimumTime(const button_event_t& event, const uint8_t& time);
  uint8_t getPressPeriod(const button_event_t& event) const;
  void setPressPeriod(const button_event_t& event, const uint8_t& period);

  std::string GetSummary() const override;
};

class ButtonGenEncrypKeyFRTrigTimeSet : public IParamWrapperU16 {
 public:
  explicit ButtonGenEncrypKeyFRTrigTimeSet(const uint16_t& value)
      : IParamWrapperU16(value, button_gen_encryp_key_fr_trig_time_set) {}
  explicit ButtonGenEncrypKeyFRTrigTimeSet(CustomParamContainer* container)
      : IParamWrapperU16(container, button_gen_encryp_key_fr_trig_time_set) {}

  uint8_t getPressMinimumTime(const button_event_t& event) const;
  void setPressMinimumTime(const button_event_t& event, const uint8_t& time);
  uint8_t getPressPeriod(const button_event_t& event) const;
  void setPressPeriod(const button_event_t& event, const uint8_t& period);

  std::string GetSummary() const override;
};

class ButtonStdbyTrigTimeSet : public IParamWrapperU16 {
 public:
  explicit ButtonStdbyTrigTimeSet(const uint16_t& value) : IParamWrapperU16(value, button_stdby_trig_time_set) {}
  explicit ButtonStdbyTrigTimeSet(CustomParamContainer* container)
      : IParamWrapperU16(container, button_stdby_trig_time_set) {}

  uint8_t getPressMinimumTime(const button_event_t& event) const;
  void setPressMinimumTime(const button_event_t& event, const uint8_t& time);
  uint8_t getPressPeriod(const button_event_t& event) const;
  void setPressPeriod(const button_event_t& event, const uint8_t& period);

  std::string GetSummary() const override;
};

// Not an option class: the values of the three trigger-time parameters, read together.
class ButtonTrigTimeSet {
 public:
  ButtonTrigTimeSet(const uint16_t& scTrigTimeSet, const uint16_t& genEncrypKeyFRTrigTimeSet,
                    const uint16_t& stdbyTrigTimeSet)
      : m_sc(scTrigTimeSet), m_genKeyFR(genEncrypKeyFRTrigTimeSet), m_stdby(stdbyTrigTimeSet) {}

  // Events 2 and 3 from the first value, 0 and 1 from the second, 4 and 5 from the third; another
  // event reads 0.
  uint8_t getPressPeriod(const button_event_t& event) const;
  uint8_t getPressMinimumTime(const button_event_t& event) const;

 private:
  ButtonSCTrigTimeSet m_sc;
  ButtonGenEncrypKeyFRTrigTimeSet m_genKeyFR;
  ButtonStdbyTrigTimeSet m_stdby;
};
