// Screenshots of a window's client area into JPEG files, on a real display.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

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

}  // namespace
