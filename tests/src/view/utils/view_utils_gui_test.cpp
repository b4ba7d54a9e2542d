// Screenshots of a window's client area into JPEG files, on a real display; and the slow reader that the
// tests of the saves into a pipe hold the writer with until the windows repainted.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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

// The slow reader of the saves into a pipe: it holds the writer until the windows' repaints it asks for
// came since the writer's first bytes, or until its pause passed when none came (a save that holds the
// GUI thread), and tells which; and whether the writer waited on it then, which a writer of less than the
// pipe's page that was gone at once did not.
TEST(BusyRepaints, TheSlowReaderLetsGoForTheRepaintsOrAfterItsPause) {
  struct Case {
    const char* what;
    bool repainting;  // the windows repaint (one at a time until the reader let go)
    size_t bytes;     // written, then the writer closes its end
    bool byTurns, writerWaited;
  };
  const Case cases[] = {
      {"the windows repaint", true, 3 * 4096, true, true},
      {"no repaint: the reader lets go after its pause", false, 3 * 4096, false, true},
      {"less than a page, the writer gone before the repaints", true, 100, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchDir dir;
    std::atomic<size_t> repaints{0};
    const auto pause = c.repainting ? std::chrono::milliseconds(60000) : std::chrono::milliseconds(200);
    testsupport::SlowReaderPipe pipe(dir.file("pipe"), {pause, [&repaints] { return repaints.load(); }, 20});
    ASSERT_TRUE(pipe.made());
    std::thread writer([&] {
      const int fd = ::open(pipe.path().c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      const std::string bytes(c.bytes, 'x');
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      ::close(fd);
    });
    if (c.bytes < 4096) writer.join();  // gone before any repaint
    testsupport::SlowReaderPipe::Held held;
    if (c.repainting) {
      for (int i = 0; i < 60000 && !(held = pipe.Hold(std::chrono::milliseconds(1))).byTurns; ++i) ++repaints;
    } else {
      held = pipe.Hold();
    }
    EXPECT_EQ(pipe.Received().size(), c.bytes);
    if (writer.joinable()) writer.join();
    EXPECT_EQ(held.byTurns, c.byTurns);
    EXPECT_EQ(held.writerWaited, c.writerWaited);
  }
}

}  // namespace
