// The min/max reset that an offline viewer's playback thread asks for while the GUI thread draws: the
// lists are cleared under the plot lock and the stored records are drawn again on the GUI thread only.
// Run under ThreadSanitizer, a clear outside the lock or a redraw off the GUI thread shows as a race;
// the plots check that they are touched by the GUI thread alone.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "CfrViewLogic.h"
#include "FftViewLogic.h"
#include "ResetHandOff.h"
#include "fake_curve_plot.h"

namespace {

using viewlogic_test::FakePlot;
using viewlogic_test::Record;

class MutexPlotLock : public carrierview::IPlotLock {
 public:
  void Wait() override { m_mutex.lock(); }
  void Post() override { m_mutex.unlock(); }

 private:
  std::mutex m_mutex;
};

// A plot that fails the test when touched from any thread but the one that made it.
class GuiPlot : public FakePlot {
 public:
  void RemoveAllCurves() override {
    Check();
    FakePlot::RemoveAllCurves();
  }
  void AddRangeCurve(carrierview::CurveRole role, double x0, double y0, double x1, double y1) override {
    Check();
    FakePlot::AddRangeCurve(role, x0, y0, x1, y1);
  }
  void AddViewCurve(carrierview::CurveRole role, const double* x, const double* y, size_t n) override {
    Check();
    FakePlot::AddViewCurve(role, x, y, n);
  }
  std::atomic<int> offThread{0};

 private:
  void Check() {
    if (std::this_thread::get_id() != m_owner) ++offThread;
  }
  std::thread::id m_owner = std::this_thread::get_id();
};

// The GUI thread's event queue: tasks posted from any thread, run in order by the test's main thread.
class GuiQueue {
 public:
  void Post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
    m_cond.notify_one();
  }
  // Runs tasks until `done` holds and the queue is empty (bounded against a hang).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)),
                          [this] { return !m_tasks.empty(); });
        if (m_tasks.empty()) {
          if (done()) return true;
          if (std::chrono::steady_clock::now() > deadline) return false;
          continue;
        }
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::deque<std::function<void()>> m_tasks;
};

TEST(ViewerResetThreads, PlaybackResetsWhileTheGuiThreadDrawsCfr) {
  carrierview::CfrViewLogic logic(chmon::CFR_MODULE_MEASURE, true);
  GuiPlot plots[4];
  MutexPlotLock lock;
  GuiQueue gui;
  uint16_t maxX = 30;  // GUI thread only
  std::atomic<int> drawn{0};

  // The frame's SetMeas: under the plot lock, on the GUI thread.
  auto setMeas = [&](const chmon::tS_MeasData& r) {
    carrierview::PlotLockHolder hold(lock);
    const int p = logic.PathOf(r, 0xFF);
    if (p < 0) return;
    logic.Draw(r, plots[p], maxX, 0xFF, false, "10:00:00");
    plots[p].Paint();
    ++drawn;
  };

  // The playback thread: resets before each of two "files", then posts the file's records.
  std::atomic<bool> finished{false};
  std::thread playback([&] {
    for (int file = 0; file < 2; ++file) {
      for (int reset = 0; reset < 20; ++reset)
        carrierview::ResetAndRedraw(
            lock, [&] { return logic.ResetMinMax(); }, false, setMeas,
            [&](std::function<void()> task) { gui.Post(std::move(task)); });
      for (int i = 0; i < 40; ++i) {
        const auto r = Record(chmon::CFR_MODULE_MEASURE, 64 + (i % 3) * 32, {-double(i)}, uint8_t(i % 4), i);
        gui.Post([&setMeas, r] { setMeas(r); });
      }
    }
    finished = true;
  });
  // Meanwhile the user chooses "Reset Min Max" on the GUI thread: redrawn at once.
  gui.Post([&] {
    carrierview::ResetAndRedraw(
        lock, [&] { return logic.ResetMinMax(); }, true, setMeas, [](std::function<void()>) { FAIL(); });
  });
  ASSERT_TRUE(gui.RunUntil([&] { return finished.load(); }));
  playback.join();
  ASSERT_TRUE(gui.RunUntil([] { return true; }));

  for (const GuiPlot& p : plots) EXPECT_EQ(p.offThread.load(), 0);
  EXPECT_GE(drawn.load(), 80);
}

TEST(ViewerResetThreads, RedrawPostedFromAnotherThreadComesAfterTheClearAndInOrder) {
  carrierview::FftViewLogic logic(true);
  GuiPlot plots[2];
  MutexPlotLock lock;
  GuiQueue gui;
  uint16_t maxX = 30;
  std::vector<int32_t> order;
  auto setMeas = [&](const chmon::tS_MeasData& r) {
    carrierview::PlotLockHolder hold(lock);
    order.push_back(r.rx_gain);
    const int q = logic.PathOf(r);
    if (q >= 0 && r.type != carrierview::kNoMeasureType) logic.Draw(r, plots[q], maxX, false, "x");
  };
  setMeas(Record(chmon::FFT_MEASURE, 32, {-120}, 0, 6));
  setMeas(Record(chmon::FFT_MEASURE, 32, {-121}, 1, 9));
  order.clear();
  std::thread playback([&] {
    carrierview::ResetAndRedraw(
        lock, [&] { return logic.ResetMinMax(); }, false, setMeas,
        [&](std::function<void()> task) { gui.Post(std::move(task)); });
  });
  playback.join();
  // Cleared at once, drawn only when the GUI thread runs its queue.
  EXPECT_TRUE(logic.Curves(0).yMin.empty());
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(gui.RunUntil([] { return true; }));
  EXPECT_EQ(order, (std::vector<int32_t>{6, 9}));
  EXPECT_EQ(logic.Curves(1).gainMax, 9);
  EXPECT_EQ(plots[0].offThread.load() + plots[1].offThread.load(), 0);
}

}  // namespace
