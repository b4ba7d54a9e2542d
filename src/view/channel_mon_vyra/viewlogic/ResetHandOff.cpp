// Min/max reset of a viewer from any thread: clearing under the plot lock, redrawing on the GUI thread.
#include "ResetHandOff.h"

#include <memory>

namespace carrierview {

void ResetAndRedraw(IPlotLock& lock, const std::function<Records()>& clear, bool onGuiThread,
                    const std::function<void(const chmon::tS_MeasData&)>& redraw,
                    const std::function<void(std::function<void()>)>& postToGui) {
  auto stored = std::make_shared<Records>();
  {
    PlotLockHolder hold(lock);
    *stored = clear();
  }
  // The redraw takes the plot lock itself, so it runs only after the lock was given back.
  if (onGuiThread) {
    for (const chmon::tS_MeasData& r : *stored) redraw(r);
    return;
  }
  postToGui([stored, redraw] {
    for (const chmon::tS_MeasData& r : *stored) redraw(r);
  });
}

}  // namespace carrierview
