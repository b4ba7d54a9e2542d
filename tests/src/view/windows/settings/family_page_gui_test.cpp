// The windows with a notebook page per chip family open on the page of the loaded image's family, as
// the main frame opens them (helper, UpdateView, ShowModal): the page shown is enabled and on screen,
// never the disabled page of the other family (or the GPIO mapping page a K3 image has nothing for).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/notebook.h>

#include "ButtonWnds.h"
#include "EthernetSettings.h"
#include "IMyCustomHelper.h"
#include "NetIsolationWnd.h"
#include "param_window_driver.h"
#include "settings_test_support.h"
#include "support/wx_test_support.h"

namespace {

using namespace settingstest;

struct Opened {
  std::unique_ptr<CustomWndFrame> wnd;
  wxNotebook* book = nullptr;
};

template <typename Wnd>
Opened Open(IMyCustomHelper* helper) {
  auto* wnd = new Wnd(nullptr, helper);
  return Opened{std::unique_ptr<CustomWndFrame>(wnd), wnd->GetNotebook()};
}

template <typename Helper>
std::unique_ptr<IMyCustomHelper> Make() {
  return std::make_unique<Helper>();
}

TEST(FamilyPage, EachWindowOpensOnThePageOfTheLoadedFamily) {
  struct Case {
    const char* what;
    t_flash_type kind;
    uint32_t revision;
    std::unique_ptr<IMyCustomHelper> (*helper)();
    Opened (*open)(IMyCustomHelper*);
    int page;
    const char* label;
  };
  const Case cases[] = {
      {"Ethernet Settings, K7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, &Make<EthernetSettingsHelper>,
       &Open<EthernetSettings>, 1, "HVTK7A family"},
      {"Neighbor NW Isolation, K7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, &Make<NetIsolationHelper>,
       &Open<NetIsolationWnd>, 1, "HVTK7A Family"},
      {"Leds and Buttons, K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, &Make<ButtonsHelper>, &Open<ButtonWnds>, 1,
       "General"},
      // The family each window already opened on stays the first page.
      {"Ethernet Settings, K3", FLASH_TYPE_K3_PARAMCONFIG, kK3Rev, &Make<EthernetSettingsHelper>,
       &Open<EthernetSettings>, 0, "HVTK3A"},
      {"Leds and Buttons, K7", FLASH_TYPE_K7_PARAMCONFIG, kK7Rev, &Make<ButtonsHelper>, &Open<ButtonWnds>, 0,
       "GPIO mapping"},
  };
  const int asserts = testsupport::WxAssertCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDialogs dialogs;
    CustomParamContainer box;
    const std::unique_ptr<IMyCustomHelper> helper = c.helper();
    ASSERT_TRUE(LoadInto(box, *helper, c.kind, c.revision));
    box.AddParam(hardware_code);  // the Ethernet window asks whether the board has external memory
    Opened opened = c.open(helper.get());
    ASSERT_NE(opened.book, nullptr);
    helper->UpdateView();
    RunModal(*opened.wnd, [&] {
      wxNotebook* book = opened.book;
      EXPECT_EQ(book->GetSelection(), c.page);
      EXPECT_EQ(book->GetPageText(static_cast<size_t>(book->GetSelection())), c.label);
      wxWindow* page = book->GetCurrentPage();
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(page->IsThisEnabled());
      EXPECT_TRUE(WaitFor([&] { return page->IsShownOnScreen(); })) << "the page shown on opening";
      CloseBox(opened.wnd.get());
    });
    EXPECT_TRUE(dialogs.Boxes().empty());
  }
  EXPECT_EQ(testsupport::WxAssertCount(), asserts) << testsupport::LastWxAssert();
}

}  // namespace
