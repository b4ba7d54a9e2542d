// viewMeasuresManager: the K3 path's measurement registrations. Holds the registrations a login
// clears; the measurement windows fill it.
#pragma once

#include <cstddef>

class viewMeasuresManager {
 public:
  // Made on first use.
  static viewMeasuresManager* GetInstance();
  // Deletes it; a later GetInstance makes a new one.
  static void Destroy();

  // Forgets every registration (after a login to another or the same adapter).
  void Reset();
  // Registrations held; how often Reset ran since the object was made.
  size_t Count() const { return m_count; }
  unsigned ResetCount() const { return m_resets; }

 private:
  viewMeasuresManager() = default;

  size_t m_count = 0;
  unsigned m_resets = 0;
};
