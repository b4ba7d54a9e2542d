// The "Local interfaces" window over a recording engine: its rows, and which interfaces OK, Cancel and
// the close box switch, each run modal and driven by button clicks and the close request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>

#include "LocalInterfaces.h"
#include "support/wx_wait.h"

namespace {

// Stands in for the engine: it hands the window whatever the test put in `adapters`, and it
// records each switch request in order as (device name, on) without touching any interface.
class RecordingEngine : public ILocalInterfacesEngine {
 public:
  std::vector<engine_app::tS_NetworkAdapter> adapters;
  std::vector<std::pair<std::string, bool>> switched;  // device name, on

  // Appends rather than replaces, so entries already in `out` stay ahead of the test's adapters.
  void GetNetworkAdapters(std::vector<engine_app::tS_NetworkAdapter>& out) override {
    out.insert(out.end(), adapters.begin(), adapters.end());
  }
  void EnableNetworkAdapter(const engine_app::tS_NetworkAdapter& adapter, bool on) override {
    switched.emplace_back(adapter.device_name, on);
  }
};

// Sets only the fields that the rows and the switching read; every other field stays as a
// default-constructed record has it.
engine_app::tS_NetworkAdapter Adapter(const std::string& name, const std::string& description,
                                      std::vector<std::string> ipv4, bool enabled, uint8_t index) {
  engine_app::tS_NetworkAdapter a;
  a.device_name = name;
  a.description = description;
  a.ipv4 = std::move(ipv4);
  a.enabled = enabled;
  a.index = index;
  return a;
}

void Click(wxButton* button) {
  // ProcessEvent runs the button's handler at once, so the click's effect, such as ending the
  // modal run, has happened when Click returns.
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Shows the window modal; `act` runs once the modal loop runs. False when the loop did not end.
bool RunModal(LocalInterfaces* window, std::function<void()> act) {
  bool acted = false;
  // Queued until an event loop runs, which here is the one inside ShowModal, so `act` runs while
  // the window is modal. It must end that run through OK, Cancel or Close. `acted` is captured by
  // reference, which is fine because the call runs before this function returns.
  window->CallAfter([&] {
    acted = true;
    act();
  });
  {
    testsupport::ModalBound bound("the Local interfaces window's modal run");
    window->ShowModal();
  }
  EXPECT_TRUE(acted);
  EXPECT_FALSE(window->IsModal());
  EXPECT_FALSE(window->IsShown());
  // Returned as one value so that the caller's ASSERT stops the test if the action never ran or
  // the window stayed up.
  return acted && !window->IsModal() && !window->IsShown();
}

class LocalInterfacesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 1 is enabled, with two addresses and trailing blanks and a tab in its description. Row 2
    // is disabled and has no address. Row 3 is enabled and has one address. The indexes 1 to 3
    // lead each row's text.
    engine_.adapters = {Adapter("lia", "First card  \t", {"10.1.2.3", "10.9.9.9"}, true, 1),
                        Adapter("lib", "Second card", {}, false, 2), Adapter("lic", "Third card ", {"192.168.0.7"}, true, 3)};
  }
  void TearDown() override {
    // Destroy only schedules the deletion. The pending events and the idle pass that follow carry
    // it out before the next test builds its own window.
    if (window_) window_->Destroy();
    for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();  // deletes the windows destroyed: none outlives its test
  }
  LocalInterfaces* Make() {
    // Kept in window_ so that TearDown destroys it even when an assertion ends the test early.
    window_ = new LocalInterfaces(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, &engine_);
    return window_;
  }
  RecordingEngine engine_;
  LocalInterfaces* window_ = nullptr;
};

TEST_F(LocalInterfacesWindow, RowsNameEachInterfaceWithItsFirstAddressAndCheckTheEnabledOnes) {
  LocalInterfaces* w = Make();
  EXPECT_EQ(w->GetTitle(), "Local interfaces");
  wxCheckListBox* list = w->GetList();
  ASSERT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(0), "1: lia (First card) - 10.1.2.3");
  EXPECT_EQ(list->GetString(1), "2: lib (Second card) - No IP Address");
  EXPECT_EQ(list->GetString(2), "3: lic (Third card) - 192.168.0.7");
  EXPECT_TRUE(list->IsChecked(0));
  EXPECT_FALSE(list->IsChecked(1));
  EXPECT_TRUE(list->IsChecked(2));
  EXPECT_EQ(w->GetOkButton()->GetLabel(), "Ok");
  EXPECT_EQ(w->GetCancelButton()->GetLabel(), "Cancel");
  EXPECT_TRUE(engine_.switched.empty());
}

TEST_F(LocalInterfacesWindow, OkSwitchesOnlyTheRowsChanged) {
  LocalInterfaces* w = Make();
  // Rows 1 and 2 change, and row 0 is checked in the state it already had. Only the changed rows
  // reach the engine, in row order: lib on, then lic off.
  ASSERT_TRUE(RunModal(w, [&] {
    w->GetList()->Check(1, true);   // off -> on
    w->GetList()->Check(2, false);  // on -> off
    w->GetList()->Check(0, true);   // on, unchanged
    Click(w->GetOkButton());
  }));
  EXPECT_EQ(engine_.switched, (std::vector<std::pair<std::string, bool>>{{"lib", true}, {"lic", false}}));

}

TEST_F(LocalInterfacesWindow, OkWithoutChangesAsksTheEngineNothing) {
  LocalInterfaces* w = Make();
  ASSERT_TRUE(RunModal(w, [&] {
    w->GetList()->Check(1, true);
    // Switched and switched back: OK compares each row with its state when the window opened, not
    // with whether the row was touched.
    w->GetList()->Check(1, false);  // changed back
    Click(w->GetOkButton());
  }));
  EXPECT_TRUE(engine_.switched.empty());
}

TEST_F(LocalInterfacesWindow, CancelAndTheCloseBoxChangeNothing) {
  LocalInterfaces* w = Make();
  ASSERT_TRUE(RunModal(w, [&] {
    w->GetList()->Check(0, false);
    Click(w->GetCancelButton());
  }));
  // The same window runs modal a second time, which works only because Cancel hid the window
  // rather than destroying it.
  ASSERT_TRUE(RunModal(w, [&] {
    w->GetList()->Check(1, true);
    w->Close();
  }));
  EXPECT_TRUE(engine_.switched.empty());
  // Closed, not destroyed: the window can be shown again.
  EXPECT_FALSE(w->IsBeingDeleted());
}

TEST_F(LocalInterfacesWindow, WithoutInterfacesTheListIsEmptyAndOkOnlyCloses) {
  engine_.adapters.clear();
  LocalInterfaces* w = Make();
  EXPECT_EQ(w->GetList()->GetCount(), 0u);
  ASSERT_TRUE(RunModal(w, [&] { Click(w->GetOkButton()); }));
  EXPECT_TRUE(engine_.switched.empty());
}

TEST(LocalInterfacesRows, RowTextTable) {
  struct Case {
    uint8_t index;
    const char* name;
    const char* description;
    std::vector<std::string> ipv4;
    const char* text;
  };
  // The row is "index: name (description) - first IPv4 address". Trailing blanks of the
  // description are trimmed and leading ones kept. "No IP Address" stands in when there is no
  // address. The parenthesised description is dropped when it is empty or the stock text. With no
  // name, the description takes the name's place. Take 255 with "Card" and no address: the result
  // is "255: Card - No IP Address".
  const Case cases[] = {
      {1, "eth0", "Onboard card", {"10.0.0.1"}, "1: eth0 (Onboard card) - 10.0.0.1"},
      {2, "eth1", "Card with trailing blanks \t\n", {}, "2: eth1 (Card with trailing blanks) - No IP Address"},
      {3, "eth2", "  leading kept", {"1.2.3.4", "5.6.7.8"}, "3: eth2 (  leading kept) - 1.2.3.4"},
      // The layer-2 library's text for an interface the capture library does not describe.
      {7, "enp3s0", "No description available", {}, "7: enp3s0 - No IP Address"},
      {12, "veth1", "", {"192.168.1.9"}, "12: veth1 - 192.168.1.9"},
      // A record without a device name: its description alone.
      {255, "", "Card", {}, "255: Card - No IP Address"},
      {4, "", "", {}, "4:  - No IP Address"},
  };
  for (const Case& c : cases) {
    engine_app::tS_NetworkAdapter a;
    a.index = c.index;
    a.device_name = c.name;
    a.description = c.description;
    a.ipv4 = c.ipv4;
    EXPECT_EQ(LocalInterfaces::RowText(a), c.text) << c.name << " / " << c.description;
  }
}

}  // namespace
