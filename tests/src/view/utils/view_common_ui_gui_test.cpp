// The common dialogs on a real display: the texts, captions and icons of the boxes, the answers of the
// text-entry and yes/no dialogs, the byte display, PNG and icon loading from the resource folder, and
// the disabling of check boxes and choices.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "DeploymentManager.h"
#include "UIWrappers.h"
#include "common_ui.h"
#include "support/wx_test_support.h"

namespace {

namespace fs = std::filesystem;

// The recorder captures each box's message, caption, style and default value, and answers with
// answer and entered.
class ViewCommonUiGuiTest : public testing::Test {
 protected:
  testsupport::DialogRecorder dialogs;
};

TEST_F(ViewCommonUiGuiTest, WarningAndErrorBoxes) {
  // Both boxes return wxOK.
  EXPECT_EQ(common_ui::DisplayWindowWarning("Check the cable", "Network"), wxOK);
  EXPECT_EQ(common_ui::DisplayWindowError("Cannot open file", "Files"), wxOK);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].message, wxString("Check the cable"));
  EXPECT_EQ(dialogs.shown[0].caption, wxString("Network"));
  EXPECT_TRUE(dialogs.shown[0].style & wxICON_WARNING);
  EXPECT_TRUE(dialogs.shown[0].style & wxOK);
  EXPECT_TRUE(dialogs.shown[1].style & wxICON_ERROR);
  EXPECT_EQ(dialogs.shown[1].caption, wxString("Files"));
}

TEST_F(ViewCommonUiGuiTest, LengthRuleBoxes) {
  common_ui::DisplayWindowErrorNPWLen();
  common_ui::DisplayWindowErrorDPWLen();
  common_ui::DisplayWindowErrorHFIDLen();
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].message,
            wxString("The length of a NPW shall be between 8 and 64 characters inclusive."));
  EXPECT_EQ(dialogs.shown[1].message,
            wxString("The length of a DPW shall be between 16 and 64 characters inclusive."));
  EXPECT_EQ(dialogs.shown[2].message, wxString("The length of HFID shall be between 1 and 64 characters inclusive."));
  for (const auto& box : dialogs.shown) {
    // All three length boxes share an empty caption and the warning icon.
    EXPECT_EQ(box.caption, wxString(""));
    EXPECT_TRUE(box.style & wxICON_WARNING);
  }
}

TEST_F(ViewCommonUiGuiTest, TextEntryGivesTheTextOnlyOnOk) {
  dialogs.entered = "Office";
  wxString value = "before";
  // On OK the value becomes the entered text. The recorded default is the third argument, not the
  // variable's earlier content.
  EXPECT_TRUE(common_ui::TextEntryDlg("Adapter name:", "Change Name", "Living room", value));
  EXPECT_EQ(value, wxString("Office"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, wxString("Change Name"));
  EXPECT_EQ(dialogs.shown[0].value, wxString("Living room"));

  dialogs.answer = wxID_CANCEL;
  EXPECT_FALSE(common_ui::TextEntryDlg("Adapter name:", "Change Name", "Living room", value));
  // On cancel the call returns false and the value is left as it was.
  EXPECT_EQ(value, wxString("Office"));
}

TEST_F(ViewCommonUiGuiTest, YesNoQuestion) {
  dialogs.answer = wxID_YES;
  // Only wxID_YES gives true; wxID_NO and wxID_CANCEL both give false.
  EXPECT_TRUE(common_ui::YesNoDlg("Restart the adapter?", "Restart"));
  dialogs.answer = wxID_NO;
  EXPECT_FALSE(common_ui::YesNoDlg("Restart the adapter?", "Restart"));
  dialogs.answer = wxID_CANCEL;
  EXPECT_FALSE(common_ui::YesNoDlg("Restart the adapter?", "Restart"));
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[0].message, wxString("Restart the adapter?"));
  EXPECT_TRUE(dialogs.shown[0].style & wxYES_NO);
  EXPECT_TRUE(dialogs.shown[0].style & wxICON_INFORMATION);
}

class ViewCommonUiWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Controls created on the frame are destroyed along with it in TearDown.
    frame = new wxFrame(nullptr, wxID_ANY, "window");
    frame->Show();
  }
  void TearDown() override { frame->Destroy(); }
  wxFrame* frame = nullptr;
};

TEST_F(ViewCommonUiWindowTest, ByteArrayDisplay) {
  auto* text = new wxTextCtrl(frame, wxID_ANY, "old");
  common_ui::DisplayArray(text, {0x0A, 0xFF});
  // Each byte is written as 0x plus two uppercase hex digits and a trailing space. An empty array
  // clears the control, and a null control is ignored.
  EXPECT_EQ(text->GetValue(), wxString("0x0A 0xFF "));
  common_ui::DisplayArray(text, {});
  EXPECT_TRUE(text->GetValue().empty());
  common_ui::DisplayArray(nullptr, {1});
}

TEST_F(ViewCommonUiWindowTest, DisablingCheckBoxesAndChoices) {
  auto* box = new wxCheckBox(frame, wxID_ANY, "LED");
  box->SetValue(true);
  // Disabling through a wrapper also clears the check, and disabling a choice selects its first
  // item.
  wCheckBox wrapped(box);
  common_ui::DisableCheckBox(&wrapped);
  EXPECT_FALSE(box->IsEnabled());
  EXPECT_FALSE(box->GetValue());

  auto* choice = new wxChoice(frame, wxID_ANY);
  choice->Append("slow");
  choice->Append("fast");
  choice->SetSelection(1);
  wChoice wrappedChoice(choice);
  common_ui::DisableChoice(&wrappedChoice);
  EXPECT_FALSE(choice->IsEnabled());
  EXPECT_EQ(choice->GetSelection(), 0);

  // Wrappers with no control keep their own state and are treated the same way.
  wCheckBox bare;
  bare.SetValue(true);
  common_ui::DisableCheckBox(&bare);
  EXPECT_FALSE(bare.IsEnabled());
  EXPECT_FALSE(bare.IsChecked());
  wChoice bareChoice;
  bareChoice.Append("a");
  bareChoice.Append("b");
  bareChoice.SetSelection(1);
  common_ui::DisableChoice(&bareChoice);
  EXPECT_EQ(bareChoice.GetSelection(), 0);
  EXPECT_FALSE(bareChoice.IsEnabled());

  // The overloads taking wx controls directly behave like the wrapped ones.
  auto* direct = new wxCheckBox(frame, wxID_ANY, "direct");
  direct->SetValue(true);
  common_ui::DisableCheckBox(direct);
  EXPECT_FALSE(direct->IsEnabled() || direct->GetValue());
  auto* empty = new wxChoice(frame, wxID_ANY);
  // The wx assertion count is taken before and must be unchanged after disabling the empty choice.
  const int asserts = testsupport::WxAssertCount();
  common_ui::DisableChoice(empty);  // no first item to select, and no assertion for trying
  EXPECT_FALSE(empty->IsEnabled());
  EXPECT_EQ(testsupport::WxAssertCount(), asserts);
}

// Writes files into the resource folder (beside the test program) for one test and removes them.
class ViewResourceTest : public ViewCommonUiWindowTest {
 protected:
  void SetUp() override {
    ViewCommonUiWindowTest::SetUp();
    // The resource folder is created if it is missing.
    res = DeploymentManager::GetInstance()->GetResourcesDir().ToStdString();
    fs::create_directories(res);
  }
  void TearDown() override {
    // Only this test's files go: the folder (next to the test programs) is shared by test processes
    // that run at the same time.
    for (const std::string& f : made) fs::remove(f);
    // Destroys the singleton so the next test starts with a fresh deployment manager.
    DeploymentManager::Destroy();
    ViewCommonUiWindowTest::TearDown();
  }
  std::string res;
  std::vector<std::string> made;
};

TEST_F(ViewResourceTest, PngFromTheResourceFolder) {
  wxImage image(12, 7);
  image.SetRGB(wxRect(0, 0, 12, 7), 200, 10, 10);
  // The PNG handler is registered only if it is not already present.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  const std::string file = res + "/view_common_ui_test.png";
  ASSERT_TRUE(image.SaveFile(wxString(file), wxBITMAP_TYPE_PNG));
  made.push_back(file);
  // Loaded by file name from the resource folder. A missing name gives an invalid bitmap.
  wxBitmap bitmap = common_ui::ConvertImageToBitmap("view_common_ui_test.png");
  ASSERT_TRUE(bitmap.IsOk());
  EXPECT_EQ(bitmap.GetWidth(), 12);
  EXPECT_EQ(bitmap.GetHeight(), 7);
  EXPECT_FALSE(common_ui::ConvertImageToBitmap("view_common_ui_missing.png").IsOk());
}

TEST_F(ViewResourceTest, WindowIconFromTheResourceFolder) {
  // A null window is accepted.
  common_ui::SetWindowIcon(nullptr);
  const std::string file = res + "/tvk_icon.ico";
  // Skips when an icon already exists in the resource folder or in ./res, because then the no-icon
  // step cannot be checked.
  if (fs::exists(file) || fs::exists("res/tvk_icon.ico")) GTEST_SKIP() << "an icon is installed already";
  common_ui::SetWindowIcon(frame);  // no icon file: nothing set, nothing asked
  EXPECT_TRUE(frame->GetIcons().IsEmpty());
  wxImage image(16, 16);
  image.SetRGB(wxRect(0, 0, 16, 16), 10, 10, 200);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
  ASSERT_TRUE(image.SaveFile(wxString(file), wxBITMAP_TYPE_ICO));
  made.push_back(file);
  common_ui::SetWindowIcon(frame);
  // Exactly one icon is set, taken from the 16-pixel file written above.
  ASSERT_EQ(frame->GetIcons().GetIconCount(), 1u);
  EXPECT_EQ(frame->GetIcons().GetIconByIndex(0).GetWidth(), 16);
}

}  // namespace
