// Drives the controls of our windows as a user does, through each control's own event, runs steps
// inside modal windows (also those the dialog hook never sees), waits for a window to paint and keeps
// its screenshot, failing on a blank picture. Shared by the window tests.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "support/wx_screenshot.h"
#include "support/wx_wait.h"
#include "utils.h"
#include "wxModalWindow.h"

namespace windowtest {

// Runs pending events until the condition holds or a minute passes.
inline bool RunUntil(const std::function<bool()>& done) { return testsupport::RunGuiUntil(done); }

// Distinct colours of a picture (up to 64); a blank one has a single colour.
inline size_t Colours(const wxImage& image) {
  std::set<unsigned> seen;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight() && seen.size() < 64; ++i, p += 3)
    seen.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
  return seen.size();
}

// The window's client area as painted, copied from the window itself once it shows more than a blank
// (and, given `check`, once check() holds for it).
inline wxImage Painted(wxWindow* window, const testsupport::PictureCheck& check = nullptr) {
  return testsupport::WaitForPainted(window, "the window", [&](const wxImage& image) {
    return Colours(image) > 8 && (!check || check(image));
  });
}

// The program's own screenshot of the painted window, kept in the artefact folder under `name`; taken
// again until it is not blank, fails on a blank picture.
inline void Shot(wxWindow* window, const std::string& name) {
  const std::string path = std::string(CORVANTA_ARTEFACT_DIR) + "/" + name;
  const wxImage kept = testsupport::WaitForKeptFile(
      window, path, [&](const wxString& into) { utils::Screenshot(window, into); },
      [](const wxImage& image) { return Colours(image) > 8; });
  ASSERT_TRUE(kept.IsOk()) << path;
  EXPECT_GT(Colours(kept), 8u) << name << " is blank";
}

// Runs `step` inside the window's modal loop; a watchdog ends a run nobody ends (a failure).
inline int RunModal(wxModalWindow& window, std::function<void()> step) {
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "modal run was not ended";
    window.EndModal(-99);
  });
  watchdog.StartOnce(30000);
  window.CallAfter(step);
  return window.ShowModal();
}

template <typename T>
T* Find(wxWindow* window, long id) {
  return dynamic_cast<T*>(wxWindow::FindWindowById(id, window));
}

// A click on a button, as the toolkit reports it.
inline void Press(wxWindow* window, long id) {
  wxWindow* button = wxWindow::FindWindowById(id, window);
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// A spin button pressed `presses` times, up or down.
inline void Spin(wxSpinButton* spin, bool up, int presses = 1) {
  for (int i = 0; i < presses; ++i) {
    wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
    event.SetEventObject(spin);
    spin->ProcessWindowEvent(event);
  }
}

inline void Choose(wxChoice* choice, int item) {
  choice->SetSelection(item);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetInt(item);
  event.SetEventObject(choice);
  choice->ProcessWindowEvent(event);
}

inline void Check(wxCheckBox* box, bool on) {
  box->SetValue(on);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetInt(on);
  event.SetEventObject(box);
  box->ProcessWindowEvent(event);
}

// A user's click on a check box: the state flips and the box's event fires.
inline void Toggle(wxCheckBox* box) {
  box->SetValue(!box->GetValue());
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(box->GetValue() ? 1 : 0);
  box->ProcessWindowEvent(event);
}

inline void Slide(wxSlider* slider, int value) {
  slider->SetValue(value);
  wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
  event.SetInt(value);
  event.SetEventObject(slider);
  slider->ProcessWindowEvent(event);
}

inline std::string Label(wxStaticText* text) { return text->GetLabel().ToStdString(); }

// Runs `steps` on the first shown modal window of type T once its own modal loop runs (the windows
// the dialog hook never sees); a minute without one fails.
template <typename T>
class WhenModal {
 public:
  explicit WhenModal(std::function<void(T&)> steps) : m_steps(std::move(steps)) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    m_timer.Start(20);
  }
  ~WhenModal() {
    m_timer.Stop();
    EXPECT_TRUE(m_ran) << "the dialog never ran its modal loop";
  }

 private:
  void Poll() {
    if (m_ran) return;
    if (++m_polls > 3000) {
      m_timer.Stop();
      return;
    }
    for (wxWindow* w : wxTopLevelWindows) {
      T* dialog = dynamic_cast<T*>(w);
      if (!dialog || !dialog->IsModal() || !dialog->IsShown()) continue;
      m_ran = true;
      m_timer.Stop();
      m_steps(*dialog);
      return;
    }
  }
  std::function<void(T&)> m_steps;
  wxTimer m_timer;
  bool m_ran = false;
  int m_polls = 0;
};

}  // namespace windowtest
