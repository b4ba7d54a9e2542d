// Shared GUI helpers: conversions, time stamps, screenshots.
#include "utils.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <system_error>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/window.h>

#include "BoxParent.h"
#include "BusyWait.h"
#include "ParamFlash.h"
#include "wxMacAddr.h"

namespace utils {

namespace {

// A screenshot written within this long shows no busy window.
constexpr std::chrono::milliseconds kQuickWrite(100);

}  // namespace

std::string tostdString(const wxString& text) {
  wxScopedCharBuffer bytes = text.utf8_str();
  if (!bytes.data()) return std::string();
  return std::string(bytes.data(), bytes.length());
}

namespace {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF. The toolkit's own
// decoder lets overlong forms through and re-encodes them, so "\xC0\xAE" would come back as "." and a
// name checked as bytes could change meaning once converted.
bool IsWellFormedUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    size_t extra;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (size_t k = 2; k <= extra; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

// Text that is not well-formed UTF-8 gives an empty string, as the toolkit's conversion does for
// other malformed input.
wxString towxString(const std::string& text) {
  if (!IsWellFormedUtf8(text)) return wxString();
  return wxString::FromUTF8(text.data(), text.size());
}

void ConvertMACAddress(const wxString& text, uint8_t mac[6]) { wxMacAddr(text).GetValue(mac); }

void ConvertMACAddress(const std::string& text, uint8_t mac[6]) { wxMacAddr(text).GetValue(mac); }

void ConvertMACAddress(const uint8_t mac[6], std::string& text) { wxMacAddr(mac).GetValue(text); }

void ConvertMACAddress(const uint8_t mac[6], wxString& text) { wxMacAddr(mac).GetValue(text); }

bool ToBuf(uint8_t* buffer, long long value) {
  if (!buffer) return false;
  unsigned long long v = static_cast<unsigned long long>(value);
  for (int i = 5; i >= 0; --i) {
    buffer[i] = static_cast<uint8_t>(v & 0xFF);
    v >>= 8;
  }
  return true;
}

long long HexTextToLongLong(const std::string& text) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text)
    if (c != ':') digits.push_back(c);
  errno = 0;
  char* end = nullptr;
  // strtoll reads what it can; a text it cannot read at all gives 0, one past the range is clamped.
  long long value = std::strtoll(digits.c_str(), &end, 16);
  if (end == digits.c_str()) return 0;
  return value;
}

long long ToLongLong(const wxString& text) { return HexTextToLongLong(tostdString(text)); }

wxString GetAppVersionInfo() { return wxString::Format("v%d.%d", 1, 0); }

std::string FormatTimeStamp(const std::tm& when) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4d%.2d%.2d_%.2d%.2d%.2d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

void Now(wxString& out) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  out = wxString::FromAscii(FormatTimeStamp(local).c_str());
}

bool Screenshot(wxWindow* window, const wxString& file, std::string* why) {
  const auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (!window) return refuse("no window to take");
  wxSize size = window->GetClientSize();
  if (size.x <= 0 || size.y <= 0) return refuse("the window shows nothing to take");
  // The picture is taken here, from the window as it shows (the busy window must not be in it).
  wxClientDC source(window);
  wxBitmap bitmap(size.x, size.y);
  {
    wxMemoryDC target(bitmap);
    target.Blit(0, 0, size.x, size.y, &source, 0, 0);
  }
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  // Its data are its own (no other image shares them): the worker below alone uses them until it ends.
  const wxImage picture = bitmap.ConvertToImage();
  // Saved as every file the user names: the picture's folder is the user's choice. It is made a JPEG
  // and written on a worker that touches no window: a file that takes it at once shows nothing more;
  // one that keeps it waiting (a slow disk, a pipe whose reader is slow) is waited for under the busy
  // window, which repaints meanwhile.
  const std::string path(file.fn_str());
  const auto write = [&path, &picture, why] {
    wxMemoryOutputStream jpeg;
    if (!picture.IsOk() || !picture.SaveFile(jpeg, wxBITMAP_TYPE_JPEG)) {
      if (why) *why = "the picture could not be made";
      return false;
    }
    std::vector<uint8_t> bytes(jpeg.GetLength());
    if (!bytes.empty()) jpeg.CopyTo(bytes.data(), bytes.size());
    return ParamFlashWriteFile(path, bytes, why);
  };
  std::future<bool> writing;
  try {
    writing = std::async(std::launch::async, write);
  } catch (const std::system_error&) {
    return write();  // no thread to be had: made and written here
  }
  if (writing.wait_for(kQuickWrite) != std::future_status::ready) {
    BusyWait busy(window, "Saving data...");
    while (writing.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) BusyWait::Pump();
  }
  return writing.get();
}

void TakeScreenshot(wxWindow* window, const wxString& file) {
  std::string why;
  if (Screenshot(window, file, &why)) return;
  wxMessageBox("Cannot save the screenshot:\n" + wxString::FromUTF8(why.c_str()), "Saving screenshot...",
               wxOK | wxICON_EXCLAMATION, box_parent::For(window));
}

}  // namespace utils
