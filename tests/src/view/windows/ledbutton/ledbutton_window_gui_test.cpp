// The "Leds and Buttons" window on a display, driven by real events: the frame and its eleven pages,
// disabled without an image; the page helpers made per chip family (test pages stand in for the real
// ones) and kept across a second fill; OK asking about overlapping button times, then the integrity
// check, then the save; Cancel and the close box writing nothing; the blink-period fields; and the
// page kit's bindings on real controls, where a choice can show no selection; the shared frame's "Save
// to Script..." writing the helper's registers as the container holds them; the K4 container's
// channel getting the K3 helpers; the pages built only when shown (the page the window opens on when it
// is filled or shown), and a page that was never shown saving what it would have saved shown. Screenshots are kept.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ButtonWnds.h"
#include "IMyCustomHelper.h"
#include "KeptRegistersPage.h"
#include "OverlapTimesOnButtonPressedChecker.h"
#include "ParamDescriptorLib.h"
#include "src/view/channel_mon_vyra/painted_window.h"
#include "src/view/custom/custom_container_support.h"
#include "src/view/windows/settings/param_window_driver.h"
#include "src/view/windows/settings/settings_test_support.h"
#include "support/wx_screenshot.h"
#include "support/wx_test_support.h"
#include "utils.h"

namespace {

using Regs = ButtonsHelper::tS_Regs;

// What the test pages did, for every window of a test.
struct Journal {
  std::vector<std::string> calls;
  int made = 0, destroyed = 0;
  std::vector<std::pair<int, bool>> families;  // page key, isK7
  bool Saw(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }
};

// A page that stands in for the real helper of its page: it says which family it was made for, and
// sets the windows, checks and bits it is told to.
class TestPage : public BtnLedTabBase {
 public:
  TestPage(Journal& j, int key, bool isK7) : m_j(j), m_key(key) {
    ++j.made;
    j.families.push_back({key, isK7});
  }
  ~TestPage() override { ++m_j.destroyed; }
  bool IntegrityCheck() override {
    Note("IntegrityCheck");
    return integrity;
  }
  void UpdateUIBtns(const Regs&) override { Note("UpdateUIBtns"); }
  bool GetUIControlValuesAllUI(Regs&) override {
    Note("GetUIControlValuesAllUI");
    return collects;
  }
  uint32_t getLedControl(const uint32_t& v) override { return v | ledControlBits; }
  uint16_t getButtonInputSel(const uint16_t& v) override { return static_cast<uint16_t>(v | pins); }
  void getButtonTriggerRange(const button_event_t& e, btn_trigger_range_t& range) override {
    const auto it = windows.find(e);
    if (it != windows.end()) range = it->second;
  }

  bool integrity = true;
  bool collects = true;
  uint32_t ledControlBits = 0;
  uint16_t pins = 0;
  std::map<button_event_t, btn_trigger_range_t> windows;

 private:
  void Note(const std::string& what) { m_j.calls.push_back("p" + std::to_string(m_key) + "." + what); }
  Journal& m_j;
  int m_key;
};

size_t Colours(const wxImage& image) {
  std::set<unsigned> seen;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight() && seen.size() < 64; ++i, p += 3)
    seen.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
  return seen.size();
}

// The window's own screenshot once it painted more than a blank, kept; fails on a blank picture.
void Shot(wxWindow* window, const std::string& name) {
  wxBitmap shot;
  EXPECT_GT(vyratest::CopyUntilPainted(window, shot, [](const wxImage& i) { return Colours(i) > 8 ? 1 : 0; }), 0)
      << name << ": the window stayed blank";
  const std::string path = std::string(CORVANTA_ARTEFACT_DIR) + "/" + name;
  const wxImage kept = testsupport::WaitForKeptFile(
      window, path, [&](const wxString& into) { utils::Screenshot(window, into); },
      [](const wxImage& i) { return Colours(i) > 8; });
  ASSERT_TRUE(kept.IsOk()) << path;
  EXPECT_GT(Colours(kept), 8u) << name << " is blank";
}

// Runs `step` inside the window's modal loop; a watchdog ends a run nobody ends.
int RunModal(wxModalWindow& window, const std::function<void()>& step) {
  wxTimer watchdog;
  watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "modal run was not ended";
    window.EndModal(-99);
  });
  watchdog.StartOnce(60000);
  window.CallAfter(step);
  return window.ShowModal();
}

void Press(wxWindow* window, long id) {
  auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(id, window));
  ASSERT_NE(button, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, static_cast<int>(id));
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

class LedButtonWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ButtonWnds::SetPageFactoryForTesting([this](ButtonWnds::tE_Tab tab, bool isK7, ButtonWnds&) -> BtnLedTabBase* {
      auto* page = new TestPage(journal, tab, isK7);
      if (configure) configure(*page, tab);
      return page;
    });
  }
  void TearDown() override { ButtonWnds::SetPageFactoryForTesting(nullptr); }

  // A helper bound to a container loaded from a fixture image of the kind.
  struct Loaded {
    explicit Loaded(t_flash_type kind, tE_dataSource source = DATA_SOURCE_PARAMCONFIG) {
      path = dir.file("image.bin");
      customtest::WriteBytes(path, customtest::Image(kind));
      if (kind == FLASH_TYPE_K3_FULL || kind == FLASH_TYPE_K7_FULL) source = DATA_SOURCE_FULL_FLASH;
      helper.SetCustomParamContainer(&container);
      loaded = container.Load(source, path);
      helper.AddParamsToContainer();
    }
    testsupport::ScratchDir dir;
    std::string path;
    CustomParamContainer container;
    ButtonsHelper helper;
    bool loaded = false;
  };

  Journal journal;
  std::function<void(TestPage&, ButtonWnds::tE_Tab)> configure;
};

TEST_F(LedButtonWindow, WithoutAnImageThePagesStayDisabledAndOkCannotSave) {
  ButtonsHelper helper;  // no container
  testsupport::DialogRecorder boxes;
  ButtonWnds window(nullptr, &helper);
  EXPECT_FALSE(helper.UpdateView());
  EXPECT_EQ(window.GetTitle(), "Leds and Buttons");
  wxNotebook* book = window.GetNotebook();
  ASSERT_EQ(book->GetPageCount(), 11u);
  const char* labels[] = {"GPIO mapping",         "General",          "Standby Led",      "Standby Button",
                          "Factory Reset",        "RedezoZazizod Button", "RedezoZazizod Led", "Generate New NMK",
                          "PLC Link Quality",     "PLC Link Qty Thresholds", "Special Options"};
  const long panels[] = {ButtonWnds::ID_PANEL_GPIO_MAPPING, ButtonWnds::ID_PANEL6,  ButtonWnds::ID_PANEL9,
                         ButtonWnds::ID_PANEL2,             ButtonWnds::ID_PANEL4,  ButtonWnds::ID_PANEL10,
                         ButtonWnds::ID_PANEL5,             ButtonWnds::ID_PANEL3,  ButtonWnds::ID_PANEL7,
                         ButtonWnds::ID_PANEL11,            ButtonWnds::ID_PANEL8};
  for (size_t k = 0; k < 11; ++k) {
    EXPECT_EQ(book->GetPageText(k), labels[k]);
    EXPECT_EQ(book->GetPage(k)->GetId(), panels[k]);
    EXPECT_FALSE(book->GetPage(k)->IsEnabled()) << labels[k];
  }
  EXPECT_TRUE(window.GetTabHelpers().empty());
  // Nothing fills the window: the first page is made when the window shows.
  EXPECT_FALSE(window.IsPageBuilt(LedButtonPages::TAB_GPIO_MAPPING));
  const int code = RunModal(window, [&] {
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_TRUE(window.IsPageBuilt(LedButtonPages::TAB_GPIO_MAPPING));
    EXPECT_TRUE(window.FindWindow(ButtonWnds::ID_BUTTON_OK)->IsEnabled());
    Shot(&window, "ledbutton_window_no_image.jpg");
    Press(&window, ButtonWnds::ID_BUTTON_OK);
    // Still open, with the failure shown.
    EXPECT_TRUE(window.IsModal());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Cannot save data");
    Press(&window, ButtonWnds::ID_BUTTON_CANCEL);
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(window.IsShown());
  EXPECT_EQ(journal.made, 0);
}

TEST_F(LedButtonWindow, HelpersFollowTheImageFamilyAndAreKeptAcrossASecondFill) {
  struct Case {
    t_flash_type kind;
    int channel;
    bool k7;
    const char* shot;
  };
  for (const Case& k : {Case{FLASH_TYPE_K3_PARAMCONFIG, 0, false, "ledbutton_window_k3_image.jpg"},
                        Case{FLASH_TYPE_K3_FULL, 0, false, "ledbutton_window_k3_full_image.jpg"},
                        Case{FLASH_TYPE_K7_PARAMCONFIG, 2, true, "ledbutton_window_k7_image.jpg"}}) {
    SCOPED_TRACE(k.shot);
    journal = Journal();
    Loaded img(k.kind);
    ASSERT_TRUE(img.loaded);
    ASSERT_EQ(img.container.GetFlashChannel(), k.channel);
    {
      ButtonWnds window(nullptr, &img.helper);
      ASSERT_TRUE(img.helper.UpdateView());
      ASSERT_EQ(window.GetTabHelpers().size(), 11u);
      ASSERT_EQ(journal.families.size(), 11u);
      // Made in the window's order, each for the image's family.
      const int order[] = {10, 1, 3, 2, 4, 7, 5, 6, 8, 9, 0};
      for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(journal.families[i].first, order[i]);
        EXPECT_EQ(journal.families[i].second, k.k7);
      }
      for (size_t p = 0; p < 11; ++p) EXPECT_TRUE(window.GetNotebook()->GetPage(p)->IsEnabled());
      const std::vector<const BtnLedTabBase*> first = [&] {
        std::vector<const BtnLedTabBase*> v;
        for (const auto& t : window.GetTabHelpers()) v.push_back(t.second);
        return v;
      }();
      // A second fill refills the same helpers; the helpers made again are released at once.
      journal.calls.clear();
      ASSERT_TRUE(img.helper.UpdateView());
      size_t i = 0;
      for (const auto& t : window.GetTabHelpers()) EXPECT_EQ(t.second, first[i++]);
      EXPECT_EQ(journal.made, 22);
      EXPECT_EQ(journal.destroyed, 11);
      EXPECT_TRUE(journal.Saw("p0.UpdateUIBtns"));
      RunModal(window, [&] {
        Shot(&window, k.shot);
        if (k.k7) {
          window.GetNotebook()->SetSelection(LedButtonPages::TAB_GENERAL);
          Shot(&window, "ledbutton_window_k7_general_page.jpg");
        }
        Press(&window, ButtonWnds::ID_BUTTON_CANCEL);
      });
    }
    EXPECT_EQ(journal.destroyed, 22);
  }
}

TEST_F(LedButtonWindow, OkAsksAboutOverlapThenChecksThenSaves) {
  // Factory reset {2.0, 4.0} and new NMK {4.0, 5.0} on pin 2: touching windows.
  configure = [](TestPage& page, ButtonWnds::tE_Tab tab) {
    if (tab == LedButtonPages::TAB_FACTORY_RESET) {
      page.pins = 0x0200;
      page.windows[BTN_EVENT_FACTORY_RESET] = ButtonTriggerRange(BTN_EVENT_FACTORY_RESET, 5, 2);
    }
    if (tab == LedButtonPages::TAB_GEN_NEW_NMK) {
      page.pins = 0x0020;
      page.windows[BTN_EVENT_GEN_ENCRYP_KEY] = ButtonTriggerRange(BTN_EVENT_GEN_ENCRYP_KEY, 4, 1);
    }
  };
  Loaded img(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(img.loaded);
  img.container.SetParamValue(led_control, 0u);
  testsupport::DialogRecorder boxes;
  ButtonWnds window(nullptr, &img.helper);
  ASSERT_TRUE(img.helper.UpdateView());
  const int before = img.container.GetNumParamsModified();
  RunModal(window, [&] {
    // The user's edit: all LEDs on.
    static_cast<TestPage*>(window.GetTabHelpers().at(LedButtonPages::TAB_SPECIAL_OPTIONS))->ledControlBits = 0x00200000;
    // No: nothing checked, nothing saved, the window stays.
    boxes.answer = wxID_NO;
    journal.calls.clear();
    Press(&window, ButtonWnds::ID_BUTTON_OK);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Button action times are overlapped. Do you want to continue?");
    EXPECT_EQ(boxes.shown[0].caption, "");
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_TRUE(window.IsModal());
    EXPECT_EQ(img.container.GetNumParamsModified(), before);
    // Yes, with a page failing its check: every page is checked, nothing saved.
    boxes.answer = wxID_YES;
    static_cast<TestPage*>(window.GetTabHelpers().at(LedButtonPages::TAB_SC_LED))->integrity = false;
    Press(&window, ButtonWnds::ID_BUTTON_OK);
    EXPECT_EQ(boxes.shown.size(), 2u);
    int checks = 0;
    for (const std::string& c : journal.calls) checks += c.find(".IntegrityCheck") != std::string::npos;
    EXPECT_EQ(checks, 11);
    EXPECT_FALSE(journal.Saw("p0.GetUIControlValuesAllUI"));
    EXPECT_TRUE(window.IsModal());
    // Yes and every page passing: checked, then saved, then closed.
    static_cast<TestPage*>(window.GetTabHelpers().at(LedButtonPages::TAB_SC_LED))->integrity = true;
    journal.calls.clear();
    Press(&window, ButtonWnds::ID_BUTTON_OK);
    ASSERT_GE(journal.calls.size(), 12u);
    EXPECT_EQ(journal.calls.front(), "p0.IntegrityCheck");
    EXPECT_EQ(journal.calls[11], "p0.GetUIControlValuesAllUI");
  });
  EXPECT_FALSE(window.IsShown());
  uint32_t control = 0;
  ASSERT_TRUE(img.container.GetParamValue(led_control, control));
  EXPECT_EQ(control, 0x00200000u);
  EXPECT_GT(img.container.GetNumParamsModified(), before);
}

TEST_F(LedButtonWindow, CancelAndTheCloseBoxWriteNothing) {
  configure = [](TestPage& page, ButtonWnds::tE_Tab) { page.ledControlBits = 0x1; };
  for (bool closeBox : {false, true}) {
    Loaded img(FLASH_TYPE_K3_PARAMCONFIG);
    ASSERT_TRUE(img.loaded);
    ButtonWnds window(nullptr, &img.helper);
    ASSERT_TRUE(img.helper.UpdateView());
    journal.calls.clear();
    const int before = img.container.GetNumParamsModified();
    RunModal(window, [&] {
      if (closeBox)
        window.Close(false);
      else
        Press(&window, ButtonWnds::ID_BUTTON_CANCEL);
    });
    EXPECT_FALSE(window.IsShown());
    EXPECT_EQ(img.container.GetNumParamsModified(), before) << closeBox;
    EXPECT_FALSE(journal.Saw("p0.GetUIControlValuesAllUI")) << closeBox;
  }
}

TEST_F(LedButtonWindow, WithTheStandInPagesASaveChangesNothing) {
  ButtonWnds::SetPageFactoryForTesting(
      [](ButtonWnds::tE_Tab, bool, ButtonWnds&) -> BtnLedTabBase* { return new ledbutton::KeptRegistersPage(); });
  Loaded img(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(img.loaded);
  ButtonWnds window(nullptr, &img.helper);
  ASSERT_TRUE(img.helper.UpdateView());
  const int before = img.container.GetNumParamsModified();
  RunModal(window, [&] { Press(&window, ButtonWnds::ID_BUTTON_OK); });
  EXPECT_FALSE(window.IsShown());
  EXPECT_EQ(img.container.GetNumParamsModified(), before);
}

TEST_F(LedButtonWindow, APageRefusingTheCollectionKeepsTheWindowOpenWithNothingWritten) {
  configure = [](TestPage& page, ButtonWnds::tE_Tab tab) {
    page.ledControlBits = 0x1;
    if (tab == LedButtonPages::TAB_LINK_QTY) page.collects = false;
  };
  Loaded img(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(img.loaded);
  testsupport::DialogRecorder boxes;
  ButtonWnds window(nullptr, &img.helper);
  ASSERT_TRUE(img.helper.UpdateView());
  const int before = img.container.GetNumParamsModified();
  RunModal(window, [&] {
    Press(&window, ButtonWnds::ID_BUTTON_OK);
    EXPECT_TRUE(window.IsModal());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Cannot save data");
    EXPECT_TRUE(journal.Saw("p8.GetUIControlValuesAllUI"));
    EXPECT_FALSE(journal.Saw("p9.GetUIControlValuesAllUI"));
    Press(&window, ButtonWnds::ID_BUTTON_CANCEL);
  });
  EXPECT_EQ(img.container.GetNumParamsModified(), before);
}

TEST_F(LedButtonWindow, AnImageOfAnUnknownRevisionLeavesThePagesDisabledAndOkWritesNothing) {
  testsupport::ScratchDir dir;
  const std::string path = dir.file("unknown.bin");
  std::vector<uint8_t> b = paramflashtest::BuildImage(FLASH_TYPE_K7_PARAMCONFIG, 1);
  b[1] = b[2] = b[3] = 0;
  paramflashtest::SealK7(b, 0, 1, paramflashtest::kK7DataLength);
  customtest::WriteBytes(path, b);
  CustomParamContainer container;
  ButtonsHelper helper;
  helper.SetCustomParamContainer(&container);
  ASSERT_TRUE(container.Load(DATA_SOURCE_PARAMCONFIG, path));
  helper.AddParamsToContainer();
  ASSERT_FALSE(container.IsFlashSVNRevisionSupported());
  testsupport::DialogRecorder boxes;
  ButtonWnds window(nullptr, &helper);
  EXPECT_FALSE(helper.UpdateView());
  EXPECT_TRUE(window.GetTabHelpers().empty());
  EXPECT_FALSE(window.GetPagePanel(LedButtonPages::TAB_GENERAL)->IsEnabled());
  RunModal(window, [&] { Press(&window, ButtonWnds::ID_BUTTON_OK); });
  EXPECT_FALSE(window.IsShown());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(container.GetNumParamsModified(), 0);
}

TEST_F(LedButtonWindow, ContainersOfEveryChannelGetTheHelpersOfTheirFamily) {
  // Channel 2 (K7) gets the K7 helpers; channel 0 (K3) and channel 1 (the K4 blocks) the K3 ones.
  struct Case {
    t_flash_type kind;
    uint32_t revision;
    t_param_channel channel;
    bool k7;
    const char* shot;
  };
  for (const Case& k : {Case{FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev, PARAM_CHANNEL_K3, false, nullptr},
                        Case{FLASH_TYPE_K4_PARAMCONFIG_A, settingstest::kK4Rev, PARAM_CHANNEL_K4_TR069, false,
                             "ledbutton_window_k4_block_a.jpg"},
                        Case{FLASH_TYPE_K4_PARAMCONFIG_B, settingstest::kK4Rev, PARAM_CHANNEL_K4_TR069, false, nullptr},
                        Case{FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev, PARAM_CHANNEL_K7, true, nullptr}}) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    journal = Journal();
    CustomParamContainer container;
    ButtonsHelper helper;
    ASSERT_TRUE(settingstest::LoadInto(container, helper, k.kind, k.revision));
    ASSERT_EQ(container.GetFlashChannel(), k.channel);
    ASSERT_TRUE(container.IsFlashSVNRevisionSupported());
    const bool holdsControl = container.IsParamSupportedInTheFlash(led_control);
    uint32_t stored = 0;
    container.GetParamValue(led_control, stored);
    ButtonWnds window(nullptr, &helper);
    ASSERT_TRUE(helper.UpdateView());
    ASSERT_EQ(journal.families.size(), 11u);
    for (const auto& family : journal.families) EXPECT_EQ(family.second, k.k7) << "page " << family.first;
    for (size_t p = 0; p < 11; ++p) EXPECT_TRUE(window.GetNotebook()->GetPage(p)->IsEnabled());
    RunModal(window, [&] {
      if (k.shot) Shot(&window, k.shot);
      // The user's edit: all LEDs off.
      for (const auto& tab : window.GetTabHelpers()) static_cast<TestPage*>(tab.second)->ledControlBits = 0x00400000;
      Press(&window, ButtonWnds::ID_BUTTON_OK);
    });
    EXPECT_FALSE(window.IsShown());
    // Every page was collected and the register written where the image holds it.
    for (int p = 0; p < 11; ++p) EXPECT_TRUE(journal.Saw("p" + std::to_string(p) + ".GetUIControlValuesAllUI"));
    uint32_t control = 0;
    EXPECT_EQ(container.GetParamValue(led_control, control), holdsControl);
    // The pages' bit set, every other bit as stored.
    if (holdsControl) { EXPECT_EQ(control, stored | 0x00400000u); }
  }
}

TEST_F(LedButtonWindow, SaveToScriptWritesTheRegistersAsTheContainerHoldsThem) {
  // The pages would write all LEDs on; without OK the script keeps the container's value.
  configure = [](TestPage& page, ButtonWnds::tE_Tab) { page.ledControlBits = 0x00200000; };
  Loaded img(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(img.loaded);
  ASSERT_TRUE(img.container.SetParamValue(led_control, 0x00000005u));
  const std::string script = img.dir.file("leds.xml");
  settingstest::ScriptedDialogs dialogs;
  dialogs.paths.push_back(settingstest::Utf8(script));
  ButtonWnds window(nullptr, &img.helper);
  ASSERT_TRUE(img.helper.UpdateView());
  journal.calls.clear();  // the fill's own collection, the baseline of an OK
  const int code = settingstest::RunModal(window, [&] {
    settingstest::MenuItem(&window, ButtonWnds::ID_MENUITEM1);
    settingstest::KeepScreenshot(&window, "ledbutton_window_after_script");
    settingstest::Click(window.GetCancelButton());
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(dialogs.Files().size(), 1u);
  EXPECT_EQ(dialogs.Files()[0].message, "Save Script");
  EXPECT_EQ(dialogs.Files()[0].name, "session.xml");
  EXPECT_TRUE(dialogs.Boxes().empty());
  EXPECT_FALSE(journal.Saw("p0.GetUIControlValuesAllUI"));
  // The script carries the container's value into another container of the same image.
  Loaded other(FLASH_TYPE_K7_PARAMCONFIG);
  ASSERT_TRUE(other.loaded);
  ASSERT_TRUE(other.helper.LoadFromScript(script));
  uint32_t control = 0;
  ASSERT_TRUE(other.container.GetParamValue(led_control, control));
  EXPECT_EQ(control, 0x00000005u);
}

TEST_F(LedButtonWindow, BlinkPeriodFieldsStepAndRound) {
  Loaded img(FLASH_TYPE_K7_PARAMCONFIG);
  ButtonWnds window(nullptr, &img.helper);
  auto* on = dynamic_cast<wxTextCtrl*>(window.FindPageControl(ButtonWnds::ID_TEXTCTRL2));
  auto* off = dynamic_cast<wxTextCtrl*>(window.FindPageControl(ButtonWnds::ID_TEXTCTRL3));
  ASSERT_NE(on, nullptr);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(on->GetValue(), "0");
  EXPECT_NE(on->GetValidator(), nullptr);
  struct Case {
    const char* text;
    const char* up;
    const char* down;
    const char* left;
  };
  for (const Case& k : {Case{"25", "30", "20", "20"}, Case{"81905", "81910", "81900", "81900"},
                        Case{"abc", "10", "abc", nullptr}, Case{"126", "130", "120", "130"}, Case{"", "10", "", ""}}) {
    on->ChangeValue(k.text);
    window.IncrPeriod(on);
    EXPECT_EQ(on->GetValue(), k.up) << k.text;
    on->ChangeValue(k.text);
    window.DecrPeriod(on);
    EXPECT_EQ(on->GetValue(), k.down) << k.text;
    // Leaving the field rounds it (the field's validator lets only digits in, and clears what is none).
    if (!k.left) continue;
    off->ChangeValue(k.text);
    wxFocusEvent leave(wxEVT_KILL_FOCUS, static_cast<int>(ButtonWnds::ID_TEXTCTRL3));
    leave.SetEventObject(off);
    off->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(off->GetValue(), k.left) << k.text;
  }
}

TEST_F(LedButtonWindow, BindingsOnRealControlsKeepWhatAChoiceCannotShow) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bindings");
  auto* panel = new wxPanel(frame);
  static const long kLed = wxNewId(), kFlag = wxNewId();
  const ledbutton::PageControls made = ledbutton::BuildPage(
      panel, {ledbutton::ControlRow(ledbutton::ControlRow::BOX, nullptr, "Power Led"),
              ledbutton::ControlRow(ledbutton::ControlRow::CHOICE, &kLed, "Led =", {"NONE", "LED1", "LED2", "LED3"}),
              ledbutton::ControlRow(ledbutton::ControlRow::CHECKBOX, &kFlag, "Inverted"),
              ledbutton::ControlRow(ledbutton::ControlRow::END_BOX)});
  ASSERT_NE(made.Get<wxChoice>(kLed), nullptr);
  ASSERT_NE(made.Get<wxCheckBox>(kFlag), nullptr);
  EXPECT_EQ(made.boxes.count("Power Led"), 1u);
  UIWrappersFactory wrappers;
  ledbutton::RegisterBindings bindings;
  wChoice* led = wrappers.New(made.Get<wxChoice>(kLed));
  wCheckBox* flag = wrappers.New(made.Get<wxCheckBox>(kFlag));
  bindings.Add(ledbutton::ChoiceBinding{led, &Regs::led_output_sel, {0, 3}});
  bindings.Add(ledbutton::CheckBinding{flag, &Regs::led_control, 13});
  Regs regs;
  regs.led_output_sel = {true, 0xA0000006};  // LED6: no item for it
  regs.led_control = {true, 1u << 13};
  bindings.Fill(regs);
  EXPECT_EQ(made.Get<wxChoice>(kLed)->GetSelection(), wxNOT_FOUND);
  EXPECT_TRUE(made.Get<wxCheckBox>(kFlag)->GetValue());
  // Unchanged: the stored field comes back; only the bound bits are set.
  EXPECT_EQ(bindings.Collect(&Regs::led_output_sel, 0), 0x6u);
  EXPECT_EQ(bindings.Collect(&Regs::led_control, 0), 1u << 13);
  // The user picks LED2 and clears the box.
  made.Get<wxChoice>(kLed)->SetSelection(2);
  made.Get<wxCheckBox>(kFlag)->SetValue(false);
  EXPECT_EQ(bindings.Collect(&Regs::led_output_sel, 0xFFFFFFF8u), 0xFFFFFFFAu);
  EXPECT_EQ(bindings.Collect(&Regs::led_control, 0xFFFFFFFFu), ~(1u << 13));
  frame->Destroy();
}

// --- Pages built when first shown

using Tab = LedButtonPages::tE_Tab;

// Every identified control of a page as the user would see it (items, selection, text, value, enabled,
// shown), and the static boxes by label.
void Describe(wxWindow* parent, std::map<std::string, std::string>& out) {
  for (wxWindow* w : parent->GetChildren()) {
    std::string key = std::to_string(w->GetId());
    std::string v = std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) + (w->IsThisEnabled() ? " on" : " off") +
                    (w->IsShown() ? " shown" : " hidden");
    auto items = [&v](const wxItemContainerImmutable* c) {
      for (unsigned i = 0; i < c->GetCount(); ++i) v += "|" + std::string(c->GetString(i).utf8_str());
    };
    if (auto* c = dynamic_cast<wxComboBox*>(w)) {
      v += " sel=" + std::to_string(c->GetSelection()) + " text=" + std::string(c->GetValue().utf8_str());
      items(c);
    } else if (auto* c = dynamic_cast<DrawnComboBox*>(w)) {
      v += " sel=" + std::to_string(c->GetSelection()) + " text=" + std::string(c->GetValue().utf8_str());
      items(c);
    } else if (auto* c = dynamic_cast<DrawnChoice*>(w)) {
      v += " sel=" + std::to_string(c->GetSelection());
      items(c);
    } else if (auto* c = dynamic_cast<wxChoice*>(w)) {
      v += " sel=" + std::to_string(c->GetSelection());
      items(c);
    } else if (auto* c = dynamic_cast<wxCheckBox*>(w)) {
      v += c->GetValue() ? " checked" : " clear";
    } else if (auto* c = dynamic_cast<wxRadioButton*>(w)) {
      v += c->GetValue() ? " set" : " clear";
    } else if (auto* c = dynamic_cast<wxTextCtrl*>(w)) {
      v += " text=" + std::string(c->GetValue().utf8_str());
    } else if (auto* c = dynamic_cast<wxStaticBox*>(w)) {
      key = "box " + std::string(c->GetLabel().utf8_str());
    } else if (auto* c = dynamic_cast<wxStaticText*>(w)) {
      v += " label=" + std::string(c->GetLabel().utf8_str());
    }
    if (w->GetId() > 0 || key.rfind("box ", 0) == 0) out[key] += v;
    Describe(w, out);
  }
}

// One image opened two ways: every page built before the fill (as the window used to be), and only the
// first page built (as it opens now). Each is saved (with the other pages never shown in the second),
// then has every page built, and is saved again: the saves and the controls must not differ. A save
// that a page refuses may correct what its controls show, so the controls are compared after it.
struct TwoWays {
  struct Outcome {
    bool saved = false;
    std::vector<std::string> messages;
    std::map<t_param, uint32_t> values;
  };
  struct Opened {
    Outcome first, second;
    std::map<std::string, std::string> controls;
  };

  static Opened Open(bool buildFirst, t_flash_type kind, uint32_t revision,
                     const std::function<void(CustomParamContainer&)>& preset) {
    Opened out;
    CustomParamContainer container;
    ButtonsHelper helper;
    if (!settingstest::LoadInto(container, helper, kind, revision)) {
      ADD_FAILURE() << "no image of revision " << revision;
      return out;
    }
    preset(container);
    testsupport::DialogRecorder boxes;
    ButtonWnds window(nullptr, &helper);
    // No page is made before the fill chooses the one shown.
    for (int k = 0; k < LedButtonPages::kTabCount; ++k) EXPECT_FALSE(window.IsPageBuilt(static_cast<Tab>(k))) << k;
    auto buildAll = [&] {
      for (int k = 0; k < LedButtonPages::kTabCount; ++k) window.BuildPageControls(static_cast<Tab>(k));
    };
    auto save = [&] {
      Outcome o;
      boxes.shown.clear();
      o.saved = window.IntegrityCheck() && window.GetUIValues(&container);
      for (const auto& shown : boxes.shown) o.messages.push_back(std::string(shown.message.utf8_str()));
      std::vector<t_param> params;
      helper.GetParams(params);
      for (t_param p : params) {
        uint32_t v = 0;
        if (container.IsParamSupportedInTheFlash(p) && container.GetParamValue(p, v)) o.values[p] = v;
      }
      return o;
    };
    if (buildFirst) buildAll();
    EXPECT_TRUE(helper.UpdateView());
    // Only the page shown is built (a K3 image opens on "General", having nothing for the GPIO mapping).
    const int shown = window.GetNotebook()->GetSelection();
    EXPECT_TRUE(window.IsPageBuilt(static_cast<Tab>(shown)));
    if (!buildFirst)
      for (int k = 0; k < LedButtonPages::kTabCount; ++k)
        if (k != shown) { EXPECT_FALSE(window.IsPageBuilt(static_cast<Tab>(k))) << k; }
    out.first = save();
    buildAll();
    for (int k = 0; k < LedButtonPages::kTabCount; ++k) Describe(window.GetPagePanel(static_cast<Tab>(k)), out.controls);
    out.second = save();
    return out;
  }
};

// The LED and button parameters of the image set from a generator (the GPIO maps left out: shared
// GPIOs stop every save at the first page's check).
void SetEvery(CustomParamContainer& c, t_flash_type kind, uint32_t revision, const std::function<uint32_t()>& next) {
  ButtonsHelper probe;
  std::vector<t_param> params;
  probe.GetParams(params);
  const t_param_channel channel = kind == FLASH_TYPE_K7_PARAMCONFIG ? PARAM_CHANNEL_K7 : PARAM_CHANNEL_K3;
  for (t_param p : params) {
    t_ParamDescriptorAttributes a;
    if (p == led_gpio_map || p == button_gpio_map || !ParamDescriptorLibGetParamAttribs(channel, p, revision, a)) continue;
    if (a.elementCount > 1) continue;
    const unsigned bytes = static_cast<unsigned>(a.elementSize);
    const uint32_t mask = bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1u;
    c.SetParamValue(p, next() & mask);
  }
  for (t_param map : {led_gpio_map, button_gpio_map})
    if (c.IsParamSupportedInTheFlash(map)) c.SetParamValue(map, 0u);
}

TEST(LedButtonPagesBuiltWhenShown, APageSavesTheSameWhetherOrNotItWasShown) {
  const std::vector<unsigned> k3 = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K3);
  const std::vector<unsigned> k7 = ParamDescriptorLibGetSupportedSVNRevisions(PARAM_CHANNEL_K7);
  ASSERT_FALSE(k3.empty());
  ASSERT_FALSE(k7.empty());
  enum Preset { FIXTURE, ZEROS, ONES, RANDOM };
  struct Case {
    t_flash_type kind;
    uint32_t revision;
    Preset preset;
  };
  // Both families, the oldest and newest revisions of each and the K7 revision of the fixtures; values
  // that every list shows, that none does (typed thresholds beyond their range among them), and mixed.
  const Case cases[] = {
      {FLASH_TYPE_K3_PARAMCONFIG, k3.front(), ZEROS},          {FLASH_TYPE_K3_PARAMCONFIG, k3.back(), ONES},
      {FLASH_TYPE_K3_PARAMCONFIG, k3.back(), RANDOM},          {FLASH_TYPE_K7_PARAMCONFIG, k7.front(), RANDOM},
      {FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev, FIXTURE}, {FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev, ZEROS},
      {FLASH_TYPE_K7_PARAMCONFIG, k7.back(), ONES},            {FLASH_TYPE_K7_PARAMCONFIG, k7.back(), RANDOM},
  };
  const char* const names[] = {"the fixture's values (GPIOs shared: refused)", "every field zero", "every bit set",
                               "random values"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(names[c.preset]) + ", revision " + std::to_string(c.revision));
    const auto apply = [&c](CustomParamContainer& container) {
      std::mt19937 draw(c.revision);
      switch (c.preset) {
        case FIXTURE:
          break;
        case ZEROS:
          SetEvery(container, c.kind, c.revision, [] { return 0u; });
          break;
        case ONES:
          SetEvery(container, c.kind, c.revision, [] { return ~0u; });
          break;
        case RANDOM:
          SetEvery(container, c.kind, c.revision, [&draw] { return static_cast<uint32_t>(draw()); });
          break;
      }
    };
    const auto before = TwoWays::Open(true, c.kind, c.revision, apply);
    const auto lazy = TwoWays::Open(false, c.kind, c.revision, apply);
    ASSERT_FALSE(before.first.values.empty());
    for (const auto& o : {std::make_pair(&lazy.first, &before.first), std::make_pair(&lazy.second, &before.second)}) {
      const char* when = o.first == &lazy.first ? "saved with the pages unshown" : "saved again once every page was built";
      EXPECT_EQ(o.first->saved, o.second->saved) << when;
      EXPECT_EQ(o.first->messages, o.second->messages) << when;
      for (const auto& value : o.second->values)
        EXPECT_EQ(o.first->values.at(value.first), value.second) << "parameter " << value.first << ", " << when;
    }
    ASSERT_EQ(lazy.controls.size(), before.controls.size());
    for (const auto& control : before.controls) EXPECT_EQ(lazy.controls.at(control.first), control.second) << control.first;
  }
}

// The window opens with its first page alone; choosing a page, by the user or the program, makes it
// before it shows, and asking for a control makes the page that holds it.
TEST(LedButtonPagesBuiltWhenShown, APageIsMadeWhenChosenOrAskedFor) {
  CustomParamContainer container;
  ButtonsHelper helper;
  ASSERT_TRUE(settingstest::LoadInto(container, helper, FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev));
  testsupport::DialogRecorder boxes;
  ButtonWnds window(nullptr, &helper);
  ASSERT_TRUE(helper.UpdateView());
  for (int k = 1; k < LedButtonPages::kTabCount; ++k) EXPECT_FALSE(window.IsPageBuilt(static_cast<Tab>(k)));
  EXPECT_TRUE(window.GetPagePanel(LedButtonPages::TAB_SPECIAL_OPTIONS)->GetChildren().empty());

  window.GetNotebook()->ChangeSelection(LedButtonPages::TAB_GENERAL);  // no event
  EXPECT_TRUE(window.IsPageBuilt(LedButtonPages::TAB_GENERAL));
  window.GetNotebook()->SetSelection(LedButtonPages::TAB_STANDBY_LED);
  EXPECT_TRUE(window.IsPageBuilt(LedButtonPages::TAB_STANDBY_LED));
  wxBookCtrlEvent clicked(wxEVT_NOTEBOOK_PAGE_CHANGING, ButtonWnds::ID_NOTEBOOK1, LedButtonPages::TAB_SC_LED,
                          LedButtonPages::TAB_STANDBY_LED);
  clicked.SetEventObject(window.GetNotebook());
  window.GetNotebook()->GetEventHandler()->ProcessEvent(clicked);
  EXPECT_TRUE(window.IsPageBuilt(LedButtonPages::TAB_SC_LED));

  EXPECT_FALSE(window.IsPageBuilt(LedButtonPages::TAB_LINK_QTY_THRESHOLDS));
  auto* box = dynamic_cast<DrawnComboBox*>(window.FindPageControl(ButtonWnds::ID_COMBOBOX1));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(window.IsPageBuilt(LedButtonPages::TAB_LINK_QTY_THRESHOLDS));
  EXPECT_GT(box->GetCount(), 100u) << "the K7 list, made with its items";
  EXPECT_EQ(window.FindPageControl(-12345), nullptr);
}

// What the toolkit writes to the standard error while `run` runs (GTK's warnings go there).
std::string StandardErrorOf(const std::function<void()>& run) {
  std::fflush(stderr);
  char path[] = "/tmp/ledbutton_stderr_XXXXXX";
  const int file = ::mkstemp(path);
  if (file < 0) {
    ADD_FAILURE() << "no scratch file";
    run();
    return std::string();
  }
  const int saved = ::dup(2);
  ::dup2(file, 2);
  run();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ::unlink(path);
  return text;
}

// Runs the toolkit until the window has painted (false after ten seconds).
bool RunUntilPainted(wxWindow* window) {
  auto painted = std::make_shared<bool>(false);
  auto mark = [painted](wxPaintEvent& event) {
    *painted = true;
    event.Skip();
  };
  window->Bind(wxEVT_PAINT, mark);
  window->Refresh();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!*painted && std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
  }
  window->Unbind(wxEVT_PAINT, mark);
  return *painted;
}

// Every shown control below `parent` at least at its best size and inside the area it can be seen in:
// its page, or the scrolled area it lies in.
void ExpectWhole(wxWindow* parent, const wxSize& area, const std::string& page) {
  for (wxWindow* w : parent->GetChildren()) {
    if (!w->IsShown()) continue;
    const wxRect r = w->GetRect();
    const wxSize best = w->GetBestSize();
    const std::string what = page + ": " + std::string(wxString(w->GetClassInfo()->GetClassName()).utf8_str()) + " \"" +
                             std::string(w->GetLabel().utf8_str()) + "\"";
    EXPECT_GE(r.width, best.x) << what << " is narrower than it needs";
    EXPECT_GE(r.height, best.y) << what << " is lower than it needs";
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.GetRight() < area.x && r.GetBottom() < area.y) << what << " lies outside";
    // A drawn list sizes the text field and button it is made of itself: the list is what must be whole.
    if (dynamic_cast<DrawnList*>(w)) continue;
    if (auto* scroll = dynamic_cast<wxScrolledWindow*>(w))
      ExpectWhole(w, scroll->GetVirtualSize(), page);
    else
      ExpectWhole(w, w->GetClientSize(), page);
  }
}

// Opened on either family, the window shows on every page every control whole (the BUTTON1 choice was
// squeezed to a few pixels), and GTK has nothing to complain about.
TEST(LedButtonPagesBuiltWhenShown, EveryPageShowsItsControlsWholeWithoutAGtkWarning) {
  const std::pair<t_flash_type, uint32_t> images[] = {{FLASH_TYPE_K3_PARAMCONFIG, settingstest::kK3Rev},
                                                      {FLASH_TYPE_K7_PARAMCONFIG, settingstest::kK7Rev}};
  for (const auto& image : images) {
    SCOPED_TRACE("revision " + std::to_string(image.second));
    CustomParamContainer container;
    ButtonsHelper helper;
    ASSERT_TRUE(settingstest::LoadInto(container, helper, image.first, image.second));
    for (t_param map : {led_gpio_map, button_gpio_map})
      if (container.IsParamSupportedInTheFlash(map)) container.SetParamValue(map, 0u);
    testsupport::DialogRecorder boxes;
    std::unique_ptr<ButtonWnds> window;
    const std::string opening = StandardErrorOf([&] {
      window = std::make_unique<ButtonWnds>(nullptr, &helper);
      ASSERT_TRUE(helper.UpdateView());
      window->Show();
      EXPECT_TRUE(RunUntilPainted(window->GetNotebook()->GetCurrentPage()));
    });
    EXPECT_EQ(opening.find("Gtk-"), std::string::npos) << "as the window opened:\n" << opening;
    auto* button1 = window->FindPageControl(ButtonWnds::ID_CHOICE_BUTTON1_LINKTOGPIO);
    ASSERT_NE(button1, nullptr);
    EXPECT_GE(button1->GetSize().y, button1->GetBestSize().y);
    EXPECT_GE(button1->GetSize().x, button1->GetBestSize().x);
    if (image.first == FLASH_TYPE_K7_PARAMCONFIG) Shot(window.get(), "ledbutton_gpio_mapping_opened.png");

    for (int k = 0; k < LedButtonPages::kTabCount; ++k) {
      wxPanel* page = window->GetPagePanel(static_cast<Tab>(k));
      const std::string name(window->GetNotebook()->GetPageText(k).utf8_str());
      const std::string shown = StandardErrorOf([&] {
        window->GetNotebook()->SetSelection(k);
        EXPECT_TRUE(RunUntilPainted(page)) << name;
      });
      EXPECT_EQ(shown.find("Gtk-"), std::string::npos) << name << " shown:\n" << shown;
      ExpectWhole(page, page->GetClientSize(), name);
    }
    window->Hide();
  }
}

}  // namespace
