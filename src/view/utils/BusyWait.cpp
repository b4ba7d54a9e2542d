// BusyWait: the painted busy window, the disabled windows, the stopped frame timer and the repaints
// while the GUI thread waits for an adapter.
#include "BusyWait.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <X11/Xlib.h>

#include "BoxParent.h"
#include "ParamFlash.h"
#include "ToolkitCall.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPumpEveryMs = 15;      // a repaint at least this often while waiting
constexpr int kPaintBoundMs = 3000;   // the longest the constructor waits for the first paint
const wxSize kWindowSize(320, 96);

// The busy window: the message and the count in labels, the bar of what is done drawn by the panel,
// which thereby knows when it was painted, and the "Stop" button when the work offers one.
class BusyPanel : public wxPanel {
 public:
  BusyPanel(wxWindow* parent, const wxString& message)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, kWindowSize, wxBORDER_SIMPLE) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_text = new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    m_count = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    m_stop = new wxButton(this, wxID_ANY, "Stop");
    m_stop->Hide();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer();
    sizer->Add(m_text, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT, 8);
    sizer->Add(m_count, 0, wxALIGN_CENTRE_HORIZONTAL | wxTOP, 4);
    m_bar = sizer->AddSpacer(kBarHeight + 12);
    sizer->Add(m_stop, 0, wxALIGN_CENTRE_HORIZONTAL | wxBOTTOM, 8);
    SetSizer(sizer);
    Bind(wxEVT_PAINT, &BusyPanel::OnPaint, this);
  }
  wxButton* StopButton() const { return m_stop; }
  // Shows the button, the window grown to hold it.
  void ShowStop() {
    if (m_stop->IsShown()) return;
    m_stop->Show();
    const wxSize grown(kWindowSize.x, kWindowSize.y + m_stop->GetBestSize().y + 8);
    SetSize(grown);
    GetParent()->SetClientSize(grown);
    Layout();
    Refresh(false);
  }
  void SetText(const wxString& message, unsigned done, unsigned total) {
    if (done > total) done = total;
    if (m_text->GetLabel() != message) m_text->SetLabel(message);
    const wxString count = total ? wxString::Format("%u of %u", done, total) : wxString();
    if (m_count->GetLabel() != count) m_count->SetLabel(count);
    m_done = done;
    m_total = total;
    Layout();
    Refresh(false);
  }
  bool Painted() const { return m_painted; }

 private:
  static constexpr int kBarHeight = 12;
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (m_total > 0) {
      const wxSize size = GetClientSize();
      const wxRect bar(12, m_bar->GetRect().y + 6, size.x - 24, kBarHeight);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(bar);
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
      dc.DrawRectangle(bar.x, bar.y, static_cast<int>(bar.width * static_cast<double>(m_done) / m_total), bar.height);
    }
    // A paint before the window is mapped reaches no pixel on the screen: only one that came while it
    // was shown on screen counts (on a loaded display the first paint can come before the map).
    if (IsShownOnScreen()) m_painted = true;
  }

  wxStaticText* m_text;
  wxStaticText* m_count;
  wxButton* m_stop;
  wxSizerItem* m_bar;  // the room the bar is drawn in
  unsigned m_done = 0, m_total = 0;
  bool m_painted = false;
};

bool OnGuiThread() { return wxTheApp && wxIsMainThread(); }

// How deep in the toolkit's dispatch the GUI thread is: 0 outside any, 1 in the handler of an event its
// loop dispatched, one more in each loop, dialog or yield run from a handler (GLib's own count: a
// message box of the toolkit runs a loop of the toolkit's, which the GUI library does not see).
int DispatchDepth() {
  using Depth = int (*)();
  static const Depth depth = toolkit_call::Find<Depth>("g_main_depth");
  return depth ? depth() : 0;
}

// Waits until the display server has handled every request sent so far (nothing off X11).
void SyncWithDisplay() {
  if (Display* display = wxGetX11Display()) XSync(display, False);
}

// Paint and size events only: user input and the threads' events stay queued. With `input`, the
// user's clicks and keys as well: only the busy window, the one left enabled, takes them. The toolkit
// still runs timers that fall due meanwhile: the main frame's is stopped while the GUI thread waits.
void YieldForRepaint(bool input = false) {
  const long categories = input ? wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT : wxEVT_CATEGORY_UI;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop) {
    if (!loop->IsYielding()) loop->YieldFor(categories);
    return;
  }
  wxGUIEventLoop temporary;
  wxEventLoopActivator activate(&temporary);
  temporary.YieldFor(categories);
}

// A save asked for on the GUI thread while a busy window shows is written on a worker thread, the busy
// window repainting until it is done: a slow disk, or a pipe whose reader is slow, never stops the
// painting. The worker touches no window, only what the save was given.
void SaveRepainting(const std::function<void()>& work) {
  if (!BusyWait::Active()) {
    work();
    return;
  }
  BusyWait::RunRepainting(work);
}

// The main frame's timer stopped for a wait (no tick reaches an adapter or logs in elsewhere
// meanwhile), and started again with its period afterwards when it ran before.
struct TimerHold {
  bool wasRunning = false;
  int period = 0;
};

TimerHold HoldTimer(wxTimer* timer) {
  TimerHold hold;
  if (timer && timer->IsRunning()) {
    hold.wasRunning = true;
    hold.period = timer->GetInterval();
    timer->Stop();
  }
  return hold;
}

// `timer` is the frame's timer now (null once that frame went away).
void ReleaseTimer(wxTimer* timer, TimerHold& hold) {
  if (timer && hold.wasRunning && !timer->IsRunning()) timer->Start(hold.period);
  hold = TimerHold();
}

}  // namespace

struct BusyWait::Shared {
  int depth = 0;
  int running = 0;  // RunRepainting calls under way
  // Where the code of an outermost wait was called from: the event loop that ran it and the dispatch
  // depth. The latest one's, and each one's for as long as its code may still be on the GUI thread's
  // way: a box that code opened after its wait can run further waits (a timer's), which must not let a
  // put-off close through under it.
  struct WaitedFrom {
    wxEventLoopBase* loop = nullptr;
    int depth = 0;
    // The GUI thread is no deeper in the toolkit's dispatch than where the code was called from: a
    // handler dispatched there now is not nested in that code (whatever loop runs it), which has
    // returned. Code called outside any dispatch (before the main loop) has returned once its own loop
    // dispatches again.
    bool Returned(wxEventLoopBase* active, int now) const {
      return now <= std::max(depth, 1) && (depth >= 1 || active == loop);
    }
  };
  WaitedFrom latest;
  std::vector<WaitedFrom> notReturned;
  wxWeakRef<wxFrame> frame;
  wxWeakRef<BusyPanel> panel;
  std::unique_ptr<wxWindowDisabler> disabler;
  bool cursor = false;
  wxTimer* frameTimer = nullptr;
  TimerHold timerHold;
  wxString message;
  unsigned done = 0, total = 0;
  Clock::time_point lastPump{};
  bool stopOffered = false;
  bool stopRequested = false;
  std::function<void(wxWindow*)> shownObserver;
  std::function<void()> pumpObserver;
};

BusyWait::Shared& BusyWait::State() {
  static Shared state;
  return state;
}

BusyWait::BusyWait(const wxString& message) : BusyWait(message, 0, false) {}

BusyWait::BusyWait(const wxString& message, unsigned total) : BusyWait(message, total, false) {}

BusyWait::BusyWait(wxWindow* asker, const wxString& message) : BusyWait(message, 0, false, asker) {}

BusyWait::BusyWait(const wxString& message, unsigned total, bool stoppable, wxWindow* asker) {
  Shared& s = State();
  if (!OnGuiThread()) return;  // nothing to show without the toolkit's thread
  WaitBegins();
  m_previousMessage = s.message;
  m_previousDone = s.done;
  m_previousTotal = s.total;
  s.message = message;
  s.done = 0;
  s.total = total;
  if (s.depth++ > 0) {
    if (s.panel) s.panel->SetText(s.message, 0, total);
    if (stoppable) OfferStop();
    s.lastPump = Clock::time_point{};
    Pump();
    return;
  }
  m_outermost = true;
  ParamFlashSetWaitRunner(&SaveRepainting);
  s.timerHold = HoldTimer(s.frameTimer);
  // It floats on the window the user is in: a window manager raises the window it floats on with it.
  s.frame = new wxFrame(box_parent::For(asker), wxID_ANY, wxEmptyString, wxDefaultPosition,
                        wxDefaultSize, wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT |
                                           wxBORDER_NONE);
  // A close of the busy window (the window manager's close button, Alt+F4) is refused: the window is
  // destroyed only when its wait ends. Where the work offers "Stop", the close asks it to stop.
  s.frame->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
    AskStop();
    if (event.CanVeto()) event.Veto();
  });
  s.panel = new BusyPanel(s.frame.get(), message);
  s.panel->SetText(message, 0, total);
  s.frame->SetClientSize(kWindowSize);
  if (stoppable) OfferStop();
  s.frame->CentreOnParent(wxBOTH);
  s.disabler.reset(new wxWindowDisabler(s.frame.get()));
  wxBeginBusyCursor();
  s.cursor = true;
  s.frame->Show();
  s.frame->Raise();
  // Painted before the first exchange leaves.
  const auto bound = Clock::now() + std::chrono::milliseconds(kPaintBoundMs);
  s.panel->Refresh(false);
  while (!s.panel->Painted() && Clock::now() < bound) {
    YieldForRepaint();
    if (!s.panel->Painted()) {
      s.panel->Refresh(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // On a loaded display the window can still be mapped or resized after that first paint: a round trip
  // to the display server brings back what it did, the repaint that follows draws at the final size,
  // and a second round trip makes sure the server holds the pixels before the first request leaves.
  SyncWithDisplay();
  YieldForRepaint();
  s.frame->Update();
  SyncWithDisplay();
  s.lastPump = Clock::now();
  if (s.shownObserver) s.shownObserver(s.frame);
}

BusyWait::~BusyWait() {
  Shared& s = State();
  if (!OnGuiThread() || s.depth == 0) return;
  s.message = m_previousMessage;
  s.done = m_previousDone;
  s.total = m_previousTotal;
  if (--s.depth > 0) {
    if (s.panel) s.panel->SetText(s.message, s.done, s.total);
    return;
  }
  s.disabler.reset();
  if (s.cursor) wxEndBusyCursor();
  s.cursor = false;
  if (s.frame) {
    s.frame->Hide();
    s.frame->Destroy();
  }
  s.frame = nullptr;
  s.panel = nullptr;
  s.stopOffered = s.stopRequested = false;
  ReleaseTimer(s.frameTimer, s.timerHold);
}

void BusyWait::SetMessage(const wxString& message) {
  Shared& s = State();
  if (!OnGuiThread() || s.depth == 0) return;
  s.message = message;
  if (s.panel) s.panel->SetText(s.message, s.done, s.total);
  s.lastPump = Clock::time_point{};
  Pump();
}

void BusyWait::SetProgress(unsigned done, unsigned total) {
  Shared& s = State();
  if (!OnGuiThread() || s.depth == 0) return;
  // A count that appears (or changes its total, or reaches it) is drawn at once, before the work goes on.
  if (total != s.total || (total != 0 && done == total && s.done != done)) s.lastPump = Clock::time_point{};
  s.done = done;
  s.total = total;
  if (s.panel) s.panel->SetText(s.message, done, total);
  Pump();
}

void BusyWait::OfferStop() {
  Shared& s = State();
  if (!s.panel || s.stopOffered) return;
  s.stopOffered = true;
  s.stopRequested = false;
  s.panel->StopButton()->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { AskStop(); });
  s.panel->ShowStop();
}

void BusyWait::AskStop() {
  Shared& s = State();
  if (!s.stopOffered) return;
  s.stopRequested = true;
  if (s.panel) s.panel->StopButton()->Disable();  // one press is enough
}

void BusyWait::WaitBegins() {
  Shared& s = State();
  if (s.depth > 0 || s.running > 0) return;
  s.latest = {wxEventLoopBase::GetActive(), DispatchDepth()};
  ForgetReturnedWaits(s.latest.loop, s.latest.depth);
  s.notReturned.push_back(s.latest);
}

bool BusyWait::ForgetReturnedWaits(wxEventLoopBase* active, int depth) {
  Shared& s = State();
  // In the program's main loop with nothing at all on the way: every code that waited has returned.
  const bool mainLoop = depth <= 1 && (!active || active == wxTheApp->GetMainLoop());
  if (mainLoop) s.notReturned.clear();
  s.notReturned.erase(std::remove_if(s.notReturned.begin(), s.notReturned.end(),
                                     [&](const Shared::WaitedFrom& w) { return w.Returned(active, depth); }),
                      s.notReturned.end());
  return mainLoop;
}

bool BusyWait::MayCloseNow() {
  if (!OnGuiThread()) return true;
  Shared& s = State();
  if (s.depth > 0 || s.running > 0) return false;
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  if (active && active->IsYielding()) return false;
  const int depth = DispatchDepth();
  const bool mainLoop = ForgetReturnedWaits(active, depth);
  // Every code that waited has returned, and the GUI thread is where the latest one was called from, or
  // in the program's main loop.
  return s.notReturned.empty() && (mainLoop || s.latest.Returned(active, depth));
}

bool BusyWait::StopRequested() { return State().stopOffered && State().stopRequested; }

void BusyWait::Pump() {
  // The engine's threads call it too while they wait for an adapter: nothing to do there.
  if (!OnGuiThread()) return;
  Shared& s = State();
  if (s.depth == 0) return;
  const auto now = Clock::now();
  if (now - s.lastPump < std::chrono::milliseconds(kPumpEveryMs)) return;
  s.lastPump = now;
  YieldForRepaint(s.stopOffered);
  if (s.pumpObserver) s.pumpObserver();
}

void BusyWait::SleepMs(int ms) {
  if (ms <= 0) return;
  if (!Active()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    Pump();
    const auto step = std::min<Clock::duration>(end - now, std::chrono::milliseconds(kPumpEveryMs));
    std::this_thread::sleep_for(step);
  }
}

void BusyWait::RunRepainting(const std::function<void()>& work) {
  if (!OnGuiThread()) {
    work();
    return;
  }
  std::future<void> running;
  try {
    running = std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    work();  // no thread to be had: the work runs here
    return;
  }
  Shared& s = State();
  WaitBegins();
  // Counted as a wait until it returns (also when the work throws): a close meanwhile is put off.
  struct Counted {
    int& running;
    explicit Counted(int& r) : running(r) { ++running; }
    ~Counted() { --running; }
  } counted(s.running);
  // Without a busy window, the frame's timer is held here as a busy window holds it.
  TimerHold hold;
  if (s.depth == 0) hold = HoldTimer(s.frameTimer);
  auto lastRepaint = Clock::now();
  while (running.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    if (s.depth > 0) {
      Pump();
      continue;
    }
    // No busy window: the windows as they are repaint, at the same pace.
    const auto now = Clock::now();
    if (now - lastRepaint < std::chrono::milliseconds(kPumpEveryMs)) continue;
    lastRepaint = now;
    YieldForRepaint();
    if (s.pumpObserver) s.pumpObserver();
  }
  ReleaseTimer(s.frameTimer, hold);
  running.get();
}

// The thread is asked first: the depth is the GUI thread's, and savers on other threads ask too.
bool BusyWait::Active() { return OnGuiThread() && State().depth > 0; }

void BusyWait::SetFrameTimer(wxTimer* timer) { State().frameTimer = timer; }

void BusyWait::ForgetFrameTimer(wxTimer* timer) {
  if (State().frameTimer == timer) State().frameTimer = nullptr;
}

wxWindow* BusyWait::WindowForTesting() { return State().frame; }
bool BusyWait::PaintedForTesting() { return State().panel && State().panel->Painted(); }
void BusyWait::SetShownObserverForTesting(std::function<void(wxWindow*)> observer) {
  State().shownObserver = std::move(observer);
}
void BusyWait::SetPumpObserverForTesting(std::function<void()> observer) { State().pumpObserver = std::move(observer); }
wxWindow* BusyWait::StopButtonForTesting() {
  const Shared& s = State();
  return s.stopOffered && s.panel ? s.panel->StopButton() : nullptr;
}
