// The "Leds and Buttons" window opened from the main frame's customisation menu after the frame loaded
// the parameters of a simulated adapter, through the running engine in a private network namespace:
// the logged-in K7 adapter gets K7 page helpers, the K3 adapter (logged in instead) K3 ones; OK saves
// into the frame's container only, Cancel changes nothing, and no frame reaches an adapter from the
// window. Test pages stand in for the real page helpers. The window's picture is kept.
//
// This program has a main() of its own: it enters the namespace, then starts wxWidgets on the display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/panel.h>

#include "ButtonWnds.h"
#include "src/view/channel_mon_vyra/painted_window.h"
#include "src/view/custom/custom_container_support.h"
#include "src/view/upgrade/upgrade_dialogs.h"
#include "src/view/main/frame_custom_net_fixture.h"
#include "support/netns_wx_main.h"
#include "support/wx_screenshot.h"
#include "utils.h"
#include "support/wx_wait.h"

namespace enginetest {
namespace {

// A page that says which family it was made for and, once `edited` is set (as a user's edit would),
// sets one bit of led_control when saving.
class FamilyPage : public BtnLedTabBase {
 public:
  FamilyPage(std::vector<bool>& families, bool isK7, const bool& edited) : m_edited(edited) { families.push_back(isK7); }
  bool IntegrityCheck() override { return true; }
  uint32_t getLedControl(const uint32_t& v) override { return m_edited ? v | 0x00400000 : v; }  // all LEDs off

 private:
  const bool& m_edited;
};

class LedButtonFrameNet : public ViewFrameCustomNet {
 protected:
  void SetUp() override {
    ButtonWnds::SetPageFactoryForTesting([this](ButtonWnds::tE_Tab, bool isK7, ButtonWnds&) -> BtnLedTabBase* {
      return new FamilyPage(families, isK7, edited);
    });
    ViewFrameCustomNet::SetUp();
  }
  void TearDown() override {
    ViewFrameCustomNet::TearDown();
    ButtonWnds::SetPageFactoryForTesting(nullptr);
  }
  static ButtonWnds* OpenWindow() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* window = dynamic_cast<ButtonWnds*>(w))
        if (window->IsModal()) return window;
    return nullptr;
  }
  // Opens the window from the menu and runs `step` inside its modal loop.
  void OpenAndRun(const std::function<void(ButtonWnds&)>& step) {
    bool ran = false;
    frame->CallAfter([&] {
      ButtonWnds* window = nullptr;
      ASSERT_TRUE(WaitFor([&] { return (window = OpenWindow()) != nullptr; }, 30s)) << "the window never opened";
      ran = true;
      step(*window);
      if (window->IsModal()) window->Close(false);
    });
    {
      testsupport::ModalBound bound("the Leds and Buttons window");
      Menu(viewFrame::ID_MENUITEM_LED);
    }
    EXPECT_TRUE(ran);
  }
  // The window's own picture once it painted more than a blank, kept.
  static void Keep(wxWindow* window, const std::string& name) {
    wxBitmap shot;
    const auto colours = [](const wxImage& image) {
      std::set<unsigned> seen;
      const unsigned char* p = image.GetData();
      for (int i = 0; i < image.GetWidth() * image.GetHeight() && seen.size() < 16; ++i, p += 3)
        seen.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
      return seen.size() > 8 ? 1 : 0;
    };
    EXPECT_GT(vyratest::CopyUntilPainted(window, shot, colours), 0) << name << ": the window stayed blank";
    const std::string path = std::string(CORVANTA_ARTEFACT_DIR) + "/" + name;
    testsupport::WaitForKeptFile(window, path, [&](const wxString& into) { utils::Screenshot(window, into); },
                                 [&](const wxImage& image) { return colours(image) > 0; });
  }
  std::vector<bool> families;
  bool edited = false;
};

TEST_F(LedButtonFrameNet, K7AdapterGetsK7HelpersAndOkSavesIntoTheContainerOnly) {
  Boxes boxes;
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK7));
  CustomParamContainer& box = frame->GetContainer();
  ASSERT_EQ(box.GetFlashChannel(), PARAM_CHANNEL_K7);
  uint32_t control = 0;
  ASSERT_TRUE(box.GetParamValue(led_control, control));
  const int modified = box.GetNumParamsModified();
  const size_t seen = Sim().Log().size();
  OpenAndRun([&](ButtonWnds& window) {
    EXPECT_EQ(window.GetTitle(), "Leds and Buttons");
    EXPECT_EQ(window.GetNotebook()->GetSelection(), 0);
    EXPECT_TRUE(window.GetPagePanel(LedButtonPages::TAB_GENERAL)->IsEnabled());
    Keep(&window, "ledbutton_window_from_frame_k7.jpg");
    edited = true;
    wxCommandEvent ok(wxEVT_BUTTON, static_cast<int>(ButtonWnds::ID_BUTTON_OK));
    window.GetEventHandler()->ProcessEvent(ok);
    EXPECT_FALSE(window.IsModal());
  });
  ASSERT_EQ(families.size(), 11u);
  for (bool k7 : families) EXPECT_TRUE(k7);
  uint32_t after = 0;
  ASSERT_TRUE(box.GetParamValue(led_control, after));
  // The page's bit is set; every bit no page sets keeps what the adapter holds.
  EXPECT_EQ(after, control | 0x00400000u);
  EXPECT_EQ(box.GetNumParamsModified(), modified + 1);
  EXPECT_TRUE(boxes.messages.empty());
  // Only the frame writes to an adapter: nothing was set on either adapter by the window.
  size_t sets = 0;
  const auto log = Sim().Log();
  for (size_t i = seen; i < log.size(); ++i) sets += log[i].type == simadapter::SimFlashDevices::kSetParam;
  EXPECT_EQ(sets, 0u);
}

TEST_F(LedButtonFrameNet, K3AdapterGetsK3HelpersAndCancelChangesNothing) {
  Boxes boxes;
  ASSERT_EQ(login->ConnectToDevice(Text(kK3)), 1);
  Menu(viewFrame::ID_MENUITEM_LOADFROMADAPTOR);
  ASSERT_EQ(viewFrame::GetCustomSourceNameLoaded(), Text(kK3));
  CustomParamContainer& box = frame->GetContainer();
  ASSERT_EQ(box.GetFlashChannel(), PARAM_CHANNEL_K3);
  const int before = box.GetNumParamsModified();
  OpenAndRun([&](ButtonWnds& window) {
    Keep(&window, "ledbutton_window_from_frame_k3.jpg");
    wxCommandEvent cancel(wxEVT_BUTTON, static_cast<int>(ButtonWnds::ID_BUTTON_CANCEL));
    window.GetEventHandler()->ProcessEvent(cancel);
    EXPECT_FALSE(window.IsModal());
  });
  ASSERT_EQ(families.size(), 11u);
  for (bool k7 : families) EXPECT_FALSE(k7);
  EXPECT_EQ(box.GetNumParamsModified(), before);
}

TEST_F(LedButtonFrameNet, ImageFilesGetTheHelpersOfTheirFamily) {
  struct Case {
    t_flash_type kind;
    t_param_channel channel;
    bool k7;
  };
  for (const Case& k : {Case{FLASH_TYPE_K3_PARAMCONFIG, PARAM_CHANNEL_K3, false},
                        Case{FLASH_TYPE_K7_PARAMCONFIG, PARAM_CHANNEL_K7, true}}) {
    SCOPED_TRACE(k.k7 ? "K7 image" : "K3 image");
    frame->UnloadCustomData();
    const std::string path = dir.file(k.k7 ? "k7.bin" : "k3.bin");
    customtest::WriteBytes(path, customtest::Image(k.kind));
    {
      upgradetest::ScriptedDialogs dialogs(wxID_OK);
      dialogs.chosen = wxString::FromUTF8(path.c_str());
      Menu(viewFrame::ID_MENUITEM_LOADFROMPARAMCONFIG);
    }
    CustomParamContainer& box = frame->GetContainer();
    ASSERT_TRUE(box.IsInit());
    ASSERT_EQ(box.GetFlashChannel(), k.channel);
    families.clear();
    const int before = box.GetNumParamsModified();
    OpenAndRun([&](ButtonWnds& window) {
      EXPECT_TRUE(window.GetPagePanel(LedButtonPages::TAB_GPIO_MAPPING)->IsEnabled());
      Keep(&window, k.k7 ? "ledbutton_window_from_frame_k7_file.jpg" : "ledbutton_window_from_frame_k3_file.jpg");
      window.Close(false);
    });
    ASSERT_EQ(families.size(), 11u);
    for (bool family : families) EXPECT_EQ(family, k.k7);
    EXPECT_EQ(box.GetNumParamsModified(), before);
  }
}

}  // namespace
}  // namespace enginetest

int main(int argc, char** argv) { return testsupport::RunNetnsWxTests(argc, argv); }
