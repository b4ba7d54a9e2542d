// Pictures of a test's own window, taken only once the window painted what the test looks for. A
// loaded display server may take a while to paint, so every helper here repaints, lets the event loop
// run, takes the picture and checks it, again and again until the check holds or a generous bound runs
// out (then the test fails naming the picture). Copying from the window's own client DC after
// Refresh + Update + Yield shows its current drawing, also from inside a modal loop.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/window.h>

namespace testsupport {

using PictureCheck = std::function<bool(const wxImage&)>;

// How long a picture may take to appear on a loaded machine.
constexpr std::chrono::seconds kPaintBound{60};

// Distinct colours in the picture, counted up to `enough`.
inline size_t PictureColours(const wxImage& image, size_t enough = 64) {
  std::set<unsigned> seen;
  if (!image.IsOk()) return 0;
  const unsigned char* p = image.GetData();
  const long pixels = long(image.GetWidth()) * image.GetHeight();
  for (long i = 0; i < pixels && seen.size() < enough; ++i, p += 3)
    seen.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
  return seen.size();
}

// Pixels darker than `below` in the red channel (text and frame lines on a light window).
inline int DarkPixels(const wxImage& image, int below = 100) {
  int count = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) count += image.GetRed(x, y) < below;
  return count;
}

// A picture is blank when it holds fewer than three colours.
inline bool NotBlank(const wxImage& image) { return PictureColours(image, 3) >= 3; }

// Asks the window to paint itself now and lets the event loop deliver what is pending.
inline void Repaint(wxWindow* window) {
  window->Refresh();
  window->Update();
  wxTheApp->Yield(true);
}

// The window's client area as it shows now, copied from the window itself (an empty image while the
// window has no size).
inline wxImage ClientPicture(wxWindow* window) {
  const wxSize size = window->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return wxImage();
  wxBitmap shot(size.x, size.y);
  {
    wxClientDC source(window);
    wxMemoryDC target(shot);
    target.Blit(0, 0, size.x, size.y, &source, 0, 0);
  }
  return shot.ConvertToImage();
}

// Two pictures alike, pixel for pixel.
inline bool SamePicture(const wxImage& a, const wxImage& b) {
  return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

// Repeats { repaint the window, take() } until check() holds for the picture taken and the picture has
// settled (the same as the one before: a picture taken while the display server is still painting
// passes a loose check such as "not blank" half-drawn), or `bound` runs out: then the test fails naming
// `name`. A window that keeps changing (a live plot) is taken as it is once check() held for
// kSettleBound. Returns the last picture taken.
constexpr std::chrono::seconds kSettleBound{10};
inline wxImage WaitForPicture(wxWindow* window, const std::string& name, const std::function<wxImage()>& take,
                              const PictureCheck& check = NotBlank, std::chrono::seconds bound = kPaintBound) {
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + bound;
  std::chrono::steady_clock::time_point firstHeld{};
  wxImage picture, before;
  for (;;) {
    Repaint(window);
    picture = take();
    const auto now = std::chrono::steady_clock::now();
    if (picture.IsOk() && check(picture)) {
      if (firstHeld == std::chrono::steady_clock::time_point{}) firstHeld = now;
      if (SamePicture(picture, before) || now - firstHeld >= kSettleBound || now >= until) return picture;
    } else if (now >= until) {
      break;
    }
    before = picture;
  }
  ADD_FAILURE() << name << ": the window never showed the picture looked for within " << bound.count() << " s ("
                << (picture.IsOk() ? std::to_string(PictureColours(picture)) + " colours" : std::string("no picture"))
                << ")";
  return picture;
}

// The window's painted client area, copied from the window itself once check() holds for it.
inline wxImage WaitForPainted(wxWindow* window, const std::string& name, const PictureCheck& check = NotBlank,
                              std::chrono::seconds bound = kPaintBound) {
  return WaitForPicture(window, name, [window] { return ClientPicture(window); }, check, bound);
}

// The picture `shoot` writes to `file` (e.g. the program's own screenshot of the window), taken again
// until the file holds a picture check() holds for. Returns the picture loaded from the file.
inline wxImage WaitForKeptFile(wxWindow* window, const std::string& file, const std::function<void()>& shoot,
                               const PictureCheck& check = NotBlank, std::chrono::seconds bound = kPaintBound) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const auto slash = file.rfind('/');
  if (slash != std::string::npos && slash > 0) ::mkdir(file.substr(0, slash).c_str(), 0755);
  return WaitForPicture(
      window, file,
      [&] {
        std::remove(file.c_str());
        shoot();
        wxImage kept;
        wxLogNull quiet;  // a missing or half-written file is one more try, not a message box
        if (!kept.LoadFile(wxString::FromUTF8(file.c_str()), wxBITMAP_TYPE_ANY)) return wxImage();
        return kept;
      },
      check, bound);
}

}  // namespace testsupport
