// The frame every parameter window shares, with a small window of the test's own that edits one
// 16-bit parameter: opened as the main frame opens windows (helper's UpdateView, ShowModal) and driven
// from inside its loop. OK without an image keeps the window open with "Cannot save data"; Cancel and
// the close box write nothing; a script holds the container's values, not unconfirmed edits; the
// script folder holds within an opening and starts at home in the next; a failed script leaves no file,
// and a script its file refuses says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "CustomWndFrame.h"
#include "ParamDescriptorLib.h"
#include "ParamFlash.h"
#include "TypedTextRules.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "support/test_paths.h"
#include "support/unread_pipe.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;
namespace fs = std::filesystem;

// A helper over a given list, and a shorter or longer list for scripts.
class ListHelper : public ListCustomHelper {
 public:
  explicit ListHelper(std::vector<t_param> params, std::vector<t_param> script = {})
      : ListCustomHelper(nullptr, std::move(params), std::move(script)) {}
};

// One box for parameter 310 of a K7 image; counts the calls of the base's three operations.
class OneBoxWnd : public CustomWndFrame {
 public:
  OneBoxWnd(wxWindow* parent, IMyCustomHelper* helper) : CustomWndFrame(parent, helper, "One box") {
    box = new wxTextCtrl(GetPanel(), wxID_ANY, "constructor");
    GetContentSizer()->Add(box, 0, wxALL | wxEXPAND, 5);
    FinishLayout();
  }
  bool UpdateUI(CustomParamContainer* container) override {
    ++updates;
    uint16_t v = 0;
    if (container->GetParamValue(weak_syster_low_thr, v)) box->ChangeValue(std::to_string(v));
    return true;
  }
  bool GetUIValues(CustomParamContainer* container) override {
    ++saves;
    uint16_t v = 0;
    if (!settings_rules::ReadU16Decimal(box->GetValue().ToStdString(), v)) return false;
    container->SetParamValue(weak_syster_low_thr, v);
    return true;
  }
  void EnableViewControls(bool enable) override { box->Enable(enable); }
  wxTextCtrl* box = nullptr;
  int updates = 0, saves = 0;
};

class ParamWindowBaseGuiTest : public testing::Test {
 protected:
  // No wxWidgets assertion fires on the way (a close outside a modal loop, a bad identifier...).
  void TearDown() override { EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert(); }
  const int asserts = testsupport::WxAssertCount();
  void Load(uint32_t revision = kK7Rev) { ASSERT_TRUE(LoadInto(box, helper, FLASH_TYPE_K7_PARAMCONFIG, revision)); }
  uint16_t Stored() {
    uint16_t v = 0;
    EXPECT_TRUE(box.GetParamValue(weak_syster_low_thr, v));
    return v;
  }
  testsupport::ScratchDir dir;
  CustomParamContainer box;
  ListHelper helper{{weak_syster_low_thr}};
  ScriptedDialogs dialogs;
};

TEST_F(ParamWindowBaseGuiTest, OkWithoutAnImageSaysCannotSaveDataAndStaysOpen) {
  helper.SetCustomParamContainer(&box);
  OneBoxWnd wnd(nullptr, &helper);
  EXPECT_EQ(helper.GetWnd(), static_cast<CustomWndImpl*>(&wnd));
  EXPECT_FALSE(helper.UpdateView());
  bool openAfterOk = false;
  const int code = RunModal(wnd, [&] {
    Type(wnd.box, "7");
    Click(wnd.GetOkButton());
    openAfterOk = wnd.IsModal() && wnd.IsShown();
    Click(wnd.GetCancelButton());
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
  EXPECT_EQ(wnd.updates, 0);
  EXPECT_EQ(wnd.saves, 0);  // no image: the window is not even asked
  EXPECT_FALSE(box.IsInit());
  EXPECT_EQ(wnd.box->GetValue(), "7");
}

TEST_F(ParamWindowBaseGuiTest, AClosedWindowIsForgottenByItsHelper) {
  Load();
  {
    OneBoxWnd wnd(nullptr, &helper);
    ASSERT_EQ(helper.GetWnd(), static_cast<CustomWndImpl*>(&wnd));
  }
  // The main frame keeps its helpers: a later view update must not reach the destroyed window.
  EXPECT_EQ(helper.GetWnd(), nullptr);
  EXPECT_FALSE(helper.UpdateView());
  OneBoxWnd next(nullptr, &helper);
  EXPECT_TRUE(helper.UpdateView());
  EXPECT_EQ(next.updates, 1);
}

TEST_F(ParamWindowBaseGuiTest, CancelAndTheCloseBoxWriteNothing) {
  Load();
  const uint16_t before = Stored();
  const int changes = box.GetNumParamsModified();
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    OneBoxWnd wnd(nullptr, &helper);
    ASSERT_TRUE(helper.UpdateView());
    EXPECT_EQ(wnd.box->GetValue(), std::to_string(before));
    const int code = RunModal(wnd, [&] {
      Type(wnd.box, "1234");
      if (closeBox)
        CloseBox(&wnd);
      else
        Click(wnd.GetCancelButton());
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(wnd.IsShown());
    EXPECT_EQ(wnd.saves, 0);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(box.GetNumParamsModified(), changes);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ParamWindowBaseGuiTest, OkWritesIntoTheContainerAndCloses) {
  Load();
  OneBoxWnd wnd(nullptr, &helper);
  ASSERT_TRUE(helper.UpdateView());
  EXPECT_EQ(RunModal(wnd, [&] {
              Type(wnd.box, "1234");
              Click(wnd.GetOkButton());
            }),
            0);
  EXPECT_EQ(Stored(), 1234);
  EXPECT_FALSE(wnd.IsShown());
  EXPECT_TRUE(dialogs.shown.empty());
  // A refused save keeps the window open with its box as typed.
  OneBoxWnd again(nullptr, &helper);
  helper.UpdateView();
  bool open = false;
  RunModal(again, [&] {
    Type(again.box, "not a number");
    Click(again.GetOkButton());
    open = again.IsModal();
    Click(again.GetCancelButton());
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data"});
  EXPECT_EQ(Stored(), 1234);
}

TEST_F(ParamWindowBaseGuiTest, UnknownRevisionLeavesTheConstructorStateButOkStillAsks) {
  Load(12537);  // no descriptor table has it
  ASSERT_TRUE(box.IsInit());
  ASSERT_FALSE(box.IsFlashSVNRevisionSupported());
  OneBoxWnd wnd(nullptr, &helper);
  EXPECT_FALSE(helper.UpdateView());
  EXPECT_EQ(wnd.updates, 0);
  EXPECT_EQ(wnd.box->GetValue(), "constructor");
  RunModal(wnd, [&] {
    Type(wnd.box, "5");
    Click(wnd.GetOkButton());
  });
  EXPECT_EQ(wnd.saves, 1);
}

TEST_F(ParamWindowBaseGuiTest, AScriptHoldsTheContainersValuesNotUnconfirmedEdits) {
  Load();
  ASSERT_TRUE(box.SetParamValue(weak_syster_low_thr, uint16_t{0x4D2}));  // 1234
  const std::string path = dir.file("edited.xml");
  dialogs.paths = {Utf8(path)};
  OneBoxWnd wnd(nullptr, &helper);
  helper.UpdateView();
  RunModal(wnd, [&] {
    Type(wnd.box, "4321");
    MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
    Click(wnd.GetCancelButton());
  });
  ASSERT_EQ(dialogs.Files().size(), 1u);
  const ScriptedDialogs::Shown file = dialogs.Files()[0];
  EXPECT_EQ(file.message, "Save Script");
  EXPECT_EQ(file.name, "session.xml");
  EXPECT_EQ(file.wildcard, "script files (*.xml)|*.xml");
  EXPECT_TRUE(file.style & wxFD_SAVE);
  EXPECT_TRUE(file.style & wxFD_OVERWRITE_PROMPT);
  EXPECT_TRUE(dialogs.Boxes().empty());
  std::string value;
  ASSERT_TRUE(CustomParamContainer::GetParamValueFromXML(path, "weak_syster_low_thr", value));
  EXPECT_EQ(value, box.GetCustomParam(weak_syster_low_thr)->GetValueTowxString());
  EXPECT_EQ(CustomParam::TransformToU32(value), 1234u);
  EXPECT_EQ(Stored(), 1234);
}

TEST_F(ParamWindowBaseGuiTest, TheScriptFolderHoldsWithinAnOpeningAndStartsAtHomeInTheNext) {
  Load();
  const std::string first = dir.file("first"), second = dir.file("second");
  fs::create_directories(first);
  fs::create_directories(second);
  {
    OneBoxWnd wnd(nullptr, &helper);
    helper.UpdateView();
    EXPECT_EQ(wnd.GetScriptDir(), wxGetHomeDir());
    dialogs.paths = {Utf8(first + "/a.xml"), Utf8(second + "/b.xml")};
    RunModal(wnd, [&] {
      MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);  // first folder
      MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);  // opens in the first, confirmed in the second
      MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);  // cancelled: nothing written, folder kept
      Click(wnd.GetCancelButton());
    });
    EXPECT_EQ(wnd.GetScriptDir(), Utf8(second));
  }
  {
    OneBoxWnd wnd(nullptr, &helper);
    helper.UpdateView();
    RunModal(wnd, [&] {
      MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
      Click(wnd.GetCancelButton());
    });
  }
  const std::vector<ScriptedDialogs::Shown> files = dialogs.Files();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].directory, wxGetHomeDir());
  EXPECT_EQ(files[1].directory, Utf8(first));
  EXPECT_EQ(files[2].directory, Utf8(second));
  EXPECT_EQ(files[3].directory, wxGetHomeDir());
  EXPECT_TRUE(fs::exists(first + "/a.xml"));
  EXPECT_TRUE(fs::exists(second + "/b.xml"));
  EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(ParamWindowBaseGuiTest, AScriptThatCannotBeWrittenLeavesNoFile) {
  // The script list names a parameter the container does not hold.
  ListHelper lacking({weak_syster_low_thr}, {weak_syster_low_thr, weak_syster_avg_thr});
  ASSERT_TRUE(LoadInto(box, lacking, FLASH_TYPE_K7_PARAMCONFIG, kK7Rev));
  ASSERT_FALSE(box.IsParamInTheContainer(weak_syster_avg_thr));
  const std::string missing = dir.file("lacking.xml");
  dialogs.paths = {Utf8(missing)};
  OneBoxWnd wnd(nullptr, &lacking);
  lacking.UpdateView();
  RunModal(wnd, [&] {
    MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
    Click(wnd.GetCancelButton());
  });
  EXPECT_EQ(dialogs.Boxes(),
            std::vector<std::string>{"Cannot save data to XML file:\nweak_syster_avg_thr is not in the loaded data"});
  EXPECT_FALSE(fs::exists(missing));
  // The folder moves all the same.
  EXPECT_EQ(wnd.GetScriptDir(), Utf8(dir.path()));

  // Without an image: the same box once the dialog was confirmed, and no file.
  CustomParamContainer empty;
  ListHelper none({weak_syster_low_thr});
  none.SetCustomParamContainer(&empty);
  const std::string nothing = dir.file("none.xml");
  dialogs.paths = {Utf8(nothing)};
  OneBoxWnd bare(nullptr, &none);
  RunModal(bare, [&] {
    MenuItem(&bare, CustomWndFrame::ID_MENUITEM1);
    Click(bare.GetCancelButton());
  });
  EXPECT_EQ(dialogs.Boxes().size(), 2u);
  EXPECT_EQ(dialogs.Boxes().back(), "Cannot save data to XML file:\nno data is loaded");
  EXPECT_FALSE(fs::exists(nothing));
}

// A script the chosen file refuses says why, in the box shown once the busy window is gone: another
// user's link in a shared folder (sticky, every user may write to it) is not followed, a pipe nobody
// reads is refused at once, a pipe whose reader takes nothing is given up at the writer's deadline. The
// file the link names keeps its bytes.
TEST_F(ParamWindowBaseGuiTest, AScriptTheFileRefusesSaysWhyOnceTheBusyWindowIsGone) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link is planted by root";
  // Every parameter of the revision: a script larger than the one page a pipe holds.
  ListHelper whole(ParamDescriptorLibGetParamOrderedByFlashIndex(PARAM_CHANNEL_K7, kK7Rev));
  ASSERT_TRUE(LoadInto(box, whole, FLASH_TYPE_K7_PARAMCONFIG, kK7Rev));
  const std::string shared = dir.file("shared"), victim = dir.file("victim.xml");
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  { std::ofstream(victim) << "kept"; }
  const int deadline = ParamFlashPipeDeadlineMs();
  ParamFlashSetPipeDeadlineMs(1000);
  enum Target { kOthersLink, kUnread, kTakesNothing };
  const struct {
    const char* what;
    Target target;
    std::string reason;
  } cases[] = {
      {"another user's link", kOthersLink, "another user's link in the shared folder " + shared + " is not followed"},
      {"a pipe nobody reads", kUnread, "no program reads from it"},
      {"a pipe whose reader takes nothing", kTakesNothing, "the program reading it did not take every byte within 1 s"},
  };
  OneBoxWnd wnd(nullptr, &whole);
  whole.UpdateView();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "s" + std::to_string(++n) + ".xml";
    std::unique_ptr<testsupport::UnreadPipe> pipe;
    int reader = -1;
    std::string path = shared + "/" + name;
    if (c.target == kOthersLink) {
      ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
      ASSERT_EQ(::lchown(path.c_str(), 65534, 65534), 0);
    } else {
      pipe = std::make_unique<testsupport::UnreadPipe>(dir.file(name));
      ASSERT_TRUE(pipe->made());
      path = pipe->path();
    }
    if (c.target == kTakesNothing) {
      reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    }
    dialogs.shown.clear();
    dialogs.paths = {Utf8(path)};
    RunModal(wnd, [&] {
      MenuItem(&wnd, CustomWndFrame::ID_MENUITEM1);
      Click(wnd.GetCancelButton());
    });
    if (reader >= 0) ::close(reader);
    EXPECT_EQ(dialogs.Boxes(), std::vector<std::string>{"Cannot save data to XML file:\ncannot write " + path + ": " +
                                                        c.reason});
    EXPECT_EQ(dialogs.BoxesUnderBusyWindow(), 0u) << "the box was shown under the busy window";
    if (pipe) { EXPECT_TRUE(pipe->StillAPipe()); }
  }
  EXPECT_EQ(testsupport::ReadFile(victim), "kept");
  ParamFlashSetPipeDeadlineMs(deadline);
}

TEST_F(ParamWindowBaseGuiTest, TheSharedFrame) {
  Load();
  OneBoxWnd wnd(nullptr, &helper);
  helper.UpdateView();
  EXPECT_EQ(wnd.GetTitle(), "One box");
  EXPECT_EQ(wnd.GetOkButton()->GetLabel(), "OK");
  EXPECT_EQ(wnd.GetCancelButton()->GetLabel(), "Cancel");
  EXPECT_EQ(wnd.GetOkButton()->GetId(), CustomWndFrame::ID_BUTTON_OK);
  EXPECT_EQ(wnd.GetPanel()->GetId(), CustomWndFrame::ID_PANEL1);
  ASSERT_NE(wnd.GetMenuBar(), nullptr);
  ASSERT_EQ(wnd.GetMenuBar()->GetMenuCount(), 1u);
  EXPECT_EQ(wnd.GetMenuBar()->GetMenuLabelText(0), "File");
  EXPECT_EQ(wnd.GetMenuBar()->GetLabel(static_cast<int>(CustomWndFrame::ID_MENUITEM1)), "Save to Script...");
  EXPECT_TRUE(wnd.GetWindowStyle() & wxRESIZE_BORDER);
  wnd.setUIcontrolStatus(false);
  EXPECT_FALSE(wnd.box->IsEnabled());
  EXPECT_TRUE(wnd.GetOkButton()->IsEnabled());
  RunModal(wnd, [&] {
    KeepScreenshot(&wnd, "param_window_base");
    Click(wnd.GetCancelButton());
  });
}

}  // namespace
