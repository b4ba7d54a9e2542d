// The frame's plot lock (a semaphore of count 1) as the viewer logic's lock.
#pragma once

#include <wx/thread.h>

#include "ResetHandOff.h"

class ViewerPlotLock : public carrierview::IPlotLock {
 public:
  // The frame's pointer member, read at each use (the base creates the semaphore before the viewer).
  explicit ViewerPlotLock(wxSemaphore*& semaphore) : m_semaphore(semaphore) {}
  void Wait() override { m_semaphore->Wait(); }
  void Post() override { m_semaphore->Post(); }

 private:
  wxSemaphore*& m_semaphore;
};
