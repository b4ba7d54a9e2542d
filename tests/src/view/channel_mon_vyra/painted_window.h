// A window as the screen shows it, for GUI tests: its client area painted through its own paint handler
// and copied from the window itself (never the whole display), the pixels of a colour counted in it, and
// the pictures the tests keep, checked not to be blank.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/window.h>

#include "support/wx_screenshot.h"
#include "support/wx_wait.h"

namespace vyratest {

// The pixels of a colour inside `area` (clipped to the image).
inline int CountColour(const wxImage& img, const wxRect& area, const wxColour& colour) {
  const wxRect inside = area.Intersect(wxRect(0, 0, img.GetWidth(), img.GetHeight()));
  int count = 0;
  for (int y = inside.y; y < inside.y + inside.height; ++y)
    for (int x = inside.x; x < inside.x + inside.width; ++x)
      if (img.GetRed(x, y) == colour.Red() && img.GetGreen(x, y) == colour.Green() && img.GetBlue(x, y) == colour.Blue())
        ++count;
  return count;
}

// The pixels within `tolerance` of a colour in each channel, over the whole image (gradients and
// pictures kept as JPEG do not hold exact colours).
inline int CountNear(const wxImage& img, const wxColour& colour, int tolerance) {
  int count = 0;
  const unsigned char* p = img.GetData();
  const size_t n = static_cast<size_t>(img.GetWidth()) * img.GetHeight();
  for (size_t i = 0; i < n; ++i, p += 3)
    if (std::abs(p[0] - colour.Red()) <= tolerance && std::abs(p[1] - colour.Green()) <= tolerance &&
        std::abs(p[2] - colour.Blue()) <= tolerance)
      ++count;
  return count;
}

// A picture of one colour only: what a window copies as before the display drew it (black or its
// background), or a picture of nothing.
inline bool IsBlank(const wxImage& img) {
  if (!img.IsOk() || img.GetWidth() == 0 || img.GetHeight() == 0) return true;
  const unsigned char* p = img.GetData();
  const size_t n = static_cast<size_t>(img.GetWidth()) * img.GetHeight() * 3;
  for (size_t i = 3; i < n; ++i)
    if (p[i] != p[i % 3]) return false;
  return true;
}

// Repaints and copies the window's client area into `shot` until `count` finds something in the copy or
// `bound` (or the case's deadline) passes; what `count` found in the last copy. A window larger than the
// screen fails the test (see wx_screenshot.h).
inline int CopyUntilPainted(wxWindow* window, wxBitmap& shot, const std::function<int(const wxImage&)>& count,
                            std::chrono::seconds bound = std::chrono::seconds(60)) {
  const wxSize size = window->GetClientSize();
  shot = wxBitmap(size.x, size.y);
  int found = 0;
  if (!testsupport::CheckFitsScreen(window, "the picture of " + window->GetName().ToStdString())) return 0;
  const auto until = testsupport::WaitEnd(bound);
  testsupport::EventClock clock(until);
  while (found == 0 && std::chrono::steady_clock::now() < until) {
    window->Refresh();
    window->Update();
    wxTheApp->Yield(true);
    {
      wxClientDC source(window);
      wxMemoryDC target(shot);
      target.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    found = count(shot.ConvertToImage());
  }
  return found;
}

// Keeps the picture of a frame among the test artefacts as "<name>.png": shown and raised, its client
// area copied from the frame itself (repainted until `shows` finds what the test looks for in the copy
// and the copy is not blank, at most a minute on a loaded display). Fails the test when the picture is
// blank or never shows it.
inline void KeepPaintedPicture(wxFrame* frame, const std::string& name,
                               const std::function<int(const wxImage&)>& shows) {
  frame->Show();
  frame->Move(0, 0);
  frame->Raise();
  EXPECT_TRUE(testsupport::RunGuiUntil([&] { return frame->IsShownOnScreen(); })) << name << ": never shown";
  wxBitmap shot;
  const int found = CopyUntilPainted(
      frame, shot, [&](const wxImage& img) { return IsBlank(img) ? 0 : shows(img); }, std::chrono::seconds(60));
  const wxImage picture = shot.ConvertToImage();
  testsupport::KeepPicture(frame, picture, std::string(CORVANTA_ARTEFACT_DIR) + "/" + name + ".png");
  EXPECT_FALSE(IsBlank(picture)) << name << ": the kept picture is blank";
  EXPECT_GT(found, 0) << name << ": the kept picture does not show what the test looks for";
}

// What a kept picture must show: pixels of the colour (exactly, or within a tolerance).
inline std::function<int(const wxImage&)> Shows(const wxColour& colour, int tolerance = 0) {
  return [colour, tolerance](const wxImage& img) { return CountNear(img, colour, tolerance); };
}
// Text on white: black and white pixels both.
inline int ShowsText(const wxImage& img) {
  return std::min(CountNear(img, *wxBLACK, 0), CountNear(img, *wxWHITE, 0));
}

}  // namespace vyratest
