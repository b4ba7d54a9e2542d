// FMODEHandler: the pin straps of a K3 adapter. Some pins that can carry a button are sampled by the
// chip at reset; a button wired to a strapped pin has a fixed idle level, so its "Button Press ="
// active-level choice is fixed and disabled. The strap levels are read from a word of device memory of
// the adapter the program is logged in to. Each K3 button page owns one handler over the same four
// choices. The handler only selects and disables: it never enables a choice and never changes the
// register set. Without a running engine, an authenticated adapter or a good read, nothing changes.
#pragma once

#include <cstdint>

#include "IMyCustomHelper.h"
#include "UIWrappers.h"

class FMODEHandler {
 public:
  // The active-level choices, each "Active Low (0V)" at 0 and "Active High (3.3V)" at 1.
  struct ui_controls_t {
    wChoice* standby = nullptr;
    wChoice* factoryReset = nullptr;
    wChoice* simpleConnect = nullptr;
    wChoice* genNewNmk = nullptr;
  };
  // Where the strap levels lie in the adapter's memory (the low byte of the word).
  static constexpr uint32_t kStrapAddress = 0x400A10;

  explicit FMODEHandler(const ui_controls_t& controls) : m_controls(controls) {}
  ~FMODEHandler() = default;

  // The strap byte from the authenticated adapter; false, `strap` untouched, without an engine, without
  // an authenticated adapter or when the read fails.
  bool ReadFMODE(unsigned char& strap);
  void run(const ButtonsHelper::tS_Regs& regs);
  // Remembers both values, then applies the straps.
  void run(const unsigned short& inputSel, const unsigned short& control);
  // Again with the values of the last run (after the user changed an input pin).
  void run();
  // Applies the strap of one pin to one choice: pin 0 and pins above 6 (no strap bit) leave it alone.
  void SetUIFMODEStuff(unsigned char pin, wChoice* choice, unsigned char active);

 private:
  ui_controls_t m_controls;
  uint8_t m_straps[7] = {};  // entry p: the strap bit of input pin p, masked; entry 0 stays 0
  uint16_t m_inputSel = 0;
  uint16_t m_control = 0;
};
