// Pictures of a test's own window, taken only once the window painted what the test looks for. A
// loaded display server may take a while to paint, so every helper here repaints, lets the event loop
// run, takes the picture and checks it, again and again until the check holds or a generous bound runs
// out (then the test fails naming the picture); the bound never runs past the deadline of the case (see
// wx_wait.h). Copying from the window's own client DC after Refresh + Update + Yield shows its current
// drawing, also from inside a modal loop.
//
// A window shows whole only on a screen that holds it: what lies off the screen is never drawn, so a
// picture of a window wider or taller than the screen fails its test (the test display must be made
// larger), and one that fits but stands partly off the screen is moved onto it first. Every picture a
// test keeps goes through CheckFitsScreen, here or through KeepPicture.
//
// A kept picture is written beside its name and renamed (SavePicture), so that a reader (the case of
// another process that ctest runs at the same time, whoever collects the pictures) never sees half of
// one; and a picture name belongs to one case: a second case of the program keeping the same name fails
// (CasePicture gives a shared helper's picture the name of the case that runs it).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "support/case_watchdog.h"
#include "support/wx_wait.h"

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

// The top-level window of `window` fits on the screen (else the test fails naming the picture); when it
// stands partly off the screen it is moved onto it. With no window given: every shown top-level window
// (a picture of the whole screen).
inline bool CheckFitsScreen(wxWindow* window, const std::string& name) {
  const wxRect screen(wxPoint(0, 0), wxGetDisplaySize());
  const auto fits = [&](wxWindow* top) {
    const wxRect whole = top->GetScreenRect();
    if (whole.width > screen.width || whole.height > screen.height) {
      ADD_FAILURE() << name << ": the window \"" << top->GetLabel().ToStdString(wxConvUTF8) << "\" (" << whole.width
                    << " x " << whole.height << ") is larger than the screen (" << screen.width << " x "
                    << screen.height << "): its picture would lose what lies off the screen";
      return false;
    }
    if (!screen.Contains(whole))
      top->Move(std::min(std::max(whole.x, 0), screen.width - whole.width),
                std::min(std::max(whole.y, 0), screen.height - whole.height));
    return true;
  };
  if (window) return fits(wxGetTopLevelParent(window) ? wxGetTopLevelParent(window) : window);
  bool all = true;
  for (wxWindow* top : wxTopLevelWindows)
    if (top->IsShown()) all = fits(top) && all;
  return all;
}

// "<Suite>_<Case>" of the running case, with the characters a file name should not hold ("/" of a
// parameterised case) as "_"; empty outside a case.
inline std::string CaseName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return std::string();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return name;
}

// The name of a picture that a helper shared by several cases keeps: `base` and the running case.
inline std::string CasePicture(const std::string& base) {
  const std::string name = CaseName();
  return name.empty() ? base : base + "_" + name;
}

// Takes the picture name for the running case: kept by another case of this program before, it fails
// this one (two cases that ctest runs side by side would write one file).
inline void ClaimPictureName(const std::string& path) {
  const std::string owner = CaseName();
  if (owner.empty()) return;
  static std::mutex lock;
  static std::map<std::string, std::string> owners;
  std::lock_guard<std::mutex> hold(lock);
  const auto claimed = owners.emplace(path, owner).first;
  if (claimed->second != owner)
    ADD_FAILURE() << path << ": this picture is kept by " << claimed->second << " too; give it a name of its own case";
}

// Makes the picture's folder and gives a name beside the picture, hidden, of this process and with the
// picture's extension, to write it under before it is renamed into place.
inline std::string PictureBeside(const std::string& path) {
  static std::atomic<unsigned> count{0};
  const auto slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) ::mkdir(path.substr(0, slash).c_str(), 0755);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  return folder + "." + stem + ".part" + std::to_string(::getpid()) + "-" + std::to_string(count++) + extension;
}

// Keeps the picture as `path` (written beside and renamed); false with a failure of the test when the
// file could not be written.
inline bool SavePicture(const wxImage& picture, const std::string& path, wxBitmapType type = wxBITMAP_TYPE_PNG) {
  ClaimPictureName(path);
  if (type == wxBITMAP_TYPE_PNG && !wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  if (type == wxBITMAP_TYPE_JPEG && !wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  const std::string beside = PictureBeside(path);
  bool saved = picture.IsOk() && picture.SaveFile(wxString::FromUTF8(beside.c_str()), type);
  saved = saved && std::rename(beside.c_str(), path.c_str()) == 0;
  if (!saved) std::remove(beside.c_str());
  EXPECT_TRUE(saved) << path << ": the picture could not be kept";
  return saved;
}

// Keeps a picture taken of `window` (null: of the whole screen) as `path`, once the window is known to
// fit on the screen. False (the test failed) when it does not or the file could not be written.
inline bool KeepPicture(wxWindow* window, const wxImage& picture, const std::string& path,
                        wxBitmapType type = wxBITMAP_TYPE_PNG) {
  if (!CheckFitsScreen(window, path)) return false;
  return SavePicture(picture, path, type);
}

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
  if (!CheckFitsScreen(window, name)) return wxImage();
  const auto until = WaitEnd(bound);
  EventClock clock(until);
  WaitingFor waiting("the picture " + name);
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
  ADD_FAILURE() << name << ": the window never showed the picture looked for within "
                << (until == CaseDeadline() ? std::string("the case's deadline") : std::to_string(bound.count()) + " s")
                << " (" << (picture.IsOk() ? std::to_string(PictureColours(picture)) + " colours" : std::string("no picture"))
                << ")";
  return picture;
}

// The window's painted client area, copied from the window itself once check() holds for it.
inline wxImage WaitForPainted(wxWindow* window, const std::string& name, const PictureCheck& check = NotBlank,
                              std::chrono::seconds bound = kPaintBound) {
  return WaitForPicture(window, name, [window] { return ClientPicture(window); }, check, bound);
}

// The picture `shoot` writes to the file it is given (e.g. the program's own screenshot of the window),
// taken again until that file holds a picture check() holds for; it is then kept as `file` (written
// beside and renamed). Returns the picture loaded from the file.
inline wxImage WaitForKeptFile(wxWindow* window, const std::string& file,
                               const std::function<void(const wxString& into)>& shoot,
                               const PictureCheck& check = NotBlank, std::chrono::seconds bound = kPaintBound) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  ClaimPictureName(file);
  const std::string beside = PictureBeside(file);
  const wxImage kept = WaitForPicture(
      window, file,
      [&] {
        std::remove(beside.c_str());
        shoot(wxString::FromUTF8(beside.c_str()));
        wxImage shot;
        wxLogNull quiet;  // a missing or half-written file is one more try, not a message box
        if (!shot.LoadFile(wxString::FromUTF8(beside.c_str()), wxBITMAP_TYPE_ANY)) return wxImage();
        return shot;
      },
      check, bound);
  if (std::rename(beside.c_str(), file.c_str()) != 0) {
    std::remove(beside.c_str());
    ADD_FAILURE() << file << ": the picture could not be kept";
  }
  return kept;
}

}  // namespace testsupport
