// The main frame's command rules without a window: the help file beside the executable, the codes
// and texts of a failed opening, and the whole-or-nothing write of a built image.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FrameCommandRules.h"
#include "support/test_paths.h"

namespace {

class RecordingOpener : public frame_commands::IDesktopOpener {
 public:
  bool answer = true;
  std::vector<wxString> opened;
  bool Open(const wxString& path) override {
    opened.push_back(path);
    return answer;
  }
};

TEST(FrameHelp, HelpFileBesideTheExecutableAndTheCodesOfOpeningIt) {
  EXPECT_EQ(frame_commands::HelpFilePath("/opt/corvanta/bin/corvanta"), "/opt/corvanta/bin/help.chm");
  // No 260-character limit on the path.
  const std::string deep = "/" + std::string(300, 'd') + "/corvanta";
  EXPECT_EQ(frame_commands::HelpFilePath(deep), "/" + std::string(300, 'd') + "/help.chm");

  testsupport::ScratchDir dir;
  RecordingOpener opener;
  const wxString help = dir.file("help.chm");
  EXPECT_EQ(frame_commands::OpenHelp(help, opener), frame_commands::kHelpNotFound);
  EXPECT_EQ(frame_commands::kHelpNotFound, 2);
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_EQ(frame_commands::OpenHelp(dir.path(), opener), frame_commands::kHelpNotFound);  // a folder
  std::fclose(std::fopen(dir.file("help.chm").c_str(), "wb"));
  EXPECT_GT(frame_commands::OpenHelp(help, opener), 31);
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], help);
  opener.answer = false;
  const int failed = frame_commands::OpenHelp(help, opener);
  EXPECT_LE(failed, 31);
  EXPECT_EQ(frame_commands::HelpErrorMessage(failed, help), wxString::Format("Error opening help.chm file\nError Code: %d.", failed));
}

TEST(FrameHelp, MessagesByCode) {
  const wxString path = "/x/help.chm";
  struct Case {
    int code;
    wxString text;
  };
  const Case cases[] = {
      {2, "Help.chm file not found\nPlease check the folder and file name\n/x/help.chm\nError Code: 2."},
      {3, "Help.chm file not found\nPlease check the folder and file name\n/x/help.chm\nError Code: 3."},
      {31, "There is no application associated with the chm file.\nError Code: 31."},
      {8, "There was not enough memory to complete the operation.\nError Code: 8."},
      {0, "Error opening help.chm file\nError Code: 0."},
      {1, "Error opening help.chm file\nError Code: 1."},
  };
  for (const Case& c : cases) EXPECT_EQ(frame_commands::HelpErrorMessage(c.code, path), c.text) << c.code;
}

TEST(FrameImageFile, WholeOrNothing) {
  testsupport::ScratchDir dir;
  const std::string target = dir.file("image.bin");
  const unsigned char bytes[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(frame_commands::WriteWholeFile(target, bytes, sizeof bytes));
  EXPECT_EQ(testsupport::ReadFile(target), std::string("\x01\x02\x03\x04\x05", 5));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0044, 0u);  // readable by others as a plain new file, not the temporary's 0600

  // Over an existing file: replaced whole.
  const unsigned char other[] = {9};
  ASSERT_TRUE(frame_commands::WriteWholeFile(target, other, sizeof other));
  EXPECT_EQ(testsupport::ReadFile(target), "\x09");

  // Writes that cannot complete leave the target as it was and nothing beside it.
  EXPECT_FALSE(frame_commands::WriteWholeFile(dir.file("missing/x.bin"), bytes, sizeof bytes));
  EXPECT_FALSE(frame_commands::WriteWholeFile(target, nullptr, 4));
  EXPECT_EQ(testsupport::ReadFile(target), "\x09");
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1u);
}

}  // namespace
