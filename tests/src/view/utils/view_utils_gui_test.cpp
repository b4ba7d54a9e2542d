// Screenshots of a window's client area into JPEG files, on a real display; and the tests' measure of how
// long the windows stood still while a save waited.
#include <gtest/gtest.h>

#include <chrono>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "src/view/utils/busy_repaints.h"
#include "support/test_paths.h"
#include "support/wx_test_support.h"
#include "utils.h"

namespace {

TEST(ViewUtilsGuiTest, ScreenshotSavesTheClientAreaAsJpeg) {
  testsupport::ScratchDir dir;
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "shot", wxDefaultPosition, wxSize(320, 240));
  new wxPanel(frame);
  frame->Show();
  const wxSize client = frame->GetClientSize();
  ASSERT_GT(client.x, 0);
  const std::string file = dir.file("shot.jpg");
  utils::Screenshot(frame, wxString(file));
  const std::string bytes = testsupport::ReadFile(file);
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);  // JPEG start-of-image marker
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  wxImage image;
  ASSERT_TRUE(image.LoadFile(wxString(file), wxBITMAP_TYPE_JPEG));
  EXPECT_EQ(image.GetSize(), client);
  utils::Screenshot(nullptr, wxString(dir.file("none.jpg")));  // no window, no file, no crash
  EXPECT_TRUE(testsupport::ReadFile(dir.file("none.jpg")).empty());
  frame->Destroy();
}

// The measure of the slow-pipe saves: how long the windows stood still while a reader held the writer.
// Seen from the repaints the busy window let through once it was up; where it came up only once the
// writer had begun, or after the reader let go, the stretch from the click to its first paint was not
// seen at all and counts whole, so that a GUI thread held before the busy window showed is never
// measured as still for no time.
TEST(BusyRepaints, StillWhileHeldCountsWhatTheRepaintsDidNotShow) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point click = Clock::now();
  const auto at = [click](int ms) { return click + std::chrono::milliseconds(ms); };
  struct Case {
    const char* what;
    int busyShown;        // -1: none came up
    int gapFrom, gapTo;   // no repaint in between (else one every 15 ms once the busy window is up)
    long long still;
  };
  // The click at 0, the work's end at 3000; the reader holds the writer from 200 to 2700.
  const Case cases[] = {
      {"the busy window up before the hold", 100, 0, 0, 15},
      {"the busy window up before the hold, the windows still from 1000 to 2000", 100, 1000, 2000, 1000},
      {"no busy window: the whole hold", -1, 0, 0, 2500},
      {"the busy window up halfway through the hold", 1500, 0, 0, 1500},
      {"the busy window up only after the reader let go", 2800, 0, 0, 2800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    busytest::Repaints r;
    r.start = at(0);
    r.end = at(3000);
    if (c.busyShown >= 0) {
      r.busyShown = at(c.busyShown);
      for (int ms = c.busyShown + 15; ms < 3000; ms += 15)
        if (ms < c.gapFrom || ms >= c.gapTo) r.at.push_back(at(ms));
    }
    EXPECT_NEAR(static_cast<double>(busytest::StillWhileHeld(r, at(200), at(2700)).count()),
                static_cast<double>(c.still), 30.0);
  }
}

}  // namespace
