// BusyWait: what the user sees while the GUI thread waits for an adapter. For the lifetime of the
// outermost one, every top-level window is disabled (no user input), the hourglass shows, the main
// frame's timer is stopped (no tick reaches an adapter or logs in elsewhere meanwhile) and a small
// window names the operation, with "done of all" for work that counts. The window is painted before
// the constructor returns (GTK paints only from its event loop), and Pump() and SleepMs() let it and
// the disabled windows repaint between exchanges and through pauses; a file saved meanwhile through the
// shared writer (ParamFlashWriteFile) is written on a worker thread while they repaint. Scopes nest: an
// inner one only changes the text, and gives the outer one's back when it ends. Work that can end early
// offers a "Stop" button in the busy window; the waits then also take the user's clicks, which can reach
// that window alone (every other one is disabled). The busy window refuses a close (the window manager's
// close button, Alt+F4): it goes when its wait ends; where the work offers "Stop", a close is a Stop.
#pragma once

#include <functional>
#include <memory>

#include <wx/string.h>

class wxEventLoopBase;
class wxTimer;
class wxWindow;

class BusyWait {
 public:
  explicit BusyWait(const wxString& message);
  // The same with "0 of <total>" under the message from the first paint on (total 0: no count).
  BusyWait(const wxString& message, unsigned total);
  // The same, with a "Stop" button in the window when `stoppable` (see StopRequested). The window
  // floats on the window the user is in (box_parent::For(asker)).
  BusyWait(const wxString& message, unsigned total, bool stoppable, wxWindow* asker = nullptr);
  // The window floats on the window that asks, the window the user is in (box_parent::For(asker)).
  BusyWait(wxWindow* asker, const wxString& message);
  ~BusyWait();
  BusyWait(const BusyWait&) = delete;
  BusyWait& operator=(const BusyWait&) = delete;

  void SetMessage(const wxString& message);
  // Shows "<done> of <total>" under the message (total 0: no count) and repaints (at once when the count
  // appears or reaches its total).
  void SetProgress(unsigned done, unsigned total);
  // The "Stop" button of a stoppable scope was pressed (it stays offered, and this true, until the
  // outermost scope ends). The work asks between its steps and ends itself.
  static bool StopRequested();
  // Offers the "Stop" button from now on, in the busy window that shows (work that can end early once it
  // has waited a while). GUI thread; nothing while no BusyWait exists.
  static void OfferStop();

  // Lets the busy window and the disabled windows repaint (paint and size events only: no user input,
  // no queued calls). At most once every few milliseconds; nothing without a running toolkit, off the
  // GUI thread, or while no BusyWait exists.
  static void Pump();
  // Waits ms milliseconds, repainting meanwhile while a BusyWait exists (a plain sleep otherwise).
  static void SleepMs(int ms);
  // Runs `work` on a worker thread while the GUI thread repaints, with or without a BusyWait (paint and
  // size events only, as Pump; the observer of Pump is called after each repaint), and returns once it
  // is done. Off the GUI thread, without a running toolkit or without a thread to be had, it runs here.
  // The work touches no window.
  static void RunRepainting(const std::function<void()>& work);
  static bool Active();

  // A window closed during a wait (the window manager's close comes in through the waits' repaints)
  // would go under the code that waits. False while a wait runs on the GUI thread (a BusyWait, or
  // RunRepainting), and after it until the GUI thread is back in the event loop that ran the code that
  // waited with nothing of that code left on its way (no yield, box, dialog or loop it opened), for
  // every code that waited: waits that run inside a box such code opened (a timer's) do not make up for
  // it. True off the GUI thread. A close handler that finds it false puts the close off until it holds.
  static bool MayCloseNow();

  // The main frame's timer: stopped while a BusyWait exists, started again afterwards with its period
  // when it ran before. Null: none.
  static void SetFrameTimer(wxTimer* timer);
  // Forgets the timer when it is the one set (a frame going away after another took its place leaves
  // the new one's).
  static void ForgetFrameTimer(wxTimer* timer);

  // Tests: the busy window of the outermost scope (null when none), and whether it has been painted.
  static wxWindow* WindowForTesting();
  static bool PaintedForTesting();
  // Tests: called once the busy window is painted, before the constructor returns.
  static void SetShownObserverForTesting(std::function<void(wxWindow*)> observer);
  // Tests: called on the GUI thread after every repaint the waits let through.
  static void SetPumpObserverForTesting(std::function<void()> observer);
  // Tests: the "Stop" button (null when none is offered).
  static wxWindow* StopButtonForTesting();

 private:
  struct Shared;
  static Shared& State();
  // The "Stop" offered is asked for (a press of the button, or a close of the busy window).
  static void AskStop();
  // A wait begins on the GUI thread: when it is the outermost one, where the code that waits was
  // called from is noted.
  static void WaitBegins();
  // Forgets the waits whose code has returned, judged from where the GUI thread is now; true when it is
  // in the program's main loop with nothing on its way.
  static bool ForgetReturnedWaits(wxEventLoopBase* active, int depth);
  wxString m_previousMessage;
  unsigned m_previousDone = 0, m_previousTotal = 0;
  bool m_outermost = false;
};
