// The check run before the "Leds and Buttons" window saves: an adapter tells the events of a button
// apart by how long the button is held, so two events whose press-time windows overlap on one input
// pin cannot both be recognised. Windows are compared in whole tenths of a second (every step of the
// pages is a tenth), so that windows which only touch overlap however the seconds were summed.
#pragma once

#include <cstdint>
#include <map>

#include "BtnLedTabBase.h"

using ButtonTriggerRanges = std::map<button_event_t, BtnLedTabBase::btn_trigger_range_t>;

class OverlapTimesOnButtonPressedChecker {
 public:
  OverlapTimesOnButtonPressedChecker() = default;
  ~OverlapTimesOnButtonPressedChecker() = default;

  // True when two windows of events arriving on one input pin (button_input_sel, 0 = not wired)
  // overlap. Every pair of a pin's windows is compared; an event missing from `ranges` counts as
  // not in use.
  bool Check(uint16_t buttonInputSel, ButtonTriggerRanges& ranges) const;
  // Closed windows in tenths of a second; a window of exactly {0, 0} is never compared.
  bool IsOverlapping(const BtnLedTabBase::btn_trigger_range_t& a, const BtnLedTabBase::btn_trigger_range_t& b) const;
};

// A seconds value as whole tenths (rounded to the nearest; values beyond +-10^9 s are clamped).
int64_t ToTenths(double seconds);

// The window of one event from its page's choices: the minimum choice's index times the event's step
// (0.4 s for factory reset and both RedezoZazizod events, 1 s for the others), the maximum choice's
// index n adding n seconds. Both results are exact in tenths.
BtnLedTabBase::btn_trigger_range_t ButtonTriggerRange(button_event_t event, uint8_t minIndex, uint8_t maxIndex);

// The window's question before a save: each page sets its button's input pin (button_input_sel built
// from 0 through every page) and fills the windows of its events (0, 1, 4, 5, 2, 3 in this order).
bool AreButtonPressedTimesOverlapped(const BtnLedTabs& tabs);
