// A window as the screen shows it, for GUI tests: its client area painted through its own paint handler
// and copied from the window itself (never the whole display), and the pixels of a colour counted in it.
#pragma once

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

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

// Repaints and copies the window's client area into `shot` until `count` finds something in the copy or
// 20 seconds pass; what `count` found in the last copy.
inline int CopyUntilPainted(wxWindow* window, wxBitmap& shot, const std::function<int(const wxImage&)>& count) {
  const wxSize size = window->GetClientSize();
  shot = wxBitmap(size.x, size.y);
  int found = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

}  // namespace vyratest
