// MeasHandlerVyra: the Vyra (K7) path's measurement registrations. Holds the registrations a login
// clears; the measurement windows fill it.
#pragma once

#include <cstddef>

class MeasHandlerVyra {
 public:
  // Made on first use.
  static MeasHandlerVyra* GetInstance();
  // Deletes it; a later GetInstance makes a new one.
  static void Destroy();

  // Forgets every registration.
  void Reset();
  size_t Count() const { return m_count; }
  unsigned ResetCount() const { return m_resets; }

 private:
  MeasHandlerVyra() = default;

  size_t m_count = 0;
  unsigned m_resets = 0;
};
