// How a viewer's min/max reset runs from any thread. An offline viewer's playback thread resets the
// viewer before each file while the GUI thread draws: the lists are cleared under the plot lock, and
// the stored records are drawn again on the GUI thread only (at once when the reset runs there, else
// posted to it), since drawing touches plots, texts and charts that belong to the GUI thread.
#pragma once

#include <functional>
#include <vector>

#include "CarrierCurves.h"
#include "meas_data.h"

namespace carrierview {

// The lock around a viewer's plotted data (a semaphore of count 1 in the frame).
class IPlotLock {
 public:
  virtual ~IPlotLock() = default;
  virtual void Wait() = 0;
  virtual void Post() = 0;
};

// Holds a plot lock for a scope.
class PlotLockHolder {
 public:
  explicit PlotLockHolder(IPlotLock& lock) : m_lock(lock) { m_lock.Wait(); }
  ~PlotLockHolder() { m_lock.Post(); }
  PlotLockHolder(const PlotLockHolder&) = delete;
  PlotLockHolder& operator=(const PlotLockHolder&) = delete;

 private:
  IPlotLock& m_lock;
};

// Runs `clear` under the lock; it empties the lists and returns copies of the stored records. Those are
// then handed, in order, to `redraw` (which takes the lock itself) on the GUI thread: directly when
// onGuiThread, else as one task given to postToGui.
void ResetAndRedraw(IPlotLock& lock, const std::function<Records()>& clear, bool onGuiThread,
                    const std::function<void(const chmon::tS_MeasData&)>& redraw,
                    const std::function<void(std::function<void()>)>& postToGui);

}  // namespace carrierview
